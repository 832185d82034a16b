#pragma once
// The row actions of the stock lists (总库存 and the per-warehouse list): goods detail,
// quick count, sales, stock movement and purchase records, the SKU remark, flags,
// export, the in-warehouse colours and the cost-price import. A warehouse id of 0
// means all warehouses of the list.
#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace soci {
class session;
}

namespace ListImport {
struct ImportMember;
}

namespace stock_list_actions {

// The goods editor on double click, unless the server setting forbids it (read once
// per run). True when the editor saved (result 1).
bool OpenGoodsDetail(win::HWND owner, const htmlayout::dom::element& row);

// 盘点此货品 on the first selected or marked row; on a saved count the row is read again
// with `rowKey` (`:SpecID` bound) after `beforeRead`. True after a saved count.
bool FastPd(win::HWND owner, const htmlayout::dom::element& list, int warehouseId, const char* rowKey,
            const std::function<void()>& beforeRead);

// Fills the session's tmp_sell_tradeid with the orders holding the SKU in the period
// (any time when `begin` is empty), each order once however many lines of the SKU it has.
void CollectSalesTrades(soci::session& s, int specId, const std::wstring& begin, const std::wstring& end);
void TradeRecord(win::HWND owner, const htmlayout::dom::element& list, int warehouseId);
// The per-warehouse forms: every order of the SKU in the warehouse, and the purchase
// (or open purchase) orders whose warehouses hold it.
void TradeRecordInWarehouse(win::HWND owner, const htmlayout::dom::element& list, int warehouseId);
void PurchaseRecordInWarehouse(win::HWND owner, const htmlayout::dom::element& list, int warehouseId, bool onWay);
void StockInOutRecord(win::HWND owner, const htmlayout::dom::element& list, int warehouseId);
void PurchaseRecord(win::HWND owner, const htmlayout::dom::element& list);

// Writes the SKU's remark and the goods log line in one transaction; false when the
// remark is unchanged (nothing written).
bool WriteSpecRemark(soci::session& s, int specId, int goodsId, const std::wstring& specBarcode,
                     const std::wstring& oldRemark, const std::wstring& remark);
void SpecRemark(win::HWND owner, const htmlayout::dom::element& list);

// Sets the flag of the stock records in one statement of integers.
void WriteFlags(soci::session& s, const std::vector<int>& recIds, int flag);
void SetFlag(win::HWND owner, const htmlayout::dom::element& list, int flag);

// The list's whole result to a file. A price or count column the page's rights hide
// (a `prefix` + right attribute on the body, as 分仓库存 and 库存总览 name them) is
// never written, whatever the user ticks: the style hides it only on the screen.
void ExportList(win::HWND owner, const htmlayout::dom::element& list, const wchar_t* rightsPrefix = nullptr);
std::vector<std::wstring> FieldsHiddenByRights(const htmlayout::dom::element& list, const wchar_t* rightsPrefix);
// Marks the list so its statements leave out the fields the rights hide: nothing a
// user may not see travels from the server. A user with every right gets no mark.
void LeaveOutHiddenFields(htmlayout::dom::element list, const wchar_t* rightsPrefix);
// The totals columns that sum a field the rights hide.
std::vector<std::string> TotalsHiddenByRights(const htmlayout::dom::element& list, const wchar_t* rightsPrefix);

// Colours the in-warehouse rows by the position's stock against alarm and capacity.
void ColourWarehouseRows(const htmlayout::dom::element& list);

// 导入成本价/警戒库存,容量库存 into the session's copy of the import table; empty cost,
// alarm or capacity cells leave those values unchanged.
ListImport::ImportMember PriceCostImport();
ListImport::ImportEnd ImportPriceCost(win::HWND owner);

}  // namespace stock_list_actions
