// The options page and the company-data page: values written back unchanged, the save question
// after a change, the random-time rule, the transfer ranges of the labels, and the company data
// saved into the options file.

#include "frames/BusDeviceBox.h"
#include "frames/FrOptionen.h"
#include "model/base/SerialDevice.h"
#include "model/base/ZYNOptionen.h"
#include "project/Global.h"
#include "tests/frames/PageFixture.h"
#include "tests/support/Files.h"
#include "platform/ThemeEngine.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLDockSpeedButton.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace zyn::test {
namespace {

class OptionsPagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    before = GOptionFile->GetXML();
    form->FM->SetCurrentFrame(QStringLiteral("FrStmBearb"));
    form->FM->SaveFrame();
  }
  void TearDown() override {
    GOptionFile->LoadFromXML(before);
    GOptionFile->SaveToFile(OptionFileName());
    PageTest::TearDown();
  }
  std::string before;
};

TEST_F(OptionsPagesTest, OkWithoutChangesWritesTheSameValues) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->Changed());
  const std::string shownValues = GOptionFile->GetXML();  // with the page's own frame entry
  std::remove(OptionFileName().c_str());
  page->ToolButton4->click();
  EXPECT_EQ(GOptionFile->GetXML(), shownValues);
  EXPECT_EQ(ReadWholeFile(OptionFileName()), shownValues);
  EXPECT_TRUE(XmllintAccepts(OptionFileName()));
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrStmBearb"));
}

// The display picture beside the display settings takes the background of the chosen scheme and
// contrast at each click, and the positioning grid when it is ticked: dotted lines every 16 pixels
// down and every 12 across, grey and black by turns.
TEST_F(OptionsPagesTest, TheDisplayPictureFollowsSchemeContrastAndGrid) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  ASSERT_TRUE(page);
  if (page->CBRaster->isChecked()) page->CBRaster->click();
  struct {
    int scheme, contrast;
    QColor background;
  } const cases[] = {
      {0, 0, QColor(205, 205, 220)},
      {0, 1, QColor(238, 238, 255)},
      {1, 0, QColor(130, 180, 170)},
      {1, 1, QColor(165, 215, 205)},
  };
  for (const auto& c : cases) {
    page->RGColor->button(c.scheme)->click();
    page->RGKon->button(c.contrast)->click();
    const QImage shown = page->PBPreview->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), c.background) << c.scheme << c.contrast;
    EXPECT_EQ(shown.pixelColor(1, 16), c.background);  // no grid
  }
  page->CBRaster->click();
  const QImage grid = page->PBPreview->grab().toImage();
  EXPECT_EQ(grid.pixelColor(1, 16), QColor(128, 128, 128));  // the first line across
  EXPECT_EQ(grid.pixelColor(1, 32), QColor(Qt::black));
  EXPECT_EQ(grid.pixelColor(12, 1), QColor(128, 128, 128));  // the first line down
  EXPECT_EQ(grid.pixelColor(24, 1), QColor(Qt::black));
  EXPECT_EQ(grid.pixelColor(5, 5), QColor(165, 215, 205));
  EXPECT_TRUE(page->Changed());
}

TEST_F(OptionsPagesTest, ChangesAskOnCancelAndFollowTheRules) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  EXPECT_EQ(page->MTA->MinValue(), 50);
  EXPECT_EQ(page->MTA->MaxValue(), 5000);
  EXPECT_EQ(page->MTP->MinValue(), 1);
  EXPECT_EQ(page->MTP->MaxValue(), 500);
  Screenshot(page, "FrOptionen");
  page->ZFMin->SetValue(600);
  EXPECT_GE(page->ZFMax->Value(), 601);
  EXPECT_EQ(page->ZFMax->MinValue(), 601);
  EXPECT_TRUE(page->Changed());
  page->HTA->setChecked(!page->HTA->isChecked());
  answers = {2};  // Cancel: the page stays
  shown.clear();
  page->ToolButton5->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Die Optionen wurden geändert.")));
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrOptionen"));
  answers = {6};  // Yes: saved, back to the page before
  page->ToolButton5->click();
  EXPECT_EQ(GetIntOption(ioRandomMin), 600);
  EXPECT_GE(GetIntOption(ioRandomMax), 601);
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrStmBearb"));
  // The flag stays for the page's life: a later Cancel asks again.
  ShowPage<TFrOptionen>("FrOptionen");
  answers = {7};
  shown.clear();
  page->ToolButton5->click();
  EXPECT_EQ(shown.size(), 1u);
}

// A number stepped and then dropped with "Nein" is not shown when the page comes back: the page
// shows the saved value again.
TEST_F(OptionsPagesTest, AStepDroppedOnCancelIsNotShownAgain) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  const int saved = GOptionFile->Optionen().FileMenu->First().MaxItems;
  ASSERT_EQ(page->ADM->Value(), saved);
  page->ADM->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QTest::keyClick(page->ADM, saved > page->ADM->MinValue() ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_NE(page->ADM->Value(), saved);
  answers = {7};  // No: the change is dropped
  page->ToolButton5->click();
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrStmBearb"));
  EXPECT_EQ(GOptionFile->Optionen().FileMenu->First().MaxItems, saved);
  ShowPage<TFrOptionen>("FrOptionen");
  EXPECT_EQ(page->ADM->Value(), saved);
  EXPECT_EQ(page->ADM->Text(), QString::number(saved));
}

TEST_F(OptionsPagesTest, TheBusDeviceIsChosenOnTheTransferTab) {
  unsetenv("ZYN_BUS_DEVICE");
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  ASSERT_TRUE(page->DeviceBox);
  // The list: the devices present, in their order, and no entry without a text; an empty edit
  // says that it means the port chosen above.
  const std::vector<std::string> present = ListSerialDevices();
  ASSERT_EQ(page->DeviceBox->CBDevice->count(), static_cast<int>(present.size()));
  for (size_t i = 0; i < present.size(); ++i)
    EXPECT_EQ(page->DeviceBox->CBDevice->itemText(static_cast<int>(i)).toStdString(), present[i]);
  EXPECT_TRUE(page->DeviceBox->CBDevice->lineEdit()->placeholderText().contains(QStringLiteral("COM-Anschluss")));
  EXPECT_TRUE(page->DeviceBox->LOverride->isHidden());
  // Free text is taken as it stands and saved with OK; the one rule then opens it.
  page->DeviceBox->CBDevice->setEditText(QStringLiteral(" /dev/ttyUSB7 "));
  EXPECT_TRUE(page->Changed());
  page->ToolButton4->click();
  EXPECT_EQ(GOptionFile->Optionen().SerialPort->First().DevicePath, "/dev/ttyUSB7");
  // In the file (the XML writer escapes the slashes).
  EXPECT_NE(ReadWholeFile(OptionFileName()).find("<DevicePath>&#x2F;dev&#x2F;ttyUSB7</DevicePath>"), std::string::npos);
  EXPECT_EQ(ResolveBusDevice("/dev/ttyUSB7", 1), "/dev/ttyUSB7");
  // The environment wins, and the page says so.
  setenv("ZYN_BUS_DEVICE", "/dev/pts/77", 1);
  page = ShowPage<TFrOptionen>("FrOptionen");
  EXPECT_FALSE(page->DeviceBox->LOverride->isHidden());
  EXPECT_TRUE(page->DeviceBox->LOverride->text().contains(QStringLiteral("/dev/pts/77")));
  EXPECT_EQ(page->DeviceBox->Device(), "/dev/ttyUSB7");
  unsetenv("ZYN_BUS_DEVICE");
}

// "Verzeichnisse": the "&" of each label marks its edit's key (a label without a buddy shows the
// sign itself), and the browse buttons show their dots whole, as high as their edits.
TEST_F(OptionsPagesTest, FolderLabelsLeadToTheirEditsAndBrowseButtonsAreWhole) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  int marked = 0;
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->text().startsWith(QStringLiteral("Pfad zu den"))) {
      ++marked;
      EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
  EXPECT_EQ(marked, 6);
  TZCLEdit* edits[] = {page->PPE, page->DPE, page->BPE, page->IPE, page->LPE, page->LPG};
  for (size_t i = 0; i < 6; ++i) {
    TZCLDockSpeedButton* button = page->BrowseButtons[i];
    // Docked at the right of its edit, one pixel apart, as high as the edit.
    EXPECT_EQ(button->Control(), edits[i]) << i;
    EXPECT_EQ(edits[i]->size(), QSize(246, 21)) << i;
    EXPECT_EQ(button->geometry(), QRect(edits[i]->x() + 247, edits[i]->y(), 22, 21)) << i;
    EXPECT_TRUE(edits[i]->font().bold());
    EXPECT_EQ(edits[i]->font().pointSize(), 8);
    EXPECT_EQ(edits[i]->Bevel().Mode(), bmWindows);
    EXPECT_TRUE(edits[i]->AutoSelect());
    EXPECT_EQ(edits[i]->Caret().BlinkRate(), 530);
    // The dots once: the button's ellipsis glyph, no caption of dots beside it.
    EXPECT_EQ(button->GlyphKind(), gkEllipsis) << i;
    EXPECT_TRUE(button->Caption().isEmpty()) << button->Caption().toStdString();
  }
}

// Every folder starts alike ("/home/.../share/ZYN Systemsoftware/data/"): an edit without the focus
// shows where its path ends; with the focus the caret's place shows as in any edit.
TEST_F(OptionsPagesTest, AFolderEditShowsTheEndOfItsPath) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  for (int i = 0; i < page->PageControl1->count(); ++i)
    if (page->PageControl1->tabText(i) == QStringLiteral("Verzeichnisse")) page->PageControl1->setCurrentIndex(i);
  QApplication::processEvents();
  TZCLEdit* edit = page->DPE;
  ASSERT_TRUE(edit->isVisible());
  const QString longPath = QStringLiteral("/home/elektro/.local/share/ZYN Systemsoftware/data/Kunden/Datenbanken/");
  edit->SetText(longPath);
  ASSERT_GT(edit->fontMetrics().horizontalAdvance(longPath), edit->width());
  edit->grab();  // painted as the screen shows it
  const int overflow = edit->fontMetrics().horizontalAdvance(longPath) - edit->width();
  EXPECT_GE(edit->ScrollX(), overflow) << "the end of the path is cut off";
  // A short path stays at its start.
  edit->SetText(QStringLiteral("/daten/"));
  edit->grab();
  EXPECT_EQ(edit->ScrollX(), 0);
  Screenshot(page, "FrOptionenVerzeichnisse");
}

// With visual styles the folder buttons wear the style like their edits: the theme's push-button
// frame, not the classic raised edge beside a themed edit.
TEST_F(OptionsPagesTest, FolderButtonsWearTheVisualStyleLikeTheirEdits) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  TThemeEngine* engine = GetThemeEngine();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(ZCLApplication().UseVisualStyles());
  const auto themePicture = [&](const char* cls, int state, const QSize& size, const TRect& r) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const HTHEME theme = engine->OpenThemeData(QString::fromLatin1(cls));
    {
      TCanvas c(&image);
      engine->DrawThemeBackground(theme, c, 1, state, r);
    }
    engine->CloseThemeData(theme);
    return image;
  };
  page->PageControl1->setCurrentIndex(1);
  TZCLDockSpeedButton* button = page->BrowseButtons[0];
  TZCLEdit* edit = page->PPE;
  ASSERT_TRUE(button->isVisible());
  const QImage buttonImage = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage editImage = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage buttonTheme = themePicture("BUTTON", 1, button->size(), Rect(-1, -1, 23, 22));
  const QImage editTheme = themePicture("EDIT", 1, edit->size(), Rect(0, 0, edit->width(), edit->height()));
  EXPECT_EQ(editImage.pixelColor(10, 0), editTheme.pixelColor(10, 0));
  for (const QPoint at : {QPoint(11, 0), QPoint(0, 10), QPoint(21, 10), QPoint(11, 20)})
    EXPECT_EQ(buttonImage.pixelColor(at), buttonTheme.pixelColor(at)) << at.x() << "," << at.y();
  EXPECT_NE(FromQColor(buttonImage.pixelColor(11, 0)), ColorToRGB(clBtnHighlight));
}

// A folder's button follows its edit: disabled, hidden, moved with it.
TEST_F(OptionsPagesTest, AFolderButtonFollowsItsEdit) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  page->PageControl1->setCurrentIndex(1);
  TZCLEdit* edit = page->DPE;
  TZCLDockSpeedButton* button = page->BrowseButtons[1];
  ASSERT_TRUE(button->isVisible());
  edit->setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  edit->setEnabled(true);
  EXPECT_TRUE(button->isEnabled());
  edit->hide();
  EXPECT_FALSE(button->isVisible());
  edit->show();
  EXPECT_TRUE(button->isVisible());
  edit->move(edit->x() + 4, edit->y() + 3);
  EXPECT_EQ(button->pos(), QPoint(edit->x() + 247, edit->y()));
}

TEST_F(OptionsPagesTest, AChangedFolderIsMadeAndOneThatCannotBeMadeKeepsThePage) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  const TempFolder dir("optpage_folders");
  const std::string oldProjects = GetProjectPath();
  ASSERT_TRUE(WriteWholeFile(dir.Dir() / "datei", "x"));
  page->PPE->SetText(QString::fromStdString(dir.File("datei") + "/projekte"));
  shown.clear();
  answers = {1};
  page->ToolButton4->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Der Ordner \"") + QString::fromStdString(dir.File("datei")) +
                                  QStringLiteral("/projekte\" konnte nicht angelegt werden")))
      << shown[0].toStdString();
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrOptionen"));
  EXPECT_EQ(GetProjectPath(), oldProjects);  // nothing taken over

  page->PPE->SetText(QString::fromStdString(dir.File("neu/projekte")));
  shown.clear();
  page->ToolButton4->click();
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Dir() / "neu" / "projekte"));
  EXPECT_EQ(GetProjectPath(), dir.File("neu/projekte") + "/");
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrStmBearb"));
}

TEST_F(OptionsPagesTest, TheSupportAddressIsShownAndSavedIntoTheOptionsFile) {
  auto* page = ShowPage<TFrOptionen>("FrOptionen");
  EXPECT_EQ(page->SupportAddress->text(), QStringLiteral("support@zyn-systemsoftware.de"));
  page->SupportAddress->setText(QStringLiteral("  hilfe@elektro-mueller.de "));
  page->ToolButton4->click();
  TZYNOptionFile reread;
  ASSERT_TRUE(reread.LoadFromFile(OptionFileName()));
  EXPECT_EQ(reread.Optionen().Internet->First().SupportAddress, "hilfe@elektro-mueller.de");
}

TEST_F(OptionsPagesTest, CompanyDataAreSavedIntoTheOptionsFile) {
  auto* page = ShowPage<TFrBasisDaten>("FrBasisDaten");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->BtnOK->isEnabled());
  page->B1->setText(QStringLiteral("Elektro Müller GmbH"));
  EXPECT_TRUE(page->BtnOK->isEnabled());
  page->BtnOK->click();
  EXPECT_TRUE(form->FM->CurrentFrame().isEmpty());
  TZYNOptionFile reread;
  ASSERT_TRUE(reread.LoadFromFile(OptionFileName()));
  EXPECT_EQ(reread.Optionen().BasisDaten->First().Firma1, "Elektro M\xFCller GmbH");
}

}  // namespace
}  // namespace zyn::test
