#pragma once
// The settlement of goods with a provider as the server books it: the free lines sent
// in batches of 100 to SP_PURCHASE_BALANCE, or one arrival settled through
// SP_PURCHASE_AORDER_BALANCE, each in one transaction with the last purchase prices,
// so a refusal anywhere stores nothing. Database errors reach the caller.
#include <functional>
#include <string>
#include <vector>

#include "db/decimal.h"

namespace soci {
class session;
}

namespace purchase_balance {

inline constexpr std::size_t kLinesPerBatch = 100;

// The form's values as the procedures take them.
struct BalanceHeader {
  int operatorId = 0;
  int warehouseId = 0;
  int providerId = 0;
  int flagId = 0;
  int logisticId = 0;
  int accountId = 0;
  decimal otherFee, favourableTotal, goodsTotal, cashTotal, logisticFee, allTotal;
  std::wstring remark;
  std::wstring postId;  // the waybill number, a text ("SF1234")
  bool usePrepay = false;
};

struct BalanceLine {
  int specId = 0;
  std::wstring countText;  // as shown ("0.0" when empty)
  decimal price;
  decimal priceDis;
  std::wstring remark;
};

// "SpecID,count,price,rate,remark": the five fields of a line, commas of the remark
// turned into blanks so the server's five-field split holds.
std::wstring LineFields(const BalanceLine& line);
// One comma list per batch of at most `perBatch` lines, in order.
std::vector<std::wstring> BatchTexts(const std::vector<BalanceLine>& lines, std::size_t perBatch = kLinesPerBatch);

// Totals of the form: goods = sum of price x rate x count; payable = goods + other
// fees - discount; owed = payable - cash (negative when more is paid than due).
struct LineFigures {
  decimal price, priceDis, count;
};
struct BalanceTotals {
  decimal goodsTotal, totalCount, allTotal, creditTotal;
};
BalanceTotals ComputeTotals(const std::vector<LineFigures>& lines, const decimal& otherFee,
                            const decimal& favourableTotal, const decimal& cashTotal);

struct BalanceOutcome {
  int code = 0;          // 0 booked; otherwise the procedure's code
  std::wstring message;  // the text to show for a refusal
  int stockinId = 0;
  int refusedBatch = 0;  // 1-based batch of a refused free settlement
};

// Free settlement: every batch and the prices in one transaction; `progress` gets
// the percentage after each accepted batch. `stockinSeen` gets the stock-in as soon
// as the procedure made it, before the commit, for a read back after a lost reply.
BalanceOutcome SettleFreeLines(soci::session& s, const BalanceHeader& h, const std::vector<BalanceLine>& lines,
                               const std::function<void(int)>& progress = {}, int* stockinSeen = nullptr);
// One arrival in state 1 settled; `lines` give the last purchase prices.
BalanceOutcome SettleArrival(soci::session& s, const BalanceHeader& h, int aorderId,
                             const std::vector<BalanceLine>& lines);

// The last purchase price (price x rate) of each line on its SKU, its goods (found
// through the SKU, never a goods row created) and the provider's row of the SKU.
void WriteLastPurchasePrices(soci::session& s, const std::vector<BalanceLine>& lines, int providerId);

// Rows of the purchase order's pre-payments still open.
long long CountOrderPrepayments(soci::session& s, int orderId);

}  // namespace purchase_balance
