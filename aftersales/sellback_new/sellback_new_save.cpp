// Saving a new return: the checks of the form, its goods and their stock, then the
// customer, the number, the record, its lines, its log line and the commit in one
// transaction; after the commit the automatic review and the outer submission.
#include <exception>
#include <string>
#include <vector>

#include "aftersales/sellback_new/sellback_new_shared.h"
#include "aftersales/sellback_new/sellback_new_window.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_review.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/stock_utils/stock_queries.h"

using htmlayout::dom::element;
using namespace sellback_new;

namespace sellback_new {

// Takes the filled form to a stored return. OnSave drives it all: it recalculates the totals, runs
// ValidateNewSellback and CheckLinesAndStock, then writes the customer, the record, its lines and
// its log line under one transaction guard. A refused check shows its own message and leaves
// through Refused, which rolls back. A database error goes to the outer handler, where a lost
// reply is settled by looking for the generated number, so the save is not repeated. Once the
// return is known to be stored, AfterStored locks the form and runs the optional review and push,
// neither of which can undo the return.
decimal StoredAmount(const std::wstring& text) { return decimal(NumberOf(text).ToString(2)); }

// Builds the summary kept in the return's GoodsList column. The length is tested before each name
// is added, so the name that crosses 40 characters is still written whole. Three names of 30
// characters give 31, then 62, and the third adds only "...", 65 in all.
std::wstring GoodsListText(const std::vector<std::wstring>& names) {
  constexpr std::size_t kShort = 40, kColumn = 255;
  std::wstring text;
  for (const std::wstring& name : names) {
    // Once past the limit, each further name adds another three dots, so the dots grow with the
    // number of goods left out.
    if (text.size() <= kShort)
      text += name + L"/";
    else
      text += L"...";
    // Stops the dots of a very long return from piling up; the last piece may already have passed
    // 255, which the cut below settles.
    if (text.size() >= kColumn) break;
  }
  // The column holds 255 characters: a long return keeps its summary's start.
  if (text.size() > kColumn) text.resize(kColumn);
  return text;
}

}  // namespace sellback_new

namespace sellback_new {
namespace {

// These three texts separate the outcomes of a lost connection: surely not stored, so saving again
// is right; unknown, so the user must look first; and stored after all, used as a prefix to the
// success message.
constexpr wchar_t kLostNotStored[] = L"网络中断，退换单未保存，已重新连接，请重新保存";
constexpr wchar_t kLostUnknown[] = L"网络中断，无法确认退换单是否已保存，请在连接恢复后核对退换单";
constexpr wchar_t kLostStored[] = L"网络中断，已重新连接并核对：";

// A refusal inside the save: the message is already shown, nothing is kept.
struct Refused {};

// Reads the first column of the first row as an int and stops there, as the callback returns
// false. With no row it gives `none`, so for an ID lookup 0 means "not found", and callers test
// for that instead of for an exception.
int OneInt(const char* sql, const db::SqlValues& values, int none = 0) {
  int out = none;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        out = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      values);
  return out;
}

}  // namespace
}  // namespace sellback_new

// The third argument of SetCtrlState sets state bits and the fourth clears them, so this clears
// the disabled bit. It is the counterpart of the first line of OnSave, and each path that ends
// there has to reach it, or the button stays dead.
void CSellbackNewWindow::EnableSave() { SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED); }

// Freezes the stored return and turns the save button into "new". The bsave attribute carries that
// mode: with "0" the next click in OnSave resets the form instead of saving a second time.
void CSellbackNewWindow::LockAfterSave() {
  for (element div : root().select_all(L"div")) div.set_state(htmlayout::STATE_DISABLED, 0);
  // Must come after the loop, which disables every div of the window; done earlier, the bottom bar
  // would be locked again.
  SetCtrlState(this, "#div_bottom", 0, htmlayout::STATE_DISABLED);
  SetCtrlCaption(this, "#btn_save", L"新建");
  if (element save = FindCtrl(this, "#btn_save")) {
    save.set_text(L"新建");
    save.set_attribute(L"bsave", L"0");
  }
  SetCtrlState(this, "#btn_reset", htmlayout::STATE_DISABLED, 0);
}

// Runs the form's checks in order and stops at the first that fails, after telling the user;
// questions the user declines count as failures too. It also changes the form: empty numbers get
// defaults and the amounts are rounded in place, so OnSave must read the fields only after it.
bool CSellbackNewWindow::ValidateNewSellback() {
  try {
    if (Trim(CaptionOf(FindCtrl(this, "#sel_thecause"))).empty()) {
      Tell(hwnd(), L"退换原因为空!");
      return false;
    }
    if (Rows(back_).empty()) {
      Tell(hwnd(), L"退回货品为空!");
      return false;
    }
    if (GetCtrlInt(this, "#sel_sellback_type", 0) == kSellbackKejie && GetCtrlInt(this, "#sel_out_warehouse", 0) <= 0) {
      Tell(hwnd(), L"外部科捷仓收货，强选择收货仓库!");
      return false;
    }
    // Returned and exchanged rows are checked in one loop, so both lists keep the same rules for
    // numbers.
    std::vector<element> rows = Rows(back_);
    for (const element& row : Rows(send_)) rows.push_back(row);
    // Clears the selection in both lists first, so that the row at fault is the only one marked,
    // then puts the cursor in its edit.
    const auto pointAt = [&](const element& row, const element& edit) {
      if (back_) back_.xcall("unselect_all", {});
      if (send_) send_.xcall("unselect_all", {});
      row.set_state(htmlayout::STATE_CHECKED, 0);
      edit.set_focus();
    };
    for (const element& row : rows) {
      for (const wchar_t* field : {L"SellCount", L"SellPrice", L"SellDis"}) {
        const element edit = Cell(row, field);
        // A row without this field is passed over; InsertSellbackLines later reads such a cell as
        // 0.
        if (!edit) continue;
        const bool count = std::wstring(field) == L"SellCount";
        std::wstring text = Trim(ElementValueText(edit, L""));
        // An empty count becomes 1.0 and an empty price or discount 0.0. The value is written back
        // to the edit, so the user sees what will be stored and later reads of the cell find a
        // number.
        if (text.empty()) {
          text = count ? L"1.0" : L"0.0";
          edit.set_value(json::value(text));
        }
        if (!BasicTools::IsDecimalText(text)) {
          Tell(hwnd(), L"输入不是有效的数字!");
          pointAt(row, edit);
          return false;
        }
        // Only zero is caught here. A count of -2 passes this test and is refused further down for
        // rows marked as returned or exchanged.
        if (count && decimal(text).IsZero()) {
          Tell(hwnd(), L"货品数量不能为0");
          pointAt(row, edit);
          return false;
        }
      }
    }
    const struct {
      const char* selector;
      const wchar_t* message;
    } amounts[] = {{"#sellbackpostage", L"应收邮资不是有效的数值,请重新输入."},
                   {"#alltotal_pay", L"退款总额不是有效的数值,请重新输入."}};
    // Uses the same test with the same flag as NumberOf, which turns a text it can't read into 0.
    // Without this step a mistyped refund would be stored as 0 without a word.
    for (const auto& a : amounts)
      if (!BasicTools::IsDecimalText(GetCtrlText(this, a.selector, L""), true)) {
        Tell(hwnd(), a.message);
        if (element e = FindCtrl(this, a.selector)) e.set_focus();
        return false;
      }
    // Each amount is rounded by itself: the refund stays the rounded form of what was
    // computed, never the sum of rounded parts.
    for (const char* sel : {"#goodstotal_pay", "#goodstotal_rcv", "#sellbackpostage", "#alltotal_pay"})
      SetCtrlText(this, sel, StoredAmount(GetCtrlText(this, sel, L"")).ToWString(2).c_str());
    // Runs after the defaults are filled in, so an edit that was empty counts as 1 here and
    // passes.
    for (const element& row : rows) {
      const std::wstring kind = row.get_attribute(L"bsendback", L"");
      if ((kind == L"0" || kind == L"1") && CellNumber(row, L"SellCount") <= decimal(0)) {
        Tell(hwnd(), L"数量应该为大于0的数!");
        if (element e = Cell(row, L"SellCount")) e.set_focus();
        return false;
      }
    }
    // Having rows in the second list is what makes a return an exchange. The shop, warehouse and
    // receiver questions below apply only then.
    const bool exchange = !Rows(send_).empty();
    if (exchange) {
      if (Trim(CaptionOf(FindCtrl(this, "#shop"))).empty()) {
        Tell(hwnd(), L"换回货品列表中商铺为空!");
        return false;
      }
      if (Trim(CaptionOf(FindCtrl(this, "#warehouse"))).empty()) {
        Tell(hwnd(), L"换回货品列表中仓库为空!");
        return false;
      }
      if ((Trim(GetCtrlText(this, "#rcv_name", L"")).empty() || Trim(GetCtrlText(this, "#rcv_tel", L"")).empty()) &&
          !Ask(hwnd(), L"换货列表中的收货人姓名或者电话为空,确认继续?"))
        return false;
    }
    // A shop without a row keeps both values at 0 and so is not treated as a distribution shop. An
    // exchange is refused only when the flag is 1 and a distributor is set.
    int distribute = 0, distributor = 0;
    ForEachServerRow(
        "SELECT bDistribute, DistributorID FROM g_cfg_shoplist WHERE ShopID=:ShopID",
        [&](const soci::row& r) {
          distribute = static_cast<int>(db::CellInt(r, 0));
          distributor = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        {GetCtrlInt(this, "#shop", 0)});
    if (distribute == 1 && distributor != 0 && exchange) {
      Tell(hwnd(), L"分销订单仅支持退货！");
      return false;
    }
    if (Trim(GetCtrlText(this, "#edt_nickname", L"")).empty() &&
        !Ask(hwnd(), L"客户ID为空,确定继续保存该退换单?"))
      return false;
    const std::wstring tradeNo = Trim(GetCtrlText(this, "#edt_tradeno", L""));
    // Turned off only when the user agrees to save without an order number. For the SF pickup type
    // an empty number is refused outright, so the order is always checked there.
    bool checkOrder = true;
    if (GetCtrlInt(this, "#sel_sellback_type", 0) == kSellbackSfPickup) {
      if (tradeNo.empty()) {
        Tell(hwnd(), L"顺丰取货类型,退换必须选择关联订单!");
        return false;
      }
      if (BasicTools::GetErpLogisticCode(GetCtrlInt(this, "#logistic", 0)) != L"SF-RM") {
        Tell(hwnd(), L"顺丰取货方式下,寄回物流选择无效,不是顺丰热敏!");
        return false;
      }
    } else if (tradeNo.empty()) {
      if (!Ask(hwnd(), L"关联订单号为空,是否继续?")) return false;
      checkOrder = false;
    }
    if (checkOrder) {
      // The starting values stand for "no such order": an ID of 0 is refused before the status is
      // looked at.
      int tradeId = 0, status = -1;
      ForEachServerRow(
          "SELECT TradeID, TradeStatus FROM g_trade_tradelist WHERE TradeNO=:TradeNO",
          [&](const soci::row& r) {
            tradeId = static_cast<int>(db::CellInt(r, 0));
            status = static_cast<int>(db::CellInt(r, 1));
            return false;
          },
          {tradeNo});
      if (tradeId < 1) {
        Tell(hwnd(), L"已填订单号无效!");
        return false;
      }
      if (status != 11) {
        Tell(hwnd(), L"只允许关联已发货的订单!");
        return false;
      }
      // An earlier return for the same order is allowed, but only after the user confirms; the
      // number of returns per order is not limited here.
      if (OneInt("SELECT COUNT(*) FROM g_sellback_list WHERE OrigTradeID=:TradeID", {tradeId}) > 0 &&
          !Ask(hwnd(), L"该订单下已存在退换单,确定要继续创建？"))
        return false;
    }
    const std::wstring postId = Trim(GetCtrlText(this, "#edt_rcvpostid", L""));
    // The parcel number is optional. When given, it is looked for in other returns and among
    // parcels registered in advance; a match only raises a question, while a failed query refuses
    // the save.
    if (!postId.empty()) {
      int used = 0, parcels = 0;
      try {
        used = OneInt("SELECT COUNT(*) FROM g_sellback_list WHERE RcvPostID=:RcvPostID", {postId});
        // Leaves out the parcel whose ID is in prebackRegisteId_, so a return made from that
        // parcel does not raise the question about its own number. OnCreate sets the ID to 0.
        parcels = OneInt("SELECT COUNT(*) FROM g_sellback_preback WHERE PostID=:PostID AND RegisteID<>:RegisteID",
                         {postId, prebackRegisteId_});
      } catch (const std::exception&) {
        Tell(hwnd(), L"校验物流单号使用情况发生错误！");
        return false;
      }
      if (used > 0 && !Ask(hwnd(), L"物流单号已被其他退换单使用,确定要继续创建？")) return false;
      if (parcels > 0 && !Ask(hwnd(), L"物流单号已被预入库单使用且没有被引用,确定要继续创建？")) return false;
    }
    return true;
  } catch (const std::exception& e) {
    // A lost reply is passed on to OnSave, whose outer handler deals with it. The document number
    // is not generated yet at this point, so that handler finds nothing to look for.
    if (db::IsLostReply(e)) throw;
    const std::wstring text = db::ErrorMessageW(e);
    Tell(hwnd(), text.empty() ? kNetworkError : text);
    return false;
  }
}

// Checks the sendable stock of one spec in the chosen warehouse. Code 0 passes and -1 refuses with
// the service's message. Other codes leave it to the user, with the service's text added for -2,
// so true can also mean "short, but accepted".
bool CSellbackNewWindow::CheckStockOf(const std::wstring& listName, int specId, const decimal& count) {
  const StockOpResult r = StockUtils::CheckStockEnough(specId, GetCtrlInt(this, "#warehouse", 0),
                                                       kStockSendable, count);
  const int code = ServiceOpCode(r);
  if (code == 0) return true;
  if (code == -1) {
    Tell(hwnd(), ServiceOpMsg(r));
    return false;
  }
  std::wstring text = listName + L"库存异常:\n";
  if (code == -2) text += ServiceOpMsg(r) + L"\n";
  text += L"\n是否继续创建该退换单？";
  return Ask(hwnd(), text);
}

// Goes through single goods first and sets second. Each spec must belong to its goods in both
// lists, while stock is checked only for exchanged rows, since only those goods leave the
// warehouse.
bool CSellbackNewWindow::CheckLinesAndStock() {
  std::vector<element> rows = Rows(back_);
  for (const element& row : Rows(send_)) rows.push_back(row);
  // A row without the attribute counts as returned, so its stock is not checked.
  const auto isExchange = [](const element& row) { return row.get_attribute(L"bsendback", L"0") != L"0"; };
  const auto specCheck = [&](const std::wstring& listName, int goodsId, int specId) {
    const StockOpResult r = GoodsUtils::CheckSpecOfGoods(goodsId, specId);
    if (ServiceOpCode(r) == 0) return true;
    Tell(hwnd(), listName + ServiceOpMsg(r));
    return false;
  };
  for (const element& row : rows) {
    if (row.get_attribute(L"data-bFit", L"0") != L"0") continue;
    const std::wstring listName = isExchange(row) ? L"换出货品列表" : L"退回货品列表";
    const int spec = row.get_attribute_int(L"data-SpecID", 0), goods = row.get_attribute_int(L"data-GoodsID", 0);
    if (!specCheck(listName, goods, spec)) return false;
    if (isExchange(row) && !CheckStockOf(listName, spec, CellNumber(row, L"SellCount"))) return false;
  }
  for (const element& row : rows) {
    if (row.get_attribute(L"data-bFit", L"0") != L"1") continue;
    const std::wstring listName = std::wstring(isExchange(row) ? L"换出货品列表-组合装[" : L"退回货品列表-组合装[") +
                                  CellText(row, L"GoodsName") + L"]";
    struct Member {
      int spec, goods;
      decimal count;
    };
    // The members are collected first and checked after the query has ended, so no check or
    // question to the user runs inside the row callback.
    std::vector<Member> members;
    ForEachServerRow(
        "SELECT fd.SpecID, gs.GoodsID, fd.GoodsCount FROM g_goods_fitdetail fd JOIN g_goods_goodsspec gs ON "
        "gs.SpecID=fd.SpecID WHERE fd.FitID=:FitID",
        [&](const soci::row& r) {
          // The count goes through text into a decimal, not through CellInt, so a fractional
          // quantity per set is kept.
          members.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)),
                             decimal(db::CellText(r, 2))});
          // True asks for the next row: a set has as many rows as it has members.
          return true;
        },
        {row.get_attribute_int(L"data-GoodsID", 0)});
    for (const Member& m : members) {
      if (!specCheck(listName, m.goods, m.spec)) return false;
      // The stock needed is sets times pieces per set: 2 sets with 3 pieces of a spec ask for 6.
      if (isExchange(row) && !CheckStockOf(listName, m.spec, CellNumber(row, L"SellCount") * m.count)) return false;
    }
  }
  return true;
}

// Stores one of the two lists under a return that already has its ID. False means the user has
// been told; lines written so far are not removed here, so the caller must roll back. goodsList is
// set only on success, and for exchanged goods it is empty because only returned lines collect
// names.
bool CSellbackNewWindow::InsertSellbackLines(int sellbackId, bool exchange, std::wstring& goodsList) {
  std::vector<std::wstring> names;
  try {
    for (const element& row : Rows(exchange ? send_ : back_)) {
      const int goods = row.get_attribute_int(L"data-GoodsID", 0);
      int spec = row.get_attribute_int(L"data-SpecID", 0);
      // Converts without testing the text, relying on ValidateNewSellback having refused anything
      // that is no number. Only an empty or missing cell needs its default here.
      const auto number = [&](const wchar_t* field) {
        const std::wstring text = CellText(row, field);
        return decimal(text.empty() ? std::wstring(L"0.0") : text);
      };
      const decimal count = number(L"SellCount"), price = number(L"SellPrice"), dis = number(L"SellDis");
      const std::wstring remark = CellText(row, L"Remark");
      if (!exchange) {
        const ServiceOpResult r = SalesServiceUtils::AddSellbackGoods(sellbackId, goods, spec, count, price, dis, remark);
        if (ServiceOpCode(r) != 0) {
          Tell(hwnd(), ServiceOpMsg(r));
          return false;
        }
        names.push_back(CellText(row, L"GoodsName"));
        continue;
      }
      // An exchanged set is stored under a spec of its own: the row's spec is replaced by the
      // lowest SpecID of its goods. Without such a spec the line is refused, so a set is never
      // stored with spec 0.
      if (CellText(row, L"bFit") == L"是") {
        spec = OneInt("SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=:GoodsID ORDER BY SpecID LIMIT 1", {goods});
        if (spec == 0) {
          Tell(hwnd(), L"换货组合装商品信息不存在！");
          return false;
        }
      }
      ExecuteSql(
          "INSERT INTO g_sellback_goodslist_out (GoodsID, SpecID, SellCount, SellPrice, SellDis, Remark, SellBackID) "
          "VALUES (:GoodsID, :SpecID, :SellCount, :SellPrice, :SellDis, :Remark, :SellBackID)",
          {goods, spec, count, price, dis, remark, sellbackId});
    }
  } catch (const std::exception& e) {
    // Must not be turned into false: the caller would treat it as a plain refusal and skip the
    // check for a stored return.
    if (db::IsLostReply(e)) throw;
    Tell(hwnd(), std::wstring(exchange ? L"插入换货货品失败!" : L"插入退货货品失败!") + db::ErrorMessageW(e));
    return false;
  }
  goodsList = GoodsListText(names);
  return true;
}

// Handles both meanings of the button. In save mode the work sits in two nested try blocks: the
// inner one catches Refused, whose message has been dealt with, and the outer one catches real
// errors. Refused does not derive from std::exception, so the two can't be mixed up.
void CSellbackNewWindow::OnSave() {
  // Disabled before anything else, so a second click during the checks, their questions or the
  // writes can't start another save.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  const element button = FindCtrl(this, "#btn_save");
  // A missing bsave attribute counts as "1", which means save; this is how a fresh window starts.
  if (!button || button.get_attribute(L"bsave", L"1") != L"1") {
    ResetForm();
    SetCtrlState(this, "#btn_reset", 0, htmlayout::STATE_DISABLED);
    if (button) button.set_attribute(L"bsave", L"1");
    EnableSave();
    return;
  }
  // Declared outside the try because the error handler needs the number and AfterStored needs the
  // other values.
  std::wstring number;
  int sellbackId = 0, type = 0, outer = 0;
  bool readBack = false;
  try {
    // Lives inside the outer try, so it is already destroyed when the outer handler runs; the
    // search for the number after a loss therefore happens outside this transaction.
    CTransactionGuard guard(CreateDbConnection());
    try {
      // The totals must be current before the checks, since ValidateNewSellback rounds the amount
      // fields and the INSERT then reads them. The lists are totalled before the money fields.
      RecalcListTotal(back_);
      RecalcListTotal(send_);
      RecalcMoneyTotals();
      if (GetCtrlInt(this, "#shop", 0) == 0) {
        Tell(hwnd(), L"获取店铺信息有误，请检查后重试！");
        throw Refused{};
      }
      if (GetCtrlInt(this, "#warehouse", 0) == 0) {
        Tell(hwnd(), L"获取仓库信息有误，请检查后重试！");
        throw Refused{};
      }
      // The goods and stock are looked at only when the form itself has passed.
      if (!ValidateNewSellback() || !CheckLinesAndStock()) throw Refused{};
      // Trimmed as the checks read it: the order they accepted is the one linked.
      const std::wstring tradeNo = Trim(GetCtrlText(this, "#edt_tradeno", L""));
      // Gives 0 when the number matches no order, which is how a return saved without an order is
      // recorded.
      const int tradeId = OneInt("SELECT TradeID FROM g_trade_tradelist WHERE TradeNO=:TradeNO", {tradeNo});
      type = GetCtrlInt(this, "#sel_sellback_type", 0);
      outer = GetCtrlInt(this, "#sel_out_warehouse", 0);
      if (type == kSellbackQimen && tradeId == 0) {
        Tell(hwnd(), L"奇门仓储收货时必须关联对应的订单!");
        throw Refused{};
      }
      // Every type but the own warehouse needs an outer warehouse; AfterStored hands this ID to
      // the push.
      if (type != kSellbackOwnWarehouse && outer == 0) {
        Tell(hwnd(), L"选择委外退货类型但未选择收货仓库!");
        throw Refused{};
      }
      const std::wstring nick = Trim(GetCtrlText(this, "#edt_nickname", L""));
      int customerId = 0;
      // The customer is found by nickname and created if unknown. Without a nickname the return is
      // stored with customer 0, which the user has already confirmed in the checks.
      if (!nick.empty()) {
        customerId = OneInt("SELECT CustomerID FROM g_customer_customerlist WHERE NickName=:NickName LIMIT 1", {nick});
        if (customerId < 1) {
          ExecuteSql("INSERT INTO g_customer_customerlist (NickName, CustomerName, Tel) VALUES (:NickName, "
                     ":CustomerName, :Tel)",
                     {nick, Trim(GetCtrlText(this, "#edt_customername", L"")),
                      Trim(GetCtrlText(this, "#edt_customertel", L""))});
          // LAST_INSERT_ID belongs to the connection and changes with the next generated ID, so it
          // has to be read before the return itself is inserted.
          customerId = OneInt("SELECT LAST_INSERT_ID()", {});
        }
      }
      number = BasicTools::GenerateDocumentNo(L"g_sellback_list", L"SellBackNO");
      // Without a number the return could not be found again (nor told apart after a
      // lost reply): it is not saved.
      if (number.empty()) throw Refused{};
      // The record goes in before its lines because they need its ID. GoodsList starts empty and
      // is filled once the returned lines are stored.
      ExecuteSql(
          "INSERT INTO g_sellback_list (SellBackNO, CustomerID, TradeStatus, OrigTradeID, postage, RegOperator, "
          "RegTime, GoodsTotalRcv, GoodsTotalPay, PostageTotal, AllTotalPay, RcvPostID, Remark, TheCause, LogisticID, "
          "GoodsList, FlagID, SellbackType, OuterWarehouseID) VALUES (:SellBackNO, :CustomerID, '4', :OrigTradeID, 0, "
          ":RegOperator, NOW(), :GoodsTotalRcv, :GoodsTotalPay, :PostageTotal, :AllTotalPay, :RcvPostID, :Remark, "
          ":TheCause, :LogisticID, '', :FlagID, :SellbackType, :OuterWarehouseID)",
          {number, customerId, tradeId, BasicTools::GetCurrentUserId(),
           StoredAmount(GetCtrlText(this, "#goodstotal_rcv", L"")), StoredAmount(GetCtrlText(this, "#goodstotal_pay", L"")),
           StoredAmount(GetCtrlText(this, "#sellbackpostage", L"")), StoredAmount(GetCtrlText(this, "#alltotal_pay", L"")),
           Trim(GetCtrlText(this, "#edt_rcvpostid", L"")), GetCtrlText(this, "#edt_remark", L""),
           CaptionOf(FindCtrl(this, "#sel_thecause")), GetCtrlInt(this, "#logistic", 0), GetCtrlInt(this, "#sel_flag", 0),
           type, outer});
      // Read at once, before the lines are inserted and can change the connection's last ID.
      sellbackId = OneInt("SELECT LAST_INSERT_ID()", {});
      std::wstring goodsList;
      if (!InsertSellbackLines(sellbackId, false, goodsList)) throw Refused{};
      ExecuteSql("UPDATE g_sellback_list SET GoodsList=:GoodsList WHERE SellbackID=:SellbackID", {goodsList, sellbackId});
      // Shop, warehouse and receiver are stored for plain returns as well, not only for exchanges.
      ExecuteSql(
          "UPDATE g_sellback_list SET ShopID=:ShopID, SndTo=:SndTo, Tel=:Tel, WarehouseID=:WarehouseID, "
          "Province=:Province, City=:City, Town=:Town, Adr=:Adr, Zip=:Zip WHERE SellbackID=:SellbackID",
          {GetCtrlInt(this, "#shop", 0), Trim(GetCtrlText(this, "#rcv_name", L"")), GetCtrlText(this, "#rcv_tel", L""),
           GetCtrlInt(this, "#warehouse", 0), CaptionOf(FindCtrl(this, "#rcv_province")),
           CaptionOf(FindCtrl(this, "#rcv_city")), CaptionOf(FindCtrl(this, "#rcv_district")),
           GetCtrlText(this, "#rcv_adr", L""), GetCtrlText(this, "#rcv_zip", L""), sellbackId});
      std::wstring unused;
      if (!Rows(send_).empty() && !InsertSellbackLines(sellbackId, true, unused)) throw Refused{};
      // In the transaction: a stored return always has its creation in the log.
      if (!SalesServiceUtils::InsertSellbackLog(sellbackId, L"新建退换单")) {
        Tell(hwnd(), L"退换单日志写入失败，退换单未保存");
        throw Refused{};
      }
      // A connection lost during this call leaves the outcome open: the server may have committed
      // although no answer came back. The outer handler exists for this case.
      guard.Commit();
    } catch (const Refused&) {
      guard.Rollback();
      EnableSave();
      return;
    }
  } catch (const std::exception& e) {
    // Any other error means the server did answer or the failure was local, so its message is
    // shown and the button comes back.
    if (!db::IsLostReply(e)) {
      const std::wstring text = db::ErrorMessageW(e);
      Tell(hwnd(), text.empty() ? kNetworkError : text);
      EnableSave();
      return;
    }
    // The commit may have arrived: the number tells, and nothing is written twice.
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      // An empty number means the failure came before the record was inserted, so the answer is
      // "not stored" without a query.
      return !number.empty() &&
             OneInt("SELECT COUNT(*) FROM g_sellback_list WHERE SellBackNO=:SellBackNO", {number}) > 0;
    });
    if (stored != db::StoredCheck::kStored) {
      Tell(hwnd(), stored == db::StoredCheck::kNotStored ? kLostNotStored : kLostUnknown);
      EnableSave();
      return;
    }
    readBack = true;
    // Reads the ID back by number. The type and outer warehouse need no such step: both were set
    // before the number was generated.
    sellbackId = OneInt("SELECT SellbackID FROM g_sellback_list WHERE SellBackNO=:SellBackNO", {number});
  }
  AfterStored(sellbackId, type, outer, readBack);
}

// Runs only for a return known to be stored, so failures here are told to the user and never
// reported as a failed save. readBack adds the note that the connection was lost and the return
// was checked.
void CSellbackNewWindow::AfterStored(int sellbackId, int sellbackType, int outerWarehouseId, bool readBack) {
  LockAfterSave();
  bool reviewFailed = false;
  int autoReview = 0;
  try {
    autoReview = BasicTools::GetSysConfigInt("other_bSellbackCheckAutoCheck");
  } catch (const std::exception&) {
    // A setting that can't be read means no automatic review; the return simply waits for one by
    // hand.
    autoReview = 0;
  }
  if (autoReview == 1) {
    const ServiceOpResult r = SalesServiceUtils::ReviewSellback(sellbackId);
    if (ServiceOpCode(r) != 0) {
      Tell(hwnd(), L"退换单创建成功但是自动审核失败:" + ServiceOpMsg(r));
      reviewFailed = true;
    } else if (sellbackType > 0) {
      const SellbackPushResult push =
          SalesServiceUtils::PushSellbackToOuterWarehouse(sellbackId, outerWarehouseId, sellbackType);
      const json::value ok = push.get_item("OrderStatus");
      // An answer without OrderStatus counts as a failed push. The success message still follows,
      // because the return itself is stored and reviewed.
      if (ok.is_undefined() || !ValueToBool(ok, false))
        Tell(hwnd(), L"递交外部退货单失败" + ValueToText(push.get_item("StatusMessage"), L"", false));
    }
  }
  // LockAfterSave has already switched the button to "new", so enabling it offers a reset, not a
  // second save.
  EnableSave();
  // Left out after a failed review, whose message already says that the return was created.
  if (!reviewFailed) Tell(hwnd(), readBack ? std::wstring(kLostStored) + L"保存成功!" : L"保存成功!");
  // A window opened with a parameter closes with result 1, so its opener can tell that a return
  // was stored; otherwise the window stays open for the next one.
  if (openedForOrder_) CloseWithResult(this, 1);
}
