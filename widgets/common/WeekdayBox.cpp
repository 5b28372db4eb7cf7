/*
 * Shows a captioned group painted with eight glyphs in a row, each with a label, and an embedded
 * TTimeEdit below them. The base class paints, tracks which glyph the mouse is over, and hands
 * clicks to the subclass's Click before calling Change. Subclasses read and write fDayMask through
 * IsChecked, Click and GlyphText. TWTSelectBox maps glyphs 0 to 6 onto bits 0 to 6, and glyph 7
 * toggles all of them. TOneDay uses glyph 0 for no day and glyph i for bit i-1 alone. The edit's
 * events are passed on through the virtual hooks with the box as sender.
 */
#include "widgets/common/WeekdayBox.h"

#include "platform/Canvas.h"
#include "widgets/common/DayNames.h"
#include "widgets/common/Glyphs.h"
#include "widgets/common/TimeEdit.h"
#include "widgets/common/WidgetText.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include <algorithm>

namespace zyn {

TWeekdayBox::TWeekdayBox(QWidget* parent, const char* caption, const char* boxText) : QWidget(parent) {
  resize(340, 70);
  // The paint event fills the whole widget, so Qt need not clear it first; mouse tracking gives
  // hover moves without a pressed button.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  // The caption and label fonts are copies of the 8-point font; changing them through their
  // accessors leaves the glyph labels alone.
  fCaptionFont = f;
  fEditLabelFont = f;
  fCaption = TranslatedText(caption);
  fBoxText = TranslatedText(boxText);
  fEditCaption = TranslatedText("Schaltzeit:");
  fEdit = new TTimeEdit(this);
  // The edit stays at this position and width until SetEditCaption moves it.
  fEdit->setGeometry(70, 35, 150, fEdit->sizeHint().height());
  fEdit->OnChange = [this](QObject*) { Change(); };
  fEdit->OnValidateError = [this](QObject*) { ValidateError(); };
  fEdit->OnTranslate = [this](QObject*, const QString& text) { return Translate(text); };
  // The box itself never holds the focus: its edit does, and the edit is its only control that
  // takes the focus, so leaving the edit for another control is leaving the box.
  setFocusProxy(fEdit);
  fEdit->OnExit = [this](QObject*) {
    if (OnExit) OnExit(this);
  };
}

void TWeekdayBox::SetDayMask(int mask) {
  if (mask == fDayMask) return;
  fDayMask = mask;
  update();
}

void TWeekdayBox::SetCaption(const QString& caption) {
  if (caption == fCaption) return;
  fCaption = caption;
  update();
}

void TWeekdayBox::SetEditCaption(const QString& caption) {
  if (caption == fEditCaption) return;
  fEditCaption = caption;
  // The label is drawn at x 10, so the edit starts 10 pixels after it and ends 10 pixels before
  // the box's right edge: a 60-pixel label in a 340-pixel box gives left 80 and width 250; a later
  // resize of the box does not move it.
  const int left = QFontMetrics(fEditLabelFont).horizontalAdvance(caption) + 20;
  fEdit->setGeometry(left, fEdit->y(), width() - left - 10, fEdit->height());
  update();
}

QString TWeekdayBox::Time() const { return fEdit->Text(); }

void TWeekdayBox::SetTime(const QString& time) { fEdit->SetText(time); }

void TWeekdayBox::SetLanguage(int languageId) {
  if (languageId == fLanguage) return;
  fLanguage = languageId;
  // GlyphText reads the language on each paint, so a repaint is all a change needs.
  update();
}

QFont TWeekdayBox::EditFont() const { return fEdit->font(); }

void TWeekdayBox::SetEditFont(const QFont& font) { fEdit->setFont(font); }

QRect TWeekdayBox::GlyphRect(int index) const {
  // Columns are (width - 15) / 8 pixels, counted in whole pixels, starting at x 10: at width 340
  // that is 325 / 8 = 40, so glyph 3 starts at x 130.
  const int x = index * ((width() - 15) / 8) + 10;
  return ToQRect(Rect(x, 15, x + kGlyphSize + 2, 15 + kGlyphSize + 2));
}

int TWeekdayBox::RowWidth() const {
  int widest = 0;
  for (int i = 0; i < 8; ++i) {
    QFont f = font();
    // Labels are measured bold where they are painted bold, that is, the every-day or off label.
    f.setBold(GlyphText(i) == fBoxText);
    widest = std::max(widest, QFontMetrics(f).horizontalAdvance(GlyphText(i)));
  }
  // Glyph i begins at i * ((width - 15) / 8) + 10; its text 3 pixels right of the glyph.
  return 8 * (kGlyphSize + 2 + 3 + widest + 1) + 15;
}

int TWeekdayBox::GlyphAt(const QPoint& p) const {
  if (p.y() > 255) return -1;
  for (int i = 0; i < 8; ++i) {
    const TRect r = FromQRect(GlyphRect(i));
    // A glyph's hit area runs from just right of its left edge to 15 pixels past its right edge,
    // over the glyph's height; the first match wins.
    if (p.x() > r.Left && p.x() < r.Right + 15 && p.y() >= r.Top && p.y() <= r.Bottom) return i;
  }
  return -1;
}

void TWeekdayBox::Change() {
  if (OnChange) OnChange(this);
}

void TWeekdayBox::ValidateError() {
  if (OnValidateError) OnValidateError(this);
}

QString TWeekdayBox::Translate(const QString& text) {
  QString result = text;
  if (OnTranslate) {
    try {
      // Without a handler the text comes back unchanged.
      result = OnTranslate(this, text);
    } catch (...) {
      // a failing translation handler leaves the text as it is
    }
  }
  return result;
}

void TWeekdayBox::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  const TColor back = FromQColor(palette().color(QPalette::Window));
  c.Brush.Color = back;
  c.FillRect(Rect(0, 0, width(), height()));
  c.Font.Font = fCaptionFont;
  c.Font.Color = isEnabled() ? clWindowText : clGrayText;
  // The group frame is drawn with the background colour, so its caption sits on a cleared gap in
  // the frame line.
  DrawGroupFrame(c, Rect(0, 0, width(), height()), fCaption, back);
  c.Brush.Style = bsClear;
  const QFontMetrics wwMetrics(font());
  for (int i = 0; i < 8; ++i) {
    const QRect g = GlyphRect(i);
    // The glyph is drawn 1 pixel inside its rectangle, marked hot while the mouse is over its
    // column.
    DrawGlyph(c.Painter(), this, g.adjusted(1, 1, -1, -1), IsRadio() ? gkRadioButton : gkCheckBox, IsChecked(i),
              i == fHot, isEnabled());
    QFont f = font();
    f.setBold(GlyphText(i) == fBoxText);
    c.Font.Font = f;
    // The label box is as wide as four W in the box's font; DT_NOCLIP lets a longer label run past
    // it.
    TRect textRect = Rect(g.right() + 3, g.top(), g.right() + 3 + wwMetrics.horizontalAdvance("WWWW"), g.bottom() + 1);
    c.DrawText(GlyphText(i), textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
  }
  c.Font.Font = fEditLabelFont;
  c.TextOut(10, 40, fEditCaption);
}

void TWeekdayBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const int ww = QFontMetrics(font()).horizontalAdvance("WW");
  int hot = -1;
  for (int i = 0; i < 8 && hot < 0; ++i) {
    const QRect g = GlyphRect(i);
    // The hover area is the glyph plus the width of "WW" to its right; the box repaints only when
    // the hot glyph changes.
    if (p.y() >= g.top() && p.y() <= g.bottom() + 1 && p.x() >= g.left() && p.x() <= g.right() + 1 + ww) hot = i;
  }
  if (hot != fHot) {
    fHot = hot;
    update();
  }
}

void TWeekdayBox::leaveEvent(QEvent*) {
  if (fHot != -1) {
    // Leaving the widget clears the hover mark.
    fHot = -1;
    update();
  }
}

void TWeekdayBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  // A click beside every glyph still reaches Click as -1; the subclass decides whether it counts.
  const bool due = Click(GlyphAt(event->position().toPoint()));
  update();
  // Change runs after the mask is updated, so OnChange handlers read the new DayMask.
  if (due) Change();
}

void TWeekdayBox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // The edit follows the box's enabled state, and the repaint greys the caption.
    fEdit->setEnabled(isEnabled());
    update();
  }
}

TWTSelectBox::TWTSelectBox(QWidget* parent) : TWeekdayBox(parent, " Schalttage ", "Alle") {}

void TWTSelectBox::SetAlleText(const QString& text) {
  if (text == fBoxText) return;
  fBoxText = text;
  update();
}

// Glyph 7 is checked only when bits 0 to 6 are all set (127); mask 5 checks glyphs 0 and 2.
bool TWTSelectBox::IsChecked(int glyph) const { return glyph == 7 ? fDayMask == 127 : ((fDayMask >> glyph) & 1) != 0; }

bool TWTSelectBox::Click(int glyph) {
  if (glyph == 7)
    fDayMask = fDayMask == 127 ? 0 : 127;
  else if (glyph >= 0)
    fDayMask ^= 1 << glyph;
  // A click beside the glyphs leaves the mask as it was and still returns true.
  return true;  // the box reports every click on it
}

// Glyphs 0 to 6 show the short name of the day with that index in the box's language.
QString TWTSelectBox::GlyphText(int glyph) const { return glyph == 7 ? fBoxText : ShortDayName(Language(), glyph); }

TOneDay::TOneDay(QWidget* parent) : TWeekdayBox(parent, " Schalttag ", "Aus") {}

void TOneDay::SetAustext(const QString& text) {
  if (text == fBoxText) return;
  fBoxText = text;
  update();
}

// Glyph 0 is checked on mask 0; glyph i shows bit i-1, so mask 4 checks glyph 3.
bool TOneDay::IsChecked(int glyph) const { return glyph == 0 ? fDayMask == 0 : ((fDayMask >> (glyph - 1)) & 1) != 0; }

bool TOneDay::Click(int glyph) {
  // A click beside the glyphs changes nothing and fires no event.
  if (glyph < 0) return false;
  // Exactly one bit, or none for the off glyph; clicking the checked glyph again keeps it and
  // still returns true.
  fDayMask = glyph == 0 ? 0 : 1 << (glyph - 1);
  return true;
}

// The day names are shifted one glyph right of the off glyph.
QString TOneDay::GlyphText(int glyph) const { return glyph == 0 ? fBoxText : ShortDayName(Language(), glyph - 1); }

}  // namespace zyn
