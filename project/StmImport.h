#pragma once
// Taking a control module read from a ".stm" file into the open project.

#include <memory>
#include <optional>
#include <string>

namespace zyn {

class TSteuermodul;
class TUniqueNames;
class TZYNProjekt;

// Gives every object of the control module a fresh internal name from the registry: the control
// module itself, its modules and their channels, flags, clocks, display texts, groups and group
// members, its tools and the sub-tool references in their variables. Every reference the control
// module holds by name follows in the same pass: the conditions of its links, the group members
// and the tools' entries. (Link ends name objects by numbers only; ImportSteuermodul renumbers
// them.) Returns the number of names renewed.
int RenameImportedNames(TSteuermodul& stm, TUniqueNames& names);

// Renews the command texts of the control module's links from the installed command lists where
// an end stored none; an end with a stored text keeps its text and its command name, so that an
// imported link keeps the meaning it was made with.
void RefreshImportedLinkTexts(TSteuermodul& stm, const TZYNProjekt& projekt);

// Adds the control module read from a file to the project at `address`: every name renewed
// (above), its links that named its former number renumbered to the new one (flags, clocks and
// channels alike), its tools checked and the command texts of its links renewed where they stored
// none (RefreshImportedLinkTexts). The former number is the address stored in the file, or
// `formerNumber` when given (a converted version 1.x project's control modules name control
// module 0 whatever address their file stores). The caller has made sure the address is free.
TSteuermodul* ImportSteuermodul(TZYNProjekt& projekt, std::unique_ptr<TSteuermodul> stm, int address,
                                TUniqueNames& names, std::optional<int> formerNumber = std::nullopt);

}  // namespace zyn
