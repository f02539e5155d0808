// The view task's layer list: filing and removing registrations, the choice of
// a view, display and split key changes, and the readers that other tasks
// call (T_VIEW_bIsLayerActive, T_VIEW_GetSelectableView). Every change runs in
// the view task under RES_VIEW_LIST; readers outside the view task take it too.
#include <cctype>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_ui.h"
#include "n2k/gui_standin.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "t_view.h"
#include "t_view_list.h"
#include "runtime/l_testreset.h"

namespace {

LAYER_ITEM* s_playerHeadPointer = nullptr;

// The last list member with an id below the given one, or null.
LAYER_ITEM* pPrecedingMember(LAYER_ID layer) {
  LAYER_ITEM* pPrev = nullptr;
  for (LAYER_ITEM* p = s_playerHeadPointer; p != nullptr && p->layer < layer; p = p->next) pPrev = p;
  return pPrev;
}

// Makes pNext the successor of pPrev and of all its panes (or the list head).
void vLinkAfter(LAYER_ITEM* pPrev, LAYER_ITEM* pNext) {
  if (pPrev == nullptr) {
    s_playerHeadPointer = pNext;
    return;
  }
  for (LAYER_ITEM* q = pPrev; q != nullptr; q = q->pSplit) q->next = pNext;
}

// Display key: its value decides the shown flag and its text names the view.
// A key with no entry yet is hidden until written; it is subscribed all the
// same, so that its first value reaches the view task.
void vAdoptDisplayKey(LAYER_ITEM* pItem) {
  pItem->bCurrentDisplayMode = TRUE;
  if (pItem->fcidDisplay == 0) return;
  DB_DATA_TYPE dbValue;
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES attr;
  (void)H_DATABASE_bRegisterForDataWithConditions(pItem->fcidDisplay, M_VIEW, TRUE, FALSE, FALSE);
  if (!H_DATABASE_bFetch(pItem->fcidDisplay, &dbValue, &bValid, &attr)) {
    pItem->bCurrentDisplayMode = FALSE;
    return;
  }
  pItem->bCurrentDisplayMode = static_cast<BOOLEAN>(dbValue.u32Val & 0xFFu);
  pItem->pString = attr.ppcText;
  if (pItem->pString != nullptr) {
    T_VIEW_vRegisterViewsMenuItem(pItem);
    GUI_vSetViewRegisteration(static_cast<U32>(pItem->layer), TRUE);
  } else {
    log_me("!!!Error!!! Try to register menu with null pointer! %s,%u\n", __FILE__, __LINE__);
  }
}

void vAdoptSplitKey(LAYER_ITEM* pItem) {
  if (pItem->fcidSplitControl == 0) return;
  S32 s32Percent = 0;
  if (!H_DATABASE_bFetchS32(pItem->fcidSplitControl, &s32Percent)) return;
  (void)H_DATABASE_bRegisterForDataWithConditions(pItem->fcidSplitControl, M_VIEW, TRUE, FALSE, FALSE);
  pItem->s32SplitPercentage = s32Percent;
}

// A further pane is refused when it is a full window, names another split key
// or repeats a pane (or a full window) already registered under the id.
BOOLEAN bPaneFits(const LAYER_ITEM* pHead, const LAYER_ITEM* pNew) {
  if (pNew->eSplit == SPLIT_FULL_WINDOW || pNew->fcidSplitControl != pHead->fcidSplitControl) return FALSE;
  for (const LAYER_ITEM* q = pHead; q != nullptr; q = q->pSplit) {
    if (q->eSplit == pNew->eSplit || q->eSplit == SPLIT_FULL_WINDOW) return FALSE;
  }
  return TRUE;
}

LAYER_ITEM* pNewItem(const MSG_REGISTER_LAYER* pMsg) {
  auto* p = static_cast<LAYER_ITEM*>(H_MEMORY_pvMalloc(sizeof(LAYER_ITEM)));
  *p = LAYER_ITEM{};
  p->layer = pMsg->layer;
  p->where_used = pMsg->where_used;
  p->pDrawFunction = pMsg->pDrawFunction;
  p->fcidDisplay = pMsg->fcidDisplayFlag;
  p->bDefault = pMsg->bDisplay;
  p->pPlaybackString = pMsg->pPlaybackString;
  p->pSimString = pMsg->pSimString;
  p->pPOSString = pMsg->pPOSString;
  p->user = pMsg->user;
  p->eSplit = pMsg->eLocation;
  p->fcidSplitControl = pMsg->fcidSplitControl;
  return p;
}

BOOLEAN bIsShownView(const LAYER_ITEM* p) { return p->where_used == USED_BY_NONE && p->bCurrentDisplayMode; }

}  // namespace

LAYER_ITEM* T_VIEW_pLayerHead() { return s_playerHeadPointer; }

LAYER_ITEM* T_VIEW_pFindLayer(LAYER_ID layer) {
  for (LAYER_ITEM* p = s_playerHeadPointer; p != nullptr && p->layer <= layer; p = p->next) {
    if (p->layer == layer) return p;
  }
  return nullptr;
}

BOOLEAN T_VIEW_bAddLayer(MSG_REGISTER_LAYER* pMsg) {
  LAYER_ITEM* pNew = pNewItem(pMsg);
  BOOLEAN bAdded = FALSE;
  {
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    LAYER_ITEM* pPrev = pPrecedingMember(pNew->layer);
    LAYER_ITEM* pNext = pPrev != nullptr ? pPrev->next : s_playerHeadPointer;
    if (pNext == nullptr || pNext->layer != pNew->layer) {
      pNew->next = pNext;
      vLinkAfter(pPrev, pNew);
      vAdoptDisplayKey(pNew);
      vAdoptSplitKey(pNew);
      bAdded = TRUE;
    } else if (bPaneFits(pNext, pNew)) {
      LAYER_ITEM* pLast = pNext;
      while (pLast->pSplit != nullptr) pLast = pLast->pSplit;
      pNew->next = pLast->next;
      pNew->where_used = pLast->where_used;
      pNew->fcidDisplay = pLast->fcidDisplay;
      pNew->bDefault = pLast->bDefault;
      pNew->bCurrentDisplayMode = pLast->bCurrentDisplayMode;
      pNew->s32SplitPercentage = pLast->s32SplitPercentage;
      pNew->pString = pLast->pString;
      pLast->pSplit = pNew;
      bAdded = TRUE;
    }
    if (pMsg->eLocation != SPLIT_FULL_WINDOW)
      T_VIEW_vRegisterSplitMenus(pMsg->layer, pMsg->eLocation, pMsg->fcidSplitControl);
  }
  pMsg->flag = bAdded;
  if (!bAdded) H_MEMORY_vFree(pNew);
  return bAdded;
}

BOOLEAN T_VIEW_bRemoveLayer(MSG_UNREGISTER_LAYER* pMsg, LAYER_ID currentLayer) {
  LAYER_ITEM* pRemoved = nullptr;
  {
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    LAYER_ITEM* pPrev = pPrecedingMember(pMsg->layer);
    LAYER_ITEM* pMember = pPrev != nullptr ? pPrev->next : s_playerHeadPointer;
    if (pMember != nullptr && pMember->layer == pMsg->layer) {
      if (pMember->eSplit == pMsg->eLocation) {
        pRemoved = pMember;
        if (pMember->pSplit != nullptr) {
          vLinkAfter(pPrev, pMember->pSplit);
        } else {
          vLinkAfter(pPrev, pMember->next);
          if (pMember->fcidDisplay != 0) {
            T_VIEW_vUnregisterViewsMenuItem(pMember);
            GUI_vSetViewRegisteration(static_cast<U32>(pMember->layer), FALSE);
          }
        }
      } else {
        for (LAYER_ITEM* q = pMember; q->pSplit != nullptr; q = q->pSplit) {
          if (q->pSplit->eSplit == pMsg->eLocation) {
            pRemoved = q->pSplit;
            q->pSplit = pRemoved->pSplit;
            break;
          }
        }
      }
    }
    if (pRemoved != nullptr) {
      if (pRemoved->eSplit != SPLIT_FULL_WINDOW) T_VIEW_vUnregisterSplitMenus(pRemoved->layer, pRemoved->eSplit);
      H_MEMORY_vFree(pRemoved);
    }
    pMsg->flag = pRemoved != nullptr ? TRUE : FALSE;
    if (pMsg->layer == currentLayer) (void)T_VIEW_eChooseView(currentLayer);
  }
  return pMsg->flag;
}

LAYER_ID T_VIEW_eChooseView(LAYER_ID currentLayer) {
  LAYER_ID eChosen = NO_VIEW_PRIORITY;
  {
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    const LAYER_ITEM* pCurrent = T_VIEW_pFindLayer(currentLayer);
    if (pCurrent != nullptr && pCurrent->bCurrentDisplayMode) {
      for (const LAYER_ITEM* p = pCurrent->next; p != nullptr; p = p->next) {
        if (bIsShownView(p)) {
          eChosen = p->layer;
          break;
        }
      }
    }
    if (eChosen == NO_VIEW_PRIORITY) {
      for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
        if (bIsShownView(p)) {
          eChosen = p->layer;
          break;
        }
      }
    }
  }
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, eChosen, P_NORMAL);
  return eChosen;
}

BOOLEAN T_VIEW_bKeyChanged(FOURCHARID fcid, DB_DATA_TYPE dbValue) {
  if (fcid == 0) return FALSE;
  L_MUTEX_GUARD guard(RES_VIEW_LIST);
  for (LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->fcidDisplay == fcid) {
      for (LAYER_ITEM* q = p; q != nullptr; q = q->pSplit)
        q->bCurrentDisplayMode = static_cast<BOOLEAN>(dbValue.u32Val & 0xFFu);
      return TRUE;
    }
    if (p->fcidSplitControl == fcid) {
      for (LAYER_ITEM* q = p; q != nullptr; q = q->pSplit) q->s32SplitPercentage = dbValue.s32Val;
      return TRUE;
    }
  }
  return FALSE;
}

void T_VIEW_vRestoreDisplayDefaults() {
  L_MUTEX_GUARD guard(RES_VIEW_LIST);
  for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->fcidDisplay != 0 && p->where_used == USED_BY_NONE)
      (void)H_DATABASE_bUpdateValueBoolean(p->fcidDisplay, p->bDefault, P_NORMAL);
  }
}

void T_VIEW_vClearLayers() {
  L_MUTEX_GUARD guard(RES_VIEW_LIST);
  LAYER_ITEM* p = s_playerHeadPointer;
  while (p != nullptr) {
    LAYER_ITEM* pNext = p->next;
    for (LAYER_ITEM* q = p; q != nullptr;) {
      LAYER_ITEM* pPane = q->pSplit;
      H_MEMORY_vFree(q);
      q = pPane;
    }
    p = pNext;
  }
  s_playerHeadPointer = nullptr;
}

BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID TargeLayer) {
  L_MUTEX_GUARD guard(RES_VIEW_LIST);
  return T_VIEW_pFindLayer(TargeLayer) != nullptr ? TRUE : FALSE;
}

void T_VIEW_vSetSpcifiedBackgroundLayer(LAYER_ID layerindex) {
  LAYER_ID eView = NO_VIEW_PRIORITY;
  {
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    const LAYER_ITEM* p = T_VIEW_pFindLayer(layerindex);
    if (p != nullptr && bIsShownView(p)) eView = layerindex;
  }
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, eView, P_NORMAL);
}

LAYER_ID T_VIEW_GetSelectableView(const char* selectableView) {
  constexpr size_t NAME_MAX = 43;
  static BOOLEAN s_bListed = FALSE;
  if (!s_bListed) {
    s_bListed = TRUE;
    L_MUTEX_GUARD guard(RES_VIEW_LIST);
    for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
      if (p->fcidDisplay == 0) continue;
      if (p->pString != nullptr && p->pString[0] != nullptr)
        log_me("selectable view %d \"%s\"", static_cast<int>(p->layer), p->pString[0]);
      else
        log_me("selectable view %d has no name", static_cast<int>(p->layer));
    }
  }
  if (selectableView == nullptr) return UNKNOWN_VIEW;
  const unsigned int nLanguage = nCurrentLanguage();
  L_MUTEX_GUARD guard(RES_VIEW_LIST);
  for (const LAYER_ITEM* p = s_playerHeadPointer; p != nullptr; p = p->next) {
    if (p->fcidDisplay == 0) continue;
    const char* pcName = p->pString != nullptr ? p->pString[nLanguage] : nullptr;
    if (pcName == nullptr) {
      log_me("selectable view %d has no name", static_cast<int>(p->layer));
      continue;
    }
    char acUpper[NAME_MAX + 1];
    size_t i = 0;
    for (; i < NAME_MAX && pcName[i] != '\0'; ++i)
      acUpper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(pcName[i])));
    acUpper[i] = '\0';
    if (std::strcmp(acUpper, selectableView) == 0) {
      (void)H_DATABASE_bUpdateValueBoolean(p->fcidDisplay, TRUE, P_NORMAL);
      return p->layer;
    }
  }
  return UNKNOWN_VIEW;
}

// Test support: no layer registered (the layers' blocks go with the pools).
void T_VIEW_LIST_vTestReset() { s_playerHeadPointer = nullptr; }
TEST_RESET(TEST_RESET_UI + 7, T_VIEW_LIST_vTestReset);
