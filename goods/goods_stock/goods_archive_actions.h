#pragma once
// The goods archive's server work that does not need the window: what a search or a
// tree choice binds the list with, the edit log's filter, deleting one goods after its
// usage checks, and stopping goods.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

namespace soci {
class session;
}

namespace goods_stock {

// A list statement and its one value (undefined: none).
struct ListBind {
  const char* key = nullptr;
  json::value value;
};

constexpr const char* kAllGoods = "goods_mgr__all_goodslist";

// The statement of a search mode for the trimmed typed text; none (key null) for the
// modes whose drop-downs filter on their own. Patterns and exact texts are bound
// values, never part of the statement.
ListBind SearchBind(int mode, const std::wstring& text);

// The class tree's choice: the fixed items 0 and -1 to -7, or the class `ids.front()`
// and the classes beneath it (`ids`, the option's subtree). Dates are local dates of
// `now`.
ListBind ClassBind(const std::vector<int>& ids, std::time_t now);
// The brand tree's choice: 0 all goods, below 0 goods without a brand, else the brand
// and its sub-brands.
ListBind BrandBind(const std::vector<int>& ids);

// The filter of a goods' edit log; the statement itself hides the purchase-price
// entries from users its settings do not list.
json::value LogFilter(int goodsId);

// Deletes the goods with its SKUs, barcodes, stock rows, positions and platform
// matches in one transaction, after the usage checks, which run first inside it on
// locked rows so a goods used meanwhile stays. Returns the refusal text of the first
// check that finds a use (nothing changed), or empty when deleted. A failed
// statement rolls back everything and is raised.
std::wstring DeleteGoods(soci::session& session, int goodsId);

// How many of the goods' SKUs hold stock above (sign 1) or below (sign -1) zero.
int CountStock(soci::session& session, const std::vector<int>& goodsIds, int sign);
// Stops the goods (ids >= 0) and writes their "停用货品" log rows in one transaction;
// nothing changes when a step fails (raised).
void StopGoods(soci::session& session, const std::vector<int>& goodsIds, int operatorId);

// The error-list lines of an outsourced goods sync's answer text "total$row@row@...":
// the total line when the total is digits (or empty), then the rows, at most 101 of
// them, each cut to 1000 characters. Empty when the text holds no "$" (a plain error).
std::vector<std::wstring> OuterSyncErrorLines(const std::wstring& message);

// Why a goods cannot become a combination pack (empty: it can): more than one SKU,
// or a member of a pack.
std::wstring FitConversionRefusal(soci::session& session, int goodsId);
// Whether an unfinished order lists the goods.
bool HasOpenOrderLine(soci::session& session, int goodsId);

// Gives every active SKU of the active goods among `goodsIds` each provider, unblocked,
// in one transaction; existing pairs stay. Nothing changes when a step fails (raised).
void AddProviders(soci::session& session, const std::vector<int>& goodsIds, const std::vector<int>& providerIds);
// Takes the providers off every SKU of the goods in one transaction; `progress` gets the
// percentage after each goods. Nothing changes when a step fails (raised).
void RemoveProviders(soci::session& session, const std::vector<int>& goodsIds, const std::vector<int>& providerIds,
                     const std::function<void(int)>& progress);

// Designates the logistics company `logisticId` (0: none) for the goods, with a log row
// per goods naming the old company ("无" for none) and `itemText`, the new one; the log
// and the update stand or fall together (raised).
void SetDesignatedLogistic(soci::session& session, const std::vector<int>& goodsIds, int logisticId,
                           const std::wstring& itemText, int operatorId);

// Every SKU's default barcode and barcode rows become its merchant code, SKUs without a
// barcode row get one, and every goods a log row, in one transaction (raised).
void CopyMerchantCodesToBarcodes(soci::session& session);

}  // namespace goods_stock
