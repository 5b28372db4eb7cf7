/*
 * Dimmer curves of 256 output bytes each, stored as XML items whose bytes travel as one
 * hexadecimal text through GetKennlinie and SetKennlinie. The list builds the three standard
 * curves with new internal names from a TUniqueNames registry. LoadOrCreate clears the list and
 * loads the curve file at start. A missing file is replaced by the standard curves. A damaged file
 * is copied aside, filled up with the standard curves it lacks and written again. Each message
 * goes into the returned TKennlinienLoad and, when given, to the tell callback.
 */
#include "model/Kennlinien.h"

#include "model/ModelText.h"
#include "model/UniqueNames.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Streams.h"

#include <cstdio>

namespace zyn {

namespace {

// The curve for incandescent light, step 0 first.
constexpr uint8_t kGluehlicht[256] = {
    21,  22,  23,  24,  25,  25,  26,  27,  28,  28,  29,  30,  31,  31,  32,  33,  33,  34,  35,  35,  36,  37,
    38,  38,  39,  40,  40,  41,  41,  42,  43,  43,  44,  45,  45,  46,  47,  47,  48,  49,  49,  50,  50,  51,
    52,  52,  53,  54,  54,  55,  55,  56,  57,  57,  58,  59,  59,  60,  60,  61,  62,  62,  63,  64,  64,  65,
    65,  66,  66,  67,  68,  69,  69,  69,  70,  71,  71,  72,  73,  73,  74,  74,  75,  75,  76,  77,  77,  78,
    78,  79,  80,  80,  81,  81,  82,  83,  83,  84,  84,  85,  86,  86,  87,  87,  88,  88,  89,  90,  90,  91,
    92,  92,  93,  93,  94,  95,  95,  96,  96,  97,  98,  98,  99,  100, 100, 101, 101, 102, 103, 103, 104, 104,
    105, 106, 106, 107, 108, 108, 109, 109, 110, 111, 111, 112, 113, 113, 114, 115, 115, 116, 117, 117, 118, 119,
    119, 120, 121, 121, 122, 123, 123, 124, 125, 125, 126, 127, 128, 128, 129, 130, 130, 131, 132, 132, 133, 134,
    135, 136, 136, 137, 138, 138, 139, 140, 141, 141, 142, 143, 144, 145, 146, 146, 147, 148, 149, 150, 151, 151,
    152, 153, 154, 155, 156, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172,
    173, 174, 176, 177, 178, 179, 181, 182, 183, 184, 186, 187, 188, 190, 191, 193, 195, 196, 198, 199, 201, 203,
    205, 207, 210, 212, 215, 218, 221, 224, 227, 232, 238, 246, 254, 254};

// Value of one hexadecimal digit in upper or lower case; -1 for any other character, which
// SetKennlinie turns into an EReadError.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Built once on first call; the curve bytes have no field of their own in the XML but appear as
// the text property Kennlinie, read and written through the getter and setter below.
const TXMLItemClass& TZYNKennlinie::Class() {
  static const TXMLItemClass cls = TXMLClassBuilder<TZYNKennlinie>("TZYNKennlinie")
                                       .Boolean("CanEdit", &TZYNKennlinie::CanEdit)
                                       .Text("DisplayName", &TZYNKennlinie::DisplayName)
                                       .Text("InternalName", &TZYNKennlinie::InternalName)
                                       .Text("Kennlinie", &TZYNKennlinie::GetKennlinie, &TZYNKennlinie::SetKennlinie)
                                       .Build();
  return cls;
}

std::string TZYNKennlinie::GetKennlinie() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(512);
  // High nibble first: byte 165 gives "A5", so 256 bytes fill the 512 reserved characters.
  for (uint8_t b : Werte) {
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 15]);
  }
  return text;
}

void TZYNKennlinie::SetKennlinie(const std::string& text) {
  size_t index = 0;
  // Stops after 256 bytes, so digits beyond 512 are ignored; with a shorter text the bytes after
  // the last pair keep their old value.
  for (size_t pos = 0; pos < text.size() && index < Werte.size(); pos += 2, ++index) {
    const int high = HexDigit(text[pos]);
    // For a lone last character the low digit counts as 0 so that the check passes; the store
    // below then uses the high digit alone, e.g. a last "A" stores 10.
    const int low = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : 0;
    if (high < 0 || low < 0) {
      // Bytes stored before the offending pair stay changed.
      throw EReadError("'" + text.substr(pos, 2) + Ansi("' ist kein gültiger Integerwert"));
    }
    // A last single character is a one-digit number.
    Werte[index] = static_cast<uint8_t>(pos + 1 < text.size() ? high * 16 + low : high);
  }
}

TZYNKennlinienListe::TZYNKennlinienListe() : TXMLCollectionOf<TZYNKennlinie>("TZYNKennlinienListe") {}

void TZYNKennlinienListe::AddDefaultCurves(TUniqueNames& names) { AddStandardCurvesFrom(0, names); }

void TZYNKennlinienListe::AddStandardCurvesFrom(int first, TUniqueNames& names) {
  // Each standard curve gets a new registry name, is locked against editing and shows a translated
  // name.
  auto add = [&](const char* name) {
    TZYNKennlinie* curve = Add();
    curve->InternalName = names.NewName();
    curve->CanEdit = false;
    curve->DisplayName = ModelTranslate(name);
    return curve;
  };
  // first is the number of standard curves already present: 0 adds all three, 2 only the 5-10 V
  // curve, 3 or more none.
  if (first <= 0) {
    TZYNKennlinie* gluehlicht = add("Standardkennlinie (z.B. Glühlicht)");
    std::copy(std::begin(kGluehlicht), std::end(kGluehlicht), gluehlicht->Werte.begin());
  }
  if (first <= 1) {
    TZYNKennlinie* linear = add("Kennlinie 1-10 Volt (z.B. dimmbare EVG's)");
    // Output equals step, except step 255, which is held at 254 like the top of the other curves.
    for (int i = 0; i < 256; ++i) linear->Werte[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 255 ? i : 254);
  }
  if (first <= 2) {
    TZYNKennlinie* half = add("Kennlinie 5-10 Volt (z.B. dimmbare EVG's)");
    for (int i = 0; i < 256; ++i) {
      // Starts at half scale: step 0 gives 128, step 100 gives 178, and from step 252 on the value
      // is held at 254.
      const int v = 128 + i / 2;
      half->Werte[static_cast<size_t>(i)] = static_cast<uint8_t>(v < 254 ? v : 254);
    }
  }
}

TKennlinienLoad TZYNKennlinienListe::LoadOrCreate(const std::string& fileName, TUniqueNames& names,
                                                  const std::function<void(const std::string&)>& tell) {
  TKennlinienLoad result;
  // Curves already in the list are dropped, so only what the file yields remains.
  Clear();
  const TFileState state = LoadCheckedFile(fileName);
  if (state == TFileState::Missing) {
    // The user hears of the missing file before the standard curves are made and saved.
    result.Status = TKennlinienLoad::DefaultsMade;
    result.Message = ModelTranslate("Die Kennlinien wurden nicht gefunden");
    if (tell) tell(result.Message);
    // The list then holds exactly the three standard curves.
    Clear();
    AddDefaultCurves(names);
    try {
      // A failed save does not stop the load: the curves stay in memory, the status stays
      // DefaultsMade, and the error is appended and told on its own.
      SaveToFile(fileName);
    } catch (const EZYNError& e) {
      result.Message += "\n" + std::string(e.what());
      if (tell) tell(e.what());
    }
    return result;
  }
  if (state == TFileState::Whole) {
    result.Status = TKennlinienLoad::Loaded;
    return result;
  }
  // A damaged file (unreadable, or cut short) is the user's data: a copy of it is kept beside it
  // before the file is written again, and it is reported. The programme goes on with the curves
  // read whole and the standard curves that are missing of the first three.
  const int read = Count();
  AddStandardCurvesFrom(read, names);
  result.Status = TKennlinienLoad::Unreadable;
  result.Message = ModelTranslate("Die Kennlinien konnten nicht vollständig gelesen werden:") + " " + Utf8ToAnsi(fileName);
  const std::string rest = read > 0 ? ModelTranslate("Es werden die lesbaren Kennlinien verwendet.")
                                    : ModelTranslate("Es werden die Standardkennlinien verwendet.");
  std::string kept;
  try {
    // Gives the name of the copy; when it throws, nothing below writes over the damaged file.
    kept = KeepDamagedCopy(fileName);
  } catch (const EZYNError&) {
    // Not even copied: the damaged file stays where it is and is not overwritten.
    result.Message += "\n" + rest;
    if (tell) tell(result.Message);
    return result;
  }
  result.Message += "\n" + ModelTranslate("Die Datei wurde aufbewahrt als") + " " + Utf8ToAnsi(kept) + "\n" + rest;
  try {
    // A failed save is only appended here; the whole message is told once below.
    SaveToFile(fileName);
  } catch (const EZYNError& e) {
    result.Message += "\n" + std::string(e.what());
  }
  if (tell) tell(result.Message);
  return result;
}

}  // namespace zyn
