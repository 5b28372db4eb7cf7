#include "platform/GermanQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <string>

namespace zyn {

namespace {

// Installs one of Qt's translation files under the object name (once per application).
bool InstallQtTranslation(QCoreApplication& app, const QString& objectName, const QString& file) {
  if (app.findChild<QTranslator*>(objectName)) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(objectName);
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

bool gGermanDatesPreferred = false;

// True for an unset or empty variable and for the neutral locales "C" and "POSIX" (with or without
// a code set such as "C.UTF-8").
bool NamesNoLanguage(const char* value) {
  if (!value || !*value) return true;
  const std::string name(value);
  const std::string base = name.substr(0, name.find('.'));
  return base == "C" || base == "POSIX";
}

}  // namespace

bool PreferGermanSystemDates() {
  constexpr const char* kGermanDates = "de_DE.UTF-8";
  // Marks the environment of a process that got the German dates from this choice.
  constexpr const char* kChosenMark = "ZYN_GERMAN_DATES";
  const char* all = std::getenv("LC_ALL");
  if (all && *all) return false;
  const char* time = std::getenv("LC_TIME");
  const char* chosen = std::getenv(kChosenMark);
  if (chosen && std::string(chosen) == "1" && time && std::string(time) == kGermanDates) {
    gGermanDatesPreferred = true;
    return false;
  }
  if (!NamesNoLanguage(time && *time ? time : std::getenv("LANG"))) return false;
  ::setenv("LC_TIME", kGermanDates, 1);
  ::setenv(kChosenMark, "1", 1);
  gGermanDatesPreferred = true;
  return true;
}

bool InstallGermanQtTranslations(QCoreApplication& app) {
  if (gGermanDatesPreferred) {
    // The application object set the C library's locale from the environment at once; where the
    // German dates are not installed that failed as a whole. Every other category as the
    // environment names it (the dates stay as they came).
    for (const int category : {LC_CTYPE, LC_NUMERIC, LC_COLLATE, LC_MONETARY, LC_MESSAGES}) std::setlocale(category, "");
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The web engine's own texts (the browser page's context menu) have a file of their own.
  const bool web = InstallQtTranslation(app, QStringLiteral("zynGermanQtWebEngine"), QStringLiteral("qtwebengine_de"));
  const bool base = InstallQtTranslation(app, QStringLiteral("zynGermanQt"), QStringLiteral("qtbase_de"));
  return base && web;
}

QString PlatformTimeFormat() {
  const QString full = QLocale().timeFormat(QLocale::LongFormat);
  QString format;
  bool quoted = false;
  for (const QChar c : full) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    format += c;
  }
  format.remove(QStringLiteral("()"));
  return format.simplified();
}

}  // namespace zyn
