#include "project/StmImport.h"

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/UniqueNames.h"
#include "model/base/TextUtils.h"
#include "project/Projekt.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace zyn {

namespace {

// Every named object of a control module, the control module itself first.
template <class F>
void ForEachNamed(TSteuermodul& stm, F f) {
  f(stm);
  for (int i = 0; i < stm.Module.Count(); ++i) {
    TModul& m = *stm.Module.GetModul(i);
    f(m);
    for (int k = 0; k < m.Eingaenge().Count(); ++k) f(*m.Eingaenge().GetItem(k));
    for (int k = 0; k < m.Ausgaenge().Count(); ++k) f(*m.Ausgaenge().GetItem(k));
    for (int k = 0; k < m.Rueckmeldungen().Count(); ++k) f(*m.Rueckmeldungen().GetItem(k));
  }
  for (int i = 0; i < stm.Merker.Count(); ++i) f(*stm.Merker.GetItem(i));
  for (int i = 0; i < stm.Uhren.Count(); ++i) f(*stm.Uhren.GetItem(i));
  for (int i = 0; i < stm.Texte.Count(); ++i) f(*stm.Texte.GetItem(i));
  for (int i = 0; i < stm.Gruppen.Count(); ++i) {
    TGruppe& g = *stm.Gruppen.GetItem(i);
    f(g);
    for (int k = 0; k < g.Members().Count(); ++k) f(*g.Members().GetGruppenObjekt(k));
  }
}

// Every channel (inputs, outputs, feedback channels, flags, clocks) of the control module.
template <class F>
void ForEachChannel(TSteuermodul& stm, F f) {
  ForEachNamed(stm, [&](TZYNBaseObject& o) {
    if (auto* channel = dynamic_cast<TKanal*>(&o)) f(*channel);
  });
}

// The name part of a tool variable's entry ("name", "name:command", "name#times", "kind%name")
// renamed when the map has it.
void RenameInEntry(std::string& text, const std::map<std::string, std::string>& renamed) {
  const size_t percent = text.find('%');
  const size_t begin = percent == std::string::npos ? 0 : percent + 1;
  size_t end = text.find_first_of(":#", begin);
  if (end == std::string::npos) end = text.size();
  const auto found = renamed.find(AnsiUpperCase(TrimBlanks(text.substr(begin, end - begin))));
  if (found != renamed.end()) text = text.substr(0, begin) + found->second + text.substr(end);
}

}  // namespace

int RenameImportedNames(TSteuermodul& stm, TUniqueNames& names) {
  // Old name (in capitals, as the lists compare) -> new name.
  std::map<std::string, std::string> renamed;
  const auto fresh = [&](const std::string& old) {
    std::string name = names.NewName();
    if (!old.empty()) renamed[AnsiUpperCase(old)] = name;
    return name;
  };
  ForEachNamed(stm, [&](TZYNBaseObject& o) {
    const std::string old = o.InternalName();
    o.AssignNewName(names);
    if (!old.empty()) renamed[AnsiUpperCase(old)] = o.InternalName();
  });
  for (int t = 0; t < stm.Tools.Count(); ++t) {
    TZYNFunction& tool = *stm.Tools.GetFunction(t);
    tool.InternalName = fresh(tool.InternalName);
  }

  // The lists are keyed by the internal names.
  stm.Module.RefreshKeys();
  for (int i = 0; i < stm.Module.Count(); ++i) {
    TModul& m = *stm.Module.GetModul(i);
    m.Eingaenge().RefreshKeys();
    m.Ausgaenge().RefreshKeys();
    m.Rueckmeldungen().RefreshKeys();
  }
  stm.Merker.RefreshKeys();
  stm.Uhren.RefreshKeys();
  stm.Texte.RefreshKeys();
  stm.Gruppen.RefreshKeys();

  const auto follow = [&](std::string& name) {
    const auto found = renamed.find(AnsiUpperCase(name));
    if (found != renamed.end()) name = found->second;
  };
  // Every condition of every link names its input, output, flag or clock by internal name beside
  // the numbers: a condition on an object of this control module names the object's new name.
  // The numbers alone would not show the difference (the window and the build use them), but the
  // build finds a clock condition's clock and a channel condition's module by the name, and an old
  // name would be the exporting project's object, or an object of another control module when the
  // file comes back into the project it came from. A name of another control module stays.
  ForEachChannel(stm, [&](TKanal& channel) {
    for (int i = 0; i < channel.Verbindungen().Count(); ++i) {
      TVerbindung& link = *channel.Verbindungen().GetVerbindung(i);
      for (int n = 0; n < kLogicEntryCount; ++n) {
        TLogicEntry e = link.Logic(n);
        if (!e.Used()) continue;
        std::string name = e.LogicChannelName();
        follow(name);
        if (name != e.LogicChannelName()) e.SetLogicChannelName(name);
      }
    }
  });
  for (int i = 0; i < stm.Gruppen.Count(); ++i) {
    TGruppenObjektListe& members = stm.Gruppen.GetItem(i)->Members();
    for (int k = 0; k < members.Count(); ++k) {
      TGruppenObjekt& member = *members.GetGruppenObjekt(k);
      follow(member.Steuermodul);
      follow(member.Modul);
      follow(member.Kanal);
    }
  }
  // The tools' entries name objects and tools; a sub-tool reference is an object of its own and
  // names the tool it stands for (a tool of this control module follows it, any other stays).
  for (int t = 0; t < stm.Tools.Count(); ++t) {
    TZYNFunction& tool = *stm.Tools.GetFunction(t);
    for (int v = 0; v < tool.Variables.Count(); ++v)
      for (TVarEntry& entry : tool.Variables.Get(v)->Objects()) {
        RenameInEntry(entry.Text, renamed);
        TZYNSubFunction* sub = entry.SubFunction();
        if (!sub) sub = ObjectAs<TZYNSubFunction>(entry.Object);
        if (!sub) continue;
        follow(sub->FunctionKey);
        sub->InternalName = fresh(sub->InternalName);
      }
  }
  return static_cast<int>(renamed.size());
}

namespace {

using TStoredLinkTexts = std::map<const TVerbindung*, std::array<std::pair<std::string, std::string>, 3>>;

// The command texts every link end of the control module stores (source, target, else target).
TStoredLinkTexts StoredLinkTexts(TSteuermodul& stm) {
  TStoredLinkTexts texts;
  ForEachChannel(stm, [&](TKanal& channel) {
    for (int i = 0; i < channel.Verbindungen().Count(); ++i) {
      const TVerbindung* link = channel.Verbindungen().GetVerbindung(i);
      auto& ends = texts[link];
      const TLinkEndpoint e[3] = {link->Source(), link->Target(), link->ElseTarget()};
      for (int k = 0; k < 3; ++k) ends[static_cast<size_t>(k)] = {e[k].FunctionText(), e[k].FunctionName()};
    }
  });
  return texts;
}

// Puts back every stored command text that was not empty; the lists sort their links again.
void RestoreLinkTexts(TSteuermodul& stm, const TStoredLinkTexts& texts) {
  ForEachChannel(stm, [&](TKanal& channel) {
    for (int i = 0; i < channel.Verbindungen().Count(); ++i) {
      TVerbindung* link = channel.Verbindungen().GetVerbindung(i);
      const auto at = texts.find(link);
      if (at == texts.end()) continue;
      TLinkEndpoint e[3] = {link->Source(), link->Target(), link->ElseTarget()};
      for (int k = 0; k < 3; ++k) {
        const auto& [text, name] = at->second[static_cast<size_t>(k)];
        if (Trim(text).empty()) continue;
        e[k].SetFunctionText(text);
        e[k].SetFunctionName(name);
      }
    }
    channel.Verbindungen().RefreshKeys();
  });
}

}  // namespace

void RefreshImportedLinkTexts(TSteuermodul& stm, const TZYNProjekt& projekt) {
  const TStoredLinkTexts stored = StoredLinkTexts(stm);
  stm.RefreshLinkTexts(projekt);
  RestoreLinkTexts(stm, stored);
}

TSteuermodul* ImportSteuermodul(TZYNProjekt& projekt, std::unique_ptr<TSteuermodul> stm, int address,
                                TUniqueNames& names, std::optional<int> formerNumber) {
  const int old = formerNumber.value_or(stm->Adresse());
  RenameImportedNames(*stm, names);
  stm->SetAdresse(address);
  TSteuermodul* added = projekt.Steuermodule.Add(std::move(stm));
  added->RenumberLinks(old);
  added->CheckTools(projekt);
  RefreshImportedLinkTexts(*added, projekt);
  return added;
}

}  // namespace zyn
