#include "bus/ui/FrService.h"

#include "bus/ServiceModules.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/ServiceLists.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Steuermodul.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zyn {

namespace {

// A lamp, lit or dark, 16 pixels high.
QIcon Bulb(bool on) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(on ? QColor(255, 220, 40) : QColor(200, 200, 200));
  p.drawEllipse(QRectF(3, 1, 10, 10));
  p.setBrush(QColor(150, 150, 150));
  p.drawRect(QRectF(5.5, 11, 5, 4));
  if (on) {
    p.setPen(QColor(255, 160, 0));
    p.drawLine(QPointF(1, 3), QPointF(2.5, 4));
    p.drawLine(QPointF(15, 3), QPointF(13.5, 4));
  }
  return QIcon(pixmap);
}

std::string Tr(const char* germanUtf8) { return TranslateText(Ansi(germanUtf8)); }

// A list in which moving to another item with the keyboard chooses it, as a click does: the test
// always works on the item the list shows as chosen.
class TChoiceList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void()> OnKeyChoice;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && OnKeyChoice) OnKeyChoice();
  }
};

// Calls choose for a click on an item and for a move to another item by the keyboard.
void OnChoice(QListWidget* list, QObject* context, const std::function<void()>& choose) {
  QObject::connect(list, &QListWidget::itemClicked, context, [choose] { choose(); });
  if (auto* keys = dynamic_cast<TChoiceList*>(list)) keys->OnKeyChoice = choose;
}

}  // namespace

// --- both tests ---

TOldServiceTest::TOldServiceTest(const char* name, TChannelKind kind, QWidget* parent)
    : TServicePage(name, true, parent), fKind(kind) {
  FStyle->hide();  // the host carries it
  Label5 = new TFourthHintPanel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->Options().SetPanelImage(piInformation);
  Label5->setMinimumHeight(64);
  Label5->SetCaption(kind == TChannelKind::Outputs
                         ? TranslatedText("Wählen Sie links ein Modul und dann einen oder mehrere Ausgänge. Rot "
                                          "angezeigte Module sind am Bus nicht erreichbar.")
                         : TranslatedText("Wählen Sie links ein Modul und drücken Sie \"Prüfung starten\". Rot "
                                          "angezeigte Module sind am Bus nicht erreichbar."));
  Body()->addWidget(Label5);
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->hide();
  Body()->addWidget(Label3);
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  PB->hide();
  Body()->addWidget(PB);
  auto* split = new QSplitter(Qt::Horizontal, this);
  ListBox1 = new TChoiceList(split);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox2 = new TChoiceList(split);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  // Presence colours and a rising edge's red stay on the selection; rows 16 pixels high.
  KeepColoursWhenSelected(ListBox1, kServiceRowHeight);
  KeepColoursWhenSelected(ListBox2, kServiceRowHeight);
  split->addWidget(ListBox1);
  split->addWidget(ListBox2);
  split->setSizes({250, 450});
  Body()->addWidget(split, 1);
  fButtons = new QHBoxLayout;
  fButtons->addStretch(1);
  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setEnabled(false);
  fButtons->addWidget(Button2);
  Body()->addLayout(fButtons);
  OnChoice(ListBox1, this, [this] { ListBox1Click(); });
}

void TOldServiceTest::FrameActivate() {
  fActivating = true;
  TServicePage::FrameActivate();
  fActivating = false;
}

void TOldServiceTest::StmChanged(TSteuermodul*) {
  if (!fActivating) ScanModules();
}

void TOldServiceTest::EnableButtons(bool on) { Button2->setEnabled(on); }

TModul* TOldServiceTest::SelectedModule() const { return ItemObject<TModul>(ListBox1->currentItem()); }

void TOldServiceTest::SetHostEnabled(bool on) {
  if (Host && Host->TB) Host->TB->setEnabled(on);
}

void TOldServiceTest::ScanModules() {
  SetHostEnabled(false);
  bool silent = false;
  std::string why;
  RunBusWork(this, [&] {
    ListBox1->clear();
    ListBox2->clear();
    TSteuermodul* stm = CurrentStm();
    // Also when the scan ends by an exception: the progress gives way to the hint, the device check
    // is off again, the list shows what was found and the tabs take clicks.
    const TAtEnd restore([&] {
      Label3->hide();
      PB->hide();
      Label5->show();
      ZYNCom.SetChkDeviceType(false);
      ColourByPresence(ListBox1, fKind == TChannelKind::Inputs, true);
      if (TC) TC->setEnabled(true);
    });
    if (stm) {
      ZYNCom.SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
      ZYNCom.SetChkDeviceType(true);
      TLinkSession link(ZYNCom);
      bool started = false;
      const TTestScanResult r = ScanForTest(
          ZYNCom, *stm, fKind,
          [&](int position, const TModul& m) {
            if (!started) {
              started = true;
              if (TC) TC->setEnabled(false);
              EnableButtons(false);
              Label5->hide();
              Label3->show();
              PB->show();
              PB->setMaximum(stm->Module.Count());
            }
            PB->setValue(position);
            Label3->setText(TranslatedText("Verwendete Module werden gesucht:") + "\n" + ToQString(m.DisplayName()));
          },
          [this](TModul& m) {
            // Listed with its presence already in its colour.
            AddObjectItem(ListBox1, ToQString(ModuleListText(m)), &m);
            ColourByPresence(ListBox1, fKind == TChannelKind::Inputs, true);
          });
      silent = !r.Answered;
      // Why, asked before the link closes: the device missing or gone, or the module silent.
      if (silent) why = ZYNCom.NoAnswerText(stm->Adresse());
      ZYNCom.SetChkDeviceType(false);
    }
  });
  SetHostEnabled(true);
  ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
  ListBox1Click();
  // An empty list alone would look like a control module without modules.
  if (silent)
    TranslatedMessageDlg(TranslateText(Ansi("Das Steuermodul konnte nicht angesprochen werden!")) + "\n" + why, mtError,
                         mbCancel);
}

// --- output test ---

TFrOldServiceAusgang::TFrOldServiceAusgang(QWidget* parent)
    : TOldServiceTest("FrOldServiceAusgang", TChannelKind::Outputs, parent) {
  ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox2->setSortingEnabled(true);
  ListBox2->setIconSize(QSize(16, 16));
  UpdateSwitchCaption();
  OnChoice(ListBox2, this, [this] { ListBox2Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFrOldServiceAusgang::FrameActivate() {
  fLower = false;
  TOldServiceTest::FrameActivate();
}

void TFrOldServiceAusgang::FrameDeactivate() {
  ListBox1->clear();
  ListBox2->clear();
  fModul = nullptr;
  ++fVisit;
  fLower = false;
  UpdateSwitchCaption();
}

void TFrOldServiceAusgang::UpdateSwitchCaption() { Button2->setText(TranslatedText(SwitchCaption(fModul, fLower))); }

void TFrOldServiceAusgang::ShowStates() {
  for (int i = 0; i < ListBox2->count(); ++i) {
    QListWidgetItem* item = ListBox2->item(i);
    const TAusgang* output = ItemObject<TAusgang>(item);
    const bool on = output && output->ServiceState;
    item->setIcon(Bulb(on));
    QFont f = ListBox2->font();
    f.setBold(on);
    item->setFont(f);
  }
}

void TFrOldServiceAusgang::RefreshOutputStates(bool request) {
  if (!fModul) return;
  // The read waits for its answer with the main window live: the page may be left, and the project
  // closed with the module, before the answer is in. The word reaches the outputs only while the
  // page still shows the module it was asked for.
  TModul* modul = fModul;
  const unsigned visit = fVisit;
  const int word = ReadOutputStates(ZYNCom, *modul, request);
  if (fModul != modul || fVisit != visit) return;
  ApplyOutputStates(*modul, word);
  ShowStates();
}

void TFrOldServiceAusgang::ListBox1Click() {
  ListBox2->clear();
  fModul = SelectedModule();
  fLower = false;
  UpdateSwitchCaption();  // also without a module: the button never keeps the last module's caption
  if (!fModul) {
    Button2->setEnabled(false);
    return;
  }
  for (int i = 0; i < fModul->Ausgaenge().Count(); ++i) {
    TAusgang* output = fModul->Ausgaenge().GetItem(i);
    AddObjectItem(ListBox2, ToQString(ChannelListText(*fModul, *output)), output);
  }
  ListBox2->setCurrentRow(ListBox2->count() > 0 ? 0 : -1);
  ShowStates();
  ReadStatesWhileHeld();
  Button2->setEnabled(fModul && fModul->Present == TModulState::msPresent && ListBox2->count() > 0);
}

void TFrOldServiceAusgang::ListBox2Click() {
  if (!ItemObject<TAusgang>(ListBox2->currentItem())) {
    Button2->setEnabled(false);
    return;
  }
  ReadStatesWhileHeld();
  Button2->setEnabled(fModul != nullptr);
}

void TFrOldServiceAusgang::ReadStatesWhileHeld() {
  // A click on the window while the link waits for the answer would open and close the link inside
  // this request: the read is bus work, which holds the window until the states are in.
  RunBusWork(this, [this] {
    TLinkSession link(ZYNCom);
    RefreshOutputStates(true);
  });
}

void TFrOldServiceAusgang::Button2Click() {
  if (!fModul || !ItemObject<TAusgang>(ListBox2->currentItem())) return;
  std::vector<TAusgang*> outputs;
  for (int i = 0; i < ListBox2->count(); ++i)
    if (ListBox2->item(i)->isSelected()) outputs.push_back(ItemObject<TAusgang>(ListBox2->item(i)));
  if (outputs.empty()) outputs.push_back(ItemObject<TAusgang>(ListBox2->currentItem()));
  // The module switched is the one chosen at the click: the answer and the message belong to it.
  TModul* const modul = fModul;
  SetHostEnabled(false);
  TC->setEnabled(false);
  TSwitchResult r;
  RunBusWork(this, [&] {
    TLinkSession link(ZYNCom);
    r = SwitchOutputs(ZYNCom, *modul, outputs, fLower);
    ShowStates();
  });
  UpdateSwitchCaption();
  SetHostEnabled(true);
  TC->setEnabled(true);
  const std::string name = ModuleListText(*modul);
  if (r.NoCode)
    TranslatedMessageDlg(FormatText(Tr("Für das Modul %s ist kein Schaltbefehl festgelegt.").c_str(), name.c_str()),
                         mtInformation, mbOK);
  else if (r.Confirmed < r.Sent)
    TranslatedMessageDlg(FormatText(Tr("Das Modul %s hat %d von %d Schaltbefehlen nicht bestätigt.").c_str(),
                                    name.c_str(), r.Sent - r.Confirmed, r.Sent),
                         mtError, mbCancel);
}

// --- input test ---

TFrOldServiceEingang::TFrOldServiceEingang(QWidget* parent)
    : TOldServiceTest("FrOldServiceEingang", TChannelKind::Inputs, parent) {
  Button2->setText(TranslatedText("Prüfung starten"));
  Button3 = new QPushButton(TranslatedText("Prüfung stoppen"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setEnabled(false);
  Buttons()->addWidget(Button3);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TFrOldServiceEingang::EnableButtons(bool on) {
  Button2->setEnabled(on);
  Button3->setEnabled(on);
}

void TFrOldServiceEingang::FrameDeactivate() {
  fStop = true;
  ListBox1->clear();
  ListBox2->clear();
  fModul = nullptr;
}

void TFrOldServiceEingang::ListBox1Click() {
  ListBox2->clear();
  fLog.Clear();
  fModul = SelectedModule();
  Button2->setEnabled(fModul && fModul->Present == TModulState::msPresent);
  Button3->setEnabled(false);
}

void TFrOldServiceEingang::ShowLog(bool cleared, int added) {
  const auto& lines = fLog.Lines();
  // A log cleared within this poll holds fewer lines than were added: show it from its start.
  if (cleared) ListBox2->clear();
  const size_t first = cleared ? 0 : lines.size() - std::min(lines.size(), static_cast<size_t>(added));
  auto translate = [](const std::string& text) { return TranslateText(text); };
  for (size_t i = first; i < lines.size(); ++i) {
    bool rising = false;
    const std::string text = TInputLog::DisplayText(lines[i], fModul, translate, &rising);
    auto* item = new QListWidgetItem(ToQString(text));
    // A rising edge's red stays when the line is selected (the newest line is), blue turns white.
    item->setForeground(rising ? QColor(255, 0, 0) : QColor(0, 0, 255));
    item->setData(kKeepsColourRole, rising);
    ListBox2->addItem(item);
  }
  ListBox2->setCurrentRow(ListBox2->count() - 1);
}

void TFrOldServiceEingang::Button2Click() {
  if (fRunning || !fModul) return;
  TModul* modul = fModul;
  fStop = false;
  fRunning = true;
  SetHostEnabled(false);
  // While the inputs are polled, "Prüfung stoppen", the host's "Outlookbar automatisch ausblenden"
  // and the side bar's fold glyph take the user's clicks; the rest of the window waits.
  IMessageHandler* handler = GetMessageHandler();
  const std::vector<QWidget*> usable = {Button3, Host ? Host->FStyle : nullptr,
                                        handler ? handler->SideBarPanel() : nullptr};
  RunBusWork(this, [&] {
    Button3->setEnabled(true);
    Button2->setEnabled(false);
    ListBox1->setEnabled(false);
    TC->setEnabled(false);
    ListBox2->clear();
    fLog.Clear();
    if (TSteuermodul* stm = CurrentStm()) ZYNCom.SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
    TLinkSession link(ZYNCom);
    const int inputs = modul->Eingaenge().Count();
    PollInputs(
        ZYNCom, *modul, [this] { return fStop; },
        [&](int previous, int current) {
          bool cleared = false;
          const int added = fLog.AddChanges(previous, current, inputs,
                                            FromQString(QTime::currentTime().toString("HH:mm:ss")), &cleared);
          if (fModul == modul) ShowLog(cleared, added);
        });
  }, usable);
  SetHostEnabled(true);
  fRunning = false;
  ListBox1->setEnabled(true);
  TC->setEnabled(true);
  Button3->setEnabled(false);
  Button2->setEnabled(fModul != nullptr);
}

// --- host ---

TFrService::TFrService(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrService"));
  auto* outer = new QVBoxLayout(this);
  // At a small window the top row scrolls sideways rather than cutting the captions.
  QScrollArea* topScroller = NewSidewaysScrollArea(this);
  topScroller->setObjectName(QStringLiteral("TopScroller"));
  auto* topWidget = new QWidget(topScroller);
  auto* top = new QHBoxLayout(topWidget);
  top->setContentsMargins(0, 0, 0, 0);
  TB = new QToolBar(topWidget);
  TB->setObjectName(QStringLiteral("TB"));
  TB->setToolButtonStyle(Qt::ToolButtonTextOnly);
  AbBtn = new QToolButton(TB);
  AbBtn->setObjectName(QStringLiteral("AbBtn"));
  AbBtn->setText(TranslatedText("Eingänge prüfen"));
  AbBtn->setCheckable(true);
  AnBtn = new QToolButton(TB);
  AnBtn->setObjectName(QStringLiteral("AnBtn"));
  AnBtn->setText(TranslatedText("Ausgänge prüfen"));
  AnBtn->setCheckable(true);
  TB->addWidget(AbBtn);
  TB->addWidget(AnBtn);
  // Both buttons always in sight: the bar never shrinks into its overflow menu.
  TB->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  top->addWidget(TB);
  top->addStretch(1);
  FStyle = new QCheckBox(TranslatedText("Outlookbar automatisch ausblenden"), topWidget);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  top->addWidget(FStyle);
  topScroller->setWidget(topWidget);
  outer->addWidget(topScroller);
  FM = new TFrameManager(this);
  FM->setObjectName(QStringLiteral("FM"));
  outer->addWidget(FM, 1);
  Eingang = new TFrOldServiceEingang(FM);
  Ausgang = new TFrOldServiceAusgang(FM);
  FM->AddFrame(Eingang, QString(), faClient);
  FM->AddFrame(Ausgang, QString(), faClient);
  connect(AbBtn, &QToolButton::clicked, this, [this] { AbBtnClick(); });
  connect(AnBtn, &QToolButton::clicked, this, [this] { AnBtnClick(); });
  connect(FStyle, &QCheckBox::clicked, this, [](bool on) {
    SetFrameOption("FrService", 0, on);
    if (IMessageHandler* h = GetMessageHandler()) on ? h->CollapseSideBar() : h->ExpandSideBar();
  });
}

void TFrService::FrameActivate() {
  AbBtn->setChecked(false);
  AnBtn->setChecked(false);
  FStyle->setChecked(GetFrameOption("FrService", 0));
  Eingang->Host = this;
  Ausgang->Host = this;
}

void TFrService::FrameDeactivate() { FM->SetCurrentFrame(QString()); }

void TFrService::AbBtnClick() {
  AnBtn->setChecked(false);
  AbBtn->setChecked(true);
  FM->SetCurrentFrame(QStringLiteral("FrOldServiceEingang"));
  Eingang->ScanModules();
}

void TFrService::AnBtnClick() {
  AbBtn->setChecked(false);
  AnBtn->setChecked(true);
  FM->SetCurrentFrame(QStringLiteral("FrOldServiceAusgang"));
  Ausgang->ScanModules();
}

}  // namespace zyn
