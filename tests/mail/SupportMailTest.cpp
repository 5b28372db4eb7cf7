/*
 * Tests the support mail path. It parses a mail server setting into host and port, packs a project
 * file into a fresh Support.zip with progress reports, and sends a message with body and
 * attachment to a local SMTP test server. The archives are checked by running the unzip
 * command-line tool through RunCapture, so these tests need it on the path. Every refusal is
 * expected as ESupportMailError, and where the exact text is compared it is German text passed
 * through Ansi.
 */
#include "mail/SupportMail.h"

#include "SmtpServer.h"
#include "mail/SupportArchive.h"
#include "model/base/Cp1252.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zyn {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;

// Each test gets its own temporary folder holding a 5000-byte project whose file name contains an
// umlaut, so archive entry names with non-ASCII letters are exercised.
class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes;
    // Because 37 is odd, every run of 256 bytes holds each byte value once, so the archive must
    // carry binary data, zero bytes included, unchanged.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
    ASSERT_TRUE(test::WriteWholeFile(project, bytes));
  }
  // Members initialize in declaration order: folder must come before dir and project, which are
  // derived from it.
  const test::TempFolder folder{"mail"};
  const fs::path dir = folder.Dir();
  const fs::path project = dir / "Anlage Müller.zpf";
};

TEST(MailServerSetting, HostAndOptionalPort) {
  struct Case {
    const char* setting;
    const char* host;
    int port;
  } good[] = {{"mail.example.com", "mail.example.com", 25},
              {" mail.example.com:2525 ", "mail.example.com", 2525},
              {"smtp://127.0.0.1:587/", "127.0.0.1", 587},
              {"SMTP://relay", "relay", 25}};
  for (const Case& c : good) {
    const TMailServer s = ParseMailServer(c.setting);
    EXPECT_EQ(s.Host, c.host) << c.setting;
    EXPECT_EQ(s.Port, c.port) << c.setting;
  }
  // Refused are blank settings, an empty host or port, port 0 or above 65535, characters after the
  // number, and a host containing a space.
  for (const char* bad : {"", "   ", "host:", "host:0", "host:65536", "host:25x", ":25", "mail server"}) {
    try {
      ParseMailServer(bad);
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const ESupportMailError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
  }
  // An out-of-range port gets the message that quotes the whole setting as it was given.
  try {
    ParseMailServer("host:99999");
    ADD_FAILURE() << "accepted: host:99999";
  } catch (const ESupportMailError& e) {
    EXPECT_EQ(std::string(e.what()), Ansi("Die Portnummer des Mailservers \"host:99999\" ist ungültig."));
  }
}

TEST_F(MailTest, ArchiveIsFreshEveryTimeAndHoldsTheProjectUnderItsBareName) {
  std::string first, second;
  {
    TSupportArchive a;
    first = a.Pack(project.string());
    EXPECT_EQ(fs::path(first).filename(), "Support.zip");
    // unzip -t checks the archive's integrity, -Z1 lists the entry names one per line, and -p
    // writes the entry contents to standard output.
    const std::string test = test::RunCapture("unzip -t '" + first + "' 2>&1");
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
    const std::string list = test::RunCapture("unzip -Z1 '" + first + "'");
    // The entry is the bare file name, without any part of the folder path.
    EXPECT_EQ(list, "Anlage Müller.zpf\n");
    EXPECT_EQ(test::RunCapture("unzip -p '" + first + "'"), ReadWholeFile(project));
    second = a.Pack(project.string());  // a second attempt starts from scratch
    // The second archive lives in another folder, and the first folder has already been removed.
    EXPECT_NE(fs::path(first).parent_path(), fs::path(second).parent_path());
    EXPECT_FALSE(fs::exists(fs::path(first).parent_path()));
    EXPECT_EQ(test::RunCapture("unzip -Z1 '" + second + "'"), "Anlage Müller.zpf\n");
  }
  EXPECT_FALSE(fs::exists(fs::path(second).parent_path()));  // nothing is left behind
}

// The packing reports how far it is: from 0 up to 100 in steps, never going back, also for a
// project of a few megabytes that is written in many pieces.
TEST_F(MailTest, ArchiveReportsItsProgressFromStartToEnd) {
  std::string bytes;
  // Three megabytes of generated bytes, enough that Pack writes in many pieces and reports
  // intermediate percentages.
  for (int i = 0; i < 3 * 1024 * 1024; ++i) bytes += static_cast<char>((i * 2654435761u) >> 24);
  const fs::path big = dir / "Gross.zpf";
  ASSERT_TRUE(test::WriteWholeFile(big, bytes));
  std::vector<int> seen;
  TSupportArchive a;
  const std::string zip = a.Pack(big.string(), [&seen](int percent) { seen.push_back(percent); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // At least ten reports strictly between 0 and 100 count as gradual progress rather than a jump
  // from start to end.
  const auto between = std::count_if(seen.begin(), seen.end(), [](int p) { return p > 0 && p < 100; });
  EXPECT_GE(between, 10) << "the progress jumps";
  EXPECT_EQ(test::RunCapture("unzip -p '" + zip + "' Gross.zpf"), bytes);
}

TEST_F(MailTest, UnreadableProjectIsReportedInGermanAndLeavesNothing) {
  TSupportArchive a;
  // Both a missing file and a folder path must fail with the "could not be read" message, and
  // ZipPath stays empty after each failure.
  for (const fs::path& p : {dir / "fehlt.zpf", dir}) {
    try {
      a.Pack(p.string());
      ADD_FAILURE() << p;
    } catch (const ESupportMailError& e) {
      EXPECT_NE(std::string(e.what()).find("konnte nicht gelesen werden"), std::string::npos) << e.what();
    }
    EXPECT_EQ(a.ZipPath(), "");
  }
}

TEST_F(MailTest, MailReachesTheServerWithBodyAndAttachment) {
  test::SmtpServer server(dir / "maildir");
  TSupportArchive archive;
  TMailMessage m;
  m.Sender = "installateur@example.com";
  m.Recipient = "support@example.com";
  m.Subject = "Supportanfrage";
  // The lone "." line matters, because in SMTP a line holding only a dot ends the data. The
  // expected body "|.|Ende|" shows that it arrives whole.
  m.Body = {Ansi("Firma: Elektro Müller"), Ansi("Straße: Hauptstraße 1"), ".", "Ende"};
  m.Agent = "ZYN Systemsoftware V2.4";
  m.Attachment = archive.Pack(project.string());
  SendMail(ParseMailServer("127.0.0.1:" + std::to_string(server.Port)), m);
  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const fs::path out = dir / "out";
  fs::create_directories(out);
  // DescribeMail flattens the received mail into lines such as "subject:", "from:" and "body:",
  // with the body lines joined by '|', and stores the attachment in out.
  const std::string d = test::DescribeMail(mails[0], out);
  EXPECT_NE(d.find("subject: Supportanfrage\n"), std::string::npos) << d;
  EXPECT_NE(d.find("from: installateur@example.com\n"), std::string::npos) << d;
  EXPECT_NE(d.find("body: Firma: Elektro Müller|Straße: Hauptstraße 1|.|Ende|\n"), std::string::npos) << d;
  EXPECT_NE(d.find("attachment: Support.zip application/zip\n"), std::string::npos) << d;
  EXPECT_EQ(test::RunCapture("unzip -p '" + (out / "Support.zip").string() + "'"), ReadWholeFile(project));
}

TEST_F(MailTest, DeadServerAndMissingSenderAreReported) {
  TMailMessage m;
  m.Sender = "a@example.com";
  m.Recipient = "support@example.com";
  m.Subject = "Supportanfrage";
  // FreePort yields a port with no listener, so the connection fails with the unreachable message
  // that quotes host and port.
  const int port = test::FreePort();
  try {
    SendMail(ParseMailServer("127.0.0.1:" + std::to_string(port)), m);
    ADD_FAILURE();
  } catch (const ESupportMailError& e) {
    EXPECT_EQ(std::string(e.what()),
              Ansi("Der Mailserver \"127.0.0.1:") + std::to_string(port) + Ansi("\" ist nicht erreichbar."));
  }
  // addresses that are empty or would break the envelope or the header are refused before connecting
  for (const char* sender : {"  ", "a@example.com\r\nBcc: x@example.com", "<a@example.com>", "ohne-at", "a@b@c"}) {
    m.Sender = sender;
    try {
      SendMail(ParseMailServer("127.0.0.1:" + std::to_string(port)), m);
      ADD_FAILURE() << sender;
    } catch (const ESupportMailError& e) {
      EXPECT_EQ(std::string(e.what()).find("nicht erreichbar"), std::string::npos) << sender;
    }
  }
  m.Sender = "a@example.com";
  // Composing alone, without any server, already fails when the attachment file does not exist.
  m.Attachment = (dir / "weg.zip").string();
  EXPECT_THROW(ComposeMimeMessage(m, "b", 0), ESupportMailError);
}

}  // namespace
}  // namespace zyn
