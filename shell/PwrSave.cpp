/*
 * Turns session-end requests and system power notices into the callbacks and answers of TPwrSave.
 * The constructor hooks the application's commitDataRequest to QueryEndSession. When built with Qt
 * D-Bus, it also hooks logind's PrepareForSleep and UPower's property changes to two private
 * slots. Those slots turn what they receive into PowerBroadcast codes, so notices from the system
 * bus reach the handlers through PowerBroadcast. Queries fall back to the Allow fields when no
 * handler may be asked, and fLastWarning carries UPower's warning level from one change signal to
 * the next.
 */
#include "shell/PwrSave.h"

#include <QGuiApplication>
#include <QSessionManager>

#ifdef ZYN_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#endif

namespace zyn {

TPwrSave::TPwrSave(QObject* parent) : QObject(parent) {
  // Without a QGuiApplication, such as under a plain QCoreApplication, the session's end is not
  // hooked.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
      // An allowed end leaves the manager untouched, so the session goes on ending.
      if (QueryEndSession()) return;
      // The session manager hears a refusal only within an interaction: ask for one, cancel, and
      // hand it back. Without one the cancel is still said, as far as the session manager takes it.
      const bool interacting = manager.allowsInteraction();
      manager.cancel();
      if (interacting) manager.release();
    });
  }
#ifdef ZYN_HAVE_QTDBUS
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected()) {
    const bool sleep = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                   this, SLOT(PrepareForSleep(bool)));
    const bool power = bus.connect(QStringLiteral("org.freedesktop.UPower"),
                                   QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"),
                                   QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"), this, SLOT(UPowerChanged()));
    // True when at least one of the two subscriptions took; a bus without logind or UPower leaves
    // it false.
    fSystemBus = sleep || power;
  }
#endif
}

TPwrSave::~TPwrSave() = default;

std::intptr_t TPwrSave::PowerBroadcast(int code, std::intptr_t data, bool mayAskUser, const TPowerStatus* status) {
  // With mayAskUser and a handler, the answer starts as refused and only the handler can grant it;
  // otherwise the Allow field decides. For example, with AllowSuspend false and no handler,
  // PBT_APMQUERYSUSPEND answers BROADCAST_QUERY_DENY.
  const auto ask = [&](const TQueryEvent& handler, bool fallback) {
    bool allow = fallback;
    if (mayAskUser && handler) {
      allow = false;
      handler(this, allow);
    }
    return allow ? std::intptr_t(1) : BROADCAST_QUERY_DENY;
  };
  const auto fire = [this](const TPowerEvent& e) {
    if (e) e(this);
  };
  switch (code) {
    case PBT_APMQUERYSUSPEND:
      return ask(OnQuerySuspend, AllowSuspend);
    case PBT_APMQUERYSTANDBY:
      return ask(OnQueryStandby, AllowStandby);
    case PBT_APMQUERYSUSPENDFAILED:
      fire(OnQuerySuspendFailed);
      break;
    case PBT_APMQUERYSTANDBYFAILED:
      fire(OnQueryStandbyFailed);
      break;
    case PBT_APMSUSPEND:
      fire(OnSuspend);
      break;
    case PBT_APMSTANDBY:
      fire(OnStandby);
      break;
    case PBT_APMRESUMECRITICAL:
      fire(OnResumeCritical);
      break;
    case PBT_APMRESUMESUSPEND:
      fire(OnResumeSuspend);
      break;
    case PBT_APMRESUMESTANDBY:
      fire(OnResumeStandby);
      break;
    case PBT_APMBATTERYLOW:
      fire(OnBatteryLow);
      break;
    case PBT_APMPOWERSTATUSCHANGE:
      // Without a status the status handler is not called at all.
      if (OnPowerStatusChange && status)
        OnPowerStatusChange(this, status->ACLineStatus, status->BatteryFlag, status->BatteryLifePercent,
                            status->BatteryLifeTime, status->BatteryFullLifeTime);
      break;
    case PBT_APMOEMEVENT:
      if (OnOemEvent) OnOemEvent(this, data);
      break;
    default:
      break;
  }
  // Notices and unknown codes always answer 1; only the two queries return earlier.
  return 1;
}

// Same rule as the queries of PowerBroadcast: a handler overrides AllowEndSession and must set
// allow to true to grant the end.
bool TPwrSave::QueryEndSession() {
  bool allow = AllowEndSession;
  if (OnQueryEndSession) {
    allow = false;
    OnQueryEndSession(this, allow);
  }
  return allow;
}

// Passed with mayAskUser false, so sleep is only reported, never refused; true maps to suspend,
// false to resume.
void TPwrSave::PrepareForSleep(bool start) { PowerBroadcast(start ? PBT_APMSUSPEND : PBT_APMRESUMESUSPEND, 0, false); }

void TPwrSave::UPowerChanged() {
#ifdef ZYN_HAVE_QTDBUS
  QDBusInterface device(QStringLiteral("org.freedesktop.UPower"),
                        QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"),
                        QStringLiteral("org.freedesktop.UPower.Device"), QDBusConnection::systemBus());
  // When UPower cannot be reached nothing is broadcast and fLastWarning keeps its value.
  if (!device.isValid()) return;
  TPowerStatus status;
  const double percent = device.property("Percentage").toDouble();
  const uint state = device.property("State").toUInt();  // 1 charging, 2 discharging, 4 fully charged
  const qlonglong toEmpty = device.property("TimeToEmpty").toLongLong();
  const uint warning = device.property("WarningLevel").toUInt();  // 3 low, 4 critical
  const bool present = device.property("IsPresent").toBool();
  // For example, state 2 gives 0, states 1 and 4 give 1, and any other state gives 255.
  status.ACLineStatus = state == 2 ? 0 : (state == 1 || state == 4) ? 1 : 255;
  // Truncated after clamping: 57.9 percent gives 57, and no battery present gives 255.
  status.BatteryLifePercent = present ? static_cast<std::uint8_t>(std::clamp(percent, 0.0, 100.0)) : 255;
  // The first match wins: warning 4 gives 4 even while charging, and warning 2 with state 1 gives
  // 8.
  status.BatteryFlag = !present ? 128 : warning >= 4 ? 4 : warning == 3 ? 2 : state == 1 ? 8 : 1;
  // A TimeToEmpty of 0 or less gives the field's default; BatteryFullLifeTime is never set here
  // and keeps its default.
  status.BatteryLifeTime = toEmpty > 0 ? static_cast<std::uint32_t>(toEmpty) : 0xFFFFFFFF;
  PowerBroadcast(PBT_APMPOWERSTATUSCHANGE, 0, false, &status);
  // Battery low fires once on crossing into level 3 or above; later change signals at that level
  // stay quiet until the warning falls below 3 again.
  if (warning >= 3 && fLastWarning < 3) PowerBroadcast(PBT_APMBATTERYLOW, 0, false);
  fLastWarning = static_cast<int>(warning);
#endif
}

}  // namespace zyn
