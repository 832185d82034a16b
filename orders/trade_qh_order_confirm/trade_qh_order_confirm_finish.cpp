// The finish of the futures verification desk (waybill number, batch of single-piece
// orders, verification, shipping, waybill printing, clearing) and the split of the
// unscanned goods into a new order.
#include <soci/soci.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_qh_order_confirm/trade_qh_order_confirm_window.h"
#include "platform/base/textconv.h"
#include "platform/win/clock.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/waybill_params.h"
#include "services/shipping_desk/scan_result.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/futures_orders.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;
using ShippingDesk::ShowGoodsScanResult;
using ShippingDesk::ShowScanResult;

namespace {

// Must read the same as the text LoadGoods writes into the CheckStatus cell. The split picks its
// rows by comparing this text, so a difference would make every row count as scanned.
const wchar_t kQhFinishUnscanned[] = L"未扫描";
// The refusal text in FinishAttempt spells out this number as well, so the two change together.
inline constexpr int kQhBatchMax = 300;

// Companies whose waybill number comes from the platform: it cannot be typed here.
bool QhElectronicWaybill(const std::wstring& code) {
  // The comparison is exact and case-sensitive: "SF-RM" matches, "SF" does not. An order without a
  // logistics company has an empty code, matches nothing and is treated as one whose number may be
  // typed.
  static const wchar_t* const kCodes[] = {L"JBD",      L"EMS-RM",    L"ZT-RM",    L"STO-RM",    L"YTO-RM",
                                          L"YUNDA-RM", L"SF-RM",     L"TOP",      L"STO-RM-DJ", L"HTKY-RM",
                                          L"YTO-RM-TS", L"ZT-RM-TS", L"WX-RM",    L"AN-RM",     L"JY-RM",
                                          L"JD",       L"JBD-RM",    L"PDD"};
  return std::any_of(std::begin(kCodes), std::end(kCodes), [&](const wchar_t* c) { return code == c; });
}

// Gives 100 to 199 ms, since the remainder is 0 to 99. The random part keeps two desks that
// collided from retrying at the same moment.
int QhDeadlockPauseMs() {
  static std::minstd_rand rng(std::random_device{}());
  return 100 + static_cast<int>(rng() % 100);
}

// A missing row leaves the text empty and counts as off; only the exact value "1" turns shipping
// on.
bool QhAutoSend() {
  std::string value;
  ForEachServerRow("SELECT `CfgValue`  FROM g_cfg_sys WHERE `CfgKey` = 'trade_qh_bSendGoodsAuto';",
                   [&](const soci::row& r) {
                     value = db::CellText(r, 0);
                     return false;
                   });
  return value == "1";
}

int QhLocalOn(const char* key) {
  try {
    std::string value;
    // With the indicator a NULL value is reported here; without it SOCI would throw on the fetch.
    soci::indicator ind = soci::i_null;
    const std::string k = key;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(k), soci::into(value, ind);
    return s.got_data() && ind == soci::i_ok ? std::atoi(value.c_str()) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// Keeps the order of the ids and drops zero and negative ones.
std::vector<int> QhPositive(const std::vector<int>& ids) {
  std::vector<int> out;
  for (int id : ids)
    if (id > 0) out.push_back(id);
  return out;
}

}  // namespace

// True means the finish may go on, which includes a closed window and an empty number. False comes
// only after a refusal has been shown.
bool CTradeQhOrderConfirmWindow::StoreWaybillNo(int tradeId, int logisticId, const std::wstring& oldPostId) {
  // The map works both ways: the order goes in, and PostID and bForce are read back from it after
  // the window closes.
  json::value param = json::value::make_map();
  param.set_item("rec_id", json::value(tradeId));
  param.set_item("type", json::value(5));
  // Closed without a number: the verification goes on without one.
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &param, nullptr) != 1) return true;
  const std::wstring postId = param.get_item("PostID").get(L"");
  // A forced number skips both the format check and the duplicate check.
  if (param.get_item("bForce").get(0) != 1) {
    if (!BasicTools::IsValidLogisticNo(postId, logisticId)) {
      ShowMessage(false, L"物流单号格式不正确！", hwnd());
      return false;
    }
    if (BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable") == 0) {
      bool taken = false;
      // The order itself is excluded, so entering the number it already has is not a duplicate.
      ForEachServerRow(
          "SELECT TradeID FROM g_trade_tradelist WHERE PostID=:PostID AND TradeID<>:TradeID LIMIT 1",
          [&](const soci::row&) {
            taken = true;
            return false;
          },
          {qv::WideToUtf8(postId), tradeId});
      if (taken) {
        ShowMessage(false, L"物流单号" + postId + L"重复！", hwnd());
        return false;
      }
    }
  }
  if (postId.empty()) return true;
  // The number and its log line stand or fall together.
  CTransactionGuard guard(CreateDbConnection());
  // An exception in either statement leaves before Commit, so no number is stored without its log
  // line.
  ExecuteSql("trade_onway__modify_postid", {qv::WideToUtf8(postId), tradeId});
  TradeUtils::WriteTradeLog(tradeId, L"物流单号从：" + oldPostId + L"改为：" + postId);
  guard.Commit();
  return true;
}

// Runs FinishAttempt at most twice. A deadlock in attempt 0 leads to a pause and a full second
// run; a deadlock in attempt 1, or another error in either, is shown and ends the finish. The
// second run reads everything afresh, so a waybill number committed in the first is found and not
// asked for again.
void CTradeQhOrderConfirmWindow::FinishConfirm() {
  const int tradeId = GetCtrlInt(this, "#txt_tradeid", 0);
  if (tradeId <= 0) return ShowGoodsScanResult(this, L"请选择订单", false);
  for (int attempt = 0;; ++attempt) {
    try {
      // A normal return is not proof of success: refusals inside the attempt show their own
      // message and return too.
      FinishAttempt(tradeId);
      return;
    } catch (const std::exception& e) {
      const std::wstring text = db::ErrorMessageW(e);
      if (attempt == 0 && text.find(L"Deadlock found") != std::wstring::npos) {
        win::SleepOnClock(QhDeadlockPauseMs());
        continue;
      }
      sounds_.fail.Play();
      ShowMessage(false, text, hwnd());
      return;
    }
  }
}

// The steps run in a fixed order: waybill number, choice of orders, verification, shipping,
// printing, scan flags, clearing. An early return leaves the order on the page, and what earlier
// steps have already stored stays stored.
void CTradeQhOrderConfirmWindow::FinishAttempt(int tradeId) {
  const bool autoPrint = GetCtrlBool(this, "#auto_print_express");
  const bool batch = GetCtrlBool(this, "#print_express_batch");
  const bool needPostId = BasicTools::GetSysConfigInt("trade_bSendGoodsNeedPostID") != 0;
  std::wstring postId, erpCode;
  int logisticId = 0;
  long long pieces = 0;
  // The LEFT JOIN keeps an order whose company is missing; its code is then empty.
  ForEachServerRow(
      "SELECT tl.PostID,tl.LogisticID,cl.ErpLogisticCode,tl.SellSkuCount FROM g_trade_tradelist tl LEFT JOIN "
      "g_cfg_logisticlist cl ON tl.LogisticID= cl.LogisticID WHERE TradeID= :TradeID ",
      [&](const soci::row& r) {
        postId = qv::Utf8ToWide(db::CellText(r, 0));
        logisticId = static_cast<int>(db::CellInt(r, 1));
        erpCode = qv::Utf8ToWide(db::CellText(r, 2));
        pieces = db::CellInt(r, 3);
        return false;
      },
      {tradeId});

  // A number is demanded only when printing is on and the system setting requires one.
  if (autoPrint && needPostId && postId.empty()) {
    if (QhElectronicWaybill(erpCode)) {
      ShowMessage(false, L"热敏物流单号为空，请在期货订单管理界面获取单号后重试！", nullptr);
      return;
    }
    // The local postId stays empty after a number is stored; nothing below reads it, and later
    // queries go to the database.
    if (!StoreWaybillNo(tradeId, logisticId, postId)) return;
  }

  // The scanned order comes first and counts towards the batch number.
  std::vector<int> trades{tradeId};
  const bool preventTwice = BasicTools::GetSysConfigInt("trade_bPreventPrintTwice") != 0;
  // Other orders join only a single-piece order, with both printing and batch switched on. With 5
  // entered, the scanned order takes one place and up to 4 others follow.
  if (autoPrint && batch && pieces == 1) {
    const int n = GetCtrlInt(this, "#edt_printnum", 0);
    if (n <= 0) return ShowGoodsScanResult(this, L"请输入批量打印数量", false);
    if (n > kQhBatchMax) return ShowGoodsScanResult(this, L"批量打印数量不能超过300单！", false);
    long long specId = 0;
    // The first goods line is enough, because the order has only one piece.
    ForEachServerRow(
        "select specid from g_trade_goodslist where TradeID=:TradeID ",
        [&](const soci::row& r) {
          specId = db::CellInt(r, 0);
          return false;
        },
        {tradeId});
    // Picks other single-piece orders of the same goods specification and logistics company that
    // wait in a futures warehouse with a code in status 2. The WHERE conditions on the joined
    // tables drop orders without a match, so the LEFT JOINs act as inner joins here.
    std::string sql =
        "SELECT tt.tradeid FROM g_trade_tradelist tt LEFT JOIN g_trade_goodslist tg ON tt.tradeid=tg.tradeid  LEFT "
        "JOIN g_cfg_warehouselist gw ON tt.warehouseid=gw.warehouseid  LEFT JOIN g_goods_ucode gu ON "
        "tt.tradeid=gu.tradeid WHERE tg.specid=:specid AND tt.logisticid=:logisticid AND tt.tradeid<>:tradeid AND "
        "gw.warehousetype=10 AND tt.sellskucount=1 AND tt.tradestatus=10 AND gu.status=2 ";
    // Only the scanned order can get a typed number, so others without one are left out when a
    // number is required.
    if (needPostId) sql += "AND tt.PostID IS NOT NULL AND tt.PostID<>'' ";
    if (preventTwice) sql += "AND tt.bPrintExpress=0 ";
    // The limit is bound, not spliced, though it is a number of our own.
    sql += " order by tt.tradeid limit :n";
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          // The limit n does not allow for the scanned order. With n = 5 the query may return 5
          // rows; after the fourth the list holds 5 and the fifth is not taken.
          if (static_cast<int>(trades.size()) >= n) return false;
          trades.push_back(static_cast<int>(db::CellInt(r, 0)));
          return true;
        },
        {specId, logisticId, tradeId, n});
  }

  const int userId = BasicTools::GetCurrentUserId();
  // The ids travel as one bound text such as "5,8,9". This call covers all chosen orders before
  // the check; the later call with 10 covers the verified ones and runs only when none was
  // refused.
  ExecuteSql("CALL SP_TRADE_TOPSTATUS(@P_Confirm_TradeGoods_ResultCode, :TadeID, 9, NULL);",
             {JoinIntsA(",", trades)});
  const TradeUtils::QhCheckoutBatch checked = TradeUtils::CheckoutTradeBatchQh(trades, userId);
  const std::size_t refused = checked.Refusals();
  // Refused rows carry no order: nothing further is done with them.
  const std::vector<int> verified = QhPositive(checked.TradeIds());
  // Two or more refusals are listed and the run goes on with the verified orders. Exactly one is
  // shown as a message and ends the run before shipping and printing, in a batch too.
  if (refused >= 2) {
    sounds_.fail.Play();
    ShowInvalidList(L"批量期货订单发货未成功订单", {L"订单编号", L"验货失败原因"}, checked.Refused());
  } else if (refused == 1) {
    sounds_.fail.Play();
    ShowGoodsScanResult(this, checked.errorMsg, false);
    return;
  } else {
    ExecuteSql("CALL SP_TRADE_TOPSTATUS(@P_Confirm_TradeGoods_ResultCode, :TadeID, 10, NULL);",
               {JoinIntsA(",", verified)});
    ShowGoodsScanResult(this, L"验货完毕", true);
    // The other orders of a batch have no rows on the page, so their lines are marked here; the
    // flags saved further down come from the page's rows alone.
    if (verified.size() > 1)
      ExecuteSql("update g_trade_goodslist set bscan=1 where tradeid in (" + JoinIntsA(",", verified) + ") ");
  }

  const bool autoSend = QhAutoSend();
  if (autoSend && !verified.empty()) {
    const TradeUtils::QhRefusals sent = TradeUtils::SendTradeBatchQh(verified, userId);
    // Same split as for verification: several refusals are listed and printing follows, a single
    // one ends the run.
    if (sent.rows.size() >= 2) {
      ShowInvalidList(L"批量期货订单发货未成功订单", {L"订单编号", L"批量期货订单发货失败原因"}, sent.rows);
    } else if (sent.rows.size() == 1) {
      sounds_.fail.Play();
      ShowGoodsScanResult(this, sent.errorMsg, false);
      return;
    }
  }

  if (autoPrint) {
    std::vector<int> editable = verified;
    TradeErrorRows locked;
    if (!CheckTradesEditable(editable, false, true, false, 0, locked)) {
      ShowMessage(false, L"检查订单状态出现未知错误", hwnd());
      return;
    }
    if (!locked.empty()) ShowInvalidList(L"打印失败订单列表", {L"订单编号", L"操作失败原因"}, locked);
    SetCtrlText(this, "#trade_num", L"准备打印物流单数量：" + std::to_wstring(verified.size()));
    SetCtrlAttr(this, "#trade_num", L"style", L"color:blue");
    // With no verified order the print window is not opened. An answer other than 1 ends the run
    // with the verification done but the flags unsaved and the desk not cleared.
    if (!verified.empty()) {
      WaybillPrintParams params;
      params.LogisticID = logisticId;
      params.TradeIDs = verified;
      params.source = WaybillPrintSource::Orders;
      params.ListElement = goodsList_;
      params.TemplateID = -1;
      params.noPreview = 1;
      if (RunWindowModalByName("TradeExpressWindow", hwnd(), &params, nullptr) != 1) return;
    }
  }

  sounds_.success.Play();
  std::vector<db::SqlValues> rows;
  for (const element& r : GoodsRows()) {
    const int recId = r.get_attribute_int(L"data-RecID", 0);
    // A row without a record id is skipped: with no existing line to match, the upsert would
    // insert a new one.
    if (recId > 0) rows.push_back({recId, r.get_attribute_int(L"data-bScan", 0)});
  }
  try {
    BasicTools::InsertForm form;
    // For an existing recid the suffix turns the insert into an update of bScan alone.
    form.suffix = " ON DUPLICATE KEY UPDATE bScan=VALUES(bScan)";
    if (!rows.empty())
      BasicTools::InsertRowsBound(*CreateDbConnection(), "g_trade_goodslist", {"recid", "bscan"}, rows, 100, form);
  } catch (const std::exception&) {
    // The scan flags are a record only; the verification stands without them.
  }
  ShowScanResult(this, L"", true);
  ShowGoodsScanResult(this, autoSend ? L"发货完毕" : L"验货完毕", true);
  // The lookup is emptied before the rows, so it keeps no handles of removed rows. With the switch
  // off, the rows stay visible until the next order is loaded.
  if (QhLocalOn("qh_tradegoodscheck_opengoods_clear") != 0 && goodsList_) {
    ForgetRows();
    ClearListElement(goodsList_, true);
  }
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  scanned_.clear();
  // The member and the page field are reset together. Until another order is scanned, code scans
  // and a further confirmation are refused.
  tradeId_ = 0;
  SetCtrlText(this, "#txt_tradeid", L"");
  SetCtrlText(this, "#txt_scan_goodscount", L"0");
}

// Each row stands for one piece with its own code, so rows and pieces can be compared. With 5
// pieces and 2 unscanned rows, those 2 move to the new order and 3 stay. Nothing scanned, or
// nothing left unscanned, gives no split.
void CTradeQhOrderConfirmWindow::OnSplit() {
  const long long pieces = static_cast<long long>(pieces_.Floor().ToDouble());
  if (pieces == 1) return ShowMessage(false, L"订单只有一个单品不能拆分！", nullptr);
  std::vector<TradeUtils::QhSplitLine> lines;
  for (const element& r : GoodsRows())
    if (GetElemText(r, "[field=CheckStatus]") == kQhFinishUnscanned)
      lines.push_back({r.get_attribute_int(L"data-RecID", 0), r.get_attribute(L"data-Ucode", L"")});
  const long long k = static_cast<long long>(lines.size());
  if (k == pieces) return ShowMessage(false, L"订单已扫描货品数量为零，不需要拆分！", nullptr);
  if (k == 0) return ShowMessage(false, L"订单无未扫描货品，不需要拆分！", nullptr);
  try {
    // A non-zero code leaves the page as it was.
    const TradeUtils::QhCodeResult r = TradeUtils::SplitTradeLeftQh(tradeId_, BasicTools::GetCurrentUserId(), lines);
    if (r.code != 0) return ShowGoodsScanResult(this, r.message, false);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  ShowMessage(false, L"拆分成功", hwnd());
  // Stays disabled until the next order scan enables it, so the same order is not split twice from
  // one load.
  if (const element b = FindCtrl(this, "#btn_splite")) b.set_state(htmlayout::STATE_DISABLED, 0);
  for (const element& r : GoodsRows())
    if (GetElemText(r, "[field=CheckStatus]") == kQhFinishUnscanned) {
      // The code is read from the row, so this must come before destroy. Lowering rowCount_ keeps
      // it in step: 5 rows with 3 scanned become 3 of 3.
      rowByCode_.erase(r.get_attribute(L"data-Ucode", L""));
      --rowCount_;
      r.destroy();
    }
  SetCtrlText(this, "#txt_goodscount", GetCtrlText(this, "#txt_scan_goodscount"));
  // No unscanned row is left now, so OnConfirm goes straight on to the finish.
  if (GetCtrlBool(this, "#auto_checkover_after_split")) OnConfirm();
}
