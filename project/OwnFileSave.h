#pragma once
// How a save of the project over its own file ended.

namespace zyn {

// Saved: written. SaveAs: another programme had changed the file and the user wants to save under
// another name. Cancelled: the user kept the file on disk as it is. Only Saved writes.
enum class TOwnFileSave { Saved, SaveAs, Cancelled };

}  // namespace zyn
