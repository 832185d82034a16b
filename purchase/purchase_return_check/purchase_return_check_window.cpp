/*
 * Lets a user count the goods of one purchase return against its ordered quantities and marks the
 * return checked when they agree. OnCreate finds the table and LoadLines fills it; from then on
 * the counts live only in the rows' edit boxes. Scanning, copying and hand entry all change those
 * boxes, and OnSave compares them with the ordered cells before it calls MarkChecked. The window
 * closes with 1 when the mark is stored or may be, and with 2 from its close button.
 */
#include "purchase/purchase_return_check/purchase_return_check_window.h"

#include <exception>
#include <string>

#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;
using purchase_text::Tell;

namespace {

// Whole pieces: "2.5" counts as 2, anything unreadable as 0.
long long WholeCount(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty() || !decimal::IsDecimal(t)) return 0;
  const std::string whole = decimal::Parse(qv::WideToUtf8(t)).ToString(0);
  try {
    // stoll throws when the number does not fit a long long; such a count is 0 like any unreadable
    // text.
    return std::stoll(whole);
  } catch (...) {
    return 0;
  }
}

// Digits with at most one point and no sign.
bool IsCountText(const std::wstring& t) {
  if (t.empty()) return false;
  int points = 0;
  for (wchar_t c : t) {
    if (c == L'.') {
      if (++points > 1) return false;
    } else if (c < L'0' || c > L'9') {
      return false;
    }
  }
  // The loop lets a lone point through, since it holds one point and no wrong character, yet it
  // has no digit.
  return t != L".";
}

element CountEdit(const element& row) { return row ? row.find_first(L"[field=num]") : element(); }

std::wstring OrderedText(const element& row) {
  const element cell = row.find_first(L"[field=GoodsCount]");
  return cell ? cell.text() : std::wstring();
}

}  // namespace

const WindowClassRegistration& CPurchaseReturnCheckWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseReturnCheckWindow", "CPurchaseReturnCheckWindow",
                                         L"purchase/purchase_return/purchase_return_check.html", L"退货验货",
                                         900, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseReturnCheckWindow::~CPurchaseReturnCheckWindow() { list_ = element(); }

void CPurchaseReturnCheckWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  std::wstring number;
  if (map && map->is_map()) {
    const json::value id = map->get_item("OrderID");
    orderId_ = id.is_int() ? id.get(0) : 0;
    number = map->get_item("OrderNO").to_string();
  }
  SetCtrlText(this, "#edt_orderno", number);
  // list_ has to be set before LoadLines, which returns without reading anything when there is no
  // table.
  list_ = FindCtrl(this, "#purchase_detail");
  LoadLines();
  if (const element box = FindCtrl(this, "#edit_barcode")) box.set_state(htmlayout::STATE_FOCUS, 0);
}

void CPurchaseReturnCheckWindow::LoadLines() {
  const element tpl = FindCtrl(this, ".order > tr");
  // An id of 0 is what OnCreate leaves without a usable "OrderID", so no statement is run for it.
  if (!list_ || !tpl || orderId_ <= 0) return;
  // These names follow the statement's columns 1 to 9 in order: column 0 is the row's rec_id, and
  // 10 to 12 become hidden attributes. A column added to or moved in the statement has to be
  // matched here and in the fixed indexes below.
  static const wchar_t* const kFields[] = {L"SpecBarCode", L"GoodsNO",  L"GoodsName", L"SpecCode",
                                           L"SpecName",    L"Price",    L"PriceDis",  L"GoodsCount", L"Remark"};
  try {
    ForEachRow(GetCatalogSql("purchase_return__get_checkorder"), *CreateDbConnection(),
               [&](const soci::row& r) {
                 const element row = tpl.clone();
                 list_.append(row);
                 row.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(r, 0)));
                 for (std::size_t i = 0; i < std::size(kFields); ++i) {
                   std::wstring text = qv::Utf8ToWide(db::CellText(r, i + 1));
                   // Indexes 5, 6 and 7 are Price, PriceDis and GoodsCount, shown with up to four
                   // decimals. A value that is no number is shown as it came.
                   if (decimal::IsDecimal(text) && (i == 5 || i == 6 || i == 7))
                     text = decimal::Parse(qv::WideToUtf8(text)).ToWString(4, i == 7);
                   if (const element cell = row.find_first(std::wstring(L"td[field=") + kFields[i] + L"]"))
                     cell.set_text(text);
                 }
                 row.set_attribute(L"data-GoodsID", qv::Utf8ToWide(db::CellText(r, 10)));
                 row.set_attribute(L"data-bMultiSpec", qv::Utf8ToWide(db::CellText(r, 11)));
                 // OnScan finds the lines of a scanned SKU by this attribute.
                 row.set_attribute(L"data-SpecID", qv::Utf8ToWide(db::CellText(r, 12)));
                 return true;
               },
               {orderId_});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Gathers the data rows into a list of their own, leaving out header rows and anything that is no
// tr. Without a table the list is empty, so callers can loop over it unchecked.
std::vector<element> CPurchaseReturnCheckWindow::Lines() const {
  std::vector<element> out;
  for (unsigned i = 0; list_ && i < list_.children_count(); ++i) {
    const element row = list_.child(i);
    if (row.tag() == L"tr" && !row.get_attribute(L"class", L"").starts_with(L"header")) out.push_back(row);
  }
  return out;
}

bool CPurchaseReturnCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReturnCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_ordercount", BUTTON_CLICK, &W::OnCopyCounts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_FOCUS, "[field='num']", FOCUS_LOST, &W::OnCountLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_close", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseReturnCheckWindow::OnScan() {
  const element box = FindCtrl(this, "#edit_barcode");
  const std::wstring code = TrimChars(L" \t\r\n", GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  json::value hit;
  try {
    hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  } catch (const std::exception&) {
    // A failed lookup is treated like an unknown barcode: the empty value is no map, so the
    // message below covers both.
    hit = json::value();
  }
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  if (hit.get_item("bFit").get(0) == 1) {
    Tell(hwnd(), L"扫描到的是组合装，验货入库不支持组合装");
    return;
  }
  const int spec = hit.get_item("SpecID").get(0);
  bool matched = false;
  // One piece per scan, on every line of the SKU.
  for (const element& row : Lines()) {
    // A row without the attribute reads as 0 and so does not match a real SKU id.
    if (row.get_attribute_int(L"data-SpecID", 0) != spec) continue;
    matched = true;
    // The selection is cleared before each matching row is checked, so when a SKU stands on two
    // lines both counts rise but the last one stays selected. A box holding "3" becomes "4", and
    // an empty one becomes "1".
    list_.xcall("unselect_all", {});
    row.set_state(htmlayout::STATE_CHECKED, 0);
    if (const element edit = CountEdit(row))
      edit.set_value(json::value(std::to_wstring(WholeCount(edit.get_value().to_string()) + 1)));
  }
  // The box is emptied and focused again before any message about an unmatched SKU, so the next
  // code does not get appended to this one. After the earlier refusals the code stays in the box.
  SetCtrlText(this, "#edit_barcode", L"");
  if (box) box.set_state(htmlayout::STATE_FOCUS, 0);
  if (!matched) Tell(hwnd(), L"扫描到的货品不是当前退货单中的货品，请确认");
}

// Checks a count box as the focus leaves it. It only warns and leads the user back; the text stays
// as typed, and OnSave does its own comparison.
bool CPurchaseReturnCheckWindow::OnCountLeft(const element& edit, void*) {
  const std::wstring text = Trim(edit.get_value().to_string());
  if (IsCountText(text)) return false;
  // Told after the focus has settled, so the box does not fight the move.
  const win::HWND owner = hwnd();
  // The timer runs after this call has returned, so the lambda holds its own copies of the window
  // handle and the element instead of a reference to the event's argument or to this window.
  const element target = edit;
  SetTimeout(10, [owner, target] {
    Tell(owner, L"请输入大于0的整数");
    if (target) target.set_state(htmlayout::STATE_FOCUS, 0);
  });
  return false;
}

// Fills every count box with the whole pieces of the ordered quantity, replacing what was scanned
// or typed: an ordered "3.0000" gives "3". Nothing is saved by it.
void CPurchaseReturnCheckWindow::OnCopyCounts() {
  if (orderId_ <= 0) {
    Tell(hwnd(), L"请先引用退货单");
    return;
  }
  for (const element& row : Lines())
    if (const element edit = CountEdit(row)) edit.set_value(json::value(std::to_wstring(WholeCount(OrderedText(row)))));
}

void CPurchaseReturnCheckWindow::OnSave() {
  if (list_) list_.xcall("unselect_all", {});
  for (const element& row : Lines()) {
    const element edit = CountEdit(row);
    const long long counted = edit ? WholeCount(edit.get_value().to_string()) : 0;
    // Both sides go through WholeCount, so a counted "3" equals an ordered "3.0000" although the
    // texts differ. A row without a count box counts as 0. The first line that differs is selected
    // and focused, and the return is not marked.
    if (counted != WholeCount(OrderedText(row))) {
      Tell(hwnd(), L"请正确输入货品数量");
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (edit) edit.set_state(htmlayout::STATE_FOCUS, 0);
      return;
    }
  }
  const purchase_return_actions::ActionResult r = purchase_return_actions::MarkChecked(orderId_);
  // Only a mark known not to be stored keeps the window open, with the counts still in place for
  // another try.
  switch (change_outcome::Tell(hwnd(), r.guarded,
                               {L"验货完成", L"网络中断，验货未保存，已重新连接，请重新保存", L"网络错误，请重试"})) {
    case change_outcome::Told::kNotDone:
      return;
    default:
      // Stored or perhaps stored: the caller reads its list again.
      CloseWithResult(this, 1);
  }
}

QV_REGISTER_WINDOW(CPurchaseReturnCheckWindow);
