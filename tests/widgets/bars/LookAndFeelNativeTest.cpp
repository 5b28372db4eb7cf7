// The native look-and-feel painter's measures and hit regions taken from the desktop's widget
// style, its arrow header and its row indicators.

#include "BarTestSupport.h"
#include "widgets/bars/LookAndFeelPainters.h"
#include "widgets/bars/ThemeManager.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace zyn {
namespace {


class LookAndFeelNativeMeasures : public ::testing::Test {
 protected:
  LookAndFeelNativeMeasures() {
    test::EnsureApplication();
    Engine()->SetActive(true);
  }
  ~LookAndFeelNativeMeasures() override { Engine()->SetActive(true); }
  static TBuiltInThemeEngine* Engine() { return static_cast<TBuiltInThemeEngine*>(GetThemeEngine()); }
};

QStyle& Desktop() { return *QApplication::style(); }

// With the visual style on the measures come from the widget style; with the classic look they are
// the Standard painter's.
TEST_F(LookAndFeelNativeMeasures, ComeFromTheWidgetStyleOrTheStandardLook) {
  QStyleOptionButton button;
  button.rect = QRect(0, 0, 100, 100);
  button.palette = QApplication::palette();
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  const QRect content = Desktop().subElementRect(QStyle::SE_PushButtonContents, &button);
  const TRect margins =
      Rect(content.left(), content.top(), 100 - content.x() - content.width(), 100 - content.y() - content.height());
  for (int index = 0; index < 3; ++index) EXPECT_EQ(test::NativeLookAndFeel().ButtonGroupBorders(3, index), margins) << index;
  EXPECT_NE(test::NativeLookAndFeel().ButtonGroupBorders(3, 0), test::StandardLookAndFeel().ButtonGroupBorders(3, 0));

  // The expand sign as large as the style draws it: nothing of it outside a square of that size.
  const int extent = test::NativeLookAndFeel().ExpandButtonExtent();
  EXPECT_GT(extent, 0);
  EXPECT_EQ(test::NativeLookAndFeel().SmallExpandButtonExtent(), extent);
  EXPECT_NE(extent, test::StandardLookAndFeel().ExpandButtonExtent());
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas dc(&image);
    TPainterCanvas c(dc);
    test::NativeLookAndFeel().PaintExpandButton(c, Rect(0, 0, 40, 40), clDefault, true);
  }
  QRect drawn;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) drawn |= QRect(x, y, 1, 1);
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_EQ(std::max(drawn.width(), drawn.height()), extent);

  QStyleOptionToolButton tool;
  const int icon = Desktop().pixelMetric(QStyle::PM_SmallIconSize);
  tool.iconSize = QSize(icon, icon);
  EXPECT_EQ(test::NativeLookAndFeel().GroupExpandButtonExtent(),
            Desktop().sizeFromContents(QStyle::CT_ToolButton, &tool, QSize(icon, icon)).width());

  Engine()->SetActive(false);
  EXPECT_EQ(test::NativeLookAndFeel().ButtonGroupBorders(3, 0), test::StandardLookAndFeel().ButtonGroupBorders(3, 0));
  EXPECT_EQ(test::NativeLookAndFeel().ExpandButtonExtent(), test::StandardLookAndFeel().ExpandButtonExtent());
  EXPECT_EQ(test::NativeLookAndFeel().GroupExpandButtonExtent(), 15);
}

// The group expand button is hit where the style paints its face: not in the rounded corners.
TEST_F(LookAndFeelNativeMeasures, TheGroupExpandButtonIsHitOnItsFaceOnly) {
  const TRect r = Bounds(10, 10, 22, 22);
  EXPECT_TRUE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(21, 21)));
  EXPECT_TRUE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(11, 20)));
  EXPECT_FALSE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(10, 10)));  // a corner the face leaves out
  EXPECT_FALSE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(31, 31)));
  EXPECT_FALSE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(32, 20)));  // outside
  EXPECT_FALSE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(9, 20)));
  Engine()->SetActive(false);  // the classic look: the whole rectangle
  EXPECT_TRUE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(10, 10)));
  EXPECT_TRUE(test::NativeLookAndFeel().HitGroupExpandButton(r, QPoint(31, 31)));
}

QImage Drawn(const std::function<void(TPainterCanvas&)>& paint) {
  QImage image(160, 40, QImage::Format_RGB32);
  image.fill(ToQColor(ColorToRGB(clBtnFace)));
  TCanvas dc(&image);
  TPainterCanvas c(dc);
  paint(c);
  return image;
}

// The arrow header is the style's header with the arrows in the window-text colour; the row
// indicator header is drawn as the Flat look draws it.
TEST_F(LookAndFeelNativeMeasures, TheArrowHeaderIsTheStylesHeaderWithArrows) {
  TPainterBackground background;
  background.Color = clWindow;
  background.TextColor = clWindowText;
  const TRect r = Bounds(4, 4, 150, 20);
  auto arrowHeader = [&](const TzxCustomLookAndFeelPainter& p) {
    return Drawn([&](TPainterCanvas& c) { p.PaintArrowHeader(c, r, 12, zxhaBoth, background, 0, QString()); });
  };
  auto header = [&](TPainterCanvas& c) {
    test::NativeLookAndFeel().PaintHeader(c, r, r, 0, zxBordAll, zxbsNormal, clWindow, TzxPainterText{});
  };
  const QImage arrows = arrowHeader(test::NativeLookAndFeel());
  const QImage plain = Drawn(header);
  // Where no arrow stands the picture is the style's header (the Standard look frames it black).
  const int mid = (r.Left + r.Right) / 2;
  EXPECT_EQ(arrows.pixel(mid, r.Top + 2), plain.pixel(mid, r.Top + 2));
  EXPECT_EQ(arrows.pixel(r.Left, r.Top + 10), plain.pixel(r.Left, r.Top + 10));
  EXPECT_NE(arrowHeader(test::StandardLookAndFeel()).pixel(r.Left, r.Top + 10), plain.pixel(r.Left, r.Top + 10));
  int arrowPixels = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Left + 24; ++x)
      arrowPixels += QColor(arrows.pixel(x, y)) == ToQColor(ColorToRGB(clWindowText)) ? 1 : 0;
  EXPECT_GT(arrowPixels, 3);

  auto indicator = [&](const TzxCustomLookAndFeelPainter& p) {
    return Drawn([&](TPainterCanvas& c) { p.PaintIndicatorHeader(c, Bounds(4, 4, 14, 18), clNone, zxikArrow); });
  };
  EXPECT_EQ(indicator(test::NativeLookAndFeel()), indicator(TzxFlatLookAndFeelPainter::Instance()));
  // Not the style's header under the image.
  const QImage styled = Drawn([&](TPainterCanvas& c) {
    test::NativeLookAndFeel().TzxCustomLookAndFeelPainter::PaintIndicatorHeader(c, Bounds(4, 4, 14, 18), clNone, zxikArrow);
  });
  EXPECT_NE(indicator(test::NativeLookAndFeel()), styled);
}

// ---------------------------------------------------------------- measures of the style's elements

std::string Text(int v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
std::string Text(const TRect& r) {
  std::ostringstream s;
  s << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
  return s.str();
}
std::string Text(const QRect& r) { return Text(Bounds(r.x(), r.y(), r.width(), r.height())); }

QStyleOptionButton StylePushButton(const QRect& r, bool isDefault) {
  QStyleOptionButton option;
  option.rect = r;
  option.palette = QApplication::palette();
  option.state = QStyle::State_Enabled | QStyle::State_Raised;
  if (isDefault) option.features |= QStyleOptionButton::DefaultButton;
  return option;
}

QRect StyleButtonContent(const QRect& r, bool isDefault = false) {
  const QStyleOptionButton option = StylePushButton(r, isDefault);
  return Desktop().subElementRect(QStyle::SE_PushButtonContents, &option);
}

int StyleHeaderBorder() {
  QStyleOptionHeader option;
  option.rect = QRect(0, 0, 100, 100);
  option.palette = QApplication::palette();
  option.state = QStyle::State_Enabled | QStyle::State_Raised;
  const QRect label = Desktop().subElementRect(QStyle::SE_HeaderLabel, &option);
  return (label.left() + label.top()) / 2;
}

int StyleFooterCellBorder() {
  QStyleOptionFrame option;
  option.rect = QRect(0, 0, 100, 100);
  option.palette = QApplication::palette();
  option.state = QStyle::State_Enabled | QStyle::State_Sunken;
  option.lineWidth = Desktop().pixelMetric(QStyle::PM_DefaultFrameWidth);
  return Desktop().subElementRect(QStyle::SE_LineEditContents, &option).left();
}

struct TMeasureCase {
  const char* Name;
  std::function<std::string(const TzxCustomLookAndFeelPainter&)> Measure;
  std::function<std::string()> Styled;   // what the widget style gives
  std::function<std::string()> Classic;  // empty: the Standard painter's value
};

// Each measure of the native painter from the widget style while the visual style is on, and the
// Standard painter's (or the fixed value of the native look) with the classic look.
TEST_F(LookAndFeelNativeMeasures, TheMeasuresComeFromTheStyleOrFallBack) {
  const TRect cell = Bounds(10, 10, 80, 24);
  const TMeasureCase cases[] = {
      {"ButtonBorderWidth Normal", [](auto& p) { return Text(p.ButtonBorderWidth(zxbsNormal)); },
       [] { return Text(StyleButtonContent(QRect(0, 0, 100, 100)).left()); }, nullptr},
      {"ButtonBorderWidth Default", [](auto& p) { return Text(p.ButtonBorderWidth(zxbsDefault)); },
       [] { return Text(StyleButtonContent(QRect(0, 0, 100, 100), true).left()); }, nullptr},
      {"ButtonFocusBounds", [&](auto& p) { return Text(p.ButtonFocusBounds(cell)); },
       [] { return Text(StyleButtonContent(QRect(10, 10, 80, 24))); }, nullptr},
      {"HeaderBorderWidth", [](auto& p) { return Text(p.HeaderBorderWidth()); },
       [] { return Text(StyleHeaderBorder()); }, nullptr},
      // A section's border is as wide as the header's, with either look.
      {"HeaderSectionBorderWidth Normal", [](auto& p) { return Text(p.HeaderSectionBorderWidth(zxbsNormal)); },
       [] { return Text(StyleHeaderBorder()); },
       [] { return Text(test::StandardLookAndFeel().HeaderBorderWidth()); }},
      {"HeaderSectionBorderWidth Pressed", [](auto& p) { return Text(p.HeaderSectionBorderWidth(zxbsPressed)); },
       [] { return Text(StyleHeaderBorder()); },
       [] { return Text(test::StandardLookAndFeel().HeaderBorderWidth()); }},
      {"HeaderSectionContentBounds", [&](auto& p) { return Text(p.HeaderSectionContentBounds(cell, zxbsNormal)); },
       [&] {
         TRect r = cell;
         InflateRect(r, -StyleHeaderBorder(), -StyleHeaderBorder());
         return Text(r);
       },
       [&] {
         TRect r = cell;
         const int b = test::StandardLookAndFeel().HeaderBorderWidth();
         InflateRect(r, -b, -b);
         return Text(r);
       }},
      {"FooterBorderWidth", [](auto& p) { return Text(p.FooterBorderWidth()); }, [] { return Text(1); }, nullptr},
      {"FooterCellBorderWidth", [](auto& p) { return Text(p.FooterCellBorderWidth()); },
       [] { return Text(StyleFooterCellBorder()); }, nullptr},
      {"FooterCellSpacing", [](auto& p) { return Text(p.FooterCellSpacing()); }, [] { return Text(1); }, nullptr},
      {"FooterOption", [](auto& p) { return Text(p.FooterOption()); }, [] { return Text(false); },
       [] { return Text(false); }},
      {"FilterCloseButtonExtent", [](auto& p) { return Text(p.FilterCloseButtonExtent()); },
       [] {
         return Text(QPoint(Desktop().pixelMetric(QStyle::PM_TabCloseIndicatorWidth) + 4,
                            Desktop().pixelMetric(QStyle::PM_TabCloseIndicatorHeight) + 4));
       },
       nullptr},
      {"FilterActivateButtonExtent", [](auto& p) { return Text(p.FilterActivateButtonExtent()); },
       [] {
         return Text(QPoint(Desktop().pixelMetric(QStyle::PM_IndicatorWidth),
                            Desktop().pixelMetric(QStyle::PM_IndicatorHeight)));
       },
       nullptr},
      {"SmallButtonExtent 3", [](auto& p) { return Text(p.SmallButtonExtent(3)); }, [] { return Text(QPoint(15, 15)); },
       [] { return Text(QPoint(15, 15)); }},
      {"SmallButtonExtent 4", [](auto& p) { return Text(p.SmallButtonExtent(4)); },
       [] {
         QStyleOptionToolButton tool;
         const QSize image = AutoHideImage(1).size();
         tool.iconSize = image;
         tool.toolButtonStyle = Qt::ToolButtonIconOnly;
         const QSize size = Desktop().sizeFromContents(QStyle::CT_ToolButton, &tool, image);
         return Text(QPoint(size.width(), size.height()));
       },
       nullptr},
      {"DefaultColor 38", [](auto& p) { return std::to_string(p.DefaultColor(38)); },
       [] { return std::to_string(FromQColor(QApplication::palette().color(QPalette::Mid))); }, nullptr},
  };
  for (const TMeasureCase& c : cases) {
    Engine()->SetActive(true);
    EXPECT_EQ(c.Measure(test::NativeLookAndFeel()), c.Styled()) << c.Name << " (visual style)";
    Engine()->SetActive(false);
    EXPECT_EQ(c.Measure(test::NativeLookAndFeel()), c.Classic ? c.Classic() : c.Measure(test::StandardLookAndFeel())) << c.Name << " (classic)";
  }
  // The style's button is not the classic one: the measures really change with the look.
  Engine()->SetActive(true);
  const int styled = test::NativeLookAndFeel().ButtonBorderWidth(zxbsNormal);
  EXPECT_GT(styled, 0);
  EXPECT_NE(test::NativeLookAndFeel().FilterCloseButtonExtent(), test::StandardLookAndFeel().FilterCloseButtonExtent());
  // A button smaller than the style's margins keeps its whole rectangle for the focus.
  EXPECT_EQ(test::NativeLookAndFeel().ButtonFocusBounds(Bounds(3, 3, 2, 2)), Bounds(3, 3, 2, 2));
}

// ---------------------------------------------------------------- the filter close and plus buttons

const TzxButtonState kStates[] = {zxbsDefault, zxbsNormal, zxbsHot, zxbsPressed, zxbsDisabled};

QImage Sheet() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(ToQColor(ColorToRGB(clBtnFace)));
  return image;
}

QImage PaintedBy(const std::function<void(TPainterCanvas&)>& paint) {
  QImage image = Sheet();
  TCanvas dc(&image);
  TPainterCanvas c(dc);
  paint(c);
  return image;
}

QStyle::State StyleState(TzxButtonState state) {
  QStyle::State s = state == zxbsDisabled ? QStyle::State_None : QStyle::State_Enabled;
  if (state == zxbsHot) s |= QStyle::State_MouseOver;
  if (state == zxbsPressed)
    s |= QStyle::State_Sunken | QStyle::State_On;
  else
    s |= QStyle::State_Raised;
  return s;
}

// The filter close button is the style's close indicator in every state; with the classic look the
// Standard painter's button, pixel for pixel.
TEST_F(LookAndFeelNativeMeasures, TheFilterCloseButtonIsTheStylesCloseIndicator) {
  const QPoint extent = test::NativeLookAndFeel().FilterCloseButtonExtent();
  const TRect r = Bounds(6, 4, extent.x(), extent.y());
  for (TzxButtonState state : kStates) {
    const QImage painted = PaintedBy([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintFilterCloseButton(c, r, state); });
    QImage direct = Sheet();
    {
      QPainter p(&direct);
      QStyleOption option;
      option.rect = ToQRect(r);
      option.palette = QApplication::palette();
      option.state = StyleState(state == zxbsDefault ? zxbsNormal : state);
      if (state == zxbsHot || state == zxbsPressed) option.state |= QStyle::State_Raised;
      Desktop().drawPrimitive(QStyle::PE_IndicatorTabClose, &option, &p);
    }
    EXPECT_NE(direct, Sheet()) << "the style draws a close indicator, state " << state;
    EXPECT_EQ(painted, direct) << "state " << state;
  }
  Engine()->SetActive(false);
  const TRect classic = Bounds(6, 4, 16, 14);
  EXPECT_EQ(test::NativeLookAndFeel().FilterCloseButtonExtent(), QPoint(16, 14));
  for (TzxButtonState state : kStates)
    EXPECT_EQ(PaintedBy([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintFilterCloseButton(c, classic, state); }),
              PaintedBy([&](TPainterCanvas& c) { test::StandardLookAndFeel().PaintFilterCloseButton(c, classic, state); }))
        << "classic, state " << state;
}

// The plus button is the style's push button with the plus glyph two pixels inside (one pixel
// further when disabled); with the classic look the Standard painter's button.
TEST_F(LookAndFeelNativeMeasures, ThePlusButtonIsTheStylesPushButtonWithThePlus) {
  const TRect r = Bounds(6, 4, 15, 15);
  for (TzxButtonState state : kStates) {
    const QImage painted = PaintedBy([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintPlusButton(c, r, state); });
    const QImage direct = PaintedBy([&](TPainterCanvas& c) {
      {
        QPainter& p = c.Canvas->Painter();
        p.save();
        p.setBrush(Qt::NoBrush);
        QStyleOptionButton option = StylePushButton(ToQRect(r), state == zxbsDefault);
        option.state = StyleState(state);
        Desktop().drawControl(QStyle::CE_PushButtonBevel, &option, &p);
        p.restore();
      }
      TRect glyph = r;
      InflateRect(glyph, -2, -2);
      if (state == zxbsDisabled) OffsetRect(glyph, 1, 1);
      test::NativeLookAndFeel().PaintPlusGlyph(c, glyph, state);
    });
    EXPECT_EQ(painted, direct) << "state " << state;
    EXPECT_NE(painted, PaintedBy([&](TPainterCanvas& c) { test::StandardLookAndFeel().PaintPlusButton(c, r, state); }))
        << "state " << state;
  }
  // Classic: the Standard painter's button; the plus keeps the native look's own sign colour
  // (DefaultColor 7, which no visual style decides), drawn over the same pixels.
  Engine()->SetActive(false);
  EXPECT_EQ(test::NativeLookAndFeel().DefaultColor(7), TColor(0x00800000));
  for (TzxButtonState state : kStates) {
    const QImage classic = PaintedBy([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintPlusButton(c, r, state); });
    EXPECT_EQ(classic, PaintedBy([&](TPainterCanvas& c) {
                test::StandardLookAndFeel().PaintPlusButton(c, r, state);
                TRect inside = r;
                InflateRect(inside, -test::StandardLookAndFeel().ButtonBorderWidth(zxbsNormal),
                            -test::StandardLookAndFeel().ButtonBorderWidth(zxbsNormal));
                test::NativeLookAndFeel().PaintPlusGlyph(c, inside, state);
              }))
        << "classic, state " << state;
    if (state != zxbsDisabled)
      EXPECT_NE(classic, PaintedBy([&](TPainterCanvas& c) { test::StandardLookAndFeel().PaintPlusButton(c, r, state); }))
          << "the sign in the native colour, state " << state;
  }
}

// ---------------------------------------------------------------- operations of the native look of its own

// The header section, the arrow header and the button border are the native look's own with either
// look: the section is filled with the button face and drawn as a header, the arrow header is a
// header with the arrows, the button border is the Standard one. With the classic look the header
// inside is the Standard painter's header (no section rings, no black frame).
TEST_F(LookAndFeelNativeMeasures, SectionsArrowHeadersAndButtonBordersAreTheNativeLooksOwn) {
  const TRect r = Bounds(6, 4, 70, 22);
  TzxPainterText text;
  text.Text = QStringLiteral("Typ");
  text.Font = QFont(QStringLiteral("DejaVu Sans"));
  text.Font.setPixelSize(11);
  TPainterBackground background;
  background.Color = clWindow;
  background.TextColor = clWindowText;
  background.Font = text.Font;
  struct TCase {
    std::string Name;
    bool ClassicOnly;  // the styled arrow header is checked against the style's header above
    std::function<void(TPainterCanvas&)> Native, Expected;
  };
  std::vector<TCase> cases;
  for (TzxButtonState state : kStates) {
    const std::string s = std::to_string(state);
    cases.push_back({"PaintHeaderSection " + s, false,
                     [&, state](TPainterCanvas& c) {
                       test::NativeLookAndFeel().PaintHeaderSection(c, r, state, zxBordAll, clWindow, text);
                     },
                     [&, state](TPainterCanvas& c) {
                       c.SetBrushColor(clBtnFace);
                       c.FillRect(r);
                       TRect t = r;
                       InflateRect(t, -4, 0);
                       test::NativeLookAndFeel().PaintHeader(c, r, t, 0, zxBordAll, state, clWindow, text);
                     }});
    cases.push_back({"PaintButtonBorder " + s, false,
                     [&, state](TPainterCanvas& c) { test::NativeLookAndFeel().PaintButtonBorder(c, r, state); },
                     [&, state](TPainterCanvas& c) { test::StandardLookAndFeel().PaintButtonBorder(c, r, state); }});
  }
  for (unsigned neighbors : {0u, unsigned(zxBordLeft), unsigned(zxBordLeft | zxBordRight)})
    cases.push_back({"PaintArrowHeader " + std::to_string(neighbors), true,
                     [&, neighbors](TPainterCanvas& c) {
                       test::NativeLookAndFeel().PaintArrowHeader(c, r, 12, zxhaBoth, background, neighbors,
                                                                  QStringLiteral("Mai 2026"));
                     },
                     [&, neighbors](TPainterCanvas& c) {  // the Standard header, then the arrows
                       test::StandardLookAndFeel().TzxCustomLookAndFeelPainter::PaintArrowHeader(
                           c, r, 12, zxhaBoth, background, neighbors, QStringLiteral("Mai 2026"));
                     }});
  for (bool styled : {true, false}) {
    Engine()->SetActive(styled);
    for (const TCase& c : cases)
      if (!styled || !c.ClassicOnly)
        EXPECT_EQ(Drawn(c.Native), Drawn(c.Expected)) << c.Name << (styled ? " (visual style)" : " (classic)");
  }
  // With the classic look these are not what the Standard painter draws for them.
  EXPECT_NE(Drawn([&](TPainterCanvas& c) {
              test::NativeLookAndFeel().PaintHeaderSection(c, r, zxbsNormal, zxBordAll, clWindow, text);
            }),
            Drawn([&](TPainterCanvas& c) {
              test::StandardLookAndFeel().PaintHeaderSection(c, r, zxbsNormal, zxBordAll, clWindow, text);
            }));
  EXPECT_NE(Drawn([&](TPainterCanvas& c) {
              test::NativeLookAndFeel().PaintArrowHeader(c, r, 12, zxhaBoth, background, 0, QString());
            }),
            Drawn([&](TPainterCanvas& c) {
              test::StandardLookAndFeel().PaintArrowHeader(c, r, 12, zxhaBoth, background, 0, QString());
            }));
}

// The style's tab shape over the tab widened by 2 at each end without a neighbour: the selected tab
// one pixel longer towards the pane, the others as long as the tab and clipped one pixel short of
// the pane.
TEST_F(LookAndFeelNativeMeasures, ATabThatIsNotSelectedIsClippedShortOfThePane) {
  const TRect r = Bounds(20, 10, 60, 22);
  const struct {
    TzxButtonState State;
    bool LeftNeighbor, RightNeighbor;
  } cases[] = {{zxbsNormal, false, false}, {zxbsHot, true, false}, {zxbsDisabled, true, true},
               {zxbsPressed, false, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "state " << k.State);
    TzxTabParams tab;
    tab.State = k.State;
    tab.LeftNeighbor = k.LeftNeighbor;
    tab.RightNeighbor = k.RightNeighbor;
    const bool selected = k.State == zxbsPressed;
    auto styleTab = [&](int lengthChange, int clipBottom) {
      return Drawn([&](TPainterCanvas& c) {
        QPainter& p = c.Canvas->Painter();
        p.save();
        QStyleOptionTab option;
        option.rect = QRect(r.Left - (k.LeftNeighbor ? 0 : 2), r.Top,
                            r.Width() + (k.LeftNeighbor ? 0 : 2) + (k.RightNeighbor ? 0 : 2),
                            r.Height() + lengthChange);
        option.palette = QApplication::palette();
        option.state = StyleState(selected ? zxbsNormal : k.State);
        if (selected) option.state |= QStyle::State_Selected;
        option.shape = QTabBar::RoundedNorth;
        option.position = k.LeftNeighbor && k.RightNeighbor ? QStyleOptionTab::Middle
                          : k.LeftNeighbor                  ? QStyleOptionTab::End
                          : k.RightNeighbor                 ? QStyleOptionTab::Beginning
                                                            : QStyleOptionTab::OnlyOneTab;
        if (clipBottom) p.setClipRect(QRect(0, 0, 160, clipBottom));
        p.setBrush(Qt::NoBrush);
        Desktop().drawControl(QStyle::CE_TabBarTabShape, &option, &p);
        p.restore();
      });
    };
    const QImage painted = Drawn([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintTab(c, r, tab); });
    if (selected) {
      EXPECT_EQ(painted, styleTab(1, 0));
    } else {
      EXPECT_EQ(painted, styleTab(0, r.Bottom - 1));
      EXPECT_NE(painted, styleTab(-1, 0)) << "the style draws a shortened tab otherwise";
    }
  }
}

// The pane's frame is drawn 10 pixels longer away from the tabs and clipped to the rectangle,
// whatever sides are asked for: below a horizontal row, to the right of a vertical one.
TEST_F(LookAndFeelNativeMeasures, TheTabPaneRunsOnBeyondItsRectangle) {
  const TRect r = Bounds(10, 4, 90, 30);
  const struct {
    bool Vertical;
    unsigned Sides;
  } cases[] = {{false, zxBordAll}, {false, zxBordLeft | zxBordTop | zxBordRight}, {true, zxBordAll},
               {true, zxBordLeft | zxBordTop | zxBordBottom}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "vertical " << k.Vertical << " sides " << k.Sides);
    const QImage painted =
        Drawn([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintTabsRoot(c, r, k.Vertical, k.Sides); });
    const QImage expected = Drawn([&](TPainterCanvas& c) {
      QPainter& p = c.Canvas->Painter();
      p.save();
      p.setClipRect(ToQRect(r));
      p.setBrush(Qt::NoBrush);
      QStyleOptionTabWidgetFrame option;
      option.rect = QRect(r.Left, r.Top, r.Width() + (k.Vertical ? 10 : 0), r.Height() + (k.Vertical ? 0 : 10));
      option.palette = QApplication::palette();
      option.state = StyleState(zxbsNormal);
      option.shape = k.Vertical ? QTabBar::RoundedWest : QTabBar::RoundedNorth;
      Desktop().drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p);
      p.restore();
    });
    EXPECT_EQ(painted, expected);
  }
}

// The footer border is a one-pixel raised edge in the style's light and dark colours.
TEST_F(LookAndFeelNativeMeasures, TheFooterBorderIsARaisedEdgeOfTheStyle) {
  const TRect r = Bounds(4, 4, 30, 20);
  const QImage styled = PaintedBy([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintFooterBorder(c, r); });
  const QPalette palette = QApplication::palette();
  EXPECT_EQ(QColor(styled.pixel(10, 4)), palette.color(QPalette::Light));
  EXPECT_EQ(QColor(styled.pixel(4, 10)), palette.color(QPalette::Light));
  EXPECT_EQ(QColor(styled.pixel(10, 23)), palette.color(QPalette::Dark));
  EXPECT_EQ(QColor(styled.pixel(33, 10)), palette.color(QPalette::Dark));
  EXPECT_EQ(QColor(styled.pixel(10, 10)), ToQColor(ColorToRGB(clBtnFace)));  // inside untouched
  Engine()->SetActive(false);
  EXPECT_EQ(PaintedBy([&](TPainterCanvas& c) { test::NativeLookAndFeel().PaintFooterBorder(c, r); }),
            PaintedBy([&](TPainterCanvas& c) { test::StandardLookAndFeel().PaintFooterBorder(c, r); }));
}

// ---------------------------------------------------------------- text, edges and regions of the style

// The style's text, edge and background region: drawn or answered only for an open theme handle.
TEST_F(LookAndFeelNativeMeasures, TheStylesTextEdgeAndRegionNeedAnOpenHandle) {
  QImage image(80, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas dc(&image);
  dc.Font.Font = QFont(QStringLiteral("DejaVu Sans"));
  dc.Font.Font.setPixelSize(13);
  dc.Font.Color = clBlack;
  const TRect r = Rect(10, 5, 70, 25);
  EXPECT_FALSE(DrawThemeText(0, dc, 1, 1, QStringLiteral("Kanal"), DT_SINGLELINE | DT_NOPREFIX, r));
  QImage white(80, 30, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(image, white);
  ASSERT_TRUE(DrawThemeText(ThemeHandle(totButton), dc, 1, 1, QStringLiteral("Kanal"),
                            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, r));
  QRect ink;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (qGray(image.pixel(x, y)) < 100) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(ToQRect(r).contains(ink));
  EXPECT_LE(std::abs((ink.left() + ink.right() + 1) - (r.Left + r.Right)), 2);  // centred

  image.fill(Qt::white);
  TRect content;
  EXPECT_FALSE(DrawThemeEdge(0, dc, 0, 0, r, BDR_RAISEDINNER, BF_RECT, &content));
  ASSERT_TRUE(DrawThemeEdge(ThemeHandle(totEdit), dc, 0, 0, r, BDR_RAISEDINNER, BF_RECT, &content));
  EXPECT_EQ(content, Rect(11, 6, 69, 24));
  EXPECT_EQ(FromQColor(image.pixelColor(10, 5)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(FromQColor(image.pixelColor(69, 24)), ColorToRGB(clBtnShadow));

  QRegion region;
  EXPECT_FALSE(GetThemeBackgroundRegion(0, 7, 1, r, region));
  ASSERT_TRUE(GetThemeBackgroundRegion(ThemeHandle(totEdit), 1, 1, r, region));
  EXPECT_EQ(region, QRegion(ToQRect(r)));  // the edit's background is a plain rectangle
  ASSERT_TRUE(GetThemeBackgroundRegion(ThemeHandle(totExplorerBar), 7, 1, Rect(0, 0, 30, 30), region));
  EXPECT_TRUE(region.contains(QPoint(15, 15)));
  EXPECT_FALSE(region.contains(QPoint(30, 30)));
}

// An engine that counts the style's text, edges and regions asked for, by theme class.
class RecordingEngine : public TBuiltInThemeEngine {
 public:
  QStringList texts, edges, regions;
  HTHEME OpenThemeData(const QString& classList) override {
    const HTHEME h = TBuiltInThemeEngine::OpenThemeData(classList);
    if (h != 0) names[h] = classList;
    return h;
  }
  bool DrawThemeText(HTHEME theme, TCanvas& canvas, int part, int state, const QString& text, unsigned format,
                     const TRect& r) override {
    texts << QStringLiteral("%1 %2 %3 %4").arg(names[theme]).arg(part).arg(state).arg(text);
    return TBuiltInThemeEngine::DrawThemeText(theme, canvas, part, state, text, format, r);
  }
  bool DrawThemeEdge(HTHEME theme, TCanvas& canvas, int part, int state, const TRect& r, unsigned edge, unsigned flags,
                     TRect* content) override {
    edges << QStringLiteral("%1 %2 %3 %4 %5").arg(names[theme]).arg(part).arg(state).arg(edge).arg(flags);
    return TBuiltInThemeEngine::DrawThemeEdge(theme, canvas, part, state, r, edge, flags, content);
  }
  bool GetThemeBackgroundRegion(HTHEME theme, int part, int state, const TRect& r, QRegion& region) override {
    regions << QStringLiteral("%1 %2 %3").arg(names[theme]).arg(part).arg(state);
    return TBuiltInThemeEngine::GetThemeBackgroundRegion(theme, part, state, r, region);
  }

 private:
  std::map<HTHEME, QString> names;
};

// The native painter writes its captions and texts, draws the footer's edge and finds the group
// button's region through the visual style's cached handles.
TEST_F(LookAndFeelNativeMeasures, TextsEdgesAndRegionsGoThroughTheStylesHandles) {
  auto owned = std::make_unique<RecordingEngine>();
  RecordingEngine* engine = owned.get();
  SetThemeEngine(std::move(owned));
  const auto& p = test::NativeLookAndFeel();
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas dc(&image);
  TPainterCanvas c(dc);
  p.PaintButton(c, Bounds(2, 2, 60, 22), QStringLiteral("Ok"), zxbsHot, true);
  TzxPainterText text;
  text.Text = QStringLiteral("Kanal");
  p.PaintHeader(c, Bounds(70, 2, 60, 20), Bounds(74, 2, 52, 20), 0, zxBordAll, zxbsPressed, clBtnFace, text);
  text.Text = QStringLiteral("Summe");
  p.PaintFooterCell(c, Bounds(140, 2, 56, 20), clBtnFace, text);
  TzxTabParams tab;
  tab.Caption = QStringLiteral("Geräte");
  tab.State = zxbsHot;
  p.PaintTab(c, Bounds(2, 30, 60, 20), tab);
  EXPECT_EQ(engine->texts, (QStringList{"Button 1 2 Ok", "Header 1 3 Kanal", "TrackBar 1 1 Summe", "Tab 1 2 Geräte"}));
  p.PaintFooterBorder(c, Bounds(70, 30, 60, 20));
  EXPECT_EQ(engine->edges, (QStringList{QStringLiteral("Edit 0 0 %1 %2").arg(BDR_RAISEDINNER).arg(BF_RECT)}));
  const TRect button = Bounds(140, 30, 24, 24);
  EXPECT_TRUE(p.HitGroupExpandButton(button, QPoint(152, 42)));
  EXPECT_EQ(engine->regions, (QStringList{"ExplorerBar 7 1"}));
  EXPECT_FALSE(p.HitGroupExpandButton(button, QPoint(170, 42)));  // outside the rectangle
  SetThemeEngine(std::make_unique<TBuiltInThemeEngine>());
}

}  // namespace
}  // namespace zyn
