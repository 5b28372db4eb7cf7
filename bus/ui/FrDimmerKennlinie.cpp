/*
 * Sends the project's dimmer curves (GKennlinien) to the modules of the selected control module
 * and shows the progress. The constructor builds a target label, an overall bar GPB, a per-output
 * bar DPB and a log list LB, and connects the link's progress reports to DPB. StmChanged sizes GPB
 * by the module's curve outputs and enables "Starten". BtnStartClick runs TransferDimmerCurves
 * inside RunBusWork: each new output advances GPB and resets DPB, and each log line is appended to
 * LB. fRunning blocks a second start while a transfer is under way.
 */
#include "bus/ui/FrDimmerKennlinie.h"

#include "bus/DimmerCurveTransfer.h"
#include "bus/ServiceModules.h"
#include "bus/ui/BusPage.h"
#include "model/Kennlinien.h"
#include "model/Modul.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Steuermodul.h"
#include "widgets/common/WidgetText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyn {

TFrDimmerKennlinie::TFrDimmerKennlinie(QWidget* parent) : TServicePage("FrDimmerKennlinie", true, parent) {
  ZYNCom.SetP_TIFDelay(0);
  ZYNCom.V_UseComponents = true;
  auto* title =
      new QLabel(TranslatedText("Kennlinien an Dimmer und") + "\n" + TranslatedText("Analogmodule übertragen"), this);
  QFont f = title->font();
  f.setBold(true);
  title->setFont(f);
  Body()->addWidget(title);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(TranslatedText("Übertrage an:"), this), 0, 0, Qt::AlignTop);
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  grid->addWidget(Label4, 0, 1);
  grid->addWidget(new QLabel(TranslatedText("Fortschritt gesamt:"), this), 1, 0);
  GPB = new QProgressBar(this);
  GPB->setObjectName(QStringLiteral("GPB"));
  grid->addWidget(GPB, 1, 1);
  grid->addWidget(new QLabel(TranslatedText("Fortschritt Dimmer:"), this), 2, 0);
  DPB = new QProgressBar(this);
  DPB->setObjectName(QStringLiteral("DPB"));
  DPB->setMaximum(17);
  grid->addWidget(DPB, 2, 1);
  Body()->addLayout(grid);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  BtnStart = new QPushButton(TranslatedText("Starten"), this);
  BtnStart->setObjectName(QStringLiteral("BtnStart"));
  // Stays disabled until StmChanged finds at least one curve output.
  BtnStart->setEnabled(false);
  row->addWidget(BtnStart);
  Body()->addLayout(row);
  LB = new QListWidget(this);
  LB->setObjectName(QStringLiteral("LB"));
  Body()->addWidget(LB, 1);
  connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
  // The link drives the bar of the 17 telegrams of one output.
  ZYNCom.OnProgress = [this](const TZYNCommProgress& p) {
    // A Max of 0 or below falls back to 17, so the bar never gets an empty range; e.g. Max 0 with
    // Position 5 shows 5 of 17.
    DPB->setMaximum(p.Max > 0 ? p.Max : 17);
    DPB->setValue(p.Position);
  };
}

// Empties the target label and both bars; GPB's maximum is left to StmChanged.
void TFrDimmerKennlinie::FrameActivate() {
  Label4->clear();
  GPB->setValue(0);
  DPB->setValue(0);
  TServicePage::FrameActivate();
}

void TFrDimmerKennlinie::StmChanged(TSteuermodul* stm) {
  // With no control module or no curve outputs, n is 0 and GPB gets a maximum of 1 instead of 0.
  const int n = stm ? CurveOutputCount(*stm) : 0;
  LB->clear();
  GPB->setMaximum(n > 0 ? n : 1);
  GPB->setValue(0);
  // While a transfer runs, a module change must not re-enable the button.
  BtnStart->setEnabled(n > 0 && !fRunning);
}

void TFrDimmerKennlinie::BtnStartClick() {
  TSteuermodul* stm = CurrentStm();
  // Stops on a second click during a transfer, on no selected module, and on no loaded curves.
  if (fRunning || !stm || !GKennlinien) return;
  GPB->setValue(0);
  LB->clear();
  // Set before the work starts, so a StmChanged during the transfer keeps the start button
  // disabled.
  fRunning = true;
  BtnStart->setEnabled(false);
  TC->setEnabled(false);
  RunBusWork(this, [&] {
    TLinkSession link(ZYNCom);
    TCurveTransferEvents events;
    // Counts the outputs begun. The increment comes before the value is set, so the first output
    // shows 1 of n, and the last shows n of n when the transfer reports as many outputs as
    // CurveOutputCount counted.
    int step = 0;
    events.OnOutput = [&](const TModul& modul, int output) {
      Label4->setText(ToQString(modul.DisplayName()) + "\n" + TranslatedText("Ausgang") + " " +
                      QString::number(output));
      GPB->setValue(++step);
      // The per-output bar restarts for each output; OnProgress then moves it through that
      // output's telegrams.
      DPB->setValue(0);
    };
    events.OnLine = [&](const std::string& line) {
      LB->addItem(ToQString(line));
      // Keeps the newest line in view.
      LB->scrollToBottom();
    };
    // The event handlers capture step, stm and the widgets by reference; they are only valid while
    // this call runs.
    TransferDimmerCurves(ZYNCom, *stm, *GKennlinien, events);
    // Both bars stay where the transfer ended (full after the last curve): back at 0 % they looked
    // as if nothing had been sent.
  });
  // The controls come back after RunBusWork returns, whatever the transfer's outcome.
  TC->setEnabled(true);
  fRunning = false;
  BtnStart->setEnabled(true);
}

}  // namespace zyn
