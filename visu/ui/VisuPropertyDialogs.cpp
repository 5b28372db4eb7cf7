/*
 * Property dialogs for the visualisation controls, plus the dialog that links a control's index
 * functions to commands. TVisuPropertyDialog builds a body that subclasses fill with groups, a
 * position group of four spin edits, and OK, Cancel and Apply buttons. Fill records the control's
 * bounds and loads the fields under fFilling, so that loading moves nothing. Each spin edit then
 * moves the control live, Apply writes the fields into the control and syncs the spins back, and
 * reject puts the recorded bounds back. MakeVisuPropertyDialog picks the subclass by the widget's
 * type, then translates and fills it. TFrmIndexFunction edits copies of the index infos and writes
 * them back only on Apply.
 */
#include "visu/ui/VisuPropertyDialogs.h"

#include "widgets/common/WidgetText.h"
#include "model/BasisDaten.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/Translation.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuLogger.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {


// The body must already have a layout: each group is appended to it, so groups stack in the order
// they are made.
QGroupBox* Group(QWidget* body, const char* caption) {
  auto* g = new QGroupBox(TranslatedText(caption), body);
  g->setLayout(new QGridLayout);
  body->layout()->addWidget(g);
  return g;
}

// The cast holds only for boxes made by Group, which always installs a QGridLayout.
QGridLayout* Grid(QGroupBox* g) { return static_cast<QGridLayout*>(g->layout()); }

// Appends a new row below the existing ones: a label goes in column 0 and the field in column 1,
// while a field without a label spans both columns.
void Row(QGroupBox* g, const char* label, QWidget* field) {
  QGridLayout* grid = Grid(g);
  const int row = grid->rowCount();
  if (label) grid->addWidget(new QLabel(TranslatedText(label), g), row, 0);
  grid->addWidget(field, row, label ? 1 : 0, 1, label ? 1 : 2);
}

QLineEdit* Edit(QWidget* parent) { return new QLineEdit(parent); }

}  // namespace

// ---- fields -------------------------------------------------------------------------------------

TVisuColorBox::TVisuColorBox(QWidget* parent) : QPushButton(parent) {
  setMinimumWidth(60);
  // The colour paints this box alone, not the colour dialog it opens (a child of the box).
  setProperty("visuColorBox", true);
  // The dialog opens at the current colour; cancelling it returns an invalid colour, which leaves
  // both the value and OnChange untouched.
  connect(this, &QPushButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(VisuColor(fValue), this, TranslatedText("Farbe"));
    if (!c.isValid()) return;
    // Packs the colour as $00BBGGRR, red in the low byte: pure red (255,0,0) gives 0x0000FF and
    // pure blue gives 0xFF0000.
    SetValue(c.red() | (c.green() << 8) | (c.blue() << 16));
    if (OnChange) OnChange();
  });
  // Sets the initial value and, with it, the first style sheet, so the box is painted before any
  // colour is chosen.
  SetValue(0);
}

void TVisuColorBox::SetValue(int32_t color) {
  fValue = color;
  // Each call replaces the whole style sheet, so only the latest colour applies.
  setStyleSheet(QStringLiteral("QPushButton[visuColorBox=\"true\"] { background-color: %1; }").arg(VisuColor(color).name()));
}

TVisuFont VisuFontFrom(const QFont& font, int32_t color) {
  TVisuFont f;
  f.Name = FromQString(font.family());
  // A font sized in pixels reports a point size of -1, so its pixels are converted at 96 per inch:
  // 16 px gives 12 pt, and a result below 1 (such as 1 px → 0) becomes 1.
  f.Size = font.pointSize() > 0 ? font.pointSize() : std::max(1, font.pixelSize() * 72 / 96);
  f.Color = color;
  // Each of the four effects sets its own bit of the style mask.
  f.Style = static_cast<uint8_t>((font.bold() ? TVisuFont::fsBold : 0) | (font.italic() ? TVisuFont::fsItalic : 0) |
                                 (font.underline() ? TVisuFont::fsUnderline : 0) |
                                 (font.strikeOut() ? TVisuFont::fsStrikeOut : 0));
  return f;
}

TVisuFontField::TVisuFontField(QWidget* parent, const char* sample) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  Sample = new QLabel(TranslatedText(sample), this);
  Change = new QPushButton(TranslatedText("Ändern"), this);
  row->addWidget(Sample, 1);
  row->addWidget(Change);
  connect(Change, &QPushButton::clicked, this, [this] {
    QFontDialog dialog(VisuQFont(fFont), this);
    // The font dialog must be Qt's own widget dialog, because AddFontColorField looks for group
    // boxes and layouts among its children.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(TranslatedText("Schriftart"));
    auto* color = AddFontColorField(dialog);
    color->SetValue(fFont.Color);
    // A cancelled dialog changes nothing; on acceptance the chosen font and the colour box's
    // colour become the value together.
    if (dialog.exec() == QDialog::Accepted) SetValue(VisuFontFrom(dialog.selectedFont(), color->Value()));
  });
}

void TVisuFontField::SetValue(const TVisuFont& font) {
  fFont = font;
  Sample->setFont(VisuQFont(font));
  // The sample shows the font as the control will: in its colour.
  QPalette pal = Sample->palette();
  // QLabel draws its text in the WindowText role, so setting that role is what colours the sample.
  pal.setColor(QPalette::WindowText, VisuColor(font.Color));
  Sample->setPalette(pal);
}

// The controls paint their texts in the font's colour, and the font dialog is the only place to
// choose it: without a colour field there, every text kept the colour it was created with. The
// field stands among the effects, as in the font dialog of the platform the pages run on.
TVisuColorBox* AddFontColorField(QFontDialog& dialog) {
  // The box is made without a parent; adding its layout to the dialog reparents it there.
  auto* color = new TVisuColorBox;
  color->setObjectName(QStringLiteral("FontColor"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(TranslatedText("Farbe:")));
  row->addWidget(color, 1);
  // Takes the first group box that has a box layout and holds at least one check box, which is the
  // effects group with its strike-out and underline boxes.
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    auto* effects = qobject_cast<QBoxLayout*>(group->layout());
    if (effects && !group->findChildren<QCheckBox*>().isEmpty()) {
      effects->addLayout(row);
      return color;
    }
  }
  // Without such a group, the row is appended across every column of a grid layout, or otherwise
  // added to whatever layout the dialog has.
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid)
    grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
  else if (dialog.layout())
    dialog.layout()->addItem(row);
  return color;
}

// ---- common part --------------------------------------------------------------------------------

TVisuPropertyDialog::TVisuPropertyDialog(QWidget* control, const char* caption, QWidget* parent)
    : QDialog(parent), fControl(control) {
  setWindowTitle(TranslatedText(caption));
  auto* main = new QVBoxLayout(this);
  // The body sits above the position group; its zero margins line its groups up with the position
  // group.
  fBody = new QWidget(this);
  fBody->setLayout(new QVBoxLayout);
  fBody->layout()->setContentsMargins(0, 0, 0, 0);
  main->addWidget(fBody);
  auto* pos = new QGroupBox(TranslatedText(" Position "), this);
  fPosition = pos;
  auto* grid = new QGridLayout(pos);
  static const char* const kLabels[4] = {"Links:", "Oben:", "Breite:", "Höhe:"};
  // Tags 0 to 3 stand for left, top, width and height, laid out two per row: tag 3 lands in row 1,
  // with its label in column 2 and the spin in column 3.
  for (int tag = 0; tag < 4; ++tag) {
    auto* s = new TZCLSpinEdit(pos);
    s->SetMinValue(0);
    // Every position field is limited to 0 through 1000, and the rest of the dialog caps values at
    // the same 1000.
    s->SetMaxValue(1000);
    s->setMinimumWidth(80);
    // The edit keeps the height its font needs: the layout would squeeze the digits.
    s->AdjustHeight();
    s->setFixedHeight(s->height());
    grid->addWidget(new QLabel(TranslatedText(kLabels[tag]), pos), tag / 2, (tag % 2) * 2);
    grid->addWidget(s, tag / 2, (tag % 2) * 2 + 1);
    // Each spin edit carries its tag, so a change moves only the matching edge or size.
    s->OnChange = [this, tag](QObject*) { SpinChanged(tag); };
    Spin[static_cast<size_t>(tag)] = s;
  }
  main->addWidget(pos);
  auto* buttons = new QHBoxLayout;
  BtnOK = new QPushButton(TranslatedText("OK"), this);
  BtnCancel = new QPushButton(TranslatedText("Abbrechen"), this);
  BtnApply = new QPushButton(TranslatedText("Übernehmen"), this);
  buttons->addStretch(1);
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  buttons->addWidget(BtnApply);
  main->addLayout(buttons);
  BtnOK->setDefault(true);
  // OK applies the fields and then closes with result 1; Apply applies them without closing.
  connect(BtnOK, &QPushButton::clicked, this, [this] {
    Apply();
    done(1);
  });
  connect(BtnCancel, &QPushButton::clicked, this, &TVisuPropertyDialog::reject);
  connect(BtnApply, &QPushButton::clicked, this, [this] { Apply(); });
}

void TVisuPropertyDialog::Fill() {
  // Cleared because a dialog shown again after a reject would otherwise ignore every spin change.
  fClosing = false;
  // Taken before anything can move the control: these are the bounds Cancel restores.
  fBounds = fControl->geometry();
  // Any spin change reported while the fields are being loaded is ignored.
  fFilling = true;
  FillFields();
  fFilling = false;
  const int values[4] = {fBounds.left(), fBounds.top(), fBounds.width(), fBounds.height()};
  for (int tag = 0; tag < 4; ++tag) {
    // A value within the limit is only shown. A larger one is shown as 1000 and the control is
    // moved to match: a width of 1200 shows 1000 and the control becomes 1000 wide, while Cancel
    // still restores 1200 from fBounds.
    fFilling = values[tag] <= 1000;  // a value beyond the limit moves the control to it
    Spin[static_cast<size_t>(tag)]->SetValue(std::min(values[tag], 1000));
    if (values[tag] > 1000) SpinChanged(tag);
  }
  fFilling = false;
}

void TVisuPropertyDialog::SpinChanged(int tag) {
  if (fFilling || fClosing) return;
  // While the user types, the number may lie beyond the field's limits (up to the integer range):
  // the control goes no further than the limit that leaving the field will put in its place.
  TZCLSpinEdit* spin = Spin[static_cast<size_t>(tag)];
  // Typing 5000 into the width moves the control to 1000.
  const int v = std::clamp(spin->Value(), spin->MinValue(), spin->MaxValue());
  // Starts from the control's current geometry, so only the edge of this tag changes: moveLeft
  // keeps the width and setWidth keeps the left edge.
  QRect r = fControl->geometry();
  switch (tag) {
    case 0:
      r.moveLeft(v);
      break;
    case 1:
      r.moveTop(v);
      break;
    case 2:
      r.setWidth(v);
      break;
    default:
      r.setHeight(v);
      break;
  }
  // For square shapes a size change sets both sides; the other size spin mirrors the value under
  // fFilling, so its own change does not run back here. Example: width 40 on a circle gives 40×40.
  if (SquareLinked() && tag >= 2) {
    r.setWidth(v);
    r.setHeight(v);
    fFilling = true;
    Spin[tag == 2 ? 3 : 2]->SetValue(v);
    fFilling = false;
  }
  fControl->setGeometry(r);
}

void TVisuPropertyDialog::Apply() {
  // The fields are written first, so the repaint and the spin sync below both see the new state.
  ApplyFields();
  NoteChange();
  fControl->update();
  // The fields may have resized the control (a caption that needs room): the spin edits follow.
  const QRect r = fControl->geometry();
  const int values[4] = {r.left(), r.top(), r.width(), r.height()};
  // Values are capped at 1000 as in Fill, and the sync runs under fFilling so it does not move the
  // control again.
  fFilling = true;
  for (int tag = 0; tag < 4; ++tag) Spin[static_cast<size_t>(tag)]->SetValue(std::min(values[tag], 1000));
  fFilling = false;
  // When the subclass keeps bounds on apply, the applied geometry becomes what Cancel restores;
  // otherwise Cancel still returns to the bounds taken in Fill.
  if (KeepsBoundsOnApply()) fBounds = fControl->geometry();
}

// Only the geometry is restored; field values already written by Apply stay in the control.
void TVisuPropertyDialog::Cancel() { fControl->setGeometry(fBounds); }

void TVisuPropertyDialog::reject() {
  // "Abbrechen", Esc and closing the window all end here. The focused spin edit validates its
  // text when the window goes: that must not resize the control again.
  fClosing = true;
  Cancel();
  // Closes with result 2, which is not QDialog::Rejected (0); OK closes with 1.
  done(2);
}

// ---- design fields --------------------------------------------------------------------------------

void TVisuDesignFields::Build(QWidget* body, const char* fontGroup, const char* sample) {
  // Each state gets its own group, with the colour box and its text on one row.
  const auto state = [body](const char* caption, TVisuColorBox*& color, QLineEdit*& text) {
    QGroupBox* g = Group(body, caption);
    color = new TVisuColorBox(g);
    text = Edit(g);
    Grid(g)->addWidget(color, 0, 0);
    Grid(g)->addWidget(text, 0, 1);
  };
  state(" Status EIN", OnColor, OnText);
  state(" Status AUS", OffColor, OffText);
  state(" Status UNDEFINIERT", UndefColor, UndefText);
  QGroupBox* f = Group(body, fontGroup);
  Font = new TVisuFontField(f, sample);
  Row(f, nullptr, Font);
  QGroupBox* r = Group(body, " Rahmen ");
  FrameStyle = new QComboBox(r);
  // The entry index is cast to TFrameStyle, so the entries must follow that enumeration's order.
  for (const char* s : {"keiner", "versenkt", "erhaben"}) FrameStyle->addItem(TranslatedText(s));
  Row(r, nullptr, FrameStyle);
}

void TVisuDesignFields::Fill(const TVisuDesign& d, bool translated) {
  // When translated is set, the on and off texts are passed through TranslateText; the undefined
  // text never is.
  const auto text = [translated](const std::string& s) { return ToQString(translated ? TranslateText(s) : s); };
  OnColor->SetValue(d.OnColor());
  OffColor->SetValue(d.OffColor());
  UndefColor->SetValue(d.UndefColor());
  OnText->setText(text(d.OnText()));
  OffText->setText(text(d.OffText()));
  UndefText->setText(ToQString(d.UndefText()));
  Font->SetValue(d.Font());
  // The frame style's enumeration value selects the entry of the same index.
  FrameStyle->setCurrentIndex(static_cast<int>(d.FrameStyle()));
}

void TVisuDesignFields::Apply(TVisuDesign& d) const {
  d.SetOnColor(OnColor->Value());
  d.SetOffColor(OffColor->Value());
  d.SetUndefColor(UndefColor->Value());
  d.SetOnText(FromQString(OnText->text()));
  d.SetOffText(FromQString(OffText->text()));
  d.SetUndefText(FromQString(UndefText->text()));
  d.SetFont(Font->Value());
  // An index of -1 means no entry is selected, and the frame style is then left as it is.
  if (FrameStyle->currentIndex() >= 0) d.SetFrameStyle(static_cast<TFrameStyle>(FrameStyle->currentIndex()));
}

namespace {
// For these shapes the width and height spins are linked, so the control stays as wide as it is
// high.
bool IsSquareShape(const TVisuDesign& d) {
  return d.Shape() == TShapeType::stSquare || d.Shape() == TShapeType::stRoundSquare ||
         d.Shape() == TShapeType::stCircle;
}
}  // namespace

// ---- LED shapes -------------------------------------------------------------------------------------

TFrmDesign::TFrmDesign(QWidget* control, QWidget* parent) : TVisuPropertyDialog(control, "Eigenschaften", parent) {
  Fields.Build(Body(), " Zeichensatz ", "Beispiel");
}
// The cast relies on MakeVisuPropertyDialog having chosen this dialog from the widget's type.
void TFrmDesign::FillFields() { Fields.Fill(static_cast<TVisuControl*>(Control())->Design, true); }
void TFrmDesign::ApplyFields() { Fields.Apply(static_cast<TVisuControl*>(Control())->Design); }
bool TFrmDesign::SquareLinked() const { return IsSquareShape(static_cast<TVisuControl*>(Control())->Design); }

// ---- text indicator -------------------------------------------------------------------------------

TFrmTextIndicatorEditor::TFrmTextIndicatorEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenschaften bearbeiten", parent) {
  Fields.Build(Body(), " Schriftart ", "ABC abc");
  QGroupBox* g = Group(Body(), " Textattribute ");
  Row(g, "Text", CaptionText = Edit(g));
  Row(g, "Farbe", CaptionColor = new TVisuColorBox(g));
  CaptionPosition = new QComboBox(g);
  // The entry index is cast to TCaptionPos, so the four entries follow its order.
  for (const char* s : {"Links", "Oben", "Rechts", "Unten"}) CaptionPosition->addItem(TranslatedText(s));
  Row(g, "Position", CaptionPosition);
  Row(g, nullptr, CaptionTransparent = new QCheckBox(TranslatedText("Transparent"), g));
  Row(g, "Schriftart:", CaptionFont = new TVisuFontField(g, "Beispiel"));
}

void TFrmTextIndicatorEditor::FillFields() {
  auto* c = static_cast<TVisuTextIndicator*>(Control());
  Fields.Fill(c->Design, true);
  CaptionText->setText(ToQString(c->Caption.Caption()));
  CaptionColor->SetValue(c->Caption.Color());
  CaptionPosition->setCurrentIndex(static_cast<int>(c->Caption.Position()));
  CaptionTransparent->setChecked(c->Caption.Transparent());
  CaptionFont->SetValue(c->Caption.Font());
}

void TFrmTextIndicatorEditor::ApplyFields() {
  auto* c = static_cast<TVisuTextIndicator*>(Control());
  Fields.Apply(c->Design);
  c->Caption.SetCaption(FromQString(CaptionText->text()));
  c->Caption.SetColor(CaptionColor->Value());
  if (CaptionPosition->currentIndex() >= 0)
    c->Caption.SetPosition(static_cast<TCaptionPos>(CaptionPosition->currentIndex()));
  c->Caption.SetTransparent(CaptionTransparent->isChecked());
  c->Caption.SetFont(CaptionFont->Value());
}

bool TFrmTextIndicatorEditor::SquareLinked() const {
  return IsSquareShape(static_cast<TVisuTextIndicator*>(Control())->Design);
}

// ---- summary status -----------------------------------------------------------------------------

TFrmSummenStatusEditor::TFrmSummenStatusEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenschaften bearbeiten", parent) {
  Fields.Build(Body(), " Zeichensatz ", "Beispiel");
  QGroupBox* g = Group(Body(), " Rahmenattribute ");
  Row(g, "Text", CaptionText = Edit(g));
  Row(g, "Farbe:", CaptionColor = new TVisuColorBox(g));
  Row(g, "Schriftart:", CaptionFont = new TVisuFontField(g, "Beispiel"));
  QGroupBox* k = Group(Body(), " Zugewiesene Kanäle ");
  Channels = new QListWidget(k);
  // The list asks for its own menu, which offers deletion only while an entry is selected.
  Channels->setContextMenuPolicy(Qt::CustomContextMenu);
  Row(k, nullptr, Channels);
  connect(Channels, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* del = menu.addAction(TranslatedText("Kanal löschen"));
    del->setEnabled(Channels->currentItem() != nullptr);
    // The click point is in the viewport's coordinates, so it is mapped to the screen before the
    // menu opens there.
    if (menu.exec(Channels->viewport()->mapToGlobal(at)) == del) DeleteSelectedChannel();
  });
}

// This removes only the list entry; the channel itself goes on Apply, when it no longer has an
// entry.
void TFrmSummenStatusEditor::DeleteSelectedChannel() { delete Channels->currentItem(); }

void TFrmSummenStatusEditor::FillFields() {
  auto* c = static_cast<TSummenStatus*>(Control());
  // The design texts are shown as stored, not translated.
  Fields.Fill(c->Design, false);
  CaptionText->setText(ToQString(c->Caption));
  CaptionColor->SetValue(c->CaptionColor);
  CaptionFont->SetValue(c->CaptionFont);
  Channels->clear();
  for (const auto& item : c->Kanaele) {
    std::string name = item->Name.empty() ? item->Hint : item->Name;  // the designer keeps the name as hint
    // Line breaks inside the name become colons so each channel fits on one list line.
    std::replace(name.begin(), name.end(), '\r', ':');
    auto* entry = new QListWidgetItem(ToQString(name), Channels);
    // Stores the channel's address so that Apply can tell which channels still have an entry.
    entry->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.get())));
  }
}

void TFrmSummenStatusEditor::ApplyFields() {
  auto* c = static_cast<TSummenStatus*>(Control());
  Fields.Apply(c->Design);
  c->Caption = FromQString(CaptionText->text());
  c->CaptionColor = CaptionColor->Value();
  c->CaptionFont = CaptionFont->Value();
  // Collects the addresses of the entries still listed, so Apply only works for the control that
  // Fill loaded.
  std::vector<quintptr> kept;
  for (int i = 0; i < Channels->count(); ++i) kept.push_back(Channels->item(i)->data(Qt::UserRole).value<quintptr>());
  // Drops and frees each channel whose address is no longer listed, keeping the order of the rest.
  // If one of three channels was deleted in the list, only that one goes, and a second Apply
  // removes nothing more.
  std::erase_if(c->Kanaele, [&](const std::unique_ptr<TVisuDataCollectionItem>& item) {
    return std::find(kept.begin(), kept.end(), reinterpret_cast<quintptr>(item.get())) == kept.end();
  });
}

bool TFrmSummenStatusEditor::SquareLinked() const {
  return IsSquareShape(static_cast<TSummenStatus*>(Control())->Design);
}

// ---- navigation button -------------------------------------------------------------------------------

TFrmNavigationEditor::TFrmNavigationEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenschaften bearbeiten", parent) {
  QGroupBox* g = Group(Body(), " Beschriftung ");
  Row(g, "Beschriftung", CaptionText = Edit(g));
  Row(g, "Font", Font = new TVisuFontField(g, "Beispiel"));
}

void TFrmNavigationEditor::FillFields() {
  auto* c = static_cast<TNavigationButton*>(Control());
  CaptionText->setText(ToQString(c->Caption()));
  Font->SetValue(c->Font);
}

void TFrmNavigationEditor::ApplyFields() {
  auto* c = static_cast<TNavigationButton*>(Control());
  c->SetCaption(FromQString(CaptionText->text()));
  c->Font = Font->Value();
}

// ---- segment -------------------------------------------------------------------------------------

TFrmSegmentEditor::TFrmSegmentEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenschafte bearbeiten", parent) {
  QGroupBox* g = Group(Body(), " Segmenteigenschaften ");
  Pattern = new QComboBox(g);
  // The entry index is cast to TBrushStyle, so the entries follow that enumeration's order.
  for (const char* s :
       {"Ausgefüllt", "Transparent", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Gitter", "Diagonales Gitter"})
    Pattern->addItem(TranslatedText(s));
  Row(g, "Pattern:", Pattern);
  Row(g, "Farbe:", PatternColor = new TVisuColorBox(g));
  Row(g, nullptr, PatternOnMouse = new QCheckBox(TranslatedText("Patter zeigen wenn Maus über Segment"), g));
  // The preview is itself a segment control and holds the pending pattern, colour and hover
  // setting.
  Preview = new TSegmentControl(g);
  Preview->setFixedSize(120, 60);
  Row(g, "Vorschau:", Preview);
  // Every field change is passed to the preview at once, because ApplyFields reads the preview,
  // not the fields.
  connect(Pattern, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
  connect(PatternOnMouse, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  PatternColor->OnChange = [this] { UpdatePreview(); };
}

void TFrmSegmentEditor::UpdatePreview() {
  if (Pattern->currentIndex() >= 0) Preview->SetPattern(static_cast<TBrushStyle>(Pattern->currentIndex()));
  Preview->SetPatternColor(PatternColor->Value());
  Preview->SetPatternOnMouse(PatternOnMouse->isChecked());
}

void TFrmSegmentEditor::FillFields() {
  auto* c = static_cast<TSegmentControl*>(Control());
  Pattern->setCurrentIndex(static_cast<int>(c->Pattern()));
  PatternColor->SetValue(c->PatternColor());
  PatternOnMouse->setChecked(c->PatternOnMouse());
  // Called explicitly because setting a field to the value it already has emits no signal, which
  // would leave the preview showing its defaults.
  UpdatePreview();
}

void TFrmSegmentEditor::ApplyFields() {
  auto* c = static_cast<TSegmentControl*>(Control());
  // Copies from the preview, which the change connections and Fill keep equal to the fields.
  c->SetPattern(Preview->Pattern());
  c->SetPatternColor(Preview->PatternColor());
  c->SetPatternOnMouse(Preview->PatternOnMouse());
}

// ---- text -------------------------------------------------------------------------------------------

TFrmLabelEditor::TFrmLabelEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenschafte bearbeiten", parent) {
  QGroupBox* g = Group(Body(), " Eigenschaften ");
  Row(g, "Text", CaptionText = Edit(g));
  Row(g, "Farbe", Color = new TVisuColorBox(g));
  Row(g, nullptr, Transparent = new QCheckBox(TranslatedText("Transparent"), g));
  Row(g, "Font", Font = new TVisuFontField(g, "Beispiel"));
  // The check box goes into the position group on row 2, below the two spin rows, spanning all
  // four columns.
  AutoSize = new QCheckBox(TranslatedText("Automatische Breite"), PositionGroup());
  static_cast<QGridLayout*>(PositionGroup()->layout())->addWidget(AutoSize, 2, 0, 1, 4);
  // clicked fires only for the user, not for setChecked in FillFields, so filling the fields does
  // not switch the automatic width.
  connect(AutoSize, &QCheckBox::clicked, this, [this] { AutoSizeClicked(); });
}

void TFrmLabelEditor::AutoSizeClicked() {
  // Takes effect at once, without Apply, and the width and height spins are disabled while it is
  // on.
  static_cast<TVisuText*>(Control())->SetAutoSize(AutoSize->isChecked());
  NoteChange();  // "Abbrechen" restores the bounds, not the automatic width
  Spin[2]->setEnabled(!AutoSize->isChecked());
  Spin[3]->setEnabled(!AutoSize->isChecked());
}

void TFrmLabelEditor::FillFields() {
  auto* c = static_cast<TVisuText*>(Control());
  CaptionText->setText(ToQString(c->Caption()));
  Color->SetValue(c->Color);
  Transparent->setChecked(c->Transparent);
  Font->SetValue(c->Font);
  AutoSize->setChecked(c->AutoSize());
  Spin[2]->setEnabled(!c->AutoSize());
  Spin[3]->setEnabled(!c->AutoSize());
}

void TFrmLabelEditor::ApplyFields() {
  auto* c = static_cast<TVisuText*>(Control());
  c->Color = Color->Value();
  c->Transparent = Transparent->isChecked();
  c->Font = Font->Value();
  c->SetCaption(FromQString(CaptionText->text()));  // last: an automatic size follows the font
}

// ---- logger -------------------------------------------------------------------------------------------

TFrmLoggerEditor::TFrmLoggerEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenschaften bearbeiten", parent) {
  QGroupBox* g = Group(Body(), " Logging Optionen ");
  Row(g, nullptr, LogTime = new QCheckBox(TranslatedText("Datum / Uhrzeit  aufzeichnen"), g));
  Row(g, "Text für Einschaltflanke", OnText = Edit(g));
  Row(g, "Text für Ausschaltflanke", OffText = Edit(g));
  QGroupBox* a = Group(Body(), " Aufzeichnung ");
  Row(a, nullptr, Save = new QCheckBox(TranslatedText("Aktiv"), a));
  Row(a, "Loggeridentifikation:", Ident = Edit(a));
  QGroupBox* d = Group(Body(), " Design ");
  Row(d, "Hintergrundfarbe:", Color = new TVisuColorBox(d));
  Row(d, "Schriftart", Font = new TVisuFontField(d, "ABC abc"));
}

void TFrmLoggerEditor::FillFields() {
  auto* c = static_cast<TVisuLogger*>(Control());
  LogTime->setChecked(c->LoggerData.LogTime);
  OnText->setText(ToQString(c->LoggerData.OnText));
  OffText->setText(ToQString(c->LoggerData.OffText));
  Save->setChecked(c->LoggerData.Save);
  Ident->setText(ToQString(c->LoggerData.Ident));
  Color->SetValue(c->Color);
  Font->SetValue(c->Font);
}

void TFrmLoggerEditor::ApplyFields() {
  auto* c = static_cast<TVisuLogger*>(Control());
  c->LoggerData.LogTime = LogTime->isChecked();
  c->LoggerData.OnText = FromQString(OnText->text());
  c->LoggerData.OffText = FromQString(OffText->text());
  c->LoggerData.Save = Save->isChecked();
  c->LoggerData.Ident = FromQString(Ident->text());
  c->Color = Color->Value();
  c->Font = Font->Value();
  // Runs after colour and font are written so the control's look uses both.
  c->ApplyLook();
}

// ---- buttons -------------------------------------------------------------------------------------------

TFrmPositionEditor::TFrmPositionEditor(QWidget* control, QWidget* parent)
    : TVisuPropertyDialog(control, "Eigenscaften bearbeiten", parent) {
  QGroupBox* g = Group(Body(), " Eigenschaften ");
  Row(g, "Beschriftung:", CaptionText = Edit(g));
  Row(g, "Schriftart", Font = new TVisuFontField(g, "Beispiel"));
}

void TFrmPositionEditor::FillFields() {
  auto* c = static_cast<TVisuPushButton*>(Control());
  CaptionText->setText(ToQString(c->Caption()));
  // A button without a font of its own starts the field from its widget font, in the window-text
  // colour.
  Font->SetValue(c->Font() ? *c->Font() : VisuFontFrom(c->font(), TVisuColors::clWindowText));
}

void TFrmPositionEditor::ApplyFields() {
  auto* c = static_cast<TVisuPushButton*>(Control());
  c->SetCaption(FromQString(CaptionText->text()));
  c->SetFont(Font->Value());
  // Runs after caption and font are set, so the fit uses both.
  c->FitCaption();
}

// ---- choice of the dialog ------------------------------------------------------------------------

std::unique_ptr<TVisuPropertyDialog> MakeVisuPropertyDialog(TVisuComponent* control, QWidget* parent) {
  QWidget* w = control ? control->Self() : nullptr;
  // Neither a null control nor a control without a widget gets a dialog.
  if (!w) return nullptr;
  std::unique_ptr<TVisuPropertyDialog> d;
  // The first type test that matches picks the dialog, so the order matters for a widget whose
  // class derives from more than one of these; any other type yields nullptr.
  if (dynamic_cast<TVisuGraphicsControl*>(w))
    d = std::make_unique<TFrmDesign>(w, parent);
  else if (dynamic_cast<TSummenStatus*>(w))
    d = std::make_unique<TFrmSummenStatusEditor>(w, parent);
  else if (dynamic_cast<TNavigationButton*>(w))
    d = std::make_unique<TFrmNavigationEditor>(w, parent);
  else if (dynamic_cast<TSegmentControl*>(w))
    d = std::make_unique<TFrmSegmentEditor>(w, parent);
  else if (dynamic_cast<TVisuText*>(w))
    d = std::make_unique<TFrmLabelEditor>(w, parent);
  else if (dynamic_cast<TVisuLogger*>(w))
    d = std::make_unique<TFrmLoggerEditor>(w, parent);
  else if (dynamic_cast<TVisuTextIndicator*>(w))
    d = std::make_unique<TFrmTextIndicatorEditor>(w, parent);
  else if (dynamic_cast<TTeleButton*>(w) || dynamic_cast<TExitButton*>(w) || dynamic_cast<TVisuSTMConnectButton*>(w))
    d = std::make_unique<TFrmPositionEditor>(w, parent);
  // The form is translated first and filled second, so the fields end up holding the control's own
  // values.
  if (d) {
    TranslateForm(d.get());
    d->Fill();
  }
  return d;
}

// ---- function assignment ---------------------------------------------------------------------------

TFrmIndexFunction::TFrmIndexFunction(TZYNProjekt& project, IIndexTeleHandler& control, const TZYNBaseObject* object,
                                     QWidget* parent)
    : QDialog(parent), fProject(project), fControl(control) {
  setWindowTitle(TranslatedText("Funktionszuweisung"));
  auto* main = new QVBoxLayout(this);
  auto* hint = new QLabel(TranslatedText("Wählen Sie links eine Funktion und rechts einen Befehl aus und drücken Sie dann "
                             "\"Auswahl Verknüpfen\"."),
                          this);
  hint->setWordWrap(true);
  main->addWidget(hint);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(TranslatedText("Funktionen"), this));
  left->addWidget(Functions = new QListWidget(this));
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(TranslatedText("Verfügbare Befehle"), this));
  right->addWidget(Commands = new QListWidget(this));
  lists->addLayout(left);
  lists->addLayout(right);
  main->addLayout(lists);
  main->addWidget(BtnLink = new QPushButton(TranslatedText("Auswahl Verknüpfen"), this));
  main->addWidget(new QLabel(TranslatedText("Zugewiesene Verknüpfungen"), this));
  main->addWidget(Assigned = new QListWidget(this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtnApply = new QPushButton(TranslatedText("Übernehmen"), this));
  buttons->addWidget(BtnCancel = new QPushButton(TranslatedText("Abbrechen"), this));
  main->addLayout(buttons);
  connect(BtnLink, &QPushButton::clicked, this, [this] { LinkSelection(); });
  connect(BtnApply, &QPushButton::clicked, this, [this] {
    Apply();
    done(1);
  });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });

  // Indexes without info are skipped, so a list row need not equal the control's index number;
  // Apply matches by each copy's Index field instead.
  for (int i = 0; i < fControl.GetIndexCount(); ++i) {
    const TIndexInfo* info = fControl.GetIndexInfo(i);
    if (!info) continue;
    fCopies.push_back(*info);
    Functions->addItem(ToQString(info->IndexName));
  }

  // The object as the project knows it.
  TSteuermodul* stm = nullptr;
  TModul* modul = nullptr;
  const TKanal* target = nullptr;
  TKanalArt kind = TKanalArt::kaUnknown;
  // Resolves the object to its controller module, its channel and the kind of that channel; any
  // other type, a null object or an unknown name leaves no target.
  if (object) {
    const std::string& name = object->InternalName();
    if (dynamic_cast<const TEingang*>(object)) {
      target = fProject.FindEingang(name, &stm, &modul);
      kind = TKanalArt::kaEingang;
    } else if (dynamic_cast<const TAusgang*>(object)) {
      const TAusgang* out = fProject.FindAusgang(name, &stm, &modul);
      // The state of an output comes from the feedback channel of the same address.
      target = out && modul ? modul->FindRueckmeldung(out->Adresse()) : nullptr;
      kind = TKanalArt::kaRueckmeldung;
    } else if (dynamic_cast<const TUhr*>(object)) {
      target = fProject.FindUhr(name, &stm);
      kind = TKanalArt::kaUhr;
    } else if (dynamic_cast<const TMerker*>(object)) {
      target = fProject.FindMerker(name, &stm);
      kind = TKanalArt::kaMerker;
    }
  }
  fResolved = stm && target;
  // When unresolved, the dialog has no commands and an empty assigned list, so linking does
  // nothing.
  if (!fResolved) return;
  if (GBasisDaten) {
    TEAFunctionList* list = GBasisDaten->BefehlsListen.FindList(CommandListName(*target, true));
    // Names without a function in the list are skipped, so each Commands row matches fCommands at
    // the same position.
    for (const std::string& n : FillCommandList(*GBasisDaten, *target, true)) {
      const TEABaseFunction* f = list ? list->FindByDisplayName(n) : nullptr;
      if (!f) continue;
      fCommands.emplace_back(f->Command, n);
      Commands->addItem(ToQString(n));
    }
  }
  // Only inputs and feedback channels carry the module's bus key and shift; the other kinds get 0
  // for both.
  const bool withModule = kind == TKanalArt::kaEingang || kind == TKanalArt::kaRueckmeldung;
  for (TIndexInfo& copy : fCopies) {
    // Every copy gets the resolved addresses, linked or not, but only linked copies are written
    // back.
    copy.Steuermodul = stm->Adresse();
    copy.Kanal = target->Adresse();
    copy.KanalArt = kind;
    copy.Modul = withModule && modul ? modul->BusKey() : 0;
    copy.Shift = withModule && modul ? modul->EinShift : 0;
  }
  RebuildAssigned();
}

void TFrmIndexFunction::RebuildAssigned() {
  Assigned->clear();
  for (const TIndexInfo& c : fCopies)
    if (!c.CommandName.empty()) Assigned->addItem(ToQString(c.IndexName + " <--> " + c.CommandName));
}

void TFrmIndexFunction::LinkSelection() {
  const int f = Functions->currentRow();
  const int c = Commands->currentRow();
  // Both lists need a selection; linking a function again replaces its command.
  if (f < 0 || c < 0 || f >= static_cast<int>(fCopies.size()) || c >= static_cast<int>(fCommands.size())) return;
  fCopies[static_cast<size_t>(f)].Command = fCommands[static_cast<size_t>(c)].first;
  fCopies[static_cast<size_t>(f)].CommandName = fCommands[static_cast<size_t>(c)].second;
  RebuildAssigned();
}

void TFrmIndexFunction::Apply() {
  for (const TIndexInfo& copy : fCopies) {
    // Copies without a command are not written back.
    if (copy.CommandName.empty()) continue;
    for (int i = 0; i < fControl.GetIndexCount(); ++i) {
      TIndexInfo* info = fControl.GetIndexInfo(i);
      // Each info with the same Index takes the whole copy, including the addresses set in the
      // constructor.
      if (info && info->Index == copy.Index) info->Assign(copy);
    }
  }
  // The project is marked modified even if nothing was linked.
  fProject.Modified = true;
}

}  // namespace zyn
