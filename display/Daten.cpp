/*
 * Implements the screen model's ownership and copying, and the packing of graphics. Each list owns
 * its entries through unique_ptr, frees them last to first, and copies deeply:
 * TBildschirmList::Assign goes through TBildschirm::Assign, which goes through the object and key
 * lists, which clone each entry so it keeps its own class. Keys know their owning list, and a key
 * registered with the navigation observer leaves it in its destructor. A graphic is packed from
 * its bitmap either into the 8-bit stored form or into the 6-bit panel form; both write the same
 * PackedData.
 */
#include "display/Daten.h"

#include "display/NavObserver.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"

#include <utility>

namespace zyn {

// ---------------------------------------------------------------------------------------------
// TMonoBitmap

void TMonoBitmap::SetSize(int width, int height, uint32_t colour) {
  // Negative sizes become 0, and then the bitmap holds no pixels. Pixels is refilled with colour,
  // so the old content is lost even when the size stays the same.
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  Pixels.assign(static_cast<size_t>(Width) * Height, colour);
}

// ---------------------------------------------------------------------------------------------
// TDispFunctions, TFunktButton

void TDispFunctions::Assign(const TDispFunctions& source) {
  Text = source.Text;
  Wert = source.Wert;
  Funktion = source.Funktion;
  SprungParameter = source.SprungParameter;
  BefehlsArt = source.BefehlsArt;
  ZielBildschirm = source.ZielBildschirm;
  // The addresses are copied too, so a copy carries the source's record and data addresses.
  RecordAddress = source.RecordAddress;
  DataAddress = source.DataAddress;
  Telegramm = source.Telegramm;
  TelegrammLaenge = source.TelegrammLaenge;
}

// Both labels exist from construction on, so Assign and other callers can use them through
// Label1-> and Label2-> without a null check.
TFunktButton::TFunktButton() : Label1(std::make_unique<TText>()), Label2(std::make_unique<TText>()) {}

TFunktButton::TFunktButton(std::string name) : TFunktButton() { Name = std::move(name); }

TFunktButton::~TFunktButton() {
  // The observer holds a pointer to this key; ForgetKey takes it out before the key is freed.
  // fNavigation is only set by the observer, a friend class.
  if (fNavigation) fNavigation->ForgetKey(this);
}

int TFunktButton::KeyNumber() const {
  // For example, "F3" gives '3' - '1' = 2, while "F5", "f1" and "F10" give -1.
  if (Name.size() == 2 && Name[0] == 'F' && Name[1] >= '1' && Name[1] <= '4') return Name[1] - '1';
  return -1;
}

// fOwner and fNavigation are not copied, so the target keeps its own list and observer membership.
// The labels are copied into the existing label objects.
void TFunktButton::Assign(const TFunktButton& source) {
  Name = source.Name;
  Label1->Assign(*source.Label1);
  Label2->Assign(*source.Label2);
  Funktion.Assign(source.Funktion);
}

std::unique_ptr<TFunktButton> TFunktButton::Clone() const {
  auto key = std::make_unique<TFunktButton>();
  key->Assign(*this);
  return key;
}

// ---------------------------------------------------------------------------------------------
// TButtonListe

TButtonListe::TButtonListe() = default;
TButtonListe::~TButtonListe() { Clear(); }

TFunktButton* TButtonListe::Add(std::unique_ptr<TFunktButton> key) {
  // The back-pointer lets Owner() name this list; Extract clears it again.
  key->fOwner = this;
  fItems.push_back(std::move(key));
  return fItems.back().get();
}

TFunktButton* TButtonListe::Find(const std::string& name) const {
  // Names are not kept unique; with duplicates the first key in the list wins.
  for (const auto& key : fItems)
    if (key->Name == name) return key.get();
  return nullptr;
}

int TButtonListe::IndexOf(const TFunktButton* key) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].get() == key) return static_cast<int>(i);
  return -1;
}

bool TButtonListe::Remove(const TFunktButton* key) {
  return Extract(key) != nullptr;
}

std::unique_ptr<TFunktButton> TButtonListe::Extract(const TFunktButton* key) {
  const int i = IndexOf(key);
  if (i < 0) return nullptr;
  // The key is moved out before the erase, so it outlives its slot. The cleared owner shows that
  // it is in no list now.
  std::unique_ptr<TFunktButton> taken = std::move(fItems[static_cast<size_t>(i)]);
  fItems.erase(fItems.begin() + i);
  taken->fOwner = nullptr;
  return taken;
}

void TButtonListe::Clear() {
  while (!fItems.empty()) fItems.pop_back();
}

// With EineZeile 1, keys F1 and F3 give 0x05; any other EineZeile value shifts by 4 and gives
// 0x50.
uint8_t TButtonListe::Mask() const {
  static const char* const names[4] = {"F1", "F2", "F3", "F4"};
  const int shift = EineZeile == 1 ? 0 : 4;
  uint8_t mask = 0;
  for (int k = 0; k < 4; ++k)
    if (Find(names[k])) mask |= static_cast<uint8_t>(1u << (k + shift));
  return mask;
}

void TButtonListe::Assign(const TButtonListe& source) {
  // Clear runs first, so the target's old keys are freed. Each clone goes through Add, so its
  // owner becomes this list.
  Clear();
  EineZeile = source.EineZeile;
  for (const auto& key : source.fItems) Add(key->Clone());
}

// ---------------------------------------------------------------------------------------------
// TBildschirmList

TBildschirmList::TBildschirmList() = default;
TBildschirmList::~TBildschirmList() { Clear(); }

TBildschirm* TBildschirmList::Add(const std::string& key, std::unique_ptr<TBildschirm> screen) {
  // A duplicate key is accepted; Find then returns the earlier screen.
  fItems.push_back({key, std::move(screen)});
  return fItems.back().Screen.get();
}

TBildschirm* TBildschirmList::Find(const std::string& key) const {
  for (const auto& e : fItems)
    if (e.Key == key) return e.Screen.get();
  return nullptr;
}

int TBildschirmList::IndexOf(const TBildschirm* screen) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].Screen.get() == screen) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TBildschirm> TBildschirmList::Extract(const TBildschirm* screen) {
  int i = IndexOf(screen);
  if (i < 0) return nullptr;
  // The caller takes ownership; dropping the result frees the screen with its objects and
  // sub-screens.
  auto owned = std::move(fItems[static_cast<size_t>(i)].Screen);
  fItems.erase(fItems.begin() + i);
  return owned;
}

void TBildschirmList::Clear() {
  while (!fItems.empty()) fItems.pop_back();
}

void TBildschirmList::Assign(const TBildschirmList& source) {
  Clear();
  for (const auto& e : source.fItems) {
    auto screen = std::make_unique<TBildschirm>();
    screen->Assign(*e.Screen);
    Add(e.Key, std::move(screen));
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

TBasis::~TBasis() = default;

// Index, Link, the record addresses and the fix-up lists are not copied; a copy keeps its own
// values of these.
void TBasis::Assign(const TBasis& source) {
  Breite = source.Breite;
  Hoehe = source.Hoehe;
  X = source.X;
  Y = source.Y;
  Name = source.Name;
  Unterbildschirme.Assign(source.Unterbildschirme);
  Buttons.Assign(source.Buttons);
}

TText::TText() {
  // Height 8 is one row of Zeile(), which divides Y by 8.
  Hoehe = 8;
  Link = std::make_unique<TVarVerbindung>(this);
}

std::unique_ptr<TBasis> TText::Clone() const {
  auto copy = std::make_unique<TText>();
  copy->Assign(*this);
  return copy;
}

void TText::Assign(const TBasis& source) {
  TBasis::Assign(source);
  // Any object gives the base fields; only a TText source also gives Text and Laenge.
  if (const auto* text = dynamic_cast<const TText*>(&source)) {
    Text = text->Text;
    Laenge = text->Laenge;
  }
}

TZustandVar::TZustandVar() { Link = std::make_unique<TVarVerbindung>(this); }

std::unique_ptr<TBasis> TZustandVar::Clone() const {
  auto copy = std::make_unique<TZustandVar>();
  copy->Assign(*this);
  return copy;
}

std::unique_ptr<TBasis> TGrafik::Clone() const {
  auto copy = std::make_unique<TGrafik>();
  copy->Assign(*this);
  return copy;
}

void TGrafik::Assign(const TBasis& source) {
  TBasis::Assign(source);
  // Only the bitmap is copied. PackedData, the counts and DataPointerPos keep the target's values
  // until a Pack call renews them.
  if (const auto* grafik = dynamic_cast<const TGrafik*>(&source)) Bitmap = grafik->Bitmap;
}

void TGrafik::PackBitmap8() {
  const int w = Bitmap.Width, h = Bitmap.Height;
  // The size is taken from the bitmap as a byte, and PackedData is cleared before the bits are
  // set.
  Breite = static_cast<uint8_t>(w);
  Hoehe = static_cast<uint8_t>(h);
  // Rounds up to whole bytes: a width of 10 gives 2 bytes a row.
  const int rowBytes = (w + 7) / 8;
  PackedData.assign(static_cast<size_t>(rowBytes) * h, 0);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      if (Bitmap.Pixel(x, r) == TMonoBitmap::clBlack)
        PackedData[static_cast<size_t>(r) * rowBytes + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
  // This always equals PackedData.size().
  PackedCount8 = rowBytes * h;
}

void TGrafik::UnpackBitmap8() {
  const int w = Breite, h = Hoehe;
  const int rowBytes = (w + 7) / 8;
  // The bitmap starts all white, so only set bits make black pixels.
  Bitmap.SetSize(w, h, TMonoBitmap::clWhite);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(r) * rowBytes + x / 8;
      // The bound check keeps short PackedData from being read past its end; pixels beyond it stay
      // white.
      if (at < PackedData.size() && (PackedData[at] >> (x % 8)) & 1) Bitmap.SetPixel(x, r, TMonoBitmap::clBlack);
    }
}

void TGrafik::PackBitmap6() {
  const int w = Bitmap.Width, h = Bitmap.Height;
  Breite = static_cast<uint8_t>(w);
  Hoehe = static_cast<uint8_t>(h);
  // Six pixels per byte: a width of 10 gives 2 bytes a row.
  const int rowBytes = (w + 5) / 6;
  PackedData.assign(static_cast<size_t>(rowBytes) * h, 0);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      if (Bitmap.Pixel(x, r) == TMonoBitmap::clBlack)
        PackedData[static_cast<size_t>(r) * rowBytes + x / 6] |= static_cast<uint8_t>(1u << (5 - x % 6));
  PackedCount6 = rowBytes * h;
}

std::unique_ptr<TBasis> TLine::Clone() const {
  auto copy = std::make_unique<TLine>();
  copy->Assign(*this);
  return copy;
}

std::unique_ptr<TBasis> TWertVar::Clone() const {
  auto copy = std::make_unique<TWertVar>();
  copy->Assign(*this);
  return copy;
}

// A tag value that names no enumerator matches no case and falls through to nullptr.
std::unique_ptr<TBasis> CreateObjekt(TObjektArt art) {
  switch (art) {
    case TObjektArt::WertVar:
      return std::make_unique<TWertVar>();
    case TObjektArt::ZustandVar:
      return std::make_unique<TZustandVar>();
    case TObjektArt::Grafik:
      return std::make_unique<TGrafik>();
    case TObjektArt::Text:
      return std::make_unique<TText>();
    case TObjektArt::Line:
      return std::make_unique<TLine>();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TBildschirmObjekteList

TBildschirmObjekteList::TBildschirmObjekteList() = default;
TBildschirmObjekteList::~TBildschirmObjekteList() { Clear(); }

TBasis* TBildschirmObjekteList::Add(const std::string& key, std::unique_ptr<TBasis> object) {
  // New objects go to the end, which is the last place in the drawing order.
  fItems.push_back({key, std::move(object)});
  return fItems.back().Object.get();
}

int TBildschirmObjekteList::IndexOf(const TBasis* object) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].Object.get() == object) return static_cast<int>(i);
  return -1;
}

bool TBildschirmObjekteList::Remove(const TBasis* object) {
  int i = IndexOf(object);
  if (i < 0) return false;
  // Erasing the unique_ptr frees the object.
  fItems.erase(fItems.begin() + i);
  return true;
}

void TBildschirmObjekteList::Clear() {
  while (!fItems.empty()) fItems.pop_back();
}

void TBildschirmObjekteList::Assign(const TBildschirmObjekteList& source) {
  Clear();
  // Clone keeps each object's own class; the keys are copied as they stand, so duplicates stay.
  for (const auto& e : source.fItems) Add(e.Key, e.Object->Clone());
}

// ---------------------------------------------------------------------------------------------
// TBildschirm, references

TBildschirm::TBildschirm() = default;
TBildschirm::~TBildschirm() {
  // Objects first, then the screen's own keys, as the owner frees them.
  Objekte.Clear();
  DefaultButtons.Clear();
}

void TBildschirm::Assign(const TBildschirm& source) {
  Name = source.Name;
  InternalName = source.InternalName;
  // ScreenAddress is copied too, so the copy carries the source's address.
  ScreenAddress = source.ScreenAddress;
  Objekte.Assign(source.Objekte);
  DefaultButtons.Assign(source.DefaultButtons);
}

void TBildschirmNamesToReferences::AddReference(const std::string& name, TBildschirm* screen) {
  // A null screen is ignored. Names may repeat, and FindBildschirm then gives the first.
  if (screen) fItems.push_back({name, screen});
}

TBildschirm* TBildschirmNamesToReferences::FindBildschirm(const std::string& name) const {
  for (const auto& e : fItems)
    if (e.Name == name) return e.Screen;
  return nullptr;
}

bool TBildschirmNamesToReferences::Contains(const TBildschirm* screen) const {
  for (const auto& e : fItems)
    if (e.Screen == screen) return true;
  return false;
}

void TBildschirmNamesToReferences::RemoveReference(const TBildschirm* screen) {
  // Removes every entry with this pointer, under whatever name it was filed.
  std::erase_if(fItems, [screen](const Entry& e) { return e.Screen == screen; });
}

// ---------------------------------------------------------------------------------------------
// TZustandsListe

TZustandsListe::TZustandsListe() {
  // The options name the default pair; without options it is "Ein" / "Aus".
  std::string ein = TranslateText("Ein"), aus = TranslateText("Aus");
  // Only when GOptionFile is set may GetDisplayOnOffTexts replace the translated defaults.
  if (GOptionFile) GetDisplayOnOffTexts(ein, aus);
  Add(ein, aus);
}

// The list starts with exactly this pair and without the default one.
TZustandsListe::TZustandsListe(const std::string& einText, const std::string& ausText) { Add(einText, ausText); }

void TZustandsListe::Add(const std::string& einText, const std::string& ausText) {
  TZustand pair;
  pair.EinText = einText;
  pair.AusText = ausText;
  Items.push_back(std::move(pair));
}

// Each overload only clears the list, which frees its entries.
void FreeListAndObjects(TBildschirmList& list) { list.Clear(); }
void FreeListAndObjects(TBildschirmObjekteList& list) { list.Clear(); }
void FreeListAndObjects(TButtonListe& list) { list.Clear(); }

}  // namespace zyn
