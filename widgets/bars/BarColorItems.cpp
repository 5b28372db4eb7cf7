/*
 * Implements combo items for colours, font names and images, plus the controls that draw the
 * colour combo's custom-colour button and size the image combo. Every combo keeps its entries as
 * strings in the base combo and adds a mapping of its own. The colour combo maps positions to a
 * fixed sixteen-colour table, shifted by one when the automatic entry leads. The font combo
 * remembers which families are smoothly scalable. The image combo keeps a parallel vector of image
 * numbers. A click runs a shared colour or font dialog, or a list dialog for images, through
 * replaceable function objects, and the result returns through SetColor, SetText or SetItemIndex.
 */
#include "widgets/bars/BarColorItems.h"

#include "model/base/Cp1252.h"
#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/PaintUtils.h"
#include "widgets/bars/BarTexts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

namespace zyn {

namespace {


// A list entry's colours: the highlight for the selected entry, else the canvas's own.
void UseEntryColors(TCanvas& canvas, bool selected) {
  // The brush is always made solid; an unselected entry keeps the canvas's current colours.
  canvas.Brush.Style = bsSolid;
  if (!selected) return;
  canvas.Brush.Color = clHighlight;
  canvas.Font.Color = clHighlightText;
}

// The text drawn at x, centred vertically in r.
void TextCentered(TCanvas& canvas, const TRect& r, int x, const QString& text) {
  // Centres by the height of "0": a rectangle 20 high with a text height of 14 puts the text at
  // Top + 3.
  canvas.TextOut(x, r.Top + (r.Height() - canvas.TextHeight(QStringLiteral("0"))) / 2, text);
}

// Whether one of the item's controls is being edited.
bool AnyLinkFocused(const TzbBarItem& item) {
  // Checks the edit control of every link of the item, not just one.
  for (int i = 0; i < item.LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarEditControl*>(item.GetLink(i)->Control()); c && c->Focused()) return true;
  return false;
}

// The line height of the bar font; colour entries are this plus 4.
int ZeroHeight(const TzbBarManager& m) { return QFontMetrics(m.BarFont()).height(); }

}  // namespace

// Builds the table anew on each call, with every name passed through BarText. Callers index it by
// position, so its order fixes the meaning of the combo's entries.
std::vector<TzbColorEntry> ColorComboTable() {
  static const TzbColorEntry kColors[] = {
      {clBlack, "Black"}, {clMaroon, "Maroon"}, {clGreen, "Green"},   {clOlive, "Olive"},
      {clNavy, "Navy"},   {clPurple, "Purple"}, {clTeal, "Teal"},     {clGray, "Gray"},
      {clSilver, "Silver"}, {clRed, "Red"},     {clLime, "Lime"},     {clYellow, "Yellow"},
      {clBlue, "Blue"},   {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},   {clWhite, "White"},
  };
  std::vector<TzbColorEntry> table;
  for (const TzbColorEntry& e : kColors) table.push_back({e.Color, BarText(e.Name.c_str())});
  return table;
}

QImage ComboKindGlyph(const char* kind) {
  // A 16 by 16 transparent glyph for each known kind; an unknown kind gets a null image.
  QImage glyph(16, 16, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  QPainter p(&glyph);
  const QColor dark(64, 64, 64);
  if (TzbBarItem::IsClassName(kind, "color")) {
    const QColor colors[4] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(255, 220, 0)};
    for (int i = 0; i < 4; ++i) {
      // A 2 by 2 grid of 7-pixel cells. For example, i = 3 gives the cell at (8, 8).
      const QRect cell(1 + (i % 2) * 7, 1 + (i / 2) * 7, 7, 7);
      p.fillRect(cell, dark);
      // The one-pixel dark edge left around the fill frames each cell.
      p.fillRect(cell.adjusted(1, 1, -1, -1), colors[i]);
    }
  } else if (TzbBarItem::IsClassName(kind, "font")) {
    p.drawImage(1, 1, TzbBarFontNameCombo::TrueTypeSign(true));
  } else if (TzbBarItem::IsClassName(kind, "image")) {
    p.fillRect(1, 2, 14, 12, dark);
    p.fillRect(2, 3, 12, 10, QColor(170, 210, 255));
    p.fillRect(3, 9, 10, 3, QColor(0, 128, 0));
    p.fillRect(10, 4, 3, 3, QColor(255, 200, 0));
  } else if (TzbBarItem::IsClassName(kind, "tree")) {
    p.fillRect(3, 4, 1, 9, dark);
    p.fillRect(3, 8, 5, 1, dark);
    p.fillRect(3, 12, 5, 1, dark);
    for (const QRect& box : {QRect(1, 1, 5, 4), QRect(8, 6, 5, 4), QRect(8, 10, 5, 4)}) {
      p.fillRect(box, dark);
      p.fillRect(box.adjusted(1, 1, -1, -1), QColor(255, 255, 255));
    }
  } else if (TzbBarItem::IsClassName(kind, "date")) {
    // A calendar sheet: a red title band over a grid of days.
    p.fillRect(1, 2, 14, 13, dark);
    p.fillRect(2, 3, 12, 3, QColor(200, 0, 0));
    p.fillRect(2, 6, 12, 8, QColor(255, 255, 255));
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 4; ++column) p.fillRect(3 + 3 * column, 7 + 3 * row, 2, 2, dark);
    p.fillRect(4, 1, 1, 3, dark);
    p.fillRect(11, 1, 1, 3, dark);
  } else {
    // An unknown kind returns a null image, not a blank glyph.
    return {};
  }
  return glyph;
}

// ---------------------------------------------------------------- colour combo

namespace {
const char* const kAutoColorText = "(automatic)";
const char* const kCustomColorText = "(custom)";
}  // namespace

namespace {

// The shared dialogs; freed when the application quits.
template <typename Dialog>
Dialog& SharedDialog(Dialog*& slot) {
  // Created on first use, with the native dialog turned off. At aboutToQuit it is deleted and the
  // slot is reset, so a later call would build it again.
  if (!slot) {
    slot = new Dialog;
    slot->setOption(Dialog::DontUseNativeDialog);
    // slot refers to gColorDialog or gFontDialog, which are namespace-scope pointers, so the
    // reference the lambda captures stays valid.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&slot] {
      delete slot;
      slot = nullptr;
    });
  }
  return *slot;
}

QColorDialog* gColorDialog = nullptr;
QFontDialog* gFontDialog = nullptr;

}  // namespace

QColorDialog& SharedColorDialog() { return SharedDialog(gColorDialog); }
QFontDialog& SharedFontDialog() { return SharedDialog(gFontDialog); }

// Both shared dialogs are run through this function object. Replacing it changes how the colour
// and font dialogs are shown; the default runs them modally.
std::function<bool(QDialog&)> RunSharedComboDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

// The colour goes in as the dialog's start and comes back as the result. It is left untouched when
// the dialog is not accepted.
std::function<bool(TColor&)> TzbBarColorCombo::RunColorDialog = [](TColor& color) {
  QColorDialog& dialog = SharedColorDialog();
  dialog.setCurrentColor(ToQColor(color));
  if (!RunSharedComboDialog(dialog)) return false;
  color = FromQColor(dialog.currentColor());
  return true;
};

TzbBarColorCombo::TzbBarColorCombo(TzbBarManager& manager)
    : TzbBarCustomCombo(manager), fAutoColorText(BarText(kAutoColorText)), fCustomColorText(BarText(kCustomColorText)) {
  // 16 rows fit the colour table; SetShowAutoColor moves this between 16 and 17 while it still
  // holds its default.
  DropDownCount = 16;
  fHideEditor = true;
  SetGlyph(ComboKindGlyph("color"));
  BuildColorList();
  SetItemIndex(0);
}

bool TzbBarColorCombo::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarCustomCombo::InheritsFrom(c);
}

// The text is stored only when it differs from the BarText of the default. The same holds for the
// custom text below.
bool TzbBarColorCombo::StoresAutoColorText() const { return fAutoColorText != BarText(kAutoColorText); }
bool TzbBarColorCombo::StoresCustomColorText() const { return fCustomColorText != BarText(kCustomColorText); }

void TzbBarColorCombo::BuildColorList() {
  std::vector<std::string> items;
  if (fShowAutoColor) items.push_back(fAutoColorText);
  // Entry order: the automatic entry, if shown, then the table in its own order. ColorOfIndex and
  // IndexOfColor rely on this order.
  for (const TzbColorEntry& e : ColorComboTable()) items.emplace_back(e.Name);
  SetItems(items);
}

TColor TzbBarColorCombo::ColorOfIndex(int index) const {
  // An out-of-range index, such as -1 for a colour outside the list, gives back the current
  // fColor. With the automatic entry shown, index 1 maps to table[0], Black.
  if (index < 0 || index >= static_cast<int>(Items().size())) return fColor;
  if (fShowAutoColor) {
    if (index == 0) return fAutoColor;
    --index;
  }
  return ColorComboTable()[index].Color;
}

int TzbBarColorCombo::IndexOfColor(TColor color) const {
  // The automatic colour is matched exactly and first. Table colours are compared as RGB, so
  // another value with the same RGB finds the same entry. No match gives -1.
  if (fShowAutoColor && color == fAutoColor) return 0;
  const TColor rgb = ColorToRGB(color);
  const auto& table = ColorComboTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (ColorToRGB(table[i].Color) == rgb) return static_cast<int>(i) + (fShowAutoColor ? 1 : 0);
  return -1;
}

void TzbBarColorCombo::Change() {
  // While SetColor runs, fColor already holds the exact value, which may lie outside the table, so
  // it is not replaced by the colour of the selected entry.
  if (!fSettingColor) fColor = ColorOfIndex(ItemIndex());
  TzbBarCustomCombo::Change();
}

void TzbBarColorCombo::SetColor(TColor value) {
  if (value == fColor) return;
  fColor = value;
  fSettingColor = true;
  const int index = IndexOfColor(value);
  // When the index stays the same, for instance between two colours outside the table that both
  // map to -1, the controls are refreshed and Change is called directly. Otherwise the selection
  // moves through SetItemIndex.
  if (index == ItemIndex()) {
    UpdateControls();
    Change();
  } else {
    SetItemIndex(index);
  }
  fSettingColor = false;
}

void TzbBarColorCombo::SetShowAutoColor(bool value) {
  if (value == fShowAutoColor) return;
  const bool old = fShowAutoColor;
  fShowAutoColor = value;
  fSettingColor = true;
  std::vector<std::string> items = Items();
  if (value)
    items.insert(items.begin(), fAutoColorText);
  else if (!items.empty())
    items.erase(items.begin());
  SetItems(items);
  // Only a row count still at its default follows the automatic entry: 16 becomes 17 when the
  // entry appears. A count set to 10 stays 10.
  if (DropDownCount == 16 + (old ? 1 : 0)) DropDownCount = 16 + (value ? 1 : 0);
  // The positions shift by one, so the current colour is looked up again.
  SetItemIndex(IndexOfColor(fColor));
  fSettingColor = false;
  UpdateControls();
}

void TzbBarColorCombo::SetAutoColor(TColor value) {
  if (value == fAutoColor) return;
  fAutoColor = value;
  // The automatic colour affects the selection only while its entry is shown.
  if (fShowAutoColor) {
    fSettingColor = true;
    SetItemIndex(IndexOfColor(fColor));
    fSettingColor = false;
  }
  UpdateControls();
}

void TzbBarColorCombo::SetAutoColorText(const std::string& value) {
  if (value == fAutoColorText) return;
  fAutoColorText = value;
  if (!fShowAutoColor) return;
  std::vector<std::string> items = Items();
  // The automatic text lives in the first entry only while that entry is shown. Otherwise it is
  // used the next time the entry is added.
  if (!items.empty()) items[0] = value;
  fSettingColor = true;
  SetItems(items);
  fSettingColor = false;
  UpdateControls();
}

void TzbBarColorCombo::SetCustomColorText(const std::string& value) {
  if (value == fCustomColorText) return;
  fCustomColorText = value;
  UpdateControls();
}

void TzbBarColorCombo::SetShowCustomColorButton(bool value) {
  if (value == fShowCustomColorButton) return;
  fShowCustomColorButton = value;
  UpdateControls();
}

void TzbBarColorCombo::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) {
  if (OnDrawItem) return TzbBarCustomCombo::DrawItem(canvas, index, rect, selected);
  const bool entry = index >= 0 && index < static_cast<int>(Items().size());
  // Index -1 is the edit part with no entry, where the custom text shows; its box takes fColor
  // through ColorOfIndex.
  const QString text = ToQString(entry ? Items()[index] : index < 0 ? fCustomColorText : std::string());
  // The edit part shows no box for the classic system colours (scroll bar to tool-tip background,
  // $FF000000 to $FF000018): they have no fixed look. Any other colour value gets its box.
  const auto value = static_cast<std::uint32_t>(fColor);
  const bool box = !(index < 0 && value >= 0xFF000000u && value <= 0xFF000018u);
  UseEntryColors(canvas, selected && !PaintingInEdit);
  TRect textRect = rect;
  // The colour box takes the left 30 pixels; the text starts after it.
  if (box) textRect.Left = rect.Left + 30;
  canvas.FillRect(textRect);
  TextCentered(canvas, textRect, textRect.Left + 1, text);
  if (box) {
    const TBrush saved = canvas.Brush;
    TRect b = Rect(rect.Left, rect.Top, textRect.Left, rect.Bottom);
    // An outer frame in the current brush colour and an inner frame in clBtnShadow surround the
    // colour fill.
    canvas.FrameRect(b);
    InflateRect(b, -1, -1);
    canvas.Brush.Color = clBtnShadow;
    canvas.FrameRect(b);
    InflateRect(b, -1, -1);
    canvas.Brush.Color = ColorOfIndex(index);
    canvas.FillRect(b);
    // The brush is restored, so the focus rectangle and later drawing use the entry's colours
    // again.
    canvas.Brush = saved;
  }
  // The focus rectangle is drawn only in the list, never in the edit part.
  if (selected && !PaintingInEdit) canvas.DrawFocusRect(rect);
}

void TzbBarColorCombo::MeasureItem(int index, int& height) {
  if (OnMeasureItem) return TzbBarCustomCombo::MeasureItem(index, height);
  height = ZeroHeight(BarManager()) + 4;
}

void TzbBarColorCombo::MeasureItemWidth(int index, int& width) {
  TzbBarCustomCombo::MeasureItemWidth(index, width);
  // Makes room for the 30-pixel colour box.
  width += 30;
}

void TzbBarColorCombo::PressCustomColorButton() {
  fCustomColorPending = true;
  // Keeps the colour at the moment of pressing; DoClick starts the dialog from it.
  fPendingColor = fColor;
}

void TzbBarColorCombo::DoClick() {
  TzbBarCustomCombo::DoClick();
  // The dialog runs only when no OnClick handler is set and the combo is not read-only. The
  // pending flag is cleared either way.
  if (!OnClick && !ReadOnly) {
    TColor c = fCustomColorPending ? fPendingColor : fColor;
    if (RunColorDialog(c)) SetColor(c);
  }
  fCustomColorPending = false;
}

// ---------------------------------------------------------------- colour combo control

TzbBarColorCombo& TzbBarColorComboControl::ColorCombo() const { return static_cast<TzbBarColorCombo&>(Item()); }

void TzbBarColorComboControl::Paint(const TRect& r, int view) {
  TRect combo = r;
  // Cleared first, so a button that is not drawn also leaves nothing for BeforeClick to hit.
  fButtonInner = TRect{};
  if (ColorCombo().ShowCustomColorButton()) {
    const int b = CustomButtonWidth(r.Height());
    // The button is drawn only if it takes less than half the control's width; otherwise the whole
    // width stays with the combo.
    if (b < r.Width() / 2) {
      combo.Right -= b;
      const TRect strip = Rect(combo.Right, r.Top, r.Right, r.Bottom);
      const bool selected = IsDrawnSelected();
      Parent().Manager().PainterClass().DrawColorComboButton(*this, Parent().Canvas(), strip, fButtonInner,
                                                             selected || fButtonHeld, fButtonHeld);
    }
  }
  TzbBarComboControl::Paint(combo, view);
}

void TzbBarColorComboControl::ClickCustomButton() {
  TzbBarColorCombo& item = ColorCombo();
  TCustomzbBarControl* w = Window();
  const bool inMenu = Parent().IsMenuWindow();
  item.PressCustomColorButton();
  // In a menu, the whole menu closes before the dialog opens. On a bar, the button stays drawn as
  // held while the dialog runs.
  if (inMenu && w) {
    w->HideAll();
  } else {
    fButtonHeld = true;
    Parent().RepaintControl(*this);
  }
  // The dialog may rebuild the bar or free the item: a weak link tells whether this control
  // still exists (a new control at the same address is not taken for it).
  TzxObjectLink* self = inMenu ? nullptr : AddObjectLink(this);
  item.DirectClick();
  // In a menu no link was taken, so nothing is repainted after the dialog.
  if (!self) return;
  const bool alive = self->Target != nullptr;
  RemoveObjectLink(self);
  if (!alive) return;
  fButtonHeld = false;
  Parent().RepaintControl(*this);
}

void TzbBarColorComboControl::BeforeClick(bool byMouse) {
  if (byMouse && !IsRectEmpty(fButtonInner)) {
    if (TCustomzbBarControl* w = Window()) {
      const TPoint p = w->ScreenToClient(BarCursorPos());
      TRect hit = fButtonInner;
      // The hit area reaches one pixel beyond the drawn button.
      InflateRect(hit, 1, 1);
      if (PtInRect(hit, p)) {
        ClickCustomButton();
        return;
      }
    }
  }
  TzbBarComboControl::BeforeClick(byMouse);
}

bool TzbBarColorComboControl::EditKeyDown(QKeyEvent& e) {
  // Ctrl+Enter leaves the editor and opens the custom-colour dialog; the key is reported as
  // handled.
  if ((e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && (e.modifiers() & Qt::ControlModifier)) {
    SetFocused(false, true);
    ClickCustomButton();
    return true;
  }
  return TzbBarComboControl::EditKeyDown(e);
}

// ---------------------------------------------------------------- font-name combo

std::function<bool(std::string&)> TzbBarFontNameCombo::RunFontDialog = [](std::string& family) {
  QFontDialog& dialog = SharedFontDialog();
  // Only the name changes: the size and style stay as chosen last.
  QFont font = dialog.currentFont();
  // The family is set on the font last chosen, so the size and style carry over.
  font.setFamily(ToQString(family));
  dialog.setCurrentFont(font);
  if (!RunSharedComboDialog(dialog)) return false;
  family = FromQString(dialog.currentFont().family());
  return true;
};

TzbBarFontNameCombo::TzbBarFontNameCombo(TzbBarManager& manager) : TzbBarCustomCombo(manager) {
  // A sorted list of 12 rows and a width of 160, filled once at creation.
  DropDownCount = 12;
  fHideEditor = true;
  SetGlyph(ComboKindGlyph("font"));
  SetSorted(true);
  FillFontList();
  SetWidth(160);
}

bool TzbBarFontNameCombo::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarCustomCombo::InheritsFrom(c);
}

void TzbBarFontNameCombo::FillFontList() {
  std::set<std::string> seen;
  std::vector<std::string> names;
  fTrueType.clear();
  for (const QString& family : QFontDatabase::families()) {
    // Names are cut to 32 characters and duplicates are skipped after the cut, so two families
    // sharing their first 32 characters appear once. Scalability is tested on the full family
    // name.
    const std::string name = FromQString(family.left(32));
    if (name.empty() || !seen.insert(name).second) continue;
    names.push_back(name);
    if (QFontDatabase::isSmoothlyScalable(family)) fTrueType.insert(name);
  }
  SetItems(names);
}

bool TzbBarFontNameCombo::IsTrueType(int index) const {
  // Looked up by name, so the mark stays right after sorting.
  return index >= 0 && index < static_cast<int>(Items().size()) && fTrueType.count(Items()[index]) > 0;
}

bool TzbBarFontNameCombo::BeingEdited() const { return AnyLinkFocused(*this); }

void TzbBarFontNameCombo::SetText(const std::string& value) {
  std::string text = value;
  // While the combo is being edited, a non-empty name that is not in the list is ignored. A known
  // name is replaced by the entry's own text as stored; an empty text passes through.
  if (BeingEdited()) {
    const int index = FindEntry(value);
    if (index < 0 && !value.empty()) return;
    if (index >= 0) text = Items()[index];
  }
  TzbBarCustomCombo::SetText(text);
}

QImage TzbBarFontNameCombo::TrueTypeSign(bool trueType) {
  QImage sign(13, 13, QImage::Format_ARGB32);
  sign.fill(Qt::transparent);
  QPainter p(&sign);
  auto letterT = [&p](int x, int y, const QColor& color) {
    // A T: a 7 by 2 bar with a 2 by 9 stem starting 2 pixels in.
    p.fillRect(x, y, 7, 2, color);
    p.fillRect(x + 2, y, 2, 9, color);
  };
  // Scalable fonts get two offset Ts, grey and black. Others get a framed navy T.
  if (trueType) {
    letterT(0, 0, QColor(128, 128, 128));
    letterT(5, 3, QColor(0, 0, 0));
  } else {
    p.setPen(QColor(0, 0, 0));
    p.drawRect(1, 1, 10, 10);
    letterT(3, 3, QColor(0, 0, 128));
  }
  return sign;
}

void TzbBarFontNameCombo::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) {
  // The edit part, with an index below 0, is drawn by the base combo.
  if (OnDrawItem || index < 0) return TzbBarCustomCombo::DrawItem(canvas, index, rect, selected);
  UseEntryColors(canvas, selected && !PaintingInEdit);
  canvas.FillRect(rect);
  const QImage sign = TrueTypeSign(IsTrueType(index));
  canvas.Draw(rect.Left, rect.Top + (rect.Height() - sign.height()) / 2, sign);
  const QString name = index < static_cast<int>(Items().size()) ? ToQString(Items()[index]) : QString();
  TextCentered(canvas, rect, rect.Left + sign.width() + 2, name);
  if (selected && !PaintingInEdit) canvas.DrawFocusRect(rect);
}

void TzbBarFontNameCombo::MeasureItemWidth(int index, int& width) {
  TzbBarCustomCombo::MeasureItemWidth(index, width);
  // Room for the 13-pixel sign and a one-pixel gap.
  width += 13 + 1;
}

void TzbBarFontNameCombo::DoClick() {
  TzbBarCustomCombo::DoClick();
  if (OnClick || ReadOnly) return;
  // The dialog starts from the combo's current text.
  std::string family = Text();
  if (RunFontDialog(family)) SetText(family);
}

// ---------------------------------------------------------------- image combo

std::function<bool(QDialog&)> TzbBarImageCombo::RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

TzbBarImageCombo::TzbBarImageCombo(TzbBarManager& manager) : TzbBarCustomCombo(manager) {
  fHideEditor = true;
  SetGlyph(ComboKindGlyph("image"));
}

TzbBarImageCombo::~TzbBarImageCombo() {
  // Gives back the change link so the list stops calling this combo.
  if (fImages) fImages->RemoveChangeLink(fImagesLink);
}

bool TzbBarImageCombo::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarCustomCombo::InheritsFrom(c);
}

void TzbBarImageCombo::SetImages(TzbSideBarImageList* value) {
  if (value == fImages) return;
  if (fImages) fImages->RemoveChangeLink(fImagesLink);
  fImages = value;
  fImagesLink = 0;
  if (fImages)
    fImagesLink = fImages->AddChangeLink([this] { ImagesChanged(); },
                                         [this] {
                                           fImages = nullptr;
                                           fImagesLink = 0;
                                           ImagesChanged();
                                         });
  ImagesChanged();
}

void TzbBarImageCombo::ImagesChanged() {
  // During loading the layout is not rebuilt for each change.
  if (!IsLoading()) LayoutChanged();
}

int TzbBarImageCombo::ImageIndexes(int index) const {
  if (index < 0 || index >= static_cast<int>(fImageObjects.size())) return -1;
  // Numbers are stored plus one, so the 0 that fills a grown vector reads as no image. A stored 5
  // gives 4; a stored 0 gives -1.
  return fImageObjects[index] - 1;
}

void TzbBarImageCombo::SetImageIndexes(int index, int value) {
  if (index < 0 || index >= static_cast<int>(Items().size())) return;
  // The vector grows only when needed, up to the number of entries.
  if (fImageObjects.size() < Items().size()) fImageObjects.resize(Items().size(), 0);
  fImageObjects[index] = value + 1;
  if (index == ItemIndex()) UpdateControls();
}

void TzbBarImageCombo::SetShowText(bool value) {
  if (value == fShowText) return;
  fShowText = value;
  UpdateControls();
}

void TzbBarImageCombo::SetSorted(bool value) {
  const std::vector<std::string> before = Items();
  std::vector<int> objects = fImageObjects;
  objects.resize(before.size(), 0);
  TzbBarCustomCombo::SetSorted(value);
  std::vector<bool> used(before.size(), false);
  fImageObjects.assign(Items().size(), 0);
  // Each new position takes the image of the first unused old entry with the same text, so
  // duplicates keep their order. For example, ["b","a"] with images [2,1], once sorted, becomes
  // ["a","b"] with [1,2].
  for (size_t i = 0; i < Items().size(); ++i)
    for (size_t j = 0; j < before.size(); ++j)
      if (!used[j] && before[j] == Items()[i]) {
        used[j] = true;
        fImageObjects[i] = objects[j];
        break;
      }
  UpdateControls();
}

void TzbBarImageCombo::EntryInserted(int index) {
  // The new entry has no image; the later entries take theirs along.
  if (index < static_cast<int>(fImageObjects.size())) fImageObjects.insert(fImageObjects.begin() + index, 0);
}

void TzbBarImageCombo::SetItems(const std::vector<std::string>& items) {
  // A new list drops every image number.
  fImageObjects.clear();
  TzbBarCustomCombo::SetItems(items);
}

std::vector<int> TzbBarImageCombo::WriteImageIndexes() const {
  std::vector<int> values;
  for (int i = 0; i < static_cast<int>(Items().size()); ++i) values.push_back(ImageIndexes(i));
  return values;
}

void TzbBarImageCombo::ReadImageIndexes(const std::vector<int>& values) {
  // Only as many values as there are entries are used, so the entries must be loaded first.
  const int n = std::min(static_cast<int>(values.size()), static_cast<int>(Items().size()));
  for (int i = 0; i < n; ++i) SetImageIndexes(i, values[i]);
}

void TzbBarImageCombo::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) {
  // Without images the base combo draws the entry.
  if (OnDrawItem || !fImages) return TzbBarCustomCombo::DrawItem(canvas, index, rect, selected);
  UseEntryColors(canvas, selected && !PaintingInEdit);
  canvas.FillRect(rect);
  const int w = fImages->Width(), h = fImages->Height();
  const int image = index >= 0 ? ImageIndexes(index) : -1;
  const bool valid = fImages->IsValid(image);
  // With text shown, the image sits at the left; without it, the image is centred.
  const int left = fShowText ? rect.Left + 1 : rect.Left + (rect.Width() - w) / 2;
  TRect cell = Bounds(left, rect.Top + (rect.Height() - h) / 2, w, h);
  if (valid)
    fImages->Draw(canvas, cell.Left, cell.Top, image);
  else if (!AnyLinkFocused(*this))
    cell.Right = cell.Left;
  if (fShowText) {
    const bool entry = index >= 0 && index < static_cast<int>(Items().size());
    const QString text = ToQString(entry ? Items()[index] : index < 0 ? Text() : std::string());
    TextCentered(canvas, rect, cell.Right + 2, text);
  }
  if (selected && !PaintingInEdit) canvas.DrawFocusRect(rect);
}

void TzbBarImageCombo::MeasureItem(int index, int& height) {
  TzbBarCustomCombo::MeasureItem(index, height);
  // Entries are at least the image height plus 2.
  if (!OnMeasureItem && fImages) height = std::max(height, fImages->Height() + 2);
}

void TzbBarImageCombo::MeasureItemWidth(int index, int& width) {
  TzbBarCustomCombo::MeasureItemWidth(index, width);
  if (!fImages) return;
  // Without text, the width is just the image plus 2.
  if (!fShowText) width = 0;
  width += fImages->Width() + 2;
}

// Rows are capped at DropDownCount; a longer list scrolls.
int TzbBarImageCombo::DialogRows() const { return std::min(static_cast<int>(Items().size()), DropDownCount); }

void TzbBarImageCombo::DoClick() {
  TzbBarCustomCombo::DoClick();
  if (!OnClick && !ReadOnly) ShowSelectionDialog();
}

void TzbBarImageCombo::ShowSelectionDialog() {
  QDialog dialog;
  dialog.setWindowTitle(BarQText("Select item"));
  dialog.setFont(BarManager().BarFont());
  const QFontMetrics fm(dialog.font());
  // The buttons are 12 widths of "0" wide and 5/3 of a line high, with a quarter of that height as
  // margin. A 15-pixel line gives h = 25 and m = 6.
  const int u = fm.horizontalAdvance(QLatin1Char('0')) * 12;
  const int h = MulDiv(fm.height(), 5, 3);
  const int m = h / 4;
  auto* list = new QListWidget(&dialog);
  list->setItemDelegate(NewComboListDelegate(*this, list));
  list->setUniformItemSizes(false);
  for (const std::string& s : Items()) list->addItem(ToQString(s));
  int entryHeight = 0;
  MeasureItem(0, entryHeight);
  const int frame = 2 * list->frameWidth();
  // At least tall enough for both buttons with their margin.
  const int clientHeight = std::max(entryHeight * DialogRows(), m + 2 * h);
  const int clientWidth = GetDropDownWidth() - 4;
  list->setGeometry(m, m, clientWidth + frame, clientHeight + frame);
  list->setCurrentRow(ItemIndex());
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* ok = new QPushButton(BarQText("OK"), &dialog);
  auto* cancel = new QPushButton(BarQText("Cancel"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  const int width = list->width() + u + 3 * m;
  dialog.setFixedSize(width, list->height() + 2 * m);
  ok->setGeometry(width - m - u, m, u, h);
  cancel->setGeometry(width - m - u, m + h + m, u, h);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  // When accepted, the list's current row becomes the selection; a list with no current row gives
  // -1.
  if (RunDialog(dialog)) SetItemIndex(list->currentRow());
}

// ---------------------------------------------------------------- image combo control

int TzbBarImageComboControl::GetHeight() const {
  int h = TzbBarComboControl::GetHeight();
  const auto& combo = static_cast<const TzbBarImageCombo&>(Item());
  // Only on horizontal bars outside menus is the control made at least as tall as an image plus 6.
  if (combo.Images() && !Parent().IsMenuWindow() && !Parent().IsVertical()) h = std::max(h, combo.Images()->Height() + 6);
  return h;
}

}  // namespace zyn
