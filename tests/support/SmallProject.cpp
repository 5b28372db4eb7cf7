/*
 * Builds the small projects the tests open, through the model itself, and saves each into the
 * test's home. There are two ways of building. The simple houses (small, two-module, split,
 * service, empty) go through TProjectBuilder with module codes and addresses given by hand. The
 * catalogue houses (flag link, event text, condition, logic) take their module classes from the
 * catalogue of GBasisDaten, and all but the logic house take their names from GUniqueNames, so the
 * programme's globals must be started before these are called. Each Save function fills a fresh
 * TZYNProjekt and hands it to Save, which returns the written path.
 */
#include "tests/support/SmallProject.h"

#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "display/Daten.h"
#include "display/DispObjekt.h"
#include "display/DisplayProjekt.h"
#include "model/BasisDaten.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/ModulClass.h"
#include "model/ModulClassList.h"
#include "model/UniqueNames.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "tests/compiler/CompilerFixture.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zyn::test {
namespace {

// Names the control module "S" plus its address and shows it as "Steuermodul" plus its address, so
// address 1 gives "S1" and "Steuermodul 1". The returned reference points into the project's list,
// which owns the module.
TSteuermodul& AddControlModule(TZYNProjekt& projekt, int adresse) {
  auto stm = std::make_unique<TSteuermodul>();
  stm->SetInternalName("S" + std::to_string(adresse));
  stm->SetDisplayName("Steuermodul " + std::to_string(adresse));
  stm->SetAdresse(adresse);
  return *projekt.Steuermodule.Add(std::move(stm));
}

// An input module of three inputs at address 1, an output module of two outputs at address 5 and
// a link from the first input to the first output (to control module 3, which is missing, for a
// bad link).
void AddInputToOutput(TProjectBuilder& b, TSteuermodul& stm, bool badLink = false) {
  TModul& in = b.AddModul(stm, 0, 1, "INP", 3, 0, 0, {0, 1, 2}, {});
  TModul& out = b.AddModul(stm, 2, 5, "OUT", 0, 5, 3, {}, {1, 2});
  TVerbindung& link = LinkFromInput(*in.Eingaenge().GetItem(0), in, stm.Adresse(), 1);
  // Only the target's control module changes for a bad link: on the small project's control module
  // 0 it becomes 3, an address the project lacks.
  SetModuleEndpoint(link.Target(), out, badLink ? 3 : stm.Adresse(), 1, 5, 2);
}

std::string Save(TZYNProjekt& projekt, const std::string& name) {
  const std::string file = TestHome() + name;
  // std::string::ends_with is case-sensitive, so only a lowercase ".zcf" name is zipped and every
  // other name is saved plain.
  if (name.ends_with(".zcf"))
    projekt.SaveZippedProjectFile(file);
  else
    projekt.SaveProjectFile(file, false);
  return file;
}

// "Logikhaus": control module 0 with push-button inputs, a switching module, a dimmer module and
// the switching group "Flurlicht"; control module 1 with push-button inputs. Control module 0
// holds the tool "Flur Taster"; the project-wide tools are "Konflikt", whose condition lies in
// control module 1 while its target lies in control module 0 (a link the control module cannot
// run), and "Ohne Konflikt", whose objects all lie in control module 0.
class TLogicHouse {
 public:
  // The order matters: the modules must exist before the group member copies their internal names,
  // and before Bind looks up the channels it stores in the tools.
  TLogicHouse() {
    projekt.ProjektGUID = "GUID-JOURNEY-LOGIC";
    projekt.ProjektDaten.ProjektName = "Logikhaus";
    stm0 = AddStm(0);
    stm1 = AddStm(1);
    inp = AddModul(*stm0, "INPUT 8", 1);
    out = AddModul(*stm0, "OUTPUT 8", 2);
    AddModul(*stm0, "DIM_SAN", 3);
    inp1 = AddModul(*stm1, "INPUT 8", 1);

    // The member refers to its output by three internal names (control module, module, channel)
    // plus an address text. It does not hold a pointer, so these must match the objects made
    // above.
    auto group = std::make_unique<TGruppe>();
    group->AssignNewName(names);
    group->SetAdresse(0);
    group->SetDisplayName("Flurlicht");
    auto member = std::make_unique<TGruppenObjekt>();
    member->AssignNewName(names);
    member->Steuermodul = stm0->InternalName();
    member->Modul = out->InternalName();
    member->Kanal = Out(out, 0)->InternalName();
    member->SetDisplayName(Out(out, 0)->DisplayName());
    member->AdressString = "OUT.02.00";
    group->Members().Add(std::move(member));
    stm0->Gruppen.Add(std::move(group));

    TZYNFunction& taster = Tool(stm0->Tools, "Flur Taster", {"BLOCK", "IF %T% : EIN", "THEN %L% : UM", "END."});
    Bind(taster, "T", vtEingang, Eingang(inp, 1));
    Bind(taster, "L", vtAusgang, Out(out, 1));
    // X is bound to an input of inp1, which lies in control module 1, while T and L lie in control
    // module 0. This splits the tool across two control modules.
    TZYNFunction& conflict =
        Tool(projekt.Tools, "Konflikt", {"BLOCK", "IF %T% : EIN", "AND %X% : Ein", "THEN %L% : EIN", "END."});
    Bind(conflict, "T", vtEingang, Eingang(inp, 0));
    Bind(conflict, "X", vtEingang, Eingang(inp1, 0));
    Bind(conflict, "L", vtAusgang, Out(out, 0));
    // Every object of this tool is taken from inp and out, both of control module 0.
    TZYNFunction& clean =
        Tool(projekt.Tools, "Ohne Konflikt", {"BLOCK", "IF %T% : EIN", "AND %X% : Ein", "THEN %L% : EIN", "END."});
    Bind(clean, "T", vtEingang, Eingang(inp, 2));
    Bind(clean, "X", vtEingang, Eingang(inp, 3));
    Bind(clean, "L", vtAusgang, Out(out, 2));
  }

  TZYNProjekt projekt;

 private:
  // Names come from the house's own TUniqueNames rather than from the globals, so the house's
  // names are unique only among themselves.
  TSteuermodul* AddStm(int address) {
    auto stm = std::make_unique<TSteuermodul>();
    stm->AssignNewName(names);
    stm->SetAdresse(address);
    stm->SetDisplayName("Steuermodul " + std::to_string(address));
    return projekt.Steuermodule.Add(std::move(stm));
  }
  // The class still comes from the globals' catalogue. If the class is not found, EXPECT_NE
  // records a test failure that names the class.
  TModul* AddModul(TSteuermodul& stm, const char* klasse, int address) {
    const TModulClass* cls = GBasisDaten->Katalog.FindClass(klasse);
    EXPECT_NE(cls, nullptr) << klasse;
    auto m = std::make_unique<TModul>();
    m->AssignNewName(names);
    m->InitFromClass(*cls, names);
    m->SetDisplayName(klasse);
    m->SetAdresse(address);
    // Named channels are in use.
    const std::string kind = m->BasisKlasse == 5 ? "Dimmer " : "Licht ";
    for (int i = 0; i < m->Eingaenge().Count(); ++i)
      Eingang(m.get(), i)->SetDisplayName("Taster " + std::to_string(i + 1));
    for (int i = 0; i < m->Ausgaenge().Count(); ++i) Out(m.get(), i)->SetDisplayName(kind + std::to_string(i + 1));
    return stm.Module.Add(std::move(m));
  }
  static TEingang* Eingang(TModul* m, int i) { return m->Eingaenge().GetItem(i); }
  static TAusgang* Out(TModul* m, int i) { return m->Ausgaenge().GetItem(i); }
  // The tool's internal name is also its key in the list. The key is copied before the call
  // because the order in which arguments are evaluated is unspecified, and the tool is moved in
  // that same call.
  TZYNFunction& Tool(TZYNFunktionsListe& list, const std::string& name, std::vector<std::string> script) {
    auto tool = std::make_unique<TZYNFunction>();
    tool->InternalName = names.NewName();
    tool->Info.FunctionName = name;
    tool->Script = std::move(script);
    const std::string key = tool->InternalName;
    return *list.Add(key, std::move(tool));
  }
  // Finds the variable or creates it. A new variable also gets a drag-and-drop node: ntEingang for
  // vtEingang and ntAusgang for every other type. A second call with the same name ignores its
  // type and appends another object to the existing variable.
  template <class T>
  static void Bind(TZYNFunction& tool, const std::string& var, int16_t type, T* object) {
    TVariable* v = tool.Variables.Find(var);
    if (!v) {
      auto made = std::make_unique<TVariable>();
      made->VarName = var;
      made->SetVarType(type);
      v = tool.Variables.Add(std::move(made));
      // Its slot: through it the object is found again when the project is read.
      auto slot = std::make_unique<TFuncNode>();
      slot->NodeType = type == vtEingang ? ntEingang : ntAusgang;
      slot->NodeEdit = edDragDrop;
      slot->NodeText = var;
      slot->NodeVar = v;
      tool.Nodes.Add(std::move(slot));
    }
    // Each object is stored under its internal name, which is how the saved tool's variable refers
    // to it.
    v->Add(object->InternalName(), TToolObject(object));
  }

  TUniqueNames names;
  TSteuermodul *stm0 = nullptr, *stm1 = nullptr;
  TModul *inp = nullptr, *out = nullptr, *inp1 = nullptr;
};

}  // namespace

// Leaves the project name unset. Only the GUID, control module 0 with its link, and, if asked, one
// empty display panel are added.
void FillSmallProject(TZYNProjekt& projekt, TSmallProjectOptions options) {
  TProjectBuilder b;
  projekt.ProjektGUID = "GUID-SMALL-0001";
  AddInputToOutput(b, AddControlModule(projekt, 0), options.BadLink);
  if (options.WithDisplay) projekt.DisplayProjekt().AddNewDisplay();
}

std::string SaveSmallProject(const std::string& name, TSmallProjectOptions options) {
  TZYNProjekt projekt;
  FillSmallProject(projekt, options);
  return Save(projekt, name);
}

// Both control modules get identical modules at addresses 1 and 5. Each link aims at its own
// control module's address, so neither link crosses between control modules.
std::string SaveTwoModuleProject(const std::string& name) {
  TZYNProjekt projekt;
  TProjectBuilder b;
  projekt.ProjektGUID = "GUID-TWO-0001";
  projekt.ProjektDaten.ProjektName = "Zweihaus";
  AddInputToOutput(b, AddControlModule(projekt, 0));
  AddInputToOutput(b, AddControlModule(projekt, 1));
  return Save(projekt, name);
}

// There is no link here because the input module and the output module lie in different control
// modules.
std::string SaveSplitProject(const std::string& name) {
  TZYNProjekt projekt;
  TProjectBuilder b;
  projekt.ProjektGUID = "GUID-SPLIT-0001";
  projekt.ProjektDaten.ProjektName = "Getrennthaus";
  b.AddModul(AddControlModule(projekt, 0), 0, 1, "INP", 3, 0, 0, {0, 1, 2}, {});
  b.AddModul(AddControlModule(projekt, 1), 2, 5, "OUT", 0, 5, 3, {}, {1, 2});
  return Save(projekt, name);
}

std::string SaveServiceProject(const std::string& name) {
  TZYNProjekt projekt;
  TProjectBuilder b;
  projekt.ProjektGUID = "GUID-SERVICE-0001";
  projekt.ProjektDaten.ProjektName = "Servicehaus";
  TSteuermodul& first = AddControlModule(projekt, 0);
  AddInputToOutput(b, first);
  AddInputToOutput(b, AddControlModule(projekt, 1));
  // The dimmer takes address 2 and the blind module takes address 4. These sit beside the modules
  // at 1 and 5 that AddInputToOutput placed on the first control module.
  TModul& dimmer = b.AddModul(first, bcDimmerModule, 2, "DIM", 0, 5, 3, {}, {0, 1});
  dimmer.Dimmerzusatz = true;
  b.AddModul(first, bcAusgangsModule, 4, "JRM", 0, 5, 3, {}, {0, 1, 2, 3}, {}, "JRM");
  // A display panel at address 0 whose start screen shows a greeting.
  TDisplayObjekt& display = *projekt.DisplayProjekt().AddNewDisplay();
  display.InitNew(projekt.DisplayProjekt());
  auto text = std::make_unique<TText>();
  text->Text = "Willkommen";
  text->Laenge = 10;
  text->Breite = 60;
  display.StartBildschirm->Objekte.Add("Text0", std::move(text));
  // Both rebuilds run after the text is on the start screen, so they work from the finished
  // screen.
  display.RebuildReferences();
  display.RebuildNavigation();
  return Save(projekt, name);
}

namespace {

// Unlike TLogicHouse::AddModul, this throws when the class is missing. The address is the first
// one AllocAddress hands out for the class's base class. Inputs and outputs are both named after
// the module, for example "Licht 1", "Licht 2".
TModul& AddCatalogueModule(TSteuermodul& stm, const char* klasse, const std::string& name) {
  const TModulClass* cls = GBasisDaten->Katalog.FindClass(klasse);
  if (cls == nullptr) throw std::runtime_error(std::string("no module class ") + klasse);
  auto m = std::make_unique<TModul>();
  m->AssignNewName(*GUniqueNames);
  m->InitFromClass(*cls, *GUniqueNames);
  m->SetDisplayName(name);
  m->SetAdresse(stm.Module.AllocAddress(cls->BaseClass));
  for (int k = 0; k < m->Eingaenge().Count(); ++k)
    m->Eingaenge().GetItem(k)->SetDisplayName(name + " " + std::to_string(k + 1));
  for (int k = 0; k < m->Ausgaenge().Count(); ++k)
    m->Ausgaenge().GetItem(k)->SetDisplayName(name + " " + std::to_string(k + 1));
  return *stm.Module.Add(std::move(m));
}

// The house of "Importhaus" and "Tasterhaus": the project's GUID and name, the catalogue of the
// programme's globals, control module 0 ("Steuermodul 0") named by the programme's unique names
// with the input module "Taster" ("INPUT 8") and the output module "Licht" ("OUTPUT 8").
struct TButtonsAndLights {
  TSteuermodul& Stm;
  TModul& Taster;
  TModul& Licht;
};
// Points the project's BasisDaten at the global data. The references returned point into the
// project's lists and stay valid only while projekt lives.
TButtonsAndLights AddButtonsAndLights(TZYNProjekt& projekt, const char* guid, const char* name) {
  projekt.ProjektGUID = guid;
  projekt.ProjektDaten.ProjektName = name;
  projekt.BasisDaten = GBasisDaten.get();
  auto made = std::make_unique<TSteuermodul>();
  made->AssignNewName(*GUniqueNames);
  made->SetDisplayName("Steuermodul 0");
  made->SetAdresse(0);
  TSteuermodul& stm = *projekt.Steuermodule.Add(std::move(made));
  TModul& taster = AddCatalogueModule(stm, "INPUT 8", "Taster");
  return {stm, taster, AddCatalogueModule(stm, "OUTPUT 8", "Licht")};
}

// Every end set here lies in control module 0 with command number 1. The shift is passed in as the
// module's EinShift for a source and its AusShift for a target.
void SetCatalogueEnd(TLinkEndpoint e, int objType, const std::string& kennung, int modulAdresse, int kanal, int shift) {
  e.SetObjType(objType);
  e.SetStmNummer(0);
  e.SetModulKennung(kennung);
  e.SetModulAdresse(modulAdresse);
  e.SetKanalNummer(kanal);
  e.SetShift(shift);
  e.SetFunctionNumber(1);
}

// The flag "Merker 5" at address 5, named by the programme's unique names.
TMerker& AddFlag5(TSteuermodul& stm) {
  auto f = std::make_unique<TMerker>();
  f->AssignNewName(*GUniqueNames);
  f->SetDisplayName("Merker 5");
  f->SetAdresse(5);
  return *stm.Merker.Add(std::move(f));
}

}  // namespace

// Stores two links. The first sits below "Taster 3" (input 2) and leads to the flag; the second
// sits below the flag and leads to "Licht 4" (output 3). Either flag end is addressed as code
// "MRK", module 0, number 5, which is the flag's address.
std::string SaveFlagLinkProject(const std::string& name) {
  TZYNProjekt projekt;
  const auto [stm, taster, licht] = AddButtonsAndLights(projekt, "GUID-JOURNEY-0046", "Importhaus");
  TMerker& flag = AddFlag5(stm);
  auto toFlag = std::make_unique<TVerbindung>();
  SetCatalogueEnd(toFlag->Source(), taster.BasisKlasse, taster.ModulKennung, taster.Adresse(), 2, taster.EinShift);
  SetCatalogueEnd(toFlag->Target(), kObjMerker, "MRK", 0, 5, 0);
  taster.Eingaenge().GetItem(2)->Verbindungen().Add(std::move(toFlag));
  auto fromFlag = std::make_unique<TVerbindung>();
  SetCatalogueEnd(fromFlag->Source(), kObjMerker, "MRK", 0, 5, 0);
  SetCatalogueEnd(fromFlag->Target(), licht.BasisKlasse, licht.ModulKennung, licht.Adresse(), 3, licht.AusShift);
  flag.Verbindungen().Add(std::move(fromFlag));
  return Save(projekt, name);
}

std::string SaveEventTextProject(const std::string& name) {
  TZYNProjekt projekt;
  const auto [stm, taster, licht] = AddButtonsAndLights(projekt, "GUID-JOURNEY-EVENT", "Tasterhaus");
  auto link = std::make_unique<TVerbindung>();
  SetCatalogueEnd(link->Source(), taster.BasisKlasse, taster.ModulKennung, taster.Adresse(), 0, taster.EinShift);
  // The literal is split after the escape because a hex escape takes every hex digit that follows,
  // so an unsplit "\xfcckt" would read as "\xfcc".
  link->Source().SetFunctionText("Taste gedr\xfc" "ckt");
  link->Source().SetFunctionName("TASTE");
  SetCatalogueEnd(link->Target(), licht.BasisKlasse, licht.ModulKennung, licht.Adresse(), 0, licht.AusShift);
  link->Target().SetFunctionText("EIN");
  link->Target().SetFunctionName("EIN");
  taster.Eingaenge().GetItem(0)->Verbindungen().Add(std::move(link));
  return Save(projekt, name);
}

std::string SaveConditionProject(const std::string& name) {
  TZYNProjekt projekt;
  const auto [stm, taster, licht] = AddButtonsAndLights(projekt, "GUID-JOURNEY-CONDITION", "Bedingungshaus");
  const TMerker& flag = AddFlag5(stm);
  auto c = std::make_unique<TUhr>();
  c->AssignNewName(*GUniqueNames);
  c->SetDisplayName("Morgens");
  c->SetAdresse(0);
  // A daily clock: on at 6:30 and off at 8:00. EinTage and AusTage are set to the same value.
  c->UhrenTyp = TUhrenTyp::utTag;
  c->EinTage = 127;
  c->EinStunde = 6;
  c->EinMinute = 30;
  c->AusTage = 127;
  c->AusStunde = 8;
  c->AusMinute = 0;
  const TUhr& clock = *stm.Uhren.Add(std::move(c));
  auto g = std::make_unique<TGruppe>();
  g->AssignNewName(*GUniqueNames);
  g->SetDisplayName("Flur");
  g->SetAdresse(0);
  auto member = std::make_unique<TGruppenObjekt>();
  member->AssignNewName(*GUniqueNames);
  member->SetDisplayName("Licht 4");
  member->Steuermodul = stm.InternalName();
  member->Modul = licht.InternalName();
  member->Kanal = licht.Ausgaenge().GetItem(3)->InternalName();
  // Builds the address text as the module code, a dot, the module address padded to two digits,
  // ".0" and the output's address. A module at address 2 whose fourth output has address 3
  // therefore gives the code followed by ".02.03".
  member->AdressString = licht.ModulKennung + "." + (licht.Adresse() < 10 ? "0" : "") + std::to_string(licht.Adresse()) +
                         ".0" + std::to_string(licht.Ausgaenge().GetItem(3)->Adresse());
  g->Members().Add(std::move(member));
  stm.Gruppen.Add(std::move(g));

  const auto input = [&t = taster](int k) { return t.Eingaenge().GetItem(k); };
  auto first = std::make_unique<TVerbindung>();
  // Kind 2 with an else target: when the conditions fail, the link goes to "Licht 2" (output 1)
  // instead of "Licht 1".
  first->SetKind(2);
  SetCatalogueEnd(first->Source(), taster.BasisKlasse, taster.ModulKennung, taster.Adresse(), 0, taster.EinShift);
  SetCatalogueEnd(first->Target(), licht.BasisKlasse, licht.ModulKennung, licht.Adresse(), 0, licht.AusShift);
  SetCatalogueEnd(first->ElseTarget(), licht.BasisKlasse, licht.ModulKennung, licht.Adresse(), 1, licht.AusShift);
  // Each condition as the logic editor writes it: type, control module, numbers, state "ein",
  // code and the object's internal name.
  SetCondition(*first, 0, kObjMerker, 0, 0, 5, 1, "MRK", flag.InternalName());
  SetCondition(*first, 1, LogicTypeOfModul(taster.BasisKlasse, taster.Adresse()), 0, taster.Adresse(), 1, 1,
               taster.ModulKennung, input(1)->InternalName());
  SetCondition(*first, 2, kObjUhr, 0, 0, 0, 1, "UHR", clock.InternalName());
  // SortLogic runs only after all three condition slots are filled.
  first->SortLogic();
  input(0)->Verbindungen().Add(std::move(first));
  auto second = std::make_unique<TVerbindung>();
  // Kind 1 with a single condition and no else target, so ElseCode stays empty.
  second->SetKind(1);
  SetCatalogueEnd(second->Source(), taster.BasisKlasse, taster.ModulKennung, taster.Adresse(), 2, taster.EinShift);
  SetCatalogueEnd(second->Target(), licht.BasisKlasse, licht.ModulKennung, licht.Adresse(), 2, licht.AusShift);
  SetCondition(*second, 0, kObjMerker, 0, 0, 5, 1, "MRK", flag.InternalName());
  input(2)->Verbindungen().Add(std::move(second));
  return Save(projekt, name);
}

std::string SaveLogicProject(const std::string& name) {
  // The house's constructor builds the whole project, so creating it here already uses the
  // globals' catalogue.
  TLogicHouse house;
  return Save(house.projekt, name);
}

// Gives the project a GUID but no name, and control module 0 holds nothing.
std::string SaveEmptyProject(const std::string& name) {
  TZYNProjekt projekt;
  projekt.ProjektGUID = "GUID-EMPTY-0001";
  AddControlModule(projekt, 0);
  return Save(projekt, name);
}

}  // namespace zyn::test
