// The print centre's filter panel (#tradesort): the run that narrows the order list by
// the panel's conditions, the reset, and the two goods pickers. The conditions reach
// the list statement as one db::SqlFilter: code made of fixed fragments and integers,
// everything typed or chosen as text bound by name. Goods conditions are met on the
// server in this session's include and exclusion tables, which the list's later
// pages read as well.
#include <soci/soci.h>

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace {

// An error of a goods insert whose own text is shown.
struct PrintFilterOwnError {
  // Neither this type nor PrintFilterNetError derives from std::exception, so a handler for
  // std::exception does not catch them and OnFilter needs a handler for each.
  std::wstring text;
};

// A statement error reported with a fixed text.
struct PrintFilterNetError {};

std::string PrintFilterUtf8(const std::wstring& s) {
  return qv::WideToUtf8(s);
}

using PrintFilterStop = OrderFilterStop;
using PrintWhere = OrderFilterWhere;

}  // namespace

// --- The run ---------------------------------------------------------------------------

void CTradePrintWindow::EmptyLists() {
  // Called when the conditions are known to match nothing, so the lists are cleared without
  // running the list statement. Each list is tested first, as it may not have been found.
  if (tradeList_) ClearListElement(tradeList_, true);
  if (goodsList_) ClearListElement(goodsList_, true);
}

// A stop leaves the list as it was; the panel keeps its values.
void CTradePrintWindow::OnFilter() {
  try {
    // The result is not needed here: false means that the run has already emptied the lists or
    // shown its message, while refusals of the input and server errors arrive as exceptions.
    RunFilter();
  } catch (const PrintFilterStop& stop) {
    ShowMessage(false, stop.text, stop.ownerless ? nullptr : hwnd());
  } catch (const PrintFilterOwnError& e) {
    ShowMessage(false, e.text, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"网络异常!", hwnd());
  } catch (const PrintFilterNetError&) {
    ShowMessage(false, L"网络异常!", hwnd());
  }
}

// False when the run ended without binding (a stop or emptied lists).
bool CTradePrintWindow::RunFilter() {
  // Five short readers and a runner are used from here on. The text reader trims, so a field
  // holding only blanks counts as empty; the raw one hands the control's text to the time helpers
  // untrimmed.
  const auto text = [this](const char* sel) { return Trim(GetCtrlText(this, sel, L"")); };
  const auto raw = [this](const char* sel) { return OrderFilterControlText(FindCtrl(this, sel)); };
  const auto integer = [this](const char* sel, int def) { return GetCtrlInt(this, sel, def); };
  const auto list = [this](const char* sel) { return OrderFilterIds(GetCtrlValue(this, sel)); };
  const auto run = [](const std::string& sql, const db::SqlValues& values = {}) { ExecuteSql(sql, values); };
  const auto count = OrderFilterRowCount;

  // This session's own include and exclusion tables, emptied.
  run("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_print_not_in(TradeID INT(11),nCount INT(11),PRIMARY "
      "KEY(TradeID),INDEX index_name (nCount))");
  // Temporary tables live as long as the database session, so from the second run on the CREATE
  // does nothing and the old rows are still there. Without the TRUNCATE an order counted once in
  // the last run would start at 1 and reach 2 on its first match.
  run("TRUNCATE TABLE tmp_trade_print_not_in");
  run("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_print_in(TradeID INT(11),nCount INT(11),PRIMARY "
      "KEY(TradeID),INDEX index_name (nCount))");
  run("TRUNCATE TABLE tmp_trade_print_in");
  // The include table works by counting. Each condition adds 1 to every order that meets it, and
  // at the end only orders whose nCount equals inCount stay. With a goods number and a class,
  // inCount is 2: an order meeting both has 2 and stays, an order meeting one has 1 and drops out.
  int inCount = 0, notInCount = 0;

  // The goods-line view is joined only for what reads it.
  const std::wstring have = text("#edt_have_goodsname");
  const std::wstring notHave = text("#edt_nothave_goodsname");
  const element sortMenu = FindCtrl(this, "#btn_mnu_all");
  const bool sorted = sortMenu && sortMenu.find_first(L"[extra_sort]:checked");
  const int typeMin = integer("#goods_type_count_min", 0);
  const int typeMax = integer("#goods_type_count_max", 0);
  const std::vector<int> posGroups = list("#sel_posgroup");
  // Collects the statement text and its values side by side: Code adds plain text, Bind adds text
  // with one placeholder and its value. The order of the calls is the order in the SQL, so the
  // join must come before the WHERE.
  PrintWhere w;
  if (sorted || !have.empty() || !notHave.empty() || !posGroups.empty())
    w.Code(" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt.TradeID ");
  // Opens the WHERE unconditionally, which is why the conditions added later can begin with AND.
  w.Code(" WHERE vt.TradeStatus=5 ");

  // The same text to contain and to exclude leaves nothing.
  if (!have.empty() && have == notHave) {
    // The comparison is exact after trimming, so only identical texts end the run here; texts that
    // merely overlap go on to the server.
    EmptyLists();
    return false;
  }
  // Typed "%", "_" and "\" match themselves; blanks match anything between words.
  const auto pattern = OrderFilterGoodsNamePattern;
  if (!have.empty()) {
    // One pattern is tried against three name columns. The bracket opens in the first call and
    // closes in the third; without it the OR parts would escape the status condition and the other
    // AND terms.
    const std::string p = pattern(have);
    w.Bind(" AND (vg.TradeGoodsName LIKE ?", db::SqlValue(p));
    w.Bind(" OR vg.PlatGoodsName LIKE ?", db::SqlValue(p));
    w.Bind(" OR vg.GoodsName2 LIKE ?)", db::SqlValue(p));
  }
  // Excluded goods names. One name per placeholder: the session binds one value per name.
  if (!notHave.empty()) {
    // The order goes into the exclusion table as soon as one of its lines matches. DISTINCT on an
    // emptied table gives each order nCount 1, the value that the condition near the end looks for
    // through notInCount.
    const std::string p = pattern(notHave);
    notInCount = 1;
    try {
      run("INSERT INTO tmp_trade_print_not_in(TradeID,nCount) SELECT DISTINCT tg.TradeID,1 FROM "
          "g_trade_goodslist tg "
          "LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID LEFT JOIN g_goods_goodslist g ON "
          "tg.GoodsID=g.GoodsID WHERE TradeStatus=5 AND (TradeGoodsName LIKE :Name OR PlatGoodsName LIKE "
          ":Name2 OR "
          "g.GoodsName2 LIKE :Name3) ON DUPLICATE KEY UPDATE nCount = nCount+1",
          {db::SqlValue(p), db::SqlValue(p), db::SqlValue(p)});
    } catch (const std::exception&) {
      throw PrintFilterNetError{};
    }
  }
  // Goods conditions of the picker: their orders as an id list.
  if (!goods_.rows.empty()) {
    // A refusal carries its own text and stops the run before the list is touched, so the old
    // result remains visible.
    const GoodsConditionQuery q = BuildGoodsConditionQuery(goods_, GoodsConditionDesk::PrintCentre);
    if (q.refusal) throw PrintFilterStop{q.refusal};
    const std::vector<int> ids = FindGoodsConditionOrders(q.sql);
    // No matching order means an empty result, and an empty list would also give IN (), which is
    // not valid SQL. The ids are integers and therefore go into the text without binding.
    if (ids.empty()) {
      EmptyLists();
      return false;
    }
    w.Code(" AND vt.TradeID IN (" + JoinIntsA(",", ids) + ")");
  }
  // Include conditions; a failure shows the server's own text.
  const auto include = [&](const std::string& sql, const db::SqlValues& values) {
    // Raised once per condition, not per order, and must match the number of inserts that ran. A
    // failed insert leaves the count too high, but the exception ends the run before it is used.
    ++inCount;
    try {
      run(sql, values);
    } catch (const std::exception& e) {
      throw PrintFilterOwnError{db::ErrorMessageW(e)};
    }
  };
  // In these inserts DISTINCT matters for the counting: an order with two matching lines must add
  // 1, not 2. Without it the duplicate key rule would fire for the second line, nCount would pass
  // inCount, and the order would drop out of the result.
  const std::wstring goodsNo = text("#edt_filter_specbarcode");
  if (!goodsNo.empty())
    include(
        "INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM "
        "g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt USING(TradeID)  WHERE tt.TradeStatus=5 AND "
        "tg.TradeGoodsNO=:GoodsNO ORDER BY NULL ON DUPLICATE KEY UPDATE nCount = nCount+1 ",
        {db::SqlValue(PrintFilterUtf8(goodsNo))});
  // In this mode an order passes only if no line belongs to another class or brand and no line has
  // SpecID 0. An order with goods of classes 3 and 5 is found for class 3 without the mode and
  // left out with it. The switch has no effect unless a class or brand is chosen.
  const bool onlyClassBrand = integer("#chk_bonlyclassbrand", 0) != 0;
  const int classId = integer("#select_class", -1);
  // Zero is a real choice here, and only a negative value such as the default -1 means that no
  // class was chosen. The brand below follows the same rule.
  if (classId >= 0) {
    if (onlyClassBrand)
      include(
          "INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM "
          "g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt USING(TradeID) LEFT JOIN g_goods_goodslist g "
          "ON "
          "tg.GoodsID=g.GoodsID WHERE tt.TradeStatus=5 AND g.ClassID=:ClassID AND NOT EXISTS(SELECT 1 FROM "
          "g_trade_goodslist ttg LEFT JOIN g_goods_goodslist gg ON ttg.GoodsID=gg.GoodsID WHERE "
          "ttg.TradeID=tg.TradeID AND (gg.ClassID<>:gClassID OR ttg.SpecID=0)) ON DUPLICATE KEY UPDATE "
          "nCount = "
          "nCount+1",
          {db::SqlValue(classId), db::SqlValue(classId)});
    else
      include(
          "INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM "
          "g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt USING(TradeID) LEFT JOIN g_goods_goodslist g "
          "ON "
          "tg.GoodsID=g.GoodsID WHERE tt.TradeStatus=5 AND g.ClassID=:ClassID  ON DUPLICATE KEY UPDATE "
          "nCount = "
          "nCount+1",
          {db::SqlValue(classId)});
  }
  // Class and brand are two separate conditions, each adding 1. Without the exclusive mode they
  // may be met by different lines: one line of the class and another line of the brand are enough
  // for the order.
  const int brandId = integer("#select_brand", -1);
  if (brandId >= 0) {
    if (onlyClassBrand)
      include(
          "INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM "
          "g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt USING(TradeID) LEFT JOIN g_goods_goodslist g "
          "ON "
          "tg.GoodsID=g.GoodsID WHERE tt.TradeStatus=5 AND g.BrandID=:BrandID AND NOT EXISTS(SELECT 1 FROM "
          "g_trade_goodslist ttg LEFT JOIN g_goods_goodslist gg ON ttg.GoodsID=gg.GoodsID WHERE "
          "ttg.TradeID=tg.TradeID AND (gg.BrandID<>:gBrandID OR ttg.SpecID=0)) ON DUPLICATE KEY UPDATE "
          "nCount = "
          "nCount+1",
          {db::SqlValue(brandId), db::SqlValue(brandId)});
    else
      include(
          "INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT(tg.TradeID)AS TradeID,1 FROM "
          "g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt USING(TradeID) LEFT JOIN g_goods_goodslist g "
          "ON "
          "tg.GoodsID=g.GoodsID WHERE tt.TradeStatus=5 AND g.BrandID=:BrandID  ON DUPLICATE KEY UPDATE "
          "nCount = "
          "nCount+1",
          {db::SqlValue(brandId)});
  }
  // Several flags make one condition, not several: a line with any of them is enough, and inCount
  // goes up by one however many are chosen.
  const std::vector<int> goodsFlags = list("#sel_goodsflag");
  if (!goodsFlags.empty())
    include(
        "INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT tg.TradeID ,1 FROM g_trade_goodslist "
        "tg "
        " LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID  LEFT JOIN g_goods_goodslist g ON "
        "tg.GoodsID=g.GoodsID  WHERE tt.TradeStatus=5 AND g.FlagID IN (" +
            JoinIntsA(",", goodsFlags) + ") ON DUPLICATE KEY UPDATE nCount = nCount+1",
        {});

  // Times and id lists of the order.
  {
    // Empty text and the all-zero time both count as not set. A range with only one end stops the
    // run here, while the payment and print times are handed to OrderFilterRange without such a
    // check.
    const std::wstring b = raw("#chk_begin_dt"), e = raw("#chk_end_dt");
    const bool hasB = !Trim(b).empty() && Trim(b) != L"0000-00-00 00:00:00";
    const bool hasE = !Trim(e).empty() && Trim(e) != L"0000-00-00 00:00:00";
    if (hasB != hasE) throw PrintFilterStop{L"审核时间段不完整!"};
    if (hasB) OrderFilterRange(w, "vt.ChkTime", OrderFilterTime(b), OrderFilterTime(e));
  }
  // The payment, review and print times are kept as text in variables because the goods summary
  // condition further down picks one of these ranges for its limit on days.
  const std::string payB = OrderFilterDateAndTime(raw("#begin_date"), raw("#begin_time"));
  const std::string payE = OrderFilterDateAndTime(raw("#end_date"), raw("#end_time"));
  OrderFilterRange(w, "vt.PayTime", payB, payE);
  const std::string chkB = OrderFilterTime(raw("#chk_begin_dt")), chkE = OrderFilterTime(raw("#chk_end_dt"));
  const std::string prnB = OrderFilterDateAndTime(raw("#print_begin_date"), raw("#print_begin_time"));
  const std::string prnE = OrderFilterDateAndTime(raw("#print_end_date"), raw("#print_end_time"));
  OrderFilterRange(w, "vt.PrinterTime", prnB, prnE);
  // An empty selection adds no condition, which means all values are accepted. The column names
  // are fixed in the calls below, and only integers come from the panel.
  const auto idList = [&](const char* sel, const char* column) {
    const std::vector<int> ids = list(sel);
    if (!ids.empty()) w.Code(std::string(" AND ") + column + " IN (" + JoinIntsA(",", ids) + ")");
  };
  idList("#sel_logistic", "vt.LogisticID");
  idList("#sel_shoplist", "vt.ShopID");
  idList("#sel_warehouselist", "vt.WarehouseID");
  OrderFilterProvinces(w, FindCtrl(this, "#sel_province"), "vt.Province");
  idList("#sel_stafflist", "vt.ChkOperatorID");
  idList("#sel_picker", "vt.PickerID");

  // Position groups.
  if (!posGroups.empty()) {
    const std::string groups = JoinIntsA(",", posGroups);
    try {
      // State 0 asks for at least one line in a chosen group. Any other value, including the
      // default -1, asks that all lines of the order lie in the chosen groups.
      if (integer("#posgroup_state", -1) == 0) {
        // Counted by hand because this insert bypasses the include helper: its failure is shown as
        // a network error and not with the server's own text. Without the increment, orders
        // meeting all conditions would have one more than inCount.
        ++inCount;
        run("INSERT INTO tmp_trade_print_in(TradeID,nCount) SELECT DISTINCT(TradeID),1 FROM "
            "g_trade_goodslist tg  LEFT "
            "JOIN g_trade_tradelist tt USING(TradeID)  LEFT JOIN g_stock_spec ss ON ss.SpecID=tg.SpecID AND "
            "tt.WarehouseID=ss.WarehouseID  WHERE TradeStatus=5 AND PositionsID IN (SELECT DISTINCT "
            "PositionsID FROM "
            "g_cfg_positionsgroup WHERE GroupID IN (" +
            groups + ")) ON DUPLICATE KEY UPDATE nCount = nCount+1");
      } else {
        // An order keeps -1 once one of its lines lies outside every chosen group.
        std::map<int, long long> kept;
        ForEachServerRow(
            "SELECT TradeID, IFNULL(tpg.RecID, -1)AS PGRecID FROM g_trade_goodslist tg LEFT JOIN "
            "g_trade_tradelist tt "
            "USING(TradeID) LEFT JOIN g_stock_spec ss ON ss.SpecID=tg.SpecID AND "
            "tt.WarehouseID=ss.WarehouseID LEFT "
            "JOIN (SELECT RecID, PositionsID FROM g_cfg_positionsgroup WHERE GroupID IN (" +
                groups + ")) tpg ON tpg.PositionsID=ss.PositionsID WHERE TradeStatus=5 ",
            [&](const soci::row& r) {
              // One row arrives per match of an order line with a group entry, and -1 for a line
              // without a match. An order with 12, -1, 15 goes to -1 and stays there; one with 12
              // and 15 ends at 15.
              const int id = static_cast<int>(db::CellInt(r, 0));
              const long long rec = db::CellInt(r, 1, -1);
              auto it = kept.find(id);
              if (it == kept.end())
                kept[id] = rec;
              else if (it->second != -1)
                it->second = rec;
              return true;
            });
        std::vector<int> ids;
        // The record ids serve only as a sign that a line matched; any positive one keeps the
        // order, and -1 drops it.
        for (const auto& [id, rec] : kept)
          if (rec > 0) ids.push_back(id);
        // The same end as for the goods picker: nothing matches, so the lists are cleared and no
        // empty IN list is built.
        if (ids.empty()) {
          EmptyLists();
          return false;
        }
        w.Code(" AND vt.TradeID IN (" + JoinIntsA(",", ids) + ")");
      }
    } catch (const std::exception&) {
      throw PrintFilterNetError{};
    }
  }

  // Combination pack.
  if (!text("#edt_fitspecbarcode").empty()) OrderFilterFitGoods(w, FindCtrl(this, "#fitgoods_filter"), 5, "vt.TradeID");

  // The order's other fields.
  if (const int v = integer("#sel_charge_type", 0); v > 0) w.Code(" AND vt.ChargeType =" + std::to_string(v));
  // Zero is the neutral entry of these selectors, so only values above it narrow the list.
  if (const int v = integer("#sel_trade_from", 0); v > 0) w.Code(" AND vt.TradeFrom =" + std::to_string(v));
  if (const int v = integer("#sel_trade_type", 0); v > 0) w.Code(" AND vt.TradeType =" + std::to_string(v));
  // Typed "%" and "_" keep their wildcard meaning in these texts; only "\" is literal.
  const auto contains = [&](const char* sel, const char* column) {
    const std::wstring t = text(sel);
    if (t.empty()) return;
    // The column comes from the calls below and is part of the text, while the typed words are
    // bound. The percent signs on both sides make it match anywhere in the column.
    w.Bind(std::string(" AND ") + column + " LIKE ?",
           db::SqlValue("%" + EscapeLikeBackslash(PrintFilterUtf8(t)) + "%"));
  };
  contains("#edit_address", "vt.Adr");
  {
    // A remark may be NULL or an empty string, and both count as no remark. A plain comparison
    // would miss NULL, since comparing NULL with anything is never true in SQL.
    const auto none = [&](const char* col) {
      w.Bind(std::string("(") + col + " IS NULL OR " + col + "=?)", db::SqlValue(""));
    };
    const auto some = [&](const char* col) {
      w.Bind(std::string("(") + col + " IS NOT NULL AND " + col + "<>?)", db::SqlValue(""));
    };
    // The cases are 0 for neither remark, 1 for the customer's only, 2 for vt.Remark only, 3 for
    // both and 4 for at least one. The outer bracket is essential in case 4, where an open OR
    // would bypass the conditions around it.
    switch (integer("#sel_remark", -1)) {
      case 0:
        w.Code(" AND (");
        none("CustomerRemark");
        w.Code(" AND ");
        none("vt.Remark");
        w.Code(")");
        break;
      case 1:
        w.Code(" AND (");
        some("CustomerRemark");
        w.Code(" AND ");
        none("vt.Remark");
        w.Code(")");
        break;
      case 2:
        w.Code(" AND (");
        none("CustomerRemark");
        w.Code(" AND ");
        some("vt.Remark");
        w.Code(")");
        break;
      case 3:
        w.Code(" AND (");
        some("CustomerRemark");
        w.Code(" AND ");
        some("vt.Remark");
        w.Code(")");
        break;
      case 4:
        w.Code(" AND (");
        some("CustomerRemark");
        w.Code(" OR ");
        some("vt.Remark");
        w.Code(")");
        break;
      default:
        w.Code(" ");
        break;
    }
  }
  contains("#edit_customer_remark", "vt.CustomerRemark");
  contains("#edit_append_remark", "vt.AppendRemark");
  contains("#edit_remark", "vt.Remark");
  // Here 0 is a condition of its own and only a negative value switches it off. The default is 0,
  // so a control without a value narrows to bInvoice = 0; OnFilterReset therefore sets -1.
  if (const int v = integer("#sel_invoice", 0); v >= 0) w.Code(" AND vt.bInvoice = " + std::to_string(v));
  contains("#edit_invoice_title", "vt.InvoiceTitle");
  idList("#flag_content", "vt.TradeFlagID");
  if (const int v = integer("#print_state", -1); v >= 0) w.Code(" AND bPrintExpress =" + std::to_string(v));
  // Unlike the selectors above, any value other than 0 counts, including a negative one.
  if (const int v = integer("#refund_status", 0); v != 0) w.Code(" AND vt.RefundStatus=" + std::to_string(v));
  if (const int v = integer("#print_sendbill_state", -1); v >= 0)
    w.Code(" AND bPrintSndBill =" + std::to_string(v));
  if (const int v = integer("#edt_spec_number_more", 0); v > 0)
    w.Code(" AND tg.SellCount >" + std::to_string(v));
  // Choice 1 gives the orders this user can work on, unlocked or locked by the user; 2 gives the
  // locked ones, whoever holds them, and 3 the unlocked ones.
  switch (integer("#checkinout_state", -1)) {
    case 1:
      w.Code(" AND (CheckoutOperatorID = 0 OR CheckoutOperatorID=" +
             std::to_string(BasicTools::GetCurrentUserId()) + ")");
      break;
    case 2:
      w.Code(" AND CheckoutOperatorID > 0");
      break;
    case 3:
      w.Code(" AND CheckoutOperatorID = 0");
      break;
    default:
      break;
  }
  if (const int v = integer("#sel_checkoutop", 0); v > 0)
    w.Code(" AND CheckoutOperatorID=" + std::to_string(v) + " ");
  OrderFilterCountRange(w, "vt.GoodsTypeCount", typeMin, typeMax, L"填写货品种类数区间有误!");
  OrderFilterCountRange(w, "vt.SellSkuCount", integer("#goods_total_count_min", 0),
                        integer("#goods_total_count_max", 0), L"填写货品总数区间有误!");
  {
    // The entry for "all" is a text and not an empty value, so it has to be excluded by name;
    // otherwise the list would be searched for that word.
    const std::wstring centre = text("#sel_lbp_cky2name");
    if (!centre.empty() && centre != L"全部")
      w.Bind(" AND te.LbpCky2Name LIKE ?",
             db::SqlValue("%" + EscapeLikeBackslash(PrintFilterUtf8(centre)) + "%"));
  }
  OrderFilterSendStatus(w, integer("#qvx_send_status", 0), "vt");
  // Choices 1 and 2 accept NULL as well as 0, so an order for which the mark was never set counts
  // as not yet done. Choice 2 asks in addition for a waybill number and a logistics company.
  switch (integer("#qvx_logisticsyn", 0)) {
    case 1:
      w.Code(" AND (te.bPreLogisticSyn=0 or te.bPreLogisticSyn is null)");
      break;
    case 2:
      w.Bind(" AND vt.PostID<>? AND vt.LogisticID>0 AND (te.bPreLogisticSyn=0 or te.bPreLogisticSyn is null)",
             db::SqlValue(""));
      break;
    case 3:
      w.Code(" AND te.bPreLogisticSyn=1 ");
      break;
    default:
      break;
  }

  // Every include condition met, no exclusion.
  if (count("tmp_trade_print_in") != 0 || inCount != 0)
    w.Code(" AND vt.TradeID IN(SELECT TradeID FROM tmp_trade_print_in WHERE nCount =" +
           std::to_string(inCount) + ")");
  // TradeID is the primary key of the table and so cannot be NULL. NOT IN relies on that: a single
  // NULL in the subquery would make the condition true for no order at all.
  if (count("tmp_trade_print_not_in") != 0 || notInCount != 0)
    w.Code(" AND vt.TradeID NOT IN(SELECT TradeID FROM tmp_trade_print_not_in WHERE nCount =" +
           std::to_string(notInCount) + ")");

  // Weight, goods summary, handling days, sort.
  {
    const decimal min = OrderFilterWeight(GetCtrlText(this, "#es_weight_min", L"0.0"));
    const decimal max = OrderFilterWeight(GetCtrlText(this, "#es_weight_max", L"0.0"));
    // Two zeros mean no condition, and a zero maximum alone means no upper end. That has to be
    // tested before the comparison: 3 and 0 gives "at least 3", which would otherwise be refused
    // as reversed. 0 and 5 gives the range from 0 to 5, and 5 and 5 an exact match.
    if (!(min.IsZero() && max.IsZero())) {
      if (max.IsZero()) {
        w.Code(" AND vt.EstimateWeight>=" + min.ToString(0));
      } else if (max < min) {
        throw PrintFilterStop{L"填写重量区间有误!"};
      } else if (min == max) {
        w.Code(" AND vt.EstimateWeight=" + min.ToString(0));
      } else {
        w.Code(" AND vt.EstimateWeight BETWEEN " + min.ToString(0) + " AND " + max.ToString(0));
      }
    }
  }
  if (!simpleGoodsConditions_.empty()) {
    // The condition on the goods summary is only accepted together with a time range. No time at
    // all and a half-filled range get different messages, so the user knows which of the two is
    // missing.
    if (payB.empty() && payE.empty() && chkB.empty() && chkE.empty() && prnB.empty() && prnE.empty())
      throw PrintFilterStop{L"货品摘要需要关联时间筛选，请选择时间"};
    std::string b, e;
    // The first complete pair wins, in the order payment, review, print. With only a start for the
    // payment time and both ends for the print time, the print range is the one measured.
    if (!payB.empty() && !payE.empty()) {
      b = payB, e = payE;
    } else if (!chkB.empty() && !chkE.empty()) {
      b = chkB, e = chkE;
    } else if (!prnB.empty() && !prnE.empty()) {
      b = prnB, e = prnE;
    } else {
      throw PrintFilterStop{L"请将时间填写完整"};
    }
    // Read once, at the first use, and kept: the setting rarely changes.
    if (dayLimit_ < 0) {
      // A negative member means not read yet. A setting of 0 stands for 14 days, so 0 cannot be
      // used to switch the limit off.
      const int v = BasicTools::GetSysConfigInt("trade_print_betweenday_limit");
      dayLimit_ = v == 0 ? 14 : v;
    }
    const int kDayLimit = dayLimit_;
    // The first ten characters are the date, so the time of day plays no part. A span equal to the
    // limit passes, and one day more stops the run; the flag makes that message appear without an
    // owner window.
    const int span = DaysBetween(qv::Utf8ToWide(b.substr(0, 10)), qv::Utf8ToWide(e.substr(0, 10)));
    if (span > kDayLimit)
      throw PrintFilterStop{L"筛选时间不得超过" + std::to_wstring(kDayLimit) + L"天！", true};
    // Stays 0 if the group is not found, and the conditions are then joined with AND.
    int classCondition = 0;
    ForEachServerRow("select ClassCondition from g_cfg_simplegoodsclass where ClassID=:p1",
                     [&](const soci::row& r) {
                       classCondition = static_cast<int>(db::CellInt(r, 0));
                       return false;
                     },
                     {db::SqlValue(simpleGoodsClassId_)});
    // A group that is neither "every" nor "any" is read as "every".
    const char* joiner = classCondition == 2 ? " OR " : " AND ";
    std::size_t i = 0;
    for (const auto& [typeId, statement] : simpleGoodsConditions_) {
      (void)typeId;
      // The first condition opens the bracket and the last one closes it. Three conditions joined
      // by OR become AND (a OR b OR c); a single one is first and last at once and gives AND (a).
      // Without the bracket the OR would break out of the other conditions.
      const bool last = ++i == simpleGoodsConditions_.size();
      w.Bind(std::string(i == 1 ? " AND (" : joiner) + "te.SimpleGoods like ?" + (last ? ")" : ""),
             db::SqlValue(PrintFilterUtf8(statement)));
    }
  }
  OrderFilterHandleDays(w, integer("#handledays_min", 0), integer("#handledays_max", 0));
  if (sorted) {
    // The order of this table is the order of precedence in the sort, whatever order the boxes
    // were ticked in. The keys are fixed text; those starting with vg need the view, which is
    // joined at the top whenever sorting is on.
    static const std::pair<const char*, const char*> kKeys[] = {
        {"#sort_by_logistic", " vt.LogisticID "},
        {"#sort_by_warehouse", " vt.WarehouseID "},
        {"#sort_by_shop", " vt.ShopID "},
        {"#sort_by_position", " vg.PositionsName "},
        {"#sort_by_specid", " vg.SpecBarCode "},
        {"#sort_by_goodsname2", " vg.GoodsName2 "},
        {"#sort_by_simplegoods", " te.SimpleGoods "},
    };
    std::string order;
    // A box counts as ticked if either its state or its value says so.
    const auto checked = [this](const char* sel) {
      const element e = FindCtrl(this, sel);
      return e && (e.get_state(htmlayout::STATE_CHECKED) || ElementValueInt(e, 0) != 0);
    };
    for (const auto& [sel, key] : kKeys)
      if (checked(sel)) order += (order.empty() ? "" : ",") + std::string(key);
    if (checked("#sort_by_goodstypecount"))
      order += (order.empty() ? "" : ",") + std::string(checked("#sort_by_goodstypecount_desc")
                                                            ? " vt.GoodsTypeCount DESC "
                                                            : " vt.GoodsTypeCount ASC ");
    // The order id comes last as a tie-breaker and is the only key if none of the boxes above is
    // ticked. With logistics and shop ticked the keys are LogisticID, ShopID, TradeID. ORDER BY
    // has to close the statement, so conditions must be added before this block.
    w.Code(" ORDER BY " + order + (order.empty() ? "" : ",") + " vg.TradeID ");
  }

  // A failed binding is reported here and not by an exception, and the detail panels then keep
  // their content.
  if (!BindOrderFilter(tradeList_, "trade_print__sort", w)) {
    ShowMessage(false, L"筛选失败！", hwnd());
    return false;
  }
  // The panels belong to an order of the previous list, so they are cleared once the new list is
  // bound.
  ClearDetailPanels();
  return true;
}

// --- Reset and the two goods pickers ----------------------------------------------------

namespace {

// A button's caption is its text.
void PrintFilterCaption(CTradePrintWindow* w, const char* sel, const wchar_t* text) {
  if (const element b = FindCtrl(w, sel)) b.set_text(text);
}

}  // namespace

void CTradePrintWindow::ShowGoodsConditionInfo() {
  // Button and text are both derived from the number of rows, so this has to be called again after
  // goods_.rows has changed.
  PrintFilterCaption(this, "#btn_select_goods", GoodsConditionButtonText(goods_.rows.size()));
  SetCtrlText(this, "#txt_goodsinfo", GoodsConditionInfoText(goods_.rows.size()));
}

void CTradePrintWindow::OnFilterReset() {
  ResetOrderFilterPanel(FindCtrl(this, "#tradesort"));
  // Follows the general reset on purpose: for this selector 0 is a real condition, and only -1
  // makes RunFilter leave it out.
  SetCtrlInt(this, "#sel_invoice", -1);
  if (const element body = FindCtrl(this, "body")) body.set_attribute(L"show_mode", L"noinvoice");
  // Emptying both containers is what removes the conditions, as RunFilter looks at them and not at
  // the captions. It also unlocks both pickers, since each refuses to open while the other's
  // container is filled.
  goods_.rows.clear();
  simpleGoodsConditions_.clear();
  PrintFilterCaption(this, "#btn_select_goods", L"选择");
  SetCtrlText(this, "#txt_goodsinfo", L"（未选择货品）");
  PrintFilterCaption(this, "#btn_select_simplegoods", L"选择");
  SetCtrlText(this, "#txt_simplegoodsinfo", L"（未选择分组）");
  goods_.onlyinclude = 0;
  if (const element asc = FindCtrl(this, "#sort_by_goodstypecount_asc")) asc.set_value(json::value(true));
}

void CTradePrintWindow::OnSelectGoods() {
  if (!simpleGoodsConditions_.empty()) {
    ShowMessage(false, L"筛选条件中，只能在包含货品和货品摘要中选其一！", hwnd());
    return;
  }
  GoodsConditionPickParams params;
  // The window gets the member's own rows by pointer, while condition and onlyinclude are copies.
  // These two are therefore written back below, and only when the window ends with 1.
  params.mapspec = &goods_.rows;
  params.condition = goods_.condition;
  params.onlyinclude = goods_.onlyinclude;
  if (RunWindowModalByName("TradeGoodsSelectWindow", hwnd(), &params, nullptr) != 1) return;
  ShowGoodsConditionInfo();
  goods_.condition = params.condition;
  goods_.onlyinclude = params.onlyinclude;
}

void CTradePrintWindow::ShowSimpleGoodsInfo(bool withColon) {
  std::wstring name;
  // An id of 0 or below means that no group is chosen and spares the query. If the group is not
  // found the name stays empty. The query may throw, so callers have to be ready for that.
  if (simpleGoodsClassId_ > 0) {
    ForEachServerRow("select ClassName from g_cfg_simplegoodsclass where ClassID=:p1",
                     [&](const soci::row& r) {
                       name = qv::Utf8ToWide(db::CellText(r, 0));
                       return false;
                     },
                     {db::SqlValue(simpleGoodsClassId_)});
  }
  if (simpleGoodsClassId_ > 0) {
    SetCtrlText(this, "#txt_simplegoodsinfo", (withColon ? L"已经选择: " : L"已经选择 ") + name);
    PrintFilterCaption(this, "#btn_select_simplegoods", L"查看");
  } else {
    SetCtrlText(this, "#txt_simplegoodsinfo", L"（未选择分组）");
    PrintFilterCaption(this, "#btn_select_simplegoods", L"选择");
  }
}

void CTradePrintWindow::OnSelectSimpleGoods() {
  if (!goods_.rows.empty()) {
    ShowMessage(false, L"筛选条件中，只能在包含货品和货品摘要中选其一！", hwnd());
    return;
  }
  SimpleGoodsPickParams params;
  params.ClassID = simpleGoodsClassId_;
  // The conditions are shared with the window by pointer, as in OnSelectGoods; the group id is a
  // copy and is taken over only after the result 1.
  params.mapsimplegoods = &simpleGoodsConditions_;
  if (RunWindowModalByName("TradeSimpleGoodsSelectWindow", hwnd(), &params, nullptr) != 1) return;
  // Must be stored before the display is refreshed, because ShowSimpleGoodsInfo reads the member.
  // If the name cannot be fetched, only the caption is affected: the choice is already in place
  // and the next filter run uses it.
  simpleGoodsClassId_ = params.ClassID;
  try {
    ShowSimpleGoodsInfo(true);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}
