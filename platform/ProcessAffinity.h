#pragma once
// The process's processors: at start the programme keeps all its threads on the first processor
// its affinity allows, as the bus link and the display designer's caret were made for one.

#include <vector>

namespace zyn {

// The processors a set of allowed ones is cut down to: the first (lowest numbered) one when more
// than one is allowed; the set unchanged otherwise.
std::vector<int> FirstProcessorOnly(const std::vector<int>& allowed);

// The processors the calling thread may run on (empty when they cannot be read).
std::vector<int> AllowedProcessors();

// Reads the process's affinity; when that succeeds and it allows more than one processor, every
// thread of the process is restricted to the first of them. True when the process was
// restricted.
bool RestrictToFirstProcessor();

}  // namespace zyn
