#pragma once
// Narrow side lists (a tree without a header) scroll sideways to show long names instead of
// cutting them; a name renamed in place is edited in a box as wide as the list.

class QTreeView;

namespace zyn {

// The one column is as wide as its longest entry, names are never elided, and a horizontal scroll
// bar comes when the list is narrower than an entry.
void ScrollLongNames(QTreeView* tree);

// Renaming an entry in place (F2 or a click on the selected entry) opens a framed box at least as
// wide as the visible list, with the whole name selected, also when the click that opened it fell
// into the text: typing replaces the name.
void RenameWholeNames(QTreeView* tree);

// The width the list needs to show each of its entries whole beside its vertical scroll bar: its
// frame, the widest entry of its first column (with its indentation) and the scroll bar.
int ListWidthForEntries(const QTreeView* tree);

}  // namespace zyn
