#pragma once
// A scroll area without a frame whose content widget follows its size: the part of a page that
// scrolls only where the window is smaller than the room its fields need.

class QScrollArea;
class QWidget;

namespace zyn {

QScrollArea* NewPlainScrollArea(QWidget* parent = nullptr);

// A row of controls (a tool bar) that scrolls sideways where the window is narrower than the row
// needs, rather than squeezing its buttons' captions: as high as the row, and the scroll bar's
// height more while the scroll bar shows.
QScrollArea* NewSidewaysScrollArea(QWidget* parent = nullptr);

}  // namespace zyn
