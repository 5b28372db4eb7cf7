#pragma once
// The check of a tool's link script before the tool editor stores it. The script language lets
// much pass: lines outside blocks are ignored, a line inside a block that holds no keyword matches
// nothing, a keyword whose variable the tool lacks leaves its slot empty. What the check refuses
// is only what makes the expansion fail whenever it reaches the block, whatever the project binds
// to the tool: a block without "END.", RESET or SETVERSATZ of a variable the tool lacks, a module
// channel whose module variable the tool lacks or whose number is no number, a parameter text
// (CPARA1, CPARA2) that cannot be read, and LOGIC followed by AND, ANDM or ANDNOTSELF, which would
// change the tool's own variable. Every problem names its line (1-based).

#include <string>
#include <vector>

namespace zyn {

class TZYNFunction;

struct TScriptProblem {
  int Line = 0;      // 1-based line of the script
  std::string Text;  // German, Windows-1252
};

// The problems of the script lines against the tool's variables; empty when every block can be
// expanded.
std::vector<TScriptProblem> CheckScript(const TZYNFunction& tool, const std::vector<std::string>& script);
// "Zeile <n>: <text>".
std::string ScriptProblemText(const TScriptProblem& problem);

}  // namespace zyn
