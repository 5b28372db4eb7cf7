/*
 * Converts colours and text between the print library's types and Qt's, fills page tokens such as
 * the page number and the date into texts, and maps paper-size codes and font-style texts to
 * values. The drawing helpers paint rectangles, polylines, Bezier curves and stretched bitmaps on
 * a QPainter. DrawPoly carries a current pen position from call to call through its reference
 * parameter. StretchBitmap maps the fifteen standard raster-operation codes onto Qt composition
 * modes and turns every other code into a plain copy. Colours travel as 0x00BBGGRR integers, with
 * red in the low byte.
 */
#include "print/GmFuncs.h"

#include "model/base/Cp1252.h"
#include "print/GmJpeg.h"

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSysInfo>

#include <cstdio>

namespace zyn {

// Red sits in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. Bits above the
// third byte, such as those in GmNoColour, are dropped.
QColor GmToQColor(TGmColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
QString GmToQString(std::string_view ansi) {
  // The bytes go through AnsiToUtf16 first, and the UTF-16 units are then handed to QString as
  // they are, since QChar has the same 16-bit layout.
  const std::u16string u = AnsiToUtf16(ansi);
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

TGmColor GmFromQColor(const QColor& c) {
  return TGmColor(c.red()) | (TGmColor(c.green()) << 8) | (TGmColor(c.blue()) << 16);
}

// Each search restarts just past the inserted replacement, so a replacement that holds the token
// is not searched again. Without the empty check, an empty token would match at every position and
// the loop would never end.
std::string ReplaceText(std::string_view text, std::string_view token, std::string_view replacement) {
  std::string out(text);
  if (token.empty()) return out;
  size_t pos = out.find(token);
  while (pos != std::string::npos) {
    out.replace(pos, token.size(), replacement);
    pos = out.find(token, pos + replacement.size());
  }
  return out;
}

namespace {
// Zero-pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string Two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}
}  // namespace

// Letters match whatever their case, because OR-ing 0x20 lowers an ASCII capital. The length of a
// letter's run picks the width: "dd" with tm_mday 5 gives "05", and "d" gives "5". Any other
// character is copied as it is, except '/', which becomes '.'.
std::string FormatGmDateTime(std::string_view f, const std::tm& when) {
  std::string out;
  // Set by an hour run and cleared only by the next "m" run, so in "hh/mm" the '/' between them
  // does not stop "mm" from meaning minutes.
  bool afterHour = false;
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < f.size() && (f[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < f.size()) {
    const char c = static_cast<char>(f[i] | 0x20);
    size_t n = 0;
    if (c == 'd' && (n = run('d')) > 0) {
      out += n >= 2 ? Two(when.tm_mday) : std::to_string(when.tm_mday);
    } else if (c == 'm' && (n = run('m')) > 0) {
      // With afterHour clear this is the month, and tm_mon counts from zero: tm_mon 2 gives "03"
      // for "mm".
      const int v = afterHour ? when.tm_min : when.tm_mon + 1;
      out += n >= 2 ? Two(v) : std::to_string(v);
      afterHour = false;
    } else if (c == 'n' && (n = run('n')) > 0) {
      out += n >= 2 ? Two(when.tm_min) : std::to_string(when.tm_min);
    } else if (c == 'y' && (n = run('y')) > 0) {
      // Three or more 'y' give the full year, tm_year + 1900. One or two give its last two digits,
      // zero-padded.
      out += n >= 3 ? std::to_string(when.tm_year + 1900) : Two((when.tm_year + 1900) % 100);
    } else if (c == 'h' && (n = run('h')) > 0) {
      out += n >= 2 ? Two(when.tm_hour) : std::to_string(when.tm_hour);
      afterHour = true;
      // The hour branch advances i itself and skips the shared step at the end, so afterHour
      // survives into the characters that follow.
      i += n;
      continue;
    } else if (c == 's' && (n = run('s')) > 0) {
      out += n >= 2 ? Two(when.tm_sec) : std::to_string(when.tm_sec);
    } else {
      n = 1;
      out += f[i] == '/' ? '.' : f[i];
    }
    i += n;
  }
  return out;
}

std::string ReplacePageTokensAt(std::string_view text, int page, int pageCount, std::string_view dateFormat,
                                std::string_view timeFormat, const std::tm& when) {
  std::string s(text);
  // Without a '{' no token can be present, so the date and time are not even formatted.
  if (s.find('{') == std::string::npos) return s;
  s = ReplaceText(s, "{DATE}", FormatGmDateTime(dateFormat, when));
  s = ReplaceText(s, "{TIME}", FormatGmDateTime(timeFormat, when));
  s = ReplaceText(s, "{PAGE}", std::to_string(page));
  return ReplaceText(s, "{NUMPAGES}", std::to_string(pageCount));
}

std::string ReplacePageTokens(std::string_view text, int page, int pageCount, std::string_view dateFormat,
                              std::string_view timeFormat) {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  // localtime_r fills the caller's own tm rather than the shared static storage that localtime
  // uses.
  localtime_r(&now, &when);
  return ReplacePageTokensAt(text, page, pageCount, dateFormat, timeFormat, when);
}

TGmPoint PaperSizeInches(std::uint8_t paperSize) {
  // Metric sizes are given in millimetres and divided by 25.4: A4's 210 x 297 mm become about 8.27
  // x 11.69 inches.
  auto mm = [](TGmExtended w, TGmExtended h) { return TGmPoint{w / 25.4L, h / 25.4L}; };
  // The top bit of the code is masked off before matching, so a code with 0x80 set gives the same
  // size as without it. Unknown codes give 0 x 0.
  switch (paperSize & 0x7F) {
    case A3:
      return mm(297, 420);
    case A4:
      return mm(210, 297);
    case A5:
      return mm(148.5L, 210);
    case A6:
      return mm(105, 148);
    case B5:
      return {6.92L, 9.84L};
    case C5:
      return {6.38L, 9.02L};
    case Legal:
      return {8.5L, 14};
    case Letter:
      return {8.5L, 11};
    case B4:
      return mm(250, 354);
    case Envelope_09:
      return {3.78L, 8.78L};
    case Envelope_10:
      return {4.18L, 9.12L};
    case Envelope_11:
      return {4.12L, 10.38L};
    case Envelope_12:
      return {12.44L, 11};
    case Envelope_14:
      return {14.5L, 11.12L};
    case Tabloid:
      return {11, 17};
    case Ledger:
      return {17, 11};
    case Executive:
      return {7.14L, 10.12L};
    default:
      return {0, 0};
  }
}

// Only bold, italic and underline are written, as "b", "i" and "u" joined by commas in that order.
// fsStrikeOut has no text, so it does not survive a round trip through FontStyleFromText.
std::string FontStyleText(TGmFontStyles styles) {
  std::string s;
  auto add = [&](const char* t) {
    if (!s.empty()) s += ',';
    s += t;
  };
  if (styles & fsBold) add("b");
  if (styles & fsItalic) add("i");
  if (styles & fsUnderline) add("u");
  return s;
}

TGmFontStyles FontStyleFromText(std::string_view text) {
  TGmFontStyles st = 0;
  size_t start = 0;
  // The loop runs while start <= size so that the text after the last comma, even an empty one, is
  // still checked; start then becomes size + 1 and the loop ends. Spaces around items are trimmed
  // and unknown items are ignored, so " b , x,u" gives bold and underline.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = text.substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == "b")
      st |= fsBold;
    else if (item == "i")
      st |= fsItalic;
    else if (item == "u")
      st |= fsUnderline;
    start = comma + 1;
  }
  return st;
}

TGmColor ContrastColour(TGmColor colour) {
  // Each channel below 129 becomes 255 and every other one 0: 0x00C08020 has red 0x20 -> 255,
  // green 0x80 (128) -> 255 and blue 0xC0 -> 0, giving 0x0000FFFF.
  auto flip = [](TGmColor v) -> TGmColor { return v < 129 ? 255 : 0; };
  return flip(colour & 0xFF) | (flip((colour >> 8) & 0xFF) << 8) | (flip((colour >> 16) & 0xFF) << 16);
}

bool IsPrinterCanvas(const QPainter& painter) {
  const QPaintDevice* d = painter.device();
  if (!d) return false;
  // A PDF writer is not a printer device, so the type of its paint engine is checked as well.
  if (d->devType() == QInternal::Printer) return true;
  const QPaintEngine* e = painter.paintEngine();
  return e && e->type() == QPaintEngine::Pdf;
}

// The right and bottom edges used are left + width and top + height, one pixel beyond QRect's
// right() and bottom().
void DrawRectangle(QPainter& painter, const QRect& r) {
  // Through top-left once more, so the corner joins of wide pens stay closed.
  const QPoint pts[6] = {r.topLeft(),
                         {r.left() + r.width(), r.top()},
                         {r.left() + r.width(), r.top() + r.height()},
                         {r.left(), r.top() + r.height()},
                         r.topLeft(),
                         {r.left() + r.width(), r.top()}};
  const QPen pen = painter.pen();
  // The inside is filled first with the pen switched off, using the first four points. The outline
  // is then drawn with the saved pen, so the fill never covers the border.
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(pts, 4);
  painter.setPen(pen);
  painter.drawPolyline(pts, 6);
}

namespace {
// From start, a cubic curve through each following three points; the end reached.
QPoint DrawBezierFrom(QPainter& painter, const QPoint& start, const QPolygon& pts, int from) {
  QPainterPath path(start);
  QPoint end = start;
  // Each pass takes three points as control, control and end point: with from 1 and seven points,
  // indices 1-3 and 4-6 make two curves. Points left over after the last full group are ignored.
  for (int i = from; i + 2 < pts.size(); i += 3) {
    path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    end = pts[i + 2];
  }
  // The brush is cleared for the path and restored afterwards, so the open curve is never filled.
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.restore();
  return end;
}
}  // namespace

void DrawPoly(int type, QPainter& painter, const QPolygon& points, QPoint& current) {
  switch (type) {
    case 15:
      painter.drawPolygon(points);
      break;
    case 16:
      painter.drawPolyline(points);
      break;
    case 17:
      // A plain Bezier needs its start point and at least one group of three. Its end is not
      // stored in current.
      if (points.size() >= 4) DrawBezierFrom(painter, points[0], points, 1);
      break;
    case 18:
      if (!points.isEmpty()) {
        QPolygon from(points);
        // The current position is added as the polyline's first point.
        from.prepend(current);
        painter.drawPolyline(from);
        current = points.back();
      }
      break;
    case 19:
      if (points.size() >= 3) current = DrawBezierFrom(painter, current, points, 0);
      break;
    default:
      break;
  }
}

// True for exactly the fifteen codes of the Gm raster-operation enumeration.
bool IsStandardRop(std::uint32_t rop) {
  switch (rop) {
    case GmBLACKNESS:
    case GmNOTSRCERASE:
    case GmNOTSRCCOPY:
    case GmSRCERASE:
    case GmDSTINVERT:
    case GmPATINVERT:
    case GmSRCINVERT:
    case GmSRCAND:
    case GmMERGEPAINT:
    case GmMERGECOPY:
    case GmSRCPAINT:
    case GmPATCOPY:
    case GmPATPAINT:
    case GmWHITENESS:
    case GmSRCCOPY:
      return true;
    default:
      return false;
  }
}

namespace {
// The source combined with the pattern colour bit by bit.
QImage CombineWithPattern(const QImage& src, QRgb pattern, bool orNotSource) {
  // Format_RGB32 gives every pixel one QRgb word to combine with. The alpha byte is forced opaque
  // after the bit operation, because inverting the source would otherwise flip it too.
  QImage img = src.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      line[x] = 0xFF000000u | ((orNotSource ? (pattern | ~line[x]) : (pattern & line[x])) & 0xFFFFFF);
  }
  return img;
}
}  // namespace

void StretchBitmap(QPainter& painter, const QRect& r, const QImage& bitmap, std::uint32_t copyMode) {
  if (bitmap.isNull()) return;
  // Codes outside the standard set become SRCCOPY.
  std::uint32_t rop = IsStandardRop(copyMode) ? copyMode : GmSRCCOPY;
  const QPaintEngine* engine = painter.paintEngine();
  const bool rasterOps = engine && engine->hasFeature(QPaintEngine::RasterOpModes);
  // Without raster-operation support, only the three plain fills keep their code, since they need
  // no raster mode. Every other operation is drawn as a plain copy.
  if (!rasterOps && rop != GmBLACKNESS && rop != GmWHITENESS && rop != GmPATCOPY) rop = GmSRCCOPY;
  // The brush colour serves as the pattern for MERGECOPY and PATPAINT.
  const QRgb pattern = painter.brush().color().rgb();
  // save and restore keep the composition mode set below from reaching later drawing.
  painter.save();
  switch (rop) {
    case GmBLACKNESS:
      painter.fillRect(r, Qt::black);
      break;
    case GmWHITENESS:
      painter.fillRect(r, Qt::white);
      break;
    case GmPATCOPY:
      painter.fillRect(r, painter.brush().color());
      break;
    case GmPATINVERT:
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter.fillRect(r, painter.brush().color());
      break;
    case GmDSTINVERT:
      painter.setCompositionMode(QPainter::RasterOp_NotDestination);
      // NotDestination ignores the source colour, so the black fill only marks the area to invert.
      painter.fillRect(r, Qt::black);
      break;
    case GmMERGECOPY:
      // MERGECOPY ANDs the source with the pattern and draws the result with the normal SourceOver
      // mode.
      painter.drawImage(r, CombineWithPattern(bitmap, pattern, false));
      break;
    case GmPATPAINT:
      painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      // PATPAINT forms pattern OR NOT source, then ORs that onto the destination.
      painter.drawImage(r, CombineWithPattern(bitmap, pattern, true));
      break;
    default: {
      // SRCCOPY, and any code not listed below, keeps SourceOver.
      QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
      switch (rop) {
        case GmSRCPAINT:
          mode = QPainter::RasterOp_SourceOrDestination;
          break;
        case GmSRCAND:
          mode = QPainter::RasterOp_SourceAndDestination;
          break;
        case GmSRCINVERT:
          mode = QPainter::RasterOp_SourceXorDestination;
          break;
        case GmSRCERASE:
          mode = QPainter::RasterOp_SourceAndNotDestination;
          break;
        case GmNOTSRCCOPY:
          mode = QPainter::RasterOp_NotSource;
          break;
        case GmNOTSRCERASE:
          mode = QPainter::RasterOp_NotSourceAndNotDestination;
          break;
        case GmMERGEPAINT:
          mode = QPainter::RasterOp_NotSourceOrDestination;
          break;
        default:
          break;
      }
      painter.setCompositionMode(mode);
      // Converting to RGB32 removes transparency, so the copied pixels replace what lies under
      // them.
      painter.drawImage(r, bitmap.convertToFormat(QImage::Format_RGB32));
    }
  }
  painter.restore();
}

std::vector<std::uint8_t> BitmapToJpeg(const QImage& picture) { return EncodeJpeg(picture); }

QImage IconToBitmap(const QImage& icon) {
  QImage bmp(icon.size(), QImage::Format_RGB32);
  // Pixels the icon leaves transparent come out white, because the icon is drawn over a white
  // fill.
  bmp.fill(Qt::white);
  QPainter p(&bmp);
  p.drawImage(0, 0, icon);
  return bmp;
}

std::string WindowsVersionName() {
  // Read once: the name does not change while the programme runs.
  static const std::string name = QSysInfo::prettyProductName().toStdString();
  return name;
}

}  // namespace zyn
