/*
 * Tests the raw binary form of tool libraries and single tools: byte images built with the
 * RawBytes fixtures are loaded, checked field by field, and written back to the same bytes.
 * Damaged images must stop loading with an EReadError whose German text names the cause, and must
 * leave the target list or tool as it was. LoadReadableTools is the partial path: it keeps the
 * tools read before the damage and returns the damage as text instead of throwing. SaveLibrary,
 * LoadLibrary and ReadError wrap a memory stream around SaveToStream and LoadFromStream so each
 * test works on plain byte vectors.
 */
#include "ToolFixtures.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/RawToolStream.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Streams.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zyn {
namespace {

using test::RawBytes;

// The byte comparisons in these tests rely on this being the exact raw form that SaveToStream
// writes, with nothing added around it.
std::vector<uint8_t> SaveLibrary(const TZYNFunktionsListe& list) {
  TMemoryStream out;
  list.SaveToStream(out);
  return out.Bytes();
}

// Exceptions are not caught here, so an EReadError reaches the test that called it.
void LoadLibrary(TZYNFunktionsListe& list, const std::vector<uint8_t>& bytes) {
  TMemoryStream in(bytes);
  list.LoadFromStream(in);
}

// Returns the message of the EReadError, or "no error" when the bytes load. Because "no error"
// contains none of the expected German fragments, a damaged case that loads anyway fails its find
// check. A failed load must also leave the fresh list empty.
std::string ReadError(const std::vector<uint8_t>& bytes) {
  TZYNFunktionsListe list;
  try {
    LoadLibrary(list, bytes);
  } catch (const EReadError& e) {
    EXPECT_EQ(list.Count(), 0);
    return e.what();
  }
  return "no error";
}

// In the raw form each tool is keyed by its function name, which is why "Treppenhaus" and "Leer"
// appear as keys.
TEST(RawFormTest, LibraryReadWriteIsByteIdentical) {
  const RawBytes lib = test::LibraryBytes();
  TZYNFunktionsListe list;
  LoadLibrary(list, lib.b);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Key(0), "Treppenhaus");
  EXPECT_EQ(list.Key(1), "Leer");
  EXPECT_EQ(SaveLibrary(list), lib.b);
}

TEST(RawFormTest, FieldsOfTheFullTool) {
  TZYNFunktionsListe list;
  LoadLibrary(list, test::LibraryBytes().b);
  const TZYNFunction& t = *list.GetFunction(0);
  EXPECT_EQ(t.Info.FunctionGroup, "Beleuchtung");
  EXPECT_EQ(t.Info.FunctionClass, "LICHT");
  EXPECT_EQ(t.Info.HelpContext, 4711);
  EXPECT_TRUE(t.GetUsableAsSubFunction());
  EXPECT_EQ(t.Info.Ebene.Text(), "Erdgeschoss");
  EXPECT_EQ(t.Info.OEMFlag(), oemZORV | oemTervik | oemYXA);
  EXPECT_EQ(t.Info.InfoReserved.Text(), "reserviert");
  ASSERT_EQ(t.Variables.Count(), 18);

  const TVariable* laufzeit = t.FindVariable("LAUFZEIT");
  ASSERT_NE(laufzeit, nullptr);
  EXPECT_EQ(laufzeit->Value, 300);
  EXPECT_EQ(laufzeit->GetEinheit(), "Sek");
  // An exact long double comparison is safe here because 1.0 and 65535.0 are exactly
  // representable.
  EXPECT_EQ(laufzeit->GetMultiplier(), 1.0L);
  EXPECT_EQ(laufzeit->GetMaxValue(), 65535.0L);
  // Channel 2 is allowed and channel 3 is not, so the channel block is read bit by bit rather than
  // as a single flag.
  EXPECT_TRUE(laufzeit->AllowsChannel(2));
  EXPECT_FALSE(laufzeit->AllowsChannel(3));
  EXPECT_EQ(t.FindVariable("BYTE")->GetValueText(), "254");
  EXPECT_EQ(t.FindVariable("KLASSEN")->GetValueText(), "0,3,ACMERKER,ACUHREN");
  EXPECT_EQ(t.FindVariable("ROLLADE")->GetValueText(), "Rolladenparameter");
  EXPECT_EQ(t.FindVariable("ROLLADE")->RolladenValue[9], 0x79);

  // The nested sub-tools are owned copies.
  const TVariable* subs = t.FindVariable("UNTERTOOLS");
  ASSERT_EQ(subs->Count(), 1);
  const TZYNSubFunction* outer = subs->Objects()[0].SubFunction();
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->OwnsFunction());
  EXPECT_EQ(outer->Name.Text(), "Aussen");
  // A non-null outer that owns its function is what allows the nested lookups below to go without
  // their own checks.
  const TZYNFunction* aussen = outer->FunctionPtr();
  const TZYNSubFunction* inner = aussen->FindVariable("INNEN")->Objects()[0].SubFunction();
  EXPECT_EQ(inner->FunctionPtr()->GetFunctionName(), "Innen");
  EXPECT_EQ(inner->FunctionPtr()->Script.at(0), "BLOCK");

  // Dialog and node references are bound by name; names that match nothing give none.
  ASSERT_EQ(t.Dialogs.Count(), 2);
  EXPECT_EQ(t.Dialogs.Get(0)->DlgVar, laufzeit);
  EXPECT_EQ(t.Dialogs.Get(0)->DlgDefault, t.FindVariable("SEKUNDEN"));
  EXPECT_EQ(t.Dialogs.Get(0)->GetDataTypeName(), "dtTimeSek");
  EXPECT_EQ(t.Dialogs.Get(1)->DlgVar, t.FindVariable("ROLLADE"));
  EXPECT_EQ(t.Dialogs.Get(1)->DlgDefault, nullptr);
  EXPECT_EQ(t.Dialogs.Get(1)->GetDataTypeName(), "dtRollade4");
  ASSERT_EQ(t.Nodes.Count(), 4);
  EXPECT_EQ(t.Nodes.Find("Laufzeit")->NodeDlg, t.Dialogs.Get(0));
  EXPECT_EQ(t.Nodes.Find("Untertool")->NodeDlg, nullptr);
  EXPECT_EQ(t.Nodes.Find("Untertool")->NodeVar, subs);
  // An index past the four nodes gives nullptr rather than an exception.
  EXPECT_EQ(t.Nodes.Get(4), nullptr);
  EXPECT_EQ(t.Script.size(), 5u);
}

// A tool with no texts, variables, dialogs, nodes or script still takes 1060 bytes, because its
// fixed blocks are always written in full.
TEST(RawFormTest, EmptyToolHasItsFixedSize) {
  TZYNFunction empty;
  TMemoryStream out;
  empty.SaveToStream(out);
  EXPECT_EQ(out.Size(), 1060);
  EXPECT_EQ(out.Bytes(), test::BlankToolBytes().b);
  EXPECT_EQ(static_cast<size_t>(out.Size()), kEmptyToolRawSize);
}

TEST(RawFormTest, SingleToolFileAndLibraryFile) {
  const test::TempFolder folder("toollib_raw");
  const auto dir = folder.Dir();
  const std::string toolFile = (dir / "einzeln.zyb").string();
  const std::string libFile = (dir / "funcs.zyb").string();

  TZYNFunktionsListe list;
  // A missing file makes LoadFromFile return false without throwing.
  EXPECT_FALSE(list.LoadFromFile((dir / "userfuncs.zyb").string()));  // missing: false, no error
  LoadLibrary(list, test::LibraryBytes().b);
  list.GetFunction(2)->SaveToFile(toolFile);
  // Tool 2 is "Einzeln". Its single-tool file has the same bytes as the fixture for an embedded
  // sub-tool of that name.
  EXPECT_EQ(ReadFileBytes(toolFile), test::SubToolBytes("Einzeln").b);
  TZYNFunction single;
  single.LoadFromFile(toolFile);
  EXPECT_EQ(single.GetFunctionName(), "Einzeln");

  ASSERT_TRUE(list.SaveToFile(libFile));
  EXPECT_EQ(ReadFileBytes(libFile), test::LibraryBytes().b);
  TZYNFunktionsListe again;
  ASSERT_TRUE(again.LoadFromFile(libFile));
  EXPECT_EQ(again.Count(), 3);
}

TEST(RawFormTest, EmptyLibrary) {
  TZYNFunktionsListe list;
  // An empty library consists only of its 16-bit tool count of 0.
  LoadLibrary(list, RawBytes().I16(0).b);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(SaveLibrary(list), RawBytes().I16(0).b);
}

TEST(RawFormTest, LevelNameOf63CharactersIsWrittenWithItsBlockOnly) {
  TZYNFunction t;
  t.Info.Ebene.SetText(std::string(63, 'E'));
  TMemoryStream out;
  t.SaveToStream(out);
  // Block of 63 bytes: the length byte says 62, the characters that fit follow.
  const size_t at = 9 * 3 + 1 + 4 + 256;
  // The length byte reads 62, one less than the 63 characters that were set. The characters sit at
  // at+1 through at+62, so the 63rd character is dropped.
  EXPECT_EQ(out.Bytes()[at], 62);
  EXPECT_EQ(out.Bytes()[at + 62], 'E');
  out.SetPosition(0);
  TZYNFunction back;
  back.LoadFromStream(out);
  EXPECT_EQ(back.Info.Ebene.Text(), std::string(62, 'E'));
}

// A library as the system writes it: texts longer than their fields and a level whose length
// byte claims 63 characters in a block of 62. Each is cut to its field and the next tool follows.
TEST(RawFormTest, OverlongTextsAreCutToTheirFieldsAndReadingGoesOn) {
  RawBytes first;
  // Each text overruns its field: group 60 → 50, name 51 → 50, version "1.2.3.4.5" → 7 characters,
  // creation date 16 → 10, class 40 → 30.
  first.Counted(std::string(60, 'G')).Counted(std::string(51, 'N')).Counted("Hilfe").Counted("1.2.3.4.5");
  first.Counted("Technik").Counted("ZORV").Counted("01.02.2024 12:00").Counted("03.04.2024").Counted(std::string(40, 'K'));
  first.U8(1).I32(0).Image("", 256).Image(std::string(62, 'E'), 63, 0, 63).Fill(701);
  // These four zero counts leave the tool's lists empty, so the second tool, "Danach", starts
  // right after them.
  first.I16(0).I16(0).I16(0).I16(0);
  const RawBytes lib = RawBytes().I16(2).Append(first).Append(test::EmptyToolBytes("Danach"));
  TZYNFunktionsListe list;
  LoadLibrary(list, lib.b);
  ASSERT_EQ(list.Count(), 2);
  const TFunctionInfo& info = list.GetFunction(0)->Info;
  EXPECT_EQ(info.FunctionGroup, std::string(50, 'G'));
  EXPECT_EQ(info.FunctionName, std::string(50, 'N'));
  EXPECT_EQ(list.Key(0), std::string(50, 'N'));
  EXPECT_EQ(info.FunctionVer, "1.2.3.4");
  EXPECT_EQ(info.CreationDate, "01.02.2024");
  EXPECT_EQ(info.FunctionClass, std::string(30, 'K'));
  EXPECT_EQ(info.Ebene.Text(), std::string(62, 'E'));
  EXPECT_EQ(list.GetFunction(1)->GetFunctionName(), "Danach");
}

struct DamagedCase {
  const char* what;
  RawBytes bytes;
  // This is compared as a substring, after Ansi conversion, against the thrown message.
  const char* message;  // part of the German error
};

TEST(RawFormTest, DamagedLibrariesStopWithAClearError) {
  std::vector<DamagedCase> cases;
  cases.push_back({"negative tool count", RawBytes().I16(-1), "Ungültige Anzahl -1"});
  cases.push_back(
      {"tool count larger than the file", RawBytes().I16(2).Append(test::EmptyToolBytes("A")), "größer als die Daten"});
  {
    RawBytes r = RawBytes().I16(1).Append(test::InfoBytes("A", "", false));
    r.I16(-5);
    cases.push_back({"negative variable count", r, "Ungültige Anzahl -5"});
  }
  {
    RawBytes r = RawBytes().I16(1).Append(test::InfoBytes("A", "", false));
    r.I16(30000);
    cases.push_back({"variable count larger than the file", r, "größer als die Daten"});
  }
  {
    // The second text is declared with a record of 300 bytes, more than a short text holds, so the
    // error names FunctionName. The 2000 fill bytes keep the failure from being a plain end of
    // stream.
    RawBytes r = RawBytes().I16(1).Counted("G").I16(300).U8(50);
    r.Fill(2000);
    cases.push_back({"record longer than a short text", r, "FunctionName"});
  }
  {
    // A record of 4 bytes whose length byte claims 200 characters must fail with "passt nicht",
    // not read past its record.
    RawBytes r = RawBytes().I16(1).Counted("G").I16(4).U8(200).Bytes({'a', 'b', 'c'});
    r.Fill(2000);
    cases.push_back({"length byte beyond its record", r, "passt nicht"});
  }
  {
    RawBytes r = RawBytes().I16(1).Append(test::EmptyToolBytes("A"));
    // Cutting 3 bytes off the only tool ends the stream mid-tool, which gives the generic stream
    // read error.
    r.b.resize(r.b.size() - 3);
    cases.push_back({"truncated", r, "Stream-Lesefehler"});
  }
  {
    RawBytes r = RawBytes().I16(1).Append(test::InfoBytes("A", "", false)).I16(1);
    r.Append(test::VarHead("V", 30)).I16(0).I16(0).I16(0).I16(0);
    // This skips the tool count, the info block, the variable count and the leading fields of the
    // variable head to land on the unit's length byte.
    const size_t unit = 2 + test::InfoBytes("A", "", false).b.size() + 2 + 4 + 2 + 2;
    r.b[unit] = 0xFF;  // unit length byte 255 in a block of 31 bytes
    cases.push_back({"unit longer than its block", r, "Einheit"});
  }
  for (const DamagedCase& c : cases) {
    // ReadError is called a second time only to show the actual message when the check fails.
    EXPECT_NE(ReadError(c.bytes.b).find(Ansi(c.message)), std::string::npos) << c.what << ": " << ReadError(c.bytes.b);
  }
}

TEST(RawFormTest, DeeplyNestedSubToolsStop) {
  // Each level is a tool with one sub-tool variable holding the next level.
  RawBytes inner = test::EmptyToolBytes("Kern");
  // kMaxSubToolDepth + 2 wrapping levels around the core tool go beyond the limit, so reading must
  // stop with "zu tief verschachtelt" rather than recursing further.
  for (int level = 0; level < kMaxSubToolDepth + 2; ++level) {
    RawBytes outer = test::InfoBytes("Stufe", "", false);
    // The single sub-tool entry is a counted text and a 256-byte image, followed by the complete
    // bytes of the previous level.
    outer.I16(1).Append(test::VarHead("SUB", 23)).I16(1).Counted("x").Image("x", 256).Append(inner);
    outer.I16(0).I16(0).I16(0);
    inner = outer;
  }
  const std::string error = ReadError(RawBytes().I16(1).Append(inner).b);
  EXPECT_NE(error.find("zu tief verschachtelt"), std::string::npos) << error;
}

TEST(RawFormTest, ToolHoldingItselfAsSubToolIsNotWritten) {
  TZYNFunction tool;
  tool.SetName("Schleife");
  auto v = std::make_unique<TVariable>();
  v->SetVarType(vtFunction);
  TVariable* var = tool.Variables.Add(std::move(v));
  TVarEntry entry("Schleife", {});
  auto sub = std::make_unique<TZYNSubFunction>();
  // The sub-tool points back at its own tool, so writing it embedded would recurse without end.
  // SaveToStream must throw EWriteError instead.
  sub->SetFunction(&tool);
  entry.SetSubFunction(std::move(sub));
  var->Objects().push_back(std::move(entry));
  TMemoryStream out;
  try {
    tool.SaveToStream(out);
    FAIL() << "written";
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find(Ansi("enthält sich selbst")), std::string::npos);
  }
}

// A load that throws replaces nothing: the list keeps "Alt", and the tool keeps its name "Bleibt".
TEST(RawFormTest, FailedLoadLeavesTheListAndToolUnchanged) {
  TZYNFunktionsListe list;
  LoadLibrary(list, RawBytes().I16(1).Append(test::EmptyToolBytes("Alt")).b);
  RawBytes broken = RawBytes().I16(2).Append(test::EmptyToolBytes("Neu")).Append(test::EmptyToolBytes("B"));
  // Removing only the last byte puts the damage in the second tool, after "Neu" has already been
  // read. Even so, "Neu" must not be added.
  broken.b.resize(broken.b.size() - 1);
  EXPECT_THROW(LoadLibrary(list, broken.b), EReadError);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Key(0), "Alt");

  TZYNFunction tool;
  tool.SetName("Bleibt");
  std::vector<uint8_t> cut = test::EmptyToolBytes("Weg").b;
  cut.pop_back();
  TMemoryStream in(cut);
  EXPECT_THROW(tool.LoadFromStream(in), EReadError);
  EXPECT_EQ(tool.GetFunctionName(), "Bleibt");
}

// A damaged library file read as far as it goes: the tools before the damaged one are added, and
// the damage names that tool by its name (as far as read) and place.
TEST(RawFormTest, ADamagedLibraryFileGivesTheToolsBeforeTheDamage) {
  const test::TempFolder folder("toollib_readable");
  const std::string file = (folder.Dir() / "userfuncs.zyb").string();
  const RawBytes a = test::EmptyToolBytes("Licht Flur"), b = test::EmptyToolBytes("Licht Bad");
  RawBytes cutInB = RawBytes().I16(3).Append(a).Append(b);
  // The count of 3 is kept, but the bytes end halfway through "Licht Bad".
  cutInB.b.resize(2 + a.b.size() + b.b.size() / 2);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> tools;
    const char* damage;  // part of the German text; empty: read whole
  } cases[] = {
      {"whole", RawBytes().I16(2).Append(a).Append(b).b, {"Licht Flur", "Licht Bad"}, ""},
      {"cut in the second tool", cutInB.b, {"Licht Flur"}, "Defektes Tool entdeckt: \"Licht Bad\" (2 von 3): "},
      {"a tool fewer than counted",
       RawBytes().I16(3).Append(a).Append(b).b,
       {"Licht Flur", "Licht Bad"},
       "Defektes Tool entdeckt: (3 von 3): Stream-Lesefehler"},
      {"negative count", RawBytes().I16(-2).Append(a).b, {}, "Ungültige Anzahl -2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileAtomic(file, c.bytes.data(), c.bytes.size());
    TZYNFunktionsListe list;
    // The list is preloaded with "Alt" to show that readable tools are appended after the tools it
    // already holds.
    LoadLibrary(list, RawBytes().I16(1).Append(test::EmptyToolBytes("Alt")).b);
    const std::string damage = list.LoadReadableTools(file);
    if (*c.damage)
      EXPECT_NE(damage.find(Ansi(c.damage)), std::string::npos) << damage;
    else
      EXPECT_EQ(damage, "");
    std::vector<std::string> tools;
    // The loop starts at 1 to skip the preloaded "Alt".
    for (int i = 1; i < list.Count(); ++i) tools.push_back(list.Key(i));
    EXPECT_EQ(list.Key(0), "Alt");
    EXPECT_EQ(tools, c.tools);
  }
  // A file that cannot be read adds nothing and says why.
  TZYNFunktionsListe list;
  // An unreadable file gives a non-empty reason instead of an exception and adds no tools.
  EXPECT_NE(list.LoadReadableTools((folder.Dir() / "fehlt.zyb").string()), "");
  EXPECT_EQ(list.Count(), 0);
}

TEST(RawFormTest, ReferencesToMissingVariablesAndDialogsStayEmpty) {
  RawBytes r = test::InfoBytes("Fehlend");
  // "DA" is the only variable, so every name except "DA" fails to resolve.
  r.I16(1).Append(test::ListVar("DA", 17, {}));
  r.I16(1)
      .Counted("D")
      .I16(1)
      .Counted("")
      .Counted("")
      .Counted("")
      .Counted("")
      .I16(0)
      .Fill(256)
      .Counted("FEHLT")
      .Counted("DA");
  r.I16(1).I16(1).I16(1).Counted("Knoten").I32(0).I16(0).Fill(256).Counted("FEHLT").Counted("DA").Counted("").Counted(
      "KEINDIALOG");
  r.I16(0);
  TMemoryStream in(r.b);
  TZYNFunction t;
  t.LoadFromStream(in);
  // The dialog refers to "FEHLT" as its variable and to "DA" as its default. Only the default
  // resolves, and the unresolved name stays nullptr instead of failing the load.
  EXPECT_EQ(t.Dialogs.Get(0)->DlgVar, nullptr);
  EXPECT_EQ(t.Dialogs.Get(0)->DlgDefault, t.FindVariable("DA"));
  ASSERT_EQ(t.Nodes.Count(), 1);
  EXPECT_EQ(t.Nodes.Get(0)->NodeVar, nullptr);
  // The node's variable "FEHLT" and its dialog "KEINDIALOG" resolve to nothing, while its accept
  // variable "DA" is found.
  EXPECT_EQ(t.Nodes.Get(0)->NodeAccept, t.FindVariable("DA"));
  EXPECT_EQ(t.Nodes.Get(0)->NodeDlg, nullptr);
}

TEST(RawFormTest, ObjectListEntriesGetTheRawKindPrefix) {
  TZYNFunction tool;
  auto v = std::make_unique<TVariable>();
  v->SetVarType(vtObject);
  TVariable* var = tool.Variables.Add(std::move(v));
  var->Add("2%flag");  // already prefixed: unchanged
  var->Add("frei");    // no object: -1
  TZYNFunction back;
  TMemoryStream out;
  tool.SaveToStream(out);
  out.SetPosition(0);
  back.LoadFromStream(out);
  EXPECT_EQ(back.Variables.Get(0)->Objects()[0].Text, "2%flag");
  // An entry without a prefix and without an object is read back with the kind -1 written in
  // front.
  EXPECT_EQ(back.Variables.Get(0)->Objects()[1].Text, "-1%frei");
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The fuzz seeds are written by a Python script of their own: every one loads and writes back
// to the same bytes.
TEST(RawFormTest, FuzzSeedsRoundTrip) {
  // The corpus is read from the source tree, so the test sees the seed files as they are checked
  // in.
  const std::filesystem::path dir = std::filesystem::path(ZYN_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_toollib";
  int seen = 0;
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    const std::vector<uint8_t> bytes = ReadFileBytes(file.path().string());
    TZYNFunktionsListe list;
    LoadLibrary(list, bytes);
    EXPECT_EQ(SaveLibrary(list), bytes) << file.path();
    ++seen;
  }
  // Requiring at least four seeds keeps an emptied folder from passing without testing anything.
  EXPECT_GE(seen, 4);
}

}  // namespace
}  // namespace zyn
