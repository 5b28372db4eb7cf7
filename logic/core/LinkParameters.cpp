/*
 * Turns the values of the parameter form into the stored parameter of one side of a link, turns a
 * stored parameter back into form values, and prints it as a short text. TSide sends every read
 * and write to either the THEN (target) fields or the ELSE fields of a TVerbindung, so each
 * routine serves both sides. A new parameter is set up by PrepareNewParameter or
 * BeginLinkParameter and then stored by StoreNewParameter. A stored one is loaded by
 * PrepareChangeParameter and written back by StoreChangedParameter, and both store paths go
 * through StoreValues. A side holds a 16-bit word, a factor, a caption and an extended byte block,
 * which GetExtendedParams and SetExtendedParams read and write as a whole.
 */
#include "logic/core/LinkParameters.h"

#include "logic/core/LogicText.h"
#include "model/EAFunktionen.h"
#include "model/ModelText.h"
#include "model/Verbindung.h"
#include "model/base/TextUtils.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <vector>

namespace zyn {

namespace {


// The fields of one side of a link.
struct TSide {
  // The link whose fields are read and written; it is a reference, so the link must outlive the
  // TSide.
  TVerbindung& l;
  // lsThen selects the target fields; any other value selects the ELSE fields.
  TLinkSide s;

  uint16_t Word() const { return s == lsThen ? l.TargetParam() : l.ElseParam(); }
  void SetWord(int v) {
    // Out-of-range input is clamped rather than wrapped: -5 stores 0 and 70000 stores 65535.
    const auto w = static_cast<uint16_t>(std::clamp(v, 0, 65535));
    s == lsThen ? l.SetTargetParamWord(w) : l.SetElseParamWord(w);
  }
  // Packs two byte values into the word with `high` in the upper byte, each clamped to 0..255
  // first. For example, low 200 and high 25 give 25*256+200 = 6600.
  void SetBytes(int low, int high) { SetWord((std::clamp(high, 0, 255) << 8) | std::clamp(low, 0, 255)); }
  int Kind() const { return s == lsThen ? l.TargetParamMode() : l.ElseParamMode(); }
  void SetKind(int v) { s == lsThen ? l.SetTargetParamMode(v) : l.SetElseParamMode(v); }
  double Factor() const { return s == lsThen ? l.TargetFactor() : l.ElseFactor(); }
  void SetFactor(double v) { s == lsThen ? l.SetTargetFactor(v) : l.SetElseFactor(v); }
  std::string Caption() const { return s == lsThen ? l.TargetParamCaption() : l.ElseParamCaption(); }
  void SetCaption(const std::string& v) {
    // Only the first 30 characters are stored; a shorter caption is kept whole.
    const std::string cut = v.substr(0, 30);
    s == lsThen ? l.SetTargetParamCaption(cut) : l.SetElseParamCaption(cut);
  }
  void SetHas(bool v) { s == lsThen ? l.SetHasTargetParam(v) : l.SetHasElseParam(v); }
  TLinkEndpoint Endpoint() { return s == lsThen ? l.Target() : l.ElseTarget(); }
};

std::string Prompt(const char* utf8Format, const std::string& paraText) {
  // Only the caption part of the command text (before the first ';') fills the "%s" of the
  // translated prompt.
  return FormatText(ModelTranslate(utf8Format), {ParseParaText(paraText).Caption});
}

// What the stored word can hold of the ranged value of each kind.
void StorableBounds(int kind, int& lo, int& hi) {
  // Kinds that are not listed can use the full 16-bit word.
  switch (kind) {
    case pkDimValueTime:
    case pkPosition:
      lo = 0, hi = 255;
      break;
    case pkSeconds160:
      lo = 0, hi = 160;
      break;
    case pkRunTime:
      lo = 0, hi = 6553;
      break;
    default:
      lo = 0, hi = 65535;
      break;
  }
}

// The command's unit and range on the form: the unit beside the value, the range (within what
// the parameter word can hold) on its spin edit.
void ApplyParaFields(int kind, const std::string& paraText, TParameterForm& form) {
  const TParaFields f = ParseParaText(paraText);
  const int spin = RangedSpin(kind);
  if (spin == 0) return;
  // The dim-value page shows its unit in Label5; every other ranged kind shows it in Label3.
  if (!f.Unit.empty()) (kind == pkDimValueTime ? form.Label5 : form.Label3) = f.Unit;
  if (!f.HasRange) return;
  int lo = 0, hi = 0;
  // The command's range is intersected with what the word can store. For example, pkSeconds160
  // with "…;…;10;200" gives lo = max(0,10) = 10 and hi = min(160,200) = 160.
  StorableBounds(kind, lo, hi);
  lo = std::max(lo, f.Min);
  hi = std::min(hi, f.Max);
  // If the two ranges do not overlap, the spin edit keeps the range the kind gave it.
  if (lo > hi) return;
  TParamSpin& s = form.Spin[static_cast<size_t>(spin)];
  s.Min = lo;
  s.Max = hi;
  // The current value is pulled into the narrowed range so that it never lies outside it.
  s.Clamp();
}

}  // namespace

int Nearest(double x) {
  // The caller's rounding mode is saved and restored, so forcing round-to-nearest here leaves no
  // side effect. With that mode, halves round to even: 2.5 gives 2 and 3.5 gives 4.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(x);
  std::fesetround(old);
  // Results beyond the int range saturate at INT_MAX or INT_MIN instead of overflowing the cast.
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

// Level 2 gives (2<<2)-1 = 7, which has bits 0..2 set.
int PriorityMaskOfLevel(int level) { return level >= 0 && level <= 5 ? (2 << level) - 1 : 0; }

// Masks that are not exactly one of 1, 3, 7, 15, 31 or 63 (for example 5) give -1.
int PriorityMaskIndex(int mask) {
  for (int level = 0; level <= 5; ++level)
    if (PriorityMaskOfLevel(level) == mask) return level;
  return -1;
}

std::string PriorityLevelText(int mask) {
  std::string text;
  for (int bit = 0; bit <= 5; ++bit)
    if (mask & (1 << bit)) text += std::to_string(bit) + "; ";
  return text;
}

TParaFields ParseParaText(const std::string& paraText) {
  TParaFields f;
  std::vector<std::string> parts;
  size_t start = 0;
  // The text is split at every ';' and empty pieces are kept, so parts always holds at least one
  // entry and parts[0] is safe. For example, "a;;b" gives "a", "", "b".
  for (;;) {
    const size_t semi = paraText.find(';', start);
    parts.push_back(paraText.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  f.Caption = Trim(parts[0]);
  if (parts.size() > 1) f.Unit = Trim(parts[1]);
  // A range needs both a third and a fourth field. For example, "Fahrzeit;Sekunden;1;255" gives
  // Min 1 and Max 255.
  if (parts.size() > 3) {
    auto whole = [](const std::string& t, int& v) {
      const std::string x = Trim(t);
      // At most nine characters, an optional '-' and digits, so std::stoi cannot overflow an int.
      if (x.empty() || x.size() > 9) return false;
      size_t i = x[0] == '-' ? 1 : 0;
      if (i == x.size()) return false;
      for (; i < x.size(); ++i)
        if (x[i] < '0' || x[i] > '9') return false;
      v = std::stoi(x);
      return true;
    };
    int lo = 0, hi = 0;
    if (whole(parts[2], lo) && whole(parts[3], hi) && lo <= hi) {
      f.HasRange = true;
      f.Min = lo;
      f.Max = hi;
    }
  }
  return f;
}

// The upper bound is never below Min, which keeps std::clamp's precondition; if Max < Min, the
// value becomes Min.
void TParamSpin::Clamp() { Value = std::clamp(Value, Min, std::max(Min, Max)); }

std::string TParamSpin::RefuseTyped(const std::string& typed, int& value) const {
  const std::string text = Trim(typed);
  long long number = 0;
  const char* end = text.data() + text.size();
  // One leading '+' is skipped because from_chars does not accept it. The parse must use up the
  // whole trimmed text and land within Min..Max.
  const auto [at, error] = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, number);
  if (!text.empty() && error == std::errc() && at == end && number >= Min && number <= Max) {
    value = static_cast<int>(number);
    return {};
  }
  const std::string range = FormatNumbers(ModelTranslate("Bitte geben Sie eine Zahl von %d bis %d ein."), {Min, Max});
  // Empty input gets only the range message. Other input gets "<text> liegt nicht im gültigen
  // Bereich.", a carriage return, and then the range message.
  if (text.empty()) return range;
  return FormatText(ModelTranslate("%s liegt nicht im gültigen Bereich."), {text}) + "\r" + range;
}

TParameterForm::TParameterForm() {
  // Index 0 of Spin is never set here, because the controls are numbered from 1.
  auto set = [this](int i, int lo, int hi, int v) { Spin[static_cast<size_t>(i)] = TParamSpin{lo, hi, v}; };
  set(1, 1, 65535, 1);
  set(2, 0, 255, 0);
  set(3, 1, 160, 1);
  set(4, 1, 6535, 1);
  set(5, 0, 6535, 0);
  set(6, 1, 6535, 1);
  set(7, 0, 6535, 0);
  set(8, 1, 6535, 1);
  set(9, 1, 65535, 1);
  set(10, 1, 240, 1);
  set(11, 1, 240, 1);
  set(12, 0, 65535, 0);
  set(13, 0, 255, 0);
  set(14, 0, 160, 0);
  Radio = {0, 0, 0, 0, 0};
  Label1 = ModelTranslate("Bitte geben Sie %s ein.");
  Label2 = ModelTranslate("Eingabeformat = HH:MM:SS");
  Label3 = ModelTranslate("Sekunden");
  Label4 = Label1;
  Label10 = ModelTranslate("Sek.");
  Label11 = ModelTranslate("Wählen Sie bitte die die Prioritätsebene aus, auf die dieser Befehl wirken soll.");
}

void TParameterForm::ClampAll() {
  // Starts at 1 so the unused Spin[0] is left alone.
  for (size_t i = 1; i < Spin.size(); ++i) Spin[i].Clamp();
}

// Spin 1 holds the single value of the second-based kinds; spin 2 holds the dim value of
// pkDimValueTime.
int RangedSpin(int kind) {
  switch (kind) {
    case pkSeconds:
    case pkSeconds160:
    case pkPosition:
    case pkRunTime:
    case pkTenths:
      return 1;
    case pkDimValueTime:
      return 2;
    default:
      return 0;
  }
}

int ParameterPage(int kind) {
  // Indexed by kind from 0 to 13. Kinds 1, 3, 4, 10 and 12 share page 0, and kinds 5 and 9 share
  // page 2.
  static const int pages[] = {-1, 0, 1, 0, 0, 2, 3, 4, 5, 2, 0, 6, 0, 8};
  return kind >= 1 && kind <= 13 ? pages[kind] : -1;
}

bool PrepareNewParameter(int kind, const std::string& paraText, TParameterForm& form) {
  // Starts from a fresh form so nothing from an earlier use carries over.
  form = TParameterForm();
  form.Page = ParameterPage(kind);
  if (form.Page < 0) return false;
  const std::string seconds = ModelTranslate("Sekunden");
  const std::string ssss = ModelTranslate("Eingabeformat = SSSS");
  switch (kind) {
    case pkSeconds:
    case pkSeconds160:
      form.Label1 = Prompt("Bitte geben Sie %s ein", paraText);
      form.Label2 = ssss;
      form.Label3 = seconds;
      if (kind == pkSeconds160) form.Spin[1] = TParamSpin{1, 160, 1};
      break;
    case pkDimValueTime:
      form.Label4 = Prompt("Bitte geben Sie %s ein", paraText);
      break;
    case pkPosition:
      form.Label1 = Prompt("Bitte geben Sie %s ein", paraText);
      form.Label2 = ModelTranslate("Eingabeformat = WWW");
      form.Label3 = ModelTranslate(".Position");
      form.Spin[1] = TParamSpin{0, 255, 1};
      break;
    case pkPrioLockTenths:
      form.Label10 = ModelTranslate("/10 Sek");
      break;
    case pkRunTime:
      form.Label1 = Prompt("Bitte geben Sie die %s ein", paraText);
      form.Label2 = ssss;
      form.Label3 = seconds;
      // The word holds ten times the value: 6553 is the largest that fits.
      form.Spin[1] = TParamSpin{1, 6553, 1};
      break;
    case pkPrioSet:
      form.Label24 = ModelTranslate("Bitte markieren Sie hier alle Prioritätsebenen die Sie beeinflussen wollen.");
      break;
    case pkTenths:
      form.Label1 = Prompt("Bitte geben Sie %s ein", paraText);
      form.Label2 = ssss;
      form.Label3 = ModelTranslate("1/10 Sekunden");
      break;
    default:
      break;
  }
  // Runs after the kind-specific spin ranges are set, so the command's range narrows those ranges
  // instead of being overwritten by them.
  ApplyParaFields(kind, paraText, form);
  return true;
}

TExtendedParams GetExtendedParams(const TVerbindung& link, TLinkSide side) {
  // The block is a copy, so changes here never reach the link.
  const TVerbindung::TExtra bytes = side == lsThen ? link.TargetExtra() : link.ElseExtra();
  const auto extra = [&](int i) { return bytes[static_cast<size_t>(i)]; };
  TExtendedParams p;
  p.PriorityMask = extra(0);
  p.Flag = extra(2);
  p.TimeLength = extra(3);
  // Bytes 4..9 hold three 16-bit times, low byte first. For example, bytes 0x2C and 0x01 give 300.
  for (int i = 0; i < 3; ++i) p.Times[static_cast<size_t>(i)] = extra(4 + 2 * i) | (extra(5 + 2 * i) << 8);
  return p;
}

void SetExtendedParams(TVerbindung& link, TLinkSide side, const TExtendedParams& p) {
  // The block is read first so that any byte not set below keeps its stored value. Byte 1 is
  // written as 0.
  TVerbindung::TExtra bytes = side == lsThen ? link.TargetExtra() : link.ElseExtra();
  const auto set = [&](int i, int v) { bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(v); };
  set(0, p.PriorityMask);
  set(1, 0);
  set(2, p.Flag);
  set(3, p.TimeLength);
  for (int i = 0; i < 3; ++i) {
    // Times are clamped to 0..65535 before they are split into a low and a high byte.
    const int t = std::clamp(p.Times[static_cast<size_t>(i)], 0, 65535);
    set(4 + 2 * i, t & 0xFF);
    set(5 + 2 * i, t >> 8);
  }
  // The edited copy has to be written back with the side's setter.
  if (side == lsThen)
    link.SetTargetExtra(bytes);
  else
    link.SetElseExtra(bytes);
}

namespace {

// The values of the form into the side; `changing` keeps what a change keeps.
void StoreValues(TVerbindung& link, TLinkSide side, int kind, const std::string& paraText, const TParameterForm& input,
                 bool changing) {
  // Works on a clamped copy, so out-of-range form values are never stored and the caller's form is
  // unchanged.
  TParameterForm form = input;
  form.ClampAll();
  TSide s{link, side};
  auto spin = [&form](int i) { return form.Spin[static_cast<size_t>(i)].Value; };
  // Starts from the stored block so that the fields a kind does not set (for example Times[2] for
  // kind 7) are kept.
  TExtendedParams ext = GetExtendedParams(link, side);
  // A radio group without a choice keeps the stored mask.
  auto level = [&form, &ext](int group) {
    const int l = form.Radio[static_cast<size_t>(group)];
    return l < 0 ? ext.PriorityMask : PriorityMaskOfLevel(l);
  };
  // The has-flag and the kind are written before the switch, so an unknown kind leaves them set
  // but writes no factor, word, block or caption.
  s.SetHas(true);
  s.SetKind(kind);
  // A change passes an empty paraText, so the caption these kinds take from it would be empty;
  // keeping the stored caption avoids that.
  const bool keepCaption = changing && (kind == 6 || kind == 7 || kind == 8 || kind == 11);
  std::string caption;
  double factor = 1.0;
  switch (kind) {
    case pkSeconds:
      s.SetWord(spin(1));
      caption = ModelTranslate("Sekunden");
      break;
    case pkDimValueTime:
      factor = kDimFactor;
      // The seconds value is scaled into the high byte. For example, 16 * 1.5625 = 25, and with
      // dim value 200 the word becomes 6600.
      s.SetBytes(spin(2), Nearest(spin(3) * kDimFactor));
      caption = ModelTranslate("Dimmwert|Zeit");
      break;
    case pkSeconds160:
      factor = kDimFactor;
      // For example, 160 seconds stores Nearest(250.0) = 250.
      s.SetWord(Nearest(spin(1) * kDimFactor));
      caption = ModelTranslate("Sekunden");
      break;
    case pkPosition: {
      s.SetWord(spin(1));
      // A command that names a unit ("Fahrzeit;Sekunden;1;255") keeps it, so the value is printed
      // with it.
      const std::string unit = ParseParaText(paraText).Unit;
      // The THEN and ELSE sides use differently spaced default captions.
      caption = !unit.empty() ? unit : ModelTranslate(side == lsThen ? ".Position" : ". Position");
      break;
    }
    case pkPrioLockRun:
      // Only a new parameter on the ELSE side gets factor 10.0; a change always stores 1.0.
      factor = side == lsElse && !changing ? 10.0 : 1.0;
      ext.PriorityMask = level(1);
      ext.Flag = form.Check[1] ? 1 : 0;
      // The word holds ten times the spin value. The spin maximum of 6535 gives 65350, which fits.
      s.SetWord(spin(4) * 10);
      caption = ModelTranslate(" Sekunden");
      break;
    case pkPrioLevel:
      ext.PriorityMask = level(2);
      ext.Flag = 0;
      caption = ParseParaText(paraText).Caption;
      break;
    case pkPrioOffsetRun:
      ext.PriorityMask = level(3);
      ext.Flag = form.Check[2] ? 1 : 0;
      ext.TimeLength = 4;
      // The third time is left as it was stored.
      ext.Times = {spin(5) * 10, spin(6) * 10, ext.Times[2]};
      caption = ParseParaText(paraText).Caption;
      break;
    case pkPrioOffsetTip:
      ext.PriorityMask = level(4);
      ext.Flag = form.Check[3] ? 1 : 0;
      ext.TimeLength = 6;
      // The first two times are stored times 10; the third is stored as entered.
      ext.Times = {spin(7) * 10, spin(8) * 10, spin(9)};
      caption = ParseParaText(paraText).Caption;
      break;
    case pkPrioLockTenths:
      ext.PriorityMask = level(1);
      ext.Flag = form.Check[1] ? 1 : 0;
      s.SetWord(spin(4));
      caption = ModelTranslate("/10 Sekunden");
      break;
    case pkRunTime: {
      TLinkEndpoint e = s.Endpoint();
      // Adds the bit of value 4 to the endpoint's channel number and keeps its other bits.
      e.SetKanalNummer(e.KanalNummer() | 4);
      s.SetWord(spin(1) * 10);
      caption = ModelTranslate("Sekunden");
      break;
    }
    case pkPrioSet: {
      int mask = 0;
      for (int n = 0; n < 6; ++n)
        if (form.Levels[static_cast<size_t>(n)]) mask |= 1 << n;
      ext.PriorityMask = mask;
      ext.Flag = 0;
      caption = ParseParaText(paraText).Caption;
      break;
    }
    case pkTenths:
      s.SetWord(spin(1));
      caption = ModelTranslate("1/10 Sekunden");
      break;
    case pkDelayDim:
      factor = kDimFactor;
      // Same packing as pkDimValueTime, but with spins 13 and 14; spin 12 goes into the first time
      // of the block.
      s.SetBytes(spin(13), Nearest(spin(14) * kDimFactor));
      ext.Times[0] = spin(12);
      caption = ModelTranslate("Dimmwert|Zeit");
      break;
    default:
      return;
  }
  // The factor, the block and then the caption are written only after the switch, so all kinds
  // share one write path.
  s.SetFactor(factor);
  SetExtendedParams(link, side, ext);
  if (!keepCaption) s.SetCaption(caption);
}

}  // namespace

void StoreNewParameter(TVerbindung& link, TLinkSide side, int kind, const std::string& paraText,
                       const TParameterForm& form) {
  StoreValues(link, side, kind, paraText, form, false);
}

bool BeginLinkParameter(TVerbindung& link, TLinkSide side, const TEABaseFunction* command, int maxKind,
                        TParameterForm& form) {
  TSide s{link, side};
  // With no command or no dialog, the side is marked as having no parameter and its word is
  // zeroed.
  if (command == nullptr || command->Dialog < 1) {
    s.SetHas(false);
    s.SetWord(0);
    return false;
  }
  s.SetHas(true);
  // The has-flag stays set even when the form is not prepared for a kind above maxKind.
  if (command->Dialog > maxKind) return false;
  return PrepareNewParameter(command->Dialog, command->ParaText, form);
}

// Kinds 1, 3, 4 and 12 are not reopened through the form.
bool ChangeableByForm(int kind) { return kind == 2 || (kind >= 5 && kind <= 11) || kind == 13; }

bool PrepareChangeParameter(TVerbindung& link, TLinkSide side, TParameterForm& form) {
  TSide s{link, side};
  const int kind = s.Kind();
  if (!ChangeableByForm(kind)) return false;
  form = TParameterForm();
  form.Page = ParameterPage(kind);
  const TExtendedParams ext = GetExtendedParams(link, side);
  const int word = s.Word();
  // A mask that is not a single-level mask gives -1, so the radio group shows no choice.
  // StoreValues then keeps the stored mask unless the user picks a level.
  const int lvl = PriorityMaskIndex(ext.PriorityMask);
  auto spin = [&form](int i, int v) {
    form.Spin[static_cast<size_t>(i)].Value = v;
    // Clamping right after setting means a stored value outside the form's range shows as the
    // nearest bound.
    form.Spin[static_cast<size_t>(i)].Clamp();
  };
  switch (kind) {
    case pkDimValueTime:
      form.Label4 = ModelTranslate("Bitte geben Sie die folgenden Daten ein");
      spin(2, word & 0xFF);
      // Reverses the packing in StoreValues: word 6600 gives low byte 200 and high byte 25, and 25
      // / 1.5625 = 16 seconds.
      spin(3, Nearest((word >> 8) / kDimFactor));
      break;
    case pkPrioLockRun:
    case pkPrioLockTenths:
      if (kind == pkPrioLockTenths) form.Label10 = ModelTranslate("/10 Sek");
      form.Radio[1] = lvl;
      form.Check[1] = ext.Flag != 0;
      spin(4, kind == pkPrioLockRun ? word / 10 : word);
      break;
    case pkPrioLevel:
      form.Radio[2] = lvl;
      break;
    case pkPrioOffsetRun:
      form.Radio[3] = lvl;
      form.Check[2] = ext.Flag != 0;
      spin(5, ext.Times[0] / 10);
      spin(6, ext.Times[1] / 10);
      break;
    case pkPrioOffsetTip:
      form.Radio[4] = lvl;
      form.Check[3] = ext.Flag != 0;
      spin(7, ext.Times[0] / 10);
      spin(8, ext.Times[1] / 10);
      spin(9, ext.Times[2]);
      break;
    case pkRunTime:
      form.Label1 = ModelTranslate("Bitte geben Sie die Laufzeit ein");
      form.Label2 = ModelTranslate("Eingabeformat = SSSS");
      form.Label3 = ModelTranslate("Sekunden");
      // The range is reset before the value is set, so the clamp uses 1..6553.
      form.Spin[1] = TParamSpin{1, 6553, 1};
      spin(1, word / 10);
      break;
    case pkPrioSet:
      // Each bit n of the mask checks box n, the reverse of the pkPrioSet store.
      for (int n = 0; n < 6; ++n) form.Levels[static_cast<size_t>(n)] = (ext.PriorityMask >> n) & 1;
      break;
    case pkDelayDim:
      spin(13, word & 0xFF);
      spin(14, Nearest((word >> 8) / kDimFactor));
      spin(12, ext.Times[0]);
      break;
    default:
      break;
  }
  return true;
}

void StoreChangedParameter(TVerbindung& link, TLinkSide side, const TParameterForm& form) {
  TSide s{link, side};
  const int kind = s.Kind();
  if (!ChangeableByForm(kind)) return;
  StoreValues(link, side, kind, {}, form, true);
}

std::string LinkParameterText(TVerbindung& link, TLinkSide side, bool bracketed) {
  TSide s{link, side};
  // Writes into the link, so this call is not read-only.
  if (s.Factor() == 0.0) s.SetFactor(1.0);
  const double f = s.Factor();
  const int p = s.Word();
  const TExtendedParams ext = GetExtendedParams(link, side);
  const int level = PriorityMaskIndex(ext.PriorityMask);
  auto fmt = [](const char* format, std::initializer_list<long long> args) {
    return FormatNumbers(ModelTranslate(format), args);
  };
  std::string text;
  switch (s.Kind()) {
    case pkSeconds:
      text = fmt("t=%5d Sekunden", {Nearest(p / f)});
      break;
    case pkDimValueTime:
      text = fmt("P=%3d, t=%3d Sekunden", {p & 0xFF, Nearest((p >> 8) / f)});
      break;
    case pkSeconds160:
      // For example, word 250 with factor 1.5625 prints "t=160 Sekunden".
      text = fmt("t=%3d Sekunden", {Nearest(p / f)});
      break;
    case pkPosition: {
      // A position, or a value in the unit its command names: "t= 25 Sekunden", "P= 50 Prozent".
      const std::string unit = Trim(s.Caption());
      // The side's caption decides the format. An empty caption or one containing "Position"
      // prints a bare position; "Sekunden" prints as a time; any other unit prints as a value
      // followed by that unit.
      if (unit.empty() || unit.find("Position") != std::string::npos)
        text = fmt("P=%3d", {Nearest(p / f)});
      else if (unit == ModelTranslate("Sekunden"))
        text = fmt("t=%3d", {Nearest(p / f)}) + " " + unit;
      else
        text = fmt("P=%3d", {Nearest(p / f)}) + " " + unit;
      break;
    }
    case pkPrioLockRun:
      // The word holds tenths here, so it is divided by 10 without rounding.
      text = fmt("t=%3d Sekunden, Prio=%3d, PWL=%3d", {p / 10, level, ext.Flag});
      break;
    case pkPrioLevel:
      text = fmt("Prio=%3d", {level});
      break;
    case pkPrioLockTenths:
      text = fmt("t in 1/10 Sekunden=%3d, Prio=%3d, Set=%3d", {p, level, ext.Flag});
      break;
    case pkRunTime:
      text = fmt("t=%3d Sekunden, Prio=%3d, Set=%3d", {p / 10, level, ext.Flag});
      break;
    case pkPrioSet:
      // These two kinds print only on the THEN side; the ELSE side gets an empty text.
      if (side == lsThen) text = FormatText(ModelTranslate("Prio: %s"), {PriorityLevelText(ext.PriorityMask)});
      break;
    case pkTenths:
      if (side == lsThen) text = fmt("t in 1/10 Sekunden =%5d", {Nearest(p / f)});
      break;
    // Kinds without a case, pkDelayDim among them, print nothing.
    default:
      break;
  }
  if (!text.empty() && bracketed) return " < " + text + " >";
  return text;
}

bool PrepareCommandParameter(const TEABaseFunction& command, TParameterForm& form) {
  form = TParameterForm();
  const int kind = command.Dialog;
  // Any kind of 1 or above returns true. Kinds above 4 get page -1 and keep their prompts unfiled.
  if (kind < 1) return false;
  const std::string& para = command.ParaText;
  switch (kind) {
    case 1:
    case 3:
      form.Page = 0;
      form.Label1 = Prompt("Bitte geben Sie die %s ein", para);
      form.Label2 = ModelTranslate(kind == 1 ? "Eingabeformat = SSSS" : "Eingabeformat = SSS");
      form.Label3 = ModelTranslate("Sekunden");
      if (kind == 3) form.Spin[1] = TParamSpin{1, 160, 1};
      break;
    case 2:
      form.Page = 1;
      form.Label4 = Prompt("Bitte geben Sie die %s ein", para);
      break;
    case 4:
      form.Page = 0;
      form.Label1 = Prompt("Bitte geben Sie den %s ein", para);
      form.Label2 = ModelTranslate("Eingabeformat = WWW");
      form.Label3 = ModelTranslate(" .Position");
      form.Spin[1] = TParamSpin{0, 255, 1};
      break;
    default:
      form.Page = -1;
      break;
  }
  // The range from the command text is applied only to kinds that have a page.
  if (form.Page >= 0) ApplyParaFields(kind, para, form);
  return true;
}

void StoreCommandParameter(int kind, const TParameterForm& input, uint8_t bytes[2]) {
  TParameterForm form = input;
  form.ClampAll();
  if (kind == 2) {
    // Kind 2 stores the dim value and the seconds as two separate bytes, not as one word.
    bytes[0] = static_cast<uint8_t>(form.Spin[2].Value);
    bytes[1] = static_cast<uint8_t>(form.Spin[3].Value);
  } else if (kind >= 1 && kind <= 4) {
    // Kinds 1, 3 and 4 store spin 1 as a little-endian word. Other kinds leave `bytes` untouched.
    bytes[0] = static_cast<uint8_t>(form.Spin[1].Value & 0xFF);
    bytes[1] = static_cast<uint8_t>((form.Spin[1].Value >> 8) & 0xFF);
  }
}

std::string RangeText(const TParameterForm& input) {
  TParameterForm form = input;
  form.ClampAll();
  // Both values are clamped to 1..240 separately and printed in form order, even if the first is
  // larger.
  return std::to_string(form.Spin[10].Value) + "-" + std::to_string(form.Spin[11].Value);
}

}  // namespace zyn
