/*
 * Keeps a display's three views of its screens consistent: the owning tree in Bildschirme (top
 * screens, and sub-screens under objects), the flat reference table keyed by InternalName, and the
 * navigation observer's screen entries and jump keys. RebuildReferences must run before
 * RebuildNavigation, because the observer's screen entries are taken from the table;
 * EnsureReferences rebuilds the table only when it no longer matches the tree. Deleting a screen
 * clears jumps, observer entries, references and the start screen before it frees the subtree. It
 * also formats numbered names and collects the control modules that linked objects point to.
 */
#include "display/DispObjekt.h"

#include "display/DisplayProjekt.h"
#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace zyn {

// The memory image starts as SpeicherSize zero bytes.
TDisplayObjekt::TDisplayObjekt() : Speicher(SpeicherSize, 0) {}

TDisplayObjekt::~TDisplayObjekt() {
  // The start pointer and the reference table are cleared before the screens are freed, so neither
  // points into freed screens. The observer is cleared only after the screens, so each key's
  // destructor can still call ForgetKey on it.
  StartBildschirm = nullptr;
  BildschirmReferenzTabelle.Clear();
  Bildschirme.Clear();
  NObserver.Clear();
}

void TDisplayObjekt::CopyHeaderFrom(const TDisplayObjekt& source) {
  source.AssignHeaderTo(*this);
  // Unlike AssignHeaderTo, this also copies InternalName.
  InternalName = source.InternalName;
}

void TDisplayObjekt::AssignHeaderTo(TDisplayObjekt& target) const {
  target.Adresse = Adresse;
  target.DisplayName = DisplayName;
  target.STMInternalName = STMInternalName;
  target.KorrSTM = KorrSTM;
  target.Notizen = Notizen;
}

void TDisplayObjekt::InitNew(TDisplayProjekt& project) {
  auto screen = std::make_unique<TBildschirm>();
  screen->InternalName = project.DispUniqueNames.NewName();
  screen->Name = TranslateText(Ansi("Startbildschirm"));
  // The list key is the visible name, while the reference table and the observer use InternalName.
  const std::string key = screen->Name;
  TBildschirm* added = Bildschirme.Add(key, std::move(screen));
  BildschirmReferenzTabelle.AddReference(added->InternalName, added);
  NObserver.AddScreenEntry(added->InternalName);
  StartBildschirm = added;
}

// With the pattern untranslated, Adresse 7 gives "DSP.07".
std::string TDisplayObjekt::ShortName() const { return FormatNumber(TranslateText("DSP.%2.2d"), Adresse); }

std::string FormatNumber(const std::string& pattern, int value) {
  // The pattern holds one "%w.pd": at least p digits, padded with zeros.
  const size_t at = pattern.find('%');
  // For "DSP.%2.2d": at = 4, end = 8, width "2.2", digits 2, so 7 gives "DSP." + "07". The part
  // before the dot is ignored. Without a dot digits is 1, and without '%' or a following 'd' the
  // result is empty.
  const size_t end = at == std::string::npos ? at : pattern.find('d', at);
  if (end == std::string::npos) return {};
  const std::string width = pattern.substr(at + 1, end - at - 1);
  const size_t dot = width.find('.');
  int digits = 1;
  if (dot != std::string::npos) digits = std::atoi(width.c_str() + dot + 1);
  return pattern.substr(0, at) + ZeroPad(value, digits) + pattern.substr(end + 1);
}

std::string TDisplayObjekt::StartScreenName() const {
  // A start screen that is not in the top-level list, such as a sub-screen or a removed screen,
  // gives an empty name.
  if (StartBildschirm && Bildschirme.IndexOf(StartBildschirm) >= 0) return StartBildschirm->InternalName;
  return {};
}

int TDisplayObjekt::CountObjects(TObjektArt art) const {
  int count = 0;
  // Counting goes through the reference table, so sub-screens count too, but only when the table
  // matches the tree.
  for (size_t i = 0; i < BildschirmReferenzTabelle.Count(); ++i) {
    const TBildschirm& screen = BildschirmReferenzTabelle[i];
    for (size_t o = 0; o < screen.Objekte.Count(); ++o)
      if (screen.Objekte[o].Art() == art) ++count;
  }
  return count;
}

int TDisplayObjekt::GetTextCount() const { return CountObjects(TObjektArt::Text); }
int TDisplayObjekt::GetGrafikCount() const { return CountObjects(TObjektArt::Grafik); }
int TDisplayObjekt::GetLineCount() const { return CountObjects(TObjektArt::Line); }
int TDisplayObjekt::GetZustandVarCount() const { return CountObjects(TObjektArt::ZustandVar); }

void TDisplayObjekt::RebuildReferences() {
  BildschirmReferenzTabelle.Clear();
  // The table is refilled in the order in which ForEachScreen visits the tree.
  ForEachScreen(Bildschirme, [this](TBildschirm& s) { BildschirmReferenzTabelle.AddReference(s.InternalName, &s); });
}

void TDisplayObjekt::EnsureReferences() {
  std::set<const TBildschirm*> screens;
  ForEachScreen(Bildschirme, [&](TBildschirm& s) { screens.insert(&s); });
  // A count mismatch alone already forces a rebuild.
  bool same = BildschirmReferenzTabelle.Count() == screens.size();
  // The entries' pointers are only compared with the screens that exist; an entry is read
  // through only once its screen is known to be one of them.
  for (size_t i = 0; same && i < BildschirmReferenzTabelle.Count(); ++i) {
    const TBildschirm* entry = BildschirmReferenzTabelle.Reference(i);
    same = screens.count(entry) > 0 && entry->InternalName == BildschirmReferenzTabelle.Name(i);
  }
  if (!same) RebuildReferences();
}

namespace {

// Walks the whole tree: each screen's own keys, the keys of its objects, and then each object's
// sub-screens. Only jump keys are registered.
void RegisterJumps(TNavigationObserver& nav, const TBildschirmList& screens) {
  for (size_t i = 0; i < screens.Count(); ++i) {
    TBildschirm& screen = screens[i];
    for (size_t k = 0; k < screen.DefaultButtons.Count(); ++k) {
      TFunktButton& key = screen.DefaultButtons[k];
      if (key.Funktion.Funktion == fkSprung) nav.AddJump(key.Funktion.ZielBildschirm, &key);
    }
    for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
      TBasis& object = screen.Objekte[o];
      for (size_t k = 0; k < object.Buttons.Count(); ++k) {
        TFunktButton& key = object.Buttons[k];
        if (key.Funktion.Funktion == fkSprung) nav.AddJump(key.Funktion.ZielBildschirm, &key);
      }
      RegisterJumps(nav, object.Unterbildschirme);
    }
  }
}

}  // namespace

void TDisplayObjekt::RebuildNavigation() {
  NObserver.Clear();
  // The screen entries come from the reference table, so it must be current before this call.
  for (size_t i = 0; i < BildschirmReferenzTabelle.Count(); ++i)
    NObserver.AddScreenEntry(BildschirmReferenzTabelle.Name(i));
  RegisterJumps(NObserver, Bildschirme);
}

TBildschirmList* TDisplayObjekt::OwningList(const TBildschirm* screen) {
  if (Bildschirme.IndexOf(screen) >= 0) return &Bildschirme;
  TBildschirmList* found = nullptr;
  ForEachScreen(Bildschirme, [&](TBildschirm& s) {
    // The !found condition stops the object loop, but ForEachScreen still visits the remaining
    // screens.
    for (size_t o = 0; o < s.Objekte.Count() && !found; ++o)
      if (s.Objekte[o].Unterbildschirme.IndexOf(screen) >= 0) found = &s.Objekte[o].Unterbildschirme;
  });
  return found;
}

bool TDisplayObjekt::DeleteScreen(TBildschirm* screen) {
  // A null screen, or one in no list, gives false and changes nothing.
  TBildschirmList* owner = screen ? OwningList(screen) : nullptr;
  if (!owner) return false;
  // The screen and everything below it.
  std::set<std::string> names;
  std::set<const TBildschirm*> doomed;
  names.insert(screen->InternalName);
  doomed.insert(screen);
  for (size_t o = 0; o < screen->Objekte.Count(); ++o)
    ForEachScreen(screen->Objekte[o].Unterbildschirme, [&](TBildschirm& s) {
      names.insert(s.InternalName);
      doomed.insert(&s);
    });
  // The keys that jump into the deleted part go: the navigation observer lists them per screen.
  for (const std::string& name : names)
    if (NObserver.IsReferenced(name)) NObserver.DeleteJumpsTo(name);
  NObserver.RemoveScreenJumps(*screen);
  for (const std::string& name : names) NObserver.RemoveScreenEntry(name);
  for (const TBildschirm* s : doomed) BildschirmReferenzTabelle.RemoveReference(s);
  // The start pointer is cleared if it lies anywhere in the deleted part, not only if it is the
  // deleted screen itself.
  if (doomed.count(StartBildschirm)) StartBildschirm = nullptr;
  owner->Extract(screen);  // frees the screen with its objects and sub-screens
  // The start screen falls back to the first top-level screen; it stays null when no top-level
  // screen is left.
  if (!StartBildschirm && !Bildschirme.Empty()) StartBildschirm = &Bildschirme[0];
  Modified = true;
  return true;
}

// Adds each linked object's STMAdresse as a decimal string and skips one already in the list.
// Sub-screens are searched only under objects that are not taken as state variables or texts, so
// with excludeTexts set, texts' sub-screens are searched too.
void CollectLinkedSTMs(const TBildschirmList& screens, std::vector<std::string>& list, bool excludeTexts) {
  auto add = [&list](const TBasis& o) {
    const std::string s = std::to_string(o.Link->STMAdresse);
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
  };
  for (size_t i = 0; i < screens.Count(); ++i) {
    const TBildschirm& screen = screens[i];
    for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
      const TBasis& object = screen.Objekte[o];
      if (object.Art() == TObjektArt::ZustandVar) {
        if (object.IsLinked()) add(object);
      } else if (object.Art() == TObjektArt::Text && !excludeTexts) {
        if (object.IsLinked()) add(object);
      } else {
        CollectLinkedSTMs(object.Unterbildschirme, list, excludeTexts);
      }
    }
  }
}

}  // namespace zyn
