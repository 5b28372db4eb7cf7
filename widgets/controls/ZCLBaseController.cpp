#include "widgets/controls/ZCLBaseController.h"

#include <QPointer>

#include <algorithm>

namespace zyn {

TZCLChangeLink::~TZCLChangeLink() {
  if (fSender) fSender->UnregisterLink(this);
}

TZCLBaseController::~TZCLBaseController() {
  while (!fLinks.empty()) UnregisterLink(fLinks.back());
}

void TZCLBaseController::RegisterLink(TZCLChangeLink* link) {
  if (!link) return;
  if (link->fSender && link->fSender != this) link->fSender->UnregisterLink(link);
  link->fSender = this;
  if (std::find(fLinks.begin(), fLinks.end(), link) == fLinks.end()) fLinks.push_back(link);
}

void TZCLBaseController::UnregisterLink(TZCLChangeLink* link) {
  if (!link) return;
  link->fSender = nullptr;
  fLinks.erase(std::remove(fLinks.begin(), fLinks.end(), link), fLinks.end());
}

void TZCLBaseController::Changed() {
  if (IsLoading() || IsUpdating()) return;
  // The inherited change event honours the update lock (tested above); OnChange stays the user's
  // handler throughout, so one that throws leaves nothing of this call behind. A handler may free
  // the controller or take links off: neither is touched afterwards.
  const QPointer<TZCLBaseController> self(this);
  TZCLCustomComponent::Changed();
  const std::vector<TZCLChangeLink*> links = fLinks;
  for (TZCLChangeLink* link : links) {
    if (!self) return;
    if (std::find(fLinks.begin(), fLinks.end(), link) == fLinks.end()) continue;
    if (link->OnChange) link->OnChange(this);
  }
}

}  // namespace zyn
