#include "project/DeleteConsequences.h"

#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/ZYNFunction.h"
#include "display/DispObserver.h"
#include "model/Gruppe.h"
#include "model/LinkMaintenance.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/ModulListe.h"
#include "model/VerbindungsListe.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "visu/VisuProject.h"

#include <algorithm>
#include <map>
#include <memory>

namespace zyn {

namespace {

// What became of one link after the deletions ran on a copy of its list.
struct TLinkState {
  bool Present = false;
  int Kind = 0;
  int Conditions = 0;
};

// The links of one channel (or flag, clock), copied, with the object that owns them.
struct TCopiedList {
  const TZYNBaseObject* Owner = nullptr;
  const TVerbindungsListe* Source = nullptr;
};

// Runs the deletion of one object on a list, as the project does when the object is deleted.
void Apply(TVerbindungsListe& list, const TDeletedObject& d) {
  if (d.Kind >= 0 && d.Kind < 8)
    list.ModulDeleted(d.Stm, d.Kind, LogicTypeOfModul(d.Kind, d.Number), d.Number);
  else if (d.Kind == kObjMerker)
    list.MerkerDeleted(d.Stm, d.Number);
  else if (d.Kind == kObjUhr)
    list.UhrDeleted(d.Stm, d.Number);
  else if (d.Kind == kObjAnzeigetext)
    list.TextDeleted(d.Stm, d.Number);
  else if (d.Kind == kObjGruppe)
    list.GruppeDeleted(d.Stm, d.Number);
}

// The state of every link of the list after the deletions, by its position in the source list.
std::vector<TLinkState> StatesAfter(const TVerbindungsListe& source, const std::vector<TDeletedObject>& deletions) {
  TVerbindungsListe copy;
  for (int i = 0; i < source.Count(); ++i) {
    auto link = std::make_unique<TVerbindung>(source.GetVerbindung(i)->IsGenerated());
    link->CopyRecordFrom(*source.GetVerbindung(i));
    link->InternalName = std::to_string(i);
    copy.Add(std::move(link));
  }
  for (const TDeletedObject& d : deletions) Apply(copy, d);
  std::vector<TLinkState> states(static_cast<size_t>(source.Count()));
  for (int i = 0; i < copy.Count(); ++i) {
    const TVerbindung& link = *copy.GetVerbindung(i);
    TLinkState& s = states[static_cast<size_t>(std::stoi(link.InternalName))];
    s.Present = true;
    s.Kind = link.Kind();
    s.Conditions = link.GetLogicCount();
  }
  return states;
}

template <class F>
void ForEachLinkList(const TZYNProjekt& projekt, F f) {
  for (int s = 0; s < projekt.Steuermodule.Count(); ++s) {
    const TSteuermodul& stm = *projekt.Steuermodule.GetSteuermodul(s);
    for (int m = 0; m < stm.Module.Count(); ++m) {
      const TModul& modul = *stm.Module.GetModul(m);
      for (int c = 0; c < modul.Eingaenge().Count(); ++c) f(&modul, modul.Eingaenge().GetItem(c)->Verbindungen());
      for (int c = 0; c < modul.Rueckmeldungen().Count(); ++c)
        f(&modul, modul.Rueckmeldungen().GetItem(c)->Verbindungen());
    }
    for (int i = 0; i < stm.Merker.Count(); ++i) f(stm.Merker.GetMerker(i), stm.Merker.GetMerker(i)->Verbindungen());
    for (int i = 0; i < stm.Uhren.Count(); ++i) f(stm.Uhren.GetUhr(i), stm.Uhren.GetUhr(i)->Verbindungen());
  }
}

// The slots of the placed tools (of every control module and the project-wide ones) that lose the
// module or one of its channels, as the tools' RemoveModulReferences takes them out; a slot is left
// unbound when the modules deleted before on the page take the rest.
void CountToolSlots(const TZYNProjekt& projekt, const std::vector<TDeletedObject>& pending, const TModul& modul,
                    TDeleteConsequences& c) {
  std::vector<const TModul*> gone;
  for (const TDeletedObject& d : pending)
    if (const auto* m = dynamic_cast<const TModul*>(d.Object)) gone.push_back(m);
  const auto slots = [&](const TZYNFunktionsListe& tools) {
    for (int t = 0; t < tools.Count(); ++t) {
      const TZYNFunction& tool = *tools.GetFunction(t);
      for (int n = 0; n < tool.Nodes.Count(); ++n) {
        const TFuncNode& slot = *tool.Nodes.Get(n);
        if (!slot.NodeVar) continue;
        int lost = 0, left = 0;
        for (const TVarEntry& entry : slot.NodeVar->Objects()) {
          if (RefersToModul(*slot.NodeVar, entry, modul))
            ++lost;
          else if (std::none_of(gone.begin(), gone.end(),
                                [&](const TModul* m) { return RefersToModul(*slot.NodeVar, entry, *m); }))
            ++left;
        }
        if (lost == 0) continue;
        ++c.ToolSlots;
        c.ToolEntries += lost;
        std::string text = tool.Info.FunctionName + " - " + slot.NodeText;
        if (left == 0) text += " " + ModelTranslate("(danach nicht belegt)");
        c.ToolSlotTexts.push_back(text);
      }
    }
  };
  for (int s = 0; s < projekt.Steuermodule.Count(); ++s) slots(projekt.Steuermodule.GetSteuermodul(s)->Tools);
  slots(projekt.Tools);
}

}  // namespace

std::string NamedLines(const std::vector<std::string>& texts) {
  constexpr size_t kNamed = 10;
  std::string lines;
  for (size_t i = 0; i < texts.size() && i < kNamed; ++i) lines += "    " + texts[i] + "\r";
  if (texts.size() <= kNamed) return lines;
  std::string more = ModelTranslate("und %d weitere");
  const size_t at = more.find("%d");  // a language file's text without it stays as it is
  if (at != std::string::npos) more.replace(at, 2, std::to_string(texts.size() - kNamed));
  return lines + "    " + more + "\r";
}

TDeleteConsequences ConsequencesOfDeleting(const TZYNProjekt& projekt, const std::vector<TDeletedObject>& pending,
                                           const TDeletedObject& object) {
  TDeleteConsequences c;
  std::vector<TDeletedObject> all = pending;
  all.push_back(object);
  ForEachLinkList(projekt, [&](const TZYNBaseObject* owner, const TVerbindungsListe& links) {
    if (links.Count() == 0) return;
    bool ownerPending = false;
    for (const TDeletedObject& d : pending) ownerPending = ownerPending || (d.Object && d.Object == owner);
    if (ownerPending) return;  // these links go with an object deleted before
    const std::vector<TLinkState> before = StatesAfter(links, pending);
    if (owner == object.Object) {
      for (size_t i = 0; i < before.size(); ++i) {
        if (!before[i].Present) continue;
        ++c.OwnLinks;
        c.OwnTexts.push_back(links.GetVerbindung(static_cast<int>(i))->GetDisplayText());
      }
      return;
    }
    const std::vector<TLinkState> after = StatesAfter(links, all);
    for (size_t i = 0; i < before.size(); ++i) {
      const TLinkState& b = before[i];
      const TLinkState& a = after[i];
      if (!b.Present) continue;
      const auto text = [&] { return links.GetVerbindung(static_cast<int>(i))->GetDisplayText(); };
      if (!a.Present) {
        ++c.LinksDeleted;
        c.DeletedTexts.push_back(text());
      } else if (a.Conditions < b.Conditions) {
        ++c.ConditionsLost;
        c.ConditionTexts.push_back(text());
      } else if (b.Kind == 2 && a.Kind != 2) {
        ++c.ElseLost;
        c.ElseTexts.push_back(text());
      }
    }
  });
  if (object.Kind >= 0 && object.Kind < 8 && object.Object) {
    const std::string& name = object.Object->InternalName();
    for (int s = 0; s < projekt.Steuermodule.Count(); ++s) {
      const TSteuermodul& stm = *projekt.Steuermodule.GetSteuermodul(s);
      for (int g = 0; g < stm.Gruppen.Count(); ++g) {
        const TGruppe& gruppe = *stm.Gruppen.GetGruppe(g);
        int members = 0;
        for (int m = 0; m < gruppe.Members().Count(); ++m)
          if (gruppe.GetGruppenObjekt(m)->Modul == name) ++members;
        if (members > 0) ++c.Groups;
        c.GroupMembers += members;
      }
    }
    if (projekt.DisplayObserver) c.Variables = projekt.DisplayObserver->CountEntries(name);
    // The visualisation controls bound to the module (by its module byte) lose their binding.
    c.VisuControls = projekt.VisuProject().CountModuleControls(object.Stm, object.Kind * 32 + object.Number);
    if (const auto* modul = dynamic_cast<const TModul*>(object.Object)) CountToolSlots(projekt, pending, *modul, c);
  }
  return c;
}

std::string ConsequenceLines(const TDeleteConsequences& c, const char* goesWith, bool ownLinksApart) {
  const auto counted = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + ModelTranslate(n == 1 ? one : many);
  };
  std::string goes;
  const auto part = [&](int n, const char* one, const char* many) {
    if (n == 0) return;
    if (!goes.empty()) goes += ", ";
    goes += counted(n, one, many);
  };
  part(c.LinksDeleted + (ownLinksApart ? 0 : c.OwnLinks), "Verbindung", "Verbindungen");
  part(c.Variables, "Displayvariable", "Displayvariablen");
  std::string lines;
  // The links themselves, indented below their line: the first ten, then how many more.
  const auto name = [&](const std::vector<std::string>& texts) { lines += NamedLines(texts); };
  if (!goes.empty()) {
    lines += ModelTranslate(goesWith) + " " + goes + "\r";
    std::vector<std::string> going = ownLinksApart ? std::vector<std::string>() : c.OwnTexts;
    going.insert(going.end(), c.DeletedTexts.begin(), c.DeletedTexts.end());
    name(going);
  }
  // What the module's groups and visualisation controls lose, each on a line of its own.
  if (c.Groups > 0)
    lines += counted(c.Groups, "Gruppe verliert", "Gruppen verlieren") + " " +
             counted(c.GroupMembers, "Mitglied", "Mitglieder") + "\r";
  if (c.VisuControls > 0)
    lines += counted(c.VisuControls, "Visualisierungselement verliert seine Bindung an das Modul",
                     "Visualisierungselemente verlieren ihre Bindung an das Modul") +
             "\r";
  // The slots of placed tools that lose the module or its channels, each named below.
  if (c.ToolSlots > 0) {
    lines += counted(c.ToolSlots, "Tool- Anschluss verliert", "Tool- Anschlüsse verlieren") + " " +
             counted(c.ToolEntries, "Objekt", "Objekte") + "\r";
    name(c.ToolSlotTexts);
  }
  const auto line = [&](int n, const char* text, const std::vector<std::string>& texts) {
    if (n == 0) return;
    lines += ModelTranslate(text) + " " + counted(n, "Verbindung", "Verbindungen") + "\r";
    name(texts);
  };
  line(c.ConditionsLost, "Ohne diese Bedingung bleiben:", c.ConditionTexts);
  line(c.ElseLost, "Ohne SONST- Ziel bleiben:", c.ElseTexts);
  return lines;
}

}  // namespace zyn
