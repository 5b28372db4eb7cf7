#pragma once
// The in-place editors of item views (a grid's cell, a tree's or a list's item being renamed): the
// text still being typed in one is taken as Return takes it before a command reads what the views
// edit.

class QWidget;

namespace zyn {

// Every in-place editor open in an item view inside root (root included) hands its text to its
// item, as Return does, and closes. Nothing happens where no editor is open.
void CommitInPlaceEditors(QWidget* root);

}  // namespace zyn
