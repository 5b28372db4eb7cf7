// Enter in the library's edit fields presses the dialog's default button, as in every other field:
// the visualisation designer's property dialog of a placed LED, its "Links:", "Oben:", "Breite:"
// and "Höhe:" typed one after the other, each taken with Return; the set-up wizard walked with
// Return from its company name, its serial device and its count of recent files. Checked by the
// saved project's bytes and by xmllint reading the options file.

#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuPageFrame.h"
#include "visu/ui/VisuPropertyDialogs.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAbstractButton>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <QWizard>

#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using EditKeys = TJourney;

TEST_F(EditKeys, ReturnInEachPositionFieldOfTheLedsPropertiesPressesOK) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Tasten-1"), QStringLiteral("Haus Enter"));
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 960)));
  SideBarClick("FrVisuEntwurf");
  ASSERT_TRUE(WaitForPage("FrVisuEntwurf"));
  auto* designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
  ASSERT_NE(designer, nullptr);
  TVisuDesignFrame* page = PlaceRoundLedOnANewPage(designer);
  ASSERT_NE(page, nullptr) << "no LED placed";
  QWidget* led = page->Controls()[0]->Self();

  // Each field in turn: the value typed over the field's text, then Return, which must close the
  // dialog through OK (Escape or Cancel would take the value back).
  struct Field {
    int Tag;
    const char* Label;
    int Value;
  };
  // (A round LED keeps width and height equal: its width comes last.)
  const Field fields[] = {{3, "Höhe:", 66}, {2, "Breite:", 77}, {0, "Links:", 40}, {1, "Oben:", 50}};
  const auto valueOf = [](const QRect& r, int tag) {
    return tag == 0 ? r.left() : tag == 1 ? r.top() : tag == 2 ? r.width() : r.height();
  };
  for (const Field& field : fields) {
    bool closedByReturn = false;
    OnDialog(QStringLiteral("Eigenschaften"), [&, this](QWidget* dialog) {
      auto* d = dynamic_cast<TVisuPropertyDialog*>(dialog);
      ASSERT_NE(d, nullptr);
      Click(d->Spin[static_cast<size_t>(field.Tag)]);
      ASSERT_TRUE(WaitFor([&] { return d->Spin[static_cast<size_t>(field.Tag)]->hasFocus(); }))
          << "the field " << field.Label << " took no focus";
      Keys({QStringLiteral("ctrl+a")});
      Type(QString::number(field.Value));
      Key(QStringLiteral("Return"));
      closedByReturn = WaitFor([&] { return !dialog->isVisible(); });
      if (!closedByReturn) ClickButton(dialog, QStringLiteral("Abbrechen"));
    });
    ASSERT_NO_FATAL_FAILURE(OpenControlMenu(led, QStringLiteral("Eigenschaften")));
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(closedByReturn) << "Return in \"" << field.Label << "\" did not press OK";
    EXPECT_EQ(valueOf(led->geometry(), field.Tag), field.Value) << field.Label;
  }
  EXPECT_EQ(led->geometry().topLeft(), QPoint(40, 50));
  EXPECT_EQ(led->width(), 77);
  const int height = led->height();

  const auto savedAt = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type{};
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return fs::exists(file) && fs::last_write_time(file) != savedAt; }))
      << "the project was not saved";
  EndProgram();
  // The LED's bounds as properties of the saved page: the name as a short string, then a small
  // integer (0x02 and one byte).
  const std::string bytes = ReadWholeFile(file);
  for (const std::string& value : {std::string("\x04Left\x02\x28"), std::string("\x03Top\x02\x32"),
                                   std::string("\x05Width\x02\x4d"), std::string("\x06Height\x02") + char(height)})
    EXPECT_NE(bytes.find(value), std::string::npos) << value.substr(1, value.size() - 3) << " is not saved";
}

TEST_F(EditKeys, ReturnWalksTheSetUpWizardFromItsEditFields) {
  bool wizardSeen = false;
  OnDialog(QStringLiteral("ZYN Einrichtungsassistent"), [&, this](QWidget* dialog) {
    wizardSeen = true;
    auto* wizard = qobject_cast<QWizard*>(dialog);
    ASSERT_TRUE(wizard);
    ClickButton(wizard, QStringLiteral("&Weiter >"));
    ASSERT_TRUE(WaitFor([&] { return wizard->currentId() == 1; }));
    // Return from a field of each page: the next page, then the end.
    const auto typeAndReturn = [&](QWidget* field, const QString& text, int nextPage) {
      Click(field);
      ASSERT_TRUE(WaitFor([&] { return field->hasFocus(); })) << field->objectName().toStdString();
      Keys({QStringLiteral("ctrl+a")});
      if (!text.isEmpty()) Type(text);
      Key(QStringLiteral("Return"));
      if (nextPage >= 0)
        ASSERT_TRUE(WaitFor([&] { return wizard->currentId() == nextPage; }))
            << "Return in " << field->objectName().toStdString() << " stayed on page " << wizard->currentId();
      else
        ASSERT_TRUE(WaitFor([&] { return !wizard->isVisible(); })) << "Return did not finish the wizard";
    };
    ASSERT_NO_FATAL_FAILURE(
        typeAndReturn(wizard->findChild<TZCLEdit*>(QStringLiteral("B1")), QStringLiteral("Elektro Müller"), 2));
    ASSERT_NO_FATAL_FAILURE(typeAndReturn(wizard->findChild<TZCLEdit*>(QStringLiteral("EDevice")), {}, 3));
    ASSERT_NO_FATAL_FAILURE(
        typeAndReturn(wizard->findChild<TZCLSpinEdit*>(QStringLiteral("ADM")), QStringLiteral("7"), -1));
  });
  StartProgram({}, false);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(wizardSeen);
  EndProgram();
  EXPECT_EQ(StoredOption("Firma1"), "Elektro Müller");
  EXPECT_EQ(StoredOption("MaxItems"), "7");
}

}  // namespace
}  // namespace zyn::test
