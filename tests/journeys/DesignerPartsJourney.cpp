// The window's hints and the display designer's left panel and screen as a user meets them: the
// option "Hilfetexte anzeigen" switched off on the options page takes the hints of the side bar
// and the bars away at once (and back on, they show again); in the designer the fold panel at the
// left folds and unfolds with a click on its glyph while the emulator's keys "F 1" to "F 4" keep
// their places beside it; a text dragged on the designer's screen shows its outline where it would
// land, and lands there.

#include "model/base/ZYNOptionen.h"
#include "project/Global.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/Files.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarViewInfo.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/GPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace zyn::test {
namespace {

class DesignerParts : public TDesignerJourney {
 protected:

  // "Einstellungen" > "Allgemein": "Hilfetexte anzeigen" set as wanted and applied; applying
  // leaves the page.
  void SetHintOption(bool on) {
    MenuCommand({"Einstellungen1", "Allgemein1"});
    ASSERT_TRUE(WaitForPage("FrOptionen"));
    QWidget* page = Main().FM->GetFrame(QStringLiteral("FrOptionen"));
    auto* box = Find<QCheckBox>(QStringLiteral("HTA"), page);
    ASSERT_TRUE(box);
    ClickTab(Find<QTabWidget>(QStringLiteral("PageControl1"), page), QStringLiteral("Allgemein"));
    if (box->isChecked() != on) Toggle(box);
    ASSERT_EQ(box->isChecked(), on);
    auto* apply = Find<QToolButton>(QStringLiteral("ToolButton4"), page);
    ASSERT_TRUE(WaitFor([&] { return apply->isEnabled(); }));
    Click(apply);
    ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrOptionen"; })) << "the options page stayed";
  }

  // The pointer rested on the side-bar item of the page; true when the side bar shows its hint.
  bool SideBarHintOn(const std::string& frameKey) {
    TzbSideBar& bar = *Main().SB;
    TzbSideBarItem* item = SideBarItemOf(frameKey);
    EXPECT_TRUE(item);
    if (!item) return false;
    MoveTo(bar.mapToGlobal(QPoint(2, 2)));  // off every item first
    WaitFor([&] { return bar.FocusedItem() == nullptr; });
    const TzbSideItemViewInfo* info = bar.ViewInfo().FindItem(item);
    EXPECT_TRUE(info);
    if (!info) return false;
    const TRect r = info->GetItemRect();
    MoveTo(bar.mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
    // The hint comes (or not) as the item becomes the hot one, in the same step.
    EXPECT_TRUE(WaitFor([&] { return bar.FocusedItem() == item; })) << "the pointer never reached " << frameKey;
    return bar.HintWindow() && bar.HintWindow()->isVisible();
  }

  // Each key "F 1" to "F 4" starts at the fold panel's right edge plus its share of the rest.
  void ExpectKeysBesideTheFold() {
    TDisplay* d = Designer();
    const int fold = d->Fold->width();
    const int step = static_cast<int>(std::lround((d->EmuBottom->width() - fold) / 4.0));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d->BF[k]->x(), fold + k * step) << "F " << k + 1;
  }
};

TEST_F(DesignerParts, HintsFollowTheirOptionAndTheDesignersPanelFoldsAndItsScreenShowsWhereATextLands) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Teile-1"), QStringLiteral("Haus"));
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 900)));

  // --- hints: on, the side bar's item shows its hint; off, none, and the bars' hints are off ---
  ASSERT_NO_FATAL_FAILURE(SetHintOption(true));
  EXPECT_TRUE(Main().BM->ShowHint);
  EXPECT_TRUE(SideBarHintOn("FrModulBearb")) << "no hint with the option on";
  ASSERT_NO_FATAL_FAILURE(SetHintOption(false));
  EXPECT_FALSE(GetBoolOption(boShowHint));
  EXPECT_FALSE(Main().BM->ShowHint) << "the bars still show their hints";
  EXPECT_FALSE(SideBarHintOn("FrModulBearb")) << "the side bar still shows its hint";
  // The options file says so too (read by xmllint).
  const std::string stored =
      CommandOutput("xmllint --xpath 'string((//ShowHint|//@ShowHint)[1])' '" + OptionsFile() + "' 2>/dev/null");
  EXPECT_EQ(QString::fromStdString(stored).trimmed().toLower(), QStringLiteral("false")) << stored;

  // --- the designer's fold panel and the emulator's keys ---
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  TFoldPanel& fold = *d->Fold;
  Click(d->BCursor);
  ASSERT_TRUE(WaitFor([&] { return d->EmuBottom->isVisible(); })) << "\"Cursor\" showed no keys";
  ASSERT_TRUE(WaitFor([&] { return d->BF[0]->x() == fold.width(); }));
  ExpectKeysBesideTheFold();
  const int wide = fold.width();
  const int f1 = d->BF[0]->x();

  Click(&fold, fold.GlyphRect().center());
  ASSERT_TRUE(WaitFor([&] { return fold.FoldStatus() == fsCollapsed; })) << "the glyph did not fold the panel";
  EXPECT_LT(fold.width(), 20);
  EXPECT_FALSE(d->FoldTabs->isVisible());
  ExpectKeysBesideTheFold();
  EXPECT_LT(d->BF[0]->x(), f1) << "\"F 1\" stayed where it was";

  Click(&fold, fold.GlyphRect().center());
  ASSERT_TRUE(WaitFor([&] { return fold.FoldStatus() == fsExpanded; })) << "the glyph did not unfold the panel";
  EXPECT_EQ(fold.width(), wide);
  EXPECT_TRUE(d->FoldTabs->isVisible());
  ExpectKeysBesideTheFold();
  EXPECT_EQ(d->BF[0]->x(), f1);

  // --- a text typed, then dragged: its outline shows where it would land ---
  TView& view = *d->View;
  Drag(d->BText, d->BText->rect().center(), &view, view.mapFromGlobal(At(1, 1)));
  ASSERT_TRUE(WaitFor([&] { return view.TextEntryRunning(); })) << "no text entry";
  Type(QStringLiteral("Licht"));
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return !view.TextEntryRunning(); }));
  TBildschirm* screen = view.Screen;
  ASSERT_TRUE(screen && screen->Objekte.Count() == 1);
  const int s = view.Scale();
  QRect outline;
  int framePixels = 0;
  // Seen while the drag rests at its target, before the button goes up: the outline of the text's
  // size at the pointer less the grab offset (the text was taken 2 pixels right of and below its
  // corner).
  bool seen = false;
  Drag(&view, view.mapFromGlobal(At(2, 2)), &view, view.mapFromGlobal(At(44, 26)), [&] {
    if (!view.FocusRect().isValid() || view.FocusRect().left() < 40 * s) return false;
    outline = view.FocusRect();
    const QImage shown = view.grab().toImage();
    framePixels = 0;
    for (int x = outline.left(); x < outline.right(); ++x)
      framePixels += shown.pixel(x, outline.top()) != view.Picture().pixel(x, outline.top());
    return seen = true;
  });
  ASSERT_TRUE(seen) << "no outline was drawn near the target while the text was dragged";
  EXPECT_EQ(outline.size(), QSize(30 * s, 8 * s));
  EXPECT_GT(framePixels, 0) << "the outline is not in the picture";
  ASSERT_TRUE(WaitFor([&] { return view.FocusRect().isEmpty(); })) << "the outline stayed after the drop";
  // Where the outline's corner was, snapped to its cell, the text landed.
  EXPECT_EQ(screen->Objekte[0].X, 42 / 6 * 6);
  EXPECT_EQ(screen->Objekte[0].Y, 24 / 8 * 8);
  EndProgram(QStringLiteral("Nein"));
}

}  // namespace
}  // namespace zyn::test
