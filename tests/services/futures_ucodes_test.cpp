// Unique codes past their order: search conditions as bound values, the arrival
// scan and its all-or-nothing registration, the batch invalidation and the label
// run through the recording label engine, on a SQLite copy of the tables.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "services/label_engine/label_engine.h"
#include "services/trade_utils/futures_ucodes.h"
#include "support/recording_label_engine.h"
#include "tests/services/export_fixture.h"

namespace {

using TradeUtils::ArrivalScanVerdict;

// Turns a filter's bound values into "name=value;" pairs in their stored order, so one string
// compares both names and values. String values are shown as text and every other kind as a 64-bit
// integer. A filter that binds nothing gives "", which is how the cases without a condition are
// told.
std::string Values(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, value] : f.values()) out += name + "=" +
           (value.kind() == db::SqlValue::String ? value.AsText() : std::to_string(value.AsInt64())) + ";";
  return out;
}

// Swaps the goods and trade tables of the base fixture for small copies holding one trade (5), one
// goods (9) and one spec (3). The tests add their own codes, call the TradeUtils functions and
// then read the tables back. The label tests further down build on the same set-up.
class FuturesUcodesTest : public qvtest::ServicesWindowTest {
 protected:
  // The base set-up has to run first: the drops carry no "if exists", so the three tables must
  // already be there when this script starts.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(R"(
      drop table g_trade_tradelist;
      drop table g_goods_goodslist;
      drop table g_goods_goodsspec;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255));
      create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255));
      create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarcode VARCHAR(255), SpecCode VARCHAR(255),
                                     SpecName VARCHAR(255));
      create table g_goods_ucode(SpecID INT, TradeID INT, bArrive INT DEFAULT 0, Status INT, Ucode VARCHAR(255));
      create table g_goods_ucode_log(Ucode VARCHAR(255), OperatorID INT, LogDetail TEXT);
      insert into g_trade_tradelist values (5, 'QH5');
      insert into g_goods_goodslist values (9, 'G9', '斗篷');
      insert into g_goods_goodsspec values (3, 9, 'B3', 'C3', '红');
    )");
    // SQLite has no FN_CUR_USER_ID of its own, so a statement that calls it would fail without
    // this. It returns 7, the id passed to LogIn below, and the log checks look for OperatorID=7;
    // change both together.
    sqlite3_create_function(
        db_.handle(), "FN_CUR_USER_ID", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 7); }, nullptr, nullptr);
    LogIn(7);
  }

  // n codes "<prefix>1".."<prefix>n" in one state.
  std::vector<std::wstring> AddCodes(const std::string& prefix, int n, int status, int arrived = 0) {
    std::vector<std::wstring> codes;
    // One transaction around all inserts spares SQLite a commit per row, which matters for the
    // 1,002 codes of the arrival test. SQLite refuses a nested begin, so do not call this inside
    // an open transaction.
    db_.Exec("begin");
    for (int i = 1; i <= n; ++i) {
      const std::string code = prefix + std::to_string(i);
      // Every code points at spec 3 and trade 5 from SetUp, so lookups that join spec, goods and
      // trade find a match. The code is pasted into the statement, so a prefix must not hold a
      // quote.
      db_.Exec("insert into g_goods_ucode values (3, 5, " + std::to_string(arrived) + ", " + std::to_string(status) +
               ", '" + code + "')");
      codes.push_back(qv::Utf8ToWide(code));
    }
    db_.Exec("commit");
    return codes;
  }
  // The argument starts with the table name and may go on with its own where clause. The count
  // comes back as text, hence comparisons with "1001" and not 1001.
  std::string Count(const std::string& where) { return QueryText("select count(*) from " + where); }
};

TEST_F(FuturesUcodesTest, SearchConditionsBindWhatWasTyped) {
  // A null text leaves the condition's wording unchecked and compares the bound values alone; an
  // empty text demands that there is no condition at all.
  struct Case {
    int kind;
    const wchar_t* keyword;
    const char* text;
    const char* values;
  };
  // Kind 1 compares for equality, so blanks and line ends around the keyword go while its quote
  // and backslash stay as typed. Kind 5 is a pattern: a'b\c%_ becomes %a'b\\c\%\_%, each of
  // backslash, percent and underscore escaped so that it matches itself. Kinds 9 and 10 bind a
  // number, and text that is not wholly a number, such as abc or 12x, counts as 0. Kind 11 and a
  // blank keyword give no condition.
  const std::vector<Case> cases = {
      {1, L" \tU'1\\ \r\n", " and u.Ucode = :kw", "kw=U'1\\;"},
      {2, L"QH5", " and tl.TradeNO = :kw", "kw=QH5;"},
      {5, L"a'b\\c%_", nullptr, "kw=%a'b\\\\c\\%\\_%;"},
      {9, L"abc", " AND tl.SellSkuCount > :kw", "kw=0;"},
      {10, L"abc", " AND tl.SellSkuCount <= :kw", "kw=0;"},
      {9, L" 12 ", " AND tl.SellSkuCount > :kw", "kw=12;"},
      {10, L"12x", " AND tl.SellSkuCount <= :kw", "kw=0;"},
      {11, L"x", "", ""},
      {3, L"  ", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const db::SqlFilter f = TradeUtils::UcodePickCondition(c.kind, c.keyword);
    if (c.text) {
      EXPECT_EQ(f.text(), c.text);
    }
    EXPECT_EQ(Values(f), c.values);
  }
  // A number too large for 32 bits becomes 0 instead of being cut or clamped, while a negative one
  // is kept.
  EXPECT_EQ(TradeUtils::UcodeCountKeyword(L"99999999999"), 0);
  EXPECT_EQ(TradeUtils::UcodeCountKeyword(L"-3"), -3);

  // A brand takes every brand nested under it; below 0 only codes without brand.
  EXPECT_EQ(TradeUtils::UcodeBrandCondition(4, {6, 8}).text(), " and gg.BrandID in (4,6,8)");
  // The brand itself is always in the list, so a brand with nothing nested under it cannot produce
  // an empty "in ()", which MySQL rejects.
  EXPECT_EQ(TradeUtils::UcodeBrandCondition(4, {}).text(), " and gg.BrandID in (4)");
  EXPECT_EQ(TradeUtils::UcodeBrandCondition(-1, {}).text(), " AND gg.BrandID=0");
  EXPECT_TRUE(TradeUtils::UcodeBrandCondition(0, {6}).empty());

  // The code list: five kinds, and the state tree whose 全部 lists every code.
  EXPECT_EQ(Values(TradeUtils::UcodeSearchCondition(5, L"x'y")), "kw=%x'y%;");
  // Kind 6 lies past the last search kind and adds no condition. In the state tree -1 means no
  // condition, whereas 0 is a real state and must still be bound.
  EXPECT_TRUE(TradeUtils::UcodeSearchCondition(6, L"x").empty());
  EXPECT_TRUE(TradeUtils::UcodeStateCondition(-1).empty());
  EXPECT_EQ(Values(TradeUtils::UcodeStateCondition(0)), "state=0;");
}

TEST_F(FuturesUcodesTest, ArrivalScanChecksInOrder) {
  // The values are SpecID, TradeID, bArrive, Status and Ucode. W1 is the one code that may be
  // registered: not arrived and in state 2. PA is wrong in both respects, arrived and in state 1,
  // so its message shows which check comes first.
  db_.Exec(R"(insert into g_goods_ucode values (3, 5, 0, 2, 'W1'), (3, 5, 0, 1, 'P1'), (3, 5, 0, 3, 'S1'),
                                               (3, 5, 0, 0, 'V1'), (3, 5, 1, 2, 'A1'), (3, 5, 1, 1, 'PA');)");
  struct Case {
    const wchar_t* text;
    ArrivalScanVerdict verdict;
    const wchar_t* message;
  };
  const std::vector<Case> cases = {
      {L"  ", ArrivalScanVerdict::kRefused, L"唯一码为空"},
      {L"X1", ArrivalScanVerdict::kRefused, L"没有找到该唯一码!"},
      {L"P1", ArrivalScanVerdict::kRefused, L"唯一码状态不是待验货状态"},
      {L"S1", ArrivalScanVerdict::kRefused, L"唯一码状态不是待验货状态"},
      {L"V1", ArrivalScanVerdict::kRefused, L"唯一码状态不是待验货状态"},
      // The state is told before the registration.
      {L"PA", ArrivalScanVerdict::kRefused, L"唯一码状态不是待验货状态"},
      {L"A1", ArrivalScanVerdict::kRefused, L"唯一码已经登记"},
      {L"W1", ArrivalScanVerdict::kListed, L""},
      {L" W1\r\n", ArrivalScanVerdict::kListed, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // Each case scans against the same list, which already holds W1. The variant with blanks and a
    // line end is found there too, so the scanned text is trimmed before it is compared.
    const TradeUtils::ArrivalScan s = TradeUtils::ScanArrivalUcode(c.text, {L"Z", L"W1"});
    EXPECT_EQ(s.verdict, c.verdict);
    EXPECT_EQ(s.message, c.message);
  }

  // With an empty list the same W1 is no longer a duplicate and gets as far as kAdd, which is when
  // the row is filled.
  const TradeUtils::ArrivalScan added = TradeUtils::ScanArrivalUcode(L"W1", {});
  ASSERT_EQ(added.verdict, ArrivalScanVerdict::kAdd);
  EXPECT_EQ(added.row.Ucode, L"W1");
  EXPECT_EQ(added.row.SpecID, 3);
  EXPECT_EQ(added.row.TradeID, 5);
  // The texts come from three tables; joined with "|" in a fixed order, a swapped or missing
  // column shows up at once.
  EXPECT_EQ(added.row.TradeNO + L"|" + added.row.SpecBarcode + L"|" + added.row.GoodsNO + L"|" + added.row.GoodsName +
                L"|" + added.row.SpecCode + L"|" + added.row.SpecName,
            L"QH5|B3|G9|斗篷|C3|红");
}

TEST_F(FuturesUcodesTest, ArrivalListTakesOneThousandAndOne) {
  // Codes 0 to 999 fill the list, code 1000 is the last one accepted and code 1001 the first one
  // turned away. A list of 1,000 still takes one more; a list of 1,001 is full.
  const std::vector<std::wstring> codes = AddCodes("R", 1002, 2);
  std::vector<std::wstring> listed(codes.begin(), codes.begin() + 1000);
  TradeUtils::ArrivalScan s = TradeUtils::ScanArrivalUcode(codes[1000], listed);
  ASSERT_EQ(s.verdict, ArrivalScanVerdict::kAdd);
  listed.push_back(codes[1000]);
  s = TradeUtils::ScanArrivalUcode(codes[1001], listed);
  EXPECT_EQ(s.verdict, ArrivalScanVerdict::kFull);
  EXPECT_EQ(s.message, L"当前界面唯一码数目过多，请先确认登记再操作！");

  // All 1,001 register in one go, over two statements.
  const TradeUtils::UcodeWrite w = TradeUtils::RegisterUcodeArrivals(listed);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.message, L"登记成功");
  EXPECT_EQ(Count("g_goods_ucode where bArrive=1"), "1001");
  EXPECT_EQ(Count("g_goods_ucode_log where LogDetail='采购到货唯一码登记' and OperatorID=7"), "1001");
}

TEST_F(FuturesUcodesTest, RegistrationIsAllOrNothing) {
  const std::vector<std::wstring> codes = AddCodes("R", 3, 2);
  struct Case {
    const char* name;
    const char* meanwhile;  // what another workstation did after the scans
    const char* fail;       // a request that fails
    const wchar_t* message;
  };
  const std::vector<Case> cases = {
      {"registered elsewhere", "update g_goods_ucode set bArrive=1 where Ucode='R2'", nullptr,
       L"唯一码登记状态已改变，请确认后重试！"},
      {"invalidated meanwhile", "update g_goods_ucode set Status=0 where Ucode='R3'", nullptr,
       L"唯一码登记状态已改变，请确认后重试！"},
      {"gone meanwhile", "delete from g_goods_ucode where Ucode='R1'", nullptr,
       L"唯一码登记状态已改变，请确认后重试！"},
      {"log refused", nullptr, "g_goods_ucode_log", L"Table doesn't exist"},
  };
  // Each pass starts with R1 to R3 unregistered in state 2, changes one of them or breaks the log,
  // and expects the whole registration to fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.Exec("begin");
    if (c.meanwhile) db_.Exec(c.meanwhile);
    db_.Exec("commit");
    // Taken after the other workstation's change, so it holds what the failed call must leave
    // behind. With R2 registered elsewhere it reads "R102 R212 R302": code, arrival flag, state.
    // Had R1 or R3 been flagged and not rolled back, the text would differ.
    const std::string before = QueryText("select group_concat(Ucode||bArrive||Status, ' ') from g_goods_ucode");
    if (c.fail) FailWhen(c.fail);
    const TradeUtils::UcodeWrite w = TradeUtils::RegisterUcodeArrivals(codes);
    // Moves the failure to a control character that the statements do not contain. Otherwise the
    // log would go on failing and the successful registration after the loop could not pass.
    FailWhen("\x01");
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.message.find(c.message), std::wstring::npos) << qv::WideToUtf8(w.message);
    EXPECT_EQ(QueryText("select group_concat(Ucode||bArrive||Status, ' ') from g_goods_ucode"), before);
    EXPECT_EQ(Count("g_goods_ucode_log"), "0");
    // Restores the starting state for the next case and, after the last one, for the checks below
    // the loop.
    db_.Exec("delete from g_goods_ucode; delete from g_goods_ucode_log");
    AddCodes("R", 3, 2);
  }

  // Unchanged codes register; the flag and the log agree afterwards.
  EXPECT_TRUE(TradeUtils::RegisterUcodeArrivals(codes).ok);
  // The join returns a code when it is both flagged and logged, so a code with just one of the two
  // would be missing here.
  EXPECT_EQ(QueryText("select group_concat(u.Ucode, ' ') from g_goods_ucode u join g_goods_ucode_log l "
                      "on l.Ucode=u.Ucode where u.bArrive=1"),
            "R1 R2 R3");
  // A second registration of the same list writes nothing more.
  EXPECT_FALSE(TradeUtils::RegisterUcodeArrivals(codes).ok);
  EXPECT_EQ(Count("g_goods_ucode_log"), "3");
}

TEST_F(FuturesUcodesTest, InvalidationChecksTheWholeSelectionFirst) {
  const std::vector<std::wstring> codes = AddCodes("I", 501, 1);
  // Pairs the first n codes with a state as the list would show it. This is the caller's text, not
  // what the table holds: all 501 codes are stored in state 1.
  auto Selection = [&](std::size_t n, const wchar_t* status) {
    std::vector<TradeUtils::ListedUcode> rows;
    for (std::size_t i = 0; i < n; ++i) rows.push_back({codes[i], status});
    return rows;
  };
  struct Refusal {
    const char* name;
    std::vector<TradeUtils::ListedUcode> rows;
    const wchar_t* message;
  };
  std::vector<Refusal> refusals = {
      {"none", {}, L"请选择唯一码"},
      {"501", Selection(501, L"1"), L"一次选择的唯一码过多！"},
  };
  for (const wchar_t* bad : {L"0", L"4", L"", L"x", L"-1"}) {
    std::vector<TradeUtils::ListedUcode> rows = Selection(3, L"2");
    // The bad state sits in the last of three rows. Working row by row would already have
    // invalidated the first two, which the count after the loop would catch.
    rows.back().Status = bad;
    refusals.push_back({"state", rows, L"选择的唯一码状态有误，请确认后重试！"});
  }
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const TradeUtils::UcodeWrite w = TradeUtils::InvalidateUcodes(r.rows);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.message, r.message);
  }
  EXPECT_EQ(Count("g_goods_ucode where Status=0"), "0");

  // A failing log leaves the codes as they were and tells its error, not success.
  FailWhen("g_goods_ucode_log");
  TradeUtils::UcodeWrite w = TradeUtils::InvalidateUcodes(Selection(2, L"1"));
  FailWhen("\x01");
  EXPECT_FALSE(w.ok);
  EXPECT_NE(w.message, L"操作成功");
  EXPECT_NE(w.message.find(L"Table doesn't exist"), std::wstring::npos);
  EXPECT_EQ(Count("g_goods_ucode where Status=0"), "0");

  // 500 codes of states 1 to 3 in one step, one log line each.
  std::vector<TradeUtils::ListedUcode> rows = Selection(500, L"1");
  rows[1].Status = L"2";
  rows[2].Status = L"3";
  w = TradeUtils::InvalidateUcodes(rows);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.message, L"操作成功");
  EXPECT_EQ(Count("g_goods_ucode where Status=0"), "500");
  EXPECT_EQ(Count("g_goods_ucode_log where LogDetail='批量作废唯一码'"), "500");
}

// Adds the label side: rows that match the headers, a recording engine, and the code states and
// log as short texts. Printing is expected to move a code from state 1 to 2 and to log it.
class UcodeLabelsTest : public FuturesUcodesTest {
 protected:
  const std::vector<std::wstring> headers{L"唯一码", L"订单编号", L"图片", L"打印个数"};

  // Cells must stand in the order of the headers, as each is printed under the header at its own
  // position. Rows({2, 0}) gives L1 with the cell "2" and L2 with the cell "0"; the number of
  // copies is also kept apart from the cells.
  std::vector<TradeUtils::UcodeLabelRow> Rows(const std::vector<int>& copies) {
    std::vector<TradeUtils::UcodeLabelRow> rows;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const std::wstring code = L"L" + std::to_wstring(i + 1);
      rows.push_back({code, {code, L"QH5", L"", std::to_wstring(copies[i])}, copies[i]});
    }
    return rows;
  }
  std::string States() { return QueryText("select group_concat(Ucode||'='||Status, ' ') from g_goods_ucode"); }
  std::string Logged() { return QueryText("select group_concat(Ucode, ' ') from g_goods_ucode_log"); }

  qvtest::RecordingLabelEngine fake;
};

TEST_F(UcodeLabelsTest, EveryCellUnderItsHeaderOncePerRowAndZeroRowsSkipped) {
  AddCodes("L", 4, 1);
  fake.titles = {L"唯一码"};
  LabelPrintRun run(nullptr);
  ASSERT_TRUE(run.Begin(1, L"标签机"));
  // The copies 2, 0, 1 and -1 belong to L1 to L4, so two rows print, and both zero and negative
  // counts are skipped without ending the run.
  const TradeUtils::UcodeLabelRun r = PrintUcodeLabels(run, headers, Rows({2, 0, 1, -1}));
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.message, L"打印完成");
  ASSERT_EQ(fake.printed.size(), 2u);
  EXPECT_EQ(fake.printed[0].values,
            (std::vector<std::pair<std::wstring, std::wstring>>{
                {L"唯一码", L"L1"}, {L"订单编号", L"QH5"}, {L"图片", L""}, {L"打印个数", L"2"}}));
  EXPECT_EQ(fake.printed[0].copies, 2);
  EXPECT_EQ(fake.printed[1].values.front().second, L"L3");
  // Two copies of L1 still set the cell once: the number of copies goes to the engine as a count,
  // not as repeated rows.
  EXPECT_EQ(fake.Count(L"value 唯一码=L1"), 1);
  EXPECT_EQ(States(), "L1=2 L2=1 L3=2 L4=1");
  EXPECT_EQ(Logged(), "L1 L3");

  // Every row at 0: nothing printed or marked, and the run still counts as done.
  AddCodes("M", 1, 1);
  std::vector<TradeUtils::UcodeLabelRow> zero = Rows({0});
  zero[0].Ucode = L"M1";
  const TradeUtils::UcodeLabelRun none = PrintUcodeLabels(run, headers, zero);
  EXPECT_TRUE(none.complete);
  EXPECT_EQ(fake.printed.size(), 2u);
  EXPECT_EQ(Logged(), "L1 L3");
}

TEST_F(UcodeLabelsTest, ACodeThatLeftItsStateStopsTheRunBeforePrinting) {
  // The changed code is the second or the third row, never the first. An empty print record
  // therefore shows that all rows are checked before the first label goes out.
  for (const char* meanwhile : {"update g_goods_ucode set Status=2 where Ucode='L2'",
                                "update g_goods_ucode set Status=0 where Ucode='L3'"}) {
    SCOPED_TRACE(meanwhile);
    db_.Exec("delete from g_goods_ucode");
    AddCodes("L", 3, 1);
    db_.Exec(meanwhile);
    fake.titles = {L"唯一码"};
    LabelPrintRun run(nullptr);
    ASSERT_TRUE(run.Begin(1, L"标签机"));
    const TradeUtils::UcodeLabelRun r = PrintUcodeLabels(run, headers, Rows({1, 1, 1}));
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.message, L"列表中存在状态不是待打印的唯一码，请确认后重试！");
    EXPECT_TRUE(fake.printed.empty());
    EXPECT_EQ(Logged(), "");
  }
}

TEST_F(UcodeLabelsTest, AFailureAtRowThreeMarksRowsOneAndTwoOnly) {
  AddCodes("L", 4, 1);
  fake.titles = {L"唯一码"};
  // The engine fails on the third label, after two were printed. Rows are marked as they print, so
  // L1 and L2 keep state 2 and their log lines, the failed L3 stays in state 1, and L4 is not
  // reached.
  fake.failPrintAtSet = 3;
  LabelPrintRun run(nullptr);
  ASSERT_TRUE(run.Begin(1, L"标签机"));
  const TradeUtils::UcodeLabelRun r = PrintUcodeLabels(run, headers, Rows({1, 1, 1, 1}));
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.message, L"第3行调用标签打印软件出错") << "the row where printing stopped";
  EXPECT_EQ(r.printed, (std::vector<std::wstring>{L"L1", L"L2"}));
  EXPECT_EQ(States(), "L1=2 L2=2 L3=1 L4=1");
  EXPECT_EQ(Logged(), "L1 L2");
}

}  // namespace
