#include "widgets/list_rows/list_rows.h"

#include "widgets/list_rows/row_reading.h"

#include <algorithm>

#include "widgets/behaviors/behaviors.h"

namespace htmlayout {

using dom::element;

namespace {

canvas_factory<listview_select_behavior> g_listviewSelect("listview-select");
canvas_factory<listview_dragcheck_behavior> g_listviewDragcheck("listview-dragcheck");
listview_edit_movefocus_behavior g_listviewEditMovefocus;

using list_rows::FixedRows;

// The ancestor-or-self of e whose parent is p.
element ChildOf(element e, const element& p) {
  while (e && e.parent() != p) e = e.parent();
  return e;
}

void SetMark(const element& e, const wchar_t* name, bool on) {
  if (on == e.has_attribute(name)) return;
  if (on)
    e.set_attribute(name, L"");
  else
    e.remove_attribute(name);
}

}  // namespace

// ---- listview-select ----

void listview_select_behavior::SyncCheckMark(const element& table, const element& row) {
  const bool on = row.get_state(STATE_CHECKED);
  const wchar_t* now = row.get_attribute(L"check");
  if (table.has_attribute(L"checkable")) {
    const wchar_t* want = on ? L"1" : L"0";
    if (!now || std::wstring(now) != want) row.set_attribute(L"check", want);
  } else if (on) {
    if (!now || std::wstring(now) != L"1") row.set_attribute(L"check", L"1");
  } else if (now) {
    row.remove_attribute(L"check");
  }
}

void listview_select_behavior::SyncCheckMarks(const element& table) {
  for (unsigned i = static_cast<unsigned>(FixedRows(table)); i < table.children_count(); ++i)
    SyncCheckMark(table, table.child(i));
}

bool listview_select_behavior::handle_mouse(element table, MOUSE_PARAMS& p) {
  // Bubbling only: the grid (and on a right click the list) has made its choice already.
  if (p.cmd == MOUSE_UP) {
    SyncCheckMarks(table);
    return false;
  }
  if (p.cmd != MOUSE_DOWN) return false;
  if ((p.button_state & MAIN_MOUSE_BUTTON) && p.is_on_icon && table.has_attribute(L"checkable")) {
    element row = ChildOf(p.target, table);
    element cell = row ? ChildOf(p.target, row) : element();
    if (row && cell && cell.index() == 0 && static_cast<int>(row.index()) >= FixedRows(table)) {
      const bool on = !row.get_state(STATE_CHECKED);
      row.set_state(on ? STATE_CHECKED : 0u, on ? 0u : STATE_CHECKED);
      SyncCheckMark(table, row);
      table.send_event(kRowTickedEvent, row.index(), row);
      return true;
    }
  }
  SyncCheckMarks(table);
  return false;
}

bool listview_select_behavior::handle_key(element table, KEY_PARAMS& p) {
  // Ctrl+A and Shift+arrows choose rows from the keyboard; the grid takes the key
  // down, so the marks follow when the key comes up.
  if (p.cmd == KEY_UP) SyncCheckMarks(table);
  return false;
}

// ---- listview-dragcheck ----

void listview_dragcheck_behavior::ClearMarks(const element& table) {
  for (const element& c : table.select_all(L":root > tr > [dragchecked]")) c.remove_attribute(L"dragchecked");
  for (const element& r : table.select_all(L":root > tr[rowdragchecked]")) r.remove_attribute(L"rowdragchecked");
}

listview_dragcheck_behavior::Cell listview_dragcheck_behavior::CellAt(const element& table, Point at) const {
  Cell out;
  const int fixed = FixedRows(table);
  const int count = static_cast<int>(table.children_count());
  if (fixed >= count) return out;
  Document* doc = table.document();
  element hit = doc ? doc->ElementAt(at.x, at.y) : element();
  element row = hit ? ChildOf(hit, table) : element();
  if (row && static_cast<int>(row.index()) >= fixed) {
    out.row = static_cast<int>(row.index());
    if (element cell = ChildOf(hit, row)) {
      out.col = static_cast<int>(cell.index());
      return out;
    }
  } else {
    // Outside the data rows: the nearest one above or below the pointer.
    out.row = fixed;
    for (int i = fixed; i < count; ++i) {
      element r = table.child(static_cast<unsigned>(i));
      if (!r.is_visible()) continue;
      if (r.get_location().top <= at.y) out.row = i;
    }
  }
  // Columns follow the anchor row's cells, so rows of fewer cells do not shrink them.
  element cells = table.child(static_cast<unsigned>(anchor_.row >= 0 ? anchor_.row : out.row));
  const int n = static_cast<int>(cells.children_count());
  out.col = 0;
  for (int j = 0; j < n; ++j) {
    if (cells.child(static_cast<unsigned>(j)).get_location().left <= at.x) out.col = j;
  }
  return out;
}

void listview_dragcheck_behavior::Mark(const element& table, Cell to) {
  const int r0 = std::min(anchor_.row, to.row), r1 = std::max(anchor_.row, to.row);
  const int c0 = std::min(anchor_.col, to.col), c1 = std::max(anchor_.col, to.col);
  // Only rows of the old and the new rectangle can change.
  const int first = markedFirst_ < 0 ? r0 : std::min(r0, markedFirst_);
  const int last = markedLast_ < 0 ? r1 : std::max(r1, markedLast_);
  const int count = static_cast<int>(table.children_count());
  for (int i = std::max(first, FixedRows(table)); i <= last && i < count; ++i) {
    element row = table.child(static_cast<unsigned>(i));
    const bool rowIn = i >= r0 && i <= r1 && row.is_visible();
    bool any = false;
    for (unsigned j = 0; j < row.children_count(); ++j) {
      const bool in = rowIn && static_cast<int>(j) >= c0 && static_cast<int>(j) <= c1;
      SetMark(row.child(j), L"dragchecked", in);
      any = any || in;
    }
    SetMark(row, L"rowdragchecked", any);
  }
  markedFirst_ = r0;
  markedLast_ = r1;
}

bool listview_dragcheck_behavior::handle_mouse(element table, MOUSE_PARAMS& p) {
  Document* doc = table.document();
  if (!doc) return false;
  switch (p.cmd) {
    case MOUSE_DOWN: {
      if (!(p.button_state & MAIN_MOUSE_BUTTON)) return false;
      element row = ChildOf(p.target, table);
      element cell = row ? ChildOf(p.target, row) : element();
      if (!cell || static_cast<int>(row.index()) < FixedRows(table)) return false;
      ClearMarks(table);
      anchor_ = {static_cast<int>(row.index()), static_cast<int>(cell.index())};
      markedFirst_ = markedLast_ = -1;
      dragging_ = true;
      doc->SetCapture(table);
      Mark(table, anchor_);
      return false;
    }
    case MOUSE_MOVE:
      if (!dragging_) return false;
      if (!(p.button_state & MAIN_MOUSE_BUTTON)) {
        dragging_ = false;  // released somewhere we did not hear of
        return false;
      }
      if (anchor_.row >= static_cast<int>(table.children_count())) return false;  // rows replaced meanwhile
      Mark(table, CellAt(table, p.pos_document));
      return false;
    case MOUSE_UP:
      if (!dragging_) return false;
      dragging_ = false;
      if (doc->capture() == table) doc->SetCapture(element());
      return false;
    default:
      return false;
  }
}

// ---- listview_edit_movefocus ----

listview_edit_movefocus_behavior::listview_edit_movefocus_behavior()
    : move_focus_behavior("listview_edit_movefocus") {}

bool listview_edit_movefocus_behavior::handle_key(element he, KEY_PARAMS& p) {
  element row = he.find_nearest_parent(L"tr");
  if (!row || !row.parent() || !row.parent().test(L"table.listview")) return false;
  return move_focus_behavior::handle_key(he, p);
}

}  // namespace htmlayout
