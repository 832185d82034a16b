/*
 * Has the server generate a number of SN codes for one picked SKU. OnSave checks the inputs,
 * counts the SKU's existing codes, calls the procedure and, where the reply is lost, counts again
 * to learn whether the batch was stored. The first count therefore has to succeed before anything
 * is created. The dialog closes with 1 unless the batch is known not to have been stored.
 */
#include "goods/goods_sncode_new_batch/goods_sncode_new_batch_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsSNCodeNewBatchWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSNCodeNewBatchWindow",
                                         "CGoodsSNCodeNewBatchWindow",
                                         L"goods_mgr/goods_sncode/goods_sncode_new_batch.html",
                                         L"货品SN码",
                                         300,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsSNCodeNewBatchWindow::~CGoodsSNCodeNewBatchWindow() = default;

void CGoodsSNCodeNewBatchWindow::OnCreate(void*) {
  form_ = FindCtrl(this, "#spec_detail");
  // The dialog starts without a SKU, so the pick button is shown at once; OnSave refuses until the
  // form holds a SpecID.
  SetCtrlAttr(this, "#btn_add_goods", L"style", L"display:block");
}

bool CGoodsSNCodeNewBatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSNCodeNewBatchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_goods", BUTTON_CLICK, &W::OnPickSku),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSNCodeNewBatchWindow::OnPickSku() {
  std::vector<int> ids;
  // A cancelled or empty choice leaves the form as it was, including a SKU picked earlier.
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty() || !form_) return;
  form_.xcall("bind", {json::value("goods_sncode__get_spec_detail_batch"), json::value(ids.back())});
  form_.set_attribute(L"changed", L"1");
}

void CGoodsSNCodeNewBatchWindow::OnSave() {
  // Missing fields read as 0, which the checks below refuse for the SKU and the number; state 0 is
  // let through.
  const int count = GetCtrlInt(this, "#spec_detail [field=SNCodeNum]", 0);
  const int status = GetCtrlInt(this, "#spec_detail [field=SNStatus]", 0);
  const int specId = GetCtrlInt(this, "#spec_detail [field=SpecID]", 0);
  const std::wstring remark = Trim(GetCtrlText(this, "#spec_detail [field='SNRemark']", L" "));
  if (specId <= 0) return ShowMessage(false, L"请选择单品", hwnd());
  if (count <= 0) return ShowMessage(false, L"生成数量为0", hwnd());
  // The accepted range is 1 to 1000, both ends included.
  if (count > 1000) return ShowMessage(false, L"生成数量过多，上限1000", hwnd());
  // Queries the server anew on each call: once for the starting count and again for the test after
  // a lost reply.
  const auto codes = [&] {
    long long n = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_goods_sncode WHERE SpecID=:SpecID", [&](const soci::row& row) {
      n = db::CellInt(row, 0);
      return false;
    }, {specId});
    return n;
  };
  // The starting count for the later test: with 40 codes before and 25 asked for, a count of 65 or
  // more means the batch was stored.
  long long before = 0;
  const db::GuardedResult read = db::GuardedRead("SN codes of the SKU", [&] { before = codes(); });
  if (read.outcome != db::GuardedOutcome::kDone) {
    // Without a starting count the batch could not be verified, so nothing is created. When the
    // reconnect failed too, no message is shown from here.
    if (!read.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(read.message), hwnd());
    return;
  }
  // The procedure adds `count` codes to the SKU: that many more is the batch stored.
  const db::GuardedResult r = db::GuardedChange(
      "SN code batch",
      [&] {
        ExecuteSql("CALL GOODS_SNCODE_NEW_BATCH(:SNCodeNum,:SpecID,:SNStatus,:SNRemark);",
                   {count, specId, status, remark});
      },
      [&] { return codes() >= before + count; });
  // A batch found not to be stored is told with the text asking to generate it again.
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，SN码未生成，已重新连接，请重新生成", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  // Both outcomes keep the dialog and its inputs. An outcome that stays unknown goes on and closes
  // with 1, as a stored batch does.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// Closed as by its frame: no result of its own, so the caller's list stays.
void CGoodsSNCodeNewBatchWindow::OnCancel() {
  // Posted, so the click handler finishes before the window is closed.
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CGoodsSNCodeNewBatchWindow);
