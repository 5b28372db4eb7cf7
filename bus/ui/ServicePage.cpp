/*
 * Base of the bus service pages. The constructor ties the page's link ZYNCom to the global port
 * flag and the translator, and builds a top row, an optional tab bar of control modules and a body
 * layout for the subclass. FrameActivate restores the side-bar option, prepares the link and
 * refills the tabs, then addresses the link to the current tab's module and calls StmChanged. A
 * tab click does the same addressing and call, and fFilling keeps the refill itself from taking
 * that path.
 */
#include "bus/ui/ServicePage.h"

#include "bus/ui/BusPage.h"

#include "bus/BusWait.h"
#include "bus/ServiceModules.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionTab>
#include <QVBoxLayout>

namespace zyn {

TServiceTabBar::TServiceTabBar(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("TC"));
  setExpanding(false);
  QFont f = font();
  // Every tab is bold, so the tab widths are measured for the bold text that the current tab is
  // drawn in.
  f.setBold(true);
  setFont(f);
}

void TServiceTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab option;
    initStyleOption(&option, i);
    // The style draws only the tab's shape; the text is drawn below, bold blue for the current tab
    // and plain black for the others.
    option.text.clear();
    style()->drawControl(QStyle::CE_TabBarTabShape, &option, &p, this);
    QFont f = font();
    f.setBold(i == currentIndex());
    p.setFont(f);
    p.setPen(i == currentIndex() ? QColor(0, 0, 255) : QColor(0, 0, 0));
    p.drawText(tabRect(i), Qt::AlignCenter, tabText(i));
  }
}

TServicePage::TServicePage(const char* name, bool withTabs, QWidget* parent) : QWidget(parent), fName(name) {
  setObjectName(QString::fromLatin1(name));
  // Waits for the bus keep the window alive.
  if (!TBusWait::HasProcessEventsHook()) TBusWait::SetProcessEventsHook([] { QCoreApplication::processEvents(); });
  ZYNCom.OnOpen = [] { GPortOpen = true; };
  ZYNCom.OnClose = [] { GPortOpen = false; };
  ZYNCom.OnTranslate = [](const std::string& text) { return TranslateText(text); };
  auto* outer = new QVBoxLayout(this);
  ShowLinkMessages(ZYNCom);
  fTop = new QHBoxLayout;
  fTop->addStretch(1);
  fTop->addWidget(new TBusDeviceLabel(this));
  FStyle = new QCheckBox(TranslatedText("Outlookbar automatisch ausblenden"), this);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  LetTextGiveWay(FStyle);
  fTop->addWidget(FStyle);
  outer->addLayout(fTop);
  if (withTabs) {
    TC = new TServiceTabBar(this);
    outer->addWidget(TC);
    connect(TC, &QTabBar::currentChanged, this, [this] {
      // Tabs removed and added by FillTabs change the current index; FrameActivate calls
      // StmChanged once after the refill instead.
      if (fFilling) return;
      TSteuermodul* stm = CurrentStm();
      if (stm) ZYNCom.SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
      StmChanged(stm);
    });
  }
  fBody = new QVBoxLayout;
  outer->addLayout(fBody, 1);
  connect(FStyle, &QCheckBox::clicked, this, [this](bool on) {
    // The choice is saved as frame option 0 under the page's name and is applied to the side bar
    // at once.
    SetFrameOption(fName, 0, on);
    if (IMessageHandler* h = GetMessageHandler()) on ? h->CollapseSideBar() : h->ExpandSideBar();
  });
}

TServicePage::~TServicePage() { ZYNCom.CloseLink(); }

TSteuermodul* TServicePage::CurrentStm() const {
  if (!GProjekt || !TC || TC->currentIndex() < 0) return nullptr;
  // A tab's data holds the module's internal name and its text the display name; the lookup goes
  // by the internal name.
  return GProjekt->Steuermodule.FindByName(FromQString(TC->tabData(TC->currentIndex()).toString()));
}

void TServicePage::FillTabs() {
  fFilling = true;
  while (TC->count() > 0) TC->removeTab(0);
  if (GProjekt)
    for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
      TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(i);
      TC->setTabData(TC->addTab(ToQString(stm->DisplayName())), ToQString(stm->InternalName()));
    }
  fFilling = false;
}

void TServicePage::FrameActivate() {
  FStyle->setChecked(GetFrameOption(fName, 0));
  PrepareServiceLink(ZYNCom);
  if (!TC) return;
  FillTabs();
  TSteuermodul* stm = CurrentStm();
  if (stm) ZYNCom.SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
  StmChanged(stm);
}

}  // namespace zyn
