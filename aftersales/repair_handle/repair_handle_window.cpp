/*
 * Runs the buttons and menus of the repair handling list. The batch commands walk the checked
 * rows, put the refused ones into an error report with a reason, and send the other ids to
 * RepairUtils in one call; FinishBatch then shows the report and refreshes the list. The remaining
 * commands work on a single order or handling record, ask for a text or open a dialog, and pass
 * the id on. Freeze flag and handler id are read from row attributes, so they show what the list
 * last loaded, not a fresh read.
 */
#include "aftersales/repair_handle/repair_handle_window.h"

#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/repair_utils/repair_batch.h"
#include "services/repair_utils/repair_ops.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kRegisterTitle[] = L"保修单处理登记错误列表";
constexpr wchar_t kForceTitle[] = L"保修单强制处理登记错误列表";
constexpr char kForcePasswordKey[] = "repair_handler_force_checkout_password";

std::wstring FreezeText(const element& row) {
  return L"保修单已冻结:" + std::wstring(row.get_attribute(L"data-FreezeMsg", L""));
}
bool Frozen(const element& row) { return row.get_attribute_int(L"data-bFreeze", 0) != 0; }
// Zero stands for "nobody registered", which is also what a row without the attribute gives.
int HandlerOf(const element& row) { return row.get_attribute_int(L"data-RepairManID", 0); }
// A missing cell gives an empty text, so a report line is still written, with a blank in that
// place.
std::wstring Cell(const element& row, const wchar_t* field) {
  const element c = row.find_first((std::wstring(L"[field=") + field + L"]").c_str());
  return c ? std::wstring(c.text()) : std::wstring();
}
CErrorList Report(const wchar_t* title) {
  CErrorList r(title);
  r.SetHeader(L"维修单号", L"错误原因");
  return r;
}

}  // namespace

CRepairHandleWindow::CRepairHandleWindow() : CRepairListWindow(repair_list::HandleKind()) {}

const WindowClassRegistration& CRepairHandleWindow::Registration() {
  static const WindowClassRegistration r{"RepairHandleWindow", "CRepairHandleWindow",
                                         L"sales_service/repair/repair_handle.html", L"保修处理", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CRepairHandleWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairHandleWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_handle", BUTTON_CLICK, &W::OnHandle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_handle_over", BUTTON_CLICK, &W::OnHandleOver),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_revert_to_stockin", MENU_ITEM_CLICK, &W::OnRevertToStockin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_cancel_handle", MENU_ITEM_CLICK, &W::OnCancelHandle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkout", BUTTON_CLICK, &W::OnCheckout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkin", BUTTON_CLICK, &W::OnCheckin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_force_checkout", MENU_ITEM_CLICK, &W::OnForceCheckout),
      {},
  };
  // The shared list frame sees an event only when no entry of this map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CRepairListWindow::HandleEvent(he, group, prm);
}

std::vector<element> CRepairHandleWindow::CheckedRows() const {
  std::vector<element> rows;
  if (!list_) return rows;
  // A row counts as checked by its state or by its check=1 attribute. Rows without a positive
  // rec_id are dropped, so no zero id gets into a batch.
  for (const element& row : list_.select_all(L"tr:checked,tr[check=1]"))
    if (row.get_attribute_int(L"rec_id", 0) > 0) rows.push_back(row);
  return rows;
}

element CRepairHandleWindow::UnfrozenSelection() {
  // The frozen message is shown here, so callers only test for an empty element and return without
  // a word of their own.
  const element row = SelectedRow();
  if (!row || row.get_attribute_int(L"rec_id", 0) <= 0) return element();
  if (Frozen(row)) {
    Tell(FreezeText(row));
    return element();
  }
  return row;
}

void CRepairHandleWindow::FinishBatch(const CErrorList& report, bool sent) {
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
  // A batch that was sent may have succeeded in part, so the list is refreshed even when the
  // report has rows. With three rows checked and one frozen, the report holds that one, two ids go
  // out, and both the report and the refresh follow.
  if (sent && list_) list_.xcall("refresh", {});
}

void CRepairHandleWindow::OnCheckout() {
  CErrorList report = Report(kRegisterTitle);
  std::vector<int> batch;
  // The freeze test comes first, so a frozen order that also has a handler is reported once, as
  // frozen. An order already registered is refused even when the handler is the current user.
  for (const element& row : CheckedRows()) {
    const std::wstring no = Cell(row, L"RepairNO");
    if (Frozen(row))
      report.AddRow(no, FreezeText(row));
    else if (HandlerOf(row) != 0)
      report.AddRow(no, L"保修单已被处理登记,登记人:" + Cell(row, L"RepairManID"));
    else
      batch.push_back(row.get_attribute_int(L"rec_id", 0));
  }
  // The false marks a plain registration; OnForceCheckout passes true. The report goes along, so
  // refusals by the service can join those found here.
  if (!batch.empty()) RepairUtils::RegisterRepairHandler(batch, false, report);
  FinishBatch(report, !batch.empty());
}

void CRepairHandleWindow::OnCheckin() {
  CErrorList report = Report(kRegisterTitle);
  std::vector<int> batch;
  const int me = BasicTools::GetCurrentUserId();
  // The test for no handler must stand before the comparison with the current user: a handler of 0
  // also differs from the user's id and would be reported as registered by somebody else.
  for (const element& row : CheckedRows()) {
    const std::wstring no = Cell(row, L"RepairNO");
    if (Frozen(row))
      report.AddRow(no, FreezeText(row));
    else if (HandlerOf(row) == 0)
      report.AddRow(no, L"保修单当前处于未登记状态,无需取消处理登记");
    else if (HandlerOf(row) != me)
      report.AddRow(no, L"保修单已被处理登记,登记人:" + Cell(row, L"RepairManID"));
    else
      batch.push_back(row.get_attribute_int(L"rec_id", 0));
  }
  if (!batch.empty()) RepairUtils::CancelRepairHandlerRegistration(batch, report);
  FinishBatch(report, !batch.empty());
}

void CRepairHandleWindow::OnForceCheckout() {
  // The map carries values both ways: rec_id and type go into the dialog, and the typed password
  // is read from it afterwards.
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(0));
  input.set_item("type", json::value(12));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  std::wstring typed = input.get_item("password").get(L"");
  // The password item is blanked as soon as it has been copied out. The local copy is overwritten
  // at its own length after the comparison, on the exception path as well as the normal one,
  // before a message can hold the method up.
  input.set_item("password", json::value(L""));
  if (typed.empty()) return Tell(L"密码不能为空！");
  // The setting may hold the salted hash; it is never read into the client as such
  // nor compared in a statement that carries the typed text.
  bool matches = false;
  try {
    matches = TradeUtils::MatchesPasswordSetting(typed, kForcePasswordKey);
  } catch (const std::exception&) {
    typed.assign(typed.size(), L'\0');
    return Tell(L"密码校验异常!");
  }
  typed.assign(typed.size(), L'\0');
  if (!matches) return Tell(L"输入密码错误!");

  CErrorList report = Report(kForceTitle);
  std::vector<int> batch;
  // Only frozen orders are refused here. An order registered by someone else goes into the batch,
  // which is the difference from OnCheckout.
  for (const element& row : CheckedRows()) {
    if (Frozen(row))
      report.AddRow(Cell(row, L"RepairNO"), FreezeText(row));
    else
      batch.push_back(row.get_attribute_int(L"rec_id", 0));
  }
  if (!batch.empty()) RepairUtils::RegisterRepairHandler(batch, true, report);
  FinishBatch(report, !batch.empty());
}

void CRepairHandleWindow::OnHandle() {
  const element row = UnfrozenSelection();
  if (!row) return;
  // Two refusals with different advice: with 0 the user must register first, with another user's
  // id the registered person is named.
  const int handler = HandlerOf(row);
  if (handler == 0) return Tell(L"请先进行保修处理登记!");
  if (handler != BasicTools::GetCurrentUserId())
    return Tell(L"该保修单已被处理登记,登记人:" + Cell(row, L"RepairManID"));
  // The dialog reads this int through the pointer when it is created. It returns 1 after a saved
  // handling and also when the outcome is unknown, so the refresh covers both.
  int repairId = row.get_attribute_int(L"rec_id", 0);
  if (RunWindowModalByName("RepairHandleOpWindow", hwnd(), &repairId, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CRepairHandleWindow::OnHandleOver() {
  const element row = UnfrozenSelection();
  if (!row) return;
  std::wstring conclusion;
  // The order's stored conclusion is offered as the default. Unlike the reasons asked for below,
  // an empty conclusion is accepted and sent.
  const std::wstring def = row.get_attribute(L"data-RepairConclution", L"");
  if (!PromptText(conclusion, L"请输入保修单完成结语:", hwnd(), L"输入保修单完成结语", def.c_str(), kPromptLine,
                  nullptr))
    return;
  conclusion = ::Trim(conclusion);
  if (!Succeeded(RepairUtils::FinishRepairHandling(row.get_attribute_int(L"rec_id", 0), conclusion))) return;
  // The finished order is taken out of the list by removing its row, without reading the list
  // again; the details are cleared because they belonged to that row.
  element(row).destroy();
  ClearDetails();
  TellDone(L"操作成功!");
}

void CRepairHandleWindow::OnRevertToStockin() {
  const element row = UnfrozenSelection();
  if (!row) return;
  std::wstring reason;
  if (!PromptText(reason, L"请输入保修单驳回入库原因:", hwnd(), L"输入保修单驳回入库原因", L"", kPromptLine, nullptr))
    return;
  // Trimming comes before the test, so a reason of blanks only is refused as empty.
  reason = ::Trim(reason);
  if (reason.empty()) return Tell(L"保修单驳回入库原因为空!");
  if (!Succeeded(RepairUtils::RejectRepairStockin(row.get_attribute_int(L"rec_id", 0), reason))) return;
  ClearDetails();
  // Here the row is not removed by hand; success is told only when ReadBackStored returns true.
  if (ReadBackStored()) TellDone(L"保修单驳回入库成功!");
}

void CRepairHandleWindow::OnCancelHandle() {
  // The record to revoke comes from the handling history; the order row is needed only for the
  // checks below.
  const element record = handle_ ? handle_.find_first(L"tr:checked") : element();
  if (!record || record.get_attribute_int(L"rec_id", 0) <= 0) return;
  const element row = SelectedRow();
  if (!row) return Tell(L"请先选择对应的保修单");
  // The two lists keep separate selections, so they can point at different orders. A record of
  // order 41 is refused while order 42 is selected.
  if (record.get_attribute_int(L"data-RepairID", 0) != row.get_attribute_int(L"rec_id", 0))
    return Tell(L"无效的数据,请刷新界面后重试!");
  if (Frozen(row)) return Tell(FreezeText(row));
  std::wstring reason;
  if (!PromptText(reason, L"请输入保修单取消处理原因:", hwnd(), L"输入保修单取消处理原因", L"", kPromptLine, nullptr))
    return;
  reason = ::Trim(reason);
  if (reason.empty()) return Tell(L"保修单取消处理原因为空!");
  if (!Succeeded(RepairUtils::RevokeRepairHandleRecord(record.get_attribute_int(L"rec_id", 0), reason))) return;
  // Only the history is read again; the order row keeps the values it had.
  handle_.xcall("refresh", {});
  TellDone(L"保修单取消处理成功!");
}

QV_REGISTER_WINDOW(CRepairHandleWindow);
