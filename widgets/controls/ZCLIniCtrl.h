/*
 * Declares the settings component: where its settings go (an ini file or the registry), how many
 * entries it keeps, for which user, and how stored texts are coded. Apart from the ini file name,
 * the entry count, the alpha counter, the network user and the target, the setters only store;
 * those five go through the source file. EncodeText and DecodeText are virtual. They choose the
 * scheme by CryptMode and reach the handler events only in custom mode.
 */
#pragma once
// The settings component: its configuration and the encoding of stored texts.

#include "widgets/controls/ZCLObject.h"
#include "widgets/controls/ZCLProcs.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zyn {

enum TZCLRegRootKey { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TZCLIniTarget { itIniFile, itRegistry, itAuto };
// icmKey scrambles with EncKey, and icmTextKey also text-encodes the result. icmCustom leaves the
// work to OnEncodeString and OnDecodeString.
enum TZCLIniCryptMode { icmKey, icmTextKey, icmCustom };

// The custom encoding's handler: it may change the data in place.
using TZCLIniCryptEvent = std::function<void(QObject* Sender, QByteArray& data)>;

class TZCLIniCtrl : public TZCLCustomComponent {
  Q_OBJECT
 public:
  explicit TZCLIniCtrl(QObject* owner = nullptr) : TZCLCustomComponent(owner) {}

  // Called only in icmCustom mode. OnDecodeString must undo exactly what this handler does, or
  // texts read back will differ from those stored.
  TZCLIniCryptEvent OnEncodeString;
  TZCLIniCryptEvent OnDecodeString;

  QString IniFile() const { return fIniFile; }
  // A name without extension gets ".INI".
  void SetIniFile(const QString& value);
  int MaxEntries() const { return fMaxEntries; }
  void SetMaxEntries(int value);
  bool AlphaCounter() const { return fAlphaCounter; }
  void SetAlphaCounter(bool value);
  bool NetUser() const { return fNetUser; }
  void SetNetUser(bool value);
  QString User() const { return fUser; }
  void SetUser(const QString& value) { fUser = value; }
  TZCLIniTarget Target() const { return fTarget; }
  void SetTarget(TZCLIniTarget value);
  // itAuto resolves to the registry, so callers that need the actual place should use this and not
  // Target.
  TZCLIniTarget EffectiveTarget() const { return fTarget == itAuto ? itRegistry : fTarget; }
  std::uint16_t EncKey() const { return fEncKey; }
  void SetEncKey(std::uint16_t value) { fEncKey = value; }
  TZCLIniCryptMode CryptMode() const { return fCryptMode; }
  void SetCryptMode(TZCLIniCryptMode value) { fCryptMode = value; }
  bool Encoded() const { return fEncoded; }
  void SetEncoded(bool value) { fEncoded = value; }
  bool Common() const { return fCommon; }
  void SetCommon(bool value) { fCommon = value; }
  TZCLPathPrefix IniPrefix() const { return fIniPrefix; }
  void SetIniPrefix(TZCLPathPrefix value) { fIniPrefix = value; }
  QString RegPath() const { return fRegPath; }
  void SetRegPath(const QString& value) { fRegPath = value; }
  TZCLRegRootKey RegRoot() const { return fRegRoot; }
  void SetRegRoot(TZCLRegRootKey value) { fRegRoot = value; }

  // SetNetUser reads the user name through this when the network user is switched on.
  virtual QString GetUserNameText() const;
  virtual QByteArray EncodeText(const QByteArray& text);
  virtual QByteArray DecodeText(const QByteArray& text);

 private:
  bool fAlphaCounter = false;
  bool fCommon = true;
  QString fIniFile;
  TZCLPathPrefix fIniPrefix = ppWindows;
  // Kept within 0..255 by SetMaxEntries, and at most 26 while the alpha counter is on.
  int fMaxEntries = 16;
  bool fNetUser = false;
  QString fUser;
  QString fRegPath;
  TZCLRegRootKey fRegRoot = rpCurrentUser;
  TZCLIniTarget fTarget = itAuto;
  // Used only by the icmKey and icmTextKey modes.
  std::uint16_t fEncKey = 48261;
  bool fEncoded = false;
  TZCLIniCryptMode fCryptMode = icmKey;
};

}  // namespace zyn
