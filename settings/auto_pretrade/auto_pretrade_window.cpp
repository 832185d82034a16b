#include "settings/auto_pretrade/auto_pretrade_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {
constexpr wchar_t kPreTradeNetworkError[] = L"网络错误，请重试";
}

const WindowClassRegistration& CAutoPreTradeConfigWindow::Registration() {
  static const WindowClassRegistration r{"AutoPreTradeConfigWindow",
                                         "CAutoPreTradeConfigWindow",
                                         L"setting/config/auto_pretrade.html",
                                         L"预订单设置",
                                         450,
                                         500,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

std::wstring CAutoPreTradeConfigWindow::RuleText(int listNo, const std::wstring& value) {
  switch (listNo) {
    case 0: return L"货品中有关键字:" + value;
    case 1: return L"货品库存(实际库存) 低于 " + value;
    case 2: return L"货品库存(实际库存-订购量) 低于 " + value;
    case 3: return L"货品库存(实际库存-待发货量) 低于 " + value;
    case 4: return L"货品库存(实际库存-订购量-待发货量) 低于 " + value;
    case 5: return L"规格中有关键字:" + value;
    default: return value;
  }
}

void CAutoPreTradeConfigWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  Reload();
  try {
    // Showing the stored switch is no change of it.
    loading_ = true;
    SetCtrlBool(this, "#chk_is_open", BasicTools::GetSysConfig("Trade_bAutoToPreTrade") == "1");
    loading_ = false;
  } catch (const std::exception&) {
    loading_ = false;
    ShowMessage(false, kPreTradeNetworkError, hwnd());
  }
}

void CAutoPreTradeConfigWindow::Reload() {
  if (!list_) return;
  list_.xcall("clear_all", {});
  const element templ = root().find_first(L".temp>tr");
  if (!templ) return;
  try {
    ForEachServerRow("cfg_auto_pretrade", [&](const soci::row& r) {
      const element row = templ.clone();
      list_.append(row);
      const int listNo = static_cast<int>(db::CellInt(r, 1));
      if (const element cell = row.find_first(L"[field='ListValue']"))
        cell.set_text(RuleText(listNo, qv::Utf8ToWide(db::CellText(r, 2))));
      row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
      return true;
    });
  } catch (const std::exception&) {
    ShowMessage(false, kPreTradeNetworkError, hwnd());
  }
}

bool CAutoPreTradeConfigWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CAutoPreTradeConfigWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#tb_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnRowDoubleClick),
      QV_CLICK("#tb_list tr[rec_id]", &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_is_open", BUTTON_STATE_CHANGED, &W::OnSwitch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CAutoPreTradeConfigWindow::OnRowClick(const element& row) {
  return settings::SelectRow(row);
}

bool CAutoPreTradeConfigWindow::OnRowDoubleClick(const element& row) {
  settings::SelectRow(row);
  Edit(row);
  return true;
}

void CAutoPreTradeConfigWindow::OnNew() {
  if (RunWindowModalByName("AutoPreTradeDetailWindow", hwnd(), nullptr, nullptr) == 1) Reload();
}

void CAutoPreTradeConfigWindow::OnModify() {
  Edit(settings::CurrentRow(list_));
}

void CAutoPreTradeConfigWindow::Edit(const element& row) {
  if (!row) return;
  int id = row.get_attribute_int(L"rec_id", 0);
  if (id < 1) return ShowMessage(false, L"无效的行!", hwnd());
  if (RunWindowModalByName("AutoPreTradeDetailWindow", hwnd(), &id, nullptr) == 1) Reload();
}

void CAutoPreTradeConfigWindow::OnDelete() {
  const element row = settings::CurrentRow(list_);
  if (!row) return;
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id < 1) return ShowMessage(false, L"无效的行!", hwnd());
  try {
    ExecuteSql("DELETE FROM g_cfg_otherlist WHERE RecID=:p1", {id});
  } catch (const std::exception&) {
    return ShowMessage(false, kPreTradeNetworkError, hwnd());
  }
  Reload();
  ShowMessage(false, L"删除成功!", hwnd());
}

void CAutoPreTradeConfigWindow::OnSwitch() {
  if (loading_) return;
  const bool on = GetCtrlBool(this, "#chk_is_open");
  try {
    ExecuteSql("REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('Trade_bAutoToPreTrade', :CfgValue);",
               {on ? 1 : 0});
  } catch (const std::exception&) {
    return ShowMessage(false, kPreTradeNetworkError, hwnd());
  }
  // The remembered settings would still answer the old value.
  BasicTools::ForgetSysConfig();
  ShowMessage(false, on ? L"已开启自动转预订单" : L"已关闭自动转预订单", hwnd());
}

QV_REGISTER_WINDOW(CAutoPreTradeConfigWindow);
