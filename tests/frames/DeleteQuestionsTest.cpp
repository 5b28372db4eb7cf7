// The delete questions of the object pages name what goes with the object: the links aimed at it,
// the links left without a condition, the links that lose one condition or their SONST target.
// "Nein" keeps everything; "Ja" and the apply do what the question said, read back from the saved
// file. What an object deleted before on the same page takes along is not counted again.

#include "PageFixture.h"
#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/ZYNFunction.h"
#include "frames/FrModulBearb.h"
#include "frames/ObjectPage.h"
#include "model/Gruppe.h"
#include "model/LinkMaintenance.h"
#include "model/Modul.h"
#include "model/UniqueNames.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Steuermodul.h"
#include "tests/compiler/CompilerFixture.h"
#include "visu/VisuPage.h"
#include "visu/VisuProject.h"

#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace zyn::test {
namespace {

QTreeWidgetItem* NodeStarting(QTreeWidget* tree, const QString& start) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0).startsWith(start)) return *it;
  return nullptr;
}

// A logic link from the third input of the sample's input module to the first output of its
// output module; kind 2 gets the else target the test sets.
TVerbindung& LogicLink(TSteuermodul& s0, int kind) {
  TModul& in = *s0.Module.FindModul("INP", 1);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  TVerbindung& link = LinkFromInput(*in.Eingaenge().GetItem(2), in, 0, 1, kind);
  SetModuleEndpoint(link.Target(), out, 0, 1, out.AusShift, 1);
  return link;
}

void FlagCondition(TVerbindung& link, int index, int flag) {
  SetCondition(link, index, kObjMerker, 0, 0, flag, 1, "MRK", "Merker " + std::to_string(flag));
}

TVerbindungsListe& ThirdInputLinks(TZYNProjekt& projekt) {
  return projekt.Steuermodule.GetSteuermodul(0)->Module.FindModul("INP", 1)->Eingaenge().GetItem(2)->Verbindungen();
}

// A link as the question names it, indented on a line of its own below its count.
QString Named(TVerbindung& link) { return QStringLiteral("\n    ") + ToQString(link.GetDisplayText()); }

class DeleteQuestionTest : public PageTest {
 protected:
  // The question the page asks when its selected object is deleted and the answer is given.
  QString DeleteWith(TObjectPage* page, int answer) {
    const size_t before = shown.size();
    answers = {answer};
    page->BtnDelete->click();
    answers.clear();
    return shown.size() > before ? shown.back() : QString();
  }
};

// One object of each page, used by one link in its own way: the question names what happens to
// the link, "Nein" changes nothing, "Ja" and OK do it.
TEST_F(DeleteQuestionTest, EachPageNamesWhatHappensToTheLinksThatUseTheObject) {
  struct Case {
    const char* page;
    const char* node;
    std::function<void(TSteuermodul&)> link;
    const char* goes;      // the line in front of the page's question
    const char* question;  // the page's question
    std::function<void(TVerbindungsListe&)> after;
  };
  const Case cases[] = {
      {"FrMerker", "MRK.001",
       [](TSteuermodul& s0) { FlagCondition(LogicLink(s0, 1), 0, 1); },
       "Mit dem Merker gehen: 1 Verbindung", "Soll der Merker \"Merker 1\" wirklich gelöscht werden",
       // Its only condition went: it would switch the light regardless of the flag.
       [](TVerbindungsListe& links) { EXPECT_EQ(links.Count(), 0); }},
      {"FrMerker", "MRK.001",
       [](TSteuermodul& s0) {
         TVerbindung& link = LogicLink(s0, 1);
         FlagCondition(link, 0, 1);
         FlagCondition(link, 1, 0);
       },
       "Ohne diese Bedingung bleiben: 1 Verbindung", "Soll der Merker \"Merker 1\" wirklich gelöscht werden",
       [](TVerbindungsListe& links) {
         ASSERT_EQ(links.Count(), 1);
         EXPECT_EQ(links.GetVerbindung(0)->Kind(), 1);
         ASSERT_EQ(links.GetVerbindung(0)->GetLogicCount(), 1);
         EXPECT_EQ(links.GetVerbindung(0)->Logic(0).KanalNummer(), 0);
       }},
      {"FrMerker", "MRK.001",
       [](TSteuermodul& s0) {
         TVerbindung& link = LogicLink(s0, 2);
         FlagCondition(link, 0, 0);
         SetObjectEndpoint(link.ElseTarget(), kObjMerker, 0, "MRK", 1, 1);
       },
       "Ohne SONST- Ziel bleiben: 1 Verbindung", "Soll der Merker \"Merker 1\" wirklich gelöscht werden",
       [](TVerbindungsListe& links) {
         ASSERT_EQ(links.Count(), 1);
         EXPECT_EQ(links.GetVerbindung(0)->Kind(), 1);
         EXPECT_EQ(links.GetVerbindung(0)->GetLogicCount(), 1);
       }},
      {"FrTagesUhren", "UHR.000",
       [](TSteuermodul& s0) { SetCondition(LogicLink(s0, 1), 0, kObjUhr, 0, 0, 0, 1, "UHR", "Uhr 0"); },
       "Mit der Uhr gehen: 1 Verbindung", "Soll die Uhr \"Uhr 0\" wirklich gelöscht werden",
       [](TVerbindungsListe& links) { EXPECT_EQ(links.Count(), 0); }},
      {"FrTexte", "TXT.05-",
       [](TSteuermodul& s0) {
         TModul& in = *s0.Module.FindModul("INP", 1);
         SetObjectEndpoint(LinkFromInput(*in.Eingaenge().GetItem(2), in, 0, 1).Target(), kObjAnzeigetext, 0, "TXT",
                           5, 1);
       },
       "Mit dem Anzeigetext gehen: 1 Verbindung", "Soll der Anzeigetext \"Alarm\" wirklich gelöscht werden",
       [](TVerbindungsListe& links) { EXPECT_EQ(links.Count(), 0); }},
      {"FrGruppen", "GRP.000",
       [](TSteuermodul& s0) {
         TVerbindung& link = LogicLink(s0, 2);
         FlagCondition(link, 0, 0);
         SetObjectEndpoint(link.ElseTarget(), kObjGruppe, 0, "GRP", 0, 1);
       },
       "Mit der Gruppe gehen: 1 Verbindung", "Soll die Gruppe \"Alle Relais\" wirklich gelöscht werden",
       [](TVerbindungsListe& links) { EXPECT_EQ(links.Count(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.goes);
    form->OpenProject(SaveSampleProject("linked.zpf"));
    c.link(*GProjekt->Steuermodule.GetSteuermodul(0));
    ASSERT_EQ(ThirdInputLinks(*GProjekt).Count(), 1);
    const QString named = Named(*ThirdInputLinks(*GProjekt).GetVerbindung(0));
    auto* page = dynamic_cast<TObjectPage*>(ShowFrame(c.page));
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* node = NodeStarting(page->MTV, QLatin1String(c.node));
    ASSERT_NE(node, nullptr);
    page->MTV->setCurrentItem(node);
    const QString expected = QString::fromUtf8(c.goes) + named + QLatin1Char('\n') + QString::fromUtf8(c.question);
    // Asked although the option "ConfirmDelete" is off: the deletion takes a link along.
    EXPECT_EQ(DeleteWith(page, IDNO), expected);
    EXPECT_EQ(NodeStarting(page->MTV, QLatin1String(c.node)), node);
    EXPECT_FALSE(page->Modified());
    EXPECT_EQ(DeleteWith(page, IDYES), expected);
    EXPECT_EQ(NodeStarting(page->MTV, QLatin1String(c.node)), nullptr);
    page->BtnOK->click();
    auto saved = SaveAndReload();
    c.after(ThirdInputLinks(*saved));
    // The sample's own links of the other inputs are untouched.
    TModul* in = saved->Steuermodule.GetSteuermodul(0)->Module.FindModul("INP", 1);
    EXPECT_EQ(in->Eingaenge().GetItem(0)->Verbindungen().Count(), 1);
    EXPECT_EQ(in->Eingaenge().GetItem(1)->Verbindungen().Count(), 1);
    GProjekt->Modified = false;
    form->FM->SetCurrentFrame(QString());
  }
}

// A group that nothing uses goes without a question, as before.
TEST_F(DeleteQuestionTest, AGroupNothingUsesGoesWithoutAQuestion) {
  auto* page = dynamic_cast<TObjectPage*>(ShowFrame("FrGruppen"));
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(NodeStarting(page->MTV, QStringLiteral("GRP.000")));
  EXPECT_EQ(DeleteWith(page, IDNO), QString());
  EXPECT_EQ(page->MTV->topLevelItemCount(), 0);
}

// Flag 0 and flag 1 are the two conditions of one link. Deleting flag 0 leaves the link one
// condition; deleting flag 1 next on the same page leaves it none, so the link goes: the second
// question is counted on the page's working copy, not on the project as it was saved.
TEST_F(DeleteQuestionTest, TheSecondFlagDeletedOnThePageCountsWhatTheFirstLeft) {
  TVerbindung& link = LogicLink(*GProjekt->Steuermodule.GetSteuermodul(0), 1);
  FlagCondition(link, 0, 0);
  FlagCondition(link, 1, 1);
  auto* page = dynamic_cast<TObjectPage*>(ShowFrame("FrMerker"));
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(NodeStarting(page->MTV, QStringLiteral("MRK.000")));
  const QString named = Named(link);
  EXPECT_EQ(DeleteWith(page, IDYES), QString::fromUtf8("Ohne diese Bedingung bleiben: 1 Verbindung") + named +
                                         QString::fromUtf8("\nSoll der Merker \"Merker 0\" wirklich gelöscht werden"));
  page->MTV->setCurrentItem(NodeStarting(page->MTV, QStringLiteral("MRK.001")));
  EXPECT_EQ(DeleteWith(page, IDYES), QString::fromUtf8("Mit dem Merker gehen: 1 Verbindung") + named +
                                         QString::fromUtf8("\nSoll der Merker \"Merker 1\" wirklich gelöscht werden"));
  page->BtnOK->click();
  auto saved = SaveAndReload();
  EXPECT_EQ(ThirdInputLinks(*saved).Count(), 0);
  EXPECT_EQ(saved->Steuermodule.GetSteuermodul(0)->Merker.Count(), 1);  // flag 5 "Licht"
}

// A logic link whose only condition is an output of the module goes with the module, as with a
// deleted flag: the question names it among the links that go.
TEST_F(DeleteQuestionTest, AModulesLastConditionGoneTheLinkGoesAndTheQuestionNamesIt) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& in = *s0.Module.FindModul("INP", 1);
  TVerbindung& link = LinkFromInput(*in.Eingaenge().GetItem(2), in, 0, 1, 1);
  SetObjectEndpoint(link.Target(), kObjMerker, 0, "MRK", 0, 1);
  SetCondition(link, 0, OutputLogicTypeOfModul(2), 0, 5, 0, 1, "OUT", "Relais Keller 1");
  auto* page = ShowPage<TFrModulBearb>("FrModulBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(NodeStarting(page->MTV, QStringLiteral("OUT.05")));
  const QString named = Named(link);
  const QString question = DeleteWith(page, IDYES);
  EXPECT_TRUE(question.startsWith(QStringLiteral("Mit dem Modul gehen: 2 Verbindungen\n    "))) << question.toStdString();
  EXPECT_TRUE(question.contains(named + QStringLiteral("\n"))) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("Ohne Bedingung"))) << question.toStdString();
  EXPECT_TRUE(question.endsWith(QString::fromUtf8("\nSoll das Modul \"Relais Keller\" wirklich gelöscht werden")))
      << question.toStdString();
  page->BtnOK->click();
  auto saved = SaveAndReload();
  EXPECT_EQ(ThirdInputLinks(*saved).Count(), 0);
}

// The output module "Relais Keller" (OUT.05, module byte 69) is bound to five visualisation
// controls and gives two members to the group "Alle Relais": the question names the controls that
// lose their binding and the members the group loses; "Ja" and OK do that.
TEST_F(DeleteQuestionTest, AModulesQuestionNamesTheVisualisationControlsAndTheGroupMembersThatGo) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  TGruppe& group = *s0.Gruppen.GetGruppe(0);
  for (int k = 0; k < 2; ++k) {
    auto member = std::make_unique<TGruppenObjekt>();
    member->SetInternalName("GRPM" + std::to_string(k));
    member->Kanal = out.Ausgaenge().GetItem(k)->InternalName();
    member->Modul = out.InternalName();
    member->Steuermodul = s0.InternalName();
    group.Members().Add(std::move(member));
  }
  TComponentRecord page;
  page.ClassName = "TVisuDesignFrame";
  for (int i = 0; i < 5; ++i) {
    TComponentRecord led;
    led.ClassName = "TVisuRoundLED";
    led.Name = "LED" + std::to_string(i);
    led.SetProperty("VisuData.Steuermodul", TFilerValue::Integer(0));
    led.SetProperty("VisuData.Modul", TFilerValue::Integer(out.BusKey()));
    page.Children.push_back(led);
  }
  TComponentRecord other;  // bound to another module: it stays
  other.ClassName = "TVisuRoundLED";
  other.Name = "Other";
  other.SetProperty("VisuData.Steuermodul", TFilerValue::Integer(0));
  other.SetProperty("VisuData.Modul", TFilerValue::Integer(out.BusKey() + 1));
  page.Children.push_back(other);
  GProjekt->VisuProject().AddPage(std::make_unique<TVisuPage>(page));
  ASSERT_EQ(out.BusKey(), 69);

  auto* modules = ShowPage<TFrModulBearb>("FrModulBearb");
  ASSERT_NE(modules, nullptr);
  modules->MTV->setCurrentItem(NodeStarting(modules->MTV, QStringLiteral("OUT.05")));
  const QString question = DeleteWith(modules, IDYES);
  EXPECT_TRUE(question.contains(QStringLiteral("\n1 Gruppe verliert 2 Mitglieder\n"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("\n5 Visualisierungselemente verlieren ihre Bindung an das Modul\n")))
      << question.toStdString();
  modules->BtnOK->click();
  EXPECT_EQ(GProjekt->VisuProject().CountModuleControls(0, 69), 0);
  EXPECT_EQ(GProjekt->VisuProject().CountModuleControls(0, 70), 1);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Gruppen.GetGruppe(0)->Members().Count(), 0);
}

// A template tool bound to the input module's first input and, in its object list, to the module
// itself and to an output: the module's question names the tool slots that lose an object, and
// says which is left unbound; "Ja" and OK take the objects out of the slots.
TEST_F(DeleteQuestionTest, AModulesQuestionNamesTheToolSlotsItEmpties) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& in = *s0.Module.FindModul("INP", 1);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  auto tool = std::make_unique<TZYNFunction>();
  tool->InternalName = GUniqueNames->NewName();
  tool->Info.FunctionName = "Taster schaltet Licht";
  const auto variable = [&](const char* name, int16_t type, int16_t nodeType, const char* slot) {
    TVariable* v = tool->Variables.Add(std::make_unique<TVariable>());
    v->VarName = name;
    v->SetVarType(type);
    auto node = std::make_unique<TFuncNode>();
    node->NodeText = slot;
    node->NodeType = nodeType;
    node->NodeVar = v;
    tool->Nodes.Add(std::move(node));
    return v;
  };
  TVariable* taster = variable("TASTER", vtEingang, ntEingang, "Taster");
  TVariable* licht = variable("LICHT", vtAusgang, ntAusgang, "Licht");
  TVariable* objekte = variable("OBJEKTE", vtObject, ntObject, "Objekte");
  taster->Add(in.Eingaenge().GetItem(0)->InternalName(), in.Eingaenge().GetItem(0));
  licht->Add(out.Ausgaenge().GetItem(0)->InternalName(), out.Ausgaenge().GetItem(0));
  objekte->AddObject(in.InternalName(), &in);
  objekte->AddObject(out.Ausgaenge().GetItem(1)->InternalName(), out.Ausgaenge().GetItem(1));
  s0.Tools.Add(tool->InternalName, std::move(tool));

  auto* page = ShowPage<TFrModulBearb>("FrModulBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(NodeStarting(page->MTV, QStringLiteral("INP.01")));
  // "Nein" keeps the module and the tool's objects.
  const QString question = DeleteWith(page, IDNO);
  EXPECT_TRUE(
      question.startsWith(QString::fromUtf8("2 Tool- Anschlüsse verlieren 2 Objekte\n"
                                            "    Taster schaltet Licht - Taster (danach nicht belegt)\n"
                                            "    Taster schaltet Licht - Objekte\n"
                                            "Das Modul verwaltet 2 programmierte Verbindungen\n")))
      << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("- Licht"))) << question.toStdString();
  EXPECT_EQ(taster->Count(), 1);
  EXPECT_EQ(page->WorkList().Count(), 2);
  EXPECT_EQ(DeleteWith(page, IDYES), question);
  page->BtnOK->click();
  EXPECT_EQ(taster->Count(), 0);
  EXPECT_EQ(licht->Count(), 1);
  ASSERT_EQ(objekte->Count(), 1);
  EXPECT_EQ(ObjectAs<TAusgang>(objekte->Objects()[0].Object), out.Ausgaenge().GetItem(1));
}

// The input module owns two links, one aimed at the output module. Whichever of the two is deleted
// first on the page, the second question no longer counts the link that went with the first.
TEST_F(DeleteQuestionTest, TheSecondModuleDeletedOnThePageCountsOnTheWorkingCopy) {
  auto* page = ShowPage<TFrModulBearb>("FrModulBearb");
  ASSERT_NE(page, nullptr);
  const auto select = [&](const char* start) {
    QTreeWidgetItem* node = NodeStarting(page->MTV, QLatin1String(start));
    ASSERT_NE(node, nullptr);
    page->MTV->setCurrentItem(node);
  };
  select("OUT.05");
  TVerbindung& toOut =
      *GProjekt->Steuermodule.GetSteuermodul(0)->Module.FindModul("INP", 1)->Eingaenge().GetItem(1)->Verbindungen()
           .GetVerbindung(0);
  EXPECT_EQ(DeleteWith(page, IDYES), QString::fromUtf8("Mit dem Modul gehen: 1 Verbindung") + Named(toOut) +
                                         QString::fromUtf8("\nSoll das Modul \"Relais Keller\" wirklich gelöscht werden"));
  select("INP.01");
  TVerbindung& toFlag = *GProjekt->Steuermodule.GetSteuermodul(0)
                             ->Module.FindModul("INP", 1)
                             ->Eingaenge()
                             .GetItem(0)
                             ->Verbindungen()
                             .GetVerbindung(0);
  // The module's own links are named below their count, as the links aimed at a module are.
  EXPECT_EQ(DeleteWith(page, IDNO), QString::fromUtf8("Das Modul verwaltet 1 programmierte Verbindungen") +
                                        Named(toFlag) +
                                        QString::fromUtf8("\nSoll das Modul \"Taster Flur\" wirklich gelöscht werden"));
  // The other order: the input module first, then the output module, which nothing uses any more.
  answers = {IDYES};  // "Ja" to the discard question drops the deleted output module
  page->CancelClick();
  answers.clear();
  ASSERT_EQ(page->WorkList().Count(), 2);
  select("INP.01");
  EXPECT_EQ(DeleteWith(page, IDYES),
            QString::fromUtf8("Das Modul verwaltet 2 programmierte Verbindungen") + Named(toFlag) + Named(toOut) +
                QString::fromUtf8("\nSoll das Modul \"Taster Flur\" wirklich gelöscht werden"));
  select("OUT.05");
  EXPECT_EQ(DeleteWith(page, IDYES), QString());  // nothing goes: no question with the option off
  EXPECT_EQ(page->WorkList().Count(), 0);
}

}  // namespace
}  // namespace zyn::test
