// The SN arrival check desk: taking in the order, choosing the goods, SN scans with
// their refusals, clearing and deleting codes, the notes and the two modes.
#include "purchase/purchase_check_sn/purchase_check_sn_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_check/purchase_check_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/goods_queries.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/purchase_utils/purchase_records.h"
#include "widgets/list_rows/row_reading.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_text::Ask;
using purchase_text::Tell;

namespace purchase_check_sn {
namespace {
constexpr int kSnNoteType = 1;
constexpr unsigned kSnDisabled = htmlayout::STATE_DISABLED;

decimal SnCountOf(const element& row) { return CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0")); }
decimal SnOrderedOf(const element& row) { return CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0")); }

// Rows of a list below its fixed header rows.
std::vector<element> SnBodyRows(const element& table) {
  std::vector<element> out;
  if (!table) return out;
  // The index counts children of every tag: with fixedrows 1, child 0 is dropped and the tr
  // elements from child 1 on are kept. An empty table handle has already given an empty list,
  // which lets callers loop without a test.
  const int fixed = table.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < table.children_count(); ++i) {
    const element row = table.child(i);
    if (static_cast<int>(i) >= fixed && row.tag() == L"tr") out.push_back(row);
  }
  return out;
}
}  // namespace
}  // namespace purchase_check_sn

using namespace purchase_check_sn;

const WindowClassRegistration& CPurchaseCheckSNWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseCheckSNWindow", "CPurchaseCheckSNWindow",
                                         L"purchase/purchase_check/purchase_check_sn.html", L"SN码到库验货", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseCheckSNWindow::CPurchaseCheckSNWindow() = default;

CPurchaseCheckSNWindow::~CPurchaseCheckSNWindow() {
  goods_ = element();
  checked_ = element();
  notes_ = element();
  snList_ = element();
  scanField_ = alarmBox_ = codeKind_ = totalText_ = specBarcodeText_ = snTemplate_ = element();
  goodsRowOf_.clear();
}

// Looks the controls up once and keeps the handles. A control the page lacks leaves an empty
// handle, which is why the methods test goods_, snList_ and the others before use.
void CPurchaseCheckSNWindow::OnCreate(void*) {
  goods_ = FindCtrl(this, "#purchase_detail");
  checked_ = FindCtrl(this, "#stockin_detail");
  notes_ = FindCtrl(this, "#purchase_notelist");
  snList_ = FindCtrl(this, "#tab_goodssncode_list");
  scanField_ = FindCtrl(this, "#edit_barcode");
  alarmBox_ = FindCtrl(this, "#chk_balarm_barcode");
  codeKind_ = FindCtrl(this, "#sel_code");
  totalText_ = FindCtrl(this, "#goodstotalcount");
  specBarcodeText_ = FindCtrl(this, "#specbarcode");
  try {
    // An unreadable setting counts as off: ScanCode then puts an excess piece to the user as a
    // question instead of refusing it.
    noExcessAllowed_ = BasicTools::GetSysConfigInt("trade_bAOrder_cantmorenum") != 0;
  } catch (const std::exception&) {
    noExcessAllowed_ = false;
  }
}

bool CPurchaseCheckSNWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseCheckSNWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::TakeInOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_detail", TABLE_ROW_DBL_CLICK, &W::ChooseGoodsRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_goodssncode_list", TABLE_ROW_DBL_CLICK, &W::OnSnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::ScanCode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::SaveSnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::AddNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::ModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sncodeclear", MENU_ITEM_CLICK, &W::ClearSnCodes),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_delselect", MENU_ITEM_CLICK, &W::DeleteSnCodes),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// ---- rows ----

std::vector<element> CPurchaseCheckSNWindow::GoodsRows() const { return SnBodyRows(goods_); }

element CPurchaseCheckSNWindow::GoodsRowOf(int specId) {
  // A kept row still in the list with its SpecID is taken; any other finds the rows
  // again (the list bound anew, or its rows reused for other goods).
  if (const auto it = goodsRowOf_.find(specId); it != goodsRowOf_.end() && goods_ && it->second.parent() == goods_ &&
                                                it->second.get_attribute_int(L"data-SpecID", 0) == specId)
    return it->second;
  // On a miss the whole map is rebuilt, and emplace keeps the first of two rows with the same
  // SpecID. Goods still not found give an empty element, which ScanCode and DeleteSnCodes test
  // for.
  goodsRowOf_.clear();
  for (const element& row : GoodsRows()) goodsRowOf_.emplace(row.get_attribute_int(L"data-SpecID", 0), row);
  const auto it = goodsRowOf_.find(specId);
  return it == goodsRowOf_.end() ? element() : it->second;
}

// The child count of the code list tells whether the kept set still fits: if 4 children were kept
// and a deletion leaves 3, the set is read again from the rows. Rows must therefore not be removed
// and added in equal number without a call in between; ScanCode keeps to this by calling here
// before it appends.
bool CPurchaseCheckSNWindow::ScannedBefore(const std::wstring& code) {
  if (!snList_) return false;
  if (snList_.children_count() != codeRowsKept_) {
    scannedCodes_.clear();
    for (const element& sn : SnBodyRows(snList_))
      scannedCodes_.emplace(sn.get_attribute_int(L"data-SpecID", 0), sn.get_attribute(L"data-SNcode", L""));
    codeRowsKept_ = snList_.children_count();
  }
  // The key is the pair of goods and code, so the same code under other goods does not count as a
  // repeat.
  return scannedCodes_.count({currentSpecId_, code}) != 0;
}

// Either attribute on the page body is enough to withhold prices. TakeInOrder uses the answer to
// pick the list query and SaveSnCheck to fill pricesFromOrder, so the two must agree.
bool CPurchaseCheckSNWindow::NoPrices() const {
  const element body = FindCtrl(this, "body");
  return body && (body.has_attribute(L"purchase_check_price") || body.has_attribute(L"purchase_check_pricedis"));
}

void CPurchaseCheckSNWindow::ColourGoodsRow(const element& row) {
  if (!row) return;
  const decimal g = SnCountOf(row), p = SnOrderedOf(row);
  // The order of the tests matters: equality wins first, so goods with 0 ordered and 0 counted
  // turn green, not white. With 5 ordered, a count of 5 gives green, 0 white, 6 red and 3 yellow.
  const wchar_t* colour = g == p               ? L"#53FF53"
                          : g == decimal(0)    ? L"#FFFFFF"
                          : g > p              ? L"#FF9999"
                                               : L"#FFFF37";
  row.set_style_attribute(L"background-color", colour);
}

void CPurchaseCheckSNWindow::RecalcTotal() {
  decimal total;
  if (goods_)
    for (const element& e : goods_.select_all(L"[field=GoodsCount]")) total += CellDecimal(ElementValueText(e, L""));
  SetCtrlText(this, "#goodstotalcount", total.ToWString(2));
}

void CPurchaseCheckSNWindow::FocusScan() const {
  if (scanField_) scanField_.set_focus();
}

void CPurchaseCheckSNWindow::ResetScan() const {
  if (scanField_) scanField_.set_value(json::value(std::wstring()));
  FocusScan();
}

void CPurchaseCheckSNWindow::Play(bool success, bool prompts) const {
  const ShippingDesk::DeskSound& sound = success ? success_ : fail_;
  if (prompts && sound.Loaded()) sound.Play();
}

// ---- taking in the order, choosing goods ----

void CPurchaseCheckSNWindow::TakeInOrder() {
  // params goes in with the picker's input and comes back holding the chosen order. A result other
  // than 1 returns before anything on the page is touched, so the order being counted stays as it
  // was.
  json::value params = PurchaseUtils::OrderPickParams(0);
  if (RunWindowModalByName("PurchaseOrderSelectWindow", hwnd(), &params, nullptr) != 1) return;
  if (snList_) ClearListElement(snList_, true);
  purchaseOrderId_ = PurchaseUtils::OrderPickInt(params, "OrderID");
  purchaseOrderState_ = PurchaseUtils::OrderPickInt(params, "OrderState");
  SetCtrlText(this, "#edt_orderno", params.get_item("OrderNO").to_string());
  SetCtrlText(this, "#edt_orderremark", params.get_item("Remark").to_string());
  // With no goods chosen, ScanCode refuses an SN code until the user picks goods of the new order.
  currentSpecId_ = 0;
  SetCtrlText(this, "#specbarcode", L"");
  if (goods_) {
    // A partly arrived order lists only what is still on the way, as its ordered count.
    std::string key = purchaseOrderState_ == PurchaseUtils::kPurchasePartlyArrived
                          ? "purchase_mgr__getpartcheck_detail"
                          : "purchase_mgr__getcheck_detail";
    // Without the price rights the list never carries them.
    if (NoPrices()) key += "_noprice";
    goods_.xcall("bind", {json::value(key), json::value(purchaseOrderId_)});
  }
  if (notes_)
    notes_.xcall("bind", {json::value("purchase_mgr__get_note_list"), json::value(kSnNoteType),
                          json::value(purchaseOrderId_)});
  // Offers the warehouses named in the order's comma-separated WarehouseIDList: a list of 3,7
  // gives those two where g_cfg_warehouselist has them. The condition on po.OrderID drops the
  // unmatched rows that the LEFT JOIN alone would keep.
  if (const element warehouses = FindCtrl(this, "#sel_warehouselist"))
    warehouses.xcall("bind_select",
                     {json::value("SELECT cw.WarehouseID, cw.WarehouseName FROM g_cfg_warehouselist cw LEFT JOIN "
                                  "g_purchase_order po ON FIND_IN_SET(cw.WarehouseID, po.WarehouseIDList) WHERE "
                                  "po.OrderID=:OrderID"),
                      json::value(purchaseOrderId_)});
  SetCtrlText(this, "#goodstotalcount", L"0");
}

void CPurchaseCheckSNWindow::Choose(const element& row) {
  currentSpecId_ = row.get_attribute_int(L"data-SpecID", 0);
  if (specBarcodeText_) specBarcodeText_.set_value(json::value(purchase_text::LineText(row, L"SpecBarCode", L"")));
}

bool CPurchaseCheckSNWindow::ChooseGoodsRow(const element&, void* prm) {
  if (const element row = list_rows::EventRow(prm)) Choose(row);
  return true;
}

bool CPurchaseCheckSNWindow::OnSnRowDoubleClick(const element&, void*) {
  DeleteSnCodes();
  return true;
}

// ---- scanning ----

void CPurchaseCheckSNWindow::ScanCode() {
  // A scan passes through three stages: the code is tried as a goods code, then checked as a new
  // SN code of the chosen goods, and at last counted and listed. The counts do not change before
  // the last stage, so a refusal or a failed query leaves them as they were.
  const bool prompts = alarmBox_ && ValueToBool(GetElementValue(alarmBox_), false);
  const std::wstring code = scanField_ ? ::Trim(ValueToText(GetElementValue(scanField_), L"", false)) : std::wstring();
  const bool merchantCodes = codeKind_ && ValueToInt(GetElementValue(codeKind_), 0) != 0;
  if (code.empty()) {
    // A scanner that sent nothing is heard whether or not prompts are on.
    Play(false, true);
    FocusScan();
    return;
  }
  const auto refuse = [&](const std::wstring& text) {
    Play(false, prompts);
    Tell(hwnd(), text);
    FocusScan();
  };
  try {
    // A goods code chooses its goods; anything else is an SN code of the chosen one.
    if (merchantCodes) {
      // Here the code is matched against the SpecBarCode cells of the listed goods. Without a
      // match the text falls through and is taken as an SN code.
      for (const element& row : GoodsRows())
        if (purchase_text::LineText(row, L"SpecBarCode", L"") == code) {
          Choose(row);
          Play(true, prompts);
          ResetScan();
          return;
        }
    } else {
      const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
      if (hit.is_map()) {
        const json::value fit = hit.get_item("bFit");
        // A bFit that is missing or not an integer reads as -1, so only an explicit 1 is refused
        // as a combined product.
        if ((fit.is_int() ? fit.get(0) : -1) == 1) {
          refuse(L"扫描到的是组合装，SN码验货入库不支持组合装");
          return;
        }
        const json::value spec = hit.get_item("SpecID");
        // Goods that resolve but are not in the list give no row, so the code falls through and is
        // treated as an SN code. A SpecID that is not an integer is looked up as 0.
        if (const element row = GoodsRowOf(spec.is_int() ? spec.get(0) : 0)) {
          Choose(row);
          Play(true, prompts);
          ResetScan();
          return;
        }
      }
    }
    // The row is looked up again by its SpecID, since the list may have been bound anew after
    // Choose(). No chosen goods and a vanished row end in the same refusal.
    const element row = currentSpecId_ != 0 ? GoodsRowOf(currentSpecId_) : element();
    if (!row) {
      refuse(L"扫描SN码前请先选择货品\n(双击货品或输入对应条码/商家编码)");
      return;
    }
    long long registered = 0;
    {
      int spec = currentSpecId_;
      std::wstring sn = code;
      RunSql(*CreateDbConnection(), "SELECT COUNT(1) FROM g_goods_sncode WHERE SpecID=:SpecID AND SNcode=:SNcode"),
          soci::into(registered), soci::use(spec, "SpecID"), soci::use(sn, "SNcode");
    }
    if (registered != 0) {
      refuse(L"该货品已存在该SN码");
      return;
    }
    if (ScannedBefore(code)) {
      refuse(L"当前所选货品的该SN码已经被扫描过");
      return;
    }
    // The piece is tested before it is counted. With 5 ordered and 4 counted, the fifth passes
    // without a question; the sixth is refused outright under noExcessAllowed_, and otherwise
    // added if the user agrees.
    const decimal count = SnCountOf(row) + decimal(1);
    if (count > SnOrderedOf(row)) {
      // a refused piece leaves no goods row chosen; a counted one chooses its row below
      if (goods_) goods_.xcall("unselect_all", {});
      Play(false, prompts);
      if (noExcessAllowed_) {
        Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项，无法继续添加！");
        ResetScan();
        return;
      }
      if (!Ask(hwnd(), L"到货数量已大于采购数量，是否添加?")) {
        ResetScan();
        return;
      }
    }
    purchase_text::SetLineText(row, L"GoodsCount", count.ToWString(2));
    ColourGoodsRow(row);
    row.scroll_to_view();
    BasicTools::UnselectAllRows(row);
    AppendSnRow(code);
    // The shown total is raised by 1 instead of summing the rows again, so code that changes the
    // counts in another way must call RecalcTotal or set the total itself.
    if (totalText_) {
      const std::wstring total = ValueToText(GetElementValue(totalText_), L"0.0", false);
      totalText_.set_value(json::value((CellDecimal(total) + decimal(1)).ToWString(2)));
    }
    ResetScan();
    Play(true, prompts);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CPurchaseCheckSNWindow::AppendSnRow(const std::wstring& code) {
  if (!snList_) return;
  // the row template stays in the page: found once
  if (!snTemplate_ || !snTemplate_.is_connected()) {
    const wchar_t* sel = snList_.get_attribute(L"row_template");
    snTemplate_ = sel ? snList_.root().find_first(sel) : element();
  }
  const element templ = snTemplate_;
  if (!templ) return;
  const std::wstring specBarCode =
      specBarcodeText_ ? ValueToText(GetElementValue(specBarcodeText_), L"", false) : std::wstring();
  const element row = templ.clone();
  // the codes kept stay those of the rows when only this one comes
  const bool kept = snList_.children_count() == codeRowsKept_;
  snList_.append(row);
  if (kept) {
    scannedCodes_.emplace(currentSpecId_, code);
    codeRowsKept_ = snList_.children_count();
  }
  // These attributes, not the visible cells, are what SaveSnCheck, ScannedBefore and DeleteSnCodes
  // read; a row without data-SNcode is left out of the save.
  row.set_attribute(L"data-SpecID", std::to_wstring(currentSpecId_));
  row.set_attribute(L"data-SNcode", code);
  purchase_text::SetLineText(row, L"SNcode", code);
  purchase_text::SetLineText(row, L"SpecBarCode", specBarCode);
  row.scroll_to_view();
  BasicTools::UnselectAllRows(row);
}

// ---- clearing and deleting codes ----

void CPurchaseCheckSNWindow::ClearSnCodes() {
  if (!Ask(hwnd(), L"确定清空当前扫描的所有SN码？")) return;
  if (snList_) ClearListElement(snList_, true);
  // The counts go with the codes: a row that kept its count would be saved with pieces that have
  // no SN code. The chosen goods stay chosen, so scanning can go on at once.
  for (const element& row : GoodsRows()) {
    purchase_text::SetLineText(row, L"GoodsCount", L"");
    ColourGoodsRow(row);
  }
  RecalcTotal();
}

void CPurchaseCheckSNWindow::DeleteSnCodes() {
  const std::vector<element> chosen = snList_ ? snList_.select_all(L":root > tr:checked") : std::vector<element>();
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要删除的SN码！");
    return;
  }
  if (!Ask(hwnd(), L"确定删除当前所选的SN码？")) return;
  for (element sn : chosen) {
    // The code's SpecID must be read before destroy(). Each deleted code takes one piece off its
    // goods, so two codes deleted from a count of 3 leave 1.00; a code whose goods are no longer
    // listed is just removed.
    if (const element row = GoodsRowOf(sn.get_attribute_int(L"data-SpecID", 0))) {
      purchase_text::SetLineText(row, L"GoodsCount", (SnCountOf(row) - decimal(1)).ToWString(2));
      ColourGoodsRow(row);
    }
    sn.destroy();
  }
  RecalcTotal();
}

// ---- notes ----

void CPurchaseCheckSNWindow::AddNote() { CPurchaseCheckWindow::AddNote(hwnd(), purchaseOrderId_, notes_); }

void CPurchaseCheckSNWindow::ModifyNote() { CPurchaseCheckWindow::ModifyNote(hwnd(), notes_); }

// ---- modes and counts ----

void CPurchaseCheckSNWindow::ToggleSaveMode() {
  // Does not flip the flag: callers set savedMode_ first, and this brings the page into line with
  // it. The saved branch keeps the goods, the codes and purchaseOrderId_, because SaveSnCheck then
  // binds checked_ for that order.
  if (savedMode_) {
    if (checked_) ClearListElement(checked_, true);
    SetCtrlAttr(this, "body", L"show_mode", L"checked");
    SetCtrlState(this, "#edt_orderremark", kSnDisabled, 0);
    SetCtrlState(this, "#sel_purchaser", kSnDisabled, 0);
    if (const element save = FindCtrl(this, "#btn_save")) save.set_text(L"继续验货");
    return;
  }
  if (goods_) ClearListElement(goods_, true);
  if (notes_) ClearListElement(notes_, true);
  if (snList_) ClearListElement(snList_, true);
  purchaseOrderId_ = 0;
  // The chosen goods left with its order.
  currentSpecId_ = 0;
  SetCtrlText(this, "#specbarcode", L"");
  SetCtrlAttr(this, "body", L"show_mode", L"check");
  SetCtrlState(this, "#edt_orderremark", 0, kSnDisabled);
  SetCtrlState(this, "#sel_purchaser", 0, kSnDisabled);
  SetCtrlText(this, "#goodstotalcount", L"0");
  SetCtrlText(this, "#edt_orderno", L"");
  SetCtrlText(this, "#edit_barcode", L"");
  SetCtrlText(this, "#edt_orderremark", L"");
  if (const element save = FindCtrl(this, "#btn_save")) save.set_text(L"保存");
}

bool CPurchaseCheckSNWindow::RefreshOnwayCounts() {
  return CPurchaseCheckWindow::ReloadOnwayCounts(hwnd(), goods_, purchaseOrderId_, 2);
}

QV_REGISTER_WINDOW(CPurchaseCheckSNWindow);
