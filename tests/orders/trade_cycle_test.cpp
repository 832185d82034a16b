// The periodic order window over the dti test peer with a SQLite file: the sends of a
// period and its total from the picked cycle goods (same goods, different goods with
// few or many per-send rows, both mixed, price types), adding and deleting rows, and
// the save: refusals before any customer is touched, the nickname of another
// customer, the pay number, the goods in the session's table, the server's answer.
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "orders/trade_cycle/trade_cycle_window.h"
#include "services/basic_tools/pickers.h"
#include "tests/orders/trade_manual_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Cycle goods: 1 SKU 101 monthly on the 5th (10.00 retail, 9.00 wholesale), 2 three
// sends of different goods on the 5th (10 + 20 + 12.5), 3 six sends of SKU 101 on the
// 5th, 4 SKU 102 every 7 days, 5 two of SKU 103 on the 10th whose Frequency is 5, 6 SKU
// 101 on the 10th, 7 SKU 102 of frequency type 1 without a frequency.
constexpr const char* kCycleTables = R"(
create table g_goods_cyclelist(CycleID INTEGER PRIMARY KEY, SpecID INT, CycleName VARCHAR(255), CycleNO VARCHAR(255),
  Frequency INT, FrequencyType INT, GoodsCount INT, GoodsType INT, SendDate INT);
insert into g_goods_cyclelist values
  (1, 101, '月度杯', 'C1', 0, 0, 1, 1, 5), (2, 0, '三期礼盒', 'C2', 0, 0, 0, 2, 5), (3, 0, '六期礼盒', 'C3', 0, 0, 0, 2, 5),
  (4, 102, '每周杯', 'C4', 7, 1, 1, 1, 0), (5, 103, '月中垫', 'C5', 5, 0, 2, 1, 10), (6, 101, '十号杯', 'C6', 0, 0, 1, 1, 10),
  (7, 102, '无周期', 'C7', 0, 1, 1, 1, 0);
create table g_goods_cycle_extend(CycleID INT, SpecID INT, CycleNumber INT, GoodsCount INT);
insert into g_goods_cycle_extend values (2, 101, 1, 1), (2, 102, 2, 1), (2, 103, 3, 1),
  (3, 101, 1, 1), (3, 101, 2, 1), (3, 101, 3, 1), (3, 101, 4, 1), (3, 101, 5, 1), (3, 101, 6, 1);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, ChargeID) values (90, 'JY0090', 5, 'PAY-SENT'),
  (91, 'JY0091', 0, 'PAY-VOID');
create table cycle_calls(OperatorID INT, CustomerID INT, Params TEXT, Province TEXT, City TEXT, Town TEXT,
  SalesMan TEXT, Goods TEXT);
create table cycle_answer(Code INT, Msg TEXT);
alter table g_trade_tradelist add column TradeFrom INT DEFAULT 0;
create trigger cycle_made after insert on cycle_calls begin
  insert into g_trade_tradelist(TradeNO, TradeStatus, CustomerID, TradeFrom) values('ZQ', 1, new.CustomerID, 2);
end;
insert into cycle_answer values (0, '');
)";

// Stands in for the server's ELT: the first argument is a 1-based position among the rest, so
// ELT(2, 'a', 'b') gives 'b'.
void CycleElt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const int n = argc > 0 ? sqlite3_value_int(argv[0]) : 0;
  // argc counts the position itself, so the last valid n is argc - 1. Zero, a negative, too large
  // or NULL position (read as 0) gives NULL and keeps argv[n] within bounds.
  if (n < 1 || n >= argc) return sqlite3_result_null(ctx);
  // Hands the argument on as it is, so a number stays a number and text stays text.
  sqlite3_result_value(ctx, argv[n]);
}

// Months from the second date's month to the first's, as the server's PERIOD_DIFF.
void CycleMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Counts months since year 0, so a difference across a year's end comes out right. NULL or text
  // shorter than "YYYY-MM" counts as 0.
  const auto months = [](sqlite3_value* v) {
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const std::string d = t ? t : "";
    return d.size() < 7 ? 0 : std::atoi(d.substr(0, 4).c_str()) * 12 + std::atoi(d.substr(5, 2).c_str());
  };
  // The days play no part: 2024-03-10 against 2024-01-15 is 24291 - 24289 = 2, although the second
  // month is not full. An end before the start in an earlier month gives a negative number.
  sqlite3_result_int(ctx, months(argv[0]) - months(argv[1]));
}

// Runs the window against SQLite: MySQL-only statements are rewritten, the goods picker is
// replaced by pick_, and the server's procedure becomes an insert into cycle_calls that the tests
// read back.
class TradeCycleTest : public TradeManualTest {
 protected:
  // The base goes first, because kCycleTables inserts into and alters g_trade_tradelist, which it
  // doesn't create itself.
  void SetUp() override {
    TradeManualTest::SetUp();
    db_.Exec(kCycleTables);
    // -1 accepts any number of arguments, which ELT needs. The function belongs to this one
    // connection, so it has to be registered again for each new handle.
    ASSERT_EQ(sqlite3_create_function_v2(db_.handle(), "ELT", -1, SQLITE_UTF8, nullptr, &CycleElt, nullptr, nullptr,
                                         nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_create_function_v2(db_.handle(), "CYCLE_MONTHS", 2, SQLITE_UTF8, nullptr, &CycleMonths, nullptr,
                                         nullptr, nullptr),
              SQLITE_OK);
    // The end date comes first, so a period that runs forward gives a positive count.
    RewriteWhen("PERIOD_DIFF", "SELECT CYCLE_MONTHS(:EndDate, :StartDate)");
    // SQLite's substr counts from 1: characters 9 and 10 of '2024-03-10' are the day, and the cast
    // makes them the number 10.
    RewriteWhen("DAYOFMONTH", "SELECT CAST(substr(:Date,9,2) AS INT)");
    // Records the call's arguments together with what the session's table holds at that moment, as
    // "CycleID:SellCount" pairs such as "1:1.5,5:1". The insert also fires cycle_made, so one
    // recorded call makes one order with TradeFrom 2.
    RewriteWhen("SP_TRADE_CYCLE",
                "INSERT INTO cycle_calls SELECT :OperatorID, :CustomerID, :QueryParams, :Province, :City, :Town, "
                ":SalesManName, (SELECT group_concat(CycleID || ':' || SellCount, ',') FROM "
                "tmp_table_cycletrade_goodsinfo)");
    // The answer comes from a one-row table, so a test changes what the server says with a plain
    // UPDATE.
    RewriteWhen("SELECT @trade_cycle_code", "SELECT Code, Msg FROM cycle_answer");
    // Reads pick_ when the picker opens, not here, so Pick can change it between clicks. Only
    // CycleID is filled in; the name, price and schedule must come from the window's own query.
    standIns_.Register("CycleGoodsInfoSelectWindow", 1, [this](const StandInRun&, void* param) {
      auto* chosen = static_cast<std::vector<json::value>*>(param);
      for (int id : pick_) {
        json::value m = json::value::make_map();
        m.set_item("CycleID", json::value(id));
        chosen->push_back(m);
      }
    });
  }

  // Gives nullptr when the window does not open or is of another type, so callers check the result
  // before use.
  CTradeCycleWindow* OpenCycle() {
    if (!OpenWindowByName(nullptr, nullptr, "TradeCycleWindow", nullptr, true, nullptr)) return nullptr;
    qvview::Pump();
    return dynamic_cast<CTradeCycleWindow*>(FindOpenWindow("TradeCycleWindow", false));
  }

 public:  // the refusal cases pick from their table's lambdas
  void Pick(CTradeCycleWindow* w, std::vector<int> ids) {
    pick_ = std::move(ids);
    ASSERT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
  }

 protected:
  static void Dates(CTradeCycleWindow* w, const wchar_t* start, const wchar_t* end) {
    SetCtrlText(w, "#trade_start_date", start);
    SetCtrlText(w, "#trade_end_date", end);
  }
  // A snapshot of the rows without the header. Picking, deleting or resetting changes the table,
  // so tests fetch the rows again afterwards.
  static std::vector<element> Rows(CTradeCycleWindow* w) {
    return Find(w, L"#tradegoods").select_all(L":root > tr:not(.header)");
  }
  static std::wstring Total(CTradeCycleWindow* w) { return GetCtrlText(w, "#alltotal", L""); }
  // A form that passes every check: shop, warehouse, account, two monthly goods on the
  // 5th, customer buyer7 typed and found.
  CTradeCycleWindow* FilledForm() {
    CTradeCycleWindow* w = OpenCycle();
    if (!w) return nullptr;
    // EXPECT is used because ASSERT macros return without a value and do not compile in a function
    // that returns a pointer.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(5)));
    Dates(w, L"2024-01-01", L"2024-03-31");
    // Goods 1 has SendDate 5, and goods 5 has SendDate 10 with Frequency 5. The pair passes the
    // schedule check, and row 0 is goods 1, row 1 goods 5 in the cases that edit a row.
    Pick(w, {1, 5});
    return w;
  }
  // Boxes the save will show must be queued with ExpectBox before this call.
  void Save(CTradeCycleWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  // Empty or non-numeric text counts as 0.
  int Count(const std::string& sql) { return std::atoi(db_.FirstText(sql).c_str()); }
  // The form marks itself as saved through show_mode on the body; tests read this instead of
  // trying each control.
  bool Locked(CTradeCycleWindow* w) { return Find(w, L"body").get_attribute(L"show_mode", L"") == L"new"; }

  // The CycleIDs the next opened picker returns, in row order. They stay until Pick replaces them.
  std::vector<int> pick_;
};

// Checks the schedule arithmetic alone, without a window or database.
TEST(TradeCycleSends, FollowTheScheduleOfTheRow) {
  using trade_cycle::Period;
  struct Case {
    const char* what;
    // Month difference, day of the start, day of the end, days between. For 2024-01-15 to
    // 2024-03-10 that is 2, 15, 10 and 16 + 29 + 10 = 55.
    Period period;
    // Type 0 goes by sendDate: the 20th falls in January and February, the 12th in February only.
    // Type 1 goes by frequency with a first send on the start day: 30 days at 7 give 4 + 1 = 5.
    int type, frequency, sendDate, sends;
  } cases[] = {
      // 2024-01-15 to 2024-03-10: two months, days 15 and 10.
      {"on the 20th", {2, 15, 10, 55}, 0, 0, 20, 2},
      {"on the 5th", {2, 15, 10, 55}, 0, 0, 5, 2},
      {"on the 12th", {2, 15, 10, 55}, 0, 0, 12, 1},
      {"on the start day", {2, 15, 10, 55}, 0, 0, 15, 2},
      {"weekly in January", {0, 1, 31, 30}, 1, 7, 0, 5},
      {"same day, by days", {0, 10, 10, 0}, 1, 7, 0, 1},
      {"same day, on it", {0, 10, 10, 0}, 0, 0, 10, 1},
      {"same day, another day", {0, 10, 10, 0}, 0, 0, 11, 0},
      {"frequency 0 sends once", {2, 15, 10, 55}, 1, 0, 0, 1},
      {"end before start sends nothing", {-1, 10, 10, -31}, 0, 0, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // EXPECT lets the remaining rows run after a mismatch, and the trace above names the row that
    // failed.
    EXPECT_EQ(trade_cycle::SendsInPeriod(c.period, c.type, c.frequency, c.sendDate), c.sends);
  }
}

TEST(TradeCycleSends, MixedGoodsChargeTheSameGoodsForTheLongestOther) {
  using trade_cycle::PricedRow;
  // 5 sends of 10.00, two pieces, beside different goods of 3 sends for 30.00.
  const PricedRow same{1, 5, decimal("50"), decimal("10"), 2}, other{2, 3, decimal("30"), decimal(), 1};
  // Alone, the same goods cost their whole period: 50.00 for each of two pieces.
  EXPECT_EQ(trade_cycle::PeriodTotal({same}).ToString(2), "100.00");
  // Taking off the other row's own 30.00 leaves the share of the same goods: 3 sends x 10.00 x 2
  // pieces = 60.00, not the 100.00 of all 5 sends.
  EXPECT_EQ((trade_cycle::PeriodTotal({same, other}) - decimal("30")).ToString(2), "60.00");
  // The reversed list must give the same sum, so the longest different goods have to be known
  // before any same goods are priced.
  EXPECT_EQ((trade_cycle::PeriodTotal({other, same}) - decimal("30")).ToString(2), "60.00");
  // Different goods that last longer leave the same goods as they are.
  const PricedRow longer{2, 6, decimal("60"), decimal(), 1};
  // The limit only lowers: 6 sends do not stretch the 5, so the total is 100.00 + 60.00.
  EXPECT_EQ(trade_cycle::PeriodTotal({same, longer}).ToString(2), "160.00");
}

TEST_F(TradeCycleTest, TotalOfThePeriodFromThePickedGoods) {
  struct Case {
    const char* what;
    const wchar_t *start, *end;
    int priceType;
    std::vector<int> picked;
    // Must not be longer than picked, as entry i is typed into row i. Left empty, the quantities
    // stay as the pick set them.
    std::vector<std::wstring> counts;  // typed after the pick, by row
    const wchar_t* total;
  } cases[] = {
      {"monthly, two sends", L"2024-01-15", L"2024-03-10", 1, {1}, {}, L"20.0000"},
      {"wholesale price", L"2024-01-15", L"2024-03-10", 2, {1}, {}, L"18.0000"},
      {"an empty price column is 0", L"2024-01-01", L"2024-03-31", 7, {5}, {}, L"0.0000"},
      {"3 per-send rows in 5 sends", L"2024-01-01", L"2024-05-31", 1, {2}, {}, L"42.5000"},
      {"6 per-send rows in 5 sends", L"2024-01-01", L"2024-05-31", 1, {3}, {}, L"50.0000"},
      // 5 sends of 10.00 twice, beside 3 different sends: 2 x 10.00 x 3 + 42.50.
      {"mixed", L"2024-01-01", L"2024-05-31", 1, {1, 2}, {L"2", L"1"}, L"102.5000"},
      {"weekly", L"2024-01-01", L"2024-01-31", 1, {4}, {}, L"100.0000"},
      {"frequency 0", L"2024-01-01", L"2024-01-31", 1, {7}, {}, L"20.0000"},
      {"1.5 counts as 1", L"2024-01-15", L"2024-03-10", 1, {1}, {L"1.5"}, L"20.0000"},
  };
  // How the less plain totals arise: three per-send rows end after 10 + 20 + 12.5 = 42.50 although
  // five sends fit; six rows are cut to the five that fit, 5 x 10.00; weekly goods of 20.00 go out
  // five times in January.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTradeCycleWindow* w = OpenCycle();
    ASSERT_NE(w, nullptr);
    // Dates and price type are in place before the pick, so the rows are priced for this case from
    // the start.
    Dates(w, c.start, c.end);
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(c.priceType)));
    qvview::Pump();
    Pick(w, c.picked);
    const std::vector<element> rows = Rows(w);
    // ASSERT, because the loop below indexes rows by position.
    ASSERT_EQ(rows.size(), c.picked.size());
    for (std::size_t i = 0; i < c.counts.size(); ++i) Edit(rows[i].find_first(L"[field='SellCount']"), c.counts[i]);
    // Compared as the shown text, so the four decimals are part of what is checked.
    EXPECT_EQ(Total(w), c.total);
    // The next case opens its own window and starts without these rows and dates.
    win::DestroyWindow(w->hwnd());
  }
}

// Uses 2024-01-15 to 2024-03-10, where monthly goods on the 5th or 10th go out twice and weekly
// goods eight times: seven full weeks in 55 days plus the send on the start day.
TEST_F(TradeCycleTest, PickingRaisesAKnownRowAndDeletesOneCheckedRow) {
  CTradeCycleWindow* w = OpenCycle();
  ASSERT_NE(w, nullptr);
  Dates(w, L"2024-01-15", L"2024-03-10");
  Pick(w, {1, 4});
  std::vector<element> rows = Rows(w);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].get_attribute(L"rec_id", L""), L"1");
  EXPECT_EQ(rows[0].get_attribute(L"data-SendDate", L""), L"5");
  // The text follows the frequency type: a monthly row shows its SendDate, a row sent by days
  // shows its Frequency.
  EXPECT_EQ(rows[0].find_first(L"[field='SendFrequency']").text(), L"每月5日");
  EXPECT_EQ(rows[1].find_first(L"[field='SendFrequency']").text(), L"每7天");
  EXPECT_EQ(rows[1].find_first(L"[field='GoodsType']").text(), L"相同");
  // Taken just before the second pick, so the difference below counts that pick's lookups alone.
  const std::size_t before = Sent("FROM g_goods_cyclelist WHERE 1=1");
  // A known cycle goods adds one piece; a new one joins after it, from one statement.
  Pick(w, {4, 6});
  rows = Rows(w);
  ASSERT_EQ(rows.size(), 3u);
  // The known goods keep their place in the second row and go from 1 to 2 pieces.
  EXPECT_EQ(ElementValueText(rows[1].find_first(L"[field='SellCount']"), L""), L"2");
  EXPECT_EQ(rows[2].get_attribute(L"rec_id", L""), L"6");
  EXPECT_EQ(Sent("FROM g_goods_cyclelist WHERE 1=1"), before + 1);
  // 2 sends of 10.00 + 2 x 8 weekly sends of 20.00 + 2 sends of 10.00 on the 10th.
  EXPECT_EQ(Total(w), L"360.0000");

  rows[1].set_state(htmlayout::STATE_CHECKED, 0);
  rows[2].set_state(htmlayout::STATE_CHECKED, 0);
  // Two rows are checked, yet one confirmed click removes just the first of them, goods 4. Goods 6
  // stays, and the total falls to 20.00 + 20.00.
  ExpectBox(L"确定删除选中货品信息？", win::IDYES);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
  qvview::Pump();
  rows = Rows(w);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].get_attribute(L"rec_id", L""), L"6");
  EXPECT_EQ(Total(w), L"40.0000");
  // Reset: edits, customer and goods go; the dates and the price type stay.
  ASSERT_TRUE(in::Click(Find(w, L"#btn_reset")));
  qvview::Pump();
  EXPECT_TRUE(Rows(w).empty());
  // Without goods the total is blank, not 0.0000.
  EXPECT_EQ(Total(w), L"");
  EXPECT_EQ(GetCtrlText(w, "#trade_start_date", L""), L"2024-01-15");
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeCycleTest, CustomerComesFromTheOpenerOrThePickerWithoutHistory) {
  json::value map = json::value::make_map();
  map.set_item("customerid", json::value(7));
  // Set up before the window exists: the checks run while the modal call at the end of the test is
  // holding it open.
  InWindow("TradeCycleWindow", [&](htmlayout::CCoolWindow* w) {
    auto* cycle = dynamic_cast<CTradeCycleWindow*>(w);
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->customerId(), 7);
    EXPECT_EQ(Ctrl(w, "#edt_nickname"), L"buyer7");
    EXPECT_EQ(Caption(w, L"#district"), L"西湖区");
    EXPECT_EQ(Ctrl(w, "#edt_districtalias"), L"") << "the opener leaves the alias alone";
    EXPECT_EQ(GetCtrlInt(w, "#sel_seller", 0), 9);
    EXPECT_TRUE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
    // The picker is given the current customer, 7, and answers by writing the chosen one, 8, into
    // the same struct.
    standIns_.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
      auto* pick = static_cast<BasicTools::CustomerPickParams*>(param);
      EXPECT_EQ(pick->CustomerID, 7);
      EXPECT_EQ(pick->ShowHistory, 0);
      pick->CustomerID = 8;
    });
    ASSERT_TRUE(in::Click(Find(w, L"#btn_select_customer")));
    qvview::Pump();
    EXPECT_EQ(cycle->customerId(), 8);
    EXPECT_EQ(Ctrl(w, "#edt_nickname"), L"buyer8");
    EXPECT_EQ(Caption(w, L"#province"), L"广东省");
    // No city nor district: the alias keeps its lone blank.
    EXPECT_EQ(Ctrl(w, "#edt_districtalias"), L" ");
    // Ticking the invoice box is what makes the invoice field editable.
    ASSERT_TRUE(in::Click(Find(w, L"#binvoice")));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
  });
  RunWindowModalByName("TradeCycleWindow", nullptr, &map, nullptr);
}

// Each case breaks one thing in a form that would otherwise get past the checks, then expects the
// given boxes and no trace in the database.
TEST_F(TradeCycleTest, SaveRefusesBeforeAnyCustomerIsTouched) {
  struct Case {
    const char* what;
    // Gets the fixture as an argument because the lambdas capture nothing; those that pick more
    // goods call Pick through it.
    std::function<void(TradeCycleTest*, CTradeCycleWindow*)> spoil;
    // The boxes in the order they must appear, each with the button that answers it.
    std::vector<std::pair<std::wstring, int>> boxes;
  } cases[] = {
      {"no shop", [](TradeCycleTest*, CTradeCycleWindow* w) { SetCtrlText(w, "#shop", L""); },
       {{L"所在店铺为空!", win::IDOK}}},
      {"end before start", [](TradeCycleTest*, CTradeCycleWindow* w) { Dates(w, L"2024-03-01", L"2024-02-29"); },
       {{L"开始时间不能大于结束时间!", win::IDOK}}},
      {"no goods", [](TradeCycleTest*, CTradeCycleWindow* w) { Find(w, L"#tradegoods").xcall("clear_all", {}); },
       {{L"订单货品为空!", win::IDOK}}},
      {"no account", [](TradeCycleTest*, CTradeCycleWindow* w) { SetCtrlInt(w, "#account", 0); },
       {{L"收款账户为空!", win::IDOK}}},
      {"quantity 0", [](TradeCycleTest*, CTradeCycleWindow* w) { Edit(Rows(w)[1].find_first(L"[field='SellCount']"), L"0.0"); },
       {{L"订单货品数量不能为0", win::IDOK}}},
      {"no number", [](TradeCycleTest*, CTradeCycleWindow* w) { Edit(Rows(w)[0].find_first(L"[field='SellCount']"), L"1..2"); },
       {{L"输入不是有效的数字!", win::IDOK}}},
      {"other frequency type", [](TradeCycleTest* t, CTradeCycleWindow* w) { t->Pick(w, {4}); },
       {{L"选择周期货品发货频率类型不同!", win::IDOK}}},
      {"other day", [](TradeCycleTest* t, CTradeCycleWindow* w) { t->Pick(w, {6}); },
       {{L"选择周期货品发货周期不同!", win::IDOK}}},
      // The 10th beside the 5th passes when its Frequency is 5; No at the first question.
      {"either column matches", [](TradeCycleTest*, CTradeCycleWindow* w) { SetCtrlText(w, "#edt_nickname", L""); },
       {{L"客户网名为空,确定继续新建订单?", win::IDNO}}},
      {"pay number of a shipped order",
       [](TradeCycleTest*, CTradeCycleWindow* w) {
         ASSERT_TRUE(in::ChooseOption(Find(w, L"#cleaningstyle"), json::value(2)));
         // The blanks around the number must not hide the match with order 90.
         Edit(Find(w, L"#payno"), L" PAY-SENT ");
       },
       {{L"支付单号已存在,编号为:JY0090的订单已有该支付单号,请注意检查!", win::IDOK}}},
      {"empty pay number, No",
       [](TradeCycleTest*, CTradeCycleWindow* w) {
         ASSERT_TRUE(in::ChooseOption(Find(w, L"#cleaningstyle"), json::value(2)));
       },
       {{L"支付单号为空,是否继续建单?", win::IDNO}}},
  };
  // Counted before the first case, so a customer added by any of them shows up below.
  const int customers = Count("select count(*) from g_customer_customerlist");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTradeCycleWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    // No customer is loaded yet, so customerId does not match the typed nickname, and the first
    // save stops to load customer 7.
    Edit(Find(w, L"#edt_nickname"), L"buyer7");
    Edit(Find(w, L"#edt_customername"), L"王五");
    Edit(Find(w, L"#edt_tel"), L"13900000007");
    Edit(Find(w, L"#edt_adr"), L"文三路7号");
    // The typed nickname is another customer than none: the first save reloads him.
    ExpectBox(L"客户网名校验异常，已根据当前录入网名重新加载客户数据!");
    Save(w);
    EXPECT_EQ(w->customerId(), 7);
    EXPECT_EQ(GetCtrlText(w, "#edt_adr", L""), L"文三路7号");
    // Spoiled only after the customer is loaded, so the second save is not stopped by the nickname
    // check.
    c.spoil(this, w);
    qvview::Pump();
    for (const auto& [text, answer] : c.boxes) ExpectBox(text, answer);
    Save(w);
    // No step left over means each expected box really appeared.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    EXPECT_EQ(Count("select count(*) from cycle_calls"), 0);
    EXPECT_EQ(Count("select count(*) from g_customer_customerlist"), customers);
    // The row count alone would miss a change to an existing customer, so updates are looked for
    // too.
    EXPECT_EQ(Sent("UPDATE g_customer_customerlist"), 0u);
    EXPECT_FALSE(Locked(w));
    // A refused save must leave the button usable for another try.
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    // The refusal also checks the row at fault, which shows the user where the zero is.
    if (std::string(c.what) == "quantity 0") {
      EXPECT_TRUE(Rows(w)[1].get_state(htmlayout::STATE_CHECKED));
    }
    win::DestroyWindow(w->hwnd());
  }
}

// The refused case runs first and already creates the customer; the created case must then reuse
// him.
TEST_F(TradeCycleTest, SavesTheGoodsAndHeaderForTheServerAndLocks) {
  struct Case {
    const char* what;
    int code;
    const wchar_t* answer;
  } cases[] = {{"refused", 7, L"周期货品为空"}, {"created", 0, L"周期订单新建成功！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the earlier call so that the count of 1 below belongs to this case.
    db_.Exec("delete from cycle_calls; update cycle_answer set Code=" + std::to_string(c.code) + ", Msg='" +
             (c.code ? "周期货品为空" : "") + "'");
    CTradeCycleWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    // The fraction reaches the server as 1.5, although the total on the form counts it as 1.
    Edit(Rows(w)[0].find_first(L"[field='SellCount']"), L"1.5");
    Edit(Rows(w)[1].find_first(L"[field='SellCount']"), L"");
    Edit(Find(w, L"#edt_customername"), L"周期客户");
    // The blanks are dropped and the nickname takes the first 11 digits: 13912345678901 becomes
    // SG13912345678.
    Edit(Find(w, L"#edt_tel"), L" 13912345678901 ");
    Edit(Find(w, L"#edt_adr"), L"新路1号");
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"浙江省")));
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#cleaningstyle"), json::value(2)));
    Edit(Find(w, L"#payno"), L"PAY-VOID");  // held by a cancelled order only
    // With no nickname typed the save asks first; Yes lets it go on and make one from the
    // telephone.
    ExpectBox(L"客户网名为空,确定继续新建订单?", win::IDYES);
    ExpectBox(c.answer);
    Save(w);
    // The customer is made from the telephone and kept whatever the server answers.
    EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName='SG13912345678'"), 1);
    const std::string customer = db_.FirstText("select CustomerID from g_customer_customerlist where NickName='SG13912345678'");
    // ASSERT, since the reads below take the first row and would mean nothing without exactly one
    // call.
    ASSERT_EQ(Count("select count(*) from cycle_calls"), 1);
    // Only the province was chosen, so the city arrives as 无. Goods 5 arrives with 1 piece for its
    // emptied quantity.
    EXPECT_EQ(db_.FirstText("select OperatorID || '|' || CustomerID || '|' || Province || '|' || City || '|' || SalesMan "
                            "|| '|' || Goods from cycle_calls"),
              "9|" + customer + "|浙江省|无|测试员|1:1.5,5:1");
    const std::string params = db_.FirstText("select Params from cycle_calls");
    // Each item is the name's length in two digits, the name, the value's length in four digits,
    // and the value: shopid has 6 letters and "1" has 1, hence 06-shopid:0001-1.
    for (const char* item : {"06-shopid:0001-1", "09-starttime:0010-2024-01-01", "07-endtime:0010-2024-03-31",
                             "10-chargetype:0001-2", "09-accountid:0001-5", "08-chargeid:0008-PAY-VOID"})
      EXPECT_NE(params.find(item), std::string::npos) << item << " in " << params;
    // An empty quantity was written as 1.0 by the check.
    EXPECT_EQ(ElementValueText(Rows(w)[1].find_first(L"[field='SellCount']"), L""), L"1.0");
    // Only code 0 locks the form; after a refusal it can be corrected and saved again.
    EXPECT_EQ(Locked(w), c.code == 0);
    // The window takes over the new customer even when the order is refused.
    EXPECT_EQ(std::to_string(w->customerId()), customer);
    win::DestroyWindow(w->hwnd());
  }
  // Matches any made nickname, so a second customer under a slightly different one would be caught
  // as well.
  EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName like 'SG%'"), 1);
}

// A lost connection never sends the period's orders twice: a reply lost after the
// server made them locks the form, one lost before leaves it editable.
TEST_F(TradeCycleTest, ALostReplyIsNeverSentAgain) {
  struct Case {
    const char* what;
    // Text of the statement at which the connection is dropped.
    const char* part;
    // False in all three rows: the first gets its lost answer by dropping the read that follows
    // the call, when the call itself has already run.
    bool ran;
    const wchar_t* box;
    // Expected number of recorded calls and also of orders, since the trigger makes one order for
    // each call.
    int calls;
  } cases[] = {
      // The server's answer is read after the call: losing it leaves the orders made.
      {"after the call ran", "SELECT @trade_cycle_code", false, L"操作结果未知，已重新读取，请核对", 1},
      {"before the call ran", "SP_TRADE_CYCLE", false, L"操作结果未知，已重新读取，请核对", 0},
      {"at the session's table", "CREATE TEMPORARY TABLE", false, L"发生未知错误！", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the orders of the previous case as well; TradeFrom 2 sets them apart from the seeded
    // ones.
    db_.Exec("delete from cycle_calls; delete from g_trade_tradelist where TradeFrom=2");
    CTradeCycleWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    Edit(Find(w, L"#edt_nickname"), L"buyer7");
    Edit(Find(w, L"#edt_customername"), L"王五");
    Edit(Find(w, L"#edt_tel"), L"13900000007");
    Edit(Find(w, L"#edt_adr"), L"文三路7号");
    ExpectBox(L"客户网名校验异常，已根据当前录入网名重新加载客户数据!");
    Save(w);
    // Armed after the first save, which only loads the customer, so the drop hits the save that
    // sends the order.
    DropWhen(c.part, c.ran);
    ExpectBox(c.box);
    Save(w);
    EXPECT_EQ(Count("select count(*) from cycle_calls"), c.calls);
    EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), c.calls);
    // The first two rows show the same box but end differently: the lock depends on whether orders
    // were found, not on the error itself.
    EXPECT_EQ(Locked(w), c.calls == 1);
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    win::DestroyWindow(w->hwnd());
  }
}

}  // namespace
}  // namespace qvtest
