/*
 * Formats dates, times and printf-style texts for the documentation, and implements TDocLayout,
 * which writes onto the canvas of the page list's current page. Its vertical cursor Y, in
 * millimetres, is advanced by the printing operations through NextLine. CheckPageBreak and
 * EnsureRoom append a page and redraw the page header when the cursor passes PageBottom. Each
 * header also draws its page's footer, and fFooterDrawn keeps that to once per page number. The
 * header, AddSectionEntry and PrintSubTitle add entries with page numbers to ContentsList.
 * StartDocument has to run before a new build so that page numbers that come back get their
 * footers again.
 */
#include "print/doc/DocLayout.h"

#include "model/base/Cp1252.h"
#include "model/base/Translator.h"


#include <cmath>
#include <cstdio>

namespace zyn {

namespace {
// Scales the canvas's text measures to millimetres in TextWidthMm and TextHeightMm.
constexpr double kMmPerInch = 25.4;
// The most characters kept of a label/value text's value, and of each remainder after a TAB in
// PrintTabbedLine.
constexpr size_t kMaxPart = 255;
// The page number of the footer ends here, 5 mm left of the rule's end.
constexpr double kFooterNumberRight = 190;
}  // namespace

std::string DocDate(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")).toStdString() : std::string();
}

std::string DocTime(const QTime& time) {
  return time.isValid() ? time.toString(QStringLiteral("hh:mm")).toStdString() : std::string();
}

// Scans the format once and takes the arguments left to right, one per converted item. Examples:
// "%-5s" with "ab" gives "ab   ", "%5.2s" with "abcdef" gives "   ab", "%2.2d" with 7 gives "07",
// and "100%%" gives "100%".
std::string DocFormat(const std::string& format, std::initializer_list<TDocArg> args) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // "%%" writes one '%' and takes no argument.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Only '-', '.' and digits are taken as flags, width and precision; any other character ends
    // the item.
    size_t j = i + 1;
    while (j < format.size() && (format[j] == '-' || format[j] == '.' || (format[j] >= '0' && format[j] <= '9'))) ++j;
    // An item that is not converted (no type letter, a letter other than 's' or 'd', no arguments
    // left, or an argument of the other type) copies only its '%'. The scan goes on after it, so
    // the rest of the item comes out literally and the argument stays for the next item: "%d" with
    // a text argument gives "%d".
    if (j >= format.size() || (format[j] != 's' && format[j] != 'd') || next == args.end() ||
        (format[j] == 's') != std::holds_alternative<std::string>(*next)) {
      out += format[i];
      continue;
    }
    // The item without its type letter, for example "%2.2" out of "%2.2d".
    const std::string conversion = format.substr(i, j - i);
    char buf[512];
    if (format[j] == 'd') {
      // The long long length modifier is appended to the item, so "%2.2" becomes "%2.2lld" for
      // snprintf.
      std::snprintf(buf, sizeof buf, (conversion + "lld").c_str(), std::get<long long>(*next));
      out += buf;
    } else {
      const std::string& s = std::get<std::string>(*next);
      // Width and precision of a text item: pad to the width, cut to the precision.
      bool left = false;
      // Index 0 is the '%'.
      size_t k = 1;
      if (k < conversion.size() && conversion[k] == '-') {
        left = true;
        ++k;
      }
      size_t width = 0, prec = std::string::npos;
      while (k < conversion.size() && conversion[k] != '.')
        width = width * 10 + static_cast<size_t>(conversion[k++] - '0');
      if (k < conversion.size() && conversion[k] == '.') {
        // A '.' without digits gives precision 0, so "%.s" prints nothing of its text.
        prec = 0;
        for (++k; k < conversion.size(); ++k) prec = prec * 10 + static_cast<size_t>(conversion[k] - '0');
      }
      // With no precision, substr with npos keeps the whole text.
      std::string t = s.substr(0, prec);
      if (t.size() < width) t = left ? t + std::string(width - t.size(), ' ') : std::string(width - t.size(), ' ') + t;
      out += t;
    }
    ++next;
    // The loop's ++i then resumes just after the type letter.
    i = j;
  }
  return out;
}

std::string DocText(const char* utf8) { return TranslateText(Ansi(utf8)); }

TDocLayout::TDocLayout(TGmPageList& pages) : fPages(pages) {}

// Both routes leave the page list cleared. Clearing fFooterDrawn lets the pages of a new build,
// which reuse the numbers 1, 2, …, get their footers again.
void TDocLayout::StartDocument() {
  if (ClearPages)
    ClearPages();
  else
    fPages.Clear();
  fFooterDrawn.clear();
}

double TDocLayout::TextWidthMm(const std::string& text) {
  // Multiplies the canvas's measure by 25.4: a measure of 2 gives 50.8 mm.
  return static_cast<double>(Canvas().TextWidth(text)) * kMmPerInch;
}
double TDocLayout::TextHeightMm(const std::string& text) {
  return static_cast<double>(Canvas().TextHeight(text)) * kMmPerInch;
}

void TDocLayout::SetPrintFont(const char* name, int size, int style) {
  TGmFont& f = Canvas().Font();
  if (name) f.Name = name;
  f.Size = size;
  f.Style = static_cast<TGmFontStyles>(style);
  // The line height comes from a sample with a mark above the capital and a descender below, so
  // one line spans the font's tallest and deepest glyphs. Each font change thus also changes the
  // step that NextLine takes. A null name keeps the current face.
  LineHeight = TextHeightMm(Ansi("Äj"));
}

void TDocLayout::NextLine() {
  // The cursor moves first and the test follows, so a page break happens once the next line would
  // start at or below PageBottom.
  Y += LineHeight;
  CheckPageBreak();
}

void TDocLayout::AppendPage() {
  fPages.AddPage();
  if (OnPageAdded) OnPageAdded();
}

void TDocLayout::CheckPageBreak() {
  // Only a cursor at or beyond PageBottom breaks; the new page's header without a title sets Y
  // again, to 60.
  if (Y < PageBottom) return;
  AppendPage();
  PrintPageHeader(nullptr);
}

// Draws the new page's footer but no header, and leaves the cursor at 30 mm. A header printed
// later on this page finds the footer recorded and skips its own.
void TDocLayout::NewPage() {
  AppendPage();
  PrintPageFooter();
  Y = 30;
}

void TDocLayout::EnsureRoom(double height) {
  // With Y at 250 and PageBottom at 270, a height of 25 (275 > 270) starts a new page; a height of
  // 20 (exactly 270) does not.
  if (Y + height <= PageBottom) return;
  AppendPage();
  PrintPageHeader(nullptr);
}

void TDocLayout::AddSectionEntry(const std::string& title) {
  // Each contents entry holds four TABs before its page number, so the numbers share one column.
  // Section entries have no leading TAB, header titles one and subtitles three.
  ContentsList.push_back(title + "\t\t\t\t" + std::to_string(PageNumber()));
}

void TDocLayout::PrintPageHeader(const std::string* title) {
  if (title) ContentsList.push_back("\t" + *title + "\t\t\t" + std::to_string(PageNumber()));
  SetPrintFont("Arial", 12, fsBold);
  // The left column (logo or company lines) and the right column of project data both start at
  // TopMargin.
  Y = TopMargin;
  if (!HeaderLogo.isNull()) {
    Canvas().Draw(HeaderLogo, gmMillimeters, LeftMargin, TopMargin, 0.5);
  } else {
    PrintLeft(Company.Firma1);
    PrintLeft(Company.Firma2);
    PrintLeft(Company.Strasse);
    PrintLeft(Company.PLZ + " " + Company.Ort);
    PrintLeft(Company.Telefon);
  }
  SetPrintFont(nullptr, 10, 0);
  Y = TopMargin;
  const std::string date = DocDate(PrintTime.date());
  const std::string time = DocTime(PrintTime.time());
  // Each pair puts its label at 110 mm and its value at 150 mm, one line apart.
  PrintLabelValueAt(DocText("Projektnummer:") + HeaderData.ProjektNummer, 110, 150);
  PrintLabelValueAt(DocText("Ausführung:") + HeaderData.Ausfuehrung, 110, 150);
  PrintLabelValueAt(DocText("Kundennummer:") + HeaderData.KundenNr, 110, 150);
  PrintLabelValueAt(DocText("Kundenname / Firma:") + HeaderData.FirmenName, 110, 150);
  PrintLabelValueAt(DocText("Ansprechpartner:") + HeaderData.Ansprechpartner, 110, 150);
  PrintLabelValueAt(DocText("Druckdatum:") + date, 110, 150);
  PrintLabelValueAt(DocText("Druckzeit:") + time, 110, 150);
  // Fixed positions: the project name at 45 mm, the rule at 50 mm, the title at 60 mm.
  Y = 45;
  PrintTextAt(DocText("Projektbezeichnung:") + HeaderData.ProjektName, LeftMargin);
  DrawLine(LeftMargin, 50, RightMargin, 50);
  // Every page that starts with a header gets its footer here.
  PrintPageFooter();
  Y = 60;
  SetPrintFont(nullptr, 16, fsBold);
  PrintTitleRight(title ? *title : std::string());
  SetPrintFont(nullptr, 10, 0);
  // A title made only of blanks and TABs counts as none, so the body starts at 60 mm instead of 80
  // mm.
  const bool hasTitle = title && title->find_first_not_of(" \t") != std::string::npos;
  Y = hasTitle ? 80 : 60;
}

void TDocLayout::PrintPageFooter() {
  const int page = PageNumber();
  // A page that already has its footer (a section's header after NewPage) is not drawn over: a
  // second footer at the same place looks the same on paper, but a PDF file would hold its text
  // twice (found, copied and read out twice).
  if (page < 1) return;
  // fFooterDrawn[page - 1] marks the page. Page 3 with a vector of size 1 grows the vector to 3
  // entries, the new ones false, and then sets entry 2.
  if (static_cast<size_t>(page) <= fFooterDrawn.size() && fFooterDrawn[static_cast<size_t>(page) - 1]) return;
  if (fFooterDrawn.size() < static_cast<size_t>(page)) fFooterDrawn.resize(static_cast<size_t>(page), false);
  fFooterDrawn[static_cast<size_t>(page) - 1] = true;
  // Keeps the caller's font so it can be restored afterwards. Going back through SetPrintFont also
  // restores LineHeight, which the 10-point footer font changed.
  const TGmFont saved = [&] {
    TGmFont f;
    f.Name = Canvas().Font().Name;
    f.Size = Canvas().Font().Size;
    f.Style = Canvas().Font().Style;
    return f;
  }();
  SetPrintFont("Arial", 10, 0);
  DrawLine(LeftMargin, 275, RightMargin, 275);
  Canvas().TextOut(CompanyLine, LeftMargin, 276);
  const std::string number = DocFormat(DocText("Seite %d"), {static_cast<long long>(page)});
  // Right-aligns the page number so that it ends at kFooterNumberRight.
  Canvas().TextOut(number, kFooterNumberRight - TextWidthMm(number), 276);
  SetPrintFont(saved.Name.c_str(), saved.Size, saved.Style);
}

void TDocLayout::StepBackLine() {
  // Never steps above TopMargin. With TopMargin 15 and LineHeight 4, a Y of 18 stays at 18 and a Y
  // of 19 becomes 15.
  if (Y >= TopMargin + LineHeight) Y -= LineHeight;
}

void TDocLayout::DrawLine(double x1, double y1, double x2, double y2) {
  Canvas().MoveTo(gmMillimeters, x1, y1);
  Canvas().LineTo(gmMillimeters, x2, y2);
}

void TDocLayout::PrintTextAt(const std::string& text, double x) {
  Canvas().TextOut(text, x, Y);
  NextLine();
}

void TDocLayout::PrintLabelValueAt(const std::string& text, double xLabel, double xValue) {
  // Splits at the first colon. "Kundennummer:4711" puts "Kundennummer:" at xLabel and "4711" at
  // xValue. A text without a colon prints an empty label and the whole text as the value; either
  // way the value is cut to kMaxPart characters.
  const size_t colon = text.find(':');
  const std::string label = colon == std::string::npos ? std::string() : text.substr(0, colon + 1);
  const std::string value = colon == std::string::npos ? text.substr(0, kMaxPart) : text.substr(colon + 1, kMaxPart);
  Canvas().TextOut(label, xLabel, Y);
  Canvas().TextOut(value, xValue, Y);
  NextLine();
}

void TDocLayout::PrintTitleRight(const std::string& text) {
  // Right-aligns the text so that it ends at RightMargin.
  Canvas().TextOut(text, RightMargin - TextWidthMm(text), Y);
  NextLine();
}

void TDocLayout::PrintSubTitle(const std::string& text) {
  ContentsList.push_back("\t\t\t" + text + "\t" + std::to_string(PageNumber()));
  SetPrintFont(nullptr, 12, fsBold);
  PrintLeft(text);
  SetPrintFont(nullptr, 12, 0);
  // Adds an empty line of the 12-point height after the subtitle, without a page-break check.
  Y += LineHeight;
}

void TDocLayout::PrintTabbedLine(const std::string& text) {
  // After each TAB the rest of the line, the parts still to come together, is cut to kMaxPart.
  std::string rest = text;
  // Prints at most ten parts, one per tab stop: "a\tb" puts "a" at TabStops[0] and "b" at
  // TabStops[1]. Text after the tenth part is not printed.
  for (int i = 0; i < 10; ++i) {
    const size_t tab = rest.find('\t');
    Canvas().TextOut(rest.substr(0, tab), TabStops[static_cast<size_t>(i)], Y);
    if (tab == std::string::npos) break;
    rest = rest.substr(tab + 1, kMaxPart);
  }
  NextLine();
}

void TDocLayout::PrintCentered(const std::string& text) {
  // Centres on the whole 210 mm sheet, not between the margins, and moves on without a page-break
  // check.
  Canvas().TextOut(text, (SheetWidth - TextWidthMm(text)) / 2, Y);
  Y += LineHeight;
}

void TDocLayout::PrintBox(const std::string& text, double x, double right, double bottom) {
  // The box's top edge is the cursor Y.
  Canvas().TextBox(text, 0, 0, gmMillimeters, x, Y, right, bottom);
}

double TDocLayout::MemoHeight(const std::string& text, double x) {
  // Empty text needs no box, so the canvas is not asked.
  if (text.empty()) return 0;
  // The box's height in millimetres, its 1 mm margins included.
  return static_cast<double>(Canvas().TextBoxHeight(text, gmMillimeters, 1, RightMargin - x));
}

void TDocLayout::PrintMemo(const std::string& text, double x) {
  // A text that does not fit below the cursor but would fit on a fresh page starts one: the box
  // ends at the page bottom, and the lines below it would be lost from the paper.
  const double needed = MemoHeight(text, x);
  // With Y 200, PageBottom 270 and needed 100, the box would end at 300 but fits on a fresh page
  // (60 + 100 ≤ 270), so one starts. If needed were 250 it would not fit there either, and the box
  // stays here. Y > 60 keeps an already fresh page from being left.
  if (Y + needed > PageBottom && Y > 60 && 60 + needed <= PageBottom) {
    AppendPage();
    PrintPageHeader(nullptr);
  }
  PrintBox(text, x, RightMargin, PageBottom);
}

void TDocLayout::HeadingRule(double right, bool moduleVariant) {
  // With LineHeight 4.2, the module variant puts the rule at Y + 1 (1.26 rounded) and moves Y by
  // 2.52; the other variant puts it at Y + 1.26 and moves Y by 4.2.
  if (moduleVariant) {
    // To the nearest whole millimetre, a value exactly halfway to the even one.
    const double y = Y + static_cast<double>(GmRound(0.3 * LineHeight));
    DrawLine(LeftMargin, y, right, y);
    Y += 0.6 * LineHeight;
  } else {
    const double y = Y + 0.3 * LineHeight;
    DrawLine(LeftMargin, y, right, y);
    Y += LineHeight;
  }
  SetPrintFont(nullptr, 10, 0);
}

void TDocLayout::SetTabs(std::initializer_list<double> stops) {
  size_t i = 0;
  // Fills TabStops from index 0; stops past the list's length keep their earlier values.
  for (double s : stops) TabStops[i++] = s;
}

}  // namespace zyn
