/*
 * Shows a link's traffic. Attach hands the link the shared traffic counters, and a 100 ms timer
 * compares them with the values of the previous tick. Any change lights RX, TX or the error lamp,
 * and the totals are written into the text beside the lamps.
 */
#include "bus/ui/VaDisplay.h"

#include "bus/ZYNComm.h"
#include "bus/ui/BusPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVariant>

namespace zyn {

namespace {

QLabel* MakeLamp(QWidget* parent, const char* name, const char* text) {
  auto* lamp = new QLabel(BusText(text), parent);
  lamp->setObjectName(QString::fromLatin1(name));
  lamp->setAlignment(Qt::AlignCenter);
  lamp->setMinimumWidth(44);
  lamp->setFrameShape(QFrame::Panel);
  lamp->setFrameShadow(QFrame::Sunken);
  // Needed so that the palette's window colour, set by Light, shows as the lamp's colour.
  lamp->setAutoFillBackground(true);
  return lamp;
}

void Light(QLabel* lamp, bool lit, const QColor& colour) {
  // A lamp already in the wanted state is left alone. A new lamp has no lit property yet, so its
  // first call always sets the palette. An unlit lamp takes its parent's background.
  if (TVaDisplay::Lit(lamp) == lit && lamp->property("lit").isValid()) return;
  lamp->setProperty("lit", lit);
  QPalette palette = lamp->palette();
  palette.setColor(QPalette::Window, lit ? colour : lamp->parentWidget()->palette().color(QPalette::Window));
  lamp->setPalette(palette);
}

}  // namespace

TVaDisplay::TVaDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VaDisplay"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  RxLamp = MakeLamp(this, "RxLamp", "RX");
  TxLamp = MakeLamp(this, "TxLamp", "TX");
  ErrorLamp = MakeLamp(this, "ErrorLamp", "Fehler");
  Counts = new QLabel(this);
  Counts->setObjectName(QStringLiteral("Counts"));
  for (QWidget* w : {static_cast<QWidget*>(RxLamp), static_cast<QWidget*>(TxLamp),
                     static_cast<QWidget*>(ErrorLamp), static_cast<QWidget*>(Counts)})
    layout->addWidget(w);
  Timer = new QTimer(this);
  Timer->setInterval(100);
  connect(Timer, &QTimer::timeout, this, [this] { Update(); });
  Timer->start();
  // Fills the lamps and the text at once rather than after the first 100 ms.
  Update();
}

void TVaDisplay::Attach(TZYNComm& comm) { comm.SetDisplay(fTraffic); }

bool TVaDisplay::Lit(const QLabel* lamp) { return lamp->property("lit").toBool(); }

void TVaDisplay::Update() {
  const uint64_t received = fTraffic->ReceivedBytes(), sent = fTraffic->SentBytes(), errors = fTraffic->Errors();
  // Read once: the event thread may set it meanwhile, and the lamp and the text must agree.
  const bool lost = fTraffic->Lost();
  // A lamp lights for one tick per change: 120 bytes received before and 128 now lights RX, and it
  // goes out on the next tick if the count stays at 128.
  Light(RxLamp, received != fReceived, QColor(0, 200, 0));
  Light(TxLamp, sent != fSent, QColor(255, 200, 0));
  // The error lamp also stays lit for as long as the link is reported lost.
  Light(ErrorLamp, errors != fErrors || lost, QColor(230, 0, 0));
  fReceived = received, fSent = sent, fErrors = errors;
  QString text = BusText("%1 Bytes empfangen, %2 Bytes gesendet")
                     .arg(static_cast<qulonglong>(received))
                     .arg(static_cast<qulonglong>(sent));
  if (errors > 0) text += BusText(", %1 Leitungsfehler").arg(static_cast<qulonglong>(errors));
  if (lost) text += BusText(", Verbindung getrennt");
  Counts->setText(text);
}

}  // namespace zyn
