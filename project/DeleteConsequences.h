#pragma once
// What deleting an object of a control module will do to the project, found before it is done:
// the links that go with it, the links that lose one of their conditions or their else target,
// and for a module the group members, display variables and visualisation controls bound to it. The programme's own link
// maintenance runs on copies of the project's links, so the delete question names exactly what
// the deletion does when the page's changes are applied.

#include <string>
#include <vector>

namespace zyn {

class TZYNProjekt;
class TZYNBaseObject;

// An object to delete as links name it: kind = a module's base class (0..7), kObjMerker,
// kObjUhr, kObjAnzeigetext or kObjGruppe; the address of its control module; its number in the
// project (a module's address). Object is the project's object (not a working copy's); the links
// it owns itself go with it.
struct TDeletedObject {
  int Kind = 0;
  int Stm = 0;
  int Number = 0;
  const TZYNBaseObject* Object = nullptr;
};

struct TDeleteConsequences {
  int OwnLinks = 0;        // links programmed on the object itself
  int LinksDeleted = 0;    // other links that go: aimed at the object, or left without a condition
  int ConditionsLost = 0;  // links that keep their other conditions and lose the object's
  int ElseLost = 0;        // links that lose their else target (SONST)
  int Groups = 0;          // groups that lose members on the module
  int GroupMembers = 0;    // the members they lose, together
  int Variables = 0;       // display variables bound to the module
  int VisuControls = 0;    // visualisation controls that lose their binding to the module
  int ToolSlots = 0;       // slots of placed template tools that lose the module or its channels
  int ToolEntries = 0;     // the objects they lose, together
  // The display texts of the links counted in LinksDeleted, ConditionsLost and ElseLost, in
  // project order: the question names them.
  std::vector<std::string> DeletedTexts, ConditionTexts, ElseTexts;
  // The display texts of the object's own links, in the order of its channels.
  std::vector<std::string> OwnTexts;
  // Each slot counted in ToolSlots as "<tool> - <slot>", with "(danach nicht belegt)" when it is
  // left without an object.
  std::vector<std::string> ToolSlotTexts;
  int Count() const {
    return OwnLinks + LinksDeleted + ConditionsLost + ElseLost + Groups + Variables + VisuControls + ToolSlots;
  }
};

// What deleting `object` does to the project once the objects in `pending` are gone as well:
// those were deleted on the same page and wait there to be applied, so what they take along is
// not counted again.
TDeleteConsequences ConsequencesOfDeleting(const TZYNProjekt& projekt, const std::vector<TDeletedObject>& pending,
                                           const TDeletedObject& object);

// The lines that name the consequences in a delete question, each followed by "\r", e.g.
// "Mit dem Merker gehen: 1 Verbindung\r" and below it, indented, the link's display text (the first
// ten of each kind, then how many more); goesWith is the untranslated "Mit dem Merker gehen:".
// The object's own links are counted and named with the others unless ownLinksApart (the module
// page names them below a line of their own, with NamedLines). Empty when nothing is affected.
std::string ConsequenceLines(const TDeleteConsequences& c, const char* goesWith, bool ownLinksApart = false);
// The texts as the question names them below their line: each indented, followed by "\r"; the
// first ten, then how many more.
std::string NamedLines(const std::vector<std::string>& texts);

}  // namespace zyn
