// Saving the manual order: the form check's refusals and questions, the pay number,
// the customer made from the telephone, the order with its lines, counts, weight and
// log in one transaction (a refused line keeps nothing of the order but the
// customer), the goods summary after the commit, and a failed document number.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "services/list_import/sheet_rows.h"
#include "tests/orders/trade_manual_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The base fixture's tables lack columns the save writes, so they are added here. Orders 90 and 91
// are seeds: their TradeFrom stays at the default 0, so counts with "TradeFrom=2" leave them out,
// and "TradeID>91" picks the lines of orders a test made. UpdateOrderCount defaults to -1, neither
// of the flags 0 and 1 the tests look for, so a line stored without its flag stands out.
// refused_spec starts empty; a test puts a SpecID there to have that line refused.
constexpr const char* kSaveTables = R"(
alter table g_trade_tradelist add column RegTime DATETIME;
alter table g_trade_tradelist add column PayTime DATETIME;
alter table g_trade_tradelist add column TradeFrom INT DEFAULT 0;
alter table g_trade_tradelist add column SalesManName VARCHAR(255) DEFAULT '';
alter table g_trade_tradelist add column SalesManID INT DEFAULT 0;
alter table g_trade_tradelist add column SellSkuCount DECIMAL DEFAULT 0;
alter table g_trade_tradelist add column GoodsTypeCount INT DEFAULT 0;
alter table g_trade_tradelist add column EstimateWeight DECIMAL DEFAULT 0;
alter table g_trade_goodslist add column GoodsID INT DEFAULT 0;
alter table g_trade_goodslist add column UpdateOrderCount INT DEFAULT -1;
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, LogTime DATETIME);
create table refused_spec(SpecID INT);
create table summary_runs(TradeID INT);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, ChargeID) values (90, 'JY0090', 5, 'PAY-SENT'),
  (91, 'JY0091', 0, 'PAY-VOID');
)";

// Runs the form's save against a test database where plain SQL answers for the server's
// procedures. A test opens a FilledForm, changes some fields, announces the boxes with ExpectBox,
// calls Save and then reads the outcome from the tables.
class TradeManualSaveTest : public TradeManualTest {
 protected:
  void SetUp() override {
    TradeManualTest::SetUp();
    // Has to follow the base SetUp, because the script alters g_trade_tradelist and
    // g_trade_goodslist and both must exist by then.
    db_.Exec(kSaveTables);
    // The flag :bUpdateOrderCount is stored in the line itself, so a test can read back what the
    // save passed.
    RewriteWhen("SP_INSERT_TRADE_GOODS",
                "INSERT INTO g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, Remark, "
                "UpdateOrderCount) VALUES(:TradeID, :GoodsID, :SpecID, :SellCount, :SellPrice, :DiscountMoney, :Remark, "
                ":bUpdateOrderCount)");
    // Gives 1 when a new order holds a SpecID listed in refused_spec, else 0. The join finds a
    // line only once it is inserted, so a refusal comes with the row already in the table, and it
    // takes a rollback to remove it.
    RewriteWhen("select @ResultCode",
                "SELECT CASE WHEN EXISTS(SELECT 1 FROM g_trade_goodslist g JOIN refused_spec r ON r.SpecID=g.SpecID "
                "WHERE g.TradeID>91) THEN 1 ELSE 0 END");
    RewriteWhen("select @ErrorMsg", "SELECT '货品已停用'");
    SummaryWorks(true);
    // The test peer binds by position: the server's one name in two places, spelled once.
    RewriteWhen("SET SellSkuCount",
                "UPDATE g_trade_tradelist SET SellSkuCount=(SELECT IFNULL(SUM(SellCount),0) FROM g_trade_goodslist g "
                "WHERE g.TradeID=g_trade_tradelist.TradeID) WHERE TradeID=:TradeID");
    RewriteWhen("SET GoodsTypeCount",
                "UPDATE g_trade_tradelist SET GoodsTypeCount=(SELECT COUNT(RecID) FROM g_trade_goodslist g "
                "WHERE g.TradeID=g_trade_tradelist.TradeID) WHERE TradeID=:TradeID");
    RewriteWhen("SET EstimateWeight",
                "UPDATE g_trade_tradelist SET EstimateWeight=(SELECT IFNULL(SUM(gs.SpecWeight*tg.SellCount),0) FROM "
                "g_trade_goodslist tg LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=tg.SpecID WHERE "
                "tg.TradeID=g_trade_tradelist.TradeID) WHERE TradeID=:TradeID");
  }
  // The failing variant inserts into a table that is not created, so the statement itself errors.
  // The failure test calls this after SetUp has registered the working variant and relies on the
  // later rewrite for the same text winning.
  void SummaryWorks(bool works) {
    RewriteWhen("I_TRADE_SIMPLEGOODS", works ? "INSERT INTO summary_runs(TradeID) VALUES(:TradeID)"
                                             : "INSERT INTO no_such_table(TradeID) VALUES(:TradeID)");
  }
  // A form that passes every check: shop, warehouse 1, account, customer 7's nickname
  // typed, SKUs 101 (2 x 10) and 103 (1 x 12.5) scanned or added.
  CTradeManualWindow* FilledForm() {
    // The nickname field is left empty here; a test that does not want the empty-nickname question
    // types one and calls LookupCustomerByNickname itself. The goods come to 2 x 10 + 1 x 12.5 =
    // 32.5. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value, so callers test the pointer for null.
    CTradeManualWindow* w = OpenTab();
    if (!w) return nullptr;
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(5)));
    Scan(w, L"BC-101");
    Edit(Cell(Lines(w)[0], L"SellCount"), L"2");
    w->AddGoodsLineById(103, false);
    w->RecalcOrderAmounts();
    qvview::Pump();
    return w;
  }
  // The click and the pump run the whole save with its message boxes, so expected boxes have to be
  // announced before the call. A failed ASSERT leaves just this helper, and the test goes on to
  // its own checks.
  void Save(htmlayout::CCoolWindow* w, const wchar_t* button = L"#btn_save") {
    ASSERT_TRUE(in::Click(Find(w, button)));
    qvview::Pump();
  }
  // atoi turns an empty text into 0, so a query without a row reads the same as a count of zero.
  int Count(const std::string& sql) { return std::atoi(db_.FirstText(sql).c_str()); }
  std::string Text(const std::string& sql) { return db_.FirstText(sql); }
  // Requests holding `part` on every connection, the reopened ones too.
  std::size_t SentOnAll(const std::string& part) const {
    // Each connection keeps its own list of decoded requests, so a statement sent again after a
    // reconnect sits in another list and the lists have to be added up. A request counts once,
    // however often it holds the text.
    std::size_t n = 0;
    for (const auto& connection : peer_->Connections())
      for (const DtiRequest& r : connection.decoded) n += r.sql.find(part) != std::string::npos;
    return n;
  }
  bool Locked(htmlayout::CCoolWindow* w) {
    // A finished save leaves show_mode="new" on the body, which the tests take as the locked form.
    // A missing attribute reads as an empty string and so counts as unlocked.
    return Find(w, L"body").get_attribute(L"show_mode", L"") == L"new";
  }
};

// The nickname is empty in all these cases, yet only the last one lists that question. The goods
// checks therefore come before it, and a refusal or a No ends the save on the spot. The boxes are
// listed in the order they appear.
TEST_F(TradeManualSaveTest, FormCheckRefusesAndAsks) {
  struct Case {
    const char* what;
    std::function<void(CTradeManualWindow*)> spoil;
    std::vector<std::pair<std::wstring, int>> boxes;  // text, answer
  } cases[] = {
      {"no goods", [](CTradeManualWindow* w) { Find(w, L"#tradegoods").xcall("clear_all", {}); },
       {{L"订单货品为空!", win::IDOK}}},
      {"count 0", [](CTradeManualWindow* w) { Edit(Cell(Lines(w)[1], L"SellCount"), L"0"); },
       {{L"订单货品数量不能为0", win::IDOK}}},
      {"no number", [](CTradeManualWindow* w) { Edit(Cell(Lines(w)[0], L"SellDis"), L"1.2.3"); },
       {{L"输入不是有效的数字!", win::IDOK}}},
      // 101 has 43 free, 103 3.5: both short, two questions, No at the second.
      {"two short lines",
       [](CTradeManualWindow* w) {
         Edit(Cell(Lines(w)[0], L"SellCount"), L"50");
         Edit(Cell(Lines(w)[1], L"SellCount"), L"4");
       },
       {{L"货品:保温杯 可订购量不足，是否继续？", win::IDYES}, {L"货品:杯垫 可订购量不足，是否继续？", win::IDNO}}},
      {"no nickname, No", [](CTradeManualWindow*) {}, {{L"客户网名为空,确定继续新建订单?", win::IDNO}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTradeManualWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    c.spoil(w);
    for (const auto& [text, answer] : c.boxes) ExpectBox(text, answer);
    Save(w);
    EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), 0);
    // A refused save has to give the button back, or the user could not correct the form and try
    // again.
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    // The zero-count refusal also points at the offending row: the second line, whose count was
    // set to 0, becomes the checked one and the first does not.
    if (std::string(c.what) == "count 0") {
      EXPECT_TRUE(Lines(w)[1].get_state(htmlayout::STATE_CHECKED));
      EXPECT_FALSE(Lines(w)[0].get_state(htmlayout::STATE_CHECKED));
    }
    win::DestroyWindow(w->hwnd());
  }
}

// Both rounds save a pre-order for the same phone, once with the hold setting off and once on. The
// setting shows in the UpdateOrderCount flag of the lines, while the customer made in the first
// round must be found again in the second, not made twice.
TEST_F(TradeManualSaveTest, SavesThePreOrderWithItsCustomerMadeFromThePhone) {
  struct Case {
    const char* hold;
    int expectedUpdate;
  } cases[] = {{"0", 0}, {"1", 1}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold);
    // Set before the form opens, so it takes effect whether the form reads it on opening or on
    // saving.
    Setting("trade_bPreTradeHoldOrderCount", c.hold);
    CTradeManualWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    Edit(Find(w, L"#edt_customername"), L"新客户");
    // The blanks are trimmed before storing, so Tel holds all 14 digits, while the nickname takes
    // "SG" and the first 11 of them: SG13912345678.
    Edit(Find(w, L"#edt_tel"), L" 13912345678901 ");
    Edit(Find(w, L"#edt_adr"), L"新路1号");
    Edit(Find(w, L"#alltotal"), L"30");
    ExpectBox(L"客户网名为空,确定继续新建订单?", win::IDYES);
    ExpectBox(L"新建订单成功!");
    // Clicking this control saves the order as a pre-order with TradeStatus 1; an ordinary save
    // through #btn_save stores 2.
    Save(w, L"#chk_bpretrade");
    // The orders of both rounds stay in the table, so the highest TradeID is the one just saved.
    const std::string id = Text("select max(TradeID) from g_trade_tradelist where TradeFrom=2");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Text("select TradeStatus from g_trade_tradelist where TradeID=" + id), "1");
    EXPECT_EQ(Count("select UpdateOrderCount from g_trade_goodslist where TradeID=" + id + " limit 1"),
              c.expectedUpdate);
    // One customer "SG" + 11 digits, found again by the second round.
    EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName='SG13912345678'"), 1);
    EXPECT_EQ(Text("select c.CustomerName || '|' || c.Tel || '|' || (c.RegTime IS NOT NULL) from "
                   "g_customer_customerlist c join g_trade_tradelist t on t.CustomerID=c.CustomerID where t.TradeID=" +
                   id),
              "新客户|13912345678901|1");
    EXPECT_TRUE(Locked(w));
    // The window drops its customer once the order is saved, although the stored order keeps its
    // CustomerID, as the join above shows.
    EXPECT_EQ(w->customerId(), 0);
    EXPECT_EQ(Count("select count(*) from summary_runs where TradeID=" + id), 1);
    ++round;
    win::DestroyWindow(w->hwnd());
  }
  // Matches the prefix instead of the full nickname, so a second customer made under a different
  // SG name would be noticed too.
  EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName like 'SG%'"), 1);
}

TEST_F(TradeManualSaveTest, AutoNicknameIsAGeneratedNumber) {
  CTradeManualWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  Edit(Find(w, L"#edt_customername"), L"自动网名");
  Edit(Find(w, L"#edt_tel"), L"13700000002");
  Edit(Find(w, L"#edt_adr"), L"某路3号");
  // With this box ticked the nickname must not be built from the phone, although a phone is given.
  // The empty-nickname question is still asked.
  ASSERT_TRUE(in::Click(Find(w, L"#chk_auto_nickname")));
  ExpectBox(L"客户网名为空,确定继续新建订单?", win::IDYES);
  ExpectBox(L"新建订单成功!");
  Save(w);
  const std::string nick = Text(
      "select c.NickName from g_customer_customerlist c join g_trade_tradelist t on t.CustomerID=c.CustomerID where "
      "t.TradeFrom=2");
  // Needs its own check: an empty nickname would pass the next line, since it does not begin with
  // "SG" either.
  EXPECT_FALSE(nick.empty());
  EXPECT_NE(nick.rfind("SG", 0), 0u) << nick;
  EXPECT_EQ(Text("select CustomerName from g_customer_customerlist where NickName='" + nick + "'"), "自动网名");
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualSaveTest, StoresHeadSettlementLinesCountsWeightAndLog) {
  CTradeManualWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  Edit(Find(w, L"#edt_nickname"), L"buyer7");
  // Brings customer 7 into the form. SndTo and Town are expected in the stored order below
  // although this test enters neither.
  w->LookupCustomerByNickname();
  qvview::Pump();
  Edit(Cell(Lines(w)[0], L"Remark"), L"礼盒");
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"浙江省")));
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#city"), json::value(L"杭州市")));
  // Added to the goods total this gives RcvTotal: 32.5 + 8 = 40.5.
  Edit(Find(w, L"#postage"), L"8");
  ExpectBox(L"新建订单成功!");
  Save(w);
  const std::string id = Text("select max(TradeID) from g_trade_tradelist where TradeFrom=2");
  ASSERT_FALSE(id.empty());
  // In SQL, || yields NULL as soon as one part is NULL, so a single unset column spoils the whole
  // text. The last part is 1 when TradeNO is not empty; the number is generated, so its value is
  // not compared.
  EXPECT_EQ(Text("select TradeStatus || '|' || CustomerID || '|' || Province || '|' || City || '|' || Town || '|' || "
                 "SalesManName || '|' || SndTo || '|' || AccountID || '|' || ShopID || '|' || WarehouseID || '|' || "
                 "(TradeNO <> '') from g_trade_tradelist where TradeID=" + id),
            "2|7|浙江省|杭州市|西湖区|测试员|王五|5|1|1|1");
  EXPECT_EQ(Text("select GoodsTotal || '|' || PostageTotal || '|' || RcvTotal from g_trade_tradelist where TradeID=" + id),
            "32.5|8|40.5");
  // Each line reads SpecID:SellCount:SellPrice:DiscountMoney:Remark:UpdateOrderCount, and the
  // empty remark of 103 leaves two colons in a row. These lines carry the flag 1 without this test
  // touching the hold setting.
  EXPECT_EQ(Text("select group_concat(SpecID || ':' || SellCount || ':' || SellPrice || ':' || DiscountMoney || ':' || "
                 "Remark || ':' || UpdateOrderCount, ',') from g_trade_goodslist where TradeID=" + id),
            "101:2:10:0:礼盒:1,103:1:12.5:0::1");
  // These figures are worked out from the stored lines: 2 + 1 = 3 pieces, 2 lines, and the sum of
  // SpecWeight times SellCount.
  EXPECT_EQ(Text("select SellSkuCount || '|' || GoodsTypeCount || '|' || EstimateWeight from g_trade_tradelist where "
                 "TradeID=" + id),
            "3|2|2");
  EXPECT_EQ(Text("select LogDetail || '|' || OperatorID from g_trade_log where TradeID=" + id), "手工新建订单|9");
  // The locked form offers no save.
  EXPECT_FALSE(in::Click(Find(w, L"#btn_save")));
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), 1);
  win::DestroyWindow(w->hwnd());
}

// Whether a pay number may be used again depends on the order that has it: seed 90 has TradeStatus
// 5 and blocks PAY-SENT, while seed 91 has status 0 and leaves PAY-VOID free.
TEST_F(TradeManualSaveTest, PayNumberOfAnOrderInUseRefuses) {
  struct Case {
    const wchar_t* payNo;
    std::vector<std::wstring> boxes;
    int orders;
  } cases[] = {
      {L"PAY-SENT", {L"支付单号已存在,编号为:JY0090的订单已有该支付单号,请注意检查!"}, 0},
      {L"PAY-VOID", {L"新建订单成功!"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.payNo));
    // Clears what an earlier case saved, so the count below belongs to this case alone; the seeds
    // stay because their TradeFrom is 0.
    db_.Exec("delete from g_trade_tradelist where TradeFrom=2");
    CTradeManualWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    Edit(Find(w, L"#edt_nickname"), L"buyer7");
    w->LookupCustomerByNickname();
  w->LookupCustomerByNickname();
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#cleaningstyle"), json::value(2)));
    Edit(Find(w, L"#payno"), c.payNo);
    for (const std::wstring& b : c.boxes) ExpectBox(b);
    Save(w);
    EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), c.orders);
    win::DestroyWindow(w->hwnd());
  }
}

TEST_F(TradeManualSaveTest, ARefusedLineKeepsNothingOfTheOrderButTheCustomer) {
  db_.Exec("insert into refused_spec values(102)");
  CTradeManualWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  Edit(Find(w, L"#edt_nickname"), L"newbuyer");
  w->LookupCustomerByNickname();
  Edit(Find(w, L"#edt_customername"), L"新买家");
  Edit(Find(w, L"#edt_tel"), L"13700000001");
  Edit(Find(w, L"#edt_adr"), L"新路2号");
  // 102 is the third line, behind two that are accepted, so the rollback has the order head and
  // the earlier lines to take back as well as the refused one.
  w->AddGoodsLineById(102, false);
  w->RecalcOrderAmounts();
  qvview::Pump();
  // The text from "select @ErrorMsg" is shown first, then the form's own message.
  ExpectBox(L"货品已停用");
  ExpectBox(L"插入货品失败,新建订单失败!");
  Save(w);
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_goodslist where TradeID>91"), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_log"), 0);
  // The customer is stored outside the order's transaction and so outlives the rollback.
  EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName='newbuyer'"), 1);
  // Unlocked and with its button enabled, the form lets the user take the refused line out and
  // save again.
  EXPECT_FALSE(Locked(w));
  EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
  win::DestroyWindow(w->hwnd());
}

// The goods summary runs after the commit, so its failure cannot undo the order. The form still
// has to report success and lock, because an open form would invite a second save of an order
// already stored.
TEST_F(TradeManualSaveTest, LateSummaryFailureStillReportsSuccessOnceAndLocks) {
  SummaryWorks(false);
  CTradeManualWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  Edit(Find(w, L"#edt_nickname"), L"buyer7");
  w->LookupCustomerByNickname();
  ExpectBox(L"新建订单成功!");
  Save(w);
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), 1);
  EXPECT_TRUE(Locked(w));
  EXPECT_EQ(w->customerId(), 0);
  win::DestroyWindow(w->hwnd());
}

// A connection lost inside the order's transaction takes the uncommitted order with it,
// whether the statement ran or not: the whole order is saved once more, and exactly one
// order with one log line comes of it.
TEST_F(TradeManualSaveTest, ALostConnectionBeforeTheCommitSavesTheWholeOrderOnce) {
  struct Case {
    // True when the statement was carried out before the connection broke, false when it was lost
    // unexecuted.
    bool ran;
    const wchar_t* box;
    // Two sendings of the marked statement: the one that lost its connection and the one from the
    // repeated save.
    std::size_t sent;
    int orders;
  } cases[] = {{false, L"新建订单成功!", 2, 1}, {true, L"新建订单成功!", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    db_.Exec("delete from g_trade_tradelist where TradeFrom=2; delete from g_trade_log");
    // Requests pile up over both cases, so only the growth from here belongs to the current one;
    // the tables are emptied instead.
    const std::size_t before = SentOnAll("SalesManID=RegOperatorID");
    CTradeManualWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    Edit(Find(w, L"#edt_nickname"), L"buyer7");
    w->LookupCustomerByNickname();
    // Armed after the form is filled and the customer looked up, so that the break falls into the
    // save.
    DropWhen("SalesManID=RegOperatorID", c.ran);
    ExpectBox(c.box);
    Save(w);
    EXPECT_EQ(SentOnAll("SalesManID=RegOperatorID") - before, c.sent);
    EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2"), c.orders);
    EXPECT_EQ(Count("select count(*) from g_trade_log"), c.orders);
    EXPECT_EQ(Locked(w), c.orders == 1);
    // The lock does not work through the button's disabled state: the button stays enabled here
    // although the form is locked.
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    win::DestroyWindow(w->hwnd());
  }
}

TEST_F(TradeManualSaveTest, NoDocumentNumberStoresNoOrder) {
  // Answers with a NULL where the number should be. Both parameters are named in the WHERE clause
  // so that the request's values still have a place to bind.
  RewriteWhen("FN_GENERATE_SYS_NO", "SELECT NULL WHERE :TradeNO IS NOT NULL AND :FieldName IS NOT NULL");
  CTradeManualWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  Edit(Find(w, L"#edt_nickname"), L"buyer7");
  w->LookupCustomerByNickname();
  ExpectBox(L"生成编号失败!");
  Save(w);
  // The wider condition also catches an order stored with an empty number, whatever its TradeFrom.
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2 or TradeNO is null or TradeNO=''"), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_log"), 0);
  EXPECT_FALSE(Locked(w));
  win::DestroyWindow(w->hwnd());
}

// A sheet's lines read ahead wait with their cells unmade until something reads them,
// yet end as the lines its rows make one by one: the totals after the import, after a
// line read back, after an edit and after a second import into the lines there (adding
// to one still waiting), the weight the postage is asked for, the refused row, every
// line's html and the rows the save writes.
TEST_F(TradeManualSaveTest, ImportedLinesThatWaitEndAsLinesMadeRowByRow) {
  // The first sheet uses 3001 to 3040 and 3041 comes only with the second. A stock of 60 is far
  // above any count imported here, so no shortage question gets in the way.
  for (int id = 3001; id <= 3041; ++id)
    db_.Exec("insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecCode, SpecBarcode, SpecWeight) values(" +
             std::to_string(id) + ", 21, 'S" + std::to_string(id) + "', 'E', 'N-" + std::to_string(id) +
             "', 0.2); insert into g_stock_spec(SpecID, WarehouseID, Stock) values(" + std::to_string(id) + ", 1, 60)");
  // The cost is a constant because the test looks at the weight sent, not at the cost returned.
  RewriteWhen("FN_CALC_POST_COST_I",
              "SELECT 12.5 WHERE :MatchID IS NOT NULL AND :LogisticID IS NOT NULL AND :Province IS NOT NULL AND "
              ":City IS NOT NULL AND :Town IS NOT NULL AND :Weight IS NOT NULL");
  std::vector<std::wstring> report;
  // Copies the rows while the error window's data is at hand, into the same list the row-by-row
  // run fills itself, so that the two reports can be compared.
  standIns_.Register("ErrorListWindow", 1, [&report](const StandInRun&, void* param) {
    for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) report.push_back(r);
  });
  using Rows = std::vector<std::vector<std::wstring>>;  // code, name, count, rate, price, remark
  // A line already there and new ones with rates empty, given and bad, an empty count, an
  // unknown code and a row adding to a line of the sheet.
  Rows first = {{L"A-101", L"保温杯", L"1", L"", L"10", L""}};
  const wchar_t* prices[] = {L"8.5", L"4", L"7.25", L"3", L"20"};
  for (int i = 1; i <= 40; ++i) {
    // Row 10 reads N-3010, count 1 + 10 % 3 = 2, rate 0.9 and price 8.5; row 11 has count 3, the
    // bad rate "abc" and price 4. Only row 39 has an empty count.
    first.push_back({L"N-" + std::to_wstring(3000 + i), L"货" + std::to_wstring(i), i == 39 ? L"" : std::to_wstring(1 + i % 3),
                     i % 5 == 0 ? L"0.9" : i % 11 == 0 ? L"abc" : L"", prices[i % 5], i % 4 == 0 ? L"红" : L""});
    if (i == 10) first.push_back({L"X-9", L"未知", L"1", L"", L"5", L""});
    // N-3002 already has a line with count 3 from row 2, so this row makes no new line but adds 2
    // to it.
    if (i == 20) first.push_back({L"N-3002", L"货2", L"2", L"0.5", L"99", L"蓝"});
  }
  first.push_back({L"A-102", L"保温杯", L"2", L"0.75", L"20", L""});
  const Rows second = {{L"N-3039", L"货39", L"4", L"", L"1", L""}, {L"N-3041", L"货41", L"1", L"", L"9", L"新"},
                       {L"A-101", L"保温杯", L"1", L"", L"10", L""}};
  // which lines still wait, one letter each: "w" waiting, "-" made
  auto waitingLines = [](CTradeManualWindow* w) {
    std::string out;
    // Relies on kids_pending answering without making the cells; otherwise looking would change
    // what the next look finds.
    for (const element& line : Lines(w)) out += line.kids_pending() ? 'w' : '-';
    return out;
  };
  auto totals = [](CTradeManualWindow* w) {
    return qv::WideToUtf8(Ctrl(w, "#edt_goodstotal") + L"|" + Ctrl(w, "#edt_favtotal") + L"|" +
                          Ctrl(w, "#goodstotalcount") + L"|" + Ctrl(w, "#alltotal"));
  };
  // The waiting way sends a CSV through the import button; the other hands each row to
  // ImportGoodsRow and recalculates by itself. Cells are joined with bare commas, so the test rows
  // must not contain one, and the header has to keep the order of r[0] to r[5].
  auto importInto = [&](CTradeManualWindow* w, const Rows& sheet, bool waiting) {
    if (waiting) {
      std::string csv = "商家编码,货品名称,数量,折扣,单价,备注\n";
      for (const auto& r : sheet)
        csv += qv::WideToUtf8(r[0] + L"," + r[1] + L"," + r[2] + L"," + r[3] + L"," + r[4] + L"," + r[5]) + "\n";
      Sheet(csv);
      ASSERT_TRUE(in::Click(Find(w, L"#btn_import_goods")));
      qvview::Pump();
      return;
    }
    for (const auto& r : sheet) {
      const ListImport::SheetRows one = ListImport::SheetRowsOf({{{L"SpecBarcode", r[0]}, {L"GoodsName", r[1]},
                                                                  {L"num", r[2]}, {L"SellDis", r[3]},
                                                                  {L"Price", r[4]}, {L"Remark", r[5]}}});
      const std::wstring error = w->ImportGoodsRow(one.rows[0]);
      if (!error.empty()) report.push_back(error);
    }
    w->RecalcOrderAmounts();
  };
  // The figures are, in order: totals after the first import, the weight for the postage, the line
  // read back, totals after the edit and totals after the second import. The weight is later
  // checked by its index 1, so nothing may be put ahead of it.
  struct Seen {
    std::vector<std::string> figures, lines, report;
    std::string saved;
    std::string waitingAfterImport, waitingAfterTotals, waitingAfterEdit;
  };
  auto run = [&](bool waiting) {
    Seen seen;
    // The list is shared by both runs, so without this the second would still carry the refused
    // row of the first.
    report.clear();
    CTradeManualWindow* w = FilledForm();
    EXPECT_NE(w, nullptr);
    if (!w) return seen;
    importInto(w, first, waiting);
    seen.waitingAfterImport = waitingLines(w);
    seen.figures.push_back(totals(w));
    // An extra recalculation, there to show that working out the totals leaves waiting lines
    // unmade.
    w->RecalcOrderAmounts();
    // the postage from the lines' weight
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#logistic"), json::value(1)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_calc_postcost")));
    qvview::Pump();
    std::string weight;
    // Keeps the last match, so a request from an earlier run cannot be taken for this one's.
    for (const DtiRequest& r : Requests())
      if (r.sql.find("FN_CALC_POST_COST_I") != std::string::npos) weight = r.UseTexts().back();
    seen.figures.push_back(weight);
    seen.waitingAfterTotals = waitingLines(w);
    // a late line read back, then one edited
    const element back = Lines(w)[35];
    seen.figures.push_back(qv::WideToUtf8(CellText(back, L"SellTotal") + L"|" + CellText(back, L"GoodsName")));
    Edit(Cell(Lines(w)[37], L"SellCount"), L"1.5");
    seen.waitingAfterEdit = waitingLines(w);
    seen.figures.push_back(totals(w));
    // The second sheet has no refused row, so its import ends with this box, while the first has
    // X-9 and ends in the error window. The row-by-row run shows neither.
    if (waiting) ExpectBox(L"导入成功");
    importInto(w, second, waiting);
    seen.figures.push_back(totals(w));
    Edit(Find(w, L"#edt_nickname"), L"buyer7");
    w->LookupCustomerByNickname();
    qvview::Pump();
    ExpectBox(L"新建订单成功!");
    Save(w);
    const std::string id = Text("select max(TradeID) from g_trade_tradelist where TradeFrom=2");
    // The inner select sorts by RecID so that group_concat takes the lines in the order they were
    // stored.
    seen.saved = Text("select GoodsTotal || '|' || RcvTotal || '|' || FavourableTotal from g_trade_tradelist where "
                      "TradeID=" + id) + " " +
                 Text("select group_concat(SpecID || ':' || SellCount || ':' || SellPrice || ':' || DiscountMoney || "
                      "':' || Remark, ',') from (select * from g_trade_goodslist where TradeID=" + id +
                      " order by RecID)");
    // Done after the waiting checks, because reading a line's html makes its cells.
    for (const element& line : Lines(w)) seen.lines.push_back(qv::WideToUtf8(line.html(true)));
    for (const std::wstring& r : report) seen.report.push_back(qv::WideToUtf8(r));
    win::DestroyWindow(w->hwnd());
    return seen;
  };
  const Seen eager = run(false), deferred = run(true);
  EXPECT_EQ(deferred.figures, eager.figures);
  EXPECT_EQ(deferred.report, eager.report);
  EXPECT_EQ(deferred.saved, eager.saved);
  ASSERT_EQ(deferred.lines.size(), eager.lines.size());
  for (std::size_t i = 0; i < eager.lines.size(); ++i) EXPECT_EQ(deferred.lines[i], eager.lines[i]) << "line " << i;
  // what both give, so they cannot agree on nothing
  EXPECT_EQ(eager.lines.size(), 44u);
  EXPECT_EQ(eager.report, (std::vector<std::string>{"X-9****未知*** ***未找到商品编码对应的货品"}));
  // 43 lines are the 2 from FilledForm, 40 from the N- rows and A-102; A-101 and the second N-3002
  // join existing lines and X-9 is refused. The second sheet then adds N-3041, which makes 44.
  EXPECT_EQ(eager.waitingAfterImport, std::string(43, '-'));
  ASSERT_GE(eager.figures.size(), 2u);
  // Compares the part after the colon; without a colon, npos + 1 wraps to 0 and the whole text is
  // compared. The counts given for N- codes make up 81 x 0.2 = 16.2 of the 19.2.
  EXPECT_EQ(eager.figures[1].substr(eager.figures[1].find(':') + 1), "19.2000") << "the weight sent";
  // The sheet's last lines wait after the import; the totals worked out again and the
  // postage from the lines' weight make none; a line read back or edited is made, the
  // lines below it still wait.
  ASSERT_EQ(deferred.waitingAfterImport.size(), 43u);
  // From index 35, 43 lines leave 8. The size is asserted first because substr throws when its
  // start lies past the end.
  EXPECT_EQ(deferred.waitingAfterImport.substr(35), "wwwwwwww") << deferred.waitingAfterImport;
  EXPECT_EQ(deferred.waitingAfterTotals, deferred.waitingAfterImport);
  EXPECT_EQ(deferred.waitingAfterEdit[35], '-');
  EXPECT_EQ(deferred.waitingAfterEdit[37], '-');
  EXPECT_EQ(deferred.waitingAfterEdit.substr(38), "wwwww") << deferred.waitingAfterEdit;
}

}  // namespace
}  // namespace qvtest
