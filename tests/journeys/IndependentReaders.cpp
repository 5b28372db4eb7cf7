/*
 * Runs system tools as child processes and hands their results to the journeys as plain values.
 * ToolOutput starts a program, waits for it, checks that it ended normally with exit code 0 and
 * returns its standard output. The Python helper feeds an inline script to python3 through it,
 * which DbfTableRows and InflateFile use with their own scripts.
 */
#include "tests/journeys/IndependentReaders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace zyn::test {

QString ToolOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // These checks do not stop the journey, so the output is still read and returned after a
  // failure.
  EXPECT_TRUE(p.waitForStarted(30000)) << program.toStdString() << " did not start (is it installed?)";
  EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString() << " did not end";
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program.toStdString() << " crashed";
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

QString Python(const char* script, const QStringList& args) {
  // After "-c" and the script, the first argument becomes sys.argv[1] inside the script.
  return ToolOutput(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + args);
}

}  // namespace

std::vector<QMap<QString, QString>> DbfTableRows(const std::string& file) {
  static const char* script =
      "import sys, json, dbfread\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='replace'):\n"
      "    print(json.dumps({k: str(v).strip() for k, v in r.items()}))\n";
  std::vector<QMap<QString, QString>> rows;
  const QString out = Python(script, {QString::fromStdString(file)});
  // The script prints one JSON object per record.
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    QMap<QString, QString> row;
    for (auto it = object.begin(); it != object.end(); ++it) row.insert(it.key(), it.value().toString());
    rows.push_back(row);
  }
  return rows;
}

std::string InflateFile(const std::string& compressed, const std::string& inflated) {
  static const char* script =
      "import sys, zlib\n"
      "open(sys.argv[2], 'wb').write(zlib.decompress(open(sys.argv[1], 'rb').read()))\n";
  // The script's output is ignored.
  Python(script, {QString::fromStdString(compressed), QString::fromStdString(inflated)});
  return inflated;
}

}  // namespace zyn::test
