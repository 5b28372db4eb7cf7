/*
 * Free functions that keep links consistent across the link-owning lists of one control module's
 * TStmListen: modules, clocks and flags. Where a module is renumbered or removed, they also adjust
 * the groups' member addresses. Each call goes to every list that is present and skips null ones.
 * Counts returned by the lists are summed.
 */
#include "model/LinkMaintenance.h"

#include "model/ModulListe.h"
#include "model/ObjektListen.h"

namespace zyn {

// Example: base class 1 at address 3 gives 3; at address 20 it gives 4.
int LogicTypeOfModul(int baseClass, int address) { return 2 * baseClass + 1 + (address > 15 ? 1 : 0); }

void RenumberInLinks(const TStmListen& lists, const IModelLookup& lookup, int stm, int kind, int logicType,
                     int oldNumber, int newNumber) {
  // The single-value form builds a one-entry map and goes the same path as the map form.
  RenumberInLinks(lists, lookup, stm, kind, TRenumberMap{TRenumbering{logicType, oldNumber, newNumber, nullptr}});
}

void RenumberInLinks(const TStmListen& lists, const IModelLookup& lookup, int stm, int kind, const TRenumberMap& map) {
  if (lists.Module) lists.Module->RemapLinks(stm, kind, map);
  if (lists.Uhren) lists.Uhren->RemapLinks(stm, kind, map);
  if (lists.Merker) lists.Merker->RemapLinks(stm, kind, map);
  // Groups hold member addresses rather than links; they are refreshed only for kind 0 to 7.
  if (lists.Gruppen && kind >= 0 && kind < 8) lists.Gruppen->RefreshMemberAddresses(lookup, stm, kind, map);
}

int RemoveModulFromLinks(const TStmListen& lists, const IModelLookup& lookup, int stm, int baseClass, int logicType,
                         int address) {
  int count = 0;
  if (lists.Module) count += lists.Module->ModulDeleted(stm, baseClass, logicType, address);
  if (lists.Uhren) count += lists.Uhren->ModulDeleted(stm, baseClass, logicType, address);
  if (lists.Merker) count += lists.Merker->ModulDeleted(stm, baseClass, logicType, address);
  // Group members are adjusted but not counted in the result.
  if (lists.Gruppen) lists.Gruppen->ModulDeletedFromMembers(lookup, stm, baseClass, address);
  return count;
}

namespace {

// Calls f on each present link-owning list and sums its results; groups are not visited.
template <class F>
int OverLinkOwners(const TStmListen& lists, F f) {
  int count = 0;
  if (lists.Module) count += f(*lists.Module);
  if (lists.Uhren) count += f(*lists.Uhren);
  if (lists.Merker) count += f(*lists.Merker);
  return count;
}

}  // namespace

int ObjectDeletedFromLinks(const TStmListen& lists, int stm, int objType, int number) {
  switch (objType) {
    case kObjMerker:
      return OverLinkOwners(lists, [&](auto& l) { return l.MerkerDeleted(stm, number); });
    case kObjUhr:
      return OverLinkOwners(lists, [&](auto& l) { return l.UhrDeleted(stm, number); });
    case kObjAnzeigetext:
      return OverLinkOwners(lists, [&](auto& l) { return l.TextDeleted(stm, number); });
    case kObjGruppe:
      return OverLinkOwners(lists, [&](auto& l) { return l.GruppeDeleted(stm, number); });
    // Any other object type changes nothing and yields 0.
    default:
      return 0;
  }
}

int DeleteGeneratedLinks(const TStmListen& lists) {
  return OverLinkOwners(lists, [](auto& l) { return l.DeleteGeneratedLinks(); });
}

bool RemoveLink(const TStmListen& lists, TVerbindung* link) {
  // Every present list is asked, not only up to the first removal; true when any of them removed
  // the link.
  return OverLinkOwners(lists, [&](auto& l) { return l.RemoveLink(link) ? 1 : 0; }) > 0;
}

bool ContainsLink(const TStmListen& lists, const TVerbindung* link) {
  return OverLinkOwners(lists, [&](auto& l) { return l.ContainsLink(link) ? 1 : 0; }) > 0;
}

// Flags own links as modules and clocks do: they move with their control module too.
void RenumberLinks(const TStmListen& lists, int oldNumber, int newNumber) {
  // Each present list renumbers the control-module number in its own links; nothing is counted.
  if (lists.Module) lists.Module->RenumberStm(oldNumber, newNumber);
  if (lists.Uhren) lists.Uhren->RenumberStm(oldNumber, newNumber);
  if (lists.Merker) lists.Merker->RenumberStm(oldNumber, newNumber);
}

// The flags' links get their texts renewed with the modules' and clocks': a flag's command text
// would otherwise keep the wording of the file it came from.
void RefreshLinkTexts(const TStmListen& lists, const IModelLookup& lookup) {
  if (lists.Module) lists.Module->RefreshLinkTexts(lookup);
  if (lists.Uhren) lists.Uhren->RefreshLinkTexts(lookup);
  if (lists.Merker) lists.Merker->RefreshLinkTexts(lookup);
}

int FindLinks(const TStmListen& lists, TLinkReport& report, int kind, int stm, int modulAdresse, int number) {
  // Sum of the hits each list added to report.
  return OverLinkOwners(lists, [&](auto& l) { return l.FindLinks(report, kind, stm, modulAdresse, number); });
}

}  // namespace zyn
