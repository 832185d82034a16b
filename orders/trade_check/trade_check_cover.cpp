// Delivery coverage of the checked order's region, logistics refresh by the server's
// matching rules, and the goods condition of the filter panel.
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;
using namespace trade_check;

void CTradeCheckWindow::AddCoverEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_logistic_cover", MENU_ITEM_CLICK, &W::OnLogisticCover),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_logistic", MENU_ITEM_CLICK, &W::OnRefreshLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
  });
}

void CTradeCheckWindow::OnLogisticCover() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  LogisticCoverParams region;
  region.LogisticID = IntAttr(row, L"data-LogisticID");
  const int tradeId = RowTradeId(row);
  try {
    std::string province, city, district;
    ForEachServerRow("SELECT Province,City,Town FROM g_trade_tradelist WHERE TradeID=:TradeID",
                     [&](const soci::row& r) {
                       province = db::CellText(r, 0);
                       city = db::CellText(r, 1);
                       district = db::CellText(r, 2);
                       return false;
                     },
                     {tradeId});
    const auto firstInt = [](const char* sql, const db::SqlValues& values) {
      int v = 0;
      ForEachServerRow(sql, [&](const soci::row& r) {
        v = static_cast<int>(db::CellInt(r, 0));
        return false;
      }, values);
      return v;
    };
    const int cityId = firstInt(
        "SELECT IFNULL(cityid,0) FROM city c  LEFT JOIN province p ON p.ProvinceID=c.ProvinceID  WHERE  "
        "CityName=:City AND ProvinceName=:Province ",
        {city, province});
    const int districtId = firstInt(
        "SELECT IFNULL(districtid,0) FROM district WHERE CityID=:CityID AND DistrictName=:District ",
        {cityId, district});
    region.RegionID = districtId;
    region.RegionName = qv::Utf8ToWide(district);
    if (districtId == 0 && cityId > 0) {
      region.RegionID = cityId;
      region.RegionName = qv::Utf8ToWide(city);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
    return;
  }
  RunWindowModalByName("LogisticCoverWindow", hwnd(), &region, nullptr);
}

void CTradeCheckWindow::OnRefreshLogistic() {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定要根据物流匹配规则刷新订单物流?")) return;
  try {
    ExecuteSql("call SP_REFRESH_LOGISTICS(:OperatorID)", {BasicTools::GetCurrentUserId()});
  } catch (const std::exception&) {
    ShowMessage(false, L"刷新物流发生未知错误！", hwnd());
  }
  if (tradeList_) tradeList_.xcall("refresh", {});
  ResetDetailViews();
}

void CTradeCheckWindow::OnSelectGoods() {
  GoodsConditionPickParams params;
  params.mapspec = &goods_.rows;
  params.condition = goods_.condition;
  params.onlyinclude = goods_.onlyinclude;
  const int result = RunWindowModalByName("TradeGoodsSelectWindow", hwnd(), &params, nullptr);
  ShowGoodsConditionInfo();
  // A cancelled dialog leaves the switches as they were.
  if (result == 1) {
    goods_.condition = params.condition;
    goods_.onlyinclude = params.onlyinclude;
  }
}

void CTradeCheckWindow::ShowGoodsConditionInfo() {
  if (const element b = FindCtrl(this, "#btn_select_goods")) b.set_text(GoodsConditionButtonText(goods_.rows.size()));
  SetCtrlText(this, "#txt_goodsinfo", GoodsConditionInfoText(goods_.rows.size()));
}
