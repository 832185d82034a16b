// Batch server procedures of the checked orders (district aliases, receiver from
// the remark, print remark, deep split, hand over again, out-of-stock split), the
// warehouse by address and the move to the outsourced warehouse.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

constexpr std::size_t kPrintRemarkLimit = 500;

enum class ProcQuestion { None, Always, SeveralRows };
enum class ProcReport { InvalidList, ErrorReport };
enum class ProcAfter { Unchanged, RefreshAndClear, RefreshAndClearWhenSomePassed, RefreshOnly };

struct ProcMember {
  bool idLimit;  // the id text is refused beyond the desk's limit
  ProcQuestion ask;
  const wchar_t* question;  // the count question's tail for SeveralRows
  bool printRemark;
  const char* sql;
  bool operatorBound;
  bool passCount;  // @split_passcount is read and reported in every case
  ProcReport report;
  const wchar_t* title;
  const wchar_t* reasonCaption;
  const wchar_t* done;  // shown when nothing was refused; null: nothing
  ProcAfter after;
  const wchar_t* failure;  // null: a text of its own telling the user to look again
};

const ProcMember kDistrictAliases{true,  ProcQuestion::None, nullptr, false,
                                  "call SP_REFRESH_DISTRICTALIAS(:TradeIDs,:OperatorID)", true, false,
                                  ProcReport::InvalidList, L"刷新区县别名未成功订单", L"操作失败原因",
                                  L"刷新完成", ProcAfter::Unchanged, L"刷新出错"};
const ProcMember kReceiver{true,  ProcQuestion::None, nullptr, false, "call SP_REFRESH_ADDRESS(:TradeIDs,:OperatorID)",
                           true,  false, ProcReport::InvalidList, L"刷新收件人信息未成功订单", L"操作失败原因",
                           L"刷新完成", ProcAfter::RefreshAndClear, L"刷新出错"};
const ProcMember kPrintRemark{true,  ProcQuestion::None, nullptr, true,
                              "call SP_TRADE_ADD_APPEND_REMARK_BATCH(:TradeIDs,:OperatorID,:NewAppendRemark)", true,
                              false, ProcReport::InvalidList, L"批量追加打印备注未成功订单", L"操作失败原因",
                              L"刷新完成", ProcAfter::RefreshAndClear, L"刷新出错"};
const ProcMember kDeepSplit{false, ProcQuestion::Always, L"确定对选择的订单进行深度拆分?", false,
                            "CALL SP_TRADE_DEEPSPLITS(:TradeIDs,:OperatorID)", true, false, ProcReport::ErrorReport,
                            L"订单深度拆分错误列表", L"错误原因", L"深度拆分完成", ProcAfter::RefreshAndClear, nullptr};
const ProcMember kRedeliver{false,
                            ProcQuestion::Always,
                            L"确定对选择的订单进行删除并重新递交(重新递交会对原始订单重新执行递交相关策略)?\r\n"
                            L"请确认订单未做过拆分操作,防止递交后多发货品",
                            false,
                            "CALL SP_REDELIVER_TRADES(:TradeIDs)",
                            false,
                            false,
                            ProcReport::ErrorReport,
                            L"订单重新递交错误列表",
                            L"错误原因",
                            nullptr,
                            ProcAfter::RefreshAndClearWhenSomePassed,
                            nullptr};
const ProcMember kOutOfStockSplit{false, ProcQuestion::SeveralRows, L" 个订单进行缺货拆分?", false,
                                  "call SP_TRADE_SPLIT_OUTOFSTOCK(@split_passcount, :TradeIDs, :OperatorID)", true,
                                  true, ProcReport::InvalidList, L"拆分未成功订单", L"失败原因", nullptr,
                                  ProcAfter::RefreshOnly, L"网络错误，请重试"};

int ResultCode(const TradeOpResult& r) {
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(0) : 0;
}

}  // namespace

void CTradeCheckWindow::AddProcedureEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_distinctalias", MENU_ITEM_CLICK, &W::OnRefreshDistrictAlias),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_address", MENU_ITEM_CLICK, &W::OnRefreshAddress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_appandremark_batch", MENU_ITEM_CLICK, &W::OnAppendPrintRemarkBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_deepsplit", MENU_ITEM_CLICK, &W::OnDeepSplit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_redeliver_trade", MENU_ITEM_CLICK, &W::OnRedeliver),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_split_lack", BUTTON_CLICK, &W::OnSplitOutOfStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_to_wuliubao", MENU_ITEM_CLICK, &W::OnToOutsourcedWarehouse),
  });
}

void CTradeCheckWindow::OnRefreshDistrictAlias() { RunProcedureMember(&kDistrictAliases); }
void CTradeCheckWindow::OnRefreshAddress() { RunProcedureMember(&kReceiver); }
void CTradeCheckWindow::OnAppendPrintRemarkBatch() { RunProcedureMember(&kPrintRemark); }
void CTradeCheckWindow::OnDeepSplit() { RunProcedureMember(&kDeepSplit); }
void CTradeCheckWindow::OnRedeliver() { RunProcedureMember(&kRedeliver); }
void CTradeCheckWindow::OnSplitOutOfStock() { RunProcedureMember(&kOutOfStockSplit); }

void CTradeCheckWindow::RunProcedureMember(const void* which) {
  const ProcMember& m = *static_cast<const ProcMember*>(which);
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const std::wstring ids = TradeBatch::IdText(TradeBatch::RowIds(rows));
  if (m.idLimit && ids.size() > TradeBatch::kDeskIdTextLimit) {
    ShowMessage(false, L"一次所选订单过多，请重新选择", hwnd());
    return;
  }
  if (m.ask == ProcQuestion::Always && !AskYesNo(L"雀洛管理系统", hwnd(), m.question)) return;
  if (m.ask == ProcQuestion::SeveralRows && rows.size() > 1 &&
      !AskYesNo(L"雀洛管理系统", hwnd(), TradeBatch::CountQuestion(rows.size(), m.question)))
    return;
  std::wstring remark;
  if (m.printRemark) {
    std::wstring answer;
    if (!PromptText(answer, L"请输入修改后的打印备注:", hwnd(), L"修改打印备注", L"", kPromptArea, nullptr)) return;
    remark = Trim(answer);
    if (remark.empty()) return;
    if (remark.size() > kPrintRemarkLimit) {
      ShowMessage(false, L"输入的打印备注过长", hwnd());
      return;
    }
  }

  std::string idText = qv::WideToUtf8(ids), remarkText = qv::WideToUtf8(remark);
  int operatorId = BasicTools::GetCurrentUserId();
  TradeErrorRows refused;
  int passCount = 0;
  try {
    soci::session& s = *CreateDbConnection();
    auto readRefused = [&](soci::rowset<soci::row>& rows) {
      for (const soci::row& r : rows)
        refused.push_back({qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "TradeNO"))),
                           qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "ErrorMsg")))});
    };
    // The statements bind by name, each only the names its text holds.
    if (m.printRemark) {
      soci::rowset<soci::row> rows = (PrepareSql(s, m.sql), soci::use(idText, "TradeIDs"),
                                      soci::use(operatorId, "OperatorID"), soci::use(remarkText, "NewAppendRemark"));
      readRefused(rows);
    } else if (m.operatorBound) {
      soci::rowset<soci::row> rows =
          (PrepareSql(s, m.sql), soci::use(idText, "TradeIDs"), soci::use(operatorId, "OperatorID"));
      readRefused(rows);
    } else {
      soci::rowset<soci::row> rows = (PrepareSql(s, m.sql), soci::use(idText, "TradeIDs"));
      readRefused(rows);
    }
    if (m.passCount)
      ForEachServerRow("SELECT @split_passcount", [&](const soci::row& r) {
        passCount = static_cast<int>(db::CellInt(r, 0));
        return false;
      });
  } catch (const std::exception& e) {
    // Orders before the failure may be done; the driver's text is for the log only.
    AppendLogLine(std::string("order batch\t") + m.sql + "\t" + db::ErrorMessage(e), "db_error.log");
    ShowMessage(false, m.failure ? std::wstring(m.failure) : std::wstring(L"操作未完成，请刷新后查看结果"), hwnd());
    return;
  }

  if (m.passCount)
    ShowMessage(false, L"批量拆分成功 " + std::to_wstring(passCount) + L" 个订单", hwnd());
  if (!refused.empty()) {
    if (m.report == ProcReport::InvalidList) {
      ShowInvalidList(m.title, {L"订单编号", m.reasonCaption}, refused);
    } else {
      CErrorList report(m.title);
      report.SetHeader(L"订单编号", m.reasonCaption);
      for (const TradeErrorRow& r : refused) report.AddRow(r.size() > 0 ? r[0] : L"", r.size() > 1 ? r[1] : L"");
      ShowErrorList(report, hwnd());
    }
  } else if (m.done) {
    ShowMessage(false, m.done, hwnd());
  }
  const bool somePassed = refused.size() < rows.size();
  switch (m.after) {
    case ProcAfter::Unchanged:
      break;
    case ProcAfter::RefreshAndClearWhenSomePassed:
      if (!somePassed) break;
      [[fallthrough]];
    case ProcAfter::RefreshAndClear:
      tradeList_.xcall("refresh", {});
      ResetDetailViews();
      break;
    case ProcAfter::RefreshOnly:
      tradeList_.xcall("refresh", {});
      break;
  }
}

void CTradeCheckWindow::OnToOutsourcedWarehouse() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  int moved = 0;
  TradeErrorRows refused;
  for (const element& row : rows) {
    TradeOpResult r;
    try {
      r = TradeUtils::ConvertTradeToPlatformWarehouse(TradeBatch::LeadingIntAttr(row, L"rec_id"));
    } catch (const std::exception& e) {
      // The service lets database errors through: the order keeps its row and is listed.
      r = MakeTradeOpResult(-99, db::ErrorMessageW(e));
    }
    if (ResultCode(r) >= 0) {
      row.destroy();
      ++moved;
    } else {
      refused.push_back({GetElemText(row, "[field=TradeNO]"), r.is_map() ? r.get_item("msg").get(L"") : L""});
    }
  }
  if (moved > 0) ClearDetailsOfGoneOrder();
  if (moved > 0)
    ShowMessage(false, L"转委外订单完成, 符合条件的订单共" + std::to_wstring(moved) + L"条", hwnd());
  if (!refused.empty()) ShowInvalidList(L"转委外订单未成功订单", {L"订单编号", L"操作失败原因"}, refused);
}
