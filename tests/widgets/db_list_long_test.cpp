// Unpaged binds of lists whose rows do not fit one reply of the server.
#include "db/sql/list_sql.h"
#include "db_list_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

const char kStockoutKey[] = "stock_io__stockoutlist_all";  // has a count statement

std::string PagerPage(const char* id) {
  return std::string(R"(<html><body><table class="listview" id=")") + id + R"(" fixedrows="1"
 total_count="#total" total_page="#pages" current_page="#cur"
 first_page_btn="#first" prev_page_btn="#prev" next_page_btn="#next" last_page_btn="#last"
 show_all_btn="#all" unshow_all_btn="#unall"></table>
<span id="total"></span><span id="pages"></span><span id="cur"></span>
<button id="first">首页</button><button id="prev">上页</button><button id="next">下页</button>
<button id="last">末页</button><button id="all">全部</button><button id="unall">分页</button>
</body></html>)";
}

class DbListLong : public DbListTest {
 protected:
  // Stock-outs with a remark long enough that `count` of them need more than one reply
  // from about 12,000 on.
  void AddStockouts(int count, int remarkChars = 250) {
    db_.Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
             std::to_string(count) +
             ") insert into g_stock_stockout(StockoutNO, Status, CreateTime, Remark)"
             " select 'CK' || i, i % 3, '2026-03-04 05:06:07', substr(replace(hex(zeroblob(" +
             std::to_string(remarkChars) + ")), '00', 'ab'), 1, " + std::to_string(remarkChars) +
             ") from n");
  }
  // Goods with a remark of 2,000 characters: 2,000 of them need more than one reply.
  void AddLongGoods(int count) {
    db_.Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
             std::to_string(count) +
             ") insert into g_goods_goodslist(GoodsNO, GoodsName, ClassID, BrandID, Remark)"
             " select 'G' || i, '货品' || i, 1, 1, hex(zeroblob(1000)) from n");
  }
  std::string Status() { return Texts(doc_->root(), {L"total", L"pages", L"cur"}); }
  unsigned DataRows(const char* selector) { return E(selector).children_count() - 1; }
};

TEST_F(DbListLong, TooLongForOneReplyShowsTheFirstPageWithThePager) {
  AddStockouts(20000);
  Load(PagerPage("out"));
  ClearRequests();
  EXPECT_EQ(Call("#out", "bind", {json::value(kStockoutKey)}), json::value(true));
  // Counted first; the whole statement never ran, only its first page.
  const std::vector<std::string> sql = Sql();
  ASSERT_EQ(sql.size(), 2u);
  EXPECT_NE(sql[0].find("count(1)"), std::string::npos) << sql[0];
  EXPECT_EQ(sql[1], GetCatalogSql(kStockoutKey) + std::string(" LIMIT 1000"));
  EXPECT_EQ(DataRows("#out"), 1000u);
  EXPECT_EQ(Status(), "20000 20 1");
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,unall");

  // The pager goes on from there.
  ClearRequests();
  Call("#out", "next_page");
  EXPECT_EQ(Sql(), (std::vector<std::string>{GetCatalogSql(kStockoutKey) + std::string(" LIMIT 1000,1000")}));
  EXPECT_EQ(Status(), "20000 20 2");
  EXPECT_EQ(DataRows("#out"), 1000u);
}

TEST_F(DbListLong, RowsThatFitOneReplyAreAllShown) {
  // Over a page, but short rows: the first page tells that the rest fits.
  AddStockouts(2500, 10);
  Load(PagerPage("out"));
  ClearRequests();
  EXPECT_EQ(Call("#out", "bind", {json::value(kStockoutKey)}), json::value(true));
  const std::vector<std::string> sql = Sql();
  ASSERT_EQ(sql.size(), 3u);
  EXPECT_EQ(sql[1], GetCatalogSql(kStockoutKey) + std::string(" LIMIT 1000"));
  EXPECT_EQ(sql[2], GetCatalogSql(kStockoutKey));
  EXPECT_EQ(DataRows("#out"), 2500u);
  EXPECT_EQ(Disabled(doc_->root()), "first,prev,next,last,all,unall");
}

TEST_F(DbListLong, WithoutCountTheFailureKeepsEarlierRows) {
  AddGoods(3);
  Load(PagerPage("goods"));
  ASSERT_EQ(Call("#goods", "bind", {json::value(kGoodsKey)}), json::value(true));
  ASSERT_EQ(DataRows("#goods"), 3u);
  E("#goods").child(2).set_attribute(L"marked", L"1");

  AddLongGoods(2000);
  json::value r = Call("#goods", "bind", {json::value(kGoodsKey)});
  ASSERT_TRUE(r.is_map());
  EXPECT_EQ(r.get_item("code"), json::value(25));
  EXPECT_EQ(r.get_item("error"), json::value("数据量过大，请分页显示"));
  // The earlier rows stay as they were, and the statement ran once.
  ASSERT_EQ(DataRows("#goods"), 3u);
  EXPECT_EQ(E("#goods").child(1).get_attribute(L"rec_id", L""), L"1");
  EXPECT_TRUE(E("#goods").child(2).has_attribute(L"marked"));
  std::size_t runs = 0;
  for (const auto& s : Sql()) runs += s == GetCatalogSql(kGoodsKey);
  EXPECT_EQ(runs, 2u);  // the first bind and the failed one, not repeated

  // The session works again for the next bind.
  db_.Exec("delete from g_goods_goodslist where GoodsID > 5");
  EXPECT_EQ(Call("#goods", "bind", {json::value(kGoodsKey)}), json::value(true));
  EXPECT_EQ(DataRows("#goods"), 5u);
}

}  // namespace
}  // namespace qvtest
