/*
 * Drives the support-request dialog against a local SMTP test server and checks what reaches it.
 * That covers the body prefilled from the options' company data, the project zipped as a single
 * attachment, the recipient taken from the options, and the German message boxes for success and
 * for each failure. The fixture builds default options with German company data and writes a
 * binary project file. It hooks the message box so that each shown text and icon is recorded and
 * answered with IDOK instead of blocking. The failure cases check that the dialog stays open and
 * keeps what was typed.
 */
#include "../mail/SmtpServer.h"
#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "shell/Branding.h"
#include "shell/FormSupportRequest.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zyn {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

class SupportRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApp();
    // Each test gets its own options in its temporary folder, and TearDown drops them so no later
    // test sees these values.
    GOptionFile = std::make_unique<TZYNOptionFile>(dir.string() + "/");
    GOptionFile->SetDefaults();
    TUserBasisDaten& b = GOptionFile->Optionen().BasisDaten->First();
    b.Firma1 = Ansi("Elektro Müller");
    b.Strasse = Ansi("Hauptstraße 1");
    b.email = "installateur@example.com";
    std::string bytes;
    // Because 91 is odd, (i * 91 + 7) & 0xFF runs through all 256 byte values every 256 steps, so
    // the zip round trip is checked on binary, not textual, content.
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 91 + 7) & 0xFF);
    ASSERT_TRUE(test::WriteWholeFile(project, bytes));
    // The hook stands in for the modal box: it records the text, keeps only the icon bits of the
    // type and answers IDOK, so Button2's handler carries on without user input.
    previous = SetMessageDlgHook([this](const QString& text, const QString&, unsigned type) {
      shown << text;
      types.push_back(type & 0xF0u);
      return IDOK;
    });
  }
  void TearDown() override {
    // The hook's lambda captures this, so the earlier hook must be back in place before the
    // fixture is gone.
    SetMessageDlgHook(previous);
    GOptionFile.reset();
  }
  void SetServer(const std::string& s) { GOptionFile->Optionen().Internet->First().MailServer = s; }

  const test::TempFolder folder{"support"};
  const fs::path dir = folder.Dir();
  const fs::path project = dir / "Anlage.zpf";
  QStringList shown;
  std::vector<unsigned> types;  // the icon of each box
  TMessageDlgHook previous;
};

TEST_F(SupportRequest, SendsTheBodyAndTheZippedProjectToTheMailServer) {
  test::SmtpServer server(dir / "maildir");
  // MailServer takes host:port, and the test server reports the port it listens on.
  SetServer("127.0.0.1:" + std::to_string(server.Port));
  TFrmSupportRequest dialog(nullptr, project.string());
  EXPECT_TRUE(dialog.CBAnhang->isEnabled());
  const QStringList lines = dialog.MBody->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "Firma: Elektro Müller");
  EXPECT_EQ(lines[4], "Strasse:Hauptstraße 1");
  dialog.MBody->appendPlainText("Die Jalousie fährt nicht zurück.");
  dialog.CBAnhang->setChecked(true);
  dialog.show();
  // The hook keeps the confirmation from blocking, so the checks below run after the send has
  // finished.
  dialog.Button2->click();
  // One confirmation in German that names the recipient.
  ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
  EXPECT_EQ(types[0], static_cast<unsigned>(MB_ICONINFORMATION));
  EXPECT_TRUE(shown[0].startsWith("Die Supportanfrage wurde gesendet an:")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(GetSupportAddress()))) << shown[0].toStdString();
  // A result of 1 is QDialog::Accepted: a successful send closes the dialog as accepted.
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_FALSE(dialog.isVisible());

  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const fs::path out = dir / "out";
  fs::create_directories(out);
  // DescribeMail writes the attachments into out; the checks below expect header lines, the body's
  // lines joined by "|" and one "attachment:" line per attached file.
  const std::string d = test::DescribeMail(mails[0], out);
  EXPECT_NE(d.find("subject: Supportanfrage\n"), std::string::npos) << d;
  EXPECT_NE(d.find("from: installateur@example.com\n"), std::string::npos) << d;
  EXPECT_NE(d.find("to: " + GetSupportAddress() + "\n"), std::string::npos) << d;
  EXPECT_NE(d.find("body: Firma: Elektro Müller|"), std::string::npos) << d;
  EXPECT_NE(d.find("|Die Jalousie fährt nicht zurück.|"), std::string::npos) << d;
  // find and rfind meet at the same position only when "attachment:" occurs once (or never, which
  // the next assertion rules out).
  EXPECT_EQ(d.find("attachment:"), d.rfind("attachment:")) << "exactly one attachment";
  ASSERT_NE(d.find("attachment: Support.zip application/zip\n"), std::string::npos) << d;
  const std::string zip = (out / "Support.zip").string();
  // unzip -t tests the archive, -Z1 lists only member names and -p prints a member, so the zip
  // must hold exactly Anlage.zpf with the project's bytes.
  const std::string check = test::RunCapture("unzip -t '" + zip + "' 2>&1");
  EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
  EXPECT_EQ(test::RunCapture("unzip -Z1 '" + zip + "'"), "Anlage.zpf\n");
  EXPECT_EQ(test::RunCapture("unzip -p '" + zip + "' Anlage.zpf"), ReadWholeFile(project));
}

// Records the values the packing window's meter shows while it is open.
class MeterWatcher : public QObject {
 public:
  // Each value the meter emits, in the order it was emitted.
  std::vector<int> Values;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees every object's events; when the window named FrmCompressFile shows, it
    // connects to that window's Meter child so each later valueChanged is recorded.
    if (event->type() == QEvent::Show && watched->objectName() == "FrmCompressFile")
      if (auto* meter = watched->findChild<QProgressBar*>("Meter"))
        connect(meter, &QProgressBar::valueChanged, this, [this](int v) { Values.push_back(v); });
    // Returning false passes every event on to its receiver unchanged.
    return false;
  }
};

// The packing window's meter follows the packing of a larger project: it climbs in steps to 100.
TEST_F(SupportRequest, PackingMeterFollowsThePacking) {
  std::string bytes;
  // About 3 MiB of varying bytes, so packing runs long enough to report many intermediate steps.
  for (int i = 0; i < 3 * 1024 * 1024; ++i) bytes += static_cast<char>((i * 2654435761u) >> 24);
  ASSERT_TRUE(test::WriteWholeFile(project, bytes));
  test::SmtpServer server(dir / "maildir");
  SetServer("127.0.0.1:" + std::to_string(server.Port));
  TFrmSupportRequest dialog(nullptr, project.string());
  dialog.CBAnhang->setChecked(true);
  dialog.show();
  MeterWatcher watcher;
  // The filter is installed on the whole application because the packing window is created inside
  // the click and is never handed to the test.
  qApp->installEventFilter(&watcher);
  dialog.Button2->click();
  qApp->removeEventFilter(&watcher);
  ASSERT_EQ(server.Messages().size(), 1u) << shown.join("|").toStdString();
  const std::vector<int>& seen = watcher.Values;
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  // The meter may repeat a value but never goes back, and it must end at 100; at least ten
  // readings strictly between 0 and 100 show that it advanced in steps.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int p) { return p > 0 && p < 100; }), 10)
      << "the meter jumps";
}

TEST_F(SupportRequest, GoesToTheAddressOfTheOptionsAndNeverToABlankOne) {
  test::SmtpServer server(dir / "maildir");
  SetServer("127.0.0.1:" + std::to_string(server.Port));
  // The spaces around the address are trimmed, as the label and the confirmation below expect.
  GOptionFile->Optionen().Internet->First().SupportAddress = " hilfe@elektro-mueller.de ";
  // An empty project path sends the mail without an attachment.
  TFrmSupportRequest dialog(nullptr, std::string());
  // The dialog shows where the mail goes before it is sent.
  ASSERT_TRUE(dialog.LRecipient);
  EXPECT_EQ(dialog.LRecipient->text(), "An: hilfe@elektro-mueller.de");
  dialog.show();
  dialog.Button2->click();
  ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
  EXPECT_EQ(shown[0], "Die Supportanfrage wurde gesendet an:\nhilfe@elektro-mueller.de");
  ASSERT_EQ(server.Messages().size(), 1u);
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const std::string d = test::DescribeMail(server.Messages()[0], out);
  EXPECT_NE(d.find("to: hilfe@elektro-mueller.de\n"), std::string::npos) << d;

  // A cleared address sends nothing and says why; the dialog keeps the text.
  GOptionFile->Optionen().Internet->First().SupportAddress = "  ";
  shown.clear();
  types.clear();
  TFrmSupportRequest second(nullptr, std::string());
  EXPECT_TRUE(second.LRecipient->text().contains("keine Support-Adresse eingestellt"));
  second.show();
  second.Button2->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(types[0], static_cast<unsigned>(MB_ICONERROR));
  EXPECT_TRUE(shown[0].contains("keine Support-Adresse eingestellt")) << shown[0].toStdString();
  EXPECT_TRUE(second.isVisible());
  // The server still holds only the first mail.
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST_F(SupportRequest, DeadServerShowsTheErrorAndKeepsTheDialogOpen) {
  // The test expects nothing to listen on this port, so the send fails with "nicht erreichbar".
  SetServer("127.0.0.1:" + std::to_string(test::FreePort()));
  TFrmSupportRequest dialog(nullptr, project.string());
  dialog.CBAnhang->setChecked(true);
  dialog.MBody->setPlainText("Bitte helfen");
  dialog.show();
  dialog.Button2->click();
  ASSERT_EQ(shown.size(), 1);  // the error only, no confirmation
  EXPECT_EQ(types[0], static_cast<unsigned>(MB_ICONERROR));
  EXPECT_TRUE(shown[0].startsWith("Fehler beim Versenden der EMail!")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains("nicht erreichbar")) << shown[0].toStdString();
  EXPECT_TRUE(dialog.isVisible());
  // Anything but Accepted shows that no send closed the dialog.
  EXPECT_NE(dialog.result(), 1);
  EXPECT_EQ(dialog.MBody->toPlainText(), "Bitte helfen");  // nothing typed is lost
}

TEST_F(SupportRequest, NoProjectNoAttachmentAndAMissingProjectFileIsReported) {
  TFrmSupportRequest without(nullptr, "");
  EXPECT_FALSE(without.CBAnhang->isEnabled());

  SetServer("127.0.0.1:25");
  // The project file does not exist, so the send stops at the attachment with only that message.
  TFrmSupportRequest dialog(nullptr, (dir / "geloescht.zpf").string());
  dialog.CBAnhang->setChecked(true);
  dialog.show();
  dialog.Button2->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Der Anhang konnte nicht erstellt werden.")) << shown[0].toStdString();
  EXPECT_TRUE(dialog.isVisible());

  shown.clear();
  // With the attachment off and no server set, the send stops at the missing server.
  SetServer("");
  dialog.CBAnhang->setChecked(false);
  dialog.Button2->click();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("Es ist kein Mailserver eingetragen.")) << shown[0].toStdString();
}

}  // namespace
}  // namespace zyn
