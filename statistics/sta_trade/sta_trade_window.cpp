/*
 * Extends the shared analysis window with two goods choices, one to include and one to exclude.
 * The buttons fill included_ and excluded_ through PickGoods, and Filter adds both lists to what
 * ReadFilter takes from the controls. The two edits are written with barcodes for display, while
 * the filter receives the SpecIDs.
 */
#include "statistics/sta_trade/sta_trade_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CTradeStatWindow::Registration() {
  static const WindowClassRegistration r{"TradeStatWindow",
                                         "CTradeStatWindow",
                                         L"statistic/sta_advance/sta_trade.html",
                                         L"订单货品分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CTradeStatWindow::~CTradeStatWindow() {
  included_.clear();
  excluded_.clear();
}

void CTradeStatWindow::OnCreate(void*) { CreateCommon(); }

bool CTradeStatWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeStatWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_inc_goods", BUTTON_CLICK, &W::OnIncludedGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_uinc_goods", BUTTON_CLICK, &W::OnExcludedGoods),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CAnalysisWindow::HandleEvent(he, group, prm);
}

sta_analysis::FilterInput CTradeStatWindow::Filter() {
  sta_analysis::FilterInput in = sta_analysis::ReadFilter(this, sta_analysis::Form::Trade);
  in.included = included_;
  in.excluded = excluded_;
  return in;
}

// The list must not be empty, since "in ()" is not valid SQL; PickGoods checks this before
// calling. The ids 3 and 8 become "3,8".
std::wstring CTradeStatWindow::SpecBarcodes(const std::vector<int>& specIds) {
  std::string ids;
  for (size_t i = 0; i < specIds.size(); ++i) ids += (i ? "," : "") + std::to_string(specIds[i]);
  std::string text;
  ForEachServerRow("select GROUP_CONCAT(SpecBarcode) FROM g_goods_goodsspec where SpecID in (" + ids + ")",
                   [&](const soci::row& r) {
                     // GROUP_CONCAT without GROUP BY returns one row even if nothing matches, and
                     // its value is then NULL. The text stays empty in that case.
                     if (r.get_indicator(0) != soci::i_null) text = r.get<std::string>(0);
                     return false;
                   });
  return qv::Utf8ToWide(text);
}

void CTradeStatWindow::PickGoods(std::vector<int>& list, const char* edit) {
  // The picker starts from the current choice and edits a copy, so a false result or a failed
  // barcode lookup leaves the member list as it was.
  std::vector<int> chosen = list;
  if (!GoodsUtils::SelectWarehouseSpecs(true, 0, &chosen, hwnd())) return;
  std::wstring shown;
  // Choosing nothing is a valid result: it skips the query and empties both the list and the edit.
  if (!chosen.empty()) {
    try {
      shown = SpecBarcodes(chosen);
    } catch (const std::exception&) {
      // The edit and the list keep the old choice together: the query must use what shows.
      ShowMessage(false, L"网络错误，请重试", hwnd());
      return;
    }
  }
  list = std::move(chosen);
  SetCtrlText(this, edit, shown);
}

QV_REGISTER_WINDOW(CTradeStatWindow);
