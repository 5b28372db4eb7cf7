// The group page: groups, their members chosen on the channel sub-page, and the saved project.

#include "PageFixture.h"
#include "frames/FrGruppen.h"
#include "frames/FrTexte.h"
#include "model/Anzeigetext.h"
#include "model/Gruppe.h"
#include "model/Verbindung.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/FrameManager.h"
#include "tests/compiler/CompilerFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QPushButton>
#include <QToolButton>

namespace zyn::test {
namespace {

// The outputs of the relay module switch; an analogue module beside it dims (another command list).
void AddOutputsOfTwoCommandLists(TProjectBuilder& b, TSteuermodul& s0) {
  TModul& out = *s0.Module.FindModul("OUT", 5);
  for (int i = 0; i < 2; ++i) out.Ausgaenge().GetItem(i)->BefehlsListe = "Ausgangsfunktionen Schalter";
  TModul& analog = b.AddModul(s0, 3, 0, "DAN", 3, 5, 3, {}, {0}, {}, "DIM_AN");
  analog.Ausgaenge().GetItem(0)->BefehlsListe = "Ausgangsfunktionen Analog";
}

TEST_F(PageTest, GroupMembersComeFromOutputsOfOneCommandList) {
  TProjectBuilder b;
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  AddOutputsOfTwoCommandLists(b, s0);
  TModul& unnamed = b.AddModul(s0, 2, 6, "OUT", 0, 5, 3, {}, {0}, {}, "OUTPUT 8");
  unnamed.Ausgaenge().GetItem(0)->SetDisplayName("");

  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 1);
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("GRP.000-Alle Relais"));
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Gruppen (001/128) "));
  page->AddBtn->click();
  EXPECT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
  EXPECT_FALSE(page->BtnAdd->isEnabled());
  TFrGruppenKanal* kanal = page->Kanal;
  ASSERT_EQ(kanal->MTV->topLevelItemCount(), 2);  // the module without named outputs is left out
  QTreeWidgetItem* relais = kanal->MTV->topLevelItem(0);
  QTreeWidgetItem* analogNode = kanal->MTV->topLevelItem(1);
  EXPECT_EQ(relais->text(0), QStringLiteral("OUT.05-Relais Keller"));
  EXPECT_TRUE(kanal->Accepts(analogNode->child(0)));  // an empty group takes any output
  kanal->AddNode(relais);
  EXPECT_EQ(kanal->KLV->topLevelItemCount(), 2);
  EXPECT_FALSE(kanal->Accepts(relais->child(0)));      // listed already
  EXPECT_FALSE(kanal->Accepts(analogNode->child(0)));  // another command list
  {
    // Dragging an output packs its item's data: every role can be written, so Qt has nothing to
    // warn about on the terminal.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler former = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
      warnings << m;
    });
    QAbstractItemModel* model = kanal->MTV->model();
    std::unique_ptr<QMimeData> drag(model->mimeData({kanal->MTV->indexFromItem(relais->child(0))}));
    qInstallMessageHandler(former);
    EXPECT_NE(drag, nullptr);
    EXPECT_TRUE(warnings.filter(QStringLiteral("QVariant::save")).isEmpty()) << warnings.join('|').toStdString();
  }
  // Each output shows its module's code and address and its own name.
  for (int k = 0; k < 2; ++k)
    EXPECT_EQ(relais->child(k)->text(0), QString::fromStdString("OUT.05-" + out.Ausgaenge().GetItem(k)->DisplayName()));
  // A refused output, and a module none of whose outputs the group takes, are reported with
  // both command lists.
  ASSERT_TRUE(shown.empty());
  kanal->AddNode(analogNode->child(0));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("kann nicht in diese Gruppe aufgenommen werden"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("Ausgangsfunktionen Analog")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral("Ausgangsfunktionen Schalter")));
  kanal->AddNode(analogNode);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].contains(QStringLiteral("Ausgangsfunktionen Analog")));
  kanal->AddNode(relais->child(0));  // listed already: said so
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[2].contains(QStringLiteral("bereits zur Gruppe")));
  shown.clear();
  kanal->AddNode(relais);  // nothing left to add, nothing refused: no message
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(kanal->KLV->topLevelItemCount(), 2);
  // both lists were told the page is loaded: the first column is their sort column
  EXPECT_EQ(kanal->KLV->CurrentSortColumn(), 0);
  EXPECT_EQ(page->KGKL->CurrentSortColumn(), 0);
  Screenshot(page, "FrGruppenKanal");
  kanal->BtnTake->click();
  EXPECT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenDaten"));
  EXPECT_EQ(page->KGKL->topLevelItemCount(), 2);
  EXPECT_TRUE(page->Modified());
  EXPECT_TRUE(page->BtnOK->isEnabled());
  Screenshot(page, "FrGruppen");
  // A new group; deleting it asks nothing.
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("GRP.001-Gruppe 001"));
  // The new group may take the name of group 0.
  page->MTV->currentItem()->setText(0, QStringLiteral("Alle Relais"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("GRP.001-Alle Relais"));
  shown.clear();
  page->BtnDelete->click();
  EXPECT_TRUE(shown.empty());
  page->BtnOK->click();
  auto saved = SaveAndReload();
  TGruppenListe& groups = saved->Steuermodule.GetSteuermodul(0)->Gruppen;
  ASSERT_EQ(groups.Count(), 1);
  TGruppe* group = groups.GetGruppe(0);
  ASSERT_EQ(group->Members().Count(), 2);
  EXPECT_EQ(group->GetGruppenObjekt(0)->AdressString, "OUT.05.01");
  EXPECT_EQ(group->GetGruppenObjekt(1)->Modul, out.InternalName());
}

// While an output is dragged over the member list, one the group does not take is refused (a module
// always may be let go: it adds what the group takes). The Delete key removes the selected row's
// member, the popup entry "Ausgewählte löschen" every selected one.
TEST_F(PageTest, MemberListRefusesWhileDraggingAndDeleteRemovesTheSelectedRows) {
  TProjectBuilder b;
  AddOutputsOfTwoCommandLists(b, *GProjekt->Steuermodule.GetSteuermodul(0));
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  page->AddBtn->click();
  TFrGruppenKanal* kanal = page->Kanal;
  ASSERT_EQ(kanal->MTV->topLevelItemCount(), 2);
  QTreeWidgetItem* relais = kanal->MTV->topLevelItem(0);
  QTreeWidgetItem* analogNode = kanal->MTV->topLevelItem(1);
  ASSERT_TRUE(kanal->KLV->OnAccepts);
  EXPECT_TRUE(kanal->KLV->OnAccepts(analogNode->child(0)));  // an empty group takes any output
  kanal->AddNode(relais);
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
  EXPECT_FALSE(kanal->KLV->OnAccepts(analogNode->child(0)));  // another command list
  EXPECT_FALSE(kanal->KLV->OnAccepts(relais->child(1)));      // listed already
  EXPECT_TRUE(kanal->KLV->OnAccepts(analogNode));
  EXPECT_TRUE(shown.empty());

  kanal->KLV->setCurrentItem(kanal->KLV->topLevelItem(1));
  for (int i = 0; i < 2; ++i) kanal->KLV->topLevelItem(i)->setSelected(true);
  const QString second = kanal->KLV->topLevelItem(1)->text(0);
  QTest::keyClick(kanal->KLV, Qt::Key_Delete);
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 1);
  EXPECT_EQ(kanal->KLV->topLevelItem(0)->text(0), second);
  EXPECT_EQ(kanal->WorkGroup().Members().Count(), 1);
  EXPECT_TRUE(kanal->Modified());

  kanal->AddNode(relais);
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
  for (int i = 0; i < 2; ++i) kanal->KLV->topLevelItem(i)->setSelected(true);
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromUtf8("Ausgewählte löschen")) action->trigger();
    menu->close();
  });
  emit kanal->KLV->customContextMenuRequested(QPoint(5, 5));
  EXPECT_EQ(kanal->KLV->topLevelItemCount(), 0);
  EXPECT_EQ(kanal->WorkGroup().Members().Count(), 0);
}

// The group page keeps no list width in the options: leaving it stores none, and a width stored
// under its name is not read.
TEST_F(PageTest, TheGroupPageStoresNoListWidth) {
  SetFrameTreeWidth("FrGruppen", 333);
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->Panel1->width(), 333);
  SetFrameTreeWidth("FrGruppen", 150);
  auto* splitter = qobject_cast<QSplitter*>(page->Panel1->parentWidget());
  ASSERT_NE(splitter, nullptr);
  const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
  splitter->setSizes({290, total - 290});
  QApplication::processEvents();
  const int kept = page->Panel1->width();
  EXPECT_GT(kept, 250);
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  EXPECT_EQ(GetFrameTreeWidth("FrGruppen"), 150);
  form->FM->SetCurrentFrame(QStringLiteral("FrGruppen"));
  QApplication::processEvents();
  EXPECT_EQ(page->Panel1->width(), kept);  // the width it had while the programme runs
}

// Leaving the group page keeps its working copy (groups and tree) until the next load, which
// entering the page again makes.
TEST_F(PageTest, LeavingTheGroupPageKeepsTheWorkingCopyUntilTheNextLoad) {
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  const int groups = s0.Gruppen.Count();
  ASSERT_GT(groups, 0);
  page->BtnAdd->click();
  ASSERT_EQ(page->WorkList().Count(), groups + 1);
  answers = {IDYES};
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  ASSERT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
  EXPECT_EQ(s0.Gruppen.Count(), groups + 1);
  EXPECT_EQ(page->WorkList().Count(), groups + 1) << "the working copy was emptied when the page was left";
  EXPECT_EQ(page->MTV->topLevelItemCount(), groups + 1);
  EXPECT_FALSE(page->Modified());
  // The next load replaces it: a group deleted in the project meanwhile is gone from the page.
  s0.Gruppen.Remove(s0.Gruppen.GetGruppe(groups));
  form->FM->SetCurrentFrame(QStringLiteral("FrGruppen"));
  EXPECT_EQ(page->WorkList().Count(), groups);
  EXPECT_EQ(page->MTV->topLevelItemCount(), groups);
}

// The channel sub-page edits a copy of the group's members; "Übernehmen" gives the group that
// list as it is: a member removed there is gone, none is listed twice.
TEST_F(PageTest, TakenMembersReplaceTheGroupsMembers) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  TFrGruppenKanal* kanal = page->Kanal;
  page->AddBtn->click();
  kanal->AddNode(kanal->MTV->topLevelItem(0));
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
  kanal->BtnTake->click();
  ASSERT_EQ(page->KGKL->topLevelItemCount(), 2);

  page->AddBtn->click();
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
  kanal->KLV->topLevelItem(0)->setSelected(true);
  kanal->RemoveSelected();
  kanal->BtnTake->click();
  ASSERT_EQ(page->KGKL->topLevelItemCount(), 1);
  const TGruppe& group = *page->WorkList().GetGruppe(0);
  ASSERT_EQ(group.Members().Count(), 1);
  EXPECT_EQ(group.GetGruppenObjekt(0)->Kanal, out.Ausgaenge().GetItem(1)->InternalName());
}

// Member names go back to the registry: a member removed on the channel sub-page when the groups are
// applied (before that the group on the project still names it), one added and removed in the same
// edit at once, and a deleted group's members with the group's own name.
TEST_F(PageTest, RemovedMembersAndADeletedGroupGiveTheirNamesBack) {
  ASSERT_NE(GUniqueNames, nullptr);
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  TFrGruppenKanal* kanal = page->Kanal;
  page->BtnAdd->click();  // a new group, selected
  const std::string groupName = page->SelectedObject()->InternalName();
  page->AddBtn->click();
  kanal->AddNode(kanal->MTV->topLevelItem(0));
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
  kanal->BtnTake->click();
  page->BtnOK->click();
  const TGruppe* live = GProjekt->Steuermodule.GetSteuermodul(0)->Gruppen.FindByInternalName(groupName);
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(live->Members().Count(), 2);
  const std::string removed = live->GetGruppenObjekt(0)->InternalName();
  const std::string stays = live->GetGruppenObjekt(1)->InternalName();
  for (const std::string& name : {groupName, removed, stays}) ASSERT_GE(GUniqueNames->IndexOf(name), 0) << name;
  auto selectGroup = [&] {
    page->MTV->setCurrentItem(page->NodeOf(page->WorkList().FindByInternalName(groupName)));
    ASSERT_NE(page->SelectedObject(), nullptr);
    ASSERT_EQ(page->SelectedObject()->InternalName(), groupName);
  };

  // The first member removed with the Delete key and taken: its name is held until the groups are
  // applied.
  ASSERT_NO_FATAL_FAILURE(selectGroup());
  page->AddBtn->click();
  kanal->KLV->setCurrentItem(kanal->KLV->topLevelItem(0));
  QTest::keyClick(kanal->KLV, Qt::Key_Delete);
  kanal->BtnTake->click();
  EXPECT_GE(GUniqueNames->IndexOf(removed), 0);
  page->BtnOK->click();
  ASSERT_EQ(live->Members().Count(), 1);
  EXPECT_LT(GUniqueNames->IndexOf(removed), 0);
  EXPECT_GE(GUniqueNames->IndexOf(stays), 0);

  // The output added again gets a new member, removed before it is taken: its name goes at once.
  ASSERT_NO_FATAL_FAILURE(selectGroup());
  page->AddBtn->click();
  kanal->AddNode(kanal->MTV->topLevelItem(0));
  ASSERT_EQ(kanal->WorkGroup().Members().Count(), 2);
  const std::string fresh = kanal->WorkGroup().GetGruppenObjekt(1)->InternalName();
  ASSERT_GE(GUniqueNames->IndexOf(fresh), 0);
  kanal->KLV->clearSelection();
  kanal->KLV->topLevelItem(1)->setSelected(true);
  kanal->RemoveSelected();
  EXPECT_LT(GUniqueNames->IndexOf(fresh), 0);
  EXPECT_GE(GUniqueNames->IndexOf(stays), 0);
  answers = {IDNO};  // the changed members are not taken
  kanal->BtnBack->click();

  // The group deleted: its name and its member's go back when the deletion is applied.
  ASSERT_NO_FATAL_FAILURE(selectGroup());
  page->BtnDelete->click();
  EXPECT_GE(GUniqueNames->IndexOf(stays), 0);
  page->BtnOK->click();
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Gruppen.FindByInternalName(groupName), nullptr);
  EXPECT_LT(GUniqueNames->IndexOf(groupName), 0);
  EXPECT_LT(GUniqueNames->IndexOf(stays), 0);
}

// A drop is answered after the drag has ended: a channel tree emptied or filled anew in between
// takes the node found again by its texts, or nothing (under AddressSanitizer: never a freed node).
TEST_F(PageTest, ADropAnsweredAfterTheChannelTreeChangedTakesTheNodeFoundAgain) {
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  TFrGruppenKanal* kanal = page->Kanal;
  page->BtnAdd->click();  // a new, empty group, selected
  page->AddBtn->click();
  ASSERT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
  ASSERT_GT(kanal->MTV->topLevelItemCount(), 0);
  ASSERT_GT(kanal->MTV->topLevelItem(0)->childCount(), 0);
  const QString channel = kanal->MTV->topLevelItem(0)->child(0)->text(0);

  kanal->MTV->setCurrentItem(kanal->MTV->topLevelItem(0)->child(0));
  kanal->KLV->TakeDrop(kanal->MTV);
  kanal->FrameDeactivate();  // the tree is emptied before the answer
  QApplication::processEvents();
  EXPECT_EQ(kanal->KLV->topLevelItemCount(), 0);
  EXPECT_TRUE(shown.empty());

  kanal->FrameActivate();
  kanal->MTV->setCurrentItem(kanal->MTV->topLevelItem(0)->child(0));
  kanal->KLV->TakeDrop(kanal->MTV);
  kanal->FrameActivate();  // filled anew before the answer
  QApplication::processEvents();
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 1);
  EXPECT_TRUE(kanal->KLV->topLevelItem(0)->text(0).startsWith(channel.section(QLatin1Char('-'), 0, 0) + "."))
      << channel.toStdString();
  EXPECT_EQ(kanal->KLV->topLevelItem(0)->text(1), channel.section(QLatin1Char('-'), 1)) << channel.toStdString();
}

// "Speichern" while the members page of a group is open asks the group page to take its changes; on
// "Nein" the page reads its list anew. Members chosen afterwards and taken reach the group of the
// list read anew (under AddressSanitizer: never the group of the list dropped).
TEST_F(PageTest, MembersTakenAfterTheListWasReadAnewReachTheGroup) {
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  TFrGruppenKanal* kanal = page->Kanal;
  page->BtnAdd->click();  // a new group: the page has changes to ask about
  ASSERT_TRUE(page->Modified());
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  ASSERT_TRUE(page->MTV->currentItem()->text(0).startsWith(QLatin1String("GRP.000")));
  page->AddBtn->click();
  ASSERT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
  answers = {IDNO};
  form->SaveCommand();  // asks the page first: its changes are not taken
  ASSERT_EQ(page->WorkList().Count(), 1);   // the new group went with the changes
  ASSERT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
  kanal->AddNode(kanal->MTV->topLevelItem(0));
  ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
  kanal->BtnTake->click();
  EXPECT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenDaten"));
  ASSERT_EQ(page->WorkList().GetGruppe(0)->Members().Count(), 2);
  page->BtnOK->click();
  auto saved = SaveAndReload();
  EXPECT_EQ(saved->Steuermodule.GetSteuermodul(0)->Gruppen.GetGruppe(0)->Members().Count(), 2);
}

// The members page of a new group that goes with the changes dropped by "Nein" has no group left to
// give members to: the page shows the group data again.
TEST_F(PageTest, TheMembersPageOfAGroupDroppedWithTheChangesIsLeft) {
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  page->BtnAdd->click();  // a new group, selected
  page->AddBtn->click();
  ASSERT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
  answers = {IDNO};
  form->SaveCommand();
  ASSERT_EQ(page->WorkList().Count(), 1);
  EXPECT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenDaten"));
  EXPECT_FALSE(page->Kanal->Modified());
}

// Members chosen on the members page and not yet taken with "Übernehmen" are changes of the groups:
// leaving the page asks the page's question. "Ja" gives them to the group and applies the groups,
// "Nein" drops them, "Abbrechen" keeps the page, the members page and the members chosen.
TEST_F(PageTest, MembersNotYetTakenAreAskedAboutWhenThePageIsLeft) {
  for (const int answer : {IDYES, IDNO, IDCANCEL}) {
    SCOPED_TRACE(answer);
    auto* page = ShowPage<TFrGruppen>("FrGruppen");
    ASSERT_NE(page, nullptr);
    TFrGruppenKanal* kanal = page->Kanal;
    TGruppe& live = *GProjekt->Steuermodule.GetSteuermodul(0)->Gruppen.GetGruppe(0);
    ASSERT_EQ(live.Members().Count(), 0);
    ASSERT_TRUE(page->MTV->currentItem()->text(0).startsWith(QLatin1String("GRP.000")));
    page->AddBtn->click();
    ASSERT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
    kanal->AddNode(kanal->MTV->topLevelItem(0));
    ASSERT_EQ(kanal->KLV->topLevelItemCount(), 2);
    const std::string first = FromQString(kanal->KLV->topLevelItem(0)->text(0));
    const std::string second = FromQString(kanal->KLV->topLevelItem(1)->text(0));
    ASSERT_FALSE(page->Modified());  // only the members page holds changes
    GProjekt->Modified = false;
    shown.clear();
    answers = {answer};
    form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Die Gruppen wurden geändert."))) << shown[0].toStdString();
    if (answer == IDCANCEL) {
      EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrGruppen"));
      EXPECT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenKanal"));
      EXPECT_EQ(kanal->KLV->topLevelItemCount(), 2);
      EXPECT_TRUE(kanal->Modified());
      EXPECT_EQ(live.Members().Count(), 0);
      // Leaving with "Nein" afterwards: the page can be left.
      answers = {IDNO};
      form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
      EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
      continue;
    }
    EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
    EXPECT_EQ(page->FM->CurrentFrame(), QStringLiteral("FrGruppenDaten"));
    EXPECT_FALSE(kanal->Modified());
    EXPECT_FALSE(page->Modified());
    if (answer == IDYES) {
      EXPECT_TRUE(GProjekt->Modified);
      auto saved = SaveAndReload();
      const TGruppe& group = *saved->Steuermodule.GetSteuermodul(0)->Gruppen.GetGruppe(0);
      ASSERT_EQ(group.Members().Count(), 2);
      EXPECT_EQ(group.GetGruppenObjekt(0)->AdressString, first);
      EXPECT_EQ(group.GetGruppenObjekt(1)->AdressString, second);
      // The next case starts again without members.
      live.ClearMembers();
    } else {
      EXPECT_EQ(live.Members().Count(), 0);
      EXPECT_FALSE(GProjekt->Modified);
    }
  }
}

// Deleting a display text or a group on its page removes the links to it on apply; a link to
// another object stays.
TEST_F(PageTest, DeletingALinkedTextOrGroupRemovesTheLinksToIt) {
  struct Case {
    const char* page;
    int objType;
    const char* kennung;
    int number;
    const char* node;
  };
  for (const Case& c :
       {Case{"FrTexte", kObjAnzeigetext, "TXT", 5, "TXT.05-"}, Case{"FrGruppen", kObjGruppe, "GRP", 0, "GRP.000"}}) {
    SCOPED_TRACE(c.page);
    form->OpenProject(SaveSampleProject("linked.zpf"));
    TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
    TModul& in = *s0.Module.FindModul("INP", 1);
    TEingang& input = *in.Eingaenge().GetItem(2);
    SetObjectEndpoint(LinkFromInput(input, in, 0, 1).Target(), c.objType, 0, c.kennung, c.number, 1);
    SetObjectEndpoint(LinkFromInput(input, in, 0, 2).Target(), kObjMerker, 0, "MRK", 0, 2);
    auto* page = dynamic_cast<TObjectPage*>(ShowFrame(c.page));
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < page->MTV->topLevelItemCount(); ++i)
      if (page->MTV->topLevelItem(i)->text(0).startsWith(QLatin1String(c.node))) node = page->MTV->topLevelItem(i);
    ASSERT_NE(node, nullptr);
    page->MTV->setCurrentItem(node);
    answers = {IDYES, IDYES};
    page->BtnDelete->click();
    page->BtnOK->click();
    EXPECT_EQ(input.Verbindungen().Count(), 1);
    auto saved = SaveAndReload();
    TModul* reread = saved->Steuermodule.GetSteuermodul(0)->Module.FindModul("INP", 1);
    ASSERT_NE(reread, nullptr);
    TVerbindungsListe& links = reread->Eingaenge().GetItem(2)->Verbindungen();
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.GetVerbindung(0)->Target().ObjType(), kObjMerker);
    EXPECT_EQ(reread->Eingaenge().GetItem(0)->Verbindungen().Count(), 1);  // the sample's link to flag 5
    GProjekt->Modified = false;
    form->FM->SetCurrentFrame(QString());
    answers.clear();
  }
}

TEST_F(PageTest, The129thGroupIsRefusedWithTheMessage) {
  auto* page = ShowPage<TFrGruppen>("FrGruppen");
  ASSERT_NE(page, nullptr);
  for (int i = 0; i < 127; ++i) page->AddObject();
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Gruppen (128/128) "));
  EXPECT_FALSE(page->BtnAdd->isEnabled());
  page->AddObject();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("Es können keine weiteren Gruppen angelegt werden"));
}

}  // namespace
}  // namespace zyn::test
