#include "crm/sms_send_log/sms_send_log_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/checked_call.h"
#include "crm/sms_send_log/sms_log_filter.h"
#include "crm/sms_send_log/sms_recharge.h"
#include "app/common/change_outcome.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_sms.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kSmsLogCaption = L"雀洛管理系统";
constexpr const wchar_t* kSmsLogNetworkError = L"网络错误，请重试";
constexpr const wchar_t* kSmsLogResendNote =
    L"\n注:每1万条短信平均需要五分钟时间用于发送，如条数较多请勿短时间内重试以免重发";
constexpr const wchar_t* kSmsLogCheckNote =
    L"(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)";

}  // namespace

const WindowClassRegistration& CSmsSendLogWindow::Registration() {
  static const WindowClassRegistration r{"SmsSendLogWindow", "CSmsSendLogWindow",
                                         L"crm/database_marketing/sms_send_log.html",
                                         L"短信发送详细",
                                         500,
                                         400,
                                         0x928C0000,
                                         0xD28C0000,
                                         0};
  return r;
}

CSmsSendLogWindow::~CSmsSendLogWindow() {
  list_ = element();
}

void CSmsSendLogWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_smslist");
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText());
  SetCtrlText(this, "#date_reg_end", GetTodayText());
  try {
    // A plain select holds its options itself; 全部 stays first (fixedrows).
    if (element users = FindCtrl(this, "#sel_operator")) users.xcall("bind_list", {json::value("common__get_userlist")});
  } catch (const std::exception&) {
    // The drop-down keeps 全部.
  }
  OnFilter();
  OnRefreshBalance();
}

void CSmsSendLogWindow::Bind(const json::value& filter) {
  try {
    CallCheckedMethod(list_, "page_bind", {json::value("sms_log_all_where"), filter});
    CallCheckedMethod(FindCtrl(this, "#filter_info"), "bind", {json::value("sms_log_all_count_where"), filter});
  } catch (const std::exception&) {
    ShowMessage(true, kSmsLogNetworkError, hwnd());
  }
}

void CSmsSendLogWindow::OnFilter() {
  sms_log::SmsLogFilterInput in;
  in.dateBegin = GetCtrlText(this, "#date_reg_begin", L"");
  in.dateEnd = GetCtrlText(this, "#date_reg_end", L"");
  in.operatorId = GetCtrlInt(this, "#sel_operator", -1);
  in.status = GetCtrlInt(this, "#sel_status", -1);
  in.smsType = GetCtrlInt(this, "#sel_smstype", -1);
  in.tel = GetCtrlText(this, "#edt_tel", L"");
  in.msg = GetCtrlText(this, "#edt_msg", L"");
  in.batchNo = GetCtrlText(this, "#edt_batchno", L"");
  const auto r = sms_log::BuildSmsLogFilter(in);
  if (const auto* message = std::get_if<std::wstring>(&r)) return ShowMessage(true, *message, hwnd());
  Bind(std::get<db::SqlFilter>(r).ToValue());
}

void CSmsSendLogWindow::OnReset() {
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText());
  SetCtrlText(this, "#date_reg_end", GetTodayText());
  // -1 is the page's 全部 in every drop-down.
  SetCtrlInt(this, "#sel_status", -1);
  SetCtrlInt(this, "#sel_smstype", -1);
  SetCtrlInt(this, "#sel_operator", -1);
  SetCtrlText(this, "#edt_tel", L"");
  SetCtrlText(this, "#edt_msg", L"");
  SetCtrlText(this, "#edt_batchno", L"");
}

void CSmsSendLogWindow::OnAll() {
  Bind(db::SqlFilter().ToValue());
}

void CSmsSendLogWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(true, kSmsLogNetworkError, hwnd());
  }
}

element CSmsSendLogWindow::FirstChecked() const {
  return list_ ? list_.find_first(L"tr:checked") : element();
}

bool CSmsSendLogWindow::Counts(const char* sql, const db::SqlValue& key, long long& total, long long& sent) {
  total = sent = 0;
  try {
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          total = db::CellInt(r, 0);
          sent = db::CellInt(r, 1);
          return false;
        },
        {key});
  } catch (const std::exception&) {
    ShowMessage(true, kSmsLogNetworkError, hwnd());
    return false;
  }
  return true;
}

void CSmsSendLogWindow::OnResendBatch() {
  const element row = FirstChecked();
  if (!row) return;
  const std::wstring batchNo = row.get_attribute(L"data-BatchNO", L"");
  if (batchNo.empty()) return ShowMessage(true, L"无效的批号!", hwnd());
  if (!AskYesNo(kSmsLogCaption, hwnd(), std::wstring(L"确定重新发送该批号内发送失败的短信?") + kSmsLogResendNote))
    return;
  long long total = 0, sent = 0;
  if (!Counts("SELECT SUM(SmsCount), SUM(SendCount) FROM g_sms_send WHERE BatchNO=:BatchNO ", batchNo, total, sent))
    return;
  // More sent than counted (a server's own retries) is no failure to send again.
  const long long failed = total > sent ? total - sent : 0;
  if (failed == 0) return ShowMessage(true, L"该批号内没有发送失败的短信!", hwnd());
  if (!AskYesNo(kSmsLogCaption, hwnd(),
                L"要重发短信的批号为 " + batchNo + L"\n将要发送短信条数为 " + std::to_wstring(failed) + L"\n确定继续?"))
    return;
  int status = 0, count = 0;
  std::wstring result;
  bool readBack = false;
  // After a lost reply the rows tell what went out; the command is never sent twice.
  if (!SendOnce([&] { CrmUtils::SendSmsBatchOrRaise(batchNo, status, count, result); },
                "SELECT SUM(SmsCount), SUM(SendCount) FROM g_sms_send WHERE BatchNO=:BatchNO ", batchNo, sent, count,
                readBack))
    return;
  const long long left = failed > count ? failed - count : 0;
  std::wstring text = std::wstring(readBack ? change_outcome::kStoredPrefix : L"") + L"发送批号 " + batchNo +
                      L" \n共发出 " + std::to_wstring(failed) + L" 条\n发送成功 " +
                      std::to_wstring(count) + L"条 \n发送失败: " + std::to_wstring(left) + L" 条\n" +
                      kSmsLogCheckNote;
  if (count != failed) text += L"\n失败原因: " + result;
  ShowMessage(true, text, hwnd());
}

bool CSmsSendLogWindow::SendOnce(const std::function<void()>& send, const char* countSql, const db::SqlValue& key,
                                 long long sentBefore, int& count, bool& readBack) {
  long long sentNow = sentBefore;
  const db::GuardedResult r = db::GuardedChange("sms resend", send, [&] {
    ForEachServerRow(
        countSql,
        [&](const soci::row& row) {
          sentNow = db::CellInt(row, 1);
          return false;
        },
        {key});
    return true;
  });
  readBack = r.readBack;
  if (r.readBack) {
    count = sentNow > sentBefore ? static_cast<int>(sentNow - sentBefore) : 0;
    return true;
  }
  if (r.outcome == db::GuardedOutcome::kUnknown || r.outcome == db::GuardedOutcome::kUnknownDown) {
    if (!r.reconnectFailed) ShowMessage(true, change_outcome::kUnknown, hwnd());
    return false;
  }
  // Refused: nothing went out.
  if (r.outcome != db::GuardedOutcome::kDone) count = 0;
  return true;
}

void CSmsSendLogWindow::OnResendRecord() {
  const element row = FirstChecked();
  if (!row) return;
  const int recId = static_cast<int>(std::wcstol(row.get_attribute(L"rec_id", L"0").c_str(), nullptr, 10));
  if (recId <= 0) return ShowMessage(true, L"无效的记录!", hwnd());
  if (!AskYesNo(kSmsLogCaption, hwnd(), std::wstring(L"确定重新发送该记录内发送失败的短信?") + kSmsLogResendNote))
    return;
  long long total = 0, sent = 0;
  if (!Counts("SELECT SUM(SmsCount), SUM(SendCount) FROM g_sms_send WHERE RecID=:RecID ", recId, total, sent)) return;
  const long long failed = total > sent ? total - sent : 0;
  if (failed == 0) return ShowMessage(true, L"该记录内没有发送失败的短信!", hwnd());
  if (!AskYesNo(kSmsLogCaption, hwnd(), L"要重发短信的记录内短信个数为 " + std::to_wstring(failed) + L"\n确定继续?"))
    return;
  int status = 0, count = 0;
  std::wstring result;
  bool readBack = false;
  if (!SendOnce([&] { CrmUtils::SendSmsRecordsOrRaise(recId, status, count, result); },
                "SELECT SUM(SmsCount), SUM(SendCount) FROM g_sms_send WHERE RecID=:RecID ", recId, sent, count,
                readBack))
    return;
  const long long left = failed > count ? failed - count : 0;
  std::wstring text = std::wstring(readBack ? change_outcome::kStoredPrefix : L"") + L"共发出 " +
                      std::to_wstring(failed) + L" 条\n发送成功 " + std::to_wstring(count) +
                      L"条 \n发送失败: " + std::to_wstring(left) + L" 条";
  if (count != failed) text += L"\n失败原因: " + result + L"\n" + kSmsLogCheckNote;
  ShowMessage(true, text, hwnd());
}

void CSmsSendLogWindow::OnCancelBatch() {
  const element row = FirstChecked();
  if (!row) return;
  const std::wstring batchNo = row.get_attribute(L"data-BatchNO", L"");
  if (batchNo.empty()) return ShowMessage(true, L"无效的批号!", hwnd());
  try {
    CrmUtils::CancelSmsBatch(batchNo);
    CallCheckedMethod(list_, "refresh", {});
  } catch (const std::exception&) {
    ShowMessage(true, kSmsLogNetworkError, hwnd());
  }
}

void CSmsSendLogWindow::OnCancelRecord() {
  const element row = FirstChecked();
  if (!row) return;
  const int recId = static_cast<int>(std::wcstol(row.get_attribute(L"rec_id", L"0").c_str(), nullptr, 10));
  if (recId <= 0) return ShowMessage(true, L"无效的记录!", hwnd());
  try {
    CrmUtils::CancelSmsRecord(recId);
    CallCheckedMethod(list_, "refresh", {});
  } catch (const std::exception&) {
    ShowMessage(true, kSmsLogNetworkError, hwnd());
  }
}

void CSmsSendLogWindow::OnRefreshBalance() {
  decimal balance, price;
  SetCtrlInt(this, "#sms_balance_count", CrmUtils::QuerySmsBalance(balance, price));
}

void CSmsSendLogWindow::OnRecharge() {
  try {
    sms_log::OpenSmsRecharge(hwnd());
  } catch (const std::exception&) {
    ShowMessage(true, kSmsLogNetworkError, hwnd());
  }
}

bool CSmsSendLogWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSmsSendLogWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_resendbatchno", MENU_ITEM_CLICK, &W::OnResendBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_resendrecid", MENU_ITEM_CLICK, &W::OnResendRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_undo_send_sms", MENU_ITEM_CLICK, &W::OnCancelRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_undo_sendbatchno", MENU_ITEM_CLICK, &W::OnCancelBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sms_refresh_balance", BUTTON_CLICK, &W::OnRefreshBalance),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sm_recharge", BUTTON_CLICK, &W::OnRecharge),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CSmsSendLogWindow);
