#include "orders/trade_hg_customer_detail/trade_hg_customer_detail_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/crm_openers.h"
#include "services/trade_hg_utils/consumer_views.h"

using htmlayout::dom::element;

namespace trade_hg {

std::wstring RefuseNewConsumer(const ConsumerFields& f) {
  if (f.orderFrom == 3 || f.orderFrom == 9) return L"该网站类型不需要创建消费者信息!";
  if (f.account.empty()) return L"网站账号不能为空!";
  if (f.name.empty()) return L"姓名不能为空!";
  if (f.idNum.empty()) return L"身份证号不能为空!";
  return {};
}

bool ConsumerExists(soci::session& session, int orderFrom, const std::wstring& account) {
  long long n = 0;
  ForEachRow("SELECT COUNT(*) FROM g_hg_customer WHERE OrderFrom=? AND Account=?", session,
             [&](const soci::row& r) {
               n = db::CellInt(r, 0);
               return false;
             },
             {orderFrom, account});
  return n > 0;
}

void InsertConsumer(soci::session& session, const ConsumerFields& f) {
  ExecuteWithValues(
      session,
      "INSERT INTO g_hg_customer(OrderFrom, Account, Name, IDNum, Phone, Email, RegStatus, CustomerID, "
      "CreateTime) VALUES (?, ?, ?, ?, ?, ?, 0, ?, NOW())",
      {f.orderFrom, f.account, f.name, f.idNum, f.phone, f.email, f.customerId});
}

bool UpdateConsumer(soci::session& session, int recId, const ConsumerFields& f) {
  if (ExecuteCountingRows(
          session, "UPDATE g_hg_customer SET Name=?, IDNum=?, Phone=?, Email=?, CustomerID=? WHERE RecID=?",
          {f.name, f.idNum, f.phone, f.email, f.customerId, recId}) > 0)
    return true;
  // An unchanged save reaches the row without changing it.
  long long n = 0;
  ForEachRow("SELECT COUNT(*) FROM g_hg_customer WHERE RecID=?", session,
             [&](const soci::row& r) {
               n = db::CellInt(r, 0);
               return false;
             },
             {recId});
  return n > 0;
}

}  // namespace trade_hg

const WindowClassRegistration& CTradeHgCustomerDetailWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgCustomerDetailWindow",
                                         "CTradeHgCustomerDetailWindow",
                                         L"trade/trade_hg/trade_hg_customer_detail.html",
                                         L"消费者信息",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CTradeHgCustomerDetailWindow::~CTradeHgCustomerDetailWindow() {
  form_ = panel_ = element();
}

void CTradeHgCustomerDetailWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#div_fullinfo");
  panel_ = FindCtrl(this, "#ft_bindinfo");
  if (!param) {
    if (const element site = FindCtrl(this, "[field=OrderFrom]")) {
      site.set_attribute(L"disabled", nullptr);
      site.set_state(0, htmlayout::STATE_DISABLED);
    }
    if (const element account = FindCtrl(this, "[field=Account]")) {
      account.set_attribute(L"readonly", nullptr);
      account.set_state(0, htmlayout::STATE_READONLY);
    }
    SetCtrlText(this, "[field=CreateTime]", GetNowText());
    SetCtrlInt(this, "[field=RegStatus]", 0);
    return;
  }
  recId_ = *static_cast<int*>(param);
  if (recId_ < 1 || !form_) return;
  // Nothing of the consumer is shown unless the view was logged.
  try {
    TradeHgUtils::LogConsumerView(recId_);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
    return CloseWithResult(this, 2);
  }
  try {
    form_.xcall("bind", {json::value("trade_hg_customer_query_recid"), json::value(recId_)});
  } catch (const std::exception&) {
  }
  const bool verified = form_.get_attribute_int(L"data-RegStatus", 0) == 1;
  for (const element& e : form_.select_all(L".ed")) {
    e.set_attribute(L"readonly", verified ? L"" : nullptr);
    e.set_state(verified ? htmlayout::STATE_READONLY : 0, verified ? 0 : htmlayout::STATE_READONLY);
  }
}

bool CTradeHgCustomerDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgCustomerDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bind_customer", BUTTON_CLICK, &W::OnBindCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeHgCustomerDetailWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

trade_hg::ConsumerFields CTradeHgCustomerDetailWindow::ReadFields() {
  trade_hg::ConsumerFields f;
  f.orderFrom = GetCtrlInt(this, "[field=OrderFrom]", 0);
  f.account = Trim(GetCtrlText(this, "[field=Account]", L""));
  f.name = Trim(GetCtrlText(this, "[field=Name]", L""));
  f.idNum = Trim(GetCtrlText(this, "[field=IDNum]", L""));
  f.phone = Trim(GetCtrlText(this, "[field=Phone]", L""));
  f.email = Trim(GetCtrlText(this, "[field=Email]", L""));
  f.customerId = GetCtrlInt(this, "#ft_bindinfo [field=CustomerID]", 0);
  return f;
}

void CTradeHgCustomerDetailWindow::OnBindCustomer() {
  int customerId = 0;
  if (!CrmUtils::PickCustomer(hwnd(), customerId, false) || customerId == 0 || !panel_) return;
  try {
    panel_.xcall("bind", {json::value("trade_hg_customer_customerid"), json::value(customerId)});
  } catch (const std::exception&) {
  }
  SetCtrlInt(this, "#ft_bindinfo [field=CustomerID]", customerId);
}

void CTradeHgCustomerDetailWindow::OnSave() {
  trade_hg::ConsumerFields f = ReadFields();
  if (recId_ >= 1) {
    // An existing consumer keeps its texts as typed.
    f.name = GetCtrlText(this, "[field=Name]", L"");
    f.idNum = GetCtrlText(this, "[field=IDNum]", L"");
    f.phone = GetCtrlText(this, "[field=Phone]", L"");
    f.email = GetCtrlText(this, "[field=Email]", L"");
    try {
      if (!trade_hg::UpdateConsumer(*CreateDbConnection(), recId_, f)) return Say(L"保存失败!");
    } catch (const std::exception&) {
      return Say(L"保存失败!");
    }
    Say(L"保存成功!");
    return CloseWithResult(this, 1);
  }
  const std::wstring refusal = trade_hg::RefuseNewConsumer(f);
  if (!refusal.empty()) return Say(refusal);
  try {
    soci::session& s = *CreateDbConnection();
    if (trade_hg::ConsumerExists(s, f.orderFrom, f.account)) return Say(L"该网站账号已存在!");
    trade_hg::InsertConsumer(s, f);
  } catch (const std::exception& e) {
    return Say(L"新建消费者失败:" + db::ErrorMessageW(e));
  }
  CloseWithResult(this, 1);
}

// As the frame's close button: the modal run's default result.
void CTradeHgCustomerDetailWindow::OnClose() {
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CTradeHgCustomerDetailWindow);
