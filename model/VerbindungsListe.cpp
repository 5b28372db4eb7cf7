/*
 * Keeps a program's links as an ordered list of entries, each pairing a key text with a link the
 * list owns, and keeps the links of one source function number together as a block. Add,
 * AddCheckDuplicate and InsertLink place a link inside or at the end of its block through
 * InsertPosition, while InsertAt places it anywhere; all of them set Parent and run CheckLogic
 * first. Each key is derived from the display text; it is written with its link and rebuilt by Add
 * on reading. When a module, flag, clock, text or group is renumbered or deleted, RemapLinks and
 * the Deleted methods walk the list backwards to rewrite references, drop conditions, clear else
 * targets or erase links.
 */
#include "model/VerbindungsListe.h"

#include "model/ModelText.h"
#include "model/base/Filer.h"

#include <algorithm>

namespace zyn {

namespace {

// Kinds 1 and 2 carry a condition table, and kind 2 also has an else target, as FindDuplicate and
// ObjectDeleted test.
bool IsLogicLink(const TVerbindung& link) { return link.Kind() == 1 || link.Kind() == 2; }

// Compares only object type and control module; callers compare the address or channel themselves.
bool EndpointIs(const TLinkEndpoint& e, int objType, int stm) { return e.ObjType() == objType && e.StmNummer() == stm; }

}  // namespace

// Gives nullptr for any index outside 0..Count()-1; the list keeps ownership.
TVerbindung* TVerbindungsListe::GetVerbindung(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fEntries[static_cast<size_t>(index)].link.get();
}

// Matches by pointer identity, not by content, and gives -1 when the link is not in the list.
int TVerbindungsListe::IndexOf(const TVerbindung* link) const {
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (fEntries[i].link.get() == link) return static_cast<int>(i);
  }
  return -1;
}

// Finds the first entry with this source function number and the end of the run that follows it. A
// requested index within first..end is kept, and any other goes to end; with no such entry the
// link is appended. Example: function numbers 3,3,5,5,5,7 and event 5 give first 2 and end 5, so
// requested 4 stays 4 and requested 0 becomes 5.
int TVerbindungsListe::InsertPosition(int event, int requested) const {
  int first = -1;
  for (int i = 0; i < Count() && first < 0; ++i) {
    if (fEntries[static_cast<size_t>(i)].link->Source().FunctionNumber() == event) first = i;
  }
  if (first < 0) return Count();
  int end = Count();
  for (int i = first + 1; i < Count(); ++i) {
    if (fEntries[static_cast<size_t>(i)].link->Source().FunctionNumber() != event) {
      end = i;
      break;
    }
  }
  if (first <= requested && requested <= end) return requested;
  return end;
}

// Takes ownership of the link; the returned index is where it landed, which may differ from the
// requested one.
int TVerbindungsListe::Place(std::unique_ptr<TVerbindung> link, std::string key, int requested) {
  const int position = InsertPosition(link->Source().FunctionNumber(), requested);
  fEntries.insert(fEntries.begin() + position, Entry{std::move(key), std::move(link)});
  return position;
}

// Passing Count() as the request puts the link at the end of its function's block, or at the end
// of the list when no block exists.
int TVerbindungsListe::Add(std::unique_ptr<TVerbindung> link) {
  link->Parent = Parent;
  link->CheckLogic();
  std::string key = AnsiUpperCase(link->GetDisplayText());
  return Place(std::move(link), std::move(key), Count());
}

// A duplicate is still added, and FindDuplicate only sets its Duplicate flag. The flag is reset
// here first because FindDuplicate never clears it.
int TVerbindungsListe::AddCheckDuplicate(std::unique_ptr<TVerbindung> link) {
  link->Duplicate = false;
  FindDuplicate(link.get());
  return Add(std::move(link));
}

int TVerbindungsListe::InsertLink(int index, std::unique_ptr<TVerbindung> link) {
  link->Parent = Parent;
  link->CheckLogic();
  // Unlike Add, the key gets the target's control module number appended in decimal after the
  // uppercased text.
  std::string key = AnsiUpperCase(link->GetDisplayText()) + std::to_string(link->Target().StmNummer());
  return Place(std::move(link), std::move(key), index);
}

// Ignores the function blocks: the index is only clamped to 0..Count(), and the key is the display
// text as it stands, not uppercased.
int TVerbindungsListe::InsertAt(int index, std::unique_ptr<TVerbindung> link) {
  link->Parent = Parent;
  link->CheckLogic();
  std::string key = link->GetDisplayText();
  const int position = std::clamp(index, 0, Count());
  fEntries.insert(fEntries.begin() + position, Entry{std::move(key), std::move(link)});
  return position;
}

// Hands ownership back to the caller without destroying the link; gives nullptr when the link is
// not in the list.
std::unique_ptr<TVerbindung> TVerbindungsListe::Extract(TVerbindung* link) {
  const int index = IndexOf(link);
  if (index < 0) return nullptr;
  std::unique_ptr<TVerbindung> owned = std::move(fEntries[static_cast<size_t>(index)].link);
  fEntries.erase(fEntries.begin() + index);
  return owned;
}

// Going through Add rebuilds the key, runs CheckLogic again and moves the link to the end of its
// current function's block.
void TVerbindungsListe::ReinsertLink(TVerbindung* link) {
  std::unique_ptr<TVerbindung> owned = Extract(link);
  if (owned) Add(std::move(owned));
}

// Erasing the entry destroys the link because the list owns it, so any pointer to it held
// elsewhere dangles afterwards.
bool TVerbindungsListe::Remove(TVerbindung* link) {
  const int index = IndexOf(link);
  if (index < 0) return false;
  fEntries.erase(fEntries.begin() + index);
  return true;
}

// Indexes out of range are ignored.
void TVerbindungsListe::DeleteAt(int index) {
  if (index >= 0 && index < Count()) fEntries.erase(fEntries.begin() + index);
}

// Counts the hidden entries up to and including index and subtracts them; an index past the end is
// clamped to the last entry. Example: with entry 1 hidden among entries 0..3, index 3 gives 3 - 1
// = 2.
int TVerbindungsListe::VisibleIndex(int index) const {
  if (fEntries.empty()) return -1;
  if (index > Count() - 1) index = Count() - 1;
  int hidden = 0;
  for (int i = 0; i <= index; ++i) {
    if (fEntries[static_cast<size_t>(i)].link->Hidden() != 0) ++hidden;
  }
  return index - hidden;
}

// Both sides are uppercased, so a key stored in any case matches; logic links always give -1.
int TVerbindungsListe::IndexOfText(TVerbindung* link) const {
  if (IsLogicLink(*link)) return -1;
  const std::string text = AnsiUpperCase(link->GetDisplayText());
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (AnsiUpperCase(fEntries[i].key) == text) return static_cast<int>(i);
  }
  return -1;
}

// Gives the index of the first other link of the same kind with equal source and target. For logic
// kinds, the sorted conditions must also agree in count and in their first five bytes (type,
// control module, module address, channel, state), so code and channel name are not compared. Kind
// 2 also needs equal else targets.
int TVerbindungsListe::FindDuplicate(TVerbindung* link) {
  for (size_t i = 0; i < fEntries.size(); ++i) {
    TVerbindung* p = fEntries[i].link.get();
    if (p == link || p->Kind() != link->Kind()) continue;
    if (!LinkEndpointsEqual(*p, *link)) continue;
    bool duplicate = true;
    if (link->Kind() == 1 || link->Kind() == 2) {
      // Conditions compare in their sorted order, sorted on copies: the duplicate check changes no
      // link. Sorting the links themselves would reorder the conditions the user entered, in the
      // saved project and in the printed documentation, each time a project is built.
      TVerbindung mine(false), theirs(false);
      mine.CopyRecordFrom(*link);
      theirs.CopyRecordFrom(*p);
      mine.SortLogic();
      theirs.SortLogic();
      duplicate = mine.GetLogicCount() == theirs.GetLogicCount();
      // After sorting, equal condition sets sit in the same slots, so a slot-by-slot compare over
      // all 51 entries suffices.
      for (int e = 0; e < kLogicEntryCount && duplicate; ++e) {
        for (int b = 0; b < 5 && duplicate; ++b) {
          if (mine.Logic(e).Bytes()[b] != theirs.Logic(e).Bytes()[b]) duplicate = false;
        }
      }
      if (duplicate && link->Kind() == 2) duplicate = ElseEndpointsEqual(*p, *link);
    }
    if (duplicate) {
      link->Duplicate = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TVerbindungsListe::SetParents() {
  for (auto& entry : fEntries) entry.link->Parent = Parent;
}

// Each stored key is dropped, and Add rebuilds it and places the link at the end of its function's
// block, so the order read can differ from the file's order when a function's links were not
// contiguous.
void TVerbindungsListe::ReadData(TReader& reader) {
  Clear();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto link = std::make_unique<TVerbindung>(false);
    reader.ReadString();  // the key text is computed again
    link->ReadData(reader);
    link->Parent = Parent;
    Add(std::move(link));
  }
  reader.ReadListEnd();
}

// Writes each key before its link, the order ReadData reads them in.
void TVerbindungsListe::WriteData(TWriter& writer) const {
  writer.WriteListBegin();
  for (const auto& entry : fEntries) {
    writer.WriteString(entry.key);
    entry.link->WriteData(writer);
  }
  writer.WriteListEnd();
}

void TVerbindungsListe::RefreshKeys() {
  for (int i = 0; i < Count(); ++i) RefreshKey(i);
}

// Needs an index within 0..Count()-1, which is not checked. The key becomes the plain uppercased
// display text, so the number suffix of a key made by InsertLink is dropped here.
void TVerbindungsListe::RefreshKey(int index) {
  Entry& entry = fEntries[static_cast<size_t>(index)];
  entry.key = AnsiUpperCase(entry.link->GetDisplayText());
}

// The single-number form, wrapped as a one-entry map.
void TVerbindungsListe::RemapLinks(int stm, int kind, int logicType, int oldNumber, int newNumber) {
  RemapLinks(stm, kind, TRenumberMap{TRenumbering{logicType, oldNumber, newNumber, nullptr}});
}

namespace {

// The entry of the map for a number as it was before the change; nullptr when it does not move.
const TRenumbering* Renumbered(const TRenumberMap& map, int number, int logicType = -1) {
  // The first match wins; a logicType of -1 accepts an entry of any logic type.
  for (const TRenumbering& r : map) {
    if (r.OldNumber == number && (logicType < 0 || r.LogicType == logicType)) return &r;
  }
  return nullptr;
}

}  // namespace

// Kinds 0..7 are module base classes and remap by module address, while the flag, clock, text and
// group kinds remap by channel number. Only references within the given control module change.
// Each field is looked up once by its value from before the change, so swapping two numbers in one
// map does not let one change overwrite the other.
void TVerbindungsListe::RemapLinks(int stm, int kind, const TRenumberMap& map) {
  if (map.empty()) return;
  const bool modul = kind >= 0 && kind < 8;
  for (int i = Count() - 1; i >= 0; --i) {
    TVerbindung& link = *fEntries[static_cast<size_t>(i)].link;
    bool textChanged = false;
    if (IsLogicLink(link)) {
      for (int n = 0; n < kLogicEntryCount; ++n) {
        TLogicEntry e = link.Logic(n);
        if (e.StmNummer() != stm) continue;
        const int type = e.LogicType();
        // A module's input conditions use types 1..16, two per base class, and the map entry must
        // carry the same logic type.
        if (modul && type >= 1 && type <= 16) {
          if (const TRenumbering* r = Renumbered(map, e.ModulAdresse(), type)) {
            // Example: base class 2 moved to address 20 gets type 2*2+1+1 = 6, and moved to
            // address 4 it gets type 5.
            e.SetModulAdresse(r->NewNumber);
            // The input-type code tells the halves of the address range apart: a module that
            // moves across address 15 takes the code of its new half.
            e.SetLogicType(2 * kind + 1 + (r->NewNumber > 15 ? 1 : 0));
          }
        } else if (modul && type == kind + 17) {
          // Output conditions (type kind + 17) match by address alone, whatever logic type the map
          // entry carries.
          if (const TRenumbering* r = Renumbered(map, e.ModulAdresse())) e.SetModulAdresse(r->NewNumber);
        } else if ((type == kObjMerker || type == kObjUhr) && type == kind) {
          // Flag and clock conditions match by channel, and only when the renumbered kind is their
          // own type.
          if (const TRenumbering* r = Renumbered(map, e.KanalNummer())) e.SetKanalNummer(r->NewNumber);
        }
      }
    }
    // These are views into the link's header, so setting a field through them changes the link
    // itself.
    TLinkEndpoint endpoints[3] = {link.Source(), link.Target(), link.ElseTarget()};
    for (int k = 0; k < 3; ++k) {
      TLinkEndpoint& e = endpoints[k];
      if (k == 2 && !e.Present()) continue;  // a cleared else target refers to nothing
      // A module's channels seen as input flags (type base class + 8) move with the module.
      const bool inputFlag = modul && e.ObjType() == kind + 8 && e.StmNummer() == stm;
      if (!EndpointIs(e, kind, stm) && !inputFlag) continue;
      if (modul) {
        if (const TRenumbering* r = Renumbered(map, e.ModulAdresse())) {
          e.SetModulAdresse(r->NewNumber);
          textChanged = true;
        }
      } else if (kind == kObjMerker || kind == kObjUhr || kind == kObjAnzeigetext || kind == kObjGruppe) {
        if (const TRenumbering* r = Renumbered(map, e.KanalNummer())) {
          e.SetKanalNummer(r->NewNumber);
          textChanged = true;
        }
      }
    }
    // Only a changed endpoint refreshes the key; changed conditions leave it as it is.
    if (textChanged) RefreshKey(i);
  }
}

// Walking backwards lets an erase leave the indexes still to visit unchanged; the return value is
// how many links went.
int TVerbindungsListe::DeleteGeneratedLinks() {
  int count = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    if (fEntries[static_cast<size_t>(i)].link->IsGenerated()) {
      fEntries.erase(fEntries.begin() + i);
      ++count;
    }
  }
  return count;
}

// Erases each link whose target, or for kind 2 whose else target, is this object by type, control
// module and channel number; the source is not checked. Returns the number of links erased.
int TVerbindungsListe::ObjectDeleted(int stm, int objType, int number) {
  int count = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    const TVerbindung& link = *fEntries[static_cast<size_t>(i)].link;
    const bool target = EndpointIs(link.Target(), objType, stm) && link.Target().KanalNummer() == number;
    const bool elseTarget =
        link.Kind() == 2 && EndpointIs(link.ElseTarget(), objType, stm) && link.ElseTarget().KanalNummer() == number;
    if (target || elseTarget) {
      fEntries.erase(fEntries.begin() + i);
      ++count;
    }
  }
  return count;
}

int TVerbindungsListe::GruppeDeleted(int stm, int group) { return ObjectDeleted(stm, kObjGruppe, group); }

int TVerbindungsListe::TextDeleted(int stm, int text) { return ObjectDeleted(stm, kObjAnzeigetext, text); }

// The deletions remove each condition of the object as the link removes a condition: by its text
// (RemoveLogicEntry).
int TVerbindungsListe::MerkerDeleted(int stm, int flag) {
  int count = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    TVerbindung* link = fEntries[static_cast<size_t>(i)].link.get();
    if (IsLogicLink(*link)) {
      int removed = 0;
      for (int n = 0; n < kLogicEntryCount; ++n) {
        const TLogicEntry e = link->Logic(n);
        if (e.StmNummer() == stm && e.LogicType() == kObjMerker && e.KanalNummer() == flag) {
          ++removed;
          link->RemoveLogicEntry(link->GetLogicEntryText(n));
        }
      }
      // The count adds removed conditions and erased target links alike.
      count += removed;
      // Each logic link that keeps a condition is sorted here, including one this flag did not
      // touch.
      if (link->GetLogicCount() > 0) {
        link->SortLogic();
      } else if (removed > 0) {
        // A logic link left without any condition would switch its target whatever the flag
        // stood for: it goes, as after a deleted clock. The delete question names it.
        fEntries.erase(fEntries.begin() + i);
        continue;
      }
    }
    // An else target on the flag is cleared and the link stays, while a target on the flag erases
    // the whole link.
    if (link->Kind() == 2 && EndpointIs(link->ElseTarget(), kObjMerker, stm) &&
        link->ElseTarget().KanalNummer() == flag) {
      link->RemoveElseTarget();
    }
    if (EndpointIs(link->Target(), kObjMerker, stm) && link->Target().KanalNummer() == flag) {
      ++count;
      fEntries.erase(fEntries.begin() + i);
    }
  }
  return count;
}

int TVerbindungsListe::UhrDeleted(int stm, int clock) {
  int count = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    TVerbindung* link = fEntries[static_cast<size_t>(i)].link.get();
    // A clock appears only in conditions, so plain links are skipped and the count covers
    // conditions alone.
    if (!IsLogicLink(*link)) continue;
    int removed = 0;
    for (int n = 0; n < kLogicEntryCount; ++n) {
      const TLogicEntry e = link->Logic(n);
      if (e.StmNummer() == stm && e.LogicType() == kObjUhr && e.KanalNummer() == clock) {
        ++removed;
        link->RemoveLogicEntry(link->GetLogicEntryText(n));
      }
    }
    count += removed;
    if (link->GetLogicCount() > 0) {
      link->SortLogic();
    } else if (removed > 0) {
      // Only a link that this clock left without conditions goes; one that had none before
      // has nothing to do with the clock.
      fEntries.erase(fEntries.begin() + i);
    }
  }
  return count;
}

int TVerbindungsListe::ModulDeleted(int stm, int baseClass, int logicType, int address) {
  int count = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    TVerbindung* link = fEntries[static_cast<size_t>(i)].link.get();
    if (IsLogicLink(*link)) {
      int removed = 0;
      for (int n = 0; n < kLogicEntryCount; ++n) {
        const TLogicEntry e = link->Logic(n);
        // A condition goes when it names this address: an output condition by its base class (type
        // minus 17, so base class 3 is type 20), an input condition by the exact logic type passed
        // in.
        if (e.StmNummer() != stm || e.ModulAdresse() != address) continue;
        const int type = e.LogicType();
        const bool output = type >= 17 && type <= 24 && type - 17 == baseClass;
        const bool input = type >= 1 && type <= 16 && type == logicType;
        if (output || input) {
          ++count;
          ++removed;
          link->RemoveLogicEntry(link->GetLogicEntryText(n));
        }
      }
      if (link->GetLogicCount() > 0) {
        link->SortLogic();
      } else if (removed > 0) {
        // One rule with a deleted flag or clock: a logic link whose last condition went with the
        // module goes too, rather than switch its target on every event as a plain link. The
        // delete question names it among the links that go.
        fEntries.erase(fEntries.begin() + i);
        continue;
      }
    }
    // As in MerkerDeleted, the else target is cleared while a target on the module erases the
    // link; both test the endpoint's base class type and module address.
    if (link->Kind() == 2 && EndpointIs(link->ElseTarget(), baseClass, stm) &&
        link->ElseTarget().ModulAdresse() == address) {
      link->RemoveElseTarget();
    }
    if (EndpointIs(link->Target(), baseClass, stm) && link->Target().ModulAdresse() == address) {
      ++count;
      fEntries.erase(fEntries.begin() + i);
    }
  }
  return count;
}

}  // namespace zyn
