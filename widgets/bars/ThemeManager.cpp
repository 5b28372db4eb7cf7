/*
 * Keeps one lazily created state: a handle cache indexed by theme kind, the active flag, the
 * notificator list and a receiver registered with the engine. ThemeHandle opens handles on demand
 * through the engine. A theme change closes every handle, reads the active flag again and calls
 * the notificators. Notificators add themselves on construction and null their entry on
 * destruction; removal of those entries waits until no notification runs. After
 * FinalizeThemeManager the state stays empty until InitializeThemeManager.
 */
#include "widgets/bars/ThemeManager.h"

#include "platform/ExceptionHandler.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace zyn {

namespace {

// Indexed by TThemeKind, so the order must match the enum; its 24 entries match the cache size and
// the 24-step loops below.
const std::array<const char*, 24> kDefaultClasses = {
    "Button",   "Clock",    "ComboBox", "Edit",      "ExplorerBar", "Header",     "ListView", "Menu",
    "Page",     "Progress", "Rebar",    "ScrollBar", "Spin",        "StartPanel", "Status",   "Tab",
    "TaskBand", "TaskBar",  "ToolBar",  "ToolTip",   "TrackBar",    "TrayNotify", "TreeView", "Window"};

// Hears the engine's theme changes for the theme manager (made when the manager starts).
class TzbThemeChangedEventReceiver {
 public:
  // The registration id is kept so the destructor can unregister it; copying is deleted so the id
  // is removed only once.
  TzbThemeChangedEventReceiver() : fId(AddThemeChangeReceiver([] { HandleThemeChanged(); })) {}
  ~TzbThemeChangedEventReceiver() { RemoveThemeChangeReceiver(fId); }
  TzbThemeChangedEventReceiver(const TzbThemeChangedEventReceiver&) = delete;
  TzbThemeChangedEventReceiver& operator=(const TzbThemeChangedEventReceiver&) = delete;

 private:
  int fId;
};

struct TThemeState {
  bool initialised = false;
  bool active = false;
  std::array<TzbThemeData, 24> cache;
  // Entries become nil when their notificator is freed; the list is compacted when no
  // notification runs, so a notificator freed during a notification is skipped safely.
  std::vector<TzbThemeChangedNotificator*> notificators;
  std::unique_ptr<TzbThemeChangedEventReceiver> receiver;
  // Depth of running notifications; while it is above zero Compact leaves null entries in place,
  // so the loop's indices stay valid.
  int notifying = 0;
  bool ended = false;  // after the manager's end, until it starts again
};

// The first call reads the active flag and registers the receiver. Once `ended` is set, calls
// return the cleared state (inactive) without setting it up again.
TThemeState& ThemeState() {
  static TThemeState s;
  if (!s.initialised && !s.ended) {
    s.initialised = true;
    if (TThemeEngine* e = GetThemeEngine()) s.active = e->IsThemeActive();
    s.receiver = std::make_unique<TzbThemeChangedEventReceiver>();
  }
  return s;
}

void Compact(TThemeState& s) {
  if (s.notifying > 0) return;
  s.notificators.erase(std::remove(s.notificators.begin(), s.notificators.end(), nullptr), s.notificators.end());
}

}  // namespace

bool ThemeLibraryPresent() { return GetThemeEngine() != nullptr; }

bool ThemesActive() { return ThemeState().active; }

// Bit k tests kind k, and each handle is opened if not cached. For example, ThemeSet(totButton) |
// ThemeSet(totTab) sets bits 0 and 15, and either failing to open gives false. With kinds 0 only
// the active flag and the engine are tested, which is how ThemeHandle calls it without recursion.
bool ThemesUsable(TThemeKinds kinds) {
  if (!(ThemeState().active && ThemeLibraryPresent())) return false;
  for (int k = 0; k < 24; ++k) {
    if (!(kinds & (1u << k))) continue;
    if (ThemeHandle(static_cast<TThemeKind>(k)) == 0) return false;
  }
  return true;
}

HTHEME ThemeHandle(TThemeKind kind, const QString* classList) {
  if (!ThemesUsable(0)) return 0;
  TzbThemeData& d = ThemeState().cache[kind];
  if (d.Handle != 0) {
    // Class lists are compared case-insensitively; a different list closes the cached handle and
    // opens a new one.
    if (!classList || classList->toUpper() == d.ClassList.toUpper()) return d.Handle;
    ReleaseThemeHandle(kind);
  }
  // The list is taken from the argument first, then the one cached, then the kind's default name.
  QString list =
      classList ? *classList : (d.ClassList.isEmpty() ? QString::fromLatin1(kDefaultClasses[kind]) : d.ClassList);
  const HTHEME h = GetThemeEngine()->OpenThemeData(list);
  if (h != 0) {
    d.Handle = h;
    d.ClassList = list;
  } else {
    // On failure the entry keeps no list, so the next call without a list tries the default again.
    d.ClassList.clear();
  }
  return h;
}

void ReleaseThemeHandle(TThemeKind kind) {
  TzbThemeData& d = ThemeState().cache[kind];
  if (d.Handle == 0) return;
  if (TThemeEngine* e = GetThemeEngine()) e->CloseThemeData(d.Handle);
  d.Handle = 0;
  d.ClassList.clear();
}

void ReleaseAllThemeHandles() {
  for (int k = 0; k < 24; ++k) ReleaseThemeHandle(static_cast<TThemeKind>(k));
}

const char* DefaultThemeClassName(TThemeKind kind) { return kDefaultClasses[kind]; }

void HandleThemeChanged() {
  TThemeState& s = ThemeState();
  // Raised before any handler runs, so a notificator destroyed by a handler only nulls its entry.
  ++s.notifying;
  // An exception of a step (a notificator's handler) ends the steps and goes to the application's
  // exception handler.
  try {
    // Handles of an engine that was replaced are dropped without closing them.
    for (auto& d : s.cache) {
      if (d.Handle != 0 && GetThemeEngine()) GetThemeEngine()->CloseThemeData(d.Handle);
      d = TzbThemeData{};
    }
    s.active = GetThemeEngine() && GetThemeEngine()->IsThemeActive();
    // Notificators added during the loop are not called; the size check also guards against a
    // shrinking list.
    const std::size_t count = s.notificators.size();
    for (std::size_t i = 0; i < count && i < s.notificators.size(); ++i) {
      TzbThemeChangedNotificator* n = s.notificators[i];
      if (n && n->OnThemeChanged) n->OnThemeChanged();
    }
  } catch (...) {
    ApplicationHandleException(std::current_exception());
  }
  // Runs after the catch too, so an exception never leaves the counter raised and the list
  // uncompacted.
  --s.notifying;
  Compact(s);
}

void InitializeThemeManager() {
  // `ended` must be cleared first, or the next call would skip setting up the state.
  ThemeState().ended = false;
  ThemeState();
}

void FinalizeThemeManager() {
  TThemeState& s = ThemeState();
  // A second call finds nothing to do.
  if (s.ended) return;
  // Freeing the receiver: no theme change reaches the manager any more, themes count as inactive.
  s.receiver.reset();
  s.active = false;
  for (auto& d : s.cache) {
    if (d.Handle != 0 && GetThemeEngine()) GetThemeEngine()->CloseThemeData(d.Handle);
    d = TzbThemeData{};
  }
  s.notificators.clear();
  // Together with `ended`, this lets a later InitializeThemeManager register a receiver and read
  // the active flag again.
  s.initialised = false;
  s.ended = true;
}

// This and the wrappers below answer false without an engine or with handle 0; otherwise they
// return the engine's result.
bool DrawThemeBackground(HTHEME theme, TCanvas& canvas, int part, int state, const TRect& r) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->DrawThemeBackground(theme, canvas, part, state, r);
}

bool DrawThemeText(HTHEME theme, TCanvas& canvas, int part, int state, const QString& text, unsigned format,
                   const TRect& r) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->DrawThemeText(theme, canvas, part, state, text, format, r);
}

bool DrawThemeEdge(HTHEME theme, TCanvas& canvas, int part, int state, const TRect& r, unsigned edge, unsigned flags,
                   TRect* content) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->DrawThemeEdge(theme, canvas, part, state, r, edge, flags, content);
}

bool GetThemeBackgroundRegion(HTHEME theme, int part, int state, const TRect& r, QRegion& region) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->GetThemeBackgroundRegion(theme, part, state, r, region);
}

bool GetThemePartSize(HTHEME theme, int part, int state, TThemeSizeKind kind, TThemeSize& size) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->GetThemePartSize(theme, part, state, kind, size);
}

bool GetThemeColor(HTHEME theme, int part, int state, int property, TColor& color) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->GetThemeColor(theme, part, state, property, color);
}

bool GetThemeBackgroundContentRect(HTHEME theme, int part, int state, const TRect& bounds, TRect& content) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->GetThemeBackgroundContentRect(theme, part, state, bounds, content);
}

bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state) {
  TThemeEngine* e = GetThemeEngine();
  return e && theme != 0 && e->IsThemeBackgroundPartiallyTransparent(theme, part, state);
}

// Needs no handle, only the engine.
bool GetCurrentThemeName(QString& fileName, QString& colorName, QString& sizeName) {
  TThemeEngine* e = GetThemeEngine();
  return e && e->GetCurrentThemeName(fileName, colorName, sizeName);
}

// Registers on construction; the destructor nulls this entry and compacts unless a notification is
// running.
TzbThemeChangedNotificator::TzbThemeChangedNotificator() { ThemeState().notificators.push_back(this); }

TzbThemeChangedNotificator::~TzbThemeChangedNotificator() {
  TThemeState& s = ThemeState();
  std::replace(s.notificators.begin(), s.notificators.end(), this, static_cast<TzbThemeChangedNotificator*>(nullptr));
  Compact(s);
}

// Counts only non-null entries, since nulls may remain while a notification runs.
int ThemeNotificatorCount() {
  const auto& n = ThemeState().notificators;
  return static_cast<int>(std::count_if(n.begin(), n.end(), [](auto* p) { return p != nullptr; }));
}

}  // namespace zyn
