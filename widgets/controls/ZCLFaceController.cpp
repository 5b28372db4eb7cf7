/*
 * Holds the pool of named setting objects, the state objects that list setting names per
 * interaction state, and the controller that ties both to controls. A control's answers pick one
 * of eight state entries, the controller's state object of that kind is found, and its resolved
 * setting pointers are searched for one of the wanted class. The states keep raw pointers into the
 * pool, so every removal, clear, copy or read of the pool raises OnSettingsFreed, which the
 * controller uses to resolve all states again and repaint its client widgets. The pool is stored
 * as a binary blob of class name, setting name and properties per entry, and created again through
 * a class registry.
 */
#include "widgets/controls/ZCLFaceController.h"

#include "model/base/Filer.h"
#include "platform/QtText.h"

#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLBevel.h"
#include "widgets/controls/ZCLBitmapEffect.h"
#include "widgets/controls/ZCLSettingProperties.h"

#include <algorithm>

namespace zyn {

// Each byte of a kind is a criterion in the order focused, hot, pressed, modified, read-only,
// error, disabled: 0 means any answer, 1 means the answer must be true and 2 that it must be false
// (see StateEntryFor).
const std::array<TZCLStateEntry, 8>& StateEntries() {
  static const std::array<TZCLStateEntry, 8> entries{{
      {"Disabled", {0, 0, 0, 0, 0, 0, 1}},
      {"Error", {0, 0, 0, 0, 0, 1, 2}},
      {"Focused", {1, 0, 0, 0, 0, 2, 2}},
      {"ReadOnly", {2, 0, 0, 0, 1, 2, 2}},
      {"Hot", {2, 1, 0, 0, 2, 2, 2}},
      {"Pressed", {2, 2, 1, 0, 2, 2, 2}},
      {"Modified", {2, 2, 2, 1, 2, 2, 2}},
      {"Normal", {2, 2, 2, 2, 2, 2, 2}},
  }};
  return entries;
}

// Only an exact match of all seven bytes counts; a kind equal to no entry gives the last entry.
const TZCLStateEntry& StateEntryOf(const TZCLStateKind& kind) {
  for (const TZCLStateEntry& e : StateEntries())
    if (e.Kind == kind) return e;
  return StateEntries().back();
}

void TZCLColorObject::SetColor(TColor value) {
  if (value == fColor) return;
  fColor = value;
  Changed();
}

QString TZCLColorObject::GetDescription() const { return ColorToString(fColor); }

// Index 0 selects Transparent and any other index selects CtlXP; Changed is raised only when the
// value really changes.
void TZCLCtlSettings::Set(int index, bool value) {
  bool& field = index == 0 ? fTransparent : fCtlXP;
  if (field == value) return;
  field = value;
  Changed();
}

QString TZCLCtlSettings::GetDescription() const {
  auto b = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
  return QStringLiteral("Transp.: ") + b(fTransparent) + QStringLiteral(", CtlXP: ") + b(fCtlXP);
}

// With an empty name the lowest free number is appended to the class name, e.g. "TZCLBevel0" and
// "TZCLBevel1" taken gives "TZCLBevel2"; the check is case-insensitive. A given name is not
// checked for duplicates, and FindSetting then finds the earliest entry.
int TZCLCFCSettingObjects::AddSetting(std::unique_ptr<TZCLObject> setting, const QString& className,
                                      const QString& name) {
  if (!setting) return -1;
  QString unique = name;
  if (unique.isEmpty()) {
    for (int n = 0;; ++n) {
      unique = className + QString::number(n);
      if (!FindSetting(unique)) break;
    }
  }
  fEntries.push_back({unique, className, std::move(setting)});
  return Count() - 1;
}

// Notifies only when at least one entry held this object; the unique_ptr frees it on erase.
void TZCLCFCSettingObjects::RemoveSetting(TZCLObject* setting) {
  const auto end =
      std::remove_if(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.object.get() == setting; });
  if (end == fEntries.end()) return;
  fEntries.erase(end, fEntries.end());
  if (OnSettingsFreed) OnSettingsFreed();
}

// The notification is skipped for an empty pool, since no state can point into it.
void TZCLCFCSettingObjects::ClearSettings() {
  if (fEntries.empty()) return;
  while (!fEntries.empty()) fEntries.pop_back();
  if (OnSettingsFreed) OnSettingsFreed();
}

TZCLObject* TZCLCFCSettingObjects::FindSetting(const QString& name) const {
  for (const Entry& e : fEntries)
    if (e.name.compare(name, Qt::CaseInsensitive) == 0) return e.object.get();
  return nullptr;
}

void TZCLCFCStateObject::ResolveSettings(const TZCLCFCSettingObjects& pool) {
  std::vector<TZCLObject*> resolved(Settings.size(), nullptr);
  // Walks backwards so that removeAt(i) and the matching erase only shift entries already visited,
  // keeping Settings and the resolved pointers index for index.
  for (int i = static_cast<int>(Settings.size()) - 1; i >= 0; --i) {
    TZCLObject* o = pool.FindSetting(Settings[i]);
    if (o) {
      resolved[i] = o;
    } else {
      Settings.removeAt(i);
      resolved.erase(resolved.begin() + i);
    }
  }
  fResolved = resolved;
}

void TZCLCFCStateObject::ReadKind(const std::vector<int>& values) {
  TZCLStateKind kind{};
  // Values beyond the seventh are ignored and missing ones stay 0, so {2,2,2,2,2,2} (six values)
  // ends in 0 and, equal to no entry, becomes Normal.
  for (size_t i = 0; i < values.size() && i < 7; ++i) kind[i] = static_cast<std::uint8_t>(values[i]);
  Kind = StateEntryOf(kind).Kind;
}

void TZCLCFCStateObject::WriteKind(TWriter& writer) const {
  writer.WriteListBegin();
  for (std::uint8_t v : Kind) writer.WriteInteger(v);
  writer.WriteListEnd();
}

void TZCLCFCStateObject::ReadKind(TReader& reader) {
  std::vector<int> values;
  reader.ReadListBegin();
  // Every value of the list is read, even past the seventh, so that the reader ends after the list
  // end.
  while (!reader.EndOfList()) {
    const int v = reader.ReadInteger();
    if (values.size() < 7) values.push_back(v);
  }
  reader.ReadListEnd();
  ReadKind(values);
}

void TZCLCFCStateObjects::Assign(const TZCLCFCStateObjects& other) {
  if (&other == this) return;
  Clear();
  // Without a pool the copies resolve in this empty pool, which drops all their setting names.
  static const TZCLCFCSettingObjects kNoSettings;
  for (int i = 0; i < other.Count(); ++i) Add()->Assign(*other[i], fPool ? *fPool : kNoSettings);
}

void TZCLCFCStateObjects::ResolveAll() {
  if (!fPool) return;
  for (int i = 0; i < Count(); ++i) (*this)[i]->ResolveSettings(*fPool);
}

TZCLFaceController::TZCLFaceController(QObject* owner) : TZCLCustomComponent(owner) {
  // The states hold raw pointers into the pool, so after any freeing they must resolve again
  // before the clients repaint.
  fSettings.OnSettingsFreed = [this] {
    ResolveAll();
    Changed();
  };
}

void TZCLFaceController::SetStates(const TZCLCFCStateObjects& value) {
  fStates.Assign(value);
  Changed();
}

TZCLCFCStateObject& TZCLFaceController::AddState(const TZCLStateKind& kind) {
  TZCLCFCStateObject* state = fStates.Add();
  state->Kind = kind;
  return *state;
}

const TZCLStateEntry& TZCLFaceController::StateEntryFor(const QObject* control) {
  // A control without an interface answers false, except disabled, which is only true when the
  // control reports itself not enabled.
  bool answers[7] = {};
  if (auto* s = dynamic_cast<const IZCLFaceStateControl*>(control)) {
    answers[0] = s->GetFocusedState();
    answers[1] = s->GetHotState();
    answers[6] = !s->GetEnabledState();
  }
  if (auto* p = dynamic_cast<const IZCLFacePressedState*>(control)) answers[2] = p->GetPressedState();
  if (auto* e = dynamic_cast<const IZCLFaceEditState*>(control)) {
    answers[3] = e->GetModifiedState();
    answers[4] = e->GetReadOnlyState();
    answers[5] = e->GetErrorState();
  }
  // Entries are tried in table order and the first match wins: a focused, hot, enabled control
  // without error fails Disabled (needs 1 at index 6) and Error (needs 1 at index 5) and matches
  // Focused, so Hot is never reached.
  for (const TZCLStateEntry& entry : StateEntries()) {
    bool match = true;
    for (int i = 0; i < 7 && match; ++i) match = entry.Kind[i] == 0 || entry.Kind[i] == (answers[i] ? 1 : 2);
    if (match) return entry;
  }
  return StateEntries().back();
}

// A state entry without a state object of that exact kind gives null, and the GetSetting callers
// then report no setting.
TZCLCFCStateObject* TZCLFaceController::GetStateFor(const QObject* control) const {
  const TZCLStateEntry& entry = StateEntryFor(control);
  for (int i = 0; i < fStates.Count(); ++i)
    if (fStates[i]->Kind == entry.Kind) return fStates[i];
  return nullptr;
}

// A TZCLCtlSettings of the control's state wins; otherwise the control's own answer is used, false
// without the interface.
bool TZCLFaceController::GetTransparent(const QObject* control) const {
  if (auto* settings = GetSetting<TZCLCtlSettings>(control)) return settings->Transparent();
  auto* s = dynamic_cast<const IZCLFaceStateControl*>(control);
  return s && s->GetTransparentState();
}

bool TZCLFaceController::GetThemedLookSetting(const QObject* control) const {
  if (auto* settings = GetSetting<TZCLCtlSettings>(control)) return settings->CtlXP();
  auto* s = dynamic_cast<const IZCLFaceStateControl*>(control);
  return s && s->GetThemedLookSetting();
}

TColor TZCLFaceController::GetColor(const QObject* control) const {
  if (auto* color = GetSetting<TZCLColorObject>(control)) return color->Color();
  auto* s = dynamic_cast<const IZCLFaceStateControl*>(control);
  return s ? s->GetColorValue() : clBackground;
}

void TZCLFaceController::ResolveAll() { fStates.ResolveAll(); }

// ---------------------------------------------------------------- copies, queries and clients

namespace {

// A new setting object of the same class as source with its values.
std::unique_ptr<TZCLObject> CloneSetting(const TZCLObject& source) {
  // Classes are tried in this order and the first cast that succeeds decides the copy's class; an
  // object of none of these classes gives null, and the caller skips it.
  if (auto* s = dynamic_cast<const TZCLBevel*>(&source)) {
    auto copy = std::make_unique<TZCLBevel>();
    copy->Assign(*s);
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCLFxCaption*>(&source)) {
    auto copy = std::make_unique<TZCLFxCaption>();
    copy->Assign(*s);
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCL3DCaption*>(&source)) {
    auto copy = std::make_unique<TZCL3DCaption>();
    copy->Assign(*s);
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCLFillObject*>(&source)) {
    auto copy = std::make_unique<TZCLFillObject>();
    copy->Assign(*s);
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCLBitmapEffectObject*>(&source)) {
    auto copy = std::make_unique<TZCLBitmapEffectObject>();
    copy->Assign(*s);
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCLColorObject*>(&source)) {
    auto copy = std::make_unique<TZCLColorObject>();
    copy->SetColor(s->Color());
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCLCtlSettings*>(&source)) {
    auto copy = std::make_unique<TZCLCtlSettings>();
    copy->Set(0, s->Transparent());
    copy->Set(1, s->CtlXP());
    return copy;
  }
  if (auto* s = dynamic_cast<const TZCLFontSetting*>(&source)) {
    auto copy = std::make_unique<TZCLFontSetting>();
    copy->Font = s->Font;
    return copy;
  }
  return nullptr;
}

}  // namespace

// The pool is cleared before copying, so the states hold freed pointers until the notification at
// the end resolves them again.
void TZCLCFCSettingObjects::Assign(const TZCLCFCSettingObjects& other) {
  if (&other == this) return;
  fEntries.clear();
  for (const Entry& e : other.fEntries)
    if (auto copy = CloneSetting(*e.object)) AddSetting(std::move(copy), e.className, e.name);
  if (OnSettingsFreed) OnSettingsFreed();
}

void TZCLCFCStateObject::Assign(const TZCLCFCStateObject& other, const TZCLCFCSettingObjects& pool) {
  Settings = other.Settings;
  Kind = other.Kind;
  ResolveSettings(pool);
}

// ---------------------------------------------------------------- the stored pool

namespace {

template <class T>
std::unique_ptr<TZCLObject> MakeSetting() {
  return std::make_unique<T>();
}

// The eight setting classes, registered when the library is loaded.
[[maybe_unused]] const bool kSettingClassesRegistered = [] {
  RegisterZCLClass(QStringLiteral("TZCLBevel"), &MakeSetting<TZCLBevel>);
  RegisterZCLClass(QStringLiteral("TZCL3DCaption"), &MakeSetting<TZCL3DCaption>);
  RegisterZCLClass(QStringLiteral("TZCLFxCaption"), &MakeSetting<TZCLFxCaption>);
  RegisterZCLClass(QStringLiteral("TZCLFillObject"), &MakeSetting<TZCLFillObject>);
  RegisterZCLClass(QStringLiteral("TFont"), &MakeSetting<TZCLFontSetting>);
  RegisterZCLClass(QStringLiteral("TZCLBitmapEffectObject"), &MakeSetting<TZCLBitmapEffectObject>);
  RegisterZCLClass(QStringLiteral("TZCLColorObject"), &MakeSetting<TZCLColorObject>);
  RegisterZCLClass(QStringLiteral("TZCLCtlSettings"), &MakeSetting<TZCLCtlSettings>);
  return true;
}();

// Reads each name and skips its value so that the reader stands after this entry's property list
// and the next entry can be read.
void SkipPropertyList(TReader& reader) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    reader.ReadStr();
    reader.SkipValue();
  }
  reader.ReadListEnd();
}

}  // namespace

void TZCLCFCSettingObjects::WriteData(TWriter& writer) const {
  writer.WriteListBegin();
  for (const Entry& e : fEntries) {
    writer.WriteListBegin();
    writer.WriteString(FromQString(e.className));
    writer.WriteString(FromQString(e.name));
    writer.WriteListEnd();
    WriteSettingProperties(*e.object, writer);
  }
  writer.WriteListEnd();
}

// Entries are built in a local vector first, so a read that throws before the end leaves fEntries
// as it was.
QStringList TZCLCFCSettingObjects::ReadData(TReader& reader) {
  std::vector<Entry> read;
  QStringList refused;
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    reader.ReadListBegin();
    const QString className = ToQString(reader.ReadString());
    const QString name = ToQString(reader.ReadString());
    reader.ReadListEnd();
    std::unique_ptr<TZCLObject> object = CreateZCLObject(className);
    if (!object) {
      refused.push_back(className);
      SkipPropertyList(reader);
      continue;
    }
    ReadSettingProperties(*object, reader);
    read.push_back({name, className, std::move(object)});
  }
  reader.ReadListEnd();
  fEntries.clear();
  // Names are kept as read; only an empty stored name gets a generated one.
  for (Entry& e : read) AddSetting(std::move(e.object), e.className, e.name);
  if (OnSettingsFreed) OnSettingsFreed();
  return refused;
}

// The pool is written to its own stream and stored as one binary value; the inner scope ends
// poolWriter's life before the bytes are taken.
void TZCLFaceController::WriteSettings(TWriter& writer) const {
  TMemoryStream pool;
  {
    TWriter poolWriter(pool);
    fSettings.WriteData(poolWriter);
  }
  writer.WriteBinary(pool.Bytes().data(), pool.Bytes().size());
}

QStringList TZCLFaceController::ReadSettings(TReader& reader) {
  TMemoryStream pool(reader.ReadBinary());
  TReader poolReader(pool);
  // Resolving the states and telling the clients follow from the pool's notification.
  return fSettings.ReadData(poolReader);
}

// Set so that clients removing themselves while the controller is torn down leave fClients alone.
TZCLFaceController::~TZCLFaceController() { fDestroying = true; }

const TFont* TZCLFaceController::GetFont(const QObject* control) const {
  const auto* setting = GetSetting<TZCLFontSetting>(control);
  return setting ? &setting->Font : nullptr;
}

TZCL3DCaption* TZCLFaceController::Get3DCaption(const QObject* control) const {
  return GetSetting<TZCL3DCaption>(control);  // an FX caption answers as well
}

TZCLFillObject* TZCLFaceController::GetFill(const QObject* control) const {
  return GetSetting<TZCLFillObject>(control);
}

TZCLBitmapEffectObject* TZCLFaceController::GetBitmapEffect(const QObject* control) const {
  return GetSetting<TZCLBitmapEffectObject>(control);
}

TZCLBevel* TZCLFaceController::GetBevel(const QObject* control) const { return GetSetting<TZCLBevel>(control); }

bool TZCLFaceController::GetThemedLook(const QObject* control) const {
  auto* s = dynamic_cast<const IZCLFaceStateControl*>(control);
  return s && s->GetThemedLook();
}

bool TZCLFaceController::GetCtl3D(const QObject* control) const {
  auto* s = dynamic_cast<const IZCLFaceStateControl*>(control);
  return s && s->GetCtl3DState();
}

// Null and already known widgets are ignored, so each widget is held once.
void TZCLFaceController::AddClient(QWidget* client) {
  if (!client) return;
  for (const auto& c : fClients)
    if (c == client) return;
  fClients.emplace_back(client);
}

void TZCLFaceController::RemoveClient(QWidget* client) {
  if (fDestroying) return;
  // Also drops entries whose widget has already been destroyed.
  fClients.erase(std::remove_if(fClients.begin(), fClients.end(),
                                [client](const QPointer<QWidget>& c) { return c.isNull() || c == client; }),
                 fClients.end());
}

// Only clients still alive are repainted; destroyed ones are skipped through their QPointer.
void TZCLFaceController::Changed() {
  TZCLCustomComponent::Changed();
  for (const auto& c : fClients)
    if (c) c->update();
}

}  // namespace zyn
