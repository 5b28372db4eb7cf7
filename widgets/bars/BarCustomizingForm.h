#pragma once
// The "Customize" dialog of a bar manager while it customizes at run time: the toolbars page
// (show, hide, new, rename, delete, reset), the commands page (categories and their commands,
// dragged from the list onto bars and menus) and the options page (menu and hint options of the
// manager). At most one exists in the process. The name editor asks for toolbar captions.

#include <QDialog>
#include <QListWidget>
#include <QString>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QLineEdit;

namespace zyn {

class TzbBar;
class TzbBarItem;
class TzbBarManager;

// The command list: one entry of 22 pixels per command, drawn in the manager's look; a press and
// a move of the drag distance start the drag of the command.
class TzbCommandsListBox : public QListWidget {
 public:
  TzbCommandsListBox(TzbBarManager& manager, QWidget* parent);
  TzbBarItem* ItemAt(int row) const;
  static constexpr int EntryHeight = 22;
  // The list takes the background of the manager's look (after a change of the look).
  void FollowLook();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  TzbBarManager* fManager;
  QPoint fDown;
  bool fPressed = false;
};

class TzbBarCustomizingForm : public QDialog {
 public:
  TzbBarCustomizingForm(TzbBarManager& manager, QWidget* owner);
  ~TzbBarCustomizingForm() override;
  TzbBarManager& Manager() const { return *fManager; }

  // The pages and their controls (tests reach them here).
  QTabWidget* Pages = nullptr;
  QListWidget* BarList = nullptr;
  QPushButton *BarNew = nullptr, *BarRename = nullptr, *BarDelete = nullptr, *BarReset = nullptr;
  QListWidget* Categories = nullptr;
  TzbCommandsListBox* Commands = nullptr;
  QLabel* Description = nullptr;
  QCheckBox *RecentFirst = nullptr, *FullMenusAfterDelay = nullptr, *LargeIcons = nullptr, *ShowHints = nullptr,
            *ShortCutsInHints = nullptr;
  QPushButton* ResetUsage = nullptr;
  QComboBox* Animations = nullptr;
  // The two panels of the options page: the plain one of the standard look and the one with the
  // personalized menus of the other looks. The option controls above are those of the panel shown
  // (nil where that panel has none).
  QWidget* StandardOptionsPanel = nullptr;
  QWidget* EnhancedOptionsPanel = nullptr;
  QPushButton* Close = nullptr;
  QPushButton* Help = nullptr;

  // Notifications of the bar library.
  void RefreshBars();                 // the toolbar list is filled again, the selection kept
  // A bar's caption, visibility, AllowClose or IsMainMenu changed: its entry follows, the buttons
  // are enabled anew and its check cell repainted.
  void BarChanged(TzbBar* bar);
  // A bar is freed: its entry leaves the list.
  void BarRemoved(TzbBar* bar);
  // An item changed: the category's commands are listed again and the selection is re-clicked as an
  // internal update (the selection kept, clamped to the last entry).
  void RefreshCommands();
  void RefreshOptions();  // the options page follows the manager
  // The manager's style or look changed: the commands, the options and the form's look follow.
  void RefreshAll();
  // The options page shows the panel of the manager's real style.
  void RefreshStyle();
  // Its category is selected (with force always, else only when another is selected), then the item.
  void SelectItem(TzbBarItem* item, bool force = true);
  // The help button takes the manager's HelpButtonGlyph and is there with its ShowHelpButton.
  void RefreshHelpButton();

  // The toolbar buttons.
  void NewToolbar();
  void RenameToolbar();
  void DeleteToolbar();
  void ResetToolbar();
  TzbBar* SelectedBar() const;
  // Whether the bar came with the form (it was defined when the form was built).
  bool BarCameWithForm(const TzbBar& bar) const;
  // The caption proposed for a new toolbar: "Benutzerdefiniert n" with the smallest free n.
  std::string ProposedToolbarName() const;
  // Toggles the visibility of the bar of the list entry; a bar that may not be hidden beeps.
  void ToggleBar(int row);
  int Beeps = 0;
  // The help button: the manager's help button event, then its help context as F1 help.
  void HelpClicked();
  // Whether the form waits hidden for its customized form to be shown again.
  bool HiddenWithForm() const;
  // This form lost the activation: an open menu of the customized manager closes, unless the
  // activation went to the customized form, to a window that it or this form owns, or to a bar
  // window of the manager.
  void CloseMenusOnDeactivation();

 protected:
  void closeEvent(QCloseEvent* e) override;
  // "Close" is the default and the cancel button: Escape closes the form as "Close" and the title
  // bar's close do, which ends the customizing mode.
  void reject() override;
  // Activated: the current page shows the state of the bars and the manager again.
  bool event(QEvent* e) override;

 private:
  void BuildToolbarsPage();
  void BuildCommandsPage();
  void BuildOptionsPage();
  struct TOptionsPanel {
    QWidget* Panel = nullptr;
    QCheckBox *RecentFirst = nullptr, *FullMenusAfterDelay = nullptr, *LargeIcons = nullptr,
              *ShowHints = nullptr, *ShortCutsInHints = nullptr;
    QPushButton* ResetUsage = nullptr;
    QComboBox* Animations = nullptr;
  };
  void BuildOptionsPanel(TOptionsPanel& panel, bool standard, QWidget* page);
  TOptionsPanel fStandardPanel, fEnhancedPanel;
  void UpdateBarButtons();
  void CategoryChanged();
  void CommandChanged();
  TzbBarManager* fManager;
  bool fUpdating = false;
  bool fStandardOptions = false;
  class TFormCompanion;
  TFormCompanion* fCompanion = nullptr;
  void WatchForm();
  friend void ShowCustomizingForm(TzbBarManager& manager);
};

// The open customizing form and its window (nil when none).
TzbBarCustomizingForm* CustomizingForm();
QWidget* CustomizingFormWindow();
// Shows the form for the manager (nothing when one exists) and frees it again.
void ShowCustomizingForm(TzbBarManager& manager);
void HideCustomizingForm(TzbBarManager& manager);
// A press, release or double click on a docked bar of the customized manager (a part of the form
// being customized) brings the customizing form to the front, active, as a click on the waiting
// form itself would.
void BringCustomizingFormToFront(const TzbBarManager& manager);
// Whether the manager's form looks active: it is active (a child window: the active one, see
// MdiFormActive), or its customizing form is.
bool FormLooksActive(const TzbBarManager& manager);
// The floating bars of the manager draw their captions again (the activation changed).
void RepaintFloatingCaptions(TzbBarManager& manager);

// The name editor for a toolbar (kind 0) or a category (kind 1); mode 0 add, 1 rename for a
// toolbar, 0 add, 1 insert, 2 rename for a category. On OK the name takes the text and the result
// is true. A toolbar caption that another bar than `bar` has is refused with a message.
class TzbBarNameEd : public QDialog {
 public:
  TzbBarNameEd(int kind, int mode, TzbBarManager& manager, TzbBar* bar, QWidget* parent);
  QLabel* LName = nullptr;
  QLineEdit* EName = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;
  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Centred on the screen's work area, frame included.
  void CentreOnScreen();
  int fKind;
  TzbBarManager* fManager;
  TzbBar* fBar;
};
bool ShowNameEditor(std::string& name, int kind, int mode, TzbBarManager& manager, TzbBar* bar);

// The texts of the dialog.
namespace CustomizingFormTexts {
extern const char* const Caption;
extern const char* const ToolbarsPage;
extern const char* const CommandsPage;
extern const char* const OptionsPage;
QString DeleteToolbar(const QString& caption);
QString DuplicateToolbar(const QString& caption);
}  // namespace CustomizingFormTexts

}  // namespace zyn
