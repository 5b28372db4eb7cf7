/*
 * Tests the face controller, which picks a state for a control from the control's answers to the
 * face-state interfaces and then answers colour, font, bevel, caption, fill and flag queries from
 * the named settings that state lists. Settings live in a pool owned by the controller, each with
 * a class name and a name; a state holds setting names, and ResolveAll turns them into the pool's
 * objects, dropping names the pool lacks. Controls register as clients of a controller, and the
 * tests also cover copying pools and states, removing settings, and writing and reading the pool
 * and the state kinds through TWriter and TReader.
 */
#include "widgets/controls/ZCLFaceController.h"

#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLBevel.h"
#include "widgets/controls/ZCLBitmapEffect.h"
#include "widgets/controls/ZCLImageList.h"
#include "widgets/controls/ZCLLists.h"
#include "widgets/controls/ZCLSettingProperties.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace zyn {
namespace {

// Answers both state interfaces from public flags the tests set directly; its own colour is always
// clWindow, the value GetColor falls back to when the chosen state has no colour setting.
class FakeEdit : public QObject, public IZCLFaceStateControl, public IZCLFaceEditState {
 public:
  // The defaults, enabled and nothing else, select the Normal state.
  bool focused = false, hot = false, enabled = true, modified = false, readOnly = false, error = false;
  bool GetFocusedState() const override { return focused; }
  bool GetHotState() const override { return hot; }
  bool GetEnabledState() const override { return enabled; }
  TColor GetColorValue() const override { return clWindow; }
  bool GetModifiedState() const override { return modified; }
  bool GetReadOnlyState() const override { return readOnly; }
  bool GetErrorState() const override { return error; }
};

TEST(FaceController, StatesByTheControlsAnswers) {
  FakeEdit edit;
  auto name = [&] { return QString::fromLatin1(TZCLFaceController::StateEntryFor(&edit).Name); };
  EXPECT_EQ(name(), QStringLiteral("Normal"));
  edit.focused = true;
  // Error wins over focus.
  edit.error = true;
  EXPECT_EQ(name(), QStringLiteral("Error"));
  edit.focused = false;
  edit.error = false;
  // Read-only wins over hot.
  edit.readOnly = true;
  edit.hot = true;
  EXPECT_EQ(name(), QStringLiteral("ReadOnly"));
  // Disabled wins over read-only and hot.
  edit.enabled = false;
  EXPECT_EQ(name(), QStringLiteral("Disabled"));
  // An object without the interfaces gets Normal.
  QObject plain;
  EXPECT_EQ(QString::fromLatin1(TZCLFaceController::StateEntryFor(&plain).Name), QStringLiteral("Normal"));
}

TEST(FaceController, SettingsOfTheStateAnswerTheQueries) {
  TZCLFaceController fc;
  auto color = std::make_unique<TZCLColorObject>();
  color->SetColor(clYellow);
  fc.Settings().AddSetting(std::move(color), QStringLiteral("TZCLColorObject"), QStringLiteral("Gelb"));
  // An unnamed setting is named after its class plus a counter per class, so the first TFont
  // becomes TFont0 and the second TFont1; AddSetting returns the new index.
  EXPECT_EQ(fc.Settings().AddSetting(std::make_unique<TZCLFontSetting>(), QStringLiteral("TFont")), 1);
  fc.Settings().AddSetting(std::make_unique<TZCLFontSetting>(), QStringLiteral("TFont"));
  EXPECT_EQ(fc.Settings().NameAt(1), QStringLiteral("TFont0"));
  EXPECT_EQ(fc.Settings().NameAt(2), QStringLiteral("TFont1"));
  // A null object is refused with -1.
  EXPECT_EQ(fc.Settings().AddSetting(nullptr, QStringLiteral("TFont")), -1);
  TZCLCFCStateObject& focused = fc.AddState(StateEntries()[2].Kind);
  focused.Settings = QStringList{"Gelb", "Fehlt", "TFont1"};
  // ResolveAll drops Fehlt, which names no setting in the pool.
  fc.ResolveAll();
  EXPECT_EQ(focused.Settings, (QStringList{"Gelb", "TFont1"}));
  FakeEdit edit;
  // Unfocused, the focused state does not apply and the control's own colour comes back.
  EXPECT_EQ(fc.GetColor(&edit), clWindow);
  edit.focused = true;
  EXPECT_EQ(fc.GetColor(&edit), clYellow);
  EXPECT_NE(fc.GetSetting<TZCLFontSetting>(&edit), nullptr);
  // The focused state lists no TZCLCtlSettings, so that query finds nothing.
  EXPECT_EQ(fc.GetSetting<TZCLCtlSettings>(&edit), nullptr);
  QObject plain;
  // Without the interfaces there is no control colour to fall back on, and clBackground is
  // answered.
  EXPECT_EQ(fc.GetColor(&plain), clBackground);
}

// The bytes of a stored kind: a list of the numbers, each the smallest integer value.
std::vector<std::uint8_t> StoredList(const std::vector<int>& values) {
  // The writer's scope ends before the bytes are taken.
  TMemoryStream stream;
  {
    TWriter writer(stream);
    writer.WriteListBegin();
    for (int v : values) writer.WriteInteger(v);
    writer.WriteListEnd();
  }
  return stream.Bytes();
}

// The state starts on the first entry's kind, so a read that left it untouched would show; every
// byte must be consumed.
TZCLStateKind ReadStoredKind(const std::vector<std::uint8_t>& bytes) {
  TZCLCFCStateObject state;
  state.Kind = StateEntries()[0].Kind;
  TMemoryStream stream(bytes);
  TReader reader(stream);
  state.ReadKind(reader);
  EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(bytes.size()));
  return state.Kind;
}

TEST(FaceController, StoredKindOfNoEntryReadsAsNormal) {
  // Always seven numbers, also for "Normal".
  TZCLCFCStateObject state;
  for (const TZCLStateEntry& entry : StateEntries()) {
    SCOPED_TRACE(entry.Name);
    state.Kind = entry.Kind;
    TMemoryStream stream;
    {
      TWriter writer(stream);
      state.WriteKind(writer);
    }
    // The kind's seven numbers written by the plain list writer must give the same bytes as
    // WriteKind.
    const std::vector<int> numbers(entry.Kind.begin(), entry.Kind.end());
    EXPECT_EQ(stream.Bytes(), StoredList(numbers));
    // Each small number takes two bytes, so with the list's start and end a kind is 1 + 7 * 2 + 1
    // = 16 bytes.
    EXPECT_EQ(stream.Bytes().size(), 1u + 7 * 2 + 1);
    EXPECT_EQ(ReadStoredKind(stream.Bytes()), entry.Kind);
  }
  EXPECT_EQ(ReadStoredKind(StoredList({1, 1, 1, 1, 1, 1, 1})), StateEntries().back().Kind);
  // Numbers beyond the seventh are read and ignored; a short list is no entry.
  EXPECT_EQ(ReadStoredKind(StoredList({0, 0, 0, 0, 0, 1, 2, 9, 300})), StateEntries()[1].Kind);
  EXPECT_EQ(ReadStoredKind(StoredList({0, 0, 0, 0, 0, 1})), StateEntries().back().Kind);
  // These raw bytes are refused with EReadError rather than read as a kind.
  EXPECT_THROW(ReadStoredKind({0x01, 0x02, 0x01, 0x06, 0x01, 'x', 0x00}), EReadError);
  TZCLCtlSettings settings;
  EXPECT_EQ(settings.GetDescription(), QStringLiteral("Transp.: False, CtlXP: True"));
}

// Removing, clearing or replacing settings leaves no state pointing at a freed setting (under the
// address sanitizer a stale pointer is a read of freed memory).
TEST(FaceController, FreedSettingsLeaveTheStates) {
  TZCLFaceController fc;
  auto color = std::make_unique<TZCLColorObject>();
  color->SetColor(clYellow);
  // The raw pointer is kept to name the setting for RemoveSetting after the pool has taken
  // ownership.
  TZCLObject* yellow = color.get();
  fc.Settings().AddSetting(std::move(color), QStringLiteral("TZCLColorObject"), QStringLiteral("Gelb"));
  fc.Settings().AddSetting(std::make_unique<TZCLFontSetting>(), QStringLiteral("TFont"), QStringLiteral("Schrift"));
  // The last entry is the state the default edit matches, so the yellow colour applies at once.
  TZCLCFCStateObject& normal = fc.AddState(StateEntries().back().Kind);
  normal.Settings = QStringList{"Gelb", "Schrift"};
  fc.ResolveAll();
  FakeEdit edit;
  ASSERT_EQ(fc.GetColor(&edit), clYellow);
  // Removing the colour drops its name from the state, and the query falls back to the edit's own
  // colour.
  fc.Settings().RemoveSetting(yellow);
  EXPECT_EQ(fc.GetColor(&edit), clWindow);
  EXPECT_EQ(normal.Settings, QStringList{"Schrift"});
  ASSERT_NE(fc.GetSetting<TZCLFontSetting>(&edit), nullptr);
  // Clearing the pool empties the state's resolved list, so no query reaches a freed setting.
  fc.Settings().ClearSettings();
  EXPECT_EQ(fc.GetSetting<TZCLFontSetting>(&edit), nullptr);
  EXPECT_TRUE(normal.Resolved().empty());
}

// The States collection: reachable, and assigned as a copy resolved in the controller's own pool.
TEST(FaceController, StatesAreAssignedThroughTheirSetter) {
  TZCLFaceController source, target;
  // Both controllers hold a colour named Farbe, red in the source and lime in the target, so the
  // copied state can be seen to resolve in its own pool.
  for (TZCLFaceController* fc : {&source, &target}) {
    auto color = std::make_unique<TZCLColorObject>();
    color->SetColor(fc == &source ? clRed : clLime);
    fc->Settings().AddSetting(std::move(color), QStringLiteral("TZCLColorObject"), QStringLiteral("Farbe"));
  }
  // Fehlt is dropped by the source's ResolveAll before the copy.
  source.AddState(StateEntries()[2].Kind).Settings = QStringList{"Farbe", "Fehlt"};
  source.AddState(StateEntries().back().Kind);
  source.ResolveAll();
  int changes = 0;
  target.OnChange = [&](QObject*) { ++changes; };
  // The whole collection is replaced with one notification.
  target.SetStates(source.States());
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(target.States().Count(), 2);
  EXPECT_EQ(target.States()[0]->Kind, StateEntries()[2].Kind);
  EXPECT_EQ(target.States()[1]->Index(), 1);
  EXPECT_EQ(target.States()[0]->Settings, QStringList{"Farbe"});
  FakeEdit edit;
  edit.focused = true;
  EXPECT_EQ(target.GetColor(&edit), clLime);  // the target's own setting of that name
  // Deleting from the target's collection does not touch the source, whose focused state still
  // gives red.
  target.States().Delete(0);
  EXPECT_EQ(target.GetColor(&edit), clWindow);
  EXPECT_EQ(source.GetColor(&edit), clRed);
}

TEST(FaceController, ColourObjectNamesItsColour) {
  TZCLColorObject color;
  // Named colours describe themselves by name and others as $00 followed by six hex digits, so
  // 0x123456 gives $00123456; a new object holds clBtnFace.
  EXPECT_EQ(color.GetDescription(), QStringLiteral("clBtnFace"));
  color.SetColor(clRed);
  EXPECT_EQ(color.GetDescription(), QStringLiteral("clRed"));
  color.SetColor(0x123456);
  EXPECT_EQ(color.GetDescription(), QStringLiteral("$00123456"));
}

}  // namespace
}  // namespace zyn

#include "TestSupport.h"
#include "widgets/controls/ZCLCustomEdit.h"

namespace zyn {
namespace {

TEST(FaceController, EditTakesTheColourOfItsState) {
  zyn::test::EnsureApp();
  QWidget window;
  // The window owns the edit.
  auto* edit = new TZCLEdit(&window);
  edit->setGeometry(0, 0, 100, 21);
  TZCLFaceController fc;
  auto color = std::make_unique<TZCLColorObject>();
  color->SetColor(clYellow);
  fc.Settings().AddSetting(std::move(color), QStringLiteral("TZCLColorObject"), QStringLiteral("Nur lesen"));
  // Entry 3 is the state a read-only edit gets, as the name check below confirms.
  fc.AddState(StateEntries()[3].Kind).Settings = QStringList{"Nur lesen"};
  fc.ResolveAll();
  edit->SetFaceController(&fc);
  // Not read-only yet, so that state does not apply and the edit's own clWindow shows.
  EXPECT_EQ(edit->EffectiveColor(), clWindow);
  edit->SetReadOnly(true);
  EXPECT_EQ(QString::fromLatin1(TZCLFaceController::StateEntryFor(edit).Name), QStringLiteral("ReadOnly"));
  EXPECT_EQ(edit->EffectiveColor(), clYellow);
  // Rendering paints the state colour; (50, 10) lies inside the 100 x 21 edit.
  const QImage image = zyn::test::Render(edit);
  EXPECT_EQ(FromQColor(image.pixelColor(50, 10)), clYellow);
}

}  // namespace
}  // namespace zyn

#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLBevel.h"

namespace zyn {
namespace {

TEST(FaceController, PoolAndStateCopiesAndTheKindQueries) {
  TZCLFaceController fc;
  auto bevel = std::make_unique<TZCLBevel>();
  bevel->SetMode(bmStandard);
  fc.Settings().AddSetting(std::move(bevel), QStringLiteral("TZCLBevel"), QStringLiteral("Rahmen"));
  auto caption = std::make_unique<TZCLFxCaption>();
  caption->SetAngle(45);
  fc.Settings().AddSetting(std::move(caption), QStringLiteral("TZCLFxCaption"), QStringLiteral("Schrift"));
  TZCLCFCSettingObjects copy;
  // Assign copies each setting with its name, class and values into new objects of the same
  // dynamic type.
  copy.Assign(fc.Settings());
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.NameAt(1), QStringLiteral("Schrift"));
  ASSERT_NE(dynamic_cast<TZCLFxCaption*>(copy.ObjectAt(1)), nullptr);
  EXPECT_EQ(dynamic_cast<TZCLFxCaption*>(copy.ObjectAt(1))->Angle(), 45);
  EXPECT_NE(copy.ObjectAt(0), fc.Settings().ObjectAt(0));  // a copy, not the same object
  EXPECT_EQ(dynamic_cast<TZCLBevel*>(copy.ObjectAt(0))->Mode(), bmStandard);

  TZCLCFCStateObject& normal = fc.AddState(StateEntries().back().Kind);
  normal.Settings = QStringList{"Schrift", "Rahmen"};
  fc.ResolveAll();
  FakeEdit edit;
  // The bevel and caption queries return the pool's own objects.
  EXPECT_EQ(fc.GetBevel(&edit), fc.Settings().FindSetting(QStringLiteral("Rahmen")));
  EXPECT_EQ(fc.Get3DCaption(&edit), fc.Settings().FindSetting(QStringLiteral("Schrift")));  // an FX caption answers
  // The state lists no fill and no font, so those queries give null.
  EXPECT_EQ(fc.GetFill(&edit), nullptr);
  EXPECT_EQ(fc.GetFont(&edit), nullptr);
  // GetCtl3D answers true for the edit and false for an object without the interfaces.
  EXPECT_TRUE(fc.GetCtl3D(&edit));
  QObject plain;
  EXPECT_FALSE(fc.GetCtl3D(&plain));

  TZCLCFCStateObject other;
  TZCLCFCSettingObjects small;
  small.AddSetting(std::make_unique<TZCLColorObject>(), QStringLiteral("TZCLColorObject"), QStringLiteral("Rahmen"));
  other.Assign(normal, small);  // names missing from the other pool are dropped
  EXPECT_EQ(other.Settings, QStringList{"Rahmen"});
  EXPECT_EQ(other.Kind, normal.Kind);
}

TEST(FaceController, ClientsRepaintAndLeaveWithTheirController) {
  zyn::test::EnsureApp();
  QWidget window;
  auto* edit = new TZCLEdit(&window);
  // The controller is held alone so it can be destroyed while the edit still lives.
  auto controller = std::make_unique<TZCLFaceController>();
  edit->SetFaceController(controller.get());
  // Setting a controller registers the edit as its one client, and clearing it unregisters.
  EXPECT_EQ(controller->ClientCount(), 1);
  edit->SetFaceController(nullptr);
  EXPECT_EQ(controller->ClientCount(), 0);
  edit->SetFaceController(controller.get());
  controller.reset();  // the edit keeps no dangling controller
  EXPECT_EQ(edit->FaceController(), nullptr);
  // With no controller the effective colour is the edit's own.
  EXPECT_EQ(edit->EffectiveColor(), edit->Color());
}

// A pool holding one setting of every class, each with values other than its defaults.
void FillEveryClass(TZCLCFCSettingObjects& pool) {
  auto bevel = std::make_unique<TZCLBevel>();
  bevel->SetStyleInner(bvRaised);
  bevel->SetWidthOuter(3);
  bevel->SetColor(2, RGB(1, 2, 3));
  bevel->SetBorderSides(fsLeft | fsTop);
  bevel->SetMode(bmEdge);
  bevel->SetEdgeStyle(etBump);
  bevel->SetStandardStyle(lsDoubleRaised);
  pool.AddSetting(std::move(bevel), QStringLiteral("TZCLBevel"), QStringLiteral("Rahmen"));
  auto caption = std::make_unique<TZCL3DCaption>();
  caption->SetStyle(tdRaisedShadow);
  caption->SetDepth(1, 4);
  caption->SetCaptionColor(0, RGB(10, 20, 30));
  caption->SetOrientation(toBottomRight);
  pool.AddSetting(std::move(caption), QStringLiteral("TZCL3DCaption"), QStringLiteral("Relief"));
  auto fx = std::make_unique<TZCLFxCaption>();
  fx->SetAngle(45);
  fx->SetPos(1, 7);
  fx->SetTracing(2);
  pool.AddSetting(std::move(fx), QStringLiteral("TZCLFxCaption"), QStringLiteral("Schraeg"));
  auto fill = std::make_unique<TZCLFillObject>();
  QImage bitmap(3, 2, QImage::Format_RGB32);
  bitmap.fill(QColor(200, 100, 50));
  fill->SetBitmap(bitmap);
  fill->SetStyle(sfGradient);
  fill->Gradient().SetStyle(gstElliptic);
  fill->Gradient().SetColorList({RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)});
  fill->SetTileMode(tmStretch);
  fill->SetBrush(TBrush{RGB(9, 8, 7), bsCross, QImage()});
  fill->SetOptions(foQuickDraw);
  pool.AddSetting(std::move(fill), QStringLiteral("TZCLFillObject"), QStringLiteral("Verlauf"));
  auto font = std::make_unique<TZCLFontSetting>();
  font->Font.Font = QFont(QStringLiteral("DejaVu Sans"));
  font->Font.Font.setPixelSize(17);
  font->Font.Font.setItalic(true);
  font->Font.Color = RGB(0, 128, 0);
  // Added without a name, the font is stored as TFont0, the name the read test looks up.
  pool.AddSetting(std::move(font), QStringLiteral("TFont"), QString());
  auto effect = std::make_unique<TZCLBitmapEffectObject>();
  effect->SetFlag(2, true);
  effect->SetBrightness(-40);
  effect->AlphaBlend().SetStrength(0.25);
  effect->AlphaBlend().FillObject().SetStyle(sfBrush);
  pool.AddSetting(std::move(effect), QStringLiteral("TZCLBitmapEffectObject"), QStringLiteral("Grau"));
  auto color = std::make_unique<TZCLColorObject>();
  color->SetColor(RGB(12, 34, 56));
  pool.AddSetting(std::move(color), QStringLiteral("TZCLColorObject"), QStringLiteral("Farbe"));
  auto flags = std::make_unique<TZCLCtlSettings>();
  // Flag 0 on and flag 1 off read back through GetTransparent and GetThemedLookSetting when a
  // state lists these flags.
  flags->Set(0, true);
  flags->Set(1, false);
  pool.AddSetting(std::move(flags), QStringLiteral("TZCLCtlSettings"), QStringLiteral("Flags"));
}

// Throws instead of returning null, so a setting that is missing or of another class fails the
// test with its name rather than through a null dereference.
template <class T>
const T& SettingNamed(const TZCLCFCSettingObjects& pool, const char* name) {
  const auto* setting = dynamic_cast<const T*>(pool.FindSetting(QString::fromLatin1(name)));
  if (!setting) throw std::runtime_error(std::string("no setting ") + name + " of the class");
  return *setting;
}

TEST(FaceController, StoredPoolReadsBackEverySettingClassAndItsStates) {
  zyn::test::EnsureApp();
  TZCLFaceController stored;
  EXPECT_FALSE(stored.SettingsStored());  // an empty pool is not stored
  FillEveryClass(stored.Settings());
  ASSERT_TRUE(stored.SettingsStored());
  TMemoryStream stream;
  {
    TWriter writer(stream);
    stored.WriteSettings(writer);
  }
  // The whole pool is written as one binary value.
  EXPECT_EQ(stream.Bytes().front(), static_cast<std::uint8_t>(TValueType::vaBinary));

  TZCLFaceController read;
  // The state is added before reading and names Farbe and Flags, which only the read pool
  // supplies; the queries at the end show the names were resolved against it.
  read.AddState(StateEntries()[7].Kind).Settings = QStringList{"Farbe", "Flags"};
  FakeEdit edit;
  TMemoryStream in(stream.Bytes());
  TReader reader(in);
  // An empty list means no class was refused.
  EXPECT_EQ(read.ReadSettings(reader), QStringList());
  EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(stream.Bytes().size()));
  const TZCLCFCSettingObjects& pool = read.Settings();
  // Eight settings, one per class, come back in order with the same names, class names and
  // descriptions.
  ASSERT_EQ(pool.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pool.NameAt(i), stored.Settings().NameAt(i));
    EXPECT_EQ(pool.ClassNameAt(i), stored.Settings().ClassNameAt(i));
    EXPECT_EQ(pool.ObjectAt(i)->GetDescription(), stored.Settings().ObjectAt(i)->GetDescription()) << i;
  }
  const auto& bevel = SettingNamed<TZCLBevel>(pool, "Rahmen");
  EXPECT_EQ(bevel.StyleInner(), bvRaised);
  EXPECT_EQ(bevel.WidthOuter(), 3);
  // Colour index 2 of the bevel reads back as its shadow colour.
  EXPECT_EQ(bevel.ShadowColor(), RGB(1, 2, 3));
  EXPECT_EQ(bevel.BorderSides(), TZCLFrameSides(fsLeft | fsTop));
  EXPECT_EQ(bevel.Mode(), bmEdge);
  EXPECT_EQ(bevel.EdgeStyle(), etBump);
  EXPECT_EQ(bevel.StandardStyle(), lsDoubleRaised);
  const auto& caption = SettingNamed<TZCL3DCaption>(pool, "Relief");
  // Relief must come back as a plain 3D caption, not as an FX caption.
  EXPECT_EQ(dynamic_cast<const TZCLFxCaption*>(&caption), nullptr);
  EXPECT_EQ(caption.Style(), tdRaisedShadow);
  // SetDepth(1, 4) reads back as the shadow depth and caption colour 0 as the light colour.
  EXPECT_EQ(caption.ShadowDepth(), 4);
  EXPECT_EQ(caption.LightColor(), RGB(10, 20, 30));
  EXPECT_EQ(caption.Orientation(), toBottomRight);
  const auto& fx = SettingNamed<TZCLFxCaption>(pool, "Schraeg");
  EXPECT_EQ(fx.Angle(), 45);
  EXPECT_EQ(fx.PosY(), 7);
  EXPECT_EQ(fx.Tracing(), 2);
  const auto& fill = SettingNamed<TZCLFillObject>(pool, "Verlauf");
  EXPECT_EQ(fill.Bitmap().size(), QSize(3, 2));
  EXPECT_EQ(fill.Bitmap().pixelColor(2, 1), QColor(200, 100, 50));
  EXPECT_EQ(fill.Style(), sfGradient);
  EXPECT_EQ(fill.Gradient().Style(), gstElliptic);
  EXPECT_EQ(fill.Gradient().ColorList(), (std::vector<TColor>{RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)}));
  EXPECT_EQ(fill.TileMode(), tmStretch);
  EXPECT_EQ(fill.Brush().Color, RGB(9, 8, 7));
  EXPECT_EQ(fill.Brush().Style, bsCross);
  EXPECT_EQ(fill.Options(), TZCLFillOptions(foQuickDraw));
  // The font was added without a name and is found by its generated one.
  const auto& font = SettingNamed<TZCLFontSetting>(pool, "TFont0");
  EXPECT_EQ(font.Font.Font.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(font.Font.Font.pixelSize(), 17);
  EXPECT_TRUE(font.Font.Font.italic());
  EXPECT_FALSE(font.Font.Font.bold());
  EXPECT_EQ(font.Font.Color, RGB(0, 128, 0));
  const auto& effect = SettingNamed<TZCLBitmapEffectObject>(pool, "Grau");
  EXPECT_TRUE(effect.Flag(2));
  EXPECT_FALSE(effect.Flag(0));
  EXPECT_EQ(effect.Brightness(), -40);
  EXPECT_FLOAT_EQ(static_cast<float>(effect.AlphaBlend().Strength()), 0.25f);
  EXPECT_EQ(effect.AlphaBlend().FillObject().Style(), sfBrush);
  // The states name settings of the pool read: colour and flags answer for the control.
  EXPECT_EQ(read.GetColor(&edit), RGB(12, 34, 56));
  EXPECT_TRUE(read.GetTransparent(&edit));
  EXPECT_FALSE(read.GetThemedLookSetting(&edit));
}

// The alpha blend's image list is stored as "Internal", the identification of the global
// container's list, after the alpha object's other properties, and read back to that list; a list
// of the form is not stored.
TEST(FaceController, TheAlphaBlendsGlobalImageListIsStoredByItsIdentification) {
  zyn::test::EnsureApp();
  TZCLContainer& global = TZCLContainer::Global();
  TZCLImageList own;
  // list goes into the alpha blend, stored is the string expected under AlphaBlend.Internal, and
  // read is the list expected after reading back.
  struct Case {
    TZCLCustomImageList* list;
    const char* stored;  // null: not stored
    TZCLCustomImageList* read;
  };
  // The two lists of the global container are stored by their identification; a list of its own
  // and no list are not stored and read back as null.
  const Case cases[] = {{&global.ImageList(), "ZCLIML30", &global.ImageList()},
                        {&global.BitmapList(), "ZCLBML30", &global.BitmapList()},
                        {&own, nullptr, nullptr},
                        {nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "not stored");
    TZCLBitmapEffectObject effect;
    effect.AlphaBlend().SetImageList(c.list);
    effect.AlphaBlend().SetImageIndex(2);
    TMemoryStream stream;
    {
      TWriter writer(stream);
      WriteSettingProperties(effect, writer);
    }
    std::vector<std::string> names;
    std::string internal;
    {
      TMemoryStream in(stream.Bytes());
      TReader reader(in);
      reader.ReadListBegin();
      // The stream is a list of dotted property names, each followed by its value; only the
      // Internal value is read and every other value is skipped.
      while (!reader.EndOfList()) {
        names.push_back(reader.ReadStr());
        if (names.back() == "AlphaBlend.Internal")
          internal = reader.ReadString();
        else
          reader.SkipValue();
      }
    }
    const auto at = std::find(names.begin(), names.end(), "AlphaBlend.Internal");
    if (c.stored) {
      ASSERT_NE(at, names.end());
      EXPECT_EQ(internal, c.stored);
      EXPECT_EQ(at[-1], "AlphaBlend.FillObject.Options");  // after the alpha object's own properties
      EXPECT_EQ(at[1], "FlipVertical");
    } else {
      EXPECT_EQ(at, names.end());
    }
    TZCLBitmapEffectObject read;
    TMemoryStream in(stream.Bytes());
    TReader reader(in);
    ReadSettingProperties(read, reader);
    EXPECT_EQ(read.AlphaBlend().ImageList(), c.read);
    // The image index is read back in every case, with or without a list.
    EXPECT_EQ(read.AlphaBlend().ImageIndex(), 2);
  }
}

TEST(FaceController, AStoredSettingOfAnUnknownClassIsRefusedAndTheRestRead) {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    // Each setting is a header list of class name and name, followed by a list of its properties.
    const auto entry = [&](const char* className, const char* name) {
      writer.WriteListBegin();
      writer.WriteString(className);
      writer.WriteString(name);
      writer.WriteListEnd();
    };
    writer.WriteListBegin();
    entry("TZCLColorObject", "Farbe");
    writer.WriteListBegin();
    writer.WriteStr("Color");
    writer.WriteInteger(RGB(1, 1, 1));
    writer.WriteListEnd();
    // The unknown class's properties include a nested list, which the reader must step over to
    // reach the next entry.
    entry("TZCLUnbekannt", "Fremd");
    writer.WriteListBegin();
    writer.WriteStr("Farben");
    writer.WriteListBegin();
    writer.WriteInteger(1);
    writer.WriteListEnd();
    writer.WriteStr("Name");
    writer.WriteString("x");
    writer.WriteListEnd();
    entry("tzclctlsettings", "Flags");  // class names are found in any case
    writer.WriteListBegin();
    writer.WriteStr("CtlXP");
    writer.WriteBoolean(false);
    writer.WriteStr("Unbekannt");  // a property the class does not have
    writer.WriteInteger(5);
    writer.WriteListEnd();
    writer.WriteListEnd();
  }
  TZCLCFCSettingObjects pool;
  // An earlier setting, Alt, is replaced by what is read: afterwards the pool holds only the two
  // known settings.
  pool.AddSetting(std::make_unique<TZCLColorObject>(), QStringLiteral("TZCLColorObject"), QStringLiteral("Alt"));
  TMemoryStream in(stream.Bytes());
  TReader reader(in);
  // ReadData returns the class names it refused.
  EXPECT_EQ(pool.ReadData(reader), QStringList{QStringLiteral("TZCLUnbekannt")});
  ASSERT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.NameAt(0), QStringLiteral("Farbe"));
  EXPECT_EQ(SettingNamed<TZCLColorObject>(pool, "Farbe").Color(), RGB(1, 1, 1));
  // CtlXP is read even though an unknown property follows it.
  EXPECT_FALSE(SettingNamed<TZCLCtlSettings>(pool, "Flags").CtlXP());
  EXPECT_EQ(pool.FindSetting(QStringLiteral("Fremd")), nullptr);

  // A damaged stream (cut inside the second entry) leaves the pool as it was.
  const std::vector<std::uint8_t> cut(stream.Bytes().begin(), stream.Bytes().begin() + 45);
  TMemoryStream damaged(cut);
  TReader damagedReader(damaged);
  EXPECT_THROW(pool.ReadData(damagedReader), EReadError);
  // The pool still holds the two settings of the first read, Flags among them.
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_NE(pool.FindSetting(QStringLiteral("Flags")), nullptr);
}

}  // namespace
}  // namespace zyn
