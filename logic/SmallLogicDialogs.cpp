/*
 * Builds the small windows of the logic pages: the list of a function's links with its counts, two
 * progress windows and the rename dialog. Each link given to the function list has its logic
 * checked as it is added, so the list can draw it red. When the list is shown, its scroll range is
 * fixed to the widest entry, and a double click opens the link's details. The rename dialog
 * accepts only a new name that holds more than blanks.
 */
#include "logic/SmallLogicDialogs.h"

#include "logic/FrmVerbDetail.h"
#include "logic/LinkListView.h"
#include "logic/LinkPictures.h"
#include "model/Verbindung.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

QLabel* NamedLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(TranslatedText(text), parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

// --- "Funktionsverbindungen" ---

TFrmFuncVerb::TFrmFuncVerb(QWidget* parent) : TCenteredDialog(parent ? parent : DialogParent()) {
  setObjectName(QStringLiteral("FrmFuncVerb"));
  setWindowTitle(TranslatedText("Funktionsverbindungen"));
  // No close box: the window closes through its Schließen button.
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  resize(640, 420);
  auto* layout = new QVBoxLayout(this);
  Label1 = NamedLabel("Label1", "Verbindungen der Funktion:", this);
  Label2 = NamedLabel("Label2", "", this);
  auto* head = new QHBoxLayout;
  head->addWidget(Label1);
  head->addWidget(Label2, 1);
  layout->addLayout(head);
  auto* counts = new QHBoxLayout;
  Label4 = NamedLabel("Label4", "Diese Funktion erzeugt", this);
  Label3 = NamedLabel("Label3", "0000", this);
  Label5 = NamedLabel("Label5", "Verbindungen und", this);
  Label6 = NamedLabel("Label6", "0000", this);
  Label7 = NamedLabel("Label7", "logische Verknüpfungen", this);
  for (QLabel* l : {Label4, Label3, Label5, Label6, Label7}) counts->addWidget(l);
  counts->addStretch(1);
  layout->addLayout(counts);
  // true: the entries follow each link's HasValidLogic, and a logic that cannot work is drawn red.
  LVerbindungen = new TLinkList(true, this);
  LVerbindungen->setObjectName(QStringLiteral("LVerbindungen"));
  QFont font = LVerbindungen->font();
  font.setPointSize(10);
  LVerbindungen->setFont(font);
  layout->addWidget(LVerbindungen, 1);
  auto* buttons = new QHBoxLayout;
  BtnPrint = new QPushButton(TranslatedText("Drucken"), this);
  BtnPrint->setVisible(false);
  BtnPrint->setEnabled(false);
  BtnClose = new QPushButton(TranslatedText("Schließen"), this);
  buttons->addStretch(1);
  buttons->addWidget(BtnPrint);
  buttons->addWidget(BtnClose);
  layout->addLayout(buttons);
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(LVerbindungen, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ShowDetails(LVerbindungen->LinkAt(LVerbindungen->row(item))); });
}

void TFrmFuncVerb::AddLink(TVerbindung* link) {
  // The check runs before the entry is made, so the delegate already has the result when it first
  // paints the entry.
  link->HasValidLogic = link->CheckLogic();
  LVerbindungen->PutLink(link);
}

void TFrmFuncVerb::showEvent(QShowEvent* event) {
  TCenteredDialog::showEvent(event);
  // An empty list keeps its scroll range as it was.
  if (LVerbindungen->count() == 0) return;
  // Measured in the list's font, not bold. The range is the VERBINDUNG picture's width plus the
  // widest text plus 10; a picture 30 wide and a widest text of 300 give 340. From then on,
  // drawing an entry no longer widens the range.
  const QFontMetrics fm(LVerbindungen->font());
  int widest = 0;
  for (int i = 0; i < LVerbindungen->count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(LVerbindungen->item(i)->text()));
  LVerbindungen->FixHorizontalExtent(LinkPicture(QStringLiteral("VERBINDUNG")).width() + widest + 10);
}

void TFrmFuncVerb::HideCounters() {
  // Label1 stays visible; the function name and both counts with their words are hidden.
  for (QLabel* l : {Label2, Label3, Label4, Label5, Label6, Label7}) l->setVisible(false);
}

void TFrmFuncVerb::ShowDetails(TVerbindung* link) {
  // An entry without a link opens nothing.
  if (link == nullptr) return;
  // The detail window lives on the stack with this dialog as its parent and is destroyed when this
  // call ends.
  TFrmVerbDetail details(this);
  details.Link = link;
  details.Execute();
}

// --- progress windows ---

TFrmCreateVerbindungen::TFrmCreateVerbindungen(QWidget* parent) : TCenteredDialog(parent ? parent : DialogParent()) {
  setObjectName(QStringLiteral("FrmCreateVerbindungen"));
  setWindowTitle(TranslatedText("Verbindungen erzeugen"));
  // No close box, unlike the logic check window below.
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  Label1 = NamedLabel("Label1", "Erzeuge Verbindungen der Basisprogrammierung", this);
  Label3 = NamedLabel("Label3", "Bearbeite: ", this);
  Label3->setWordWrap(true);
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  layout->addWidget(Label1);
  layout->addWidget(Label3);
  layout->addWidget(PB);
  resize(420, 120);
}

TFrmLgPruefung::TFrmLgPruefung(QWidget* parent) : TCenteredDialog(parent ? parent : DialogParent()) {
  setObjectName(QStringLiteral("FrmLgPruefung"));
  setWindowTitle(TranslatedText("Logikprüfung"));
  auto* layout = new QVBoxLayout(this);
  Label1 = NamedLabel("Label1", "Prüfe Funktion:", this);
  Label2 = NamedLabel("Label2", "", this);
  Label2->setWordWrap(true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(ProgressBar1);
  resize(420, 120);
}

// --- "Funktionsbezeichnung ändern" ---

TFrmRename::TFrmRename(QWidget* parent) : TCenteredDialog(parent ? parent : DialogParent()) {
  setObjectName(QStringLiteral("FrmRename"));
  setWindowTitle(TranslatedText("Funktionsbezeichnung ändern"));
  auto* grid = new QGridLayout(this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // The current name is shown read-only and disabled; only Edit2 takes input.
  Edit1->setReadOnly(true);
  Edit1->setEnabled(false);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  grid->addWidget(new QLabel(TranslatedText("Aktuelle Bezeichnung:"), this), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(new QLabel(TranslatedText("Neue Bezeichnung:"), this), 1, 0);
  grid->addWidget(Edit2, 1, 1);
  auto* buttons = new QHBoxLayout;
  BtnOK = new QPushButton(TranslatedText("OK"), this);
  BtnCancel = new QPushButton(TranslatedText("Abbrechen"), this);
  buttons->addStretch(1);
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  grid->addLayout(buttons, 2, 0, 1, 2);
  // OK stays disabled until the new name holds more than blanks.
  BtnOK->setEnabled(false);
  connect(Edit2, &QLineEdit::textChanged, this,
          [this](const QString& text) { BtnOK->setEnabled(!text.trimmed().isEmpty()); });
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Edit2->installEventFilter(this);
  Edit2->setFocus();
}

bool TFrmRename::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit2 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return on a blank name is swallowed without closing, so Return can never accept an empty
    // name.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!Edit2->text().trimmed().isEmpty()) accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zyn
