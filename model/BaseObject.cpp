/*
 * Implements, for the model objects, observer registration, the display and internal names, and
 * their stream form. Display-name changes reach observers before the field changes, and the
 * internal name comes from a TUniqueNames registry that the object remembers until it gives the
 * name back.
 */
#include "model/BaseObject.h"

#include "model/UniqueNames.h"
#include "model/base/Filer.h"

namespace zyn {

void TBaseObject::AttachObserver(TCustomObserver* observer) { fObservers.RegisterObserver(observer); }

void TBaseObject::DetachObserver(TCustomObserver* observer) {
  // A negative result means the observer was not registered, and nothing more is done.
  if (fObservers.UnregisterObserver(observer) < 0) return;
  // The observer is told it is unregistered only when no registration of it is left.
  if (fObservers.IndexOfObserver(observer) < 0) observer->ObserverUnregistered(this);
}

void TZYNBaseObject::AttachObserver(TCustomObserver* observer) {
  if (observer == nullptr) return;
  TBaseObject::AttachObserver(observer);
  // A new observer hears the current display name at once, with an empty old text.
  observer->ObserverRegistered(this, std::string(), fDisplayName);
}

void TZYNBaseObject::SetDisplayName(const std::string& value) {
  if (value == fDisplayName) return;
  // Observers get old and new text while the field still holds the old name.
  fObservers.BroadcastViewChanged(this, fDisplayName, value);
  const std::string oldText = fDisplayName;
  fDisplayName = value;
  DisplayNameChanged(oldText);
}

void TZYNBaseObject::AssignNewName(TUniqueNames& registry) {
  fRegistry = &registry;
  fInternalName = registry.NewName();
}

void TZYNBaseObject::ReleaseName(TUniqueNames& registry) {
  registry.RemoveName(fInternalName);
  fRegistry = nullptr;
}

void TZYNBaseObject::CopyFrom(const TZYNBaseObject& source) {
  // The internal name is taken over without the registry, so copy and source carry the same name.
  fInternalName = source.fInternalName;
  SetDisplayName(source.fDisplayName);
}

void TZYNBaseObject::UpdateFrom(const TZYNBaseObject& source) {
  fInternalName = source.fInternalName;
  SetDisplayName(source.fDisplayName);
}

void TZYNBaseObject::ReadData(TReader& reader) {
  // Reads in the order WriteData writes; the display name is set directly, without telling
  // observers.
  fInternalName = reader.ReadString();
  fDisplayName = reader.ReadString();
}

void TZYNBaseObject::WriteData(TWriter& writer) const {
  writer.WriteString(fInternalName);
  writer.WriteString(fDisplayName);
}

}  // namespace zyn
