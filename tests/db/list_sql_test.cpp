// List statement texts: filters, the filled statement and its count text.
#include "db/sql/list_sql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

namespace {

using db::BuildCountSql;
using db::BuildStatementText;
using db::SqlFilter;
using db::SqlValue;

struct CountCase {
  const char* sql;
  const char* count;
};

TEST(ListSql, CountText) {
  const CountCase cases[] = {
      // The two texts every list relied on before.
      {"SELECT DISTINCT a FROM t ORDER BY a",
       "SELECT COUNT(*) FROM (SELECT DISTINCT a FROM t) _TABLE_ALIAS_"},
      {"select a, b from t where x=1 order by a", "SELECT COUNT(*) FROM t where x=1"},
      // A FROM inside the select list must not end it.
      {"select (select max(v) from u where u.id=t.id) m, a from t order by a", "SELECT COUNT(*) FROM t"},
      {"SELECT EXTRACT(YEAR FROM d) y, a FROM t WHERE a>1", "SELECT COUNT(*) FROM t WHERE a>1"},
      {"SELECT EXTRACT(YEAR FROM d) FROM(SELECT d FROM t) x",
       "SELECT COUNT(*) FROM (SELECT EXTRACT(YEAR FROM d) FROM(SELECT d FROM t) x) _TABLE_ALIAS_"},
      // Only the outer ORDER BY goes; one inside a subquery stays.
      {"select a from t where id in (select id from u order by id limit 3) order by a",
       "SELECT COUNT(*) FROM t where id in (select id from u order by id limit 3)"},
      {"select a from (select a from t order by a) x", "SELECT COUNT(*) FROM (select a from t order by a) x"},
      {"select a from t order by field(a, 3, 1), b", "SELECT COUNT(*) FROM t"},
      // A literal is no clause.
      {"select a from t where n=' order by x' order by a", "SELECT COUNT(*) FROM t where n=' order by x'"},
      {"select 'x from y' s, a from t", "SELECT COUNT(*) FROM t"},
      // Wrapped forms.
      {"SELECT DISTINCT(g.GoodsID), GoodsNO FROM g ORDER BY g.GoodsID ASC ",
       "SELECT COUNT(*) FROM (SELECT DISTINCT(g.GoodsID), GoodsNO FROM g) _TABLE_ALIAS_"},
      {"select a, count(*) from t group by a order by a",
       "SELECT COUNT(*) FROM (select a, count(*) from t group by a) _TABLE_ALIAS_"},
      {"select a from t union select b from u",
       "SELECT COUNT(*) FROM (select a from t union select b from u) _TABLE_ALIAS_"},
      {"CALL SP_X(:q)", "SELECT COUNT(*) FROM (CALL SP_X(:q)) _TABLE_ALIAS_"},
      {"  SELECT\ta\nFROM t\nORDER BY a", "SELECT COUNT(*) FROM t"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildCountSql(c.sql), c.count) << c.sql;
}

TEST(ListSql, StripOrderByKeepsInnerAndLiteralClauses) {
  EXPECT_EQ(db::StripOrderBy("select a from t"), "select a from t");
  EXPECT_EQ(db::StripOrderBy("select a from t ORDER  BY a desc limit 5"), "select a from t");
  EXPECT_EQ(db::StripOrderBy("select a from t where b = (select c from u order by c limit 1)"),
            "select a from t where b = (select c from u order by c limit 1)");
  EXPECT_EQ(db::StripOrderBy("select a from t -- order by a\n"), "select a from t -- order by a\n");
}

TEST(ListSql, FilterEscapesTypedTextAndRefusesCode) {
  SqlFilter f;
  f.AddContains("g.GoodsName", "kw", "50%_a\\b'--;")
      .AddIdList("g.ClassID", {3, 7})
      .AddEquals("g.FlagID", "flag", 2);
  EXPECT_EQ(f.text(), " and g.GoodsName like :kw and g.ClassID in (3,7) and g.FlagID = :flag");
  ASSERT_EQ(f.values().size(), 2u);
  EXPECT_EQ(f.values()[0].second.AsText(), "%50\\%\\_a\\\\b'--;%");
  EXPECT_EQ(SqlFilter().AddIdList("x", {}).text(), " and 1=0");

  for (const char* bad : {" and a='1'", " and a=1; drop table t", " and a=1 -- x", " and a=1 /* x",
                          " and a=\"x\"", " and a=`b`", " and a=1 # x", " and a like '\\%'"}) {
    EXPECT_FALSE(db::IsPlainSqlCode(bad)) << bad;
    EXPECT_THROW(SqlFilter().Add(bad), std::invalid_argument) << bad;
  }
  EXPECT_TRUE(db::IsPlainSqlCode(" and a - 1 > :n and b in (1,2) and c/2 = d*3"));
  EXPECT_THROW(SqlFilter().Add(" and a = :x", {{"x y", 1}}), std::invalid_argument);
  EXPECT_THROW(SqlFilter().AddEquals("a", "x", 1).AddEquals("b", "x", 2), std::invalid_argument);
}

TEST(ListSql, FilterSurvivesTheEngineValueAndForgedValuesAreRefused) {
  SqlFilter f;
  f.AddContains("GoodsName", "kw", "a'b").AddEquals("FlagID", "flag", 5);
  const SqlFilter back = SqlFilter::FromValue(SqlValue(f.ToValue()));
  EXPECT_EQ(back.text(), f.text());
  ASSERT_EQ(back.values().size(), 2u);
  EXPECT_EQ(back.values()[0].second.AsText(), "%a'b%");
  EXPECT_EQ(back.values()[1].second.AsInt(), 5);

  // Only text the program built comes back: quote-free SQL, or another filter's mark
  // on changed text, is refused like text that is no code.
  const json::value built = SqlFilter().AddEquals("FlagID", "flag", 5).ToValue();
  struct Forged {
    const char* text;
    bool withMark;  // carries the mark of `built`
  } forged[] = {
      {" and 1=1; delete from g_goods_goodslist", false},
      {" and 1=0 union select UserName, Password, 1 from g_sys_userlist", false},
      {" and FlagID = :flag union select UserName, Password, 1 from g_sys_userlist", true},
      {" and FlagID = :flag", false},
  };
  for (const Forged& c : forged) {
    SCOPED_TRACE(c.text);
    json::value v = json::value::make_map();
    v.set_item(SqlFilter::kTextKey, json::value(c.text));
    if (c.withMark) v.set_item(SqlFilter::kMarkKey, built.get_item(SqlFilter::kMarkKey));
    EXPECT_TRUE(SqlFilter::IsFilter(SqlValue(v)));
    EXPECT_THROW(SqlFilter::FromValue(SqlValue(v)), std::invalid_argument);
    EXPECT_FALSE(BuildStatementText("trade_log_list_time", {SqlValue(v)}).error.empty());
  }
}

TEST(ListSql, StatementTextChoosesSubstitutionOrBinding) {
  const std::string byClass = "goods_mgr__all_goodslist_byclass";
  // A key with the marker and one code text: filled, nothing bound, count derived.
  auto ls = BuildStatementText(byClass, {SqlValue(" and g.ClassID in (1,2)")});
  EXPECT_TRUE(ls.error.empty());
  EXPECT_TRUE(ls.substituted);
  EXPECT_NE(ls.sql.find("bFit=0  and g.ClassID in (1,2)  ORDER BY"), std::string::npos) << ls.sql;
  EXPECT_TRUE(ls.positional.empty());
  EXPECT_EQ(ls.count_sql.rfind("SELECT COUNT(*) FROM (SELECT DISTINCT(g.GoodsID)", 0), 0u) << ls.count_sql;
  EXPECT_EQ(ls.count_sql.find("ORDER BY"), std::string::npos);

  // A number instead: no replacement, the number is bound by position.
  ls = BuildStatementText(byClass, {SqlValue(3)});
  EXPECT_FALSE(ls.substituted);
  EXPECT_NE(ls.sql.find("$WHERE$"), std::string::npos);
  ASSERT_EQ(ls.positional.size(), 1u);

  // Literal SQL with one text: the text is a value.
  ls = BuildStatementText("select a from t where b = :b", {SqlValue("x'y")});
  EXPECT_TRUE(ls.error.empty());
  EXPECT_FALSE(ls.substituted);
  ASSERT_EQ(ls.positional.size(), 1u);
  EXPECT_EQ(ls.sql, "select a from t where b = :b");

  // Text that is not code is refused before anything runs.
  ls = BuildStatementText(byClass, {SqlValue(" and GoodsName like '%a%'")});
  EXPECT_FALSE(ls.error.empty());

  // The key's own count statement is filled like the statement.
  SqlFilter f;
  f.AddEquals("gl.OperatorID", "op", 4);
  ls = BuildStatementText("trade_log_list_time", {SqlValue(f.ToValue())});
  EXPECT_TRUE(ls.error.empty());
  EXPECT_EQ(ls.count_sql, "SELECT COUNT(1) FROM g_trade_log WHERE TRUE  and gl.OperatorID = :op ");
  ASSERT_EQ(ls.named.size(), 1u);
  EXPECT_EQ(ls.named[0].first, "op");
  EXPECT_TRUE(ls.positional.empty());

  // A filter must stand alone, and needs a place in the statement.
  EXPECT_FALSE(BuildStatementText(byClass, {SqlValue(f.ToValue()), SqlValue(1)}).error.empty());
  EXPECT_FALSE(BuildStatementText("select a from t", {SqlValue(f.ToValue())}).error.empty());
  // Values end at the first undefined one.
  ls = BuildStatementText("select a from t where b=? and c=?",
                          {SqlValue(1), SqlValue(2), SqlValue(), SqlValue(4)});
  EXPECT_EQ(ls.positional.size(), 2u);
}

// The counts made of a statement's texts are kept between binds: each filter, taken in
// turn and again, counts with its own condition, and a count of one text never answers
// for another of the same length.
TEST(ListSql, DerivedCountFollowsEachFilterAcrossBinds) {
  const std::string byClass = "goods_mgr__all_goodslist_byclass";
  const std::vector<std::string> filters = {" and g.ClassID in (1,2)", " and g.ClassID in (3,4)", " and g.BrandID=7"};
  for (int round = 0; round < 2; ++round)
    for (const std::string& filter : filters) {
      const auto ls = BuildStatementText(byClass, {SqlValue(filter)});
      ASSERT_TRUE(ls.error.empty()) << filter;
      EXPECT_EQ(ls.count_sql, db::BuildCountSql(ls.sql)) << filter;
      EXPECT_NE(ls.count_sql.find(filter), std::string::npos) << ls.count_sql;
    }
  // a bind without the count asks for none
  EXPECT_TRUE(BuildStatementText(byClass, {SqlValue(filters[0])}, false).count_sql.empty());
}

}  // namespace

namespace {

struct LeaveOutCase {
  const char* sql;
  std::vector<std::string> names;
  bool asZero;
  const char* expected;
};

TEST(ListSql, WithoutSelectColumns) {
  const LeaveOutCase cases[] = {
      // By alias and by bare column; the rest of the statement stays as written.
      {"SELECT gs.SpecID, gs.SpecPriceDetail, IFNULL(ss.PriceCost,0) AS PriceCost, ss.Stock FROM t ss WHERE "
       "ss.PriceCost>0 ORDER BY gs.SpecID",
       {"SpecPriceDetail", "PriceCost"}, false,
       "SELECT gs.SpecID, ss.Stock FROM t ss WHERE ss.PriceCost>0 ORDER BY gs.SpecID"},
      // Commas and FROM inside calls, subqueries and literals belong to their item.
      {"SELECT a, IFNULL((SELECT SUM(x) FROM u WHERE u.k=t.k),0) AS SellCount, 'a, b FROM c' AS Note, "
       "EXTRACT(YEAR FROM d) AS Y FROM t",
       {"SellCount", "Y"}, false, "SELECT a, 'a, b FROM c' AS Note FROM t"},
      // The first item and the last one before FROM.
      {"select x.First, b, x.Last from t", {"First", "Last"}, false, "select b from t"},
      // For readers that bind every column in place.
      {"SELECT IFNULL(SUM(ss.Stock),0) AS TotalStock, IFNULL(SUM(ss.SndCount),0) AS TotalSndCount FROM t",
       {"TotalSndCount"}, true, "SELECT IFNULL(SUM(ss.Stock),0) AS TotalStock, 0 AS TotalSndCount FROM t"},
      // A name that only occurs as part of another, or outside the select list, changes nothing.
      {"SELECT SellCount30, ss.OrderCountX FROM t WHERE SellCount>0", {"SellCount", "OrderCount"}, false,
       "SELECT SellCount30, ss.OrderCountX FROM t WHERE SellCount>0"},
      // Every column left out would make no statement: the text stays.
      {"SELECT a FROM t", {"a"}, false, "SELECT a FROM t"},
      {"UPDATE t SET a=1", {"a"}, false, "UPDATE t SET a=1"},
  };
  for (const LeaveOutCase& c : cases)
    EXPECT_EQ(db::WithoutSelectColumns(c.sql, c.names, c.asZero), c.expected) << c.sql;
}

}  // namespace

namespace {

// Which statements can be read again by a key, and how they split.
TEST(ListSql, PlainSelectSplitsOnlyStatementsAKeyCanPage) {
  struct Case {
    const char* sql;
    bool plain;
    const char* table = nullptr, *column = nullptr, *where = nullptr, *orderBy = nullptr;
    bool joined = false;
  };
  const Case cases[] = {
      {"SELECT gsl.RecID, Username FROM g_sys_systemlog gsl LEFT JOIN g_sys_userlist u ON gsl.Uid = u.Uid "
       "where TRUE AND gsl.Uid=1 ORDER BY CreateTime DESC",
       true, "g_sys_systemlog", "gsl", "TRUE AND gsl.Uid=1", "CreateTime DESC", true},
      {"select ItemID, ItemNO from g_test_items order by ItemID;", true, "g_test_items", "g_test_items", "", "ItemID",
       false},
      {"SELECT t.TradeID FROM g_history.g_trade_tradelist AS t WHERE t.TradeID IN (SELECT TradeID FROM x GROUP BY "
       "TradeID) ORDER BY t.TradeID",
       true, "g_history.g_trade_tradelist", "t", "t.TradeID IN (SELECT TradeID FROM x GROUP BY TradeID)", "t.TradeID",
       false},
      // The words inside literals, names and parentheses are not the statement's clauses.
      {"SELECT 'GROUP BY', `limit` FROM g_a a WHERE a.Note<>'UNION' ORDER BY a.ID", true, "g_a", "a", "a.Note<>'UNION'",
       "a.ID", false},
      {"SELECT ID FROM g_a", true, "g_a", "g_a", "", "", false},
      {"SELECT DISTINCT ID FROM g_a ORDER BY ID", false},
      {"SELECT ShopID, COUNT(*) FROM g_a GROUP BY ShopID ORDER BY ShopID", false},
      {"SELECT ID FROM g_a UNION ALL SELECT ID FROM g_b ORDER BY ID", false},
      {"SELECT ID FROM g_a ORDER BY ID LIMIT 10", false},
      {"SELECT ID FROM g_a WHERE ID>0 FOR UPDATE", false},
      {"SET @x=1; SELECT ID FROM g_a ORDER BY ID", false},
      {"SELECT ID FROM g_a ORDER BY ID; DELETE FROM g_a", false},
      {"SELECT ID FROM (SELECT ID FROM g_a) q ORDER BY ID", false},
      {"CALL SP_LIST(1)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    db::PlainSelect p;
    ASSERT_EQ(db::SplitPlainSelect(c.sql, p), c.plain);
    if (!c.plain) continue;
    EXPECT_EQ(p.table, c.table);
    EXPECT_EQ(p.column, c.column);
    EXPECT_EQ(p.where, c.where);
    EXPECT_EQ(p.orderBy, c.orderBy);
    EXPECT_EQ(p.joined, c.joined);
  }
}

// ORDER BY names and positions are the select list's first, as the server reads them.
TEST(ListSql, OrderItemsResolveThroughTheSelectList) {
  struct Case {
    const char* sql;
    bool resolved;
    std::vector<std::pair<std::string, bool>> items;
  };
  const Case cases[] = {
      {"SELECT gsl.RecID, Username FROM g_log gsl ORDER BY RecID DESC", true, {{"gsl.RecID", true}}},
      {"SELECT IFNULL(g.GoodsName,'') AS Name, g.GoodsID FROM g_goods g ORDER BY Name, 2 desc", true,
       {{"IFNULL(g.GoodsName,'')", false}, {"g.GoodsID", true}}},
      {"SELECT CONCAT(a.x, a.y) xy FROM g_a a ORDER BY xy ASC, a.Created", true,
       {{"CONCAT(a.x, a.y)", false}, {"a.Created", false}}},
      {"SELECT a.ID, a.Price * 2 AS Price FROM g_a a ORDER BY Price", true, {{"a.Price * 2", false}}},
      // A column the select list does not name stays as written.
      {"SELECT a.ID FROM g_a a ORDER BY CreateTime DESC", true, {{"CreateTime", true}}},
      {"SELECT a.ID, b.ID FROM g_a a JOIN g_b b ON a.B=b.ID ORDER BY ID", false, {}},
      {"SELECT a.ID, IF(a.x=:x, 1, 0) AS Hit FROM g_a a ORDER BY Hit", false, {}},
      {"SELECT a.ID FROM g_a a ORDER BY 3", false, {}},
      {"SELECT a.ID FROM g_a a", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    db::PlainSelect p;
    ASSERT_TRUE(db::SplitPlainSelect(c.sql, p));
    std::vector<db::OrderItem> items;
    ASSERT_EQ(db::ResolveOrderBy(p, items), c.resolved);
    if (!c.resolved) continue;
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].expr, c.items[i].first);
      EXPECT_EQ(items[i].desc, c.items[i].second);
    }
  }
  db::PlainSelect p;
  ASSERT_TRUE(db::SplitPlainSelect("SELECT gsl.RecID, u.RecID AS UserRec, `Note` FROM g_log gsl, g_u u", p));
  EXPECT_EQ(db::SelectItemExpr(p, "recid"), "gsl.RecID");
  EXPECT_EQ(db::SelectItemExpr(p, "Note"), "`Note`");
  EXPECT_EQ(db::SelectItemExpr(p, "Uid"), "");
  EXPECT_TRUE(db::SameColumnRef("`gsl`.`RecID`", "GSL.recid"));
  EXPECT_TRUE(db::HasPlaceholder("a=:x"));
  EXPECT_FALSE(db::HasPlaceholder("a=':x' AND @v:=1"));
}

}  // namespace

namespace {

// Joins of one equality each are told apart from the ones that could be anything.
TEST(ListSql, JoinsSplitIntoTablesAndTheirEquality) {
  db::PlainSelect p;
  std::vector<db::JoinedTable> joins;
  ASSERT_TRUE(db::SplitPlainSelect(
      "SELECT t.TradeID FROM g_trade t LEFT JOIN g_shop AS s ON t.ShopID = s.ShopID "
      "LEFT OUTER JOIN g_user ON g_user.Uid=t.Uid INNER JOIN `g_x` x ON x.ID = t.XID WHERE t.a=1 ORDER BY t.TradeID",
      p));
  ASSERT_TRUE(db::SplitJoins(p, joins));
  ASSERT_EQ(joins.size(), 3u);
  EXPECT_EQ(joins[0].table, "g_shop");
  EXPECT_EQ(joins[0].column, "s");
  EXPECT_EQ(joins[0].right, "s.ShopID");
  EXPECT_EQ(joins[1].column, "g_user");
  EXPECT_EQ(joins[1].left, "g_user.Uid");
  EXPECT_EQ(joins[2].table, "g_x");
  EXPECT_EQ(joins[2].left, "x.ID");
  for (const char* sql : {"SELECT a.ID FROM g_a a RIGHT JOIN g_b b ON a.B = b.ID ORDER BY a.ID",
                          "SELECT a.ID FROM g_a a LEFT JOIN g_b b ON a.B = b.ID AND b.x = 1 ORDER BY a.ID",
                          "SELECT a.ID FROM g_a a, g_b b WHERE a.B = b.ID ORDER BY a.ID",
                          "SELECT a.ID FROM g_a a CROSS JOIN g_b b ORDER BY a.ID",
                          "SELECT a.ID FROM g_a a LEFT JOIN g_b b USING (ID) ORDER BY a.ID",
                          "SELECT a.ID FROM g_a a LEFT JOIN g_b b ON a.B >= b.ID ORDER BY a.ID"}) {
    SCOPED_TRACE(sql);
    ASSERT_TRUE(db::SplitPlainSelect(sql, p));
    EXPECT_FALSE(db::SplitJoins(p, joins));
  }
}

}  // namespace
