// "Basisprogrammierung" as the installer uses it: templates dragged onto the program tree,
// objects dragged onto the slots (with the command and range dialogs answered), links generated
// as the tool's description says, tools deleted with their links, empty slots named.

#include "logic/TemplatePage.h"
#include "widgets/common/ZsSplitter.h"

#include "compiler/interpreter/ToolGeneration.h"
#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/SubFunction.h"
#include "logic/FrmVerknwahl.h"
#include "logic/LogicDialogs.h"
#include "logic/LinkListView.h"
#include "logic/SmallLogicDialogs.h"
#include "logic/core/LinkParameters.h"
#include "model/EAFunktionen.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "tests/compiler/interpreter/DefaultToolsFixture.h"
#include "tests/logic/ToolSlots.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LanguageTable.h"
#include "tests/support/TestHome.h"

#include <algorithm>

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zyn {
namespace {

// The fixture's installation and libraries are the programme's for the test's length.
template <class T>
struct TLend {
  std::unique_ptr<T>& Global;
  std::unique_ptr<T> Saved;
  TLend(std::unique_ptr<T>& global, T& object) : Global(global), Saved(std::move(global)) { Global.reset(&object); }
  ~TLend() {
    (void)Global.release();
    Global = std::move(Saved);
  }
};

class TemplatePage : public test::DefaultTools {
 protected:
  static void SetUpTestSuite() { test::EnsureApp(); }
  void SetUp() override {
    DefaultTools::SetUp();
    // Tools are deleted without a question unless a test asks for one (other tests of the
    // programme may have switched it on).
    SetBoolOption(boConfirmDelete, false);
    lends = std::make_unique<TLends>(*this);
    SetMessageDlgHook([this](const QString& text, const QString&, unsigned) {
      messages.push_back(text.toStdString());
      return 6;
    });
    // The command chooser picks the command named by `command`, the range page takes `range`.
    SetLogicDialogHook([this](QDialog& d) {
      if (auto* f = qobject_cast<TFrmGetFunction*>(&d)) {
        preselected = f->Chosen ? f->Chosen->DisplayName : "";
        f->Chosen = nullptr;
        for (int i = 0; f->List && i < f->List->Count(); ++i) {
          TEABaseFunction* c = f->List->GetFunction(i);
          if (c->DisplayName == command || c->OldName == command) f->Chosen = c;
        }
        return f->Chosen ? 1 : 2;
      }
      if (auto* g = qobject_cast<TFrmGetLogic*>(&d)) {
        ++stateDialogs;
        const auto found = g->List->findItems(QString::fromStdString(state), Qt::MatchExactly);
        if (found.isEmpty()) return 2;
        g->List->setCurrentItem(found.first());
        return 1;
      }
      if (auto* p = qobject_cast<TFrmParameter*>(&d)) {
        ++parameterForms;
        TParameterForm form = p->Store();
        form.Spin[10].Value = range.first;
        form.Spin[11].Value = range.second;
        form.Spin[1].Value = parameter;
        p->Load(form);
        return 1;
      }
      return 2;
    });
    page = std::make_unique<TFrBasis>();
    page->FrameActivate();
  }
  void TearDown() override {
    page.reset();
    SetLogicDialogHook({});
    SetMessageDlgHook({});
    lends.reset();
  }

  QTreeWidgetItem* Find(QTreeWidget* tree, const std::function<bool(const TFrBasis::TNodeData&)>& match) {
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
      if (match(page->Data(*it))) return *it;
    return nullptr;
  }
  QTreeWidgetItem* Template(const char* name) {
    QTreeWidgetItemIterator it(page->VTV);
    for (; *it; ++it)
      if ((*it)->text(0) == QString::fromUtf8(name)) return *it;
    for (QTreeWidgetItemIterator u(page->UVTV); *u; ++u)
      if ((*u)->text(0) == QString::fromUtf8(name)) return *u;
    ADD_FAILURE() << name;
    return nullptr;
  }
  TZYNFunction& Place(const char* name, QTreeWidgetItem* on = nullptr) {
    QTreeWidgetItem* item = Template(name);
    QTreeWidget* tree = item->treeWidget();
    EXPECT_TRUE(page->CanDrop(tree, item, on)) << name;
    page->Drop(tree, item, on);
    return *std::get<TZYNFunction*>(page->Data(page->PTV->currentItem()));
  }
  QTreeWidgetItem* ToolNode(TZYNFunction& tool) {
    return Find(page->PTV, [&](const TFrBasis::TNodeData& d) {
      const auto* t = std::get_if<TZYNFunction*>(&d);
      return t && *t == &tool;
    });
  }
  QTreeWidgetItem* SlotNode(TZYNFunction& tool, const char* varName) {
    QTreeWidgetItem* t = ToolNode(tool);
    for (int i = 0; t && i < t->childCount(); ++i) {
      const auto d = page->Data(t->child(i));
      if (const auto* s = std::get_if<TFuncNode*>(&d); s && (*s)->NodeVar && (*s)->NodeVar->VarName == varName)
        return t->child(i);
    }
    ADD_FAILURE() << varName;
    return nullptr;
  }
  // "Treppenhauslicht", usable inside other tools as a light, and "Zentral Aus" with a slot that
  // takes it, shown on the control module's tab.
  struct TUsedTool {
    TZYNFunction& Used;
    TZYNFunction& User;
    TFuncNode& Slot;
  };
  TUsedTool PlaceAToolAndOneThatUsesIt() {
    page->ShowTab(0);
    TZYNFunction& used = Place("Treppenhauslicht");
    used.Info.CanBeSubFunc = 1;
    used.Info.FunctionClass = "LICHT";
    TZYNFunction& user = Place("Zentral Aus");
    TFuncNode& slot = test::AddToolSlot(user, vtFunction);
    page->ShowTab(0);  // the tree shows the new slot and the usable tool's reference
    return {used, user, slot};
  }
  // The reference to the tool in the "Funktionen" tree.
  QTreeWidgetItem* ReferenceNode(const TZYNFunction& tool) {
    return Find(page->FTV, [&tool](const TFrBasis::TNodeData& d) {
      const auto* o = std::get_if<TToolObject>(&d);
      const TZYNSubFunction* ref = o ? ObjectAs<TZYNSubFunction>(*o) : nullptr;
      return ref && ref->FunctionPtr() == &tool;
    });
  }
  // Drags the object from whichever object tree shows it onto the tool's slot.
  template <class T>
  void Bind(TZYNFunction& tool, const char* varName, T* object, std::string chooseCommand = "") {
    command = std::move(chooseCommand);
    for (QTreeWidget* tree : {page->ETV, page->ATV, page->RTV, page->UTV, page->MTV}) {
      QTreeWidgetItem* item = Find(tree, [&](const TFrBasis::TNodeData& d) {
        const auto* o = std::get_if<TToolObject>(&d);
        return o && *o == TToolObject(object);
      });
      if (!item) continue;
      QTreeWidgetItem* slot = SlotNode(tool, varName);
      ASSERT_TRUE(page->CanDrop(tree, item, slot)) << tool.GetFunctionName() << " " << varName;
      page->Drop(tree, item, slot);
      return;
    }
    ADD_FAILURE() << "object not shown for " << varName;
  }

  struct TLends {
    TLend<TZYNProjekt> Projekt;
    TLend<TBasisDaten> Basis;
    TLend<TZYNFunktionsListe> System, User;
    TLend<TUniqueNames> Names;
    explicit TLends(TemplatePage& t)
        : Projekt(GProjekt, t.p),
          Basis(GBasisDaten, t.basis),
          System(GSystemTools, t.system),
          User(GUserTools, t.user),
          Names(GUniqueNames, t.names) {}
  };
  std::unique_ptr<TLends> lends;
  std::unique_ptr<TFrBasis> page;
  std::vector<std::string> messages;
  std::string command;
  std::string preselected;  // the command the chooser showed selected
  int parameterForms = 0;   // parameter and range forms shown
  int stateDialogs = 0;  // state dialogs shown, each answered with `state` (none: closed)
  std::string state;
  std::pair<int, int> range{1, 1};
  int parameter = 1;

  void NameEveryChannel() {
    for (TModul* m : {inp, out, mfm, dim}) {
      for (int i = 0; i < m->Eingaenge().Count(); ++i) In(m, i)->SetDisplayName("E" + std::to_string(i));
      for (int i = 0; i < m->Ausgaenge().Count(); ++i) Out(m, i)->SetDisplayName("A" + std::to_string(i));
    }
  }
};

TEST_F(TemplatePage, TabsPerControlModuleWithInputsAndOutputsAndTheProjectWideView) {
  ASSERT_EQ(page->TC->count(), 2);  // control module 1 has no outputs
  EXPECT_EQ(page->TC->tabText(1), QStringLiteral("Übergreifend"));
  EXPECT_EQ(page->CurrentTools(), &stm0->Tools);
  // On the project-wide view the presence simulation is refused, and the check is offered.
  page->ShowTab(1);
  EXPECT_EQ(page->CurrentTools(), &p.Tools);
  QTreeWidgetItem* sim = Template("Anwesenheitssimulation");
  EXPECT_FALSE(page->CanDrop(page->VTV, sim, nullptr));
  EXPECT_FALSE(page->BtnCheck->isEnabled());
  Place("Zentral Aus");
  EXPECT_TRUE(page->BtnCheck->isEnabled());
  EXPECT_EQ(p.Tools.Count(), 1);
  page->CheckLogic();
  EXPECT_EQ(messages, std::vector<std::string>{"Es wurden keine Logik- Konflikte gefunden."});
  page->ShowTab(0);
  EXPECT_TRUE(page->CanDrop(page->VTV, Template("Anwesenheitssimulation"), nullptr));
}

// The tabs name the project's control modules: leaving the page forgets them, so that the page
// shown again without a project offers none of the closed one.
TEST_F(TemplatePage, LeavingThePageForgetsTheControlModuleTabs) {
  ASSERT_EQ(page->TC->count(), 2);
  page->FrameDeactivate();
  EXPECT_EQ(page->TC->count(), 0);
  EXPECT_EQ(page->TC->currentIndex(), -1);
  {
    std::unique_ptr<TZYNProjekt> open = std::move(GProjekt);
    page->FrameActivate();
    EXPECT_EQ(page->TC->count(), 0);
    GProjekt = std::move(open);
  }
  page->FrameActivate();
  EXPECT_EQ(page->TC->count(), 2);
  EXPECT_EQ(page->CurrentTools(), &stm0->Tools);
}

// The logic check and the link preview let the event loop run while their progress window is
// shown. A Delete in the program tree or a drop on the trash in that time deletes nothing: the
// tool being worked on stays, and the page takes input again afterwards.
TEST_F(TemplatePage, NothingIsDeletedWhileAProgressWindowRuns) {
  NameEveryChannel();
  struct TCase {
    const char* Name;
    bool Check;  // the logic check, else the link preview
    bool Trash;  // a drop on the trash, else the Delete key
  };
  for (const TCase& c : {TCase{"check, Delete key", true, false}, TCase{"check, trash", true, true},
                         TCase{"preview, Delete key", false, false}, TCase{"preview, trash", false, true}}) {
    SCOPED_TRACE(c.Name);
    messages.clear();
    page->ShowTab(c.Check ? 1 : 0);
    TZYNFunction& tool = Place(c.Check ? "Zentral Aus" : "Nachtlicht");
    if (!c.Check) {
      Bind(tool, "TASTER", In(inp, 3));
      Bind(tool, "NACHT", Flag(0));
      Bind(tool, "NACHTLICHT", Out(out, 3));
      Bind(tool, "HAUPTLICHT", Out(mfm, 0));
    }
    TZYNFunktionsListe* tools = page->CurrentTools();
    bool fired = false;
    QTimer::singleShot(0, page.get(), [&] {
      fired = true;
      QTreeWidgetItem* node = ToolNode(tool);
      page->PTV->setCurrentItem(node);
      if (c.Trash)
        page->ImgTrashDragDrop(page->PTV, node);
      else
        QTest::keyRelease(page->PTV, Qt::Key_Delete);
    });
    if (c.Check)
      page->CheckLogic();
    else
      page->ShowLinks(ToolNode(tool));
    EXPECT_TRUE(fired);
    EXPECT_EQ(tools->IndexOf(&tool), 0);
    EXPECT_NE(ToolNode(tool), nullptr);
    EXPECT_TRUE(page->isEnabled());
    page->Delete(ToolNode(tool));  // afterwards the page deletes again
    EXPECT_EQ(tools->Count(), 0);
  }
}

TEST_F(TemplatePage, EveryDefaultToolPlacedAndBoundGeneratesItsLinksAndLeavesWithThem) {
  NameEveryChannel();
  Rme(out, 6)->SetDisplayName("R6");
  Rme(out, 7)->SetDisplayName("R7");
  // The links the interpreter's expectations describe.
  PlaceEveryDefaultTool();
  ASSERT_EQ(GenerateTools(p, basis, &report), 0);
  const std::vector<std::string> described = AllLinks();
  ClearAllLinks();
  stm0->Tools.Clear();
  page->ShowTab(0);

  std::vector<TZYNFunction*> placed;
  TZYNFunction& taster = Place("Taster schaltet Licht");
  Bind(taster, "TASTER", In(inp, 0));
  Bind(taster, "LICHT", Out(out, 0));
  Bind(taster, "LICHT", Out(out, 1));
  TZYNFunction& treppe = Place("Treppenhauslicht");
  Bind(treppe, "TASTER", In(inp, 1));
  Bind(treppe, "LICHT", Out(out, 2));
  TZYNFunction& zentral = Place("Zentral Aus");
  Bind(zentral, "TASTER", In(inp, 2));
  for (int o = 0; o < 3; ++o) Bind(zentral, "VERBRAUCHER", Out(out, o));
  TZYNFunction& nacht = Place("Nachtlicht");
  Bind(nacht, "TASTER", In(inp, 3));
  Bind(nacht, "NACHT", Flag(0));
  Bind(nacht, "NACHTLICHT", Out(out, 3));
  Bind(nacht, "HAUPTLICHT", Out(mfm, 0));
  TZYNFunction& merker = Place("Merker setzen und löschen");
  Bind(merker, "SETZEN", In(inp, 4));
  Bind(merker, "LOESCHEN", In(inp, 5));
  Bind(merker, "MERKER", Flag(1));
  TZYNFunction& frei = Place("Freie Zuordnung");
  Bind(frei, "QUELLEN", In(inp, 6), "AUS > 1 SEK");
  Bind(frei, "ZIELE", Out(out, 4), "AUS");
  parameter = 60;
  Bind(frei, "ZIELE", Out(out, 5), "Treppenlicht");
  TZYNFunction& sim = Place("Anwesenheitssimulation");
  Bind(sim, "UHR", Clock(0));
  Bind(sim, "EINGANG", In(inp, 7));
  range = {10, 20};
  Bind(sim, "AUSGANG", Out(out, 6));
  range = {5, 5};
  Bind(sim, "AUSGANGA", Out(out, 7));
  TZYNFunction& dimmer = Place("Dimmer Taster");
  Bind(dimmer, "TASTER", In(mfm, 0));
  Bind(dimmer, "LICHT", Out(dim, 0));
  placed = {&taster, &treppe, &zentral, &nacht, &merker, &frei, &sim, &dimmer};
  EXPECT_TRUE(p.Modified);
  EXPECT_TRUE(messages.empty()) << messages.front();

  // The bound objects show below their slots with their place and selection.
  QTreeWidgetItem* ziele = SlotNode(frei, "ZIELE");
  ASSERT_EQ(ziele->childCount(), 2);
  EXPECT_TRUE(ziele->child(1)->text(0).startsWith(QStringLiteral("STM.00.OUT.02.05-A5:")))
      << ziele->child(1)->text(0).toStdString();
  EXPECT_TRUE(ziele->child(1)->text(0).endsWith(QStringLiteral("#60")));
  for (const std::string& m : messages) ADD_FAILURE() << m;

  ASSERT_EQ(stm0->Tools.Count(), 8);
  EXPECT_EQ(GenerateTools(p, basis, &report), 0) << (report.Causes.empty() ? "" : report.Causes[0]);
  EXPECT_EQ(AllLinks(), described);

  // Every tool deleted through the page: nothing left to generate.
  ClearAllLinks();
  for (TZYNFunction* t : placed) page->Delete(ToolNode(*t));
  EXPECT_EQ(stm0->Tools.Count(), 0);
  EXPECT_EQ(page->PTV->topLevelItemCount(), 0);
  EXPECT_EQ(GenerateTools(p, basis, &report), 0);
  EXPECT_TRUE(AllLinks().empty());
}

TEST_F(TemplatePage, ToolWithAnEmptySlotShowsNoLinksAndNamesTheSlot) {
  NameEveryChannel();
  page->ShowTab(0);
  TZYNFunction& taster = Place("Taster schaltet Licht");
  Bind(taster, "TASTER", In(inp, 0));
  const QString slotName = SlotNode(taster, "LICHT")->text(0);
  page->ShowLinks(ToolNode(taster));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(QString::fromStdString(messages[0]).indexOf(QStringLiteral("\"") + slotName + QStringLiteral("\"")), -1)
      << messages[0];
  EXPECT_NE(QString::fromStdString(messages[0]).indexOf(QStringLiteral("Taster schaltet Licht")), -1);
  EXPECT_TRUE(AllLinks().empty());
}

// The link preview lists the tool's links with their pictures and counts plain and logical ones.
TEST_F(TemplatePage, LinkPreviewCountsPlainAndLogicalLinks) {
  NameEveryChannel();
  page->ShowTab(0);
  TZYNFunction& nacht = Place("Nachtlicht");
  Bind(nacht, "TASTER", In(inp, 3));
  Bind(nacht, "NACHT", Flag(0));
  Bind(nacht, "NACHTLICHT", Out(out, 3));
  Bind(nacht, "HAUPTLICHT", Out(mfm, 0));
  QString tool, plain, logical;
  int entries = -1;
  SetLogicDialogHook([&](QDialog& d) {
    auto* list = qobject_cast<TFrmFuncVerb*>(&d);
    if (!list) return 2;
    tool = list->Label2->text();
    plain = list->Label3->text();
    logical = list->Label6->text();
    entries = list->LVerbindungen->count();
    EXPECT_TRUE(list->Label4->isVisibleTo(list));
    return 1;
  });
  page->ShowLinks(ToolNode(nacht));
  for (const std::string& m : messages) ADD_FAILURE() << m;
  EXPECT_EQ(tool, QStringLiteral("Nachtlicht"));
  EXPECT_GT(entries, 0);
  EXPECT_EQ(plain.toInt() + logical.toInt(), entries);
  EXPECT_GT(logical.toInt(), 0);  // the night flag is a condition
  EXPECT_TRUE(AllLinks().empty());  // the preview leaves no link behind
}

// A tool whose condition lies in another control module than its target is marked when the tree
// is filled (as after reopening the project), while the option asks for the logic test.
TEST_F(TemplatePage, LogicConflictIsMarkedWhenTheTreeIsFilled) {
  // A project-wide tool: its objects may lie in any control module.
  auto made = std::make_unique<TZYNFunction>();
  made->InternalName = names.NewName();
  made->Info.FunctionName = "Konflikt";
  made->Script = {"BLOCK", "IF %T% : EIN", "AND %X% : Ein", "THEN %L% : EIN", "END."};
  const std::string key = made->InternalName;
  TZYNFunction& tool = *p.Tools.Add(key, std::move(made));
  test::InterpreterTest::Bind(Var(tool, "T", vtEingang), In(inp, 0));
  test::InterpreterTest::Bind(Var(tool, "X", vtEingang), In(inp1, 0));
  test::InterpreterTest::Bind(Var(tool, "L", vtAusgang), Out(out, 0));
  const int across = page->TC->count() - 1;
  ASSERT_EQ(page->TC->tabText(across), QString::fromUtf8("Übergreifend"));
  // The option lives in the options file; this programme has none of its own.
  struct TOptions {
    bool Own = !GOptionFile;
    TOptions() {
      if (Own) {
        GOptionFile = std::make_unique<TZYNOptionFile>(test::TestHome() + "/");
        GOptionFile->SetDefaults();
      }
    }
    ~TOptions() {
      if (Own) GOptionFile.reset();
    }
  } options;
  const bool option = GetBoolOption(boLogicTest);
  SetBoolOption(boLogicTest, false);
  tool.HasLgConflict = false;  // as read from the file
  page->ShowTab(across);
  EXPECT_FALSE(tool.HasLgConflict);
  SetBoolOption(boLogicTest, true);
  page->ShowTab(across);
  EXPECT_TRUE(tool.HasLgConflict);
  ASSERT_NE(ToolNode(tool), nullptr);
  EXPECT_EQ(page->PictureIndex(page->Data(ToolNode(tool))), 10);
  EXPECT_TRUE(AllLinks().empty());
  SetBoolOption(boLogicTest, option);
  // With pictures in the tree a selected node shows its picture as it is, not tinted.
  const bool pictures = GetBoolOption(boGfxPrgTree);
  SetBoolOption(boGfxPrgTree, true);
  page->ShowTab(across);
  const QIcon picture = ToolNode(tool)->icon(0);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixmap(16, QIcon::Selected).toImage(), picture.pixmap(16, QIcon::Normal).toImage());
  SetBoolOption(boGfxPrgTree, pictures);
}

TEST_F(TemplatePage, LevelsTakeToolsAndAreOnlyDeletedEmpty) {
  page->ShowTab(0);
  page->OnAskLevelName = [](std::string& text) {
    text = "Flur";
    return true;
  };
  page->NewLevel();
  ASSERT_EQ(page->PTV->topLevelItemCount(), 1);
  QTreeWidgetItem* level = page->PTV->topLevelItem(0);
  TZYNFunction& tool = Place("Zentral Aus", level);
  EXPECT_EQ(tool.Info.Ebene.Text(), "Flur");
  EXPECT_EQ(level->childCount(), 1);
  EXPECT_FALSE(page->CanDelete(level));

  page->OnAskRename = [](const std::string&, std::string& text) {
    text = "Diele";
    return true;
  };
  page->Rename(level);
  EXPECT_EQ(tool.Info.Ebene.Text(), "Diele");
  page->OnAskRename = [](const std::string&, std::string& text) {
    text = "";
    return true;
  };
  page->Rename(ToolNode(tool));
  EXPECT_EQ(tool.GetFunctionName(), "Zentral Aus");

  // The rename dialog "Funktionsbezeichnung ändern" shows the current name as old and new name.
  TFrBasis fresh;
  QString offered, preset;
  SetLogicDialogHook([&offered, &preset](QDialog& d) {
    auto* rename = qobject_cast<TFrmRename*>(&d);
    if (!rename) return 2;
    offered = rename->Edit1->text();
    preset = rename->Edit2->text();
    EXPECT_EQ(rename->windowTitle(), QString::fromUtf8("Funktionsbezeichnung ändern"));
    EXPECT_FALSE(rename->Edit1->isEnabled());
    rename->Edit2->setText(QStringLiteral("Alles aus"));
    return 1;
  });
  std::string renamed;
  ASSERT_TRUE(fresh.OnAskRename("Zentral Aus", renamed));
  EXPECT_EQ(offered, QStringLiteral("Zentral Aus"));
  EXPECT_EQ(preset, QStringLiteral("Zentral Aus"));
  page->OnAskRename = fresh.OnAskRename;
  page->Rename(ToolNode(tool));
  EXPECT_EQ(tool.GetFunctionName(), "Alles aus");
  EXPECT_EQ(ToolNode(tool)->text(0), QStringLiteral("Alles aus"));

  page->Delete(ToolNode(tool));
  ASSERT_TRUE(page->CanDelete(level));
  page->Delete(level);  // a level is deleted after the question
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(page->PTV->topLevelItemCount(), 0);
}

// "Neue Root- Ebene" and "Umbenennen" take the name as typed in their dialogs, blanks included; a
// name of blanks only makes no level.
TEST_F(TemplatePage, LevelNamesAreTakenAsTyped) {
  page->ShowTab(0);
  QString typed;
  SetLogicDialogHook([&typed](QDialog& d) {
    if (auto* input = qobject_cast<TFrmInput*>(&d)) {
      input->Edit1->setText(typed);
      return 1;
    }
    if (auto* rename = qobject_cast<TFrmRename*>(&d)) {
      rename->Edit2->setText(typed);
      return 1;
    }
    return 2;
  });
  typed = QStringLiteral("   ");
  page->SpeedButton2->click();
  EXPECT_EQ(page->PTV->topLevelItemCount(), 0);
  typed = QStringLiteral(" Flur  ");
  page->SpeedButton2->click();
  ASSERT_EQ(page->PTV->topLevelItemCount(), 1);
  QTreeWidgetItem* level = page->PTV->topLevelItem(0);
  EXPECT_EQ(level->text(0), typed);
  TZYNFunction& tool = Place("Zentral Aus", level);
  EXPECT_EQ(tool.Info.Ebene.Text(), " Flur  ");
  typed = QStringLiteral("Diele ");
  page->Rename(level);
  EXPECT_EQ(level->text(0), typed);
  EXPECT_EQ(tool.Info.Ebene.Text(), "Diele ");
  typed = QStringLiteral(" Alles aus");
  page->Rename(ToolNode(tool));
  EXPECT_EQ(tool.GetFunctionName(), " Alles aus");
}

// A parameter's value node opens the slot's dialog; the value confirmed is what the tool
// generates with. Cancelling changes nothing; a value node of a slot without dialog does nothing.
TEST_F(TemplatePage, ParameterValueIsEditedInTheSlotsDialog) {
  page->ShowTab(0);
  TZYNFunction& treppe = Place("Treppenhauslicht");
  QTreeWidgetItem* value = SlotNode(treppe, "LAUFZEIT")->child(0);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text(0), QStringLiteral("180 Sekunden"));
  p.Modified = false;
  parameter = 5000;  // above the variable's maximum: clamped
  page->DoubleClick(value);
  EXPECT_EQ(treppe.FindVariable("LAUFZEIT")->Value, 3600);
  EXPECT_EQ(value->text(0), QStringLiteral("3600 Sekunden"));
  EXPECT_TRUE(p.Modified);

  // The dialog belongs to the main window (and stands over it), not to the page; Cancel keeps the value.
  QWidget main;
  main.setObjectName(QStringLiteral("FormMain"));
  QWidget* owner = nullptr;
  SetLogicDialogHook([&owner](QDialog& d) {
    owner = d.parentWidget();
    return 2;
  });
  page->DoubleClick(value);
  EXPECT_EQ(owner, &main);
  EXPECT_EQ(treppe.FindVariable("LAUFZEIT")->Value, 3600);
  // Without a dialog on the slot nothing happens.
  std::get<TFuncNode*>(page->Data(SlotNode(treppe, "LAUFZEIT")))->NodeEdit = edDragDrop;
  SetLogicDialogHook([](QDialog&) {
    ADD_FAILURE() << "no dialog expected";
    return 2;
  });
  page->DoubleClick(value);
}

// A bound output of a command slot gets its command chosen again on a double click; cancelling
// leaves node and entry as they were.
TEST_F(TemplatePage, DoubleClickChoosesTheCommandAgainAndCancelKeepsIt) {
  NameEveryChannel();
  page->ShowTab(0);
  TZYNFunction& frei = Place("Freie Zuordnung");
  Bind(frei, "ZIELE", Out(out, 4), "AUS");
  QTreeWidgetItem* bound = SlotNode(frei, "ZIELE")->child(0);
  ASSERT_NE(bound, nullptr);
  // The selection names the command by its old name when it has one.
  const TEAFunctionList* list = basis.BefehlsListen.FindList(Out(out, 4)->BefehlsListe);
  ASSERT_NE(list, nullptr);
  const auto shownName = [list](const char* display) {
    const TEABaseFunction* c = list->FindByDisplayName(display);
    return c->OldName.empty() ? c->DisplayName : c->OldName;
  };
  const QString place = QStringLiteral("STM.00.OUT.02.04-A4:");
  EXPECT_EQ(bound->text(0), place + ToQString(shownName("AUS")));
  const std::string entry = frei.FindVariable("ZIELE")->Objects()[0].Text;

  command = "gibt es nicht";  // the chooser is cancelled
  page->DoubleClick(bound);
  EXPECT_EQ(SlotNode(frei, "ZIELE")->child(0)->text(0), place + ToQString(shownName("AUS")));
  EXPECT_EQ(frei.FindVariable("ZIELE")->Objects()[0].Text, entry);

  command = "EIN";
  page->DoubleClick(SlotNode(frei, "ZIELE")->child(0));
  EXPECT_EQ(SlotNode(frei, "ZIELE")->child(0)->text(0), place + ToQString(shownName("EIN")));
  EXPECT_EQ(frei.FindVariable("ZIELE")->Objects()[0].Text, Out(out, 4)->InternalName() + ":" + shownName("EIN"));
}

// A button bound twice to a command slot, once with EIN and once with AUS: each node is its own
// binding. Its double click offers its own command and changes its own entry; deleting it leaves
// the other binding.
TEST_F(TemplatePage, TwoBindingsOfOneObjectAreChosenAgainAndDeletedEachOnItsOwn) {
  NameEveryChannel();
  page->ShowTab(0);
  TZYNFunction& frei = Place("Freie Zuordnung");
  TEingang* button = In(inp, 6);
  Bind(frei, "QUELLEN", button, "EIN");
  Bind(frei, "QUELLEN", button, "AUS");
  const TEAFunctionList* list = basis.BefehlsListen.FindList(button->BefehlsListe);
  ASSERT_NE(list, nullptr);
  const auto named = [list](const char* display) {
    const TEABaseFunction* c = list->FindByDisplayName(display);
    return ":" + (c->OldName.empty() ? c->DisplayName : c->OldName);
  };
  const std::vector<TVarEntry>& entries = frei.FindVariable("QUELLEN")->Objects();
  const auto nodes = [&] {
    std::vector<QString> shown;
    QTreeWidgetItem* slot = SlotNode(frei, "QUELLEN");
    for (int i = 0; i < slot->childCount(); ++i) shown.push_back(slot->child(i)->text(0));
    return shown;
  };
  const QString place = QStringLiteral("STM.00.INP.01.06-E6");
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(nodes(), (std::vector<QString>{place + ToQString(named("EIN")), place + ToQString(named("AUS"))}));

  command = "Doppelklick";
  page->DoubleClick(SlotNode(frei, "QUELLEN")->child(1));
  EXPECT_EQ(preselected, "AUS");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Text, button->InternalName() + named("EIN"));
  EXPECT_EQ(entries[1].Text, button->InternalName() + named("Doppelklick"));
  EXPECT_EQ(nodes(), (std::vector<QString>{place + ToQString(named("EIN")), place + ToQString(named("Doppelklick"))}));

  page->Delete(SlotNode(frei, "QUELLEN")->child(1));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Text, button->InternalName() + named("EIN"));
  EXPECT_EQ(nodes(), (std::vector<QString>{place + ToQString(named("EIN"))}));
}

// A command whose parameter holds more than one value (kind 5 and above: priority levels, lock,
// times) takes it from the tool's own parameter: no form is shown, its binding carries no "#" value,
// and the link gets the priority and times the tool sets.
TEST_F(TemplatePage, ACommandWithAPriorityParameterTakesItFromTheTool) {
  NameEveryChannel();
  for (int i = 0; i < jrm->Ausgaenge().Count(); ++i) Out(jrm, i)->SetDisplayName("R" + std::to_string(i));
  TEAFunctionList* blinds = basis.BefehlsListen.FindList(Out(jrm, 0)->BefehlsListe);
  ASSERT_NE(blinds, nullptr);
  TEABaseFunction* prio = blinds->FindByDisplayName(Ansi("AUF mit Priorität"));
  ASSERT_NE(prio, nullptr);
  prio->Dialog = 7;  // priority, offset and run time
  page->ShowTab(0);
  TZYNFunction& frei = Place("Freie Zuordnung");
  frei.Script.insert(frei.Script.end() - 1, {"PARAM1 %P%", "CPARA1 7,3,1,%ZEIT%,%ZEIT%+5,"});
  Var(frei, "P", vtRollade);
  TVariable& zeit = Var(frei, "ZEIT", vtTimeSek);
  zeit.Value = 25;
  zeit.Multiplier = TReal48::FromValue(10);
  frei.FindVariable("AUSGAENGE")->Add(std::to_string(p.ModulClassIndex(jrm->ModulKlasse)));
  Bind(frei, "QUELLEN", In(inp, 6), "EIN");
  parameterForms = 0;
  Bind(frei, "ZIELE", Out(jrm, 0), Ansi("AUF mit Priorität"));
  const std::string entry = Out(jrm, 0)->InternalName() + ":" + prio->OldName;
  EXPECT_EQ(frei.FindVariable("ZIELE")->Objects()[0].Text, entry);
  page->DoubleClick(SlotNode(frei, "ZIELE")->child(0));  // chosen again: the same
  EXPECT_EQ(frei.FindVariable("ZIELE")->Objects()[0].Text, entry);
  EXPECT_EQ(parameterForms, 0);

  ASSERT_EQ(GenerateTools(p, basis, &report), 0) << (report.Causes.empty() ? "" : report.Causes[0]);
  const TVerbindungsListe& links = In(inp, 6)->Verbindungen();
  ASSERT_EQ(links.Count(), 1);
  const TVerbindung& link = *links.GetVerbindung(0);
  EXPECT_EQ(link.TargetParamMode(), 7);
  EXPECT_EQ(link.Header()[330], 15);  // priority level 3
  EXPECT_EQ(link.TargetParam(), 250);  // 25 s in tenths
}

// An object bound to an "any object" slot, and a module bound to an input slot, show their node
// below the slot, keep their entry through a load, and can be deleted; a double click chooses no
// command on an "any object" slot.
TEST_F(TemplatePage, AnyObjectSlotsAndModulesInOtherSlotsShowTheirBindings) {
  NameEveryChannel();
  TModul* pir = AddModul(*stm0, "INPUT PIR", 7);
  page->ShowTab(0);
  TZYNFunction& frei = Place("Freie Zuordnung");
  TFuncNode& ziele = *std::get<TFuncNode*>(page->Data(SlotNode(frei, "ZIELE")));
  ziele.NodeType = ntObject;
  ziele.NodeVar->SetVarType(24);
  Bind(frei, "ZIELE", Out(out, 4), "AUS");
  ASSERT_EQ(SlotNode(frei, "ZIELE")->childCount(), 1);
  const QString shown = SlotNode(frei, "ZIELE")->child(0)->text(0);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("STM.00.OUT.02.04-A4:"))) << shown.toStdString();
  const std::string entry = frei.FindVariable("ZIELE")->Objects()[0].Text;
  EXPECT_EQ(entry.rfind("1%" + Out(out, 4)->InternalName() + ":", 0), 0u) << entry;
  command = "EIN";
  page->DoubleClick(SlotNode(frei, "ZIELE")->child(0));
  EXPECT_EQ(SlotNode(frei, "ZIELE")->child(0)->text(0), shown);
  EXPECT_EQ(frei.FindVariable("ZIELE")->Objects()[0].Text, entry);

  TZYNFunction& treppe = Place("Treppenhauslicht");
  TFuncNode& taster = *std::get<TFuncNode*>(page->Data(SlotNode(treppe, "TASTER")));
  ASSERT_NE(taster.NodeAccept, nullptr);
  taster.NodeAccept->Add("ACMODULE");
  Bind(treppe, "TASTER", pir);
  ASSERT_EQ(SlotNode(treppe, "TASTER")->childCount(), 1);
  // The module is named by its code, as in the tree it was dragged from.
  ASSERT_NE(pir->ModulKennung, pir->ModulKlasse);
  EXPECT_EQ(SlotNode(treppe, "TASTER")->child(0)->text(0),
            ToQString("STM.00." + pir->ModulKennung + ".07-" + pir->DisplayName()));
  EXPECT_EQ(treppe.FindVariable("TASTER")->Objects()[0].Text, pir->InternalName());

  // As after a load: the objects are found again by their entries.
  for (TZYNFunction* tool : {&frei, &treppe})
    for (int n = 0; n < tool->Nodes.Count(); ++n)
      if (TVariable* v = tool->Nodes.Get(n)->NodeVar)
        for (TVarEntry& e : v->Objects()) e.Object = TToolObject{};
  frei.CheckAfterLoad(p);
  treppe.CheckAfterLoad(p);
  EXPECT_TRUE(frei.FindVariable("ZIELE")->Objects()[0].Object == TToolObject(Out(out, 4)));
  EXPECT_TRUE(treppe.FindVariable("TASTER")->Objects()[0].Object == TToolObject(pir));

  page->Delete(SlotNode(frei, "ZIELE")->child(0));
  EXPECT_EQ(SlotNode(frei, "ZIELE")->childCount(), 0);
  EXPECT_EQ(frei.FindVariable("ZIELE")->Count(), 0);
  page->Delete(SlotNode(treppe, "TASTER")->child(0));
  EXPECT_EQ(SlotNode(treppe, "TASTER")->childCount(), 0);
  EXPECT_EQ(treppe.FindVariable("TASTER")->Count(), 0);
}

// A slot that asks for a state asks for it whatever is bound; a module keeps no state, neither
// in its node nor in its entry, and an input keeps the state chosen.
TEST_F(TemplatePage, AStateSlotAsksTheStateAlsoForAModuleAndKeepsNoneForIt) {
  NameEveryChannel();
  TModul* pir = AddModul(*stm0, "INPUT PIR", 7);
  page->ShowTab(0);
  TZYNFunction& treppe = Place("Treppenhauslicht");
  TFuncNode& taster = *std::get<TFuncNode*>(page->Data(SlotNode(treppe, "TASTER")));
  ASSERT_NE(taster.NodeAccept, nullptr);
  taster.NodeAccept->Add("ACMODULE");
  taster.NodeEdit = edGetLogicState;
  taster.NodeFlags &= ~flSingle;
  state = "Ein";
  Bind(treppe, "TASTER", pir);
  EXPECT_EQ(stateDialogs, 1);
  ASSERT_EQ(SlotNode(treppe, "TASTER")->childCount(), 1);
  EXPECT_FALSE(SlotNode(treppe, "TASTER")->child(0)->text(0).contains(QLatin1Char(':')));
  EXPECT_EQ(treppe.FindVariable("TASTER")->Objects()[0].Text, pir->InternalName());
  Bind(treppe, "TASTER", In(inp, 0));
  EXPECT_EQ(stateDialogs, 2);
  ASSERT_EQ(SlotNode(treppe, "TASTER")->childCount(), 2);
  EXPECT_EQ(treppe.FindVariable("TASTER")->Objects()[1].Text, In(inp, 0)->InternalName() + ":Ein");
}

// An output bound to a reserving slot leaves the output tree and comes back, sorted, when its
// binding or its tool is deleted.
TEST_F(TemplatePage, ReservedOutputsLeaveTheOutputTreeUntilReleased) {
  NameEveryChannel();
  page->ShowTab(0);
  TZYNFunction& treppe = Place("Treppenhauslicht");
  std::get<TFuncNode*>(page->Data(SlotNode(treppe, "LICHT")))->NodeFlags |= flReserve;
  const auto shown = [this](TAusgang* a) {
    return Find(page->ATV, [a](const TFrBasis::TNodeData& d) {
             const auto* o = std::get_if<TToolObject>(&d);
             return o && *o == TToolObject(a);
           }) != nullptr;
  };
  Bind(treppe, "LICHT", Out(out, 2));
  Bind(treppe, "LICHT", Out(out, 3));
  EXPECT_TRUE(Out(out, 2)->Reserviert());
  EXPECT_FALSE(shown(Out(out, 2)));
  EXPECT_FALSE(shown(Out(out, 3)));

  page->Delete(SlotNode(treppe, "LICHT")->child(0));
  EXPECT_FALSE(Out(out, 2)->Reserviert());
  EXPECT_TRUE(shown(Out(out, 2)));
  EXPECT_EQ(SlotNode(treppe, "LICHT")->childCount(), 1);

  page->Delete(ToolNode(treppe));
  EXPECT_FALSE(Out(out, 3)->Reserviert());
  EXPECT_TRUE(shown(Out(out, 3)));
  // The module's outputs are listed in order again.
  QTreeWidgetItem* module = Find(page->ATV, [this](const TFrBasis::TNodeData& d) {
    const auto* o = std::get_if<TToolObject>(&d);
    return o && *o == TToolObject(out);
  });
  ASSERT_NE(module, nullptr);
  for (int i = 1; i < module->childCount(); ++i) EXPECT_LT(module->child(i - 1)->text(0), module->child(i)->text(0));
}

// The object trees list their groups in the order of the modules; only the node an object comes
// back to is sorted again.
TEST_F(TemplatePage, ObjectTreesKeepTheModuleOrderAndSortOnlyWhereObjectsComeBack) {
  NameEveryChannel();
  page->ShowTab(0);
  std::vector<QString> inModuleOrder;
  for (int m = 0; m < stm0->Module.Count(); ++m) {
    TModul* modul = stm0->Module.GetModul(m);
    bool used = false;
    for (int c = 0; c < modul->Ausgaenge().Count(); ++c) used = used || Out(modul, c)->Used();
    const TModulClass* cls = basis.Katalog.FindClass(modul->ModulKlasse);
    const QString name = ToQString(cls ? cls->DisplayName : modul->ModulKlasse);
    if (used && std::find(inModuleOrder.begin(), inModuleOrder.end(), name) == inModuleOrder.end())
      inModuleOrder.push_back(name);
  }
  ASSERT_FALSE(std::is_sorted(inModuleOrder.begin(), inModuleOrder.end())) << "the fixture shows no order";
  const auto groups = [this] {
    std::vector<QString> shown;
    for (int i = 0; i < page->ATV->topLevelItemCount(); ++i) shown.push_back(page->ATV->topLevelItem(i)->text(0));
    return shown;
  };
  EXPECT_EQ(groups(), inModuleOrder);
  // A tool that reserved an output gives it back when deleted: the groups keep their order.
  TZYNFunction& treppe = Place("Treppenhauslicht");
  std::get<TFuncNode*>(page->Data(SlotNode(treppe, "LICHT")))->NodeFlags |= flReserve;
  Bind(treppe, "LICHT", Out(out, 2));
  page->Delete(ToolNode(treppe));
  EXPECT_FALSE(Out(out, 2)->Reserviert());
  EXPECT_EQ(groups(), inModuleOrder);
}

// A usable tool placed on the project-wide view joins the first node of its group in the whole
// "Funktionen" tree, also when that node lies below "Übergreifend".
TEST_F(TemplatePage, AUsableToolJoinsTheFirstNodeOfItsGroupAnywhereInTheTree) {
  const int across = page->TC->count() - 1;
  page->ShowTab(across);
  auto* library = std::get<TZYNFunction*>(page->Data(Template("Treppenhauslicht")));
  library->Info.CanBeSubFunc = 1;
  const QString group = ToQString(library->Info.FunctionGroup);
  Place("Treppenhauslicht");
  page->ShowTab(across);  // refilled: the group's node lies below "Übergreifend"
  Place("Treppenhauslicht");
  std::vector<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItemIterator it(page->FTV); *it; ++it)
    if ((*it)->text(0) == group && std::holds_alternative<std::monostate>(page->Data(*it))) nodes.push_back(*it);
  ASSERT_EQ(nodes.size(), 1u);
  ASSERT_NE(nodes[0]->parent(), nullptr);
  EXPECT_EQ(nodes[0]->parent()->text(0), QString::fromUtf8("Übergreifend"));
  EXPECT_EQ(nodes[0]->childCount(), 2);
}

// The "Übergreifend" node of "Funktionen" stands for the project-wide tool list and is drawn as
// such, not as a category: a tool group of that name gets a category node of its own, which goes
// with the group's last tool while the list's node stays.
TEST_F(TemplatePage, TheProjectWideNodeOfTheFunctionsIsNoCategory) {
  page->ShowTab(page->TC->count() - 1);
  const auto listNode = [&] {
    return Find(page->FTV, [&](const TFrBasis::TNodeData& d) { return d == TFrBasis::TNodeData(&p.Tools); });
  };
  QTreeWidgetItem* projectWide = listNode();
  ASSERT_NE(projectWide, nullptr);
  EXPECT_EQ(projectWide->parent(), nullptr);
  EXPECT_EQ(projectWide->text(0), QString::fromUtf8("Übergreifend"));
  EXPECT_FALSE(projectWide->font(0).bold());

  auto* library = std::get<TZYNFunction*>(page->Data(Template("Treppenhauslicht")));
  library->Info.CanBeSubFunc = 1;
  library->Info.FunctionGroup = Ansi("Übergreifend");
  TZYNFunction& placed = Place("Treppenhauslicht");
  QTreeWidgetItem* reference = ReferenceNode(placed);
  ASSERT_NE(reference, nullptr);
  QTreeWidgetItem* category = reference->parent();
  ASSERT_NE(category, nullptr);
  EXPECT_NE(category, projectWide);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(page->Data(category)));
  EXPECT_TRUE(category->font(0).bold());

  page->Delete(ToolNode(placed));
  EXPECT_EQ(ReferenceNode(placed), nullptr);
  EXPECT_EQ(listNode(), projectWide);
  for (QTreeWidgetItemIterator it(page->FTV); *it; ++it)
    EXPECT_FALSE(std::holds_alternative<std::monostate>(page->Data(*it)))
        << "category left: " << (*it)->text(0).toStdString();
}

// A template without a help text shows the empty text with the information picture, as one with
// a text does; only a category node clears the panel.
TEST_F(TemplatePage, ATemplateWithoutHelpTextShowsTheInformationPicture) {
  ASSERT_EQ(page->HintPanel->Options().PanelImage(), piCustom);  // cleared with the tab
  QTreeWidgetItem* item = Template("Treppenhauslicht");
  std::get<TZYNFunction*>(page->Data(item))->Info.FunctionHelp.clear();
  page->VTV->setCurrentItem(item);
  EXPECT_TRUE(page->HintPanel->Caption().isEmpty());
  EXPECT_EQ(page->HintPanel->Options().PanelImage(), piInformation);
  page->VTV->setCurrentItem(item->parent());  // its category
  EXPECT_EQ(page->HintPanel->Options().PanelImage(), piCustom);
}

// A usable tool placed from a template shows in "Funktionen" as a reference of its own name, which
// points at the tool; filled again from the tool list, the reference bears the tool's name.
TEST_F(TemplatePage, AReferenceOfAPlacedToolGetsAUniqueNameOfItsOwn) {
  page->ShowTab(0);
  std::get<TZYNFunction*>(page->Data(Template("Treppenhauslicht")))->Info.CanBeSubFunc = 1;
  TZYNFunction& placed = Place("Treppenhauslicht");
  const auto reference = [&]() -> TZYNSubFunction* {
    QTreeWidgetItem* node = ReferenceNode(placed);
    return node ? ObjectAs<TZYNSubFunction>(std::get<TToolObject>(page->Data(node))) : nullptr;
  };
  TZYNSubFunction* dropped = reference();
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->FunctionKey, placed.InternalName);
  EXPECT_NE(dropped->InternalName, placed.InternalName);
  EXPECT_GE(names.IndexOf(dropped->InternalName), 0);
  page->ShowTab(0);
  ASSERT_NE(reference(), nullptr);
  EXPECT_EQ(reference()->InternalName, placed.InternalName);
}

// A tool reference dropped on a slot that asks for a state is asked it too; the entry names the
// tool alone. Without a state chosen nothing is bound.
TEST_F(TemplatePage, AStateSlotAsksTheStateAlsoForAToolReference) {
  const auto [used, user, slot] = PlaceAToolAndOneThatUsesIt();
  slot.NodeEdit = edGetLogicState;
  QTreeWidgetItem* reference = ReferenceNode(used);
  ASSERT_NE(reference, nullptr);
  state = "";  // the state dialog is closed without a choice
  page->Drop(page->FTV, reference, SlotNode(user, "WERKZEUGE"));
  EXPECT_EQ(stateDialogs, 1);
  EXPECT_EQ(slot.NodeVar->Count(), 0);
  state = "Aus";
  page->Drop(page->FTV, reference, SlotNode(user, "WERKZEUGE"));
  EXPECT_EQ(stateDialogs, 2);
  ASSERT_EQ(slot.NodeVar->Count(), 1);
  EXPECT_EQ(slot.NodeVar->Objects()[0].Text, used.InternalName);
  ASSERT_EQ(SlotNode(user, "WERKZEUGE")->childCount(), 1);
  EXPECT_EQ(SlotNode(user, "WERKZEUGE")->child(0)->text(0), QStringLiteral("Treppenhauslicht"));
}

// A tool used inside another one through the "Funktionen" tree: deleting it takes the reference
// out of the other tool, its node and its entry.
TEST_F(TemplatePage, DeletingAUsedToolTakesItsReferencesAlong) {
  const auto [used, user, slot] = PlaceAToolAndOneThatUsesIt();
  TVariable& target = *slot.NodeVar;

  QTreeWidgetItem* reference = ReferenceNode(used);
  ASSERT_NE(reference, nullptr);
  QTreeWidgetItem* slotNode = SlotNode(user, "WERKZEUGE");
  ASSERT_TRUE(page->CanDrop(page->FTV, reference, slotNode));
  page->Drop(page->FTV, reference, slotNode);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Objects()[0].Text, used.InternalName);
  ASSERT_EQ(SlotNode(user, "WERKZEUGE")->childCount(), 1);
  EXPECT_EQ(SlotNode(user, "WERKZEUGE")->child(0)->text(0), QStringLiteral("Treppenhauslicht"));
  EXPECT_FALSE(page->CanDrop(page->FTV, reference, SlotNode(user, "WERKZEUGE")));  // bound already

  page->Delete(ToolNode(used));
  EXPECT_EQ(target.Count(), 0);
  EXPECT_EQ(SlotNode(user, "WERKZEUGE")->childCount(), 0);
  EXPECT_EQ(page->FTV->topLevelItemCount(), 0);
  EXPECT_EQ(stm0->Tools.Count(), 1);
}


// The template sheets and the function tree are parted by the splitter bar that may close the
// sheets entirely (minimum 0, no snapping); display designer and list editor have their own.
TEST_F(TemplatePage, TheSheetsArePartedByTheSplitterBar) {
  ASSERT_NE(page->Splitter1, nullptr);
  EXPECT_EQ(page->Splitter1->MinSize(), 0);
  EXPECT_FALSE(page->Splitter1->AutoSnap());
  EXPECT_EQ(page->Splitter1->ResizeStyle(), rsUpdate);
  EXPECT_EQ(page->Splitter1->Align(), alLeft);
  EXPECT_TRUE(page->Splitter1->ShowButton());
}

// The clock tree's group carries the clock kind's name as the language table gives it, also when
// the translation holds a letter beyond ASCII (it is translated once, not read back as UTF-8).
TEST_F(TemplatePage, TheClockGroupShowsTheTranslatedKindName) {
  const test::TLanguageTable table(test::TestHome() + "clockkinds.txml",
                                   {{"Tagesuhren", Ansi("Horloges journalières")}});
  page->FrameActivate();
  QStringList groups;
  for (QTreeWidgetItemIterator it(page->UTV); *it; ++it) groups << (*it)->text(0);
  EXPECT_TRUE(groups.contains(QString::fromUtf8("Horloges journalières"))) << groups.join(" | ").toStdString();
  EXPECT_FALSE(groups.contains(QStringLiteral("Tagesuhren")));
}

}  // namespace
}  // namespace zyn
