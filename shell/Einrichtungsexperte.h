#pragma once
// The set-up wizard "ZYN Einrichtungsassistent": company data, serial link and general
// preferences. Finishing writes them into the options, marks the wizard as done (ConfigAssist)
// and saves the options file; cancelling changes nothing.

#include <QWizard>

#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;

namespace zyn {

class TZCLEdit;
class TZCLSpinEdit;

class TFormEinrichtungsexperte : public QWizard {
  Q_OBJECT
 public:
  // optionFileName: the native file the options are saved to on finishing; empty means the options
  // file of the running programme.
  explicit TFormEinrichtungsexperte(QWidget* parent = nullptr, std::string optionFileName = {});

  // Page ids in order.
  enum { KW, KWizardInteriorPage1, KWizardInteriorPage2, KWizardInteriorPage3 };

  QLabel* SidePicture = nullptr;
  TZCLEdit *B1, *B2, *B3, *B4, *B5, *B6, *B7, *B9;
  TZCLEdit* EDevice = nullptr;  // the serial device path
  QButtonGroup *GBSource, *GBTarget;
  TZCLSpinEdit *AWA, *MTA, *MTP, *ADM;
  QCheckBox *HTA, *STA, *SAL, *FSU, *ADE, *KDE, *GFX, *AUZ, *VZA, *FZE;

  // The controls take the values of GOptionFile.
  void LoadFromOptions();
  // Stores the controls into GOptionFile, sets ConfigAssist and saves the options file; false when
  // the file could not be written (the options then hold the values for this run only).
  bool StoreToOptions();
  // The German help text of a page ("Hilfe").
  static QString HelpText(int pageId);

 protected:
  void showEvent(QShowEvent* event) override;
  void accept() override;

 private:
  void PageChanged(int id);
  void ShowHelp();

  std::string fOptionFileName;
};

// Shows the wizard at the main window's activation while the options do not record it as
// completed: at the first activation, and after a wizard closed without finishing at the next
// activation once the user has worked in the main window and then gone to another application.
// Neither the main window's own activation when the wizard closes nor a moment without an active
// window after it brings it back (either would show it again at once, without end).
class TSetupWizardGate {
 public:
  explicit TSetupWizardGate(std::string optionFileName = {}) : fOptionFileName(std::move(optionFileName)) {}
  // The user clicked or typed in the main window.
  void UserWorkedInMainWindow();
  // The application went behind another one or came to the front again.
  void ApplicationStateChanged(Qt::ApplicationState state);
  // The main window's activation: shows the wizard when it is due. Returns whether it was shown.
  bool Activated(QWidget* mainWindow);
  // Shows the wizard modally (the command "Konfigurationsassistent", or Activated).
  void Show(QWidget* mainWindow);

 private:
  std::string fOptionFileName;
  bool fDue = true;         // the next activation shows it
  bool fShowing = false;    // the wizard is open
  bool fWorkedSince = false;  // the user worked in the main window since the wizard closed
};

}  // namespace zyn
