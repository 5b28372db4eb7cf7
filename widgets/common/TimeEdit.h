#pragma once
// The switching-time edit "hh:mm". An invalid time does not raise an error: the edit takes the
// focus back with the cursor at the start and fires OnValidateError; the text stays.

#include "widgets/common/MaskEdit.h"
#include "widgets/common/WidgetTypes.h"

namespace zyn {

// True when the text is a time of day "h:mm" or "hh:mm" (hours 0 to 23, minutes 0 to 59); the hour
// may be padded by blanks, the minutes are two digits.
bool IsValidTimeText(const QString& text);
// The valid time text as "hh:mm" with two digits each; empty for a text that is no valid time.
QString NormalTimeText(const QString& text);

class TTimeEdit : public TMaskEdit {
  Q_OBJECT
 public:
  explicit TTimeEdit(QWidget* parent = nullptr);

  // The text as shown, blanks of the mask included.
  QString Text() const { return displayText(); }
  void SetText(const QString& text);

  // The time as "hh:mm" when every digit the mask asks for is typed and the time is valid, else empty.
  QString ValidTime() const;
  // Checks the text; an invalid one takes the focus back and fires OnValidateError.
  bool ValidateEdit();

  TSenderEvent OnValidateError;
  TTranslateEvent OnTranslate;  // declared for the owners; the edit never fires it itself
  TSenderEvent OnChange;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool fValidating = false;
};

}  // namespace zyn
