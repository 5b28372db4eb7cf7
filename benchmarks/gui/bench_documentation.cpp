// Blocked input on a large project (four control modules, 256 modules, 3,072 links at scale 16):
// "Projektdokumentation" shown (the whole documentation built into its preview) and "Speichern
// unter" to a compressed ".zcf" file on its page. For each, the longest time the event loop did not
// turn while the window did the work (*_blocked_ms; the goal: 100 ms or less), and that time as a
// ratio to the core work measured in the same run: the documentation recorded on a page list of its
// own (doc_blocked_per_build), the project packed and written by the project itself
// (save_blocked_per_save). The figures are reported, never checked.

#include "benchmarks/ScaledProject.h"
#include "benchmarks/gui/BenchHome.h"
#include "frames/FrProjektDateien.h"
#include "model/BasisDaten.h"
#include "model/Kennlinien.h"
#include "model/base/ZYNOptionen.h"
#include "model/db/DbfTable.h"
#include "platform/MessageDlg.h"
#include "print/GmPageList.h"
#include "print/doc/DocBuilder.h"
#include "print/ui/FrPrintVorschau.h"
#include "print/ui/GmPreview.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/SystemHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using zyn::bench::Clock;
using zyn::bench::Home;
using zyn::bench::Millis;

QApplication& App() {
  QApplication& app = zyn::bench::HomeApp("bench_documentation");
  static const bool started = [] {
    std::filesystem::create_directories(Home() + "/Programm");
    zyn::TGlobalSetup setup;
    setup.ProgramPath = Home() + "/Programm/zyn";
    setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
    setup.OnMessage = [](const std::string&, zyn::TStartMessageButton) {};
    zyn::InitGlobals(setup);
    // As the main window does: a wait of the programme processes the window's events.
    zyn::SetProcessEventsHook([] { QApplication::processEvents(); });
    return true;
  }();
  (void)started;
  return app;
}

// The longest time between two turns of the event loop while the action runs (a timer of no
// interval fires at every turn), up to the first turn after it.
double Blocked(const std::function<void()>& action) {
  auto last = Clock::now();
  double longest = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    longest = std::max(longest, Millis(last));
    last = Clock::now();
  });
  probe.start();
  action();
  QApplication::processEvents();
  probe.stop();
  return std::max(longest, Millis(last));
}

// The large project, written to a file and opened as the programme opens it; its modules belong to
// the catalogue's 8-channel input and output classes, so the documentation has their module data.
void OpenLargeProject(int scale, const std::string& file, benchmark::State& state) {
  zyn::bench::TScaledProject made(scale);
  zyn::TZYNProjekt& p = made.B.Projekt;
  p.BasisDaten = zyn::GBasisDaten.get();
  int modules = 0;
  for (int s = 0; s < p.Steuermodule.Count(); ++s) {
    zyn::TSteuermodul& stm = *p.Steuermodule.GetSteuermodul(s);
    for (int m = 0; m < stm.Module.Count(); ++m, ++modules) {
      zyn::TModul& modul = *stm.Module.GetModul(m);
      modul.ModulKlasse = modul.ModulKennung == "INP" ? "INPUT 8" : "OUTPUT 8";
    }
  }
  p.SaveProjectFile(file, false);
  zyn::GProjekt = std::make_unique<zyn::TZYNProjekt>();
  zyn::GProjekt->BasisDaten = zyn::GBasisDaten.get();
  zyn::GProjekt->LoadProjectFile(file);
  state.counters["modules"] = modules;
  state.counters["links"] = made.Links;
}

void BM_DocumentationAndCompressedSave(benchmark::State& state) {
  App();
  const std::string folder = Home() + "/projekte/";
  std::filesystem::create_directories(folder);
  OpenLargeProject(static_cast<int>(state.range(0)), folder + "Gross.zpf", state);
  zyn::TFrPrintVorschau doc;
  doc.resize(1000, 700);
  doc.show();
  zyn::TFrSaveAs saveAs;
  saveAs.resize(800, 600);
  // "Soll die eindeutige Projektkennung geändert werden?": no; "Soll die Datei überschrieben
  // werden?": yes.
  zyn::SetMessageDlgHook([](const QString& text, const QString&, unsigned) {
    return text.contains(QStringLiteral("überschrieben")) ? 6 : 7;
  });
  QApplication::processEvents();
  double build = 0, docBlocked = 0, save = 0, saveBlocked = 0;
  int pages = 0;
  for (auto _ : state) {
    // The core work: the documentation recorded on a page list of its own.
    {
      zyn::TGmPageList list;
      zyn::TDocBuilder builder(list);
      builder.Katalog = &zyn::GBasisDaten->Katalog;
      builder.Kurven = zyn::GKennlinien.get();
      builder.SystemPath = zyn::GetSystemPath();
      const auto t = Clock::now();
      builder.Build(zyn::GProjekt.get());
      build += Millis(t);
      pages = list.Count();
    }
    // The page shown as the side bar shows it.
    docBlocked = std::max(docBlocked, Blocked([&] { doc.FrameActivate(); }));
    doc.FrameDeactivate();
    // The core work: the project packed and written by itself, without the window's events.
    {
      zyn::SetProcessEventsHook({});
      const auto t = Clock::now();
      zyn::GProjekt->SaveZippedProjectFile(folder + "Kern.zcf");
      save += Millis(t);
      zyn::SetProcessEventsHook([] { QApplication::processEvents(); });
    }
    // "Speichern unter" on its page: the compressed type, the name, "Weiter >".
    saveAs.show();
    saveAs.FrameActivate();
    saveAs.Chooser->SetFolder(folder);
    saveAs.Chooser->SetTypeIndex(1);
    saveAs.FN->setText(QStringLiteral("Gross"));
    saveBlocked = std::max(saveBlocked, Blocked([&] {
                             if (!saveAs.SaveProject()) state.SkipWithError("the project was not saved");
                           }));
    saveAs.FrameDeactivate();
    saveAs.hide();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pages"] = pages;
  state.counters["doc_build_ms"] = build / n;
  state.counters["doc_blocked_ms"] = docBlocked;  // the longest of the iterations
  state.counters["doc_blocked_per_build"] = docBlocked / (build / n);
  state.counters["save_ms"] = save / n;
  state.counters["save_blocked_ms"] = saveBlocked;
  state.counters["save_blocked_per_save"] = saveBlocked / (save / n);
  zyn::SetMessageDlgHook({});
  zyn::GProjekt.reset();
}
BENCHMARK(BM_DocumentationAndCompressedSave)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
