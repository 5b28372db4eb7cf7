/*
 * Builds and runs two settings pages whose controls read from and write back to the global option
 * file. TFrOptionen lays out five tabs in code and routes every control change to ControlChanged,
 * which marks the page changed unless LoadOptions is filling the controls. FrameActivate loads the
 * stored values. OK saves through SaveOptions, which checks the typed folders before it touches
 * any option item and then writes the file with SaveOptionFile; Cancel asks first when something
 * was changed. TDisplayPreview only paints the display colours and raster that the page hands it,
 * and TFrBasisDaten enables its OK button on the first user edit and writes the company fields
 * back on OK.
 */
#include "frames/FrOptionen.h"

#include "frames/BusDeviceBox.h"

#include "frames/PageText.h"
#include "model/base/Cp1252.h"
#include "model/base/OptionFolders.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/controls/ZCLBrowseDlg.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLDockSpeedButton.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

// Returns false when there is no option file. A std::exception thrown while writing is shown as a
// translated error and also gives false, so true means WriteOptionFile returned without throwing.
bool SaveOptionFile() {
  if (!GOptionFile) return false;
  try {
    WriteOptionFile();
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
  return true;
}

namespace {

// Builds a titled group box with one radio button per item, adds it to the given layout and
// returns the button group, which the box owns. The ids follow the item order from 0, so
// "COM&1".."COM&4" get ids 0..3, and those ids are the values that are stored.
QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout* into, const char* name, const char* title,
                         std::initializer_list<const char*> items) {
  auto* box = new QGroupBox(PageText(title), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* b = new QRadioButton(PageText(item), box);
    layout->addWidget(b);
    group->addButton(b, id++);
  }
  into->addWidget(box);
  return group;
}

// An index that no button has, e.g. a stored value out of range, leaves the group's check state as
// it is.
void SetRadio(QButtonGroup* group, int index) {
  if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

// checkedId() is -1 while no button is checked; the clamp makes an unchecked group read as its
// first item, so 0 is what gets stored or previewed.
int Radio(QButtonGroup* group) { return std::max(0, group->checkedId()); }

// Option texts go through ToQString/FromQString in both directions, while paths use P, so a text
// is read back the same way it was saved.
QString Q(const std::string& ansi) { return ToQString(ansi); }
std::string A(const QLineEdit* e) { return FromQString(e->text()); }
// Paths are file names: UTF-8, never through the Windows-1252 converter.
QString P(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// ------------------------------------------------------------------------------------------------
// Preview

TDisplayPreview::TDisplayPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PBPreview"));
  setMinimumSize(240, 128);
}

// Scheme 1 gives the green-grey colours and any other scheme the white-blue ones; contrast 1 gives
// the lighter colour of each pair, any other contrast the darker one.
QColor TDisplayPreview::Background(int scheme, int contrast) {
  if (scheme == 1) return contrast == 1 ? QColor(165, 215, 205) : QColor(130, 180, 170);
  return contrast == 1 ? QColor(238, 238, 255) : QColor(205, 205, 220);
}

// The raster is a 12 x 16 pixel grid of dotted lines whose colour alternates, grey first and then
// black. For a height of 128 the horizontal lines run at y = 16, 32, … up to (128/16 + 1) * 16.
void TDisplayPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Background(Scheme, Contrast));
  if (!Raster) return;
  const int w = width(), h = height();
  for (int i = 0; i <= h / 16; ++i) {
    p.setPen(QPen(i % 2 == 0 ? QColor(128, 128, 128) : QColor(Qt::black), 1, Qt::DotLine));
    p.drawLine(1, (i + 1) * 16, w - 1, (i + 1) * 16);
  }
  for (int i = 0; i <= w / 12; ++i) {
    p.setPen(QPen(i % 2 == 0 ? QColor(128, 128, 128) : QColor(Qt::black), 1, Qt::DotLine));
    p.drawLine((i + 1) * 12, 1, (i + 1) * 12, h - 1);
  }
}

// ------------------------------------------------------------------------------------------------
// Options

TFrOptionen::TFrOptionen(QWidget* parent) : TProjectPage("FrOptionen", parent) {
  // One browse dialog is created for the page and reused by all six "..." buttons; BrowseClick
  // resets its captions and start folder on each use.
  BDLG = std::make_unique<TZCLBrowseDlg>(this);
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  ToolButton4 = MakePageButton(this, "ToolButton4", QStyle::SP_DialogOkButton, "Übernehmen");
  ToolButton5 = MakePageButton(this, "ToolButton5", QStyle::SP_DialogCancelButton, "Abbrechen");
  tools->addWidget(ToolButton4);
  tools->addWidget(ToolButton5);
  tools->addWidget(MakeStyleBox(this));
  tools->addStretch();
  layout->addLayout(tools);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(PageControl1, 1);

  // Every checkbox made here reports its toggles to ControlChanged, so a toggle made by
  // LoadOptions counts as no change while fLoading is set.
  const auto check = [this](QWidget* parent, QBoxLayout* into, const char* name, const char* caption) {
    auto* c = new QCheckBox(PageText(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    into->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this] { ControlChanged(); });
    return c;
  };
  // Spin edits get their range and a fixed 90 x 22 size, and their OnChange also goes to
  // ControlChanged.
  const auto spin = [this](QWidget* parent, const char* name, int min, int max) {
    auto* s = new TZCLSpinEdit(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->setFixedSize(90, 22);
    s->OnChange = [this](QObject*) { ControlChanged(); };
    return s;
  };
  const auto edit = [this](QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    connect(e, &QLineEdit::textChanged, this, [this] { ControlChanged(); });
    return e;
  };

  // "Allgemein"
  auto* general = new QWidget(PageControl1);
  auto* gl = new QHBoxLayout(general);
  auto* g1 = new QVBoxLayout;
  HTA = check(general, g1, "HTA", "Hilfetexte anzeigen");
  SAL = check(general, g1, "SAL", "Sicherheitsabfrage beim Löschen");
  FSU = check(general, g1, "FSU", "Funktionen sofort umbenennen");
  IPS = check(general, g1, "IPS", "Inhalt des Papierkorb speichern");
  // IPS is still loaded and saved, but the user cannot toggle it.
  IPS->setEnabled(false);
  ADE = check(general, g1, "ADE", "Projektdatenbank verwenden");
  KDE = check(general, g1, "KDE", "Kundendatenbank verwenden");
  GFX = check(general, g1, "GFX", "Grafische Elemente in Basisprogrammierung");
  AutoLogic = check(general, g1, "AutoLogic", "Automatische Logikprüfung");
  STEPOR = check(general, g1, "STEPOR", "POR an Eingangsmodule senden");
  Thumbs = check(general, g1, "Thumbs", "Leer Thumbs in Druckvorschau (schnell)");
  auto* update = new QGroupBox(PageText(" &Update- Status "), general);
  auto* ul = new QVBoxLayout(update);
  UPD = new QLabel(PageText("keine Updates installiert"), update);
  UPD->setObjectName(QStringLiteral("UPD"));
  ul->addWidget(UPD);
  g1->addWidget(update);
  g1->addStretch();
  auto* g2 = new QVBoxLayout;
  auto* fileMenu = new QGroupBox(PageText(" Dateimenü "), general);
  auto* fl = new QVBoxLayout(fileMenu);
  AUZ = check(fileMenu, fl, "AUZ", "Als Untermenü zeigen");
  VZA = check(fileMenu, fl, "VZA", "Pfadnamen anzeigen");
  FZE = check(fileMenu, fl, "FZE", "Fehlende Ziele entfernen");
  auto* admRow = new QHBoxLayout;
  admRow->addWidget(new QLabel(PageText("Anzahl der Dateien"), fileMenu));
  ADM = spin(fileMenu, "ADM", 0, 10);
  admRow->addWidget(ADM);
  fl->addLayout(admRow);
  fl->addWidget(new QLabel(PageText("die im Dateimenü") + QLatin1Char(' ') + PageText("angezeigt werden"), fileMenu));
  g2->addWidget(fileMenu);
  auto* random = new QGroupBox(PageText(" Zufallszeiten der Simulation"), general);
  auto* rl = new QGridLayout(random);
  // ZFMax starts at 1800 only until LoadOptions sets the stored value; MinChanged later raises its
  // lower bound above ZFMin.
  ZFMin = spin(random, "ZFMin", 0, 1800);
  ZFMax = spin(random, "ZFMax", 0, 7200);
  ZFMax->SetValue(1800);
  rl->addWidget(new QLabel(PageText("Mindestzeit:"), random), 0, 0);
  rl->addWidget(ZFMin, 0, 1);
  rl->addWidget(new QLabel(PageText("Sek."), random), 0, 2);
  rl->addWidget(new QLabel(PageText("Maximalzeit:"), random), 1, 0);
  rl->addWidget(ZFMax, 1, 1);
  rl->addWidget(new QLabel(PageText("Sek."), random), 1, 2);
  // The minimum is applied to ZFMax before the change is recorded, so the maximum can never be
  // left below minimum + 1.
  ZFMin->OnChange = [this](QObject*) {
    MinChanged();
    ControlChanged();
  };
  g2->addWidget(random);
  g2->addStretch();
  gl->addLayout(g1);
  gl->addLayout(g2);
  PageControl1->addTab(general, PageText("Allgemein"));

  // "Verzeichnisse": each path edit at a fixed place with its browse button docked at its right.
  auto* folders = new QWidget(PageControl1);
  const char* labels[] = {"Pfad zu den P&rojektdateien:", "Pfad zu den &Datenbanken:", "Pfad zu den &Systemdaten:",
                          "Pfad zu den &Plugins:",        "Pfad zu den &Downloads:",   "Pfad zu den &Grafiken:"};
  const char* names[] = {"PPE", "DPE", "BPE", "IPE", "LPE", "LPG"};
  TZCLEdit** edits[] = {&PPE, &DPE, &BPE, &IPE, &LPE, &LPG};
  QFont pathFont = font();
  pathFont.setPointSize(8);
  pathFont.setBold(true);
  for (int i = 0; i < 6; ++i) {
    // Rows are 32 pixels apart from y = 16, so the six edits sit at 16, 48, …, 176. The labels
    // take x 8..174 and the edits start at x 176.
    const int top = 16 + i * 32;
    auto* e = new TZCLEdit(folders);
    e->setObjectName(QString::fromLatin1(names[i]));
    e->setFont(pathFont);
    e->Bevel().SetMode(bmWindows);
    e->SetAutoSelect(true);
    e->Caret().SetBlinkRate(530);
    e->setGeometry(176, top, 246, 21);
    // The paths share their start ("/home/.../share/ZYN..."): the edit shows where each one ends.
    e->SetShowEndUnfocused(true);
    e->OnChange = [this](QObject*) { ControlChanged(); };
    *edits[i] = e;
    auto* label = new QLabel(PageText(labels[i]), folders);
    label->setBuddy(e);  // the "&" marks the key that goes to the edit
    label->setGeometry(8, top, 166, 21);
    auto* b = new TZCLDockSpeedButton(folders);
    b->setObjectName(QStringLiteral("ZCLDockSpeedButton%1").arg(i + 1));
    // The tag is the row index, and BrowseClick uses it to pick the title pair and the edit in the
    // same PPE..LPG order.
    b->SetTag(i);
    b->OnClick = [this](QObject* sender) { BrowseClick(static_cast<TZCLDockSpeedButton*>(sender)->Tag()); };
    // Beside its edit (right, one pixel apart, as high as the edit); it follows the edit's
    // place, size, enabling and visibility, and a press focuses the edit first.
    b->SetControl(e);
    BrowseButtons[static_cast<size_t>(i)] = b;
  }
  PAL = new QCheckBox(PageText("Plugins automatisch laden"), folders);
  PAL->setObjectName(QStringLiteral("PAL"));
  connect(PAL, &QCheckBox::toggled, this, [this] { ControlChanged(); });
  PAL->adjustSize();
  // It is placed under the sixth row: 16 + 6 * 32 + 4 = 212, at the edits' left edge.
  PAL->move(176, 16 + 6 * 32 + 4);
  // The minimum height makes room for seven rows plus a margin: 16 + 7 * 32 + 8 = 248.
  folders->setMinimumSize(460, 16 + 7 * 32 + 8);
  PageControl1->addTab(folders, PageText("Verzeichnisse"));

  // "Übertragung"
  auto* transfer = new QWidget(PageControl1);
  auto* tl = new QVBoxLayout(transfer);
  auto* radios = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // Source ids 0..3 stand for COM1..COM4 and target ids for the three bus accesses in list order;
  // SaveOptions stores these ids as they are.
  GBSource = RadioGroup(transfer, left, "GBSource", " &PC - Schnittstelle ", {"COM&1", "COM&2", "COM&3", "COM&4"});
  GBTarget = RadioGroup(transfer, right, "GBTarget", " Buszugang ",
                        {"ZYN &Steuermodul", "ZYN &RS485 Adapter", "ZYN RS485 &Automatikadapter"});
  radios->addLayout(left);
  radios->addLayout(right);
  tl->addLayout(radios);
  // The serial device of the bus (its own box: the list of devices and free text).
  DeviceBox = new TBusDeviceBox(transfer);
  DeviceBox->OnChange = [this] { ControlChanged(); };
  tl->addWidget(DeviceBox);
  auto* tf = new QFormLayout;
  // The ranges are the ones the labels state.
  AWA = spin(transfer, "AWA", 0, 100);
  MTA = spin(transfer, "MTA", 50, 5000);
  MTP = spin(transfer, "MTP", 1, 500);
  tf->addRow(PageText("Anzahl &Wiederholungen bis zum Abbruch der Übertragung"), AWA);
  tf->addRow(PageText("Max. Wartezeit für &Quittung auf ein Telegramm ( 50 bis 5000 ms )"), MTA);
  tf->addRow(PageText("Minimale &Pause zwischen zwei Telegrammen ( 1 bis 500 ms )"), MTP);
  tl->addLayout(tf);
  SFA = check(transfer, tl, "SFA", "Nur in der Programmierung verwendete Module suchen");
  tl->addStretch();
  // idClicked comes only from user clicks, not from setChecked, so SetRadio in LoadOptions marks
  // nothing changed.
  for (QButtonGroup* g : {GBSource, GBTarget}) connect(g, &QButtonGroup::idClicked, this, [this] { ControlChanged(); });
  PageControl1->addTab(transfer, PageText("Übertragung"));

  // "Display"
  auto* display = new QWidget(PageControl1);
  auto* dl = new QHBoxLayout(display);
  auto* d1 = new QVBoxLayout;
  RGColor = RadioGroup(display, d1, "RGColor", " Farbschema ", {"weißblau/schwarz", "grüngrau/schwarz"});
  RGKon = RadioGroup(display, d1, "RGKon", " Kontrast ", {"normal", "stark"});
  CBRaster = check(display, d1, "CBRaster", "Positionierungsraster anzeigen");
  auto* texts = new QGroupBox(PageText(" Standardvariablentexte "), display);
  auto* txl = new QFormLayout(texts);
  EdEinText = edit(texts, "EdEinText");
  EdAusText = edit(texts, "EdAusText");
  txl->addRow(PageText("Ein:"), EdEinText);
  txl->addRow(PageText("Aus:"), EdAusText);
  d1->addWidget(texts);
  auto* nav = new QGroupBox(PageText(" Vorgabetexte für Navigationstasten "), display);
  auto* nl = new QFormLayout(nav);
  EdNext = edit(nav, "EdNext");
  EdPrev = edit(nav, "EdPrev");
  // The default texts for the navigation keys are limited to 8 characters.
  EdNext->setMaxLength(8);
  EdPrev->setMaxLength(8);
  nl->addRow(PageText("nächsten Bildschirm:"), EdNext);
  nl->addRow(PageText("vorherigen Bildschirm:"), EdPrev);
  d1->addWidget(nav);
  d1->addStretch();
  dl->addLayout(d1);
  PBPreview = new TDisplayPreview(display);
  dl->addWidget(PBPreview, 0, Qt::AlignTop);
  // The preview follows the controls at once, before anything is saved: scheme and contrast come
  // from the radio ids (an unchecked group counts as 0) and the raster from the checkbox.
  const auto redraw = [this] {
    PBPreview->Scheme = Radio(RGColor);
    PBPreview->Contrast = Radio(RGKon);
    PBPreview->Raster = CBRaster->isChecked();
    PBPreview->update();
    ControlChanged();
  };
  for (QButtonGroup* g : {RGColor, RGKon}) connect(g, &QButtonGroup::idClicked, this, redraw);
  connect(CBRaster, &QCheckBox::toggled, this, redraw);
  PageControl1->addTab(display, PageText("Display"));

  // "Internet"
  auto* internet = new QWidget(PageControl1);
  auto* il = new QFormLayout(internet);
  WWWE = edit(internet, "WWWE");
  FTPE = edit(internet, "FTPE");
  EMailServer = edit(internet, "EMailServer");
  il->addRow(PageText("&Homepage ZORV:"), WWWE);
  il->addRow(PageText("&FTP Adresse für Updates:"), FTPE);
  il->addRow(PageText("Postausgangsserver") + QLatin1Char(' ') + PageText("für Supportanfragen:"), EMailServer);
  SupportAddress = edit(internet, "SupportAddress");
  il->addRow(PageText("Support-Adresse:"), SupportAddress);
  ProxyGroup = new QGroupBox(PageText(" Proxyserver "), internet);
  auto* pl = new QFormLayout(ProxyGroup);
  auto* proxyChecks = new QVBoxLayout;
  CBFTP = check(ProxyGroup, proxyChecks, "CBFTP", "Proxyserver verwenden");
  pl->addRow(proxyChecks);
  FTPProxy = edit(ProxyGroup, "FTPProxy");
  FTPPort = spin(ProxyGroup, "FTPPort", 0, 65535);
  WWWProxy = edit(ProxyGroup, "WWWProxy");
  pl->addRow(PageText("FTP Proxy:"), FTPProxy);
  pl->addRow(PageText("Port:"), FTPPort);
  pl->addRow(PageText("HTTP Proxy:"), WWWProxy);
  // The proxy fields are loaded and saved, but the whole group stays disabled for the user.
  ProxyGroup->setEnabled(false);
  il->addRow(ProxyGroup);
  PageControl1->addTab(internet, PageText("Internet"));

  connect(ToolButton4, &QToolButton::clicked, this, [this] { OKClick(); });
  connect(ToolButton5, &QToolButton::clicked, this, [this] { CancelClick(); });
  fChanged = false;  // the design values set above are no change of the user's
}

TFrOptionen::~TFrOptionen() = default;

// Each activation reloads every control from the option file, so values typed but not saved before
// the page was left are replaced by the stored ones.
void TFrOptionen::FrameActivate() {
  LoadStyle();
  LoadOptions();
  EMailServer->setEnabled(true);
}

void TFrOptionen::FrameDeactivate() {
  if (IMessageHandler* h = GetMessageHandler()) h->RefreshRecentList();
}

// fChanged only records user edits, since changes made while LoadOptions runs are ignored;
// CancelClick reads it to decide whether to ask.
void TFrOptionen::ControlChanged() {
  if (!fLoading) fChanged = true;
}

// The maximum must stay strictly above the minimum. With ZFMin at 600, ZFMax gets the lower bound
// 601, and a value of 300 is raised to 601.
void TFrOptionen::MinChanged() {
  const int min = ZFMin->Value() + 1;
  ZFMax->SetMinValue(min);
  if (ZFMax->Value() < min) ZFMax->SetValue(min);
}

// Load, save and the folder check share this table, so each edit always maps to the same path
// index.
std::array<std::pair<TZCLEdit*, int>, 6> TFrOptionen::FolderEdits() const {
  return {{{PPE, poProjectPath},
           {DPE, poDatabasePath},
           {BPE, poSystemPath},
           {IPE, poPluginPath},
           {LPE, poDownloadPath},
           {LPG, poGfxPath}}};
}

// Without an option file the controls keep their current values. fLoading stays set for the whole
// fill, so none of the signals below mark the page changed.
void TFrOptionen::LoadOptions() {
  if (!GOptionFile) return;
  fLoading = true;
  TZYNOptionen& o = GOptionFile->Optionen();
  const TOptionItem& op = o.Optionen->First();
  const std::pair<QCheckBox*, bool> checks[] = {{HTA, op.ShowHint},        {SAL, op.ConfirmDelete},
                                                {FSU, op.DirectRename},    {IPS, op.SaveTrash},
                                                {ADE, op.AutoInsertDB},    {KDE, op.AutoInsertKD},
                                                {GFX, op.GfxPrgTree},      {AutoLogic, GetBoolOption(boLogicTest)},
                                                {STEPOR, op.EMDPOR},       {Thumbs, op.PlainThumbs},
                                                {PAL, op.AutoloadPlugins}, {SFA, op.ProgModules}};
  for (const auto& [c, v] : checks) c->setChecked(v);
  UPD->setText(Q(o.Update->First().Status));
  const TFileMenuItem& fm = o.FileMenu->First();
  AUZ->setChecked(fm.ShowAsSubmenu);
  VZA->setChecked(fm.ShowFolder);
  FZE->setChecked(fm.DeleteTarget);
  ADM->SetValue(fm.MaxItems);
  ZFMin->SetValue(GetIntOption(ioRandomMin));
  // MinChanged runs between the two values, so ZFMax already has the loaded minimum + 1 as its
  // lower bound when the stored maximum is set.
  MinChanged();
  ZFMax->SetValue(GetIntOption(ioRandomMax));
  // Paths are read with P as UTF-8 and written back with toStdString, so non-ASCII folder names
  // survive a load and save unchanged.
  for (const auto& [edit, index] : FolderEdits()) edit->SetText(P(o.Path->First().GetPath(index)));
  const TSerialPortItem& sp = o.SerialPort->First();
  SetRadio(GBSource, sp.Source);
  SetRadio(GBTarget, sp.Target);
  DeviceBox->SetDevice(sp.DevicePath);
  AWA->SetValue(sp.MaxRepeat);
  MTA->SetValue(sp.MaxTimeout);
  MTP->SetValue(sp.MinPause);
  const TDisplayItem& d = o.Display->First();
  SetRadio(RGColor, d.DispColor);
  SetRadio(RGKon, d.DispKontrast);
  CBRaster->setChecked(d.RasterOn);
  EdEinText->setText(Q(d.DefaultOnText));
  EdAusText->setText(Q(d.DefaultOffText));
  EdNext->setText(Q(d.DefaultForward));
  EdPrev->setText(Q(d.DefaultBack));
  // The preview takes scheme and contrast from the radios, which fall back to 0 when the stored
  // value matched no button, and the raster straight from the stored value.
  PBPreview->Scheme = Radio(RGColor);
  PBPreview->Contrast = Radio(RGKon);
  PBPreview->Raster = d.RasterOn;
  PBPreview->update();
  const TInternetItem& in = o.Internet->First();
  WWWE->setText(Q(in.WWWAddress));
  FTPE->setText(Q(in.FTPAddress));
  EMailServer->setText(Q(in.MailServer));
  SupportAddress->setText(Q(in.SupportAddress));
  CBFTP->setChecked(in.UseProxy);
  FTPProxy->setText(Q(in.FTPProxy));
  WWWProxy->setText(Q(in.WWWProxy));
  FTPPort->SetValue(in.FTPPort);
  fLoading = false;
}

// The folder check comes first and returns before any option item is assigned, so a rejected
// folder leaves every in-memory option as it was. After that all items are overwritten from the
// controls and the file is written.
bool TFrOptionen::SaveOptions() {
  if (!GOptionFile) return false;
  TZYNOptionen& o = GOptionFile->Optionen();
  // The folders typed must exist (or be made) before anything is taken over.
  TPathItem folders;
  for (const auto& [edit, index] : FolderEdits()) folders.SetPath(index, edit->Text().toStdString());
  // EnsureOptionFolders checks the typed folders against the option file name and may create them;
  // a non-empty problem text is shown and aborts the save.
  if (const std::string problems = FolderProblemsText(EnsureOptionFolders(folders, OptionFileName()));
      !problems.empty()) {
    TranslatedMessageDlg(problems, mtError, mbOK);
    return false;
  }
  TOptionItem& op = o.Optionen->First();
  op.ShowHint = HTA->isChecked();
  op.ConfirmDelete = SAL->isChecked();
  op.DirectRename = FSU->isChecked();
  op.SaveTrash = IPS->isChecked();
  op.AutoInsertDB = ADE->isChecked();
  op.AutoInsertKD = KDE->isChecked();
  op.GfxPrgTree = GFX->isChecked();
  op.EMDPOR = STEPOR->isChecked();
  op.PlainThumbs = Thumbs->isChecked();
  op.AutoloadPlugins = PAL->isChecked();
  op.ProgModules = SFA->isChecked();
  SetBoolOption(boLogicTest, AutoLogic->isChecked());
  o.Update->First().Status = FromQString(UPD->text());
  TFileMenuItem& fm = o.FileMenu->First();
  fm.ShowAsSubmenu = AUZ->isChecked();
  fm.ShowFolder = VZA->isChecked();
  fm.DeleteTarget = FZE->isChecked();
  fm.MaxItems = ADM->Value();
  SetIntOption(ioRandomMin, ZFMin->Value());
  SetIntOption(ioRandomMax, ZFMax->Value());
  TPathItem& path = o.Path->First();
  // The stored paths are copied from the set that passed the check, not read from the edits again,
  // so what is stored is exactly what was validated.
  for (int index = poSystemPath; index <= poGfxPath; ++index) path.SetPath(index, folders.GetPath(index));
  TSerialPortItem& sp = o.SerialPort->First();
  sp.Source = Radio(GBSource);
  sp.Target = Radio(GBTarget);
  sp.DevicePath = DeviceBox->Device();
  sp.MaxRepeat = AWA->Value();
  sp.MaxTimeout = MTA->Value();
  sp.MinPause = MTP->Value();
  TDisplayItem& d = o.Display->First();
  d.DispColor = Radio(RGColor);
  d.DispKontrast = Radio(RGKon);
  d.RasterOn = CBRaster->isChecked();
  d.DefaultOnText = A(EdEinText);
  d.DefaultOffText = A(EdAusText);
  d.DefaultForward = A(EdNext);
  d.DefaultBack = A(EdPrev);
  TInternetItem& in = o.Internet->First();
  in.WWWAddress = A(WWWE);
  in.FTPAddress = A(FTPE);
  in.MailServer = A(EMailServer);
  // Only the support address is trimmed; every other text is stored as typed.
  in.SupportAddress = FromQString(SupportAddress->text().trimmed());
  in.UseProxy = CBFTP->isChecked();
  in.FTPProxy = A(FTPProxy);
  in.WWWProxy = A(WWWProxy);
  in.FTPPort = FTPPort->Value();
  // The in-memory options are already updated at this point, so a failed write returns false with
  // the new values kept in memory.
  return SaveOptionFile();
}

// On a failed save nothing else happens and the page keeps the typed values; only a successful
// save notifies the message handler.
void TFrOptionen::OKClick() {
  if (!SaveOptions()) return;  // the page stays with the values typed
  if (IMessageHandler* h = GetMessageHandler()) h->NotifyProjectState(3, 0);
}

// Without changes the page is left at once. Otherwise an answer of 2 keeps the page open, 6 saves
// first and stays when saving fails, and any other answer leaves without saving.
void TFrOptionen::CancelClick() {
  if (fChanged) {
    const int answer = TranslatedMessageDlg(TranslateText(Ansi("Die Optionen wurden geändert.")) + "\r" +
                                                TranslateText(Ansi("Sollen die Änderungen übernommen werden?")),
                                            mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == 2) return;
    if (answer == 6 && !SaveOptions()) return;
  }
  if (IMessageHandler* h = GetMessageHandler()) h->NotifyProjectState(3, 0);
}

// Tags outside 0..5 do nothing. The tag selects both the dialog's title pair and the edit, and the
// edit's text changes only when the dialog returns true.
void TFrOptionen::BrowseClick(int tag) {
  static const char* const kTitles[][2] = {
      {"Projektverzeichnis wählen", "Wählen Sie hier das Verzeichnis in dem die Projektdaten gespeichert werden."},
      {"Datenbankverzeichnis wählen", "Bitte wählen Sie das Verzeichnis in dem die ZYN- Datenbanken gespeichert sind."},
      {"Verzeichnis der ZYN- Systemdaten wählen",
       "Bitte wählen Sie das Verzeichnis in dem die ZYN- Systemdaten gespeichert sind."},
      {"Verzeichnis der Plugins wählen", "Bitte wählen Sie das Verzeichnis in dem die ZYN- Plugins gespeichert sind."},
      {"Downloadverzeichnis wählen",
       "Bitte wählen Sie hier ein Verzeichnis in dem die heruntergeladenenen Updatedateien gespeichert werden."},
      {"Grafikverzeichnis wählen",
       "Bitte wählen Sie hier ein Verzeichnis in dem die Grafiken für das Display gespeichert werden."},
  };
  TZCLEdit* const edits[] = {PPE, DPE, BPE, IPE, LPE, LPG};
  if (tag < 0 || tag > 5) return;
  BDLG->SetCaptionTitle(PageText(kTitles[tag][0]));
  BDLG->SetCaption(PageText(kTitles[tag][1]));
  // Each "..." opens at the folder of its own edit, not at the one chosen last for another edit:
  // with OK offered at once over a preselected folder, Enter would otherwise put, say, the
  // download folder into the project folder's edit.
  BDLG->SetSelectedFolder(edits[tag]->Text());
  if (BDLG->Execute(window())) edits[tag]->SetText(BDLG->SelectedFolder());
}

// ------------------------------------------------------------------------------------------------
// Company data

TFrBasisDaten::TFrBasisDaten(QWidget* parent) : TProjectPage("FrBasisDaten", parent) {
  // BtnOK stays disabled until the first user edit after construction; FrameActivate fills the
  // fields with fLoading set, so loading alone never enables it.
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  BtnOK = MakePageButton(this, "BtnOK", QStyle::SP_DialogSaveButton, "Übernehmen");
  BtnOK->setEnabled(false);
  tools->addWidget(BtnOK);
  tools->addWidget(MakeStyleBox(this));
  tools->addStretch();
  layout->addLayout(tools);
  auto* tabs = new QTabWidget(this);
  auto* tab = new QWidget(tabs);
  auto* tl = new QVBoxLayout(tab);
  auto* hint = new QLabel(PageText("Tragen Sie bitte in dieses Formular Ihre Firmendaten ein. Alle Einträge die in "
                                   "fetter Schrift dargestellt sind werden beim Drucken des Projektes verwendet!"),
                          tab);
  hint->setWordWrap(true);
  tl->addWidget(hint);
  auto* form = new QFormLayout;
  tl->addLayout(form);
  struct TRow {
    QLineEdit** Edit;
    const char* Name;
    const char* Label;
    bool Bold;
  };
  // The bold rows are the entries that the hint text says are used when the project is printed;
  // the flag only sets their label font.
  const TRow rows[] = {{&B1, "B1", "Firma Zeile 1:", true}, {&B2, "B2", "Firma Zeile 2:", false},
                       {&B3, "B3", "Bearbeiter:", false},   {&B4, "B4", "Straße:", true},
                       {&B5, "B5", "PLZ:", true},           {&B6, "B6", "Ort:", true},
                       {&B7, "B7", "Telefon:", true},       {&B9, "B9", "EMail:", false}};
  for (const TRow& r : rows) {
    *r.Edit = AddFormEdit(tab, r.Name, form, r.Label);
    if (r.Bold) {
      auto* label = qobject_cast<QLabel*>(form->labelForField(*r.Edit));
      QFont f = label->font();
      f.setBold(true);
      label->setFont(f);
    }
    connect(*r.Edit, &QLineEdit::textChanged, this, [this] {
      if (!fLoading) BtnOK->setEnabled(true);
    });
    // Return moves focus to the next field instead of taking over the values.
    connect(*r.Edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }
  B10 = AddFormMemo(tab, "B10", form, "Notizen:");
  connect(B10, &QPlainTextEdit::textChanged, this, [this] {
    if (!fLoading) BtnOK->setEnabled(true);
  });
  tabs->addTab(tab, PageText("Firmendaten"));
  layout->addWidget(tabs, 1);
  connect(BtnOK, &QToolButton::clicked, this, [this] { OKClick(); });
}

// The fields are filled with fLoading set so that their textChanged signals leave BtnOK as it is;
// without an option file the fields keep their current text.
void TFrBasisDaten::FrameActivate() {
  LoadStyle();
  if (!GOptionFile) return;
  fLoading = true;
  const TUserBasisDaten& b = GOptionFile->Optionen().BasisDaten->First();
  const std::pair<QLineEdit*, const std::string*> fields[] = {{B1, &b.Firma1},  {B2, &b.Firma2}, {B3, &b.Bearbeiter},
                                                              {B4, &b.Strasse}, {B5, &b.PLZ},    {B6, &b.Ort},
                                                              {B7, &b.Telefon}, {B9, &b.email}};
  for (const auto& [e, v] : fields) e->setText(Q(*v));
  B10->setPlainText(Q(b.Bemerkungen));
  fLoading = false;
}

void TFrBasisDaten::FrameDeactivate() {
  // Leaving the page stores the style box's state as frame option 0 under this page's name.
  if (FStyle) SetFrameOption(PageName(), 0, FStyle->isChecked());
}

// All nine fields are written into the company data item before the file is saved. A failed save
// returns false with the in-memory item already changed and the page still shown; success clears
// the current frame through the message handler.
bool TFrBasisDaten::OKClick() {
  if (!GOptionFile) return false;
  TUserBasisDaten& b = GOptionFile->Optionen().BasisDaten->First();
  b.Firma1 = A(B1);
  b.Firma2 = A(B2);
  b.Bearbeiter = A(B3);
  b.Strasse = A(B4);
  b.PLZ = A(B5);
  b.Ort = A(B6);
  b.Telefon = A(B7);
  b.email = A(B9);
  b.Bemerkungen = FromQString(B10->toPlainText());
  if (!SaveOptionFile()) return false;
  if (IMessageHandler* h = GetMessageHandler()) h->ClearCurrentFrame();
  return true;
}

}  // namespace zyn
