#include "bus/ui/FrSTMListing.h"

#include "bus/ProgramListing.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/HexView.h"
#include "compiler/CompileDriver.h"
#include "frames/ObjectPage.h"
#include "model/base/Cp1252.h"
#include "model/base/FileNames.h"
#include "platform/QtText.h"
#include "platform/SaveFileDialog.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace zyn {

namespace {

constexpr const char* kListingName = "FrSTMListing";

QToolButton* ToolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolTip(BusText(hint));
  return b;
}

}  // namespace

TFrSTMListing::TFrSTMListing(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(kListingName));
  auto* outer = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  BtnRead = ToolButton(this, "BtnRead", QStyle::SP_ArrowDown, "Steuermodulprogramm auslesen");
  BtnSaveListing = ToolButton(this, "BtnSaveListing", QStyle::SP_DialogSaveButton, "Steuermodulprogramm speichern");
  BtnLoad = ToolButton(this, "BtnLoad", QStyle::SP_DialogOpenButton, "Steuermodulprogramm laden");
  BtnTransfer = ToolButton(this, "BtnTransfer", QStyle::SP_ArrowUp, "Steuermodulprogramm übertragen");
  FStyle = MakeSideBarCheck(this, kListingName);
  for (QToolButton* b : {BtnRead, BtnSaveListing, BtnLoad, BtnTransfer}) tools->addWidget(b);
  tools->addStretch();
  tools->addWidget(new TBusDeviceLabel(this));
  tools->addWidget(FStyle);
  outer->addLayout(tools);
  TC = new TPageTabBar(this);
  outer->addWidget(TC);
  MPHE = new THexView(this);
  outer->addWidget(MPHE, 1);
  auto* panel = new QHBoxLayout;
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Result = new QLabel(this);
  Result->setObjectName(QStringLiteral("Result"));
  outer->addWidget(Result);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setTextVisible(false);
  for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
    panel->addWidget(w);
  panel->addWidget(PB, 1);
  outer->addLayout(panel);

  WireLink(ZYNCom);
  // The port's event thread gets the most the system grants: the whole program area comes in one go.
  ZYNCom.SetThreadPriority(TThreadPriority::tpTimeCritical);
  ZYNCom.V_UseComponents = true;
  ZYNCom.OnProgress = [this](const TZYNCommProgress& p) {
    Label1->setText(ToQString(p.Action));
    Label2->setText(QString::fromStdString(p.Address));
    PB->setMaximum(std::max(p.Max, 1));
    PB->setValue(std::min(p.Position, PB->maximum()));
  };
  // The file dialogs come first, without the hourglass; the bus work (BeginBusWork) shows it.
  auto guarded = [this](auto f) { return [this, f] { RunBusWork(this, f, {}, false); }; };
  connect(BtnRead, &QToolButton::clicked, this, guarded([this] { BtnReadClick(); }));
  connect(BtnSaveListing, &QToolButton::clicked, this, guarded([this] { BtnSaveListingClick(); }));
  connect(BtnLoad, &QToolButton::clicked, this, guarded([this] { BtnLoadClick(); }));
  connect(BtnTransfer, &QToolButton::clicked, this, guarded([this] { BtnTransferClick(); }));
  connect(TC, &QTabBar::currentChanged, this, [this] {
    MPHE->Clear();
    // What was done on another module's tab is not said of this one.
    Result->clear();
  });
  UpdateButtons();
}

void TFrSTMListing::FrameActivate() {
  fLoaded = false;
  ShowSideBarCheck(FStyle, kListingName);
  FillModuleTabs(TC);
  MPHE->Clear();
  Result->clear();
  UpdateButtons();
}

void TFrSTMListing::FrameDeactivate() {
  PB->setValue(0);
  Result->clear();
  MPHE->Clear();
  const QSignalBlocker block(TC);
  while (TC->count() > 0) TC->removeTab(0);
}

void TFrSTMListing::SelectFirstTab() {
  if (TC->count() > 0) TC->setCurrentIndex(0);
}

void TFrSTMListing::UpdateButtons() {
  const bool tabs = TC->count() > 0;
  BtnRead->setEnabled(tabs);
  BtnSaveListing->setEnabled(tabs);
  BtnLoad->setEnabled(tabs);
  BtnTransfer->setEnabled(tabs && fLoaded);
}

int TFrSTMListing::CurrentModule() const { return TabModule(TC, TC->currentIndex()); }

void TFrSTMListing::BeginBusWork() {
  TC->setEnabled(false);
  for (QToolButton* b : {BtnRead, BtnSaveListing, BtnLoad, BtnTransfer}) b->setEnabled(false);
  Result->clear();
  fWork = std::make_unique<TBusWork>(this);
}

void TFrSTMListing::EndBusWork() {
  TC->setEnabled(true);
  UpdateButtons();
  // The address of the last block belongs to the work that ended: it goes with its caption.
  Label3->clear();
  Label2->clear();
  fWork.reset();
}

void TFrSTMListing::ShowResult(TListingResult result) {
  if (result == TListingResult::Done) return;
  TranslatedMessageDlg(ListingResultText(result), mtError, result == TListingResult::NoModule ? mbCancel : mbOK);
}

std::string TFrSTMListing::AskFile(bool save) {
  if (ChooseFile) return ChooseFile(save);
  const QString filter = BusText("ZYN Binärprogramm (*.prg)");
  QString name;
  if (save) {
    name = QString::fromStdString(
        AskSaveFileName(this, BusText("Steuermodulprogramm speichern"), ProjectFolder(), filter, QStringLiteral("prg")));
  } else {
    // A name typed without an extension opens the program file of that name.
    QFileDialog dialog(this, BusText("Steuermodulprogramm laden"), ProjectFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("prg"));
    if (dialog.exec() == QDialog::Accepted) name = dialog.selectedFiles().value(0);
  }
  if (name.isEmpty()) return {};
  // The file gets the extension the load dialog's filter shows; a dot in a folder does not count.
  return save ? WithDefaultExtension(name.toStdString(), "prg") : name.toStdString();
}

bool TFrSTMListing::ReadModule(std::vector<uint8_t>& program, bool reached) {
  TListingRun run(ZYNCom, PageSerialSettings());
  Label3->setText(BusText("Lese Adresse:"));
  const TListingResult result = run.Read(CurrentModule(), program, reached);
  PB->setValue(0);
  if (result == TListingResult::NoModule) {
    ShowNoModule();
    return false;
  }
  // The label under the error box says the same, not what an earlier step did.
  Result->setText(ToQString(ListingResultText(result)));
  MPHE->SetData(program, kProgramAreaAddress);
  ShowResult(result);  // an incomplete read is shown, with zeros where blocks are missing
  return result == TListingResult::Done;
}

void TFrSTMListing::ShowNoModule() {
  Result->setText(ToQString(ListingResultText(TListingResult::NoModule)));
  ShowResult(TListingResult::NoModule);
}

void TFrSTMListing::BtnReadClick() {
  if (CurrentModule() < 0) return;
  MPHE->Clear();
  BeginBusWork();
  const TAtEnd end([this] { EndBusWork(); });
  std::vector<uint8_t> program;
  ReadModule(program);
}

void TFrSTMListing::BtnSaveListingClick() {
  if (CurrentModule() < 0) return;
  BeginBusWork();
  const TAtEnd end([this] { EndBusWork(); });
  const TAtEnd close([this] { ZYNCom.CloseLink(); });
  // The module is asked before a file is chosen: a silent one is said at once, and no name is
  // chosen for nothing.
  TListingRun run(ZYNCom, PageSerialSettings());
  if (!run.Reach(CurrentModule())) {
    ShowNoModule();
    return;
  }
  const std::string file = AskFile(true);
  if (file.empty()) return;
  std::vector<uint8_t> program;
  // An incomplete read is never saved as a program.
  if (!ReadModule(program, true)) return;
  SaveProgramFile(file, program);
}

void TFrSTMListing::BtnLoadClick() {
  const std::string file = AskFile(false);
  if (file.empty()) return;
  MPHE->Clear();
  BeginBusWork();
  const TAtEnd end([this] { EndBusWork(); });
  std::vector<uint8_t> program = fProgram;
  const std::vector<uint8_t> contents = LoadProgramFile(file, program);
  fProgram = program;
  fLoadedFile = file;
  fLoaded = true;
  // The view shows the file as it is: a project's program file with every image, a short file
  // with its own bytes; the first image is the program written back.
  MPHE->SetData(contents, kProgramAreaAddress);
}

void TFrSTMListing::BtnTransferClick() {
  if (!fLoaded || CurrentModule() < 0) return;
  if (!ConfirmWriteBack()) return;
  BeginBusWork();
  const TAtEnd end([this] { EndBusWork(); });
  Label3->setText(BusText("Schreibe Adresse:"));
  TListingRun run(ZYNCom, PageSerialSettings());
  const TListingResult result = run.WriteBack(CurrentModule(), fProgram);
  PB->setValue(0);
  Result->setText(result == TListingResult::Done
                      ? BusText("Das Programm wurde in das Steuermodul übertragen, geprüft und eingeschaltet.")
                      : ToQString(ListingResultText(result)));
  ShowResult(result);
}

// An installer is asked before a destructive step: the written program replaces the module's.
bool TFrSTMListing::ConfirmWriteBack() {
  const QString target = TC->tabText(TC->currentIndex());
  const QString file = QString::fromStdString(fLoadedFile);
  QString text = BusText("Soll das Programm aus der Datei \"%1\" in %2 geschrieben werden?").arg(file, target);
  // The module whose image the file holds: found among the images of the project's program file.
  if (GProjekt && !GProjekt->FileName.empty()) {
    std::ifstream in(TCompileDriver::ProgramFileName(GProjekt->FileName), std::ios::binary);
    const std::vector<uint8_t> images{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int index = FindImageInProgramFile(fProgram, images);
    if (index >= 0 && index < GProjekt->Steuermodule.Count()) {
      const TSteuermodul* owner = GProjekt->Steuermodule.GetSteuermodul(index);
      if (owner->Adresse() != CurrentModule())
        text += QStringLiteral("\n\n") + BusText("Achtung: Die Datei enthält das Programm von %1, nicht von %2.")
                                             .arg(ToQString(owner->DisplayName()), target);
    }
  }
  text += QStringLiteral("\n\n") + BusText("Das Programm, das jetzt in %1 steht, wird dabei ersetzt.").arg(target);
  return TranslatedMessageDlg(FromQString(text), mtConfirmation, mbYes | mbNo | mbDefaultNo) == 6;
}

}  // namespace zyn
