#pragma once
// A flag of a control module: a one-bit state that links set and whose changes trigger links.

#include "model/Kanal.h"

namespace zyn {

class TMerker : public TKanal {
 public:
  TMerker();
  ~TMerker() override;

  // Where the flag's lists for event 1 (set) and event 0 (reset) start in the event lists of its
  // image: 0x4000 + position, written by the compile run, 0 while the flag has no such list.
  // Work values, not persisted.
  int32_t SetAddress = 0;
  int32_t ResetAddress = 0;

  void Reset();
  void CopyFrom(const TMerker& source);
  void UpdateFrom(const TMerker& source);
  void ReadData(TReader& reader) override;
};

}  // namespace zyn
