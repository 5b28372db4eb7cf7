// How long input waits for the window's thread on a large project (four control modules, 256
// modules, 3,072 links at scale 16, its documentation some hundred pages), with everything driven
// through the main window as the user drives it: the start (splash, then the main window), "Öffnen"
// > the file > "Weiter >>", the documentation page and its thumbnail strip, "Speichern unter" as a
// compressed ".zcf", "Speichern" of that file, "Projekt erstellen" and "Schließen". For each the
// longest wait of an event for the window's thread (TWindowWaitProbe) from the command until the
// window is idle again; the goal is 50 ms or less for each (the counters *_ms, the longest of
// the iterations).
//
// The compressed save's cost beside its core work, in the same run: the save of "Speichern" from
// the click until it returned, against packing the project's bytes at level 9 alone plus one write
// and one sync of a file of the packed size (save_per_pack_write; the goal is 1.1 or less), and the
// parts a save may spend its time on besides, each alone: the project streamed into memory, the
// previous version put into the trash, the folder synced after the rename.

#include "app/ProgramStart.h"
#include "benchmarks/ScaledProject.h"
#include "benchmarks/gui/BenchHome.h"
#include "benchmarks/gui/WindowWait.h"
#include "frames/FrProjektDateien.h"
#include "model/base/Streams.h"
#include "model/base/ZStream.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "print/ui/FrPrintVorschau.h"
#include "print/ui/GmThumbnails.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/SystemHelpers.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using zyn::bench::Clock;
using zyn::bench::Home;
using zyn::bench::Millis;

QApplication& App() {
  QApplication& app = zyn::bench::HomeApp("bench_window_waits");
  static const bool started = [] {
    std::filesystem::create_directories(Home() + "/Programm");
    zyn::StartProgramGlobals(Home() + "/Programm/zyn", std::string(ZYN_BINARY_DIR) + "/data/system",
                             [](const std::string&, zyn::TStartMessageButton) {});
    zyn::SetBoolOption(zyn::boConfigAssist, true);
    // Every box is answered at once (a box holds the input by its nature, not by the window): the
    // project's identifier stays, an existing file is overwritten, a changed project is not saved
    // on closing.
    zyn::SetMessageDlgHook([](const QString& text, const QString&, unsigned) {
      return text.contains(QStringLiteral("überschrieben")) ? 6 : 7;
    });
    return true;
  }();
  (void)started;
  return app;
}

// The window's event loop runs for the time given.
void RunLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The window's loop runs until the condition holds (at most a minute), then 600 ms more for what
// the operation left pending (the side bar's animation among it).
void RunUntil(const std::function<bool()>& done) {
  const auto start = Clock::now();
  while (!done() && Millis(start) < 60000) RunLoop(10);
  RunLoop(600);
}

// The large project, written as a plain project file; its modules belong to the catalogue's
// 8-channel input and output classes, so the documentation has their module data.
int WriteLargeProject(int scale, const std::string& file) {
  zyn::bench::TScaledProject made(scale);
  zyn::TZYNProjekt& p = made.B.Projekt;
  p.BasisDaten = zyn::GBasisDaten.get();
  for (int s = 0; s < p.Steuermodule.Count(); ++s) {
    zyn::TSteuermodul& stm = *p.Steuermodule.GetSteuermodul(s);
    for (int m = 0; m < stm.Module.Count(); ++m) {
      zyn::TModul& modul = *stm.Module.GetModul(m);
      modul.ModulKlasse = modul.ModulKennung == "INP" ? "INPUT 8" : "OUTPUT 8";
    }
  }
  p.SaveProjectFile(file, false);
  return made.Links;
}

// Calls back when the splash form is first shown.
class TSplashShown : public QObject {
 public:
  explicit TSplashShown(std::function<void()> shown) : fShown(std::move(shown)) { qApp->installEventFilter(this); }
  ~TSplashShown() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->inherits("zyn::TSplash") && fShown) std::exchange(fShown, {})();
    return false;
  }

 private:
  std::function<void()> fShown;
};

// The longest waits of each operation over the iterations.
struct TWaits {
  std::map<std::string, std::vector<double>> Of;
  void Add(const std::string& op, double ms) { Of[op].push_back(ms); }
};

double Fsynced(const std::string& file, const std::vector<uint8_t>& bytes) {
  const auto t = Clock::now();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  return Millis(t);
}

void BM_WindowWaits(benchmark::State& state) {
  App();
  const std::string folder = Home() + "/projekte/";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "Gross.zpf";
  state.counters["links"] = WriteLargeProject(static_cast<int>(state.range(0)), file);
  zyn::bench::TWindowWaitProbe probe;
  TWaits waits;
  double saveMs = 0, packWriteMs = 0, saveCoreMs = 0, streamMs = 0, packMs = 0, writeMs = 0, trashMs = 0;
  double dirSyncMs = 0, streamBytes = 0, packedBytes = 0, buildMs = 0;
  int pages = 0, thumbnails = 0;
  const auto measure = [&](
                           const std::string& op, const std::function<void()>& action,
                           const std::function<bool()>& done = [] { return true; }) {
    probe.Reset();
    action();
    RunUntil(done);
    waits.Add(op, probe.Longest());
    // With ZYN_BENCH_WAITS set, the waits over 30 ms on the monotonic clock, to be matched with a
    // profile of the run.
    if (std::getenv("ZYN_BENCH_WAITS"))
      for (const auto& [from, to] : probe.WaitsOver(30))
        std::fprintf(stderr, "%s %.6f %.6f %.1f ms\n", op.c_str(), from, to, (to - from) * 1000);
  };

  for (auto _ : state) {
    std::unique_ptr<zyn::TMainForm> form;
    // The start: the splash, the pages made behind it, the main window shown instead.
    // Before the splash is on the screen no input can reach the programme: the start's waits count
    // from the splash's first showing.
    TSplashShown splashShown([&] { probe.Reset(); });
    measure("start", [&] {
      form = zyn::CreateMainWindow({});
      form->show();
    });
    // "Öffnen" > the file > "Weiter >>".
    form->ShowCommandPage(QStringLiteral("FrOpen"));
    RunUntil([] { return true; });
    auto* opener = dynamic_cast<zyn::TFrOpen*>(form->FM->GetFrame(QStringLiteral("FrOpen")));
    opener->Chooser->SetFolder(folder);
    opener->Chooser->SetTypeIndex(0);
    opener->Chooser->SelectFile("Gross.zpf");
    measure("open", [&] { opener->BtnWeiter->click(); });
    if (!zyn::GProjekt) {
      state.SkipWithError("the project did not open");
      break;
    }
    // The documentation, then its thumbnail strip.
    auto* doc = dynamic_cast<zyn::TFrPrintVorschau*>(form->FM->GetFrame(QStringLiteral("FrPrintVorschau")));
    measure(
        "documentation", [&] { form->ShowCommandPage(QStringLiteral("FrPrintVorschau")); },
        [&] { return !doc->Building(); });
    pages = doc->Printer->PageCount();
    measure(
        "thumbnails", [&] { doc->PB->click(); }, [&] { return doc->GT->Count() == doc->Printer->PageCount(); });
    thumbnails = doc->GT->Count();
    doc->PB->click();  // off again: the next iteration builds the strip anew
    RunLoop(100);
    // "Speichern unter" > the compressed type > "Gross" > "Weiter >".
    form->SaveAsCommand();
    RunUntil([] { return true; });
    auto* saveAs = dynamic_cast<zyn::TFrSaveAs*>(form->FM->GetFrame(QStringLiteral("FrSaveAs")));
    saveAs->Chooser->SetFolder(folder);
    saveAs->Chooser->SetTypeIndex(1);
    saveAs->FN->setText(QStringLiteral("Gross"));
    measure("save_as_zcf", [&] { saveAs->Button1->click(); });
    if (!zyn::GProjekt->Zipped) {
      state.SkipWithError("the project was not saved as .zcf");
      break;
    }
    // "Speichern" of the compressed file, timed from the click until it returned.
    double saved = 0;
    measure("save_zcf", [&] {
      const auto t = Clock::now();
      form->SaveCommand();
      saved = Millis(t);
    });
    saveMs += saved;
    // The core work beside it, on the same bytes: packed at level 9, written and synced once.
    {
      const auto t = Clock::now();
      const std::vector<uint8_t> plain = zyn::GProjekt->StreamBytes();
      streamMs += Millis(t);
      // Packed into a growing buffer, as the save packs into its file: the size of the output
      // is not reserved up front (the bound of a large stream is tens of megabytes of fresh memory).
      const auto p = Clock::now();
      zyn::TMemoryStream packedStream;
      {
        zyn::TZCompressionStream deflate(packedStream, zyn::kZMaxCompression);
        deflate.Write(plain.data(), plain.size());
        deflate.Finish();
      }
      const std::vector<uint8_t>& packed = packedStream.Bytes();
      const double pack = Millis(p);
      streamBytes = static_cast<double>(plain.size());
      packedBytes = static_cast<double>(packed.size());
      packMs += pack;
      const double write = Fsynced(folder + "Referenz.zcf", packed);
      writeMs += write;
      packWriteMs += pack + write;
      // The project's own save without the window's events.
      zyn::SetProcessEventsHook({});
      const auto c = Clock::now();
      zyn::GProjekt->SaveZippedProjectFile(folder + "Kern.zcf");
      saveCoreMs += Millis(c);
      zyn::SetProcessEventsHook([] { QApplication::processEvents(); });
      const auto k = Clock::now();
      zyn::CopyToRecycleBin(zyn::GProjekt->FileName);
      trashMs += Millis(k);
      const auto d = Clock::now();
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
      }
      dirSyncMs += Millis(d);
    }
    measure("build", [&] {
      const auto t = Clock::now();
      form->CompileOnly();
      buildMs += Millis(t);
    });
    measure("close", [&] { form->CloseCommand(); });
    form.reset();
    RunLoop(100);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["modules"] = 16 * static_cast<double>(state.range(0));
  state.counters["pages"] = pages;
  state.counters["thumbnails"] = thumbnails;
  state.counters["probe_events"] = static_cast<double>(probe.Handled());
  // The first start is the one of a new process, as every start of the programme is.
  if (!waits.Of["start"].empty()) state.counters["start_first_ms"] = waits.Of["start"].front();
  for (auto& [op, list] : waits.Of) {
    std::sort(list.begin(), list.end());
    state.counters[op + "_ms"] = list.back();
    state.counters[op + "_median_ms"] = list[list.size() / 2];
  }
  state.counters["build_whole_ms"] = buildMs / n;  // "Projekt erstellen" from the click to its end
  state.counters["stream_bytes"] = streamBytes;
  state.counters["packed_bytes"] = packedBytes;
  state.counters["save_ms"] = saveMs / n;
  state.counters["save_core_ms"] = saveCoreMs / n;
  state.counters["stream_ms"] = streamMs / n;
  state.counters["pack_ms"] = packMs / n;
  state.counters["write_sync_ms"] = writeMs / n;
  state.counters["trash_ms"] = trashMs / n;
  state.counters["dir_sync_ms"] = dirSyncMs / n;
  state.counters["save_per_pack_write"] = packWriteMs > 0 ? saveMs / packWriteMs : 0;
  state.counters["save_core_per_pack_write"] = packWriteMs > 0 ? saveCoreMs / packWriteMs : 0;
  zyn::GProjekt.reset();
  std::error_code ec;
  std::filesystem::remove_all(Home(), ec);
}
BENCHMARK(BM_WindowWaits)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
