#pragma once
// The page designer "Visualisierung bearbeiten": the pages of the project's visualisation in a
// list, the project's inputs, outputs, flags and clocks in trees to bind controls by dragging,
// the palette of controls, the page in its scroll box and the control menu with the property
// dialogs.

#include "shell/FrameManager.h"
#include "visu/VisuPage.h"

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zyn {

class TEABaseFunction;
class TKanal;
class TVisuComponent;
class TVisuDesignFrame;
class TVisuPage;
class TZYNBaseObject;

class TFrVisuEntwurf : public QWidget, public IFrameMessage, public IVisuPageHost {
 public:
  explicit TFrVisuEntwurf(QWidget* parent = nullptr);
  ~TFrVisuEntwurf() override;

  // The page host: the scroll box holds every page of the project, the one shown as its widget,
  // the others hidden. The project owns the pages: the scroll box lets them go before it goes.
  void AdoptPage(TVisuPage& page) override;

  void FrameActivate() override;
  void FrameDeactivate() override;
  // Nothing waits to be applied (a page name still being typed in the page list is taken by the
  // frame manager before it asks, as for every page).
  int AskApplyChanges() override { return 6; }

  QLabel* LeftHeader;
  QTabWidget* LeftTabs;
  QListWidget* PageList;
  QTreeWidget* TVInputs;
  QTreeWidget* TVOutputs;
  QTreeWidget* TVFlags;
  QTreeWidget* TVClocks;
  QListWidget* NavList;
  QTabWidget* Palette;
  QToolButton* BtnNewPage;
  QToolButton* BtnPicture;
  QLabel* PageHeader;
  QScrollArea* ScrollBox;
  QMenu* PageMenu;
  QMenu* ControlMenu;

  // The page shown (nullptr when none).
  TVisuDesignFrame* CurrentPage() const { return fCurrent; }
  void SelectPage(int row);

  // Page commands.
  TVisuDesignFrame* NewPage();
  void DeletePage();
  void SetAsStartPage();
  bool ExportPage(const std::string& fileName);
  TVisuDesignFrame* ImportPage(const std::string& fileName);
  bool InsertPicture(const std::string& fileName);
  void RenamePage(int row, const std::string& name);

  // A palette button: the insertion kind for the current page (-1: the arrow).
  void PaletteClick(int value);
  int PaletteValue() const;

  // Dragging from a list of the left side over and onto a control of the page.
  bool AcceptsDrag(QWidget* control, QWidget* source) const;
  void DropOn(QWidget* control, QWidget* source);

  // The control menu's commands.
  void ShowProperties(TVisuComponent* control);
  void CenterControl(TVisuComponent* control);
  void DeleteControl(TVisuComponent* control);
  // The question before a page or a control is deleted from its menu; true for "Ja".
  bool ConfirmDeletion(const std::string& question);


  // The command choice of a telegram drop (the command dialog unless replaced); nullptr when
  // no command was chosen.
  std::function<TEABaseFunction*(const TKanal& channel, std::string& suffix)> ChooseCommand;
  // The parameter of a command; false for a command without one.
  std::function<bool(const TEABaseFunction& command, uint8_t bytes[2])> EditParameter;
  // Where the function-assignment dialog is shown for an index control (replaceable in tests).
  std::function<void(TVisuComponent* control, const TZYNBaseObject* object)> ShowIndexFunction;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ParkShownPage();
  void FillTrees();
  void FillPageList();
  void RefreshCaptions();
  void ShowPage(TVisuDesignFrame* page);
  void AttachPage(TVisuDesignFrame* page);
  void AddNewPage(TVisuDesignFrame* page);
  void NewControl(TVisuComponent* control);
  void Modified();
  void RestoreTools();
  const TZYNBaseObject* DraggedObject(QWidget* source) const;
  TVisuDesignFrame* PageOfRow(int row) const;

  // The width of the box of the left tabs (FitLeftBox).
  void FitLeftBox();
  static constexpr int kLeftBoxWidth = 300;

  TVisuDesignFrame* fCurrent = nullptr;
  QWidget* fLeftBox = nullptr;
  QHBoxLayout* fBody = nullptr;
  int fLeftWanted = kLeftBoxWidth;
  std::vector<QButtonGroup*> fPaletteGroups;
  bool fFilling = false;
};

}  // namespace zyn
