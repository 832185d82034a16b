// The packaging usage statistics. Dates are checked as dates and bound, ids come from
// integers; the orders of a material get the same kind of filter, never texts kept on
// the page.
#include "goods/goods_package_count/goods_package_count_window.h"

#include <ctime>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "widgets/list_rows/row_reading.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace goods_package_count {

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";

void Tell(win::HWND owner, const std::wstring& text) {
  win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK);
}

// The day `offset` days from today as "YYYY-MM-DD".
std::wstring DayText(int offset) {
  // Moves by whole days of 86400 seconds and then formats in local time: an offset of -3 on the
  // 10th gives the 7th. The text takes 10 characters, so it fits the buffer with its terminator.
  std::time_t t = std::time(nullptr) + static_cast<std::time_t>(offset) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%4d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}
}  // namespace

// Gives the send-time condition, or nullopt with the reason in `refusal`. The text is written just
// on refusal, so callers test the result and not the text. Both ends are required; one empty field
// refuses the span.
std::optional<db::SqlFilter> DateSpan(const std::wstring& begin, const std::wstring& end, std::wstring& refusal) {
  if (begin.empty() || end.empty()) {
    refusal = L"请输入时间段";
    return std::nullopt;
  }
  const std::optional<std::string> b = ParseFilterDateTime(begin), e = ParseFilterDateTime(end);
  if (!b || !e) {
    refusal = L"时间格式不正确!";
    return std::nullopt;
  }
  db::SqlFilter f;
  // Any time of day is cut off by keeping the first 10 characters, and the span then covers whole
  // days with both ends included. The same day in both fields therefore selects that day from
  // 00:00:00 to 23:59:59.
  f.Add(" AND SndTime BETWEEN :SndBegin AND :SndEnd",
        {{"SndBegin", b->substr(0, 10) + " 00:00:00"}, {"SndEnd", e->substr(0, 10) + " 23:59:59"}});
  return f;
}

// An empty list adds no condition, so nothing chosen means no restriction. The prefix fits the
// column names to the query: empty for the statistics, "t." for the detail list, where a shop
// choice goes to t.ShopID.
void AddChoiceIds(db::SqlFilter& f, const Choices& c, const char* prefix) {
  const std::string p = prefix;
  if (!c.shops.empty()) f.AddIdList(p + "ShopID", c.shops);
  if (!c.warehouses.empty()) f.AddIdList(p + "WarehouseID", c.warehouses);
  if (!c.couriers.empty()) f.AddIdList(p + "LogisticID", c.couriers);
}

}  // namespace goods_package_count


const WindowClassRegistration& CGoodsPackageCountWindow::Registration() {
  static const WindowClassRegistration r{"GoodsPackageCountWindow", "CGoodsPackageCountWindow",
                                         L"goods_mgr/goods_package/goods_package_count.html", L"包装统计", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsPackageCountWindow::~CGoodsPackageCountWindow() { list_ = element(); }

void CGoodsPackageCountWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tab_goods_package_list");
  // The dates must be in place before OnFilter, which refuses empty ones and would leave the list
  // unbound.
  SetDefaultDates();
  OnFilter();
}

bool CGoodsPackageCountWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsPackageCountWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_goods_package_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsPackageCountWindow::SetDefaultDates() {
  SetCtrlText(this, "#sndtime_begin", goods_package_count::DayText(-3));
  SetCtrlText(this, "#sndtime_end", goods_package_count::DayText(0));
}

// A missing control gives an empty list, the same as nothing ticked, and so sets no restriction.
std::vector<int> CGoodsPackageCountWindow::Chosen(const char* selector) const {
  const element dd = FindCtrl(this, selector);
  return dd ? OrderFilterIds(htmlayout::dd_checks_behavior::GetValue(dd)) : std::vector<int>();
}

void CGoodsPackageCountWindow::OnFilter() {
  goods_package_count::Choices c;
  c.begin = OrderFilterControlText(FindCtrl(this, "#sndtime_begin"));
  c.end = OrderFilterControlText(FindCtrl(this, "#sndtime_end"));
  std::wstring refusal;
  std::optional<db::SqlFilter> f = goods_package_count::DateSpan(c.begin, c.end, refusal);
  // A refused span returns before last_ and all_ are touched, so they go on describing the list
  // that is still shown.
  if (!f) {
    goods_package_count::Tell(nullptr, refusal);
    return;
  }
  c.shops = Chosen("#sel_shoplist");
  c.warehouses = Chosen("#sel_warehouselist");
  c.couriers = Chosen("#sel_logisticlist");
  goods_package_count::AddChoiceIds(*f, c, "");
  if (list_) list_.xcall("bind", {json::value("goods_mgr_packagecount_list"), f->ToValue()});
  // Kept for the double click, which uses the choices of the last filter and not what the controls
  // hold by then.
  last_ = c;
  all_ = false;
}

void CGoodsPackageCountWindow::OnAll() {
  if (list_) list_.xcall("bind", {json::value("goods_mgr_packagecount_list"), db::SqlFilter().ToValue()});
  // The choices are emptied along with the filter; otherwise a double click would limit the detail
  // by shops or couriers that the full list ignores.
  last_ = goods_package_count::Choices();
  all_ = true;
}

void CGoodsPackageCountWindow::OnReset() {
  if (const element panel = FindCtrl(this, "#left_panel"))
    for (element w : panel.select_all(L"widget")) {
      const std::wstring type = w.get_attribute(L"type", L"");
      // Date widgets are passed over because -1 is no date; SetDefaultDates fills in the two send
      // dates after the loop. The reset does not bind the list again.
      if (type.size() == 4 && (type == L"date" || type == L"DATE" || type == L"Date")) continue;
      w.set_value(json::value(-1));
    }
  SetDefaultDates();
  all_ = false;
}

bool CGoodsPackageCountWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = list_rows::EventRow(prm);
  const int packageId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  // Just a negative id is refused; 0 goes on as an ordinary PackageID value.
  if (packageId < 0) {
    goods_package_count::Tell(nullptr, L"无效的包装ID!");
    return true;
  }
  db::SqlFilter f;
  // After OnAll the dates are left out, so the detail covers the same unlimited time as the list.
  if (!all_) {
    // The span as the date fields hold it now, checked like the filter's.
    std::wstring refusal;
    std::optional<db::SqlFilter> span = goods_package_count::DateSpan(
        OrderFilterControlText(FindCtrl(this, "#sndtime_begin")), OrderFilterControlText(FindCtrl(this, "#sndtime_end")),
        refusal);
    if (!span) {
      goods_package_count::Tell(nullptr, refusal);
      return true;
    }
    f = *span;
  }
  // The detail always narrows to one material. The shop, warehouse and courier choices come from
  // last_, while the dates above are read from the fields anew.
  f.AddEquals("t.PackageID", "PackageID", packageId);
  goods_package_count::AddChoiceIds(f, last_, "t.");
  MoneyUtils::OpenCommonDetailWindow(L"发货明细", {}, hwnd(), "goods_mgr_packagetrade_list", f.ToValue());
  return true;
}

// Export errors end as a message box over this window and do not leave the event handler.
void CGoodsPackageCountWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    goods_package_count::Tell(hwnd(), db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CGoodsPackageCountWindow);
