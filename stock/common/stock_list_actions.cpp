/*
 * Carries out the actions of the stock lists on the rows a user has highlighted or ticked: record
 * windows, a quick stock count, remarks, flags, export and row colours. The single-row actions
 * take the SKU id from the row's rec_id and stop with a message when there is none. The sales
 * records first gather the matching orders in a temporary table of the thread's database session,
 * then open a detail window. Remark and flag changes run through GuardedChange with a query that
 * reads the result back, and the page's rows change only once the outcome counts as saved. Export,
 * column removal and totals share one table of rights, so they agree on what a user may not see.
 */
#include "stock/common/stock_list_actions.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <set>
#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/record_flag.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/goods_queries.h"
#include "services/list_export/list_export.h"
#include "services/list_export/withheld_columns.h"
#include "services/money_utils/money_lists.h"
#include "services/stock_utils/stock_logs.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace stock_list_actions {
namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

element FirstRow(const element& list, const wchar_t* selector) {
  return list ? list.find_first(selector) : element();
}
// Takes a highlighted row or one ticked through its check attribute, whichever comes first in the
// list; FirstSelected ignores the ticks.
element FirstMarked(const element& list) { return FirstRow(list, L"tr:checked,tr[check=1]"); }
element FirstSelected(const element& list) { return FirstRow(list, L"tr:checked"); }

std::wstring MonthStart() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  wchar_t buf[16];
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 give "2025-03-01". The ten characters
  // and the terminator fit the buffer of 16.
  std::swprintf(buf, 16, L"%4d-%02d-01", tm.tm_year + 1900, tm.tm_mon + 1);
  return buf;
}

// `begin` is always overwritten with the first day of the current month, while `end` goes to the
// picker as the caller left it. False means no period was chosen, and the callers then stop.
bool AskPeriod(win::HWND owner, const wchar_t* title, std::wstring& begin, std::wstring& end) {
  begin = MonthStart();
  return BasicTools::SelectDateTime(title, owner, begin, end);
}

}  // namespace

// True only when the detail window ends with 1. A double click forbidden by the setting, a failure
// and any other result all give false.
bool OpenGoodsDetail(win::HWND owner, const element& row) {
  try {
    // Read once and kept for the life of the process, so a changed setting takes effect after a
    // restart. If the read throws, the static stays uninitialised and the next call tries again.
    static const int forbidden = BasicTools::GetSysConfigInt("stock_forbiden_dblclick_showgoodsdetail");
    if (forbidden) return false;
    int goodsId = row.get_attribute_int(L"data-GoodsID", 0);
    return RunWindowModalByName("GoodsDetailWindow", owner, &goodsId, nullptr) == 1;
  } catch (const std::exception&) {
    Tell(owner, kNetworkError);
    return false;
  }
}

// Opens the quick count for the first marked SKU, then binds its row again from the statement
// `rowKey`. Once the count window has ended with 1 the answer is true, even if the row could not
// be read again, because the count itself is done.
bool FastPd(win::HWND owner, const element& list, int warehouseId, const char* rowKey,
            const std::function<void()>& beforeRead) {
  const element row = FirstMarked(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) {
    Tell(owner, L"请选中要盘点的货品");
    return false;
  }
  json::value param = json::value::make_map();
  // Type 1 goes with a WarehouseID; type 0 means no warehouse was given, and the member is then
  // left out.
  param.set_item("type", json::value(warehouseId > 0 ? 1 : 0));
  param.set_item("GoodsID", json::value(row.get_attribute_int(L"data-GoodsID", 0)));
  param.set_item("SpecID", json::value(specId));
  if (warehouseId > 0) param.set_item("WarehouseID", json::value(warehouseId));
  if (RunWindowModalByName("StockFastPdWindow", owner, &param, nullptr) != 1) return false;
  try {
    // Runs before the statement, for whatever the caller has to prepare for it.
    if (beforeRead) beforeRead();
    const std::wstring sel = L"tr[rec_id=\"" + std::to_wstring(specId) + L"\"]";
    // Looked up by id after `beforeRead`, not taken from `row`, so a list changed in between still
    // yields the row now on the page. It may be gone, which the callback checks.
    const element shown = list.find_first(sel.c_str());
    // The order matters: the SKU id is the first value, and the warehouse id follows only when
    // there is one. The statement behind `rowKey` has to take them that way.
    db::SqlValues values{db::SqlValue(specId)};
    if (warehouseId > 0) values.push_back(db::SqlValue(warehouseId));
    ForEachServerRow(
        rowKey,
        [&](const soci::row& r) {
          if (!shown) return false;
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          BindRowFields(fields, rowKey, r, shown, dataColumns);
          return false;
        },
        values);
  } catch (const std::exception&) {
    Tell(owner, kNetworkError);
  }
  return true;
}

// Fills the session's tmp_sell_tradeid with the orders that contain the SKU. An empty `begin`
// means no time limit, and `end` is then ignored; otherwise both ends of the period are included.
// The table exists only on the connection of `s`, so whatever reads it must use the same session.
void CollectSalesTrades(soci::session& s, int specId, const std::wstring& begin, const std::wstring& end) {
  ExecuteWithValues(s,
                    "CREATE TEMPORARY TABLE IF NOT EXISTS  tmp_sell_tradeid(TradeID INT,TradeTime TIMESTAMP ,PRIMARY "
                    "KEY(TradeID),INDEX IDX_TradeTime(TradeTime))");
  // The table outlives the call, since it is only created when absent. Without this step the
  // orders of the SKU looked at before would stay in it.
  ExecuteWithValues(s, "TRUNCATE TABLE tmp_sell_tradeid");
  // An order holding the SKU on several lines is one order.
  if (begin.empty()) {
    // TradeID is the primary key, so IGNORE drops the repeats that the join yields for such an
    // order instead of failing on them.
    ExecuteWithValues(s,
                      "INSERT IGNORE INTO tmp_sell_tradeid (TradeID, TradeTime) SELECT t.TradeID, t.TradeTime FROM "
                      "g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE tg.SpecID=:SpecID",
                      {db::SqlValue(specId)});
    return;
  }
  ExecuteWithValues(s,
                    "INSERT IGNORE INTO tmp_sell_tradeid (TradeID, TradeTime) SELECT t.TradeID, t.TradeTime FROM "
                    "g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE tg.SpecID=:SpecID "
                    "AND t.TradeTime BETWEEN :start AND :end",
                    {db::SqlValue(specId), db::SqlValue(qv::WideToUtf8(begin)), db::SqlValue(qv::WideToUtf8(end))});
}

// Asks for a period, gathers the SKU's orders in it and shows them, narrowed to one warehouse when
// `warehouseId` is above 0. The orders are gathered before the window opens, and a failure there
// ends the action.
void TradeRecord(win::HWND owner, const element& list, int warehouseId) {
  if (BasicTools::RefuseHeavyQueryInBusinessHours(owner)) return;
  const element row = FirstMarked(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) return Tell(owner, L"请选中要查看的货品");
  std::wstring begin, end;
  if (!AskPeriod(owner, L"选择查看销售明细账的时间段", begin, end)) return;
  const element name = row.find_first(L"[field='GoodsName']");
  const std::wstring title = L"查看销售明细账:" + (name ? name.text() : std::wstring());
  try {
    CollectSalesTrades(*CreateDbConnection(), specId, begin, end);
  } catch (const std::exception&) {
    return Tell(owner, L"网络错误，请重试!");
  }
  db::SqlFilter filter;
  // The filter opens with WHERE and uses the aliases tg and t, so the statement it is added to
  // must define both and have no WHERE of its own before that point.
  filter.Add(" WHERE tg.SpecID=:SpecID", {{"SpecID", db::SqlValue(specId)}});
  if (warehouseId > 0) filter.Add(" AND t.WarehouseID=:WarehouseID", {{"WarehouseID", db::SqlValue(warehouseId)}});
  MoneyUtils::OpenCommonDetailWindow(
      title,
      [](int tradeId, win::HWND window) {
        RunWindowModalByName("TradeDetailWindow", window, &tradeId, nullptr);
        return 1;
      },
      owner, "stock_all__trade_record", filter.ToValue());
}

// Differs from TradeRecord in asking for no period: the empty dates make CollectSalesTrades take
// the SKU's orders of all time, and the warehouse is always part of the filter.
void TradeRecordInWarehouse(win::HWND owner, const element& list, int warehouseId) {
  if (BasicTools::RefuseHeavyQueryInBusinessHours(owner)) return;
  const element row = FirstMarked(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) return Tell(owner, L"请选中要查看的货品");
  const element name = row.find_first(L"[field='GoodsName']");
  const std::wstring title = L"查看销售明细账:" + (name ? name.text() : std::wstring());
  try {
    CollectSalesTrades(*CreateDbConnection(), specId, L"", L"");
  } catch (const std::exception&) {
    return Tell(owner, L"网络错误，请重试!");
  }
  db::SqlFilter filter;
  filter.Add(" WHERE tg.SpecID=:SpecID AND t.WarehouseID=:WarehouseID",
             {{"SpecID", db::SqlValue(specId)}, {"WarehouseID", db::SqlValue(warehouseId)}});
  MoneyUtils::OpenCommonDetailWindow(
      title,
      [](int tradeId, win::HWND window) {
        RunWindowModalByName("TradeDetailWindow", window, &tradeId, nullptr);
        return 1;
      },
      owner, "stock_warehouse__trade_record", filter.ToValue());
}

void PurchaseRecordInWarehouse(win::HWND owner, const element& list, int warehouseId, bool onWay) {
  const element row = FirstSelected(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) return Tell(owner, L"请选中要查看的货品");
  db::SqlFilter filter;
  // The SKU's alias depends on the statement: pod for goods on their way, pad otherwise. The
  // leading AND needs a WHERE already there. FIND_IN_SET looks for the warehouse in the order's
  // comma-separated list: 3 in "1,3,7" gives 2, which counts as true, and 4 gives 0.
  filter.Add(std::string(onWay ? " AND pod.SpecID=:SpecID" : " AND pad.SpecID=:SpecID") +
                 " AND FIND_IN_SET(" + std::to_string(warehouseId) + ", o.WarehouseIDList)",
             {{"SpecID", db::SqlValue(specId)}});
  MoneyUtils::OpenCommonDetailWindow(
      L"采购明细",
      [](int orderId, win::HWND window) {
        BasicTools::OpenDocumentByType(2, window, orderId);
        return 1;
      },
      owner, onWay ? "stock_warehouse__purchase_onway_record" : "stock_warehouse__purchase_record", filter.ToValue());
}

void StockInOutRecord(win::HWND owner, const element& list, int warehouseId) {
  if (BasicTools::RefuseHeavyQueryInBusinessHours(owner)) return;
  const element row = FirstSelected(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) return Tell(owner, L"请选中要查看的货品");
  std::wstring begin, end;
  if (!AskPeriod(owner, L"选择出入库记录的时间段", begin, end)) return;
  // A warehouse id of 0 or below means all warehouses.
  if (warehouseId > 0)
    StockUtils::ShowStockInOutDetail(owner, specId, warehouseId, begin, end);
  else
    StockUtils::ShowStockInOutDetailAllWarehouses(owner, specId, begin, end);
}

void PurchaseRecord(win::HWND owner, const element& list) {
  const element row = FirstSelected(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) return Tell(owner, L"请选中要查看的货品");
  MoneyUtils::OpenCommonDetailWindow(
      L"采购明细",
      [](int orderId, win::HWND window) {
        BasicTools::OpenDocumentByType(2, window, orderId);
        return 1;
      },
      owner, "stock_all__purchase_record", json::value(std::to_wstring(specId)));
}

// Returns false without touching the database when the text is unchanged, and true after the
// commit. The log line tells adding from changing by whether the old remark was empty.
bool WriteSpecRemark(soci::session& s, int specId, int goodsId, const std::wstring& specBarcode,
                     const std::wstring& oldRemark, const std::wstring& remark) {
  if (remark == oldRemark) return false;
  CTransactionGuard guard(&s);
  ExecuteWithValues(s, "UPDATE g_goods_goodsspec SET SpecRemark=:SpecRemark WHERE SpecID=:SpecID ",
                    {db::SqlValue(qv::WideToUtf8(remark)), db::SqlValue(specId)});
  GoodsUtils::InsertGoodsEditLog(
      goodsId, L"商家编码：" + specBarcode + (oldRemark.empty() ? L"添加备注为：" : L"修改备注为：") + remark);
  // Reached only when both the update and the log entry went through without an exception.
  guard.Commit();
  return true;
}

void SpecRemark(win::HWND owner, const element& list) {
  const element row = FirstSelected(list);
  const int specId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (specId <= 0) return Tell(owner, L"请选中要添加备注的货品");
  // The old remark comes from the row's attribute, not from the database; it decides whether there
  // is anything to write and how the log words it.
  const std::wstring old = row.get_attribute(L"data-SpecRemark", L"");
  std::wstring remark = old;
  if (!PromptText(remark, L"备注内容", owner, L"修改备注", old.c_str(), 1, nullptr)) return;
  const int goodsId = row.get_attribute_int(L"data-GoodsID", 0);
  // The attribute occurs in two spellings; the second is read only when the first is absent.
  const std::wstring barcode = row.get_attribute(L"data-SpecBarCode", row.get_attribute(L"data-SpecBarcode", L""));
  // Starts as true and is assigned only when WriteSpecRemark returns. A write cut off by an
  // exception therefore does not pass for "nothing to change".
  bool written = true;
  const db::GuardedResult r = db::GuardedChange(
      "spec remark", [&] { written = WriteSpecRemark(*CreateDbConnection(), specId, goodsId, barcode, old, remark); },
      [&] {
        std::wstring stored;
        soci::indicator ind = soci::i_null;
        int id = specId;
        RunSql(*CreateDbConnection(), "SELECT SpecRemark FROM g_goods_goodsspec WHERE SpecID=:SpecID"),
            soci::into(stored, ind), soci::use(id);
        // A NULL remark counts as not stored, and so does a missing row, because the indicator
        // starts as null.
        return ind == soci::i_ok && stored == remark;
      });
  // The user confirmed the old text: nothing was written, so no message is shown.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && !written) return;
  if (stock_saves::TellSaveOutcome(owner, r, L"", L"网络中断，备注未保存，已重新连接，请重新修改", L"添加备注失败") !=
      stock_saves::SaveTold::kSaved)
    return;
  if (element cell = row.find_first(L"[field=SpecRemark]")) cell.set_text(remark.c_str());
  // Kept in step with the cell, because the next edit takes its old remark from this attribute.
  row.set_attribute(L"data-SpecRemark", remark.c_str());
}

// Writes one flag for many records in a single statement: ids 5 and 7 with flag 2 give
// "(5,2),(7,2)". A record that already has a row gets the new flag through the duplicate-key
// clause. Without ids the statement would have no values, hence the early return.
void WriteFlags(soci::session& s, const std::vector<int>& recIds, int flag) {
  if (recIds.empty()) return;
  std::string sql = "INSERT INTO g_stock_spec (RecID,FlagID) VALUES ";
  for (std::size_t i = 0; i < recIds.size(); ++i)
    sql += (i ? ",(" : "(") + std::to_string(recIds[i]) + "," + std::to_string(flag) + ")";
  sql += " ON DUPLICATE KEY UPDATE RecID=VALUES(RecID),FlagID=VALUES(FlagID)";
  ExecuteWithValues(s, sql);
}

// Flags every highlighted or ticked row, asking first when there are two or more. Flag 0 takes the
// mark away: the rows turn white and lose their title.
void SetFlag(win::HWND owner, const element& list, int flag) {
  std::vector<element> rows;
  if (list)
    for (const element& r : list.select_all(L"tr:checked,tr[check=1]")) rows.push_back(r);
  if (rows.empty()) return Tell(owner, L"请选择要标记的记录");
  if (rows.size() >= 2 &&
      !stock_lines::Ask(owner, L"确定要对选中的 " + std::to_wstring(rows.size()) + L" 个订单修改标记?"))
    return;
  std::vector<int> recIds;
  for (const element& r : rows) recIds.push_back(r.get_attribute_int(L"data-RecID", 0));
  const db::GuardedResult r = db::GuardedChange(
      "stock flags", [&] { WriteFlags(*CreateDbConnection(), recIds, flag); },
      [&] {
        // Starts at -1, so a query that delivers no number is not taken for "no row differs".
        long long n = -1;
        std::string ids;
        for (int id : recIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        int f = flag;
        RunSql(*CreateDbConnection(),
               "SELECT COUNT(*) FROM g_stock_spec WHERE RecID IN (" + ids + ") AND IFNULL(FlagID, 0)<>:FlagID"),
            soci::into(n), soci::use(f);
        return n == 0;
      });
  if (stock_saves::TellSaveOutcome(owner, r, L"", L"网络中断，标记未保存，已重新连接，请重试",
                                   L"修改失败,请重新尝试") != stock_saves::SaveTold::kSaved) {
    // The flags as stored, whatever this change did.
    if (r.outcome != db::GuardedOutcome::kFailed && list) list.xcall("refresh", {});
    return;
  }
  try {
    // Flag 0 has no stored colour or name to fetch, so the look-up is skipped.
    const RecordFlag f = flag != 0 ? BasicTools::GetRecordFlag(flag) : RecordFlag{};
    for (element row : rows) {
      row.set_style_attribute(L"background-color", flag != 0 ? f.BgColor.c_str() : L"#ffffff");
      row.set_attribute(L"title", flag != 0 ? f.FlagName.c_str() : L"");
      row.set_attribute(L"data-FlagID", std::to_wstring(flag).c_str());
    }
  } catch (const std::exception&) {
    // Stored; only the colour could not be read.
  }
}

// Pairs each right with the list fields it covers; one right can cover several, as pricecost does
// for PriceCost and TotalPrice. A new restricted column belongs in this table, which serves the
// page, the export and the totals alike.
std::vector<std::wstring> FieldsHiddenByRights(const element& list, const wchar_t* rightsPrefix) {
  static const std::vector<ListExport::ColumnRight> kRights = {
      {L"pricedetail", {L"SpecPriceDetail"}},
      {L"pricepurchase", {L"SpecPricePurchase"}},
      {L"pricecost", {L"PriceCost", L"TotalPrice"}},
      {L"speclastpurchaseprice", {L"SpecLastPurchasePrice"}},
      {L"SpecPriceWholesale", {L"SpecPriceWholesale"}},
      {L"sndcount", {L"SndCount"}},
      {L"ordercount", {L"OrderCount"}},
      {L"onwaycount", {L"OnwayCount"}},
      {L"unpaycount", {L"UnpayCount"}},
      {L"sellcountall", {L"SellCountAll"}},
      {L"sellcount30", {L"SellCount30"}},
      {L"sellcount14", {L"SellCount14"}},
      {L"sellcount7", {L"SellCount7"}},
      {L"sellcount", {L"SellCount"}},
  };
  return ListExport::FieldsHiddenByRights(list, rightsPrefix, kRights);
}

void LeaveOutHiddenFields(element list, const wchar_t* rightsPrefix) {
  ListExport::WithholdColumns(list, FieldsHiddenByRights(list, rightsPrefix));
}

// Derives the hidden totals from the hidden columns, so a user without the SndCount column does
// not get TotalSndCount either. The field names must match those in FieldsHiddenByRights letter
// for letter, as the comparison respects case.
std::vector<std::string> TotalsHiddenByRights(const element& list, const wchar_t* rightsPrefix) {
  static const std::pair<const wchar_t*, const char*> kTotals[] = {
      {L"SpecPriceDetail", "TotalPriceDetail"}, {L"PriceCost", "TotalPriceCost"},
      {L"OrderCount", "TotalOrderCount"},       {L"SndCount", "TotalSndCount"},
      {L"OnwayCount", "TotalOnwayCount"},
  };
  std::vector<std::string> out;
  const std::vector<std::wstring> hidden = FieldsHiddenByRights(list, rightsPrefix);
  for (const auto& [field, total] : kTotals)
    if (std::find(hidden.begin(), hidden.end(), field) != hidden.end()) out.push_back(total);
  return out;
}

void ExportList(win::HWND owner, const element& list, const wchar_t* rightsPrefix) {
  if (!list) return;
  try {
    ListExport::ExportListOptions options;
    // The columns are named to the export itself, so the file leaves them out whatever the page
    // shows.
    options.leftOut = FieldsHiddenByRights(list, rightsPrefix);
    ListExport::ExportListData(list, owner, options, {});
  } catch (const std::exception&) {
    Tell(owner, kNetworkError);
  }
}

// Colours each row by the first rule that fits: no stock is red, below the alarm count pink, above
// the capacity yellow. With alarm 10 and capacity 100, a stock of 5 is pink and 120 yellow.
// Failures are swallowed, since only the colouring is lost.
void ColourWarehouseRows(const element& list) {
  try {
    for (element row : list.select_all(L"tr:not(.header)")) {
      if (!row.has_attribute(L"data-Stock")) continue;
      auto whole = [&](const wchar_t* attr) {
        const std::wstring t = Trim(row.get_attribute(attr, L""));
        // Cuts the fraction off, so "3.7" counts as 3 and "0.5" as 0; an empty attribute is 0 as
        // well.
        return t.empty() ? 0LL : static_cast<long long>(std::wcstod(t.c_str(), nullptr));
      };
      const long long stock = whole(L"data-Stock"), alarm = whole(L"data-AlarmCount"),
                      capacity = whole(L"data-Capacitycount");
      // Tested first, because a stock of 0 is usually below the alarm count too and would
      // otherwise turn pink.
      if (stock <= 0) {
        row.set_style_attribute(L"color", L"red");
        row.set_attribute(L"title", L"无库存");
      } else if (stock < alarm) {
        row.set_style_attribute(L"color", L"pink");
        row.set_attribute(L"title", L"低于警戒库存");
      } else if (capacity != 0 && stock > capacity) {
        row.set_style_attribute(L"color", L"yellow");
        row.set_attribute(L"title", L"高于容量库存");
      }
    }
  } catch (const std::exception&) {
  }
}

}  // namespace stock_list_actions
