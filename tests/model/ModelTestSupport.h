/*
 * Gives the model tests four kinds of help. WriteBytes and ReadBytes run an object's WriteData and
 * ReadData through an in-memory stream. WithLastValueSpoilt damages one object's record inside a
 * larger stream. MakeNames builds a TUniqueNames whose time comes from a TFixedClock. TTestProject
 * answers the IModelLookup queries from the control modules added with AddStm, each with its own
 * module, flag, clock, text and group lists, plus a map of command lists. Look-ups by name scan
 * the control modules in the order they were added and take the first hit.
 */
#pragma once
// Helpers of the model tests: stream round trips, predictable names and a small project of
// control modules that answers the model's look-ups.

#include "model/LinkMaintenance.h"
#include "model/ModelLookup.h"
#include "model/ModelText.h"
#include "model/ModulListe.h"
#include "model/ObjektListen.h"
#include "model/UniqueNames.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace zyn::test {

// The writer lives in its own block, so it is destroyed before Bytes() is taken, and the bytes are
// read only once the writer is done with the stream.
template <class T>
std::vector<uint8_t> WriteBytes(const T& object) {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    object.WriteData(writer);
  }
  return stream.Bytes();
}

template <class T>
void ReadBytes(T& object, const std::vector<uint8_t>& bytes) {
  // Any error the reader raises reaches the caller; the module tests rely on this for a record cut
  // within its names.
  TMemoryStream stream(bytes);
  TReader reader(stream);
  object.ReadData(reader);
}

// The stream bytes with the record of the object spoilt in its last value, a one-byte integer:
// its type byte becomes "False" and its payload goes, so a reader fails on that value and the next
// value in the stream is the one after the record.
template <class T>
std::vector<uint8_t> WithLastValueSpoilt(std::vector<uint8_t> bytes, const T& object) {
  // The object is written once more on its own to find its record, and std::search takes the first
  // place where those bytes occur. A record that is not found, or whose end is not a type byte
  // plus one payload byte, throws std::logic_error. Example: a record ending in vaInt8, 99 leaves
  // the stream ending there in vaFalse, one byte shorter.
  const std::vector<uint8_t> record = WriteBytes(object);
  const auto at = std::search(bytes.begin(), bytes.end(), record.begin(), record.end());
  if (at == bytes.end() || record.size() < 2 || record[record.size() - 2] != uint8_t(TValueType::vaInt8))
    throw std::logic_error("the record does not end in a one-byte integer in these bytes");
  // The type byte of the last value sits two bytes before the record's end, its payload one byte
  // before.
  const auto last = at + static_cast<std::ptrdiff_t>(record.size()) - 2;
  *last = uint8_t(TValueType::vaFalse);
  // Only the single payload byte is erased, so every later byte moves down by one.
  bytes.erase(last + 1);
  return bytes;
}

// A registry whose clock stands still at 08.12.2026 19:15:03 unless moved.
struct TFixedClock {
  // Tests may change Now between calls to get names with another time.
  TNameTime Now{2026, 12, 8, 19, 15, 3};
};

// The lambda holds the clock by reference, so the clock must outlive the returned names; the
// second source always yields 42.
inline TUniqueNames MakeNames(TFixedClock& clock) {
  return TUniqueNames([&clock] { return clock.Now; }, [] { return 42; });
}

// One control module of the test project.
struct TTestStm {
  std::string Name;
  int Nummer = 0;
  TModulListe Module;
  TMerkerListe Merker;
  TUhrenListe Uhren;
  TTextListe Texte;
  TGruppenListe Gruppen;
  // Returns pointers into this object, so they hold only while it lives.
  TStmListen Lists() { return {&Module, &Merker, &Uhren, &Texte, &Gruppen}; }
};

class TTestProject : public IModelLookup {
 public:
  // Each control module sits behind a unique_ptr, so the references AddStm hands out and the
  // pointers from Lists stay valid as the vector grows.
  std::vector<std::unique_ptr<TTestStm>> Stms;
  // command list name -> command number -> texts
  std::map<std::string, std::map<int, TCommandTexts>> Commands;

  // Names and numbers are not checked for duplicates; the look-ups then find the one added first.
  TTestStm& AddStm(int nummer, const std::string& name) {
    auto stm = std::make_unique<TTestStm>();
    stm->Nummer = nummer;
    stm->Name = name;
    Stms.push_back(std::move(stm));
    return *Stms.back();
  }
  // Linear scan; nullptr when no control module has that name.
  TTestStm* ByName(const std::string& name) const {
    for (const auto& s : Stms) {
      if (s->Name == name) return s.get();
    }
    return nullptr;
  }
  TTestStm* ByNummer(int nummer) const {
    for (const auto& s : Stms) {
      if (s->Nummer == nummer) return s.get();
    }
    return nullptr;
  }

  // -1 for an unknown name.
  int StmNummerByName(const std::string& stmName) const override {
    const TTestStm* s = ByName(stmName);
    return s ? s->Nummer : -1;
  }
  TModul* FindModulInStm(const std::string& stmName, const std::string& modulName) const override {
    const TTestStm* s = ByName(stmName);
    return s ? s->Module.FindByInternalName(modulName) : nullptr;
  }
  TAusgang* FindAusgangInStm(const std::string& stmName, const std::string& kanalName) const override {
    const TTestStm* s = ByName(stmName);
    return s ? s->Module.FindAusgang(kanalName) : nullptr;
  }
  TModul* FindModul(const std::string& modulName) const override {
    for (const auto& s : Stms) {
      if (TModul* m = s->Module.FindByInternalName(modulName)) return m;
    }
    return nullptr;
  }
  // The out-parameter may be null. It is written only when a channel is found, and then names the
  // module in that control module's list that holds the input.
  TEingang* FindEingang(const std::string& name, TModul** modul) const override {
    for (const auto& s : Stms) {
      if (TEingang* k = s->Module.FindEingang(name)) {
        if (modul) *modul = s->Module.FindModulOfEingang(name);
        return k;
      }
    }
    return nullptr;
  }
  TAusgang* FindAusgang(const std::string& name, TModul** modul) const override {
    for (const auto& s : Stms) {
      if (TAusgang* k = s->Module.FindAusgang(name)) {
        if (modul) *modul = s->Module.FindModulOfAusgang(name);
        return k;
      }
    }
    return nullptr;
  }
  TMerker* FindMerker(const std::string& name) const override {
    for (const auto& s : Stms) {
      if (TMerker* m = s->Merker.FindByInternalName(name)) return m;
    }
    return nullptr;
  }
  TUhr* FindUhr(const std::string& name) const override {
    for (const auto& s : Stms) {
      if (TUhr* u = s->Uhren.FindByInternalName(name)) return u;
    }
    return nullptr;
  }
  TGruppe* FindGruppeByAddress(int stmNummer, int number) const override {
    const TTestStm* s = ByNummer(stmNummer);
    return s ? s->Gruppen.FindByAddress(number) : nullptr;
  }
  TMerker* FindMerkerByAddress(int stmNummer, int number) const override {
    const TTestStm* s = ByNummer(stmNummer);
    return s ? s->Merker.FindByAddress(number) : nullptr;
  }
  TModul* FindModulByKennung(int stmNummer, const std::string& kennung, int address) const override {
    const TTestStm* s = ByNummer(stmNummer);
    return s ? s->Module.FindModul(kennung, address) : nullptr;
  }
  // List names match without regard to case, and the first matching list decides. A command
  // missing from that list gives false even if another key has the same upper-case form. On false,
  // result is left as it was.
  bool FindCommand(const std::string& listName, int command, TCommandTexts& result) const override {
    for (const auto& [name, commands] : Commands) {
      if (UpperCase(name) != UpperCase(listName)) continue;
      auto it = commands.find(command);
      if (it == commands.end()) return false;
      result = it->second;
      return true;
    }
    return false;
  }
  // The same case-insensitive match as FindCommand; an empty map has no lists.
  bool HasCommandList(const std::string& listName) const override {
    for (const auto& entry : Commands)
      if (UpperCase(entry.first) == UpperCase(listName)) return true;
    return false;
  }
};

}  // namespace zyn::test
