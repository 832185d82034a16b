#include "crm/blacklist_config/blacklist_config_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr char kBlackAllKey[] = "config_blacklist_all";
constexpr char kBlackStage[] =
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_import_blacklist(NickName VARCHAR(255),SendToName VARCHAR(255),"
    "Adr VARCHAR(255),Tel VARCHAR(255))";
constexpr char kBlackStageEmpty[] = "DELETE FROM tmp_import_blacklist";
constexpr char kBlackMerge[] =
    "INSERT INTO g_customer_blacklist(NickName,SendToName,Adr,Tel) SELECT NickName,SendToName,Adr,Tel "
    "FROM tmp_import_blacklist WHERE TRUE ON DUPLICATE KEY UPDATE SendToName=VALUES(SendToName)";

}  // namespace

namespace blacklist_config {

ListImport::ImportMember ImportMember() {
  ListImport::ImportMember m;
  m.headings = L"(NickName,客户网名)(SendToName,收件人)(Tel,电话)(Adr,地址)";
  m.required = L"NickName,SendToName";
  m.captions = {L"客户网名", L"收件人", L"地址", L"电话", L"错误信息"};
  m.table = "tmp_import_blacklist";
  m.columns = {"NickName", "SendToName", "Adr", "Tel"};
  // The session's own temporary table: the merge reads only this run's rows.
  m.staged = false;
  m.start = [](ListImport::ImportRunContext& c) {
    ExecuteWithValues(c.Session(), kBlackStage);
    ExecuteWithValues(c.Session(), kBlackStageEmpty);
  };
  m.appendRow = [](ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
    const std::wstring nick = ListImport::Cell(row, L"NickName"), to = ListImport::Cell(row, L"SendToName"),
                       adr = ListImport::Cell(row, L"Adr"), tel = ListImport::Cell(row, L"Tel");
    const std::wstring prefix = nick + L"***" + to + L"***" + adr + L"***" + tel + L"***";
    if (nick.empty()) return c.Refuse(prefix, L"客户网名不能为空");
    if (to.empty()) return c.Refuse(prefix, L"客户名称不能为空");
    c.Accept(prefix, {qv::WideToUtf8(nick), qv::WideToUtf8(to), qv::WideToUtf8(adr), qv::WideToUtf8(tel)});
  };
  m.afterSheet = [](ListImport::ImportRunContext& c) { ExecuteWithValues(c.Session(), kBlackMerge); };
  // The merge reports nothing: no answer rows.
  m.procedure = "SELECT NickName FROM tmp_import_blacklist WHERE 1=0";
  m.resultColumns = {"NickName"};
  m.listReported = false;
  return m;
}

}  // namespace blacklist_config

const WindowClassRegistration& CBlacklistConfigWindow::Registration() {
  static const WindowClassRegistration r{"BlacklistConfigWindow",
                                         "CBlacklistConfigWindow",
                                         L"setting/config/blacklist_config.html",
                                         L"黑名单设置",
                                         1030,
                                         700,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CBlacklistConfigWindow::~CBlacklistConfigWindow() { list_ = element(); }

void CBlacklistConfigWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#black_list");
  PageList(kBlackAllKey);
  int type = 0;
  try {
    ForEachServerRow("select CfgValue from g_cfg_sys where CfgKey = 'trade_CheckTypeBlacklistNotCRM'",
                     [&](const soci::row& r) { return type = static_cast<int>(db::CellInt(r, 0)), false; });
  } catch (const std::exception&) {
    ShowMessage(true, L"加载失败", nullptr);
  }
  loading_ = true;
  SetCtrlInt(this, "#check_type", type);
  loading_ = false;
}

bool CBlacklistConfigWindow::PageList(const char* key, const json::value& value) {
  if (!list_) return false;
  std::vector<json::value> args{json::value(key)};
  if (!value.is_undefined()) args.push_back(value);
  json::value result;
  list_.xcall("page_bind", args, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0) {
    ShowMessage(true, L"加载失败", nullptr);
    return false;
  }
  return true;
}

void CBlacklistConfigWindow::OnSearch() {
  const int field = GetCtrlInt(this, "#sel_search_type", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edt_keyword", L""));
  if (keyword.empty()) return ShowMessage(true, L"请输入查询关键词", hwnd());
  const json::value pattern(L"%" + keyword + L"%");
  if (field == 1) PageList("config_blacklist_by_nickname", pattern);
  else if (field == 2) PageList("config_blacklist_by_sendtoname", pattern);
  else PageList(kBlackAllKey);
}

void CBlacklistConfigWindow::OnSearchCancel() { PageList(kBlackAllKey); }

void CBlacklistConfigWindow::OnDelete() {
  std::vector<int> ids;
  if (list_)
    for (const element& row : list_.select_all(L"tr:checked")) ids.push_back(row.get_attribute_int(L"data-RecID", 0));
  if (ids.empty()) return ShowMessage(true, L"请选择要删除的项!", hwnd());
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确认要删除!")) return;
  db::SqlFilter f;
  f.AddIdList("RecID", ids);
  try {
    ExecuteSql("delete from g_customer_blacklist where TRUE" + f.text());
  } catch (const std::exception&) {
    ShowMessage(true, L"删除失败", nullptr);
    if (list_) list_.xcall("refresh", {});
    return;
  }
  if (list_) list_.xcall("refresh", {});
  ShowMessage(false, L"删除成功!", hwnd());
}

bool CBlacklistConfigWindow::OnCheckType(const element&) {
  if (loading_) return true;
  const int type = GetCtrlInt(this, "#check_type", 0);
  try {
    ExecuteSql("INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('trade_CheckTypeBlacklistNotCRM', :CfgValue) "
               "ON DUPLICATE KEY UPDATE CfgValue=VALUES(CfgValue)",
               {db::SqlValue(type)});
  } catch (const std::exception&) {
    ShowMessage(true, L"保存失败", hwnd());
    CloseWithResult(this, 2);
  }
  return true;
}

void CBlacklistConfigWindow::OnImport() {
  if (ListImport::RunImportTold(hwnd(), blacklist_config::ImportMember()) != ListImport::ImportEnd::kNotRun && list_)
    list_.xcall("refresh", {});
}

bool CBlacklistConfigWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CBlacklistConfigWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#check_type", SELECT_SELECTION_CHANGED, &W::OnCheckType),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CBlacklistConfigWindow);
