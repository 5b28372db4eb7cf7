/*
 * Turns the links of a channel or clock into byte code in an image's event lists and logic area.
 * CompileLinks and CompileClockLinks start a list for each event, and EmitLink sends each link
 * down the plain path or the logic path. The plain path picks the command form by target type and
 * merges consecutive module commands into one block where it can. A link into another control
 * module writes a jump into the own list and its commands into that module's list; AppendListEnds
 * closes those lists. fLastKey, fParamState, fOpenStm, fCount and the block fields form the merge
 * state, which ResetState and most emitters clear.
 */
#include "compiler/EACompiler.h"

#include "compiler/CompileContext.h"
#include "compiler/CompileError.h"
#include "compiler/DisplayText.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Uhr.h"
#include "model/Verbindung.h"
#include "model/base/Cp1252.h"
#include "project/Projekt.h"

#include <initializer_list>
#include <vector>

namespace zyn {

namespace {

constexpr uint8_t kOpEnd = 0;
constexpr uint8_t kOpModule = 1;
constexpr uint8_t kOpFlagSet = 3;
constexpr uint8_t kOpFlagClear = 4;
constexpr uint8_t kOpJump = 37;
constexpr uint8_t kOpTelegram = 41;
constexpr uint8_t kOpLogicAnd = 129;
constexpr uint8_t kOpLogicOr = 130;
constexpr uint8_t kOpLogicElse = 131;
constexpr uint8_t kOpFlagList = 132;
constexpr uint8_t kOpText = 133;
constexpr uint8_t kOpSimulationModule = 135;
// Written after the control-module number in jumps and telegrams to another control module.
constexpr uint8_t kCrossMarker = 18;
// A clock-link source of this type makes the then command of a logic link use kOpSimulationModule.
constexpr int kObjSimulationClock = 154;
// Like a link of kind 3, a target with this control-module number becomes a telegram in the own
// list.
constexpr int kTargetVisu = 254;

[[noreturn]] void Fail(TVerbindung& link, const std::string& what) {
  throw ECompileError(Ansi("Die Verbindung \"") + LinkText(link) + Ansi("\" kann nicht übersetzt werden: ") + what);
}

// The extra parameter bytes of the target or else target (TargetExtra, ElseExtra): B from the
// first part, X the second part after its first byte.
struct TExtraBytes {
  uint8_t B = 0;
  std::array<uint8_t, 6> X{};
};

// B holds extra[0] in its low bits, extra[2] in bit 6 and extra[1] in bit 7. For example, extra 3,
// 1, 1 gives 0x80|0x40|3 = 0xC3. X copies extra[4] to extra[9].
TExtraBytes ExtraBytes(const TVerbindung& link, bool elsePart) {
  const TVerbindung::TExtra extra = elsePart ? link.ElseExtra() : link.TargetExtra();
  TExtraBytes e;
  e.B = static_cast<uint8_t>((extra[1] << 7) | extra[0] | (extra[2] << 6));
  for (size_t i = 0; i < e.X.size(); ++i) e.X[i] = extra[4 + i];
  return e;
}

// A command or event number that names nothing: the tool generation stores it for a command
// that the channel's command list does not have.
constexpr uint8_t kUnknownCommand = 0xFF;

// "Kanal 3 des Moduls OUT 2 in Steuermodul 0", from the numbers of an endpoint.
std::string ChannelText(const TLinkEndpoint& ep) {
  return Ansi("Kanal ") + std::to_string(ep.KanalNummer()) + Ansi(" des Moduls ") + ep.ModulKennung() + " " +
         std::to_string(ep.ModulAdresse()) + Ansi(" in Steuermodul ") + std::to_string(ep.StmNummer());
}

}  // namespace

// The command byte is the channel shifted left by the endpoint's shift and ORed with the command
// number. For example, channel 3, shift 4 and command 2 give 0x32. A shift of 8 or more, or a
// result above 0xFF, fails. Parameter bytes follow, depending on the mode.
TModuleCommand MakeModuleCommand(TVerbindung& link, bool elsePart) {
  const TLinkEndpoint ep = elsePart ? link.ElseTarget() : link.Target();
  const int mode = elsePart ? link.ElseParamMode() : link.TargetParamMode();
  const uint16_t p = elsePart ? link.ElseParam() : link.TargetParam();
  if (ep.FunctionNumber() == kUnknownCommand) {
    Fail(link, ChannelText(ep) + Ansi(" kennt den Befehl \"") + ep.FunctionText() + Ansi("\" nicht."));
  }
  const int shift = ep.Shift();
  const int command = shift < 8 ? ((ep.KanalNummer() << shift) | ep.FunctionNumber()) : 0x100;
  if (command > 0xFF) {
    Fail(link, Ansi("der Befehl an Kanal ") + std::to_string(ep.KanalNummer()) + Ansi(" passt nicht in ein Byte."));
  }
  TModuleCommand c;
  const auto add = [&c](std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) c.Bytes.push_back(b);
  };
  const auto addExtra = [&c](const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) c.Bytes.push_back(bytes[i]);
  };
  add({static_cast<uint8_t>(command)});
  // With parameter 0 in mode 0 or 1, the command is the single byte.
  if (p == 0 && (mode == 0 || mode == 1)) return c;
  const TExtraBytes e = ExtraBytes(link, elsePart);
  const uint8_t lo = static_cast<uint8_t>(p & 0xFF);
  const uint8_t hi = static_cast<uint8_t>(p >> 8);
  // Modes 5 and 9 add B and the parameter; modes 6 and 11 add only B; modes 7 and 8 add B with
  // four or six X bytes; mode 13 adds two X bytes and the parameter; any other mode adds just the
  // parameter. The parameter is always low byte first. Only mode 13 and the default set
  // CountsParam.
  switch (mode) {
    case 5:
    case 9:
      add({e.B, lo, hi});
      break;
    case 6:
    case 11:
      add({e.B});
      break;
    case 7:
      add({e.B});
      addExtra(e.X.data(), 4);
      break;
    case 8:
      add({e.B});
      addExtra(e.X.data(), 6);
      break;
    case 13:
      add({e.X[0], e.X[1], lo, hi});
      c.CountsParam = true;
      break;
    default:
      add({lo, hi});
      c.CountsParam = true;
      break;
  }
  return c;
}

TLinkEmitter::TLinkEmitter(TCompileContext& context, TBinData& image) : fContext(context), fImage(image) {}

// Clears the state between channels and between clock events: no event, no open control module, no
// open block and no other control module's list open. A null fBlockArea alone forces the next
// module command to open a new block.
void TLinkEmitter::ResetState() {
  fCurrentEvent = -1;
  fOpenStm = -1;
  fLastKey = -1;
  fParamState = -1;
  fCount = 0;
  fCountPos = 0;
  fOpenLists.fill(false);
  fBlockArea = nullptr;
}

// Closes with an end byte the list of each other control module that received commands; the caller
// closes the own list.
void TLinkEmitter::AppendListEnds() {
  for (size_t stm = 0; stm < fOpenLists.size(); ++stm) {
    if (fOpenLists[stm] && fContext.Images[stm] != nullptr) fContext.Images[stm]->EventArea.AppendByte(kOpEnd);
  }
  fOpenLists.fill(false);
}

// Uses the same shift rule as the command byte, with the channel's address. For a module whose id
// matches the translated name JRM, event numbers of 6 or more get 0x80 added, and they fail when
// that bit is already set. For example, channel 2, shift 3 and event 6 give 0x16, and then 0x96.
uint8_t TLinkEmitter::EventByte(const TKanal& channel, TVerbindung& link) const {
  const TLinkEndpoint source = link.Source();
  if (source.FunctionNumber() == kUnknownCommand) {
    Fail(link, ChannelText(source) + Ansi(" kennt das Ereignis \"") + source.FunctionText() + Ansi("\" nicht."));
  }
  const int shift = source.Shift();
  int event = shift < 8 ? ((channel.Adresse() << shift) | source.FunctionNumber()) : 0x100;
  if (channel.Adresse() < 0 || event > 0xFF) {
    Fail(link, Ansi("das Ereignis von Kanal ") + std::to_string(channel.Adresse()) +
                   Ansi(" passt nicht in die Verknüpfungstabelle."));
  }
  if (UpperCase(source.ModulKennung()) == UpperCase(ModelTranslate("JRM")) && source.FunctionNumber() >= 6) {
    if (event & 0x80) {
      Fail(link, Ansi("das Ereignis von Kanal ") + std::to_string(channel.Adresse()) +
                     Ansi(" passt nicht in die Verknüpfungstabelle."));
    }
    event += 0x80;
  }
  // 0xFF closes a module's entries in the link table.
  if (event == 0xFF) Fail(link, Ansi("das Ereignis 255 ist in der Verknüpfungstabelle nicht erlaubt."));
  return static_cast<uint8_t>(event);
}

// Fails for a type above 7 or an address above 31. For example, type 3 and address 5 give key 101.
int TLinkEmitter::ModuleKey(const TLinkEndpoint& endpoint, TVerbindung& link) {
  if (endpoint.ObjType() > 7 || endpoint.ModulAdresse() > 31) {
    Fail(link, Ansi("die Moduladresse ") + std::to_string(endpoint.ModulAdresse()) + Ansi(" ist ungültig."));
  }
  return endpoint.ObjType() * 32 + endpoint.ModulAdresse();
}


// A new list starts whenever a link's event differs from the previous link's event, so links of
// one event share a list only while they are adjacent. For a flag, the list's address is stored
// per event; for anything else, a link-table entry points at the current event-area offset. Group
// links are skipped, because their member links are emitted instead.
void TLinkEmitter::CompileLinks(TKanal& channel, bool isFlag) {
  TVerbindungsListe& list = channel.Verbindungen();
  if (list.Count() == 0) return;
  fContext.ExpandGroupLinks(channel);
  std::vector<TVerbindung*> links;
  // The pointers are taken after ExpandGroupLinks, so the member links it added are compiled too.
  for (int i = 0; i < list.Count(); ++i) links.push_back(list.GetVerbindung(i));
  ResetState();
  for (TVerbindung* link : links) {
    if (link->Target().ObjType() == kObjGruppe) continue;
    fContext.Report(0, link);  // every link of a channel, a logical one too
    if (link->Target().StmNummer() != fOpenStm) {
      fLastKey = fParamState = fOpenStm = -1;
    }
    const int event = link->Source().FunctionNumber();
    if (event != fCurrentEvent) {
      if (fCurrentEvent != -1) AppendListEnds();
      if (isFlag) {
        fContext.SetFlagList(static_cast<TMerker*>(&channel), event, fImage.EventArea.NextAddress());
      } else {
        fImage.Image.AppendLinkEntry(EventByte(channel, *link), fImage.EventArea.Length());
      }
      fCurrentEvent = event;
      fLastKey = fParamState = fOpenStm = -1;
    }
    // A SingleEntry link never joins the previous module block.
    if (link->SingleEntry()) fLastKey = fParamState = -1;
    EmitLink(*link, false);
  }
  // Closes the other control modules' lists first, then the own list of the last event.
  AppendListEnds();
  fImage.EventArea.AppendByte(kOpEnd);
}

// Writes the address where the list starts into the clock's table entry, at offset 3 for event 1
// and at offset 8 for event 0, and records it so the address moves with the event area. Only links
// of this event are taken; when there are none, nothing is written.
void TLinkEmitter::CompileClockLinks(TUhr& clock, int event, size_t entry) {
  TVerbindungsListe& list = clock.Verbindungen();
  std::vector<TVerbindung*> links;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.GetVerbindung(i)->Source().FunctionNumber() == event) links.push_back(list.GetVerbindung(i));
  }
  if (links.empty()) return;
  const size_t field = entry + (event == 0 ? 8 : 3);
  fImage.Clocks.WriteWordBE(field, fImage.EventArea.NextAddress());
  fImage.Clocks.Record(field, TRelocBase::Events);
  ResetState();
  for (TVerbindung* link : links) {
    if (link->Target().ObjType() == kObjGruppe) continue;
    // No event change is handled here, because every link shares the one event and no link-table
    // entry is made.
    if (link->Target().StmNummer() != fOpenStm) fLastKey = fParamState = -1;
    EmitLink(*link, true);
  }
  AppendListEnds();
  fImage.EventArea.AppendByte(kOpEnd);
}

void TLinkEmitter::EmitLink(TVerbindung& link, bool clockLinks) {
  // Counted once for every emitted link, logic or plain, unlike the progress reports.
  ++fContext.LinksBuilt;
  // Kinds 1 and 2 are logic links; every other kind takes the plain path, where kind 3 becomes a
  // telegram.
  if (link.Kind() == 1 || link.Kind() == 2) {
    EmitLogicLink(link, clockLinks);
  } else {
    EmitPlainLink(link, clockLinks);
  }
}

// The jump holds the other module's number, the marker, and the address where that module's event
// area will append next. The address is recorded so that it moves when that image is laid out.
void TLinkEmitter::EmitJump(int stm, TBinData& target) {
  TTelegrammBuffer& own = fImage.EventArea;
  own.AppendByte(kOpJump);
  own.AppendByte(static_cast<uint8_t>(stm));
  own.AppendByte(kCrossMarker);
  const size_t at = own.Length();
  own.AppendWordBE(target.EventArea.NextAddress());
  own.Record(at, TRelocBase::OtherEvents, stm);
}

// A target in another control module gets its commands in that module's event area, preceded by a
// jump in the own list unless that list is already open. Visualisation targets and links of kind 3
// get a telegram in the own list instead.
void TLinkEmitter::EmitPlainLink(TVerbindung& link, bool clockLinks) {
  const TLinkEndpoint target = link.Target();
  const int tStm = target.StmNummer();
  if (clockLinks && (tStm == fImage.StmNummer() || tStm == fOpenStm)) fOpenStm = tStm;
  if (tStm != link.Source().StmNummer()) {
    if (tStm == kTargetVisu || link.Kind() == 3) {
      const uint16_t p = link.TargetParam();
      // The telegram's parameter is written high byte first, unlike the module command parameters.
      const uint8_t op[5] = {kOpTelegram, static_cast<uint8_t>(tStm), kCrossMarker, static_cast<uint8_t>(p >> 8),
                             static_cast<uint8_t>(p & 0xFF)};
      fImage.EventArea.AppendBytes(op, 5);
      fLastKey = fParamState = -1;
      return;
    }
    TBinData& other = fContext.ImageFor(tStm, link);
    fOpenLists[static_cast<size_t>(tStm)] = true;
    if (tStm != fOpenStm) {
      fOpenStm = tStm;
      EmitJump(tStm, other);
      fLastKey = fParamState = -1;
    }
  }
  TBinData& t = fContext.ImageFor(tStm, link);
  TTelegrammBuffer& area = t.EventArea;
  const int type = target.ObjType();
  // Types 0..7 are modules and types 8..24 are channel flags. Flags and display texts have their
  // own types, and clocks are handled only for clock links; any other type emits nothing.
  if (type <= 7) {
    EmitPlainModuleCommand(area, link);
  } else if (type <= 24) {
    EmitChannelFlag(area, link);
  } else if (type == kObjMerker) {
    EmitFlagTarget(area, link, target);
  } else if (type == kObjAnzeigetext) {
    EmitTextTarget(t, area, link, target);
  } else if (type == kObjUhr && clockLinks) {
    EmitClockData(area, link);
  }
}

void TLinkEmitter::EmitPlainModuleCommand(TTelegrammBuffer& area, TVerbindung& link) {
  const int key = ModuleKey(link.Target(), link);
  const TModuleCommand command = MakeModuleCommand(link, false);
  // A command that has parameters starts a new block when the block already holds a
  // parameter-counting command or more than 9 bytes.
  if (command.HasParams() && (fParamState >= 0 || fCount > 9)) fLastKey = fParamState = -1;
  // A block only grows while nothing else was appended behind it.
  if (key != fLastKey || fBlockArea != &area || fBlockEnd != area.Length()) {
    area.AppendByte(kOpModule);
    area.AppendByte(static_cast<uint8_t>(key));
    fCountPos = area.Length();
    area.AppendByte(1);
    fLastKey = key;
    fCount = 0;
    fBlockArea = &area;
  }
  area.AppendBytes(command.Bytes);
  fCount += static_cast<int>(command.Bytes.size());
  if (command.CountsParam) ++fParamState;
  // The count is a single byte, so 256 command bytes to one module in one event fail.
  if (fCount > 0xFF) Fail(link, Ansi("zu viele Befehle an ein Modul in einem Ereignis."));
  area.WriteByte(fCountPos, static_cast<uint8_t>(fCount));
  fBlockEnd = area.Length();
}

void TLinkEmitter::EmitChannelFlag(TTelegrammBuffer& area, TVerbindung& link) {
  const TLinkEndpoint target = link.Target();
  const int fn = target.FunctionNumber();
  // The code is 5, plus 4 for each type above 8, plus 2 for module addresses above 15, plus the
  // function number. For example, type 9, address 20 and function 1 give 5+4+2+1 = 12. Function
  // numbers above 1, codes equal to the jump or telegram opcode, and codes above 72 fail.
  const int code = (target.ObjType() - 8) * 4 + 5 + (target.ModulAdresse() > 15 ? 2 : 0) + fn;
  if (fn > 1 || code == kOpJump || code == kOpTelegram || code > 72) {
    Fail(link, Ansi("unbekannter Befehl an einen Kanalmerker."));
  }
  area.AppendByte(static_cast<uint8_t>(code));
  // The byte is truncated. For example, address 20 and channel 3 give 323 & 0xFF = 67, the same
  // byte as address 4; the +2 in the code tells the two apart.
  area.AppendByte(static_cast<uint8_t>((target.ModulAdresse() * 16 + target.KanalNummer()) & 0xFF));
  fLastKey = fParamState = -1;
}

// Function 0 clears the flag and any other function sets it. When the flag has a list for that
// event, a continuation into that list follows, with its address recorded for relocation. The flag
// is looked up in the endpoint's control module, which may differ from the image being written.
void TLinkEmitter::EmitFlagTarget(TTelegrammBuffer& area, TVerbindung& link, const TLinkEndpoint& endpoint) {
  const int fn = endpoint.FunctionNumber();
  area.AppendByte(fn == 0 ? kOpFlagClear : kOpFlagSet);
  area.AppendByte(endpoint.KanalNummer());
  const TMerker* flag = fContext.Projekt.FindMerkerByAddress(endpoint.StmNummer(), endpoint.KanalNummer());
  const uint16_t list = flag != nullptr ? fContext.FlagList(flag, fn) : 0;
  if (list != 0) {
    area.AppendByte(kOpFlagList);
    const size_t at = area.Length();
    area.AppendWordBE(list);
    area.Record(at, TRelocBase::Events);
  }
  fLastKey = fParamState = -1;
  (void)link;
}

// A function number other than 0 gives the text op with address 0. Function 0 appends the text to
// the target image's texts and points the op at its offset there, relocated with the texts.
void TLinkEmitter::EmitTextTarget(TBinData& target, TTelegrammBuffer& area, TVerbindung& link,
                                  const TLinkEndpoint& endpoint) {
  fLastKey = fParamState = -1;
  if (endpoint.FunctionNumber() != 0) {
    const uint8_t op[3] = {kOpText, 0, 0};
    area.AppendBytes(op, 3);
    return;
  }
  const TAnzeigetext* text = fContext.Projekt.FindText(endpoint.StmNummer(), endpoint.KanalNummer());
  if (text == nullptr) {
    Fail(link, Ansi("der Anzeigetext ") + std::to_string(endpoint.KanalNummer()) + Ansi(" von Steuermodul ") +
                   std::to_string(endpoint.StmNummer()) + Ansi(" ist nicht vorhanden."));
  }
  area.AppendByte(kOpText);
  area.AppendAddress(target.Texts.Length(), TRelocBase::Texts);
  target.Texts.AppendTextRecord(GetImageText(*text));
}

// Emits the function number, followed by the low byte of each clock data value; more than
// kClockDataValues values fail.
void TLinkEmitter::EmitClockData(TTelegrammBuffer& area, TVerbindung& link) {
  const int count = link.ClockDataCount();
  if (count > TVerbindung::kClockDataValues) Fail(link, Ansi("die Uhrendaten sind ungültig."));
  area.AppendByte(link.Target().FunctionNumber());
  for (int i = 0; i < count; ++i) area.AppendByte(static_cast<uint8_t>(link.ClockDataValue(i) & 0xFF));
  fLastKey = fParamState = -1;
}

// Writes into the target's event area the condition op, the combination address and the address of
// the then list. The then list, and for an else part the else list, go into the target's logic
// area, each ending with kOpEnd. A jump comes first when the target is another control module.
void TLinkEmitter::EmitLogicLink(TVerbindung& link, bool clockLinks) {
  const int tStm = link.Target().StmNummer();
  TBinData& t = fContext.ImageFor(tStm, link);
  if (tStm != link.Source().StmNummer()) {
    if (tStm != fOpenStm) {
      fOpenStm = tStm;
      EmitJump(tStm, t);
      fParamState = -1;
    }
    fOpenLists[static_cast<size_t>(tStm)] = true;
  }
  const bool hasElse = link.ElseTarget().Present();
  // The else command runs in the same control module as the then command.
  if (hasElse && link.ElseTarget().StmNummer() != tStm) {
    Fail(link, Ansi("Ziel und Sonst-Ziel liegen in verschiedenen Steuermodulen."));
  }
  // For clock links, only kind 2 has an else part and only kind 1 keeps AND or OR. For other
  // links, an else target also adds an else part and uses the else op.
  const bool withElse = clockLinks ? link.Kind() == 2 : (link.Kind() == 2 || hasElse);
  uint8_t op = link.LogicOr() ? kOpLogicOr : kOpLogicAnd;
  if (clockLinks ? link.Kind() != 1 : (link.Kind() != 1 || hasElse)) op = kOpLogicElse;
  TTelegrammBuffer& events = t.EventArea;
  events.AppendByte(op);
  events.AppendAddress(link.CombinationAddress(), TRelocBase::Logic);
  const size_t thenWord = events.Length();
  events.AppendAddress(t.LogicArea.Length(), TRelocBase::Logic);
  const bool simulation = clockLinks && link.Source().ObjType() == kObjSimulationClock;
  EmitLogicCommand(t, link, false, simulation);
  if (withElse) {
    t.LogicArea.AppendByte(kOpEnd);
    const size_t elseWord = events.Length();
    events.AppendAddress(t.LogicArea.Length(), TRelocBase::Logic);
    // For OR links of kind 2, the then and else addresses are exchanged in the op.
    if (op == kOpLogicElse && link.LogicOr() && link.Kind() == 2) {
      const uint16_t thenAddress = events.WordBE(thenWord);
      events.WriteWordBE(thenWord, events.WordBE(elseWord));
      events.WriteWordBE(elseWord, thenAddress);
    }
    // An else part without else target is an empty list.
    if (hasElse) EmitLogicCommand(t, link, true, simulation);
  }
  t.LogicArea.AppendByte(kOpEnd);
  // Only fLastKey is cleared here; fParamState keeps what EmitLogicCommand left in it.
  fLastKey = -1;
}

// Each module command becomes its own block: opcode, key, byte count and command. For the then
// part of a simulation clock link, the opcode is kOpSimulationModule followed by 4. Flags and
// texts go through the plain emitters into the logic area; any other type emits nothing.
void TLinkEmitter::EmitLogicCommand(TBinData& target, TVerbindung& link, bool elsePart, bool simulationClock) {
  const TLinkEndpoint endpoint = elsePart ? link.ElseTarget() : link.Target();
  TTelegrammBuffer& area = target.LogicArea;
  const int type = endpoint.ObjType();
  if (type <= 7) {
    const int key = ModuleKey(endpoint, link);
    const TModuleCommand command = MakeModuleCommand(link, elsePart);
    if (simulationClock && !elsePart) {
      area.AppendByte(kOpSimulationModule);
      area.AppendByte(4);
    } else {
      area.AppendByte(kOpModule);
    }
    area.AppendByte(static_cast<uint8_t>(key));
    area.AppendByte(static_cast<uint8_t>(command.Bytes.size()));
    area.AppendBytes(command.Bytes);
    fCount = static_cast<int>(command.Bytes.size());
    if (command.CountsParam) ++fParamState;
    if (command.HasParams()) {
      const bool close = elsePart ? fParamState >= 0 : fParamState > 0;
      if (close || fCount >= 10) fParamState = -1;
    }
    // Null, so that a later plain command never extends this block.
    fBlockArea = nullptr;
  } else if (type == kObjMerker) {
    EmitFlagTarget(area, link, endpoint);
  } else if (type == kObjAnzeigetext) {
    EmitTextTarget(target, area, link, endpoint);
  }
}

}  // namespace zyn
