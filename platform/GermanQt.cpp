#include "platform/GermanQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

}  // namespace

bool InstallGermanQtTranslations(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The web engine's own texts (the browser page's context menu) have a file of their own.
  const bool web = InstallQtTranslation(app, QStringLiteral("zynGermanQtWebEngine"), QStringLiteral("qtwebengine_de"));
  const bool base = InstallQtTranslation(app, QStringLiteral("zynGermanQt"), QStringLiteral("qtbase_de"));
  return base && web;
}

}  // namespace zyn
