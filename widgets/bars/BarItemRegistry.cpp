/*
 * Keeps the registered item kinds in one function-local static vector, in registration order. Each
 * record pairs an item class name with the factory that builds its links' controls and a flag
 * saying whether the kind is listed. Every lookup scans the vector in order and matches the class
 * name exactly. Listed positions count only the listed records.
 */
#include "widgets/bars/BarItemRegistry.h"

#include <vector>

namespace zyn {

namespace {

struct TRecord {
  std::string ItemClass;
  TzbBarItemControlFactory ControlClass;
  bool Listed = false;
};

std::vector<TRecord>& Registry() {
  static std::vector<TRecord> registry;
  return registry;
}

}  // namespace

void RegisterBarItem(const std::string& itemClass, TzbBarItemControlFactory controlClass, bool listed) {
  Registry().push_back({itemClass, std::move(controlClass), listed});
}

void UnregisterBarItem(const std::string& itemClass) {
  auto& r = Registry();
  // Only the first record with the name is erased, so a class registered twice keeps its later
  // record.
  for (auto it = r.begin(); it != r.end(); ++it) {
    if (it->ItemClass == itemClass) {
      r.erase(it);
      return;
    }
  }
}

int GetListedItemClassCount() {
  int n = 0;
  for (const TRecord& rec : Registry()) n += rec.Listed ? 1 : 0;
  return n;
}

// n counts down over listed records only. For example, n = 1 skips the first listed record and
// returns the second, even when unlisted records lie between them.
std::string GetListedItemClass(int n) {
  if (n < 0) return {};
  for (const TRecord& rec : Registry()) {
    if (!rec.Listed) continue;
    if (n-- == 0) return rec.ItemClass;
  }
  return {};
}

// The first record with the name wins, and an empty factory means the class is not registered.
TzbBarItemControlFactory ControlClassOf(const std::string& itemClass) {
  for (const TRecord& rec : Registry())
    if (rec.ItemClass == itemClass) return rec.ControlClass;
  return {};
}

void ClearBarItemRegistry() {
  auto& r = Registry();
  while (!r.empty()) r.pop_back();
}

int RegisteredItemClassCount() { return static_cast<int>(Registry().size()); }

std::string GetRegisteredItemClass(int n) {
  if (n < 0 || n >= RegisteredItemClassCount()) return {};
  return Registry()[static_cast<size_t>(n)].ItemClass;
}

}  // namespace zyn
