#pragma once
// The "grid" behavior makes a table a selectable grid: one current row, checked rows
// (several with `multiple`), keyboard navigation over visible rows, Enter as double
// click, Ctrl+A and Ctrl+C. It reports through the table events (header click, row
// click, row double click) that the db-list and the windows react to. "sortable-grid"
// also sorts the rows by a clicked header cell. One object serves every table; all
// state lives in the elements.
#include <string>

#include "platform/htmlayout/events.h"

namespace htmlayout {

class grid : public behavior {
 public:
  grid();

  bool handle_mouse(dom::element table, MOUSE_PARAMS& p) override;
  bool handle_key(dom::element table, KEY_PARAMS& p) override;
  bool handle_focus(dom::element table, FOCUS_PARAMS& p) override { return false; }

  // A click on a header row (below fixedrows).
  virtual void OnHeaderCellClick(const dom::element& table, const dom::element& cell);

  // Makes the row current (and checked as the keys say), moves the cell marker, keeps
  // the row in view and posts the row click (or double click) event.
  static void SetCurrentRow(const dom::element& table, const dom::element& row, unsigned keys, bool dbl,
                            const dom::element& cell);
  // Multiple mode only: on checks every visible data row (and counts them), off
  // unchecks the checked ones.
  static void CheckAllRows(const dom::element& table, bool on);
  // The drag-marked cells of the visible marked rows: tabs between cells, line feeds
  // between rows.
  static std::wstring MarkedCellsText(const dom::element& table);

 protected:
  explicit grid(const char* name);

 private:
  bool OnMouse(const dom::element& table, MOUSE_PARAMS& p);
};

class sortable_grid : public grid {
 public:
  sortable_grid();
  void OnHeaderCellClick(const dom::element& table, const dom::element& cell) override;

  // Orders rows by the text of one cell, UTF-16 code unit by code unit.
  struct row_sorter {
    unsigned column = 0;
    int operator()(const dom::element& a, const dom::element& b) const;
  };
};

}  // namespace htmlayout
