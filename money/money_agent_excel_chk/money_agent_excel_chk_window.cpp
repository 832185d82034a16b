/*
 * Checks the shop and sheet type chosen on the page, then hands one JD settlement member to the
 * shared import run. The click on #btn_import reaches OnImport through the event map, and the
 * controls are read at that moment, so the window keeps no state between imports.
 */
#include "money/money_agent_excel_chk/money_agent_excel_chk_window.h"

#include <memory>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "money/money_agent_excel_chk/jd_settlement_import.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_run.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMoneyAgentExcelChkWindow::Registration() {
  static const WindowClassRegistration r{"MoneyAgentExcelChkWindow",
                                         "CMoneyAgentExcelChkWindow",
                                         L"money/money_alipay/money_agent_excel_chk.html",
                                         L"Excel导入对账",
                                         500,
                                         500,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CMoneyAgentExcelChkWindow::~CMoneyAgentExcelChkWindow() = default;

bool CMoneyAgentExcelChkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAgentExcelChkWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      {},
  };
  // The base class is asked only when the map reports the event as not handled.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CMoneyAgentExcelChkWindow::OnImport() {
  const int kind = GetCtrlInt(this, "#sel_excel_type", 0);
  const int shop = GetCtrlInt(this, "#sel_shoplist", 0);
  const bool force = GetCtrlBool(this, "#chk_bforcechk", false);
  // An unset shop list falls back to 0 and is refused here, before a run exists.
  if (shop <= 0) return ShowMessage(false, L"选择Excel数据所属的店铺!", hwnd());
  if (kind != 1) return ShowMessage(false, L"请选择要导入的Excel类型", hwnd());
  // Each click makes a fresh Outcome, so the counts of an earlier run cannot leak into this one;
  // the member takes it as a shared pointer.
  ListImport::RunImport(hwnd(), jd_settlement::Member(shop, force, BasicTools::GetCurrentUserId(),
                                                      std::make_shared<jd_settlement::Outcome>()));
}

QV_REGISTER_WINDOW(CMoneyAgentExcelChkWindow);
