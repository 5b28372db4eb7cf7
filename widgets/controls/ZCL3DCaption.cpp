/*
 * The caption setters store a value only when it is in range and differs from the current one,
 * then call Changed once. Draw3DText builds each style by drawing the same text several times at
 * shifted offsets in the light, shadow and text colours, and the last layer ends up on top. A
 * rotated caption turns each layer about that layer's own top-left corner. Afterwards the brush
 * and font colour are put back, CharacterExtra is reset to 0, and the painter state saved at the
 * start is restored.
 */
#include "widgets/controls/ZCL3DCaption.h"

#include "widgets/controls/ZCLGraph.h"

#include <QPainterPath>

namespace zyn {

void TZCL3DCaption::SetDisabledStyle(TZCLDisabledStyle value) {
  if (value == fDisabledStyle) return;
  fDisabledStyle = value;
  Changed();
}

// Index 0 is the light depth and 1 the shadow depth. A bad index, a value outside 0..255 or an
// unchanged value returns without calling Changed.
void TZCL3DCaption::SetDepth(int index, int value) {
  if (index < 0 || index > 1 || value < 0 || value > 255 || fDepths[index] == value) return;
  fDepths[index] = value;
  Changed();
}

void TZCL3DCaption::SetCaptionColor(int index, TColor value) {
  if (index < 0 || index > 1 || fColors[index] == value) return;
  fColors[index] = value;
  Changed();
}

void TZCL3DCaption::SetOrientation(TZCLThreeDOrientation value) {
  if (value == fOrientation) return;
  fOrientation = value;
  Changed();
}

void TZCL3DCaption::SetStyle(TZCLThreeDStyle value) {
  if (value == fStyle) return;
  fStyle = value;
  Changed();
}

void TZCL3DCaption::SetTracing(int value) {
  if (value == fTracing) return;
  fTracing = value;
  Changed();
}

// For example, tdSunkenShadow with light depth 1 and shadow depth 2 gives 3, the largest offset
// Draw3DText shifts a layer by for that style.
int TZCL3DCaption::Depth() const {
  switch (fStyle) {
    case tdSunken:
    case tdRaised:
      return LightDepth();
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised:
      return LightDepth() + ShadowDepth();
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh:
      return ShadowDepth();
    default:
      return 0;
  }
}

// The table is indexed by fStyle, so its order must follow TZCLThreeDStyle; tdNone gives
// "{Disabled}".
QString TZCL3DCaption::GetDescription() const {
  static const char* names[] = {"Disabled", "sunken", "raised",  "sunken shadow", "raised shadow", "PColor sunken",
                                "",         "shadow", "outline", "extrude",       "extrude enh"};
  return QStringLiteral("{%1}").arg(QString::fromLatin1(names[fStyle]));
}

void TZCL3DCaption::Assign(const TZCL3DCaption& other) {
  fDisabledStyle = other.fDisabledStyle;
  fDepths[0] = other.fDepths[0];
  fDepths[1] = other.fDepths[1];
  fColors[0] = other.fColors[0];
  fColors[1] = other.fColors[1];
  fOrientation = other.fOrientation;
  fStyle = other.fStyle;
  fTracing = other.fTracing;
  Changed();
}

// Angles outside 0..360 are ignored and 360 is stored as 0, so SetAngle(360) on an unrotated
// caption changes nothing and calls no Changed.
void TZCLFxCaption::SetAngle(int value) {
  if (value < 0 || value > 360) return;
  if (value == 360) value = 0;
  if (value == fAngle) return;
  fAngle = value;
  Changed();
}

void TZCLFxCaption::SetPos(int index, int value) {
  if (index < 0 || index > 1 || fPos[index] == value) return;
  fPos[index] = value;
  Changed();
}

// The angle is spliced before the closing brace. tdRaised at 45 gives "{raised, rot: 45°}", and
// tdNone at 45 gives "{ rot: 45°}".
QString TZCLFxCaption::GetDescription() const {
  QString d = TZCL3DCaption::GetDescription();
  if (fAngle == 0) return d;
  if (d == QLatin1String("{Disabled}"))
    d = QStringLiteral("{");
  else
    d = d.left(d.size() - 1) + QLatin1Char(',');
  return d + QStringLiteral(" rot: ") + QString::number(fAngle) + QChar(0x00B0) + QLatin1Char('}');
}

// The rotation and offset are copied only from another Fx caption. The base Assign runs last, so
// Changed fires once, after every field is set.
void TZCLFxCaption::Assign(const TZCL3DCaption& other) {
  if (auto* fx = dynamic_cast<const TZCLFxCaption*>(&other)) {
    fAngle = fx->fAngle;
    fPos[0] = fx->fPos[0];
    fPos[1] = fx->fPos[1];
  }
  TZCL3DCaption::Assign(other);
}

void Draw3DText(TCanvas& canvas, const QString& text, const TZCL3DCaption* caption, const TRect& clip, unsigned flags,
                unsigned format, const TRect& rect) {
  // Empty text or an empty rectangle draws nothing. Without a caption the text is drawn once with
  // format and only the brush is restored.
  if (text.isEmpty() || IsRectEmpty(rect)) return;
  const TBrush oldBrush = canvas.Brush;
  const TColor oldColor = canvas.Font.Color;
  canvas.Brush.Style = bsClear;
  if (!caption) {
    TRect r = rect;
    canvas.DrawText(text, r, format);
    canvas.Brush = oldBrush;
    return;
  }
  QPainter& p = canvas.Painter();
  p.save();
  if (flags & dtfClip) canvas.SetClipRect(IsRectEmpty(clip) ? rect : clip);
  canvas.CharacterExtra = caption->Tracing();
  TRect base = rect;
  const auto* fx = dynamic_cast<const TZCLFxCaption*>(caption);
  if (fx) OffsetRect(base, fx->PosX(), fx->PosY());
  const bool enabled = flags & dtfEnabled;
  TZCLThreeDStyle style = caption->Style();
  TColor textColor = canvas.Font.Color;
  // The PColor styles take the text colour from the brush colour saved before the brush was made
  // clear.
  if (style == tdPColorSunken || style == tdPColorRaised) textColor = oldBrush.Color;
  // Disabled text turns grey. ds3d, or dsAuto with dtfDisabledSunken, also switches the style to
  // sunken.
  if (!enabled && caption->DisabledStyle() != dsNone) {
    textColor = clGrayText;
    if (caption->DisabledStyle() == ds3d || (caption->DisabledStyle() == dsAuto && (flags & dtfDisabledSunken)))
      style = tdSunken;
  }
  const int L = caption->LightDepth(), S = caption->ShadowDepth();
  // rightCut narrows the rectangle before it is shifted, so shifted layers wrap and align like the
  // unshifted one. A rotated layer ignores format and draws one line into a large rectangle at its
  // shifted corner.
  auto draw = [&](int dx, int dy, TColor color, int rightCut) {
    TRect r = base;
    r.Right -= rightCut;
    OffsetRect(r, dx, dy);
    canvas.Font.Color = color;
    if (fx && fx->Angle() != 0) {
      p.save();
      p.translate(r.Left, r.Top);
      p.rotate(-fx->Angle());
      TRect origin = Rect(0, 0, 1 << 14, 1 << 14);
      canvas.DrawText(text, origin, DT_NOCLIP | DT_SINGLELINE);
      p.restore();
    } else {
      canvas.DrawText(text, r, format);
    }
  };
  const TColor light = caption->LightColor(), shadow = caption->ShadowColor();
  switch (style) {
    case tdSunken:
      draw(L, L, light, L);
      draw(0, 0, textColor, L);
      break;
    case tdRaised:
      draw(0, 0, light, L);
      draw(L, L, textColor, L);
      break;
    case tdSunkenShadow:
    case tdPColorSunken:
      draw(0, 0, shadow, L + S);
      draw(L + S, L + S, light, L + S);
      draw(S, S, textColor, L + S);
      break;
    case tdRaisedShadow:
    case tdPColorRaised:
      draw(L + S, L + S, shadow, L + S);
      draw(0, 0, light, L + S);
      draw(L, L, textColor, L + S);
      break;
    case tdShadow:
      draw(S, S, shadow, S);
      draw(0, 0, textColor, S);
      break;
    case tdOutline: {
      QPainterPath path;
      QFont f = canvas.Font.Font;
      const QFontMetrics fm(f);
      p.save();
      // A rotated caption's outline turns about the text's origin as its other styles do.
      p.translate(base.Left + S / 2, base.Top + S / 2);
      if (fx && fx->Angle() != 0) p.rotate(-fx->Angle());
      // The path's top lies at the translated origin because it is placed at the ascent. The
      // half-stroke offset keeps the thick outline inside the shifted rectangle.
      path.addText(0, fm.ascent(), f, text);
      p.setRenderHint(QPainter::Antialiasing, true);
      // A pen of width 0 is the one-pixel line.
      p.strokePath(path, QPen(ToQColor(textColor), S));
      p.restore();
      break;
    }
    case tdExtrude:
    case tdExtrudeEnh: {
      // The orientation picks the starting corner and the step direction. Each layer moves one
      // pixel diagonally, so toBottomRight with S of 3 draws layers at 3,3 then 2,2 then 1,1, and
      // the text goes last at 1,1.
      int x = 0, y = 0, sx = 1, sy = 1;
      switch (caption->Orientation()) {
        case toBottomLeft:
          x = 0;
          y = S + 1;
          sx = 1;
          sy = -1;
          break;
        case toBottomRight:
          x = S + 1;
          y = S + 1;
          sx = -1;
          sy = -1;
          break;
        case toTopLeft:
          x = 0;
          y = 0;
          sx = 1;
          sy = 1;
          break;
        case toTopRight:
          x = S + 1;
          y = 0;
          sx = -1;
          sy = 1;
          break;
      }
      for (int i = 0; i < S; ++i) {
        x += sx;
        y += sy;
        // tdExtrudeEnh blends shadow toward light using the remaining step count S-i-1 out of S;
        // tdExtrude keeps the plain shadow colour.
        const TColor c = style == tdExtrudeEnh ? BlendColor(shadow, light, S - i - 1, S) : shadow;
        draw(x, y, c, 0);
      }
      draw(x, y, textColor, 0);
      break;
    }
    default:
      draw(0, 0, textColor, 0);
      break;
  }
  canvas.CharacterExtra = 0;
  p.restore();
  canvas.Brush = oldBrush;
  canvas.Font.Color = oldColor;
}

}  // namespace zyn
