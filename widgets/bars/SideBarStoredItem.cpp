/*
 * Holds a stored side-bar item's settings behind setters that call Changed, and so notify the
 * store, only when a value really differs. An optional link ties the item to a QAction: the link's
 * "changed" signal copies the action's text, enabled state, own tool tip and "ImageIndex" property
 * into the item, and its "destroyed" signal drops the link. A click with no OnClick handler
 * triggers the linked action.
 */
#include "widgets/bars/SideBarStoredItem.h"

#include "platform/QtText.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/SideBarStore.h"

#include <QAction>
#include <QVariant>

namespace zyn {

TzbSideBarItemActionLink::TzbSideBarItemActionLink(TzbStoredSideItem& client, QAction& action)
    : fClient(&client), fAction(&action) {
  // The link is disconnected in its destructor, so these lambdas never run on a freed link;
  // fAction is a QPointer and reads null once the action is gone.
  fChanged = QObject::connect(&action, &QAction::changed, [this]() {
    if (fAction) fClient->ActionChange(*fAction, false);
  });
  // The action goes: the item lets go of it (which frees this link).
  fDestroyed = QObject::connect(&action, &QObject::destroyed, [this]() { fClient->SetAction(nullptr); });
}

TzbSideBarItemActionLink::~TzbSideBarItemActionLink() {
  QObject::disconnect(fChanged);
  QObject::disconnect(fDestroyed);
}

void TzbSideBarItemActionLink::Update() const {
  if (fAction) fClient->ActionChange(*fAction, false);
}

void TzbSideBarItemActionLink::Execute() const {
  if (fAction) fAction->trigger();
}

QAction* TzbStoredSideItem::Action() const { return fActionLink ? fActionLink->Action() : nullptr; }

void TzbStoredSideItem::SetAction(QAction* action) {
  // Setting the same action does nothing. The old link is freed first, which disconnects its
  // signals.
  if (action == Action()) return;
  fActionLink.reset();
  if (!action) return;
  fActionLink = std::make_unique<TzbSideBarItemActionLink>(*this, *action);
  // While the store loads, checkDefaults is true, so values already read for the item that differ
  // from their defaults are not overwritten by the action.
  ActionChange(*action, fStore->IsLoading());
}

void TzbStoredSideItem::ActionChange(QAction& action, bool checkDefaults) {
  if (!checkDefaults || fCaption == BarText(kSideBarNewItem)) SetCaption(FromQString(action.text()));
  if (!checkDefaults || fEnabled) SetEnabled(action.isEnabled());
  // An action's tool tip defaults to its text: that is no hint of its own.
  const bool ownToolTip = action.toolTip() != QString(action.text()).remove(QLatin1Char('&'));
  // Text "&Open" with tool tip "Open": the tool tip equals the text without its '&', so the hint
  // becomes empty.
  if (!checkDefaults || fHint.empty()) SetHint(ownToolTip ? FromQString(action.toolTip()) : std::string());
  const QVariant image = action.property("ImageIndex");
  // Without the property the variant is invalid and the large picture stays as it is.
  if (image.isValid() && (!checkDefaults || fLargeImage == -1)) SetLargeImage(image.toInt());
}

TzbStoredSideItem::TzbStoredSideItem(TzbSideBarStore& store) : fStore(&store), fCaption(BarText(kSideBarNewItem)) {}

TzbStoredSideItem::~TzbStoredSideItem() { fActionLink.reset(); }

void TzbStoredSideItem::SetCaption(const std::string& value) {
  if (fCaption == value) return;
  fCaption = value;
  Changed();
}

void TzbStoredSideItem::SetEnabled(bool value) {
  if (fEnabled == value) return;
  fEnabled = value;
  Changed();
}

void TzbStoredSideItem::SetHint(const std::string& value) {
  if (fHint == value) return;
  fHint = value;
  Changed();
}

void TzbStoredSideItem::SetLargeImage(int value) {
  if (fLargeImage == value) return;
  fLargeImage = value;
  Changed();
}

void TzbStoredSideItem::SetSmallImage(int value) {
  if (fSmallImage == value) return;
  fSmallImage = value;
  Changed();
}

void TzbStoredSideItem::SetCategory(int value) {
  // Outside loading, an index out of range is ignored without notice, and Changed is not called
  // here in either case.
  if (fStore->IsLoading() || (value >= 0 && value < fStore->Categories().Count())) fCategory = value;
}

bool TzbStoredSideItem::Click(TzbSideBar& sideBar, TzbSideBarItem& item) {
  // true tells the caller the handler took the click; false follows after the action, if any, was
  // triggered.
  if (OnClick) {
    OnClick(sideBar, item);
    return true;
  }
  if (fActionLink) fActionLink->Execute();
  return false;
}

void TzbStoredSideItem::Changed() { fStore->ItemChanged(); }

}  // namespace zyn
