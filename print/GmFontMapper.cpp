/*
 * Maps document font names to installed families, builds pixel-sized fonts for a resolution, and
 * measures, wraps and writes text. Characters are placed by integer advances scaled from a
 * measurement at the reference resolution fReference. fReference is shared state: TextOutMapped,
 * PlaceWrappedLines and WrappedTextHeight set it as they run, and the measuring methods divide by
 * whatever it holds, unless a caller saves and restores it as WrappedTextBounds does. WrapLines
 * feeds PlaceWrappedLines, which feeds both drawing and the bounds of the drawn letters. The free
 * functions at the end measure at a fixed 600 pixels per inch and ignore fReference.
 */
#include "print/GmFontMapper.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLoggingCategory>
#include <QPainter>
#include <QRawFont>

#include <cctype>
#include <cmath>

Q_LOGGING_CATEGORY(lcGmFonts, "zyn.print.fonts")

namespace zyn {

namespace {

QString ToQ(std::string_view ansi) { return GmToQString(ansi); }

// Metric-compatible stand-ins for the fonts documents name.
const char* MetricFamily(const std::string& lower) {
  if (lower == "arial" || lower == "helvetica" || lower == "ms sans serif" || lower == "microsoft sans serif" ||
      lower == "tahoma" || lower == "verdana" || lower == "segoe ui")
    return "Liberation Sans";
  if (lower == "arial narrow") return "Liberation Sans Narrow";
  if (lower == "times new roman" || lower == "times" || lower == "ms serif") return "Liberation Serif";
  if (lower == "courier new" || lower == "courier" || lower == "lucida console") return "Liberation Mono";
  return nullptr;
}

}  // namespace

TGmFontMapper::TGmFontMapper() : fReference(PlatformResolution()) {}

TGmFontMapper& TGmFontMapper::Instance() {
  // Built on first use, with the platform resolution as its reference.
  static TGmFontMapper mapper;
  return mapper;
}

int TGmFontMapper::PlatformResolution() {
  const std::string name = WindowsVersionName();
  return name == "Windows 95" || name == "Windows 98" ? 3600 : 7200;
}

QString TGmFontMapper::MapFamily(const std::string& name) {
  // The cache key is the name exactly as given, so each spelling is resolved, and any fall-back
  // logged, only once.
  auto it = fFamilies.find(name);
  if (it != fFamilies.end()) return it->second;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  QString family;
  if (const char* metric = MetricFamily(lower); metric && QFontDatabase::hasFamily(metric))
    family = metric;
  else if (!name.empty() && QFontDatabase::hasFamily(ToQ(name)))
    family = ToQ(name);
  if (family.isEmpty()) {
    for (const char* f : {"Liberation Sans", "DejaVu Sans"})
      if (QFontDatabase::hasFamily(f)) {
        family = f;
        break;
      }
    if (family.isEmpty()) family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    qCWarning(lcGmFonts).noquote() << "Schrift" << ToQ(name) << "ist nicht installiert, ersetzt durch" << family;
  }
  fFamilies.emplace(name, family);
  return family;
}

QFont TGmFontMapper::MakeFont(const TGmFont& font, TGmExtended ppi) {
  QFont f(MapFamily(font.Name));
  // The pixel size is |points| × ppi / 72, rounded and clamped to 1..100000. For example, 10
  // points give 1000 pixels at 7200 and round(13.33) = 13 at 96.
  const std::int64_t px = GmRound(std::fabs(static_cast<double>(font.Size)) * ppi / 72.0L);
  f.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(px, 1, 100000)));
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  // Kerning is off, which matches Advances measuring each character on its own.
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
  return f;
}

TGmPoint TGmFontMapper::TextExtentInches(const TGmFont& font, std::string_view text) {
  const QFontMetricsF fm(MakeFont(font, fReference));
  // Dividing by the reference the font was just built at turns its pixels into inches.
  return {fm.horizontalAdvance(ToQ(text)) / fReference, fm.height() / fReference};
}

std::vector<int> TGmFontMapper::CarryAdvances(const std::vector<TGmExtended>& widths) {
  std::vector<int> out;
  out.reserve(widths.size());
  TGmExtended carry = 0;
  for (TGmExtended w : widths) {
    // Fractions pile up in the carry and are paid out once it passes 1. Widths 2.4, 2.4, 2.4 give
    // advances 2, 2, 3: the third carry of 1.2 adds 1 and keeps 0.2, so the total of 7 stays
    // within a pixel of 7.2.
    std::int64_t adv = GmTrunc(w);
    carry += w - std::trunc(w);
    if (carry > 1) {
      // The carry loses exactly what the advance gained, so the line keeps its measured length.
      const std::int64_t whole = GmTrunc(carry);
      adv += whole;
      carry -= static_cast<TGmExtended>(whole);
    }
    out.push_back(static_cast<int>(adv));
  }
  return out;
}

std::vector<int> TGmFontMapper::Advances(const TGmFont& font, std::string_view text, TGmExtended targetPpi) {
  const QFontMetricsF fm(MakeFont(font, fReference));
  const QString q = ToQ(text);
  std::vector<TGmExtended> widths;
  widths.reserve(static_cast<size_t>(q.size()));
  // Each character is scaled from reference to target pixels: 120 pixels at 7200 become 120 / 7200
  // × 600 = 10 pixels at 600.
  for (QChar c : q) widths.push_back(fm.horizontalAdvance(c) / fReference * targetPpi);
  return CarryAdvances(widths);
}

void TGmFontMapper::TextOutMapped(QPainter& painter, const TGmFont& font, TGmExtended targetPpi, int x, int y,
                                  bool forScreen, std::string_view text, const QRect* clip) {
  // The reference is set before the empty-text return, so even an empty call changes what later
  // measurements use.
  fReference = forScreen ? 96 : PlatformResolution();
  if (text.empty()) return;
  const QFont target = MakeFont(font, targetPpi);
  painter.save();
  if (clip) painter.setClipRect(*clip, Qt::IntersectClip);
  painter.setPen(GmToQColor(font.Color));
  const QString q = ToQ(text);
  // On the platform named here the text is drawn plainly in the target font, without the mapped
  // advances.
  if (WindowsVersionName() == "Windows NT") {
    painter.setFont(target);
    painter.drawText(QPointF(x, y + QFontMetricsF(target).ascent()), q);
    painter.restore();
    return;
  }
  const std::vector<int> adv = Advances(font, text, targetPpi);
  const QRawFont raw = QRawFont::fromFont(target);
  const QList<quint32> glyphs = raw.glyphIndexesForString(q);
  QList<QPointF> pos;
  pos.reserve(glyphs.size());
  // Each glyph sits at the running sum of the integer advances; any glyph past the end of the
  // advances adds nothing further.
  qreal px = 0;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    pos.push_back(QPointF(px, 0));
    px += i < static_cast<qsizetype>(adv.size()) ? adv[static_cast<size_t>(i)] : 0;
  }
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(pos);
  run.setUnderline(font.Style & fsUnderline);
  run.setStrikeOut(font.Style & fsStrikeOut);
  // y is the top of the character cell, so the baseline is moved down by the ascent.
  painter.drawGlyphRun(QPointF(x, y + raw.ascent()), run);
  painter.restore();
}

std::vector<std::string> TGmFontMapper::WrapLines(const TGmFont& font, std::string_view input, TGmExtended widthInches,
                                                  bool wordWrap) {
  std::string text;
  text.reserve(input.size());
  // Each CR LF pair collapses to a single CR, so either line ending breaks once.
  for (size_t i = 0; i < input.size(); ++i) {
    text += input[i];
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
  }
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;
  size_t pos = 0;
  while (pos < text.size()) {
    // A word runs up to and including the next space or CR, so lines keep their delimiters until
    // PlaceWrappedLines trims them.
    const size_t stop = text.find_first_of(" \r", pos);
    const size_t end = stop == std::string::npos ? text.size() : stop + 1;
    std::string word = text.substr(pos, end - pos);
    pos = end;
    // Take "a\r\rb": its words are "a\r", "\r" and "b". Each word after a CR flushes the line,
    // giving the lines "a\r", "\r" and "b"; the middle one is empty once trimmed.
    if (pending || (wordWrap && TextWidthInches(font, line + word) > widthInches)) {
      // A word wider than the box stays on the current line, which is clipped at the right edge.
      // After a line break the word starts the next line all the same: the break is kept.
      if (!pending && TextWidthInches(font, word) > widthInches) {
        lines.push_back(line + word);
        line.clear();
        continue;
      }
      // An empty current line is not pushed, so a word that only overflows after a too-wide word
      // adds no blank line.
      if (!line.empty() || pending) lines.push_back(line);
      line.clear();
      pending = false;
    }
    line += word;
    // pending marks a line ending in CR, so the next word starts a new line whether or not it
    // fits.
    pending = !line.empty() && line.back() == '\r';
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {
std::string TrimEnd(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}
}  // namespace

std::vector<TGmFontMapper::TPlacedLine> TGmFontMapper::PlaceWrappedLines(const TGmFont& font, TGmExtended targetPpi,
                                                                         const QRect& rect, bool forScreen,
                                                                         int alignment, std::string_view text,
                                                                         bool wordWrap, TGmExtended* height) {
  fReference = forScreen ? 96 : PlatformResolution();
  // The available width in inches is the rectangle's width in target pixels over the target
  // resolution.
  const TGmExtended available = (rect.right() + 1 - rect.left()) / targetPpi;
  const std::vector<std::string> lines = WrapLines(font, text, available, wordWrap);
  // The line height is the single-line height of the whole text, the same for every line.
  const TGmExtended lineHeight = TextHeightInches(font, text);
  std::vector<TPlacedLine> placed;
  placed.reserve(lines.size());
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string l = TrimEnd(lines[n]);
    const int widthPx = GmPixels(TextWidthInches(font, l), targetPpi);
    int left = rect.left();
    // Alignments other than 1 and 2 keep the left edge; a line wider than the rectangle gets a
    // negative offset when right-aligned or centred.
    if (alignment == 1)
      left += rect.width() - widthPx;
    else if (alignment == 2)
      left += (rect.width() - widthPx) / 2;
    // Each top is converted from n × line height in inches, so pixel rounding does not add up from
    // line to line.
    const int top = rect.top() + GmPixels(lineHeight * static_cast<TGmExtended>(n), targetPpi);
    placed.push_back({std::move(l), left, top});
  }
  if (height) *height = lineHeight * static_cast<TGmExtended>(lines.size());
  return placed;
}

TGmExtended TGmFontMapper::DrawWrappedText(QPainter& painter, const TGmFont& font, TGmExtended targetPpi,
                                           const QRect& rect, bool forScreen, int alignment, std::string_view text,
                                           bool wordWrap) {
  TGmExtended height = 0;
  for (const TPlacedLine& line :
       PlaceWrappedLines(font, targetPpi, rect, forScreen, alignment, text, wordWrap, &height))
    TextOutMapped(painter, font, targetPpi, line.Left, line.Top, forScreen, line.Text, &rect);
  return height;
}

QPainterPath TGmFontMapper::TextPathMapped(const TGmFont& font, TGmExtended targetPpi, int x, int y,
                                           std::string_view text) {
  QPainterPath path;
  if (text.empty()) return path;
  const QFont target = MakeFont(font, targetPpi);
  const QString q = ToQ(text);
  if (WindowsVersionName() == "Windows NT") {
    path.addText(QPointF(x, y + QFontMetricsF(target).ascent()), target, q);
    return path;
  }
  const std::vector<int> adv = Advances(font, text, targetPpi);
  const QRawFont raw = QRawFont::fromFont(target);
  const QList<quint32> glyphs = raw.glyphIndexesForString(q);
  qreal px = x;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    path.addPath(raw.pathForGlyph(glyphs[i]).translated(px, y + raw.ascent()));
    px += i < static_cast<qsizetype>(adv.size()) ? adv[static_cast<size_t>(i)] : 0;
  }
  return path;
}

QRectF TGmFontMapper::WrappedTextBounds(const TGmFont& font, TGmExtended targetPpi, const QRect& rect, bool forScreen,
                                        int alignment, std::string_view text, bool wordWrap) {
  // PlaceWrappedLines changes the reference, so it is saved here and restored once the outlines
  // are built.
  const int reference = fReference;
  QPainterPath path;
  for (const TPlacedLine& line :
       PlaceWrappedLines(font, targetPpi, rect, forScreen, alignment, text, wordWrap, nullptr)) {
    path.addPath(TextPathMapped(font, targetPpi, line.Left, line.Top, line.Text));
  }
  fReference = reference;
  // Drawn, the lines are clipped to the rectangle.
  return path.isEmpty() ? QRectF() : path.boundingRect().intersected(QRectF(rect));
}

TGmExtended TGmFontMapper::WrappedTextHeight(const TGmFont& font, const QRect& rect, std::string_view text,
                                             bool wordWrap) {
  // The rectangle is in pixels of the current reference resolution.
  const TGmExtended available = static_cast<TGmExtended>(rect.width()) / fReference;
  // The height decides how much of a text box the page takes, on paper as in the preview: it is
  // measured at the platform resolution, as paper is written, whatever a screen paint left (at 96
  // pixels per inch a text judged to fit could lose its last line on paper). As every writing
  // operation does, it leaves that resolution as the reference for the measuring that follows.
  fReference = PlatformResolution();
  const std::vector<std::string> lines = WrapLines(font, text, available, wordWrap);
  return TextHeightInches(font, text) * static_cast<TGmExtended>(lines.size());
}

TGmExtended FontHeightInches(const TGmFont& font) {
  // The height is rounded to whole pixels at 600 per inch, independent of the mapper's reference.
  const QFontMetricsF fm(TGmFontMapper::Instance().MakeFont(font, 600));
  return static_cast<TGmExtended>(GmRound(fm.height())) / 600;
}

TGmPoint TextExtentInches(const std::string& text, const TGmFont& font) {
  // An empty text gives 0 by 0 without building a font.
  if (text.empty()) return {0, 0};
  const QFontMetricsF fm(TGmFontMapper::Instance().MakeFont(font, 600));
  return {static_cast<TGmExtended>(GmRound(fm.horizontalAdvance(GmToQString(text)))) / 600,
          static_cast<TGmExtended>(GmRound(fm.height())) / 600};
}

}  // namespace zyn
