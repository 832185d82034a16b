/*
 * Shows the money log in one list, either whole or narrowed by a filter, and opens the bill behind
 * a row. OnCreate finds the list element that the other methods share through list_, and those
 * that need it do nothing when the page has none. OnFilter turns the controls into an
 * OrderFilterWhere and binds the list with it, while OnShowAll binds without conditions. Double
 * click and menu both end in OpenSource, which maps the row's bill kind to a document kind.
 */
#include "money/money_log_detail/money_log_detail_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/money_entry_form.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMoneyLogDetailWindow::Registration() {
  static const WindowClassRegistration r{"MoneyLogDetailWindow",
                                         "CMoneyLogDetailWindow",
                                         L"statistic/sta_log_mgr/money_log_detail.html",
                                         L"账款日志",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyLogDetailWindow::~CMoneyLogDetailWindow() = default;

// The two numberings follow different orders, so a bill kind can't be passed on as it is: 3
// becomes 7 and 5 becomes 6. Kind 6 and unlisted values give 0, which OpenSource reports as having
// no window.
int CMoneyLogDetailWindow::DocumentKind(int billType) {
  switch (billType) {
    case 1: return 8;
    case 2: return 10;
    case 3: return 7;
    case 4: return 11;
    case 5: return 6;
    case 7: return 9;
    default: return 0;
  }
}

void CMoneyLogDetailWindow::OnCreate(void*) {
  // Has to precede OnShowAll, which returns at once while list_ is empty.
  list_ = FindCtrl(this, "#log_list");
  // The first list is unfiltered. The dates set below are only a proposal that takes effect when
  // the filter button is pressed.
  OnShowAll();
  const std::wstring today = GetTodayText();
  // The first eight characters are the year and month with their dashes, so 2024-05-17 gives
  // 2024-05-01.
  if (element begin = FindCtrl(this, "#date_reg_begin")) begin.set_value(json::value(today.substr(0, 8) + L"01"));
  if (element end = FindCtrl(this, "#date_reg_end")) end.set_value(json::value(today));
  // An empty time would mean the start of the day and cut the last day off, so the end is set to
  // its last second.
  if (element t = FindCtrl(this, "#time_reg_end")) t.set_value(json::value(L"23:59:59"));
}

bool CMoneyLogDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyLogDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_src_detail", MENU_ITEM_CLICK, &W::OnViewSource),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#log_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyLogDetailWindow::OnShowAll() {
  if (!list_) return;
  // An empty text means the bind succeeded; anything else is the message to show.
  if (const std::wstring failed = BindFailureText(PageBind(list_, "sta_money_log_all")); !failed.empty())
    money_entry::Say(this, failed);
}

void CMoneyLogDetailWindow::OnFilter() {
  const std::wstring beginDate = Trim(OrderFilterControlText(FindCtrl(this, "#date_reg_begin")));
  const std::wstring endDate = Trim(OrderFilterControlText(FindCtrl(this, "#date_reg_end")));
  // True when just one of the two dates is filled. Two blank dates are allowed and simply add no
  // time condition.
  if (beginDate.empty() != endDate.empty()) return money_entry::Say(this, L"日志时间填写不完整!");
  OrderFilterWhere w;
  if (!beginDate.empty()) {
    // Dates with their times, parsed and bound; an empty time is the start of the day.
    std::string b, e;
    // Parsing can stop in two ways: an OrderFilterStop brings its own message, and an empty result
    // is caught by the test after the block. Either way the list keeps its present rows.
    try {
      b = OrderFilterDateAndTime(beginDate, OrderFilterControlText(FindCtrl(this, "#time_reg_begin")));
      e = OrderFilterDateAndTime(endDate, OrderFilterControlText(FindCtrl(this, "#time_reg_end")));
    } catch (const OrderFilterStop& stop) {
      return money_entry::Say(this, stop.text);
    }
    if (b.empty() || e.empty()) return money_entry::Say(this, L"时间格式不正确!");
    OrderFilterRange(w, "ml.CreateTime", b, e);
  }
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  // Trim serves only to see whether there is anything to search for; the text itself goes on with
  // its blanks. Backslashes are escaped before the LIKE pattern is built, and the conversions are
  // there because that step works on UTF-8.
  if (!Trim(text).empty())
    w.Bind(" AND LogDetail LIKE ? ",
           db::SqlValue(qv::WideToUtf8(MakeLikePattern(qv::Utf8ToWide(EscapeLikeBackslash(qv::WideToUtf8(text)))))));
  const std::vector<int> operators = OrderFilterIds(GetCtrlValue(this, "#sel_operator"));
  if (!operators.empty()) {
    std::string ids;
    // The ids 3, 8 and 12 become "3,8,12". They are joined into the SQL as text, which is
    // acceptable because they are integers and can't carry any other characters into the
    // statement.
    for (int id : operators) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    w.Code(" AND ml.Operator IN(" + ids + ") ");
  }
  const int src = GetCtrlInt(this, "#sel_src", -1);
  if (src != -1) w.Bind(" AND BillType=? ", db::SqlValue(src));
  // Tested only after the inputs, so a wrong date is still reported on a page without a list.
  if (!list_) return;
  if (const std::wstring failed = BindFailureText(PageBind(list_, "sta_money_log_filter", w.filter().ToValue()));
      !failed.empty())
    money_entry::Say(this, failed);
}

// Sets the controls only. The rows stay as they are until the user filters or asks for the whole
// log.
void CMoneyLogDetailWindow::OnReset() {
  SetCtrlText(this, "#search_text", L"");
  if (element op = FindCtrl(this, "#sel_operator")) op.set_value(json::value(-1));
  const std::wstring today = GetTodayText();
  if (element begin = FindCtrl(this, "#date_reg_begin")) begin.set_value(json::value(today.substr(0, 8) + L"01"));
  if (element end = FindCtrl(this, "#date_reg_end")) end.set_value(json::value(today));
  SetCtrlInt(this, "#sel_src", -1);
}

bool CMoneyLogDetailWindow::OnRowDblClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event may come from a cell inside the row, so the search climbs to the enclosing tr. It
  // can find none, which is why row is tested again before use.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (row && !row.test(L".header")) OpenSource(row);
  return true;
}

void CMoneyLogDetailWindow::OnViewSource() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (row) OpenSource(row);
}

// A row of type 5 and id 42 opens document kind 6 with id 42. Attributes that give no positive
// number are refused before the kind is looked up, so the two messages tell a bad row from a kind
// without a window.
void CMoneyLogDetailWindow::OpenSource(const element& row) {
  const int type = TradeBatch::LeadingIntAttr(row, L"data-BillType");
  const int id = TradeBatch::LeadingIntAttr(row, L"data-BillID");
  if (type <= 0 || id <= 0) return money_entry::Say(this, L"无效的来源或类型!");
  const int kind = DocumentKind(type);
  if (kind == 0) return money_entry::Say(this, L"未找到该对应界面!");
  BasicTools::OpenDocumentByType(kind, hwnd(), id);
}

void CMoneyLogDetailWindow::OnExport() {
  if (!list_) return;
  // An exception from the export is turned into a message here, so it doesn't leave the event
  // handler.
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    money_entry::Say(this, db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CMoneyLogDetailWindow);
