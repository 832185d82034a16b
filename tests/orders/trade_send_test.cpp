// The weigh-and-send desk over the dti test peer with a SQLite file: the tolerance
// rule, scanning and refusals, weights from a scale on a pseudo terminal, the quiet
// postage and the settled automatic send on a hand-moved clock, confirming in one
// transaction, stock-out and send failures, and the spoken weight.
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "orders/trade_send/trade_send_window.h"
#include "orders/trade_send/weight_tolerance.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/serial/serial_port.h"
#include "platform/win/clock.h"
#include "services/field_transform/transforms.h"
#include "services/scale/scale.h"
#include "support/pty.h"
#include "support/recording_sound_service.h"
#include "support/test_paths.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each call hands the estimate first and the measured weight second, and the settings map is
// parsed afresh each time, so changing a key in m between checks is enough to change the rule.
TEST(WeightTolerance, WaysIntervalsAndSides) {
  const auto tol = [](std::map<std::string, std::string> m) { return TradeSend::ParseWeightTolerance(m); };
  // The 0.20 kg difference exceeds both the 0.1 kg range and the 10 % share, which is 0.10 kg of a
  // 1.00 kg estimate. Way 2 stays silent even so, while the other four alarm.
  const std::pair<const char*, bool> ways[] = {{"0", true}, {"1", true}, {"2", false}, {"3", true}, {"4", true}};
  for (const auto& [way, out] : ways) {
    SCOPED_TRACE(way);
    const auto t = tol({{"trade_WeightWay", way}, {"trade_WeightRange", "0.1"}, {"trade_WeightPercent", "10"}});
    EXPECT_EQ(TradeSend::IsWeightOutOfRange(t, decimal("1.00"), decimal("1.20")), out);
  }
  // Interval 1 up to 1 kg (way 0, 0.5 kg), interval 2 up to 3 kg (way 0, 0.1 kg), else way 1 at 50 %.
  std::map<std::string, std::string> m = {{"trade_WeightLess", "1"},   {"trade_WeightRange", "0.5"},
                                          {"trade_WeightLess2", "3"},  {"trade_WeightRange2", "0.1"},
                                          {"trade_WeightWay3", "1"},   {"trade_WeightPercent3", "50"}};
  // An estimate equal to the limit still belongs to interval 1: 0.30 is within 0.5, whereas
  // interval 2 with its 0.1 would alarm.
  EXPECT_FALSE(TradeSend::IsWeightOutOfRange(tol(m), decimal("1.00"), decimal("1.30")));
  // The same 0.30 difference alarms here, because 2.00 falls into interval 2.
  EXPECT_TRUE(TradeSend::IsWeightOutOfRange(tol(m), decimal("2.00"), decimal("2.30")));
  // Above 3 kg the share counts: 50 % of 4.00 is 2.00, so a difference of 1.00 passes and 2.50 in
  // the next check does not.
  EXPECT_FALSE(TradeSend::IsWeightOutOfRange(tol(m), decimal("4.00"), decimal("5.00")));
  EXPECT_TRUE(TradeSend::IsWeightOutOfRange(tol(m), decimal("4.00"), decimal("6.50")));
  m["trade_WeightLess"] = "";  // blank: interval 1 for every estimate
  EXPECT_FALSE(TradeSend::IsWeightOutOfRange(tol(m), decimal("4.00"), decimal("4.30")));
  // A limit that is not a number acts like a blank one. The 0.60 difference breaks interval 1's
  // 0.5, while the 50 % rule for heavy parcels would have allowed 2.00.
  m["trade_WeightLess"] = "abc";
  EXPECT_TRUE(TradeSend::IsWeightOutOfRange(tol(m), decimal("4.00"), decimal("4.60")));
  // Only lighter parcels alarm (1), only heavier ones (2).
  m = {{"trade_WeightRange", "0.1"}, {"trade_bBelowWeightRange", "1"}};
  // The parcel is 4 kg too heavy against a range of 0.1 and still passes, since the side is tested
  // as well as the size of the difference.
  EXPECT_FALSE(TradeSend::IsWeightOutOfRange(tol(m), decimal(1), decimal(5)));
  EXPECT_TRUE(TradeSend::IsWeightOutOfRange(tol(m), decimal(1), decimal("0.5")));
  m["trade_bBelowWeightRange"] = "2";
  EXPECT_TRUE(TradeSend::IsWeightOutOfRange(tol(m), decimal(1), decimal(5)));
  EXPECT_FALSE(TradeSend::IsWeightOutOfRange(tol(m), decimal(1), decimal("0.5")));
  // Negative weights count 0; equal weights never alarm.
  EXPECT_FALSE(TradeSend::IsWeightOutOfRange(tol(m), decimal(-1), decimal(0)));
}

// Slots turns grams into the sounds to play for kilograms: a digit stands for itself and 10 for
// the decimal point.
TEST(WeightSpeech, DigitsAndPoint) {
  // 1500 g is read as 1.5, with the trailing zeros of the fraction dropped.
  EXPECT_EQ(WeightSpeaker::Slots(1500), (std::vector<int>{1, 10, 5}));
  // Whole kilograms get no point at all.
  EXPECT_EQ(WeightSpeaker::Slots(2000), (std::vector<int>{2}));
  // A zero inside the fraction must stay, or 1.025 would be spoken as 1.25.
  EXPECT_EQ(WeightSpeaker::Slots(1025), (std::vector<int>{1, 10, 0, 2, 5}));
}

// Orders 301 to 304 each carry one reason to be refused. Order 300 is sendable, and 305 uses the
// carrier with a 1 kg limit and has no goods lines. The two answer tables hold what the replaced
// procedures report, so a test changes an outcome by updating a row. The call tables record each
// call, and their triggers make the change to the order that the procedure would make. The tables
// dropped without "if exists" must already be there when this runs.
const char* kSendTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 5,
  bStockout INT DEFAULT 0, bFreezed INT DEFAULT 0, FreezeReason TEXT DEFAULT '', SndTo TEXT DEFAULT '张三',
  Province TEXT DEFAULT '浙江省', City TEXT DEFAULT '杭州市', Town TEXT DEFAULT '西湖区', Adr TEXT DEFAULT '文三路1号',
  PostID TEXT DEFAULT '', RefundStatus INT DEFAULT 0, PackagerID INT DEFAULT 0, PackagerName TEXT DEFAULT '',
  LogisticID INT DEFAULT 1, bWeight INT DEFAULT 0, Weight DECIMAL DEFAULT 0, WeightTime TEXT, PackageID INT DEFAULT 0,
  PackageCost DECIMAL DEFAULT 0, PostCost DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 100, GoodsCost DECIMAL DEFAULT 40,
  CommissionFee DECIMAL DEFAULT 0, DrawbackValue DECIMAL DEFAULT 0, TotalProfit DECIMAL DEFAULT 0,
  ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 2);
alter table g_cfg_logisticlist add column LogisticWeight DECIMAL DEFAULT 0;
insert into g_cfg_logisticlist(LogisticID, LogisticName, LogisticWeight) values(1, '圆通', 0), (2, '小件快递', 1);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, SpecID INT, SellCount DECIMAL);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, SpecWeight DECIMAL);
insert into g_goods_goodsspec values(101, 0.4);
create table g_goods_package(PackageID INT, PackageName TEXT, Barcode TEXT, bAutomaticUse INT, bBlockUp INT DEFAULT 0,
  Weight DECIMAL, PackageCost DECIMAL);
insert into g_goods_package values(1, '纸箱', '', 1, 0, 0.15, 1.2), (2, '小盒', 'BOX-S', 0, 0, 0.05, 0.6);
create table g_sys_userlist(UID INT, UserName TEXT, UserNO TEXT, bPackager INT DEFAULT 0, bBlockUp INT DEFAULT 0);
insert into g_sys_userlist values(41, '打包甲', 'DB41', 1, 0);
create table g_money_postagecharge(ChargeID INTEGER PRIMARY KEY, OperationID INT, OperationType INT, CurStatus INT,
  Weight DECIMAL DEFAULT 0, Postage DECIMAL DEFAULT 0);
insert into g_money_postagecharge(OperationID, OperationType, CurStatus) values(300, 1, 0);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);
create table stockout_answer(Code INT, Msg TEXT);
insert into stockout_answer values(0, '');
create table stockout_calls(RecID INTEGER PRIMARY KEY, TradeID INT, PickerID INT, ScannerID INT);
create trigger stockout_marks after insert on stockout_calls begin
  update g_trade_tradelist set bStockout=1 where TradeID=new.TradeID;
end;
create table send_answer(Code INT, Msg TEXT);
insert into send_answer values(0, '');
create table send_calls(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT);
create trigger send_marks after insert on send_calls begin
  update g_trade_tradelist set TradeStatus=8 where TradeID=new.TradeID;
end;

insert into g_trade_tradelist(TradeID, TradeNO, PostID, PackagerID) values(300, 'K300', 'YTK300', 41);
insert into g_trade_goodslist(TradeID, SpecID, SellCount) values(300, 101, 2);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, TradeStatus) values(301, 'K301', 'YTK301', 4);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bFreezed, FreezeReason) values(302, 'K302', 'YTK302', 1, '缺货');
insert into g_trade_tradelist(TradeID, TradeNO, PostID, RefundStatus) values(303, 'K303', 'YTK303', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, TradeStatus) values(304, 'K304', 'YTK304', 8);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, LogisticID) values(305, 'K305', 'YTK305', 2);
)";

// Runs the real desk window against SQLite, with the stored procedures replaced by rewritten
// statements. A test adjusts settings and answers, drives the window inside Open, and checks the
// tables afterwards. SetUp leaves the desk in two-scan mode with stock-out and send switched on.
class TradeSendTest : public RequestTrailTest {
 protected:
  // The base comes first, because the database, the login and the rewrites used below are its own.
  void SetUp() override {
    RequestTrailTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kSendTables);
    // This user id comes back as ScannerID in the recorded stock-out calls.
    LogIn(9);
    // The local settings live in this test's own directory, so nothing carries over from one test
    // to the next.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // The postage stand-in: 5 plus 2 per kilogram.
    RewriteWhen("FN_CALC_POST_COST", "select 5 + 2 * :Weight from g_trade_tradelist where TradeID=:TradeID");
    // The insert only records the call. The trigger stockout_marks then sets bStockout, whatever
    // stockout_answer holds.
    RewriteWhen("SP_STOCKOUT_TRADE",
                "insert into stockout_calls(TradeID, PickerID, ScannerID) values(:TradeID, :PickerID, :ScannerID)");
    // The send reads code and message in one select, the stock-out in two. The shorter pattern
    // "select @Code" also occurs inside this one, so take care with the order and wording of these
    // rewrites: the one that applies decides whose answer table is read.
    RewriteWhen(" select @Code, @ErrorMsg ", "select Code, Msg from send_answer");
    RewriteWhen("SP_SEND_TRADE", "insert into send_calls(TradeID, OperatorID) values(:TradeID, :OperatorID)");
    RewriteWhen("select @Code", "select Code from stockout_answer");
    // With send_answer at 0 the first half yields no row and the stock-out text is returned. A
    // failed send puts its own message in front.
    RewriteWhen("select @ErrorMsg",
                "select Msg from send_answer where Code<>0 union all select Msg from stockout_answer limit 1");
    Setting("error_bAlert", "1");
    // This setting and the next make confirming go on to stock-out and send. Tests that only weigh
    // turn both off.
    Setting("trade_bOpenSendGoods", "1");
    Setting("trade_bAutoConfirmGoodsWhenWeight", "1");
  }
  // The settings file is closed while dir_ still exists, since members are destroyed only after
  // TearDown.
  void TearDown() override {
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }
  // Replacing lets a test override what SetUp wrote. The value is pasted into the statement as it
  // is, so it must not contain a single quote.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }
  // The act has to be registered before the modal call, which returns only once the window is
  // done, so checks placed after Open see the final state. A failed ASSERT inside act leaves just
  // the act; the test body goes on after Open.
  void Open(std::function<void(CTradeSendWindow*)> act) {
    InWindow("TradeSendWindow", [act](htmlayout::CCoolWindow* w) {
      auto* desk = dynamic_cast<CTradeSendWindow*>(w);
      ASSERT_NE(desk, nullptr);
      act(desk);
    });
    RunWindowModalByName("TradeSendWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // Acts like a hand scanner: text followed by Return. The key goes to the document, not to the
  // field element. A failed ASSERT here ends only this helper, not the calling test.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) { in::Click(Find(w, selector)); }
  static std::wstring Result(htmlayout::CCoolWindow* w) { return GetCtrlText(w, "#txt_tradeerror", L""); }
  // The columns are pasted in as an SQL expression, so joining them with ':' lets one comparison
  // check several values.
  std::string Order(const std::string& columns, int id = 300) {
    return QueryText("select " + columns + " from g_trade_tradelist where TradeID=" + std::to_string(id));
  }

  TempDir dir_;
};

// Scans match either the order number or the waybill number, and the messages repeat the number as
// it was scanned: YTK303 is not turned into K303. The frozen order shows its reason instead.
TEST_F(TradeSendTest, ScanRefusalsAndTheLoadedOrder) {
  struct Case {
    const wchar_t* scanned;
    std::wstring result;
  } cases[] = {
      {L"K301", L"订单尚未通过财务审核 K301"},
      {L"K302", L"订单已被冻结, 冻结原因: 缺货"},
      {L"YTK303", L"订单已退款或用户已申请退款 YTK303"},
      {L"K304", L"订单已发货 K304"},
      {L"NOPE", L"订单不存在 NOPE"},
  };
  // All cases share one window, so each refusal must also leave the desk ready for the next scan.
  Open([&](CTradeSendWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.scanned));
      Enter(w, L"#edt_tradeno", c.scanned);
      EXPECT_EQ(Result(w), c.result);
      EXPECT_EQ(w->CurrentOrder(), 0);
    }
    // Scanned by waybill number, yet the loaded field shows the order number.
    Enter(w, L"#edt_tradeno", L"YTK300");
    EXPECT_EQ(w->CurrentOrder(), 300);
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"K300");
    EXPECT_EQ(GetCtrlText(w, "#edt_esti_weight"), L"0.95");  // two SKUs of 0.4 and the carton of 0.15
    // Priced from the estimate: 5 + 2 * 0.95.
    EXPECT_EQ(GetCtrlText(w, "#edt_esti_postcost"), L"6.9");
    EXPECT_EQ(GetCtrlText(w, "#span_userno_packager"), L"工号:DB41");
    // Both dropdowns have their options and show the order's packager and package.
    EXPECT_EQ(static_cast<int>(GetCtrlValue(w, "#sel_packagerlist").get(0)), 41);
    // The stored PackageID is 0. The 1 shown here is the carton, the one package marked for
    // automatic use, which is also why the estimate includes 0.15.
    EXPECT_EQ(static_cast<int>(GetCtrlValue(w, "[field=PackageID]").get(0)), 1);
    // Five refused scans and one loaded order leave the counter at 1.
    EXPECT_EQ(GetCtrlText(w, "#txt_tradecount", L""), L"1");
    // A refused scan keeps the order current.
    Enter(w, L"#edt_tradeno", L"K304");
    EXPECT_EQ(w->CurrentOrder(), 300);
  });
}

// Two-scan mode: the second scan of the same number sends; the typed weight is stored,
// priced and spoken.
TEST_F(TradeSendTest, SecondScanWeighsStocksOutAndSendsTheTypedWeight) {
  RecordingSoundService speech({"digital/0", "digital/1", "digital/2", "digital/5", "digital/dian"});
  // Written before the window opens, because the checkbox must already show it when the act
  // starts.
  LocalConfigSession() << "insert or replace into config(key, value) values('weightingtovoice', '1')";
  Open([&](CTradeSendWindow* w) {
    EXPECT_TRUE(GetCtrlBool(w, "#chk_weighting_voice"));
    Enter(w, L"#edt_tradeno", L"K300");
    // Set without Return, so it is the second scan that confirms and not the weight field.
    ASSERT_TRUE(in::SetEditValue(Find(w, L"[field=Weight]"), L"1.5"));
    Enter(w, L"#edt_tradeno", L"K300");
    EXPECT_EQ(w->CurrentOrder(), 0);
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"");
  });
  // The postage follows the typed weight, 5 + 2 * 1.5 = 8, and not the 6.9 of the estimate. The
  // packager's name was blank in the order and is filled in from user 41.
  EXPECT_EQ(Order("bWeight || ':' || Weight || ':' || PostCost || ':' || PackageID || ':' || PackagerName"),
            "1:1.5:8:1:打包甲");
  // A single row proves one stock-out call; 9 is the logged-in user.
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || PickerID || ':' || ScannerID) from stockout_calls"),
            "300:0:9");
  EXPECT_EQ(QueryText("select group_concat(TradeID) from send_calls"), "300");
  EXPECT_EQ(Order("TradeStatus"), "8");
  EXPECT_EQ(QueryText("select count(1) from g_trade_log where TradeID=300 and LogDetail='打包称重'"), "1");
  // Send required: the freight bill is left to the send.
  EXPECT_EQ(QueryText("select Weight from g_money_postagecharge"), "0");
  // The window is gone, so the speech thread has ended.
  EXPECT_EQ(speech.Played(), (std::vector<std::string>{"digital/1", "digital/dian", "digital/5"}));
}

// The log insert is made to fail so that the writes before it must be undone: weight, freight bill
// and log line stand or fall together. The order stays current, so the operator can try again.
TEST_F(TradeSendTest, AFailedLogLineRollsBackWeightAndFreightBill) {
  // With stock-out and send off, confirming is the weighing alone, which is the case where the
  // freight bill is written too.
  Setting("trade_bOpenSendGoods", "0");
  Setting("trade_bAutoConfirmGoodsWhenWeight", "0");
  Setting("trade_bScanTradeOnceWhenWeight", "1");
  FailWhen("INSERT INTO g_trade_log");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败");
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K300");
    Enter(w, L"[field=Weight]", L"1.2");
    EXPECT_EQ(w->CurrentOrder(), 300);
  });
  EXPECT_EQ(Order("bWeight || ':' || Weight"), "0:0");
  EXPECT_EQ(QueryText("select Weight from g_money_postagecharge"), "0");
  ClearRewrites();
}

// The counterpart of the sending case: with no send to follow, weighing itself writes the bill,
// here 5 + 2 * 1.2 = 7.4.
TEST_F(TradeSendTest, WeighOnlyUpdatesTheFreightBill) {
  Setting("trade_bOpenSendGoods", "0");
  Setting("trade_bAutoConfirmGoodsWhenWeight", "0");
  Setting("trade_bScanTradeOnceWhenWeight", "1");
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K300");
    Enter(w, L"[field=Weight]", L"1.2");
    EXPECT_EQ(Result(w), L"称重成功");
  });
  EXPECT_EQ(QueryText("select Weight || ':' || Postage from g_money_postagecharge"), "1.2:7.4");
  EXPECT_EQ(QueryText("select count(1) from stockout_calls"), "0");
  EXPECT_EQ(QueryText("select count(1) from send_calls"), "0");
}

// Two ways for the stock-out to fail. A refusal shows the procedure's own text in the result line,
// while deadlocks end in a message box. Neither may reach the send.
TEST_F(TradeSendTest, StockoutRefusalAndDeadlocksKeepTheOrderCurrent) {
  Setting("trade_bScanTradeOnceWhenWeight", "1");
  db_.Exec("update stockout_answer set Code=1, Msg='库存不足'");
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K300");
    Enter(w, L"[field=Weight]", L"1.2");
    EXPECT_EQ(Result(w), L"库存不足");
    EXPECT_EQ(w->CurrentOrder(), 300);
  });
  EXPECT_EQ(QueryText("select count(1) from send_calls"), "0");
  // The order update stays when the stock-out fails.
  EXPECT_EQ(Order("bWeight"), "1");
  // The answer is good again, so only the deadlocks can fail the second round. Order 300 loads
  // once more although it is already weighed, as its status is still 5.
  db_.Exec("update stockout_answer set Code=0, Msg=''");
  DeadlockWhen("SP_STOCKOUT_TRADE", 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"出库失败");
  // Enter does not return until confirming is over, so the test cannot move the clock itself
  // meanwhile. The mover thread does, or a wait on the clock between attempts would never end.
  win::FakeClock clock;
  win::ScopedClock use(&clock);
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K300");
    std::atomic<bool> done{false};
    std::thread mover([&] {
      while (!done) {
        clock.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    Enter(w, L"[field=Weight]", L"1.2");
    // The thread holds references to done and clock, so it must be stopped and joined before
    // either goes out of scope.
    done = true;
    mover.join();
    EXPECT_EQ(w->CurrentOrder(), 300);
  });
  EXPECT_EQ(QueryText("select count(1) from send_calls"), "0");
}

// Both questions are asked for one confirm, the tolerance first. Yes to it leads on to the
// carrier's limit, and No there stops before anything is written.
TEST_F(TradeSendTest, WeightLimitAndToleranceAsk) {
  Setting("trade_bScanTradeOnceWhenWeight", "1");
  Setting("trade_bAlarmWeightExceedingRange", "1");
  Setting("trade_WeightRange", "0.5");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"重量与估算重量之差超出范围,是否继续？");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"重量超过物流设定上限 1 KG,是否继续？");
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K305");  // estimate 0.15 (the carton), limit 1 kg
    // 1.2 is 1.05 above the estimate, more than the 0.5 allowed, and also above the 1 kg limit.
    Enter(w, L"[field=Weight]", L"1.2");
    EXPECT_EQ(w->CurrentOrder(), 305);
    EXPECT_EQ(Order("bWeight", 305), "0");
    // The difference is now 0.45, and the order is still current from the refused attempt, so no
    // new scan is needed.
    Enter(w, L"[field=Weight]", L"0.6");  // within both: no question
    EXPECT_EQ(w->CurrentOrder(), 0);
  });
  EXPECT_EQ(Order("bWeight || ':' || Weight", 305), "1:0.6");
}

// Scan-once mode: a second order is refused while one is current, the clear code ends
// the current one even then, and a package barcode sets the package and confirms.
TEST_F(TradeSendTest, ScanOnceClearCodeAndPackageBarcode) {
  Setting("trade_bScanTradeOnceWhenWeight", "1");
  Setting("trade_bWeightSend_clear_tradeinfo", "1");
  Setting("trade_weightsend_clear_tradeinfo_code", "QV-CLEAR");
  Setting("apitrade_bBarcode", "1");
  // Just one box is expected although two scans arrive while K300 is current: the clear code must
  // be recognised before the check that refuses another order.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"上一个订单还没发货！");
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K300");
    // K305 could be loaded on its own; it is turned away only because K300 is unfinished.
    Enter(w, L"#edt_tradeno", L"K305");
    EXPECT_EQ(w->CurrentOrder(), 300);
    Enter(w, L"#edt_tradeno", L"QV-CLEAR");
    EXPECT_EQ(w->CurrentOrder(), 0);
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"");
    Enter(w, L"#edt_tradeno", L"K300");
    // The weight has to be in place first, because the package barcode confirms at once.
    ASSERT_TRUE(in::SetEditValue(Find(w, L"[field=Weight]"), L"0.9"));
    Enter(w, L"#edt_barcode", L"BOX-S");
    EXPECT_EQ(w->CurrentOrder(), 0);
    EXPECT_EQ(Result(w), L"发货成功");
  });
  // Package 2 and its cost of 0.6 replace the preselected carton, while the typed weight is stored
  // unchanged.
  EXPECT_EQ(Order("PackageID || ':' || PackageCost || ':' || Weight"), "2:0.6:0.9");
}

// Two-scan mode with the question on: No keeps the first order, Yes drops it unconfirmed.
TEST_F(TradeSendTest, AnotherNumberInTwoScanModeAsksFirst) {
  // This switch is read from the workstation's local settings, not from g_cfg_sys like those set
  // through Setting.
  LocalConfigSession() << "insert or replace into config(key, value) values('showerrorsecondnewtrade', '1')";
  // Both questions name K300, the order that would be dropped, not the one just scanned.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"已扫描一次！确定扫描新订单？订单：K300");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"已扫描一次！确定扫描新订单？订单：K300");
  Open([&](CTradeSendWindow* w) {
    Enter(w, L"#edt_tradeno", L"K300");
    Enter(w, L"#edt_tradeno", L"K305");
    EXPECT_EQ(w->CurrentOrder(), 300);
    Enter(w, L"#edt_tradeno", L"K305");
    EXPECT_EQ(w->CurrentOrder(), 305);
  });
  // Dropping the first order must leave no trace: it is neither weighed nor sent.
  EXPECT_EQ(Order("bWeight"), "0");
  EXPECT_EQ(QueryText("select count(1) from send_calls"), "0");
}

// A scale on a pseudo terminal: the same weight twice is shown once, a negative one is
// refused, the postage is priced after 2 s of quiet, and the automatic send waits for
// a settled weight.
TEST_F(TradeSendTest, ScaleWeightsPostageAndSettledAutoSend) {
  Setting("trade_bScanTradeOnceWhenWeight", "1");
  Setting("trade_SendAfterTime", "3");
  Pty scale;
  ASSERT_FALSE(scale.slave().empty());
  // Port 3 is pointed at the pseudo terminal and must match escale_com_port below, so the desk
  // opens it like a real scale.
  qvserial::SetSerialDevicePath(3, scale.slave());
  soci::session& config = LocalConfigSession();
  for (const auto& [key, value] : {std::pair<std::string, int>{"escale_device_type", 1},
                                   {"escale_com_port", 3},
                                   {"escale_bandrate", 9600}})
    config << "insert or replace into config(key, value) values(:k, :v)", soci::use(key), soci::use(value);
  win::FakeClock clock;
  win::ScopedClock use(&clock);
  // The reader works in real time while the fake clock stands still, hence the polling for up to
  // about a second of 5 ms sleeps, pumping messages so that the reading reaches the window. It
  // does not fail by itself on timeout; the check after it does.
  const auto feed = [&](CTradeSendWindow* w, const std::string& line, const wchar_t* expect) {
    scale.Write(line);
    for (int i = 0; i < 200 && GetCtrlText(w, "[field=Weight]") != expect; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      win::PumpUntilIdle();
    }
  };
  std::wstring opening;
  Open([&](CTradeSendWindow* w) {
    opening = Result(w);
    Enter(w, L"#edt_tradeno", L"K300");
    // Taken after the scan, so that requests sent while loading the order are not counted.
    const std::size_t mark = Requests().size();
    feed(w, "ST,GS,+  1.250kg\r\n", L"1.25");
    EXPECT_EQ(GetCtrlText(w, "[field=Weight]"), L"1.25");
    // Readings arrive in grams, so 1250 equals the 1.250 kg line just fed.
    w->OnScaleReading(1250);  // the same again: nothing new
    w->OnScaleReading(-5);
    EXPECT_EQ(Result(w), L"电子秤重量有负数");
    EXPECT_EQ(GetCtrlText(w, "[field=Weight]"), L"1.25");
    // 1.9 s of quiet is still too short for pricing; the next step makes it 2.1 s.
    clock.Advance(1900);
    w->OnWeighTick();
    EXPECT_EQ(SentSince(mark, "FN_CALC_POST_COST"), 0u);
    clock.Advance(200);
    w->OnWeighTick();
    // A second tick at the same moment must not price again, as the count of 1 shows.
    w->OnWeighTick();
    EXPECT_EQ(SentSince(mark, "FN_CALC_POST_COST"), 1u);
    EXPECT_EQ(GetCtrlText(w, "[field=PostCost]"), L"7.5000");
    // 3 s after the first reading, but the weight just changed: not yet.
    clock.Advance(1000);
    // The clock stands 3.1 s after the first reading, past the 3 s set for the automatic send, but
    // this new weight arrives at the same instant and holds it back.
    w->OnScaleReading(1300);
    w->OnWeighTick();
    EXPECT_EQ(w->CurrentOrder(), 300);
    // One second without a change is enough for the weight to count as settled.
    clock.Advance(1000);
    w->OnWeighTick();
    EXPECT_EQ(w->CurrentOrder(), 0);
    EXPECT_EQ(Result(w), L"发货成功");
  });
  EXPECT_EQ(opening, L"连接电子秤成功");
  // The last weight was quiet for only 1 s, less than the 2 s that trigger pricing, so 5 + 2 * 1.3
  // = 7.6 was worked out while confirming.
  EXPECT_EQ(Order("Weight || ':' || PostCost"), "1.3:7.6");
  EXPECT_FALSE(IsScaleRunning());
  // The reader is shut down while the pseudo terminal still exists, as scale is destroyed at the
  // end of this test.
  ShutdownScaleReader();
  qvserial::SetSerialDevicePath(3, "");
}

// Two parcels in a row: each confirmed weight is spoken once, in the order confirmed,
// by the one speech thread that closing the desk ends.
TEST_F(TradeSendTest, ConfirmedWeightsAreSpokenInTurn) {
  // A second sendable order with one unit of the same goods. It is scanned below by its waybill
  // number, which must work for the confirming scan as well.
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(310, 'K310', 'YTK310');"
           "insert into g_trade_goodslist(TradeID, SpecID, SellCount) values(310, 101, 1);");
  RecordingSoundService speech({"digital/0", "digital/1", "digital/2", "digital/5", "digital/dian"});
  LocalConfigSession() << "insert or replace into config(key, value) values('weightingtovoice', '1')";
  Open([&](CTradeSendWindow* w) {
    // The second scan of the same number confirms the typed weight.
    for (const auto& [number, weight] : {std::pair{L"K300", L"1.5"}, std::pair{L"YTK310", L"2"}}) {
      Enter(w, L"#edt_tradeno", number);
      ASSERT_TRUE(in::SetEditValue(Find(w, L"[field=Weight]"), weight));
      Enter(w, L"#edt_tradeno", number);
      EXPECT_EQ(w->CurrentOrder(), 0) << qv::WideToUtf8(number);
    }
  });
  // 1.5 gives three sounds and 2 only one, so the list shows both the order of the parcels and
  // that neither weight is repeated.
  EXPECT_EQ(speech.Played(), (std::vector<std::string>{"digital/1", "digital/dian", "digital/5", "digital/2"}));
  EXPECT_EQ(Order("TradeStatus", 310), "8");
}

}  // namespace
}  // namespace qvtest
