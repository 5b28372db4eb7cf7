/*
 * Small helpers that the compile passes share through the context: progress reports, which are
 * dropped when there is no receiver, group-link expansion, lookup of a target image by
 * control-module address, and reading or writing a flag's list address for each event.
 */
#include "compiler/CompileContext.h"

#include "compiler/CompileError.h"
#include "compiler/CompileInterfaces.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/Verbindung.h"
#include "model/base/Cp1252.h"

namespace zyn {

void TCompileContext::Report(int code, TVerbindung* link) const {
  if (fProgress != nullptr && link != nullptr) fProgress->ShowCompileProgress(code, link);
}

void TCompileContext::ExpandGroupLinks(TKanal& channel) const {
  if (channel.Verbindungen().Count() == 0) return;
  channel.ExpandGroupLinks(Names, [this](int, TVerbindung* groupLink) { Report(2, groupLink); });
}

// An address outside 0..3 and an empty slot are treated alike, so both give the same error naming
// the link.
TBinData& TCompileContext::ImageFor(int stm, TVerbindung& link) const {
  TBinData* image = (stm >= 0 && stm < 4) ? Images[static_cast<size_t>(stm)] : nullptr;
  if (image == nullptr) {
    throw ECompileError(Ansi("Die Verbindung \"") + LinkText(link) + Ansi("\" verweist auf das Steuermodul ") +
                        std::to_string(stm) + Ansi(", das im Projekt nicht vorhanden ist."));
  }
  return *image;
}

// A null flag or an event outside 0..1 reads as 0, the "no list" value, and SetFlagList ignores
// such calls in the same way.
uint16_t TCompileContext::FlagList(const TMerker* flag, int event) {
  if (flag == nullptr || event < 0 || event > 1) return 0;
  return static_cast<uint16_t>(event == 0 ? flag->ResetAddress : flag->SetAddress);
}

void TCompileContext::SetFlagList(TMerker* flag, int event, uint16_t address) {
  if (flag == nullptr || event < 0 || event > 1) return;
  (event == 0 ? flag->ResetAddress : flag->SetAddress) = address;
}

std::string LinkText(TVerbindung& link) { return link.GetDisplayText(); }

}  // namespace zyn
