/*
 * Makes the command pictures of menus and toolbars. CommandPicture takes the picture from the
 * current icon theme when the definition names one the theme has; otherwise it paints one of its
 * own. Either way it can lay a mark over the lower right. Own pictures and marks are drawn in a 32
 * x 32 grid that Draw scales to the requested size. CommandGlyph turns such a picture into an
 * opaque one on a colour key for a routine that knows only keyed transparency, and darkens pale
 * pictures. UseIconTheme sets the search paths and theme names that later theme lookups go by.
 */
#include "shell/CommandPictures.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

namespace zyn {
namespace {

const QColor kOutline(60, 70, 80);
// This is CommandGlyph's colour key. Any opaque pixel that blended to exactly this colour would
// read as transparent too.
const QColor kKey(255, 0, 255);
// The button face that pixels with partial transparency are blended onto in CommandGlyph.
const QColor kFace(240, 240, 240);

// Terminal screws along a housing's edge.
void Terminals(QPainter& p, int left, int right, int y, int count) {
  // Spreads the screws evenly, each 4 wide and centred in its share of the span. For example, 5 to
  // 27 with 4 screws gives a step of 5.5 and screws at x = 5.75, 11.25, 16.75 and 22.25.
  const double step = (right - left) / static_cast<double>(count);
  for (int i = 0; i < count; ++i) p.drawRect(QRectF(left + i * step + step / 2 - 2, y, 4, 3));
}

void DrawControlModule(QPainter& p) {
  // A rail-mounted housing with terminals above and below, a blue front and a green lamp.
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(216, 220, 224));
  p.drawRoundedRect(QRectF(4, 3, 24, 26), 2, 2);
  p.setBrush(QColor(90, 96, 104));
  Terminals(p, 5, 27, 5, 4);
  Terminals(p, 5, 27, 24, 4);
  p.setBrush(QColor(42, 94, 168));
  p.drawRect(QRectF(7, 11, 18, 10));
  p.setBrush(QColor(46, 204, 64));
  p.drawEllipse(QRectF(9.5, 13.5, 5, 5));
  p.setPen(QPen(Qt::white, 1.5));
  p.drawLine(QPointF(17, 14.5), QPointF(23, 14.5));
  p.drawLine(QPointF(17, 18), QPointF(21, 18));
}

void DrawBusModule(QPainter& p) {
  // A narrow housing on the bus line, with an orange lamp.
  p.setPen(QPen(QColor(30, 130, 60), 3));
  p.drawLine(QPointF(1, 16), QPointF(31, 16));
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(244, 234, 204));
  p.drawRoundedRect(QRectF(9, 3, 14, 26), 2, 2);
  p.setBrush(QColor(90, 96, 104));
  Terminals(p, 10, 22, 5, 2);
  Terminals(p, 10, 22, 24, 2);
  p.setBrush(QColor(243, 156, 18));
  p.drawEllipse(QRectF(13.5, 12, 5, 5));
  p.setPen(QPen(kOutline, 1.5));
  p.drawLine(QPointF(12.5, 20), QPointF(19.5, 20));
}

void DrawClockFace(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(Qt::white);
  p.drawEllipse(r);
  const QPointF c = r.center();
  p.setPen(QPen(QColor(176, 40, 24), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(0, -r.height() * 0.34));
  p.drawLine(c, c + QPointF(r.width() * 0.26, 0));
}

void DrawBlindClock(QPainter& p) {
  // A window with its blind half down and a clock before it.
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(200, 226, 250));
  p.drawRect(QRectF(3, 3, 24, 24));
  p.setBrush(QColor(120, 148, 190));
  // Three slats at y = 5, 9 and 13 fill the upper half of the window.
  for (int y = 5; y < 17; y += 4) p.drawRect(QRectF(4, y, 22, 3));
  // The clock overlaps the window's lower-right corner and reaches x = 30, near the grid's edge.
  DrawClockFace(p, QRectF(15, 15, 15, 15));
}

void DrawBasicProgram(QPainter& p) {
  // A sheet on which inputs (green) lead to outputs (orange).
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3, 3, 26, 26));
  for (int row = 0; row < 3; ++row) {
    const double y = 6 + row * 8;
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(46, 170, 80));
    p.drawRect(QRectF(6, y, 6, 5));
    p.setBrush(QColor(240, 140, 30));
    p.drawRect(QRectF(20, y, 6, 5));
    p.setPen(QPen(QColor(42, 94, 168), 1.5));
    p.drawLine(QPointF(12, y + 2.5), QPointF(20, y + 2.5));
  }
}

void DrawFunctionProgram(QPainter& p) {
  // A logic gate with two inputs and one output.
  p.setPen(QPen(kOutline, 2));
  p.drawLine(QPointF(2, 11), QPointF(10, 11));
  p.drawLine(QPointF(2, 21), QPointF(10, 21));
  p.drawLine(QPointF(24, 16), QPointF(30, 16));
  QPainterPath gate;
  gate.moveTo(9, 5);
  gate.lineTo(15, 5);
  // arcTo first draws a line from (15, 5) to the arc's start at (16, 5), then sweeps 180 degrees
  // clockwise round the right to (16, 27). The rounded end reaches x = 27, and closing the path
  // returns from (9, 27) up to (9, 5).
  gate.arcTo(QRectF(5, 5, 22, 22), 90, -180);
  gate.lineTo(9, 27);
  gate.closeSubpath();
  p.setBrush(QColor(255, 214, 90));
  p.drawPath(gate);
  p.setPen(QPen(QColor(42, 94, 168), 2));
  p.drawLine(QPointF(13, 13), QPointF(19, 13));
  p.drawLine(QPointF(13, 19), QPointF(19, 19));
}

void DrawDisplayProgram(QPainter& p) {
  // A wall display: a grey frame, a green screen with text lines and two keys.
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(80, 86, 94));
  p.drawRoundedRect(QRectF(2, 4, 28, 24), 2, 2);
  p.setBrush(QColor(160, 220, 150));
  p.drawRect(QRectF(5, 7, 22, 13));
  p.setPen(QPen(QColor(20, 60, 30), 1.5));
  p.drawLine(QPointF(7, 11), QPointF(22, 11));
  p.drawLine(QPointF(7, 15.5), QPointF(17, 15.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 230, 230));
  p.drawEllipse(QRectF(8, 22, 4, 4));
  p.drawEllipse(QRectF(20, 22, 4, 4));
}

void DrawCurve(QPainter& p) {
  // A characteristic curve on a card with its axes.
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3, 3, 26, 26));
  p.drawLine(QPointF(7, 6), QPointF(7, 25));
  p.drawLine(QPointF(7, 25), QPointF(26, 25));
  QPainterPath curve;
  curve.moveTo(7, 24);
  curve.cubicTo(18, 24, 14, 7, 26, 7);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(208, 64, 42), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(curve);
}

void DrawSheet(QPainter& p) {
  // The stand-in for a missing theme icon: a written sheet.
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 3, 20, 26));
  p.setPen(QPen(QColor(42, 94, 168), 1.5));
  for (int y = 9; y < 26; y += 5) p.drawLine(QPointF(10, y), QPointF(22, y));
}

void DrawMark(QPainter& p, TPictureMark mark) {
  QPainterPath path;
  QColor fill;
  switch (mark) {
    // Without a mark, nothing is drawn and the painter's pen and brush are left as they are.
    case TPictureMark::NoMark:
      return;
    // Every mark lies within x and y from 15 to 31, so it covers only the lower-right part of the
    // picture.
    case TPictureMark::Send:  // an arrow to the right
      path.moveTo(15, 21);
      path.lineTo(22, 21);
      path.lineTo(22, 16);
      path.lineTo(31, 24);
      path.lineTo(22, 31);
      path.lineTo(22, 27);
      path.lineTo(15, 27);
      path.closeSubpath();
      fill = QColor(30, 150, 60);
      break;
    case TPictureMark::Check:
      path.moveTo(15, 23);
      path.lineTo(19, 19);
      path.lineTo(22, 23);
      path.lineTo(28, 15);
      path.lineTo(31, 19);
      path.lineTo(22, 31);
      path.closeSubpath();
      fill = QColor(30, 150, 60);
      break;
    case TPictureMark::Play:
      path.moveTo(18, 16);
      path.lineTo(31, 23.5);
      path.lineTo(18, 31);
      path.closeSubpath();
      fill = QColor(42, 94, 168);
      break;
  }
  // The white rim sets the mark off from the picture beneath it.
  p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(path);
}

// Drawing in a 32 x 32 grid on a transparent picture of the given size.
template <typename F>
QImage Draw(int size, F&& draw) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The 32 grid is scaled to the size, so a 16-pixel picture draws every coordinate at half.
  p.scale(size / 32.0, size / 32.0);
  draw(p);
  return img;
}

QImage ThemePicture(const char* name, int size) {
  // A missing theme name, an icon the theme lacks, or an empty pixmap each give a null image.
  // CommandPicture then paints its own picture instead.
  if (!name) return {};
  const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
  if (icon.isNull()) return {};
  // The theme may hand back a smaller pixmap than asked for, so it is centred on a transparent
  // square of full size; a 22-pixel pixmap in 24 sits at offset 1.
  const QPixmap pm = icon.pixmap(QSize(size, size), 1.0);
  if (pm.isNull()) return {};
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.drawPixmap((size - pm.width()) / 2, (size - pm.height()) / 2, pm);
  return img;
}

}  // namespace

void UseIconTheme() {
  QStringList paths = QIcon::themeSearchPaths();
  // The XDG data folders come first, then the two usual ones. Each one's icons folder is added
  // after Qt's own paths unless it is already listed.
  QStringList data = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  data << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
  for (const QString& d : data) {
    const QString icons = d + QStringLiteral("/icons");
    if (!paths.contains(icons)) paths << icons;
  }
  QIcon::setThemeSearchPaths(paths);
  const QString adwaita = QStringLiteral("Adwaita");
  // An empty name or the bare hicolor theme counts as no theme and is replaced by Adwaita; any
  // other theme already chosen stays.
  const auto unset = [](const QString& theme) { return theme.isEmpty() || theme == QLatin1String("hicolor"); };
  if (unset(QIcon::themeName())) QIcon::setThemeName(adwaita);
  if (unset(QIcon::fallbackThemeName())) QIcon::setFallbackThemeName(adwaita);
}

QImage OwnPicture(TOwnPicture picture, int size) {
  // Every case paints in the 32 grid through Draw; the returns only leave the lambda.
  return Draw(size, [picture](QPainter& p) {
    switch (picture) {
      case TOwnPicture::ControlModule:
        return DrawControlModule(p);
      case TOwnPicture::BusModule:
        return DrawBusModule(p);
      case TOwnPicture::BlindClock:
        return DrawBlindClock(p);
      case TOwnPicture::BasicProgram:
        return DrawBasicProgram(p);
      case TOwnPicture::FunctionProgram:
        return DrawFunctionProgram(p);
      case TOwnPicture::DisplayProgram:
        return DrawDisplayProgram(p);
      case TOwnPicture::Curve:
        return DrawCurve(p);
      case TOwnPicture::Sheet:
        return DrawSheet(p);
    }
  });
}

QImage CommandPicture(const TPictureDef& def, int size) {
  // A theme picture takes precedence, even though the definition always names an own picture too.
  QImage picture = ThemePicture(def.ThemeName, size);
  if (picture.isNull()) picture = OwnPicture(def.Own, size);
  if (def.Mark != TPictureMark::NoMark) {
    // The mark is painted in the same 32 grid, over whichever picture was found.
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    DrawMark(p, def.Mark);
  }
  // The pictures are painted premultiplied, but the result is straight ARGB, so its pixels read as
  // their plain colours.
  return picture.convertToFormat(QImage::Format_ARGB32);
}

// The darkest grey that a pale picture is deepened to.
constexpr int kPaleLimit = 48;

QImage CommandGlyph(const TPictureDef& def, int size) {
  // Onto the colour key: the glyph routine knows no partial transparency.
  const QImage argb = CommandPicture(def, size);
  QImage out(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const QRgb px = argb.pixel(x, y);
      const int a = qAlpha(px);
      // Pixels at half transparency or less become the key. More opaque pixels are blended onto
      // the face by alpha: a = 200 with red 0 on face red 240 gives (0·200 + 240·55) / 255 = 51.
      if (a < 128) {
        out.setPixel(x, y, kKey.rgb());
        continue;
      }
      const auto blend = [a](int c, int ground) { return (c * a + ground * (255 - a)) / 255; };
      out.setPixel(
          x, y, qRgb(blend(qRed(px), kFace.red()), blend(qGreen(px), kFace.green()), blend(qBlue(px), kFace.blue())));
    }
  out.setPixel(0, size - 1, kKey.rgb());  // the glyph routine takes its key from this corner
  // A pale picture (a light theme's outline pictures) is drawn with more contrast: its darkest ink
  // at least as dark as kPaleLimit, white staying white, so that an enabled button never looks
  // like the greyed look of a disabled one.
  int darkest = 255;
  // Finds the darkest grey among the drawn pixels; key pixels do not count.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (out.pixel(x, y) != kKey.rgb()) darkest = std::min(darkest, qGray(out.pixel(x, y)));
  // Nothing is deepened when darkest is 255, since only white was drawn, or when it is at or below
  // the limit, since the picture is dark enough. The upper bound also keeps the divisor 255 -
  // darkest above zero.
  if (darkest > kPaleLimit && darkest < 255) {
    // Maps the darkest grey to 48 and keeps 255 at 255. With darkest 128, a channel of 128 becomes
    // 255 - 127·207/127 = 48, and 200 becomes 255 - 55·207/127 = 166. A channel darker than the
    // pixel's grey could fall below 0, so it is held at 0.
    const auto deepen = [darkest](int c) { return std::max(0, 255 - (255 - c) * (255 - kPaleLimit) / (255 - darkest)); };
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (const QRgb px = out.pixel(x, y); px != kKey.rgb())
          out.setPixel(x, y, qRgb(deepen(qRed(px)), deepen(qGreen(px)), deepen(qBlue(px))));
  }
  return out;
}

}  // namespace zyn
