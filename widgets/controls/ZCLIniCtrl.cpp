/*
 * Setters that keep the settings component's properties consistent with each other, and the coding
 * of stored texts by the chosen crypt mode. The alpha counter and the entry count limit each
 * other, in whichever order they are set. DecodeText undoes EncodeText by running the same steps
 * in reverse order, so the two switches must change together.
 */
#include "widgets/controls/ZCLIniCtrl.h"

#include "widgets/controls/ZCLSysIn.h"

#include <QFileInfo>

namespace zyn {

// Examples: "conf/settings" becomes "conf/settings.INI"; "settings." and "settings.cfg" are stored
// as given, and so is a blank value.
void TZCLIniCtrl::SetIniFile(const QString& value) {
  // The extension starts at the name's last dot: "settings." has one (the dot), "settings" has none.
  const bool blankExtension = !QFileInfo(value).fileName().contains(QLatin1Char('.'));
  fIniFile = (blankExtension && !IsBlank(value)) ? value + QStringLiteral(".INI") : value;
}

void TZCLIniCtrl::SetMaxEntries(int value) {
  // With the alpha counter on, a value over 26 is dropped, not capped, and the old count stays.
  // Otherwise it is clamped, so 300 gives 255 and -5 gives 0.
  if (fAlphaCounter && value > 26) return;
  fMaxEntries = std::clamp(value, 0, 255);
}

void TZCLIniCtrl::SetAlphaCounter(bool value) {
  fAlphaCounter = value;
  // Turning the counter on caps the current count at 26; turning it off leaves the count as it is.
  if (value && fMaxEntries > 26) fMaxEntries = 26;
}

void TZCLIniCtrl::SetNetUser(bool value) {
  fNetUser = value;
  // Switching off keeps the last user name taken.
  if (value) fUser = GetUserNameText();
}

void TZCLIniCtrl::SetTarget(TZCLIniTarget value) { fTarget = value; }

QString TZCLIniCtrl::GetUserNameText() const { return LoggedOnUserName(); }

// Text-key mode scrambles with fEncKey first and then text-encodes. Custom mode hands a copy to
// the handler, and without a handler the text comes back unchanged.
QByteArray TZCLIniCtrl::EncodeText(const QByteArray& text) {
  switch (fCryptMode) {
    case icmKey:
      return Scramble(text, fEncKey);
    case icmTextKey:
      return TextEncode(Scramble(text, fEncKey));
    case icmCustom: {
      QByteArray data = text;
      if (OnEncodeString) OnEncodeString(this, data);
      return data;
    }
  }
  return text;
}

QByteArray TZCLIniCtrl::DecodeText(const QByteArray& text) {
  switch (fCryptMode) {
    case icmKey:
      return Unscramble(text, fEncKey);
    case icmTextKey:
      return Unscramble(TextDecode(text), fEncKey);
    case icmCustom: {
      QByteArray data = text;
      if (OnDecodeString) OnDecodeString(this, data);
      return data;
    }
  }
  return text;
}

}  // namespace zyn
