#include "orders/common/goods_condition_set.h"

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"

namespace {

const char* GoodsCondExcludeOp(int type) {
  switch (type) {
    case 0:
      return " OR  SellCount <>";
    case 1:
      return " OR  SellCount <";
    case 2:
      return " OR  SellCount >";
    default:
      return nullptr;
  }
}

const char* GoodsCondIncludeOp(int type) {
  switch (type) {
    case 0:
      return " AND  SellCount=";
    case 1:
      return " AND  SellCount>=";
    case 2:
      return " AND  SellCount<=";
    default:
      return nullptr;
  }
}

}  // namespace

GoodsConditionQuery BuildGoodsConditionQuery(const GoodsConditionSet& set, GoodsConditionDesk desk) {
  GoodsConditionQuery q;
  const bool anyRow = set.condition == 1;
  const bool only = set.onlyinclude == 1;
  const bool review = desk == GoodsConditionDesk::ReviewDesk;
  const std::string status = review ? "2" : desk == GoodsConditionDesk::PreOrders ? "1" : "5";
  const std::string n = std::to_string(set.rows.size());

  std::string exclude, include;
  bool first = true;
  for (const auto& [specId, row] : set.rows) {
    const char* out = GoodsCondExcludeOp(row.GoodsType);
    const char* in = GoodsCondIncludeOp(row.GoodsType);
    if (!out || !in) {
      q.refusal = L"请选择数量条件类型";
      return q;
    }
    if (!first) {
      exclude += " AND ";
      include += " OR ";
    }
    first = false;
    if (specId >= 1) {
      exclude += "( SpecID <> " + std::to_string(specId);
      include += "( SpecID= " + std::to_string(specId);
    }
    exclude += out + std::to_string(row.GoodsCount) + ")";
    include += in + std::to_string(row.GoodsCount) + ")";
  }

  const std::string from =
      " FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID ";
  if (anyRow && only) {
    q.sql = review ? "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT tg.tradeid ,1" : "SELECT tg.tradeid";
    q.sql += from + "WHERE TradeStatus=" + status + " AND tg.TradeID NOT IN (SELECT tg.TradeID" + from +
             "WHERE (" + exclude + ")  AND TradeStatus=" + status + " ) GROUP BY tg.TradeID ORDER BY NULL";
  } else {
    q.sql = review ? "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT DISTINCT(tg.tradeid),1"
                   : "SELECT DISTINCT(tg.tradeid)";
    q.sql += from + "WHERE(" + include + ")  AND TradeStatus=" + status;
    if (!anyRow && !only && set.rows.size() > 1)
      q.sql += " GROUP BY tg.TradeID HAVING COUNT(SpecID) >=" + n + " ORDER BY NULL ";
    else if (!anyRow && only)
      q.sql +=
          " AND GoodsTypeCount = " + n + " GROUP BY tg.TradeID HAVING COUNT(SpecID) =" + n + " ORDER BY NULL ";
  }
  if (review) q.sql += " ON DUPLICATE KEY UPDATE nCount = nCount+1";
  return q;
}

std::vector<int> FindGoodsConditionOrders(const std::string& sql) {
  std::vector<int> ids;
  ForEachServerRow(sql, [&](const soci::row& r) {
    ids.push_back(static_cast<int>(db::CellInt(r, 0)));
    return true;
  });
  return ids;
}

std::wstring GoodsConditionInfoText(std::size_t rows) {
  if (rows == 0) return L"（未选择货品）";
  return L"已经选择" + std::to_wstring(rows) + L"个货品";
}

const wchar_t* GoodsConditionButtonText(std::size_t rows) {
  return rows == 0 ? L"选择" : L"查看";
}
