#pragma once
// Stocking a verified order out on the server, for the desks that check goods piece
// by piece. The stock-out itself (the universal-code log line, status report 9, the
// stock-out procedure and the per-barcode counts and extra texts of the order) is
// one transaction: a refusal or an error leaves nothing behind, and a deadlock runs
// the whole transaction once more. What follows a committed stock-out (status report
// 10, SN codes booked to the stock-out document, scan flags and remarks of the goods
// lines, the goods summary) is a second transaction that can never undo or repeat
// the stock-out.
#include <string>
#include <vector>

namespace ShippingDesk {

struct StockoutBarcodeLine {
  int specId = 0;
  std::wstring barcode;
  std::wstring count;  // as the page shows it
};

struct StockoutAddInfoLine {
  int specId = 0;
  std::wstring text;
};

struct StockoutRequest {
  int tradeId = 0;
  int pickerId = 0;   // 0 none
  int scannerId = 0;  // the user at the desk
  bool universalCode = false;  // the order universal code was scanned: logged
  bool statusReport = true;    // status report 9 before the stock-out (the verification desk's)
  std::vector<StockoutBarcodeLine> barcodes;  // lines of count "0" are left out
  std::vector<StockoutAddInfoLine> addInfos;
};

enum class StockoutOutcome {
  kDone,
  kRefused,  // the server's own text
  kFailed,   // "出库失败", or that the outcome could not be told
};

struct StockoutResult {
  StockoutOutcome outcome = StockoutOutcome::kFailed;
  std::wstring message;
};

inline constexpr wchar_t kStockoutFailed[] = L"出库失败";
inline constexpr wchar_t kStockoutUnknown[] = L"出库结果未知，请核对订单是否已出库";

// Runs on the calling thread's server session, outside any transaction of the caller.
StockoutResult StockoutTrade(const StockoutRequest& request);

// Sends a stocked-out order (the send procedure on its own); kFailed carries "发货失败".
inline constexpr wchar_t kSendFailed[] = L"发货失败";
StockoutResult SendTrade(int tradeId, int operatorId);

struct StockoutSnCode {
  int specId = 0;
  std::wstring code;
};

struct StockoutGoodsLine {
  int recId = 0;
  std::wstring bScan;  // "0" or "1"
  std::wstring remark, oldRemark;
  std::wstring specBarcode;  // names the line in the remark log
};

struct StockoutFollowUp {
  int tradeId = 0;
  int operatorId = 0;
  std::wstring orderText;  // as scanned, for the SN log
  std::vector<StockoutSnCode> snCodes;
  std::vector<StockoutGoodsLine> goodsLines;
};

// The text of the remark log line ("" when no remark changed).
std::wstring GoodsRemarkChanges(const std::vector<StockoutGoodsLine>& lines);

// Empty when everything was stored; otherwise the error's text, and nothing of the
// follow-up is kept (the stock-out stays).
std::wstring RunStockoutFollowUp(const StockoutFollowUp& followUp);

}  // namespace ShippingDesk
