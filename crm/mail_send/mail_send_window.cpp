#include "crm/mail_send/mail_send_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_macros.h"
#include "services/crm_utils/send_params.h"

using htmlayout::dom::element;
using CrmUtils::MailSendParams;

namespace {

constexpr wchar_t kMailNetworkError[] = L"网络错误，请重试";
constexpr wchar_t kCaption[] = L"雀洛管理系统";
constexpr wchar_t kNoAccount[] = L"没有有效的发送邮件账号!";

std::wstring NickName(int customerId) {
  std::wstring nick;
  ForEachServerRow(
      "SELECT NickName FROM g_customer_customerlist WHERE CustomerID=:p1",
      [&](const soci::row& r) { return nick = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {customerId});
  return nick;
}

}  // namespace

const WindowClassRegistration& CCrmMailSendWindow::Registration() {
  static const WindowClassRegistration r{"CrmMailSendWindow",
                                         "CCrmMailSendWindow",
                                         L"crm/database_marketing/mail_send.html",
                                         L"发送邮件",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CCrmMailSendWindow::~CCrmMailSendWindow() { content_ = macros_ = element(); }

void CCrmMailSendWindow::OnCreate(void* param) {
  content_ = FindCtrl(this, "#rt_content");
  macros_ = FindCtrl(this, "#sp_defined");
  params_ = static_cast<MailSendParams*>(param);
  CrmUtils::GetMailMacroTable();  // enters the known names when nothing has yet
  if (!params_) {
    ShowMessage(true, L"无效的界面交互,请重新打开该界面!", hwnd());
    return CloseWithResult(this, 2);
  }
  if (!ShowRecipients()) return CloseWithResult(this, 2);
}

bool CCrmMailSendWindow::ShowRecipients() {
  const MailSendParams& p = *params_;
  if (p.recverType < 1) return ShowMessage(true, L"无法识别的收件人类型!", hwnd()), false;
  if (content_) content_.set_focus();
  static const wchar_t* const kKinds[] = {L"邮箱地址", L"客户", L"邮箱列表", L"客户列表"};
  if (p.recverType > 4) return ShowMessage(true, L"无法识别的收件人类型!", hwnd()), false;
  SetCtrlText(this, "#sp_rcvstyle", kKinds[p.recverType - 1]);
  try {
    switch (p.recverType) {
      case MailSendParams::kAddress:
        if (Trim(p.address).empty()) return ShowMessage(true, L"收件人邮箱地址为空!", hwnd()), false;
        SetCtrlText(this, "#edt_recver", p.address);
        SetCtrlText(this, "#sp_recvcount", L"1");
        break;
      case MailSendParams::kCustomer:
        if (p.customerId < 1) return ShowMessage(true, L"无效的客户!", hwnd()), false;
        SetCtrlText(this, "#edt_recver", NickName(p.customerId));
        SetCtrlText(this, "#sp_recvcount", L"1人");
        break;
      default: {
        const bool customers = p.recverType == MailSendParams::kCustomers;
        const std::size_t count = customers ? p.customerIds.size() : p.addresses.size();
        const mail_send::RecipientTexts t = mail_send::BuildRecipientTexts(count, [&](std::size_t i) {
          return customers ? NickName(p.customerIds[i]) : p.addresses[i];
        });
        if (const element e = FindCtrl(this, "#edt_recver")) e.set_attribute(L"title", t.longText);
        SetCtrlText(this, "#sp_recvcount", std::to_wstring(count) + L"人");
        SetCtrlText(this, "#edt_recver", t.shortText);
      }
    }
  } catch (const std::exception&) {
    ShowMessage(true, kMailNetworkError, hwnd());
    return false;
  }
  if (const element sender = FindCtrl(this, "#sel_sender")) {
    const std::vector<element> options = sender.select_all(L"option");
    if (options.size() > 1) {
      element o = element::create(*sender.document(), L"option", L"轮流使用全部可用账号");
      o.set_attribute(L"value", L"-1");
      options.back().parent().append(o);
    }
  }
  Preload();
  return true;
}

void CCrmMailSendWindow::Preload() {
  const MailSendParams& p = *params_;
  if (p.bodyTemplateId < 1) {
    SetBody(p.body);
    SetCtrlText(this, "#edt_subject", p.subject);
    if (const element e = FindCtrl(this, "#chk_bhtml")) e.set_value(json::value(p.html));
  } else {
    try {
      ForEachServerRow(
          "SELECT IFNULL(MailBody, '')AS MailBody, bHtml, MailTitle FROM g_cfg_mailtemplate WHERE TemplateID=:p1",
          [&](const soci::row& r) {
            SetBody(qv::Utf8ToWide(db::CellText(r, 0)));
            SetCtrlText(this, "#edt_subject", qv::Utf8ToWide(db::CellText(r, 2)));
            if (const element e = FindCtrl(this, "#chk_bhtml")) e.set_value(json::value(db::CellInt(r, 1) == 1));
            return false;
          },
          {p.bodyTemplateId});
      if (const element e = FindCtrl(this, "#sel_template")) e.set_value(json::value(p.bodyTemplateId));
    } catch (const std::exception&) {
      ShowMessage(true, kMailNetworkError, hwnd());
    }
  }
  ShowMacros();
}

std::wstring CCrmMailSendWindow::Body() const {
  json::value plain;
  if (content_) content_.xcall("savePlainText", {}, &plain);
  return plain.is_string() ? plain.get_chars() : std::wstring();
}

void CCrmMailSendWindow::SetBody(const std::wstring& body) {
  if (!content_) return;
  content_.xcall("doSelectAll", {});
  content_.xcall("replaceBy", {json::value(body)});
}

void CCrmMailSendWindow::ShowMacros() {
  CrmUtils::TemplateMacroNames names;
  CrmUtils::ParseTemplateMacros(Body(), names);
  std::wstring line;
  for (const std::wstring& n : names) {
    if (!CrmUtils::IsMailMacro(n)) continue;
    if (line.size() > 512) {
      line += L"...";
      break;
    }
    line += n + L" ";
  }
  if (macros_) macros_.set_text(line);
}

bool CCrmMailSendWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmMailSendWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#rt_content", EDIT_VALUE_CHANGED, &W::OnBodyChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sender", BUTTON_CLICK, &W::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sender_myself", BUTTON_CLICK, &W::OnTest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_account_set", BUTTON_CLICK, &W::OnAccounts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_template", SELECT_SELECTION_CHANGED, &W::OnTemplate),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CCrmMailSendWindow::OnBodyChanged(const element&) {
  ShowMacros();
  return true;
}

bool CCrmMailSendWindow::OnTemplate(const element& list) {
  const int id = ElementValueInt(list, 0);
  if (id < 1) SetBody(L"");
  try {
    std::wstring body;
    ForEachServerRow(
        "SELECT MailBody FROM g_cfg_mailtemplate WHERE TemplateID=:p1 ",
        [&](const soci::row& r) { return body = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {id});
    SetBody(body);
  } catch (const std::exception&) {
    ShowMessage(true, kMailNetworkError, hwnd());
  }
  ShowMacros();
  return true;
}

void CCrmMailSendWindow::OnAccounts() { RunWindowModalByName("MailAccountWindow", hwnd(), nullptr, nullptr); }

bool CCrmMailSendWindow::ReadCommon(int& sender, mail_send::MailText& text) {
  sender = GetCtrlInt(this, "#sel_sender", 0);
  if (sender == 0 || sender < -1) return ShowMessage(true, L"请选择发件人账号!", hwnd()), false;
  text.subject = GetCtrlText(this, "#edt_subject", L"");
  if (Trim(text.subject).empty()) return ShowMessage(true, L"主题为空!", hwnd()), false;
  text.html = GetCtrlBool(this, "#chk_bhtml", false);
  text.body = Body();
  text.templateId = params_ ? params_->bodyTemplateId : 0;
  if (Trim(text.body).empty() && !AskYesNo(kCaption, hwnd(), L"邮件内容为空,确定要发送?")) return false;
  return true;
}

void CCrmMailSendWindow::OnSend() {
  if (!params_) return;
  int sender = 0;
  mail_send::MailText text;
  if (!ReadCommon(sender, text)) return;
  std::vector<mail_send::MailAccount> accounts;
  try {
    accounts = mail_send::LoadAccounts(sender == -1 ? 0 : sender);
  } catch (const std::exception&) {
    return ShowMessage(true, kMailNetworkError, hwnd());
  }
  if (accounts.empty()) return ShowMessage(true, kNoAccount, hwnd());
  const MailSendParams& p = *params_;
  if (p.recverType == MailSendParams::kAddresses || p.recverType == MailSendParams::kCustomers) {
    const bool customers = p.recverType == MailSendParams::kCustomers;
    const std::size_t count = customers ? p.customerIds.size() : p.addresses.size();
    ShowProgress(L"正在发送...", hwnd());
    const mail_send::BatchResult r = mail_send::RunBatch(accounts, text, p.addresses, p.customerIds, customers,
                                                         [](int percent) { UpdateProgress(percent); });
    CloseProgress();
    if (r.databaseError) {
      // What went out before the failure is told before the failure itself.
      ShowMessage(false, mail_send::BatchSummary(r.done, r.failures), hwnd());
      return ShowMessage(true, kMailNetworkError, hwnd());
    }
    ShowMessage(false, mail_send::BatchSummary(count, r.failures), hwnd());
    return CloseWithResult(this, 1);
  }
  std::wstring to = p.address;
  CrmUtils::TemplateMacroNames subjectNames, bodyNames;
  CrmUtils::ParseTemplateMacros(text.subject, subjectNames);
  CrmUtils::ParseTemplateMacros(text.body, bodyNames);
  try {
    CrmUtils::TemplateMacroMap values = CrmUtils::GetMailMacroTable();
    if (p.recverType == MailSendParams::kCustomer) {
      if (!subjectNames.empty() || !bodyNames.empty()) {
        CrmUtils::TemplateMacroNames all = subjectNames;
        all.insert(all.end(), bodyNames.begin(), bodyNames.end());
        CrmUtils::LoadCustomerMailMacros(values, p.customerId, all);
      }
      to = mail_send::CustomerAddress(p.customerId);
      if (to.empty()) return ShowMessage(true, L"客户邮件地址为空!", hwnd());
    }
    if (!subjectNames.empty()) CrmUtils::FillTemplateMacros(values, text.subject, subjectNames);
    if (!bodyNames.empty()) CrmUtils::FillTemplateMacros(values, text.body, bodyNames);
  } catch (const std::exception&) {
    return ShowMessage(true, kMailNetworkError, hwnd());
  }
  if (!mail_send::SendOne(accounts.front(), to, text, nullptr)) return ShowMessage(true, L"发送失败!", hwnd());
  ShowMessage(false, L"发送成功!", hwnd());
  CloseWithResult(this, 1);
}

void CCrmMailSendWindow::OnTest() {
  int sender = 0;
  mail_send::MailText text;
  if (!ReadCommon(sender, text)) return;
  try {
    if (sender == -1) {
      sender = 0;
      ForEachServerRow("SELECT AccountID FROM g_cfg_mailaccount WHERE bBlockUp=0 LIMIT 0, 1 ",
                       [&](const soci::row& r) { return sender = static_cast<int>(db::CellInt(r, 0)), false; });
      if (sender == 0) return ShowMessage(true, kNoAccount, hwnd());
    }
    CrmUtils::TemplateMacroNames names;
    if (CrmUtils::ParseTemplateMacros(text.body, names) > 0) {
      int customerId = 0;
      ForEachServerRow("SELECT CustomerID FROM g_customer_customerlist LIMIT 0, 1 ",
                       [&](const soci::row& r) { return customerId = static_cast<int>(db::CellInt(r, 0)), false; });
      CrmUtils::TemplateMacroMap values = CrmUtils::GetMailMacroTable();
      CrmUtils::LoadCustomerMailMacros(values, customerId, names);
      CrmUtils::FillTemplateMacros(values, text.body, names);
      text.body += L"\r(测试中宏元素替换为随机一个客户信息)";
    }
    const std::vector<mail_send::MailAccount> accounts = mail_send::LoadAccounts(sender);
    if (accounts.empty()) return ShowMessage(true, kNoAccount, hwnd());
    std::wstring error;
    if (mail_send::SendOne(accounts.front(), accounts.front().login, text, &error))
      ShowMessage(false, L"发送成功!", hwnd());
    else
      ShowMessage(true, error, hwnd());
  } catch (const std::exception&) {
    ShowMessage(true, kMailNetworkError, hwnd());
  }
}

QV_REGISTER_WINDOW(CCrmMailSendWindow);
