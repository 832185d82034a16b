// Counterpart balances and the list helpers of the money windows: whether a
// provider's pre-payment covers an amount, how a balance is shown, the pending
// check of a due list in one grouped statement, and ids joined for a message.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_lists.h"
#include "tests/services/stock_script_fixture.h"

namespace money_lists_test {
namespace {

using htmlayout::Document;
using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;
using qvtest::RowOf;
using Req = qvtest::StockReq;
using Texts = std::vector<std::string>;

// IFNULL inside a branch covers a row whose balance is NULL. When there is no such row, the
// subquery itself yields NULL, so callers still have to cope with a NULL result for a known type;
// an unknown type gives 0.
const char kBalance[] =
    "SELECT CASE :CustomerType  WHEN 1 THEN (SELECT IFNULL(Balance, 0) FROM g_cfg_providerlist WHERE "
    "ProviderID=:CustomerID)  WHEN 2 THEN (SELECT IFNULL(Balance, 0) FROM g_customer_customerlist cc WHERE "
    ":CustomerID=cc.CustomerID)  WHEN 3 THEN (SELECT IFNULL(Balance, 0) FROM g_cfg_logisticlist WHERE "
    "LogisticID=:CustomerID)  WHEN 4 THEN (SELECT IFNULL(Balance, 0) FROM g_sys_userlist WHERE "
    "UID=:CustomerID) "
    " WHEN 5 THEN (SELECT IFNULL(Balance, 0) FROM g_cfg_otherunits WHERE UnitID=:CustomerID)  ELSE 0 END";

// A null pointer stands for the NULL that comes back when the counterpart does not exist.
DtiResultSet Balance(const char* value) {
  return RowOf({value ? DtiValue::Str(value, 3) : DtiValue::Null(3)});
}

class MoneyListsTest : public qvtest::StockScriptTest {};

// A positive amount is covered by a negative balance, a negative amount by a positive one. The
// edges differ: -100 does not cover 100 but does cover 99.99, while a balance of 100 covers -100
// exactly and fails at -100.01. A zero balance covers neither 5 nor -5.
TEST_F(MoneyListsTest, ProviderBalanceCoversAnAmountBySign) {
  struct Case {
    const char* balance;  // null: the provider does not exist
    const char* amount;
    bool enough;
  } cases[] = {
      {"-100", "100", false}, {"-100", "99.99", true}, {"100", "-100", true}, {"100", "-100.01", false},
      {"0", "-5", false},     {"0", "5", false},       {nullptr, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.balance ? c.balance : "none") + " / " + c.amount);
    // Starts true, so an expected false has to come from the call itself.
    bool got = true;
    Run([&] { got = MoneyUtils::IsProviderBalanceEnough(decimal(c.amount), 31); },
        {{kBalance, Texts{"CustomerType=3:1", "CustomerID=3:31"}, Balance(c.balance)}});
    EXPECT_EQ(got, c.enough);
  }
  // No provider: nothing is asked.
  Run([] { EXPECT_FALSE(MoneyUtils::IsProviderBalanceEnough(decimal(1), 0)); }, {});
}

// The amount is shown without its sign, with four decimals; the label and prein carry the side
// instead. The checkbox is usable for a positive balance with direction 0 and for a negative one
// with direction 1, and disabled the other way round. The text differs with it: "预收款 50.0000" has
// a blank when usable, "预收款50.0000" none when disabled. A zero balance hides the box and sets
// neither attribute.
TEST_F(MoneyListsTest, PrepayBalanceShowsItsLabelStateAndAttributes) {
  struct Case {
    int type;
    const char* balance;
    int direction;
    std::wstring text;
    bool disabled;
    const wchar_t* display;
    // Null here and in attr means the attribute must be absent, which the checks below see as the
    // fallback "-".
    const wchar_t* prein;
    const wchar_t* attr;
  } cases[] = {
      {2, "50", 0, L"预收款 50.0000", false, L"block", L"1", L"50.0000"},
      {1, "-20", 0, L"预付款20.0000", true, L"block", L"0", L"20.0000"},
      {2, "50", 1, L"预收款50.0000", true, L"block", L"1", L"50.0000"},
      {1, "-20.5", 1, L"预付款 20.5000", false, L"block", L"0", L"20.5000"},
      {2, "0", 0, L"0.0000", false, L"none", nullptr, nullptr},
      // A counterpart that does not exist shows as 0.
      {2, nullptr, 0, L"0.0000", false, L"none", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + (c.balance ? c.balance : "none") + " " +
                 std::to_string(c.direction));
    // A new page for each case, so that a state or attribute set by one case cannot satisfy the
    // next.
    Document doc;
    doc.LoadHtmlW(
        L"<html><body><div id=pre><widget type=checkbox balance></widget><span balance>x</span>"
        L"</div></body></html>");
    const element box = doc.root().find_first(L"#pre");
    MoneyUtils::MoneyResult got;
    Run([&] { got = MoneyUtils::ShowPrepayBalance(c.type, 8, c.direction, box); },
        {{kBalance, Texts{"CustomerType=3:" + std::to_string(c.type), "CustomerID=3:8"},
          Balance(c.balance)}});
    EXPECT_EQ(qvtest::ShowValue(got), R"({"code":0,"msg":""})");
    EXPECT_EQ(box.find_first(L"span[balance]").text(), c.text);
    EXPECT_EQ(box.find_first(L"widget[balance]").get_state(htmlayout::STATE_DISABLED), c.disabled);
    EXPECT_EQ(box.get_style_attribute(L"display"), c.display);
    EXPECT_EQ(box.get_attribute(L"prein", L"-"), c.prein ? c.prein : L"-");
    EXPECT_EQ(box.get_attribute(L"balance", L"-"), c.attr ? c.attr : L"-");
  }
  // Refusals touch nothing and ask nothing.
  Document doc;
  doc.LoadHtmlW(L"<html><body><div id=pre><span balance>x</span></div></body></html>");
  const element box = doc.root().find_first(L"#pre");
  Run(
      [&] {
        EXPECT_EQ(qvtest::ShowValue(MoneyUtils::ShowPrepayBalance(2, 0, 0, box)),
                  R"({"code":-3,"msg":"无效的客户"})");
        // The counterpart is valid this time, but the page has no checkbox widget. The elements
        // are checked before the balance is asked for, so the empty script still holds.
        EXPECT_EQ(qvtest::ShowValue(MoneyUtils::ShowPrepayBalance(2, 8, 0, box)),
                  R"({"code":-2,"msg":"加载客户预存款信息失败:界面异常!"})");
      },
      {});
  EXPECT_EQ(box.find_first(L"span[balance]").text(), L"x");
}

// The ids are gathered from the table, sorted and made unique before they are sent: 12, 3, 7, a
// row without an id and a second 3 become IN (0, 3, 7, 12). One statement thus serves the whole
// list, however many rows it has.
TEST_F(MoneyListsTest, DueListRowsWithUnapprovedBillsAreMarkedFromOneGroupedStatement) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><body><table id=t><tr class=header><th>单号</th></tr>"
      L"<tr rec_id=12><td field=SaveResult></td></tr><tr rec_id=3><td field=SaveResult></td></tr>"
      L"<tr rec_id=7><td field=SaveResult>-</td></tr><tr><td field=SaveResult></td></tr>"
      L"<tr rec_id=3 id=again><td field=SaveResult>x</td></tr></table>"
      L"</body></html>");
  const element table = doc.root().find_first(L"#t");
  const char kGrouped[] =
      "SELECT DueID, COUNT(1) AS InOutCount FROM g_money_inout WHERE DueID IN (0, 3, 7, 12) AND CurStatus=0 "
      "GROUP BY DueID";
  Run([&] { MoneyUtils::MarkRowsWithPendingInOut(table); },
      {{kGrouped, Texts{}, [] {
          // The grouped answer has no line for a due without unapproved bills. Due 7 is therefore
          // absent, and its row must keep its "-" and stay enabled.
          DtiResultSet r;
          r.columns = {{"DueID", 4}, {"InOutCount", 4}};
          r.rows = {{qvtest::IntCell(3), qvtest::IntCell(3)}, {qvtest::IntCell(12), qvtest::IntCell(1)}};
          return r;
        }()}});
  // Finds the first row with the id, so the repeated row for due 3 has to be fetched by its own
  // element id further down.
  auto row = [&](const wchar_t* id) { return table.find_first(std::wstring(L"[rec_id='") + id + L"']"); };
  EXPECT_EQ(row(L"3").find_first(L"[field=SaveResult]").text(),
            L"该单存在 3 个未审核的收支单,请审核后再操作该单!");
  EXPECT_TRUE(row(L"3").get_state(htmlayout::STATE_DISABLED));
  EXPECT_EQ(row(L"12").find_first(L"[field=SaveResult]").text(),
            L"该单存在 1 个未审核的收支单,请审核后再操作该单!");
  EXPECT_EQ(row(L"7").find_first(L"[field=SaveResult]").text(), L"-");
  EXPECT_FALSE(row(L"7").get_state(htmlayout::STATE_DISABLED));
  // A second row of a marked id is left as it is: the first row of an id stands for it.
  const element again = table.find_first(L"#again");
  EXPECT_EQ(again.find_first(L"[field=SaveResult]").text(), L"x");
  EXPECT_FALSE(again.get_state(htmlayout::STATE_DISABLED));

  // A failing server marks nothing; an empty table asks nothing.
  Document fresh;
  fresh.LoadHtmlW(
      L"<html><body><table id=t><tr rec_id=3><td field=SaveResult></td></tr></table></body></html>");
  // The error must not leave the call. The row stays enabled, so an enabled row is no proof that
  // its due has no unapproved bills.
  Run([&] { MoneyUtils::MarkRowsWithPendingInOut(fresh.root().find_first(L"#t")); },
      {{"SELECT DueID, COUNT(1) AS InOutCount FROM g_money_inout WHERE DueID IN (3) AND CurStatus=0 GROUP BY "
        "DueID",
        std::nullopt, DtiResultSet::Error(1146, "Table doesn't exist")}});
  EXPECT_FALSE(fresh.root().find_first(L"tr").get_state(htmlayout::STATE_DISABLED));
  Document empty;
  empty.LoadHtmlW(L"<html><body><table id=t></table></body></html>");
  Run([&] { MoneyUtils::MarkRowsWithPendingInOut(empty.root().find_first(L"#t")); }, {});
}

// Code 0 means no unapproved bill is left, and any count above that blocks the due with the number
// in the message. An id of 0 is refused without a request, under the same code -1 as a pending
// bill, so only the text separates the two.
TEST_F(MoneyListsTest, SingleDueCheckCountsUnapprovedBills) {
  const char kCount[] = "SELECT COUNT(1) FROM g_money_inout WHERE DueID=:DueID AND CurStatus=0 ;";
  MoneyUtils::MoneyResult got;
  Run([&] { got = MoneyUtils::CheckDuePendingInOut(5501); },
      {{kCount, Texts{"=3:5501"}, RowOf({qvtest::IntCell(3)})}});
  EXPECT_EQ(qvtest::ShowValue(got), R"({"code":-1,"msg":"该单存在 3 个未审核的收支单,请审核后再操作该单!"})");
  Run([&] { got = MoneyUtils::CheckDuePendingInOut(5503); },
      {{kCount, Texts{"=3:5503"}, RowOf({qvtest::IntCell(0)})}});
  EXPECT_EQ(qvtest::ShowValue(got), R"({"code":0,"msg":""})");
  Run([&] { got = MoneyUtils::CheckDuePendingInOut(0); }, {});
  EXPECT_EQ(qvtest::ShowValue(got), R"({"code":-1,"msg":"无效的应收应付单号!"})");
}

// A repeated call still answers true although it changes nothing, so callers may call it each time
// the list is needed.
TEST_F(MoneyListsTest, CounterpartDropdownIsSetUpOnlyOnce) {
  // The page's list behavior fills the options; here only the set-up is watched.
  Document doc;
  doc.LoadHtmlW(
      L"<html><body><div id=dd class=\"old\"><caption>旧</caption><popup></popup></div></body></html>");
  const element dd = doc.root().find_first(L"#dd");
  Run(
      [&] {
        EXPECT_TRUE(MoneyUtils::LoadCounterpartOptions(dd, 5));
        EXPECT_TRUE(MoneyUtils::LoadCounterpartOptions(dd, 5));
        // Another kind or no element: nothing is touched.
        EXPECT_FALSE(MoneyUtils::LoadCounterpartOptions(dd, 6));
        EXPECT_FALSE(MoneyUtils::LoadCounterpartOptions(element(), 1));
      },
      {});
  // One optgroup after two successful calls shows that the second stopped at the loaded_opt mark
  // instead of adding another. The set-up also replaces the class "old" and blanks the old
  // caption.
  EXPECT_EQ(dd.select_all(L"popup > optgroup").size(), 1u);
  EXPECT_EQ(dd.get_attribute(L"class", L""), L"dd_search");
  EXPECT_TRUE(dd.has_attribute(L"loaded_opt"));
  EXPECT_EQ(dd.get_attribute(L"fixedrows", L""), L"0");
  EXPECT_EQ(dd.find_first(L"caption").text(), L" ");
}

// A break comes after the fifth id only when another follows: six ids give "5, \n6", while ten end
// in "10]" with no break before the tail. An empty list still gives both ends, "[]".
TEST(MoneyJoinIds, IdsComeFivePerLineWithTheTailAfterTheLast) {
  auto ids = [](int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
  };
  struct Case {
    int count;
    std::wstring text;
  } cases[] = {
      {0, L"[]"},
      {5, L"[1, 2, 3, 4, 5]"},
      {6, L"[1, 2, 3, 4, 5, \n6]"},
      {10, L"[1, 2, 3, 4, 5, \n6, 7, 8, 9, 10]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoneyUtils::JoinIdsForMessage(ids(c.count), L"[", 5, L"]"), c.text) << c.count;
}

// 12.50 - 2.5 + 0.1 + 0.2 is exactly 10.30 in decimal, where binary floating point would carry a
// rounding error. The cell "1a" is skipped whole, not read as 1, the blank one adds nothing, and
// 99 lies outside the selector.
TEST(MoneySumAmounts, OnlyNumericCellsCountExactly) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><body><table id=t><tr><td m>12.50</td><td m>-2.5</td><td m></td><td m>1a</td>"
      L"<td m>0.1</td><td m>0.2</td><td>99</td></tr></table></body></html>");
  EXPECT_EQ(MoneyUtils::SumAmounts(doc.root(), L"td[m]").ToString(2), "10.30");
  // A null element counts as an empty table and sums to zero.
  EXPECT_TRUE(MoneyUtils::SumAmounts(element(), L"td").IsZero());
  // Edit boxes count what was typed into them.
  Document edits;
  edits.LoadHtmlW(L"<html><body><input m value='12.5'><input m value='-2'><input m value='x'></body></html>");
  // 12.5 - 2 gives 10.5; the "x" is skipped just like a non-numeric cell.
  EXPECT_EQ(MoneyUtils::SumAmounts(edits.root(), L"input[m]").ToString(4), "10.5000");
}

}  // namespace
}  // namespace money_lists_test
