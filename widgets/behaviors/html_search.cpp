// html-search: the search box of menus and goods lists.
#include "widgets/behaviors/html_search.h"

#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/value.h"

namespace htmlayout {

using dom::element;

bool SearchTextContains(const std::wstring& text, const std::wstring& keyword) {
  auto fold = [](std::wstring s) {
    for (auto& c : s)
      if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return s;
  };
  return fold(text).find(fold(keyword)) != std::wstring::npos;
}

namespace {

enum class Direction { Forward, Backward };

// The container's own box; boxes of nested containers belong to them.
element SearchBox(const element& container) { return container.find_first(L":root > edit.search_box"); }

bool IsBoxOf(const element& container, const element& e) {
  return e && e.test(L"edit.search_box") && e.parent() == container;
}

element SearchTarget(const element& container) {
  const wchar_t* sel = container.get_attribute(L"search_target");
  if (!sel) return container;
  return container.find_first(sel);
}

std::wstring ValueText(const element& e) { return ValueToText(e.get_value(), L"", false); }

bool RemoveHighlights(const element& scope) {
  bool any = false;
  for (const element& e : scope.select_all(L"[highlight]")) {
    e.remove_attribute(L"highlight");
    any = true;
  }
  return any;
}

// Highlights left in the container outside the target (an earlier target, nested
// lists) go too, once the target itself had some.
void ClearHighlights(const element& container) {
  element target = SearchTarget(container);
  if (target && RemoveHighlights(target)) RemoveHighlights(container);
}

void Highlight(const element& e) { e.set_attribute(L"highlight", L""); }

void SearchList(const element& target, const element& box, const std::wstring& keyword) {
  RemoveHighlights(target);
  element first;
  for (const element& leaf : target.select_all(L"*")) {
    if (leaf.children_count() != 0 || leaf == box) continue;
    if (!SearchTextContains(ValueText(leaf), keyword)) continue;
    // the entry is the item itself or the items that hold it
    for (element e = leaf; e && e != target; e = e.parent()) {
      if (e.tag() != L"li") continue;
      if (e != leaf && e.test(L".html_search")) continue;
      if (!e.has_attribute(L"highlight")) Highlight(e);
      if (!first) first = e;
    }
  }
  if (first) first.scroll_to_view(true);
}

bool IsCandidate(const element& leaf, const std::wstring& keyword) {
  element cell = leaf.parent();
  if (!cell || cell.tag() != L"td" || cell.has_attribute(L"hf")) return false;
  if (cell.get_style_attribute(L"display") == L"none") return false;
  return SearchTextContains(ValueText(leaf), keyword);
}

void SearchTable(const element& target, const std::wstring& keyword, Direction dir, bool fromStart) {
  element current = target.find_first(L"[highlight]");
  if (current) current.remove_attribute(L"highlight");
  if (fromStart) current = element();

  element lastBefore, firstAfter;
  bool passed = !current;
  for (const element& e : target.select_all(L"*")) {
    if (e == current) {
      passed = true;
      continue;
    }
    if (e.children_count() != 0 || !IsCandidate(e, keyword)) continue;
    if (!passed) {
      lastBefore = e;
    } else if (!firstAfter) {
      firstAfter = e;
      if (dir == Direction::Forward) break;
    }
  }
  element found = dir == Direction::Backward && lastBefore ? lastBefore : firstAfter;
  if (!found) return;
  Highlight(found);
  element row = found.find_nearest_parent(L"tr");
  (row ? row : found).scroll_to_view(true);
}

// false when the event does not come from the container's search box.
bool Search(const element& container, const element& source, Direction dir, bool fromStart) {
  if (!IsBoxOf(container, source)) return false;
  element target = SearchTarget(container);
  if (!target) return true;
  std::wstring keyword = ValueText(source);
  if (keyword.empty()) return true;
  // a target that is a table itself is searched as one
  if (target.tag() == L"table" || target.find_first(L"table"))
    SearchTable(target, keyword, dir, fromStart);
  else
    SearchList(target, source, keyword);
  return true;
}

void Close(const element& container, const element& source) {
  if (IsBoxOf(container, source) && !source.has_attribute(L"preserve"))
    container.start_timer(10, html_search_behavior::kCloseTimer);
  else
    RemoveHighlights(container);
}

}  // namespace

html_search_behavior::html_search_behavior()
    : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_TIMER | HANDLE_BEHAVIOR_EVENT, "html-search") {}

bool html_search_behavior::handle_key(element he, KEY_PARAMS& p) {
  if (p.cmd == KEY_DOWN) {
    switch (p.key_code) {
      case 'F': {
        if (!(p.alt_state & (CONTROL_KEY_PRESSED | 0x10))) return false;
        ClearHighlights(he);
        element box = SearchBox(he);
        if (!box) {
          Document* doc = he.document();
          if (!doc) return true;
          box = element::create(*doc, L"edit");
          box.set_attribute(L"class", L"search_box");
          he.append(box);
        } else {
          box.set_value(json::value(L""));
        }
        box.set_focus();
        return true;
      }
      case VK_ESCAPE:
        Close(he, p.target);
        return false;
      case VK_RETURN:
        return Search(he, p.target, Direction::Forward, false);
    }
    return false;
  }
  if (p.cmd == (KEY_DOWN | SINKING)) {
    if (p.key_code == VK_DOWN) return Search(he, p.target, Direction::Forward, false);
    if (p.key_code == VK_UP) return Search(he, p.target, Direction::Backward, false);
  }
  return false;
}

bool html_search_behavior::handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) {
  if (p.cmd == EDIT_VALUE_CHANGED) {
    Search(he, p.heTarget, Direction::Forward, true);
  } else if (p.cmd == POPUP_DISMISSED) {
    if (element box = SearchBox(he)) box.set_value(json::value(L""));
  }
  return false;
}

bool html_search_behavior::handle_mouse(element he, MOUSE_PARAMS& p) {
  // The clear icon the style sheet puts into the box; clicked as any control is.
  if (IsPrimaryClick(p) && p.is_on_icon) Close(he, p.target);
  return false;
}

bool html_search_behavior::handle_timer(element he, TIMER_PARAMS& p) {
  if (p.timer_id != kCloseTimer) return false;
  if (element box = SearchBox(he)) box.destroy();
  if (element target = SearchTarget(he)) {
    target.set_focus();
    ClearHighlights(he);
  }
  return false;
}

namespace {
html_search_behavior g_htmlSearch;
}

}  // namespace htmlayout
