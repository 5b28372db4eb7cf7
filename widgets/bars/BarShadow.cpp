/*
 * Builds and shows a drop shadow as separate top-level strip windows. SetRects orders the owner
 * item's rectangle and the window's rectangle into fUpper and fLower. Refresh then turns them into
 * strip descriptions in fParts, and SetVisible creates one TzbBarShadowPart window per usable
 * strip, each stacked directly under the bar window. GetTransparent decides whether strips are
 * translucent alpha images or solid fills, and through GetShadowSize it also sets how thick they
 * are.
 */
#include "widgets/bars/BarShadow.h"

#include "platform/Colors.h"
#include "platform/PopupWindows.h"
#include "widgets/bars/BarControl.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#ifdef ZYN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace zyn {

namespace {

// One strip window that shows either the precomputed alpha image or, without per-pixel alpha, a
// plain shadow-colored fill.
class TzbBarShadowPart : public QWidget {
 public:
  TzbBarShadowPart(const QImage& image, bool transparent, bool topmost) : fImage(image), fTransparent(transparent) {
    MakeShadowWindow(this, topmost);
    if (fTransparent) setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (fTransparent) {
      // Source mode writes the image's alpha straight into the translucent window instead of
      // blending it over the buffer, so each pixel gets exactly the strip's alpha.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, fImage);
    } else {
      p.fillRect(rect(), ToQColor(clBtnShadow));
    }
  }

 private:
  QImage fImage;
  bool fTransparent;
};

// A strip with fading ends needs at least one shadow size in width and height. With size 4, a
// 3-pixel-high strip with corners is dropped, while the same strip without corners is kept; empty
// strips are dropped.
bool Usable(const TzbBarShadowPartInfo& part) {
  const int s = TzbBarShadow::GetShadowSize();
  if (IsRectEmpty(part.Bounds)) return false;
  return part.Corners == 0 || (part.Bounds.Width() >= s && part.Bounds.Height() >= s);
}

}  // namespace

TzbBarShadow::TzbBarShadow(TCustomzbBarControl& owner) : fOwner(&owner) {}

TzbBarShadow::~TzbBarShadow() = default;

bool PerPixelAlphaWorks() {
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb")) return true;  // composited window systems and the offscreen one
#ifdef ZYN_HAVE_XCB
  // An X server blends translucent windows only while a compositing manager runs: it owns the
  // selection _NET_WM_CM_S<screen>. Without it their transparent pixels come out black.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return false;
  int screenNumber = 0;
  // A DISPLAY such as ":0.1" names screen 1. The dot counts only after the last colon, so
  // "host.lan:0" leaves screen 0.
  if (const char* display = std::getenv("DISPLAY")) {
    const char* dot = std::strrchr(display, '.');
    const char* colon = std::strrchr(display, ':');
    if (dot && colon && dot > colon) screenNumber = std::atoi(dot + 1);
  }
  const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
  // The argument 1 asks only for an existing atom: if no client has named the selection,
  // XCB_ATOM_NONE comes back and the answer is false. Each reply is freed as soon as its value is
  // read.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
  if (!atom) return false;
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  if (!owner) return false;
  const bool composited = owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return composited;
#else
  return false;
#endif
}

bool TzbBarShadow::GetTransparent() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Screens of 8 bits or less get solid strips without asking the X server.
  if (!screen || screen->depth() <= 8) return false;
  // Asked for every strip: the X server is asked again at most once a second (a compositing
  // manager may start or stop while the program runs).
  static QElapsedTimer asked;
  // The start value is overwritten by the first query, since an invalid timer forces it.
  static bool works = true;
  if (!asked.isValid() || asked.elapsed() > 1000) {
    works = PerPixelAlphaWorks();
    asked.start();
  }
  return works;
}

// Translucent strips are 4 pixels thick, solid ones 2.
int TzbBarShadow::GetShadowSize() { return GetTransparent() ? 4 : 2; }

void TzbBarShadow::SetRects(const TRect& owner, const TRect& window) {
  TRect r = owner, w = window;
  // Horizontal means the two rectangles touch along a horizontal edge, with the menu below or
  // above the item; a window without an owner item counts as horizontal too.
  fHorizontal = IsRectEmpty(r) || r.Bottom == w.Top || r.Top == w.Bottom;
  // After the swap fUpper is the rectangle above (horizontal) or to the left (vertical), so
  // Refresh places strips without asking which one is the item.
  if ((fHorizontal && !IsRectEmpty(r) && r.Top == w.Bottom) || (!fHorizontal && r.Left == w.Right)) std::swap(r, w);
  fUpper = r;
  fLower = w;
  Refresh();
}

void TzbBarShadow::AddPart(int kind, unsigned corners, const TRect& r) {
  if (IsRectEmpty(r)) return;
  fParts.push_back({kind, corners, r});
}

// Both lists are rebuilt from scratch, and clearing fWindows destroys every shown strip. Example,
// horizontal, size 4, no owner, window (0,0)-(100,200): a strip (4,200)-(104,204) below that fades
// at both ends, and a strip (100,4)-(104,200) on the right that fades at its top.
void TzbBarShadow::Refresh() {
  fWindows.clear();
  fParts.clear();
  const int s = GetShadowSize();
  const TRect& r = fUpper;
  const TRect& w = fLower;
  const bool ownerEmpty = IsRectEmpty(r);
  if (fHorizontal) {
    if (!ownerEmpty) AddPart(1, 4, Rect(r.Right, r.Top + s, r.Right + s, r.Bottom));
    AddPart(0, 1 | 2, Rect(w.Left + s, w.Bottom, w.Right + s, w.Bottom + s));
    if (!ownerEmpty) {
      if (r.Left + s < w.Left) AddPart(0, 1, Rect(r.Left + s, r.Bottom, w.Left, r.Bottom + s));
      if (w.Right < r.Right) AddPart(0, 2, Rect(w.Right, r.Bottom, r.Right + s, r.Bottom + s));
    }
    // The lower rectangle's right strip fades at its top only when there is no upper rectangle or
    // the upper one ends further left; otherwise it starts at w.Top without fade.
    if (ownerEmpty || r.Right < w.Right)
      AddPart(1, 4, Rect(w.Right, w.Top + s, w.Right + s, w.Bottom));
    else
      AddPart(1, 0, Rect(w.Right, w.Top, w.Right + s, w.Bottom));
  } else {
    AddPart(1, 4, Rect(w.Right, w.Top + s, w.Right + s, w.Bottom));
    if (r.Top + s < w.Top) AddPart(1, 4, Rect(r.Right, r.Top + s, r.Right + s, w.Top));
    // When the left rectangle reaches lower than the right one, it gets its own bottom strip plus
    // a right strip that fills the gap under the right one.
    if (w.Bottom < r.Bottom) {
      AddPart(0, 1 | 2, Rect(r.Left + s, r.Bottom, r.Right + s, r.Bottom + s));
      AddPart(1, 0, Rect(r.Right, w.Bottom, r.Right + s, r.Bottom));
    } else {
      AddPart(0, 1, Rect(r.Left + s, r.Bottom, r.Right, r.Bottom + s));
    }
    if (r.Bottom < w.Bottom)
      AddPart(0, 1 | 2, Rect(w.Left + s, w.Bottom, w.Right + s, w.Bottom + s));
    else
      AddPart(0, 2, Rect(w.Left, w.Bottom, w.Right + s, w.Bottom + s));
  }
  // SetVisible returns early on an unchanged value, so the flag is dropped first to make it build
  // windows for the new parts.
  if (fVisible) {
    const bool was = fVisible;
    fVisible = false;
    SetVisible(was);
  }
}

QImage TzbBarShadow::PartImage(const TzbBarShadowPartInfo& part) {
  const int width = part.Bounds.Width(), height = part.Bounds.Height();
  const int s = GetShadowSize();
  QImage img(width, height, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Alpha grows by 15 per pixel toward the edge that touches the window. For a strip 4 pixels
      // high the rows get 60, 45, 30 and 15.
      int alpha = part.Kind == 0 ? 15 * (height - y) : 15 * (width - x);
      auto fade = [&](int d) {
        // Scales alpha by (d+1)/(s+1), rounded, within s pixels of a fading end. With s 4 and
        // alpha 60 the outermost pixel gets (120 + 5) / 10 = 12; several fading ends multiply.
        if (d < s) alpha = (alpha * (d + 1) * 2 + (s + 1)) / (2 * (s + 1));
      };
      if (part.Corners & 1) fade(x);
      if (part.Corners & 2) fade(width - 1 - x);
      if (part.Corners & 4) fade(y);
      img.setPixel(x, y, qRgba(0, 0, 0, std::clamp(alpha, 0, 255)));
    }
  return img;
}

void TzbBarShadow::SetVisible(bool value) {
  if (value == fVisible) return;
  fVisible = value;
  // Hiding destroys the windows, and showing builds them again from fParts.
  if (!value) {
    fWindows.clear();
    return;
  }
  const bool transparent = GetTransparent();
  QWidget* barWindow = fOwner->Widget();
  // Strips take the bar window's topmost state so they share its stacking level.
  const bool topmost = IsTopmostWindow(barWindow);
  for (const TzbBarShadowPartInfo& part : fParts) {
    if (!Usable(part)) continue;
    auto w = std::make_unique<TzbBarShadowPart>(PartImage(part), transparent, topmost);
    w->setGeometry(ToQRect(part.Bounds));
    w->show();
    // Directly below the bar window, so that windows above the bar window also cover its shadow.
    PlaceWindowBelow(w.get(), barWindow);
    fWindows.push_back(std::move(w));
  }
}

void TzbBarShadow::PlaceBelowOwner() {
  // Needed after the bar window is raised, because raising it leaves the strips where they were.
  for (const std::unique_ptr<QWidget>& w : fWindows) PlaceWindowBelow(w.get(), fOwner->Widget());
}

}  // namespace zyn
