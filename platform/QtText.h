#pragma once
// The GUI edge of the text converter: model text (Windows-1252 in std::string) to QString and back.

#include <QString>

#include <string>
#include <string_view>

namespace zyn {

QString ToQString(std::string_view ansi);
// Characters outside Windows-1252 become '?'; the entries refuse them before (ModelTextGuard).
std::string FromQString(const QString& text);
// A hint of the model (lines broken by CR LF or a bare CR) as a tool tip, whose lines Qt breaks at
// LF only: a bare CR would show as a blank.
QString HintToolTip(std::string_view ansi);

}  // namespace zyn
