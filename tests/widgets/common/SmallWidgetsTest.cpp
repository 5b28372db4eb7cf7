#include "tests/support/AppFixture.h"
#include "tests/support/GoldenImage.h"
#include "widgets/common/BrowseDr.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/GPanel.h"
#include "widgets/common/Mkedit.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/common/ScrollingListBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zyn {
namespace {

class SmallWidgets : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureApp(); }
};

TEST_F(SmallWidgets, GradientBands) {
  // black to RGB(0, 0, 200) over 100 pixels: bands of one pixel
  const auto fine = GradientBands(clBlack, RGB(0, 0, 200), 100);
  EXPECT_EQ(fine.front().Length, 1);
  EXPECT_EQ(fine.front().Color, clBlack);
  EXPECT_EQ(fine[99].Start, 99);
  // black to RGB(0, 0, 1): two bands of 100 pixels, the second empty
  const auto coarse = GradientBands(clBlack, RGB(0, 0, 1), 100);
  ASSERT_EQ(coarse.size(), 2u);
  EXPECT_EQ(coarse[0].Length, 100);
  EXPECT_EQ(coarse[0].Color, clBlack);
  EXPECT_EQ(coarse[1].Length, 0);
  EXPECT_EQ(coarse[1].Color, RGB(0, 0, 1));
  EXPECT_TRUE(GradientBands(clRed, clRed, 50).empty());
  EXPECT_TRUE(GradientBands(clRed, clBlue, 0).empty());
}

TEST_F(SmallWidgets, GradientPanel) {
  TGPanel panel;
  panel.SetBevelOuter(TBevelCut::bvNone);
  panel.resize(100, 20);
  panel.SetPercent(0);
  EXPECT_EQ(panel.Percent(), 1);
  panel.SetPercent(250);
  EXPECT_EQ(panel.Percent(), 100);
  panel.SetColor_1(clBlack);
  panel.SetColor_2(RGB(0, 0, 200));
  QImage img = panel.grab().toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(0, 10)), clBlack);
  EXPECT_EQ(FromQColor(img.pixelColor(99, 10)), RGB(0, 0, 198));
  // equal colours leave the panel's own colour and still draw the caption
  panel.SetColor_2(clBlack);
  panel.SetColor(clYellow);
  panel.SetCaption("Titel");
  img = panel.grab().toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(1, 1)), clYellow);
  // two parts: 50 % from black to white, then white to aqua
  panel.SetColor_2(clWhite);
  panel.SetPercent(50);
  panel.SetCaption("");
  img = panel.grab().toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(50, 10)), clWhite);
  EXPECT_GT(GetRValue(FromQColor(img.pixelColor(49, 10))), 200);
  EXPECT_LT(GetRValue(FromQColor(img.pixelColor(99, 10))), 10);
  panel.SetCaption("Titel");
  panel.SetAlignment(TTextAlignment::taLeftJustify);
  EXPECT_EQ(panel.CaptionLeft(), 1);  // bevel width 1, no border
}

// Only a lowered or raised bevel insets the gradient; a space bevel leaves it the whole panel.
TEST_F(SmallWidgets, GradientPanelInsetByDrawnBevelsOnly) {
  TGPanel panel;
  panel.resize(100, 20);
  panel.SetColor(clYellow);
  panel.SetColor_1(clBlack);
  panel.SetColor_2(RGB(0, 0, 200));
  panel.SetBevelWidth(3);
  panel.SetBevelOuter(TBevelCut::bvNone);
  panel.SetBevelInner(TBevelCut::bvSpace);
  const QImage space = panel.grab().toImage();
  EXPECT_EQ(FromQColor(space.pixelColor(0, 10)), clBlack);
  panel.SetBevelInner(TBevelCut::bvNone);
  EXPECT_EQ(panel.grab().toImage(), space);
  panel.SetBevelInner(TBevelCut::bvLowered);
  EXPECT_NE(panel.grab().toImage(), space);
}

TEST_F(SmallWidgets, HintPanel) {
  TFourthHintPanel hint;
  hint.SetCaption("Sichern & Laden");
  EXPECT_EQ(hint.Caption(), "Sichern && Laden");
  const TRect before = hint.TextRect();
  EXPECT_EQ(before.Left, 4 + 16 + 3);
  EXPECT_EQ(before.Right, hint.width() - 4);
  hint.Options().SetRightBorder(10);
  EXPECT_EQ(hint.TextRect().Left, before.Left + 7);
  EXPECT_EQ(hint.TextRect().Right, before.Right);
  QImage custom(8, 8, QImage::Format_RGB32);
  custom.fill(Qt::red);
  hint.Options().SetCustomPanelImage(&custom);
  hint.Options().SetPanelImage(piCustom);
  hint.Options().SetCustomPanelImage(nullptr);  // nil keeps the previous picture
  EXPECT_EQ(hint.Options().ShownPicture().size(), QSize(8, 8));
  // the ampersand is shown as it is: the painted text is as wide as "Sichern & Laden"
  hint.Options().SetWordWrap(false);
  hint.resize(400, 36);
  const QImage img = hint.grab().toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(0, 0)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(img.pixelColor(2, 2)), ColorToRGB(clInfoBk));
}

// Each built-in kind has its own 16 x 16 picture, kept under its name; the two warnings look
// different, and each kind shows its picture at the panel's top-left.
TEST_F(SmallWidgets, HintPanelBuiltInPicturesByName) {
  const std::pair<TFourthHintPanelImage, const char*> kinds[] = {{piError, "TFOURTH_ERROR"},
                                                                 {piInformation, "TFOURTH_INFORMATION"},
                                                                 {piQuestion, "TFOURTH_QUESTION"},
                                                                 {piWarning, "TFOURTH_WARNING"},
                                                                 {piWarning2, "TFOURTH_WARNING2"}};
  std::vector<QImage> seen;
  for (const auto& [kind, name] : kinds) {
    SCOPED_TRACE(name);
    const QImage picture = HintPanelResource(QString::fromLatin1(name));
    ASSERT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(HintPanelPicture(kind), picture);
    int opaque = 0, transparent = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int alpha = qAlpha(picture.pixel(x, y));
        if (alpha == 255) ++opaque;
        if (alpha == 0) ++transparent;
      }
    EXPECT_GT(opaque, 100);      // a sign, not an empty square
    EXPECT_GT(transparent, 10);  // the corners let the panel show through
    for (const QImage& other : seen) EXPECT_NE(picture, other);
    seen.push_back(picture);
  }
  EXPECT_TRUE(HintPanelResource(QStringLiteral("TFOURTH_OTHER")).isNull());
  EXPECT_TRUE(HintPanelPicture(piCustom).isNull());

  auto shown = [](TFourthHintPanelImage kind) {
    TFourthHintPanel hint;
    hint.Options().SetPanelImage(kind);
    return hint.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(4, 4, 16, 16);
  };
  EXPECT_NE(shown(piWarning), shown(piWarning2));
  EXPECT_NE(shown(piWarning2), shown(piInformation));
}

// A hint panel shows its name until its caption is set; with the focus it takes every key, so
// neither Tab nor Escape acts past it in its dialog.
TEST_F(SmallWidgets, HintPanelStartsWithItsNameAndTakesEveryKeyWithTheFocus) {
  QDialog dialog;
  auto* hint = new TFourthHintPanel(&dialog);
  hint->setObjectName("FourthHintPanel1");
  EXPECT_EQ(hint->Caption(), "FourthHintPanel1");
  hint->SetCaption("Sie können hiermit eine Anfrage senden.");
  hint->setObjectName("Umbenannt");
  EXPECT_EQ(hint->Caption(), QString::fromUtf8("Sie können hiermit eine Anfrage senden."));
  auto* edit = new QLineEdit(&dialog);
  edit->move(0, 40);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  hint->setFocus();
  ASSERT_TRUE(hint->hasFocus());
  QTest::keyClick(hint, Qt::Key_Tab);
  EXPECT_TRUE(hint->hasFocus());
  QTest::keyClick(hint, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Escape);  // elsewhere the dialog's keys act as usual
  EXPECT_FALSE(dialog.isVisible());
}

// A click on the hint (the user reads it, or clicks by chance) leaves the focus where it was: Tab
// still moves on, Escape still closes the dialog.
TEST_F(SmallWidgets, AClickOnAHintPanelLeavesTheDialogsKeysWorking) {
  QDialog dialog;
  auto* hint = new TFourthHintPanel(&dialog);
  hint->SetCaption("Bitte wählen Sie die Konflikte aus.");
  auto* first = new QLineEdit(&dialog);
  first->move(0, 40);
  auto* second = new QLineEdit(&dialog);
  second->move(0, 70);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  first->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
  QTest::mouseClick(hint, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  EXPECT_FALSE(hint->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  QTest::mouseClick(hint, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

// A long hint wraps onto several lines beside its picture and is shortened only where the panel
// ends (the support request's hint, in a panel of three lines).
TEST_F(SmallWidgets, HintPanelWrapsALongHintOntoSeveralLines) {
  TFourthHintPanel hint;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  hint.setFont(font);
  hint.Options().SetPanelImage(piInformation);
  hint.Options().SetBackgroundColor(RGB(255, 255, 225));
  hint.Options().SetBorderColor(RGB(128, 128, 128));
  hint.Options().SetWordWrap(true);
  hint.SetCaption(
      "Sie können hiermit eine Support- Anfrage an ZORV senden. Je ausführlicher Sie Ihr Problem beschreiben, je "
      "schneller und sicherer kann Ihre Anfrage bearbeitet werden. Danach folgt noch ein Satz, der nicht mehr "
      "hineinpasst.");
  hint.resize(360, 56);
  const QImage img = hint.grab().toImage().convertToFormat(QImage::Format_RGB32);
  test::ExpectSameAsGolden(img, QStringLiteral(ZYN_TEST_DATA_DIR "/HintPanelWrapped.png"),
                           QStringLiteral("HintPanelWrapped"));
  // Dark text rows in the text area, gathered into bands parted by rows without text: one band a
  // line. The text stays inside its area.
  const TRect text = hint.TextRect();
  int bands = 0;
  bool inBand = false;
  for (int y = 1; y < img.height() - 1; ++y) {
    bool ink = false;
    for (int x = 1; x < img.width() - 1; ++x)
      if (img.pixelColor(x, y).lightness() < 90) {
        ink |= x >= text.Left;
        if (x >= text.Left) EXPECT_LT(x, text.Right) << "text right of its area at " << x << "," << y;
      }
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  EXPECT_EQ(bands, 3);
}

TEST_F(SmallWidgets, EditAndGrid) {
  TMKEdit edit;
  edit.SetAlignment(TTextAlignment::taRightJustify);
  EXPECT_TRUE(edit.alignment() & Qt::AlignLeft);
  edit.SetAlignment(TTextAlignment::taCenter);
  EXPECT_TRUE(edit.alignment() & Qt::AlignHCenter);
  edit.setText("abc");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.text(), "abc");

  TMKGrid grid;
  grid.SetColCount(3);
  grid.SetColNames({"Nr", "A", "B", "C", "D"});
  EXPECT_EQ(grid.ColCount(), 5);
  grid.SetColNames({"Nr", "A"});
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.FixedCellText(2, 0), "");
  grid.SetAutoNumberRows(true);
  grid.SetAutoNumberStart(10);
  EXPECT_EQ(grid.FixedCellText(0, 1), "10");
  grid.SetCells(1, 1, "x");
  grid.SetCells(0, 2, "fest");
  grid.ClearCells();
  EXPECT_EQ(grid.Cells(1, 1), "");
  EXPECT_EQ(grid.Cells(0, 2), "fest");
  grid.SetAutoColWidth(true);
  EXPECT_EQ(grid.columnWidth(1), QFontMetrics(grid.font()).horizontalAdvance("A") + 4);
  // Only a column with a title is fitted: an empty title leaves its column's width.
  grid.setColumnWidth(2, 50);
  grid.SetColNames({"Nr", "Anschluss", ""});
  EXPECT_EQ(grid.columnWidth(1), QFontMetrics(grid.font()).horizontalAdvance("Anschluss") + 4);
  EXPECT_EQ(grid.columnWidth(2), 50);
}

TEST_F(SmallWidgets, ScrollingListBoxFollowsTheWidestItem) {
  TScrollingListBox box;
  const QFontMetrics fm(box.font());
  int token = 7;
  box.AddItem("kurz", &token);
  box.AddItem("ein deutlich längerer Eintrag");
  box.InsertItem(0, "mittellang");
  EXPECT_EQ(box.HorizontalExtent(), fm.horizontalAdvance("ein deutlich längerer Eintrag") + 25);
  EXPECT_EQ(box.Object(1), &token);
  box.DeleteItem(2);
  EXPECT_EQ(box.HorizontalExtent(), fm.horizontalAdvance("mittellang") + 25);
  box.Clear();
  EXPECT_EQ(box.HorizontalExtent(), 0);
}

TEST_F(SmallWidgets, BrowseFlagsAndStatusText) {
  EXPECT_EQ(NormalizeBrowseOptions(bfIncludeURLs),
            TBrowseFlags(bfIncludeURLs | bfIncludeFiles | bfUseNewUI | bfEditBox | bfNewDialogStyle));
  EXPECT_EQ(ShellBrowseFlags(bfDirectoriesOnly | bfEditBox, true, false), 0x1u | 0x10u | 0x20u | 0x4u);
  EXPECT_EQ(ShellBrowseFlags(0, false, false), 0u);

  QTemporaryDir dir;
  const QString deep = dir.path() + "/Kunden/Meier/Projekte/Einfamilienhaus";
  ASSERT_TRUE(QDir().mkpath(deep));
  const QFontMetrics fm(QApplication::font());
  const int width = fm.horizontalAdvance("/.../Einfamilienhaus") + fm.horizontalAdvance("/tmp/...");
  const QString fitted = FitStatusText(deep, width, fm);
  EXPECT_TRUE(fitted.endsWith("/Einfamilienhaus")) << fitted.toStdString();
  EXPECT_TRUE(fitted.contains("...")) << fitted.toStdString();
  EXPECT_LE(fm.horizontalAdvance(fitted), width);
  const QString other = FitStatusText("kein Verzeichnis mit einem langen Namen", 60, fm);
  EXPECT_TRUE(other.endsWith("..."));
  EXPECT_LE(fm.horizontalAdvance(other), 60);
}

// The status text is fitted to the width of the dialog's status line, again when the dialog is
// made wider; a path keeps its last folder. Unfitted it is shown whole.
TEST_F(SmallWidgets, BrowseDialogFitsItsStatusTextToItsStatusLine) {
  QTemporaryDir dir;
  const QString deep = dir.path() + "/Kunden/Meier/Projekte/Einfamilienhaus/Visualisierung/Laufzeitumgebung";
  ASSERT_TRUE(QDir().mkpath(deep));
  for (const bool fit : {true, false}) {
    SCOPED_TRACE(fit ? "fitted" : "whole");
    TzsBrowseDirectoryDlg dlg;
    dlg.SetOptions(bfDirectoriesOnly);
    dlg.StatusText = deep;
    dlg.FitStatusText = fit;
    bool checked = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      struct TClose {
        QFileDialog* Dialog;
        ~TClose() { Dialog->reject(); }  // also when a check stops the test
      } close{d};
      auto* line = d->findChild<QLabel*>(QStringLiteral("statusText"));
      ASSERT_NE(line, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
      if (fit) {
        const int whole = line->fontMetrics().horizontalAdvance(deep);
        d->resize(d->minimumSizeHint().width(), d->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return line->contentsRect().width() < whole; })) << line->width();
        const QString narrow = line->text();
        EXPECT_TRUE(narrow.endsWith("/Laufzeitumgebung")) << narrow.toStdString();
        EXPECT_TRUE(narrow.contains("...")) << narrow.toStdString();
        EXPECT_LE(line->fontMetrics().horizontalAdvance(narrow), line->contentsRect().width());
        d->resize(whole + 200, d->height());
        EXPECT_TRUE(QTest::qWaitFor([&] { return line->text() == deep; })) << line->text().toStdString();
      } else {
        EXPECT_EQ(line->text(), deep);
        EXPECT_GE(line->contentsRect().width(), line->fontMetrics().horizontalAdvance(deep));
      }
      checked = true;
    });
    dlg.Execute();
    EXPECT_TRUE(checked);
  }
}

TEST_F(SmallWidgets, BrowseDialogCancelEmptiesTheSelection) {
  TzsBrowseDirectoryDlg dlg;
  dlg.Caption = "Visuprojekt erzeugen";
  dlg.StatusText = "Verzeichnis zur Projektablage wählen";
  dlg.Selection = QDir::tempPath();
  bool created = false;
  dlg.OnCreate = [&](TzsBrowseDirectoryDlg*) { created = true; };
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      EXPECT_EQ(d->windowTitle(), "Visuprojekt erzeugen");
      d->reject();
    }
  });
  EXPECT_FALSE(dlg.Execute());
  EXPECT_TRUE(created);
  EXPECT_EQ(dlg.Selection, "");
}

TEST_F(SmallWidgets, BrowseDialogValidatesTypedNames) {
  TzsBrowseDirectoryDlg dlg;
  dlg.SetOptions(bfDirectoriesOnly | bfEditBox);
  QTemporaryDir dir;
  dlg.Selection = dir.path();
  QStringList failed;
  dlg.OnValidateFailed = [&](TzsBrowseDirectoryDlg*, const QString& typed, bool& cancel) {
    failed << typed;
    cancel = failed.size() > 1;  // the second attempt gives up
  };
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->selectFile(dir.path() + "/gibt_es_nicht");
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    EXPECT_TRUE(d->isVisible());  // the dialog stays open
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(failed.size(), 2);
}

// The file dialog may enter a folder under a name it no longer has (a folder renamed in place,
// entered by the Return that ended the rename): the dialog goes on to the folder's new name, or to
// the nearest folder that exists, and never stands where nothing can be chosen.
TEST_F(SmallWidgets, BrowseDialogNeverStandsInAFolderThatIsGone) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Anlage")));
  const QString renamed = dir.path() + QStringLiteral("/Neuer Ordner");
  const QString gone = dir.path() + QStringLiteral("/Weg/Tiefer");
  TzsBrowseDirectoryDlg dlg;
  dlg.SetOptions(bfDirectoriesOnly | bfEditBox);
  dlg.Selection = dir.path();
  QStringList stood;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    struct TClose {
      QFileDialog* Dialog;
      ~TClose() { Dialog->reject(); }
    } close{d};
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The folder entered as the file dialog enters one; where the dialog stands once it settled.
    const auto enter = [&](const QString& folder, const QString& expected) {
      d->setDirectory(folder);
      emit d->directoryEntered(folder);
      QTest::qWaitFor([&] { return QDir::cleanPath(d->directory().absolutePath()) == expected; });
      stood << QDir::cleanPath(d->directory().absolutePath());
    };
    emit model->fileRenamed(dir.path(), QStringLiteral("Neuer Ordner"), QStringLiteral("Anlage"));
    enter(renamed, QDir::cleanPath(dir.path() + QStringLiteral("/Anlage")));
    enter(gone, QDir::cleanPath(dir.path()));
  });
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(stood, QStringList({QDir::cleanPath(dir.path() + QStringLiteral("/Anlage")), QDir::cleanPath(dir.path())}));
}

// Without the edit box a name that names no folder is not validated: no event, the dialog stays open.
TEST_F(SmallWidgets, BrowseDialogValidatesOnlyWithTheEditBox) {
  TzsBrowseDirectoryDlg dlg;
  dlg.SetOptions(bfDirectoriesOnly);
  QTemporaryDir dir;
  dlg.Selection = dir.path();
  int failed = 0;
  dlg.OnValidateFailed = [&](TzsBrowseDirectoryDlg*, const QString&, bool& cancel) {
    ++failed;
    cancel = true;
  };
  bool stayed = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->selectFile(dir.path() + "/gibt_es_nicht");
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    stayed = d->isVisible();
    d->reject();
  });
  EXPECT_FALSE(dlg.Execute());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(failed, 0);
}

// EnableOKButton is the OK button's state when the dialog opens: false keeps it disabled once
// the folder's entries are read and a folder is selected from the programme, until the user
// picks an entry.
TEST_F(SmallWidgets, BrowseDialogOpensWithTheOkButtonAsSet) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Ziel"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("Anderes"));
  for (const bool enable : {false, true}) {
    SCOPED_TRACE(enable);
    TzsBrowseDirectoryDlg dlg;
    dlg.SetOptions(bfDirectoriesOnly);
    dlg.Selection = dir.path();
    dlg.EnableOKButton = enable;
    bool checked = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      auto* box = d->findChild<QDialogButtonBox*>();
      ASSERT_NE(box, nullptr);
      QPushButton* ok = box->button(QDialogButtonBox::Open);
      ASSERT_NE(ok, nullptr);
      auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
      ASSERT_NE(view, nullptr);
      // the folder read: the dialog has set its button again by now
      ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 5000));
      QApplication::processEvents();
      EXPECT_EQ(ok->isEnabled(), enable);
      if (!enable) {
        // a folder the programme selects while the dialog is open leaves the button disabled
        dlg.SetSelection(dir.path());
        QApplication::processEvents();
        EXPECT_FALSE(ok->isEnabled());
        // the user types a folder's name: the dialog sets its button as usual again
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, QDir(dir.path()).filePath("Anderes"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000));
      }
      checked = true;
      d->reject();
    });
    dlg.Execute();
    EXPECT_TRUE(checked);
  }
}

// A folder set while the dialog is open (from its creation or selection events) is selected in
// it at once, and choosing takes it; set before, an existing folder gets its trailing delimiter.
TEST_F(SmallWidgets, BrowseDialogSelectsAFolderSetWhileItIsOpen) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Ziel"));
  const QString target = QDir(dir.path()).filePath("Ziel");
  TzsBrowseDirectoryDlg dlg;
  dlg.SetOptions(bfDirectoriesOnly);
  dlg.SetSelection(dir.path());
  EXPECT_EQ(dlg.Selection, dir.path() + QDir::separator());
  dlg.SetSelection(dir.path() + "/fehlt");  // no folder: taken as it is
  EXPECT_EQ(dlg.Selection, dir.path() + "/fehlt");
  dlg.Selection = dir.path();
  dlg.OnCreate = [&](TzsBrowseDirectoryDlg* d) { d->SetSelection(target); };
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(QDir(d->selectedFiles().value(0)).absolutePath(), QDir(target).absolutePath());
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(QDir(dlg.Selection).absolutePath(), QDir(target).absolutePath());
}

// With the option to include files a chosen file is taken as well.
TEST_F(SmallWidgets, BrowseDialogWithFilesTakesAChosenFile) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("Anlage.zpf");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TzsBrowseDirectoryDlg dlg;
  dlg.SetOptions(bfIncludeFiles);
  dlg.OnCreate = [&](TzsBrowseDirectoryDlg* d) { d->SetSelection(file); };
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    if (d->isVisible()) d->reject();  // not taken: the dialog would stay open
  });
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(QFileInfo(dlg.Selection).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
}

}  // namespace
}  // namespace zyn
