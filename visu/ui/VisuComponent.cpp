/*
 * Gives every visualisation component its shared plumbing. An event filter passes a widget's mouse
 * and drag events, and those of a scroll area's viewport, to the designer's handlers. A component
 * writes its record as the common properties, then its class's own, then the unknown ones kept
 * from its last read. It reads a record back one property at a time and calls Loaded() at the end.
 * A process-wide registry maps class names to factories in registration order, and free helpers
 * write typed property values and paint frames, text and state colours.
 */
#include "visu/ui/VisuComponent.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "platform/Colors.h"
#include "platform/QtText.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <map>

namespace zyn {

// ---- design hooks -------------------------------------------------------------------------------

TVisuDesignHooks::TVisuDesignHooks(QWidget* widget) : QObject(widget), fWidget(widget) {
  // The hooks object has the widget as its QObject parent, so it is destroyed together with the
  // widget.
  widget->installEventFilter(this);
  // A list shows its lines in a viewport, which receives the clicks and the drops.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    fViewport = area->viewport();
    // Both the widget and its viewport go through the same filter; eventFilter and CallMouse tell
    // them apart by the watched object.
    fViewport->installEventFilter(this);
  }
}

void TVisuDesignHooks::SetMouse(TVisuMouseEvent down, TVisuMouseEvent up, TVisuMouseEvent move) {
  fDown = std::move(down);
  fUp = std::move(up);
  fMove = std::move(move);
}

void TVisuDesignHooks::SetDrag(TVisuDragOverEvent over, TVisuDragDropEvent drop) {
  fOver = std::move(over);
  fDrop = std::move(drop);
  // Drops are accepted only while at least one drag handler is set; passing two empty functions
  // turns dropping off again.
  fWidget->setAcceptDrops(bool(fOver) || bool(fDrop));
  if (fViewport) fViewport->setAcceptDrops(bool(fOver) || bool(fDrop));
}

void TVisuDesignHooks::CallMouse(const TVisuMouseEvent& handler, QObject* watched, QMouseEvent* e) {
  if (!handler) return;
  // Events on the widget itself already have the right coordinates and are passed through
  // unchanged.
  if (watched == fWidget) {
    handler(fWidget, e);
    return;
  }
  // The handlers work in the coordinates of the control, not of its viewport.
  QMouseEvent mapped(e->type(), fViewport->mapTo(fWidget, e->position()), e->scenePosition(), e->globalPosition(),
                     e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
  // The handler gets a copy, so accepting or ignoring it does not change the viewport's original
  // event.
  handler(fWidget, &mapped);
}

bool TVisuDesignHooks::eventFilter(QObject* watched, QEvent* event) {
  // Events for any other object pass through untouched.
  if (watched != fWidget && (!fViewport || watched != fViewport)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      CallMouse(fDown, watched, static_cast<QMouseEvent*>(event));
      // The mouse cases break to return false, so after the handler has run the widget still
      // processes the event itself.
      break;
    case QEvent::MouseButtonRelease:
      CallMouse(fUp, watched, static_cast<QMouseEvent*>(event));
      break;
    case QEvent::MouseMove:
      CallMouse(fMove, watched, static_cast<QMouseEvent*>(event));
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (fOver && fOver(fWidget, e))
        e->acceptProposedAction();
      else
        e->ignore();
      // Drag enter and move events are always consumed here. Without an over handler, or when it
      // refuses, the event is ignored, the widget never sees it and no drop follows.
      return true;
    }
    case QEvent::Drop:
      // Without a drop handler the drop falls through to the widget's own handling.
      if (fDrop) {
        auto* e = static_cast<QDropEvent*>(event);
        fDrop(fWidget, e);
        e->acceptProposedAction();
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

// ---- component ----------------------------------------------------------------------------------

TVisuComponent::TVisuComponent(QWidget* self) : fSelf(self), fHooks(new TVisuDesignHooks(self)) {}

TVisuComponent::~TVisuComponent() = default;

std::string TVisuComponent::Name() const { return FromQString(fSelf->objectName()); }
void TVisuComponent::SetName(const std::string& name) { fSelf->setObjectName(ToQString(name)); }

void TVisuComponent::SetHint(const std::string& hint) {
  fHint = hint;
  fSelf->setToolTip(HintToolTip(hint));
}

void TVisuComponent::WriteCommon(std::vector<TPropertyRecord>& out) const {
  PutInt(out, "Left", fSelf->x());
  PutInt(out, "Top", fSelf->y());
  PutInt(out, "Width", fSelf->width());
  PutInt(out, "Height", fSelf->height());
  // Tag is written only when non-zero, and Hint only when non-empty (PutText skips empty text), so
  // the records of default components stay short.
  if (Tag != 0) PutInt(out, "Tag", Tag);
  PutText(out, "Hint", fHint);
}

TComponentRecord TVisuComponent::MakeRecord() const {
  TComponentRecord rec;
  rec.ClassName = ClassName();
  rec.Name = Name();
  WriteCommon(rec.Properties);
  WriteProperties(rec.Properties);
  // Properties no class claimed go last, in the order they were read, so a read followed by a
  // write keeps them.
  rec.Properties.insert(rec.Properties.end(), fKept.begin(), fKept.end());
  return rec;
}

bool TVisuComponent::ReadProperty(std::string_view name, const TFilerValue& v) {
  // Position and size are applied one coordinate at a time, so the order of Left, Top, Width and
  // Height in the record does not matter.
  if (name == "Left")
    fSelf->move(v.AsInteger(), fSelf->y());
  else if (name == "Top")
    fSelf->move(fSelf->x(), v.AsInteger());
  else if (name == "Width")
    fSelf->resize(v.AsInteger(), fSelf->height());
  else if (name == "Height")
    fSelf->resize(fSelf->width(), v.AsInteger());
  else if (name == "Tag")
    Tag = v.AsInteger();
  else if (name == "Hint")
    SetHint(v.AsString());
  else
    return false;
  return true;
}

void TVisuComponent::ReadRecord(const TComponentRecord& record) {
  // The guard clears fReading on every exit, including when an exception leaves the loop, so
  // Reading() never stays true after a failed read.
  struct TFlag {
    bool& f;
    ~TFlag() { f = false; }
  } flag{fReading};
  fReading = true;
  SetName(record.Name);
  // Unknown properties kept from an earlier read are dropped before the new ones are collected.
  fKept.clear();
  for (const TPropertyRecord& p : record.Properties) {
    bool known = false;
    try {
      known = ReadProperty(p.Name, p.Value);
    } catch (const EReadError&) {
      // The message gets the component and property names appended; for example, record Lamp1 with
      // property Color ends in "Lamp1.Color". Other exception types pass through unchanged.
      throw EReadError(Ansi("Ungültiger Eigenschaftswert: ") + record.Name + "." + p.Name);
    }
    // A property that ReadProperty does not claim is kept as it was read, for MakeRecord.
    if (!known) fKept.push_back(p);
  }
  fReading = false;
  // Loaded runs only after the whole record has been read; an exception skips it.
  Loaded();
}

// ---- registry -----------------------------------------------------------------------------------

namespace {
struct TRegistry {
  std::vector<std::string> order;
  std::map<std::string, TVisuFactory> factories;
};
TRegistry& Registry() {
  // The registry is built on its first use, so it exists whenever any registering or lookup call
  // runs.
  static TRegistry r;
  return r;
}
}  // namespace

void RegisterVisuClass(const std::string& className, TVisuFactory factory) {
  TRegistry& r = Registry();
  // Registering a name again replaces its factory but keeps the name's first place in the order.
  if (!r.factories.count(className)) r.order.push_back(className);
  r.factories[className] = std::move(factory);
}

bool IsVisuClassRegistered(const std::string& className) { return Registry().factories.count(className) != 0; }

TVisuComponent* CreateVisuComponent(const std::string& className, QWidget* parent) {
  auto it = Registry().factories.find(className);
  // An unknown class gives nullptr without calling any factory.
  return it == Registry().factories.end() ? nullptr : it->second(parent);
}

std::vector<std::string> RegisteredVisuClasses() { return Registry().order; }

// ---- property helpers ---------------------------------------------------------------------------

void PutInt(std::vector<TPropertyRecord>& out, const char* name, int32_t v) {
  out.push_back({name, TFilerValue::Integer(v)});
}
void PutBool(std::vector<TPropertyRecord>& out, const char* name, bool v) {
  out.push_back({name, TFilerValue::Boolean(v)});
}
void PutText(std::vector<TPropertyRecord>& out, const char* name, const std::string& v) {
  // Empty text is not written at all.
  if (!v.empty()) out.push_back({name, TFilerValue::String(v)});
}
void PutColor(std::vector<TPropertyRecord>& out, const char* name, int32_t color) {
  const std::string n = TVisuColors::Name(color);
  // A colour that has a name is stored as an identifier and any other as a raw integer;
  // ReadColorValue accepts both forms.
  out.push_back({name, n.empty() ? TFilerValue::Integer(color) : TFilerValue::Ident(n)});
}
int32_t ReadColorValue(const TFilerValue& v) {
  if (v.IsInteger()) return v.AsInteger();
  int32_t c = 0;
  // An unknown colour name raises EReadError, which ReadRecord rethrows with the property name
  // added.
  if (!TVisuColors::FromName(v.AsIdent(), c)) throw EReadError(Ansi("Ungültiger Eigenschaftswert"));
  return c;
}
// substr clamps to the length of s, so a head longer than s gives false.
bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// ---- painting helpers ---------------------------------------------------------------------------

QColor VisuColor(int32_t color) { return ToQColor(color); }

QFont VisuQFont(const TVisuFont& font) {
  static const std::map<std::string, QString> kFamilies{
      {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},         {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},           {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"}};
  auto it = kFamilies.find(font.Name);
  // A name missing from the table is used as the family as it stands.
  QFont f(it != kFamilies.end() ? it->second : ToQString(font.Name));
  // Points become pixels at 96 dpi. For example, 8 pt gives 10.67, which rounds to 11 px; sizes
  // that would round to 0 become 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
  f.setBold(font.Style & TVisuFont::fsBold);
  f.setItalic(font.Style & TVisuFont::fsItalic);
  f.setUnderline(font.Style & TVisuFont::fsUnderline);
  f.setStrikeOut(font.Style & TVisuFont::fsStrikeOut);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

void StarPasswordEcho(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  // The style property takes a character code, and 42 is "*".
  edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
  p.save();
  p.setBrush(Qt::NoBrush);
  // Each ring shrinks r by one pixel on every side, and the loop stops once r is empty. A width of
  // 3 on a rectangle 4 pixels wide draws two rings and leaves r 0 wide.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    // right() and bottom() are the last pixel inside (left + width - 1), which matches the
    // endpoints drawLine expects.
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();  // inclusive edges
    p.setPen(topLeft);
    p.drawLine(l, t, rr, t);
    p.drawLine(l, t, l, b);
    p.setPen(bottomRight);
    p.drawLine(l, b, rr, b);
    p.drawLine(rr, t, rr, b);
    r.adjust(1, 1, -1, -1);
  }
  p.restore();
}

void FillOutline(QPainter& p, const QRect& r, const QColor& color) {
  // An empty or inverted rectangle paints nothing.
  if (r.width() > 0 && r.height() > 0) p.fillRect(r, color);
}

QSize TextSize(const QPainter& p, const QString& text) {
  const QFontMetrics fm(p.font());
  return QSize(fm.horizontalAdvance(text), fm.height());
}

void DrawCentred(QPainter& p, const QRect& r, const QString& text, bool ellipsis) {
  QString shown = text;
  // Eliding uses the full width of r, with no margin.
  if (ellipsis) shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, r.width());
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

int32_t StateColor(const TVisuDesign& design, const TVisuData& data, bool designing) {
  // In the designer the status is not consulted: an unbound control (Steuermodul -1) shows fuchsia
  // and any other shows the undefined colour.
  if (designing) return data.Steuermodul == -1 ? TVisuColors::clFuchsia : design.UndefColor();
  switch (data.Status()) {
    case TVisuState::vsOff:
      return design.OffColor();
    case TVisuState::vsOn:
      return design.OnColor();
    default:
      // Any status other than off or on counts as undefined.
      return design.UndefColor();
  }
}

const std::string& StateText(const TVisuDesign& design, TVisuState state) {
  // Follows the same mapping as StateColor, but has no designer case.
  switch (state) {
    case TVisuState::vsOff:
      return design.OffText();
    case TVisuState::vsOn:
      return design.OnText();
    default:
      return design.UndefText();
  }
}

}  // namespace zyn
