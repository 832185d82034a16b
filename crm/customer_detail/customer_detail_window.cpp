#include "crm/customer_detail/customer_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "crm/common/customer_form.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";
constexpr char kNickField[] = "[field='NickName']";

}  // namespace

const WindowClassRegistration& CCrmCustomerDetailWindow::Registration() {
  static const WindowClassRegistration r{"CrmCustomerDetailWindow",
                                         "CCrmCustomerDetailWindow",
                                         L"crm/customer_archives/customer_detail.html",
                                         L"客户详细信息",
                                         800,
                                         470,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CCrmCustomerDetailWindow::~CCrmCustomerDetailWindow() { form_ = notes_ = element(); }

void CCrmCustomerDetailWindow::OnCreate(void* param) {
  customer_form::OpenForm(this, form_, notes_, !param);
  if (!param) return;
  customerId_ = *static_cast<const int*>(param);
  if (customerId_ < 1) return;
  BindForm();
  customer_form::FillCities(this, true);
  try {
    customer_form::ShowRecommender(this);
  } catch (const std::exception&) {
    ShowMessage(true, kNetworkError, hwnd());
  }
}

void CCrmCustomerDetailWindow::BindForm() {
  if (!form_) return;
  json::value answer;
  form_.xcall("bind", {json::value("customer_detail__all_info"), json::value(customerId_)}, &answer);
  if (answer.is_map() && answer.get_item("code").get(0) != 0) ShowMessage(true, kNetworkError, hwnd());
  loaded_ = customer_form::CustomerRecord(customerId_);
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // The form's bind has told it; a record never read refuses the save as changed.
  }
}

bool CCrmCustomerDetailWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmCustomerDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnRecommender),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province_dropdown", SELECT_SELECTION_CHANGED, &W::OnProvince),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#city_dropdown", SELECT_SELECTION_CHANGED, &W::OnCity),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_note", BUTTON_CLICK, &W::OnAddNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_note", BUTTON_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_note", BUTTON_CLICK, &W::OnDeleteNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_panel", ACTIVATE_CHILD, &W::OnTab),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

void CCrmCustomerDetailWindow::OnSave() {
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  const change_outcome::Told told = Save();
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
  // Perhaps stored: the list behind reads it again, and a second press cannot store it twice.
  if (told != change_outcome::Told::kNotDone) CloseWithResult(this, 1);
}

change_outcome::Told CCrmCustomerDetailWindow::Save() {
  using change_outcome::Told;
  if (const customer_form::FieldCheck* failed = customer_form::FirstFailedCheck(this)) {
    customer_form::RefuseCheck(this, *failed);
    return Told::kNotDone;
  }
  const std::wstring nick = Trim(GetCtrlText(this, kNickField, L""));
  if (!form_) return Told::kNotDone;
  const bool isNew = customerId_ < 1;
  std::wstring refused;
  const char* focus = nullptr;
  int id = customerId_;
  const db::GuardedResult r = db::GuardedChange(
      "customer save",
      [&] {
        refused.clear();
        focus = nullptr;
        id = customerId_;
        CTransactionGuard guard(CreateDbConnection());
        if (!isNew && !loaded_.StillAsLoaded()) {
          refused = customer_form::kCustomerChanged;
          return;
        }
        if (customer_form::NickNameTaken(nick, id)) {
          refused = L"该网名已存在!";
          focus = kNickField;
          return;
        }
        json::value answer;
        if (isNew)
          form_.xcall("insert", {json::value("customer_detail__insert_customer")}, &answer);
        else
          form_.xcall("update", {json::value("customer_detail__update_customer"), json::value(id)}, &answer);
        change_outcome::RaiseOnFormFailure(answer);
        if (isNew) id = static_cast<int>(answer.get_item("insert_id").get(0));
        try {
          customer_form::WriteAddress(this, id);
        } catch (const std::exception& e) {
          if (db::IsLostReply(e)) throw;
          refused = L"保存客户地址信息失败,操作失败!";
          return;
        }
        guard.Commit();
      },
      // No other customer had the nick name: one with it now is this one. An edit
      // stored leaves another row than the one loaded.
      [&] { return isNew ? customer_form::NickNameTaken(nick, 0) : loaded_.Changed(); });
  if (r.outcome == db::GuardedOutcome::kDone && !refused.empty() && !r.readBack) {
    // The address step's failure is a database error like any other, then named.
    if (!focus && refused != customer_form::kCustomerChanged) ShowMessage(true, kNetworkError, hwnd());
    ShowMessage(true, refused, hwnd());
    if (focus) customer_form::FocusField(this, focus);
    return Told::kNotDone;
  }
  const Told told = change_outcome::Tell(
      hwnd(), r, {L"保存成功!", L"网络中断，客户资料未保存，已重新连接，请重新保存", kNetworkError, true});
  if (told == Told::kDone) customerId_ = id;
  return told;
}

void CCrmCustomerDetailWindow::OnRecommender() { customer_form::ToggleRecommender(this); }
void CCrmCustomerDetailWindow::OnProvince() { customer_form::FillCities(this, false); }
void CCrmCustomerDetailWindow::OnCity() { customer_form::FillDistricts(this); }
void CCrmCustomerDetailWindow::OnAddNote() { customer_form::AddNote(this, notes_, customerId_); }
void CCrmCustomerDetailWindow::OnModifyNote() { customer_form::ModifyNote(this, notes_, customerId_); }
void CCrmCustomerDetailWindow::OnDeleteNote() { customer_form::DeleteNote(this, notes_, customerId_); }

bool CCrmCustomerDetailWindow::OnTab(const element&, void* params) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he;
  if (!tab || !tab.has_attribute(L"panel")) return false;
  if (customerId_ < 1) return true;
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  try {
    if (!customer_form::LoadPanel(this, panel, customerId_, notes_) && panel == L"p_baseinfo") BindForm();
  } catch (const std::exception&) {
    ShowMessage(true, kNetworkError, hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CCrmCustomerDetailWindow);
