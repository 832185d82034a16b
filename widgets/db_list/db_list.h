#pragma once
// The "db-list" behavior: a page element that shows the rows of a catalog statement.
// Windows and scripts drive it by method calls by name (bind, page_bind, next_page,
// refresh, ...); it counts, pages and fills one row element per result row in the
// user's column layout. One behavior object serves every list; a list's state lives
// in its query_params, stored on the element.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/htmlayout/events.h"
#include "widgets/layouts/cache_items.h"

struct TransformRowRecord;

namespace soci {
class row;
class session;
}  // namespace soci

namespace dblist {
struct BindText;
struct FillNames;
struct MarkedColumns;
class MarkedColumnsSlot;
struct ParsedColumns;
struct TemplateShape;
}

namespace htmlayout {

struct WaitingRows;  // list_bind.cpp

enum ListBindMode : int { AllRows = 0, Paged = 1, Tree = 2, Dropdown = 3, Options = 4 };

class db_list_behavior : public behavior {
 public:
  struct query_params {
    std::string statement;  // catalog key or SQL text, UTF-8
    int page_index = -1;
    int page_count = 0;  // -1: no page size
    int row_count = 0;   // -1: no count yet (server paging before its first page)
    int page_size = 0;
    int value_count = -1;  // -1: never bound
    std::vector<json::value> values;
    ListBindMode mode = AllRows;
    std::string transform_list;
    bool server_paging = false;
    // A list too long for one reply that the bind paged for the user keeps its page
    // size when the page gives none.
    bool auto_paged = false;
    // Reply bytes of the rows of the last fill, estimated, when measure_reply is set.
    bool measure_reply = false;
    long long reply_bytes = 0;
    // Set while a bind that shows its page once it is filled counts: the count leaves
    // the current page alone. Changing a list's attribute makes the page look at every
    // row of it again, so a passing page 0 would cost two walks over all rows.
    bool page_shown_after_fill = false;
    // The header row the last bind made from its column layout, as made, and the
    // template its fills make rows from: a bind of the same columns takes a copy of the
    // header and the template itself, which carries the marks the last fill gave it.
    struct BuiltColumns {
      std::string statement;
      // the shown and hidden columns and their captions, as parsed (shared, not copied)
      std::shared_ptr<const dblist::ParsedColumns> columns;
      dom::element header, templ;
      std::vector<std::string> fields;
      // what the columns were made from, and the header as it was once widths were set:
      // a bind reading the same texts takes a copy without parsing them again
      std::wstring captions_text, order_text, width_text;
      bool shown = false;  // the texts above are set
      // the header before widths, and with them; made by the first rebind needing them
      dom::element shown_header;
      // The layout's copies shared by the pages of the run, and whether the header and
      // template are such copies just put in, with the marked ones they were made from
      // (null: unmarked copies): set by the bind that put them in, taken by its fill.
      std::shared_ptr<dblist::MarkedColumnsSlot> marked_slot;
      bool fresh_copies = false;
      std::shared_ptr<const dblist::MarkedColumns> carried;
    };
    std::shared_ptr<BuiltColumns> built_columns;
    // The pager buttons and status labels found outside the rows, each by the id
    // selector that found it: while one still matches there it is taken again, not
    // looked for by a walk of the page on every bind.
    std::vector<std::pair<std::wstring, dom::element>> outside_found;
    // The cascade views as the walk for `cascade_of` (ids alone) found them, in page
    // order, each with its id selector; taken again while every one is still in place.
    std::wstring cascade_of;
    std::vector<std::pair<std::wstring, dom::element>> cascade_found;
    // The statement texts of the bind under way, built once for its refusal check, its
    // count and its rows; null between binds.
    std::shared_ptr<const dblist::BindText> bind_text;
    // The last bind's texts that passed, taken by a bind of the same statement and
    // values (as their types and member order, which the texts follow, are the same).
    std::shared_ptr<const dblist::BindText> last_bind_text;
    // What the last fill took from its statement and columns alone (list_internal.h).
    std::shared_ptr<dblist::FillNames> fill_names;
    // The template's bound field names in UTF-8 as the last bind read them, each with its
    // text as the cell kept it: a bind of the same template converts none again.
    std::vector<std::pair<std::wstring, std::string>> bound_names;
    // The texts `statement` and `values` were set from (SetQuery's `from`); null once they
    // were set otherwise.
    std::shared_ptr<const dblist::BindText> query_text;
    // What the last fill worked out from its template and the sheets (list_internal.h).
    std::shared_ptr<const dblist::TemplateShape> template_shape;
    // The last fill's reply, which its rows whose cells wait read, while one of them is left.
    std::weak_ptr<WaitingRows> waiting_rows;
    // The data rows shown when the pager was last set (-1: never): rows a window takes
    // out or puts in afterwards move the total by the difference (RecountRows).
    int shown_rows = -1;
  };

  db_list_behavior();

  void attached(dom::element he) override;
  bool handle_mouse(dom::element he, MOUSE_PARAMS& p) override;
  bool handle_key(dom::element he, KEY_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  // ---- binding, counting and paging ----
  static query_params* GetQueryParams(const dom::element& list);
  // The steps below report through result: true, false, or {code, error}. mayRepeat
  // (when given) says whether a failure may be repeated after a reconnection.
  // `from`: the texts the caller found the statement and values to match (a bind's); where
  // q's statement and values were set from the same texts, they are kept uncompared.
  static bool SetQuery(const dom::element& list, query_params& q, const json::value& statement,
                       ListBindMode mode, int firstValue, const std::vector<json::value>& argv,
                       json::value& result, bool* mayRepeat = nullptr,
                       const std::shared_ptr<const dblist::BindText>& from = nullptr);
  static bool SetQueryWithRetry(const dom::element& list, query_params& q, const json::value& statement,
                                ListBindMode mode, int firstValue, const std::vector<json::value>& argv,
                                json::value& result, const std::shared_ptr<const dblist::BindText>& from = nullptr);
  static bool CountRows(const dom::element& list, query_params& q, json::value& result,
                        bool* mayRepeat = nullptr);
  static void SetServerPagedQuery(const json::value& statement, query_params& q, const dom::element& list,
                                  const std::vector<json::value>& argv);
  static void UpdateServerPagingStatus(const dom::element& list, query_params& q, bool before);
  static bool FillRows(const dom::element& list, query_params& q, json::value& result,
                       bool* mayRepeat = nullptr);
  static bool FillRowsWithRetry(const dom::element& list, query_params& q, json::value& result);
  static void UpdatePagerButtons(query_params& q, const dom::element& list);
  // Hands `each` the text the cell at `cellPos` of every row of the last fill shows, or
  // shows once made, in the reply's order: read from the reply the waiting rows keep, so
  // no waiting row's cells are made. False, nothing handed, where those rows have no
  // such reply (made at once, all made since, another fill under way) or the list holds
  // other rows than that fill's: the cells themselves hold the texts. `number`, where
  // given, takes instead the value of each non-null cell of a column of whole numbers
  // with no transform, whose text is the value's digits. `fixed`, where given, takes
  // instead the units and places of each cell of a column of doubles with no transform
  // whose text is those units' digits at those places (FixedDoubleUnits).
  static bool EachFilledText(const dom::element& list, unsigned cellPos,
                             const std::function<void(const std::wstring&)>& each,
                             const std::function<void(long long)>& number = nullptr,
                             const std::function<void(long long, int)>& fixed = nullptr);
  // The handles the rows of the list's last fill keep on each cell of `templ`, their
  // template, to read it as they are made and measured (1), or 0 where they keep none
  // or not one on every cell: what a caller that keeps the template's cells from one
  // query to the next sees on them besides its own.
  static unsigned TemplateCellHolds(const dom::element& list, const dom::element& templ);
  static void SetListStatus(const dom::element& list, const char* name, int value);
  // The pager after the caller took rows out of the list (removed, or hidden as printed)
  // or put rows in: the total and the pages move by the rows that went or came since
  // the list was last filled, an emptied page with rows left elsewhere is read again,
  // and the chosen rows are counted anew. A list shown whole counts its rows.
  static void RecountRows(const dom::element& list);
  // The rows shown now become the count's base without moving the total: rows hidden
  // by a filter of the page are still rows of the list.
  static void KeepShownRows(const dom::element& list);
  static void ClearCascadeViews(const dom::element& list);

  // ---- bind sequences (the methods that start a query) ----
  static void Bind(const dom::element& list, const std::vector<json::value>& argv, json::value& result);
  static void PageBind(const dom::element& list, const std::vector<json::value>& argv, json::value& result);
  static void XBind(const dom::element& list, const std::vector<json::value>& argv, json::value& result);
  static void NewPageBind(const dom::element& list, const std::vector<json::value>& argv,
                          json::value& result);

  // ---- columns ----
  static bool ParseColumnLayout(const std::string& key, std::vector<std::string>& visible,
                                std::vector<std::string>& hidden,
                                std::map<std::string, std::wstring>& captions);
  // forFill: a fill follows, which takes or corrects the marks of copies another page's
  // fill left on them.
  static bool PrepareColumns(std::vector<std::string>& fields, dom::element& templateRow,
                             const dom::element& list, query_params& q, json::value& result,
                             bool forFill = false);

  // ---- trees, dropdowns and option lists ----
  // The rows of these binds are read whole (no paging). With useCache they are kept
  // process-wide per statement text and parameter values, so catalogues shown on many
  // pages are read once.
  using RowCallback = std::function<void(const CachedRow& row, TransformRowRecord& rec)>;
  static bool RunRowStatement(const std::vector<json::value>& values, const std::string& statement,
                              bool local, bool useCache, json::value& result, const RowCallback& onRow,
                              bool* mayRepeat = nullptr);
  // beforeRepeat (when given) undoes what the failed attempt added before it runs again.
  static bool RunRowStatementWithRetry(const std::vector<json::value>& values, const std::string& statement,
                                       bool local, bool useCache, json::value& result,
                                       const RowCallback& onRow,
                                       const std::function<void()>& beforeRepeat = nullptr);
  struct RowBindState;  // one bind's transform, insertion point and added items
  static void AddTreeRow(RowBindState& s, const CachedRow& row, TransformRowRecord& rec);
  static void AddOptionRow(RowBindState& s, const CachedRow& row, TransformRowRecord& rec);
  // A cell as text: dates with the zero date as "无", doubles with one decimal,
  // integers (also 64-bit) in decimal; null and unknown types give an empty text.
  static std::wstring RowValueText(const CachedRow& row, std::size_t column);

  static void BindTree(const dom::element& list, query_params& q, json::value& result, bool useCache);
  static void BindOptions(query_params& q, const dom::element& target, bool local,
                          const std::wstring& valAttr, int fixedRows, json::value& result, bool useCache);
  // The element of a dropdown list that receives its options; null without a popup.
  static dom::element DropdownTarget(const dom::element& list);
  // The value attribute name of a list's options ("value" unless val_attr says otherwise).
  static std::wstring ValueAttrName(const dom::element& list);
  // bind_select's value adjustment: the value the list had before the fill is shown
  // again, or else the first option's.
  static void AdjustDropdownValue(const dom::element& list, const dom::element& target,
                                  const json::value& before);

  // ---- export ----
  // Every row of the list's statement, page by page (the export page size), to the
  // callback until it returns false. Result as the bind steps.
  using RowVisitor = std::function<bool(const soci::row&)>;
  static void ForEachRow(const dom::element& list, const RowVisitor& onRow, json::value& result);
  // The handle the by-name method "foreach" accepts for the visitor; valid until
  // ReleaseRowVisitor. Outside code can only name visitors it was given.
  static json::value IssueRowVisitor(RowVisitor onRow);
  static void ReleaseRowVisitor(const json::value& handle);
  // The export page size, read once from the server settings.
  static int ExportPageSize();
  static void ResetExportPageSizeForTest();
};

}  // namespace htmlayout

// Element-selection callback: counts elements whose index in their parent is at
// least minIndex. Never stops the selection.
bool CountRowsFromIndex(const htmlayout::dom::element& he, int& counter, int minIndex);
