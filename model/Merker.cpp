/*
 * Flag behaviour on top of TKanal: a fixed command list, plus set and reset work addresses that
 * copies take over and Reset zeroes.
 */
#include "model/Merker.h"

#include "model/base/Filer.h"

namespace zyn {

namespace {
const char* const kMerkerBefehle = "Eingangsfunktionen Merker";
}  // namespace

TMerker::TMerker() { BefehlsListe = kMerkerBefehle; }

TMerker::~TMerker() { fObservers.BroadcastDeleted(this); }

void TMerker::Reset() {
  SetAddress = 0;
  ResetAddress = 0;
}

void TMerker::CopyFrom(const TMerker& source) {
  TKanal::CopyFrom(source);
  SetAddress = source.SetAddress;
  ResetAddress = source.ResetAddress;
}

void TMerker::UpdateFrom(const TMerker& source) {
  TKanal::UpdateFrom(source);
  SetAddress = source.SetAddress;
  ResetAddress = source.ResetAddress;
}

void TMerker::ReadData(TReader& reader) {
  TKanal::ReadData(reader);
  // Overrides whatever command list the file held, as the constructor does.
  BefehlsListe = kMerkerBefehle;
}

}  // namespace zyn
