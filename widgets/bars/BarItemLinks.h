#pragma once
// Item links: one appearance of a bar item in a bar, a drop-down menu or a popup menu, and the
// ordered collection of the links of one owner with its derived lists (available, visible, shown)
// and its recent-use list for personalized menus.

#include "platform/Types.h"
#include "widgets/bars/BarTypes.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zyn {

class TzbBarItemLink {
 public:
  explicit TzbBarItemLink(TzbBarItemLinks& owner);
  ~TzbBarItemLink();
  TzbBarItemLink(const TzbBarItemLink&) = delete;
  TzbBarItemLink& operator=(const TzbBarItemLink&) = delete;

  TzbBarItemLinks& Collection() const { return *fOwner; }
  TzbBarItem* Item() const { return fItem; }
  // Nil frees the link (the caller must not use it afterwards). Throws when a sub-item would
  // contain itself.
  void SetItem(TzbBarItem* value);
  void ClearItemOnly() { fItem = nullptr; }  // the item is going; the collection frees the link

  bool StoredBeginGroup() const { return fBeginGroup; }
  void SetStoredBeginGroup(bool v) { fBeginGroup = v; }
  bool GetBeginGroup() const;
  void SetBeginGroup(bool value);
  bool Visible() const { return fVisible; }
  void SetVisible(bool value);
  bool MostRecentlyUsed() const { return fMostRecentlyUsed; }
  void SetMostRecentlyUsed(bool value);

  // User overrides.
  const std::string& UserCaption() const { return fUserCaption; }
  void SetUserCaption(const std::string& value);
  const QImage& UserGlyph() const { return fUserGlyph; }
  void SetUserGlyph(const QImage& value);
  TzbBarPaintStyle UserPaintStyle() const { return fUserPaintStyle; }
  void SetUserPaintStyle(TzbBarPaintStyle value);
  int UserWidth() const { return fUserWidth; }
  void SetUserWidth(int value);
  TzbBarUserDefines UserDefine() const { return fUserDefine; }
  void SetUserDefine(TzbBarUserDefines value);

  std::string RealCaption() const;
  QImage RealGlyph() const;
  TzbBarPaintStyle RealPaintStyle() const;
  int RealWidth() const;

  // Recent use.
  int UseCount = 0;
  void UseLink(bool count);
  void ResetUsage();
  void MoveToRecentEnd();
  int RecentIndex() const;
  int LoadedRecentIndex = -1;
  int LoadedUseCount = 0;
  bool LoadedVisible = true;

  int AvailableIndex() const;
  int VisibleIndex() const;
  int ShownIndex() const;

  // The accelerator character of the real caption matches the key.
  bool IsAccelerator(int key, unsigned shift) const;
  bool ContainsItem(const TzbBarItem& item) const;

  // The on-screen control, while the link is shown in an existing window.
  TzbBarItemControl* Control() const { return fControl.get(); }
  void CreateControl();
  void DestroyControl();
  TRect ItemRect;
  std::intptr_t Data = 0;
  // For a link that stands in for another (a copy in the quick-customization window, an entry a
  // container or list item shows): that link. Set through SetSourceLink, which registers the link
  // with its source; the source link going clears it.
  TzbBarItemLink* SourceLink = nullptr;
  void SetSourceLink(TzbBarItemLink* source);

  void Changed();
  void Assign(const TzbBarItemLink& source);
  void ApplyLoadedVisible();

 private:
  friend class TzbBarItemLinks;
  TzbBarItemLinks* fOwner;
  TzbBarItem* fItem = nullptr;
  bool fBeginGroup = false;
  bool fVisible = true;
  bool fMostRecentlyUsed = true;
  std::string fUserCaption;
  QImage fUserGlyph;
  TzbBarPaintStyle fUserPaintStyle = psStandard;
  int fUserWidth = 0;
  TzbBarUserDefines fUserDefine = 0;
  std::unique_ptr<TzbBarItemControl> fControl;
  std::vector<TzbBarItemLink*> fDerivedLinks;  // the links whose SourceLink is this one
};

class TzbBarItemLinks {
 public:
  enum TOwnerKind { okBar, okSubItem, okPopupMenu, okLibraryPopup };
  TzbBarItemLinks(TzbBarManager& manager, TOwnerKind kind, TzbBar* bar, TzbBarItem* item);
  ~TzbBarItemLinks();
  TzbBarItemLinks(const TzbBarItemLinks&) = delete;
  TzbBarItemLinks& operator=(const TzbBarItemLinks&) = delete;

  TzbBarManager& Manager() const { return *fManager; }
  void SetManager(TzbBarManager& manager) { fManager = &manager; }
  TOwnerKind OwnerKind() const { return fKind; }
  TzbBar* OwnerBar() const { return fBar; }
  TzbBarItem* OwnerItem() const { return fItem; }

  TzbBarItemLink* Add();
  TzbBarItemLink* Insert(int index);
  // Frees one link (its control, its place in the item's list and in the recent list).
  void Delete(TzbBarItemLink* link);
  void Clear();
  int Count() const { return static_cast<int>(fLinks.size()); }
  TzbBarItemLink* Items(int index) const;
  int IndexOf(const TzbBarItemLink* link) const;
  void Move(int curIndex, int newIndex);
  void Assign(const TzbBarItemLinks& source);

  const std::vector<TzbBarItemLink*>& AvailableLinks() const { return fAvailable; }
  const std::vector<TzbBarItemLink*>& VisibleLinks() const { return fVisible; }
  const std::vector<TzbBarItemLink*>& ShownLinks() const { return fShown; }
  const std::vector<TzbBarItemLink*>& RecentList() const { return fRecent; }
  void RefreshLists();

  bool UseRecentItems = true;
  bool RecentItemsActive() const;
  int CalcRecentCount() const;
  void SetRecentLimit(int count);
  void RestoreRecentLimit();
  int RecentLimit() const { return fRecentLimit; }
  void ApplyLoadedState(bool applyVisible);
  void AssignUsage(const TzbBarItemLinks& source);
  // The same with the source's MostRecentlyUsed flags given index by index (a kept state of the
  // links instead of a collection).
  void AssignUsage(const std::vector<bool>& mostRecentlyUsed);
  void CompactRecentList();
  void MoveInRecentList(TzbBarItemLink* link, int index);

  // A container's own link leaves the links while a menu shows the container's entries in its
  // place: TakeOut returns its recent place (-1 when the link is not here); PutBack returns it to
  // its index and recent place (false when it is gone meanwhile). A link taken out is still owned
  // here: freeing its item or the collection frees it.
  int TakeOut(TzbBarItemLink* link);
  bool PutBack(TzbBarItemLink* link, int index, int recentIndex);
  bool IsTakenOut(const TzbBarItemLink* link) const;

  // Keyboard.
  // The enabled item with the shortcut runs: true. FindShortCut only names it (nil without one).
  bool IsShortCut(TShortCut shortCut);
  TzbBarItem* FindShortCut(TShortCut shortCut) const;
  TzbBarItemLink* FindAccelerator(int key, unsigned shift, TzbBarItemLink* startLink) const;
  int GetFitCount() const;
  TzbBarItemLink* FirstSelectable() const;
  TzbBarItemLink* LastSelectable() const;
  TzbBarItemLink* NextSelectable(TzbBarItemLink* link) const;
  TzbBarItemLink* PrevSelectable(TzbBarItemLink* link) const;
  bool ContainsItem(const TzbBarItem& item) const;
  void ClearItemRects();

  // The window showing the links (nil when none). CreateBarControl asks the manager's window
  // factory; without one (no windows yet) the links stay without window.
  TzbBarWindow* BarControl() const { return fWindow ? fWindow.get() : fExternalWindow; }
  void CreateBarControl();
  void DestroyBarControl();
  // Destroys the controls of the links; false when a handler run by it freed this list.
  bool DestroyControls();
  // A window owned elsewhere (a menu window opened for a sub-item) shows these links.
  void SetExternalBarControl(TzbBarWindow* window);
  TzbBarWindow* ExternalBarControl() const { return fExternalWindow; }

  std::function<void()> OnChange;
  bool Assigning() const { return fAssigning; }
  void Update();  // after every structural change
  // Changes of the links tell the designer (not for the library's own popups).
  bool NotifiesDesigner() const { return fKind != okLibraryPopup; }

 private:
  friend class TzbBarItemLink;
  // A link just placed in the list enters the recent list at its end; the manager is told unless
  // it is loading.
  void LinkCreated(TzbBarItemLink* link);
  TzbBarManager* fManager;
  TOwnerKind fKind;
  TzbBar* fBar;
  TzbBarItem* fItem;
  std::vector<std::unique_ptr<TzbBarItemLink>> fLinks;
  std::vector<std::unique_ptr<TzbBarItemLink>> fTakenOut;
  std::vector<TzbBarItemLink*> fAvailable, fVisible, fShown, fRecent;
  int fRecentLimit = -1;
  int fSavedRecentLimit = -1;
  bool fAssigning = false;
  bool fClearing = false;
  std::unique_ptr<TzbBarWindow> fWindow;
  TzbBarWindow* fExternalWindow = nullptr;
};

}  // namespace zyn
