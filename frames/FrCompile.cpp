#include "frames/FrCompile.h"

#include "frames/PageText.h"
#include "logic/core/LogicText.h"
#include "model/Verbindung.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "shell/Translation.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {
QLabel* Heading(QWidget* parent, const char* text) {
  auto* label = new QLabel(PageText(text), parent);
  QFont f = label->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  label->setFont(f);
  return label;
}
}  // namespace

TFrCompile::TFrCompile(QWidget* parent) : TProjectPage("FrCompile", parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading(this, "Erzeugen von Verbindungen der Basisprogrammierung"));
  layout->addWidget(new QLabel(PageText("Erzeuge Verbindungen der Funktion:"), this));
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  layout->addWidget(Label3);
  layout->addWidget(new QLabel(PageText("Fortschritt Tool:"), this));
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setRange(0, 100);
  layout->addWidget(PB);
  layout->addWidget(new QLabel(PageText("Fortschritt gesamt:"), this));
  PB1 = new QProgressBar(this);
  PB1->setObjectName(QStringLiteral("PB1"));
  layout->addWidget(PB1);
  layout->addWidget(new QLabel(PageText("Meldungen:"), this));
  LB = new QListWidget(this);
  LB->setObjectName(QStringLiteral("LB"));
  layout->addWidget(LB, 1);
  Reset();
}

void TFrCompile::Reset() {
  fSinceScreen.invalidate();
  Label3->clear();
  PB->setValue(0);
  PB1->setRange(0, 100);
  PB1->setValue(0);
  LB->clear();
}

void TFrCompile::SetToolProgress(int position) { PB->setValue(std::clamp(position, 0, 100)); }

void TFrCompile::SetOverallMaximum(int maximum) {
  PB1->setRange(0, std::max(0, maximum));
  PB1->setValue(0);
}

void TFrCompile::StepOverall() { PB1->setValue(std::min(PB1->value() + 1, PB1->maximum())); }

void TFrCompile::SetCaption(const std::string& text) { Label3->setText(ToQString(text)); }

void TFrCompile::AddMessage(const std::string& line) {
  LB->addItem(ToQString(line));
  LB->scrollToBottom();
}

void TFrCompile::ToolFailed(const TZYNFunction&, const std::string& message, const std::string& cause) {
  AddMessage(message);
  TranslatedMessageDlg(message + "\r" + cause, mtError, mbOK);
}

namespace {

// Handles the window's events when TFrCompVerb::TurnInterval() has passed since the last time.
void TurnEventsWhenDue(QElapsedTimer& since) {
  if (since.isValid() && since.elapsed() < TFrCompVerb::TurnInterval()) return;
  QApplication::processEvents();
  since.start();
}

}  // namespace

void TFrCompile::ProcessMessages() { TurnEventsWhenDue(fSinceScreen); }

// ------------------------------------------------------------------------------------------------

TFrCompVerb::TFrCompVerb(QWidget* parent) : TProjectPage("FrCompVerb", parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Heading(this, "Erzeugen der Steuermodulprogramme"));
  auto* group = new QGroupBox(PageText(" Verbindungsdaten"), this);
  auto* grid = new QGridLayout(group);
  const auto edit = [group](const char* name) {
    auto* e = new QLineEdit(group);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
  };
  ST = edit("ST");
  EK = edit("EK");
  EF = edit("EF");
  AT = edit("AT");
  AK = edit("AK");
  AF = edit("AF");
  const char* labels[] = {"Steuermodul", "Eingang", "Funktion"};
  QLineEdit* source[] = {ST, EK, EF};
  QLineEdit* target[] = {AT, AK, AF};
  const char* targetLabels[] = {"Steuermodul", "Ausgang", "Funktion"};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(PageText(labels[i]), group), i, 0);
    grid->addWidget(source[i], i, 1);
    grid->addWidget(new QLabel(PageText(targetLabels[i]), group), i, 2);
    grid->addWidget(target[i], i, 3);
  }
  layout->addWidget(group);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(Label1);
  layout->addWidget(new QLabel(PageText("Protokoll"), this));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(Memo1, 1);
  fIdleFlush = new QTimer(this);
  fIdleFlush->setSingleShot(true);
  fIdleFlush->setInterval(0);
  connect(fIdleFlush, &QTimer::timeout, this, [this] { Flush(); });
  Reset();
}

void TFrCompVerb::Reset() {
  fIdleFlush->stop();
  ++fResets;
  fCount = 0;
  fScreenUpdates = 0;
  fPending.clear();
  fSinceScreen.invalidate();
  Label1->setText(QStringLiteral("0 ") + PageText("Verbindungen erzeugt"));
  Memo1->clear();
  for (QLineEdit* e : {ST, EK, EF, AT, AK, AF}) e->clear();
}

void TFrCompVerb::ShowCompileDone(int controlModules, int displays, int links) {
  Flush();
  // After the lines of the links reported, the result of the build: without it a build that ended
  // early cannot be told from a whole one. Its count of links is what the programs hold, each link
  // once (a group link as its members, clock links and generated links included); the counter
  // above counts the protocol's lines, the steps of the build, which is another figure. The lines
  // after it say so, so that the two are not read as one thing counted twice.
  const auto counted = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + TranslateText(Ansi(n == 1 ? one : many));
  };
  const std::string result = TranslateText(Ansi("Fertig: ")) +
                             counted(controlModules, "Steuermodulprogramm", "Steuermodulprogramme") + " " +
                             TranslateText(Ansi("mit")) + " " + counted(links, "Verbindung", "Verbindungen") + ", " +
                             counted(displays, "Displayprogramm", "Displayprogramme") + ".";
  const std::string steps = FormatNumbers(
      TranslateText(Ansi("Der Zähler oben zählt die %d Zeilen des Protokolls, die Schritte des Erstellens:")),
      {fCount});
  const std::string which =
      TranslateText(Ansi("eine logische Verknüpfung hat zwei (Bedingung, Binärcode), eine "
                         "Gruppenverbindung eine je Mitglied; der Binärcode von "
                         "Uhrverbindungen hat keine."));
  Memo1->appendPlainText(ToQString(result));
  Memo1->appendPlainText(ToQString(steps));
  Memo1->appendPlainText(ToQString(which));
}

void TFrCompVerb::TurnWhenDue() { TurnEventsWhenDue(fSinceTurn); }

void TFrCompVerb::Flush() {
  fIdleFlush->stop();
  if (fPending.empty()) return;
  QLineEdit* const fields[] = {ST, EK, EF, AT, AK, AF};
  for (size_t i = 0; i < fFields.size(); ++i) fields[i]->setText(ToQString(fFields[i]));
  Label1->setText(QString::number(fCount) + QLatin1Char(' ') + PageText("Verbindungen erzeugt"));
  ++fScreenUpdates;
  // A large build gathers thousands of lines between two updates; adding them to the memo at once
  // held the window for as long as 90 ms. They go on in parts, the window's events handled between
  // them when due. (A reset, or the page's end, meanwhile ends the adding.)
  const std::vector<std::string> gathered = std::move(fPending);
  fPending.clear();
  const QPointer<TFrCompVerb> self(this);
  const int resets = fResets;
  {
    // The memo is drawn once, with all the parts: the turns between them stay short.
    struct TDrawnAfter {
      QPointer<QWidget> Memo;
      ~TDrawnAfter() {
        if (Memo) Memo->setUpdatesEnabled(true);
      }
    } drawnAfter{Memo1};
    Memo1->setUpdatesEnabled(false);
    for (size_t from = 0; from < gathered.size(); from += kLinesPerPart) {
      std::string lines;
      for (size_t i = from; i < std::min(gathered.size(), from + kLinesPerPart); ++i)
        lines += (lines.empty() ? "" : "\n") + gathered[i];
      Memo1->appendPlainText(ToQString(lines));
      if (from + kLinesPerPart >= gathered.size()) break;
      TurnWhenDue();
      if (!self || fResets != resets) return;
    }
  }
  QApplication::processEvents();
  if (!self) return;
  fSinceTurn.start();
  fSinceScreen.start();
}

void TFrCompVerb::ShowCompileProgress(int code, TVerbindung* link) {
  if (!link) return;
  static const char* const kPhase[] = {"Erzeuge Binärcode für ", "Erzeuge logische Bedingung für ",
                                       "Erzeuge Gruppenverbindungen für "};
  const std::string phase = code >= 0 && code <= 2 ? TranslateText(Ansi(kPhase[code])) : std::string();
  std::string kind;
  if (link->Kind() == 0)
    kind = TranslateText(Ansi("Verbindung.:")) + " ";
  else if (link->Kind() == 1 || link->Kind() == 2)
    kind = TranslateText(Ansi("Verknüpfung:")) + " ";
  const std::string stm = TranslateText("STM.");
  fFields = {
      stm + std::to_string(link->Source().StmNummer()), link->GetSourceChannelText(), link->GetSourceFunctionText(),
      stm + std::to_string(link->Target().StmNummer()), link->GetTargetChannelText(), link->GetTargetFunctionText()};
  fPending.push_back(phase + kind + link->GetDisplayText());
  ++fCount;
  // The first link is shown at once, the others when the interval is over; the rest of a build
  // shorter than that comes when the programme is idle again.
  if (!fSinceScreen.isValid() || fSinceScreen.elapsed() >= kScreenInterval) {
    Flush();
    return;
  }
  // The rest comes when the interval is over: at a turn of the build, or once the programme is idle.
  if (!fIdleFlush->isActive())
    fIdleFlush->start(std::max<int>(0, kScreenInterval - static_cast<int>(fSinceScreen.elapsed())));
  TurnWhenDue();
}

}  // namespace zyn
