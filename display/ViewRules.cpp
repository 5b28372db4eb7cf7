/*
 * Placement, hit testing, key-bar layout, naming and emulator-cursor rules over a screen's object
 * list, computed without drawing. CanPlace and ObjectAt walk a TBildschirmObjekteList, and texts
 * are tested against graphics widened to whole 6x8 character cells. LayoutKeyBar writes positions
 * back into the key labels. TViewCursor rebuilds its tab list from the screen on every move and
 * resolves the selected entry to an object by its list index.
 */
#include "display/ViewRules.h"

#include "display/DispObjekt.h"
#include "model/base/Errors.h"
#include "model/base/XMLIniFile.h"

#include <algorithm>
#include <cstdlib>

namespace zyn {

namespace {

struct TBox {
  int Left, Top, Right, Bottom;  // inclusive
  bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
  bool Intersects(const TBox& o) const {
    return Left <= o.Right && o.Left <= Right && Top <= o.Bottom && o.Top <= Bottom;
  }
  // Bounds are inclusive, so an object of width or height 0 has Right below Left or Bottom above
  // Top, counts as empty and overlaps nothing.
  bool Empty() const { return Right < Left || Bottom < Top; }
};

bool IsTextLike(TObjektArt art) { return art == TObjektArt::Text || art == TObjektArt::ZustandVar; }

TBox PixelBox(const TBasis& o) { return {o.X, o.Y, o.X + o.Breite - 1, o.Y + o.Hoehe - 1}; }

// The box of a graphic or line widened to the character cells it touches, always to the cells'
// far edges. (A box that stopped at the first column or row of its last cell whenever the object
// ended on a cell boundary would let a text probed at a pixel further into that cell be dropped,
// snapped back to the cell's start, on top of the graphic.)
TBox CellBox(const TBasis& o) {
  const TBox p = PixelBox(o);
  if (p.Empty()) return p;
  // Example: X 10, width 8 covers pixels 10 to 17, widened to columns 6 to 17; Y 3, height 5
  // covers rows 3 to 7, widened to 0 to 7.
  return {6 * (p.Left / 6), 8 * (p.Top / 8), 6 * (p.Right / 6) + 5, 8 * (p.Bottom / 8) + 7};
}

}  // namespace

bool CanPlace(TObjektArt art, const TBasis* self, int x, int y, int w, int h, const TBildschirmObjekteList& objects) {
  if (IsTextLike(art)) {
    // The start of the text's last 6x8 cell must lie inside the panel width and the text area:
    // width 12 allows x up to 233.
    if (x + w - 6 > PanelWidth - 1 || y + h - 8 > TextAreaHeight - 1 || x < 0 || y < 0) return false;
    // The probe: the first pixels of the object's first cell.
    const TBox probe{x, y, x + w - 5, y + h - 7};
    for (size_t i = 0; i < objects.Count(); ++i) {
      const TBasis& other = objects[i];
      if (&other == self) continue;
      // Other texts collide by their exact pixels, graphics and lines by their whole cells, so a
      // text may not start in any cell a graphic touches.
      const TBox box = IsTextLike(other.Art()) ? PixelBox(other) : CellBox(other);
      if (!box.Empty() && !probe.Empty() && box.Intersects(probe)) return false;
    }
    return true;
  }
  if (art == TObjektArt::Grafik || art == TObjektArt::Line) {
    // Graphics and lines are bounded by the full panel height, key-bar rows included, and are
    // compared pixel box to pixel box. A zero-sized one passes anywhere inside the panel, and
    // other kinds are never refused.
    if (x + w > PanelWidth || y + h > PanelHeight || x < 0 || y < 0) return false;
    const TBox box{x, y, x + w - 1, y + h - 1};
    if (box.Empty()) return true;
    for (size_t i = 0; i < objects.Count(); ++i) {
      const TBasis& other = objects[i];
      if (&other == self) continue;
      const TBox o = PixelBox(other);
      if (!o.Empty() && o.Intersects(box)) return false;
    }
    return true;
  }
  return true;
}

bool CanPlace(const TBasis& object, int x, int y, const TBildschirmObjekteList& objects) {
  return CanPlace(object.Art(), &object, x, y, object.Breite, object.Hoehe, objects);
}

THit ObjectAt(int x, int y, const TBildschirmObjekteList& objects) {
  // Only the low byte of each coordinate counts, so x 260 is tested as 4 and -1 as 255.
  const int bx = x & 0xFF, by = y & 0xFF;
  THit hit;
  // There is no early exit: a later object under the point replaces an earlier one, so the last in
  // list order wins.
  for (size_t i = 0; i < objects.Count(); ++i) {
    TBasis& o = objects[i];
    if (o.X <= bx && bx <= o.X + o.Breite && o.Y <= by && by <= o.Y + o.Hoehe - 1) {
      hit.Object = &o;
      hit.Index = static_cast<int>(i);
      switch (o.Art()) {
        case TObjektArt::Text:
          hit.Kind = hkText;
          break;
        case TObjektArt::ZustandVar:
          hit.Kind = hkZustandVar;
          break;
        case TObjektArt::Grafik:
          hit.Kind = hkGrafik;
          break;
        case TObjektArt::Line:
          hit.Kind = hkLine;
          break;
        // Any other kind still sets Object and Index but reports hkNone.
        default:
          hit.Kind = hkNone;
          break;
      }
    }
  }
  return hit;
}

// Centres up to eight characters in a 60-pixel field after a 6-pixel margin: column 1, length 4
// gives 60 + 6 + 12 = 78.
int KeyLabelX(int column, int length) { return KeyFieldWidth * column + 6 + 6 * ((8 - length) / 2); }

TKeyBarLayout LayoutKeyBar(TButtonListe& keys) {
  bool oneRow = true;
  for (size_t i = 0; i < keys.Count(); ++i)
    if (keys[i].Label2 && !keys[i].Label2->Text.empty()) oneRow = false;
  keys.EineZeile = oneRow ? 1 : 0;
  TKeyBarLayout layout;
  layout.Top = oneRow ? 104 : 96;
  layout.Height = oneRow ? 24 : 32;
  int column = 0;
  for (size_t i = 0; i < keys.Count(); ++i) {
    TFunktButton& key = keys[i];
    // A key without a number takes the column of the key before it, column 0 for the first.
    if (key.KeyNumber() >= 0) column = key.KeyNumber();
    layout.Fields.push_back({&key, column});
    auto place = [&](TText* label, int y) {
      if (!label) return;
      const int length = static_cast<int>(label->Text.size());
      label->X = KeyLabelX(column, length);
      label->Y = y;
      label->Laenge = static_cast<uint8_t>(std::min(length, 255));
      label->Breite = static_cast<uint8_t>(std::min(6 * length, 255));
      label->Hoehe = 8;
    };
    // One row puts the first label at y 112; two rows put it at 104 and the second label at 112.
    place(key.Label1.get(), oneRow ? 112 : 104);
    if (!oneRow) place(key.Label2.get(), 112);
  }
  return layout;
}

std::string NewObjectName(const std::string& base, const TBildschirm& screen) {
  // The count is taken before the addition: a screen holding 3 objects gives "Text3".
  return base + std::to_string(screen.Objekte.Count());
}

TBasis* AppendObject(TDisplayObjekt& display, TBildschirm& screen, const std::string& base,
                     std::unique_ptr<TBasis> object) {
  const std::string name = NewObjectName(base, screen);
  object->Name = name;
  display.Modified = true;
  return screen.Objekte.Add(name, std::move(object));
}

void LineFromClicks(TLine& line, int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  line.X = x1;
  line.Y = y1;
  // Ties go vertical: clicks (0,0) and (4,4) give height 4. Clicks (10,5) and (3,7) give a
  // horizontal line from x 3, width 7; lengths are clamped to 255.
  if (std::abs(dy) < std::abs(dx)) {
    line.Hoehe = 1;
    line.Breite = static_cast<uint8_t>(std::min(std::abs(dx), 255));
    if (dx < 0) line.X = x2;
  } else {
    line.Breite = 1;
    line.Hoehe = static_cast<uint8_t>(std::min(std::abs(dy), 255));
    if (dy < 0) line.Y = y2;
  }
}

int ZustandVarWidth(const TZustandsListe& pairs, int index) {
  if (index < 0 || static_cast<size_t>(index) >= pairs.Count()) return 6;
  // A bad index gives one cell, 6 pixels, and a pair whose texts are both empty still counts as
  // one character.
  return 6 * static_cast<int>(std::max<size_t>(pairs[static_cast<size_t>(index)].MaxLength(), 1));
}

std::string ZustandVarText(const TZustandsListe& pairs, int index, bool on) {
  if (index < 0 || static_cast<size_t>(index) >= pairs.Count()) return {};
  const TZustand& pair = pairs[static_cast<size_t>(index)];
  return on ? pair.EinText : pair.AusText;
}

bool TextEntryEnds(const TBildschirmObjekteList& objects, int caretX, int caretY) {
  // Probes 7 pixels right of the caret, so caretX 233 ends the entry at the panel edge.
  return caretX + 7 >= PanelWidth || ObjectAt(caretX + 7, caretY, objects).Object != nullptr;
}

// ------------------------------------------------------------------------------------------------

void TViewCursor::ResetCursor(const TBildschirm& screen) {
  fTabs.BuildTabList(screen);
  // Fewer than two tab stops leaves no selection, whereas Step selects a single stop when asked.
  fHasSelection = fTabs.Count() >= 2;
  if (fHasSelection) {
    fSelected = fTabs[0];
    TakePosition(screen);
  }
}

void TViewCursor::Step(const TBildschirm& screen, int direction) {
  fTabs.BuildTabList(screen);
  const int count = static_cast<int>(fTabs.Count());
  if (fHasSelection) {
    const int at = fTabs.FindTab(fSelected);
    // Wraps both ways: index 0, direction -1 and 3 stops give (0 - 1 + 3) % 3 = 2. A selected
    // entry missing from the rebuilt list stays as it was.
    if (at >= 0) fSelected = fTabs[static_cast<size_t>((at + direction + count) % count)];
  } else if (count > 0) {
    fSelected = fTabs[0];
    fHasSelection = true;
  }
  // The cursor fields copy the selected object's position and size; if its index no longer fits
  // the screen, they keep their last values.
  if (fHasSelection) TakePosition(screen);
}

void TViewCursor::NextObject(const TBildschirm& screen) { Step(screen, 1); }
void TViewCursor::PreviousObject(const TBildschirm& screen) { Step(screen, -1); }

void TViewCursor::TakePosition(const TBildschirm& screen) {
  if (TBasis* o = Selected(screen)) {
    X = o->X;
    Y = o->Y;
    CursorLaenge = o->Breite;
    CursorHoehe = o->Hoehe;
  }
}

TBasis* TViewCursor::Selected(const TBildschirm& screen) const {
  // The stored index is checked against the screen passed in, so an entry left over from a changed
  // list yields null instead of reading past the list.
  if (!fHasSelection || fSelected.IndexInObjektListe < 0 ||
      static_cast<size_t>(fSelected.IndexInObjektListe) >= screen.Objekte.Count())
    return nullptr;
  return &screen.Objekte[static_cast<size_t>(fSelected.IndexInObjektListe)];
}

TFunktButton* FindEmulatorKey(const TBildschirm& screen, const TBasis* selected, const std::string& name) {
  // A default key of the screen wins over a key of the same name on the selected object.
  if (TFunktButton* key = screen.DefaultButtons.Find(name)) return key;
  return selected ? selected->Buttons.Find(name) : nullptr;
}

TBildschirm* JumpTarget(const TDisplayObjekt& display, const TFunktButton* key) {
  if (!key || key->Funktion.Funktion != fkSprung) return nullptr;
  return display.BildschirmReferenzTabelle.FindBildschirm(key->Funktion.ZielBildschirm);
}

// ------------------------------------------------------------------------------------------------

int ReadDisplayIniColour(const std::string& fileName) {
  // Only read: the file, or its absence, stays as it is. A file that cannot be read gives the
  // first scheme, as a missing one does.
  try {
    const TXMLIniFile ini(fileName, TXMLIniFile::tfStrict);
    const int scheme = ini.ReadInteger("Options", "Color", 0);
    // Values outside 0 to 2, such as 3 or -1, fall back to scheme 0.
    return scheme >= 0 && scheme <= 2 ? scheme : 0;
  } catch (const EReadError&) {
    return 0;
  }
}

TViewColours ViewColoursOfScheme(int scheme) {
  switch (scheme) {
    case 1:
      return {Rgb(230, 225, 225), Rgb(250, 245, 245)};
    case 2:
      return {Rgb(130, 180, 170), Rgb(165, 215, 205)};
    // Scheme 0 and every unknown number share the default colours of TViewColours.
    default:
      return {Rgb(205, 205, 220), Rgb(238, 238, 255)};
  }
}

TRgb DisplayColorFromOptions(int dispColor, int dispKontrast) {
  // Zero dispColor gives scheme 0's colours, any other value scheme 2's; DispKontrast 0 picks the
  // darker colour of the pair.
  if (dispColor == 0) return dispKontrast == 0 ? Rgb(205, 205, 220) : Rgb(238, 238, 255);
  return dispKontrast == 0 ? Rgb(130, 180, 170) : Rgb(165, 215, 205);
}

}  // namespace zyn
