// The per-period goods dialog. It never writes g_goods_cycle_extend: the rows go back
// to the editor, which writes them in its save transaction; here they are only staged
// in the session's working table with bound values.
#include "goods/goods_cycle_add/goods_cycle_add_window.h"

#include <exception>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/fit_shares.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

// Edits the goods of each period as rows of a page list and returns them through the opener's
// CyclePeriodHandoff. OnCreate takes cycleId and bclick from it and fills the list from one of two
// statements. Until saving, the page rows hold the data: handlers change their cells, and the
// SpecID travels in row attributes. OnSave reads the rows back, checks them, stages them in
// tmp_goodscycle_detail, and only then fills the handoff and closes with result 1.
constexpr wchar_t kCycleAddCaption[] = L"雀洛管理系统";

// An input keeps its text as a value, other elements as plain text, so the tag decides how to
// write. A field the row does not have is skipped silently.
void SetPeriodCell(const element& row, const wchar_t* field, const std::wstring& text) {
  const element c = row.find_first(std::wstring(L"[field='") + field + L"']");
  if (!c) return;
  if (c.tag() == L"input") c.set_value(json::value(text));
  else c.set_text(text);
}

// Has to read each kind of cell the way SetPeriodCell writes it. A missing cell gives the same
// empty text as a blank one.
std::wstring PeriodCellText(const element& row, const wchar_t* field) {
  const element c = row.find_first(std::wstring(L"[field='") + field + L"']");
  if (!c) return {};
  return c.tag() == L"input" ? ElementValueText(c, L"") : c.text();
}

}  // namespace

const WindowClassRegistration& CGoodsCycleAddWindow::Registration() {
  static const WindowClassRegistration r{"GoodsCycleAddWindow", "CGoodsCycleAddWindow",
                                         L"goods_mgr/goods_cycle/goods_cycle_add.html", L"添加每期货品", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsCycleAddWindow::~CGoodsCycleAddWindow() {
  list_ = element();
  focusedCount_ = element();
}

void CGoodsCycleAddWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CGoodsCycleAddWindow::OnCreate(void* param) {
  // The pointer is kept for OnSave, so the opener's object must outlive the dialog. It may be
  // null; then nothing is handed back at saving.
  handoff_ = static_cast<goods_cycle::CyclePeriodHandoff*>(param);
  list_ = FindCtrl(this, "#goods_detail");
  if (handoff_) {
    cycleId_ = handoff_->cycleId;
    bclick_ = handoff_->bclick;
  }
  try {
    ForEachServerRow("select CycleNO,CycleName from g_goods_cyclelist where CycleID=:CycleID",
                     [&](const soci::row& r) {
                       SetCtrlTextUtf8(this, "#edit_cycleno", db::CellText(r, 0));
                       SetCtrlTextUtf8(this, "#edit_cyclename", db::CellText(r, 1));
                       return false;
                     },
                     {cycleId_});
    // A set bclick wins over the record id, so staged rows are not replaced by the stored ones.
    // With bclick 0 and cycleId 0 the list starts empty.
    if (bclick_ != 0) LoadRows("goods_mgr__cycle_goodsinfo_tmp", {});
    else if (cycleId_ != 0) LoadRows("goods_mgr__cycle_goodsinfo", {cycleId_});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// A row from a statement whose columns are SpecID, GoodsID, Number, SpecBarCode,
// GoodsNO, GoodsName, SpecCode, SpecName, GoodsCount, SellPrice, bFit (all three that
// fill the list).
element CGoodsCycleAddWindow::AddRow(const soci::row& r) {
  const element row = goods_pick::AppendTemplateRow(list_);
  // The empty element tells the callers that no row could be added, and they stop reading.
  if (!row) return row;
  const std::wstring spec = std::to_wstring(db::CellInt(r, 0));
  // The SpecID is written twice because OnSave reads data-SpecID first and falls back on rec_id
  // when that is 0.
  row.set_attribute(L"rec_id", spec.c_str());
  row.set_attribute(L"data-SpecID", spec.c_str());
  row.set_attribute(L"data-GoodsID", std::to_wstring(db::CellInt(r, 1)).c_str());
  row.set_attribute(L"data-bFit", std::to_wstring(db::CellInt(r, 10)).c_str());
  SetPeriodCell(row, L"Number", std::to_wstring(db::CellInt(r, 2)));
  SetPeriodCell(row, L"SpecBarCode", qv::Utf8ToWide(db::CellText(r, 3)));
  SetPeriodCell(row, L"GoodsNO", qv::Utf8ToWide(db::CellText(r, 4)));
  SetPeriodCell(row, L"GoodsName", qv::Utf8ToWide(db::CellText(r, 5)));
  SetPeriodCell(row, L"SpecCode", qv::Utf8ToWide(db::CellText(r, 6)));
  SetPeriodCell(row, L"SpecName", qv::Utf8ToWide(db::CellText(r, 7)));
  SetPeriodCell(row, L"GoodsCount", BasicTools::FormatGoodsCount(qv::Utf8ToWide(db::CellText(r, 8))));
  SetPeriodCell(row, L"SellPrice", qv::Utf8ToWide(db::CellText(r, 9)));
  SetPeriodCell(row, L"bFit", db::CellInt(r, 10) ? L"是" : L"否");
  return row;
}

void CGoodsCycleAddWindow::LoadRows(const char* key, const db::SqlValues& values) {
  // Rows are appended to what the list already shows; nothing is cleared first.
  ForEachServerRow(key, [&](const soci::row& r) { return static_cast<bool>(AddRow(r)); }, values);
}

bool CGoodsCycleAddWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsCycleAddWindow;
  // The focus entry asks for the sinking phase, in which the event passes the outer elements on
  // its way down to the input, so one entry serves the count inputs of all rows, including those
  // added later.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_detail", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_insert_cyclenumber", BUTTON_CLICK, &W::OnNumber),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_to_all", BUTTON_CLICK, &W::OnApplyCount),
      QV_EVENT(HANDLE_FOCUS, "[field='GoodsCount']", FOCUS_GOT | SINKING, &W::OnCountFocus),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsCycleAddWindow::OnAddGoods() {
  std::vector<json::value> picked;
  if (!GoodsUtils::SelectSpecsWithPrice(&picked, 2, true, hwnd(), 0)) return;
  try {
    for (const json::value& p : picked) {
      if (list_) list_.xcall("unselect_all", {});
      const int specId = ValueToInt(p.get_item("SpecID"), 0);
      // 数量 n of the picker adds n rows; a fraction is refused like a failed read.
      const decimal number(ValueToText(p.get_item("Number"), L"1", false));
      // A missing Number reads as 1 and 0 adds no row. If a later item is refused, the rows of the
      // items before it stay in the list.
      const int times = number.ToInt();
      const std::wstring price = ValueToText(p.get_item("Price"), L"", false);
      ForEachServerRow("goods_mgr__goodsinfo_specid", [&](const soci::row& r) {
        for (int i = 0; i < times; ++i) {
          const element row = AddRow(r);
          if (!row) return false;
          // AddRow has filled the cells from the server row; these lines overwrite four of them.
          // Number 3 with Price 9.90 gives three rows priced 9.90, each with count 1 and a blank
          // period number, to be typed or set by OnNumber.
          SetPeriodCell(row, L"SellPrice", price);
          SetPeriodCell(row, L"Number", L"");
          SetPeriodCell(row, L"GoodsCount", L"1");
          SetPeriodCell(row, L"bFit", L"否");
        }
        // One server row per SpecID is enough; going on would add the copies again for each
        // further row.
        return false;
      }, {specId});
    }
  } catch (const decimal_exception&) {
    Say(L"数量必须为整数");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CGoodsCycleAddWindow::OnClear() {
  if (list_) list_.xcall("clear_all", {});
}

void CGoodsCycleAddWindow::OnDelete() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return;
  if (!AskYesNo(kCycleAddCaption, hwnd(), L"确认删除?")) return;
  // The handles were collected beforehand, so removing rows does not disturb the loop.
  for (const element& r : rows) r.destroy();
}

bool CGoodsCycleAddWindow::OnRowDoubleClick(const element&, void*) {
  OnDelete();
  return true;
}

void CGoodsCycleAddWindow::OnNumber() {
  int n = 0;
  // Numbers follow page order and replace what was typed. After the second of three rows is
  // deleted, 1 and 3 remain until this runs again and makes them 1 and 2.
  for (const element& r : goods_pick::DataRows(list_)) SetPeriodCell(r, L"Number", std::to_wstring(++n));
}

bool CGoodsCycleAddWindow::OnCountFocus(const element& input, void*) {
  // Kept because pressing the apply button can move the focus away from the input whose count is
  // wanted.
  focusedCount_ = input;
  return false;  // the input still takes the focus
}

void CGoodsCycleAddWindow::OnApplyCount() {
  if (!focusedCount_) return;
  // Text that cannot be read as a number counts as 0, and that 0 is then written to every count
  // input on the page, checked or not.
  const decimal count = goods_common::ParseFitNumber(ElementValueText(focusedCount_, L"")).value_or(decimal(0));
  const std::wstring text = count.ToWString(0);
  for (const element& e : root().select_all(L"input[field='GoodsCount']")) e.set_value(json::value(text));
}

void CGoodsCycleAddWindow::OnSave() {
  const std::vector<element> rows = goods_pick::DataRows(list_);
  if (rows.empty()) return Say(L"请添加每期货品");
  if (rows.size() == 1) return Say(L"至少添加两期货品");
  std::vector<goods_cycle::TypedPeriodRow> typed;
  for (const element& r : rows) {
    int spec = r.get_attribute_int(L"data-SpecID", 0);
    if (spec == 0) spec = goods_pick::RowId(r);
    typed.push_back({spec, PeriodCellText(r, L"Number"), PeriodCellText(r, L"GoodsCount")});
  }
  goods_cycle::CyclePeriodRows periods;
  // Both checks return the message to show, and empty text means passed. The period numbers are
  // checked only once the rows have been read into periods.
  std::wstring refusal = goods_cycle::ReadPeriodRows(typed, BasicTools::IsIntGoodsCount(), &periods);
  if (refusal.empty()) refusal = goods_cycle::CheckPeriodNumbers(periods);
  if (!refusal.empty()) return Say(refusal);
  try {
    soci::session& s = *CreateDbConnection();
    // Rows left from an earlier save are removed first, or they would mix with the new ones. Both
    // statements use the same session, to which the working table belongs.
    ExecuteWithValues(s, "DELETE FROM tmp_goodscycle_detail");
    goods_cycle::InsertPeriodRows(s, "tmp_goodscycle_detail", cycleId_, periods);
  } catch (const std::exception& e) {
    // The dialog stays open with its rows, and the handoff is left untouched.
    return Say(db::ErrorMessageW(e));
  }
  if (handoff_) {
    handoff_->bclick = 1;
    // The move empties periods, so it has to come after InsertPeriodRows has read them.
    handoff_->rows = std::move(periods);
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsCycleAddWindow);
