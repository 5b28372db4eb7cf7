#pragma once
// For tests of the classic look (pictures and pixels drawn without visual styles): visual styles
// are off while the object lives, and the application takes its flag from the platform again
// afterwards, as at start.

#include "tests/support/AppFixture.h"
#include "widgets/controls/ZCLApplication.h"

namespace zyn::test {

struct TClassicLook {
  // The application first: its theme manager takes the flag from the platform when it is made.
  TClassicLook() {
    EnsureApp();
    ZCLApplication().SetVisualStyles(false);
  }
  ~TClassicLook() { ZCLApplication().RefreshVisualStyles(); }
  TClassicLook(const TClassicLook&) = delete;
  TClassicLook& operator=(const TClassicLook&) = delete;
};

}  // namespace zyn::test
