// Waybill numbers of the checked orders in the print centre: one typed number for
// many orders, clearing refund marks, logistics pre-synchronisation, the station data
// of LBP/SOPL shops, and the e-waybill numbers of the logistics-print service with
// the SF parent-child waybills.
#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_rows.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/ext_command/ext_command.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/print_data.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;
using TradeBatch::LeadingIntAttr;
using TradePrintRows::RowCellText;
using TradePrintRows::RowTradeNo;

namespace {

bool IsSfWaybill(const element& row) {
  return BasicTools::GetErpLogisticCode(LeadingIntAttr(row, L"data-LogisticID")) == L"SF-RM";
}

std::string IdList(const std::vector<int>& ids) { return JoinIntsA(",", ids); }

const wchar_t kRefundClearedLog[] = L"清除退款标记";
const wchar_t kPreSynLog[] = L"执行预同步物流";

}  // namespace

// --- One waybill number for many orders ----------------------------------------------

void CTradePrintWindow::OnModifyPostIdBatch() {
  try {
    if (BasicTools::GetSysConfigInt("trade_print_modify_postid_batch_limit") == 0 ||
        BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable") == 0) {
      ShowMessage(false, L"没有开启配置", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"未知错误", hwnd());
    return;
  }
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  std::wstring postId;
  if (!PromptText(postId, L"物流单号", hwnd(), L"批量修改物流单号", L"", kPromptLine, nullptr)) return;
  // Saying "success" after changing nothing misled users into shipping unnumbered orders.
  if (postId.empty()) {
    ShowMessage(false, L"物流单号为空，未修改任何订单", hwnd());
    return;
  }
  CErrorList report = TradePrintRows::OrderReport();
  std::vector<int> ids;
  const std::wstring logText = L"订单批量修改物流单号,修改为:" + postId;
  long long mark = -1;  // set once the numbers are about to be sent
  bool readBack = false;
  try {
    for (const element& row : rows) {
      const int logisticId = LeadingIntAttr(row, L"data-LogisticID");
      const int tradeId = LeadingIntAttr(row, L"rec_id");
      const wchar_t* refusal = nullptr;
      if (logisticId <= 0)
        refusal = L"未指定物流方式";
      else if (TradeUtils::GetWaybillKind(logisticId) > 0)
        refusal = L"该物流不支持修改物流单号";
      else if (tradeId <= 0)
        refusal = L"无效的订单";
      else if (!BasicTools::IsValidLogisticNo(postId, logisticId))
        refusal = L"物流单号格式不正确";
      if (refusal)
        report.AddRow(RowTradeNo(row), refusal);
      else
        ids.push_back(tradeId);
    }
    if (ids.empty()) {
      if (!report.Rows.empty()) ShowErrorList(report, hwnd());
      return;
    }
    // The numbers and their log lines go together.
    mark = TradeUtils::TradeLogMark();
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql("UPDATE g_trade_tradelist SET PostID=:PostID WHERE TradeID IN (" + IdList(ids) + ")", {postId});
    ExecuteSql("INSERT INTO g_trade_log(TradeID,OperatorID,LogDetail) SELECT TradeID,:OperatorID,:LogDetail "
               "FROM g_trade_tradelist WHERE TradeID IN (" +
                   IdList(ids) + ")",
               {BasicTools::GetCurrentUserId(), logText});
    guard.Commit();
  } catch (const std::exception& e) {
    if (mark < 0 || !db::IsLostReply(e)) {
      ShowMessage(false, L"未知错误", hwnd());
      return;
    }
    // The commit may have arrived: the orders' log lines tell (an order may have
    // had the number already).
    const db::StoredCheck stored = TradeUtils::LoggedAfterLoss(mark, ids, logText);
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，物流单号未修改，已重新连接，请重试"
                                                        : L"网络中断，无法确认物流单号是否已修改，请在连接恢复后刷新核对",
                  hwnd());
      return;
    }
    readBack = true;
  }
  RefreshList();
  if (!report.Rows.empty())
    ShowErrorList(report, hwnd());
  else
    ShowMessage(false, readBack ? L"网络中断，已重新连接并核对：批量修改物流单号成功" : L"批量修改物流单号成功", hwnd());
}

// --- Refund marks ----------------------------------------------------------------------

void CTradePrintWindow::OnClearRefund() {
  const std::vector<element> rows = TradeBatch::VisibleRows(TradeBatch::CheckedRows(tradeList_));
  if (rows.empty()) {
    ShowMessage(false, L"请选择要审核的订单！", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"执行此操作前，请确认已经清除退款的商品\n否则会导致退款的货品被发货！"))
    return;
  std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  bool checked = false;
  try {
    const bool needLock = BasicTools::GetSysConfigInt("trade_bCheckoutWhenPrint") != 0;
    checked = CheckTradesEditable(ids, needLock, false, false, 0, refused);
  } catch (const std::exception&) {
  }
  if (!checked) {
    ShowMessage(false, L"检查订单状态出现未知错误", hwnd());
    return;
  }
  if (!refused.empty()) {
    ShowInvalidList(L"修改失败订单列表", {L"订单编号", L"操作失败原因"}, refused);
    return;
  }
  std::size_t next = 0;  // the order being cleared
  long long mark = -1;
  try {
    mark = TradeUtils::TradeLogMark();
    for (; next < rows.size(); ++next) {
      const int tradeId = LeadingIntAttr(rows[next], L"rec_id");
      // The mark never goes without its log line.
      CTransactionGuard guard(CreateDbConnection());
      ExecuteSql("update g_trade_tradelist set RefundStatus=0 where TradeID=:TradeID", {tradeId});
      TradeUtils::WriteTradeLog(tradeId, kRefundClearedLog);
      guard.Commit();
      rows[next].set_style_attribute(L"color", nullptr);
    }
  } catch (const std::exception& e) {
    if (mark < 0 || !db::IsLostReply(e)) {
      ShowMessage(false, L"操作失败", hwnd());
      return;
    }
    // The order's commit may have arrived: its log line tells (the mark may have been
    // clear already). The run stops there; the orders after it were not sent.
    const element& row = rows[next];
    const std::wstring no = RowTradeNo(row);
    const bool more = next + 1 < rows.size();
    const db::StoredCheck stored = TradeUtils::LoggedAfterLoss(mark, {LeadingIntAttr(row, L"rec_id")}, kRefundClearedLog);
    if (stored == db::StoredCheck::kStored) {
      row.set_style_attribute(L"color", nullptr);
      ShowMessage(false,
                  L"网络中断，已重新连接并核对：订单" + no + L"的退款标记已清除" +
                      (more ? L"，其后的订单未清除，请重试" : L""),
                  hwnd());
    } else if (stored == db::StoredCheck::kNotStored) {
      ShowMessage(false, L"网络中断，订单" + no + (more ? L"及其后的订单" : L"") + L"未清除退款标记，已重新连接，请重试",
                  hwnd());
    } else {
      ShowMessage(false, L"网络中断，无法确认订单" + no + L"的退款标记是否已清除，请在连接恢复后刷新核对", hwnd());
    }
  }
}

// --- Pre-synchronisation and station data -----------------------------------------------

void CTradePrintWindow::OnPreLogisticSyn() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  CErrorList report = TradePrintRows::OrderReport();
  std::vector<int> ids;
  long long mark = -1;  // set once the marks are about to be sent
  bool readBack = false;
  try {
    ids = TradePrintRows::PassingIds(rows, true, report, [](const element& row) -> std::wstring {
      if (LeadingIntAttr(row, L"data-TradeStatus") <= 4) return L"订单还没审核";
      if (RowCellText(row, L"PostID").empty()) return L"订单没有物流单号";
      if (RowCellText(row, L"LogisticID").empty()) return L"订单没有物流公司";
      if (row.get_attribute(L"data-TradeNO2", L"").empty()) return L"订单非平台订单";
      return {};
    });
    if (ids.empty()) {
      if (!report.Rows.empty()) ShowErrorList(report, hwnd());
      return;
    }
    const std::string list = IdList(ids);
    const std::string user = std::to_string(BasicTools::GetCurrentUserId());
    std::string extend, log;
    for (int id : ids) {
      extend += (extend.empty() ? "INSERT INTO g_trade_extend(TradeID,bPreLogisticSyn) values(" : " ,(") +
                std::to_string(id) + ",1)";
      log += (log.empty() ? "INSERT INTO g_trade_log(TradeID,OperatorID,LogDetail) values(" : ",(") +
             std::to_string(id) + "," + user + ",'" + qv::WideToUtf8(kPreSynLog) + "')";
    }
    // All three marks or none: a half-marked order would be synchronised without its log.
    mark = TradeUtils::TradeLogMark();
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql("update g_api_tradelist set CurStatus=5 where TradeID in (" + list + ")");
    ExecuteSql(extend + " ON DUPLICATE KEY UPDATE bPreLogisticSyn=1;");
    ExecuteSql(log);
    guard.Commit();
  } catch (const std::exception& e) {
    if (mark < 0 || !db::IsLostReply(e)) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return;
    }
    // The commit may have arrived: the orders' log lines tell.
    const db::StoredCheck stored = TradeUtils::LoggedAfterLoss(mark, ids, kPreSynLog);
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，未预同步，已重新连接，请重试"
                                                        : L"网络中断，无法确认是否已预同步，请在连接恢复后刷新核对",
                  hwnd());
      return;
    }
    readBack = true;
  }
  RefreshList();
  if (!report.Rows.empty())
    ShowErrorList(report, hwnd());
  else
    ShowMessage(false, readBack ? L"网络中断，已重新连接并核对：预同步成功" : L"预同步成功", hwnd());
}

void CTradePrintWindow::OnLoadLbpData() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要获取京东LBP打印数据的订单!", hwnd());
    return;
  }
  int loaded = 0;
  std::vector<int> ids;
  for (const element& row : rows) {
    if (LeadingIntAttr(row, L"data-LbpDataLoaded") == 1)
      ++loaded;
    else
      ids.push_back(LeadingIntAttr(row, L"rec_id"));
  }
  if (ids.empty()) {
    RefreshList();
    ShowMessage(false, L"所选订单已经下载成功!", hwnd());
    return;
  }
  CErrorList report = TradePrintRows::OrderReport();
  try {
    struct Wanted {
      int tradeId, shopId;
      std::wstring tradeNo, tradeNo2;
    };
    std::vector<Wanted> wanted;
    ForEachServerRow(
        "SELECT tt.TradeID, tt.TradeNO, tt.TradeNO2, tt.ShopID FROM g_trade_tradelist tt LEFT JOIN g_trade_extend te "
        "FORCE INDEX(PRIMARY) ON tt.TradeID=te.TradeID  LEFT JOIN g_cfg_shoplist cs ON tt.ShopID=cs.ShopID WHERE "
        "tt.TradeID IN(" +
            IdList(ids) +
            ") AND (te.LbpDataLoaded=0 OR te.LbpDataLoaded IS NULL) AND cs.ShopType=3 AND cs.SubType=2",
        [&](const soci::row& r) {
          wanted.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 3)),
                            qv::Utf8ToWide(db::CellText(r, 1)), qv::Utf8ToWide(db::CellText(r, 2))});
          return true;
        });
    for (const Wanted& w : wanted) {
      if (w.tradeNo2.empty()) continue;
      const json::value result = TradeUtils::LoadLbpPrintData(w.tradeNo2, w.tradeId, w.shopId);
      if (ValueToInt(result.get_item("code"), -1) == 0)
        ++loaded;
      else
        report.AddRow(w.tradeNo, result.get_item("msg").get(L""));
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"获取数据异常!", hwnd());
    return;
  }
  if (loaded == 0) {
    ShowMessage(false, L"获取LBP订单数据成功 0个", hwnd());
  } else {
    RefreshList();
    ShowMessage(false, L"获取LBP订单数据成功 " + std::to_wstring(loaded) + L"个", hwnd());
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
}

// --- E-waybill numbers and SF parent-child waybills -------------------------------------

void CTradePrintWindow::OnGetLogisticsNo() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::vector<int> ids;
  try {
    for (const element& row : rows)
      if (TradeUtils::IsPlatformWaybillCode(BasicTools::GetErpLogisticCode(LeadingIntAttr(row, L"data-LogisticID"))))
        ids.push_back(LeadingIntAttr(row, L"rec_id"));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  // Sent also when empty: the service then answers for the orders it already holds.
  TradeUtils::DealLogisticPrintTrades(TradeBatch::IdText(ids));
  RefreshList();
}

void CTradePrintWindow::OnGetSfPostId() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  CErrorList report = TradePrintRows::OrderReport(L"订单重新递交错误列表");
  std::vector<int> ids;
  int flag = 0;
  std::wstring text;
  try {
    ids = TradePrintRows::PassingIds(rows, false, report, [](const element& row) -> std::wstring {
      if (!IsSfWaybill(row)) return L"订单物流不为顺丰热敏";
      if (!RowCellText(row, L"PostID").empty()) return L"订单有物流单号";
      return {};
    });
    if (!report.Rows.empty()) {
      ShowErrorList(report, hwnd());
      return;
    }
    if (ids.empty()) return;
    ExtCommand("logisticprint", "deal_master").Arg(TradeBatch::IdText(ids)).Answer(flag).Answer(text).Run();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  ShowMessage(false, flag != 0 ? text : L"获取成功！", hwnd());
  RefreshList();
}

void CTradePrintWindow::OnCancelSfPostId() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const element& row = rows.front();
  int code = 0;
  std::wstring message;
  try {
    std::wstring refusal = TradePrintRows::StateRefusal(
        row, false, BasicTools::GetSysConfigInt("trade_bCheckoutWhenEdit"), BasicTools::GetCurrentUserId());
    if (!refusal.empty()) {
    } else if (!IsSfWaybill(row)) {
      refusal = L"订单物流不为顺丰热敏";
    } else if (RowCellText(row, L"PostID").empty()) {
      refusal = L"订单没有物流单号";
    }
    if (!refusal.empty()) {
      ShowMessage(false, refusal, hwnd());
      return;
    }
    ExecuteSql(" CALL SP_CANCEL_POSTID_SF(@ResultCode,@ErrorMsg,:TradeID,:OperatorID)",
               {LeadingIntAttr(row, L"rec_id"), BasicTools::GetCurrentUserId()});
    ForEachServerRow(" select @ResultCode,@ErrorMsg", [&](const soci::row& r) {
      code = static_cast<int>(db::CellInt(r, 0));
      message = qv::Utf8ToWide(db::CellText(r, 1));
      return false;
    });
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (code != 0) {
    ShowMessage(false, message, hwnd());
    return;
  }
  ShowMessage(false, L"作废单号成功！", hwnd());
  RefreshList();
}

void CTradePrintWindow::OnQuerySfMasterTrades() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const element& row = rows.front();
  const int logisticId = LeadingIntAttr(row, L"data-LogisticID");
  std::wstring master;
  try {
    if (!IsSfWaybill(row)) {
      ShowMessage(false, L"订单物流不为顺丰热敏", hwnd());
      return;
    }
    if (RowCellText(row, L"PostID").empty()) {
      ShowMessage(false, L"订单没有物流单号", hwnd());
      return;
    }
    ForEachServerRow(
        "select MasterPostID from g_logistic_print where TradeID = :TradeID AND LogisticID=:LogisticID",
        [&](const soci::row& r) {
          master = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {LeadingIntAttr(row, L"rec_id"), logisticId});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (master.empty()) {
    ShowMessage(false, L"没找到该订单的顺丰母单号", hwnd());
    return;
  }
  if (tradeList_)
    tradeList_.xcall("page_bind",
                     {json::value("trade_print__sf_master_trades"), json::value(master), json::value(logisticId)});
  ClearDetailPanels();
}
