#include "goods/goods_process_rules/goods_process_rules_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_process_rules/process_import.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "printing/goods_process_print/goods_process_print.h"
#include "services/goods_utils/goods_process.h"
#include "services/list_export/query_export.h"

using htmlayout::dom::element;

namespace {

element CurrentRow(const element& list) { return list ? list.find_first(L":root > tr:checked") : element(); }

}  // namespace

const WindowClassRegistration& CGoodsProcessRulesWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessRulesWindow", "CGoodsProcessRulesWindow",
                                         L"goods_mgr/goods_process/goods_process_rules.html", L"加工模板", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsProcessRulesWindow::~CGoodsProcessRulesWindow() {
  rules_ = element();
  products_ = element();
  materials_ = element();
}

void CGoodsProcessRulesWindow::OnCreate(void*) {
  rules_ = FindCtrl(this, "#tab_rules_list");
  products_ = FindCtrl(this, "#tab_products_list");
  materials_ = FindCtrl(this, "#tab_material_list");
  if (rules_) rules_.xcall("bind", {json::value("goods_mgr__goodsprocessRules_all")});
}

bool CGoodsProcessRulesWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProcessRulesWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_rules_list", TABLE_ROW_CLICK, &W::OnRuleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_newrules", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy_newrules", BUTTON_CLICK, &W::OnCopy),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_process", BUTTON_CLICK, &W::OnProcess),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rules_blockup", BUTTON_CLICK, &W::OnBlocked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modifyrules", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_process_historical", BUTTON_CLICK, &W::OnHistory),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_rules_list", TABLE_ROW_DBL_CLICK, &W::OnRuleDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_process_batch", BUTTON_CLICK, &W::OnBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProcessRulesWindow::Refresh() {
  if (rules_) rules_.xcall("refresh", {});
}

std::vector<int> CGoodsProcessRulesWindow::ChosenIds() const {
  std::vector<int> ids;
  if (!rules_) return ids;
  for (const element& row : rules_.select_all(L":root > tr:checked, :root > tr[check=1]"))
    ids.push_back(goods_pick::RowId(row));
  return ids;
}

bool CGoodsProcessRulesWindow::OnRuleClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const int id = row ? goods_pick::RowId(row) : 0;
  if (products_) products_.xcall("bind", {json::value("goods_mgr__goodsdetail_product"), json::value(id)});
  if (materials_) materials_.xcall("bind", {json::value("goods_mgr__goodsdetail_material"), json::value(id)});
  return true;
}

bool CGoodsProcessRulesWindow::OnRuleDoubleClick(const element&, void*) {
  OnModify();
  return true;
}

void CGoodsProcessRulesWindow::Edit(int processId, bool copy, const wchar_t* none) {
  if (processId < 0) return ShowMessage(false, none, hwnd());
  json::value param;
  if (processId > 0 || copy) {
    param = json::value::make_map();
    param.set_item(json::value("ProcessID"), json::value(processId));
    param.set_item(json::value("bCopy"), json::value(copy ? 1 : 0));
  }
  if (RunWindowModalByName("GoodsNewProcessRulesWindow", hwnd(), param.is_map() ? &param : nullptr, nullptr) == 1)
    Refresh();
}

void CGoodsProcessRulesWindow::OnNew() { Edit(0, false, nullptr); }

void CGoodsProcessRulesWindow::OnCopy() {
  const element row = CurrentRow(rules_);
  Edit(row ? goods_pick::RowId(row) : -1, true, L"请选择要复制新建的模板");
}

void CGoodsProcessRulesWindow::OnModify() {
  const element row = CurrentRow(rules_);
  Edit(row ? goods_pick::RowId(row) : -1, false, L"请选择要修改的模板");
}

void CGoodsProcessRulesWindow::OnProcess() {
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return ShowMessage(false, L"请选择要加工的模板", hwnd());
  int id = ids.front();
  RunWindowModalByName("GoodsProcessWindow", hwnd(), &id, nullptr);
}

void CGoodsProcessRulesWindow::OnBatch() {
  std::vector<int> ids = ChosenIds();
  if (ids.empty()) return ShowMessage(false, L"请选择要加工的模板", hwnd());
  if (ids.size() > static_cast<std::size_t>(goods_process::kMaxBatchPlans))
    return ShowMessage(false, L"请勿选择超过一百个加工方案", nullptr);
  RunWindowModalByName("GoodsProcessBatchWindow", hwnd(), &ids, nullptr);
}

void CGoodsProcessRulesWindow::OnBlocked() {
  RunWindowModalByName("GoodsProcessRulesBlockWindow", hwnd(), nullptr, nullptr);
  Refresh();
}

void CGoodsProcessRulesWindow::OnHistory() {
  RunWindowModalByName("GoodsProcessHistoricalWindow", hwnd(), nullptr, nullptr);
}

void CGoodsProcessRulesWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#search_process", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) return ShowMessage(false, L"请输入搜索关键词", hwnd());
  if (rules_)
    rules_.xcall("bind", {json::value("goods_mgr__goodsprocessRules_bykeyword"),
                          goods_process::KeywordFilter(kind, keyword).ToValue()});
  if (products_) products_.xcall("attach", {json::value("goods_mgr__goodsdetail_product")});
  if (materials_) materials_.xcall("attach", {json::value("goods_mgr__goodsdetail_material")});
}

// The side panel's edits are cleared only; 筛选 runs the top bar's search.
void CGoodsProcessRulesWindow::OnReset() {
  if (const element panel = FindCtrl(this, "#left_panel"))
    for (const element& e : panel.select_all(L"input")) e.set_value(json::value(L""));
}

void CGoodsProcessRulesWindow::OnShowAll() {
  if (rules_) rules_.xcall("bind", {json::value("goods_mgr__goodsprocessRules_all")});
}

void CGoodsProcessRulesWindow::OnImport() { goods_process::ImportTemplates(hwnd()); }

void CGoodsProcessRulesWindow::OnPrint() {
  std::vector<int> ids = ChosenIds();
  if (ids.empty()) return ShowMessage(false, L"请选择要打印的货品加工单！", hwnd());
  int preview = -1;
  try {
    ForEachRow(
        "select value from config where key='goods_bProcessPrintPreview'", LocalConfigSession(),
        [&](const soci::row& r) {
          preview = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {});
  } catch (const std::exception&) {
    preview = -1;  // an unreadable setting counts as on, as a missing one does
  }
  if (preview != 0)
    RunWindowModalByName("GoodsProcessPrintWindow", hwnd(), &ids, nullptr);
  else
    PrintGoodsProcessOrder(ids, hwnd());
}

void CGoodsProcessRulesWindow::OnExport() {
  try {
    ListExport::ExportQueryToExcel(hwnd(), goods_process::kTemplateExportSql, goods_process::kTemplateColumns,
                                   nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CGoodsProcessRulesWindow);
