/*
 * Carries out the template-programming rules on the project model: placing library tools into tool
 * lists, naming and moving levels, binding and unbinding objects on a tool's slots, deleting a
 * tool with every reference to it, a trial expansion, and moving a slot's parameter values between
 * the variable's bytes and the dialog form. A binding is an entry in a slot's target variable
 * (NodeVar), and EntryIndex finds the n-th entry of one object. Output and flag reservations are
 * shared across all tool lists: a reserving slot sets one on bind, and only StillReserved finding
 * no other holder clears it.
 */
#include "logic/core/TemplateProgram.h"

#include "compiler/interpreter/ToolExpansion.h"
#include "compiler/interpreter/ToolReport.h"
#include "compiler/toollib/Ebene.h"
#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/ParamDlg.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "logic/core/LogicText.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/UniqueNames.h"
#include "model/VerbindungsListe.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"

#include <algorithm>

namespace zyn {

namespace {

// ASCII-only upper-casing: bytes outside a–z, including umlauts, pass unchanged, so
// IsPresenceSimulation ignores case only for plain letters.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Every tool list of the project: each control module's, then the project-wide one.
template <class F>
void ForEachToolList(TZYNProjekt& projekt, F f) {
  for (int s = 0; s < projekt.Steuermodule.Count(); ++s) f(projekt.Steuermodule.GetSteuermodul(s)->Tools);
  f(projekt.Tools);
}

// Visits the tools in the same order as ForEachToolList, control modules first, and hands each one
// out by reference so f may change it.
template <class F>
void ForEachTool(TZYNProjekt& projekt, F f) {
  ForEachToolList(projekt, [&](TZYNFunktionsListe& list) {
    for (int i = 0; i < list.Count(); ++i) f(*list.GetFunction(i));
  });
}

// An empty object never matches, so empty entries do not count as bindings of one another.
bool SameObject(const TToolObject& a, const TToolObject& b) { return !IsNone(a) && a == b; }

// The index of the object's entry number `occurrence` (0 the first) in the slot's target
// variable, -1 when none.
int EntryIndex(const TFuncNode& slot, const TToolObject& object, int occurrence = 0) {
  if (!slot.NodeVar || occurrence < 0) return -1;
  const std::vector<TVarEntry>& entries = slot.NodeVar->Objects();
  for (size_t i = 0; i < entries.size(); ++i)
    if (SameObject(entries[i].Object, object) && occurrence-- == 0) return static_cast<int>(i);
  return -1;
}

// Where the selection starts in an entry text: the first ":", or the first "#" without one.
size_t SuffixStart(const std::string& text) {
  // For "K1:Ein#5" the colon wins; for "D2#5-10" the "#" is taken; with neither, npos comes back
  // and callers treat the entry as having no suffix.
  const size_t colon = text.find(':');
  return colon != std::string::npos ? colon : text.find('#');
}

bool ReservesObjects(const TFuncNode& slot) { return (slot.NodeFlags & flReserve) != 0; }

// Whether any reserving slot of the project still holds the object.
bool StillReserved(TZYNProjekt& projekt, const TToolObject& object) {
  bool held = false;
  // Scans every slot of every tool, including the one being changed, so callers must remove the
  // entry first or the object would always look held.
  ForEachTool(projekt, [&](TZYNFunction& tool) {
    for (int n = 0; n < tool.Nodes.Count(); ++n) {
      const TFuncNode& slot = *tool.Nodes.Get(n);
      if (ReservesObjects(slot) && EntryIndex(slot, object) >= 0) held = true;
    }
  });
  return held;
}

// Only outputs and flags carry a reservation; any other object is left as it is.
void Reserve(const TToolObject& object, bool value) {
  if (TAusgang* a = ObjectAs<TAusgang>(object)) a->SetReserviert(value);
  if (TMerker* m = ObjectAs<TMerker>(object)) m->SetReserviert(value);
}

// Little-endian 16-bit word from bytes at and at+1; at must be at most 8 for the 10-byte array.
uint16_t Word(const std::array<uint8_t, 10>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// Stores the low 16 bits little-endian; higher bits are dropped, so 70000 is stored as 4464.
void SetWord(std::array<uint8_t, 10>& b, size_t at, int value) {
  b[at] = static_cast<uint8_t>(value & 0xFF);
  b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

// ---- tools and levels

bool IsPresenceSimulation(const TZYNFunction& tool) {
  return Upper(tool.GetFunctionName()) == "ANWESENHEITSSIMULATION";
}

TZYNFunction& PlaceTool(const TZYNFunction& templ, TZYNFunktionsListe& list, TUniqueNames& names,
                        const std::string& level) {
  // The copy is owned by the list after Add; the returned reference lives as long as the list
  // keeps the tool.
  auto tool = std::make_unique<TZYNFunction>();
  tool->CopyFrom(templ);
  // The library binds its tools' sub-tools to its own tools; the placed tool takes copies, since
  // the tool editor may change or delete a library tool while the project holds this one.
  for (int i = 0; i < tool->Variables.Count(); ++i)
    for (TVarEntry& entry : tool->Variables.Get(i)->Objects())
      if (TZYNSubFunction* sub = entry.SubFunction()) sub->EmbedCopy();
  tool->InternalName = names.NewName();
  tool->Info.Ebene.SetText(level);
  // Copied before the call, because the order in which the call's arguments are evaluated is
  // unspecified and the pointer may already be moved out when the name would be read.
  const std::string key = tool->InternalName;
  return *list.Add(key, std::move(tool));
}

std::unique_ptr<TZYNEbene> NewLevel(const std::string& name, TUniqueNames& names) {
  // The caller gets nullptr for a blank name and must check it.
  if (Trim(name).empty()) return nullptr;
  // The level keeps the internal name the registry gave it: the time of day as text (TimeToStr)
  // would give two levels made within one second the same name, and the registry would later be
  // handed back a name it never gave out.
  auto level = std::make_unique<TZYNEbene>(&names);
  level->Name = name.substr(0, 255);  // as entered: a name of blanks only is refused
  return level;
}

void SetToolLevel(TZYNFunction& tool, const std::string& level) { tool.Info.Ebene.SetText(level); }

// The level text must match exactly, case and blanks included; only this list is changed, so each
// list of the project needs its own call.
void RenameLevel(TZYNFunktionsListe& list, const std::string& oldName, const std::string& newName) {
  for (int i = 0; i < list.Count(); ++i) {
    TZYNFunction& tool = *list.GetFunction(i);
    if (tool.Info.Ebene.Text() == oldName) tool.Info.Ebene.SetText(newName);
  }
}

// The first list that holds the pointer wins; the match is by pointer through IndexOf.
TZYNFunktionsListe* OwningList(TZYNProjekt& projekt, const TZYNFunction* tool) {
  TZYNFunktionsListe* found = nullptr;
  ForEachToolList(projekt, [&](TZYNFunktionsListe& list) {
    if (!found && list.IndexOf(tool) >= 0) found = &list;
  });
  return found;
}

bool DeleteTool(TZYNProjekt& projekt, TZYNFunction* tool, TToolRemoval* removal) {
  TZYNFunktionsListe* list = OwningList(projekt, tool);
  if (!list) return false;
  // Collected locally and handed out only at the end, so *removal is untouched when the tool is in
  // no list.
  TToolRemoval done;
  // Its own reservations go first, so that what it held is free again.
  for (int n = 0; n < tool->Nodes.Count(); ++n) {
    TFuncNode& slot = *tool->Nodes.Get(n);
    if (!ReservesObjects(slot) || !slot.NodeVar) continue;
    // Only outputs and flags are kept, since only they carry a reservation.
    std::vector<TToolObject> held;
    for (const TVarEntry& e : slot.NodeVar->Objects())
      if (ObjectAs<TAusgang>(e.Object) || ObjectAs<TMerker>(e.Object)) held.push_back(e.Object);
    // The slot is emptied before StillReserved is asked, so this tool's own entries no longer
    // count; an object also held by another reserving slot stays reserved and is not listed as
    // released.
    slot.NodeVar->Objects().clear();
    for (const TToolObject& o : held) {
      if (StillReserved(projekt, o)) continue;
      Reserve(o, false);
      done.Released.push_back(o);
    }
  }
  // Every reference of another tool to it, wherever that tool is.
  ForEachTool(projekt, [&](TZYNFunction& other) {
    if (&other == tool) return;
    bool changed = false;
    for (int n = 0; n < other.Nodes.Count(); ++n) {
      TVariable* var = other.Nodes.Get(n)->NodeVar;
      if (!var) continue;
      std::vector<TVarEntry>& entries = var->Objects();
      // An entry refers to the tool when its sub-tool, as the object or owned by the entry, points
      // at the tool or carries its key, or when the text after the first "%" is its internal name,
      // e.g. "3%N12" for a tool named N12.
      const auto refers = [tool](const TVarEntry& e) {
        const TZYNSubFunction* sub = ObjectAs<TZYNSubFunction>(e.Object);
        if (!sub) sub = e.SubFunction();
        if (sub && (sub->FunctionPtr() == tool || sub->FunctionKey == tool->InternalName)) return true;
        // An object-list entry names the tool after its "%".
        const size_t pct = e.Text.find('%');
        return pct != std::string::npos && e.Text.substr(pct + 1) == tool->InternalName;
      };
      const size_t before = entries.size();
      entries.erase(std::remove_if(entries.begin(), entries.end(), refers), entries.end());
      changed = changed || entries.size() != before;
    }
    // A tool is named once, however many of its slots lost entries.
    if (changed) done.UsersChanged.push_back(other.GetFunctionName());
  });
  // Every list is told to forget the tool before the owning list deletes it.
  ForEachToolList(projekt, [&](TZYNFunktionsListe& l) { l.ForgetFunction(tool); });
  list->Delete(list->IndexOf(tool));
  if (removal) *removal = std::move(done);
  return true;
}

// ---- slots and bindings

bool SlotHasObject(const TFuncNode& slot, const TToolObject& object) { return EntryIndex(slot, object) >= 0; }

bool SlotAccepts(const TFuncNode& slot, const TToolObject& object, const TZYNProjekt& projekt) {
  if (IsNone(object) || !slot.NodeVar) return false;
  // A single-object slot refuses any second binding, whatever the object.
  if ((slot.NodeFlags & flSingle) != 0 && slot.NodeVar->Count() > 0) return false;
  if (!slot.AcceptsObject(object, projekt)) return false;
  // Slots edited by edGetFunctionCode may hold one object several times, one entry per chosen
  // command; every other slot refuses a second binding of it.
  if (slot.NodeEdit != edGetFunctionCode && SlotHasObject(slot, object)) return false;
  // A tool is used once per slot, whichever reference to it was dropped.
  if (const TZYNSubFunction* ref = ObjectAs<TZYNSubFunction>(object)) {
    for (const TVarEntry& e : slot.NodeVar->Objects()) {
      const TZYNSubFunction* bound = ObjectAs<TZYNSubFunction>(e.Object);
      if (!bound) bound = e.SubFunction();
      // Compared by the referenced tool's pointer or key, so two distinct sub-tool objects for the
      // same tool are still refused.
      if (bound && (bound->FunctionPtr() == ref->FunctionPtr() || bound->FunctionKey == ref->FunctionKey)) return false;
    }
  }
  return true;
}

// Sub-tools give their key alone and modules their internal name alone; only other objects get the
// suffix, so a suffix passed for a module is dropped.
std::string BindingEntryText(const TToolObject& object, const std::string& suffix) {
  if (const TZYNSubFunction* sub = ObjectAs<TZYNSubFunction>(object)) return sub->FunctionKey;
  if (ObjectAs<TModul>(object)) return InternalNameOf(object);
  return InternalNameOf(object) + suffix;
}

void BindObject(TFuncNode& slot, const TToolObject& object, const std::string& suffix) {
  if (!slot.NodeVar) return;
  // An "any object" slot keeps the object's kind number and "%" before the entry text, as its
  // object list stores it: the program tree and the load find the object by that number, and
  // without it the binding would show no node (nothing to see, choose again or delete) and the
  // object would be lost on the next load. A feedback channel goes with the inputs (kind 0).
  if (slot.NodeType == ntObject && !ObjectAs<TZYNSubFunction>(object)) {
    if (ObjectAs<TRueckmeldung>(object))
      slot.NodeVar->Add("0%" + BindingEntryText(object, suffix), object);
    else
      slot.NodeVar->AddObject(BindingEntryText(object, suffix), object);
  } else {
    slot.NodeVar->Add(BindingEntryText(object, suffix), object);
  }
  // Whether to reserve follows the slot's flag; Reserve itself skips anything that is not an
  // output or flag.
  if (ReservesObjects(slot)) Reserve(object, true);
}

// Each binding gets its own sub-tool with a fresh internal name, tied to the referenced tool by
// pointer and by key, both of which DeleteTool and SlotAccepts match.
void BindSubFunction(TFuncNode& slot, TZYNFunction& referenced, TUniqueNames& names) {
  if (!slot.NodeVar) return;
  auto sub = std::make_unique<TZYNSubFunction>();
  sub->InternalName = names.NewName();
  sub->Name.SetText(referenced.GetFunctionName());
  sub->FunctionKey = referenced.InternalName;
  sub->SetFunction(&referenced);
  TVariable& var = *slot.NodeVar;
  // A tool-list variable takes an entry with the tool's name, an empty object and the owned
  // sub-tool; any other variable gets the raw pointer through AddObject and then the same entry
  // takes ownership, so object and owned sub-tool are one instance.
  if (var.VarType() == vtFunction) {
    TVarEntry entry(referenced.InternalName, {});
    entry.SetSubFunction(std::move(sub));
    var.Objects().push_back(std::move(entry));
  } else {
    TZYNSubFunction* raw = sub.get();
    var.AddObject(referenced.InternalName, raw);
    var.Objects().back().SetSubFunction(std::move(sub));
  }
}

bool UnbindObject(TZYNProjekt& projekt, TFuncNode& slot, const TToolObject& object, int occurrence) {
  const int index = EntryIndex(slot, object, occurrence);
  if (index < 0) return false;
  // Deleted before StillReserved is asked, so this entry no longer counts as a holder.
  slot.NodeVar->Delete(index);
  if (ReservesObjects(slot) && !StillReserved(projekt, object)) Reserve(object, false);
  return true;
}

std::string BindingSuffix(const TFuncNode& slot, const TToolObject& object, int occurrence) {
  const int index = EntryIndex(slot, object, occurrence);
  if (index < 0) return {};
  const std::string& text = slot.NodeVar->Objects()[static_cast<size_t>(index)].Text;
  const size_t at = SuffixStart(text);
  // For "K1:Ein#5" this gives ":Ein#5"; an entry with neither ":" nor "#" gives "".
  return at == std::string::npos ? std::string() : text.substr(at);
}

bool RebindObject(TFuncNode& slot, const TToolObject& object, const std::string& suffix, int occurrence) {
  const int index = EntryIndex(slot, object, occurrence);
  if (index < 0) return false;
  std::string& text = slot.NodeVar->Objects()[static_cast<size_t>(index)].Text;
  // The kind number of an "any object" slot's entry stays in front (see BindObject).
  const size_t pct = slot.NodeType == ntObject ? text.find('%') : std::string::npos;
  const size_t at = SuffixStart(text);
  // The prefix is kept only when a "%" comes before the suffix start: for an object named E3,
  // "0%E3:Ein" with suffix ":Aus" becomes "0%E3:Aus", while a "%" inside the suffix is not taken
  // for a prefix.
  const std::string prefix = pct != std::string::npos && (at == std::string::npos || pct < at) ? text.substr(0, pct + 1) : "";
  // The whole text is rebuilt, so the place part comes from the object's current internal name.
  text = prefix + BindingEntryText(object, suffix);
  return true;
}

TKanal* ChannelOf(const TToolObject& object) {
  // The first matching kind is returned, converted up to TKanal.
  if (auto* e = ObjectAs<TEingang>(object)) return e;
  if (auto* a = ObjectAs<TAusgang>(object)) return a;
  if (auto* r = ObjectAs<TRueckmeldung>(object)) return r;
  if (auto* m = ObjectAs<TMerker>(object)) return m;
  if (auto* u = ObjectAs<TUhr>(object)) return u;
  return nullptr;
}

bool PreviewToolLinks(TZYNFunction& tool, TZYNProjekt& projekt, const TBasisDaten& basis, IToolReport* report,
                      TVerbindungsListe& links, std::vector<std::string>& log, std::string& error) {
  error = MissingBindingMessage(tool);
  // A slot left empty stops the preview before expansion, so links and log are untouched.
  if (!error.empty()) return false;
  // Passes progress, caption and messages on to the caller's report when there is one, and keeps
  // the text of the last ToolFailed, message and cause joined by a carriage return.
  struct TCatch : IToolReport {
    IToolReport* Next;
    std::string Error;
    explicit TCatch(IToolReport* next) : Next(next) {}
    void SetToolProgress(int p) override {
      if (Next) Next->SetToolProgress(p);
    }
    void SetCaption(const std::string& t) override {
      if (Next) Next->SetCaption(t);
    }
    void AddMessage(const std::string& l) override {
      if (Next) Next->AddMessage(l);
    }
    void ProcessMessages() override {
      if (Next) Next->ProcessMessages();
    }
    void ToolFailed(const TZYNFunction&, const std::string& message, const std::string& cause) override {
      Error = cause.empty() ? message : message + "\r" + cause;
    }
  } catcher(report);
  TExpandContext context(projekt, basis);
  // The catcher lives on this stack frame; the context points at it only for the ExpandTool call.
  context.Report = &catcher;
  context.LinkList = &links;
  context.Log = &log;
  const bool ok = ExpandTool(tool, context);
  // A failure without any ToolFailed call is reported by the tool's caption.
  if (!ok) error = catcher.Error.empty() ? ToolCaption(tool) : catcher.Error;
  return ok;
}

// ---- parameter values

bool HasParameterDialog(const TFuncNode& slot) { return slot.NodeEdit == edDialog && slot.NodeDlg != nullptr; }

std::string ParameterValueText(const TVariable& variable) {
  // The value in decimal, then the unit translated on each call.
  return std::to_string(variable.Value) + " " + TranslateText(variable.GetEinheit());
}

TParameterForm PrepareToolParameter(const TParamDlg& dlg, const TVariable& v) {
  TParameterForm form;
  // Each value is clamped to its spin's range, so stored bytes out of range show clamped.
  const auto spin = [&form](int i, int value) {
    form.Spin[static_cast<size_t>(i)].Value = value;
    form.Spin[static_cast<size_t>(i)].Clamp();
  };
  const auto& b = v.RolladenValue;
  switch (static_cast<uint16_t>(dlg.DlgType)) {
    case 0x1000:
      form.Page = 1;
      form.Label4 = dlg.DlgText;
      // High byte in spin 2, low byte in spin 3: a value of 0x0A05 shows 10 and 5.
      spin(2, v.Value >> 8);
      spin(3, v.Value & 0xFF);
      break;
    case 0x2000:
      form.Page = 2;
      form.Radio[1] = PriorityMaskIndex(b[1]);
      form.Check[1] = b[2] != 0;
      // The word at bytes 3–4 shows divided by 10 in whole numbers: 120 shows 12, which
      // StoreToolParameter writes back as 120.
      spin(4, Word(b, 3) / 10);
      break;
    case 0x2100:
      form.Page = 3;
      form.Radio[2] = PriorityMaskIndex(b[1]);
      break;
    case 0x2200:
    case 0x2300:
      // 0x2200 uses radio group 3, check 2 and spins 5–6; 0x2300 uses radio group 4, check 3,
      // spins 7–8 and spin 9 for the raw word at bytes 7–8.
      form.Page = dlg.DlgType == 0x2200 ? 4 : 5;
      {
        const int r = dlg.DlgType == 0x2200 ? 3 : 4;
        // Only 0 to 5 selects a radio button; any other byte clears the group with -1.
        form.Radio[static_cast<size_t>(r)] = b[1] <= 5 ? b[1] : -1;
        form.Check[static_cast<size_t>(r - 1)] = b[2] != 0;
        const int first = dlg.DlgType == 0x2200 ? 5 : 7;
        spin(first, Word(b, 3) / 10);
        spin(first + 1, Word(b, 5) / 10);
        if (dlg.DlgType == 0x2300) spin(9, Word(b, 7));
      }
      break;
    default:
      form.Page = 0;
      form.Label1 = dlg.DlgText;
      form.Label2 = dlg.DlgMask;
      form.Label3 = dlg.DlgEinheit;
      // Each bound is rounded to nearest by adding 0.5 and truncating, then limited to 0–65535: a
      // maximum of 99.6 gives 100, a minimum of -3 gives 0. They are set before spin(1) so the
      // value is clamped against them.
      form.Spin[1].Min =
          static_cast<int>(std::max<long double>(0, std::min<long double>(65535, v.GetMinValue() + 0.5L)));
      form.Spin[1].Max =
          static_cast<int>(std::max<long double>(0, std::min<long double>(65535, v.GetMaxValue() + 0.5L)));
      spin(1, v.Value);
      break;
  }
  return form;
}

bool StoreToolParameter(const TParamDlg& dlg, TVariable& v, const TParameterForm& input, std::string& nodeText) {
  TParameterForm form = input;
  // Works on a clamped copy, so the caller's form stays as it is and every spin is within its
  // range before it is written.
  form.ClampAll();
  const auto spin = [&form](int i) { return form.Spin[static_cast<size_t>(i)].Value; };
  auto& b = v.RolladenValue;
  // A cleared radio group (-1) counts as 0.
  const auto level = [&form](int group) { return std::max(0, form.Radio[static_cast<size_t>(group)]); };
  switch (static_cast<uint16_t>(dlg.DlgType)) {
    case 0x1000:
      // The inverse of PrepareToolParameter: spins 10 and 5 give 2565.
      v.Value = static_cast<uint16_t>(spin(2) * 256 + spin(3));
      // The node text shows the low byte only.
      nodeText = std::to_string(spin(3)) + " " + TranslateText(v.GetEinheit());
      return true;
    case 0x2000:
      b[0] = 5;
      b[1] = static_cast<uint8_t>(PriorityMaskOfLevel(level(1)));
      b[2] = form.Check[1] ? 1 : 0;
      SetWord(b, 3, spin(4) * 10);
      // Only the bytes change on this path; nodeText is not set.
      return false;
    case 0x2100:
      b[0] = 6;
      b[1] = static_cast<uint8_t>(PriorityMaskOfLevel(level(2)));
      b[2] = 0;
      return false;
    case 0x2200:
    case 0x2300: {
      const bool tip = dlg.DlgType == 0x2300;
      b[0] = 7;
      // Unlike 0x2000 and 0x2100, the radio index is stored as it is, not as a priority mask, to
      // match the b[1] <= 5 check on reading.
      b[1] = static_cast<uint8_t>(level(tip ? 4 : 3));
      b[2] = form.Check[tip ? 3 : 2] ? 1 : 0;
      // Spin values go in multiplied by 10: 12 is stored as 120.
      SetWord(b, 3, spin(tip ? 7 : 5) * 10);
      SetWord(b, 5, spin(tip ? 8 : 6) * 10);
      if (tip) SetWord(b, 7, spin(9));
      return false;
    }
    default:
      // The cast keeps the low 16 bits of the clamped spin value.
      v.Value = static_cast<uint16_t>(spin(1));
      nodeText = ParameterValueText(v);
      return true;
  }
}

}  // namespace zyn
