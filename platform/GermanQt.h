#pragma once
// The programme speaks German also in Qt's own dialogs and context menus: the German locale as
// default and Qt's German translations (from the system's Qt translations folder).

#include <QString>

class QCoreApplication;

namespace zyn {

// Installs the German locale and Qt's German translations into the application (once per
// application). False when the translation file was not found; the dialogs then stay English.
bool InstallGermanQtTranslations(QCoreApplication& app);

// Before the application object exists: when the environment asks for no language of its own
// (LC_ALL unset, LC_TIME or else LANG unset, "C" or "POSIX"), the dates Qt writes by the system's
// locale (the file dialog's date column) are German. The C library keeps the environment's other
// settings (see InstallGermanQtTranslations). Qt reads the environment's language once, and a
// library may ask for it while it is initialised, before main: true when the choice was made just
// now, so a process that must show German dates starts anew (see RestartWithGermanDates); a process
// started with the chosen environment knows it as the programme's choice.
bool PreferGermanSystemDates();

// The platform's time format: the locale's long time format, hours to seconds, without the name of
// the time zone that Qt adds to it.
QString PlatformTimeFormat();

}  // namespace zyn
