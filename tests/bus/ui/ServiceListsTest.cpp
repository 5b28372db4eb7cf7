// The service pages' lists as they are drawn: the text of a row stands 2 pixels from its left
// edge, black on an unselected row, white on the selection, and a missing module's red stays red
// on the selection; a lamp stands at the row's top left, its text 6 pixels beside it.

#include "bus/ui/ServiceLists.h"

#include "tests/support/AppFixture.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <optional>

namespace zyn {
namespace {

class ServiceListsTest : public test::AppTest {};

// The leftmost column of the image's rect whose pixel is near the colour.
std::optional<int> LeftmostOf(const QImage& image, const QRect& rect, const QColor& colour) {
  const auto near = [&](QRgb p) {
    return std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
               std::abs(qBlue(p) - colour.blue()) <
           120;
  };
  for (int x = rect.left(); x <= rect.right(); ++x)
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      if (near(image.pixel(x, y))) return x;
  return std::nullopt;
}

// Where the text's ink starts when it is drawn at x = left of a row of that ground.
std::optional<int> InkAt(const QFont& font, const QString& text, int left, const QColor& ground, const QColor& colour) {
  QImage reference(200, kServiceRowHeight, QImage::Format_RGB32);
  reference.fill(ground);
  QPainter p(&reference);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(left, 0, 200 - left, kServiceRowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
  p.end();
  return LeftmostOf(reference, reference.rect(), colour);
}

TEST_F(ServiceListsTest, TheTextOfARowStandsTwoPixelsFromItsLeftEdgeInItsColour) {
  QListWidget list;
  list.setFrameShape(QFrame::NoFrame);
  list.resize(200, 80);
  KeepColoursWhenSelected(&list, kServiceRowHeight);
  auto* plain = new QListWidgetItem(QStringLiteral("HAUS.01 - Licht"), &list);
  SetItemColour(plain, QColor(0, 0, 0), false);
  auto* missing = new QListWidgetItem(QStringLiteral("HAUS.02 - Licht"), &list);
  SetItemColour(missing, QColor(255, 0, 0), true);
  auto* selectedPlain = new QListWidgetItem(QStringLiteral("HAUS.03 - Licht"), &list);
  SetItemColour(selectedPlain, QColor(0, 0, 0), true);  // black is not kept: white on the selection
  list.show();
  struct Case {
    QListWidgetItem* item;
    bool selected;
    QColor colour;
  };
  const Case cases[] = {
      {plain, false, QColor(0, 0, 0)},
      {missing, true, QColor(255, 0, 0)},
      {selectedPlain, true, QColor(255, 255, 255)},
  };
  for (const Case& c : cases) {
    list.clearSelection();
    c.item->setSelected(c.selected);
    const QImage shown = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(c.item);
    EXPECT_EQ(row.height(), kServiceRowHeight);
    const std::optional<int> at = LeftmostOf(shown, row, c.colour);
    ASSERT_TRUE(at) << c.item->text().toStdString() << ": no text in its colour";
    const std::optional<int> ink =
        InkAt(list.font(), c.item->text(), 2, shown.pixelColor(row.right() - 1, row.center().y()), c.colour);
    ASSERT_TRUE(ink);
    EXPECT_EQ(*at - row.left(), *ink) << c.item->text().toStdString();
  }
}

// A row with a lamp: the lamp at the row's top left, the text the lamp's width + 6 to the right.
TEST_F(ServiceListsTest, ALampStandsAtTheRowsTopLeftAndItsTextSixPixelsBeside) {
  QListWidget list;
  list.setFrameShape(QFrame::NoFrame);
  list.resize(200, 60);
  list.setIconSize(QSize(16, 16));
  KeepColoursWhenSelected(&list, kServiceRowHeight);
  QPixmap lamp(16, 16);
  lamp.fill(QColor(0, 160, 0));
  auto* item = new QListWidgetItem(QIcon(lamp), QStringLiteral("MFM.02.00-Ausgang 1"), &list);
  list.show();
  const QImage shown = list.viewport()->grab().toImage();
  const QRect row = list.visualItemRect(item);
  EXPECT_EQ(shown.pixelColor(row.topLeft()), QColor(0, 160, 0));
  EXPECT_EQ(shown.pixelColor(row.topLeft() + QPoint(15, 15)), QColor(0, 160, 0));
  EXPECT_NE(shown.pixelColor(row.topLeft() + QPoint(16, 8)), QColor(0, 160, 0));
  const QRect beside(row.left() + 16, row.top(), row.width() - 16, row.height());
  const std::optional<int> at = LeftmostOf(shown, beside, Qt::black);
  const std::optional<int> ink =
      InkAt(list.font(), item->text(), 16 + 6, shown.pixelColor(row.right() - 1, row.center().y()), Qt::black);
  ASSERT_TRUE(at);
  ASSERT_TRUE(ink);
  EXPECT_EQ(*at - row.left(), *ink);
}

}  // namespace
}  // namespace zyn
