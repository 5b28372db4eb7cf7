#pragma once
// A dialog's size follows its fields, and a short form would cut its caption in the title bar:
// these give a window the width its title needs.

class QString;
class QWidget;

namespace zyn {

// The width a window needs for the title: the caption in a bold face of the default font, after
// the window icon and before the title bar's three buttons.
int TitleWidth(const QString& title);
// Makes the window at least as wide as its title needs (its minimum width and, when shown, its
// width).
void FitTitle(QWidget* window);
// Fits the window to its title (FitTitle) each time it is shown and whenever its title changes, so
// a dialog that sizes itself by its fields, or gets another title while it is up, never cuts it.
void KeepTitleFitted(QWidget* window);
// Keeps the window at least as tall as its layout needs at its width, whenever the layout asks
// for room: a word-wrapped text that grows while the window is up (a message, a wait that is told)
// takes its lines, and the window grows with it instead of squeezing the other fields or cutting
// the text. The window never shrinks by it.
void KeepHeightFitted(QWidget* window);

}  // namespace zyn
