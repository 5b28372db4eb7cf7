/*
 * Stands in for a QTabWidget's bar and lays its tabs out left to right, wrapping them into rows.
 * Tab texts, enabled flags and the current index are read from the tab widget on each use, so no
 * tab state is copied. Place computes every tab's rectangle for a width, and sizing, TabRect,
 * Rows, painting and hit testing all go through it. SetTabRows creates the widget once, tags it
 * with an object name and a property pointing at its tab widget, and then only toggles it against
 * the tab widget's own bar.
 */
#include "widgets/common/TabRows.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace zyn {

namespace {
// An object name that marks rows widgets, so lookups among the parent's direct children find only
// them.
const char* const kRowsName = "zynTabRows";
}

TTabRows::TTabRows(QTabWidget* tabs, QWidget* parent) : QWidget(parent), fTabs(tabs) {
  setObjectName(QLatin1String(kRowsName));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // A height-for-width policy makes the layout ask for the height that the width it grants needs.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The tab bar's font is used, so captions measure as they would on the bar.
  setFont(tabs->tabBar()->font());
  // Only a change of the current tab triggers a repaint from here.
  connect(tabs, &QTabWidget::currentChanged, this, [this] { update(); });
}

QSize TTabRows::TabSize(int index) const {
  // As the tab bar measures a tab: its caption with the style's spaces around it.
  QStyleOptionTab option;
  option.initFrom(this);
  option.text = fTabs->tabText(index);
  option.shape = QTabBar::RoundedNorth;
  const QFontMetrics metrics = fontMetrics();
  const int hSpace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
  const int vSpace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
  // The caption's width plus the style's horizontal tab space, and the font height plus its
  // vertical space; sizeFromContents then adds what the style draws around a tab.
  const QSize contents(metrics.horizontalAdvance(option.text) + hSpace, metrics.height() + vSpace);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

std::vector<QRect> TTabRows::Place(int width) const {
  std::vector<QRect> places;
  int x = 0, y = 0, rowHeight = 0;
  for (int i = 0; i < fTabs->count(); ++i) {
    QSize size = TabSize(i);
    // A tab is never wider than the row (at least 1 pixel): one wider than the widget takes a row
    // of its own, cut to the width.
    size.setWidth(std::min(size.width(), std::max(width, 1)));
    // Example at width 200 with tabs 90, 80 and 70 wide: the first two share row one (x 0 and 90,
    // ending at 170), and the third would end at 240, so it starts row two at the first row's
    // height.
    if (x > 0 && x + size.width() > width) {  // a tab that does not fit begins the next row
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    places.emplace_back(QPoint(x, y), size);
    x += size.width();
    rowHeight = std::max(rowHeight, size.height());
  }
  return places;
}

QRect TTabRows::TabRect(int index) const {
  const std::vector<QRect> places = Place(width());
  // An index out of range gives an empty rectangle.
  return index >= 0 && index < static_cast<int>(places.size()) ? places[static_cast<size_t>(index)] : QRect();
}

int TTabRows::Rows() const {
  int rows = 0, top = -1;
  for (const QRect& r : Place(width()))
    if (r.top() != top) {
      top = r.top();
      ++rows;
    }
  return rows;
}

int TTabRows::heightForWidth(int width) const {
  int bottom = 0;
  // QRect::bottom is the last pixel row, hence the +1; no tabs give height 0.
  for (const QRect& r : Place(width)) bottom = std::max(bottom, r.bottom() + 1);
  return bottom;
}

QSize TTabRows::sizeHint() const {
  int wide = 0;
  for (int i = 0; i < fTabs->count(); ++i) wide += TabSize(i).width();
  // The preferred size puts every tab in a single row.
  return {wide, heightForWidth(wide)};
}

QSize TTabRows::minimumSizeHint() const {
  int widest = 0;
  for (int i = 0; i < fTabs->count(); ++i) widest = std::max(widest, TabSize(i).width());
  // The minimum width is that of the widest tab; its height is that of the rows the tabs take at
  // that width.
  return {widest, heightForWidth(widest)};
}

void TTabRows::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Another width may take another number of rows.
  if (height() != heightForWidth(width())) updateGeometry();
}

void TTabRows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const std::vector<QRect> places = Place(width());
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.rect = places[static_cast<size_t>(i)];
    option.text = fTabs->tabText(i);
    option.shape = QTabBar::RoundedNorth;
    // Every tab is drawn as a middle tab and without a focus frame.
    option.position = QStyleOptionTab::Middle;
    option.state &= ~QStyle::State_HasFocus;
    if (i == fTabs->currentIndex()) option.state |= QStyle::State_Selected;
    // A disabled tab is drawn disabled; mousePressEvent skips it as well.
    if (!fTabs->isTabEnabled(i)) option.state &= ~QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_TabBarTab, &option, &p, this);
  }
}

void TTabRows::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class; a left click on empty space or on a disabled tab does
  // nothing.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const std::vector<QRect> places = Place(width());
  for (int i = 0; i < static_cast<int>(places.size()); ++i)
    if (places[static_cast<size_t>(i)].contains(event->position().toPoint()) && fTabs->isTabEnabled(i)) {
      fTabs->setCurrentIndex(i);
      return;
    }
}

void TTabRows::contextMenuEvent(QContextMenuEvent* event) {
  // The menu a right click on the tab widget's own bar opens ("Mehrzeilig" switched off again).
  QTabBar* bar = fTabs->tabBar();
  // The bar's own actions are shown when it uses them as its menu; otherwise a tab widget that
  // asks for a custom menu gets its signal, with the point mapped to it; in any other case no menu
  // opens.
  if (bar->contextMenuPolicy() == Qt::ActionsContextMenu && !bar->actions().isEmpty())
    QMenu::exec(bar->actions(), event->globalPos(), nullptr, this);
  else if (fTabs->contextMenuPolicy() == Qt::CustomContextMenu)
    emit fTabs->customContextMenuRequested(fTabs->mapFromGlobal(event->globalPos()));
}

TTabRows* ShownTabRows(const QTabWidget* tabs) {
  QWidget* parent = tabs->parentWidget();
  if (!parent) return nullptr;
  for (auto* rows : parent->findChildren<TTabRows*>(QLatin1String(kRowsName), Qt::FindDirectChildrenOnly))
    if (rows->property("zynTabs").value<QObject*>() == tabs && !rows->isHidden()) return rows;
  return nullptr;
}

void SetTabRows(QTabWidget* tabs, QBoxLayout* layout, bool rows) {
  TTabRows* shown = nullptr;
  // Unlike ShownTabRows, this search also finds hidden rows, so switching back reuses them.
  if (QWidget* parent = tabs->parentWidget())
    for (auto* r : parent->findChildren<TTabRows*>(QLatin1String(kRowsName), Qt::FindDirectChildrenOnly))
      if (r->property("zynTabs").value<QObject*>() == tabs) shown = r;
  // Rows are made only when asked for; switching to one row before that creates nothing.
  if (!shown && rows) {
    shown = new TTabRows(tabs, tabs->parentWidget());
    shown->setProperty("zynTabs", QVariant::fromValue(static_cast<QObject*>(tabs)));
    // Inserted at the tab widget's own index, which puts the rows just above it.
    layout->insertWidget(layout->indexOf(tabs), shown);
  }
  if (shown) shown->setVisible(rows);
  tabs->tabBar()->setVisible(!rows);
  // The tab widget lays its pages out again, with or without the room of its own bar.
  QCoreApplication::postEvent(tabs, new QEvent(QEvent::LayoutRequest));
}

}  // namespace zyn
