// Scripts with their bound objects give links whose fields are exactly as expected.

#include "model/GlobalRoutines.h"
#include "tests/compiler/interpreter/InterpreterFixture.h"

#include <functional>

namespace zyn {
namespace {

using test::Describe;
using test::DescribeAll;

// One row of the table: a script and its tool name, a binder that ties the script's variables to
// module channels, a picker for the link list to inspect, the described links that list must hold,
// and the expected link count for the whole project.
struct TCase {
  const char* name;
  std::vector<std::string> script;
  // Binds the tool's variables; returns nothing.
  std::function<void(test::InterpreterTest&, TZYNFunction&)> bind;
  // The link list to look at, and the links it must hold afterwards (in list order).
  std::function<TVerbindungsListe&(test::InterpreterTest&)> list;
  std::vector<std::string> expected;
  // Set only where the inspected list holds part of the project's links, e.g. six links spread
  // over three input lists, of which one list shows two.
  size_t total = 0;  // links in the whole project; 0: as many as expected
};

// The using declarations make the fixture's helpers public, and the accessors expose its module
// pointers, so that the case lambdas, which get a test::InterpreterTest& and cast it to LinkTable,
// can call them from outside the class.
class LinkTable : public test::InterpreterTest {
 public:
  using InterpreterTest::Bind;
  using InterpreterTest::Clock;
  using InterpreterTest::Flag;
  using InterpreterTest::In;
  using InterpreterTest::Out;
  using InterpreterTest::Rme;
  using InterpreterTest::Var;
  TModul* Inp() { return inp; }
  // Outm returns the whole output module; Out, the fixture helper, picks one of its channels.
  TModul* Outm() { return out; }
  TModul* Mfm() { return mfm; }
  TModul* Jrm() { return jrm; }
  TModul* Inp1() { return inp1; }
};

// Expected source parts for channels 0, 1 and 2 of the input module with command EIN; across the
// cases only the fifth field changes, and it follows the channel index (In(inp, 3) shows as
// 0/0/INP/1/3/3).
const std::string kIn0 = "0/0/INP/1/0/3 #1 EIN";
const std::string kIn1 = "0/0/INP/1/1/3 #1 EIN";
const std::string kIn2 = "0/0/INP/1/2/3 #1 EIN";

// Each row gets a fresh tool, is expanded, compared and expanded a second time; its links are then
// cleared so the next row counts from zero.
TEST_F(LinkTable, ScriptsGiveExactLinkFields) {
  using T = test::InterpreterTest;
  const std::vector<TCase> cases = {
      {"push button toggles a light",
       {"BLOCK 1", "IF %T% : EIN", "THEN %L% : UM", "END."},
       [](T& t, TZYNFunction& tool) {
         // The downcast holds because the loop below passes *this, which is a LinkTable.
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "T", vtEingang), f.In(f.Inp(), 0));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 3));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 0)->Verbindungen();
       },
       {"K0 G | " + kIn0 + " | 2/0/OUT/2/3/5 #3 UM"}},
      {"staircase light takes its time from PARAM1",
       {"BLOCK 1", "IF %T% : EIN", "THEN %L% : Treppenlicht", "PARAM1 %ZEIT%", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "T", vtEingang), f.In(f.Inp(), 0));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 1));
         // The time is value times multiplier: 90 x 2 gives the P180 expected below.
         TVariable& z = f.Var(tool, "ZEIT", vtTimeSek);
         z.Value = 90;
         z.Multiplier = TReal48::FromValue(2);
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 0)->Verbindungen();
       },
       {"K0 G | " + kIn0 + " | 2/0/OUT/2/1/5 #10 Treppenlicht P180"}},
      {"flag target SET FLAG sets the flag; FLAG marks single entries",
       {"BLOCK 1", "IF %T% : EIN", "THEN %M% : SET FLAG", "FLAG ", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "T", vtEingang), f.In(f.Inp(), 2));
         // Flag 7 shows as the target 25/0/MRK/0/7/0; the FLAG line adds the S after K0 G.
         f.Bind(f.Var(tool, "M", vtMerker), f.Flag(7));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 2)->Verbindungen();
       },
       {"K0 G S | " + kIn2 + " | 25/0/MRK/0/7/0 #1 Merker setzen"}},
      {"condition on a flag and an else target",
       {"BLOCK 1", "IF %T% : EIN", "AND %N% : Ein", "THEN %L% : EIN", "ELSE %H% : AUS", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "T", vtEingang), f.In(f.Inp(), 0));
         // Flag 5 becomes the bracketed condition of the link, not a link of its own; the ELSE
         // output follows the THEN output in the same link.
         f.Bind(f.Var(tool, "N", vtMerker), f.Flag(5));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 0));
         f.Bind(f.Var(tool, "H", vtAusgang), f.Out(f.Mfm(), 2));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 0)->Verbindungen();
       },
       {"K2 G | " + kIn0 + " | 2/0/OUT/2/0/5 #1 EIN | 1/0/MFM/3/2/5 #2 AUS [25/0/0/5 1 MRK]"}},
      {"an else entry without object keeps the finished link and ends the sources of its target",
       {"BLOCK 1", "IF %T% : EIN", "THEN %L% : EIN", "ELSE %H% : AUS", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         TVariable& in = f.Var(tool, "T", vtEingang);
         for (int i = 0; i < 2; ++i) f.Bind(in, f.In(f.Inp(), i));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 0));
         // H holds an entry named leer with no object behind it. Only input 0 gets a link and the
         // default total is 1, so input 1 is left without one.
         f.Var(tool, "H", vtAusgang).Add("leer");
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 0)->Verbindungen();
       },
       {"K0 G | " + kIn0 + " | 2/0/OUT/2/0/5 #1 EIN"}},
      {"two outputs and three inputs give six links, each with its input",
       {"BLOCK 1", "IF %T% : EIN", "THEN %L% : AUS", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         TVariable& in = f.Var(tool, "T", vtEingang);
         // Three inputs times two outputs give six links; each input's list holds the two that
         // start there, so the list of input 1 shows two and total is 6.
         for (int i = 0; i < 3; ++i) f.Bind(in, f.In(f.Inp(), i));
         TVariable& l = f.Var(tool, "L", vtAusgang);
         f.Bind(l, f.Out(f.Outm(), 4));
         f.Bind(l, f.Out(f.Outm(), 5));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 1)->Verbindungen();
       },
       {"K0 G | " + kIn1 + " | 2/0/OUT/2/4/5 #2 AUS", "K0 G | " + kIn1 + " | 2/0/OUT/2/5/5 #2 AUS"},
       6},
      {"Repeats 0 on the source takes one source per target",
       {"BLOCK 1", "IF %T% : EIN", "THEN %L% : EIN", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         TVariable& in = f.Var(tool, "T", vtEingang);
         for (int i = 0; i < 3; ++i) f.Bind(in, f.In(f.Inp(), i));
         // With Repeats 0 the three inputs give one link for the one target, from input 0 only, so
         // the project holds exactly one link.
         in.Repeats = 0;
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 6));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 0)->Verbindungen();
       },
       {"K0 G | " + kIn0 + " | 2/0/OUT/2/6/5 #1 EIN"}},
      {"free assignment takes commands and parameters from the entries",
       {"BLOCK 1", "VERB %Q%", "WITH %Z%", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         // In free assignment the text after the colon of each entry is the command; for the
         // source it gives #5 AUS > 1 SEK.
         f.Bind(f.Var(tool, "Q", vtEingang), f.In(f.Inp(), 3), ":AUS > 1 SEK");
         TVariable& z = f.Var(tool, "Z", vtAusgang);
         // The part after # is the parameter: 120 shows as P120, while the MFM entry, with no
         // parameter, gets plain UM.
         f.Bind(z, f.Out(f.Outm(), 7), ":Treppenlicht#120");
         f.Bind(z, f.Out(f.Mfm(), 0), ":UM");
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 3)->Verbindungen();
       },
       {"K0 G | 0/0/INP/1/3/3 #5 AUS > 1 SEK | 2/0/OUT/2/7/5 #10 Treppenlicht P120",
        "K0 G | 0/0/INP/1/3/3 #5 AUS > 1 SEK | 1/0/MFM/3/0/5 #3 UM"}},
      {"THENM names a channel of a module variable and is no THEN line",
       {"BLOCK 1", "IF %T% : EIN", "THENM %M\\OUTPUT\\2% : EIN", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "T", vtEingang), f.In(f.Inp(), 4));
         // The module variable names only the module; the THENM line picks its channel, and
         // OUTPUT\2 gives channel 2 of the MFM in the expected target.
         f.Var(tool, "M", vtObject).Add("4%" + f.Mfm()->InternalName(), TToolObject(f.Mfm()));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 4)->Verbindungen();
       },
       {"K0 G | 0/0/INP/1/4/3 #1 EIN | 1/0/MFM/3/2/5 #1 EIN"}},
      {"CIF takes the source command by the module code",
       {"BLOCK 1", "CIF : MFM AUS", "CIF : INP EIN > 1 SEK", "IF %T% : EIN", "THEN %L% : UM", "END."},
       [](T& t, TZYNFunction& tool) {
         // Of the two CIF lines only the one coded INP matches this source, so its command EIN > 1
         // SEK replaces the IF line's plain EIN (#3 instead of #1).
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "T", vtEingang), f.In(f.Inp(), 5));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 0));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 5)->Verbindungen();
       },
       {"K0 G | 0/0/INP/1/5/3 #3 EIN > 1 SEK | 2/0/OUT/2/0/5 #3 UM"}},
      {"ANDNOTSELF leaves the link's own input out of its conditions",
       {"BLOCK 1", "IF %T% : EIN", "ANDNOTSELF %T% : Aus", "THEN %L% : EIN", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         TVariable& in = f.Var(tool, "T", vtEingang);
         // Both inputs get a link, total 2; the list of input 7 shows that its condition names
         // input 6 only, not input 7 itself.
         f.Bind(in, f.In(f.Inp(), 6));
         f.Bind(in, f.In(f.Inp(), 7));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 2));
       },
       [](T& t) -> TVerbindungsListe& {
         return static_cast<LinkTable&>(t).In(static_cast<LinkTable&>(t).Inp(), 7)->Verbindungen();
       },
       {"K1 G | 0/0/INP/1/7/3 #1 EIN | 2/0/OUT/2/2/5 #1 EIN [1/0/1/6 0 INP]"},
       2},
      {"an output as source starts at its feedback channel",
       {"BLOCK 1", "IF %S% : EIN", "THEN %L% : AUS", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "S", vtAusgang), f.Out(f.Outm(), 3));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Mfm(), 1));
       },
       [](T& t) -> TVerbindungsListe& {
         // The link is looked for in the feedback list of output 3, not in the output's own list.
         return static_cast<LinkTable&>(t).Rme(static_cast<LinkTable&>(t).Outm(), 3)->Verbindungen();
       },
       {"K0 G | 2/0/OUT/2/3/3 #2 EIN | 1/0/MFM/3/1/5 #2 AUS"}},
      {"a clock as source with a logic list of the tool",
       {"BLOCK 1", "IF %U% : Eingeschaltet", "LOGIC %B%", "THEN %L% : EIN", "END."},
       [](T& t, TZYNFunction& tool) {
         auto& f = static_cast<LinkTable&>(t);
         f.Bind(f.Var(tool, "U", vtUhr), f.Clock(1));
         TVariable& b = f.Var(tool, "B", vtObject);
         // The two entries of B become the two bracketed conditions, in the order they were added:
         // the MFM input under Ein, the output under Aus.
         b.AddObject("Ein", TToolObject(f.In(f.Mfm(), 1)));
         b.AddObject("Aus", TToolObject(f.Out(f.Outm(), 0)));
         f.Bind(f.Var(tool, "L", vtAusgang), f.Out(f.Outm(), 1));
       },
       [](T& t) -> TVerbindungsListe& { return static_cast<LinkTable&>(t).Clock(1)->Verbindungen(); },
       {"K1 G | 26/0/UHR/0/4/0 #1 Eingeschaltet | 2/0/OUT/2/1/5 #1 EIN [3/0/3/1 1 MFM] [19/0/2/0 0 OUT]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TZYNFunction& tool = Tool(c.script, c.name);
    c.bind(*this, tool);
    // On failure the last recorded cause is printed with the message.
    EXPECT_TRUE(Expand(tool)) << (report.Causes.empty() ? "" : report.Causes.back());
    TVerbindungsListe& list = c.list(*this);
    EXPECT_EQ(DescribeAll(list), c.expected);
    const size_t total = c.total ? c.total : c.expected.size();
    EXPECT_EQ(AllLinks().size(), total);
    // A second run adds nothing.
    EXPECT_TRUE(Expand(tool));
    EXPECT_EQ(AllLinks().size(), total);
    ClearAllLinks();
  }
  // report is never reset inside the loop, so this checks that no row, in either run, recorded a
  // failure.
  EXPECT_TRUE(report.Failures.empty());
}

// An output used as source: a link with the same display text in the feedback's list (here one
// with a condition, so no duplicate) gets the new link at its own position, keyed by the new
// link's display text.
TEST_F(LinkTable, AnOutputSourceGoesToTheLinkOfTheSameTextUnderItsDisplayText) {
  TZYNFunction& conditioned =
      Tool({"BLOCK 1", "IF %S% : EIN", "AND %B% : EIN", "THEN %L% : AUS", "END."}, "mit Bedingung");
  TZYNFunction& plain = Tool({"BLOCK 1", "IF %S% : EIN", "THEN %L% : AUS", "END."}, "ohne Bedingung");
  for (TZYNFunction* tool : {&conditioned, &plain}) {
    Bind(Var(*tool, "S", vtAusgang), Out(Outm(), 3));
    Bind(Var(*tool, "L", vtAusgang), Out(Mfm(), 1));
  }
  Bind(Var(conditioned, "B", vtEingang), In(Inp(), 0));
  TVerbindungsListe& list = Rme(Outm(), 3)->Verbindungen();
  // The conditioned link is filed first and is the only entry in the feedback's list.
  ASSERT_TRUE(Expand(conditioned));
  ASSERT_EQ(list.Count(), 1);
  TVerbindung* first = list.GetVerbindung(0);
  // The plain link has the same display text but no condition, so it is a new entry, not a
  // duplicate.
  ASSERT_TRUE(Expand(plain));
  ASSERT_EQ(list.Count(), 2);
  // The new link takes position 0 and moves the conditioned link to position 1; its key in the
  // list is its own display text.
  TVerbindung* added = list.GetVerbindung(0);
  EXPECT_NE(added, first);
  EXPECT_EQ(list.GetVerbindung(1), first);
  EXPECT_EQ(added->GetDisplayText(), first->GetDisplayText());
  EXPECT_EQ(list.Key(0), added->GetDisplayText());
  EXPECT_TRUE(report.Failures.empty());
}

// A class that numbers its outputs and feedback channels from 1 (as the module-class editor
// numbers them): an output used as source starts at the feedback channel with its own number, the
// last output too.
TEST_F(LinkTable, AnOutputSourceTakesTheFeedbackWithItsOwnNumber) {
  // The test needs one feedback channel per output so that index i in both lists means the same
  // channel.
  const int count = out->Ausgaenge().Count();
  ASSERT_EQ(out->Rueckmeldungen().Count(), count);
  for (int i = count - 1; i >= 0; --i) {
    // Output and feedback i both get address i + 1; e.g. with eight outputs the last one, index 7,
    // gets 8.
    Out(out, i)->SetAdresse(i + 1);
    Rme(out, i)->SetAdresse(i + 1);
  }
  TZYNFunction& tool = Tool({"BLOCK 1", "IF %S% : EIN", "THEN %L% : AUS", "END."});
  TVariable& sources = Var(tool, "S", vtAusgang);
  Bind(sources, Out(out, 0));
  Bind(sources, Out(out, count - 1));
  Bind(Var(tool, "L", vtAusgang), Out(mfm, 1));
  ASSERT_TRUE(Expand(tool)) << (report.Causes.empty() ? "" : report.Causes.back());
  // Only the first and the last output are checked; each feedback list must hold one link whose
  // source channel number equals its address, i + 1.
  for (int i : {0, count - 1}) {
    SCOPED_TRACE(i);
    const TVerbindungsListe& list = Rme(out, i)->Verbindungen();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetVerbindung(0)->Source().KanalNummer(), i + 1);
  }
  EXPECT_EQ(AllLinks().size(), 2u);
  EXPECT_TRUE(report.Failures.empty());
}

TEST_F(LinkTable, BlindParameterFillsTheExtraBytes) {
  TZYNFunction& tool =
      Tool({"BLOCK 1", "IF %T% : EIN", "THEN %R% : Fahrzeit", "PARAM1 %P%", "CPARA1 7,3,1,%ZEIT%,%ZEIT%+5,", "END."});
  Bind(Var(tool, "T", vtEingang), In(inp, 0));
  Bind(Var(tool, "R", vtAusgang), Out(jrm, 2));
  // P is declared without a value; expansion writes the CPARA1 mode into its first entry, checked
  // at the end.
  Var(tool, "P", vtRollade);
  TVariable& zeit = Var(tool, "ZEIT", vtTimeSek);
  zeit.Value = 25;
  zeit.Multiplier = TReal48::FromValue(10);
  ASSERT_TRUE(Expand(tool)) << report.Causes.back();
  const TVerbindungsListe& list = In(inp, 0)->Verbindungen();
  ASSERT_EQ(list.Count(), 1);
  const TVerbindung& link = *list.GetVerbindung(0);
  // Fahrzeit, the THEN command, becomes function number 10.
  EXPECT_EQ(link.Target().FunctionNumber(), 10);
  EXPECT_TRUE(link.HasTargetParam());
  EXPECT_EQ(link.TargetParamMode(), 7);
  // The factor stays 1.0; the multiplier of ZEIT is applied to the values written into the header
  // instead.
  EXPECT_EQ(link.TargetFactor(), 1.0);
  EXPECT_EQ(link.TargetParamCaption(), "CPARA1 7,3,1,%ZEIT%,%ZEIT%+5,");
  const auto& h = link.Header();
  EXPECT_EQ(h[330], 15);  // level 3 as mask
  EXPECT_EQ(h[332], 1);
  // Word 3-4: 25 x 10 = 250; word 5-6: (25 + 5) x 10 = 300.
  EXPECT_EQ(h[337], 250);
  // 250 fits in the low byte, so the high byte is 0; 300 is 0x012C, giving bytes 44 and 1.
  EXPECT_EQ(h[338], 0);
  EXPECT_EQ(h[339], 300 & 0xFF);
  EXPECT_EQ(h[340], 300 >> 8);
  // The link's parameter is the first time word, 250.
  EXPECT_EQ(link.TargetParam(), 250);
  // The mode 7 from the CPARA1 line is written back into the Rollade variable.
  EXPECT_EQ(tool.FindVariable("P")->RolladenValue[0], 7);
}

TEST_F(LinkTable, ConditionOfAnotherControlModuleIsFiledAndLoggedOncePerBlock) {
  TZYNFunction& tool = Tool({"BLOCK 1", "IF %T% : EIN", "AND %X% : Ein", "THEN %L% : EIN", "END."}, "Fern");
  TVariable& in = Var(tool, "T", vtEingang);
  Bind(in, In(inp, 0));
  Bind(in, In(inp, 1));
  // X is bound to an input of the second control module, which makes the condition a cross-module
  // one.
  Bind(Var(tool, "X", vtEingang), In(inp1, 0));
  Bind(Var(tool, "L", vtAusgang), Out(out, 0));
  std::vector<std::string> log;
  // Passing a log is what lets the conflict mark the tool, as the Expansion tests show without
  // one.
  ASSERT_TRUE(Expand(tool, nullptr, &log));
  EXPECT_TRUE(tool.HasLgConflict);
  EXPECT_EQ(In(inp, 0)->Verbindungen().Count(), 1);
  EXPECT_EQ(In(inp, 1)->Verbindungen().Count(), 1);
  // The block's function caption is logged once, then one link line for each of the two inputs,
  // three lines in all.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "\\bFunktion: Fern");
  EXPECT_EQ(log[1].rfind(Ansi("\tVerknüpfung: "), 0), 0u);
  // The bracketed condition is input 0 of the other module; a link is still filed for input 0 of
  // this module despite the conflict.
  EXPECT_EQ(Describe(*In(inp, 0)->Verbindungen().GetVerbindung(0)),
            "K1 G | " + kIn0 + " | 2/0/OUT/2/0/5 #1 EIN [1/1/1/0 1 INP]");
}

}  // namespace
}  // namespace zyn
