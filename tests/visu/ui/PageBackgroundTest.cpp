// A page's background picture as the page paints it: stretched over the whole page, or unscaled at
// its upper-left corner with the page's colour around it (a larger picture cut, not shrunk); and
// the picture with its setting through the stored forms of a page (component record, project
// stream, ".vpg" file).

#include "tests/visu/ui/VisuUiFixture.h"
#include "visu/VisuDataClasses.h"
#include "visu/VisuProject.h"
#include "visu/ui/VisuPageFrame.h"

#include <QImage>
#include <gtest/gtest.h>

namespace zyn::test {
namespace {

const QColor kTopLeft(0xe0, 0x20, 0x20), kTopRight(0x20, 0xc0, 0x20);
const QColor kBottomLeft(0x20, 0x40, 0xe0), kBottomRight(0xf0, 0xd0, 0x10);
const QColor kPageWhite(Qt::white);

// A picture of w x h pixels in four quarters of the four colours.
QImage QuarterPicture(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture.setPixelColor(x, y,
                            y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight));
  return picture;
}

struct Sample {
  QPoint At;
  QColor Colour;
};

struct BackgroundCase {
  const char* Name;
  QSize Picture;
  bool Stretch;
  std::vector<Sample> Samples;  // on a white page of 200 x 100
};

class PageBackgroundTest : public VisuUiTest {};

TEST_F(PageBackgroundTest, StretchedFillsThePageUnscaledSitsAtTheUpperLeftCorner) {
  const std::vector<BackgroundCase> cases = {
      {"2x2 stretched: each pixel a quarter of the page, to the page's last pixels",
       {2, 2},
       true,
       {{{0, 0}, kTopLeft},
        {{199, 0}, kTopRight},
        {{0, 99}, kBottomLeft},
        {{199, 99}, kBottomRight},
        {{50, 0}, kTopLeft},
        {{150, 0}, kTopRight},
        {{50, 99}, kBottomLeft},
        {{150, 99}, kBottomRight},
        {{0, 25}, kTopLeft},
        {{0, 75}, kBottomLeft},
        {{199, 25}, kTopRight},
        {{199, 75}, kBottomRight},
        {{95, 45}, kTopLeft},
        {{105, 55}, kBottomRight}}},
      {"300x150 stretched: shrunk onto the page",
       {300, 150},
       true,
       {{{0, 0}, kTopLeft},
        {{199, 0}, kTopRight},
        {{0, 99}, kBottomLeft},
        {{199, 99}, kBottomRight},
        {{97, 47}, kTopLeft},
        {{103, 53}, kBottomRight}}},
      {"2x2 unscaled: its four pixels at the corner, the page's colour around",
       {2, 2},
       false,
       {{{0, 0}, kTopLeft},
        {{1, 0}, kTopRight},
        {{0, 1}, kBottomLeft},
        {{1, 1}, kBottomRight},
        {{2, 0}, kPageWhite},
        {{0, 2}, kPageWhite},
        {{2, 2}, kPageWhite},
        {{199, 0}, kPageWhite},
        {{0, 99}, kPageWhite},
        {{199, 99}, kPageWhite}}},
      {"300x150 unscaled: cut at the page's edges, not shrunk",
       {300, 150},
       false,
       {{{0, 0}, kTopLeft},
        {{149, 74}, kTopLeft},
        {{150, 0}, kTopRight},
        {{199, 0}, kTopRight},
        {{0, 75}, kBottomLeft},
        {{0, 99}, kBottomLeft},
        {{199, 99}, kBottomRight}}},
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVisuBaseFrame page;
    page.resize(200, 100);
    page.SetColor(TVisuColors::clWhite);
    page.SetBitmap(QuarterPicture(c.Picture.width(), c.Picture.height()));
    page.StretchBitmap = c.Stretch;
    const QImage shown = Render(&page);
    ASSERT_EQ(shown.size(), QSize(200, 100));
    for (const Sample& s : c.Samples)
      EXPECT_EQ(shown.pixelColor(s.At).name().toStdString(), s.Colour.name().toStdString())
          << "at " << s.At.x() << "," << s.At.y();
  }
  // Without a picture the page is its colour alone.
  TVisuBaseFrame empty;
  empty.resize(200, 100);
  empty.SetColor(TVisuColors::clWhite);
  const QImage plain = Render(&empty);
  for (const QPoint at : {QPoint(0, 0), QPoint(199, 99), QPoint(100, 50)}) EXPECT_EQ(plain.pixelColor(at), kPageWhite);
}

TEST_F(PageBackgroundTest, PictureAndItsSettingSurviveTheProjectStreamAndThePageFile) {
  // Two pages: one stretched, one unscaled; the project written and read back.
  TVisuProject project;
  project.SetPageFactory(MakeVisuDesignPage);
  std::vector<QImage> before;
  for (const bool stretch : {true, false}) {
    auto page = std::make_unique<TVisuDesignFrame>();
    page->SetPageName(stretch ? "Gestreckt" : "Ecke");
    page->resize(200, 100);
    page->SetColor(TVisuColors::clWhite);
    page->SetBitmap(QuarterPicture(6, 4));
    page->StretchBitmap = stretch;
    before.push_back(Render(page.get()));
    project.AddPage(std::move(page));
  }
  TVisuProject back;
  ThroughProjectStream(project, back);
  ASSERT_EQ(back.PageCount(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* page = dynamic_cast<TVisuDesignFrame*>(back.GetPage(i));
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(page->Name());
    EXPECT_EQ(page->StretchBitmap, i == 0);
    ASSERT_EQ(page->Bitmap().size(), QSize(6, 4));
    EXPECT_EQ(page->size(), QSize(200, 100));
    EXPECT_EQ(Render(page), before[size_t(i)]) << "the page does not look as before";
  }

  // The unscaled page through its ".vpg" file.
  auto* corner = dynamic_cast<TVisuDesignFrame*>(back.GetPage(1));
  const std::string file = folder.File("Ecke.vpg");
  ASSERT_TRUE(corner->SavePageFile(file));
  TVisuDesignFrame loaded;
  ASSERT_TRUE(loaded.LoadPageFile(file));
  EXPECT_FALSE(loaded.StretchBitmap);
  loaded.resize(200, 100);
  EXPECT_EQ(Render(&loaded), before[1]);
}

}  // namespace
}  // namespace zyn::test
