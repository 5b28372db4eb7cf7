#pragma once
// German literals of the widgets on their way to the screen: the UTF-8 source literal
// becomes model text, passes the translation table and is shown as a QString.

#include <QString>

class QComboBox;

namespace zyn {

// The translated text of a German UTF-8 literal, as a window's builder puts it on a component: a
// caption framed by blanks (" Moduldaten ") is translated by its core and, with a language file,
// shown trimmed (TranslateFramed).
QString TranslatedText(const char* germanUtf8);

// Selects the entry of the box that shows text. A text the box does not offer (a stored command
// or module kind the catalogue does not know) is shown as stored: as an entry of its own at the
// top, without data, which replaces such an entry shown before. An empty text selects nothing.
void SelectOrShowStored(QComboBox* box, const QString& text);

}  // namespace zyn
