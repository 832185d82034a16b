#include "crm/sms_send_marketing/sms_send_marketing_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_macros.h"
#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/send_params.h"

using htmlayout::dom::element;

namespace {

constexpr int kSmsTypeMarketing = 6;

long long MarketingMemberCount(int marketingId) {
  long long n = 0;
  ForEachServerRow(
      "SELECT COUNT(1) FROM g_customer_marketingdetail WHERE MarketingID=:p1",
      [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, {marketingId});
  return n;
}

}  // namespace

const WindowClassRegistration& CSmsSendMarketingWindow::Registration() {
  static const WindowClassRegistration r{"SmsSendMarketingWindow",
                                         "CSmsSendMarketingWindow",
                                         L"crm/database_marketing/sms_send_marketing.html",
                                         L"营销任务-发送短信",
                                         500,
                                         380,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CSmsSendMarketingWindow::OnCreate(void* param) {
  if (!param) {
    ShowMessage(true, L"界面交互传入参数为空,请重新打开该界面!", hwnd());
    return CloseWithResult(this, 2);
  }
  marketingId_ = static_cast<const CrmUtils::SmsSendMarketingParams*>(param)->marketingId;
  if (marketingId_ <= 0) {
    ShowMessage(true, L"无效的营销任务!", hwnd());
    return CloseWithResult(this, 2);
  }
  try {
    std::wstring created, name;
    ForEachServerRow(
        "SELECT CONCAT(CreateTime, ''), MarketingName FROM g_customer_marketing WHERE MarketingID=:p1",
        [&](const soci::row& r) {
          created = qv::Utf8ToWide(db::CellText(r, 0));
          name = qv::Utf8ToWide(db::CellText(r, 1));
          return false;
        },
        {marketingId_});
    const long long members = MarketingMemberCount(marketingId_);
    SetCtrlText(this, "#sp_recv_info", L"营销任务名称:" + name + L"\t创建时间:" + created + L"\t 包含人数: " +
                                           std::to_wstring(members));
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
}

bool CSmsSendMarketingWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSmsSendMarketingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pt_msg", EDIT_VALUE_CHANGED, &W::OnTextChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_template", SELECT_SELECTION_CHANGED, &W::OnTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_test", BUTTON_CLICK, &W::OnTest),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CSmsSendMarketingWindow::OnTextChanged(const element&) {
  crm_sms::UpdateSmsTextStats(this);
  return true;
}

bool CSmsSendMarketingWindow::OnTemplate(const element&) {
  crm_sms::LoadChosenTemplate(this, false);
  return true;
}

bool CSmsSendMarketingWindow::ReadText(std::wstring& text) {
  text = GetCtrlText(this, "#pt_msg", L"");
  if (text.empty()) return ShowMessage(true, L"短信内容为空!", hwnd()), false;
  return crm_sms::ConfirmSmsPieces(hwnd(), text);
}

void CSmsSendMarketingWindow::OnTest() {
  std::wstring text;
  if (!ReadText(text)) return;
  std::wstring answer;
  if (!PromptText(answer,
                  L"请输入测试接收短信的手机号(若有宏变量,则默认将第一个客户接收到的信息发给测试手机号):", hwnd(),
                  L"输入测试接收手机号", L"", 0, nullptr))
    return;
  const std::wstring number = CrmUtils::ExtractMobileNumber(answer);
  if (number.empty()) return ShowMessage(true, L"输入的手机号为空或无效的手机号!", hwnd());
  if (!crm_sms::KnownSmsMacros(text).empty())
    return ShowMessage(true, L"营销任务发送短信的内容暂不支持包含宏变量!", hwnd());
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  if (!CrmUtils::InsertSmsSend(marketingId_, 1, number, text, batch, kSmsTypeMarketing))
    return ShowMessage(true, L"发送短信时,数据库交互失败!", hwnd());
  ShowMessage(false, crm_sms::BatchSendText(batch, 1, crm_sms::SendQueuedBatch(batch), true), hwnd());
}

void CSmsSendMarketingWindow::OnSend() {
  std::wstring text;
  if (!ReadText(text)) return;
  if (!crm_sms::KnownSmsMacros(text).empty())
    return ShowMessage(true, L"营销任务发送短信的内容暂不支持包含宏变量!", hwnd());
  int empty = 0, repeated = 0;
  long long members = 0;
  ShowProgress(L"正在查询客户手机号...", hwnd());
  countsByNumber_.clear();
  try {
    // A member whose customer is gone reads as an empty number.
    ForEachServerRow(
        "SELECT IFNULL(cc.Tel, '') AS Tel FROM g_customer_marketingdetail cm  LEFT JOIN g_customer_customerlist cc "
        "USING(CustomerID) WHERE MarketingID=:p1",
        [&](const soci::row& r) {
          const std::wstring number = CrmUtils::ExtractMobileNumber(qv::Utf8ToWide(db::CellText(r, 0)));
          if (number.empty())
            ++empty;
          else if (++countsByNumber_[number] == 2)
            ++repeated;
          return true;
        },
        {marketingId_});
    CloseProgress();
    members = MarketingMemberCount(marketingId_);
  } catch (const std::exception&) {
    CloseProgress();
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  const std::wstring summary = L"要发送短信的客户总个数:" + std::to_wstring(members) + L"  \n空号或者无效手机号:" +
                               std::to_wstring(empty) + L"  \n重复手机号:" + std::to_wstring(repeated) +
                               L"  \n要发送短信个数:" + std::to_wstring(countsByNumber_.size()) +
                               L"\n(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)";
  if (countsByNumber_.empty()) return ShowMessage(true, L"要发送的手机号个数为0!", hwnd());
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), summary)) return;
  std::vector<std::wstring> numbers;
  for (const auto& [number, count] : countsByNumber_) numbers.push_back(number);
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  switch (crm_sms::QueueBatch(hwnd(), batch, [&]() -> std::wstring {
    if (crm_sms::QueueNumbersInRows(numbers, text, batch, kSmsTypeMarketing, marketingId_) !=
        crm_sms::QueueEnd::kQueued)
      return L"发送短信过程中,数据库交互失败,发送失败!";
    return {};
  })) {
    case crm_sms::BatchQueue::kQueued:
      break;
    case crm_sms::BatchQueue::kUnknown:
      // Perhaps queued: never queued again from here; the SMS log shows what it holds.
      return CloseWithResult(this, 1);
    case crm_sms::BatchQueue::kNotQueued:
      return;
  }
  ShowMessage(
      false, crm_sms::BatchSendText(batch, static_cast<int>(numbers.size()), crm_sms::SendQueuedBatch(batch)),
      hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSmsSendMarketingWindow);
