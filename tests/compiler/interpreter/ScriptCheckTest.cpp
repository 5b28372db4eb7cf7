// The check of a link script before the tool editor stores it: what the script language accepts
// passes; what breaks every expansion of a block is named with its line.

#include "compiler/interpreter/ScriptCheck.h"

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/base/Cp1252.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

class ScriptCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [name, type] : {std::pair<const char*, int16_t>{"TASTER", vtEingang},
                              {"LICHT", vtAusgang},
                              {"LAUFZEIT", vtTimeSek},
                              {"MODUL", vtObject},
                              {"NACHT", vtMerker}}) {
      auto v = std::make_unique<TVariable>();
      v->VarName = name;
      v->SetVarType(type);
      tool.Variables.Add(std::move(v));
    }
  }
  std::vector<int> Lines(const std::vector<std::string>& script) {
    std::vector<int> lines;
    for (const TScriptProblem& p : CheckScript(tool, script)) lines.push_back(p.Line);
    return lines;
  }
  TZYNFunction tool;
};

TEST_F(ScriptCheckTest, ASoundScriptPasses) {
  EXPECT_EQ(Lines({"BLOCK 1", "IF %TASTER% : EIN", "THEN %LICHT% : TREPPENLICHT", "PARAM1 %LAUFZEIT%", "END.", "",
                   "BLOCK 2", "CIF : TA1 TASTE", "IFM %MODUL\\INPUT\\3% : EIN", "THENM %MODUL\\OUTPUT\\0% : AUS",
                   "AND %NACHT% : EIN", "CPARA1 1,2,3,%LAUFZEIT%", "RESET %laufzeitauf%", "END."}),
            std::vector<int>{});
}

// What the script language accepts passes: lines outside blocks, "END." without a block, a
// "BLOCK" line inside an open block (the block runs to the first "END."), lines without a keyword,
// keywords naming variables the tool lacks, an unclosed "%", a module channel naming neither
// input nor output, LOGIC with AND when LOGIC names no variable of the tool.
TEST_F(ScriptCheckTest, WhatTheLanguageAcceptsPasses) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
  } cases[] = {
      {"Zeile außerhalb", {"IF %TASTER% : EIN", "BLOCK 1", "END.", "; Kommentar"}},
      {"END. ohne BLOCK", {"END."}},
      {"BLOCK im offenen Block", {"BLOCK 1", "IF %TASTER% : EIN", "BLOCK 2", "THEN %LICHT% : EIN", "END."}},
      {"unbekannte Anweisung", {"BLOCK 1", "IF %TASTER% : EIN", "TEHN %LICHT% : EIN", "END."}},
      {"unbekannte Variable", {"BLOCK 1", "IF %A% : EIN", "THEN %LICHTT% : EIN", "ELSE %B% : AUS", "END."}},
      {"offenes Prozentzeichen", {"BLOCK 1", "IF %TASTER : EIN", "END."}},
      {"Modulkanal ohne Art", {"BLOCK 1", "IFM %MODUL\\X\\3% : EIN", "END."}},
      {"LOGIC ohne Variable", {"BLOCK 1", "LOGIC %FEHLT%", "AND %NACHT% : EIN", "END."}},
      {"AND vor LOGIC", {"BLOCK 1", "AND %NACHT% : EIN", "LOGIC %NACHT%", "END."}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.script), std::vector<int>{}) << c.what;
}

// What makes the expansion fail whenever it reaches the block is named with its line.
TEST_F(ScriptCheckTest, WhatAlwaysBreaksTheExpansionNamesItsLine) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    std::vector<int> lines;
  } cases[] = {
      {"fehlendes END.", {"BLOCK 1", "IF %TASTER% : EIN", "END", "BLOCK 2"}, {1}},
      {"fehlendes END. nach einem Block", {"BLOCK 1", "END.", "BLOCK 2", "IF %TASTER% : EIN"}, {3}},
      {"RESET ohne Variable", {"BLOCK 1", "RESET %ZAEHLER%", "END."}, {2}},
      {"SETVERSATZ ohne Variable", {"BLOCK 1", "SETVERSATZ %SCHRITT%", "END."}, {2}},
      {"LOGIC mit AND", {"BLOCK 1", "LOGIC %NACHT%", "IF %TASTER% : EIN", "AND %NACHT% : EIN", "END."}, {4}},
      {"LOGIC mit ANDNOTSELF", {"BLOCK 1", "LOGIC %NACHT%", "ANDNOTSELF %NACHT% : EIN", "END."}, {3}},
      {"Modulvariable fehlt", {"BLOCK 1", "IFM %MODULL\\INPUT\\3% : EIN", "END."}, {2}},
      {"Modulkanal ohne Nummer", {"BLOCK 1", "THENM %MODUL\\OUTPUT\\A% : EIN", "END."}, {2}},
      {"Parameter ohne drei Zahlen", {"BLOCK 1", "CPARA1 1,X,3", "END."}, {2}},
      {"Parameter mit fehlender Variable", {"BLOCK 1", "CPARA2 1,2,3,%DAUER%", "END."}, {2}},
      {"zwei Fehler", {"BLOCK 1", "RESET %A%", "THEN %B% : EIN", "CPARA1 1", "END."}, {2, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.script), c.lines) << c.what;
  // A reference into a sub-tool depends on the project: not followed.
  EXPECT_EQ(Lines({"BLOCK 1", "CPARA1 1,2,3,5,%LISTE%#DAUER#", "END."}), std::vector<int>{});
  const std::vector<TScriptProblem> p = CheckScript(tool, {"BLOCK 1", "RESET %ZAEHLER%", "END."});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(ScriptProblemText(p[0]), Ansi("Zeile 2: Die Variable \"ZAEHLER\" ist in der Funktion nicht vorhanden; "
                                          "RESET braucht eine vorhandene Variable."));
}

TEST(ScriptCheckDefaults, TheDefaultLibrariesPass) {
  for (const char* file : {"funcs.zyb", "userfuncs.zyb"}) {
    TZYNFunktionsListe library;
    ASSERT_TRUE(library.LoadFromFile(std::string(ZYN_BINARY_DIR) + "/data/system/" + file));
    for (int i = 0; i < library.Count(); ++i) {
      const TZYNFunction& t = *library.GetFunction(i);
      for (const TScriptProblem& p : CheckScript(t, t.Script))
        ADD_FAILURE() << file << " " << t.Info.FunctionName << ": " << ScriptProblemText(p);
    }
  }
}

}  // namespace
}  // namespace zyn
