#include "BarTestSupport.h"

#include "tests/support/AppFixture.h"
#include "tests/support/GoldenImage.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/Bars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace zyn::test {

void CompareWithGolden(const QImage& actual, const QString& name) {
  ExpectSameAsGolden(actual, QStringLiteral(ZYN_TEST_DATA_DIR "/") + name + QStringLiteral(".png"), name);
}

namespace {
// Relative luminance of an sRGB colour: each channel is linearised, then weighted. Pure white
// gives 1.0 and black gives 0.0.
double Luminance(QRgb c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
}  // namespace

// The alpha byte is masked off, so colours that differ only in alpha count as one. If the area
// misses the image, the result is 1.0, meaning no contrast.
double TextContrast(const QImage& image, const QRect& area) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  const QRect r = area.intersected(img.rect());
  std::map<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[img.pixel(x, y) & 0xFFFFFF];
  if (counts.empty()) return 1.0;
  // Among equally frequent colours, max_element keeps the first one in map order, which is the
  // lowest RGB value.
  const QRgb background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
  const double lb = Luminance(background);
  // The background against itself gives 1.0, so the search starts there. Black text on white gives
  // (1 + 0.05) / (0 + 0.05) = 21.
  double best = 1.0;
  for (const auto& [colour, n] : counts) {
    const double l = Luminance(colour);
    best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
  }
  return best;
}

// EnsureApp runs on every call, but the sound player and the palette are set only on the first
// call. A later call therefore does not undo a palette a test has changed.
void EnsureApplication() {
  static bool done = false;
  EnsureApp();
  if (done) return;
  done = true;
  SetBarSoundPlayer(nullptr);  // the tests play no sounds; those that listen set their own player
  // The classic grey palette the golden pictures are drawn in.
  QPalette p = ClassicPalette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(group, QPalette::Midlight, QColor(0xD4, 0xD0, 0xC8));
  QApplication::setPalette(p);
}

// Alpha is forced to opaque before counting. The strict comparison keeps the first of equally
// frequent colours in QHash order, which is not fixed. An empty image returns 0.
QRgb DominantColor(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  return best;
}

FakeBarWindow::FakeBarWindow(TzbBarManager& manager, bool menu, int width, int height)
    : fManager(&manager), fMenu(menu), fImage(width, height, QImage::Format_RGB32) {
  fCanvas = std::make_unique<TCanvas>(&fImage);
  Clear();
}

void FakeBarWindow::Clear() {
  fCanvas->Painter().setClipping(false);  // a new paint starts without the clip regions of the last
  TBrush b =
      fMenu ? fManager->PainterClass().GetMenuFrameBrush(*this) : fManager->PainterClass().GetToolbarBrush(*this);
  fCanvas->Brush = b;
  fCanvas->FillRect(ClientRect());
}

TBrush FakeBarWindow::CurrentBrush() const {
  return fMenu ? fManager->PainterClass().GetMenuFrameBrush(*this) : fManager->PainterClass().GetToolbarBrush(*this);
}

// The caller's brush is restored afterwards. The third argument is ignored.
void FakeBarWindow::PaintBackground(TCanvas& canvas, const TRect& r, bool) {
  const TBrush saved = canvas.Brush;
  canvas.Brush = CurrentBrush();
  canvas.FillRect(r);
  canvas.Brush = saved;
}

// The view argument is ignored: every item with an image index gets the same test glyph, and the
// others get a null image.
QImage FakeBarWindow::ImageOf(const TzbBarItem& item, int) const {
  return item.ImageIndex() >= 0 ? TestGlyph() : QImage();
}

void SetupDemoManager(TzbBarManager& m) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  m.Font = font;
  m.UseSystemFont = false;
  m.Scaled = false;
  m.SetStyle(bmsXP);
  m.CanCustomize = false;
  m.MenusShowRecentItemsFirst = false;
}

void AddLink(TzbBarItemLinks& links, TzbBarItem* item, bool beginGroup) {
  TzbBarItemLink* link = links.Add();
  link->SetItem(item);
  if (beginGroup) link->SetBeginGroup(true);
}

TzbBar* AddDemoMainMenu(TzbBarManager& m) {
  TzbBar* bar = m.Bars().Add();
  bar->SetCaption("Main Menu");
  bar->SetIsMainMenu(true);
  bar->ShowMark = false;
  bar->OneOnRow = true;
  bar->SetRow(0);
  bar->SetDockingStyle(dsTop);
  return bar;
}

// `local` is always filled in, because the fallback form ends the chain when neither a bar window
// nor a top-level widget lies at the point.
QWindow* BarWindowAt(const QWidget& fallback, const QPoint& screen, QPoint& local) {
  QWidget* target = nullptr;
  if (TCustomzbBarControl* w = TCustomzbBarControl::AtScreenPoint(FromQPoint(screen)); w && w->Widget())
    target = w->Widget()->window();
  if (!target) target = QApplication::topLevelAt(screen);
  if (!target) target = const_cast<QWidget*>(&fallback);
  local = target->mapFromGlobal(screen);
  return target->windowHandle();
}

// If the temporary folder, the screen config or the child's start fails, the default result comes
// back: Finished false and ExitCode -1. The second screen starts at y 300, so the screens are
// offset vertically.
TTwoScreensRun RunSelfOnTwoScreens(const QString& gtestFilter) {
  TTwoScreensRun result;
  QTemporaryDir dir;
  if (!dir.isValid()) return result;
  QFile config(dir.filePath(QStringLiteral("screens.json")));
  if (!config.open(QIODevice::WriteOnly)) return result;
  config.write(R"({"screens": [
    {"name": "links", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "rechts", "x": 800, "y": 300, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]})");
  config.close();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ZYN_TWO_SCREENS"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
  // The child runs the one test it is given, whichever shard of the programme started it.
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child.setProcessEnvironment(env);
  // Merged channels put the child's standard output and error into one Output string.
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + gtestFilter});
  // The child gets 10 seconds to start and 120 seconds to finish.
  if (!child.waitForStarted(10000)) return result;
  result.Finished = child.waitForFinished(120000);
  result.ExitCode = child.exitCode();
  result.Output = child.readAll().toStdString();
  return result;
}

bool OnTwoScreens() { return qEnvironmentVariableIsSet("ZYN_TWO_SCREENS"); }

// A 3-pixel fuchsia border surrounds the 10 x 10 blue square. The red diagonal runs from (2, 2) to
// (13, 13) and is drawn last, so it crosses both.
QImage TestGlyph() {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) img.setPixelColor(x, y, QColor(0, 0, 160));
  for (int k = 2; k < 14; ++k) img.setPixelColor(k, k, QColor(220, 0, 0));
  return img;
}

BarsFixture::BarsFixture() {
  EnsureApplication();
  manager = std::make_unique<TzbBarManager>(&form);
  // Links owned by anything other than a bar, such as a submenu's links, get a menu window. The
  // manager receives ownership; `windows` keeps only the raw pointer.
  manager->WindowFactory = [this](TzbBarItemLinks& links) -> std::unique_ptr<TzbBarWindow> {
    auto w = std::make_unique<FakeBarWindow>(*manager, links.OwnerKind() != TzbBarItemLinks::okBar);
    w->BarOf = links.OwnerBar();
    windows.push_back(w.get());
    return w;
  };
}

// The manager is freed explicitly, before the windows vector and the form, because it was created
// on the form.
BarsFixture::~BarsFixture() { manager.reset(); }

QPalette WithFaceColour(const QPalette& palette, const QColor& face) {
  QPalette p = palette;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Button, face);
    p.setColor(group, QPalette::Window, face);
  }
  return p;
}

}  // namespace zyn::test
