#pragma once
// What the return worklists after review share: sending returns back to review (with
// the outer warehouse's withdrawal), cancelling them, and the note and flag handlers.
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace sellback_worklist {

inline constexpr wchar_t kSendBackExchange[] = L"要驳回审核该退换单,请先将关联换货订单取消!\n换货订单号:";
inline constexpr wchar_t kCancelExchange[] = L"要取消该退换单,请先将关联换货订单取消!\n换货单号:";

struct SendBackResult {
  int code = 0;  // 0 all sent back
  std::wstring msg;  // with code 0: what leads the success text ("网络中断，已重新连接并核对：" or nothing)
  std::vector<std::wstring> sentBack;  // numbers sent back before a refusal stopped the rest
};
// Sends returns awaiting their parcel (0) or accepted by an outer warehouse (9) back to
// review. Every row is checked (status, live exchange order) before anything is sent or
// written. Then each status-9 return of a type-1 outer warehouse is withdrawn there and
// sent back on its own, since its outer order is gone whatever follows; a refused
// withdrawal stops the operation there. The rest go back together in one transaction.
// Each update only takes rows still in 0 or 9.
SendBackResult SendBackSellbacks(const std::vector<int>& ids, bool batch);

// Cancels returns awaiting their parcel: all checked first, then status, waiting review
// SMS and log rows in one transaction, all or none.
sellback_list::OpResult CancelReviewedSellbacks(const std::vector<int>& ids, bool batch);

// Integer ids of the checked rows (highlighted or check box set); rows without one are
// left out.
std::vector<int> CheckedIds(const htmlayout::dom::element& list);

// The note and flag handlers of the worklists: `list` is the window's return list,
// `notes` and `log` its note and log lists.
void NewNote(win::HWND owner, const htmlayout::dom::element& list, const htmlayout::dom::element& notes,
             const htmlayout::dom::element& log);
void ChangeNote(win::HWND owner, const htmlayout::dom::element& list, const htmlayout::dom::element& notes,
                const htmlayout::dom::element& log);
void SetFlag(win::HWND owner, const htmlayout::dom::element& list, int flagId);
// Opens the flag manager for return flags; on 1 the selector and the list are refreshed.
void NewFlag(win::HWND owner, const htmlayout::dom::element& list, const htmlayout::dom::element& flagSelector);

}  // namespace sellback_worklist
