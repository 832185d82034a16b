#include "orders/trade_input/trade_input_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace {

enum class Input { Line, Password, Text };

struct InputType {
  const wchar_t* label;
  Input input;
  const char* preload;  // statement bound by :ID, null when nothing is preloaded
  const char* key;
  const wchar_t* empty;
  bool trim;
};

const InputType kTypes[] = {
    {L"打印备注：", Input::Line, nullptr, "AppendRemark", L"备注不能为空！", true},
    {L"取消原因：", Input::Line, nullptr, "CancelReason", L"取消原因不能为空！", true},
    {L"驳回原因：", Input::Line, nullptr, "TurnReason", L"驳回原因不能为空！", true},
    {L"发票抬头：", Input::Line, "SELECT InvoiceTitle FROM g_trade_tradelist WHERE TradeID=:ID", "InvoiceTitle",
     L"发票抬头不能为空！", true},
    {L"发票内容：", Input::Line, "SELECT InvoiceContent FROM g_trade_tradelist WHERE TradeID=:ID", "InvoiceContent",
     L"发票内容不能为空！", true},
    {L"物流单号：", Input::Line, "SELECT PostID FROM g_trade_tradelist WHERE TradeID=:ID", "PostID",
     L"物流单号不能为空！", true},
    {L"强制审核密码：", Input::Password, nullptr, "password", L"密码不能为空！", false},
    {L"强制发货密码：", Input::Password, nullptr, "password", L"密码不能为空！", false},
    {L"冻结原因:", Input::Line, nullptr, "FreezeReason", L"冻结原因不能为空！", false},
    {L"强制签出密码:", Input::Password, nullptr, "password", L"密码不能为空！", false},
    {L"内部便签：", Input::Text, nullptr, "Note", L"便签不能为空！", true},
    {L"内部便签：", Input::Text, "SELECT LogDetail FROM g_trade_log WHERE RecID=:ID", "Note", L"便签不能为空！",
     true},
    {L"保修单强制处理取消登记密码:", Input::Password, nullptr, "password", L"密码不能为空！", false},
};

const int kWaybillType = 5;

const InputType* FindType(int type) {
  return type >= 0 && type < static_cast<int>(std::size(kTypes)) ? &kTypes[type] : nullptr;
}

}  // namespace

const WindowClassRegistration& CTradeInputWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("TradeInputWindow");
  return r;
}

void CTradeInputWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  if (map_ && !map_->is_map()) map_ = nullptr;
  const json::value recId = map_ ? map_->get_item("rec_id") : json::value();
  recId_ = recId.is_int() ? recId.get(0) : 0;
  const json::value type = map_ ? map_->get_item("type") : json::value();
  type_ = type.is_int() ? type.get(-1) : -1;
  const InputType* t = FindType(type_);
  if (!t) return;
  element body = root().find_first(L"body");
  if (t->input == Input::Password) {
    if (element edit = FindCtrl(this, "#edt_input")) edit.set_attribute(L"type", L"password");
  } else if (t->input == Input::Text && body) {
    body.set_attribute(L"text", L"true");
  }
  if (type_ == kWaybillType && body) body.set_attribute(L"force", L"true");
  try {
    Preload();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  SetCtrlText(this, "#info", t->label);
  if (element edit = FindCtrl(this, "#edt_input")) edit.set_focus();
}

void CTradeInputWindow::Preload() {
  const InputType* t = FindType(type_);
  if (!t || !t->preload) return;
  soci::session& s = *CreateDbConnection();
  soci::row r;
  RunSql(s, t->preload), soci::into(r), soci::use(recId_, "ID");
  std::wstring text;
  if (s.got_data() && r.size() > 0) text = qv::Utf8ToWide(db::CellText(r, 0));
  FindCtrl(this, t->input == Input::Text ? "#txt_input" : "#edt_input").set_value(json::value(text));
}

void CTradeInputWindow::OnSave() {
  const InputType* t = FindType(type_);
  if (!t || !map_ || recId_ < 0) return;
  const element input = FindCtrl(this, t->input == Input::Text ? "#txt_input" : "#edt_input");
  std::wstring answer = input ? input.get_value().get(L"") : std::wstring();
  if (t->trim) answer = Trim(answer);
  if (answer.empty()) {
    ShowMessage(false, t->empty, hwnd());
    return;
  }
  if (type_ == kWaybillType) map_->set_item("bForce", json::value(GetCtrlBool(this, "#force_save") ? 1 : 0));
  map_->set_item(t->key, json::value(answer));
  CloseWithResult(this, 1);
}

void CTradeInputWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CTradeInputWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &CTradeInputWindow::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &CTradeInputWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeInputWindow);
