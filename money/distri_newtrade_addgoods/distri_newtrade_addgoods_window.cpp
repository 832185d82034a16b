/*
 * Lets the user pick goods of one distributor from a paged list into a second list, and returns
 * the picked ids through the caller's DistriSpecPickParams. Adding takes the ids of the checked
 * rows, drops those already chosen, reads the remaining ones from the server and appends a row for
 * each record found. The chosen list itself holds the selection; the caller's vector is written
 * only on saving. `params_` doubles as the sign that the window was opened properly, and
 * searching, adding and saving do nothing while it is null.
 */
#include "money/distri_newtrade_addgoods/distri_newtrade_addgoods_window.h"

#include <soci/soci.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using namespace goods_pick;

namespace {

constexpr char kGoodsKey[] = "distri_spec_select_all";
constexpr char kChosenKey[] = "goods_spec_multiple_select_specid_batch";

// The chosen-rows statement with one bound marker per id.
std::string ChosenSql(const std::vector<int>& ids, db::SqlValues& values) {
  // One marker per id keeps the values bound instead of written into the SQL. For ids {7, 9} the
  // marks become ":id0,:id1" and `values` receives 7 and 9 in that order.
  std::string marks;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    marks += (i ? ",:id" : ":id") + std::to_string(i);
    values.push_back(ids[i]);
  }
  const char* sql = GetCatalogSql(kChosenKey);
  // Without a catalog entry the key itself is used as the statement text. AddChosenRows returns
  // early on an empty list, so the marks are never empty here.
  return ReplaceWhereMarker(sql ? sql : kChosenKey, marks);
}

}  // namespace

const WindowClassRegistration& CDistributorNewTradeAddGoods::Registration() {
  static const WindowClassRegistration r{"DistributorNewTradeAddGoods", "CDistributorNewTradeAddGoods",
                                         L"money/distributor/distri_newtrade_addgoods.html", L"选择单品",
                                         1250, 600, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

CDistributorNewTradeAddGoods::~CDistributorNewTradeAddGoods() = default;

void CDistributorNewTradeAddGoods::OnCreate(void* param) {
  goodsList_ = FindCtrl(this, "#goods_list");
  chosenList_ = FindCtrl(this, "#spec_select_list");
  // The struct is borrowed, not copied: it and its SpecVector must outlive this window, because
  // OnSave writes through the pointer.
  params_ = static_cast<DistriSpecPickParams*>(param);
  if (!params_ || !params_->SpecVector || params_->DistributorID == 0) {
    Say(hwnd(), params_ ? L"无效的参数传递!" : L"无效的界面参数传递,请重新打开该界面!");
    // The close is only posted, so events can still arrive before it is processed; the null
    // pointer turns the handlers that need the parameters into no-ops until then.
    params_ = nullptr;
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  distributorId_ = params_->DistributorID;
  OnCancelSearch();
}

bool CDistributorNewTradeAddGoods::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorNewTradeAddGoods;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnGoodsDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_select_list", TABLE_ROW_DBL_CLICK, &W::OnChosenDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add", MENU_ITEM_CLICK, &W::OnAddChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED, &W::BuildFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnRemoveChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Goods and specs with bBlockup set are left out, as are those of other distributors. The keyword
// adds a condition only for kinds 1 to 3 and when it isn't empty, so kind 0 lists everything this
// distributor has.
db::SqlFilter CDistributorNewTradeAddGoods::Filter(int distributorId, int kind, const std::wstring& keyword) {
  db::SqlFilter f;
  f.Add(" WHERE gs.bBlockup=0 AND g.bBlockup=0");
  f.AddEquals("ds.DistributorID", "distributor", db::SqlValue(distributorId));
  // The null at index 0 lets the kind serve directly as the index: kind 2 gives "AND
  // gs.SpecBarcode LIKE :keyword". The column name comes from this fixed table, and only the typed
  // text is bound.
  static const char* const kColumns[] = {nullptr, "g.GoodsName", "gs.SpecBarcode", "g.GoodsNO"};
  if (kind >= 1 && kind <= 3 && !keyword.empty())
    f.Add(std::string(" AND ") + kColumns[kind] + " LIKE :keyword",
          {{"keyword", db::SqlValue(TypedLikePattern(keyword))}});
  return f;
}

// Also runs when the search type changes. It stores the filter without reloading, so the list
// changes only when OnSearch binds it.
void CDistributorNewTradeAddGoods::BuildFilter() {
  if (!params_) return;
  filter_ = Filter(distributorId_, GetCtrlInt(this, "#sel_search_type", 0),
                   Trim(GetCtrlText(this, "#edit_keyword", L"")));
}

void CDistributorNewTradeAddGoods::OnSearch() {
  if (!params_) return;
  BuildFilter();
  if (goodsList_) goodsList_.xcall("page_bind", {json::value(kGoodsKey), filter_.ToValue()});
}

// Builds the filter with kind 0 instead of reading the fields; OnCreate uses it for the first load
// too.
void CDistributorNewTradeAddGoods::OnCancelSearch() {
  if (!params_) return;
  filter_ = Filter(distributorId_, 0, L"");
  if (goodsList_) goodsList_.xcall("page_bind", {json::value(kGoodsKey), filter_.ToValue()});
}

// Adds every checked row, not specifically the one that was double-clicked.
bool CDistributorNewTradeAddGoods::OnGoodsDoubleClick(const element&, void*) {
  OnAddChecked();
  return true;
}

bool CDistributorNewTradeAddGoods::OnChosenDoubleClick(const element&, void*) {
  OnRemoveChosen();
  return true;
}

void CDistributorNewTradeAddGoods::OnAddChecked() {
  if (!params_) return;
  const std::vector<element> rows = CheckedRows(goodsList_);
  if (rows.empty()) return Say(hwnd(), L"请选择货品!");
  std::vector<int> ids;
  for (const element& row : rows) {
    const int id = RowId(row);
    // Goods already chosen are skipped without a message; if that leaves no ids, AddChosenRows
    // returns at once.
    if (!HasRow(chosenList_, id)) ids.push_back(id);
  }
  AddChosenRows(ids);
}

void CDistributorNewTradeAddGoods::AddChosenRows(const std::vector<int>& ids) {
  if (ids.empty()) return;
  struct Chosen {
    int id;
    std::wstring barcode, goodsNo, goodsName, specCode, specName;
  };
  std::vector<Chosen> found;
  db::SqlValues values;
  const std::string sql = ChosenSql(ids, values);
  const db::GuardedResult read = db::GuardedRead(kChosenKey, [&] {
    // Starts each run of the lambda empty, so a repeated read can't leave the rows of a broken
    // attempt in front of the full set.
    found.clear();
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          // Columns are taken by position: 0 is the id and 2 to 6 are the texts, with column 1 not
          // used. The catalog statement must keep this order.
          found.push_back({static_cast<int>(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 2)),
                           qv::Utf8ToWide(db::CellText(r, 3)), qv::Utf8ToWide(db::CellText(r, 4)),
                           qv::Utf8ToWide(db::CellText(r, 5)), qv::Utf8ToWide(db::CellText(r, 6))});
          return true;
        },
        values);
  });
  // The list is touched only after the read has completed, so a failed one leaves the chosen rows
  // as they were.
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) Say(hwnd(), qv::Utf8ToWide(read.message));
    return;
  }
  // Doubles as the success flag: it stays empty when the server returned no record or no row could
  // be appended, and the failure text is shown then.
  element last;
  for (const Chosen& c : found) {
    element row = AppendTemplateRow(chosenList_);
    if (!row) break;
    row.set_attribute(L"rec_id", std::to_wstring(c.id));
    SetElemText(row, "td[field=SpecBarcode]", c.barcode);
    SetElemText(row, "td[field=GoodsNO]", c.goodsNo);
    SetElemText(row, "td[field=GoodsName]", c.goodsName);
    SetElemText(row, "td[field=SpecCode]", c.specCode);
    SetElemText(row, "td[field=SpecName]", c.specName);
    last = row;
  }
  chosenList_.update();
  if (last)
    last.scroll_to_view();
  else
    Say(hwnd(), L"添加单品失败!");
}

void CDistributorNewTradeAddGoods::OnRemoveChosen() { RemoveCheckedRows(hwnd(), chosenList_); }

void CDistributorNewTradeAddGoods::OnClear() { ClearListElement(chosenList_, true); }

void CDistributorNewTradeAddGoods::OnSave() {
  if (!params_) return;
  const std::vector<element> rows = DataRows(chosenList_);
  // Refused before the caller's vector is cleared, so an empty choice, or closing the window
  // without saving, leaves its old contents intact.
  if (rows.empty()) return Say(hwnd(), L"已选择的货品列表为空!");
  // The new selection replaces the vector's contents instead of adding to them, and it must be
  // complete before the window closes with result 1.
  params_->SpecVector->clear();
  for (const element& row : rows) params_->SpecVector->push_back(RowId(row));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CDistributorNewTradeAddGoods);
