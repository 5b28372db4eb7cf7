#pragma once
// The state of one compile run shared by the passes: the project, the images by control-module
// address and the progress receiver.

#include "compiler/Bindata.h"
#include "project/NameIndex.h"

#include <cstdint>
#include <string>

namespace zyn {

class TZYNProjekt;
class TVerbindung;
class TKanal;
class TMerker;
class ICompileProgress;

class TCompileContext {
 public:
  TCompileContext(TZYNProjekt& projekt, const TStmImages& images, ICompileProgress* progress)
      : Projekt(projekt), Images(images), Names(projekt), fProgress(progress) {}

  TZYNProjekt& Projekt;
  TStmImages Images;
  // Channels, flags and clocks by name, for conditions and group members.
  const TNameIndex Names;

  void Report(int code, TVerbindung* link) const;
  // The channel's group links expanded into one generated link per member (reported with code 2,
  // once per member, naming the group link), right before the channel's links are emitted.
  void ExpandGroupLinks(TKanal& channel) const;
  // The links emitted into the images so far, each once: a logical link is reported in two phases
  // and a clock's links in none, so the reports do not count what was built.
  int LinksBuilt = 0;
  // The image of the control module the link refers to; ECompileError naming the link when the
  // project has no such control module.
  TBinData& ImageFor(int stm, TVerbindung& link) const;

  // Where a flag's list for event 0 (reset) or 1 (set) starts: the flag's ResetAddress or
  // SetAddress (0x4000 + its position in the event lists of the flag's image); 0 while the flag
  // has no list for that event. The run resets both at its start.
  static uint16_t FlagList(const TMerker* flag, int event);
  static void SetFlagList(TMerker* flag, int event, uint16_t address);

 private:
  ICompileProgress* fProgress;
};

// The link's display text for messages.
std::string LinkText(TVerbindung& link);

}  // namespace zyn
