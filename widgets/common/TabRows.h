#pragma once
// "Mehrzeilig" of a page's tab control: the tabs in as many rows as their captions need. Qt's tab
// bar keeps its tabs in one row (scroll arrows or cut captions where they do not fit), so while
// the rows show, the tab widget's own bar is hidden and the rows stand above its pages.

#include <QWidget>

#include <vector>

class QBoxLayout;
class QTabWidget;

namespace zyn {

class TTabRows : public QWidget {
  Q_OBJECT
 public:
  // Follows the tab widget's tabs and current tab; a click on a tab chooses its page.
  explicit TTabRows(QTabWidget* tabs, QWidget* parent = nullptr);

  // Where tab index lies at the widget's width; the number of rows the tabs take.
  QRect TabRect(int index) const;
  int Rows() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;  // the menu of the tab widget's own bar
  void resizeEvent(QResizeEvent* event) override;

 private:
  QSize TabSize(int index) const;
  std::vector<QRect> Place(int width) const;  // each tab's rectangle, row after row from the top
  QTabWidget* fTabs;
};

// Switches the tabs of tabs, which layout holds, between one row (Qt's bar) and rows; the rows are
// made at the first switch, just above tabs in layout.
void SetTabRows(QTabWidget* tabs, QBoxLayout* layout, bool rows);
// The rows shown for tabs, or nullptr while its own bar shows.
TTabRows* ShownTabRows(const QTabWidget* tabs);

}  // namespace zyn
