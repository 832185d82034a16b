/*
 * Turns button clicks, scans and key strokes into counts that live in the rows of the list
 * element; ReadLines() turns those rows into TransferLine records when a save needs them.
 * OnGetOrder() has to succeed first: it sets transferId_, which scanning, picking and taking over
 * all counts test before they touch a row. Scans and picks meet in CountOne(), which recolours the
 * row just as typing does. side_ carries what differs between the windows: the statuses offered,
 * the key of the lines and the cell a count is compared with.
 */
#include "stock/common/transfer_scan.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace transfer_scan {

// `count` is written only on success, so after false it still holds what the caller put there.
bool ReadCount(const std::wstring& text, decimal& count) {
  const std::wstring t = ::Trim(text);
  if (!BasicTools::IsDecimalText(t, false)) return false;
  count = decimal(t.empty() ? std::wstring(L"0") : t);
  return true;
}

}  // namespace transfer_scan

namespace {

constexpr wchar_t kNotInOrder[] = L"货品不在调拨单列表中不能添加，如需添加请重建一个新的调拨单";

// Reads a td by its text and anything else by its control value, so one selector works whether the
// row shows a cell or an edit. A null row, a missing element and an empty text all give `def`;
// with `trim` false a text of blanks counts as content and is returned.
std::wstring TransferCellText(const element& row, const wchar_t* selector, const wchar_t* def, bool trim = true) {
  const element e = row ? row.find_first(selector) : element();
  if (!e) return def;
  std::wstring t = e.tag() == L"td" ? std::wstring(e.text()) : ElementValueText(e, L"");
  if (trim) t = ::Trim(t);
  return t.empty() ? std::wstring(def) : t;
}

}  // namespace

decimal transfer_scan::RowCount(const element& row, const wchar_t* selector) {
  return decimal(TransferCellText(row, selector, L"0"));
}

// The element handle is dropped here, before the base class destructor runs.
CTransferScanWindow::~CTransferScanWindow() { detail_ = element(); }

void CTransferScanWindow::OnCreate(void*) {
  detail_ = FindCtrl(this, "#transfer_detail");
  if (detail_) ClearListElement(detail_, true);
}

bool CTransferScanWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTransferScanWindow;
  // The map is static and shared by all windows of the class, so it holds member pointers and no
  // instance. OnSave is virtual, so the pointer reaches the derived window's save. The empty entry
  // ends the map.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::OnGetOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_multisel_spec", BUTTON_CLICK, &W::OnPickSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_ordercount", BUTTON_CLICK, &W::OnSetAllCounts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_KEY, "#transfer_detail [id=transfer_count]", KEY_UP | SINKING, &W::OnCountKeyUp),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Skips the first `fixedrows` children, the fixed head of the list, and any child that is not a
// tr. Without a list the result is empty, so callers can loop without a check.
std::vector<element> CTransferScanWindow::Rows() const {
  std::vector<element> out;
  const unsigned fixed = detail_ ? static_cast<unsigned>(detail_.get_attribute_int(L"fixedrows", 0)) : 0;
  for (unsigned i = fixed; detail_ && i < detail_.children_count(); ++i)
    if (detail_.child(i).tag() == L"tr") out.push_back(detail_.child(i));
  return out;
}

// With 5 in the compared cell, a count of 6 turns the row pink, 5 turns it green and 4 takes the
// colour away again. The last branch matters when a count is lowered after the row was coloured.
void CTransferScanWindow::Recolour(const element& row) const {
  if (!row) return;
  const int c = decimal::Compare(transfer_scan::RowCount(row, L"[id=transfer_count]"),
                                 transfer_scan::RowCount(row, side_.compareWith));
  if (c > 0)
    row.set_style_attribute(L"background", L"pink");
  else if (c == 0)
    row.set_style_attribute(L"background", L"green");
  else
    row.set_style_attribute(L"background", nullptr);
}

void CTransferScanWindow::OnGetOrder() {
  // The map goes both ways: the statuses tell the dialog which orders to offer, and the chosen
  // order is read back from the same keys. Any result but 1 returns before a member is touched, so
  // the order already shown stays in place.
  json::value order = json::value::make_map();
  order.set_item("TransferID", json::value(0));
  order.set_item("TransferNO", json::value(L""));
  order.set_item("Status", json::value(side_.receiving ? kTransferAwaitingIn : kTransferAwaitingOut));
  if (side_.receiving) order.set_item("Status1", json::value(kTransferPartlyIn));
  order.set_item("OutWarehouseName", json::value(L""));
  order.set_item("InWarehouseName", json::value(L""));
  order.set_item("OutWarehouseID", json::value(0));
  order.set_item("InWarehouseID", json::value(0));
  if (RunWindowModalByName("TransferSelectWindow", hwnd(), &order, nullptr) != 1) return;
  const auto integer = [&](const char* key) { return ValueToInt(order.get_item(key), 0); };
  const auto text = [&](const char* key) { return ValueToText(order.get_item(key), L"", false); };
  transferId_ = integer("TransferID");
  outWarehouse_ = integer("OutWarehouseID");
  inWarehouse_ = integer("InWarehouseID");
  SetCtrlText(this, "#edt_orderno", text("TransferNO"));
  SetCtrlText(this, "#edt_outwarehouse", text("OutWarehouseName"));
  SetCtrlText(this, "#edt_inwarehouse", text("InWarehouseName"));
  SetCtrlText(this, "#edt_cause", text("TheCause"));
  if (side_.receiving) SetCtrlText(this, "#edt_othercost", L"");
  if (detail_) detail_.xcall("bind", {json::value(side_.detailKey), json::value(transferId_)});
}

// Adds one to the first row of the SKU and leaves that row as the only checked one. A count above
// the order's is still taken and only shows as pink. Without a list the answer is false, as for a
// SKU the order does not have.
bool CTransferScanWindow::CountOne(int specId, bool scroll) {
  const element row =
      detail_ ? detail_.find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]") : element();
  if (!row) return false;
  detail_.xcall("unselect_all", {});
  row.set_state(htmlayout::STATE_CHECKED, 0);
  SetElemInt(row, "[id=transfer_count]", GetElemInt(row, "[id=transfer_count]", 0) + 1);
  Recolour(row);
  if (scroll) row.scroll_to_view();
  return true;
}

void CTransferScanWindow::OnScan() {
  if (transferId_ == 0) {
    Tell(hwnd(), L"请先选择调拨单");
    return;
  }
  const std::wstring code = ::Trim(GetCtrlText(this, "#edt_barcode", L""));
  if (code.empty()) return;
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  // For a pack the barcode gives the pack's own id, which the rows are not looked up by;
  // GetGoodsSpecId() turns it into the SKU id. A 0 from it keeps the id as it was, and an error
  // stops the scan before anything is counted.
  int specId = ValueToInt(hit.get_item("SpecID"), 0);
  if (ValueToInt(hit.get_item("bFit"), 0) == 1) {
    // A pack is a line of its own SKU row.
    try {
      if (const int own = GoodsUtils::GetGoodsSpecId(specId)) specId = own;
    } catch (const std::exception&) {
      Tell(hwnd(), L"网络错误，请重试");
      return;
    }
  }
  if (!CountOne(specId, true)) Tell(hwnd(), kNotInOrder);
  // Emptied and focused again even when the goods were not in the order, so the next scan does not
  // append to the old code. The earlier returns leave the code in the box.
  SetCtrlText(this, "#edt_barcode", L"");
  SetCtrlState(this, "#edt_barcode", htmlayout::STATE_FOCUS, 0);
}

void CTransferScanWindow::OnPickSpecs() {
  if (transferId_ == 0) {
    Tell(hwnd(), L"请先选择调拨单");
    return;
  }
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd())) return;
  // A SKU outside the order gets its message and the loop goes on, so the other picks are still
  // counted.
  for (int spec : specs)
    if (!CountOne(spec, false)) Tell(hwnd(), kNotInOrder);
}

void CTransferScanWindow::OnSetAllCounts() {
  if (transferId_ < 1) {
    Tell(hwnd(), L"请先引用调拨单");
    return;
  }
  // Overwrites counts already entered. The count edit takes whole numbers here, so 7.8 in the
  // compared cell becomes 7; a value that cannot be converted becomes 0 instead of stopping the
  // loop.
  for (const element& row : Rows()) {
    int whole = 0;
    try {
      whole = transfer_scan::RowCount(row, side_.compareWith).Floor().ToInt();
    } catch (const std::exception&) {
      whole = 0;
    }
    SetElemInt(row, "[id=transfer_count]", whole);
    row.set_style_attribute(L"background", L"green");
  }
}

bool CTransferScanWindow::OnCountKeyUp(const element& edit, void*) {
  // Climbs from the edit to the tr directly under the list, passing any tr of a table nested
  // inside a row, because the colour belongs to the list row.
  for (element p = edit; p; p = p.parent()) {
    if (p.tag() == L"tr" && p.parent() == detail_) {
      Recolour(p);
      break;
    }
  }
  return true;
}

// On success lines[i] belongs to rows[i], rows with a count of 0 included. On false `lines` holds
// only the rows before the bad one, which is checked and scrolled into view, so the caller must
// not use it.
bool CTransferScanWindow::ReadLines(std::vector<TransferLine>& lines, std::vector<element>& rows) {
  lines.clear();
  rows = Rows();
  for (const element& row : rows) {
    TransferLine line;
    if (!transfer_scan::ReadCount(TransferCellText(row, L"[id=transfer_count]", L""), line.Count)) {
      row.set_state(htmlayout::STATE_CHECKED, 0);
      row.scroll_to_view();
      Tell(hwnd(), L"输入数量不合法");
      return false;
    }
    line.RecID = row.get_attribute_int(L"rec_id", 0);
    line.SpecID = row.get_attribute_int(L"data-SpecID", 0);
    line.bFit = row.get_attribute_int(L"data-bFit", 0) != 0;
    line.GoodsID = row.get_attribute_int(L"data-GoodsID", 0);
    // The remark is kept as it is stored; only what was added is trimmed.
    line.Remark = TransferCellText(row, L"[field='Remark']", L"", false);
    line.Added = TransferCellText(row, L"[id=edt_remark]", L"");
    lines.push_back(line);
  }
  return true;
}

// With transferId_ at 0, scans and picks ask for an order again. The two warehouse ids keep their
// last values until the next order is chosen.
void CTransferScanWindow::ClearShown(bool forget) {
  if (forget) transferId_ = 0;
  if (detail_) ClearListElement(detail_, true);
  for (const char* const* box = side_.boxes; box && *box; ++box) SetCtrlText(this, *box, L"");
}
