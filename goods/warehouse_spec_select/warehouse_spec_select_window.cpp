/*
 * Lets the user pick SKUs of one warehouse and returns their ids in the opener's vector. The upper
 * list is bound again for each warehouse change, search or tree choice, always with the current
 * warehouse id. In single mode a pick writes the vector and closes the window at once. In multi
 * mode picks gather in a second list without duplicates, and saving replaces the vector's content
 * with that list. The opener's parameter struct and vector are borrowed and must outlive the
 * window.
 */
#include "goods/warehouse_spec_select/warehouse_spec_select_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/pickers/picker_common.h"
#include "goods/common/sku_filters.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using namespace goods_pick;

namespace {
constexpr char kAllKey[] = "goods_select__warespeclist_all";
constexpr char kConditionKey[] = "goods_select__warespeclist_condition";

// Search kinds of #sel_search_type: the statement and whether the keyword is a LIKE
// pattern (barcode and position name match the whole text).
struct SearchKind {
  const char* key;
  bool like;
};
// The kinds are numbered from 1 in the page, the array from 0: type 2 gives kinds[1], the barcode
// search. The order of the entries must therefore follow the page's values, and a new kind also
// needs the upper bound raised. Types outside the range give null.
const SearchKind* KindOf(int type) {
  static const SearchKind kinds[] = {
      {"goods_select__warespeclist_bygoodsname", true},     {"goods_select__warespeclist_bybarcode", false},
      {"goods_select__warespeclist_byspecbarcode", true},   {"goods_select__warespeclist_bygoodsno", true},
      {"goods_select__warespeclist_byspecname", true},      {"goods_select__warespeclist_bypositionsname", false},
      {"goods_select__warespeclist_bygoodname2", true},
  };
  return type >= 1 && type <= 7 ? &kinds[type - 1] : nullptr;
}
}  // namespace

const WindowClassRegistration& CWarehouseSpecSelectWindow::Registration() {
  static const WindowClassRegistration r{"WarehouseSpecSelectWindow", "CWarehouseSpecSelectWindow",
                                         L"goods_mgr/goods_select/warehouse_spec_select.html", L"选择单品",
                                         1100, 700, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

CWarehouseSpecSelectWindow::~CWarehouseSpecSelectWindow() = default;

void CWarehouseSpecSelectWindow::OnCreate(void* param) {
  specList_ = FindCtrl(this, "#spec_list");
  chosenList_ = FindCtrl(this, "#select_spec_list");
  params_ = static_cast<WarehouseSpecPickParams*>(param);
  // Both the struct and its vector are required; the two messages tell which one is lacking. The
  // close is posted, so it is handled after this method has returned.
  if (!params_ || !params_->SpecIds) {
    Say(hwnd(), params_ ? L"无效的参数传递!" : L"无效的界面参数传递,请重新打开该界面!");
    params_ = nullptr;
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  multi_ = params_->bMulti;
  warehouseId_ = params_->WarehouseID;
  // A caller without a warehouse gets the one the page has selected, or 1 if that cannot be read.
  // The select is then set to the final id, so the page and the bound list agree.
  if (warehouseId_ < 1) warehouseId_ = GetCtrlInt(this, "#sel_warehouselist", 1);
  SetCtrlInt(this, "#sel_warehouselist", warehouseId_);
  SetCtrlAttrUtf8(this, "body", L"show_mode", multi_ ? "multi" : "single");
  if (!multi_) {
    SetCtrlAttrUtf8(this, ".hide_multi", L"style", "display:none");
    // Without this attribute the list no longer offers several rows, which fits Take using just
    // the first one.
    RemoveCtrlAttr(this, "#spec_list", L"multiple");
  }
  ShowAll();
}

bool CWarehouseSpecSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CWarehouseSpecSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::ShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tr_class", SELECT_SELECTION_CHANGED, &W::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tr_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnSpecDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_spec_list", TABLE_ROW_DBL_CLICK, &W::OnChosenDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add", MENU_ITEM_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The keyword stays in its edit; the next search uses it again.
void CWarehouseSpecSelectWindow::ShowAll() {
  if (specList_) specList_.xcall("page_bind", {json::value(kAllKey), json::value(warehouseId_)});
}

// Goes back to the full list of the new warehouse; an earlier search or tree choice is not applied
// again.
void CWarehouseSpecSelectWindow::OnWarehouseChanged() {
  warehouseId_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  ShowAll();
}

void CWarehouseSpecSelectWindow::OnSearch() {
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edt_keyword", L""));
  if (keyword.empty()) {
    Say(hwnd(), L"请输入搜索关键词");
    return;
  }
  const SearchKind* kind = KindOf(type);
  if (!kind || !specList_) return;
  // The wildcard form is for the LIKE statements; the whole-text kinds get the keyword as typed,
  // because pattern characters would become part of the compared value.
  const std::string value = kind->like ? TypedLikePattern(keyword) : qv::WideToUtf8(keyword);
  specList_.xcall("page_bind", {json::value(kind->key), json::value(warehouseId_), json::value(value)});
}

// "全部" shows the warehouse's SKUs; any other choice is written from integers only.
void CWarehouseSpecSelectWindow::OnTreeChanged(const char* tree, const char* column) {
  try {
    const int value = GetCtrlInt(this, tree, 0);
    if (value == 0) {
      ShowAll();
      return;
    }
    db::SqlFilter f;
    // The warehouse condition is added first and the tree's condition joined to it with its bound
    // values, so one filter carries both. The alias ss has to exist in the statement behind the
    // condition key.
    f.Add(" and ss.WarehouseID=" + std::to_string(warehouseId_));
    const db::SqlFilter choice = TreeChoiceFilter(FindCtrl(this, tree), value, column);
    f.Add(choice.text(), choice.values());
    if (specList_) specList_.xcall("page_bind", {json::value(kConditionKey), f.ToValue()});
  } catch (const std::exception&) {
    // A filter that cannot be built leaves the list as it is.
  }
}

bool CWarehouseSpecSelectWindow::OnSpecDoubleClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event may come from something other than a table row, which has no SKU id to take.
  if (!row || row.tag() != L"tr") {
    Say(hwnd(), L"请选择单品");
    return true;
  }
  Take({row});
  return true;
}

void CWarehouseSpecSelectWindow::OnAdd() {
  const std::vector<element> rows = CheckedRows(specList_);
  if (rows.empty()) {
    Say(hwnd(), L"请选择货品!");
    return;
  }
  Take(rows);
}

// Needs at least one row, because single mode reads the front one; the double click passes exactly
// one and OnAdd turns an empty choice away first.
void CWarehouseSpecSelectWindow::Take(const std::vector<element>& rows) {
  try {
    if (!multi_) {
      params_->SpecIds->clear();
      params_->SpecIds->push_back(RowId(rows.front()));
      CloseWithResult(this, 1);
      return;
    }
    for (const element& row : rows)
      if (!HasRow(chosenList_, RowId(row))) AddChosen(row);
    chosenList_.update();
  } catch (const std::exception& e) {
    Say(hwnd(), qv::Utf8ToWide(e.what()));
  }
}

// Builds a fresh template row and copies the cells by field name, so the two lists may differ in
// their columns. A field the source row lacks becomes empty text. The id is carried over in
// rec_id, which HasRow and OnSave depend on.
void CWarehouseSpecSelectWindow::AddChosen(const element& source) {
  element row = AppendTemplateRow(chosenList_);
  if (!row) return;
  row.set_attribute(L"rec_id", std::to_wstring(RowId(source)));
  for (const char* field : {"SpecBarcode", "GoodsNO", "GoodsName", "SpecCode", "SpecName"}) {
    const std::string sel = std::string("td[field=") + field + "]";
    const element cell = source.find_first(qv::Utf8ToWide(sel));
    SetElemText(row, sel.c_str(), cell ? cell.text() : std::wstring());
  }
  row.scroll_to_view();
}

// Removes the marked rows exactly as the delete button does, without reading the row from the
// event.
bool CWarehouseSpecSelectWindow::OnChosenDoubleClick(const element&, void*) {
  RemoveCheckedRows(hwnd(), chosenList_);
  return true;
}

void CWarehouseSpecSelectWindow::OnDelete() { RemoveCheckedRows(hwnd(), chosenList_); }

void CWarehouseSpecSelectWindow::OnClear() { ClearListElement(chosenList_, true); }

// An empty chosen list is a valid answer: the caller gets an empty vector.
void CWarehouseSpecSelectWindow::OnSave() {
  // Cleared first, so ids the caller passed in do not mix with the chosen ones; the new ids follow
  // the order of the list.
  params_->SpecIds->clear();
  for (const element& row : DataRows(chosenList_)) params_->SpecIds->push_back(RowId(row));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CWarehouseSpecSelectWindow);
