// The transfer run over a pseudo-terminal against the simulator: what reaches the modules, what
// the run reports, and that a module is switched on only with its whole image verified.

#include "bus/ProgramListing.h"
#include "compiler/Bindata.h"
#include "compiler/CompileError.h"
#include "compiler/CompileInterfaces.h"
#include "model/base/Cp1252.h"
#include "model/base/Streams.h"
#include "tests/bus/TransferFaults.h"

#include <chrono>

namespace zyn::test {
namespace {

using TKind = TTransferTarget::TKind;

TEST_F(TransferFixture, AllModulesAndTheDisplayHoldTheirImagesAndRun) {
  ASSERT_TRUE(run->Run(-1)) << view.Lines.back().Text;
  ASSERT_EQ(ProgramFile().size(), 4u * 32768);
  for (int a = 0; a < 4; ++a) {
    EXPECT_TRUE(ModuleHoldsImage(a, FileImage(a))) << "module " << a;
    // what the module received is its control module's program
    const TSteuermodul* stm = projekt().Steuermodule.FindByAddress(a);
    ASSERT_TRUE(stm && stm->Programm) << "module " << a;
    EXPECT_TRUE(ModuleHoldsImage(a, std::vector<uint8_t>(stm->Programm->Bytes(), stm->Programm->Bytes() + kImageSize)))
        << "module " << a;
    EXPECT_EQ(Restarts(a), 1) << "module " << a;
    // The listing takes the program file's images for what they are.
    EXPECT_EQ(ImageLengthOf(FileImage(a)), source->ModuleImage(a).Length);
    Sim([&](sim::TSTMSimulator& s) {
      const auto& m = s.ControlModule(a);
      EXPECT_TRUE(m.Running);
      const TProjektInfo info = TProjektInfo::FromBlock([&] {
        TProjektInfoBlock b{};
        std::copy_n(m.Memory.begin() + 0xBD00, b.size(), b.begin());
        return b;
      }());
      EXPECT_EQ(info.ProjektName, "Anlage");
      EXPECT_EQ(info.Datum, "10.12.2026");
      EXPECT_EQ(info.ImageLength, source->ModuleImage(a).Length);
      EXPECT_EQ(info.ImageChecksum, source->ModuleImage(a).Checksum);
      EXPECT_EQ(m.Text.substr(0, 11), " ZORV ZYN V");
      // The seven characters of the set GERMAN (the name compared without case).
      EXPECT_EQ(m.Characters[7], (std::vector<uint8_t>{97, 98, 99, 100, 101, 102, 103, 104}));
    });
  }
  EXPECT_TRUE(DisplayHoldsImage(0));
  Sim([](sim::TSTMSimulator& s) { EXPECT_TRUE(s.Display(0).Finished); });
  EXPECT_EQ(run->Errors(), 0);
  EXPECT_TRUE(view.Logged("Übertragung erfolgreich beendet"));
  EXPECT_EQ(view.Field(TTransferField::LastMessage), "Übertragung erfolgreich beendet!");
  EXPECT_EQ(view.Locks, 0);
}

// Firmware version characters and the switch-on telegram they call for.
struct TFirmwareCase {
  char Hi, Lo;
  uint8_t SwitchOn;
};

TEST_F(TransferFixture, OneModuleGoesOverInItsOrderAndIsSwitchedOnByItsFirmware) {
  for (const TFirmwareCase c :
       {TFirmwareCase{'7', '8', 0xFE}, TFirmwareCase{'7', '9', 0xFC}, TFirmwareCase{'2', '0', 0xFC}}) {
    Sim([&](sim::TSTMSimulator& s) {
      s.ControlModule(2).Version = {static_cast<uint8_t>(c.Hi), static_cast<uint8_t>(c.Lo)};
      s.ClearReceived();
    });
    ASSERT_TRUE(run->Run(Module(2))) << c.Hi << c.Lo;
    std::vector<uint8_t> heads;
    for (const auto& t : Telegrams(0x02)) heads.push_back(t[0]);
    // Collapse the block runs to one entry each.
    heads.erase(std::unique(heads.begin(), heads.end(),
                            [](uint8_t a, uint8_t b) { return a == b && (a == 0x01 || a == 0x02 || a == 0x19); }),
                heads.end());
    // 05 00, 05, FF 00 twice (stop, then the stop before the erase; one telegram twice in a row
    // counts once here), 0F 00, FF 00, the image, its read-back, the information block, its
    // read-back, the text, the characters, 05 and the switch-on.
    EXPECT_EQ(heads, (std::vector<uint8_t>{0x05, 0x05, 0xFF, 0x0F, 0xFF, 0x01, 0x02, 0x01, 0x02, 0x17, 0x19, 0x05,
                                           c.SwitchOn}))
        << c.Hi << c.Lo;
    EXPECT_TRUE(ModuleHoldsImage(2, FileImage(2)));
  }
  EXPECT_EQ(view.Warnings, 3);  // one module of four
  EXPECT_EQ(Restarts(0), 0);
}

TEST_F(TransferFixture, SilentModuleCountsOneErrorAndNothingIsSwitchedOn) {
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(1).Present = false; });
  EXPECT_FALSE(run->Run(Module(1)));
  EXPECT_EQ(run->Errors(), 1);
  EXPECT_TRUE(view.Logged("Keine Antwort vom Steuermodul: Steuermodul 1 nicht gefunden an " + path));
  EXPECT_EQ(view.Field(TTransferField::LastMessage), "Übertragung wurde mit 1 Fehlern beendet!");
  // The silent module was never stopped, and the log says so; it was not reached either, so the
  // log claims nothing about how it runs.
  EXPECT_FALSE(view.Logged("Es wurde kein Steuermodul eingeschaltet."));
  EXPECT_TRUE(view.Logged("Kein Steuermodul wurde angehalten oder verändert."));
  EXPECT_FALSE(view.Logged("laufen weiter"));
  EXPECT_TRUE(view.Logged("Steuermodul 1 wurde nicht erreicht; die Übertragung hat es nicht angehalten."));
}

TEST_F(TransferFixture, OneSilentModuleLeavesTheVerifiedOnesRunning) {
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(3).Present = false; });
  EXPECT_FALSE(run->Run(-1));
  EXPECT_EQ(run->Errors(), 1);
  EXPECT_EQ(Restarts(3), 0);
  for (int a = 0; a < 3; ++a) {
    EXPECT_TRUE(ModuleHoldsImage(a, FileImage(a))) << a;
    EXPECT_EQ(Restarts(a), 1) << a;
    Sim([&](sim::TSTMSimulator& s) { EXPECT_TRUE(s.ControlModule(a).Running) << a; });
  }
  EXPECT_EQ(run->LeftOff(), std::vector<int>{});
  EXPECT_EQ(view.Field(TTransferField::LastMessage), "Übertragung wurde mit 1 Fehlern beendet!");
}

// "Alles übertragen" switches the modules on with the bar at each one's tab: its maximum is the
// number of tabs - 2 (the targets less one: "Alles übertragen" is the last tab), its position the
// tab of the module switched on. A module that did not answer is passed over, never switched on.
TEST_F(TransferFixture, AllSwitchesTheModulesOnWithTheBarAtTheirTabs) {
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(2).Present = false; });
  std::pair<int, int> bar;
  std::vector<std::pair<int, int>> atSwitchOn;
  view.OnProgress = [&](int position, int maximum) { bar = {position, maximum}; };
  view.OnLine = [&](const std::string& text) {
    if (text.rfind("Steuerung STM.", 0) == 0) atSwitchOn.push_back(bar);
  };
  EXPECT_FALSE(run->Run(-1));
  view.OnProgress = nullptr;
  view.OnLine = nullptr;
  const std::vector<TTransferTarget> targets = source->Targets();
  ASSERT_EQ(targets.size(), 5u);  // four control modules and the display
  std::vector<std::pair<int, int>> expected;
  for (size_t i = 0; i < targets.size(); ++i)
    if (!targets[i].IsDisplay() && targets[i].Adresse != 2) expected.emplace_back(static_cast<int>(i), 4);
  EXPECT_EQ(atSwitchOn, expected);
  EXPECT_EQ(Restarts(2), 0);
}

// A failed step ends with the red bold "Übertragung abgebrochen" right after its own failure; the
// run goes on to its end: the wait for the installation, the final message and the hint.
TEST_F(TransferFixture, FailedStepEndsInRedAndTheRunEndsWithTheHint) {
  const auto lineIndex = [&](const std::string& utf8) {
    for (size_t i = 0; i < view.Lines.size(); ++i)
      if (view.Lines[i].Text == Utf8ToAnsi(utf8)) return static_cast<int>(i);
    return -1;
  };
  for (const int selected : {-1, Module(3)}) {  // -1 "Alles übertragen"
    Sim([](sim::TSTMSimulator& s) { s.ControlModule(3).Present = false; });
    run->ResetCompiled();
    EXPECT_FALSE(run->Run(selected)) << selected;
    const int failed = lineIndex("Keine Antwort vom Steuermodul: Steuermodul 3 nicht gefunden an " + path);
    const int stopped = lineIndex("Übertragung abgebrochen");
    ASSERT_GE(failed, 0) << selected;
    ASSERT_GT(stopped, failed) << selected;
    EXPECT_EQ(view.Lines[static_cast<size_t>(stopped)].Colour, 2);
    EXPECT_TRUE(view.Lines[static_cast<size_t>(stopped)].Bold);
    EXPECT_EQ(view.Field(TTransferField::LastMessage), "Übertragung wurde mit 1 Fehlern beendet!") << selected;
    const int final = lineIndex("Übertragung wurde mit 1 Fehlern beendet");
    const int hint = lineIndex("Hinweis:");
    ASSERT_GE(final, 0) << selected;
    ASSERT_GT(hint, final) << selected;
    EXPECT_EQ(view.Lines[static_cast<size_t>(hint)].Colour, 1);
    EXPECT_TRUE(view.Lines[static_cast<size_t>(hint)].Bold);
    EXPECT_TRUE(view.Logged("Die Freigabe können Sie mit dem Button POR Freigabe ausführen"));
  }
}

// Every run that is not cancelled ends with the wait for the installation (PorWaitTime 3: four
// steps) and the hint: a display alone and a control module that did not answer too.
TEST_F(TransferFixture, EveryRunNotCancelledWaitsForTheInstallation) {
  struct TCase {
    const char* Name;
    int Selected;
    bool SilentModule;
  };
  for (const TCase c : {TCase{"display", Target(TKind::Display, 0), false}, TCase{"silent module", Module(1), true}}) {
    Sim([&](sim::TSTMSimulator& s) { s.ControlModule(1).Present = !c.SilentModule; });
    int waited = 0;
    view.OnProgress = [&](int position, int maximum) {
      if (maximum == 4) waited = std::max(waited, position);
    };
    EXPECT_EQ(run->Run(c.Selected), !c.SilentModule) << c.Name;
    view.OnProgress = nullptr;
    EXPECT_EQ(waited, 4) << c.Name;
    const auto at = [&](const std::string& utf8) {
      for (size_t i = 0; i < view.Lines.size(); ++i)
        if (view.Lines[i].Text == Utf8ToAnsi(utf8)) return static_cast<int>(i);
      return -1;
    };
    const int waiting = at("Warten auf Initialisierung");
    ASSERT_GE(waiting, 0) << c.Name;
    EXPECT_EQ(at("Warten auf Initialisierung der Anlage"), waiting + 1) << c.Name;
    EXPECT_GT(at("Hinweis:"), waiting) << c.Name;
    EXPECT_EQ(view.Field(TTransferField::LastMessage), c.SilentModule ? "Übertragung wurde mit 1 Fehlern beendet!"
                                                                      : "Übertragung erfolgreich beendet!")
        << c.Name;
  }
}

// "Abbruch" during the wait for the installation only shortens the wait: the modules are switched
// on, so the run keeps its success, its final line and the hint; the bar ends at 0.
TEST_F(TransferFixture, AbbruchInTheWaitShortensItAndKeepsTheRunsResult) {
  int waited = 0;
  int last = -1;
  view.OnProgress = [&](int position, int maximum) {
    if (maximum != 4) return;
    waited = std::max(waited, position);
    last = position;
    if (position == 2) run->RequestCancel();
  };
  EXPECT_TRUE(run->Run(Module(0)));
  view.OnProgress = nullptr;
  EXPECT_EQ(waited, 2) << "the wait went on after Abbruch";
  EXPECT_EQ(last, 0) << "the bar does not go back to 0";
  EXPECT_FALSE(run->Cancelled());
  EXPECT_EQ(view.Field(TTransferField::LastMessage), "Übertragung erfolgreich beendet!");
  EXPECT_TRUE(view.Logged("Übertragung erfolgreich beendet"));
  EXPECT_TRUE(view.Logged("Hinweis:"));
  EXPECT_FALSE(view.Logged("Die Übertragung wurde abgebrochen."));
}

// A display write that fails logs two red bold lines: the failure and the errors counted before it.
TEST_F(TransferFixture, AFailedDisplayWriteLogsTheErrorsSoFar) {
  struct TCase {
    int Selected;
    bool SilentModule;      // module 3 does not answer before the display's turn
    const char* CountLine;  // the line after the failure
  };
  for (const TCase c : {TCase{Target(TKind::Display, 0), false, "Übertragung wurde mit 0 Fehlern beendet"},
                        TCase{-1, true, "Übertragung wurde mit 1 Fehlern beendet"}}) {
    Sim([&](sim::TSTMSimulator& s) {
      s.Faults() = {};
      s.ControlModule(3).Present = !c.SilentModule;
    });
    // From the display's erase on, every block is refused.
    view.OnLine = [&](const std::string& text) {
      if (text != Utf8ToAnsi("Displayspeicher zurücksetzen")) return;
      Sim([](sim::TSTMSimulator& s) {
        s.Faults().After = 1;
        s.Faults().Status = -1;
      });
    };
    EXPECT_FALSE(run->Run(c.Selected)) << c.Selected;
    view.OnLine = nullptr;
    Sim([](sim::TSTMSimulator& s) { s.Faults() = {}; });
    size_t failed = 0;
    while (failed < view.Lines.size() &&
           view.Lines[failed].Text != Utf8ToAnsi("Es ist ein Fehler bei der Übertragung aufgetreten!"))
      ++failed;
    ASSERT_LT(failed + 1, view.Lines.size()) << c.Selected;
    for (const TLogLine& line : {view.Lines[failed], view.Lines[failed + 1]}) {
      EXPECT_EQ(line.Colour, 2) << line.Text;
      EXPECT_TRUE(line.Bold) << line.Text;
    }
    EXPECT_EQ(view.Lines[failed + 1].Text, Utf8ToAnsi(c.CountLine)) << c.Selected;
    EXPECT_GE(run->Errors(), c.SilentModule ? 2 : 1) << c.Selected;
  }
}

// The compile of a transfer shows the tool page, then the program build page before the images
// are built, so that every compiled link is shown on it.
TEST_F(TransferFixture, CompileShowsTheBuildPageBeforeTheImages) {
  std::vector<std::string> events;
  source->OnShowPage = [&](const std::string& page) { events.push_back(page); };
  struct TLinks : ICompileProgress {
    std::vector<std::string>* Events = nullptr;
    void ShowCompileProgress(int, TVerbindung*) override {
      if (Events->empty() || Events->back() != "Verbindung") Events->push_back("Verbindung");
    }
  } links;
  links.Events = &events;
  source->Progress = &links;
  std::string problem;
  ASSERT_TRUE(source->Compile(problem));
  EXPECT_EQ(events, (std::vector<std::string>{"FrCompile", "FrCompVerb", "Verbindung"}));
  source->Progress = nullptr;
  source->OnShowPage = nullptr;
}

TEST_F(TransferFixture, ImageThatDoesNotReadBackEqualIsNeverSwitchedOn) {
  // A worn cell inside the image keeps its value: every block is acknowledged, the read-back differs.
  std::string problem;
  ASSERT_TRUE(source->Compile(problem));
  const uint8_t byte = source->ModuleImage(0).Bytes[40];
  Sim([&](sim::TSTMSimulator& s) { s.ControlModule(0).StuckCells[0x4000 + 40] = static_cast<uint8_t>(~byte); });
  EXPECT_FALSE(run->Run(Module(0)));
  EXPECT_EQ(Restarts(0), 0);
  EXPECT_EQ(run->Errors(), 1);
  EXPECT_TRUE(view.Logged("stimmt nicht mit dem übertragenen überein"));
  for (const auto& t : Telegrams(0x00)) EXPECT_NE(t[0], 0x17) << "the text after a failed check";
}

TEST_F(TransferFixture, WriteThatBreaksOffIsReportedAndNotSwitchedOn) {
  Sim([](sim::TSTMSimulator& s) {
    s.Faults().After = 40;  // the line goes dead in the middle of the image
    s.Faults().Deaf = -1;
  });
  EXPECT_FALSE(run->Run(Module(0)));
  EXPECT_EQ(Restarts(0), 0);
  EXPECT_EQ(run->Errors(), 1);
  EXPECT_TRUE(view.Logged("Fehler beim Übertragen des Steuermodulprogramms"));
  EXPECT_FALSE(view.Logged("Programm erfolgreich übertragen"));
}

TEST_F(TransferFixture, LateAnswersNeverConfirmLaterBlocks) {
  // Two answers in the middle of the image come later than the time-out: their blocks are sent
  // again, and were a late answer taken for the block after it, that block would be missing and
  // the read-back would fail.
  Sim([](sim::TSTMSimulator& s) {
    s.Faults().After = 30;
    s.Faults().DelayMs = 150;
    s.Faults().Delayed = 2;
  });
  run->Settings.Serial.MaxTimeout = 100;
  ASSERT_TRUE(run->Run(Module(0))) << AnsiToUtf8(view.Lines.back().Text);
  EXPECT_TRUE(ModuleHoldsImage(0, FileImage(0)));
  EXPECT_EQ(Restarts(0), 1);
}

class TFailingCompile : public TProjectTransferSource {
 public:
  using TProjectTransferSource::TProjectTransferSource;
  bool Compile(std::string&) override { throw ECompileError(Ansi("Der Merker 7 fehlt.")); }
};

TEST_F(TransferFixture, CompileFailureEndsTheRunBeforeAnythingIsSent) {
  TFailingCompile failing(projekt());
  TTransferRun failingRun(comm, failing, view);
  failingRun.Settings = run->Settings;
  EXPECT_FALSE(failingRun.Run(-1));
  EXPECT_TRUE(RawTelegramsEmpty());
  EXPECT_EQ(failingRun.Errors(), 1);
  EXPECT_TRUE(view.Logged("Der Merker 7 fehlt."));
  EXPECT_FALSE(comm.Active());
  EXPECT_EQ(view.Locks, 0);
}

// The log says where the program file of the transfer lies.
TEST_F(TransferFixture, TheLogNamesTheProgramFile) {
  EXPECT_TRUE(run->Run(Module(1)));
  EXPECT_TRUE(view.Logged("Programmdatei geschrieben: " + folder.File("Anlage.prg")));
  EXPECT_FALSE(ProgramFile().empty());
}

// A missing character file ends the run as a failure that names the file and its folder; the
// module whose program was written and read back equal runs again, and no later target is sent to.
TEST_F(TransferFixture, MissingCharacterFileEndsTheRunAsAFailure) {
  std::filesystem::remove(folder.File("chars.zyb"));
  EXPECT_FALSE(run->Run(Module(1)));
  EXPECT_EQ(run->Errors(), 1);
  EXPECT_TRUE(view.Logged("Die Datei der Sonderzeichen \"chars.zyb\" wurde nicht gefunden"));
  std::string folderName = folder.File("chars.zyb");
  folderName.resize(folderName.size() - std::string("chars.zyb").size());
  EXPECT_TRUE(view.Logged("Ordner der Systemdaten: " + folderName));
  EXPECT_EQ(view.Field(TTransferField::Status), "Es sind Fehler aufgetreten!");
  for (const auto& t : Telegrams(0x01)) EXPECT_NE(t[0], 0x19);
  EXPECT_EQ(Restarts(1), 1);

  // Everything: the first control module fails so, and the run ends there.
  const std::vector<TTransferTarget> targets = source->Targets();
  const auto first = std::find_if(targets.begin(), targets.end(), [](const TTransferTarget& t) { return !t.IsDisplay(); });
  ASSERT_NE(first, targets.end());
  Snapshot();
  const std::vector<uint8_t> before = SimProgram(3);
  EXPECT_FALSE(run->Run(-1));
  EXPECT_EQ(run->Errors(), 1);
  int started = 0;
  for (const TTransferTarget& t : targets)
    if (view.Logged((t.IsDisplay() ? "Übertragung an Display " : "Übertragung an Steuermodul ") + std::to_string(t.Adresse) +
                    " gestartet"))
      ++started;
  EXPECT_EQ(started, static_cast<int>(first - targets.begin()) + 1);
  EXPECT_EQ(CheckOutcome(false), "");
  if (first->Adresse != 3) {
    EXPECT_EQ(SimProgram(3), before);
  }
}

// A character file cut short: the damage is logged, and a set it cut is named as not sent.
TEST_F(TransferFixture, ADamagedCharacterFileIsLoggedWithTheSetItCouldNotSend) {
  const std::vector<uint8_t> whole = ReadFileBytes(folder.File("chars.zyb"));
  // Cut inside the set GERMAN, the second entry.
  const std::vector<uint8_t> cut(whole.begin(), whole.end() - 20);
  WriteFileAtomic(folder.File("chars.zyb"), cut.data(), cut.size());
  EXPECT_TRUE(run->Run(Module(1)));
  EXPECT_TRUE(view.Logged("\"chars.zyb\" ist beschädigt"));
  EXPECT_TRUE(view.Logged("Der Zeichensatz \"GERMAN\" konnte nicht gelesen werden"));
  for (const auto& t : Telegrams(0x01)) EXPECT_NE(t[0], 0x19);
  EXPECT_EQ(Restarts(1), 1);
}

TEST_F(TransferFixture, SaveQuestionAndAFailedSave) {
  projekt().Modified = true;
  view.SaveAnswer = 2;  // cancel: nothing happens
  EXPECT_FALSE(run->Run(Module(0)));
  EXPECT_TRUE(RawTelegramsEmpty());
  EXPECT_FALSE(run->Compiled());

  view.SaveAnswer = 6;  // yes, but the folder is gone
  projekt().FileName = folder.File("weg/Anlage.zpf");
  EXPECT_TRUE(run->Run(Module(0)));
  EXPECT_TRUE(view.Logged("Das Projekt konnte nicht gesichert werden!"));
  EXPECT_TRUE(projekt().Modified);
  EXPECT_EQ(view.Questions, 2);
}

// The transfer saves as "Speichern" does: a file another programme saved over since the project
// was read or saved here is overwritten only when the user says so; keeping it or choosing
// another name sends nothing, and the page is told to offer the other name.
TEST_F(TransferFixture, TheTransfersSaveAsksBeforeOverwritingAFileAnotherProgrammeChanged) {
  const std::string file = projekt().FileName;
  ASSERT_TRUE(projekt().SaveProjectFile(file, false));
  // The other programme writes its file beside it and renames it into place.
  ASSERT_TRUE(WriteWholeFile(file + ".neu", "die Arbeit des anderen"));
  std::filesystem::rename(file + ".neu", file);

  int answer = 2;
  std::vector<std::string> questions;
  projekt().OnChangedOnDisk = [&](const std::string& text) {
    questions.push_back(AnsiToUtf8(text));
    return answer;
  };
  projekt().Modified = true;
  view.SaveAnswer = 6;
  for (const int kept : {2, 7}) {
    SCOPED_TRACE(kept);
    answer = kept;
    view.Lines.clear();
    EXPECT_FALSE(run->Run(Module(0)));
    EXPECT_EQ(ReadWholeFile(file), "die Arbeit des anderen");
    EXPECT_TRUE(projekt().Modified);
    EXPECT_TRUE(view.Logged("Das Projekt wurde nicht gesichert!"));
    EXPECT_TRUE(view.Logged("Die Übertragung wurde nicht gestartet."));
    EXPECT_TRUE(RawTelegramsEmpty());
  }
  EXPECT_EQ(view.SavesUnderAnotherName, 1);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("\"" + file + "\" wurde seit dem Öffnen oder letzten Speichern von einem anderen "
                              "Programm oder Fenster geändert."),
            std::string::npos)
      << questions[0];

  answer = 6;  // overwrite: saved and sent
  EXPECT_TRUE(run->Run(Module(0)));
  EXPECT_TRUE(TZYNProjekt::IsProjectFile(file, false));
  EXPECT_FALSE(projekt().Modified);
  EXPECT_TRUE(view.Logged("Das Projekt wurde gesichert"));
  EXPECT_EQ(questions.size(), 3u);
}

TEST_F(TransferFixture, CancelDuringTheImageLeavesOnlyThePartlyWrittenModuleOff) {
  view.OnProgress = nullptr;
  comm.V_UseComponents = true;
  const int first = source->Targets()[0].Adresse;
  Snapshot();
  comm.OnProgress = [this](const TZYNCommProgress& p) {
    if (p.Position > 200) run->RequestCancel();
  };
  EXPECT_FALSE(run->Run(-1));
  EXPECT_TRUE(run->Cancelled());
  // The first module was being written: it stays off. The others were only stopped: they run
  // their old programs again.
  EXPECT_EQ(Restarts(first), 0);
  EXPECT_EQ(run->LeftOff(), std::vector<int>{first});
  for (int a = 0; a < 4; ++a)
    if (a != first) {
      EXPECT_EQ(Restarts(a), 1) << a;
      EXPECT_EQ(SimProgram(a), fBefore[static_cast<size_t>(a)]) << a;
    }
  EXPECT_TRUE(view.Logged("Die Übertragung wurde abgebrochen."));
  EXPECT_TRUE(view.Logged("bleibt abgeschaltet: sein Programm wurde nur teilweise übertragen."));
  EXPECT_NE(view.Field(TTransferField::Status).find("bleibt abgeschaltet"), std::string::npos);
  EXPECT_NE(view.Field(TTransferField::LastMessage), "Übertragung erfolgreich beendet!");
  EXPECT_EQ(CheckOutcome(false), "");
}

// Two modules whose program areas refuse writes stay off; the status line names both, one
// sentence after the other.
TEST_F(TransferFixture, TwoModulesLeftOffAreNamedOneSentenceAfterTheOther) {
  run->Settings.Serial.MaxRepeat = 0;
  Sim([](sim::TSTMSimulator& s) {
    s.ControlModule(1).ProgramAreaProtected = true;
    s.ControlModule(2).ProgramAreaProtected = true;
  });
  EXPECT_FALSE(run->Run(-1));
  EXPECT_EQ(run->LeftOff(), (std::vector<int>{1, 2}));
  const std::string status = view.Field(TTransferField::Status);
  for (const char* module : {"Steuermodul 1", "Steuermodul 2"})
    EXPECT_NE(status.find(std::string(module) + " bleibt abgeschaltet: sein Programm wurde nur teilweise übertragen."),
              std::string::npos)
        << status;
  EXPECT_NE(status.find("übertragen. Steuermodul"), std::string::npos) << status;
  EXPECT_EQ(status.find(".;"), std::string::npos) << status;
}

// The port goes away while the module is being stopped: its message is the run's last word on
// that module, no step of it is logged after it.
TEST_F(TransferFixture, NoStepIsLoggedAfterTheLostPortsMessage) {
  view.OnLine = [&](const std::string& text) {
    if (text != Utf8ToAnsi("Steuerung wird abgeschaltet")) return;
    view.OnLine = nullptr;
    port.Hangup();
    comm.Exchange().WaitForLoss(std::chrono::steady_clock::now() + std::chrono::seconds(3));
  };
  EXPECT_FALSE(run->Run(Module(0)));
  size_t lost = view.Lines.size();
  for (size_t i = 0; i < view.Lines.size(); ++i)
    if (AnsiToUtf8(view.Lines[i].Text).rfind("Die Verbindung über " + path, 0) == 0) lost = i;
  ASSERT_LT(lost, view.Lines.size());
  for (size_t i = lost; i < view.Lines.size(); ++i)
    EXPECT_EQ(AnsiToUtf8(view.Lines[i].Text).find("Steuermodulprogramm löschen"), std::string::npos) << i;
  EXPECT_EQ(run->Errors(), 1);
}

TEST_F(TransferFixture, InputModulesAreInitialisedAfterTheSwitchOn) {
  run->Settings.InitInputModules = true;
  TSteuermodul* stm = nullptr;
  TModul* input = nullptr;
  for (int i = 0; i < projekt().Steuermodule.Count() && !input; ++i) {
    stm = projekt().Steuermodule.GetSteuermodul(i);
    for (int k = 0; k < stm->Module.Count(); ++k)
      if (stm->Module.GetModul(k)->BasisKlasse == bcEingangsModule) input = stm->Module.GetModul(k);
  }
  ASSERT_NE(input, nullptr);
  // An input module has no outputs in the catalogue; give it two for the states to land in.
  input->Ausgaenge().Add(project->B.Channel<TAusgang>(0));
  input->Ausgaenge().Add(project->B.Channel<TAusgang>(1));
  Sim([&](sim::TSTMSimulator& s) {
    s.ControlModule(stm->Adresse()).Modules[static_cast<uint8_t>(input->BusKey())].SetOutputs(0x0002);
  });
  run->ResetCompiled();
  ASSERT_TRUE(run->Run(Module(stm->Adresse())));
  EXPECT_FALSE(input->Ausgaenge().GetAusgang(0)->ServiceState);
  EXPECT_TRUE(input->Ausgaenge().GetAusgang(1)->ServiceState);
  const auto telegrams = Telegrams(static_cast<uint8_t>(stm->Adresse()));
  EXPECT_EQ(telegrams.back(), (std::vector<uint8_t>{0x06, 0x00, static_cast<uint8_t>(input->BusKey()), 0x01, 0xFF}));
}

TEST_F(TransferFixture, PowerOnReleaseReachesEveryAnsweringModuleAndNamesTheSilentOne) {
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(2).Present = false; });
  EXPECT_FALSE(run->ReleasePowerOn(-1));
  Sim([](sim::TSTMSimulator& s) {
    EXPECT_EQ(s.ControlModule(0).PowerOnReleases, 1);
    EXPECT_EQ(s.ControlModule(1).PowerOnReleases, 1);
    EXPECT_EQ(s.ControlModule(3).PowerOnReleases, 1);
  });
  EXPECT_EQ(run->Errors(), 1);
  EXPECT_TRUE(view.Logged("Das Steuermodul 2 antwortet nicht"));
}

TEST_F(TransferFixture, SecondRunSendsTheSameImagesWithoutCompilingAgain) {
  ASSERT_TRUE(run->Run(Module(0)));
  const auto image = FileImage(0);
  std::filesystem::remove(folder.File("Anlage.prg"));
  Sim([](sim::TSTMSimulator& s) { s.ControlModule(0).Memory.assign(0x10000, 0x00); });
  ASSERT_TRUE(run->Run(Module(0)));
  EXPECT_FALSE(std::filesystem::exists(folder.File("Anlage.prg")));
  EXPECT_TRUE(ModuleHoldsImage(0, image));
}

// After "Alles übertragen" the target shown is the last control module switched on, never the
// display written before the switch-on.
TEST_F(TransferFixture, TargetAfterEverythingIsTheLastModuleSwitchedOn) {
  ASSERT_TRUE(run->Run(-1));
  ASSERT_FALSE(run->SwitchedOn().empty());
  EXPECT_EQ(view.Field(TTransferField::Target).rfind("STM " + std::to_string(run->SwitchedOn().back()) + " (", 0), 0u)
      << view.Field(TTransferField::Target);
}

TEST_F(TransferFixture, FailedDisplayLeavesEveryVerifiedModuleRunning) {
  Sim([](sim::TSTMSimulator& s) { s.Display(0).Present = false; });
  EXPECT_FALSE(run->Run(-1));
  EXPECT_EQ(run->Errors(), 1);
  for (int a = 0; a < 4; ++a) {
    EXPECT_TRUE(ModuleHoldsImage(a, FileImage(a))) << a;
    EXPECT_EQ(Restarts(a), 1) << a;
    Sim([&](sim::TSTMSimulator& s) { EXPECT_TRUE(s.ControlModule(a).Running) << a; });
  }
  // The number 0 is printed: the first module and the display have address 0.
  EXPECT_TRUE(view.Logged("Übertragung an Steuermodul 0 gestartet"));
  EXPECT_TRUE(view.Logged("Übertragung an Display 0 gestartet"));
  EXPECT_TRUE(view.Logged("Steuerung STM.00 wird eingeschaltet"));
}

// The adapter is pulled out during the first module's program: the run ends on the loss without
// waiting out a time-out or pausing before another request. The time-out is long, so that a run
// that waited one out would show it however slowly the machine let the loss be noticed.
TEST_F(TransferFixture, PortThatGoesAwayEndsTheRunAtOnceWithOneMessage) {
  view.OnProgress = nullptr;
  comm.V_UseComponents = true;
  bool pulled = false;
  TZYNExchange::TWaits atThePull;
  comm.OnProgress = [&](const TZYNCommProgress& p) {
    if (p.Position > 200 && !pulled) {
      pulled = true;
      atThePull = comm.Exchange().Waited();
      port.Hangup();
    }
  };
  run->Settings.Serial.MaxTimeout = 5000;
  run->Settings.Serial.MaxRepeat = 5;
  EXPECT_FALSE(run->Run(-1));
  ASSERT_TRUE(pulled);
  EXPECT_EQ(comm.Exchange().Waited().Timeouts, atThePull.Timeouts) << "a time-out was waited out after the loss";
  EXPECT_EQ(comm.Exchange().Waited().Settles, atThePull.Settles) << "a request paused after the loss";
  int messages = 0;
  for (const auto& line : view.Lines) messages += AnsiToUtf8(line.Text).find("Die Verbindung über " + path) == 0;
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(run->Errors(), 1);
  // No module errors after it, no further module started.
  EXPECT_FALSE(view.Logged("Keine Antwort vom Steuermodul"));
  EXPECT_FALSE(view.Logged("Fehler beim Übertragen des Steuermodulprogramms"));
  int started = 0;
  for (const auto& line : view.Lines) started += AnsiToUtf8(line.Text).find("Übertragung an") == 0;
  EXPECT_EQ(started, 1);
  EXPECT_NE(view.Field(TTransferField::Status).find("Nicht wieder eingeschaltet"), std::string::npos);
  EXPECT_EQ(view.Field(TTransferField::LastMessage), "Übertragung wurde mit 1 Fehlern beendet!");
}

// After the port went away in the middle of a run, every run that follows starts from a link of
// its own: a second "Alles übertragen", a single module and a power-on release each end with the
// missing port's message and an error, never with a success, and nothing reaches the modules.
TEST_F(TransferFixture, AfterALostPortTheNextRunsAreErrorsNamingTheMissingPort) {
  view.OnLine = [&](const std::string& text) {
    if (text != Utf8ToAnsi("Übertrage Projektinformationen")) return;
    view.OnLine = nullptr;
    port.Hangup();
    comm.Exchange().WaitForLoss(std::chrono::steady_clock::now() + std::chrono::seconds(3));
  };
  EXPECT_FALSE(run->Run(-1));
  ASSERT_GE(run->Errors(), 1);
  Snapshot();
  struct Case {
    const char* name;
    std::function<bool()> go;
  };
  const Case cases[] = {
      {"Alles übertragen", [&] { return run->Run(-1); }},
      {"one module", [&] { return run->Run(Module(1)); }},
      {"POR Freigabe", [&] { return run->ReleasePowerOn(-1); }},
      {"Alles übertragen once more", [&] { return run->Run(-1); }},
  };
  for (const Case& c : cases) {
    view.Lines.clear();
    EXPECT_FALSE(c.go()) << c.name;
    EXPECT_GE(run->Errors(), 1) << c.name;
    EXPECT_FALSE(view.Logged("erfolgreich beendet")) << c.name;
    EXPECT_NE(view.Field(TTransferField::LastMessage), "Übertragung erfolgreich beendet!") << c.name;
    EXPECT_EQ(view.Field(TTransferField::Status), "Es sind Fehler aufgetreten!") << c.name;
    EXPECT_TRUE(view.Logged(path)) << c.name << ": the missing port is not named";
    EXPECT_TRUE(view.Logged("Übertragung wurde mit")) << c.name;
    // A run that reached no module says what the lost run left: every module halted since then,
    // module 0 with the new program it got before the loss; none is said to run.
    EXPECT_FALSE(view.Logged("läuft weiter")) << c.name;
    EXPECT_FALSE(view.Logged("laufen weiter")) << c.name;
    if (std::string(c.name) == "POR Freigabe") continue;
    const std::string since = "bleibt angehalten, seit der Übertragung vom 10.12.2026 23:30:00";
    const bool one = std::string(c.name) == "one module";
    for (int a = one ? 1 : 0; a < (one ? 2 : 4); ++a)
      EXPECT_TRUE(view.Logged("Steuermodul " + std::to_string(a) + " " + since +
                              (a == 0 ? ", mit seinem neuen Programm." : ", mit seinem bisherigen Programm.")))
          << c.name << " module " << a;
  }
  EXPECT_EQ(CheckOutcome(false), "");
  for (int a = 0; a < 4; ++a) EXPECT_EQ(SimProgram(a), fBefore[static_cast<size_t>(a)]) << a;
}

// A port that goes away between two steps, when no telegram is waiting for its answer, ends the
// run as an error naming the device, and nothing is reported done: between two control modules,
// before the display and before the switch-on, in "Alles übertragen" and in a single module's run.
TEST(TransferLostBetweenSteps, EndsAsAnErrorNamingTheDevice) {
  struct Case {
    const char* where;
    bool all;     // "Alles übertragen", else control module 0 alone
    int after;    // the port goes after this many "Programm erfolgreich übertragen"
  };
  const Case cases[] = {
      {"between control modules", true, 1},
      {"before the display", true, 4},
      {"before switching on", true, 5},
      {"before switching on one module", false, 1},
  };
  for (const Case& c : cases) {
    TTransferSetup setup;
    int done = 0;
    setup.view.OnLine = [&](const std::string& text) {
      if (text != Utf8ToAnsi("Programm erfolgreich übertragen") || ++done != c.after) return;
      setup.port.Hangup();
      // The port's thread notices it; no telegram is on its way.
      setup.comm.Exchange().WaitForLoss(std::chrono::steady_clock::now() + std::chrono::seconds(3));
    };
    EXPECT_FALSE(setup.run->Run(c.all ? -1 : setup.Module(0))) << c.where;
    EXPECT_EQ(done, c.after) << c.where;
    EXPECT_EQ(setup.run->Errors(), 1) << c.where;
    int messages = 0, started = 0;
    for (const auto& line : setup.view.Lines) {
      messages += AnsiToUtf8(line.Text).find("Die Verbindung über " + setup.path) == 0;
      started += AnsiToUtf8(line.Text).find("Übertragung an") == 0;
    }
    EXPECT_EQ(messages, 1) << c.where;
    EXPECT_EQ(started, c.all ? std::min(c.after, 5) : 1) << c.where;
    EXPECT_FALSE(setup.view.Logged("Übertragung erfolgreich beendet")) << c.where;
    EXPECT_EQ(setup.view.Field(TTransferField::LastMessage), "Übertragung wurde mit 1 Fehlern beendet!") << c.where;
    // Nothing was switched on, and the modules the run stopped are named.
    for (int a = 0; a < 4; ++a) EXPECT_EQ(setup.Restarts(a), 0) << c.where << " " << a;
    const std::string status = setup.view.Field(TTransferField::Status);
    EXPECT_EQ(status.find("Nicht wieder eingeschaltet:"), 0u) << c.where << ": " << status;
    EXPECT_NE(status.find("STM.00"), std::string::npos) << c.where << ": " << status;
    if (c.all) {
      EXPECT_NE(status.find("STM.03"), std::string::npos) << c.where << ": " << status;
      // Module 3, stopped at the start and never written, keeps its old program; once written
      // and verified, its new one. The log says which.
      EXPECT_TRUE(setup.view.Logged(std::string("Das Steuermodul 3 konnte nicht wieder eingeschaltet werden. Es bleibt "
                                                "angehalten, mit seinem ") +
                                    (c.after == 1 ? "bisherigen" : "neuen") + " Programm."))
          << c.where;
    }
  }
}

TEST(TransferTexts, FirmwareNumbers) {
  EXPECT_EQ(FirmwareNumberOf("V1.78"), 78);
  EXPECT_EQ(FirmwareNumberOf("V2.20"), 220);
  EXPECT_EQ(FirmwareNumberOf(""), 0);
  EXPECT_EQ(FirmwareNumberOf("uuups..."), 0);
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// A few of the seeded runs of the soak label.
TEST(TransferFaults, NoFalseSuccessUnderRandomFaults) {
  int successes = 0;
  for (uint32_t seed = 1; seed <= 2; ++seed) RunTransferWithFaults(seed, successes);
}

}  // namespace
}  // namespace zyn::test
