/*
 * Reads two price kinds and two change flags, then has one stored procedure reprice the packs
 * whose rows the opener handed over. OnCreate keeps the rows; OnSave validates the form, joins the
 * pack ids and makes the call in a worker behind a progress window. The worker reports through
 * variables OnSave owns: the refused packs, whether the connection was lost and whether the call
 * ran. Closing with 1 tells the opener to read its list again, and 2 means cancelled.
 */
#include "goods/goodsfit_price/goodsfit_price_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace goodsfit_price {

// Zero packs and more than kMaxPacks are refused, so 500 pass and 501 do not. The texts are
// literals, so the returned pointer stays valid.
const wchar_t* SelectionProblem(std::size_t chosen) {
  if (chosen == 0) return L"请选择要刷新价格组合装";
  if (chosen > kMaxPacks) return L"批量刷新价格一次操作的组合装不得多于500个";
  return nullptr;
}

}  // namespace goodsfit_price

const WindowClassRegistration& CGoodsFitPriceWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitPriceWindow", "CGoodsFitPriceWindow",
                                         L"goods_mgr/goods_fit/goodsfit_price.html", L"刷新组合装价格", 400,
                                         200, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CGoodsFitPriceWindow::OnCreate(void* param) {
  // Without a parameter rows_ stays empty, and OnSave then refuses to run.
  if (param) rows_ = *static_cast<const std::vector<element>*>(param);
}

bool CGoodsFitPriceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsFitPriceWindow;
  const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CGoodsFitPriceWindow::OnCancel(const element&) {
  CloseWithResult(this, 2);
  return true;
}

bool CGoodsFitPriceWindow::OnSave(const element&) {
  const int specPriceType = GetCtrlInt(this, "#sel_specprice", 0);
  const int fitPriceType = GetCtrlInt(this, "#sel_fitprice", 0);
  const int changeFitPrice = GetCtrlBool(this, "#change_fitprice") ? 1 : 0;
  const int changeDetailPrice = GetCtrlBool(this, "#change_fitdetailprice") ? 1 : 0;
  if (!changeFitPrice && !changeDetailPrice) {
    goods_pick::Say(hwnd(), L"请至少勾选一个操作！");
    return true;
  }
  // The opener checks the count too; a dialog opened otherwise must not send more.
  if (const wchar_t* problem = goodsfit_price::SelectionProblem(rows_.size())) {
    goods_pick::Say(hwnd(), problem);
    return true;
  }
  // Only integers go into the id text the procedure splits.
  std::string ids;
  for (const element& row : rows_) {
    if (!ids.empty()) ids += ',';
    // Packs 12 and 15 give 12,15; the comma goes in before each id but the first.
    ids += std::to_string(goods_pick::RowId(row));
  }

  CErrorList report(L"组合装价格刷新错误列表");
  report.SetHeader(L"组合装编号", L"错误原因");
  // The worker's session ends with it, so a lost reply cannot be read back there; the
  // procedure may have priced every pack, and running it again is not ours to decide.
  bool lost = false;
  // The lambda writes report and lost by reference, so both must outlive the worker; they are read
  // after RunWithProgress has returned.
  const bool ok = RunWithProgress(
      [&](win::HWND) {
        try {
          ForEachRow("CALL SP_FITGOODS_UPDAATE_PRICE(:FitIDS, :SpecPriceType,:FitPriceType,:bChengeFitPrice,"
                     ":bChengeFitDetailPrice)",
                     *CreateDbConnection(),
                     [&](const soci::row& r) {
                       report.AddRow(qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
                       return true;
                     },
                     {ids, specPriceType, fitPriceType, changeFitPrice, changeDetailPrice});
          return true;
        } catch (const std::exception& e) {
          // The exception ends here as false; lost separates an unknown outcome from a plain
          // failure.
          lost = db::IsConnectionLost(db::ErrorCode(e));
          return false;
        }
      },
      L"正在处理...", hwnd());
  // A lost connection also leaves ok false, so this test has to come before the one for failure.
  if (lost) {
    // Closing with 1 has the pack list read what the server holds now.
    goods_pick::Say(hwnd(), kOutcomeNotKnown);
    CloseWithResult(this, 1);
    return true;
  }
  if (!ok) {
    goods_pick::Say(hwnd(), L"刷新出现异常！");
    return true;
  }
  goods_pick::Say(hwnd(), L"刷新完成！");
  // This window closes next, so the list of refusals hangs on its parent instead.
  if (!report.Rows.empty()) ShowErrorList(report, win::GetParent(hwnd()));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CGoodsFitPriceWindow);
