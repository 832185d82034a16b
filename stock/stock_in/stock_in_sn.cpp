// SN-code mode of the stock-in editor: every piece is scanned with its own code, the
// codes are listed beside the lines and a line's count follows its codes.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/soci/db_error.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_in/stock_in_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// Collects the rows into a vector before anything is done with them, so RemoveSnCodes can destroy
// rows without disturbing the walk. The first fixedrows children are skipped, and a missing list
// gives no rows.
std::vector<element> StockInSnRows(const element& list) {
  std::vector<element> out;
  const unsigned fixed = list ? static_cast<unsigned>(list.get_attribute_int(L"fixedrows", 0)) : 0;
  for (unsigned i = fixed; list && i < list.children_count(); ++i)
    if (list.child(i).tag() == L"tr") out.push_back(list.child(i));
  return out;
}

// Writes the whole style attribute, so other inline styles on the element would be lost.
void StockInShow(const CtrlWindow& w, const char* selector, bool on) {
  SetCtrlAttr(w, selector, L"style", on ? L"display:block" : L"display:none");
}

}  // namespace

std::vector<std::pair<int, std::wstring>> CStockInWindow::SnPairs(const std::vector<element>& rows) const {
  std::vector<std::pair<int, std::wstring>> out;
  for (const element& row : rows)
    out.emplace_back(row.get_attribute_int(L"data-SpecID", 0), row.get_attribute(L"data-SNcode", L""));
  return out;
}

// Asks first only when the switch would lose something: lines when turning SN mode on, scanned
// codes when turning it off. On a refusal the check box is put back to the mode still in force.
void CStockInWindow::OnSnModeSwitched() {
  const bool on = GetCtrlBool(this, "#chk_usesn", false);
  if (on == snMode_) return;
  const element chk = FindCtrl(this, "#chk_usesn");
  if (on && !Lines().empty() &&
      !Ask(hwnd(), L"该操作将会清除列表中已经填写的入库数量并删除所有组合装信息,是否继续?")) {
    chk.set_value(json::value(snMode_));
    return;
  }
  if (!on && !StockInSnRows(snList_).empty() && !Ask(hwnd(), L"该操作将会清除所有已扫描的SN码信息,是否继续?")) {
    chk.set_value(json::value(snMode_));
    return;
  }
  // Must be set before ApplySnMode, which reads it to decide what to show.
  snMode_ = on;
  ApplySnMode(true);
}

// Brings the page in line with snMode_. With resetCounts false, the counts already on the lines
// are kept and only locked.
void CStockInWindow::ApplySnMode(bool resetCounts) {
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
  if (snMode_) {
    // Pack lines go first, so the second call of Lines() returns only those that stay.
    for (const element& line : Lines())
      if (line.get_attribute_int(L"data-bFit", 0) == 1) line.destroy();
    for (const element& line : Lines()) {
      if (resetCounts) SetCell(line, L"GoodsCount", L"0");
      Enable(Cell(line, L"GoodsCount"), false);
    }
    for (const char* sel : {"#div_barcode_ps", "#left_tabs", "#sel_code_sn", "#sn_usegoods"}) StockInShow(this, sel, true);
    StockInShow(this, "#sel_code", false);
    SetCtrlText(this, "#txt_totalcount", L"0");
    SetCtrlText(this, "#txt_totalmoney", L"0");
  } else {
    // Leaving SN mode unlocks the counts and keeps their values, while the list of codes is
    // emptied.
    for (const element& line : Lines()) Enable(Cell(line, L"GoodsCount"), true);
    if (snList_) snList_.xcall("clear_all", {});
    for (const char* sel : {"#div_barcode_ps", "#left_tabs", "#sel_code_sn", "#sn_usegoods"}) StockInShow(this, sel, false);
    StockInShow(this, "#sel_code", true);
  }
}

// Adds one code to the SKU's line and raises its count by 1. A code must be unique within its SKU
// only, so the same text under another SKU is accepted. The page is searched before the database
// is asked.
void CStockInWindow::AddSnCode(int specId, const std::wstring& code) {
  if (specId == 0) {
    Tell(hwnd(), L"请先选择要录入SN码的货品!");
    return;
  }
  if (code.empty()) {
    Tell(hwnd(), L"请输入要录入的SN码!");
    return;
  }
  // The current goods may have no line any more; the code is then dropped without a message.
  const element line = LineOf(specId);
  if (!line) return;
  // Compared as values: a code is the user's text, never part of a selector.
  for (const element& row : StockInSnRows(snList_))
    if (row.get_attribute_int(L"data-SpecID", 0) == specId && row.get_attribute(L"data-SNcode", L"") == code) {
      Tell(hwnd(), L"当前所选货品的该SN码已经被扫描过");
      return;
    }
  try {
    soci::session& s = *CreateDbConnection();
    long long known = 0;
    std::wstring value = code;
    RunSql(s, "SELECT COUNT(1) FROM g_goods_sncode WHERE SpecID=:SpecID AND SNcode=:SNcode"), soci::into(known),
        soci::use(specId), soci::use(value);
    if (known > 0) {
      Tell(hwnd(), L"该货品已存在该SN码");
      return;
    }
    const element templ = FindCtrl(this, ".barcodetmp > tr");
    if (!templ || !snList_) return;
    const element row = templ.clone();
    snList_.append(row);
    // SnPairs and the duplicate check read these attributes; the cells below are for display.
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"data-SNcode", code);
    SetCell(row, L"SNcode", code);
    SetCell(row, L"SpecBarCode", CellText(line, L"SpecBarcode", L""));
    // A count shown as "3.0000" is read as 3 and becomes 4; a text that is no whole number counts
    // as 0 and becomes 1.
    SetCell(line, L"GoodsCount", std::to_wstring(WholeCount(CellText(line, L"GoodsCount", L"0")) + 1));
    kept_.Note(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CStockInWindow::OnRemoveSelectedSn() { RemoveSnCodes(0); }

// With 0 it removes the checked rows after asking the user; with a SKU's id it removes all of that
// SKU's codes without asking. False means that nothing was removed.
bool CStockInWindow::RemoveSnCodes(int specId) {
  std::vector<element> rows;
  if (specId == 0) {
    for (const element& row : StockInSnRows(snList_))
      if (row.get_state(htmlayout::STATE_CHECKED)) rows.push_back(row);
    if (rows.empty()) {
      Tell(hwnd(), L"请选择要删除的SN码！");
      return false;
    }
    if (!Ask(hwnd(), L"确定删除当前所选的SN码？")) return false;
  } else {
    for (const element& row : StockInSnRows(snList_))
      if (row.get_attribute_int(L"data-SpecID", 0) == specId) rows.push_back(row);
    // A SKU without codes has nothing to remove, which counts as success.
    if (rows.empty()) return true;
  }
  // Codes of a stored document may have been used since, so they are checked in the database
  // first. If that check fails, the removal is refused.
  if (documentId_ > 0) {
    long long used = 0;
    try {
      soci::session& s = *CreateDbConnection();
      FillSnCodeCheck(s, SnPairs(rows));
      RunSql(s,
             "SELECT COUNT(*) FROM tmp_sncode_check t LEFT JOIN g_goods_sncode sn ON t.SpecID=sn.SpecID AND "
             "t.SNcode=sn.SNcode WHERE SNStatus=1"),
          soci::into(used);
    } catch (const std::exception&) {
      Tell(hwnd(), L"校验SN码使用状态时发生异常！");
      return false;
    }
    if (used > 0) {
      Tell(hwnd(), L"所选SN码存在" + std::to_wstring(used) + L"个编码已经被使用！");
      return false;
    }
  }
  // Reached only when every check has passed, so the rows go together or not at all. Each one
  // lowers its own line by 1: removing two codes takes a count of 5 to 3.
  for (const element& row : rows) {
    if (const element line = LineOf(row.get_attribute_int(L"data-SpecID", 0)))
      SetCell(line, L"GoodsCount", std::to_wstring(WholeCount(CellText(line, L"GoodsCount", L"0")) - 1));
    row.destroy();
  }
  UpdateTotals();
  return true;
}
