/*
 * Resets the priorities of the blind and shutter outputs of a control module's blind modules,
 * which also lifts their locks. ShowBlindModules lists the modules, each list item holding its
 * module, and enables "Übertragen" when there is one. TBClick asks for confirmation, then runs
 * ReleasePriorities inside RunBusWork. Its per-output-pair callback highlights the current module,
 * names the output and advances the bar. Afterwards the result is shown in one of three ways: the
 * control module did not answer, some modules did not confirm, or the number of released pairs.
 */
#include "bus/ui/FrJRMPrio.h"

#include "bus/JRMPrio.h"
#include "bus/ServiceModules.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/ServiceLists.h"
#include "model/Kanal.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Steuermodul.h"
#include "shell/Translation.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/WidgetText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

// The blue-on-yellow bold style marks the module and output labels that TBClick fills while it
// runs.
QLabel* InfoLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; background: #ffffe1"));
  return l;
}

}  // namespace

TFrJRMPrio::TFrJRMPrio(QWidget* parent) : TServicePage("FrJRMPrio", true, parent) {
  ZYNCom.SetP_TIFDelay(0);
  FourthHintPanel1 = new TFourthHintPanel(this);
  FourthHintPanel1->setObjectName(QStringLiteral("FourthHintPanel1"));
  FourthHintPanel1->Options().SetPanelImage(piWarning);
  FourthHintPanel1->setMinimumHeight(64);
  FourthHintPanel1->SetCaption(
      TranslatedText("Achtung: Die Prioritäten aller Jalousien und Rolladen der JRM-Module werden auf den Standardwert "
                     "zurückgesetzt. Damit werden auch alle Sperren (z. B. Wind oder Wartungsschalter) aufgehoben. Nur "
                     "verwenden, wenn die Jalousien nicht mehr richtig arbeiten."));
  Body()->addWidget(FourthHintPanel1);
  Body()->addWidget(new QLabel(TranslatedText("Vorhanden JRM- Module"), this));
  MB = new QListWidget(this);
  MB->setObjectName(QStringLiteral("MB"));
  Body()->addWidget(MB, 1);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(TranslatedText("Bearbeite Modul:"), this), 0, 0);
  ML = InfoLabel(this, "ML");
  grid->addWidget(ML, 0, 1);
  grid->addWidget(new QLabel(TranslatedText("Bearbeite Jalousie/Rollade:"), this), 1, 0);
  KL = InfoLabel(this, "KL");
  grid->addWidget(KL, 1, 1);
  grid->addWidget(new QLabel(TranslatedText("Fortschritt:"), this), 2, 0);
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  grid->addWidget(PB, 2, 1);
  Body()->addLayout(grid);
  auto* row = new QHBoxLayout;
  Result = new QLabel(this);
  Result->setObjectName(QStringLiteral("Result"));
  row->addWidget(Result, 1);
  TB = new QPushButton(TranslatedText("Übertragen"), this);
  TB->setObjectName(QStringLiteral("TB"));
  TB->setEnabled(false);
  row->addWidget(TB);
  Body()->addLayout(row);
  connect(TB, &QPushButton::clicked, this, [this] { TBClick(); });
}

void TFrJRMPrio::FrameDeactivate() { MB->clear(); }

void TFrJRMPrio::ShowBlindModules(TSteuermodul* stm) {
  MB->clear();
  // The format string goes through TranslateText; untranslated, control module 3 with module "JRM"
  // at address 5 named "Hall" reads "STM.03.JRM.05-Hall".
  if (stm)
    for (TModul* m : BlindModules(*stm))
      AddObjectItem(MB,
                    ToQString(FormatText(TranslateText("STM.%2.2d.%s.%2.2d-%s").c_str(), stm->Adresse(),
                                         m->ModulKennung.c_str(), m->Adresse(), m->DisplayName().c_str())),
                    m);
  // No row is selected when the list is empty, and the button is only offered with at least one
  // module.
  MB->setCurrentRow(MB->count() > 0 ? 0 : -1);
  TB->setEnabled(MB->count() > 0);
}

void TFrJRMPrio::TBClick() {
  // Nothing to release.
  if (MB->count() == 0) return;
  Result->clear();
  // The release lifts the locks that protect the blinds: only after the user agreed.
  if (TranslatedMessageDlg(TranslateText(Ansi("Die Prioritäten werden aufgehoben: Wind- und Wartungssperren der "
                                              "Jalousien sind danach aus. Fortfahren?")),
                           mtWarning, mbYes | mbNo | mbDefaultNo) != 6)
    return;
  TB->setEnabled(false);
  TC->setEnabled(false);
  TPriorityResult r;
  std::string why;
  RunBusWork(this, [&] {
    std::vector<TModul*> modules;
    // The modules come from the list items, so they are processed in list order.
    for (int i = 0; i < MB->count(); ++i) modules.push_back(ItemObject<TModul>(MB->item(i)));
    // Four output pairs per module; e.g. 3 modules give a maximum of 12.
    PB->setMaximum(4 * static_cast<int>(modules.size()));
    PB->setValue(0);
    MB->setCurrentRow(0);
    TLinkSession link(ZYNCom);
    // The callback receives the module and an output index. The module's row is found by pointer
    // comparison, that row is highlighted and the output's name is shown.
    r = ReleasePriorities(ZYNCom, modules, PauseMs, [&](const TModul& m, int j) {
      for (int i = 0; i < MB->count(); ++i)
        if (ItemObject<TModul>(MB->item(i)) == &m) {
          MB->setCurrentRow(i);
          ML->setText(MB->item(i)->text());
        }
      KL->setText(ToQString(m.Ausgaenge().GetItem(j)->DisplayName()));
      PB->setValue(PB->value() + 1);
    });
    // Why, asked before the link closes: the device missing or gone, or the module silent.
    if (!r.Answered) why = ZYNCom.NoAnswerText(ZYNCom.A_Steuermodul());
  });
  // Done, the bar stays full (the steps are output pairs, fewer than its maximum when a module has
  // fewer than eight outputs); else where the release stopped. Back at 0 % it looked as if nothing
  // had been sent.
  if (r.Answered && r.Silent.empty()) PB->setValue(PB->maximum());
  // Selection and labels go back to the idle state before the result is reported.
  MB->setCurrentRow(0);
  ML->clear();
  KL->clear();
  TB->setEnabled(true);
  TC->setEnabled(true);
  // The cause found inside the work is shown both in the label and in an error dialog.
  if (!r.Answered) {
    Result->setText(TranslatedText("Das Steuermodul konnte nicht angesprochen werden!") + QLatin1Char(' ') +
                    ToQString(why));
    Result->setWordWrap(true);
    TranslatedMessageDlg(TranslateText(Ansi("Das Steuermodul konnte nicht angesprochen werden!")) + "\n" + why, mtError,
                         mbCancel);
    return;
  }
  if (!r.Silent.empty()) {
    std::string names;
    // Each name is prefixed with "\r", so every silent module starts its own line below the
    // heading.
    for (const TModul* m : r.Silent) names += "\r" + ModuleListText(*m);
    Result->setText(TranslatedText("Die Prioritäten wurden nicht bei allen Modulen aufgehoben."));
    TranslatedMessageDlg(TranslateText(Ansi("Folgende Module haben die Freigabe nicht bestätigt:")) + names, mtError,
                         mbCancel);
    return;
  }
  // Sent is the count of released output pairs that ReleasePriorities reports.
  Result->setText(ToQString(FormatText(TranslateText(Ansi("Die Prioritäten von %d Ausgangspaaren wurden aufgehoben.")).c_str(), r.Sent)));
}

}  // namespace zyn
