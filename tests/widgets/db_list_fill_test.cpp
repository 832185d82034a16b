// Filling rows: cell texts and marks, typed filters, and the repeat after a lost
// connection.
#include "app/core/named_objects.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "db_list_fixture.h"
#include "platform/win/headless.h"
#include "support/win_responder.h"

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

TEST_F(DbListFill, MissingColumnReportsTheErrorAndKeepsWhatWasFilled) {
  AddGoods(2);
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>编号</td><td>无此列</td></tr></table>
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

}  // namespace
}  // namespace qvtest
