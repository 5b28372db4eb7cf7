/*
 * Builds two fixed-layout page frames on a shared base that places labels, buttons, bevels and
 * navigation buttons, paints the background and handles the designer calls. The connector frame
 * shows the run time's control modules in a checkable list. FillList asks the used handler for the
 * numbers, UpdateReachable and UpdateConnected refresh each item from the available and connected
 * handlers, and ListClick sets the two buttons from the current item. Each item keeps its state in
 * the item data roles UserRole to UserRole + 3, and fFilling keeps the itemChanged handler from
 * reacting to these edits made by code. The menu frame enables its buttons by user level and
 * passes clicks to the installed handlers or to navigation, except in design mode.
 */
#include "visu/ui/VisuFrames.h"

#include "widgets/common/WidgetText.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/FthHint.h"

#include <QFrame>
#include <QMetaObject>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <functional>

namespace zyn {

namespace {
// Frames ignore design focus and take the mouse handlers also outside design mode; all other
// policy fields keep their defaults.
const TDesignPolicy kFramePolicy{.focusIgnored = true, .mouseAlways = true};

// Calls back when the left button is released over the watched widget: a click anywhere on it,
// also on an empty area or a greyed item.
class TReleaseFilter : public QObject {
 public:
  // The filter is made a child of the watched widget, so Qt deletes it together with that widget.
  TReleaseFilter(QWidget* watched, std::function<void()> onClick) : QObject(watched), fOnClick(std::move(onClick)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      fOnClick();
    // Returning false lets the release reach the list as usual, so selecting and checking still
    // work after the callback.
    return false;
  }

 private:
  std::function<void()> fOnClick;
};

// Every line of the connector list is 24 pixels high.
class TFixedHeightDelegate : public QStyledItemDelegate {
 public:
  TFixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), fHeight(height) {}
  // Keeps the width the style asks for and fixes only the height.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), fHeight};
  }

 private:
  int fHeight;
};
}  // namespace

// ---- frame base ---------------------------------------------------------------------------------

TVisuFrameBase::TVisuFrameBase(QWidget* parent, int width, int height, bool passDesigning)
    : QWidget(parent), TVisuComponent(this), TVisuDesignerBase(*this, kFramePolicy), fPassDesigning(passDesigning) {
  resize(width, height);
  // The background comes from paintEvent, not from Qt's automatic fill.
  setAutoFillBackground(false);
}

void TVisuFrameBase::SetDragDropHandler(TVisuDragOverEvent over, TVisuDragDropEvent drop) {
  // This replaces the base's policy version: each navigation button that still exists gets a copy
  // of both handlers whatever the design flag is, and the frame itself gets none.
  for (TVNButton* b : NavButtons()) b->Hooks().SetDrag(over, drop);
}

std::vector<TVNButton*> TVisuFrameBase::NavButtons() const {
  std::vector<TVNButton*> buttons;
  // A QPointer turns null once its button is deleted, so deleted buttons are left out.
  for (const QPointer<TVNButton>& b : fNavButtons)
    if (b) buttons.push_back(b);
  return buttons;
}

void TVisuFrameBase::DesigningChanged() {
  // Only frames built with passDesigning forward the flag (the menu frame does, the connector
  // frame does not).
  if (!fPassDesigning) return;
  for (QObject* child : children())
    if (auto* d = dynamic_cast<IVisuDesigner*>(child)) d->SetDesigning(Designing());
}

void TVisuFrameBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), VisuColor(TVisuColors::clBtnFace));
}

QLabel* TVisuFrameBase::AddLabel(const char* name, const char* caption, int x, int y, bool bold, int pixelSize) {
  auto* l = new QLabel(TranslatedText(caption), this);
  l->setObjectName(name);
  QFont f = VisuQFont(TVisuFont{});
  f.setBold(bold);
  // A pixelSize of 0 keeps the size of the default visu font.
  if (pixelSize) f.setPixelSize(pixelSize);
  l->setFont(f);
  l->move(x, y);
  // Sizes the label after the font is set, so the translated text fits.
  l->adjustSize();
  return l;
}

QPushButton* TVisuFrameBase::AddButton(const char* name, const char* caption, int x, int y, int w, int h) {
  auto* b = new QPushButton(TranslatedText(caption), this);
  b->setObjectName(name);
  b->setGeometry(x, y, w, h);
  return b;
}

TVNButton* TVisuFrameBase::AddNavButton(const char* name, const char* caption, int x, int y, int w, int h) {
  auto* b = new TVNButton(this);
  b->SetName(name);
  b->setText(TranslatedText(caption));
  b->setGeometry(x, y, w, h);
  // Stored as a QPointer, so NavButtons can skip buttons that have been deleted since.
  fNavButtons.push_back(b);
  return b;
}

void TVisuFrameBase::AddBevel(int x, int y, int w, int h, const char* name) {
  auto* bevel = new QFrame(this);
  if (name) bevel->setObjectName(name);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(x, y, w, h);
}

// Returns without calling the handler in design mode. With needTarget it also returns when the
// target is empty; without it, the handler gets the empty target.
void TVisuFrameBase::NavigateFrom(TVNButton* button, bool needTarget) {
  if (Designing()) return;
  if (needTarget && button->Target.empty()) return;
  if (fNavigate) fNavigate(this, button->Target);
}

// ---- connector frame ----------------------------------------------------------------------------

TVisuConnectorFrame::TVisuConnectorFrame(QWidget* parent) : TVisuFrameBase(parent, 568, 413, false) {
  setToolTip(QString());
  AddLabel("Label1", "Auswahl von Steuermodulen anmelden oder abmelden", 16, 12, true, 16);
  AddBevel(8, 40, 552, 2, "Bevel1");
  auto* hint = new TFourthHintPanel(this);
  hint->setObjectName("FourthHintPanel1");
  hint->SetCaption(
      TranslatedText("Die Liste zeigt die Steuermodule, die die Visualisierung verwendet. Nicht erreichbare "
         "Steuermodule erscheinen grau, erreichbare schwarz; angemeldete Steuermodule sind "
         "abgehakt."));
  hint->setGeometry(16, 52, 536, 56);
  CLBSTMs = new QListWidget(this);
  CLBSTMs->setObjectName("CLBSTMs");
  QFont f = VisuQFont(TVisuFont{});
  f.setBold(true);
  CLBSTMs->setFont(f);
  CLBSTMs->setGeometry(16, 120, 360, 230);
  BtnConn = AddButton("BtnConn", "anmelden", 392, 120);
  BtnDis = AddButton("BtnDis", "abmelden", 392, 156);
  AddBevel(8, 362, 552, 2, "Bevel2");
  BtnHome = AddNavButton("BtnHome", "Hauptmenue", 432, 372);
  // The delegate is parented to the list and is freed with it.
  CLBSTMs->setItemDelegate(new TFixedHeightDelegate(24, CLBSTMs));
  // A left release anywhere in the list's viewport runs ListClick, which refreshes reachability
  // and the button states.
  new TReleaseFilter(CLBSTMs->viewport(), [this] { ListClick(); });
  QObject::connect(CLBSTMs, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // fFilling is set while SetItem and FillList change items, so check-state changes made by code
    // are ignored. UserRole + 3 is set only by SetItem, so an item that addItem has just added,
    // before SetItem has run, is ignored too.
    if (fFilling || !item->data(Qt::UserRole + 3).isValid()) return;
    const bool ticked = item->checkState() == Qt::Checked;
    // Returns when the item is unticked and its stored connected flag is false.
    if (ticked == item->data(Qt::UserRole + 2).toBool() && !ticked) return;
    // Makes the changed item current, because ConnClick acts on the current row.
    CLBSTMs->setCurrentItem(item);
    ConnClick();  // ticking connects, also an item that was connected already
  });
  QObject::connect(BtnConn, &QPushButton::clicked, this, [this] { ConnClick(); });
  QObject::connect(BtnDis, &QPushButton::clicked, this, [this] { DisClick(); });
  // The home button passes false, so it navigates even when its target is empty.
  QObject::connect(BtnHome, &QPushButton::clicked, this, [this] { NavigateFrom(BtnHome, false); });
}

void TVisuConnectorFrame::SetNavButtonText(const std::string& text) {
  fNavButtonText = text;
  // The text is stored even when BtnHome is gone, so WriteProperties still writes it.
  if (BtnHome) BtnHome->SetCaption(text);
}

// row must lie between 0 and count() - 1. Roles: UserRole holds the number, UserRole + 1
// reachable, UserRole + 2 connected.
TLBSTMData TVisuConnectorFrame::ItemData(int row) const {
  const QListWidgetItem* item = CLBSTMs->item(row);
  return {item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toBool(),
          item->data(Qt::UserRole + 2).toBool()};
}

void TVisuConnectorFrame::SetItem(int row, const TLBSTMData& d) {
  // Saves and restores the earlier value, so a call from FillList leaves fFilling set on return.
  const bool filling = fFilling;
  fFilling = true;
  QListWidgetItem* item = CLBSTMs->item(row);
  item->setData(Qt::UserRole, d.Number);
  item->setData(Qt::UserRole + 1, d.Reachable);
  item->setData(Qt::UserRole + 2, d.Connected);
  item->setData(Qt::UserRole + 3, true);
  Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
  // Items without ItemIsEnabled are shown greyed; an unreachable module therefore cannot be
  // ticked.
  if (d.Reachable) flags |= Qt::ItemIsEnabled;
  item->setFlags(flags);
  // This emits itemChanged, which the fFilling guard above makes the handler ignore.
  item->setCheckState(d.Connected ? Qt::Checked : Qt::Unchecked);
  fFilling = filling;
}

std::vector<TLBSTMData> TVisuConnectorFrame::Items() const {
  std::vector<TLBSTMData> items;
  for (int i = 0; i < CLBSTMs->count(); ++i) items.push_back(ItemData(i));
  return items;
}

void TVisuConnectorFrame::GetAvailableSTMs(QObject* sender, int& count, std::vector<int32_t>& numbers) {
  // Without a handler, count and numbers stay as the caller set them; the callers in this file
  // pass 0 and an empty vector, so nothing is reported.
  if (fAvailable) fAvailable(sender, count, numbers);
}
void TVisuConnectorFrame::GetConnectedSTMs(QObject* sender, int& count, std::vector<int32_t>& numbers) {
  if (fConnected) fConnected(sender, count, numbers);
}
void TVisuConnectorFrame::GetUsedSTMs(QObject* sender, int& count, std::vector<int32_t>& numbers) {
  if (fUsed) fUsed(sender, count, numbers);
}

void TVisuConnectorFrame::SetSTMInfoEvents(TSTMInfoEvent available, TSTMInfoEvent connected, TSTMInfoEvent used) {
  fAvailable = std::move(available), fConnected = std::move(connected), fUsed = std::move(used);
  // The list is filled only once all three handlers are set and the frame is not in design mode;
  // ListClick then selects the first row and sets the buttons.
  if (!Designing() && fAvailable && fConnected && fUsed) {
    FillList();
    ListClick();
  }
}

namespace {
// Only the first count entries are searched, and never past the vector's end. With count 1 and
// numbers {5, 7}, only 5 counts as reported.
bool Reported(int count, const std::vector<int32_t>& numbers, int32_t n) {
  for (int i = 0; i < count && i < int(numbers.size()); ++i)
    if (numbers[size_t(i)] == n) return true;
  return false;
}
}  // namespace

void TVisuConnectorFrame::FillList() {
  // Set for the adds; SetItem keeps it set because it restores the value it found.
  fFilling = true;
  CLBSTMs->clear();
  int count = 0;
  std::vector<int32_t> numbers;
  GetUsedSTMs(this, count, numbers);
  for (int i = 0; i < count && i < int(numbers.size()); ++i) {
    // The item text is the label followed by the decimal number, for example "Steuermodul Adresse:
    // 12" for module 12.
    CLBSTMs->addItem(ToQString(Ansi("Steuermodul Adresse: ") + std::to_string(numbers[size_t(i)])));
    // New items start unreachable and unconnected; the two updates below set their real state.
    SetItem(CLBSTMs->count() - 1, {numbers[size_t(i)], false, false});
  }
  fFilling = false;
  UpdateReachable();
  // Runs after UpdateReachable, so a connected module ends up reachable even when the available
  // handler did not report it.
  UpdateConnected();
}

void TVisuConnectorFrame::UpdateReachable() {
  int count = 0;
  std::vector<int32_t> numbers;
  GetAvailableSTMs(this, count, numbers);
  for (int i = 0; i < CLBSTMs->count(); ++i) {
    TLBSTMData d = ItemData(i);
    // A connected control module stays reachable, whatever the last query said: otherwise a click on the
    // list would grey it out and it could no longer be disconnected.
    d.Reachable = Reported(count, numbers, d.Number) || d.Connected;
    SetItem(i, d);
  }
}

void TVisuConnectorFrame::UpdateConnected() {
  int count = 0;
  std::vector<int32_t> numbers;
  GetConnectedSTMs(this, count, numbers);
  for (int i = 0; i < CLBSTMs->count(); ++i) {
    TLBSTMData d = ItemData(i);
    d.Connected = Reported(count, numbers, d.Number);
    // Same rule as in UpdateReachable: a connected module is always marked reachable.
    if (d.Connected) d.Reachable = true;
    SetItem(i, d);
  }
}

void TVisuConnectorFrame::ListClick() {
  UpdateReachable();
  // With an empty list, both buttons are disabled and nothing else is done.
  if (CLBSTMs->count() == 0) {
    BtnConn->setEnabled(false);
    BtnDis->setEnabled(false);
    return;
  }
  // With no current row, the first row is selected and reachability is queried again before the
  // buttons are set.
  if (CLBSTMs->currentRow() < 0) {
    CLBSTMs->setCurrentRow(0);
    UpdateReachable();
  }
  const TLBSTMData d = ItemData(CLBSTMs->currentRow());
  // A reachable module that is not connected enables only BtnConn, a connected one only BtnDis; an
  // unreachable one enables neither.
  BtnConn->setEnabled(d.Reachable && !d.Connected);
  BtnDis->setEnabled(d.Reachable && d.Connected);
}

void TVisuConnectorFrame::ConnClick() {
  if (CLBSTMs->currentRow() < 0) return;
  ConnectStm(this, ItemData(CLBSTMs->currentRow()).Number);
  // Queries the connected modules again after the request; ListClick then refreshes reachability
  // and the buttons.
  UpdateConnected();
  ListClick();
}

void TVisuConnectorFrame::DisClick() {
  if (CLBSTMs->currentRow() < 0) return;
  DisconnectStm(this, ItemData(CLBSTMs->currentRow()).Number);
  UpdateConnected();
  ListClick();
}

void TVisuConnectorFrame::ConnectAllStm(QObject* sender) {
  if (fConnectAll) fConnectAll(sender);
}
void TVisuConnectorFrame::ConnectStm(QObject* sender, int32_t number) {
  // Both buttons stay disabled until the ListClick that follows the handler sets them again.
  BtnConn->setEnabled(false);
  BtnDis->setEnabled(false);
  if (fConnect) fConnect(sender, number);
}
void TVisuConnectorFrame::DisconnectAllStm(QObject* sender) {
  if (fDisconnectAll) fDisconnectAll(sender);
}
void TVisuConnectorFrame::DisconnectStm(QObject* sender, int32_t number) {
  if (fDisconnect) fDisconnect(sender, number);
}
void TVisuConnectorFrame::SetSTMConnectEvents(TSTMAllEvent connectAll, TSTMAllEvent disconnectAll, TSTMOneEvent connect,
                                              TSTMOneEvent disconnect) {
  fConnectAll = std::move(connectAll), fDisconnectAll = std::move(disconnectAll);
  fConnect = std::move(connect), fDisconnect = std::move(disconnect);
}

bool TVisuConnectorFrame::ReadProperty(std::string_view name, const TFilerValue& v) {
  // Names not handled here go to the base component's reader.
  if (name == "HomeZiel")
    SetHomeZiel(v.AsString());
  else if (name == "NavButtonText")
    SetNavButtonText(v.AsString());
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuConnectorFrame::WriteProperties(std::vector<TPropertyRecord>& out) const {
  // HomeZiel is written as empty when the home button is gone.
  PutText(out, "HomeZiel", HomeZiel());
  PutText(out, "NavButtonText", fNavButtonText);
}

// ---- menu frame ---------------------------------------------------------------------------------

TVisuMenuFrame::TVisuMenuFrame(QWidget* parent) : TVisuFrameBase(parent, 627, 447, true) {
  AddLabel("Label1", "ZORV ZYN - Visualisierung", 16, 12, true, 16);
  AddBevel(8, 42, 611, 2, "Bevel1");
  AddLabel("Label2", "Benutzerverwaltung", 16, 56, true);
  AddLabel("Label3", "Benutzer:", 32, 88);
  BtnLogin = AddNavButton("BtnLogin", "anmelden", 160, 82);
  BtnLogout = AddButton("BtnLogout", "abmelden", 296, 82);
  BtnAdmin = AddNavButton("BtnAdmin", "verwalten...", 432, 82);
  AddBevel(8, 126, 611, 2, "Bevel2");
  AddLabel("Label4", "Steuerung(en):", 32, 150);
  BtnConnectAll = AddButton("BtnConnectAll", "alle anmelden", 160, 144);
  BtnDisConnectAll = AddButton("BtnDisConnectAll", "alle abmelden", 296, 144);
  BtnConnect = AddNavButton("BtnConnect", "Auswahl anmelden", 432, 144);
  AddBevel(8, 188, 611, 2, "Bevel3");
  AddLabel("Label5", "Programm:", 32, 212);
  BtnOption = AddNavButton("BtnOption", "Optionen", 160, 206);
  BtnStart = AddNavButton("BtnStart", "Startseite", 296, 206);
  BtnClose = AddButton("BtnClose", "beenden", 432, 206);
  AddBevel(8, 250, 611, 2, "Bevel4");
  // The navigation buttons here are Login, Admin, Connect, Option and Start. They are marked
  // DontMove and navigate only when they have a target.
  for (TVNButton* b : NavButtons()) {
    b->DontMove = true;
    QObject::connect(b, &QPushButton::clicked, this, [this, b] { NavigateFrom(b, true); });
  }
  QObject::connect(BtnConnectAll, &QPushButton::clicked, this, [this] {
    if (!Designing()) ConnectAllStm(BtnConnectAll);
  });
  QObject::connect(BtnDisConnectAll, &QPushButton::clicked, this, [this] {
    if (!Designing()) DisconnectAllStm(BtnDisConnectAll);
  });
  QObject::connect(BtnClose, &QPushButton::clicked, this, [this] {
    // The application ends through its main window, not the window that holds the frame.
    if (Designing()) return;
    // Queued, so the main window closes only after this click handler has returned; nothing
    // happens when MainFormWidget returns null.
    if (QWidget* main = MainFormWidget()) QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
  });
  QObject::connect(BtnLogout, &QPushButton::clicked, this, [this] {
    if (!Designing()) LogoutClick();
  });
}

void TVisuMenuFrame::Loaded() {
  TranslateFrame(this);
  if (Designing()) return;
  for (QObject* child : children())
    if (auto* nav = dynamic_cast<INavigator*>(child)) nav->SetNavEnabled(!nav->GetTarget().empty());
}

void TVisuMenuFrame::SetUserManager(IUserManager* manager) {
  fManager = manager;
  // In design mode the buttons keep their current states.
  if (!Designing()) SetButtonsByLevel();
}

void TVisuMenuFrame::SetButtonsByLevel() {
  if (!fManager) return;
  // Rows are levels 0 to 3; columns follow the buttons array below, and 1 means enabled. Level 2,
  // for example, disables Login, Admin, Option and Close, and level 3 leaves only Logout and Start
  // enabled.
  static const bool kTable[4][9] = {
      // Login Logout Admin Connect ConnectAll DisConnectAll Option Start Close
      {0, 1, 1, 1, 1, 1, 1, 1, 1},
      {0, 1, 0, 1, 1, 1, 1, 1, 1},
      {0, 1, 0, 1, 1, 1, 0, 1, 0},
      {0, 1, 0, 0, 0, 0, 0, 1, 0},
  };
  const int32_t level = fManager->GetCurrentUserLevel();
  if (level < 0 || level > 3) return;
  QWidget* buttons[9] = {BtnLogin,         BtnLogout, BtnAdmin, BtnConnect, BtnConnectAll,
                         BtnDisConnectAll, BtnOption, BtnStart, BtnClose};
  for (int i = 0; i < 9; ++i)
    if (buttons[i]) buttons[i]->setEnabled(kTable[level][i]);
}

void TVisuMenuFrame::LogoutClick() {
  // Clears the user (empty name, level -1), then applies the table for whatever level the manager
  // reports next.
  if (fManager) fManager->SetCurrentUser("", -1);
  SetButtonsByLevel();
}

void TVisuMenuFrame::ConnectAllStm(QObject* sender) {
  if (fConnectAll) fConnectAll(sender);
}
void TVisuMenuFrame::ConnectStm(QObject* sender, int32_t number) {
  if (fConnect) fConnect(sender, number);
}
void TVisuMenuFrame::DisconnectAllStm(QObject* sender) {
  if (fDisconnectAll) fDisconnectAll(sender);
}
void TVisuMenuFrame::DisconnectStm(QObject* sender, int32_t number) {
  if (fDisconnect) fDisconnect(sender, number);
}
void TVisuMenuFrame::SetSTMConnectEvents(TSTMAllEvent connectAll, TSTMAllEvent disconnectAll, TSTMOneEvent connect,
                                         TSTMOneEvent disconnect) {
  fConnectAll = std::move(connectAll), fDisconnectAll = std::move(disconnectAll);
  fConnect = std::move(connect), fDisconnect = std::move(disconnect);
}

bool TVisuMenuFrame::ReadProperty(std::string_view name, const TFilerValue& v) {
  // Each target name sets the target of its button, unless that button is gone; other names go to
  // the base reader.
  if (name == "AdminZiel")
    SetNavTarget(BtnAdmin, v.AsString());
  else if (name == "ConnectZiel")
    SetNavTarget(BtnConnect, v.AsString());
  else if (name == "LoginZiel")
    SetNavTarget(BtnLogin, v.AsString());
  else if (name == "StartZiel")
    SetNavTarget(BtnStart, v.AsString());
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuMenuFrame::WriteProperties(std::vector<TPropertyRecord>& out) const {
  // Each target is written as empty when its button is gone.
  PutText(out, "AdminZiel", NavTarget(BtnAdmin));
  PutText(out, "ConnectZiel", NavTarget(BtnConnect));
  PutText(out, "LoginZiel", NavTarget(BtnLogin));
  PutText(out, "StartZiel", NavTarget(BtnStart));
}

}  // namespace zyn
