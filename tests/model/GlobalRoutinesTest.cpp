/*
 * Checks the name and address helpers, the language-table translation of the channel-name format
 * and of the word "Error", and how name/value text and number prefixes are split. Also checks
 * FreeAddressItems and the input flag links made by AddInputFlagLinks. Each language table is
 * created in a temporary folder inside a block, so it is in effect only while that block runs. The
 * last test builds a test project and renumbers the module with RenumberInLinks. It then checks
 * that both ends of every input flag link carry the new address.
 */
#include "model/GlobalRoutines.h"

#include "ModelTestSupport.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// The last argument of FormatObjectName is the digit count: 3 with 2 digits gives "03", and 7 with
// 3 digits gives "007". FormatAddressItem takes its width from the top address: 255 gives three
// digits and 31 gives two. AddressDipText writes five binary digits with the lowest bit first, so
// 6 (binary 00110) becomes "01100".
TEST(GlobalRoutines, NamesAndNumbers) {
  EXPECT_EQ(FormatObjectName("STM", 3, 2), "STM.03");
  EXPECT_EQ(FormatObjectName("MRK", 7, 3), "MRK.007");
  EXPECT_EQ(ParseNumberAfterDot("STM.03"), 3);
  // A name with no dot gives -1. A dot followed by text that is not a number throws EZYNError
  // instead.
  EXPECT_EQ(ParseNumberAfterDot("STM"), -1);
  EXPECT_THROW(ParseNumberAfterDot("STM.x3"), EZYNError);
  EXPECT_EQ(FormatAddressItem(7, "MRK", 255), "MRK.007");
  EXPECT_EQ(FormatAddressItem(7, "TAS", 31), "TAS.07");
  // The module address always gets two digits. The channel number, 2 here, is padded to the digit
  // count given last, so it becomes "002".
  EXPECT_EQ(FormatChannelName("AUS", 4, 2, "Licht", 3), "AUS.04.002-Licht");
  // The fifth argument is the digit count and the sixth is the channel. Channel 3 with two digits
  // gives "03", appended after the STM number, code and address.
  EXPECT_EQ(FormatStmChannelName(1, "AUS", 4, "Licht", 2, 3), "STM.01.AUS.04.03-Licht");
  EXPECT_EQ(AddressDipText(6), "01100");
  EXPECT_EQ(AddressDipText(31), "11111");
}

// A digit count that cannot be formatted gives the word "Error" as the language table has it.
TEST(GlobalRoutines, UnformattableNamesGiveTheTranslatedError) {
  test::TempFolder dir;
  {
    const test::TLanguageTable table(dir.File("LANGUAGE.TXML"), {{"Error", "Fehler"}});
    // A digit count of -1 or 99 cannot be formatted, so the result is the table's translation of
    // "Error".
    EXPECT_EQ(FormatChannelName("AUS", 4, 2, "Licht", -1), "Fehler");
    EXPECT_EQ(FormatStmChannelName(1, "AUS", 4, "Licht", 99, 3), "Fehler");
  }
  // The table went out of scope with its block, so the untranslated word is back.
  EXPECT_EQ(FormatChannelName("AUS", 4, 2, "Licht", -1), "Error");
}

// The control-module channel name's leading format passes the language table whole; a translation
// whose items do not fit the values gives the translated "Error".
TEST(GlobalRoutines, TheControlModuleChannelFormatIsTranslatedWhole) {
  test::TempFolder dir;
  {
    const test::TLanguageTable table(dir.File("LANGUAGE.TXML"), {{"STM.%2.2d.%s.%2.2d.", "CM%d/%s/%3.3d:"}});
    // The translated format receives the STM number, code and address, giving "CM0/ABC/003:".
    // Channel 7 then follows with two digits, and the name after a dash.
    EXPECT_EQ(FormatStmChannelName(0, "ABC", 3, "Taster", 2, 7), "CM0/ABC/003:07-Taster");
  }
  {
    // "%s" and "%d" swap places here, so a number would meet a string item; formatting fails.
    const test::TLanguageTable table(dir.File("LANGUAGE.TXML"),
                                     {{"STM.%2.2d.%s.%2.2d.", "CM%s.%d"}, {"Error", "Fehler"}});
    EXPECT_EQ(FormatStmChannelName(0, "ABC", 3, "Taster", 2, 7), "Fehler");
  }
  {
    const test::TLanguageTable table(dir.File("LANGUAGE.TXML"), {{"STM.", "CM."}});  // only the whole format counts
    EXPECT_EQ(FormatStmChannelName(0, "ABC", 3, "Taster", 2, 7), "STM.00.ABC.03.07-Taster");
  }
}

// SplitNameValue trims both parts. It keeps the colon in the rest of "Ein: 5", and it clears a
// rest that held "alt" when no split is found. TakeNumberPrefix takes "12" and drops the text up
// to and including the '%'. Without a leading number it returns -1 and leaves the text untouched.
TEST(GlobalRoutines, SplitNameValueAndNumberPrefix) {
  std::string text = "Ein: 5";
  std::string rest;
  SplitNameValue(text, rest);
  EXPECT_EQ(text, "Ein");
  EXPECT_EQ(rest, ": 5");
  text = " Dimmen #3 ";
  SplitNameValue(text, rest);
  EXPECT_EQ(text, "Dimmen");
  EXPECT_EQ(rest, "#3");
  text = "ohne";
  rest = "alt";
  SplitNameValue(text, rest);
  EXPECT_EQ(text, "ohne");
  EXPECT_EQ(rest, "");
  text = "12%Name";
  EXPECT_EQ(TakeNumberPrefix(text), 12);
  EXPECT_EQ(text, "Name");
  text = "Name";
  EXPECT_EQ(TakeNumberPrefix(text), -1);
  EXPECT_EQ(text, "Name");
}

TEST(GlobalRoutines, FreeAddressItems) {
  std::vector<uint8_t> flags(256, 0);
  flags[1] = 1;
  flags[2] = 1;
  int selected = 0;
  // Addresses 1 and 2 are in use, but 2 is the current address and is listed anyway. That gives
  // 256 - 2 + 1 = 255 items, and selected is the current address's index.
  auto items = FreeAddressItems(flags, "MRK", 2, 255, 0, selected);
  EXPECT_EQ(items.size(), 255u);
  EXPECT_EQ(items[0], "MRK.000");
  EXPECT_EQ(items[1], "MRK.002");
  EXPECT_EQ(selected, 1);
  std::vector<uint8_t> small(32, 1);
  small[5] = 0;
  items = FreeAddressItems(small, "TAS", 9, 31, 0, selected);
  EXPECT_EQ(items, (std::vector<std::string>{"TAS.05", "TAS.09"}));
  EXPECT_EQ(selected, 1);
  // A current address of 40 lies above the top address 31, so nothing is selected.
  items = FreeAddressItems(small, "TAS", 40, 31, 0, selected);
  EXPECT_EQ(selected, -1);
}

// The module supplies the code TAS, address 6, the event shift (EinShift 5) for the source and the
// command shift (AusShift 3) for the target. The second argument becomes the STM number on both
// ends. A repeated call finds the three links already present and adds none.
TEST(GlobalRoutines, InputFlagLinksAreAddedOnce) {
  TModul modul;
  modul.BasisKlasse = bcEingangsModule;
  modul.ModulKennung = "TAS";
  modul.SetAdresse(6);
  modul.EinShift = 5;
  modul.AusShift = 3;
  auto channel = std::make_unique<TEingang>();
  channel->SetAdresse(2);
  TEingang* input = modul.Eingaenge().Add(std::move(channel));
  EXPECT_EQ(AddInputFlagLinks(*input, 1), 3);
  EXPECT_EQ(AddInputFlagLinks(*input, 1), 0);
  ASSERT_EQ(input->Verbindungen().Count(), 3);
  const struct {
    int event;
    const char* eventText;
    int command;
    const char* commandText;
  } rows[] = {{2, "Ein > 0 Sek", 0, "Eingangsmerker setzen"},
              {3, "Aus < 1 Sek", 1, "Eingangsmerker löschen"},
              {5, "Aus > 1 Sek", 1, "Eingangsmerker löschen"}};
  for (int i = 0; i < 3; ++i) {
    TVerbindung* link = input->Verbindungen().GetVerbindung(i);
    EXPECT_EQ(link->Kind(), 0);
    EXPECT_EQ(link->Source().ObjType(), 0);
    EXPECT_EQ(link->Source().StmNummer(), 1);
    EXPECT_EQ(link->Source().ModulKennung(), "TAS");
    EXPECT_EQ(link->Source().ModulAdresse(), 6);
    EXPECT_EQ(link->Source().KanalNummer(), 2);
    EXPECT_EQ(link->Source().Shift(), 5);
    EXPECT_EQ(link->Source().FunctionNumber(), rows[i].event);
    EXPECT_EQ(link->Source().FunctionText(), rows[i].eventText);
    EXPECT_EQ(link->Target().ObjType(), 8);
    EXPECT_EQ(link->Target().StmNummer(), 1);
    EXPECT_EQ(link->Target().KanalNummer(), 2);
    EXPECT_EQ(link->Target().Shift(), 3);
    EXPECT_EQ(link->Target().FunctionNumber(), rows[i].command);
    // The command texts contain "ö", so they are compared in the CP1252 form the model stores.
    EXPECT_EQ(link->Target().FunctionText(), Ansi(rows[i].commandText));
  }
  // Without the third argument the links are not marked generated, so DeleteGeneratedLinks would
  // keep them.
  EXPECT_EQ(input->Verbindungen().GetVerbindung(0)->Generated(), 0);
  TEingang orphan;
  // An input that belongs to no module gets no links.
  EXPECT_EQ(AddInputFlagLinks(orphan, 0), 0);
  // Made by tool generation: generated, and removed by the clean-up after compiling.
  input->Verbindungen().Clear();
  EXPECT_EQ(AddInputFlagLinks(*input, 1, true), 3);
  EXPECT_EQ(input->Verbindungen().DeleteGeneratedLinks(), 3);
}

}  // namespace
}  // namespace zyn

#include "model/LinkMaintenance.h"

namespace zyn {
namespace {

TEST(GlobalRoutines, InputFlagLinksMoveWithTheirModule) {
  test::TTestProject project;
  test::TTestStm& stm = project.AddStm(0, "stm0");
  auto modul = std::make_unique<TModul>();
  modul->SetInternalName("tas");
  modul->ModulKennung = "TAS";
  modul->SetAdresse(6);
  auto channel = std::make_unique<TEingang>();
  TEingang* input = modul->Eingaenge().Add(std::move(channel));
  stm.Module.Add(std::move(modul));
  AddInputFlagLinks(*input, 0);
  // The module moves from address 6 to address 9.
  RenumberInLinks(stm.Lists(), project, 0, bcEingangsModule, LogicTypeOfModul(0, 6), 6, 9);
  ASSERT_GT(input->Verbindungen().Count(), 0) << "the input flag links were not made";
  for (int i = 0; i < input->Verbindungen().Count(); ++i) {
    EXPECT_EQ(input->Verbindungen().GetVerbindung(i)->Source().ModulAdresse(), 9);
    EXPECT_EQ(input->Verbindungen().GetVerbindung(i)->Target().ModulAdresse(), 9);
  }
}

}  // namespace
}  // namespace zyn
