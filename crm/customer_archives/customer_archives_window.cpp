/*
 * Runs the customer list together with two lower lists, for the orders and the returns of the
 * current customer. Searches, the group and label trees and the blacklist filter all go through
 * PageList, which binds the main list to another named query. The lower lists load on demand:
 * LoadBottom fills just the panel in view and marks it with the customer's id, and a reload of the
 * main list removes the marks. Batch actions take the current and the ticked rows, write to the
 * database and then refresh.
 */
#include "crm/customer_archives/customer_archives_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "crm/common/customer_labels.h"
#include "crm/common/customer_rows.h"
#include "crm/common/customer_search.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/customer_condition.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_pages.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kArchivesNetworkError[] = L"网络错误，请重试";
constexpr char kAllKey[] = "customer_archives__customer_list";
// This key and the next serve twice: OnCreate attaches them to the lower lists without a customer,
// and LoadBottom binds them with one.
constexpr char kOrdersKey[] = "customer_archives__recent_trade_bycustomerid";
constexpr char kReturnsKey[] = "sellback__all_customerid";
constexpr char kOneKey[] = "customer_archives__customer_byid";

// Gives the table row an event belongs to, or an empty element when there are no parameters, no
// element, or an element that is not a row. Callers therefore have to test the result before use.
element ArchivesEventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

}  // namespace

namespace customer_archives {

// Translates the search drop-down's choice into a query key and a LIKE pattern. Cause 5, for
// example, takes entry 4 of the table, the search by telephone.
Search BuildSearch(int cause, const std::wstring& text) {
  static const char* const kKeys[] = {
      "customer_archives__filter_bynickname", "customer_archives__filter_bycustomername",
      "customer_archives__filter_byadr",      "customer_archives__filter_byremark",
      "customer_archives__filter_bytel",      "customer_archives__filter_bynoteinfo",
  };
  Search s;
  // Guards the table index below. An unknown cause returns the search at its defaults, and
  // OnSearch looks at the key before it uses it.
  if (cause < 1 || cause > 6) return s;
  s.key = kKeys[cause - 1];
  // Nicknames have a pattern builder of their own; the other five searches share the general one.
  if (cause == 1) {
    s.pattern = customer_search::NetNamePattern(text);
  } else {
    s.pattern = MakeLikePattern(text);
  }
  return s;
}

// Choices 1 and 2 select exactly that mark. Any other choice, 0 included, lists the customers that
// carry a mark of either kind, as 0 means unmarked.
db::SqlFilter BlackFilter(int choice) {
  db::SqlFilter f;
  if (choice == 1 || choice == 2)
    f.Add(" and cc.bBlack = :black", {{"black", db::SqlValue(choice)}});
  else
    f.Add(" and cc.bBlack != 0");
  return f;
}

// Sets one status for a list of nicknames in a single transaction: if the third update throws, the
// commit is never reached and the first two are not kept. Rows are matched by nickname and not by
// id, so customers who share a nickname change together.
void MarkBlackByNickNames(const std::vector<std::wstring>& nickNames, int status) {
  CTransactionGuard guard(CreateDbConnection());
  for (const std::wstring& nick : nickNames)
    ExecuteSql("update  g_customer_customerlist set bBlack = :b where NickName=:n1",
               {db::SqlValue(status), db::SqlValue(nick)});
  guard.Commit();
}

}  // namespace customer_archives

const WindowClassRegistration& CCrmCustomerArchivesWindow::Registration() {
  static const WindowClassRegistration r{"CrmCustomerArchivesWindow",
                                         "CCrmCustomerArchivesWindow",
                                         L"crm/customer_archives/customer_archives.html",
                                         L"客户档案",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCrmCustomerArchivesWindow::~CCrmCustomerArchivesWindow() {
  customers_ = orders_ = returns_ = element();
}

void CCrmCustomerArchivesWindow::OnCreate(void*) {
  customers_ = FindCtrl(this, "#customer_list");
  orders_ = FindCtrl(this, "#recent_order");
  returns_ = FindCtrl(this, "#returned");
  PageList(kAllKey);
  // The lower lists learn their query here but get no customer yet; the first row click supplies
  // one.
  if (orders_) orders_.xcall("attach", {json::value(kOrdersKey)});
  if (returns_) returns_.xcall("attach", {json::value(kReturnsKey)});
  // LoadBottom chooses its list by this name, so it has to agree with the tab that is open at the
  // start. OnBottomTab changes it later.
  shownPanel_ = L"recent_order";
  LoadFieldCaptions();
}

// Binds the main list to a named query, with the value as an argument when one is given. An
// undefined value is left out of the call. A failure is recognised by a nonzero "code" in the
// result map; a result without a code counts as success.
void CCrmCustomerArchivesWindow::PageList(const char* key, const json::value& value) {
  if (!customers_) return;
  std::vector<json::value> args{json::value(key)};
  if (!value.is_undefined()) args.push_back(value);
  json::value result;
  customers_.xcall("page_bind", args, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(true, kArchivesNetworkError, hwnd());
}

void CCrmCustomerArchivesWindow::LoadFieldCaptions() {
  std::vector<std::pair<int, std::wstring>> fields;
  try {
    // The names are gathered first and put into the headers afterwards, so an error halfway
    // through the rows leaves every header as it was.
    ForEachServerRow("SELECT UdfID,UdfName FROM g_cfg_user_defined_field WHERE UdfClass='1' AND bUsed=1",
                     [&](const soci::row& r) {
                       fields.emplace_back(static_cast<int>(db::CellInt(r, 0)),
                                           qv::Utf8ToWide(db::CellText(r, 1)));
                       return true;
                     });
  } catch (const std::exception&) {
    ShowMessage(true, L"加载自定义属性失败!", hwnd());
    return;
  }
  if (!customers_) return;
  for (const auto& [id, name] : fields) {
    // The last two digits of the id give the column: an id of 103 names the header
    // UserDefineField3, while 107 gives 7 and is passed over.
    const int n = id % 100;
    if (n < 1 || n > 6) continue;
    if (element th = customers_.find_first(L"[hf='UserDefineField" + std::to_wstring(n) + L"']"))
      th.set_text(name);
  }
}

// The one selected row, or an empty element. Ticked rows are a separate matter and come from
// MarkedRows.
element CCrmCustomerArchivesWindow::CurrentRow() const {
  return customers_ ? customers_.find_first(L"tr:checked") : element();
}

// Loads the customer's records into the lower list in view and leaves the hidden one alone. With
// customer 12 selected, opening the returns tab loads the returns of 12; going back to the orders
// of 12 needs no query, because that list still carries the mark 12.
void CCrmCustomerArchivesWindow::LoadBottom(int customerId) {
  if (customerId <= 0) return;
  element list;
  const char* key = nullptr;
  if (shownPanel_ == L"recent_order") {
    list = orders_, key = kOrdersKey;
  } else if (shownPanel_ == L"returned") {
    list = returns_, key = kReturnsKey;
  }
  // A panel name that matches neither list leaves the element empty and ends here as well.
  if (!list || list.get_attribute_int(L"loaded", 0) == customerId) return;
  list.set_attribute(L"loaded", std::to_wstring(customerId));
  list.xcall("bind", {json::value(key), json::value(customerId)});
}

bool CCrmCustomerArchivesWindow::OnRowClick(const element&, void* params) {
  const element row = ArchivesEventRow(params);
  // A click beside the rows gives id 0, which LoadBottom ignores, so the lower lists keep what
  // they show.
  LoadBottom(row ? row.get_attribute_int(L"rec_id", 0) : 0);
  return true;
}

bool CCrmCustomerArchivesWindow::OnBottomTab(const element&, void* params) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he;
  // An element without a panel name is no tab of ours; returning false lets the event travel on.
  if (!tab || !tab.has_attribute(L"panel")) return false;
  // Stored before LoadBottom runs, since that reads it. With no row selected the panel is merely
  // remembered, and the next row click fills it.
  shownPanel_ = tab.get_attribute(L"panel", L"");
  const element row = CurrentRow();
  LoadBottom(row ? row.get_attribute_int(L"rec_id", 0) : 0);
  return true;
}

// The reload emptied both lower lists; their marks must not claim a customer still.
bool CCrmCustomerArchivesWindow::OnListReloaded(const element&) {
  if (orders_) orders_.remove_attribute(L"loaded");
  if (returns_) returns_.remove_attribute(L"loaded");
  // False, because this handler only tidies up: the event still reaches the base class.
  return false;
}

bool CCrmCustomerArchivesWindow::OnRowDblClick(const element&, void*) {
  OpenCustomer();
  return true;
}

// The saved customer is read back into its own row: a reload would lose the row, and
// with it the new number the viewing log names.
void CCrmCustomerArchivesWindow::OpenCustomer() {
  element row = CurrentRow();
  if (!row) return;
  customer_rows::EditRow(this, row, row.get_attribute_int(L"rec_id", 0), "CrmCustomerDetailWindow", kOneKey,
                         {L"客户档案点击修改", L"客户档案修改(新)"});
}

bool CCrmCustomerArchivesWindow::OnOrderDblClick(const element&) {
  customer_rows::OpenCheckedOrder(this, orders_);
  return true;
}

void CCrmCustomerArchivesWindow::OnNew() {
  // A null parameter opens the detail window without a customer. The list is refreshed only when
  // the window returns 1.
  if (RunWindowModalByName("CrmCustomerDetailWindow", hwnd(), nullptr, nullptr) == 1 && customers_)
    customers_.xcall("refresh", {});
}

void CCrmCustomerArchivesWindow::OnModify() {
  const element row = CurrentRow();
  if (!row) return ShowMessage(true, L"请选择要修改的客户档案", hwnd());
  int customerId = row.get_attribute_int(L"rec_id", 0);
  if (customerId <= 0) return;
  // The window gets the address of a local variable, which is valid because the modal call returns
  // before the variable goes away. Here the whole list is refreshed, whereas OpenCustomer updates
  // just the one row.
  if (RunWindowModalByName("CrmCustomerDetailWindow", hwnd(), &customerId, nullptr) == 1 && customers_)
    customers_.xcall("refresh", {});
}

void CCrmCustomerArchivesWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return ShowMessage(true, L"请输入搜索条件", hwnd());
  const customer_archives::Search s =
      customer_archives::BuildSearch(GetCtrlInt(this, "#search_cause", 0), text);
  // A cause without a query leaves the list unchanged.
  if (s.key) PageList(s.key, json::value(s.pattern));
}

void CCrmCustomerArchivesWindow::OnAdvancedSearch() {
  db::SqlFilter filter;
  // A cancelled dialog and an empty condition both leave the list alone; an empty filter would not
  // narrow anything.
  if (!CrmUtils::RunAdvancedSearch(hwnd(), filter) || filter.empty()) return;
  PageList("customer_archives__filter_manual", filter.ToValue());
}

void CCrmCustomerArchivesWindow::OnSearchCancel() {
  PageList(kAllKey);
}

void CCrmCustomerArchivesWindow::OnExport() {
  try {
    ListExport::ExportListData(customers_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CCrmCustomerArchivesWindow::OnGroup(const element& tree) {
  const int classId = ElementValueInt(tree, -1);
  // The value -1 shows every customer, and it is also the default when the tree has no value.
  if (classId == -1) return PageList(kAllKey), true;
  std::wstring data;
  try {
    // The lambda stores the text and then returns false, as one class has one row. When the class
    // no longer exists, the data stays empty and goes to the conversion below like that.
    ForEachServerRow("select data from g_cfg_customerclass where ClassID=:p1;",
                     [&](const soci::row& r) { return data = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {classId});
  } catch (const std::exception&) {
    ShowMessage(true, kArchivesNetworkError, hwnd());
    return true;
  }
  // The saved rows, not the stored statement text, say who is in the group.
  db::SqlFilter filter;
  if (!CrmUtils::GroupFilterFromData(data, filter)) {
    // The list still shows its previous rows after this message, since PageList has not been
    // called.
    ShowMessage(true, L"获得分组信息失败,请重新打开该界面!", hwnd());
    return true;
  }
  PageList("customer_archives__customer_list_byclass", filter.ToValue());
  return true;
}

bool CCrmCustomerArchivesWindow::OnFlag(const element& tree) {
  // Here the default is 0 and not -1, so a tree without a value is queried as label 0 and is not
  // mistaken for "show all".
  const int classId = ElementValueInt(tree, 0);
  if (classId == -1) return PageList(kAllKey), true;
  PageList("customer_archives__customer_list_byflag", json::value(classId));
  return true;
}

void CCrmCustomerArchivesWindow::OnBlackFilter() {
  // An unset drop-down reads as 0, which BlackFilter turns into "either mark".
  PageList("customer_archives__customer_list_byblack",
           customer_archives::BlackFilter(GetCtrlInt(this, "#sel_cat", 0)).ToValue());
}

bool CCrmCustomerArchivesWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmCustomerArchivesWindow;
  // Double-clicking a row and the detail menu item lead to the same handler, so both ways of
  // opening a customer end in the same row update.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", int(kListReloadedEvent), &W::OnListReloaded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_detail", MENU_ITEM_CLICK, &W::OpenCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#recent_order", TABLE_ROW_DBL_CLICK, &W::OnOrderDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mod", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_advanced_search", BUTTON_CLICK, &W::OnAdvancedSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_excel", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wgt_class", SELECT_SELECTION_CHANGED, &W::OnGroup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wgt_flag", SELECT_SELECTION_CHANGED, &W::OnFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnBlackFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnBottomTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_group_add", BUTTON_CLICK, &W::OnGroupAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_group_modify", BUTTON_CLICK, &W::OnGroupModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_group_delete", BUTTON_CLICK, &W::OnGroupDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_flag_add", BUTTON_CLICK, &W::OnFlagAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_flag_modify", BUTTON_CLICK, &W::OnFlagModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_flag_delete", BUTTON_CLICK, &W::OnFlagDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_modify_classname", MENU_ITEM_CLICK, &W::OnBatchFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_toblacklist", MENU_ITEM_CLICK, &W::OnToBlacklist),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_toready", MENU_ITEM_CLICK, &W::OnToReady),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_outblack", MENU_ITEM_CLICK, &W::OnOutBlack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_group_sms", MENU_ITEM_CLICK, &W::OnGroupSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnMail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#recomputer", MENU_ITEM_CLICK, &W::OnRecompute),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

// Joins the selected row with the ticked ones, so a menu action works without any tick. It also
// means that the selected row takes part when only other rows are ticked.
std::vector<element> CCrmCustomerArchivesWindow::MarkedRows() const {
  return customers_ ? customers_.select_all(L"tr:checked,tr[check=1]") : std::vector<element>();
}

void CCrmCustomerArchivesWindow::RefreshTree(const char* selector) {
  if (const element tree = FindCtrl(this, selector)) tree.xcall("refresh", {});
}

void CCrmCustomerArchivesWindow::OnGroupAdd() {
  // The tree is reloaded just when the dialog reports success.
  if (CrmUtils::EditClassSearch(0, 3, hwnd())) RefreshTree("#wgt_class");
}

void CCrmCustomerArchivesWindow::OnGroupModify() {
  const int id = GetCtrlInt(this, "#wgt_class", 0);
  // Rejects the tree's "all" node and an empty choice alike, as neither is a stored group.
  if (id <= 0) return ShowMessage(true, L"请选择要修改的分组!", hwnd());
  if (CrmUtils::EditClassSearch(id, 2, hwnd())) RefreshTree("#wgt_class");
}

void CCrmCustomerArchivesWindow::OnGroupDelete() {
  const int id = GetCtrlInt(this, "#wgt_class", 0);
  if (id <= 0) return ShowMessage(true, L"请选择要删除的分组!", hwnd());
  try {
    ExecuteSql("delete from g_cfg_customerclass where ClassID=:p1", {db::SqlValue(id)});
  } catch (const std::exception&) {
    return ShowMessage(true, kArchivesNetworkError, hwnd());
  }
  // The tree drops the deleted group, and the list goes back to all customers because it may have
  // been showing that very group.
  RefreshTree("#wgt_class");
  PageList(kAllKey);
  ShowMessage(false, L"删除成功!", hwnd());
}

namespace {

// One description shared by the add, rename and delete handlers below, so title, confirmation and
// error text stay the same for all three.
const customer_labels::Kind kCustomerLabel{1, L"客户标签", L"确认删除该客户标签？（客户档案中相应的标签数据将置空）",
                                           kArchivesNetworkError};

}  // namespace

void CCrmCustomerArchivesWindow::OnFlagAdd() {
  if (customer_labels::Add(hwnd(), kCustomerLabel)) RefreshTree("#wgt_flag");
}

void CCrmCustomerArchivesWindow::OnFlagModify() {
  // False ends the handler with neither a refresh nor the success message.
  if (!customer_labels::Rename(hwnd(), kCustomerLabel, GetCtrlInt(this, "#wgt_flag", 0))) return;
  RefreshTree("#wgt_flag");
  ShowMessage(false, L"修改成功!", hwnd());
}

void CCrmCustomerArchivesWindow::OnFlagDelete() {
  if (!customer_labels::Delete(hwnd(), kCustomerLabel, GetCtrlInt(this, "#wgt_flag", 0))) return;
  RefreshTree("#wgt_flag");
  // Customers may have lost their label, and the list may have been filtered by it, so it is bound
  // afresh to all of them.
  PageList(kAllKey);
}

void CCrmCustomerArchivesWindow::OnBatchFlag() {
  std::vector<int> ids;
  if (customers_)
    for (const element& row : customers_.select_all(L"tr[check=1], tr:checked"))
      ids.push_back(row.get_attribute_int(L"rec_id", 0));
  if (ids.empty()) return ShowMessage(true, L"请选择要修改标签的客户!", hwnd());
  int classId = 0;
  // Leaving the prompt without a choice changes nothing.
  if (!PromptSelect(classId, L"请选择客户标签:", hwnd(), L"修改客户标签", 0, 4,
                    L"customer_archives__get_flag_classname", 0))
    return;
  db::SqlFilter f;
  // The ids become part of the filter's text, which the update and the check after a lost reply
  // both use, so both speak of the same customers.
  f.AddIdList("CustomerID", ids);
  // One statement that sets one value: a lost reply is read back by the customers
  // holding the label, a refusal is the server's, not the network's.
  const db::GuardedResult r = db::GuardedChange(
      "customer label",
      [&] {
        // The TRUE gives the filter's leading AND something to follow.
        ExecuteSql("update  g_customer_customerlist set ClassID = :ClassID where TRUE" + f.text(),
                   {db::SqlValue(classId)});
      },
      [&] {
        long long labelled = 0;
        ForEachServerRow("SELECT COUNT(*) FROM g_customer_customerlist WHERE ClassID = :ClassID" + f.text(),
                         [&](const soci::row& row) { return labelled = db::CellInt(row, 0), false; },
                         {db::SqlValue(classId)});
        // The change counts as done when all chosen customers hold the label: with three ids a
        // count of 3 confirms it and a count of 2 does not. Customers who held it before count
        // too, which is harmless, as the end state is the same.
        return labelled == static_cast<long long>(ids.size());
      });
  const change_outcome::Told told = change_outcome::Tell(
      hwnd(), r, {L"修改成功!", L"网络中断，客户标签未修改，已重新连接，请重试", L"数据库操作失败", true});
  // An unknown outcome refreshes as well, so the rows show what the database really holds.
  if (told != change_outcome::Told::kNotDone && customers_) customers_.xcall("refresh", {});
}

// Gives all marked rows one blacklist status. With refreshAlways false, an empty selection ends at
// once and a failed write leaves the list as it is; with it true, the list is refreshed in both
// cases.
void CCrmCustomerArchivesWindow::MarkBlack(int status, bool refreshAlways) {
  std::vector<std::wstring> nicks;
  // The nickname comes from the row because the update matches customers by nickname.
  for (const element& row : MarkedRows()) nicks.push_back(row.get_attribute(L"data-NickName", L""));
  if (nicks.empty() && !refreshAlways) return;
  bool failed = false;
  if (!nicks.empty()) {
    try {
      customer_archives::MarkBlackByNickNames(nicks, status);
    } catch (const std::exception&) {
      failed = true;
      ShowMessage(true, L"数据库操作失败", hwnd());
    }
  }
  if ((!failed || refreshAlways) && customers_) customers_.xcall("refresh", {});
}

// The three menu items differ in the status they store: 2, 1, or 0 to take the mark away.
// BlackFilter's choices 1 and 2 look for the same numbers.
void CCrmCustomerArchivesWindow::OnToBlacklist() { MarkBlack(2, true); }
void CCrmCustomerArchivesWindow::OnToReady() { MarkBlack(1, false); }
void CCrmCustomerArchivesWindow::OnOutBlack() { MarkBlack(0, false); }

void CCrmCustomerArchivesWindow::OnWangwang() {
  const std::vector<element> rows = MarkedRows();
  if (rows.empty()) return;
  // A chat concerns one customer, so just the first of the marked rows counts, however many are
  // ticked.
  const std::wstring nick = rows.front().get_attribute(L"data-NickName", L"");
  if (nick.empty()) return ShowMessage(true, L"旺旺号为空!", hwnd());
  if (!CrmUtils::OpenWangwangChat(nick, nullptr)) ShowMessage(true, L"打开聊天框失败!", hwnd());
}

void CCrmCustomerArchivesWindow::OnQq() {
  const std::vector<element> rows = MarkedRows();
  if (rows.empty()) return;
  const std::wstring qq = rows.front().get_attribute(L"data-QQ", L"");
  if (qq.empty()) return ShowMessage(true, L"QQ号为空!", hwnd());
  if (!CrmUtils::OpenQqChat(qq, nullptr)) ShowMessage(true, L"打开聊天框失败!", hwnd());
}

void CCrmCustomerArchivesWindow::OnSms() {
  const element row = CurrentRow();
  // Uses the selected row alone and ignores ticks; OnGroupSms is the one that serves several
  // customers.
  if (row) CrmUtils::OpenSmsSendSimple(hwnd(), row.get_attribute(L"data-Tel", L""), L"");
}

void CCrmCustomerArchivesWindow::OnGroupSms() {
  std::vector<std::wstring> phones;
  for (const element& row : MarkedRows()) phones.push_back(row.get_attribute(L"data-Tel", L""));
  // The list is empty only when no row is marked, since each marked row adds an entry.
  if (phones.empty()) return ShowMessage(true, L"请选择要发短信的用户", hwnd());
  CrmUtils::OpenSmsSendToPhones(7, hwnd(), phones);
}

void CCrmCustomerArchivesWindow::OnMail() {
  std::vector<int> ids;
  if (customers_)
    for (const element& row : customers_.select_all(L"tr[check=1], tr:checked"))
      ids.push_back(row.get_attribute_int(L"rec_id", 0));
  if (ids.empty()) return ShowMessage(true, L"请选择要联系的客户!", hwnd());
  // Hands over customer ids and not addresses, unlike the group message above, which passes the
  // phone numbers from the rows.
  CrmUtils::OpenMailSendToCustomers(hwnd(), 0, ids);
}

void CCrmCustomerArchivesWindow::OnSeeTel() {
  if (const element row = CurrentRow()) TradeUtils::ShowCustomerPhone(hwnd(), row.get_attribute(L"data-Tel", L""));
}

void CCrmCustomerArchivesWindow::OnRecompute() {
  const element row = CurrentRow();
  if (!row) return;
  int customerId = row.get_attribute_int(L"rec_id", 0);
  // The id goes by address to a modal window and stays valid until it closes. Only result 1 leads
  // to a refresh.
  if (RunWindowModalByName("CustomerReCoumputer", hwnd(), &customerId, nullptr) == 1 && customers_)
    customers_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CCrmCustomerArchivesWindow);
