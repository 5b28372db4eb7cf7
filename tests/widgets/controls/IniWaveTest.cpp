/*
 * Checks two controls: the INI controller's rules for file names, entry limits and text encoding,
 * and the wave holder's loading, rejecting and storing of data. The wave test builds its own
 * RIFF/WAVE header with MakeWave and loads it. It then feeds damaged and cut copies, which must
 * raise the matching exception while the loaded data stays. Finally it round-trips the data
 * through a length-prefixed stream and a temporary file.
 */
#include "widgets/controls/ZCLIniCtrl.h"
#include "widgets/controls/ZCLWave.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(IniCtrl, ConfigurationRules) {
  TZCLIniCtrl ini;
  ini.SetIniFile(QStringLiteral("settings"));
  // A name with no extension at all gets ".INI" appended. A path before the name does not change
  // this, as the check with "/etc/zyn.d/settings" below shows.
  EXPECT_EQ(ini.IniFile(), QStringLiteral("settings.INI"));
  // Only a name without any extension gets one: "settings." has the extension ".".
  for (const QString& kept : {QStringLiteral("settings.cfg"), QStringLiteral("settings."),
                              QStringLiteral("/etc/zyn.d/settings.")}) {
    ini.SetIniFile(kept);
    EXPECT_EQ(ini.IniFile(), kept);
  }
  ini.SetIniFile(QStringLiteral("/etc/zyn.d/settings"));
  EXPECT_EQ(ini.IniFile(), QStringLiteral("/etc/zyn.d/settings.INI"));
  EXPECT_EQ(ini.MaxEntries(), 16);
  ini.SetMaxEntries(40);
  ini.SetAlphaCounter(true);
  // Turning the alphabetic counter on caps the limit at 26. The 40 set just before therefore reads
  // 26, and a later 30 also stays at 26.
  EXPECT_EQ(ini.MaxEntries(), 26);
  ini.SetMaxEntries(30);
  EXPECT_EQ(ini.MaxEntries(), 26);
  EXPECT_EQ(ini.EffectiveTarget(), itRegistry);
  ini.SetNetUser(true);
  EXPECT_FALSE(ini.User().isEmpty());
}

TEST(IniCtrl, EncodingRoundTripsInEveryMode) {
  TZCLIniCtrl ini;
  const QByteArray text("Projektpfad");
  for (TZCLIniCryptMode mode : {icmKey, icmTextKey}) {
    ini.SetCryptMode(mode);
    const QByteArray encoded = ini.EncodeText(text);
    EXPECT_NE(encoded, text);
    EXPECT_EQ(ini.DecodeText(encoded), text);
  }
  ini.SetCryptMode(icmTextKey);
  const QByteArray safe = ini.EncodeText(text);
  // In text-key mode every encoded byte lies between '0' and 'o', a range of 64 printable
  // characters.
  for (char c : safe) EXPECT_TRUE(c >= '0' && c <= 'o') << c;
  ini.SetCryptMode(icmCustom);
  // Custom mode with no OnEncodeString handler returns the text unchanged. Once a handler is set,
  // its result becomes the encoding.
  EXPECT_EQ(ini.EncodeText(text), text);
  ini.OnEncodeString = [](QObject*, QByteArray& d) { d = d.toUpper(); };
  EXPECT_EQ(ini.EncodeText(text), QByteArray("PROJEKTPFAD"));
}

// Builds 44 bytes: "RIFF", a size, "WAVEfmt ", six format bytes, the channel count at offset 22
// followed by a zero byte, twelve more format bytes, then "data" and a zero data length.
QByteArray MakeWave(int channels) {
  QByteArray b("RIFF");
  b += QByteArray("\x24\x00\x00\x00", 4);
  b += "WAVEfmt ";
  b += QByteArray("\x10\x00\x00\x00\x01\x00", 6);
  b += static_cast<char>(channels);
  b += '\0';
  b += QByteArray("\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00", 12);
  b += "data";
  b += QByteArray(4, '\0');
  return b;
}

TEST(Wave, LoadsCheckedDataAndKeepsItOnBadInput) {
  TZCLWave wave;
  int changes = 0;
  wave.OnChange = [&](QObject*) { ++changes; };
  wave.LoadFromBytes(MakeWave(2));
  EXPECT_EQ(wave.Channels(), 2);
  EXPECT_EQ(changes, 1);
  QByteArray bad = MakeWave(1);
  // Breaking the first signature byte makes the header invalid without shortening it.
  bad[0] = 'X';
  try {
    wave.LoadFromBytes(bad, QStringLiteral("klang.wav"));
    FAIL();
  } catch (const EInvalidWave& e) {
    // The message is Windows-1252, as every message of the programme.
    EXPECT_EQ(std::string(e.what()), "TZCLWave: Datei klang.wav kann nicht ge\xF6" "ffnet werden");
  }
  QBuffer badStream(&bad);
  badStream.open(QIODevice::ReadOnly);
  try {
    wave.LoadFromStream(badStream);  // no file name: no gap for it
    FAIL();
  } catch (const EInvalidWave& e) {
    EXPECT_EQ(std::string(e.what()), "TZCLWave: Datei kann nicht ge\xF6" "ffnet werden");
  }
  // Neither failed load replaced the stereo data of the first successful load.
  EXPECT_EQ(wave.Data(), MakeWave(2));
  // Data that ends inside the header fails the read: a checking error, not an invalid wave.
  for (int size : {3, 20, 33}) {
    try {
      wave.LoadFromBytes(MakeWave(1).left(size), QStringLiteral("klang.wav"));
      ADD_FAILURE() << size;
    } catch (const EErrorCheckingWave& e) {
      EXPECT_EQ(std::string(e.what()), "GetWaveData: Datei klang.wav kann nicht ge\xF6" "ffnet werden") << size;
    } catch (const EInvalidWave&) {
      ADD_FAILURE() << size << " raised EInvalidWave";
    }
  }
  EXPECT_EQ(wave.Data(), MakeWave(2));
  EXPECT_EQ(TZCLWave::HeaderValid(MakeWave(1).left(34)), true);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  wave.WriteData(buffer);
  // WriteData puts the data length in front as four little-endian bytes: 0x2C is the 44 bytes of
  // MakeWave(2).
  EXPECT_EQ(buffer.data().left(4), QByteArray("\x2C\x00\x00\x00", 4));
  buffer.seek(0);
  TZCLWave copy;
  copy.ReadData(buffer);
  EXPECT_EQ(copy.Data(), wave.Data());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("klang.wav"));
  wave.SaveToFile(file);
  TZCLWave loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Data(), wave.Data());
  // A file that does not exist raises the checking error, not EInvalidWave.
  EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("fehlt.wav"))), EErrorCheckingWave);
  loaded.Assign(nullptr);
  EXPECT_TRUE(loaded.IsEmpty());
}

}  // namespace
}  // namespace zyn
