/*
 * Adds or edits one SN code in a modal form. OnCreate decides the mode: without a parameter snId_
 * stays 0 and a SKU has to be picked, with one the row is loaded and its old code and state are
 * remembered. OnSave checks the input, lets CodeAccepted test for duplicates, and then writes
 * under a guard that can look the row up again. The form's "changed" attribute tells an edited
 * form from one that was only loaded.
 */
#include "goods/goods_sncode_new/goods_sncode_new_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/goods_sncode_new/sncode_save.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {
constexpr const char* kCode = "#spec_detail [field=SNCode]";
constexpr const char* kStatus = "#spec_detail [field=SNStatus]";
}  // namespace

const WindowClassRegistration& CGoodsSNCodeNewWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSNCodeNewWindow",
                                         "CGoodsSNCodeNewWindow",
                                         L"goods_mgr/goods_sncode/goods_sncode_new.html",
                                         L"货品SN码",
                                         300,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsSNCodeNewWindow::~CGoodsSNCodeNewWindow() = default;

void CGoodsSNCodeNewWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#spec_detail");
  // When adding, snId_ stays 0 and loadedCode_ stays empty; OnSave and the duplicate check rely on
  // this to tell an add from an edit.
  if (!param) {
    SetCtrlAttr(this, "#btn_add_goods", L"style", L"display:block");
    return;
  }
  // Copied at once, so the caller's int is not needed after this call.
  snId_ = *static_cast<const int*>(param);
  if (form_) form_.xcall("bind", {json::value("goods_sncode__get_detail"), json::value(snId_)});
  // Read only after the bind has filled the form. The old code is kept in the member and the old
  // state in the control's ori_value attribute, and the change log compares the saved values with
  // both.
  loadedCode_ = GetCtrlText(this, kCode, L"");
  SetCtrlAttr(this, kStatus, L"ori_value", GetCtrlText(this, kStatus, L"0"));
  // Loading is no change of the user's.
  if (form_) form_.remove_attribute(L"changed");
}

bool CGoodsSNCodeNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSNCodeNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_goods", BUTTON_CLICK, &W::OnPickSku),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSNCodeNewWindow::OnPickSku() {
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty() || !form_) return;
  form_.xcall("bind", {json::value("goods_sncode__get_spec_detail"), json::value(ids.front())});
  // OnSave looks for this mark before it closes an unchanged edit.
  form_.set_attribute(L"changed", L"1");
}

void CGoodsSNCodeNewWindow::FocusCode() {
  SetCtrlState(this, kCode, htmlayout::STATE_FOCUS, 0);
}

bool CGoodsSNCodeNewWindow::CodeAccepted(const std::wstring& code, int specId) {
  using goods_sncode_new::CodeCheck;
  CodeCheck check;
  try {
    check = goods_sncode_new::CheckCode(*CreateDbConnection(), code, specId, loadedCode_);
  } catch (const std::exception&) {
    // A failed look-up counts as a refusal, so a code whose duplicates could not be checked is not
    // saved.
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  switch (check) {
    case CodeCheck::Accepted:
      return true;
    case CodeCheck::Empty:
      ShowMessage(false, L"SN码不能为空！", hwnd());
      break;
    case CodeCheck::SameSku:
      ShowMessage(false, L"该货品已存在相同的SN码", hwnd());
      break;
    case CodeCheck::OtherSku:
      // Yes accepts the duplicate and returns at once; No falls through to the focus change and
      // the refusal.
      if (AskYesNo(L"雀洛管理系统", hwnd(), L"系统中其他货品已存在相同的SN码, 是否继续?")) return true;
      break;
  }
  FocusCode();
  return false;
}

void CGoodsSNCodeNewWindow::OnSave() {
  // An edit without the changed mark closes with 2 and touches nothing on the server. An add never
  // takes this way, since its snId_ is below 1.
  if (snId_ >= 1 && !(form_ && form_.has_attribute(L"changed"))) return htmlayout::CCoolWindow::CloseWithResult(this, 2);
  const std::wstring code = GetCtrlText(this, kCode, L"");
  const int status = GetCtrlInt(this, kStatus, 0);
  const int specId = GetCtrlInt(this, "#spec_detail [field=SpecID]", 0);
  const std::wstring remark = Trim(GetCtrlText(this, "#spec_detail [field='SNRemark']", L""));
  // Comes before CodeAccepted, whose look-ups compare against this SKU id.
  if (specId < 1) return ShowMessage(false, L"请选择单品", hwnd());
  if (!CodeAccepted(code, specId)) return;
  const int uid = BasicTools::GetCurrentUserId();
  const bool adding = snId_ < 1;
  int added = 0;
  // The first function writes; the second looks on the server for the row, for a save whose reply
  // was lost.
  const db::GuardedResult r = db::GuardedChange(
      adding ? "SN code add" : "SN code edit",
      [&] {
        soci::session& s = *CreateDbConnection();
        if (adding) {
          added = goods_sncode_new::AddCode(s, specId, code, status, remark, uid);
          return;
        }
        // The state is compared as text: a loaded "0" against a chosen 1 is logged, "0" against 0
        // is not.
        const std::wstring oriStatus = GetCtrlAttr(this, kStatus, L"ori_value").value_or(L"");
        const std::wstring log = goods_sncode_new::ChangeLogText(loadedCode_, code, oriStatus, std::to_wstring(status));
        goods_sncode_new::UpdateCode(s, snId_, code, status, remark, log, uid);
      },
      [&] {
        // The row as this save leaves it: a new code was not on the SKU before (CodeAccepted).
        bool stored = false;
        // An add is looked up by SKU and an edit by its own row id, which is why the first bound
        // value differs. For an add the row found also supplies the SNID that a lost reply did not
        // deliver.
        ForEachServerRow(adding ? "SELECT SNID FROM g_goods_sncode WHERE SpecID=:SpecID AND SNCode=:SNCode AND "
                                  "SNStatus=:SNStatus"
                                : "SELECT SNID FROM g_goods_sncode WHERE SNID=:SNID AND SNCode=:SNCode AND "
                                  "SNStatus=:SNStatus",
                         [&](const soci::row& row) {
                           // The comma expression below sets stored and then returns false, so
                           // reading ends at the first row.
                           if (adding) added = static_cast<int>(db::CellInt(row, 0));
                           return stored = true, false;
                         },
                         {adding ? specId : snId_, code, status});
        return stored;
      });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，SN码未保存，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  // Both outcomes leave the dialog open with its inputs, so the user can save again.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // added is still 0 when the new id was never learned; snId_ is then left alone.
  if (adding && added > 0) snId_ = added;
  // Stored, or it may be: the list reads it again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// Closed as by its frame: no result of its own, so the caller's list stays.
void CGoodsSNCodeNewWindow::OnCancel() {
  // Posted rather than sent, so the window closes after this click handler has returned.
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CGoodsSNCodeNewWindow);
