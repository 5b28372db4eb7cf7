/*
 * Converts between model text (Windows-1252 in std::string) and QString by way of UTF-16, and
 * turns model hints into tool-tip text that breaks lines at LF only.
 */
#include "platform/QtText.h"

#include "model/base/Cp1252.h"

namespace zyn {

QString ToQString(std::string_view ansi) {
  const std::u16string u = AnsiToUtf16(ansi);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

QString HintToolTip(std::string_view ansi) {
  QString text = ToQString(ansi);
  // CR LF pairs are replaced first: replacing bare CRs first would turn each pair into two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::string FromQString(const QString& text) {
  return Utf16ToAnsi(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

}  // namespace zyn
