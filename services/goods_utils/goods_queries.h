#pragma once
// The goods of a SKU, what a scanned barcode or SN code stands for, whether a SKU
// belongs to a goods, the goods edit log and whether storage positions hold SKUs.
// All run on the calling thread's server session.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"
#include "services/stock_utils/stock_queries.h"

namespace GoodsUtils {

// The statement a scanned barcode is resolved with (the desk benches send it as their
// bare side).
extern const char kBarcodeLookupSql[];

// GoodsID of the SKU; 0 when there is none. Raises on database failures.
int GetSpecGoodsId(int specId);
// The SKU row of a goods (a combination pack has one); 0 when there is none. Raises.
int GetGoodsSpecId(int goodsId);

// A scan hit: the integer 0 (nothing, or nothing chosen) or a map {"bFit", "SpecID",
// "GoodsCount", "bSNCode", "bNeedSNcode"}; for a combination pack "SpecID" holds
// the pack's GoodsID. Several SKUs let the user choose in "BarCodeSelectWindow".
// A database failure gives 0.
json::value ResolveBarcode(win::HWND parent, const std::wstring& barcode, bool useGoodsCount);
// An unused SN code of an unblocked SKU ({"SpecID", "bFit" 0, "bSNCode" 1}); without
// one the text is tried as a barcode. Database failures raise.
json::value ResolveSnCode(win::HWND parent, const std::wstring& snCode);
// {0} when the SKU belongs to the goods, {-1} naming both when not, {-99} on failure.
StockOpResult CheckSpecOfGoods(int goodsId, int specId);

// One log line by the current user. Raises.
void InsertGoodsEditLog(int goodsId, std::wstring summary);
// Whether the goods has the log row `recId` (the id of a row written in a save's
// transaction: what a save whose reply was lost is read back by). Raises.
bool GoodsEditLogStored(long long recId, int goodsId);
// One line per listed goods that exists. An empty list and database failures are
// reported in an ownerless message box; nothing is returned.
void InsertGoodsEditLogBatch(const std::vector<int>& goodsIds, std::wstring summary);
// Whether a SKU is stored on the position / on any position of the shelf (asked
// position by position, up to the first in use). Raise.
bool IsPositionUsed(int positionsId);
bool IsShelfUsed(int shelfId);

}  // namespace GoodsUtils
