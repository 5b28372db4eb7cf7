/*
 * Tests a reflection-based XML store for item collections. A class builder registers each item
 * type's properties by name, either through field pointers or through getter and setter pairs, and
 * a collection writes its items in a fixed layout headed by a DTD and reads them back. FillSample
 * and kSampleXML give the exact text of a two-item list, which the writing, xmllint and round-trip
 * tests share. The remaining tests take the reader apart: escaping, number forms, tag matching,
 * damaged or foreign text met by the load, the merge and the checked load, and the load and save
 * events.
 */
#include "model/base/XMLCollection.h"

#include "model/base/Cp1252.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zyn {
namespace {

using test::CrLf;
using test::TempFolder;

// The Enumeration property reads and writes these values by the names listed in the builder, in
// the order of their values.
enum TFarbe { fRot, fGruen, fBlau };

// This is the item of the nested collection. Its two properties appear in the DTD as "TestLeaf
// (Name,Wert)".
class TTestLeaf : public TXMLCollectionItem {
 public:
  static const TXMLItemClass& Class() {
    // The function-local static builds the table once, on the first call, and every item shares
    // it. ItemClass hands it back so the collection reaches the properties through the base class.
    static const TXMLItemClass cls = TXMLClassBuilder<TTestLeaf>("TTestLeaf")
                                         .Text("Name", &TTestLeaf::Name)
                                         .Integer("Wert", &TTestLeaf::Wert)
                                         .Build();
    return cls;
  }
  const TXMLItemClass& ItemClass() const override { return Class(); }
  std::string Name;
  int32_t Wert = 0;
};

// The item holds a property of each kind used in these tests: text, 32- and 64-bit integers, char,
// yes/no, float, enumeration and nested collection.
class TTestItem : public TXMLCollectionItem {
 public:
  static const TXMLItemClass& Class() {
    using T = TTestItem;
    // The properties are registered out of order. The built table sorts them, so the DTD and the
    // elements come out alphabetically (see the test of the property table).
    static const TXMLItemClass cls = TXMLClassBuilder<T>("TTestItem")
                                         .Text("TextLang", &T::TextLang)
                                         .Integer("zahl", &T::zahl)
                                         .Char("Zeichen", &T::Zeichen)
                                         .Text("Text", &T::Text)
                                         .Boolean("Aktiv", &T::Aktiv)
                                         .Integer("Anzahl", &T::Anzahl)
                                         .Int64("Gross", &T::Gross)
                                         .Float("Faktor", &T::Faktor)
                                         .Enumeration("Farbe", {"fRot", "fGruen", "fBlau"}, &T::Farbe)
                                         .Collection("Blaetter", &T::Blaetter)
                                         .Build();
    return cls;
  }
  const TXMLItemClass& ItemClass() const override { return Class(); }

  bool Aktiv = false;
  // The default of 3, not 0, lets a test tell a value left at its default from one read as zero.
  int32_t Anzahl = 3;
  // Each item owns its nested collection, created with the item. The element is named "Blaetter"
  // after the property, and its leaves are named after TTestLeaf.
  std::unique_ptr<TXMLCollectionOf<TTestLeaf>> Blaetter =
      std::make_unique<TXMLCollectionOf<TTestLeaf>>("TTestBlaetter");
  double Faktor = 0;
  TFarbe Farbe = fRot;
  int64_t Gross = 0;
  std::string Text;
  std::string TextLang;
  int32_t zahl = 0;
  // The default of 'A' lets a missing Zeichen be told from one that was read.
  char Zeichen = 'A';
};

// The collection name minus its leading T gives the root element "TestListe".
class TTestListe : public TXMLCollectionOf<TTestItem> {
 public:
  TTestListe() : TXMLCollectionOf<TTestItem>("TTestListe") {}
};

// Two items: the first with every kind set and two leaves, the second as made.
void FillSample(TTestListe& list) {
  // This comment becomes the "<!-- Beispiel -->" line after the XML declaration. Without a comment
  // that line is left out.
  list.SetComment("Beispiel");
  TTestItem* a = list.Add();
  a->Aktiv = true;
  a->Anzahl = -5;
  a->Faktor = 1.5;
  a->Farbe = fGruen;
  a->Gross = 1234567890123;
  a->Text = "V2.0 (Test)";
  a->TextLang = "a<b>&\"c\"";
  a->zahl = 7;
  // A byte above 0x7F, written out as &#xE4;.
  a->Zeichen = '\xE4';
  TTestLeaf* l1 = a->Blaetter->Add();
  l1->Name = "Eins";
  l1->Wert = 1;
  TTestLeaf* l2 = a->Blaetter->Add();
  l2->Name = "Zwei";
  l2->Wert = 2;
  // The second item keeps every default. Its empty Blaetter is still written, holding only blank
  // lines.
  list.Add();
}

// The raw string uses LF, and CrLf turns it into the CRLF the writer emits. The Blaetter and
// TestLeaf DTD lines appear only because an item has leaves. In the text values the "." and the
// parentheses are escaped.
const char* const kSampleXML = R"(<?xml version = "1.0" standalone = "yes"?>
<!-- Beispiel -->
  <!DOCTYPE TestListe [
    <!ELEMENT TestListe (TestItem*) >
    <!ELEMENT TestItem (Aktiv,Anzahl,Blaetter,Faktor,Farbe,Gross,Text,TextLang,zahl,Zeichen) >
    <!ELEMENT Aktiv (#PCDATA)>
    <!ELEMENT Anzahl (#PCDATA)>
    <!ELEMENT Blaetter (TestLeaf*)>
    <!ELEMENT TestLeaf (Name,Wert) >
    <!ELEMENT Name (#PCDATA)>
    <!ELEMENT Wert (#PCDATA)>
    <!ELEMENT Faktor (#PCDATA)>
    <!ELEMENT Farbe (#PCDATA)>
    <!ELEMENT Gross (#PCDATA)>
    <!ELEMENT Text (#PCDATA)>
    <!ELEMENT TextLang (#PCDATA)>
    <!ELEMENT zahl (#PCDATA)>
    <!ELEMENT Zeichen (#PCDATA)>
  ]>
<TestListe>
  <TestItem>
  <Aktiv>True</Aktiv>
  <Anzahl>-5</Anzahl>
  <Blaetter>

  <TestLeaf>
  <Name>Eins</Name>
  <Wert>1</Wert>
  </TestLeaf>

  <TestLeaf>
  <Name>Zwei</Name>
  <Wert>2</Wert>
  </TestLeaf>

  </Blaetter>
  <Faktor>1.5</Faktor>
  <Farbe>fGruen</Farbe>
  <Gross>1234567890123</Gross>
  <Text>V2&#x2E;0 &#x28;Test&#x29;</Text>
  <TextLang>a&#x3C;b&#x3E;&#x26;&#x22;c&#x22;</TextLang>
  <zahl>7</zahl>
  <Zeichen>&#xE4;</Zeichen>
  </TestItem>

  <TestItem>
  <Aktiv>False</Aktiv>
  <Anzahl>3</Anzahl>
  <Blaetter>

  </Blaetter>
  <Faktor>0</Faktor>
  <Farbe>fRot</Farbe>
  <Gross>0</Gross>
  <Text></Text>
  <TextLang></TextLang>
  <zahl>0</zahl>
  <Zeichen>A</Zeichen>
  </TestItem>

</TestListe>
)";

// The whole layout must match byte for byte.
TEST(XMLCollection, WritesTheFixedLayout) {
  TTestListe list;
  FillSample(list);
  EXPECT_EQ(list.GetXML(), CrLf(kSampleXML));
}

// With no items the DTD loses the Blaetter and TestLeaf lines, so the Anzahl line is followed
// directly by the Faktor line.
TEST(XMLCollection, EmptyCollectionHasNoDTDLinesForNestedCollections) {
  TTestListe list;
  const std::string xml = list.GetXML();
  EXPECT_EQ(xml.find("Blaetter (TestLeaf*)"), std::string::npos);
  EXPECT_EQ(xml.find("TestLeaf (Name,Wert)"), std::string::npos);
  EXPECT_NE(xml.find("    <!ELEMENT Anzahl (#PCDATA)>\r\n    <!ELEMENT Faktor (#PCDATA)>\r\n"), std::string::npos);
  EXPECT_EQ(xml.find("<!--"), std::string::npos);  // no comment line without a comment
  EXPECT_NE(xml.find("<TestListe>\r\n</TestListe>\r\n"), std::string::npos);
}

// Text is given CR LF, bytes above 0x7F, a tab and markup signs, so the round trip covers every
// kind of escape. The saved file must also equal GetXML exactly.
TEST(XMLCollection, FileIsAcceptedByXmllintAndReadsBack) {
  TempFolder dir;
  TTestListe list;
  FillSample(list);
  list.Items(0)->Text = std::string("Zeile 1\r\nZeile 2 ") + Ansi("äöüß€") + "\t<&>";
  const std::string file = dir.File("liste.xml");
  list.SaveToFile(file);
  EXPECT_TRUE(test::XmllintAccepts(file));
  EXPECT_EQ(test::ReadWholeFile(file), list.GetXML());

  TTestListe back;
  ASSERT_TRUE(back.LoadFromFile(file));
  ASSERT_EQ(back.Count(), 2);
  const TTestItem& a = *back.Items(0);
  EXPECT_TRUE(a.Aktiv);
  EXPECT_EQ(a.Anzahl, -5);
  EXPECT_EQ(a.Faktor, 1.5);
  EXPECT_EQ(a.Farbe, fGruen);
  EXPECT_EQ(a.Gross, 1234567890123);
  EXPECT_EQ(a.Text, list.Items(0)->Text);
  EXPECT_EQ(a.TextLang, "a<b>&\"c\"");
  EXPECT_EQ(a.zahl, 7);
  EXPECT_EQ(a.Zeichen, '\xE4');
  ASSERT_EQ(a.Blaetter->Count(), 2);
  EXPECT_EQ(a.Blaetter->Items(1)->Name, "Zwei");
  EXPECT_EQ(a.Blaetter->Items(1)->Wert, 2);
  EXPECT_EQ(back.Items(1)->Blaetter->Count(), 0);
  back.SetComment(list.Comment());  // the comment belongs to the class, it is not read
  EXPECT_EQ(back.GetXML(), list.GetXML());
}

// Any other byte becomes &#xHH; with two upper-case hex digits, NUL and bytes above 0x7F included.
TEST(XMLCollection, EncodeEscapesAllButBlankCommaHyphenDigitsAndLetters) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"V2.0 (Test)", "V2&#x2E;0 &#x28;Test&#x29;"}, {"\r\n", "&#x0D;&#x0A;"},     {Ansi("ü"), "&#xFC;"},
      {"<>&\"'", "&#x3C;&#x3E;&#x26;&#x22;&#x27;"},  {" ,-09AZaz", " ,-09AZaz"},   {std::string(1, '\0'), "&#x00;"},
      {"_;:/", "&#x5F;&#x3B;&#x3A;&#x2F;"},          {"\xFF\x80", "&#xFF;&#x80;"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLEncode(c.in), c.out) << c.in;
}

TEST(XMLCollection, DecodeRules) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"V2&#x2E;0 &#x28;Test&#x29;", "V2.0 (Test)"},
      {"  abc  ", "abc"},          // blanks at the ends are lost
      {"&#x20;abc&#x09;", "abc"},  // also when they were escaped
      {"a&#x2e;b", "a.b"},         // lower-case digits
      {"a&#X2E;b", "a&#X2E;b"},    // only a lower-case x starts an escape
      {"a&#x41", "a&#x41"},        // fewer than six characters from the "&"
      {"&#x41?", "A"},             // the sixth character is not looked at
      {"a&#x#1;b",
       "a\x01"
       "b"},  // a character below "a" counts as 0
      {"a&#xG1;b",
       "a\x01"
       "b"},                    // "g" counts 16: 16 * 16 + 1 wraps to 1
      {"&#x&#x41;;", "&#xA;"},  // decoded from the end: no second round
      {"&&#x23;x41;", "A"},     // ... but a decoded "#" joins an escape to its left
      {"&#xFC;", Ansi("ü")},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLDecode(c.in), c.out) << c.in;

  // The run of all 256 bytes is framed by two x's. Decoding drops blanks at the ends, so without
  // the frame the escaped 0x09 and 0x20 would not survive.
  std::string all = "x";
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  all += "x";
  EXPECT_EQ(XMLDecode(XMLEncode(all)), all);
}

// Up to 15 significant digits are written, with "E" and no plus sign. The exponent form starts at
// 1e15 and is also used for 1e-7, 1e14 is written in full, and -0 becomes "0".
TEST(XMLCollection, FloatsUseOneFormIndependentOfTheLocale) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.5"},
               {-2.5, "-2.5"},
               {0.1, "0.1"},
               {1e20, "1E20"},
               {1e-7, "1E-7"},
               {1e14, "100000000000000"},
               {1e15, "1E15"},
               {-0.0, "0"},
               {123456789012345678.0, "1.23456789012346E17"},
               {2.0 / 3.0, "0.666666666666667"}};
  // Each text must also read back to the same text.
  for (const auto& c : cases) {
    EXPECT_EQ(XMLFloatToStr(c.value), c.text);
    EXPECT_EQ(XMLFloatToStr(XMLStrToFloat(c.text)), c.text);
  }
  // The reader also takes a comma as the decimal sign and a leading plus.
  EXPECT_EQ(XMLStrToFloat("1,5"), 1.5);
  EXPECT_EQ(XMLStrToFloat("-2,5E3"), -2500);
  EXPECT_EQ(XMLStrToFloat("+7"), 7);
  // The text written for HUGE_VAL reads back as infinity.
  EXPECT_TRUE(std::isinf(XMLStrToFloat(XMLFloatToStr(HUGE_VAL))));
  // A leading blank, a trailing sign, a second point or no digits throws EReadError.
  for (const char* bad : {"", "1.5x", "abc", "1..5", " 1"}) EXPECT_THROW(XMLStrToFloat(bad), EReadError) << bad;
}

// "$" and "0x" start hex, and "$FFFFFFFF" wraps to -1 in 32 bits. The decimal 2147483648 is
// refused, as are a leading blank, a bare prefix and a fraction.
TEST(XMLCollection, IntegerForms) {
  EXPECT_EQ(XMLStrToInt("42"), 42);
  EXPECT_EQ(XMLStrToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(XMLStrToInt("$FF"), 255);
  EXPECT_EQ(XMLStrToInt("0x1f"), 31);
  EXPECT_EQ(XMLStrToInt("$FFFFFFFF"), -1);
  EXPECT_EQ(XMLStrToInt64("-9223372036854775808"), INT64_MIN);
  for (const char* bad : {"", "-", "2147483648", "12a", "0x", "1.0", " 1"}) {
    EXPECT_THROW(XMLStrToInt(bad), EReadError) << bad;
  }
}

// The block stands without a root element and holds only zahl, so Anzahl and Zeichen keep 3 and
// 'A'.
TEST(XMLCollection, MissingPropertyKeepsTheDefault) {
  TTestListe list;
  list.LoadFromXML("<TestItem>\r\n  <zahl>9</zahl>\r\n  </TestItem>");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->zahl, 9);
  EXPECT_EQ(list.Items(0)->Anzahl, 3);
  EXPECT_EQ(list.Items(0)->Zeichen, 'A');
}

// The mismatched element names give no items. Property names, enumeration names and "true" are
// matched without regard to case, so "FBLAU" gives fBlau.
TEST(XMLCollection, ItemTagsAreCaseSensitivePropertyNamesAreNot) {
  TTestListe list;
  list.LoadFromXML("<TESTLISTE><testitem><Anzahl>9</Anzahl></testitem></TESTLISTE>");
  EXPECT_EQ(list.Count(), 0);
  list.LoadFromXML("<TestItem><aNZAHL>9</aNZAHL><FARBE>FBLAU</FARBE><aktiv>true</aktiv></TestItem>");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->Anzahl, 9);
  EXPECT_EQ(list.Items(0)->Farbe, fBlau);
  EXPECT_TRUE(list.Items(0)->Aktiv);
}

TEST(XMLCollection, ReadingRulesForOddBlocks) {
  TTestListe list;
  // A closing tag before the first opening tag ends the search; everything else is ignored.
  list.LoadFromXML("</TestItem><TestItem><zahl>1</zahl></TestItem>");
  EXPECT_EQ(list.Count(), 0);
  // An opening tag without a closing tag adds nothing.
  list.LoadFromXML("<TestItem><zahl>1</zahl>");
  EXPECT_EQ(list.Count(), 0);
  // Unknown tags, attributes, an element without closing tag and a stray "<" are skipped.
  list.LoadFromXML(
      "<TestItem><Fremd>x</Fremd><Anzahl x=\"1\">5</Anzahl><Text>offen</TestItem>"
      "<TestItem><Text>  zwei  </Text><zahl>8</zahl><</TestItem>");
  // In the first item the Anzahl element with an attribute is not matched, so 3 stays. Text has no
  // closing tag inside its block. In the second item the blanks around "zwei" go and the stray "<"
  // is passed over.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->Anzahl, 3);
  EXPECT_EQ(list.Items(0)->Text, "");  // no closing tag inside the block: empty content
  EXPECT_EQ(list.Items(1)->Text, "zwei");
  EXPECT_EQ(list.Items(1)->zahl, 8);
}

// The single steps the writer and the reader are built of: one property's value text, one
// element's content, one property set from its text.
TEST(XMLCollection, PropertyValueAndTagContentSteps) {
  TTestItem item;
  item.Text = "a.b";
  item.Aktiv = true;
  item.zahl = -12;
  // Each call looks up the property by name in the shared class table.
  const auto prop = [](const char* name) { return *TTestItem::Class().FindProperty(name); };
  EXPECT_EQ(TXMLCollection::GetPropertyXML(prop("Text"), item), "a&#x2E;b");
  EXPECT_EQ(TXMLCollection::GetPropertyXML(prop("Aktiv"), item), "True");
  EXPECT_EQ(TXMLCollection::GetPropertyXML(prop("zahl"), item), "-12");
  // A nested collection's content holds its blank lines and the indent before its closing tag,
  // even with no items.
  EXPECT_EQ(TXMLCollection::GetPropertyXML(prop("Blaetter"), item), "\r\n\r\n  ");

  // XMLTagContent takes from the offset up to the first closing tag of that name. Offset 14 is the
  // "z" of "zwei". With "A" that gives "zwei</B>", and a missing closing tag or an offset past the
  // end gives "".
  const std::string_view text = "<A>eins</A><B>zwei</B></A>";
  struct TCase {
    size_t from;
    const char* name;
    const char* content;
  };
  for (const TCase& c : {TCase{3, "A", "eins"}, TCase{14, "B", "zwei"}, TCase{14, "A", "zwei</B>"},
                         TCase{3, "C", ""}, TCase{99, "A", ""}}) {
    EXPECT_EQ(XMLTagContent(text, c.from, c.name), c.content) << c.from << " " << c.name;
  }

  // The setter takes "false" in lower case.
  TXMLCollection::SetPropertyXML(prop("Aktiv"), item, "false");
  EXPECT_FALSE(item.Aktiv);
  // A bad integer throws EReadError and leaves zahl at -12.
  EXPECT_THROW(TXMLCollection::SetPropertyXML(prop("zahl"), item, "12x"), EReadError);
  EXPECT_EQ(item.zahl, -12);
}

// An unknown enumeration name and a yes/no that is neither True nor False leave their values and
// throw nothing, unlike a bad number.
TEST(XMLCollection, UnknownEnumerationNameLeavesTheValue) {
  TTestListe list;
  list.LoadFromXML("<TestItem><Farbe>fLila</Farbe><Aktiv>Ja</Aktiv></TestItem>");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->Farbe, fRot);
  EXPECT_FALSE(list.Items(0)->Aktiv);
}

TEST(XMLCollection, NestedCollectionsAreReadAndReplaced) {
  TTestListe list;
  list.LoadFromXML(
      "<TestItem><Blaetter>\r\n\r\n  <TestLeaf><Name>A</Name><Wert>1</Wert></TestLeaf>"
      "<TestLeaf><Wert>2</Wert></TestLeaf>  </Blaetter><zahl>5</zahl></TestItem>"
      "<TestItem><Blaetter></Blaetter></TestItem>");
  ASSERT_EQ(list.Count(), 2);
  const TTestItem& a = *list.Items(0);
  ASSERT_EQ(a.Blaetter->Count(), 2);
  EXPECT_EQ(a.Blaetter->Items(0)->Name, "A");
  EXPECT_EQ(a.Blaetter->Items(1)->Wert, 2);
  EXPECT_EQ(a.zahl, 5);
  // The leaves' "Name" and "Wert" are met again at the item's level and are no item properties.
  EXPECT_EQ(list.Items(1)->Blaetter->Count(), 0);

  // Reading again clears the nested collection first.
  TTestItem* item = list.Items(0);
  // A leaf is added here, so a load that appended instead of clearing first would leave a count of
  // 1.
  TXMLCollectionItem* dummy = item->Blaetter->Add();
  (void)dummy;
  list.LoadFromXML("<TestItem><Blaetter></Blaetter></TestItem>");
  EXPECT_EQ(list.Items(0)->Blaetter->Count(), 0);
}

// The item that fails is left out: a half-read item would be written back as if it were whole.
TEST(XMLCollection, MalformedNumberEndsTheLoadKeepingTheItemsReadWhole) {
  TTestListe list;
  const std::string text =
      "<TestItem><zahl>1</zahl></TestItem><TestItem><Anzahl>x1</Anzahl></TestItem><TestItem></TestItem>";
  // The second item's bad Anzahl throws EReadError, and the third item is never reached.
  EXPECT_THROW(list.LoadFromXML(text), EReadError);
  EXPECT_EQ(list.Count(), 1);

  TempFolder dir;
  test::WriteWholeFile(dir.File("bad.xml"), text);
  TTestListe fromFile;
  // LoadFromFile reports the same failure by returning false and keeps the same item.
  EXPECT_FALSE(fromFile.LoadFromFile(dir.File("bad.xml")));
  ASSERT_EQ(fromFile.Count(), 1);
  EXPECT_EQ(fromFile.Items(0)->zahl, 1);
}

// The merge of a damaged text keeps every value that reads, over the items there are: a bad
// number, a yes/no that is neither, a value cut off by the end of the text, everything an item cut
// short lacks and every property of an item the text does not reach leave their properties as
// they were and are named once as unreadable (a nested collection's after its name, one without
// items by its name); a nested collection and an item cut short are read as far as they go. What
// a whole item does not hold is no damage: it is named apart.
TEST(XMLCollection, MergeKeepsEveryValueThatReadsAndNamesTheOthers) {
  TTestListe list;
  TTestItem& first = *list.Add();
  first.Anzahl = 7;
  first.Aktiv = true;
  list.Add();
  // The text stops inside the second item, so the third is left as it is.
  list.Add()->zahl = 3;  // not reached by the text
  std::vector<std::string> unreadable, absent;
  list.MergeFromXML(
      "<TestItem><zahl>5</zahl><Anzahl>x1</Anzahl><Text>bleibt</Text><Aktiv>vielleicht</Aktiv></TestItem>"
      "<TestItem><Blaetter><TestLeaf><Name>A</Name><Wert>zwei</Wert></TestLeaf><TestLeaf><Name>B</Na",
      unreadable, {}, &absent);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->zahl, 5);
  EXPECT_EQ(list.Items(0)->Anzahl, 7);  // not read: as it was
  EXPECT_TRUE(list.Items(0)->Aktiv);
  EXPECT_EQ(list.Items(0)->Text, "bleibt");
  ASSERT_EQ(list.Items(1)->Blaetter->Count(), 2);
  EXPECT_EQ(list.Items(1)->Blaetter->Items(0)->Name, "A");
  EXPECT_EQ(list.Items(1)->Blaetter->Items(0)->Wert, 0);
  EXPECT_EQ(list.Items(1)->Blaetter->Items(1)->Name, "");  // cut off
  EXPECT_EQ(list.Items(2)->zahl, 3);
  // Each name appears once, in the order first met. The first item's bad values come first, then
  // the leaf values under "Blaetter.", then what the cut-short item lacks, in table order. The
  // last "Blaetter" names a nested collection without items that the text does not reach.
  EXPECT_EQ(unreadable, (std::vector<std::string>{"Anzahl", "Aktiv", "Blaetter.Wert", "Blaetter.Name", "Faktor",
                                                   "Farbe", "Gross", "Text", "TextLang", "zahl", "Zeichen",
                                                   "Blaetter"}));
  // The first item is whole: what it does not hold was never written.
  EXPECT_EQ(absent, (std::vector<std::string>{"Blaetter", "Faktor", "Farbe", "Gross", "TextLang", "Zeichen"}));
}

TEST(XMLCollection, MissingFileLeavesTheCollection) {
  TTestListe list;
  list.Add()->zahl = 4;
  // The load returns false and leaves the earlier item untouched.
  EXPECT_FALSE(list.LoadFromFile("/nonexistent/zyn/liste.xml"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->zahl, 4);
}

// The checked load tells a whole file from one cut short, one of another collection, one that
// cannot be parsed, and a missing one; the items read whole stay in every case.
TEST(XMLCollection, TheCheckedLoadTellsAWholeFileFromADamagedOne) {
  using TState = TXMLCollection::TFileState;
  TTestListe sample;
  FillSample(sample);
  const std::string xml = sample.GetXML();
  // This collection has another name but the same item class. Its GetXML carries a different root
  // element, which the checked load marks as damaged while still reading both items.
  TXMLCollection other("TAndereListe", TTestItem::Class());
  other.LoadFromXML(xml);
  // The text is cut 10 characters past the second item's opening tag, so only the first item is
  // whole.
  const std::string secondItem = xml.substr(0, xml.rfind("<TestItem>") + 20);
  const struct {
    const char* what;
    std::string text;
    TState state;
    // Dropping the last 6 characters cuts the root's closing tag but keeps both items whole. The
    // "x" lands before the first item's zahl value, so the load stops before any item is kept.
    int items;
  } cases[] = {
      {"whole", xml, TState::Whole, 2},
      {"cut in the root's closing tag", xml.substr(0, xml.size() - 6), TState::Damaged, 2},
      {"cut in the second item", secondItem, TState::Damaged, 1},
      {"another collection", other.GetXML(), TState::Damaged, 2},
      {"a malformed number", xml.substr(0, xml.find("<zahl>") + 6) + "x" + xml.substr(xml.find("<zahl>") + 6),
       TState::Damaged, 0},
      {"empty", "", TState::Damaged, 0},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteWholeFile(dir.File("l.xml"), c.text);
    TTestListe read;
    EXPECT_EQ(read.LoadCheckedFile(dir.File("l.xml")), c.state);
    EXPECT_EQ(read.Count(), c.items);
  }
  TTestListe kept;
  kept.Add();
  // A missing file gives Missing and keeps the item already there.
  EXPECT_EQ(kept.LoadCheckedFile(dir.File("fehlt.xml")), TState::Missing);
  EXPECT_EQ(kept.Count(), 1);
}

TEST(XMLCollection, LoadAndSaveEvents) {
  TTestListe list;
  FillSample(list);
  std::vector<std::pair<int, int>> saved;
  // The handler is called once per item with (count, index) while GetXML runs. Its exception is
  // swallowed, since GetXML still returns.
  list.OnSaveProgress = [&saved](TXMLCollection&, int count, int index) {
    saved.emplace_back(count, index);
    throw std::runtime_error("ignored");
  };
  const std::string xml = list.GetXML();
  EXPECT_EQ(saved, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));

  TTestListe back;
  std::vector<std::string> loaded;
  // The entity passed is the collection name with the item's index.
  back.OnLoad = [&loaded](TXMLCollection&, const std::string& entity) { loaded.push_back(entity); };
  back.LoadFromXML(xml);
  EXPECT_EQ(loaded, (std::vector<std::string>{"TTestListe[0]", "TTestListe[1]"}));

  TempFolder dir;
  test::WriteWholeFile(dir.File("l.xml"), xml);
  back.OnLoad = [](TXMLCollection&, const std::string&) { throw std::runtime_error("stop"); };
  // A throwing OnLoad ends the file load with false. The first item, whose event threw, stays, and
  // nothing after it is read.
  EXPECT_FALSE(back.LoadFromFile(dir.File("l.xml")));
  EXPECT_EQ(back.Count(), 1);
}

TEST(XMLCollection, SaveFailureIsReportedAndLeavesNoTemporaryFile) {
  TTestListe list;
  FillSample(list);
  // Writing into a folder that does not exist throws EWriteError.
  EXPECT_THROW(list.SaveToFile("/nonexistent/zyn/liste.xml"), EWriteError);

  TempFolder dir;
  const std::string file = dir.File("liste.xml");
  test::WriteWholeFile(file, "alt");
  list.SaveToFile(file);
  EXPECT_EQ(test::ReadWholeFile(file), list.GetXML());
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  // Replacing an existing file leaves only that file in the folder.
  EXPECT_EQ(entries, 1);
}

TEST(XMLCollection, CollectionWithoutItemClassRaises) {
  // Without an item class both writing and adding throw EXMLException.
  TXMLCollection plain("TPlain", nullptr);
  EXPECT_THROW(plain.GetXML(), EXMLException);
  EXPECT_THROW(plain.Add(), EXMLException);
}

TEST(XMLCollection, PropertyTableIsSortedWithoutRegardToCase) {
  std::vector<std::string> names;
  // The table is sorted without regard to case, so "zahl" falls between "TextLang" and "Zeichen".
  for (const auto& p : TTestItem::Class().Properties()) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Aktiv", "Anzahl", "Blaetter", "Faktor", "Farbe", "Gross", "Text",
                                             "TextLang", "zahl", "Zeichen"}));
  // FindProperty ignores case but needs the full name. ElementName drops the leading T.
  EXPECT_EQ(TTestItem::Class().FindProperty("ZAHL")->Name, "zahl");
  EXPECT_EQ(TTestItem::Class().FindProperty("Zahlen"), nullptr);
  EXPECT_EQ(TTestItem::Class().ElementName(), "TestItem");
}

// A property behind a getter and a setter: 4 bytes kept as 8 hexadecimal digits.
class TBytesItem : public TXMLCollectionItem {
 public:
  static const TXMLItemClass& Class() {
    static const TXMLItemClass cls = TXMLClassBuilder<TBytesItem>("TBytesItem")
                                         .Text("Bytes", &TBytesItem::GetBytes, &TBytesItem::SetBytes)
                                         .Integer("Anzahl", &TBytesItem::GetAnzahl, &TBytesItem::SetAnzahl)
                                         .Boolean("Leer", &TBytesItem::GetLeer, &TBytesItem::SetLeer)
                                         .Float("Mittel", &TBytesItem::GetMittel, &TBytesItem::SetMittel)
                                         .Build();
    return cls;
  }
  const TXMLItemClass& ItemClass() const override { return Class(); }
  // Each byte gives two upper-case hex digits, high nibble first.
  std::string GetBytes() const {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t b : fBytes) {
      text.push_back(kHex[b >> 4]);
      text.push_back(kHex[b & 15]);
    }
    return text;
  }
  void SetBytes(const std::string& text) {
    // Pairs are read until a lone last character or the fourth byte. A pair std::stoi cannot parse
    // throws std::invalid_argument out of the setter.
    for (size_t i = 0; i + 1 < text.size() && i / 2 < fBytes.size(); i += 2) {
      fBytes[i / 2] = static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16));
    }
  }
  // Derived values: setting them changes the bytes.
  int32_t GetAnzahl() const { return fBytes[0]; }
  void SetAnzahl(int32_t v) { fBytes[0] = static_cast<uint8_t>(v); }
  bool GetLeer() const { return fBytes[1] == 0; }
  // True zeroes byte 1, while false leaves it as it was.
  void SetLeer(bool v) { fBytes[1] = v ? 0 : fBytes[1]; }
  double GetMittel() const { return fBytes[2] / 2.0; }
  // The byte holds twice the value, truncated, so 2.5 gives 5.
  void SetMittel(double v) { fBytes[2] = static_cast<uint8_t>(v * 2); }
  std::array<uint8_t, 4> fBytes{};
};

TEST(XMLCollection, GetterAndSetterProperties) {
  TXMLCollectionOf<TBytesItem> list("TBytesList");
  list.Add()->fBytes = {0x01, 0xAB, 0x00, 0xFF};
  const std::string xml = list.GetXML();
  // The getters give Anzahl 1 from 0x01, Leer False because 0xAB is not zero, and Mittel 0 from
  // 0x00 / 2.
  EXPECT_NE(xml.find("  <Anzahl>1</Anzahl>\r\n  <Bytes>01AB00FF</Bytes>\r\n  <Leer>False</Leer>\r\n"
                     "  <Mittel>0</Mittel>\r\n"),
            std::string::npos);
  TXMLCollectionOf<TBytesItem> derived("TBytesList");
  // Bytes is not given, so only the derived values set bytes 0, 1 and 2: 7, 0 and 5.
  derived.LoadFromXML("<BytesItem><Anzahl>7</Anzahl><Mittel>2.5</Mittel><Leer>True</Leer></BytesItem>");
  ASSERT_EQ(derived.Count(), 1);
  EXPECT_EQ(derived.Items(0)->fBytes, (std::array<uint8_t, 4>{7, 0, 5, 0}));
  TXMLCollectionOf<TBytesItem> back("TBytesList");
  back.LoadFromXML(xml);
  ASSERT_EQ(back.Count(), 1);
  // The derived values that were written agree with the bytes, so reading them with Bytes gives
  // back the same four bytes.
  EXPECT_EQ(back.Items(0)->fBytes, (std::array<uint8_t, 4>{0x01, 0xAB, 0x00, 0xFF}));
}

TEST(XMLCollection, ItemIndexAndDelete) {
  TTestListe list;
  TTestItem* a = list.Add();
  TTestItem* b = list.Add();
  EXPECT_EQ(b->Index(), 1);
  EXPECT_EQ(list.IndexOf(a), 0);
  // Deleting renumbers the rest, so b's index becomes 0.
  list.Delete(0);
  EXPECT_EQ(b->Index(), 0);
  // An index out of range gives nullptr rather than throwing.
  EXPECT_EQ(list.GetItem(1), nullptr);
  EXPECT_EQ(list.GetItem(-1), nullptr);
}

}  // namespace
}  // namespace zyn
