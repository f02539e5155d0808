// Waiting in the middle of a bulk action of the manager with the navigation
// data let go. The bulk actions run in the navigation task with RES_NAV_DATA
// held, often nested (the key handling, the confirmation and the action each
// take it); the view task needs that lock for every frame of the manager, so
// a notice raised before a wait would never show. These let every level the
// calling task holds go for the wait and take the same levels back after.
//
// After such a wait the records may have changed under the caller (the
// link box, a card import, another unit): the caller checks what it kept
// against the store again before it uses it.
#pragma once

#include "runtime/l_types.h"

// Lets every level of RES_NAV_DATA that the calling task holds go; the
// number of levels (0 when it held none). Taken back by the next call.
[[nodiscard]] U32 T_NAV_GROUP_u32ReleaseNavData();
void T_NAV_GROUP_vRetakeNavData(U32 u32Levels);

// A marked entry read again after such a wait: TRUE when the item and the
// directory it was marked in are both still stored.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bMarkStillStored(U16 u16Id, U16 u16Parent);

// Holds RES_NAV_DATA released for a scope.
class NAV_GROUP_NAV_DATA_RELEASED {
 public:
  NAV_GROUP_NAV_DATA_RELEASED() : m_u32Levels(T_NAV_GROUP_u32ReleaseNavData()) {}
  ~NAV_GROUP_NAV_DATA_RELEASED() { T_NAV_GROUP_vRetakeNavData(m_u32Levels); }
  NAV_GROUP_NAV_DATA_RELEASED(const NAV_GROUP_NAV_DATA_RELEASED&) = delete;
  NAV_GROUP_NAV_DATA_RELEASED& operator=(const NAV_GROUP_NAV_DATA_RELEASED&) = delete;

 private:
  U32 m_u32Levels;
};

// The two waits of the bulk actions, both with RES_NAV_DATA let go:
// before a link-box exchange, so that the note of a share or lock that ran
// out of room shows first (3 s), and after each item a move placed in a
// group while this unit takes part in the link-box sharing (250 ms), which
// paces the link box's single sends.
enum class NAV_GROUP_PAUSE : U32 { BEFORE_LINK_EXCHANGE, AFTER_MOVED_ITEM };
void T_NAV_GROUP_vPause(NAV_GROUP_PAUSE ePause);

// Tests: the lengths of the two waits (put back after every test), and the
// waits taken so far with the lock still held by this task in any of them.
void T_NAV_GROUP_vSetPauseMillis(U32 u32BeforeLinkExchange, U32 u32AfterMovedItem);
struct NAV_GROUP_PAUSE_COUNTS {
  U32 u32BeforeLinkExchange;
  U32 u32AfterMovedItem;
  U32 u32HeldDuringPause;
};
[[nodiscard]] NAV_GROUP_PAUSE_COUNTS T_NAV_GROUP_sPauseCounts();
