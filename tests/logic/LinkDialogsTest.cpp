// The builder, the details dialog and the small logic dialogs, opened from the direct-link page
// as the installer opens them.

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/ZYNFunction.h"
#include "logic/FrmVerbDetail.h"
#include "logic/FrmVerknwahl.h"
#include "logic/LinkListView.h"
#include "logic/LogicDialogs.h"
#include "logic/SmallLogicDialogs.h"
#include "model/Merker.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "platform/MessageDlg.h"
#include "tests/logic/LinkPageFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>

namespace zyn::test {
namespace {

class LinkDialogs : public LinkPageTest {
 protected:
  // A plain link from input 0 to output 1, selected in the list.
  TVerbindung* PlainLink() {
    SelectInput("INP", 0);
    SelectOutputs("OUT", {0});
    page->BtnVerbinde->click();
    page->LVerbindungen->setCurrentRow(0);
    return page->LVerbindungen->LinkAt(0);
  }
  TEingang* Input(int n) { return Stm(0).Module.FindModul("INP", 1)->FindEingang(n); }
  // Flags "Merker n" at the numbers from to to - 1 in control module 0.
  void AddFlags(int from, int to) {
    for (int n = from; n < to; ++n) {
      auto flag = std::make_unique<TMerker>();
      flag->SetInternalName("EXTRA" + std::to_string(n));
      flag->SetDisplayName("Merker " + std::to_string(n));
      flag->SetAdresse(n);
      Stm(0).Merker.Add(std::move(flag));
    }
  }
};

TEST_F(LinkDialogs, BuilderSetsKindOrAndElseAndConvertsBack) {
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  dialogs.push_back([this](QDialog& d) {
    auto& b = dynamic_cast<TFrmVerknwahl&>(d);
    EXPECT_FALSE(b.BtnOK->isEnabled());
    EXPECT_FALSE(b.BtnConvert->isEnabled());
    // Input channels and clocks are refused as ELSE targets; a flag is taken.
    EXPECT_FALSE(b.SonstEdit->Accepts(b.NodeOf(Input(1))));
    EXPECT_TRUE(b.SonstEdit->Accepts(b.NodeOf(Stm(0).Merker.FindByAddress(0))));
    b.DropCondition(Input(1));
    b.DropCondition(Input(2));
    EXPECT_TRUE(b.RGType->isEnabled());
    b.RbOder->setChecked(true);
    EXPECT_EQ(b.Work().LogicOr(), 1);
    b.DeleteCondition(1);  // one left: back to UND
    EXPECT_TRUE(b.RbUnd->isChecked());
    EXPECT_EQ(b.Work().LogicOr(), 0);
    b.ToggleCondition(0);  // EIN becomes AUS
    b.DropElse(Stm(0).Merker.FindByAddress(0));
    EXPECT_TRUE(b.ElseDelete->isEnabled());
    b.BtnOK->click();
    return 1;
  });
  page->ConvertClick();
  ASSERT_EQ(page->LVerbindungen->LinkAt(0), link);
  EXPECT_EQ(link->Kind(), 2);
  EXPECT_EQ(link->GetLogicCount(), 1);
  EXPECT_EQ(link->Logic(0).LogicState(), 0);
  EXPECT_EQ(link->ElseTarget().ObjType(), kObjMerker);

  // Through the details: "Ändern" allows the conversion; removing the ELSE text gives kind 1.
  dialogs.push_back([this](QDialog& d) {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    EXPECT_EQ(details.Notebook1->currentIndex(), 1);
    // As high as the shown rows need; without the ELSE rows lower.
    const int withElse = details.height();
    EXPECT_EQ(withElse, details.sizeHint().height());
    dialogs.insert(dialogs.begin(), [](QDialog& inner) {
      auto& b = dynamic_cast<TFrmVerknwahl&>(inner);
      EXPECT_TRUE(b.BtnConvert->isEnabled());
      b.ElseDelete->click();
      b.BtnOK->click();
      return 1;
    });
    details.SpeedButton1->click();
    EXPECT_LT(details.height(), withElse);
    EXPECT_EQ(details.height(), details.sizeHint().height());
    // And now to a plain link.
    dialogs.insert(dialogs.begin(), [](QDialog& inner) {
      dynamic_cast<TFrmVerknwahl&>(inner).BtnConvert->click();
      return 2;
    });
    details.SpeedButton1->click();
    EXPECT_EQ(details.Notebook1->currentIndex(), 0);
    return 1;
  });
  page->LVerbindungenDblClick();
  link = page->LVerbindungen->LinkAt(0);
  EXPECT_EQ(link->Kind(), 0);
  EXPECT_EQ(link->GetLogicCount(), 0);
  EXPECT_FALSE(link->ElseTarget().Present());
}

TEST_F(LinkDialogs, DialogsShownOverTheMainWindowLayTheirControlsOut) {
  PlainLink();
  auto laidOut = [](QDialog& d, QWidget* lastControl) {
    d.show();
    QApplication::processEvents();
    const QRect r = lastControl->geometry();
    EXPECT_GT(r.top(), 0) << d.objectName().toStdString();
    EXPECT_TRUE(d.rect().contains(lastControl->mapTo(&d, QPoint(0, 0)))) << d.objectName().toStdString();
    return 2;
  };
  dialogs.push_back([&](QDialog& d) {
    const int answer = laidOut(d, dynamic_cast<TFrmVerknwahl&>(d).BtnOK);
    // The conditions' columns keep their widths and can be resized by the user.
    auto* conditions = dynamic_cast<TFrmVerknwahl&>(d).LVBedingungen;
    EXPECT_EQ(conditions->columnWidth(0), 250);
    EXPECT_EQ(conditions->columnWidth(1), 55);
    EXPECT_EQ(conditions->header()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(conditions->CurrentSortColumn(), 0);  // the list was told the form is loaded
    return answer;
  });
  page->ConvertClick();
  dialogs.push_back([&](QDialog& d) { return laidOut(d, dynamic_cast<TFrmVerbDetail&>(d).BitBtn2); });
  page->LVerbindungenDblClick();
  EXPECT_TRUE(dialogs.empty());
}

// The details dialog, the condition builder and its command choice stand in the middle of the main
// window, also when the page or another dialog opened them; cancelling the builder the details opened still marks
// the project changed.
TEST_F(LinkDialogs, LinkDialogsStandOverTheMainWindowAndTheBuilderMarksTheProject) {
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  link->SetKind(1);
  SetCondition(*link, 0, 1, 0, 1, 1, 1, "INP", Input(1)->InternalName());
  // A main window larger than the builder.
  form->setGeometry(20, 30, 1100, 760);
  QApplication::processEvents();
  std::vector<QString> placed;
  auto centred = [&](QDialog& d) {
    d.show();
    QApplication::processEvents();
    const QPoint middle(form->x() + (form->width() - d.width()) / 2, form->y() + (form->height() - d.height()) / 2);
    EXPECT_EQ(d.pos(), middle) << d.objectName().toStdString();
    placed.push_back(d.objectName());
  };
  // Opened by the page: the details, from them the builder, which is cancelled.
  GProjekt->Modified = false;
  dialogs.push_back([&](QDialog& d) {
    centred(d);
    dialogs.insert(dialogs.begin(), [&](QDialog& builder) {
      centred(builder);
      // Moved aside, the builder still opens its command choice over the main window.
      builder.move(form->pos());
      dialogs.insert(dialogs.begin(), [&](QDialog& choice) {
        centred(choice);
        return 2;
      });
      dynamic_cast<TFrmVerknwahl&>(builder).DropElse(Stm(0).Merker.FindByAddress(0));
      return 2;
    });
    dynamic_cast<TFrmVerbDetail&>(d).SpeedButton1->click();
    return 1;
  });
  page->LVerbindungenDblClick();
  EXPECT_TRUE(GProjekt->Modified);
  // The builder opened by the page for a new logical link.
  dialogs.push_back([&](QDialog& d) {
    centred(d);
    return 2;
  });
  SelectOutputs("OUT", {1});
  page->BtnLogisch->click();
  EXPECT_EQ(placed, (std::vector<QString>{"FrmVerbDetail", "FrmVerknwahl", "FrmGetFunction", "FrmVerknwahl"}));
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(LinkDialogs, BuilderTakesAtMostFiftyConditions) {
  AddFlags(10, 62);
  PlainLink();
  dialogs.push_back([this](QDialog& d) {
    auto& b = dynamic_cast<TFrmVerknwahl&>(d);
    for (int n = 10; n < 60; ++n) EXPECT_TRUE(b.DropCondition(Stm(0).Merker.FindByAddress(n)));
    EXPECT_FALSE(b.AcceptsCondition(Stm(0).Merker.FindByAddress(60)));
    EXPECT_FALSE(b.DropCondition(Stm(0).Merker.FindByAddress(60)));
    EXPECT_TRUE(shown.back().startsWith(QStringLiteral("Eine Verknüpfung kann höchstens 50 Bedingungen enthalten")));
    b.BtnOK->click();
    return 1;
  });
  page->ConvertClick();
  EXPECT_EQ(page->LVerbindungen->LinkAt(0)->GetLogicCount(), 50);
}

// A logical link read from a file with 51 conditions (one more than a link takes): OK says so and
// stays open with the link as it was; Abbrechen keeps all 51; with one deleted, OK writes 50.
TEST_F(LinkDialogs, BuilderWithOneConditionTooManySaysSoAndKeepsTheLinkUntilOneIsDeleted) {
  AddFlags(10, 61);
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  for (int i = 0; i < 51; ++i) {
    TLogicEntry e = link->Logic(i);
    e.SetLogicType(kObjMerker);
    e.SetStmNummer(Stm(0).Adresse());
    e.SetKanalNummer(10 + i);
    e.SetLogicState(1);
    e.SetLogicCode("MRK");
    e.SetLogicChannelName("EXTRA" + std::to_string(10 + i));
  }
  link->SetKind(1);
  ASSERT_EQ(link->GetLogicCount(), 51);
  const auto table = link->LogicTable();
  auto tooMany = [this](TFrmVerknwahl& b) {
    EXPECT_EQ(b.LVBedingungen->topLevelItemCount(), 51);
    shown.clear();
    b.BtnOK->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromUtf8("Diese Verknüpfung hat 51 Bedingungen, eine Verknüpfung kann höchstens 50 "
                                          "Bedingungen enthalten.\nBitte löschen Sie 1 Bedingungen, bevor Sie mit OK "
                                          "übernehmen. Mit Abbrechen bleibt die Verknüpfung, wie sie war."));
  };
  dialogs.push_back([&](QDialog& d) {
    auto& b = dynamic_cast<TFrmVerknwahl&>(d);
    tooMany(b);
    b.BtnCancel->click();
    return 2;
  });
  page->ConvertClick();
  EXPECT_EQ(link->LogicTable(), table);
  EXPECT_EQ(link->Kind(), 1);

  dialogs.push_back([&](QDialog& d) {
    auto& b = dynamic_cast<TFrmVerknwahl&>(d);
    tooMany(b);
    EXPECT_EQ(link->LogicTable(), table);  // nothing written while the dialog stays open
    b.DeleteCondition(50);
    shown.clear();
    b.BtnOK->click();
    EXPECT_TRUE(shown.empty());
    return 1;
  });
  page->ConvertClick();
  link = page->LVerbindungen->LinkAt(0);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Kind(), 1);
  EXPECT_EQ(link->GetLogicCount(), 50);
  EXPECT_EQ(link->Logic(49).LogicChannelName(), "EXTRA59");
}

// "Zur Verbindung konvertieren" answers 3 also when no condition is listed (the stored one names a
// flag that is gone), and leaves the link as it was.
TEST_F(LinkDialogs, ConvertingWithoutAConditionAnswersThreeAndKeepsTheLink) {
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  TLogicEntry e = link->Logic(0);
  e.SetLogicType(kObjMerker);
  e.SetStmNummer(Stm(0).Adresse());
  e.SetKanalNummer(99);  // no such flag
  e.SetLogicState(1);
  e.SetLogicCode("MRK");
  e.SetLogicChannelName("WEG");
  link->SetKind(1);
  const auto table = link->LogicTable();
  TFrmVerknwahl builder(page);
  builder.Stm = &Stm(0);
  builder.Link = link;
  builder.ConvertAllowed = true;
  dialogs.push_back([](QDialog& d) {
    auto& b = dynamic_cast<TFrmVerknwahl&>(d);
    EXPECT_EQ(b.LVBedingungen->topLevelItemCount(), 0);
    EXPECT_TRUE(b.BtnConvert->isEnabled());
    b.BtnConvert->click();
    return 2;
  });
  EXPECT_EQ(builder.Execute(), 3);
  EXPECT_EQ(link->Kind(), 1);
  EXPECT_EQ(link->LogicTable(), table);
}

// A logical link read from a file may have a group as its ELSE target: its ELSE function can be
// changed in the details as any other, and a command with a parameter asks for it.
TEST_F(LinkDialogs, DetailsChangeTheElseFunctionOfAGroup) {
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  link->SetKind(2);
  SetCondition(*link, 0, 1, 0, 1, 1, 1, "INP", Input(1)->InternalName());
  SetObjectEndpoint(link->ElseTarget(), kObjGruppe, 0, "GRP", 0, 1);
  link->ElseTarget().SetFunctionText("EIN");
  const std::string then = link->Target().FunctionText();
  int asked = 0;
  dialogs.push_back([&](QDialog& d) {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    EXPECT_TRUE(details.ComboBox6->isEnabled());
    const int delayed = details.ComboBox6->findText(QStringLiteral("Einschaltverzögerung"));
    EXPECT_GE(delayed, 0) << "the ELSE list lacks the group's commands";
    dialogs.insert(dialogs.begin(), [&asked](QDialog& inner) {
      asked += dynamic_cast<TFrmParameter*>(&inner) != nullptr;
      return 1;
    });
    details.ComboBox6->setCurrentIndex(delayed);
    EXPECT_EQ(details.ComboBox6->currentText(), QStringLiteral("Einschaltverzögerung"));
    return 1;
  });
  page->LVerbindungenDblClick();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(link->ElseTarget().FunctionText(), "Einschaltverz\xF6gerung");  // Windows-1252
  EXPECT_EQ(link->ElseTarget().FunctionNumber(), 8);
  EXPECT_TRUE(link->HasElseParam());
  EXPECT_EQ(link->Target().FunctionText(), then);
}

// The details close only as "Schließen" does: also the window's own close gives result 1.
TEST_F(LinkDialogs, TheDetailsWindowsCloseIsSchliessen) {
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  int result = -1;
  dialogs.push_back([&](QDialog& d) {
    d.show();
    d.close();
    result = d.result();
    return 1;
  });
  page->LVerbindungenDblClick();
  EXPECT_EQ(result, QDialog::Accepted);
}

// Stored commands the catalogue does not know show as the link stores them, not as empty boxes;
// the catalogue's commands are still offered beside them.
TEST_F(LinkDialogs, DetailsShowStoredCommandsTheCatalogueDoesNotKnow) {
  TVerbindung* link = PlainLink();
  ASSERT_NE(link, nullptr);
  link->Source().SetFunctionText("Alter Tastbefehl");
  link->Target().SetFunctionText("Alter Schaltbefehl");
  bool seen = false;
  dialogs.push_back([&](QDialog& d) {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    EXPECT_EQ(details.ComboBox3->currentText(), QStringLiteral("Alter Tastbefehl"));
    EXPECT_EQ(details.ComboBox5->currentText(), QStringLiteral("Alter Schaltbefehl"));
    EXPECT_GT(details.ComboBox5->count(), 1);
    seen = true;
    return 2;
  });
  page->LVerbindungenDblClick();
  EXPECT_TRUE(seen);
  EXPECT_EQ(link->Target().FunctionText(), "Alter Schaltbefehl");
}

// An initialisation clock answers only to its first event: the details of its link offer that
// one, as the page does, while its target still offers every command of the output.
TEST_F(LinkDialogs, DetailsOfAnInitialisationClockOfferOnlyItsFirstEvent) {
  Stm(0).Uhren.FindByAddress(0)->EinTage |= 0x80;
  Reactivate();
  SelectInput("Uhren", 0);
  EXPECT_EQ(page->BEingang->count(), 1);
  SelectOutputs("OUT", {0});
  page->BtnVerbinde->click();
  page->LVerbindungen->setCurrentRow(0);
  ASSERT_NE(page->LVerbindungen->LinkAt(0), nullptr);
  bool seen = false;
  dialogs.push_back([&](QDialog& d) {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    EXPECT_EQ(details.ComboBox3->count(), 1);
    EXPECT_EQ(details.ComboBox3->currentIndex(), 0);
    EXPECT_GT(details.ComboBox5->count(), 1);
    seen = true;
    return 2;
  });
  page->LVerbindungenDblClick();
  EXPECT_TRUE(seen);
}

// The condition list of the details only shows the conditions: keys typed into it change no
// entry; Enter still closes the dialog.
TEST_F(LinkDialogs, DetailsSwallowTheKeysTypedIntoTheConditionList) {
  PlainLink();
  dialogs.push_back([this](QDialog& d) {
    auto& b = dynamic_cast<TFrmVerknwahl&>(d);
    b.DropCondition(Input(1));
    b.DropCondition(Input(2));
    b.BtnOK->click();
    return 1;
  });
  page->ConvertClick();
  dialogs.push_back([](QDialog& d) -> int {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    details.show();
    QComboBox* conditions = details.ComboBox2;
    EXPECT_EQ(conditions->count(), 2);
    if (conditions->count() != 2) return 1;
    EXPECT_EQ(conditions->currentIndex(), 0);
    conditions->setFocus();
    const QString second = conditions->itemText(1);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown}) QTest::keyClick(conditions, key);
    QTest::keyClicks(conditions, second);
    QTest::keyClick(conditions, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(conditions->currentIndex(), 0);
    EXPECT_EQ(conditions->currentText(), conditions->itemText(0));
    EXPECT_FALSE(conditions->view()->isVisible());
    QTest::keyClick(conditions, Qt::Key_Return);
    EXPECT_EQ(details.result(), QDialog::Accepted);
    return 1;
  });
  page->LVerbindungenDblClick();
}

TEST_F(LinkDialogs, DetailsCheckParameterTexts) {
  TVerbindung* link = PlainLink();
  link->SetHasTargetParam(true);
  link->SetTargetParamMode(1);
  link->SetTargetFactor(1.0);
  link->SetTargetParamCaption("Helligkeit|Sekunden");
  dialogs.push_back([this](QDialog& d) {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    details.show();
    EXPECT_TRUE(details.Edit13->isVisible());
    EXPECT_FALSE(details.Button1->isVisible());
    EXPECT_EQ(details.Label15->text(), QStringLiteral("Helligkeit;Sekunden"));
    details.Edit13->setText(QStringLiteral("12;300"));
    EXPECT_FALSE(details.ValidateParamEdit(details.Edit13));
    EXPECT_EQ(shown.back(), QStringLiteral("Mindestens einer der eingegebenen Parameter ist ungültig"));
    details.Edit13->setText(QStringLiteral("12"));
    details.Edit13->setFocus();
    QTest::keyClick(&details, Qt::Key_Return);
    EXPECT_NE(details.result(), QDialog::Accepted);
    EXPECT_TRUE(shown.back().startsWith(QStringLiteral("Sie müssen hier zwei Parameter angeben")));
    QTest::keyClicks(details.Edit13, QStringLiteral(";40"));
    EXPECT_TRUE(details.ValidateParamEdit(details.Edit13));
    details.BitBtn2->click();
    EXPECT_EQ(details.result(), QDialog::Accepted);
    return 1;
  });
  page->LVerbindungenDblClick();
  link = page->LVerbindungen->LinkAt(0);
  EXPECT_EQ(link->TargetParam() & 0xFF, 12);
  EXPECT_EQ(link->TargetParam() >> 8, 40);
}

// "Schließen" checks only the parameter being left: a stored value the check would refuse (0 of a
// command whose parameter allows it) in an edit nobody touched does not hold the dialog open.
TEST_F(LinkDialogs, DetailsCloseWithAStoredParameterTheTypedCheckRefuses) {
  TVerbindung* link = PlainLink();
  link->SetHasTargetParam(true);
  link->SetTargetParamMode(4);
  link->SetTargetFactor(1.0);
  link->SetTargetParamCaption("Helligkeit");
  link->SetTargetParam(0);
  dialogs.push_back([this](QDialog& d) {
    auto& details = dynamic_cast<TFrmVerbDetail&>(d);
    details.show();
    EXPECT_TRUE(details.Edit13->isVisible());
    EXPECT_EQ(details.Edit13->text(), QStringLiteral("0"));
    details.ComboBox5->setFocus();
    const size_t before = shown.size();
    details.BitBtn2->click();
    EXPECT_EQ(details.result(), QDialog::Accepted);
    EXPECT_EQ(shown.size(), before) << "no warning for an edit that was not left";
    return 1;
  });
  page->LVerbindungenDblClick();
  EXPECT_EQ(page->LVerbindungen->LinkAt(0)->TargetParam(), 0);
}

TEST_F(LinkDialogs, LinkListsPerRowAndReadOnlyDetails) {
  // An output that no link uses.
  SelectOutputs("OUT", {2});
  page->ShowTargetLinkList(false);
  EXPECT_EQ(shown.back(), QStringLiteral("Dieser Kanal wird nicht verwendet"));
  PlainLink();
  // A condition in the other control module: the logic cannot work and is drawn red.
  TVerbindung* link = page->LVerbindungen->LinkAt(0);
  link->SetKind(1);
  SetCondition(*link, 0, 25, 1, 0, 0, 1, "MRK", "X");
  int listed = -1;
  dialogs.push_back([&](QDialog& d) {
    auto& list = dynamic_cast<TFrmFuncVerb&>(d);
    listed = list.LVerbindungen->count();
    EXPECT_FALSE(list.LVerbindungen->LinkAt(0)->HasValidLogic);
    EXPECT_FALSE(list.Label3->isVisible() && list.isVisible());
    dialogs.insert(dialogs.begin(), [this](QDialog& inner) {
      auto& details = dynamic_cast<TFrmVerbDetail&>(inner);
      EXPECT_EQ(details.ComboBox1->count(), 1);
      EXPECT_EQ(details.ComboBox4->count(), 1);
      EXPECT_FALSE(details.ComboBox4->isEnabled());
      EXPECT_FALSE(details.SpeedButton1->isEnabled());
      // The condition list's menu entry "Ändern" follows the button: disabled, and even when
      // triggered it opens no builder.
      const QList<QAction*> menu = details.ComboBox2->actions();
      EXPECT_EQ(menu.size(), 1);
      bool builderOpened = false;
      dialogs.insert(dialogs.begin(), [&builderOpened](QDialog& d) {
        builderOpened = dynamic_cast<TFrmVerknwahl*>(&d) != nullptr;
        return 2;
      });
      const size_t waiting = dialogs.size();
      for (QAction* a : menu) {
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        a->trigger();
      }
      EXPECT_FALSE(builderOpened);
      if (dialogs.size() == waiting) dialogs.erase(dialogs.begin());
      return 1;
    });
    list.ShowDetails(list.LVerbindungen->LinkAt(0));
    return 1;
  });
  SelectOutputs("OUT", {0});
  page->ShowTargetLinkList(false);
  EXPECT_EQ(listed, 1);
  EXPECT_TRUE(dialogs.empty());
  // Afterwards the page lists the input row's links as a click on the row does: the first is
  // current, so "Löschen", enabled for it, acts on it.
  ASSERT_EQ(page->LVerbindungen->count(), 1);
  EXPECT_EQ(page->LVerbindungen->currentRow(), 0);
  EXPECT_TRUE(page->BtnDelete->isEnabled());
}

// The list of a row's links scrolls sideways as far as the link picture, the widest entry in the
// list's font and 10 pixels: no further, also when the entry is drawn bold (selected).
TEST_F(LinkDialogs, LinkListScrollsAsFarAsPictureWidestEntryAndTenPixels) {
  PlainLink();
  int range = -1, expected = -2;
  dialogs.push_back([&](QDialog& d) {
    auto& list = dynamic_cast<TFrmFuncVerb&>(d);
    list.resize(260, 300);
    list.show();
    list.LVerbindungen->setCurrentRow(0);  // the selected entry is drawn bold
    QApplication::processEvents();
    const QFontMetrics fm(list.LVerbindungen->font());
    EXPECT_EQ(list.LVerbindungen->font().pointSize(), 10);
    expected = 32 + fm.horizontalAdvance(list.LVerbindungen->item(0)->text()) + 10;
    EXPECT_GT(expected, list.LVerbindungen->viewport()->width()) << "the entry fits: nothing to scroll";
    QScrollBar* bar = list.LVerbindungen->horizontalScrollBar();
    range = bar->maximum() + list.LVerbindungen->viewport()->width();
    list.hide();
    return 1;
  });
  SelectOutputs("OUT", {0});
  page->ShowTargetLinkList(false);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(range, expected);
}

TEST_F(LinkDialogs, LinkListWithGroupsShowsTheGeneratedLinksAndRemovesThemAgain) {
  SelectInput("INP", 1);
  SelectOutputs("Gruppen", {0});
  page->BtnVerbinde->click();
  ASSERT_EQ(page->LVerbindungen->count(), 1);
  const std::vector<uint8_t> before = Bytes();
  // Output 1 is used only through the group: without generating nothing lists it.
  SelectOutputs("OUT", {0});
  page->ShowTargetLinkList(false);
  EXPECT_EQ(shown.back(), QStringLiteral("Dieser Kanal wird nicht verwendet"));
  int listed = 0;
  bool generated = false;
  dialogs.push_back([&](QDialog& d) {
    auto& list = dynamic_cast<TFrmFuncVerb&>(d);
    listed = list.LVerbindungen->count();
    generated = listed > 0 && list.LVerbindungen->LinkAt(0)->IsGenerated();
    return 1;
  });
  page->ShowTargetLinkList(true);
  EXPECT_EQ(listed, 1);
  EXPECT_TRUE(generated);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(page->LVerbindungen->count(), 1);
}

// A tool that cannot be expanded for the list of all links is told to the user.
TEST_F(LinkDialogs, LinkListWithAllLinksTellsOfAToolThatCannotBeExpanded) {
  auto tool = std::make_unique<TZYNFunction>();
  tool->SetName("Defekt");
  tool->Script = {"BLOCK", "RESET %FEHLT%", "END."};
  Stm(0).Tools.Add("Defekt", std::move(tool));
  const std::vector<uint8_t> before = Bytes();
  SelectOutputs("OUT", {0});
  shown.clear();
  // While the user is told, the progress window names the tool as the generation writes it, in
  // place of its label's design text.
  QString caption;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    shown.push_back(text);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* progress = dynamic_cast<TFrmCreateVerbindungen*>(w); progress && progress->isVisible())
        caption = progress->Label3->text();
    }
    return static_cast<int>(IDOK);
  });
  page->ShowTargetLinkList(true);
  EXPECT_EQ(caption, QStringLiteral("STM.0 - Defekt"));
  const QString told = QStringLiteral(
      "Sie haben ein nicht vollständiges Tool in Ihrem Projekt.\n"
      "Dieses kann zu unvorhersehbaren Problemen im System führen!\n"
      "Bitte überprüfen Sie die verwendeten Tools noch einmal!");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), told);
  EXPECT_EQ(Bytes(), before);
}

// The links made for the list go again also when the list cannot be shown to its end.
TEST_F(LinkDialogs, GeneratedLinksGoAgainWhenTheListFails) {
  SelectInput("INP", 1);
  SelectOutputs("Gruppen", {0});
  page->BtnVerbinde->click();
  TKanal& input = *Input(1);
  ASSERT_EQ(input.Verbindungen().Count(), 1);
  SelectOutputs("OUT", {0});
  int generated = 0;
  dialogs.push_back([&](QDialog&) -> int {
    for (int i = 0; i < input.Verbindungen().Count(); ++i) generated += input.Verbindungen().GetVerbindung(i)->IsGenerated();
    throw std::runtime_error("list failed");
  });
  EXPECT_THROW(page->ShowTargetLinkList(true), std::runtime_error);
  EXPECT_GT(generated, 0);
  ASSERT_EQ(input.Verbindungen().Count(), 1);
  EXPECT_FALSE(input.Verbindungen().GetVerbindung(0)->IsGenerated());
}

}  // namespace
}  // namespace zyn::test
