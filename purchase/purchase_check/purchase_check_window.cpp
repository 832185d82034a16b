// The arrival check desk: registration, opening with its two settings, choosing the
// order, the expected counts, deleting, leaving a count, the barcode list's clearing,
// the notes, the mode switch and the check of changed expected counts.
#include "purchase/purchase_check/purchase_check_window.h"

#include <cwchar>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/purchase_utils/purchase_records.h"
#include "services/stock_utils/document_notes.h"
#include "widgets/list_rows/row_reading.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_check::CellInt;
using purchase_text::Ask;
using purchase_text::Tell;

namespace {
// Listing, adding and changing notes all pass this type, so the three must keep using the same
// value.
constexpr int kCheckNoteType = 1;
constexpr unsigned kCheckDisabled = htmlayout::STATE_DISABLED;
}  // namespace

const WindowClassRegistration& CPurchaseCheckWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseCheckWindow", "CPurchaseCheckWindow",
                                         L"purchase/purchase_check/purchase_check.html", L"到库验货", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseCheckWindow::CPurchaseCheckWindow() = default;

CPurchaseCheckWindow::~CPurchaseCheckWindow() {
  // Empty elements are assigned here so that the page's nodes are let go before any member or base
  // destructor runs.
  goods_ = element();
  checked_ = element();
  notes_ = element();
  barcodes_ = element();
}

void CPurchaseCheckWindow::OnCreate(void*) {
  goods_ = FindCtrl(this, "#purchase_detail");
  checked_ = FindCtrl(this, "#stockin_detail");
  notes_ = FindCtrl(this, "#purchase_notelist");
  int stats = 0, limit = 0;
  try {
    // The indicator starts as null and the text is converted only on i_ok, so a NULL setting
    // leaves stats at 0.
    soci::indicator ind = soci::i_null;
    std::wstring value;
    RunSql(*CreateDbConnection(), "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='stock_bStockinShowBarcodeInfo'"),
        soci::into(value, ind);
    if (ind == soci::i_ok) stats = static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
    // Read after stats is set, so a failure here leaves the limit off but keeps the barcode
    // setting already read.
    limit = BasicTools::GetSysConfigInt("trade_bAOrder_cantmorenum");
  } catch (const std::exception&) {
    // Both switches stay off: the desk counts as without them.
  }
  barcodeStats_ = stats != 0;
  // barcodes_ is looked up only in this branch. Without the setting it stays an empty element,
  // which is why its users test it first.
  if (barcodeStats_) {
    if (const element body = FindCtrl(this, "body")) body.remove_attribute(L"nobarcode");
    barcodes_ = FindCtrl(this, "#tab_goodsbarcode_list");
    SetCtrlState(this, "#btn_get_ordercount", kCheckDisabled, 0);
  } else {
    SetCtrlAttr(this, "body", L"nobarcode", L"true");
  }
  arrivalLimit_ = limit != 0;
  if (arrivalLimit_) SetCtrlState(this, "#sel_price", kCheckDisabled, 0);
}

bool CPurchaseCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::OnGetOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::OnLoadCountingSheets),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_multisel_spec", BUTTON_CLICK, &W::OnAddBySkuPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_ordercount", BUTTON_CLICK, &W::OnTakeExpectedCounts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_detail", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_FOCUS, "[field='GoodsCount']", FOCUS_LOST, &W::OnCountLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_barcodecountclear", MENU_ITEM_CLICK, &W::OnClearBarcodeCount),
      {},
  };
  // The window's own map is tried first; the base class gets the event only when that dispatch
  // returns false.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// ---- rows ----

std::vector<element> CPurchaseCheckWindow::Rows() const {
  // The rows are collected into a list of their own, so callers can change the table while they
  // walk it. The first `fixedrows` children are skipped: with 1, the walk starts at the second
  // child.
  std::vector<element> out;
  if (!goods_) return out;
  const int fixed = goods_.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < goods_.children_count(); ++i) {
    const element row = goods_.child(i);
    if (static_cast<int>(i) >= fixed && row.tag() == L"tr") out.push_back(row);
  }
  return out;
}

element CPurchaseCheckWindow::RowOf(int specId) const {
  // The `:root >` part limits the search to the table's direct rows, so a table nested in a cell
  // cannot match. No match gives an empty element, which callers must test.
  return goods_ ? goods_.find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]") : element();
}

void CPurchaseCheckWindow::ChooseOnly(const element& row) const {
  if (!row) return;
  // The table is taken from the row itself, so this works for a row of any table, not just the
  // goods.
  if (const element table = row.parent()) table.xcall("unselect_all", {});
  row.set_state(htmlayout::STATE_CHECKED, 0);
}

void CPurchaseCheckWindow::FocusScan() const {
  if (const element e = FindCtrl(this, "#edit_barcode")) e.set_focus();
}

void CPurchaseCheckWindow::PlaySuccess() const {
  if (GetCtrlBool(this, "#chk_balarm_barcode", false) && success_.Loaded()) success_.Play();
}

void CPurchaseCheckWindow::PlayFail(bool always) const {
  // `always` skips the page's sound checkbox, but not the test that the sound was loaded.
  if ((always || GetCtrlBool(this, "#chk_balarm_barcode", false)) && fail_.Loaded()) fail_.Play();
}

void CPurchaseCheckWindow::UpdateTotalCount() {
  // Sums whole parts, as the save's own total does: cells of 2.7 and 3 show 5. Whatever changes a
  // count or removes a row has to call this afterwards, since the shown total is plain text.
  long long total = 0;
  if (goods_)
    for (const element& e : goods_.select_all(L"[field=GoodsCount]")) total += CellInt(ElementValueText(e, L""));
  SetCtrlText(this, "#goodstotalcount", std::to_wstring(total));
}

// ---- choosing the order ----

void CPurchaseCheckWindow::OnGetOrder() {
  // Emptied first: a cancelled picker leaves no tally of another order behind.
  if (barcodeStats_ && barcodes_) ClearListElement(barcodes_, true);
  // Goes in as the picker's parameters and comes back with the chosen order, so it is read only
  // after the picker returns 1. Any other result keeps the current order and its goods.
  json::value params = PurchaseUtils::OrderPickParams(0);
  if (RunWindowModalByName("PurchaseOrderSelectWindow", hwnd(), &params, nullptr) != 1) return;
  orderId_ = PurchaseUtils::OrderPickInt(params, "OrderID");
  orderState_ = PurchaseUtils::OrderPickInt(params, "OrderState");
  providerId_ = PurchaseUtils::OrderPickInt(params, "ProviderID");
  SetCtrlText(this, "#edt_orderno", params.get_item("OrderNO").to_string());
  SetCtrlText(this, "#edt_orderremark", params.get_item("Remark").to_string());
  if (const element price = FindCtrl(this, "#sel_price"))
    price.set_value(json::value(PurchaseUtils::OrderPickInt(params, "PriceID")));
  if (goods_) {
    // The order's state chooses the query: a partly arrived order is listed by a different one.
    // The bind must come before the loop below, which disables the count cells of the rows it
    // brought in.
    goods_.xcall("bind", {json::value(orderState_ == PurchaseUtils::kPurchasePartlyArrived
                                          ? "purchase_mgr__getpartcheck_detail"
                                          : "purchase_mgr__getcheck_detail"),
                          json::value(orderId_)});
    // Counts then come from scans and counting sheets only.
    if (barcodeStats_)
      for (const element& row : Rows())
        if (const element count = purchase_text::LineCell(row, L"GoodsCount")) count.set_state(kCheckDisabled, 0);
  }
  if (notes_)
    notes_.xcall("bind", {json::value("purchase_mgr__get_note_list"), json::value(kCheckNoteType),
                          json::value(orderId_)});
  // WarehouseIDList is a comma-separated text, so "2,5" offers warehouses 2 and 5. The condition
  // on po.OrderID also drops the unmatched rows the left join would keep.
  if (const element warehouses = FindCtrl(this, "#sel_warehouselist"))
    warehouses.xcall("bind_select",
                     {json::value("SELECT cw.WarehouseID, cw.WarehouseName FROM g_cfg_warehouselist cw LEFT JOIN "
                                  "g_purchase_order po ON FIND_IN_SET(cw.WarehouseID, po.WarehouseIDList) WHERE "
                                  "po.OrderID=:OrderID"),
                      json::value(orderId_)});
  SetCtrlText(this, "#goodstotalcount", L"0");
}

void CPurchaseCheckWindow::OnTakeExpectedCounts() {
  if (orderId_ < 1) {
    Tell(hwnd(), L"请先引用采购单");
    return;
  }
  // Replaces whatever was counted so far with the whole part of the expected count: 12.5 becomes
  // 12.
  for (const element& row : Rows())
    purchase_text::SetLineText(row, L"GoodsCount",
                               std::to_wstring(CellInt(purchase_text::LineText(row, L"PurchaseCount", L"0"))));
  UpdateTotalCount();
}

// ---- deleting, leaving a count, clearing a tally ----

void CPurchaseCheckWindow::OnDelete() {
  const std::vector<element> chosen = list_rows::SelectedRows(goods_);
  // Only rows carrying the `new` attribute may go, as the order's own lines must stay. An empty
  // selection gets the same message, and of several chosen rows only the first is looked at and
  // deleted.
  if (chosen.empty() || !chosen.front().has_attribute(L"new")) {
    Tell(hwnd(), L"非到货入库界面添加的货品，不能删除");
    return;
  }
  if (!Ask(hwnd(), L"你确定删除此货品?")) return;
  chosen.front().destroy();
  UpdateTotalCount();
}

bool CPurchaseCheckWindow::OnRowDoubleClick(const element&, void* prm) {
  // The checked view only shows a saved result, so a double click does nothing there. An order's
  // own row is passed over silently, unlike with the delete button.
  if (checkedMode_) return true;
  const element row = list_rows::EventRow(prm);
  if (!row || !row.has_attribute(L"new")) return true;
  if (!Ask(hwnd(), L"你确定删除此货品?")) return true;
  row.destroy();
  UpdateTotalCount();
  return true;
}

bool CPurchaseCheckWindow::OnCountLeft(const element& he, void*) {
  if (arrivalLimit_) {
    // The event comes from the count field, so the walk goes up to its table row; without one the
    // limit is not tested.
    element row = he;
    while (row && row.tag() != L"tr") row = row.parent();
    // Compared with decimals: against 5 expected, 5 passes and 5.5 is refused.
    if (row && CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0")) <
                   CellDecimal(ElementValueText(he, L""))) {
      Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项，不允许超量验货！");
      // Reset before the total is updated, so the refused count is not in the sum.
      he.set_value(json::value(L"0.0"));
    }
  }
  UpdateTotalCount();
  return false;
}

void CPurchaseCheckWindow::OnClearBarcodeCount() {
  const element row = barcodes_ ? barcodes_.find_first(L":root > tr:checked") : element();
  if (!row) {
    Tell(hwnd(), L"请选择需要清空数量的条码！");
    return;
  }
  if (!Ask(hwnd(), L"确定清空该条码的数量吗？")) return;
  const element count = row.find_first(L"td >[field='CheckCount']");
  // The old tally has to be read before the next line zeroes the cell, because it is what gets
  // taken off the goods line.
  const int n = count ? CellInt(ElementValueText(count, L"")) : 0;
  if (count) count.set_value(json::value(L"0"));
  // The SKU's count loses just this barcode's share: a line at 10 with a tally of 4 here drops to
  // 6, keeping what other barcodes of the SKU brought. The barcode row itself stays, at 0.
  if (const element line = RowOf(row.get_attribute_int(L"data-SpecID", 0))) {
    purchase_text::SetLineText(
        line, L"GoodsCount", std::to_wstring(CellInt(purchase_text::LineText(line, L"GoodsCount", L"0")) - n));
    UpdateTotalCount();
    line.scroll_to_view();
    ChooseOnly(line);
  } else {
    UpdateTotalCount();
  }
}

// ---- the check of changed expected counts ----

bool CPurchaseCheckWindow::ReloadOnwayCounts() { return ReloadOnwayCounts(hwnd(), goods_, orderId_, 4); }

bool CPurchaseCheckWindow::ReloadOnwayCounts(win::HWND owner, const element& goods, int orderId, int decimals) {
  try {
    // Read inside the try, so a setting that cannot be fetched counts as a failed check and stops
    // the save as well.
    const bool whole = purchase_check::WholeCountsNow();
    bool changed = false;
    ForEachServerRow(
        "SELECT SpecID,OnwayCount FROM g_purchase_orderdetail WHERE OrderID=:OrderID",
        [&](const soci::row& r) {
          const element row =
              goods ? goods.find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(db::CellInt(r, 0)) + L"\"]")
                    : element();
          // An order line that is not in the table is passed over and does not count as a change.
          if (!row) return true;
          const decimal onway = CellDecimal(qv::Utf8ToWide(db::CellText(r, 1)));
          const decimal shown = CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
          if (!PurchaseUtils::OnwayDiffers(onway, shown, whole)) return true;
          // With whole counts 7.8 is written as 7, otherwise with `decimals` places. Since the
          // cell now holds the server's figure, the next save compares against that instead of the
          // old one.
          purchase_text::SetLineText(row, L"PurchaseCount",
                                     whole ? std::to_wstring(onway.Floor().ToInt()) : onway.ToWString(decimals));
          changed = true;
          return true;
        },
        {orderId});
    // False is the only answer that lets a save go on.
    if (!changed) return false;
    Tell(owner, PurchaseUtils::kOnwayChangedText);
    return true;
  } catch (const std::exception& e) {
    // A failed check is reported as true, so the save stops rather than working with counts nobody
    // compared. Rows rewritten before the failure keep their new figures.
    Tell(owner, db::ErrorMessageW(e));
    Tell(owner, L"采购单货品在途量校验异常!");
    return true;
  }
}

// ---- notes ----

void CPurchaseCheckWindow::OnNewNote() { AddNote(hwnd(), orderId_, notes_); }

void CPurchaseCheckWindow::AddNote(win::HWND owner, int orderId, const element& notes) {
  if (orderId <= 0) {
    Tell(owner, L"请先引用采购单");
    return;
  }
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, L"内部便签", L"", kPromptArea, nullptr)) return;
  // Trimmed before the test, so a note of nothing but spaces is refused like an empty one. A
  // cancelled prompt has already returned without a message.
  text = ::Trim(text);
  if (text.empty()) {
    Tell(owner, L"便签不能为空！");
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    // The note and its log line belong to one transaction. Commit is reached only after both calls
    // have returned, so an exception from either skips it.
    CTransactionGuard guard(&s);
    StockUtils::AddDocumentNote(kCheckNoteType, orderId, text);
    PurchaseUtils::InsertPurchaseLog(orderId, L"添加便签：" + text);
    guard.Commit();
  } catch (const std::exception&) {
    Tell(owner, L"操作失败!");
    return;
  }
  // Refreshed only after the commit, so the list reads the stored note.
  if (notes) notes.xcall("refresh", {});
}

void CPurchaseCheckWindow::OnChangeNote() { ModifyNote(hwnd(), notes_); }

void CPurchaseCheckWindow::ModifyNote(win::HWND owner, const element& notes) {
  const std::vector<element> chosen = list_rows::SelectedRows(notes);
  if (chosen.empty()) {
    Tell(owner, L"请选择要修改的便签!");
    return;
  }
  // Refers into `chosen`, which therefore has to live until the end of the method.
  const element& note = chosen.front();
  constexpr wchar_t kNotYours[] = L"你不是此条便签的创建者，不能修改此便签!";
  // This early test uses the creator id held by the page and spares the user a pointless prompt.
  // The update statement below makes the binding decision.
  if (note.get_attribute_int(L"data-RegOperator", 0) != BasicTools::GetCurrentUserId()) {
    Tell(owner, kNotYours);
    return;
  }
  const std::wstring old = note.get_attribute(L"data-NoteInfo", L"");
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, L"修改内部便签", old.c_str(), kPromptArea, nullptr)) return;
  text = ::Trim(text);
  if (text.empty()) {
    Tell(owner, L"便签不能为空！");
    return;
  }
  // Unchanged text writes neither note nor log line. The old text is compared untrimmed, so "abc "
  // confirmed as it stands becomes "abc" and is stored as a change.
  if (text == old) return;
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // The statement keeps another user's note unchanged, whatever the page says.
    if (!StockUtils::ChangeDocumentNote(kCheckNoteType, list_rows::RowId(note), text)) {
      // Rolled back before the message, so the transaction is not held open while the user reads
      // it.
      guard.Rollback();
      Tell(owner, kNotYours);
      return;
    }
    // The order id comes from the note's own row, since this method is not given one. The log line
    // keeps both the old and the new text.
    PurchaseUtils::InsertPurchaseLog(note.get_attribute_int(L"data-TargetID", 0), L"修改便签:由" + old + L"改为" + text);
    guard.Commit();
  } catch (const std::exception&) {
    Tell(owner, L"操作失败!");
    return;
  }
  if (notes) notes.xcall("refresh", {});
}

// ---- modes ----

void CPurchaseCheckWindow::SwitchMode() {
  // The first argument of set_state adds state bits and the second clears them: checked mode
  // disables these elements, check mode enables them.
  if (const element root = FindCtrl(this, "body"))
    for (element e : root.select_all(L".print")) e.set_state(checkedMode_ ? kCheckDisabled : 0u, checkedMode_ ? 0u : kCheckDisabled);
  if (checkedMode_) {
    // Emptied so that no earlier result remains; the save binds the new one after this call.
    // orderId_ is left alone here because that bind needs it.
    if (checked_) ClearListElement(checked_, true);
    SetCtrlAttr(this, "body", L"show_mode", L"checked");
    SetCtrlState(this, "#edt_orderremark", kCheckDisabled, 0);
    if (const element save = FindCtrl(this, "#btn_save")) save.set_text(L"继续验货");
    return;
  }
  // The two locks made at opening are set again, and must come after the loop above, which enables
  // the `.print` elements it finds.
  if (barcodeStats_) SetCtrlState(this, "#btn_get_ordercount", kCheckDisabled, 0);
  if (arrivalLimit_) SetCtrlState(this, "#sel_price", kCheckDisabled, 0);
  if (goods_) ClearListElement(goods_, true);
  if (notes_) ClearListElement(notes_, true);
  if (barcodeStats_ && barcodes_) ClearListElement(barcodes_, true);
  // With no order, saving, adding a note and taking the expected counts are all refused until
  // another one is picked.
  orderId_ = 0;
  SetCtrlAttr(this, "body", L"show_mode", L"check");
  SetCtrlState(this, "#edt_orderremark", 0, kCheckDisabled);
  SetCtrlText(this, "#goodstotalcount", L"0");
  SetCtrlText(this, "#edt_orderno", L"");
  SetCtrlText(this, "#edit_barcode", L"");
  SetCtrlText(this, "#edt_orderremark", L"");
  if (const element save = FindCtrl(this, "#btn_save")) save.set_text(L"保存");
}

QV_REGISTER_WINDOW(CPurchaseCheckWindow);
