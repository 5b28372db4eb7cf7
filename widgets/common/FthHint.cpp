/*
 * Maps the hint panel's picture kinds to built-in images, keeps the panel's look in an options
 * object and paints the panel. Each options setter ignores an unchanged value and otherwise calls
 * the change callback, which the panel wires to update(), so every real change schedules a
 * repaint. Painting fills and frames the whole widget, draws the shown picture at the top left
 * inside the borders, then draws the caption into TextRect() with flags taken from the alignment
 * and wrap options. The caption follows the object name until SetCaption is called.
 */
#include "widgets/common/FthHint.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace zyn {

namespace {

// The pictures of the built-in kinds, 16 x 16 pixels each, kept beside this file.
#include "widgets/common/pictures/TFOURTH_ERROR.xpm"
#include "widgets/common/pictures/TFOURTH_INFORMATION.xpm"
#include "widgets/common/pictures/TFOURTH_QUESTION.xpm"
#include "widgets/common/pictures/TFOURTH_WARNING.xpm"
#include "widgets/common/pictures/TFOURTH_WARNING2.xpm"

struct NamedPicture {
  const char* name;
  const char* const* xpm;
};
// Looked up by exact name in a linear search; a name not in this table gives a null image.
constexpr NamedPicture kHintPictures[] = {
    {"TFOURTH_ERROR", tfourth_error},     {"TFOURTH_INFORMATION", tfourth_information},
    {"TFOURTH_QUESTION", tfourth_question}, {"TFOURTH_WARNING", tfourth_warning},
    {"TFOURTH_WARNING2", tfourth_warning2},
};

}  // namespace

QImage HintPanelResource(const QString& name) {
  for (const NamedPicture& p : kHintPictures)
    if (name == QLatin1String(p.name)) return QImage(p.xpm).convertToFormat(QImage::Format_ARGB32);
  return {};
}

QImage HintPanelPicture(TFourthHintPanelImage kind) {
  switch (kind) {
    case piError:
      return HintPanelResource(QStringLiteral("TFOURTH_ERROR"));
    case piInformation:
      return HintPanelResource(QStringLiteral("TFOURTH_INFORMATION"));
    case piQuestion:
      return HintPanelResource(QStringLiteral("TFOURTH_QUESTION"));
    case piWarning:
      return HintPanelResource(QStringLiteral("TFOURTH_WARNING"));
    case piWarning2:
      return HintPanelResource(QStringLiteral("TFOURTH_WARNING2"));
    default:
      return {};
  }
}

TFourthHintPanelOptions::TFourthHintPanelOptions(std::function<void()> changed) : fChanged(std::move(changed)) {
  // Loads the picture of the default kind at once, so ShownPicture has a built-in image before any
  // SetPanelImage call.
  fBuiltIn = HintPanelPicture(fPanelImage);
}

void TFourthHintPanelOptions::Changed() {
  if (fChanged) fChanged();
}

// Each generated setter returns before Changed() when the value is already set, so assigning the
// same value causes no repaint.
#define ZYN_HINT_SETTER(Name, Type, field)          \
  void TFourthHintPanelOptions::Set##Name(Type v) { \
    if (v == field) return;                         \
    field = v;                                      \
    Changed();                                      \
  }
ZYN_HINT_SETTER(BackgroundColor, TColor, fBackgroundColor)
ZYN_HINT_SETTER(BorderColor, TColor, fBorderColor)
ZYN_HINT_SETTER(LeftBorder, int, fLeftBorder)
ZYN_HINT_SETTER(TopBorder, int, fTopBorder)
ZYN_HINT_SETTER(RightBorder, int, fRightBorder)
ZYN_HINT_SETTER(TransparentColor, TColor, fTransparentColor)
ZYN_HINT_SETTER(WordWrap, bool, fWordWrap)
ZYN_HINT_SETTER(VertAlignment, TFourthHintPanelVertAlignment, fVert)
ZYN_HINT_SETTER(HorzAlignment, TFourthHintPanelHorzAlignment, fHorz)
#undef ZYN_HINT_SETTER

void TFourthHintPanelOptions::SetPanelImage(TFourthHintPanelImage kind) {
  if (kind == fPanelImage) return;
  fPanelImage = kind;
  // For piCustom the previous built-in picture stays in fBuiltIn; ShownPicture does not use it
  // while the kind is piCustom.
  if (kind != piCustom) fBuiltIn = HintPanelPicture(kind);
  Changed();
}

void TFourthHintPanelOptions::SetCustomPanelImage(const QImage* image) {
  if (!image) return;
  // The image is copied, so the caller keeps ownership of its own. There is no equality check
  // here, so every non-null call triggers Changed().
  fCustomImage = image->copy();
  Changed();
}

QImage TFourthHintPanelOptions::ShownPicture() const {
  if (fPanelImage != piCustom) return fBuiltIn;
  // With clNone as the transparent colour, or with no custom image, the custom picture is returned
  // unchanged.
  if (fCustomImage.isNull() || fTransparentColor == clNone) return fCustomImage;
  QImage out = fCustomImage.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = ToQColor(fTransparentColor).rgb();
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if ((out.pixel(x, y) | 0xFF000000u) == (key | 0xFF000000u)) out.setPixel(x, y, 0);
  return out;
}

// The callback captures this, so any options change on this panel schedules a repaint of it.
TFourthHintPanel::TFourthHintPanel(QWidget* parent) : QWidget(parent), fOptions([this] { update(); }) {
  resize(171, 36);
  // paintEvent fills the whole rectangle, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click leaves the focus where it was: the panel takes every key while it has the focus, so a
  // panel focused by a click would keep Tab, Escape, Return and the shortcuts from the dialog.
  setFocusPolicy(Qt::NoFocus);
  // The caption starts as the panel's name, until a caption is set.
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    // Once SetCaption has run, renaming the object no longer changes the caption.
    if (!fCaptionSet) ShowCaption(name);
  });
}

void TFourthHintPanel::SetCaption(const QString& caption) {
  fCaptionSet = true;
  ShowCaption(caption);
}

void TFourthHintPanel::ShowCaption(const QString& caption) {
  // The compare uses the raw text, not the escaped one, so setting the same caption again does
  // nothing.
  if (caption == fRawCaption) return;
  fRawCaption = caption;
  fCaption = caption;
  // For example, "A&B" is stored as "A&&B", so that the text drawing shows a single ampersand.
  fCaption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  update();
}

TRect TFourthHintPanel::TextRect() const {
  TRect r = Rect(0, 0, width(), height());
  r.Left += fOptions.LeftBorder() + 1;
  r.Top += fOptions.TopBorder() + 1;
  r.Right -= fOptions.LeftBorder() + 1;
  r.Bottom -= fOptions.TopBorder() + 1;
  // The text starts after the picture plus a RightBorder gap. With the default borders of 3 and a
  // 16-pixel picture, Left is 3 + 1 + 16 + 3 = 23.
  r.Left += fOptions.ShownPicture().width() + fOptions.RightBorder();
  return r;
}

void TFourthHintPanel::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  c.Font.Font = font();
  c.Font.Color = isEnabled() ? clInfoText : clGrayText;
  TRect r = Rect(0, 0, width(), height());
  c.Brush.Style = bsSolid;
  c.Brush.Color = fOptions.BackgroundColor();
  c.FillRect(r);
  c.Brush.Color = fOptions.BorderColor();
  c.FrameRect(r);
  r.Left += fOptions.LeftBorder() + 1;
  r.Top += fOptions.TopBorder() + 1;
  r.Right -= fOptions.LeftBorder() + 1;
  r.Bottom -= fOptions.TopBorder() + 1;
  const QImage picture = fOptions.ShownPicture();
  // The picture is placed at the top left of the inner rectangle; it is not centred vertically.
  if (!picture.isNull()) c.Painter().drawImage(r.Left, r.Top, picture);
  TRect tr = TextRect();
  unsigned flags = DT_EXPANDTABS | DT_END_ELLIPSIS;
  flags |= fOptions.HorzAlignment() == haCenter ? DT_CENTER : fOptions.HorzAlignment() == haRight ? DT_RIGHT : DT_LEFT;
  if (fOptions.WordWrap()) {
    flags |= DT_WORDBREAK;
    // wrapped text is placed vertically by its measured height
    TRect measure = tr;
    // DT_CALCRECT only measures the text into a copy of the rectangle; the returned height drives
    // the vertical placement below.
    const int h = c.DrawText(fCaption, measure, flags | DT_CALCRECT);
    // The shift is clamped at 0, so text taller than the box starts at its top. For example, a box
    // 28 high holding text 14 high gives Top += 7.
    if (fOptions.VertAlignment() == vaCenter) tr.Top += std::max(0, (tr.Height() - h) / 2);
    // Bottom alignment never moves the text above the box's top.
    if (fOptions.VertAlignment() == vaBottom) tr.Top = std::max(tr.Top, tr.Bottom - h);
  } else {
    // Without DT_SINGLELINE the vertical flags would not apply, so single-line drawing is used
    // when wrapping is off.
    flags |= DT_SINGLELINE;
    flags |= fOptions.VertAlignment() == vaCenter   ? DT_VCENTER
             : fOptions.VertAlignment() == vaBottom ? DT_BOTTOM
                                                    : DT_TOP;
  }
  // A clear brush draws the text over the filled background without painting a box behind it.
  c.Brush.Style = bsClear;
  c.DrawText(fCaption, tr, flags);
}

void TFourthHintPanel::enterEvent(QEnterEvent*) {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TFourthHintPanel::leaveEvent(QEvent*) {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TFourthHintPanel::mouseReleaseEvent(QMouseEvent* event) {
  // A click counts only for the left button released inside the panel, so dragging off the panel
  // before releasing cancels it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
}

void TFourthHintPanel::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick(this);
}

bool TFourthHintPanel::event(QEvent* event) {
  // With the focus the panel takes every key: no shortcut, tab or dialog key acts past it.
  if (hasFocus()) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress ||
        event->type() == QEvent::KeyRelease) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void TFourthHintPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A repaint is needed on each of these changes: the font, the enabled state (which switches the
  // text between clInfoText and clGrayText) and the palette.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange ||
      event->type() == QEvent::PaletteChange)
    update();
}

}  // namespace zyn
