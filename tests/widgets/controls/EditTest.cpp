#include "ClassicLook.h"
#include "TestSupport.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLBuffer.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>

namespace zyn {
namespace {

using namespace zyn::test;

class EditTest : public ::testing::Test {
 protected:
  zyn::test::TClassicLook fClassic;  // the pictures below are of the classic look
  void SetUp() override {
    EnsureApp();
    ZCLApplication().SetInsertMode(true);
    fWindow = std::make_unique<QWidget>();
    fWindow->resize(400, 100);
    fEdit = new TZCLEdit(fWindow.get());
    fEdit->setGeometry(10, 10, 246, 21);
    fOther = new QLineEdit(fWindow.get());
    fOther->setGeometry(10, 50, 100, 21);
    fEdit->OnChange = [this](QObject*) { ++fChanges; };
  }
  std::unique_ptr<QWidget> fWindow;
  TZCLEdit* fEdit = nullptr;
  QLineEdit* fOther = nullptr;
  int fChanges = 0;
};

TEST_F(EditTest, TextSetterFiresOnceAndNotForAnEqualText) {
  fEdit->SetText(QStringLiteral("C:\\Daten"));
  EXPECT_EQ(fChanges, 1);
  EXPECT_EQ(fEdit->CaretPos(), 1);
  EXPECT_EQ(fEdit->SelLength(), 0);
  fEdit->SetText(QStringLiteral("C:\\Daten"));
  EXPECT_EQ(fChanges, 1);
  fEdit->SetMaxLength(4);
  fEdit->SetText(QStringLiteral("abcdefgh"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("abcd"));  // cut, never refused
}

TEST_F(EditTest, TypingAtMaxLengthLeavesTextSelectionAndUndo) {
  fEdit->SetMaxLength(5);
  fEdit->SetText(QStringLiteral("abcde"));
  fEdit->SetSelStart(2);
  fEdit->SetSelLength(1);
  Type(fEdit, QStringLiteral("XY"));  // X replaces b; Y does not fit
  EXPECT_EQ(fEdit->Text(), QStringLiteral("aXcde"));
  fEdit->SetSelStart(2);
  fEdit->SetSelLength(2);
  QApplication::clipboard()->setText(QStringLiteral("123"));
  fEdit->PasteFromClipboard();  // 3 for 2 would make 6 characters
  EXPECT_EQ(fEdit->Text(), QStringLiteral("aXcde"));
  EXPECT_EQ(fEdit->SelStart(), 2);
  EXPECT_EQ(fEdit->SelLength(), 2);
  fEdit->Undo();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("abcde"));
}

TEST_F(EditTest, UndoWalksBackOneCharacterAtATime) {
  Type(fEdit, QStringLiteral("abc"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("abc"));
  fEdit->Undo();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("ab"));
  fEdit->Undo();
  fEdit->Undo();
  EXPECT_EQ(fEdit->Text(), QString());
  EXPECT_FALSE(fEdit->CanUndo());
  fEdit->Undo();  // an empty stack does nothing
  EXPECT_EQ(fEdit->Text(), QString());
}

TEST_F(EditTest, OverwriteModeReplacesTheCharacterRightOfTheCaret) {
  fEdit->SetText(QStringLiteral("abc"));
  fEdit->SetCaretPos(2);
  Key(fEdit, Qt::Key_Insert);
  EXPECT_FALSE(ZCLApplication().InsertMode());
  Type(fEdit, QStringLiteral("X"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("aXc"));
  Key(fEdit, Qt::Key_Insert);
  EXPECT_TRUE(ZCLApplication().InsertMode());
}

TEST_F(EditTest, KeyCommandsMoveSelectAndDelete) {
  fEdit->SetText(QStringLiteral("zwei Worte"));
  Key(fEdit, Qt::Key_End);
  EXPECT_EQ(fEdit->CaretPos(), 11);
  Key(fEdit, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fEdit->CaretPos(), 6);
  Key(fEdit, Qt::Key_Right, Qt::ShiftModifier);
  Key(fEdit, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(fEdit->SelStart(), 6);
  EXPECT_EQ(fEdit->SelLength(), 2);
  Key(fEdit, Qt::Key_Delete);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("zwei rte"));
  Key(fEdit, Qt::Key_Home);
  Key(fEdit, Qt::Key_Backspace);  // at position 1 nothing happens
  EXPECT_EQ(fEdit->Text(), QStringLiteral("zwei rte"));
  Key(fEdit, Qt::Key_Down);  // Down acts as Right in a plain edit
  EXPECT_EQ(fEdit->CaretPos(), 2);
  Key(fEdit, Qt::Key_Up);
  EXPECT_EQ(fEdit->CaretPos(), 1);
  Key(fEdit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(fEdit->SelLength(), 8);
}

TEST_F(EditTest, DoubleClickSelectsTheWordWithoutTheSpace) {
  ShowActive(*fWindow);
  fEdit->SetText(QStringLiteral("zwei Worte"));
  const int x = fEdit->TextRect().Left + QFontMetrics(fEdit->font()).horizontalAdvance(QStringLiteral("zwei Wo"));
  const QPoint at(x, 10);
  Mouse(fEdit, QEvent::MouseButtonPress, at);
  Mouse(fEdit, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  Mouse(fEdit, QEvent::MouseButtonDblClick, at);
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("Worte"));
}

TEST_F(EditTest, DragMoveOfTheFirstWordToTheEnd) {
  ShowActive(*fWindow);
  fEdit->SetText(QStringLiteral("eins zwei"));
  fEdit->SetSelStart(1);
  fEdit->SetSelLength(4);
  const QFontMetrics fm(fEdit->font());
  const int left = fEdit->TextRect().Left;
  const QPoint inside(left + fm.horizontalAdvance(QStringLiteral("ei")), 10);
  const QPoint end(left + fm.horizontalAdvance(QStringLiteral("eins zwei")) + 5, 10);
  Mouse(fEdit, QEvent::MouseButtonPress, inside);
  Mouse(fEdit, QEvent::MouseMove, end, Qt::NoButton);
  Mouse(fEdit, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fEdit->Text(), QStringLiteral(" zweieins"));
  // Dropping inside the selection only clears it.
  fEdit->SetSelStart(1);
  fEdit->SetSelLength(5);
  const QPoint within(left + fm.horizontalAdvance(QStringLiteral(" zw")), 10);
  Mouse(fEdit, QEvent::MouseButtonPress, within);
  Mouse(fEdit, QEvent::MouseButtonRelease, within, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fEdit->Text(), QStringLiteral(" zweieins"));
  EXPECT_EQ(fEdit->SelLength(), 0);
}

TEST_F(EditTest, AutoSelectOnKeyboardFocusButNotOnMouseFocus) {
  ShowActive(*fWindow);
  fEdit->SetText(QStringLiteral("Pfad"));
  fEdit->SetAutoSelect(true);
  Focus(fOther);
  Focus(fEdit, Qt::TabFocusReason);
  EXPECT_EQ(fEdit->SelLength(), 4);
  EXPECT_EQ(fEdit->CaretPos(), 5);  // select all moves the caret to the end first
  Focus(fOther);
  Mouse(fEdit, QEvent::MouseButtonPress, QPoint(5, 10));
  Mouse(fEdit, QEvent::MouseButtonRelease, QPoint(5, 10), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(fEdit->hasFocus());
  EXPECT_EQ(fEdit->SelLength(), 0);
  Focus(fOther);
  fEdit->SetAutoSelect(false);
  Focus(fEdit, Qt::TabFocusReason);
  EXPECT_EQ(fEdit->SelLength(), 0);
}

TEST_F(EditTest, PasswordCharHidesTextAndDisablesTheClipboard) {
  fEdit->SetText(QStringLiteral("geheim"));
  fEdit->SetPasswordChar(QLatin1Char('*'));
  EXPECT_EQ(fEdit->DisplayText(), QStringLiteral("******"));
  QApplication::clipboard()->setText(QStringLiteral("vorher"));
  fEdit->SelectAll();
  fEdit->CopyToClipboard();
  fEdit->CutToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("geheim"));
}

TEST_F(EditTest, TabOnEnterMovesTheFocusExceptWithCtrl) {
  ShowActive(*fWindow);
  fEdit->SetTabOnEnter(true);
  Focus(fEdit);
  Key(fEdit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(fEdit->hasFocus());
  Key(fEdit, Qt::Key_Return);
  EXPECT_TRUE(fOther->hasFocus());
}

// Without TabOnEnter the edit leaves Enter and Escape to its dialog: the default button takes
// Enter, Escape cancels; the text stays as typed.
TEST(EditKeys, EnterAndEscapeGoToTheDialogsButtons) {
  EnsureApp();
  QDialog dialog;
  auto* edit = new TZCLEdit(&dialog);
  edit->setGeometry(10, 10, 120, 21);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setGeometry(10, 40, 80, 25);
  ok->setDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    ++clicks;
    dialog.accept();
  });
  for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    dialog.setResult(-1);
    ShowActive(dialog);
    Focus(edit);
    Type(edit, QStringLiteral("ab"));
    Key(edit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier,
        key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
    edit->SetText({});
  }
  EXPECT_EQ(clicks, 2);
}

// OEMConvert takes inserted text to the OEM code page and back: what it cannot hold becomes '?'.
TEST_F(EditTest, OemConvertKeepsOnlyWhatTheOemCodePageHolds) {
  const QString text = QStringLiteral("5 € – „Größe“ ½ µ");
  QApplication::clipboard()->setText(text);
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), text);
  fEdit->SetText({});
  fEdit->SetOEMConvert(true);
  fEdit->PasteFromClipboard();
  EXPECT_EQ(fEdit->Text(), QStringLiteral("5 ? ? ?Größe? ½ µ"));
  ShowActive(*fWindow);
  Focus(fEdit);
  Type(fEdit, QStringLiteral("€ä"));
  EXPECT_TRUE(fEdit->Text().endsWith(QStringLiteral("µ?ä")));
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretVisible) {
  ShowActive(*fWindow);
  fEdit->resize(60, 21);
  Focus(fEdit);
  Type(fEdit, QStringLiteral("ein sehr langer Ordnername"));
  EXPECT_GT(fEdit->ScrollX(), 0);
  fEdit->SelectAll();
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_EQ(fEdit->ScrollX(), 0);
}

// Without the focus the view stays where it is; the caret is placed and the text scrolled when
// the focus comes.
TEST_F(EditTest, CaretAndScrollFollowOnlyWhileFocused) {
  ShowActive(*fWindow);
  Focus(fOther);
  fEdit->resize(60, 21);
  fEdit->SetText(QStringLiteral("ein sehr langer Ordnername"));
  fEdit->SetCaretPos(static_cast<int>(fEdit->Text().size()) + 1);
  EXPECT_EQ(fEdit->ScrollX(), 0);
  fEdit->resize(61, 21);
  EXPECT_EQ(fEdit->ScrollX(), 0);
  Focus(fEdit);
  EXPECT_GT(fEdit->ScrollX(), 0);
  const QRect text = ToQRect(fEdit->TextRect());
  EXPECT_TRUE(text.adjusted(0, 0, 2, 0).contains(fEdit->CaretX(), text.top())) << fEdit->CaretX();
}

// A scrolled text is drawn only inside the text rectangle: the one-pixel margins of the text
// area left and right of it keep the background at every scroll position.
TEST_F(EditTest, ScrolledTextStaysOffTheMargins) {
  ShowActive(*fWindow);
  fEdit->resize(60, 21);
  Focus(fEdit);
  const TRect t = fEdit->TextRect();
  int scrolled = 0;
  for (int i = 0; i < 30; ++i) {
    Type(fEdit, QStringLiteral("W"));
    if (fEdit->ScrollX() == 0) continue;
    ++scrolled;
    const QImage image = Render(fEdit);
    for (int y = t.Top; y < t.Bottom; ++y)
      for (int x : {t.Left - 1, t.Right}) {
        ASSERT_EQ(FromQColor(image.pixelColor(x, y)), ColorToRGB(clWindow)) << x << "," << y << " after " << i + 1;
      }
  }
  EXPECT_GT(scrolled, 10);
}

TEST_F(EditTest, AutoSizeHeightFollowsTheFont) {
  QFont f = fEdit->font();
  f.setPixelSize(13);
  fEdit->setFont(f);
  fEdit->SetAutoSize(true);
  EXPECT_EQ(fEdit->height(), QFontMetrics(f).height() * 5 / 4 + 5);
}

TEST_F(EditTest, DefaultMenuHasTheSevenLines) {
  fEdit->SetText(QStringLiteral("abc"));
  std::unique_ptr<QMenu> menu(fEdit->CreateDefaultMenu(nullptr));
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(texts, (QStringList{"&Undo", "-", "&Cut", "&Copy", "&Paste", "&Delete", "-", "Select all"}));
  EXPECT_FALSE(menu->actions()[2]->isEnabled());  // no selection to cut
  EXPECT_TRUE(menu->actions()[7]->isEnabled());
}

// An edit that takes no text (a spin edit whose editor is off) offers neither cut, paste nor
// delete in its menu, and its menu's commands change nothing.
TEST_F(EditTest, TheDefaultMenuChangesNoTextWhereTheEditTakesNone) {
  auto* spin = new TZCLSpinEdit(fWindow.get());
  spin->SetMaxValue(10000);
  spin->SetValue(1234);
  spin->SetEditorEnabled(false);
  spin->SelectAll();
  QApplication::clipboard()->setText(QStringLiteral("99"));
  std::unique_ptr<QMenu> menu(spin->CreateDefaultMenu(nullptr));
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 8);
  EXPECT_FALSE(actions[2]->isEnabled());  // cut
  EXPECT_TRUE(actions[3]->isEnabled());   // copy
  EXPECT_FALSE(actions[4]->isEnabled());  // paste
  EXPECT_FALSE(actions[5]->isEnabled());  // delete
  for (const int i : {2, 4, 5}) actions[i]->trigger();
  EXPECT_EQ(spin->Text(), QStringLiteral("1234"));
  actions[3]->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1234"));
  // With the editor on, the same menu cuts.
  spin->SetEditorEnabled(true);
  menu.reset(spin->CreateDefaultMenu(nullptr));
  ASSERT_TRUE(menu->actions()[2]->isEnabled());
  menu->actions()[2]->trigger();
  EXPECT_NE(spin->Text(), QStringLiteral("1234"));
}

// A fine wheel or a touchpad sends parts of a notch: they add up, the form hears one event per
// whole notch, and a part that makes no whole notch is left to the parent.
TEST_F(EditTest, TheWheelEventsComeOncePerWholeNotch) {
  int ups = 0, downs = 0;
  fEdit->OnMouseWheelUp = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool& handled) {
    ++ups;
    handled = true;
  };
  fEdit->OnMouseWheelDown = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool& handled) {
    ++downs;
    handled = true;
  };
  EXPECT_FALSE(Wheel(fEdit, 60));
  EXPECT_EQ(ups, 0);
  EXPECT_TRUE(Wheel(fEdit, 60));
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(Wheel(fEdit, -300));
  EXPECT_EQ(downs, 2);
  EXPECT_TRUE(Wheel(fEdit, -60));  // with the part left over, a whole notch
  EXPECT_EQ(downs, 3);
  EXPECT_EQ(ups, 1);
}

// The menu that the right button's release shows, and a click on its entry as a user clicks it: the
// menu goes, and then the entry's command runs.
QMenu* RightClickMenu(TZCLBaseEdit* edit, QPoint at) {
  Mouse(edit, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  Mouse(edit, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  QApplication::processEvents();
  for (QMenu* m : edit->findChildren<QMenu*>())
    if (m->isVisible()) return m;
  return nullptr;
}

void ClickEntry(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) {
      const QPoint at = menu->actionGeometry(a).center();
      Mouse(menu, QEvent::MouseButtonPress, at);
      Mouse(menu, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      QApplication::processEvents();
      return;
    }
  ADD_FAILURE() << "no entry " << text.toStdString();
}

// A context menu takes the keyboard while it is up and gives it back when it goes, yet the focus
// stays with the edit: no leaving and no entering, and the text is not selected anew when the
// menu goes, so that the entry's command acts on the part the user selected.
TEST_F(EditTest, TheContextMenuActsOnThePartSelectedAndNeitherLeavesNorEntersTheEdit) {
  ShowActive(*fWindow);
  fEdit->SetAutoSelect(true);
  QStringList heard;
  fEdit->OnEnter = [&](QObject*) { heard << "enter"; };
  fEdit->OnExit = [&](QObject*) { heard << "exit"; };
  fEdit->OnAfterEnter = [&](QObject*) { heard << "after enter"; };
  fEdit->OnAfterExit = [&](QObject*) { heard << "after exit"; };
  const struct {
    const char* Entry;
    const char* Text;
    const char* Clipboard;
  } cases[] = {{"&Delete", "/home/zyn/Pro", "vorher"},
               {"&Cut", "/home/zyn/Pro", "jekte"},
               {"&Copy", "/home/zyn/Projekte", "jekte"}};
  for (const auto& c : cases) {
    fEdit->SetText(QStringLiteral("/home/zyn/Projekte"));
    Focus(fEdit, Qt::MouseFocusReason);
    ASSERT_TRUE(fEdit->hasFocus());
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    fEdit->SetSelStart(14);  // "jekte"
    fEdit->SetSelLength(5);
    heard.clear();
    QMenu* menu = RightClickMenu(fEdit, QPoint(40, 10));
    ASSERT_NE(menu, nullptr) << c.Entry;
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    ClickEntry(menu, QString::fromUtf8(c.Entry));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(fEdit->Text(), QString::fromUtf8(c.Text)) << c.Entry;
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.Clipboard)) << c.Entry;
    EXPECT_TRUE(fEdit->hasFocus()) << c.Entry;
    EXPECT_TRUE(heard.isEmpty()) << c.Entry << ": " << heard.join(QStringLiteral(", ")).toStdString();
  }
  // Leaving for real is heard as before.
  Focus(fOther);
  EXPECT_EQ(heard, (QStringList{"exit", "after exit"}));
}

// A number typed beyond the limit stays as typed while the menu is up: the menu's copy takes the
// part selected, and the value is taken within the limits only when the focus really goes.
TEST_F(EditTest, ASpinEditsTypedNumberOutlivesItsContextMenu) {
  ShowActive(*fWindow);
  auto* spin = new TZCLSpinEdit(fWindow.get());
  spin->setGeometry(10, 80, 120, 21);
  spin->show();
  int changes = 0;
  spin->OnChange = [&](QObject*) { ++changes; };
  Focus(spin, Qt::MouseFocusReason);
  spin->SelectAll();
  Type(spin, QStringLiteral("150"));
  ASSERT_EQ(spin->Text(), QStringLiteral("150"));
  spin->SetSelStart(1);
  spin->SetSelLength(2);
  QApplication::clipboard()->clear();
  const int typed = changes;
  QMenu* menu = RightClickMenu(spin, QPoint(20, 10));
  ASSERT_NE(menu, nullptr);
  ClickEntry(menu, QStringLiteral("&Copy"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("15"));
  EXPECT_EQ(spin->Text(), QStringLiteral("150"));
  EXPECT_EQ(changes, typed);
  Focus(fOther);
  EXPECT_EQ(spin->Text(), QStringLiteral("100"));
}

// The context-menu key and Shift+F10 open the edit's own menu; a mouse's request stays with the
// edit too (the right button's release shows the menu), so the parent shows none of its own.
TEST_F(EditTest, KeyboardOpensTheDefaultMenu) {
  ShowActive(*fWindow);
  fEdit->SetText(QStringLiteral("abc"));
  Focus(fEdit);
  auto openMenu = [this]() -> QMenu* {
    for (QMenu* m : fEdit->findChildren<QMenu*>())
      if (m->isVisible()) return m;
    return nullptr;
  };
  auto closeMenu = [&] {
    QMenu* m = openMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->actions().size(), 8);
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openMenu(), nullptr);
  };
  Key(fEdit, Qt::Key_F10, Qt::ShiftModifier);
  closeMenu();
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), fEdit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(fEdit, &key);
  EXPECT_TRUE(key.isAccepted());
  closeMenu();
  Key(fEdit, Qt::Key_F10);  // F10 alone is no menu key
  EXPECT_EQ(openMenu(), nullptr);
  int parentMenus = 0;
  fWindow->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(fWindow.get(), &QWidget::customContextMenuRequested, [&] { ++parentMenus; });
  QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5), fEdit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(fEdit, &mouse);
  EXPECT_EQ(parentMenus, 0);
  EXPECT_EQ(openMenu(), nullptr);
  fEdit->SetOptions(eoSuppressDefaultMenu);
  Key(fEdit, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(openMenu(), nullptr);
}

TEST_F(EditTest, PaintsTextSelectionAndBorder) {
  ShowActive(*fWindow);
  fEdit->SetText(QStringLiteral("WWWW"));
  fEdit->SetHideSelection(false);
  fEdit->SelectAll();
  const QImage image = Render(fEdit);
  const TRect t = fEdit->TextRect();
  EXPECT_EQ(FromQColor(image.pixelColor(0, 10)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(image.pixelColor(1, 10)), ColorToRGB(cl3DDkShadow));
  bool highlight = false;
  for (int x = t.Left; x < t.Left + 20; ++x)
    highlight |= FromQColor(image.pixelColor(x, t.Top + 1)) == ColorToRGB(clHighlight);
  EXPECT_TRUE(highlight);
  EXPECT_EQ(FromQColor(image.pixelColor(t.Right - 2, t.Top + 2)), ColorToRGB(clWindow));
  // Disabled, the text area keeps the edit's colour, as the rest of its face.
  fEdit->setEnabled(false);
  const QImage disabled = Render(fEdit);
  EXPECT_EQ(FromQColor(disabled.pixelColor(t.Right - 2, t.Top + 2)), ColorToRGB(clWindow));
  EXPECT_EQ(FromQColor(disabled.pixelColor(t.Left, t.Bottom - 1)), ColorToRGB(clWindow));
}

}  // namespace
}  // namespace zyn

#include "widgets/controls/ZCLSpeedButton.h"

namespace zyn {
namespace {

TEST_F(EditTest, CustomButtonsSitInsideTheRightEdgeAndReportClicks) {
  ShowActive(*fWindow);
  const int before = fEdit->TextArea().Right;
  auto* first = fEdit->AddCustomButton();
  fEdit->AddCustomButton();
  EXPECT_EQ(fEdit->TextArea().Right, before - 2 * 16 - 1);
  // Classic look: the buttons of the window border start at the top.
  EXPECT_EQ(first->Button()->geometry(), QRect(fEdit->TextArea().Right + 1, 0, 16, 17));
  EXPECT_EQ(fEdit->CustomButton(1)->Button()->x(), fEdit->TextArea().Right + 17);
  std::vector<std::string> calls;
  fEdit->CustomButton(1)->OnClick = [&](QObject*, int index) { calls.push_back("item " + std::to_string(index)); };
  fEdit->OnBtnClick = [&](QObject*, TZCLSpeedButton* b, int index) {
    calls.push_back("edit " + std::to_string(index) + (b == fEdit->CustomButton(1)->Button() ? " same" : " other"));
  };
  Click(fEdit->CustomButton(1)->Button(), QPoint(3, 3));
  EXPECT_EQ(calls, (std::vector<std::string>{"item 1", "edit 1 same"}));
  fEdit->DeleteCustomButton(0);
  EXPECT_EQ(fEdit->CustomButton(0)->Index(), 0);
  EXPECT_EQ(fEdit->TextArea().Right, before - 16 - 1);
}

// A button whose click handler deletes it: the click ends on a live button, the edit's handler
// still gets it, and it is freed afterwards.
TEST_F(EditTest, CustomButtonDeletedByItsOwnClick) {
  ShowActive(*fWindow);
  const int before = fEdit->TextArea().Right;
  fEdit->AddCustomButton();
  fEdit->AddCustomButton();
  QPointer<TZCLSpeedButton> button = fEdit->CustomButton(0)->Button();
  fEdit->CustomButton(0)->OnClick = [this](QObject*, int index) { fEdit->DeleteCustomButton(index); };
  TZCLSpeedButton* reported = nullptr;
  fEdit->OnBtnClick = [&](QObject*, TZCLSpeedButton* b, int) { reported = b; };
  Click(button, QPoint(3, 3));
  EXPECT_EQ(reported, button.data());
  ASSERT_EQ(fEdit->CustomButtonCount(), 1);
  EXPECT_EQ(fEdit->CustomButton(0)->Button()->Tag(), 0);
  EXPECT_EQ(fEdit->TextArea().Right, before - 16 - 1);
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(button);
}

}  // namespace
}  // namespace zyn

#include "widgets/controls/ZCLEditAutoComplete.h"

namespace zyn {
namespace {

// The completion component ac in mode over the entries of list, assigned to edit.
void UseCompletion(TZCLEdit* edit, TZCLStringList& list, TZCLEditAutoComplete& ac, TZCLAutoCompleteModes mode,
                   const QStringList& entries) {
  list.Item(list.AddItem())->Items = entries;
  ac.SetStringList(&list);
  ac.SetMode(mode);
  edit->SetAutoComplete(&ac);
}

TEST_F(EditTest, TextCompletionSelectsTheCompletedRestAndAddsUnknownTexts) {
  ShowActive(*fWindow);
  TZCLStringList list;
  TZCLEditAutoComplete ac;
  UseCompletion(fEdit, list, ac, amText, QStringList{"Projekte", "Programme"});
  ac.SetAddUnknownOn(aaControlReturn | aaControlExit);
  Focus(fEdit);
  Type(fEdit, QStringLiteral("Proj"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Projekte"));
  EXPECT_EQ(fEdit->CaretPos(), 5);
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("ekte"));
  // Backspace takes the completed rest and the typed "j": the shorter "Pro" is completed again.
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Projekte"));
  EXPECT_EQ(fEdit->CaretPos(), 4);
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("jekte"));
  fEdit->SetSelStart(1);
  fEdit->SetSelLength(8);
  Key(fEdit, Qt::Key_Delete);  // nothing left to complete
  EXPECT_EQ(fEdit->Text(), QString());
  Type(fEdit, QStringLiteral("Prog"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Programme"));
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Projekte"));  // "Pro": the first entry again
  fEdit->SetText(QStringLiteral("Vorlagen"));
  Key(fEdit, Qt::Key_Return);
  EXPECT_EQ(list.Item(0)->Items.size(), 3);
  QString offered;
  ac.OnAdd = [&](QObject*, QWidget*, QString& text, bool& add, TZCLStringList*&) {
    offered = text;
    add = false;
  };
  fEdit->SetText(QStringLiteral("Daten"));
  Focus(fOther);
  EXPECT_EQ(offered, QStringLiteral("Daten"));
  EXPECT_EQ(list.Item(0)->Items.size(), 3);
}

}  // namespace
}  // namespace zyn

#include <QLabel>

namespace zyn {
namespace {

TEST_F(EditTest, AttachedLabelFollowsTheEdit) {
  ShowActive(*fWindow);
  auto* label = new QLabel(QStringLiteral("Projektpfad"), fWindow.get());
  label->resize(80, 13);
  fEdit->SetSubLabel(label);
  EXPECT_EQ(label->geometry(), QRect(10, 10 - 13 - 3, 80, 13));
  fEdit->SetLabelPosition(2);
  EXPECT_EQ(label->geometry(), QRect(10 - 80 - 3, 10, 80, 13));
  fEdit->SetLabelSizeFollow(true);
  EXPECT_EQ(label->height(), 21);
  fEdit->move(200, 40);
  EXPECT_EQ(label->pos(), QPoint(200 - 80 - 3, 40));
  fEdit->setEnabled(false);
  EXPECT_FALSE(label->isEnabled());
  fEdit->hide();
  EXPECT_TRUE(label->isHidden());
  fEdit->show();
  EXPECT_FALSE(label->isHidden());
  fEdit->setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
  // A new parent takes the label along.
  QWidget other(fWindow.get());
  other.setGeometry(0, 0, 400, 100);
  fEdit->setParent(&other);
  EXPECT_EQ(label->parentWidget(), &other);
  EXPECT_EQ(label->pos(), QPoint(200 - 80 - 3, 40));
  fEdit->show();
  EXPECT_FALSE(label->isHidden());
  fEdit->setParent(fWindow.get());  // back before the window frees its children
  EXPECT_EQ(label->parentWidget(), fWindow.get());
}

TEST_F(EditTest, PopupSuggestsSortedEntriesAndTakesUpDownEnterAndEsc) {
  ShowActive(*fWindow);
  TZCLStringList list;
  TZCLEditAutoComplete ac;
  UseCompletion(fEdit, list, ac, amPopup, QStringList{"Projekte", "Programme", "Daten", "Protokolle"});
  Focus(fEdit);
  Type(fEdit, QStringLiteral("Pr"));
  ASSERT_TRUE(ac.PopupOpen());
  QListWidget* popup = ac.Popup();
  ASSERT_EQ(popup->count(), 3);
  EXPECT_EQ(popup->item(0)->text(), QStringLiteral("Programme"));
  EXPECT_EQ(popup->item(2)->text(), QStringLiteral("Protokolle"));
  EXPECT_EQ(popup->width(), fEdit->width());
  EXPECT_EQ(popup->height(), (popup->fontMetrics().height() + 2) * 3 + 5);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Pr"));  // the popup does not complete the text itself
  Key(fEdit, Qt::Key_Down);
  Key(fEdit, Qt::Key_Down);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Projekte"));
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("Projekte"));
  Key(fEdit, Qt::Key_Up);
  Key(fEdit, Qt::Key_Up);  // not above the first entry
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Programme"));
  Key(fEdit, Qt::Key_Escape);  // the typed text comes back
  EXPECT_FALSE(ac.PopupOpen());
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Pr"));
  fEdit->SetSelLength(0);
  fEdit->SetCaretPos(3);
  Type(fEdit, QStringLiteral("o"));
  ASSERT_TRUE(ac.PopupOpen());
  Key(fEdit, Qt::Key_Down);
  Key(fEdit, Qt::Key_Return);
  EXPECT_FALSE(ac.PopupOpen());
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Programme"));
  // A text that matches nothing leaves the list as it is; an empty text closes it.
  fEdit->SetText(QString());
  Type(fEdit, QStringLiteral("D"));
  ASSERT_TRUE(ac.PopupOpen());
  Type(fEdit, QStringLiteral("x"));
  EXPECT_TRUE(ac.PopupOpen());
  Key(fEdit, Qt::Key_Backspace);
  Key(fEdit, Qt::Key_Backspace);
  EXPECT_FALSE(ac.PopupOpen());
  // Focus loss puts the typed text back and closes the list.
  Type(fEdit, QStringLiteral("Pro"));
  Key(fEdit, Qt::Key_Down);
  Focus(fOther);
  EXPECT_FALSE(ac.PopupOpen());
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Pro"));
}

// An edit destroyed while its suggestion list is open takes the list off the desktop.
TEST_F(EditTest, DestroyedEditClosesItsSuggestionList) {
  ShowActive(*fWindow);
  TZCLStringList list;
  TZCLEditAutoComplete ac;
  UseCompletion(fEdit, list, ac, amPopup, QStringList{"Projekte", "Programme"});
  Focus(fEdit);
  Type(fEdit, QStringLiteral("Pr"));
  ASSERT_TRUE(ac.PopupOpen());
  QPointer<QListWidget> popup = ac.Popup();
  // Another edit of the same component leaves the list alone when it goes.
  delete new TZCLEdit(fWindow.get());
  EXPECT_TRUE(ac.PopupOpen());
  delete fEdit;
  fEdit = nullptr;
  EXPECT_FALSE(ac.PopupOpen());
  EXPECT_TRUE(!popup || !popup->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(popup);
}

TEST_F(EditTest, GetLineNeverWritesPastTheCallersBuffer) {
  fEdit->SetText(QStringLiteral("Grüße"));
  char buffer[8];
  std::memset(buffer, '#', sizeof(buffer));
  EXPECT_EQ(fEdit->GetLine(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "Gr\xFC");
  EXPECT_EQ(buffer[3], '#');  // nothing beyond the given size
  EXPECT_EQ(fEdit->GetLine(buffer, 8), 5);
  EXPECT_EQ(std::string(buffer, 5),
            "Gr\xFC\xDF"
            "e");
  EXPECT_EQ(buffer[5], '#');
  EXPECT_EQ(fEdit->GetLine(buffer, 0), 0);
  EXPECT_EQ(fEdit->GetLine(nullptr, 8), 0);
}

TEST_F(EditTest, CaretBlinksWithoutTouchingTheDesktopBlinkTime) {
  const int desktop = QApplication::cursorFlashTime();
  fEdit->Caret().SetBlinkRate(530);
  fWindow->show();
  fEdit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::cursorFlashTime(), desktop);
  // The caret's timer comes from the library's timers: its own at the blink rate, or one of the
  // application's pool, rounded up to the pool's 50 ms.
  EXPECT_TRUE(fEdit->CaretBlinking());
  EXPECT_EQ(fEdit->CaretTimerInterval(), 530);
  fOther->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::cursorFlashTime(), desktop);
  EXPECT_EQ(fEdit->Caret().BlinkRate(), 530);
  EXPECT_FALSE(fEdit->CaretBlinking());
  fEdit->SetUseGlobalTimer(true);
  const int pooled = ZCLApplication().GlobalPool().ItemCount();
  fEdit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(fEdit->CaretTimerInterval(), 550);
  EXPECT_EQ(ZCLApplication().GlobalPool().ItemCount(), pooled + 1);
  fOther->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ZCLApplication().GlobalPool().ItemCount(), pooled);
}

// The text's 3D effect: drawn through the caption routine (the shadow in its colour), its shadow in
// the text height, its depth in the caret's place.
TEST_F(EditTest, Font3DShowsItsShadowAndMovesTheCaret) {
  ShowActive(*fWindow);
  fEdit->SetText(QStringLiteral("WWW"));
  Focus(fEdit);
  fEdit->SetCaretPos(1);
  const int plainHeight = fEdit->TextHeightOfFont();
  const int plainCaret = fEdit->CaretX();
  int changes = 0;
  fEdit->Font3D().OnChange = [&, previous = fEdit->Font3D().OnChange](QObject* sender) {
    ++changes;
    previous(sender);
  };
  fEdit->Font3D().SetCaptionColor(1, clRed);
  fEdit->Font3D().SetDepth(1, 2);
  fEdit->Font3D().SetStyle(tdShadow);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(fEdit->TextHeightOfFont(), plainHeight + 2);
  const QImage image = Render(fEdit);
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() > 150 && c.green() < 110 && c.blue() < 110;  // the shadow, smoothed at its edges
    }
  EXPECT_GT(red, 10);
  fEdit->Font3D().SetStyle(tdSunken);  // the sunken styles move the caret by the shadow depth
  EXPECT_EQ(fEdit->CaretX(), plainCaret + 2);
  EXPECT_EQ(fEdit->TextHeightOfFont(), plainHeight);
}

TEST_F(EditTest, UndoRecordsRoundTripThroughTheBufferStream) {
  Type(fEdit, QStringLiteral("aä"));
  ASSERT_EQ(fEdit->UndoCount(), 2);
  const TZCLBufferBytes stream = fEdit->SaveUndoToStream();
  // Length 23, the signature with its zero, then the items oldest first.
  ASSERT_GE(stream.size(), 27u);
  EXPECT_EQ(stream[0], 23);
  EXPECT_EQ(stream[1] | stream[2] | stream[3], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.data() + 4), 23),
            std::string("@ZCLBufferStream-V0.1@", 23));
  const auto items = ReadBufferStream(stream);
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0][4], 'a');   // the first typed character comes first
  EXPECT_EQ((*items)[1][4], 0xE4);  // ä in Windows-1252
  fEdit->EmptyUndoBuffer();
  EXPECT_FALSE(fEdit->CanUndo());
  TZCLBufferBytes broken = stream;
  broken[10] = 'X';
  EXPECT_FALSE(fEdit->LoadUndoFromStream(broken));
  EXPECT_EQ(fEdit->UndoCount(), 0);
}

TEST(ZCLBuffer, LimitsCircleModeAndTruncatedStreams) {
  TZCLDynLIFOBuffer<int> buffer;
  std::vector<int> freed;
  buffer.OnFreeItem = [&](int& v) { freed.push_back(v); };
  buffer.SetMaxEntries(2);
  buffer.SetCircleMode(false);
  EXPECT_TRUE(buffer.Push(1));
  EXPECT_TRUE(buffer.Push(2));
  EXPECT_FALSE(buffer.Push(3));  // full without circle mode
  buffer.SetCircleMode(true);
  EXPECT_TRUE(buffer.Push(3));  // drops the oldest
  EXPECT_EQ(freed, std::vector<int>{1});
  EXPECT_EQ(*buffer.Pop(), 3);
  EXPECT_EQ(*buffer.Pop(), 2);
  EXPECT_FALSE(buffer.Pop().has_value());
  buffer.SetMaxEntries(1);
  buffer.Push(7);
  buffer.Push(8);  // a buffer of one entry is cleared first
  EXPECT_EQ(buffer.Count(), 1);
  EXPECT_EQ(freed, (std::vector<int>{1, 7}));

  TZCLBufferBytes stream = WriteBufferStream({{1, 2, 3}, {}, {9}});
  EXPECT_EQ(stream.size(), 4u + 23u + 4u + 3u + 4u + 4u + 1u);
  auto items = ReadBufferStream(stream);
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(items->size(), 3u);
  stream.pop_back();  // the last item is cut: the items before it stay
  items = ReadBufferStream(stream);
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(items->size(), 2u);
  EXPECT_FALSE(ReadBufferStream(TZCLBufferBytes{1, 2}).has_value());
}

TEST_F(EditTest, EditControlMessagesAnswerAsTheEngine) {
  fEdit->SetText(QStringLiteral("Projekt"));
  EXPECT_EQ(fEdit->EditMessage(WM_GETTEXTLENGTH, 0, 0), 7);
  EXPECT_EQ(fEdit->EditMessage(EM_GETLINECOUNT, 0, 0), 1);
  fEdit->EditMessage(EM_SETSEL, 2, 5);
  std::uint32_t start = 99, end = 99;
  const auto packed =
      fEdit->EditMessage(EM_GETSEL, reinterpret_cast<std::uintptr_t>(&start), reinterpret_cast<std::intptr_t>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(packed, (5 << 16) | 2);
  EXPECT_EQ(fEdit->SelText(), QStringLiteral("oje"));
  fEdit->EditMessage(EM_REPLACESEL, 1, reinterpret_cast<std::intptr_t>("\xE4"));
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Präkt"));
  EXPECT_EQ(fEdit->EditMessage(EM_CANUNDO, 0, 0), 1);
  fEdit->EditMessage(EM_SETSEL, 0, -1);
  EXPECT_EQ(fEdit->SelLength(), 5);
  fEdit->EditMessage(EM_SETSEL, static_cast<std::uintptr_t>(-1), 0);
  EXPECT_EQ(fEdit->SelLength(), 0);
  // The line copy stops at the size word of the caller's buffer.
  char buffer[8];
  std::memset(buffer, '#', sizeof(buffer));
  const std::uint16_t size = 3;
  std::memcpy(buffer, &size, sizeof(size));
  EXPECT_EQ(fEdit->EditMessage(EM_GETLINE, 0, reinterpret_cast<std::intptr_t>(buffer)), 3);
  EXPECT_EQ(std::string(buffer, 3), "Pr\xE4");
  EXPECT_EQ(buffer[3], '#');
  fEdit->EditMessage(EM_LIMITTEXT, 4, 0);
  EXPECT_EQ(fEdit->EditMessage(EM_GETLIMITTEXT, 0, 0), 4);
  EXPECT_EQ(fEdit->EditMessage(EM_SETREADONLY, 1, 0), 1);
  EXPECT_TRUE(fEdit->ReadOnly());
  fEdit->EditMessage(EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_EQ(fEdit->EditMessage(EM_CANUNDO, 0, 0), 0);
  EXPECT_EQ(fEdit->EditMessage(EM_POSFROMCHAR, 0, 0), fEdit->TextRect().Left);
  // Text by message (Windows-1252), typing by message, the password character's messages.
  fEdit->SetReadOnly(false);
  fEdit->SetMaxLength(0);
  EXPECT_EQ(fEdit->EditMessage(WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>("Gr\xFC\xDF")), 1);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Grüß"));
  char text[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(fEdit->EditMessage(WM_GETTEXT, sizeof(text), reinterpret_cast<std::intptr_t>(text)), 3);
  EXPECT_EQ(std::string(text, 4), std::string("Gr\xFC\0", 4));
  fEdit->SetCaretPos(5);
  fEdit->EditMessage(WM_CHAR, 0xE4, 0);
  EXPECT_EQ(fEdit->Text(), QStringLiteral("Grüßä"));
  EXPECT_EQ(fEdit->EditMessage(EM_GETPASSWORDCHAR, 0, 0), 0);
  fEdit->EditMessage(EM_SETPASSWORDCHAR, '*', 0);
  EXPECT_EQ(fEdit->PasswordChar(), QLatin1Char('*'));
  EXPECT_EQ(fEdit->DisplayText(), QStringLiteral("*****"));
  EXPECT_EQ(fEdit->EditMessage(EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(fEdit->EditMessage(WM_ERASEBKGND, 0, 0), 1);
}

}  // namespace
}  // namespace zyn
