// The pack editor. Member rows are read into FitMember values and written back, so the
// shares, totals and save checks are those of fit_shares; a typed value goes through a
// model of the rows that reads only the rows typed into and writes only changed cells. The
// pack is written in one transaction; the stock-rule refresh and the edit log follow
// the commit, so their failure never undoes a saved pack.
#include "goods/goodsfit_edit/goodsfit_edit_window.h"

#include <array>
#include <exception>
#include <map>
#include <stdexcept>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "widgets/fields/tree_dropdown.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/goods_count.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"

using goods_common::FitMember;
using htmlayout::dom::element;

namespace {

constexpr wchar_t kFitEditCaption[] = L"雀洛管理系统";
// OnAddMembers reads this row by position, from 0 for SpecID to 8 for SalesGrades, so a column
// inserted in the middle would shift what lands in the cells.
constexpr const char* kFitMemberSql =
    "select gs.SpecID, gs.SpecBarCode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.SpecPriceDetail,"
    "IFNULL(gs.PackGrades,0) as PackGrades, IFNULL(gs.SalesGrades,0) as SalesGrades   from g_goods_goodslist g, "
    "g_goods_goodsspec gs  where g.GoodsID=gs.GoodsID and gs.SpecID=:SpecID";
// Whole packs per warehouse that holds any member. Every member is joined to each such
// warehouse, so one without a stock row there counts 0 rather than dropping out of the
// minimum (the pack stock function counts it so too).
constexpr const char* kFitEditStockSql =
    "SELECT MIN(FLOOR(IFNULL(ss.Stock,0)/gfd.GoodsCount)) AS FitStock FROM g_goods_fitdetail gfd JOIN (SELECT DISTINCT "
    "s.WarehouseID FROM g_stock_spec s JOIN g_goods_fitdetail f ON f.SpecID=s.SpecID WHERE f.FitID=:FitID) w LEFT JOIN "
    "g_stock_spec ss ON ss.SpecID=gfd.SpecID AND ss.WarehouseID=w.WarehouseID WHERE gfd.FitID=:PackID GROUP BY "
    "w.WarehouseID";

db::SqlValue FitUtf8(const std::wstring& w) { return db::SqlValue(qv::WideToUtf8(w)); }
std::wstring FitFour(const decimal& d) { return d.ToWString(4); }
// Text that does not parse counts as 0, so a half-typed number takes part in the shares as zero
// and does not stop the calculation.
decimal FitNumber(const std::wstring& text) { return goods_common::ParseFitNumber(text).value_or(decimal(0)); }

// The statement's first integer; none without a row.
std::optional<long long> FitFirstInt(const char* sql, const db::SqlValues& values) {
  // The optional keeps "no row" apart from a stored 0, which the duplicate checks before a save
  // rely on. Returning false ends the reading after one row, even where the statement has no
  // LIMIT.
  std::optional<long long> out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellInt(r, 0);
    return false;
  }, values);
  return out;
}

bool FitIsCheckbox(const element& e) { return e.get_attribute(L"type", L"") == std::wstring(L"checkbox"); }
bool FitIsDropdown(const element& e) { return e.get_attribute(L"type", L"") == std::wstring(L"select-dropdown"); }

// A form field as the change log shows it: a drop-down's caption, a check box's 是/否.
std::wstring FitShownText(const element& e) {
  if (FitIsCheckbox(e)) return ElementValueInt(e, 0) ? L"是" : L"否";
  if (FitIsDropdown(e)) {
    // The caption is looked up through the option that carries the current value; a value without
    // an option gives an empty text.
    const int v = ElementValueInt(e, 0);
    const element o = e.find_first(L"option[value=\"" + std::to_wstring(v) + L"\"]");
    return o ? Trim(o.text()) : std::wstring();
  }
  return ElementValueText(e, L"");
}

element FitCell(const element& row, const wchar_t* field) {
  return row.find_first(std::wstring(L"[field=") + field + L"]");
}
void SetFitCell(const element& row, const wchar_t* field, const std::wstring& text) {
  if (const element c = FitCell(row, field)) c.set_value(json::value(text));
}

// A member row's cells by field name, found in one walk over its cells (a td, or the
// control inside one): every typed character reads and writes all member rows, and a
// selector search per cell made a pack of a few hundred members lag.
enum FitField { kSpecBarCode, kGoodsName, kSpecName, kNum, kPrice, kWeightRate, kPackGrades, kSalesGrades, kSellTotal,
                kFitFields };
// The order must follow FitField, because TakeFitCell uses a name's position here as the index
// into FitRowCells. A new field goes into both at the same place.
constexpr const wchar_t* kFitFieldNames[kFitFields] = {L"SpecBarCode", L"GoodsName",  L"SpecName",
                                                       L"num",         L"SpecPriceDetail", L"WeightRate",
                                                       L"PackGrades",  L"SalesGrades", L"SellTotal"};
// Only the fields the editor reads and writes, each the first of its name, without a
// map of every cell built per row.
using FitRowCells = std::array<element, kFitFields>;
void TakeFitCell(FitRowCells& out, const element& e, const wchar_t* f) {
  const std::wstring_view name(f);
  for (int k = 0; k < kFitFields; ++k)
    if (name == kFitFieldNames[k]) {
      if (!out[k]) out[k] = e;
      return;
    }
}
// Two levels are searched. A td with a field attribute is taken itself and its children are
// skipped; otherwise its direct children are looked at. A field that is not found leaves a null
// slot, which the helpers below read as 0 or empty text and do not write to.
FitRowCells FitCellsOf(const element& row) {
  FitRowCells out;
  for (unsigned i = 0; i < row.children_count(); ++i) {
    const element td = row.child(i);
    if (const wchar_t* f = td.get_attribute(L"field")) {
      TakeFitCell(out, td, f);
      continue;
    }
    for (unsigned j = 0; j < td.children_count(); ++j)
      if (const element c = td.child(j); const wchar_t* f = c.get_attribute(L"field")) TakeFitCell(out, c, f);
  }
  return out;
}
int FitCellInt(const FitRowCells& cells, FitField field) {
  return cells[field] ? ElementValueInt(cells[field], 0) : 0;
}
std::wstring FitCellText(const FitRowCells& cells, FitField field) {
  return cells[field] ? ElementValueText(cells[field], L"") : std::wstring();
}
void SetFitCell(const FitRowCells& cells, FitField field, const std::wstring& text) {
  if (cells[field]) cells[field].set_value(json::value(text));
}

// The row an event comes from, when it lies in a member row of the table.
element FitMemberRowOf(const element& table, element e) {
  // The climb ends at the first tr. That row counts when it is a direct child of the table and not
  // the header, so a tr of a table nested in a cell gives a null element, as does a target outside
  // the table.
  for (; e && e != table; e = e.parent())
    if (e.tag() == L"tr") return e.parent() == table && !e.test(L".header") ? e : element();
  return {};
}

}  // namespace

const WindowClassRegistration& CGoodsFitEditWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitEditWindow", "CGoodsFitEditWindow",
                                         L"goods_mgr/goods_fit/goodsfit_new.html", L"组合装", 900, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsFitEditWindow::~CGoodsFitEditWindow() {
  model_.reset();
  form_ = element();
  detail_ = element();
  totalCount_ = totalAmount_ = packGrades_ = salesGrades_ = element();
}

void CGoodsFitEditWindow::Say(const std::wstring& text, const char* focus) {
  ShowMessage(false, text, hwnd());
  if (focus)
    if (element e = FindCtrl(this, focus)) e.set_state(htmlayout::STATE_FOCUS);
}

bool CGoodsFitEditWindow::Ask(const std::wstring& text) { return AskYesNo(kFitEditCaption, hwnd(), text); }

void CGoodsFitEditWindow::OnCreate(void* param) {
  // The parameters are copied, so the caller's object is not needed once OnCreate has returned.
  if (param) params_ = *static_cast<const GoodsFitEditParams*>(param);
  form_ = FindCtrl(this, "#goodsfit_new");
  detail_ = FindCtrl(this, "#goodsfit_detail");
  totalCount_ = FindCtrl(this, "#goodstotalcount");
  totalAmount_ = FindCtrl(this, "#goodstotaltotal");
  packGrades_ = FindCtrl(this, "#packgrades_id");
  salesGrades_ = FindCtrl(this, "#salesgrades_id");
  try {
    goods_common::FillTreeDropdown(FindCtrl(this, "#sel_class"), "goods_mgr__all_goodsclass");
    goods_common::FillTreeDropdown(FindCtrl(this, "#sel_brand"), "goods_mgr__all_goodsbrand");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  goodsId_ = params_.goodsId;
  // An id below 1 means a new pack. There is nothing to load, and the box for blocking the pack is
  // hidden together with its parent element.
  if (goodsId_ < 1) {
    goodsId_ = 0;
    if (element box = FindCtrl(this, "[field=bBlockUp]")) box.parent().set_style_attribute(L"display", L"none");
    return;
  }
  Load();
  // A copy is loaded like an existing pack and then loses both ids, so the save takes the insert
  // path. The rows are marked changed because CheckBeforeSave lets bad quantities and fixed prices
  // pass in an unmarked table.
  if (params_.copy == 1) {
    goodsId_ = 0;
    specId_ = 0;
    MarkMembersChanged();
  }
}

// Fills the form and the member table, then records what the save needs later: the members as
// loaded, the mark of their database rows, the shown text of the form fields and the barcode.
// These records are taken last, since they describe the filled dialog.
void CGoodsFitEditWindow::Load() {
  try {
    specId_ = static_cast<int>(
        FitFirstInt("select SpecID from g_goods_goodsspec where GoodsID=:GoodsID ", {goodsId_}).value_or(0));
  } catch (const std::exception&) {
    Say(L"网络错误，请重试");
  }
  json::value r;
  if (form_) form_.xcall("bind", {json::value("goods_mgr__get_fit"), json::value(goodsId_)}, &r);
  if (r.is_map() && ValueToInt(r.get_item("code"), 0) != 0) Say(ValueToText(r.get_item("error"), L"", false));
  try {
    // Cells are read by column position, so the column order of this named statement is fixed by
    // the indexes below.
    ForEachServerRow("goods_mgr__get_goodsfitdetail_new_byid", [&](const soci::row& row) {
      FitMember m;
      m.specId = static_cast<int>(db::CellInt(row, 1));
      m.specBarcode = qv::Utf8ToWide(db::CellText(row, 4));
      m.goodsName = qv::Utf8ToWide(db::CellText(row, 6));
      m.specName = qv::Utf8ToWide(db::CellText(row, 8));
      m.packGrades = static_cast<int>(db::CellInt(row, 9));
      m.salesGrades = static_cast<int>(db::CellInt(row, 10));
      m.quantity = decimal(db::CellText(row, 11));
      m.price = decimal(db::CellText(row, 12));
      m.weightRate = decimal(db::CellText(row, 13));
      m.fixedPrice = db::CellInt(row, 14) > 0;
      AppendLoadedMember(m, qv::Utf8ToWide(db::CellText(row, 5)), qv::Utf8ToWide(db::CellText(row, 7)));
      return true;
    }, {params_.warehouseId, goodsId_});
  } catch (const std::exception&) {
    Say(L"未知错误");
  }
  // Writes the row totals and the footer from the stored shares without spreading them anew.
  // loaded_ is then read back from the cells, so the change summary later compares two lists that
  // went through the same text formatting.
  ShowMembers(Members());
  loaded_ = Members();
  try {
    loadedMembersMark_ = MembersMark(*CreateDbConnection(), goodsId_);
  } catch (const std::exception&) {
    // An empty mark equals none that the save can read, since even a pack without member rows
    // gives 0/0/0. A save of this pack is then turned away with the request to open it again.
    loadedMembersMark_.clear();
  }
  // The shown text is stored on the element itself, so FieldChanges can later pair the old and the
  // new text without a separate table.
  if (form_)
    for (const element& e : form_.select_all(L"[field]")) e.set_attribute(L"orig_value", FitShownText(e).c_str());
  // Lets CheckBeforeSave tell an untouched barcode from a changed one and leave out the duplicate
  // lookup for the former.
  loadedBarcode_ = Trim(GetCtrlText(this, "[field=Barcode]", L""));
}

void CGoodsFitEditWindow::AppendLoadedMember(const FitMember& m, const std::wstring& goodsNo,
                                             const std::wstring& specCode) {
  const element row = goods_pick::AppendTemplateRow(detail_);
  if (!row) return;
  SetFitCell(row, L"SpecBarCode", m.specBarcode);
  SetFitCell(row, L"GoodsNO", goodsNo);
  SetFitCell(row, L"GoodsName", m.goodsName);
  SetFitCell(row, L"SpecCode", specCode);
  SetFitCell(row, L"SpecName", m.specName);
  SetFitCell(row, L"PackGrades", std::to_wstring(m.packGrades));
  SetFitCell(row, L"SalesGrades", std::to_wstring(m.salesGrades));
  SetFitCell(row, L"num", BasicTools::GoodsCountText(m.quantity));
  SetFitCell(row, L"SpecPriceDetail", FitFour(m.price));
  SetFitCell(row, L"WeightRate", FitFour(m.weightRate));
  if (const element box = FitCell(row, L"bFixFlag")) box.set_value(json::value(m.fixedPrice));
  // The price can be typed only for a member with a fixed price. The first argument of set_state
  // adds states and the second removes them, so a fixed member loses STATE_DISABLED and another
  // one gains it.
  if (const element price = FitCell(row, L"SpecPriceDetail"))
    price.set_state(m.fixedPrice ? 0u : unsigned(htmlayout::STATE_DISABLED),
                    m.fixedPrice ? unsigned(htmlayout::STATE_DISABLED) : 0u);
  row.set_attribute(L"rec_id", std::to_wstring(m.specId).c_str());
  // FitNumbersOf takes the fixed flag from this attribute and not from the check box, so the two
  // have to be changed together.
  row.set_attribute(L"data-bFixFlag", m.fixedPrice ? L"1" : L"0");
}

std::vector<element> CGoodsFitEditWindow::MemberRows() const { return goods_pick::DataRows(detail_); }

namespace {
// What the shares and the footer read of a member row.
FitMember FitNumbersOf(const element& row, const FitRowCells& cells) {
  FitMember m;
  m.specId = goods_pick::RowId(row);
  m.quantity = FitNumber(FitCellText(cells, kNum));
  m.price = FitNumber(FitCellText(cells, kPrice));
  m.weightRate = FitNumber(FitCellText(cells, kWeightRate));
  m.fixedPrice = row.get_attribute(L"data-bFixFlag", L"0") == std::wstring(L"1");
  m.packGrades = FitCellInt(cells, kPackGrades);
  m.salesGrades = FitCellInt(cells, kSalesGrades);
  return m;
}
}  // namespace

// Returns one entry per member row, in the order of MemberRows. Callers rely on this when they use
// an index from one list in the other.
std::vector<FitMember> CGoodsFitEditWindow::Members() const {
  std::vector<FitMember> out;
  for (const element& row : MemberRows()) {
    const FitRowCells cells = FitCellsOf(row);
    FitMember m = FitNumbersOf(row, cells);
    m.specBarcode = FitCellText(cells, kSpecBarCode);
    m.goodsName = FitCellText(cells, kGoodsName);
    m.specName = FitCellText(cells, kSpecName);
    out.push_back(std::move(m));
  }
  return out;
}

namespace {
// Each row's share and total, the rows' cells found before.
void WriteShares(const std::vector<FitRowCells>& cells, const std::vector<FitMember>& members) {
  for (size_t i = 0; i < cells.size() && i < members.size(); ++i) {
    SetFitCell(cells[i], kWeightRate, FitFour(members[i].weightRate));
    SetFitCell(cells[i], kSellTotal, FitFour(goods_common::FitRowTotal(members[i])));
  }
}
}  // namespace

// Keeps the rows' cells and numbers from one typed character to the next, so an edit costs the
// reading of one row and the writing of the cells whose text differs. rows[i] and members[i]
// belong together. The contents count while kept is true, the table's child count is unchanged and
// the rows typed into are found among rows; otherwise Recompute reads everything again.
struct CGoodsFitEditWindow::MemberModel {
  struct Row {
    element row;
    FitRowCells cells;
    std::wstring shownRate{}, shownTotal{};  // as the cells hold them
  };
  std::vector<Row> rows;
  std::vector<FitMember> members;  // the numbers only, as Recompute reads them
  std::vector<element> changed;
  unsigned children = ~0u;  // of the member table when read
  bool kept = false;

  void ReadRow(size_t i) {
    Row& r = rows[i];
    members[i] = FitNumbersOf(r.row, r.cells);
    // These texts are taken from the cells and not formatted from the numbers, so Write compares
    // with what is really on the screen.
    r.shownRate = FitCellText(r.cells, kWeightRate);
    r.shownTotal = FitCellText(r.cells, kSellTotal);
  }
  void ReadAll(const element& table, const std::vector<element>& memberRows) {
    rows.clear();
    // Sized before the loop, because ReadRow assigns to members by index.
    members.assign(memberRows.size(), FitMember());
    for (const element& row : memberRows) rows.push_back({row, FitCellsOf(row)});
    for (size_t i = 0; i < rows.size(); ++i) ReadRow(i);
    changed.clear();
    children = table.children_count();
    kept = true;
  }
  // The rows typed into since; false when one of them is no row it holds.
  bool ReadChanged(const element& table) {
    // The child count is a cheap sign of added or removed rows: a model read with 5 children no
    // longer fits a table with 6. Changes that keep the count but are written through ShowMembers
    // are covered by kept.
    if (!kept || table.children_count() != children) return false;
    // A row may be listed twice, which merely reads it twice. If false is returned halfway, the
    // list stays filled until ReadAll clears it.
    for (const element& row : changed) {
      size_t i = 0;
      while (i < rows.size() && rows[i].row != row) ++i;
      if (i == rows.size() || row.parent() != table) return false;
      ReadRow(i);
    }
    changed.clear();
    return true;
  }
  void Write() {
    for (size_t i = 0; i < rows.size(); ++i) {
      Row& r = rows[i];
      std::wstring rate = FitFour(members[i].weightRate), total = FitFour(goods_common::FitRowTotal(members[i]));
      // The comparison is between texts of four decimals, so a share moving from 0.25001 to
      // 0.25002 does not touch the cell. The assignment inside the call records the new text as
      // shown while passing it on.
      if (rate != r.shownRate) SetFitCell(r.cells, kWeightRate, r.shownRate = std::move(rate));
      if (total != r.shownTotal) SetFitCell(r.cells, kSellTotal, r.shownTotal = std::move(total));
    }
  }
};

// Shares, row totals and the footer as the members give them.
void CGoodsFitEditWindow::ShowMembers(const std::vector<FitMember>& members) {
  if (model_) model_->kept = false;  // written from outside the model
  std::vector<FitRowCells> cells;
  for (const element& row : MemberRows()) cells.push_back(FitCellsOf(row));
  WriteShares(cells, members);
  ShowFooter(members);
}

void CGoodsFitEditWindow::ShowFooter(const std::vector<FitMember>& members) {
  const auto show = [](const element& e, const std::wstring& text) {
    if (e) e.set_value(json::value(text));
  };
  // Without members the two totals become 0, and the two grade fields keep what they hold.
  if (members.empty()) {
    show(totalCount_, L"0");
    show(totalAmount_, L"0");
    return;
  }
  const goods_common::FitTotals t = goods_common::ComputeFitTotals(members);
  show(totalCount_, FitFour(t.quantity));
  show(totalAmount_, FitFour(t.amount));
  show(packGrades_, std::to_wstring(t.packGrades));
  show(salesGrades_, std::to_wstring(t.salesGrades));
}

// A typed quantity or price: every member's share may change, so the rows are read
// into the model when they are not the ones it holds, else only those typed into.
void CGoodsFitEditWindow::Recompute() {
  if (!model_) model_ = std::make_unique<MemberModel>();
  MemberModel& m = *model_;
  if (!detail_) return ShowFooter({});
  if (!m.ReadChanged(detail_)) m.ReadAll(detail_, MemberRows());
  // Works on the model's own members, so Write and the footer have to come after it to show the
  // new shares.
  goods_common::RecomputeFitShares(m.members);
  m.Write();
  ShowFooter(m.members);
}

void CGoodsFitEditWindow::NoteRowChanged(const element& target) {
  // A model that is not kept will be read in full at the next Recompute, so single rows need no
  // noting.
  if (!model_ || !model_->kept) return;
  if (const element row = FitMemberRowOf(detail_, target))
    model_->changed.push_back(row);
  else
    model_->kept = false;  // a change in the table outside a member row
}

void CGoodsFitEditWindow::MarkMembersChanged() {
  // Changes made by code mark the table here, as typed ones do in HandleEvent. The save tests
  // whether the attribute exists, not its value.
  if (detail_) detail_.set_attribute(L"changed", L"true");
}

bool CGoodsFitEditWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsFitEditWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_items", BUTTON_CLICK, &W::OnAddMembers),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_items", BUTTON_CLICK, &W::OnDeleteMembers),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_detail", TABLE_ROW_DBL_CLICK, &W::OnMemberDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=num]", EDIT_VALUE_CHANGED, &W::OnMemberEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=SpecPriceDetail]", EDIT_VALUE_CHANGED, &W::OnMemberEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=bFixFlag]", BUTTON_STATE_CHANGED, &W::OnFixedToggled),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      {},
  };
  // Any value change inside the form or the member table marks it, so the save
  // rewrites only what was touched.
  element target;
  unsigned code = 0;
  if (group == HANDLE_BEHAVIOR_EVENT && EventTargetAndCode(group, prm, &target, &code) &&
      (code == EDIT_VALUE_CHANGED || code == BUTTON_STATE_CHANGED || code == SELECT_SELECTION_CHANGED)) {
    // Marking comes before the dispatch below, because OnMemberEdited recalculates during that
    // dispatch and must find the row already noted in the model. Without it, ReadChanged would
    // succeed with the old numbers. The climb stops at the form or the member table, whichever it
    // meets first, and the event still goes on to its handler.
    for (element e = target; e; e = e.parent()) {
      if (e == form_ || e == detail_) {
        e.set_attribute(L"changed", L"true");
        if (e == detail_) NoteRowChanged(target);
        break;
      }
    }
  }
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The close is posted and not carried out at once, so this click handler finishes before the
// window starts to go.
void CGoodsFitEditWindow::OnCancel() { win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0); }

void CGoodsFitEditWindow::OnClassChanged() {
  goods_common::RefuseTreeBranch(FindCtrl(this, "#sel_class"), hwnd(), L"请正确选择货品分类");
}

void CGoodsFitEditWindow::OnBrandChanged() {
  goods_common::RefuseTreeBranch(FindCtrl(this, "#sel_brand"), hwnd(), L"请正确选择货品品牌");
}

bool CGoodsFitEditWindow::OnMemberEdited(const element&, void*) {
  Recompute();
  return true;
}

bool CGoodsFitEditWindow::OnFixedToggled(const element&, void* prm) {
  const element row = FitMemberRowOf(detail_, static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->heTarget);
  if (!row) return false;
  const std::vector<element> rows = MemberRows();
  size_t index = 0;
  while (index < rows.size() && rows[index] != row) ++index;
  // The row attribute still holds the old flag here. SetFitMemberFixed gets the new one, read from
  // the check box, along with the whole list; the attribute, the price cell's state and the shares
  // are then brought into line with it.
  std::vector<FitMember> members = Members();
  if (index >= members.size()) return false;
  const bool fixed = GetElemInt(row, "[field=bFixFlag]", 0) != 0;
  goods_common::SetFitMemberFixed(members, index, fixed);
  row.set_attribute(L"data-bFixFlag", fixed ? L"1" : L"0");
  if (const element price = FitCell(row, L"SpecPriceDetail"))
    price.set_state(fixed ? 0u : unsigned(htmlayout::STATE_DISABLED),
                    fixed ? unsigned(htmlayout::STATE_DISABLED) : 0u);
  ShowMembers(members);
  MarkMembersChanged();
  return true;
}

void CGoodsFitEditWindow::OnAddMembers() {
  std::vector<int> picked;
  // A cancelled or empty selection returns before MarkMembersChanged, so it does not make the save
  // rewrite the members.
  if (!GoodsUtils::SelectSpecs(&picked, true, hwnd()) || picked.empty()) return;
  try {
    for (int specId : picked) {
      // Read again for each picked SKU, since the one before may have added a row or raised a
      // quantity.
      std::vector<FitMember> members = Members();
      const std::vector<element> rows = MemberRows();
      size_t i = 0;
      while (i < members.size() && members[i].specId != specId) ++i;
      if (i < members.size()) {
        // A SKU already in the pack gets no second row. Its row becomes the ticked one and its
        // quantity rises by one, so 2 turns into 3.0000 and the shares are spread again.
        for (const element& r : rows) r.set_state(0, htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
        rows[i].set_state(htmlayout::STATE_CHECKED, 0);
        members[i].quantity = members[i].quantity + 1;
        SetFitCell(rows[i], L"num", FitFour(members[i].quantity));
        goods_common::RecomputeFitShares(members);
        ShowMembers(members);
        continue;
      }
      if (specId == specId_ && specId_ > 0) continue;  // a pack never holds itself
      ForEachServerRow(kFitMemberSql, [&](const soci::row& r) {
        const element row = goods_pick::AppendTemplateRow(detail_);
        if (!row) return false;
        SetFitCell(row, L"SpecBarCode", qv::Utf8ToWide(db::CellText(r, 1)));
        SetFitCell(row, L"GoodsNO", qv::Utf8ToWide(db::CellText(r, 2)));
        SetFitCell(row, L"GoodsName", qv::Utf8ToWide(db::CellText(r, 3)));
        SetFitCell(row, L"SpecCode", qv::Utf8ToWide(db::CellText(r, 4)));
        SetFitCell(row, L"SpecName", qv::Utf8ToWide(db::CellText(r, 5)));
        SetFitCell(row, L"SpecPriceDetail", FitFour(decimal(db::CellText(r, 6))));
        SetFitCell(row, L"PackGrades", std::to_wstring(db::CellInt(r, 7)));
        SetFitCell(row, L"SalesGrades", std::to_wstring(db::CellInt(r, 8)));
        row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)).c_str());
        row.set_attribute(L"data-bFixFlag", L"0");
        // Has to follow the cell writes above, as it reads the price from the row. The added row
        // changes the table's child count, so an existing model is read anew and not patched.
        Recompute();
        if (const element num = FitCell(row, L"num")) num.set_state(htmlayout::STATE_FOCUS);
        return false;
      }, {specId});
    }
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  // Reached after an exception too, because SKUs handled before it may already be in the table.
  MarkMembersChanged();
}

void CGoodsFitEditWindow::OnDeleteMembers() {
  const std::vector<element> rows = goods_pick::CheckedRows(detail_);
  if (rows.empty()) return Say(L"请选择要修改的货品");
  if (!Ask(L"你确定删除选中的货品?")) return;
  for (const element& r : rows) r.destroy();
  // The shares are spread over the remaining rows; with none left, the footer goes to zero.
  Recompute();
  MarkMembersChanged();
}

bool CGoodsFitEditWindow::OnMemberDoubleClick(const element&, void*) {
  // Takes the same path as the delete button: it acts on the ticked rows and asks first.
  OnDeleteMembers();
  return true;
}

std::vector<goods_common::FitFieldChange> CGoodsFitEditWindow::FieldChanges() const {
  std::vector<goods_common::FitFieldChange> out;
  if (!form_) return out;
  // Lists the form's fields whether they changed or not, each as its ct attribute, the text stored
  // by Load and the text shown now.
  for (const element& e : form_.select_all(L"[field]"))
    out.push_back({e.get_attribute(L"ct", L""), e.get_attribute(L"orig_value", L""), FitShownText(e)});
  return out;
}

// Returns true when the save may go on. The refusals use the comma operator to show the message
// and then yield false. Empty fields are refused before the database is asked, and a question
// answered with no ends the save without a further message.
bool CGoodsFitEditWindow::CheckBeforeSave(const std::vector<FitMember>& members) {
  const std::wstring name = GetCtrlText(this, "[field=GoodsName]", L"");
  const std::wstring code = Trim(GetCtrlText(this, "[field=SpecBarcode]", L""));
  const std::wstring barcode = Trim(GetCtrlText(this, "[field=Barcode]", L""));
  if (name.empty()) return Say(L"名称不能为空", "[field=GoodsName]"), false;
  if (code.empty()) return Say(L"商家编码不能为空，请输入数字、大小写字母组成", "[field=SpecBarcode]"), false;
  try {
    // The code must be free both as a SKU code and as a goods number, the pack's own rows
    // excepted. A copy has both ids at 0, so if the original's SKU is 41, the lookup finds 41,
    // which differs from 0, and the copy is refused until it gets another code.
    const auto sku = FitFirstInt("select SpecID from g_goods_goodsspec where SpecBarCode=:SpecBarCode LIMIT 1", {FitUtf8(code)});
    if (sku && *sku != specId_) return Say(L"系统中已存在该商家编码，请重新输入!", "[field=SpecBarcode]"), false;
    const auto goods = FitFirstInt("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO=:GoodsNO LIMIT 1", {FitUtf8(code)});
    if (goods && *goods != goodsId_) return Say(L"系统中已存在货品编号!", "[field=SpecBarcode]"), false;
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试"), false;
  }
  if (GetCtrlInt(this, "#chk_blockup", 0) != 0) {
    try {
      bool stocked = false;
      const int pack = form_ ? form_.get_attribute_int(L"rec_id", 0) : 0;
      // For one warehouse with stocks 10 and 7 of members needed 2 and 3 times, the floors are 5
      // and 2, so 2 whole packs can be made. The reading stops at the first warehouse with more
      // than 0, since one is enough to ask. The pack id is passed twice, for :FitID and :PackID.
      ForEachServerRow(kFitEditStockSql, [&](const soci::row& r) {
        stocked = decimal(db::CellText(r, 0)) > decimal(0);
        return !stocked;
      }, {pack, pack});
      if (stocked && !Ask(L"此货品有库存，是否停用？")) return false;
    } catch (const std::exception& e) {
      return Say(db::ErrorMessageW(e)), false;
    }
  }
  if (!barcode.empty()) {
    try {
      bool askOther = false;
      // A new pack asks about a barcode that exists on another SKU. For an existing pack an
      // unchanged barcode raises no question; a changed one is refused if this SKU already has it
      // and asked about if another SKU does.
      if (specId_ < 1) {
        askOther = FitFirstInt("select SpecID from g_goods_barcode where Barcode=:Barcode LIMIT 1", {FitUtf8(barcode)}).has_value();
      } else if (barcode != loadedBarcode_) {
        if (FitFirstInt("select SpecID from g_goods_barcode where Barcode=:Barcode AND SpecID=:SpecID",
                     {FitUtf8(barcode), specId_}))
          return Say(L"货品已存在相同的条码", "[field=Barcode]"), false;
        askOther = FitFirstInt("select SpecID from g_goods_barcode where Barcode=:Barcode AND SpecID<>:SpecID LIMIT 1",
                            {FitUtf8(barcode), specId_})
                       .has_value();
      }
      if (askOther && !Ask(L"系统中其他货品已存在相同的条码, 是否继续?")) {
        if (element e = FindCtrl(this, "[field=Barcode]")) e.set_state(htmlayout::STATE_FOCUS);
        return false;
      }
    } catch (const std::exception&) {
      return Say(L"网络错误，请重试"), false;
    }
  } else if (!Ask(L"条码为空, 是否继续?")) {
    return false;
  }
  const decimal retail = FitNumber(Trim(GetCtrlText(this, "[field=PriceDetail]", L"")));
  const goods_common::FitMemberCheck check = goods_common::CheckFitMembers(members, retail);
  // These two problems belong to one row and can be excused when the table is unchanged. Other
  // problems refuse the save in either case.
  const bool rowProblem = check.problem == goods_common::FitMemberProblem::BadQuantity ||
                          check.problem == goods_common::FitMemberProblem::FixedAboveRetail;
  // Row checks guard the member rows the save writes; unchanged members are not rewritten.
  if (check.problem == goods_common::FitMemberProblem::None || (rowProblem && !detail_.has_attribute(L"changed")))
    return true;
  Say(goods_common::FitMemberMessage(check.problem));
  if (rowProblem) {
    const std::vector<element> rows = MemberRows();
    // check.row is an index into members, which has the order of the table rows, so it finds the
    // row to tick and the cell to focus.
    if (check.row < rows.size()) {
      rows[check.row].set_state(htmlayout::STATE_CHECKED, 0);
      const wchar_t* field =
          check.problem == goods_common::FitMemberProblem::BadQuantity ? L"num" : L"SpecPriceDetail";
      if (const element e = FitCell(rows[check.row], field)) e.set_state(htmlayout::STATE_FOCUS);
    }
  }
  return false;
}

// Returns false when the save was refused and the user has been told; database exceptions are left
// to GuardedChange in OnSave. The early returns leave the guard without a commit, so what was
// written before them does not stay.
bool CGoodsFitEditWindow::SaveInTransaction(const std::vector<FitMember>& members, int* newGoodsId, bool* converted) {
  const std::wstring code = Trim(GetCtrlText(this, "[field=SpecBarcode]", L""));
  const std::wstring barcode = Trim(GetCtrlText(this, "[field=Barcode]", L""));
  const bool membersChanged = detail_ && detail_.has_attribute(L"changed");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  json::value answer;
  const auto refused = [&]() {
    // The default of -1 makes an answer without a code count as a refusal, like an answer that is
    // no map. In both cases the general message stands in for a missing error text.
    if (answer.is_map() && ValueToInt(answer.get_item("code"), -1) == 0) return false;
    const std::wstring error = answer.is_map() ? ValueToText(answer.get_item("error"), L"", false) : std::wstring();
    Say(error.empty() ? std::wstring(L"保存失败") : error);
    return true;
  };
  int packId = goodsId_;
  if (goodsId_ < 1) {
    form_.xcall("insert", {json::value("goods_mgr__insert_goodsfit")}, &answer);
    if (refused()) return false;
    packId = ValueToInt(answer.get_item("insert_id"), 0);
    ExecuteSql("goods_mgr__fit_insert_goodsspec",
               {packId, std::string(), FitUtf8(code), std::string(), FitUtf8(barcode),
                FitUtf8(Trim(GetCtrlText(this, "[field=PriceDetail]", L""))),
                FitUtf8(Trim(GetCtrlText(this, "[field=PriceWholesale]", L""))),
                FitUtf8(Trim(GetCtrlText(this, "[field=PriceMember]", L""))),
                FitUtf8(Trim(GetCtrlText(this, "[field=OuterCode]", L""))), GetCtrlInt(this, "#packgrades_id", 0),
                GetCtrlInt(this, "#salesgrades_id", 0)});
    // LAST_INSERT_ID belongs to the connection and moves with the next insert that generates an
    // id. It is therefore read right after the SKU row is written and before the barcode statement
    // runs.
    const int spec = static_cast<int>(FitFirstInt("SELECT LAST_INSERT_ID() ;", {}).value_or(0));
    if (spec < 1) return Say(L"新建组合商品失败!"), false;
    ExecuteSql("goods_mgr__fit_barcode", {spec, FitUtf8(barcode)});
  } else {
    // Locked first, so a second editor's save waits for this one or came before it;
    // members saved elsewhere since opening are never replaced unseen.
    ExecuteWithValues(s, "SELECT GoodsID FROM g_goods_goodslist WHERE GoodsID=:GoodsID FOR UPDATE", {goodsId_});
    if (MembersMark(s, goodsId_) != loadedMembersMark_) {
      // The rollback gives up the row lock before the message is shown, so other editors need not
      // wait for the user to read it. The dialog then ends with 2, as its member rows are out of
      // date.
      guard.Rollback();
      Say(L"组合装已经被系统或者其它人员修改，请重新打开后再修改！");
      CloseWithResult(this, 2);
      return false;
    }
    // Goods not yet flagged as a pack become one on their first save here: the goods row and its
    // g_api_specmatch rows get the flag, and the log entry belongs to the same transaction.
    if (FitFirstInt("SELECT bFit FROM g_goods_goodslist WHERE GoodsID=:GoodsID", {goodsId_}).value_or(0) == 0) {
      ExecuteWithValues(s, "update g_goods_goodslist set bFit=1 where GoodsID=:GoodsID", {goodsId_});
      ExecuteWithValues(s, "update g_api_specmatch set bFit=1 where GoodsID=:GoodsID", {goodsId_});
      GoodsUtils::InsertGoodsEditLog(goodsId_, L"改为组合装");
      *converted = true;
    }
    if (form_.has_attribute(L"changed")) {
      form_.xcall("update", {json::value("goods_mgr__update_goodsfit"), json::value(goodsId_)}, &answer);
      if (refused()) return false;
      ExecuteSql("goods_mgr__fit_barcode", {specId_, FitUtf8(barcode)});
      // Copies the three prices from the goods row to its SKU, so it has to run after the form's
      // update of the goods.
      ExecuteWithValues(s,
                        "UPDATE g_goods_goodslist g, g_goods_goodsspec gs SET gs.SpecPriceDetail=g.PriceDetail,"
                        "gs.SpecPriceWholesale=g.PriceWholesale,gs.SpecPriceMember=g.PriceMember WHERE "
                        "g.GoodsID=gs.GoodsID and g.GoodsID=:GoodsID",
                        {goodsId_});
    }
    // The member set is replaced as a whole: the old rows go here and the loop below inserts the
    // current ones. If the members are unchanged, both steps are skipped and the rows keep their
    // ids, and with them the mark.
    if (membersChanged) ExecuteWithValues(s, "delete from g_goods_fitdetail where FitID=:FitID", {goodsId_});
  }
  if (membersChanged || goodsId_ < 1)
    for (const FitMember& m : members)
      ExecuteSql("goods_mgr__insert_fitdetail",
                 {packId, m.specId, m.quantity.ToString(4), m.price.ToString(4), m.weightRate.ToString(4),
                  m.fixedPrice ? 1 : 0});
  *newGoodsId = packId;
  // The pack id is handed out just before the commit. If the reply to the commit is lost, the
  // read-back in OnSave already has the id to look for.
  guard.Commit();
  return true;
}

// Row ids 5, 6 and 7 give 3/7/18; after a save that writes 8, 9 and 10 it is 3/10/27. Count,
// highest id and sum are taken together, so a removed row shows even when the highest id stays. A
// pack without members gives 0/0/0.
std::wstring CGoodsFitEditWindow::MembersMark(soci::session& s, int packId) {
  std::string mark;
  soci::indicator ind = soci::i_null;
  // Every save of the members writes new rows: their ids change with any save.
  RunSql(s, "SELECT CONCAT(COUNT(*), '/', IFNULL(MAX(RecID), 0), '/', IFNULL(SUM(RecID), 0)) FROM g_goods_fitdetail "
            "WHERE FitID=:FitID"),
      soci::into(mark, ind), soci::use(packId, "FitID");
  return ind == soci::i_ok ? qv::Utf8ToWide(mark) : std::wstring();
}

void CGoodsFitEditWindow::OnSave() {
  // The same snapshot of the members is checked, written and compared with loaded_ for the log.
  const std::vector<FitMember> members = Members();
  if (!CheckBeforeSave(members)) return;
  const bool wasNew = goodsId_ < 1;
  int packId = 0;
  bool converted = false;
  const bool membersChanged = detail_ && detail_.has_attribute(L"changed");
  bool saved = false;
  const db::GuardedResult r = db::GuardedChange(
      wasNew ? "pack editor save" : "pack editor change",
      [&] {
        // Reset at the start, so the id seen by the read-back belongs to this run of the save.
        packId = 0;
        converted = false;
        saved = SaveInTransaction(members, &packId, &converted);
      },
      [&]() -> bool {
        soci::session& s = *CreateDbConnection();
        if (wasNew) {
          // An id of 0 means the save ended before it reached the commit, so nothing can be
          // stored.
          if (packId < 1) return false;
          return FitFirstInt("SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=:GoodsID", {packId}).value_or(0) > 0;
        }
        // Only new member rows tell a stored change apart.
        if (!membersChanged) throw std::runtime_error("nothing to read back");
        return MembersMark(s, goodsId_) != loadedMembersMark_;
      });
  if (r.outcome == db::GuardedOutcome::kFailed) {
    // Rolled back: the user is told, the dialog and its rows stay.
    return Say(r.readBack ? std::wstring(L"网络中断，组合装未保存，已重新连接，请重新保存")
                          : qv::Utf8ToWide(r.message));
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    // May be stored: the dialog ends so the list is read again, and nothing is sent twice.
    Say(L"操作结果未知，已重新读取，请核对");
    return CloseWithResult(this, 1);
  }
  // saved is false after a refusal that the user has already seen. It is also false when an
  // exception cut the save short after the commit, so a successful read-back counts as saved too.
  if (!saved && !r.readBack) return;
  if (r.readBack) Say(L"网络中断，已重新连接并核对：保存成功");
  try {
    if (wasNew) {
      GoodsUtils::InsertGoodsEditLog(packId, L"新建组合装");
    } else {
      ExecuteWithValues(*CreateDbConnection(), "CALL SP_REFRESH_STOCK_SYNCRULE(1, :GoodsID)", {goodsId_});
      // The loaded members and the saved snapshot are compared along with the form's old and new
      // texts. An empty summary writes no log row.
      const std::wstring summary = goods_common::BuildFitChangeSummary(
          FieldChanges(), detail_ && detail_.has_attribute(L"changed"), loaded_, members);
      if (!summary.empty()) GoodsUtils::InsertGoodsEditLog(goodsId_, summary);
    }
  } catch (const std::exception& e) {
    // The pack is saved; only the follow-up failed.
    Say(db::ErrorMessageW(e));
  }
  // Ends with 1 even if the follow-up failed, because the pack itself is stored.
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsFitEditWindow);
