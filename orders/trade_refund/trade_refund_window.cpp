/*
 * Shows the refunds of platform orders and lets the user search, filter, total, examine, refuse,
 * annotate and export them. Events enter through the table in HandleEvent. Searches and filters
 * are first turned into a statement key with values by builders that touch no controls, then
 * PageList puts the result into the refund list. The filter also feeds the two totals, so that
 * list and sums describe the same refunds. The lower tabs and the menu actions start from the
 * first checked row, and an action that succeeds refreshes the list.
 */
#include "orders/trade_refund/trade_refund_window.h"

#include <exception>

#include "app/base/validation.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/trade_utils/refund_commands.h"

using htmlayout::dom::element;

namespace {

const char kRefundAllKey[] = "trade_refund_show_all_refund";
const char kRefundFilterKey[] = "trade_refund_search_by_filter";
// This key and the next are used twice, for attaching the lower lists in OnCreate and for binding
// them in ShowRefundBottomTab.
const char kRefundGoodsKey[] = "trade_refund_refundgoods_id";
const char kRelatedTradeKey[] = "trade_refund_relate_trade_id";
const wchar_t kNetworkError[] = L"网络错误，请重试";

// Goods lines meet their refund by its platform number; the filter speaks of the refund (ar).
const char kSuccessSum[] =
    "SELECT IFNULL(SUM(ag.RefundFee),0) FROM g_api_refundgoods ag JOIN g_api_refundlist ar ON ar.RefundID=ag.RefundID "
    "WHERE ar.RefundStatus=5 $WHERE$";
// Everything except closed (4) and succeeded (5) counts as waiting, so a refund the seller refused
// (3) is included. The filter's conditions begin with AND, which is why both statements need a
// fixed condition in front of the placeholder.
const char kWaitingSum[] =
    "SELECT IFNULL(SUM(ag.RefundFee),0) FROM g_api_refundgoods ag JOIN g_api_refundlist ar ON ar.RefundID=ag.RefundID "
    "WHERE ar.RefundStatus NOT IN (4,5) $WHERE$";

json::value RefundText(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

// Keeps the first ten characters, the day without its time, as BuildFilter appends its own times.
// Text that cannot be parsed gives an empty string, which BuildFilter answers with a refusal.
std::string DayOf(const std::wstring& text) {
  const std::optional<std::string> t = ParseFilterDateTime(text);
  return t ? t->substr(0, 10) : std::string();
}

}  // namespace

const WindowClassRegistration& CTradeRefundWindow::Registration() {
  static const WindowClassRegistration r{"TradeRefundWindow", "CTradeRefundWindow",
                                         L"trade/trade_refund/trade_refund.html", L"订单退款", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeRefundWindow::~CTradeRefundWindow() { RefundList = RefundDetail = RefundGoodsList = RelatedTradeList = element(); }

void CTradeRefundWindow::OnCreate(void*) {
  RefundList = FindCtrl(this, "#refund_list");
  RefundDetail = FindCtrl(this, "#refund_detail");
  RefundGoodsList = FindCtrl(this, "#refund_goodslist");
  RelatedTradeList = FindCtrl(this, "#trade_list");
  // The dates have to be in their fields before ApplyRefundFilter runs at the end, because it
  // reads them from there and refuses an empty one.
  SetCtrlText(this, "#date_begin", GetMonthStartText());
  SetCtrlText(this, "#date_end", GetTodayText());
  if (RefundGoodsList) RefundGoodsList.xcall("attach", {json::value(kRefundGoodsKey)});
  if (RelatedTradeList) RelatedTradeList.xcall("attach", {json::value(kRelatedTradeKey)});
  // The filter pages the list itself, so the whole list is never read first.
  ApplyRefundFilter();
}

// Makes a LIKE pattern that matches the start of a nickname, with gaps allowed at spaces: " li
// ming " becomes "li%ming%". An empty nickname becomes "%", which matches any. The search and the
// related orders tab both use it.
std::wstring CTradeRefundWindow::NickPrefix(const std::wstring& nick) {
  // Escaping must come before the loop below. Done afterwards, it would also escape the wildcards
  // the loop puts in.
  std::wstring escaped = Trim(qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(Trim(nick)))));
  for (wchar_t& c : escaped)
    if (c == L' ' || c == L'\u3000') c = L'%';
  return escaped + L"%";
}

// There are three outcomes: a refusal text for blank input, a key with its values, or neither for
// an unknown kind. OnSearch shows the first, runs the second and does nothing for the third.
PlatformOrderList::Search CTradeRefundWindow::BuildSearch(int kind, const std::wstring& typed) {
  PlatformOrderList::Search s;
  const std::wstring text = TrimChars(L" \t\r\n", typed);
  if (text.empty()) {
    s.refusal = L"请输入搜索内容!";
    return s;
  }
  // Numbers are bound as the user typed them, while descriptions, titles and company names go
  // through MakeLikePattern. Blanks and line breaks around the text are already gone, so a pasted
  // number still fits.
  const json::value asTyped = RefundText(text);
  const json::value words = RefundText(MakeLikePattern(text));
  switch (kind) {
    case 1: s = {"trade_refund_search_by_buyernick", {RefundText(NickPrefix(text))}}; break;
    case 2: s = {"trade_refund_search_by_refundno", {asTyped}}; break;
    case 3: s = {"trade_refund_search_by_payno", {asTyped}}; break;
    case 4: s = {"trade_refund_search_by_desc", {words}}; break;
    // The number as typed: a "%" the user types is the only wildcard.
    case 5: s = {"trade_refund_search_by_tradeno", {asTyped}}; break;
    case 6: s = {"trade_refund_search_by_title", {words}}; break;
    case 7: s = {"trade_refund_search_by_companyname", {words}}; break;
    case 8: s = {"trade_refund_search_by_sid", {asTyped}}; break;
    default: break;
  }
  return s;
}

// Either the filter or the refusal is filled. Callers have to test the filter before they use it,
// as ApplyRefundFilter does.
CTradeRefundWindow::Filter CTradeRefundWindow::BuildFilter(const FilterInput& in) {
  Filter out;
  const std::string from = DayOf(in.beginDate), to = DayOf(in.endDate);
  if (from.empty() || to.empty()) {
    out.refusal = L"请选择要筛选的退款时间!";
    return out;
  }
  db::SqlFilter f;
  // The range covers whole days: with the same day in both fields it runs from 00:00:00 to
  // 23:59:59 of that day. A begin after the end is not refused; BETWEEN then matches nothing.
  f.Add(" AND ar.RefundCreateTime BETWEEN :refund_begin AND :refund_end",
        {{"refund_begin", db::SqlValue(from + " 00:00:00")}, {"refund_end", db::SqlValue(to + " 23:59:59")}});
  // A shop id must be above 0, but in the next three fields 0 is a real value and only -1 means no
  // condition. These four are integers, so joining them into the statement cannot bring in other
  // text; the reason, which is text, is bound as a value.
  if (in.shop > 0) f.Add(" AND ar.ShopID=" + std::to_string(in.shop));
  if (in.status != -1) f.Add(" AND ar.RefundStatus=" + std::to_string(in.status));
  if (in.checked != -1) f.Add(" AND ar.bChecked=" + std::to_string(in.checked));
  if (in.tmallPrime != -1) f.Add(" AND ar.bTmallPrime=" + std::to_string(in.tmallPrime));
  const std::wstring reason = Trim(in.reason);
  // The caption for "all" is skipped, otherwise refunds with exactly that word as their reason
  // would be looked for.
  if (!reason.empty() && reason != L"全部") f.AddEquals("ar.Reason", "refund_reason", db::SqlValue(qv::WideToUtf8(reason)));
  out.filter = std::move(f);
  return out;
}

// Turns the tree values 10 to 13 into a time condition; the array's order has to match them. Value
// 12 picks index 2, a day difference below 7, which means today and the six days before it.
std::optional<db::SqlFilter> CTradeRefundWindow::TreeTimeFilter(int value) {
  // The conditions use the database server's clock, so "today" does not depend on the clock of the
  // user's computer.
  static const char* const kDays[] = {
      " AND DATE(ar.RefundCreateTime)=CURDATE()",
      " AND DATE(ar.RefundCreateTime)=CURDATE()-INTERVAL 1 DAY",
      " AND TO_DAYS(NOW())-TO_DAYS(ar.RefundCreateTime)<7",
      " AND YEAR(ar.RefundCreateTime)=YEAR(NOW()) AND MONTH(ar.RefundCreateTime)=MONTH(NOW())",
  };
  // Keeps the index inside the array. OnClassTree takes the empty result as nothing to do.
  if (value < 10 || value > 13) return std::nullopt;
  db::SqlFilter f;
  f.Add(kDays[value - 10]);
  return f;
}

// Runs one statement per sum with the same filter. An exception from either passes through to
// RefreshRefundTotals.
CTradeRefundWindow::Totals CTradeRefundWindow::ReadTotals(const db::SqlFilter& filter) {
  return {ReadOrderFilterSum(kSuccessSum, filter), ReadOrderFilterSum(kWaitingSum, filter)};
}

// Actions are offered only while the refund awaits the seller's consent (status 0) and the shop
// type is 1. Subtype 0 then allows refusing and subtype 1 examining and its cancellation; another
// subtype leaves the defaults.
CTradeRefundWindow::MenuState CTradeRefundWindow::RefundMenu(int refundStatus, int shopType, int subType) {
  MenuState m;
  if (refundStatus != 0 || shopType != 1) return m;
  if (subType == 0) m.refuse = true;
  if (subType == 1) m.check = m.cancel = true;
  return m;
}

std::wstring CTradeRefundWindow::ExportText(const std::wstring& field, const std::wstring& value) {
  static const wchar_t* const kRefundStatus[] = {L"买家申请退款,等待卖家同意", L"卖家同意退款,等待买家退货",
                                                 L"买家退货,等待卖家确认收货", L"卖家拒绝退款", L"退款关闭",
                                                 L"退款成功"};
  static const wchar_t* const kTradeStatus[] = {L"未创建支付宝交易", L"等待买家付款", L"等待卖家发货",
                                                L"等待买家确认收货", L"买家已签收",     L"交易成功",
                                                L"交易关闭",         L"未付款"};
  // Only a single digit is translated. "12" or an empty cell gives -1, fails each range test below
  // and is written unchanged, as is a digit without a name, such as "8" for RefundStatus.
  const bool oneDigit = value.size() == 1 && value[0] >= L'0' && value[0] <= L'9';
  const int d = oneDigit ? value[0] - L'0' : -1;
  if (field == L"RefundStatus" && d >= 0 && d <= 5) return kRefundStatus[d];
  if (field == L"TradeStatus" && d >= 0 && d <= 7) return kTradeStatus[d];
  if ((field == L"bChecked" || field == L"bTmallPrime") && (d == 0 || d == 1)) return d ? L"是" : L"否";
  return value;
}

// --- Lists ---------------------------------------------------------------------------

void CTradeRefundWindow::PageList(const char* key, const std::vector<json::value>& values) {
  // A failure arrives as a map with a code other than 0. An answer without a code counts as
  // success here.
  const json::value result = PlatformOrderList::Page(RefundList, key, values);
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(false, result.get_item("error").to_string(), hwnd());
}

element CTradeRefundWindow::FirstChecked(const element& list) const {
  // Accepts the checked state as well as the check="1" mark, whichever row comes first. The child
  // selector keeps rows of nested tables out. The result is an empty element when there is no list
  // or no such row, so callers have to test it.
  return list ? list.find_first(L":root > tr:checked, :root > tr[check=1]") : element();
}

void CTradeRefundWindow::OnSearch() {
  const PlatformOrderList::Search s = BuildSearch(GetCtrlInt(this, "#search_cause", 0), GetCtrlText(this, "#search_item", L""));
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  if (s.key) PageList(s.key, s.values);
}

void CTradeRefundWindow::OnShowAll() {
  // An empty filter adds no condition, so the sums cover all refunds, like the list that follows.
  RefreshRefundTotals(db::SqlFilter());
  PageList(kRefundAllKey, {});
}

bool CTradeRefundWindow::OnClassTree(const element& tree, void*) {
  // The fallback -2 belongs to no branch, so a node without a readable value changes nothing.
  // Otherwise -1 shows all refunds, 0 to 5 are refund statuses and 10 to 13 are time spans.
  const int value = ElementValueInt(tree, -2);
  if (value == -1) {
    PageList(kRefundAllKey, {});
  } else if (value >= 0 && value <= 5) {
    PageList("trade_refund_search_by_refundstatus", {json::value(value)});
  } else if (const std::optional<db::SqlFilter> f = TreeTimeFilter(value)) {
    PageList(kRefundFilterKey, {f->ToValue()});
  }
  return true;
}

void CTradeRefundWindow::ApplyRefundFilter() {
  FilterInput in;
  in.beginDate = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  in.endDate = OrderFilterControlText(FindCtrl(this, "#date_end"));
  // Each fallback of -1 means "no condition" to BuildFilter, so a missing control does not narrow
  // the list.
  in.shop = GetCtrlInt(this, "#sel_shop", -1);
  in.status = GetCtrlInt(this, "#sel_refund_status", -1);
  in.checked = GetCtrlInt(this, "#sel_checkstatus", -1);
  in.tmallPrime = GetCtrlInt(this, "#sel_btmallprime", -1);
  // The caption is read rather than the value, because the filter compares the reason's text.
  in.reason = GetElemText(FindCtrl(this, "#sel_refund_reason"), ":root > caption");
  const Filter f = BuildFilter(in);
  if (!f.filter) {
    ShowMessage(false, f.refusal, hwnd());
    return;
  }
  PageList(kRefundFilterKey, {f.filter->ToValue()});
  RefreshRefundTotals(*f.filter);
}

// Changes only the controls; the list and totals keep their content until the filter is applied
// again. The reason's caption is written separately, since that is the part ApplyRefundFilter
// reads.
void CTradeRefundWindow::OnReset() {
  SetCtrlText(this, "#date_begin", GetMonthStartText());
  SetCtrlText(this, "#date_end", GetTodayText());
  for (const char* id : {"#sel_shop", "#sel_refund_status", "#sel_checkstatus", "#sel_refund_reason"}) SetCtrlInt(this, id, -1);
  if (element reason = FindCtrl(this, "#sel_refund_reason"))
    if (element caption = reason.find_first(L":root > caption")) caption.set_text(L"全部");
}

void CTradeRefundWindow::RefreshRefundTotals(const db::SqlFilter& filter) {
  try {
    // Both sums are read before either is shown, so a failure in the second cannot leave two
    // figures from different filters side by side.
    const Totals t = ReadTotals(filter);
    SetCtrlTextUtf8(this, "#span_all_refund_success_total", t.success.ToString(4));
    SetCtrlTextUtf8(this, "#span_all_refund_wait_total", t.waiting.ToString(4));
  } catch (const std::exception&) {
    // Stale sums would be read as current ones.
    ShowMessage(false, kNetworkError, hwnd());
  }
}

bool CTradeRefundWindow::OnRowClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const int recId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  // A click that does not land on a row with an id is left unhandled.
  if (recId <= 0) return false;
  if (RefundDetail) {
    json::value result;
    RefundDetail.xcall("bind", {json::value("trade_refund_show_refund_detail"), json::value(recId)}, &result);
    if (result.is_map() && result.get_item("code").get(0) != 0)
      ShowMessage(false, result.get_item("error").to_string(), hwnd());
  }
  // The current tab is preferred; the one marked as selected in the page serves until there is a
  // current one.
  if (element tab = FindCtrl(this, "#refund_bottom_list > .strip > div[panel]:current"))
    ShowRefundBottomTab(tab);
  else if (element sel = FindCtrl(this, "#refund_bottom_list > .strip > div[panel][selected]"))
    ShowRefundBottomTab(sel);
  return true;
}

bool CTradeRefundWindow::OnBottomTab(const element& tab, void*) {
  ShowRefundBottomTab(tab);
  return true;
}

// The engine's tab strip reports the tab it opened on the container.
bool CTradeRefundWindow::OnBottomTabOpened(const element&, void* params) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he;
  // Other children of the container can report here too; only one with a panel attribute is a tab.
  if (!tab || !tab.has_attribute(L"panel")) return false;
  ShowRefundBottomTab(tab);
  return true;
}

// Fills the tab's list for the checked refund, unless it already shows that refund. The row is
// looked up here rather than passed in, so a row click and a tab change can share this method.
void CTradeRefundWindow::ShowRefundBottomTab(const element& tab) {
  if (!tab) return;
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  const element row = FirstChecked(RefundList);
  int recId = 0;
  std::wstring tradeNo, nick;
  // With nothing checked both lists are emptied, and the id stays 0 for the steps below.
  if (!row) {
    if (RefundGoodsList) RefundGoodsList.xcall("clear_all", {});
    if (RelatedTradeList) RelatedTradeList.xcall("clear_all", {});
  } else {
    recId = row.get_attribute_int(L"rec_id", 0);
    tradeNo = row.get_attribute(L"data-TradeNO", L"");
    nick = row.get_attribute(L"data-BuyerNickName", L"");
  }
  const std::wstring recText = std::to_wstring(recId);
  // The marks are kept on the tab itself. If it was last filled for refund 42, opening it again
  // reads nothing, while checking refund 43 makes the ids differ and loads it anew.
  if (tab.get_attribute(L"last_tab_name", L"") == panel && tab.has_attribute(L"last_refundid") &&
      tab.get_attribute(L"last_refundid", L"") == recText)
    return;
  tab.set_attribute(L"last_tab_name", panel.c_str());
  tab.set_attribute(L"last_refundid", recText.c_str());
  json::value result;
  if (panel == L"p_refundgoods_list") {
    if (!RefundGoodsList) return;
    if (recId > 0)
      RefundGoodsList.xcall("bind", {json::value(kRefundGoodsKey), json::value(recId)}, &result);
    else
      RefundGoodsList.xcall("clear_all", {});
  } else if (panel == L"p_trade_list") {
    // Without an order number the related order cannot be looked up. The list is emptied so that
    // it does not keep the order of an earlier refund.
    if (Trim(tradeNo).empty()) {
      ShowMessage(false, L"根据退款单获取系统内关联订单失败!", hwnd());
      if (RelatedTradeList) RelatedTradeList.xcall("clear_all", {});
      return;
    }
    if (RelatedTradeList)
      RelatedTradeList.xcall("bind", {json::value(kRelatedTradeKey), RefundText(NickPrefix(nick)), RefundText(tradeNo)},
                             &result);
  }
  // The result is filled only by a bind, so branches that merely cleared a list pass this test
  // quietly.
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(false, result.get_item("error").to_string(), hwnd());
}

bool CTradeRefundWindow::OnMenuRequest(const element& row, void*) {
  // The attribute draws the item grey, the state keeps it from being chosen.
  const auto enable = [this](const char* id, bool on) {
    // Both directions are needed because the menu is reused: an item disabled for one refund has
    // to become available again for the next.
    if (on) {
      RemoveCtrlAttr(this, id, L"disabled");
      SetCtrlState(this, id, 0, htmlayout::STATE_DISABLED);
    } else {
      SetCtrlAttr(this, id, L"disabled", L"1");
      SetCtrlState(this, id, htmlayout::STATE_DISABLED, 0);
    }
  };
  // The values come from the row that raised the menu, with a missing attribute read as 0. The
  // remark item below does not depend on them.
  const MenuState m = RefundMenu(row.get_attribute_int(L"data-RefundStatus", 0), row.get_attribute_int(L"data-ShopType", 0),
                                 row.get_attribute_int(L"data-SubType", 0));
  enable("#mnu_refund_check", m.check);
  enable("#mnu_refund_check_cancel", m.cancel);
  enable("#mnu_refund_refuse", m.refuse);
  enable("#mnu_refund_remark", true);
  return true;
}

// --- Actions -------------------------------------------------------------------------

void CTradeRefundWindow::RunRefundAction(const wchar_t* title, const wchar_t* hint, RefundAction action) {
  // Shared body of examining, its cancellation and refusing; the caller supplies the texts and the
  // command to run. The refund's id is checked before the prompt, so nobody types a message for an
  // invalid row.
  const element row = FirstChecked(RefundList);
  if (!row) return;
  const int recId = row.get_attribute_int(L"rec_id", 0);
  if (recId <= 0) {
    ShowMessage(false, L"无效的退款单!", hwnd());
    return;
  }
  std::wstring message;
  // Leaving the prompt without confirming ends here, before anything is sent.
  if (!PromptText(message, hint, hwnd(), title, L"", kPromptArea, nullptr)) return;
  const TradeOpResult r = action(recId, message);
  ShowMessage(false, r.get_item("msg").to_string(), hwnd());
  // A missing code counts as failure here, unlike in PageList, and the list is then not refreshed.
  // The message has been shown in either case.
  if (r.get_item("code").get(-1) == 0 && RefundList) RefundList.xcall("refresh", {});
}

void CTradeRefundWindow::OnExamine() {
  RunRefundAction(L"输入退款审核留言", L"请输入退款审核的留言:", &TradeUtils::ExamineRefund);
}

void CTradeRefundWindow::OnCancelExamine() {
  RunRefundAction(L"输入退款反审核留言", L"请输入退款反审核的留言:", &TradeUtils::CancelRefundExamine);
}

void CTradeRefundWindow::OnRefuse() {
  RunRefundAction(L"输入拒绝退款留言", L"请输入拒绝退款的留言:", &TradeUtils::RefuseRefund);
}

void CTradeRefundWindow::OnRemark() {
  const element row = FirstChecked(RefundList);
  if (!row) return;
  const int recId = row.get_attribute_int(L"rec_id", 0);
  if (recId <= 0) {
    ShowMessage(false, L"无效的退款单!", hwnd());
    return;
  }
  // The prompt starts with the remark as the list last read it, which is one reason for the
  // refresh after saving.
  const std::wstring old = row.get_attribute(L"data-Remark", L"");
  std::wstring remark;
  if (!PromptText(remark, L"请输入备注:", hwnd(), L"输入备注", old.c_str(), kPromptArea, nullptr)) return;
  try {
    // Both values are bound, so quotes in a remark are stored as plain text and cannot alter the
    // statement.
    ExecuteWithValues(*CreateDbConnection(), "update g_api_refundlist set Remark =:Remark where RecID = :RecID",
                      {db::SqlValue(qv::WideToUtf8(remark)), db::SqlValue(recId)});
  } catch (const std::exception&) {
    // A remark that was not stored must not look saved.
    ShowMessage(false, kNetworkError, hwnd());
    return;
  }
  ShowMessage(false, L"修改成功!", hwnd());
  if (RefundList) RefundList.xcall("refresh", {});
}

void CTradeRefundWindow::OnNewServiceCase() {
  // Works on the related orders in the lower list, not on the refunds, because a service case
  // belongs to an order.
  const element row = FirstChecked(RelatedTradeList);
  if (!row) {
    ShowMessage(false, L"请选择要新建事务的订单！", hwnd());
    return;
  }
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  try {
    bool hasCase = false;
    // One row is enough to know that a case exists; its number is not needed. The user is asked
    // only then, and answering no ends the method without opening anything.
    ForEachServerRow(
        "SELECT CaseID FROM g_services_caselist WHERE TradeID=:TradeID",
        [&](const soci::row&) {
          hasCase = true;
          return false;
        },
        {db::SqlValue(tradeId)});
    if (hasCase && !AskYesNo(kProductCaption, hwnd(), L"该订单已存在事务,是否继续新建事务?")) return;
    SalesServiceUtils::OpenNewServiceCase(hwnd(), tradeId, 0);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

bool CTradeRefundWindow::OnTradeDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) return false;
  BasicTools::OpenDocumentByType(1, hwnd(), tradeId);
  return true;
}

void CTradeRefundWindow::OnExport() {
  try {
    // ExportText is handed over as the translator for the cells, so codes leave the program as
    // readable words. A failure shows the exception's own text here, not the general network
    // message.
    ListExport::ExportListData(RefundList, hwnd(), {}, &CTradeRefundWindow::ExportText);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CTradeRefundWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeRefundWindow;
  // The two tab events may both arrive for one change of tab; the marks in ShowRefundBottomTab
  // then prevent a second read. The header row is excluded from the menu request, as it stands for
  // no refund. The empty entry at the end closes the table and must stay last.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#refund_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refund_check", MENU_ITEM_CLICK, &W::OnExamine),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refund_check_cancel", MENU_ITEM_CLICK, &W::OnCancelExamine),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refund_refuse", MENU_ITEM_CLICK, &W::OnRefuse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_service_case", MENU_ITEM_CLICK, &W::OnNewServiceCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#refund_list > tr:not(.header)", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", SELECT_SELECTION_CHANGED, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#refund_bottom_list > .strip > div[panel]", ELEMENT_EXPANDED, &W::OnBottomTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#refund_bottom_list", ACTIVATE_CHILD, &W::OnBottomTabOpened),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::ApplyRefundFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refund_remark", MENU_ITEM_CLICK, &W::OnRemark),
      {},
  };
  // Events that no entry handles go on to the base window.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeRefundWindow);
