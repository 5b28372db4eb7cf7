#include "bus/ui/FrTransfer.h"

#include "bus/TransferProject.h"
#include "bus/ui/BusPage.h"
#include "compiler/CompileInterfaces.h"
#include "compiler/interpreter/ToolGeneration.h"
#include "compiler/interpreter/ToolReport.h"
#include "frames/ObjectPage.h"
#include "model/Verbindung.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/CompileStatus.h"
#include "shell/FormLgkonflikt.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/PlainScrollArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace zyn {

namespace {

constexpr const char* kTransferName = "FrTransfer";

class TConflictQuestion : public ILogicConflicts {
 public:
  int ShowLogicConflicts(const std::vector<std::string>& lines) override { return zyn::ShowLogicConflicts(lines, 5); }
};

// A page of the main window's frame manager, or nullptr.
QWidget* MainPage(const char* key) {
  auto* form = dynamic_cast<TMainForm*>(GetMessageHandler());
  return form && form->FM ? form->FM->GetFrame(QString::fromLatin1(key)) : nullptr;
}

QLabel* ValueLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TFrTransfer::TFrTransfer(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(kTransferName));
  BuildForm();
  WireLink(PC);
  PC.SetP_RecTimeout(250);
  PC.SetP_TIFDelay(1);
  PC.SetChkDeviceType(false);
  PC.V_UseComponents = true;
  PC.OnProgress = [this](const TZYNCommProgress& p) {
    LERR->setText(ToQString(p.Action.empty() ? std::string() : p.Action));
    PRGADR->setText(QString::fromStdString(p.Address));
    PROGR->setMaximum(std::max(p.Max, 1));
    PROGR->setValue(std::min(p.Position, PROGR->maximum()));
    PERC->setText(QString::fromStdString(p.Percent));
  };
}

TFrTransfer::~TFrTransfer() = default;

void TFrTransfer::BuildForm() {
  auto* outer = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  BtnOK = new QToolButton(this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  BtnOK->setToolTip(BusText("Zurück"));
  BtnRefresh = new QToolButton(this);
  BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
  BtnRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  BtnRefresh->setToolTip(BusText("STM- Status aktualisieren"));
  FStyle = MakeSideBarCheck(this, kTransferName);
  tools->addWidget(BtnOK);
  tools->addWidget(BtnRefresh);
  tools->addStretch();
  tools->addWidget(FStyle);
  outer->addLayout(tools);

  TC = new TPageTabBar(this);
  outer->addWidget(TC);

  auto* info = new QGroupBox(BusText(" Informationen "), this);
  info->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(info);
  Label1 = ValueLabel(info, "Label1", BusText("Verwendet Schnittstelle:"));
  CPL = new TBusDeviceLabel(info, false);
  CPL->setObjectName(QStringLiteral("CPL"));
  // The device changed on the options page or in the wizard: the next run and the status use it.
  CPL->OnChange = [this](const std::string&) {
    if (fRunning) return;
    // What went wrong on the earlier port is no longer the state of the transfer.
    ClearStatus();
    if (!fRun) return;
    fRun->Settings.Serial = PageSerialSettings();
    if (isVisible()) Guarded([this] { ShowModuleStatus(); });
  };
  Label3 = ValueLabel(info, "Label3", BusText("Überträgt an Steuermodul:"));
  STMA = ValueLabel(info, "STMA");
  Label2 = ValueLabel(info, "Label2", BusText("Version Steuermodul:"));
  STMV = ValueLabel(info, "STMV");
  // The version, or why the module cannot be reached: a message of several lines, wrapped in its
  // own column beside the buttons.
  STMV->setWordWrap(true);
  STMV->setMinimumWidth(0);
  // As high as its lines at the column's width (a policy without this flag kept it one line high).
  QSizePolicy versionPolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  versionPolicy.setHeightForWidth(true);
  STMV->setSizePolicy(versionPolicy);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(CPL, 0, 1);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(STMA, 1, 1);
  grid->addWidget(Label2, 2, 0);
  grid->addWidget(STMV, 2, 1);
  grid->setColumnStretch(1, 1);
  BtnGo = new QPushButton(BusText("Übertragen"), info);
  BtnGo->setObjectName(QStringLiteral("BtnGo"));
  BtnStop = new QPushButton(BusText("Abbruch"), info);
  BtnStop->setObjectName(QStringLiteral("BtnStop"));
  BtnStop->setEnabled(false);
  BtnPOR = new QPushButton(BusText("POR Freigabe"), info);
  BtnPOR->setObjectName(QStringLiteral("BtnPOR"));
  grid->addWidget(BtnGo, 0, 2);
  grid->addWidget(BtnStop, 1, 2);
  grid->addWidget(BtnPOR, 2, 2);
  // Below the tabs the information and the status scroll where the window is lower than they need
  // (the start size): squeezed, the reason a module cannot be reached lost its lines.
  auto* body = new QWidget(this);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  QScrollArea* bodyScroll = NewPlainScrollArea(this);
  bodyScroll->setWidget(body);
  outer->addWidget(bodyScroll, 1);
  bodyLayout->addWidget(info);

  auto* state = new QGroupBox(BusText(" Übertragungsstatus "), this);
  state->setObjectName(QStringLiteral("GroupBox2"));
  auto* stateLayout = new QGridLayout(state);
  TERR = ValueLabel(state, "TERR", BusText("keine Übertragungsfehler"));
  LERR = ValueLabel(state, "LERR", BusText("kein Fehler"));
  // The status and the last message may be long (why the port cannot be used, which modules stay
  // off): wrapped, as high as their lines.
  for (QLabel* label : {TERR, LERR}) {
    label->setWordWrap(true);
    label->setMinimumWidth(0);
    label->setSizePolicy(versionPolicy);
  }
  PROGR = new QProgressBar(state);
  PROGR->setObjectName(QStringLiteral("PROGR"));
  PROGR->setTextVisible(false);
  PROGR->setValue(0);
  PERC = ValueLabel(state, "PERC");
  Label4 = ValueLabel(state, "Label4", BusText("Programmadresse:"));
  PRGADR = ValueLabel(state, "PRGADR");
  stateLayout->addWidget(TERR, 0, 0, 1, 4);
  stateLayout->addWidget(LERR, 1, 0, 1, 4);
  stateLayout->addWidget(PROGR, 2, 0, 1, 3);
  stateLayout->addWidget(PERC, 2, 3);
  stateLayout->addWidget(Label4, 3, 0);
  stateLayout->addWidget(PRGADR, 3, 1);
  auto* caption = new QLabel(BusText("Übertragungsprotokoll"), state);
  stateLayout->addWidget(caption, 4, 0, 1, 4);
  Memo1 = new QTextEdit(state);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  stateLayout->addWidget(Memo1, 5, 0, 1, 4);
  stateLayout->setColumnStretch(2, 1);
  bodyLayout->addWidget(state, 1);

  connect(BtnOK, &QToolButton::clicked, this, [] {
    if (IMessageHandler* handler = GetMessageHandler())
      if (auto* form = dynamic_cast<TMainForm*>(handler)) form->FM->RestoreFrame();
  });
  connect(BtnRefresh, &QToolButton::clicked, this, [this] { Guarded([this] { BtnRefreshClick(); }); });
  connect(BtnGo, &QPushButton::clicked, this, [this] { Guarded([this] { BtnGoClick(); }); });
  connect(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
  // "Abbruch" is the page's cancel button: Escape anywhere in the window stops a running transfer.
  // The shortcut belongs to the button, which stays usable while the transfer holds the window.
  fEscape = new QShortcut(QKeySequence(Qt::Key_Escape), BtnStop, nullptr, nullptr, Qt::WindowShortcut);
  fEscape->setEnabled(false);
  connect(fEscape, &QShortcut::activated, this, [this] {
    if (BtnStop->isEnabled()) BtnStop->click();
  });
  connect(BtnPOR, &QPushButton::clicked, this, [this] { Guarded([this] { BtnPORClick(); }); });
  connect(TC, &QTabBar::currentChanged, this, [this](int index) { Guarded([this, index] { TabChanged(index); }); });
}

template <typename F>
void TFrTransfer::Guarded(F&& f) {
  ShowingErrors(f);
}

// --- the page contract ---

void TFrTransfer::FrameActivate() {
  // The page has no side panel whose width a stored tree width could set: its controls fill it.
  ShowSideBarCheck(FStyle, kTransferName);
  CPL->Refresh();
  // Back after the page was left: the run is prepared anew, on the project that is open now, and
  // the tabs name that project's targets (the status is asked for by the refresh that follows a
  // command, or by the user).
  if (!fRun) {
    PrepareRun();
    if (FillTabs()) TabChanged(0, false);
    // Back from a page that changed the options (the device among them) with no refresh to
    // follow: the module is asked with the options of now, and "Übertragen" waits for its answer.
    fAskWhenShown = true;
    QTimer::singleShot(0, this, [this] {
      if (!std::exchange(fAskWhenShown, false) || !isVisible() || fRunning) return;
      Guarded([this] { ShowModuleStatus(); });
    });
  }
}

void TFrTransfer::FrameDeactivate() {
  // Left for the run's own compile pages: the run comes back to its log and its images.
  if (fOwnPageChange || fRunning) return;
  // The project may be closed or replaced while the page is away: the run lets go of it, and of
  // its compiled images with it.
  fRun.reset();
  fSource.reset();
  ClearStatus();
}

void TFrTransfer::ClearStatus() {
  // The status lines belong to the log they sum up: both go together.
  Memo1->clear();
  TERR->setText(BusText("keine Übertragungsfehler"));
  LERR->setText(BusText("kein Fehler"));
  fPortProblemShown = false;
}

int TFrTransfer::AskApplyChanges() { return BtnOK->isEnabled() || fOwnPageChange ? 6 : 2; }

namespace {

// The run's save of a compressed project goes on beside the window's thread while the window's
// events are handled, as the save of "Speichern" does: the commands and the page are locked
// meanwhile, so nothing changes the project while it is read. (The run locks the window only
// after its save.)
class TLockedSaveSource : public TProjectTransferSource {
 public:
  TLockedSaveSource(TZYNProjekt& projekt, QWidget* page)
      : TProjectTransferSource(projekt), fProjekt(projekt), fPage(page) {}
  TOwnFileSave Save() override {
    std::optional<TUserInterfaceLock> lock;
    std::optional<TDisabledWhile> disabled;
    if (fProjekt.Zipped) {
      lock.emplace();
      disabled.emplace(fPage);
    }
    return TProjectTransferSource::Save();
  }

 private:
  TZYNProjekt& fProjekt;
  QWidget* fPage;
};

}  // namespace

void TFrTransfer::PrepareRun() {
  if (!GProjekt) {
    fRun.reset();
    fSource.reset();
    return;
  }
  fSource = std::make_shared<TLockedSaveSource>(*GProjekt, this);
  fSource->ProgramTitle = GProgramTitle;
  ITransferView& view = *this;
  fRun = std::make_shared<TTransferRun>(PC, *fSource, view);
  TakeRunOptions();
}

void TFrTransfer::TakeRunOptions() {
  TTransferSettings& s = fRun->Settings;
  s.Serial = PageSerialSettings();
  s.PorWaitTicks = GetIntOption(ioPorWaitTime);
  s.InitInputModules = GetBoolOption(boEMDPOR);
  s.CharsFile = GetSystemPath() + "chars.zyb";
}

void TFrTransfer::Refresh() {
  fAskWhenShown = false;  // asked here
  ClearStatus();
  PrepareRun();
  if (FillTabs()) TabChanged(0);
}

bool TFrTransfer::FillTabs() {
  const QSignalBlocker block(TC);
  while (TC->count() > 0) TC->removeTab(0);
  fTargets = fSource ? fSource->Targets() : std::vector<TTransferTarget>{};
  for (size_t i = 0; i < fTargets.size(); ++i) {
    const int tab = TC->addTab(ToQString(fTargets[i].DisplayName));
    TC->setTabData(tab, static_cast<int>(i));
  }
  if (fSource && fSource->ControlModuleCount() > 1) {
    const int tab = TC->addTab(BusText("Alles übertragen"));
    TC->setTabData(tab, -1);
  }
  const bool any = TC->count() > 0;
  BtnGo->setEnabled(any);
  BtnPOR->setEnabled(any);
  if (any) TC->setCurrentIndex(0);
  return any;
}

int TFrTransfer::SelectedTarget() const {
  const int index = TC->currentIndex();
  return index < 0 ? -2 : TC->tabData(index).toInt();
}

void TFrTransfer::TabChanged(int, bool ask) {
  if (fRunning) return;
  ClearStatus();
  const int target = SelectedTarget();
  if (target == -1) {
    BtnRefresh->setEnabled(false);
    Label2->show();
    STMV->show();
    BtnPOR->show();
    BtnPOR->setEnabled(true);
    BtnGo->setEnabled(true);
    STMA->clear();
    STMV->clear();
  } else if (target >= 0 && fTargets[static_cast<size_t>(target)].IsDisplay()) {
    BtnRefresh->setEnabled(false);
    Label2->hide();
    STMV->hide();
    BtnPOR->hide();
    BtnGo->setEnabled(true);
    STMA->setText(QStringLiteral("DSP %1").arg(fTargets[static_cast<size_t>(target)].Adresse));
  } else if (target >= 0) {
    BtnRefresh->setEnabled(true);
    if (ask) {
      ShowModuleStatus();
    } else {
      // Not asked yet: nothing is offered for a module whose answer is not known.
      STMA->clear();
      STMV->clear();
      Label2->show();
      BtnGo->setEnabled(false);
      BtnPOR->setEnabled(false);
    }
    STMV->show();
    BtnPOR->show();
  }
}

void TFrTransfer::ShowModuleStatus(bool quick) {
  // One question at a time on the link: a second one started inside the first one's wait (a tab
  // or device change, a click on "STM- Status aktualisieren") would take the answer meant for the
  // first, whose late end then showed "not found" and greyed "Übertragen" although the module had
  // answered. The change is noted, and the module chosen then is asked once the first is done;
  // the refresh button is grey while a question waits.
  if (fProbing) {
    fProbeAgain = true;
    return;
  }
  // "Übertragen" and "POR Freigabe" wait for the answer: a run started inside the question's wait
  // would set up the port the question holds open. A question that ends without an answer for
  // the page gives them back as they were.
  struct TProbing {
    TFrTransfer* page;
    bool go = page->BtnGo->isEnabled();
    bool por = page->BtnPOR->isEnabled();
    bool decided = false;
    ~TProbing() {
      if (!decided) {
        page->BtnGo->setEnabled(go && !page->fRunning);
        page->BtnPOR->setEnabled(por && !page->fRunning);
      }
      page->fProbing = false;
      const int target = page->SelectedTarget();
      page->BtnRefresh->setEnabled(!page->fRunning && target >= 0 &&
                                   static_cast<size_t>(target) < page->fTargets.size() &&
                                   !page->fTargets[static_cast<size_t>(target)].IsDisplay());
    }
  } probing{this};
  fProbing = true;
  BtnRefresh->setEnabled(false);
  BtnGo->setEnabled(false);
  BtnPOR->setEnabled(false);
  do {
    fProbeAgain = false;
    const int target = SelectedTarget();
    if (!fRun || target < 0 || fTargets[static_cast<size_t>(target)].IsDisplay()) return;
    // The probe waits for its answer with the page live: the page may be left (and its run let go)
    // before the answer is in. The probe ends on its own run; its result belongs to that run only.
    const std::shared_ptr<TProjectTransferSource> source = fSource;
    const std::shared_ptr<TTransferRun> run = fRun;
    run->Settings.Serial = PageSerialSettings();
    const std::optional<std::string> version =
        run->ProbeModule(fTargets[static_cast<size_t>(target)].Adresse, quick);
    if (run != fRun) return;
    if (fProbeAgain) continue;  // the answer of a module no longer chosen, or over another device
    if (run->ProbePortProblem()) {
      // A port that cannot be used is a transfer problem, told in the status group; the version
      // field says only that the module could not be asked.
      STMV->setText(BusText("unbekannt: die Schnittstelle ist nicht bereit"));
      TERR->setText(BusText("Es sind Fehler aufgetreten!"));
      LERR->setText(ToQString(run->ProbeProblem()));
      fPortProblemShown = true;
    } else {
      STMV->setText(version ? ToQString(*version) : ToQString(run->ProbeProblem()));
      // The port works again: the problem it had is no longer the status.
      if (fPortProblemShown) {
        TERR->setText(BusText("keine Übertragungsfehler"));
        LERR->setText(BusText("kein Fehler"));
        fPortProblemShown = false;
      }
    }
    probing.decided = true;
    BtnGo->setEnabled(version.has_value());
    BtnPOR->setEnabled(version.has_value());
    BtnStop->setEnabled(false);
    Label2->show();
  } while (fProbeAgain);
}

void TFrTransfer::BtnRefreshClick() {
  if (fProbing) return;  // the page's own question waits: its answer comes
  const TBusWork lock(this);
  BtnRefresh->setEnabled(false);
  // Asked for by the user: with the time-out and repetitions of the options.
  ShowModuleStatus(false);
  BtnRefresh->setEnabled(true);
}

void TFrTransfer::SetRunning(bool running) {
  fRunning = running;
  BtnGo->setEnabled(!running);
  BtnPOR->setEnabled(!running);
  BtnStop->setEnabled(running);
  fEscape->setEnabled(running);
  BtnOK->setEnabled(!running);
  BtnRefresh->setEnabled(!running && SelectedTarget() >= 0 &&
                         !fTargets[static_cast<size_t>(SelectedTarget())].IsDisplay());
  TC->setEnabled(!running);
}

void TFrTransfer::BtnGoClick() {
  if (!fRun || fRunning || SelectedTarget() < -1) return;
  // The options as they are now: they may have changed on the options page since the page was prepared.
  TakeRunOptions();
  TConflictQuestion conflicts;
  // The compile shows its pages: the tool compiler page with the tools' report, then the
  // program build page with every compiled link; the run comes back to this page.
  TCompileStatus progress(dynamic_cast<ICompileProgress*>(MainPage("FrCompVerb")));
  IToolReport* report = dynamic_cast<IToolReport*>(MainPage("FrCompile"));
  TToolGeneratorFunction tools([this, report](TZYNProjekt& p, std::vector<std::string>& log) {
    // A tool that cannot be generated is named in the log; the others still reach the images.
    if (GBasisDaten)
      for (const std::string& failed : GenerateToolsForBuild(p, *GBasisDaten, report, &log)) AddLog(failed, 2, true);
  });
  fSource->Tools = &tools;
  fSource->Conflicts = &conflicts;
  fSource->Progress = &progress;
  fSource->OnShowPage = [this](const std::string& key) { ShowPage(key); };
  {
    const TAtEnd end([this] {
      fSource->Tools = nullptr;
      fSource->Conflicts = nullptr;
      fSource->Progress = nullptr;
      fSource->OnShowPage = nullptr;
      EndRun();
    });
    SetRunning(true);
    fRun->Run(SelectedTarget());
  }
  // Only now may the page give way to the save under another name.
  if (std::exchange(fSaveAsAfterRun, false))
    if (auto* form = dynamic_cast<TMainForm*>(GetMessageHandler())) form->SaveAsCommand();
}

void TFrTransfer::EndRun() {
  SetRunning(false);
  UnlockUserInterface();
}

void TFrTransfer::BtnStopClick() {
  if (fRun) fRun->RequestCancel();
}

void TFrTransfer::BtnPORClick() {
  if (!fRun || fRunning || SelectedTarget() < -1) return;
  TakeRunOptions();
  const TAtEnd end([this] { EndRun(); });
  SetRunning(true);
  fRun->ReleasePowerOn(SelectedTarget());
}

// --- what the run shows ---

void TFrTransfer::AddLog(const std::string& text, int colour, bool bold) {
  static const QColor colours[] = {QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
  QTextCharFormat format;
  format.setForeground(colours[std::clamp(colour, 0, 2)]);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  QTextCursor cursor(Memo1->document());
  cursor.movePosition(QTextCursor::End);
  if (!Memo1->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(ToQString(text), format);
  Memo1->setTextCursor(cursor);
  Memo1->ensureCursorVisible();
  QApplication::processEvents();
}

void TFrTransfer::ClearLog() { Memo1->clear(); }

void TFrTransfer::SetField(TTransferField field, const std::string& text) {
  QLabel* labels[] = {TERR, LERR, STMA, STMV};
  labels[static_cast<int>(field)]->setText(ToQString(text));
}

void TFrTransfer::SetProgress(int position, int maximum, const std::string& percent) {
  PROGR->setMaximum(std::max(maximum, 1));
  PROGR->setValue(std::clamp(position, 0, PROGR->maximum()));
  PERC->setText(QString::fromStdString(percent));
}

int TFrTransfer::AskSave(const std::string& text) {
  return TranslatedMessageDlg(text, mtConfirmation, mbYes | mbNo | mbCancel);
}

void TFrTransfer::Warn(const std::string& text) { TranslatedMessageDlg(text, mtWarning, mbOK); }

void TFrTransfer::LockUserInterface() {
  if (!fWork) fWork = std::make_unique<TBusWork>(this, std::vector<QWidget*>{BtnStop});
}

void TFrTransfer::UnlockUserInterface() {
  fWork.reset();
}

void TFrTransfer::ShowPage(const std::string& key) {
  // The compile pages exist only when they are registered; the transfer page stays otherwise.
  IMessageHandler* handler = GetMessageHandler();
  auto* form = dynamic_cast<TMainForm*>(handler);
  if (!form || !form->FM) return;
  const QString name = QString::fromStdString(key);
  if (name != QLatin1String(kTransferName) && !form->FM->GetFrame(name)) return;
  if (name == QLatin1String(kTransferName) && form->FM->CurrentFrame() == name) return;
  const bool own = fOwnPageChange;
  fOwnPageChange = fRunning;
  const TAtEnd restore([this, own] { fOwnPageChange = own; });
  form->FM->SetCurrentFrame(name);
}

}  // namespace zyn
