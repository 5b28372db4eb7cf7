/*
 * Change notification through a single update lock, a class registry whose names ignore case, and
 * the index bookkeeping of collections.
 */
#include "widgets/controls/ZCLObject.h"

#include <map>

namespace zyn {

void TZCLObject::EndUpdate(bool changed) {
  // The lock is opened before Changed, which otherwise would drop the notice. Changes made inside
  // the bracket are not replayed; only this one notice goes out.
  fLocked = false;
  if (changed) Changed();
}

void TZCLObject::Changed() {
  if (fLocked) return;
  if (OnChange) OnChange(this);
}

namespace {

std::map<QString, TZCLObjectFactory>& ClassRegistry() {
  // A function-local static exists by the time of the first registration, whatever order static
  // initialisers run in.
  static std::map<QString, TZCLObjectFactory> registry;
  return registry;
}

}  // namespace

void RegisterZCLClass(const QString& className, TZCLObjectFactory factory) {
  // The key is lower-cased, so names match regardless of case. Registering a name again replaces
  // its factory.
  ClassRegistry()[className.toLower()] = factory;
}

std::unique_ptr<TZCLObject> CreateZCLObject(const QString& className) {
  const auto found = ClassRegistry().find(className.toLower());
  return found == ClassRegistry().end() ? nullptr : found->second();
}

TZCLCollectionItem* TZCLCollectionBase::AddItem(std::unique_ptr<TZCLCollectionItem> item) {
  fItems.push_back(std::move(item));
  // Indexes are renumbered before Update, so a change handler already sees the right Index of
  // every item.
  Renumber();
  Update();
  return fItems.back().get();
}

void TZCLCollectionBase::Delete(int index) {
  // An index out of range is ignored without any notice.
  if (index < 0 || index >= Count()) return;
  fItems.erase(fItems.begin() + index);
  Renumber();
  Update();
}

void TZCLCollectionBase::Clear() {
  // An empty collection raises no change. Clearing needs no renumbering.
  if (fItems.empty()) return;
  fItems.clear();
  Update();
}

void TZCLCollectionBase::Renumber() {
  for (size_t i = 0; i < fItems.size(); ++i) fItems[i]->fIndex = static_cast<int>(i);
}

}  // namespace zyn
