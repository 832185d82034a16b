#include "widgets/listview_filter/listview_filter.h"

#include <cwchar>

#include "widgets/db_list/db_list.h"

namespace htmlayout {

using dom::element;

namespace {

// Case folding of Latin letters only: the process locale must not change what a
// filter matches, and Chinese texts have no case.
std::wstring FoldAscii(std::wstring s) {
  for (wchar_t& c : s) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return s;
}

bool SameIgnoringCase(const std::wstring& a, const wchar_t* b) { return FoldAscii(a) == FoldAscii(b); }

// The engine's check boxes read false until clicked, never "no value": a box the
// user has not set carries no mark and filters nothing.
constexpr const wchar_t* kBoxSet = L"filter_set";

bool BoxChecked(const json::value& v) { return v.is_int() ? v.get(0) != 0 : v.get(false); }

// The value a filter check box stands for: undefined until the user set it (or it
// was checked in the page).
json::value BoxValue(const element& box) {
  const json::value v = box.get_value();
  if (v.is_undefined() || v.is_null()) return v;
  if (!box.has_attribute(kBoxSet) && !BoxChecked(v)) return json::value();
  return v;
}

// The leading decimal integer of a text; false when it has no digits.
bool LeadingInt(const std::wstring& text, int& out) {
  const wchar_t* s = text.c_str();
  wchar_t* end = nullptr;
  long long v = std::wcstoll(s, &end, 10);
  if (end == s) return false;
  if (v > 2147483647LL) v = 2147483647LL;
  if (v < -2147483647LL - 1) v = -2147483647LL - 1;
  out = static_cast<int>(v);
  return true;
}

std::wstring ValueText(const element& e) {
  json::value v = e.get_value();
  if (v.is_undefined() || v.is_null()) return std::wstring();
  return v.to_string();
}

std::wstring CellText(const element& cell) {
  if (const wchar_t* v = cell.get_attribute(L"value")) return v;
  return ValueText(cell);
}

// The cell's last edit when it is another element than its first input.
element SecondEdit(const element& cell, const element& first) {
  element last = cell.find_first(L"edit:last-child, input:last-child");
  return last && last != first ? last : element();
}

FilterCondition CellCondition(const element& cell) {
  FilterCondition c;
  if (!cell.is_visible()) return c;
  element input = cell.find_first(L"edit, widget, input");
  if (!input) return c;
  const int type = input.get_ctl_type();
  const json::value v = type == CTL_CHECKBOX ? BoxValue(input) : input.get_value();
  if (type == CTL_CHECKBOX) {
    if (v.is_undefined() || v.is_null()) return c;
    const bool on = BoxChecked(v);
    c.kind = FilterCondition::Equal;
    c.text1 = on ? cell.get_attribute(L"yes", L"是") : cell.get_attribute(L"no", L"否");
    return c;
  }
  if (type == CTL_DD_SELECT) {
    if (v.is_int() && v.get(0) == -1) return c;  // "全部"
    c.kind = FilterCondition::Equal;
    if (v.is_int() && v.get(0) == -2) return c;  // rows whose cell is empty
    if (element option = input.find_first(L"option:checked")) {
      // Tree drop-downs indent their options with ideographic spaces; the rows hold the bare name.
      c.text1 = option.text();
      const std::size_t name = c.text1.find_first_not_of(L'\x3000');
      c.text1.erase(0, name == std::wstring::npos ? c.text1.size() : name);
    }
    return c;
  }
  const wchar_t* cmp = cell.get_attribute(L"cmp");
  const std::wstring first = ValueText(input);
  if (!cmp) {
    if (first.empty()) return c;
    c.kind = FilterCondition::Contains;
    c.text1 = first;
    return c;
  }
  const element second = SecondEdit(cell, input);
  const std::wstring last = second ? ValueText(second) : std::wstring();
  if (SameIgnoringCase(cmp, L"str")) {
    c.text1 = first;
    if (second) {
      c.text2 = last;
      c.kind = FilterCondition::TextRange;
    } else {
      c.kind = FilterCondition::Equal;
    }
    if (c.text1.empty() && c.text2.empty()) c.kind = FilterCondition::None;
    return c;
  }
  if (SameIgnoringCase(cmp, L"int")) {
    if (!LeadingInt(first, c.min)) c.min = FilterCondition::kUnset;
    if (!second || !LeadingInt(last, c.max)) c.max = FilterCondition::kUnset;
    // One bound given means "equal to it".
    if (c.min == FilterCondition::kUnset) c.min = c.max;
    if (c.max == FilterCondition::kUnset) c.max = c.min;
    if (c.min != FilterCondition::kUnset) c.kind = FilterCondition::IntRange;
    return c;
  }
  if (SameIgnoringCase(cmp, L"dec")) {
    const decimal unset(FilterCondition::kUnset);
    if (!first.empty()) c.dmin = decimal(first);
    if (second && !last.empty()) c.dmax = decimal(last);
    try {
      if (c.dmin == unset) c.dmin = c.dmax;
      if (c.dmax == unset) c.dmax = c.dmin;
      if (c.dmin != unset) c.kind = FilterCondition::DecRange;
    } catch (const std::exception&) {
      c.kind = FilterCondition::None;
    }
    return c;
  }
  return c;
}

bool CellMatches(const std::wstring& text, const FilterCondition& c) {
  switch (c.kind) {
    case FilterCondition::Contains:
      return FoldAscii(text).find(FoldAscii(c.text1)) != std::wstring::npos;
    case FilterCondition::Equal:
      return text == c.text1;
    case FilterCondition::TextRange:
      if (!c.text1.empty() && text < c.text1) return false;
      if (!c.text2.empty() && text > c.text2) return false;
      return true;
    case FilterCondition::IntRange: {
      int v = 0;
      if (!LeadingInt(text, v)) v = 0;
      if (c.min != FilterCondition::kUnset && v < c.min) return false;
      if (c.max != FilterCondition::kUnset && v > c.max) return false;
      return true;
    }
    case FilterCondition::DecRange:
      // A cell the decimal cannot compare is no match, never an error out of the page.
      try {
        const decimal unset(FilterCondition::kUnset);
        const decimal v(text);
        if (c.dmin != unset && v < c.dmin) return false;
        if (c.dmax != unset && v > c.dmax) return false;
        return true;
      } catch (...) {
        return false;
      }
    default:
      return true;
  }
}

bool IsClearButton(const element& e) {
  const wchar_t* cls = e ? e.get_attribute(L"class") : nullptr;
  return cls && SameIgnoringCase(cls, L"tf_clear");
}

listview_filter_behavior g_filterBehavior;

// The source switch of the first filter cell: a click toggles the row's `db`
// attribute, which the list style sheet shows as the switch's state.
class listview_filter_src_behavior : public behavior {
 public:
  listview_filter_src_behavior() : behavior(HANDLE_MOUSE, "listview-filter-src") {}
  bool handle_mouse(element he, MOUSE_PARAMS& p) override {
    if (p.cmd != MOUSE_CLICK) return false;
    element row = he.find_nearest_parent(L"tr");
    if (!row) return false;
    if (row.has_attribute(L"db")) {
      row.remove_attribute(L"db");
    } else {
      row.set_attribute(L"db", L"1");
    }
    return true;
  }
};

listview_filter_src_behavior g_srcBehavior;

}  // namespace

listview_filter_behavior::listview_filter_behavior()
    : behavior(HANDLE_KEY | HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL, "listview-filter") {}

void listview_filter_behavior::attached(element row) {
  if (row.find_first(L"td[first] .tf_clear")) return;
  Document* doc = row.document();
  if (!doc) return;
  for (unsigned i = 0; i < row.children_count(); ++i) {
    element cell = row.child(i);
    element src = element::create(*doc, L"div");
    src.set_attribute(L"class", L"tf_src");
    element clear = element::create(*doc, L"div");
    clear.set_attribute(L"class", L"tf_clear");
    clear.set_attribute(L"title", L"清除过滤条件");
    cell.insert(src, 0);
    cell.insert(clear, 1);
  }
}

bool listview_filter_behavior::handle_key(element row, KEY_PARAMS& p) {
  if (p.cmd == KEY_DOWN && p.key_code == VK_RETURN) ApplyFilter(row);
  return false;
}

bool listview_filter_behavior::handle_event(element row, BEHAVIOR_EVENT_PARAMS& p) {
  switch (p.cmd) {
    case BUTTON_CLICK:
      if (IsClearButton(p.heTarget)) ClearFilter(row);
      break;
    case BUTTON_STATE_CHANGED:
      if (p.heTarget && p.heTarget.get_ctl_type() == CTL_CHECKBOX) p.heTarget.set_attribute(kBoxSet, L"");
      ApplyFilter(row);
      break;
    case SELECT_SELECTION_CHANGED:
      ApplyFilter(row);
      break;
    default:
      break;
  }
  return false;
}

bool listview_filter_behavior::handle_method_call(element row, METHOD_PARAMS& p) {
  if (p.methodID != XCALL) return false;
  auto& call = static_cast<XCALL_PARAMS&>(p);
  if (call.method_name == "filter") {
    ApplyFilter(row);
    return true;
  }
  if (call.method_name == "clear") {
    ClearFilter(row);
    return true;
  }
  return false;
}

std::vector<FilterCondition> listview_filter_behavior::BuildConditions(const element& filterRow) {
  std::vector<FilterCondition> out;
  for (unsigned i = 0; i < filterRow.children_count(); ++i) out.push_back(CellCondition(filterRow.child(i)));
  return out;
}

bool listview_filter_behavior::RowMatches(const element& row, const std::vector<FilterCondition>& conditions) {
  const unsigned n = std::min<unsigned>(row.children_count(), static_cast<unsigned>(conditions.size()));
  for (unsigned i = 0; i < n; ++i) {
    if (conditions[i].kind == FilterCondition::None) continue;
    if (!CellMatches(CellText(row.child(i)), conditions[i])) return false;
  }
  return true;
}

void listview_filter_behavior::ApplyFilter(const element& filterRow) {
  const std::vector<FilterCondition> conditions = BuildConditions(filterRow);
  bool any = false;
  for (const auto& c : conditions) any = any || c.kind != FilterCondition::None;
  element table = filterRow.find_nearest_parent(L"table");
  if (!table) return;
  const int fixed = table.get_attribute_int(L"fixedrows", 0);
  int index = -1;
  for (const element& row : table.select_all(L":root > tr")) {
    ++index;
    // The filter row itself stays, whatever `fixedrows` says.
    if (index < fixed || row == filterRow) continue;
    row.set_state(0, STATE_CURRENT | STATE_CHECKED);
    row.remove_attribute(L"check");
    if (!any || RowMatches(row, conditions)) {
      row.remove_attribute(L"hidden");
    } else {
      row.set_attribute(L"hidden", L"");
    }
  }
  table.update();
  db_list_behavior::SetListStatus(table, "selected_count", 0);
  // rows the filter hides are still the list's: its total stays
  db_list_behavior::KeepShownRows(table);
}

void listview_filter_behavior::ClearFilter(const element& filterRow) {
  bool changed = false;
  for (const element& input : filterRow.select_all(L"edit,widget,input")) {
    const int type = input.get_ctl_type();
    const json::value v = type == CTL_CHECKBOX ? BoxValue(input) : input.get_value();
    if (type == CTL_CHECKBOX) {
      if (v.is_undefined() || v.is_null()) continue;
      input.set_value(json::value());
      input.remove_attribute(kBoxSet);
      changed = true;
    } else if (type == CTL_DD_SELECT) {
      if (v.is_int() && v.get(0) == -1) continue;
      input.set_value(json::value(-1));
      changed = true;
    } else if (!ValueText(input).empty()) {
      input.set_value(json::value(std::wstring()));
      changed = true;
    }
  }
  if (changed) ApplyFilter(filterRow);
}

}  // namespace htmlayout
