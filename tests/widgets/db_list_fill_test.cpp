// Filling rows: cell texts and marks, typed filters, and the repeat after a lost
// connection.
#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "app/core/named_objects.h"
#include "db/soci/db_error.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "db_list_fixture.h"
#include "platform/base/textconv.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/clone_match.h"
#include "platform/htmlayout/journal.h"
#include "platform/win/headless.h"
#include "statistics/common/analysis.h"
#include "support/win_responder.h"
#include "widgets/db_list/list_events.h"
#include "widgets/rows/transform_row.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

std::wstring CellText(const element& row, const char* field) {
  std::string f(field);
  element c = row.find_first(L"[field=\"" + std::wstring(f.begin(), f.end()) + L"\"]");
  return c ? c.text() : L"<none>";
}

class DbListFill : public DbListTest {};

TEST_F(DbListFill, CellTextsMarksAndRowData) {
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime, Remark) values"
      "('CK1', 1, 2, '2026-03-04 05:06:07', 'first'),"
      "('CK2', 0, 3, '0000-00-00 00:00:00', null)");
  Load(R"(<html><body><table class="listview" id="out" fixedrows="1"></table></body></html>)");
  const win::HCURSOR before = win::GetCursor();
  const std::size_t shapes = win::GetCursorHistory().size();
  EXPECT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  // The wait cursor shows while the list fills, then the one before comes back.
  const auto history = win::GetCursorHistory();
  ASSERT_EQ(history.size(), shapes + 2);
  EXPECT_EQ(history[shapes], win::LoadCursorW(nullptr, win::IDC_WAIT));
  EXPECT_EQ(win::GetCursor(), before);
  element list = E("#out");
  ASSERT_EQ(list.children_count(), 3u);
  element header = list.child(0);
  EXPECT_TRUE(header.test(L"tr.header"));
  EXPECT_EQ(header.child(0).text(), L"出库单号");
  EXPECT_EQ(header.child(0).get_attribute(L"hf", L""), L"StockoutNO");
  EXPECT_EQ(header.child(0).get_attribute(L"data_type", L""), L"string");
  EXPECT_EQ(header.find_first(L"[hf=CreateTime]").get_attribute(L"data_type", L""), L"string");
  EXPECT_EQ(header.find_first(L"[hf=Status]").get_attribute(L"data_type", L""), L"integer");

  // Rows come in the statement's order (newest first); the zero date shows as 无.
  element r1 = list.child(1), r2 = list.child(2);
  EXPECT_EQ(r1.get_attribute(L"rec_id", L""), L"1");
  EXPECT_EQ(CellText(r1, "CreateTime"), L"2026-03-04 05:06:07");
  EXPECT_EQ(CellText(r2, "CreateTime"), L"无");
  EXPECT_EQ(CellText(r2, "Remark"), L"");
  EXPECT_EQ(r1.get_attribute(L"data-Status", L"?"), L"1");
  EXPECT_EQ(r2.get_attribute(L"data-OperationType", L"?"), L"3");
  EXPECT_TRUE(r1.find_first(L"[field=StockoutNO]").has_attribute(L"first"));
}

// A rule that reads a row's data must see it when the row's cells are styled, and the
// data coming after them must not send every cell of the row through the behaviors
// again.
// Row ids of every size and sign come out as the server gave them.
TEST_F(DbListFill, RowIdsKeepTheirDigitsAndSign) {
  db_.Exec(
      "insert into g_stock_stockout(StockoutID, StockoutNO, CreateTime) values"
      "(-12, 'A', '2026-01-05 00:00:00'), (0, 'B', '2026-01-04 00:00:00'), (7, 'C', '2026-01-03 00:00:00'),"
      "(2147483647, 'D', '2026-01-02 00:00:00'), (-2147483648, 'E', '2026-01-01 00:00:00')");
  Load(R"(<html><body><table class="listview" id="out" fixedrows="1"></table></body></html>)");
  ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  const element list = E("#out");
  std::vector<std::wstring> ids;
  for (unsigned i = 1; i < list.children_count(); ++i) ids.push_back(list.child(i).get_attribute(L"rec_id", L"?"));
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"-12", L"0", L"7", L"2147483647", L"-2147483648"}));
}

TEST_F(DbListFill, RulesReadingTheRowsDataStyleItsCellsOnce) {
  std::string values;
  for (int i = 1; i <= 30; ++i)
    values += std::string(values.empty() ? "" : ",") + "('CK" + std::to_string(i) + "', " + std::to_string(i % 2) +
              ", 2, '2026-03-04 05:06:07', 'r')";
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime, Remark) values" + values);
  Load(R"(<html><head><style>#out > tr[data-Status="1"] > td { color: red; }</style></head>)"
       R"(<body><table class="listview" id="out" fixedrows="1"></table></body></html>)");
  doc_->ResetWork();
  ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  element list = E("#out");
  ASSERT_EQ(list.children_count(), 31u);
  unsigned long long cells = 0;
  for (unsigned r = 1; r < list.children_count(); ++r) {
    const element row = list.child(r);
    cells += row.children_count();
    const bool on = row.get_attribute(L"data-Status", L"") == L"1";
    EXPECT_EQ(row.child(0).get_style_attribute(L"color"), on ? L"red" : L"") << r;
  }
  EXPECT_LT(doc_->work().synced, cells * 3 / 2) << cells << " cells";
}

// A list keeps the cells of its rows as data until they are read; read,
// every row is what a list filled at once (one drawn row by row) holds. Cells that could
// take their text otherwise than as plain text (a behavior, a hook) never wait.
TEST_F(DbListFill, CellsWaitingUntilReadComeOutAsFilledAtOnce) {
  std::string values;
  for (int i = 1; i <= 40; ++i)
    values += std::string(values.empty() ? "" : ",") + "('CK" + std::to_string(i) + "', " + std::to_string(i % 3) +
              ", 2, '2026-03-04 05:06:07', " + (i % 4 ? "'r'" : "null") + ")";
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime, Remark) values" + values);
  struct Case {
    const char* style;
    bool waits;
  } cases[] = {
      {"", true},
      {"table tr[data-Status='2'] td[field=Remark] { behavior: checkbox; }", false},
      {"table td.none, table tr:first-child td:first-child { -after-bind: none; }", false},
      {"table > tr[data-Status='1'] > td { color: red; } table td[field=StockoutNO] { -x: 1 }", true},
      // a set's rules reach only what lies under its owners, and no cell is one
      {".owner { style-set: \"boxes\"; } @set boxes { :root { behavior: edit; } :root > div { behavior: edit; } }",
       true},
      {".owner { style-set: \"boxes\"; } @set boxes { td { behavior: checkbox; } }", false},
      {"td[field=Remark] { style-set: \"boxes\"; } @set boxes { :root { color: blue; } }", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Load(std::string(R"(<html><head><style>)") + c.style + R"(</style></head><body>)" +
         R"(<table class="listview" id="now" fixedrows="1" no_speed_up></table>)" +
         R"(<table class="listview" id="later" fixedrows="1"></table></body></html>)");
    for (int round = 0; round < 2; ++round) {  // a second bind replaces waiting rows
      ASSERT_EQ(Call("#now", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
      ASSERT_EQ(Call("#later", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
      element now = E("#now"), later = E("#later");
      ASSERT_EQ(later.children_count(), 41u);
      // the first bind may make its first row whole to learn whether rows can wait; once
      // that is known, the first row waits as the others do
      if (round == 1) {
        EXPECT_EQ(later.child(1).kids_pending(), c.waits);
      }
      EXPECT_FALSE(now.child(40).kids_pending()) << "a list drawn row by row makes its cells at once";
      EXPECT_EQ(later.child(40).kids_pending(), c.waits);
      EXPECT_EQ(later.find_first(L"tr[rec_id='7']").index(), now.find_first(L"tr[rec_id='7']").index());
      EXPECT_EQ(later.child(30).get_attribute(L"data-Status", L""), now.child(30).get_attribute(L"data-Status", L""));
      EXPECT_EQ(later.child(40).kids_pending(), c.waits) << "searches for rows make no cells";
      EXPECT_TRUE(doc_->root().select_all(L":popup").empty());  // as every click asks
      EXPECT_EQ(later.child(40).kids_pending(), c.waits) << "nor does a search for a state no cell has";
      EXPECT_EQ(CellText(later.child(33), "StockoutNO"), CellText(now.child(33), "StockoutNO"));
      for (unsigned r = 1; r < 41; ++r) {
        ASSERT_EQ(later.child(r).html(), now.child(r).html()) << r;
        EXPECT_EQ(later.child(r).child(0).get_style_attribute(L"color"), now.child(r).child(0).get_style_attribute(L"color"));
      }
    }
  }
}

// A view showing a long page holds its rows in view only: the others' cells keep waiting
// as data, and the columns are as wide as the texts of the rows measured, waiting or made.
TEST_F(DbListFill, AViewShowingAPageMakesItsRowsInViewAndMeasuresTheOthersFromTheirData) {
  std::string values;
  for (int i = 1; i <= 300; ++i)
    values += std::string(values.empty() ? "" : ",") + "('" +
              (i == 60 ? std::string("CK60-A-LONG-CODE-FAR-DOWN-00000") : "CK" + std::to_string(i)) + "', " +
              std::to_string(i % 3) + ", 2, '2026-03-04 05:06:07', 'r')";
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime, Remark) values" + values);
  Load(R"(<html><head><style>table.listview { height: 300px }</style></head><body>)"
       R"(<table class="listview" id="later" fixedrows="1"></table>)"
       R"(<table class="listview" id="now" fixedrows="1" no_speed_up></table></body></html>)");
  doc_->SetViewSize(1366, 768);
  htmlayout::journal::Enable(*doc_);
  ASSERT_EQ(Call("#now", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  ASSERT_EQ(Call("#later", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  const element now = E("#now"), later = E("#later");
  ASSERT_EQ(later.children_count(), 301u);
  ASSERT_TRUE(qvdisplay::IsWindowedList(later));
  // the long code's row lies among the rows the view measures, far below those it shows
  unsigned longRow = 0;
  for (unsigned r = 1; r < now.children_count(); ++r)
    if (CellText(now.child(r), "StockoutNO").size() > 20) longRow = r;
  ASSERT_GT(longRow, 20u);
  ASSERT_LE(longRow, 100u);
  ASSERT_TRUE(later.child(longRow).kids_pending());

  qvdisplay::MirrorState st;
  ASSERT_TRUE(qvdisplay::ApplyViewMessage(*doc_, st, nlohmann::json{{"t", "ready"}}));
  ASSERT_FALSE(qvdisplay::BuildOps(*doc_, st).empty());
  const htmlayout::RowWindow w = later.row_window();
  ASSERT_GT(w.end, w.first);
  ASSERT_LT(w.end, longRow);
  unsigned made = 0;
  for (unsigned r = 1; r < later.children_count(); ++r) made += !later.child(r).kids_pending();
  EXPECT_EQ(made, w.end - std::max(w.first, 1u)) << "only the rows in view are made";
  const auto widths = [](const element& list) {
    const std::string style = qvdisplay::ElementAttributes(list).value("style", "");
    return style.substr(style.find("--qv-c1"));
  };
  EXPECT_EQ(widths(later), widths(now));
  EXPECT_TRUE(later.child(longRow).kids_pending()) << "measuring reads the row's data";
  EXPECT_EQ(CellText(later.child(longRow), "StockoutNO"), CellText(now.child(longRow), "StockoutNO"));

  // bound again over changed data (a search, 刷新): the rows the view holds are taken
  // back for the new page's rows, so they go to the view whole, with the new texts
  db_.Exec("update g_stock_stockout set StockoutNO = 'NEW' || StockoutNO");
  ASSERT_EQ(Call("#later", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  const std::string ops = qvdisplay::BuildOpsText(*doc_, st);
  const nlohmann::json parsed = nlohmann::json::parse(ops);
  bool rows = false;
  for (const auto& op : parsed)
    if (op["op"] == "rows" && op["uid"] == later.uid()) {
      rows = true;
      for (const auto& k : op["kids"]) EXPECT_FALSE(k.is_number()) << "a row kept with its old texts: " << ops;
    }
  EXPECT_TRUE(rows || parsed.dump().find("\"replace\"") != std::string::npos) << ops;
  EXPECT_NE(ops.find("NEWCK2\""), std::string::npos) << ops;
  EXPECT_EQ(ops.find("\"CK2\""), std::string::npos) << ops;
}

TEST_F(DbListFill, FlagTransformDecimalAndReverseOrder) {
  AddGoods(3);
  db_.Exec("update g_goods_goodslist set FlagID = 7 where GoodsID = 2");
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1" reverse_order force_speed_up></table>
</body></html>)");
  EXPECT_EQ(Call("#goods", "bind", {json::value("goods_mgr__all_goodslist")}), json::value(true));
  element list = E("#goods");
  ASSERT_EQ(list.children_count(), 4u);
  element header = list.child(0);
  EXPECT_TRUE(header.test(L"tr.header")) << "header rows stay on top";
  // bMultiSpec's 0 shows as 否: the column is marked as transformed.
  element flag = header.find_first(L"[hf=bMultiSpec]");
  EXPECT_EQ(flag.get_attribute(L"data_type", L""), L"integer");
  EXPECT_TRUE(flag.has_attribute(L"transform"));
  EXPECT_EQ(header.find_first(L"[hf=PriceDetail]").get_attribute(L"data_type", L""), L"float");
  EXPECT_FALSE(header.find_first(L"[hf=GoodsNO]").has_attribute(L"transform"));

  element newest = list.child(1);
  EXPECT_EQ(newest.get_attribute(L"rec_id", L""), L"3");
  EXPECT_EQ(list.child(3).get_attribute(L"rec_id", L""), L"1");
  EXPECT_EQ(list.child(2).get_attribute(L"data-FlagID", L""), L"7");
  // force_speed_up: the text goes into a child element.
  element cell = newest.find_first(L"[field=PriceDetail]");
  ASSERT_TRUE(cell.find_first(L"text"));
  EXPECT_EQ(cell.find_first(L"text").text(), L"3.5000");
  EXPECT_EQ(newest.find_first(L"[field=bMultiSpec] > text").text(), L"否");
  // Hidden columns are bound too, and hidden.
  EXPECT_TRUE(newest.find_first(L"[field=GoodsName2]").has_attribute(L"hidden"));
}

// A new page of a list takes its header and template as copies of another page's, marked
// by that page's fill, and what that fill took from the statement: its own fill's types
// and transforms still decide its marks and texts (a transform changed since shows), and
// a fill with no rows leaves the copies unmarked.
TEST_F(DbListFill, ANewPagesMarksAreItsOwnFillsWhateverItsCopiesCameWith) {
  const std::string rows =
      "insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime) values"
      "('CK1', 1, 2, '2026-03-04 05:06:07'), ('CK2', 0, 3, '2026-03-03 05:06:07')";
  db_.Exec(rows);
  using Fn = FieldTransformFn;
  static const Fn kNamed = [](const wchar_t* v, const char* column, int, TransformRowRecord*, int, wchar_t**) {
    return column ? L"状态" + std::wstring(v ? v : L"") : std::wstring();
  };
  static const Fn kAsIs = [](const wchar_t* v, const char* column, int, TransformRowRecord*, int, wchar_t**) {
    return column && v ? std::wstring(v) : std::wstring();
  };
  const Fn registered = FindFieldTransform("stockout_status");
  struct Step {
    Fn status;  // the statement's transform of Status
    bool rows;
    bool transformed;  // Status is marked as transformed
    const wchar_t* shown;  // the first row's Status
  };
  const Step steps[] = {
      {kNamed, true, true, L"状态1"}, {kNamed, true, true, L"状态1"}, {kAsIs, true, false, L"1"},
      {kAsIs, true, false, L"1"},     {kNamed, true, true, L"状态1"}, {kNamed, false, false, nullptr},
      {kNamed, true, true, L"状态1"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    RegisterFieldTransform("stockout_status", s.status);
    if (!s.rows) db_.Exec("delete from g_stock_stockout");
    Load(R"(<html><body><table class="listview" id="out" fixedrows="1"></table></body></html>)");
    ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true)) << i;
    if (!s.rows) db_.Exec(rows);
    const element list = E("#out");
    ASSERT_EQ(list.children_count(), s.rows ? 3u : 1u) << i;
    const element header = list.child(0);
    const element status = header.find_first(L"[hf=Status]");
    ASSERT_TRUE(status) << i;
    if (!s.rows) {
      for (unsigned c = 0; c < header.children_count(); ++c) {
        EXPECT_FALSE(header.child(c).has_attribute(L"data_type")) << i << " cell " << c;
        EXPECT_FALSE(header.child(c).has_attribute(L"transform")) << i << " cell " << c;
      }
      continue;
    }
    EXPECT_EQ(header.child(0).get_attribute(L"hf", L""), L"StockoutNO") << i;
    EXPECT_EQ(header.child(0).get_attribute(L"data_type", L""), L"string") << i;
    EXPECT_EQ(header.find_first(L"[hf=CreateTime]").get_attribute(L"data_type", L""), L"string") << i;
    EXPECT_EQ(status.get_attribute(L"data_type", L""), L"integer") << i;
    EXPECT_EQ(status.has_attribute(L"transform"), s.transformed) << i;
    EXPECT_EQ(CellText(list.child(1), "Status"), s.shown) << i;
  }
  // a list of the same columns that marks nothing (no fixed rows) shows its copies unmarked
  Load(R"(<html><body><table class="listview" id="out" fixedrows="0"></table></body></html>)");
  ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  const element header = E("#out").child(0);
  ASSERT_TRUE(header.find_first(L"[hf=Status]"));
  for (unsigned c = 0; c < header.children_count(); ++c) {
    EXPECT_FALSE(header.child(c).has_attribute(L"data_type")) << c;
    EXPECT_FALSE(header.child(c).has_attribute(L"transform")) << c;
  }
  if (registered)
    RegisterFieldTransform("stockout_status", registered);
  else
    UnregisterFieldTransform("stockout_status");
}

TEST_F(DbListFill, ExplicitTransformsAndAfterBindHandlers) {
  AddGoods(2);
  db_.Exec("update g_goods_goodslist set GoodsName2 = case GoodsID when 1 then '0' else '1' end");
  static int calls = 0;
  calls = 0;
  RegisterNamedFunction("qv_test_mark", [](const element& he, const std::string& field, void* row) {
    ++calls;
    he.set_attribute(L"marked", std::wstring(field.begin(), field.end()));
  });
  Load(
      R"(<html><head><style>#tpl td.mark { -after-bind: qv_test_mark } #tpl { -after-bind: "qv_test_mark, no_such_fn" }</style>
</head><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>简称</td></tr></table>
<table><tr id="tpl"><td field="GoodsNO" class="mark"></td><td field="GoodsName2"></td></tr></table></body></html>)");
  // Statements without transforms of their own take the list's.
  EXPECT_EQ(Call("#l", "xbind",
                 {json::value("select GoodsID, GoodsNO, GoodsName2 from g_goods_goodslist order by GoodsID"),
                  json::value("(GoodsName2,yesno)")}),
            json::value(true));
  element list = E("#l");
  ASSERT_EQ(list.children_count(), 3u);
  EXPECT_EQ(CellText(list.child(1), "GoodsName2"), L"否");
  EXPECT_EQ(CellText(list.child(2), "GoodsName2"), L"是");
  EXPECT_EQ(list.child(1).child(0).get_attribute(L"marked", L""), L"GoodsNO");
  EXPECT_TRUE(list.child(1).has_attribute(L"marked")) << "the row's own handlers run too";
  EXPECT_EQ(calls, 4);
}

// What a fill's rows show in a column, read from the reply its waiting rows keep, is
// what their cells show once made, row by row, and reading it makes no cell; a list whose
// rows are no longer that fill's, or whose rows were made at once, has no such texts.
TEST_F(DbListFill, AFillsTextsReadFromItsReplyAreWhatItsCellsShow) {
  std::string values;
  for (int i = 1; i <= 60; ++i)
    values += std::string(values.empty() ? "" : ",") + "('CK" + std::to_string(i) + "', " +
              std::to_string(i % 3) + ", " + (i % 4 ? "'备注" + std::to_string(i) + "'" : "null") + ", " +
              (i % 5 ? "'2026-03-04 05:06:07'" : "'0000-00-00 00:00:00'") + ")";
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, Remark, CreateTime) values" + values);
  const std::string page = R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>状态</td><td>备注</td><td>说明</td><td>时间</td></tr></table>
<table><tr id="tpl"><td field="StockoutNO"></td><td field="Status">?</td><td field="Remark">空</td>
<td>模板</td><td field="CreateTime"></td></tr></table></body></html>)";
  const json::value sql(
      "select StockoutID, StockoutNO, Status, Remark, CreateTime from g_stock_stockout order by StockoutID");
  Load(page);
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("(Status,yesno)")}), json::value(true));
  const element list = E("#l");
  ASSERT_EQ(list.children_count(), 61u);
  ASSERT_TRUE(list.child(60).kids_pending());
  std::vector<std::vector<std::wstring>> read(6);
  for (unsigned pos = 0; pos < read.size(); ++pos)
    EXPECT_TRUE(htmlayout::db_list_behavior::EachFilledText(list, pos, [&](const std::wstring& text) {
      read[pos].push_back(text);
    })) << pos;
  EXPECT_TRUE(list.child(60).kids_pending()) << "the texts come from the reply, not from cells made";
  EXPECT_TRUE(read[5].empty()) << "no row has a sixth cell";
  for (unsigned pos = 0; pos < 5; ++pos) {
    ASSERT_EQ(list.child(1).children_count(), 5u);
    ASSERT_EQ(read[pos].size(), 60u) << pos;
    for (unsigned r = 1; r <= 60; ++r)
      EXPECT_EQ(read[pos][r - 1], list.child(r).child(pos).text()) << r << "," << pos;
  }
  EXPECT_EQ(read[2][3], L"") << "a null cell";
  EXPECT_EQ(read[1][0], L"是") << "through the column's transform";
  EXPECT_EQ(std::count_if(read.begin(), read.end(),
                          [](const auto& texts) { return !texts.empty() && texts.back() == L"模板"; }),
            1)
      << "a cell no field is written to keeps the template's text";

  auto anyText = [&] {
    return htmlayout::db_list_behavior::EachFilledText(list, 0, [](const std::wstring&) {});
  };
  list.child(60).destroy();
  EXPECT_FALSE(anyText()) << "a row gone";
  Load(page);
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true));
  E("#l").append(E("#tpl").clone());
  EXPECT_FALSE(htmlayout::db_list_behavior::EachFilledText(E("#l"), 0, [](const std::wstring&) {}))
      << "a row added";
  Load(std::string(page).replace(page.find("fixedrows"), 0, "no_speed_up "));
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true));
  EXPECT_FALSE(htmlayout::db_list_behavior::EachFilledText(E("#l"), 0, [](const std::wstring&) {}))
      << "rows made at once";
}

// A bind's transforms are the ones it passes, whether the caller keeps one value from
// bind to bind, passes another, or a new text of the same characters.
TEST_F(DbListFill, EachXbindFillsThroughTheTransformsItPasses) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status) values ('A', 1), ('B', 0)");
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>状态</td></tr></table>
<table><tr id="tpl"><td field="StockoutNO"></td><td field="Status"></td></tr></table></body></html>)");
  const json::value sql("select StockoutID, StockoutNO, Status from g_stock_stockout order by StockoutID");
  const json::value yes("(Status,yesno)"), none(""), number(3);
  auto statuses = [&] {
    std::vector<std::wstring> out;
    EXPECT_TRUE(htmlayout::db_list_behavior::EachFilledText(E("#l"), 1, [&](const std::wstring& t) {
      out.push_back(t);
    }));
    return out;
  };
  const std::vector<std::wstring> named{L"是", L"否"}, digits{L"1", L"0"};
  const struct {
    json::value transforms;
    const std::vector<std::wstring>& shown;
  } binds[] = {{yes, named},  {none, digits},   {yes, named}, {yes, named},
               {number, digits}, {yes, named}, {json::value("(Status,yesno)"), named}, {none, digits}};
  for (std::size_t b = 0; b < std::size(binds); ++b) {
    ASSERT_EQ(Call("#l", "xbind", {sql, binds[b].transforms}), json::value(true)) << b;
    EXPECT_EQ(statuses(), binds[b].shown) << b;
  }
}

// A reader that takes numbers gets the values of a column of whole numbers with no
// transform, each what the cell's text reads, and a null cell's empty text; a column of
// texts, or one with a transform, gives texts only, as to any reader.
TEST_F(DbListFill, AWholeNumberColumnGivesItsValuesWhereItsTextsAreTheirDigits) {
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, Status, OperationType) values"
      "('A', -3, 1), ('B', 0, 0), ('C', null, 1), ('D', 2147483647, null), ('E', -2147483648, 0)");
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>状态</td><td>类型</td></tr></table>
<table><tr id="tpl"><td field="StockoutNO"></td><td field="Status">?</td><td field="OperationType"></td></tr>
</table></body></html>)");
  const json::value sql("select StockoutID, StockoutNO, Status, OperationType from g_stock_stockout order by StockoutID");
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("(OperationType,yesno)")}), json::value(true));
  const element list = E("#l");
  ASSERT_EQ(list.children_count(), 6u);
  ASSERT_TRUE(list.child(5).kids_pending());
  std::vector<std::vector<std::wstring>> texts(3), mixed(3);
  for (unsigned pos = 0; pos < 3; ++pos) {
    ASSERT_TRUE(htmlayout::db_list_behavior::EachFilledText(list, pos, [&](const std::wstring& t) {
      texts[pos].push_back(t);
    })) << pos;
    ASSERT_TRUE(htmlayout::db_list_behavior::EachFilledText(
        list, pos, [&](const std::wstring& t) { mixed[pos].push_back(L"t:" + t); },
        [&](long long v) { mixed[pos].push_back(L"n:" + std::to_wstring(v)); }))
        << pos;
  }
  EXPECT_TRUE(list.child(5).kids_pending()) << "no cell made";
  EXPECT_EQ(mixed[1], (std::vector<std::wstring>{L"n:-3", L"n:0", L"t:", L"n:2147483647", L"n:-2147483648"}));
  for (unsigned pos = 0; pos < 3; ++pos) {
    SCOPED_TRACE(pos);
    ASSERT_EQ(texts[pos].size(), 5u);
    ASSERT_EQ(mixed[pos].size(), 5u);
    for (unsigned r = 0; r < 5; ++r) {
      EXPECT_EQ(mixed[pos][r].substr(2), texts[pos][r]) << r;
      EXPECT_EQ(texts[pos][r], list.child(r + 1).child(pos).text()) << r;
      if (pos != 1) {
        EXPECT_EQ(mixed[pos][r][0], L't') << r;
      }
    }
  }
}

// A reader that takes units gets, for a column of doubles with no transform, the units
// whose digits at their places are each cell's text; a text that is no such number
// ("-0.0000", a value printed past the units' range, one near a half) comes as text.
// The total row built from them is what adding the cells' texts one by one gives, also
// where the sum outgrows the decimal type's digits and rounds as it goes.
TEST_F(DbListFill, AColumnOfDoublesGivesTheUnitsOfItsTextsAndTheTotalRowAddsThemAsItsTexts) {
  db_.Exec("create table amounts(ID INTEGER PRIMARY KEY, Name VARCHAR(20), Amount DOUBLE)");
  const std::string page = R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>名称</td><td>金额</td></tr></table>
<table><tr id="tpl"><td field="Name"></td><td field="Amount"></td></tr></table></body></html>)";
  const json::value sql("select ID, Name, Amount from amounts order by ID");
  auto unitsText = [](long long units, int places) {
    std::wstring digits = std::to_wstring(units < 0 ? -units : units);
    if (digits.size() <= static_cast<std::size_t>(places)) digits.insert(0, places + 1 - digits.size(), L'0');
    if (places > 0) digits.insert(digits.size() - places, 1, L'.');
    return (units < 0 ? L"-" : L"") + digits;
  };
  // the cells' texts added one by one, as the total row adds texts
  auto addedOneByOne = [](const element& list) {
    decimal sum(0);
    for (unsigned r = 1; r < list.children_count(); ++r)
      if (const std::wstring t = list.child(r).child(1).text(); !t.empty()) sum += decimal::Parse(qv::WideToUtf8(t));
    return sum.ToWString(0);
  };

  db_.Exec(
      "insert into amounts(Name, Amount) values ('a', 1.25), ('b', -2.5), ('c', null), ('d', -0.00001), "
      "('e', 1e20), ('f', 0.00005), ('g', 123456.78901), ('h', 2.675), ('i', 0), ('j', -0.0123)");
  Load(page);
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true));
  const element list = E("#l");
  ASSERT_EQ(list.children_count(), 11u);
  ASSERT_TRUE(list.child(10).kids_pending());
  std::vector<std::wstring> read;
  int asUnits = 0;
  ASSERT_TRUE(htmlayout::db_list_behavior::EachFilledText(
      list, 1, [&](const std::wstring& t) { read.push_back(L"t:" + t); }, nullptr,
      [&](long long units, int places) {
        read.push_back(L"u:" + unitsText(units, places));
        ++asUnits;
      }));
  ASSERT_TRUE(list.child(10).kids_pending()) << "no cell made";
  std::wstring sums[2];
  {
    // the total row, before any cell is made and once all are
    const element templ = E("#tpl");
    for (std::wstring& sum : sums) {
      sta_analysis::AppendTotalRow(list, templ, 1, 2);
      sum = list.child(list.children_count() - 1).child(1).text();
      list.child(list.children_count() - 1).destroy();
      for (unsigned r = 1; r < list.children_count(); ++r) list.child(r).child(1).text();
    }
  }
  ASSERT_EQ(read.size(), 10u);
  EXPECT_EQ(asUnits, 6);
  for (unsigned r = 0; r < 10; ++r) EXPECT_EQ(read[r].substr(2), list.child(r + 1).child(1).text()) << r;
  EXPECT_EQ(read[2], L"t:") << "a null cell";
  EXPECT_EQ(read[3], L"t:-0.0000");
  EXPECT_EQ(read[4].substr(0, 2), L"t:") << "past the units' range";
  EXPECT_EQ(read[5].substr(0, 2), L"t:") << "near a half";
  EXPECT_EQ(read[8], L"u:0.0000");
  EXPECT_EQ(read[9], L"u:-0.0123");
  EXPECT_EQ(sums[0], addedOneByOne(list));
  EXPECT_EQ(sums[1], sums[0]);

  // Sums past the decimal type's digits round as each text is added.
  db_.Exec("delete from amounts");
  std::string values;
  for (int i = 0; i < 2400; ++i)
    values += std::string(values.empty() ? "" : ",") + "('n', " + (i % 2 ? "440000000000.1234" : "439999999999.9876") + ")";
  db_.Exec("insert into amounts(Name, Amount) values" + values);
  Load(page);
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true));
  const element big = E("#l");
  ASSERT_EQ(big.children_count(), 2401u);
  ASSERT_TRUE(big.child(2400).kids_pending());
  sta_analysis::AppendTotalRow(big, E("#tpl"), 1, 2);
  const std::wstring bigSum = big.child(big.children_count() - 1).child(1).text();
  big.child(big.children_count() - 1).destroy();
  EXPECT_EQ(bigSum, addedOneByOne(big));
  EXPECT_NE(bigSum, L"1056000000000133.2000") << "the exact sum has more digits than the type keeps";
}

// The total row of a column of whole numbers is what adding its cells' texts one by one
// gives: exact while the sums stay small, rounded as it goes once they outgrow the
// decimal type's digits, and with negative values and null cells among them.
TEST_F(DbListFill, TheTotalRowOfWholeNumbersIsWhatAddingTheirTextsOneByOneGives) {
  db_.Exec("create table counts(ID INTEGER PRIMARY KEY, Name VARCHAR(20), N BIGINT)");
  const std::string page = R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>名称</td><td>数量</td></tr></table>
<table><tr id="tpl"><td field="Name"></td><td field="N"></td></tr></table></body></html>)";
  auto addedOneByOne = [](const element& list) {
    decimal sum(0);
    for (unsigned r = 1; r < list.children_count(); ++r)
      if (const std::wstring t = list.child(r).child(1).text(); !t.empty()) sum += decimal::Parse(qv::WideToUtf8(t));
    return sum.ToWString(0);
  };
  const char* sets[] = {
      "(1, 'a', 3), (2, 'b', null), (3, 'c', -7), (4, 'd', 2147483648), (5, 'e', 0)",
      "(1, 'a', 999999999999999999), (2, 'b', 1), (3, 'c', -1000000000000000000), (4, 'd', 5)",
      // past 10^19 on the way: each text added rounds the sum to 19 digits
      "(1, 'a', 9223372036854775807), (2, 'b', 9223372036854775807), (3, 'c', 7), (4, 'd', 5), "
      "(5, 'e', -9223372036854775807), (6, 'f', 3)",
      "(1, 'a', -9223372036854775807), (2, 'b', -9223372036854775807), (3, 'c', -9), (4, 'd', null)",
      "(1, 'a', 5), (2, 'b', -5), (3, 'c', null)",
      "(1, 'a', -1000000000000000000), (2, 'b', -12)",
      "(1, 'a', 0)",
  };
  for (const char* values : sets) {
    SCOPED_TRACE(values);
    db_.Exec(std::string("delete from counts; insert into counts values") + values);
    Load(page);
    ASSERT_EQ(Call("#l", "xbind", {json::value("select ID, Name, N from counts order by ID"), json::value("")}),
              json::value(true));
    const element list = E("#l");
    ASSERT_TRUE(list.child(list.children_count() - 1).kids_pending());
    std::vector<long long> handed;
    ASSERT_TRUE(htmlayout::db_list_behavior::EachFilledText(
        list, 1, [](const std::wstring&) {}, [&](long long v) { handed.push_back(v); }));
    EXPECT_FALSE(handed.empty()) << "the column hands its values";
    sta_analysis::AppendTotalRow(list, E("#tpl"), 1, 2);
    const std::wstring sum = list.child(list.children_count() - 1).child(1).text();
    list.child(list.children_count() - 1).destroy();
    EXPECT_EQ(sum, addedOneByOne(list));
  }
}

// The rows of a fill that wait keep one handle on each cell of their template, to make
// and measure themselves from, and say so while they are there: a caller keeping the
// template's cells counts those and no other holder.
TEST_F(DbListFill, WaitingRowsTellTheHandlesTheyKeepOnTheirTemplatesCells) {
  std::string values;
  for (int i = 1; i <= 40; ++i) values += std::string(values.empty() ? "" : ",") + "('CK" + std::to_string(i) + "')";
  db_.Exec("insert into g_stock_stockout(StockoutNO) values" + values);
  const std::string page = R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>说明</td></tr></table>
<table><tr id="tpl"><td field="StockoutNO"></td><td>模板</td></tr></table></body></html>)";
  const json::value sql("select StockoutID, StockoutNO from g_stock_stockout order by StockoutID");
  using htmlayout::db_list_behavior;
  using htmlayout::dom::same_as_clone_of;
  Load(page);
  const element tpl = E("#tpl");
  EXPECT_EQ(db_list_behavior::TemplateCellHolds(E("#l"), tpl), 0u) << "no fill yet";
  ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true));
  const element list = E("#l");
  ASSERT_EQ(list.children_count(), 41u);
  ASSERT_TRUE(list.child(40).kids_pending());
  const element model = tpl.clone();  // the cells as the fill left them, its marks on
  const unsigned held = db_list_behavior::TemplateCellHolds(list, tpl);
  EXPECT_EQ(held, 1u);
  for (unsigned i = 0; i < 2; ++i) {
    EXPECT_FALSE(same_as_clone_of(tpl.child(i), model.child(i), {})) << i;
    EXPECT_TRUE(same_as_clone_of(tpl.child(i), model.child(i), {}, held)) << i;
  }
  {
    const element outside = tpl.child(1);
    EXPECT_FALSE(same_as_clone_of(tpl.child(1), model.child(1), {}, held)) << "a handle held outside still counts";
  }
  EXPECT_EQ(db_list_behavior::TemplateCellHolds(list, model), 0u) << "another row than the rows' template";
  EXPECT_EQ(db_list_behavior::TemplateCellHolds(list, element()), 0u);
  // a cell added to the template after the fill: the rows keep none on it
  tpl.append(element::create(*tpl.document(), L"td", L"新"));
  EXPECT_EQ(db_list_behavior::TemplateCellHolds(list, tpl), 0u);
  tpl.child(2).destroy();
  EXPECT_EQ(db_list_behavior::TemplateCellHolds(list, tpl), 1u);
  while (list.children_count() > 1) list.child(1).destroy();
  EXPECT_EQ(db_list_behavior::TemplateCellHolds(list, tpl), 0u) << "the rows gone";
  for (unsigned i = 0; i < 2; ++i) EXPECT_TRUE(same_as_clone_of(tpl.child(i), model.child(i), {})) << i;
}

// A name given twice is found where it comes first: the reply's first column of that
// name fills the cell, and of two cells naming one field the first takes the text, on
// the first fill and on the next, whose rows are taken back; with a few columns and
// with many (names looked up otherwise past a few).
TEST_F(DbListFill, ANameGivenTwiceIsFoundWhereItComesFirst) {
  AddGoods(3);
  for (const int extra : {0, 10}) {
    SCOPED_TRACE(extra);
    std::string header, cells, columns;
    for (int i = 0; i < extra; ++i) {
      const std::string n = std::to_string(i);
      header += "<td>P" + n + "</td>";
      cells += "<td field=\"P" + n + "\"></td>";
      columns += ", 'p" + n + "' as P" + n;
    }
    Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>名称</td><td>又编号</td>)" + header + R"(</tr></table>
<table><tr id="tpl"><td field="GoodsNO"></td><td field="GoodsName">?</td><td field="GoodsNO">留</td>)" + cells +
         R"(</tr></table></body></html>)");
    const json::value sql("select GoodsID, 'first' || GoodsNO as GoodsNO, GoodsName, 'second' as GoodsNO" + columns +
                          " from g_goods_goodslist order by GoodsID");
    for (int bind = 0; bind < 2; ++bind) {
      ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true)) << bind;
      const element list = E("#l");
      ASSERT_EQ(list.children_count(), 4u);
      for (unsigned r = 1; r <= 3; ++r) {
        const element row = list.child(r);
        ASSERT_EQ(row.children_count(), 3u + extra);
        EXPECT_EQ(row.child(0).text(), L"firstG" + std::to_wstring(r)) << bind << "," << r;
        EXPECT_EQ(row.child(1).text(), L"货品" + std::to_wstring(r));
        EXPECT_EQ(row.child(2).text(), L"留") << "the second cell of the name keeps its template's text";
        for (int i = 0; i < extra; ++i) EXPECT_EQ(row.child(3 + i).text(), L"p" + std::to_wstring(i)) << i;
      }
    }
  }
}

// The header and template cells a fill marks with their columns' types are the td cells
// naming a field at any level of the template, whatever else its cells hold: a th naming
// one is no column's, and a cell holding elements is marked as a bare one, on every bind.
TEST_F(DbListFill, TheTypeMarksGoToTheTdCellsNamingAFieldWhateverTheCellsHold) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status) values ('CK1', 1), ('CK2', 0)");
  struct Case {
    const char* cells;     // the template's
    const wchar_t* marks;  // of the header's cells, then the template's: "-" for none
  };
  const Case cases[] = {
      {R"(<td field="StockoutNO"></td><td field="Status">?</td><td>说明</td>)", L"string integer - string integer -"},
      {R"(<th field="StockoutNO"></th><td field="Status"></td><td>说明</td>)", L"- integer - - integer -"},
      {R"(<td field="StockoutNO"><b>单</b>号</td><td field="Status"></td><td>说明</td>)",
       L"string integer - string integer -"},
      // (the bound cells come first)
      {R"(<td field="StockoutNO"></td><td><span>状态</span></td><td field="Status"></td>)",
       L"string integer - string integer -"},
      {R"(<td field="Status"></td><td field="StockoutNO"></td><td field="Status">又</td>)",
       L"integer string - integer string -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    Load(std::string(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>a</td><td>b</td><td>c</td></tr></table><table><tr id="tpl">)") +
         c.cells + "</tr></table></body></html>");
    for (int bind = 0; bind < 2; ++bind) {
      ASSERT_EQ(Call("#l", "xbind",
                     {json::value("select StockoutID, StockoutNO, Status from g_stock_stockout order by StockoutID"),
                      json::value("")}),
                json::value(true));
      std::wstring marks;
      for (const element& row : {E("#l").child(0), E("#tpl")})
        for (unsigned i = 0; i < row.children_count(); ++i)
          marks += (marks.empty() ? L"" : L" ") + row.child(i).get_attribute(L"data_type", L"-");
      EXPECT_EQ(marks, c.marks) << bind;
    }
  }
}

// The transforms a fill uses are those in force and named then: a transform registered
// again, a list naming another column, or one dropped from the registry, changes the
// next bind of the same statement.
TEST_F(DbListFill, EachBindTakesTheTransformsInForceThen) {
  AddGoods(1);
  using Fn = FieldTransformFn;
  static const Fn kA = [](const wchar_t* v, const char* column, int, TransformRowRecord*, int, wchar_t**) {
    return column ? L"A:" + std::wstring(v ? v : L"") : std::wstring();
  };
  static const Fn kB = [](const wchar_t* v, const char* column, int, TransformRowRecord*, int, wchar_t**) {
    return column ? L"B:" + std::wstring(v ? v : L"") : std::wstring();
  };
  struct Step {
    Fn registered;  // null: dropped
    const char* list;
    const wchar_t *goodsNo, *name2;
  };
  const Step steps[] = {
      {kA, "(GoodsName2,qv_test_case)", L"G1", L"A:货"},
      {kA, "(GoodsName2,qv_test_case)", L"G1", L"A:货"},
      {kB, "(GoodsName2,qv_test_case)", L"G1", L"B:货"},
      {kB, "(GoodsNO,qv_test_case)", L"B:G1", L"货"},
      {nullptr, "(GoodsNO,qv_test_case)", L"G1", L"货"},
  };
  db_.Exec("update g_goods_goodslist set GoodsName2 = '货'");
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>简称</td></tr></table>
<table><tr id="tpl"><td field="GoodsNO"></td><td field="GoodsName2"></td></tr></table></body></html>)");
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    if (s.registered)
      RegisterFieldTransform("qv_test_case", s.registered);
    else
      UnregisterFieldTransform("qv_test_case");
    ASSERT_EQ(Call("#l", "xbind",
                   {json::value("select GoodsID, GoodsNO, GoodsName2 from g_goods_goodslist"), json::value(s.list)}),
              json::value(true))
        << i;
    EXPECT_EQ(CellText(E("#l").child(1), "GoodsNO"), s.goodsNo) << i;
    EXPECT_EQ(CellText(E("#l").child(1), "GoodsName2"), s.name2) << i;
  }
}

// A cell's hooks follow its own style: rows alike but for one that its row's id styles
// run the hook for that one only, bound first, in the middle or last, and again on a
// page bound into the same rows.
TEST_F(DbListFill, ACellRunsTheHooksItsOwnRowsStyleNames) {
  AddGoods(4);
  static std::vector<std::wstring> marked;
  marked.clear();
  RegisterNamedFunction("qv_test_mark", [](const element& he, const std::string&, void*) {
    marked.push_back(he.parent().get_attribute(L"rec_id", L""));
    he.set_attribute(L"marked", L"");
  });
  Load(
      R"(<html><head><style>tr[rec_id="3"] > td[field=GoodsNO] { -after-bind: qv_test_mark }</style>
</head><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>简称</td></tr></table>
<table><tr id="tpl"><td field="GoodsNO"></td><td field="GoodsName"></td></tr></table></body></html>)");
  const char* orders[] = {"GoodsID", "GoodsID desc", "GoodsID<>3, GoodsID", "GoodsID=3, GoodsID"};
  for (const char* order : orders) {
    marked.clear();
    ASSERT_EQ(Call("#l", "bind", {json::value(std::string("select GoodsID, GoodsNO, GoodsName from g_goods_goodslist "
                                                          "order by ") + order)}),
              json::value(true))
        << order;
    element list = E("#l");
    ASSERT_EQ(list.children_count(), 5u) << order;
    EXPECT_EQ(marked, std::vector<std::wstring>{L"3"}) << order;
    for (unsigned i = 1; i < 5; ++i) {
      const element row = list.child(i);
      EXPECT_EQ(row.child(0).has_attribute(L"marked"), row.get_attribute(L"rec_id", L"") == L"3")
          << order << " row " << i;
    }
  }
}

// Rows name their hooks by their own style too: one row whose id styles other hooks than
// its neighbours' runs those, first, in the middle or last, and the rows after it go back
// to theirs.
TEST_F(DbListFill, ARowRunsTheHooksItsOwnStyleNames) {
  AddGoods(4);
  static std::vector<std::wstring> ran;
  RegisterNamedFunction("qv_test_a", [](const element& he, const std::string&, void*) {
    ran.push_back(L"a" + he.get_attribute(L"rec_id", L""));
  });
  RegisterNamedFunction("qv_test_b", [](const element& he, const std::string&, void*) {
    ran.push_back(L"b" + he.get_attribute(L"rec_id", L""));
  });
  Load(
      R"(<html><head><style>#l tr[rec_id] { -after-bind: qv_test_a } #l tr[rec_id="3"] { -after-bind: qv_test_b }</style>
</head><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td></tr></table>
<table><tr id="tpl"><td field="GoodsNO"></td></tr></table></body></html>)");
  const char* orders[] = {"GoodsID", "GoodsID=3 desc, GoodsID", "GoodsID<>3, GoodsID"};
  for (const char* order : orders) {
    ran.clear();
    ASSERT_EQ(Call("#l", "bind", {json::value(std::string("select GoodsID, GoodsNO from g_goods_goodslist order by ") +
                                              order)}),
              json::value(true))
        << order;
    std::vector<std::wstring> want;
    const element list = E("#l");
    for (unsigned i = 1; i < list.children_count(); ++i) {
      const std::wstring id = list.child(i).get_attribute(L"rec_id", L"");
      want.push_back((id == L"3" ? L"b" : L"a") + id);
    }
    EXPECT_EQ(ran, want) << order;
  }
}

TEST_F(DbListFill, MissingColumnReportsTheErrorAndKeepsWhatWasFilled) {
  AddGoods(2);
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>说明</td></tr></table>
<table><tr id="tpl"><td field="GoodsNO"></td><td field="NoSuchColumn"></td></tr></table></body></html>)");
  json::value r =
      Call("#l", "bind", {json::value("select GoodsID, GoodsNO from g_goods_goodslist order by GoodsID")});
  ASSERT_TRUE(r.is_map());
  EXPECT_EQ(r.get_item("code"),
            json::value(db::ErrorCode(soci::soci_error("Column 'NoSuchColumn' not found"))));
  EXPECT_NE(r.get_item("error").to_string().find(L"NoSuchColumn"), std::wstring::npos);
  element list = E("#l");
  ASSERT_EQ(list.children_count(), 2u);
  EXPECT_EQ(CellText(list.child(1), "GoodsNO"), L"G1");
}

TEST_F(DbListFill, TypedKeywordTravelsOnlyAsABoundValue) {
  AddGoods(1);
  db_.Exec(
      "insert into g_goods_goodslist(GoodsNO, GoodsName, ClassID) values"
      "('X1', 'a''b%c_d\\e--f;g', 1), ('X2', 'a''bZcYd\\e--f;g', 1), ('X3', 'A''B%C_D\\E--F;G', 2)");
  Load(R"(<html><body><input id="kw" type="text">
<table class="listview" id="goods" fixedrows="1" page_size="20"></table></body></html>)");
  const std::wstring typed = L"'b%c_d\\e--f;";
  in::TypeText(E("#kw"), typed);
  db::SqlFilter filter;
  filter.AddContains("g.GoodsName", "kw", E("#kw").get_value().to_utf8()).AddIdList("g.ClassID", {1});
  ClearRequests();
  EXPECT_EQ(Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist_byclass"), filter.ToValue()}),
            json::value(true));
  element list = E("#goods");
  ASSERT_EQ(list.children_count(), 2u);
  EXPECT_EQ(CellText(list.child(1), "GoodsNO"), L"X1");
  int checked = 0;
  for (const auto& q : Requests()) {
    if (q.sql.find("g_goods_goodslist") == std::string::npos) continue;
    ++checked;
    EXPECT_EQ(q.sql.find("d\\e"), std::string::npos) << q.sql;
    EXPECT_NE(q.sql.find("g.GoodsName like :kw and g.ClassID in (1)"), std::string::npos) << q.sql;
    EXPECT_EQ(q.UseTexts(), (std::vector<std::string>{"kw=1:%'b\\%c\\_d\\\\e--f;%"}));
  }
  EXPECT_EQ(checked, 2) << "the count and the page";

  // Code text with a quote is refused before anything is sent; the list stays.
  ClearRequests();
  json::value r =
      Call("#goods", "page_bind",
           {json::value("goods_mgr__all_goodslist_byclass"), json::value(" and GoodsName like '%a%'")});
  ASSERT_TRUE(r.is_map());
  EXPECT_EQ(r.get_item("code"), json::value(41));
  EXPECT_FALSE(r.get_item("error").to_string().empty());
  EXPECT_TRUE(Sql().empty());
  EXPECT_EQ(list.children_count(), 2u);
  ClearRequests();
  Call("#goods", "refresh");
  EXPECT_EQ(list.children_count(), 2u) << "the refused bind left the query as it was";
}

TEST_F(DbListFill, LostConnectionRepeatsCountAndFillOnce) {
  AddGoods(30);
  Load(
      R"(<html><body><table class="listview" id="goods" fixedrows="1" page_size="20"></table></body></html>)");
  int countDrops = 1, fillDrops = 1;
  DropWhen([&](const std::string& sql) {
    if (sql.rfind("SELECT COUNT(*)", 0) == 0 && countDrops > 0) return countDrops-- > 0;
    if (sql.find(" LIMIT 20") != std::string::npos && fillDrops > 0) return fillDrops-- > 0;
    return false;
  });
  EXPECT_EQ(Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")}), json::value(true));
  EXPECT_EQ(peer_->ConnectionCount(), 3u);  // the login and one reconnection per lost reply
  EXPECT_EQ(E("#goods").children_count(), 21u);
  const auto sql = Sql();
  ASSERT_EQ(sql.size(), 4u);
  EXPECT_EQ(sql[0], sql[1]);
  EXPECT_EQ(sql[2], sql[3]);

  // Lost twice: one repeat only, then the error.
  DropWhen([](const std::string& sql) { return sql.rfind("SELECT COUNT(*)", 0) == 0; });
  json::value r = Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")});
  ASSERT_TRUE(r.is_map());
  EXPECT_TRUE(db::IsConnectionLost(r.get_item("code").get(0)));
  EXPECT_EQ(E("#goods").children_count(), 21u) << "a failed count leaves the rows";
}

TEST_F(DbListFill, FailedReconnectionShowsItsMessage) {
  AddGoods(3);
  Load(
      R"(<html><body><table class="listview" id="goods" fixedrows="1" page_size="20"></table></body></html>)");
  DropWhen([](const std::string&) { return true; });
  peer_.reset();  // the server is gone: the reconnection cannot log in
  ScriptedResponder responder;
  responder.ExpectMessageBox(win::IDOK).Text(L"连接数据库失败");
  json::value r = Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")});
  ASSERT_TRUE(r.is_map());
  EXPECT_TRUE(db::IsConnectionLost(r.get_item("code").get(0)));
  EXPECT_EQ(responder.PendingSteps(), 0u);
}

// What a transform or an after-bind handler reads from the row, as text: each read
// gives its value or the kind of its failure.
template <typename F>
std::wstring Read(F f) {
  try {
    return f();
  } catch (const std::bad_cast&) {
    return L"cast";
  } catch (const std::exception&) {
    return L"error";
  }
}

std::wstring RowReads(const TransformRowRecord* row) {
  std::wstring out;
  for (const char* c : {"ID", "Name", "Amount", "Big", "Flag", "Nothing"}) {
    out += qv::Utf8ToWide(c) + L":" + Read([&] { return std::to_wstring(GetTransformRowInt(c, row)); }) +
           L"/" + Read([&] { return std::to_wstring(GetTransformRowInt64(c, row)); }) + L"/" +
           Read([&] { return GetTransformRowDecimal(c, row).ToWString(0); }) + L"/" +
           Read([&] { return GetTransformRowText(c, row); }) + L";";
  }
  return out;
}

std::wstring ReadingTransform(const wchar_t* value, const char* column, int type, TransformRowRecord* row,
                              int, wchar_t**) {
  if (!column) return {};
  return std::wstring(value ? value : L"(null)") + L"|" + std::to_wstring(type) + L"|" + RowReads(row);
}

// Every cell text, mark and row attribute of lists filled with transforms, read-back
// handlers, null cells, zero dates and each type of column, as the fill has always
// made them.
TEST_F(DbListFill, FillsTheSameCellsAndAttributes) {
  db_.Exec(
      "create table t_mix(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Amount DECIMAL(12,4), Ratio DOUBLE,"
      " Big BIGINT, Made DATETIME, Flag INT, TradeFrom VARCHAR(10));"
      "insert into t_mix values(1, '甲货', 12.5, 0.25, 9000000000, '2026-03-04 05:06:07', 1, '2'),"
      "(2, null, null, null, null, null, null, null),"
      "(3, '', -0.5, -1e10, -7, '0000-00-00 00:00:00', 0, 'x5')");
  AddGoods(3);
  db_.Exec("update g_goods_goodslist set FlagID = 7, bMultiSpec = 1 where GoodsID = 2");
  RegisterFieldTransform("qv_test_reads", &ReadingTransform);
  RegisterNamedFunction("qv_test_row_reads", [](const element& he, const std::string& field, void* row) {
    he.set_attribute(L"reads",
                     qv::Utf8ToWide(field) + L"=" + RowReads(static_cast<TransformRowRecord*>(row)));
  });
  Load(
      R"(<html><head><style>#tpl td.r { -after-bind: qv_test_row_reads } #tpl { -after-bind: qv_test_row_reads }</style>
</head><body><table class="listview" id="mix" fixedrows="1" row_template="#tpl">
<tr class="header"><td>a</td><td>b</td><td>c</td><td>d</td><td>e</td><td>f</td><td>g</td></tr></table>
<table><tr id="tpl"><td field="Name" class="r"></td><td field="Amount"></td><td field="Ratio"></td>
<td field="Big"></td><td field="Made" class="r"></td><td field="Flag"></td><td field="TradeFrom"></td></tr></table>
<table class="listview" id="goods" fixedrows="1" reverse_order force_speed_up></table>
<table class="listview" id="out" fixedrows="1"></table></body></html>)");
  EXPECT_EQ(
      Call("#mix", "xbind",
           {json::value("select ID, Name, Amount, Ratio, Big, Made, Flag, TradeFrom from t_mix order by ID"),
            json::value("(Name,qv_test_reads)(Amount,qv_test_reads)(Flag,yesno)(Big,qv_test_reads)")}),
      json::value(true));
  EXPECT_EQ(Call("#goods", "bind", {json::value("goods_mgr__all_goodslist")}), json::value(true));
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime, Remark) values"
      "('CK1', 1, 2, '2026-03-04 05:06:07', 'first'), ('CK2', 0, 3, '0000-00-00 00:00:00', null)");
  EXPECT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  EXPECT_EQ(
      E("#mix").html(),
      LR"html(<table class="listview" id="mix" fixedrows="1" row_template="#tpl" selected_count_value="0"><tr class="header"><td first="" hf="Name" data_type="string">a</td><td hf="Amount" data_type="float">b</td><td hf="Ratio" data_type="float">c</td><td hf="Big" data_type="integer" transform="">d</td><td hf="Made" data_type="string">e</td><td hf="Flag" data_type="integer" transform="">f</td><td hf="TradeFrom" data_type="string">g</td></tr><tr id="tpl" rec_id="1" reads="=ID:1/cast/cast/cast;Name:cast/cast/cast/甲货;Amount:cast/cast/12.5/cast;Big:cast/9000000000/cast/cast;Flag:1/cast/cast/cast;Nothing:error/error/error/error;"><td field="Name" class="r" first="" data_type="string" reads="Name=ID:1/cast/cast/cast;Name:cast/cast/cast/甲货;Amount:cast/cast/12.5/cast;Big:cast/9000000000/cast/cast;Flag:1/cast/cast/cast;Nothing:error/error/error/error;">甲货|0|ID:1/cast/cast/cast;Name:cast/cast/cast/甲货;Amount:cast/cast/12.5/cast;Big:cast/9000000000/cast/cast;Flag:1/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Amount" data_type="float">12.5000|3|ID:1/cast/cast/cast;Name:cast/cast/cast/甲货;Amount:cast/cast/12.5/cast;Big:cast/9000000000/cast/cast;Flag:1/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Ratio" data_type="float">0.2500</td><td field="Big" data_type="integer" transform="">9000000000|6|ID:1/cast/cast/cast;Name:cast/cast/cast/甲货;Amount:cast/cast/12.5/cast;Big:cast/9000000000/cast/cast;Flag:1/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Made" class="r" data_type="string" reads="Made=ID:1/cast/cast/cast;Name:cast/cast/cast/甲货;Amount:cast/cast/12.5/cast;Big:cast/9000000000/cast/cast;Flag:1/cast/cast/cast;Nothing:error/error/error/error;">2026-03-04 05:06:07</td><td field="Flag" data_type="integer" transform="">是</td><td field="TradeFrom" data_type="string">2</td></tr><tr id="tpl" rec_id="2" reads="=ID:2/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/error/cast;Big:cast/error/cast/cast;Flag:error/cast/cast/cast;Nothing:error/error/error/error;"><td field="Name" class="r" first="" data_type="string">(null)|0|ID:2/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/error/cast;Big:cast/error/cast/cast;Flag:error/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Amount" data_type="float">(null)|3|ID:2/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/error/cast;Big:cast/error/cast/cast;Flag:error/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Ratio" data_type="float"></td><td field="Big" data_type="integer" transform="">(null)|6|ID:2/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/error/cast;Big:cast/error/cast/cast;Flag:error/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Made" class="r" data_type="string"></td><td field="Flag" data_type="integer" transform="">否</td><td field="TradeFrom" data_type="string"></td></tr><tr id="tpl" rec_id="3" reads="=ID:3/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/-0.5/cast;Big:cast/-7/cast/cast;Flag:0/cast/cast/cast;Nothing:error/error/error/error;"><td field="Name" class="r" first="" data_type="string" reads="Name=ID:3/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/-0.5/cast;Big:cast/-7/cast/cast;Flag:0/cast/cast/cast;Nothing:error/error/error/error;">|0|ID:3/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/-0.5/cast;Big:cast/-7/cast/cast;Flag:0/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Amount" data_type="float">-0.5000|3|ID:3/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/-0.5/cast;Big:cast/-7/cast/cast;Flag:0/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Ratio" data_type="float">-10000000000.0000</td><td field="Big" data_type="integer" transform="">-7|6|ID:3/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/-0.5/cast;Big:cast/-7/cast/cast;Flag:0/cast/cast/cast;Nothing:error/error/error/error;</td><td field="Made" class="r" data_type="string" reads="Made=ID:3/cast/cast/cast;Name:cast/cast/cast/;Amount:cast/cast/-0.5/cast;Big:cast/-7/cast/cast;Flag:0/cast/cast/cast;Nothing:error/error/error/error;">无</td><td field="Flag" data_type="integer" transform="">否</td><td field="TradeFrom" data_type="string">x5</td></tr></table>)html");
  EXPECT_EQ(
      E("#goods").html(),
      LR"html(<table class="listview" id="goods" fixedrows="1" reverse_order="" force_speed_up="" selected_count_value="0"><tr class="header"><td hf="GoodsNO" data_type="string">货品编号</td><td hf="GoodsName" data_type="string">货品名称</td><td hf="ClassName" data_type="string">类别</td><td hf="Brand" data_type="string">品牌</td><td hf="bMultiSpec" data_type="integer" transform="">多规格</td><td hf="PriceDetail" data_type="float">价格</td><td hf="PricePurchase" data_type="float">标准采购价</td><td hf="GoodsName2" hidden="" data_type="string">货品简称</td><td hf="PriceWholesale" hidden="" data_type="float">批发价</td><td hf="PriceMember" hidden="" data_type="float">会员价</td><td hf="PriceBottom" hidden="" data_type="float">最低售价</td><td hf="Origin" hidden="" data_type="string">产地</td><td hf="Weight" hidden="" data_type="float">重量</td><td hf="Remark" hidden="" data_type="string">备注</td><td hf="NewTime" hidden="" data_type="string">创建时间</td><td hf="GWIDList" hidden="" data_type="string">出货仓库</td></tr><tr rec_id="3" data-flagid="0"><td field="GoodsNO" first="" data_type="string"> <text>G3</text></td><td field="GoodsName" data_type="string"> <text>货品3</text></td><td field="ClassName" data_type="string"> <text>服装</text></td><td field="Brand" data_type="string"> <text>品牌A</text></td><td field="bMultiSpec" data_type="integer" transform=""> <text>否</text></td><td field="PriceDetail" data_type="float"> <text>3.5000</text></td><td field="PricePurchase" data_type="float"> <text>0.0000</text></td><td field="GoodsName2" hidden="" data_type="string"> <text></text></td><td field="PriceWholesale" hidden="" data_type="float"> <text>0.0000</text></td><td field="PriceMember" hidden="" data_type="float"> <text>0.0000</text></td><td field="PriceBottom" hidden="" data_type="float"> <text>0.0000</text></td><td field="Origin" hidden="" data_type="string"> <text></text></td><td field="Weight" hidden="" data_type="float"> <text>0.0000</text></td><td field="Remark" hidden="" data_type="string"> <text></text></td><td field="NewTime" hidden="" data_type="string"> <text>2026-01-02 03:04:05</text></td><td field="GWIDList" hidden="" data_type="string"> <text></text></td></tr><tr rec_id="2" data-flagid="7"><td field="GoodsNO" first="" data_type="string"> <text>G2</text></td><td field="GoodsName" data_type="string"> <text>货品2</text></td><td field="ClassName" data_type="string"> <text>服装</text></td><td field="Brand" data_type="string"> <text>品牌A</text></td><td field="bMultiSpec" data_type="integer" transform=""> <text>是</text></td><td field="PriceDetail" data_type="float"> <text>2.5000</text></td><td field="PricePurchase" data_type="float"> <text>0.0000</text></td><td field="GoodsName2" hidden="" data_type="string"> <text></text></td><td field="PriceWholesale" hidden="" data_type="float"> <text>0.0000</text></td><td field="PriceMember" hidden="" data_type="float"> <text>0.0000</text></td><td field="PriceBottom" hidden="" data_type="float"> <text>0.0000</text></td><td field="Origin" hidden="" data_type="string"> <text></text></td><td field="Weight" hidden="" data_type="float"> <text>0.0000</text></td><td field="Remark" hidden="" data_type="string"> <text></text></td><td field="NewTime" hidden="" data_type="string"> <text>2026-01-02 03:04:05</text></td><td field="GWIDList" hidden="" data_type="string"> <text></text></td></tr><tr rec_id="1" data-flagid="0"><td field="GoodsNO" first="" data_type="string"> <text>G1</text></td><td field="GoodsName" data_type="string"> <text>货品1</text></td><td field="ClassName" data_type="string"> <text>服装</text></td><td field="Brand" data_type="string"> <text>品牌A</text></td><td field="bMultiSpec" data_type="integer" transform=""> <text>否</text></td><td field="PriceDetail" data_type="float"> <text>1.5000</text></td><td field="PricePurchase" data_type="float"> <text>0.0000</text></td><td field="GoodsName2" hidden="" data_type="string"> <text></text></td><td field="PriceWholesale" hidden="" data_type="float"> <text>0.0000</text></td><td field="PriceMember" hidden="" data_type="float"> <text>0.0000</text></td><td field="PriceBottom" hidden="" data_type="float"> <text>0.0000</text></td><td field="Origin" hidden="" data_type="string"> <text></text></td><td field="Weight" hidden="" data_type="float"> <text>0.0000</text></td><td field="Remark" hidden="" data_type="string"> <text></text></td><td field="NewTime" hidden="" data_type="string"> <text>2026-01-02 03:04:05</text></td><td field="GWIDList" hidden="" data_type="string"> <text></text></td></tr></table>)html");
  EXPECT_EQ(
      E("#out").html(),
      LR"html(<table class="listview" id="out" fixedrows="1" selected_count_value="0"><tr class="header"><td hf="StockoutNO" data_type="string">出库单号</td><td hf="WarehouseID" data_type="integer">仓库</td><td hf="Status" data_type="integer">当前状态</td><td hf="OperatorID" data_type="integer">经办人</td><td hf="CHKOperatorID" data_type="integer">审核人</td><td hf="CreateTime" data_type="string">出库时间</td><td hf="OperationType" data_type="integer">出库类型</td><td hf="TheCause" data_type="string">出库原因</td><td hf="Remark" data_type="string">备注</td></tr><tr rec_id="1" data-status="1" data-operationtype="2"><td field="StockoutNO" first="" data_type="string">CK1</td><td field="WarehouseID" data_type="integer">0</td><td field="Status" data_type="integer">1</td><td field="OperatorID" data_type="integer">0</td><td field="CHKOperatorID" data_type="integer">0</td><td field="CreateTime" data_type="string">2026-03-04 05:06:07</td><td field="OperationType" data_type="integer">2</td><td field="TheCause" data_type="string"></td><td field="Remark" data_type="string">first</td></tr><tr rec_id="2" data-status="0" data-operationtype="3"><td field="StockoutNO" first="" data_type="string">CK2</td><td field="WarehouseID" data_type="integer">0</td><td field="Status" data_type="integer">0</td><td field="OperatorID" data_type="integer">0</td><td field="CHKOperatorID" data_type="integer">0</td><td field="CreateTime" data_type="string">无</td><td field="OperationType" data_type="integer">3</td><td field="TheCause" data_type="string"></td><td field="Remark" data_type="string"></td></tr></table>)html");
}

// A template row that already names the row's id or one of its data keeps one attribute
// of each name, holding this row's value, on a fresh page and on a rebind alike.
// The stock-out list's page: `sheet` in its head, when given, and the template row's
// attributes `templAttrs`.
std::string StockoutPage(const std::string& sheet, const std::string& templAttrs) {
  return std::string("<html>") + (sheet.empty() ? "" : "<head><style>" + sheet + "</style></head>") +
         R"(<body><table class="listview" id="out" fixedrows="1" row_template="#tpl">)"
         R"(<tr class="header"><td>a</td></tr></table><table><tr id="tpl" )" +
         templAttrs +
         R"(><td field="StockoutNO"></td><td field="WarehouseID"></td><td field="Status"></td>)"
         R"(<td field="OperatorID"></td><td field="CHKOperatorID"></td><td field="CreateTime"></td>)"
         R"(<td field="OperationType"></td><td field="TheCause"></td><td field="Remark"></td></tr></table>)"
         R"(</body></html>)";
}

TEST_F(DbListFill, ATemplateNamingTheRowDataGetsNoSecondAttribute) {
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime) values"
      "('CK1', 1, 2, '2026-03-04 05:06:07'), ('CK2', 0, 3, '2026-03-05 05:06:07')");
  struct Case {
    const char* name;
    const char* templAttrs;
  };
  const Case cases[] = {
      {"id", R"(rec_id="tpl")"},
      {"data", R"(data-status="old")"},
      {"both, other case", R"(data-OperationType="9" REC_ID="tpl")"},
  };
  for (const Case& c : cases) {
    Load(StockoutPage("", c.templAttrs));
    // the third bind takes back rows that hold the second's data, which changed since
    for (int bind = 0; bind < 3; ++bind) {
      if (bind == 2) db_.Exec("update g_stock_stockout set Status = Status + 40, OperationType = OperationType + 10");
      const std::wstring more = bind == 2 ? L"4" : L"", moreType = bind == 2 ? L"1" : L"";
      ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true)) << c.name;
      const element list = E("#out");
      ASSERT_EQ(list.children_count(), 3u) << c.name;
      for (unsigned i = 1; i < 3; ++i) {
        const element row = list.child(i);
        std::map<std::wstring, int> seen;
        for (unsigned a = 0; a < row.attribute_count(); ++a) ++seen[row.attribute_name(a)];
        for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << c.name << " " << qv::WideToUtf8(name);
        EXPECT_EQ(row.get_attribute(L"rec_id", L""), i == 1 ? L"2" : L"1") << c.name;
        EXPECT_EQ(row.get_attribute(L"data-status", L""), more + (i == 1 ? L"0" : L"1")) << c.name << " " << bind;
        EXPECT_EQ(row.get_attribute(L"data-operationtype", L""), moreType + (i == 1 ? L"3" : L"2"))
            << c.name << " " << bind;
      }
    }
    db_.Exec("update g_stock_stockout set Status = Status - 40, OperationType = OperationType - 10");
  }
}

// A page's row data that no rule reads is kept in the reply until something reads it:
// every row shows the values the statement gave, read by a row hook as each row is made,
// by the program after the bind, in the markup, by a sheet's rule reading one of the
// names, and again after a rebind that takes the rows back with changed data.
TEST_F(DbListFill, RowDataLeftInTheReplyReadsAsTheStatementGaveIt) {
  std::string values;
  for (int i = 1; i <= 30; ++i)
    values += std::string(values.empty() ? "" : ",") + "('CK" + std::to_string(i) + "', " + std::to_string(i % 4) +
              ", " + std::to_string(i % 3 + 1) + ", '2026-03-04 05:06:07')";
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime) values" + values);
  RegisterNamedFunction("qv_test_seen_status", [](const element& he, const std::string&, void*) {
    he.set_attribute(L"seen", he.get_attribute(L"data-status", L"?"));
  });
  const struct {
    const char* name;
    const char* sheet;
    bool hooked;
  } cases[] = {
      {"no rule reads them", "", false},
      {"a row hook reads the status as each row is made", "#tpl { -after-bind: qv_test_seen_status }", true},
      {"a rule reads the status", "tr[data-status='1'] > td { color: red }", false},
  };
  auto expect_rows = [&](const char* name, int add) {
    const element list = E("#out");
    ASSERT_EQ(list.children_count(), 31u) << name;
    for (unsigned r = 1; r <= 30; ++r) {
      const element row = list.child(r);
      const int i = int(r);  // one time for all: in the order made
      const std::wstring status = std::to_wstring(i % 4 + add), type = std::to_wstring(i % 3 + 1 + add);
      EXPECT_EQ(row.get_attribute(L"rec_id", L""), std::to_wstring(i)) << name;
      EXPECT_EQ(row.get_attribute(L"data-operationtype", L"?"), type) << name << " row " << r;
      EXPECT_EQ(row.get_attribute(L"data-status", L"?"), status) << name << " row " << r;
      const std::wstring html = row.html();
      EXPECT_NE(html.find(L"data-status=\"" + status + L"\" data-operationtype=\"" + type + L"\""), std::wstring::npos)
          << name << " " << qv::WideToUtf8(html.substr(0, 200));
    }
  };
  for (const auto& c : cases) {
    Load(StockoutPage(c.sheet, ""));
    ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true)) << c.name;
    const element list = E("#out");
    if (c.hooked) {
      for (unsigned r = 1; r <= 30; ++r)
        EXPECT_EQ(list.child(r).get_attribute(L"seen", L""), std::to_wstring(r % 4)) << c.name << " " << r;
    }
    if (std::string(c.sheet).find("color") != std::string::npos) {
      for (unsigned r = 1; r <= 30; ++r)
        EXPECT_EQ(list.child(r).child(0).get_style_attribute(L"color") == L"red", r % 4 == 1) << r;
    }
    expect_rows(c.name, 0);
    // the rows taken back by the next bind hold its data, not the last reply's
    db_.Exec("update g_stock_stockout set Status = Status + 10, OperationType = OperationType + 10");
    ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true)) << c.name;
    expect_rows(c.name, 10);
    db_.Exec("update g_stock_stockout set Status = Status - 10, OperationType = OperationType - 10");
  }
}

// A rebind makes its rows from the rows it replaces where it can: what the hooks, the
// user and the last page left on them must not show through.
TEST_F(DbListFill, RebindShowsWhatAFreshPageShows) {
  db_.Exec(
      "create table t_re(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT);"
      "insert into t_re values(1, '甲', 1), (2, null, 0), (3, '丙', 1), (4, '丁', 0)");
  RegisterNamedFunction("qv_test_flag_mark", [](const element& he, const std::string&, void* row) {
    if (GetTransformRowInt("Flag", static_cast<TransformRowRecord*>(row)) == 1) {
      he.set_attribute(L"flagged", L"");
      he.set_style_attribute(L"background-color", L"red");
    }
  });
  RegisterNamedFunction("qv_test_icon", [](const element& he, const std::string&, void* row) {
    if (GetTransformRowInt("ID", static_cast<TransformRowRecord*>(row)) == 3)
      he.append(element::create(*he.document(), L"img", L""));
  });
  const std::string page =
      R"(<html><head><style>#tpl { -after-bind: qv_test_flag_mark } #tpl td.i { -after-bind: qv_test_icon }</style>
</head><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>a</td><td>b</td><td>c</td></tr></table>
<table><tr id="tpl"><td field="Name"></td><td field="Flag" class="i"></td><td>-</td></tr></table></body></html>)";
  const char* kAsc = "select ID, Name, Flag from t_re order by ID";
  const char* kDesc = "select ID, Name, Flag from t_re where ID > 1 order by ID desc";
  Load(page);
  ASSERT_EQ(Call("#l", "xbind", {json::value(kAsc), json::value("(Flag,yesno)")}), json::value(true));
  const std::wstring fresh = E("#l").html();

  Load(page);
  ASSERT_EQ(Call("#l", "xbind", {json::value(kDesc), json::value("(Flag,yesno)")}), json::value(true));
  element list = E("#l");
  ASSERT_EQ(list.children_count(), 4u);
  list.child(1).set_state(htmlayout::STATE_CHECKED);
  list.child(2).child(2).set_text(L"typed");
  const element held = list.child(3);  // a window keeps a row of the old page
  const std::wstring heldHtml = held.html();
  ASSERT_EQ(Call("#l", "xbind", {json::value(kAsc), json::value("(Flag,yesno)")}), json::value(true));
  EXPECT_EQ(list.html(), fresh);
  for (unsigned i = 1; i < list.children_count(); ++i) {
    EXPECT_EQ(list.child(i).get_state() & htmlayout::STATE_CHECKED, 0u) << i;
    EXPECT_NE(list.child(i), held) << i;
  }
  EXPECT_EQ(held.parent(), element());
  EXPECT_EQ(held.html(), heldHtml);

  // A bind that fails before its first row gives the page back untouched.
  ASSERT_NE(Call("#l", "xbind", {json::value("select ID, Name, Flag from no_such_table"), json::value("")}),
            json::value(true));
  EXPECT_EQ(list.html(), fresh);
}


// Rows taken back while their cells still wait keep their makers, made over for the new
// rows: each bind of the sequence (other rows, other order, more rows, fewer) shows what it
// shows on a page just opened, and a row a window holds shows the row of its own bind.
TEST_F(DbListFill, RowsTakenBackWaitingShowTheirNewRowsAndAHeldOneItsOwn) {
  db_.Exec(
      "create table t_rw(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT);"
      "insert into t_rw values(1, '甲', 1), (2, null, 0), (3, '丙', 2), (4, '丁', 0), (5, '戊', 1), (6, 'F', 2)");
  const std::string page =
      R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">)"
      R"(<tr class="header"><td>a</td><td>b</td><td>c</td></tr></table>)"
      R"(<table><tr id="tpl"><td field="Name"></td><td field="Flag">-</td><td>k</td></tr></table></body></html>)";
  const char* binds[] = {
      "select ID, Name, Flag from t_rw where ID <= 3 order by ID",
      "select ID, Name, Flag from t_rw order by ID desc",
      "select ID, Name, Flag from t_rw where Flag > 0 order by Name",
      "select ID, Name, Flag from t_rw where ID in (2, 6) order by ID",
      "select ID, Name, Flag from t_rw order by ID",
  };
  auto freshRows = [&](const char* sql) {
    Load(page);
    EXPECT_EQ(Call("#l", "xbind", {json::value(sql), json::value("(Flag,yesno)")}), json::value(true));
    std::vector<std::wstring> rows;
    const element l = E("#l");
    for (unsigned r = 1; r < l.children_count(); ++r) rows.push_back(l.child(r).html());
    return rows;
  };
  std::vector<std::vector<std::wstring>> expected;
  for (const char* sql : binds) expected.push_back(freshRows(sql));

  Load(page);
  const element l = E("#l");
  element held;
  std::size_t heldBind = 0;
  for (std::size_t b = 0; b < std::size(binds); ++b) {
    SCOPED_TRACE(binds[b]);
    ASSERT_EQ(Call("#l", "xbind", {json::value(binds[b]), json::value("(Flag,yesno)")}), json::value(true));
    ASSERT_EQ(l.children_count(), expected[b].size() + 1);
    for (unsigned r = 1; r < l.children_count(); ++r) ASSERT_TRUE(l.child(r).kids_pending()) << r;
    if (b == 1) held = l.child(2), heldBind = b;  // not read: it waits as it is taken out
  }
  for (unsigned r = 1; r < l.children_count(); ++r) EXPECT_EQ(l.child(r).html(), expected.back()[r - 1]) << r;
  ASSERT_TRUE(held);
  EXPECT_FALSE(held.parent());
  EXPECT_EQ(held.html(), expected[heldBind][1]);
}

// A template whose cells name other fields since the last bind binds them, as a page just
// opened with that template does: the names read from its cells are not the last bind's.
TEST_F(DbListFill, ATemplatesCellsRenamedSinceTheLastBindBindTheirNewFields) {
  db_.Exec(
      "create table t_rn(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Code VARCHAR(20), Flag INT);"
      "insert into t_rn values(1, '甲', 'A1', 1), (2, '乙', 'B2', 0)");
  auto page = [](const char* first, const char* second) {
    return std::string(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpls > tr">)") +
           R"(<tr class="header"><td>a</td><td>b</td></tr></table><table id="tpls"><tr><td field=")" + first +
           R"("></td><td field=")" + second + R"("></td></tr></table></body></html>)";
  };
  const json::value sql("select ID, Name, Code, Flag from t_rn order by ID");
  const std::pair<const char*, const char*> names[] = {{"Name", "Code"}, {"Code", "Flag"}, {"Flag", "Name"}};
  Load(page("Name", "Code"));
  const std::unique_ptr<htmlayout::Document> kept = std::move(doc_);
  const element l = kept->root().find_first(L"#l");
  for (const auto& [first, second] : names) {
    SCOPED_TRACE(first);
    const element tpl = kept->root().find_first(L"#tpls > tr");
    tpl.child(0).set_attribute(L"field", qv::Utf8ToWide(first));
    tpl.child(1).set_attribute(L"field", qv::Utf8ToWide(second));
    json::value r;
    l.xcall("xbind", {sql, json::value("")}, &r);
    ASSERT_EQ(r, json::value(true));
    Load(page(first, second));
    ASSERT_EQ(Call("#l", "xbind", {sql, json::value("")}), json::value(true));
    ASSERT_EQ(l.children_count(), E("#l").children_count());
    for (unsigned i = 1; i < l.children_count(); ++i) EXPECT_EQ(l.child(i).text(), E("#l").child(i).text()) << i;
  }
}

// Rows whose cells wait and were then made by the view go back to the next fill with
// their cells, which the rows it makes next take: a rebind, a search, another page, each
// after the user typed into, marked or kept hold of cells shown, shows what the same bind
// on a page just opened shows, and a cell kept keeps what it had.
TEST_F(DbListFill, RowsMadeInViewAndTakenBackShowWhatAFreshPageShows) {
  std::string values;
  for (int i = 1; i <= 40; ++i)
    values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + ", 'N" + std::to_string(i) +
              "', " + std::to_string(i % 3) + ")";
  db_.Exec("create table t_tb(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT); insert into t_tb values" + values);
  const std::string page =
      R"(<html><head><style>table#l { height: 200px } td { height: 20px }</style></head><body>)"
      R"(<table class="listview" id="l" fixedrows="1" row_template="#tpls > tr">)"
      R"(<tr class="header"><td>a</td><td>b</td><td>c</td></tr></table>)"
      R"(<table id="tpls"><tr><td field="Name"></td><td field="Flag">-</td><td class="k"><b>k</b></td></tr>)"
      R"(</table></body></html>)";
  const char* kAll = "select ID, Name, Flag from t_tb order by ID";
  // The view's rows take the cells of the last rows taken back first: the edits are on
  // rows whose cells the next page's rows in view take.
  struct Step {
    const char* name;
    const char* sql;
    std::function<void(const element&)> edit;  // on the list shown before the bind
  } steps[] = {
      {"the same again", kAll, [](const element&) {}},
      {"after a cell was typed into", kAll, [](const element& l) {
         l.child(1).child(0).set_text(L"typed");
         l.child(36).child(0).set_text(L"typed");
       }},
      {"a search, after cells were marked",
       "select ID, Name, Flag from t_tb where Flag = 1 order by ID desc",
       [](const element& l) {
         l.child(13).child(1).set_attribute(L"mark", L"1");
         l.child(12).child(1).set_attribute(L"field", L"Name");
         l.child(11).child(2).set_attribute(L"class", L"sel");
         l.child(10).child(2).child(0).set_text(L"x");
         l.child(13).set_state(htmlayout::STATE_CHECKED);
       }},
      {"another page, after a cell was emptied", "select ID, Name, Flag from t_tb order by ID limit 10, 10",
       [](const element& l) { l.child(9).child(1).set_text(L""); }},
      {"more rows than shown", kAll, [](const element& l) { l.child(2).child(2).destroy(); }},
      {"the first page, after another page", "select ID, Name, Flag from t_tb order by ID limit 0, 10",
       [](const element&) {}},
  };
  auto bindShown = [](htmlayout::Document& doc, const char* sql) {
    json::value r;
    doc.root().find_first(L"#l").xcall("xbind", {json::value(sql), json::value("")}, &r);
    EXPECT_EQ(r, json::value(true)) << sql;
    doc.DoPostedEvents();
  };
  auto allHtml = [](const element& l) {
    std::wstring out;
    for (unsigned r = 0; r < l.children_count(); ++r) out += l.child(r).html() + L"\n";
    return out;
  };
  Load(page);
  const std::unique_ptr<htmlayout::Document> shown = std::move(doc_);
  const element l = shown->root().find_first(L"#l");
  bindShown(*shown, kAll);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_GT(l.children_count(), 3u);
    ASSERT_FALSE(l.child(1).kids_pending());  // made by the view
    // the first bind leaves the rows out of view waiting; each compare makes them all, so
    // from the second on the fill takes back more made rows than the view takes cells from
    if (&s == steps) {
      ASSERT_TRUE(l.child(l.children_count() - 1).kids_pending());
    }
    s.edit(l);
    const element kept = l.child(3).child(0);  // a window holds a cell of the page shown
    const std::wstring keptHtml = kept.html();
    bindShown(*shown, s.sql);
    Load(page);
    bindShown(*doc_, s.sql);
    EXPECT_EQ(allHtml(l), allHtml(E("#l")));
    EXPECT_EQ(kept.html(), keptHtml);
    EXPECT_FALSE(kept.parent());
  }
}

// A bind of the statement and values the list's last bind passed takes that bind's
// statement texts; another value, a value of another type, conditions in another order
// or a bind that counts where the last did not builds them again: every bind of a row in
// the sequence sends and shows what the same bind on a page just opened does. The pages
// just opened take the texts the pages before them built where their binds are the same,
// so they must tell the same values apart as one list does.
// Each status goes on the list as "<name>_value" and on the label the list names for it,
// the statuses every bind sets as any other.
TEST_F(DbListFill, EachStatusIsWrittenOnTheListAndShownOnItsLabel) {
  Load(R"(<html><body><span id="sc">-</span><span id="tc">-</span><span id="tp">-</span><span id="cp">-</span>)"
       R"(<span id="ot">-</span><table class="listview" id="l" selected_count="#sc" total_count="#tc" )"
       R"(total_page="#tp" current_page="#cp" other_status="#ot"></table><table class="listview" id="bare"></table>)"
       R"(</body></html>)");
  const std::pair<const char*, const char*> statuses[] = {{"selected_count", "#sc"},
                                                          {"total_count", "#tc"},
                                                          {"total_page", "#tp"},
                                                          {"current_page", "#cp"},
                                                          {"other_status", "#ot"}};
  int value = 7;
  for (const auto& [name, label] : statuses) {
    SCOPED_TRACE(name);
    const std::wstring attr = qv::Utf8ToWide(name) + L"_value";
    htmlayout::db_list_behavior::SetListStatus(E("#l"), name, value);
    EXPECT_EQ(E("#l").get_attribute(attr, L""), std::to_wstring(value));
    EXPECT_EQ(E(label).text(), std::to_wstring(value));
    htmlayout::db_list_behavior::SetListStatus(E("#l"), name, -value);
    EXPECT_EQ(E("#l").get_attribute(attr, L""), std::to_wstring(-value));
    EXPECT_EQ(E(label).text(), std::to_wstring(-value));
    // a list naming no label keeps the value alone
    htmlayout::db_list_behavior::SetListStatus(E("#bare"), name, value);
    EXPECT_EQ(E("#bare").get_attribute(attr, L""), std::to_wstring(value));
    ++value;
  }
}

// A bind of the statement and values its list's last bind passed keeps the list's query
// as set then, unless something set it otherwise since (an attach, a page bound on the
// server): the query is the bind's own, as an export and the next page read it.
TEST_F(DbListFill, ABindAgainAfterTheQueryWasSetOtherwiseTakesItsOwnQuery) {
  db_.Exec(
      "create table t_aq(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT);"
      "insert into t_aq values(1, '甲', 1), (2, '乙', 0), (3, '丙', 1)");
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>a</td><td>b</td></tr></table>
<table><tr id="tpl"><td field="Name"></td><td field="Flag"></td></tr></table></body></html>)");
  const json::value sql("select ID, Name, Flag from t_aq where ID > ? order by ID");
  const char* kOther = "select ID, Name, Flag from t_aq order by ID desc";
  struct Between {
    const char* name;
    std::function<void()> set;
  } between[] = {
      {"nothing", [] {}},
      {"an attach", [&] { Call("#l", "attach", {json::value(kOther)}); }},
      {"a page bound on the server", [&] { Call("#l", "new_page_bind", {json::value(kOther), json::value(9)}); }},
      {"a bind of other values", [&] { Call("#l", "xbind", {sql, json::value(""), json::value(2)}); }},
  };
  for (const Between& b : between) {
    SCOPED_TRACE(b.name);
    ASSERT_EQ(Call("#l", "xbind", {sql, json::value(""), json::value(1)}), json::value(true));
    b.set();
    ASSERT_EQ(Call("#l", "xbind", {sql, json::value(""), json::value(1)}), json::value(true));
    const auto* q = htmlayout::db_list_behavior::GetQueryParams(E("#l"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->statement, sql.to_utf8());
    ASSERT_EQ(q->values.size(), 1u);
    EXPECT_EQ(q->values[0], json::value(1));
    EXPECT_EQ(E("#l").children_count(), 3u);
  }
}

TEST_F(DbListFill, ABindAfterOtherValuesSendsAndShowsWhatAFreshPageDoes) {
  db_.Exec(
      "create table t_bv(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT);"
      "insert into t_bv values(1, '甲', 1), (2, '乙', 0), (3, '丙', 1), (4, '丁', 0)");
  const std::string page =
      R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl" page_size="20">
<tr class="header"><td>a</td><td>b</td></tr></table>
<table><tr id="tpl"><td field="Name"></td><td field="Flag"></td></tr></table></body></html>)";
  const json::value kByFilter("select ID, Name, Flag from t_bv where 1=1 $WHERE$ order by ID");
  const json::value kAbove("select ID, Name, Flag from t_bv where ID > ? order by ID");
  db::SqlFilter ids13, ids2, flagThenIds, idsThenFlag;
  ids13.AddIdList("ID", {1, 3});
  ids2.AddIdList("ID", {2});
  flagThenIds.AddEquals("Flag", "f", db::SqlValue(1)).AddIdList("ID", {1, 2, 3});
  idsThenFlag.AddIdList("ID", {1, 2, 3}).AddEquals("Flag", "f", db::SqlValue(1));
  struct Bind {
    const char* method;
    json::value statement, value;
  };
  const std::vector<Bind> binds = {
      {"bind", kByFilter, ids13.ToValue()},       {"bind", kByFilter, ids13.ToValue()},
      {"bind", kByFilter, ids2.ToValue()},        {"bind", kByFilter, flagThenIds.ToValue()},
      {"bind", kByFilter, idsThenFlag.ToValue()}, {"page_bind", kByFilter, idsThenFlag.ToValue()},
      {"bind", kByFilter, idsThenFlag.ToValue()}, {"bind", kAbove, json::value(2)},
      {"bind", kAbove, json::value(2.0)},         {"bind", kAbove, json::value(2)},
      {"bind", kAbove, json::value(3)},           {"bind", kByFilter, ids13.ToValue()},
  };
  auto sent = [&] {
    std::vector<std::string> out;
    for (const auto& q : Requests())
      if (q.sql.find("t_bv") != std::string::npos) {
        std::string uses;
        for (const std::string& u : q.UseTexts()) uses += u + ";";
        out.push_back(q.sql + " | " + uses);
      }
    return out;
  };
  // the rows and header: a paged bind's status marks stay on the table after it
  auto rows = [&] {
    std::wstring out;
    const element list = E("#l");
    for (unsigned i = 0; i < list.children_count(); ++i) out += list.child(i).html();
    return out;
  };
  std::vector<std::wstring> freshHtml;
  std::vector<std::vector<std::string>> freshSent;
  for (const Bind& b : binds) {
    Load(page);
    ClearRequests();
    ASSERT_EQ(Call("#l", b.method, {b.statement, b.value}), json::value(true));
    freshHtml.push_back(rows());
    freshSent.push_back(sent());
  }
  Load(page);
  for (std::size_t i = 0; i < binds.size(); ++i) {
    ClearRequests();
    ASSERT_EQ(Call("#l", binds[i].method, {binds[i].statement, binds[i].value}), json::value(true)) << i;
    EXPECT_EQ(sent(), freshSent[i]) << i;
    EXPECT_EQ(rows(), freshHtml[i]) << i;
  }
  EXPECT_NE(freshSent[3], freshSent[4]) << "the conditions' order is the text's";
  EXPECT_NE(freshSent[7], freshSent[8]) << "an int and a float are bound as their types";

  // A refused bind in between leaves the list's texts as they were for the next one.
  ASSERT_NE(Call("#l", "bind", {kByFilter, json::value(" and Name like '%a%'")}), json::value(true));
  ClearRequests();
  ASSERT_EQ(Call("#l", "bind", {kByFilter, ids13.ToValue()}), json::value(true));
  EXPECT_EQ(sent(), freshSent[0]);
  EXPECT_EQ(rows(), freshHtml[0]);
}

// Whether a list's cells may wait, and what they may hold for a search, is kept between
// binds: a rebind after its template or the sheets changed waits or not, and shows and
// finds by a search, as a list of the same template whose rows are made at once.
TEST_F(DbListFill, ARebindAfterItsTemplateOrSheetsChangedShowsWhatRowsMadeAtOnceShow) {
  std::string values;
  for (int i = 1; i <= 30; ++i)
    values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + ", 'N" + std::to_string(i) + "', " +
              std::to_string(i % 2) + ")";
  db_.Exec("create table t_sh(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT); insert into t_sh values" + values);
  const std::string page =
      R"(<html><head><style>td[kind=box] { behavior: checkbox; }</style></head><body>)"
      R"(<table class="listview" id="now" fixedrows="1" row_template="#tpls > tr" no_speed_up>)"
      R"(<tr class="header"><td>a</td><td>b</td></tr></table>)"
      R"(<table class="listview" id="later" fixedrows="1" row_template="#tpls > tr">)"
      R"(<tr class="header"><td>a</td><td>b</td></tr></table>)"
      R"(<table id="tpls"><tr><td field="Name"></td><td field="Flag"></td></tr></table></body></html>)";
  const json::value sql("select ID, Name, Flag from t_sh order by ID");
  struct Case {
    const char* name;
    std::function<void()> change;
    bool waits;
  } cases[] = {
      {"a sheet gives a cell a behavior", [&] { doc_->AppendStyleSheet("td[field=Name] { behavior: checkbox; }"); },
       false},
      {"a template cell takes an attribute a rule reads",
       [&] { E("#tpls > tr").child(1).set_attribute(L"kind", L"box"); }, false},
      {"a template cell takes an attribute no rule reads",
       [&] { E("#tpls > tr").child(0).set_attribute(L"mark", L"1"); }, true},
      {"a template cell holds a control",
       [&] {
         element td = element::create(*doc_, L"td", L"");
         td.append(element::create(*doc_, L"input", L""));
         td.set_attribute(L"mark", L"2");
         E("#tpls > tr").append(td);
       },
       false},
  };
  auto bindBoth = [&] {
    for (const char* list : {"#now", "#later"})
      ASSERT_EQ(Call(list, "xbind", {sql, json::value("")}), json::value(true)) << list;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(page);
    bindBoth();
    ASSERT_TRUE(E("#later").child(30).kids_pending());
    c.change();
    bindBoth();
    const element now = E("#now"), later = E("#later");
    ASSERT_EQ(later.children_count(), 31u);
    EXPECT_EQ(later.child(30).kids_pending(), c.waits);
    // a search before any read makes the cells
    EXPECT_EQ(later.select_all(L"td[mark]").size(), now.select_all(L"td[mark]").size());
    unsigned differs = 0;  // the first row shown otherwise, if any
    for (unsigned r = 1; r < 31 && !differs; ++r)
      if (later.child(r).html() != now.child(r).html()) differs = r;
    EXPECT_EQ(differs, 0u) << (differs ? qv::WideToUtf8(later.child(differs).html()) : "");
  }
}

// What one page's list worked out from its template and sheets serves the first page
// of a list in a page opened later only where both are alike: a later page whose sheets
// or template differ waits or not, and shows, as a list of its own whose rows are made
// at once.
TEST_F(DbListFill, AFirstPageAfterAnotherPageOfOtherSheetsOrTemplateShowsWhatRowsMadeAtOnceShow) {
  std::string values;
  for (int i = 1; i <= 30; ++i)
    values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(i) + ", 'N" + std::to_string(i) + "', " +
              std::to_string(i % 2) + ")";
  db_.Exec("create table t_sp(ID INTEGER PRIMARY KEY, Name VARCHAR(50), Flag INT); insert into t_sp values" + values);
  auto page = [](const std::string& style, const std::string& cells) {
    return "<html><head><style>td[kind=box] { color: red; }" + style + "</style></head><body>" +
           R"(<table class="listview" id="now" fixedrows="1" row_template="#tpls > tr" no_speed_up>)"
           R"(<tr class="header"><td>a</td><td>b</td></tr></table>)"
           R"(<table class="listview" id="later" fixedrows="1" row_template="#tpls > tr">)"
           R"(<tr class="header"><td>a</td><td>b</td></tr></table>)"
           R"(<table id="tpls"><tr>)" +
           cells + "</tr></table></body></html>";
  };
  const std::string plainCells = R"(<td field="Name"></td><td field="Flag"></td>)";
  const std::string plain = page("", plainCells);
  const json::value sql("select ID, Name, Flag from t_sp order by ID");
  struct Case {
    const char* name;
    std::string first, then;
    std::function<void()> change;  // on the later page, before its first bind
    bool waits;
    // what the pages' `@import url(more.css)` reads, on the first page and the later one
    const char* firstImport = "";
    const char* thenImport = "";
  } cases[] = {
      {"the later page's sheet gives a cell a behavior", plain,
       page("td[kind=box] { behavior: checkbox; }", R"(<td field="Name"></td><td field="Flag" kind="box"></td>)"),
       nullptr, false},
      {"a sheet appended to the later page gives a cell a behavior", plain, plain,
       [&] { doc_->AppendStyleSheet("td[field=Name] { behavior: checkbox; }"); }, false},
      {"the later page imports another text from the same address", page("@import url(more.css);", plainCells),
       page("@import url(more.css);", plainCells), nullptr, false, "td { color: blue; }",
       "td[field=Flag] { behavior: checkbox; }"},
      {"the later page's template cell has an attribute a rule gives a behavior",
       page("td[kind=tick] { behavior: checkbox; }", plainCells),
       page("td[kind=tick] { behavior: checkbox; }", R"(<td field="Name" kind="tick"></td><td field="Flag"></td>)"),
       nullptr, false},
      {"the later page's template cell holds a control", plain,
       page("", R"(<td field="Name"></td><td field="Flag"></td><td><input mark="2"></td>)"), nullptr, false},
      {"a first page that could not wait, then a plain one",
       page("", R"(<td field="Name"></td><td field="Flag"></td><td><input></td>)"), plain, nullptr, true},
      {"two pages alike", plain, plain, nullptr, true},
  };
  auto importing = [](const char* text) {
    return [text = std::string(text)](const std::wstring& url, std::string& bytes) {
      if (url.find(L"more.css") == std::wstring::npos) return false;
      bytes = text;
      return true;
    };
  };
  auto bindBoth = [&] {
    for (const char* list : {"#now", "#later"})
      ASSERT_EQ(Call(list, "xbind", {sql, json::value("")}), json::value(true)) << list;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.first, importing(c.firstImport));
    bindBoth();
    Load(c.then, importing(c.thenImport));
    if (c.change) c.change();
    bindBoth();
    const element now = E("#now"), later = E("#later");
    ASSERT_EQ(later.children_count(), 31u);
    EXPECT_EQ(later.child(30).kids_pending(), c.waits);
    unsigned differs = 0;  // the first row shown otherwise, if any
    for (unsigned r = 1; r < 31 && !differs; ++r)
      if (later.child(r).html() != now.child(r).html()) differs = r;
    EXPECT_EQ(differs, 0u) << (differs ? qv::WideToUtf8(later.child(differs).html()) : "");
  }
}

// A list made from its captions keeps its template between binds of the same columns:
// each bind's marks must be its own, so a page bound again shows what a fresh page
// bound once shows, in either order and on the rows whose cells wait. A column the
// window withholds (left_out) comes without a type, so its cells carry no type mark.
TEST_F(DbListFill, ACaptionsListBoundAgainShowsTheMarksOfItsLastBind) {
  AddGoods(3);
  const std::string page = R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)";
  auto bind = [&](const wchar_t* leftOut) {
    if (*leftOut)
      E("#goods").set_attribute(L"left_out", leftOut);
    else
      E("#goods").remove_attribute(L"left_out");
    return Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")});
  };
  auto shown = [&] {
    // the header and rows (the list's own attributes follow the order they were set
    // in), every row's cells made as a read of the page makes them
    std::wstring out;
    for (const element& row : E("#goods").select_all(L":root > tr")) out += row.html();
    return out;
  };
  const wchar_t* kAll = L"";
  const wchar_t* kWithheld = L"PriceDetail,bMultiSpec";
  std::map<std::wstring, std::wstring> fresh;
  for (const wchar_t* leftOut : {kAll, kWithheld}) {
    Load(page);
    ASSERT_EQ(bind(leftOut), json::value(true));
    fresh[leftOut] = shown();
  }
  ASSERT_NE(fresh[kAll], fresh[kWithheld]);
  Load(page);
  int step = 0;
  for (const wchar_t* leftOut : {kAll, kWithheld, kWithheld, kAll, kWithheld}) {
    ASSERT_EQ(bind(leftOut), json::value(true)) << step;
    EXPECT_EQ(shown(), fresh[leftOut]) << step++;
  }
}

// The rows of a bind no rule can give a behavior are not synced at the event that ends
// the bind: a rule, class, style or sheet that gives them one later still does, a rule
// that gives them one already has them answer at that event, and the event's handlers
// run. Each case binds twice, the second bind taking back the first's rows in another
// order.
TEST_F(DbListFill, RowsAnswerWithTheBehaviorsGivenThemBeforeOrAfterTheBind) {
  AddGoods(40);
  struct Answering : htmlayout::behavior {
    Answering() : behavior(htmlayout::HANDLE_METHOD_CALL, "test-row-answering") {}
    bool handle_method_call(element, htmlayout::METHOD_PARAMS& p) override {
      if (p.methodID != htmlayout::XCALL) return false;
      static_cast<htmlayout::XCALL_PARAMS&>(p).retval = json::value(L"answered");
      return true;
    }
  } answering;
  // At the bind's closing event: which rows answer.
  struct Closing : htmlayout::event_handler {
    Closing() : event_handler(htmlayout::HANDLE_BEHAVIOR_EVENT) {}
    bool handle_event(element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
      if ((p.cmd & htmlayout::SINKING) || p.cmd != htmlayout::kListReloadedEvent) return false;
      ++events;
      answered.clear();
      const element list = p.heTarget;
      for (unsigned i = 1; i < list.children_count(); ++i) {
        json::value r;
        if (list.child(i).xcall("who", {}, &r) && r.to_string() == L"answered")
          answered.push_back(list.child(i).get_attribute(L"rec_id", L""));
      }
      return false;
    }
    int events = 0;
    std::vector<std::wstring> answered;
  } closing;
  using Ids = std::vector<std::wstring>;
  struct Case {
    const char* what;
    const char* sheet;                         // the page's own, before the binds
    std::function<void(const element&)> then;  // given the list after the binds
    Ids atClose, after;                        // rows answering, by id, at the event and after `then`
  };
  auto row = [](const element& list, const wchar_t* id) {
    return list.find_first(std::wstring(L"tr[rec_id=\"") + id + L"\"]");
  };
  const Case cases[] = {
      {"no rule", "", [](const element&) {}, {}, {}},
      {"a rule on the rows' id", "#l tr[rec_id] { behavior: test-row-answering }", [](const element&) {}, {}, {}},
      {"a rule on one id's value", R"(#l tr[rec_id="7"] { behavior: test-row-answering })",
       [](const element&) {}, {L"7"}, {L"7"}},
      {"a rule on the template's class", "#l tr.r { behavior: test-row-answering }", [](const element&) {}, {}, {}},
      {"a sheet appended after", "",
       [](const element& l) { l.root().find_first(L"#tpl").document()->AppendStyleSheet(
                                  R"(#l tr[rec_id="5"] { behavior: test-row-answering })"); },
       {}, {L"5"}},
      {"a class set after", ".answers { behavior: test-row-answering }",
       [&](const element& l) { row(l, L"9").set_attribute(L"class", L"r answers"); }, {}, {L"9"}},
      {"an inline style set after", "",
       [&](const element& l) { row(l, L"3").set_attribute(L"style", L"behavior: test-row-answering"); }, {},
       {L"3"}},
      {"a runtime style set after", "",
       [&](const element& l) { row(l, L"4").set_style_attribute(L"behavior", L"test-row-answering"); }, {},
       {L"4"}},
      {"a data value a rule reads, written after", R"(#l tr[flag="x"] { behavior: test-row-answering })",
       [&](const element& l) { row(l, L"6").set_attribute(L"flag", L"x"); }, {}, {L"6"}},
  };
  Ids all;
  for (int i = 40; i >= 1; --i) all.push_back(std::to_wstring(i));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool everyRow = std::string(c.sheet).find("tr[rec_id]") != std::string::npos ||
                          std::string(c.sheet).find("tr.r") != std::string::npos;
    Load(std::string("<html><head><style>") + c.sheet +
         R"(</style></head><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">)"
         R"(<tr class="header"><td>编号</td></tr></table>)"
         R"(<table><tr id="tpl" class="r"><td field="GoodsNO"></td></tr></table></body></html>)");
    doc_->root().attach_event_handler(&closing);
    for (const char* order : {"GoodsID", "GoodsID desc"}) {
      closing.events = 0;
      ASSERT_EQ(Call("#l", "bind",
                     {json::value(std::string("select GoodsID, GoodsNO from g_goods_goodslist order by ") + order)}),
                json::value(true));
      ASSERT_EQ(E("#l").children_count(), 41u);
      EXPECT_EQ(closing.events, 1) << order;
    }
    EXPECT_EQ(closing.answered, everyRow ? all : c.atClose);
    const element list = E("#l");
    c.then(list);
    Ids after;
    for (unsigned i = 1; i < list.children_count(); ++i) {
      json::value r;
      if (list.child(i).xcall("who", {}, &r) && r.to_string() == L"answered")
        after.push_back(list.child(i).get_attribute(L"rec_id", L""));
    }
    EXPECT_EQ(after, everyRow ? all : c.after);
    doc_->root().detach_event_handler(&closing);
  }
  doc_.reset();  // before the behavior its rows hold
}

// The rows of a page whose cells wait run the row hooks their template's class or their
// data give them, also rows taken back that held other data, and none where no rule
// names one for a row.
TEST_F(DbListFill, WaitingRowsRunTheHooksTheirTemplateOrDataGivesThem) {
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, Status, OperationType, CreateTime) values"
      "('CK1', 1, 2, '2026-03-04 05:06:07'), ('CK2', 0, 3, '2026-03-05 05:06:07'), ('CK3', 1, 3, NULL),"
      "('CK4', 0, 2, NULL), ('CK5', 2, 1, NULL), ('CK6', 1, 1, NULL)");
  static std::vector<std::wstring> ran;
  RegisterNamedFunction("qv_test_row_hook", [](const element& he, const std::string&, void*) {
    ran.push_back(he.get_attribute(L"rec_id", L""));
  });
  using Ids = std::vector<std::wstring>;
  struct Case {
    const char* what;
    const char* sheet;
    Ids before, after;  // rows hooked, by id in order, before and after the data changed
  };
  const Case cases[] = {
      {"none", "#out tr.other { -after-bind: qv_test_row_hook }", {}, {}},
      {"the template's class", "#out tr.r { -after-bind: qv_test_row_hook }", {L"1", L"2", L"3", L"4", L"5", L"6"},
       {L"1", L"2", L"3", L"4", L"5", L"6"}},
      {"a data value", R"(#out tr[data-status="1"] { -after-bind: qv_test_row_hook })", {L"1", L"3", L"6"},
       {L"2", L"4"}},
      {"a data value not held", R"(#out tr:not([data-status="1"]) { -after-bind: qv_test_row_hook })",
       {L"2", L"4", L"5"}, {L"1", L"3", L"5", L"6"}},
      {"the template's class, a data value for a cell's colour",
       R"(#out tr.r { -after-bind: qv_test_row_hook } #out tr[data-status="1"] > td { color: red })",
       {L"1", L"2", L"3", L"4", L"5", L"6"}, {L"1", L"2", L"3", L"4", L"5", L"6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(StockoutPage(c.sheet, R"(class="r")"));
    for (int bind = 0; bind < 3; ++bind) {
      // the third bind takes back rows whose status the rule read before
      if (bind == 2) db_.Exec("update g_stock_stockout set Status = 1 - Status");
      ran.clear();
      ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}).to_string(), L"true");
      ASSERT_EQ(E("#out").children_count(), 7u);
      std::sort(ran.begin(), ran.end());
      EXPECT_EQ(ran, bind == 2 ? c.after : c.before) << bind;
      EXPECT_TRUE(E("#out").child(6).kids_pending()) << "the rows wait";
    }
    db_.Exec("update g_stock_stockout set Status = 1 - Status");
  }
}

// A fill that knows from its last fill, or another page's, that its template's rows may
// wait leaves its first row waiting as the others, made when read: read, every row is
// what a fill that had to learn it from the first row made whole shows, and a column the
// reply lacks fails the bind as it did, the first row kept.
TEST_F(DbListFill, AFirstRowMadeFromAKnownAnswerShowsWhatTheRowMadeWholeShows) {
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, WarehouseID, Status, OperationType, CreateTime, Remark) values"
      "('CK1', 1, 1, 2, '2026-03-04 05:06:07', '备注'), ('CK2', 2, 0, 3, '0000-00-00 00:00:00', null),"
      "('CK3', 0, 2, 1, null, 'r3'), ('CK4', 1, 1, 1, '2026-03-05 00:00:00', '')");
  auto templated = [](const std::string& sheet, const std::string& cells) {
    return "<html><head><style>" + sheet + "</style></head><body>" +
           R"(<table class="listview" id="out" fixedrows="1" row_template="#tpl">)"
           R"(<tr class="header"><td>a</td></tr></table><table><tr id="tpl">)" +
           cells + "</tr></table></body></html>";
  };
  const std::string byPlace =
      R"(<td field="StockoutNO"></td><td field="WarehouseID"></td><td field="Status">-</td>)"
      R"(<td field="OperatorID"></td><td field="CHKOperatorID"></td><td field="CreateTime"></td>)"
      R"(<td field="OperationType"></td><td field="TheCause"></td><td field="Remark"></td>)"
      R"(<td class="k"><b>k</b></td>)";
  const std::string reordered =
      R"(<td class="k"><b>k</b></td><td field="Remark"></td><td field="TheCause"></td>)"
      R"(<td field="OperationType"></td><td field="CreateTime"></td><td field="CHKOperatorID"></td>)"
      R"(<td field="OperatorID"></td><td field="Status">-</td><td field="WarehouseID"></td>)"
      R"(<td field="StockoutNO"></td><td field="Extra" hidden></td>)";
  struct Case {
    const char* name;
    std::string page;
  } cases[] = {
      {"cells by their place", templated(".qv-first-a { color: red }", byPlace)},
      {"cells the bind puts in the captions' order, a hidden one no column fills",
       templated(".qv-first-b { color: red }", reordered)},
      {"a list made from its captions",
       R"(<html><head><style>.qv-first-c { color: red }</style></head><body>)"
       R"(<table class="listview" id="out" fixedrows="1"></table></body></html>)"},
      {"a rule reads the rows' status for a cell's colour",
       templated(R"(.qv-first-d { color: red } #out tr[data-status="1"] > td:first-child { color: #00f })", byPlace)},
  };
  auto rows = [](const element& l) {
    std::wstring out;
    for (unsigned r = 1; r < l.children_count(); ++r)
      out += l.child(r).html() + L" " + l.child(r).child(0).get_style_attribute(L"color") + L"\n";
    return out;
  };
  const json::value statement("stock_io__stockoutlist_all");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.page);  // sheets no page had before: the first bind learns from its first row
    ASSERT_EQ(Call("#out", "bind", {statement}), json::value(true));
    ASSERT_EQ(E("#out").children_count(), 5u);
    const std::wstring learnt = rows(E("#out"));
    ASSERT_NE(learnt.find(L"CK3"), std::wstring::npos);
    for (int page = 0; page < 2; ++page) {
      if (page == 1) Load(c.page);  // another page of the same sheets and template
      ASSERT_EQ(Call("#out", "bind", {statement}), json::value(true)) << page;
      ASSERT_EQ(E("#out").children_count(), 5u);
      EXPECT_TRUE(E("#out").child(1).kids_pending()) << page;
      EXPECT_TRUE(E("#out").child(4).kids_pending()) << page;
      EXPECT_EQ(rows(E("#out")), learnt) << page;
    }
  }
  // the template names a column this statement's reply lacks
  Load(templated(".qv-first-a { color: red }", byPlace));
  ASSERT_EQ(Call("#out", "bind", {statement}), json::value(true));
  const json::value r =
      Call("#out", "bind", {json::value("select StockoutID, StockoutNO, Status from g_stock_stockout order by 1")});
  ASSERT_TRUE(r.is_map());
  EXPECT_NE(r.get_item("error").to_string().find(L"WarehouseID"), std::wstring::npos);
  ASSERT_EQ(E("#out").children_count(), 2u);
  EXPECT_EQ(CellText(E("#out").child(1), "StockoutNO"), L"CK1");
}

}  // namespace
}  // namespace qvtest
