#include "compiler/interpreter/ScriptCheck.h"

#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/TextUtils.h"

#include <memory>

namespace zyn {

namespace {

bool HasKeyword(const std::string& line, const char* keyword) { return line.find(keyword) != std::string::npos; }

std::string Q(const std::string& text) { return "\"" + text + "\""; }

// Follows the lines of one block in the order of the block scan's rows and records what the
// scan or the link construction would refuse every time.
class TBlockCheck {
 public:
  TBlockCheck(const TZYNFunction& tool, std::vector<TScriptProblem>& problems) : fTool(tool), fProblems(problems) {}

  void Line(int number, const std::string& line) {
    for (const char* k : {"RESET ", "SETVERSATZ "})
      if (HasKeyword(line, k) && !fTool.FindVariable(TZYNFunction::TokenPercent(line)))
        Problem(number, Ansi("Die Variable ") + Q(TZYNFunction::TokenPercent(line)) +
                            Ansi(" ist in der Funktion nicht vorhanden; ") + Trim(k) +
                            Ansi(" braucht eine vorhandene Variable."));
    // LOGIC names a variable of the tool (one it lacks leaves the slot empty); AND, ANDM and
    // ANDNOTSELF would then add to or retype that variable of the library itself.
    if (HasKeyword(line, "LOGIC ")) fLogicIsToolVariable = fTool.Variables.Find(TZYNFunction::TokenPercent(line)) != nullptr;
    for (const char* k : {"CPARA1 ", "CPARA2 "})
      if (HasKeyword(line, k)) Parameter(number, line);
    for (const char* k : {"IFM ", "THENM ", "ELSEM ", "ANDM "})
      if (HasKeyword(line, k)) ModuleChannel(number, line);
    if ((HasKeyword(line, "AND ") || HasKeyword(line, "ANDM ") || HasKeyword(line, "ANDNOTSELF ")) && fLogicIsToolVariable)
      Problem(number, Ansi("LOGIC und AND, ANDM oder ANDNOTSELF können nicht im selben Block stehen."));
  }

 private:
  void Problem(int line, const std::string& text) { fProblems.push_back({line, text}); }

  // A module channel named with \INPUT\ or \OUTPUT\ needs the module variable and a channel
  // number; a line naming neither gives an empty variable, which is no error.
  void ModuleChannel(int number, const std::string& line) {
    if (TZYNFunction::ChannelKind(line) < 0) return;
    const std::string moduleVar = TZYNFunction::TokenModuleVar(line);
    if (!fTool.Variables.Find(moduleVar)) {
      Problem(number, Ansi("Die Modulvariable ") + Q(moduleVar) + Ansi(" ist in der Funktion nicht vorhanden."));
      return;
    }
    try {
      TZYNFunction::TokenChannelIndex(line);
    } catch (const EZYNError&) {
      Problem(number, Ansi("Die Kanalnummer des Modulkanals ist keine gültige Zahl."));
    }
  }

  // The parameter text is read as the link construction reads it, on copies of the tool's
  // variables (reading counts VERSATZ up). A reference into a sub-tool ("#") depends on the tool
  // the project binds and is not followed.
  void Parameter(int number, const std::string& line) {
    const std::string text = line.size() > 6 ? Trim(line.substr(6)) : std::string();
    if (!fScratch) {
      fScratch = std::make_unique<TZYNFunction>();
      fScratch->Variables.CopyFrom(fTool.Variables);
      fScratch->Versatz = 10;
    }
    TVariable target;
    try {
      fScratch->ResolveParameter(target, text, nullptr, 0);
    } catch (const EZYNError& e) {
      if (text.find('#') == std::string::npos)
        Problem(number, Ansi("Der Parameter kann nicht gelesen werden: ") + e.what());
    }
  }

  const TZYNFunction& fTool;
  std::vector<TScriptProblem>& fProblems;
  std::unique_ptr<TZYNFunction> fScratch;
  bool fLogicIsToolVariable = false;
};

}  // namespace

std::vector<TScriptProblem> CheckScript(const TZYNFunction& tool, const std::vector<std::string>& script) {
  std::vector<TScriptProblem> problems;
  // The blocks as the expansion walks them: a line containing "BLOCK" opens one, which runs to the
  // first line equal to "END."; the walk goes on after that line.
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i].find("BLOCK") == std::string::npos) continue;
    size_t end = i + 1;
    while (end < script.size() && script[end] != "END.") ++end;
    if (end >= script.size()) {
      // The expansion reads past the last line and stops the tool here.
      problems.push_back({static_cast<int>(i) + 1, Ansi("Dem Block fehlt die Zeile \"END.\".")});
      break;
    }
    TBlockCheck block(tool, problems);
    for (size_t k = i + 1; k < end; ++k) block.Line(static_cast<int>(k) + 1, script[k]);
    i = end;
  }
  return problems;
}

std::string ScriptProblemText(const TScriptProblem& problem) {
  return Ansi("Zeile ") + std::to_string(problem.Line) + ": " + problem.Text;
}

}  // namespace zyn
