// The main window's own commands and its message loop: "Übertragen" from the toolbar and from the
// menu while no page is shown ("Firmendaten" left with OK), and a handler whose exception reaches
// the event loop: the error box shows its text, the programme goes on, and at its end it saves its
// options (read by xmllint); input sent while keys are still on their way waits for them.

#include "frames/FrOptionen.h"
#include "widgets/common/GPanel.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <stdexcept>

namespace zyn::test {
namespace {

class Shell : public TJourney {
 protected:
  // The value of the first element of that name in the options file, read by xmllint.
  static std::string StoredValue(const std::string& key) {
    return ToolOutput(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                  QString::fromStdString("string((//" + key + ")[1])"),
                                                  QString::fromStdString(OptionsFile())})
        .trimmed()
        .toStdString();
  }

  // "Einstellungen" > "Firmendaten", the company's name typed, then its OK ("Übernehmen"): the
  // page goes and leaves no page shown.
  void CompanyDataOk(const QString& company) {
    MenuCommand({"Einstellungen1", "Basisdaten1"});
    ASSERT_TRUE(WaitForPage("FrBasisDaten"));
    auto* page = dynamic_cast<TFrBasisDaten*>(Main().FM->GetFrame(QStringLiteral("FrBasisDaten")));
    ASSERT_TRUE(page);
    TypeOver(page->B1, company);
    ASSERT_TRUE(WaitFor([page] { return page->BtnOK->isEnabled(); }));
    Click(page->BtnOK);
    ASSERT_TRUE(WaitFor([this] { return CurrentPage().empty(); })) << "still shown: " << CurrentPage();
  }
};

TEST_F(Shell, UebertragenWithNoPageShownShowsTheTransferPage) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  // The group "Übertragen" open, its transfer page shown; then the company data taken with OK.
  SideBarClick("FrTransfer");
  ASSERT_TRUE(WaitForPage("FrTransfer"));
  ASSERT_NO_FATAL_FAILURE(CompanyDataOk(QStringLiteral("Elektro Rasch")));

  ToolbarCommand("Transfer");
  EXPECT_TRUE(WaitForPage("FrTransfer")) << "the toolbar's \"Übertragen\" showed no page";
  EXPECT_EQ(HighlightedPage(), "FrTransfer");

  ASSERT_NO_FATAL_FAILURE(CompanyDataOk(QStringLiteral("Elektro Rasch & Sohn")));
  MenuCommand({"Datei1", "Transfer"});
  EXPECT_TRUE(WaitForPage("FrTransfer")) << "the menu's \"Übertragen\" showed no page";
  EXPECT_EQ(HighlightedPage(), "FrTransfer");
  EndProgram();
  EXPECT_EQ(StoredValue("Firma1"), "Elektro Rasch & Sohn");
  EXPECT_TRUE(Unexpected().empty());
}

// A handler of the programme that fails with an exception: here the work a press on the title panel
// starts, run by the event loop as the programme's timers and queued calls run, throws. (An
// exception thrown inside Qt's own delivery of the press would be caught the same way, but it skips
// Qt's clean-up of that press, whose few bytes the leak check of the test would then report.)
class ThrowsOnPress : public QObject {
 public:
  ThrowsOnPress() {
    fWork.setSingleShot(true);
    QObject::connect(&fWork, &QTimer::timeout, [] { throw std::runtime_error("Der Titel konnte nicht gelesen werden."); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) fWork.start(0);
    return QObject::eventFilter(watched, event);
  }

 private:
  QTimer fWork;
};

TEST_F(Shell, AnExceptionOfAHandlerIsShownAndTheProgrammeGoesOnAndSavesItsOptions) {
  StartProgram();
  ThrowsOnPress fault;
  Main().TP->installEventFilter(&fault);
  QString said;
  OnDialog(QStringLiteral("Der Titel konnte nicht gelesen werden."), [&](QWidget* box) {
    said = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  Click(Main().TP);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(QStringLiteral("Der Titel konnte nicht gelesen werden."))) << said.toStdString();
  Main().TP->removeEventFilter(&fault);

  // The programme goes on: a page is shown, the window resized; at the end the options are saved.
  MenuCommand({"Einstellungen1", "Allgemein1"});
  EXPECT_TRUE(WaitForPage("FrOptionen"));
  ResizeWindow(QSize(820, 610));
  EndProgram();
  EXPECT_EQ(StoredValue("MainFormWidth"), "820");
  EXPECT_EQ(StoredValue("MainFormHeight"), "610");
  EXPECT_TRUE(Unexpected().empty());
}

// What the programme's windows took of the pointer's left button and of Shift, in order.
class TInputOrder : public QObject {
 public:
  TInputOrder() { qApp->installEventFilter(this); }
  ~TInputOrder() override { qApp->removeEventFilter(this); }
  QStringList Taken;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!qobject_cast<QWindow*>(watched)) return false;
    if (event->type() == QEvent::MouseButtonPress) Taken << QStringLiteral("press");
    if (event->type() == QEvent::MouseButtonRelease) Taken << QStringLiteral("release");
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
      Taken << QStringLiteral("shift");
    return false;
  }
};

// A key's press may open a modal dialog whose handler clicks while the keys are still being sent.
// The input of the journey comes one piece after the other, as a user's hands give it: keys sent
// with their modifiers cleared end by pressing again the pointer's buttons that are down then,
// and begin by letting them go, so a click held meanwhile would be cut short or never end.
TEST_F(Shell, InputSentWhileKeysAreStillOnTheirWayWaitsForThem) {
  StartProgram();
  const QPoint at = Main().TP->mapToGlobal(Main().TP->rect().center());
  TInputOrder order;
  bool held = false;
  // The button held over the title panel while Shift is pressed, sent from within the wait for
  // the keys (as a dialog's handler runs within it).
  QTimer::singleShot(0, [&] {
    XDoTool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("mousedown"),
             QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("1"), QStringLiteral("key"),
             QStringLiteral("shift"), QStringLiteral("mouseup"), QStringLiteral("1")});
    held = true;
  });
  ASSERT_TRUE(XDoTool({QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"),
                       QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl")}));
  ASSERT_TRUE(WaitFor([&] { return held; })) << "the held click was never sent";
  ASSERT_TRUE(WaitFor([&] { return order.Taken.contains(QStringLiteral("release")); }));
  EXPECT_EQ(order.Taken.join(QLatin1Char(' ')).toStdString(), "press shift release")
      << "the keys sent before let the held button go";
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
