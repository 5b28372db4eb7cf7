/*
 * Keeps a tree of look-and-feel settings (a kind and a native-style flag) under one global root,
 * which is made on demand and lives until the unit is finalized. Each non-root look and feel takes
 * any value it has not assigned from its master, or from the root when it has none, and caches the
 * result. A change travels down through change listeners. Controllers register only with the root,
 * and when the last one leaves, the root's assigned values are cleared. A shared palette listener
 * exists while any notifier does: it hooks the application's palette-change event, refreshes the
 * Office 2003 colours and then tells each notifier.
 */
#include "widgets/bars/LookAndFeels.h"

#include "widgets/bars/Office11Colors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace zyn {

namespace {

// Hears the application's palette change (the system colours) while a notifier exists and tells
// every notifier.
class TPaletteWatcher : public QObject {
 public:
  TPaletteWatcher() { Attach(); }
  // The listener may start before the application object exists (a look and feel made by a global
  // or early in a programme); it would then never hear a colour change. Every new notifier asks
  // again, so the watch begins as soon as an application is there.
  void Attach() {
    QCoreApplication* app = QCoreApplication::instance();
    // Returns early when there is no application yet or this one is already watched, so repeated
    // calls install the filter at most once per application.
    if (!app || fWatched == app) return;
    app->installEventFilter(this);
    fWatched = app;
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
      SystemPaletteChanged();
    // Returning false lets the palette event still reach the application.
    return false;
  }

 private:
  // A QPointer turns null if the application is destroyed, so a later application object is
  // watched afresh.
  QPointer<QCoreApplication> fWatched;
};

// The listener of system colour changes: exists while at least one notifier exists.
class TzxSystemPaletteChangedListener {
 public:
  std::vector<TzxSystemPaletteChangedNotifier*> primary, others;
  // The Office 2003 colours first, then every primary notifier from the last to the first, then
  // every other notifier likewise.
  void NotifyAll();
  void Attach() { fWatcher.Attach(); }

 private:
  TPaletteWatcher fWatcher;
};

// Null whenever no notifier exists.
std::unique_ptr<TzxSystemPaletteChangedListener>& PaletteListener() {
  static std::unique_ptr<TzxSystemPaletteChangedListener> listener;
  return listener;
}

// Null before the first MakeRoot and again after the root is deleted.
TzxLookAndFeel*& Root() {
  static TzxLookAndFeel* root = nullptr;
  return root;
}

// Set by the unit's end: no root is made any more until the unit starts again.
bool& UnitEnded() {
  static bool ended = false;
  return ended;
}

// Counts controllers registered with the root.
int& ControllerCount() {
  static int count = 0;
  return count;
}

}  // namespace

// ---------------------------------------------------------------- palette

TzxSystemPaletteChangedNotifier::TzxSystemPaletteChangedNotifier(bool primary) : fPrimary(primary) {
  auto& l = PaletteListener();
  if (!l) {
    l = std::make_unique<TzxSystemPaletteChangedListener>();
    // Taken only when the listener is created, and given back at the release below when both lists
    // become empty, so the colour reference spans the listener's lifetime.
    Office11ColorsAddRef();
  }
  // Called for each notifier so an application created after the first notifier still gets hooked.
  l->Attach();
  (primary ? l->primary : l->others).push_back(this);
}

TzxSystemPaletteChangedNotifier::~TzxSystemPaletteChangedNotifier() {
  auto& l = PaletteListener();
  if (!l) return;
  auto& list = fPrimary ? l->primary : l->others;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (l->primary.empty() && l->others.empty()) {
    l.reset();
    Office11ColorsRelease();
  }
}

void SystemPaletteChanged() {
  if (auto& l = PaletteListener()) l->NotifyAll();
}

void TzxSystemPaletteChangedListener::NotifyAll() {
  // This listener goes with the last notifier: it is reached again only through the global.
  auto& l = PaletteListener();
  // Colours are refreshed before any notifier runs, so notifiers read the new values.
  Office11ColorsRefresh();
  // Copies: a notifier may free others while it is told.
  const auto primary = l->primary;
  const auto others = l->others;
  for (auto it = primary.rbegin(); it != primary.rend(); ++it)
    if (l && std::find(l->primary.begin(), l->primary.end(), *it) != l->primary.end()) (*it)->Notify();
  for (auto it = others.rbegin(); it != others.rend(); ++it)
    if (l && std::find(l->others.begin(), l->others.end(), *it) != l->others.end()) (*it)->Notify();
}

bool SystemPaletteListenerExists() { return PaletteListener() != nullptr; }

// ---------------------------------------------------------------- TzxLookAndFeel

bool& MakingRoot() {
  static bool making = false;
  return making;
}

TzxLookAndFeel* TzxLookAndFeel::MakeRoot() {
  // MakingRoot stops recursion, because the root's own constructor calls MakeRoot again; UnitEnded
  // stops a root being rebuilt after finalization.
  if (!Root() && !MakingRoot() && !UnitEnded()) {
    MakingRoot() = true;
    // MakingRoot is still true here, so this constructor does not register the new object as a
    // listener of itself.
    auto* made = new TzxLookAndFeel(nullptr);  // lives until the unit's end
    made->fIsRoot = true;
    Root() = made;
    MakingRoot() = false;
  }
  return Root();
}

TzxLookAndFeel* GlobalLookAndFeel() { return TzxLookAndFeel::MakeRoot(); }

void InitializeLookAndFeelUnit() {
  UnitEnded() = false;
  TzxLookAndFeel::MakeRoot();
}

void FinalizeLookAndFeelUnit() {
  UnitEnded() = true;
  delete Root();  // clears the root reference; its listeners are told that it goes
  // Controllers were registered only with the root just deleted, so the count starts again from
  // zero.
  ControllerCount() = 0;
}

TzxLookAndFeel::TzxLookAndFeel(void* owner) : TzxInterfacedPersistent(owner) {
  // Each look and feel reports a system palette change as a change of its native-style value.
  fPaletteNotifier = std::make_unique<TzxSystemPaletteChangedNotifier>(false);
  fPaletteNotifier->OnSystemPaletteChanged = [this] { Changed(LookAndFeelBit(lfvNativeStyle)); };
  MakeRoot();
  // Skipped for the root itself; any other object starts with no master, so it listens to the root
  // and copies the root's current values.
  if (Root() && !MakingRoot()) {
    Root()->AddChangeListener(this);
    fKind = InheritedKind();
    fNativeStyle = InheritedNativeStyle();
  }
}

TzxLookAndFeel::~TzxLookAndFeel() {
  // Palette notifications stop before teardown begins.
  fPaletteNotifier.reset();
  // While listeners react to MasterDestroying, Changed does nothing and RemoveChangeListener
  // leaves fListeners intact, so the copied loop stays valid.
  fDestroying = true;
  const auto listeners = fListeners;
  for (ILookAndFeelChangeListener* l : listeners) l->MasterDestroying(*this);
  fDestroying = false;
  fListeners.clear();
  if (TzxLookAndFeel* m = EffectiveMaster()) m->RemoveChangeListener(this);
  // Lets MakeRoot build a new root later unless the unit has ended.
  if (fIsRoot) Root() = nullptr;
}

TzxLookAndFeel* TzxLookAndFeel::EffectiveMaster() const {
  if (fIsRoot) return nullptr;
  // A non-root object without an explicit master falls back to the root.
  return fMaster ? fMaster : Root();
}

TzxLookAndFeelKind TzxLookAndFeel::InheritedKind() const {
  // Precedence: this object's own assigned value, then lfUltraFlat for the root, then the master's
  // kind, then lfUltraFlat.
  if (fAssigned & LookAndFeelBit(lfvKind)) return fOwnKind;
  if (fIsRoot) return lfUltraFlat;
  if (TzxLookAndFeel* m = EffectiveMaster()) return m->Kind();
  return lfUltraFlat;
}

bool TzxLookAndFeel::InheritedNativeStyle() const {
  if (fAssigned & LookAndFeelBit(lfvNativeStyle)) return fOwnNativeStyle;
  if (fIsRoot) return false;
  if (TzxLookAndFeel* m = EffectiveMaster()) return m->NativeStyle();
  return false;
}

void TzxLookAndFeel::Changed(TzxLookAndFeelValues values) {
  // A mask of zero means nothing changed, so no listener is told.
  if (values == 0 || fDestroying) return;
  fKind = InheritedKind();
  fNativeStyle = InheritedNativeStyle();
  std::size_t i = 0;
  while (i < fListeners.size()) {
    const std::size_t before = fListeners.size();
    fListeners[i]->MasterChanged(*this, values);
    // When a listener removes itself during MasterChanged, the next one moves into slot i; not
    // advancing keeps it from being skipped.
    if (fListeners.size() == before) ++i;
  }
  if (OnChanged) OnChanged(*this, values);
}

void TzxLookAndFeel::BeginChangeCheck() {
  fSavedKind = fKind;
  fSavedNativeStyle = fNativeStyle;
}

// Pairs with BeginChangeCheck and reports only the values whose effective result differs from the
// saved one.
void TzxLookAndFeel::EndChangeCheck() {
  TzxLookAndFeelValues v = 0;
  if (InheritedKind() != fSavedKind) v |= LookAndFeelBit(lfvKind);
  if (InheritedNativeStyle() != fSavedNativeStyle) v |= LookAndFeelBit(lfvNativeStyle);
  fKind = InheritedKind();
  fNativeStyle = InheritedNativeStyle();
  Changed(v);
}

void TzxLookAndFeel::SetKind(TzxLookAndFeelKind value) {
  const TzxLookAndFeelKind before = fKind;
  fAssigned |= LookAndFeelBit(lfvKind);
  fOwnKind = value;
  // Compares against the cached value. For example, with a master of kind lfUltraFlat,
  // SetKind(lfUltraFlat) sends no notification, but the kind is now pinned and no longer follows
  // the master.
  if (InheritedKind() != before)
    Changed(LookAndFeelBit(lfvKind));
  else
    fKind = InheritedKind();
}

void TzxLookAndFeel::SetNativeStyle(bool value) {
  const bool before = fNativeStyle;
  fAssigned |= LookAndFeelBit(lfvNativeStyle);
  fOwnNativeStyle = value;
  if (InheritedNativeStyle() != before)
    Changed(LookAndFeelBit(lfvNativeStyle));
  else
    fNativeStyle = InheritedNativeStyle();
}

void TzxLookAndFeel::SetAssignedValues(TzxLookAndFeelValues value) {
  if (value == fAssigned) return;
  BeginChangeCheck();
  fAssigned = value;
  EndChangeCheck();
}

void TzxLookAndFeel::SetMaster(TzxLookAndFeel* value) {
  // Ignored for the root, for self-mastering and when the effective master would not change;
  // nullptr reverts to the root.
  if (fIsRoot || value == this || value == EffectiveMaster()) return;
  BeginChangeCheck();
  if (TzxLookAndFeel* old = EffectiveMaster()) old->RemoveChangeListener(this);
  fMaster = value;
  if (TzxLookAndFeel* now = EffectiveMaster()) now->AddChangeListener(this);
  EndChangeCheck();
}

void TzxLookAndFeel::Assign(const TzxLookAndFeel& source) {
  BeginChangeCheck();
  fOwnKind = source.fOwnKind;
  fOwnNativeStyle = source.fOwnNativeStyle;
  fAssigned = source.fAssigned;
  TzxLookAndFeel* m = source.EffectiveMaster();
  // Uses the same guards as SetMaster, but inside one change check, so copying values and moving
  // to a new master send a single combined notification.
  if (!fIsRoot && m != this && m != EffectiveMaster()) {
    if (TzxLookAndFeel* old = EffectiveMaster()) old->RemoveChangeListener(this);
    fMaster = m;
    if (TzxLookAndFeel* now = EffectiveMaster()) now->AddChangeListener(this);
  }
  EndChangeCheck();
}

void TzxLookAndFeel::AddChangeListener(ILookAndFeelChangeListener* listener) {
  if (!listener) return;
  // Only the root accepts controllers, and duplicates are ignored, so each controller is counted
  // once.
  if (listener->IsController() && !fIsRoot) return;
  if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end()) return;
  fListeners.push_back(listener);
  if (listener->IsController() && fIsRoot) ++ControllerCount();
}

void TzxLookAndFeel::RemoveChangeListener(ILookAndFeelChangeListener* listener) {
  const auto it = std::find(fListeners.begin(), fListeners.end(), listener);
  if (it == fListeners.end()) return;
  if (!fDestroying) fListeners.erase(it);
  // When the last controller leaves the root, the root's assigned values are cleared and it
  // reverts to its defaults.
  if (listener->IsController() && fIsRoot && --ControllerCount() == 0) SetAssignedValues(0);
}

// Values this object assigns itself do not follow the master. For example, changed = kind|native
// with kind assigned passes only native on; with both assigned it passes zero, which sends
// nothing.
void TzxLookAndFeel::MasterChanged(TzxLookAndFeel&, TzxLookAndFeelValues changed) { Changed(changed & ~fAssigned); }

// Losing the master makes this object fall back to the root.
void TzxLookAndFeel::MasterDestroying(TzxLookAndFeel&) { SetMaster(nullptr); }

TzxLookAndFeelController::TzxLookAndFeelController() {
  // Creates the root if needed, unless the unit has ended.
  if (TzxLookAndFeel* root = GlobalLookAndFeel()) root->AddChangeListener(this);
}

TzxLookAndFeelController::~TzxLookAndFeelController() {
  if (TzxLookAndFeel* root = GlobalLookAndFeel()) root->RemoveChangeListener(this);
}

TzxLookAndFeelKind TzxLookAndFeelController::Kind() const {
  const TzxLookAndFeel* root = GlobalLookAndFeel();
  // Each controller reads and writes the root; with no root it reports lfUltraFlat or false, and
  // setters do nothing.
  return root ? root->Kind() : lfUltraFlat;
}

void TzxLookAndFeelController::SetKind(TzxLookAndFeelKind value) {
  if (TzxLookAndFeel* root = GlobalLookAndFeel()) root->SetKind(value);
}

bool TzxLookAndFeelController::NativeStyle() const {
  const TzxLookAndFeel* root = GlobalLookAndFeel();
  return root && root->NativeStyle();
}

void TzxLookAndFeelController::SetNativeStyle(bool value) {
  if (TzxLookAndFeel* root = GlobalLookAndFeel()) root->SetNativeStyle(value);
}

}  // namespace zyn
