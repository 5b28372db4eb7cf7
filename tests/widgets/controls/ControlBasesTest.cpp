// The control bases: the after-enter event, the flat and themed borders of an edit, what a face
// controller decides (font, visual styles), a speed button's glyph from an image list, and the
// theme manager that takes the visual-styles flag from the platform when it is made.

#include "ClassicLook.h"
#include "TestSupport.h"
#include "model/base/Filer.h"
#include "platform/Colors.h"
#include "platform/QtText.h"
#include "platform/ThemeEngine.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLCustomMaskEdit.h"
#include "widgets/controls/ZCLFaceController.h"
#include "widgets/controls/ZCLImageList.h"
#include "widgets/controls/ZCLSpeedButton.h"
#include "widgets/controls/ZCLSpinEdit.h"
#include "widgets/controls/ZCLWndProcComponent.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zyn {
namespace {

using namespace zyn::test;

TColor PixelAt(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

bool WaitUntil(const std::function<bool()>& condition) {
  for (QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
    if (condition()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return condition();
}

class ControlBases : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApp(); }
  void SetUp() override {
    window.resize(300, 100);
    edit = new TZCLEdit(&window);
    edit->setGeometry(10, 10, 120, 21);
    other = new QLineEdit(&window);
    other->setGeometry(10, 50, 100, 21);
  }
  void TearDown() override { ZCLApplication().RefreshVisualStyles(); }
  QWidget window;
  TZCLEdit* edit = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(ControlBases, AfterEnterFiresAfterEnterOnceTheFocusChangeIsComplete) {
  std::vector<std::string> calls;
  edit->OnEnter = [&](QObject*) { calls.push_back("enter"); };
  edit->OnAfterEnter = [&](QObject*) { calls.push_back(edit->hasFocus() ? "after, focused" : "after"); };
  edit->OnAfterExit = [&](QObject*) { calls.push_back("after exit"); };
  ShowActive(window);
  Focus(edit);
  ASSERT_TRUE(WaitUntil([&] { return calls.size() >= 2; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "after, focused"}));
  Focus(other);
  ASSERT_TRUE(WaitUntil([&] { return calls.size() >= 3; }));
  EXPECT_EQ(calls.back(), "after exit");
}

TEST_F(ControlBases, AFlatEditShowsOneButtonFaceFrameUntilItHasTheFocus) {
  TClassicLook classic;
  edit->SetFlat(true);
  edit->SetCtl3D(false);
  ShowActive(window);
  Focus(other);
  ASSERT_FALSE(edit->hasFocus());
  QImage shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(shown, 1, 10), ColorToRGB(clWindow));  // one frame only
  // With the 3-D look a second frame lies one pixel inside.
  edit->SetCtl3D(true);
  shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 1, 10), ColorToRGB(clBtnFace));
  // Entered, the edit shows the hot border (a sunken line, the window frame hidden under a button
  // face line inside it) until the focus leaves; then the flat border again.
  Focus(edit);
  shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(shown, edit->width() - 1, 10), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(PixelAt(shown, 1, 10), ColorToRGB(clBtnFace));
  Focus(other);
  shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnFace));
}

// An edit with a face controller shows its own frame until it is entered, the hot border while it
// has the focus, a flat one or not, and the flat border once the focus has left it.
TEST_F(ControlBases, AnEditWithAFaceControllerShowsTheHotBorderWhileEntered) {
  TClassicLook classic;
  TZCLFaceController fc;
  edit->SetFaceController(&fc);
  edit->SetCtl3D(true);
  other->setFocus();  // the window starts with the focus there: the edit has not been entered
  ShowActive(window);
  ASSERT_TRUE(other->hasFocus());
  QImage shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnShadow));  // the sunken client edge
  EXPECT_EQ(PixelAt(shown, 1, 10), ColorToRGB(cl3DDkShadow));
  Focus(edit);
  shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(shown, 1, 10), ColorToRGB(clBtnFace));  // the hot border's face line
  Focus(other);
  shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnFace));  // the flat border, two frames with 3-D
  EXPECT_EQ(PixelAt(shown, 1, 10), ColorToRGB(clBtnFace));
  Focus(edit);
  shown = Render(edit);
  EXPECT_EQ(PixelAt(shown, 0, 10), ColorToRGB(clBtnShadow));  // entered again: the hot border
  edit->SetFaceController(nullptr);
}

// With CustomButtonParentCtlXP the custom buttons take the edit's CtlXP, then and later; without
// it they keep their own.
TEST_F(ControlBases, CustomButtonsFollowTheEditsCtlXPWhenTheyTakeTheParents) {
  edit->SetCtlXP(false);
  TZCLSpecialButton* first = edit->AddCustomButton();
  edit->SetCustomButtonParentCtlXP(true);
  TZCLSpecialButton* second = edit->AddCustomButton();
  EXPECT_FALSE(first->Button()->CtlXP());
  edit->SetCtlXP(true);
  EXPECT_TRUE(first->Button()->CtlXP());
  EXPECT_TRUE(second->Button()->CtlXP());
  edit->SetCtlXP(false);
  EXPECT_FALSE(first->Button()->CtlXP());
  EXPECT_FALSE(second->Button()->CtlXP());
  edit->SetCustomButtonParentCtlXP(false);
  first->SetCtlXP(true);
  edit->SetCtlXP(true);
  edit->SetCtlXP(false);
  EXPECT_TRUE(first->Button()->CtlXP());  // its own again
}

// A panel whose flat look is painted over a blue picture, to show which pixels it covers.
class TFlatStripsPanel : public TZCLCustomBevelPanel {
 public:
  using TZCLCustomBevelPanel::TZCLCustomBevelPanel;
  QImage FlatLook() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::blue);
    TCanvas canvas(&image);
    PaintFlatBorder(canvas);
    return image;
  }
};

// A handler of leaving may free the control: an edit, a date edit and a spin edit read nothing of
// their own afterwards (the tests run under the address sanitizer).
TEST_F(ControlBases, AnExitHandlerMayFreeTheEdit) {
  ShowActive(window);
  struct TCase {
    const char* name;
    std::function<TZCLCustomEdit*()> make;
  };
  const TCase cases[] = {
      {"edit", [this] { return new TZCLEdit(&window); }},
      {"date edit",
       [this] {
         auto* e = new TZCLCustomMaskEdit(&window);
         e->SetDataType(mdDate);
         return e;
       }},
      {"spin edit", [this] { return new TZCLSpinEdit(&window); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<TZCLCustomEdit> freed = c.make();
    freed->setGeometry(10, 40, 120, 21);
    freed->show();
    Focus(freed);
    ASSERT_TRUE(freed->hasFocus());
    freed->OnExit = [&](QObject*) { delete freed.data(); };
    Focus(other);
    EXPECT_TRUE(freed.isNull());
    QApplication::processEvents();  // the posted after-exit finds nothing
  }
}

// A bevel panel aligns its children inside the bevel's inner rectangle, for the window border as
// for a custom bevel, and again when the bevel changes.
TEST_F(ControlBases, ABevelPanelAlignsItsChildrenInsideTheBevel) {
  TFlatStripsPanel panel(&window);
  panel.setGeometry(0, 0, 120, 60);
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* child = new QWidget;
  layout->addWidget(child);
  struct TCase {
    const char* name;
    std::function<void()> bevel;
    QRect inner;
  };
  ShowActive(window);
  const TCase cases[] = {
      {"none", [&] { panel.Bevel().SetMode(bmCustom); }, QRect(0, 0, 120, 60)},
      {"custom: extent 2, 5 on the right and at the bottom",
       [&] {
         panel.Bevel().SetStyleInner(bvShadow);
         panel.Bevel().SetWidthInner(2);
         panel.Bevel().SetWidthOuter(3);
       },
       QRect(2, 2, 113, 53)},
      {"window border", [&] { panel.Bevel().SetMode(bmWindows); }, QRect(2, 2, 116, 56)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.bevel();
    layout->activate();
    const TRect inner = panel.BevelClientRect();
    EXPECT_EQ(ToQRect(inner), c.inner);
    EXPECT_EQ(child->geometry(), c.inner);
  }
  panel.resize(200, 80);
  layout->activate();
  EXPECT_EQ(child->geometry(), QRect(2, 2, 196, 76));
}

// Outside the window bevel the flat look fills the bevel borders with the control's colour: the
// bottom strip is one pixel higher than the right one is wide.
TEST_F(ControlBases, TheFlatLookOfABevelPanelFillsItsBevelBorders) {
  TClassicLook classic;
  TFlatStripsPanel panel(&window);
  panel.setGeometry(0, 0, 40, 30);
  panel.SetColor(clRed);
  panel.SetFlat(true);
  panel.Bevel().SetMode(bmCustom);
  panel.Bevel().SetStyleInner(bvShadow);  // extent 2, 5 on the right and at the bottom
  panel.Bevel().SetWidthInner(2);
  panel.Bevel().SetWidthOuter(3);
  ASSERT_EQ(panel.Bevel().BevelExtent(), 2);
  ASSERT_EQ(panel.Bevel().BevelExtentRight(), 5);
  const QImage image = panel.FlatLook();
  const TColor blue = 0xFF0000;
  const struct {
    int x, y;
    TColor expected;
  } pixels[] = {{10, 1, clRed}, {10, 2, blue},   {1, 15, clRed}, {2, 15, blue},  {35, 15, clRed},
                {34, 15, blue}, {10, 24, clRed}, {10, 23, blue}, {2, 29, clRed}, {1, 29, clRed}};
  for (const auto& p : pixels) EXPECT_EQ(PixelAt(image, p.x, p.y), p.expected) << p.x << ", " << p.y;
}

TEST_F(ControlBases, WithVisualStylesTheBorderIsThemedUnlessCtlXPIsOff) {
  auto* engine = dynamic_cast<TBuiltInThemeEngine*>(GetThemeEngine());
  ASSERT_NE(engine, nullptr);
  engine->SetActive(true);
  ZCLApplication().SetVisualStyles(true);
  ASSERT_TRUE(ZCLApplication().UseVisualStyles());
  ShowActive(window);
  EXPECT_TRUE(edit->EffectiveVisualStyles());
  EXPECT_TRUE(edit->GetThemedLook());
  const TColor themed = PixelAt(Render(edit), 0, 10);
  edit->SetCtlXP(false);
  EXPECT_FALSE(edit->EffectiveVisualStyles());
  const TColor classic = PixelAt(Render(edit), 0, 10);
  EXPECT_NE(themed, classic);
  EXPECT_EQ(classic, ColorToRGB(clBtnShadow));  // the classic sunken client edge
  // The classic look everywhere: the same border.
  edit->SetCtlXP(true);
  ZCLApplication().SetVisualStyles(false);
  EXPECT_EQ(PixelAt(Render(edit), 0, 10), classic);
}

TEST_F(ControlBases, TheFaceControllerDecidesFontAndVisualStyles) {
  ZCLApplication().SetVisualStyles(true);
  TZCLFaceController fc;
  auto font = std::make_unique<TZCLFontSetting>();
  font->Font.Font = QFont(QStringLiteral("DejaVu Sans"));
  font->Font.Font.setPixelSize(23);
  fc.Settings().AddSetting(std::move(font), QStringLiteral("TFont"), QStringLiteral("Gross"));
  auto xp = std::make_unique<TZCLCtlSettings>();
  xp->Set(1, false);  // CtlXP off
  fc.Settings().AddSetting(std::move(xp), QStringLiteral("TZCLCtlSettings"), QStringLiteral("Klassisch"));
  fc.AddState(StateEntries()[7].Kind).Settings = QStringList{"Gross", "Klassisch"};
  fc.ResolveAll();
  EXPECT_NE(edit->EffectiveFont().pixelSize(), 23);
  edit->SetFaceController(&fc);
  EXPECT_EQ(edit->EffectiveFont().pixelSize(), 23);
  EXPECT_TRUE(edit->CtlXP());
  EXPECT_FALSE(edit->EffectiveCtlXP());
  EXPECT_FALSE(edit->EffectiveVisualStyles());
  edit->SetFaceController(nullptr);
}

TEST_F(ControlBases, TheFaceControllersCaptionDrawsTheEditsText) {
  const TColor shadow = RGB(255, 0, 0);
  const auto shadowPixels = [&] {
    const QImage image = Render(edit);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += PixelAt(image, x, y) == shadow ? 1 : 0;
    return n;
  };
  edit->SetText(QStringLiteral("WWW"));
  EXPECT_EQ(shadowPixels(), 0);
  TZCLFaceController fc;
  // An FX caption answers for the 3D caption as well.
  auto caption = std::make_unique<TZCLFxCaption>();
  caption->SetStyle(tdShadow);
  caption->SetCaptionColor(1, shadow);
  caption->SetDepth(1, 2);
  fc.Settings().AddSetting(std::move(caption), QStringLiteral("TZCLFxCaption"), QStringLiteral("Schatten"));
  fc.AddState(TZCLFaceController::StateEntryFor(edit).Kind).Settings = QStringList{"Schatten"};
  fc.ResolveAll();
  edit->SetFaceController(&fc);
  EXPECT_EQ(edit->Font3D().Style(), tdNone);  // the edit's own caption stays as it is
  EXPECT_GT(shadowPixels(), 0);
  edit->SetFaceController(nullptr);
  EXPECT_EQ(shadowPixels(), 0);
}

TEST_F(ControlBases, ASpeedButtonsGlyphComesFromItsImageList) {
  TZCLImageList list;
  auto* item = list.Item(list.AddItem());
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(Qt::red);
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) strip.setPixelColor(x, y, Qt::blue);
  item->AddBitmap(strip);
  TZCLSpeedButton button(&window);
  button.SetImageIndex(1);
  EXPECT_TRUE(button.Glyph().isNull());
  button.SetImageList(&list);
  ASSERT_FALSE(button.Glyph().isNull());
  EXPECT_EQ(button.Glyph().pixelColor(5, 5), QColor(Qt::blue));
  button.SetImageIndex(0);
  EXPECT_EQ(button.Glyph().pixelColor(5, 5), QColor(Qt::red));
  button.SetImageIndex(-3);  // ignored
  EXPECT_EQ(button.ImageIndex(), 0);
  // A stock glyph kind replaces it; back to custom, the list's picture comes again.
  button.SetGlyphKind(gkEllipsis);
  EXPECT_TRUE(button.Glyph().isNull());
  button.SetGlyphKind(gkCustom);
  EXPECT_EQ(button.Glyph().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(ControlBases, AGlobalImageListIsStoredAsInternalByItsIdentification) {
  TZCLSpeedButton button(&window), copy(&window);
  TZCLImageList own;
  button.SetImageList(&own);
  EXPECT_FALSE(button.InternalStored());  // a list of the form: a reference, not "Internal"
  button.SetImageList(&TZCLContainer::Global().ImageList());
  ASSERT_TRUE(button.InternalStored());
  TMemoryStream stream;
  {
    TWriter writer(stream);
    button.WriteInternal(writer);
  }
  const std::string identification =
      FromQString(TZCLContainer::WriteListReference(&TZCLContainer::Global().ImageList()));
  std::vector<std::uint8_t> expected{static_cast<std::uint8_t>(TValueType::vaString),
                                     static_cast<std::uint8_t>(identification.size())};
  expected.insert(expected.end(), identification.begin(), identification.end());
  EXPECT_EQ(stream.Bytes(), expected);
  copy.SetImageList(&own);
  {
    TMemoryStream in(stream.Bytes());
    TReader reader(in);
    copy.ReadInternal(reader);
  }
  EXPECT_EQ(copy.ImageList(), &TZCLContainer::Global().ImageList());
  // An identification of no global list leaves the control without a list.
  TMemoryStream unknown;
  {
    TWriter writer(unknown);
    writer.WriteString("ZCLXX001");
  }
  TMemoryStream in(unknown.Bytes());
  TReader reader(in);
  copy.ReadInternal(reader);
  EXPECT_EQ(copy.ImageList(), nullptr);
}

TEST_F(ControlBases, TheThemeManagerTakesTheFlagFromThePlatformWhenItIsMade) {
  auto* engine = dynamic_cast<TBuiltInThemeEngine*>(GetThemeEngine());
  ASSERT_NE(engine, nullptr);
  TLMZBPThemeManager* manager = ZCLThemeManager();
  ASSERT_NE(manager, nullptr);
  engine->SetActive(false);
  manager->WindowCreated();
  EXPECT_FALSE(ZCLApplication().VisualStyles());
  engine->SetActive(true);
  manager->WindowCreated();
  EXPECT_TRUE(ZCLApplication().VisualStyles());
  EXPECT_TRUE(ZCLApplication().UseVisualStyles());
}

}  // namespace
}  // namespace zyn
