#pragma once
// Row marking on list tables (`table.listview`): ticking rows ("listview-select"),
// marking a rectangle of cells by dragging for the grid's copy key
// ("listview-dragcheck"), and Enter/Up/Down between the edits of list rows
// ("listview_edit_movefocus").
#include "platform/htmlayout/events.h"
#include "widgets/behaviors/field_behaviors.h"

namespace htmlayout {

// Application event a list gets after a row was ticked, so that its checked-row
// count follows (the row clicks of the grid do the same for the selection).
constexpr unsigned kRowTickedEvent = FIRST_APPLICATION_EVENT_CODE + 1;

// Chosen rows carry `check`="1". In a `checkable` table every data row carries
// `check` ("1" ticked, "0" not) and a press on the check box drawn as the first
// cell's icon ticks or unticks the row without touching the other rows.
class listview_select_behavior : public event_handler {
 public:
  listview_select_behavior() : event_handler(HANDLE_MOUSE | HANDLE_KEY) {}
  void attached(dom::element table) override { SyncCheckMarks(table); }
  bool handle_mouse(dom::element table, MOUSE_PARAMS& p) override;
  bool handle_key(dom::element table, KEY_PARAMS& p) override;

  // Makes each data row's `check` follow its checked state.
  static void SyncCheckMarks(const dom::element& table);
  static void SyncCheckMark(const dom::element& table, const dom::element& row);
};

// Cells inside the dragged rectangle get `dragchecked`, rows holding one
// `rowdragchecked`; cells leaving the rectangle lose the mark. The rectangle stays
// within the table's data rows wherever the pointer goes.
class listview_dragcheck_behavior : public event_handler {
 public:
  listview_dragcheck_behavior() : event_handler(HANDLE_MOUSE) {}
  bool handle_mouse(dom::element table, MOUSE_PARAMS& p) override;

  static void ClearMarks(const dom::element& table);

 private:
  struct Cell {
    int row = -1, col = -1;
  };
  Cell CellAt(const dom::element& table, Point at) const;
  void Mark(const dom::element& table, Cell to);

  bool dragging_ = false;
  Cell anchor_;
  int markedFirst_ = -1, markedLast_ = -1;  // rows touched by the last marking
};

class listview_edit_movefocus_behavior : public move_focus_behavior {
 public:
  listview_edit_movefocus_behavior();
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
};

}  // namespace htmlayout
