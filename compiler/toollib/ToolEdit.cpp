/*
 * Backs the tool editor's forms with plain functions that hold no state of their own. Each record
 * (a variable, a parameter dialog or a node) goes through three steps. The *EditFrom function
 * turns it into text fields. The Check* function tests those fields against the tool and answers
 * the first failing rule as a message, or an empty string. The Apply* function writes the fields
 * back. Apply re-parses every field and skips one whose text fails, so callers run Check first.
 * The combo-box tables are function-local statics built on first use, and ChoiceIndex maps a
 * stored code to its position in them.
 */
#include "compiler/toollib/ToolEdit.h"

#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/ParamDlg.h"
#include "compiler/toollib/Real48.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace zyn {

namespace {

// Field lengths of the records.
constexpr size_t kVarNameMax = 255;
constexpr size_t kUnitMax = 30;
// The dialog name limit also bounds a dialog's title, input mask and unit; see CheckDlgEdit and
// ApplyDlgEdit.
constexpr size_t kDlgNameMax = 50;
constexpr size_t kDlgTextMax = 255;
constexpr size_t kNodeTextMax = 255;

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Every piece passes through Ansi, so the whole message is in the editor's single-byte encoding,
// with the limit written as a decimal number.
std::string TooLong(const char* field, size_t max) {
  return Ansi("Der Text im Feld \"") + Ansi(field) + Ansi("\" ist länger als ") + std::to_string(max) +
         Ansi(" Zeichen.");
}

// A whole integer in [min, max]; false otherwise.
bool ParseInt(const std::string& text, long long min, long long max, long long& result) {
  // Surrounding blanks are dropped first, so " 12 " reads as 12, while a text of only blanks
  // fails.
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  // std::from_chars does not take a leading '+', so it is stepped over by hand: "+5" gives 5.
  if (*first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), result);
  // The whole text must be consumed, so "12a" fails. A value too large for long long makes
  // from_chars report an error, and only then is the [min, max] range tested: "-1" passes for the
  // repeat count, "-2" does not.
  return ec == std::errc() && ptr == t.data() + t.size() && result >= min && result <= max;
}

// A decimal number with point or comma; false otherwise.
bool ParseReal(const std::string& text, long double& result) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  // A comma is taken as the decimal mark, so "1,5" reads as 1.5.
  for (char& c : t)
    if (c == ',') c = '.';
  // The character whitelist refuses texts that strtold would otherwise accept, such as "inf",
  // "nan" or hex forms, because 'i', 'n' and 'x' are not allowed.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  result = std::strtold(t.c_str(), &end);
  // strtold must use up every character and give a finite result: "1.2.3" stops at the second
  // point and fails, and "1e5000" overflows to infinity and fails.
  return end == t.c_str() + t.size() && std::isfinite(result);
}

std::string NotANumber(const char* field) {
  return Ansi("Im Feld \"") + Ansi(field) + Ansi("\" steht keine gültige Zahl.");
}

// Names of variables and dialogs containing any of these four characters are refused by the
// checks.
bool HasScriptMark(const std::string& name) { return name.find_first_of("%#&,") != std::string::npos; }

// The stored real is replaced only when the text gives another number than the one shown.
void StoreReal(TReal48& target, const std::string& text) {
  long double value = 0;
  // A field that does not parse leaves the stored real untouched.
  if (!ParseReal(text, value)) return;
  // The texts are compared, not the numbers: a stored 6-byte real that shows as "0.1" keeps its
  // exact bytes when the field still says "0.1", though a fresh conversion might differ in the
  // last bits.
  if (RealText(value) == RealText(target.Value())) return;
  target = TReal48::FromValue(value);
}

// The lowest free suffix wins. With "VAR" and "VAR 2" taken, the loop tries "VAR 2", then answers
// "VAR 3". The loop has no bound and ends at the first name the predicate reports free.
template <class Exists>
std::string FreeName(const std::string& base, Exists exists) {
  if (!exists(base)) return base;
  for (int n = 2;; ++n) {
    const std::string name = base + " " + std::to_string(n);
    if (!exists(name)) return name;
  }
}

bool ReferenceKnown(const TZYNFunction& tool, const std::string& name) {
  // An empty name stands for no reference and is always accepted. Any other name must match a
  // variable exactly, through a case-sensitive Find.
  return name.empty() || tool.Variables.Find(name) != nullptr;
}

}  // namespace

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r gives the local calendar fields. tm_mon counts from 0 and tm_year from 1900, so
  // both are adjusted in the format.
  localtime_r(&now, &local);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  // A four-digit year yields exactly ten characters. The cut keeps the result at ten if a year
  // ever prints wider.
  return std::string(buffer).substr(0, 10);
}

std::unique_ptr<TZYNFunction> NewTool(const std::string& today) {
  auto tool = std::make_unique<TZYNFunction>();
  tool->SetGroup("Neue Funktion");
  tool->SetName("Neue Funktion");
  // Both date fields take at most the first ten characters of the given text.
  tool->Info.CreationDate = today.substr(0, 10);
  tool->Info.LastModified = today.substr(0, 10);
  return tool;
}

// The test is case-sensitive and matches "BLOCK" anywhere in the line, not only at its start.
bool IsBlockLine(const std::string& line) { return line.find("BLOCK") != std::string::npos; }

std::vector<std::string> ScriptToMemo(const std::vector<std::string>& script) {
  std::vector<std::string> memo;
  memo.reserve(script.size());
  for (const std::string& line : script) {
    // "END." must be the whole line. "BLOCK 1" becomes two tabs and "BLOCK 1", while "A := B" gets
    // three tabs.
    const bool outer = IsBlockLine(line) || line == "END.";
    memo.push_back((outer ? "\t\t" : "\t\t\t") + line);
  }
  return memo;
}

std::vector<std::string> MemoToScript(const std::vector<std::string>& memo) {
  std::vector<std::string> script;
  script.reserve(memo.size());
  // Each line is taken by value so its tabs can be replaced in place.
  for (std::string line : memo) {
    for (char& c : line)
      if (c == '\t') c = ' ';
    // Tabs become blanks before trimming, so the indentation ScriptToMemo added is removed. The
    // line is upper-cased and cut to 255 characters, and a blank line stays as an empty string.
    script.push_back(Trim(AnsiUpperCase(line)).substr(0, 255));
  }
  return script;
}

const std::vector<TCodeName>& VarTypeChoices() {
  // Position in this table is the combo box index, found through ChoiceIndex. vtLongInt and
  // vtRueckmeldung are absent and are named by OtherVarTypeName instead.
  static const std::vector<TCodeName> choices = {
      {vtUnknown, "vtUnknown"},   {vtByte, "vtByte"},       {vtWord, "vtWord"},
      {vtTimeMin, "vtTimeMin"},   {vtTimeSek, "vtTimeSek"}, {vtTimeSek10, "vtTimeSek10"},
      {vtEingang, "vtEingang"},   {vtAusgang, "vtAusgang"}, {vtMerker, "vtMerker"},
      {vtUhr, "vtUhr"},           {vtObject, "vtObject"},   {vtClassList, "vtClassList"},
      {vtFunction, "vtFunction"}, {vtRollade, "vtRollade"}};
  return choices;
}

const std::vector<TCodeName>& DlgTypeChoices() {
  static const std::vector<TCodeName> choices = {{dlgByte, "dlgByte"},
                                                 {dlgWord, "dlgWord"},
                                                 {dlgLong, "dlgLong"},
                                                 {dlgString, "dlgString"},
                                                 {dlgTimeMin, "dlgTimeMin"},
                                                 {dlgTimeSek, "dlgTimeSek"},
                                                 {dlgTimeSek10, "dlgTimeSek10"},
                                                 {dlgTimeAngle, "dlgTimeAngle"},
                                                 {dlgByteList, "dlgByteList"},
                                                 {dlgWordList, "dlgWordList"},
                                                 {dlgStringList, "dlgStringList"},
                                                 {dlgTimeList, "dlgTimeList"},
                                                 {dlgWinkelTime, "dlgWinkelTime"},
                                                 {dlgRolladen1, "dlgRolladen1"},
                                                 {dlgRolladen2, "dlgRolladen2"},
                                                 {dlgRolladen3, "dlgRolladen3"},
                                                 {dlgRolladen4, "dlgRolladen4"}};
  return choices;
}

const std::vector<TCodeName>& NodeTypeChoices() {
  static const std::vector<TCodeName> choices = {
      {ntUnknown, "ntUnknown"}, {ntEingang, "ntEingang"},     {ntAusgang, "ntAusgang"},   {ntMerker, "ntMerker"},
      {ntUhr, "ntUhr"},         {ntParameter, "ntParameter"}, {ntFunction, "ntFunction"}, {ntObject, "ntObject"}};
  return choices;
}

const std::vector<TCodeName>& NodeEditChoices() {
  static const std::vector<TCodeName> choices = {{edNone, "edNone"},
                                                 {edDragDrop, "edDragDrop"},
                                                 {edDialog, "edDialog"},
                                                 {edGetFunctionCode, "edGetFunctionCode"},
                                                 {edGetLogicState, "edGetLogicState"}};
  return choices;
}

const std::vector<TCodeName>& NodeFlagChoices() {
  // The codes are bit combinations, so the four entries cover every mix of flSingle and flReserve.
  // A node's other flag bits never appear here: NodeEditFrom masks them off.
  static const std::vector<TCodeName> choices = {
      {0, "flNone"}, {flSingle, "flSingle"}, {flReserve, "flReserve"}, {flSingle | flReserve, "flSingle,flReserve"}};
  return choices;
}

const std::vector<TCodeName>& NodeParamChoices() {
  // Parameter types are plain numbers 0 to 13. A stored code outside that range makes
  // CheckNodeEdit refuse the node.
  static const std::vector<TCodeName> choices = {
      {0, "ptNone"},      {1, "ptByte"},     {2, "ptWord"},     {3, "ptTimeMin"},    {4, "ptTimeSek"},
      {5, "ptTimeSek10"}, {6, "ptListByte"}, {7, "ptListWord"}, {8, "ptListString"}, {9, "ptListTime"},
      {10, "ptObject"},   {11, "ptEingang"}, {12, "ptAusgang"}, {13, "ptMerker"}};
  return choices;
}

// A linear search that returns the first entry with an equal code.
int ChoiceIndex(const std::vector<TCodeName>& choices, int code) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].Code == code) return static_cast<int>(i);
  return -1;
}

std::string OtherVarTypeName(int16_t type) {
  switch (type) {
    case vtLongInt:
      return "vtLongInt";
    case vtRueckmeldung:
      return "vtRueckmeldung";
    default:
      // Any other code is shown by its number, so type 99 reads "Typ 99".
      return "Typ " + std::to_string(type);
  }
}

TVarFields VarFieldsFor(int16_t type) {
  TVarFields f;
  // vtUnknown uses no field at all.
  if (type == vtUnknown) return f;
  // The numeric types from vtByte to vtTimeSek10 use unit, factor and limits. Their class field
  // holds the default value.
  if (type >= vtByte && type <= vtTimeSek10) {
    f.Unit = f.Factor = f.Limits = true;
    // The class field is the default value here; a vtLongInt (only ever read from a file) shows
    // no value text, and its stored value stays as it is.
    f.Classes = type != vtLongInt;
    return f;
  }
  if (type == vtClassList) {
    f.Classes = true;
    return f;
  }
  // Every other type (the list types, vtRollade, and any unknown code) uses only the repeat count.
  f.Repeats = true;
  return f;
}

// Mirrors the numeric test of VarFieldsFor. It decides whether CheckVarEdit parses the class field
// as a number.
bool VarClassFieldIsValue(int16_t type) { return type >= vtByte && type <= vtTimeSek10 && type != vtLongInt; }

std::string RealText(long double value) {
  char buffer[64];
  // %.10Lg keeps ten significant digits and drops trailing zeros: 1.5 shows "1.5", and
  // 1234567890123 shows "1.23456789e+12".
  std::snprintf(buffer, sizeof buffer, "%.10Lg", value);
  return buffer;
}

TVarEdit VarEditFrom(const TVariable& v) {
  TVarEdit e;
  e.Name = v.VarName;
  e.Type = v.VarType();
  e.Repeats = std::to_string(v.Repeats);
  e.Unit = v.GetEinheit();
  e.Multiplier = RealText(v.GetMultiplier());
  e.Min = RealText(v.GetMinValue());
  e.Max = RealText(v.GetMaxValue());
  e.Classes = v.GetValueText();
  // Each of the 16 channel boxes is ticked when AllowsChannel reports the channel free.
  for (int c = 0; c < 16; ++c) e.Channels[static_cast<size_t>(c)] = v.AllowsChannel(c);
  return e;
}

std::string CheckVarEdit(const TZYNFunction& tool, const TVariable* self, const TVarEdit& edit) {
  // The name is normalised as ApplyVarEdit stores it, so the uniqueness test compares stored
  // forms.
  const std::string name = AnsiUpperCase(Trim(edit.Name));
  if (name.empty()) return Ansi("Die Variable braucht einen Namen.");
  if (name.size() > kVarNameMax) return TooLong("Name der Variable", kVarNameMax);
  if (HasScriptMark(name)) return Ansi("Der Name der Variable darf die Zeichen % # & und das Komma nicht enthalten.");
  const TVariable* other = tool.Variables.Find(name);
  // The variable under edit is excluded, so confirming its own unchanged name passes.
  if (other && other != self) return Ansi("Eine Variable ") + Quote(name) + Ansi(" gibt es in dieser Funktion schon.");
  // A type outside the choices is taken only as the variable's own (read from a file with it):
  // confirming the dialog unchanged must not turn it into another type.
  if (ChoiceIndex(VarTypeChoices(), edit.Type) < 0 && !(self && self->VarType() == edit.Type))
    return Ansi("Der Variablentyp ist unbekannt.");
  const TVarFields f = VarFieldsFor(edit.Type);
  long long number = 0;
  // Repeats is stored as int16, and the range -1 to 32767 keeps the cast in ApplyVarEdit lossless.
  if (f.Repeats && !ParseInt(edit.Repeats, -1, 32767, number))
    return Ansi("Die Anzahl der Wiederholungen muss eine ganze Zahl von -1 bis 32767 sein.");
  if (f.Unit && edit.Unit.size() > kUnitMax) return TooLong("Parametereinheit", kUnitMax);
  // All three numbers are parsed whenever either the factor or the limits are in use. Each must
  // also fit the 6-byte real, which TryFromValue probes.
  if (f.Factor || f.Limits) {
    long double mul = 0, min = 0, max = 0;
    if (!ParseReal(edit.Multiplier, mul)) return NotANumber("Multiplikator Parameter");
    if (!ParseReal(edit.Min, min)) return NotANumber("Mindestwert");
    if (!ParseReal(edit.Max, max)) return NotANumber("Maximalwert");
    TReal48 probe;
    for (long double v : {mul, min, max})
      if (!TReal48::TryFromValue(v, probe)) return Ansi("Eine der Zahlen ist zu groß.");
    // The limits are compared as parsed values, so "10" against "9,5" is refused.
    if (min > max) return Ansi("Der Mindestwert ist größer als der Maximalwert.");
  }
  if (f.Classes && VarClassFieldIsValue(edit.Type)) {
    // These ranges match the limits SetValueText passes to ParseNumber: 255 for vtByte and 65535
    // for the word-sized types.
    const long long max = edit.Type == vtByte ? 255 : 65535;
    if (!ParseInt(edit.Classes, 0, max, number))
      return Ansi("Der Standardwert muss eine ganze Zahl von 0 bis ") + std::to_string(max) + Ansi(" sein.");
  }
  if (f.Classes && edit.Type == vtClassList) {
    // Commas are allowed here because SetValueText splits the class list at them into separate
    // entries.
    for (char c : edit.Classes)
      if (c == '%' || c == '#') return Ansi("Die zulässigen Klassen dürfen die Zeichen % und # nicht enthalten.");
  }
  return {};
}

void ApplyVarEdit(TVariable& v, const TVarEdit& edit) {
  v.VarName = AnsiUpperCase(Trim(edit.Name)).substr(0, kVarNameMax);
  // SetVarType runs only on a real change, because it clears the entries of every type but
  // vtClassList.
  if (edit.Type != v.VarType()) v.SetVarType(edit.Type);
  const TVarFields f = VarFieldsFor(edit.Type);
  long long number = 0;
  // The repeat count is parsed again here. Text that fails leaves the stored count as it was.
  if (f.Repeats && ParseInt(edit.Repeats, -1, 32767, number)) v.Repeats = static_cast<int16_t>(number);
  // The unit is rewritten only when its text differs, so an unchanged unit keeps its stored image
  // bytes.
  if (f.Unit && edit.Unit != v.GetEinheit()) v.Einheit.SetText(edit.Unit);
  if (f.Factor) StoreReal(v.Multiplier, edit.Multiplier);
  if (f.Limits) {
    StoreReal(v.MinValue, edit.Min);
    StoreReal(v.MaxValue, edit.Max);
  }
  // The value text is rewritten when it differs, and also when a class list has no list yet.
  // Confirming an empty, unchanged class field then still gives the variable its list.
  if (f.Classes && (edit.Classes != v.GetValueText() || (edit.Type == vtClassList && !v.HasList())))
    v.SetValueText(Trim(edit.Classes));
  // A ChannelBlock byte of 0 means allowed, and 255 is written for blocked. Only channels whose
  // box changed are written, so other non-zero bytes of unchanged channels stay.
  if (f.Classes && edit.Type == vtClassList)
    for (int c = 0; c < 16; ++c)
      if (edit.Channels[static_cast<size_t>(c)] != v.AllowsChannel(c))
        v.ChannelBlock[static_cast<size_t>(c)] = edit.Channels[static_cast<size_t>(c)] ? 0 : 255;
}

TDlgEdit DlgEditFrom(const TParamDlg& d) {
  TDlgEdit e;
  e.Name = d.DlgName;
  e.Type = d.DlgType;
  e.Title = d.DlgTitle;
  e.Text = d.DlgText;
  e.Mask = d.DlgMask;
  e.Unit = d.DlgEinheit;
  // The dialog multiplier is an integer and is shown as plain decimal text.
  e.Multiplier = std::to_string(d.DlgMultiplier);
  e.Var = VarNameOf(d.DlgVar);
  e.Default = VarNameOf(d.DlgDefault);
  return e;
}

std::string CheckDlgEdit(const TZYNFunction& tool, const TParamDlg* self, const TDlgEdit& edit) {
  // Normalised as ApplyDlgEdit stores it, so the duplicate test sees the stored form. The dialog
  // under edit does not count as a duplicate.
  const std::string name = AnsiUpperCase(Trim(edit.Name));
  if (name.empty()) return Ansi("Der Dialog braucht einen Namen.");
  if (name.size() > kDlgNameMax) return TooLong("Dialogname", kDlgNameMax);
  if (HasScriptMark(name)) return Ansi("Der Dialogname darf die Zeichen % # & und das Komma nicht enthalten.");
  const TParamDlg* other = tool.Dialogs.Find(name);
  if (other && other != self) return Ansi("Einen Dialog ") + Quote(name) + Ansi(" gibt es in dieser Funktion schon.");
  // The type is read as unsigned before the lookup, so a negative code such as -1 compares as
  // 65535 and is refused.
  if (ChoiceIndex(DlgTypeChoices(), static_cast<uint16_t>(edit.Type)) < 0) return Ansi("Der Dialogtyp ist unbekannt.");
  if (edit.Title.size() > kDlgNameMax) return TooLong("Dialogtitel", kDlgNameMax);
  if (edit.Text.size() > kDlgTextMax) return TooLong("Infotext", kDlgTextMax);
  if (edit.Mask.size() > kDlgNameMax) return TooLong("Eingabemaske", kDlgNameMax);
  if (edit.Unit.size() > kDlgNameMax) return TooLong("Parametereinheit", kDlgNameMax);
  long long number = 0;
  // The range of int16, so the cast in ApplyDlgEdit cannot wrap.
  if (!ParseInt(edit.Multiplier, -32768, 32767, number))
    return Ansi("Der Multiplikator muss eine ganze Zahl von -32768 bis 32767 sein.");
  if (!ReferenceKnown(tool, edit.Var) || !ReferenceKnown(tool, edit.Default))
    return Ansi("Die gewählte Variable gibt es in dieser Funktion nicht.");
  return {};
}

void ApplyDlgEdit(const TZYNFunction& tool, TParamDlg& d, const TDlgEdit& edit) {
  // The texts are cut to their field lengths as a second guard after the check.
  d.DlgName = AnsiUpperCase(Trim(edit.Name)).substr(0, kDlgNameMax);
  d.DlgType = edit.Type;
  d.DlgTitle = edit.Title.substr(0, kDlgNameMax);
  d.DlgText = edit.Text.substr(0, kDlgTextMax);
  d.DlgMask = edit.Mask.substr(0, kDlgNameMax);
  d.DlgEinheit = edit.Unit.substr(0, kDlgNameMax);
  long long number = 0;
  if (ParseInt(edit.Multiplier, -32768, 32767, number)) d.DlgMultiplier = static_cast<int16_t>(number);
  // References are resolved by name to pointers here. An empty name gives nullptr, and so does a
  // name Find does not know.
  d.DlgVar = edit.Var.empty() ? nullptr : tool.Variables.Find(edit.Var);
  d.DlgDefault = edit.Default.empty() ? nullptr : tool.Variables.Find(edit.Default);
}

TNodeEdit NodeEditFrom(const TFuncNode& n) {
  TNodeEdit e;
  e.Type = n.NodeType;
  e.Edit = n.NodeEdit;
  e.Text = n.NodeText;
  e.Var = VarNameOf(n.NodeVar);
  e.Accept = VarNameOf(n.NodeAccept);
  e.Default = VarNameOf(n.NodeDefault);
  e.Dialog = n.NodeDlg ? n.NodeDlg->DlgName : std::string();
  // Only the two editable bits reach the form. ApplyNodeEdit puts the other bits back.
  e.Flags = n.NodeFlags & (flSingle | flReserve);
  e.ParamType = n.NodeParamType;
  return e;
}

std::string CheckNodeEdit(const TZYNFunction& tool, const TFuncNode* self, const TNodeEdit& edit) {
  // Unlike variable and dialog names, node text is neither upper-cased nor trimmed. It must still
  // contain more than blanks, and the duplicate lookup uses it exactly as typed.
  if (Trim(edit.Text).empty()) return Ansi("Die Node braucht einen Text.");
  if (edit.Text.size() > kNodeTextMax) return TooLong("Nodetext", kNodeTextMax);
  const TFuncNode* other = tool.Nodes.Find(edit.Text);
  if (other && other != self) return Ansi("Eine Node ") + Quote(edit.Text) + Ansi(" gibt es in dieser Funktion schon.");
  // Every one of the four combo codes must be a listed choice.
  if (ChoiceIndex(NodeTypeChoices(), edit.Type) < 0 || ChoiceIndex(NodeEditChoices(), edit.Edit) < 0 ||
      ChoiceIndex(NodeFlagChoices(), edit.Flags) < 0 || ChoiceIndex(NodeParamChoices(), edit.ParamType) < 0)
    return Ansi("Eine der Auswahlen der Node ist unbekannt.");
  if (!ReferenceKnown(tool, edit.Var) || !ReferenceKnown(tool, edit.Accept) || !ReferenceKnown(tool, edit.Default))
    return Ansi("Die gewählte Variable gibt es in dieser Funktion nicht.");
  if (!edit.Dialog.empty() && !tool.Dialogs.Find(edit.Dialog))
    return Ansi("Den gewählten Parameterdialog gibt es in dieser Funktion nicht.");
  return {};
}

void ApplyNodeEdit(const TZYNFunction& tool, TFuncNode& n, const TNodeEdit& edit) {
  n.NodeType = edit.Type;
  n.NodeEdit = edit.Edit;
  n.NodeText = edit.Text.substr(0, kNodeTextMax);
  n.NodeVar = edit.Var.empty() ? nullptr : tool.Variables.Find(edit.Var);
  n.NodeAccept = edit.Accept.empty() ? nullptr : tool.Variables.Find(edit.Accept);
  n.NodeDefault = edit.Default.empty() ? nullptr : tool.Variables.Find(edit.Default);
  n.NodeDlg = edit.Dialog.empty() ? nullptr : tool.Dialogs.Find(edit.Dialog);
  // The stored bits outside flSingle and flReserve survive, and only those two take the edit's
  // values.
  n.NodeFlags = (n.NodeFlags & ~(flSingle | flReserve)) | edit.Flags;
  n.NodeParamType = edit.ParamType;
}

void DeleteDialog(TZYNFunction& tool, int index) {
  const TParamDlg* d = tool.Dialogs.Get(index);
  // An index without a dialog leaves the tool unchanged.
  if (!d) return;
  // The nodes drop their pointers to the dialog before it leaves the list, so no node keeps
  // pointing at it.
  tool.Nodes.ForgetDialog(d);
  tool.Dialogs.Extract(index);
}

void DeleteNode(TZYNFunction& tool, int index) { tool.Nodes.Extract(index); }

// Names are compared exactly as given. With "VAR" taken, the answer is "VAR 2".
std::string FreeVariableName(const TZYNFunction& tool, const std::string& base) {
  return FreeName(base, [&](const std::string& n) { return tool.Variables.Find(n) != nullptr; });
}

std::string FreeDialogName(const TZYNFunction& tool, const std::string& base) {
  return FreeName(base, [&](const std::string& n) { return tool.Dialogs.Find(n) != nullptr; });
}

std::string FreeNodeText(const TZYNFunction& tool, const std::string& base) {
  return FreeName(base, [&](const std::string& n) { return tool.Nodes.Find(n) != nullptr; });
}

}  // namespace zyn
