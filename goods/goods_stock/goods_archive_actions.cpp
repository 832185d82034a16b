/*
 * Turns search modes and tree choices into a statement key with a bound value, and runs the
 * archive's server checks and changes as SQL. The binding functions touch no session: they return
 * a ListBind whose null key means there is no statement to run. The changing functions open a
 * CTransactionGuard on the caller's session, run their statements in a fixed order and call Commit
 * last, so a refusal or an exception on the way leaves the data as it was. Id lists are joined
 * into the SQL text as integers, while texts and single ids go in as bound values.
 */
#include "goods/goods_stock/goods_archive_actions.h"

#include <soci/soci.h>

#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace goods_stock {

namespace {

std::string ArchiveUtf8(const std::wstring& s) { return qv::WideToUtf8(s); }

// The first cell of the statement's first row as an integer; 0 without a row.
long long ArchiveFirstInt(soci::session& session, const std::string& sql, const db::SqlValues& values) {
  long long v = 0;
  // Returning false ends the reading after one row, and v keeps its 0 when the callback is never
  // called. Callers compare the result with 1 or 2, so for them no row and a zero mean the same.
  ForEachRow(sql, session, [&](const soci::row& r) {
    v = db::CellInt(r, 0);
    return false;
  }, values);
  return v;
}

// The ids become a filter on the given column, and that filter is the statement's one value. The
// column name goes into the filter as it is, so it has to match the table alias used in the
// statement behind the key.
ListBind ArchiveTreeBind(const char* key, const char* column, const std::vector<int>& ids) {
  db::SqlFilter f;
  f.AddIdList(column, ids);
  return {key, f.ToValue()};
}

}  // namespace

// Prepares both forms of the text and lets the mode pick one: modes 4, 11 and 12 compare the exact
// text, the other listed modes take the LIKE pattern. Modes without a case, such as 5 to 7, give a
// null key, which the caller must test before binding.
ListBind SearchBind(int mode, const std::wstring& text) {
  const json::value pattern(goods_pick::TypedLikePattern(text));
  const json::value exact(ArchiveUtf8(text));
  switch (mode) {
    case 1: return {"goods_mgr_get_byname", pattern};
    case 2: return {"goods_mgr_get_byno", pattern};
    case 3: return {"goods_mgr_get_byspec", pattern};
    case 4: return {"goods_mgr_get_bybarcode", exact};
    case 8: return {"goods_mgr_get_byremark", pattern};
    case 9: return {"goods_mgr_get_byspecbarcode", pattern};
    case 10: return {"goods_mgr_get_byshortname", pattern};
    case 11: return {"goods_mgr_get_platgoodsid", exact};
    case 12: return {"goods_mgr_get_platspecid", exact};
    default: return {};
  }
}

// Only the first id decides the case, and an empty list counts as 0, all goods. With {12, 15, 18}
// the first id is 12, so the class statement is bound with all three ids; with {-2} the list is
// bound with today's date text alone.
ListBind ClassBind(const std::vector<int>& ids, std::time_t now) {
  const int v = ids.empty() ? 0 : ids.front();
  auto text = [](const std::wstring& s) { return json::value(ArchiveUtf8(s)); };
  switch (v) {
    case 0: return {kAllGoods, {}};
    case -1: return {"goods_mgr__all_goodslist3", {}};
    case -2: return {"goods_mgr__all_goodslist8", text(GetTodayTextAt(now))};
    case -3: return {"goods_mgr__all_goodslist8", text(GetDateTextAt(-1, now))};
    // This statement takes two dates in one array, month start first and today second. Both come
    // from the same now, so the range can't straddle a midnight that passes between two clock
    // readings.
    case -4: {
      json::value both = json::value::make_array();
      both.append(text(GetMonthStartTextAt(now)));
      both.append(text(GetTodayTextAt(now)));
      return {"goods_mgr__all_goodslist9", both};
    }
    case -6: return {"goods_mgr__all_goodslist10", {}};
    case -7: return {"goods_mgr__goodslist_noscan", {}};
    default: break;
  }
  // Negative choices without a case above, -5 among them, end here with a null key, so a negative
  // first id is not used as a class id.
  if (v < 0) return {};
  return ArchiveTreeBind("goods_mgr__all_goodslist_byclass", "g.ClassID", ids);
}

// Follows the same first-id rule as ClassBind, but any negative id means goods without a brand.
// {7, 9} filters on both brands, and an empty list shows all goods.
ListBind BrandBind(const std::vector<int>& ids) {
  const int v = ids.empty() ? 0 : ids.front();
  if (v == 0) return {kAllGoods, {}};
  if (v < 0) return {"goods_mgr__all_goodslist_brandunknow", {}};
  return ArchiveTreeBind("goods_mgr__all_goodslist_bybrand", "g.BrandID", ids);
}

// The condition starts with AND because it is appended to a statement that already has a WHERE
// clause.
json::value LogFilter(int goodsId) {
  db::SqlFilter f;
  f.Add(" AND GoodsID=:GoodsID", {{"GoodsID", goodsId}});
  return f.ToValue();
}

// --- Delete -------------------------------------------------------------------------

namespace {

struct UsageCheck {
  const char* sql;
  const wchar_t* format;  // %s: the document number; packs name number and name
};

// In the order they run; each reads the using document's id and number. Shared locks
// on what they read keep a document from taking the goods up before the delete ends.
const UsageCheck kUsageChecks[] = {
    {"select g.GoodsID, g.GoodsNO, g.GoodsName from g_goods_fitdetail gfd  left join g_goods_goodsspec gs on "
     "gs.SpecID=gfd.SpecID  left join g_goods_goodslist g on gfd.FitID=g.GoodsID  where gs.GoodsID=:GoodsID LIMIT 1 "
     "LOCK IN SHARE MODE",
     nullptr},
    {"select t.TradeID, t.TradeNO from g_trade_goodslist tg  left join g_goods_goodsspec gs on gs.SpecID=tg.SpecID  "
     "left join g_trade_tradelist t on tg.TradeID=t.TradeID  where t.TradeStatus>0 and gs.GoodsID=:GoodsID LIMIT 1 "
     "LOCK IN SHARE MODE",
     L"订单[%s]包含该货品, 不能删除"},
    {"select sin.StockinID, sin.StockinNO from g_stock_stockindetail sid  left join g_goods_goodsspec gs on "
     "gs.SpecID=sid.SpecID  left join g_stock_stockin sin on sid.StockinID=sin.StockinID  where sin.Status>=0 and "
     "gs.GoodsID=:GoodsID LIMIT 1 LOCK IN SHARE MODE",
     L"入库单[%s]包含该货品, 不能删除"},
    {"select sout.StockoutID, sout.StockoutNO from g_stock_stockoutdetail sod  left join g_goods_goodsspec gs on "
     "gs.SpecID=sod.SpecID  left join g_stock_stockout sout on sod.StockoutID=sout.StockoutID  where sout.Status>=0 "
     "and gs.GoodsID=:GoodsID LIMIT 1 LOCK IN SHARE MODE",
     L"出库单[%s]包含该货品, 不能删除"},
    {"select pd.PdID, pd.PdNO from g_stock_pddetail pdd  left join g_goods_goodsspec gs on gs.SpecID=pdd.SpecID  "
     "left join g_stock_pd pd on pdd.PdID=pd.PdID  where pd.Status>=0 and gs.GoodsID=:GoodsID LIMIT 1 "
     "LOCK IN SHARE MODE",
     L"盘点单[%s]包含该货品, 不能删除"},
    {"select po.OrderID, po.OrderNO from g_purchase_orderdetail pod  left join g_goods_goodsspec gs on "
     "gs.SpecID=pod.SpecID  left join g_purchase_order po on pod.OrderID=po.OrderID  where po.CurStatus>=0 and "
     "gs.GoodsID=:GoodsID LIMIT 1 LOCK IN SHARE MODE",
     L"采购单[%s]包含该货品, 不能删除"},
};

// The order matters: the first three statements find the SKUs through g_goods_goodsspec, so they
// must run before the fourth empties it for this goods. Run later, they would match nothing and
// leave stock, position and barcode rows behind. Each statement takes the goods id as its single
// value.
const char* const kDeletes[] = {
    "delete from g_stock_spec where SpecID in (select SpecID from g_goods_goodsspec where GoodsID=:GoodsID)",
    "delete from g_stock_positions where SpecID in (select SpecID from g_goods_goodsspec where GoodsID=:GoodsID)",
    "delete from g_goods_barcode where SpecID in (select SpecID from g_goods_goodsspec where GoodsID=:GoodsID)",
    "delete from g_goods_goodsspec where GoodsID=:GoodsID",
    "delete from g_goods_goodslist where GoodsID=:GoodsID",
    "delete from g_api_specmatch where GoodsID=:GoodsID",
};

// Replaces the first %s by plain text search, not by printf formatting, so a percent sign inside
// the document number is kept as it is. A format without %s comes back unchanged.
std::wstring ArchiveFormat(const wchar_t* format, const std::wstring& number) {
  std::wstring out(format);
  const std::size_t at = out.find(L"%s");
  if (at != std::wstring::npos) out.replace(at, 2, number);
  return out;
}

}  // namespace

// Locks, checks and deletes within one transaction, and the row locks last until it ends. An id
// that matches no rows at all passes the checks, deletes nothing and returns empty, just as a real
// deletion does.
std::wstring DeleteGoods(soci::session& session, int goodsId) {
  CTransactionGuard guard(&session);
  // The goods and its SKUs are locked first: an editor or a document writer that
  // takes them up waits for this delete to end.
  for (const char* lock : {"SELECT GoodsID FROM g_goods_goodslist WHERE GoodsID=:GoodsID FOR UPDATE",
                           "SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=:GoodsID FOR UPDATE"})
    ForEachRow(lock, session, [](const soci::row&) { return true; }, {goodsId});
  // The checks stop at the first use found, so the user is told of one document even when several
  // list the goods. In the document checks the status condition stands in WHERE, which also drops
  // detail lines whose head row is missing, since a null status compares as not true.
  for (const UsageCheck& check : kUsageChecks) {
    std::wstring refusal;
    ForEachRow(check.sql, session, [&](const soci::row& r) {
      // An id below 1 is not taken as a use; refusal stays empty and the next check runs.
      if (db::CellInt(r, 0) < 1) return false;
      const std::wstring number = qv::Utf8ToWide(db::CellText(r, 1));
      // Only the pack check has a null format. It selects a third column, the name, which the
      // document checks don't have, so column 2 may be read in that branch alone.
      refusal = check.format ? ArchiveFormat(check.format, number)
                             : L"组合装[" + number + L"][" + qv::Utf8ToWide(db::CellText(r, 2)) + L"]包含该货品, 不能删除";
      return false;
    }, {goodsId});
    if (!refusal.empty()) return refusal;  // the guard rolls back: nothing was changed
  }
  for (const char* sql : kDeletes) ExecuteWithValues(session, sql, {goodsId});
  guard.Commit();
  return {};
}

// --- Stop ---------------------------------------------------------------------------

int CountStock(soci::session& session, const std::vector<int>& goodsIds, int sign) {
  // An empty list would produce IN(), which MySQL rejects as a syntax error.
  if (goodsIds.empty()) return 0;
  const std::string ids = JoinIntsA(",", goodsIds);
  // Counts joined g_stock_spec rows, so a SKU with two matching stock rows adds 2. A sign of 0
  // falls into the below-zero branch. Goods without stock rows have a null stock and drop out in
  // WHERE.
  return static_cast<int>(ArchiveFirstInt(session,
                                   "SELECT COUNT(1) AS RecordCount FROM g_goods_goodslist g  LEFT JOIN g_goods_goodsspec "
                                   "gs ON g.GoodsID=gs.GoodsID  LEFT JOIN g_stock_spec ss ON ss.specid=gs.specid  WHERE "
                                   "g.GoodsID IN(" + ids + ") and stock" + (sign > 0 ? ">0" : "<0") + " LIMIT 1",
                                   {}));
}

void StopGoods(soci::session& session, const std::vector<int>& goodsIds, int operatorId) {
  if (goodsIds.empty()) return;
  const std::string ids = JoinIntsA(",", goodsIds);
  // The stop and its log rows stand or fall together.
  CTransactionGuard guard(&session);
  ExecuteWithValues(session, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN(" + ids + ")");
  // Selecting from g_goods_goodslist instead of listing values gives a log row only to ids that
  // exist, all stamped by the server's clock. Goods that were already stopped get a row too.
  ExecuteWithValues(session,
                    "INSERT INTO g_goods_editlog(GoodsID, OperatorID, OperatorTime, Summary) SELECT GoodsID, "
                    ":OperatorID, NOW(), :Summary FROM g_goods_goodslist WHERE GoodsID IN(" + ids + ") ORDER BY GoodsID",
                    {operatorId, L"停用货品"});
  guard.Commit();
}

// --- Convert to a pack ----------------------------------------------------------------

std::wstring FitConversionRefusal(soci::session& session, int goodsId) {
  // Zero or one SKU passes; two or more refuse before the membership query is run.
  if (ArchiveFirstInt(session, "select count(1) from g_goods_goodsspec where GoodsID=:GoodsID ", {goodsId}) >= 2)
    return L"该货品的规格超过一个, 不能将其修改为组合装";
  // Reads just the first FitID found. Without any pack row the helper gives 0, which is below 1,
  // so the conversion is allowed.
  if (ArchiveFirstInt(session,
               "select FitID from g_goods_fitdetail gfd left join g_goods_goodsspec gs on gfd.SpecID=gs.SpecID where "
               "gs.GoodsID=:GoodsID ",
               {goodsId}) >= 1)
    return L"该货品已经是某个组合装的一部分, 不能将其修改为组合装";
  return {};
}

// Statuses 0 and 11 don't count as open. FitConversionRefusal does not include this test, so a
// caller that needs both must ask for both.
bool HasOpenOrderLine(soci::session& session, int goodsId) {
  return ArchiveFirstInt(session,
                  "SELECT tg.RecID FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID "
                  "WHERE tg.GoodsID=:GoodsID AND tt.TradeStatus NOT IN (0,11) ORDER BY tg.RecID LIMIT 1",
                  {goodsId}) >= 1;
}

// --- Providers ------------------------------------------------------------------------

void AddProviders(soci::session& session, const std::vector<int>& goodsIds, const std::vector<int>& providerIds) {
  // Ids of 0 or below are dropped first, so {0, 7, -1} becomes the list "7". If nothing is left,
  // or no provider is given, no transaction is opened.
  std::vector<int> ids;
  for (int id : goodsIds)
    if (id > 0) ids.push_back(id);
  if (ids.empty() || providerIds.empty()) return;
  const std::string list = JoinIntsA(",", ids);
  CTransactionGuard guard(&session);
  // One statement per provider covers all the goods at once, so three providers cost three inserts
  // however many SKUs there are. Goods or SKUs with bBlockUp set are left out, and IGNORE passes
  // over rows that collide with an existing key.
  for (int provider : providerIds)
    ExecuteWithValues(session,
                      "INSERT IGNORE INTO g_goods_provider(SpecID, ProviderID, bBlockUp) SELECT SpecID, :ProviderID, 0 "
                      "FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist gg USING(GoodsID) WHERE gg.bBlockUp=0 AND "
                      "gs.bBlockUp=0 AND gg.GoodsID in ( " + list + ")",
                      {provider});
  guard.Commit();
}

void RemoveProviders(soci::session& session, const std::vector<int>& goodsIds, const std::vector<int>& providerIds,
                     const std::function<void(int)>& progress) {
  CTransactionGuard guard(&session);
  for (std::size_t i = 0; i < goodsIds.size(); ++i) {
    // The SKU ids are collected before deleting, so the select has finished before the same
    // session runs other statements. Four SKUs and two providers then give eight deletes. Blocked
    // SKUs are included here, unlike in AddProviders.
    std::vector<int> specs;
    ForEachRow("SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=:GoodsID", session, [&](const soci::row& r) {
      specs.push_back(static_cast<int>(db::CellInt(r, 0)));
      return true;
    }, {goodsIds[i]});
    for (int spec : specs)
      for (int provider : providerIds)
        ExecuteWithValues(session, "DELETE IGNORE FROM g_goods_provider WHERE SpecID=:SpecID AND ProviderID=:ProviderID",
                          {spec, provider});
    // Integer division rounds down: three goods report 33, 66 and 100. The call comes inside the
    // open transaction, so 100 is reported before the commit, and an exception thrown by progress
    // prevents that commit.
    if (progress) progress(static_cast<int>(100 * (i + 1) / goodsIds.size()));
  }
  guard.Commit();
}

// --- Designated logistics ---------------------------------------------------------------

void SetDesignatedLogistic(soci::session& session, const std::vector<int>& goodsIds, int logisticId,
                           const std::wstring& itemText, int operatorId) {
  if (goodsIds.empty()) return;
  const std::string list = JoinIntsA(",", goodsIds);
  // The log text is built in SQL: for a single goods without a company it reads 指定物流:“无” 为
  // “itemText”. IFNULL is needed because CONCAT with a null argument gives null as a whole. The
  // new name is not looked up from logisticId, so the caller must pass an itemText that belongs to
  // it.
  CTransactionGuard guard(&session);
  // The log goes first, while the goods still name their old company.
  ExecuteWithValues(session,
                    "INSERT INTO g_goods_editlog(GoodsID, OperatorID, Summary) SELECT g.GoodsID,:OperatorID,CONCAT(:p1,"
                    "IFNULL(ll.LogisticName,'无'),'” 为 “',:p2,'”') FROM g_goods_goodslist g  LEFT JOIN "
                    "g_cfg_logisticlist ll ON ll.LogisticID=g.UseLogisticID WHERE GoodsID IN (" + list + ")",
                    {operatorId, goodsIds.size() == 1 ? L"指定物流:“" : L"批量修改指定物流 “", itemText});
  ExecuteWithValues(session, "UPDATE g_goods_goodslist SET UseLogisticID=:LogisticID WHERE GoodsID IN (" + list + ")",
                    {logisticId});
  guard.Commit();
}

// --- Barcodes from merchant codes ----------------------------------------------------------

void CopyMerchantCodesToBarcodes(soci::session& session) {
  // A barcode replaced without its barcode rows would leave the SKU unscannable.
  CTransactionGuard guard(&session);
  // The join on SpecID limits this update to SKUs that have a barcode row, and IGNORE leaves rows
  // alone whose new value would break a unique key.
  ExecuteWithValues(session,
                    "UPDATE IGNORE g_goods_goodsspec gs,g_goods_barcode gbar SET gs.Barcode=SpecBarcode,"
                    "gbar.BarCode=SpecBarcode WHERE gs.SpecID=gbar.SpecID");
  // Must follow the update, because it copies the Barcode column as that left it. The type is 2
  // for goods with bFit set and 1 otherwise; pairs that already exist are skipped.
  ExecuteWithValues(session,
                    "INSERT IGNORE INTO g_goods_barcode (barcode,type,SpecID) SELECT DISTINCT barcode,IF(gg.bFit,2,1),"
                    "SpecID FROM g_goods_goodsspec LEFT JOIN g_goods_goodslist gg USING(GoodsID) ");
  // Takes the operator from the database function, since this function receives no operator id,
  // and writes a row for all goods in the table, changed or not.
  ExecuteWithValues(session,
                    "INSERT INTO g_goods_editlog(GoodsID, OperatorID, Summary) SELECT GoodsID,FN_CUR_USER_ID(),:Summary "
                    "FROM g_goods_goodslist",
                    {L"批量刷新条码为商家编码"});
  guard.Commit();
}

}  // namespace goods_stock
