#pragma once
// Keeps characters out of the programme's entries that model text (Windows-1252) cannot hold,
// such as emoji: FromQString would turn them into '?' without a word. The guard watches every
// text entry of the application (line edits, the editors of list and table cells, text edits,
// editable combo and spin boxes): a typed, composed, pasted (Ctrl+V, Umschalt+Einfg, "Einfügen" of
// the entry's own context menu, the middle mouse button) or dropped text that holds such a
// character is not inserted, and the refusal is told once per input.

#include <QString>

#include <functional>

namespace zyn {

// The first character (one code point, a surrogate pair whole) of text that model text cannot
// hold; empty when every character fits.
QString CharacterOutsideModelText(const QString& text);

// Installs the guard on the application (once; a later call replaces the refusal). refuse is
// called after the input was dropped, from the event loop, with the refused character.
void InstallModelTextGuard(std::function<void(const QString& character)> refuse);

}  // namespace zyn
