#pragma once
// The small projects the main-window tests and the journeys open, made by the model and saved
// into the test's home.

#include <string>

namespace zyn {
class TZYNProjekt;
}

namespace zyn::test {

struct TSmallProjectOptions {
  // The input link aims at control module 3, which the project does not have.
  bool BadLink = false;
  // The project gets one display panel.
  bool WithDisplay = false;
};

// One control module at address 0 ("Steuermodul 0"), an input module of three inputs at address
// 1, an output module of two outputs at address 5 and a link from the first input to the first
// output.
void FillSmallProject(TZYNProjekt& projekt, TSmallProjectOptions options = {});
// Saves such a project under name in the test's home (compressed for a ".zcf" name) and returns
// the file name.
std::string SaveSmallProject(const std::string& name, TSmallProjectOptions options = {});

// Control modules 0 and 1 ("Zweihaus"), each with the input module, the output module and the link
// of the small project, saved under name in the test's home.
std::string SaveTwoModuleProject(const std::string& name);

// "Getrennthaus": control module 0 with only the input module of "Zweihaus", control module 1 with
// only its output module; no link. No control module has both inputs and outputs.
std::string SaveSplitProject(const std::string& name);

// "Servicehaus": the two control modules of "Zweihaus", control module 0 with a dimmer module "DIM"
// of two outputs at address 2 and a blind module "JRM" of four outputs at address 4 besides, and
// a display panel at address 0 whose start screen shows the text "Willkommen".
std::string SaveServiceProject(const std::string& name);

// "Importhaus", made with the programme's module catalogue and names (the programme's globals
// started first): control module 0 ("Steuermodul 0") with the input module "Taster" and the output
// module "Licht" of the catalogue classes "INPUT 8" and "OUTPUT 8" at their first free addresses
// (channels named "Taster 1".., "Licht 1"..), the flag "Merker 5" at address 5, a link from the
// third input to the flag and one from the flag to the fourth output.
std::string SaveFlagLinkProject(const std::string& name);
// "Tasterhaus", made like "Importhaus" with the catalogue and names of the programme's globals:
// control module 0 ("Steuermodul 0") with the input module "Taster" ("INPUT 8") and the output
// module "Licht" ("OUTPUT 8"), and a link from "Taster 1" to "Licht 1" whose input event is
// stored as command 1 with the text "Taste gedrückt" and the name "TASTE" (the installed command
// list calls command 1 "EIN"); its output command is command 1, "EIN".
std::string SaveEventTextProject(const std::string& name);
// "Bedingungshaus", made like "Importhaus" with the catalogue and names of the programme's globals:
// control module 0 ("Steuermodul 0") with the input module "Taster" ("INPUT 8") and the output
// module "Licht" ("OUTPUT 8"), the flag "Merker 5" at address 5, the daily clock "Morgens" at
// address 0 (06:30 to 08:00) and the group "Flur" with "Licht 4"; two logic links: "Taster 1"
// switches "Licht 1" on WENN "Merker 5" is on, "Taster 2" is on and "Morgens" is on, SONST "Licht 2"
// on; "Taster 3" switches "Licht 3" on WENN "Merker 5" is on. Each condition names its object by
// its internal name, as the logic editor writes it.
std::string SaveConditionProject(const std::string& name);
// "Logikhaus": control module 0 with an input module "INPUT 8" (address 1), a switching module
// "OUTPUT 8" (address 2), a dimmer module "DIM_SAN" (address 3), the switching group "Flurlicht"
// with the first light and the tool "Flur Taster"; control module 1 with an input module at
// address 1; the project-wide tools "Konflikt" (its condition in control module 1, its target in
// control module 0) and "Ohne Konflikt" (all in control module 0). The catalogue of the
// programme's globals is used: call it after they are started.
std::string SaveLogicProject(const std::string& name);

// One control module at address 0 and nothing else, saved under name in the test's home.
std::string SaveEmptyProject(const std::string& name);

}  // namespace zyn::test
