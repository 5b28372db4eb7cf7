#pragma once
// The visualisation part of a project: pages, the channel list, index numbers, screen
// settings, users and the start page; its section of the project stream; renumbering when a
// module changes address; and the export of the run-time folder.

#include "model/base/Filer.h"
#include "visu/DispatcherList.h"
#include "visu/IndexHandler.h"
#include "visu/VisuDaten.h"
#include "visu/VisuLinks.h"
#include "visu/VisuPage.h"
#include "visu/VisuUserData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zyn {

// A record of the section that this version does not use; it is carried through unchanged.
struct TVisuReserved {
  std::array<uint8_t, 16> Raw{};
  std::string Text1;
  int32_t Number1 = 0;
  std::string Text2;
  int32_t Number2 = 0;
  std::string Text3;
  std::string Text4;
  std::string Text5;
  std::string Text6;

  void ReadData(TReader& reader);
  void WriteData(TWriter& writer) const;
  bool operator==(const TVisuReserved&) const = default;
};

// What the run-time export takes from the programme around it.
struct TVisuExportEnv {
  std::string SystemDataDir;  // folder of "Visu.lfz", "Admin.lfz", "VisuAdmin.txml"; "" for none
  // Translation of the names of the created files; the identity when not set.
  std::function<std::string(const std::string&)> Translate;

  // The programme's own: the system data folder of the options file and its translation table.
  static TVisuExportEnv Programme();
};

// What the run-time export did beyond writing the folder, for the user to be told.
struct TVisuExportResult {
  // Page files of the folder "Pages" that an earlier export wrote for pages the project no longer
  // has, removed (their file names, UTF-8). Only names of the designer's page form are removed.
  std::vector<std::string> RemovedPageFiles;
  // A navigation target of a control that names no page of the project.
  struct TDanglingTarget {
    std::string Page;     // the display name of the page that holds the control
    std::string Control;  // the control as the user knows it: its caption, else its name, else its class
    std::string Target;   // the target as stored (".vpg" file name)
  };
  std::vector<TDanglingTarget> DanglingTargets;
};

// The project is the compile driver's link source: the controls of all its pages.
class TVisuProject : public IVisuLinkSource {
 public:
  using TPageFactory = std::function<std::unique_ptr<TVisuPage>()>;

  TVisuProject();
  ~TVisuProject() override;
  TVisuProject(const TVisuProject&) = delete;
  TVisuProject& operator=(const TVisuProject&) = delete;

  bool ConnectOnStart = false;  // run-time option; not part of the project stream
  TXMLDispatcherObjectList DispatcherList;
  TIndexHandler IndexHandler;
  TVisuReserved Reserved;
  std::string FirstPage;  // component name of the start page, "" for none
  TUserDataList UserData;
  TVisuDaten VisuDaten;

  // Pages in designer order; the project owns them.
  int32_t PageCount() const { return static_cast<int32_t>(fPages.size()); }
  int32_t AddPage(std::unique_ptr<TVisuPage> page);
  void ClearPages();
  // Unlinks the page and hands it to the caller; nothing when the page is not in the list.
  std::unique_ptr<TVisuPage> RemovePage(const TVisuPage* page);
  // The page at the index, nullptr for an index outside 0 .. PageCount() - 1.
  TVisuPage* GetPage(int32_t index) const;
  // Makes every page a child window of the host (the designer's page host); nullptr: the pages
  // leave it and have no parent.
  void SetPagesParent(IVisuPageHost* parent);
  // Makes the pages that ReadData creates (a visual page class in the designer).
  void SetPageFactory(TPageFactory factory) { fPageFactory = std::move(factory); }
  // The factory every project created afterwards starts with (the programme sets the visual
  // page of the designer); none given: plain record pages.
  static void SetDefaultPageFactory(TPageFactory factory);

  // A module of control module `steuermodul` moves from module byte oldModul to newModul
  // (module class x 32 + address): every binding of every page and every channel entry follows;
  // with the module's code ("OUT") the texts naming the bindings show the new address too.
  void ChangeModuleAddress(int32_t steuermodul, int32_t oldModul, int32_t newModul,
                           const std::string& modulKennung = "");
  // The same for a module given by its class and its old and new address.
  void ChangeModuleAddress(int32_t steuermodul, int32_t basisKlasse, int32_t oldAddress, int32_t newAddress,
                           const std::string& modulKennung = "") {
    ChangeModuleAddress(steuermodul, basisKlasse * 32 + oldAddress, basisKlasse * 32 + newAddress, modulKennung);
  }
  // The module (module byte) of the control module is deleted: the controls bound to it become
  // unbound (TVisuPage::ModuleDeleted) and its channel entries leave the list.
  void ModuleDeleted(int32_t steuermodul, int32_t modul);
  // The controls of every page that ModuleDeleted would unbind.
  int CountModuleControls(int32_t steuermodul, int32_t modul) const;

  // The channel (flag, clock) with that internal name was renamed: its entries of the channel
  // list and the texts of the controls bound to it take the new name. True when anything changed.
  bool ChannelRenamed(const std::string& internalName, const std::string& newName);

  // IVisuLinkSource: the controls of every page in page order.
  void VisitLinkControls(const TIndexTeleVisitor& index, const TDispatchVisitor& channel) const override;

  // The section of the project stream. Writing builds every page's record first, so a page
  // that cannot be stored fails the save (EWriteError naming the page) before any byte of the
  // section is written. Reading starts from the values after creation; a page that fails to
  // read keeps what was read (its whole properties and controls) and is added when its class
  // name was read, and the failure is passed on naming the page: the pages after it are lost,
  // because where the failed page ended is not known.
  void ReadData(TReader& reader);
  void WriteData(TWriter& writer) const;
  // The message of the failure that ended the last ReadData ("" after a complete read), kept
  // for a caller that goes on loading the project and reports it afterwards.
  const std::string& LastReadError() const { return fLastReadError; }
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  void LoadDispatcherList(const std::string& fileName) { DispatcherList.ReadXML(fileName); }
  void SaveDispatcherList(const std::string& fileName) const { DispatcherList.WriteXML(fileName); }

  // Writes the run-time folder: "ZYNVisu.ini", "ZYNVisu.dol", "Pages/<name>.vpg", the program
  // copies present in the system data folder and "VisuUserData.udf"; then removes from "Pages"
  // the files of the designer's pages that the project no longer has. Stops at the first
  // failure and passes it on; what was written before stays. Returns the removed files and the
  // navigation targets that name no page.
  virtual TVisuExportResult ExportRunTime(const std::string& folder, const TVisuExportEnv& env = {});
  // The navigation targets of the controls of every page (any depth) that name no page of the
  // project, in page order; empty targets are none.
  std::vector<TVisuExportResult::TDanglingTarget> DanglingTargets() const;

 private:
  void Reset();
  void ReadSection(TReader& reader);
  std::string fLastReadError;
  std::vector<std::unique_ptr<TVisuPage>> fPages;
  TPageFactory fPageFactory;
};

}  // namespace zyn
