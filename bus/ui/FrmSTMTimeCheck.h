#pragma once
// "Datum und Uhrzeit eines Steuermoduls anzeigen": a control module's date and time beside the
// PC's, renewed every second while the dialog is open; the link stays open meanwhile.

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QLineEdit;
class QTimer;

namespace zyn {

class TZYNComm;

class TFrmSTMTimeCheck : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmSTMTimeCheck(QWidget* parent = nullptr);
  ~TFrmSTMTimeCheck() override;

  QButtonGroup* STMGroup = nullptr;
  QLineEdit* STMDate = nullptr;
  QLineEdit* STMTime = nullptr;
  QLineEdit* PCDate = nullptr;
  QLineEdit* PCTime = nullptr;
  QTimer* Timer1 = nullptr;
  QLabel* StatusText = nullptr;  // why the module's fields are empty
  TZYNComm& Link() { return *PC; }

  // Renews the four fields (two status requests); Timer1Timer every second.
  void Refresh();
  void Timer1Timer() { Refresh(); }
  // A control module chosen in STMGroup: its date and time, or empty fields when it is silent.
  void ChooseModule(int address);
  void STMGroupClick(int address) { ChooseModule(address); }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  // Runs a read of the module as bus work; a "Schließen" clicked meanwhile closes after it.
  void Read(const std::function<void()>& read);
  QPushButton* fClose = nullptr;
  bool fClosePending = false;
  // The link opened to module 0, its clock shown, Timer1 on.
  void FormShow();
  // Timer1 off, the link closed.
  void FormClose();
  void ShowSilent();
  std::unique_ptr<TZYNComm> PC;
};

}  // namespace zyn
