/*
 * Runs many logical timers on one QTimer, wraps them in a small timer object, and holds the
 * application-wide state the controls share. The pool's QTimer fires every MinInterval ms, and
 * each firing is a pass; an item fires on passes that are a multiple of its ratio (interval /
 * MinInterval). A TZCLTimer either owns a QTimer or asks the application for a slot, which adds an
 * item with that slot's ident to a 50 ms pool made on first use; Stop drops the item and frees the
 * slot. The application object also keeps the insert/shift/ctrl input mode, switches visual styles
 * across visible windows and caches an 8 x 8 pattern bitmap.
 */
#include "widgets/controls/ZCLApplication.h"

#include "platform/QtText.h"

#include "platform/ExceptionHandler.h"
#include "platform/ThemeEngine.h"
#include "widgets/controls/ZCLWndProcComponent.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <string>

namespace zyn {

TZCLTimerItem::TZCLTimerItem(TZCLTimerPool* pool, std::uint16_t ident) : fPool(pool), fIdent(ident) {
  if (!pool) throw EInvalidOperation("TZCLTimerItem: Invalid Owner or List");
  // The ratio starts as 1000 ms over the pool's interval, to match the default fInterval of 1000;
  // MinInterval 50 gives 20. Intervals above 1000 divide to 0, and max keeps the ratio at 1.
  fRatio = std::max(1, 1000 / pool->MinInterval());
}

void TZCLTimerItem::SetEnabled(bool value) {
  // A call count of 0 means no calls are left, so the item stays off. The default -1 is never
  // reached by the non-negative counter, so it means no limit.
  if (value && fCallCount == 0) return;
  // Switching on or off restarts the count toward CallCount.
  if (value != fEnabled) fCounter = 0;
  fEnabled = value;
}

void TZCLTimerItem::SetInterval(int value) {
  if (value == fInterval) return;
  const int min = fPool->MinInterval();
  // 0 stands for MinInterval. Any other value that is not a whole multiple is dropped silently and
  // leaves interval and ratio as they were: with MinInterval 50, 120 is ignored and 150 gives
  // ratio 3.
  if (value == 0) value = min;
  if (value % min != 0) return;
  fRatio = value / min;
  fInterval = value;
  fCounter = 0;
}

// The interval is clamped to 1 .. 65535 ms, so the divisions and modulo by it in the items and in
// AddItem never see zero.
TZCLTimerPool::TZCLTimerPool(QObject* owner, int minInterval)
    : TZCLCustomComponent(owner), fMinInterval(std::clamp(minInterval, 1, 65535)) {
  connect(&fTimer, &QTimer::timeout, this, &TZCLTimerPool::ProcessPass);
}

TZCLTimerPool::~TZCLTimerPool() { ClearItems(); }

void TZCLTimerPool::SetMinInterval(TZCLTimerInterval value) {
  // Outside loading the write is dropped, because the items' ratios were computed from the value
  // in use.
  if (!IsLoading()) return;
  fMinInterval = std::clamp(value, 1, 65535);
}

int TZCLTimerPool::AddItem(std::uint16_t ident, int interval, TZCLNotifyEvent handler) {
  // Idents must be unique because FindItem and RemoveItem look items up by ident. The interval
  // must be a positive multiple of MinInterval, so 0 is refused here although SetInterval would
  // take it.
  if (FindItem(ident)) throw std::runtime_error("Die Timer-Kennung " + std::to_string(ident) + " ist bereits vergeben");
  if (interval < fMinInterval || interval % fMinInterval != 0)
    throw std::runtime_error("Interval not compatible with MinInterval property!");
  auto item = std::make_unique<TZCLTimerItem>(this, ident);
  item->SetInterval(interval);
  item->Handler = std::move(handler);
  fItems.push_back(std::move(item));
  // Each add stops and restarts the QTimer and resets the pass counter to 1, which shifts the
  // phase of the items already running.
  UpdateTimer(true);
  // The index is the item's position now; it moves when an earlier item is removed.
  return static_cast<int>(fItems.size()) - 1;
}

void TZCLTimerPool::RemoveItem(std::uint16_t ident) {
  fUpdating = true;
  auto it = std::find_if(fItems.begin(), fItems.end(), [&](const auto& i) { return i->fIdent == ident; });
  if (it != fItems.end()) {
    (*it)->fEnabled = false;
    (*it)->Handler = nullptr;
    // Erasing destroys the item, so any pointer FindItem returned for it is invalid afterwards.
    fItems.erase(it);
  }
  fUpdating = false;
  // The QTimer stops only once no items remain; with items left but all disabled it keeps ticking.
  if (fItems.empty()) UpdateTimer(false);
}

TZCLTimerItem* TZCLTimerPool::FindItem(std::uint16_t ident) const {
  for (const auto& i : fItems)
    if (i->fIdent == ident) return i.get();
  return nullptr;
}

void TZCLTimerPool::ClearItems() {
  // Stops the QTimer before the items go; the destructor goes through here too.
  UpdateTimer(false);
  fItems.clear();
}

int TZCLTimerPool::ActiveCount() const {
  return static_cast<int>(std::count_if(fItems.begin(), fItems.end(), [](const auto& i) { return i->fEnabled; }));
}

void TZCLTimerPool::UpdateTimer(bool active) {
  fTimer.stop();
  // Starts only with at least one enabled item, and restarts the pass count at 1.
  if (active && ActiveCount() > 0) {
    fTimer.start(fMinInterval);
    fPass = 1;
  }
}

void TZCLTimerPool::ProcessPass() {
  // A nested pass, for example from a handler that runs an event loop, is skipped. The Reset guard
  // clears the flag even when the pass leaves by an exception.
  if (fInPass) return;
  fInPass = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{fInPass};
  // Items may be removed by a handler: walk by ident. Nothing fires while an item is removed.
  std::vector<std::uint16_t> idents;
  if (!fUpdating)
    for (const auto& i : fItems) idents.push_back(i->fIdent);
  for (std::uint16_t ident : idents) {
    TZCLTimerItem* item = FindItem(ident);
    // An item fires when the pass is a multiple of its ratio: ratio 3 fires on passes 3, 6, 9, and
    // ratio 1 fires on every pass.
    if (!item || !item->fEnabled || fPass % item->fRatio != 0) continue;
    // Counts this item's firings and keeps the count non-negative.
    item->fCounter = item->fCounter + 1 < 0 ? 0 : item->fCounter + 1;
    // Reaching CallCount switches the item off before its last call runs, so a count of 3 gives
    // exactly three calls.
    if (item->fCounter == item->fCallCount) item->fEnabled = false;
    // The count is read before the call, because a handler may remove the item.
    const int counter = item->fCounter;
    try {
      if (item->Handler) {
        // A handler may remove its own item: it runs from a copy.
        const TZCLNotifyEvent handler = item->Handler;
        handler(this);
      } else if (OnTimer) {
        OnTimer(this, ident, counter);
      }
    } catch (...) {
      // Shown by the application's exception handler. The pool keeps running: the items after
      // this one still fire in this pass, and the pass counter moves on after all of them.
      ApplicationHandleException(std::current_exception());
    }
  }
  // The pass moves on once per tick and is kept non-negative.
  fPass = fPass + 1 < 0 ? 0 : fPass + 1;
}

TZCLTimer::TZCLTimer(int interval, TZCLNotifyEvent handler, bool enabled, bool useGlobalPool)
    : OnTimer(std::move(handler)), fGlobal(useGlobalPool), fEnabled(enabled), fInterval(interval) {
  // The timer runs from construction, as long as enabled is true.
  Start();
}

TZCLTimer::~TZCLTimer() { Stop(); }

void TZCLTimer::Dispatch() {
  if (!OnTimer) return;
  // The handler may free this timer: it runs from a copy.
  const TZCLNotifyEvent handler = OnTimer;
  handler(this);
}

void TZCLTimer::Start() {
  Stop();
  if (fGlobal) {
    // Rounds up to the global pool's 50 ms step: 120 becomes 150 and 100 stays. 0 stays 0, which
    // AddItem refuses.
    if (fInterval % 50 != 0) fInterval = (fInterval / 50 + 1) * 50;
    // The handler captures this. Stop clears the item's handler and frees the slot before the
    // object goes.
    fIdent = ZCLApplication().AllocateGlobalTimer(fInterval, [this](QObject*) { Dispatch(); });
    // 0 means all 250 slots are taken.
    if (fIdent == 0) throw EOutOfResources(FromQString(QStringLiteral("Nicht genügend Timer verfügbar")));
    // New items start enabled, so the item takes this timer's own state.
    if (TZCLTimerItem* item = ZCLApplication().GetGlobalTimerItem(fIdent)) item->SetEnabled(fEnabled);
  } else {
    fOwn = std::make_unique<QTimer>();
    fOwn->setInterval(fInterval);
    // Connected with this as context, so the connection ends with this object or with fOwn.
    QObject::connect(fOwn.get(), &QTimer::timeout, this, [this] {
      try {
        Dispatch();
      } catch (...) {
        ApplicationHandleException(std::current_exception());
      }
    });
    // Left stopped when disabled; SetEnabled starts it later.
    if (fEnabled) fOwn->start();
  }
}

void TZCLTimer::Stop() {
  // Disables the item and drops its handler before the slot is freed. fIdent = 0 makes a second
  // Stop do nothing.
  if (fGlobal && fIdent != 0) {
    if (TZCLTimerItem* item = ZCLApplication().GetGlobalTimerItem(fIdent)) {
      item->SetEnabled(false);
      item->Handler = nullptr;
    }
    ZCLApplication().ReleaseGlobalTimer(fIdent);
    fIdent = 0;
  }
  // Destroying the owned QTimer also ends its connection.
  fOwn.reset();
}

void TZCLTimer::SetEnabled(bool value) {
  if (value == fEnabled) return;
  // The flag is kept even when no pool item is found for the ident.
  fEnabled = value;
  if (fOwn) {
    if (value)
      fOwn->start();
    else
      fOwn->stop();
  } else if (TZCLTimerItem* item = ZCLApplication().GetGlobalTimerItem(fIdent)) {
    item->SetEnabled(value);
  }
}

void TZCLTimer::SetInterval(int value) {
  if (value == fInterval) return;
  if (fOwn) {
    fInterval = value;
    fOwn->setInterval(value);
  } else if (TZCLTimerItem* item = ZCLApplication().GetGlobalTimerItem(fIdent)) {
    item->SetInterval(value);
    fInterval = item->Interval();
  }
}

TZCLApplication& TZCLApplication::Instance() {
  // A function-local static, made on the first call; the theme manager is reached on every call.
  static TZCLApplication application;
  ZCLThemeManager();  // the library's theme manager lives beside the application object
  return application;
}

bool TZCLApplication::StylesActive() {
  const TThemeEngine* engine = GetThemeEngine();
  return engine && engine->IsThemeActive();
}

void TZCLApplication::SetVisualStyleSupport(bool on) {
  // Ignored when nothing changes, or when styles are requested but the theme engine reports none.
  if (on == fVisualStyles || (on && !StylesActive())) return;
  fVisualStyles = on;
  // The flag changes even without a QApplication or during a nested switch; only the broadcast is
  // skipped.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || fSwitching) return;
  fSwitching = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{fSwitching};
  {
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(QCoreApplication::instance(), &change);
  }
  if (!fStylesOnly) {
    if (!on) {
      // The style name is remembered so that switching on can restore it.
      fStyleBefore = QApplication::style()->name();
      if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(classic);
    } else if (!fStyleBefore.isEmpty()) {
      QApplication::setStyle(fStyleBefore);
      fStyleBefore.clear();
    }
  }
  // A window or control that goes while it hears of the switch is not visited afterwards.
  QList<QPointer<QWidget>> forms;
  // Visible top-level windows are collected first, as QPointers that turn null if a window is
  // deleted during the broadcast.
  for (QWidget* form : QApplication::topLevelWidgets())
    if (form->isVisible()) forms.append(form);
  for (const QPointer<QWidget>& form : forms) {
    if (!form) continue;
    // the form and its controls, as the form broadcasts a message
    QList<QPointer<QWidget>> receivers{form};
    // The visual-style message goes to the form and its direct children; the theme change below
    // reaches every descendant.
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) receivers.append(control);
    for (const QPointer<QWidget>& receiver : receivers) {
      if (!receiver) continue;
      QEvent changed(CM_ZCLVISUALSTYLECHANGED);
      QApplication::sendEvent(receiver, &changed);
    }
    // The form may have been deleted by one of its receivers.
    if (!form) continue;
    QList<QPointer<QWidget>> controls;
    for (QWidget* control : form->findChildren<QWidget*>()) controls.append(control);
    for (const QPointer<QWidget>& control : controls) {
      if (!control) continue;
      QEvent change(QEvent::ThemeChange);
      QApplication::sendEvent(control, &change);
    }
    if (!fStylesOnly && form) {
      QEvent change(QEvent::ThemeChange);
      QApplication::sendEvent(form, &change);
    }
  }
}

void TZCLApplication::SetInputMode(std::uint8_t value) {
  if (value == fInputMode) return;
  fInputMode = value;
  // The handler receives a null sender.
  if (OnInputModeChange) OnInputModeChange(nullptr);
}

void TZCLApplication::SetInsertMode(bool on) { SetInputMode(on ? (fInputMode | imInsert) : (fInputMode & ~imInsert)); }

void TZCLApplication::SetModifiers(bool shift, bool ctrl, bool alt) {
  // Only the insert bit survives from the old mode, and shift and ctrl are added. Alt is a
  // separate field and raises no change event of its own.
  std::uint8_t mode = fInputMode & imInsert;
  if (shift) mode |= imShift;
  if (ctrl) mode |= imCtrl;
  fAlt = alt;
  SetInputMode(mode);
}

TZCLTimerPool& TZCLApplication::GlobalPool() {
  // Made on first use, with a 50 ms step and no owner.
  if (!fPool) fPool = std::make_unique<TZCLTimerPool>(nullptr, 50);
  return *fPool;
}

std::uint16_t TZCLApplication::AllocateGlobalTimer(int interval, TZCLNotifyEvent handler) {
  // Slots 1 .. 250 of the 251-entry array are used and slot 0 is not; slot s gives the ident
  // 0xFD00 + s.
  for (int s = 1; s <= 250; ++s) {
    if (fSlots[s]) continue;
    const auto ident = static_cast<std::uint16_t>(0xFD00 + s);
    GlobalPool().AddItem(ident, interval, std::move(handler));
    // The slot is marked only after AddItem succeeds; if AddItem throws, the slot stays free.
    fSlots[s] = true;
    return ident;
  }
  return 0;
}

void TZCLApplication::ReleaseGlobalTimer(std::uint16_t ident) {
  // 0, the failed-allocation ident, and anything else up to 0xFD00 is ignored.
  if (ident <= 0xFD00) return;
  GlobalPool().RemoveItem(ident);
  const int s = ident - 0xFD00;
  if (s >= 1 && s <= 250) fSlots[s] = false;
}

TZCLTimerItem* TZCLApplication::GetGlobalTimerItem(std::uint16_t ident) { return GlobalPool().FindItem(ident); }

QImage TZCLApplication::GetPatternBitmap(TColor color) {
  // The cached image is returned while the colour is unchanged.
  if (color == fPatternColor && !fPattern.isNull()) return fPattern;
  fPattern = QImage(8, 8, QImage::Format_RGB32);
  fPattern.fill(Qt::white);
  const QRgb c = ToQColor(color).rgb();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x & 1) != (y & 1)) fPattern.setPixel(x, y, c);
  fPatternColor = color;
  return fPattern;
}

}  // namespace zyn
