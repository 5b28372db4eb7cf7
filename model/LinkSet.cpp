/*
 * Finds duplicate link records quickly. Records are compared byte for byte except the two bytes at
 * the combination address. The hash leaves out exactly those bytes, so records that compare alike
 * always share a bucket.
 */
#include "model/LinkSet.h"

#include "model/Verbindung.h"

#include <algorithm>

namespace zyn {

namespace {
constexpr size_t kCombination = 326;  // the combination address a compile run fills in
}  // namespace

bool SameLinkRecord(const TVerbindung& a, const TVerbindung& b) {
  const auto& ha = a.Header();
  const auto& hb = b.Header();
  return std::equal(ha.begin(), ha.begin() + kCombination, hb.begin()) &&
         std::equal(ha.begin() + kCombination + 2, ha.end(), hb.begin() + kCombination + 2) &&
         a.LogicTable() == b.LogicTable();
}

TLinkSet::TLinkSet(const TVerbindungsListe& list) {
  for (int i = 0; i < list.Count(); ++i) Add(*list.GetVerbindung(i));
}

bool TLinkSet::Contains(const TVerbindung& link) const {
  const auto [from, to] = fLinks.equal_range(Hash(link));
  return std::any_of(from, to, [&](const auto& entry) { return SameLinkRecord(*entry.second, link); });
}

// Stores a pointer, so the links must outlive the set.
void TLinkSet::Add(const TVerbindung& link) { fLinks.emplace(Hash(link), &link); }

// XOR-then-multiply over each byte of the header before and after the skipped pair, then over the
// logic table.
uint64_t TLinkSet::Hash(const TVerbindung& link) {
  uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(link.Header().data(), kCombination);
  mix(link.Header().data() + kCombination + 2, link.Header().size() - kCombination - 2);
  mix(link.LogicTable().data(), link.LogicTable().size());
  return h;
}

}  // namespace zyn
