#pragma once
// Editable lines made from an editor's template row. Every line is a clone of the
// template, so where each `field` cell sits is worked out once from the template and a
// line's cells are reached by position, not by a search of the line per cell: a sheet
// of thousands of lines, and the totals read from them, pay nothing per cell lookup.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/htmlayout/dom.h"

class TemplateLines {
 public:
  TemplateLines() = default;
  // `anyCase`: field names compared without regard to case, as some editors find cells.
  explicit TemplateLines(const htmlayout::dom::element& templ, bool anyCase = false);

  explicit operator bool() const { return static_cast<bool>(templ_); }
  const htmlayout::dom::element& templ() const { return templ_; }
  // A new line, not yet in any table. A line filled after it joined reads its edits'
  // styles from the page's cache; one filled before works each out anew.
  htmlayout::dom::element Make() const;
  // A new line whose cells wait: they are made as Make() makes them, and `fill` is run
  // on the line, only when something reads them (the view shows the line, a search that
  // could match in it, a save reading its cells). Its own attributes are the
  // template's and are the caller's to write at once. `fill` may write texts, values and
  // states into the cells but add no element, and no attribute other than those the
  // template's cells have or `adds` names: a search for anything else passes the
  // line by without making it. A sheet of thousands of lines then costs per line its
  // data, not its cells.
  using Fill = std::function<void(const htmlayout::dom::element& line)>;
  htmlayout::dom::element MakeWaiting(Fill fill, const std::vector<std::wstring>& adds = {}) const;

  // The first element of the line (the line itself excluded) whose `field` is `field`,
  // as a search of the line finds it. A line that is not of the template's shape there
  // is searched.
  htmlayout::dom::element Cell(const htmlayout::dom::element& line, std::wstring_view field) const;
  // The same, but null where the line is not of the template's shape (for an editor
  // that searches its own way then).
  htmlayout::dom::element Placed(const htmlayout::dom::element& line, std::wstring_view field) const;
  // A field's place in this template looked up once for the many lines of a fill:
  // Cell(line, field) then compares no names to find it.
  struct Field {
    std::wstring name;
    int place = -1;  // none in the template
  };
  Field FieldOf(std::wstring_view field) const;
  htmlayout::dom::element Cell(const htmlayout::dom::element& line, const Field& field) const;
  htmlayout::dom::element Placed(const htmlayout::dom::element& line, const Field& field) const;
  // Every `field` element of a line just made by Make() that a bind takes (those not
  // marked `not_bind`), in document order, as a search of the line would list them.
  // False (and `out` left to the caller's search) where the line has no element at one
  // of those places; a line changed since it was made is not told apart otherwise.
  bool BoundCells(const htmlayout::dom::element& line, std::vector<htmlayout::dom::element>& out) const;
  // Where the cell Placed(line, field) finds is in that list; -1 where a bind does not
  // take it (`not_bind`) or the template has none.
  int BoundIndex(const Field& field) const;

 private:
  struct Place {
    std::wstring field;
    std::vector<unsigned> path;  // child indexes from the line down
  };
  bool Same(std::wstring_view a, std::wstring_view b) const;
  htmlayout::dom::element At(const htmlayout::dom::element& line, const Place& p, std::wstring_view field) const;

  struct Held;  // what the template's cells hold, for a search passing a waiting line
  friend class WaitingLineCells;

  htmlayout::dom::element templ_;
  bool anyCase_ = false;
  mutable std::shared_ptr<const Held> held_;
  std::vector<Place> places_;  // each field's first cell, in document order
  std::vector<std::vector<unsigned>> bound_;  // every field cell a bind takes, in document order
};
