/*
 * Draws and sizes the entries of a link list and keeps each entry tied to its link. TLinkList puts
 * a TLinkListDelegate on itself. The delegate reads the link back from each entry's user data to
 * pick its picture and text colour. It sizes an entry by its own text, or by the list's scroll
 * range once FixHorizontalExtent has switched widening off. The row lookups scan the entries in
 * order.
 */
#include "logic/LinkListView.h"

#include "logic/LinkPictures.h"
#include "model/Verbindung.h"
#include "platform/QtText.h"

#include <QPainter>

#include <algorithm>

namespace zyn {

namespace {

QPixmap PictureOf(const TVerbindung& link, bool checkLogic) {
  if (checkLogic) return link.HasValidLogic ? LinkBitmap(link) : LinkPicture(QStringLiteral("INVALIDLOGIC"));
  return link.IsGenerated() ? LinkPicture(QStringLiteral("TEMPVERB")) : LinkBitmap(link);
}

}  // namespace

void TLinkListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The entry's user data holds the link's address. An entry without one gets no picture, and its
  // text starts 2 pixels in.
  auto* link = reinterpret_cast<TVerbindung*>(index.data(Qt::UserRole).value<quintptr>());
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  const QPixmap picture = link ? PictureOf(*link, fCheckLogic) : QPixmap();
  int x = option.rect.left() + 2;
  if (!picture.isNull()) {
    painter->drawPixmap(option.rect.topLeft(), picture);
    // The text starts 6 pixels to the right of the picture.
    x = option.rect.left() + picture.width() + 6;
  }
  const bool red = fCheckLogic && link && !link->HasValidLogic;
  QFont font = option.font;
  font.setBold(selected);
  painter->setFont(font);
  // Selected entries are yellow for a logic that cannot work and white otherwise; unselected
  // entries are red or black.
  painter->setPen(selected ? (red ? QColor(Qt::yellow) : QColor(Qt::white))
                           : (red ? QColor(Qt::red) : QColor(Qt::black)));
  painter->drawText(QRect(x, option.rect.top(), option.rect.right() - x, option.rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize TLinkListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QFont font = option.font;
  font.setBold(true);
  const QFontMetrics fm(font);
  // As wide as the list's scroll range when that is wider (the widest entry in the list's font).
  const int range = index.data(Qt::SizeHintRole).toSize().width();
  // Example: a text 100 pixels wide in bold gives 138, which wins over a range of 120. Measuring
  // in bold makes the selected, bold entry fit.
  const int width =
      fWidensRange ? std::max(38 + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()), range) : range;
  return {width, std::max(18, fm.height() + 2)};
}

TLinkList::TLinkList(bool checkLogic, QWidget* parent) : TScrollingListBox(parent) {
  fDelegate = new TLinkListDelegate(checkLogic, this);
  setItemDelegate(fDelegate);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

int TLinkList::PutLink(TVerbindung* link, int index) {
  const QString text = ToQString(link->GetDisplayText());
  if (index < 0 || index >= count()) return AddItem(text, link);
  InsertItem(index, text, link);
  return index;
}

void TLinkList::FixHorizontalExtent(int width) {
  fDelegate->SetWidensRange(false);
  SetHorizontalExtent(width);
}

TVerbindung* TLinkList::LinkAt(int row) const { return static_cast<TVerbindung*>(Object(row)); }

// A linear scan; -1 when the link is in no entry.
int TLinkList::RowOf(const TVerbindung* link) const {
  for (int r = 0; r < count(); ++r)
    if (LinkAt(r) == link) return r;
  return -1;
}

std::vector<int> TLinkList::SelectedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < count(); ++r)
    if (item(r)->isSelected()) rows.push_back(r);
  return rows;
}

std::vector<TVerbindung*> TLinkList::SelectedLinks() const {
  std::vector<TVerbindung*> links;
  for (int r : SelectedRows()) links.push_back(LinkAt(r));
  return links;
}

}  // namespace zyn
