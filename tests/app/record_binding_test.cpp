// Binding one record of the server to the fields of a page, the value-map forms of
// a record, and the sum row of tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <random>
#include <vector>

#include "app/binding/cell_format.h"
#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/core/named_objects.h"
#include "app/elements/element_helpers.h"
#include "app/elements/template_lines.h"
#include "db/decimal.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "db/soci/kept_rows.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/bill_printer/document_print.h"
#include "support/peer_db.h"

using htmlayout::dom::element;

namespace {

// Marks the element with the field it was bound for, so tests see which hooks ran.
void MarkHook(const element& he, const std::string& field, void* row) {
  he.set_attribute(L"hooked", qv::Utf8ToWide(field));
  auto* rec = static_cast<TransformRowRecord*>(row);
  he.set_attribute(L"hook_row", rec && (rec->row || rec->map) ? L"1" : L"0");
}
void SecondHook(const element& he, const std::string&, void*) {
  he.set_attribute(L"order", he.get_attribute(L"hooked") ? L"after" : L"before");
}

class RecordBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNamedFunction("mark_hook", &MarkHook);
    RegisterNamedFunction("second_hook", &SecondHook);
    peer.db().Exec(
        "create table g_goods_goodslist(GoodsID int, GoodsNO varchar(40), NewTime datetime, ZeroTime "
        "datetime,"
        " Weight double, Price dectext, Qty int, Flags unsigned int, Big bigint, Remark varchar(20),"
        " bMultiSpec int, FlagID int);"
        "insert into g_goods_goodslist values(7, 'G-001 货品', '2024-03-05 06:07:08', '0000-00-00 00:00:00',"
        " 12.5, '1234567.125', -3, 4000000000, 9007199254740993, null, 1, 42);");
  }
  void TearDown() override { ClearNamedFunctions(); }

  void Load(const char* html) { doc.LoadHtml(html); }
  // Rows whose cells go from null to a value and back, and a line template with an edit
  // inside a cell and a not_bind cell holding a field; #made and #each to bind into.
  void LoadLines() {
    peer.db().Exec(
        "insert into g_goods_goodslist values(8, null, '2024-12-31 23:59:59', null, null, '-0.5', 0, 0, -1, "
        "'备注', 0, null);"
        "insert into g_goods_goodslist values(9, 'G-009', null, '2020-01-01 00:00:00', 0.125, null, 12, 1, 0, "
        "'', 1, 7);");
    Load(R"(<html><head><style>td.h { -after-bind: mark_hook }</style></head><body>
<table id="t"><tr id="tpl">
<td field="GoodsNO" class="h"></td><td><div><input type="text" field="Weight"></div></td>
<td field="Price" style="-format: 0.1f"></td><td field="NewTime" convert="Date"></td>
<td field="Qty" not_bind><span field="Big"></span></td><td field="bMultiSpec"></td></tr></table>
<table id="made"></table><table id="each"></table></body></html>)");
  }
  element Find(const wchar_t* sel) { return doc.root().find_first(sel); }
  std::wstring Text(const wchar_t* sel) { return Find(sel).text(); }

  soci::row& Fetch(const char* columns = "*") {
    peer.session() << std::string("select ") + columns + " from g_goods_goodslist", soci::into(row);
    return row;
  }

  qvtest::PeerDb peer;
  htmlayout::Document doc;
  soci::row row;
};

const char* kDetailPage = R"(<html><body><div id="c">
<input id="no" type="text" field="GoodsNO">
<span id="t1" field="NewTime" style="-after-bind: mark_hook, second_hook"></span>
<span id="t2" field="NewTime" convert="Date"></span>
<span id="t3" field="NewTime" convert="TIME"></span>
<span id="t4" field="NewTime" convert="other"></span>
<span id="z" field="ZeroTime"></span>
<span id="w1" field="Weight"></span>
<span id="w2" field="Weight" style="-format: %0.2f"></span>
<span id="w3" field="Weight" style="-format: 重%08.1f公斤"></span>
<span id="p1" field="Price"></span>
<span id="p2" field="Price" style="-format: %0.2f"></span>
<span id="p3" field="Price" style="-format: 0.2f"></span>
<span id="q" field="Qty"></span>
<span id="f" field="Flags"></span>
<span id="b" field="Big"></span>
<span id="r" field="Remark" style="-after-bind: mark_hook">old</span>
<span id="m" field="bMultiSpec" style="-after-bind: mark_hook"></span>
<span id="keep" field="GoodsID" not_bind>keep</span>
</div></body></html>)";

// A fill passes one memo for all its rows: a hook registered or cleared meanwhile, or
// another element naming other hooks, is looked up again.
TEST_F(RecordBinding, HooksKeptForAFillFollowRegistrationsAndTheNamesAsked) {
  Load(R"(<html><body><span id="a" style="-after-bind: late_hook"></span>
<span id="b" style="-after-bind: mark_hook"></span></body></html>)");
  AfterBindHooks memo;
  RunAfterBindHooks(Find(L"#a"), "f", nullptr, &memo);
  EXPECT_EQ(Find(L"#a").get_attribute(L"hooked"), nullptr) << "not registered yet";
  RegisterNamedFunction("late_hook", &MarkHook);
  RunAfterBindHooks(Find(L"#a"), "f", nullptr, &memo);
  EXPECT_EQ(Find(L"#a").get_attribute(L"hooked", L""), L"f");
  RunAfterBindHooks(Find(L"#b"), "g", nullptr, &memo);
  EXPECT_EQ(Find(L"#b").get_attribute(L"hooked", L""), L"g");
  Find(L"#b").remove_attribute(L"hooked");
  ClearNamedFunctions();
  RunAfterBindHooks(Find(L"#b"), "g", nullptr, &memo);
  EXPECT_EQ(Find(L"#b").get_attribute(L"hooked"), nullptr) << "cleared";
}

TEST_F(RecordBinding, EachColumnTypeShowsInItsFieldByTheElementsFormat) {
  Load(kDetailPage);
  std::vector<std::string> fields;
  std::set<std::string> data;
  ASSERT_EQ(BindRowFields(fields, "goods_mgr__all_goodslist", Fetch(), Find(L"#c"), data), 1);

  EXPECT_EQ(Find(L"#no").get_value().to_string(), L"G-001 货品");
  const std::pair<const wchar_t*, const wchar_t*> expected[] = {
      {L"#t1", L"2024-03-05 06:07:08"},
      {L"#t2", L"2024-03-05"},
      {L"#t3", L"06:07:08"},
      {L"#t4", L"2024-03-05 06:07:08"},
      {L"#z", L"无"},
      {L"#w1", L"12.5000"},
      {L"#w2", L"12.50"},
      {L"#w3", L"重000012.5公斤"},
      {L"#p1", L"1234567.1250"},
      {L"#p2", L"1234567.13"},
      {L"#p3", L"1234567.13"},
      {L"#q", L"-3"},
      {L"#f", L"4000000000"},
      {L"#b", L"9007199254740993"},
      {L"#r", L""},    // null empties the field
      {L"#m", L"是"},  // the key's default transform shows flags as 是/否
      {L"#keep", L"keep"},
  };
  for (const auto& [sel, text] : expected) EXPECT_EQ(Text(sel), text) << sel;

  // Hooks run in the order written, with the row, and not for a null column.
  EXPECT_EQ(Find(L"#t1").get_attribute(L"hooked", L""), L"NewTime");
  EXPECT_EQ(Find(L"#t1").get_attribute(L"hook_row", L""), L"1");
  EXPECT_EQ(Find(L"#t1").get_attribute(L"order", L""), L"after");
  EXPECT_FALSE(Find(L"#r").has_attribute(L"hooked"));
  EXPECT_EQ(Find(L"#m").get_attribute(L"hooked", L""), L"bMultiSpec");

  // rec_id from the first column, the key's data columns on the container.
  EXPECT_EQ(Find(L"#c").get_attribute(L"rec_id", L""), L"7");
  EXPECT_EQ(Find(L"#c").get_attribute(L"data-FlagID", L""), L"42");
  EXPECT_EQ(data.count("FlagID"), 1u);
  EXPECT_EQ(fields.size(), 17u);  // the collected list goes back to the caller
}

// Lines of one statement bound through one plan read as lines bound row by row: a
// null after a value and a value after a null, styles that differ by line, a line of
// another shape, a hook registered midway and the key's transforms.
TEST_F(RecordBinding, APlanBindsEveryRowOfAStatementAsTheRowByRowBindDoes) {
  peer.db().Exec(
      "insert into g_goods_goodslist values(8, null, '2024-12-31 23:59:59', null, null, '-0.5', 0, 0, -1, "
      "'备注', 0, null);"
      "insert into g_goods_goodslist values(9, 'G-009', null, '2020-01-01 00:00:00', 0.125, null, 12, 1, 0, "
      "'', 1, 7);"
      "insert into g_goods_goodslist values(10, 'G-010', '2024-01-02 03:04:05', null, 3, '2', 1, 2, 3, 'x', 0, 5);");
  Load(R"(<html><head><style>
td.h { -after-bind: mark_hook }
tr.alt .w { -format: %0.1f }
tr.alt .h { -after-bind: second_hook }
</style></head><body>
<table id="t"><tr id="tpl" style="-format: %0.2f">
<td field="GoodsNO"></td><td field="NewTime" convert="Date" class="h"></td>
<td field="ZeroTime"></td><td class="w" field="Weight"></td><td field="Price" style="-format: 0.1f"></td>
<td field="Qty"><input type="text" field="Flags"></td><td field="Big"></td>
<td field="Remark" style="-after-bind: mark_hook, late_hook"></td><td field="bMultiSpec"></td>
<td field="GoodsID" not_bind>keep</td></tr></table>
<table id="plan"></table><table id="each"></table></body></html>)");
  const element templ = Find(L"#tpl");
  const element plan = Find(L"#plan"), each = Find(L"#each");
  const char* key = "goods_mgr__all_goodslist";
  RowBindPlan bindPlan(key, {"FlagID", "Weight", "Absent"});
  std::set<std::string> data{"FlagID", "Weight", "Absent"};
  // Per row: the line's class, and whether a cell is added to the line's shape.
  const std::pair<const wchar_t*, bool> shapes[] = {{L"", false}, {L"alt", false}, {L"", true},
                                                    {L"alt", false}, {L"", false}, {L"alt", true}};
  int n = 0;
  for (int pass = 0; pass < 2; ++pass) {
    ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
      const auto& [cls, extra] = shapes[n % 6];
      if (n == 5) RegisterNamedFunction("late_hook", &SecondHook);
      for (const element& table : {plan, each}) {
        const element line = templ.clone();
        line.remove_attribute(L"id");
        if (*cls) line.set_attribute(L"class", cls);
        if (extra) {
          element cell = element::create(*templ.document(), L"td");
          cell.set_attribute(L"field", L"Big");
          line.append(cell);
        }
        table.append(line);
        if (table == plan) {
          EXPECT_EQ(bindPlan.Bind(r, line), 1);
        } else {
          std::vector<std::string> fields;
          std::set<std::string> own = data;
          EXPECT_EQ(BindRowFields(fields, key, r, line, own), 1);
        }
      }
      ++n;
      return true;
    });
  }
  ASSERT_EQ(n, 8);
  ASSERT_EQ(plan.children_count(), each.children_count());
  for (unsigned i = 0; i < plan.children_count(); ++i)
    EXPECT_EQ(plan.child(i).html(), each.child(i).html()) << "line " << i;
  EXPECT_EQ(plan.child(3).find_first(L".w").text(), L"3.0") << "the alt line's own format";
  EXPECT_EQ(plan.child(4).find_first(L".w").text(), L"12.5000");
  EXPECT_TRUE(plan.child(3).find_first(L".h").has_attribute(L"order")) << "the alt line's own hook";
  EXPECT_FALSE(plan.child(3).find_first(L".h").has_attribute(L"hooked"));
  EXPECT_EQ(plan.child(5).find_first(L"[field=Remark]").get_attribute(L"order", L""), L"after")
      << "a hook registered midway runs";
  EXPECT_EQ(bindPlan.dataColumns().count("Absent"), 1u);
}

// Lines made from a template are bound by their cells' places: each reads as a clone
// bound by a search, over rows whose cells go from null to a value and back, with an
// edit inside a cell and a not_bind cell holding a field.
TEST_F(RecordBinding, MadeLinesBoundByPlaceReadAsLinesBoundBySearch) {
  LoadLines();
  const char* key = "goods_mgr__all_goodslist";
  const element templ = Find(L"#tpl"), made = Find(L"#made"), each = Find(L"#each");
  const TemplateLines lines(templ);
  for (bool given : {false, true}) {
    RowBindPlan plan(key, {"FlagID"},
                     given ? std::vector<std::string>{"GoodsNO", "Weight", "Price", "NewTime", "Big"}
                           : std::vector<std::string>{});
    ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
      const element line = lines.Make();
      made.append(line);
      EXPECT_EQ(plan.Bind(r, line, lines), 1);
      const element clone = templ.clone();
      each.append(clone);
      std::vector<std::string> fields = plan.fields();
      std::set<std::string> data{"FlagID"};
      if (!given) fields.clear();
      EXPECT_EQ(BindRowFields(fields, key, r, clone, data), 1);
      return true;
    });
  }
  ASSERT_EQ(made.children_count(), 6u);
  ASSERT_EQ(made.children_count(), each.children_count());
  for (unsigned i = 0; i < made.children_count(); ++i)
    EXPECT_EQ(made.child(i).html(), each.child(i).html()) << "line " << i;
  EXPECT_EQ(made.child(1).find_first(L"input").get_value().to_string(), L"");
  EXPECT_EQ(made.child(2).find_first(L"span").text(), L"0");
  EXPECT_EQ(made.child(1).get_attribute(L"data-FlagID"), nullptr);
}

// Made lines whose own class changes from row to row (a rule reads the rec_id the bind
// writes first) take each cell's format and hook from their own class, back and forth,
// as lines bound by a search do.
TEST_F(RecordBinding, MadeLinesOfAnotherClassReadTheirCellsStylesAgain) {
  peer.db().Exec(
      "insert into g_goods_goodslist values(8, 'G-008', null, null, null, '-0.5', 0, 0, -1, '', 0, null);"
      "insert into g_goods_goodslist values(9, 'G-009', null, null, 1.23, '2', 12, 1, 0, '', 1, 7);"
      "insert into g_goods_goodslist values(10, 'G-010', null, null, 3, '1.5', 1, 2, 3, '', 0, 5);");
  Load(R"(<html><head><style>
tr[rec_id="9"] td.w { -format: %0.1f }
tr[rec_id="9"] td.h { -after-bind: mark_hook }
</style></head><body>
<table id="t"><tr id="tpl">
<td field="GoodsNO" class="h"></td><td field="Weight" class="w"></td><td><input type="text" field="Price"></td>
</tr></table><table id="made"></table><table id="each"></table></body></html>)");
  const char* key = "goods_mgr__all_goodslist";
  const element templ = Find(L"#tpl"), made = Find(L"#made"), each = Find(L"#each");
  const TemplateLines lines(templ);
  RowBindPlan plan(key);
  for (int pass = 0; pass < 2; ++pass)
    ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
      const element line = lines.Make();
      made.append(line);
      EXPECT_EQ(plan.Bind(r, line, lines), 1);
      const element clone = templ.clone();
      each.append(clone);
      std::vector<std::string> fields;
      std::set<std::string> data;
      EXPECT_EQ(BindRowFields(fields, key, r, clone, data), 1);
      return true;
    });
  ASSERT_EQ(made.children_count(), 8u);  // rows 7 to 10, twice
  for (unsigned i = 0; i < made.children_count(); ++i)
    EXPECT_EQ(made.child(i).html(), each.child(i).html()) << "line " << i;
  const wchar_t* weights[] = {L"12.5000", L"", L"1.2", L"3.0000"};
  for (unsigned i = 0; i < made.children_count(); ++i) {
    EXPECT_EQ(made.child(i).find_first(L".w").text(), weights[i % 4]) << "line " << i;
    EXPECT_EQ(made.child(i).find_first(L".h").has_attribute(L"hooked"), i % 4 == 2) << "line " << i;
  }
}

// One plan binding lines of two templates in turn, alike but for a cell's class, shows
// each line's cells as its own template styles them.
TEST_F(RecordBinding, LinesOfTwoTemplatesInTurnKeepTheirOwnCellsStyles) {
  peer.db().Exec("insert into g_goods_goodslist values(8, 'G-008', null, null, 2.34, '1', 0, 0, 0, '', 0, null);");
  Load(R"(<html><head><style>td.w { -format: %0.1f }</style></head><body>
<table id="ta"><tr><td field="GoodsNO"></td><td field="Weight"></td></tr></table>
<table id="tb"><tr><td field="GoodsNO"></td><td field="Weight" class="w"></td></tr></table>
<table id="made"></table></body></html>)");
  const TemplateLines a(Find(L"#ta tr")), b(Find(L"#tb tr"));
  const element made = Find(L"#made");
  RowBindPlan plan("goods_mgr__all_goodslist");
  ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
    for (const TemplateLines* t : {&a, &b}) {
      const element line = t->Make();
      made.append(line);
      EXPECT_EQ(plan.Bind(r, line, *t), 1);
    }
    return true;
  });
  ASSERT_EQ(made.children_count(), 4u);
  const wchar_t* weights[] = {L"12.5000", L"12.5", L"2.3400", L"2.3"};
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(made.child(i).child(1).text(), weights[i]) << "line " << i;
}

// The bind that hands back its cells hands back those a search of the line lists, in
// that order, and none where a hook ran on the line or the line was searched.
TEST_F(RecordBinding, ABindGivesBackTheCellsItWroteUnlessItLeftItsPlan) {
  peer.db().Exec(
      "insert into g_goods_goodslist values(8, 'G-008', null, null, 2.25, '-0.5', 0, 0, -1, '', 0, null);"
      "insert into g_goods_goodslist values(9, 'G-009', null, null, 0.125, '2', 12, 1, 0, '', 1, 7);");
  Load(R"(<html><head><style>tr[rec_id="9"] td.h { -after-bind: mark_hook }</style></head><body>
<table id="t"><tr id="tpl"><td field="GoodsNO" class="h"></td><td><input type="text" field="Weight"></td>
<td field="Qty" not_bind></td><td field="Price"></td></tr></table><table id="made"></table></body></html>)");
  const element made = Find(L"#made");
  const TemplateLines lines(Find(L"#tpl"));
  RowBindPlan plan("goods_mgr__all_goodslist");
  std::vector<std::vector<element>> given;
  ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
    const element line = lines.Make();
    made.append(line);
    std::vector<element> cells{line};  // what the caller held before is not kept
    EXPECT_EQ(plan.Bind(r, line, lines, cells), 1);
    given.push_back(cells);
    return true;
  });
  ASSERT_EQ(given.size(), 3u);  // rows 7, 8 and 9
  for (unsigned i : {0u, 1u}) {
    const element line = made.child(i);
    const std::vector<element> expected{line.find_first(L"[field=GoodsNO]"), line.find_first(L"[field=Weight]"),
                                        line.find_first(L"[field=Price]")};
    EXPECT_EQ(given[i], expected) << "line " << i;
  }
  EXPECT_EQ(given[1][0].text(), L"G-008");
  EXPECT_TRUE(given[2].empty()) << "a hook ran on the third line";
  EXPECT_TRUE(made.child(2).find_first(L".h").has_attribute(L"hooked"));

  // A line of another shape is searched: its cells are not handed back.
  const element other = lines.Make();
  made.append(other);
  other.child(2).destroy();
  std::vector<element> cells;
  EXPECT_EQ(plan.Bind(Fetch(), other, lines, cells), 1);
  EXPECT_TRUE(cells.empty());
  EXPECT_EQ(other.child(2).text(), made.child(0).find_first(L"[field=Price]").text());
}

// A line whose cells wait gets the bind's part on the line at once and its cells' part
// when they are made, from its row kept meanwhile: read then, in any order, every line
// is what one whole bind makes.
TEST_F(RecordBinding, ALineBoundInTwoPartsReadsAsOneBoundWhole) {
  LoadLines();
  const char* key = "goods_mgr__all_goodslist";
  const element parts = Find(L"#made"), whole = Find(L"#each");
  const TemplateLines lines(Find(L"#tpl"));
  RowBindPlan plan(key, {"FlagID"}), wholePlan(key, {"FlagID"});
  db::KeptRows kept;
  EXPECT_EQ(plan.BindLine(Fetch(), parts), 0);  // no plan yet: nothing written
  EXPECT_FALSE(parts.has_attribute(L"rec_id"));
  ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
    const element one = lines.Make();
    whole.append(one);
    EXPECT_EQ(wholePlan.Bind(r, one, lines), 1);
    if (!plan.planned()) {
      const element first = lines.Make();
      parts.append(first);
      EXPECT_EQ(plan.Bind(r, first, lines), 1);
      return true;
    }
    std::size_t at = 0;
    EXPECT_TRUE(kept.Keep(r, &at));
    const element line = lines.MakeWaiting(
        [&, at](const element& l) {
          kept.Read(at, [&](const soci::row& values) { EXPECT_EQ(plan.BindCells(values, l, lines), 1); });
        },
        {L"hooked", L"hook_row"});
    parts.append(line);
    EXPECT_EQ(plan.BindLine(r, line), 1);
    return true;
  });
  ASSERT_EQ(parts.children_count(), 3u);
  ASSERT_EQ(whole.children_count(), 3u);
  EXPECT_TRUE(parts.child(2).kids_pending());
  EXPECT_EQ(parts.child(2).get_attribute(L"rec_id", L""), L"9");
  EXPECT_EQ(parts.child(2).get_attribute(L"data-FlagID", L""), L"7");
  for (unsigned i : {2u, 0u, 1u}) EXPECT_EQ(parts.child(i).html(), whole.child(i).html()) << "line " << i;
  EXPECT_EQ(parts.child(2).find_first(L"[hooked]").get_attribute(L"hook_row", L""), L"1");
}

// A field the caller writes right after its bind may be left unbound, but only where the
// line then reads as one bound whole and written over: a hooked field, or one seen on
// the first line, is bound as before.
TEST_F(RecordBinding, AFieldWrittenAfterTheBindEndsAsIfBoundFirst) {
  peer.db().Exec(
      "insert into g_goods_goodslist values(8, 'G-008', null, null, 2.25, '-0.5', 0, 0, -1, '备注', 0, null);"
      "insert into g_goods_goodslist values(9, 'G-009', null, null, null, null, 12, 1, 0, '', 1, 7);");
  Load(R"(<html><head><style>td.h { -after-bind: mark_hook }</style></head><body>
<table id="t"><tr id="tpl">
<td field="GoodsNO" class="h"></td><td><input type="text" field="Weight" value="1"></td>
<td field="Price"></td><td field="bMultiSpec"></td></tr></table>
<table id="made"></table><table id="each"></table></body></html>)");
  const char* key = "goods_mgr__all_goodslist";
  const element templ = Find(L"#tpl"), made = Find(L"#made"), each = Find(L"#each");
  const TemplateLines lines(templ);
  const auto writeOver = [](const element& line, const std::string& field) {
    const element cell = line.find_first(L"[field=" + qv::Utf8ToWide(field) + L"]");
    if (cell.tag() == L"input")
      cell.set_value(json::value(std::wstring(L"9.5")));
    else
      cell.set_text(L"写入");
  };
  for (const std::string field : {"Weight", "Price", "GoodsNO"}) {
    made.clear_children();
    each.clear_children();
    RowBindPlan plan(key);
    ForEachRow("select * from g_goods_goodslist order by GoodsID", peer.session(), [&](const soci::row& r) -> bool {
      const element line = lines.Make();
      made.append(line);
      EXPECT_EQ(plan.Bind(r, line, lines, field), 1);
      writeOver(line, field);
      const element whole = lines.Make();
      each.append(whole);
      std::vector<std::string> fields;
      std::set<std::string> data;
      EXPECT_EQ(BindRowFields(fields, key, r, whole, data), 1);
      writeOver(whole, field);
      return true;
    });
    ASSERT_EQ(made.children_count(), 3u) << field;
    for (unsigned i = 0; i < made.children_count(); ++i) {
      EXPECT_NE(made.child(i).find_first(L"[hooked]"), element()) << field << " line " << i;
      EXPECT_EQ(made.child(i).html(), each.child(i).html()) << field << " line " << i;
      EXPECT_EQ(made.child(i).find_first(L"input").get_value().to_string(),
                each.child(i).find_first(L"input").get_value().to_string())
          << field << " line " << i;
    }
  }
}

TEST_F(RecordBinding, HostileDoubleFormatsFallBackToTheDefault) {
  const char* formats[] = {"%s",  "%n",   "%f%f",  "%d", "%*f", "%.*f",
                           "%ls", "%0.2", "%999f", "%%", "abc", "%Lf"};
  for (const char* f : formats) {
    Load((std::string(R"(<html><body><div id="c"><span id="w" field="Weight" style="-format: )") + f +
          R"("></span><span id="p" field="Price" style="-format: )" + f + R"("></span></div></body></html>)")
             .c_str());
    std::vector<std::string> fields;
    std::set<std::string> data;
    ASSERT_EQ(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), 1) << f;
    EXPECT_EQ(Text(L"#w"), L"12.5000") << f;
  }
  // A decimal's format is its own (no printf): one it cannot read shows every digit.
  for (const char* f : {"%s", "%n", "%f%f", "%*f", "%ls", "abc"}) {
    Load((std::string(R"(<html><body><div id="c"><span id="p" field="Price" style="-format: )") + f +
          R"("></span></div></body></html>)")
             .c_str());
    std::vector<std::string> fields;
    std::set<std::string> data;
    ASSERT_EQ(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), 1) << f;
    EXPECT_EQ(Text(L"#p"), L"1234567.125") << f;
  }
  EXPECT_EQ(SafeDoubleFormat(L"%%%-+ #08.3lf%%", L"x"), L"%%%-+ #08.3lf%%");
  EXPECT_EQ(SafeDoubleFormat(L"\"%0.1e\"", L"x"), L"%0.1e");
}

// Decimal texts a list shows without the decimal type must read exactly as the
// decimal's own formatting writes them, and every other text must still go through it.
TEST(DecimalCellText, ShortcutTextsMatchTheDecimalFormatting) {
  const char* texts[] = {"0",     "-0",       "0.0",    "-0.00",  "12",     "12.5",    "12.3456", "-99.9999",
                         "12.34567", "0.00005", "007",   "00.5",   "1e3",    "1E-2",    "5.",      ".5",
                         "",      "abc",      "+1",     "-",      "1.2.3",  " 1",      "999999999999999.9999",
                         "1234567890123456.5",   "-123456789012345",  "3.14159265358979323846",
                         "0.12345678901234567890123456789012345", "1.10", "-7.000"};
  const char* patterns[] = {"0.4f", "0.2f", "0.0f", "0.9f", ",.2f", "", nullptr};
  for (const char* pattern : patterns) {
    for (const char* t : texts) {
      const decimal d{std::string(t)};
      std::wstring want;
      if (pattern && *pattern) want = d.Format(pattern);
      if (want.empty()) want = d.ToWString(0);
      EXPECT_EQ(DecimalCellText(t, pattern), want) << "text \"" << t << "\" pattern " << (pattern ? pattern : "(none)");
    }
  }
}

// A double's text in the lists' fixed formats skips the wide printf: it must read exactly
// as printf writes it (ties, negative zero, the largest and smallest values), and every
// other format and value must still go through printf.
TEST(FormatDouble, FixedTextsMatchPrintf) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kMax = std::numeric_limits<double>::max();
  const double values[] = {0.0,    -0.0,     12.5, 0.125, 0.375,     2.675,       1.005, -0.00004,
                           0.05,   0.15,     0.25, 0.35,  -12.34565, 99999.99995, 1e22,  1e-300,
                           1.2e17, 4.9e-324, kMax, -kMax, kInf,      -kInf,       kNaN,  -kNaN};
  const wchar_t* formats[] = {L"%0.4f", L"%0.1f", L"%0.0f",  L"%.2f",     L"%0.9f", L"%8.2f",
                              L"%0.4e", L"%0.4g", L"%0.10f", L"%0.2f kg", L"%+0.2f"};
  for (const wchar_t* f : formats) {
    for (const double v : values) {
      wchar_t want[512];
      ASSERT_GE(std::swprintf(want, 512, f, v), 0);
      EXPECT_EQ(FormatDouble(v, f), want) << qv::WideToUtf8(f) << " " << v;
    }
  }
}

// The fixed formats' texts made from the scaled integer: values a few units of the last
// place either side of each half at every precision, and prices, weights and sums of
// every size, read as printf writes them.
TEST(FormatDouble, ScaledTextsMatchPrintfAroundEveryHalf) {
  std::mt19937_64 gen(20270102);
  std::vector<double> values;
  for (int d = 0; d <= 7; ++d) {
    const double scale = std::pow(10.0, d);
    for (int i = 0; i < 400; ++i) {
      const double half = (static_cast<double>(gen() % 2000000) - 1000000.0 + 0.5) / scale;
      double v = half;
      for (int k = 0; k < 4; ++k) v = std::nextafter(v, -1e300);
      for (int k = 0; k < 9; ++k, v = std::nextafter(v, 1e300)) values.push_back(v);
    }
  }
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int e = -12; e <= 17; ++e)
    for (int i = 0; i < 200; ++i) values.push_back(unit(gen) * std::pow(10.0, e));
  for (const double v : {4503599627370495.5, 450359962737.04955, 0.00005, -0.00005, 1e-7, -1e-7, 0.99995})
    values.push_back(v);
  const wchar_t* formats[] = {L"%0.0f", L"%0.1f", L"%0.2f", L"%.3f", L"%0.4f", L"%0.6f", L"%0.7f"};
  int wrong = 0;
  for (const wchar_t* f : formats)
    for (const double v : values) {
      wchar_t want[512];
      ASSERT_GE(std::swprintf(want, 512, f, v), 0);
      const std::wstring got = FormatDouble(v, f);
      if (got != want && ++wrong <= 10)
        ADD_FAILURE() << qv::WideToUtf8(f) << " " << std::hexfloat << v << ": " << qv::WideToUtf8(got) << " for "
                      << qv::WideToUtf8(want);
    }
  EXPECT_EQ(wrong, 0);
}

// A cursor reads its cells from the reply without the row's holders: every cell of every
// type gives the value map's value and the texts a row gives, nulls and zero dates too.
TEST_F(RecordBinding, ACursorsCellsBecomeTheValuesAndTextsOfTheRows) {
  peer.db().Exec(
      "create table cells(Name varchar(40), Day date, Stamp datetime, Weight double, Price dectext, Qty int,"
      " Flags unsigned int, Big bigint, Huge unsigned bigint);"
      "insert into cells values('G-001 货品', '2024-03-05', '2024-03-05 06:07:08', 12.5, '1234567.125', -3,"
      " 4000000000, 9007199254740993, 12345);"
      "insert into cells values('', '0000-00-00', '0000-00-00 00:00:00', -0.125, '-0.5', 0, 0, -1, 0);"
      "insert into cells values('x', '1999-12-31', '2020-02-29 23:59:59', 1e300, '12..5', 2147483647, 1, 0, "
      "7);"
      "insert into cells values(null, null, null, null, null, null, null, null, null);");
  // Each cell as its json type and text, then its text in each cell format.
  const auto readings = [](const auto& r, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const int type = db::ColumnType(r, i);
      const json::value v = RowCellToJson(r, i, type);
      out.push_back(std::to_string(i) + " " + std::to_string(v.type()) + " " + v.to_utf8(json::CVT_JSON_LITERAL));
      if (r.get_indicator(i) == soci::i_null) continue;
      // the goods lines take a text, an integer or a decimal as the map's text
      std::wstring record;
      if (type != db::dt_date && type != db::dt_double &&
          FormatCellText(r, i, type, kRecordDataFormat, record)) {
        EXPECT_EQ(qv::WideToUtf8(record), qv::WideToUtf8(ValueToText(v, L"", false))) << i;
      }
      for (const CellFormat* f : {&kRecordDataFormat, &kListCellFormat, &kFormFieldFormat}) {
        std::wstring text;
        const bool shown = FormatCellText(r, i, type, *f, text);
        out.push_back(std::to_string(i) + (shown ? " = " : " none ") + qv::WideToUtf8(text));
      }
    }
    return true;
  };
  std::vector<std::string> byRow, byCursor;
  ForEachServerRow("select * from cells", [&](const soci::row& r) { return readings(r, byRow); });
  ForEachServerCursorRow("select * from cells", [&](const db::RowCursor& r) {
    EXPECT_EQ(r.sociRow(), nullptr);  // read from the reply itself
    return readings(r, byCursor);
  });
  ASSERT_EQ(byRow.size(), 4u * 9 + 3 * 9 * 3);  // nine columns, three rows not null
  EXPECT_EQ(byCursor, byRow);
  // the readings are the ones meant
  for (const char* seen : {"0 = G-001 货品", "4 = 1234567.1250", "4 = -0.5000", "8 = 12345"})
    EXPECT_NE(std::find(byCursor.begin(), byCursor.end(), seen), byCursor.end()) << seen;
}

// A list's fill writes every cell's text into one buffer: each text ends as the text
// written into a fresh one, after a longer text, a shorter one or a text of another kind.
TEST_F(RecordBinding, CellTextsWrittenIntoOneBufferAreTheTextsWrittenIntoFreshOnes) {
  peer.db().Exec(
      "create table reuse(Name varchar(40), Stamp datetime, Day date, Price dectext, Qty int);"
      "insert into reuse values('很长的一个货品名称，比后面的都长', '2024-03-05 06:07:08', '2024-03-05', '1234567.125',"
      " 123456);"
      "insert into reuse values('x', '0000-00-00 00:00:00', '0000-00-00', '12..5', -3);"
      "insert into reuse values('', '2020-02-29 23:59:59', '1999-12-31', '-0.5', 0);"
      "insert into reuse values('短', null, null, '1e3', null);"
      "insert into reuse values('G-001', '2024-01-01 00:00:00', '2024-01-01', '7', 7);");
  for (const CellFormat* f : {&kRecordDataFormat, &kListCellFormat, &kListDataFormat, &kFormFieldFormat}) {
    std::wstring kept = L"a text longer than any cell's, left by the cell before";
    std::size_t written = 0;
    ForEachServerCursorRow("select Name, Price, Stamp, Qty, Day, Price, Name from reuse", [&](const db::RowCursor& r) {
      for (std::size_t i = 0; i < r.size(); ++i) {
        if (r.get_indicator(i) == soci::i_null) continue;
        const int type = db::ColumnType(r, i);
        std::wstring fresh;
        const bool shown = FormatCellText(r, i, type, *f, fresh);
        const std::wstring before = kept;
        EXPECT_EQ(FormatCellText(r, i, type, *f, kept), shown) << i;
        EXPECT_EQ(qv::WideToUtf8(kept), qv::WideToUtf8(shown ? fresh : before)) << "column " << i;
        written += shown;
      }
      return true;
    });
    EXPECT_GE(written, 28u);
  }
}

TEST_F(RecordBinding, TheContainerIsTheLastFieldAndGivenListsMatchByPosition) {
  Load(R"(<html><body><p id="c" field="GoodsNO"><b id="x" field="Qty"></b></p></body></html>)");
  std::vector<std::string> fields;
  std::set<std::string> data;
  ASSERT_EQ(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), 1);
  EXPECT_EQ(fields, (std::vector<std::string>{"Qty", "GoodsNO"}));
  EXPECT_EQ(Find(L"#c").text(), L"G-001 货品");  // bound last, over its child

  // A filled list is used as given, by position; the container is not added.
  Load(
      R"(<html><body><div id="c" field="GoodsNO"><b id="x" field="Qty"></b><b id="y" field="Qty"></b></div></body></html>)");
  std::vector<std::string> given{"Weight", "Big", "GoodsNO"};
  ASSERT_EQ(BindRowFields(given, nullptr, Fetch(), Find(L"#c"), data), 1);
  EXPECT_EQ(Text(L"#x"), L"12.5000");
  EXPECT_EQ(Text(L"#y"), L"9007199254740993");
  EXPECT_EQ(Find(L"#c").find_first(L"#x").is_valid(), true);
}

TEST_F(RecordBinding, AnEmptyFieldLeavesThePageUntouchedAndAMissingColumnRaises) {
  Load(R"(<html><body><div id="c"><b id="x" field="Qty">1</b><b id="y" field="">2</b></div></body></html>)");
  std::vector<std::string> fields;
  std::set<std::string> data;
  EXPECT_EQ(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), 0);
  EXPECT_EQ(Text(L"#x"), L"1");
  EXPECT_FALSE(Find(L"#c").has_attribute(L"rec_id"));
  EXPECT_TRUE(fields.empty());

  Load(
      R"(<html><body><div id="c"><b id="x" field="Qty"></b><b id="y" field="NoSuchColumn">2</b><b id="z" field="Big">3</b></div></body></html>)");
  EXPECT_THROW(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), soci::soci_error);
  EXPECT_EQ(Text(L"#x"), L"-3");  // fields before it keep their new values
  EXPECT_EQ(Text(L"#y"), L"2");
  EXPECT_EQ(Text(L"#z"), L"3");

  Load(R"(<html><body><div id="c"></div></body></html>)");
  fields.clear();
  EXPECT_EQ(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), 0);
}

TEST_F(RecordBinding, DataAttributesFollowTheContainersFormat) {
  Load(R"(<html><body><div id="c" style="-format: %0.1f"><b field="GoodsNO"></b></div></body></html>)");
  std::vector<std::string> fields;
  std::set<std::string> data{"Weight", "Price", "NewTime", "ZeroTime", "Remark", "Flags", "NotReturned"};
  ASSERT_EQ(BindRowFields(fields, nullptr, Fetch(), Find(L"#c"), data), 1);
  const element c = Find(L"#c");
  EXPECT_EQ(c.get_attribute(L"data-Weight", L""), L"12.5");
  EXPECT_EQ(c.get_attribute(L"data-Price", L""), L"1234567.1250");
  EXPECT_EQ(c.get_attribute(L"data-NewTime", L""), L"2024-03-05 06:07:08");
  EXPECT_EQ(c.get_attribute(L"data-ZeroTime", L""), L"0000-00-00 00:00:00");
  EXPECT_EQ(c.get_attribute(L"data-Flags", L""), L"4000000000");
  EXPECT_FALSE(c.has_attribute(L"data-Remark"));  // null leaves it untouched
  EXPECT_FALSE(c.has_attribute(L"data-NotReturned"));
}

TEST_F(RecordBinding, RowsBecomeValueMapsAndBindAsSuch) {
  json::value map;
  RowToJson(Fetch(), map);
  EXPECT_EQ(map.get_item("GOODSNO").get_chars(), L"G-001 货品");
  EXPECT_TRUE(map.get_item("REMARK").is_undefined());
  EXPECT_EQ(map.get_item("PRICE").get_chars(), L"1234567.1250");
  EXPECT_EQ(map.get_item("WEIGHT").get(0.0), 12.5);
  EXPECT_EQ(map.get_item("QTY").get(0), -3);
  EXPECT_EQ(map.get_item("FLAGS").get(0LL), 4000000000LL);
  EXPECT_EQ(map.get_item("BIG").get_chars(), L"9007199254740993");
  EXPECT_EQ(map.get_item("ZEROTIME").get_chars(), L"无");
  json::date_time dt;
  ASSERT_TRUE(map.get_item("NEWTIME").get_date(dt));
  EXPECT_EQ(std::make_tuple(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second),
            std::make_tuple(2024, 3, 5, 6, 7, 8));  // the fields as they are, no zone shift

  SetJsonRowField("remark", map, json::value(L"备注"));
  EXPECT_EQ(GetJsonRowField("Remark", map).get_chars(), L"备注");
  EXPECT_TRUE(GetJsonRowField("absent", map).is_undefined());

  Load(
      R"(<html><body><div id="c"><b id="no" field="GoodsNO"></b><b id="m" field="bMultiSpec" style="-after-bind: mark_hook"></b><b id="r" field="Remark"></b><b id="n" field="Nothing" style="-after-bind: mark_hook">x</b></div></body></html>)");
  std::vector<std::string> fields;
  std::set<std::string> data{"FlagID", "Absent"};
  ASSERT_EQ(BindJsonFields(data, "goods_mgr__all_goodslist", map, Find(L"#c"), fields), 1);
  EXPECT_EQ(Text(L"#no"), L"G-001 货品");
  EXPECT_EQ(Text(L"#m"), L"是");
  EXPECT_EQ(Text(L"#r"), L"备注");
  EXPECT_EQ(Text(L"#n"), L"");
  EXPECT_EQ(Find(L"#n").get_attribute(L"hooked", L""), L"Nothing");  // hooks run for every field
  EXPECT_EQ(Find(L"#c").get_attribute(L"rec_id", L""), L"7");
  EXPECT_EQ(Find(L"#c").get_attribute(L"data-FlagID", L""), L"42");
  EXPECT_EQ(Find(L"#c").get_attribute(L"data-Absent", L"x"), L"");
}

// Print pages and goods lines read a row as a map keyed by upper-cased names: each name
// in the place of its first column with the value of its last, names alike but for case
// folded into the first of them.
TEST_F(RecordBinding, PrintMapsFoldNamesGivenTwiceOrInAnotherCase) {
  soci::row& r = Fetch("1 as Ab, 2 as b, 3 as AB, null as c, 4 as ab, 5 as b, 'x' as GoodsNO");
  const json::value map = RowToPrintMap(r);
  ASSERT_TRUE(map.is_map());
  std::vector<std::wstring> keys;
  for (int i = 0; i < map.length(); ++i) keys.push_back(map.key(i).get_chars());
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"AB", L"B", L"C", L"GOODSNO"}));
  EXPECT_EQ(map.get_item("AB").to_string(), L"4");
  EXPECT_EQ(map.get_item("B").to_string(), L"5");
  EXPECT_TRUE(map.get_item("C").is_undefined());
  EXPECT_EQ(GetJsonRowField("GoodsNo", map).get_chars(), L"x");

  // The same as the map of the names as given, then upper-cased member by member.
  json::value named = json::value::make_map();
  RowToJson(r, named);
  json::value folded = json::value::make_map();
  for (int i = 0; i < named.length(); ++i)
    SetJsonRowField(qv::WideToUtf8(named.key(i).get_chars()).c_str(), folded, named.get_item(named.key(i)));
  EXPECT_TRUE(map == folded);
}

TEST(BindControlKind, EngineControlTypesMapToKinds) {
  const std::pair<int, int> cases[] = {{5, 1},  {6, 1},  {3, 2}, {17, 2}, {13, 3}, {15, 3}, {22, 4},
                                       {23, 4}, {24, 4}, {0, 0}, {2, 0},  {18, 0}, {25, 0}, {-1, 0}};
  for (auto [ctl, kind] : cases) EXPECT_EQ(GetBindControlKind(ctl), kind) << ctl;
}

class SumRow : public ::testing::Test {
 protected:
  element Table(const std::wstring& rows, const wchar_t* attrs = L"add_collect") {
    doc.LoadHtmlW(L"<html><body><table id=t " + std::wstring(attrs) +
                  L"><tr class=header><th>名</th><th>a</th><th>b</th><th>c</th></tr>" + rows +
                  L"</table></body></html>");
    return doc.root().find_first(L"#t");
  }
  std::vector<std::wstring> SumCells(const element& t, int which = 0) {
    std::vector<element> fixed = t.select_all(L"tr.fixed");
    std::vector<std::wstring> out;
    for (unsigned i = 0; i < fixed.at(which).children_count(); ++i)
      out.push_back(fixed[which].child(i).text());
    return out;
  }
  htmlayout::Document doc;
};

TEST_F(SumRow, SumsEachSummableColumn) {
  element t = Table(
      L"<tr><td>x</td><td>1.5</td><td>2</td><td>99999999.9999</td></tr>"
      L"<tr><td>y</td><td>+2</td><td>abc</td><td>0.0001</td></tr>");
  ASSERT_TRUE(AddTableSumRow(t, false));
  EXPECT_EQ(SumCells(t), (std::vector<std::wstring>{L"合计:", L"3.5000", L"", L"100000000.0000"}));
  element row = t.find_first(L"tr.fixed");
  EXPECT_TRUE(row.get_state(0x80));
  EXPECT_EQ(row.child(1).get_style_attribute(L"color"), L"blue");

  // A second sum row leaves the first out of its sums.
  ASSERT_TRUE(AddTableSumRow(t, false));
  EXPECT_EQ(SumCells(t, 1), SumCells(t, 0));
}

TEST_F(SumRow, ColumnsThatCannotBeSummedStayEmpty) {
  element t = Table(
      L"<tr><td>x</td><td data_type=STRING>1</td><td>100000000</td><td>60000000</td></tr>"
      L"<tr><td>y</td><td>2</td><td>0.00001</td><td>60000000</td></tr>"
      L"<tr><td>z</td><td>3</td><td></td><td>1e3</td></tr>");
  ASSERT_TRUE(AddTableSumRow(t, false));
  // "string" in any case, an empty or exponent cell, and sums above 100000000.
  EXPECT_EQ(SumCells(t), (std::vector<std::wstring>{L"合计:", L"", L"", L""}));

  element big = Table(
      L"<tr><td>x</td><td>99999999999999999999999999999999999</td><td>-99999999999999999999</td>"
      L"<td>1</td></tr><tr><td>y</td><td>99999999999999999999999999999999999</td><td>1</td><td>1</td></tr>");
  ASSERT_TRUE(AddTableSumRow(big, false));
  // 19 significant digits: the first column rounds beyond the limit, the second rounds.
  EXPECT_EQ(SumCells(big),
            (std::vector<std::wstring>{L"合计:", L"", L"-100000000000000000000.0000", L"2.0000"}));
}

// A column's cell is the row's td at its place, as "td:nth-child" finds it: a th there
// or a missing cell counts as no cell, and a row whose cells hold elements of their own
// is searched as before (the first td at that place among its descendants).
TEST_F(SumRow, EachColumnReadsTheCellAtItsPlace) {
  element t = Table(
      L"<tr><td>x</td><td>1</td><th>5</th><td>2</td></tr>"
      L"<tr><td>y</td><td>2</td></tr>"
      L"<tr><td>z</td><td>4</td><td>1</td><td><span>7</span></td></tr>"
      L"<tr><td><table><tr><td>n</td><td>100</td></tr></table></td><td>8</td><td>3</td><td>1</td></tr>");
  ASSERT_TRUE(AddTableSumRow(t, false));
  // a: 1+2+4, +100 in the last row (the nested table's second cell comes first), +100 of
  // the nested row itself (a row of the table's too); b: 0 (th) + 0 (none) + 1 + 3;
  // c: 2 + 0 + 7 + 1
  EXPECT_EQ(SumCells(t), (std::vector<std::wstring>{L"合计:", L"207.0000", L"4.0000", L"10.0000"}));
}

TEST_F(SumRow, OnlyTablesWithAHeaderThatAskForIt) {
  element t = Table(L"<tr><td>x</td><td>1</td><td>1</td><td>1</td></tr>", L"");
  EXPECT_FALSE(AddTableSumRow(t, false));
  EXPECT_FALSE(t.find_first(L"tr.fixed"));
  EXPECT_TRUE(AddTableSumRow(t, true));
  doc.LoadHtmlW(
      L"<html><body><table id=t add_collect><tr><td>1</td></tr></table><div id=d "
      L"add_collect></div></body></html>");
  EXPECT_FALSE(AddTableSumRow(doc.root().find_first(L"#t"), true));
  EXPECT_FALSE(AddTableSumRow(doc.root().find_first(L"#d"), true));
  EXPECT_FALSE(AddTableSumRow(element(), true));
}

}  // namespace
