#include "goods/goods_specinfo_select/goods_specinfo_select_window.h"

#include <soci/soci.h>

#include <memory>
#include <unordered_map>

#include "app/elements/element_helpers.h"
#include "app/elements/template_lines.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cursor.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "goods/common/sku_filters.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"

using htmlayout::dom::element;
using namespace goods_pick;

namespace {
constexpr char kInfoSearchKey[] = "goods_spec_multiple_select_filter";
constexpr char kInfoChosenKey[] = "goods_spec_multiple_select_specid_batch";
constexpr char kProviderChosenKey[] = "goods_spec_multiple_select_by_specid_provider_batch";
// What reading a null price into a number says.
constexpr wchar_t kNullPriceText[] = L"Null value fetched and no indicator defined.";

decimal CellDecimal(const element& row, const char* selector, const wchar_t* def) {
  return decimal(GetElemText(row, selector, def));
}


json::value IdArray(const std::vector<int>& ids) {
  json::value a = json::value::make_array();
  for (int id : ids) a.append(json::value(id));
  return a;
}

// The row's elements with a `field` attribute, found by walking the row: a selector
// looks at every element of the page with that field, and the list holds many.
struct RowCells {
  element number, price, sellDis, priceDis, sellTotal, goodsNo, goodsName, specCode, specName;
  explicit RowCells(const element& row) { Walk(row); }
  void Walk(const element& e) {
    for (unsigned i = 0; i < e.children_count(); ++i) {
      const element c = e.child(i);
      if (const wchar_t* f = c.get_attribute(L"field")) {
        const std::wstring_view name(f);
        element* slot = name == L"Number"      ? &number
                        : name == L"Price"     ? &price
                        : name == L"SellDis"   ? &sellDis
                        : name == L"PriceDis"  ? &priceDis
                        : name == L"SellTotal" ? &sellTotal
                        : name == L"GoodsNO"   ? &goodsNo
                        : name == L"GoodsName" ? &goodsName
                        : name == L"SpecCode"  ? &specCode
                        : name == L"SpecName"  ? &specName
                                               : nullptr;
        if (slot && !*slot) *slot = c;
      }
      Walk(c);
    }
  }
};

decimal Amount(const element& e, const wchar_t* def) { return decimal(ElementValueText(e, def)); }

void Put(const element& e, const std::wstring& text) {
  if (e) e.set_value(json::value(text));
}

void Recalculate(const RowCells& c) {
  const decimal count = Amount(c.number, L"");
  const decimal price = Amount(c.price, L"");
  const decimal discount = Amount(c.sellDis, L"");
  Put(c.sellTotal, (count * price * discount).ToWString(4));
  Put(c.priceDis, (discount * price).ToWString(4));
}

// The price column of a price source; null for source 11 (no price).
const char* PriceColumn(int source) {
  switch (source) {
    case 1: return "Price";
    case 3: return "SpecPriceWholesale";
    case 4: return "SpecPriceMember";
    case 5: return "SpecPricePurchase";
    case 6: return "Price1";
    case 7: return "Price2";
    case 8: return "Price3";
    case 11: return nullptr;
    default: return "SpecPriceDetail";
  }
}
}  // namespace

namespace goods_pick {
void RecalculateRow(const element& row) { Recalculate(RowCells(row)); }
}  // namespace goods_pick

namespace goods_pick {

namespace {

// One SKU of a load as the statement gave it, kept until its row's cells are made.
struct FoundSku {
  std::string goodsNo, goodsName, specCode, specName;
  decimal price;
};
struct FoundSkus {
  std::vector<FoundSku> rows;
  // Every row's price text where the rows carry none: 0.00 for the source without a
  // price, empty where the reply lacks the source's column.
  const wchar_t* fixedPrice = nullptr;
};

// The price cell's number, as its text (CellText) reads.
decimal PriceOf(const db::RowCursor& r, std::size_t pos) {
  return db::ColumnType(r, pos) == db::dt_date ? decimal() : db::CellDecimal(r, pos);
}

void FillChosenRow(const element& row, const FoundSku& f, const wchar_t* fixedPrice) {
  const RowCells cells(row);
  Put(cells.price, fixedPrice ? std::wstring(fixedPrice) : f.price.ToWString(4));
  Put(cells.goodsNo, qv::Utf8ToWide(f.goodsNo));
  Put(cells.goodsName, qv::Utf8ToWide(f.goodsName));
  Put(cells.specCode, qv::Utf8ToWide(f.specCode));
  Put(cells.specName, qv::Utf8ToWide(f.specName));
  Recalculate(cells);
}

}  // namespace

PricedLoad LoadPricedRows(const element& list, const std::vector<int>& ids, int source, int providerId) {
  PricedLoad load;
  const char* key = source == 1 ? kProviderChosenKey : kInfoChosenKey;
  const std::string sql = ChosenRowsSql(key, ids, providerId);
  const char* priceColumn = PriceColumn(source);
  // What a row carries at once: its own attributes (the checks, the save and a second
  // add read them); its cells wait for the view, a search or a read of them.
  struct Own {
    int specId = 0, goodsId = 0;
    std::wstring barcode;
    bool priceNull = false;
  };
  std::vector<Own> own;
  auto found = std::make_shared<FoundSkus>();
  int priceAt = -1;
  const db::GuardedResult read = db::GuardedRead(key, [&] {
    own.clear();
    own.reserve(ids.size());
    found->rows.clear();
    found->rows.reserve(ids.size());
    priceAt = -1;
    ForEachServerCursorRow(sql, [&](const db::RowCursor& r) {
      if (priceColumn && priceAt < 0) {
        // Server sessions fold result names to upper case.
        std::size_t c = 0;
        if (db::FindColumn(r, priceColumn, c)) priceAt = static_cast<int>(c);
      }
      Own o;
      o.specId = static_cast<int>(db::CellInt(r, 0));
      o.goodsId = static_cast<int>(db::CellInt(r, 1));
      o.barcode = db::CellWideText(r, 2);
      FoundSku f{db::CellText(r, 3), db::CellText(r, 4), db::CellText(r, 5), db::CellText(r, 6), {}};
      if (priceAt >= 0) {
        o.priceNull = r.get_indicator(static_cast<std::size_t>(priceAt)) == soci::i_null;
        if (!o.priceNull) f.price = PriceOf(r, static_cast<std::size_t>(priceAt));
      }
      own.push_back(std::move(o));
      found->rows.push_back(std::move(f));
      return true;
    });
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    load.ok = false;
    load.reconnectFailed = read.reconnectFailed;
    load.error = read.message;
    return load;
  }
  load.returned = static_cast<int>(own.size());
  found->fixedPrice = !priceColumn ? L"0.00" : priceAt < 0 ? L"" : nullptr;
  // Looked up once: a search of the whole page per row grows with the list.
  const TemplateLines lines(TemplateRow(list));
  const bool checkable = list.has_attribute(L"checkable");
  std::shared_ptr<const FoundSkus> kept = std::move(found);
  for (std::size_t i = 0; i < own.size(); ++i) {
    const Own& o = own[i];
    // A null price cannot be read as a number: the rows before it stay.
    if (o.priceNull) {
      load.nullPrice = true;
      break;
    }
    element row = lines.MakeWaiting(
        [kept, i](const element& r) { FillChosenRow(r, kept->rows[i], kept->fixedPrice); });
    if (!row) break;
    list.append(row);
    if (checkable) row.set_attribute(L"check", L"0");
    row.set_attribute(L"rec_id", IntWideText(o.specId));
    row.set_attribute(L"data-GoodsID", IntWideText(o.goodsId));
    row.set_attribute(L"data-SpecBarcode", o.barcode);
    load.last = row;
  }
  list.update();
  return load;
}

}  // namespace goods_pick

const WindowClassRegistration& CGoodsSpecInfoSelectWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecInfoSelectWindow", "CGoodsSpecInfoSelectWindow",
                                         L"goods_mgr/goods_select/goods_specinfo_select.html", L"选择单品", 1200,
                                         600, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

CGoodsSpecInfoSelectWindow::~CGoodsSpecInfoSelectWindow() = default;

int CGoodsSpecInfoSelectWindow::FirstWarehouse() {
  if (params_ && params_->WarehouseID > 0) return params_->WarehouseID;
  const element first = FindCtrl(this, "#warehouse>popup>optgroup>option");
  return first ? first.get_attribute_int(L"value", 0) : 0;
}

void CGoodsSpecInfoSelectWindow::OnCreate(void* param) {
  providerId_ = -1;
  goodsList_ = FindCtrl(this, "#goods_list");
  chosenList_ = FindCtrl(this, "#spec_select_list");
  params_ = static_cast<SpecInfoPickParams*>(param);
  warehouseId_ = FirstWarehouse();
  if (!params_ || !params_->SpecInfo) {
    Say(hwnd(), params_ ? L"无效的参数传递!" : L"无效的界面参数传递,请重新打开该界面!");
    params_ = nullptr;
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  multi_ = params_->bMulti;
  if (!multi_) {
    SetCtrlAttrUtf8(this, ".hide_multi", L"style", "display:none");
    RemoveCtrlAttr(this, "#goods_list", L"multiple");
    RemoveCtrlAttr(this, "#goods_list", L"checkable");
  }
  SetCtrlInt(this, "#warehouse", warehouseId_);
  if (params_->ProviderID != 0) {
    SetCtrlInt(this, "#sel_provider", params_->ProviderID);
    providerId_ = params_->ProviderID;
  }
  warehouseOn_ = warehouseId_ != 0;
  Rebind(false);
}

bool CGoodsSpecInfoSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSpecInfoSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnGoodsDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_select_list", TABLE_ROW_DBL_CLICK, &W::OnChosenDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add", MENU_ITEM_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProviderChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED, &W::OnSearchTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT,
               "#spec_select_list [field=Number], #spec_select_list [field=Price], "
               "#spec_select_list [field=SellDis]",
               EDIT_VALUE_CHANGED, &W::OnAmountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_select_list [field=PriceDis]", EDIT_VALUE_CHANGED,
               &W::OnDiscountedPriceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#aplay_all", BUTTON_CLICK, &W::OnApplyAll),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

std::string CGoodsSpecInfoSelectWindow::QueryText(bool withKeyword) const {
  json::value q = json::value::make_map();
  q.set_item("class", IdArray(classIds_));
  q.set_item("brand", IdArray(brandIds_));
  q.set_item("provider", json::value(providerId_));
  q.set_item("warehouse", json::value(warehouseOn_ ? warehouseId_ : 0));
  q.set_item("type", json::value(withKeyword ? keywordType_ : 0));
  q.set_item("keyword", json::value(withKeyword ? keyword_ : std::string()));
  return q.to_utf8(json::CVT_JSON_LITERAL);
}

void CGoodsSpecInfoSelectWindow::Rebind(bool withKeyword) {
  if (goodsList_) goodsList_.xcall("new_page_bind", {json::value(kInfoSearchKey), json::value(QueryText(withKeyword))});
}

void CGoodsSpecInfoSelectWindow::BuildKeyword() {
  keywordType_ = 0;
  keyword_.clear();
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  if (type <= 0 || type > 7) return;
  const std::wstring text = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (text.empty()) return;
  keywordType_ = type;
  keyword_ = type == 2 ? qv::WideToUtf8(text) : TypedLikePattern(text);
}

void CGoodsSpecInfoSelectWindow::OnSearch() {
  BuildKeyword();
  Rebind(true);
}

void CGoodsSpecInfoSelectWindow::OnSearchCancel() {
  providerId_ = -1;
  warehouseId_ = FirstWarehouse();
  keywordType_ = 0;
  keyword_.clear();
  classIds_.clear();
  brandIds_.clear();
  SetCtrlInt(this, "#warehouse", warehouseId_);
  SetCtrlInt(this, "#sel_provider", -1);
  SetCtrlInt(this, "#sel_class", 0);
  SetCtrlInt(this, "#sel_brand", 0);
  warehouseOn_ = warehouseId_ != 0;
  Rebind(false);
}

void CGoodsSpecInfoSelectWindow::OnClassChanged() {
  classIds_ = TreeChoiceIds(FindCtrl(this, "#sel_class"), GetCtrlInt(this, "#sel_class", 0));
  Rebind(false);
}

void CGoodsSpecInfoSelectWindow::OnBrandChanged() {
  brandIds_ = TreeChoiceIds(FindCtrl(this, "#sel_brand"), GetCtrlInt(this, "#sel_brand", 0));
  Rebind(false);
}

void CGoodsSpecInfoSelectWindow::OnProviderChanged() {
  providerId_ = GetCtrlInt(this, "#sel_provider", -1);
  Rebind(false);
}

void CGoodsSpecInfoSelectWindow::OnWarehouseChanged() {
  warehouseId_ = GetCtrlInt(this, "#warehouse", 0);
  warehouseOn_ = warehouseId_ > 0;
  if (warehouseId_ < 0) return;
  Rebind(false);
}

void CGoodsSpecInfoSelectWindow::OnSearchTypeChanged() { BuildKeyword(); }

bool CGoodsSpecInfoSelectWindow::OnGoodsDoubleClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") {
    Say(hwnd(), L"请选择货品!");
    return true;
  }
  if (!multi_) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(RowId(row)));
    params_->SpecInfo->push_back(m);
    CloseWithResult(this, 1);
    return true;
  }
  AddCheckedRows();
  return true;
}

bool CGoodsSpecInfoSelectWindow::OnChosenDoubleClick(const element&, void*) {
  RemoveCheckedRows(hwnd(), chosenList_);
  return true;
}

void CGoodsSpecInfoSelectWindow::OnAdd() { AddCheckedRows(); }

void CGoodsSpecInfoSelectWindow::AddCheckedRows() {
  const std::vector<element> rows = CheckedRows(goodsList_);
  if (rows.empty()) {
    Say(hwnd(), L"请选择货品!");
    return;
  }
  if (!multi_) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(RowId(rows.front())));
    params_->SpecInfo->push_back(m);
    CloseWithResult(this, 1);
    return;
  }
  // The chosen rows by id, the first of an id: found once, not once per checked row.
  std::unordered_map<int, element> chosenById;
  for (const element& c : DataRows(chosenList_)) chosenById.emplace(RowId(c), c);
  std::vector<int> ids;
  for (const element& row : rows) {
    const int id = RowId(row);
    const auto at = chosenById.find(id);
    if (at == chosenById.end()) {
      ids.push_back(id);
      continue;
    }
    const element& chosen = at->second;
    // Chosen already: one more of it, no statement.
    SetElemInt(chosen, "[field=Number]", GetElemInt(chosen, "[field=Number]", 0) + 1);
    RecalculateRow(chosen);
  }
  if (!ids.empty()) LoadChosenRows(ids);
}

void CGoodsSpecInfoSelectWindow::LoadChosenRows(const std::vector<int>& ids) {
  const PricedLoad load = LoadPricedRows(chosenList_, ids, params_->Price, params_->ProviderID);
  if (!load.ok) {
    if (!load.reconnectFailed) Say(hwnd(), qv::Utf8ToWide(load.error));
    return;
  }
  if (load.returned == 0) {
    Say(hwnd(), L"添加单品失败!");
    return;
  }
  if (load.nullPrice) Say(hwnd(), kNullPriceText);
  if (load.last) load.last.scroll_to_view();
}

void CGoodsSpecInfoSelectWindow::OnAmountChanged(const element& editor) {
  lastEditor_ = editor.uid();
  if (element row = editor.find_nearest_parent(L"tr")) RecalculateRow(row);
}

void CGoodsSpecInfoSelectWindow::OnDiscountedPriceChanged(const element& editor) {
  lastEditor_ = editor.uid();
  element row = editor.find_nearest_parent(L"tr");
  if (!row) return;
  const RowCells c(row);
  const decimal price = Amount(c.price, L"0.0000");
  if (price == decimal(0)) return;
  const decimal discounted = Amount(c.priceDis, L"0.0000");
  Put(c.sellDis, (discounted / price).ToWString(4));
  Put(c.sellTotal, (Amount(c.number, L"") * discounted).ToWString(4));
}

void CGoodsSpecInfoSelectWindow::OnApplyAll() {
  htmlayout::Document* doc = root() ? root().document() : nullptr;
  const element editor = doc && lastEditor_ ? doc->GetElementByUID(lastEditor_) : element();
  if (!editor || !editor.is_connected()) return;
  const std::wstring field = editor.get_attribute(L"field", L"");
  const decimal value(ElementValueText(editor, L"0.000"));
  for (const element& row : DataRows(chosenList_)) {
    if (row.get_attribute(L"class", L"").find(L"fixed") != std::wstring::npos) continue;
    const RowCells c(row);
    if (field == L"Number") {
      BasicTools::SetGoodsCountValue("[field=Number]", value, row);
      Recalculate(c);
    } else if (field == L"SellDis") {
      Put(c.sellDis, value.ToWString(4));
      Recalculate(c);
    } else if (field == L"PriceDis") {
      Put(c.priceDis, value.ToWString(4));
      // A row without a price keeps its discount and total; the pass goes on.
      const decimal price = Amount(c.price, L"0.0000");
      if (price == decimal(0)) continue;
      Put(c.sellDis, (value / price).ToWString(4));
      Put(c.sellTotal, (Amount(c.number, L"") * value).ToWString(4));
    }
  }
}

void CGoodsSpecInfoSelectWindow::OnDelete() { RemoveCheckedRows(hwnd(), chosenList_); }

void CGoodsSpecInfoSelectWindow::OnClear() { ClearListElement(chosenList_, true); }

void CGoodsSpecInfoSelectWindow::OnSave() {
  const std::vector<element> rows = DataRows(chosenList_);
  if (rows.empty()) {
    Say(hwnd(), L"已选择的货品列表为空!");
    return;
  }
  params_->SpecInfo->clear();
  for (const element& row : rows) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(RowId(row)));
    m.set_item("GoodsID", json::value(row.get_attribute_int(L"data-GoodsID", 0)));
    for (const char* field : {"Price", "PriceDis", "Number", "SellDis", "SellTotal"}) {
      const std::string sel = std::string("[field=") + field + "]";
      m.set_item(field, json::value(CellDecimal(row, sel.c_str(), L"0.00").ToString(0)));
    }
    m.set_item("Remark", json::value(GetElemText(row, "td[field=Remark]", L"")));
    m.set_item("SpecBarcode", json::value(row.get_attribute(L"data-SpecBarcode", L"")));
    params_->SpecInfo->push_back(m);
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsSpecInfoSelectWindow);
