// The analysis engine: statements written from the tile table with every value
// bound, the query's refusals, the total row, and restoring tiles from a stored group.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/row_kids.h"
#include "statistics/common/analysis.h"

using htmlayout::dom::element;
using sta_analysis::Form;

namespace {

// Checks how the analysis engine goes from chosen tiles to a finished list, without running a
// statement. Compose takes group and measure names with a filter and gives either a Statement,
// whose SQL keeps a $WHERE$ mark while the conditions and bound values sit in its filter, or a
// refusal text. BindArgs turns a statement into arguments and may reuse the last ones. The page
// tests load small HTML documents, where RestoreTiles places the tiles, BuildColumns makes the
// header and template cells from them, and AppendTotalRow adds up the listed rows. Several tests
// start from Today(), a send range within one day, and change one thing.
sta_analysis::FilterInput Today() {
  sta_analysis::FilterInput in;
  in.send = {L"2026-12-31", L"", L"2026-12-31", L"15:20:00"};
  return in;
}

// Unwraps Compose's result for tests that expect a statement. A refusal is reported with its text
// and an empty Statement is returned, so the caller goes on to fail its own comparisons instead of
// std::get throwing.
sta_analysis::Statement Composed(Form form, const std::vector<std::string>& g, const std::vector<std::string>& m,
                                 const sta_analysis::FilterInput& in) {
  auto r = sta_analysis::Compose(form, g, m, in);
  if (const auto* refusal = std::get_if<std::wstring>(&r)) ADD_FAILURE() << qv::WideToUtf8(*refusal);
  return std::holds_alternative<sta_analysis::Statement>(r) ? std::get<sta_analysis::Statement>(r)
                                                            : sta_analysis::Statement{};
}

// Looks a bound value up by its placeholder name, without the colon. The "<unbound>" result keeps
// a missing name apart from one bound to an empty text.
std::string Value(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [n, v] : f.values())
    if (n == name) return v.AsText();
  return "<unbound>";
}

// The SQL is compared whole, down to its double spaces, so a change in spacing, join order or
// alias shows up here as well as a change in meaning.
TEST(AnalysisStatement, TilesBecomeTheWindowsOwnExpressions) {
  struct Case {
    Form form;
    std::vector<std::string> groups, measures;
    const char* sql;
  };
  // Joins appear only where a tile needs them: PostStatus brings in g_api_logisticlist and
  // NickName the customer table, while LogisticID alone needs neither. PostStatus comes through a
  // LEFT JOIN, so a package without a match has NULL there and is grouped under -5. Num also
  // depends on the form: count(1) for packages, but the sum of SellCount for the order form, which
  // joins the goods lines.
  const Case cases[] = {
      {Form::Package, {"LogisticID"}, {"Num", "AllTotal"},
       "SELECT tl.LogisticID,count(1) Num,sum(AllTotal) AllTotal FROM g_trade_tradelist tl  RIGHT JOIN V_ShopList vs "
       "ON vs.ShopID=tl.ShopID RIGHT JOIN V_WarehouseList vw ON vw.WarehouseID=tl.WarehouseID  WHERE TRUE $WHERE$ "
       "group by LogisticID"},
      {Form::Package, {"SndDate", "PostStatus"}, {"SellSkuCount", "GoodsTotal"},
       "SELECT DATE(tl.SndTime) SndDate,IFNULL(al.PostStatus,-5) AS PostStatus,CAST(sum(SellSkuCount)  AS SIGNED) "
       "SellSkuCount,sum(tl.GoodsTotal) GoodsTotal FROM g_trade_tradelist tl  RIGHT JOIN V_ShopList vs ON "
       "vs.ShopID=tl.ShopID RIGHT JOIN V_WarehouseList vw ON vw.WarehouseID=tl.WarehouseID LEFT JOIN "
       "g_api_logisticlist al ON tl.LogisticID=al.LogisticID AND tl.PostID=al.PostID  WHERE TRUE $WHERE$ group by "
       "SndDate,PostStatus"},
      {Form::Package, {"NickName"}, {"Num"},
       "SELECT IFNULL(cl.NickName,'') AS NickName ,count(1) Num FROM g_trade_tradelist tl left join "
       "g_customer_customerlist cl FORCE INDEX(IDX_NickName,PRIMARY) ON cl.CustomerID=tl.CustomerID  RIGHT JOIN "
       "V_ShopList vs ON vs.ShopID=tl.ShopID RIGHT JOIN V_WarehouseList vw ON vw.WarehouseID=tl.WarehouseID  WHERE "
       "TRUE $WHERE$ group by NickName"},
      {Form::Trade, {"PickerName", "BrandID"}, {"Num", "SellPrice", "AllTotal"},
       "SELECT tl.PickerName,g.BrandID,CAST(SUM(gl.SellCount) AS SIGNED) Num,SUM(gl.SellCount*gl.SellPrice-"
       "gl.DiscountMoney) SellPrice,tl.AllTotal FROM g_trade_tradelist tl left join g_trade_goodslist gl on "
       "gl.TradeID=tl.TradeID LEFT JOIN g_goods_goodslist g ON gl.GoodsID=g.GoodsID  WHERE TRUE $WHERE$ group by "
       "PickerName,BrandID"},
  };
  for (const Case& c : cases) {
    const auto st = Composed(c.form, c.groups, c.measures, Today());
    EXPECT_EQ(st.sql, c.sql);
  }
}

// A goods number brings in the goods lines, which would repeat an order once per line. The inner
// select groups by TradeID to get one row per order, and the outer one counts those rows. An order
// with three matching lines and PickErrorCount 1 thus adds 1 to Num and 1 to the errors, while its
// GoodsCost is summed over the three lines.
TEST(AnalysisStatement, AGoodsNumberMakesTheTwoLevelFormCountingOrdersOnce) {
  auto in = Today();
  in.goodsNo = L"G-01' OR '1";
  const auto st = Composed(Form::Package, {"ShopID"}, {"Num", "GoodsCost", "PickErrorCount"}, in);
  EXPECT_EQ(st.sql,
            "select ShopID,count(1) Num,sum(GoodsCost) GoodsCost,CAST(sum(PickErrorCount)  AS SIGNED) PickErrorCount "
            "from (SELECT tl.TradeID,tl.ShopID,SUM(gl.SellCount*gl.GoodsCost) AS GoodsCost,PickErrorCount FROM "
            "g_trade_tradelist tl left join g_trade_goodslist gl on gl.TradeID=tl.TradeID  RIGHT JOIN V_ShopList vs "
            "ON vs.ShopID=tl.ShopID RIGHT JOIN V_WarehouseList vw ON vw.WarehouseID=tl.WarehouseID  WHERE TRUE "
            "$WHERE$ group by tl.TradeID,ShopID) tab group by ShopID");
  // The quotes typed into the goods number arrive unchanged in the bound value, and the condition
  // text must hold no quote at all.
  EXPECT_EQ(Value(st.filter, "goods_no"), "G-01' OR '1");
  EXPECT_EQ(st.filter.text().find('\''), std::string::npos);
}

TEST(AnalysisStatement, FilterValuesAreBoundInTheirOrderAndEmptyControlsAddNothing) {
  sta_analysis::FilterInput in;
  // Send has a begin but no end, so it yields a single condition. The query is still accepted
  // because the pay range below is complete.
  in.send = {L"2026-12-01", L"", L"", L""};
  // A time field may hold a time alone or a full date and time. "08:30:00" is joined to its date,
  // while "2026-12-31 18:00:00" is taken as it stands, without the date being put in front a
  // second time.
  in.pay = {L"2026-12-01", L"08:30:00", L"2026-12-31", L"2026-12-31 18:00:00"};
  in.packagers = {3, 4};
  in.shops = {1};
  in.provinces = {L"浙江省", L"x') OR ('1"};
  const auto st = Composed(Form::Package, {"Province"}, {"Num"}, in);
  // Numeric ids are written straight into their lists, but provinces are text and get one
  // placeholder each, numbered from 0. The second province contains quotes and a bracket, which
  // must show up in the bound value and not here.
  EXPECT_EQ(st.filter.text(),
            " AND tl.SndTime>=:send_begin AND tl.PayTime>=:pay_begin AND tl.PayTime<=:pay_end and tl.PackagerID in "
            "(3,4) and tl.ShopID in (1) AND tl.Province IN (:province0,:province1)");
  EXPECT_EQ(Value(st.filter, "send_begin"), "2026-12-01");
  EXPECT_EQ(Value(st.filter, "pay_begin"), "2026-12-01 08:30:00");
  EXPECT_EQ(Value(st.filter, "pay_end"), "2026-12-31 18:00:00");
  EXPECT_EQ(Value(st.filter, "province1"), "x') OR ('1");
}

// After one query, each next gets what a window's first query of it would get: the
// kept arguments only where nothing differs, not where the statement, a bound value (a
// decimal's digits too) or the form does.
TEST(AnalysisStatement, TheBindArgumentsAreKeptOnlyForTheSameQuery) {
  // The query that is asked first in each round; the cases below differ from it in one respect, or
  // in none.
  const sta_analysis::Statement base = Composed(Form::Package, {"LogisticID"}, {"Num"}, Today());
  // Adds a condition with a bound decimal to the base query. The cost is passed as text because
  // its digits matter: "1.50" and "1.5" are equal numbers written differently.
  const auto priced = [&](const char* cost) {
    sta_analysis::Statement st = base;
    st.filter.Add(" and x>:cost", {{"cost", db::SqlValue(decimal(cost))}});
    return st;
  };
  // One trailing space is the whole difference, so the SQL must be compared in full.
  sta_analysis::Statement longer = base;
  longer.sql += " ";
  sta_analysis::FilterInput yesterday = Today();
  yesterday.send.dateBegin = L"2026-12-30";
  const struct {
    const char* what;
    Form form;
    sta_analysis::Statement st;
  } cases[] = {
      {"the same query", Form::Package, base},
      {"another statement", Form::Package, longer},
      {"another day", Form::Package, Composed(Form::Package, {"LogisticID"}, {"Num"}, yesterday)},
      {"another form", Form::Trade, base},
      {"a value more", Form::Package, priced("1.50")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a new BindArgs that has answered the base query once. The answer to
    // the second query must equal that of a BindArgs with no past, so arguments wrongly kept from
    // the first query show as a difference.
    sta_analysis::BindArgs args;
    args.For(Form::Package, base);
    EXPECT_EQ(args.For(c.form, c.st), sta_analysis::BindArgs().For(c.form, c.st));
  }
  sta_analysis::BindArgs args;
  args.For(Form::Package, priced("1.50"));
  EXPECT_EQ(args.For(Form::Package, priced("1.5")), sta_analysis::BindArgs().For(Form::Package, priced("1.5")));
  // Shows that the digits do reach the arguments: if 1.5 and 1.50 gave equal ones, the check
  // before this would pass even with stale arguments.
  EXPECT_NE(args.For(Form::Package, priced("1.5")), sta_analysis::BindArgs().For(Form::Package, priced("1.50")));
}

TEST(AnalysisStatement, OrderGoodsConditionsWithThreeStateBoxesAndSkuLists) {
  auto in = Today();
  in.nickname = L"  买家 ";
  in.included = {11, 12};
  in.excluded = {13};
  // Zero is a real status here and must produce a condition; a status left unset adds none, as the
  // last check of this test shows.
  in.tradeStatus = 0;
  // The boxes have three states. True gives an equality (ChargeType=4), false gives an inequality
  // (TradeFrom<>4 on the next line), and unset gives no condition.
  in.cod = true;
  in.exchange = false;
  const auto st = Composed(Form::Trade, {"PickerName"}, {"Num"}, in);
  // The nickname filter alone is enough to bring in the customer table, although no tile shows the
  // name. The goods table stays out because neither a tile nor a filter here needs it.
  EXPECT_NE(st.sql.find("left join g_customer_customerlist cl"), std::string::npos);
  EXPECT_EQ(st.sql.find("g_goods_goodslist g "), std::string::npos);
  EXPECT_EQ(st.filter.text(),
            " AND tl.SndTime>=:send_begin AND tl.SndTime<=:send_end and cl.NickName = :nick_name and gl.SpecID in "
            "(11,12) AND gl.SpecID NOT IN (13) AND tl.TradeStatus=0 AND tl.ChargeType=4 AND tl.TradeFrom<>4");
  // The blanks around the typed nickname are trimmed before it is bound.
  EXPECT_EQ(Value(st.filter, "nick_name"), "买家");
  // Indeterminate boxes and 全部 add nothing.
  EXPECT_EQ(Composed(Form::Trade, {"PickerName"}, {"Num"}, Today()).filter.text(),
            " AND tl.SndTime>=:send_begin AND tl.SndTime<=:send_end");
}

TEST(AnalysisStatement, RefusalsComeInTheirOrder) {
  struct Case {
    sta_analysis::FilterInput in;
    std::vector<std::string> groups, measures;
    const wchar_t* message;
  };
  // Two halves do not make a range: send has only an end and trade only a begin, so neither is
  // complete and the query is refused.
  sta_analysis::FilterInput oneEnd;
  oneEnd.send = {L"", L"", L"2026-12-31", L"10:00:00"};
  oneEnd.trade = {L"2026-12-01", L"", L"", L""};
  sta_analysis::FilterInput notADay;
  // Both ends are filled in, but 30 February is no day, so this range does not count as a complete
  // one either.
  notADay.check = {L"2026-02-30", L"", L"2026-03-01", L""};
  // A name that is no tile of the right kind refuses the whole query instead of being dropped or
  // copied into the SQL. That is what keeps texts such as "x) OR (1" or "sum(1)" out of a
  // statement.
  const Case cases[] = {
      {oneEnd, {"LogisticID"}, {"Num"}, sta_analysis::kNoRange},
      {notADay, {"LogisticID"}, {"Num"}, sta_analysis::kNoRange},
      {Today(), {"LogisticID"}, {}, sta_analysis::kNoFields},
      {Today(), {}, {"Num"}, sta_analysis::kNoFields},
      {Today(), {"x) OR (1"}, {"Num"}, sta_analysis::kNoFields},
      {Today(), {"LogisticID"}, {"sum(1)"}, sta_analysis::kNoFields},
      // A measure dragged into the grouping area is no grouping tile.
      {Today(), {"AllTotal"}, {"Num"}, sta_analysis::kNoFields},
  };
  for (const Case& c : cases) {
    const auto r = sta_analysis::Compose(Form::Package, c.groups, c.measures, c.in);
    // Stops the test if a statement came back, since std::get on the next line would throw for it.
    ASSERT_TRUE(std::holds_alternative<std::wstring>(r)) << (c.groups.empty() ? "" : c.groups[0]);
    EXPECT_EQ(std::get<std::wstring>(r), c.message);
  }
}

// Three tiles start unused (ShopID, SndDate, Weight) and three in use (LogisticID, Num, AllTotal).
// #elsewhere is a real element outside the four tile areas, there to show that a stored place must
// be one of the four and not merely exist on the page.
const char kTilePage[] = R"(<html><body>
<div id="field_list"><div id="field_ungroup"><div field="ShopID">店铺</div><div field="SndDate">发货日期</div></div>
<div id="field_undata"><div field="Weight">重量(kg)</div></div></div>
<div id="sel_fields"><div id="field_group"><div field="LogisticID">物流公司</div></div>
<div id="field_data"><div field="Num">包裹数量</div><div field="AllTotal">应收合计</div></div></div>
<div id="elsewhere"></div>
<table id="trade_list"><tr class="header"><td></td></tr></table>
<table class="temp"><tr><td></td></tr></table>
</body></html>)";

class AnalysisPage : public ::testing::Test {
 protected:
  void SetUp() override { doc_.LoadHtml(kTilePage); }
  element E(const wchar_t* selector) { return doc_.root().find_first(selector); }
  // Lists the tiles of an area in document order with a ";" after each, so a comparison covers
  // both which tiles are there and their order. An area without tiles gives an empty string.
  std::wstring Fields(const wchar_t* area) {
    std::wstring out;
    for (const element& t : E(area).select_all(L"[field]")) out += t.get_attribute(L"field", L"") + L";";
    return out;
  }
  // The order is unused groupings, unused measures, chosen groupings, chosen measures;
  // RestoreTiles gets them by position.
  sta_analysis::TileAreas Areas() {
    return {E(L"#field_ungroup"), E(L"#field_undata"), E(L"#field_group"), E(L"#field_data")};
  }
  htmlayout::Document doc_;
};

// ShopID, Weight and LogisticID name one of the four areas and are moved to its end, so Weight
// lands after Num and AllTotal. SndDate and AllTotal name other places and stay where they are,
// and Unknown has no tile to move.
TEST_F(AnalysisPage, StoredPlacesMoveTilesButOnlyIntoThePagesFourAreas) {
  sta_analysis::RestoreTiles(Form::Package, Areas(),
                             LR"({"ShopID":"#field_group","SndDate":"#elsewhere","Weight":"#field_data",
                                  "LogisticID":"#field_ungroup","Unknown":"#field_group","AllTotal":"body"})");
  EXPECT_EQ(Fields(L"#field_group"), L"ShopID;");
  EXPECT_EQ(Fields(L"#field_ungroup"), L"SndDate;LogisticID;");
  EXPECT_EQ(Fields(L"#field_data"), L"Num;AllTotal;Weight;");
  EXPECT_EQ(Fields(L"#elsewhere"), L"");
  // Not JSON: nothing moves.
  sta_analysis::RestoreTiles(Form::Package, Areas(), L"{#field_group");
  EXPECT_EQ(Fields(L"#field_group"), L"ShopID;");
}

// Unlike the package form, which leaves unnamed tiles in place, this form first returns the chosen
// ones to the unused areas: LogisticID joins the groupings, Num and AllTotal the measures. Then
// SndDate and Weight move to their stored places, so only tiles named in the stored group end up
// chosen.
TEST_F(AnalysisPage, TheOrderFormEmptiesTheAreasBeforePlacingTheStoredTiles) {
  sta_analysis::RestoreTiles(Form::Trade, Areas(), LR"({"SndDate":"#field_group","Weight":"#field_data"})");
  EXPECT_EQ(Fields(L"#field_group"), L"SndDate;");
  EXPECT_EQ(Fields(L"#field_data"), L"Weight;");
  EXPECT_EQ(Fields(L"#field_ungroup"), L"ShopID;LogisticID;");
  EXPECT_EQ(Fields(L"#field_undata"), L"Num;AllTotal;");
}

TEST_F(AnalysisPage, TheTotalRowSumsTheMeasuresOfTheRowsShown) {
  const element table = E(L"#trade_list"), templ = E(L"table.temp > tr");
  sta_analysis::BuildColumns(doc_, E(L"#trade_list > tr.header"), templ, {"LogisticID"}, {"Num", "AllTotal"},
                             E(L"#field_group"), E(L"#field_data"));
  // One grouping and two measures make three cells. Groupings come first, so cell 0 carries
  // group_by and cells 1 and 2 do not.
  ASSERT_EQ(templ.children_count(), 3u);
  EXPECT_EQ(E(L"#trade_list > tr.header").child(2).get_attribute(L"hf", L""), L"AllTotal");
  EXPECT_EQ(E(L"#trade_list > tr.header").child(2).text(), L"应收合计");
  EXPECT_TRUE(templ.child(0).get_attribute(L"group_by"));
  EXPECT_FALSE(templ.child(1).get_attribute(L"group_by"));
  // blanks around a number count; empty, unreadable and wide-digit texts add nothing
  const wchar_t* rows[][3] = {{L"顺丰", L"3", L"10.5000"}, {L"圆通", L"2", L""},       {L"韵达", L"1", L"0.25"},
                              {L"中通", L" 4\t", L"-0.5\r\n"}, {L"申通", L"x", L"１"}, {L"极兔", L"  ", L"1e"}};
  for (const auto& r : rows) {
    element tr = templ.clone();
    for (unsigned i = 0; i < 3; ++i) tr.child(i).set_text(r[i]);
    table.append(tr);
  }
  // The last two arguments are the first measure column and the one past the last. Column 1 adds
  // 3+2+1+4 to 10. Column 2 adds 10.5000+0.25-0.5, and the result keeps the four decimals of its
  // longest addend: 10.2500.
  sta_analysis::AppendTotalRow(table, templ, 1, 3);
  const element total = table.child(table.children_count() - 1);
  EXPECT_EQ(total.child(0).text(), L"合计");
  EXPECT_EQ(total.child(1).text(), L"10");
  EXPECT_EQ(total.child(2).text(), L"10.2500");
}

// The total row is the template's copy with its first cell and its measures written,
// all else the template's row and cells carry kept, with or without text between them.
TEST(AnalysisTotalRow, IsTheTemplatesCopyWithItsTextsWritten) {
  // Two shapes of template: a table row whose cells touch, and a div whose cells have blanks and a
  // "|" between them. Both carry attributes of their own that the copy must keep.
  const std::string templates[] = {
      R"(<table class="temp"><tr id="tp" class="t" x="1"><td field="A" group_by>a</td><td field="N" class="n">n</td>)"
      R"(<td field="M">m</td><td field="K">k</td></tr></table>)",
      R"(<div id="tp" class="t"> <span field="A" group_by>a</span> | <span field="N">n</span>)"
      R"(<span field="M">m</span> <span field="K">k</span> </div>)"};
  for (const std::string& t : templates) {
    htmlayout::Document doc;
    doc.LoadHtml(
        R"(<html><body><table id="l"><tr class="header"><td>h</td></tr>)"
        R"(<tr><td>x</td><td>2</td><td>1.5</td><td>z</td></tr><tr><td>y</td><td>3</td><td></td><td>w</td></tr>)"
        "</table>" +
        t + "</body></html>");
    const element list = doc.root().find_first(L"#l"), templ = doc.root().find_first(L"#tp");
    ASSERT_EQ(templ.children_count(), 4u);
    // the second template has text between its cells
    EXPECT_EQ(htmlayout::dom::kids_all_elements(templ), &t == &templates[0]);
    // Set from code after loading, so a copy made from the page's source text alone would lose it.
    templ.child(3).set_style_attribute(L"color", L"red");
    sta_analysis::AppendTotalRow(list, templ, 1, 3);
    ASSERT_EQ(list.children_count(), 4u);
    const element total = list.child(3);
    // The expected row is the template's own clone with three texts written: the label, 2+3=5, and
    // 1.5 with the empty cell adding nothing. The fourth cell lies past the measure range and
    // keeps "k", whatever the rows show there.
    element expected = templ.clone();
    expected.child(0).set_text(L"合计");
    expected.child(1).set_text(L"5");
    expected.child(2).set_text(L"1.5");
    EXPECT_EQ(total.html(), expected.html()) << t;
    EXPECT_EQ(total.child(3).get_style_attribute(L"color"), L"red");
    EXPECT_EQ(total.child(3).text(), L"k");
  }
}

// The captions come from the first tile of each field in its own area, a field
// without a tile shows its name, and a second query leaves only its own columns.
TEST(AnalysisColumns, CaptionsComeFromEachAreasFirstTileOfTheField) {
  htmlayout::Document doc;
  // ShopID has several tiles on purpose: a nested one that comes first in document order, a second
  // beside it, and one in the other area with another caption. The tile "shopid" differs only in
  // case.
  doc.LoadHtml(R"(<html><body>
<div id="field_group"><div><div field="ShopID">店铺</div></div><div field="ShopID">店铺二</div>
  <div field="shopid">小写</div><div field="LogisticID">物流公司</div></div>
<div id="field_data"><div field="Num">包裹数量</div><div field="ShopID">别处</div></div>
<table id="trade_list"><tr class="header"><td>旧</td></tr></table>
<table class="temp"><tr><td field="old">旧</td></tr></table>
</body></html>)");
  const element header = doc.root().find_first(L"#trade_list > tr.header");
  const element templ = doc.root().find_first(L"table.temp > tr");
  const element groupArea = doc.root().find_first(L"#field_group");
  const element dataArea = doc.root().find_first(L"#field_data");
  struct Query {
    std::vector<std::string> groups, measures;
    std::vector<std::wstring> captions;
  };
  // The second query takes ShopID as a measure and so gets the caption from the measure area. In
  // the third, "shopid" finds the lower-case tile while "SHOPID" matches none and shows its own
  // name, so field names are matched by case.
  const Query queries[] = {
      {{"ShopID", "LogisticID"}, {"Num", "Weight"}, {L"店铺", L"物流公司", L"包裹数量", L"Weight"}},
      {{"Weight"}, {"ShopID"}, {L"Weight", L"别处"}},
      {{"shopid", "SHOPID"}, {"Num"}, {L"小写", L"SHOPID", L"包裹数量"}},
  };
  for (const Query& q : queries) {
    // The same header and template serve all the queries, going from one old cell to four columns,
    // then two, then three. A cell left over from an earlier query would break the counts below.
    sta_analysis::BuildColumns(doc, header, templ, q.groups, q.measures, groupArea, dataArea);
    const size_t n = q.groups.size() + q.measures.size();
    ASSERT_EQ(header.children_count(), n);
    ASSERT_EQ(templ.children_count(), n);
    for (unsigned i = 0; i < n; ++i) {
      // Cells run through the groupings first and then the measures, so the fifth cell of a query
      // with two groupings is its third measure.
      const std::string& name = i < q.groups.size() ? q.groups[i] : q.measures[i - q.groups.size()];
      const std::wstring field(name.begin(), name.end());
      const element h = header.child(i), c = templ.child(i);
      SCOPED_TRACE(field);
      EXPECT_EQ(h.text(), q.captions[i]);
      EXPECT_EQ(c.text(), q.captions[i]);
      EXPECT_EQ(h.get_attribute(L"hf", L"-"), field);
      EXPECT_EQ(c.get_attribute(L"field", L"-"), field);
      // The exact counts show that nothing beyond the cell's name and, for a template's grouping
      // cells, group_by is set.
      EXPECT_EQ(h.attribute_count(), 1u);
      EXPECT_EQ(c.attribute_count(), i < q.groups.size() ? 2u : 1u);
      EXPECT_EQ(c.has_attribute(L"group_by"), i < q.groups.size());
      // the cells are found by their names as any page's are
      EXPECT_EQ(templ.find_first(L"[field=\"" + field + L"\"]"), c);
      EXPECT_EQ(header.find_first(L"[hf=\"" + field + L"\"]"), h);
    }
  }
}

// A query of the columns the list holds keeps its cells only while they are what a
// rebuild makes: after each change the header and template read, cell by cell, as on a
// page that builds the second query's columns anew, and the marks the last bind set are
// gone before the next bind sets them.
TEST(AnalysisColumns, ASecondQueryShowsWhatARebuildShowsWhateverChangedBetween) {
  const char* page = R"(<html><body>
<div id="field_group"><div field="LogisticID">物流公司</div><div field="ShopID">店铺</div></div>
<div id="field_data"><div field="Num">包裹数量</div><div field="AllTotal">应收合计</div><div field="ShopID">店铺</div></div>
<table id="trade_list"><tr class="header"><td></td></tr></table>
<table class="temp"><tr><td></td></tr></table>
</body></html>)";
  struct Rows {
    element header, templ, groupArea, dataArea;
  };
  using Edit = std::function<void(const Rows&)>;
  // kept says whether the second query may leave the existing cells in place. Where it is false,
  // the header's first cell must be a new element.
  struct Case {
    const char* name;
    Edit change;                           // between the queries, on the queried page only
    Edit tiles;                            // on both pages: what the tiles say
    std::vector<std::string> groups, measures;  // the second query's
    bool kept;
  };
  // (Weight has no tile: its caption is its name)
  const std::vector<std::string> g{"LogisticID", "ShopID"}, m{"Num", "AllTotal", "Weight"};
  const Edit none = [](const Rows&) {};
  // Most cases change something a rebuild would not reproduce, so the cells must go. Three keep
  // them because every caption comes out the same: no change at all, a tile's text split among
  // inline elements, and a new Weight tile whose text equals the name shown without it. A line
  // break does alter the text, and a caption one letter longer must not pass as a match on its
  // beginning.
  const Case cases[] = {
      {"nothing", none, none, g, m, true},
      {"a width dragged", [](const Rows& r) { r.header.child(1).set_style_attribute(L"width", L"140px"); }, none, g, m,
       false},
      {"a template cell's style", [](const Rows& r) { r.templ.child(2).set_style_attribute(L"color", L"red"); }, none, g,
       m, false},
      {"a column hidden", [](const Rows& r) { r.header.child(3).set_attribute(L"hidden", L""); }, none, g, m, false},
      {"a sort mark", [](const Rows& r) { r.header.child(0).set_attribute(L"sort", L"asc"); }, none, g, m, false},
      {"a state", [](const Rows& r) { r.header.child(2).set_state(htmlayout::STATE_CHECKED); }, none, g, m, false},
      {"a caption's text", [](const Rows& r) { r.header.child(0).set_text(L"改"); }, none, g, m, false},
      {"a cell added", [](const Rows& r) { r.templ.append(element::create(*r.templ.document(), L"td", L"x")); }, none,
       g, m, false},
      {"a cell removed", [](const Rows& r) { r.header.child(3).destroy(); }, none, g, m, false},
      {"a tile renamed", none, [](const Rows& r) { r.dataArea.child(0).set_text(L"包裹数"); }, g, m, false},
      {"a tile's text one letter longer", none, [](const Rows& r) { r.dataArea.child(0).set_text(L"包裹数量s"); }, g,
       m, false},
      {"a tile's text split among elements", none,
       [](const Rows& r) { r.dataArea.child(0).set_html(L"包裹<b>数</b><i><b>量</b></i>"); }, g, m, true},
      {"a tile's text broken in two lines", none, [](const Rows& r) { r.dataArea.child(0).set_html(L"包裹<br>数量"); },
       g, m, false},
      {"a tile gone", none, [](const Rows& r) { r.dataArea.child(1).destroy(); }, g, m, false},
      {"a tile for the field without one", none,
       [](const Rows& r) {
         r.dataArea.append(element::create(*r.dataArea.document(), L"div", L"Weight"));
         r.dataArea.child(r.dataArea.children_count() - 1).set_attribute(L"field", L"Weight");
       },
       g, m, true},
      {"the order", none, none, {"ShopID", "LogisticID"}, m, false},
      {"a grouping made a measure", none, none, {"LogisticID"}, {"ShopID", "Num", "AllTotal"}, false},
      {"a column fewer", none, none, g, {"Num"}, false},
  };
  auto rowsOf = [](htmlayout::Document& doc) {
    const element root = doc.root();
    return Rows{root.find_first(L"#trade_list > tr.header"), root.find_first(L"table.temp > tr"),
                root.find_first(L"#field_group"), root.find_first(L"#field_data")};
  };
  auto build = [](htmlayout::Document& doc, const Rows& r, const std::vector<std::string>& groups,
                  const std::vector<std::string>& measures) {
    sta_analysis::BuildColumns(doc, r.header, r.templ, groups, measures, r.groupArea, r.dataArea);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // doc goes through both queries with the change between them; fresh gets only the second query
    // and serves as the model of a full rebuild.
    htmlayout::Document doc, fresh;
    doc.LoadHtml(page);
    fresh.LoadHtml(page);
    const Rows r = rowsOf(doc), f = rowsOf(fresh);
    build(doc, r, g, m);
    // as the bind marks them
    auto mark = [](const Rows& rows) {
      for (const element& row : {rows.header, rows.templ}) {
        // The transform mark goes on the second cell, which must exist.
        if (row.children_count() < 2) continue;
        row.child(0).set_attribute(L"first", L"");
        for (unsigned i = 0; i < row.children_count(); ++i) row.child(i).set_attribute(L"data_type", L"integer");
        row.child(1).set_attribute(L"transform", L"");
      }
    };
    mark(r);
    // The uid is noted instead of holding the element, because a handle kept outside makes the
    // build replace the cells, as the end of this test shows.
    const unsigned firstCell = r.header.child(0).uid();
    c.change(r);
    // Tile edits go to both pages, since the rebuilt page must take its captions from the same
    // tiles. The edit before this is for the queried page alone: it is what a rebuild should undo.
    c.tiles(r);
    c.tiles(f);
    build(doc, r, c.groups, c.measures);
    build(fresh, f, c.groups, c.measures);
    EXPECT_EQ(r.header.child(0).uid() == firstCell, c.kept);
    // With both pages marked alike, what still differs can only come from the cells the second
    // build made or kept.
    mark(r);  // the second bind marks the same columns alike
    mark(f);
    for (const auto& [row, want] : {std::pair{r.header, f.header}, std::pair{r.templ, f.templ}}) {
      ASSERT_EQ(row.children_count(), want.children_count());
      for (unsigned i = 0; i < row.children_count(); ++i) {
        const element a = row.child(i), b = want.child(i);
        // Style values and states are compared separately from the markup, so that a width, colour
        // or state set from code is noticed on its own.
        EXPECT_EQ(a.html(), b.html()) << i;
        EXPECT_EQ(a.get_style_attribute(L"width"), b.get_style_attribute(L"width")) << i;
        EXPECT_EQ(a.get_style_attribute(L"color"), b.get_style_attribute(L"color")) << i;
        EXPECT_EQ(a.get_state(), b.get_state()) << i;
      }
    }
  }
  // A handle to a cell held outside: the cell leaves, as a rebuild's would.
  htmlayout::Document doc;
  doc.LoadHtml(page);
  const Rows r = rowsOf(doc);
  build(doc, r, g, m);
  const element held = r.templ.child(1);
  build(doc, r, g, m);
  // The second query is identical, yet the held cell has left the template and a new ShopID cell
  // stands in its place. Whoever holds a cell across queries ends up with a detached one.
  EXPECT_FALSE(held.parent());
  EXPECT_EQ(r.templ.child(1).get_attribute(L"field", L""), L"ShopID");
  // Another template row is built in, not the one the last query used.
  const element other = element::create(doc, L"tr");
  doc.root().find_first(L"table.temp").append(other);
  build(doc, Rows{r.header, other, r.groupArea, r.dataArea}, g, m);
  // Two groupings and three measures give five cells, built into a row that was empty although the
  // header already showed these columns.
  EXPECT_EQ(other.children_count(), 5u);
  // A name holding a NUL is no tile's, even one it begins with: it shows as given.
  build(doc, r, {std::string("ShopID\0x", 8)}, m);
  EXPECT_EQ(r.header.child(0).text(), std::wstring(L"ShopID\0x", 8));
}

}  // namespace
