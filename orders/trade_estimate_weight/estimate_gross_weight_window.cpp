/*
 * Has the page's goods list load the order's lines, adds up pieces and weights from the cells it
 * then holds, and adds the package weight from the database. An exception from any step ends in
 * OnCreate as one message. Both result fields are written last, once the totals have passed a
 * check.
 */
#include "orders/trade_estimate_weight/estimate_gross_weight_window.h"

#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"

using htmlayout::dom::element;

const WindowClassRegistration& CEstimateGrossWeightWindow::Registration() {
  static const WindowClassRegistration r{"EstimateGrossWeightWindow", "CEstimateGrossWeightWindow",
                                         L"trade/common/trade_estimate_weight.html", L"预估重量", 600, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CEstimateGrossWeightWindow::OnCreate(void* param) {
  tradeId_ = param ? *static_cast<const int*>(param) : 0;
  try {
    Fill();
  } catch (const std::exception&) {
    ShowMessage(false, L"操作失败！", hwnd());
  }
}

void CEstimateGrossWeightWindow::Fill() {
  goodsList_ = FindCtrl(this, "#goods_list");
  // The sum lives in a member and the loop only adds to it, so it has to start from zero here.
  goodsWeight_ = decimal();
  if (!goodsList_) throw std::runtime_error("no goods list");
  // The loop below reads the rows this call puts into the list, so the binding has to come first.
  goodsList_.xcall("bind", {json::value("trade_chk__trade_goodslist4"), json::value(tradeId_)});
  long long pieces = 0;
  for (const element& row : goodsList_.select_all(L"tr:not(.header)")) {
    const element count = row.find_first(L"[field=SellCount]");
    // wcstol stops at the first character that does not belong to a whole number: "2.0000" counts
    // as 2, an empty cell as 0.
    if (count) pieces += std::wcstol(count.text().c_str(), nullptr, 10);
    const element weight = row.find_first(L"[field=totalofweight]");
    const std::wstring text = weight ? weight.text() : std::wstring();
    // A missing or empty weight cell adds zero, so the decimal is not built from empty text.
    goodsWeight_ += decimal(text.empty() ? L"0.0" : text.c_str());
  }
  decimal estimate;
  {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    RunSql(s, "SELECT Weight FROM g_goods_package WHERE bAutomaticUse=1 AND bBlockUp=0"), soci::into(r);
    // Takes one matching package; with none the estimate stays zero and the goods weight stands
    // alone.
    if (s.got_data() && r.size() > 0) estimate = decimal(db::CellText(r, 0));
  }
  estimate += goodsWeight_;
  // A total below zero leaves both fields unwritten, while exactly zero passes.
  if (estimate < decimal() || pieces < 0) {
    ShowMessage(false, L"货品数据异常！", hwnd());
    return;
  }
  SetCtrlText(this, "#edit_edit_weight", estimate.ToWString(2));
  SetCtrlText(this, "#edit_edit_num", std::to_wstring(pieces));
}

void CEstimateGrossWeightWindow::OnClose() {
  CloseWithResult(this, 2);
}

bool CEstimateGrossWeightWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK,
               &CEstimateGrossWeightWindow::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CEstimateGrossWeightWindow);
