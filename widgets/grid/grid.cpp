/*
 * Turns mouse presses and keys on a table into a current row, checked rows and a marked cell. Both
 * inputs end in SetCurrentRow, which reads the modifier keys, updates the row states, scrolls and
 * posts the row event. Shift ranges start at an anchor row that plain and Ctrl selections in
 * multiple mode leave behind. Rows below the fixed count are headers: clicks on them go to
 * OnHeaderCellClick, which the sortable variant extends with a sort of the data rows.
 */
#include "widgets/grid/grid.h"

#include "widgets/list_rows/row_reading.h"

#include <algorithm>

#include "app/base/table_text.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace htmlayout {

namespace {

grid g_grid;
sortable_grid g_sortableGrid;

// Virtual key codes of letters equal their capital ASCII codes.
enum : unsigned { VK_A = 0x41, VK_C = 0x43 };

using list_rows::FixedRows;

bool Multiple(const element& table) {
  return table.has_attribute(L"multiple");
}

// The ancestor-or-self of e whose parent is p.
element ChildOfAncestor(element e, const element& p) {
  while (e && e.parent() != p) e = e.parent();
  // The climb runs past the root and ends empty when e is p itself or lies outside p. A press on
  // the table's own area thus has no row, and one on a row's own area has no cell.
  return e;
}

element CurrentRow(const element& table) {
  for (unsigned i = table.children_count(); i-- > 0;) {
    element r = table.child(i);
    if (r.get_state(STATE_CURRENT)) return r;
  }
  return element();
}

// The selector takes direct children only, so a "current" attribute deeper inside a cell is not
// mistaken for the marker.
element MarkedCell(const element& row) {
  return row ? row.find_first(L":root > [current]") : element();
}

// Clears the state from the other rows first, so that a single row holds the anchor AnchorIndex
// looks for.
void MoveAnchor(const element& table, const element& row) {
  for (unsigned i = 0; i < table.children_count(); ++i) {
    element r = table.child(i);
    if (r != row && r.get_state(STATE_ANCHOR)) r.set_state(0, STATE_ANCHOR);
  }
  row.set_state(STATE_ANCHOR);
}

int AnchorIndex(const element& table) {
  for (unsigned i = 0; i < table.children_count(); ++i) {
    if (table.child(i).get_state(STATE_ANCHOR)) return static_cast<int>(i);
  }
  // Without an anchor the range starts at the top; SetCurrentRow raises that start to the first
  // data row.
  return 0;
}

bool DisplayNone(const element& row) {
  return row.get_style_attribute(L"display") == L"none";
}

// Keeps the row inside the table's view, below the fixed rows, vertically only.
void ScrollRowIntoView(const element& table, const element& row) {
  Point pos;
  Rect view;
  Point content;
  table.get_scroll_info(pos, view, content);
  const Rect box = row.get_box(MARGIN_BOX, CONTAINER_COORDS);
  const int fixed = FixedRows(table);
  int headerBottom = 0;
  if (fixed > 0 && static_cast<unsigned>(fixed) <= table.children_count())
    headerBottom = table.child(static_cast<unsigned>(fixed - 1)).get_box(MARGIN_BOX, CONTAINER_COORDS).bottom;
  // With pos.y 0 and view.bottom 200, a row ending at 230 scrolls the table to 30. In the other
  // direction, with pos.y 90 and a header 20 high, a row starting at 100 is partly covered (100 <
  // 110) and the table scrolls to 80.
  if (box.bottom > pos.y + view.bottom)
    table.set_scroll_pos({pos.x, box.bottom - view.bottom});
  else if (box.top < pos.y + headerBottom)
    table.set_scroll_pos({pos.x, box.top - headerBottom});
}

// Page Up / Page Down: the row one view height beyond the table's scroll area.
element PageRow(const element& table, bool up) {
  // For an area from 100 to 400 the height is 300, so Page Up reaches to -200 and Page Down to
  // 700. The walk starts at the far end of the table and keeps the last row still within the
  // limit: of rows ending at 680 and 705, Page Down takes the first.
  const Rect area = table.get_box(SCROLL_AREA, ROOT_COORDS);
  const int height = area.bottom - area.top;
  const int fixed = FixedRows(table);
  const int count = static_cast<int>(table.children_count());
  element found;
  if (up) {
    const int limit = area.top - height;
    for (int i = count - 1; i >= fixed; --i) {
      element r = table.child(static_cast<unsigned>(i));
      if (DisplayNone(r)) continue;
      const bool inside = r.get_box(BORDER_BOX, ROOT_COORDS).top >= limit;
      // The first displayed row is taken even beyond the limit, so the result is empty only when
      // no data row is displayed.
      if (inside || !found) found = r;
      if (!inside) break;
    }
  } else {
    const int limit = area.bottom + height;
    for (int i = fixed; i < count; ++i) {
      element r = table.child(static_cast<unsigned>(i));
      if (DisplayNone(r)) continue;
      const bool inside = r.get_box(BORDER_BOX, ROOT_COORDS).bottom <= limit;
      if (inside || !found) found = r;
      if (!inside) break;
    }
  }
  return found;
}

// The nearest visible row from index `from` in the direction, not below fixedrows.
element VisibleRow(const element& table, int from, int step) {
  // A start outside the data rows gives an empty element. That is how Up on the first data row and
  // Down on the last one leave the selection alone.
  const int fixed = FixedRows(table);
  const int count = static_cast<int>(table.children_count());
  for (int i = from; i >= fixed && i < count; i += step) {
    element r = table.child(static_cast<unsigned>(i));
    if (r.is_visible()) return r;
  }
  return element();
}

// UTF-16 code units of a text: what the comparison of cell texts orders by.
std::u16string Utf16(const std::wstring& s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t wc : s) {
    const auto c = static_cast<char32_t>(wc);
    // Where wchar_t is wider than 16 bits, a character above FFFF becomes a surrogate pair: 1F600
    // less 10000 is F600, whose upper bits give D83D and lower ten bits DE00. Where it is 16 bits
    // wide, the units pass through unchanged.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// A text field a user types in inside the list's rows: its editing keys (select all,
// copy, start and end) and a double click (a word chosen) are the field's, not the list's.
bool InTextField(const element& target, const element& table) {
  // The nearest control around the target decides. A read-only or disabled field, or a control of
  // another kind, leaves the keys to the list.
  for (element e = target; e && e != table; e = e.parent()) {
    const int t = e.get_ctl_type();
    if (t == CTL_EDIT || t == CTL_PASSWORD || t == CTL_TEXTAREA || t == CTL_PLAINTEXT || t == CTL_RICHTEXT ||
        t == CTL_NUMERIC || t == CTL_DECIMAL || t == CTL_CURRENCY)
      return !e.get_state(STATE_READONLY) && !e.get_state(STATE_DISABLED);
    if (t != CTL_NO) return false;
  }
  return false;
}

}  // namespace

grid::grid() : grid("grid") {}
grid::grid(const char* name) : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_FOCUS, name) {}

bool grid::handle_mouse(element table, MOUSE_PARAMS& p) {
  // A press on a row's check-box icon belongs to the behavior that checks rows.
  if (p.cmd == MOUSE_DOWN && p.is_on_icon && table.has_attribute(L"checkable")) return false;
  return OnMouse(table, p);
}

bool grid::OnMouse(const element& table, MOUSE_PARAMS& p) {
  if (p.cmd != MOUSE_DOWN && p.cmd != MOUSE_DCLICK) return false;
  if (!(p.button_state & MAIN_MOUSE_BUTTON)) return false;
  // the press before made the row current already
  if (p.cmd == MOUSE_DCLICK && InTextField(p.target, table)) return false;
  element row = ChildOfAncestor(p.target, table);
  if (!row) return false;
  element cell = ChildOfAncestor(p.target, row);
  if (static_cast<int>(row.index()) < FixedRows(table)) {
    // Returning here keeps a clicked header row from becoming current or checked.
    OnHeaderCellClick(table, cell);
    return false;
  }
  SetCurrentRow(table, row, p.alt_state, p.cmd == MOUSE_DCLICK, cell);
  // Not handled: the table's other behaviors see the click as well.
  return false;
}

void grid::SetCurrentRow(const element& table, const element& row, unsigned keys, bool dbl,
                         const element& cell) {
  if (!row) return;
  const bool ctrl = (keys & CONTROL_KEY_PRESSED) != 0;
  const bool shift = (keys & SHIFT_KEY_PRESSED) != 0;
  const bool multiple = Multiple(table);
  element previous = CurrentRow(table);
  // A plain or Shift press on the row that is already current moves only the cell marker: other
  // checked rows stay checked and no event is posted. Keyboard calls pass no cell, so they just
  // remove the marker.
  if (!dbl && !ctrl && row == previous) {
    if (element old = MarkedCell(previous)) old.remove_attribute(L"current");
    if (cell) cell.set_attribute(L"current", L"");
    return;
  }
  if (multiple) {
    if (shift) {
      // Shift rebuilds the range from nothing and leaves the anchor in place, so the next Shift
      // press measures from the same row. With one fixed row, anchor 5 and row 2, rows 2 to 5 are
      // checked and the count is 4 if all are visible.
      CheckAllRows(table, false);
      const int fixed = FixedRows(table);
      const int a = AnchorIndex(table), b = static_cast<int>(row.index());
      int count = 0;
      for (int i = std::max(std::min(a, b), fixed); i <= std::max(a, b); ++i) {
        element r = table.child(static_cast<unsigned>(i));
        if (!r.is_visible()) continue;
        r.set_state(STATE_CHECKED);
        ++count;
      }
      db_list_behavior::SetListStatus(table, "selected_count", count);
    } else if (ctrl) {
      // Ctrl flips this row's check and leaves the other checks as they are.
      if (row.get_state(STATE_CHECKED))
        row.set_state(0, STATE_CHECKED);
      else
        row.set_state(STATE_CHECKED);
      MoveAnchor(table, row);
    } else {
      CheckAllRows(table, false);
      MoveAnchor(table, row);
    }
  }
  element oldCell = MarkedCell(previous);
  if (previous && previous != row) {
    // In single mode the check travels with the current row. In multiple mode the branches above
    // have already settled the checks, so only the current state is taken away.
    previous.set_state(0, multiple ? STATE_CURRENT : STATE_CURRENT | STATE_CHECKED);
    if (oldCell) oldCell.remove_attribute(L"current");
  }
  // Ctrl in multiple mode must not set the check here, or a row just unchecked would be checked
  // again.
  row.set_state(multiple && ctrl ? STATE_CURRENT : STATE_CURRENT | STATE_CHECKED);
  if (!dbl && cell) {
    if (oldCell) oldCell.remove_attribute(L"current");
    cell.set_attribute(L"current", L"");
  }
  ScrollRowIntoView(table, row);
  table.post_event(dbl ? TABLE_ROW_DBL_CLICK : TABLE_ROW_CLICK, row.index(), row);
}

void grid::CheckAllRows(const element& table, bool on) {
  if (!Multiple(table)) return;
  const unsigned fixed = static_cast<unsigned>(FixedRows(table));
  int visible = 0;
  // Switching off also reaches hidden rows, and switching on unchecks them, so a row the user
  // cannot see does not stay selected. Only switching on reports a count; the Shift range reports
  // its own.
  for (unsigned i = fixed; i < table.children_count(); ++i) {
    element r = table.child(i);
    if (!on) {
      if (r.get_state(STATE_CHECKED)) r.set_state(0, STATE_CHECKED);
    } else if (r.is_visible()) {
      r.set_state(STATE_CHECKED);
      ++visible;
    } else {
      r.set_state(0, STATE_CHECKED);
    }
  }
  if (on) db_list_behavior::SetListStatus(table, "selected_count", visible);
  table.update();
}

std::wstring grid::MarkedCellsText(const element& table) {
  // The cells' own texts, as shown: nothing is reformatted for pasting.
  CTableTextCollector c(nullptr);
  for (unsigned i = 0; i < table.children_count(); ++i) {
    element row = table.child(i);
    if (!row.has_attribute(L"rowdragchecked") || !c.VisitRow(row)) continue;
    const std::size_t before = c.text().size();
    for (unsigned k = 0; k < row.children_count(); ++k) {
      element cell = row.child(k);
      if (cell.has_attribute(L"dragchecked")) c.VisitCell(cell);
    }
    // Drops the separator after the row's last cell, but only if the row added text; otherwise the
    // line feed of the row before would be lost.
    if (c.text().size() > before) c.text().pop_back();
    c.text() += L'\n';
  }
  if (!c.text().empty()) c.text().pop_back();
  return c.text();
}

bool grid::handle_key(element table, KEY_PARAMS& p) {
  if (p.cmd != KEY_DOWN) return false;
  const unsigned keys = p.alt_state;
  const bool ctrl = (keys & CONTROL_KEY_PRESSED) != 0;
  if ((p.key_code == VK_HOME || p.key_code == VK_END || (ctrl && (p.key_code == VK_A || p.key_code == VK_C))) &&
      InTextField(p.target, table))
    return false;
  const int fixed = FixedRows(table);
  element current = CurrentRow(table);
  switch (p.key_code) {
    case VK_RETURN:
      if (!current || !table.has_attribute(L"enter_dbclick")) return false;
      // Sent rather than posted, so the handler's answer decides whether Enter counts as handled.
      return current.send_event(TABLE_ROW_DBL_CLICK, current.index(), current);
    case VK_PRIOR:
    case VK_NEXT:
      // The modifier keys are passed on, so Shift with a navigation key extends the range from the
      // anchor. The key counts as handled even when no row is found.
      if (element r = PageRow(table, p.key_code == VK_PRIOR)) SetCurrentRow(table, r, keys, false, element());
      return true;
    case VK_END:
    case VK_HOME: {
      const bool home = p.key_code == VK_HOME;
      element r = home ? VisibleRow(table, fixed, 1)
                       : VisibleRow(table, static_cast<int>(table.children_count()) - 1, -1);
      if (r) SetCurrentRow(table, r, keys, false, element());
      return true;
    }
    case VK_UP:
    case VK_DOWN: {
      const bool up = p.key_code == VK_UP;
      // Without a current row, Down starts at the first data row and Up at the last row.
      int from;
      if (current)
        from = static_cast<int>(current.index()) + (up ? -1 : 1);
      else
        from = up ? static_cast<int>(table.children_count()) - 1 : fixed;
      if (element r = VisibleRow(table, from, up ? -1 : 1)) SetCurrentRow(table, r, keys, false, element());
      return true;
    }
    case VK_A:
      if (!ctrl || !Multiple(table)) return false;
      CheckAllRows(table, true);
      return true;
    case VK_C:
      if (!ctrl) return false;
      CopyTextToClipboard(MarkedCellsText(table));
      return true;
    default:
      return false;
  }
}

void grid::OnHeaderCellClick(const element& table, const element& cell) {
  if (cell) table.post_event(TABLE_HEADER_CLICK, cell.index(), cell);
}

sortable_grid::sortable_grid() : grid("sortable-grid") {}

void sortable_grid::OnHeaderCellClick(const element& table, const element& cell) {
  grid::OnHeaderCellClick(table, cell);
  if (!cell) return;
  // The checked header cell is the only record of the sorted column.
  element sorted = table.find_first(L"th:checked");
  // Sorting is always ascending: the same header again has nothing to change.
  if (sorted == cell) return;
  if (sorted) sorted.set_state(0, STATE_CHECKED);
  cell.set_state(STATE_CHECKED);
  // Sorting moves the row elements together with their states, so the current row stays current
  // but may land out of view.
  element current = CurrentRow(table);
  const unsigned fixed = static_cast<unsigned>(FixedRows(table));
  if (fixed < table.children_count()) table.sort(fixed, table.children_count(), row_sorter{cell.index()});
  if (current) current.scroll_to_view();
}

int sortable_grid::row_sorter::operator()(const element& a, const element& b) const {
  if (!a || !b) return 0;
  // A row too short for the column compares as empty text and sorts first. Digits compare as text
  // too, so "10" comes before "9".
  element ca = a.child(column), cb = b.child(column);
  const std::u16string ta = Utf16(ca ? ca.text() : std::wstring());
  const std::u16string tb = Utf16(cb ? cb.text() : std::wstring());
  const int c = ta.compare(tb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace htmlayout
