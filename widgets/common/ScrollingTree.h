#pragma once
// Narrow side lists (a tree without a header) scroll sideways to show long names instead of
// cutting them.

class QTreeView;

namespace zyn {

// The one column is as wide as its longest entry, names are never elided, and a horizontal scroll
// bar comes when the list is narrower than an entry.
void ScrollLongNames(QTreeView* tree);

}  // namespace zyn
