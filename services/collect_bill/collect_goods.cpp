// Goods lines of collect and sorting bills: the server groups them (plain path) or
// the client merges the collapsed lines of each order (collapse path).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/document_print.h"
#include "services/collect_bill/collect_bill.h"

namespace {

// The collapse procedure's failure code, kept apart from database errors: both
// bills show its message, the sorting groups from their own loader.
struct CollapseRefused : std::runtime_error {
  CollapseRefused() : std::runtime_error("collapse refused") {}
};

std::string CollectOrderBy(int kind) {
  switch (kind) {
    case 1: return " ORDER BY TradeGoodsNO ASC";
    case 2: return " ORDER BY SpecBarcode ASC";
    case 3: return " ORDER BY Barcode ASC";
    case 4: return " ORDER BY TradeGoodsName ASC";
    case 5: return " ORDER BY PositionsPriority DESC,PositionsName ASC";
    default: return " ORDER BY PositionsName ASC";
  }
}

const char* CollectSortKey(int kind) {
  switch (kind) {
    case 1: return "TradeGoodsNO";
    case 2: return "SpecBarcode";
    case 3: return "Barcode";
    case 4: return "TradeGoodsName";
    default: return "PositionsName";
  }
}

std::u16string CollectKeyText(const CollectGoodsRow& row, const char* key) {
  const json::value v = GetJsonRowField(key, row);
  return v.is_string() ? qv::WideToUtf16(v.get_chars()) : std::u16string();
}

std::wstring CollectValueText(const json::value& v) {
  if (v.is_string()) return v.get_chars();
  if (v.is_undefined() || v.is_null()) return {};
  return v.to_string();
}

decimal CollectDecimalOf(const json::value& v) {
  const std::wstring text = CollectValueText(v);
  return decimal::IsDecimal(text) ? decimal(text) : decimal(0);
}

std::string CollectIdList(const std::vector<int>& ids) {
  return "(" + JoinIntsA(",", ids) + ")";
}

// The statement text with its marker replaced; the collapse table names the
// position's priority "Priority".
std::string CollectGoodsSql(const char* key, const std::vector<int>& ids, const std::string& clause, bool collapse) {
  const std::string sql = ResolveSql(key);
  if (!collapse) return ReplaceWhereMarker(sql, CollectIdList(ids) + clause);
  std::string out = ReplaceWhereMarker(sql, clause);
  static const std::string kFrom = "PositionsPriority", kTo = "Priority";
  for (std::size_t at = 0; (at = out.find(kFrom, at)) != std::string::npos; at += kTo.size())
    out.replace(at, kFrom.size(), kTo);
  return out;
}

CollectGoodsRows CollectQueryRows(soci::session& s, const std::string& sql) {
  CollectGoodsRows rows;
  ForEachRow(sql, s, [&](const soci::row& r) {
    rows.push_back(RowToPrintMap(r));
    return true;
  });
  return rows;
}

void NumberCollectRows(CollectGoodsRows& rows) {
  int seq = 0;
  for (CollectGoodsRow& row : rows) SetJsonRowField("SeqNO", row, json::value(++seq));
}

// Procedure, result code and query on one session: the temporary table and the
// code variable belong to it.
CollectGoodsRows CollapseOneOrder(soci::session& s, int tradeId, const std::string& sql) {
  ExecuteWithValues(s, "CALL SP_TRADE_COLLAPSE_GOODS(@ResultCode, @ErrorMsg, :TradeID)", {db::SqlValue(tradeId)});
  long long code = 0;
  ForEachRow("SELECT @ResultCode", s, [&](const soci::row& r) {
    code = db::CellInt(r, 0, 0);
    return false;
  });
  if (code != 0) throw CollapseRefused();
  return CollectQueryRows(s, sql);
}

std::wstring TwoPlaces(const decimal& d) {
  return d.ToWString(2);
}

CollectGoodsRows LoadCollapsedGoods(const std::vector<int>& ids, const std::string& clause, bool sorting) {
  soci::session& s = *CreateDbConnection();
  const int kind = ReadGoodsSortKind();
  const std::string sql = CollectGoodsSql(
      sorting ? "trade_print__tradegoods_fits_singlecollect" : "trade_print__tradegoods_fits_collect", ids, clause,
      true);
  std::map<int, CollectGoodsRow> bySpec;
  int place = 0;
  for (int id : ids) {
    ++place;
    for (CollectGoodsRow& row : CollapseOneOrder(s, id, sql)) {
      const int spec = static_cast<int>(CollectDecimalOf(GetJsonRowField("SpecID", row)).Round().ToInt());
      auto it = bySpec.find(spec);
      if (sorting) {
        const int n = CollectDecimalOf(GetJsonRowField("SumCount", row)).Round().ToInt();
        const std::wstring entry = L"[" + std::to_wstring(place) + L"]x" + std::to_wstring(n);
        if (it == bySpec.end()) {
          SetJsonRowField("Distribute", row, json::value(entry));
          SetJsonRowField("SumCount", row, json::value(n));
          bySpec.emplace(spec, row);
        } else {
          CollectGoodsRow& kept = it->second;
          SetJsonRowField("Distribute", kept,
                          json::value(CollectValueText(GetJsonRowField("Distribute", kept)) + L", " + entry));
          SetJsonRowField("SumCount", kept,
                          json::value(CollectDecimalOf(GetJsonRowField("SumCount", kept)).Round().ToInt() + n));
        }
      } else if (it == bySpec.end()) {
        for (const char* f : {"SumCount", "SellTotal"})
          SetJsonRowField(f, row, json::value(TwoPlaces(CollectDecimalOf(GetJsonRowField(f, row)))));
        bySpec.emplace(spec, row);
      } else {
        for (const char* f : {"SumCount", "SellTotal"})
          SetJsonRowField(
              f, it->second,
              json::value(TwoPlaces(CollectDecimalOf(GetJsonRowField(f, it->second)) + CollectDecimalOf(GetJsonRowField(f, row)))));
      }
    }
  }
  CollectGoodsRows rows;
  rows.reserve(bySpec.size());
  for (auto& [spec, row] : bySpec) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [kind, sorting](const CollectGoodsRow& a, const CollectGoodsRow& b) {
    return sorting ? CompareSortingGoods(kind, a, b) : CompareCollectGoods(kind, a, b);
  });
  NumberCollectRows(rows);
  return rows;
}

bool UseCollapsePath() {
  return BasicTools::GetSysConfigInt("trade_print_bprint_orignal_tradegoods_info") != 0;
}

}  // namespace

int ReadGoodsSortKind() {
  int kind = 0;
  ForEachRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_SortBillSort'", *CreateDbConnection(),
             [&](const soci::row& r) {
               kind = std::atoi(db::CellText(r, 0).c_str());
               return false;
             });
  return kind;
}

std::string CollectOrderClause(int kind) {
  return " GROUP BY GoodsID, SpecID" + CollectOrderBy(kind);
}

std::string SortingOrderClause(int kind) {
  return " GROUP BY vt.SpecID,vt.WareHouseID" + CollectOrderBy(kind);
}

std::string BatchSortingOrderClause(int kind) {
  return " GROUP BY vt.SpecID" + CollectOrderBy(kind);
}

int ReadSortingGroupSize() {
  std::string value;
  soci::indicator ind = soci::i_null;
  try {
    LocalConfigSession() << "select value from config where key='trade_SortbillIncludeSendCount'",
        soci::into(value, ind);
  } catch (const std::exception&) {
    return 0;
  }
  return ind == soci::i_ok ? std::atoi(value.c_str()) : 0;
}

std::vector<std::vector<int>> CutSortingBatches(const std::vector<int>& ids, int n) {
  std::vector<std::vector<int>> batches;
  std::vector<int> batch;
  for (int id : ids) {
    batch.push_back(id);
    if (n > 0 && static_cast<int>(batch.size()) == n) {
      batches.push_back(std::move(batch));
      batch.clear();
    }
  }
  if (!batch.empty()) batches.push_back(std::move(batch));
  return batches;
}

bool CompareCollectGoods(int kind, const CollectGoodsRow& left, const CollectGoodsRow& right) {
  const char* key = CollectSortKey(kind);
  return CollectKeyText(left, key) < CollectKeyText(right, key);
}

bool CompareSortingGoods(int kind, const CollectGoodsRow& left, const CollectGoodsRow& right) {
  return CompareCollectGoods(kind, left, right);
}

bool LoadCollectGoods(const std::vector<int>& ids, CollectGoodsRows* rows) {
  rows->clear();
  try {
    const int kind = ReadGoodsSortKind();
    const std::string clause = CollectOrderClause(kind);
    if (UseCollapsePath()) {
      *rows = LoadCollapsedGoods(ids, clause, false);
    } else {
      *rows = CollectQueryRows(*CreateDbConnection(), CollectGoodsSql("trade_print__tradegoods_collect", ids, clause, false));
      NumberCollectRows(*rows);
    }
  } catch (const std::exception&) {
    rows->clear();
    ShowMessage(false, kCollectGoodsLoadFailed, nullptr);
    return false;
  }
  return true;
}

bool LoadSortingGoods(const std::vector<int>& ids, const std::string& clause, CollectGoodsRows* rows) {
  rows->clear();
  try {
    // the server's distribution text reads the print orders stored here
    int place = 0;
    for (int id : ids)
      ExecuteSql("trade_print__printed_singlecollect_printorder", {db::SqlValue(++place), db::SqlValue(id)});
    if (UseCollapsePath()) {
      *rows = LoadCollapsedGoods(ids, clause, true);
    } else {
      *rows = CollectQueryRows(*CreateDbConnection(),
                        CollectGoodsSql("trade_print__tradegoods_singlecollect", ids, clause, false));
      NumberCollectRows(*rows);
    }
  } catch (const CollapseRefused&) {
    rows->clear();
    ShowMessage(false, kCollectGoodsLoadFailed, nullptr);
    return false;
  } catch (const std::exception&) {
    rows->clear();
    return false;
  }
  return true;
}

bool LoadSortingGroups(const std::vector<int>& ids, SortingGroupMap* groups) {
  groups->clear();
  try {
    const int n = ReadSortingGroupSize();
    const std::string clause = SortingOrderClause(ReadGoodsSortKind());
    int index = 0;
    for (const std::vector<int>& batch : CutSortingBatches(ids, n)) {
      SortingGroup group;
      group.index = index;
      group.collectNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");
      if (!LoadSortingGoods(batch, clause, &group.rows)) {
        groups->clear();
        return false;
      }
      (*groups)[index++] = std::move(group);
    }
  } catch (const std::exception&) {
    groups->clear();
    ShowMessage(false, L"网络错误，请重试", nullptr);
    return false;
  }
  return true;
}
