#pragma once
// Futures orders (an order in TradeStatus 10 in a warehouse of WarehouseType 10) and
// their unique codes: the order states, the export texts of the futures list, and
// typed calls of the server's futures procedures. Every batch procedure takes at most
// kQhBatchLimit orders per call; the wrappers cut longer lists and run the calls in
// order on the calling thread's server session. Database errors raise.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/trade_utils/trade_pages.h"  // UcodeStatus
#include "services/trade_utils/trade_types.h"

namespace TradeUtils {

// OuterTradeStatus of a futures order.
enum FuturesTradeState : int {
  kFuturesToVerify = 0,  // 待验货
  kFuturesToSend = 2,    // 待发货
};

inline constexpr int kFuturesWarehouseType = 10;
inline constexpr int kFuturesTradeStatus = 10;
inline constexpr std::size_t kQhBatchLimit = 100;

// The futures list's export texts of OuterTradeStatus (the list itself shows the
// "outertrade_status" transform): 0 待验货, 1 待打印, 2 待发货, 3 已发货, else "".
std::wstring FuturesExportStateText(long long state);

// The positive integers of a comma list, in order; anything else is dropped, so the
// result may be joined into statement text.
std::vector<int> ParseTradeIds(std::wstring_view text);
// The ids in runs of at most `limit` (at least 1), in order.
std::vector<std::vector<int>> ChunkTradeIds(const std::vector<int>& ids, std::size_t limit = kQhBatchLimit);

// A row of the batch verification: a verified order carries its id, a refused one
// id 0 with its number and reason.
struct QhCheckoutRow {
  int tradeId = 0;
  std::wstring tradeNo;
  std::wstring error;
};

// What a batch procedure answered. `errorMsg` is the session's @ErrorMsg read after
// the last call that refused an order (what the server says when just one was).
struct QhCheckoutBatch {
  std::vector<QhCheckoutRow> rows;
  std::wstring errorMsg;
  std::size_t Refusals() const;
  // Every row's id in row order, 0 for refusals.
  std::vector<int> TradeIds() const;
  // The refusals as {TradeNO, Error}.
  TradeErrorRows Refused() const;
};

struct QhRefusals {
  TradeErrorRows rows;  // {TradeNO, Error}
  std::wstring errorMsg;
};

struct QhCodeResult {
  int code = 0;  // 0 success
  std::wstring message;
};

// A goods row that the split moves to the new order.
struct QhSplitLine {
  int goodsRecId = 0;
  std::wstring ucode;
};

QhCheckoutBatch CheckoutTradeBatchQh(const std::vector<int>& tradeIds, int scannerId);
// Ships verified orders; every row is a refusal.
QhRefusals SendTradeBatchQh(const std::vector<int>& tradeIds, int operatorId);
QhRefusals CancelCheckoutTradeBatchQh(const std::vector<int>& tradeIds, int operatorId);
// Ships one verified order (mode 2).
QhCodeResult CheckoutTradeQh(int tradeId, int scannerId);
QhCodeResult CancelCheckoutTradeQh(int operatorId, int tradeId);
// Fills the session's temporary split table with the lines (bound) and moves them
// to a new order; the table and the call share the session.
QhCodeResult SplitTradeLeftQh(int tradeId, int operatorId, const std::vector<QhSplitLine>& lines);

}  // namespace TradeUtils
