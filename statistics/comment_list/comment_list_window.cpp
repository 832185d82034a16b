/*
 * Builds the rating query behind a filterable list and acts on the row checked or double-clicked
 * in it. A search runs from the page's controls through a plain input struct to a checked period
 * and then a parameterised filter, which is bound to the list through sta_log::PageBind. A refusal
 * text stops the search before any query is made. The contact and service case commands start from
 * the checked row and read what they need from its attributes; only the phone number needs a
 * query. The list handle is looked up once on creation, so that must run before any other handler.
 */
#include "statistics/comment_list/comment_list_window.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "orders/common/platform_order_list.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

// The static local is made on the first call and lives until the program ends, so callers may keep
// the reference.
const WindowClassRegistration& CCommentListWindow::Registration() {
  static const WindowClassRegistration r{"CommentListWindow",
                                         "CCommentListWindow",
                                         L"statistic/sta_comment/comment_list.html",
                                         L"评价查询",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCommentListWindow::~CCommentListWindow() {
  list_ = element();
}

// Both ends are inclusive, which is why a whole day is passed as 00:00:00 to 23:59:59. The
// parameter names are fixed, so add this condition only once to a statement. The column prefix sc
// must be an alias in the statement it is bound to.
db::SqlFilter CCommentListWindow::PeriodFilter(const std::string& begin, const std::string& end) {
  db::SqlFilter f;
  f.Add(" AND sc.CreateTime>=:comment_begin AND sc.CreateTime<=:comment_end",
        {{"comment_begin", db::SqlValue(begin)}, {"comment_end", db::SqlValue(end)}});
  return f;
}

// Each refusal is written with a comma expression: it sets the text, then returns out with begin
// and end still empty. Callers must therefore test refusal before using either moment.
CCommentListWindow::Period CCommentListWindow::ParsePeriod(const std::wstring& dateBegin,
                                                           const std::wstring& timeBegin,
                                                           const std::wstring& dateEnd,
                                                           const std::wstring& timeEnd) {
  Period out;
  // Two blank times mean no period was chosen, while a single blank one means it is incomplete, so
  // the two cases get different messages. A date or time that does not parse is also reported as
  // incomplete.
  const bool noBegin = Trim(timeBegin).empty(), noEnd = Trim(timeEnd).empty();
  if (noBegin && noEnd) return out.refusal = L"请选择要筛选的时间段!", out;
  if (noBegin || noEnd) return out.refusal = L"时间段不完全!", out;
  const auto begin = ParseFilterDateTime(Trim(dateBegin) + L" " + Trim(timeBegin));
  const auto end = ParseFilterDateTime(Trim(dateEnd) + L" " + Trim(timeEnd));
  if (!begin || !end) return out.refusal = L"时间段不完全!", out;
  // Whole moments are compared: 10:00 to 09:00 days later is a period, a reversed date is not.
  if (*end < *begin) return out.refusal = L"开始时间不能大于结束时间!", out;
  // Equal moments get this far, so a period of a single second is accepted. The comparison above
  // is on zero-padded text, where text order is time order: "2024-03-01 10:00:00" sorts before
  // "2024-03-02 09:00:00".
  out.begin = *begin;
  out.end = *end;
  return out;
}

// The period is mandatory and checked first, so a refused filter carries no conditions at all.
// Every other input is optional and adds a condition only when it is set.
CCommentListWindow::Filter CCommentListWindow::BuildFilter(const FilterInput& in) {
  Filter out;
  const Period p = ParsePeriod(in.dateBegin, in.timeBegin, in.dateEnd, in.timeEnd);
  if (p.refusal) return out.refusal = p.refusal, out;
  if (!in.nick.empty())
    out.filter.Add(" AND sc.CustomerName LIKE :comment_nick",
                   {{"comment_nick", db::SqlValue(qv::WideToUtf8(MakeLikePattern(in.nick)))}});
  const db::SqlFilter period = PeriodFilter(p.begin, p.end);
  out.filter.Add(period.text(), period.values());
  // Any level other than 1 or 2 adds nothing and so lists both kinds. The number itself never
  // enters the SQL, only one of two fixed texts.
  if (in.level == 1 || in.level == 2) out.filter.Add(in.level == 1 ? " AND RateLevel=1" : " AND RateLevel=2");
  // Only -1 means all; a status of 0 is a real value and does filter.
  if (in.status != -1)
    out.filter.Add(" AND sc.Status = :comment_status", {{"comment_status", db::SqlValue(in.status)}});
  if (!in.shops.empty()) out.filter.AddIdList("sc.ShopID", in.shops);
  return out;
}

void CCommentListWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#comment_list");
  // The page's date fields start empty: today is written here.
  SetCtrlText(this, "#comment_date_begin", GetDateText(0));
  SetCtrlText(this, "#comment_date_end", GetDateText(0));
  // The date is read back from the control and cut to its first ten characters, so "2024-03-05
  // 00:00:00" gives "2024-03-05". The first fill then covers that whole day without needing the
  // time fields.
  const auto day = ParseFilterDateTime(Trim(GetCtrlText(this, "#comment_date_begin")));
  if (!day) return;
  const std::string d = day->substr(0, 10);
  sta_log::PageBind(list_, "sta_comment_list_bylevel", {PeriodFilter(d + " 00:00:00", d + " 23:59:59").ToValue()});
}

bool CCommentListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCommentListWindow;
  // The empty last entry ends the table, so new events go above it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_showall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnPickCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#comment_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_servicescase", MENU_ITEM_CLICK, &W::OnNewCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnEmail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  // The window's own table is tried first; the base class sees only events that no entry handled.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The buyer is matched by the name text in the field, not by the picked customer's id, so a typed
// name filters just as a picked one does.
void CCommentListWindow::OnSearch() {
  FilterInput in;
  in.level = GetCtrlInt(this, "#sel_rate_level", 0);
  in.nick = GetCtrlText(this, "#customer_name");
  in.status = GetCtrlInt(this, "#com_status", -1);
  // Without the shop control the id list stays empty, which means no shop condition.
  if (const element shops = FindCtrl(this, "#sel_shoplist")) in.shops = OrderFilterIds(shops.get_value());
  in.dateBegin = OrderFilterControlText(FindCtrl(this, "#comment_date_begin"));
  in.timeBegin = OrderFilterControlText(FindCtrl(this, "#comment_time_begin"));
  in.dateEnd = OrderFilterControlText(FindCtrl(this, "#comment_date_end"));
  in.timeEnd = OrderFilterControlText(FindCtrl(this, "#comment_time_end"));
  const Filter f = BuildFilter(in);
  if (f.refusal) {
    ShowMessage(false, f.refusal, hwnd());
    return;
  }
  try {
    // A bind can fail by a true result or by an exception; both lead to the same message.
    if (sta_log::PageBind(list_, "sta_comment_list_bylevel", {f.filter.ToValue()}))
      ShowMessage(false, L"数据库错误", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
}

void CCommentListWindow::OnReset() {
  // 0 here and -1 for the status below are the values BuildFilter takes as "all".
  if (const element e = FindCtrl(this, "#sel_rate_level")) e.set_value(json::value(0));
  SetCtrlText(this, "#customer_name", L"");
  SetCtrlCaption(this, "#btn_select_customer", L"...");
  customerId_ = -1;
  if (const element e = FindCtrl(this, "#sel_shoplist")) e.xcall("unselectall", {});
  if (const element e = FindCtrl(this, "#com_status")) e.set_value(json::value(-1));
  sta_log::ResetToToday(this, "#comment_date_begin", "#comment_time_begin", "#comment_date_end", "#comment_time_end");
}

// A separate statement is bound without a filter, so the page's fields are neither read nor
// checked, and an incomplete period does not stop it.
void CCommentListWindow::OnShowAll() {
  sta_log::PageBind(list_, "sta_comment_list_all");
}

// The button is a toggle: while a customer is held, a click clears the name, caption and id
// together; otherwise it opens the customer list.
void CCommentListWindow::OnPickCustomer() {
  const element button = FindCtrl(this, "#btn_select_customer");
  if (customerId_ != -1) {
    SetCtrlText(this, "#customer_name", L"");
    SetCtrlCaption(this, "#btn_select_customer", L"...");
    customerId_ = -1;
    return;
  }
  // Disabled while the modal list is open so a second click cannot start another pick. Every path
  // from here on must enable it again.
  if (button) button.set_state(htmlayout::STATE_DISABLED);
  if (GetCtrlInt(this, "#customer_name", 0) != 0) {
    SetCtrlText(this, "#customer_name", L"");
    SetCtrlCaption(this, "#btn_select_customer", L"选择客户");
    if (button) button.set_state(0, htmlayout::STATE_DISABLED);
    return;
  }
  try {
    BasicTools::CustomerPickParams pick;
    pick.CustomerID = customerId_;
    // Only a result of 1 counts as a pick; anything else leaves the name, caption and id as they
    // were.
    if (RunWindowModalByName("CrmCustomerListWindow", hwnd(), &pick, nullptr) == 1) {
      customerId_ = pick.CustomerID;
      std::string nick;
      ForEachServerRow(
          "SELECT NickName FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
          [&](const soci::row& r) {
            nick = db::CellText(r, 0);
            // Returning false ends the read after the first row.
            return false;
          },
          {db::SqlValue(customerId_)});
      SetCtrlText(this, "#customer_name", qv::Utf8ToWide(nick));
      SetCtrlCaption(this, "#btn_select_customer", L"清除");
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // Placed after the catch so that a cancelled pick and a failed query also enable the button. The
  // second argument of set_state names the bits to clear.
  if (button) button.set_state(0, htmlayout::STATE_DISABLED);
}

// Returns true even when no row was hit or the row has no customer, so the event counts as
// handled. The detail window gets the id by address.
bool CCommentListWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row) return true;
  customerId_ = WholeIntAttr(row, L"data-CustomerID", 0);
  if (customerId_ > 0) RunWindowModalByName("CrmCustomerDetailWindow", hwnd(), &customerId_, L"客户详细");
  return true;
}

// Gives an empty element when there is no list or no checked row, so each caller tests the result
// before reading attributes.
element CCommentListWindow::CheckedRow() const {
  return list_ ? list_.find_first(L"tr:checked") : element();
}

void CCommentListWindow::OnNewCase() {
  const element row = CheckedRow();
  if (!row) {
    ShowMessage(false, L"请选择要新建事务的订单！", hwnd());
    return;
  }
  // An attribute that is missing from the row is passed on as 0.
  SalesServiceUtils::OpenNewServiceCase(hwnd(), WholeIntAttr(row, L"rec_id", 0),
                                        WholeIntAttr(row, L"data-CustomerID", 0));
}

void CCommentListWindow::OnWangwang() {
  const element row = CheckedRow();
  if (!row) return;
  const std::wstring nick = row.get_attribute(L"data-NickName", L"");
  if (nick.empty()) return ShowMessage(false, L"旺旺名为空!", hwnd());
  CrmUtils::OpenWangwangChat(nick, nullptr);
}

void CCommentListWindow::OnQq() {
  const element row = CheckedRow();
  if (!row) return;
  const std::wstring qq = row.get_attribute(L"data-QQ", L"");
  if (qq.empty()) return ShowMessage(false, L"QQ号为空!", hwnd());
  CrmUtils::OpenQqChat(qq, nullptr);
}

void CCommentListWindow::OnSms() {
  const element row = CheckedRow();
  if (!row) return;
  // The row carries no number: the customer's is read when chosen, none without one.
  std::string tel;
  const int customerId = WholeIntAttr(row, L"data-CustomerID", 0);
  // Without a customer id no query is made and the SMS window opens with an empty number. A failed
  // query differs: it shows an error and opens nothing.
  if (customerId > 0) {
    try {
      ForEachServerRow(
          "SELECT IFNULL(Tel,'') FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
          [&](const soci::row& r) {
            tel = db::CellText(r, 0);
            return false;
          },
          {db::SqlValue(customerId)});
    } catch (const std::exception&) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
      return;
    }
  }
  CrmUtils::OpenSmsSendSimple(hwnd(), qv::Utf8ToWide(tel), L"");
}

void CCommentListWindow::OnEmail() {
  const element row = CheckedRow();
  if (!row) return;
  const std::wstring mail = row.get_attribute(L"data-Email", L"");
  if (mail.empty()) return ShowMessage(false, L"邮箱地址为空!", hwnd());
  CrmUtils::OpenMailSendToAddress(mail, 0, hwnd());
}

// Only the list is handed over, so filter fields edited since the last search are not applied
// here.
void CCommentListWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

QV_REGISTER_WINDOW(CCommentListWindow);
