// The arrival order editor's change log: what the header controls and the lines held
// when the arrival was loaded, and the one text a save writes to the arrival log.
#include <map>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/base/textfuncs.h"
#include "purchase/purchase_aorder/purchase_aorder_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;
using namespace purchase_text;

namespace {

// What a header control shows as the log compares it; false for a control the log
// leaves out (the date).
bool ArrivalComparableText(const element& e, std::wstring& out) {
  const std::wstring tag = e.tag();
  const std::wstring type = e.get_attribute(L"type", L"");
  if (tag == L"widget") {
    // The caption is compared and not the value, so the log shows the names the user saw.
    if (type == L"select-dropdown") {
      const element caption = e.find_first(L"caption");
      out = caption ? caption.text() : std::wstring();
      return true;
    }
    if (type == L"checkbox") {
      out = e.get_state(htmlayout::STATE_CHECKED) ? L"是" : L"否";
      return true;
    }
    // Widgets of other types are left out of the log.
    return false;
  }
  if (tag == L"input" && type == L"checkbox") {
    // This kind of checkbox is read by its value, where "1" means checked, and not by its state as
    // the widget above.
    out = ElementValueText(e, L"0") == L"1" ? L"是" : L"否";
    return true;
  }
  // Hidden inputs are left out as well as dates.
  if (tag == L"input" && (type == L"date" || type == L"hidden")) return false;
  out = ElementValueText(e, L"");
  return true;
}

std::wstring ArrivalCellOrZero(const element& row, const wchar_t* field) { return LineText(row, field, L"0.0000"); }

// Two decimals, trailing zeros kept; text that is no number reads 0.
std::wstring ArrivalTwo(const std::wstring& text) {
  return (!text.empty() && BasicTools::IsDecimalText(text) ? decimal(text) : decimal()).ToWString(2);
}

// Compares values and not spelling, so 1.5 and 1.5000 are the same. Text that is no number reads 0
// on either side.
bool ArrivalSameNumber(const std::wstring& a, const std::wstring& b) {
  const auto d = [](const std::wstring& t) {
    return !t.empty() && BasicTools::IsDecimalText(t) ? decimal(t) : decimal();
  };
  return d(a) == d(b);
}

}  // namespace

// Both the snapshot and the log go through this list, so a control added here is stored and
// compared alike.
std::vector<element> CPurchaseAOrderWindow::HeaderControls() const {
  std::vector<element> out;
  if (const element root = FindCtrl(this, "body"))
    for (const element& e : root.select_all(L"#aorder_detail input, #aorder_detail widget, #aorder_detail textarea, "
                                            L"#sel_purchaser"))
      out.push_back(e);
  return out;
}

// Has to run once the loaded values are on the page and before the user edits them, as these
// become the old values of the log. The header keeps its old text on each control in orig_value,
// the lines in lineSnapshot_.
void CPurchaseAOrderWindow::TakeArrivalSnapshot() {
  for (const element& e : HeaderControls()) {
    std::wstring text;
    if (ArrivalComparableText(e, text)) e.set_attribute(L"orig_value", text);
  }
  // Emptied first, so a later load replaces the old lines instead of adding to them.
  lineSnapshot_.clear();
  const std::vector<element> rows = LineRows();
  lineSnapshot_.reserve(rows.size());
  for (const element& row : rows) {
    // the six cells in one walk of the line
    const std::vector<element> cells =
        LineCells(row, {L"Price", L"PriceDis", L"GoodsCount", L"SpecBarCode", L"GoodsName", L"SpecName"});
    ArrivalLineSnapshot s;
    s.RecID = row.get_attribute_int(L"rec_id", 0);
    s.SpecID = row.get_attribute_int(L"data-SpecID", 0);
    s.Price = CellText(cells[0], L"0.0000");
    s.PriceDis = CellText(cells[1], L"0.0000");
    s.GoodsCount = CellText(cells[2], L"");
    s.SpecBarCode = CellText(cells[3], L"");
    s.GoodsName = CellText(cells[4], L"");
    s.SpecName = CellText(cells[5], L"");
    lineSnapshot_.push_back(s);
  }
}

// Appends the header changes, then added and changed lines, then removed lines, and returns
// whether anything was written. The snapshot is not renewed, so a second call compares with the
// same old values.
bool CPurchaseAOrderWindow::BuildArrivalChangeLog(std::wostringstream& log) {
  // The stream may already hold text from the caller, so the end compares positions instead of
  // testing for an empty stream.
  const auto start = log.tellp();
  for (const element& e : HeaderControls()) {
    std::wstring now;
    if (!ArrivalComparableText(e, now)) continue;
    // A control that got no orig_value counts as empty before, so any text in it is logged.
    const std::wstring old = e.get_attribute(L"orig_value", L"");
    if (now == old) continue;
    log << e.get_attribute(L"ct", L"") << L"从\"" << old << L"\"修改为\"" << now << L"\";  ";
  }
  const std::vector<element> rows = LineRows();
  // Added and changed lines are looked for only when lines_ carries the changed mark; removed
  // lines further down are looked for in any case.
  if (lines_ && lines_.has_attribute(L"changed")) {
    // the first snapshot line of each line id, found without a walk of them all per line
    std::map<int, const ArrivalLineSnapshot*> snapshotOf;
    // emplace keeps the first entry when an id repeats. The pointers lead into lineSnapshot_,
    // which must not change while the map is in use.
    for (const ArrivalLineSnapshot& s : lineSnapshot_) snapshotOf.emplace(s.RecID, &s);
    for (const element& row : rows) {
      // A line from AddArrivalLine has no rec_id and reads 0, so it counts as added unless the
      // snapshot holds a line with id 0.
      const int rec = row.get_attribute_int(L"rec_id", 0);
      const std::wstring code = LineText(row, L"SpecBarCode", L""), name = LineText(row, L"GoodsName", L""),
                         spec = LineText(row, L"SpecName", L"");
      const std::wstring count = ArrivalCellOrZero(row, L"GoodsCount"), price = ArrivalCellOrZero(row, L"Price"),
                         dis = ArrivalCellOrZero(row, L"PriceDis");
      const auto hit = snapshotOf.find(rec);
      const ArrivalLineSnapshot* was = hit == snapshotOf.end() ? nullptr : hit->second;
      if (!was) {
        log << L"添加货品[商家编码:" << code << L" 品名：" << name << L" 规格:" << spec << L" 数量:" << ArrivalTwo(count)
            << L"]  ";
        continue;
      }
      // Only price, discount and count decide. A price going from 10.0000 to 10 writes nothing;
      // going to 12 it is logged as 10.00 and 12.00, next to the unchanged figures.
      if (ArrivalSameNumber(was->Price, price) && ArrivalSameNumber(was->PriceDis, dis) && ArrivalSameNumber(was->GoodsCount, count))
        continue;
      log << L"修改货品[商家编码:" << code << L" 品名：" << name << L" 规格:" << spec << L" 数量:"
          << ArrivalTwo(was->GoodsCount) << L"] 为 [ 数量:" << ArrivalTwo(count) << L"] [折扣:" << ArrivalTwo(was->PriceDis)
          << L"] 为 [ 折扣:" << ArrivalTwo(dis) << L"]  [单价:" << ArrivalTwo(was->Price) << L"] 为 [ 单价:" << ArrivalTwo(price)
          << L"] ";
    }
  }
  // A line that was edited or added and then removed is written twice: above for the change and
  // here for the removal.
  for (const element& row : rows) {
    if (!row.has_attribute(L"hidden")) continue;
    log << L"删除货品[商家编码:" << LineText(row, L"SpecBarCode", L"") << L" 品名:" << LineText(row, L"GoodsName", L"")
        << L" 规格:" << LineText(row, L"SpecName", L"") << L" 数量:" << ArrivalTwo(ArrivalCellOrZero(row, L"GoodsCount")) << L"]  ";
  }
  return log.tellp() != start;
}
