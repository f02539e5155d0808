// The view rotation of the VIEW and EXIT keys over the view task's layer list
// (ascending layer ids). A selectable view is a list member that is a view of
// its own (where_used USED_BY_NONE) and shown. Written over any list node with
// the layer list's fields, so the rotation can be checked apart from the view
// task; the caller holds the list's lock.
#pragma once

#include "ui/u_view.h"

// VIEW: the first selectable view after the current one when the current one
// is in the list and shown; else, or when none follows, the first selectable
// view; NO_VIEW_PRIORITY when there is none.
template <typename ITEM>
[[nodiscard]] LAYER_ID U_VIEWKEY_eNextView(const ITEM* pHead, LAYER_ID eCurrent) {
  auto bSelectable = [](const ITEM* p) { return p->where_used == USED_BY_NONE && p->bCurrentDisplayMode; };
  const ITEM* pCurrent = nullptr;
  for (const ITEM* p = pHead; p != nullptr; p = p->next)
    if (p->layer == eCurrent) {
      pCurrent = p;
      break;
    }
  if (pCurrent != nullptr && pCurrent->bCurrentDisplayMode)
    for (const ITEM* p = pCurrent->next; p != nullptr; p = p->next)
      if (bSelectable(p)) return p->layer;
  for (const ITEM* p = pHead; p != nullptr; p = p->next)
    if (bSelectable(p)) return p->layer;
  return NO_VIEW_PRIORITY;
}

// EXIT: the last selectable view before the current one's place; from the
// head of the list, or when none comes before, the last selectable view of
// the list (wrap-around); NO_VIEW_PRIORITY when there is none.
template <typename ITEM>
[[nodiscard]] LAYER_ID U_VIEWKEY_ePreviousView(const ITEM* pHead, LAYER_ID eCurrent) {
  auto bSelectable = [](const ITEM* p) { return p->where_used == USED_BY_NONE && p->bCurrentDisplayMode; };
  LAYER_ID eLastOfList = NO_VIEW_PRIORITY;
  for (const ITEM* p = pHead; p != nullptr; p = p->next)
    if (bSelectable(p)) eLastOfList = p->layer;
  if (pHead == nullptr || pHead->layer == eCurrent) return eLastOfList;
  LAYER_ID eBefore = NO_VIEW_PRIORITY;
  for (const ITEM* p = pHead; p != nullptr && p->layer != eCurrent; p = p->next)
    if (bSelectable(p)) eBefore = p->layer;
  return eBefore != NO_VIEW_PRIORITY ? eBefore : eLastOfList;
}
