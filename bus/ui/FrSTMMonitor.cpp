/*
 * Runs the bus monitor page: "Monitor starten" opens a TBusMonitor on the page's link, the port's
 * thread signals each arrival, and TakeTelegrams, queued onto the page's thread, turns every
 * telegram into a TMonitorLine kept in fLines. The tree shows only the lines that pass the filter,
 * in the same order as fLines; trimming, refiltering and saving all rely on that match. Stopping
 * first collects what is still waiting, then frees the buttons and releases the window lock held
 * since the start.
 */
#include "bus/ui/FrSTMMonitor.h"

#include "bus/ServiceModules.h"
#include "bus/ui/BusPage.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

// Each row's five columns get the same colour; any TMonitorColor not listed here shows black.
QColor LineColor(TMonitorColor c) {
  switch (c) {
    case TMonitorColor::Red:
      return QColor(255, 0, 0);
    case TMonitorColor::Navy:
      return QColor(0, 0, 128);
    case TMonitorColor::Blue:
      return QColor(0, 0, 255);
    case TMonitorColor::Maroon:
      return QColor(128, 0, 0);
    default:
      return QColor(0, 0, 0);
  }
}

}  // namespace

TFrSTMMonitor::TFrSTMMonitor(QWidget* parent) : TServicePage("FrSTMMonitor", false, parent) {
  ZYNCom.SetP_TIFDelay(0);
  auto* row = new QHBoxLayout;
  BtnStart = new QPushButton(TranslatedText("Monitor starten"), this);
  BtnStart->setObjectName(QStringLiteral("BtnStart"));
  BtnStop = new QPushButton(TranslatedText("Monitor stopen"), this);
  BtnStop->setObjectName(QStringLiteral("BtnStop"));
  BtnStop->setEnabled(false);
  Button1 = new QPushButton(TranslatedText("Liste löschen"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  BtnSave = new QPushButton(TranslatedText("Liste speichern..."), this);
  BtnSave->setObjectName(QStringLiteral("BtnSave"));
  row->addWidget(BtnStart);
  row->addWidget(BtnStop);
  row->addWidget(Button1);
  row->addWidget(BtnSave);
  row->addSpacing(12);
  row->addWidget(new QLabel(TranslatedText("Filter:"), this));
  Filter = new QLineEdit(this);
  Filter->setObjectName(QStringLiteral("Filter"));
  Filter->setPlaceholderText(TranslatedText("Station, Befehl oder Bytes"));
  Filter->setClearButtonEnabled(true);
  row->addWidget(Filter, 1);
  Body()->addLayout(row);
  Memo1 = new QTreeWidget(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setColumnCount(5);
  Memo1->setHeaderLabels({TranslatedText("Zeit"), TranslatedText("Richtung"), TranslatedText("Station"),
                          TranslatedText("Befehl"), TranslatedText("Bytes")});
  Memo1->setRootIsDecorated(false);
  Memo1->setUniformRowHeights(true);
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  Memo1->setFont(mono);
  Memo1->header()->setStretchLastSection(true);
  // Only the first four columns get fixed widths; "Bytes" takes the rest, since the last section
  // stretches.
  const int widths[] = {100, 70, 90, 380};
  for (int c = 0; c < 4; ++c) Memo1->header()->resizeSection(c, widths[c]);
  Body()->addWidget(Memo1, 1);
  // The text quotes kMaxLines, so the note always names the real cap.
  Dropped = new QLabel(
      BusText("Die ältesten Telegramme wurden aus der Liste entfernt; sie zeigt und speichert die letzten %1.")
          .arg(kMaxLines),
      this);
  Dropped->setObjectName(QStringLiteral("Dropped"));
  Dropped->setWordWrap(true);
  Dropped->hide();
  Body()->addWidget(Dropped);
  auto* popup = new QMenu(this);
  popup->addAction(TranslatedText("Einträge löschen"), this, [this] { Eintrgelschen1Click(); });
  connect(Memo1, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->exec(Memo1->viewport()->mapToGlobal(p)); });
  connect(BtnStart, &QPushButton::clicked, this, [this] { ShowingErrors([this] { BtnStartClick(); }); });
  connect(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Eintrgelschen1Click(); });
  connect(Filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, TranslatedText("Telegrammliste speichern"),
                                     QDir(ProjectFolder()).filePath(QStringLiteral("Telegramme.txt")),
                                     TranslatedText("Textdateien (*.txt)"));
    if (!path.isEmpty()) SaveTo(path.toStdString());
  });
  // Handed over from the port's event thread.
  fMonitor.OnArrived = [this] {
    // A queued call runs TakeTelegrams on the thread this page lives on, so the widgets are never
    // touched from the port's thread.
    QMetaObject::invokeMethod(
        this, [this] { TakeTelegrams(); }, Qt::QueuedConnection);
  };
}

TFrSTMMonitor::~TFrSTMMonitor() {
  // The port's thread ends with the stop; only then is the hand-over taken away from it.
  fMonitor.Stop();
  fMonitor.OnArrived = nullptr;
}

void TFrSTMMonitor::FrameDeactivate() {
  // Stopping comes before emptying, so telegrams that arrived just before the stop are not added
  // to the list after it was cleared.
  if (Listening()) BtnStopClick();
  Eintrgelschen1Click();
}

void TFrSTMMonitor::BtnStartClick() {
  if (Listening()) return;
  PrepareServiceLink(ZYNCom);
  // DescribeTelegram later receives this address as the PC's own (A_PCAdresse).
  ZYNCom.SetA_PCAdresse(254);
  ZYNCom.SetA_Steuermodul(0);
  std::string message;
  // A port that cannot be opened is reported and the buttons stay: a failure never shows as a running monitor.
  if (!fMonitor.Start(message)) {
    TranslatedMessageDlg(TranslateText(Ansi("Der Monitor konnte nicht gestartet werden:")) + "\r" + message, mtError,
                         mbCancel);
    return;
  }
  // The lock lives until BtnStopClick resets it; only the widgets listed here stay usable
  // meanwhile.
  fWork = std::make_unique<TBusWork>(this, std::vector<QWidget*>{BtnStop, Button1, BtnSave, Filter, Memo1});
  BtnStart->setEnabled(false);
  BtnStop->setEnabled(true);
}

void TFrSTMMonitor::BtnStopClick() {
  // The monitor stops before the last take, so everything received up to the stop still reaches
  // the list.
  fMonitor.Stop();
  TakeTelegrams();
  BtnStart->setEnabled(true);
  BtnStop->setEnabled(false);
  fWork.reset();
}

void TFrSTMMonitor::Eintrgelschen1Click() {
  // Emptying removes nothing old, so the note about dropped lines goes too.
  fLines.clear();
  Memo1->clear();
  Dropped->hide();
}

void TFrSTMMonitor::AddRow(const TMonitorLine& line) {
  auto* item = new QTreeWidgetItem(QStringList{ToQString(line.Time), ToQString(line.Direction), ToQString(line.Station),
                                               ToQString(line.Command), ToQString(line.Raw)});
  for (int c = 0; c < 5; ++c) item->setForeground(c, LineColor(line.Color));
  Memo1->addTopLevelItem(item);
}

void TFrSTMMonitor::TakeTelegrams() {
  const std::vector<TMonitorTelegram> telegrams = fMonitor.Take();
  if (!telegrams.empty()) ShowTelegrams(telegrams);
  // A telegram longer than the receive buffer was cut: said once the list shows it.
  ZYNCom.ReportListenedOverflow();
  // The port went away (the adapter pulled out): the monitor stops, and the message names the
  // device, as every bus page tells a lost port; a monitor that goes on showing "Monitor
  // stopen" would listen to nothing.
  if (Listening() && ZYNCom.Exchange().Lost()) {
    // The page shows itself stopped before the box about the lost port appears.
    BtnStopClick();
    ZYNCom.Exchange().ReportLost();
  }
}

void TFrSTMMonitor::ShowTelegrams(const std::vector<TMonitorTelegram>& telegrams) {
  const std::string filter = FromQString(Filter->text());
  auto translate = [](const std::string& text) { return TranslateText(text); };
  for (const TMonitorTelegram& t : telegrams) {
    // The filter is tested on the stored line, so a hidden line can still appear when the filter
    // changes.
    fLines.push_back(DescribeTelegram(t, ZYNCom.A_PCAdresse(), translate));
    if (MatchesFilter(fLines.back(), filter)) AddRow(fLines.back());
  }
  if (fLines.size() > kMaxLines) {
    // The oldest lines go, and their rows with them (the rows are the lines the filter lets
    // through, in order): a long listening session keeps its pace.
    const auto gone = fLines.begin() + static_cast<long>(fLines.size() - kMaxLines);
    const auto rows =
        std::count_if(fLines.begin(), gone, [&](const TMonitorLine& l) { return MatchesFilter(l, filter); });
    fLines.erase(fLines.begin(), gone);
    // takeTopLevelItem hands the item back to the caller, so it must be deleted here. The count
    // check stops the loop if the tree holds fewer rows than counted.
    for (long r = 0; r < rows && Memo1->topLevelItemCount() > 0; ++r) delete Memo1->takeTopLevelItem(0);
    Dropped->show();
  }
  // The view follows the newest telegrams after every batch.
  Memo1->scrollToBottom();
}

void TFrSTMMonitor::ApplyFilter() {
  const std::string filter = FromQString(Filter->text());
  // The rows are rebuilt from all kept lines, so widening the filter brings hidden lines back.
  Memo1->clear();
  for (const TMonitorLine& line : fLines)
    if (MatchesFilter(line, filter)) AddRow(line);
}

// Only the lines the current filter lets through are saved, which are the rows on screen; at most
// kMaxLines, since fLines is capped.
bool TFrSTMMonitor::SaveTo(const std::string& utf8Path) {
  const std::string filter = FromQString(Filter->text());
  std::vector<TMonitorLine> shown;
  for (const TMonitorLine& line : fLines)
    if (MatchesFilter(line, filter)) shown.push_back(line);
  std::string message;
  if (SaveMonitorText(utf8Path, shown, message)) return true;
  // The message filled in by SaveMonitorText is shown as it stands.
  TranslatedMessageDlg(message, mtError, mbCancel);
  return false;
}

}  // namespace zyn
