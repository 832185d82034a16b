// The quick inspect-and-ship desk over the dti test peer with a SQLite file: the
// refusals of the one scan, the stock-out for the scanned picker (or none), the send
// as the setting asks or for an order stocked out before, and what a failing
// procedure shows. The procedures are stood in for by tables that record their calls.
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "services/field_transform/transforms.h"
#include "support/test_paths.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// A test types numbers into the desk as a scanner would, then checks the result line on the page
// and the rows the scan left in the database. Calls to the stock-out and send procedures are
// rewritten into inserts in stockout_calls and send_calls, while stockout_answer and send_answer
// hold the code and message they report. The trigger marks an order as stocked out when its call
// is recorded, so a later scan of the same order finds it in that state. Each seeded order from
// 201 to 207 differs from the plain order 200 in the one property its case needs.
const char* kFastTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 5,
  bStockout INT DEFAULT 0, bSnd INT DEFAULT 0, bFreezed INT DEFAULT 0, FreezeReason TEXT DEFAULT '',
  SndTo TEXT DEFAULT '张三', Province TEXT DEFAULT '浙江省', City TEXT DEFAULT '杭州市', Town TEXT DEFAULT '西湖区',
  Adr TEXT DEFAULT '文三路1号', CustomerRemark TEXT DEFAULT '', Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '',
  PostID TEXT DEFAULT '', RefundStatus INT DEFAULT 0, bInvoice INT DEFAULT 0, PickerID INT DEFAULT 0,
  CustomerID INT DEFAULT 1, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, EstimateWeight DECIMAL DEFAULT 0.5,
  RcvTotal DECIMAL DEFAULT 20);
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '旗舰店');
create table g_customer_customerlist(CustomerID INT, NickName TEXT, TradeCount DECIMAL);
insert into g_customer_customerlist values(1, 'buyer_1', 2);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '主仓', 0);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecName TEXT, SellCount DECIMAL, Remark TEXT DEFAULT '');
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName TEXT, GoodsName2 TEXT DEFAULT '', bNOCheckStockout INT DEFAULT 0,
  bNOScan INT DEFAULT 0);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecCode TEXT DEFAULT '', SpecBarCode TEXT, Barcode TEXT);
insert into g_goods_goodslist(GoodsID, GoodsName) values(1, '水杯');
insert into g_goods_goodsspec values(101, 1, 'W', 'SJ-101', 'B101');
create table g_sys_userlist(UID INT, UserName TEXT, UserNO TEXT, bPicker INT DEFAULT 0, bBlockUp INT DEFAULT 0);
insert into g_sys_userlist values(31, '拣货甲', 'JH31', 1, 0);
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

insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(200, 'K200', 'YTK200');
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount)
  values(200, 1, 101, 'G1', '水杯', '白', 2);
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(201, 'K201', 'YTSHARED'), (202, 'K202', 'YTSHARED');
insert into g_trade_tradelist(TradeID, TradeNO, PostID, TradeStatus) values(203, 'K203', 'YTK203', 4);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bStockout) values(204, 'K204', 'YTK204', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bFreezed, FreezeReason) values(205, 'K205', 'YTK205', 1, '缺货');
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(206, 'K206', '');
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bInvoice) values(207, 'K207', 'YTK207', 1);
)";

// Ties the rewritten procedures, a local configuration file of its own and the desk window
// together. Answers can be changed between two scans while the window stays open.
class TradeFastTest : public RequestTrailTest {
 protected:
  // User 9 is logged in here and comes back as the ScannerID of each recorded stock-out. The
  // rewrites must be in place before a window opens, since the SQLite peer has no stored
  // procedures to call.
  void SetUp() override {
    RequestTrailTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kFastTables);
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    RewriteWhen("SP_STOCKOUT_TRADE",
                "insert into stockout_calls(TradeID, PickerID, ScannerID) values(:TradeID, :PickerID, :ScannerID)");
    // This text also contains the shorter "select @Code" used below, so a statement can match both
    // patterns. Keep the longer one ahead of the shorter when adding rewrites.
    RewriteWhen(" select @Code, @ErrorMsg ", "select Code, Msg from send_answer");
    RewriteWhen("SP_SEND_TRADE", "insert into send_calls(TradeID, OperatorID) values(:TradeID, :OperatorID)");
    RewriteWhen("select @Code", "select Code from stockout_answer");
    // Both procedures share this message query. With a send code of 0 the first half yields no row
    // and the stock-out message is taken; with a send code of 1 the send message comes first and
    // the limit drops the other.
    RewriteWhen("select @ErrorMsg", "select Msg from send_answer where Code<>0 union all select Msg from stockout_answer limit 1");
  }
  // The configuration database is closed while dir_, which holds its file, still exists; members
  // are destroyed after TearDown.
  void TearDown() override {
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }
  // Key and value are pasted into the statement, so neither may contain a single quote. Call it
  // before Open if the window should start with the setting.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }
  // The steps in these tests do not close the desk. The loop destroys whatever windows are left,
  // so the checks after Open run with the desk gone.
  void Open(WindowStep act) {
    InWindow("TradeFastWindow", std::move(act));
    RunWindowModalByName("TradeFastWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    // A failed assertion here leaves just this helper, not the test; Return is then not sent and
    // the caller's next check runs against the old result.
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  static std::wstring Result(htmlayout::CCoolWindow* w) { return GetCtrlText(w, "#txt_tradeerror", L""); }
  // The argument is pasted after "from", so it may carry a where clause. The count comes back as
  // text and is compared with strings such as "4".
  std::string Count(const std::string& what) { return QueryText("select count(1) from " + what); }

  TempDir dir_;
};

// All scans go through one window and one database, so the case order matters: the final counts
// and the contents of the goods list depend on what was scanned before.
TEST_F(TradeFastTest, OneScanChecksStocksOutAndSendsAsTheSettingAsks) {
  struct Case {
    const wchar_t* scanned;
    std::wstring result;
    bool ok;
  } cases[] = {
      {L"YTSHARED", L"物流单号对应系统内两个或\n以上订单,请扫描系统内订单编号\n YTSHARED", false},
      {L"K202", L"快速验货成功 K202", true},  // one of the two by its order number
      {L"K203", L"订单尚未通过财务审核 K203", false},
      {L"K205", L"订单已被冻结, 冻结原因: 缺货", false},
      {L"K206", L"订单物流单号为空 K206", false},
      {L"NOPE", L"订单不存在 NOPE", false},
      {L"YTK200", L"快速验货成功 YTK200", true},  // no picker scanned: picker 0
      {L"K204", L"快速验货成功 K204", true},      // stocked out before and not sent: sent
      {L"K207", L"快速验货成功 K207 有发票", true},
  };
  // Four of the nine scans succeed: K202, YTK200, K204 and K207. The counter must therefore end at
  // 4, with refusals adding nothing.
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.scanned));
      Enter(w, L"#edt_tradeno", c.scanned);
      EXPECT_EQ(Result(w), c.result);
      EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), c.ok ? L"blue" : L"red");
      // The field is emptied after refusals as well, so the next scan does not run on from the old
      // number.
      EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"");
    }
    EXPECT_EQ(GetCtrlText(w, "#txt_tradecount", L""), L"4");
    EXPECT_EQ(Find(w, L"#tab_goods_list").select_all(L":root > tr:not(.header)").size(), 0u);  // K207 has none
  });
  // Order 204 is absent because it was already stocked out; the others follow in scan order, each
  // with picker 0 and scanner 9.
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || PickerID || ':' || ScannerID) from stockout_calls"),
            "202:0:9,200:0:9,207:0:9");
  // Send is off: only the order stocked out before is sent.
  EXPECT_EQ(QueryText("select group_concat(TradeID) from send_calls"), "204");
  // The sent order 204 is logged like the three that were stocked out, so there are four entries
  // although each procedure was called for a part of them.
  EXPECT_EQ(Count("g_trade_log where LogDetail='快速验货'"), "4");
}

// The setting and the saved checkbox state must both be written before Open, because the box is
// expected to be ticked as soon as the window is up.
TEST_F(TradeFastTest, ScannedPickerAndSendRequired) {
  Setting("trade_bOpenSendGoods", "1");
  {
    // SOCI binds by reference, so the value needs a named string that lives until the statement
    // has run.
    const std::string on = "1";
    LocalConfigSession() << "insert or replace into config(key, value) values('ScanPickerAfterTradeFast', ?)",
        soci::use(on);
  }
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(GetCtrlBool(w, "#qvx_scanpickerafterstockout"));
    // The picker is scanned before the order, and the badge number JH31 must resolve to user 31.
    // That id is what the stock-out below records in place of 0.
    Enter(w, L"#edt_pickerno", L"JH31");
    EXPECT_EQ(GetCtrlText(w, "#span_userno_picker", L""), L"工号:JH31");
    Enter(w, L"#edt_tradeno", L"K200");
    EXPECT_EQ(Result(w), L"快速验货成功 K200");
    EXPECT_EQ(Find(w, L"#tab_goods_list").select_all(L":root > tr:not(.header)").size(), 1u);
    // Unticking must reach the local configuration by the time the window is gone; the query at
    // the end of the test expects "0" where "1" was stored.
    in::Check(Find(w, L"#qvx_scanpickerafterstockout"), false);
  });
  EXPECT_EQ(QueryText("select TradeID || ':' || PickerID from stockout_calls"), "200:31");
  // K200 had not been stocked out before, so one scan did both steps: with the setting on, the
  // send follows the stock-out directly.
  EXPECT_EQ(QueryText("select group_concat(TradeID) from send_calls"), "200");
  std::string v;
  LocalConfigSession() << "select value from config where key='ScanPickerAfterTradeFast'", soci::into(v);
  EXPECT_EQ(v, "0");
}

// The four scans build on each other. The refused first scan must leave the order not stocked out,
// or the second would skip the procedure that is made to fail. The third gets through the
// stock-out and fails in the send.
TEST_F(TradeFastTest, RefusedAndFailedProceduresLeaveTheOrderAsItWas) {
  Setting("trade_bOpenSendGoods", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    db_.Exec("update stockout_answer set Code=1, Msg='库存不足'");
    Enter(w, L"#edt_tradeno", L"K200");
    EXPECT_EQ(Result(w), L"库存不足");
    db_.Exec("update stockout_answer set Code=0, Msg=''");
    FailWhere([](const DtiRequest& r) { return r.sql.find("SP_STOCKOUT_TRADE") != std::string::npos; });
    Enter(w, L"#edt_tradeno", L"K200");
    EXPECT_EQ(Result(w), L"出库失败");
    // This condition takes the place of the previous one, so the stock-out works again and the
    // failure moves to the send.
    FailWhere([](const DtiRequest& r) { return r.sql.find("SP_SEND_TRADE") != std::string::npos; });
    Enter(w, L"#edt_tradeno", L"K200");  // stocked out now; the send fails
    EXPECT_EQ(Result(w), L"发货失败");
    FailWhere(nullptr);
    db_.Exec("update send_answer set Code=1, Msg='订单尚未出库'");
    // K204 was stocked out from the start, so the scan goes straight to the send and shows the
    // message from send_answer.
    Enter(w, L"#edt_tradeno", L"K204");
    EXPECT_EQ(Result(w), L"订单尚未出库");
  });
  EXPECT_EQ(Count("g_trade_log"), "0");
  // The one row comes from the third scan. The refused call left none behind, and the stock-out
  // that succeeded stays although its send failed.
  EXPECT_EQ(Count("stockout_calls"), "1");
}

}  // namespace
}  // namespace qvtest
