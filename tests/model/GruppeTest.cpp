/*
 * Checks TGruppe on a fixture project: the command list its members share, which channels it
 * accepts, and the expansion of a link aimed at the group into one generated link per member. Also
 * checks how members follow or disappear when their module is renumbered or removed. The Groups
 * fixture rebuilds the same control module before every test, with a relay module and a dimmer
 * module that share address 3 but differ in base class. Group 4 holds both relay outputs and the
 * dimmer output. Member links are inserted directly after the group link that caused them, and
 * DeleteGeneratedLinks removes them again.
 */
#include "model/Gruppe.h"

#include "ModelTestSupport.h"
#include "model/LinkMaintenance.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::TTestProject;
using test::TTestStm;

// Control module 0 with an output module AUS (class 2, address 3, two outputs with command list
// "Relais") and a dimmer DIM (class 5, address 3, one output with "Dimmer"); group 4 holds both
// relay outputs and the dimmer output.
class Groups : public ::testing::Test {
 protected:
  // The modules are added first, because members name their module and channel by internal name.
  // The group must exist before AddMember adds members to it.
  void SetUp() override {
    stm = &project.AddStm(0, "stm0");
    relay = AddModul("aus", "AUS", bcAusgangsModule, 3, {"r0", "r1"}, "Relais");
    dimmer = AddModul("dim", "DIM", bcDimmerModule, 3, {"d0"}, "Dimmer");
    auto g = std::make_unique<TGruppe>();
    g->SetInternalName("g4");
    g->SetAdresse(4);
    group = stm->Gruppen.Add(std::move(g));
    AddMember("m1", "aus", "r0", "AUS.03.00");
    AddMember("m2", "aus", "r1", "AUS.03.01");
    AddMember("m3", "dim", "d0", "DIM.03.00");
  }

  TModul* AddModul(const std::string& name, const std::string& code, int baseClass, int address,
                   const std::vector<std::string>& outputs, const std::string& commands) {
    auto m = std::make_unique<TModul>();
    m->SetInternalName(name);
    m->ModulKennung = code;
    m->BasisKlasse = baseClass;
    // AusShift is set equal to the base class, which is why the expanded links show shift 2 for
    // AUS and shift 5 for DIM. Outputs get addresses 0, 1, ... in order.
    m->AusShift = baseClass;
    m->SetAdresse(address);
    for (size_t i = 0; i < outputs.size(); ++i) {
      auto out = std::make_unique<TAusgang>();
      out->SetInternalName(outputs[i]);
      out->SetAdresse(static_cast<int>(i));
      out->BefehlsListe = commands;
      m->Ausgaenge().Add(std::move(out));
    }
    return stm->Module.Add(std::move(m));
  }

  void AddMember(const std::string& name, const std::string& modul, const std::string& kanal,
                 const std::string& address) {
    auto member = std::make_unique<TGruppenObjekt>();
    member->SetInternalName(name);
    member->Steuermodul = "stm0";
    member->Modul = modul;
    member->Kanal = kanal;
    // AdressString is the text that renumbering rewrites; expansion finds the channel through the
    // names instead.
    member->AdressString = address;
    group->Members().Add(std::move(member));
  }

  // The target's KanalNummer holds the group number, 4. Expansion copies command 9 and parameter
  // 77 into every member link.
  std::unique_ptr<TVerbindung> GroupLink() {
    auto link = std::make_unique<TVerbindung>(false);
    link->Source().SetFunctionNumber(2);
    link->Source().SetModulKennung("TAS");
    link->Target().SetObjType(kObjGruppe);
    link->Target().SetKanalNummer(4);
    link->Target().SetModulKennung("GRP");
    link->Target().SetFunctionNumber(9);
    link->SetTargetParamWord(77);
    return link;
  }

  TTestProject project;
  TTestStm* stm = nullptr;
  TModul* relay = nullptr;
  TModul* dimmer = nullptr;
  TGruppe* group = nullptr;
};

TEST_F(Groups, CommonCommandListAndAcceptance) {
  // The two members' lists, "Relais" and "Dimmer", differ, so the fallback name comes back. With
  // the dimmer member removed, the shared list is "Relais".
  EXPECT_EQ(group->GetCommonBefehlsListe(project), "Befehlsliste Gruppen");  // two different lists
  group->Members().Remove(group->GetGruppenObjekt(2));
  EXPECT_EQ(group->GetCommonBefehlsListe(project), "Relais");
  TAusgang relayOutput;
  relayOutput.BefehlsListe = "Relais";
  TAusgang dimmerOutput;
  dimmerOutput.BefehlsListe = "Dimmer";
  EXPECT_TRUE(group->AcceptsKanal(project, relayOutput));
  EXPECT_FALSE(group->AcceptsKanal(project, dimmerOutput));
  group->ClearMembers();
  EXPECT_EQ(group->GetCommonBefehlsListe(project), "Befehlsliste Gruppen");
  // An empty group accepts any channel. A member whose module cannot be found makes the group
  // refuse even a matching relay output.
  EXPECT_TRUE(group->AcceptsKanal(project, dimmerOutput));
  AddMember("lost", "nicht da", "r0", "");
  EXPECT_FALSE(group->AcceptsKanal(project, relayOutput));
}

TEST_F(Groups, ExpandedMemberLinksAreGeneratedAndAimedAtTheMembers) {
  TEingang input;
  input.Verbindungen().Add(GroupLink());
  auto other = std::make_unique<TVerbindung>();
  other->Source().SetFunctionNumber(3);
  input.Verbindungen().Add(std::move(other));
  int calls = 0;
  // The callback is handed the group link itself, once for each of the three members, always with
  // phase 2.
  input.ExpandGroupLinks(project, [&](int phase, TVerbindung* l) {
    EXPECT_EQ(phase, 2);
    EXPECT_EQ(l->Target().ObjType(), kObjGruppe);
    ++calls;
  });
  EXPECT_EQ(calls, 3);
  // The two original links plus three member links make five.
  ASSERT_EQ(input.Verbindungen().Count(), 5);
  // The member links follow the group link, before the link of event 3.
  EXPECT_EQ(input.Verbindungen().GetVerbindung(4)->Source().FunctionNumber(), 3);
  const struct {
    int type, addr, channel, shift;
    const char* code;
  } expected[] = {{2, 3, 0, 2, "AUS"}, {2, 3, 1, 2, "AUS"}, {5, 3, 0, 5, "DIM"}};
  for (int i = 0; i < 3; ++i) {
    TVerbindung* l = input.Verbindungen().GetVerbindung(i + 1);
    EXPECT_EQ(l->Generated(), 1) << i;
    EXPECT_EQ(l->Target().ObjType(), expected[i].type);
    EXPECT_EQ(l->Target().ModulAdresse(), expected[i].addr);
    EXPECT_EQ(l->Target().KanalNummer(), expected[i].channel);
    EXPECT_EQ(l->Target().Shift(), expected[i].shift);
    EXPECT_EQ(l->Target().ModulKennung(), expected[i].code);
    EXPECT_EQ(l->Target().FunctionNumber(), 9);
    EXPECT_EQ(l->TargetParam(), 77);
  }
  // The clean-up after compiling takes exactly the member links away again.
  EXPECT_EQ(input.Verbindungen().DeleteGeneratedLinks(), 3);
  EXPECT_EQ(input.Verbindungen().Count(), 2);
}

// The link to group 5 finds no group and adds nothing. The member whose channel "nicht da" does
// not exist is skipped, so only the three real members are added.
TEST_F(Groups, ExpansionSkipsOtherGroupsAndLostMembers) {
  AddMember("lost", "aus", "nicht da", "");
  TEingang input;
  auto link = GroupLink();
  link->Target().SetKanalNummer(5);  // no group 5
  input.Verbindungen().Add(std::move(link));
  input.Verbindungen().Add(GroupLink());
  input.ExpandGroupLinks(project);
  EXPECT_EQ(input.Verbindungen().Count(), 2 + 3);
}

// The second expansion recognises the member links left over and adds none.
TEST_F(Groups, MemberLinksLeftFromAnEarlierExpansionAreNotAddedAgain) {
  TEingang input;
  input.Verbindungen().Add(GroupLink());
  input.ExpandGroupLinks(project);
  ASSERT_EQ(input.Verbindungen().Count(), 1 + 3);
  input.ExpandGroupLinks(project);  // a compile run whose clean-up did not happen
  EXPECT_EQ(input.Verbindungen().Count(), 1 + 3);
  EXPECT_EQ(input.Verbindungen().DeleteGeneratedLinks(), 3);
}

TEST_F(Groups, MemberAddressesFollowTheirModuleOnly) {
  // The dimmer sits at the same address in another base class and stays as it is.
  RenumberInLinks(stm->Lists(), project, 0, bcAusgangsModule, LogicTypeOfModul(2, 3), 3, 9);
  EXPECT_EQ(group->GetGruppenObjekt(0)->AdressString, "AUS.09.00");
  EXPECT_EQ(group->GetGruppenObjekt(1)->AdressString, "AUS.09.01");
  EXPECT_EQ(group->GetGruppenObjekt(2)->AdressString, "DIM.03.00");
}

TEST_F(Groups, MembersOnADeletedModuleGo) {
  // Removing the AUS module from STM 0 drops the two relay members. The same call for STM 1 leaves
  // the dimmer member, which belongs to "stm0".
  RemoveModulFromLinks(stm->Lists(), project, 0, bcAusgangsModule, LogicTypeOfModul(2, 3), 3);
  ASSERT_EQ(group->Members().Count(), 1);
  EXPECT_EQ(group->GetGruppenObjekt(0)->InternalName(), "m3");
  RemoveModulFromLinks(stm->Lists(), project, 1, bcDimmerModule, LogicTypeOfModul(5, 3), 3);  // other STM
  EXPECT_EQ(group->Members().Count(), 1);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A member with an empty module name refers to a flag of the control module. Its expanded target
// uses the flag's number 12 as the channel, module address 0 and the code "MRK".
TEST_F(Groups, AFlagMemberIsAddressedByItsNumber) {
  auto flag = std::make_unique<TMerker>();
  flag->SetInternalName("flag");
  flag->SetAdresse(12);
  stm->Merker.Add(std::move(flag));
  group->ClearMembers();
  AddMember("mf", "", "flag", "");
  TEingang input;
  input.Verbindungen().Add(GroupLink());
  input.ExpandGroupLinks(project);
  ASSERT_EQ(input.Verbindungen().Count(), 2);
  TVerbindung* link = input.Verbindungen().GetVerbindung(1);
  EXPECT_EQ(link->Target().ObjType(), kObjMerker);
  EXPECT_EQ(link->Target().KanalNummer(), 12);
  EXPECT_EQ(link->Target().ModulAdresse(), 0);
  EXPECT_EQ(link->Target().ModulKennung(), "MRK");
}

}  // namespace
}  // namespace zyn
