#include "goods/goods_processrules_block/goods_processrules_block_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsProcessRulesBlockWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessRulesBlockWindow",
                                         "CGoodsProcessRulesBlockWindow",
                                         L"goods_mgr/goods_process/goods_processrules_block.html",
                                         L"停用加工",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsProcessRulesBlockWindow::~CGoodsProcessRulesBlockWindow() = default;

void CGoodsProcessRulesBlockWindow::OnCreate(void*) {
  rules_ = FindCtrl(this, "#tab_rules_blockup_list");
  products_ = FindCtrl(this, "#tab_products_list");
  materials_ = FindCtrl(this, "#tab_material_list");
  if (rules_) rules_.xcall("bind", {json::value("goods_mgr__goodsprocessrules_blockup")});
}

bool CGoodsProcessRulesBlockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProcessRulesBlockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel_blockup", BUTTON_CLICK, &W::OnUnblock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_rules_blockup_list", TABLE_ROW_CLICK, &W::OnRuleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CGoodsProcessRulesBlockWindow::OnRuleClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const int id = row ? goods_pick::RowId(row) : 0;
  if (products_) products_.xcall("bind", {json::value("goods_mgr__goodsdetail_product"), json::value(id)});
  if (materials_) materials_.xcall("bind", {json::value("goods_mgr__goodsdetail_material"), json::value(id)});
  return true;
}

// Only the first checked rule: the others stay blocked.
void CGoodsProcessRulesBlockWindow::OnUnblock() {
  const std::vector<element> rows = goods_pick::CheckedRows(rules_);
  if (rows.empty()) return ShowMessage(false, L"请选择要取消停用的加工规则", hwnd());
  try {
    ExecuteSql("UPDATE g_goods_process SET bBlockUp=0 WHERE ProcessID=:ProcessID",
               {goods_pick::RowId(rows.front())});
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  if (rules_) rules_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CGoodsProcessRulesBlockWindow);
