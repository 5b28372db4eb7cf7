/*
 * Keeps one document's entry in the freedesktop recently-used bookmark file. AddToRecentDocs
 * builds a TEntry for the document. It then either writes a new list holding just that bookmark,
 * or streams the existing file through Merge, which copies every token and renews or adds only
 * this document's bookmark and this program's application record inside it. The result replaces
 * the file through QSaveFile, and each failure gives a Windows-1252 message built by Message.
 */
#include "platform/RecentDocuments.h"

#include "model/base/Cp1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdlib>

namespace zyn {

namespace {

// The bookmark: and mime: prefixes of a new list are bound to these, and Merge finds application
// records by kBookmarkNs.
const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// One document's data; Stamp serves as the added, modified and visited time and as the application
// record's modified time.
struct TEntry {
  QString Href;
  QString Stamp;
  QString Mime;
  QString App;
  QString Exec;
};

// Used when no application name is set, so records always carry a name that Merge can match.
QString AppName() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("ZYN Systemsoftware") : name;
}

// New records get count 1; a renewed record's count is written through CopyStart in Merge instead.
void WriteApplication(QXmlStreamWriter& w, const TEntry& e, int count) {
  w.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
  w.writeAttribute(QStringLiteral("name"), e.App);
  w.writeAttribute(QStringLiteral("exec"), e.Exec);
  w.writeAttribute(QStringLiteral("modified"), e.Stamp);
  w.writeAttribute(QStringLiteral("count"), QString::number(count));
}

// A complete bookmark with its info and metadata, the MIME type and an applications block holding
// this program's record. It is used both for a new list and for appending to an existing one.
void WriteBookmark(QXmlStreamWriter& w, const TEntry& e) {
  w.writeStartElement(QStringLiteral("bookmark"));
  w.writeAttribute(QStringLiteral("href"), e.Href);
  w.writeAttribute(QStringLiteral("added"), e.Stamp);
  w.writeAttribute(QStringLiteral("modified"), e.Stamp);
  w.writeAttribute(QStringLiteral("visited"), e.Stamp);
  w.writeStartElement(QStringLiteral("info"));
  w.writeStartElement(QStringLiteral("metadata"));
  w.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
  w.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
  w.writeAttribute(QStringLiteral("type"), e.Mime);
  w.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
  WriteApplication(w, e, 1);
  w.writeEndElement();  // applications
  w.writeEndElement();  // metadata
  w.writeEndElement();  // info
  w.writeEndElement();  // bookmark
}

// A start element copied with some of its attributes replaced (the others in their order).
void CopyStart(QXmlStreamWriter& w, const QXmlStreamReader& r, const QXmlStreamAttributes& replaced) {
  w.writeStartElement(r.namespaceUri().toString(), r.name().toString());
  for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
    w.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
  QXmlStreamAttributes attributes;
  // Kept attributes stay in their order and the replacements follow. Example: href, added,
  // modified with replaced modified, visited gives href, added, modified (new), visited (new).
  for (const QXmlStreamAttribute& a : r.attributes()) {
    bool taken = false;
    for (const QXmlStreamAttribute& n : replaced)
      if (n.qualifiedName() == a.qualifiedName()) taken = true;
    if (!taken) attributes.append(a);
  }
  attributes += replaced;
  w.writeAttributes(attributes);
}

// The list with the entry added or renewed; false when `old` is no bookmark list.
bool Merge(const QByteArray& old, const TEntry& e, QByteArray& out) {
  QXmlStreamWriter w(&out);
  QXmlStreamReader r(old);
  // depth counts the open elements: 1 is the root, 2 its children. inEntry holds while inside the
  // matching bookmark. appDone marks this program's record as renewed or added, so each bookmark
  // gets at most one.
  int depth = 0;
  bool sawList = false, found = false, inEntry = false, appDone = false;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType token = r.readNext();
    // Any parse error stops the merge, and the caller then writes nothing.
    if (r.hasError()) return false;
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (depth == 1) {
        if (r.name() != QLatin1String("xbel")) return false;
        sawList = true;
        w.writeCurrentToken(r);
      } else if (depth == 2 && r.name() == QLatin1String("bookmark") &&
                 r.attributes().value(QStringLiteral("href")) == e.Href) {
        // A bookmark directly under the root with exactly the same href is renewed: modified and
        // visited change, added is kept.
        found = inEntry = true;
        QXmlStreamAttributes renewed;
        renewed.append(QStringLiteral("modified"), e.Stamp);
        renewed.append(QStringLiteral("visited"), e.Stamp);
        CopyStart(w, r, renewed);
      } else if (inEntry && !appDone && r.namespaceUri() == kBookmarkNs && r.name() == QLatin1String("application") &&
                 r.attributes().value(QStringLiteral("name")) == e.App) {
        appDone = true;
        QXmlStreamAttributes renewed;
        renewed.append(QStringLiteral("exec"), e.Exec);
        renewed.append(QStringLiteral("modified"), e.Stamp);
        // Example: count "3" becomes "4"; a missing or non-numeric count reads as 0 and becomes
        // "1".
        renewed.append(QStringLiteral("count"),
                       QString::number(r.attributes().value(QStringLiteral("count")).toInt() + 1));
        CopyStart(w, r, renewed);
      } else {
        w.writeCurrentToken(r);
      }
      continue;
    }
    if (token == QXmlStreamReader::EndElement) {
      // When the bookmark's applications block closes without this program's record, a new record
      // with count 1 goes in before the end tag is copied.
      if (inEntry && !appDone && r.namespaceUri() == kBookmarkNs && r.name() == QLatin1String("applications")) {
        WriteApplication(w, e, 1);
        appDone = true;
      }
      // depth is lowered only after these checks, so the bookmark's own end tag is still seen at
      // depth 2.
      if (inEntry && depth == 2) inEntry = false;
      // When the root's end tag arrives and no bookmark matched, the new bookmark is appended as
      // the root's last child.
      if (depth == 1 && !found) WriteBookmark(w, e);
      --depth;
      w.writeCurrentToken(r);
      continue;
    }
    w.writeCurrentToken(r);
  }
  // A document that holds no root element leaves sawList false.
  return sawList && !r.hasError();
}

// Only the first "%s" is replaced, by the path with native separators, converted from UTF-8 to
// model text; a format without "%s" comes back unchanged.
std::string Message(const std::string& format, const QString& file) {
  std::string text = format;
  const std::string name = Utf8ToAnsi(QDir::toNativeSeparators(file).toStdString());
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

std::string RecentDocsFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME counts only when it is set and starts with '/'; otherwise the list lives in the
  // home folder under .local/share.
  QString folder = data && *data == '/' ? QString::fromLocal8Bit(data) : QDir::homePath() + "/.local/share";
  return (folder + QStringLiteral("/recently-used.xbel")).toStdString();
}

bool AddToRecentDocs(const std::string& fileName, std::string* error) {
  // Stores the message only when the caller passed a place for it, and always answers false.
  auto fail = [error](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  const QString list = QString::fromStdString(RecentDocsFile());
  // A relative name is resolved against the current folder, so the same file always gives the same
  // href.
  const QString document = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
  TEntry e;
  // The percent-encoded file URL. Merge compares hrefs as exact strings, so both sides must be
  // encoded this way.
  e.Href = QString::fromLatin1(QUrl::fromLocalFile(document).toEncoded());
  // UTC time in ISO form with milliseconds.
  e.Stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  e.Mime = QMimeDatabase().mimeTypeForFile(document).name();
  e.App = AppName();
  e.Exec = "'" + QCoreApplication::applicationFilePath() + " %u'";

  QByteArray old;
  const bool exists = QFileInfo::exists(list);
  if (exists) {
    QFile in(list);
    if (!in.open(QIODevice::ReadOnly))
      return fail(Message(Ansi("Die Liste der zuletzt verwendeten Dokumente \"%s\" kann nicht gelesen werden."), list));
    old = in.readAll();
  }
  QByteArray out;
  // A missing, empty or whitespace-only file gives a new list; anything else must merge.
  if (old.trimmed().isEmpty()) {
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("xbel"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
    w.writeNamespace(kMimeNs, QStringLiteral("mime"));
    WriteBookmark(w, e);
    w.writeEndElement();
    w.writeEndDocument();
  } else if (!Merge(old, e, out)) {
    // Rewriting what could not be read would lose the entries of every other program.
    return fail(Message(Ansi("Die Liste der zuletzt verwendeten Dokumente \"%s\" ist beschädigt und bleibt, wie sie "
                             "ist."),
                        list));
  }
  // Creates the data folder when it is missing; when this fails, opening the save file fails
  // below.
  QDir().mkpath(QFileInfo(list).absolutePath());
  // QSaveFile writes beside the list and commit replaces it. A failed open, a short write or a
  // failed commit all count as failure.
  QSaveFile save(list);
  if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit())
    return fail(
        Message(Ansi("Die Liste der zuletzt verwendeten Dokumente \"%s\" kann nicht geschrieben werden."), list));
  // The list tells what the user worked on: a new one is the user's alone.
  if (!exists) QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

}  // namespace zyn
