#pragma once
// Readers of the journeys' end that share no code with the programme: programmes of the system
// (python3 with dbfread and zlib, pdftotext, ...) started on the files a journey left behind.

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace zyn::test {

// The standard output of a programme of the system, read as UTF-8; a failure to start or a
// non-zero exit code fails the journey.
QString ToolOutput(const QString& program, const QStringList& args);

// The rows of a dBase table as python3-dbfread reads it (Windows-1252): each row its fields by
// name, the values as text with their blanks trimmed.
std::vector<QMap<QString, QString>> DbfTableRows(const std::string& file);

// The bytes of a file compressed by zlib, inflated by python3's zlib into a file beside it.
// Returns the file's name.
std::string InflateFile(const std::string& compressed, const std::string& inflated);

}  // namespace zyn::test
