#include "widgets/bars/BarItemAction.h"

#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarManager.h"

#include <QAction>
#include <QKeySequence>
#include <QVariant>

namespace zyn {

TzbBarItemActionLink::TzbBarItemActionLink(TzbBarItem& client, QAction& action)
    : fClient(&client), fLast(ValuesOf(action)), fAction(&action) {
  fChanged = QObject::connect(&action, &QAction::changed, [this]() { ActionChanged(); });
  // The action goes: the item lets go of it (which frees this link).
  fDestroyed = QObject::connect(&action, &QObject::destroyed, [this]() { fClient->SetAction(nullptr); });
}

namespace {

}  // namespace

TShortCut ShortCutOfSequence(const QKeySequence& seq) {
  if (seq.isEmpty()) return 0;
  const QKeyCombination k = seq[0];
  const int vk = VirtualKeyOf(k.key());
  if (!vk) return 0;
  TShortCut sc = static_cast<TShortCut>(vk);
  if (k.keyboardModifiers() & Qt::ShiftModifier) sc |= scShift;
  if (k.keyboardModifiers() & Qt::ControlModifier) sc |= scCtrl;
  if (k.keyboardModifiers() & Qt::AltModifier) sc |= scAlt;
  return sc;
}

namespace {

// The key sequence of a shortcut of the item model (empty when Qt has no key for it).
QKeySequence SequenceOfShortCut(TShortCut sc) {
  const int vk = sc & 0xFF;
  if (!vk) return QKeySequence();
  // A character key by the character it types without Shift ("+", not "*"), the others by name.
  int key = static_cast<int>(QChar(CharacterOfVirtualKey(vk)).toUpper().unicode());
  for (int k = Qt::Key_Escape; k <= Qt::Key_F35 && !key; ++k)
    if (VirtualKeyOf(k) == vk) key = k;
  if (!key) return QKeySequence();
  Qt::KeyboardModifiers mods;
  if (sc & scShift) mods |= Qt::ShiftModifier;
  if (sc & scCtrl) mods |= Qt::ControlModifier;
  if (sc & scAlt) mods |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

TzbBarItemVisible VisibilityOf(bool visible) { return visible ? ivAlways : ivNever; }

}  // namespace

TzbBarItemActionLink::TValues TzbBarItemActionLink::ValuesOf(const QAction& action) {
  TValues v;
  v.Caption = FromQString(action.text());
  v.Checked = action.isChecked();
  v.Enabled = action.isEnabled();
  v.Visible = action.isVisible();
  // An action's tool tip defaults to its text: that is no hint of its own.
  if (action.toolTip() != QString(action.text()).remove(QLatin1Char('&'))) v.Hint = FromQString(action.toolTip());
  if (const QVariant help = action.property("HelpContext"); help.isValid()) v.HelpContext = help.toInt();
  if (const QVariant image = action.property("ImageIndex"); image.isValid()) v.ImageIndex = image.toInt();
  v.ShortCut = ShortCutOfSequence(action.shortcut());
  return v;
}

bool TzbBarItemActionLink::IsCaptionLinked() const { return fClient->Caption() == fLast.Caption; }
bool TzbBarItemActionLink::IsCheckedLinked() const {
  const auto* button = dynamic_cast<const TzbBarButton*>(fClient);
  return button && button->Down() == fLast.Checked;
}
bool TzbBarItemActionLink::IsEnabledLinked() const { return fClient->GetEnabled() == fLast.Enabled; }
bool TzbBarItemActionLink::IsHelpContextLinked() const { return fClient->HelpContext == fLast.HelpContext; }
bool TzbBarItemActionLink::IsHintLinked() const { return fClient->Hint() == fLast.Hint; }
bool TzbBarItemActionLink::IsImageIndexLinked() const { return fClient->GetImageIndex() == fLast.ImageIndex; }
bool TzbBarItemActionLink::IsShortCutLinked() const { return fClient->ShortCut() == fLast.ShortCut; }
// While the form is read the item's visibility waits in its loaded visibility: that is the value
// compared then.
bool TzbBarItemActionLink::IsVisibleLinked() const {
  const bool loading = fClient->IsLoading() || fClient->BarManager().IsLoading();
  const TzbBarItemVisible current = loading ? fClient->LoadedVisible() : fClient->Visible();
  return current == VisibilityOf(fLast.Visible);
}

void TzbBarItemActionLink::SetCaption(const std::string& value) {
  if (IsCaptionLinked()) fClient->SetCaption(value);
}
void TzbBarItemActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) static_cast<TzbBarButton*>(fClient)->SetDown(value);
}
void TzbBarItemActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) fClient->SetEnabled(value);
}
void TzbBarItemActionLink::SetHelpContext(int value) {
  if (IsHelpContextLinked()) fClient->HelpContext = value;
}
void TzbBarItemActionLink::SetHint(const std::string& value) {
  if (IsHintLinked()) fClient->SetHint(value);
}
void TzbBarItemActionLink::SetImageIndex(int value) {
  if (IsImageIndexLinked()) fClient->AssignImageIndex(value);
}
void TzbBarItemActionLink::SetShortCut(TShortCut value) {
  if (IsShortCutLinked()) fClient->SetShortCut(value);
}
void TzbBarItemActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) fClient->SetVisible(VisibilityOf(value));
}

void TzbBarItemActionLink::ActionChanged() {
  if (!fAction) return;
  const TValues now = ValuesOf(*fAction);
  // Each property is compared with the action's value before this change.
  if (now.Caption != fLast.Caption) SetCaption(now.Caption);
  if (now.Checked != fLast.Checked) SetChecked(now.Checked);
  if (now.Enabled != fLast.Enabled) SetEnabled(now.Enabled);
  if (now.HelpContext != fLast.HelpContext) SetHelpContext(now.HelpContext);
  if (now.Hint != fLast.Hint) SetHint(now.Hint);
  if (now.ImageIndex != fLast.ImageIndex) SetImageIndex(now.ImageIndex);
  if (now.ShortCut != fLast.ShortCut) SetShortCut(now.ShortCut);
  if (now.Visible != fLast.Visible) SetVisible(now.Visible);
  fLast = now;
}

TzbBarItemActionLink::~TzbBarItemActionLink() {
  QObject::disconnect(fChanged);
  QObject::disconnect(fDestroyed);
}

void TzbBarItemActionLink::Execute() const {
  if (fAction) fAction->trigger();
}

QAction* TzbBarItem::Action() const { return fActionLink ? fActionLink->Action() : nullptr; }

void TzbBarItem::SetAction(QAction* action) {
  if (action == Action()) return;
  fActionLink.reset();
  if (!action) return;
  fActionLink = std::make_unique<TzbBarItemActionLink>(*this, *action);
  ActionChange(*action, fLoading);
}

void TzbBarItem::ActionChange(QAction& action, bool checkDefaults) {
  const TzbBarItemActionLink::TValues v = TzbBarItemActionLink::ValuesOf(action);
  if (!checkDefaults || fCaption.empty()) SetCaption(v.Caption);
  // The check state only: a check button goes down with a checked action, the style stays the
  // button's own.
  if (auto* button = dynamic_cast<TzbBarButton*>(this); button && (!checkDefaults || !button->Down()))
    button->SetDown(v.Checked);
  if (!checkDefaults || fEnabled) SetEnabled(v.Enabled);
  if (!checkDefaults || HelpContext == 0) HelpContext = v.HelpContext;
  // The hint as it is (no coupling with the caption's hint part).
  if (!checkDefaults || fHint.empty()) fHint = v.Hint;
  if (action.property("ImageIndex").isValid() && (!checkDefaults || fImageIndex == -1)) AssignImageIndex(v.ImageIndex);
  if (!checkDefaults || fShortCut == 0) SetShortCut(v.ShortCut);
  // While loading the visibility read from the form is the one the action may replace.
  if (!checkDefaults || (fLoading ? fLoadedVisible : fVisible) == ivAlways) SetVisible(VisibilityOf(v.Visible));
}

void TzbBarItem::Loaded() {
  // The action's values fill what the form left at the defaults. They are taken while the item is
  // still loading: the visibility goes to the loaded one, which the manager's loading step applies
  // after this (it would otherwise put the form's visibility over the action's).
  if (QAction* action = Action()) ActionChange(*action, true);
  EndLoading();
}

void TzbBarItem::AssignTo(QAction& destination) const {
  destination.setText(ToQString(fCaption));
  if (const auto* button = dynamic_cast<const TzbBarButton*>(this)) {
    destination.setCheckable(button->ButtonStyle() == bsChecked);
    destination.setChecked(button->Down());
  }
  destination.setEnabled(GetEnabled());
  destination.setToolTip(ToQString(fHint));
  destination.setProperty("HelpContext", HelpContext);
  destination.setProperty("ImageIndex", GetImageIndex());
  destination.setShortcut(SequenceOfShortCut(fShortCut));
  if (fVisible != ivInCustomizing) destination.setVisible(fVisible == ivAlways);
  // Triggering the action runs the item's own click handler while the item lives. The handler
  // replaces the one an earlier assignment gave the action: its connection lives on a child object
  // of the action, which is deleted first.
  const QString executeName = QStringLiteral("zbBarItemOnExecute");
  delete destination.findChild<QObject*>(executeName, Qt::FindDirectChildrenOnly);
  if (OnClick) {
    TzbBarItem* self = const_cast<TzbBarItem*>(this);
    TzbBarManager* manager = fManager;
    auto* execute = new QObject(&destination);
    execute->setObjectName(executeName);
    QObject::connect(&destination, &QAction::triggered, execute, [self, manager]() {
      if (TzbBarManagerList::Contains(manager) && manager->IndexOfItem(self) >= 0 && self->OnClick) self->OnClick(*self);
    });
  }
}

}  // namespace zyn
