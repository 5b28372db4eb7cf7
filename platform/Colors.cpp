/*
 * Converts the library's TColor values. Plain colours keep their low 24 bits. A colour whose top
 * byte is 0xFF is a system colour, and its low byte indexes a table that pairs each slot with an
 * optional QPalette role and a fixed fallback. ColorToRGB resolves a system colour to the running
 * application's active palette when the slot has a role, and to the fallback otherwise. ToQColor
 * builds on ColorToRGB, and ColorToString maps values back to their constant names.
 */
#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace zyn {
namespace {

// One slot of the system colour table, reached through the low byte of a system TColor.
struct SystemEntry {
  int role;  // QPalette::ColorRole or -1 for the fixed value
  // Returned when the slot has no role or no QApplication exists, and always returned by
  // ClassicSystemColor.
  TColor classic;
};

constexpr int kNoRole = -1;

// Built once on the first call as a function-local static. Entries must stay in index order
// because both lookups index the table directly. Its size is COLOR_ENDCOLORS + 1, so the last
// valid index is COLOR_ENDCOLORS.
const std::array<SystemEntry, COLOR_ENDCOLORS + 1>& SystemTable() {
  static const std::array<SystemEntry, COLOR_ENDCOLORS + 1> table{{
      {kNoRole, RGB(0xC8, 0xC8, 0xC8)},           // scroll bar
      {kNoRole, RGB(0x00, 0x80, 0x80)},           // desktop
      {kNoRole, RGB(0x0A, 0x24, 0x6A)},           // active caption
      {kNoRole, RGB(0x80, 0x80, 0x80)},           // inactive caption
      {QPalette::Window, RGB(0xD4, 0xD0, 0xC8)},  // menu
      {QPalette::Base, RGB(0xFF, 0xFF, 0xFF)},    // window
      {kNoRole, RGB(0x00, 0x00, 0x00)},           // window frame
      {QPalette::WindowText, RGB(0, 0, 0)},       // menu text
      {QPalette::Text, RGB(0, 0, 0)},             // window text
      {kNoRole, RGB(0xFF, 0xFF, 0xFF)},           // caption text
      {kNoRole, RGB(0xD4, 0xD0, 0xC8)},           // active border
      {kNoRole, RGB(0xD4, 0xD0, 0xC8)},           // inactive border
      {kNoRole, RGB(0x80, 0x80, 0x80)},           // application work space
      {QPalette::Highlight, RGB(0x0A, 0x24, 0x6A)},
      {QPalette::HighlightedText, RGB(0xFF, 0xFF, 0xFF)},
      {QPalette::Button, RGB(0xD4, 0xD0, 0xC8)},  // button face
      {QPalette::Dark, RGB(0x80, 0x80, 0x80)},    // button shadow
      {kNoRole, RGB(0x80, 0x80, 0x80)},           // grey text
      {QPalette::ButtonText, RGB(0, 0, 0)},
      {kNoRole, RGB(0xD4, 0xD0, 0xC8)},             // inactive caption text
      {QPalette::Light, RGB(0xFF, 0xFF, 0xFF)},     // button highlight
      {QPalette::Shadow, RGB(0x40, 0x40, 0x40)},    // 3-D dark shadow
      {QPalette::Midlight, RGB(0xD4, 0xD0, 0xC8)},  // 3-D light
      {QPalette::ToolTipText, RGB(0, 0, 0)},
      {QPalette::ToolTipBase, RGB(0xFF, 0xFF, 0xE1)},
      {kNoRole, RGB(0xB5, 0xB5, 0xB5)},              // 25: unused
      {kNoRole, RGB(0x00, 0x00, 0x80)},              // hot light
      {kNoRole, RGB(0xA6, 0xCA, 0xF0)},              // gradient active caption
      {kNoRole, RGB(0xC0, 0xC0, 0xC0)},              // gradient inactive caption
      {QPalette::Highlight, RGB(0x31, 0x6A, 0xC5)},  // menu highlight
      {QPalette::Window, RGB(0xEC, 0xE9, 0xD8)},     // menu bar
  }};
  return table;
}

}  // namespace

// Only the top byte decides: 0xFF000005 is a system colour, while 0x00FF0000 and 0x01000000 are
// not.
bool IsSystemColor(TColor color) { return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u; }

// Ignores the palette and gives the fixed value; an index below zero or past the table yields
// clBlack.
TColor ClassicSystemColor(int index) {
  const auto& table = SystemTable();
  if (index < 0 || index >= static_cast<int>(table.size())) return clBlack;
  return table[index].classic;
}

TColor ColorToRGB(TColor color) {
  if (color == clNone) return clBlack;
  if (color == clDefault) color = clWindow;
  // Any top byte other than 0xFF is dropped, so 0x02FF0000 yields 0x00FF0000.
  if (!IsSystemColor(color)) return color & 0xFFFFFF;
  const int index = color & 0xFF;
  const auto& table = SystemTable();
  // The masked low byte is never negative, so only the upper bound is checked; an index past
  // COLOR_ENDCOLORS gives clBlack.
  if (index >= static_cast<int>(table.size())) return clBlack;
  const SystemEntry& entry = table[index];
  // With qApp null the palette cannot be read, so the fixed value stands in.
  if (entry.role == kNoRole || !qApp) return entry.classic;
  // Example: a system colour with low byte 5 reaches the slot with role QPalette::Base and returns
  // the active palette's Base colour; any alpha is lost in RGB.
  const QColor q = QApplication::palette().color(QPalette::Active, static_cast<QPalette::ColorRole>(entry.role));
  return RGB(q.red(), q.green(), q.blue());
}

// Goes through ColorToRGB, so system colours, clDefault and clNone all come out as concrete RGB
// values.
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Alpha is ignored, and the result is a plain colour, not a system one.
TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

QString ColorToString(TColor color) {
  struct Named {
    TColor value;
    const char* name;
  };
  static const Named kNames[] = {
      {clBlack, "clBlack"},
      {clMaroon, "clMaroon"},
      {clGreen, "clGreen"},
      {clOlive, "clOlive"},
      {clNavy, "clNavy"},
      {clPurple, "clPurple"},
      {clTeal, "clTeal"},
      {clGray, "clGray"},
      {clSilver, "clSilver"},
      {clRed, "clRed"},
      {clLime, "clLime"},
      {clYellow, "clYellow"},
      {clBlue, "clBlue"},
      {clFuchsia, "clFuchsia"},
      {clAqua, "clAqua"},
      {clWhite, "clWhite"},
      {0xC0DCC0, "clMoneyGreen"},
      {0xF0CAA6, "clSkyBlue"},
      {0xF0FBFF, "clCream"},
      {0xA4A0A0, "clMedGray"},
      {clNone, "clNone"},
      {clDefault, "clDefault"},
      {clScrollBar, "clScrollBar"},
      {clBackground, "clBackground"},
      {clActiveCaption, "clActiveCaption"},
      {clInactiveCaption, "clInactiveCaption"},
      {clMenu, "clMenu"},
      {clWindow, "clWindow"},
      {clWindowFrame, "clWindowFrame"},
      {clMenuText, "clMenuText"},
      {clWindowText, "clWindowText"},
      {clCaptionText, "clCaptionText"},
      {clActiveBorder, "clActiveBorder"},
      {clInactiveBorder, "clInactiveBorder"},
      {clAppWorkSpace, "clAppWorkSpace"},
      {clHighlight, "clHighlight"},
      {clHighlightText, "clHighlightText"},
      {clBtnFace, "clBtnFace"},
      {clBtnShadow, "clBtnShadow"},
      {clGrayText, "clGrayText"},
      {clBtnText, "clBtnText"},
      {clInactiveCaptionText, "clInactiveCaptionText"},
      {clBtnHighlight, "clBtnHighlight"},
      {cl3DDkShadow, "cl3DDkShadow"},
      {cl3DLight, "cl3DLight"},
      {clInfoText, "clInfoText"},
      {clInfoBk, "clInfoBk"},
      {clHotLight, "clHotLight"},
      {clGradientActiveCaption, "clGradientActiveCaption"},
      {clGradientInactiveCaption, "clGradientInactiveCaption"},
      {clMenuHighlight, "clMenuHighlight"},
      {clMenuBar, "clMenuBar"},
  };
  // A linear scan in which the first entry whose value equals color wins.
  for (const Named& n : kNames)
    if (n.value == color) return QString::fromLatin1(n.name);
  // A colour matching no entry, say 0xABCDEF, becomes $00ABCDEF: eight hex digits, zero padded, in
  // upper case.
  return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace zyn
