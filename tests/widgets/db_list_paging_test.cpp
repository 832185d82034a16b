// Counting and paging of lists, driven by the pager buttons as a user clicks them.
#include <cstring>
#include <functional>

#include "db_list_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

std::string PagedPage(const std::string& pageSize) {
  return R"(<html><body>
<table class="listview" id="goods" fixedrows="1" )" +
         pageSize + R"(
 total_count="#total" total_page="#pages" current_page="#cur" selected_count="#sel"
 first_page_btn="#first" prev_page_btn="#prev" next_page_btn="#next" last_page_btn="#last"
 show_all_btn="#all" unshow_all_btn="#unall" goto_page_btn="#goto" refresh_btn="#refresh"></table>
<span id="total"></span><span id="pages"></span><span id="cur"></span><span id="sel"></span>
<button id="first">首页</button><button id="prev">上页</button><button id="next">下页</button>
<button id="last">末页</button><button id="all">全部</button><button id="unall">分页</button>
<button id="refresh">刷新</button>
<input id="goto_no" type="text"><button id="goto" page="#goto_no">跳转</button>
<input id="sel_page_size" type="text" value="abc">
</body></html>)";
}

class DbListPaging : public DbListTest {
 protected:
  std::string Goods() const { return GetCatalogSql(kGoodsKey); }
  std::string Count() const { return db::BuildCountSql(Goods()); }
  std::string Status() { return Texts(doc_->root(), {L"total", L"pages", L"cur"}); }
  std::size_t DataRows() { return E("#goods").children_count() - 1; }
  // Clicks and returns the statements the click sent.
  std::vector<std::string> ClickAndRecord(const char* selector) {
    ClearRequests();
    in::Click(E(selector));
    return Sql();
  }
};

TEST_F(DbListPaging, FortyFiveRowsByTwenty) {
  AddGoods(45);
  Load(PagedPage(R"(page_size="20")"));
  json::value r = Call("#goods", "page_bind", {json::value(kGoodsKey)});
  EXPECT_EQ(r, json::value(true));
  EXPECT_EQ(Sql(), (std::vector<std::string>{Count(), Goods() + " LIMIT 20"}));
  EXPECT_EQ(Status(), "45 3 1");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,unall");
  EXPECT_EQ(DataRows(), 20u);
  EXPECT_EQ(E("#goods").child(1).get_attribute(L"rec_id", L""), L"1");

  // Page changes run no count.
  EXPECT_EQ(ClickAndRecord("#next"), (std::vector<std::string>{Goods() + " LIMIT 20,20"}));
  EXPECT_EQ(Status(), "45 3 2");
  EXPECT_EQ(Disabled(doc_->root()), "unall");
  EXPECT_EQ(ClickAndRecord("#last"), (std::vector<std::string>{Goods() + " LIMIT 40,20"}));
  EXPECT_EQ(Status(), "45 3 3");
  EXPECT_EQ(Disabled(doc_->root()), "next,last,unall");
  EXPECT_EQ(DataRows(), 5u);
  EXPECT_EQ(E("#goods").child(1).get_attribute(L"rec_id", L""), L"41");
  EXPECT_TRUE(ClickAndRecord("#next").empty());  // disabled

  // The goto button: not a number or below 1 does nothing; "2" is the second page.
  for (const wchar_t* typed : {L"abc", L"0", L"-1", L"2x"}) {
    E("#goto_no").set_value(json::value(typed));
    EXPECT_TRUE(ClickAndRecord("#goto").empty()) << std::wstring(typed).size();
  }
  E("#goto_no").set_value(json::value(L""));
  in::TypeText(E("#goto_no"), L"2");
  EXPECT_EQ(ClickAndRecord("#goto"), (std::vector<std::string>{Goods() + " LIMIT 20,20"}));
  EXPECT_EQ(Status(), "45 3 2");

  // goto_page 7 of 3 pages goes to the last; the same page again does nothing.
  ClearRequests();
  Call("#goods", "goto_page", {json::value(7)});
  EXPECT_EQ(Sql(), (std::vector<std::string>{Goods() + " LIMIT 40,20"}));
  Call("#goods", "goto_page", {json::value(2)});
  EXPECT_EQ(Sql().size(), 1u);
  // A number typed past the last page, however long, is the last page.
  for (const wchar_t* typed : {L"99", L"4294967298", L"99999999999999999999999"}) {
    E("#goto_no").set_value(json::value(L"1"));
    EXPECT_EQ(ClickAndRecord("#goto"), (std::vector<std::string>{Goods() + " LIMIT 20"}));
    E("#goto_no").set_value(json::value(typed));
    EXPECT_EQ(ClickAndRecord("#goto"), (std::vector<std::string>{Goods() + " LIMIT 40,20"}))
        << std::wstring(typed).size();
    EXPECT_EQ(Status(), "45 3 3");
  }

  // Show all, then page again at the same page.
  EXPECT_EQ(ClickAndRecord("#all"), (std::vector<std::string>{Goods()}));
  EXPECT_EQ(DataRows(), 45u);
  EXPECT_EQ(Texts(doc_->root(), {L"pages", L"cur"}), "0 0");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,next,last,all");
  EXPECT_EQ(ClickAndRecord("#unall"), (std::vector<std::string>{Goods() + " LIMIT 40,20"}));
  EXPECT_EQ(Disabled(doc_->root()), "next,last,unall");

  // Refresh recounts and stays on the page while it exists.
  db_.Exec("delete from g_goods_goodslist where GoodsID > 30");
  EXPECT_EQ(ClickAndRecord("#refresh"), (std::vector<std::string>{Count(), Goods() + " LIMIT 20,20"}));
  EXPECT_EQ(Status(), "30 2 2");
}

TEST_F(DbListPaging, NoRowsStillRunsTheFirstPage) {
  Load(PagedPage(R"(page_size="20")"));
  const auto* q = htmlayout::db_list_behavior::GetQueryParams(E("#goods"));
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  EXPECT_EQ(Sql(), (std::vector<std::string>{Count(), Goods() + " LIMIT 20"}));
  EXPECT_EQ(q->page_count, 0);
  EXPECT_EQ(Status(), "0 0 1");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,next,last,unall");
  EXPECT_TRUE(ClickAndRecord("#next").empty());
}

TEST_F(DbListPaging, PageSizeElementThatHoldsNoNumberShowsAllRows) {
  AddGoods(25);
  Load(PagedPage(R"(page_size="#sel_page_size")"));
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  EXPECT_EQ(Sql(), (std::vector<std::string>{Count(), Goods()}));
  EXPECT_EQ(htmlayout::db_list_behavior::GetQueryParams(E("#goods"))->page_count, -1);
  EXPECT_EQ(Texts(doc_->root(), {L"total", L"pages"}), "25 0");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,all,unall");
  EXPECT_EQ(DataRows(), 25u);
  // Enabled, but there is no page to go to.
  EXPECT_TRUE(ClickAndRecord("#next").empty());
  EXPECT_TRUE(ClickAndRecord("#last").empty());
}

TEST_F(DbListPaging, ServerPagingByFiftyWithoutPageSize) {
  AddGoods(120);
  Load(PagedPage(""));
  Call("#goods", "new_page_bind", {json::value(kGoodsKey)});
  EXPECT_EQ(Sql(),
            (std::vector<std::string>{"SET @sys_page_no=0,@sys_page_size=50,@sys_calc_rows=1;" + Goods(),
                                      "select @sys_found_rows"}));
  EXPECT_EQ(Status(), "120 3 1");
  EXPECT_EQ(DataRows(), 50u);
  EXPECT_EQ(ClickAndRecord("#next"),
            (std::vector<std::string>{"SET @sys_page_no=1,@sys_page_size=50,@sys_calc_rows=0;" + Goods()}));
  EXPECT_EQ(Status(), "120 3 2");
  EXPECT_EQ(E("#goods").child(1).get_attribute(L"rec_id", L""), L"51");
  // Refresh starts over: its count step resets the server paging.
  EXPECT_EQ(ClickAndRecord("#refresh"),
            (std::vector<std::string>{"SET @sys_page_no=0,@sys_page_size=50,@sys_calc_rows=1;" + Goods(),
                                      "select @sys_found_rows"}));
  EXPECT_EQ(Status(), "120 3 1");
}

TEST_F(DbListPaging, PageSizeMethodAndListsNeverBound) {
  AddGoods(45);
  Load(PagedPage(""));
  // Never bound: pager buttons and paging methods do nothing.
  EXPECT_TRUE(ClickAndRecord("#next").empty());
  EXPECT_TRUE(ClickAndRecord("#refresh").empty());
  // ...and are not handled, so the engine may offer them to another behavior.
  for (const char* method : {"next_page", "prev_page", "first_page", "last_page", "show_all", "unshow_all"}) {
    Call("#goods", method);
    EXPECT_FALSE(handled_) << method;
  }
  Call("#goods", "goto_page", {json::value(1)});
  EXPECT_FALSE(handled_);
  Call("#goods", "page_size", {json::value(10)});
  EXPECT_TRUE(handled_);
  EXPECT_TRUE(Sql().empty());
  const auto* q = htmlayout::db_list_behavior::GetQueryParams(E("#goods"));
  EXPECT_EQ(q->mode, htmlayout::Paged);
  EXPECT_EQ(q->page_size, 10);

  // bind, then page by 40: no count runs, the page count is the last count's (none yet).
  Call("#goods", "bind", {json::value(kGoodsKey)});
  EXPECT_EQ(DataRows(), 45u);
  ClearRequests();
  Call("#goods", "page_size", {json::value(40)});
  EXPECT_EQ(Sql(), (std::vector<std::string>{Goods() + " LIMIT 40"}));
  EXPECT_EQ(DataRows(), 40u);

  // On the first page there is no page before it; a page change that is met is handled.
  for (const char* method : {"prev_page", "first_page"}) {
    Call("#goods", method);
    EXPECT_FALSE(handled_) << method;
  }

  // Calls without the arguments they need are not handled.
  for (auto [method, args] : std::vector<std::pair<const char*, std::vector<json::value>>>{
           {"bind", {}},
           {"xbind", {json::value(kGoodsKey)}},
           {"page_size", {json::value(1), json::value(2)}},
           {"page_size", {json::value(0)}},
           {"page_size", {json::value(L"abc")}},
           {"no_such_method", {}}}) {
    Call("#goods", method, args);
    EXPECT_FALSE(handled_) << method;
  }
}

// A page that cannot be read (lost twice: the first repeat after reconnecting fails
// too) keeps the rows and the page number shown, so the next press asks for the
// same page again instead of skipping it.
TEST_F(DbListPaging, FailedPageKeepsTheRowsAndThePageShown) {
  AddGoods(45);
  Load(PagedPage(R"(page_size="20")"));
  ASSERT_EQ(Call("#goods", "page_bind", {json::value(kGoodsKey)}), json::value(true));
  struct Step {
    const char* button;
    const char* lostPage;  // the LIMIT clause whose requests are dropped, or null
    std::string status;
    const wchar_t* firstId;
  };
  const Step steps[] = {
      {"#next", " LIMIT 20,20", "45 3 1", L"1"},
      {"#next", nullptr, "45 3 2", L"21"},
      {"#last", " LIMIT 40,20", "45 3 2", L"21"},
      {"#prev", " LIMIT 20", "45 3 2", L"21"},
      {"#next", nullptr, "45 3 3", L"41"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + (s.lostPage ? s.lostPage : " (served)"));
    const std::string lost = s.lostPage ? s.lostPage : "";
    DropWhen([lost](const std::string& sql) {
      return !lost.empty() && sql.size() >= lost.size() && sql.compare(sql.size() - lost.size(), lost.size(), lost) == 0;
    });
    in::Click(E(s.button));
    EXPECT_EQ(Status(), s.status);
    EXPECT_EQ(E("#goods").child(1).get_attribute(L"rec_id", L""), s.firstId);
    EXPECT_EQ(DataRows(), s.status == "45 3 3" ? 5u : 20u);
  }
  DropWhen(nullptr);
}

// The labels and buttons a bind found are taken again by later binds only while they
// are still where the page has them: replaced, renamed or moved into the rows, the
// page's element of that id gets the update.
TEST_F(DbListPaging, StatusFollowsLabelsAndButtonsThePageReplaces) {
  AddGoods(45);
  Load(PagedPage(R"(page_size="20")"));
  ASSERT_EQ(Call("#goods", "page_bind", {json::value(kGoodsKey)}), json::value(true));
  const element body = doc_->root().find_first(L"body");
  auto fresh = [&](const wchar_t* tag, const wchar_t* id) {
    element e = element::create(*doc_, tag, L"");
    e.set_attribute(L"id", id);
    body.append(e);
    return e;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string status;
    std::string disabled;
  };
  const Case cases[] = {
      {"replaced", [&] { E("#total").destroy(), fresh(L"span", L"total"); }, "45 3 1", "first,prev,unall"},
      {"renamed", [&] { E("#pages").set_attribute(L"id", L"old_pages"), fresh(L"span", L"pages"); }, "45 3 1",
       "first,prev,unall"},
      {"button replaced", [&] { E("#first").destroy(), fresh(L"button", L"first"); }, "45 3 1", "first,prev,unall"},
      // a label inside the rows is no label: the one after them is
      {"moved into a row",
       [&] {
         E("#goods").child(1).child(0).append(E("#cur"));
         fresh(L"span", L"cur");
       },
       "45 3 1", "first,prev,unall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in::Click(E("#next"));
    ASSERT_EQ(Status(), "45 3 2");
    c.change();
    // page_bind starts over on the first page
    ASSERT_EQ(Call("#goods", "page_bind", {json::value(kGoodsKey)}), json::value(true));
    EXPECT_EQ(Texts(doc_->root(), {L"total", L"pages", L"cur"}), c.status);
    EXPECT_EQ(Disabled(doc_->root()), c.disabled);
  }
}

// Rows a window takes out of the list (approved, printed, merged away) or puts in leave
// the pager as the rows now stand, without a query; a page emptied that way shows the
// page now at its place.
TEST_F(DbListPaging, RowsTakenOutOrPutInMoveTheTotalAndThePages) {
  AddGoods(45);
  Load(PagedPage(R"(page_size="20")"));
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  ASSERT_EQ(Status(), "45 3 1");
  const element list = E("#goods");
  auto sel = [&] { return Texts(doc_->root(), {L"sel"}); };
  for (unsigned i : {1u, 2u, 3u}) list.child(i).set_state(htmlayout::STATE_CHECKED);
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(sel(), "3");

  ClearRequests();
  list.child(1).destroy();
  list.child(1).destroy();
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "43 3 1");
  EXPECT_EQ(sel(), "1");
  // a printed row is unticked and hidden, and leaves as well; a hidden one counts once
  list.child(1).set_state(0, htmlayout::STATE_CHECKED);
  list.child(1).set_attribute(L"hidden", L"");
  htmlayout::db_list_behavior::RecountRows(list);
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "42 3 1");
  EXPECT_EQ(sel(), "0");
  // a fixed row is no data row either, a hidden one among them left out once
  list.child(1).set_attribute(L"class", L"fixed");
  list.child(2).set_attribute(L"class", L"odd fixed");
  list.child(3).set_attribute(L"class", L"fixedx");
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "41 3 1");
  for (unsigned i : {1u, 2u, 3u}) list.child(i).remove_attribute(L"class");
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "42 3 1");
  for (int i = 0; i < 2; ++i) list.child(list.children_count() - 1).destroy();
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "40 2 1");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,unall");
  // a row put in counts
  list.append(list.child(2).clone());
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "41 3 1");
  EXPECT_TRUE(Sql().empty());

  // Rows a page's filter hides are still the list's: taken as the base, they move nothing.
  for (unsigned i = 3; i < 6; ++i) list.child(i).set_attribute(L"hidden", L"");
  htmlayout::db_list_behavior::KeepShownRows(list);
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "41 3 1");
}

TEST_F(DbListPaging, TheLastPageEmptiedShowsThePageBeforeIt) {
  AddGoods(45);
  Load(PagedPage(R"(page_size="20")"));
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  in::Click(E("#last"));
  ASSERT_EQ(Status(), "45 3 3");
  ASSERT_EQ(DataRows(), 5u);
  db_.Exec("delete from g_goods_goodslist where GoodsID > 40");
  const element list = E("#goods");
  while (list.children_count() > 1) list.child(1).destroy();
  ClearRequests();
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Sql(), (std::vector<std::string>{Goods() + " LIMIT 20,20"}));
  EXPECT_EQ(Status(), "40 2 2");
  EXPECT_EQ(Disabled(doc_->root()), "next,last,unall");
  EXPECT_EQ(DataRows(), 20u);
  EXPECT_EQ(list.child(1).get_attribute(L"rec_id", L""), L"21");
}

// A list bound whole is one page of all its rows; emptied, it has none.
TEST_F(DbListPaging, AListShownWholeCountsItsRows) {
  AddGoods(5);
  Load(PagedPage(""));
  Call("#goods", "bind", {json::value(kGoodsKey)});
  EXPECT_EQ(Status(), "5 1 1");
  const element list = E("#goods");
  list.child(1).destroy();
  htmlayout::db_list_behavior::RecountRows(list);
  EXPECT_EQ(Status(), "4 1 1");
  Call("#goods", "clear_all", {});
  EXPECT_EQ(Status(), "0 0 0");

  Load(PagedPage(R"(page_size="20")"));
  Call("#goods", "page_bind", {json::value(kGoodsKey)});
  ASSERT_EQ(Status(), "5 1 1");
  Call("#goods", "clear_all", {});
  EXPECT_EQ(Status(), "0 0 0");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,next,last,unall");
}

}  // namespace
}  // namespace qvtest
