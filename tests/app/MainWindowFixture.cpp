/*
 * Prepares each main-window test with fixed options, a removed recent-files list and a message-box
 * hook that records every box and answers it from the script; TearDown removes that hook and drops
 * any open project.
 */
#include "MainWindowFixture.h"

#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ProgrammeGlobals.h"

#include <QApplication>

namespace zyn::test {

void EnsureGlobals() {
  EnsureProgrammeGlobals();
  TMainForm::SetRegistrationWait(0);
  TMainForm::SetCompileWait(0);
}

void MainWindowTest::SetUp() {
  EnsureGlobals();
  SetBoolOption(boConfigAssist, true);
  GOptionFile->Optionen().Optionen->First().TrashNotice = true;  // told at an earlier save
  // Options 0 to 4 hold the window's stored left, top, width, height and state, so each test
  // starts at 10,10 and 800 by 600, not minimised or maximised.
  SetIntOption(0, 10);
  SetIntOption(1, 10);
  SetIntOption(2, 800);
  SetIntOption(3, 600);
  SetIntOption(4, 0);
  std::remove((GetSystemPath() + "MRUList.cfg").c_str());
  SetMessageDlgHook([this](const QString& text, const QString&, unsigned type) {
    shown.push_back(text);
    shownTypes.push_back(type);
    if (answers.empty()) return static_cast<int>(IDOK);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
}

void MainWindowTest::TearDown() {
  SetMessageDlgHook({});
  // Without this, a project left open by one test would carry over into the next.
  GProjekt.reset();
}

}  // namespace zyn::test
