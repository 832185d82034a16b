#include "crm/data_marketing_task/data_marketing_task_window.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "crm/common/sms_text.h"
#include "crm/data_marketing_task/task_steps.h"
#include "db/soci/db_error.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/list_export/list_export.h"
#include "services/list_import/import_excel.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kTaskCaption = L"雀洛管理系统";
constexpr int kMailStyle = 1;
constexpr int kSmsStyle = 2;

}  // namespace

const WindowClassRegistration& CDataMarketingTaskWindow::Registration() {
  static const WindowClassRegistration r{"DataMarketingTaskWindow",
                                         "CDataMarketingTaskWindow",
                                         L"crm/database_marketing/data_marketing_task.html",
                                         L"营销任务",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDataMarketingTaskWindow::~CDataMarketingTaskWindow() {
  customers_ = element();
  actions_ = element();
}

void CDataMarketingTaskWindow::OnCreate(void*) {
  customers_ = FindCtrl(this, "#customer_list");
  actions_ = FindCtrl(this, "#tb_action");
  if (customers_) customers_.xcall("attach", {json::value("data_mining__task_customer")});
  if (actions_) actions_.xcall("attach", {json::value("data_mining__task_action_list")});
  OnStyle();
}

bool CDataMarketingTaskWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CDataMarketingTaskWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnLoadTask),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_task", SELECT_SELECTION_CHANGED, &W::OnTaskChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_style", SELECT_SELECTION_CHANGED, &W::OnStyleChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_detail", MENU_ITEM_CLICK, &W::OnDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_delete", MENU_ITEM_CLICK, &W::OnRemove),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnStart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_info", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnClose),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_analysis_marketing", BUTTON_CLICK, &W::OnAnalysis),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_tel_for_sms", BUTTON_CLICK, &W::OnImportPhones),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

int CDataMarketingTaskWindow::Task() const {
  return GetCtrlInt(this, "#sel_task", 0);
}

void CDataMarketingTaskWindow::OnLoadTask() {
  const int task = Task();
  if (task < 1 || !customers_ || !actions_) return;
  const auto failed = [](const json::value& result) {
    return result.is_map() && result.get_item("code").get(0) != 0;
  };
  json::value listed, acted;
  customers_.xcall("page_bind", {json::value("data_mining__task_customer"), json::value(task)}, &listed);
  actions_.xcall("page_bind", {json::value("data_mining__task_action_list"), json::value(task)}, &acted);
  if (failed(listed) || failed(acted)) return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  try {
    const std::wstring summary = marketing_task::LoadSummary(task);
    if (!summary.empty()) SetCtrlText(this, "#sp_summary", summary);
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
}

void CDataMarketingTaskWindow::OnSearch() {
  const int task = Task();
  if (task < 1) return ShowMessage(true, L"请选择要筛选的营销任务!", hwnd());
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return ShowMessage(true, L"请输入要搜索的关键字!", hwnd());
  const marketing_task::TaskSearch s =
      marketing_task::BuildTaskSearch(GetCtrlInt(this, "#search_cause", 0), text);
  if (!s.key) return ShowMessage(true, L"未知的搜索选项!", hwnd());
  if (!customers_) return;
  json::value result;
  customers_.xcall("page_bind", {json::value(s.key), json::value(task), json::value(s.pattern)}, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
}

void CDataMarketingTaskWindow::OnStyle() {
  const int style = GetCtrlInt(this, "#sel_style", 0);
  const element templates = FindCtrl(this, "#sel_template");
  if (style < 1 || !templates) return;
  if (style == kMailStyle)
    templates.xcall("bind_select", {json::value("data_mining__task_email_template")});
  else if (style == kSmsStyle)
    templates.xcall("bind_select", {json::value("cfg_sms_template_all_name")});
}

void CDataMarketingTaskWindow::RecordStart(int task, int actionType) {
  try {
    marketing_task::RecordStart(task, actionType, GetCtrlText(this, "#edt_remark", L""));
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  if (actions_) actions_.xcall("refresh", {});
}

void CDataMarketingTaskWindow::OnStart() {
  const int task = Task();
  const int style = GetCtrlInt(this, "#sel_style", 0);
  if (task < 1) return ShowMessage(true, L"请选择要开始营销的营销任务!", hwnd());
  if (style < 1) return ShowMessage(true, L"请选择营销方式!", hwnd());
  if (style == kMailStyle) {
    std::vector<int> ids;
    try {
      ids = marketing_task::TaskCustomerIds(task);
    } catch (const std::exception&) {
      return ShowMessage(true, crm_sms::kNetworkError, hwnd());
    }
    if (CrmUtils::OpenMailSendToCustomers(hwnd(), GetCtrlInt(this, "#sel_template", 0), ids))
      RecordStart(task, kMailStyle);
  } else if (style == kSmsStyle) {
    if (CrmUtils::OpenSmsSendMarketing(task, hwnd())) RecordStart(task, kSmsStyle);
  }
}

void CDataMarketingTaskWindow::OnDetail() {
  const element row = customers_ ? customers_.find_first(L"tr:checked") : element();
  if (!row) return;
  int customerId = row.get_attribute_int(L"rec_id", 0);
  if (customerId <= 0) return;
  if (RunWindowModalByName("CrmCustomerDetailWindow", hwnd(), &customerId, nullptr) == 1)
    customers_.xcall("refresh", {});
}

void CDataMarketingTaskWindow::OnChat(bool qq) {
  const element row = customers_ ? customers_.find_first(L"tr:checked") : element();
  if (!row) return;
  const std::wstring id = row.get_attribute(qq ? L"data-QQ" : L"data-NickName", L"");
  if (id.empty()) return ShowMessage(true, qq ? L"QQ号为空!" : L"旺旺号为空!", hwnd());
  const bool opened = qq ? CrmUtils::OpenQqChat(id, nullptr) : CrmUtils::OpenWangwangChat(id, nullptr);
  if (!opened) ShowMessage(true, L"打开聊天框失败!", hwnd());
}

void CDataMarketingTaskWindow::OnRemove() {
  const std::vector<element> rows =
      customers_ ? customers_.select_all(L"tr:checked, tr[check=1]") : std::vector<element>();
  if (rows.empty()) return;
  const int task = Task();
  if (task < 1) return ShowMessage(true, L"请先选中客户所在的营销任务!", hwnd());
  if (!AskYesNo(kTaskCaption, hwnd(),
                L"确定从该营销任务中删除选中的 " + std::to_wstring(rows.size()) + L" 个客户？"))
    return;
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(row.get_attribute_int(L"rec_id", 0));
  try {
    marketing_task::RemoveCustomers(task, ids);
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
}

void CDataMarketingTaskWindow::OnExport() {
  try {
    ListExport::ExportListData(customers_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CDataMarketingTaskWindow::OnClose() {
  const int task = Task();
  if (task <= 0) return;
  if (!AskYesNo(kTaskCaption, hwnd(), L"确定要关闭该营销任务吗?")) return;
  try {
    marketing_task::CloseTask(task);
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  if (const element tree = FindCtrl(this, "#sel_task")) tree.xcall("refresh", {});
}

void CDataMarketingTaskWindow::OnAnalysis() {
  int task = Task();
  RunWindowModalByName("MarketingAnalysisWindow", hwnd(), task > 0 ? &task : nullptr, nullptr);
}

void CDataMarketingTaskWindow::OnImportPhones() {
  std::vector<std::wstring> phones;
  bool imported = false;
  try {
    imported = ListImport::ImportExcelFile(
        hwnd(), L"(Tel,手机号)", L"", L"", L"", [&phones](const std::map<std::wstring, std::wstring>& row) {
          const auto tel = row.find(L"Tel");
          phones.push_back(tel == row.end() ? std::wstring() : tel->second);
          return std::wstring();
        });
  } catch (const std::exception& e) {
    return ShowMessage(true, db::ErrorMessageW(e), hwnd());
  }
  if (!imported) return;
  if (phones.empty()) return ShowMessage(true, L"手机号为空!", hwnd());
  CrmUtils::OpenSmsSendToPhones(CrmUtils::kSmsTypeExcelImport, hwnd(), phones);
}

QV_REGISTER_WINDOW(CDataMarketingTaskWindow);
