#pragma once
// Start and end of the bar unit: the built-in item kinds with their control classes are registered
// once, before the first manager exists, and unregistered in reverse order when the programme ends
// (the application object's end runs FinalizeBarUnit); the end also frees the records other units
// left registered, clears the text of a library hint, frees the root look-and-feel and ends the
// theme manager.

namespace zyn {

void InitializeBarUnit();  // runs once; later calls do nothing
void FinalizeBarUnit();
bool BarUnitInitialized();

}  // namespace zyn
