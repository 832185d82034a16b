// The new-return window's two goods lists: rows from the order, the pickers, a
// registered parcel and copies, their edits, and the money and count fields that
// follow every change (row, list, refund total, counts), all in decimals.
#include <exception>
#include <string>
#include <vector>

#include "aftersales/sellback_new/sellback_new_shared.h"
#include "aftersales/sellback_new/sellback_new_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;
using namespace sellback_new;

namespace sellback_new {
namespace {

// Columns of the three row statements, in this order.
constexpr const wchar_t* kRowCells[] = {L"SpecBarCode", L"GoodsNO",  L"GoodsName", L"SpecCode", L"SpecName",
                                        L"SellCount",   L"SellPrice", L"SellDis",  L"SellTotal", L"Remark"};
// These positions follow the ten cell columns above, which take 0 to 9. A column added to or moved
// in the row statements has to be matched here and in kRowCells.
constexpr std::size_t kColMultiSpec = 10, kColFit = 11, kColGift = 12, kColGoodsId = 13, kColSpecId = 14;
// Both ends are included: positions 5 to 8 are SellCount, SellPrice, SellDis and SellTotal, the
// cells rewritten with four decimals.
constexpr std::size_t kFirstNumber = 5, kLastNumber = 8;

std::wstring YesNo(bool yes) { return yes ? L"是" : L"否"; }

// The id alone is not enough: data-SpecID holds a goods id on a combination row and a spec id on a
// SKU row, so equal numbers can mean different goods. A missing data-bFit reads as a SKU row.
bool SameGoods(const element& a, const element& b) {
  return a.get_attribute(L"data-SpecID", L"") == b.get_attribute(L"data-SpecID", L"") &&
         a.get_attribute(L"data-bFit", L"0") == b.get_attribute(L"data-bFit", L"0");
}

std::wstring PickedText(const json::value& picked, const char* key) {
  return ValueToText(picked.get_item(key), L"", false);
}

}  // namespace
}  // namespace sellback_new

// Gives a snapshot, so callers can destroy or append rows while they loop over it. A null list
// gives no rows.
std::vector<element> CSellbackNewWindow::Rows(const element& list) const {
  std::vector<element> out;
  for (unsigned i = 0; list && i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.tag() == L"tr" && row.get_attribute(L"class", L"") != L"header") out.push_back(row);
  }
  return out;
}

// Clones the template row, appends it and fills it from the server. An id from an order (tradeId
// of 1 or more) uses the order statement whatever fit says; otherwise fit chooses between the
// combination and the SKU statement. The result is a null element if the list or template is
// missing or the server has no such row, so callers test it before use.
element CSellbackNewWindow::AddGoodsRow(const element& list, int id, int tradeId, bool fit) {
  const element templ = FindCtrl(this, "#goods_list tr");
  if (!list || !templ) return element();
  const char* key = tradeId >= 1 ? "sellback__goodsinfo_tradeid"
                                 : (fit ? "sellback__goodsfitinfo_recid" : "sellback__goodsinfo_specid");
  db::SqlValues values;
  // The order statement takes the trade id first and the line's id second, so the order of these
  // pushes matters.
  if (tradeId >= 1) values.push_back(db::SqlValue(tradeId));
  values.push_back(db::SqlValue(id));
  element row;
  ForEachServerRow(
      key,
      [&](const soci::row& r) {
        row = templ.clone();
        list.append(row);
        for (std::size_t i = 0; i < std::size(kRowCells); ++i) {
          std::wstring text = qv::Utf8ToWide(db::CellText(r, i));
          // An order line at price 0 has no discount: the cell stays empty.
          if (i >= kFirstNumber && i <= kLastNumber && !text.empty()) text = decimal(text).ToWString(4);
          SetCellText(row, kRowCells[i], text);
        }
        const long long multi = db::CellInt(r, kColMultiSpec), gift = db::CellInt(r, kColGift);
        row.set_attribute(L"data-GoodsID", qv::Utf8ToWide(db::CellText(r, kColGoodsId)));
        row.set_attribute(L"data-SpecID", qv::Utf8ToWide(db::CellText(r, kColSpecId)));
        row.set_attribute(L"data-bMultiSpec", std::to_wstring(multi));
        row.set_attribute(L"data-bFit", std::to_wstring(db::CellInt(r, kColFit)));
        row.set_attribute(L"data-bGift", std::to_wstring(gift));
        SetCellText(row, L"bFit", YesNo(fit));
        SetCellText(row, L"bMultiSpec", YesNo(multi == 1));
        SetCellText(row, L"bGift", YesNo(gift == 1));
        // OnRowEdited uses this mark to decide which list's total to refresh, so a row in the
        // exchange list needs a value other than 0.
        row.set_attribute(L"bsendback", list == send_ && tradeId < 1 ? L"1" : L"0");
        return false;
      },
      values);
  return row;
}

// Picking a SKU that is already listed overwrites its count, price, discount, remark and total
// with the picked values, where OnAddFits raises the count by one. The row total is taken from the
// picker and not worked out here.
void CSellbackNewWindow::AddPickedSpecRow(const element& list, const json::value& picked) {
  if (back_) back_.xcall("unselect_all", {});
  const std::wstring spec = PickedText(picked, "SpecID");
  const auto fill = [&](const element& row) {
    BasicTools::SetGoodsCountValue("[field='SellCount']", NumberOf(PickedText(picked, "Number")), row);
    SetCellText(row, L"SellDis", PickedText(picked, "SellDis"));
    SetCellText(row, L"Remark", PickedText(picked, "Remark"));
    SetCellText(row, L"SellPrice", PickedText(picked, "Price"));
    SetCellText(row, L"SellTotal", PickedText(picked, "SellTotal"));
  };
  for (const element& row : Rows(list)) {
    // A combination row holds a goods id there: only a SKU row is the same goods.
    if (row.get_attribute(L"data-SpecID", L"") != spec || row.get_attribute(L"data-bFit", L"0") != L"0") continue;
    fill(row);
    row.scroll_to_view(false);
    BasicTools::UnselectAllRows(row);
    return;
  }
  const element row = AddGoodsRow(list, static_cast<int>(std::wcstol(spec.c_str(), nullptr, 10)), 0, false);
  if (!row) return;
  row.set_attribute(L"data-SellCount", PickedText(picked, "Number"));
  row.set_attribute(L"data-Remark", PickedText(picked, "Remark"));
  fill(row);
  SetCellText(row, L"bFit", L"否");
  row.set_attribute(L"bsendback", list == send_ ? L"1" : L"0");
}

void CSellbackNewWindow::OnAddSpecs(const element& list) {
  std::vector<json::value> picked;
  try {
    if (!GoodsUtils::SelectSpecsWithPrice(&picked, 2, true, hwnd(), 0) || picked.empty()) return;
    for (const json::value& p : picked) AddPickedSpecRow(list, p);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
  // Outside the try block on purpose of order: rows added before an exception are still in the
  // list and have to be counted.
  RecalcListTotal(list);
  RecalcMoneyTotals();
}

void CSellbackNewWindow::OnAddFits(const element& list) {
  std::vector<int> ids;
  GoodsFitPickParams params;
  params.bMulti = false;
  params.result = &ids;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || ids.empty()) return;
  try {
    for (int id : ids) {
      bool raised = false;
      for (const element& row : Rows(list)) {
        if (row.get_attribute(L"data-SpecID", L"") != std::to_wstring(id) ||
            row.get_attribute(L"data-bFit", L"0") != L"1")
          continue;
        // A combination picked again goes from 2.0000 to 3.0000, say, and its row total is worked
        // out anew from the new count.
        SetCellText(row, L"SellCount", (CellNumber(row, L"SellCount") + decimal(1)).ToWString(4));
        RecalcRowTotal(row);
        raised = true;
        break;
      }
      if (!raised) AddGoodsRow(list, id, 0, true);
    }
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
  RecalcListTotal(list);
  RecalcMoneyTotals();
}

void CSellbackNewWindow::OnDeleteRows(const element& list) {
  std::vector<element> chosen;
  for (const element& row : Rows(list))
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) chosen.push_back(row);
  // The rows were gathered before this question and are destroyed after it, so a refusal leaves
  // the list and totals untouched.
  if (chosen.empty() || !Ask(hwnd(), L"确认删除?")) return;
  for (const element& row : chosen) row.destroy();
  RecalcListTotal(list);
  RecalcMoneyTotals();
}

// Goods already in the exchange list gain one piece, whatever the returned count: 3 returned and 1
// already listed gives 2. Goods not listed yet are cloned with their full count, price and
// discount.
void CSellbackNewWindow::OnCopyBackGoods() {
  const std::vector<element> backRows = Rows(back_);
  if (backRows.empty() || !send_) return;
  for (const element& row : backRows) {
    bool raised = false;
    // The exchange rows are read again for every returned row, so a copy appended earlier in this
    // run is found too. Two returned rows of the same goods give one exchange row, raised by one.
    for (const element& out : Rows(send_)) {
      if (!SameGoods(out, row)) continue;
      const decimal count = CellNumber(out, L"SellCount") + decimal(1);
      SetCellText(out, L"SellCount", count.ToWString(4));
      SetCellText(out, L"SellTotal",
                  (count * CellNumber(out, L"SellPrice") * CellNumber(out, L"SellDis")).ToWString(4));
      raised = true;
      break;
    }
    if (raised) continue;
    const element copy = row.clone();
    // The clone carries the returned row's mark and selection. Without the new mark, an edit of
    // the copy would refresh the returned list's total; the states are cleared so that the copy
    // does not start out checked.
    copy.set_attribute(L"bsendback", L"1");
    copy.set_state(0, htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
    send_.append(copy);
  }
  RecalcListTotal(send_);
  RecalcMoneyTotals();
}

void CSellbackNewWindow::OnTakeOverParcel() {
  // Reset before the dialog receives its address, so an id from an earlier parcel does not survive
  // a dialog that writes nothing.
  prebackRegisteId_ = 0;
  if (RunWindowModalByName("BackGoodsDetailWindow", hwnd(), &prebackRegisteId_, nullptr) != 1 ||
      prebackRegisteId_ < 1)
    return;
  try {
    bool found = false;
    ForEachServerRow(
        "SELECT LogisticID, PostID, Remark FROM g_sellback_preback WHERE RegisteID=:RegisteID",
        [&](const soci::row& r) {
          found = true;
          if (element logistic = FindCtrl(this, "#logistic"))
            logistic.set_value(json::value(static_cast<int>(db::CellInt(r, 0))));
          SetCtrlText(this, "#edt_rcvpostid", qv::Utf8ToWide(db::CellText(r, 1)).c_str());
          SetCtrlText(this, "#edt_remark", qv::Utf8ToWide(db::CellText(r, 2)).c_str());
          return false;
        },
        {prebackRegisteId_});
    // The returned list is emptied after the parcel has been found, so an unknown parcel leaves
    // the present rows in place.
    if (!found) return;
    ClearListElement(back_, true);
    struct Line {
      bool fit;
      int spec;
      std::wstring remark, count;
    };
    // The lines are gathered first because AddGoodsRow runs a statement of its own for each; that
    // way none starts while this result is still being read.
    std::vector<Line> lines;
    ForEachServerRow(
        "SELECT bFit, SpecID, Remark, SellCount FROM g_sellback_prebackgoodslist WHERE RegisteID=:RegisteID",
        [&](const soci::row& r) {
          lines.push_back({db::CellInt(r, 0) == 1, static_cast<int>(db::CellInt(r, 1)),
                           qv::Utf8ToWide(db::CellText(r, 2)), qv::Utf8ToWide(db::CellText(r, 3))});
          return true;
        },
        {prebackRegisteId_});
    for (const Line& l : lines) {
      const element row = AddGoodsRow(back_, l.spec, 0, l.fit);
      if (!row) continue;
      BasicTools::SetGoodsCountValue("[field='SellCount']", NumberOf(l.count), row);
      SetCellText(row, L"Remark", l.remark);
      // Has to follow the count, since the total is worked out from the cells: 2 pieces at 50 with
      // discount 0.9 give 90.0000.
      RecalcRowTotal(row);
    }
  } catch (const std::exception& e) {
    const std::wstring text = db::ErrorMessageW(e);
    Tell(hwnd(), text.empty() ? kNetworkError : text);
  }
  RecalcListTotal(back_);
  RecalcMoneyTotals();
}

// Climbs from the edited field to its table row, then refreshes from the inside out: the list
// total sums the row totals, and the refund is taken from the list totals.
void CSellbackNewWindow::OnRowEdited(const element& edit) {
  element row = edit;
  while (row && row.tag() != L"tr") row = row.parent();
  if (!row) return;
  RecalcRowTotal(row);
  RecalcListTotal(row.get_attribute(L"bsendback", L"0") != L"0" ? send_ : back_);
  RecalcMoneyTotals();
}

// A readable amount stays as typed, until the next recalculation replaces it. An empty field
// becomes 0.0, and an unreadable one is reported and replaced by the calculated refund.
void CSellbackNewWindow::OnRefundEdited() {
  const std::wstring text = Trim(GetCtrlText(this, "#alltotal_pay", L""));
  if (text.empty()) {
    SetCtrlText(this, "#alltotal_pay", L"0.0");
    return;
  }
  if (BasicTools::IsDecimalText(text, true)) return;
  Tell(hwnd(), L"退款总额输入的数值有误,变更为自动计算的数值");
  if (element e = FindCtrl(this, "#alltotal_pay")) e.set_focus();
  RecalcMoneyTotals();
}

// The template's cell places are kept between calls and found again once the template has left the
// document.
const TemplateLines& CSellbackNewWindow::Lines() {
  if (!lines_ || !lines_.templ().is_connected()) lines_ = TemplateLines(FindCtrl(this, "#goods_list tr"));
  return lines_;
}

decimal CSellbackNewWindow::RowTotal(const std::wstring& count, const std::wstring& price, const std::wstring& dis) {
  return NumberOf(count) * NumberOf(price) * NumberOf(dis);
}

void CSellbackNewWindow::RecalcRowTotal(const element& row) {
  const TemplateLines& lines = Lines();
  const auto text = [&](const wchar_t* field) { return CellText(lines.Cell(row, field)); };
  SetCellText(lines.Cell(row, L"SellTotal"),
              RowTotal(text(L"SellCount"), text(L"SellPrice"), text(L"SellDis")).ToWString(4));
}

// Sums gathered while filling are used if they belong to this list and cover at least one row;
// otherwise the rows are read. An empty list also refreshes the refund and counts itself.
void CSellbackNewWindow::RecalcListTotal(const element& list, const FilledSums* filled) {
  if (!list) return;
  const char* target = list.get_attribute(L"bsendtable", L"0") == L"0" ? "#goodstotal_pay" : "#goodstotal_rcv";
  if (filled && filled->list == list && filled->rows > 0) {
    SetTotalsText(target, filled->total.ToWString(4));
    return;
  }
  const std::vector<element> rows = Rows(list);
  if (rows.empty()) {
    SetTotalsText(target, L"0.00");
    RecalcMoneyTotals();
    return;
  }
  decimal sum(0);
  for (const element& row : rows) sum += LineFigure(row, &WrittenSums::total, L"SellTotal");
  SetTotalsText(target, sum.ToWString(4));
}

// Prefers the figures kept for a line when the import wrote it, which spares reading its cells;
// other rows are read from the cell named by field.
decimal CSellbackNewWindow::LineFigure(const element& row, decimal WrittenSums::*figure, const wchar_t* field) {
  if (const WrittenSums* given = written_.Given(row)) return given->*figure;
  return NumberOf(CellText(Lines().Cell(row, field)));
}

void CSellbackNewWindow::RecalcMoneyTotals() { RecalcMoneyTotalsAfter(nullptr); }

// Reads the list totals from their fields, so RecalcListTotal has to run first. Totals of 100 and
// 30 with 10 postage give a refund of 60.0000, which overwrites a typed one.
void CSellbackNewWindow::RecalcMoneyTotalsAfter(const FilledSums* filled) {
  const decimal all = NumberOf(TotalsText("#goodstotal_pay", L"0.0000")) -
                      NumberOf(TotalsText("#goodstotal_rcv", L"0.0000")) -
                      NumberOf(TotalsText("#sellbackpostage", L"0.0000"));
  SetTotalsText("#alltotal_pay", all.ToWString(4));
  RecalcCounts(filled);
}

// The gathered sums can stand for one list at most; the other list is still counted from its rows.
void CSellbackNewWindow::RecalcCounts(const FilledSums* filled) {
  const auto count = [&](const element& list) {
    if (filled && filled->list == list && filled->rows > 0) return filled->count;
    decimal sum(0);
    for (const element& row : Rows(list)) sum += LineFigure(row, &WrittenSums::count, L"SellCount");
    return sum;
  };
  SetTotalsText("#goods_num", count(back_).ToWString(4));
  SetTotalsText("#goods_num_send", count(send_).ToWString(4));
}

// The reference makes the assignment update the stored element, so a field is searched for again
// just when it is missing or no longer connected.
element CSellbackNewWindow::TotalsField(const char* selector) {
  element& e = totalsFields_[selector];
  if (!e || !e.is_connected()) e = FindCtrl(this, selector);
  return e;
}

void CSellbackNewWindow::FindTotalsFields() {
  for (const char* selector :
       {"#goodstotal_pay", "#goodstotal_rcv", "#sellbackpostage", "#alltotal_pay", "#goods_num", "#goods_num_send"})
    TotalsField(selector);
}

// As GetCtrlText and SetCtrlText read and write them.
std::wstring CSellbackNewWindow::TotalsText(const char* selector, const wchar_t* def) {
  const element e = TotalsField(selector);
  return e ? ValueToText(GetElementValue(e), def, false) : std::wstring(def);
}

void CSellbackNewWindow::SetTotalsText(const char* selector, const std::wstring& text) {
  if (const element e = TotalsField(selector)) e.set_value(json::value(text));
}

void CSellbackNewWindow::ResetForm() {
  for (element edit : root().select_all(L"input[type='text']")) {
    // Inputs under an element whose class is exactly "temp" keep their texts, while other text
    // inputs are emptied.
    bool inTemplate = false;
    for (element up = edit.parent(); up && !inTemplate; up = up.parent())
      inTemplate = up.get_attribute(L"class", L"") == L"temp";
    if (!inTemplate) edit.set_value(json::value(L""));
  }
  ClearListElement(back_, true);
  ClearListElement(send_, true);
  // The kept figures belong to lines of the lists just cleared, so they go with them.
  written_.Clear();
  SetCtrlCaption(this, "#btn_save", L"保存");
  if (element save = FindCtrl(this, "#btn_save")) save.set_text(L"保存");
  SetCtrlText(this, "#histradecount", L"0");
  prebackRegisteId_ = 0;
  for (element div : root().select_all(L"div")) div.set_state(0, htmlayout::STATE_DISABLED);
}
