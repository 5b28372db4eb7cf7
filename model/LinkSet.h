#pragma once

#include "model/VerbindungsListe.h"

#include <cstdint>
#include <unordered_map>

namespace zyn {

// Two link records alike apart from the combination address that a compile run fills in.
bool SameLinkRecord(const TVerbindung& a, const TVerbindung& b);

// The links of a list by a hash of the record (without the combination address), so that a
// link is looked for among them in constant time instead of compared with every one.
class TLinkSet {
 public:
  explicit TLinkSet(const TVerbindungsListe& list);
  bool Contains(const TVerbindung& link) const;
  void Add(const TVerbindung& link);

 private:
  static uint64_t Hash(const TVerbindung& link);
  std::unordered_multimap<uint64_t, const TVerbindung*> fLinks;
};

}  // namespace zyn
