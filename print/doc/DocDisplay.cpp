// The display documentation: per display panel a data page, then one page per screen with a
// picture of the 240 x 128 pixel screen to scale and the listing of its keys and linked objects.

#include "display/Daten.h"
#include "display/DispObjekt.h"
#include "display/DispVerbindungen.h"
#include "display/DisplayProjekt.h"
#include "model/base/Cp1252.h"
#include "print/doc/DocBuilder.h"
#include "project/Projekt.h"

#include <QPainter>

namespace zyn {

namespace {
// One cell of the 40 × 16 character grid on the 170 × 100 mm screen picture: 170 / 40 = 4.25 mm
// and 100 / 16 = 6.25 mm.
constexpr double kCellW = 4.25, kCellH = 6.25;
// Millimetres per screen pixel, so the 240 × 128 pixels fill the same 170 × 100 mm.
constexpr double kPixW = 170.0 / 240, kPixH = 100.0 / 128;
constexpr TGmColor kButtonShadow = 0xA0A0A0;
constexpr TGmColor kScreenColour = 0xFFEEEE;  // RGB (238, 238, 255)

int KeyPosition(const std::string& name) {
  // F1 to F4, in either case, map to key slots 0 to 3 ("f3" gives 2). Any other name gives -1, and
  // that key is not drawn.
  if (name.size() == 2 && (name[0] == 'F' || name[0] == 'f') && name[1] >= '1' && name[1] <= '4') return name[1] - '1';
  return -1;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The left part up to and including the first ":", and the rest.
std::pair<std::string, std::string> SplitAtSeparator(const std::string& text) {
  // "x:y" splits into "x:" and "y"; text without a colon stays whole on the left with an empty
  // right part.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return {text, {}};
  return {text.substr(0, colon + 1), text.substr(colon + 1)};
}

}  // namespace

void TDocBuilder::PrintDisplays() {
  TDisplayProjekt& project = fProjekt->DisplayProjekt();
  // Each display panel of the project is documented in list order.
  for (size_t i = 0; i < project.Count(); ++i) PrintDisplay(project[i]);
}

void TDocBuilder::PrintDisplay(TDisplayObjekt& d) {
  // The table must hold the screens as they stand now, whatever the designer changed.
  d.EnsureReferences();
  SetTabs({20, 25, 50, 90, 150, 173});
  NewPage();
  PrintPageHeader(nullptr);
  SetPrintFont(nullptr, 16, fsBold);
  AddSectionEntry(DocFormat(DocText("Display %1.1d"), {DocNumber(d.Adresse)}));
  const std::string title = DocText("Dokumentation zum Display Adresse:") + " " + DocFormat("%1.1d", {DocNumber(d.Adresse)});
  Canvas().TextOut(title, 105 - TextWidthMm(title) / 2, 60);
  Y = 80;
  SetPrintFont(nullptr, 10, fsBold);
  PrintLeft(DocText("Displaydaten"));
  HeadingRule(190);
  PrintLabelValueAt(DocText("Displayadresse :") + std::to_string(d.Adresse), 20, 90);
  PrintLabelValueAt(DocText("Bezeichnung:") + d.DisplayName, 20, 90);
  NextLine();
  PrintTextAt(DocText("Texte für Variablenzustände:"), 20);
  // The caption is printed and the line stepped back, so the tabbed column heads that follow share
  // its row.
  StepBackLine();
  PrintTabbedLine("\t\t\t" + DocText("Zustand \"Ein\":") + " \t" + DocText("Zustand \"Aus\":"));
  HeadingRule(190);
  for (size_t i = 0; i < d.ZustandsListe.Count(); ++i)
    PrintTabbedLine("\t\t\t" + d.ZustandsListe[i].EinText + "\t" + d.ZustandsListe[i].AusText);
  NextLine();
  // The remarks box appears only for up to 16 state pairs; with more pairs it is left out.
  if (d.ZustandsListe.Count() <= 16) {
    PrintLeft(DocText("Bemerkungen:"));
    PrintBox(d.Notizen, LeftMargin, 190, PageBottom - 60);
  }
  // A long list of state pairs may have run onto the next page; the statistics follow it there.
  if (Y > PageBottom - 50) {
    AppendPage();
    PrintPageHeader(nullptr);
  }
  // The statistics stand at the fixed height PageBottom - 50 on whichever page is current.
  Y = PageBottom - 50;
  SetPrintFont(nullptr, 10, fsBold);
  PrintLeft(DocText("Statistik"));
  HeadingRule(190);
  SetPrintFont(nullptr, 10, 0);
  std::vector<std::string> all, visual;
  // Collected twice over the screens: first all linked control modules, then with true only the
  // visualised ones. Only the sizes of the two lists are printed.
  CollectLinkedSTMs(d.Bildschirme, all, false);
  CollectLinkedSTMs(d.Bildschirme, visual, true);
  PrintLabelValueAt(DocText("Anzahl der Bildschirme:") + std::to_string(d.BildschirmReferenzTabelle.Count()), 20, 90);
  PrintLabelValueAt(DocText("Anzahl der verwendeten Steuermodule:") + std::to_string(all.size()), 20, 90);
  PrintLabelValueAt(DocText("Anzahl der visualisierten Steuermodule:") + std::to_string(visual.size()), 20, 90);
  PrintLabelValueAt(DocText("Anzahl der verwendeten Variablen:") + std::to_string(d.GetZustandVarCount()), 20, 90);
  PrintLabelValueAt(DocText("Anzahl der verwendeten Texte:") + std::to_string(d.GetTextCount()), 20, 90);
  PrintLabelValueAt(DocText("Anzahl der verwendeten Grafiken:") + std::to_string(d.GetGrafikCount()), 20, 90);
  PrintLabelValueAt(DocText("Anzahl der verwendeten Linien:") + std::to_string(d.GetLineCount()), 20, 90);
  // The screens follow on a page of their own (a display without screens keeps it empty), each
  // further screen on the next one.
  NewPage();
  PrintPageHeader(nullptr);
  for (size_t s = 0; s < d.BildschirmReferenzTabelle.Count(); ++s) {
    if (s > 0) {
      NewPage();
      PrintPageHeader(nullptr);
    }
    PrintScreen(d, d.BildschirmReferenzTabelle[s]);
  }
}

void TDocBuilder::DrawCharacters(const std::string& text, double x, double y) {
  // Each character goes into its own cell, 4.25 mm right of the one before, so the text follows
  // the screen's column grid whatever the font's widths.
  for (size_t c = 0; c < text.size(); ++c) Canvas().TextOut(text.substr(c, 1), x + kCellW * static_cast<double>(c), y);
}

// Prints the object's list position small and in red, right-aligned to end at the object's left
// edge and 2 mm below its top. The font's size and colour are then restored.
void TDocBuilder::DrawObjectIndex(int index, double x, double y) {
  TGmFont& f = Canvas().Font();
  const int size = f.Size;
  const TGmColor colour = f.Color;
  f.Size = 8;
  f.Color = kDocRed;
  const std::string t = std::to_string(index);
  Canvas().TextOut(t, x - TextWidthMm(t), y + 2);
  f.Size = size;
  f.Color = colour;
}

void TDocBuilder::DrawFunctionKey(int rowMode, TFunktButton& key, int position) {
  // Keys stand 42.5 mm apart from x = 20: slot 3 starts at 147.5 mm and its outline ends at 188
  // mm, inside the 190 mm frame.
  const double l = 20 + 42.5 * position;
  // Mode 0 gives a taller key starting at Y + 78 for two label rows, and any other mode starts at
  // Y + 84. The bottom is Y + 98 in both.
  const double t = Y + (rowMode == 0 ? 78 : 84);
  // An octagon whose four corners are cut by 3 mm in each direction.
  TGmPolyPoints pts = {{l + 5, t},         {l + 37.5, t},   {l + 40.5, t + 3}, {l + 40.5, Y + 95},
                       {l + 37.5, Y + 98}, {l + 5, Y + 98}, {l + 2, Y + 95},   {l + 2, t + 3}};
  // The outline is drawn at width 4, and the width is reset to 1 before the labels.
  Canvas().Pen().Width = 4;
  Canvas().Polygon(pts, static_cast<int>(pts.size()), gmMillimeters);
  Canvas().Pen().Width = 1;
  const std::string label1 = key.Label1 ? key.Label1->Text : std::string();
  if (rowMode == 0) {
    // Two rows of labels from the key's top, one character row apart.
    DrawCharacters(label1, l, Y + 78);
    DrawCharacters(key.Label2 ? key.Label2->Text : std::string(), l, Y + 78 + kCellH);
  } else {
    std::string text = label1;
    // A single label is centred in eight cells: "OK" gets three spaces before and three after. A
    // label of eight or more characters prints unchanged.
    const int front = std::max(0, (8 - static_cast<int>(text.size())) / 2);
    text = std::string(static_cast<size_t>(front), ' ') + text;
    if (text.size() < 8) text += std::string(8 - text.size(), ' ');
    // 24.25 + 42.5 × position equals l + 4.25, one cell in from the key's left edge.
    DrawCharacters(text, 24.25 + 42.5 * position, Y + 87.5);
  }
}

// The graphic's bitmap over the screen colour in a frame of the default pen (the rectangle
// (0, 0) - (Breite, Hoehe)), white transparent, to scale at its pixel position.
void TDocBuilder::DrawScreenGraphic(const TGrafik& graphic, double x, double y) {
  const TMonoBitmap& bitmap = graphic.Bitmap;
  // At least 1 × 1 pixels, so an empty bitmap still gives a valid image to fill and draw.
  QImage image(std::max(bitmap.Width, 1), std::max(bitmap.Height, 1), QImage::Format_RGB32);
  image.fill(QColor(238, 238, 255));
  {
    QPainter painter(&image);
    // A pen width of 0 draws one-pixel lines.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // A rectangle to (Breite, Hoehe) outlines the pixels up to Breite - 1 and Hoehe - 1.
    if (graphic.Breite > 0 && graphic.Hoehe > 0) painter.drawRect(0, 0, graphic.Breite - 1, graphic.Hoehe - 1);
  }
  for (int row = 0; row < bitmap.Height; ++row)
    for (int col = 0; col < bitmap.Width; ++col)
      if (bitmap.Pixel(col, row) != TMonoBitmap::clWhite) image.setPixel(col, row, qRgb(0, 0, 0));
  TGmPicture picture;
  picture.Image = image;
  // Scaled by kPixW and kPixH: a graphic 24 pixels wide becomes 17 mm wide.
  Canvas().StretchDraw(picture, gmMillimeters, x, y, x + bitmap.Width * kPixW, y + bitmap.Height * kPixH);
}

// The character grid over the screen picture, then its frame.
void TDocBuilder::DrawScreenGrid() {
  // A clear brush keeps the frame rectangle drawn last from filling over the picture.
  Canvas().Brush().Style = bsClear;
  Canvas().Pen().Style = psDot;
  Canvas().Pen().Color = kButtonShadow;
  // Thirty-nine dotted vertical lines and fifteen horizontal ones split the picture into 40 × 16
  // cells. They stop at 99.9 and 189.8 mm, just short of the frame.
  for (int k = 1; k <= 39; ++k) Canvas().Line(gmMillimeters, 20 + kCellW * k, Y, 20 + kCellW * k, Y + 99.9);
  for (int k = 1; k <= 15; ++k) Canvas().Line(gmMillimeters, 20, Y + kCellH * k, 189.8, Y + kCellH * k);
  Canvas().Pen().Style = psSolid;
  Canvas().Pen().Color = GmBlack;
  Canvas().Rectangle(gmMillimeters, 20, Y, 190, Y + 100);
}

std::string TDocBuilder::KeyLine(TDisplayObjekt& d, TFunktButton& key, bool blankBeforeJump) {
  const TBildschirm* target = d.BildschirmReferenzTabelle.FindBildschirm(key.Funktion.ZielBildschirm);
  // A key without a jump target, or with one no longer among the screens, says so.
  const std::string targetName = target ? Quoted(target->Name) : DocText("(kein Sprungziel)");
  // blankBeforeJump adds a space before "Sprung zu:". The default buttons always pass true, object
  // keys pass true only for state variables.
  return "\t" + DocText("Taste") + " " + key.Name + ":" + "\t" + (blankBeforeJump ? " " : "") + DocText("Sprung zu:") +
         "\t" + targetName + "\t" + DocText("Beschriftung :") + "\t" +
         Quoted(key.Label1 ? key.Label1->Text : std::string());
}

void TDocBuilder::PrintScreen(TDisplayObjekt& d, TBildschirm& screen) {
  PrintSubTitle(screen.Name);
  // Screen characters use the Console font at 17 points, drawn cell by cell over the
  // screen-coloured background filled next.
  SetPrintFont(DocText("Console").c_str(), 17, fsBold);
  Canvas().Brush().Color = kScreenColour;
  Canvas().Brush().Style = bsSolid;
  Canvas().Rectangle(gmMillimeters, 20, Y, 190, Y + 100);
  for (size_t k = 0; k < screen.DefaultButtons.Count(); ++k) {
    TFunktButton& key = screen.DefaultButtons[k];
    const int p = KeyPosition(key.Name);
    // Only keys named F1 to F4 are drawn, and the row mode of the default button list decides
    // their height and labels.
    if (p >= 0) DrawFunctionKey(screen.DefaultButtons.EineZeile, key, p);
  }
  for (size_t i = 0; i < screen.Objekte.Count(); ++i) {
    TBasis& o = screen.Objekte[i];
    // The list position is stored in Index here and read back by the listing below, so the drawing
    // loop must run first.
    o.Index = static_cast<int>(i);
    // Texts and state variables stand on character cells (Spalte, Zeile); graphics and lines stand
    // on pixel positions (X, Y).
    const double x = 20 + o.Spalte() * kCellW, y = Y + o.Zeile() * kCellH;
    const double px = 20 + o.X * kPixW, py = Y + o.Y * kPixH;
    switch (o.Art()) {
      case TObjektArt::Text:
        DrawCharacters(static_cast<TText&>(o).Text, x, y);
        DrawObjectIndex(static_cast<int>(i), x, y);
        break;
      case TObjektArt::Grafik:
        DrawScreenGraphic(static_cast<TGrafik&>(o), px, py);
        break;
      case TObjektArt::Line:
        Canvas().Pen().Width = 4;
        if (o.Hoehe < o.Breite)
          Canvas().Line(gmMillimeters, px, py, px + o.Breite * kPixW, py);
        else
          Canvas().Line(gmMillimeters, px, py, px, py + o.Hoehe * kPixH);
        Canvas().Pen().Width = 1;
        break;
      case TObjektArt::ZustandVar: {
        const int z = static_cast<TZustandVar&>(o).ZustandIndex;
        // A state variable shows its off text. An index outside the state list shows no text, only
        // the object number.
        const std::string off = z >= 0 && static_cast<size_t>(z) < d.ZustandsListe.Count()
                                    ? d.ZustandsListe[static_cast<size_t>(z)].AusText
                                    : std::string();
        DrawCharacters(off, x, y);
        DrawObjectIndex(static_cast<int>(i), x, y);
        break;
      }
      default:
        break;
    }
  }
  // The font goes back to Arial 10 before the grid and the listing.
  SetPrintFont("Arial", 10, 0);
  DrawScreenGrid();
  Canvas().Brush().Color = GmWhite;
  // Y moves past the 100 mm picture to the listing.
  Y += 100;
  NextLine();

  if (!screen.DefaultButtons.Empty()) {
    PrintTabbedLine(DocText("Defaultbuttons des Bildschirmes :") + " ");
    for (size_t k = 0; k < screen.DefaultButtons.Count(); ++k)
      PrintTabbedLine(KeyLine(d, screen.DefaultButtons[k], true));
  }
  for (size_t i = 0; i < screen.Objekte.Count(); ++i) {
    TBasis& o = screen.Objekte[i];
    const bool isVar = o.Art() == TObjektArt::ZustandVar;
    // Only texts and state variables are listed; graphics and lines appear only in the picture.
    if (!isVar && o.Art() != TObjektArt::Text) continue;
    std::string assignment;
    const TKanalTyp kind = o.Link ? o.Link->KanalTyp : TKanalTyp::otNone;
    if (kind == TKanalTyp::otEingang || kind == TKanalTyp::otAusgang) {
      // An input on control module 1, module address 3, channel 5 prints ST01.Kennung.03.05
      // (Eingang).
      assignment = " " +
                   DocFormat(DocText("ST%2.2d.%s.%2.2d."),
                             {DocNumber(o.Link->STMAdresse), o.Link->ModulKennung, DocNumber(o.Link->ModulAdresse)}) +
                   DocFormat(kind == TKanalTyp::otEingang ? DocText("%2.2d (Eingang)") : DocText("%2.2d (Ausgang)"),
                             {DocNumber(o.Link->Kanal)});
    } else {
      // Not linked, or linked to something that no longer resolves: each object says its own.
      assignment = " " + DocText("keine Zuordnung");
    }
    NextLine();
    PrintTabbedLine(DocText("Objektindex") + " " + std::to_string(o.Index) + ":\t\t " +
                    (isVar ? DocText("Variable") : DocText("Text")));
    PrintTabbedLine("\t" + DocText("Zuordnung :") + "\t" + assignment);
    for (size_t k = 0; k < o.Buttons.Count(); ++k) {
      TFunktButton& key = o.Buttons[k];
      const int fn = key.Funktion.Funktion;
      // A state variable lists its output commands, a text its input emulations.
      if (fn == (isVar ? fkAusgang : fkEingangEmu)) {
        const auto [left, right] = SplitAtSeparator(key.Funktion.Text);
        PrintTabbedLine("\t" + left + "\t" + right + "\t\t" + DocText("Beschriftung :") + "\t" +
                        Quoted(key.Label1 ? key.Label1->Text : std::string()));
      } else if (fn == fkSprung) {
        PrintTabbedLine(KeyLine(d, key, isVar));
      }
    }
  }
}

}  // namespace zyn
