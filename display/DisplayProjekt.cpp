/*
 * Holds the project's displays, owned in the order they were added, together with the address pool
 * they take their numbers from. New displays take the lowest free address and mark it used, and
 * removal releases the switch number. CopyFrom makes a header-only working copy, and MergeInto
 * writes such a copy back onto the project, matching displays by InternalName. CompileAll runs the
 * one shared compiler over every display.
 */
#include "display/DisplayProjekt.h"

#include "display/CompilerDisplay.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"

#include <algorithm>
#include <cstdio>

namespace zyn {

void TDisplayAdressen::SetRange(int minAddress, int maxAddress) {
  MinAddress = minAddress;
  MaxAddress = maxAddress;
  // One flag per address: SetRange(0, 15) gives 16 flags. A reversed range gives none, and
  // FindFree then returns -1.
  Used.assign(maxAddress >= minAddress ? static_cast<size_t>(maxAddress - minAddress + 1) : 0, false);
}

bool TDisplayAdressen::IsUsed(int address) const {
  // Addresses outside the range read as unused, and SetUsed ignores them.
  return address >= MinAddress && address <= MaxAddress && Used[static_cast<size_t>(address - MinAddress)];
}

void TDisplayAdressen::SetUsed(int address, bool used) {
  if (address >= MinAddress && address <= MaxAddress) Used[static_cast<size_t>(address - MinAddress)] = used;
}

int TDisplayAdressen::FindFree() const {
  for (int a = MinAddress; a <= MaxAddress; ++a)
    if (!IsUsed(a)) return a;
  return -1;
}

// The pool starts with address 0 alone.
TDisplayProjekt::TDisplayProjekt() : fCompiler(std::make_unique<TDispCompiler>()) { Adressen.SetRange(0, 0); }

TDisplayProjekt::~TDisplayProjekt() { Clear(); }

TDisplayObjekt* TDisplayProjekt::Find(const std::string& internalName) const {
  for (const auto& d : fItems)
    if (d->InternalName == internalName) return d.get();
  return nullptr;
}

TDisplayObjekt* TDisplayProjekt::Add(std::unique_ptr<TDisplayObjekt> display) {
  display->Projekt = this;
  fItems.push_back(std::move(display));
  return fItems.back().get();
}

TDisplayObjekt* TDisplayProjekt::AddNewDisplay() {
  // The address is marked used only once the display is built. With 0 and 1 taken, the new display
  // gets 2 and the name "Display 2".
  const int address = Adressen.FindFree();
  if (address < 0) return nullptr;
  auto display = std::make_unique<TDisplayObjekt>();
  display->InternalName = DispUniqueNames.NewName();
  display->Adresse = address;
  display->DisplayName = FormatNumber(TranslateText("Display %1.1d"), address);
  Adressen.SetUsed(address, true);
  return Add(std::move(display));
}

bool TDisplayProjekt::Remove(TDisplayObjekt* display) {
  auto it = std::find_if(fItems.begin(), fItems.end(), [display](const auto& d) { return d.get() == display; });
  if (it == fItems.end()) return false;
  // The pool holds the switch number (the low four bits); bit 4 of the address is kept beside it.
  // Freeing the whole address would miss the pool for a display with bit 4 set, and its number
  // would stay taken after the display is gone.
  Adressen.SetUsed(display->Adresse & 15, false);
  fItems.erase(it);
  return true;
}

void TDisplayProjekt::Clear() {
  while (!fItems.empty()) fItems.pop_back();
}

bool TDisplayProjekt::CompileAll(std::vector<std::string>* messages) {
  bool allCompiled = true;
  for (const auto& display : fItems) {
    // The one compiler is pointed at each display in turn. A failure is recorded and the loop goes
    // on with the rest.
    fCompiler->Display = display.get();
    if (!fCompiler->CompileDisplay()) {
      allCompiled = false;
      if (messages) messages->push_back(fCompiler->LastError());
    }
  }
  // Cleared so the compiler keeps no pointer into the list.
  fCompiler->Display = nullptr;
  return allCompiled;
}

void TDisplayProjekt::CopyFrom(const TDisplayProjekt& source) {
  Clear();
  Adressen = source.Adressen;
  for (const auto& d : source.fItems) {
    auto copy = std::make_unique<TDisplayObjekt>();
    copy->CopyHeaderFrom(*d);
    Add(std::move(copy));
  }
}

void TDisplayProjekt::MergeInto(TDisplayProjekt& target) const {
  // The pool is taken wholesale from the copy, so the erasing below frees no address.
  target.Adressen = Adressen;
  if (fItems.empty()) {
    target.Clear();
    return;
  }
  for (const auto& d : fItems) {
    if (TDisplayObjekt* existing = target.Find(d->InternalName)) {
      // Existing displays get only their header assigned and keep their screens. New ones are
      // built by InitNew.
      d->AssignHeaderTo(*existing);
      continue;
    }
    auto display = std::make_unique<TDisplayObjekt>();
    display->CopyHeaderFrom(*d);
    display->Projekt = &target;
    display->InitNew(target);
    target.Add(std::move(display));
  }
  // Walked backwards so erasing does not skip the next display. Displays the copy no longer holds
  // are dropped.
  for (size_t i = target.fItems.size(); i-- > 0;)
    if (!Find(target.fItems[i]->InternalName)) target.fItems.erase(target.fItems.begin() + static_cast<long>(i));
}

}  // namespace zyn
