/*
 * Holds the recorded pages of a print job together with their shared resource table, paper
 * settings, margins, header and footer, and writes all of it to a stream and reads it back. Each
 * page owns an object list, and its change callbacks (set in ConnectPage) lead back to the list,
 * which reports to its events through HeldBack or Send. The header and footer each draw three
 * captions (left, centre, right), with page tokens replaced, plus an optional rule line. Loading
 * parses the whole stream into local objects first and swaps them in only afterwards, between
 * BeginUpdate and EndUpdate; EndUpdate reports the page count and a page change once the outermost
 * update ends.
 */
#include "print/GmPageList.h"

#include "model/base/Cp1252.h"
#include "print/GmCanvas.h"
#include "print/GmFontMapper.h"

#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace zyn {

namespace {
// Written first and checked first on load; a stream that does not start with it is rejected with
// EReadError.
constexpr std::int32_t kPageStreamIdent = 0x4C504D47;  // "GMPL"
// Loading accepts this exact version and no other.
constexpr std::int32_t kPageStreamVersion = 1;
// The largest page read from a stream: five metres, beyond any plotter roll.
constexpr TGmExtended kMaxPageInches = 200;

}  // namespace

// ---- header and footer

TGmHeaderFooterCaption::TGmHeaderFooterCaption() {
  // Every caption starts with this font until SetFont or loading replaces it.
  fFont.Name = "Arial";
  fFont.Size = 12;
}

// An unchanged caption returns early, so no change event is sent.
void TGmHeaderFooterCaption::SetCaption(const std::string& caption) {
  if (caption == fCaption) return;
  fCaption = caption;
  Changed();
}

// Unlike SetCaption, this always reports a change, even when the font is the same.
void TGmHeaderFooterCaption::SetFont(const TGmFont& font) {
  fFont.Assign(font);
  Changed();
}

TGmHeaderFooter::TGmHeaderFooter() {
  // A change to any of the three captions is reported as a change of the whole header or footer.
  for (auto& c : fCaptions) c.SetOnChange([this] { Changed(); });
  fPen.Color = GmBlack;
  fPen.Width = 1;
  fPen.Mode = pmCopy;
}

void TGmHeaderFooter::SetShowLine(bool v) {
  if (v == fShowLine) return;
  fShowLine = v;
  Changed();
}

void TGmHeaderFooter::SetVisible(bool v) {
  if (v == fVisible) return;
  fVisible = v;
  Changed();
}

// The font with the largest size among the three captions sets the band height, and empty captions
// count too. On a tie the earlier caption wins because the comparison is strict: sizes 10, 14, 14
// pick index 1.
TGmExtended TGmHeaderFooter::Height(TGmMeasurement unit) const {
  int largest = 0;
  for (int i = 1; i < 3; ++i)
    if (fCaptions[i].Font().Size > fCaptions[largest].Font().Size) largest = i;
  return ConvertValue(gmInches, unit, FontHeightInches(fCaptions[largest].Font()));
}

void TGmHeaderFooter::Draw(QPainter& painter, const TGmPageList& list, TGmExtended w, TGmExtended h,
                           const TGmDrawContext& ctx) const {
  // An invisible header or footer draws neither captions nor line.
  if (!fVisible) return;
  const TGmMargins& m = list.Margins();
  const TGmExtended height = Height();
  QRect r;
  // A header band runs from the top margin down by Height(). A footer band ends at the bottom
  // margin. For example, on an 11.69-inch page with a 0.5-inch bottom margin and a height of 0.2,
  // the footer spans 10.99 to 11.19 inches.
  if (IsHeader())
    r.setCoords(GmPixels(m.Left().AsInches(), ctx.PpiX), GmPixels(m.Top().AsInches(), ctx.PpiY),
                GmPixels(w - m.Right().AsInches(), ctx.PpiX), GmPixels(m.Top().AsInches() + height, ctx.PpiY));
  else
    r.setCoords(GmPixels(m.Left().AsInches(), ctx.PpiX), GmPixels(h - m.Bottom().AsInches() - height, ctx.PpiY),
                GmPixels(w - m.Right().AsInches(), ctx.PpiX), GmPixels(h - m.Bottom().AsInches(), ctx.PpiY));
  // r holds the corner pixels as coordinates: left, top, right, bottom as computed.
  const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
  TGmFontMapper& mapper = TGmFontMapper::Instance();
  for (int i = 0; i < 3; ++i) {
    const TGmHeaderFooterCaption& c = fCaptions[i];
    if (c.Caption().empty()) continue;
    const std::string text = ReplacePageTokens(c.Caption(), ctx.PageNumber, ctx.PageCount);
    const TGmPoint ext = mapper.TextExtentInches(c.Font(), text);
    const int tw = GmPixels(ext.X, ctx.PpiX), th = GmPixels(ext.Y, ctx.PpiY);
    // The left caption starts at the band's left edge and the right caption ends at its right
    // edge. The centre caption is centred: with left 300, right 4656 and a width of 1000, x is
    // (300+4656-1000)/2 = 1978.
    const int x = i == 0 ? left : i == 1 ? (left + right - tw) / 2 : right - tw;
    // In a header the text sits on the band's bottom edge, and in a footer it hangs from the top,
    // so the text always faces away from the page body.
    const int y = IsHeader() ? bottom - th : top;
    mapper.TextOutMapped(painter, c.Font(), ctx.PpiX, x, y, ctx.ForScreen, text);
  }
  if (fShowLine) {
    // Saving and restoring the painter keeps the rule line's pen from affecting anything drawn
    // later.
    painter.save();
    ApplyPen(fPen, painter, ctx.PpiX);
    // The rule lies between the text and the page body: at the header's bottom, or at the footer's
    // top.
    const int y = IsHeader() ? bottom : top;
    painter.drawLine(left, y, right, y);
    painter.restore();
  }
}

// Caption texts are stored under T plus the letters L, C and R. Each caption's font list is
// flattened into this one list, with every key prefixed by the caption letter and split at the
// first '='. For example, a font line SZ=12 of the centre caption becomes key CSZ with value 12.
void TGmHeaderFooter::SaveToValueList(TGmValueList& list) const {
  list.WriteBool("V", fVisible);
  list.WriteBool("SL", fShowLine);
  list.WriteString("PN", PenToText(fPen));
  static const char* names[3] = {"L", "C", "R"};
  for (int i = 0; i < 3; ++i) {
    TGmValueList f;
    FontToValueList(fCaptions[i].Font(), f);
    list.WriteString(std::string("T") + names[i], fCaptions[i].Caption());
    for (const std::string& line : f.Lines())
      list.SetRaw(names[i] + line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
  }
}

// Missing keys default to hidden and to showing the line. The pen is replaced only when a PN entry
// exists.
void TGmHeaderFooter::LoadFromValueList(const TGmValueList& list) {
  fVisible = list.ReadBool("V", false);
  fShowLine = list.ReadBool("SL", true);
  std::string pen;
  if (list.RawValue("PN", pen)) TextToPen(fPen, list.ReadString("PN", ""));
  static const char* names[3] = {"L", "C", "R"};
  for (int i = 0; i < 3; ++i) {
    TGmValueList f;
    // Only these six prefixed font keys are gathered back into a font list for each caption.
    for (const char* key : {"CL", "ST", "FA", "SZ", "CS", "FN"}) {
      std::string v;
      if (list.RawValue(std::string(names[i]) + key, v)) f.SetRaw(key, v);
    }
    fCaptions[i].SetCaption(list.ReadString(std::string("T") + names[i], ""));
    fCaptions[i].SetFont(FontFromValueList(f));
  }
}

// ---- margins

TGmMargins::TGmMargins() {
  // Each side starts at half an inch. While Assign runs, a side's change notice is suppressed.
  for (TGmValue* v : {&fLeft, &fTop, &fRight, &fBottom}) {
    v->SetInches(0.5L);
    v->SetOnChange([this] {
      if (fOnChange && !fAssigning) fOnChange();
    });
  }
}

// The flag turns the four side updates into a single notification at the end. That notification is
// sent even when no value changed.
void TGmMargins::Assign(const TGmMargins& source) {
  fAssigning = true;
  fLeft.SetInches(source.fLeft.AsInches());
  fTop.SetInches(source.fTop.AsInches());
  fRight.SetInches(source.fRight.AsInches());
  fBottom.SetInches(source.fBottom.AsInches());
  fAssigning = false;
  if (fOnChange) fOnChange();
}

// Each side notifies on its own here, so one call can report up to four changes.
void TGmMargins::SetMargins(TGmExtended left, TGmExtended top, TGmExtended right, TGmExtended bottom) {
  fLeft.SetInches(left);
  fTop.SetInches(top);
  fRight.SetInches(right);
  fBottom.SetInches(bottom);
}

void TGmMargins::SetClipMargins(bool clip) {
  if (clip == fClipMargins) return;
  fClipMargins = clip;
  if (fOnChange) fOnChange();
}

// Each edge is rounded to whole pixels. For example, an 8.26-inch page with 0.5-inch margins at
// 600 ppi gives a left edge of 300 and a right edge of round(7.76*600) = 4656. The painter is
// clipped only when clipping is on, but the rectangle is returned either way.
QRectF TGmMargins::Clip(TGmExtended pageWidth, TGmExtended pageHeight, TGmExtended ppiX, TGmExtended ppiY,
                        QPainter& painter, Qt::ClipOperation operation) const {
  const auto px = [](TGmExtended inches, TGmExtended ppi) { return std::round(static_cast<double>(inches * ppi)); };
  const double left = px(fLeft.AsInches(), ppiX), top = px(fTop.AsInches(), ppiY);
  const double right = px(pageWidth - fRight.AsInches(), ppiX), bottom = px(pageHeight - fBottom.AsInches(), ppiY);
  const QRectF r(left, top, right - left, bottom - top);
  if (fClipMargins) painter.setClipRect(r, operation);
  return r;
}

// Indices 0 to 2 are left, top and right; 3 and any other value give bottom.
TGmValue& TGmMargins::Side(int index) {
  switch (index) {
    case 0:
      return fLeft;
    case 1:
      return fTop;
    case 2:
      return fRight;
    default:
      return fBottom;
  }
}

// Reads and writes one margin in the unit chosen by ValueMeasurement, going through the float
// type.
float TGmMarginValues::Get(int side) const {
  return static_cast<float>(fMargins.Side(side).AsUnit(ValueMeasurement));
}

void TGmMarginValues::Set(int side, float value) { fMargins.Side(side).SetUnit(ValueMeasurement, value); }

// ---- page

TGmPage::TGmPage(TGmPageList* list) : fList(list) {
  // Any change in the object list is reported as a change of this page.
  fObjects.SetOnChange([this] { Changed(); });
}

void TGmPage::SetOrientation(bool landscape) {
  const TGmExtended small = GmMin(fWidth, fHeight), large = GmMax(fWidth, fHeight);
  fWidth = landscape ? large : small;
  fHeight = landscape ? small : large;
  fLandscape = landscape;
  if (fOnOrientation) fOnOrientation();
}

void TGmPage::SetSize(TGmExtended width, TGmExtended height) {
  fWidth = width;
  fHeight = height;
  Changed();
}

// The number is found by a linear search and counts from 1. It is 0 when the page has no list or
// is not in it.
int TGmPage::PageNumber() const {
  if (!fList) return 0;
  for (int i = 0; i < fList->Count(); ++i)
    if (fList->fPages[static_cast<size_t>(i)].get() == this) return i + 1;
  return 0;
}

void TGmPage::SetRichText(TGmRichEdit& source, int first, int last, TGmMeasurement unit, const TGmRect& rect,
                          bool wrapAtRight) {
  // Without a page list there is no resource table to register the rich text in, so the call does
  // nothing.
  TGmResourceTable* table = fList ? &fList->Resources() : nullptr;
  if (!table) return;
  // A rich edit from a different source is released from the table before the new source is added.
  if (fRtf.RichEdit && fRtf.RichEdit != &source) table->RichEdits().Release(*fRtf.RichEdit);
  fRtf.ResourceTable = table;
  fRtf.RichEdit = table->RichEdits().Add(source);
  fRtf.First = first;
  fRtf.Last = last;
  fRtf.WrapAtRight = wrapAtRight;
  fRtf.Rect.SetInches(ConvertGmRect(rect, unit, gmInches));
  Changed();
}

TGmBaseObject* TGmPage::AddObject(std::unique_ptr<TGmBaseObject> object) {
  TGmBaseObject* o = fObjects.Add(std::move(object));
  Changed();
  return o;
}

// The point is measured in 600-ppi pixels against half-open bounds. Later objects overwrite
// earlier matches, so the one drawn last wins. For example, 1 by 2 inches tests pixel (600, 1200).
TGmVisibleObject* TGmPage::ObjectAt(TGmMeasurement unit, TGmExtended x, TGmExtended y) const {
  const int px = static_cast<int>(GmRound(ConvertValue(unit, gmInches, x) * 600));
  const int py = static_cast<int>(GmRound(ConvertValue(unit, gmInches, y) * 600));
  TGmVisibleObject* found = nullptr;
  for (const auto& o : fObjects.Items()) {
    auto* v = dynamic_cast<TGmVisibleObject*>(o.get());
    if (!v) continue;
    const TGmIntRect r = RectFromCorners(v->GetBounds(600));
    if (px >= r.Left && px < r.Right && py >= r.Top && py < r.Bottom) found = v;
  }
  return found;
}

// Drawing order is rich text first, then objects in list order, then header and footer on top.
void TGmPage::Draw(QPainter& painter, TGmExtended ppiX, TGmExtended ppiY, bool forScreen) const {
  TGmDrawContext ctx;
  ctx.PageNumber = PageNumber();
  ctx.PpiX = ppiX;
  ctx.PpiY = ppiY;
  ctx.PageCount = fList ? fList->Count() : 1;
  ctx.ForScreen = forScreen;
  if (fRtf.RichEdit) {
    // In twips: the right edge ten times as far unless the lines wrap at it, the bottom edge one
    // twip lower.
    const TGmRect inches = fRtf.Rect.AsInches();
    const TGmExtended right = fRtf.WrapAtRight ? inches.Right : inches.Right * 10;
    const TGmExtended bottom = inches.Bottom + 1.0L / 1440;
    const QRect r(QPoint(GmPixels(inches.Left, ppiX), GmPixels(inches.Top, ppiY)),
                  QPoint(GmPixels(right, ppiX) - 1, GmPixels(bottom, ppiY) - 1));
    fRtf.RichEdit->FormatRange(painter, r, ppiX, ppiY, fRtf.First, fRtf.Last);
  }
  // DrawObject leaves out non-printable objects when the target is paper.
  for (const auto& o : fObjects.Items()) o->DrawObject(painter, ctx);
  if (!fList) return;
  if (fShowHeader) fList->Header().Draw(painter, *fList, fWidth, fHeight, ctx);
  if (fShowFooter) fList->Footer().Draw(painter, *fList, fWidth, fHeight, ctx);
}

// Page settings come first, then the object count, then each object's type number and block. The
// rich text is stored as its index in the resource table.
void TGmPage::SaveToStream(TStream& stream) const {
  TGmValueList v;
  v.WriteFloat("W", fWidth);
  v.WriteFloat("H", fHeight);
  v.WriteBool("OR", fLandscape);
  v.WriteBool("SH", fShowHeader);
  v.WriteBool("SF", fShowFooter);
  // When there is no rich text the RE key is absent, and loading then sees -1.
  if (fRtf.RichEdit && fList) {
    v.WriteInteger("RE", fList->Resources().RichEdits().IndexOfItem(fRtf.RichEdit));
    v.WriteInteger("RF", fRtf.First);
    v.WriteInteger("RL", fRtf.Last);
    v.WriteRect("RR", fRtf.Rect.AsInches());
    v.WriteBool("RW", fRtf.WrapAtRight);
  }
  TGmWriter w(stream);
  w.WriteValueList(v);
  w.WriteInteger(fObjects.Count());
  for (const auto& o : fObjects.Items()) o->SaveToStream(stream);
}

void TGmPage::LoadFromStream(TStream& stream, TGmResourceTable& table) {
  TGmReader r(stream);
  TGmValueList v;
  r.ReadValueList(v);
  fWidth = v.ReadFloat("W", 8.26L);
  fHeight = v.ReadFloat("H", 11.69L);
  // The comparisons are written so that a NaN size fails them too. Negative sizes and sizes above
  // the limit are rejected before anything else is read.
  if (!(fWidth >= 0 && fWidth <= kMaxPageInches && fHeight >= 0 && fHeight <= kMaxPageInches))
    throw EReadError(Ansi("Ungültige Seitengröße im Seitendatenstrom"));
  fLandscape = v.ReadBool("OR", false);
  fShowHeader = v.ReadBool("SH", true);
  fShowFooter = v.ReadBool("SF", true);
  const int rich = v.ReadInteger("RE", -1);
  if (rich != -1) {
    fRtf.ResourceTable = &table;
    // The index is resolved in the table being loaded. An index with no item aborts the whole
    // load.
    fRtf.RichEdit = table.RichEdits().Item(rich);
    if (!fRtf.RichEdit) throw EReadError(Ansi("Verweis auf fehlenden formatierten Text im Seitendatenstrom"));
    fRtf.First = v.ReadInteger("RF", 0);
    fRtf.Last = v.ReadInteger("RL", -1);
    fRtf.Rect.SetInches(v.ReadRect("RR", {}));
    fRtf.WrapAtRight = v.ReadBool("RW", true);
  }
  // Each object takes at least its type number and a block length.
  const std::int32_t n = r.ReadCount(8);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t type = r.ReadInteger();
    // Create returns nothing for an unknown type number, and the reader then skips that object's
    // block.
    std::unique_ptr<TGmBaseObject> o = TGmBaseObject::Create(type, &table);
    if (!o) {
      r.ReadBlock();  // an object of a kind this reader does not know is skipped
      continue;
    }
    o->LoadFromStream(stream);
    // Visible objects are linked to the page list so that Move can reorder them later.
    if (auto* vis = dynamic_cast<TGmVisibleObject*>(o.get())) vis->SetPageList(fList);
    fObjects.Add(std::move(o));
  }
}

// ---- page list

TGmPageList::TGmPageList()
    : fResources(std::make_unique<TGmResourceTable>()), fCanvas(std::make_unique<TGmCanvas>(*this)) {
  // The paper size is computed before any page exists. Changes to the header, footer and margins
  // are routed to their own events.
  RecomputePaperSize();
  ConnectResources(*fResources);
  fHeader.SetOnChange([this] { HeldBack(fEvents.OnHeaderFooterChanged); });
  fFooter.SetOnChange([this] { HeldBack(fEvents.OnHeaderFooterChanged); });
  fMargins.SetOnChange([this] { HeldBack(fEvents.OnMarginsChanged); });
}

TGmPageList::~TGmPageList() = default;

// A custom paper size keeps its stored width and height. Named sizes are looked up and swapped for
// landscape.
void TGmPageList::RecomputePaperSize() {
  if (fPaperSize == Custom) return;
  TGmPoint p = PaperSizeInches(fPaperSize);
  if (fOrientation == gmLandscape) GmSwap(p.X, p.Y);
  fPaperWidth = p.X;
  fPaperHeight = p.Y;
}

void TGmPageList::ConnectResources(TGmResourceTable& table) {
  // Requests for a rich edit go to the list's event, and yield null when no handler is set.
  table.RichEdits().OnNeedRichEdit = [this]() -> std::unique_ptr<TGmRichEdit> {
    return fEvents.OnNeedRichEdit ? fEvents.OnNeedRichEdit() : nullptr;
  };
}

void TGmPageList::PageChanged() { HeldBack(fEvents.OnPageChanged); }

void TGmPageList::ConnectPage(TGmPage* page) {
  page->SetOnChange([this] { PageChanged(); });
  page->SetOnOrientation([this] { PageChanged(); });
}

TGmPage* TGmPageList::InsertPage(int index) {
  auto page = std::make_unique<TGmPage>(this);
  // The orientation is set first and then overwritten by the paper size, which RecomputePaperSize
  // has already turned to match.
  page->SetOrientation(fOrientation == gmLandscape);
  RecomputePaperSize();
  page->SetSize(fPaperWidth, fPaperHeight);
  ConnectPage(page.get());
  TGmPage* raw = page.get();
  // An index below 0 or at or past the count appends the page.
  if (index < 0 || index >= Count())
    fPages.push_back(std::move(page));
  else
    fPages.insert(fPages.begin() + index, std::move(page));
  HeldBack(fEvents.OnPageCountChanged);
  HeldBack(fEvents.OnPageChanged);
  // The last page becomes current, even when the new page was inserted in the middle.
  SetCurrentPage(Count());
  Send(fEvents.OnNewPage);
  return raw;
}

void TGmPageList::Clear(bool noFirstPage, bool clearResources) {
  // The canvas forgets its last object before the pages holding the objects are destroyed.
  fCanvas->ForgetLastObject();
  fPages.clear();
  fCurrentPage = 0;
  if (clearResources) fResources->Clear();
  // Unless told otherwise, Clear leaves a single empty page, which is current.
  if (!noFirstPage) {
    fCurrentPage = 1;
    AddPage();
  }
  Send(fEvents.OnCleared);
}

TGmPage* TGmPageList::GetPage(int number) const {
  // Page numbers count from 1; any other number throws std::out_of_range.
  if (number < 1 || number > Count())
    throw std::out_of_range("Listenindex überschreitet das Maximum (" + std::to_string(number) + ")");
  return fPages[static_cast<size_t>(number - 1)].get();
}

void TGmPageList::SetCurrentPage(int number) {
  // Same or out-of-range numbers are ignored without an event.
  if (number == fCurrentPage || number < 1 || number > Count()) return;
  fCurrentPage = number;
  Send(fEvents.OnCurrentPageChanged);
}

void TGmPageList::EndUpdate() {
  // An unbalanced EndUpdate is ignored. Events fire only when the outermost update ends.
  if (fUpdateCount <= 0) return;
  if (--fUpdateCount == 0) {
    Send(fEvents.OnPageCountChanged);
    Send(fEvents.OnPageChanged);
  }
}

TGmBaseObject* TGmPageList::AddObject(std::unique_ptr<TGmBaseObject> object, TGmCoordsRelative relativeTo) {
  // An object always lands on a page; one is created if the list is empty.
  if (fPages.empty()) AddPage();
  TGmPoint shift{};
  switch (relativeTo) {
    case gmFromPrinterMargins:
      if (PrinterMargins) shift = PrinterMargins(fOrientation);
      break;
    case gmFromUserMargins:
      shift = {fMargins.Left().AsInches(), fMargins.Top().AsInches()};
      break;
    case gmFromHeaderLine:
      // For example, 0.5-inch margins and a header height of 0.2 shift the object by (0.5, 0.7)
      // inches.
      shift = {fMargins.Left().AsInches(), fMargins.Top().AsInches() + fHeader.Height()};
      break;
    default:
      break;
  }
  // A zero shift leaves the object's coordinates untouched.
  if (shift.X != 0 || shift.Y != 0) object->Offset(gmInches, shift.X, shift.Y);
  if (auto* v = dynamic_cast<TGmVisibleObject*>(object.get())) v->SetPageList(this);
  return Current()->AddObject(std::move(object));
}

void TGmPageList::MoveObject(TGmBaseObject* object, int how) {
  TGmPage* page = Current();
  if (!page) return;
  TGmBaseObjectList& objects = page->Objects();
  // Only objects on the current page can move; any other object is left alone.
  const int i = objects.IndexOf(object);
  if (i < 0) return;
  std::unique_ptr<TGmBaseObject> o = objects.Extract(i);
  // The target index refers to the list after extraction, and Insert clamps it. Moving the last of
  // five objects one place later gives index 5, clamped to 4, so it stays last; moving index 0
  // earlier gives -1, clamped to 0.
  int to = i;
  switch (how) {
    case 0:
      to = objects.Count();
      break;
    case 1:
      to = i + 1;
      break;
    case 2:
      to = i - 1;
      break;
    case 3:
      to = 0;
      break;
    default:
      break;
  }
  objects.Insert(to, std::move(o));
  page->Changed();
}

void TGmPageList::SetOrientation(TGmOrientation orientation) {
  BeginUpdate();
  // The catch keeps the update count balanced if anything inside throws.
  try {
    for (auto& p : fPages) p->SetOrientation(orientation == gmLandscape);
    fOrientation = orientation;
    if (!fPages.empty()) {
      // The list's paper size is taken from the first turned page, so a custom size carries over.
      fPaperWidth = fPages.front()->Width();
      fPaperHeight = fPages.front()->Height();
    } else {
      RecomputePaperSize();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  Send(fEvents.OnOrientationChanged);
}

void TGmPageList::SetPaperSize(TGmPaperSize size) {
  // An unchanged paper size returns before any update or event.
  if (size == fPaperSize) return;
  BeginUpdate();
  try {
    fPaperSize = size;
    RecomputePaperSize();
    for (auto& p : fPages) p->SetSize(fPaperWidth, fPaperHeight);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  Send(fEvents.OnPaperSizeChanged);
}

TGmRect TGmPageList::HeaderRect() const {
  const TGmPage* p = Current();
  // The width comes from the current page, or from the list's paper width when there is no page.
  // All values are in inches.
  const TGmExtended w = p ? p->Width() : fPaperWidth;
  return {fMargins.Left().AsInches(), fMargins.Top().AsInches(), w - fMargins.Right().AsInches(),
          fMargins.Top().AsInches() + fHeader.Height()};
}

TGmRect TGmPageList::FooterRect() const {
  const TGmPage* p = Current();
  const TGmExtended w = p ? p->Width() : fPaperWidth, h = p ? p->Height() : fPaperHeight;
  const TGmExtended bottom = h - fMargins.Bottom().AsInches();
  return {fMargins.Left().AsInches(), bottom - fFooter.Height(), w - fMargins.Right().AsInches(), bottom};
}

// ---- stream form

void TGmPageList::SaveToStream(TStream& stream) const {
  // The stream holds, in order: identifier, version, resources, settings, header, footer, page
  // count and pages. LoadFromStream reads them in the same order.
  TGmWriter w(stream);
  w.WriteInteger(kPageStreamIdent);
  w.WriteInteger(kPageStreamVersion);
  fResources->SaveToStream(stream);
  TGmValueList v;
  v.WriteInteger("PS", fPaperSize);
  v.WriteInteger("OR", fOrientation);
  v.WriteInteger("PP", fPagesPerSheet);
  v.WriteFloat("PW", fPaperWidth);
  v.WriteFloat("PH", fPaperHeight);
  v.WriteRect("MG", {fMargins.Left().AsInches(), fMargins.Top().AsInches(), fMargins.Right().AsInches(),
                     fMargins.Bottom().AsInches()});
  w.WriteValueList(v);
  TGmValueList header, footer;
  fHeader.SaveToValueList(header);
  fFooter.SaveToValueList(footer);
  w.WriteValueList(header);
  w.WriteValueList(footer);
  w.WriteInteger(Count());
  for (const auto& p : fPages) p->SaveToStream(stream);
}

void TGmPageList::LoadFromStream(TStream& stream) {
  TGmReader r(stream);
  if (r.ReadInteger() != kPageStreamIdent) throw EReadError(Ansi("Das sind keine gespeicherten Druckseiten"));
  const std::int32_t version = r.ReadInteger();
  if (version != kPageStreamVersion)
    throw EReadError(Ansi("Unbekannte Version der Druckseiten: ") + std::to_string(version));
  // Resources are read into a fresh table, so a failed load leaves the current list untouched. The
  // table is connected first so that rich edit requests made while it loads reach the event.
  auto table = std::make_unique<TGmResourceTable>();
  ConnectResources(*table);
  table->LoadFromStream(stream);
  TGmValueList v, header, footer;
  r.ReadValueList(v);
  r.ReadValueList(header);
  r.ReadValueList(footer);
  const int paper = v.ReadInteger("PS", A4), orientation = v.ReadInteger("OR", gmPortrait),
            perSheet = v.ReadInteger("PP", gmOnePage);
  // Executive, gmLandscape and gmFourPage are taken as the highest valid values.
  if (paper < 0 || paper > Executive || orientation < 0 || orientation > gmLandscape || perSheet < 0 ||
      perSheet > gmFourPage)
    throw EReadError(Ansi("Ungültige Papiereinstellung im Seitendatenstrom"));
  std::vector<std::unique_ptr<TGmPage>> pages;
  // A page takes at least its value-list block and its object count.
  const std::int32_t n = r.ReadCount(8);
  for (std::int32_t i = 0; i < n; ++i) {
    // New pages point at this list but are connected only after the swap below.
    auto page = std::make_unique<TGmPage>(this);
    page->LoadFromStream(stream, *table);
    pages.push_back(std::move(page));
  }
  // Everything read: only now does the list change.
  TGmHeader newHeader;
  TGmFooter newFooter;
  newHeader.LoadFromValueList(header);
  newFooter.LoadFromValueList(footer);
  // Without stored margins every side is half an inch.
  const TGmRect margins = v.ReadRect("MG", {0.5L, 0.5L, 0.5L, 0.5L});
  BeginUpdate();
  fCanvas->ForgetLastObject();
  fPages = std::move(pages);
  fResources = std::move(table);
  for (auto& p : fPages) ConnectPage(p.get());
  fPaperSize = static_cast<TGmPaperSize>(paper);
  fOrientation = static_cast<TGmOrientation>(orientation);
  fPagesPerSheet = static_cast<TGmPagesPerSheet>(perSheet);
  // Absent width or height keeps the list's current value.
  fPaperWidth = v.ReadFloat("PW", fPaperWidth);
  fPaperHeight = v.ReadFloat("PH", fPaperHeight);
  fMargins.SetMargins(margins.Left, margins.Top, margins.Right, margins.Bottom);
  // Existing header and footer objects are updated through their setters instead of being
  // replaced, so their change callbacks stay attached.
  for (TGmHeaderFooter* target : {static_cast<TGmHeaderFooter*>(&fHeader), static_cast<TGmHeaderFooter*>(&fFooter)}) {
    const TGmHeaderFooter& src = target == &fHeader ? static_cast<const TGmHeaderFooter&>(newHeader)
                                                    : static_cast<const TGmHeaderFooter&>(newFooter);
    for (int i = 0; i < 3; ++i) {
      target->Caption(i).SetCaption(src.Caption(i).Caption());
      target->Caption(i).SetFont(src.Caption(i).Font());
    }
    target->SetPen(src.Pen());
    target->SetShowLine(src.ShowLine());
    target->SetVisible(src.Visible());
  }
  // Resetting to 0 lets SetCurrentPage fire even when the page number is unchanged. With no pages,
  // 0 stays current.
  fCurrentPage = 0;
  SetCurrentPage(Count());
  EndUpdate();
}

}  // namespace zyn
