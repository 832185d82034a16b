#pragma once
// One statement's rows bound to lines of one template, the plan of the binding made once.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/binding/cell_format.h"
#include "app/binding/record_binding.h"

// BindRowFields for every row of one statement: what depends only on the statement and
// the lines' template (the field list, transforms, each cell's format, control kind and
// hooks, the columns and data columns) is worked out for the first row and kept. A cell
// whose style class differs from the one its plan was read for is read again, and a
// container whose fields differ from the first one's is bound on its own, so each row
// shows what BindRowFields would show.
class TemplateLines;
namespace db {
class RowCursor;
}

class RowBindPlan {
 public:
  explicit RowBindPlan(const char* key, std::set<std::string> dataColumns = {},
                       std::vector<std::string> fields = {});
  int Bind(const soci::row& row, const htmlayout::dom::element& container);
  // The same for a line just made by `made` (nothing added, moved or marked since): its
  // field elements are taken by their places in the template, not searched for.
  // `writtenAfter` names a field the caller writes itself right after: its cell is left
  // as made where nothing but its text would come of the bind (no transform, no hook).
  int Bind(const soci::row& row, const htmlayout::dom::element& line, const TemplateLines& made,
           std::string_view writtenAfter = {});
  // The same, giving the caller the cells it wrote, in the order of made.BoundCells, for
  // it to read without finding them again. `cells` is left empty where the bind searched
  // the line (not of the template's shape, or naming other fields) or ran a cell's
  // after-bind hook (which may change the line).
  int Bind(const soci::row& row, const htmlayout::dom::element& line, const TemplateLines& made,
           std::vector<htmlayout::dom::element>& cells);
  // The same bind in two parts, for a line whose cells are made later: BindLine writes
  // what the bind writes to the line itself (its rec_id, its data columns), BindCells
  // what it writes to its cells. Together they leave the line as Bind does. BindLine
  // needs a plan made by an earlier bind (0, writing nothing, without one); the row
  // BindCells is given must be of the same statement.
  int BindLine(const soci::row& row, const htmlayout::dom::element& line);
  // BindLine from a cursor's current row, as from the row a rowset gives for it.
  int BindLine(const db::RowCursor& row, const htmlayout::dom::element& line);
  int BindCells(const soci::row& row, const htmlayout::dom::element& line, const TemplateLines& made,
                std::string_view writtenAfter = {});
  bool planned() const { return planned_; }
  const std::vector<std::string>& fields() const { return fields_; }
  const std::set<std::string>& dataColumns() const { return dataNames_; }

  // An element's "-format" for doubles (a checked printf format) and decimals (the
  // same text without its leading "%").
  struct Format {
    std::wstring doubleFormat;
    std::string decimalFormat;
    CellFormat rules() const { return CellFormat{true, doubleFormat.c_str(), decimalFormat.c_str()}; }
  };

 private:
  struct Place {
    std::size_t pos = 0;
    std::string name;  // as the row names it
    bool found = false;
    int type = -1;  // the column's db::data_type, read once for the statement's rows
  };
  struct Cell {
    unsigned long long cls = 0;  // style class the format, kind and hooks were read for
    Format format;
    int kind = -1;
    int ctl = -1;  // the element's control type
    std::optional<AfterBindHooks> hooks;
    Place column;
    bool Styled(unsigned long long key) const;
  };
  struct DataColumn {
    std::string name;
    std::wstring attribute;
    Place column;
  };
  std::size_t Column(const soci::row& row, Place& place, const std::string& name);
  template <typename Row>
  int TypeOf(const Row& row, Place& place) const;
  bool TextOnly(std::size_t field) const;
  // `withLine`: the line's own part too (rec_id before the cells, data columns after).
  // `offPlan` is set where the bind searched the container or ran an after-bind hook.
  int BindElements(const soci::row& row, const htmlayout::dom::element& container,
                   std::vector<htmlayout::dom::element>& elems, bool placed, std::string_view writtenAfter = {},
                   bool withLine = true, bool* offPlan = nullptr);
  // The lines about to be bound are made by `made`.
  void FromTemplate(const TemplateLines& made);
  // `row`: the row object (or cursor) about to be read.
  void TypesOf(const void* row);
  template <typename Row>
  int BindLineOf(const Row& row, const htmlayout::dom::element& line);
  template <typename Row>
  void BindRecId(const Row& row, const htmlayout::dom::element& container);
  template <typename Row>
  void BindData(const Row& row, const htmlayout::dom::element& container);

  std::string key_;
  bool collect_;
  bool planned_ = false;
  std::vector<std::string> fields_;
  std::vector<std::wstring> wideFields_;
  std::set<std::string> dataNames_;
  std::vector<FieldTransformFn> transforms_;
  std::vector<Cell> cells_;
  // The class of the lines last bound as made from the template, and the classes of
  // their cells by place (0: not asked yet), for the template noted last.
  unsigned long long lineCls_ = 0;
  std::vector<unsigned long long> placeCls_;
  const void* placeTempl_ = nullptr;  // its node, compared only
  std::size_t elemCount_ = 0;
  std::size_t rowSize_ = 0;
  const void* typedRow_ = nullptr;        // the row object (or cursor) the types were read from
  int recIdType_ = -1;                    // its first column's, the rec_id's
  unsigned long long containerCls_ = 0;
  std::wstring dataDoubleFormat_;
  std::vector<DataColumn> data_;
  std::string writtenAfter_;  // the field `writtenAt_` was found for
  std::size_t writtenAt_ = static_cast<std::size_t>(-1);
};
