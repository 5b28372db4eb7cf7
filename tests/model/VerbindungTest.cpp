/*
 * Tests the link record and the link list. A link keeps a fixed header of bytes, with the source,
 * target and else-target endpoints and the parameter fields at fixed offsets, and a table of
 * condition entries of 60 bytes each. The endpoint and condition objects the tests set read and
 * write those bytes directly. The tests check the offsets, the texts built from the fields,
 * parameter scaling, the reader's fill-ins, and sorting and comparing conditions. They also check
 * how the list keeps the links of one source event together.
 */
#include "model/Verbindung.h"

#include "ModelTestSupport.h"
#include "model/VerbindungsListe.h"
#include "model/base/Cp1252.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zyn {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The endpoint is taken by value, yet its setters change the link: the texts read back through the
// link show that it writes into the link's header.
void SetEndpoint(TLinkEndpoint e, int type, int stm, const std::string& code, int addr, int channel, int command,
                 const std::string& text) {
  e.SetObjType(type);
  e.SetStmNummer(stm);
  e.SetModulKennung(code);
  e.SetModulAdresse(addr);
  e.SetKanalNummer(channel);
  e.SetFunctionNumber(command);
  e.SetFunctionText(text);
  e.SetShift(5);
}

// Builds a source of type 0 with code TAS, address 1 and channel 2, using the event as its
// function number, and a target with code AUS at address 3. The text tests read these values back,
// as in "STM.00.TAS.01.02.Ein".
std::unique_ptr<TVerbindung> Link(int event, int targetType = 2, int targetChannel = 1) {
  auto link = std::make_unique<TVerbindung>();
  SetEndpoint(link->Source(), 0, 0, "TAS", 1, 2, event, "Ein");
  SetEndpoint(link->Target(), targetType, 0, "AUS", 3, targetChannel, 1, "Einschalten");
  return link;
}

// Like SetEndpoint, the entry handle writes into the link's condition table; every condition gets
// the channel name "kanal".
void SetCondition(TVerbindung& link, int index, int type, int stm, int addr, int channel, int state,
                  const std::string& code) {
  TLogicEntry e = link.Logic(index);
  e.SetLogicType(type);
  e.SetStmNummer(stm);
  e.SetModulAdresse(addr);
  e.SetKanalNummer(channel);
  e.SetLogicState(state);
  e.SetLogicCode(code);
  e.SetLogicChannelName("kanal");
}

TEST(Verbindung, FieldsSitAtTheirOffsets) {
  // A link built with true has byte 324 set; the later setters are then found at their offsets in
  // the header.
  TVerbindung link(true);
  EXPECT_EQ(link.Header()[324], 1);
  link.SetKind(2);
  link.Source().SetFunctionNumber(0x11);
  link.Target().SetKanalNummer(0x22);
  link.Target().SetModulKennung("DIM");
  link.ElseTarget().SetShift(0x33);
  link.SetTargetParamWord(0x1234);
  link.SetElseParamWord(0x5678);
  link.SetLogicOr(true);
  link.SetHidden(true);
  link.SetTargetParamCaption("s|%");
  link.SetHasElseParam(true);
  link.SetTargetFactor(1.5625);
  link.SetElseParamMode(7);
  link.SetCombinationAddress(0xBEEF);
  link.Logic(50).SetLogicCode("MRK");
  const auto& h = link.Header();
  EXPECT_EQ(h[0], 2);
  // The source starts at byte 1, the target at 103 and the else target at 208. The source's
  // function number sits at +101, the target's channel at +99 and the else target's shift at +100.
  EXPECT_EQ(h[1 + 101], 0x11);
  EXPECT_EQ(h[103 + 99], 0x22);
  // A short string keeps its length byte first and then its characters, here 3 and "DIM".
  EXPECT_EQ(h[103 + 2], 3);
  EXPECT_EQ(std::memcmp(&h[103 + 3], "DIM", 3), 0);
  EXPECT_EQ(h[208 + 100], 0x33);
  // 16-bit words are stored low byte first: 0x1234 as 34, 12.
  EXPECT_EQ(h[206], 0x34);
  EXPECT_EQ(h[207], 0x12);
  EXPECT_EQ(h[310], 0x78);
  EXPECT_EQ(h[311], 0x56);
  EXPECT_EQ(h[323], 1);
  EXPECT_EQ(h[326], 0xEF);
  EXPECT_EQ(h[327], 0xBE);
  EXPECT_EQ(h[352], 1);
  EXPECT_EQ(h[353], 3);
  EXPECT_EQ(h[354], 's');
  EXPECT_EQ(h[416], 1);
  // 1.5625 as a little-endian IEEE double: 00 00 00 00 00 00 F9 3F
  const uint8_t factor[8] = {0, 0, 0, 0, 0, 0, 0xF9, 0x3F};
  EXPECT_EQ(std::memcmp(&h[424], factor, 8), 0);
  EXPECT_EQ(h[441], 7);
  // Condition entry 50 starts at 50 * 60, and its code's length byte sits at +5.
  EXPECT_EQ(link.LogicTable()[50 * 60 + 5], 3);
  // The stored "|" is read back as ";", and the caption's two parts give a count of two.
  EXPECT_EQ(link.GetTargetParamCaption(), "s;%");
  EXPECT_EQ(link.GetTargetParamCount(), 2);
  EXPECT_EQ(link.GetElseParamCount(), 1);
}

// The split fields: the two parts of the target's and the else command's extra bytes lie
// interleaved (330..332 target, 333..335 else, 336..342 target, 343..349 else), and the clock
// data keep a count with at most four values.
TEST(Verbindung, ExtraBytesAndClockDataSitInTheirParts) {
  TVerbindung link;
  link.SetTargetExtra({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  link.SetElseExtra({11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  // h is a reference to the header, so it shows writes made after it was taken.
  const auto& h = link.Header();
  const std::vector<uint8_t> bytes(h.begin() + 330, h.begin() + 350);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 11, 12, 13, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(link.TargetExtra(), (TVerbindung::TExtra{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(link.ElseExtra(), (TVerbindung::TExtra{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(h[350], 0);  // SingleEntry untouched

  // Only four values fit: the count at 312 becomes 4 and the fifth value is dropped. Each value is
  // stored low byte first after the two-byte count.
  link.SetClockData({0x0102, 0x0304, 0x0506, 0x0708, 0x090A});
  EXPECT_EQ(link.ClockDataCount(), 4);
  EXPECT_EQ(std::vector<uint8_t>(h.begin() + 312, h.begin() + 322),
            (std::vector<uint8_t>{4, 0, 2, 1, 4, 3, 6, 5, 8, 7}));
  // A shorter list clears the slots it leaves, so value 1 reads 0.
  link.SetClockData({0x0A0B});
  EXPECT_EQ(link.ClockDataCount(), 1);
  EXPECT_EQ(link.ClockDataValue(0), 0x0A0B);
  EXPECT_EQ(link.ClockDataValue(1), 0);
  EXPECT_EQ(h[322], 0);  // CrossSTM untouched
}

// The clock data and the two sides' extended parameter bytes, each split in two parts, and
// nothing beside them touched.
TEST(Verbindung, ClockDataAndExtendedBytesSitInTheirParts) {
  // The chosen bytes differ by side and by position, so a byte landing in the wrong part would
  // show as a mismatch at its offset.
  TVerbindung link(false);
  TVerbindung::TExtra target{}, otherwise{};
  for (size_t i = 0; i < 10; ++i) {
    target[i] = static_cast<uint8_t>(0x10 + i);
    otherwise[i] = static_cast<uint8_t>(0x20 + i);
  }
  link.SetTargetExtra(target);
  link.SetElseExtra(otherwise);
  // Only the fourth value is non-zero, yet the count is 4 and the value lands at 320, low byte
  // first.
  link.SetClockData({0, 0, 0, 0x1234});
  const auto& h = link.Header();
  struct TCase {
    int offset;
    uint8_t value;
  };
  for (const TCase& c : {TCase{330, 0x10}, TCase{332, 0x12}, TCase{333, 0x20}, TCase{335, 0x22}, TCase{336, 0x13},
                         TCase{342, 0x19}, TCase{343, 0x23}, TCase{349, 0x29}, TCase{312, 4}, TCase{313, 0},
                         TCase{320, 0x34}, TCase{321, 0x12}, TCase{322, 0}, TCase{350, 0}}) {
    EXPECT_EQ(h[static_cast<size_t>(c.offset)], c.value) << c.offset;
  }
  EXPECT_EQ(link.TargetExtra()[9], 0x19);
  EXPECT_EQ(link.ElseExtra()[3], 0x23);
  EXPECT_EQ(link.ClockDataValue(3), 0x1234);
}

// A short string is never read longer than its field: a setter cuts the text, and a getter caps a
// damaged length byte at the capacity.
TEST(Verbindung, ShortStringLengthIsClampedToTheField) {
  TVerbindung link;
  link.Target().SetModulKennung("ABCD");  // cut to three characters
  EXPECT_EQ(link.Target().ModulKennung(), "ABC");
  link.Header()[103 + 2] = 200;  // a damaged length byte
  EXPECT_EQ(link.Target().ModulKennung(), "ABC");
  // Byte 109 is the target's FunctionText length byte, right after the three characters of the
  // code.
  link.Header()[103 + 6] = 255;  // FunctionText, capacity 60
  EXPECT_EQ(link.Target().FunctionText().size(), 60u);
  link.LogicTable()[9] = 255;  // LogicChannelName, capacity 50
  EXPECT_EQ(link.Logic(0).LogicChannelName().size(), 50u);
}

TEST(Verbindung, Texts) {
  // Texts are built from STM, the two-digit STM number, the code, the two-digit address, the
  // two-digit channel and the function text, joined by dots.
  auto link = Link(3);
  // A leading number and space are dropped from the function text, so "01 Dimmen" reads back as
  // "Dimmen".
  link->Target().SetFunctionText("01 Dimmen");
  EXPECT_EQ(link->GetSourceText(), "STM.00.TAS.01.02.Ein");
  EXPECT_EQ(link->GetTargetText(), "STM.00.AUS.03.01.Dimmen");
  EXPECT_EQ(link->Target().FunctionText(), "Dimmen");
  EXPECT_EQ(link->GetDisplayText(), "STM.00.TAS.01.02.Ein  --->  STM.00.AUS.03.01.Dimmen");
  link->SetTargetParamWord(10);
  link->SetTargetFactor(2.0);
  // With word 10 and factor 2.0, the target text gains ":5", the word divided by the factor;
  // parameter mode 5 shows no parameter.
  EXPECT_EQ(link->GetDisplayText(), "STM.00.TAS.01.02.Ein  --->  STM.00.AUS.03.01.Dimmen:5");
  link->SetTargetParamMode(5);
  EXPECT_EQ(link->GetDisplayText(), "STM.00.TAS.01.02.Ein  --->  STM.00.AUS.03.01.Dimmen");
  link->Target().SetObjType(kObjMerker);
  link->Target().SetModulAdresse(32 + 4);  // texts use the low five bits
  link->Target().SetKanalNummer(7);
  EXPECT_EQ(link->GetTargetChannelText(), "STM.00.AUS.04.07");
  // Address 36 shows as 04. A flag target shows its channel with three digits in the target text,
  // while the channel text keeps two.
  EXPECT_EQ(link->GetTargetText(), "STM.00.AUS.04.007.Dimmen");
  // With no else target, both else texts are empty.
  EXPECT_EQ(link->GetElseTargetText(), "");
  EXPECT_EQ(link->GetElseChannelText(), "");
  SetEndpoint(link->ElseTarget(), 2, 1, "AUS", 3, 2, 0, "Aus");
  link->SetElseParamWord(3);
  link->SetElseFactor(1.0);
  EXPECT_EQ(link->GetElseTargetText(), "STM.01.AUS.03.02.Aus:3");
}

TEST(Verbindung, ParameterTextsAndSetters) {
  TVerbindung link;
  // In mode 2 the high byte is scaled by the factor and the low byte is left as it is. The word 2
  // * 256 + 7 reads as "7;1", because 2 / 1.5625 = 1.28 rounds to 1. Setting 4 * 256 + 9 stores a
  // high byte of 4 * 1.5625 = 6.25, rounded to 6.
  link.SetTargetParamMode(2);
  link.SetTargetFactor(1.5625);
  link.SetTargetParamWord(2 * 256 + 7);
  EXPECT_EQ(link.GetTargetParamText(), "7;1");
  link.SetTargetParam(4 * 256 + 9);
  EXPECT_EQ(link.TargetParam(), 6 * 256 + 9);
  link.SetTargetParamMode(0);
  link.SetTargetFactor(1.0);
  link.SetTargetParamWord(0);
  EXPECT_EQ(link.GetTargetParamText(), "0");
  // Halves round to the even neighbour.
  link.SetTargetFactor(0.5);
  // 5 * 0.5 = 2.5 gives 2, and 7 * 0.5 = 3.5 gives 4.
  link.SetTargetParam(5);
  EXPECT_EQ(link.TargetParam(), 2);
  link.SetTargetParam(7);
  EXPECT_EQ(link.TargetParam(), 4);
  link.SetTargetParamWord(0x1234);
  // Way 0 stores the byte as given, and way 1 scales it by the factor first: at factor 2.0, 3
  // becomes 6 in the high byte and 4 becomes 8 in the low byte.
  link.SetTargetParamHigh(0x56, 0);
  EXPECT_EQ(link.TargetParam(), 0x5634);
  link.SetTargetParamLow(0x78, 0);
  EXPECT_EQ(link.TargetParam(), 0x5678);
  link.SetTargetFactor(2.0);
  link.SetTargetParamHigh(3, 1);
  EXPECT_EQ(link.TargetParam(), 0x0678);
  link.SetTargetParamLow(4, 1);
  EXPECT_EQ(link.TargetParam(), 0x0608);
  link.SetTargetParamLow(4, 2);  // any other way: no change
  EXPECT_EQ(link.TargetParam(), 0x0608);
  link.SetTargetParamHigh(300, 0);  // cut to 16 bits
  EXPECT_EQ(link.TargetParam(), (300 * 256 + 8) & 0xFFFF);
  // A damaged factor must not overflow the text.
  link.SetTargetParamMode(0);
  link.SetTargetFactor(1e-300);
  link.SetTargetParamWord(5);
  EXPECT_EQ(link.GetTargetParamText(), "9200000000000000000");
  link.SetElseFactor(1.0);
  // The else parameter, at factor 1.0, is also cut to 16 bits.
  link.SetElseParam(70000);
  EXPECT_EQ(link.ElseParam(), 70000 & 0xFFFF);
}

TEST(Verbindung, ReaderFillsInKindAndShifts) {
  // Each case writes a link and reads it back to see which kind and shifts the reader sets.
  struct Case {
    int kind;
    std::string elseCode;
    int targetType;
    int expectKind;
    int expectTargetShift;
  };
  const Case cases[] = {
      {1, "AUS", 2, 2, 5},        // else target present: kind 2
      {2, "", 2, 2, 5},           // kind 2 without else target stays as stored
      {0, "", kObjMerker, 0, 0},  // flag target keeps shift 0
  };
  for (const Case& c : cases) {
    TVerbindung link;
    link.SetKind(c.kind);
    link.Target().SetObjType(c.targetType);
    link.ElseTarget().SetModulKennung(c.elseCode);
    link.Source().SetObjType(kObjUhr);
    const auto bytes = WriteBytes(link);
    // 448 header bytes plus 51 condition entries of 60 bytes each.
    ASSERT_EQ(bytes.size(), 448u + 3060u);
    TVerbindung read;
    ReadBytes(read, bytes);
    EXPECT_EQ(read.Kind(), c.expectKind);
    EXPECT_EQ(read.Target().Shift(), c.expectTargetShift);
    EXPECT_EQ(read.Source().Shift(), 0);  // clock source: no module shift
    // The else target gets shift 5 only when the read kind is 2.
    EXPECT_EQ(read.ElseTarget().Shift(), c.expectKind == 2 ? 5 : 0);
  }
}

TEST(Verbindung, RecordRoundTripIsByteIdentical) {
  auto link = Link(3);
  link->SetKind(1);
  SetCondition(*link, 0, 5, 0, 4, 1, 1, "TAS");
  SetCondition(*link, 50, 25, 0, 0, 7, 0, "MRK");
  link->Header()[447] = 0xAA;  // reserved bytes travel unchanged
  const auto bytes = WriteBytes(*link);
  TVerbindung read;
  ReadBytes(read, bytes);
  // The header and the condition table come back byte for byte and write the same stream again.
  EXPECT_EQ(read.Header(), link->Header());
  EXPECT_EQ(read.LogicTable(), link->LogicTable());
  EXPECT_EQ(WriteBytes(read), bytes);
}

TEST(Verbindung, LogicEntriesTextsCheckAndRemove) {
  auto link = Link(3);
  link->SetKind(1);
  SetCondition(*link, 0, 25, 0, 0, 7, 1, "MRK");
  SetCondition(*link, 1, 5, 0, 4, 13, 0, "TAS");
  // A flag condition shows its channel with three digits, state 1 reads "ein" and 0 reads "aus";
  // an unused entry gives an empty text.
  EXPECT_EQ(link->GetLogicEntryText(0), "STM.00.MRK.00.007.ein");
  EXPECT_EQ(link->GetLogicEntryText(1), "STM.00.TAS.04.13.aus");
  EXPECT_EQ(link->GetLogicEntryText(2), "");
  EXPECT_EQ(link->GetLogicCount(), 2);
  EXPECT_TRUE(link->CheckLogic());
  // Once condition 1 is moved to STM 1, the check fails and HasValidLogic is cleared.
  link->Logic(1).SetStmNummer(1);
  EXPECT_FALSE(link->CheckLogic());
  EXPECT_FALSE(link->HasValidLogic);
  // Removal goes by the entry's text; a text that matches no entry removes nothing.
  link->RemoveLogicEntry("STM.99.XXX.00.00.ein");
  EXPECT_EQ(link->GetLogicCount(), 2);
  link->RemoveLogicEntry("STM.00.MRK.00.007.ein");
  EXPECT_EQ(link->GetLogicCount(), 1);
  // The removed entry is zeroed in place, not closed up, so entry 0 is now the free one.
  EXPECT_FALSE(link->Logic(0).Used());
  const std::array<uint8_t, 60> zero{};
  EXPECT_EQ(std::memcmp(link->Logic(0).Bytes(), zero.data(), 60), 0);
}

TEST(Verbindung, SortLogicPacksOrdersAndDropsEqualConditions) {
  TVerbindung link;
  link.SetKind(1);
  SetCondition(link, 3, 5, 0, 11, 3, 1, "TAS");
  SetCondition(link, 10, 5, 0, 1, 13, 1, "TAS");
  SetCondition(link, 20, 25, 0, 0, 9, 1, "MRK");
  SetCondition(link, 50, 5, 0, 11, 3, 1, "tas");  // same text without regard to case
  // Sorting moves the used entries to the front in the order of their texts, "MRK" first, and
  // drops entry 50, the lower-case copy of entry 3.
  link.SortLogic();
  ASSERT_EQ(link.GetLogicCount(), 3);
  EXPECT_EQ(link.Logic(0).LogicCode(), "MRK");
  // "TAS 5 0 1 13 1" sorts before "TAS 5 0 11 3 1": both survive.
  EXPECT_EQ(link.Logic(1).ModulAdresse(), 1);
  EXPECT_EQ(link.Logic(2).ModulAdresse(), 11);
  EXPECT_FALSE(link.Logic(3).Used());

  // Sorted again it stays the same; stray bytes in a free entry behind the packed ones go.
  const TVerbindung::TLogicTable sorted = link.LogicTable();
  link.SortLogic();
  EXPECT_EQ(link.LogicTable(), sorted);
  link.LogicTable()[40 * kLogicEntrySize + 20] = 7;  // not a used entry: its code is empty
  link.SortLogic();
  EXPECT_EQ(link.LogicTable(), sorted);
  // Lower-case codes sort as their upper-case form ("mrk" < "TAS"), a code with a letter above
  // 'Z' in upper case after them ("_X").
  TVerbindung mixed;
  SetCondition(mixed, 0, 25, 0, 0, 1, 1, "_X");
  SetCondition(mixed, 1, 5, 0, 2, 1, 1, "TAS");
  SetCondition(mixed, 2, 25, 0, 0, 2, 1, "mrk");
  mixed.SortLogic();
  EXPECT_EQ(mixed.Logic(0).LogicCode(), "mrk");
  EXPECT_EQ(mixed.Logic(1).LogicCode(), "TAS");
  EXPECT_EQ(mixed.Logic(2).LogicCode(), "_X");
}

TEST(Verbindung, ClearAndRemoveElseTarget) {
  auto link = Link(3);
  link->SetKind(2);
  SetEndpoint(link->ElseTarget(), 2, 0, "AUS", 3, 2, 4, "Aus");
  link->SetElseParamWord(9);
  link->SetHasElseParam(true);
  link->SetElseParamCaption("Sek");
  link->RemoveElseTarget();
  EXPECT_EQ(link->Kind(), 1);
  EXPECT_EQ(link->ElseTarget().ModulKennung(), "");
  EXPECT_EQ(link->ElseTarget().ObjType(), 0);
  EXPECT_EQ(link->ElseTarget().KanalNummer(), 0);
  EXPECT_EQ(link->ElseParam(), 0);
  EXPECT_FALSE(link->HasElseParam());
  EXPECT_EQ(link->ElseParamCaption(), "Sek");  // the caption is not part of the else target
}

// Lists the source function numbers in list order, to see where links were put.
std::vector<int> Events(const TVerbindungsListe& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.GetVerbindung(i)->Source().FunctionNumber());
  return out;
}

TEST(VerbindungsListe, LinksOfOneEventStayTogether) {
  TVerbindungsListe list;
  list.Add(Link(3, 2, 1));
  list.Add(Link(5, 2, 2));
  // Add returns the new link's index: a second event 3 link goes behind the first, not at the end.
  EXPECT_EQ(list.Add(Link(3, 2, 3)), 1);
  EXPECT_EQ(Events(list), (std::vector<int>{3, 3, 5}));
  EXPECT_EQ(list.Add(Link(5, 2, 4)), 3);
  EXPECT_EQ(Events(list), (std::vector<int>{3, 3, 5, 5}));
  // A link's key is its display text in upper case.
  EXPECT_EQ(list.Key(0), AnsiUpperCase(list.GetVerbindung(0)->GetDisplayText()));
}

TEST(VerbindungsListe, InsertLinkStaysInsideItsRun) {
  TVerbindungsListe list;
  list.Add(Link(1, 2, 1));
  list.Add(Link(1, 2, 2));
  list.Add(Link(4, 2, 3));
  list.Add(Link(4, 2, 4));
  list.Add(Link(6, 2, 5));
  EXPECT_EQ(list.InsertLink(0, Link(4, 2, 9)), 4);  // run of event 4 is 2..3: after it
  EXPECT_EQ(list.InsertLink(3, Link(4, 2, 8)), 3);  // inside the run: where asked
  EXPECT_EQ(list.InsertLink(0, Link(7, 2, 7)), 7);  // no run: at the end
  // The key of the link inserted at 3 carries a trailing "0" after its upper-case display text.
  EXPECT_EQ(list.Key(3), AnsiUpperCase(list.GetVerbindung(3)->GetDisplayText()) + "0");
}

TEST(VerbindungsListe, VisibleIndexSkipsHiddenLinks) {
  TVerbindungsListe list;
  EXPECT_EQ(list.VisibleIndex(0), -1);
  for (int i = 0; i < 6; ++i) {
    auto link = Link(1, 2, i);
    link->SetHidden(i == 1 || i == 3);
    list.Add(std::move(link));
  }
  // VisibleIndex gives a link's place among the visible ones. With 1 and 3 hidden, links 0, 2, 4
  // and 5 are visible, so link 5 is at place 3. An index past the end gives the last visible
  // place, and an empty list gives -1.
  EXPECT_EQ(list.VisibleIndex(5), 3);
  EXPECT_EQ(list.VisibleIndex(99), 3);
  EXPECT_EQ(list.VisibleIndex(0), 0);
}

TEST(VerbindungsListe, RemoveDeleteAtAndReinsert) {
  TVerbindungsListe list;
  TVerbindung* a = list.GetVerbindung(list.Add(Link(3, 2, 1)));
  list.Add(Link(5, 2, 2));
  TVerbindung stranger;
  // Removing a link that is not in the list returns false, and DeleteAt past the end does nothing.
  EXPECT_FALSE(list.Remove(&stranger));
  list.DeleteAt(7);
  EXPECT_EQ(list.Count(), 2);
  a->Source().SetFunctionNumber(9);
  // After its event changes to 9, ReinsertLink moves the link behind the event 5 link.
  list.ReinsertLink(a);
  EXPECT_EQ(list.GetVerbindung(1), a);
  EXPECT_EQ(list.IndexOfText(a), 1);
  EXPECT_TRUE(list.Remove(a));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetVerbindung(5), nullptr);
}

TEST(VerbindungsListe, FindDuplicateComparesKindEndpointsAndConditions) {
  TVerbindungsListe list;
  auto first = Link(3);
  first->SetKind(1);
  SetCondition(*first, 0, 25, 0, 0, 7, 1, "MRK");
  SetCondition(*first, 1, 5, 0, 4, 2, 1, "TAS");
  list.Add(std::move(first));
  auto second = Link(3);
  second->SetKind(1);
  // Conditions are matched without regard to their slots, so those at 7 and 9 match those at 0 and
  // 1 of the first link.
  SetCondition(*second, 7, 5, 0, 4, 2, 1, "TAS");  // same conditions, other places
  SetCondition(*second, 9, 25, 0, 0, 7, 1, "MRK");
  second->Target().SetFunctionText("anders");  // texts are not compared
  TVerbindung* probe = second.get();
  list.Add(std::move(second));
  // FindDuplicate returns the index of the matching link and marks the probe as a duplicate.
  EXPECT_EQ(list.FindDuplicate(probe), 0);
  EXPECT_TRUE(probe->Duplicate);
  // The comparison leaves both links' conditions where they were entered.
  EXPECT_EQ(probe->Logic(7).LogicCode(), "TAS");
  EXPECT_EQ(probe->Logic(9).LogicCode(), "MRK");
  EXPECT_EQ(list.GetVerbindung(0)->Logic(0).LogicCode(), "MRK");
  // Another state in one condition is enough to make the links differ.
  probe->Logic(9).SetLogicState(0);
  probe->Duplicate = false;
  EXPECT_EQ(list.FindDuplicate(probe), -1);
  EXPECT_FALSE(probe->Duplicate);
  auto plain = Link(3);
  TVerbindung* plainProbe = plain.get();
  list.Add(std::move(plain));
  EXPECT_EQ(list.FindDuplicate(plainProbe), -1);  // other kind
}

TEST(VerbindungsListe, StreamRoundTripRecomputesKeys) {
  TVerbindungsListe list;
  list.Add(Link(3, 2, 1));
  auto logic = Link(5, 2, 2);
  logic->SetKind(1);
  SetCondition(*logic, 0, 25, 0, 0, 7, 1, "MRK");
  list.Add(std::move(logic));
  auto withElse = Link(3, 2, 3);
  withElse->SetKind(2);
  // A function text with a character outside ASCII, converted with Ansi, must come through the
  // stream unchanged.
  SetEndpoint(withElse->ElseTarget(), 2, 0, "AUS", 3, 4, 0, Ansi("Aus für immer"));
  list.Add(std::move(withElse));
  const auto bytes = WriteBytes(list);
  EXPECT_EQ(bytes.front(), 1);
  EXPECT_EQ(bytes.back(), 0);
  TVerbindungsListe read;
  ReadBytes(read, bytes);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(WriteBytes(read), bytes);
  // Add put both event 3 links first, so after reading the kind 2 link is still at 1 and the kind
  // 1 link of event 5 at 2.
  EXPECT_EQ(read.GetVerbindung(2)->Kind(), 1);
  EXPECT_EQ(read.GetVerbindung(1)->Kind(), 2);
}

}  // namespace
}  // namespace zyn
