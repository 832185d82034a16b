#pragma once
// Outsourced stock orders on the client side: check and submit to the outsourced
// warehouse, take a check back (cancelling in the outer system first when it knows
// the order), the order log, the export of the order list, and the stop of a GSM
// warehouse's stock-out that has not reached the warehouse system.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/stock_utils/stock_logs.h"

namespace StockUtils {

// OuterStatus of an outsourced stock order. Awaiting the check is the only state in
// which the editor may change an order; the outer warehouse moves it through the
// progress states on the server side.
enum class OuterOrderStatus : int {
  kAwaitingCheck = 0,    // 待审核
  kAwaitingSubmit = 1,   // 待递交
  kSubmitted = 2,        // 已递交
  kSubmitFailed = 3,     // 递交失败
  kCancelFailed = 4,     // 取消失败
  kPrinted = 5,          // 打印
  kPicking = 6,          // 拣货
  kRechecked = 7,        // 复核
  kPacked = 8,           // 打包
  kWeighed = 9,          // 称重
  kCollected = 10,       // 提货
  kOtherProgress = 11,   // 其他状态
  kCancelled = 12,       // 已取消
  kCompleted = 13,       // 已完成
  kPartlyExecuted = 14,  // 部分执行
};

// The one rule the lists and the editor's save share.
constexpr bool OuterOrderEditable(int outerStatus) {
  return outerStatus == static_cast<int>(OuterOrderStatus::kAwaitingCheck);
}

// The session's staging table of the editor's lines; IF NOT EXISTS keeps the shape the
// session made first.
inline constexpr char kOuterOrderStagingCreate[] =
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_outerstock_order_detail (SpecID INT(11), GoodsCount "
    "DECIMAL(19,4),GoodsPrice DECIMAL(19,4), Remark VARCHAR(2048))";

// The order lists are ids; they reach the statement text as decimal integers only.
// Results: {"success", "msg"}; a database failure gives success false, "未知错误".

// Only a GSM warehouse's stock-out awaiting push (6) or whose push failed (4).
StockCmdResult StopStockout(int stockoutId);

// Raise on database failures.
void InsertOuterStockOrderLog(int orderId, const std::wstring& text, int operatorId);
// One line per listed order that exists.
void InsertOuterStockOrderLogList(const std::vector<int>& orderIds, const std::wstring& text, int operatorId);

// Every order must await its check; all are checked, then submitted. A refused
// submit leaves the check done and answers "审核成功但是递交异常\n" + its message.
StockCmdResult CheckOuterStockOrders(int operatorId, win::HWND owner, const std::vector<int>& orderIds);
// Every order must await submit or have been refused. Each refusal is shown on its
// own and kept in CheckMsg; the result fails when any order was refused.
StockCmdResult SubmitOuterStockOrders(win::HWND owner, const std::vector<int>& orderIds, int operatorId);
// force 1: a refused outer cancel may be overridden after two questions.
StockCmdResult RejectOuterStockOrderCheck(win::HWND owner, int orderId, int operatorId, int force);

void ExportOuterStockOrders(const htmlayout::dom::element& list, win::HWND owner);
// Display text of a cell of the order list (codes and ids as names).
std::wstring TransformOuterStockOrderField(const std::wstring& column, const std::wstring& value);

}  // namespace StockUtils
