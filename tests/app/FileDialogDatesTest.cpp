// The dates in Qt's file dialog after the programme's own start: German when the environment names
// no language, the environment's own where it names one. Qt reads the environment once, at the
// process's start, so each case runs a small programme that starts as the programme does
// (tests/app/probe) in an environment of its own.

#include "tests/support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zyn::test {
namespace {

TEST(ProgramStart, FileDialogDatesAreGermanUnlessTheEnvironmentNamesALanguage) {
  // A plan last changed on 5 December 2025, 10:30 local time.
  const QDateTime changed(QDate(2025, 12, 5), QTime(10, 30));
  const QString folder = QString::fromStdString(TestHome()) + QStringLiteral("termine");
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile plan(folder + QStringLiteral("/Plan.zpf"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("Plan");
    ASSERT_TRUE(plan.flush());
    ASSERT_TRUE(plan.setFileTime(changed, QFileDevice::FileModificationTime));
  }
  struct Case {
    std::vector<std::pair<QString, QString>> Environment;
    QLocale Shown;
  };
  const QLocale german(QLocale::German, QLocale::Germany);
  const Case cases[] = {
      {{}, german},
      {{{"LANG", "C.UTF-8"}}, german},
      {{{"LANG", "POSIX"}, {"LC_TIME", "C"}}, german},
      {{{"LANG", "en_US.UTF-8"}}, QLocale(QLocale::English, QLocale::UnitedStates)},
      {{{"LC_TIME", "fr_FR.UTF-8"}}, QLocale(QLocale::French, QLocale::France)},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, QLocale(QLocale::English, QLocale::UnitedKingdom)},
  };
  for (const Case& c : cases) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG", "LANGUAGE"}) environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString named;
    for (const auto& [name, value] : c.Environment) {
      environment.insert(name, value);
      named += name + QLatin1Char('=') + value + QLatin1Char(' ');
    }
    SCOPED_TRACE("environment: " + (named.isEmpty() ? std::string("no language") : named.toStdString()));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ZYN_DATES_PROBE), {folder, QStringLiteral("Plan.zpf")});
    ASSERT_TRUE(probe.waitForFinished(120000)) << "the probe did not end";
    const QString output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(output, QStringLiteral("date: ") + c.Shown.toString(changed, QLocale::ShortFormat));
  }
  QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace zyn::test
