/*
 * Runs the tab of downloaded platform orders: it turns the search box and filter panel into
 * statement keys with bound values, pages the result into the order list and reacts to clicks on
 * its rows. HandleEvent routes page events to the handlers. OnSearch and OnFilter first pass raw
 * control text through the static BuildSearch and BuildFilter, which return either something to
 * run or a refusal text. OnCreate must have found the two list elements before the handlers can
 * fill them. The row remembered on a context menu request is what the gift reasons command later
 * works on.
 */
#include "orders/original_trade/original_trade_window.h"

#include <cwchar>
#include <exception>
#include <optional>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// Names of stored statements, not SQL. The "all" key is paged without values, while the filter key
// takes one value, the whole SqlFilter.
const char kOriTradeAllKey[] = "original_trade__tradelist_all";
const char kOriTradeFilterKey[] = "original_trade__tradelist";
const char kOriTradeGoodsKey[] = "original_trade__original_tradegoods_info";
const char kOriTradeGiftKey[] = "original_trade_Gift_unuseinfo";

json::value OriTradeText(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

// The user's "%" and "_" taken literally; blanks and ideographic spaces stand for any text.
std::wstring OriTradeLikeWords(const std::wstring& keyword) {
  // Escaping has to come before the blanks are replaced. In the other order the "%" put in for a
  // blank would be escaped too and match only a literal percent sign. With "red 5%" the blank
  // becomes a wildcard and the typed "%" stays a plain character.
  std::wstring escaped = qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(keyword)));
  for (wchar_t& c : escaped)
    if (c == L' ' || c == L'\u3000') c = L'%';
  return escaped;
}

// Holds the keep-days setting for the whole process, shared by every instance of the window. An
// empty optional means "not read yet", which is the state ForgetGiftKeepDays restores.
std::optional<std::wstring>& OriTradeGiftKeepDays() {
  static std::optional<std::wstring> days;
  return days;
}

}  // namespace

// The record is a function-local static, so the returned reference stays valid for the life of the
// process and the record is built on the first call.
const WindowClassRegistration& COriginalTradeWindow::Registration() {
  static const WindowClassRegistration r{"OriginalTradeWindow", "COriginalTradeWindow",
                                         L"trade/original_trade/original_trade.html", L"原始订单", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

COriginalTradeWindow::~COriginalTradeWindow() { tradeList_ = goodsList_ = menuRow_ = element(); }

// Finds the lists the other handlers rely on. A list missing from the page leaves an empty
// element, which is why it is tested before use.
void COriginalTradeWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  // The goods list is given its statement key once. Order ids arrive later, when OnTradeClick
  // passes the same key together with the clicked order.
  if (goodsList_) goodsList_.xcall("attach", {json::value(kOriTradeGoodsKey)});
  try {
    // Only a setting of exactly 0 puts the attribute on the body; any other number leaves the page
    // as it was loaded.
    if (BasicTools::GetSysConfigInt("originaltrade_bOpenStatusModification") == 0)
      if (element body = FindCtrl(this, "body")) body.set_attribute(L"nobtnstatus", L"1");
  } catch (const std::exception& e) {
    // Without the setting the change stays hidden: it is the riskier choice to show.
    if (element body = FindCtrl(this, "body")) body.set_attribute(L"nobtnstatus", L"1");
    // The error is shown but not passed on, so the window still opens and its lists work.
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Reads the digits from left to right: "1204" grows through 1, 12 and 120 to 1204. Because 0 means
// "no order", callers have to test for it before using the result.
int COriginalTradeWindow::RowBillId(const element& row) {
  const std::wstring text = row ? row.get_attribute(L"rec_id", L"") : std::wstring();
  // Nine digits give at most 999999999, which fits a 32-bit int, so the loop below needs no
  // overflow test. A longer id yields 0 rather than a wrapped number.
  if (text.empty() || text.size() > 9) return 0;
  int id = 0;
  for (wchar_t c : text) {
    // One foreign character rejects the whole text: "12a" gives 0 and not 12, so a malformed id
    // can't stand for another order. A minus sign is refused the same way.
    if (c < L'0' || c > L'9') return 0;
    id = id * 10 + (c - L'0');
  }
  return id;
}

// Picks the statement by search type and shapes the keyword to suit it: unchanged for equality, or
// as a LIKE pattern. No database is touched, so the result depends on the two arguments alone.
COriginalTradeWindow::Search COriginalTradeWindow::BuildSearch(int type, const std::wstring& typed) {
  Search s;
  // Trimming comes first, so a keyword of blanks is refused instead of becoming a pattern that
  // matches every text.
  const std::wstring keyword = Trim(typed);
  if (keyword.empty()) {
    s.refusal = L"输入查询关键字!";
    return s;
  }
  // For equality the keyword is not escaped, since "%" and "_" have no special meaning there and
  // an added escape character would spoil the match.
  const json::value exact = OriTradeText(keyword);
  const json::value contains = OriTradeText(L"%" + OriTradeLikeWords(keyword) + L"%");
  switch (type) {
    case 1: s = {"original_trade__tradelist_tradeno", {exact}}; break;
    // No leading "%": the nickname must begin with the typed text, so "tom" is sent as "tom%" and
    // does not find "atom".
    case 2: s = {"original_trade__tradelist_nickname", {OriTradeText(OriTradeLikeWords(keyword) + L"%")}}; break;
    case 3: s = {"original_trade__tradelist_adr", {contains}}; break;
    // The pattern is passed twice because this statement takes two values. Changing the number
    // here means changing the statement too.
    case 4: s = {"original_trade__tradelist_phone", {contains, contains}}; break;
    case 5: s = {"original_trade__tradelist_customerremark", {contains}}; break;
    case 6: s = {"original_trade__tradelist_remark", {contains}}; break;
    case 7: s = {"original_trade__tradelist_goodsno", {exact}}; break;
    case 8: s = {"original_trade__tradelist_goodsname", {contains}}; break;
    case 9: s = {"original_trade__tradelist_specbarcode", {exact}}; break;
    case 10: s = {"original_trade__tradelist_sndto", {exact}}; break;
    default: break;
  }
  return s;
}

// Checks the period first, then adds the conditions for days, status and shops. Exactly one of the
// two result members is set: a refusal on the early returns, the filter at the end. OnFilter
// relies on this when it dereferences the filter.
COriginalTradeWindow::Filter COriginalTradeWindow::BuildFilter(int status, const std::wstring& begin,
                                                               const std::wstring& end,
                                                               const std::vector<int>& shops) {
  Filter out;
  if (Trim(begin).empty() || Trim(end).empty()) {
    out.refusal = L"请输入时间段";
    return out;
  }
  const std::optional<std::string> from = ParseFilterDateTime(begin), to = ParseFilterDateTime(end);
  if (!from || !to) {
    out.refusal = L"时间格式不正确!";
    return out;
  }
  // Just the date part counts; a typed time of day is dropped. A begin of 2024-03-01 10:30
  // therefore searches from 2024-03-01 00:00:00, and the end day is included up to 23:59:59.
  const std::string fromDay = from->substr(0, 10), toDay = to->substr(0, 10);
  // The limit is in days, not calendar months: a difference of 92 is accepted and 93 is refused.
  if (DaysBetween(qv::Utf8ToWide(fromDay), qv::Utf8ToWide(toDay)) >= 93) {
    out.refusal = L"输入时间段不能大于3个月";
    return out;
  }
  db::SqlFilter f;
  f.Add(" And at.TradeTime between :TradeBegin And :TradeEnd",
        {{"TradeBegin", db::SqlValue(fromDay + " 00:00:00")}, {"TradeEnd", db::SqlValue(toDay + " 23:59:59")}});
  static const char* const kStatusParts[] = {
      " ",
      " And at.CurStatus=2 AND at.bDelayForUnpay=0 AND at.RefundStatus=0 ",
      " And at.CurStatus=0 ",
      " And at.CurStatus=2 and at.bDelayForUnpay ",
      " And at.CurStatus=4 ",
      " And at.CurStatus=5 ",
      " And at.CurStatus=3 ",
      " And at.CurStatus=1 ",
      " And at.CurStatus=6 ",
      " And at.CurStatus=7 ",
      " And at.CurStatus=2 ",
  };
  // The choice is an index into the table and not the stored status: choice 6 selects CurStatus 3
  // and choice 7 selects CurStatus 1. Choice 0 and numbers outside the table add no condition, and
  // the range test also keeps the index inside the array.
  if (status >= 1 && status <= 10) f.Add(kStatusParts[status]);
  // An empty shop list means no restriction by shop, not "no shop".
  if (!shops.empty()) f.AddIdList("at.ShopID", shops);
  out.filter = std::move(f);
  return out;
}

// Handed to the list export as a callback to turn stored codes into readable text. Fields and
// codes it does not know come out unchanged: a CurStatus of "8" is exported as "8".
std::wstring COriginalTradeWindow::ExportText(const std::wstring& field, const std::wstring& value) {
  if (field == L"CurStatus") {
    static const wchar_t* const kTexts[] = {L"待付款", L"已关闭", L"待递交", L"", L"已递交", L"已发货", L"已签收", L"已完成"};
    // Testing for one digit from 0 to 7 keeps the index within the eight texts. "10" has two
    // characters and gets its own line below.
    if (value.size() == 1 && value[0] >= L'0' && value[0] <= L'7') return kTexts[value[0] - L'0'];
    if (value == L"10") return L"已关闭(10)";
  } else if (field == L"PayStatus" || field == L"SynStatus") {
    if (value == L"0") return L"否";
    if (value == L"1") return L"是";
  }
  return value;
}

void COriginalTradeWindow::ForgetGiftKeepDays() { OriTradeGiftKeepDays().reset(); }

void COriginalTradeWindow::RefreshList() {
  if (tradeList_) tradeList_.xcall("refresh", {});
}

// Loads the clicked order into the goods list. A click that hits no row, or a row without a usable
// id, still counts as handled but leaves the details as they are.
bool COriginalTradeWindow::OnTradeClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const std::wstring billId = row ? row.get_attribute(L"rec_id", L"") : std::wstring();
  if (billId.empty() || billId == L"0") return true;
  // The id is passed on as text because BillID is a text column.
  PlatformOrderList::ShowOrder(this, row, goodsList_, kOriTradeGoodsKey, OriTradeText(billId));
  return true;
}

bool COriginalTradeWindow::OnTradeDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row) return false;
  int billId = row.get_attribute_int(L"rec_id", 0);
  // The dialog receives the address of a local variable. That works because the call is modal and
  // billId lives until it returns; a modeless window would be left with a dangling pointer.
  RunWindowModalByName("OriTradeDetailWindow", hwnd(), &billId, nullptr);
  return true;
}

// Remembers the row when the requested popup is the order menu. The later menu click does not
// bring the row along, so OnGiftReasons takes it from menuRow_. Requests for other popups are left
// unhandled and do not replace the remembered row.
bool COriginalTradeWindow::OnContextMenuRequest(const element& row, void* params) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_menu") return false;
  menuRow_ = row;
  return true;
}

void COriginalTradeWindow::OnSearch() {
  PlatformOrderList::RunSearch(
      this, tradeList_, BuildSearch(GetCtrlInt(this, "#search_type", 0), GetCtrlText(this, "#edit_keyword", L"")));
}

void COriginalTradeWindow::OnShowAll() { PlatformOrderList::Page(tradeList_, kOriTradeAllKey, {}); }

void COriginalTradeWindow::OnFilter() {
  std::vector<int> shops;
  // Ids of 0 and below are not shops. OnReset sets the shop control to 0, which thus ends as an
  // empty list and no shop condition.
  for (int id : OrderFilterIds(GetCtrlValue(this, "#trade_filter_shop")))
    if (id > 0) shops.push_back(id);
  const Filter f = BuildFilter(GetCtrlInt(this, "#trade_filter_type", 0),
                               OrderFilterControlText(FindCtrl(this, "#trade_filter_begin")),
                               OrderFilterControlText(FindCtrl(this, "#trade_filter_end")), shops);
  if (f.refusal) {
    ShowMessage(false, f.refusal, hwnd());
    return;
  }
  const json::value result = PlatformOrderList::Page(tradeList_, kOriTradeFilterKey, {f.filter->ToValue()});
  // Failure is reported as a map with a non-zero code. A map without a code counts as 0, so it
  // shows no message.
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(false, result.get_item("error").to_string(), hwnd());
}

// Only the controls change. The listed orders stay until the next filter, search or "show all".
void COriginalTradeWindow::OnReset() {
  SetCtrlInt(this, "#trade_filter_type", 0);
  SetCtrlInt(this, "#trade_filter_begin", -1);
  SetCtrlInt(this, "#trade_filter_end", -1);
  SetCtrlInt(this, "#trade_filter_shop", 0);
}

void COriginalTradeWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, &COriginalTradeWindow::ExportText);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Shows why no gift was given for the order of the context menu. The checks run from cheap to
// costly: the row's own id and status first, then the system order on the server, then the
// keep-days setting.
void COriginalTradeWindow::OnGiftReasons() {
  const element row = menuRow_;
  const std::wstring billId = row ? row.get_attribute(L"rec_id", L"") : std::wstring();
  if (billId.empty() || billId == L"0") return;
  const wchar_t* status = row.get_attribute(L"data-CurStatus");
  // Codes up to 3 are refused, 4 is the first to pass. Text that is no number is read as 0 and
  // refused as well.
  if (!status || std::wcstol(status, nullptr, 10) <= 3) {
    ShowMessage(false, L"未递交过的原始单无法查看赠品策略不送原因！", hwnd());
    return;
  }
  try {
    long long tradeId = 0;
    // Returning false ends the reading after the first row. If there is no row, tradeId stays 0
    // and the check below refuses.
    ForEachServerRow(
        "SELECT TradeID FROM g_api_tradelist WHERE BillID=:BillID",
        [&](const soci::row& r) {
          tradeId = db::CellInt(r, 0);
          return false;
        },
        {qv::WideToUtf8(billId)});
    if (tradeId == 0) {
      ShowMessage(false, L"未产生系统内订单的原始单无法查看赠品策略不送原因！", hwnd());
      return;
    }
    std::optional<std::wstring>& days = OriTradeGiftKeepDays();
    // An empty setting counts as 14 days. If reading it throws, nothing is cached, so the next
    // call tries again.
    if (!days) {
      std::wstring read = qv::Utf8ToWide(BasicTools::GetSysConfig("Gift_UnUseInfo_DeleteDay"));
      days = read.empty() ? L"14" : read;
    }
    // A negative number means the reasons are not recorded, so the dialog is not opened. The text
    // is kept as read because it also goes into the dialog title.
    if (std::wcstol(days->c_str(), nullptr, 10) < 0) {
      ShowMessage(false, L"记录功能未开启，如有需要请联系技术人员！", hwnd());
      return;
    }
    MoneyUtils::OpenCommonDetailWindow(
        L"赠品策略不执行原因(不含时间/店铺/最大赠送次数/文字匹配原因)，信息保存" + *days + L"天", {}, hwnd(),
        kOriTradeGiftKey, OriTradeText(billId));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void COriginalTradeWindow::OnSeeTel() { TradeMenus::SeePlatformTel(hwnd(), tradeList_); }

bool COriginalTradeWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = COriginalTradeWindow;
  // Static, so the table is built once and shared by all instances. The empty entry marks its end
  // and has to stay last.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST, &W::OnContextMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_all, #btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_submit_trade", BUTTON_CLICK, &W::OnSubmitTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_status_changes", BUTTON_CLICK, &W::OnStatusChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_checkgift", MENU_ITEM_CLICK, &W::OnGiftReasons),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      {},
  };
  // The base class gets the event only when no entry of the table handled it.
  return DispatchEventMap(this, map, he, group, params) || CEmbeddedWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(COriginalTradeWindow);
