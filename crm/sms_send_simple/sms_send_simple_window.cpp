#include "crm/sms_send_simple/sms_send_simple_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_macros.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/send_params.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSmsSendSimpleWindow::Registration() {
  static const WindowClassRegistration r{"SmsSendSimpleWindow",
                                         "CSmsSendSimpleWindow",
                                         L"crm/database_marketing/sms_send_simple.html",
                                         L"发送短信-单条发送",
                                         500,
                                         380,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CSmsSendSimpleWindow::OnCreate(void* param) {
  params_ = static_cast<CrmUtils::SmsSendSimpleParams*>(param);
  if (!params_) {
    ShowMessage(true, L"界面交互传入参数为空,请重新打开该界面!", hwnd());
    return CloseWithResult(this, 2);
  }
  const std::wstring number = CrmUtils::ExtractMobileNumber(params_->tel);
  if (number.empty()) return SetCtrlText(this, "#sp_recv_info", L"");
  SetCtrlText(this, "#edt_sendto", number);
  try {
    crm_sms::WriteViewingLog({number});
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  SetCtrlText(this, "#pt_msg", params_->content);
}

bool CSmsSendSimpleWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSmsSendSimpleWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_recver", SELECT_SELECTION_CHANGED, &W::OnRecipient),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pt_msg", EDIT_VALUE_CHANGED, &W::OnTextChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_template", SELECT_SELECTION_CHANGED, &W::OnTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSend),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CSmsSendSimpleWindow::OnRecipient(const element&) {
  const int kind = GetCtrlInt(this, "#sel_recver", -1);
  SetCtrlInt(this, "#sel_recver", -1);
  if (kind != 1) return true;
  int customerId = 0;
  if (!CrmUtils::PickCustomer(hwnd(), customerId)) return true;
  SetCtrlText(this, "#sp_recv_info", L"");
  try {
    std::wstring number;
    ForEachServerRow(
        "SELECT Tel FROM g_customer_customerlist WHERE CustomerID=:ID",
        [&](const soci::row& r) {
          number = CrmUtils::ExtractMobileNumber(qv::Utf8ToWide(db::CellText(r, 0)));
          return false;
        },
        {customerId});
    if (number.empty()) {
      SetCtrlText(this, "#sp_recv_info", L"空号或无效的手机号!");
      return true;
    }
    crm_sms::WriteViewingLog({number});
    SetCtrlText(this, "#edt_sendto", number);
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  return true;
}

bool CSmsSendSimpleWindow::OnTextChanged(const element&) {
  crm_sms::UpdateSmsTextStats(this);
  return true;
}

bool CSmsSendSimpleWindow::OnTemplate(const element&) {
  crm_sms::LoadChosenTemplate(this, false);
  return true;
}

void CSmsSendSimpleWindow::OnSend() {
  const std::wstring number = CrmUtils::ExtractMobileNumber(GetCtrlText(this, "#edt_sendto", L""));
  if (number.empty()) return ShowMessage(true, L"输入的手机号为空或无效的手机号!", hwnd());
  const std::wstring text = GetCtrlText(this, "#pt_msg", L"");
  if (text.empty()) return ShowMessage(true, L"短信内容为空!", hwnd());
  if (!crm_sms::ConfirmSmsPieces(hwnd(), text)) return;
  if (!crm_sms::KnownSmsMacros(text).empty())
    return ShowMessage(true, L"该界面不支持短信内容中有宏变量,请去除宏变量后再进行发送!", hwnd());
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  if (!CrmUtils::InsertSmsSend(0, 1, number, text, batch, CrmUtils::kSmsTypeContact))
    return ShowMessage(true, L"发送短信时,数据库交互失败!", hwnd());
  const crm_sms::BatchSend send = crm_sms::SendQueuedBatch(batch);
  if (send.kind == crm_sms::BatchSend::kUnknown) {
    // Perhaps sent: closed, so the same text is not queued again from here.
    ShowMessage(false, crm_sms::BatchSendText(batch, 1, send), hwnd());
    return CloseWithResult(this, 1);
  }
  if (send.sent > 0) {
    ShowMessage(
        false,
        send.kind == crm_sms::BatchSend::kReadBack ? L"网络中断，已重新连接并核对：发送成功!" : L"发送成功!",
        hwnd());
    return CloseWithResult(this, 1);
  }
  if (send.kind == crm_sms::BatchSend::kReadBack) {
    // The text is queued: sending it from here once more would queue it twice.
    ShowMessage(false, crm_sms::BatchSendText(batch, 1, send, true), hwnd());
    return CloseWithResult(this, 1);
  }
  ShowMessage(true,
              L"发送失败:" + send.message +
                  L"\n(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)",
              hwnd());
}

QV_REGISTER_WINDOW(CSmsSendSimpleWindow);
