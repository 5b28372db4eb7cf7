/*
 * Shows a dialog in which the user writes a support request, prefilled with the company contact
 * data from the options and naming the recipient address. Send reads the mail server and sender
 * settings, refuses an empty recipient and, when ticked, packs the project into an archive while a
 * progress window shows the percentage. It then mails the request. Any failure shows an error and
 * leaves the dialog open with its text. A sent request closes the dialog with result 1, Cancel
 * with result 2.
 */
#include "shell/FormSupportRequest.h"

#include "mail/SupportArchive.h"
#include "mail/SupportMail.h"
#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "shell/Branding.h"
#include "shell/FormCompressFile.h"
#include "shell/Translation.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zyn {

TFrmSupportRequest::TFrmSupportRequest(QWidget* parent, std::string projectFile)
    : QDialog(parent), fProjectFile(std::move(projectFile)) {
  setObjectName(QStringLiteral("FrmSupportRequest"));
  setWindowTitle(QStringLiteral("Supportanfrage senden"));
  resize(600, 445);
  auto* layout = new QGridLayout(this);
  FourthHintPanel1 = new TFourthHintPanel(this);
  FourthHintPanel1->setObjectName(QStringLiteral("FourthHintPanel1"));
  FourthHintPanel1->Options().SetPanelImage(piInformation);
  FourthHintPanel1->Options().SetBackgroundColor(clInfoBk);
  FourthHintPanel1->Options().SetWordWrap(true);
  FourthHintPanel1->SetCaption(TranslatedText(
      "Sie können hiermit eine Support- Anfrage an ZORV senden. Je ausführlicher Sie Ihr Problem beschreiben, je "
      "schneller und sicherer kann Ihre Anfrage bearbeitet werden."));
  FourthHintPanel1->setMinimumHeight(48);
  // The grid has the hint in row 0, the recipient in row 1 and the body in row 2, each spanning
  // three columns. Row 3 holds the checkbox and the two buttons.
  layout->addWidget(FourthHintPanel1, 0, 0, 1, 3);
  // Where the mail goes, before anything is written.
  const std::string recipient = Recipient();
  LRecipient = new QLabel(this);
  LRecipient->setObjectName(QStringLiteral("LRecipient"));
  LRecipient->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LRecipient->setText(TranslatedText("An:") + QLatin1Char(' ') +
                      (recipient.empty() ? TranslatedText("(keine Support-Adresse eingestellt)") : ToQString(recipient)));
  layout->addWidget(LRecipient, 1, 0, 1, 3);
  MBody = new QPlainTextEdit(this);
  MBody->setObjectName(QStringLiteral("MBody"));
  layout->addWidget(MBody, 2, 0, 1, 3);
  CBAnhang = new QCheckBox(QStringLiteral("Das aktuelle Projekt als Anhang einfügen"), this);
  CBAnhang->setObjectName(QStringLiteral("CBAnhang"));
  layout->addWidget(CBAnhang, 3, 0);
  Button2 = new QPushButton(QStringLiteral("Senden"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button1 = new QPushButton(QStringLiteral("Abbrechen"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Column 0 takes all extra width, so the buttons keep their natural size at the right.
  layout->setColumnStretch(0, 1);
  layout->addWidget(Button2, 3, 1);
  layout->addWidget(Button1, 3, 2);
  connect(Button2, &QPushButton::clicked, this, [this] { Send(); });
  connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
  TranslateForm(this);
  // Without a project file the attachment cannot be chosen; Send checks the enabled state as well.
  CBAnhang->setEnabled(!fProjectFile.empty());
  FillBody();
}

std::string TFrmSupportRequest::Recipient() {
  // With options loaded, the trimmed address of the first Internet entry is used and may be empty.
  // Without options, the built-in support address is used.
  return GOptionFile ? Trim(GOptionFile->Optionen().Internet->First().SupportAddress) : GetSupportAddress();
}

void TFrmSupportRequest::FillBody() {
  // Without options the body starts empty.
  if (!GOptionFile) return;
  const TUserBasisDaten& b = GOptionFile->Optionen().BasisDaten->First();
  // Firma2 is indented so it lines up under the Firma1 value.
  const std::vector<std::string> lines = {"Firma: " + b.Firma1,
                                          "       " + b.Firma2,
                                          "Ansprechpartner: " + b.Bearbeiter,
                                          "Plz/Ort: " + b.PLZ + " " + b.Ort,
                                          "Strasse:" + b.Strasse,
                                          "Telefon:" + b.Telefon,
                                          "Fax....:" + b.Fax};
  QStringList text;
  for (const std::string& line : lines) text << ToQString(line);
  MBody->setPlainText(text.join(QLatin1Char('\n')));
}

void TFrmSupportRequest::ShowError(const std::string& headline, const std::string& detail) {
  // Only the headline is translated; the detail follows unchanged after a blank line.
  TranslatedMessageDlg(TranslateText(headline) + "\n\n" + detail, mtError, mbOK);
}

bool TFrmSupportRequest::Send() {
  std::string setting, sender;
  // Setting 1 is the server description parsed below; setting 0 is the sender address.
  GetMailSetting(1, setting);
  GetMailSetting(0, sender);
  TMailServer server;
  try {
    server = ParseMailServer(setting);
  } catch (const ESupportMailError& e) {
    ShowError(Ansi("Fehler beim Versenden der EMail!"), e.what());
    return false;
  }
  // The request goes only to an address that is set; the user may have cleared it.
  const std::string recipient = Recipient();
  if (recipient.empty()) {
    ShowError(Ansi("Fehler beim Versenden der EMail!"),
              TranslateText(Ansi("Es ist keine Support-Adresse eingestellt. Bitte tragen Sie sie unter "
                                 "\"Einstellungen\" > \"Allgemein...\" > \"Internet\" ein.")));
    return false;
  }
  TMailMessage message;
  message.Sender = sender;
  message.Recipient = recipient;
  message.Subject = "Supportanfrage";
  message.Agent = "ZYN Systemsoftware V2.4";
  // Each line of the body becomes one entry of the message body.
  for (const QString& line : MBody->toPlainText().split(QLatin1Char('\n'))) message.Body.push_back(FromQString(line));

  // The archive lives in a temporary folder of its own, removed when this function ends.
  TSupportArchive archive;
  // Both checks keep a checkbox that was ticked but is disabled from packing without a project
  // file.
  if (CBAnhang->isChecked() && CBAnhang->isEnabled()) {
    TFrmCompressFile progress(this);
    progress.show();
    try {
      // The attachment refers to the archive's temporary folder, so the archive must still exist
      // while SendMail runs; that is why it is declared before this block.
      message.Attachment = archive.Pack(fProjectFile, [&progress](int percent) { progress.SetProgress(percent); });
    } catch (const ESupportMailError& e) {
      progress.hide();
      ShowError(Ansi("Der Anhang konnte nicht erstellt werden."), e.what());
      return false;
    }
  }
  // The wait cursor is restored on both the failure path and the success path.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    SendMail(server, message);
  } catch (const ESupportMailError& e) {
    QApplication::restoreOverrideCursor();
    ShowError(Ansi("Fehler beim Versenden der EMail!"), e.what());
    return false;
  }
  QApplication::restoreOverrideCursor();
  // The user learns that the request is on its way and to whom it went.
  TranslatedMessageDlg(TranslateText(Ansi("Die Supportanfrage wurde gesendet an:")) + "\n" + message.Recipient,
                       mtInformation, mbOK);
  // Result 1 marks a sent request, as opposed to 2 for Cancel.
  done(1);
  return true;
}

}  // namespace zyn
