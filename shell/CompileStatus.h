#pragma once
// The build's progress as "Projekt erstellen" and the transfer show it: on the program build
// page "FrCompVerb" when there is one (the caller shows it before the images are built), else
// the window is only kept alive.

#include "compiler/CompileInterfaces.h"

#include <QApplication>

namespace zyn {

class TVerbindung;

class TCompileStatus : public ICompileProgress {
 public:
  explicit TCompileStatus(ICompileProgress* page) : fPage(page) {}
  void ShowCompileProgress(int code, TVerbindung* link) override {
    if (!link) return;
    if (fPage) {
      fPage->ShowCompileProgress(code, link);
    } else if (++fCount % 32 == 0) {
      QApplication::processEvents();
    }
  }

 private:
  ICompileProgress* fPage;
  int fCount = 0;
};

}  // namespace zyn
