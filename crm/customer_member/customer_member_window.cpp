#include "crm/customer_member/customer_member_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "crm/common/customer_labels.h"
#include "crm/common/customer_rows.h"
#include "crm/customer_archives/customer_archives_window.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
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

constexpr wchar_t kMemberNetworkError[] = L"网络错误，请重试";
constexpr char kMemberAllKey[] = "customer_member_all_init";
constexpr char kMemberWhereKey[] = "customer_member_all";
constexpr char kMemberOneKey[] = "customer_member_onebyid";
constexpr char kMemberLogKey[] = "customer_member_log";
constexpr char kMemberOrdersKey[] = "customer_archives__recent_trade_bycustomerid";
constexpr char kMemberReturnsKey[] = "sellback__all_customerid";

element MemberEventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

customer_member::Search MemberWhere(const db::SqlFilter& f) {
  return {kMemberWhereKey, f.ToValue()};
}

}  // namespace

namespace customer_member {

Search BuildSearch(int cause, const std::wstring& text) {
  const std::string trimmed = qv::WideToUtf8(Trim(text));
  db::SqlFilter f;
  switch (cause) {
    case 7:
      return MemberWhere(f.AddEquals("m.MemberNO", "MemberNO", db::SqlValue(trimmed)));
    case 1: {
      // Net names hold "%" and "_" often: taken literally, blanks joining words.
      std::wstring pattern = qv::Utf8ToWide(db::SqlFilter::EscapeLike(trimmed));
      ReplaceAll(L" ", L"%", pattern);
      return MemberWhere(f.Add(" AND cc.NickName LIKE :NickName", {{"NickName", db::SqlValue(pattern + L"%")}}));
    }
    case 2:
    case 3:
    case 4:
    case 5: {
      static const char* const kColumns[] = {"cc.CustomerName", "cc.Adr", "cc.Remark", "cc.Tel"};
      return MemberWhere(f.Add(std::string(" AND ") + kColumns[cause - 2] + " LIKE :kw",
                         {{"kw", db::SqlValue(MakeLikePattern(text))}}));
    }
    case 6:
      return {"customer_member_bynoteinfo", json::value(MakeLikePattern(text))};
    default:
      return {kMemberAllKey, json::value()};
  }
}

Search TreeFilter(bool level, int id) {
  if (id == -1) return {kMemberAllKey, json::value()};
  db::SqlFilter f;
  return MemberWhere(level ? f.Add(" AND m.LevelID = :LevelID", {{"LevelID", db::SqlValue(id)}})
                     : f.Add(" AND m.MemberClassID = :MemberClassID", {{"MemberClassID", db::SqlValue(id)}}));
}

}  // namespace customer_member

const WindowClassRegistration& CCrmCustomerMemberWindow::Registration() {
  static const WindowClassRegistration r{"CrmCustomerMemberWindow",
                                         "CCrmCustomerMemberWindow",
                                         L"crm/customer_archives/customer_member.html",
                                         L"会员管理",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCrmCustomerMemberWindow::~CCrmCustomerMemberWindow() {
  members_ = orders_ = returns_ = log_ = flags_ = element();
}

void CCrmCustomerMemberWindow::OnCreate(void*) {
  members_ = FindCtrl(this, "#customer_list");
  orders_ = FindCtrl(this, "#recent_order");
  returns_ = FindCtrl(this, "#returned");
  log_ = FindCtrl(this, "#member_log");
  flags_ = FindCtrl(this, "#wgt_flag");
  PageList({kMemberAllKey, json::value()});
  if (orders_) orders_.xcall("attach", {json::value(kMemberOrdersKey)});
  if (returns_) returns_.xcall("attach", {json::value(kMemberReturnsKey)});
  if (log_) log_.xcall("attach", {json::value(kMemberLogKey)});
  shownPanel_ = L"member_log";
}

void CCrmCustomerMemberWindow::PageList(const customer_member::Search& s) {
  if (!members_ || !s.key) return;
  std::vector<json::value> args{json::value(s.key)};
  if (!s.value.is_undefined()) args.push_back(s.value);
  json::value result;
  members_.xcall("page_bind", args, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0) ShowMessage(true, kMemberNetworkError, hwnd());
}

element CCrmCustomerMemberWindow::CurrentRow() const {
  return members_ ? members_.find_first(L"tr:checked") : element();
}

std::vector<element> CCrmCustomerMemberWindow::MarkedRows() const {
  return members_ ? members_.select_all(L"tr:checked,tr[check=1]") : std::vector<element>();
}

void CCrmCustomerMemberWindow::LoadBottom(const element& row) {
  const int memberId = row ? row.get_attribute_int(L"data-MemberID", 0) : 0;
  const int customerId = row ? row.get_attribute_int(L"data-CustomerID", 0) : 0;
  if (memberId <= 0 || customerId <= 0) return;
  element list;
  const char* key = nullptr;
  int id = customerId;
  if (shownPanel_ == L"member_log") {
    list = log_, key = kMemberLogKey, id = memberId;
  } else if (shownPanel_ == L"recent_order") {
    list = orders_, key = kMemberOrdersKey;
  } else if (shownPanel_ == L"returned") {
    list = returns_, key = kMemberReturnsKey;
  }
  if (!list || list.get_attribute_int(L"loaded", 0) == id) return;
  list.set_attribute(L"loaded", std::to_wstring(id));
  list.xcall("bind", {json::value(key), json::value(id)});
}

bool CCrmCustomerMemberWindow::OnRowClick(const element&, void* params) {
  const element row = MemberEventRow(params);
  if (!row || row.get_attribute_int(L"data-MemberID", 0) <= 0) return false;
  LoadBottom(row);
  return true;
}

bool CCrmCustomerMemberWindow::OnBottomTab(const element&, void* params) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he;
  if (!tab || !tab.has_attribute(L"panel")) return false;
  shownPanel_ = tab.get_attribute(L"panel", L"");
  LoadBottom(CurrentRow());
  return true;
}

// A reload empties the lower lists; their marks must not claim a member still.
bool CCrmCustomerMemberWindow::OnListReloaded(const element&) {
  for (const element& list : {log_, orders_, returns_})
    if (list) list.remove_attribute(L"loaded");
  return false;
}

bool CCrmCustomerMemberWindow::OnRowDblClick(const element&, void*) {
  OpenMember();
  return true;
}

void CCrmCustomerMemberWindow::OpenMember() {
  element row = CurrentRow();
  if (!row) return;
  customer_rows::EditRow(this, row, row.get_attribute_int(L"data-MemberID", 0), "CrmCustomerMemberDetailWindow",
                         kMemberOneKey, {L"会员管理点击修改", L"会员管理修改(新)"});
}

bool CCrmCustomerMemberWindow::OnOrderDblClick(const element&) {
  customer_rows::OpenCheckedOrder(this, orders_);
  return true;
}

void CCrmCustomerMemberWindow::RefreshList() {
  if (members_) members_.xcall("refresh", {});
}

void CCrmCustomerMemberWindow::OnNew() {
  if (RunWindowModalByName("CrmCustomerMemberDetailWindow", hwnd(), nullptr, nullptr) == 1) RefreshList();
}

void CCrmCustomerMemberWindow::OnModify() {
  const element row = CurrentRow();
  if (!row) return ShowMessage(true, L"请选择要修改的客户档案", hwnd());
  int memberId = row.get_attribute_int(L"rec_id", 0);
  if (memberId <= 0) return;
  if (RunWindowModalByName("CrmCustomerMemberDetailWindow", hwnd(), &memberId, nullptr) == 1) RefreshList();
}

void CCrmCustomerMemberWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return ShowMessage(true, L"请输入搜索条件", hwnd());
  PageList(customer_member::BuildSearch(GetCtrlInt(this, "#search_cause", 0), text));
}

void CCrmCustomerMemberWindow::OnAdvancedSearch() {
  db::SqlFilter filter;
  if (!CrmUtils::RunAdvancedSearch(hwnd(), filter) || filter.empty()) return;
  PageList({"customer_member__filter_manual", filter.ToValue()});
}

void CCrmCustomerMemberWindow::OnSearchCancel() { PageList({kMemberAllKey, json::value()}); }

void CCrmCustomerMemberWindow::OnExport() {
  try {
    ListExport::ExportListData(members_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CCrmCustomerMemberWindow::OnFlag(const element& tree) {
  PageList(customer_member::TreeFilter(false, ElementValueInt(tree, 0)));
  return true;
}

bool CCrmCustomerMemberWindow::OnLevel(const element& tree) {
  PageList(customer_member::TreeFilter(true, ElementValueInt(tree, 0)));
  return true;
}

namespace {

const customer_labels::Kind kMemberLabel{2, L"会员标签", L"确认删除该会员标签？", kMemberNetworkError};

}  // namespace

void CCrmCustomerMemberWindow::OnFlagAdd() {
  if (customer_labels::Add(hwnd(), kMemberLabel) && flags_) flags_.xcall("refresh", {});
}

void CCrmCustomerMemberWindow::OnFlagModify() {
  if (!customer_labels::Rename(hwnd(), kMemberLabel, GetCtrlInt(this, "#wgt_flag", 0))) return;
  if (flags_) flags_.xcall("refresh", {});
  ShowMessage(false, L"修改成功!", hwnd());
}

void CCrmCustomerMemberWindow::OnFlagDelete() {
  if (!customer_labels::Delete(hwnd(), kMemberLabel, GetCtrlInt(this, "#wgt_flag", 0))) return;
  if (flags_) flags_.xcall("refresh", {});
  PageList({kMemberAllKey, json::value()});
}

void CCrmCustomerMemberWindow::BatchLabel(bool member) {
  std::vector<int> ids;
  if (members_)
    for (const element& row : members_.select_all(L"tr[check=1], tr:checked"))
      ids.push_back(row.get_attribute_int(member ? L"data-MemberID" : L"data-CustomerID", 0));
  if (ids.empty()) return ShowMessage(true, L"请选择要修改客户标签的会员!", hwnd());
  int classId = 0;
  if (!PromptSelect(classId, L"请选择客户标签:", hwnd(), L"修改客户标签", 0, 4,
                    member ? L"customer_member__get_flag_classname" : L"customer_archives__get_flag_classname", 0))
    return;
  db::SqlFilter f;
  f.AddIdList(member ? "MemberID" : "CustomerID", ids);
  try {
    if (member)
      ExecuteSql("update  g_customer_memberlist set MemberClassID = :MemberClassID where TRUE" + f.text(),
                 {db::SqlValue(classId)});
    else
      ExecuteSql("update  g_customer_customerlist set ClassID = :ClassID where TRUE" + f.text(),
                 {db::SqlValue(classId)});
  } catch (const std::exception&) {
    return ShowMessage(true, kMemberNetworkError, hwnd());
  }
  ShowMessage(false, L"修改成功!", hwnd());
  RefreshList();
}

void CCrmCustomerMemberWindow::OnBatchMemberLabel() { BatchLabel(true); }
void CCrmCustomerMemberWindow::OnBatchCustomerLabel() { BatchLabel(false); }

void CCrmCustomerMemberWindow::MarkBlack(int status) {
  std::vector<std::wstring> nicks;
  for (const element& row : MarkedRows()) nicks.push_back(row.get_attribute(L"data-NickName", L""));
  if (!nicks.empty()) {
    try {
      customer_archives::MarkBlackByNickNames(nicks, status);
    } catch (const std::exception&) {
      ShowMessage(true, L"数据库操作失败", hwnd());
    }
  }
  RefreshList();
}

void CCrmCustomerMemberWindow::OnToBlacklist() { MarkBlack(2); }
void CCrmCustomerMemberWindow::OnToReady() { MarkBlack(1); }
void CCrmCustomerMemberWindow::OnOutBlack() { MarkBlack(0); }

void CCrmCustomerMemberWindow::OnWangwang() {
  const std::vector<element> rows = MarkedRows();
  if (rows.empty()) return;
  const std::wstring nick = rows.front().get_attribute(L"data-NickName", L"");
  if (nick.empty()) return ShowMessage(true, L"旺旺号为空!", hwnd());
  if (!CrmUtils::OpenWangwangChat(nick, nullptr)) ShowMessage(true, L"打开聊天框失败!", hwnd());
}

void CCrmCustomerMemberWindow::OnQq() {
  const std::vector<element> rows = MarkedRows();
  if (rows.empty()) return;
  const std::wstring qq = rows.front().get_attribute(L"data-QQ", L"");
  if (qq.empty()) return ShowMessage(true, L"QQ号为空!", hwnd());
  if (!CrmUtils::OpenQqChat(qq, nullptr)) ShowMessage(true, L"打开聊天框失败!", hwnd());
}

void CCrmCustomerMemberWindow::OnSms() {
  if (const element row = CurrentRow()) CrmUtils::OpenSmsSendSimple(hwnd(), row.get_attribute(L"data-Tel", L""), L"");
}

void CCrmCustomerMemberWindow::OnGroupSms() {
  std::vector<std::wstring> phones;
  for (const element& row : MarkedRows()) phones.push_back(row.get_attribute(L"data-Tel", L""));
  if (phones.empty()) return ShowMessage(true, L"请选择要发短信的用户", hwnd());
  CrmUtils::OpenSmsSendToPhones(7, hwnd(), phones);
}

void CCrmCustomerMemberWindow::OnMail() {
  std::vector<int> ids;
  if (members_)
    for (const element& row : members_.select_all(L"tr[check=1], tr:checked"))
      ids.push_back(row.get_attribute_int(L"data-CustomerID", 0));
  if (ids.empty()) return ShowMessage(true, L"请选择要联系的客户!", hwnd());
  CrmUtils::OpenMailSendToCustomers(hwnd(), 0, ids);
}

void CCrmCustomerMemberWindow::OnSeeTel() {
  if (const element row = CurrentRow()) TradeUtils::ShowCustomerPhone(hwnd(), row.get_attribute(L"data-Tel", L""));
}

bool CCrmCustomerMemberWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmCustomerMemberWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", int(kListReloadedEvent), &W::OnListReloaded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_detail", MENU_ITEM_CLICK, &W::OpenMember),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#recent_order", TABLE_ROW_DBL_CLICK, &W::OnOrderDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mod", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_advanced_search", BUTTON_CLICK, &W::OnAdvancedSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_excel", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wgt_flag", SELECT_SELECTION_CHANGED, &W::OnFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wgt_level", SELECT_SELECTION_CHANGED, &W::OnLevel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnBottomTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_flag_add", BUTTON_CLICK, &W::OnFlagAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_flag_modify", BUTTON_CLICK, &W::OnFlagModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_flag_delete", BUTTON_CLICK, &W::OnFlagDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_toblacklist", MENU_ITEM_CLICK, &W::OnToBlacklist),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_toready", MENU_ITEM_CLICK, &W::OnToReady),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_outblack", MENU_ITEM_CLICK, &W::OnOutBlack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_modify_meclassname", MENU_ITEM_CLICK, &W::OnBatchMemberLabel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_modify_classname", MENU_ITEM_CLICK, &W::OnBatchCustomerLabel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_group_sms", MENU_ITEM_CLICK, &W::OnGroupSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnMail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnSeeTel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CCrmCustomerMemberWindow);
