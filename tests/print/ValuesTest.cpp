// Lengths and their units, the value records, the value lists and their block form.

#include "print/GmStream.h"
#include "print/GmTypes.h"
#include "model/base/Cp1252.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <vector>

namespace zyn {
namespace {

// One row of the conversion table, checked in both directions.
struct TConversion {
  TGmMeasurement from;
  TGmExtended value;
  TGmMeasurement to;
  TGmExtended expected;
};

TEST(GmValues, ConversionTableBothWays) {
  // The rows imply 96 pixels and 1440 twips to the inch and 100 units to the millimetre: 2540
  // units are 25.4 mm, which is one inch or 96 pixels.
  const TConversion table[] = {
      {gmMillimeters, 25.4L, gmInches, 1},
      {gmInches, 1, gmPixels, 96},
      {gmTwips, 1440, gmMillimeters, 25.4L},
      {gmUnits, 100, gmMillimeters, 1},
      {gmCentimeters, 2.54L, gmInches, 1},
      {gmCentimeters, 1, gmMillimeters, 10},
      {gmPixels, 48, gmTwips, 720},
      {gmUnits, 2540, gmPixels, 96},
      {gmInches, 8.5L, gmTwips, 12240},
      {gmMillimeters, 0, gmPixels, 0},
      {gmMillimeters, -12.7L, gmInches, -0.5L},
  };
  for (const TConversion& c : table) {
    SCOPED_TRACE(testing::Message() << int(c.from) << " -> " << int(c.to) << " of " << double(c.value));
    EXPECT_NEAR(double(ConvertValue(c.from, c.to, c.value)), double(c.expected), 1e-12);
    // Converting the expected value back must give the original within 1e-12.
    EXPECT_NEAR(double(ConvertValue(c.to, c.from, c.expected)), double(c.value), 1e-12);
  }
  // Equal units leave the value exactly as it is; the high bit of the source unit is ignored.
  EXPECT_EQ(ConvertValue(gmMillimeters, gmMillimeters, 1.0L / 3), 1.0L / 3);
  EXPECT_NEAR(double(ConvertValue(0x80 | gmMillimeters, gmInches, 25.4L)), 1.0, 1e-15);
}

TEST(GmValues, WholeNumbersRoundHalfToEvenAndTruncateTowardZero) {
  // Pixels are inches times the resolution, rounded half to even: 1.5 gives 2, 2.5 gives 2, 0.5
  // gives 0 and -1.5 gives -2; 0.49 and 0.51 check the cut on either side of the half.
  struct {
    TGmExtended inches, ppi;
    int pixels;
  } table[] = {{1.5L, 96, 144},     {0.5L / 96, 96, 0},  {1.5L / 96, 96, 2},
               {2.5L / 96, 96, 2},  {-0.5L / 96, 96, 0}, {-1.5L / 96, 96, -2},
               {0.49L / 96, 96, 0}, {0.51L / 96, 96, 1}, {1.0L / 600 * 1001, 600, 1001}};
  for (const auto& c : table) {
    TGmValue v(gmInches, c.inches);
    EXPECT_EQ(v.AsPixels(c.ppi), c.pixels) << double(c.inches);
  }
  EXPECT_EQ(TGmValue(gmInches, 0.5L).AsTwips(), 720);
  // Twips round the same way, 2.5 to 2 and 3.5 to 4, while GmTrunc cuts toward zero.
  EXPECT_EQ(TGmValue(gmTwips, 2.5L).AsTwips(), 2);
  EXPECT_EQ(TGmValue(gmTwips, 3.5L).AsTwips(), 4);
  EXPECT_EQ(GmTrunc(-2.7L), -2);
  EXPECT_EQ(GmTrunc(2.7L), 2);
  // ScaleGmRect by 1 rounds each coordinate half to even: 0.5 to 0, 1.5 to 2, 2.5 to 2, -0.5 to 0.
  EXPECT_EQ(ScaleGmRect({0.5L, 1.5L, 2.5L, -0.5L}, 1), (TGmIntRect{0, 2, 2, 0}));
}

TEST(GmValues, ChangeCallbackOnlyOnChangeButAlwaysOnAssign) {
  int calls = 0;
  TGmValue v([&] { ++calls; });
  v.SetPixels(600, 300);
  EXPECT_EQ(v.AsInches(), 0.5L);
  EXPECT_EQ(calls, 1);
  // Setting the same length again, even through another unit (12.7 mm is half an inch), fires no
  // callback.
  v.SetInches(0.5L);
  v.SetUnit(gmMillimeters, 12.7L);
  EXPECT_EQ(calls, 1);
  TGmValue other(gmInches, 0.5L);
  // Assign fires even though the value equals the current one.
  v.Assign(other);
  EXPECT_EQ(calls, 2);
  v.SetTwips(1440);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(double(v.AsMillimeters()), 25.4, 1e-12);

  int sizeCalls = 0;
  TGmValueSize size([&] { ++sizeCalls; });
  TGmValueSize source;
  source.Width().SetInches(2);
  source.Height().SetInches(0);  // already 0: only the width changes
  // A size assign passes on its width and height separately, and each fires only on a change, so
  // one call results.
  size.Assign(source);
  EXPECT_EQ(sizeCalls, 1);
  EXPECT_EQ(size.Width().AsInches(), 2);

  TGmValueRect r;
  // Index 3 addresses the bottom-right X; index 5 lies outside and throws std::out_of_range.
  r.Value(3).SetInches(4);
  EXPECT_EQ(r.BottomRight().X().AsInches(), 4);
  EXPECT_THROW(r.Value(5), std::out_of_range);
}

TEST(GmValues, RecordOperations) {
  EXPECT_EQ(OffsetGmRect(GmRect(1, 2, 3, 4), 1, -1), GmRect(2, 1, 4, 3));
  EXPECT_EQ(OffsetGmPoint(GmPoint(1, 2), 0.5L, 0.5L), GmPoint(1.5L, 2.5L));
  TGmPolyPoints pts{{25.4L, 50.8L}, {0, 254}};
  ConvertGmPolyPoints(pts, gmMillimeters, gmInches);
  EXPECT_NEAR(double(pts[1].Y), 10, 1e-12);
  const TGmIntRect r{1, 2, 3, 4};
  EXPECT_EQ(RectFromCorners(CornersFromRect(r)), r);
  EXPECT_EQ(CornersFromRect(r).TopRight, (TGmIntPoint{3, 2}));
}

TEST(GmValueList, TextFormsOfTheValueKinds) {
  TGmValueList v;
  v.WritePoint("P", {1.5L, 0.25L});
  v.WriteRect("R", {0.0004L, 0.0005L, 0.0015L, -1});
  v.WriteFloat("F", 2.0L / 3);
  v.WriteString("S", "a=b");
  v.WriteInteger("I", -7);
  v.WriteInteger("I", 8);  // the second write replaces the first
  ASSERT_EQ(v.Lines().size(), 5u);
  // Points are stored as whole thousandths: 1.5 becomes 1500 and 0.25 becomes 250.
  EXPECT_EQ(v.Lines()[0], "P=1500,250");
  EXPECT_EQ(v.Lines()[1], "R=0,0,2,-1000");  // to the nearest thousandth, halfway to even
  // Floats keep three decimals, so 2/3 reads back as 0.667.
  EXPECT_EQ(v.Lines()[2], "F=0.667");
  EXPECT_EQ(v.Lines()[4], "I=8");
  EXPECT_EQ(v.ReadPoint("P", {}), GmPoint(1.5L, 0.25L));
  EXPECT_EQ(v.ReadString("S", ""), "a=b");
  EXPECT_NEAR(double(v.ReadFloat("F", 0)), 0.667, 1e-12);
  EXPECT_EQ(v.ReadInteger("missing", 42), 42);
  EXPECT_EQ(v.ReadRect("missing", GmNoRect), GmNoRect);
  v.SetRaw("E", "");
  // An empty raw value reads as a zero rectangle, not as the default.
  EXPECT_EQ(v.ReadRect("E", GmNoRect), GmRect(0, 0, 0, 0));
  v.SetRaw("X", "12a");
  // Trailing letters make every numeric reader throw; nan is refused as a float too.
  EXPECT_THROW(v.ReadInteger("X", 0), EGmConvertError);
  EXPECT_THROW(v.ReadFloat("X", 0), EGmConvertError);
  EXPECT_THROW(v.ReadPoint("X", {}), EGmConvertError);
  v.SetRaw("X", "nan");
  EXPECT_THROW(v.ReadFloat("X", 0), EGmConvertError);
  // The message is model text: Windows-1252 throughout, read back as the user sees it.
  v.SetRaw("X", "12a");
  for (const auto& read : std::vector<std::function<void()>>{[&] { v.ReadInteger("X", 0); }, [&] { v.ReadFloat("X", 0); },
                                                              [&] { v.ReadPoint("X", {}); }}) {
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const EGmConvertError& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.find("\xC3"), std::string::npos) << text;  // no UTF-8 sequence in the Windows-1252 text
      EXPECT_NE(AnsiToUtf8(text).find("„12a“ ist"), std::string::npos) << AnsiToUtf8(text);
    }
  }
}

TEST(GmValueList, FloatsUseAPointWhateverTheLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // Tries two German locale names; if neither exists, the float checks still run under the current
  // locale.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE");
  TGmValueList v;
  v.WriteFloat("F", 1.25L);
  EXPECT_EQ(v.Lines()[0], "F=1.250");
  EXPECT_EQ(v.ReadFloat("F", 0), 1.25L);
  if (german) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");  // the process's own separator is left alone
  }
  // Restores the saved numeric locale for the tests that follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(GmValueList, BlockFormRoundTripAndLinesInValues) {
  TMemoryStream s;
  TGmValueList empty;
  empty.SaveToStream(s);
  // An empty list writes only a 4-byte length of zero.
  EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0}));

  TGmValueList v;
  v.WriteString("T", "Zeile 1\r\nC:\\Pfad\\n\r\n");
  v.WriteInteger("N", 3);
  TMemoryStream s2;
  v.SaveToStream(s2);
  const std::string text(s2.Bytes().begin() + 4, s2.Bytes().end());
  EXPECT_EQ(text, "T=Zeile 1\\r\\nC:\\\\Pfad\\\\n\\r\\n\r\nN=3\r\n");
  // The first byte equals the text length, so the length field starts with its low byte.
  EXPECT_EQ(s2.Bytes()[0], text.size());
  s2.SetPosition(0);
  TGmValueList back;
  back.LoadFromStream(s2);
  EXPECT_EQ(back.ReadString("T", ""), "Zeile 1\r\nC:\\Pfad\\n\r\n");
  EXPECT_EQ(back.ReadInteger("N", 0), 3);
  s.SetPosition(0);
  // Reading the empty block replaces the earlier content, leaving no entries.
  back.LoadFromStream(s);
  EXPECT_EQ(back.Count(), 0);
}

TEST(GmValueList, DamagedBlockLengthsAreRefused) {
  // A negative length, one longer than the 2 bytes that follow, and the largest int are all
  // refused.
  for (std::int32_t n : {-1, 5, 0x7FFFFFFF}) {
    TMemoryStream s;
    s.WriteI32(n);
    s.Write("ab", 2);
    s.SetPosition(0);
    TGmValueList v;
    v.WriteInteger("keep", 1);
    EXPECT_THROW(v.LoadFromStream(s), EReadError) << n;
    // A refused load leaves the list's earlier content untouched.
    EXPECT_EQ(v.ReadInteger("keep", 0), 1);
  }
  TMemoryStream s;
  s.WriteI32(1000);
  s.SetPosition(0);
  TGmReader r(s);
  // A count of 1000 with nothing after it in the stream is refused by ReadCount.
  EXPECT_THROW(r.ReadCount(4), EReadError);
}

}  // namespace
}  // namespace zyn
