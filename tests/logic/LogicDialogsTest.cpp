// The command, text and parameter dialogs as the installer meets them, and the routines that
// store what they return.

#include "logic/LogicDialogs.h"

#include "logic/GlobalFuncs.h"
#include "logic/SmallLogicDialogs.h"
#include "model/BasisDaten.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/Verbindung.h"
#include "platform/AppHint.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/support/AppFixture.h"
#include "widgets/common/DialogTitle.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

using test::EnsureApp;

class LogicDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ownBasis = !GBasisDaten;
    if (ownBasis) GBasisDaten = std::make_unique<TBasisDaten>();
    TEAFunctionList* list = GBasisDaten->BefehlsListen.Add();
    list->ListName = "Testbefehle";
    auto add = [list](const char* name, int dialog, const char* para, const char* old = "") {
      TEABaseFunction* f = list->AddFunction();
      f->InternalName = name;
      f->DisplayName = std::string("Befehl ") + name;
      f->Dialog = dialog;
      f->ParaText = para;
      f->OldName = old;
    };
    add("EIN", -1, "");
    add("DIMM", 2, "den Dimmwert");
    add("PRIO", 5, "", "Prio alt");
    add("TREPPE", 1, "Dauer;Sekunden;1;600");
    add("HELL", 2, "Helligkeit;Prozent;0;100");
    channel.BefehlsListe = "Testbefehle";
  }
  void TearDown() override {
    SetLogicDialogHook({});
    const int index = GBasisDaten->BefehlsListen.IndexOfList("Testbefehle");
    if (index >= 0) GBasisDaten->BefehlsListen.Delete(index);
    if (ownBasis) GBasisDaten.reset();
  }
  bool ownBasis = false;
  TAusgang channel;
};

// A dialog that is confirmed only with a text that is not blank, neither by OK nor by Enter.
void ExpectConfirmOnlyWithText(QDialog& dialog, QLineEdit* edit, QPushButton* ok) {
  dialog.show();
  QTest::keyClicks(edit, QStringLiteral("   "));
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  QTest::keyClicks(edit, QStringLiteral("Flur"));
  EXPECT_TRUE(ok->isEnabled());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LogicDialogs, RenameOkOnlyWithText) {
  TFrmRename rename;
  ExpectConfirmOnlyWithText(rename, rename.Edit2, rename.BtnOK);
}

// Shown, the rename dialog is as wide as its title "Funktionsbezeichnung ändern" needs.
TEST_F(LogicDialogs, RenameDialogShowsItsWholeTitle) {
  TFrmRename rename;
  rename.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rename));
  EXPECT_GE(rename.width(), TitleWidth(rename.windowTitle()));
  rename.reject();
}

// Every spin edit of the parameter pages shows the largest value of its range whole.
TEST_F(LogicDialogs, ParameterSpinEditsAreWideEnoughForTheirRange) {
  TFrmParameter dialog;
  TParameterForm form;
  for (int kind = 1; kind <= 2; ++kind) {
    PrepareNewParameter(kind, "die Zeit", form);
    for (int i = 1; i <= 14; ++i) {
      form.Spin[static_cast<size_t>(i)].Min = -32768;
      form.Spin[static_cast<size_t>(i)].Max = 65535;
    }
    dialog.Load(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (int i = 1; i <= 14; ++i) {
      TZCLSpinEdit* e = dialog.SpinEdit[static_cast<size_t>(i)];
      if (!e->isVisible()) continue;
      const QFontMetrics metrics(e->font());
      for (const int value : {-32768, 65535}) {
        e->SetValue(value);
        EXPECT_GE(e->TextRect().Width(), metrics.horizontalAdvance(QString::number(value)))
            << "SpinEdit" << i << " (" << e->width() << " wide, at least " << e->minimumWidth() << ", needs "
            << e->WidthForLimits() << ") on page " << dialog.Notebook1->currentIndex() << " cuts " << value;
      }
      // A field of one line, however much taller the dialog's tallest page is, and tall enough for
      // its digits.
      EXPECT_GE(e->TextRect().Height(), metrics.height()) << "SpinEdit" << i << " (" << e->height() << " high) on page "
                                                          << dialog.Notebook1->currentIndex() << " cuts the digits";
      EXPECT_LE(e->height(), 2 * e->fontMetrics().height() + 8)
          << "SpinEdit" << i << " on page " << dialog.Notebook1->currentIndex();
    }
    dialog.hide();
  }
}

// The parameter form stands in the middle of its owner at the size it is shown with, on every
// page (each lays out to another size than the widget's first one).
TEST_F(LogicDialogs, ParameterDialogStandsOverTheMiddleOfItsOwner) {
  QWidget owner;
  owner.setGeometry(40, 60, 1000, 700);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  for (const int kind : {1, 2, 5}) {
    TFrmParameter dialog(&owner);
    TParameterForm form;
    PrepareNewParameter(kind, "die Zeit", form);
    dialog.Load(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    const QPoint off = dialog.geometry().center() - owner.geometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << "page " << dialog.Notebook1->currentIndex() << ": " << dialog.width()
                                        << " x " << dialog.height() << " at " << dialog.x() << ", " << dialog.y();
    dialog.OKButton(dialog.Notebook1->currentIndex())->click();
  }
}

TEST_F(LogicDialogs, InputOkOnlyWithTextAndReturnIgnoredOnBlanks) {
  TFrmInput dialog;
  ExpectConfirmOnlyWithText(dialog, dialog.Edit1, dialog.BtnOK);
  std::string text = "alt";
  SetLogicDialogHook([](QDialog& d) {
    auto& input = static_cast<TFrmInput&>(d);
    input.Edit1->setText(QStringLiteral("Neu"));
    return 2;
  });
  EXPECT_FALSE(InputText("Titel", "Name:", text));
  EXPECT_EQ(text, "alt");
}

// A number a field cannot hold is refused with a message naming the range, whether the user
// presses Return in the field or in the dialog, or leaves the field and clicks OK: the form stays
// open with the field focused and showing what was typed, and nothing else is taken for it. A
// number within the range then closes the form with exactly that number.
TEST_F(LogicDialogs, ParameterFieldsRefuseWhatTheyCannotHold) {
  enum TWay { ReturnInField, ReturnInDialog, LeaveAndClickOK };
  struct TCase {
    const char* name;
    int kind, spin;
    const char* typed;
    TWay way;
    const char* told;
    const char* retyped;
    int stored;
  } cases[] = {
      {"seconds above the range, Return", 1, 1, "99999", ReturnInField,
       "99999 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 1 bis 65535 ein.", "65000", 65000},
      {"seconds above the range, Return in the dialog", 1, 1, "70000", ReturnInDialog,
       "70000 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 1 bis 65535 ein.", "1", 1},
      {"seconds emptied, OK", 1, 1, "", LeaveAndClickOK, "Bitte geben Sie eine Zahl von 1 bis 65535 ein.", "7", 7},
      {"dim value above 255, OK", 2, 2, "300", LeaveAndClickOK,
       "300 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 0 bis 255 ein.", "255", 255},
      {"adjust time below 1, OK", 2, 3, "0", LeaveAndClickOK,
       "0 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 1 bis 160 ein.", "160", 160},
      {"run time above 6535, Return", 5, 4, "9999", ReturnInField,
       "9999 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 1 bis 6535 ein.", "6535", 6535},
  };
  std::vector<QString> messages;
  SetMessageDlgHook([&messages](const QString& text, const QString&, unsigned) {
    messages.push_back(text);
    return IDOK;
  });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    TFrmParameter dialog;
    TParameterForm form;
    ASSERT_TRUE(PrepareNewParameter(c.kind, "die Zeit", form));
    dialog.Load(form);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TZCLSpinEdit* field = dialog.SpinEdit[static_cast<size_t>(c.spin)];
    QPushButton* ok = dialog.OKButton(dialog.Notebook1->currentIndex());
    const auto enter = [&](const char* text, TWay way) {
      field->setFocus();
      field->SelectAll();
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, QString::fromUtf8(text));
      if (way == ReturnInField) {
        QTest::keyClick(field, Qt::Key_Return);
      } else if (way == ReturnInDialog) {
        QTest::keyClick(&dialog, Qt::Key_Return);
      } else {
        ok->setFocus();  // the field is left
        QTest::mouseClick(ok, Qt::LeftButton);
      }
    };
    dialog.setResult(QDialog::Rejected);
    enter(c.typed, c.way);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8(c.told));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(field->Text(), QString::fromUtf8(c.typed));
    EXPECT_TRUE(field->hasFocus());
    enter(c.retyped, c.way);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Store().Spin[static_cast<size_t>(c.spin)].Value, c.stored);
  }
  SetMessageDlgHook({});
}

TEST_F(LogicDialogs, NewLinkParameterIsAskedOnTheKindsPageAndStored) {
  TVerbindung link;
  link.Target().SetFunctionName("DIMM");
  int pages = 0;
  SetLogicDialogHook([&pages](QDialog& d) {
    auto& p = static_cast<TFrmParameter&>(d);
    pages = p.Notebook1->currentIndex();
    EXPECT_EQ(p.Label4->text(), QStringLiteral("Bitte geben Sie den Dimmwert ein"));
    p.SpinEdit[2]->SetValue(128);
    p.SpinEdit[3]->SetValue(10);
    return 1;
  });
  EditLinkParameters(channel, link, lsThen);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(link.TargetParam(), 0x1080);
  EXPECT_TRUE(link.HasTargetParam());
  // A command without parameter shows nothing and clears the side.
  SetLogicDialogHook([](QDialog&) -> int {
    ADD_FAILURE() << "no dialog expected";
    return 1;
  });
  link.ElseTarget().SetFunctionName("EIN");
  link.SetHasElseParam(true);
  EditLinkParameters(channel, link, lsElse);
  EXPECT_FALSE(link.HasElseParam());
  // A stored kind-5 parameter opens filled and takes the change.
  link.Target().SetFunctionName("PRIO");
  SetLogicDialogHook([](QDialog& d) {
    auto& p = static_cast<TFrmParameter&>(d);
    p.RadioGroup[1]->button(3)->setChecked(true);
    p.SpinEdit[4]->SetValue(20);
    return 1;
  });
  EditLinkParameters(channel, link, lsThen);
  EXPECT_EQ(LinkParameterText(link, lsThen, false), "t= 20 Sekunden, Prio=  3, PWL=  0");
  SetLogicDialogHook([](QDialog& d) {
    auto& p = static_cast<TFrmParameter&>(d);
    EXPECT_EQ(p.SpinEdit[4]->Value(), 20);
    EXPECT_EQ(p.RadioGroup[1]->checkedId(), 3);
    p.CheckBox[1]->setChecked(true);
    return 1;
  });
  EXPECT_TRUE(ChangeLinkParameters(link));
  EXPECT_EQ(LinkParameterText(link, lsThen, false), "t= 20 Sekunden, Prio=  3, PWL=  1");
}

// Shows the dialog and types the text over the spin edit's value.
void TypeInto(TFrmParameter& p, int spin, const QString& text) {
  p.show();
  p.SpinEdit[spin]->setFocus();
  p.SpinEdit[spin]->SelectAll();
  QTest::keyClicks(p.SpinEdit[spin], text);
}

// The command list's fields give the prompt, the unit and the range; a value outside that range
// is refused with a message naming it, whether the field is left first or OK is clicked at once,
// or Return is pressed, and the form closes with the value typed next within the range.
TEST_F(LogicDialogs, ParameterTakesCaptionUnitAndRangeFromTheCommandList) {
  std::vector<QString> messages;
  SetMessageDlgHook([&messages](const QString& text, const QString&, unsigned) {
    messages.push_back(text);
    return IDOK;
  });
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave);
    messages.clear();
    TVerbindung link;
    link.Target().SetFunctionName("TREPPE");
    bool ran = false;
    SetLogicDialogHook([&](QDialog& d) {
      auto& p = static_cast<TFrmParameter&>(d);
      ran = true;
      EXPECT_EQ(p.Notebook1->currentIndex(), 0);
      EXPECT_EQ(p.Label1->text(), QStringLiteral("Bitte geben Sie Dauer ein"));
      EXPECT_EQ(p.Label3->text(), QStringLiteral("Sekunden"));
      TypeInto(p, 1, QStringLiteral("700"));
      if (leave) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);  // the field is left: the value
        QApplication::sendEvent(p.SpinEdit[1], &out);           // stays as typed
        EXPECT_EQ(p.SpinEdit[1]->Value(), 700);
      }
      p.OKButton(0)->click();
      EXPECT_NE(p.result(), QDialog::Accepted);
      TypeInto(p, 1, QStringLiteral("600"));
      p.OKButton(0)->click();
      EXPECT_EQ(p.result(), QDialog::Accepted);
      return p.result() == QDialog::Accepted ? 1 : 2;
    });
    EditLinkParameters(channel, link, lsThen);
    EXPECT_TRUE(ran);
    EXPECT_EQ(link.TargetParam(), 600);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral(
                            "700 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 1 bis 600 ein.")});
  }

  // Brightness in percent: the dim value's range and unit.
  TVerbindung dim;
  dim.Target().SetFunctionName("HELL");
  messages.clear();
  SetLogicDialogHook([&](QDialog& d) {
    auto& p = static_cast<TFrmParameter&>(d);
    EXPECT_EQ(p.Label4->text(), QStringLiteral("Bitte geben Sie Helligkeit ein"));
    EXPECT_EQ(p.Label5->text(), QStringLiteral("Prozent"));
    TypeInto(p, 2, QStringLiteral("200"));
    QTest::keyClick(p.SpinEdit[2], Qt::Key_Return);
    EXPECT_NE(p.result(), QDialog::Accepted);
    TypeInto(p, 2, QStringLiteral("100"));
    QTest::keyClick(p.SpinEdit[2], Qt::Key_Return);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(p.Store().Spin[2].Value, 100);
    return 1;
  });
  EditLinkParameters(channel, dim, lsThen);
  EXPECT_EQ(dim.TargetParam() & 0xFF, 100);
  EXPECT_EQ(messages, std::vector<QString>{QStringLiteral(
                          "200 liegt nicht im gültigen Bereich.\nBitte geben Sie eine Zahl von 0 bis 100 ein.")});
  SetMessageDlgHook({});
}

// The form has OK only, on every page: Escape and a close asked for by the window manager leave it
// open; its long hints stay while it is open.
TEST_F(LogicDialogs, ParameterDialogHasNoCancelAndKeepsItsHintsWhileOpen) {
  TFrmParameter dialog;
  TParameterForm form;
  PrepareNewParameter(1, "die Zeit", form);
  dialog.Load(form);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  for (int page = 0; page <= 8; ++page) {
    QStringList captions;
    for (QPushButton* b : dialog.Notebook1->widget(page)->findChildren<QPushButton*>()) captions << b->text();
    EXPECT_EQ(captions, QStringList{QStringLiteral("OK")}) << "page " << page;
  }
  const int before = HintHidePause();
  dialog.show();
  EXPECT_EQ(HintHidePause(), 65535);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.close());
  EXPECT_TRUE(dialog.isVisible());
  dialog.OKButton(0)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(HintHidePause(), before);
}

TEST_F(LogicDialogs, ChooserPreselectsAndCancelReturnsNothing) {
  std::string suffix = "unverändert";
  SetLogicDialogHook([](QDialog& d) {
    auto& c = static_cast<TFrmGetFunction&>(d);
    EXPECT_TRUE(c.BtnCancel->isVisibleTo(&c));
    EXPECT_EQ(c.FC->currentRow(), 2);
    c.close();  // the window's close box
    return c.result() == QDialog::Accepted ? 1 : 2;
  });
  EXPECT_EQ(ChooseOutputFunction(channel, "BEFEHL PRIO", suffix), nullptr);
  EXPECT_EQ(suffix, "unverändert");
  SetLogicDialogHook([](QDialog& d) {
    auto& c = static_cast<TFrmGetFunction&>(d);
    EXPECT_FALSE(c.BtnCancel->isVisibleTo(&c));
    EXPECT_EQ(c.FC->currentRow(), 0);
    c.FC->setCurrentRow(2);
    emit c.FC->itemDoubleClicked(c.FC->currentItem());
    return c.result() == QDialog::Accepted ? 1 : 2;
  });
  TEABaseFunction* chosen = ChooseOutputFunction(channel, "", suffix);
  // A choice that may be abandoned (a drop on a visualisation page) offers "Abbrechen".
  bool offered = false;
  SetLogicDialogHook([&offered](QDialog& d) {
    auto& c = static_cast<TFrmGetFunction&>(d);
    offered = c.BtnCancel->isVisibleTo(&c);
    return 2;
  });
  std::string untouched = "-";
  EXPECT_EQ(ChooseOutputFunction(channel, "", untouched, true), nullptr);
  EXPECT_TRUE(offered);
  EXPECT_EQ(untouched, "-");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->InternalName, "PRIO");
  EXPECT_EQ(suffix, ":Prio alt");
  // A flag uses "Ausgangsfunktionen Merker"; without that list nothing is shown.
  TMerker flag;
  if (!GBasisDaten->BefehlsListen.FindList("Ausgangsfunktionen Merker")) {
    SetLogicDialogHook([](QDialog&) -> int {
      ADD_FAILURE() << "no dialog expected";
      return 1;
    });
    EXPECT_EQ(ChooseOutputFunction(flag, "", suffix), nullptr);
  }
}

TEST_F(LogicDialogs, RangeFromThePageOfDelays) {
  SetLogicDialogHook([](QDialog& d) {
    auto& p = static_cast<TFrmParameter&>(d);
    EXPECT_EQ(p.Notebook1->currentIndex(), 7);
    p.SpinEdit[10]->SetValue(5);
    p.SpinEdit[11]->SetValue(30);
    return 1;
  });
  EXPECT_EQ(InputRange(), "5-30");
}

}  // namespace
}  // namespace zyn

#include "logic/LinkPictures.h"

#include <QImage>

namespace zyn {
namespace {

TEST(LinkPictures, EachKindHasItsOwnPictureAndCrossLinksTheirMark) {
  EnsureApp();
  const QStringList names = {"VERBINDUNG", "VERKNUPF", "VERKNUPFALT", "VERBOVL", "VERKNOVL", "VERKNALTOVL"};
  QList<QImage> images;
  for (const QString& name : names) {
    const QPixmap p = LinkPicture(name);
    ASSERT_FALSE(p.isNull()) << name.toStdString();
    EXPECT_EQ(p.size(), QSize(32, 16));
    images.push_back(p.toImage());
  }
  for (int i = 0; i < images.size(); ++i)
    for (int j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i], images[j]) << i << " " << j;
  EXPECT_TRUE(LinkPicture(QStringLiteral("UNBEKANNT")).isNull());
  // The mark of another control module sits in the top right corner.
  EXPECT_EQ(images[3].pixelColor(29, 2), QColor(220, 0, 0));
  EXPECT_NE(images[0].pixelColor(29, 2), QColor(220, 0, 0));
  TVerbindung link;
  link.SetKind(1);
  link.Target().SetStmNummer(1);
  EXPECT_EQ(LinkBitmap(link).toImage(), images[4]);
}

}  // namespace
}  // namespace zyn
