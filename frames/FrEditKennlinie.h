#pragma once
// The dimmer-curve page "FrEditKennlinie": the curves of the program in a tree, the selected one
// in the chart, adding, renaming and deleting curves, and writing "Kennlinien.xml". The curves
// are edited in place in the program's curve list. Changes not taken are asked about when the page
// is left or the programme ends, as on the other editing pages: "Ja" writes the file, "Nein" puts
// the list back as it was last saved (or read), "Abbrechen" keeps the page.

#include "frames/ProjectPage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zyn {

class TKennlinienEditor;
class TZYNKennlinie;

class TFrEditKennlinie : public TProjectPage {
  Q_OBJECT
 public:
  explicit TFrEditKennlinie(QWidget* parent = nullptr);
  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override;

  QToolButton* BtnAdd = nullptr;
  QToolButton* BtnDelete = nullptr;
  QToolButton* BtnOK = nullptr;
  QToolButton* BtnCancel = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QTreeWidget* KTV = nullptr;
  QLabel* PP = nullptr;
  TKennlinienEditor* KE = nullptr;
  QPushButton* BtnDel2 = nullptr;
  QPushButton* BtnCalc = nullptr;

  bool Modified() const { return fModified; }
  void AddCurve();
  // Deletes the selected curve; refused with a message while a dimmer of the project uses it.
  bool DeleteCurve();
  // Writes the curve file; false (the message shown, still modified) when that fails.
  bool SaveCurves();
  TZYNKennlinie* CurveOf(QTreeWidgetItem* node) const;
  void UpdateButtons();

 private:
  void SelectionChanged();
  void NodeRenamed(QTreeWidgetItem* node);
  QTreeWidgetItem* AddNode(TZYNKennlinie* curve);
  // One node per curve of the list; the first selected.
  void FillTree();
  // The list as it is now is the one "Nein" goes back to.
  void KeepSavedState();
  // "Nein": the list as it was last saved, the dimmers of the project still naming their curves.
  void DropChanges();

  // A curve as the list held it when it was last saved (or read).
  struct TSavedCurve {
    bool CanEdit = false;
    std::string DisplayName;
    std::string InternalName;
    std::array<uint8_t, 256> Werte{};
  };
  std::vector<TSavedCurve> fSaved;
  // The project open when the saved state was kept: a deletion on the page renumbers the dimmers of
  // that project, which "Nein" then numbers back. Compared only, never used.
  const void* fSavedProject = nullptr;
  // Whether a deletion on the page has renumbered that project's dimmers since, and the project's
  // modified flag before the first one: "Nein" numbers them back and gives the flag back.
  bool fRenumbered = false;
  bool fModifiedBeforeRenumbering = false;
  bool fModified = false;
  bool fFilling = false;
};

}  // namespace zyn
