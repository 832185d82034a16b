/*
 * Lets the user find a stored document and hands its lines back as pairs of SKU id and count. The
 * caller's nnum becomes kind_, 1 to 4, which decides the title, the filter shown, the statements
 * and the count column. Filters, search and reset rebind orders_; a click on a document binds its
 * lines into lines_, and OnConfirm copies those into the caller's SpecVector. params_ points at
 * the caller's object, which must live until the window closes.
 */
#include "goods/barcode_print_from_order/barcode_print_from_order_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kFromOrderBadKind[] = L"页面参数错误";

// What differs between the document kinds: the title, the statement for the unfiltered list, the
// select that stays visible, and the statement that gives a document's lines by its id.
struct FromOrderKind {
  const wchar_t* title;
  const char* documents;
  const char* filterSelect;
  const char* lines;
};

// The row's position is the kind number less one, so kind 4 is the last row. Reordering would
// break the tests on kind_ elsewhere in this class. Other numbers give null, which callers must
// check.
const FromOrderKind* FromOrderKindOf(int kind) {
  static const FromOrderKind kinds[] = {
      {L"采购单单据导入", "purchase_mgr__select_order", "#purchase_buy_class", "purchase_mgr__get_detail_byorderid"},
      {L"入库单单据导入", "stock_io__stockinlist_all", "#sel_stockin_type", "stock_io__get_stockin_detail"},
      {L"出库单单据导入", "stock_io__stockoutlist_all", "#sel_stockout_type", "stock_io__get_stockout_detail"},
      {L"到货单单据导入", "purchase_mgr__select_arrivalorder", "#purchase_stock_class",
       "purchase_mgr__get_detail_byarrivalorderid"},
  };
  return kind >= 1 && kind <= 4 ? &kinds[kind - 1] : nullptr;
}

std::string FromOrderNarrow(const std::wstring& w) { return qv::WideToUtf8(w); }

// A whole-part integer of an attribute's text; 0 when missing or no number.
long long FromOrderWholePart(const element& row, const wchar_t* name) {
  const wchar_t* text = row.get_attribute(name);
  // Parsing stops at the first character that is no digit, so "12.50" gives 12 and "abc" gives 0.
  return text ? std::wcstoll(text, nullptr, 10) : 0;
}

// Turns the day options of a select into a condition: -6 today, -7 yesterday, -8 this month up to
// today. Any other value gives an empty filter, which restricts nothing. The column goes into the
// SQL text as it is, so pass a constant; the dates are bound.
db::SqlFilter FromOrderDayFilter(const char* column, int value) {
  db::SqlFilter f;
  // Cutting the time off lets a document of 23:59 count for its day. The result is text, but
  // year-month-day text sorts by date, so BETWEEN works and includes both ends.
  const std::string day = std::string(" AND DATE_FORMAT(") + column + ",'%Y-%m-%d')";
  if (value == -6) f.Add(day + "=:today", {{"today", db::SqlValue(FromOrderNarrow(GetTodayText()))}});
  if (value == -7) f.Add(day + "=:yesterday", {{"yesterday", db::SqlValue(FromOrderNarrow(GetDateText(-1)))}});
  if (value == -8)
    f.Add(day + " BETWEEN :monthstart AND :today",
          {{"monthstart", db::SqlValue(FromOrderNarrow(GetMonthStartText()))}, {"today", db::SqlValue(FromOrderNarrow(GetTodayText()))}});
  return f;
}

}  // namespace

namespace order_goods_pick {

// Chooses the statement and its argument for a search by document number. Kinds 1 and 4 reuse
// their list statement with a filter; kinds 2 and 3 have their own statements that take the bare
// number. An unknown kind returns false and leaves both outputs untouched.
bool NumberSearch(int kind, const std::wstring& number, std::string* key, json::value* value) {
  db::SqlFilter f;
  switch (kind) {
    case 1:
      f.AddEquals("po.OrderNO", "OrderNO", db::SqlValue(FromOrderNarrow(number)));
      *key = "purchase_mgr__select_order";
      *value = f.ToValue();
      return true;
    case 2:
      *key = "stock_io__stockinlist_by_stockinno";
      *value = json::value(number);
      return true;
    case 3:
      *key = "stock_io__stockoutlist_by_stockoutno";
      *value = json::value(number);
      return true;
    case 4:
      f.AddEquals("pa.AOrderNO", "AOrderNO", db::SqlValue(FromOrderNarrow(number)));
      *key = "purchase_mgr__select_arrivalorder";
      *value = f.ToValue();
      return true;
  }
  return false;
}

db::SqlFilter PurchaseClassFilter(int value) {
  // Pairs of option value and CurStatus. The two do not run in step (-2 is status 2, -3 is status
  // 1), hence a table. The gap from -6 to -8 is left for the day filter.
  static const std::pair<int, int> states[] = {{-1, 0}, {-2, 2}, {-3, 1},  {-4, 6},  {-5, 5},  {-9, 3},
                                               {-10, 4}, {-11, 7}, {-12, 8}, {-13, 9}, {-14, 10}};
  for (const auto& [option, state] : states)
    if (option == value) return db::SqlFilter().Add(" AND po.CurStatus=" + std::to_string(state));
  // Values not in the table land here; 0 gives an empty filter and so the whole list.
  return FromOrderDayFilter("po.RegDate", value);
}

db::SqlFilter ArrivalClassFilter(int value) {
  // These options follow a formula: -1 gives status 0, -2 gives 1 and -3 gives 2.
  if (value == -1 || value == -2 || value == -3)
    return db::SqlFilter().Add(" AND pa.CurStatus=" + std::to_string(-value - 1));
  // This option tests StockInStatus, a different column from the ones above.
  if (value == -5) return db::SqlFilter().Add(" AND pa.StockInStatus= 2");
  return FromOrderDayFilter("pa.RegDate", value);
}

}  // namespace order_goods_pick

const WindowClassRegistration& CBarcodePrintFromOrderWindow::Registration() {
  static const WindowClassRegistration r{"BarcodePrintFromOrderWindow", "CBarcodePrintFromOrderWindow",
                                         L"goods_mgr/barcode_print/barcode_print_from_order.html", L"选择单据导入",
                                         900, 600, 0x12000000, 0x52000000, 0};
  return r;
}

CBarcodePrintFromOrderWindow::~CBarcodePrintFromOrderWindow() {
  orders_ = element();
  lines_ = element();
}

// Takes the caller's parameters and sets the page up for one kind of document. kind_ and orders_
// must be set before BindDocuments, which reads both.
void CBarcodePrintFromOrderWindow::OnCreate(void* param) {
  params_ = static_cast<OrderGoodsPickParams*>(param);
  orders_ = FindCtrl(this, "#order_list");
  lines_ = FindCtrl(this, "#spec_list");
  if (!params_ || !params_->SpecVector) {
    goods_pick::Say(hwnd(), L"无效的参数传递!");
    // Posted rather than sent, so the window closes after OnCreate has returned.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  kind_ = params_->nnum;
  const FromOrderKind* kind = FromOrderKindOf(kind_);
  // The window stays open after this message; the handlers that need a kind check it again.
  if (!kind) return goods_pick::Say(hwnd(), kFromOrderBadKind);
  SetTitle(kind->title);
  // Hides the three selects of the other kinds.
  for (const char* select : {"#purchase_buy_class", "#sel_stockin_type", "#sel_stockout_type", "#purchase_stock_class"})
    if (std::string(select) != kind->filterSelect) SetCtrlAttr(this, select, L"style", L"display:none");
  if (kind_ == 2) FillCauses("#sel_stockin_type", "cfg_stockin_cause_tree");
  if (kind_ == 3) FillCauses("#sel_stockout_type", "cfg_stockout_cause_tree");
  BindDocuments();
}

// Adds the causes to the optgroup that the page already has in the select; without one nothing is
// read. A failed read is reported, and the documents are still bound afterwards.
void CBarcodePrintFromOrderWindow::FillCauses(const char* selector, const char* key) {
  const element group = FindCtrl(this, (std::string(selector) + " optgroup").c_str());
  if (!group) return;
  try {
    ForEachServerRow(key, [&](const soci::row& r) {
      element option = element::create(*group.document(), L"option", qv::Utf8ToWide(db::CellText(r, 2)));
      // Cause 7 gets the value 1000007. OnStockType does not decode it: it knows a cause by its
      // optgroup and searches by its text.
      option.set_attribute(L"value", std::to_wstring(1000000 + db::CellInt(r, 0)));
      group.append(option);
      return true;
    });
  } catch (const std::exception& e) {
    goods_pick::Say(hwnd(), qv::Utf8ToWide(e.what()));
  }
}

void CBarcodePrintFromOrderWindow::BindDocuments() {
  const FromOrderKind* kind = FromOrderKindOf(kind_);
  if (!kind || !orders_) return;
  // The list statements of kinds 1 and 4 expect a filter argument, so an empty one is passed;
  // those of kinds 2 and 3 take no argument.
  if (kind_ == 1 || kind_ == 4)
    orders_.xcall("page_bind", {json::value(kind->documents), db::SqlFilter().ToValue()});
  else
    orders_.xcall("page_bind", {json::value(kind->documents)});
}

// Searches by number alone: the list is rebound without regard to the filter selects.
void CBarcodePrintFromOrderWindow::OnSearch() {
  const std::wstring number = Trim(GetCtrlText(this, "#edt_keyword", L""));
  if (number.empty()) return goods_pick::Say(hwnd(), L"请输入查询关键词");
  std::string key;
  json::value value;
  if (!order_goods_pick::NumberSearch(kind_, number, &key, &value)) return goods_pick::Say(hwnd(), kFromOrderBadKind);
  if (orders_) orders_.xcall("page_bind", {json::value(key.c_str()), value});
}

void CBarcodePrintFromOrderWindow::OnReset() {
  const FromOrderKind* kind = FromOrderKindOf(kind_);
  if (!kind) return goods_pick::Say(hwnd(), kFromOrderBadKind);
  const bool stock = kind_ == 2 || kind_ == 3;
  // Puts the select back to its unrestricted value, which differs by kind: OnStockType reads a
  // negative type as the full list, while the purchase and arrival filters read 0 that way.
  if (element select = FindCtrl(this, kind->filterSelect)) select.set_value(json::value(stock ? -1 : 0));
  BindDocuments();
}

bool CBarcodePrintFromOrderWindow::OnPurchaseClass(const element&, void*) {
  const int value = GetCtrlInt(this, "#purchase_buy_class", 0);
  if (orders_)
    orders_.xcall("page_bind", {json::value("purchase_mgr__select_order"),
                                order_goods_pick::PurchaseClassFilter(value).ToValue()});
  return true;
}

bool CBarcodePrintFromOrderWindow::OnArrivalClass(const element&, void*) {
  const int value = GetCtrlInt(this, "#purchase_stock_class", 0);
  if (orders_)
    orders_.xcall("page_bind", {json::value("purchase_mgr__select_arrivalorder"),
                                order_goods_pick::ArrivalClassFilter(value).ToValue()});
  return true;
}

// Serves both stock selects, told apart by kind_. A chosen cause, an operation type and the full
// list each have a statement of their own, named by the kind's prefix and a suffix.
bool CBarcodePrintFromOrderWindow::OnStockType(const element&, void*) {
  if (kind_ != 2 && kind_ != 3) return true;
  const char* selector = kind_ == 2 ? "#sel_stockin_type" : "#sel_stockout_type";
  const element select = FindCtrl(this, selector);
  if (!select || !orders_) return true;
  element option = select.find_first(L"option:checked");
  // Falls back to the current option when none is marked as checked.
  if (!option) option = select.find_first(L"option:current");
  const std::string prefix = kind_ == 2 ? "stock_io__stockinlist" : "stock_io__stockoutlist";
  // Options inside an optgroup are causes; those outside carry an operation type in their value.
  if (option && option.find_nearest_parent(L"optgroup")) {
    // The cause is matched as a bound pattern around the shown text.
    orders_.xcall("page_bind", {json::value((prefix + "_by_cause").c_str()),
                                json::value(L"%" + option.text() + L"%")});
    return true;
  }
  // Without any option the type is 0, which is searched as an operation type; a negative value
  // means the full list.
  const int type = option ? option.get_attribute_int(L"value", 0) : 0;
  if (type < 0)
    orders_.xcall("page_bind", {json::value((prefix + "_all").c_str())});
  else
    orders_.xcall("page_bind", {json::value((prefix + "_by_operationtype").c_str()), json::value(type)});
  return true;
}

bool CBarcodePrintFromOrderWindow::OnDocumentClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Clicks that did not land on a row are passed on.
  if (!row || row.tag() != L"tr") return false;
  const FromOrderKind* kind = FromOrderKindOf(kind_);
  if (!kind) {
    goods_pick::Say(hwnd(), kFromOrderBadKind);
    return true;
  }
  const int id = goods_pick::RowId(row);
  // A row without a positive id, such as a heading, leaves the lines shown before in place.
  if (id > 0 && lines_) lines_.xcall("bind", {json::value(kind->lines), json::value(id)});
  // Not claimed as handled, although the lines were bound.
  return false;
}

// Does not look at the row itself: it confirms what the click before it bound into lines_.
bool CBarcodePrintFromOrderWindow::OnDocumentDoubleClick(const element&, void*) {
  OnConfirm();
  return true;
}

// Copies the lines shown in lines_ to the caller and closes with result 1. SpecVector is written
// nowhere else in this class, so closing in another way leaves it as the caller set it.
void CBarcodePrintFromOrderWindow::OnConfirm() {
  const std::vector<element> rows = lines_ ? goods_pick::DataRows(lines_) : std::vector<element>();
  // A caller that set bMulti may confirm with no lines and gets an empty vector; others are told
  // and the window stays open.
  if (rows.empty() && !params_->bMulti) return goods_pick::Say(hwnd(), L"已选择的货品列表为空!");
  std::vector<std::pair<int, decimal>>& out = *params_->SpecVector;
  // Cleared so that pairs the caller had in the vector do not mix with the chosen lines.
  out.clear();
  for (const element& row : rows) {
    long long count = 0;
    if (kind_ == 1) count = FromOrderWholePart(row, L"data-PurchaseCount");
    else if (kind_ == 4) count = FromOrderWholePart(row, L"data-GoodsCount") + FromOrderWholePart(row, L"data-Stock");
    else count = FromOrderWholePart(row, L"data-GoodsCount");
    // Lines of the same SKU stay separate pairs, in table order; merging them is left to the
    // caller.
    out.emplace_back(row.get_attribute_int(L"data-SpecID", 0), decimal(count));
  }
  CloseWithResult(this, 1);
}

bool CBarcodePrintFromOrderWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CBarcodePrintFromOrderWindow;
  // Both stock selects share one handler, while a click and a double click on the list go to
  // different ones. The empty entry ends the table and must stay last.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_buy_class", SELECT_SELECTION_CHANGED, &W::OnPurchaseClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_stockin_type", SELECT_SELECTION_CHANGED, &W::OnStockType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_stockout_type", SELECT_SELECTION_CHANGED, &W::OnStockType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_stock_class", SELECT_SELECTION_CHANGED, &W::OnArrivalClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_DBL_CLICK, &W::OnDocumentDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_CLICK, &W::OnDocumentClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnConfirm),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

// Makes the window known by its registered name, which the print list uses to open it.
QV_REGISTER_WINDOW(CBarcodePrintFromOrderWindow);
