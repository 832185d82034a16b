// The print centre's filter panel over the dti test peer with a SQLite file: what the
// panel's values bind into the list statement, the goods-condition statement, the
// reset, the two goods pickers excluding each other, and saved presets.
#include <map>
#include <string>
#include <vector>

#include "orders/common/goods_condition_set.h"
#include "widgets/fields/order_filter_text.h"
#include "tests/orders/trade_print_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The loads that matter: order 1 has two of spec 11, and order 2 has one each of specs 12 and 11,
// hence its GoodsTypeCount of 2. Group 2 owns two conditions, while group 3 has a row but no
// condition rows, which the preset tests need. The doubled quote in 'O''Neil省' is SQL escaping, so
// the stored name has a single one.
const char* kFilterTables = R"(
create table province(ProvinceID INT, ProvinceName VARCHAR(255));
insert into province values(1, '浙江省'), (2, 'O''Neil省'), (3, '上海市');
create table g_cfg_simplegoodsclass(ClassID INT, ClassName VARCHAR(255), ClassCondition VARCHAR(255));
insert into g_cfg_simplegoodsclass values(2, '红色或打折', '2'), (3, '空分组', '1');
create table g_cfg_simplegoodstype(TypeID INT, ClassID INT, Statement VARCHAR(255));
insert into g_cfg_simplegoodstype values(1, 2, '%红%'), (2, 2, '50%_x');
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName VARCHAR(255), GoodsName2 VARCHAR(255), ClassID INT, BrandID INT,
  FlagID INT DEFAULT 0);
insert into g_goods_goodslist values(1, '保温杯', '杯', 1, 1, 0), (2, '杯套', '套', 2, 1, 0);
insert into g_goods_goodsspec values(11, 1, '红', 'CUP-R'), (12, 2, '蓝', 'SLEEVE-B');
insert into g_trade_goodslist(RecID, TradeID, SpecID, GoodsID, SellCount, TradeGoodsNO, TradeGoodsName)
  values(1, 1, 11, 1, 2, 'G-1', '保温杯'), (2, 2, 12, 2, 1, 'G-2', '杯套'), (3, 2, 11, 1, 1, 'G-1', '保温杯');
update g_trade_tradelist set GoodsTypeCount=2 where TradeID=2;
)";

class TradePrintFilterTest : public TradePrintTest {
 protected:
  // The base SetUp has to run first, because the script drops, fills and updates tables it does
  // not create itself, such as g_goods_goodsspec and g_trade_tradelist.
  void SetUp() override {
    TradePrintTest::SetUp();
    db_.Exec(kFilterTables);
  }
  // The last list statement of the panel and its bound values.
  DtiRequest LastSort() const {
    // The log covers the whole test, so the walk goes from the newest request back. The list sends
    // its count and then its page, so after a successful run this finds the page statement.
    const std::vector<DtiRequest> all = Sent("TradeStatus=5");
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->sql.find("SELECT DISTINCT vt.TradeID") != std::string::npos) return *it;
    // With no list statement logged the result is an empty request. Its text holds no SQL part, so
    // a search for expected code fails instead of crashing.
    return {};
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    const element e = Find(w, sel);
    // ASSERT_TRUE leaves this helper and not the test that called it. A missing control is
    // reported with its selector, and the caller then goes on with its next step.
    ASSERT_TRUE(e) << qv::WideToUtf8(sel);
    in::SetEditValue(e, text);
  }
  // Date and time controls take their value as their pickers give it (presets restore
  // any text into them the same way).
  static void Pick(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    const element e = Find(w, sel);
    ASSERT_TRUE(e) << qv::WideToUtf8(sel);
    // The value is set directly and not typed, so a text such as "abc" can reach the control. The
    // preset date case depends on this to test the panel's own check.
    e.set_value(json::value(text));
  }
  static void Run(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort")));
    qvview::Pump();
  }
  static void Reset(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort_reset")));
    qvview::Pump();
  }
  // The goods-summary picker chooses group `classId` with the given conditions.
  void ChooseSummary(htmlayout::CCoolWindow* w, int classId, std::map<int, std::wstring> conditions) {
    // The handler stays registered after this method returns, so it captures the group and the
    // conditions by value. It writes through the pointer in the parameters, which replaces the
    // panel's whole condition map.
    standIns_.Register("TradeSimpleGoodsSelectWindow", 1, [classId, conditions](const StandInRun&, void* p) {
      auto* params = static_cast<SimpleGoodsPickParams*>(p);
      params->ClassID = classId;
      *params->mapsimplegoods = conditions;
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_simplegoods")));
    qvview::Pump();
  }
};

TEST_F(TradePrintFilterTest, PanelValuesBecomeCodeAndBoundValues) {
  // The fields decide the outcome together. An empty code means that no list statement may be
  // sent, with or without a message. Code and message both set means that the statement goes out
  // and the server refuses it, as with handling days 5 to 0.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<std::string> code;    // parts of the statement; empty with a message
    std::vector<std::string> values;  // the values bound, in order
    const wchar_t* message = nullptr;
    std::vector<std::string> absent = {};
  };
  const Case cases[] = {
      {"payment date alone",
       [](auto* w) { Pick(w, L"#begin_date", L"2020-01-01"); },
       {" AND vt.PayTime >=:f1"},
       {"2020-01-01 00:00:00"}},
      {"payment date at 08:30",
       [](auto* w) {
         // A date alone starts at 00:00:00. With a time the two controls are joined into one bound
         // value, here 2020-01-01 08:30:00.
         Pick(w, L"#begin_date", L"2020-01-01");
         Pick(w, L"#begin_time", L"08:30:00");
       },
       {" AND vt.PayTime >=:f1"},
       {"2020-01-01 08:30:00"}},
      {"review start alone",
       [](auto* w) { Pick(w, L"#chk_begin_dt", L"2020-01-01"); },
       {},
       {},
       L"审核时间段不完整!"},
      {"preset date abc", [](auto* w) { Pick(w, L"#end_date", L"abc"); }, {}, {}, L"时间格式不正确!"},
      {"all provinces",
       [](auto* w) {
         // Choosing the whole set of provinces must equal choosing none, so the case demands that
         // "Province" does not occur in the statement at all.
         for (const element& o : Find(w, L"#sel_province").select_all(L"option")) EXPECT_TRUE(in::Click(o));
       },
       {" WHERE vt.TradeStatus=5 "},
       {},
       nullptr,
       {"Province"}},
      {"one province",
       [](auto* w) { EXPECT_TRUE(in::Click(Find(w, L"#sel_province option[value=\"1\"]"))); },
       {" AND vt.Province IN (:f1)"},
       {"浙江省"}},
      {"one province with a quote",
       [](auto* w) { EXPECT_TRUE(in::Click(Find(w, L"#sel_province option[value=\"2\"]"))); },
       {" AND vt.Province IN (:f1)"},
       {"O'Neil省"}},
      {"goods types 2 to 0",
       [](auto* w) { Type(w, L"#goods_type_count_min", L"2"); },
       {" AND vt.GoodsTypeCount>=2"},
       {}},
      {"goods types 0 to 3",
       [](auto* w) { Type(w, L"#goods_type_count_max", L"3"); },
       {" AND vt.GoodsTypeCount BETWEEN 0 AND 3"},
       {}},
      {"goods types 3 to 3",
       [](auto* w) {
         // Equal ends collapse to a plain comparison, =3, and not BETWEEN 3 AND 3.
         Type(w, L"#goods_type_count_min", L"3");
         Type(w, L"#goods_type_count_max", L"3");
       },
       {" AND vt.GoodsTypeCount=3"},
       {}},
      {"goods types 4 to 3",
       [](auto* w) {
         // A reversed range stops the run with a message before any list statement is sent.
         Type(w, L"#goods_type_count_min", L"4");
         Type(w, L"#goods_type_count_max", L"3");
       },
       {},
       {},
       L"填写货品种类数区间有误!"},
      {"weight 0.5 to 0",
       [](auto* w) {
         // The maximum is typed as 0 and still means no upper limit, so the result is >=0.5 and
         // not an empty range.
         Type(w, L"#es_weight_min", L"0.5");
         Type(w, L"#es_weight_max", L"0");
       },
       {" AND vt.EstimateWeight>=0.5"},
       {}},
      {"weight 0 to 0.0",
       [](auto* w) {
         // Both ends are compared as numbers: "0.0" counts as zero just like "0", and the weight
         // condition disappears.
         Type(w, L"#es_weight_min", L"0");
         Type(w, L"#es_weight_max", L"0.0");
       },
       {" WHERE vt.TradeStatus=5 "},
       {},
       nullptr,
       {" AND vt.EstimateWeight"}},
      {"weight that is code",
       [](auto* w) { Type(w, L"#es_weight_min", L"1 OR 1=1"); },
       {" WHERE vt.TradeStatus=5 "},
       {},
       nullptr,
       {" AND vt.EstimateWeight", "1=1"}},
      // The test peer's SQLite refuses HAVING without grouping: the list reports the failure.
      {"handling days 5 to 0",
       [](auto* w) { Type(w, L"#handledays_min", L"5"); },
       {" HAVING HandleDays>5"},
       {},
       L"筛选失败！"},
      {"handling days 5 to 3",
       [](auto* w) {
         // Unlike goods types 4 to 3, a reversed range of handling days raises no message. The
         // list still runs, without the HAVING part.
         Type(w, L"#handledays_min", L"5");
         Type(w, L"#handledays_max", L"3");
       },
       {" WHERE vt.TradeStatus=5 "},
       {},
       nullptr,
       {"HAVING"}},
      {"two sort keys",
       [](auto* w) {
         // Two keys at once show how they are joined in the ORDER BY. Sorting by goods type also
         // needs the extra join on V_TradeGoodsList, because vg.TradeID closes the order.
         EXPECT_TRUE(in::Check(Find(w, L"#sort_by_warehouse"), true));
         EXPECT_TRUE(in::Check(Find(w, L"#sort_by_goodstypecount"), true));
       },
       {" LEFT JOIN V_TradeGoodsList vg ON vg.TradeID = vt.TradeID ",
        " ORDER BY  vt.WarehouseID , vt.GoodsTypeCount ASC , vg.TradeID "},
       {}},
      {"address with a quote and a wildcard",
       [](auto* w) { Type(w, L"#edit_address", L"O'Neil 5%\\"); },
       {" AND vt.Adr LIKE :f1"},
       {"%O'Neil 5%\\\\%"}},
      {"remark state with no remark",
       [](auto* w) { EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(0))); },
       {" AND ((CustomerRemark IS NULL OR CustomerRemark=:f1) AND (vt.Remark IS NULL OR vt.Remark=:f2))"},
       {"", ""}},
      {"goods name contains and excludes the same text",
       [](auto* w) {
         // Keep this case last. The check after the loop reads the list that this run leaves
         // behind, and a later case would bind it again.
         Type(w, L"#edt_have_goodsname", L"杯");
         Type(w, L"#edt_nothave_goodsname", L"杯");
       },
       {},
       {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The cases share one window, so the reset keeps a value set by one case from adding a
      // condition to the next.
      Reset(w);
      c.set(w);
      // The mark is taken after the reset and the input, so the counts below cover just what the
      // run sends.
      const std::size_t at = RequestCount();
      // The expectation has to be in place before the run, since the box opens while the click is
      // being handled.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Run(w);
      if (c.code.empty()) {
        EXPECT_EQ(SentSince(at, "SELECT DISTINCT vt.TradeID"), 0u);
        continue;
      }
      // LastSort searches the whole log, so without this check a run that sent nothing would be
      // compared with the statement of an earlier case. The assertion leaves the lambda and skips
      // the remaining cases.
      ASSERT_GE(SentSince(at, "SELECT DISTINCT vt.TradeID"), 1u);
      // The list sends its count first, then the page.
      const DtiRequest r = LastSort();
      for (const std::string& part : c.code)
        EXPECT_NE(r.sql.find(part), std::string::npos) << part << "\n" << r.sql;
      for (const std::string& part : c.absent)
        EXPECT_EQ(r.sql.find(part), std::string::npos) << part << "\n" << r.sql;
      // The comparison covers count and order as well as content. An empty list therefore proves
      // that nothing was bound, for example for goods types 2 to 0.
      EXPECT_EQ(Values(r), c.values) << r.sql;
    }
    // The same text in both goods-name fields empties the list.
    EXPECT_TRUE(Ids(w).empty());
  });
}

// The summary can be searched only within a closed time range. No time, half a range and a range
// over the limit have messages of their own, and the limit itself still passes: 1 to 15 January is
// 14 days, 1 to 20 January is 19.
TEST_F(TradePrintFilterTest, GoodsSummaryNeedsACompleteShortRangeAndJoinsByItsGroup) {
  struct Case {
    const char* what;
    const wchar_t* begin;
    const wchar_t* end;
    // The group whose stored condition decides between OR and AND. Group 2 exists with
    // ClassCondition '2' and gives OR, while group 9 has no row and falls back to AND.
    int classId;
    const wchar_t* message;
    std::string code;
  };
  const Case cases[] = {
      {"no time", L"", L"", 2, L"货品摘要需要关联时间筛选，请选择时间", ""},
      {"only a start", L"2020-01-01", L"", 2, L"请将时间填写完整", ""},
      {"19 days", L"2020-01-01", L"2020-01-20", 2, L"筛选时间不得超过14天！", ""},
      {"14 days, any condition", L"2020-01-01", L"2020-01-15", 2, nullptr,
       " AND (te.SimpleGoods like :f3 OR te.SimpleGoods like :f4)"},
      // A group that says neither "every" nor "any" joins its conditions with AND.
      {"no group row", L"2020-01-01", L"2020-01-15", 9, nullptr,
       " AND (te.SimpleGoods like :f3 AND te.SimpleGoods like :f4)"},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Reset(w);
      // The same two conditions go into each case, so the joining word differs by group alone.
      // They are bound after the two dates, which is why the expected code starts at :f3.
      ChooseSummary(w, c.classId, {{1, L"%红%"}, {2, L"50%_x"}});
      Pick(w, L"#begin_date", c.begin);
      Pick(w, L"#end_date", c.end);
      const std::size_t at = RequestCount();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Run(w);
      if (c.message) {
        EXPECT_EQ(SentSince(at, "SELECT DISTINCT vt.TradeID"), 0u);
        continue;
      }
      const DtiRequest r = LastSort();
      // This search also guards the value check below: were no statement found, LastSort would
      // give an empty text and the code would be missing.
      EXPECT_NE(r.sql.find(c.code), std::string::npos) << r.sql;
      EXPECT_EQ(Values(r),
                (std::vector<std::string>{"2020-01-01 00:00:00", "2020-01-15 00:00:00", "%红%", "50%_x"}));
    }
  });
  // The day limit comes from the setting when it is set.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_print_betweenday_limit', '20')");
  // A second window is opened once the setting is stored. The 19 days that were refused above now
  // pass, because they lie under the new limit of 20.
  Open([&](htmlayout::CCoolWindow* w) {
    ChooseSummary(w, 2, {{1, L"%红%"}});
    Pick(w, L"#begin_date", L"2020-01-01");
    Pick(w, L"#end_date", L"2020-01-20");
    const std::size_t at = RequestCount();
    Run(w);
    EXPECT_GE(SentSince(at, "te.SimpleGoods like"), 1u);
  });
}

// The statement text is compared whole, spaces included, so a change to the builder's spacing
// fails here too. Relation 0 wants the order to meet all rows, relation 1 any of them.
TEST_F(TradePrintFilterTest, GoodsConditionQueryByRelationAndOnlyTheseGoods) {
  struct Case {
    int condition, only;
    // A row maps a spec to a comparison and a count. Comparison 0 is equal, 1 is at least and 2 is
    // at most, so {12, {2, 3}} reads as spec 12 with SellCount<=3.
    GoodsConditionRows rows;
    std::string sql;
  };
  const std::string from =
      " FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt ON tt.TradeID=tg.TradeID ";
  // For "all", two rows are joined with OR and the order must then collect at least two lines. One
  // row needs no such count. "Only these goods" with "all" also fixes GoodsTypeCount to the number
  // of rows. With "any" it turns the test round: orders holding a line outside the rows are
  // excluded, so >=2 is written as <2 in the inner statement.
  const Case cases[] = {
      {0,
       0,
       {{11, {0, 2}}},
       "SELECT DISTINCT(tg.tradeid)" + from + "WHERE(( SpecID= 11 AND  SellCount=2))  AND TradeStatus=5"},
      {0,
       0,
       {{11, {1, 1}}, {12, {2, 3}}},
       "SELECT DISTINCT(tg.tradeid)" + from +
           "WHERE(( SpecID= 11 AND  SellCount>=1) OR ( SpecID= 12 AND  SellCount<=3))  AND TradeStatus=5 "
           "GROUP BY "
           "tg.TradeID HAVING COUNT(SpecID) >=2 ORDER BY NULL "},
      {1,
       0,
       {{11, {1, 1}}, {12, {2, 3}}},
       "SELECT DISTINCT(tg.tradeid)" + from +
           "WHERE(( SpecID= 11 AND  SellCount>=1) OR ( SpecID= 12 AND  SellCount<=3))  AND TradeStatus=5"},
      {0,
       1,
       {{11, {0, 1}}},
       "SELECT DISTINCT(tg.tradeid)" + from +
           "WHERE(( SpecID= 11 AND  SellCount=1))  AND TradeStatus=5 AND GoodsTypeCount = 1 GROUP BY tg.TradeID "
           "HAVING "
           "COUNT(SpecID) =1 ORDER BY NULL "},
      {1,
       1,
       {{11, {0, 1}}, {12, {1, 2}}},
       "SELECT tg.tradeid" + from + "WHERE TradeStatus=5 AND tg.TradeID NOT IN (SELECT tg.TradeID" + from +
           "WHERE (( SpecID <> 11 OR  SellCount <>1) AND ( SpecID <> 12 OR  SellCount <2))  AND "
           "TradeStatus=5 ) GROUP "
           "BY tg.TradeID ORDER BY NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.condition << " " << c.only << " " << c.rows.size());
    // The set is filled by position: rows, relation, then the "only" switch. The last two are both
    // int, so swapping them would compile and quietly build another statement.
    GoodsConditionSet set{c.rows, c.condition, c.only};
    const GoodsConditionQuery q = BuildGoodsConditionQuery(set, GoodsConditionDesk::PrintCentre);
    EXPECT_EQ(q.refusal, nullptr);
    EXPECT_EQ(q.sql, c.sql);
  }
  // The review desk inserts the same orders into its include table.
  GoodsConditionSet review{{{11, {0, 2}}}, 0, 0};
  // Two things differ from the first case above: the desk looks at TradeStatus=2 and not 5, and an
  // order already in the include table has its nCount raised instead of being inserted twice.
  EXPECT_EQ(BuildGoodsConditionQuery(review, GoodsConditionDesk::ReviewDesk).sql,
            "INSERT INTO tmp_trade_in(TradeID,nCount) SELECT DISTINCT(tg.tradeid),1" + from +
                "WHERE(( SpecID= 11 AND  SellCount=2))  AND TradeStatus=2 ON DUPLICATE KEY UPDATE nCount = "
                "nCount+1");
  // A row without relation stops the run.
  GoodsConditionSet none{{{11, {0, 1}}, {12, {7, 1}}}, 1, 1};
  // Comparison 7 is none of 0, 1 and 2. One such row refuses the whole set, although the row for
  // spec 11 is valid, and the caller gets the message in refusal.
  EXPECT_STREQ(BuildGoodsConditionQuery(none, GoodsConditionDesk::PrintCentre).refusal,
               L"请选择数量条件类型");
}

TEST_F(TradePrintFilterTest, GoodsConditionsNarrowTheListOrEmptyItAndTheRunKeepsGoing) {
  Open([&](htmlayout::CCoolWindow* w) {
    // This stands in for the picker: it writes one row into the panel's own map and sets the
    // relation. Exactly two of spec 11 fits order 1, since order 2 has just one.
    standIns_.Register("TradeGoodsSelectWindow", 1, [](const StandInRun&, void* p) {
      auto* params = static_cast<GoodsConditionPickParams*>(p);
      (*params->mapspec)[11] = {0, 2};
      params->condition = 1;
    });
    Reset(w);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"已经选择1个货品");
    EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"查看");
    Run(w);
    // The goods statement runs first and its order numbers go into the list statement as an IN
    // list, here the single order 1.
    EXPECT_NE(LastSort().sql.find(" AND vt.TradeID IN (1)"), std::string::npos) << LastSort().sql;
    EXPECT_EQ(Ids(w), (std::vector<int>{1}));

    // No order holds three: both lists empty, nothing bound.
    standIns_.Register("TradeGoodsSelectWindow", 1, [](const StandInRun&, void* p) {
      (*static_cast<GoodsConditionPickParams*>(p)->mapspec)[11] = {0, 3};
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    const std::size_t at = RequestCount();
    Run(w);
    // Without a matching order the list statement is skipped and the list is emptied. A failed
    // statement is different: there the list keeps its rows.
    EXPECT_EQ(SentSince(at, "SELECT DISTINCT vt.TradeID"), 0u);
    EXPECT_TRUE(Ids(w).empty());

    // The goods-summary picker refuses while goods conditions are chosen; a reset lets it open.
    standIns_.ClearRuns();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选条件中，只能在包含货品和货品摘要中选其一！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_simplegoods")));
    qvview::Pump();
    // The recorded openings were cleared above, so an empty record proves that the click ended at
    // the message and never opened the picker.
    EXPECT_TRUE(standIns_.Runs().empty());
    // The reset drops the goods rows. Without it the summary picker would refuse again.
    Reset(w);
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"（未选择货品）");
    ChooseSummary(w, 2, {{1, L"%红%"}});
    ASSERT_EQ(standIns_.Runs().size(), 1u);
    EXPECT_EQ(Find(w, L"#txt_simplegoodsinfo").text(), L"已经选择: 红色或打折");
    // ... and then the goods picker refuses.
    standIns_.ClearRuns();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选条件中，只能在包含货品和货品摘要中选其一！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    EXPECT_TRUE(standIns_.Runs().empty());
  });
}

TEST_F(TradePrintFilterTest, ResetEmptiesThePanelAndKeepsTheRelation) {
  Open([&](htmlayout::CCoolWindow* w) {
    GoodsConditionPickParams seen;
    // The start value is one the picker cannot report here, so the later 0 must come from the
    // second opening and not from a handler that never ran.
    std::size_t rowsSeen = 99;
    standIns_.Register("TradeGoodsSelectWindow", 1, [&](const StandInRun&, void* p) {
      auto* params = static_cast<GoodsConditionPickParams*>(p);
      // The copy is taken before the handler writes its own values, so it shows what the panel
      // passed in. The map is reached through a pointer, so its size has to be recorded separately
      // at this moment.
      seen = *params;
      rowsSeen = params->mapspec->size();
      (*params->mapspec)[11] = {0, 2};
      params->condition = 1;
      params->onlyinclude = 1;
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    Type(w, L"#edt_filter_specbarcode", L"G-1");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_invoice"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#posgroup_state"), json::value(0)));
    // Descending is checked so that the test for ascending after the reset shows a real change.
    EXPECT_TRUE(in::Check(Find(w, L"#sort_by_goodstypecount_desc"), true));
    Reset(w);
    EXPECT_EQ(ElementValueText(Find(w, L"#edt_filter_specbarcode"), L""), L"");
    // No state is chosen: a run with groups treats that as "仅包含".
    EXPECT_FALSE(Find(w, L"#posgroup_state").find_first(L"option:checked"));
    // The fallback 7 differs from the expected -1, so a missing control cannot pass for a reset
    // one.
    EXPECT_EQ(GetCtrlInt(w, "#sel_invoice", 7), -1);
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"noinvoice");
    EXPECT_TRUE(Find(w, L"#sort_by_goodstypecount_asc").get_state(htmlayout::STATE_CHECKED));
    EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"选择");
    // The picker opens empty, "仅包含" off, the relation kept.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    EXPECT_EQ(rowsSeen, 0u);
    // The first opening set both values to 1. After the reset the relation is still 1 while the
    // "only" switch is back at 0.
    EXPECT_EQ(seen.condition, 1);
    EXPECT_EQ(seen.onlyinclude, 0);
  });
}

TEST(OrderFilterTimeTest, TypedTimesBecomeOneFormOrNothing) {
  // A null result means the text must be rejected. Short months, days and hours are padded and a
  // missing time becomes midnight, so 2020-1-5 gives 2020-01-05 00:00:00. The calendar is checked
  // as well: 29 February passes in 2024 and fails in 2023.
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"2020-1-5", "2020-01-05 00:00:00"},
      {L" 2020-01-05 8:30 ", "2020-01-05 08:30:00"},
      {L"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
      {L"2023-02-29", nullptr},
      {L"2020-13-01", nullptr},
      {L"2020-01-01 24:00:00", nullptr},
      {L"2020-01-01' OR '1'='1", nullptr},
      {L"20-01-01", nullptr},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(qv::WideToUtf8(text));
    // The result is optional. The fallback "none" below turns an unexpected rejection into a
    // readable mismatch, where reading the empty value would throw.
    const std::optional<std::string> got = ParseFilterDateTime(text);
    if (want)
      EXPECT_EQ(got.value_or("none"), want);
    else
      EXPECT_FALSE(got.has_value());
  }
}

TEST_F(TradePrintFilterTest, StatementFailuresStopTheRunWithTheirMessages) {
  struct Case {
    // A piece of the statement that is made to fail. It has to occur in what the field of the same
    // case sends, or the expected message never comes.
    const char* failing;
    const wchar_t* field;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"INSERT INTO tmp_trade_print_not_in", L"#edt_nothave_goodsname", L"网络异常!"},
      // An include condition shows the server's own text.
      {"tg.TradeGoodsNO=:GoodsNO", L"#edt_filter_specbarcode", L"Table doesn't exist"},
      // A statement the run does not guard: the fixed text, the list unchanged.
      {"TRUNCATE TABLE tmp_trade_print_in", L"#edt_filter_specbarcode", L"网络异常!"},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // Taken before any run, so each case is compared with the list as the window first showed it.
    const std::vector<int> before = Ids(w);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.failing);
      Reset(w);
      Type(w, c.field, L"G-1");
      // The failure is switched on after the reset and the typing and off again right after the
      // run, so it strikes the run alone.
      FailWhen(c.failing);
      const std::size_t at = RequestCount();
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Run(w);
      FailWhen("");
      EXPECT_EQ(SentSince(at, "SELECT DISTINCT vt.TradeID"), 0u);
      EXPECT_EQ(Ids(w), before);
    }
  });
}

// Saved presets: the panel's values, the goods state in btnValue and the user's own
// settings; tags above the panel bring them back.
class TradePrintPresetTest : public TradePrintFilterTest {
 protected:
  void SaveAs(htmlayout::CCoolWindow* w, const std::wstring& name) {
    // The dialog's answers are registered before the click that opens it. The name is captured by
    // value, so the handler does not lean on the caller's string.
    InDialog("FeedBackWindow", [name](htmlayout::CCoolWindow* p) {
      in::SetEditValue(Find(p, L"#input_text"), name);
      in::Click(Find(p, L"#btn_save"));
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save_filter")));
    qvview::Pump();
  }
  // Tags are found by their exact text. With no match an empty element comes back, which tests as
  // false, so callers can also use this to show that a preset is gone.
  static element Tag(htmlayout::CCoolWindow* w, const std::wstring& name) {
    for (const element& span : Find(w, L"#div_filter").select_all(L"span[filter]"))
      if (span.text() == name) return span;
    return {};
  }
  static void Apply(htmlayout::CCoolWindow* w, const std::wstring& name) {
    const element span = Tag(w, name);
    // Stops here when the tag is missing, so the click is not tried on an empty element.
    ASSERT_TRUE(span) << qv::WideToUtf8(name);
    EXPECT_TRUE(in::Click(span));
    qvview::Pump();
  }
  std::string Setting(const std::string& key) {
    return QueryText("select CfgValue from g_cfg_sys where CfgKey='" + key + "'");
  }
  void PickGoods(htmlayout::CCoolWindow* w, GoodsConditionRows rows, int condition, int only) {
    // The handler replaces the whole map and does not add to it, so the rows given are exactly the
    // rows chosen afterwards.
    standIns_.Register("TradeGoodsSelectWindow", 1, [=](const StandInRun&, void* p) {
      auto* params = static_cast<GoodsConditionPickParams*>(p);
      *params->mapspec = rows;
      params->condition = condition;
      params->onlyinclude = only;
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
  }
  // Opens the picker just to read what the panel hands it. The relation gives the tens and the
  // "only" switch the units: 11 is both set, 10 is the relation alone. -1 means that the picker
  // did not open.
  int Condition(htmlayout::CCoolWindow* w, GoodsConditionRows* rows = nullptr) {
    int seen = -1;
    // This handler answers 2 where the choosing ones answer 1, and it changes nothing in the
    // parameters. It refers to locals of this call, so it is meant for the click below alone.
    standIns_.Register("TradeGoodsSelectWindow", 2, [&](const StandInRun&, void* p) {
      auto* params = static_cast<GoodsConditionPickParams*>(p);
      seen = params->condition * 10 + params->onlyinclude;
      if (rows) *rows = *params->mapspec;
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    return seen;
  }
};

TEST_F(TradePrintPresetTest, NamesAreTrimmedRequiredAndUniquePerUser) {
  db_.Exec(
      "insert into g_cfg_filter(Type, Uid, Name) values(3, 9, '已有'), (3, 8, '别人的'), (1, 9, '审核台的')");
  Open([&](htmlayout::CCoolWindow* w) {
    // The user's own print-centre presets are listed, no other.
    std::vector<std::wstring> tags;
    for (const element& s : Find(w, L"#div_filter").select_all(L"span[filter]")) tags.push_back(s.text());
    // Of the three stored rows just the one with Type 3 and Uid 9 may appear. The others differ in
    // one of the two values each.
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"已有"}));

    boxes_.ExpectMessageBox(win::IDOK).Text(L"备注不能为空");
    SaveAs(w, L" \t ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"备注名称不能重复");
    // The spaces are trimmed before the comparison, so this name collides with the stored one.
    SaveAs(w, L" 已有 ");
    SaveAs(w, L"别人的");
    SaveAs(w, L"审核台的");
    EXPECT_TRUE(Tag(w, L"别人的"));
  });
  // One row was there before and two saves succeeded, which makes 3. The blank and the repeated
  // name added none.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_filter where Uid=9 and Type=3"), "3");
}

TEST_F(TradePrintPresetTest, KindsRestoreGoodsRowsOrGoodsSummaryAfterAReset) {
  Open([&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edt_filter_specbarcode", L"G-1");
    SaveAs(w, L"无货品");
    // Three rows with different comparisons, and both switches on, so that a value lost or swapped
    // on the way through the preset shows up below.
    PickGoods(w, {{11, {0, 2}}, {12, {1, 1}}, {13, {2, 5}}}, 1, 1);
    SaveAs(w, L"三个货品");
    // Needed before the summary can be chosen, because its picker refuses while goods rows are
    // set.
    Reset(w);
    ChooseSummary(w, 2, {{1, L"%红%"}, {2, L"50%_x"}});
    SaveAs(w, L"摘要");
    // The btn setting records the kind of preset: 0 for no goods state, 1 for goods rows, 2 for a
    // goods summary. Applying uses it to decide how btnValue is read.
    EXPECT_EQ(Setting("user_filter_print_btn_9_无货品"), "0");
    EXPECT_EQ(Setting("user_filter_print_btn_9_三个货品"), "1");
    EXPECT_EQ(Setting("user_filter_print_condition_9_三个货品"), "1");
    EXPECT_EQ(Setting("user_filter_print_onlyinclude_9_三个货品"), "1");
    EXPECT_EQ(Setting("user_filter_print_btn_9_摘要"), "2");
    EXPECT_EQ(Setting("user_filter_print_simplegoods_class_9_摘要"), "2");
    EXPECT_EQ(QueryText("select btnValue from g_cfg_filter where Name='无货品'"), "[]");
    // No shared key is written.
    EXPECT_EQ(QueryText("select count(*) from g_cfg_sys where CfgKey like 'trade_%'"), "0");

    Apply(w, L"三个货品");
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"已经选择3个货品");
    EXPECT_EQ(Find(w, L"#btn_select_goods").text(), L"查看");
    EXPECT_EQ(Find(w, L"#txt_simplegoodsinfo").text(), L"（未选择分组）");
    GoodsConditionRows rows;
    EXPECT_EQ(Condition(w, &rows), 11);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[13].GoodsType, 2);
    EXPECT_EQ(rows[13].GoodsCount, 5);

    Apply(w, L"无货品");
    EXPECT_EQ(ElementValueText(Find(w, L"#edt_filter_specbarcode"), L""), L"G-1");
    // The rows of the preset applied before are gone, so applying clears the goods state first and
    // does not merge into it.
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"（未选择货品）");

    Apply(w, L"摘要");
    // The text restored from a preset has no colon after the verb, unlike the one shown after
    // picking a group by hand.
    EXPECT_EQ(Find(w, L"#txt_simplegoodsinfo").text(), L"已经选择 红色或打折");
    EXPECT_EQ(Find(w, L"#btn_select_simplegoods").text(), L"查看");
    // Applying never binds the list: the next run does.
    const std::size_t at = RequestCount();
    Apply(w, L"摘要");
    EXPECT_EQ(SentSince(at, "SELECT DISTINCT vt.TradeID"), 0u);
    // This preset was saved after a reset and so holds no dates. The summary needs a range, and it
    // has to be added before the run.
    Pick(w, L"#begin_date", L"2020-01-01");
    Pick(w, L"#end_date", L"2020-01-02");
    Run(w);
    EXPECT_EQ(Values(LastSort()),
              (std::vector<std::string>{"2020-01-01 00:00:00", "2020-01-02 00:00:00", "%红%", "50%_x"}));
  });
}

TEST_F(TradePrintPresetTest, BrokenPresetsRestoreWhatTheyCan) {
  // Group 5 was deleted; group 3 lost its conditions; a btnValue that is no JSON.
  db_.Exec(R"(insert into g_cfg_filter(Type, Uid, Name, Value, btnValue) values
    (3, 9, '分组没了', '', '[{"TypeID":1,"Statement":"x"}]'), (3, 9, '条件没了', '', '[{"TypeID":1,"Statement":"x"}]'),
    (3, 9, '坏的', '', '{not json'), (3, 9, '空摘要', '', '[]'),
    (3, 9, '坏日期', '{"begin_date":"\"abc\""}', '[]');
    insert into g_cfg_sys(CfgKey, CfgValue) values('user_filter_print_btn_9_分组没了', '2'),
    ('user_filter_print_simplegoods_class_9_分组没了', '5'), ('user_filter_print_btn_9_条件没了', '2'),
    ('user_filter_print_simplegoods_class_9_条件没了', '3'), ('user_filter_print_btn_9_坏的', '1'),
    ('user_filter_print_condition_9_坏的', '1'), ('user_filter_print_btn_9_空摘要', '2'),
    ('user_filter_print_simplegoods_class_9_空摘要', '3'))");
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选分组不存在!");
    // The settings name group 5, which has no row, so the message appears and the panel shows no
    // group, although btnValue still holds a condition.
    Apply(w, L"分组没了");
    EXPECT_EQ(Find(w, L"#txt_simplegoodsinfo").text(), L"（未选择分组）");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"分组内不存在筛选条件!");
    Apply(w, L"条件没了");

    Apply(w, L"坏的");
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"（未选择货品）");
    // The unreadable rows are dropped without a message, but the relation comes from its own
    // setting and survives. The "only" setting was never stored and reads as 0, which gives 10.
    EXPECT_EQ(Condition(w), 10);

    // No stored condition: no check runs and the group's name shows.
    Apply(w, L"空摘要");
    EXPECT_EQ(Find(w, L"#txt_simplegoodsinfo").text(), L"已经选择 空分组");

    // Any text restores into a date control; the run refuses it and binds nothing.
    Apply(w, L"坏日期");
    const std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"时间格式不正确!");
    Run(w);
    EXPECT_EQ(SentSince(at, "SELECT DISTINCT vt.TradeID"), 0u);
  });
}

TEST_F(TradePrintPresetTest, EachUserKeepsTheRelationOfTheirPresetAndSharedKeysStillRestore) {
  Open([&](htmlayout::CCoolWindow* w) {
    PickGoods(w, {{11, {0, 1}}}, 1, 0);
    SaveAs(w, L"早班");
  });
  // The second user saves under the same name with another spec, relation and switch, so a mix-up
  // between the two would be visible.
  LogIn(8);
  Open([&](htmlayout::CCoolWindow* w) {
    PickGoods(w, {{12, {0, 1}}}, 0, 1);
    SaveAs(w, L"早班");
  });
  LogIn(9);
  Open([&](htmlayout::CCoolWindow* w) {
    Apply(w, L"早班");
    GoodsConditionRows rows;
    // The preset of user 9 has relation 1 without "only". If the settings were shared by name, the
    // later save of user 8 would win and this would read 1.
    EXPECT_EQ(Condition(w, &rows), 10);
    EXPECT_EQ(rows.count(11), 1u);
  });

  // A preset saved before keeps its settings under the shared keys.
  db_.Exec(R"(insert into g_cfg_filter(Type, Uid, Name, Value, btnValue) values
    (3, 9, '旧的', '', '[{"SpecID":12,"GoodsType":2,"SellCount":4}]');
    insert into g_cfg_sys(CfgKey, CfgValue) values('trade_print_filter_btn_旧的', '1'),
    ('trade_print_filter_goods_condition_旧的', '1'), ('trade_check_only_goods_Include_旧的', '1'))");
  Open([&](htmlayout::CCoolWindow* w) {
    Apply(w, L"旧的");
    GoodsConditionRows rows;
    // There are no keys of the user's own for this preset, so the relation and the switch are
    // taken from the shared ones. Both are 1, hence 11.
    EXPECT_EQ(Condition(w, &rows), 11);
    EXPECT_EQ(rows[12].GoodsCount, 4);

    // Deleting removes the group and the user's own keys, not another user's.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否删除筛选结果");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    // The delete control is not inside the tag but beside it, so it is looked up from the tag's
    // parent. Two boxes follow, first the question and then the success message.
    EXPECT_TRUE(in::Click(Tag(w, L"早班").parent().find_first(L"[filter_del]")));
    qvview::Pump();
    EXPECT_FALSE(Tag(w, L"早班"));
  });
  // The one row left is the preset of user 8, so deleting goes by user and not by name alone.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_filter where Name='早班'"), "1");
  EXPECT_EQ(QueryText("select count(*) from g_cfg_sys where CfgKey like 'user_filter_print_%_9_早班'"), "0");
  // The wildcard stands for the kind of setting, such as btn or condition. The four keys of user 8
  // are untouched, while those of user 9 are gone.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_sys where CfgKey like 'user_filter_print_%_8_早班'"), "4");
}

}  // namespace
}  // namespace qvtest
