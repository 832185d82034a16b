// The arrival settlement window: its two modes, the arrival taken over from the
// picker, totals, the provider's pre-payment, catalogue pickers, notes of the
// purchase order and the money drill-downs. Lines: purchase_balance_lines.cpp; the
// save: purchase_balance_window_save.cpp.
#include "purchase/purchase_balance/purchase_balance_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/common/arrival_list.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/record_flag.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/money_types.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/stock_utils/document_notes.h"

using htmlayout::dom::element;
using purchase_text::Tell;

namespace purchase_balance {

// Text that is no decimal, such as an empty or half-typed field, counts as zero instead of raising
// an error, so totals can be recomputed while the user is typing.
decimal DecimalOf(const std::wstring& text) {
  const std::wstring t = Trim(text);
  return BasicTools::IsDecimalText(t) ? decimal(t) : decimal();
}

}  // namespace purchase_balance

using purchase_balance::DecimalOf;

namespace {
// Listing, adding and changing notes all pass this kind; they must agree, or a note added here
// would not show in the list.
constexpr int kPurchaseOrderNote = 1;
constexpr int kProviderCounterpart = 1;
constexpr int kArrivalFlagType = 3;

// Null parameters give an empty element, so callers test the result before using it.
element EventElement(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p ? p->he : element();
}
// A missing key and a value of another type both read as 0; the text "7" is not converted.
int MapInt(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  return v.is_int() ? v.get(0) : 0;
}
// Missing and null values become empty text, so a field filled from them is cleared rather than
// showing a placeholder.
std::wstring MapText(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  return v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
}
}  // namespace

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const WindowClassRegistration& CPurchaseBalanceWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseBalanceWindow", "CPurchaseBalanceWindow",
                                         L"purchase/purchase_check/purchase_balance.html", L"到货单结算", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseBalanceWindow::~CPurchaseBalanceWindow() {
  notes_ = element();
  lines_ = element();
  stockins_ = element();
}

// Finds the lists that later handlers use through members; those handlers test them because a
// lookup may come back empty. Errors are shown here instead of leaving the callback. The
// pre-payment is loaded at once when the page opens with a provider already selected.
void CPurchaseBalanceWindow::OnCreate(void*) {
  try {
    lines_ = FindCtrl(this, "#purchase_detail");
    stockins_ = FindCtrl(this, "#stockin_detail");
    notes_ = FindCtrl(this, "#purchase_notelist");
    autoEmpty_ = BasicTools::GetSysConfigInt("trade_bauto_empty_interface");
    const int provider = GetCtrlInt(this, "#sel_provider", 0);
    if (provider >= 1) ShowPrepay(provider);
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

bool CPurchaseBalanceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseBalanceWindow;
  // The table is static because it holds no window state; the window is passed to the dispatcher
  // separately. The empty entry at its end closes it. The checkbox entry matches by widget type
  // rather than id, so OnPrepaySwitch has to sort out which box fired. A double click on a line
  // does the same as the delete button.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::OnGetOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_detail", TABLE_ROW_DBL_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='OtherFee'],[field='FavourableTotal']", EDIT_VALUE_CHANGED,
               &W::OnFeeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='CashTotal']", EDIT_VALUE_CHANGED, &W::OnCashChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_multisel_spec", BUTTON_CLICK, &W::OnPickSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_fit", BUTTON_CLICK, &W::OnPickPacks),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='Price'],[field='num'],[field='PriceDis']", EDIT_VALUE_CHANGED,
               &W::OnCellChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_price", SELECT_SELECTION_CHANGED, &W::OnPriceSource),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProviderChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_ware", BUTTON_CLICK, &W::OnAddWare),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_provider", BUTTON_CLICK, &W::OnAddProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_to_all", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_show_predetail", MENU_ITEM_CLICK, &W::OnProviderPrepayDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_show_order_predetail", MENU_ITEM_CLICK, &W::OnOrderPrepayDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "widget[type='checkbox']", BUTTON_STATE_CHANGED, &W::OnPrepaySwitch),
      {},
  };
  // The base class sees an event when no entry here has handled it, including when a handler
  // returned false.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// ---- The arrival --------------------------------------------------------------------

void CPurchaseBalanceWindow::OnGetOrder() {
  // One map carries the request in and the choice out. Keys read below but not preset here, such
  // as ProviderID or PriceID, come out as 0 or empty text unless the picker fills them in.
  json::value m = json::value::make_map();
  m.set_item("AOrderID", json::value(0));
  m.set_item("AOrderNO", json::value(L""));
  m.set_item("WarehouseID", json::value(0));
  m.set_item("AOrderState", json::value(1));
  m.set_item("Remark", json::value(L""));
  m.set_item("OrderID", json::value(0));
  m.set_item("OtherFee", json::value(L"0.0"));
  // Leaving the picker without a choice changes nothing: the ids, fields and lines of the window
  // stay as they were.
  if (RunWindowModalByName("PurchaseAOrderSelectWindow", hwnd(), &m, nullptr) != 1) return;
  // These ids are kept for the list bindings and the pre-payment below, and later for notes, logs
  // and drill-downs, so they are set before anything is loaded.
  arrivalProviderId_ = MapInt(m, "ProviderID");
  arrivalOrderId_ = MapInt(m, "AOrderID");
  purchaseOrderId_ = MapInt(m, "OrderID");
  if (element e = FindCtrl(this, "#sel_ware")) e.set_value(json::value(MapInt(m, "WarehouseID")));
  SetCtrlText(this, "#edt_purchase_orderno", MapText(m, "OrderNO"));
  SetCtrlText(this, "#edt_orderno", MapText(m, "AOrderNO"));
  if (element e = FindCtrl(this, "#sel_provider")) e.set_value(json::value(arrivalProviderId_));
  if (element e = FindCtrl(this, "#sel_price")) e.set_value(json::value(MapInt(m, "PriceID")));
  if (element e = FindCtrl(this, "#sel_flag")) e.set_value(json::value(MapInt(m, "FlagID")));
  SetCtrlText(this, "#checkremark", MapText(m, "Remark"));
  SetCtrlText(this, "[field=OtherFee]", MapText(m, "OtherFee"));
  SetCtrlText(this, "[field=FavourableTotal]", MapText(m, "FavourableTotal"));
  // Values taken over from the arrival can no longer be edited. The other fee and the discount are
  // not in this list, so OnFeeChanged still has work to do in this mode.
  for (const char* sel : {"#sel_provider", "#add_provider", "#sel_price", "#add_flag", "#add_ware", "#sel_flag",
                          "#checkremark", "#sel_ware", "#btn_apply_to_all", "#edt_purchase_orderno"})
    SetCtrlState(this, sel, htmlayout::STATE_DISABLED, 0);
  try {
    if (lines_)
      lines_.xcall("bind",
                   {json::value("purchase_mgr__get_select_byarrivalorderid"), json::value(arrivalOrderId_)});
    if (notes_)
      notes_.xcall("bind", {json::value("purchase_mgr__get_note_list"), json::value(kPurchaseOrderNote),
                            json::value(purchaseOrderId_)});
  } catch (const std::exception&) {
    // A failed load is reported, but the steps below still run: the window enters arrival mode
    // with its ids set.
    Tell(hwnd(), L"网络错误，请重试");
  }
  // Marks the page as showing an arrival; SetSavedState(false) puts the attribute back to "new".
  SetCtrlAttr(this, "body", L"order_mode", L"get");
  if (!ShowPrepay(arrivalProviderId_)) return;
  // Runs after the lines are bound, since it sums what the list holds, and after the fee fields
  // are filled, since it reads them too.
  RecalcArrivalTotals();
}

// ---- Totals ---------------------------------------------------------------------------

decimal CPurchaseBalanceWindow::FieldValue(const char* selector) const {
  // A blank or malformed field reads as zero through DecimalOf.
  return DecimalOf(GetCtrlText(this, selector, L"0.0"));
}

// Both recalculations end here, so an arrival and a free settlement show their totals in the same
// four fields and the same precision.
void CPurchaseBalanceWindow::WriteMoneyTotals(const purchase_balance::BalanceTotals& t) {
  SetCtrlText(this, "[field=AllTotal]", t.allTotal.ToWString(4));
  SetCtrlText(this, "[field=GoodsTotal]", t.goodsTotal.ToWString(4));
  SetCtrlText(this, "[field=CreditTotal]", t.creditTotal.ToWString(4));
  SetCtrlText(this, "[field=TotalCount]", t.totalCount.ToWString(4, true));
}

// Price and rate come from the visible cells, but the count comes from a row attribute; a row
// without that attribute adds nothing to the totals.
void CPurchaseBalanceWindow::RecalcArrivalTotals() {
  std::vector<purchase_balance::LineFigures> figures;
  for (const element& line : Lines())
    // This arrival's stock-in count as the server keeps it, fraction and all: the
    // money booked must be for what went into stock.
    figures.push_back({DecimalOf(purchase_text::LineText(line, L"Price", L"0.0")),
                       DecimalOf(purchase_text::LineText(line, L"PriceDis", L"0.0")),
                       DecimalOf(line.get_attribute(L"data-StockinCount", L""))});
  WriteMoneyTotals(purchase_balance::ComputeTotals(figures, FieldValue("[field=OtherFee]"),
                                                   FieldValue("[field=FavourableTotal]"),
                                                   FieldValue("[field=CashTotal]")));
}

// The counterpart of RecalcArrivalTotals for free lines: here the count is the one typed in the
// num cell.
void CPurchaseBalanceWindow::RecalcFreeTotals() {
  std::vector<purchase_balance::LineFigures> figures;
  const std::vector<element> lines = Lines();
  lineCells_.Prune(lines.size());
  for (const element& line : lines) {
    // each line's three cells found once: the totals follow every scan over every line
    const std::vector<element>& cells = lineCells_.Of(
        line, [](const element& l) { return purchase_text::LineCells(l, {L"Price", L"PriceDis", L"num"}); });
    // The indexes follow the order of the names given to LineCells, and the braces fill price,
    // rate and count in the order LineFigures declares them. Changing one order means changing the
    // others.
    figures.push_back({DecimalOf(purchase_text::CellText(cells[0], L"0.0")),
                       DecimalOf(purchase_text::CellText(cells[1], L"0.0")),
                       DecimalOf(purchase_text::CellText(cells[2], L"0.0"))});
  }
  WriteMoneyTotals(purchase_balance::ComputeTotals(figures, FieldValue("[field=OtherFee]"),
                                                   FieldValue("[field=FavourableTotal]"),
                                                   FieldValue("[field=CashTotal]")));
}

// A fee does not alter the goods, so the shown goods total is reused instead of walking the lines.
// Goods 500, other fee 20 and discount 10 give 510 payable; with cash 200 the amount owed becomes
// 310.
void CPurchaseBalanceWindow::OnFeeChanged() {
  const decimal all = FieldValue("[field=GoodsTotal]") + FieldValue("[field=OtherFee]") -
                      FieldValue("[field=FavourableTotal]");
  SetCtrlText(this, "[field=AllTotal]", all.ToWString(4));
  // Subtracts from the decimal just computed, not from the AllTotal text written above.
  SetCtrlText(this, "[field=CreditTotal]", (all - FieldValue("[field=CashTotal]")).ToWString(4));
}

bool CPurchaseBalanceWindow::OnCashChanged() {
  // With invalid input the amount owed stays as it was, and returning false lets the event go on
  // to the base class.
  if (!ValidateInputs(L"[field=CashTotal]")) return false;
  // Cash does not change what is payable, so AllTotal is read and not rewritten: 510 payable with
  // 600 paid shows -90.
  SetCtrlText(this, "[field=CreditTotal]",
              (FieldValue("[field=AllTotal]") - FieldValue("[field=CashTotal]")).ToWString(4));
  return true;
}

// ---- Pre-payment ------------------------------------------------------------------------

bool CPurchaseBalanceWindow::ShowPrepay(int providerId) {
  // Asks for the provider's balance and has it drawn in the given cell. Returns false after
  // telling the user about an error code; OnGetOrder then stops before its totals, while the other
  // callers shown here ignore the result.
  const MoneyUtils::MoneyResult r =
      MoneyUtils::ShowPrepayBalance(kProviderCounterpart, providerId, 1, FindCtrl(this, "#td_pre_special"));
  // The display unchecks the switch without telling it: the account and the cash open
  // again with it, or the next save would pay nothing from a locked account.
  SetCtrlState(this, "#sel_account", 0, htmlayout::STATE_DISABLED);
  // Comes before the code is looked at, so the cash field opens again even when the balance could
  // not be shown.
  SetCtrlState(this, "[field='CashTotal']", 0, htmlayout::STATE_DISABLED);
  const json::value code = r.get_item("code");
  // A result without an integer code counts as success, the same as code 0.
  if (!code.is_int() || code.get(0) == 0) return true;
  Tell(hwnd(), r.get_item("msg").to_string());
  return false;
}

bool CPurchaseBalanceWindow::OnPrepaySwitch(const element&, void* params) {
  const element box = EventElement(params);
  // The event map sends every checkbox of the page here, including those in lists. False for the
  // others leaves them to their normal handling.
  if (!box || std::wstring(box.get_attribute(L"id", L"")) != L"chk_busepre") return false;
  // While the pre-payment is used, no account or cash can be entered, and cash typed earlier is
  // set back to zero so that it is not paid as well.
  if (ElementValueInt(box, 0) == 1) {
    SetCtrlState(this, "#sel_account", htmlayout::STATE_DISABLED, 0);
    SetCtrlState(this, "[field='CashTotal']", htmlayout::STATE_DISABLED, 0);
    SetCtrlText(this, "[field='CashTotal']", L"0.00");
    SetCtrlText(this, "[field='CreditTotal']", L"0.00");
  } else {
    SetCtrlState(this, "#sel_account", 0, htmlayout::STATE_DISABLED);
    SetCtrlState(this, "[field='CashTotal']", 0, htmlayout::STATE_DISABLED);
  }
  return true;
}

bool CPurchaseBalanceWindow::OnProviderChanged(const element& he, void*) {
  // Prefers the value attribute of the element that fired and falls back to the select's current
  // value. Without an element the provider is 0, which HidePrepayOrShow treats as none chosen.
  const int provider = he ? he.get_attribute_int(L"value", GetCtrlInt(this, "#sel_provider", 0)) : 0;
  RepriceForProvider(provider);
  HidePrepayOrShow(provider);
  return true;
}

void CPurchaseBalanceWindow::HidePrepayOrShow(int providerId) {
  // No provider chosen is no failure to tell: the cell just goes.
  if (providerId >= 1) {
    ShowPrepay(providerId);
    return;
  }
  if (element cell = FindCtrl(this, "#td_pre_special")) cell.set_style_attribute(L"display", L"none");
  // The box is cleared along with hiding the cell; otherwise a hidden tick would still stand.
  // Account and cash then open again, because the switch that locked them can no longer be
  // reached.
  if (element box = FindCtrl(this, "#chk_busepre")) box.set_value(json::value(0));
  SetCtrlState(this, "#sel_account", 0, htmlayout::STATE_DISABLED);
  SetCtrlState(this, "[field='CashTotal']", 0, htmlayout::STATE_DISABLED);
}

// ---- Catalogue pickers --------------------------------------------------------------------

void CPurchaseBalanceWindow::OnAddWare() {
  // The same window serves warehouses and providers, with Type 1 here and 3 in OnAddProvider. The
  // chosen id comes back in this map under OperationID.
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(1));
  m.set_item("bGetData", json::value(1));
  if (RunWindowModalByName("BaseSettingWindow", hwnd(), &m, nullptr) != 1) return;
  if (element e = FindCtrl(this, "#sel_ware")) e.set_value(json::value(MapInt(m, "OperationID")));
}

void CPurchaseBalanceWindow::OnAddProvider() {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(3));
  m.set_item("bGetData", json::value(1));
  if (RunWindowModalByName("BaseSettingWindow", hwnd(), &m, nullptr) != 1) return;
  const int provider = MapInt(m, "OperationID");
  if (element e = FindCtrl(this, "#sel_provider")) {
    // The select reloads before its value is set, so a provider added a moment ago is already in
    // the list when it is selected.
    e.xcall("refresh", {});
    e.set_value(json::value(provider));
  }
  // Setting the value in code is followed by an explicit repricing, the same call
  // OnProviderChanged makes for a choice by hand.
  RepriceForProvider(provider);
}

void CPurchaseBalanceWindow::OnAddFlag() {
  // A modifiable local, because the window takes a pointer to an int here rather than a map as the
  // other pickers do.
  int flagType = kArrivalFlagType;
  if (RunWindowModalByName("FlagWindow", hwnd(), &flagType, nullptr) != 1) return;
  // The cache goes first, so that the refresh below does not fill the select from old flags.
  BasicTools::ClearRecordFlagCache();
  if (element e = FindCtrl(this, "#sel_flag")) e.xcall("refresh", {});
}

// ---- Notes of the purchase order behind the arrival ----------------------------------------

void CPurchaseBalanceWindow::OnNewNote() {
  // Notes belong to the purchase order behind an arrival, so one must have been taken over first;
  // the id is 0 before that and after a reset.
  if (arrivalOrderId_ < 1) {
    Tell(hwnd(), L"请引入到货单");
    return;
  }
  std::wstring text;
  if (!PromptText(text, L"便签内容:", hwnd(), L"内部便签", L"", kPromptArea, nullptr)) return;
  // Trimmed before the test, so a note of nothing but blanks is refused as empty.
  text = Trim(text);
  if (text.empty()) {
    Tell(hwnd(), L"便签不能为空！");
    return;
  }
  try {
    // The note and its two log entries share one transaction, and the commit is reached only when
    // all three calls return without an exception.
    CTransactionGuard guard(&*CreateDbConnection());
    StockUtils::AddDocumentNote(kPurchaseOrderNote, purchaseOrderId_, text);
    PurchaseUtils::InsertPurchaseLog(purchaseOrderId_, L"添加便签：" + text);
    PurchaseUtils::InsertArrivalLog(arrivalOrderId_, L"添加便签：" + text);
    guard.Commit();
  } catch (const std::exception&) {
    Tell(hwnd(), L"操作失败!");
    return;
  }
  // Reached only after the commit, so the reload finds the new note.
  if (notes_) notes_.xcall("refresh", {});
}

void CPurchaseBalanceWindow::OnChangeNote() {
  const std::vector<element> chosen = arrival_list::CheckedRows(notes_);
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要修改的便签!");
    return;
  }
  // When several notes are ticked, the first one is changed and the rest are left alone.
  const element& note = chosen.front();
  constexpr wchar_t kNotYours[] = L"你不是此条便签的创建者，不能修改此便签!";
  // Told before asking; the statement is what keeps another user's note unchanged.
  if (note.get_attribute_int(L"data-RegOperator", 0) != BasicTools::GetCurrentUserId()) {
    Tell(hwnd(), kNotYours);
    return;
  }
  // The old text fills the prompt and is kept for the log line, which records both versions.
  const std::wstring old = note.get_attribute(L"data-NoteInfo", L"");
  std::wstring text;
  if (!PromptText(text, L"便签内容:", hwnd(), L"修改内部便签", old.c_str(), kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    Tell(hwnd(), L"便签不能为空！");
    return;
  }
  try {
    CTransactionGuard guard(&*CreateDbConnection());
    // False means the statement changed nothing for this user. The answer is the same message as
    // in the check above, and no log entry is written.
    if (!StockUtils::ChangeDocumentNote(kPurchaseOrderNote, note.get_attribute_int(L"rec_id", 0), text)) {
      guard.Rollback();
      Tell(hwnd(), kNotYours);
      return;
    }
    const std::wstring line = L"修改便签:由" + old + L"改为" + text;
    PurchaseUtils::InsertArrivalLog(arrivalOrderId_, line);
    // The order's log is addressed by the note's own target id, while the arrival's log uses the
    // arrival held by the window.
    PurchaseUtils::InsertPurchaseLog(note.get_attribute_int(L"data-TargetID", 0), line);
    guard.Commit();
  } catch (const std::exception&) {
    Tell(hwnd(), L"操作失败!");
    return;
  }
  if (notes_) notes_.xcall("refresh", {});
}

// ---- Money drill-downs ------------------------------------------------------------------------

void CPurchaseBalanceWindow::OnProviderPrepayDetail() {
  const int provider = GetCtrlInt(this, "#sel_provider", 0);
  if (provider <= 0) {
    Tell(hwnd(), L"无效的供货商!");
    return;
  }
  // Both conditions are needed: the counterpart type narrows the rows to providers, and the id
  // picks the one selected on the page.
  db::SqlFilter f;
  f.AddEquals("CustomerType", "customer_type", kProviderCounterpart);
  f.AddEquals("CustomerID", "customer_id", provider);
  MoneyUtils::OpenCommonDetailWindow(L"供货商预付款明细", {}, hwnd(), "money_pre_query_filter_provider_detail",
                                     f.ToValue());
}

void CPurchaseBalanceWindow::OnOrderPrepayDetail() {
  // The id is 0 until an arrival is taken over and again after SetSavedState(false), so this
  // drill-down has nothing to show for a free settlement.
  if (purchaseOrderId_ <= 0) {
    Tell(hwnd(), L"无效的采购单!");
    return;
  }
  // Opens the same query as the provider drill-down; here the filter selects by operation instead
  // of by counterpart.
  db::SqlFilter f;
  f.AddEquals("OperationType", "operation_type", 16);
  f.AddEquals("OperationID", "operation_id", purchaseOrderId_);
  MoneyUtils::OpenCommonDetailWindow(L"采购单预付款明细", {}, hwnd(), "money_pre_query_filter_provider_detail",
                                     f.ToValue());
}

// ---- Saved state ------------------------------------------------------------------------

void CPurchaseBalanceWindow::SetSavedState(bool saved) {
  // Two states in one method: true freezes the page as settled, false empties it for the next
  // settlement. Elements of class print are disabled after a save and enabled on a fresh page. The
  // callback returns false so that select goes on to the next match instead of stopping at the
  // first.
  if (const element r = element(root()))
    r.select(L".print", [saved](const element& e) {
      if (saved)
        e.set_state(htmlayout::STATE_DISABLED, 0);
      else
        e.set_state(0, htmlayout::STATE_DISABLED);
      return false;
    });
  // The lines and the order ids are kept after a save, so the settled goods stay visible and notes
  // and drill-downs still work. The early return keeps the clearing below away from them.
  if (saved) {
    if (stockins_) ClearListElement(stockins_, true);
    SetCtrlAttr(this, "body", L"order_mode", L"get");
    SetCtrlAttr(this, "body", L"show_mode", L"checked");
    SetCtrlCaption(this, "#btn_save", L"继续结算");
    return;
  }
  if (lines_) {
    // The attribute is taken off while the rows are replaced and set again once the header is back
    // as the first row. The header is cloned, so the source table keeps its own for the next
    // reset.
    lines_.remove_attribute(L"fixedrows");
    ClearListElement(lines_, false);
    if (const element header = FindCtrl(this, "table.first > tr")) lines_.append(header.clone());
    lines_.set_attribute(L"fixedrows", L"1");
  }
  if (notes_) ClearListElement(notes_, true);
  // With both ids at 0, OnNewNote and OnOrderPrepayDetail refuse until another arrival is taken
  // over.
  purchaseOrderId_ = 0;
  arrivalOrderId_ = 0;
  SetCtrlAttr(this, "body", L"show_mode", L"check");
  SetCtrlAttr(this, "body", L"order_mode", L"new");
  if (element e = FindCtrl(this, "#sel_flag")) e.set_value(json::value(0));
  // Texts are emptied, while the amounts below are set to "0.0", the same default the totals fall
  // back to.
  for (const char* sel : {"#edit_barcode", "#checkremark", "[field=LogisticNO]", "#edt_orderno", "#edt_purchase_orderno"})
    SetCtrlText(this, sel, L"");
  for (const char* sel : {"[field=GoodsTotal]", "[field=TotalCount]", "[field=OtherFee]", "[field=FavourableTotal]",
                          "[field=AllTotal]", "[field=CashTotal]", "[field=CreditTotal]", "[field=LogisticFee]"})
    SetCtrlText(this, sel, L"0.0");
  SetCtrlCaption(this, "#btn_save", L"保存");
  // The provider selection survives the reset, so its balance is fetched afresh, as the settlement
  // just made may have used some of it. With none selected the cell is hidden.
  HidePrepayOrShow(GetCtrlInt(this, "#sel_provider", 0));
}

QV_REGISTER_WINDOW(CPurchaseBalanceWindow);
