// The review desk's filter panel (#tradesort): the run that narrows the order list by
// the panel's conditions and the reset. The conditions reach "trade_check__sort" as
// one db::SqlFilter of fixed fragments and integers, everything typed bound by name.
// Goods conditions are met on the server in this session's include and exclusion
// tables (tmp_trade_in, tmp_trade_not_in), which the list's later pages read as well;
// the print centre keeps tables of other names on the same session.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

namespace {

// An include insert failed: its own text is shown.
struct CheckFilterOwnError {
  // Wide text, ready for ShowMessage. The struct does not derive from std::exception, so the
  // general handler in OnFilter cannot take it and replace this text with the network message.
  std::wstring text;
};

std::string CheckFilterUtf8(const std::wstring& s) { return qv::WideToUtf8(s); }

// Indexed directly by the value of #sel_remark, so the order must not change. RunFilter splits
// each entry at its first question mark and binds two values, so every entry needs exactly two.
const char* const kRemarkStates[] = {
    // 0 none, 1 only the customer's, 2 only the service's, 3 both, 4 either
    "(vt3.CustomerRemark IS NULL OR vt3.CustomerRemark=?) AND (vt3.Remark IS NULL OR vt3.Remark=?)",
    "(vt3.CustomerRemark IS NOT NULL AND vt3.CustomerRemark<>?) AND (vt3.Remark IS NULL OR vt3.Remark=?)",
    "(vt3.CustomerRemark IS NULL OR vt3.CustomerRemark=?) AND (vt3.Remark IS NOT NULL AND vt3.Remark<>?)",
    "(vt3.CustomerRemark IS NOT NULL AND vt3.CustomerRemark<>?) AND (vt3.Remark IS NOT NULL AND vt3.Remark<>?)",
    "(vt3.CustomerRemark IS NOT NULL AND vt3.CustomerRemark<>?) OR (vt3.Remark IS NOT NULL AND vt3.Remark<>?)",
};

// Finds a line of the outer order vt3 that stock cannot cover. Free stock is Stock minus SndCount,
// or 0 when there is no stock row: with 10 in stock, 7 in SndCount and 4 sold, 3 - 4 is -1 and the
// line is short. It works only inside a query that has the alias vt3.
constexpr const char* kShortLine =
    " SELECT 1 FROM g_trade_tradelist htl left join g_trade_goodslist hgl on hgl.TradeID=htl.TradeID left join "
    "g_stock_spec hss on (hss.WarehouseID=htl.WarehouseID and hss.SpecID=hgl.SpecID) WHERE htl.TradeID=vt3.TradeID "
    "and IFNULL(hss.Stock-hss.SndCount,0)-hgl.SellCount < 0";

}  // namespace

void CTradeCheckWindow::AddSortEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnFilterReset),
  });
}

// Clears the order list and the goods list, each only if its element exists. RunFilter uses it
// when the conditions contradict each other.
void CTradeCheckWindow::EmptyLists() {
  if (tradeList_) ClearListElement(tradeList_, true);
  if (goodsList_) ClearListElement(goodsList_, true);
}

// A stop leaves the list as it was; the panel keeps its values.
void CTradeCheckWindow::OnFilter() {
  // RunFilter reports problems by throwing, and the type decides the text: a stop or a failed
  // include insert brings its own, anything else becomes the general network message. The bool
  // result is not needed here because a false return has already updated the screen or shown a
  // message.
  try {
    RunFilter();
  } catch (const OrderFilterStop& stop) {
    ShowMessage(false, stop.text, hwnd());
  } catch (const CheckFilterOwnError& e) {
    ShowMessage(false, e.text, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"网络异常!", hwnd());
  }
}

// Works in three stages: goods conditions write order ids into the two temporary tables, the other
// controls add fragments to w, and the finished filter is bound to the list. Returns true only
// after a successful bind. Problems with the input or the server leave as exceptions for OnFilter.
bool CTradeCheckWindow::RunFilter() {
  const auto text = [this](const char* sel) { return Trim(GetCtrlText(this, sel, L"")); };
  const auto raw = [this](const char* sel) { return OrderFilterControlText(FindCtrl(this, sel)); };
  const auto integer = [this](const char* sel, int def) { return GetCtrlInt(this, sel, def); };
  // These lists come back as integers, which is why they can be joined into SQL text below. Typed
  // text has to go through Bind or a named parameter instead.
  const auto list = [this](const char* sel) { return OrderFilterIds(GetCtrlValue(this, sel)); };
  const auto run = [](const std::string& sql, const db::SqlValues& values = {}) { ExecuteSql(sql, values); };
  const auto count = OrderFilterRowCount;

  // The primary key on TradeID is what lets the later inserts count: a second hit on the same
  // order takes the ON DUPLICATE KEY branch and raises nCount instead of adding a row.
  run("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_not_in(TradeID INT(11),nCount INT(11),PRIMARY "
      "KEY(TradeID),INDEX index_name (nCount));");
  // The table survives from one run to the next on the same session, so it has to be emptied or
  // the previous filter's orders would still be excluded.
  run("TRUNCATE TABLE tmp_trade_not_in");
  run("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_in(TradeID INT(11),nCount INT(11),PRIMARY "
      "KEY(TradeID),INDEX index_name (nCount));");
  // Emptied for the same reason. Leftover counts would add to the new ones and break the
  // comparison with inCount.
  run("TRUNCATE TABLE tmp_trade_in");
  // inCount is the number of include conditions in use, and an order qualifies when its nCount
  // reaches exactly that number. With a goods number and a class set, inCount is 2 and an order
  // that meets only one of them stays at 1 and drops out.
  int inCount = 0, notInCount = 0;

  const std::wstring have = text("#edt_have_goodsname");
  const std::wstring notHave = text("#edt_nothave_goodsname");
  OrderFilterWhere w;
  // The join has to come before WHERE, so it is the first fragment. It is added only when the name
  // condition needs the vg columns.
  if (!have.empty()) w.Code(" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt3.TradeID ");
  // Opens the WHERE clause, so the conditions after it can all begin with AND. The status stays
  // fixed at 2 whatever the panel says.
  w.Code(" WHERE vt3.TradeStatus=2 ");
  // Wanting and excluding the same goods name cannot match any order, so the lists are emptied
  // without asking the server. This is not an error and shows no message.
  if (!have.empty() && have == notHave) {
    EmptyLists();
    return false;
  }
  const auto pattern = OrderFilterGoodsNamePattern;
  if (!have.empty()) {
    const std::string p = pattern(have);
    // The parenthesis opened here closes in the third fragment. It holds the three alternatives
    // together; without it the OR would override the status condition and all others joined with
    // AND.
    w.Bind(" AND (vg.TradeGoodsName LIKE ?", db::SqlValue(p));
    w.Bind(" OR vg.PlatGoodsName LIKE ?", db::SqlValue(p));
    w.Bind(" OR vg.GoodsName2 LIKE ?)", db::SqlValue(p));
  }
  if (!notHave.empty()) {
    const std::string p = pattern(notHave);
    // One exclusion condition exists, so excluded orders carry an nCount of 1. DISTINCT gives each
    // order a single row in the insert, which keeps the count at 1 even if several of its lines
    // match.
    notInCount = 1;
    try {
      run("INSERT INTO tmp_trade_not_in(TradeID,nCount) SELECT DISTINCT tg.TradeID,1 FROM g_trade_goodslist tg "
          "LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID LEFT JOIN g_goods_goodslist g ON "
          "tg.GoodsID=g.GoodsID WHERE TradeStatus=2 AND (TradeGoodsName LIKE :Name OR PlatGoodsName LIKE :Name2 OR "
          "g.GoodsName2 LIKE :Name3) ON DUPLICATE KEY UPDATE nCount = nCount+1",
          {db::SqlValue(p), db::SqlValue(p), db::SqlValue(p)});
    } catch (const std::exception&) {
      // The run goes on: the exclusion segment still asks for its count.
      ShowMessage(false, L"网络异常!", hwnd());
    }
  }
  // Conditions from the goods dialog come first and start the include count at 1; the include
  // calls below add to it. A refusal is thrown before any of its SQL runs, and OnFilter shows the
  // text.
  if (!goods_.rows.empty()) {
    const GoodsConditionQuery q = BuildGoodsConditionQuery(goods_, GoodsConditionDesk::ReviewDesk);
    if (q.refusal) throw OrderFilterStop{q.refusal};
    inCount = 1;
    run(q.sql);
  }
  // Runs one include insert and counts it. Each statement passed in must select an order at most
  // once, hence their DISTINCT, because an order hit twice by one condition could make up for
  // another it misses.
  const auto include = [&](const std::string& sql, const db::SqlValues& values) {
    ++inCount;
    try {
      run(sql, values);
    } catch (const std::exception& e) {
      // Rethrown as its own type so that the user sees the server's text instead of the general
      // network message.
      throw CheckFilterOwnError{db::ErrorMessageW(e)};
    }
  };
  if (const std::wstring v = text("#edt_filter_specbarcode"); !v.empty())
    include(
        "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM g_trade_goodslist tg "
        "LEFT JOIN g_trade_tradelist tt USING(TradeID) WHERE tt.TradeStatus=2 AND tg.TradeGoodsNO=:GoodsNO ON "
        "DUPLICATE KEY UPDATE nCount = nCount+1",
        {db::SqlValue(CheckFilterUtf8(v))});
  if (const std::wstring v = text("#edt_filter_specname"); !v.empty())
    include(
        "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM g_trade_goodslist tg "
        "LEFT JOIN g_trade_tradelist tt USING(TradeID) WHERE tt.TradeStatus=2 AND tg.TradeSpecName=:SpecName ON "
        "DUPLICATE KEY UPDATE nCount = nCount+1",
        {db::SqlValue(CheckFilterUtf8(v))});
  // Looks for orders with at least one line whose goods carry one of the chosen flags. Several
  // flags are still one condition and add 1 to the count.
  if (const std::vector<int> flags = list("#sel_goodsflag"); !flags.empty())
    include(
        "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT DISTINCT tg.TradeID ,1 FROM g_trade_goodslist tg  LEFT JOIN "
        "g_trade_tradelist tt ON tt.TradeID=tg.TradeID  LEFT JOIN g_goods_goodslist g ON tg.GoodsID=g.GoodsID  WHERE "
        "tt.TradeStatus=2 AND g.FlagID IN (" +
            JoinIntsA(",", flags) + ") ON DUPLICATE KEY UPDATE nCount = nCount+1",
        {});
  const bool onlyClassBrand = integer("#chk_bonlyclassbrand", 0) != 0;
  // Builds the include for ClassID or BrandID. The column name is spliced into the SQL and its
  // placeholders, so callers may pass only fixed names; the id is bound.
  const auto classOrBrand = [&](const char* column, int id) {
    const std::string c = column;
    const std::string head =
        "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM g_trade_goodslist tg "
        "LEFT JOIN g_trade_tradelist tt USING(TradeID) LEFT JOIN g_goods_goodslist g ON tg.GoodsID=g.GoodsID WHERE "
        "tt.TradeStatus=2 AND g." + c + "=:" + c;
    // The stricter form also rejects an order that has a line of another class or brand, or one
    // with SpecID 0. For class 5, an order with lines in classes 5 and 7 passes the plain form but
    // not this one. The id is bound twice, under :ClassID and :gClassID.
    if (onlyClassBrand)
      include(head + " AND NOT EXISTS(SELECT 1 FROM g_trade_goodslist ttg LEFT JOIN g_goods_goodslist gg ON "
                     "ttg.GoodsID=gg.GoodsID WHERE ttg.TradeID=tg.TradeID AND (gg." + c + "<>:g" + c +
                  " OR ttg.SpecID=0)) ON DUPLICATE KEY UPDATE nCount = nCount+1",
              {db::SqlValue(id), db::SqlValue(id)});
    else
      include(head + "  ON DUPLICATE KEY UPDATE nCount = nCount+1", {db::SqlValue(id)});
  };
  // Unset is -1, so 0 is a real choice here. Class and brand are separate includes: with both set,
  // an order must meet both, though different lines may do so.
  if (const int v = integer("#select_class", -1); v >= 0) classOrBrand("ClassID", v);
  if (const int v = integer("#select_brand", -1); v >= 0) classOrBrand("BrandID", v);

  OrderFilterRange(w, "vt3.PayTime", OrderFilterDateAndTime(raw("#begin_date"), raw("#begin_time")),
                   OrderFilterDateAndTime(raw("#end_date"), raw("#end_time")));
  // Here 0 means no condition, unlike the choices that use -1. OnFilterReset has to restore the
  // right one for each control.
  if (const int v = integer("#sel_tradefrom", 0); v != 0) w.Code(" AND vt3.TradeFrom =" + std::to_string(v));
  if (const int v = integer("#sel_tradetype", 0); v != 0) w.Code(" AND vt3.TradeType= " + std::to_string(v));
  // An empty selection adds nothing, which also avoids an empty IN list, a syntax error in MySQL.
  const auto idList = [&](const char* sel, const char* column) {
    const std::vector<int> ids = list(sel);
    if (!ids.empty()) w.Code(std::string(" AND ") + column + " IN (" + JoinIntsA(",", ids) + ")");
  };
  idList("#sel_logistic", "vt3.LogisticID");
  idList("#sel_shoplist", "vt3.ShopID");
  idList("#sel_warehouselist", "vt3.WarehouseID");
  OrderFilterProvinces(w, FindCtrl(this, "#sel_province"), "vt3.Province");
  // The text box only switches the condition on; the goods themselves come from #fitgoods_filter.
  if (!text("#edt_fitspecbarcode").empty()) OrderFilterFitGoods(w, FindCtrl(this, "#fitgoods_filter"), 2, "vt3.TradeID");
  switch (integer("#flag_state", -1)) {
    case 0:
      w.Code(" AND vt3.TradeFlagID =0");
      break;
    case 1:
      // With flags chosen, the order must carry one of them. With none chosen, any flag above 0
      // will do.
      if (const std::vector<int> ids = list("#flag_content"); !ids.empty())
        w.Code(" AND vt3.TradeFlagID IN (" + JoinIntsA(",", ids) + ")");
      else
        w.Code(" AND vt3.TradeFlagID >0");
      break;
    default:
      break;
  }
  if (const int v = integer("#sel_remarkflag", -1); v >= 0) w.Code(" AND vt3.RemarkFlag =" + std::to_string(v));
  // Typed "%" and "_" keep their wildcard meaning in these texts; only "\" is literal.
  const auto contains = [&](const char* sel, const char* column) {
    const std::wstring t = text(sel);
    // The backslash is escaped first and the outer wildcards are added afterwards. Typing a%b
    // therefore finds any text with an a somewhere before a b.
    if (!t.empty())
      w.Bind(std::string(" AND ") + column + " LIKE ?",
             db::SqlValue("%" + EscapeLikeBackslash(CheckFilterUtf8(t)) + "%"));
  };
  contains("#edit_address", "vt3.Adr");
  // The range check protects the array index; a value outside 0 to 4 adds no remark condition.
  if (const int v = integer("#sel_remark", -1); v >= 0 && v <= 4) {
    const std::string state = kRemarkStates[v];
    const std::size_t at = state.find('?');
    // Each Bind carries one placeholder with its value, so the state is cut just after its first
    // question mark. The outer parentheses span both pieces and are needed for state 4, whose OR
    // would otherwise reach beyond the remark condition.
    w.Bind(" AND (" + state.substr(0, at + 1), db::SqlValue(""));
    w.Bind(state.substr(at + 1) + ")", db::SqlValue(""));
  } else {
    w.Code(" ");
  }
  contains("#edit_customer_remark", "vt3.CustomerRemark");
  contains("#edit_remark", "vt3.Remark");
  switch (integer("#checkinout_state", -1)) {
    // Accepts orders with operator id 0 together with the current user's own, leaving out those
    // held by other operators.
    case 1:
      w.Code(" AND (vt3.CheckoutOperatorID = 0 OR vt3.CheckoutOperatorID=" +
             std::to_string(BasicTools::GetCurrentUserId()) + ")");
      break;
    case 2:
      w.Code(" AND vt3.CheckoutOperatorID>0");
      break;
    case 3:
      w.Code(" AND vt3.CheckoutOperatorID = 0");
      break;
    default:
      break;
  }
  // Added on top of the checkout state above. State 3 together with operator 7 matches nothing,
  // since the id cannot be both 0 and 7.
  if (const int v = integer("#sel_checker", -1); v >= 0) w.Code(" AND  vt3.CheckoutOperatorID=" + std::to_string(v));
  // The alias cl is not joined by this filter, so the statement the list binds has to provide it.
  if (const int v = integer("#sel_classname", -1); v >= 0) w.Code(" AND  cl.ClassID=" + std::to_string(v));
  if (const int v = integer("#refund_status", 0); v != 0) w.Code(" AND vt3.RefundStatus=" + std::to_string(v));
  OrderFilterCountRange(w, "vt3.GoodsTypeCount", integer("#goods_type_count_min", 0),
                        integer("#goods_type_count_max", 0), L"填写货品种类数区间有误!");
  OrderFilterCountRange(w, "vt3.SellSkuCount", integer("#goods_total_count_min", 0),
                        integer("#goods_total_count_max", 0), L"填写货品总数区间有误!");
  OrderFilterWeightRange(w, "vt3.EstimateWeight", GetCtrlText(this, "#es_weight_min", L"0.0"),
                         GetCtrlText(this, "#es_weight_max", L"0.0"));
  // Here -1 is a real choice, every charge type except 4, and only 0 means no condition.
  switch (integer("#sel_filter_cod", 0)) {
    case -1: w.Code(" AND vt3.ChargeType<>4 "); break;
    case 1: w.Code(" AND vt3.ChargeType=4 "); break;
    default: break;
  }
  switch (integer("#sel_invoice", 0)) {
    case 1: w.Code(" AND vt3.bInvoice=1 "); break;
    case 2: w.Code(" AND vt3.bInvoice=0 "); break;
    default: break;
  }
  OrderFilterSendStatus(w, integer("#qvx_send_status", 0), "vt3");
  {
    // A minimum alone is exclusive, a pair is inclusive: 3 and 0 give more than 3, 3 and 5 give 3
    // to 5, 0 and 5 give 0 to 5. A reversed pair such as 5 and 3 adds no condition.
    const int min = integer("#edt_min_count", 0), max = integer("#edt_max_count", 0);
    if (min > 0 && max <= 0)
      w.Code(" AND cl.TradeCount>" + std::to_string(min));
    else if (min <= max && max > 0)
      w.Code(" AND cl.TradeCount BETWEEN " + std::to_string(min) + " AND " + std::to_string(max));
  }
  if (const int v = integer("#edt_spec_number_more", 0); v > 0) w.Code(" AND tg.SellCount >" + std::to_string(v));
  // inCount is tested as well as the table because a condition that matched no order leaves the
  // table empty. The IN then matches nothing and the list comes out empty; testing the table alone
  // would show orders as if the condition had not been set.
  if (count("tmp_trade_in") != 0 || inCount != 0)
    w.Code(" AND vt3.TradeID IN(SELECT TradeID FROM tmp_trade_in WHERE nCount =" + std::to_string(inCount) + ")");
  // Excludes the orders whose count equals notInCount. Without an exclusion name both tests are 0
  // and the segment is left out.
  if (count("tmp_trade_not_in") != 0 || notInCount != 0)
    w.Code(" AND vt3.TradeID NOT IN(SELECT TradeID FROM tmp_trade_not_in WHERE nCount =" +
           std::to_string(notInCount) + ")");
  // Value 1 keeps orders with no short line, and 2 keeps those with at least one.
  switch (integer("#qvx_havestock", 0)) {
    case 1: w.Code(std::string(" AND NOT EXISTS(") + kShortLine + ") "); break;
    case 2: w.Code(std::string(" AND EXISTS(") + kShortLine + ") "); break;
    // Keeps orders that stock covers in part. It subtracts the short lines from goodsTypeCount and
    // wants at least 1 left but not all: for 3 types, 1 short line leaves 2 and passes, while 0
    // short leaves 3 and 3 short leave 0, and both fail.
    case 3:
      w.Code(
          " AND ( (vt3.goodsTypeCount - (SELECT COUNT(1) FROM g_trade_tradelist htl LEFT JOIN g_trade_goodslist hgl "
          "ON hgl.TradeID=htl.TradeID LEFT JOIN g_stock_spec hss ON (hss.WarehouseID=htl.WarehouseID AND "
          "hss.SpecID=hgl.SpecID) WHERE htl.TradeID=vt3.TradeID AND IFNULL(hss.Stock-hss.SndCount,0)-hgl.SellCount < "
          "0)) BETWEEN 1 AND (vt3.goodsTypeCount - 1)) ");
      break;
    default: break;
  }
  OrderFilterHandleDays(w, integer("#handledays_min", 0), integer("#handledays_max", 0));

  // Everything has been collected by now, so the list is bound once. On failure the detail views
  // are left alone; they are reset only when the new list is in place.
  if (!BindOrderFilter(tradeList_, "trade_check__sort", w)) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return false;
  }
  ResetDetailViews();
  return true;
}

// The goods condition keeps its "并且/或者" and "仅包含以下货品" choices.
void CTradeCheckWindow::OnFilterReset() {
  // Resets the controls only. The order list keeps its present filter until the user runs a new
  // one or shows all orders.
  ResetOrderFilterPanel(FindCtrl(this, "#tradesort"));
  // Choices whose "全部" is 0 rather than -1.
  for (const char* sel : {"#sel_filter_cod", "#sel_tradefrom", "#sel_tradetype", "#sel_invoice", "#refund_status",
                          "#qvx_havestock"})
    SetCtrlInt(this, sel, 0);
  // The goods rows live in the window and not in a panel control, so resetting the panel does not
  // reach them. They are cleared before the summary is redrawn, or it would still show the old
  // conditions.
  goods_.rows.clear();
  ShowGoodsConditionInfo();
}
