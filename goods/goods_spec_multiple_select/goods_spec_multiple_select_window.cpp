/*
 * Lets the user find SKUs through four joined filters and returns the picked ids through the
 * caller's SpecPickParams. Each filter member is rebuilt by its own controls, and RebindAll joins
 * them into one condition for the page list. In single mode the first pick is appended to the
 * vector and the window closes at once. In multiple mode the picks are read from the database into
 * a second list, and OnSave copies the ids of that list out. The caller's vector has to outlive
 * the window.
 */
#include "goods/goods_spec_multiple_select/goods_spec_multiple_select_window.h"

#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "goods/common/sku_filters.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using namespace goods_pick;

namespace {
constexpr char kSearchKey[] = "goods_spec_select_filter";
constexpr char kChosenKey[] = "goods_spec_multiple_select_specid_batch";
}  // namespace

const WindowClassRegistration& CGoodsSpecMultipleSelectWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecMultipleSelectWindow", "CGoodsSpecMultipleSelectWindow",
                                         L"goods_mgr/goods_select/goods_spec_multiple_select.html", L"选择单品",
                                         1250, 600, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

CGoodsSpecMultipleSelectWindow::~CGoodsSpecMultipleSelectWindow() = default;

void CGoodsSpecMultipleSelectWindow::OnCreate(void* param) {
  goodsList_ = FindCtrl(this, "#goods_list");
  chosenList_ = FindCtrl(this, "#spec_select_list");
  params_ = static_cast<SpecPickParams*>(param);
  // Both the parameter block and the vector it points to are needed, since picks are written
  // straight into that vector. The close is posted, not sent, so it is handled after OnCreate has
  // returned.
  if (!params_ || !params_->SpecVector) {
    Say(hwnd(), params_ ? L"无效的参数传递!" : L"无效的界面参数传递,请重新打开该界面!");
    params_ = nullptr;
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  multi_ = params_->bMulti;
  // Single mode ends at the first pick, so the parts for building a list are hidden and the goods
  // list loses its multiple and checkable attributes.
  if (!multi_) {
    SetCtrlAttrUtf8(this, ".hide_multi", L"style", "display:none");
    RemoveCtrlAttr(this, "#goods_list", L"multiple");
    RemoveCtrlAttr(this, "#goods_list", L"checkable");
  }
  Rebind(db::SqlFilter());
}

bool CGoodsSpecMultipleSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK,
               &CGoodsSpecMultipleSelectWindow::OnGoodsDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_select_list", TABLE_ROW_DBL_CLICK,
               &CGoodsSpecMultipleSelectWindow::OnChosenDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &CGoodsSpecMultipleSelectWindow::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add", MENU_ITEM_CLICK, &CGoodsSpecMultipleSelectWindow::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK,
               &CGoodsSpecMultipleSelectWindow::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse", SELECT_SELECTION_CHANGED,
               &CGoodsSpecMultipleSelectWindow::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED,
               &CGoodsSpecMultipleSelectWindow::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED,
               &CGoodsSpecMultipleSelectWindow::OnBrandChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED,
               &CGoodsSpecMultipleSelectWindow::OnSearchTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &CGoodsSpecMultipleSelectWindow::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &CGoodsSpecMultipleSelectWindow::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CGoodsSpecMultipleSelectWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSpecMultipleSelectWindow::Rebind(const db::SqlFilter& filter) {
  if (goodsList_) goodsList_.xcall("page_bind", {json::value(kSearchKey), filter.ToValue()});
}

void CGoodsSpecMultipleSelectWindow::RebindAll() {
  Rebind(JoinFilters({&class_, &brand_, &keyword_, &warehouse_}));
}

// Leaves the condition empty when no search type is chosen or the text is blank, so the next
// rebind drops it instead of keeping the former one. Refreshing the list is left to the caller.
void CGoodsSpecMultipleSelectWindow::BuildKeyword() {
  keyword_ = db::SqlFilter();
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  if (type <= 0) return;
  const std::wstring text = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (text.empty()) return;
  // Indexed by the search type. Types 0 and 2 have no column because 0 returns early and 2 is the
  // exact barcode match below; type 4, for example, gives " and g.GoodsNO like :kw". Types of 7
  // and above lie past the table and add no condition.
  static const char* const kLikeColumns[] = {nullptr,       "g.GoodsName", nullptr,       "gs.SpecBarcode",
                                             "g.GoodsNO",   "gs.SpecName", "g.GoodsName2"};
  if (type == 2) {
    keyword_.AddEquals("gs.Barcode", "kw", db::SqlValue(qv::WideToUtf8(text)));
  } else if (type < 7) {
    keyword_.Add(std::string(" and ") + kLikeColumns[type] + " like :kw",
                 {{"kw", db::SqlValue(TypedLikePattern(text))}});
  }
}

void CGoodsSpecMultipleSelectWindow::OnSearch() {
  BuildKeyword();
  RebindAll();
}

// Shows everything but keeps the conditions: the next change applies them all again.
void CGoodsSpecMultipleSelectWindow::OnSearchCancel() { Rebind(db::SqlFilter()); }

void CGoodsSpecMultipleSelectWindow::OnClassChanged() {
  class_ = TreeChoiceFilter(FindCtrl(this, "#sel_class"), GetCtrlInt(this, "#sel_class", 0), "g.ClassID");
  RebindAll();
}

void CGoodsSpecMultipleSelectWindow::OnBrandChanged() {
  brand_ = TreeChoiceFilter(FindCtrl(this, "#sel_brand"), GetCtrlInt(this, "#sel_brand", 0), "g.BrandID");
  RebindAll();
}

void CGoodsSpecMultipleSelectWindow::OnWarehouseChanged() {
  const int id = GetCtrlInt(this, "#warehouse", 0);
  warehouse_ = db::SqlFilter();
  // A negative id clears the condition but leaves the shown list as it is; 0 clears it and
  // rebinds, and an id such as 3 adds " and ss.WarehouseID = 3".
  if (id < 0) return;
  if (id > 0) warehouse_.Add(" and ss.WarehouseID = " + std::to_string(id));
  RebindAll();
}

void CGoodsSpecMultipleSelectWindow::OnSearchTypeChanged() { BuildKeyword(); }

bool CGoodsSpecMultipleSelectWindow::OnGoodsDoubleClick(const element&, void* prm) {
  // The double-clicked row comes in the event's he field; anything other than a table row is
  // answered with a message. In multiple mode the ticked rows are added, whichever row was hit.
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") {
    Say(hwnd(), L"请选择货品!");
    return true;
  }
  if (!multi_) {
    params_->SpecVector->push_back(RowId(row));
    CloseWithResult(this, 1);
    return true;
  }
  AddCheckedRows();
  return true;
}

bool CGoodsSpecMultipleSelectWindow::OnChosenDoubleClick(const element&, void*) {
  RemoveCheckedRows(hwnd(), chosenList_);
  return true;
}

void CGoodsSpecMultipleSelectWindow::OnAdd() { AddCheckedRows(); }

void CGoodsSpecMultipleSelectWindow::AddCheckedRows() {
  const std::vector<element> rows = CheckedRows(goodsList_);
  if (rows.empty()) {
    Say(hwnd(), L"请选择货品!");
    return;
  }
  if (!multi_) {
    params_->SpecVector->push_back(RowId(rows.front()));
    CloseWithResult(this, 1);
    return;
  }
  // Ids already in the chosen list are dropped, so adding a SKU again keeps one row: with 5 and 8
  // ticked and 5 already chosen, just 8 is read. If nothing is left, no query is run.
  std::vector<int> ids;
  for (const element& row : rows) {
    const int id = RowId(row);
    if (!HasRow(chosenList_, id)) ids.push_back(id);
  }
  if (ids.empty()) return;

  struct Chosen {
    int id;
    std::wstring goodsNo, goodsName, specCode, specName;
  };
  std::vector<Chosen> found;
  const std::string sql = ChosenRowsSql(kChosenKey, ids);
  const db::GuardedResult read = db::GuardedRead(kChosenKey, [&] {
    // Emptied at the start of each run, so a repeated read can't leave the rows of a broken one in
    // front.
    found.clear();
    ForEachServerRow(sql, [&](const soci::row& r) {
      // The column numbers follow the select order of the statement behind kChosenKey: 0 is the
      // SKU id and 3 to 6 are the four texts shown. A change to that order has to be made here
      // too.
      found.push_back({static_cast<int>(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 3)),
                       qv::Utf8ToWide(db::CellText(r, 4)), qv::Utf8ToWide(db::CellText(r, 5)),
                       qv::Utf8ToWide(db::CellText(r, 6))});
      return true;
    });
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) Say(hwnd(), qv::Utf8ToWide(read.message));
    return;
  }
  if (found.empty()) {
    Say(hwnd(), L"添加单品失败!");
    return;
  }
  element last;
  for (const Chosen& c : found) {
    element row = AppendTemplateRow(chosenList_);
    if (!row) break;
    row.set_attribute(L"rec_id", std::to_wstring(c.id));
    SetElemText(row, "td[field=GoodsNO]", c.goodsNo);
    SetElemText(row, "td[field=GoodsName]", c.goodsName);
    SetElemText(row, "td[field=SpecCode]", c.specCode);
    SetElemText(row, "td[field=SpecName]", c.specName);
    last = row;
  }
  chosenList_.update();
  if (last) last.scroll_to_view();
}

void CGoodsSpecMultipleSelectWindow::OnDelete() { RemoveCheckedRows(hwnd(), chosenList_); }

void CGoodsSpecMultipleSelectWindow::OnClear() { ClearListElement(chosenList_, true); }

void CGoodsSpecMultipleSelectWindow::OnSave() {
  const std::vector<element> rows = DataRows(chosenList_);
  if (rows.empty()) {
    Say(hwnd(), L"已选择的货品列表为空!");
    return;
  }
  // Whatever the caller passed in is replaced, unlike the append in single mode. An empty list was
  // refused above, so result 1 comes with at least one id.
  params_->SpecVector->clear();
  for (const element& row : rows) params_->SpecVector->push_back(RowId(row));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsSpecMultipleSelectWindow);
