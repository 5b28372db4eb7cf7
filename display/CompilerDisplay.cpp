/*
 * Compiles a display's screens into the byte image its panel runs. Byte and Word write into
 * fBuffer at fPos, an address counted from BaseAddress, and throw ELimitReached before any write
 * at Limit. CompileDisplay resets every per-run address, then writes the header, startup code,
 * state texts and records, a sorted lookup tree, telegram blocks, screens, function records and
 * graphics in that order. Forward references are written as 0xFFFF placeholders; their positions
 * are kept on screens, objects and key functions, and ApplyFixups overwrites them once all
 * addresses are known. A successful image is copied into Display->Speicher.
 */
#include "display/CompilerDisplay.h"

#include "display/DispObjekt.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Translator.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace zyn {

namespace {

// Thrown by a write that would reach the limit address.
struct ELimitReached {};

// Translates the pattern first and then puts name in place of the first "%s" only, so the name
// itself is never translated; a pattern without "%s" comes back translated and unchanged.
std::string WithName(const char* utf8Pattern, const std::string& name) {
  std::string text = TranslateText(Ansi(utf8Pattern));
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

// Maps each listed byte value to another single byte and returns any other byte unchanged, so a
// mapped text keeps its length; every text character written into the image passes through here.
uint8_t MapDisplayChar(uint8_t c) {
  switch (c) {
    case 0x82:
      return 0x9E;
    case 0x83:
      return 0x9F;
    case 0xA2:
      return 0x9B;
    case 0xA3:
      return 0x9C;
    case 0xA5:
      return 0x9D;
    case 0xC4:
      return 0x8E;
    case 0xC5:
      return 0x8F;
    case 0xC6:
      return 0x92;
    case 0xC7:
      return 0x80;
    case 0xC9:
      return 0x90;
    case 0xCF:
      return 0x8B;
    case 0xD6:
      return 0x99;
    case 0xDC:
      return 0x9A;
    case 0xE0:
      return 0x85;
    case 0xE1:
      return 0x83;
    case 0xE4:
      return 0x84;
    case 0xE5:
      return 0x86;
    case 0xE6:
      return 0x91;
    case 0xE7:
      return 0x87;
    case 0xE8:
      return 0x8A;
    case 0xE9:
      return 0x82;
    case 0xEA:
      return 0x88;
    case 0xEB:
      return 0x89;
    case 0xEC:
      return 0x8D;
    case 0xEE:
      return 0x8C;
    case 0xF2:
      return 0x95;
    case 0xF4:
      return 0x93;
    case 0xF6:
      return 0x94;
    case 0xF9:
      return 0x97;
    case 0xFB:
      return 0x96;
    case 0xFC:
      return 0x81;
    case 0xFF:
      return 0x98;
    default:
      return c;
  }
}

// ---------------------------------------------------------------------------------------------
// Emitting

void TDispCompiler::Byte(int value) {
  // The check comes before the write, so the highest address written is Limit - 1 and fBuffer,
  // sized Limit - BaseAddress by Reset, is never indexed past its end.
  if (fPos >= Limit) throw ELimitReached{};
  // Only the low 8 bits are kept: value 0x1234 stores 0x34 at index fPos - BaseAddress.
  fBuffer[static_cast<size_t>(fPos - BaseAddress)] = static_cast<uint8_t>(value & 0xFF);
  ++fPos;
}

// High byte first: 0x1234 is written as 0x12 then 0x34, the same order Patch uses.
void TDispCompiler::Word(int value) {
  Byte((value >> 8) & 0xFF);
  Byte(value & 0xFF);
}

// Returns the address of the 0xFFFF word so the caller can store it and Patch can overwrite it
// later.
int TDispCompiler::Placeholder() {
  const int at = fPos;
  Word(0xFFFF);
  return at;
}

void TDispCompiler::Patch(int address, int value) {
  // Placeholders lie inside the written image; anything else is ignored.
  if (address < BaseAddress || address + 1 >= fPos) return;
  const auto at = static_cast<size_t>(address - BaseAddress);
  fBuffer[at] = static_cast<uint8_t>((value >> 8) & 0xFF);
  fBuffer[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

// Record layout is 0x07, column, row, the mapped characters and a 0x00 end byte, so "AB" takes 6
// bytes.
void TDispCompiler::TextRecord(int col, int row, const std::string& text) {
  Byte(0x07);
  Byte(col);
  Byte(row);
  for (char c : text) Byte(MapDisplayChar(static_cast<uint8_t>(c)));
  Byte(0x00);
}

// ---------------------------------------------------------------------------------------------
// Driver

void TDispCompiler::Reset() {
  // The buffer is zero-filled to its full capacity, and writing starts again at BaseAddress.
  fBuffer.assign(static_cast<size_t>(Limit - BaseAddress), 0);
  fPos = BaseAddress;
  fRecordCount = 0;
  SortList.clear();
  GraphicList.clear();
  CompiledGraphics.clear();
  TabList.Items.clear();
  fLastError.clear();
  // The display's own memory is cleared as well, so a failed run leaves no earlier image behind.
  std::fill(Display->Speicher.begin(), Display->Speicher.end(), 0);

  // -1 marks "not written in this run"; ApplyFixups turns a RecordAddress of -1 into 0 when
  // patching key bindings.
  auto resetKeys = [](TButtonListe& keys) {
    for (size_t k = 0; k < keys.Count(); ++k) {
      TDispFunctions& f = keys[k].Funktion;
      f.Fixups.clear();
      f.RecordAddress = -1;
      f.DataAddress = -1;
    }
  };
  auto resetScreen = [&](TBildschirm& screen) {
    screen.ScreenAddress = -1;
    resetKeys(screen.DefaultButtons);
    for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
      TBasis& object = screen.Objekte[o];
      object.RecordAddress = -1;
      object.NextAddress = -1;
      object.PrevAddress = -1;
      object.NextFixups.clear();
      object.PrevFixups.clear();
      // Only graphics carry a data pointer position, which WriteObject sets and WriteGraphics
      // patches.
      if (auto* grafik = dynamic_cast<TGrafik*>(&object)) grafik->DataPointerPos = -1;
      resetKeys(object.Buttons);
    }
  };
  // Screens are reset both through the screen tree and through the reference table; resetting a
  // screen twice only sets the same values again.
  ForEachScreen(Display->Bildschirme, resetScreen);
  for (size_t i = 0; i < Display->BildschirmReferenzTabelle.Count(); ++i)
    resetScreen(Display->BildschirmReferenzTabelle[i]);
}

bool TDispCompiler::CompileDisplay() {
  if (!Display) {
    fLastError = TranslateText(Ansi("Es ist kein Display zum Übersetzen gewählt."));
    return false;
  }
  // The table is read throughout the run: it must hold the screens as they stand now, so that no
  // change of the designer leaves a screen in it that is gone.
  Display->EnsureReferences();
  // Reset follows EnsureReferences so that it clears the screens now held in the table, which the
  // rest of the run reads.
  Reset();
  try {
    if (!Display->StartBildschirm)
      throw EZYNError(WithName("Das Display \"%s\" hat keinen Startbildschirm.", Display->DisplayName));
    if (!Display->BildschirmReferenzTabelle.Contains(Display->StartBildschirm))
      throw EZYNError(TranslateText(Ansi("Unreferenzierter Bildschirm beim Compilerlauf")));
    // The order is required: state texts give the addresses the state records point to, the state
    // records fill SortList for the lookup tree and telegram blocks, and fSection1 and fSection4
    // capture the positions right after the header and after the state records.
    WriteHeader();
    fSection1 = fPos;
    WriteStartup();
    WriteStateTexts();
    WriteStateRecords(Display->Bildschirme);
    fSection4 = fPos;
    WriteLookupTree();
    WriteTelegramBlocks();
    const auto& table = Display->BildschirmReferenzTabelle;
    // All screens are written before any function record, so every ScreenAddress that WriteJump
    // reads is already set.
    for (size_t i = 0; i < table.Count(); ++i) WriteScreen(table[i]);
    for (size_t i = 0; i < table.Count(); ++i) WriteFunctionRecords(table[i]);
    WriteGraphics();
    ApplyFixups();
  } catch (const ELimitReached&) {
    // ELimitReached carries no text; the message is built here from the display's name.
    fLastError = WithName(
        "Das Displayprogramm von \"%s\" ist zu groß: es passt nicht in den Speicher des Displays (bis 0xFEB0).",
        Display->DisplayName);
  } catch (const EZYNError& e) {
    fLastError = e.what();
  }
  if (!fLastError.empty()) {
    // The memory was emptied at the start of this run: a length left from an earlier image would
    // let the transfer send zeros as the panel's program. With length 0 there is nothing to send.
    Display->PrgLaenge = 0;
    return false;
  }
  // Byte count of the image: with fPos at BaseAddress + 300 the length is 300.
  fImageLength = fPos - BaseAddress;
  Display->PrgLaenge = fImageLength;
  Display->Startadresse = BaseAddress;
  std::copy_n(fBuffer.begin(), fImageLength, Display->Speicher.begin());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Header and sections 1 to 5

void TDispCompiler::WriteHeader() {
  // The header is 38 words (76 bytes): word 0 at BaseAddress, word 1 at +2, word 2 at +4 and word
  // 4 at +8, the last three patched in ApplyFixups. Words 0, 3 and 5 and the 32 trailing words
  // stay as written here.
  Word(0xFFFF);
  Word(0xFFFF);  // word 1: section 1
  Word(0x0000);  // word 2: number of state-variable records
  Word(0x0000);
  Word(0xFFFF);  // word 4: section 4
  Word(0xFFFF);
  for (int i = 0; i < 32; ++i) Word(0xFFFF);
}

void TDispCompiler::WriteStartup() {
  std::vector<std::string> stms;
  CollectLinkedSTMs(Display->Bildschirme, stms, true);
  // The sort is on strings, so "10" comes before "9"; each entry is converted to a number only
  // afterwards.
  std::sort(stms.begin(), stms.end());
  for (const std::string& s : stms) {
    const int stm = std::stoi(s);
    // Each STM gives four bytes, 0x15, stm, 0x13, stm, with the number cut to its low 8 bits.
    Byte(0x15);
    Byte(stm);
    Byte(0x13);
    Byte(stm);
  }
  // Same byte shape as WriteJump, but the start screen's address is not known yet, so a
  // placeholder is written and patched in ApplyFixups.
  Byte(0x01);
  Byte(0x03);
  Byte(0x0C);
  fStartScreenPos = Placeholder();
  Byte(0x00);
}

void TDispCompiler::WriteStateTexts() {
  for (TZustand& pair : Display->ZustandsListe.Items) {
    // Both texts of a pair are resized to MaxLength, padded with spaces or cut, so with MaxLength
    // 3 "ON" becomes "ON ".
    const size_t length = pair.MaxLength();
    std::string ein = pair.EinText, aus = pair.AusText;
    ein.resize(length, ' ');
    aus.resize(length, ' ');
    // The start addresses are stored on the pair; WriteStateRecords writes them into each record
    // that uses the pair.
    pair.EinAdresse = fPos;
    for (char c : ein) Byte(MapDisplayChar(static_cast<uint8_t>(c)));
    Byte(0x00);
    pair.AusAdresse = fPos;
    for (char c : aus) Byte(MapDisplayChar(static_cast<uint8_t>(c)));
    Byte(0x00);
  }
}

// Walks the screens recursively: an object that is not a state variable is searched through its
// sub-screens. Each linked state variable gets a 7-byte record (0x01, running number from 1,
// on-text address, off-text address) and a SortList entry.
void TDispCompiler::WriteStateRecords(const TBildschirmList& screens) {
  for (size_t i = 0; i < screens.Count(); ++i) {
    TBildschirm& screen = screens[i];
    for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
      TBasis& object = screen.Objekte[o];
      auto* var = dynamic_cast<TZustandVar*>(&object);
      if (!var) {
        WriteStateRecords(object.Unterbildschirme);
        continue;
      }
      // An unlinked variable gets no record, keeps RecordAddress -1 and is later skipped by
      // WriteObject.
      if (!var->IsLinked()) continue;
      const auto& pairs = Display->ZustandsListe;
      if (var->ZustandIndex < 0 || static_cast<size_t>(var->ZustandIndex) >= pairs.Count())
        throw EZYNError(WithName("Die Zustandsvariable \"%s\" verweist auf kein vorhandenes Zustandspaar.", var->Name));
      const TZustand& pair = pairs[static_cast<size_t>(var->ZustandIndex)];
      var->RecordAddress = fPos;
      ++fRecordCount;
      Byte(0x01);
      Word(fRecordCount);
      Word(pair.EinAdresse);
      Word(pair.AusAdresse);
      const TVarVerbindung& link = *var->Link;
      // For example BasisKlasse 1 with ModulAdresse 3 gives module 35.
      const int modul = link.BasisKlasse * 32 + link.ModulAdresse;
      // KanalTyp otEingang adds 16, so channel 2 of that type becomes 18.
      const int kanal = link.Kanal + (link.KanalTyp == TKanalTyp::otEingang ? 16 : 0);
      SortList.push_back({link.STMAdresse, modul, kanal, var});
    }
  }
}

// Writes a three-level tree (STM 0xA0, module 0xA1, channel 0xA2) with one 0xA3 entry and record
// address per state variable. STM and module entries carry a next-entry word that is 0x0000 unless
// a later sibling patches it; an empty list writes a single 0x00.
void TDispCompiler::WriteLookupTree() {
  // A stable sort keeps variables with the same STM, module and channel in the order
  // WriteStateRecords found them.
  std::stable_sort(SortList.begin(), SortList.end(), [](const TSortEntry& a, const TSortEntry& b) {
    return std::tie(a.Stm, a.Modul, a.Kanal) < std::tie(b.Stm, b.Modul, b.Kanal);
  });
  bool stmOpen = false, modulOpen = false, kanalOpen = false;
  int stm = 0, modul = 0, kanal = 0;
  int stmNext = -1, modulNext = -1;
  // Ends the open entry of a level with `closing` zero bytes, links the previous entry of the
  // level to this one and opens the new entry: tag, value and the link to the next entry.
  auto openLevel = [this](bool open, int closing, int& next, int tag, int value) {
    if (open) {
      for (int i = 0; i < closing; ++i) Byte(0x00);
    }
    // Links the previous sibling's next word to this entry's tag byte; the last sibling's word
    // stays 0x0000.
    if (next >= 0) Patch(next, fPos);
    Byte(tag);
    Byte(value);
    next = fPos;
    Word(0x0000);
  };
  for (const TSortEntry& e : SortList) {
    if (!stmOpen || e.Stm != stm) {
      openLevel(stmOpen, 3, stmNext, 0xA0, e.Stm);
      stmOpen = true;
      stm = e.Stm;
      modulOpen = kanalOpen = false;
      // A new STM starts a fresh module chain, so its first module is not linked from the previous
      // STM's last module.
      modulNext = -1;
    }
    if (!modulOpen || e.Modul != modul) {
      openLevel(modulOpen, 2, modulNext, 0xA1, e.Modul);
      modulOpen = true;
      modul = e.Modul;
      kanalOpen = false;
    }
    if (!kanalOpen || e.Kanal != kanal) {
      if (kanalOpen) Byte(0x00);
      Byte(0xA2);
      Byte(e.Kanal);
      kanalOpen = true;
      kanal = e.Kanal;
    }
    Byte(0xA3);
    Word(e.Var->RecordAddress);
  }
  if (!SortList.empty()) {
    Byte(0x00);
    Byte(0x00);
  }
  Byte(0x00);
}

// Copies the telegram of each key of the sorted state variables, capped at TelegrammSize and read
// with 1-based indices, with no end byte. Its start goes to DataAddress, which output records in
// WriteFunctionRecords point to; keys of other objects keep DataAddress -1.
void TDispCompiler::WriteTelegramBlocks() {
  for (const TSortEntry& e : SortList) {
    TButtonListe& keys = e.Var->Buttons;
    for (size_t k = 0; k < keys.Count(); ++k) {
      TDispFunctions& f = keys[k].Funktion;
      if (f.TelegrammLaenge <= 0) continue;
      f.DataAddress = fPos;
      const int length = std::min(f.TelegrammLaenge, TDispFunctions::TelegrammSize);
      for (int n = 1; n <= length; ++n) Byte(f.Byte(n));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Section 6: screens

namespace {

// Places the labels of "F1" to "F4" in the key bar below the text area.
void PlaceLabels(TButtonListe& keys) {
  static const char* const names[4] = {"F1", "F2", "F3", "F4"};
  auto place = [](TText& label, int k, int y) {
    const int length = static_cast<int>(label.Text.size());
    label.Laenge = static_cast<uint8_t>(length);
    label.Y = y;
    // Centres the label in an 8-character field of 6-pixel cells: key 1 with a 4-character label
    // gets X = 60 + 6 + 12 = 78. A label longer than 8 characters gets a negative offset, for
    // example -6 for length 10.
    label.X = 60 * k + 6 + 6 * ((8 - length) / 2);
  };
  for (int k = 0; k < 4; ++k) {
    TFunktButton* key = keys.Find(names[k]);
    if (!key) continue;
    // With EineZeile 0 both label lines are placed, at Y 104 and 112; otherwise only Label1, at
    // 112.
    if (keys.EineZeile == 0) {
      place(*key->Label1, k, 104);
      place(*key->Label2, k, 112);
    } else {
      place(*key->Label1, k, 112);
    }
  }
}

}  // namespace

// Width of the highlight: a text's length, a state variable's pair MaxLength or 0 for an
// out-of-range pair index, and 255 for any other object; Byte keeps only the low 8 bits of the
// result.
int TDispCompiler::HighlightWidth(const TBasis& object) const {
  if (const auto* text = dynamic_cast<const TText*>(&object)) return static_cast<int>(text->Text.size());
  if (const auto* var = dynamic_cast<const TZustandVar*>(&object)) {
    const auto& pairs = Display->ZustandsListe;
    if (var->ZustandIndex >= 0 && static_cast<size_t>(var->ZustandIndex) < pairs.Count())
      return static_cast<int>(pairs[static_cast<size_t>(var->ZustandIndex)].MaxLength());
    return 0;
  }
  return 255;
}

void TDispCompiler::WriteObject(TBasis& object) {
  switch (object.Art()) {
    case TObjektArt::Text: {
      auto& text = static_cast<TText&>(object);
      // A text whose Laenge is 0 is left out; otherwise Laenge is refreshed from the text.
      if (text.Laenge == 0) return;
      text.Laenge = static_cast<uint8_t>(text.Text.size());
      TextRecord(text.Spalte(), text.Zeile(), text.Text);
      return;
    }
    case TObjektArt::ZustandVar:
      // Only a variable that got a state record in this run is written.
      if (object.RecordAddress < 0) return;
      Byte(0x08);
      Byte(object.Spalte());
      Byte(object.Zeile());
      Word(object.RecordAddress);
      return;
    case TObjektArt::Line:
      // Only a one-pixel line is written; Breite is tested first, so a 1x1 line gets the 0x12
      // form, and any other size writes nothing.
      if (object.Breite == 1) {
        Byte(0x12);
        Byte(object.X);
        Byte(object.Y);
        Byte(object.Hoehe);
      } else if (object.Hoehe == 1) {
        Byte(0x11);
        Byte(object.X);
        Byte(object.Y);
        Byte(object.Breite);
      }
      return;
    case TObjektArt::Grafik: {
      auto& grafik = static_cast<TGrafik&>(object);
      grafik.PackBitmap6();
      GraphicList.push_back(&grafik);
      Byte(0x09);
      // Position and width are in 6-pixel columns, width rounded up: Breite 13 gives 3.
      Byte(grafik.X / 6);
      Byte(grafik.Y);
      Byte((grafik.Breite + 5) / 6);
      Byte(grafik.Hoehe);
      // The data address is not known until WriteGraphics places the packed bytes, so a
      // placeholder is kept on the graphic.
      grafik.DataPointerPos = Placeholder();
      return;
    }
    case TObjektArt::WertVar:
      return;
  }
}

// 0x0A and the mask are written for every list; label text records follow only for a non-empty
// one, two per key when EineZeile is 0.
void TDispCompiler::WriteKeyBar(TButtonListe& keys) {
  Byte(0x0A);
  Byte(keys.Mask());
  if (keys.Empty()) return;
  PlaceLabels(keys);
  for (size_t k = 0; k < keys.Count(); ++k) {
    const TFunktButton& key = keys[k];
    TextRecord(key.Label1->Spalte(), key.Label1->Zeile(), key.Label1->Text);
    if (keys.EineZeile == 0) TextRecord(key.Label2->Spalte(), key.Label2->Zeile(), key.Label2->Text);
  }
}

// Each key with a function and a valid key number gets 0x10, its number and a placeholder stored
// in Fixups; ApplyFixups writes the function's record address there, or 0 if it has none.
void TDispCompiler::BindKeys(TButtonListe& keys) {
  for (size_t k = 0; k < keys.Count(); ++k) {
    TFunktButton& key = keys[k];
    if (key.Funktion.Funktion == fkKeine || key.KeyNumber() < 0) continue;
    Byte(0x10);
    Byte(key.KeyNumber());
    key.Funktion.Fixups.push_back(Placeholder());
  }
}

void TDispCompiler::WriteScreen(TBildschirm& screen) {
  screen.ScreenAddress = fPos;
  // Six fixed entries, 0x10 k 0x0000 for k from 0 to 5, 24 bytes in all.
  for (int k = 0; k <= 5; ++k) {
    Byte(0x10);
    Byte(k);
    Word(0x0000);
  }
  for (size_t o = 0; o < screen.Objekte.Count(); ++o) WriteObject(screen.Objekte[o]);
  WriteKeyBar(screen.DefaultButtons);
  BindKeys(screen.DefaultButtons);

  TabList.BuildTabList(screen);
  // With tab stops, the first stop is highlighted at entry and 0x10 05 and 0x10 04 lead to its
  // previous and next navigation blocks, patched later from PrevAddress and NextAddress.
  if (TabList.Count() > 0) {
    TBasis& first = screen.Objekte[static_cast<size_t>(TabList[0].IndexInObjektListe)];
    Byte(0x0E);
    Byte(first.Spalte());
    Byte(first.Zeile());
    Byte(HighlightWidth(first));
    Byte(0x01);
    WriteKeyBar(first.Buttons);
    if (!first.Buttons.Empty()) BindKeys(first.Buttons);
    Byte(0x10);
    Byte(0x05);
    first.PrevFixups.push_back(Placeholder());
    Byte(0x10);
    Byte(0x04);
    first.NextFixups.push_back(Placeholder());
  }
  // Ends the screen block; the navigation blocks follow it.
  Byte(0x00);

  const size_t stops = TabList.Count();
  for (size_t j = 0; j < stops; ++j) {
    auto objectAt = [&](size_t stop) -> TBasis& {
      return screen.Objekte[static_cast<size_t>(TabList[stop].IndexInObjektListe)];
    };
    TBasis& cur = objectAt(j);
    // Stops wrap around: with 3 stops, stop 0's previous is stop 2 and stop 2's next is stop 0; a
    // single stop is its own previous and next.
    TBasis& prev = objectAt(j == 0 ? stops - 1 : j - 1);
    TBasis& next = objectAt(j + 1 == stops ? 0 : j + 1);
    WriteNavigationBlock(cur, prev, true);
    WriteNavigationBlock(cur, next, false);
  }
}

// Moves the highlight from cur to other. Both placeholders at the end refer to other, which is a
// stop of the same screen and so gets both its addresses from the loop in WriteScreen.
void TDispCompiler::WriteNavigationBlock(TBasis& cur, TBasis& other, bool toPrev) {
  (toPrev ? cur.PrevAddress : cur.NextAddress) = fPos;
  Byte(0x0E);
  Byte(cur.Spalte());
  Byte(cur.Zeile());
  Byte(HighlightWidth(cur));
  Byte(0x00);
  Byte(0x0E);
  Byte(other.Spalte());
  Byte(other.Zeile());
  Byte(HighlightWidth(other));
  Byte(0x01);
  TButtonListe& curKeys = cur.Buttons;
  if (!curKeys.Empty()) {
    for (size_t k = 0; k < curKeys.Count(); ++k) {
      const TFunktButton& key = curKeys[k];
      if (key.Funktion.Funktion == fkKeine || key.KeyNumber() < 0) continue;
      // Unlike BindKeys, cur's bound keys are written here with a zero address and no placeholder.
      Byte(0x10);
      Byte(key.KeyNumber());
      Word(0x0000);
    }
    Byte(0x0B);
    Byte(curKeys.Mask());
    PlaceLabels(curKeys);
    for (size_t k = 0; k < curKeys.Count(); ++k) {
      const TFunktButton& key = curKeys[k];
      const TText* labels[2] = {key.Label1.get(), key.Label2.get()};
      for (int l = 0; l < (curKeys.EineZeile == 0 ? 2 : 1); ++l) {
        Byte(0x04);
        Byte(labels[l]->Spalte());
        Byte(labels[l]->Zeile());
        // Laenge here comes from PlaceLabels just above for keys F1 to F4.
        Byte(labels[l]->Laenge);
      }
    }
  }
  if (!other.Buttons.Empty()) {
    BindKeys(other.Buttons);
    WriteKeyBar(other.Buttons);
  }
  Byte(0x10);
  Byte(0x05);
  other.PrevFixups.push_back(Placeholder());
  Byte(0x10);
  Byte(0x04);
  other.NextFixups.push_back(Placeholder());
  Byte(0x00);
}

// ---------------------------------------------------------------------------------------------
// Sections 7 and 8, fix-ups

void TDispCompiler::WriteJump(const std::string& target) {
  TBildschirm* screen = Display->BildschirmReferenzTabelle.FindBildschirm(target);
  if (!screen)
    throw EZYNError(WithName("Das Sprungziel \"%s\" einer Funktionstaste ist kein Bildschirm des Displays.", target));
  Byte(0x01);
  Byte(0x03);
  Byte(0x0C);
  Word(screen->ScreenAddress);
  Byte(0x00);
}

// Default buttons get records only for jumps; object keys get records for output, jump and input
// emulation. Any other function keeps RecordAddress -1, so its bindings are patched with 0.
void TDispCompiler::WriteFunctionRecords(TBildschirm& screen) {
  for (size_t k = 0; k < screen.DefaultButtons.Count(); ++k) {
    TDispFunctions& f = screen.DefaultButtons[k].Funktion;
    if (f.Funktion != fkSprung) continue;
    f.RecordAddress = fPos;
    WriteJump(f.ZielBildschirm);
  }
  for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
    TButtonListe& keys = screen.Objekte[o].Buttons;
    for (size_t k = 0; k < keys.Count(); ++k) {
      TDispFunctions& f = keys[k].Funktion;
      switch (f.Funktion) {
        case fkAusgang:
          // Only a key with a telegram block of this run has something to send.
          if (f.DataAddress < 0) break;
          f.RecordAddress = fPos;
          Byte(0x0F);
          Byte(0x00);
          Word(f.DataAddress);
          Byte(0x00);
          break;
        case fkSprung:
          f.RecordAddress = fPos;
          WriteJump(f.ZielBildschirm);
          break;
        case fkEingangEmu: {
          f.RecordAddress = fPos;
          // Input emulation writes 0x16, the telegram bytes capped at TelegrammSize, and a 0x00
          // end byte.
          Byte(0x16);
          const int length = std::min(f.TelegrammLaenge, TDispFunctions::TelegrammSize);
          for (int n = 1; n <= length; ++n) Byte(f.Byte(n));
          Byte(0x00);
          break;
        }
        default:
          break;
      }
    }
  }
}

void TDispCompiler::WriteGraphics() {
  for (TGrafik* grafik : GraphicList) {
    const std::vector<uint8_t>& bytes = grafik->PackedData;
    // Graphics with equal PackedCount6 and identical bytes share one copy: a second identical icon
    // gets the first one's address and adds no bytes.
    const auto same = std::find_if(CompiledGraphics.begin(), CompiledGraphics.end(), [&](const TCompGrafData& c) {
      return c.Count == grafik->PackedCount6 && c.Bytes == bytes;
    });
    if (same != CompiledGraphics.end()) {
      grafik->RecordAddress = same->Address;
    } else {
      grafik->RecordAddress = fPos;
      CompiledGraphics.push_back({grafik->PackedCount6, fPos, bytes});
      for (uint8_t b : bytes) Byte(b);
    }
    Patch(grafik->DataPointerPos, grafik->RecordAddress);
  }
}

// Fills every placeholder: header word 1 with section 1, the start screen jump, key bindings,
// navigation links, then header words 2 and 4 with the record count and section 4.
void TDispCompiler::ApplyFixups() {
  Patch(BaseAddress + 2, fSection1);
  // StartBildschirm was checked to be set and listed in the reference table, so WriteScreen has
  // given it an address.
  Patch(fStartScreenPos, Display->StartBildschirm->ScreenAddress);
  // A key whose function has no record in this run is left unbound (00 00).
  auto patchKeys = [this](TButtonListe& keys) {
    for (size_t k = 0; k < keys.Count(); ++k) {
      const TDispFunctions& f = keys[k].Funktion;
      // BindKeys pushes no fixups for a key without a function.
      if (f.Funktion == fkKeine) continue;
      for (int at : f.Fixups) Patch(at, f.RecordAddress >= 0 ? f.RecordAddress : 0);
    }
  };
  const auto& table = Display->BildschirmReferenzTabelle;
  for (size_t i = 0; i < table.Count(); ++i) {
    TBildschirm& screen = table[i];
    patchKeys(screen.DefaultButtons);
    for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
      TBasis& object = screen.Objekte[o];
      for (int at : object.PrevFixups) Patch(at, object.PrevAddress);
      for (int at : object.NextFixups) Patch(at, object.NextAddress);
      patchKeys(object.Buttons);
    }
  }
  Patch(BaseAddress + 4, fRecordCount);
  Patch(BaseAddress + 8, fSection4);
}

}  // namespace zyn
