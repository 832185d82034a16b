#pragma once
// The frame of the order desks' batch commands (review desk and print centre): the
// checked rows of the order list and their ids, the id text, the count question,
// the refused-orders report, finding and patching rows, and the batch field change
// through SP_TRADES_MODIFY_BATCH. Everything runs on the UI thread with its server
// session; nothing is kept between commands.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/trade_utils/trade_types.h"

namespace TradeBatch {

// Rows directly under the list that are checked or carry check="1", in list order;
// the header rows never count.
std::vector<htmlayout::dom::element> CheckedRows(const htmlayout::dom::element& list);
// The first row in the checked state; empty when none.
htmlayout::dom::element FirstCheckedRow(const htmlayout::dom::element& list);
// A decimal attribute read from its leading digits; 0 when missing or not a number.
int LeadingIntAttr(const htmlayout::dom::element& e, const wchar_t* name);
// The rec_id of each row (0 when missing), duplicates kept.
std::vector<int> RowIds(const std::vector<htmlayout::dom::element>& rows);
// "12,15,20": the ids in decimal joined by "," without blanks.
std::wstring IdText(const std::vector<int>& ids);
// The review desk refuses a longer id text ("一次所选订单过多，请重新选择").
constexpr std::size_t kDeskIdTextLimit = 4000;
// "确定要对选中的 " + n + tail (the tail begins with its blank).
std::wstring CountQuestion(std::size_t count, const std::wstring& tail);
// The row of an order directly under the list; empty when it is not listed.
htmlayout::dom::element FindOrderRow(const htmlayout::dom::element& list, int tradeId);
// Calls `patch` for every row whose [field=TradeNO] text is none of `refusedNumbers`
// (exact comparison): procedures that answer no ids are matched by number.
void ForEachRowNotRefused(const std::vector<htmlayout::dom::element>& rows,
                          const std::set<std::wstring>& refusedNumbers,
                          const std::function<void(const htmlayout::dom::element&)>& patch);
// The error report of refused orders: captions "订单编号" and `reasonCaption`, one
// line (number, reason) per row, shown without owner.
void ShowRefusedReport(const std::wstring& title, const std::wstring& reasonCaption, const TradeErrorRows& rows);

}  // namespace TradeBatch

// The field a batch change sets (the procedure's TEMP_VALUE).
enum TradeBatchFieldKind : int {
  kBatchFieldFlag = 1,
  kBatchFieldWarehouse = 2,
  kBatchFieldSalesman = 3,
  kBatchFieldLogistics = 4,
  kBatchFieldPicker = 8,
};

struct TradeBatchModifyResult {
  TradeErrorRows refused;  // (TradeNO, ErrorMsg) in the procedure's order
  std::set<std::wstring> refusedNumbers;
  int passCount = 0;  // @PassCount; 0 when the procedure left it null
};

// SP_TRADES_MODIFY_BATCH for the current user, then "SELECT @PassCount;" on the same
// session. Database errors reach the caller.
TradeBatchModifyResult TradeBatchModify(int kind, const std::wstring& tradeIds, int newId);
// SP_TRADES_MODIFY_WA_BATCH (the warehouse chosen by each order's address) the same way.
TradeBatchModifyResult TradeBatchModifyWarehouseByAddress(const std::wstring& tradeIds);
