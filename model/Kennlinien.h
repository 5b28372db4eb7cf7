#pragma once
// Dimmer curves: 256 output bytes per curve, kept in "Kennlinien.xml" of the system data folder.

#include "model/base/XMLCollection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zyn {

class TUniqueNames;

class TZYNKennlinie : public TXMLCollectionItem {
 public:
  static const TXMLItemClass& Class();
  const TXMLItemClass& ItemClass() const override { return Class(); }

  bool CanEdit = false;
  std::string DisplayName;
  std::string InternalName;
  std::array<uint8_t, 256> Werte{};  // byte i is the output for step i

  // The 256 bytes as 512 upper-case hexadecimal digits, byte 0 first.
  std::string GetKennlinie() const;
  // Two digits per byte from byte 0 on; at most 256 bytes; bytes beyond a shorter text keep
  // their value; a last single digit is a one-digit number. EReadError on a non-hex pair.
  void SetKennlinie(const std::string& text);
};

// The outcome of loading the curve file at start.
struct TKennlinienLoad {
  enum TStatus { Loaded, DefaultsMade, Unreadable };
  TStatus Status = Loaded;
  std::string Message;  // German text for the user; empty when there is nothing to report
};

class TZYNKennlinienListe : public TXMLCollectionOf<TZYNKennlinie> {
 public:
  TZYNKennlinienListe();

  // The three standard curves, each with a new internal name and CanEdit false.
  void AddDefaultCurves(TUniqueNames& names);
  // The standard curves from number first (0 to 2) on.
  void AddStandardCurvesFrom(int first, TUniqueNames& names);
  // Loads the file; when it is missing the standard curves are made and saved. A damaged file
  // (unreadable, or cut short) is reported by name and kept as a copy beside it
  // ("Kennlinien.xml.beschädigt") before it is written again with the curves read whole and the
  // missing standard curves; when no copy can be made it is not written. `tell`, when given, hears
  // each message when it is due: that the file is missing before the standard curves are made,
  // a failed save of them after it, the report of a damaged file at the end.
  TKennlinienLoad LoadOrCreate(const std::string& fileName, TUniqueNames& names,
                               const std::function<void(const std::string&)>& tell = {});
};

}  // namespace zyn
