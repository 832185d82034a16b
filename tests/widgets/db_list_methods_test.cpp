// The list's methods and input handling: selection, right button, F5, export.
#include "db_list_fixture.h"
#include "db/soci/db_error.h"

using htmlayout::db_list_behavior;
using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Shared set-up for the method tests: two lists bound to the same goods statement, so that an
// action on one can be checked without the other. Most steps go through Call, which also stores in
// handled_ whether the list took the method.
class DbListMethods : public DbListTest {
 protected:
  // The rows go in before the page loads, because both binds read the table as it then stands.
  // attrs is pasted into the tag of #goods, which lets each test choose options such as multiple
  // or page_size.
  void LoadGoods(int rows, const std::string& attrs) {
    AddGoods(rows);
    Load(R"(<html><body><table class="listview" id="goods" fixedrows="1" selected_count="#sel" )" + attrs +
         R"(></table><span id="sel"></span>
<table class="listview" id="other" fixedrows="1" disable_f5></table></body></html>)");
    Call("#goods", "bind", {json::value(kGoodsKey)});
    Call("#other", "bind", {json::value(kGoodsKey)});
  }
  // Counts the direct child rows in the checked state, a header included if it were checked. The
  // callback returns false so that the search goes on to the next match instead of stopping at the
  // first.
  int Checked() {
    int n = 0;
    E("#goods").select(L":root > tr:checked", [&](const element&) { return ++n, false; });
    return n;
  }
};

TEST_F(DbListMethods, SelectionMethodsCountVisibleRows) {
  LoadGoods(4, "multiple");
  element list = E("#goods");
  // Child 0 is the header made by the bind, so data rows start at child 1 and this hides the
  // second of four.
  list.child(2).set_attribute(L"hidden", L"");  // a row a filter hid
  Call("#goods", "select_all");
  EXPECT_EQ(Checked(), 3);
  EXPECT_EQ(Texts(doc_->root(), {L"sel"}), "3");
  EXPECT_FALSE(list.child(0).get_state(htmlayout::STATE_CHECKED)) << "the header is no row";

  // The second argument of set_state names the bits to clear. That leaves rows 3 and 4 checked,
  // and the inversion below swaps them for row 1 while hidden row 2 stays unchecked, hence a count
  // of 1.
  list.child(1).set_state(0, htmlayout::STATE_CHECKED);
  Call("#goods", "rselect_all");
  EXPECT_EQ(Checked(), 1);
  EXPECT_TRUE(list.child(1).get_state(htmlayout::STATE_CHECKED));
  EXPECT_EQ(Texts(doc_->root(), {L"sel"}), "1");

  Call("#goods", "unselect_all");
  EXPECT_EQ(Checked(), 0);
  EXPECT_EQ(list.get_attribute(L"selected_count_value", L""), L"0");

  // Rows the user ticks are counted when the grid reports a row click.
  list.child(3).set_attribute(L"check", L"1");
  // Row 3 is marked through its check attribute and row 4 through its state bit. The label must
  // read 2 once the click event has been sent from row 3.
  list.child(4).set_state(htmlayout::STATE_CHECKED);
  list.child(3).send_event(htmlayout::TABLE_ROW_CLICK);
  EXPECT_EQ(Texts(doc_->root(), {L"sel"}), "2");
}

// Without the multiple attribute the call still counts as handled, but no row gets checked.
TEST_F(DbListMethods, SelectAllNeedsMultiple) {
  LoadGoods(3, "");
  Call("#goods", "select_all");
  EXPECT_TRUE(handled_);
  EXPECT_EQ(Checked(), 0);
}

TEST_F(DbListMethods, RightButtonChecksTheRowUnderIt) {
  LoadGoods(3, "");
  element list = E("#goods");
  list.child(1).set_state(htmlayout::STATE_CHECKED);
  list.child(2).set_state(htmlayout::STATE_CHECKED);
  // A checked row keeps the selection for its context menu.
  in::RightClick(list.child(2).child(0));
  EXPECT_EQ(Checked(), 2);
  in::RightClick(list.child(3).child(0));
  EXPECT_EQ(Checked(), 1);
  EXPECT_TRUE(list.child(3).get_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT));
  // The header row is no row to check.
  in::RightClick(list.child(0).child(0));
  // The count of 1 is row 3, still checked from the click before.
  EXPECT_EQ(Checked(), 1);
  EXPECT_FALSE(list.child(0).get_state(htmlayout::STATE_CHECKED));
}

TEST_F(DbListMethods, F5RefreshesUnlessTheListRefuses) {
  LoadGoods(3, R"(page_size="2")");
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  Call("#goods", "next_page");
  ClearRequests();
  // The key goes to the document, so the focused row decides which list receives F5.
  E("#goods").child(1).set_focus();
  in::Key(*doc_, htmlayout::VK_F5);
  const std::string goods = GetCatalogSql(kGoodsKey);
  // Three rows at two a page, shown on page 2: the refresh counts again and rereads from offset (2
  // - 1) * 2 = 2, not from the first page.
  EXPECT_EQ(Sql(), (std::vector<std::string>{db::BuildCountSql(goods), goods + " LIMIT 2,2"}));

  ClearRequests();
  E("#other").child(1).set_focus();
  in::Key(*doc_, htmlayout::VK_F5);
  EXPECT_TRUE(Sql().empty());
}

TEST_F(DbListMethods, ForEachReadsEveryRowInExportPages) {
  AddGoods(1200);
  // Must be stored before the first ForEachRow, which reads it. The pages expected below are still
  // 500 rows long, so neither this 100 nor the list's own page_size of 20 sets their length.
  db_.Exec("insert into g_cfg_sys values('sys_common_export_pagesize', '100')");
  Load(
      R"(<html><body><table class="listview" id="goods" fixedrows="1" page_size="20"></table></body></html>)");
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  ClearRequests();

  int rows = 0;
  json::value result;
  db_list_behavior::ForEachRow(
      E("#goods"), [&](const soci::row&) { return ++rows, true; }, result);
  EXPECT_EQ(result, json::value(true));
  EXPECT_EQ(rows, 1200);
  const std::string goods = GetCatalogSql(kGoodsKey);
  // 1200 rows come as 500, 500 and 200. The third page is short, so no fourth statement is
  // expected.
  EXPECT_EQ(Sql(), (std::vector<std::string>{
                       "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='sys_common_export_pagesize'",
                       goods + " LIMIT 500", goods + " LIMIT 500,500", goods + " LIMIT 1000,500"}));

  // By name, only with a handle this program issued; the setting is read once.
  ClearRequests();
  rows = 0;
  // The visitor returns false on its third row, which ends the reading early. That still gives a
  // result of true, and no second page is requested.
  const json::value handle = db_list_behavior::IssueRowVisitor([&](const soci::row&) { return ++rows < 3; });
  EXPECT_EQ(Call("#goods", "foreach", {handle}), json::value(true));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(Sql(), (std::vector<std::string>{goods + " LIMIT 500"}));
  db_list_behavior::ReleaseRowVisitor(handle);
  ClearRequests();
  EXPECT_EQ(Call("#goods", "foreach", {handle}), json::value(false));
  EXPECT_EQ(Call("#goods", "foreach", {json::value(12345)}), json::value(false));
  EXPECT_TRUE(Sql().empty());
}

// A connection lost in the middle of a page must not hand the page's first rows on
// again (an export would write them twice); lost before any row, the page is read again.
TEST_F(DbListMethods, ForEachRepeatsAPageOnlyWhenNoRowOfItWasHandedOn) {
  AddGoods(30);
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
  Call("#goods", "bind", {json::value(kGoodsKey)});

  std::size_t seen = 0;
  bool lose = true;
  json::value result;
  db_list_behavior::ForEachRow(
      E("#goods"),
      [&](const soci::row&) {
        // Fails on the eleventh row, after ten were counted. Clearing lose first means that a
        // repeated page would run through and push seen past 10, so the check below would catch
        // it.
        if (lose && seen == 10) {
          lose = false;
          db::ThrowDbError(db::kErrNotConnected, "lost");
        }
        ++seen;
        return true;
      },
      result);
  EXPECT_EQ(seen, 10u) << "no row handed on twice";
  EXPECT_NE(result, json::value(true)) << "the failure is reported";

  // Lost before the first row: read again after the reconnection, every row once.
  seen = 0;
  int drops = 1;
  // The LIMIT test comes first, so only page statements use up drops: the first one loses the
  // connection and its repeat is answered.
  DropWhen([&](const std::string& sql) { return sql.find(" LIMIT 500") != std::string::npos && drops-- > 0; });
  db_list_behavior::ForEachRow(E("#goods"), [&](const soci::row&) { return ++seen, true; }, result);
  // The predicate refers to the local drops, so it has to be removed before the test ends.
  DropWhen(nullptr);
  EXPECT_EQ(result, json::value(true));
  EXPECT_EQ(seen, 30u);
}

TEST_F(DbListMethods, StatusQueriesAndDependentViews) {
  AddGoods(5);
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1" cascade_view="#detail, #note"></table>
<table class="listview" id="detail" fixedrows="1"></table><span id="note">上一行的备注</span></body></html>)");
  // The detail list is filled first, five rows and a header, so that the bind of #goods has
  // something to empty.
  Call("#detail", "bind", {json::value(kGoodsKey)});
  ASSERT_EQ(E("#detail").children_count(), 6u);
  Call("#goods", "bind", {json::value(kGoodsKey)});
  EXPECT_EQ(E("#detail").children_count(), 1u) << "a detail list is emptied";
  EXPECT_EQ(E("#note").text(), L"");

  EXPECT_EQ(Call("#goods", "sql"), json::value(kGoodsKey));
  EXPECT_EQ(Call("#goods", "row_count"), json::value(6)) << "all children outside paging";
  Call("#goods", "page_size", {json::value(2)});
  // Setting a page size pages the list without counting it, so the page count stays 0 although
  // five rows by two would make three pages.
  EXPECT_EQ(Call("#goods", "page_count"), json::value(0)) << "no count ran";
  Call("#goods", "clear_all");
  EXPECT_EQ(E("#goods").children_count(), 1u);
}

// A rebind clears the views the page holds at that moment: one put in place of a view
// cleared before, one the page gained since, none of those taken out of it.
TEST_F(DbListMethods, EveryBindClearsTheCascadeViewsThePageHoldsThen) {
  AddGoods(3);
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1" cascade_view="#detail, #note,#later"></table>
<table class="listview" id="detail" fixedrows="1"></table><div id="box"><span id="note">备注</span></div></body></html>)");
  // Puts content into every view the page holds now. Without it the checks for empty views would
  // pass even if the bind cleared nothing.
  auto fillViews = [&] {
    Call("#detail", "bind", {json::value(kGoodsKey)});
    for (const element& e : doc_->root().select_all(L"#note, #later")) e.set_text(L"上一行");
  };
  fillViews();
  Call("#goods", "bind", {json::value(kGoodsKey)});
  ASSERT_EQ(E("#detail").children_count(), 1u);
  ASSERT_EQ(E("#note").text(), L"");

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Holds the detached note. It stays set after the second case, so the later cases check too that
  // binds leave that element alone.
  element taken;
  auto span = [&](const wchar_t* id) {
    element e = element::create(*doc_, L"span");
    e.set_attribute(L"id", id);
    return e;
  };
  // The cases run in order on one page and build on each other: the replaced note and the added
  // #later are still there when the last one runs.
  const Case cases[] = {
      {"nothing changed", [] {}},
      {"the note replaced",
       [&] {
         taken = E("#note");
         taken.detach();
         E("#box").append(span(L"note"));
       }},
      {"a view the page did not hold at the last bind",
       [&] {
         E("#box").append(span(L"later"));
       }},
      {"the detail list's id moved to another element",
       [&] {
         // The old list gives up the id first, so that #detail finds only the new table. The
         // listview class lets the style sheet attach the list behavior, which the bind in
         // fillViews needs.
         E("#detail").set_attribute(L"id", L"was_detail");
         element t = element::create(*doc_, L"table");
         t.set_attribute(L"id", L"detail");
         t.set_attribute(L"class", L"listview");
         t.set_attribute(L"fixedrows", L"1");
         E("#box").append(t);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    fillViews();
    if (taken) taken.set_text(L"已移出");
    Call("#goods", "bind", {json::value(kGoodsKey)});
    EXPECT_EQ(E("#detail").children_count(), 1u);
    EXPECT_EQ(E("#note").text(), L"");
    // The page has no #later until the third case adds it, so the lookup may come back empty.
    if (element later = E("#later")) {
      EXPECT_EQ(later.text(), L"");
    }
    if (taken) {
      EXPECT_EQ(taken.text(), L"已移出") << "an element out of the page is left alone";
    }
  }
}

}  // namespace
}  // namespace qvtest
