/*
 * Fills a paged list of shipped goods lines and the totals beneath it from one filter panel. A
 * search checks the dates and the configured day limit, collects the panel's values and hands them
 * to Bind, which sets a session variable, has the list load its page and then reads the totals
 * back from session variables. These steps share one database session, so their order matters. The
 * customer and goods pickers keep the chosen id both in a member and in a page control, and the
 * member decides whether the next click on the button picks or clears.
 */
#include "statistics/sell_detail/sell_detail_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <optional>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/crm_utils/crm_openers.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace sell_detail {

namespace {

constexpr const wchar_t* kNetworkError = L"网络错误，请重试";

// User variables belong to one MySQL connection, so this must run on the session that ran the
// list's query. Counts, money and averages turn NULL into 0, while the four cost and profit values
// stay NULL and end up as blank spans in RefreshTotals.
constexpr const char* kTotalsSql =
    "SELECT CAST(IFNULL(@selldetail_totalcount, 0)AS DECIMAL(19,4)), CAST(IFNULL(@selldetail_totalmoney, "
    "0)AS DECIMAL(19,4)), CAST(@selldetail_totalcost AS DECIMAL(19,4)), CAST(@selldetail_totalprofit AS "
    "DECIMAL(19,4)), CAST(IFNULL(@selldetail_realcount, 0)AS DECIMAL(19,4)), "
    "CAST(IFNULL(@selldetail_realmoney, "
    "0)AS DECIMAL(19,4)), CAST(@selldetail_realcost AS DECIMAL(19,4)), CAST(@selldetail_realprofit AS "
    "DECIMAL(19,4)), CAST(IFNULL(@selldetail_avgpostcost, 0)AS DECIMAL(19,4)), "
    "CAST(IFNULL(@selldetail_avgcommissionfee, 0)AS DECIMAL(19,4)), CAST(IFNULL(@selldetail_allavgrcvtotal, "
    "0)AS DECIMAL(19,4))";

// Span, result column, integer.
struct TotalSpan {
  // `column` is the zero-based position in kTotalsSql's select list, so reordering that statement
  // means renumbering kSpans with it. `count` picks the whole-number format.
  const char* span;
  int column;
  bool count;
};
constexpr TotalSpan kSpans[] = {
    {"#all_count", 0, true},          {"#all_amont", 1, false},        {"#all_cost", 2, false},
    {"#all_profit", 3, false},        {"#all_real_count", 4, true},    {"#all_real_amont", 5, false},
    {"#all_real_cost", 6, false},     {"#all_real_profit", 7, false},  {"#all_avg_postcost", 8, false},
    {"#all_commissionfee", 9, false}, {"#all_avgrcvtotal", 10, false},
};

}  // namespace

// The limit is settled first, so a setting of 0 gives 90: 90 days pass and 91 are refused with
// "90" in the message. Negative days cannot exceed a positive limit and so reach the second check.
// Zero days, begin and end on the same date, is accepted.
std::wstring CheckDayRange(int days, int limit) {
  if (limit <= 0) limit = 90;
  if (days > limit) return L"筛选时间不得超过" + std::to_wstring(limit) + L"天！";
  if (days < 0) return L"开始时间不能晚于截止时间！";
  return L"";
}

}  // namespace sell_detail

using namespace sell_detail;

const WindowClassRegistration& CSellDetailWindow::Registration() {
  // A function-local static, built on the first call, so the returned reference stays valid and
  // later calls get the same record.
  static const WindowClassRegistration r{"sell_detail",
                                         "CSellDetailWindow",
                                         L"statistic/sta_sell/sell_detail.html",
                                         L"销售明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSellDetailWindow::~CSellDetailWindow() = default;

// Sets both dates to the same default and reads the settings, but runs no query itself. The dates
// are set before the settings are read, so they stand even if that read fails.
void CSellDetailWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#trade_sell_detail_list");
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  try {
    // Exactly 1 switches this on, whereas the rights setting below counts as on for any nonzero
    // value. If this read throws, zeroCostProfit_ keeps its default false and the two select boxes
    // are not rebound.
    zeroCostProfit_ = BasicTools::GetSysConfigInt("trade_stockout_bzerogoodscost_calcprofit") == 1;
    if (BasicTools::GetSysConfigInt("statistic_bWarehouseShopRight") != 0) {
      if (const element ware = FindCtrl(this, "#sel_ware"))
        ware.xcall("bind_select", {json::value("common__get_warehousename_all_right")});
      if (const element shops = FindCtrl(this, "#shopname"))
        shops.xcall("bind_select", {json::value("common__get_shopname_right")});
    }
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

bool CSellDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_sell_detail_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnSelectGoods),
      {},
  };
  // The base class sees an event when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Runs its checks from cheap to costly and stops at the first refusal, so Bind is reached with two
// valid dates inside the limit.
void CSellDetailWindow::OnSearch() {
  const std::wstring beginText = Trim(OrderFilterControlText(FindCtrl(this, "#bussiness_date_begin")));
  const std::wstring endText = Trim(OrderFilterControlText(FindCtrl(this, "#bussiness_date_end")));
  if (beginText.empty() || endText.empty()) {
    ShowMessage(false, L"请选择起始时间和截止时间！", nullptr);
    return;
  }
  // ValidDate gives no value for text that is not a date, which keeps the dereferences below
  // valid.
  const auto begin = sta_sales::ValidDate(beginText), end = sta_sales::ValidDate(endText);
  if (!begin || !end) {
    ShowMessage(false, L"请选择正确的起止日期！", nullptr);
    return;
  }
  int limit = 0;
  try {
    // Read through the login's settings cache, so a change counts from the next login.
    limit = BasicTools::GetSysConfigInt("sell_detail_betweenday_limit");
  } catch (const std::exception&) {
    // Without the limit the search is refused, not run with a guessed one; CheckDayRange would
    // read the initial 0 as 90.
    ShowMessage(false, kNetworkError, hwnd());
    return;
  }
  const std::wstring refusal =
      CheckDayRange(DaysBetween(qv::Utf8ToWide(*begin), qv::Utf8ToWide(*end)), limit);
  if (!refusal.empty()) {
    ShowMessage(false, refusal, nullptr);
    return;
  }
  Bind(CollectQueryParams(root()));
}

// Passes no query text, so the panel's contents play no part; the session variable and the totals
// still go through Bind.
void CSellDetailWindow::OnShowAll() {
  Bind(L"");
}

void CSellDetailWindow::Bind(const std::wstring& query) {
  try {
    // Must come before the list's query, which runs on the same session and can then see the
    // value. It is set on each bind because a session variable keeps its last value until it is
    // overwritten or the connection ends.
    ExecuteSql("SET @sta_sell_bzero_calcprofit=:bZeroCalcProfit", {db::SqlValue(zeroCostProfit_ ? 1 : 0)});
    if (list_) list_.xcall("new_page_bind", {json::value("sta_sell_detail_fiter"), json::value(query)});
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
    // Leaves before RefreshTotals, as the session variables need not belong to this query when the
    // bind failed.
    return;
  }
  RefreshTotals();
}

void CSellDetailWindow::RefreshTotals() {
  // Stays empty when the read gives no row, which the loop below treats like a failure: blank
  // spans.
  std::optional<std::vector<std::string>> cells;
  try {
    ForEachServerRow(kTotalsSql, [&](const soci::row& r) {
      std::vector<std::string> v;
      // The indicator is tested before the cell is read, so a NULL becomes an empty string and
      // later a blank span.
      for (std::size_t i = 0; i < r.size(); ++i)
        v.push_back(r.get_indicator(i) == soci::i_null ? "" : db::CellText(r, i));
      cells = v;
      return false;
    });
  } catch (const std::exception&) {
    cells.reset();  // zero would pass the failure off as a result
  }
  for (const TotalSpan& s : kSpans) {
    std::string text;
    // Each span is written even without a value, so that totals of an earlier search do not remain
    // beside the new list.
    if (cells && s.column < static_cast<int>(cells->size()) && !(*cells)[s.column].empty()) {
      const decimal d((*cells)[s.column]);
      // A count of 12.7500 is floored and shown as 12, while the other values keep four decimals.
      text = s.count ? d.Floor().ToString(0) : d.ToString(4);
    }
    SetCtrlTextUtf8(this, s.span, text);
  }
}

// Restores the panel's defaults without binding, so the list and totals keep showing the last
// search. The general reset runs first; the values set after it would otherwise be overwritten.
void CSellDetailWindow::OnReset() {
  ResetOrderFilterPanel(FindCtrl(this, "#left_panel"));
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  SetCtrlText(this, "#bussiness_time_begin", L"00:00:00");
  SetCtrlText(this, "#bussiness_time_end", L"23:59:59");
  SetCtrlInt(this, "#containcancel", 2);
  SetCtrlInt(this, "#containchange", 1);
  SetCtrlInt(this, "#peroidtime", 1);
  SetCtrlInt(this, "#containgift", 2);
  SetCtrlInt(this, "#sel_binvoice", 1);
  ClearCustomer();
  ClearGoods();
}

// The member, the two page fields and the caption change together: a leftover customerId_ would
// make the next click on the button clear instead of pick.
void CSellDetailWindow::ClearCustomer() {
  customerId_ = 0;
  SetCtrlText(this, "#edt_customername", L"");
  SetCtrlText(this, "#sp_custoemrid", L"0");
  SetCtrlCaption(this, "#btn_select_customer", L"...");
}

// Leaves the class and brand boxes alone; OnSelectGoods resets them itself when its button clears
// a choice.
void CSellDetailWindow::ClearGoods() {
  goodsId_ = 0;
  SetCtrlText(this, "#edt_goodsno", L"");
  SetCtrlText(this, "#sp_goodsid", L"0");
  SetCtrlCaption(this, "#btn_select_goodsno", L"...");
}

// One button with two roles: with a customer set it clears, otherwise it opens the picker.
// Cancelling the picker changes nothing.
void CSellDetailWindow::OnSelectCustomer() {
  if (customerId_ != 0) {
    ClearCustomer();
    return;
  }
  int id = 0;
  if (!CrmUtils::PickCustomer(hwnd(), id) || id <= 0) return;
  try {
    std::wstring nick;
    ForEachServerRow("select NickName from g_customer_customerlist where CustomerID=:m_Customer",
                     [&](const soci::row& r) {
                       nick = qv::Utf8ToWide(r.get_indicator(0) == soci::i_null ? "" : db::CellText(r, 0));
                       return false;
                     },
                     {db::SqlValue(id)});
    // Set after the query has succeeded, so a database error leaves no half-made choice. A
    // customer without a row or nickname is still selected, with an empty name.
    customerId_ = id;
    SetCtrlText(this, "#sp_custoemrid", std::to_wstring(id));
    SetCtrlText(this, "#edt_customername", nick);
    SetCtrlCaption(this, "#btn_select_customer", L"清除");
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

// Works like OnSelectCustomer, but also moves the class and brand boxes to those of the chosen
// goods.
void CSellDetailWindow::OnSelectGoods() {
  if (goodsId_ != 0) {
    ClearGoods();
    SetCtrlInt(this, "#select_class", -1);
    SetCtrlInt(this, "#select_brand", -1);
    return;
  }
  std::vector<int> ids;
  if (!GoodsUtils::SelectGoods(false, hwnd(), &ids) || ids.empty() || ids.front() <= 0) return;
  // Of several picked goods, the first is used.
  const int id = ids.front();
  try {
    std::string goodsNo;
    int classId = 0, brandId = 0;
    ForEachServerRow(
        "select GoodsNO, ClassID, BrandID from g_goods_goodslist where GoodsID=:nGoodsID",
        [&](const soci::row& r) {
          goodsNo = r.get_indicator(0) == soci::i_null ? "" : db::CellText(r, 0);
          classId = r.get_indicator(1) == soci::i_null ? 0 : std::atoi(db::CellText(r, 1).c_str());
          brandId = r.get_indicator(2) == soci::i_null ? 0 : std::atoi(db::CellText(r, 2).c_str());
          return false;
        },
        {db::SqlValue(id)});
    goodsId_ = id;
    SetCtrlTextUtf8(this, "#edt_goodsno", goodsNo);
    SetCtrlText(this, "#sp_goodsid", std::to_wstring(id));
    SetCtrlCaption(this, "#btn_select_goodsno", L"清除");
    // A NULL or non-numeric class or brand was read as 0 and becomes -1, the same value that
    // clearing writes.
    SetCtrlInt(this, "#select_class", classId > 0 ? classId : -1);
    SetCtrlInt(this, "#select_brand", brandId > 0 ? brandId : -1);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

void CSellDetailWindow::OnExport() {
  // Turns stored codes into the words for the export. Codes starting at 1 are shifted to the array
  // index: TradeFrom "3" gives k[2], "现款销售". ConfirmStatus starts at 0, so "0" gives k[0]. The
  // length and range tests keep the index inside the array; other values, such as "12" or an empty
  // one, are exported as they are.
  const auto convert = [](const std::wstring& field, const std::wstring& value) -> std::wstring {
    if (field == L"TradeFrom") {
      static const wchar_t* const k[] = {L"API抓单", L"手工新建", L"现款销售", L"Excel导入", L"售后建单"};
      if (value.size() == 1 && value[0] >= L'1' && value[0] <= L'5') return k[value[0] - L'1'];
    } else if (field == L"TradeType") {
      static const wchar_t* const k[] = {L"零售业务", L"批发业务", L"现款销售", L"售后换货"};
      if (value.size() == 1 && value[0] >= L'1' && value[0] <= L'4') return k[value[0] - L'1'];
    } else if (field == L"ConfirmStatus") {
      static const wchar_t* const k[] = {L"未到账", L"部分到账", L"全部到账"};
      if (value.size() == 1 && value[0] >= L'0' && value[0] <= L'2') return k[value[0] - L'0'];
    } else if (field == L"bInvoice") {
      if (value == L"0") return L"否";
      if (value == L"1") return L"是";
    }
    return value;
  };
  try {
    ListExport::ExportListData(list_, hwnd(), {}, convert);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CSellDetailWindow::OnSeeTel() {
  TradeMenus::SeeTel(hwnd(), list_);
}

bool CSellDetailWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // A double click that hits no row, or a row without rec_id, yields 0 and gets the message below.
  int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"请选择需要查看的订单明细", hwnd());
    return true;
  }
  // The window receives the address of the local id, which lives until this modal call returns.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  return true;
}

QV_REGISTER_WINDOW(CSellDetailWindow);
