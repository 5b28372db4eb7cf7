// The tools of a project: placed in control modules and project-wide, saved in both file forms,
// attached to the project's objects after reading, dropped from when objects are deleted, and a
// defective tool reported and never lost unasked.

#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/ZYNFunction.h"
#include "display/DisplayProjekt.h"
#include "model/Gruppe.h"
#include "model/Verbindung.h"
#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "project/StmImport.h"
#include "tests/project/ProjectFixture.h"
#include "tests/project/ProjectFixtureParts.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace zyn {
namespace {

namespace fs = std::filesystem;

TVariable* AddVar(TZYNFunction& tool, const std::string& name, int16_t type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = name;
  v->SetVarType(type);
  return tool.Variables.Add(std::move(v));
}

void AddNode(TZYNFunction& tool, const std::string& text, int16_t type, TVariable* var) {
  auto node = std::make_unique<TFuncNode>();
  node->NodeText = text;
  node->NodeType = type;
  node->NodeVar = var;
  tool.Nodes.Add(std::move(node));
}

// The variable "UNTER" with a sub-tool reference to the tool of that internal name.
TVariable* AddSubToolReference(TZYNFunction& tool, TUniqueNames& names, const std::string& key, const std::string& name) {
  TVariable* sub = AddVar(tool, "UNTER", vtFunction);
  auto ref = std::make_unique<TZYNSubFunction>();
  ref->FunctionKey = key;
  ref->InternalName = names.NewName();
  ref->Name.SetText(name);
  TVarEntry entry(key, {});
  entry.SetSubFunction(std::move(ref));
  sub->Objects().push_back(std::move(entry));
  return sub;
}

TEingang* FirstInput(TSteuermodul& stm) {
  for (int i = 0; i < stm.Module.Count(); ++i)
    if (stm.Module.GetModul(i)->Eingaenge().Count() > 0) return stm.Module.GetModul(i)->Eingaenge().GetItem(0);
  return nullptr;
}

TAusgang* FirstOutput(TSteuermodul& stm) {
  for (int i = 0; i < stm.Module.Count(); ++i)
    if (stm.Module.GetModul(i)->Ausgaenge().Count() > 0) return stm.Module.GetModul(i)->Ausgaenge().GetItem(0);
  return nullptr;
}

// A push-button tool bound to the first input and output of the control module, a flag and a
// group (object list), and a reference to the project-wide tool.
std::unique_ptr<TZYNFunction> MakeBoundTool(TSteuermodul& stm, TUniqueNames& names, const std::string& name,
                                            const std::string& subToolKey) {
  auto tool = std::make_unique<TZYNFunction>();
  tool->InternalName = names.NewName();
  tool->Info.FunctionName = name;
  tool->Info.FunctionGroup = "Beleuchtung";
  tool->Info.Ebene.SetText("Erdgeschoss");
  TVariable* taster = AddVar(*tool, "TASTER", vtEingang);
  taster->Add(FirstInput(stm)->InternalName() + ":Ein");
  TVariable* lampe = AddVar(*tool, "LAMPE", vtAusgang);
  lampe->Add(FirstOutput(stm)->InternalName() + ":Ein#12");
  TVariable* merker = AddVar(*tool, "MERKER", vtMerker);
  merker->Add(stm.Merker.GetMerker(0)->InternalName());
  TVariable* objekte = AddVar(*tool, "OBJEKTE", vtObject);
  objekte->AddObject(stm.Gruppen.GetGruppe(0)->InternalName(), TToolObject(stm.Gruppen.GetGruppe(0)));
  objekte->AddObject(stm.Merker.GetMerker(0)->InternalName(), TToolObject(stm.Merker.GetMerker(0)));
  TVariable* zeit = AddVar(*tool, "LAUFZEIT", vtTimeSek);
  zeit->Value = 120;
  TVariable* sub = AddSubToolReference(*tool, names, subToolKey, "Zentral");
  AddNode(*tool, "Taster", ntEingang, taster);
  AddNode(*tool, "Lampe", ntAusgang, lampe);
  AddNode(*tool, "Merker", ntMerker, merker);
  AddNode(*tool, "Objekte", ntObject, objekte);
  AddNode(*tool, "Untertool", ntFunction, sub);
  tool->Script = {"BLOCK 1", "IF %TASTER% : Ein", "THEN %LAMPE% : Ein", "END."};
  return tool;
}

class ProjectToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(basis.Load(test::BuiltSystemData()));
    test::FillProject(p, basis, names, 2, 1);
    test::AddDisplayAndPage(p);
    p.BasisDaten = &basis;
    auto zentral = std::make_unique<TZYNFunction>();
    zentral->InternalName = names.NewName();
    zentral->Info.FunctionName = "Zentral";
    zentral->Script = {"BLOCK", "END."};
    zentralKey = zentral->InternalName;
    p.Tools.Add(zentralKey, std::move(zentral));
    for (int s = 0; s < p.Steuermodule.Count(); ++s) {
      TSteuermodul& stm = *p.Steuermodule.GetSteuermodul(s);
      auto tool = MakeBoundTool(stm, names, "Taster " + std::to_string(s), zentralKey);
      const std::string key = tool->InternalName;
      stm.Tools.Add(key, std::move(tool));
    }
  }
  std::string File(const std::string& name) const { return folder.File(name); }

  const test::TempFolder folder{"ptools"};
  const fs::path dir = folder.Dir();
  // Keeps the trash inside the test folder.
  const test::ScopedEnv trash{"XDG_DATA_HOME", (dir / "xdg").string()};
  TBasisDaten basis;
  TUniqueNames names;
  TZYNProjekt p;
  std::string zentralKey;
};

TEST_F(ProjectToolsTest, ToolsRoundTripByteIdenticalAndAreAttachedAfterLoading) {
  ASSERT_TRUE(p.SaveProjectFile(File("t.zpf"), false));
  p.SaveZippedProjectFile(File("t.zcf"));

  for (const bool zipped : {false, true}) {
    SCOPED_TRACE(zipped ? "zcf" : "zpf");
    TZYNProjekt q;
    q.BasisDaten = &basis;
    if (zipped)
      q.LoadZippedProjectFile(File("t.zcf"));
    else
      q.LoadProjectFile(File("t.zpf"));
    ASSERT_FALSE(q.Damaged());
    ASSERT_EQ(q.Tools.Count(), 1);
    ASSERT_EQ(q.Steuermodule.Count(), 2);
    EXPECT_EQ(q.StreamBytes(), p.StreamBytes());

    // Every control module's tool is found in the project and bound to that module's objects.
    for (int s = 0; s < 2; ++s) {
      TSteuermodul& stm = *q.Steuermodule.GetSteuermodul(s);
      ASSERT_EQ(stm.Tools.Count(), 1);
      TZYNFunction* tool = stm.Tools.GetFunction(0);
      EXPECT_EQ(q.FindToolByInternalName(tool->InternalName), tool);
      EXPECT_EQ(q.FindToolByName("Taster " + std::to_string(s)), tool);
      EXPECT_EQ(ObjectAs<TEingang>(tool->FindVariable("TASTER")->Objects()[0].Object), FirstInput(stm));
      EXPECT_EQ(ObjectAs<TAusgang>(tool->FindVariable("LAMPE")->Objects()[0].Object), FirstOutput(stm));
      EXPECT_EQ(ObjectAs<TMerker>(tool->FindVariable("MERKER")->Objects()[0].Object), stm.Merker.GetMerker(0));
      const TVariable* objekte = tool->FindVariable("OBJEKTE");
      EXPECT_EQ(ObjectAs<TGruppe>(objekte->Objects()[0].Object), stm.Gruppen.GetGruppe(0));
      EXPECT_EQ(ObjectAs<TMerker>(objekte->Objects()[1].Object), stm.Merker.GetMerker(0));
      // The sub-tool is the project-wide tool, found first among the project's tools.
      const TZYNSubFunction* sub = ObjectAs<TZYNSubFunction>(tool->FindVariable("UNTER")->Objects()[0].Object);
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->FunctionPtr(), q.Tools.GetFunction(0));
    }
    EXPECT_EQ(q.FindToolByName("Zentral"), q.Tools.GetFunction(0));
    EXPECT_EQ(q.FindToolByName("fehlt"), nullptr);
  }
}

TEST_F(ProjectToolsTest, DefectiveToolPartIsReportedAndTheProjectIsNeverSavedBack) {
  const std::vector<uint8_t> good = p.StreamBytes();
  // Turn the type of the first tool's first variable (an integer value 17) into a string value:
  // the tool can no longer be read.
  std::vector<uint8_t> bad = good;
  const std::string name = "TASTER";
  auto at = std::search(bad.begin(), bad.end(), name.begin(), name.end());
  ASSERT_NE(at, bad.end());
  const size_t type = static_cast<size_t>(at - bad.begin()) + name.size();
  ASSERT_EQ(bad[type], static_cast<uint8_t>(TValueType::vaInt8));
  ASSERT_EQ(bad[type + 1], 17);
  bad[type] = static_cast<uint8_t>(TValueType::vaString);
  bad[type + 1] = 0;
  WriteFileAtomic(File("bad.zpf"), bad.data(), bad.size());

  TZYNProjekt q;
  try {
    q.LoadProjectFile(File("bad.zpf"));
    FAIL() << "a defective tool must be reported";
  } catch (const EReadError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("STM.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Defektes Tool entdeckt: Taster 0"), std::string::npos) << text;
  }
  EXPECT_TRUE(q.Damaged());
  EXPECT_THROW(q.SaveProjectFile(File("bad.zpf"), false), EWriteError);
  EXPECT_EQ(ReadFileBytes(File("bad.zpf")), bad);

  // A tool list cut short inside the project-wide tools.
  const std::string zentral = "Zentral";
  auto z = std::search(good.begin(), good.end(), zentral.begin(), zentral.end());
  ASSERT_NE(z, good.end());
  std::vector<uint8_t> cut(good.begin(), z + 3);
  TMemoryStream s(cut);
  TReader reader(s);
  TZYNProjekt r;
  EXPECT_THROW(r.LoadFromReader(reader), EReadError);
  EXPECT_TRUE(r.Damaged());
}

// A tool read to its end that holds a value it cannot take is left out and named; the rest of the
// project is read, and the project is offered as one read only in part: it is saved under a new
// name, and its file is replaced only when the user says so.
TEST_F(ProjectToolsTest, ToolThatCannotTakeItsValueIsLeftOutAndTheRestIsRead) {
  std::vector<uint8_t> bytes = p.StreamBytes();
  // The multiplier of the first tool's first variable: after its name the type (17), the repeats
  // (-1) and the empty unit, then the extended value (tag 5, mantissa, sign and exponent).
  const std::string name = "TASTER";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  const size_t value = static_cast<size_t>(at - bytes.begin()) + name.size();
  ASSERT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(value), bytes.begin() + static_cast<long>(value) + 7),
            (std::vector<uint8_t>{2, 17, 2, 0xFF, 6, 0, 5}));
  bytes[value + 6 + 8] = 0x80;  // a normal number far beyond the range of the 6-byte real
  bytes[value + 6 + 9] = 0xFE;
  bytes[value + 6 + 10] = 0x7F;
  WriteFileAtomic(File("werkzeug.zpf"), bytes.data(), bytes.size());

  TZYNProjekt q;
  try {
    q.LoadProjectFile(File("werkzeug.zpf"));
    FAIL() << "a defective tool was read";
  } catch (const EProjectPartlyRead& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(Ansi("Die Tools von STM.00 sind beschädigt:\rDefektes Tool entdeckt: Taster 0")), std::string::npos)
        << text;
  }
  // Everything after the tool was read: the other control module's tool, the project-wide tool
  // and the display.
  ASSERT_EQ(q.Steuermodule.Count(), 2);
  EXPECT_EQ(q.Steuermodule.GetSteuermodul(0)->Tools.Count(), 0);
  ASSERT_EQ(q.Steuermodule.GetSteuermodul(1)->Tools.Count(), 1);
  EXPECT_EQ(q.Steuermodule.GetSteuermodul(1)->Tools.GetFunction(0)->GetFunctionName(), "Taster 1");
  EXPECT_EQ(q.FindToolByName("Zentral"), q.Tools.GetFunction(0));
  EXPECT_EQ(q.DisplayProjekt().Count(), p.DisplayProjekt().Count());
  EXPECT_TRUE(q.Damaged());
  EXPECT_THROW(q.StreamBytes(), EWriteError);

  q.KeepReadParts(File("werkzeug.zpf"));
  EXPECT_TRUE(q.FileName.empty());
  std::vector<std::string> questions;
  q.OnQuestion = [&](const std::string& text) {
    questions.push_back(text);
    return 7;  // Nein
  };
  EXPECT_FALSE(q.SaveProjectFile(File("werkzeug.zpf"), false));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(Ansi("nur teilweise gelesen")), std::string::npos) << questions[0];
  EXPECT_EQ(ReadFileBytes(File("werkzeug.zpf")), bytes);
  ASSERT_TRUE(q.SaveProjectFile(File("neu.zpf"), false));
  TZYNProjekt r;
  r.LoadProjectFile(File("neu.zpf"));
  EXPECT_EQ(r.Steuermodule.GetSteuermodul(1)->Tools.Count(), 1);
}

TEST_F(ProjectToolsTest, DeletedObjectsLeaveTheToolsOfEveryControlModule) {
  TSteuermodul& stm = *p.Steuermodule.GetSteuermodul(0);
  TZYNFunction& tool = *stm.Tools.GetFunction(0);
  p.CheckAfterLoad();
  ASSERT_EQ(tool.FindVariable("OBJEKTE")->Count(), 2);

  // A project-wide tool that also holds the flag and the group of control module 0.
  TZYNFunction& zentral = *p.Tools.GetFunction(0);
  TVariable* liste = AddVar(zentral, "LISTE", vtObject);
  liste->AddObject(stm.Merker.GetMerker(0)->InternalName(), TToolObject(stm.Merker.GetMerker(0)));
  liste->AddObject(stm.Gruppen.GetGruppe(0)->InternalName(), TToolObject(stm.Gruppen.GetGruppe(0)));

  p.MerkerDeleted(0, *stm.Merker.GetMerker(0));
  EXPECT_EQ(tool.FindVariable("MERKER")->Count(), 0);
  EXPECT_EQ(tool.FindVariable("OBJEKTE")->Count(), 1);
  EXPECT_EQ(liste->Count(), 1);

  p.GruppeDeleted(0, *stm.Gruppen.GetGruppe(0));
  EXPECT_EQ(tool.FindVariable("OBJEKTE")->Count(), 0);
  EXPECT_EQ(liste->Count(), 0);

  TModul* modul = FirstInput(stm)->Modul;
  p.ModulDeleted(0, *modul);
  EXPECT_EQ(tool.FindVariable("TASTER")->Count(), 0);
  // The tool of the other control module keeps its own objects.
  EXPECT_EQ(p.Steuermodule.GetSteuermodul(1)->Tools.GetFunction(0)->FindVariable("TASTER")->Count(), 1);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(ProjectToolsTest, CommandListOfAGroupIsTheListItsMembersShare) {
  TSteuermodul& stm = *p.Steuermodule.GetSteuermodul(0);
  TGruppe& gruppe = *stm.Gruppen.GetGruppe(0);
  TAusgang& out = *FirstOutput(stm);
  // Without members a group offers the general group commands.
  const std::vector<std::string> general = FillCommandList(basis, gruppe, false, p);
  auto member = std::make_unique<TGruppenObjekt>();
  member->Kanal = out.InternalName();
  gruppe.Members().Add(std::move(member));
  const std::vector<std::string> shared = FillCommandList(basis, gruppe, false, p);
  EXPECT_EQ(shared, FillCommandList(basis, out, false));
  EXPECT_FALSE(shared.empty());
  EXPECT_NE(shared, general);
  // The plain form still leaves groups out.
  EXPECT_TRUE(FillCommandList(basis, gruppe, false).empty());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(ProjectToolsTest, DeletedToolLeavesNoSubToolReferenceBehind) {
  p.CheckAfterLoad();
  TZYNFunction* zentral = p.Tools.GetFunction(0);
  std::vector<TZYNSubFunction*> refs;
  for (int s = 0; s < p.Steuermodule.Count(); ++s) {
    TZYNFunction* tool = p.Steuermodule.GetSteuermodul(s)->Tools.GetFunction(0);
    refs.push_back(ObjectAs<TZYNSubFunction>(tool->FindVariable("UNTER")->Objects()[0].Object));
    ASSERT_NE(refs.back(), nullptr);
    ASSERT_EQ(refs.back()->FunctionPtr(), zentral);
  }
  EXPECT_TRUE(p.DeleteTool(zentral));
  EXPECT_EQ(p.Tools.Count(), 0);
  for (TZYNSubFunction* ref : refs) EXPECT_EQ(ref->FunctionPtr(), nullptr);
  EXPECT_FALSE(p.DeleteTool(zentral));
  EXPECT_TRUE(p.DeleteTool(p.Steuermodule.GetSteuermodul(1)->Tools.GetFunction(0)));
  EXPECT_EQ(p.Steuermodule.GetSteuermodul(1)->Tools.Count(), 0);
}


// Control module 0, whose tools are "Taster 0" (bound to its objects, with a sub-tool reference to
// the project-wide "Zentral") and "Gang" (a sub-tool reference to "Taster 0"), exported and
// imported in place of control module 1: the saved file, read record by record, names every
// object, tool and sub-tool reference once, and read back the copy's tools work on the copy.
TEST_F(ProjectToolsTest, ImportedControlModuleTakesNewNamesForEveryObjectAndTool) {
  TSteuermodul& stm0 = *p.Steuermodule.GetSteuermodul(0);
  const std::string tasterKey = stm0.Tools.GetFunction(0)->InternalName;
  auto gang = std::make_unique<TZYNFunction>();
  gang->InternalName = names.NewName();
  gang->Info.FunctionName = "Gang";
  gang->Script = {"BLOCK", "END."};
  TVariable* unter = AddSubToolReference(*gang, names, tasterKey, "Taster 0");
  AddNode(*gang, "Untertool", ntFunction, unter);
  const std::string gangKey = gang->InternalName;
  stm0.Tools.Add(gangKey, std::move(gang));
  auto member = std::make_unique<TGruppenObjekt>();
  member->AssignNewName(names);
  member->Steuermodul = stm0.InternalName();
  member->Modul = FirstOutput(stm0)->Modul->InternalName();
  member->Kanal = FirstOutput(stm0)->InternalName();
  stm0.Gruppen.GetGruppe(0)->Members().Add(std::move(member));
  p.CheckAfterLoad();

  // Exported as the control-module page writes it, read back, and imported over control module 1.
  TMemoryStream exported;
  {
    TWriter writer(exported, 1024);
    stm0.WriteData(writer);
    writer.FlushBuffer();
  }
  exported.Seek(0, TSeekOrigin::Begin);
  auto read = std::make_unique<TSteuermodul>();
  {
    TReader reader(exported, 1024);
    read->ReadData(reader);
  }
  p.Steuermodule.Remove(p.Steuermodule.GetSteuermodul(1));
  TSteuermodul* imported = ImportSteuermodul(p, std::move(read), 1, names);
  ASSERT_EQ(imported->Tools.Count(), 2);
  ASSERT_TRUE(p.SaveProjectFile(File("import.zpf"), false));

  const std::vector<test::TNamedRecord> records = test::ReadProjectFileNames(File("import.zpf"));
  EXPECT_EQ(test::RepeatedInternalNames(records), std::vector<std::string>{});
  std::map<std::string, int> kinds;
  for (const test::TNamedRecord& r : records) ++kinds[r.Kind + " in " + std::to_string(r.Stm)];
  EXPECT_EQ(kinds["Tool in 0"], 2);
  EXPECT_EQ(kinds["Tool in 1"], 2);
  EXPECT_EQ(kinds["Untertool in 1"], 2);
  EXPECT_EQ(kinds["Steuermodul in 1"], 1);
  EXPECT_EQ(kinds["Gruppenobjekt in 1"], 1);
  EXPECT_EQ(kinds["Eingang in 1"], kinds["Eingang in 0"]);

  // Read back: the copy's tools are bound to the copy's own objects and tools.
  TZYNProjekt q;
  q.BasisDaten = &basis;
  q.LoadProjectFile(File("import.zpf"));
  TSteuermodul& copy = *q.Steuermodule.FindByAddress(1);
  TZYNFunction* taster = copy.Tools.FindByName("Taster 0");
  TZYNFunction* copiedGang = copy.Tools.FindByName("Gang");
  ASSERT_TRUE(taster && copiedGang);
  EXPECT_EQ(ObjectAs<TEingang>(taster->FindVariable("TASTER")->Objects()[0].Object), FirstInput(copy));
  EXPECT_EQ(ObjectAs<TAusgang>(taster->FindVariable("LAMPE")->Objects()[0].Object), FirstOutput(copy));
  EXPECT_EQ(ObjectAs<TGruppe>(taster->FindVariable("OBJEKTE")->Objects()[0].Object), copy.Gruppen.GetGruppe(0));
  const TZYNSubFunction* toZentral = ObjectAs<TZYNSubFunction>(taster->FindVariable("UNTER")->Objects()[0].Object);
  ASSERT_NE(toZentral, nullptr);
  EXPECT_EQ(toZentral->FunctionPtr(), q.Tools.GetFunction(0));
  const TZYNSubFunction* toTaster = ObjectAs<TZYNSubFunction>(copiedGang->FindVariable("UNTER")->Objects()[0].Object);
  ASSERT_NE(toTaster, nullptr);
  EXPECT_EQ(toTaster->FunctionPtr(), taster);
  ASSERT_EQ(copy.Gruppen.GetGruppe(0)->Members().Count(), 1);
  const TGruppenObjekt& copiedMember = *copy.Gruppen.GetGruppe(0)->GetGruppenObjekt(0);
  EXPECT_EQ(copiedMember.Steuermodul, copy.InternalName());
  EXPECT_EQ(copiedMember.Kanal, FirstOutput(copy)->InternalName());
}

// A link whose input event was stored as "Taste gedrückt" (command 1, which the installed list
// calls "EIN") keeps its command and its texts through export and import, in the project and in
// the saved file; an end stored without a text takes the installed list's.
TEST_F(ProjectToolsTest, ImportedLinkKeepsItsCommandAndItsText) {
  TSteuermodul& stm0 = *p.Steuermodule.GetSteuermodul(0);
  TEingang& input = *FirstInput(stm0);
  input.BefehlsListe = "Eingangsfunktionen Taster";
  TAusgang& output = *FirstOutput(stm0);
  auto link = std::make_unique<TVerbindung>();
  TLinkEndpoint source = link->Source();
  source.SetObjType(input.Modul->BasisKlasse);
  source.SetModulKennung(input.Modul->ModulKennung);
  source.SetModulAdresse(input.Modul->Adresse());
  source.SetKanalNummer(input.Adresse());
  source.SetFunctionNumber(1);
  source.SetFunctionText("Taste gedr\xfc" "ckt");
  source.SetFunctionName("TASTE");
  TLinkEndpoint target = link->Target();
  target.SetObjType(output.Modul->BasisKlasse);
  target.SetModulKennung(output.Modul->ModulKennung);
  target.SetModulAdresse(output.Modul->Adresse());
  target.SetKanalNummer(output.Adresse());
  target.SetFunctionNumber(1);
  input.Verbindungen().Add(std::move(link));

  TMemoryStream exported;
  {
    TWriter writer(exported, 1024);
    stm0.WriteData(writer);
    writer.FlushBuffer();
  }
  exported.Seek(0, TSeekOrigin::Begin);
  auto read = std::make_unique<TSteuermodul>();
  {
    TReader reader(exported, 1024);
    read->ReadData(reader);
  }
  p.Steuermodule.Remove(p.Steuermodule.GetSteuermodul(1));
  TSteuermodul* imported = ImportSteuermodul(p, std::move(read), 1, names);
  ASSERT_TRUE(p.SaveProjectFile(File("import.zpf"), false));

  TZYNProjekt q;
  q.BasisDaten = &basis;
  q.LoadProjectFile(File("import.zpf"));
  for (TSteuermodul* stm : {imported, q.Steuermodule.FindByAddress(1)}) {
    TEingang& copy = *FirstInput(*stm);
    ASSERT_EQ(copy.Verbindungen().Count(), input.Verbindungen().Count());
    const TVerbindung* found = nullptr;
    for (int i = 0; i < copy.Verbindungen().Count(); ++i)
      if (copy.Verbindungen().GetVerbindung(i)->Target().KanalNummer() == output.Adresse() &&
          copy.Verbindungen().GetVerbindung(i)->Source().FunctionNumber() == 1)
        found = copy.Verbindungen().GetVerbindung(i);
    ASSERT_NE(found, nullptr);
    const TVerbindung& l = *found;
    EXPECT_EQ(l.Source().FunctionNumber(), 1);
    EXPECT_EQ(l.Source().FunctionText(), "Taste gedr\xfc" "ckt");
    EXPECT_EQ(l.Source().FunctionName(), "TASTE");
    EXPECT_EQ(l.Target().FunctionNumber(), 1);
    EXPECT_FALSE(l.Target().FunctionText().empty());
  }
}

}  // namespace
}  // namespace zyn
