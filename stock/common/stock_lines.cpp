// What the stock document editors share: line cells, messages, drop-down captions,
// remark numbers, the shortage colour and the staged SN codes.
#include "stock/common/stock_lines.h"

#include <cwchar>
#include <cwctype>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/framework/cool_window.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace stock_lines {

// The box is modal, so the caller's next line runs only after the user has closed it.
void Tell(win::HWND owner, const std::wstring& text) {
  win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK);
}

// Only an explicit yes counts: a box that fails to open returns 0, which reads as no.
bool Ask(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}

std::vector<htmlayout::dom::element> ListLines(const htmlayout::dom::element& list) {
  std::vector<htmlayout::dom::element> out;
  // With fixedrows="1" the walk starts at child 1, so a single header row is skipped. A null list
  // gives 0 here, and the loop condition then ends the walk at once.
  const unsigned fixed = list ? static_cast<unsigned>(list.get_attribute_int(L"fixedrows", 0)) : 0;
  for (unsigned i = fixed; list && i < list.children_count(); ++i) {
    const htmlayout::dom::element row = list.child(i);
    if (row.tag() == L"tr") out.push_back(row);
  }
  return out;
}

// Takes the first line in list order when several carry the same rec_id. A line without the
// attribute reads as 0, so pass a positive id.
htmlayout::dom::element LineOfSpec(const htmlayout::dom::element& list, int specId) {
  for (const htmlayout::dom::element& row : ListLines(list))
    if (row.get_attribute_int(L"rec_id", 0) == specId) return row;
  return htmlayout::dom::element();
}

json::value OpenerMember(const json::value& map, const char* name) {
  const json::value v = GetJsonRowField(name, map);
  return v.is_undefined() ? map.get_item(name) : v;
}

int OpenerInt(const json::value& map, const char* name) {
  const json::value v = OpenerMember(map, name);
  if (v.is_int()) return v.get(0);
  if (v.is_string()) {
    const std::wstring t = v.to_string();
    wchar_t* end = nullptr;
    const long n = std::wcstol(t.c_str(), &end, 10);
    // The whole text must be consumed: "12" gives 12, while "12a" stops at the "a" and gives 0.
    // wcstol also takes leading blanks and a sign, so "-5" gives -5.
    return end && *end == L'\0' && !t.empty() ? static_cast<int>(n) : 0;
  }
  return 0;
}

// Only a false answer from `open` closes the window. The message comes before the close because
// the box is owned by the window's handle.
void OpenGivenDocument(htmlayout::CCoolWindow* window, const wchar_t* invalid, const std::function<bool()>& open) {
  try {
    if (!open()) {
      Tell(window->hwnd(), invalid);
      htmlayout::CCoolWindow::CloseWithResult(window, 2);
    }
  } catch (const std::exception&) {
    Tell(window->hwnd(), L"网络错误，请重试");
  }
}

static bool SameField(const wchar_t* a, const wchar_t* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b)
    if (std::towlower(*a) != std::towlower(*b)) return false;
  // The loop stops at the end of the shorter name, so this is true only if both ended together:
  // "Stock" against "StockID" compares the terminator with "I" and fails.
  return *a == *b;
}

// Searches two levels, the row's children and their direct children, and returns the first match
// in page order. A cell that carries the field itself wins over a control inside it; anything
// nested deeper is not found.
element Cell(const element& row, const wchar_t* field) {
  for (unsigned i = 0; row && i < row.children_count(); ++i) {
    const element td = row.child(i);
    if (SameField(td.get_attribute(L"field"), field)) return td;
    for (unsigned k = 0; k < td.children_count(); ++k) {
      const element inner = td.child(k);
      if (SameField(inner.get_attribute(L"field"), field)) return inner;
    }
  }
  return element();
}

std::wstring CellText(const element& row, const wchar_t* field, const wchar_t* def) {
  return TextOfCell(Cell(row, field), def);
}

std::wstring TextOfCell(const element& cell, const wchar_t* def) {
  if (!cell) return def;
  // A td is read by its shown text, any other element by its control value. SetCell makes the same
  // split when it writes, so a field reads back as it was written.
  std::wstring text = cell.tag_is(L"td") ? cell.text() : ElementValueText(cell, L"");
  // trimmed in place: a sheet's snapshot reads every line's cells, mostly with nothing to trim
  const std::wstring_view kept = ::TrimView(text);
  if (kept.empty()) return def;
  // `kept` is a view into `text`, so a separate string is built from it before `text` is assigned.
  if (kept.size() != text.size()) text = std::wstring(kept);
  return text;
}

// The default is parsed like the cell's text, so it has to be numeric text as well.
decimal CellDecimal(const element& row, const wchar_t* field, const wchar_t* def) {
  return decimal(CellText(row, field, def));
}

// A row without the field is left alone and the caller is not told.
void SetCell(const element& row, const wchar_t* field, const std::wstring& text) {
  const element cell = Cell(row, field);
  if (!cell) return;
  if (cell.tag() == L"td")
    cell.set_text(text);
  else
    cell.set_value(json::value(text));
}

// Lines made from one template repeat the same control ids, so the search starts at the row and
// not at the page. Pass the bare id; the selector is built here.
element LineControl(const element& row, const wchar_t* id) {
  return row ? row.find_first(std::wstring(L"[id=") + id + L"]") : element();
}

element AppendBoundLine(const element& list, const element& templ, const soci::row& row) {
  const element line = templ.clone();
  // The line is in the list before it is bound, so a failed bind has to take it out again before
  // the exception goes on to the caller.
  list.append(line);
  std::vector<std::string> fields;
  std::set<std::string> dataColumns;
  try {
    BindRowFields(fields, "stock_pd__transform_goodscount", row, line, dataColumns);
  } catch (...) {
    line.destroy();
    throw;
  }
  return line;
}

// Unlike in LineControl, `id` goes to find_first unchanged, so it must already be a complete
// selector.
void EnableMenuItem(const element& root, const wchar_t* id, bool on) {
  const element item = root ? root.find_first(id) : element();
  if (!item) return;
  if (on) {
    item.remove_attribute(L"disabled");
    item.set_state(0, htmlayout::STATE_DISABLED);
  } else {
    item.set_attribute(L"disabled", L"1");
    item.set_state(htmlayout::STATE_DISABLED, 0);
  }
}

void Enable(const element& e, bool on) {
  if (!e) return;
  if (on) {
    // Enabling clears the attribute too, because markup or other code may have set it; disabling
    // sets the state alone.
    e.remove_attribute(L"disabled");
    e.set_state(0, htmlayout::STATE_DISABLED);
  } else {
    e.set_state(htmlayout::STATE_DISABLED, 0);
  }
}

std::wstring CaptionText(const element& dropdown) {
  // The ":root >" part limits the match to the dropdown's own caption and passes over captions
  // nested deeper.
  const element caption = dropdown ? dropdown.find_first(L":root > caption") : element();
  if (!caption) return {};
  const json::value v = caption.get_value();
  std::wstring text = v.is_string() ? v.to_string() : std::wstring();
  // The value comes first; the shown text is used only when the value is empty or not a string.
  if (text.empty()) text = caption.text();
  return ::Trim(text);
}

void SetCaptionText(const element& dropdown, const std::wstring& text) {
  const element caption = dropdown ? dropdown.find_first(L":root > caption") : element();
  if (!caption) return;
  caption.set_text(text);
  // Text and value are written together. CaptionText prefers the value, so setting the text alone
  // would let it go on returning the old caption.
  caption.set_value(json::value(text));
}

void ShowPosition(const element& select, int positionsId, const std::wstring& name) {
  const element popup = select ? select.find_first(L"popup") : element();
  if (!popup) return;
  const std::wstring value = std::to_wstring(positionsId);
  bool listed = false;
  for (const element& option : popup.select_all(L"option"))
    if (option.get_attribute(L"value", L"") == value) listed = true;
  // The option must be in the popup before the value is set, so that the select has an entry to
  // choose.
  if (!listed) {
    element option = element::create(*popup.document(), L"option", name);
    option.set_attribute(L"value", value);
    popup.append(option);
  }
  select.set_value(json::value(positionsId));
  // Set after the value, so the caption ends as the name the caller gave.
  SetCaptionText(select, name);
}

int WholeCount(const std::wstring& text) {
  const decimal d(::Trim(text));
  try {
    return d.Round().ToInt();
  } catch (const std::exception&) {
    return 0;
  }
}

std::vector<std::wstring> NumberedRemarks(std::size_t lines) {
  // The width comes from the last number: 12 lines give width 2 and "01" to "12", which also sort
  // correctly as text. No number is longer than that, so the subtraction below cannot wrap.
  const std::size_t width = std::to_wstring(lines).size();
  std::vector<std::wstring> out;
  for (std::size_t i = 1; i <= lines; ++i) {
    std::wstring n = std::to_wstring(i);
    out.push_back(std::wstring(width - n.size(), L'0') + n);
  }
  return out;
}

void NumberLineRemarks(win::HWND owner, const std::vector<element>& lines) {
  if (lines.empty()) return;
  if (!Ask(owner, L"确定清空备注并且添加序号?")) return;
  const std::vector<std::wstring> remarks = NumberedRemarks(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) SetCell(lines[i], L"Remark", remarks[i]);
}

void PickCause(win::HWND owner, int pickerKind, int listType, const element& cause) {
  const int id = BasicTools::SelectOtherConfigValue(pickerKind, owner);
  try {
    // The refresh comes before SetCaptionText, so that binding the control again cannot overwrite
    // the caption just picked.
    if (cause) cause.xcall("refresh", {});
    std::wstring text;
    if (id > 0) {
      soci::indicator ind = soci::i_null;
      soci::session& s = *CreateDbConnection();
      RunSql(s, "select ListValue from g_cfg_otherlist where ListType=:ListType and RecID=:RecID"),
          soci::into(text, ind), soci::use(listType), soci::use(id);
      // A cause that is no longer stored, or is stored as NULL, clears the caption just as picking
      // nothing does.
      if (!s.got_data() || ind != soci::i_ok) text.clear();
    }
    SetCaptionText(cause, text);
  } catch (const std::exception&) {
    Tell(owner, L"网络错误，请重试");
  }
}

void MarkStockShortageRow(const element& row) {
  if (!row) return;
  const element countCell = Cell(row, L"GoodsCount"), stockCell = Cell(row, L"Stock");
  const auto number = [](const element& e) {
    if (!e) return decimal();
    std::wstring text = e.tag() == L"td" ? e.text() : ElementValueText(e, L"");
    text = ::Trim(text);
    return decimal::IsDecimal(text) ? decimal(text) : decimal();
  };
  // Strictly above: count 5 with stock 5 stays plain, 6 turns pink. A missing stock cell counts as
  // 0, so a count of 1 is then pink. The other branch removes the colour once the count fits
  // again.
  if (number(countCell) > number(stockCell))
    row.set_style_attribute(L"background", L"pink");
  else
    row.set_style_attribute(L"background", nullptr);
}

SpecByCode FindSpecByCode(const std::wstring& code) {
  SpecByCode f;
  soci::session& s = *CreateDbConnection();
  soci::row r;
  std::wstring value = code;
  RunSql(s,
         "select gs.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName  from g_goods_goodsspec gs  left join "
         "g_goods_goodslist g on gs.GoodsID=g.GoodsID  where gs.SpecBarcode=:SpecBarcode "),
      soci::into(r), soci::use(value);
  // The left join keeps a SKU whose goods row is missing, so `found` speaks for the SKU alone. The
  // indexes below follow the order of the select list.
  if (!s.got_data() || r.size() < 5) return f;
  f.found = true;
  f.SpecID = static_cast<int>(db::CellInt(r, 0));
  f.GoodsNO = qv::Utf8ToWide(db::CellText(r, 1));
  f.GoodsName = qv::Utf8ToWide(db::CellText(r, 2));
  f.SpecCode = qv::Utf8ToWide(db::CellText(r, 3));
  f.SpecName = qv::Utf8ToWide(db::CellText(r, 4));
  return f;
}

// The cells "A", "" and "C" become "A*** ***C": the blank keeps the empty cell's place visible.
std::wstring ImportRefusal(std::initializer_list<std::wstring> cells) {
  std::wstring out;
  bool first = true;
  for (const std::wstring& c : cells) {
    if (!first) out += L"***";
    first = false;
    out += c.empty() ? std::wstring(L" ") : c;
  }
  return out;
}

}  // namespace stock_lines

namespace {
// 1200 pairs go out as statements of 500, 500 and 200.
constexpr std::size_t kSnPairsPerStatement = 500;
}

void FillSnCodeCheck(soci::session& s, const std::vector<std::pair<int, std::wstring>>& pairs) {
  // A session's own table; emptied by DELETE, which keeps the caller's transaction.
  RunSql(s, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_sncode_check(SpecID INT,SNcode VARCHAR(50))");
  // Emptied before the check for no pairs, so an empty call leaves an empty table and not the
  // codes of the previous one.
  RunSql(s, "DELETE FROM tmp_sncode_check");
  if (pairs.empty()) return;
  std::vector<db::SqlValues> rows;
  rows.reserve(pairs.size());
  for (const auto& [spec, code] : pairs) rows.push_back({spec, code});
  BasicTools::InsertRowsBound(s, "tmp_sncode_check", {"SpecID", "SNcode"}, rows, kSnPairsPerStatement);
}

namespace stock_lines {

bool FindScannedGoods(win::HWND owner, int kind, const std::wstring& text, ScannedGoods& found) {
  // Reset first, so a false answer never leaves the goods of an earlier scan behind.
  found = {};
  if (kind == 1) {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    std::wstring code = text;
    RunSql(s,
           "SELECT gs.SpecID, gs.GoodsID, g.bFit FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON "
           "gs.GoodsID=g.GoodsID WHERE gs.SpecBarcode=:SpecBarcode"),
        soci::into(r), soci::use(code);
    if (!s.got_data() || r.size() < 3) return false;
    found.specId = static_cast<int>(db::CellInt(r, 0));
    found.goodsId = static_cast<int>(db::CellInt(r, 1));
    found.pack = db::CellInt(r, 2) == 1;
    return true;
  }
  const json::value hit = GoodsUtils::ResolveBarcode(owner, text, false);
  if (!hit.is_map()) return false;
  found.pack = hit.get_item("bFit").get(0) == 1;
  found.specId = hit.get_item("SpecID").get(0);
  // Here `goodsId` is filled for packages only; for a single SKU it stays 0, whereas kind 1 reads
  // it from the database.
  if (found.pack) found.goodsId = found.specId;
  return true;
}

}  // namespace stock_lines
