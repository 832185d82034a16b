#include "crm/sms_send/sms_send_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "crm/sms_send/sms_customer_texts.h"
#include "crm/sms_send/sms_trade_messages.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/crm_utils/crm_macros.h"
#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/send_params.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kSmsNoNumber[] = L"要发送的手机号个数为0!";
constexpr wchar_t kSmsMacrosNotHere[] = L"该模式下尚不支持短信内容中有宏变量,请去除宏变量后再进行发送!";
constexpr wchar_t kSmsNoPhrase[] = L"发送失败：短信内容没有包含'回T退订'或者'退订回T'";
constexpr wchar_t kSmsSkipNote[] = L"\n(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)";

std::wstring MobileCell(const soci::row& r, std::size_t at) {
  return CrmUtils::ExtractMobileNumber(qv::Utf8ToWide(db::CellText(r, at)));
}

// The order macros of the list; true to go on (none, or the user accepts them empty).
bool AcceptOrderMacrosEmpty(win::HWND owner, const std::vector<std::wstring>& macros) {
  std::wstring listed;
  for (const std::wstring& m : macros)
    if (CrmUtils::IsTradeSmsMacro(m)) listed += L"{." + m + L".} ";
  if (listed.empty()) return true;
  return AskYesNo(crm_sms::kBoxCaption, owner, L"该短信内容中包含订单宏变量,当前界面会将其替换为空,确定继续?\n" + listed);
}

}  // namespace

const WindowClassRegistration& CSmsSendWindow::Registration() {
  static const WindowClassRegistration r{"SmsSendWindow",
                                         "CSmsSendWindow",
                                         L"crm/database_marketing/sms_send.html",
                                         L"发送短信",
                                         500,
                                         380,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

int CSmsSendWindow::SmsType() const { return params_ ? params_->smsType : 0; }
int CSmsSendWindow::TargetId() const { return params_ ? params_->targetId : 0; }

void CSmsSendWindow::OnCreate(void* param) {
  params_ = static_cast<CrmUtils::SmsSendParams*>(param);
  if (!params_) {
    ShowMessage(true, L"界面交互传入参数为空,请重新打开该界面!", hwnd());
    return CloseWithResult(this, 2);
  }
  SetCtrlInt(this, "#sel_template", params_->templateId);
  crm_sms::LoadChosenTemplate(this, true);
  std::vector<std::wstring> seen;
  try {
    if (params_->type == L"customers")
      OpenCustomers(seen);
    else if (params_->type == L"tels")
      OpenTels(seen);
    else if (params_->type == L"trades")
      OpenTrades(seen);
    crm_sms::WriteViewingLog(seen);
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
}

void CSmsSendWindow::OpenCustomers(std::vector<std::wstring>& seen) {
  const std::vector<int>& ids = params_->customerIds;
  std::wstring list;
  int invalid = 0, empty = 0;
  const std::size_t shown = std::min<std::size_t>(ids.size(), 10);
  for (std::size_t i = 0; i < shown; ++i) {
    bool found = false;
    std::wstring nick, number;
    ForEachServerRow(
        "SELECT NickName, Tel FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
        [&](const soci::row& r) {
          found = true;
          nick = qv::Utf8ToWide(db::CellText(r, 0));
          number = MobileCell(r, 1);
          return false;
        },
        {ids[i]});
    if (!found) {
      ++invalid;
    } else if (number.empty()) {
      ++empty;
    } else {
      list += nick + L"(" + number + L");";
      seen.push_back(number);
    }
  }
  if (ids.size() > 10) list += L"...";
  std::wstring counts = L"客户总数:" + std::to_wstring(ids.size());
  if (ids.size() <= 10)
    counts += L"  无效客户:" + std::to_wstring(invalid) + L"  空号或无效手机号:" + std::to_wstring(empty);
  SetCtrlText(this, "#sp_recv_info", counts);
  SetCtrlText(this, "#edt_sendto", crm_sms::CutText(list, 100, L"..."));
  SetCtrlAttr(this, "#edt_sendto", L"title", crm_sms::CutText(list, 500, L"......"));
}

void CSmsSendWindow::OpenTels(std::vector<std::wstring>& seen) {
  std::wstring list;
  int empty = 0;
  countsByNumber_.clear();
  for (const std::wstring& tel : params_->phones) {
    const std::wstring number = CrmUtils::ExtractMobileNumber(tel);
    if (number.empty()) {
      ++empty;
      continue;
    }
    ++countsByNumber_[number];
    list += number + L";";
    seen.push_back(number);
  }
  SetCtrlText(this, "#sp_recv_info", L"手机号总数:" + std::to_wstring(params_->phones.size()) + L"  空号或无效手机号:" +
                                         std::to_wstring(empty));
  SetCtrlText(this, "#edt_sendto", crm_sms::CutText(list, 160, L"..."));
  SetCtrlAttr(this, "#edt_sendto", L"title", crm_sms::CutText(list, 600, L"......"));
}

void CSmsSendWindow::OpenTrades(std::vector<std::wstring>& seen) {
  std::wstring list;
  int empty = 0;
  for (const json::value& row : params_->trades) {
    list += ValueToText(row.get_item("TradeNO"), L"", false) + L";";
    const std::wstring number = CrmUtils::ExtractMobileNumber(ValueToText(row.get_item("Tel"), L"", false));
    if (number.empty())
      ++empty;
    else
      seen.push_back(number);
  }
  SetCtrlText(this, "#sp_recv_info", L"订单总数:" + std::to_wstring(params_->trades.size()) + L"  空号或无效手机号:" +
                                         std::to_wstring(empty));
  SetCtrlText(this, "#edt_sendto", crm_sms::CutText(list, 160, L"..."));
  SetCtrlAttr(this, "#edt_sendto", L"title", crm_sms::CutText(list, 600, L"......"));
}

bool CSmsSendWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSmsSendWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pt_msg", EDIT_VALUE_CHANGED, &W::OnTextChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_template", SELECT_SELECTION_CHANGED, &W::OnTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_test", BUTTON_CLICK, &W::OnTest),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CSmsSendWindow::OnTextChanged(const element&) {
  crm_sms::UpdateSmsTextStats(this);
  return true;
}

bool CSmsSendWindow::OnTemplate(const element&) {
  crm_sms::LoadChosenTemplate(this, true);
  return true;
}

bool CSmsSendWindow::GroupingChosen() {
  const element option = FindCtrl(this, "#sel_template>popup>option:checked");
  return option && option.get_attribute(L"bGroupByTradeNO2", L"") == L"1";
}

void CSmsSendWindow::OnSend() {
  if (!params_) return;
  const std::wstring text = GetCtrlText(this, "#pt_msg", L"");
  if (text.empty()) return ShowMessage(true, L"短信内容为空!", hwnd());
  if (!crm_sms::ConfirmSmsPieces(hwnd(), text)) return;
  const std::vector<std::wstring> macros = crm_sms::KnownSmsMacros(text);
  if (params_->type == L"customers") {
    if (macros.empty()) return SendToCustomers(text);
    return SendToCustomersWithMacros(text, macros);
  }
  if (params_->type == L"tels") return SendToTels(text);
  if (params_->type == L"trades") return SendToTrades(text, !macros.empty());
  CloseWithResult(this, 1);
}

void CSmsSendWindow::SendToCustomers(const std::wstring& text) {
  const std::vector<int>& ids = params_->customerIds;
  int invalid = 0, empty = 0, repeated = 0;
  ShowProgress(L"正在查询客户手机号...", hwnd());
  countsByNumber_.clear();
  try {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      bool found = false;
      std::wstring number;
      ForEachServerRow(
          "SELECT Tel FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
          [&](const soci::row& r) { return found = true, number = MobileCell(r, 0), false; }, {ids[i]});
      if (!found) {
        ++invalid;
      } else if (number.empty()) {
        ++empty;
      } else {
        if (++countsByNumber_[number] == 2) ++repeated;
        UpdateProgress(static_cast<int>((i + 1) * 100 / ids.size()));
      }
    }
  } catch (const std::exception&) {
    CloseProgress();
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  CloseProgress();
  if (countsByNumber_.empty()) return ShowMessage(true, kSmsNoNumber, hwnd());
  const std::wstring summary = L"要发送短信的客户总个数:" + std::to_wstring(ids.size()) + L"  \n无效客户:" +
                               std::to_wstring(invalid) + L"  \n空号或者无效手机号:" + std::to_wstring(empty) +
                               L"  \n重复手机号:" + std::to_wstring(repeated) + L"  \n要发送短信个数:" +
                               std::to_wstring(countsByNumber_.size()) + kSmsSkipNote;
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), summary)) return;
  QueueDistinctNumbers(text);
}

void CSmsSendWindow::QueueDistinctNumbers(const std::wstring& text) {
  std::vector<std::wstring> numbers;
  for (const auto& [number, count] : countsByNumber_) numbers.push_back(number);
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  const crm_sms::BatchQueue queued = crm_sms::QueueBatch(hwnd(), batch, [&]() -> std::wstring {
    switch (crm_sms::QueueNumbersInRows(numbers, text, batch, SmsType(), TargetId())) {
      case crm_sms::QueueEnd::kFullRowRefused:
        return L"发送短信时,数据库交互失败!";
      case crm_sms::QueueEnd::kLastRowRefused:
        return L"发送短信过程中,数据库交互失败,发送失败!";
      case crm_sms::QueueEnd::kQueued:
        break;
    }
    return {};
  });
  if (queued == crm_sms::BatchQueue::kUnknown) return CloseWithResult(this, 1);
  if (queued != crm_sms::BatchQueue::kQueued) return;
  FinishSend(batch, static_cast<int>(numbers.size()));
}

void CSmsSendWindow::FinishSend(const std::wstring& batchNo, int queued,
                                const std::vector<std::wstring>& refused) {
  std::wstring told = crm_sms::BatchSendText(batchNo, queued, crm_sms::SendQueuedBatch(batchNo));
  if (!refused.empty()) told += L"\n未写入短信记录的号码: " + JoinStrings(L",", refused);
  ShowMessage(false, told, hwnd());
  CloseWithResult(this, 1);
}

void CSmsSendWindow::SendToCustomersWithMacros(const std::wstring& text, const std::vector<std::wstring>& macros) {
  if (!AcceptOrderMacrosEmpty(hwnd(), macros)) return;
  // Filling never adds the phrase: a text without it would be refused for every customer.
  if (!crm_sms::HasUnsubscribePhrase(text)) return ShowMessage(true, kSmsNoPhrase, hwnd());
  const std::vector<int>& ids = params_->customerIds;
  ShowProgress(L"正在查询客户手机号及转换内容宏变量...", hwnd());
  textsByNumber_.clear();
  crm_sms::CustomerTexts found;
  try {
    found = crm_sms::FillCustomerTexts(ids, text, macros, [](int percent) { UpdateProgress(percent); });
  } catch (const std::exception&) {
    CloseProgress();
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  CloseProgress();
  textsByNumber_ = std::move(found.byNumber);
  if (textsByNumber_.empty()) return ShowMessage(true, kSmsNoNumber, hwnd());
  const std::wstring summary = L"要发送短信的客户总个数:" + std::to_wstring(ids.size()) + L"  \n无效客户:" +
                               std::to_wstring(found.invalidCustomers) + L"  \n空号或者无效手机号:" +
                               std::to_wstring(found.emptyNumbers) + L"  \n重复手机号:" +
                               std::to_wstring(found.repeatedNumbers) + L"  \n要发送短信个数:" +
                               std::to_wstring(textsByNumber_.size()) + kSmsSkipNote;
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), summary)) return;
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  // Row by row outside a transaction: a refused row is missing and counts as failed,
  // and its number is named, as the SMS log has no row of it.
  std::vector<std::wstring> refused;
  crm_sms::QueueCustomerTexts(textsByNumber_, batch, SmsType(), TargetId(), &refused);
  FinishSend(batch, static_cast<int>(textsByNumber_.size()), refused);
}

void CSmsSendWindow::SendToTels(const std::wstring& text) {
  if (!crm_sms::KnownSmsMacros(text).empty()) return ShowMessage(true, kSmsMacrosNotHere, hwnd());
  int empty = 0, repeated = 0;
  countsByNumber_.clear();
  for (const std::wstring& tel : params_->phones) {
    const std::wstring number = CrmUtils::ExtractMobileNumber(tel);
    if (number.empty())
      ++empty;
    else if (++countsByNumber_[number] == 2)
      ++repeated;
  }
  if (countsByNumber_.empty()) return ShowMessage(true, kSmsNoNumber, hwnd());
  const std::wstring summary = L"要发送短信的手机号总个数:" + std::to_wstring(params_->phones.size()) +
                               L"  \n空号或者无效手机号:" + std::to_wstring(empty) + L"  \n重复手机号:" +
                               std::to_wstring(repeated) + L"  \n要发送短信个数:" +
                               std::to_wstring(countsByNumber_.size()) + kSmsSkipNote;
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), summary)) return;
  QueueDistinctNumbers(text);
}

void CSmsSendWindow::SendToTrades(const std::wstring& text, bool withMacros) {
  const crm_sms::TradeMessages prepared = crm_sms::PrepareTradeMessages(params_->trades, text, GroupingChosen());
  const auto& messages = prepared.messages;
  if (messages.empty()) return ShowMessage(true, kSmsNoNumber, hwnd());
  const std::wstring summary = L"要发送短信的订单总数:" + std::to_wstring(params_->trades.size()) +
                               L"  \n空号或者无效手机号:" + std::to_wstring(prepared.invalidNumbers) +
                               L"  \n要发送短信个数:" + std::to_wstring(messages.size()) +
                               L"\n(如果一个客户在此有多个订单，可能会收到多条短信)";
  if (!AskYesNo(crm_sms::kBoxCaption, hwnd(), summary)) return;
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception& e) {
    return ShowMessage(true, L"短信发送出现异常:" + db::ErrorMessageW(e), hwnd());
  }
  const crm_sms::BatchQueue queued = crm_sms::QueueBatch(
      hwnd(), batch,
      [&]() -> std::wstring {
        if (!withMacros) {
          std::vector<std::wstring> numbers;
          for (const auto& m : messages) numbers.push_back(m.first);
          switch (crm_sms::QueueNumbersInRows(numbers, text, batch, SmsType(), TargetId())) {
            case crm_sms::QueueEnd::kFullRowRefused:
              return L"发送短信过程中,发送短信时,数据库交互失败!";
            case crm_sms::QueueEnd::kLastRowRefused:
              return L"发送短信过程中,数据库交互失败,发送失败!";
            case crm_sms::QueueEnd::kQueued:
              break;
          }
        } else {
          for (const auto& m : messages)
            if (!crm_sms::HasUnsubscribePhrase(m.second)) return kSmsNoPhrase;
          const int uid = BasicTools::GetCurrentUserId();
          std::vector<db::SqlValues> rows;
          rows.reserve(messages.size());
          for (const auto& m : messages)
            rows.push_back({uid, m.first, m.second, SmsType(), TargetId(),
                            static_cast<int>(CrmUtils::kSmsWaitingNow), 1, batch});
          BasicTools::InsertForm form;
          form.codeColumns = {{"CreateTime", "NOW()"}};
          BasicTools::InsertRowsBound(
              *CreateDbConnection(), "g_sms_send",
              {"OperatorID", "Phones", "Msg", "SmsType", "TargetID", "CurStatus", "SmsCount", "BatchNO"},
              rows, 100, form);
        }
        return {};
      },
      L"短信发送出现异常:");
  if (queued == crm_sms::BatchQueue::kUnknown) return CloseWithResult(this, 1);
  if (queued != crm_sms::BatchQueue::kQueued) return;
  FinishSend(batch, static_cast<int>(messages.size()));
}

void CSmsSendWindow::OnTest() {
  if (!params_) return;
  const std::wstring text = GetCtrlText(this, "#pt_msg", L"");
  if (text.empty()) return ShowMessage(true, L"短信内容为空!", hwnd());
  if (!crm_sms::ConfirmSmsPieces(hwnd(), text)) return;
  std::wstring answer;
  if (!PromptText(answer,
                  L"请输入测试接收短信的手机号(若有宏变量,则默认将第一个客户接收到的信息发给测试手机号):", hwnd(),
                  L"输入测试接收手机号", L"", 0, nullptr))
    return;
  const std::wstring number = CrmUtils::ExtractMobileNumber(answer);
  if (number.empty()) return ShowMessage(true, L"输入的手机号为空或无效的手机号!", hwnd());
  const std::vector<std::wstring> macros = crm_sms::KnownSmsMacros(text);
  if (params_->type == L"tels") {
    if (!macros.empty()) return ShowMessage(true, kSmsMacrosNotHere, hwnd());
    if (!QueueAndSendTest(number, text)) ShowMessage(true, L"发送短信时,数据库交互失败!", hwnd());
    return;
  }
  if (params_->type == L"customers") {
    if (!AcceptOrderMacrosEmpty(hwnd(), macros)) return;
    if (macros.empty()) {
      if (!QueueAndSendTest(number, text)) ShowMessage(true, L"发送短信时,数据库交互失败!", hwnd());
      return;
    }
    std::wstring filled = text;
    try {
      for (int id : params_->customerIds) {
        CrmUtils::TemplateMacroMap values = CrmUtils::GetSmsMacroTable();
        if (!CrmUtils::LoadCustomerSmsMacros(values, id, macros)) continue;
        CrmUtils::FillTemplateMacros(values, filled, macros);
        break;
      }
    } catch (const std::exception&) {
      return ShowMessage(true, crm_sms::kNetworkError, hwnd());
    }
    QueueAndSendTest(number, filled);
    return;
  }
  if (params_->type == L"trades") TestTrades(text, number);
}

bool CSmsSendWindow::QueueAndSendTest(const std::wstring& number, const std::wstring& text) {
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
    return true;
  }
  if (!CrmUtils::InsertSmsSend(TargetId(), 1, number, text, batch, SmsType())) return false;
  ShowMessage(false, crm_sms::BatchSendText(batch, 1, crm_sms::SendQueuedBatch(batch), true), hwnd());
  return true;
}

void CSmsSendWindow::TestTrades(const std::wstring& text, const std::wstring& number) {
  const crm_sms::TradeMessages prepared = crm_sms::PrepareTradeMessages(params_->trades, text, GroupingChosen());
  // Without an order of a valid number there is no text to test with.
  if (prepared.messages.empty()) return ShowMessage(true, kSmsNoNumber, hwnd());
  std::wstring batch;
  try {
    batch = CrmUtils::NewSmsBatchNo();
    CTransactionGuard guard(CreateDbConnection());
    if (!CrmUtils::InsertSmsSend(TargetId(), 1, number, prepared.messages.front().second, batch, SmsType())) {
      guard.Rollback();
      return ShowMessage(true, L"发送短信过程中,发送短信时,数据库交互失败!", hwnd());
    }
    guard.Commit();
  } catch (const std::exception& e) {
    return ShowMessage(true, L"短信发送出现异常:" + db::ErrorMessageW(e), hwnd());
  }
  ShowMessage(false, crm_sms::BatchSendText(batch, 1, crm_sms::SendQueuedBatch(batch), true), hwnd());
}

QV_REGISTER_WINDOW(CSmsSendWindow);
