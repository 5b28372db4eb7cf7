/*
 * Sets up the shared environment of the visualisation control tests: once per suite the Fusion
 * style, a fixed palette, an 11-pixel font and the registered classes; per test a message box hook
 * that records each text and returns the scripted answer, plus the temporary folder as the run
 * time's folder, both undone in TearDown. Helpers stream projects out and back, paint widgets into
 * images and keep the icon theme.
 */
#include "tests/visu/ui/VisuUiFixture.h"

#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "platform/MessageDlg.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ProgrammeGlobals.h"
#include "visu/VisuProject.h"
#include "visu/ui/VisuComponent.h"
#include "visu/ui/VisuLogger.h"
#include "visu/ui/VisuPageFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QIcon>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace zyn::test {

namespace {
// File-wide so that the capture-free hook lambda can reach them; SetUp resets both before every
// test.
std::vector<std::string> gMessages;
int gAnswer = IDOK;
}  // namespace

void VisuUiTest::SetUpTestSuite() {
  EnsureApp();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette p = ClassicPalette();
  // Mid gets the same grey in every group, so active, inactive and disabled widgets paint it
  // alike.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(group, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
  QApplication::setPalette(p);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  QApplication::setFont(font);
  RegisterVisuClasses();
}

void VisuUiTest::SetUp() {
  gMessages.clear();
  gAnswer = IDOK;
  SetMessageDlgHook([](const QString& text, const QString&, unsigned) {
    gMessages.push_back(text.toStdString());
    return gAnswer;
  });
  SetVisuProgramFolder(folder.Path());
}

void VisuUiTest::TearDown() {
  SetMessageDlgHook({});
  SetVisuProgramFolder("");
}

std::vector<std::string> VisuUiTest::Messages() const { return gMessages; }
void VisuUiTest::Answer(int result) { gAnswer = result; }

void ThroughProjectStream(TVisuProject& from, TVisuProject& to) {
  TMemoryStream ms;
  {
    TWriter w(ms);
    from.WriteData(w);
  }
  // The factory must be set before ReadData so that the pages read are made as design pages.
  to.SetPageFactory(MakeVisuDesignPage);
  TMemoryStream in(ms.Bytes());
  TReader r(in);
  to.ReadData(r);
}

QImage Render(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_RGB32);
  // A fixed background means pixels the widget leaves unpainted compare the same in every run.
  image.fill(QColor(0xD4, 0xD0, 0xC8));
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void CompareWithGolden(const QImage& actual, const QString& name) {
  ExpectSameAsGolden(actual, QStringLiteral(ZYN_TEST_DATA_DIR "/") + name + QStringLiteral(".png"), name);
}

TIconThemeKeeper::TIconThemeKeeper()
    : fPaths(QIcon::themeSearchPaths()), fTheme(QIcon::themeName()), fFallback(QIcon::fallbackThemeName()) {}

TIconThemeKeeper::~TIconThemeKeeper() {
  QIcon::setThemeSearchPaths(fPaths);
  QIcon::setThemeName(fTheme);
  QIcon::setFallbackThemeName(fFallback);
}

void TRunTimeHost::closeEvent(QCloseEvent* event) {
  ++closeRequests;
  // Ignoring the event keeps the window open; only the count records the request.
  event->ignore();
}

std::unique_ptr<TRunTimeHost> MakeRunTimeHost() {
  EnsureProgrammeGlobals();
  TMainForm::SetRegistrationWait(0);
  TMainForm::SetCompileWait(0);
  return std::make_unique<TRunTimeHost>();
}

}  // namespace zyn::test
