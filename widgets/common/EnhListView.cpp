/*
 * Implements a list view on a tree widget with top-level rows only: sortable columns, owner-drawn
 * rows and headers, overlay pictures on item icons, type-ahead search and saved column and sort
 * settings. Sorting goes through Resort, which marks a sort pending and sorts at once unless
 * BeginUpdate holds the sort lock; EndUpdate then sorts once. SortNow takes all items out, orders
 * them with Compare (which can defer to OnSortItems or read texts as dates, times and numbers) and
 * puts them back with fMovingItems set, so rowsInserted neither sets them up nor sorts again.
 * Painting goes through TEnhItemDelegate, TEnhListHeader and drawRow, each offering user handlers
 * the drawing before the default.
 */
#include "widgets/common/EnhListView.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

// Returns the first character of the format that is neither a letter nor a blank, e.g. '/' for
// "M/d/yy"; a format of letters and blanks only gives the fallback.
QChar SeparatorOf(const QString& format, QChar fallback) {
  for (const QChar ch : format)
    if (!ch.isLetter() && ch != QLatin1Char(' ')) return ch;
  return fallback;
}

QChar DateSeparator(const QLocale& l) { return SeparatorOf(l.dateFormat(QLocale::ShortFormat), QLatin1Char('.')); }
QChar TimeSeparator(const QLocale& l) { return SeparatorOf(l.timeFormat(QLocale::ShortFormat), QLatin1Char(':')); }

// Date values are counted in days from this day, so it reads as 0 and the day after as 1.
const QDate kEpoch(1899, 12, 30);

bool ReadDate(const QString& text, const QLocale& l, QDate& date) {
  const QChar s = DateSeparator(l);
  const QStringList parts = text.trimmed().split(s);
  if (parts.size() < 2 || parts.size() > 3) return false;
  // the order of day, month and year follows the locale's short format
  const QString f = l.dateFormat(QLocale::ShortFormat).toLower();
  // A letter the format lacks yields -1 and sorts first. For "dd.MM.yy" the positions are 0, 3 and
  // 6, giving the order day, month, year.
  const int dPos = f.indexOf(QLatin1Char('d')), mPos = f.indexOf(QLatin1Char('m')), yPos = f.indexOf(QLatin1Char('y'));
  std::vector<std::pair<int, char>> order = {{dPos, 'd'}, {mPos, 'm'}, {yPos, 'y'}};
  std::sort(order.begin(), order.end());
  // The year defaults to the current one, so "3.4" with that format reads as 3 April of this year.
  int d = 0, m = 0, y = QDate::currentDate().year();
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    const int v = parts[i].trimmed().toInt(&ok);
    if (!ok) return false;
    const char which = order[size_t(i)].second;
    if (which == 'd') d = v;
    if (which == 'm') m = v;
    // Two-digit years pivot at 50: 49 becomes 2049, 50 becomes 1950.
    if (which == 'y') y = v < 100 ? (v < 50 ? 2000 + v : 1900 + v) : v;
  }
  date = QDate(y, m, d);
  // Out-of-range parts such as month 13 leave the QDate invalid, which is reported as failure.
  return date.isValid();
}

bool ReadTime(const QString& text, const QLocale& l, QTime& time) {
  const QStringList parts = text.trimmed().split(TimeSeparator(l));
  if (parts.size() < 2 || parts.size() > 3) return false;
  int v[3] = {0, 0, 0};
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return false;
  }
  // A missing seconds part stays 0, so "14:05" gives 14:05:00; an invalid hour or minute makes the
  // read fail.
  time = QTime(v[0], v[1], v[2]);
  return time.isValid();
}

}  // namespace

bool ReadSortNumber(const QString& text, const QLocale& locale, double& value) {
  QString t = text;
  const int blank = t.indexOf(QLatin1Char(' '));
  // Only the text before the first blank counts, so "12 kB" reads as 12.
  if (blank >= 0) t = t.left(blank);
  // The first reading takes "." as the decimal point and nothing else: a "," is no group
  // separator there, so the German "1,250" is left to the second reading (1.25).
  QLocale plain = QLocale::c();
  plain.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  value = plain.toDouble(t, &ok);
  if (ok) return true;
  QString second = t;
  // With a German locale "1.234,5" fails the first reading, loses its "." group separator and has
  // its "," turned into ".", reading as 1234.5.
  second.remove(locale.groupSeparator());
  second.replace(locale.decimalPoint(), QStringLiteral("."));
  value = plain.toDouble(second, &ok);
  // A failed read leaves 0, which is the value Compare then sorts such texts by.
  if (!ok) value = 0;
  return ok;
}

bool ReadSortDateTime(const QString& text, const QLocale& locale, double& value) {
  value = 0;
  const QChar ds = DateSeparator(locale), ts = TimeSeparator(locale);
  const int first = text.indexOf(ds);
  // A date needs two separators or one at the very end, so "12.5" with a "." date separator is no
  // date and is left to number reading, while "3.4." is one.
  const bool hasDate = first >= 0 && (first == text.size() - 1 || text.indexOf(ds, first + 1) >= 0);
  const bool hasTime = text.contains(ts);
  if (!hasDate && !hasTime) return false;
  QDate date;
  QTime time;
  if (hasDate && hasTime) {
    const QString t = text.trimmed();
    const int split = t.indexOf(QLatin1Char(' '));
    // Date and time must be split by a blank, the date first.
    if (split < 0 || !ReadDate(t.left(split), locale, date) || !ReadTime(t.mid(split + 1), locale, time)) return false;
  } else if (hasDate) {
    if (!ReadDate(text, locale, date)) return false;
  } else if (!ReadTime(text, locale, time)) {
    return false;
  }
  // The result is days from kEpoch plus the fraction of the day: noon adds 0.5, and a time alone
  // lies between 0 and just below 1.
  value = (date.isValid() ? static_cast<double>(kEpoch.daysTo(date)) : 0.0) +
          (time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0);
  return true;
}

int SmartCompareTexts(const QString& a, const QString& b, TAutoSortStyle style, const QLocale& locale) {
  if (style == assSmart) {
    double x = 0, y = 0;
    // Both texts must read the same way; a date against a plain word falls through to number
    // reading and then to text comparison.
    if (ReadSortDateTime(a, locale, x) && ReadSortDateTime(b, locale, y)) return x < y ? -1 : x > y ? 1 : 0;
    if (ReadSortNumber(a, locale, x) && ReadSortNumber(b, locale, y)) return x < y ? -1 : x > y ? 1 : 0;
  }
  const int c = QString::localeAwareCompare(a, b);
  // Normalised to -1, 0 or 1 so callers can multiply the result by a sort direction.
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {
// Where an item keeps its overlay index (see also the roles of the sub-item count, the check
// state, the data and the indent, UserRole + 1 to + 4).
constexpr int kOverlayRole = Qt::UserRole + 5;
}  // namespace

TEnhItemDelegate::TEnhItemDelegate(TCustomEnhListView* view) : QStyledItemDelegate(view), fView(view) {}

void TEnhItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // A view without the focus shows no selection while HideSelection is on, as its owner-drawn
  // rows do (DefaultDrawItem).
  if (fView->HideSelection && !fView->hasFocus()) option->state &= ~QStyle::State_Selected;
  // Overlays are put only on the first column and only when it has an icon; without a valid
  // decoration size 16 by 16 is used.
  if (index.column() != 0 || option->icon.isNull()) return;
  const QVariant overlay = index.data(kOverlayRole);
  if (!overlay.isValid()) return;
  const QSize size = option->decorationSize.isValid() ? option->decorationSize : QSize(16, 16);
  const QPixmap picture = fView->SmallPicture(option->icon, overlay.toInt(), size, QIcon::Normal);
  // A failed composition keeps the plain icon.
  if (!picture.isNull()) option->icon = QIcon(picture);
}

int TCustomEnhListView::ItemOverlayIndex(const QTreeWidgetItem* item) {
  if (!item) return -1;
  const QVariant overlay = item->data(0, kOverlayRole);
  return overlay.isValid() ? overlay.toInt() : -1;
}

void TCustomEnhListView::SetItemOverlayIndex(QTreeWidgetItem* item, int overlay) {
  if (!item) return;
  // An index outside 0 to kOverlayCount - 1 clears the role, so ItemOverlayIndex then returns -1.
  if (overlay < 0 || overlay >= kOverlayCount)
    item->setData(0, kOverlayRole, QVariant());
  else
    item->setData(0, kOverlayRole, overlay);
}

const QImage& TCustomEnhListView::OverlayPicture(int overlay) const {
  // Out-of-range indices get this shared empty image, which SmallPicture treats as no overlay.
  static const QImage none;
  return overlay >= 0 && overlay < kOverlayCount ? fOverlayPictures[size_t(overlay)] : none;
}

void TCustomEnhListView::SetOverlayPicture(int overlay, const QImage& picture) {
  if (overlay < 0 || overlay >= kOverlayCount) return;
  fOverlayPictures[size_t(overlay)] = picture;
  // Repaints the rows so those using this overlay show the new picture.
  viewport()->update();
}

QPixmap TCustomEnhListView::SmallPicture(const QIcon& icon, int overlay, const QSize& size, QIcon::Mode mode) const {
  if (icon.isNull()) return QPixmap();
  QPixmap picture = icon.pixmap(size, mode);
  const QImage& over = OverlayPicture(overlay);
  if (over.isNull() || picture.isNull()) return picture;
  // the overlay is drawn in the same mode as the picture under it
  const QPixmap top = QIcon(QPixmap::fromImage(over)).pixmap(over.size(), mode);
  QPainter painter(&picture);
  // The overlay is drawn at its own size in the top-left corner of the picture, not scaled to it.
  painter.drawPixmap(0, 0, top);
  return picture;
}

TEnhListHeader::TEnhListHeader(TCustomEnhListView* view) : QHeaderView(Qt::Horizontal, view), fView(view) {}

void TEnhListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  if (!fView->HeaderItemOwnerDrawn(logicalIndex)) {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  // The pressed look comes from the live mouse state: left button down, pointer over this header
  // and this section, and sections clickable.
  const bool pressed = (QApplication::mouseButtons() & Qt::LeftButton) && underMouse() &&
                       logicalIndexAt(mapFromGlobal(QCursor::pos())) == logicalIndex && sectionsClickable();
  // Saved and restored so the owner drawing cannot carry pen, brush or font changes into the next
  // section.
  painter->save();
  fView->DrawHeaderItem(painter, rect, logicalIndex, pressed);
  painter->restore();
}

TCustomEnhListView::TCustomEnhListView(QWidget* parent) : QTreeWidget(parent) {
  // The header and delegate are replaced first, so the set-up that follows applies to them.
  setHeader(new TEnhListHeader(this));
  setItemDelegate(new TEnhItemDelegate(this));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  setColumnCount(0);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  // Header clicks go to ColumnClick, which toggles the direction and sorts.
  connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) { ColumnClick(logical); });
  // Default clock for the type-ahead search: milliseconds since its first call, from one timer
  // shared by all views.
  TickCount = [] {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
  };
}

TCustomEnhListView::~TCustomEnhListView() {
  // Settings are written on destruction only when AutoSave is set.
  if (CurrentSaveSettings().AutoSave) StoreSettings();
}

void TCustomEnhListView::AddColumn(const QString& caption, int width, TTextAlignment alignment) {
  const int column = columnCount();
  setColumnCount(column + 1);
  headerItem()->setText(column, caption);
  const Qt::Alignment a = alignment == TTextAlignment::taCenter         ? Qt::AlignHCenter
                          : alignment == TTextAlignment::taRightJustify ? Qt::AlignRight
                                                                        : Qt::AlignLeft;
  headerItem()->setTextAlignment(column, a | Qt::AlignVCenter);
  setColumnWidth(column, width);
  // fAlignments grows with the columns; any gap is filled as left justified.
  fAlignments.resize(size_t(column + 1), TTextAlignment::taLeftJustify);
  fAlignments[size_t(column)] = alignment;
  header()->setSectionResizeMode(column, ColumnResizable(column) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

TTextAlignment TCustomEnhListView::ColumnAlignment(int column) const {
  return column >= 0 && column < int(fAlignments.size()) ? fAlignments[size_t(column)] : TTextAlignment::taLeftJustify;
}

QTreeWidgetItem* TCustomEnhListView::AddItem(const QString& caption, const QStringList& subItems) {
  return InsertItem(ItemCount(), caption, subItems);
}

QTreeWidgetItem* TCustomEnhListView::InsertItem(int index, const QString& caption, const QStringList& subItems) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, caption);
  for (int i = 0; i < subItems.size(); ++i) item->setText(i + 1, subItems[i]);
  // UserRole + 1 records how many sub-items were given, which CellText uses to tell an empty
  // sub-item from a missing one.
  item->setData(0, Qt::UserRole + 1, int(subItems.size()));
  for (int c = 0; c < columnCount(); ++c) {
    const TTextAlignment a = ColumnAlignment(c);
    const Qt::Alignment h = a == TTextAlignment::taCenter         ? Qt::AlignHCenter
                            : a == TTextAlignment::taRightJustify ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
    item->setTextAlignment(c, h | Qt::AlignVCenter);
  }
  // the insertion is reported like any other (rowsInserted): set up, then sorted in
  insertTopLevelItem(std::clamp(index, 0, ItemCount()), item);
  return item;
}

void TCustomEnhListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QTreeWidget::rowsInserted(parent, start, end);
  // Child rows and rows put back by SortNow or MoveItem are skipped; otherwise re-inserting during
  // a sort would call Resort again from inside the sort.
  if (parent.isValid() || fMovingItems) return;
  // Items added through the tree's own routines are set up as the view's own ones.
  for (int row = start; row <= end; ++row)
    if (QTreeWidgetItem* item = topLevelItem(row)) ItemInserted(item);
  if (fAutoResort) Resort();
}

QString TCustomEnhListView::CellText(const QTreeWidgetItem* item, int column) {
  if (!item) return {};
  if (column <= 0) return item->text(0);
  // An item made by the view's own routines knows how many sub-items it has; one added through the
  // tree's own routines has every column after the first as its sub-items.
  const QVariant known = item->data(0, Qt::UserRole + 1);
  // With 2 known sub-items, column 3 reads as empty even if the item holds text there.
  const int subCount = known.isValid() ? known.toInt() : item->columnCount() - 1;
  return column <= subCount ? item->text(column) : QString();
}

void TCustomEnhListView::SetCellText(QTreeWidgetItem* item, int column, const QString& text) {
  item->setText(column, text);
  // Writing past the known sub-items raises the count to that column, so the text becomes readable
  // through CellText.
  if (column > item->data(0, Qt::UserRole + 1).toInt()) item->setData(0, Qt::UserRole + 1, column);
  // Only a changed caption resorts here.
  if (column == 0 && fAutoResort) Resort();
}

int TCustomEnhListView::SelectedIndex() const {
  const QList<QTreeWidgetItem*> sel = selectedItems();
  // -1 when nothing is selected; with several selected, the first item selectedItems returns is
  // used.
  return sel.isEmpty() ? -1 : indexOfTopLevelItem(sel.first());
}

void TCustomEnhListView::SetAutoColumnSort(TAutoColumnSort sort) {
  fAutoColumnSort = sort;
  if (sort != acsNoSort) Resort();
  ApplySortIndicator();
}

void TCustomEnhListView::SetAutoSortStyle(TAutoSortStyle style) {
  fAutoSortStyle = style;
  // Changing the style sorts again at once, or marks a sort pending while the lock is held.
  Resort();
}

void TCustomEnhListView::SetAutoSortAscending(bool ascending) {
  fAutoSortAscending = ascending;
  // Sets both the default direction for newly clicked columns and the current direction.
  fSortAscending = ascending;
}

void TCustomEnhListView::SetReverseSortArrows(bool reverse) {
  fReverseSortArrows = reverse;
  if (fShowSortArrows) MakeArrows();
  ApplySortIndicator();
}

int TCustomEnhListView::OwnerDrawRowHeight() {
  // The height is the largest of the text's bounding height plus one, the font height plus one and
  // the small images' height; OnMeasureItem may then change it, and at least 1 is kept.
  int h = fontMetrics().boundingRect(QStringLiteral("Wy")).height() + 1;
  h = std::max(h, fontMetrics().height() + 1);
  h = std::max(h, SmallImagesHeight());
  if (OnMeasureItem) OnMeasureItem(this, h);
  return std::max(h, 1);
}

void TCustomEnhListView::MeasureRowsAgain() {
  // Setting the style again measures the rows anew; only the fixed owner-draw style has a measured
  // height.
  if (fStyle == lvOwnerDrawFixed) SetStyle(fStyle);
}

void TCustomEnhListView::SetStyle(TLVStyle style) {
  fStyle = style;
  // The row height is imposed through a style sheet; any other style clears it.
  setStyleSheet(style == lvOwnerDrawFixed
                    ? QStringLiteral("QTreeView::item { height: %1px; }").arg(OwnerDrawRowHeight())
                    : QString());
  viewport()->update();
}

void TCustomEnhListView::SetShowSortArrows(bool show) {
  fShowSortArrows = show;
  fArrowUp = QImage();
  fArrowDown = QImage();
  if (show) MakeArrows();
  UpdateHeaderOwnerDraw();
  ApplySortIndicator();
}

void TCustomEnhListView::SetOnDrawHeader(TLVHDrawItemEvent handler) {
  fOnDrawHeader = std::move(handler);
  UpdateHeaderOwnerDraw();
}

// The header is owner-drawn while a draw handler exists or arrows are shown.
void TCustomEnhListView::UpdateHeaderOwnerDraw() { SetHeaderOwnerDraw(bool(fOnDrawHeader) || fShowSortArrows); }

void TCustomEnhListView::SetHeaderOwnerDraw(bool on) {
  fHeaderOwnerDraw = on;
  header()->viewport()->update();
}

void TCustomEnhListView::MakeArrows() {
  const int textHeight = fontMetrics().height();
  fArrowUp = QImage();
  fArrowDown = QImage();
  // Fonts under 7 pixels high get no arrow images, and the header then draws no arrow.
  if (textHeight < 7) return;
  // The side is the text height rounded up to even, less 6: height 13 gives 8, height 16 gives 10.
  const int s = (textHeight % 2 ? textHeight + 1 : textHeight) - 6;
  if (s <= 0) return;
  for (QImage* picture : {&fArrowUp, &fArrowDown}) {
    *picture = QImage(s, s, QImage::Format_RGB32);
    picture->fill(ToQColor(clBtnFace));
    TCanvas c(picture);
    // Each arrow is outlined with a light and a shadowed side, the down arrow light on top and
    // left, the up arrow shadowed on the right and bottom.
    const bool down = picture == &fArrowDown;
    c.Pen.Color = down ? clBtnShadow : clBtnHighlight;
    if (down) {
      c.MoveTo(s / 2, s - 2);
      c.LineTo(s - 1, 0);
      c.Pen.Color = clBtnHighlight;
      c.MoveTo(s - 2, 0);
      c.LineTo(0, 0);
      c.LineTo(s / 2 - 1, s - 2);
    } else {
      c.MoveTo(0, s - 1);
      c.LineTo(s / 2 - 1, 0);
      c.Pen.Color = clBtnShadow;
      c.MoveTo(s / 2, 0);
      c.LineTo(s - 1, s - 1);
      c.LineTo(-1, s - 1);
    }
  }
}

bool TCustomEnhListView::ArrowShownFor(int column) const {
  // Only the current sort column shows an arrow, and only while automatic sorting is on.
  return fShowSortArrows && column == fSortColumn && fAutoColumnSort != acsNoSort;
}

void TCustomEnhListView::DrawHeaderItem(QPainter* painter, const QRect& rect, int column, bool pressed) {
  TCanvas canvas(painter);
  canvas.Font.Font = header()->font();
  canvas.Font.Color = clBtnText;
  canvas.Brush.Color = clBtnFace;
  TRect r = FromQRect(rect);
  // With a handler, default drawing starts off, and the handler must set it to true to get the
  // default drawing after its own.
  bool defaultDrawing = !fOnDrawHeader;
  if (fOnDrawHeader) fOnDrawHeader(this, canvas, column, r, pressed, defaultDrawing);
  if (defaultDrawing) DefaultDrawHeader(canvas, column, r, pressed);
}

void TCustomEnhListView::DefaultDrawHeader(TCanvas& canvas, int column, TRect r, bool pressed) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(r);
  TRect edge = r;
  canvas.DrawEdge(edge, pressed ? unsigned(BDR_SUNKENOUTER) : unsigned(EDGE_RAISED), BF_RECT);
  // Caption and pictures stay 2 pixels inside the edge; a pressed section moves them 1 pixel right
  // and down.
  InflateRect(r, -2, -2);
  if (pressed) OffsetRect(r, 1, 1);
  DrawHeaderCaption(canvas, column, r, r, ArrowShownFor(column));
}

void TCustomEnhListView::DrawHeaderCaption(TCanvas& canvas, int column, const TRect& area0, const TRect& item,
                                           bool arrowShown) {
  const TTextAlignment alignment = ColumnAlignment(column);
  TRect area = area0;
  // Left- and right-justified captions keep 4 pixels from their edge.
  if (alignment == TTextAlignment::taLeftJustify) area.Left += 4;
  if (alignment == TTextAlignment::taRightJustify) area.Right -= 4;
  QImage picture;
  bool pictureRight = true;
  const bool hasPicture = HeaderPicture(column, picture, pictureRight);
  // The header picture's width plus 4 is taken from the side it sits on.
  if (hasPicture) {
    if (pictureRight)
      area.Right -= picture.width() + 4;
    else
      area.Left += picture.width() + 4;
  }
  // Ascending shows the up arrow and descending the down arrow; reversed arrows swap the two.
  const QImage& arrow = (fSortAscending != fReverseSortArrows) ? fArrowUp : fArrowDown;
  arrowShown = arrowShown && !arrow.isNull();
  // The arrow goes after the text except in right-justified columns, where it goes before the text
  // unless ArrowAtTextEnd is true.
  const bool arrowRight = ArrowAtTextEnd() || alignment != TTextAlignment::taRightJustify;
  if (arrowShown) {
    // The arrow takes its width plus 8, so an 8-pixel arrow needs 16 pixels.
    const int room = arrow.width() + 8;
    if (arrowRight)
      area.Right = std::max(area.Left, area.Right - room);
    else
      area.Left += room;
  }
  const QString caption = headerItem()->text(column);
  const unsigned textFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  TRect measure = area;
  canvas.DrawText(caption, measure, textFlags | DT_CALCRECT);
  // The text width is the measured width, cut to the room left and never negative.
  const int width = std::min(measure.Width(), std::max(area.Width(), 0));
  TRect text = area;
  if (alignment == TTextAlignment::taRightJustify)
    text.Left = text.Right - width;
  else if (alignment == TTextAlignment::taCenter)
    text.Left = area.Left + (area.Width() - width) / 2;
  text.Right = text.Left + width;
  canvas.Brush.Style = bsClear;
  canvas.DrawText(caption, text, textFlags);
  // Pictures are drawn only where they fit wholly inside the section; one that would stick out is
  // left off.
  const auto fits = [&](int x, const QImage& img) { return x >= item.Left && x + img.width() <= item.Right; };
  const auto middle = [&](const QImage& img) { return item.Top + (item.Height() - img.height()) / 2; };
  int after = text.Right;
  if (hasPicture) {
    const int x = pictureRight ? text.Right + 4 : text.Left - 4 - picture.width();
    if (fits(x, picture)) canvas.Draw(x, middle(picture), picture);
    if (pictureRight) after = x + picture.width();
  }
  if (arrowShown) {
    // After a right-side picture the arrow follows that picture, otherwise the text.
    const int x = arrowRight ? after + 8 : text.Left - 8 - arrow.width();
    if (fits(x, arrow)) canvas.Draw(x, middle(arrow), arrow);
  }
  canvas.Brush.Style = bsSolid;
}

TOwnerDrawState TCustomEnhListView::RowState(int index) const {
  TOwnerDrawState state = 0;
  QTreeWidgetItem* item = topLevelItem(index);
  if (!item) return state;
  if (item->isSelected()) state |= odSelected;
  // Focus is flagged only while the view itself has the keyboard focus.
  if (item == currentItem() && hasFocus()) state |= odFocused;
  if (!isEnabled()) state |= odDisabled;
  return state;
}

TRect TCustomEnhListView::ColumnSpan(int column, const TRect& row) const {
  const int left = header()->sectionViewportPosition(column);
  // Section positions are in viewport coordinates, so a column scrolled out of view can start left
  // of 0.
  return Rect(left, row.Top, left + header()->sectionSize(column), row.Bottom);
}

void TCustomEnhListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // Child rows and the other styles are drawn the tree's own way.
  if (fStyle != lvOwnerDrawFixed || index.parent().isValid()) {
    QTreeWidget::drawRow(painter, option, index);
    return;
  }
  // The handlers and DefaultDrawItem take a non-const view, though drawRow is const.
  auto* self = const_cast<TCustomEnhListView*>(this);
  const int row = index.row();
  painter->save();
  TCanvas canvas(painter);
  canvas.Font.Font = font();
  canvas.Font.Color = clWindowText;
  canvas.Brush.Color = clWindow;
  const int left = -horizontalOffset();
  // The row spans the whole header width, shifted by the horizontal scroll.
  const TRect rect = Rect(left, option.rect.top(), left + header()->length(), option.rect.top() + option.rect.height());
  const TOwnerDrawState state = RowState(row);
  bool defaultDrawing = !OnDrawItem;
  // As in DrawHeaderItem, a handler must turn default drawing on itself; OnAfterDefaultDrawItem
  // runs only after default drawing.
  bool fullRowSelect = InitialFullRowSelect();
  if (OnDrawItem) OnDrawItem(self, canvas, row, rect, state, defaultDrawing, fullRowSelect);
  if (defaultDrawing) {
    self->DefaultDrawItem(canvas, row, rect, state, fullRowSelect);
    if (OnAfterDefaultDrawItem) OnAfterDefaultDrawItem(self, canvas, row, rect, state);
  }
  painter->restore();
}

void TCustomEnhListView::DefaultDrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state,
                                         bool fullRowSelect) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clWindow;
  canvas.FillRect(rect);
  const bool focused = hasFocus();
  // With HideSelection a selected row shows unselected while the view lacks focus; without it an
  // unfocused selection is painted in button face.
  const bool selectionShown = (state & odSelected) && (focused || !HideSelection);
  const int first = ColumnAtPosition(0);
  const TRect firstSpan = ColumnSpan(first, rect);
  // the state picture sits 2 pixels in, the small picture 2 pixels after it, both vertically
  // centred; text and selection follow them
  QTreeWidgetItem* item = topLevelItem(index);
  QImage statePicture;
  const bool hasStatePicture = StatePicture(index, statePicture);
  // Example: a 16-pixel state picture in a column starting at 0 ends at 18, a 16-pixel icon after
  // it ends at 36, and the selection begins there.
  const int stateRight = hasStatePicture ? firstSpan.Left + 2 + statePicture.width() : firstSpan.Left;
  const QIcon icon = item ? item->icon(first) : QIcon();
  const QSize iconSize = icon.isNull() ? QSize() : (this->iconSize().isValid() ? this->iconSize() : QSize(16, 16));
  const int imagesRight = icon.isNull() ? stateRight : stateRight + 2 + iconSize.width();
  TRect selection = rect;
  selection.Left = imagesRight;
  if (!fullRowSelect)
    selection.Right = std::min(imagesRight + canvas.TextWidth(CellText(item, first)) + 8, firstSpan.Right);
  if (selectionShown) {
    canvas.Brush.Color = focused ? clHighlight : clBtnFace;
    canvas.FillRect(selection);
  }
  if (hasStatePicture)
    canvas.Painter().drawImage(firstSpan.Left + 2, rect.Top + (rect.Height() - statePicture.height()) / 2,
                               statePicture);
  if (!icon.isNull()) {
    // Icons take their selected look only while the view has focus and the row is selected or
    // current.
    const QIcon::Mode mode = focused && (state & (odSelected | odFocused)) ? QIcon::Selected : QIcon::Normal;
    const QPixmap picture = SmallPicture(icon, ItemOverlayIndex(item), iconSize, mode);
    canvas.Painter().drawPixmap(stateRight + 2, rect.Top + (rect.Height() - picture.height()) / 2, picture);
  }
  for (int p = 0; p < columnCount(); ++p) {
    const int column = ColumnAtPosition(p);
    if (header()->isSectionHidden(column)) continue;
    // Only the first position's text is highlighted unless the whole row is selected.
    const bool highlighted = selectionShown && (p == 0 || fullRowSelect);
    canvas.Font.Color = highlighted ? (focused ? clHighlightText : clBtnText) : clWindowText;
    TRect cell = ColumnSpan(column, rect);
    if (p == 0) {
      // A left-justified first column starts its text after the pictures; other alignments keep
      // the full cell.
      if (ColumnAlignment(column) == TTextAlignment::taLeftJustify) cell.Left = imagesRight;
      if (!fullRowSelect) cell.Right = std::min(cell.Right, std::max(selection.Right, cell.Left));
    }
    DrawCellText(canvas, index, column, cell, state);
  }
  canvas.Font.Color = clWindowText;
  // The focus rectangle frames the selection area, not the whole row.
  if ((state & odFocused) && focused) canvas.DrawFocusRect(selection);
}

void TCustomEnhListView::DrawCellText(TCanvas& canvas, int index, int column, TRect rect, TOwnerDrawState state) {
  // Unlike the row and header handlers, the cell handler starts with default drawing on and turns
  // it off to skip it.
  bool defaultDrawing = true;
  if (OnDrawSubItem) OnDrawSubItem(this, canvas, index, column, rect, state, defaultDrawing);
  if (!defaultDrawing) return;
  const TTextAlignment alignment = ColumnAlignment(column);
  // Columns after the first lose 4 pixels on each side; left-justified text moves in 4 more.
  if (column > 0) InflateRect(rect, -4, 0);
  if (alignment == TTextAlignment::taLeftJustify) rect.Left += 4;
  const unsigned align = alignment == TTextAlignment::taRightJustify ? DT_RIGHT
                         : alignment == TTextAlignment::taCenter     ? DT_CENTER
                                                                     : DT_LEFT;
  canvas.Brush.Style = bsClear;
  canvas.DrawText(CellText(topLevelItem(index), column), rect,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | align);
  canvas.Brush.Style = bsSolid;
}

void TCustomEnhListView::SetNoColumnResize(bool block) {
  fNoColumnResize = block;
  for (int c = 0; c < columnCount(); ++c)
    header()->setSectionResizeMode(c, ColumnResizable(c) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TCustomEnhListView::ApplySortIndicator() {
  // The header draws the arrows itself while they are shown.
  header()->setSortIndicatorShown(false);
  header()->viewport()->update();
}

void TCustomEnhListView::SetCurrentSortColumn(int column) {
  fSortColumn = column;
  ApplySortIndicator();
}

void TCustomEnhListView::SetCurrentSortAscending(bool ascending) {
  // An unchanged direction causes no repaint.
  if (ascending == fSortAscending) return;
  fSortAscending = ascending;
  ApplySortIndicator();
}

int TCustomEnhListView::Compare(QTreeWidgetItem* a, QTreeWidgetItem* b, int column) const {
  try {
    if (!a || !b) return 0;
    // Without a sort column (-1) there are no column texts: only a custom comparison orders.
    const QString ta = column >= 0 ? CellText(a, column) : QString();
    const QString tb = column >= 0 ? CellText(b, column) : QString();
    if (OnSortItems) {
      TSortAs as = saNone;
      int result = 0;
      // The handler gets column - 1, so the caption column arrives as -1 and sub-items from 0;
      // setting as picks a built-in comparison instead of result.
      OnSortItems(const_cast<TCustomEnhListView*>(this), a, b, column - 1, as, result);
      double x = 0, y = 0;
      switch (as) {
        case saNone:
          return result;
        case saString:
          return SmartCompareTexts(ta, tb, assDefault, Locale);
        case saNumeric:
          // Texts that do not read as numbers or dates count as 0 here, so they sort together.
          ReadSortNumber(ta, Locale, x);
          ReadSortNumber(tb, Locale, y);
          return x < y ? -1 : x > y ? 1 : 0;
        case saDateTime:
          ReadSortDateTime(ta, Locale, x);
          ReadSortDateTime(tb, Locale, y);
          return x < y ? -1 : x > y ? 1 : 0;
      }
    }
    return SmartCompareTexts(ta, tb, fAutoSortStyle, Locale);
  } catch (...) {
    return 0;
  }
}

void TCustomEnhListView::SortNow(int column, bool ascending) {
  fSortPending = false;
  SetCurrentSortColumn(column);
  // The handlers receive true for a descending sort.
  if (OnSortBegin) OnSortBegin(this, column, !ascending);
  const int direction = ascending ? 1 : -1;
  QTreeWidgetItem* current = currentItem();
  // The selection is read while the items are in the view: taken out, they count as unselected.
  const QList<QTreeWidgetItem*> selected = selectedItems();
  std::vector<QTreeWidgetItem*> items;
  // Taking from the end and inserting at the front keeps the present order, which stable_sort then
  // keeps for equal items.
  for (int i = ItemCount(); i-- > 0;) items.insert(items.begin(), takeTopLevelItem(i));
  std::stable_sort(items.begin(), items.end(),
                   [&](QTreeWidgetItem* a, QTreeWidgetItem* b) { return Compare(a, b, column) * direction < 0; });
  QList<QTreeWidgetItem*> list(items.begin(), items.end());
  fMovingItems = true;  // the same items in a new order: nothing new to set up
  insertTopLevelItems(0, list);
  fMovingItems = false;
  for (QTreeWidgetItem* it : selected) it->setSelected(true);
  // NoUpdate makes the item current again without changing the restored selection.
  if (current) setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
  if (OnSortFinished) OnSortFinished(this, column, !ascending);
}

void TCustomEnhListView::SortByColumn(int column, bool ascending) {
  if (fAutoColumnSort == acsSortToggle) fSortAscending = column == fSortColumn ? !ascending : ascending;
  SortNow(column, ascending);
}

void TCustomEnhListView::Resort() {
  fSortPending = true;
  const bool valid = fSortColumn >= 0 && fSortColumn < columnCount();
  // A sort runs when automatic sorting has a valid column or a custom comparison exists, and no
  // BeginUpdate holds the lock; otherwise it stays pending for EndUpdate.
  if (((fAutoColumnSort != acsNoSort && valid) || OnSortItems) && fSortLock <= 0)
    SortNow(fSortColumn, fSortAscending);
}

void TCustomEnhListView::BeginUpdate() {
  // Calls nest: each BeginUpdate needs its EndUpdate before sorting resumes.
  setUpdatesEnabled(false);
  ++fSortLock;
}

void TCustomEnhListView::EndUpdate() {
  // Extra EndUpdate calls keep the lock at 0.
  fSortLock = std::max(fSortLock - 1, 0);
  if (fSortLock == 0 && fSortPending) Resort();
  setUpdatesEnabled(true);
}

void TCustomEnhListView::SizeColumns(bool fitContent) {
  BeginUpdate();
  for (int c = 0; c < columnCount(); ++c) {
    if (fitContent)
      resizeColumnToContents(c);
    else
      setColumnWidth(c, header()->sectionSizeHint(c));
  }
  EndUpdate();
}

void TCustomEnhListView::MoveItem(int from, int to) {
  // Out-of-range positions and a move onto the same place do nothing.
  if (from < 0 || to < 0 || from >= ItemCount() || to >= ItemCount() || from == to) return;
  BeginUpdate();
  // Current and selected state are read while the item is still in the view, as SortNow does.
  const bool focused = currentItem() == topLevelItem(from);
  const bool selected = topLevelItem(from)->isSelected();
  QTreeWidgetItem* item = takeTopLevelItem(from);
  fMovingItems = true;
  insertTopLevelItem(to, item);
  fMovingItems = false;
  item->setSelected(selected);
  if (focused) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  // The move is an insertion like any other: with automatic sorting the list sorts again at the
  // end of the update, the moved item taking its sorted place.
  if (fAutoResort) Resort();
  EndUpdate();
}

namespace {
template <class Match>
QTreeWidgetItem* FindFrom(TCustomEnhListView* view, Match match) {
  const int count = view->ItemCount();
  if (count == 0) return nullptr;
  const int selected = view->SelectedIndex();
  // The search starts after the selected row and wraps round; with none selected it starts at row
  // 1, so row 0 is checked last. With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3.
  const int start = selected >= 0 ? selected + 1 : 1;
  for (int k = 0; k < count; ++k) {
    QTreeWidgetItem* item = view->Item((start + k) % count);
    if (match(item)) {
      // A match becomes the only selected row and the current one, and is scrolled into view.
      view->clearSelection();
      item->setSelected(true);
      view->setCurrentItem(item);
      view->scrollToItem(item);
      return item;
    }
  }
  return nullptr;
}
}  // namespace

QTreeWidgetItem* TCustomEnhListView::FindByPrefix(const QString& text, int column) {
  return FindFrom(this, [&](QTreeWidgetItem* item) {
    const QString t = CellText(item, column).left(text.size());
    // Case is ignored by comparing lower-cased texts; only the first text.size() characters of the
    // cell take part.
    return QString::localeAwareCompare(t.toLower(), text.toLower()) == 0;
  });
}

QTreeWidgetItem* TCustomEnhListView::FindBySubstring(const QString& text, int column) {
  return FindFrom(this,
                  [&](QTreeWidgetItem* item) { return CellText(item, column).contains(text, Qt::CaseSensitive); });
}

void TCustomEnhListView::ColumnClick(int column) {
  // In toggle mode clicking the sorted column again flips the direction; a new column starts with
  // the default direction.
  if (fAutoColumnSort == acsSortToggle) fSortAscending = column == fSortColumn ? !fSortAscending : fAutoSortAscending;
  // OnColumnClick runs before the sort.
  if (OnColumnClick) OnColumnClick(this, column);
  if (fAutoColumnSort != acsNoSort && column >= 0 && column < columnCount()) SortNow(column, fSortAscending);
  // The clicked column becomes the sort column even when no sort runs.
  SetCurrentSortColumn(column);
}

void TCustomEnhListView::keyPressEvent(QKeyEvent* event) {
  // Type-ahead search runs only while column search is on and a sort column is set, and it
  // searches that column.
  if (fColumnSearch && fSortColumn >= 0) {
    const QString text = event->text();
    // Only a single printable character without Ctrl or Alt counts; other keys go to the tree.
    if (text.size() == 1 && text[0].unicode() >= 32 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const qint64 now = TickCount();
      const QString before = fSearchText;
      // A pause of over 1000 ms starts a new search text: "a", then "b" 300 ms later, searches for
      // "ab".
      if (now - fLastSearch > 1000) fSearchText.clear();
      fSearchText += text;
      fLastSearch = now;
      // With no match it beeps and the text reverts, dropping the last key.
      if (!FindByPrefix(fSearchText, fSortColumn)) {
        QApplication::beep();
        fSearchText = before;
      }
      event->accept();
      return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void TCustomEnhListView::changeEvent(QEvent* event) {
  QTreeWidget::changeEvent(event);
  // owner-drawn rows are measured anew in the new font
  if (event->type() == QEvent::FontChange) MeasureRowsAgain();
  // Arrows use palette colours and are sized by the font, so either change rebuilds them.
  if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) && fShowSortArrows) {
    MakeArrows();
    header()->viewport()->update();
  }
}

void TCustomEnhListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Read before the editor closes, so the cancel handler gets the item that was current during the
  // edit.
  QTreeWidgetItem* item = currentItem();
  QTreeWidget::closeEditor(editor, hint);
  // RevertModelCache marks a cancelled edit; any other end resorts when automatic resorting is on.
  if (hint == QAbstractItemDelegate::RevertModelCache) {
    if (item && OnEditCanceled) OnEditCanceled(this, item);
  } else if (fAutoResort) {
    Resort();
  }
}

// Positions and columns are the same here.
int TCustomEnhListView::ColumnAtPosition(int position) const { return position; }

int TCustomEnhListView::PositionOfColumn(int column) const { return column; }

std::unique_ptr<QSettings> TCustomEnhListView::OpenSettings() const {
  // Without a settings file the platform's default store under fixed organisation and application
  // names is used; with one, an INI file.
  auto settings = SettingsFile.isEmpty()
                      ? std::make_unique<QSettings>(QStringLiteral("ZORV"), QStringLiteral("ZYN Systemsoftware"))
                      : std::make_unique<QSettings>(SettingsFile, QSettings::IniFormat);
  QString key = CurrentSaveSettings().RegistryKey;
  // Backslash paths become QSettings groups, e.g. "A\B" opens group "A/B".
  key.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!key.isEmpty()) settings->beginGroup(key);
  return settings;
}

void TCustomEnhListView::StoreSettings() {
  // Nothing is written without columns unless SavesSortWithoutColumns allows it.
  if (columnCount() == 0 && !SavesSortWithoutColumns()) return;
  auto s = OpenSettings();
  if (CurrentSaveSettings().SaveColumnSizes && columnCount() > 0) {
    QStringList sizes;
    // Widths are stored in display order as one comma-separated list, e.g. "120,80,200".
    for (int p = 0; p < columnCount(); ++p) sizes << QString::number(columnWidth(ColumnAtPosition(p)));
    s->setValue(QStringLiteral("Columns/Sizes"), sizes.join(QLatin1Char(',')));
  }
  if (CurrentSaveSettings().SaveCurrentSort) {
    s->setValue(QStringLiteral("Sort/Ascending"), fSortAscending ? "1" : "0");
    s->setValue(QStringLiteral("Sort/SortCol"), QString::number(fSortColumn));
  }
  if (CurrentSaveSettings().SaveViewStyle)
    s->setValue(QStringLiteral("ViewStyle/ViewStyle"), QString::number(int(fViewStyle)));
}

bool TCustomEnhListView::LoadSettings() {
  auto s = OpenSettings();
  bool found = false;
  if (CurrentSaveSettings().SaveColumnSizes && s->contains(QStringLiteral("Columns/Sizes"))) {
    found = true;
    const QStringList parts = s->value(QStringLiteral("Columns/Sizes")).toString().split(QLatin1Char(','));
    // Saved widths beyond the columns are ignored and unreadable ones skipped.
    for (int p = 0; p < parts.size() && p < columnCount(); ++p) {
      bool ok = false;
      const int w = parts[p].trimmed().toInt(&ok);
      if (ok) setColumnWidth(ColumnAtPosition(p), w);
    }
  }
  // The sort state is applied whenever it is saved, a missing value taking its default (ascending,
  // column 0).
  if (CurrentSaveSettings().SaveCurrentSort) {
    found = found || s->contains(QStringLiteral("Sort/Ascending")) || s->contains(QStringLiteral("Sort/SortCol"));
    const bool ascending =
        s->value(QStringLiteral("Sort/Ascending"), QStringLiteral("1")).toString() != QLatin1String("0");
    int column = s->value(QStringLiteral("Sort/SortCol"), QStringLiteral("0")).toString().toInt();
    // The saved column is clamped: 7 with 3 columns becomes 2, and with no columns 0.
    column = std::max(std::min(column, columnCount() - 1), 0);
    // Under the lock the Resort below only marks a sort pending, and EndUpdate sorts once.
    BeginUpdate();
    fSortAscending = ascending;
    SetCurrentSortColumn(column);
    Resort();
    EndUpdate();
  }
  if (CurrentSaveSettings().SaveViewStyle && s->contains(QStringLiteral("ViewStyle/ViewStyle"))) {
    found = true;
    const int v = s->value(QStringLiteral("ViewStyle/ViewStyle")).toString().toInt();
    // Only values 0 to 3 are taken; others keep the current view style.
    if (v >= 0 && v <= 3) fViewStyle = static_cast<TViewStyle>(v);
  }
  return found;
}

void TCustomEnhListView::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  viewport()->update();
}

void TCustomEnhListView::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  viewport()->update();
}

void TCustomEnhListView::showEvent(QShowEvent* event) {
  // The first show resets the sort lock to 0, releasing it even with BeginUpdate calls
  // outstanding.
  if (!fWindowCreated) {
    fWindowCreated = true;
    fSortLock = 0;
  }
  QTreeWidget::showEvent(event);
}

void TCustomEnhListView::Loaded() {
  fWindowCreated = true;
  fSortLock = 0;
  // Settings are loaded only with AutoSave; a store with none of the keys counts as not loaded.
  const bool loaded = CurrentSaveSettings().AutoSave && LoadSettings();
  // Without a loaded sort, sorting starts on column 0.
  if (!loaded || !fSaveSettings.SaveCurrentSort) {
    if (columnCount() > 0) SetCurrentSortColumn(0);
    Resort();
  }
  // then, once the form is up, the header's owner drawing as the handler and the arrows ask
  QMetaObject::invokeMethod(
      this,
      [this] {
        UpdateHeaderOwnerDraw();
        header()->viewport()->repaint();
        viewport()->repaint();
      },
      Qt::QueuedConnection);
}

}  // namespace zyn
