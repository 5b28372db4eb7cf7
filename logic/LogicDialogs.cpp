/*
 * Builds the command chooser, the one-line text input and the multi-page parameter form, and runs
 * each of them through RunLogicDialog so that an installed hook can take the place of the modal
 * loop. A dialog given no parent hangs on the top-level widget named FormMain. The parameter form
 * is filled by Load, checked on OK or Return by AcceptClamped and read back by Store. Its pages
 * share spin edits, radio groups and check boxes that are indexed across all pages, and only the
 * page shown is checked when the form closes.
 */
#include "logic/LogicDialogs.h"

#include "logic/CenteredDialog.h"
#include "model/EAFunktionen.h"
#include "platform/AppHint.h"
#include "platform/QtText.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace zyn {

namespace {

// Held in a function-local static, so it exists on first use; it stays empty until
// SetLogicDialogHook sets one.
TDialogHook& Hook() {
  static TDialogHook hook;
  return hook;
}

// Returns the first top-level widget named FormMain, or nullptr when there is none; the dialogs
// then have no parent.
QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("FormMain")) return w;
  return nullptr;
}

const char* const kPriorityHint =
    "Standardverwendung der Prioritäten:\n0 = Wartungsschalter\n1 = Windsensoren, Lokalbedienung\n2 = Regensensor\n"
    "3 = Dämmerungssensor, Uhren und Zentralbedienung\n4 = Sonnensensor\n5 = nicht vergeben";

}  // namespace

TDialogHook SetLogicDialogHook(TDialogHook hook) {
  // Returns the hook it replaces, so a caller can put that hook back when done.
  TDialogHook old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

int RunLogicDialog(QDialog& dialog) {
  if (Hook()) return Hook()(dialog);
  // Any result other than Accepted, including a close, counts as Cancel (2).
  return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

// --- command chooser ---

TFrmGetFunction::TFrmGetFunction(QWidget* parent) : QDialog(parent ? parent : MainWindow()) {
  setObjectName(QStringLiteral("FrmGetFunction"));
  setWindowTitle(TranslatedText("Ausgangsfunktion wählen"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(TranslatedText("Bitte wählen Sie die zu verwendende Ausgangsfunktion"), this));
  FC = new QListWidget(this);
  FC->setObjectName(QStringLiteral("FC"));
  layout->addWidget(FC);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  OB = new QPushButton(TranslatedText("OK"), this);
  OB->setObjectName(QStringLiteral("OB"));
  OB->setDefault(true);
  BtnCancel = new QPushButton(TranslatedText("Abbruch"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  // Hidden until a caller shows it.
  BtnCancel->setVisible(false);
  row->addWidget(OB);
  row->addWidget(BtnCancel);
  layout->addLayout(row);
  resize(360, 320);
  // Takes the current item's command into Chosen; with no current item, Chosen keeps what it had.
  auto take = [this] {
    if (QListWidgetItem* item = FC->currentItem())
      Chosen = static_cast<TEABaseFunction*>(item->data(Qt::UserRole).value<void*>());
  };
  connect(FC, &QListWidget::itemClicked, this, take);
  // A double click chooses and closes at once.
  connect(FC, &QListWidget::itemDoubleClicked, this, [this, take] {
    take();
    accept();
  });
  connect(OB, &QPushButton::clicked, this, [this, take] {
    take();
    accept();
  });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmGetFunction::Fill() {
  FC->clear();
  if (!List) return;
  int selected = -1;
  for (int i = 0; i < List->Count(); ++i) {
    TEABaseFunction* f = List->GetFunction(i);
    // Each item carries its command's address as user data, which take reads back.
    auto* item = new QListWidgetItem(ToQString(f->DisplayName), FC);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(f)));
    if (f == Chosen) selected = i;
  }
  // When Chosen is not in the list, the first command is selected and becomes Chosen, so OK
  // without a click still yields a command. An empty list, or no List at all, leaves Chosen as it
  // was.
  if (selected < 0 && FC->count() > 0) {
    selected = 0;
    Chosen = List->GetFunction(0);
  }
  if (selected >= 0) FC->setCurrentRow(selected);
}

// Fills the list at each show, so List and Chosen must be set before the dialog runs. The dialog
// is centred over the parent's centring window when there is one.
void TFrmGetFunction::showEvent(QShowEvent* event) {
  if (QWidget* over = CentringWindow(parentWidget())) CenterFormOnControl(this, over);
  Fill();
  QDialog::showEvent(event);
}

// --- text input ---

TFrmInput::TFrmInput(QWidget* parent) : QDialog(parent ? parent : MainWindow()) {
  setObjectName(QStringLiteral("FrmInput"));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  BtnOK = new QPushButton(TranslatedText("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  // OK stays disabled until the text holds more than blanks.
  BtnOK->setEnabled(false);
  BtnCancel = new QPushButton(TranslatedText("Abbrechen"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  row->addWidget(BtnOK);
  row->addWidget(BtnCancel);
  layout->addLayout(row);
  connect(Edit1, &QLineEdit::textChanged, this,
          [this](const QString& t) { BtnOK->setEnabled(!t.trimmed().isEmpty()); });
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Edit1->installEventFilter(this);
  resize(340, 120);
}

bool TFrmInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return on a blank text is swallowed as well, so neither the default button nor the dialog
    // can accept an empty text.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!Edit1->text().trimmed().isEmpty()) accept();
      return true;  // swallowed in any case
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- parameter form ---

TFrmParameter::TFrmParameter(QWidget* parent) : QDialog(parent ? parent : MainWindow()) {
  setObjectName(QStringLiteral("FrmParameter"));
  setWindowTitle(TranslatedText("Parameter für Ausgangsbefehl"));
  // Title bar only, with no close box: the form is closed through OK or Return.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  Notebook1 = new QStackedWidget(this);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  layout->addWidget(Notebook1);
  BuildPages();
  // Loading a default form gives every field a range and a value before the first show.
  Load(TParameterForm());
  CenterFormWhenShown(this, parentWidget());
}

TFrmParameter::~TFrmParameter() = default;

namespace {
constexpr int kSpinMinWidth = 90;

// A spin edit of the parameter form. The library's edit puts a typed number into its range when
// it is left or Enter is pressed, so 99999 typed into a field of 1..65535 would be stored as
// 65535, a value the user never entered. Here a number outside the range stays as it was typed,
// and the form refuses it with a message naming the range when it is to close.
class TParamSpinEdit : public TZCLSpinEdit {
 public:
  using TZCLSpinEdit::TZCLSpinEdit;
  // Empty when the text is a whole number within the range, else the message that refuses it.
  std::string Refusal() {
    // The range is the edit's own; value receives the parsed number and is not used here.
    int value = 0;
    return TParamSpin{MinValue(), MaxValue(), 0}.RefuseTyped(FromQString(Text()), value);
  }

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    // Inside the range, the spin edit's own focus-out handling runs. Outside it, that handling is
    // skipped, so the text is not pulled into the range.
    if (Refusal().empty())
      TZCLSpinEdit::focusOutEvent(event);
    else
      TZCLCustomMaskEdit::focusOutEvent(event);  // left as typed
  }
  // Enter on a refused text bypasses the spin edit's handling and reaches the form, whose
  // AcceptClamped then shows the refusal.
  bool KeyCommand(int key, Qt::KeyboardModifiers modifiers) override {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Refusal().empty())
      return TZCLCustomMaskEdit::KeyCommand(key, modifiers);  // on to the form as typed
    return TZCLSpinEdit::KeyCommand(key, modifiers);
  }
};
}  // namespace

void TFrmParameter::BuildPages() {
  auto label = [](QWidget* page, const QString& text, const char* name = nullptr) {
    auto* l = new QLabel(text, page);
    l->setWordWrap(true);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  // Spin edit i is stored in SpinEdit[i]; indices 1 to 14 are spread over pages 0, 1, 2, 4, 5, 7
  // and 8.
  auto spin = [this](QWidget* page, int index) {
    auto* s = new TParamSpinEdit(page);
    s->setObjectName(QStringLiteral("SpinEdit%1").arg(index));
    s->setMinimumWidth(kSpinMinWidth);
    // The edit keeps the height its font needs: the page's grid would squeeze it and cut the
    // digits off at the bottom.
    s->AdjustHeight();
    s->setFixedHeight(s->height());
    SpinEdit[static_cast<size_t>(index)] = s;
    return s;
  };
  auto radio = [this](QWidget* page, int index, const char* caption) {
    auto* box = new QGroupBox(TranslatedText(caption), page);
    box->setObjectName(QStringLiteral("RadioGroup%1").arg(index));
    // Each priority box carries the hint on the usual use of the levels; showEvent keeps hints up
    // long enough to read it.
    box->setToolTip(TranslatedText(kPriorityHint));
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    // Button ids 0 to 5 are the priority levels, so checkedId gives the level chosen.
    for (int i = 0; i <= 5; ++i) {
      auto* b = new QRadioButton(QString::number(i), box);
      group->addButton(b, i);
      row->addWidget(b);
    }
    RadioGroup[static_cast<size_t>(index)] = group;
    return box;
  };
  auto check = [this](QWidget* page, int index, const char* caption) {
    auto* c = new QCheckBox(TranslatedText(caption), page);
    c->setObjectName(QStringLiteral("CheckBox%1").arg(index));
    CheckBox[static_cast<size_t>(index)] = c;
    return c;
  };
  // Each page has its own OK in the last grid row, and each one leads to AcceptClamped.
  auto ok = [this](QWidget* page, int index, QGridLayout* grid, int row) {
    auto* b = new QPushButton(TranslatedText("OK"), page);
    b->setObjectName(QStringLiteral("OK%1").arg(index));
    connect(b, &QPushButton::clicked, this, &TFrmParameter::AcceptClamped);
    grid->addWidget(b, row, 0, 1, 3, Qt::AlignRight);
    fOK[static_cast<size_t>(index)] = b;
  };
  const QString pageTwoText =
      TranslatedText("Bitte geben Sie die Priorität, die  Prioritätssperre und die Laufzeit dieses Befehls ein.");
  // The nine pages are added in order, so the stack index equals the page number that Load
  // selects.
  for (int p = 0; p <= 8; ++p) {
    auto* page = new QWidget(Notebook1);
    auto* g = new QGridLayout(page);
    int r = 0;
    switch (p) {
      case 0:
        Label1 = label(page, {}, "Label1");
        g->addWidget(Label1, r++, 0, 1, 3);
        Label2 = label(page, {}, "Label2");
        g->addWidget(Label2, r++, 0, 1, 3);
        g->addWidget(spin(page, 1), r, 0);
        Label3 = label(page, {}, "Label3");
        g->addWidget(Label3, r++, 1);
        break;
      case 1:
        Label4 = label(page, {}, "Label4");
        g->addWidget(Label4, r++, 0, 1, 3);
        g->addWidget(label(page, TranslatedText("Dimmwert")), r, 0);
        g->addWidget(spin(page, 2), r, 1);
        Label5 = label(page, {}, "Label5");
        g->addWidget(Label5, r++, 2);
        g->addWidget(label(page, TranslatedText("Verstellzeit")), r, 0);
        g->addWidget(spin(page, 3), r, 1);
        g->addWidget(label(page, TranslatedText("Sekunden")), r++, 2);
        break;
      case 2:
        g->addWidget(label(page, pageTwoText), r++, 0, 1, 3);
        g->addWidget(radio(page, 1, "Priorität "), r++, 0, 1, 3);
        g->addWidget(label(page, TranslatedText("Laufzeit:")), r, 0);
        g->addWidget(spin(page, 4), r, 1);
        Label10 = label(page, {}, "Label10");
        g->addWidget(Label10, r++, 2);
        g->addWidget(check(page, 1, "Priorität während der Laufzeit setzen"), r++, 0, 1, 3);
        break;
      case 3:
        Label11 = label(page, {}, "Label11");
        g->addWidget(Label11, r++, 0, 1, 3);
        g->addWidget(radio(page, 2, " Priorität "), r++, 0, 1, 3);
        break;
      case 4:
      case 5: {
        // Pages 4 and 5 share a layout. Page 4 uses radio group 3, check box 2 and spins 5 and 6;
        // page 5 uses group 4, check box 3 and spins 7 and 8, plus the Tippzeit spin 9.
        const int group = p == 4 ? 3 : 4;
        g->addWidget(label(page, pageTwoText), r++, 0, 1, 3);
        g->addWidget(radio(page, group, "Priorität "), r++, 0, 1, 3);
        g->addWidget(check(page, p == 4 ? 2 : 3, "Priorität setzen"), r++, 0, 1, 3);
        g->addWidget(label(page, TranslatedText("Versatzzeit:")), r, 0);
        g->addWidget(spin(page, p == 4 ? 5 : 7), r, 1);
        g->addWidget(label(page, TranslatedText("Sek.")), r++, 2);
        g->addWidget(label(page, TranslatedText("Laufzeit:")), r, 0);
        g->addWidget(spin(page, p == 4 ? 6 : 8), r, 1);
        g->addWidget(label(page, TranslatedText("Sek.")), r++, 2);
        if (p == 5) {
          g->addWidget(label(page, TranslatedText("Tippzeit:")), r, 0);
          g->addWidget(spin(page, 9), r, 1);
          g->addWidget(label(page, TranslatedText("/10 Sek.")), r++, 2);
        }
        break;
      }
      case 6: {
        Label24 = label(page, {}, "Label24");
        g->addWidget(Label24, r++, 0, 1, 3);
        auto* box = new QGroupBox(TranslatedText(" Prioritäten "), page);
        box->setToolTip(TranslatedText(kPriorityHint));
        auto* row = new QHBoxLayout(box);
        for (int i = 0; i <= 5; ++i) {
          LevelBox[static_cast<size_t>(i)] = new QCheckBox(QString::number(i), box);
          // Named CheckBox4 to CheckBox9, following the three check boxes of pages 2, 4 and 5.
          LevelBox[static_cast<size_t>(i)]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 4));
          row->addWidget(LevelBox[static_cast<size_t>(i)]);
        }
        g->addWidget(box, r++, 0, 1, 3);
        break;
      }
      case 7:
        g->addWidget(label(page, TranslatedText("Bitte geben Sie hier die Verzögerung bis zum Einschalten und die "
                                                "Einschaltdauer des Ausgangs ein.")),
                     r++, 0, 1, 3);
        g->addWidget(label(page, TranslatedText("Verzögerung bis zum Einschalten:")), r, 0);
        g->addWidget(spin(page, 10), r, 1);
        g->addWidget(label(page, TranslatedText("Minuten")), r++, 2);
        g->addWidget(label(page, TranslatedText("Verzögerung bis zum Ausschalten:")), r, 0);
        g->addWidget(spin(page, 11), r, 1);
        g->addWidget(label(page, TranslatedText("Minuten")), r++, 2);
        break;
      case 8:
        g->addWidget(label(page, TranslatedText("Bitte geben Sie die Verzögerungszeit, den Dimmwinkel") + "\n" +
                                     TranslatedText("und die Dimmzeit ein:")),
                     r++, 0, 1, 3);
        g->addWidget(label(page, TranslatedText("Verzögerungszeit:")), r, 0);
        g->addWidget(spin(page, 12), r, 1);
        g->addWidget(label(page, TranslatedText("Sekunden")), r++, 2);
        g->addWidget(label(page, TranslatedText("Dimmwinkel:")), r, 0);
        g->addWidget(spin(page, 13), r++, 1);
        g->addWidget(label(page, TranslatedText("Dimmzeit:")), r, 0);
        g->addWidget(spin(page, 14), r, 1);
        g->addWidget(label(page, TranslatedText("Sekunden")), r++, 2);
        break;
    }
    // The pages share the height of the tallest: the room a page has beyond its rows goes below
    // them, not into its fields.
    g->setRowStretch(r++, 1);
    ok(page, p, g, r);
    Notebook1->addWidget(page);
  }
  // Text lengths are limited on pages 0 and 1: 5 digits for spin 1 and 3 for spins 2 and 3.
  SpinEdit[1]->SetMaxLength(5);
  SpinEdit[2]->SetMaxLength(3);
  SpinEdit[3]->SetMaxLength(3);
  fOK[0]->setDefault(true);
  fOK[1]->setDefault(true);
}

void TFrmParameter::Load(const TParameterForm& form) {
  fForm = form;
  // A page outside 0..8 is clamped: 12 shows page 8 and -1 shows page 0.
  Notebook1->setCurrentIndex(std::clamp(form.Page, 0, 8));
  Label1->setText(ToQString(form.Label1));
  Label2->setText(ToQString(form.Label2));
  Label3->setText(ToQString(form.Label3));
  Label4->setText(ToQString(form.Label4));
  Label5->setText(ToQString(form.Label5));
  Label10->setText(ToQString(form.Label10));
  Label11->setText(ToQString(form.Label11));
  Label24->setText(ToQString(form.Label24));
  for (int i = 1; i <= 14; ++i) {
    const TParamSpin& s = form.Spin[static_cast<size_t>(i)];
    TZCLSpinEdit* e = SpinEdit[static_cast<size_t>(i)];
    // The minimum is lowered first, so the new maximum is never set below a minimum left over from
    // the previous form; the real minimum follows afterwards.
    e->SetMinValue(std::numeric_limits<int>::min() / 2);
    e->SetMaxValue(s.Max);
    e->SetMinValue(s.Min);
    e->SetValue(s.Value);
  }
  FitSpinWidths();
  for (int g = 1; g <= 4; ++g) {
    QButtonGroup* group = RadioGroup[static_cast<size_t>(g)];
    const int level = form.Radio[static_cast<size_t>(g)];
    // Exclusivity is off while the buttons are set, so a level outside 0..5, such as -1, can leave
    // every button unchecked; an exclusive group would keep its checked button.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == level);
    group->setExclusive(true);
  }
  for (int c = 1; c <= 3; ++c) CheckBox[static_cast<size_t>(c)]->setChecked(form.Check[static_cast<size_t>(c)]);
  for (int n = 0; n <= 5; ++n) LevelBox[static_cast<size_t>(n)]->setChecked(form.Levels[static_cast<size_t>(n)]);
}

// Returns without closing at the first refused field, taken in index order.
void TFrmParameter::AcceptClamped() {
  // A field of the page shown that holds no number within its range keeps the form open.
  for (int i = 1; i <= 14; ++i) {
    auto* edit = static_cast<TParamSpinEdit*>(SpinEdit[static_cast<size_t>(i)]);
    // Spin edits on hidden pages are skipped, so a value there never blocks OK.
    if (!Notebook1->currentWidget()->isAncestorOf(edit)) continue;
    // The message names the range, and the field gets focus with its text selected so it can be
    // retyped at once.
    if (const std::string refusal = edit->Refusal(); !refusal.empty()) {
      TranslatedMessageDlg(refusal, mtWarning, mbOK);
      edit->setFocus(Qt::OtherFocusReason);
      edit->SelectAll();
      return;
    }
  }
  // All 14 values, including those on hidden pages, are clamped into the form's ranges and shown
  // again before the dialog closes.
  for (int i = 1; i <= 14; ++i) {
    TParamSpin s = fForm.Spin[static_cast<size_t>(i)];
    s.Value = SpinEdit[static_cast<size_t>(i)]->Value();
    s.Clamp();
    SpinEdit[static_cast<size_t>(i)]->SetValue(s.Value);
  }
  accept();
}

TParameterForm TFrmParameter::Store() const {
  // Starts from the loaded form, so the page, texts and ranges pass through unchanged.
  TParameterForm form = fForm;
  for (int i = 1; i <= 14; ++i) form.Spin[static_cast<size_t>(i)].Value = SpinEdit[static_cast<size_t>(i)]->Value();
  // checkedId is -1 when no button of the group is checked.
  for (int g = 1; g <= 4; ++g) form.Radio[static_cast<size_t>(g)] = RadioGroup[static_cast<size_t>(g)]->checkedId();
  for (int c = 1; c <= 3; ++c) form.Check[static_cast<size_t>(c)] = CheckBox[static_cast<size_t>(c)]->isChecked();
  for (int n = 0; n <= 5; ++n) form.Levels[static_cast<size_t>(n)] = LevelBox[static_cast<size_t>(n)]->isChecked();
  form.ClampAll();
  return form;
}

void TFrmParameter::FitSpinWidths() {
  // Each spin edit wide enough for the largest value of its range (at the font and height it has
  // once shown).
  for (int i = 1; i <= 14; ++i) {
    TZCLSpinEdit* e = SpinEdit[static_cast<size_t>(i)];
    e->setMinimumWidth(std::max(kSpinMinWidth, e->WidthForLimits()));
  }
}

void TFrmParameter::showEvent(QShowEvent* event) {
  // The base runs first, because the widths are measured at the font and height the edits have
  // once shown.
  QDialog::showEvent(event);
  FitSpinWidths();
  // The priority hints are long: they stay while the dialog is open.
  if (fHintTime < 0) {
    fHintTime = HintHidePause();
    SetHintHidePause(65535);
  }
  // Pages 0 and 1 put the focus on their first spin edit; the other pages keep the default focus.
  if (Notebook1->currentIndex() == 0) SpinEdit[1]->setFocus();
  if (Notebook1->currentIndex() == 1) SpinEdit[2]->setFocus();
}

void TFrmParameter::hideEvent(QHideEvent* event) {
  // Restores the saved pause and marks none as saved, so a second hide changes nothing.
  if (fHintTime >= 0) {
    SetHintHidePause(fHintTime);
    fHintTime = -1;
  }
  QDialog::hideEvent(event);
}

// Enter in a spin edit comes here too: the library's edits leave Enter to their form.
void TFrmParameter::keyPressEvent(QKeyEvent* event) {
  // Return from any control of the form runs the same check as OK.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    AcceptClamped();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // the form has no cancel: Escape does nothing
  QDialog::keyPressEvent(event);
}

// The form closes only with OK or Return: a close asked for by the window manager (the form
// shows no close box) leaves it open with its values.
void TFrmParameter::reject() {}

}  // namespace zyn
