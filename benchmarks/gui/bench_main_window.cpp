// Blocked input in the main window on a large project (four control modules, 256 modules, 3,072
// links at scale 16, written to a file first): the project opened through "Öffnen" > "Weiter >>",
// every group of the side bar opened, every page of the side bar shown, the project closed. For
// each step the longest time the event loop did not turn: the call itself, or one turn of the
// loop after it until the side bar's group animation has ended. The goal: 100 ms or less for each
// (the counters *_ms). The reading of the file alone, in the same run, is the reference for the
// open (open_per_read); the group animation's whole run against the longest block during it
// (group_per_animation) shows that the animation no longer holds the input.

#include "app/ProgramStart.h"
#include "benchmarks/ScaledProject.h"
#include "benchmarks/gui/BenchHome.h"
#include "frames/FrProjektDateien.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"

#include <QApplication>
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
  QApplication& app = zyn::bench::HomeApp("bench_main_window");
  static const bool started = [] {
    std::filesystem::create_directories(Home() + "/Programm");
    zyn::StartProgramGlobals(Home() + "/Programm/zyn", std::string(ZYN_BINARY_DIR) + "/data/system",
                             [](const std::string&, zyn::TStartMessageButton) {});
    zyn::SetBoolOption(zyn::boConfigAssist, true);
    // Every box is answered at once: a box would hold the input by its nature, not by the window.
    zyn::SetMessageDlgHook([](const QString&, const QString&, unsigned) { return 6; });
    return true;
  }();
  (void)started;
  return app;
}

// The longest time the event loop did not turn: the action, then each turn until the side bar's
// animation ended (and one turn more for what it left pending).
double Blocked(zyn::TMainForm& form, const std::function<void()>& action, double* animationMs = nullptr) {
  auto t = Clock::now();
  const auto start = t;
  action();
  double longest = Millis(t);
  bool more = true;
  while (more) {
    more = form.SB->IsAnimating();
    t = Clock::now();
    QApplication::processEvents();
    longest = std::max(longest, Millis(t));
  }
  if (animationMs) *animationMs = Millis(start);
  return longest;
}

void BM_MainWindowInput(benchmark::State& state) {
  App();
  const std::string folder = Home() + "/projekte/";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "Gross.zpf";
  {
    zyn::bench::TScaledProject project(static_cast<int>(state.range(0)));
    project.B.Projekt.BasisDaten = zyn::GBasisDaten.get();
    project.B.Projekt.SaveProjectFile(file, false);
    state.counters["links"] = project.Links;
  }
  std::unique_ptr<zyn::TMainForm> form = zyn::CreateMainWindow({});
  form->show();
  QApplication::processEvents();
  double read = 0, open = 0, close = 0, group = 0, page = 0, animation = 0, groupDuringAnimation = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    {
      zyn::TZYNProjekt alone;
      alone.BasisDaten = zyn::GBasisDaten.get();
      alone.LoadProjectFile(file);
    }
    read += Millis(t);
    // "Öffnen" > the file > "Weiter >>".
    form->FM->SetCurrentFrame(QStringLiteral("FrOpen"));
    auto* opener = dynamic_cast<zyn::TFrOpen*>(form->FM->GetFrame(QStringLiteral("FrOpen")));
    opener->Chooser->SetFolder(folder);
    opener->Chooser->SelectFile("Gross.zpf");
    open = std::max(open, Blocked(*form, [&] { opener->OpenSelected(); }));
    if (!zyn::GProjekt) state.SkipWithError("the project did not open");
    // Every group of the side bar, then every page of the side bar.
    zyn::TzbSideBar& bar = *form->SB;
    for (int g = 0; g < bar.Groups().Count(); ++g) {
      zyn::TzbSideGroup* next = bar.Groups().GetItem(g);
      if (!next->Visible() || next == bar.ActiveGroup()) continue;
      double ran = 0;
      const double blocked = Blocked(*form, [&] { bar.SetActiveGroup(next); }, &ran);
      group = std::max(group, blocked);
      if (ran > animation) {
        animation = ran;
        groupDuringAnimation = blocked;
      }
    }
    for (int g = 0; g < bar.Groups().Count(); ++g) {
      zyn::TzbSideGroup* next = bar.Groups().GetItem(g);
      if (!next->Visible()) continue;
      for (int i = 0; i < next->Items().Count(); ++i) {
        zyn::TzbSideBarItem* item = next->Items().GetItem(i);
        if (item->CustomData == "FrOpen" || !item->GetEnabled()) continue;
        page = std::max(page, Blocked(*form, [&] { form->SBItemClick(*item); }));
      }
    }
    close = std::max(close, Blocked(*form, [&] { form->CloseCommand(); }));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["modules"] = 16 * static_cast<double>(state.range(0));  // 4 x scale per kind and control module
  state.counters["read_ms"] = read / n;
  state.counters["open_ms"] = open;  // the longest of the iterations, as for the others
  state.counters["open_per_read"] = open / (read / n);
  state.counters["group_ms"] = group;
  state.counters["animation_ms"] = animation;
  state.counters["group_per_animation"] = animation > 0 ? groupDuringAnimation / animation : 0;
  state.counters["page_ms"] = page;
  state.counters["close_ms"] = close;
  form.reset();
}
BENCHMARK(BM_MainWindowInput)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
