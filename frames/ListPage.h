#pragma once
// The object page over one numbered list of a control module (display texts, flags, clocks,
// groups): the working copy is a list of the same class, merged back with the page's observer.

#include "frames/ObjectPage.h"
#include "model/ModelText.h"
#include "model/UniqueNames.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"

#include <memory>

namespace zyn {

// The object type by which links name an item of the list.
inline int LinkKindOf(const TMerker*) { return kObjMerker; }
inline int LinkKindOf(const TUhr*) { return kObjUhr; }
inline int LinkKindOf(const TAnzeigetext*) { return kObjAnzeigetext; }
inline int LinkKindOf(const TGruppe*) { return kObjGruppe; }

inline std::string& RemarksOf(TKanal& item) { return item.Bemerkungen; }
inline std::string& RemarksOf(TAnzeigetext& item) { return item.Bemerkungen; }
inline std::string& RemarksOf(TGruppe& item) { return item.Notizen; }

template <class ListT, class ItemT>
class TListPage : public TObjectPage {
 public:
  using TListMember = ListT TSteuermodul::*;

  TListPage(const char* componentName, const TObjectPageTexts& texts, TListMember member,
            TCustomObserver* (*observer)(), QWidget* parent = nullptr)
      : TObjectPage(componentName, texts, parent), fMember(member), fObserver(observer) {}

  ListT& WorkList() { return fWorkList; }
  ItemT* Item(const TZYNBaseObject* object) const { return dynamic_cast<ItemT*>(const_cast<TZYNBaseObject*>(object)); }
  ItemT* SelectedItem() const { return Item(SelectedObject()); }

 protected:
  void CopyList() override {
    TSteuermodul& stm = *CurrentStm();
    fWorkList.Steuermodul = &stm;
    fWorkList.CopyFrom(stm.*fMember);
  }
  void MergeList() override {
    ListT& target = CurrentStm()->*fMember;
    // A deleted object gives its names back before it is freed; one that stays may give back the
    // names of parts the edit removed.
    if (Texts().ReleaseNameOnDelete && GUniqueNames) {
      for (int i = 0; i < target.Count(); ++i) {
        ItemT& live = *target.GetItem(i);
        if (const ItemT* kept = fWorkList.FindByInternalName(target.KeyAt(i)))
          ReleaseRemovedPartNames(live, *kept);
        else
          live.ReleaseName(*GUniqueNames);
      }
    }
    target.MergeFrom(fWorkList, fObserver ? fObserver() : nullptr);
  }
  // The live object's parts that the edited copy no longer holds give their names back.
  virtual void ReleaseRemovedPartNames(ItemT& live, const ItemT& kept) { (void)live, (void)kept; }
  void ClearList() override {
    fWorkList.Clear();
    fWorkList.Steuermodul = nullptr;
    ResetList();
  }
  virtual void ResetList() {}
  int ListCount() const override { return fWorkList.Count(); }
  TZYNBaseObject* ListItem(int index) const override { return fWorkList.GetItem(index); }
  int FirstFree() const override { return fWorkList.Adressen.FirstFree(); }
  TZYNBaseObject* CreateItem(int address, const std::string& name) override {
    auto item = std::make_unique<ItemT>();
    if (GUniqueNames) item->AssignNewName(*GUniqueNames);
    item->SetAdresse(address);
    item->SetDisplayName(name);
    InitNewItem(*item);
    return fWorkList.Add(std::move(item));
  }
  virtual void InitNewItem(ItemT& item) { (void)item; }
  void RemoveItem(TZYNBaseObject* object) override { fWorkList.Remove(Item(object)); }
  int ItemAddress(const TZYNBaseObject* object) const override { return Item(object)->Adresse(); }
  void ChangeItemAddress(TZYNBaseObject* object, int address) override {
    fWorkList.ChangeAddress(Item(object), address);
  }
  std::vector<std::string> AddressItems(const TZYNBaseObject* object, int& selected) const override {
    std::vector<std::string> items;
    selected = fWorkList.Adressen.FreeAddressList(ModelTranslate(Texts().Prefix), 3, items, Item(object)->Adresse());
    return items;
  }
  void MoveItem(const std::string& name, const std::string& beforeName) override {
    // The item goes directly in front of the other one, as its node does in the tree.
    const int from = fWorkList.IndexOfName(name);
    int to = fWorkList.IndexOfName(beforeName);
    if (from < 0 || to < 0 || from == to) return;
    if (from < to) --to;
    if (from != to) fWorkList.MoveByName(name, fWorkList.KeyAt(to));
  }

  // Counted on the working copy: the objects of the control module that the copy no longer holds
  // are deleted on the page, and what they take along is theirs. Links name objects by their
  // numbers in the project, which an address changed on the page does not change yet.
  TDeleteConsequences DeleteConsequences(const TZYNBaseObject* object) const override {
    TSteuermodul* stm = CurrentStm();
    if (!stm || !GProjekt || !object) return {};
    const ListT& saved = stm->*fMember;
    const ItemT* live = saved.FindByInternalName(object->InternalName());
    if (!live) return {};  // added on the page: nothing refers to it yet
    std::vector<TDeletedObject> pending;
    for (int i = 0; i < saved.Count(); ++i) {
      const ItemT* item = saved.GetItem(i);
      if (fWorkList.IndexOfName(item->InternalName()) < 0)
        pending.push_back({LinkKindOf(item), stm->Adresse(), item->Adresse(), item});
    }
    return ConsequencesOfDeleting(*GProjekt, pending, {LinkKindOf(live), stm->Adresse(), live->Adresse(), live});
  }

  std::string ItemRemarks(const TZYNBaseObject* object) const override { return RemarksOf(*Item(object)); }
  void SetItemRemarks(TZYNBaseObject* object, const std::string& text) override { RemarksOf(*Item(object)) = text; }

  ListT fWorkList;

 private:
  TListMember fMember;
  TCustomObserver* (*fObserver)();
};

}  // namespace zyn
