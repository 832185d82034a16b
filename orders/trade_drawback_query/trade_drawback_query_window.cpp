/*
 * Turns the filter column into one bound SQL filter and uses it twice: the list binds to it under
 * a query key, and two sums carry a $WHERE$ mark for it, so list and totals follow the same
 * conditions. Opening the window sets both dates to today and searches at once; a later search
 * rereads the page, and a refused form stops before the list or the sums are touched. The export
 * walks the list as it stands, not the filter, and turns codes into words through a converter
 * built anew for that run.
 */
#include "orders/trade_drawback_query/trade_drawback_query_window.h"

#include <soci/soci.h>

#include <cwctype>
#include <exception>
#include <optional>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace trade_drawback_query {

namespace {

// Both sums join what the list joins; a compensation needs its bill to count.
constexpr const char* kWaitingSum =
    "SELECT IFNULL(SUM(ABS(td.DrawBackValue)),0) FROM g_trade_drawback td LEFT JOIN g_trade_tradelist tt ON "
    "tt.TradeID=td.TradeID JOIN g_money_inout mi ON mi.InOutID=td.InOutID WHERE mi.CurStatus=0 $WHERE$";
// Statuses 2 and 4 are cancelled and void in kStatus below. Bills still waiting (0) are part of
// this sum, which is why the checked amount is this one minus kWaitingSum.
constexpr const char* kValidSum =
    "SELECT IFNULL(SUM(ABS(td.DrawBackValue)),0) FROM g_trade_drawback td LEFT JOIN g_trade_tradelist tt ON "
    "tt.TradeID=td.TradeID JOIN g_money_inout mi ON mi.InOutID=td.InOutID WHERE mi.CurStatus NOT IN (2,4) $WHERE$";

// The outer percent signs are added after the escape, so they stay wildcards and make it a
// substring match: "abc" is bound as "%abc%".
std::string LikeAnywhere(const std::wstring& text) { return "%" + EscapeLikeBackslash(qv::WideToUtf8(text)) + "%"; }

}  // namespace

// Conditions gather in a local filter that is copied out on the last step, so a refused form
// leaves the caller's filter as it was.
std::wstring BuildDrawbackFilter(const QueryForm& form, db::SqlFilter& filter) {
  if (form.begin.empty() && form.end.empty()) return L"请选择要筛选的时间段!";
  if (form.begin.empty() || form.end.empty()) return L"开单时间不完整!";
  // Compares text, not time: it holds for year-first dates with padded digits, where "2024-01-09"
  // sorts before "2024-01-10".
  if (form.begin > form.end) return L"开始时间不能大于结束时间!";
  const std::optional<std::string> begin = ParseFilterDateTime(form.begin), end = ParseFilterDateTime(form.end);
  if (!begin || !end) return L"时间格式不正确!";
  db::SqlFilter f;
  const char* column = form.timeKind == 1 ? "mi.ChkTime" : "mi.CreateTime";
  // The end is cut to its ten-character date and moved to the last second, so the closing day
  // counts in full: 2024-03-05 08:00:00 is bound as 2024-03-05 23:59:59. The begin keeps the time
  // it was parsed with.
  f.Add(std::string(" AND ") + column + ">=:TimeBegin AND " + column + "<=:TimeEnd",
        {{"TimeBegin", *begin}, {"TimeEnd", end->substr(0, 10) + " 23:59:59"}});
  // An empty selection means no restriction rather than no match, hence the guard before each id
  // list.
  if (!form.shops.empty()) f.AddIdList("tt.ShopID", form.shops);
  if (!form.warehouses.empty()) f.AddIdList("tt.WarehouseID", form.warehouses);
  if (!form.salesmen.empty()) f.AddIdList("tt.SalesManID", form.salesmen);
  // Typed "%" and "_" stay wildcards, as users of this list expect.
  if (!form.reason.empty()) f.Add(" AND td.Reason LIKE :Reason", {{"Reason", LikeAnywhere(form.reason)}});
  // Unlike reason and remark, the month gets no outer wildcards, so the text has to fit the whole
  // column.
  if (!form.month.empty()) f.Add(" AND td.DrawBackMonth LIKE :Month", {{"Month", qv::WideToUtf8(form.month)}});
  if (!form.remark.empty()) f.Add(" AND td.Remark LIKE :Remark", {{"Remark", LikeAnywhere(form.remark)}});
  // Both -1 and -2 leave the account open; another value, 0 included, becomes an equality.
  if (form.account != -1 && form.account != -2) f.AddEquals("mi.AccountID", "AccountID", form.account);
  filter = f;
  return L"";
}

// The braces fill `waiting` and `valid` by position; swapped, the checked amount on the page would
// become waiting minus valid.
DrawbackTotals ReadDrawbackTotals(const db::SqlFilter& filter) {
  return {ReadOrderFilterSum(kWaitingSum, filter), ReadOrderFilterSum(kValidSum, filter)};
}

bool DrawbackExportCellText::LoadUserNames() {
  try {
    // GROUP BY gives one row per Uid, and returning true asks for the next row.
    ForEachServerRow("SELECT Uid,Username FROM g_sys_userlist GROUP BY Uid", [this](const soci::row& r) {
      users_[static_cast<int>(db::CellInt(r, 0))] = qv::Utf8ToWide(db::CellText(r, 1));
      return true;
    });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Chooses the conversion by column name. Columns it does not know, and a status outside 0 to 4,
// keep their raw text.
std::wstring DrawbackExportCellText::operator()(const std::wstring& field, const std::wstring& value) const {
  if (field == L"OperatorID" || field == L"SalesManID") {
    const std::wstring t = Trim(value);
    std::size_t i = 0;
    const bool minus = i < t.size() && t[i] == L'-';
    if (minus) ++i;
    long long id = 0;
    // Digits are gathered in 64 bits and the loop ends once the value reaches 0x7fffffff, so a
    // long run of digits cannot overflow it. "-12 " is trimmed, read as 12 and looked up as -12;
    // text without digits gives 0.
    for (; i < t.size() && std::iswdigit(t[i]) && id < 0x7fffffff; ++i) id = id * 10 + (t[i] - L'0');
    const auto it = users_.find(static_cast<int>(minus ? -id : id));
    // An id without a name, for instance after a load that broke off, exports as an empty cell
    // instead of a number.
    return it == users_.end() ? std::wstring() : it->second;
  }
  if (field == L"bSellerPay") return value == L"1" ? L"是" : L"否";
  if (field == L"CurStatus") {
    static const wchar_t* const kStatus[] = {L"待审核", L"已审核", L"已取消", L"已核销", L"已作废"};
    // The length is tested first, so value[0] exists and "10" is not taken for status 1. The digit
    // indexes kStatus directly, so the array has to keep the order of the codes.
    if (value.size() == 1 && value[0] >= L'0' && value[0] <= L'4') return kStatus[value[0] - L'0'];
  }
  return value;
}

}  // namespace trade_drawback_query

using namespace trade_drawback_query;

const WindowClassRegistration& CTradeDrawbackQueryWindow::Registration() {
  static const WindowClassRegistration r{"TradeDrawbackQueryWindow", "CTradeDrawbackQueryWindow",
                                         L"trade/trade_query/trade_drawback_query.html", L"订单补款查询", 1000, 650,
                                         0x12040000, 0x52040000, 0};
  return r;
}

CTradeDrawbackQueryWindow::~CTradeDrawbackQueryWindow() = default;

// The list element and both dates have to be in place before OnSearch, which binds the one and
// refuses an empty range.
void CTradeDrawbackQueryWindow::OnCreate(void*) {
  drawbackList_ = FindCtrl(this, "#tb_list");
  const std::wstring today = GetNowText().substr(0, 10);
  if (const element begin = FindCtrl(this, "#date_begin")) begin.set_value(json::value(today));
  if (const element end = FindCtrl(this, "#date_end")) end.set_value(json::value(today));
  OnSearch();
}

bool CTradeDrawbackQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeDrawbackQueryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter_switch", BUTTON_CLICK, &W::OnToggleFilter),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeDrawbackQueryWindow::OnCancel() { CloseWithResult(this, 2); }

QueryForm CTradeDrawbackQueryWindow::ReadForm() {
  QueryForm f;
  const element account = FindCtrl(this, "#sel_account");
  f.account = account ? ElementValueInt(account, -2) : -2;
  f.shops = OrderFilterIds(GetCtrlValue(this, "#sel_shop"));
  f.warehouses = OrderFilterIds(GetCtrlValue(this, "#sel_warehouse"));
  f.salesmen = OrderFilterIds(GetCtrlValue(this, "#sel_regoperator"));
  // Reason and month come from the dropdown's caption, so the text on show is what gets filtered,
  // not a chosen value. A missing control gives empty text and so no condition.
  const auto caption = [this](const char* sel) {
    const element e = FindCtrl(this, sel);
    return e ? Trim(GetElemText(e, ":root > caption")) : std::wstring();
  };
  f.reason = caption("#sel_reason");
  f.month = caption("#sel_drawbackmonth");
  f.remark = Trim(GetCtrlText(this, "#edt_remark", L""));
  f.begin = Trim(OrderFilterControlText(FindCtrl(this, "#date_begin")));
  f.end = Trim(OrderFilterControlText(FindCtrl(this, "#date_end")));
  f.timeKind = GetCtrlInt(this, "#sel_time_type", 0);
  return f;
}

void CTradeDrawbackQueryWindow::OnSearch() {
  db::SqlFilter filter;
  const std::wstring refusal = BuildDrawbackFilter(ReadForm(), filter);
  if (!refusal.empty()) {
    ShowMessage(false, refusal, hwnd());
    return;
  }
  // The sums are read by statements of their own, so they cover the whole filter and not just the
  // page on show.
  if (drawbackList_) drawbackList_.xcall("page_bind", {json::value("trade_query_drawback_all"), filter.ToValue()});
  RefreshDrawbackTotals(filter);
}

void CTradeDrawbackQueryWindow::RefreshDrawbackTotals(const db::SqlFilter& filter) {
  DrawbackTotals t;
  try {
    t = ReadDrawbackTotals(filter);
  } catch (const std::exception&) {
    // Both sums arrive together or not at all, so after a failure the three labels keep the
    // figures of the search before.
    ShowMessage(false, L"金额数据加载错误", hwnd());
    return;
  }
  // Derived, not queried: 500 valid with 120 waiting shows 380 as checked.
  SetCtrlTextUtf8(this, "#check_money_count", (t.valid - t.waiting).ToString(4));
  SetCtrlTextUtf8(this, "#nocheck_money_count", t.waiting.ToString(4));
  SetCtrlTextUtf8(this, "#money_count", t.valid.ToString(4));
}

void CTradeDrawbackQueryWindow::OnExport() {
  DrawbackExportCellText convert;
  if (!convert.LoadUserNames()) ShowMessage(false, L"获取用户名称错误", hwnd());
  try {
    ListExport::ExportListData(drawbackList_, hwnd(), {}, convert);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

void CTradeDrawbackQueryWindow::OnToggleFilter() {
  const htmlayout::dom::element body = FindCtrl(this, "body");
  if (!body) return;
  // The attribute's presence on the body is the whole state; its value stays empty and no member
  // mirrors it.
  if (body.has_attribute(L"filter_hidden"))
    body.remove_attribute(L"filter_hidden");
  else
    body.set_attribute(L"filter_hidden", L"");
  // Asked again after the switch, so the arrow belongs to the new state.
  if (const htmlayout::dom::element button = FindCtrl(this, "#btn_filter_switch"))
    button.set_text(body.has_attribute(L"filter_hidden") ? L"»" : L"«");
}

QV_REGISTER_WINDOW(CTradeDrawbackQueryWindow);
