/*
 * Edits one barcode row through the form element form_. recId_ selects the path: 0 inserts what
 * the form holds, any other value updates that row. Typing, picking and generating mark the form
 * with the "changed" attribute, which OnSave consults for an existing row. A save passes
 * CheckBarcode first, then runs Save in a guarded change together with a query that looks for the
 * finished row. The outcome told then decides whether the window closes or the save button comes
 * back.
 */
#include "goods/goods_barcode_new/goods_barcode_new_window.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

// One row is enough, so the callback returns false at the first; a result without rows gives
// false.
bool BarcodeHasRow(const char* sql, const db::SqlValues& values) {
  bool found = false;
  ForEachServerRow(sql, [&](const soci::row&) {
    found = true;
    return false;
  }, values);
  return found;
}

// No row and an empty cell both give an empty text, so the caller can't tell a missing record from
// an empty value.
std::wstring BarcodeFirstText(const char* sql, const db::SqlValues& values) {
  std::wstring out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  }, values);
  return out;
}

// Gives 0 when the statement brings no row.
long long BarcodeFirstInt(const char* sql, const db::SqlValues& values) {
  long long out = 0;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellInt(r, 0);
    return false;
  }, values);
  return out;
}

}  // namespace

const WindowClassRegistration& CGoodsBarCodeNewWindow::Registration() {
  static const WindowClassRegistration r{"GoodsBarCodeNewWindow", "CGoodsBarCodeNewWindow",
                                         L"goods_mgr/goods_barcode/goods_barcode_new.html", L"货品条码", 600, 300,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsBarCodeNewWindow::~CGoodsBarCodeNewWindow() = default;

void CGoodsBarCodeNewWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#spec_detail");
  // The id is copied here, so the caller's int isn't needed afterwards. Without a parameter recId_
  // stays 0, which the rest of the window reads as "add".
  if (param) recId_ = *static_cast<const int*>(param);
  if (!param) {
    SetCtrlAttr(this, "body", L"add", L"true");
  } else if (form_) {
    json::value answer;
    form_.xcall("bind", {json::value("goods_barcode__get_detail"), json::value(recId_)}, &answer);
    // Read after the bind has filled the field. CheckBarcode compares against this text, and Save
    // uses it to recognise the SKU's default barcode.
    loadedBarcode_ = GetCtrlText(this, "[field=BarCode]", L"");
  }
  // Comes last, so that a mark set while the form was being filled doesn't count as the user's
  // edit.
  if (form_) form_.remove_attribute(L"changed");
}

bool CGoodsBarCodeNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsBarCodeNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_make_barcode", BUTTON_CLICK, &W::OnMakeBarcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_goods", BUTTON_CLICK, &W::OnPickSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_fit", BUTTON_CLICK, &W::OnPickFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // Runs ahead of the dispatch and takes nothing from it: the event still reaches its handler. The
  // cast holds only for this event group, hence the test.
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Marks the form when a field inside it changes. The sinking pass is skipped, so one edit isn't
// handled on its way down as well as on its way up.
void CGoodsBarCodeNewWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  if (!form_ || (p.cmd & htmlayout::SINKING)) return;
  // Masks off the flag bits above the event code, so the comparisons below see the bare code.
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED) return;
  // Walks up from the target; a change outside the form reaches the root without meeting form_ and
  // leaves no mark.
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"1");
}

void CGoodsBarCodeNewWindow::Say(const std::wstring& text) { goods_pick::Say(hwnd(), text); }

void CGoodsBarCodeNewWindow::FocusBarcode() {
  if (element e = FindCtrl(this, "[field=BarCode]")) e.set_state(htmlayout::STATE_FOCUS);
}

// Joins goods number and spec code without a separator: "A100" and "02" give "A10002". The text
// replaces what the field held, and the form is marked here directly, without relying on a change
// event.
void CGoodsBarCodeNewWindow::OnMakeBarcode() {
  SetCtrlText(this, "[field=BarCode]",
              GetCtrlText(this, "[field='GoodsNO']", L"") + GetCtrlText(this, "[field='SpecCode']", L""));
  if (form_) form_.set_attribute(L"changed", L"1");
}

// Both pickers end here, each with the statement key that fits its id. A failed bind is told and
// leaves the form unmarked; a successful one counts as an edit.
void CGoodsBarCodeNewWindow::BindPicked(const char* key, int id) {
  if (!form_) return;
  json::value answer;
  form_.xcall("bind", {json::value(key), json::value(id)}, &answer);
  if (answer.is_map() && !answer.get_item("code").is_undefined()) return Say(L"网络错误，请重试");
  form_.set_attribute(L"changed", L"1");
}

void CGoodsBarCodeNewWindow::OnPickSpec() {
  std::vector<int> ids;
  try {
    // A cancelled or empty choice leaves the form as it was; only the first id is used below.
    if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty()) return;
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  BindPicked("goods_barcode__get_spec_detail", ids.front());
}

void CGoodsBarCodeNewWindow::OnPickFit() {
  std::vector<int> ids;
  // The params carry the address of ids, so the picker's choice arrives there; ids has to live
  // until the modal run is over.
  GoodsFitPickParams params{false, &ids};
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || ids.empty()) return;
  BindPicked("goods_barcode__get_fit_detail", ids.front());
}

// True lets the save go on. An empty barcode needs a yes and then skips the duplicate queries; the
// barcode loaded with the row passes without a query. The same barcode on the same SKU is refused,
// while on another SKU the user decides. Refusals put the focus back on the field.
bool CGoodsBarCodeNewWindow::CheckBarcode(int specId, const std::wstring& barcode) {
  if (barcode.empty()) {
    if (goods_pick::Ask(hwnd(), L"条码为空, 是否继续?")) return true;
    FocusBarcode();
    return false;
  }
  if (barcode == loadedBarcode_) return true;
  try {
    // One value list serves both queries, as each names the barcode first and the SpecID second.
    const db::SqlValues values{db::SqlValue(barcode), db::SqlValue(specId)};
    if (BarcodeHasRow("select SpecID from g_goods_barcode where Barcode=:Barcode AND SpecID=:SpecID", values)) {
      Say(L"货品已存在相同的条码");
      FocusBarcode();
      return false;
    }
    if (BarcodeHasRow("select SpecID from g_goods_barcode where Barcode=:Barcode AND SpecID<>:SpecID LIMIT 1", values) &&
        !AskYesNo(L"雀洛管理系统", hwnd(), L"系统中其他货品已存在相同的条码, 是否继续?")) {
      FocusBarcode();
      return false;
    }
  } catch (const std::exception&) {
    // A query that fails blocks the save, since nothing is known about duplicates then.
    Say(L"网络错误，请重试");
    return false;
  }
  return true;
}

// Raises on any failure; the guard then rolls every statement back.
void CGoodsBarCodeNewWindow::Save(int specId, const std::wstring& barcode, int goodsCount) {
  // The statements below fetch their connection again; they belong to this transaction only as
  // long as that is the guard's session.
  CTransactionGuard guard(CreateDbConnection());
  const std::wstring specBarcode = GetCtrlText(this, "[field='SpecBarCode']", L"");
  const std::wstring count = std::to_wstring(goodsCount);
  std::wstring summary;
  if (recId_ == 0) {
    json::value answer;
    // The insert takes its values from the form's fields, not from this method's arguments. The
    // form reports failure in its answer, so the next line turns that into an exception and the
    // commit is never reached.
    form_.xcall("insert", {json::value("goods_barcode__insert_spec_detail")}, &answer);
    goods_pick::RaiseOnFormFailure(answer);
    // A new barcode becomes the SKU's default only if the SKU has none. With IGNORE a duplicate
    // key skips this update instead of raising, so the new barcode row isn't lost over it.
    if (BarcodeFirstText("SELECT BarCode FROM g_goods_goodsspec WHERE SpecID=:SpecID", {db::SqlValue(specId)}).empty())
      ExecuteWithValues(*CreateDbConnection(), "UPDATE IGNORE g_goods_goodsspec SET BarCode=:BarCode WHERE SpecID=:SpecID",
                        {db::SqlValue(Trim(barcode)), db::SqlValue(specId)});
    summary = L"添加[" + specBarcode + L"]的条码[" + barcode + L"]，数量为[" + count + L"]";
  } else {
    // The row is found by RecID, the SKU's default by the barcode loaded earlier. With default
    // 111, changing 111 to 222 makes the default 222, while changing another row from 333 to 444
    // leaves it at 111.
    ExecuteWithValues(*CreateDbConnection(),
                      "UPDATE g_goods_barcode SET BarCode=:BarCode,GoodsCount=:GoodsCount WHERE RecID=:RecID",
                      {db::SqlValue(barcode), db::SqlValue(goodsCount), db::SqlValue(recId_)});
    // A default barcode moves with its row; any other row leaves the SKU's own alone.
    ExecuteWithValues(*CreateDbConnection(),
                      "UPDATE g_goods_goodsspec SET BarCode=:BarCode WHERE BarCode=:OldBarCode AND SpecID=:SpecID",
                      {db::SqlValue(barcode), db::SqlValue(loadedBarcode_), db::SqlValue(specId)});
    summary = L"更新[" + specBarcode + L"]的条码为[" + barcode + L"]，数量为[" + count + L"]";
  }
  const long long goodsId = BarcodeFirstInt("SELECT GoodsID FROM g_goods_goodsspec WHERE SpecID=:SpecID", {db::SqlValue(specId)});
  // Logged before the commit, so an exception here undoes the barcode change as well.
  GoodsUtils::InsertGoodsEditLog(static_cast<int>(goodsId), summary);
  guard.Commit();
}

void CGoodsBarCodeNewWindow::OnSave() {
  if (!form_) return;
  // An unedited row closes without asking the server; a new one goes on whether or not the form is
  // marked.
  if (recId_ != 0 && !form_.has_attribute(L"changed")) return htmlayout::CCoolWindow::CloseWithResult(this, 2);
  const std::wstring barcode = GetCtrlText(this, "[field=BarCode]", L"");
  const int specId = GetCtrlInt(this, "[field=SpecID]", 0);
  const int goodsCount = GetCtrlInt(this, "[field=GoodsCount]", 1);
  // Without a chosen SKU or pack the row would belong to no goods at all.
  if (recId_ == 0 && specId < 1) return Say(L"请选择单品或组合装");
  // Runs before the button is disabled, so after a refusal the user can correct the barcode and
  // save again.
  if (!CheckBarcode(specId, barcode)) return;
  // Disabled while the save runs, so another click can't start a second one. It is enabled again
  // only in the branch that keeps the window open.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  // The second function tells whether the row stands as intended. A new row has no known RecID and
  // is looked up by SKU, barcode and count; an existing one by its RecID with the new values.
  const db::GuardedResult r = db::GuardedChange(
      recId_ == 0 ? "barcode add" : "barcode edit", [&] { Save(specId, barcode, goodsCount); },
      [&] {
        // The row as this save leaves it: a new one was not there before (CheckBarcode).
        return recId_ == 0 ? BarcodeHasRow("SELECT 1 FROM g_goods_barcode WHERE SpecID=:SpecID AND BarCode=:BarCode AND "
                                           "GoodsCount=:GoodsCount",
                                           {db::SqlValue(specId), db::SqlValue(barcode), db::SqlValue(goodsCount)})
                           : BarcodeHasRow("SELECT 1 FROM g_goods_barcode WHERE RecID=:RecID AND BarCode=:BarCode AND "
                                           "GoodsCount=:GoodsCount",
                                           {db::SqlValue(recId_), db::SqlValue(barcode), db::SqlValue(goodsCount)});
      });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，条码未保存，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  // Nothing was stored, so the window stays open with the entries kept for another try.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) {
    SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
    return;
  }
  // Stored, or it may be: the list reads it again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// Closes with 0, on which the barcode list doesn't refresh; edits are dropped without a question.
void CGoodsBarCodeNewWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 0); }

QV_REGISTER_WINDOW(CGoodsBarCodeNewWindow);
