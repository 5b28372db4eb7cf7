#pragma once
// A scroll area without a frame whose content widget follows its size: the part of a page that
// scrolls only where the window is smaller than the room its fields need.

class QScrollArea;
class QWidget;

namespace zyn {

QScrollArea* NewPlainScrollArea(QWidget* parent = nullptr);

}  // namespace zyn
