/*
 * Free helpers for the controls: directory prefixes built from the program's or the current
 * directory, rectangle fitting, rotation and grip hit tests, small list and number helpers,
 * backslash handling of path texts, and a byte codec. Scramble and Unscramble are inverses for the
 * same key, and TextEncode and TextDecode turn any bytes into printable text and back, so the two
 * pairs can be chained to keep binary data in text.
 */
#include "widgets/controls/ZCLProcs.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyn {

QString ProgramPath() {
  // Without an application object the current directory is used instead of the program's.
  QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString PathPrefix(TZCLPathPrefix prefix, bool trailingSeparator) {
  QString path;
  switch (prefix) {
    case ppWindows:
      path = QDir::rootPath();
      break;
    case ppSystem:
      path = QStringLiteral("/usr/lib");
      break;
    case ppProgram:
      path = ProgramPath();
      break;
    case ppFixed:
      return QString();
  }
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  if (trailingSeparator && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

TRect FitRect(int sourceWidth, int sourceHeight, const TRect& target) {
  // A zero or negative source size yields an empty rectangle at the target's top-left.
  if (sourceWidth <= 0 || sourceHeight <= 0) return Rect(target.Left, target.Top, target.Left, target.Top);
  // The smaller of the two scale factors keeps the whole source inside; e.g. 200x100 into a 50x50
  // target: min(0.25, 0.5) = 0.25, giving 50x25.
  const double factor =
      std::min(static_cast<double>(target.Width()) / sourceWidth, static_cast<double>(target.Height()) / sourceHeight);
  const int w = static_cast<int>(std::lround(sourceWidth * factor));
  const int h = static_cast<int>(std::lround(sourceHeight * factor));
  return Bounds(target.Left, target.Top, w, h);
}

TPoint RectSize(const TRect& r) { return {r.Width(), r.Height()}; }

TRect RotatedBounds(const TRect& r, double angle) {
  if (angle == 0) return r;
  const double a = angle * M_PI / 180.0;
  const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
  const TPoint corners[] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  int minX = std::numeric_limits<int>::max(), minY = minX, maxX = std::numeric_limits<int>::min(), maxY = maxX;
  for (const TPoint& p : corners) {
    const double dx = p.X - cx, dy = p.Y - cy;
    // Each corner is turned about the centre; a positive angle turns counter-clockwise on screen,
    // where y grows downward. E.g. a 100x50 rectangle at 90 degrees has corners spanning 50 by
    // 100, so the result is Rect(0, 0, 50, 100).
    const int x = static_cast<int>(std::lround(cx + dx * std::cos(a) + dy * std::sin(a)));
    const int y = static_cast<int>(std::lround(cy - dx * std::sin(a) + dy * std::cos(a)));
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  return Rect(0, 0, maxX - minX, maxY - minY);
}

int MaxOf(const std::vector<int>& values) {
  // An empty list gives 0 rather than a value taken from it.
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
int MinOf(const std::vector<int>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
double MinOf(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::int64_t WholeNumberOf(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9223372036854775807.0;  // 2^63 as a double: no int64 reaches it
  const double whole = std::trunc(value);
  // Both clamps run before the cast, so the cast only sees values strictly inside the int64 range.
  if (whole >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (whole <= -kLimit) return -std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(whole);
}

bool IsBlank(const QString& s) {
  for (QChar c : s)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

QString StringOfChar(QChar c, int count) { return count > 0 ? QString(count, c) : QString(); }

QString AddBackslash(const QString& s) {
  // A blank text, spaces included, becomes a lone backslash; otherwise exactly one backslash is
  // ensured at the end.
  if (IsBlank(s)) return QStringLiteral("\\");
  return s.endsWith(QLatin1Char('\\')) ? s : s + QLatin1Char('\\');
}

QString RemoveBackslash(const QString& s) {
  // Only one trailing backslash is removed, and blank texts come back unchanged.
  if (IsBlank(s) || !s.endsWith(QLatin1Char('\\'))) return s;
  return s.left(s.size() - 1);
}

QByteArray Scramble(const QByteArray& data, std::uint16_t key) {
  QByteArray out(data.size(), '\0');
  std::uint16_t k = key;
  for (int i = 0; i < data.size(); ++i) {
    const auto o = static_cast<std::uint8_t>(static_cast<std::uint8_t>(data[i]) ^ (k >> 8));
    out[i] = static_cast<char>(o);
    // The key advances by the output byte, so each byte's mask depends on all earlier scrambled
    // bytes; Unscramble advances by its input byte, the same value, which keeps the two in step.
    k = static_cast<std::uint16_t>((k + o) * 52845u + 22719u);
  }
  return out;
}

QByteArray Unscramble(const QByteArray& data, std::uint16_t key) {
  QByteArray out(data.size(), '\0');
  std::uint16_t k = key;
  for (int i = 0; i < data.size(); ++i) {
    const auto in = static_cast<std::uint8_t>(data[i]);
    out[i] = static_cast<char>(in ^ (k >> 8));
    k = static_cast<std::uint16_t>((k + in) * 52845u + 22719u);
  }
  return out;
}

QByteArray TextEncode(const QByteArray& data) {
  QByteArray in = data;
  QByteArray out = QByteArray::number(static_cast<qlonglong>(data.size())) + ':';
  // The input is padded with spaces to a multiple of three; the length prefix lets TextDecode drop
  // the padding again.
  if (in.isEmpty())
    in = QByteArray("  \0", 3);  // an empty input encodes as 0:8200
  else if (in.size() % 3 == 1)
    in += "  ";
  else if (in.size() % 3 == 2)
    in += ' ';
  for (int i = 0; i + 2 < in.size(); i += 3) {
    const auto b0 = static_cast<std::uint8_t>(in[i]), b1 = static_cast<std::uint8_t>(in[i + 1]),
               b2 = static_cast<std::uint8_t>(in[i + 2]);
    // Each 6-bit group is offset by 48, giving characters '0' to 'o'. E.g. "A" pads to 0x41 0x20
    // 0x20 and encodes as "1:@B0P".
    out += static_cast<char>((b0 >> 2) + 48);
    out += static_cast<char>((((b0 & 3) << 4) + (b1 >> 4)) + 48);
    out += static_cast<char>((((b1 & 15) << 2) + (b2 >> 6)) + 48);
    out += static_cast<char>((b2 & 63) + 48);
  }
  return out;
}

QByteArray TextDecode(const QByteArray& text) {
  const int colon = static_cast<int>(text.indexOf(':'));
  if (colon < 0) return QByteArray();
  bool ok = false;
  const int length = text.left(colon).toInt(&ok);
  // A missing colon, or a non-numeric or negative length, returns an empty array.
  if (!ok || length < 0) return QByteArray();
  const QByteArray body = text.mid(colon + 1);
  QByteArray out;
  // Only whole groups of four are decoded and trailing characters are ignored; each character is
  // masked to six bits, so out-of-range characters still decode to some value.
  for (int i = 0; i + 3 < body.size(); i += 4) {
    int v[4];
    for (int j = 0; j < 4; ++j) v[j] = (static_cast<std::uint8_t>(body[i + j]) - 48) & 63;
    out += static_cast<char>((v[0] << 2) | (v[1] >> 4));
    out += static_cast<char>(((v[1] & 15) << 4) | (v[2] >> 2));
    out += static_cast<char>(((v[2] & 3) << 6) | v[3]);
  }
  // The length cuts off the padding; a length larger than the decoded bytes returns all of them.
  return out.left(length);
}

int SizingGripHitTest(const TPoint& p, const TRect& rect, int borderWidth) {
  TRect r = rect;
  InflateRect(r, -borderWidth, -borderWidth);
  // The rows above and below the inner rectangle are tested first, so the corner zones win over
  // the sides; a point on the inner Right or Bottom edge counts as outside, one on Left or Top as
  // inside.
  if (p.Y >= r.Bottom) return p.X >= r.Right ? HTBOTTOMRIGHT : p.X < r.Left ? HTBOTTOMLEFT : HTBOTTOM;
  if (p.Y < r.Top) return p.X >= r.Right ? HTTOPRIGHT : p.X < r.Left ? HTTOPLEFT : HTTOP;
  if (p.X >= r.Right) return HTRIGHT;
  if (p.X < r.Left) return HTLEFT;
  return HTNOWHERE;
}

}  // namespace zyn
