/*
 * Converts the visualisation's data objects to and from flat lists of named property records, and
 * holds a few helpers for the controls that use them. Each ReadProperty takes one name and value
 * pair, stores it, and returns false for a name it does not handle. Each WriteProperties appends
 * records under a prefix, so a nested font lands as "Font.Size" and the like in its owner's list.
 * Colours and enumerations are written as identifiers when one of the tables below names the
 * value, and as integers otherwise; reading accepts either form. Changes to design and caption
 * data, and status changes of collection items, ask the owning control to repaint.
 */
#include "visu/VisuDataClasses.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <cmath>
#include <cstdio>

namespace zyn {

namespace {

// Raised for any stored value that does not fit the property it is read into, such as an unknown
// colour or enumeration identifier, or a non-set value where a set is required.
[[noreturn]] void InvalidValue() { throw EReadError(Ansi("Ungültiger Eigenschaftswert")); }

// Puts the index in the low bits under an all-ones top byte. For example, Sys(5) gives 0xFF000005.
constexpr int32_t Sys(int index) { return static_cast<int32_t>(0xFF000000u | unsigned(index)); }

struct ColorName {
  int32_t value;
  const char* name;
};

// Looked up in both directions by a linear scan. The first entry with a matching value or name
// wins.
const ColorName kColors[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
    {Sys(0), "clScrollBar"},
    {Sys(1), "clBackground"},
    {Sys(2), "clActiveCaption"},
    {Sys(3), "clInactiveCaption"},
    {Sys(4), "clMenu"},
    {Sys(5), "clWindow"},
    {Sys(6), "clWindowFrame"},
    {Sys(7), "clMenuText"},
    {Sys(8), "clWindowText"},
    {Sys(9), "clCaptionText"},
    {Sys(10), "clActiveBorder"},
    {Sys(11), "clInactiveBorder"},
    {Sys(12), "clAppWorkSpace"},
    {Sys(13), "clHighlight"},
    {Sys(14), "clHighlightText"},
    {Sys(15), "clBtnFace"},
    {Sys(16), "clBtnShadow"},
    {Sys(17), "clGrayText"},
    {Sys(18), "clBtnText"},
    {Sys(19), "clInactiveCaptionText"},
    {Sys(20), "clBtnHighlight"},
    {Sys(21), "cl3DDkShadow"},
    {Sys(22), "cl3DLight"},
    {Sys(23), "clInfoText"},
    {Sys(24), "clInfoBk"},
    {Sys(26), "clHotLight"},
    {Sys(27), "clGradientActiveCaption"},
    {Sys(28), "clGradientInactiveCaption"},
    {Sys(29), "clMenuHighlight"},
    {Sys(30), "clMenuBar"},
};

// The position of each identifier is the ordinal of the enumeration it names. ReadEnum and
// EnumValue rely on this order, and for kFontStyle and AllowedType the position is also the bit
// number.
const std::vector<std::string> kKanalArt{"kaUnknown", "kaEingang", "kaAusgang", "kaRueckmeldung", "kaUhr", "kaMerker"};
const std::vector<std::string> kVisuState{"vsUnknown", "vsOff", "vsOn"};
const std::vector<std::string> kTeleType{"vtNone",        "vtEinEmu",  "vtEinEmuPara", "vtAusTele",
                                         "vtAusParaTele", "vtRMETele", "vtUserTele"};
const std::vector<std::string> kFrameStyle{"fsNone", "fsSunken", "fsRaised"};
const std::vector<std::string> kCaptionPos{"cpLeft", "cpTop", "cpRight", "cpBottom"};
const std::vector<std::string> kFontStyle{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// An ordinal outside the table gives an empty string, which callers treat as "write the number
// instead".
std::string NameOf(const std::vector<std::string>& names, int32_t ordinal) {
  return ordinal >= 0 && ordinal < int32_t(names.size()) ? names[size_t(ordinal)] : std::string();
}

template <class E>
E ReadEnum(const TFilerValue& v, const std::vector<std::string>& names) {
  // Integers are taken as the ordinal without checking. An identifier must match a table entry
  // exactly, including case.
  if (v.IsInteger()) return static_cast<E>(v.AsInteger());
  const std::string ident = v.AsIdent();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == ident) return static_cast<E>(i);
  }
  InvalidValue();
}

template <class E>
TFilerValue EnumValue(E v, const std::vector<std::string>& names) {
  const std::string name = NameOf(names, static_cast<int32_t>(v));
  // Falls back to the plain integer, so a value beyond the table still round-trips through the
  // stream.
  return name.empty() ? TFilerValue::Integer(static_cast<int32_t>(v)) : TFilerValue::Ident(name);
}

int32_t ReadColor(const TFilerValue& v) {
  if (v.IsInteger()) return v.AsInteger();
  int32_t c = 0;
  // Unknown colour names are rejected rather than mapped to a default.
  if (!TVisuColors::FromName(v.AsIdent(), c)) InvalidValue();
  return c;
}

TFilerValue ColorValue(int32_t c) {
  const std::string name = TVisuColors::Name(c);
  return name.empty() ? TFilerValue::Integer(c) : TFilerValue::Ident(name);
}

// Appends a property; empty texts are not stored.
void Put(std::vector<TPropertyRecord>& out, const std::string& prefix, const char* name, TFilerValue v) {
  out.push_back(TPropertyRecord{prefix + name, std::move(v)});
}

void PutText(std::vector<TPropertyRecord>& out, const std::string& prefix, const char* name, const std::string& s) {
  if (!s.empty()) Put(out, prefix, name, TFilerValue::String(s));
}

// A head longer than s simply fails to compare equal, because substr clips to the string's length.
bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

std::string TwoDigits(int32_t v) {
  char buf[16];
  // "%2.2d" prints at least two digits with a leading zero, so 5 becomes "05" and 123 stays "123".
  std::snprintf(buf, sizeof buf, "%2.2d", v);
  return buf;
}

}  // namespace

// ---- colours and enumerations -----------------------------------------------------------------

std::string TVisuColors::Name(int32_t color) {
  // Returns an empty string for a colour with no table name, which ColorValue writes as an
  // integer.
  for (const auto& c : kColors) {
    if (c.value == color) return c.name;
  }
  return {};
}

bool TVisuColors::FromName(std::string_view name, int32_t& color) {
  for (const auto& c : kColors) {
    if (name == c.name) {
      color = c.value;
      return true;
    }
  }
  return false;
}

std::string EnumName(TKanalArt v) { return NameOf(kKanalArt, int32_t(v)); }
std::string EnumName(TVisuState v) { return NameOf(kVisuState, int32_t(v)); }
std::string EnumName(TTeleType v) { return NameOf(kTeleType, int32_t(v)); }
std::string EnumName(TFrameStyle v) { return NameOf(kFrameStyle, int32_t(v)); }
std::string EnumName(TCaptionPos v) { return NameOf(kCaptionPos, int32_t(v)); }

// ---- TVisuFont --------------------------------------------------------------------------------

bool TVisuFont::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "Name")
    Name = v.AsString();
  else if (name == "Size")
    Size = v.AsInteger();
  else if (name == "Height") {
    // The stored height in pixels at 96 pixels per inch; negative for the character height.
    const int32_t h = v.AsInteger();
    // Converts the pixel height back to points. A size of 10 is written as -13, because 10 × 96/72
    // is 13.33; reading gives 13 × 72/96 = 9.75, which rounds back to 10.
    Size = static_cast<int32_t>(std::lround(std::abs(double(h)) * 72.0 / 96.0));
  } else if (name == "Color")
    Color = ReadColor(v);
  else if (name == "Style") {
    // A set replaces the whole style. Identifiers not in kFontStyle are skipped without an error.
    if (v.Type() != TValueType::vaSet) InvalidValue();
    Style = 0;
    for (const auto& e : v.SetElements()) {
      for (size_t i = 0; i < kFontStyle.size(); ++i) {
        if (e == kFontStyle[i]) Style |= uint8_t(1u << i);
      }
    }
  } else if (name == "Charset" || name == "Pitch") {
    // Taken by the painting platform; nothing to keep here.
  } else {
    // Returning false lets the caller see that the name belongs to none of the font's properties.
    return false;
  }
  return true;
}

void TVisuFont::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  Put(out, prefix, "Color", ColorValue(Color));
  // Written negative, matching the convention that the reader takes the absolute value of.
  Put(out, prefix, "Height", TFilerValue::Integer(-static_cast<int32_t>(std::lround(Size * 96.0 / 72.0))));
  PutText(out, prefix, "Name", Name);
  std::vector<std::string> style;
  for (size_t i = 0; i < kFontStyle.size(); ++i) {
    if (Style & (1u << i)) style.push_back(kFontStyle[i]);
  }
  Put(out, prefix, "Style", TFilerValue::Set(style));
}

// ---- TInvalidatePersistent and the design ------------------------------------------------------

void TInvalidatePersistent::Changed() {
  // A persistent without a control, such as one that is only being loaded, just stores its value.
  if (fControl == nullptr) return;
  try {
    fControl->Invalidate();
  } catch (...) {
    // A repaint that fails changes nothing of the stored values.
  }
}

void TCustomVisuDesign::SetFont(const TVisuFont& font) {
  fFont = font;
  Changed();
}

// A new design starts with white, bold text. The other fields keep the defaults they were declared
// with.
TVisuDesign::TVisuDesign(IVisuInvalidate* control) : TCustomVisuDesign(control) {
  fFont.Color = TVisuColors::clWhite;
  fFont.Style = TVisuFont::fsBold;
}

bool TVisuDesign::ReadProperty(std::string_view name, const TFilerValue& v) {
  // Strips the prefix before delegating, so "Font.Color" reaches the font as "Color". A "Font."
  // name the font does not know also returns false here.
  if (StartsWith(name, "Font.")) return fFont.ReadProperty(name.substr(5), v);
  if (name == "BorderWidth")
    fBorderWidth = v.AsInteger();
  else if (name == "FrameStyle")
    fFrameStyle = ReadEnum<TFrameStyle>(v, kFrameStyle);
  else if (name == "FrameWidth")
    SetFrameWidth(v.AsInteger());  // a page read back refuses a width below 1 as the setter does
  else if (name == "OffColor")
    fOffColor = ReadColor(v);
  else if (name == "OffText")
    fOffText = v.AsString();
  else if (name == "OnColor")
    fOnColor = ReadColor(v);
  else if (name == "OnText")
    fOnText = v.AsString();
  else if (name == "ShowText")
    fShowText = v.AsBoolean();
  else if (name == "UndefColor")
    fUndefColor = ReadColor(v);
  else if (name == "UndefText")
    fUndefText = v.AsString();
  else
    return false;
  return true;
}

void TVisuDesign::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  // The order mirrors the reader's names. Empty texts are left out, so reading an older stream
  // keeps the defaults for them.
  Put(out, prefix, "BorderWidth", TFilerValue::Integer(fBorderWidth));
  fFont.WriteProperties(prefix + "Font.", out);
  Put(out, prefix, "FrameStyle", EnumValue(fFrameStyle, kFrameStyle));
  Put(out, prefix, "FrameWidth", TFilerValue::Integer(fFrameWidth));
  Put(out, prefix, "OffColor", ColorValue(fOffColor));
  PutText(out, prefix, "OffText", fOffText);
  Put(out, prefix, "OnColor", ColorValue(fOnColor));
  PutText(out, prefix, "OnText", fOnText);
  Put(out, prefix, "ShowText", TFilerValue::Boolean(fShowText));
  Put(out, prefix, "UndefColor", ColorValue(fUndefColor));
  PutText(out, prefix, "UndefText", fUndefText);
}

// ---- TVisuData --------------------------------------------------------------------------------

namespace {

// TVisuData and TVisuDataCollectionItem store the same channel binding under the same names.
template <class T>
bool ReadBinding(T& d, TVisuState& status, std::string_view name, const TFilerValue& v) {
  // The status is passed separately because both classes keep it in a private field that the
  // template cannot reach through d.
  if (name == "Hint")
    d.Hint = v.AsString();
  else if (name == "Kanal")
    d.Kanal = v.AsInteger();
  else if (name == "KanalArt")
    d.KanalArt = ReadEnum<TKanalArt>(v, kKanalArt);
  else if (name == "KanalID")
    d.KanalID = v.AsString();
  else if (name == "Modul")
    d.Modul = v.AsInteger();
  else if (name == "Name")
    d.Name = v.AsString();
  else if (name == "Status")
    status = ReadEnum<TVisuState>(v, kVisuState);
  else if (name == "Steuermodul")
    d.Steuermodul = v.AsInteger();
  else
    return false;
  return true;
}

template <class T>
void WriteBinding(const T& d, TVisuState status, const std::string& prefix, std::vector<TPropertyRecord>& out) {
  PutText(out, prefix, "Hint", d.Hint);
  Put(out, prefix, "Kanal", TFilerValue::Integer(d.Kanal));
  Put(out, prefix, "KanalArt", EnumValue(d.KanalArt, kKanalArt));
  PutText(out, prefix, "KanalID", d.KanalID);
  Put(out, prefix, "Modul", TFilerValue::Integer(d.Modul));
  PutText(out, prefix, "Name", d.Name);
  Put(out, prefix, "Status", EnumValue(status, kVisuState));
  Put(out, prefix, "Steuermodul", TFilerValue::Integer(d.Steuermodul));
}

}  // namespace

// Accepts the same names that WriteProperties produces, so a written object reads back unchanged.
bool TVisuData::ReadProperty(std::string_view name, const TFilerValue& v) {
  return ReadBinding(*this, fStatus, name, v);
}

void TVisuData::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  WriteBinding(*this, fStatus, prefix, out);
}

// ---- TCaptionData -----------------------------------------------------------------------------

void TCaptionData::SetFont(const TVisuFont& v) {
  fFont = v;
  Changed();
}

bool TCaptionData::ReadProperty(std::string_view name, const TFilerValue& v) {
  // The same prefix delegation as in TVisuDesign::ReadProperty.
  if (StartsWith(name, "Font.")) return fFont.ReadProperty(name.substr(5), v);
  if (name == "Caption")
    fCaption = v.AsString();
  else if (name == "Color")
    fColor = ReadColor(v);
  else if (name == "Position")
    fPosition = ReadEnum<TCaptionPos>(v, kCaptionPos);
  else if (name == "Transparent")
    fTransparent = v.AsBoolean();
  else
    return false;
  return true;
}

void TCaptionData::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  PutText(out, prefix, "Caption", fCaption);
  Put(out, prefix, "Color", ColorValue(fColor));
  fFont.WriteProperties(prefix + "Font.", out);
  Put(out, prefix, "Position", EnumValue(fPosition, kCaptionPos));
  Put(out, prefix, "Transparent", TFilerValue::Boolean(fTransparent));
}

// ---- TVisuTelegram ----------------------------------------------------------------------------

void TVisuTelegram::AssignAddress(const TVisuTelegram& source) {
  // Copies only the addressing fields. TeleType, Parameter and UserLevel of this telegram stay as
  // they were.
  Steuermodul = source.Steuermodul;
  Modul = source.Modul;
  Kanal = source.Kanal;
  Befehl = source.Befehl;
  Shift = source.Shift;
}

int32_t TVisuTelegram::Value() const {
  // For example, Kanal 3, Shift 4 and Befehl 1 give (3 << 4) | 1 = 49. A shift outside 0..31 drops
  // the channel, and the value is Befehl alone.
  const uint32_t shifted = (Shift >= 0 && Shift < 32) ? uint32_t(Kanal) << Shift : 0u;
  return static_cast<int32_t>(shifted | uint32_t(Befehl));
}

bool TVisuTelegram::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "Befehl")
    Befehl = v.AsInteger();
  else if (name == "Kanal")
    Kanal = v.AsInteger();
  else if (name == "Modul")
    Modul = v.AsInteger();
  else if (name == "Parameter")
    Parameter = v.AsInteger();
  else if (name == "Shift")
    Shift = v.AsInteger();
  else if (name == "Steuermodul")
    Steuermodul = v.AsInteger();
  else if (name == "TeleType")
    TeleType = ReadEnum<TTeleType>(v, kTeleType);
  else if (name == "UserLevel")
    UserLevel = v.AsInteger();
  else
    return false;
  return true;
}

void TVisuTelegram::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  Put(out, prefix, "Befehl", TFilerValue::Integer(Befehl));
  Put(out, prefix, "Kanal", TFilerValue::Integer(Kanal));
  Put(out, prefix, "Modul", TFilerValue::Integer(Modul));
  Put(out, prefix, "Parameter", TFilerValue::Integer(Parameter));
  Put(out, prefix, "Shift", TFilerValue::Integer(Shift));
  Put(out, prefix, "Steuermodul", TFilerValue::Integer(Steuermodul));
  Put(out, prefix, "TeleType", EnumValue(TeleType, kTeleType));
  Put(out, prefix, "UserLevel", TFilerValue::Integer(UserLevel));
}

// ---- TLoggerData ------------------------------------------------------------------------------

std::string TLoggerData::FormatLine(const std::string& text, int32_t s, int32_t m, int32_t k,
                                    const std::tm& now) const {
  std::string line;
  // Replaces %s, %m and %k (either case) with the two-digit control module, module and channel.
  // For example, "K %s/%m" with s 1 and m 5 gives "K 01/05". Any other "%" is copied as it stands,
  // including one at the very end.
  for (size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '%' && (next == 's' || next == 'S'))
      line += TwoDigits(s);
    else if (text[i] == '%' && (next == 'm' || next == 'M'))
      line += TwoDigits(m);
    else if (text[i] == '%' && (next == 'k' || next == 'K'))
      line += TwoDigits(k);
    else {
      line += text[i];
      continue;
    }
    // Skips the letter that followed the "%".
    ++i;
  }
  if (!LogTime) return line;
  char stamp[32];
  // With LogTime the line gets a "day.month.year-hour:minute:second : " prefix, using the local
  // time passed in.
  std::strftime(stamp, sizeof stamp, "%d.%m.%Y-%H:%M:%S", &now);
  return std::string(stamp) + " : " + line;
}

namespace {
std::tm LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  // Uses the POSIX localtime_r, which fills the caller's struct instead of a shared one.
  localtime_r(&t, &now);
  return now;
}
}  // namespace

std::string TLoggerData::FormatOffLine(int32_t s, int32_t m, int32_t k) const {
  // Both FormatOffLine and FormatOnLine read the clock once per call, so each line carries the
  // moment it was formatted.
  return FormatLine(OffText, s, m, k, LocalNow());
}

std::string TLoggerData::FormatOnLine(int32_t s, int32_t m, int32_t k) const {
  return FormatLine(OnText, s, m, k, LocalNow());
}

bool TLoggerData::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "Ident")
    Ident = v.AsString();
  else if (name == "LogTime")
    LogTime = v.AsBoolean();
  else if (name == "OffText")
    OffText = v.AsString();
  else if (name == "OnText")
    OnText = v.AsString();
  else if (name == "Save")
    Save = v.AsBoolean();
  else
    return false;
  return true;
}

void TLoggerData::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  PutText(out, prefix, "Ident", Ident);
  Put(out, prefix, "LogTime", TFilerValue::Boolean(LogTime));
  PutText(out, prefix, "OffText", OffText);
  PutText(out, prefix, "OnText", OnText);
  Put(out, prefix, "Save", TFilerValue::Boolean(Save));
}

// ---- TIndexInfo -------------------------------------------------------------------------------

bool TIndexInfo::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "AllowedType") {
    // Bit i is set for the i-th name in kKanalArt. Names not in the table are ignored, and a set
    // value replaces earlier bits.
    if (v.Type() != TValueType::vaSet) InvalidValue();
    AllowedType = 0;
    for (const auto& e : v.SetElements()) {
      for (size_t i = 0; i < kKanalArt.size(); ++i) {
        if (e == kKanalArt[i]) AllowedType |= 1u << i;
      }
    }
  } else if (name == "Command")
    Command = v.AsInteger();
  else if (name == "CommandName")
    CommandName = v.AsString();
  else if (name == "Index")
    Index = v.AsInteger();
  else if (name == "IndexName")
    IndexName = v.AsString();
  else if (name == "Kanal")
    Kanal = v.AsInteger();
  else if (name == "KanalArt")
    KanalArt = ReadEnum<TKanalArt>(v, kKanalArt);
  else if (name == "Modul")
    Modul = v.AsInteger();
  else if (name == "Shift")
    Shift = v.AsInteger();
  else if (name == "Steuermodul")
    Steuermodul = v.AsInteger();
  else
    return false;
  return true;
}

void TIndexInfo::WriteProperties(const std::string& prefix, std::vector<TPropertyRecord>& out) const {
  std::vector<std::string> allowed;
  for (size_t i = 0; i < kKanalArt.size(); ++i) {
    // Bits beyond the table's size are not written, so they are lost on a round trip.
    if (AllowedType & (1u << i)) allowed.push_back(kKanalArt[i]);
  }
  Put(out, prefix, "AllowedType", TFilerValue::Set(allowed));
  Put(out, prefix, "Command", TFilerValue::Integer(Command));
  PutText(out, prefix, "CommandName", CommandName);
  Put(out, prefix, "Index", TFilerValue::Integer(Index));
  PutText(out, prefix, "IndexName", IndexName);
  Put(out, prefix, "Kanal", TFilerValue::Integer(Kanal));
  Put(out, prefix, "KanalArt", EnumValue(KanalArt, kKanalArt));
  Put(out, prefix, "Modul", TFilerValue::Integer(Modul));
  Put(out, prefix, "Shift", TFilerValue::Integer(Shift));
  Put(out, prefix, "Steuermodul", TFilerValue::Integer(Steuermodul));
}

// ---- TVisuDataCollectionItem ------------------------------------------------------------------

void TVisuDataCollectionItem::Init(IVisuInvalidate* control, TKanalArt kind) {
  fControl = control;
  KanalArt = kind;
  // Steuermodul -1 marks an item whose channel has not been assigned yet.
  Steuermodul = -1;
}

void TVisuDataCollectionItem::SetStatus(TVisuState v) {
  // Repaints only on a real change. Setting the same status twice costs nothing.
  if (v == fStatus) return;
  fStatus = v;
  if (fControl == nullptr) return;
  try {
    fControl->Invalidate();
  } catch (...) {
    // as TInvalidatePersistent::Changed
  }
}

bool TVisuDataCollectionItem::ReadProperty(std::string_view name, const TFilerValue& v) {
  return ReadBinding(*this, fStatus, name, v);
}

// Written without a prefix, since each collection item is stored as a record list of its own.
std::vector<TPropertyRecord> TVisuDataCollectionItem::Properties() const {
  std::vector<TPropertyRecord> out;
  WriteBinding(*this, fStatus, "", out);
  return out;
}

// ---- TFontSave --------------------------------------------------------------------------------

TFontSave::TFontSave(TVisuFont& font, uint8_t style, int32_t size, int32_t color, const std::string& name)
    : fFont(font), fSaved(font) {
  // Changes the referenced font in place for the lifetime of this object. The font must outlive
  // it, because the destructor writes the saved copy back through the reference.
  fFont.Name = name;
  fFont.Color = color;
  fFont.Size = size;
  fFont.Style = style;
}

// Restores every field, including Name, Color, Size and Style, exactly as they were at
// construction.
TFontSave::~TFontSave() { fFont = fSaved; }

}  // namespace zyn
