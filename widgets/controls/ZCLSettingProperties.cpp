/*
 * Serialises the setting objects of the face controller as named property lists, using one
 * description per class for both directions. Each Visit function walks an object's properties in a
 * fixed order and hands every name, current value and setter to a visitor. TPropertyWriter writes
 * the name and value, while TPropertyReader, made fresh for each name read from the stream, calls
 * the setter of the single property with that name. VisitSetting picks the walk by the object's
 * dynamic type, and the name tables turn enumeration and set values into identifiers by index.
 */
#include "widgets/controls/ZCLSettingProperties.h"

#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "platform/QtText.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLBevel.h"
#include "widgets/controls/ZCLBitmapEffect.h"
#include "widgets/controls/ZCLFaceController.h"
#include "widgets/controls/ZCLImageList.h"

#include <QBuffer>
#include <QFontInfo>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zyn {
namespace {

using TNames = std::span<const char* const>;

// One walk over an object's properties, in their declared order; the writer stores each value,
// the reader sets the one the stream names.
class TPropertyVisitor {
 public:
  virtual ~TPropertyVisitor() = default;
  virtual void Integer(const std::string& name, int value, const std::function<void(int)>& set) = 0;
  virtual void Boolean(const std::string& name, bool value, const std::function<void(bool)>& set) = 0;
  // An enumeration: its value by the identifier at that index.
  virtual void Ident(const std::string& name, int value, TNames names, const std::function<void(int)>& set) = 0;
  // A set: bit i is the element names[i].
  virtual void Set(const std::string& name, unsigned value, TNames names, const std::function<void(unsigned)>& set) = 0;
  // When stored is false the writer leaves the value out; the reader ignores the flag and reads
  // whenever the name matches.
  virtual void Single(const std::string& name, float value, bool stored, const std::function<void(float)>& set) = 0;
  // Stored only when stored is set.
  virtual void Text(const std::string& name, const std::string& value, bool stored,
                    const std::function<void(const std::string&)>& set) = 0;
  // Stored only when there is a picture.
  virtual void Picture(const std::string& name, const QImage& value, const std::function<void(const QImage&)>& set) = 0;
  // Stored only when not empty.
  virtual void Integers(const std::string& name, const std::vector<int>& value,
                        const std::function<void(const std::vector<int>&)>& set) = 0;
};

// Writes each visited property as its name followed by its tagged value; the setters are never
// called.
class TPropertyWriter final : public TPropertyVisitor {
 public:
  explicit TPropertyWriter(TWriter& writer) : fWriter(writer) {}
  void Integer(const std::string& name, int value, const std::function<void(int)>&) override {
    fWriter.WriteStr(name);
    fWriter.WriteInteger(value);
  }
  void Boolean(const std::string& name, bool value, const std::function<void(bool)>&) override {
    fWriter.WriteStr(name);
    fWriter.WriteBoolean(value);
  }
  void Ident(const std::string& name, int value, TNames names, const std::function<void(int)>&) override {
    fWriter.WriteStr(name);
    // The enumeration value is used as an index into names, so it must lie within the table.
    fWriter.WriteIdent(names[static_cast<size_t>(value)]);
  }
  void Set(const std::string& name, unsigned value, TNames names, const std::function<void(unsigned)>&) override {
    std::vector<std::string> elements;
    // Bit i of the value selects names[i]; bits beyond the table are not written. E.g. value 3
    // with kFrameSides writes [fsBottom, fsLeft].
    for (size_t i = 0; i < names.size(); ++i)
      if (value & (1u << i)) elements.emplace_back(names[i]);
    fWriter.WriteStr(name);
    fWriter.WriteSet(elements);
  }
  void Single(const std::string& name, float value, bool stored, const std::function<void(float)>&) override {
    if (!stored) return;
    fWriter.WriteStr(name);
    fWriter.WriteSingle(value);
  }
  void Text(const std::string& name, const std::string& value, bool stored,
            const std::function<void(const std::string&)>&) override {
    if (!stored) return;
    fWriter.WriteStr(name);
    fWriter.WriteString(value);
  }
  void Picture(const std::string& name, const QImage& value, const std::function<void(const QImage&)>&) override {
    // The picture is stored as PNG bytes, the format the reader decodes.
    if (value.isNull()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    value.save(&buffer, "PNG");
    fWriter.WriteStr(name);
    fWriter.WriteBinary(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  void Integers(const std::string& name, const std::vector<int>& value,
                const std::function<void(const std::vector<int>&)>&) override {
    if (value.empty()) return;
    fWriter.WriteStr(name);
    fWriter.WriteListBegin();
    for (int v : value) fWriter.WriteInteger(v);
    fWriter.WriteListEnd();
  }

 private:
  TWriter& fWriter;
};

// Raised for a stored identifier, set element or picture the walk cannot map, and for a
// non-boolean value where a boolean is expected.
[[noreturn]] void InvalidPropertyValue() { throw EReadError(FromQString(QStringLiteral("Ungültiger Eigenschaftswert"))); }

// Reads the value of the one property named `target` when the walk reaches it.
class TPropertyReader final : public TPropertyVisitor {
 public:
  // One reader serves one name from the stream; ReadSettingProperties makes a new one for each
  // property.
  TPropertyReader(TReader& reader, std::string target) : fReader(reader), fTarget(std::move(target)) {}
  bool Found() const { return fFound; }
  void Integer(const std::string& name, int, const std::function<void(int)>& set) override {
    if (Take(name)) set(fReader.ReadInteger());
  }
  void Boolean(const std::string& name, bool, const std::function<void(bool)>& set) override {
    if (!Take(name)) return;
    // The tag is checked before reading, so a value of another kind raises EReadError instead of
    // being read as a boolean.
    const TValueType type = fReader.NextValue();
    if (type != TValueType::vaTrue && type != TValueType::vaFalse) InvalidPropertyValue();
    set(fReader.ReadBoolean());
  }
  void Ident(const std::string& name, int, TNames names, const std::function<void(int)>& set) override {
    if (!Take(name)) return;
    const std::string ident = fReader.ReadIdent();
    // The identifier's position in the table becomes the value, the inverse of the writer's
    // indexing.
    for (size_t i = 0; i < names.size(); ++i)
      if (ident == names[i]) return set(static_cast<int>(i));
    InvalidPropertyValue();
  }
  void Set(const std::string& name, unsigned, TNames names, const std::function<void(unsigned)>& set) override {
    if (!Take(name)) return;
    unsigned value = 0;
    // Each element name is mapped to its bit; an unknown element aborts the whole read with
    // EReadError.
    for (const std::string& element : fReader.ReadSet()) {
      size_t i = 0;
      while (i < names.size() && element != names[i]) ++i;
      if (i == names.size()) InvalidPropertyValue();
      value |= 1u << i;
    }
    set(value);
  }
  void Single(const std::string& name, float, bool, const std::function<void(float)>& set) override {
    if (Take(name)) set(fReader.ReadSingle());
  }
  void Text(const std::string& name, const std::string&, bool,
            const std::function<void(const std::string&)>& set) override {
    if (Take(name)) set(fReader.ReadString());
  }
  void Picture(const std::string& name, const QImage&, const std::function<void(const QImage&)>& set) override {
    if (!Take(name)) return;
    const std::vector<std::uint8_t> bytes = fReader.ReadBinary();
    QImage image;
    // Bytes that do not decode as PNG raise EReadError rather than setting an empty picture.
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG")) InvalidPropertyValue();
    set(image);
  }
  void Integers(const std::string& name, const std::vector<int>&,
                const std::function<void(const std::vector<int>&)>& set) override {
    if (!Take(name)) return;
    std::vector<int> values;
    fReader.ReadListBegin();
    while (!fReader.EndOfList()) values.push_back(fReader.ReadInteger());
    fReader.ReadListEnd();
    set(values);
  }

 private:
  // Only the first visited property with the target name consumes the value; fFound also tells the
  // caller whether any property matched, so an unmatched value can be skipped.
  bool Take(const std::string& name) {
    if (fFound || name != fTarget) return false;
    fFound = true;
    return true;
  }
  TReader& fReader;
  std::string fTarget;
  bool fFound = false;
};

// The position of each identifier is its enumeration value (or its bit number for sets) in both
// writing and reading, so the order of these tables fixes the meaning of stored data.
constexpr const char* kBevelStyles[] = {"bvNone", "bvLowered", "bvRaised", "bvFrameLowered",
                                        "bvFrameRaised", "bvNormal", "bvShadow"};
constexpr const char* kFrameSides[] = {"fsBottom", "fsLeft", "fsRight", "fsTop"};
constexpr const char* kEdgeStyles[] = {"etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter",
                                       "etBump",        "etEtched",      "etRaised",      "etSunken"};
constexpr const char* kBevelModes[] = {"bmCustom", "bmStandard", "bmEdge", "bmWindows"};
constexpr const char* kBorderStyles[] = {"lsNone",         "lsSingle",       "lsLowered",      "lsRaised",
                                         "lsRaisedspb",    "lsLoweredspb",   "lsRaisedExt",    "lsLoweredExt",
                                         "lsFrameInset",   "lsFrameOffset",  "lsWindowBorder", "lsSingleRaised",
                                         "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"};
constexpr const char* kDisabledStyles[] = {"dsAuto", "dsStandard", "ds3d", "dsNone"};
constexpr const char* kOrientations[] = {"toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight"};
constexpr const char* kThreeDStyles[] = {"tdNone",         "tdSunken",       "tdRaised",  "tdSunkenShadow",
                                         "tdRaisedShadow", "tdPColorSunken", "tdPColorRaised", "tdShadow",
                                         "tdOutline",      "tdExtrude",      "tdExtrudeEnh"};
constexpr const char* kGradientStyles[] = {"gstHorizontal", "gstVertical",    "gstSquare",          "gstElliptic",
                                           "gstTopLeft",    "gstTopRight",    "gstBottomLeft",      "gstBottomRight",
                                           "gstTopLeftDiagonal", "gstTopRightDiagonal"};
constexpr const char* kFillStyles[] = {"sfNone", "sfBrushBitmap", "sfBrush", "sfBitmap", "sfBitmapList", "sfGradient"};
constexpr const char* kTileModes[] = {"tmNone", "tmCenter", "tmStretch", "tmTile"};
constexpr const char* kAlignments[] = {"agTopLeft",   "agTopCenter",  "agTopRight",    "agCenterLeft", "agCenter",
                                       "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight"};
constexpr const char* kBrushStyles[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                        "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
constexpr const char* kFillOptions[] = {"foFillInner", "foQuickDraw", "foGrUseBitmap"};
constexpr const char* kFontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Colours go through SetColor with index 0 for BorderColor, 1 for LightColor and 2 for
// ShadowColor. The walk order is the order in which properties are written; the reader finds
// properties by name, so reading does not depend on it.
void VisitBevel(TZCLBevel& b, TPropertyVisitor& v) {
  v.Ident("StyleInner", b.StyleInner(), kBevelStyles, [&](int x) { b.SetStyleInner(TZCLBevelStyle(x)); });
  v.Ident("StyleOuter", b.StyleOuter(), kBevelStyles, [&](int x) { b.SetStyleOuter(TZCLBevelStyle(x)); });
  v.Integer("WidthInner", b.WidthInner(), [&](int x) { b.SetWidthInner(x); });
  v.Integer("WidthOuter", b.WidthOuter(), [&](int x) { b.SetWidthOuter(x); });
  v.Integer("BorderColor", b.BorderColor(), [&](int x) { b.SetColor(0, x); });
  v.Set("BorderSides", b.BorderSides(), kFrameSides, [&](unsigned x) { b.SetBorderSides(x); });
  v.Integer("BorderWidth", b.BorderWidth(), [&](int x) { b.SetBorderWidth(x); });
  v.Integer("BorderInnerWidth", b.BorderInnerWidth(), [&](int x) { b.SetBorderInnerWidth(x); });
  v.Ident("EdgeStyle", b.EdgeStyle(), kEdgeStyles, [&](int x) { b.SetEdgeStyle(TZCLEdgeStyle(x)); });
  v.Integer("LightColor", b.LightColor(), [&](int x) { b.SetColor(1, x); });
  v.Ident("Mode", b.Mode(), kBevelModes, [&](int x) { b.SetMode(TZCLBevelMode(x)); });
  v.Integer("ShadowColor", b.ShadowColor(), [&](int x) { b.SetColor(2, x); });
  v.Ident("StandardStyle", b.StandardStyle(), kBorderStyles, [&](int x) { b.SetStandardStyle(TZCLBorderStyle(x)); });
}

// Light values use index 0 and shadow values index 1 in SetDepth and SetCaptionColor.
void Visit3DCaption(TZCL3DCaption& c, TPropertyVisitor& v) {
  v.Ident("DisabledStyle", c.DisabledStyle(), kDisabledStyles,
          [&](int x) { c.SetDisabledStyle(TZCLDisabledStyle(x)); });
  v.Integer("LightDepth", c.LightDepth(), [&](int x) { c.SetDepth(0, x); });
  v.Integer("ShadowDepth", c.ShadowDepth(), [&](int x) { c.SetDepth(1, x); });
  v.Integer("LightColor", c.LightColor(), [&](int x) { c.SetCaptionColor(0, x); });
  v.Ident("Orientation", c.Orientation(), kOrientations,
          [&](int x) { c.SetOrientation(TZCLThreeDOrientation(x)); });
  v.Integer("ShadowColor", c.ShadowColor(), [&](int x) { c.SetCaptionColor(1, x); });
  v.Ident("Style", c.Style(), kThreeDStyles, [&](int x) { c.SetStyle(TZCLThreeDStyle(x)); });
  v.Integer("Tracing", c.Tracing(), [&](int x) { c.SetTracing(x); });
  // Fx captions add angle and position after the common caption properties; VisitSetting reaches
  // them through its 3D-caption branch.
  if (auto* fx = dynamic_cast<TZCLFxCaption*>(&c)) {
    v.Integer("Angle", fx->Angle(), [&](int x) { fx->SetAngle(x); });
    v.Integer("PosX", fx->PosX(), [&](int x) { fx->SetPos(0, x); });
    v.Integer("PosY", fx->PosY(), [&](int x) { fx->SetPos(1, x); });
  }
}

// p is the prefix of the sub-object, so the same walk yields "Color" at top level or
// "Gradient.Color" inside a fill.
void VisitGradient(TZCLGradient& g, const std::string& p, TPropertyVisitor& v) {
  v.Integer(p + "Color", g.Color(), [&](int x) { g.SetColor(x); });
  v.Integer(p + "ColorCount", g.ColorCount(), [&](int x) { g.SetColorCount(x); });
  v.Ident(p + "Style", g.Style(), kGradientStyles, [&](int x) { g.SetStyle(TZCLGradientStyle(x)); });
  v.Integer(p + "EndColor", g.EndColor(), [&](int x) { g.SetEndColor(x); });
  v.Boolean(p + "PaletteRealize", g.PaletteRealize(), [&](bool x) { g.SetPaletteRealize(x); });
  v.Boolean(p + "TwoColors", g.TwoColors(), [&](bool x) { g.SetTwoColors(x); });
  v.Integers(p + "ColorList", g.ColorList(), [&](const std::vector<int>& x) { g.SetColorList(x); });
}

void VisitFill(TZCLFillObject& f, const std::string& p, TPropertyVisitor& v) {
  v.Picture(p + "Bitmap", f.Bitmap(), [&](const QImage& x) { f.SetBitmap(x); });
  v.Ident(p + "Style", f.Style(), kFillStyles, [&](int x) { f.SetStyle(TZCLFillStyle(x)); });
  // The gradient's names get the fill's prefix plus "Gradient.", e.g.
  // "AlphaBlend.FillObject.Gradient.Style" inside a bitmap effect.
  VisitGradient(f.Gradient(), p + "Gradient.", v);
  v.Ident(p + "TileMode", f.TileMode(), kTileModes, [&](int x) { f.SetTileMode(TZCLTileMode(x)); });
  v.Ident(p + "Alignment", f.Alignment(), kAlignments, [&](int x) { f.SetAlignment(TZCLAlignment(x)); });
  // Each brush field is changed on a copy and handed back whole through SetBrush, so the fill's
  // brush setter runs for every brush property read.
  const auto brush = [&](const std::function<void(TBrush&)>& change) {
    TBrush b = f.Brush();
    change(b);
    f.SetBrush(b);
  };
  v.Picture(p + "Brush.Bitmap", f.Brush().Bitmap, [&](const QImage& x) { brush([&](TBrush& b) { b.Bitmap = x; }); });
  v.Integer(p + "Brush.Color", f.Brush().Color, [&](int x) { brush([&](TBrush& b) { b.Color = x; }); });
  v.Ident(p + "Brush.Style", f.Brush().Style, kBrushStyles,
          [&](int x) { brush([&](TBrush& b) { b.Style = TBrushStyle(x); }); });
  v.Integer(p + "OffsetX", f.OffsetX(), [&](int x) { f.SetOffsetX(x); });
  v.Integer(p + "OffsetY", f.OffsetY(), [&](int x) { f.SetOffsetY(x); });
  v.Set(p + "Options", f.Options(), kFillOptions, [&](unsigned x) { f.SetOptions(x); });
}

// The image list of the alpha blend: one of the global container's lists is stored by its
// identification ("Internal", after the alpha object's published properties) and read back to that
// list; a list of the form is a reference to another component, which a pool read on its own has
// none to resolve, so it is not stored.
void VisitBitmapEffect(TZCLBitmapEffectObject& e, TPropertyVisitor& v) {
  TZCLAlphaObject& a = e.AlphaBlend();
  v.Integer("AlphaBlend.ImageIndex", a.ImageIndex(), [&](int x) { a.SetImageIndex(x); });
  v.Integer("AlphaBlend.ListIndex", a.ListIndex(), [&](int x) { a.SetListIndex(x); });
  // Strength is compared at six decimals instead of exactly, so the float value near 0.6 is not
  // written; e.g. 0.6 times 1e6 rounds to 600000 and the property is left out, while 0.55 gives
  // 550000 and is written.
  const bool strengthStored = std::lround(a.Strength() * 1e6) != 600000;
  v.Single("AlphaBlend.Strength", static_cast<float>(a.Strength()), strengthStored,
           [&](float x) { a.SetStrength(x); });
  VisitFill(a.FillObject(), "AlphaBlend.FillObject.", v);
  // An empty reference string leaves Internal unwritten; when read, the reference is resolved
  // again through the container and cast to a custom image list.
  const std::string internal = FromQString(TZCLContainer::WriteListReference(a.ImageList()));
  v.Text("AlphaBlend.Internal", internal, !internal.empty(), [&](const std::string& x) {
    a.SetImageList(dynamic_cast<TZCLCustomImageList*>(TZCLContainer::ReadListReference(ToQString(x))));
  });
  static const char* const kFlags[] = {"FlipVertical", "FlipHorizontal", "GrayScale", "Invert", "Buffered"};
  // The flag index i is both the position in kFlags and the index passed to Flag and SetFlag.
  for (int i = 0; i < 5; ++i) v.Boolean(kFlags[i], e.Flag(i), [&, i](bool x) { e.SetFlag(i, x); });
  v.Integer("Brightness", e.Brightness(), [&](int x) { e.SetBrightness(x); });
}

void VisitFont(TFont& font, TPropertyVisitor& v) {
  QFont& f = font.Font;
  v.Integer("Color", font.Color, [&](int x) { font.Color = x; });
  // The height in pixels, negative: the character height without the internal leading.
  const int pixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
  // A stored height of 0 is ignored and the sign is dropped, so -13 and 13 both set a 13-pixel
  // font; reading always switches the font to pixel sizing.
  v.Integer("Height", -pixels, [&](int x) {
    if (x != 0) f.setPixelSize(std::abs(x));
  });
  // The family name is always written, as stored is true.
  v.Text("Name", FromQString(f.family()), true, [&](const std::string& x) { f.setFamily(ToQString(x)); });
  // Bits 1, 2, 4 and 8 follow the order of kFontStyles, so bold and underline give 5 and are
  // written as [fsBold, fsUnderline].
  const unsigned style = (f.bold() ? 1u : 0u) | (f.italic() ? 2u : 0u) | (f.underline() ? 4u : 0u) |
                         (f.strikeOut() ? 8u : 0u);
  v.Set("Style", style, kFontStyles, [&](unsigned x) {
    f.setBold(x & 1u);
    f.setItalic(x & 2u);
    f.setUnderline(x & 4u);
    f.setStrikeOut(x & 8u);
  });
}

// The first matching cast decides the walk, so a class matching several branches only gets the
// first one's properties; an object matching none writes an empty list and skips every property
// read.
void VisitSetting(TZCLObject& o, TPropertyVisitor& v) {
  if (auto* c = dynamic_cast<TZCL3DCaption*>(&o)) return Visit3DCaption(*c, v);
  if (auto* b = dynamic_cast<TZCLBevel*>(&o)) return VisitBevel(*b, v);
  // A top-level fill has no prefix, so its names are plain, e.g. "Style" and "Gradient.Color".
  if (auto* f = dynamic_cast<TZCLFillObject*>(&o)) return VisitFill(*f, std::string(), v);
  if (auto* e = dynamic_cast<TZCLBitmapEffectObject*>(&o)) return VisitBitmapEffect(*e, v);
  if (auto* c = dynamic_cast<TZCLColorObject*>(&o)) {
    v.Integer("Color", c->Color(), [&](int x) { c->SetColor(x); });
    return;
  }
  if (auto* s = dynamic_cast<TZCLCtlSettings*>(&o)) {
    v.Boolean("Transparent", s->Transparent(), [&](bool x) { s->Set(0, x); });
    v.Boolean("CtlXP", s->CtlXP(), [&](bool x) { s->Set(1, x); });
    return;
  }
  if (auto* f = dynamic_cast<TZCLFontSetting*>(&o)) VisitFont(f->Font, v);
}

}  // namespace

// The list markers are written even when the walk writes nothing, so the reader always finds a
// list.
void WriteSettingProperties(const TZCLObject& setting, TWriter& writer) {
  TPropertyWriter visitor(writer);
  writer.WriteListBegin();
  // The writer only reads the values; the walk is shared with the reader, which sets them.
  VisitSetting(const_cast<TZCLObject&>(setting), visitor);
  writer.WriteListEnd();
}

void ReadSettingProperties(TZCLObject& setting, TReader& reader) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    // Each stored name starts a complete walk that reads only the matching property, so reading n
    // properties walks the whole class n times.
    TPropertyReader visitor(reader, reader.ReadStr());
    VisitSetting(setting, visitor);
    // A name no property of this class has is skipped together with its value, so streams with
    // extra properties still load.
    if (!visitor.Found()) reader.SkipValue();
  }
  reader.ReadListEnd();
}

}  // namespace zyn
