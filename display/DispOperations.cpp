/*
 * Model edits the display designer makes: building the telegrams that link keys send, measuring
 * the free columns right of an object, fitting state-text pairs, naming, adding and deleting menu
 * pages and screen objects, deleting pairs, and turning line dialog points into a line. Most
 * functions that change the model set display.Modified. The page and object edits also keep the
 * screen reference table and the navigation observer (NObserver) in step with the screens.
 */
#include "display/DispOperations.h"

#include "display/DispObjekt.h"
#include "display/InternalObjectNames.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace zyn {

uint8_t BefehlsArtOf(int commandNumber) {
  switch (commandNumber) {
    case 2:
      return 2;
    case 3:
      return 3;
    case 6:
      return 1;
    default:
      return 0;
  }
}

void BuildOutputTelegram(const TVarVerbindung& link, int commandNumber, const TTelegrammParameter* parameter,
                         TDispFunctions& f) {
  // Clearing the whole buffer keeps bytes past the new length zero. Bytes are addressed from 1, so
  // the header fills Byte(1) to Byte(5) with TelegrammLaenge 5.
  f.Telegramm.fill(0);
  f.Byte(1) = static_cast<uint8_t>(link.STMAdresse);
  f.Byte(2) = 3;
  // Base class times 32 plus module address: BasisKlasse 2 and ModulAdresse 5 give 69.
  f.Byte(3) = static_cast<uint8_t>(link.BasisKlasse * 32 + link.ModulAdresse);
  f.Byte(4) = 1;
  // The channel is shifted by the link's AusShift and ORed with the command: Kanal 3, AusShift 4
  // and command 2 give 0x32.
  f.Byte(5) = static_cast<uint8_t>((link.Kanal << link.AusShift) | commandNumber);
  f.TelegrammLaenge = 5;
  // Without a parameter the length bytes stay 3 and 1.
  if (!parameter) return;
  const int kind = parameter->Kind;
  const auto low = static_cast<uint8_t>(parameter->Value & 0xFF);
  const auto high = static_cast<uint8_t>((parameter->Value >> 8) & 0xFF);
  int length;
  // Kinds 5 and 9 put the flags byte, then the 16-bit value low byte first, making 8 bytes.
  if (kind == 5 || kind == 9) {
    f.Byte(6) = parameter->Flags();
    f.Byte(7) = low;
    f.Byte(8) = high;
    length = 8;
  } else if (kind == 6) {
    f.Byte(6) = parameter->Flags();
    length = 6;
  } else if (kind == 7 || kind == 8) {
    f.Byte(6) = parameter->Flags();
    // Kind 7 carries 4 block bytes (length 10) and kind 8 carries 6 (length 12).
    const int blockBytes = kind == 7 ? 4 : 6;
    for (int i = 0; i < blockBytes; ++i) f.Byte(7 + i) = parameter->Block[static_cast<size_t>(i)];
    length = 6 + blockBytes;
  } else {
    f.Byte(6) = low;
    f.Byte(7) = high;
    length = 7;
  }
  f.TelegrammLaenge = length;
  // Byte(2) and Byte(4) count the bytes after them: kind 7 with length 10 gives 8 and 6. The fixed
  // 5 and 3 of the else branch match the same rule for its only length, 7.
  if (kind >= 5 && kind <= 9) {
    f.Byte(2) = static_cast<uint8_t>(length - 2);
    f.Byte(4) = static_cast<uint8_t>(length - 4);
  } else {
    f.Byte(2) = 5;
    f.Byte(4) = 3;
  }
}

// Unlike the output telegram, the module byte is second and the channel sits in the high nibble:
// Kanal 2 with command 1 gives 33.
void BuildInputTelegram(const TVarVerbindung& link, int commandNumber, TDispFunctions& f) {
  f.Telegramm.fill(0);
  f.Byte(1) = static_cast<uint8_t>(link.STMAdresse);
  f.Byte(2) = static_cast<uint8_t>(link.BasisKlasse * 32 + link.ModulAdresse);
  f.Byte(3) = static_cast<uint8_t>(link.Kanal * 16 + commandNumber);
  f.Byte(4) = 0;
  f.TelegrammLaenge = 4;
}

// Only objects starting right of this one whose rows Y to Y+Hoehe contain this object's top row Y
// count. Columns are 6 pixels wide: X 30 with a neighbour at X 90 gives 10, and with none and edge
// 234 it gives 34.
int AvailableColumns(const TBildschirm& screen, const TBasis& object, int rightEdge) {
  int nearest = INT_MAX;
  for (size_t i = 0; i < screen.Objekte.Count(); ++i) {
    const TBasis& other = screen.Objekte[i];
    // Objects are compared by address, so the object never limits itself.
    if (&other == &object) continue;
    if (other.Y <= object.Y && object.Y <= other.Y + other.Hoehe && other.X > object.X)
      nearest = std::min(nearest, other.X);
  }
  return ((nearest == INT_MAX ? rightEdge : nearest) - object.X) / 6;
}

bool ApplyZustandPair(const TDisplayObjekt& display, const TBildschirm& screen, TZustandVar& variable, int index) {
  if (index < 0 || static_cast<size_t>(index) >= display.ZustandsListe.Count()) return false;
  // The pair needs as many columns as its MaxLength. Breite is set to 6 pixels each, so 5 columns
  // give 30.
  const auto needed = static_cast<int>(display.ZustandsListe[static_cast<size_t>(index)].MaxLength());
  if (AvailableColumns(screen, variable, 234) < needed) return false;
  variable.ZustandIndex = index;
  variable.Breite = static_cast<uint8_t>(6 * needed);
  return true;
}

std::string ProposedMenuScreenName(const TText& text) {
  std::string name;
  // Only the characters from 33 to 125: blanks, umlauts and every other character go.
  for (char c : text.Text) {
    const auto code = static_cast<unsigned char>(c);
    // The example "Menü A" with two pages already gives "MenA3".
    if (code >= 33 && code <= 125) name.push_back(c);
  }
  return name + std::to_string(text.Unterbildschirme.Count() + 1);
}

bool ScreenNameUsed(const TDisplayObjekt& display, const std::string& name) {
  bool used = false;
  // The search does not stop at a match; every screen is visited.
  ForEachScreen(display.Bildschirme, [&](TBildschirm& s) {
    if (s.Name == name) used = true;
  });
  return used;
}

// New screens are named "NeuerBildschirm" with a number; a number some screen of the display
// already carries is skipped. Two screens of one name could not be told apart in the screen tree
// or in the key dialogs' target tree, so a jump key could be set to the wrong screen.
std::string FreeScreenName(const TDisplayObjekt& display, const std::string& base, size_t first) {
  // No upper bound: the loop ends at the first free number, and each try walks every screen of the
  // display.
  for (size_t n = first;; ++n) {
    std::string name = base + std::to_string(n);
    if (!ScreenNameUsed(display, name)) return name;
  }
}

size_t CountScreensBelow(const TBasis& object) {
  size_t count = 0;
  ForEachScreen(object.Unterbildschirme, [&](TBildschirm&) { ++count; });
  return count;
}

bool DeleteScreenObject(TDisplayObjekt& display, TBildschirm& screen, TBasis* object) {
  // IndexOf below 0 means the object is not on this screen, and nothing is touched.
  if (!object || screen.Objekte.IndexOf(object) < 0) return false;
  // The menu pages go first, with every key elsewhere that jumps into them.
  while (!object->Unterbildschirme.Empty()) {
    // The last page is taken each round. When DeleteScreen refuses it, Extract takes it out of the
    // list instead, so each pass removes one page.
    TBildschirm* page = &object->Unterbildschirme[object->Unterbildschirme.Count() - 1];
    if (!display.DeleteScreen(page)) object->Unterbildschirme.Extract(page);
  }
  screen.Objekte.Remove(object);
  // References and navigation are rebuilt from the screens that remain after the removal.
  display.RebuildReferences();
  display.RebuildNavigation();
  display.Modified = true;
  return true;
}

TFunktButton* AddJumpKey(TButtonListe& keys, const std::string& name, const std::string& label,
                         const std::string& target) {
  auto key = std::make_unique<TFunktButton>(name);
  key->Label1->Text = label;
  // Jump keys target the screen's InternalName, not its display Name.
  key->Funktion.Funktion = fkSprung;
  key->Funktion.SprungParameter = 4;
  key->Funktion.ZielBildschirm = target;
  return keys.Add(std::move(key));
}

TBildschirm* AddMenuPage(TDisplayObjekt& display, TDispUniqueNames& names, TBildschirm& textScreen, TText& text,
                         const std::string& screenName, const std::string& entryKey, const std::string& entryLabel,
                         const std::string& backText, const std::string& forwardText) {
  if (screenName.empty()) return nullptr;
  const bool firstPage = text.Unterbildschirme.Empty();
  TBildschirm* lastPage = nullptr;
  if (firstPage) {
    if (entryKey.empty() || text.Buttons.Find(entryKey)) return nullptr;
  } else {
    // Walking back from the last page, the first page without an F4 key is the end of the chain.
    // With pages A, B and C, where A and B have F4, C is chosen.
    for (size_t i = text.Unterbildschirme.Count(); i-- > 0 && !lastPage;)
      if (!text.Unterbildschirme[i].DefaultButtons.Find("F4")) lastPage = &text.Unterbildschirme[i];
    if (!lastPage) return nullptr;
  }

  auto owned = std::make_unique<TBildschirm>();
  owned->Name = screenName;
  owned->InternalName = names.NewName();
  TBildschirm* page = owned.get();
  // The page is registered under its new internal name before any jump key points at it.
  display.BildschirmReferenzTabelle.AddReference(page->InternalName, page);
  display.NObserver.AddScreenEntry(page->InternalName);

  if (firstPage) {
    TFunktButton* back = AddJumpKey(page->DefaultButtons, "F1", backText, textScreen.InternalName);
    display.NObserver.AddJump(textScreen.InternalName, back);
    // An empty entry label falls back to the key name itself, such as "F2".
    TFunktButton* entry =
        AddJumpKey(text.Buttons, entryKey, entryLabel.empty() ? entryKey : entryLabel, page->InternalName);
    display.NObserver.AddJump(page->InternalName, entry);
  } else {
    // Each AddJump pairs a key with the screen it jumps to: F1 on the new page leads back, and F4
    // on the old last page leads forward.
    TFunktButton* back = AddJumpKey(page->DefaultButtons, "F1", backText, lastPage->InternalName);
    TFunktButton* forward = AddJumpKey(lastPage->DefaultButtons, "F4", forwardText, page->InternalName);
    display.NObserver.AddJump(lastPage->InternalName, back);
    display.NObserver.AddJump(page->InternalName, forward);
  }
  // Ownership passes to the text's page list last, filed under the page's display name.
  text.Unterbildschirme.Add(page->Name, std::move(owned));
  display.Modified = true;
  return page;
}

namespace {

// Any TZustandVar on any screen that still refers to the pair blocks its deletion.
bool UsesPair(const TBildschirmList& screens, int index) {
  bool used = false;
  ForEachScreen(screens, [&](TBildschirm& s) {
    for (size_t o = 0; o < s.Objekte.Count(); ++o)
      if (const auto* v = dynamic_cast<const TZustandVar*>(&s.Objekte[o]); v && v->ZustandIndex == index) used = true;
  });
  return used;
}

}  // namespace

// Pair 0 is never deletable, which DeleteZustand relies on as the fallback default.
bool CanDeleteZustand(const TDisplayObjekt& display, int index) {
  return display.ZustandsListe.Count() >= 2 && index > 0 &&
         static_cast<size_t>(index) < display.ZustandsListe.Count() && !UsesPair(display.Bildschirme, index);
}

bool DeleteZustand(TDisplayObjekt& display, int index) {
  if (!CanDeleteZustand(display, index)) return false;
  auto& items = display.ZustandsListe.Items;
  // Erasing shifts later pairs down one, so variables on higher indices follow. After deleting 2
  // of 5, variables on 3 and 4 become 2 and 3; none is on 2 itself, as CanDeleteZustand checked.
  items.erase(items.begin() + index);
  ForEachScreen(display.Bildschirme, [&](TBildschirm& s) {
    for (size_t o = 0; o < s.Objekte.Count(); ++o)
      if (auto* v = dynamic_cast<TZustandVar*>(&s.Objekte[o]); v && v->ZustandIndex > index) --v->ZustandIndex;
  });
  // A default on the deleted pair falls back to pair 0.
  if (display.DefaultZustand > index)
    --display.DefaultZustand;
  else if (display.DefaultZustand == index)
    display.DefaultZustand = 0;
  display.Modified = true;
  return true;
}

void SetLineFromPoints(TLine& line, bool vertical, int xs, int ys, int xe, int ye) {
  // Pixels counted from 1; 0 is taken as 1.
  auto span = [](int a, int b, int& position, int& length) {
    const int lo = std::max(std::min(a, b), 1);
    const int hi = std::max(std::max(a, b), 1);
    position = lo - 1;
    length = hi - position;
  };
  int position = 0, length = 0;
  if (vertical) {
    span(ys, ye, position, length);
    line.X = std::max(xs, 1) - 1;
    line.Y = position;
    line.Breite = 1;
    // The length is capped at 255 because the size fields are bytes.
    line.Hoehe = static_cast<uint8_t>(std::min(length, 255));
  } else {
    span(xs, xe, position, length);
    line.X = position;
    line.Y = std::max(ys, 1) - 1;
    line.Hoehe = 1;
    line.Breite = static_cast<uint8_t>(std::min(length, 255));
  }
}

}  // namespace zyn
