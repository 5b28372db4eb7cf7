/*
 * Turns a table widget into a grid whose top row and first FixedCols columns are fixed cells. A
 * delegate paints those cells grey with titles or row numbers, the mouse handlers ignore them, and
 * moveCursor keeps the current cell out of them. Cells are addressed as (col, row), the reverse of
 * Qt's order, and the fixed row count is always 1.
 */
#include "widgets/common/Mkgrid.h"

#include "platform/Colors.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zyn {
namespace {

class FixedCellDelegate : public QStyledItemDelegate {
 public:
  explicit FixedCellDelegate(TMKGrid* grid) : QStyledItemDelegate(grid), fGrid(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), col = index.column();
    const bool fixed = row < fGrid->FixedRows() || col < fGrid->FixedCols();
    if (!fixed) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    p->save();
    p->fillRect(option.rect, ToQColor(clBtnFace));
    p->setPen(ToQColor(clBtnShadow));
    p->drawLine(option.rect.topRight(), option.rect.bottomRight());
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    QString text = fGrid->FixedCellText(col, row);
    QFont font = fGrid->font();
    if (!text.isEmpty()) {
      // Column titles use HeaderFont; row numbers and any other generated text use NumberFont.
      font = (row == 0 && col < fGrid->ColNames().size()) ? fGrid->HeaderFont() : fGrid->NumberFont();
    } else {
      // A fixed cell with no generated text shows its stored item text in the grid's font.
      text = fGrid->Cells(col, row);
    }
    p->setFont(font);
    const QFontMetrics fm(font);
    // The text is centred vertically through its baseline. For example, a row 24 high with a font
    // 16 high gives offset 4, and the baseline at top + 4 + ascent.
    const int offset = (option.rect.height() - fm.height()) / 2;
    p->setPen(ToQColor(clBtnText));
    p->drawText(option.rect.left() + 2, option.rect.top() + offset + fm.ascent(), text);
    p->restore();
  }

 private:
  TMKGrid* fGrid;
};

}  // namespace

// Starts at 5 x 5, with Qt's headers hidden because the fixed row and column take their place.
TMKGrid::TMKGrid(QWidget* parent) : QTableWidget(5, 5, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  fHeaderFont = QFont(QStringLiteral("Arial"), 10);
  fNumberFont = QFont(QStringLiteral("Arial"), 10);
  setItemDelegate(new FixedCellDelegate(this));
  verticalHeader()->setDefaultSectionSize(24);
  horizontalHeader()->setDefaultSectionSize(64);
  // A minimum of 0 lets a column's width go down to nothing.
  horizontalHeader()->setMinimumSectionSize(0);
}

QString TMKGrid::Cells(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void TMKGrid::SetCells(int col, int row, const QString& text) {
  // Writing outside the grid is ignored; the grid does not grow.
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return;  // no such cell
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    // Items created in fixed cells are only enabled, so they can be neither selected nor edited.
    if (row < FixedRows() || col < FixedCols()) it->setFlags(Qt::ItemIsEnabled);
    setItem(row, col, it);
  }
  it->setText(text);
}

void TMKGrid::SetFixedCols(int count) {
  fFixedCols = std::max(count, 0);
  viewport()->update();
}

// A press, a drag or a double click on a fixed cell neither selects nor moves the current cell.
void TMKGrid::mousePressEvent(QMouseEvent* event) {
  // Returning without calling the base class keeps the press from selecting the cell or moving the
  // current cell.
  if (IsFixedCell(indexAt(event->position().toPoint()))) return;
  QTableWidget::mousePressEvent(event);
}

void TMKGrid::mouseMoveEvent(QMouseEvent* event) {
  if (IsFixedCell(indexAt(event->position().toPoint()))) return;
  QTableWidget::mouseMoveEvent(event);
}

void TMKGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (IsFixedCell(indexAt(event->position().toPoint()))) return;
  QTableWidget::mouseDoubleClickEvent(event);
}

// The keys move the current cell within the cells that are not fixed.
QModelIndex TMKGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
  if (!to.isValid() || !IsFixedCell(to)) return to;
  // The target is pushed back into the non-fixed area. For example, moving up from row 1 to row 0
  // lands on row 1 again. When no non-fixed cell exists there, the current cell stays.
  const int row = std::max(to.row(), FixedRows()), col = std::max(to.column(), FixedCols());
  if (row >= rowCount() || col >= columnCount()) return currentIndex();
  return model()->index(row, col);
}

void TMKGrid::SetColNames(const QStringList& names) {
  fColNames = names;
  // Column names can add columns but never remove them.
  if (names.size() > columnCount()) setColumnCount(int(names.size()));
  if (fAutoColWidth) FitColumns();
  viewport()->update();
}

void TMKGrid::SetAutoNumberRows(bool on) {
  fAutoNumberRows = on;
  viewport()->update();
}

void TMKGrid::SetAutoNumberStart(int start) {
  fAutoNumberStart = start;
  viewport()->update();
}

void TMKGrid::SetAutoColWidth(bool on) {
  fAutoColWidth = on;
  // Turning the option off leaves the widths as they are.
  if (on) FitColumns();
}

void TMKGrid::FitColumns() {
  const QFontMetrics fm(font());
  for (int c = 0; c < fColNames.size() && c < columnCount(); ++c)
    if (!fColNames[c].isEmpty()) setColumnWidth(c, fm.horizontalAdvance(fColNames[c]) + 4);
}

void TMKGrid::ClearCells() {
  // Only non-fixed cells are cleared, and only those that already hold an item.
  for (int r = FixedRows(); r < rowCount(); ++r)
    for (int c = FixedCols(); c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

QString TMKGrid::FixedCellText(int col, int row) const {
  // The row number is row + start - 1, so with the default start of 1, row 1 shows "1". In column
  // 0 below the title row, the number takes precedence over any title.
  if (col == 0 && row > 0 && fAutoNumberRows) return QString::number(row + fAutoNumberStart - 1);
  if (row == 0 && col < fColNames.size() && !fColNames[col].isEmpty()) return fColNames[col];
  return {};
}

}  // namespace zyn
