/*
 * Saves and restores a bar manager's layout through the abstract layout store: its options, each
 * bar's place and visibility, each bar's links, and the links of named sub-items. The store comes
 * in three forms: ini text in a file or stream, the user's QSettings, and an in-memory ini kept as
 * the design state. WriteBarLayout first erases the layout's own entries, then writes the root
 * values and the nodes "Bar<n>", "SubItem_<name>" and their "ItemLink<n>" children. ReadBarLayout
 * reads these back under a manager lock, reading a bar's links before its place. A strict store
 * makes a missing or unreadable value end the reading of the current link or bar, where the ini
 * form uses the defaults instead.
 */
#include "widgets/bars/BarLayout.h"

#include "model/base/TextUtils.h"
#include "model/base/Streams.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarUserDockControl.h"
#include "widgets/bars/BarWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <iterator>

namespace zyn {

namespace {

using TNode = TzbBarLayoutStore::TNode;

// The separator goes only between parts, and an empty node gives "". For example, {"Bar0",
// "ItemLink2"} with "." gives "Bar0.ItemLink2".
std::string Join(const TNode& node, const char* separator) {
  std::string s;
  for (const std::string& part : node) s += (s.empty() ? "" : separator) + part;
  return s;
}

// The ini form of a layout: its sections in a plain ini file in memory.
class TSectionStore : public TzbBarLayoutStore {
 public:
  // prefix empty: the memory form (sections named by the node path, binary values kept as hex).
  explicit TSectionStore(std::string prefix) : fPrefix(std::move(prefix)), fMemory(fPrefix.empty()) {}
  // Callers load text into this ini before reading, or take its text after writing.
  TzbBarIniFile& Ini() { return fIni; }

  bool NodeExists(const TNode& node) const override { return fIni.SectionExists(SectionOf(node)); }
  std::optional<std::string> Read(const TNode& node, const std::string& name) const override {
    return fIni.Read(SectionOf(node), name);
  }
  void Write(const TNode& node, const std::string& name, const std::string& value) override {
    fIni.WriteString(SectionOf(node), name, value);
  }
  // Only the memory form keeps binary values, as hex text. In the file form WriteBinary does
  // nothing and ReadBinary gives nullopt, so user glyphs and background pictures are not kept
  // there.
  bool StoresBinary() const override { return fMemory; }
  std::optional<QByteArray> ReadBinary(const TNode& node, const std::string& name) const override {
    if (!fMemory) return std::nullopt;
    const auto text = Read(node, name);
    if (!text) return std::nullopt;
    return QByteArray::fromHex(QByteArray::fromStdString(*text));
  }
  void WriteBinary(const TNode& node, const std::string& name, const QByteArray& value) override {
    if (fMemory) Write(node, name, value.toHex().toStdString());
  }
  // A lax store: TReader substitutes defaults for missing or unreadable values instead of
  // throwing.
  bool Strict() const override { return false; }
  // Only the memory form, which is the design state, stores the MostRecentlyUsed flags and the bar
  // properties that a full reset restores.
  bool KeepsDesignState() const override { return fMemory; }
  // Erases every section whose name starts with the prefix, compared case-insensitively. With
  // prefix "Form1.Bars.", "Form1.Bars.Bar0.ItemLink3" goes and other managers' sections stay. In
  // the memory form the prefix is empty, so every section goes.
  void EraseLayout() override {
    std::vector<std::string> sections;
    fIni.ReadSections(sections);
    for (const std::string& section : sections)
      if (section.size() >= fPrefix.size() && SameText(section.substr(0, fPrefix.size()), fPrefix))
        fIni.EraseSection(section);
  }

 private:
  // The memory form names sections by the node path, e.g. "Bar0\ItemLink1", with "" for the root.
  // The file form uses the prefix plus "Main" for the root, or the path joined with ".", e.g.
  // "Form1.Bars.Bar0.ItemLink1".
  std::string SectionOf(const TNode& node) const {
    if (fMemory) return Join(node, "\\");
    return fPrefix + (node.empty() ? std::string("Main") : Join(node, "."));
  }
  std::string fPrefix;
  bool fMemory;
  TzbBarIniFile fIni;
};

// The user's settings store: one key K, the bars and sub-items as sub-keys of K, their links as
// sub-keys of those.
class TSettingsStore : public TzbBarLayoutStore {
 public:
  // Fixed organization and application names select the settings location, and every key of the
  // layout lies below fKey.
  explicit TSettingsStore(const QString& key)
      : fSettings(QStringLiteral("ZORV"), QStringLiteral("ZYN Systemsoftware")), fKey(key) {}
  QSettings& Settings() { return fSettings; }

  // Splits the group path at its last slash and looks for the last part among its parent's child
  // groups. The root node gives fKey itself, so "A/B" checks for "B" below "A". const_cast is
  // needed because beginGroup changes the current group; endGroup restores it before returning.
  bool NodeExists(const TNode& node) const override {
    const QString group = GroupOf(node);
    const int cut = group.lastIndexOf(QLatin1Char('/'));
    const QString parent = cut < 0 ? QString() : group.left(cut), child = group.mid(cut + 1);
    auto& s = const_cast<QSettings&>(fSettings);
    s.beginGroup(parent);
    const bool exists = s.childGroups().contains(child);
    s.endGroup();
    return exists;
  }
  // A missing value gives nullopt, and any stored variant is read as text.
  std::optional<std::string> Read(const TNode& node, const std::string& name) const override {
    const QVariant v = fSettings.value(GroupOf(node) + QLatin1Char('/') + ToQString(name));
    if (!v.isValid()) return std::nullopt;
    return FromQString(v.toString());
  }
  void Write(const TNode& node, const std::string& name, const std::string& value) override {
    fSettings.setValue(GroupOf(node) + QLatin1Char('/') + ToQString(name), ToQString(value));
  }
  bool StoresBinary() const override { return true; }
  std::optional<QByteArray> ReadBinary(const TNode& node, const std::string& name) const override {
    const QVariant v = fSettings.value(GroupOf(node) + QLatin1Char('/') + ToQString(name));
    if (!v.isValid()) return std::nullopt;
    return v.toByteArray();
  }
  void WriteBinary(const TNode& node, const std::string& name, const QByteArray& value) override {
    fSettings.setValue(GroupOf(node) + QLatin1Char('/') + ToQString(name), value);
  }
  // Strict: TReader throws TFailedRead for missing or unreadable values, so callers test Has first
  // where a value is optional.
  bool Strict() const override { return true; }
  // Only the layout's own keys go: its option values, "Bar<n>" and "SubItem_<name>" with their
  // links. Other keys kept below K stay.
  void EraseLayout() override {
    // The pattern is anchored and case-sensitive: "Bar12" and "SubItem_File" are removed, "bar1"
    // and "Bars" stay.
    static const QRegularExpression own(QStringLiteral("^(Bar[0-9]+|SubItem_.*)$"));
    fSettings.beginGroup(fKey);
    for (const QString& child : fSettings.childGroups())
      if (own.match(child).hasMatch()) fSettings.remove(child);
    for (const char* value : {"MenusShowRecentItemsFirst", "ShowFullMenusAfterDelay", "LargeIcons", "MenuAnimations",
                              "ShowHint", "ShowShortCutInHint", "BarCount"})
      fSettings.remove(QLatin1String(value));
    fSettings.endGroup();
  }

 private:
  // fKey plus each node part after a slash, e.g. {"Bar0", "ItemLink2"} gives "K/Bar0/ItemLink2".
  QString GroupOf(const TNode& node) const {
    QString g = fKey;
    for (const std::string& part : node) g += QLatin1Char('/') + ToQString(part);
    return g;
  }
  QSettings fSettings;
  QString fKey;
};

// The key of the settings store: "\" and "/" both separate; no leading or trailing separator.
QString NormalKey(const std::string& key) {
  // For example, "\Software\App\Bars\" becomes "Software/App/Bars". A key of only separators
  // becomes empty, which makes saving and loading do nothing.
  QString k = ToQString(key);
  k.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (k.startsWith(QLatin1Char('/'))) k.remove(0, 1);
  while (k.endsWith(QLatin1Char('/'))) k.chop(1);
  return k;
}

// "<form object name>.<manager Name>."; without a form the prefix starts with ".".
std::string IniPrefix(const TzbBarManager& manager) {
  const std::string form = manager.Form() ? FromQString(manager.Form()->objectName()) : std::string();
  return form + "." + manager.Name + ".";
}

// Written as "1" or "0"; reading goes through Int, where any nonzero number counts as true.
std::string BoolText(bool v) { return v ? "1" : "0"; }

// StrToInt throws on unreadable text, so value is assigned only on success and keeps what the
// caller put there otherwise.
bool TryStrToInt(const std::string& text, int32_t& value) {
  try {
    value = StrToInt(text);
    return true;
  } catch (...) {
    return false;
  }
}

// ------------------------------------------------------------------ writing

void WriteLinks(const TzbBarItemLinks& links, TzbBarLayoutStore& store, const TNode& node, bool barLinks) {
  const TzbBarManager& m = links.Manager();
  // Use counts and recent places are written only when both the manager and these links use recent
  // items. ReadLinks applies the same test, so the two stay paired.
  const bool usage = m.CanUseRecentItems() && links.UseRecentItems;
  // The full count, skipped links included: stored indices can have gaps, and reading skips the
  // missing ItemLink<n> nodes.
  store.Write(node, "ItemLinkCount", std::to_string(links.Count()));
  for (int n = 0; n < links.Count(); ++n) {
    const TzbBarItemLink* link = links.Items(n);
    // A link without an item or with an unnamed item could not be found again by name on reading,
    // so it is not written.
    if (!link->Item() || link->Item()->Name.empty()) continue;
    TNode ln = node;
    ln.push_back("ItemLink" + std::to_string(n));
    // Only the low four bits of UserDefine are kept. Each bit decides whether the matching user
    // value below is written, and reading masks the same way.
    const unsigned ud = link->UserDefine() & 0x0F;
    store.Write(ln, "ItemName", link->Item()->Name);
    store.Write(ln, "BeginGroup", BoolText(link->GetBeginGroup()));
    store.Write(ln, "UserDefine", std::to_string(ud));
    if (ud & UserDefineBit(udCaption)) store.Write(ln, "UserCaption", link->UserCaption());
    // The glyph is saved as BMP bytes, and only where the store keeps binary values.
    if ((ud & UserDefineBit(udGlyph)) && store.StoresBinary()) {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      link->UserGlyph().save(&buffer, "BMP");
      store.WriteBinary(ln, "UserGlyph", bytes);
    }
    if (ud & UserDefineBit(udPaintStyle)) store.Write(ln, "UserPaintStyle", std::to_string(link->UserPaintStyle()));
    if (ud & UserDefineBit(udWidth)) store.Write(ln, "UserWidth", std::to_string(link->UserWidth()));
    // Visibility per link is stored only for a bar's links, not for a sub-item's.
    if (barLinks) store.Write(ln, "Visible", BoolText(link->Visible()));
    // Written only into the design state; a reset restores it from there.
    if (store.KeepsDesignState()) store.Write(ln, "MostRecentlyUsed", BoolText(link->MostRecentlyUsed()));
    if (usage) {
      store.Write(ln, "UseCount", std::to_string(link->UseCount));
      store.Write(ln, "RecentIndex", std::to_string(link->RecentIndex()));
    }
  }
}

// The properties of a bar beside its place and links, kept with the state the form defined.
void WriteBarProperties(const TzbBar& bar, TzbBarLayoutStore& store, const TNode& node) {
  store.Write(node, "AllowClose", BoolText(bar.AllowClose));
  store.Write(node, "AllowCustomizing", BoolText(bar.AllowCustomizing));
  store.Write(node, "AllowQuickCustomizing", BoolText(bar.AllowQuickCustomizing));
  store.Write(node, "AllowReset", BoolText(bar.AllowReset));
  store.Write(node, "BorderStyle", std::to_string(bar.BorderStyle.Value()));
  // Widened to 64 bits for the text, and read back with stoll.
  store.Write(node, "Color", std::to_string(static_cast<int64_t>(bar.Color.Value())));
  store.Write(node, "Hidden", BoolText(bar.Hidden));
  store.Write(node, "IsMainMenu", BoolText(bar.IsMainMenu()));
  store.Write(node, "MultiLine", BoolText(bar.MultiLine()));
  store.Write(node, "NotDocking", std::to_string(bar.NotDocking));
  store.Write(node, "RotateWhenVertical", BoolText(bar.RotateWhenVertical));
  store.Write(node, "ShowMark", BoolText(bar.ShowMark));
  store.Write(node, "SizeGrip", BoolText(bar.SizeGrip));
  store.Write(node, "UseRestSpace", BoolText(bar.UseRestSpace));
  store.Write(node, "UseRecentItems", BoolText(bar.UseRecentItems()));
  store.Write(node, "WholeRow", BoolText(bar.WholeRow()));
  store.Write(node, "AlphaBlendValue", std::to_string(bar.AlphaBlendValue.Value()));
  store.Write(node, "UseOwnFont", BoolText(bar.UseOwnFont()));
  // The font's QFont::toString text; ReadBarProperties parses it with fromString.
  store.Write(node, "Font", FromQString(bar.Font().toString()));
  QByteArray picture;
  // Without a background an empty byte array is still written, and reading it back clears the
  // bar's background.
  if (!bar.BackgroundBitmap().isNull()) {
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    bar.BackgroundBitmap().save(&buffer, "PNG");
  }
  store.WriteBinary(node, "BackgroundBitmap", picture);
}

// Only such items get a "SubItem_<name>" node. The node is named after Name, so an unnamed
// sub-item has nowhere to be stored.
bool IsNamedSubItem(TzbBarItem& item) {
  return !item.Name.empty() && item.InheritsFrom(TCustomzbBarSubItem::kClassName) && SubItemLinksOf(item);
}

// ------------------------------------------------------------------ reading

// A value read as the stored form allows: in the strict form a missing or unreadable value
// throws (the bar's reading ends), otherwise the default stands in.
struct TFailedRead {};

// Reads values the way its store allows: String, Int and Bool throw TFailedRead in a strict store
// and fall back to the default in a lax one.
class TReader {
 public:
  TReader(const TzbBarLayoutStore& store) : fStore(store) {}
  // Presence only, without the strict rule, so callers can skip optional values in a strict store.
  bool Has(const TNode& node, const char* name) const { return fStore.Read(node, name).has_value(); }
  std::string String(const TNode& node, const char* name, const std::string& def) const {
    if (auto v = fStore.Read(node, name)) return *v;
    if (fStore.Strict()) throw TFailedRead{};
    return def;
  }
  // Unreadable text such as "abc" counts as missing. The result, the default included, is clamped:
  // a UserDefine of 300 read with max 255 gives 255.
  int Int(const TNode& node, const char* name, int def, int min, int max) const {
    const auto v = fStore.Read(node, name);
    int32_t n = 0;
    if (!v || !TryStrToInt(*v, n)) {
      if (fStore.Strict()) throw TFailedRead{};
      n = def;
    }
    return std::clamp<int>(n, min, max);
  }
  bool Bool(const TNode& node, const char* name, bool def) const {
    // Any nonzero integer is true; in a lax store unreadable text gives def.
    return Int(node, name, def ? 1 : 0, INT32_MIN, INT32_MAX) != 0;
  }
  const TzbBarLayoutStore& Store() const { return fStore; }

 private:
  const TzbBarLayoutStore& fStore;
};

// Names compare case-insensitively, and the first matching item wins.
TzbBarItem* ItemByNameNoCase(const TzbBarManager& m, const std::string& name) {
  for (int i = 0; i < m.GetItemCount(); ++i)
    if (SameText(m.GetItem(i)->Name, name)) return m.GetItem(i);
  return nullptr;
}

void ReadLinks(TzbBarItemLinks& links, const TReader& r, const TNode& node, bool barLinks) {
  TzbBarManager& m = links.Manager();
  // The links are cleared first, so a missing or zero count leaves the collection empty.
  links.Clear();
  int count = 0;
  try {
    // The count is capped at kMaxStoredLinks. A missing count reads as no links in both forms.
    count = r.Int(node, "ItemLinkCount", 0, 0, kMaxStoredLinks);
  } catch (const TFailedRead&) {
    count = 0;  // the strict form: a missing count reads as no links
  }
  const bool usage = m.CanUseRecentItems() && links.UseRecentItems;
  std::vector<bool> mostRecentlyUsed;  // the kept state's flags of the links made, in their order
  for (int n = 0; n < count; ++n) {
    TNode ln = node;
    ln.push_back("ItemLink" + std::to_string(n));
    // Gaps left by WriteLinks are skipped. Links are added in order, so a stored ItemLink3 after a
    // gap at 2 becomes index 2.
    if (!r.Store().NodeExists(ln)) continue;
    const auto name = r.Store().Read(ln, "ItemName");
    if (!name || name->empty()) continue;
    TzbBarItem* item = ItemByNameNoCase(m, *name);
    if (!item || !item->CanBePlacedIn(links)) continue;  // the item is gone from the form
    // The link is added before its item is set, so a link whose SetItem throws must be deleted
    // again.
    TzbBarItemLink* link = links.Add();
    try {
      link->SetItem(item);
    } catch (...) {
      links.Delete(link);  // a sub-item that would contain itself
      continue;
    }
    // One flag for each link actually made, so flag positions match the new link indices. A
    // missing flag, or any text but "0", counts as true.
    const auto flag = r.Store().Read(ln, "MostRecentlyUsed");
    mostRecentlyUsed.push_back(!flag || *flag != "0");
    // In a strict store a failed value ends this link's values, but the link stays with the values
    // set so far.
    try {
      link->SetBeginGroup(r.Bool(ln, "BeginGroup", false));
      // Clamped to 0..255, then masked to the same four bits WriteLinks keeps.
      const unsigned ud = static_cast<unsigned>(r.Int(ln, "UserDefine", 0, 0, 255)) & 0x0F;
      link->SetUserDefine(ud);
      if (ud & UserDefineBit(udCaption)) link->SetUserCaption(r.String(ln, "UserCaption", ""));
      if ((ud & UserDefineBit(udGlyph)) && r.Store().StoresBinary()) {
        const auto bytes = r.Store().ReadBinary(ln, "UserGlyph");
        // Missing glyph bytes in a binary store count as a failed read in either form.
        if (!bytes) throw TFailedRead{};
        link->SetUserGlyph(QImage::fromData(*bytes, "BMP"));
      }
      if (ud & UserDefineBit(udPaintStyle))
        link->SetUserPaintStyle(
            static_cast<TzbBarPaintStyle>(r.Int(ln, "UserPaintStyle", 0, psStandard, psCaptionGlyph)));
      // In a lax store a missing width reads as 100; the value is clamped to
      // 0..kMaxStoredCoordinate.
      if (ud & UserDefineBit(udWidth)) link->SetUserWidth(r.Int(ln, "UserWidth", 100, 0, kMaxStoredCoordinate));
      // In a strict store Visible is read only when present, so its absence leaves LoadedVisible
      // as it was instead of ending the link.
      if (barLinks && (!r.Store().Strict() || r.Has(ln, "Visible"))) link->LoadedVisible = r.Bool(ln, "Visible", true);
      if (usage) {
        // The same presence test as for Visible: absent usage values leave the loaded fields as
        // they were.
        if (!r.Store().Strict() || r.Has(ln, "UseCount")) link->LoadedUseCount = r.Int(ln, "UseCount", 0, 0, INT32_MAX);
        if (!r.Store().Strict() || r.Has(ln, "RecentIndex"))
          link->LoadedRecentIndex = r.Int(ln, "RecentIndex", -1, -1, kMaxStoredLinks);
      }
    } catch (const TFailedRead&) {
      // The rest of this link's values is skipped.
    }
  }
  // The Loaded* values gathered above are applied in one pass, after every link of the collection
  // exists.
  links.ApplyLoadedState(true);
  // A reset: the links take the usage flags the form gave them.
  if (r.Store().KeepsDesignState()) links.AssignUsage(mostRecentlyUsed);
}

// A full reset: the bar takes back every property the form gave it (as the kept state holds it).
void ReadBarProperties(TzbBar& bar, const TReader& r, const TNode& node) {
  const TzbBarLayoutStore& store = r.Store();
  // Only the design state holds bar properties; with any other store the bar is left untouched.
  if (!store.KeepsDesignState()) return;
  // Every flag defaults to the bar's current value, so a missing value keeps the property as it
  // is.
  auto flag = [&](const char* name, bool current) { return r.Bool(node, name, current); };
  bar.SetAllowClose(flag("AllowClose", bar.AllowClose));
  bar.AllowCustomizing = flag("AllowCustomizing", bar.AllowCustomizing);
  bar.AllowQuickCustomizing = flag("AllowQuickCustomizing", bar.AllowQuickCustomizing);
  bar.AllowReset = flag("AllowReset", bar.AllowReset);
  // Clamped to bbsNone..bbsSingle, so an out-of-range number becomes the nearest style.
  bar.BorderStyle = static_cast<TzbBarBorderStyle>(r.Int(node, "BorderStyle", bar.BorderStyle, bbsNone, bbsSingle));
  // Read with stoll because it was written as a 64-bit number; a missing value keeps the colour
  // too.
  if (const auto color = store.Read(node, "Color")) {
    try {
      bar.Color = static_cast<TColor>(std::stoll(*color));
    } catch (...) {
      // the colour stays
    }
  }
  bar.Hidden = flag("Hidden", bar.Hidden);
  // IsMainMenu is set first, so the test below uses the restored value: a main menu leaves
  // MultiLine and WholeRow as they are.
  bar.SetIsMainMenu(flag("IsMainMenu", bar.IsMainMenu()));
  if (!bar.IsMainMenu()) {
    bar.SetMultiLine(flag("MultiLine", bar.MultiLine()));
    bar.SetWholeRow(flag("WholeRow", bar.WholeRow()));
  }
  // Clamped to 0..255 before being cast to the style set.
  bar.NotDocking = static_cast<TzbBarDockingStyles>(r.Int(node, "NotDocking", static_cast<int>(bar.NotDocking), 0, 255));
  bar.RotateWhenVertical = flag("RotateWhenVertical", bar.RotateWhenVertical);
  bar.ShowMark = flag("ShowMark", bar.ShowMark);
  bar.SizeGrip = flag("SizeGrip", bar.SizeGrip);
  bar.UseRestSpace = flag("UseRestSpace", bar.UseRestSpace);
  bar.SetUseRecentItems(flag("UseRecentItems", bar.UseRecentItems()));
  bar.AlphaBlendValue = r.Int(node, "AlphaBlendValue", bar.AlphaBlendValue, 0, 255);
  // With the flag set, the stored text is parsed into a copy of the current font, which is applied
  // only if it parses. With the flag cleared, the bar drops its own font.
  if (flag("UseOwnFont", bar.UseOwnFont())) {
    QFont font = bar.Font();
    if (const auto text = store.Read(node, "Font"); text && font.fromString(ToQString(*text))) bar.SetFont(font);
  } else {
    bar.SetUseOwnFont(false);
  }
  if (const auto picture = store.ReadBinary(node, "BackgroundBitmap")) {
    // Empty bytes mean no background. The setter runs only when the image differs from the current
    // one.
    const QImage image = picture->isEmpty() ? QImage() : QImage::fromData(*picture, "PNG");
    if (image != bar.BackgroundBitmap()) bar.SetBackgroundBitmap(image);
  }
}

// dsNone is excluded here, unlike the docking style check in ReadBarValues, which accepts it.
bool ValidDockedStyle(int s) { return s >= dsLeft && s <= dsBottom; }

// A dock control the layout names by its path; nil when it names none. A path of a dock control
// that is gone (or of something that is no dock control of this form) fails the read.
TzbBarDockControl* ReadDockControl(TzbBarManager& m, const TReader& r, const TNode& node, const char* name) {
  // A missing or empty path means no dock control and is not a failed read, even in a strict
  // store.
  const auto path = r.Store().Read(node, name);
  if (!path || path->empty()) return nullptr;
  TzbBarDockControl* dock = m.FindDockControl(*path);
  if (!dock) throw TFailedRead{};
  return dock;
}

// The bar's place and visibility, in the order they are stored; a value that cannot be used makes
// the bar visible and leaves the rest of its values (those read before it stay).
void ReadBarValues(TzbBar& bar, const TReader& r, const TNode& node) {
  TzbBarManager& m = bar.Manager();
  try {
    bar.SetCaption(r.String(node, "Caption", bar.Caption()));
    // The docked dock control is read and set first; with one set, the stored docked style below
    // is checked but not applied.
    TzbBarDockControl* dockedDock = ReadDockControl(m, r, node, "DockedDockControl");
    bar.SetDockedDockControl(dockedDock);
    // The docked style is kept as stored: it only says where the bar would go when it docks, and
    // docking asks CanDocking then (a float-only bar keeps its default top side here).
    const int docked = r.Int(node, "DockedDockingStyle", bar.DockedDockingStyle(), INT32_MIN, INT32_MAX);
    // A value outside dsLeft..dsBottom, dsNone included, ends the bar's reading with the values
    // read so far.
    if (!ValidDockedStyle(docked)) throw TFailedRead{};
    if (!dockedDock) bar.SetDockedDockingStyle(static_cast<TzbBarDockingStyle>(docked));
    // Docked coordinates are clamped to 0..kMaxStoredCoordinate, and floating ones to
    // ±kMaxStoredCoordinate.
    bar.SetDockedLeft(r.Int(node, "DockedLeft", bar.DockedLeft(), 0, kMaxStoredCoordinate));
    bar.SetDockedTop(r.Int(node, "DockedTop", bar.DockedTop(), 0, kMaxStoredCoordinate));
    bar.OneOnRow = r.Bool(node, "OneOnRow", bar.OneOnRow);
    bar.SetRow(r.Int(node, "Row", bar.Row(), 0, kMaxStoredRow));
    bar.FloatLeft = r.Int(node, "FloatLeft", bar.FloatLeft, -kMaxStoredCoordinate, kMaxStoredCoordinate);
    bar.FloatTop = r.Int(node, "FloatTop", bar.FloatTop, -kMaxStoredCoordinate, kMaxStoredCoordinate);
    bar.FloatClientWidth = r.Int(node, "FloatClientWidth", bar.FloatClientWidth, 0, kMaxStoredCoordinate);
    bar.FloatClientHeight = r.Int(node, "FloatClientHeight", bar.FloatClientHeight, 0, kMaxStoredCoordinate);
    TzbBarDockControl* dock = ReadDockControl(m, r, node, "DockControl");
    bar.SetDockControl(dock);
    const int style = r.Int(node, "DockingStyle", bar.DockingStyle(), INT32_MIN, INT32_MAX);
    // Safety check: the docking setters do not ask CanDocking, so a stored side the bar may not
    // dock to (NotDocking, the dock control or OnDocking refuse it) would dock it there; such a
    // value counts as a failed read.
    if (style < dsNone || style > dsBottom ||
        (style != dsNone && !m.CanDocking(bar, static_cast<TzbBarDockingStyle>(style), dock)))
      throw TFailedRead{};
    // As with the docked style, a dock control read above decides the bar's place, and the stored
    // style is only checked.
    if (!dock) bar.SetDockingStyle(static_cast<TzbBarDockingStyle>(style));
    // A lax store without Visible leaves the bar hidden, since the default here is false.
    const bool visible = r.Bool(node, "Visible", false);
    // Only the visibility change runs inside the collection's loading scope; the values before it
    // are set outside it.
    const TzbBarsLoadingScope loading(bar.Collection());
    bar.SetVisible(visible);
  } catch (const TFailedRead&) {
    const TzbBarsLoadingScope loading(bar.Collection());
    bar.SetVisible(true);
  }
}

// Whether a bar's node holds a bar: in the ini form its "Row" must read at least -999.
bool BarNodePresent(const TReader& r, const TNode& node) {
  // A strict store only needs the node. In the ini form a missing or unreadable Row reads as
  // -1000, so a section holding only a Caption is not taken as a bar.
  if (!r.Store().NodeExists(node)) return false;
  if (r.Store().Strict()) return true;
  int32_t row = -1000;
  const auto v = r.Store().Read(node, "Row");
  if (!v || !TryStrToInt(*v, row)) row = -1000;
  return row >= -999;
}

void ReadMainValues(TzbBarManager& m, const TReader& r) {
  const TNode root;
  // In a strict store a missing option is skipped instead of thrown. A failed read leaves the
  // option as it is, and read values are clamped to min..max.
  auto read = [&](const char* name, auto apply, int current, int min, int max) {
    if (r.Store().Strict() && !r.Has(root, name)) return;
    try {
      apply(r.Int(root, name, current, min, max));
    } catch (const TFailedRead&) {
    }
  };
  // The recent-item options are read only under the same condition under which WriteBarLayout
  // writes them.
  if (m.CanUseRecentItems()) {
    read(
        "MenusShowRecentItemsFirst", [&](int v) { m.MenusShowRecentItemsFirst = v != 0; }, m.MenusShowRecentItemsFirst,
        0, 1);
    read(
        "ShowFullMenusAfterDelay", [&](int v) { m.ShowFullMenusAfterDelay = v != 0; }, m.ShowFullMenusAfterDelay, 0, 1);
  }
  read(
      "LargeIcons", [&](int v) { m.SetLargeIcons(v != 0); }, m.LargeIcons(), 0, 1);
  // Clamped to maNone..maFade before being cast.
  read(
      "MenuAnimations", [&](int v) { m.MenuAnimations = static_cast<TzbBarMenuAnimations>(v); }, m.MenuAnimations,
      maNone, maFade);
  read(
      "ShowHint", [&](int v) { m.ShowHint = v != 0; }, m.ShowHint, 0, 1);
  read(
      "ShowShortCutInHint", [&](int v) { m.ShowShortCutInHint = v != 0; }, m.ShowShortCutInHint, 0, 1);
}

// Bars are matched by their index in the collection, not by name or caption.
TNode BarNode(int n) { return {"Bar" + std::to_string(n)}; }
// The node is named after the item's Name, so a renamed sub-item no longer finds its stored links.
TNode SubItemNode(const TzbBarItem& item) { return {"SubItem_" + item.Name}; }

// The links of every named sub-item among the links take what the store holds for them, through
// nested sub-items (each sub-item once).
void ReadSubItemLinksBelow(TzbBarItemLinks& links, const TReader& r, std::vector<TzbBarItem*>& done) {
  for (int i = 0; i < links.Count(); ++i) {
    TzbBarItem* item = links.Items(i)->Item();
    // The done list keeps each sub-item to one reading and ends the recursion when sub-items
    // appear in each other's links.
    if (!item || !IsNamedSubItem(*item) || std::find(done.begin(), done.end(), item) != done.end()) continue;
    done.push_back(item);
    // A sub-item without a node stays in done, so it is not looked up again.
    if (!r.Store().NodeExists(SubItemNode(*item))) continue;
    ReadLinks(*SubItemLinksOf(*item), r, SubItemNode(*item), false);
    // The links just read are walked in turn, reaching sub-items nested at any depth.
    ReadSubItemLinksBelow(*SubItemLinksOf(*item), r, done);
  }
}

// Usage data only: the usage flags index by index, and use counts and recent places of links whose
// stored item matches.
void ReadUsage(TzbBarItemLinks& links, const TReader& r, const TNode& node) {
  std::vector<bool> mostRecentlyUsed;
  for (int n = 0; n < links.Count(); ++n) {
    TzbBarItemLink* link = links.Items(n);
    TNode ln = node;
    ln.push_back("ItemLink" + std::to_string(n));
    const auto name = r.Store().Read(ln, "ItemName");
    // Stored values apply only when the stored item name at the same index matches this link's
    // item, compared case-insensitively. Otherwise the count becomes 0 and the recent place -1.
    const bool same = link->Item() && name && SameText(*name, link->Item()->Name);
    link->LoadedUseCount = same ? r.Int(ln, "UseCount", 0, 0, INT32_MAX) : 0;
    link->LoadedRecentIndex = same ? r.Int(ln, "RecentIndex", -1, -1, kMaxStoredLinks) : -1;
    // A link beyond the kept ones keeps its flag.
    const auto flag = r.Store().Read(ln, "MostRecentlyUsed");
    mostRecentlyUsed.push_back(flag ? *flag != "0" : link->MostRecentlyUsed());
  }
  // The flags are applied index by index, one for each current link.
  links.AssignUsage(mostRecentlyUsed);
}

}  // namespace

// An empty prefix selects the memory form, with hex binary values and design state kept.
std::unique_ptr<TzbBarLayoutStore> MakeMemoryLayoutStore() { return std::make_unique<TSectionStore>(std::string()); }

void WriteBarLayout(TzbBarManager& m, TzbBarLayoutStore& store) {
  // Erasing first keeps entries of bars or links that no longer exist from outliving the save:
  // after going from five bars to three, Bar3 and Bar4 are gone.
  store.EraseLayout();
  const TNode root;
  if (m.CanUseRecentItems()) {
    store.Write(root, "MenusShowRecentItemsFirst", BoolText(m.MenusShowRecentItemsFirst));
    store.Write(root, "ShowFullMenusAfterDelay", BoolText(m.ShowFullMenusAfterDelay));
  }
  store.Write(root, "LargeIcons", BoolText(m.LargeIcons()));
  store.Write(root, "MenuAnimations", std::to_string(m.MenuAnimations));
  store.Write(root, "ShowHint", BoolText(m.ShowHint));
  store.Write(root, "ShowShortCutInHint", BoolText(m.ShowShortCutInHint));
  // ReadBarLayout uses this count to decide how many Bar<n> nodes to look for.
  store.Write(root, "BarCount", std::to_string(m.Bars().Count()));
  for (int n = 0; n < m.Bars().Count(); ++n) {
    const TzbBar& bar = *m.Bars().Items(n);
    const TNode node = BarNode(n);
    store.Write(node, "Caption", bar.Caption());
    // A dock control path is written only when one is set; reading treats the absent key as none.
    if (bar.DockedDockControl())
      store.Write(node, "DockedDockControl", TzbBarManager::DockControlPath(*bar.DockedDockControl()));
    store.Write(node, "DockedDockingStyle", std::to_string(bar.DockedDockingStyle()));
    store.Write(node, "DockedLeft", std::to_string(bar.DockedLeft()));
    store.Write(node, "DockedTop", std::to_string(bar.DockedTop()));
    store.Write(node, "OneOnRow", BoolText(bar.OneOnRow));
    store.Write(node, "Row", std::to_string(bar.Row()));
    store.Write(node, "FloatLeft", std::to_string(bar.FloatLeft));
    store.Write(node, "FloatTop", std::to_string(bar.FloatTop));
    store.Write(node, "FloatClientWidth", std::to_string(bar.FloatClientWidth));
    store.Write(node, "FloatClientHeight", std::to_string(bar.FloatClientHeight));
    if (bar.DockControl()) store.Write(node, "DockControl", TzbBarManager::DockControlPath(*bar.DockControl()));
    store.Write(node, "DockingStyle", std::to_string(bar.DockingStyle()));
    store.Write(node, "Visible", BoolText(bar.Visible()));
    if (store.KeepsDesignState()) WriteBarProperties(bar, store, node);
    WriteLinks(bar.ItemLinks(), store, node, true);
  }
  // Each named sub-item is written once for the manager, however many links show it.
  for (int i = 0; i < m.GetItemCount(); ++i) {
    TzbBarItem& item = *m.GetItem(i);
    if (IsNamedSubItem(item)) WriteLinks(*SubItemLinksOf(item), store, SubItemNode(item), false);
  }
}

void ReadBarLayout(TzbBarManager& m, const TzbBarLayoutStore& store) {
  const TReader r(store);
  // The whole read runs under one manager lock.
  const TzbBarLockScope lock(m);
  ReadMainValues(m, r);
  const TNode root;
  int32_t count = -1;
  const auto stored = store.Read(root, "BarCount");
  // When BarCount is missing, unreadable or negative, the bars stay as they are, but sub-item
  // links are still read. The count is capped at kMaxStoredBars.
  if (stored && TryStrToInt(*stored, count) && count >= 0) {
    count = std::min<int32_t>(count, kMaxStoredBars);
    // Every existing bar is hidden first; bars read below take their stored visibility, and bars
    // without a node stay hidden.
    for (int i = 0; i < m.Bars().Count(); ++i) m.Bars().Items(i)->SetVisible(false);
    for (int n = 0; n < count; ++n) {
      if (!BarNodePresent(r, BarNode(n))) continue;
      while (m.Bars().Count() <= n) m.Bars().Add();
      TzbBar& bar = *m.Bars().Items(n);
      // The bar lock is held while its links and values are read, then set back to its previous
      // state.
      const bool wasLocked = bar.BarLock();
      bar.SetBarLock(true);
      ReadLinks(bar.ItemLinks(), r, BarNode(n), true);
      ReadBarValues(bar, r, BarNode(n));
      bar.SetBarLock(wasLocked);
    }
  }
  for (int i = 0; i < m.GetItemCount(); ++i) {
    TzbBarItem& item = *m.GetItem(i);
    if (!IsNamedSubItem(item) || !store.NodeExists(SubItemNode(item))) continue;
    // In the ini form a sub-item is read only when its ItemLinkCount parses to at least 0;
    // otherwise it keeps its current links, since ReadLinks would clear them. A strict store only
    // needs the node.
    if (!store.Strict()) {
      int32_t links = -1;
      const auto v = store.Read(SubItemNode(item), "ItemLinkCount");
      if (!v || !TryStrToInt(*v, links) || links < 0) continue;
    }
    ReadLinks(*SubItemLinksOf(item), r, SubItemNode(item), false);
  }
}

// ------------------------------------------------------------------ the manager's operations

void TzbBarManager::SaveToRegistry(const std::string& key) {
  const QString k = NormalKey(key);
  // An empty key means nothing is saved.
  if (k.isEmpty()) return;
  TSettingsStore store(k);
  WriteBarLayout(*this, store);
  // Writes the changes through to permanent storage now instead of waiting for QSettings to do it
  // later.
  store.Settings().sync();
}

void TzbBarManager::LoadFromRegistry(const std::string& key) {
  const QString k = NormalKey(key);
  if (k.isEmpty()) return;
  TSettingsStore store(k);
  // Without a stored root group the layout stays as it is.
  if (!store.NodeExists({})) return;
  ReadBarLayout(*this, store);
}

namespace {

// The ini text of the stream from its current position (its length in read); false when there is
// none.
bool LoadIniFromStream(std::iostream& stream, TzbBarIniFile& ini, size_t* read = nullptr) {
  // Reads the rest of the stream to its end. clear() resets the end and failure flags that this
  // sets, so the stream can still be positioned and written.
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  stream.clear();
  // The length read is reported even when it is zero.
  if (read) *read = text.size();
  if (text.empty()) return false;
  ini.SetText(text);
  return true;
}

}  // namespace

bool TzbBarManager::SaveToIniFile(const std::string& fileName) {
  // A stream, when set, takes precedence over the file name.
  if (fileName.empty() && !IniStream) return false;
  TSectionStore store(IniPrefix(*this));
  size_t oldLength = 0;
  if (IniStream) {
    // The old text is read to keep other sections and to learn its length. The get and put
    // positions then return to the start, so the new text overwrites the old one in place.
    const auto start = IniStream->tellg();
    LoadIniFromStream(*IniStream, store.Ini(), &oldLength);
    IniStream->seekg(start);
    IniStream->seekp(start);
  } else {
    // The existing file is loaded so that sections with other prefixes survive; EraseLayout
    // removes only this manager's sections.
    store.Ini() = TzbBarIniFile(fileName);
  }
  WriteBarLayout(*this, store);
  try {
    if (IniStream) {
      // The new text replaces the one read at the stream's current position. A stream cannot be
      // shortened: where the new text is shorter, the rest of the old one is overwritten with empty
      // lines, else its left-over tail would be read back as part of the layout and override the
      // values just written.
      const std::string text = store.Ini().Text();
      *IniStream << text;
      if (text.size() < oldLength) *IniStream << std::string(oldLength - text.size(), '\n');
      // The stream's state after writing is the result.
      return static_cast<bool>(*IniStream);
    }
    store.Ini().SaveToFile(fileName);
  } catch (...) {
    // Any exception while writing makes the save report failure.
    return false;
  }
  return true;
}

void TzbBarManager::LoadFromIniFile(const std::string& fileName) {
  if (fileName.empty() && !IniStream) return;
  TSectionStore store(IniPrefix(*this));
  if (IniStream) {
    // An empty rest of the stream, or a missing file, leaves the layout unchanged.
    if (!LoadIniFromStream(*IniStream, store.Ini())) return;
  } else {
    if (!FileExists(fileName)) return;
    store.Ini() = TzbBarIniFile(fileName);
  }
  ReadBarLayout(*this, store);
}

// ------------------------------------------------------------------ the plain ini file

TzbBarIniFile::TzbBarIniFile(const std::string& fileName) {
  try {
    // The whole file is read as bytes and parsed as text.
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    SetText(std::string(bytes.begin(), bytes.end()));
  } catch (...) {
    // a missing or unreadable file: an empty ini
  }
}

// Parses the text line by line, accepting LF and CRLF and skipping blank lines and lines starting
// with ";". Headers that match case-insensitively merge into one section, and a repeated key
// replaces the value in the key's first place. For example, "[A]\nx=1\n[a]\nX=2" gives one section
// A with x=2.
void TzbBarIniFile::SetText(const std::string& text) {
  fSections.clear();
  TSection* current = nullptr;
  size_t pos = 0;
  // The <= also handles a last line without a newline; pos passes the end by one once that line is
  // taken.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      const std::string name = Trim(trimmed.substr(1, trimmed.size() - 2));
      // Find is const, so the section it finds is made writable here.
      current = const_cast<TSection*>(Find(name));
      if (!current) {
        fSections.push_back(TSection{name, {}});
        current = &fSections.back();
      }
      continue;
    }
    // The key is split at the first "=" of the untrimmed line. The key is trimmed, the value is
    // not: "Caption = File" gives key "Caption" and value " File".
    const size_t eq = line.find('=');
    if (!current || eq == std::string::npos) continue;  // a line outside sections or without a key
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    const std::string value = line.substr(eq + 1);
    bool replaced = false;
    for (auto& kv : current->Values)
      if (SameText(kv.first, key)) {
        kv.second = value;
        replaced = true;
        break;
      }
    if (!replaced) current->Values.emplace_back(key, value);
  }
}

// Sections and keys come out in stored order with CRLF endings, and a blank line follows each
// section.
std::string TzbBarIniFile::Text() const {
  std::string text;
  for (const TSection& s : fSections) {
    text += "[" + s.Name + "]\r\n";
    for (const auto& kv : s.Values) text += kv.first + "=" + kv.second + "\r\n";
    text += "\r\n";
  }
  return text;
}

void TzbBarIniFile::SaveToFile(const std::string& fileName) const { WriteFileAtomic(fileName, Text()); }

// Section names compare case-insensitively, and the first match wins.
const TzbBarIniFile::TSection* TzbBarIniFile::Find(const std::string& section) const {
  for (const TSection& s : fSections)
    if (SameText(s.Name, section)) return &s;
  return nullptr;
}

bool TzbBarIniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

void TzbBarIniFile::ReadSections(std::vector<std::string>& sections) const {
  sections.clear();
  for (const TSection& s : fSections) sections.push_back(s.Name);
}

std::optional<std::string> TzbBarIniFile::Read(const std::string& section, const std::string& key) const {
  const TSection* s = Find(section);
  if (!s) return std::nullopt;
  for (const auto& kv : s->Values)
    if (SameText(kv.first, key)) return kv.second;
  return std::nullopt;
}

// A new section is added at the end. An existing key keeps its first spelling and place and only
// takes the new value.
void TzbBarIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  auto* s = const_cast<TSection*>(Find(section));
  if (!s) {
    fSections.push_back(TSection{section, {}});
    s = &fSections.back();
  }
  for (auto& kv : s->Values)
    if (SameText(kv.first, key)) {
      kv.second = value;
      return;
    }
  s->Values.emplace_back(key, value);
}

// Removes every section whose name matches case-insensitively.
void TzbBarIniFile::EraseSection(const std::string& section) {
  fSections.erase(std::remove_if(fSections.begin(), fSections.end(),
                                 [&](const TSection& s) { return SameText(s.Name, section); }),
                  fSections.end());
}

// Replaces any earlier snapshot with the current layout in a new memory store. IsLoaded, Reset and
// ResetUsageData read from this snapshot.
void TzbBarManager::TakeDesignState() {
  fDesignState = MakeMemoryLayoutStore();
  WriteBarLayout(*this, *fDesignState);
}

void TzbBarManager::RestoreStoredLayout() {
  // The registry is read before the ini file, so where both are set, the ini file's values win for
  // what it holds.
  if (StoreInRegistry) LoadFromRegistry(RegistryPath);
  if (StoreInIniFile) LoadFromIniFile(IniFileName);
}

void TzbBarManager::SaveStoredLayout() {
  if (StoreInRegistry) SaveToRegistry(RegistryPath);
  if (StoreInIniFile) SaveToIniFile(IniFileName);
}

void TzbBarManager::ResetUsageData() {
  const QString text = BarQText(
      "This will delete the record of the commands you've used in this application and restore the default set "
      "of visible commands to the menus and toolbars. It will not undo any explicit customizations.   Are you "
      "sure you want to proceed?");
  // The default button is the second one, No; anything but Yes ends here.
  if (MessageDlg(fForm, text, QApplication::applicationName(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  // Without a design state there is no usage to go back to.
  if (!fDesignState) return;
  const TzbBarLockScope lock(*this);
  const TReader r(*fDesignState);
  // Sub-items first, then the bars by index; nodes missing from the design state leave their links
  // as they are.
  for (int i = 0; i < GetItemCount(); ++i) {
    TzbBarItem& item = *GetItem(i);
    if (IsNamedSubItem(item) && fDesignState->NodeExists(SubItemNode(item)))
      ReadUsage(*SubItemLinksOf(item), r, SubItemNode(item));
  }
  for (int n = 0; n < fBars->Count(); ++n)
    if (fDesignState->NodeExists(BarNode(n))) ReadUsage(fBars->Items(n)->ItemLinks(), r, BarNode(n));
}

// A bar counts as loaded when the design state has a node at its current index.
bool TzbBar::IsLoaded() const {
  const TzbBarLayoutStore* design = Manager().DesignState();
  return design && design->NodeExists(BarNode(Index()));
}

void TzbBar::Reset() {
  TzbBarManager& m = Manager();
  const TzbBarLayoutStore* design = m.DesignState();
  const int n = Index();
  // Nothing happens, not even OnBarBeforeReset, when the manager cannot reset, no design state
  // exists, or there is no node for this index.
  if (!m.CanReset() || !design || !design->NodeExists(BarNode(n))) return;
  if (m.OnBarBeforeReset) m.OnBarBeforeReset(m, *this);
  const TReader r(*design);
  std::vector<TzbBarItem*> done;
  // A full reset locks the manager and hides the bar while it reads its properties, links, place
  // and nested sub-item links. It then restores the previous visibility, which replaces the
  // visibility ReadBarValues read.
  if (m.UseFullReset) {
    const TzbBarLockScope lock(m);
    const bool wasVisible = Visible();
    SetVisible(false);
    ReadBarProperties(*this, r, BarNode(n));
    ReadLinks(ItemLinks(), r, BarNode(n), true);
    ReadBarValues(*this, r, BarNode(n));
    ReadSubItemLinksBelow(ItemLinks(), r, done);
    const TzbBarsLoadingScope loading(Collection());
    SetVisible(wasVisible);
  } else {
    // Otherwise only the links and their nested sub-item links are read back, under the bar lock.
    const bool wasLocked = BarLock();
    SetBarLock(true);
    ReadLinks(ItemLinks(), r, BarNode(n), true);
    ReadSubItemLinksBelow(ItemLinks(), r, done);
    SetBarLock(wasLocked);
  }
  // Either way the bar's window, if there is one, rebuilds its layout before OnBarAfterReset runs.
  if (TzbBarWindow* w = GetBarControl()) w->RebuildLayout();
  if (m.OnBarAfterReset) m.OnBarAfterReset(m, *this);
}

void TzbBar::ResetWithConfirmation() {
  const QString text =
      BarQText("Are you sure you want to reset the changes made to the '%s' toolbar?", ToQString(Caption()));
  if (MessageDlg(Manager().Form(), text, QApplication::applicationName(), MB_OKCANCEL | MB_ICONWARNING) == IDOK)
    Reset();
}

}  // namespace zyn
