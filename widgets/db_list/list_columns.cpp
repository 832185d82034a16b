// The columns of a list: which fields show in which order, the header row, the
// template row each result row is cloned from, hidden columns and widths.
#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

#include "app/base/base_window.h"
#include "app/base/layout_text.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/clone_match.h"
#include "platform/htmlayout/row_kids.h"
#include "platform/htmlayout/shape_key.h"
#include "widgets/db_list/list_internal.h"
#include "widgets/layouts/column_layout.h"

using htmlayout::db_list_behavior;
using htmlayout::dom::element;
using namespace dblist;

namespace {

// The groups of a layout or captions text. A bind reads the same few texts again and
// again, and the reader's regular expression costs more than the rest of a small
// list's columns; the texts are few (the catalog's captions, the saved layouts).
// Shared, not copied: a copy of every field and caption on each bind cost as much as
// the look-up.
using LayoutGroups = std::shared_ptr<const std::vector<LayoutGroup>>;
LayoutGroups LayoutGroupsOf(std::wstring_view text) {
  static std::mutex mu;
  static std::map<std::wstring, LayoutGroups, std::less<>> parsed;
  std::lock_guard<std::mutex> lock(mu);
  auto it = parsed.find(text);
  if (it == parsed.end()) {
    if (parsed.size() >= 4096) parsed.clear();  // saved layouts come and go: no growth without end
    it = parsed.emplace(std::wstring(text), std::make_shared<const std::vector<LayoutGroup>>(ParseLayoutText(text)))
             .first;
  }
  return it->second;
}

// The layout key and its captions (following a captions text that names another key).
// The captions are the compiled catalog's own text: a bind reads them without a copy.
std::string CaptionsOf(const std::string& key, std::wstring_view& captions) {
  const wchar_t* caps = nullptr;
  const std::string layoutKey = LayoutKeyOf(key, &caps);
  captions = caps ? std::wstring_view(caps) : std::wstring_view();
  return layoutKey;
}

// A layout's name for a list key: a digest of the captions, which a bind would
// otherwise compute twice each time. Kept per key, captions and naming rule.
// `layoutKey` and `caps` are what CaptionsOf gives for the key, read once by a bind.
std::string LayoutNameOf(std::string (*nameOf)(const std::string&), const std::string& key,
                         const std::string& layoutKey, std::wstring_view caps) {
  using NameFn = std::string (*)(const std::string&);
  using Key = std::tuple<NameFn, std::string, std::string, std::wstring>;
  static std::mutex mu;
  static std::map<Key, std::string, TupleViewsLess> names;
  const std::tuple<NameFn, std::string_view, std::string_view, std::wstring_view> look{nameOf, key, layoutKey, caps};
  std::lock_guard<std::mutex> lock(mu);
  auto it = names.find(look);
  if (it == names.end()) {
    if (names.size() >= 4096) names.clear();
    it = names.emplace(Key{nameOf, key, layoutKey, std::wstring(caps)}, nameOf(key)).first;
  }
  return it->second;
}


using ColumnsOf = std::shared_ptr<const ParsedColumns>;

ColumnsOf ParseColumns(const std::wstring& orderText, std::wstring_view caps) {
  static std::mutex mu;
  // by captions, then layout: looked up without a copy of either
  static std::map<std::wstring, std::map<std::wstring, ColumnsOf, std::less<>>, std::less<>> parsed;
  static std::size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(mu);
    if (auto byCaps = parsed.find(caps); byCaps != parsed.end())
      if (auto it = byCaps->second.find(orderText); it != byCaps->second.end()) return it->second;
  }
  auto out = std::make_shared<ParsedColumns>();
  const LayoutGroups layout = LayoutGroupsOf(orderText);
  for (const LayoutGroup& g : *layout) {
    if (g.hidden) break;  // the hidden part of a layout is not read
    out->visible.push_back(qv::WideToUtf8(g.field));
  }
  const bool fromLayout = !out->visible.empty();
  const LayoutGroups groups = LayoutGroupsOf(caps);
  for (const LayoutGroup& g : *groups) {
    const std::string column = qv::WideToUtf8(g.field);
    out->captions.emplace(column, g.value);
    if (!fromLayout) {
      (g.hidden ? out->hidden : out->visible).push_back(column);
    } else if (std::find(out->visible.begin(), out->visible.end(), column) == out->visible.end()) {
      out->hidden.push_back(column);
    }
  }
  std::lock_guard<std::mutex> lock(mu);
  if (++count > 4096) parsed.clear(), count = 1;  // as the groups: no growth without end
  auto byCaps = parsed.find(caps);
  if (byCaps == parsed.end()) byCaps = parsed.emplace(std::wstring(caps), decltype(byCaps->second)()).first;
  return byCaps->second.emplace(orderText, std::move(out)).first->second;
}

// The columns of a list key whose captions are `caps`, or null without captions.
ColumnsOf ColumnsOfKey(const std::string& key, const std::string& layoutKey, std::wstring_view caps) {
  if (caps.empty()) return nullptr;
  return ParseColumns(LoadColumnLayout(LayoutNameOf(&ColumnOrderLayoutName, key, layoutKey, caps)), caps);
}

// Whether a selector names the children of one tag under one id ("#trade_temp > tr"):
// page ids being unique, its first match stays the first while it is in place, matches
// and has no earlier sibling that matches. `id` and `tag` are set to its two names.
bool IsTagUnderId(std::wstring_view sel, std::wstring_view* id = nullptr, std::wstring_view* tag = nullptr) {
  std::size_t i = 0;
  auto ident = [&] {
    const std::size_t from = i;
    while (i < sel.size() && dblist::IsSelectorNameChar(sel[i])) ++i;
    return i > from;
  };
  auto spaces = [&] {
    while (i < sel.size() && sel[i] == L' ') ++i;
  };
  if (sel.empty() || sel[i++] != L'#' || !ident()) return false;
  if (id) *id = sel.substr(1, i - 1);
  spaces();
  if (i >= sel.size() || sel[i++] != L'>') return false;
  spaces();
  const std::size_t tagAt = i;
  if (!ident() || i != sel.size()) return false;
  if (tag) *tag = sel.substr(tagAt);
  return true;
}

// The row template a list's last set-up found, with the selector that found it.
struct FoundTemplate {
  std::wstring selector;
  element templ;
};
const int kFoundTemplateKey = 0;

void DeleteFoundTemplate(void* p) {
  delete static_cast<FoundTemplate*>(p);
}

// list.root().find_first(sel) for a row template, taking the one found before while
// it is still the first match.
element FindTemplate(const element& list, const wchar_t* sel) {
  const std::wstring_view want(sel);
  auto* kept = static_cast<FoundTemplate*>(list.get_expando(&kFoundTemplateKey));
  if (kept && kept->templ && kept->selector == want) {
    // what matching the selector asks, without it: the kept element's tag (the selector's
    // lowered in ASCII), its parent's id, and no earlier sibling of the tag
    std::wstring_view id, tagAsWritten;
    IsTagUnderId(want, &id, &tagAsWritten);
    std::wstring tag(tagAsWritten);
    for (wchar_t& c : tag)
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    auto isTag = [&](const element& e) { return e.tag_is(tag); };
    const element& e = kept->templ;
    const element parent = e.parent();
    static const htmlayout::dom::attribute_key kId(L"id");
    const wchar_t* parentId = parent ? htmlayout::dom::get_attribute(parent, kId) : nullptr;
    bool first = e.is_connected() && e.document() == list.document() && isTag(e) && parentId && id == parentId;
    for (element before = e.prev_sibling(); first && before; before = before.prev_sibling()) first = !isTag(before);
    if (first) return e;
  }
  element found = list.root().find_first(want);
  if (found && IsTagUnderId(want)) {
    if (!kept) {
      kept = new FoundTemplate();
      list.set_expando(&kFoundTemplateKey, kept, &DeleteFoundTemplate);
    }
    kept->selector = want;
    kept->templ = found;
  } else if (kept) {
    kept->templ = element();
  }
  return found;
}

// Whether a column named in UTF-8 is the field a cell names.
bool NamesField(const std::string& column, const wchar_t* field) {
  std::size_t i = 0;
  for (; i < column.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(column[i]);
    if (c >= 0x80) return qv::Utf8ToWide(column) == field;
    if (field[i] != static_cast<wchar_t>(c)) return false;
  }
  return field[i] == L'\0';
}

std::wstring CellField(const element& e) {
  return e.get_attribute(L"field", L"");
}

bool IsBoundCell(const element& e) {
  return htmlayout::dom::has_attribute(e, Names().field) && !htmlayout::dom::has_attribute(e, Names().not_bind);
}

void MarkFirst(const element& e, bool first) {
  if (first)
    htmlayout::dom::set_attribute(e, Names().first, L"");
  else
    htmlayout::dom::remove_attribute(e, Names().first);
}

// Whether a width of the layout text was written on the header.
bool ApplyWidthText(const element& header, const std::wstring& widthText) {
  bool wrote = false;
  for (const LayoutGroup& g : *LayoutGroupsOf(widthText)) {
    element cell = header.find_first(L"[hf=" + htmlayout::dom::QuoteSelectorValue(g.field) + L"]");
    if (cell) cell.set_style_attribute(L"width", (g.value == L"*" ? g.value : g.value + L"px").c_str()), wrote = true;
  }
  return wrote;
}

// Whether a width was written.
bool ApplyWidths(const element& list, const std::string& key, const std::string& layoutKey,
                 std::wstring_view captions) {
  if (captions.empty()) return false;
  element header = FirstHeaderRow(list);
  if (!header) return false;
  return ApplyWidthText(header, LoadColumnLayout(LayoutNameOf(&ColumnWidthLayoutName, key, layoutKey, captions)));
}

// Whether the list's only row is still the copy of the header the last bind of the same
// texts showed, the marks of its fill aside (which the next fill sets or clears): kept,
// rather than dropped for another copy. A header the user or the window changed (widths,
// sort marks, states, handles kept) is made again.
bool ShowsHeaderOf(const element& list, const element& shown) {
  static constexpr std::wstring_view kFillMarks[] = {L"data_type", L"transform"};
  return list.children_count() == 1 && htmlayout::dom::same_as_clone_of(list.child(0), shown, kFillMarks);
}

element NewHeaderCell(htmlayout::Document& doc, const std::string& column, const std::wstring& caption) {
  element td = element::create(doc, L"td", caption);
  td.set_attribute(L"hf", qv::Utf8ToWide(column));
  return td;
}

// The header a first bind of these columns makes, before its widths; null when a
// column has no caption (such a bind fails).
element NewHeader(htmlayout::Document& doc, const ParsedColumns& columns) {
  element header = element::create(doc, L"tr");
  header.set_attribute(L"class", L"header");
  for (const auto* part : {&columns.visible, &columns.hidden}) {
    for (const std::string& column : *part) {
      auto it = columns.captions.find(column);
      if (it == columns.captions.end()) return element();
      element td = NewHeaderCell(doc, column, it->second);
      if (part == &columns.hidden) td.set_attribute(L"hidden", L"");
      header.append(td);
    }
  }
  return header;
}

// The copies a rebind compares with and shows are made by the first rebind that needs
// them, not by every first bind: most lists of a window opened for one look (a row
// click's detail lists) are bound once. Made from the same columns and texts, they are
// what the first bind made.
const element& KeptHeader(htmlayout::Document& doc, db_list_behavior::query_params::BuiltColumns& b) {
  if (!b.header) b.header = NewHeader(doc, *b.columns);
  return b.header;
}

const element& ShownHeader(htmlayout::Document& doc, db_list_behavior::query_params::BuiltColumns& b) {
  if (!b.shown_header) {
    element made = KeptHeader(doc, b).clone();
    b.shown_header = made && ApplyWidthText(made, b.width_text) ? made : b.header;
  }
  return b.shown_header;
}

// The header (with its widths) and template a first bind made for one statement, its
// captions and saved layouts and the sheets in force, for the first bind of every later
// page: a window opened again, or a row click's detail list in a window just opened, takes
// copies instead of making them cell by cell. Keyed by the texts themselves, so a layout
// saved (the column settings, widths dragged and saved: each drops the text it wrote) or
// other captions or sheets find no entry. Entries hold no element of any page.
class SharedColumns {
 public:
  struct Entry {
    ColumnsOf columns;
    std::vector<std::string> fields;
    htmlayout::dom::free_copy header, templ;
    // The header's answer under these sheets: a copy put in needs no behaviors sync.
    bool headerInert;
    // the copies as a page's fill marked them, once one has
    std::shared_ptr<MarkedColumnsSlot> marked = std::make_shared<MarkedColumnsSlot>();
    Entry(ColumnsOf c, std::vector<std::string> f, const element& h, const element& t)
        : columns(std::move(c)), fields(std::move(f)), header(h), templ(t), headerInert(NeedsNoSync(h)) {}
  };
  using Ptr = std::shared_ptr<const Entry>;

  static Ptr Find(const std::string& statement, std::wstring_view caps, const std::wstring& order,
                  const std::wstring& widths, htmlayout::dom::content_key sheets) {
    return Table::Get().Find(LookKey{statement, caps, order, widths, sheets.a, sheets.b});
  }
  static void Keep(const std::string& statement, std::wstring_view caps, const std::wstring& order,
                   const std::wstring& widths, htmlayout::dom::content_key sheets, Ptr entry) {
    Table::Get().Keep(Key{statement, std::wstring(caps), order, widths, sheets.a, sheets.b}, std::move(entry));
  }

 private:
  using Key = std::tuple<std::string, std::wstring, std::wstring, std::wstring, unsigned long long,
                         unsigned long long>;
  using LookKey = std::tuple<std::string_view, std::wstring_view, std::wstring_view, std::wstring_view,
                             unsigned long long, unsigned long long>;
  using Table = dblist::RunWideTable<std::map<Key, Ptr, dblist::TupleViewsLess>>;
};

}  // namespace

dblist::MarkedColumns::MarkedColumns(const element& h, const element& t, std::vector<unsigned char> m, bool inert)
    : header(h), templ(t), marks(std::move(m)), headerInert(inert) {
  htmlayout::dom::shape_key(t, templShape);
}

// (a later change a rule reads lists a copy put in as for any element)
bool dblist::NeedsNoSync(const element& e) {
  static const std::wstring kBehavior = L"behavior";
  if (htmlayout::dom::rows_may_have(e, {}, kBehavior)) return false;
  for (unsigned i = 0, n = e.children_count(); i < n; ++i)
    if (!NeedsNoSync(e.child(i))) return false;
  return true;
}

namespace htmlayout {

bool db_list_behavior::ParseColumnLayout(const std::string& key, std::vector<std::string>& visible,
                                         std::vector<std::string>& hidden,
                                         std::map<std::string, std::wstring>& captions) {
  std::wstring_view caps;
  const std::string layoutKey = CaptionsOf(key, caps);
  const ColumnsOf columns = ColumnsOfKey(key, layoutKey, caps);
  if (!columns) return false;
  visible.insert(visible.end(), columns->visible.begin(), columns->visible.end());
  hidden.insert(hidden.end(), columns->hidden.begin(), columns->hidden.end());
  for (const auto& [column, caption] : columns->captions) captions.emplace(column, caption);
  return true;
}

bool db_list_behavior::PrepareColumns(std::vector<std::string>& fields, element& templ, const element& list,
                                      query_params& q, json::value& result, bool forFill) {
  Document& doc = *list.document();
  std::wstring_view caps;
  const std::string layoutKey = CaptionsOf(q.statement, caps);
  const int fixedRows = htmlayout::dom::get_attribute_int(list, Names().fixedrows, 0);

  if (const wchar_t* sel = htmlayout::dom::get_attribute(list, Names().row_template)) {
    templ = FindTemplate(list, sel);
    if (!templ) {
      result = json::value(false);
      return false;
    }
    element header = FirstHeaderRow(list);
    static const ParsedColumns kNone;
    const ColumnsOf parsed = ColumnsOfKey(q.statement, layoutKey, caps);
    const ParsedColumns& layout = parsed ? *parsed : kNone;
    // The template's bound cells in their order, with their field names as stored: read
    // in one pass over its cells before anything is marked.
    std::vector<element> cells = htmlayout::dom::element_kids(templ);
    const std::size_t cellCount = cells.size();
    std::vector<element> boundCells;
    std::vector<const wchar_t*> boundNames;
    boundCells.reserve(cellCount);
    boundNames.reserve(cellCount);
    fields.reserve(fields.size() + cellCount + 1);
    for (element& c : cells) {
      const wchar_t* name = htmlayout::dom::get_attribute(c, Names().field);
      if (!name || htmlayout::dom::has_attribute(c, Names().not_bind)) continue;
      boundCells.push_back(std::move(c));
      boundNames.push_back(name);
    }
    std::vector<std::string> fromTemplate;
    if (layout.visible.empty()) {
      fromTemplate.reserve(boundNames.size());
      // as the last bind converted them where the cells name the same
      std::vector<std::pair<std::wstring, std::string>>& known = q.bound_names;
      for (std::size_t i = 0; i < boundNames.size(); ++i) {
        if (i >= known.size()) known.emplace_back();
        if (known[i].second.empty() || known[i].first != boundNames[i])
          known[i] = {boundNames[i], qv::WideToUtf8(boundNames[i])};
        fromTemplate.push_back(known[i].second);
      }
    }
    const std::vector<std::string>& visible = layout.visible.empty() ? fromTemplate : layout.visible;
    const std::vector<std::string>& hidden = layout.hidden;
    const std::map<std::string, std::wstring>& captions = layout.captions;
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
    headerRows.reserve(
        static_cast<std::size_t>(std::clamp(fixedRows, 0, static_cast<int>(list.children_count()))));
    for (int i = 0; i < fixedRows && i < static_cast<int>(list.children_count()); ++i)
      headerRows.push_back(list.child(static_cast<unsigned>(i)));

    // Each shown column's cell, found before any is marked (marking moves the names
    // read above); through the walk only where two cells name one field (the first in
    // the order of the moment is taken).
    bool twice = false;
    for (std::size_t i = 0; i < boundNames.size() && !twice; ++i)
      for (std::size_t j = 0; j < i && !twice; ++j) twice = std::wcscmp(boundNames[i], boundNames[j]) == 0;
    std::vector<element> cellOf;
    if (!twice) {
      cellOf.resize(visible.size());
      for (std::size_t v = 0; v < visible.size(); ++v)
        for (std::size_t i = 0; i < boundNames.size(); ++i)
          if (NamesField(visible[v], boundNames[i])) {
            cellOf[v] = boundCells[i];
            break;
          }
    }
    boundNames.clear();
    unsigned target = 0;
    for (std::size_t v = 0; v < visible.size(); ++v) {
      const std::string& column = visible[v];
      element cell = twice ? templ.find_first(L":root > [field=" + Quote(column) + L"]:not([not_bind])") : cellOf[v];
      if (!cell) {
        result = json::value(false);
        return false;
      }
      fields.push_back(column);
      htmlayout::dom::remove_attribute(cell, Names().hidden);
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
          htmlayout::dom::remove_attribute(h, Names().hidden);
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
    if (!CellField(templ).empty() && !templ.has_attribute(L"not_bind"))
      fields.push_back(qv::WideToUtf8(CellField(templ)));
    ApplyWidths(list, q.statement, layoutKey, caps);
    return true;
  }

  std::wstring orderText = LoadColumnLayout(LayoutNameOf(&ColumnOrderLayoutName, q.statement, layoutKey, caps));
  std::wstring widthText = LoadColumnLayout(LayoutNameOf(&ColumnWidthLayoutName, q.statement, layoutKey, caps));
  if (const auto& b = q.built_columns; b && b->shown && b->statement == q.statement &&
                                       b->templ.document() == &doc && b->captions_text == caps &&
                                       b->order_text == orderText && b->width_text == widthText) {
    if (const element& shown = ShownHeader(doc, *b); !ShowsHeaderOf(list, shown)) {
      list.clear_children();
      list.append(shown.clone());
    }
    templ = b->templ;
    fields = b->fields;
    b->fresh_copies = false;
    return true;
  }
  // Kept once the widths are set, for the next bind reading the same texts: the header
  // as made when no width changed it (both are only ever copied).
  auto keepShown = [&](query_params::BuiltColumns& b) {
    b.captions_text = caps;
    b.order_text = std::move(orderText);
    b.width_text = std::move(widthText);
    b.shown_header = element();
    b.shown = true;
  };
  // What a first bind keeps with the list, the copies a rebind compares with left unmade.
  auto keepBuilt = [&](ColumnsOf columns) {
    auto built = std::make_shared<query_params::BuiltColumns>();
    built->statement = q.statement;
    built->columns = std::move(columns);
    built->templ = templ;
    built->fields = fields;
    keepShown(*built);
    q.built_columns = std::move(built);
  };
  const ColumnsOf parsed = caps.empty() ? nullptr : ParseColumns(orderText, caps);
  if (!parsed || parsed->visible.empty()) {
    result = json::value(false);
    return false;
  }
  const std::vector<std::string>& visible = parsed->visible;
  const std::vector<std::string>& hidden = parsed->hidden;
  const std::map<std::string, std::wstring>& captions = parsed->captions;
  // The same columns as the last bind made: a copy of the header it made, and its template.
  if (const auto& b = q.built_columns;
      b && b->statement == q.statement && b->templ.document() == &doc &&
      (b->columns == parsed || (b->columns->visible == visible && b->columns->hidden == hidden &&
                                b->columns->captions == captions))) {
    const element& kept = KeptHeader(doc, *b);
    b->columns = parsed;
    list.clear_children();
    list.append(kept.clone());
    templ = b->templ;
    fields = b->fields;
    ApplyWidthText(list.child(0), widthText);
    keepShown(*b);
    b->fresh_copies = false;
    return true;
  }
  // A new page: what another page made for the same texts and sheets.
  const htmlayout::dom::content_key sheets = htmlayout::dom::sheets_content_key(list);
  if (const SharedColumns::Ptr shared = SharedColumns::Find(q.statement, caps, orderText, widthText, sheets)) {
    list.clear_children();
    // copies with the marks a fill gave them, for a fill that takes or corrects them
    const std::shared_ptr<const MarkedColumns> marked = forFill ? shared->marked->Get() : nullptr;
    if (marked) {
      const element header = marked->header.clone_into(doc);
      // a marked cell its own attribute block, as the marks written on a fresh copy leave
      // it: a block shared across the copies reads as a template's clone to the writer of
      // a desktop's view, which then looks each such heading up among the row cells
      for (unsigned i = 0, n = std::min<unsigned>(header.children_count(), marked->marks.size()); i < n; ++i)
        if (marked->marks[i]) header.child(i).reserve_attributes(1);
      htmlayout::dom::insert_row(list, header, ~0u, marked->headerInert);
      templ = marked->templ.clone_into(doc);
    } else {
      htmlayout::dom::insert_row(list, shared->header.clone_into(doc), ~0u, shared->headerInert);
      templ = shared->templ.clone_into(doc);
    }
    fields = shared->fields;
    keepBuilt(shared->columns);
    q.built_columns->marked_slot = shared->marked;
    q.built_columns->fresh_copies = true;
    q.built_columns->carried = marked;
    return true;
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
  ApplyWidthText(header, widthText);
  // copied before a fill marks the template
  auto entry = std::make_shared<const SharedColumns::Entry>(parsed, fields, header, templ);
  std::shared_ptr<MarkedColumnsSlot> slot = entry->marked;
  SharedColumns::Keep(q.statement, caps, orderText, widthText, sheets, std::move(entry));
  keepBuilt(parsed);
  q.built_columns->marked_slot = std::move(slot);
  q.built_columns->fresh_copies = true;
  return true;
}

}  // namespace htmlayout
