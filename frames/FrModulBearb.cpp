#include "frames/FrModulBearb.h"

#include "display/DispObserver.h"
#include "frames/FrmModulWahl.h"
#include "frames/ListPage.h"
#include "frames/PageText.h"
#include "logic/LogicDialogs.h"
#include "model/BasisDaten.h"
#include "model/GlobalRoutines.h"
#include "model/Gruppe.h"
#include "model/Kennlinien.h"
#include "model/ModelText.h"
#include "model/ModulClassList.h"
#include "model/UniqueNames.h"
#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/GlobalGui.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/WidgetText.h"
#include "widgets/common/ZYNDipswitch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

const TObjectPageTexts kModulTexts{"",
                                   "",
                                   64,
                                   "Module (%3.3d/%3.3d)",
                                   "Die Moduldaten wurden geändert.",
                                   "Soll das Modul \"%s\" wirklich gelöscht werden",
                                   // A deleted module keeps its internal name and its channels' names in the
                                   // registry: tool slots, display objects and visualisation bindings name them by
                                   // their internal names, and a name given back could be handed to a later
                                   // module, whose channel such a stale binding would then show and switch.
                                   false,
                                   true,
                                   3,
                                   "Neues Modul anlegen",
                                   "Mit dem Modul gehen:"};

TKanal* ChannelAt(TModul& m, int list, int index) {
  switch (list) {
    case 0:
      return m.Eingaenge().GetItem(index);
    case 1:
      return m.Ausgaenge().GetItem(index);
    default:
      return m.Rueckmeldungen().GetItem(index);
  }
}

int ChannelCount(const TModul& m, int list) {
  switch (list) {
    case 0:
      return m.Eingaenge().Count();
    case 1:
      return m.Ausgaenge().Count();
    default:
      return m.Rueckmeldungen().Count();
  }
}

const void* ClassData(const QTreeWidgetItem* node) { return node->data(0, Qt::UserRole + 1).value<void*>(); }

// The channel grids: the channel text column is this wide, or as wide as its texts need in a larger
// font; the names take the rest.
constexpr int kChannelTextWidth = 60;

int ChannelTextWidth(TMKGrid& grid) {
  int width = kChannelTextWidth;
  for (int r = 0; r < grid.RowCount(); ++r) {
    const QFont font = r == 0 ? grid.HeaderFont() : grid.font();
    width = std::max(width, QFontMetrics(font).horizontalAdvance(grid.Cells(1, r)) + 8);
  }
  return width;
}

// The settings of one dimmer output: side 0 is channel 1 (left), side 1 channel 2 (right).
struct TDimmerSide {
  int32_t& SoftStart;
  int32_t& Kennlinie;
  std::string& Rem;
};

TDimmerSide SideOf(TDimmerDaten& data, int side) {
  if (side == 0) return {data.LeftSoftStart, data.LeftKennlinie, data.LeftRem};
  return {data.RightSoftStart, data.RightKennlinie, data.RightRem};
}

// Checks the button with the id and no other; none for an id the group has no button for.
void CheckOnly(QButtonGroup* group, int id) {
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

}  // namespace

TFrModulBearb::TFrModulBearb(QWidget* parent) : TObjectPage("FrModulBearb", kModulTexts, parent) {
  GList->setObjectName(QStringLiteral("GModule"));
  Details->setTitle(PageText(" Moduldaten "));
  MRemarks->setObjectName(QStringLiteral("EMemo"));
  MRemarks->setMaximumHeight(90);
  BtnDelete->setToolTip(PageText("Markiertes Modul löschen"));
  BtnInsert = AddToolButton("BtnInsert", QStyle::SP_ArrowRight, "Einfügemodus\r\numschalten", 4, true);
  btnAutoText = AddToolButton("btnAutoText", QStyle::SP_FileDialogDetailedView,
                              "EA- Bezeichnungen\r\nautomatisch vergeben", 5, true);
  connect(btnAutoText, &QToolButton::clicked, this, [](bool on) { SetBoolOption(boAutoText, on); });
  LNoNames = new QLabel(PageText("Kanäle ohne Bezeichnung werden nicht programmiert: Geben Sie den Ein- und "
                                 "Ausgängen eine Bezeichnung (Karteireiter \"Eingänge\" und \"Ausgänge\"), damit "
                                 "die Funktionsprogrammierung sie anbietet."),
                        GList);
  LNoNames->setObjectName(QStringLiteral("LNoNames"));
  LNoNames->setWordWrap(true);
  LNoNames->setStyleSheet(QStringLiteral("color: blue"));
  LNoNames->hide();
  GList->layout()->addWidget(LNoNames);

  // Class and DIP switches above the sheets.
  CBArt = new QComboBox;
  CBArt->setObjectName(QStringLiteral("CBArt"));
  CBArt->setEnabled(false);
  if (GBasisDaten)
    for (int i = 0; i < GBasisDaten->Katalog.Count(); ++i)
      CBArt->addItem(ToQString(GBasisDaten->Katalog.GetClass(i)->DisplayName));
  DS = new TZYNDipswitch;
  DS->setObjectName(QStringLiteral("DS"));
  DS->SetDipCount(5);
  DS->SetStyle(dsozyn);  // bit 0 at the left, the switches numbered from 1
  DS->setMinimumSize(120, 60);
  DS->setMaximumWidth(160);

  TCModulDaten = new QTabWidget;
  TCModulDaten->setObjectName(QStringLiteral("TCModulDaten"));
  // The class and the DIP switches scroll where the sheet is lower than they are.
  fTabModul = new QWidget;
  auto* modulSheet = new QVBoxLayout(fTabModul);
  modulSheet->setContentsMargins(0, 0, 0, 0);
  auto* modulScroll = NewPlainScrollArea(fTabModul);
  auto* modulFields = new QWidget(modulScroll);
  auto* modulLayout = new QFormLayout(modulFields);
  modulScroll->setWidget(modulFields);
  modulSheet->addWidget(modulScroll);
  modulLayout->addRow(PageText("Modulart:"), CBArt);
  modulLayout->addRow(PageText("Adresseinstellung:"), DS);
  fTabModul->setObjectName(QStringLiteral("TabModul"));
  TCModulDaten->addTab(fTabModul, PageText("Moduldaten"));
  auto gridSheet = [this](const char* name, const char* title, const char* button, int list) {
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    auto* grid = new TMKGrid(sheet);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetColCount(3);
    grid->SetColNames({PageText("Kanal"), PageText("Adresse"), PageText("Bezeichnung")});
    grid->setColumnWidth(0, 50);
    grid->setColumnWidth(1, kChannelTextWidth);
    grid->viewport()->installEventFilter(this);  // its client area: narrower with a scroll bar
    // Its caption row and two channel rows to type into, however low the page is (the details
    // scroll below that).
    grid->setMinimumHeight(3 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth() +
                           grid->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(grid);
    // The caption in two lines, as it is written.
    auto* b = new QPushButton(MessageText(PageText(button)), sheet);
    b->setObjectName(QStringLiteral("Auto%1").arg(list));
    layout->addWidget(b, 0, Qt::AlignLeft);
    connect(b, &QPushButton::clicked, this, [this, list] { AutoNames(list); });
    connect(grid, &QTableWidget::cellChanged, this,
            [this, grid, list](int row, int col) { GridEdited(grid, list, row, col); });
    TCModulDaten->addTab(sheet, PageText(title));
    return std::pair{sheet, grid};
  };
  std::tie(fTabEingang, EV) = gridSheet("EV", "Eingänge", "Eingangsbezeichnungen\r\nautomatisch vergeben", 0);
  std::tie(fTabAusgang, AV) = gridSheet("AV", "Ausgänge", "Ausgangsbezeichnungen\r\nautomatisch vergeben", 1);
  std::tie(fTabRME, RV) = gridSheet("RV", "Rückmeldungen", "Rückmeldebezeichnungen\r\nautomatisch vergeben", 2);
  fTabEingang->setObjectName(QStringLiteral("TabEingang"));
  fTabAusgang->setObjectName(QStringLiteral("TabAusgang"));
  fTabRME->setObjectName(QStringLiteral("TabRME"));

  fTabDimmer = new QWidget;
  fTabDimmer->setObjectName(QStringLiteral("TabDimmer"));
  auto* dimmerLayout = new QVBoxLayout(fTabDimmer);
  DimmerTabs = new QTabWidget(fTabDimmer);
  dimmerLayout->addWidget(DimmerTabs);
  for (int side = 0; side < 2; ++side) {
    auto* sheet = new QWidget;
    auto* g = new QGridLayout(sheet);
    auto radio = [sheet](const char* caption, std::initializer_list<const char*> items, QButtonGroup*& group) {
      auto* box = new QGroupBox(PageText(caption), sheet);
      auto* l = new QVBoxLayout(box);
      group = new QButtonGroup(box);
      int id = 0;
      for (const char* item : items) {
        auto* b = new QRadioButton(PageText(item), box);
        group->addButton(b, id++);
        l->addWidget(b);
      }
      return box;
    };
    TDimmerControls& d = Dimmer[static_cast<size_t>(side)];
    g->addWidget(radio("Startbedingungen ", {"Softstart kurz", "Softstart lang", "Startüberhöhung"}, d.Start), 0, 0);
    QGroupBox* curves = radio("Kennlinie ", {"Standard 1", "Standard 2", "Standard 3"}, d.Curve);
    curves->setToolTip(
        PageText("Standard 1 = Glühlichtkennlinie\r\nStandard 2 = 1 bis 10 Volt (z.B dimmbare EVG's)\r\n"
                 "Standard 3 = 5 bis 10 Volt (z.B dimmbare EVG's)"));
    g->addWidget(curves, 0, 1);
    d.Other = new QCheckBox(PageText("Andere Kennlinie:"), sheet);
    d.Curves = new QComboBox(sheet);
    g->addWidget(d.Other, 1, 0);
    g->addWidget(d.Curves, 1, 1);
    d.Remarks = new QPlainTextEdit(sheet);
    g->addWidget(d.Remarks, 2, 0, 1, 2);
    DimmerTabs->addTab(sheet, PageText(side == 0 ? "Kanal 1" : "Kanal 2"));
    // Each control writes its own setting of the channel and no other: a curve the curve list does
    // not hold, or a soft start out of range, stays until the user chooses another.
    connect(d.Start, &QButtonGroup::idClicked, this, [this, side](int id) {
      if (TModul* modul = EditedDimmer()) {
        SideOf(modul->DimmerDaten, side).SoftStart = id;
        Changed();
      }
    });
    connect(d.Curve, &QButtonGroup::idClicked, this, [this, side](int id) {
      TModul* modul = EditedDimmer();
      if (!modul) return;
      TDimmerControls& c = Dimmer[static_cast<size_t>(side)];
      c.Other->setChecked(false);
      c.Curves->setEnabled(false);
      SideOf(modul->DimmerDaten, side).Kennlinie = id;
      Changed();
    });
    connect(d.Other, &QCheckBox::clicked, this, [this, side](bool on) {
      TModul* modul = EditedDimmer();
      if (!modul) return;
      TDimmerControls& c = Dimmer[static_cast<size_t>(side)];
      int32_t& curve = SideOf(modul->DimmerDaten, side).Kennlinie;
      c.Curves->setEnabled(on);
      if (on) {
        // The combo starts at the module's present curve, so ticking the box alone changes nothing.
        {
          const QSignalBlocker quiet(c.Curves);
          c.Curves->setCurrentIndex(curve >= 0 && curve < c.Curves->count() ? curve : -1);
        }
        CheckOnly(c.Curve, -1);
      } else {
        const int button = std::clamp(c.Curves->currentIndex(), 0, 2);
        CheckOnly(c.Curve, button);
        curve = button;
      }
      Changed();
    });
    connect(d.Curves, &QComboBox::currentIndexChanged, this, [this, side](int index) {
      TModul* modul = EditedDimmer();
      // The combo chooses only while "Andere Kennlinie:" is ticked.
      if (!modul || index < 0 || !Dimmer[static_cast<size_t>(side)].Other->isChecked()) return;
      SideOf(modul->DimmerDaten, side).Kennlinie = index;
      Changed();
    });
    connect(d.Remarks, &QPlainTextEdit::textChanged, this, [this, side] {
      if (TModul* modul = EditedDimmer()) {
        SideOf(modul->DimmerDaten, side).Rem = FromQString(Dimmer[static_cast<size_t>(side)].Remarks->toPlainText());
        Changed();
      }
    });
  }
  TCModulDaten->addTab(fTabDimmer, PageText("Dimmerdaten"));
  TCModulDaten->installEventFilter(this);
  AddDetailWidget(TCModulDaten);
  // On a page lower than the details need (the programme's 640 x 480) they scroll, rather than
  // squeezing the channel grids to their caption rows.
  ScrollDetails();
  HideSheets();
  OnChooseClass = [this]() -> const TModulClass* {
    if (!GBasisDaten) return nullptr;
    TFrmModulWahl dialog(GBasisDaten->Katalog, fClassIndex, fGroupIndex, window());
    if (RunLogicDialog(dialog) != 1) return nullptr;
    return dialog.Chosen();
  };
}

void TFrModulBearb::PrepareActivation() {
  WhileUpdating([this] {
    btnAutoText->setChecked(GetBoolOption(boAutoText));
    BtnInsert->setChecked(false);
    BtnInsert->setEnabled(false);
    for (TDimmerControls& d : Dimmer) {
      d.Curves->clear();
      if (GKennlinien)
        for (int i = 0; i < GKennlinien->Count(); ++i) d.Curves->addItem(ToQString(GKennlinien->Items(i)->DisplayName));
    }
  });
}

void TFrModulBearb::CopyList() {
  TSteuermodul& stm = *CurrentStm();
  fWorkList.Steuermodul = &stm;
  fWorkList.CopyFrom(stm.Module);
  HideSheets();
}

void TFrModulBearb::MergeList() {
  // A module that goes keeps its names in the registry (see kModulTexts).
  CurrentStm()->Module.MergeFrom(fWorkList, GModulObserver.get());
}

void TFrModulBearb::ClearList() {
  fWorkList.Clear();
  fWorkList.Steuermodul = nullptr;
}

void TFrModulBearb::ReloadAfterCancel() {
  // The tabs are made anew (the control modules' names may have changed meanwhile); the page stays
  // on the control module it showed, where a jump to the first tab would leave the installer on
  // another control module than the one whose changes were just discarded.
  const std::string shown = CurrentStm() ? CurrentStm()->InternalName() : std::string();
  WhileUpdating([this] {
    BtnInsert->setChecked(false);
    BtnInsert->setEnabled(false);
    HideSheets();
  });
  RebuildTabs(shown);
  if (GProjekt) LoadControlModule(CurrentStm());
}

QString TFrModulBearb::NodeText(const TZYNBaseObject* object) const {
  const auto* m = dynamic_cast<const TModul*>(object);
  return ToQString(m->ModulKennung + "." + ZeroPad(m->Adresse(), 2) + "-" + m->DisplayName());
}

const TModulClass* TFrModulBearb::ClassOf(const TModul& modul) const {
  return GBasisDaten ? GBasisDaten->Katalog.FindClass(modul.ModulKlasse) : nullptr;
}

QTreeWidgetItem* TFrModulBearb::AppendNode(TZYNBaseObject* object) {
  auto* modul = dynamic_cast<TModul*>(object);
  const TModulClass* cls = ClassOf(*modul);
  const QString classText = cls ? ToQString(cls->DisplayName) : ToQString(modul->ModulKlasse);
  QTreeWidgetItem* classNode = nullptr;
  for (int i = MTV->topLevelItemCount() - 1; i >= 0 && !classNode; --i) {
    QTreeWidgetItem* n = MTV->topLevelItem(i);
    if (cls ? ClassData(n) == cls : n->text(0) == classText) classNode = n;
  }
  if (!classNode) {
    classNode = new QTreeWidgetItem(QStringList{classText});
    classNode->setData(0, Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(const_cast<TModulClass*>(cls))));
    classNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    MTV->addTopLevelItem(classNode);
  }
  auto* node = new QTreeWidgetItem(QStringList{NodeText(modul)});
  node->setFlags(node->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
  SetNodeData(node, modul);
  QTreeWidgetItem* selected = MTV->currentItem();
  if (BtnInsert->isChecked() && selected && selected->parent() == classNode)
    classNode->insertChild(classNode->indexOfChild(selected), node);
  else
    classNode->addChild(node);
  classNode->setExpanded(true);
  return node;
}

QTreeWidgetItem* TFrModulBearb::FirstObjectNode() const {
  QTreeWidgetItem* top = MTV->topLevelItem(0);
  return top && top->childCount() > 0 ? top->child(0) : top;
}

void TFrModulBearb::AddObject() {
  TSteuermodul* stm = CurrentStm();
  if (!stm || fWorkList.Count() >= 64 || !GUniqueNames) return;
  if (!GBasisDaten || GBasisDaten->Katalog.Count() == 0) {
    // Without the catalogue there is no class to choose: said instead of an empty choice.
    TranslatedMessageDlg(ModelTranslate("Es können keine Module angelegt werden: Der Modulkatalog \"MODULE.ZBC\" "
                                        "fehlt im Ordner \"") +
                             Utf8ToAnsi(GetSystemPath()) +
                             ModelTranslate("\" oder enthält keine Modulklassen. Kopieren Sie die Basisdaten in "
                                            "diesen Ordner und starten Sie das Programm neu."),
                         mtError, mbOK);
    return;
  }
  const TModulClass* cls = OnChooseClass ? OnChooseClass() : nullptr;
  if (!cls) return;
  auto modul = std::make_unique<TModul>();
  modul->SetSteuermodul(stm);
  modul->InitFromClass(*cls, *GUniqueNames);
  modul->AssignNewName(*GUniqueNames);
  const int address = fWorkList.AllocAddress(modul->BasisKlasse);
  if (address < 0) {
    // The new module is dropped: its names go back to the registry.
    modul->ReleaseName(*GUniqueNames);
    TranslatedMessageDlg(ModelTranslate("Von dieser Modulklasse können keine weiteren Module verwendet werden!"),
                         mtWarning, mbOK);
    return;
  }
  modul->SetAdresse(address);
  // Every new module is named after its class; the address tells two of one class apart.
  modul->SetDisplayName(cls->DisplayName);
  if (UpperCase(modul->ModulKennung) != UpperCase(ModelTranslate("FUI"))) {
    modul->Dimmerzusatz = cls->Dimmerzusatz();
    modul->Analogzusatz = cls->Analogzusatz();
  } else {
    modul->Dimmerzusatz = modul->Analogzusatz = false;
  }
  if (modul->Dimmerzusatz) {
    modul->DimmerDaten.LeftSoftStart = 1;
    modul->DimmerDaten.LeftKennlinie = 0;
    modul->DimmerDaten.RightSoftStart = 1;
    modul->DimmerDaten.RightKennlinie = 0;
  }
  TModul* added = fWorkList.Add(std::move(modul));
  QTreeWidgetItem* node = nullptr;
  WhileUpdating([&] { node = AppendNode(added); });
  if (btnAutoText->isChecked()) {
    WhileUpdating([&] {
      MTV->setCurrentItem(node);
      for (int list = 0; list < 3; ++list)
        if (ChannelCount(*added, list) > 0) AutoNames(list);
    });
  }
  MTV->setCurrentItem(node);
  ShowObject();
  Changed();
}

void TFrModulBearb::DeleteObject() {
  TModul* modul = SelectedModul();
  if (!modul) return;
  // The module's own links, the links, groups and display variables of the project that use it:
  // the question names what goes with it (or loses a condition or its binding).
  const TDeleteConsequences goes = DeleteConsequences(modul);
  std::string question = FormatText(ModelTranslate(Texts().DeleteQuestion), {modul->DisplayName()});
  // The module's own links are named below their count, as the links aimed at it are.
  if (goes.OwnLinks > 0)
    question = FormatNumbers(ModelTranslate("Das Modul verwaltet %d programmierte Verbindungen"), {goes.OwnLinks}) +
               "\r" + NamedLines(goes.OwnTexts) + question;
  question = ConsequenceLines(goes, Texts().GoesWith, true) + question;
  if (!ConfirmDelete(question, goes.Count())) return;
  QTreeWidgetItem* node = NodeOf(modul);
  const int position = IndexOfNodeData(MTV, modul);
  WhileUpdating([&] {
    QTreeWidgetItem* classNode = node->parent();
    delete node;
    if (classNode && classNode->childCount() == 0) delete classNode;
    fWorkList.Remove(modul);
  });
  int remaining = 0;
  for (QTreeWidgetItemIterator it(MTV); *it; ++it) ++remaining;
  if (remaining == 0) {
    ClearPage();
  } else {
    MTV->setCurrentItem(NodeAt(MTV, position < remaining ? std::max(0, position - 1) : remaining - 1));
    ShowObject();
  }
  Changed();
}

// Counted on the working copy: modules of the control module that the copy no longer holds are
// deleted on the page, and the links they take along are not counted again. The working copy holds
// no links; links name modules by their addresses in the project.
TDeleteConsequences TFrModulBearb::DeleteConsequences(const TZYNBaseObject* object) const {
  TSteuermodul* stm = CurrentStm();
  const TModul* live = stm && object ? stm->Module.FindByInternalName(object->InternalName()) : nullptr;
  if (!live || !GProjekt) return {};  // added on the page: nothing refers to it yet
  std::vector<TDeletedObject> pending;
  for (int i = 0; i < stm->Module.Count(); ++i) {
    const TModul* saved = stm->Module.GetModul(i);
    if (!fWorkList.FindByInternalName(saved->InternalName()))
      pending.push_back({saved->BasisKlasse, stm->Adresse(), saved->Adresse(), saved});
  }
  return ConsequencesOfDeleting(*GProjekt, pending, {live->BasisKlasse, stm->Adresse(), live->Adresse(), live});
}

void TFrModulBearb::RemoveItem(TZYNBaseObject* object) { fWorkList.Remove(dynamic_cast<TModul*>(object)); }

int TFrModulBearb::ItemAddress(const TZYNBaseObject* object) const {
  return dynamic_cast<const TModul*>(object)->Adresse();
}

void TFrModulBearb::ChangeItemAddress(TZYNBaseObject* object, int address) {
  auto* modul = dynamic_cast<TModul*>(object);
  fWorkList.ChangeAddress(modul, address);
  WhileUpdating([&] {
    DS->SetValue(address);
    FillGrid(EV, 0, *modul);
    FillGrid(AV, 1, *modul);
    FillGrid(RV, 2, *modul);
  });
}

std::vector<std::string> TFrModulBearb::AddressItems(const TZYNBaseObject* object, int& selected) const {
  const auto* modul = dynamic_cast<const TModul*>(object);
  std::vector<uint8_t> flags(32);
  const auto& map = fWorkList.Map();
  for (int a = 0; a < 32; ++a) flags[static_cast<size_t>(a)] = map[static_cast<size_t>(modul->BasisKlasse * 32 + a)];
  return FreeAddressItems(flags, modul->ModulKennung, modul->Adresse(), 31, 0, selected);
}

void TFrModulBearb::MoveItem(const std::string& name, const std::string& beforeName) {
  const int from = fWorkList.IndexOfName(name);
  int to = fWorkList.IndexOfName(beforeName);
  if (from < 0 || to < 0 || from == to) return;
  if (from < to) --to;
  if (from != to) fWorkList.MoveByName(name, fWorkList.KeyAt(to));
}

std::string TFrModulBearb::ItemRemarks(const TZYNBaseObject* object) const {
  return dynamic_cast<const TModul*>(object)->Bemerkungen;
}

void TFrModulBearb::SetItemRemarks(TZYNBaseObject* object, const std::string& text) {
  dynamic_cast<TModul*>(object)->Bemerkungen = text;
}

void TFrModulBearb::SetSheetVisible(QWidget* sheet, bool visible) {
  TCModulDaten->setTabVisible(TCModulDaten->indexOf(sheet), visible);
}

bool TFrModulBearb::SheetVisible(const QString& title) const {
  for (int i = 0; i < TCModulDaten->count(); ++i)
    if (TCModulDaten->tabText(i) == title) return TCModulDaten->isTabVisible(i);
  return false;
}

void TFrModulBearb::HideSheets() {
  for (QWidget* sheet : {fTabEingang, fTabAusgang, fTabRME, fTabDimmer}) SetSheetVisible(sheet, false);
}

void TFrModulBearb::FillGrid(TMKGrid* grid, int list, TModul& modul) {
  const int count = ChannelCount(modul, list);
  grid->clearContents();
  grid->SetRowCount(count + 1);
  grid->SetCells(0, 0, PageText("Kanal"));
  grid->SetCells(1, 0, PageText("Adresse"));
  grid->SetCells(2, 0, PageText("Bezeichnung"));
  for (int r = 1; r <= count; ++r) {
    TKanal* k = ChannelAt(modul, list, r - 1);
    grid->SetCells(0, r, QString::number(k->Adresse()));
    grid->SetCells(1, r,
                   ToQString(FormatNumbers(modul.ModulKennung + ".%2.2d.%2.2d", {modul.Adresse(), k->Adresse()})));
    grid->SetCells(2, r, ToQString(k->DisplayName()));
    if (QTableWidgetItem* item = grid->item(r, 1)) item->setFlags(Qt::ItemIsEnabled);
  }
  grid->scrollToTop();
  FitChannelColumns();
}

void TFrModulBearb::GridEdited(TMKGrid* grid, int list, int row, int column) {
  TModul* modul = SelectedModul();
  if (Updating() || !modul || column != 2 || row < 1 || row > ChannelCount(*modul, list)) return;
  TKanal* k = ChannelAt(*modul, list, row - 1);
  const std::string text = FromQString(grid->Cells(2, row));
  if (text == k->DisplayName()) return;
  k->SetDisplayName(text);
  Changed();
}

void TFrModulBearb::AutoNames(int list) {
  TModul* modul = SelectedModul();
  if (!modul) return;
  TMKGrid* grid = list == 0 ? EV : list == 1 ? AV : RV;
  WhileUpdating([&] {
    for (int i = 0; i < ChannelCount(*modul, list); ++i) {
      TKanal* k = ChannelAt(*modul, list, i);
      if (!Trim(k->DisplayName()).empty()) continue;
      // The default text is the stored one up to its "%"; a text without "%" counts whole.
      const std::string base = k->DefaultText().empty() ? k->StoredDefaultText : k->DefaultText();
      k->SetDisplayName(FormatNumbers(FormatText("%s- %%2.2d", {base}), {k->Adresse()}));
      grid->SetCells(2, i + 1, ToQString(k->DisplayName()));
    }
  });
  Changed();
}

void TFrModulBearb::ShowDimmer(const TModul& modul) {
  for (int side = 0; side < 2; ++side) {
    TDimmerControls& d = Dimmer[static_cast<size_t>(side)];
    const TDimmerDaten& data = modul.DimmerDaten;
    const int start = side == 0 ? data.LeftSoftStart : data.RightSoftStart;
    const int curve = side == 0 ? data.LeftKennlinie : data.RightKennlinie;
    // A soft start out of range shows no button: the setting stays as the module has it.
    CheckOnly(d.Start, start);
    CheckOnly(d.Curve, curve <= 2 ? curve : -1);
    d.Other->setChecked(curve > 2);
    d.Curves->setEnabled(curve > 2);
    d.Curves->setCurrentIndex(curve >= 0 && curve < d.Curves->count() ? curve : -1);
    d.Remarks->setPlainText(ToQString(side == 0 ? data.LeftRem : data.RightRem));
  }
}

TModul* TFrModulBearb::EditedDimmer() const { return Updating() ? nullptr : SelectedModul(); }

void TFrModulBearb::FitChannelColumns() {
  for (TMKGrid* grid : {EV, AV, RV}) {
    if (!grid) continue;
    const int texts = ChannelTextWidth(*grid);
    if (grid->columnWidth(1) != texts) grid->setColumnWidth(1, texts);
    // The rest of the client width; a grid narrower than its first columns scrolls to the names.
    const int rest = grid->viewport()->width() - grid->columnWidth(0) - (texts + 2);
    grid->setColumnWidth(2, std::max(rest, grid->fontMetrics().averageCharWidth() * 10));
  }
}

void TFrModulBearb::resizeEvent(QResizeEvent* event) {
  TObjectPage::resizeEvent(event);
  FitChannelColumns();
}

bool TFrModulBearb::eventFilter(QObject* watched, QEvent* event) {
  // A grid on a sheet not shown takes its size when the sheet comes up, and its client area narrows
  // when its scroll bar comes: it is fitted then.
  if (event->type() == QEvent::Resize) {
    bool grid = false;
    for (TMKGrid* g : {EV, AV, RV}) grid = grid || (g && watched == g->viewport());
    if (grid || watched == TCModulDaten) FitChannelColumns();
  }
  return TObjectPage::eventFilter(watched, event);
}

void TFrModulBearb::ShowDetails(TZYNBaseObject* object) {
  auto* modul = dynamic_cast<TModul*>(object);
  HideSheets();
  const TModulClass* cls = ClassOf(*modul);
  // A module kind the catalogue does not know is shown as the module stores it.
  SelectOrShowStored(CBArt, ToQString(cls ? cls->DisplayName : modul->ModulKlasse));
  DS->SetValue(modul->Adresse());
  ShowDimmer(*modul);
  FillGrid(EV, 0, *modul);
  FillGrid(AV, 1, *modul);
  FillGrid(RV, 2, *modul);
  if (UpperCase(modul->ModulKlasse) != "INPUT PIR") {
    SetSheetVisible(fTabEingang, modul->Eingaenge().Count() > 0);
    SetSheetVisible(fTabAusgang, modul->Ausgaenge().Count() > 0);
    SetSheetVisible(fTabRME, modul->Rueckmeldungen().Count() > 0);
    if (modul->Ausgaenge().Count() > 0 && modul->Dimmerzusatz) {
      SetSheetVisible(fTabDimmer, true);
      DimmerTabs->setCurrentIndex(0);
      DimmerTabs->setTabVisible(1, modul->Ausgaenge().Count() > 1);
    }
  }
  TCModulDaten->setCurrentWidget(fTabModul);
}

void TFrModulBearb::ShowNoObject() {
  HideSheets();
  EName->clear();
  CAdresse->clear();
  MRemarks->clear();
  DS->SetValue(0);
  QTreeWidgetItem* node = MTV->currentItem();
  SelectOrShowStored(CBArt, node ? node->text(0) : QString());
}

void TFrModulBearb::ClearDetails() {
  if (!DS) return;
  HideSheets();
  DS->SetValue(0);
  SelectOrShowStored(CBArt, QString());
  EV->clearContents();
  AV->clearContents();
  RV->clearContents();
}

void TFrModulBearb::UpdatePage() {
  TObjectPage::UpdatePage();
  if (!BtnInsert) return;
  const bool module = SelectedModul() != nullptr;
  Details->setEnabled(module);
  BtnInsert->setEnabled(fWorkList.Count() > 0);
  if (fWorkList.Count() == 0) BtnInsert->setChecked(false);
  // Channels count as used by their names only: say so while the modules have none.
  const int named = fWorkList.EingangsCount() + fWorkList.AusgangsCount() + fWorkList.RMECount();
  LNoNames->setVisible(fWorkList.Count() > 0 && named == 0);
}

}  // namespace zyn
