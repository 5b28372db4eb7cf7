/*
 * Fills a tool tree with one level node per distinct tool level and one node per tool, placed
 * under its level or under the root. Under each tool come its function nodes, and under each of
 * those the project objects its entries name. EntryNode and its helpers for channels, numbered
 * objects and modules resolve an entry text against the project into an object and a display text
 * such as "STM.03.PIR.05.02-Flur". Formats go through the translation table but fall back to the
 * German text when a translation would change the printf conversions. An entry that names nothing
 * in the project adds no node.
 */
#include "compiler/interpreter/ToolTree.h"

#include "compiler/toollib/Ebene.h"
#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/GlobalRoutines.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "project/Projekt.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string_view>

namespace zyn {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Output longer than 1023 characters is cut by vsnprintf.
std::string Format(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The conversions of a format ("%2.2d", "%s", ...) in their order; "%%" is none.
std::string Conversions(const std::string& format) {
  std::string out;
  // Flag, width and precision characters are skipped to reach the conversion letter:
  // "STM.%2.2d.%s" gives "ds", and a format ending after them adds '?'.
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < format.size() && std::string_view("0123456789.-+ #").find(format[end]) != std::string_view::npos) ++end;
    out += end < format.size() ? format[end] : '?';
    i = end;
  }
  return out;
}

// A node format through the translation table; a translation whose conversions differ from the
// German format's would read the wrong arguments, so the German format stays then.
std::string NodeFormat(const char* german) {
  std::string translated = TranslateText(german);
  return Conversions(translated) == Conversions(german) ? translated : std::string(german);
}

struct TEntryNode {
  std::string Text;
  TToolObject Object;
};

// Kind 0 looks for an input, then for a feedback channel of that name; any other kind looks for an
// output. Stm 3, module PIR at address 5 and channel 2 named Flur give "STM.03.PIR.05.02-Flur"
// plus the suffix.
bool ChannelNode(const TZYNProjekt& p, int kind, const std::string& name, const std::string& suffix, TEntryNode& out) {
  TSteuermodul* stm = nullptr;
  TModul* modul = nullptr;
  TKanal* channel = nullptr;
  if (kind == 0) {
    if (TEingang* e = p.FindEingang(name, &stm, &modul)) {
      channel = e;
      out.Object = e;
    } else if (TRueckmeldung* r = p.FindRueckmeldung(name, &stm, &modul)) {
      channel = r;
      out.Object = r;
    }
  } else if (TAusgang* a = p.FindAusgang(name, &stm, &modul)) {
    channel = a;
    out.Object = a;
  }
  if (!channel || !stm || !modul) return false;
  out.Text = Format(NodeFormat("STM.%2.2d.%s.%2.2d.%2.2d-%s%s").c_str(), stm->Adresse(), modul->ModulKennung.c_str(), modul->Adresse(),
                    channel->Adresse(), channel->DisplayName().c_str(), suffix.c_str());
  return true;
}

// A flag, clock or group: `format` holds the control-module address, 0, the number, the name and
// the suffix.
// A flag, clock or group: its control module, the code of its kind, 0 and its number.
bool NumberedNode(TSteuermodul* stm, const std::string& code, int number, const std::string& display,
                  const std::string& suffix, TEntryNode& out) {
  if (!stm) return false;
  // Flag 7 on control module 1 gives "STM.01.MRK.00.007-" followed by its display name and suffix.
  out.Text = Format(NodeFormat("STM.%2.2d.%s.%2.2d.%3.3d-%s%s").c_str(), stm->Adresse(), code.c_str(), 0, number,
                    display.c_str(), suffix.c_str());
  return true;
}

// The child of one entry by the kind of object (0 input, 1 output, 2 flag, 3 clock, 4 module,
// 5 group); false when the object is not in the project. `text` may be rewritten.
bool EntryNode(const TZYNProjekt& p, int kind, std::string& text, bool keepPrefix, TEntryNode& out) {
  std::string prefix;
  std::string body = text;
  // With keepPrefix the kind number and its '%' (as in "3%") are split off, and they are put back
  // in front of a rewritten text.
  if (keepPrefix) {
    const size_t pct = body.find('%');
    if (pct != std::string::npos) {
      prefix = body.substr(0, pct + 1);
      body = body.substr(pct + 1);
    }
  }
  std::string name = body, suffix;
  SplitNameValue(name, suffix);
  TSteuermodul* stm = nullptr;
  switch (kind) {
    case 0:
    case 1:
      return ChannelNode(p, kind, name, suffix, out);
    case 2:
      if (TMerker* m = p.FindMerker(name, &stm)) {
        out.Object = m;
        if (!NumberedNode(stm, "MRK", m->Adresse(), m->DisplayName(), suffix, out)) return false;
        // Flags and clocks rewrite the caller's text to the internal name plus suffix; channels,
        // modules and groups leave the text as it is.
        text = prefix + m->InternalName() + suffix;
        return true;
      }
      return false;
    case 3: {
      TUhr* u = p.FindUhr(name, &stm);
      // A clock is found by internal name first, then by display name; the rewrite below turns a
      // display name into the internal one.
      if (!u) u = p.FindUhrByDisplayName(name, &stm);
      if (!u) return false;
      out.Object = u;
      if (!NumberedNode(stm, "UHR", u->Adresse(), u->DisplayName(), suffix, out)) return false;
      text = prefix + u->InternalName() + suffix;
      return true;
    }
    case 4:
      // A module is named by its code ("PIR"), as the nodes of its channels and the object tree
      // it is dragged from name it, not by its class name.
      if (TModul* m = p.FindModul(name, &stm)) {
        if (!stm) return false;
        out.Object = m;
        out.Text = Format(NodeFormat("STM.%2.2d.%s.%2.2d-%s").c_str(), stm->Adresse(), m->ModulKennung.c_str(),
                          m->Adresse(), m->DisplayName().c_str());
        return true;
      }
      return false;
    case 5:
      if (TGruppe* g = p.FindGruppe(name, &stm)) {
        out.Object = g;
        // The group code goes through the translation table, while the MRK and UHR codes do not.
        return NumberedNode(stm, TranslateText("GRP"), g->Adresse(), g->DisplayName(), suffix, out);
      }
      return false;
    default:
      return false;
  }
}

// The number before '%': "3%Uhr1" gives 3. No '%', a leading '%', a non-digit or a number above 99
// give -1, for which EntryNode finds no object.
int ObjectKind(const std::string& text) {
  const size_t pct = text.find('%');
  if (pct == std::string::npos || pct == 0) return -1;
  int kind = 0;
  for (size_t i = 0; i < pct; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    kind = kind * 10 + (text[i] - '0');
    if (kind > 99) return -1;
  }
  return kind;
}

}  // namespace

void FillTreeNode(TZYNFunction& tool, IToolTreeSink& tree, int node, const TZYNProjekt* project) {
  for (int i = 0; i < tool.Nodes.Count(); ++i) {
    TFuncNode* fn = tool.Nodes.Get(i);
    const int child = tree.AddNode(node, fn->NodeText, fn);
    TVariable* var = fn->NodeVar;
    if (!var) continue;
    if (fn->NodeType == ntParameter) {
      // A parameter node gets one child with its value cut to an integer and its translated unit;
      // this needs no project.
      tree.AddNode(child, Format("%d %s", static_cast<int>(var->Value), TranslateText(var->GetEinheit()).c_str()), var);
      continue;
    }
    // Without a project only the function nodes and parameter values are shown.
    if (project == nullptr) continue;
    const TZYNProjekt& projekt = *project;
    for (TVarEntry& entry : var->Objects()) {
      TEntryNode out;
      bool found = false;
      switch (fn->NodeType) {
        case ntEingang:
        case 8:
          // Type 8 is handled like an input node. entry.Text is passed by reference, so filling
          // the tree rewrites a flag or clock entry's stored text to its internal name.
          found = EntryNode(projekt, 0, entry.Text, false, out);
          break;
        case ntAusgang:
          found = EntryNode(projekt, 1, entry.Text, false, out);
          break;
        case ntMerker:
          found = EntryNode(projekt, 2, entry.Text, false, out);
          break;
        case ntUhr:
          found = EntryNode(projekt, 3, entry.Text, false, out);
          break;
        case ntObject:
          found = EntryNode(projekt, ObjectKind(entry.Text), entry.Text, true, out);
          break;
        case ntFunction: {
          TZYNSubFunction* sub = ObjectAs<TZYNSubFunction>(entry.Object);
          if (!sub) sub = entry.SubFunction();
          // The sub-tool is matched to a project tool by its FunctionKey, then by its own internal
          // name; the node shows that tool's FunctionName.
          const TZYNFunction* t = sub ? projekt.FindToolByInternalName(sub->FunctionKey) : nullptr;
          if (!t && sub) t = projekt.FindToolByInternalName(sub->InternalName);
          if (t) {
            out.Text = t->Info.FunctionName;
            out.Object = sub;
            found = true;
          }
          break;
        }
        default:
          break;
      }
      // A module is taken by a slot of any type (an input, output, flag or clock slot too).
      const int type = fn->NodeType;
      if (!found && (type == ntEingang || type == 8 || type == ntAusgang || type == ntMerker || type == ntUhr))
        found = EntryNode(projekt, 4, entry.Text, false, out);
      if (found) tree.AddNode(child, out.Text, out.Object);
    }
  }
}

void FillTree(const TZYNFunktionsListe& list, IToolTreeSink& tree, const TZYNProjekt* projekt, TUniqueNames* registry) {
  tree.BeginUpdate();
  tree.Clear();
  // Level name to its tree node, so tools sharing a level share one level node, created when the
  // first of them is met; tools keep the list's order.
  std::map<std::string, int> levels;
  for (int i = 0; i < list.Count(); ++i) {
    TZYNFunction* tool = list.GetFunction(i);
    const std::string level = tool->Info.Ebene.Text();
    int parent = IToolTreeSink::kRoot;
    if (!level.empty()) {
      auto it = levels.find(level);
      if (it == levels.end()) {
        // The level object is handed to the tree together with its node.
        auto ebene = std::make_unique<TZYNEbene>(registry);
        ebene->Name = level;
        it = levels.emplace(level, tree.AddLevel(level, std::move(ebene))).first;
      }
      parent = it->second;
    }
    const int node = tree.AddNode(parent, tool->Info.FunctionName, tool);
    FillTreeNode(*tool, tree, node, projekt);
  }
  tree.EndUpdate();
}

}  // namespace zyn
