// Filters and keyword searches of the counting sheet lists.
#include "stock/common/counting_sheet_lists.h"

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "stock/common/stock_documents_list.h"

namespace counting_sheet_lists {

std::string FilterText(const FilterChoice& c) {
  std::string f;
  if (c.type != -1) f += " AND sc.StockCheckType=" + std::to_string(c.type) + " ";
  if (c.merge == 0) f += " AND sc.MergeID=0 ";
  if (c.merge == 1) f += " AND sc.MergeID>0 ";
  f += c.deleted ? " AND sc.bDel=1 " : " AND sc.bDel=0 ";
  if (c.warehouse != -1) f += " AND sc.WarehouseID=" + std::to_string(c.warehouse) + " ";
  return f;
}

Search SearchFor(int kind, const std::wstring& keyword, const std::string& sheetFilter, const std::string& fallback) {
  Search s;
  const std::string exact = qv::WideToUtf8(keyword);
  const std::string pattern = qv::WideToUtf8(MakeLikePattern(stock_documents_list::DoubledBackslashes(keyword)));
  switch (kind) {
    case 1:
      s.filter.Add(" AND sc.StockCheckNO = :Keyword", {{"Keyword", exact}});
      break;
    case 2:
      s.key = "stock_checkspec_all_goods";
      s.filter.Add(" AND g.GoodsNO = :Keyword", {{"Keyword", exact}});
      break;
    case 3:
      s.key = "stock_checkspec_all_goods";
      s.filter.Add(" AND g.GoodsName LIKE :Pattern", {{"Pattern", pattern}});
      break;
    case 4:
      s.key = "stock_checkspec_all_goods";
      s.filter.Add(" AND gs.SpecBarCode = :Keyword", {{"Keyword", exact}});
      break;
    case 5:
      s.key = "stock_checkspec_all_goods";
      s.filter.Add(" AND gs.SpecID IN (SELECT SpecID FROM g_goods_barcode WHERE Barcode LIKE :Pattern)",
                   {{"Pattern", pattern}});
      break;
    case 6:
      s.filter.Add(" AND co.ListValue LIKE :Pattern", {{"Pattern", pattern}});
      break;
    case 7:
      s.filter.Add(
          " AND sc.WarehouseID IN (SELECT WarehouseID FROM g_cfg_warehouselist WHERE WarehouseName LIKE :Pattern)",
          {{"Pattern", pattern}});
      break;
    case 8:
      s.filter.Add(" AND sc.Remark LIKE :Pattern", {{"Pattern", pattern}});
      break;
    case 9:
      s.filter.Add(" AND sc.OperatorID IN (SELECT Uid FROM g_sys_userlist WHERE Username LIKE :Pattern)",
                   {{"Pattern", pattern}});
      break;
    default:
      if (!fallback.empty()) s.filter.Add(fallback);
      return s;
  }
  if (!sheetFilter.empty()) s.filter.Add(sheetFilter);
  return s;
}

}  // namespace counting_sheet_lists
