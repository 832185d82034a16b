// The columns of a list: which fields show in which order, the header row, the
// template row each result row is cloned from, hidden columns and widths.
#include <algorithm>

#include "app/base/base_window.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "widgets/db_list/list_internal.h"

using htmlayout::db_list_behavior;
using htmlayout::dom::element;
using namespace dblist;

namespace dblist {

std::vector<LayoutGroup> LeadingGroups(const std::wstring& text, std::size_t* rest) {
  std::vector<LayoutGroup> out;
  std::size_t at = 0;
  while (at < text.size() && text[at] == L'(') {
    // "(first,second)": both parts at least one character; the first ends at the
    // first comma, the second at the next closing parenthesis.
    const std::size_t comma = text.find(L',', at + 2);
    if (comma == std::wstring::npos) break;
    const std::size_t close = text.find(L')', comma + 2);
    if (close == std::wstring::npos) break;
    out.push_back({text.substr(at + 1, comma - at - 1), text.substr(comma + 1, close - comma - 1)});
    at = close + 1;
  }
  if (rest) *rest = at;
  return out;
}

}  // namespace dblist

namespace {

// The layout key and its captions (following a captions text that names another key).
std::string CaptionsOf(const std::string& key, std::wstring& captions) {
  const wchar_t* caps = nullptr;
  const std::string layoutKey = LayoutKeyOf(key, &caps);
  captions = caps ? caps : L"";
  return layoutKey;
}

std::wstring CellField(const element& e) { return e.get_attribute(L"field", L""); }

bool IsBoundCell(const element& e) { return e.has_attribute(L"field") && !e.has_attribute(L"not_bind"); }

void MarkFirst(const element& e, bool first) {
  if (first)
    e.set_attribute(L"first", L"");
  else
    e.remove_attribute(L"first");
}

void ApplyWidths(const element& list, const std::string& layoutKey, const std::wstring& captions) {
  element header = list.find_first(L":root > tr:first-child.header");
  if (!header || captions.empty()) return;
  const std::wstring text = LoadUserLayout("lo_" + layoutKey + "_" + LayoutDigest(captions.c_str()));
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t rest = 0;
    for (const auto& g : LeadingGroups(text.substr(at), &rest)) {
      element cell = header.find_first(L"[hf=" + htmlayout::dom::QuoteSelectorValue(g.first) + L"]");
      if (cell) cell.set_style_attribute(L"width", (g.second == L"*" ? g.second : g.second + L"px").c_str());
    }
    at += rest + 1;  // past a separating comma
  }
}

element NewHeaderCell(htmlayout::Document& doc, const std::string& column, const std::wstring& caption) {
  element td = element::create(doc, L"td", caption);
  td.set_attribute(L"hf", qv::Utf8ToWide(column));
  return td;
}

}  // namespace

namespace htmlayout {

bool db_list_behavior::ParseColumnLayout(const std::string& key, std::vector<std::string>& visible,
                                         std::vector<std::string>& hidden,
                                         std::map<std::string, std::wstring>& captions) {
  std::wstring caps;
  const std::string layoutKey = CaptionsOf(key, caps);
  if (caps.empty()) return false;
  const std::wstring layout = LoadUserLayout("sql_" + layoutKey + "_" + LayoutDigest(caps.c_str()));
  const std::size_t visibleBefore = visible.size();
  for (const auto& g : LeadingGroups(layout)) visible.push_back(qv::WideToUtf8(g.first));
  const bool fromLayout = visible.size() > visibleBefore;

  std::size_t rest = 0;
  const std::vector<LayoutGroup> shown = LeadingGroups(caps, &rest);
  std::vector<LayoutGroup> later;
  if (rest < caps.size() && caps[rest] == L',') later = LeadingGroups(caps.substr(rest + 1));
  const std::vector<LayoutGroup>* parts[] = {&shown, &later};
  for (const std::vector<LayoutGroup>* part : parts) {
    for (const auto& g : *part) {
      const std::string column = qv::WideToUtf8(g.first);
      captions.emplace(column, g.second);
      if (!fromLayout) {
        (part == &shown ? visible : hidden).push_back(column);
      } else if (std::find(visible.begin(), visible.end(), column) == visible.end()) {
        hidden.push_back(column);
      }
    }
  }
  return true;
}

bool db_list_behavior::PrepareColumns(std::vector<std::string>& fields, element& templ, const element& list,
                                      query_params& q, json::value& result) {
  Document& doc = *list.document();
  std::vector<std::string> visible, hidden;
  std::map<std::string, std::wstring> captions;
  std::wstring caps;
  const std::string layoutKey = CaptionsOf(q.statement, caps);
  const int fixedRows = list.get_attribute_int(L"fixedrows", 0);

  if (const wchar_t* sel = list.get_attribute(L"row_template")) {
    templ = list.root().find_first(sel);
    if (!templ) {
      result = json::value(false);
      return false;
    }
    element header = list.find_first(L":root > tr:first-child.header");
    ParseColumnLayout(q.statement, visible, hidden, captions);
    if (visible.empty()) {
      for (const element& c : templ.select_all(L":root > [field]:not([not_bind])"))
        visible.push_back(qv::WideToUtf8(CellField(c)));
    }
    if (!header && !visible.empty()) {
      header = element::create(doc, L"tr");
      header.set_attribute(L"class", L"header");
      list.clear_children();
      list.append(header);
      for (const auto* part : {&visible, &hidden}) {
        for (const std::string& column : *part) {
          auto it = captions.find(column);
          if (it == captions.end()) {
            result = json::value(false);
            return false;
          }
          element td = NewHeaderCell(doc, column, it->second);
          if (part == &hidden) td.set_attribute(L"hidden", L"");
          header.append(td);
        }
      }
    }
    std::vector<element> headerRows;
    for (int i = 0; i < fixedRows && i < static_cast<int>(list.children_count()); ++i)
      headerRows.push_back(list.child(static_cast<unsigned>(i)));

    unsigned target = 0;
    for (const std::string& column : visible) {
      element cell = templ.find_first(L":root > [field=" + Quote(column) + L"]:not([not_bind])");
      if (!cell) return false;
      fields.push_back(column);
      cell.remove_attribute(L"hidden");
      MarkFirst(cell, target == 0);
      const unsigned at = cell.index();
      if (at > target) {
        cell.swap(templ.child(target));
        for (const element& row : headerRows) {
          element a = row.child(at), b = row.child(target);
          if (a && b) a.swap(b);
        }
      }
      for (const element& row : headerRows) {
        if (element h = row.child(target)) {
          h.remove_attribute(L"hidden");
          MarkFirst(h, target == 0);
        }
      }
      ++target;
    }
    for (unsigned i = target; i < templ.children_count(); ++i) {
      element cell = templ.child(i);
      if (!IsBoundCell(cell)) continue;
      fields.push_back(qv::WideToUtf8(CellField(cell)));
      cell.set_attribute(L"hidden", L"");
      cell.remove_attribute(L"first");
      for (const element& row : headerRows) {
        if (element h = row.child(i)) {
          h.set_attribute(L"hidden", L"");
          h.remove_attribute(L"first");
        }
      }
    }
    if (!CellField(templ).empty() && !templ.has_attribute(L"not_bind")) fields.push_back(qv::WideToUtf8(CellField(templ)));
    ApplyWidths(list, layoutKey, caps);
    return true;
  }

  if (!ParseColumnLayout(q.statement, visible, hidden, captions) || visible.empty()) {
    result = json::value(false);
    return false;
  }
  element header = element::create(doc, L"tr");
  header.set_attribute(L"class", L"header");
  list.clear_children();
  list.append(header);
  templ = element::create(doc, L"tr");
  bool firstColumn = true;
  for (const auto* part : {&visible, &hidden}) {
    for (const std::string& column : *part) {
      auto it = captions.find(column);
      if (it == captions.end()) {
        result = json::value(false);
        return false;
      }
      fields.push_back(column);
      element h = NewHeaderCell(doc, column, it->second);
      element t = element::create(doc, L"td", L" ");
      t.set_attribute(L"field", qv::Utf8ToWide(column));
      if (part == &hidden) {
        h.set_attribute(L"hidden", L"");
        t.set_attribute(L"hidden", L"");
      } else if (firstColumn) {
        t.set_attribute(L"first", L"");
        firstColumn = false;
      }
      header.append(h);
      templ.append(t);
    }
  }
  ApplyWidths(list, layoutKey, caps);
  return true;
}

}  // namespace htmlayout
