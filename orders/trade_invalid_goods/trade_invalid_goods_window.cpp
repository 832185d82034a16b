#include "orders/trade_invalid_goods/trade_invalid_goods_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;

namespace {
constexpr const char* kCollect = "trade_invalid_goods_collect";
constexpr const char* kCollectTrade = "trade_invalid_goods_collect_trade";
}  // namespace

const WindowClassRegistration& CTradeInvalidGoodsWindow::Registration() {
  static const WindowClassRegistration r{"TradeInvalidGoodsWindow", "CTradeInvalidGoodsWindow",
                                         L"trade/trade_check/trade_invalid_goods.html", L"订单无效货品汇总", 1024, 600,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

CTradeInvalidGoodsWindow::~CTradeInvalidGoodsWindow() { summaryList_ = orderList_ = element(); }

db::SqlFilter CTradeInvalidGoodsWindow::ItemFilter(const std::wstring& skuId, const std::wstring& numIid) {
  db::SqlFilter f;
  f.AddEquals("SkuID", "SkuID", skuId).AddEquals("NumIID", "NumIID", numIid);
  return f;
}

void CTradeInvalidGoodsWindow::OnCreate(void*) {
  summaryList_ = FindCtrl(this, "#tb_list");
  orderList_ = FindCtrl(this, "#trade_list");
  if (summaryList_) summaryList_.xcall("page_bind", {json::value(kCollect)});
  if (orderList_) orderList_.xcall("attach", {json::value(kCollectTrade)});
}

bool CTradeInvalidGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeInvalidGoodsWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_goods", BUTTON_CLICK, &W::OnRefreshGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_associated_goods", MENU_ITEM_CLICK, &W::OnMatchSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_associated_goodsfit", MENU_ITEM_CLICK, &W::OnMatchFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_associated_trade", MENU_ITEM_CLICK, &W::OnAllOrders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_CLICK, &W::OnRowClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

element CTradeInvalidGoodsWindow::CurrentRow() const {
  return summaryList_ ? summaryList_.find_first(L"tr:checked") : element();
}

bool CTradeInvalidGoodsWindow::OnRowClick(const element&, void*) {
  const element row = CurrentRow();
  if (!row || !orderList_) return false;
  orderList_.xcall("bind", {json::value(kCollectTrade), json::value(row.get_attribute(L"data-SkuID", L"")),
                            json::value(row.get_attribute(L"data-NumIID", L""))});
  return true;
}

void CTradeInvalidGoodsWindow::RereadSummary() {
  if (summaryList_) summaryList_.xcall("refresh", {});
  if (orderList_) orderList_.xcall("clear_all", {});
}

void CTradeInvalidGoodsWindow::OnRefreshGoods() {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定要刷新订单中的无效货品?")) return;
  try {
    ExecuteSql("call SP_REFRESH_INVALID_GOODS(:OperatorID)", {BasicTools::GetCurrentUser().UID});
  } catch (const std::exception&) {
    ShowMessage(false, L"刷新无效货品发生未知错误！", hwnd());
  }
  RereadSummary();
}

void CTradeInvalidGoodsWindow::OnExport() {
  try {
    ListExport::ExportListData(summaryList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

void CTradeInvalidGoodsWindow::OnMatchSpec() {
  if (!CurrentRow()) return;
  std::vector<int> specIds;
  if (!GoodsUtils::SelectSpecs(&specIds, false, hwnd()) || specIds.empty()) return;
  MatchTo("select SpecBarcode from g_goods_goodsspec where SpecID=:SpecID", specIds.front());
}

void CTradeInvalidGoodsWindow::OnMatchFit() {
  if (!CurrentRow()) return;
  std::vector<int> goodsIds;
  GoodsFitPickParams params{false, &goodsIds};
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || goodsIds.empty()) return;
  MatchTo("select SpecBarcode from g_goods_goodsspec where GoodsID=:GoodsID", goodsIds.front());
}

void CTradeInvalidGoodsWindow::MatchTo(const char* barcodeSql, int id) {
  const element row = CurrentRow();
  if (!row) return;
  std::string barcode;
  try {
    ForEachServerRow(barcodeSql, [&](const soci::row& r) {
      barcode = db::CellText(r, 0);
      return false;
    }, {id});
  } catch (const std::exception&) {
    return;
  }
  if (barcode.empty()) {
    ShowMessage(false, L"货品不存在", hwnd());
    return;
  }
  const element code = row.find_first(L"[field=TradeSpecCode]");
  TradeGoodsInfoParams params{row.get_attribute(L"data-SkuID", L""), row.get_attribute(L"data-NumIID", L""),
                              code ? code.text() : std::wstring(), qv::Utf8ToWide(barcode)};
  if (RunWindowModalByName("TradeGoodsInfoWindow", hwnd(), &params, nullptr) == 1) RereadSummary();
}

void CTradeInvalidGoodsWindow::OnAllOrders() {
  const element row = CurrentRow();
  if (!row) return;
  const db::SqlFilter filter = ItemFilter(row.get_attribute(L"data-SkuID", L""), row.get_attribute(L"data-NumIID", L""));
  MoneyUtils::OpenCommonDetailWindow(L"无效货品相关订单", {}, hwnd(), "trade_associated_trade__sort", filter.ToValue());
}

QV_REGISTER_WINDOW(CTradeInvalidGoodsWindow);
