/*
 * Builds a fixed-size, frameless splash window: a raised panel covering a scaled branding image,
 * with a centred status label, a version label, a hidden test label and a progress bar without
 * text. The branding colour and image are applied when the window is built and again on every
 * show. The version label's text is replaced on each show with the first two parts of the file
 * version. A version-label helper owned by the splash is handed to VI, which keeps only a pointer
 * to it.
 */
#include "shell/FormSplash.h"

#include "model/base/VersionInfo.h"
#include "platform/QtText.h"
#include "shell/Branding.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace zyn {

// Only the first two parts of the file version are used, so parts 2, 4, 0, 1 give "Version: 2.4",
// with the prefix translated.
QString VersionCaption(const TzsVersionInfoResource& vi) {
  return TranslatedText("Version:") +
         QStringLiteral(" %1.%2").arg(vi.FileVersion().GetPart(0)).arg(vi.FileVersion().GetPart(1));
}

TSplash::TSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Splash"));
  // Every child below is placed at absolute coordinates inside this 410×246 area, so changing the
  // size means moving them by hand.
  setFixedSize(410, 246);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(rect());
  Image1 = new QLabel(panel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  // The image fills the panel, and the labels created after it are stacked above it as later
  // siblings.
  Image1->setGeometry(rect());
  Label4 = new QLabel(QStringLiteral("Initialisierung..."), panel);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setAlignment(Qt::AlignCenter);
  Label4->move(297, 205);
  Label1 = new QLabel(panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 224, 115, 16);
  Label2 = new QLabel(QStringLiteral("For testing only!"), panel);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(8, 8, 150, 16);
  Label2->hide();
  PB = new QProgressBar(panel);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setTextVisible(false);
  PB->setGeometry(127, 225, 275, 15);
  // The labels let the image show through behind their text.
  for (QLabel* l : {Label1, Label2, Label4}) l->setAttribute(Qt::WA_TranslucentBackground);
  TranslateForm(this);
  Label4->adjustSize();  // its left edge stays where it is placed, as wide as its (translated) text
  ApplyBranding();
  // The lambda turns each version string given to the label into "Version: <text>".
  fVersionLabel = std::make_unique<TVersionLabel>(
      Label1, [](const std::string& version) { return TranslatedText("Version:") + QLatin1Char(' ') + ToQString(version); });
  VI.SetVersionLabel(fVersionLabel.get());
  // The window is centred on its own screen; with no screen it keeps its default position.
  if (QScreen* screen = this->screen()) move(screen->geometry().center() - rect().center());
}

void TSplash::ApplyBranding() {
  QPalette pal = Label1->palette();
  pal.setColor(QPalette::WindowText, ToQColor(GetSplashColor()));
  for (QLabel* l : {Label1, Label4}) l->setPalette(pal);
  Image1->setPixmap(QPixmap::fromImage(GetSplashBitmap()));
}

// The version text set here overwrites anything the version label wrote before the window was
// shown.
void TSplash::showEvent(QShowEvent* event) {
  ApplyBranding();
  Label1->setText(VersionCaption(VI));
  Label2->hide();
  QWidget::showEvent(event);
}

}  // namespace zyn
