#include "project/DeleteConsequences.h"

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

}  // namespace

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
      for (const TLinkState& s : before) c.OwnLinks += s.Present ? 1 : 0;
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
  const auto name = [&](const std::vector<std::string>& texts) {
    constexpr size_t kNamed = 10;
    for (size_t i = 0; i < texts.size() && i < kNamed; ++i) lines += "    " + texts[i] + "\r";
    if (texts.size() <= kNamed) return;
    std::string more = ModelTranslate("und %d weitere");
    const size_t at = more.find("%d");  // a language file's text without it stays as it is
    if (at != std::string::npos) more.replace(at, 2, std::to_string(texts.size() - kNamed));
    lines += "    " + more + "\r";
  };
  if (!goes.empty()) {
    lines += ModelTranslate(goesWith) + " " + goes + "\r";
    name(c.DeletedTexts);
  }
  // What the module's groups and visualisation controls lose, each on a line of its own.
  if (c.Groups > 0)
    lines += counted(c.Groups, "Gruppe verliert", "Gruppen verlieren") + " " +
             counted(c.GroupMembers, "Mitglied", "Mitglieder") + "\r";
  if (c.VisuControls > 0)
    lines += counted(c.VisuControls, "Visualisierungselement verliert seine Bindung an das Modul",
                     "Visualisierungselemente verlieren ihre Bindung an das Modul") +
             "\r";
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
