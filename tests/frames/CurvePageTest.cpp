// The dimmer-curve page: curves edited with the mouse, saved into "Kennlinien.xml" and read back;
// curves in use refused for deletion; a failed save reported with the page still modified.

#include "frames/FrEditKennlinie.h"
#include "frames/KennlinienEditor.h"
#include "model/Kennlinien.h"
#include "model/Modul.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/frames/PageFixture.h"
#include "tests/support/Files.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace zyn::test {
namespace {

class CurvePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    file = GetSystemPathByIndex() + "Kennlinien.xml";
    saved = ReadWholeFile(file);
    page = ShowPage<TFrEditKennlinie>("FrEditKennlinie");
    ASSERT_TRUE(page);
    standard = GKennlinien->Count();
  }
  void TearDown() override {
    WriteWholeFile(file, saved);
    GKennlinien->LoadFromFile(file);
    if (!oldSystem.empty()) GOptionFile->Optionen().Path->First().SystemPath = oldSystem;
    PageTest::TearDown();
  }
  // A click at the curve position and value.
  void ClickAt(int position, int value) {
    const TChartGeometry& g = page->KE->Geometry();
    const QPoint at(g.Left + static_cast<int>(position * g.XScale + 0.5),
                    g.Bottom - static_cast<int>(value * g.YScale + 0.5));
    QTest::mouseClick(page->KE, Qt::LeftButton, {}, at);
  }

  std::string file, saved, oldSystem;
  TFrEditKennlinie* page = nullptr;
  int standard = 0;
};

// The in-place editor the list shows (a closed one may linger until it is deleted).
QLineEdit* ShownEditor(QTreeWidget* tree) {
  for (QLineEdit* edit : tree->findChildren<QLineEdit*>())
    if (edit->isVisible()) return edit;
  return nullptr;
}

TEST_F(CurvePageTest, EditSaveAndReload) {
  ASSERT_GT(standard, 0);
  EXPECT_EQ(page->KTV->topLevelItemCount(), standard);
  EXPECT_FALSE(page->BtnDelete->isEnabled());  // the standard curves cannot be changed
  EXPECT_FALSE(page->BtnDel2->isEnabled());
  EXPECT_FALSE(page->BtnOK->isEnabled());
  const auto standardBytes = GKennlinien->Items(0)->Werte;
  ClickAt(0, 0);
  ClickAt(200, 100);
  EXPECT_EQ(GKennlinien->Items(0)->Werte, standardBytes);
  EXPECT_FALSE(page->BtnOK->isEnabled());
  page->BtnAdd->click();
  ASSERT_EQ(GKennlinien->Count(), standard + 1);
  TZYNKennlinie* curve = GKennlinien->Items(standard);
  EXPECT_EQ(page->KE->Kennlinie(), curve);
  EXPECT_TRUE(page->BtnOK->isEnabled());
  EXPECT_TRUE(page->BtnDelete->isEnabled());
  // A click into the selected name opens the box too; the click's place takes no caret into it.
  QTreeWidgetItem* node = page->KTV->currentItem();
  ASSERT_TRUE(node);
  const QRect cell = page->KTV->visualItemRect(node);
  QTest::mouseClick(page->KTV->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 12, cell.center().y()));
  QLineEdit* again = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (again = ShownEditor(page->KTV)) != nullptr; }))
      << "a click on the selected name opens no editor";
  EXPECT_TRUE(QTest::qWaitFor([again] { return again->selectedText() == QStringLiteral("Neue Kennlinie"); }))
      << again->selectedText().toStdString();
  QTest::keyClick(again, Qt::Key_Escape);
  EXPECT_EQ(curve->DisplayName, "Neue Kennlinie");  // Escape keeps the name
  // F2 renames the curve in the list; the chart's title follows.
  EXPECT_EQ(page->KE->Margins.Caption(), QStringLiteral("Neue Kennlinie"));
  page->KTV->setFocus();
  QTest::keyClick(page->KTV, Qt::Key_F2);
  QLineEdit* rename = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (rename = ShownEditor(page->KTV)) != nullptr; })) << "F2 opens no editor";
  // The box shows the whole name, selected: typing replaces it.
  EXPECT_TRUE(QTest::qWaitFor([rename] { return rename->selectedText() == QStringLiteral("Neue Kennlinie"); }))
      << rename->selectedText().toStdString();
  EXPECT_GE(rename->width(), rename->fontMetrics().horizontalAdvance(QStringLiteral("Neue Kennlinie")));
  QTest::keyClicks(rename, QStringLiteral("Lampe Flur"));
  QTest::keyClick(rename, Qt::Key_Return);  // the list takes the name once its events ran
  EXPECT_TRUE(QTest::qWaitFor([curve] { return curve->DisplayName == "Lampe Flur"; }));
  EXPECT_EQ(page->KE->Margins.Caption(), QStringLiteral("Lampe Flur"));

  ClickAt(100, 255);  // no point at 0 yet: only the mark
  EXPECT_EQ(curve->Werte[50], 0);
  ClickAt(0, 0);
  const int at100 = curve->Werte[100];
  EXPECT_NEAR(at100, 255, 2);
  EXPECT_NEAR(curve->Werte[50], at100 / 2, 1);
  EXPECT_EQ(curve->Werte[255], at100);  // behind the last point the curve holds its value
  EXPECT_TRUE(page->PP->text().startsWith(QStringLiteral("XPos = 000")));

  Screenshot(page, "FrEditKennlinie");
  page->BtnOK->click();
  EXPECT_FALSE(page->BtnOK->isEnabled());
  EXPECT_TRUE(XmllintAccepts(file));
  TZYNKennlinienListe reread;
  ASSERT_TRUE(reread.LoadFromFile(file));
  ASSERT_EQ(reread.Count(), standard + 1);
  EXPECT_EQ(reread.Items(standard)->DisplayName, "Lampe Flur");
  EXPECT_TRUE(reread.Items(standard)->CanEdit);
  EXPECT_EQ(reread.Items(standard)->Werte, curve->Werte);

  page->BtnDel2->click();  // clears the curve, the flag stays
  EXPECT_EQ(curve->Werte[100], 0);
  EXPECT_FALSE(page->BtnOK->isEnabled());
  ClickAt(0, 10);
  EXPECT_TRUE(page->BtnOK->isEnabled());
}

// Reshaping the start of a curve drawn before keeps the rest as it was; a new or cleared curve
// still holds the last point's value up to the end.
TEST_F(CurvePageTest, ReshapingPartOfACurveKeepsTheRest) {
  page->BtnAdd->click();
  page->BtnAdd->click();
  TZYNKennlinie* curve = GKennlinien->Items(standard);
  page->KTV->setCurrentItem(page->KTV->topLevelItem(standard));
  ASSERT_EQ(page->KE->Kennlinie(), curve);
  ClickAt(0, 0);
  ClickAt(128, 128);
  EXPECT_EQ(curve->Werte[255], curve->Werte[128]);  // new: the tail follows the last point
  ClickAt(255, 255);
  const auto drawn = curve->Werte;
  EXPECT_EQ(drawn[200], 200);
  // Shown again later: a new set of points over the drawn curve.
  page->KTV->setCurrentItem(page->KTV->topLevelItem(standard + 1));
  page->KTV->setCurrentItem(page->KTV->topLevelItem(standard));
  ASSERT_EQ(page->KE->Kennlinie(), curve);
  ClickAt(0, 40);
  ClickAt(50, 40);
  EXPECT_EQ(curve->Werte[0], 40);
  EXPECT_EQ(curve->Werte[50], 40);
  for (int j = 51; j < 256; ++j) ASSERT_EQ(curve->Werte[static_cast<size_t>(j)], drawn[static_cast<size_t>(j)]) << j;
  // "Löschen" blanks it: the tail follows the last point again.
  page->BtnDel2->click();
  ClickAt(0, 0);
  ClickAt(100, 60);
  EXPECT_EQ(curve->Werte[255], curve->Werte[100]);
  EXPECT_NE(curve->Werte[100], 0);
}

// A double click as the window system delivers it: a click, then the second press, the double
// click and the release.
void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mousePress(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

// A double click on a curve's name opens its box at once; a curve
// that cannot be changed opens none.
TEST_F(CurvePageTest, ADoubleClickOnANameRenamesTheCurve) {
  page->BtnAdd->click();
  page->BtnAdd->click();
  QTreeWidgetItem* first = page->KTV->topLevelItem(standard);
  ASSERT_NE(page->KTV->currentItem(), first);
  const QRect cell = page->KTV->visualItemRect(first);
  DoubleClick(page->KTV->viewport(), QPoint(cell.left() + 12, cell.center().y()));
  QLineEdit* rename = ShownEditor(page->KTV);
  ASSERT_NE(rename, nullptr) << "a double click opens no editor";
  EXPECT_EQ(page->KTV->currentItem(), first);
  QTest::keyClicks(rename, QStringLiteral("Treppe"));
  QTest::keyClick(rename, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([this] { return GKennlinien->Items(standard)->DisplayName == "Treppe"; }));
  EXPECT_EQ(GKennlinien->Items(standard + 1)->DisplayName, "Neue Kennlinie");

  const QRect fixed = page->KTV->visualItemRect(page->KTV->topLevelItem(0));
  DoubleClick(page->KTV->viewport(), QPoint(fixed.left() + 12, fixed.center().y()));
  EXPECT_EQ(ShownEditor(page->KTV), nullptr);
}

TEST_F(CurvePageTest, CurveInUseIsNotDeletedAndLaterReferencesFollow) {
  page->BtnAdd->click();
  page->BtnAdd->click();
  const int first = standard, second = standard + 1;
  TModul& dimmer = *GProjekt->Steuermodule.GetSteuermodul(0)->Module.GetModul(1);
  dimmer.Dimmerzusatz = true;
  dimmer.DimmerDaten.LeftKennlinie = first;
  dimmer.DimmerDaten.RightKennlinie = second;
  page->KTV->setCurrentItem(page->KTV->topLevelItem(first));
  shown.clear();
  EXPECT_FALSE(page->DeleteCurve());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("verwendet")));
  EXPECT_EQ(GKennlinien->Count(), standard + 2);

  dimmer.DimmerDaten.LeftKennlinie = 0;
  EXPECT_TRUE(page->DeleteCurve());
  EXPECT_EQ(GKennlinien->Count(), standard + 1);
  EXPECT_EQ(dimmer.DimmerDaten.RightKennlinie, second - 1);  // still the same curve
  EXPECT_EQ(page->KTV->currentItem(), page->KTV->topLevelItem(first - 1));
}

TEST_F(CurvePageTest, FailedSaveIsReportedAndStaysModified) {
  page->BtnAdd->click();
  WriteWholeFile(PageTestHome() + "keinordner", "x");
  TPathItem& path = GOptionFile->Optionen().Path->First();
  oldSystem = path.SystemPath;
  path.SystemPath = PageTestHome() + "keinordner/sub";
  shown.clear();
  EXPECT_FALSE(page->SaveCurves());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("Kennlinien.xml")));
  EXPECT_TRUE(page->BtnOK->isEnabled());
}

// Curves changed and not taken are asked about when the page is left, as on every editing page:
// "Abbrechen" keeps the page, "Nein" drops the changes (the list as it was last saved), "Ja" writes
// them into "Kennlinien.xml".
TEST_F(CurvePageTest, LeavingWithChangesNotTakenAsks) {
  const std::string before = ReadWholeFile(file);
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  ASSERT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
  EXPECT_TRUE(shown.empty()) << "an unchanged page asks";
  form->FM->SetCurrentFrame(QStringLiteral("FrEditKennlinie"));
  page->BtnAdd->click();
  ASSERT_EQ(GKennlinien->Count(), standard + 1);
  shown.clear();
  answers = {IDCANCEL};
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrEditKennlinie"));
  ASSERT_EQ(shown.size(), 1u) << "leaving the changed page asked nothing";
  EXPECT_EQ(shown[0], QString::fromUtf8("Die Kennlinien wurden geändert.\nSollen die Änderungen übernommen werden?"));
  EXPECT_EQ(shownTypes.back() & 0xFu, static_cast<unsigned>(MB_YESNOCANCEL));
  EXPECT_TRUE(page->BtnOK->isEnabled());
  EXPECT_EQ(page->KTV->topLevelItemCount(), standard + 1);

  answers = {IDNO};
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
  EXPECT_EQ(GKennlinien->Count(), standard) << "the dropped curve stays in the programme";
  EXPECT_EQ(ReadWholeFile(file), before);
  form->FM->SetCurrentFrame(QStringLiteral("FrEditKennlinie"));
  EXPECT_EQ(page->KTV->topLevelItemCount(), standard);
  EXPECT_FALSE(page->BtnOK->isEnabled());

  page->BtnAdd->click();
  answers = {IDYES};
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
  TZYNKennlinienListe reread;
  ASSERT_TRUE(reread.LoadFromFile(file));
  EXPECT_EQ(reread.Count(), standard + 1);
  EXPECT_EQ(reread.Items(standard)->DisplayName, "Neue Kennlinie");
}

// A deletion dropped with "Nein" brings the curve back at its place, and the dimmers that the
// deletion moved up refer to their own curves again.
TEST_F(CurvePageTest, ADroppedDeletionBringsTheCurveAndTheReferencesBack) {
  page->BtnAdd->click();
  page->BtnAdd->click();
  ASSERT_TRUE(page->SaveCurves());
  const std::string first = GKennlinien->Items(standard)->InternalName;
  const std::string second = GKennlinien->Items(standard + 1)->InternalName;
  TModul& dimmer = *GProjekt->Steuermodule.GetSteuermodul(0)->Module.GetModul(1);
  dimmer.Dimmerzusatz = true;
  dimmer.DimmerDaten.LeftKennlinie = 1;
  dimmer.DimmerDaten.RightKennlinie = standard + 1;
  GProjekt->Modified = false;
  page->KTV->setCurrentItem(page->KTV->topLevelItem(standard));
  ASSERT_TRUE(page->DeleteCurve());
  ASSERT_EQ(dimmer.DimmerDaten.RightKennlinie, standard);
  EXPECT_TRUE(GProjekt->Modified);
  answers = {IDNO};
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  ASSERT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
  ASSERT_EQ(GKennlinien->Count(), standard + 2);
  EXPECT_EQ(GKennlinien->Items(standard)->InternalName, first);
  EXPECT_EQ(GKennlinien->Items(standard + 1)->InternalName, second);
  EXPECT_EQ(dimmer.DimmerDaten.RightKennlinie, standard + 1);
  EXPECT_EQ(dimmer.DimmerDaten.LeftKennlinie, 1);
  EXPECT_FALSE(GProjekt->Modified) << "the project counts as changed by a deletion that was dropped";
}

// Ending the programme with curves not taken asks too, also without a project.
TEST_F(CurvePageTest, EndingTheProgrammeWithChangesNotTakenAsks) {
  GProjekt->Modified = false;
  form->CloseProject();
  ASSERT_EQ(GProjekt, nullptr);
  form->FM->SetCurrentFrame(QStringLiteral("FrEditKennlinie"));
  ASSERT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrEditKennlinie"));
  page->BtnAdd->click();
  shown.clear();
  answers = {IDCANCEL};
  EXPECT_FALSE(form->close()) << "the programme ended with the curve not taken";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Die Kennlinien wurden geändert.")));
  answers = {IDYES};
  EXPECT_TRUE(form->close());
  TZYNKennlinienListe reread;
  ASSERT_TRUE(reread.LoadFromFile(file));
  EXPECT_EQ(reread.Count(), standard + 1);
}

// The chart is filled with its colour inside the lowered bevel, which stays visible.
TEST_F(CurvePageTest, ChartFillsItsColourInsideTheBevel) {
  EXPECT_EQ(page->KE->property("Color").value<QColor>(), QColor(Qt::white));
  const QColor green(20, 160, 40);
  page->KE->setProperty("Color", green);
  EXPECT_EQ(page->KE->Color(), green);
  const QImage image = page->KE->grab().toImage();
  const QRect inside = page->KE->contentsRect();
  ASSERT_GT(page->KE->frameWidth(), 0);
  EXPECT_EQ(image.pixelColor(inside.left() + 1, inside.top() + 1), green);
  // The bevel: its corners and the middle of each edge are not covered by the fill.
  const int w = image.width() - 1, h = image.height() - 1;
  for (const QPoint at :
       {QPoint(0, 0), QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w, h / 2), QPoint(w / 2, h), QPoint(w, h)})
    EXPECT_NE(image.pixelColor(at), green) << at.x() << "," << at.y();
  page->KE->SetColor(Qt::white);
}

}  // namespace
}  // namespace zyn::test
