#pragma once
// The tie between a bar item and an action (QAction): the item follows the action's changes and
// lets go of it when the action goes.

#include "widgets/bars/BarTypes.h"

#include <QMetaObject>
#include <QPointer>

#include <string>

class QAction;
class QKeySequence;

namespace zyn {

class TzbBarItem;

// The shortcut of the item model for the first key of a key sequence (0 when it has none).
TShortCut ShortCutOfSequence(const QKeySequence& seq);

class TzbBarItemActionLink {
 public:
  TzbBarItemActionLink(TzbBarItem& client, QAction& action);
  ~TzbBarItemActionLink();
  TzbBarItemActionLink(const TzbBarItemActionLink&) = delete;
  TzbBarItemActionLink& operator=(const TzbBarItemActionLink&) = delete;
  QAction* Action() const { return fAction; }
  void Execute() const;  // triggers the action (the item's click without a handler of its own)

  // The values an action gives its items: the tool tip counts as hint only when it is not just
  // the text; the help context and image index are the action's properties "HelpContext" and
  // "ImageIndex".
  struct TValues {
    std::string Caption, Hint;
    bool Checked = false, Enabled = true, Visible = true;
    int HelpContext = 0, ImageIndex = -1;
    TShortCut ShortCut = 0;
  };
  static TValues ValuesOf(const QAction& action);
  // Whether the item still shows the action's value of the property (it was not given one of its
  // own since): only then does it follow the action's changes of it.
  bool IsCaptionLinked() const;
  bool IsCheckedLinked() const;
  bool IsEnabledLinked() const;
  bool IsHelpContextLinked() const;
  bool IsHintLinked() const;
  bool IsImageIndexLinked() const;
  bool IsShortCutLinked() const;
  bool IsVisibleLinked() const;
  // Each assigns the action's new value only when the property is linked.
  void SetCaption(const std::string& value);
  void SetChecked(bool value);
  void SetEnabled(bool value);
  void SetHelpContext(int value);
  void SetHint(const std::string& value);
  void SetImageIndex(int value);
  void SetShortCut(TShortCut value);
  void SetVisible(bool value);

 private:
  // The action changed: the linked properties follow it.
  void ActionChanged();
  TzbBarItem* fClient;
  TValues fLast;  // the action's values the item last saw
  QPointer<QAction> fAction;
  QMetaObject::Connection fChanged, fDestroyed;
};

}  // namespace zyn
