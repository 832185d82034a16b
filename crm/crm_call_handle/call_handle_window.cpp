/*
 * Runs the call desk: a number typed in, passed by the opener or sent by the call centre listener
 * leads to the customer, an order and the histories, and the operator's note is saved as a call
 * record. SearchByTel clears the window, marks the desk busy and fills the panels; NextCall clears
 * it and frees the desk, which OnIncomingCall requires before it takes a call. customerId_, the
 * order shown in trade_ and the save button's save_recid attribute hold state that SaveCallRecord
 * writes. ownsListener_ decides whether this window may stop the listener.
 */
#include "crm/crm_call_handle/call_handle_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "crm/common/checked_call.h"
#include "app/registry/window_registry.h"
#include "crm/call_center_listener/call_center_listener.h"
#include "crm/common/call_fields.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/crm_openers.h"
#include "services/repair_utils/repair_openers.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/trade_utils/trade_dialogs.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kCallDeskCaption = L"雀洛管理系统";
constexpr const wchar_t* kCallDeskNetworkError = L"网络错误，请重试";

// A key not yet stored reads as 0, and so does text that is no number, so a flag counts as off
// until WriteDeskFlag has stored 1.
int ReadDeskFlag(const char* key) {
  int value = 0;
  ForEachRow(std::string("select value from config where key='") + key + "'", LocalConfigSession(),
             [&](const soci::row& r) {
               value = static_cast<int>(std::wcstol(qv::Utf8ToWide(db::CellText(r, 0)).c_str(), nullptr, 10));
               return false;
             });
  return value;
}

void WriteDeskFlag(const char* key, int value) {
  // The key is this file's constant; the value is bound.
  ExecuteWithValues(LocalConfigSession(),
                    std::string("insert or replace into config(key, value) values('") + key + "', ?)",
                    {std::to_wstring(value)});
}

element DeskSelectedRow(const element& list) {
  return list ? list.find_first(L"tr[rec_id]:checked") : element();
}

// The row the event names, else the list's chosen one.
element DeskEventRow(const element& list, void* params) {
  // The element has to be a row with a rec_id; an event that names something else falls back to
  // the checked row.
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (p && p->he && p->he.tag() == L"tr" && p->he.has_attribute(L"rec_id")) return p->he;
  return DeskSelectedRow(list);
}

// A missing row, a missing attribute and text that is no number all give 0, so an id of 0 means
// none here.
int DeskRowInt(const element& row, const wchar_t* attr) {
  return row ? static_cast<int>(std::wcstol(row.get_attribute(attr, L"0").c_str(), nullptr, 10)) : 0;
}

}  // namespace

const WindowClassRegistration& CCallHandleWindow::Registration() {
  static const WindowClassRegistration r{"CallHandleWindow", "CCallHandleWindow",
                                         L"crm/callcenter/crm_call_handle.html",
                                         L"呼叫处理",
                                         800,
                                         600,
                                         0x928C0000,
                                         0xD28C0000,
                                         0};
  return r;
}

CCallHandleWindow::~CCallHandleWindow() {
  cusinfo_ = histrade_ = hissellback_ = hisrepair_ = hiscase_ = hiscall_ = trade_ = udf_ = handles_ = element();
}

// Prepares the lists, then looks up the opener's number. Without one SearchByTel goes on to
// NextCall, which sets the desk free; that first run is what makes the window ready for incoming
// calls.
void CCallHandleWindow::OnCreate(void* param) {
  try {
    auto* p = static_cast<json::value*>(param);
    std::wstring tel;
    if (p && p->is_map()) tel = ValueToText(p->get_item("TelNO"), L"", false);
    SetCtrlText(this, "#edt_tel", tel);
    cusinfo_ = FindCtrl(this, "#tb_cusinfo");
    histrade_ = FindCtrl(this, "#tb_histrade");
    hissellback_ = FindCtrl(this, "#tb_hissellback");
    hisrepair_ = FindCtrl(this, "#tb_hisrepair");
    hiscase_ = FindCtrl(this, "#tb_hiscase");
    hiscall_ = FindCtrl(this, "#tb_hiscall");
    trade_ = FindCtrl(this, "#single_trade_info");
    udf_ = FindCtrl(this, "#udf_list");
    handles_ = FindCtrl(this, "#tb_handle_history");
    const std::pair<element*, const char*> lists[] = {
        {&hiscall_, "crm_callcenter_get_hiscall_tel"},   {&histrade_, "crm_callcenter_get_histrade_customerid"},
        {&hiscase_, "crm_callcenter_get_hiscase_customerid"}, {&hissellback_, "sellback__all_customerid"},
        {&hisrepair_, "repair__all_customerid"},         {&handles_, "crm_callcenter_get_handle_history"},
    };
    for (const auto& [list, key] : lists)
      if (*list) list->xcall("attach", {json::value(key)});
    // A plain select holds its options itself (bind_select fills a dropdown's popup).
    if (element types = FindCtrl(this, "#sel_teltype")) types.xcall("bind_list", {json::value("cfg_callcenter_teltype_all_name")});
    LoadCallAttributes();
    SearchByTel();
    // The boxes take the stored flags before ListenerSwitch runs, because it reads its box and
    // writes that state back; the other way round an unticked box would be stored as off.
    SetCtrlBool(this, "[name='bsavecallcenter']", ReadDeskFlag("crm_bStartCallCenter") == 1);
    SetCtrlBool(this, "#chk_bauto_load_telinfo", ReadDeskFlag("crm_bAutoLoadTelInfo") == 1);
    ListenerSwitch();
  } catch (const std::exception&) {
    // The window opens with what was prepared.
  }
}

// Only a listener started by this window is stopped: one that another window started has to go on
// running after this desk closes.
void CCallHandleWindow::OnDestroy() {
  if (ownsListener_) StopCallCenterListener();
  ownsListener_ = false;
  CBaseWindow::OnDestroy();
}

bool CCallHandleWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // The request is read through the sender's pointer while the message is handled, and no pointer
  // to it is kept.
  if (msg == kCallCenterRequestMessage && lParam) {
    OnIncomingCall(*reinterpret_cast<const CallCenterRequest*>(lParam));
    return true;
  }
  if (msg == kCallCenterRefusedMessage && lParam) {
    // Beside a loaded call's note, not over it: the operator is still appending to that call.
    const std::wstring refused =
        L"已拒绝来自" + *reinterpret_cast<const std::wstring*>(lParam) + L"的来电(不在允许的来电设备中)";
    const std::wstring shown = GetCtrlText(this, "#call_loadstatus", L"");
    SetCtrlText(this, "#call_loadstatus",
                shown.empty() || shown.rfind(L"已拒绝来自", 0) == 0 ? refused : shown + L"  " + refused);
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

void CCallHandleWindow::NetworkError() {
  ShowMessage(true, kCallDeskNetworkError, hwnd());
}

// ---- listener ----

void CCallHandleWindow::ListenerSwitch() {
  // The flag is stored first; a failure there is told but does not keep the listener from being
  // switched.
  const bool on = GetCtrlBool(this, "[name='bsavecallcenter']", false);
  try {
    WriteDeskFlag("crm_bStartCallCenter", on ? 1 : 0);
  } catch (const std::exception&) {
    NetworkError();
  }
  if (!on) {
    if (CallCenterListenerRunning() && ownsListener_) StopCallCenterListener();
    ownsListener_ = false;
    return;
  }
  // Whoever started it keeps it, so ownsListener_ stays as it is and a second start is not tried.
  if (CallCenterListenerRunning()) return;
  StartListener();
}

// Starts the listener with this window as the receiver of its messages. Ownership is set only
// after a successful start, so that OnDestroy does not stop a listener this window never got.
void CCallHandleWindow::StartListener() {
  // The texts go in before the start, so the first call is already cut by them.
  std::wstring prefix, suffix, marker;
  const bool texts = CrmUtils::GetCallCenterTrimSettings(prefix, suffix, marker);
  SetCallCenterTrimRules(prefix, suffix, marker);
  CallCenterListenOptions options;
  CrmUtils::GetCallCenterListenSettings(options.address, options.allowedPeers);
  const int port = CrmUtils::GetCallCenterPort();
  // The range test comes before the cast, which would wrap a larger number to 16 bits: 65536 would
  // become 0 and 70000 would become 4464.
  if (port < 1 || port > 65535 ||
      !StartCallCenterListener(static_cast<std::uint16_t>(port), hwnd(), options)) {
    ShowMessage(true, L"开启呼叫中心服务失败:", hwnd());
    return;
  }
  ownsListener_ = true;
  // Missing trim texts are told but do not stop the listener: calls still arrive, cut by whatever
  // GetCallCenterTrimSettings left in the three texts.
  if (!texts) ShowMessage(true, L"获取来电提取设置失败!", hwnd());
}

void CCallHandleWindow::OnAutoTakeChanged() {
  try {
    WriteDeskFlag("crm_bAutoLoadTelInfo", GetCtrlBool(this, "#chk_bauto_load_telinfo", false) ? 1 : 0);
  } catch (const std::exception&) {
    NetworkError();
  }
}

void CCallHandleWindow::OnSetListenPort() {
  std::wstring text;
  const std::wstring current = std::to_wstring(CrmUtils::GetCallCenterPort());
  if (!PromptText(text, L"修改呼叫中心端口(需重新启动呼叫中心):", hwnd(), L"修改呼叫中心端口", current.c_str(), 0,
                  nullptr))
    return;
  text = Trim(text);
  // Digits alone would take 70000 or 0.5; only a port the listener can bind is stored.
  const long port = BasicTools::IsDecimalText(text) && text.find(L'.') == std::wstring::npos
                        ? std::wcstol(text.c_str(), nullptr, 10)
                        : -1;
  // Both kinds of bad input end here: "0.5" was turned into -1 above because of its dot, while
  // "70000" is parsed and fails the range.
  if (port < 1 || port > 65535) return ShowMessage(true, L"输入的无效数字!", hwnd());
  ShowMessage(true, CrmUtils::SetCallCenterPort(static_cast<int>(port)) ? L"修改成功!" : L"修改失败!", hwnd());
}

// The trim rules are set again at the end whatever the dialog answered, which also covers a
// listener that this window does not own and so does not restart.
void CCallHandleWindow::OnSetTrim() {
  const int result = RunWindowModalByName("CallCenterTrimSettingWindow", hwnd(), nullptr, nullptr);
  // The allowed phone boxes are read when the listener starts: a running one of this
  // desk starts again with those just saved.
  if (result == 1 && ownsListener_ && CallCenterListenerRunning()) {
    // Stop, then drop ownership, then start: if the new start fails, the window no longer claims a
    // listener it does not have.
    StopCallCenterListener();
    ownsListener_ = false;
    StartListener();
  }
  std::wstring prefix, suffix, marker;
  CrmUtils::GetCallCenterTrimSettings(prefix, suffix, marker);
  SetCallCenterTrimRules(prefix, suffix, marker);
}

// The status attribute holds the desk's busy state. A page without the element, or an element
// without the attribute, counts as not free, so calls are turned away.
bool CCallHandleWindow::IsFree() const {
  const element status = FindCtrl(this, "#call_status");
  return status && status.get_attribute(L"status", L"undefined") == L"free";
}

void CCallHandleWindow::SetStatus(bool busy) {
  const element status = FindCtrl(this, "#call_status");
  if (!status) return;
  status.set_attribute(L"status", busy ? L"busy" : L"free");
  status.set_text(busy ? L"忙碌中" : L"空闲中");
  status.set_style_attribute(L"color", busy ? L"red" : L"green");
}

// Each way out sends one answer over the request's socket, so the phone side learns the result.
// The order matters: kind and number are checked before the busy state, so that a wrong setup is
// reported even while another call is being handled.
void CCallHandleWindow::OnIncomingCall(const CallCenterRequest& r) {
  if (r.kind != 1) {
    SendCallCenterResponse(r.socket, L"暂不支持的呼叫处理类型!");
    ShowMessage(true, L"暂不支持的呼叫处理类型!", nullptr);
    return;
  }
  if (r.number.empty()) {
    SendCallCenterResponse(r.socket,
                           L"雀洛提取来电电话号为空,请检查雀洛电话号提取设置是否正常!\r\n参考值:\n\r" + r.text);
    ShowMessage(true, L"提取来电电话号为空,请检查电话号提取设置是否正常!\r\n参考值:\n\r" + r.text, nullptr);
    return;
  }
  if (!IsFree()) {
    SendCallCenterResponse(r.socket, L"雀洛来电处理当前忙碌中,请先将雀洛中来电处理完毕!");
    return;
  }
  if (!GetCtrlBool(this, "#chk_bauto_load_telinfo", false)) {
    win::SetForegroundWindow(hwnd());
    if (!AskYesNo(kCallDeskCaption, hwnd(), L"客户来电：" + r.number)) {
      SendCallCenterResponse(r.socket, L"雀洛已拒绝处理该来电!");
      return;
    }
  }
  // Answered before the look-up, so the phone side does not wait for the server statements in
  // SearchByTel.
  SendCallCenterResponse(r.socket, L"雀洛接收来电成功:" + r.number);
  SetCtrlText(this, "#edt_tel", r.number);
  SearchByTel();
}

// ---- look-up ----

void CCallHandleWindow::FillCustomerLists() {
  // Needs customerId_ already set. The call list is not among these because SearchByTel binds it
  // by number, not by customer.
  const json::value id(customerId_);
  CallCheckedMethod(histrade_, "bind", {json::value("crm_callcenter_get_histrade_customerid"), id});
  CallCheckedMethod(hissellback_, "bind", {json::value("sellback__all_customerid"), id});
  CallCheckedMethod(hisrepair_, "bind", {json::value("repair__all_customerid"), id});
  CallCheckedMethod(hiscase_, "bind", {json::value("crm_callcenter_get_hiscase_customerid"), id});
}

// Finds the customer by number in two steps: first through the customer statement, then through
// the latest order with that number. customerId_, the order panel and the lists follow from
// whichever step gave a hit.
void CCallHandleWindow::SearchByTel() {
  const std::wstring tel = Trim(GetCtrlText(this, "#edt_tel", L""));
  // The number is searched as a prefix, and a short one would match many others. "10086" has 5
  // characters, so it clears the window and frees the desk instead.
  if (tel.size() < 7) {
    NextCall();
    SetCtrlText(this, "#edt_tel", L"");
    return;
  }
  // Clearing sets customerId_ to 0 and comes before the binds, so nothing of the last call is
  // mixed into this one. It leaves #edt_tel alone, as the number is still in use.
  ClearCallWindow();
  SetStatus(true);
  try {
    // Bound before the customer is looked up, so an unknown caller's earlier calls still show.
    CallCheckedMethod(hiscall_, "bind", {json::value("crm_callcenter_get_hiscall_tel"), json::value(tel)});
    // The typed number's own % and _ are not wildcards.
    const std::string pattern = db::SqlFilter::EscapeLike(qv::WideToUtf8(tel)) + "%";
    int rowCustomer = 0;
    ForEachServerRow(
        "crm_callcenter_get_customerinfo_tel",
        [&](const soci::row& r) {
          rowCustomer = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {pattern});
    int tradeId = 0;
    if (rowCustomer < 1) {
      rowCustomer = 0;
      ForEachServerRow(
          "SELECT TradeID, CustomerID FROM g_trade_tradelist WHERE Tel LIKE :Tel ORDER BY TradeTime DESC LIMIT 1",
          [&](const soci::row& r) {
            tradeId = static_cast<int>(db::CellInt(r, 0));
            customerId_ = static_cast<int>(db::CellInt(r, 1));
            return false;
          },
          {pattern});
      // A number without customer or order ends here, with customerId_ still 0 and the
      // new-customer button still shown by ClearCallWindow.
      if (tradeId < 1) return UpdateTabCounts();
      rowCustomer = customerId_;
    }
    if (tradeId < 1) customerId_ = rowCustomer;
    long long orders = 0;
    ForEachServerRow(
        "SELECT COUNT(1) FROM g_trade_tradelist WHERE CustomerID=:CustoemrID",
        [&](const soci::row& r) {
          orders = db::CellInt(r, 0);
          return false;
        },
        {customerId_});
    if (orders > 0) {
      // An order found by the number is shown itself; after a customer hit the statement chooses
      // the order by customerId_.
      if (tradeId > 0)
        CallCheckedMethod(trade_, "bind", {json::value("crm_callcenter_get_tradedetail_tradeid_single"), json::value(tradeId)});
      else
        CallCheckedMethod(trade_, "bind",
             {json::value("crm_callcenter_get_tradedetail_customerid_single"), json::value(customerId_)});
    }
    if (orders > 1)
      SetCtrlText(this, "#customer_tradecount",
                  L"该客户当前有 " + std::to_wstring(orders) + L"个订单,已加载成交时间最近的订单信息!");
    if (customerId_ > 0)
      CallCheckedMethod(cusinfo_, "bind", {json::value("crm_callcenter_get_customerinfo_customerid"), json::value(customerId_)});
    call_fields::KeepLinkedCustomer(cusinfo_, customerId_);
    FillCustomerLists();
    SetCtrlAttr(this, "#btn_new_customer", L"style", L"display:none");
    UpdateTabCounts();
  } catch (const std::exception&) {
    UpdateTabCounts();
    NetworkError();
  }
}

// Puts the window into the state for a new record: no customer, empty lists, and save_recid 0,
// which makes SaveCallRecord insert rather than update. The number and the busy state are left to
// the callers.
void CCallHandleWindow::ClearCallWindow() {
  customerId_ = 0;
  for (const element* e : {&cusinfo_, &histrade_, &hissellback_, &hisrepair_, &hiscase_, &hiscall_, &trade_, &udf_,
                           &handles_})
    if (*e) e->xcall("clear_all", {});
  SetCtrlText(this, "#pt_handleinfo", L"");
  SetCtrlText(this, "#customer_tradecount", L"");
  SetCtrlAttr(this, "#btn_save", L"save_recid", L"0");
  SetCtrlCaption(this, "#btn_save", L"新建来电记录");
  SetCtrlAttr(this, "#btn_new_customer", L"style", L"display:block");
  UpdateTabCounts();
  SetCtrlText(this, "#call_loadstatus", L"");
}

void CCallHandleWindow::NextCall() {
  SetStatus(false);
  ClearCallWindow();
  SetCtrlText(this, "#edt_tel", L"");
}

void CCallHandleWindow::UpdateTabCounts() {
  const std::pair<const element*, const char*> counts[] = {
      {&hiscall_, "#sp_call_count"},      {&hiscase_, "#sp_case_count"},     {&histrade_, "#sp_histrade_count"},
      {&hissellback_, "#sp_sellback_count"}, {&hisrepair_, "#sp_repair_count"},
  };
  for (const auto& [list, span] : counts) {
    // One child is left out of the count as the header row: 4 children show 3, 1 shows 0, and a
    // list without children would give -1, which is shown as 0.
    const int rows = *list ? static_cast<int>(list->children_count()) - 1 : 0;
    SetCtrlInt(this, span, rows > 0 ? rows : 0);
  }
}

// ---- customer and order panels ----

void CCallHandleWindow::OnSaveCustomer() {
  call_fields::SaveLinkedCustomer(cusinfo_, hwnd());
}

// The detail window is given no map to answer through, so no id comes back; the new customer is
// found by searching for the number again.
void CCallHandleWindow::OnNewCustomer() {
  if (RunWindowModalByName("CrmCustomerDetailWindow", hwnd(), nullptr, nullptr) != 1) return;
  SetCtrlAttr(this, "#btn_new_customer", L"style", L"display:none");
  try {
    const std::string pattern =
        db::SqlFilter::EscapeLike(qv::WideToUtf8(Trim(GetCtrlText(this, "#edt_tel", L"")))) + "%";
    int found = 0;
    ForEachServerRow(
        "crm_callcenter_get_customerinfo_tel",
        [&](const soci::row& r) {
          found = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {pattern});
    if (found > 0) {
      customerId_ = found;
      CallCheckedMethod(cusinfo_, "bind", {json::value("crm_callcenter_get_customerinfo_customerid"), json::value(found)});
      call_fields::KeepLinkedCustomer(cusinfo_, found);
    }
  } catch (const std::exception&) {
    NetworkError();
  }
}

// The panel itself holds the order id, and 0 means no order is shown. A bind or clear of trade_
// therefore changes what the methods using this id work on.
int CCallHandleWindow::TradeIdShown() const {
  return GetElemInt(trade_, "td[field=TradeID]", 0);
}

void CCallHandleWindow::OnSelectTrade() {
  int tradeId = 0, specId = 0;
  if (!TradeUtils::SelectTrade(hwnd(), tradeId, specId)) return;
  if (tradeId < 0) return ShowMessage(true, L"选择的订单ID异常!", hwnd());
  if (tradeId == TradeIdShown()) return;
  try {
    CallCheckedMethod(trade_, "bind", {json::value("crm_callcenter_get_tradedetail_tradeid_single"), json::value(tradeId)});
    const int owner = static_cast<int>(std::wcstol(trade_.get_attribute(L"data-CustomerID", L"0").c_str(), nullptr, 10));
    int fromRow = 0;
    ForEachServerRow(
        "SELECT CustomerID FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          fromRow = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {tradeId});
    // The order row decides and the panel's attribute is the fallback: 0 from the row and 42 from
    // the attribute give 42. With neither, the customer so far is kept.
    if (fromRow > 0 || owner > 0) customerId_ = fromRow > 0 ? fromRow : owner;
    CallCheckedMethod(cusinfo_, "bind", {json::value("crm_callcenter_get_customerinfo_customerid"), json::value(customerId_)});
    call_fields::KeepLinkedCustomer(cusinfo_, customerId_);
  } catch (const std::exception&) {
    NetworkError();
  }
}

void CCallHandleWindow::OnShowTradeDetail() {
  const int tradeId = TradeIdShown();
  if (tradeId <= 0) return ShowMessage(true, L"尚未关联订单!", hwnd());
  BasicTools::OpenDocumentByType(1, nullptr, tradeId);
}

void CCallHandleWindow::OnTradeTrace() {
  const int tradeId = TradeIdShown();
  if (tradeId >= 1) TradeUtils::OpenLogisticsTraceSearch(tradeId, hwnd());
}

// This and the next three open a new document for the order or customer shown and refresh the
// matching history only when the opener answers true.
void CCallHandleWindow::OnNewCase() {
  if (SalesServiceUtils::OpenNewServiceCase(hwnd(), TradeIdShown(), customerId_) && hiscase_)
    hiscase_.xcall("refresh", {});
}

void CCallHandleWindow::OnNewSellback() {
  if (SalesServiceUtils::OpenNewSellback(TradeIdShown(), hwnd()) && hissellback_) hissellback_.xcall("refresh", {});
}

void CCallHandleWindow::OnNewRepair() {
  if (RepairUtils::OpenRepairNewForTrade(hwnd(), TradeIdShown()) && hisrepair_) hisrepair_.xcall("refresh", {});
}

void CCallHandleWindow::OnNewTrade() {
  if (SalesServiceUtils::OpenManualTrade(hwnd(), 0, customerId_) && histrade_) histrade_.xcall("refresh", {});
}

// Shared by four tables. The table that fired is matched against the members, which gives the
// document type to open and the message for a row without an id; a table not listed answers false
// and the event goes on.
bool CCallHandleWindow::OnHistoryOpen(const element& list, void* params) {
  struct Kind {
    const element* list;
    int type;
    const wchar_t* message;
  };
  const Kind kinds[] = {{&histrade_, 1, L"无效的订单!"},
                        {&hissellback_, 3, L"无效的退换单!"},
                        {&hisrepair_, 20, L"无效的保修单!"},
                        {&hiscase_, 19, L"无效的事务单!"}};
  for (const Kind& k : kinds) {
    if (!*k.list || *k.list != list) continue;
    const element row = DeskEventRow(list, params);
    const int id = DeskRowInt(row, L"rec_id");
    if (id > 0)
      BasicTools::OpenDocumentByType(k.type, hwnd(), id);
    else
      ShowMessage(true, k.message, hwnd());
    return true;
  }
  return false;
}

// Both menu items come here with their own attribute names. The company is checked before the
// number, so one message is shown at a time.
void CCallHandleWindow::RepairTrace(const wchar_t* logisticAttr, const wchar_t* postAttr) {
  const element row = DeskSelectedRow(hisrepair_);
  if (!row) return;
  const int logisticId = DeskRowInt(row, logisticAttr);
  const std::wstring postId = row.get_attribute(postAttr, L"");
  if (logisticId <= 0) return ShowMessage(true, L"物流公司为空!", hwnd());
  if (postId.empty()) return ShowMessage(true, L"物流单号为空!", hwnd());
  RepairUtils::TraceLogistics(logisticId, postId, hwnd());
}

void CCallHandleWindow::OnRepairTraceFrom() {
  RepairTrace(L"data-FromLogisticID", L"data-FromPostID");
}

void CCallHandleWindow::OnRepairTraceTo() {
  RepairTrace(L"data-ToLogisticID", L"data-ToPostID");
}

void CCallHandleWindow::OnAddCallType() {
  const int id = BasicTools::SelectOtherConfigValue(12, hwnd());
  if (element types = FindCtrl(this, "#sel_teltype")) {
    // Refreshed before the value is set, so that a type just added is among the options. Leaving
    // the picker without a valid id sets 0.
    types.xcall("refresh", {});
    types.set_value(json::value(id > 0 ? id : 0));
  }
}

// ---- call records ----

void CCallHandleWindow::LoadCallAttributes() {
  // Stays 0 when the layout throws, so the extra section is hidden both without configured fields
  // and after a failure.
  int calls = 0;
  try {
    calls = call_fields::LayOutConfiguredFields(hiscall_, {udf_}, cusinfo_);
  } catch (const std::exception&) {
    ShowMessage(true, L"加载自定义属性失败!", hwnd());
  }
  if (calls == 0) SetCtrlAttr(this, "#other_info", L"style", L"display:none");
}

bool CCallHandleWindow::OnCallClick(const element&, void* params) {
  const element row = DeskEventRow(hiscall_, params);
  if (!row || !handles_) return row ? true : false;
  try {
    CallCheckedMethod(handles_, "bind", {json::value("crm_callcenter_get_handle_history"), json::value(DeskRowInt(row, L"rec_id"))});
  } catch (const std::exception&) {
    NetworkError();
  }
  return true;
}

bool CCallHandleWindow::OnCallDoubleClick(const element&, void* params) {
  const element row = DeskEventRow(hiscall_, params);
  if (!row) return false;
  LoadCallRecord(row);
  return true;
}

void CCallHandleWindow::LoadCallRecord(const element& row) {
  // The ids are read up front, since ClearCallWindow below empties the list this row belongs to.
  const int recId = DeskRowInt(row, L"rec_id");
  const int tradeId = DeskRowInt(row, L"data-TradeID");
  const int callCustomer = DeskRowInt(row, L"data-CustomerID");
  const int callType = DeskRowInt(row, L"data-TelTypeID");
  try {
    SetCtrlInt(this, "#sel_teltype", callType);
    SetCtrlText(this, "#customer_tradecount", L"");
    // SaveCallRecord reads this attribute: above 0 it updates that record, at 0 it inserts a new
    // one.
    SetCtrlAttr(this, "#btn_save", L"save_recid", std::to_wstring(recId).c_str());
    // For the same customer the panels on screen still fit and are kept. Another customer has to
    // be found on the server before customerId_ moves to it.
    if (callCustomer != customerId_) {
      bool found = false;
      ForEachServerRow(
          "crm_callcenter_get_customerinfo_customerid",
          [&](const soci::row&) {
            found = true;
            return false;
          },
          {callCustomer});
      if (!found) {
        ClearCallWindow();
        CallCheckedMethod(udf_, "bind",
             {json::value("crm_callcenter_get_call_extend_handle_handleid_single"), json::value(recId)});
        return;
      }
      customerId_ = callCustomer;
      CallCheckedMethod(cusinfo_, "bind", {json::value("crm_callcenter_get_customerinfo_customerid"), json::value(customerId_)});
      call_fields::KeepLinkedCustomer(cusinfo_, customerId_);
      FillCustomerLists();
      SetCtrlAttr(this, "#btn_new_customer", L"style", L"display:none");
    }
    CallCheckedMethod(udf_, "bind", {json::value("crm_callcenter_get_call_extend_handle_handleid_single"), json::value(recId)});
    if (tradeId > 0 && tradeId != TradeIdShown())
      CallCheckedMethod(trade_, "bind", {json::value("crm_callcenter_get_tradedetail_tradeid_single"), json::value(tradeId)});
    // Comes after udf_ is bound, so the values kept belong to this record.
    call_fields::KeepLoadedFieldValues(udf_);
    UpdateTabCounts();
    SetCtrlCaption(this, "#btn_save", L"追加处理来电记录");
    SetCtrlText(this, "#call_loadstatus", L"已加载来电进度,编号:" + std::to_wstring(recId));
  } catch (const std::exception&) {
    NetworkError();
  }
}

// Saves a new call or appends to a loaded one, in one transaction with its history entry. Success
// clears the window through NextCall; a failure returns earlier and leaves the input for another
// try.
void CCallHandleWindow::SaveCallRecord() {
  const std::wstring tel = Trim(GetCtrlText(this, "#edt_tel", L""));
  if (tel.size() < 7) return ShowMessage(true, L"无效的电话号码!", hwnd());
  const int callType = GetCtrlInt(this, "#sel_teltype", 0);
  const std::wstring handleInfo = GetCtrlText(this, "#pt_handleinfo", L"");
  const int tradeId = TradeIdShown();
  const std::wstring busTime = GetElemText(udf_, "[field='BusTime']", L"");
  std::vector<std::wstring> reserve;
  if (udf_)
    // The text shown, not a chosen option's id: the call lists show and search these.
    for (const element& w : udf_.select_all(L"widget[editable]")) reserve.push_back(call_fields::ShownText(w));
  // The statements take 20 texts, filled in page order. With 13 fields, slots 13 to 19 become
  // empty texts. Slots 0 to 9 go into the first statement and 10 to 19 into the second, so moving
  // a field on the page moves its slot.
  reserve.resize(20);
  const int recId = GetCtrlAttrOr(this, "#btn_save", L"save_recid", 0);
  // Both lists are positional: values have to be pushed in the order of the statement's
  // parameters, and the record id goes last into second.
  db::SqlValues first, second;
  for (int i = 10; i < 20; ++i) second.push_back(reserve[i]);
  // An empty date field is no date: the column takes null, not an empty text.
  if (Trim(busTime).empty()) second.push_back(nullptr); else second.push_back(busTime);
  // The field changes go into the history entry only; the record itself is written with handleInfo
  // as typed.
  std::wstring note = handleInfo;
  if (recId > 0) {
    std::wstring changes;
    if (call_fields::DescribeFieldChanges(udf_, changes)) note += L"\r\n修改记录:" + changes;
  }
  try {
    // Both halves of the call and its note, or none of them.
    CTransactionGuard guard(CreateDbConnection());
    int id = recId;
    if (recId <= 0) {
      first = {tel, callType, customerId_, handleInfo, tradeId};
      for (int i = 0; i < 10; ++i) first.push_back(reserve[i]);
      ExecuteSql("crm_callcenter_insert_call_record_1", first);
      long long newId = 0;
      // LAST_INSERT_ID belongs to the connection and can change with its next insert, so it is
      // read straight after the record's insert and before the second half is written.
      ForEachServerRow("SELECT LAST_INSERT_ID()", [&](const soci::row& r) {
        newId = db::CellInt(r, 0);
        return false;
      });
      id = static_cast<int>(newId);
    } else {
      first = {tel, callType, handleInfo, tradeId};
      for (int i = 0; i < 10; ++i) first.push_back(reserve[i]);
      first.push_back(recId);
      ExecuteSql("crm_callcenter_update_call_record_1", first);
    }
    // The second half and the history entry refer to the record by this id, so they cannot run
    // until a new record has one.
    second.push_back(id);
    ExecuteSql("crm_callcenter_insert_call_record_2", second);
    ExecuteSql("crm_callcenter_insert_handle_history", {id, note});
    guard.Commit();
  } catch (const std::exception&) {
    return NetworkError();
  }
  ShowMessage(true, recId > 0 ? L"追加处理来电记录成功!" : L"新建来电记录成功!", hwnd());
  NextCall();
}

bool CCallHandleWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCallHandleWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[name='bsavecallcenter']", BUTTON_STATE_CHANGED, &W::ListenerSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_bauto_load_telinfo", BUTTON_STATE_CHANGED, &W::OnAutoTakeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::SearchByTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_next", BUTTON_CLICK, &W::NextCall),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::SaveCallRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_teltype", BUTTON_CLICK, &W::OnAddCallType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_listen_port", BUTTON_CLICK, &W::OnSetListenPort),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_trim", BUTTON_CLICK, &W::OnSetTrim),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_cusinfo", BUTTON_CLICK, &W::OnSaveCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_customer", BUTTON_CLICK, &W::OnNewCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_trade", BUTTON_CLICK, &W::OnSelectTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_trade_detail", BUTTON_CLICK, &W::OnShowTradeDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_trace", BUTTON_CLICK, &W::OnTradeTrace),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_case", MENU_ITEM_CLICK, &W::OnNewCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_sellback", MENU_ITEM_CLICK, &W::OnNewSellback),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_repair", MENU_ITEM_CLICK, &W::OnNewRepair),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_trade", MENU_ITEM_CLICK, &W::OnNewTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_histrade", TABLE_ROW_DBL_CLICK, &W::OnHistoryOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_hissellback", TABLE_ROW_DBL_CLICK, &W::OnHistoryOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_hisrepair", TABLE_ROW_DBL_CLICK, &W::OnHistoryOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_hiscase", TABLE_ROW_DBL_CLICK, &W::OnHistoryOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_hiscall", TABLE_ROW_CLICK, &W::OnCallClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_hiscall", TABLE_ROW_DBL_CLICK, &W::OnCallDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_sf_logistic_trace_from", MENU_ITEM_CLICK, &W::OnRepairTraceFrom),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_sf_logistic_trace_to", MENU_ITEM_CLICK, &W::OnRepairTraceTo),
      {},
  };
  // A handler that answers false, as OnCallClick does without a row, lets the base window see the
  // event.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CCallHandleWindow);
