/*
 * Scans the bus for each module of the selected control module and colours the list by what it
 * finds. ShowModules lists the modules, each list item holding its module, and resets their
 * Present state. BSClick runs RunModuleCheck inside RunBusWork. Its first callback moves the bar,
 * names the module and returns fRunning, so a cleared flag stops the scan. Its second callback
 * selects and recolours the row. BAClick only clears fRunning, while fBusy stays set until BSClick
 * has finished, which blocks a new scan in the meantime.
 */
#include "bus/ui/FrModulcheck.h"

#include "bus/ModuleScan.h"
#include "bus/ServiceModules.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/ServiceLists.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Steuermodul.h"
#include "shell/Translation.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/WidgetText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyn {

TFrModulcheck::TFrModulcheck(QWidget* parent) : TServicePage("FrModulcheck", true, parent) {
  ZYNCom.SetP_TIFDelay(0);
  FourthHintPanel1 = new TFourthHintPanel(this);
  FourthHintPanel1->setObjectName(QStringLiteral("FourthHintPanel1"));
  FourthHintPanel1->Options().SetPanelImage(piInformation);
  FourthHintPanel1->setMinimumHeight(64);
  FourthHintPanel1->SetCaption(TranslatedText(
      "Die Module des gewählten Steuermoduls werden nacheinander am Bus gesucht. Gefundene Module werden blau, "
      "fehlende rot angezeigt."));
  Body()->addWidget(FourthHintPanel1);
  MB = new QListWidget(this);
  MB->setObjectName(QStringLiteral("MB"));
  // The list is sorted by text, and the scan takes its modules from the list, so modules are
  // probed in the order shown.
  MB->setSortingEnabled(true);
  KeepColoursWhenSelected(MB, kServiceRowHeight);  // rows 16 pixels high; a selected item is written white
  Body()->addWidget(MB, 1);
  LA = new QLabel(TranslatedText("Fortschritt:"), this);
  LA->setObjectName(QStringLiteral("LA"));
  Body()->addWidget(LA);
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setValue(0);
  Body()->addWidget(PB);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BS = new QPushButton(TranslatedText("Scan starten"), this);
  BS->setObjectName(QStringLiteral("BS"));
  BA = new QPushButton(TranslatedText("Abbrechen"), this);
  BA->setObjectName(QStringLiteral("BA"));
  BS->setEnabled(false);
  BA->setEnabled(false);
  buttons->addWidget(BS);
  buttons->addWidget(BA);
  Body()->addLayout(buttons);
  connect(BS, &QPushButton::clicked, this, [this] { BSClick(); });
  connect(BA, &QPushButton::clicked, this, [this] { BAClick(); });
}

void TFrModulcheck::ShowModules(TSteuermodul* stm) {
  LA->setStyleSheet(QString());
  LA->setText(TranslatedText("Fortschritt:"));
  MB->clear();
  if (stm)
    for (int i = 0; i < stm->Module.Count(); ++i) {
      TModul* m = stm->Module.GetModul(i);
      // Drops the result of any earlier scan, so no module is coloured before this page has
      // scanned it.
      m->Present = TModulState::msUndefined;
      AddObjectItem(
          MB, ToQString(FormatText("%s.%2.2d - %s", m->ModulKennung.c_str(), m->Adresse(), m->DisplayName().c_str())),
          m);
    }
  // No row is selected when the list is empty; scanning is only offered with at least one module.
  MB->setCurrentRow(MB->count() > 0 ? 0 : -1);
  Repaint();
  BS->setEnabled(MB->count() > 0);
}

// Recolours every row via ColourByPresence.
void TFrModulcheck::Repaint() { ColourByPresence(MB); }

void TFrModulcheck::BSClick() {
  if (fBusy) return;  // an aborted scan may still wait for its last probe
  // BAClick clears only fRunning, so fBusy keeps a second scan out until this call returns.
  fBusy = fRunning = true;
  BA->setEnabled(true);
  BS->setEnabled(false);
  // Checked for null before use.
  if (TC) TC->setEnabled(false);
  RunBusWork(this, [&] {
    LA->setStyleSheet(QString());
    LA->setText(TranslatedText("Fortschritt:"));
    std::vector<TModul*> modules;
    for (int i = 0; i < MB->count(); ++i) modules.push_back(ItemObject<TModul>(MB->item(i)));
    // The last scan's colours go before the control module is asked: while it answers, no module
    // shows a state this scan has not found.
    for (TModul* m : modules) m->Present = TModulState::msUndefined;
    Repaint();
    TLinkSession link(ZYNCom);
    PB->setMaximum(static_cast<int>(modules.size()));
    PB->setValue(0);
    const TModuleCheckResult r = RunModuleCheck(
        ZYNCom, modules, PauseMs,
        [&](int i) {
          // Index i is shown as i+1, so the first module reads 1 of n.
          PB->setValue(i + 1);
          const TModul* m = modules[static_cast<size_t>(i)];
          LA->setText(ToQString(FormatText(TranslateText(Ansi("Fortschritt: Suche Modul %s.%2.2d - %s")).c_str(),
                                           m->ModulKennung.c_str(), m->Adresse(), m->DisplayName().c_str())));
          // Lets a click on "Abbrechen" run BAClick, whose cleared fRunning is returned just below
          // and ends the scan.
          QCoreApplication::processEvents();
          return fRunning;
        },
        [&](int i) {
          // Selects row i and recolours the list with the modules' current states.
          MB->setCurrentRow(i);
          Repaint();
        });
    Repaint();
    // The bar stays where the scan ended (full after the last module): back at 0 % it looked as if
    // the scan had never run.
    if (!r.Answered) {
      LA->setText(TranslatedText("Fortschritt:"));
      // The cause as the transfer page names it: the port, the lost link or the silent module.
      const TSteuermodul* stm = CurrentStm();
      // With no current control module, address 0 is passed to NoAnswerText.
      TranslatedMessageDlg(TranslateText(Ansi("Die Steuerung konnte nicht angesprochen werden")) + ":\r" +
                               ZYNCom.NoAnswerText(stm ? stm->Adresse() : 0),
                           mtError, mbCancel);
    } else {
      MB->setCurrentRow(MB->count() > 0 ? 0 : -1);
      // The summary turns red when at least one module is missing.
      LA->setStyleSheet(r.Missing == 0 ? QString() : QStringLiteral("color: red"));
      LA->setText(ToQString(ModuleCheckText(r, ZYNCom)));
    }
  }, {BA});
  BA->setEnabled(false);
  BS->setEnabled(MB->count() > 0);
  if (TC) TC->setEnabled(true);
  // Both flags are cleared only here, after the scan has returned.
  fBusy = fRunning = false;
}

// Only requests the stop; the scan notices it at its next progress callback, and the guard in
// BSClick keeps the re-enabled start button from starting a scan before then.
void TFrModulcheck::BAClick() {
  fRunning = false;
  BA->setEnabled(false);
  BS->setEnabled(MB->count() > 0);
}

}  // namespace zyn
