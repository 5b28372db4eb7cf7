/*
 * Runs each tool through its stages: reading and writing the raw library form, reading and writing
 * the project stream, copying, deleting variables, and binding the entries of slot variables to
 * project objects once a project is loaded. Every reader and writer keeps the same order: header,
 * variables, dialogs, nodes, then script lines. Dialogs bind to the variables read before them,
 * and nodes bind to both, so this order cannot change. In the raw form, the reader's Depth caps
 * how deep sub-tools can nest. The `writing` chain passed through SaveToRaw stops a tool that
 * contains itself.
 */
#include "compiler/toollib/ZYNFunction.h"

#include "compiler/toollib/RawToolStream.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/ToolLookup.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "model/base/TextUtils.h"

#include <memory>

namespace zyn {

namespace {

// The terms add up to 314 and follow TVariable's fields: 31 for the unit's short string, 18 for
// three 6-byte reals, the reserved bytes and blocks, the 232-byte channel block and the 2-byte
// value. ReadCount takes this as the least size of each item.
constexpr size_t kMinVariableSize = 3 + 2 + 2 + 31 + 18 + 4 + 8 + 4 + 8 + 232 + 2;
constexpr size_t kMinDialogSize = 3 + 2 + 3 + 3 + 3 + 3 + 2 + 256 + 3 + 3;
constexpr size_t kMinNodeSize = 2 + 2 + 3 + 4 + 2 + 256 + 4 * 3;

// An entry text split at its first ":" (else its first "#") into the object's name and the
// selection suffix.
void SplitEntry(const std::string& text, std::string& name, std::string& suffix) {
  // A ":" wins over an earlier "#", and the suffix keeps its separator. For example, "Lamp:2#x"
  // gives name "Lamp" and suffix ":2#x", and "K3#a" gives "K3" and "#a".
  size_t sep = text.find(':');
  if (sep == std::string::npos) sep = text.find('#');
  if (sep == std::string::npos) {
    name = TrimBlanks(text);
    suffix.clear();
  } else {
    name = TrimBlanks(text.substr(0, sep));
    suffix = TrimBlanks(text.substr(sep));
  }
}

// The kind numbers match TVariable::AddObject. Kind 0 falls back to a feedback object when no
// input has the name. Any other kind, including -1, leaves the result empty.
TToolObject FindByKind(int kind, const std::string& name, const IToolLookup& lookup) {
  TToolObject found;
  switch (kind) {
    case 0:
      if (auto e = lookup.FindEingang(name))
        found = e;
      else if (auto r = lookup.FindRueckmeldung(name))
        found = r;
      break;
    case 1:
      if (auto a = lookup.FindAusgang(name)) found = a;
      break;
    case 2:
      if (auto m = lookup.FindMerker(name)) found = m;
      break;
    case 3:
      if (auto u = lookup.FindUhr(name)) found = u;
      break;
    case 4:
      if (auto m = lookup.FindModul(name)) found = m;
      break;
    case 5:
      if (auto g = lookup.FindGruppe(name)) found = g;
      break;
    default:
      break;
  }
  return found;
}

}  // namespace

TZYNFunction::TZYNFunction() = default;
TZYNFunction::~TZYNFunction() = default;

// An exact match is tried first, so a variable actually named LAUFZEITAUF wins over the alias.
// Only the alias check ignores case.
TVariable* TZYNFunction::FindVariable(std::string_view name) const {
  if (TVariable* v = Variables.Find(name)) return v;
  const std::string upper = UpperCase(std::string(name));
  if (upper == "LAUFZEITAUF" || upper == "LAUFZEITAB") return Variables.Find("LAUFZEIT");
  return nullptr;
}

void TZYNFunction::RecordConflict(std::vector<std::string>* log, const std::string& blockCaption,
                                  bool& loggedInBlock, const std::string& linkText) {
  // Without a log the conflict is not recorded: the tool is marked only where its lines are kept.
  if (log == nullptr) return;
  // `loggedInBlock` belongs to the caller and lasts across calls, so the "\b" caption line is
  // written once per block.
  HasLgConflict = true;
  if (!loggedInBlock) log->push_back("\\b" + blockCaption);
  loggedInBlock = true;
  log->push_back("\t" + ModelTranslate("Verknüpfung:") + " " + linkText);
}

void TZYNFunction::DeleteVariable(int index) {
  const TVariable* v = Variables.Get(index);
  if (!v) return;
  // The dialogs and nodes drop their pointer before Extract destroys the variable. Without this
  // they would keep a dangling pointer.
  Dialogs.ForgetVariable(v);
  Nodes.ForgetVariable(v);
  Variables.Extract(index);
}

void TZYNFunction::Clear() {
  // InternalName, HasLgConflict and Versatz are left untouched.
  Info = TFunctionInfo();
  Nodes.Clear();
  Dialogs.Clear();
  Variables.Clear();
  Script.clear();
}

void TZYNFunction::CopyFrom(const TZYNFunction& source) {
  if (&source == this) return;
  Info.CopyFrom(source.Info);
  // The copies are made in a separate list and then moved in, so the source's variables are never
  // mixed with copies that are still being made.
  TVarList vars;
  vars.CopyFrom(source.Variables);
  // The copies join the list before the dialogs and nodes bind to them by name.
  while (vars.Count() > 0) Variables.Add(vars.Extract(0));
  Dialogs.CopyFrom(source.Dialogs, Variables);
  Nodes.CopyFrom(source.Nodes, Variables, Dialogs);
  // The script is appended, not replaced, like the other lists.
  Script.insert(Script.end(), source.Script.begin(), source.Script.end());
}

// ---- raw form

void TZYNFunction::LoadFromRaw(TRawToolReader& reader) {
  // Each nested LoadFromRaw raises Depth by one. With a limit of 16, a seventeenth level of
  // nesting is rejected before anything is cleared.
  if (reader.Depth >= kMaxSubToolDepth) {
    throw EReadError(Ansi("Die Untertools sind zu tief verschachtelt (mehr als ") + std::to_string(kMaxSubToolDepth) +
                     Ansi(" Ebenen); die Datei ist beschädigt."));
  }
  ++reader.Depth;
  // The tool is emptied before reading, so a read that fails partway leaves it half filled.
  // LoadFromStream reads into a spare tool for this reason.
  Clear();
  Info.LoadFromRaw(reader);
  const std::string name = Info.FunctionName;
  int n = reader.ReadCount(kMinVariableSize, Ansi("den Variablen des Tools ") + name);
  for (int i = 0; i < n; ++i) {
    auto v = std::make_unique<TVariable>();
    v->LoadFromRaw(reader);
    Variables.Add(std::move(v));
  }
  n = reader.ReadCount(kMinDialogSize, Ansi("den Parameterdialogen des Tools ") + name);
  for (int i = 0; i < n; ++i) {
    auto d = std::make_unique<TParamDlg>();
    d->LoadFromRaw(reader, Variables);
    Dialogs.Add(std::move(d));
  }
  n = reader.ReadCount(kMinNodeSize, Ansi("den Knoten des Tools ") + name);
  for (int i = 0; i < n; ++i) {
    auto node = std::make_unique<TFuncNode>();
    node->LoadFromRaw(reader, Variables, Dialogs);
    Nodes.Add(std::move(node));
  }
  n = reader.ReadCount(kMinCountedSize, Ansi("den Skriptzeilen des Tools ") + name);
  for (int i = 0; i < n; ++i) Script.push_back(reader.ReadCounted(255, Ansi("Skriptzeile")));
  --reader.Depth;
}

void TZYNFunction::SaveToRaw(TStream& stream, std::vector<const TZYNFunction*>& writing) const {
  // `writing` works as a stack of the tools being written right now: this tool is pushed before
  // its variables, which may hold sub-tools, are written, and popped afterwards.
  for (const TZYNFunction* t : writing) {
    if (t == this) {
      throw EWriteError(Ansi("Das Tool \"") + Info.FunctionName +
                        Ansi("\" enthält sich selbst als Untertool und kann nicht gespeichert werden."));
    }
  }
  writing.push_back(this);
  Info.SaveToRaw(stream);
  const std::string name = Info.FunctionName;
  WriteCount(stream, static_cast<size_t>(Variables.Count()), Ansi("den Variablen des Tools ") + name);
  for (int i = 0; i < Variables.Count(); ++i) Variables.Get(i)->SaveToRaw(stream, writing);
  WriteCount(stream, static_cast<size_t>(Dialogs.Count()), Ansi("den Parameterdialogen des Tools ") + name);
  for (int i = 0; i < Dialogs.Count(); ++i) Dialogs.Get(i)->SaveToRaw(stream);
  WriteCount(stream, static_cast<size_t>(Nodes.Count()), Ansi("den Knoten des Tools ") + name);
  for (int i = 0; i < Nodes.Count(); ++i) Nodes.Get(i)->SaveToRaw(stream);
  WriteCount(stream, Script.size(), Ansi("den Skriptzeilen des Tools ") + name);
  for (const std::string& line : Script) WriteCounted(stream, line, 255);
  writing.pop_back();
}

void TZYNFunction::LoadFromStream(TStream& stream) {
  // The whole tool is read into a temporary and moved in only on success, so a read that throws
  // leaves this tool unchanged. InternalName is kept, since the raw form has none.
  TZYNFunction loaded;
  TRawToolReader reader(stream);
  loaded.LoadFromRaw(reader);
  Info = loaded.Info;
  Variables = std::move(loaded.Variables);
  Dialogs = std::move(loaded.Dialogs);
  Nodes = std::move(loaded.Nodes);
  Script = std::move(loaded.Script);
}

void TZYNFunction::SaveToStream(TStream& stream) const {
  // Each top-level save starts with an empty chain.
  std::vector<const TZYNFunction*> writing;
  SaveToRaw(stream, writing);
}

void TZYNFunction::LoadFromFile(const std::string& fileName) {
  TMemoryStream stream;
  stream.LoadFromFile(fileName);
  LoadFromStream(stream);
}

void TZYNFunction::SaveToFile(const std::string& fileName) const {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

// ---- project stream

void TZYNFunction::ReadData(TReader& reader) {
  Clear();
  InternalName = reader.ReadString().substr(0, 255);
  Info.ReadData(reader);
  // Variables report values they cannot take into `defect` instead of throwing, so the stream
  // stays in step through every list.
  std::string defect;
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto v = std::make_unique<TVariable>();
    v->ReadData(reader, &defect);
    Variables.Add(std::move(v));
  }
  reader.ReadListEnd();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto d = std::make_unique<TParamDlg>();
    d->ReadData(reader, Variables);
    Dialogs.Add(std::move(d));
  }
  reader.ReadListEnd();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto node = std::make_unique<TFuncNode>();
    node->ReadData(reader, Variables, Dialogs);
    Nodes.Add(std::move(node));
  }
  reader.ReadListEnd();
  reader.ReadListBegin();
  while (!reader.EndOfList()) Script.push_back(reader.ReadString().substr(0, 255));
  reader.ReadListEnd();
  // The throw comes after the last list end. The reader then stands past this tool, and the caller
  // can skip it and read the next item.
  if (!defect.empty()) throw EDefectiveTool(defect);
}

void TZYNFunction::WriteData(TWriter& writer) const {
  writer.WriteString(InternalName.substr(0, 255));
  Info.WriteData(writer);
  writer.WriteListBegin();
  for (int i = 0; i < Variables.Count(); ++i) Variables.Get(i)->WriteData(writer);
  writer.WriteListEnd();
  writer.WriteListBegin();
  for (int i = 0; i < Dialogs.Count(); ++i) Dialogs.Get(i)->WriteData(writer);
  writer.WriteListEnd();
  writer.WriteListBegin();
  for (int i = 0; i < Nodes.Count(); ++i) Nodes.Get(i)->WriteData(writer);
  writer.WriteListEnd();
  writer.WriteListBegin();
  for (const std::string& line : Script) writer.WriteString(line.substr(0, 255));
  writer.WriteListEnd();
}

// ---- attaching project objects

void TZYNFunction::CheckAfterLoad(const IToolLookup& lookup) {
  // Only nodes with a variable are visited, and every entry of that variable is bound again
  // according to the node's type.
  for (int i = 0; i < Nodes.Count(); ++i) {
    const TFuncNode* node = Nodes.Get(i);
    TVariable* var = node->NodeVar;
    if (!var) continue;
    for (TVarEntry& entry : var->Objects()) {
      std::string name, suffix;
      SplitEntry(entry.Text, name, suffix);
      switch (node->NodeType) {
        case ntEingang:
          entry.Object = FindByKind(0, name, lookup);
          break;
        case ntAusgang:
          entry.Object = FindByKind(1, name, lookup);
          break;
        case ntMerker:
          entry.Object = FindByKind(2, name, lookup);
          // Flag entries are renamed to the flag's internal name plus the suffix. For example,
          // "Kitchen : 3" becomes InternalName + ": 3".
          if (auto m = ObjectAs<TMerker>(entry.Object)) entry.Text = m->InternalName() + suffix;
          break;
        case ntUhr: {
          // A clock is looked up by name first, then by its display name.
          TUhr* u = lookup.FindUhr(name);
          if (!u) u = lookup.FindUhrByDisplayName(name);
          entry.Object = u ? TToolObject(u) : TToolObject();
          if (u) entry.Text = u->InternalName() + suffix;
          break;
        }
        case ntFunction: {
          TZYNSubFunction* sub = entry.SubFunction();
          if (!sub) sub = ObjectAs<TZYNSubFunction>(entry.Object);
          if (!sub) break;
          // The tool is searched by FunctionKey, then by the sub-tool's internal name, then by its
          // name. Writing the found tool's InternalName into FunctionKey lets the first search hit
          // next time.
          TZYNFunction* tool = lookup.FindToolByInternalName(sub->FunctionKey);
          if (!tool) tool = lookup.FindToolByInternalName(sub->InternalName);
          if (!tool) tool = lookup.FindToolByName(sub->Name.Text());
          if (tool) {
            sub->SetFunction(tool);
            sub->FunctionKey = tool->InternalName;
          }
          break;
        }
        case ntObject: {
          // The text before "%" is the kind, so "4%Module A" gives kind 4 and name "Module A". A
          // missing "%" or a prefix that is not a number leaves kind -1, and the entry stays
          // empty. The module fallback below does not apply to object slots.
          const size_t pct = name.find('%');
          int kind = -1;
          std::string objName = name;
          if (pct != std::string::npos) {
            try {
              kind = std::stoi(name.substr(0, pct));
            } catch (const std::exception&) {
              kind = -1;
            }
            objName = name.substr(pct + 1);
          }
          entry.Object = FindByKind(kind, objName, lookup);
          break;
        }
        default:
          break;
      }
      // A module is taken by a slot of any type: an input, output, flag or clock slot whose entry
      // names no such object may hold a module.
      const int type = node->NodeType;
      if (IsNone(entry.Object) && (type == ntEingang || type == ntAusgang || type == ntMerker || type == ntUhr))
        entry.Object = FindByKind(4, name, lookup);
    }
  }
}

}  // namespace zyn
