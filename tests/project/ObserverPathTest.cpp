// Deletions and renumberings reach the links, groups and tools through the model observers, as
// the programme attaches them at start (InitGlobals, AttachObservers, HookObserverReactions), and
// the objects are changed as the object pages change them: on an edit copy that the live list
// takes back with MergeFrom.

#include "display/DispObserver.h"
#include "display/DispVerbindungen.h"
#include "model/ObjektListen.h"
#include "model/Observer.h"
#include "project/Global.h"
#include "tests/project/ProjectFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "visu/VisuProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zyn {
namespace {

namespace fs = std::filesystem;

void SetModulEnd(TLinkEndpoint e, const TModul& m, int kanal, int fn) {
  e.SetObjType(m.BasisKlasse);
  e.SetStmNummer(0);
  e.SetModulKennung(m.ModulKennung);
  e.SetModulAdresse(m.Adresse());
  e.SetKanalNummer(kanal);
  e.SetShift(m.AusShift);
  e.SetFunctionNumber(fn);
}

void SetFlagEnd(TLinkEndpoint e, int flag, int fn) {
  e.SetObjType(kObjMerker);
  e.SetStmNummer(0);
  e.SetModulKennung("MRK");
  e.SetModulAdresse(0);
  e.SetKanalNummer(flag);
  e.SetFunctionNumber(fn);
}

// Control module 0 with an input module (address 0), two switching output modules of one class
// at addresses 0 and 1, flags 3, 7 and 9, and a group whose first member is an output of the
// module at address 0 and whose second is an output of the module at address 1.
class ObserverPath : public ::testing::Test {
 protected:
  void SetUp() override {
    TGlobalSetup setup;
    setup.ProgramPath = (fs::path(folder.Dir()) / "zyn").string();
    setup.DefaultSystemData = test::BuiltSystemData();
    setup.OnMessage = [](const std::string&, TStartMessageButton) {};
    InitGlobals(setup);
    GProjekt = std::make_unique<TZYNProjekt>();
    GProjekt->BasisDaten = GBasisDaten.get();
    auto stm = std::make_unique<TSteuermodul>();
    stm->AssignNewName(*GUniqueNames);
    s = GProjekt->Steuermodule.Add(std::move(stm));
    in = AddModul(0);
    outA = AddModul(2);
    outB = AddModul(2);
    ASSERT_EQ(outB->Adresse(), 1);
    for (int f : {3, 7, 9}) {
      auto m = std::make_unique<TMerker>();
      m->AssignNewName(*GUniqueNames);
      m->SetAdresse(f);
      m->SetDisplayName("Merker " + std::to_string(f));
      flags[f] = s->Merker.Add(std::move(m));
    }
    auto g = std::make_unique<TGruppe>();
    g->AssignNewName(*GUniqueNames);
    g->SetAdresse(0);
    gruppe = s->Gruppen.Add(std::move(g));
    AddMember(*outA, 0);
    AddMember(*outB, 1);
    // As the programme does when a project becomes the open one.
    AttachObservers();
    HookObserverReactions();
  }
  void TearDown() override {
    DetachObservers();
    GProjekt.reset();
    FreeGlobals();
  }

  TModul* AddModul(int baseClass, TSteuermodul* into = nullptr) {
    if (into == nullptr) into = s;
    const TModulClass* cls = nullptr;
    for (int i = 0; i < GBasisDaten->Katalog.Count() && cls == nullptr; ++i) {
      const TModulClass* c = GBasisDaten->Katalog.GetClass(i);
      if (c->BaseClass == baseClass && (baseClass == 0 ? c->EinCount >= 4 : c->AusCount >= 4)) cls = c;
    }
    EXPECT_NE(cls, nullptr);
    auto m = std::make_unique<TModul>();
    m->AssignNewName(*GUniqueNames);
    m->InitFromClass(*cls, *GUniqueNames);
    m->SetAdresse(into->Module.AllocAddress(baseClass));
    return into->Module.Add(std::move(m));
  }
  void AddMember(const TModul& m, int channel) {
    const TAusgang& out = *m.Ausgaenge().GetItem(channel);
    auto member = std::make_unique<TGruppenObjekt>();
    member->AssignNewName(*GUniqueNames);
    member->Steuermodul = s->InternalName();
    member->Modul = m.InternalName();
    member->Kanal = out.InternalName();
    member->AdressString = m.ModulKennung + ".0" + std::to_string(m.Adresse()) + ".0" + std::to_string(channel);
    gruppe->Members().Add(std::move(member));
  }
  // A link from input `event` of the input module; `fill` sets target, else target, conditions.
  template <class F>
  TVerbindung* Link(TKanal& from, F fill) {
    auto link = std::make_unique<TVerbindung>();
    fill(*link);
    TVerbindung* raw = link.get();
    from.Verbindungen().Add(std::move(link));
    return raw;
  }
  TEingang& Input(int k) { return *in->Eingaenge().GetItem(k); }

  test::TempFolder folder{"observer_path"};
  TSteuermodul* s = nullptr;
  TModul *in = nullptr, *outA = nullptr, *outB = nullptr;
  std::map<int, TMerker*> flags;
  TGruppe* gruppe = nullptr;
};

// The module page deletes the module that holds the group's first member: the member leaves the
// group (the printout and the group page show no ghost), the links to the module go, and the
// group takes further channels of the remaining member's kind.
TEST_F(ObserverPath, DeletingTheModuleOfAGroupsFirstMemberLetsTheGroupTakeOtherChannels) {
  Link(Input(0), [&](TVerbindung& l) {
    SetModulEnd(l.Source(), *in, 0, 1);
    SetModulEnd(l.Target(), *outA, 2, 1);
  });
  const std::string gone = outA->InternalName();
  TModulListe copy;
  copy.CopyFrom(s->Module);
  copy.Remove(copy.FindByInternalName(gone));
  s->Module.MergeFrom(copy, GModulObserver.get());

  EXPECT_EQ(s->Module.FindByInternalName(gone), nullptr);
  ASSERT_EQ(gruppe->Members().Count(), 1);
  EXPECT_EQ(gruppe->Members().GetGruppenObjekt(0)->Modul, outB->InternalName());
  EXPECT_EQ(Input(0).Verbindungen().Count(), 0);
  // Another channel of the remaining member's module is taken.
  EXPECT_TRUE(gruppe->AcceptsKanal(*GProjekt, *outB->Ausgaenge().GetItem(2)));
}

// The control-module page deletes control module 0: the links of control module 1 to its flags,
// modules and group go, and a link to control module 1's own flag of the same number stays.
TEST_F(ObserverPath, DeletingAControlModuleRemovesAnotherControlModulesLinksToItsObjects) {
  auto second = std::make_unique<TSteuermodul>();
  second->AssignNewName(*GUniqueNames);
  second->SetAdresse(1);
  TSteuermodul* s1 = GProjekt->Steuermodule.Add(std::move(second));
  auto own = std::make_unique<TMerker>();
  own->AssignNewName(*GUniqueNames);
  own->SetAdresse(7);
  s1->Merker.Add(std::move(own));
  TModul* in1 = AddModul(0, s1);
  TEingang& from = *in1->Eingaenge().GetItem(0);
  auto source = [&](TVerbindung& l) {
    SetModulEnd(l.Source(), *in1, 0, 1);
    l.Source().SetStmNummer(1);
  };
  Link(from, [&](TVerbindung& l) {
    source(l);
    SetFlagEnd(l.Target(), 7, 1);
  });
  Link(from, [&](TVerbindung& l) {
    source(l);
    SetModulEnd(l.Target(), *outB, 2, 1);
  });
  Link(from, [&](TVerbindung& l) {
    source(l);
    TLinkEndpoint e = l.Target();
    e.SetObjType(kObjGruppe);
    e.SetStmNummer(0);
    e.SetModulKennung("GRP");
    e.SetKanalNummer(0);
    e.SetFunctionNumber(1);
  });
  TVerbindung* kept = Link(from, [&](TVerbindung& l) {
    source(l);
    SetFlagEnd(l.Target(), 7, 1);
    l.Target().SetStmNummer(1);
  });
  ASSERT_EQ(from.Verbindungen().Count(), 4);

  TSteuermodulListe copy;
  copy.CopyFrom(GProjekt->Steuermodule);
  copy.Remove(copy.FindByName(s->InternalName()));
  GProjekt->Steuermodule.MergeFrom(copy, nullptr);
  s = nullptr;

  ASSERT_EQ(GProjekt->Steuermodule.Count(), 1);
  ASSERT_EQ(from.Verbindungen().Count(), 1);
  EXPECT_EQ(from.Verbindungen().GetVerbindung(0), kept);
}

// A control module taken off the control-module page empties its module, flag, clock, text and
// group lists in that order while it is still whole, so that each deletion's reaction reads its
// address.
TEST_F(ObserverPath, ARemovedControlModuleEmptiesItsListsInOrderWhileStillWhole) {
  GProjekt->Steuermodule.ChangeAddress(s, 2);
  auto clock = std::make_unique<TUhr>();
  clock->AssignNewName(*GUniqueNames);
  s->Uhren.Add(std::move(clock));
  auto text = std::make_unique<TAnzeigetext>();
  text->AssignNewName(*GUniqueNames);
  s->Texte.Add(std::move(text));
  DetachObservers();  // attached again with the clock and the text
  AttachObservers();
  HookObserverReactions();
  std::string order;
  std::vector<int> addresses;
  const auto watch = [&](TCustomObserver* observer, char kind) {
    observer->OnClientDeleted = [&order, &addresses, kind, reaction = observer->OnClientDeleted](TBaseObject* x) {
      if (order.empty() || order.back() != kind) order += kind;
      const TSteuermodul* owner = nullptr;
      if (auto* m = dynamic_cast<TModul*>(x)) owner = m->Steuermodul();
      if (auto* f = dynamic_cast<TMerker*>(x)) owner = f->Steuermodul;
      if (auto* u = dynamic_cast<TUhr*>(x)) owner = u->Steuermodul;
      if (auto* t = dynamic_cast<TAnzeigetext*>(x)) owner = t->Steuermodul;
      if (auto* g = dynamic_cast<TGruppe*>(x)) owner = g->Steuermodul;
      addresses.push_back(owner ? owner->Adresse() : -1);
      if (reaction) reaction(x);
    };
  };
  watch(GModulObserver.get(), 'M');
  watch(GMerkerObserver.get(), 'F');
  watch(GUhrenObserver.get(), 'U');
  watch(GTextObserver.get(), 'T');
  watch(GGruppenObserver.get(), 'G');

  TSteuermodulListe copy;
  copy.CopyFrom(GProjekt->Steuermodule);
  copy.Remove(copy.FindByName(s->InternalName()));
  GProjekt->Steuermodule.MergeFrom(copy, nullptr);
  s = nullptr;

  EXPECT_EQ(order, "MFUTG");
  EXPECT_EQ(addresses, std::vector<int>(addresses.size(), 2));
  EXPECT_EQ(addresses.size(), 3u + 3u + 1u + 1u + 1u);
}

// The flag page swaps flags 3 and 7 and moves flag 9 to 11 in one edit: every link end, every
// condition and the flags' own links follow their flag, none lands on another.
TEST_F(ObserverPath, FlagsSwappedAndMovedInOneMergeKeepEveryLinkOnItsFlag) {
  TVerbindung* toThree = Link(Input(0), [&](TVerbindung& l) {
    SetModulEnd(l.Source(), *in, 0, 1);
    SetFlagEnd(l.Target(), 3, 1);
  });
  TVerbindung* toSevenElseNine = Link(Input(1), [&](TVerbindung& l) {
    l.SetKind(2);
    SetModulEnd(l.Source(), *in, 1, 1);
    SetFlagEnd(l.Target(), 7, 1);
    SetFlagEnd(l.ElseTarget(), 9, 0);
    TLogicEntry e = l.Logic(0);
    e.SetLogicType(kObjMerker);
    e.SetStmNummer(0);
    e.SetKanalNummer(3);
    e.SetLogicState(1);
    e.SetLogicCode("MRK");
  });
  TVerbindung* fromSeven = Link(*flags[7], [&](TVerbindung& l) {
    SetFlagEnd(l.Source(), 7, 1);
    SetModulEnd(l.Target(), *outB, 0, 1);
  });

  TMerkerListe copy;
  copy.CopyFrom(s->Merker);
  copy.FindByInternalName(flags[3]->InternalName())->SetAdresse(7);
  copy.FindByInternalName(flags[7]->InternalName())->SetAdresse(3);
  copy.ChangeAddress(copy.FindByInternalName(flags[9]->InternalName()), 11);
  s->Merker.MergeFrom(copy, GMerkerObserver.get());

  EXPECT_EQ(flags[3]->Adresse(), 7);
  EXPECT_EQ(flags[7]->Adresse(), 3);
  EXPECT_EQ(flags[9]->Adresse(), 11);
  EXPECT_EQ(toThree->Target().KanalNummer(), 7);
  EXPECT_EQ(toSevenElseNine->Target().KanalNummer(), 3);
  EXPECT_EQ(toSevenElseNine->ElseTarget().KanalNummer(), 11);
  EXPECT_EQ(toSevenElseNine->Logic(0).KanalNummer(), 7);
  EXPECT_EQ(fromSeven->Source().KanalNummer(), 3);
  // Unchanged: the module ends.
  EXPECT_EQ(toThree->Source().ModulAdresse(), 0);
  EXPECT_EQ(fromSeven->Target().ModulAdresse(), 1);
}

// The module page swaps the addresses of the two output modules: links and group members move
// with their module.
TEST_F(ObserverPath, ModulesSwappedInOneMergeKeepTheirLinksAndGroupAddresses) {
  TVerbindung* toA = Link(Input(0), [&](TVerbindung& l) {
    SetModulEnd(l.Source(), *in, 0, 1);
    SetModulEnd(l.Target(), *outA, 2, 1);
  });
  TVerbindung* toB = Link(Input(1), [&](TVerbindung& l) {
    SetModulEnd(l.Source(), *in, 1, 1);
    SetModulEnd(l.Target(), *outB, 3, 1);
  });
  TModulListe copy;
  copy.CopyFrom(s->Module);
  copy.FindByInternalName(outA->InternalName())->SetAdresse(1);
  copy.FindByInternalName(outB->InternalName())->SetAdresse(0);
  s->Module.MergeFrom(copy, GModulObserver.get());

  EXPECT_EQ(outA->Adresse(), 1);
  EXPECT_EQ(toA->Target().ModulAdresse(), 1);
  EXPECT_EQ(toB->Target().ModulAdresse(), 0);
  EXPECT_EQ(toA->Source().ModulAdresse(), 0);  // the input module stays
  EXPECT_EQ(gruppe->Members().GetGruppenObjekt(0)->AdressString, outA->ModulKennung + ".01.00");
  EXPECT_EQ(gruppe->Members().GetGruppenObjekt(1)->AdressString, outB->ModulKennung + ".00.01");
}

// The module page renames an output that a group, the visualisation's channel list and a display
// variable use: each copy of the name follows at once, and the saved project and the exported
// channel list hold the new name.
TEST_F(ObserverPath, RenamedOutputReachesGroupVisualisationAndDisplayAndTheSavedFiles) {
  GProjekt->DisplayObserver = GDisplayObserver;
  const TAusgang& out = *outA->Ausgaenge().GetItem(0);
  ASSERT_EQ(gruppe->Members().GetGruppenObjekt(0)->Kanal, out.InternalName());
  gruppe->Members().GetGruppenObjekt(0)->SetDisplayName("Alt");
  auto entry = std::make_unique<TXMLDispatcherObject>();
  entry->InternalName = out.InternalName();
  entry->KanalName = "Alt";
  GProjekt->VisuProject().DispatcherList.Add(std::move(entry));
  TVarVerbindung variable(nullptr);
  variable.KanalInternalName = out.InternalName();
  variable.ModulInternalName = outA->InternalName();
  variable.KanalName = "Alt";
  GDisplayObserver->AddLink(&variable);

  TModulListe copy;
  copy.CopyFrom(s->Module);
  copy.FindByInternalName(outA->InternalName())->Ausgaenge().GetItem(0)->SetDisplayName("K\xfc" "che & <Licht>");
  s->Module.MergeFrom(copy, GModulObserver.get());

  const std::string renamed = "K\xfc" "che & <Licht>";
  EXPECT_EQ(out.DisplayName(), renamed);
  EXPECT_EQ(gruppe->Members().GetGruppenObjekt(0)->DisplayName(), renamed);
  EXPECT_EQ(variable.KanalName, renamed);
  EXPECT_TRUE(GProjekt->Modified);

  const std::string file = (fs::path(folder.Dir()) / "renamed.zpf").string();
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  bool memberSeen = false;
  for (const test::TNamedRecord& r : test::ReadProjectFileNames(file))
    if (r.Kind == "Gruppenobjekt") {
      memberSeen = true;
      EXPECT_EQ(r.DisplayName, "K\xc3\xbc" "che & <Licht>");  // the file holds UTF-8
      break;
    }
  EXPECT_TRUE(memberSeen);

  const std::string dol = (fs::path(folder.Dir()) / "ZYNVisu.dol").string();
  GProjekt->VisuProject().SaveDispatcherList(dol);
  std::ifstream in(dol, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<KanalName>K\xfc" "che &amp; &lt;Licht&gt;</KanalName>"), std::string::npos) << text.str();
  GDisplayObserver->ForgetLink(&variable);
}

// A flag and a clock renamed on their pages (an edit copy merged back): the visualisation's
// channel list, which copies their names, follows, and the channel list file holds the new names.
TEST_F(ObserverPath, RenamedFlagAndClockReachTheVisualisationsChannelList) {
  auto made = std::make_unique<TUhr>();
  made->AssignNewName(*GUniqueNames);
  made->SetAdresse(1);
  made->SetDisplayName("Morgen");
  TUhr* clock = s->Uhren.Add(std::move(made));
  clock->AttachObserver(GUhrenObserver.get());
  for (const TKanal* object : {static_cast<const TKanal*>(flags[3]), static_cast<const TKanal*>(clock)}) {
    auto entry = std::make_unique<TXMLDispatcherObject>();
    entry->InternalName = object->InternalName();
    entry->KanalName = object->DisplayName();
    GProjekt->VisuProject().DispatcherList.Add(std::move(entry));
  }
  GProjekt->Modified = false;

  TMerkerListe flagCopy;
  flagCopy.CopyFrom(s->Merker);
  flagCopy.FindByInternalName(flags[3]->InternalName())->SetDisplayName("Nachtmodus");
  s->Merker.MergeFrom(flagCopy, GMerkerObserver.get());
  TUhrenListe clockCopy;
  clockCopy.CopyFrom(s->Uhren);
  clockCopy.FindByInternalName(clock->InternalName())->SetDisplayName("Fr\xfchlicht");
  s->Uhren.MergeFrom(clockCopy, GUhrenObserver.get());

  TXMLDispatcherObjectList& list = GProjekt->VisuProject().DispatcherList;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(0).KanalName, "Nachtmodus");
  EXPECT_EQ(list.Item(1).KanalName, "Fr\xfchlicht");
  EXPECT_TRUE(GProjekt->Modified);
  const std::string dol = (fs::path(folder.Dir()) / "ZYNVisu.dol").string();
  GProjekt->VisuProject().SaveDispatcherList(dol);
  std::ifstream in(dol, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<KanalName>Nachtmodus</KanalName>"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("<KanalName>Fr\xfchlicht</KanalName>"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zyn
