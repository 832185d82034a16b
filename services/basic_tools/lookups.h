#pragma once
// Document numbers, names for ids, cached warehouse types and spec options, and the
// waybill-number rules of the logistics companies.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

namespace BasicTools {

// The next number of the table's number field from the server. Never raises: no
// row, a null or empty number or a server error shows "生成编号失败!" and gives
// the empty text; callers go on with it.
std::wstring GenerateDocumentNo(const std::wstring& tableName, const std::wstring& fieldName);

// last_insert_id() of the calling thread's session. Raises.
int GetLastInsertId();

// Names by id; empty when there is no row. Raise on database failures.
std::wstring GetTradeNo(int tradeId);
std::wstring GetGoodsName(int goodsId);
std::wstring GetSpecName(int specId);
// Leaves both outputs unchanged when the SKU has no row.
void GetGoodsSpecName(int specId, std::wstring* goodsName, std::wstring* specName);
std::wstring GetWarehouseName(int warehouseId);

// WarehouseType of the warehouse, cached per id for the session; 0 when it has no
// row. Raises.
int GetWarehouseType(int warehouseId);

struct WarehouseTypeEntry {
  int WarehouseID = 0;
  int WarehouseType = 0;
};
// The type of the warehouse cached under a purchase order number; loaded on a
// miss, or when the order's warehouse is no longer the cached one. Raises.
WarehouseTypeEntry GetWarehouseTypeByKey(const std::wstring& cacheKey, int warehouseId);
void ClearWarehouseTypeCache();

// Options of a spec class as maps {"optionname", "optionid" (integer), "optionno"}
// in the server's order, cached per class. Raises.
std::vector<json::value> GetSpecOptions(int classId);
void ClearSpecOptionsCache();

// ErpLogisticCode of an unblocked logistics company ("SF-RM"); empty for an unknown
// or blocked one and when the codes cannot be read.
std::wstring GetErpLogisticCode(int logisticId);

// Whether the waybill number fits the company's pattern (RegMailNo, a full match).
// True when the pattern is empty or its check is off (bUnChkRegExp); a pattern that
// cannot be compiled refuses every number. Matching takes linear time, whatever
// the pattern. A database failure raises.
bool IsValidLogisticNo(const std::wstring& waybillNo, int logisticId);

// The waybill number after `previous` by a company's numbering rule ("EMS",
// "BJEMS", "EYB", "POST", "YCT", "ZJS"); "0" when the number is shorter than 8
// characters or the rule does not fit it. "SF" gives "0": its check digit is
// unknown, and a wrong number would be printed on parcels.
std::wstring GetNextLogisticNo(const std::wstring& previous, const std::wstring& ruleCode);

}  // namespace BasicTools
