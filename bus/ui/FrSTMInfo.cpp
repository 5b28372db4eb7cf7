/*
 * Reads the project information of the control module on the current tab and shows it in nine
 * caption rows and a read-only log. The read button and every tab change run OKClick under the
 * bus-work lock. OKClick disables the tab bar and the button and runs ReadProjectInfo, which
 * clears the page first. ReadProjectInfo maps each result of ReadStmInfo to what is shown: a log
 * line for a silent module, a read failure, an empty module, a program without information, or all
 * nine values.
 */
#include "bus/ui/FrSTMInfo.h"

#include "bus/StmInfo.h"
#include "bus/ui/BusPage.h"
#include "model/base/Cp1252.h"
#include "frames/ObjectPage.h"
#include "platform/QtText.h"
#include "shell/Translation.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

constexpr const char* kName = "FrSTMInfo";
// Index i of a caption is also the index of its label in Values and of its text in values.Values,
// so the order here must match the order ReadStmInfo fills.
const char* const kCaptions[] = {
    "Projektname:",      "Programmiert am:",         "Programmiert um:", "Programmiert von:", "Projektplanung:",
    "Software Version:", "Prüfsumme über Programm:", "Programmgröße:",   "ProjektID"};

}  // namespace

TFrSTMInfo::TFrSTMInfo(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(kName));
  auto* outer = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  BtnOK = new QToolButton(this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  BtnOK->setToolTip(BusText("Informationen auslesen"));
  FStyle = MakeSideBarCheck(this, kName);
  tools->addWidget(BtnOK);
  tools->addStretch();
  tools->addWidget(new TBusDeviceLabel(this));
  tools->addWidget(FStyle);
  outer->addLayout(tools);
  TC = new TPageTabBar(this);
  outer->addWidget(TC);
  auto* group = new QGroupBox(BusText(" Projektinformationen "), this);
  auto* form = new QFormLayout(group);
  // The labels get the names Value1 to Value9, one per caption.
  for (size_t i = 0; i < Values.size(); ++i) {
    Values[i] = new QLabel(group);
    Values[i]->setObjectName(QStringLiteral("Value%1").arg(i + 1));
    Values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(BusText(kCaptions[i]), Values[i]);
  }
  outer->addWidget(group);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  outer->addWidget(Memo1, 1);

  WireLink(ZYNCom);
  connect(BtnOK, &QToolButton::clicked, this, [this] { RunBusWork(this, [this] { OKClick(); }); });
  // A tab reads its module as the button does: under the bus-work lock, so that no other tab or
  // button starts a read while this one waits, and the values shown belong to the tab shown.
  connect(TC, &QTabBar::currentChanged, this, [this] { RunBusWork(this, [this] { OKClick(); }); });
  // Before FrameActivate fills the tabs there are none, so the read button starts disabled.
  UpdateReadButton();
}

void TFrSTMInfo::FrameActivate() {
  ShowSideBarCheck(FStyle, kName);
  // Opening the page sends nothing: the module is read by "Informationen auslesen" or a tab.
  FillModuleTabs(TC);
}

void TFrSTMInfo::FrameDeactivate() {
  ClearValues();
  // Without the blocker each removed tab would fire currentChanged and start a read of a module
  // the page no longer shows.
  const QSignalBlocker block(TC);
  while (TC->count() > 0) TC->removeTab(0);
}

void TFrSTMInfo::UpdateReadButton() { BtnOK->setEnabled(TC->count() > 0); }

void TFrSTMInfo::ClearValues() {
  for (QLabel* label : Values) label->clear();
  Memo1->clear();
}

void TFrSTMInfo::ReadProjectInfo() {
  ClearValues();
  const int adresse = TabModule(TC, TC->currentIndex());
  // A negative value means there is no tab or no module behind it: nothing is sent and the page
  // stays cleared.
  if (adresse < 0) return;
  TStmInfoValues values;
  const TStmInfoResult result = ReadStmInfo(ZYNCom, PageSerialSettings(), adresse, values);
  if (result == TStmInfoResult::NoModule) {
    // The log names the silent module and the device; a port that could not be opened says why.
    const std::string why = ZYNCom.OpenErrorText().empty()
                                ? BusAnsi("Das Steuermodul %d antwortet nicht an") + " " + Utf8ToAnsi(ZYNCom.DeviceText())
                                : ZYNCom.OpenErrorText();
    // An open-error text may not contain "%d", and then the replace leaves it unchanged.
    Memo1->appendPlainText(ToQString(why).replace(QStringLiteral("%d"), QString::number(adresse)));
    TranslatedMessageDlg(BusAnsi("Das Steuermodul konnte nicht angesprochen werden!"), mtError, mbCancel);
    return;
  }
  Memo1->appendPlainText(
      BusText("Lese Projektinformationen aus Steuermodul %d.").replace(QStringLiteral("%d"), QString::number(adresse)));
  // The start line is already logged, so a failed read shows the attempt and then the failure.
  if (result == TStmInfoResult::ReadFailed) {
    Memo1->appendPlainText(BusText("Fehler beim Auslesen der Projektinformationen."));
    return;
  }
  if (result == TStmInfoResult::Empty) {
    // Erased memory: no project, not a project of 0xFF characters.
    Values[0]->setText(BusText("leer"));
    Memo1->appendPlainText(BusText("Das Steuermodul ist leer: es enthält kein Programm."));
    return;
  }
  if (result == TStmInfoResult::ProgramWithoutInfo) {
    Values[0]->setText(BusText("unbekannt"));
    // Only program size (7) and ProjektID (8) are known here, and the other labels stay empty.
    for (size_t i : {size_t{7}, size_t{8}}) Values[i]->setText(ToQString(values.Values[i]));
    Memo1->appendPlainText(BusText("Das Steuermodul enthält ein Programm, aber keine Projektinformationen."));
    Memo1->appendPlainText(BusText("Projektname, Datum und Ersteller sind deshalb nicht bekannt (zum Beispiel nach "
                                   "dem Zurückschreiben eines Programms aus einer Datei)."));
    LogUnansweredId(values, adresse);
    return;
  }
  for (size_t i = 0; i < Values.size(); ++i) Values[i]->setText(ToQString(values.Values[i]));
  // The success line is written only when the module also answered the ProjektID read.
  if (!LogUnansweredId(values, adresse))
    Memo1->appendPlainText(BusText("Die Projektinformationen wurden erfolgreich ausgelesen."));
}

bool TFrSTMInfo::LogUnansweredId(const TStmInfoValues& values, int adresse) {
  if (!values.IdUnanswered) return false;
  // The module fell silent after its information block: the empty "ProjektID" is not its answer.
  Memo1->appendPlainText(BusText("Fehler beim Auslesen der ProjektID: das Steuermodul %d antwortet nicht.")
                             .replace(QStringLiteral("%d"), QString::number(adresse)));
  return true;
}

void TFrSTMInfo::OKClick() {
  // The lock is held for the whole read; a click or tab change meanwhile cannot start a second
  // read.
  const TBusWork lock(this);
  TC->setEnabled(false);
  BtnOK->setEnabled(false);
  // Runs on leaving, also by an exception. Declared after the lock, it runs first, so the controls
  // come back before the lock is released; UpdateReadButton decides again from the number of tabs.
  const TAtEnd end([this] {
    UpdateReadButton();
    TC->setEnabled(true);
  });
  ShowingErrors([this] { ReadProjectInfo(); });
}

}  // namespace zyn
