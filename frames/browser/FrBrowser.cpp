/*
 * Puts a web view into the browser page and keeps the page's tool buttons and status bar in step
 * with it. TWebBrowser turns the view's page actions and load signals into optional callbacks.
 * TFrBrowser creates the view lazily in EnsureBrowser and wires those callbacks to the back,
 * forward and stop buttons and the title panel. Every button goes through EnsureBrowser, so none
 * depends on the page having been shown. The free functions prepare the engine before the
 * application exists, register the page and its command, and switch the frame host to it.
 */
#include "frames/browser/FrBrowser.h"

#include "frames/PageText.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "shell/Branding.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "shell/MessageHandler.h"
#include "widgets/common/ZsStatusBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>

#include <cstdlib>
#include <unistd.h>

namespace zyn {

TWebBrowser::TWebBrowser(QWidget* parent) : QWebEngineView(parent) {
  setObjectName(QStringLiteral("WB"));
  // Each page action's changed signal reports the action's enabled state under the given command
  // number, so the forward and back buttons follow the history.
  const auto follow = [this](QWebEnginePage::WebAction action, int command) {
    QAction* a = pageAction(action);
    connect(a, &QAction::changed, this, [this, a, command] {
      if (OnCommandStateChange) OnCommandStateChange(command, a->isEnabled());
    });
  };
  follow(QWebEnginePage::Forward, bcForward);
  follow(QWebEnginePage::Back, bcBack);
  // The busy flag is set before the download callback runs, so the callback already sees the new
  // Busy() value.
  connect(this, &QWebEngineView::loadStarted, this, [this] {
    SetBusy(true);
    if (OnDownloadBegin) OnDownloadBegin();
  });
  connect(this, &QWebEngineView::loadFinished, this, [this] {
    SetBusy(false);
    if (OnDownloadComplete) OnDownloadComplete();
  });
  connect(this, &QWebEngineView::titleChanged, this, [this](const QString& title) {
    if (OnTitleChange) OnTitleChange(title);
  });
}

void TWebBrowser::SetBusy(bool busy) {
  // Only a real change is reported, as bcUpdateAll with the new state; a repeated start during one
  // load stays silent.
  if (fBusy == busy) return;
  fBusy = busy;
  if (OnCommandStateChange) OnCommandStateChange(bcUpdateAll, busy);
}

TFrBrowser::TFrBrowser(QWidget* parent) : TProjectPage(kBrowserPageName, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  const auto button = [this, tools](const char* name, QStyle::StandardPixmap icon, const char* hint) {
    QToolButton* b = MakePageButton(this, name, icon, hint);
    b->setFixedSize(50, 38);
    b->setIconSize(QSize(32, 32));
    tools->addWidget(b);
    return b;
  };
  BP = button("BP", QStyle::SP_ArrowBack, "Vorherige Seite");
  BN = button("BN", QStyle::SP_ArrowForward, "Nächste Seite");
  BS = button("BS", QStyle::SP_BrowserStop, "Laden abbrechen");
  BR = button("BR", QStyle::SP_BrowserReload, "Seite neu laden");
  BH = button("BH", QStyle::SP_DirHomeIcon, "ZYN Homepage");
  tools->addSpacing(12);
  BC = button("BC", QStyle::SP_DialogCloseButton, "Schließen");
  tools->addStretch();
  layout->addLayout(tools);
  // Back, forward and stop start disabled; the view's notifications enable them once there is
  // history or a load runs.
  for (QToolButton* b : {BP, BN, BS}) b->setEnabled(false);
  // The browser control starts the web engine: it is made when the page is first shown.
  fBrowserHolder = new QWidget(this);
  fBrowserLayout = new QVBoxLayout(fBrowserHolder);
  fBrowserLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fBrowserHolder, 1);
  SP = new TzsStatusBar(this);
  SP->setObjectName(QStringLiteral("SP"));
  TzsStatusPanel* text = SP->AddPanel();
  text->SetWidth(300);
  text->SetAutoFit(false);
  TzsStatusPanel* gauge = SP->AddPanel();
  gauge->SetPanelType(sptGauge);
  gauge->GaugeAttrs().SetStyle(gsIndeterminate2);
  gauge->SetWidth(188);
  gauge->SetAutoFit(false);
  gauge->SetAlignment(TTextAlignment::taCenter);
  gauge->SetEnabled(false);
  SP->setFixedHeight(22);
  layout->addWidget(SP);

  connect(BP, &QToolButton::clicked, this, [this] { EnsureBrowser()->back(); });
  connect(BN, &QToolButton::clicked, this, [this] { EnsureBrowser()->forward(); });
  connect(BS, &QToolButton::clicked, this, [this] { EnsureBrowser()->stop(); });
  connect(BR, &QToolButton::clicked, this, [this] { EnsureBrowser()->reload(); });
  connect(BH, &QToolButton::clicked, this, [this] { GoHome(); });
  // Close asks the message handler for project state 3, and does nothing when there is no handler.
  connect(BC, &QToolButton::clicked, this, [] {
    if (IMessageHandler* h = GetMessageHandler()) h->NotifyProjectState(3, 0);
  });
}

TWebBrowser* TFrBrowser::EnsureBrowser() {
  if (WB) return WB;
  WB = new TWebBrowser(fBrowserHolder);
  fBrowserLayout->addWidget(WB);
  // The callbacks are set only here, once, because every later call returns the existing view at
  // the top.
  WB->OnCommandStateChange = [this](int command, bool enable) { CommandStateChange(command, enable); };
  WB->OnDownloadBegin = [this] { BusyChanged(); };
  WB->OnDownloadComplete = [this] { BusyChanged(); };
  WB->OnTitleChange = [this](const QString& title) {
    // The title is prefixed with the translated product line and a space.
    SP->Panel(0)->SetText(ToQString(TranslateText("ZYN Systemsoftware -")) + QLatin1Char(' ') + title);
  };
  return WB;
}

void TFrBrowser::FrameActivate() {
  // Showing the page starts the web engine; the homepage command navigates (ShowHomepage).
  EnsureBrowser();
}

void TFrBrowser::GoHome() { EnsureBrowser()->Navigate(QUrl(QString::fromStdString(GetHomepage()))); }

void TFrBrowser::CommandStateChange(int command, bool enable) {
  if (command == bcForward)
    BN->setEnabled(enable);
  else if (command == bcBack)
    BP->setEnabled(enable);
  else if (command == bcUpdateAll)
    BusyChanged();
}

void TFrBrowser::BusyChanged() {
  // A page without a view yet counts as idle, so the stop button and the gauge stay disabled.
  const bool busy = WB && WB->Busy();
  BS->setEnabled(busy);
  SP->Panel(1)->SetEnabled(busy);
}

void TFrBrowser::resizeEvent(QResizeEvent* event) {
  TProjectPage::resizeEvent(event);
  // The text panel takes the width left of the 188-pixel gauge, clamped at 0 on a narrower page; a
  // page 700 wide gives it 512.
  SP->Panel(0)->SetWidth(std::max(0, width() - 188));
}

void PrepareBrowserEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Set only when running as root and the variable is not already set, so a value from the
  // environment is kept.
  if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

void ShowHomepage(TFrameManager& frames) {
  // The page shown before is kept for the close button; the browser page itself is not.
  if (frames.CurrentFrame().compare(QLatin1String(kBrowserPageName), Qt::CaseInsensitive) != 0) frames.SaveFrame();
  frames.SetCurrentFrame(QLatin1String(kBrowserPageName));
  if (auto* page = qobject_cast<TFrBrowser*>(frames.GetFrame(QLatin1String(kBrowserPageName)))) page->GoHome();
}

void RegisterBrowserPage() {
  RegisterFrameMaker(kBrowserPageName, [] { return new TFrBrowser; });
  // The homepage command goes to the homepage every time, also from a page the user went to.
  RegisterCommand("zbBarButton2", [](QWidget* mainWindow) {
    if (auto* main = qobject_cast<TMainForm*>(mainWindow); main && main->FM) ShowHomepage(*main->FM);
  });
}

}  // namespace zyn
