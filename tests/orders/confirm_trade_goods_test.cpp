// The stock-out verification desk over the dti test peer with a SQLite file: the order
// scan's refusals, the goods scan and its counting (wrong goods, SN codes, packs, piece
// counts, extraction, clear and universal codes), and the stock-out transaction with its
// refusal, errors, deadlocks and follow-ups. The procedures are stood in for by tables
// that record their calls.
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "orders/confirm_trade_goods/confirm_trade_goods_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "platform/win/sound.h"
#include "services/field_transform/transforms.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/shipping_desk/desk_sounds.h"
#include "app/common/error_list.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drops and remakes three tables, so it must run after the base fixture has made them;
// g_cfg_warehouselist is used without being created here and must exist too. An insert into
// stockout_calls fires stockout_marks, which sets bStockout and adds a document in the same
// transaction, so a rollback takes all three away. stockout_answer holds one row that tests update
// to make the procedure refuse. Orders differ in one respect each: T131 needs a single piece of
// 401, so one scan completes it, while T130 holds exactly the members of PACK3.
const char* kDeskTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 5,
  bStockout INT DEFAULT 0, bFreezed INT DEFAULT 0, FreezeReason TEXT DEFAULT '', SndTo TEXT DEFAULT '张三',
  Province TEXT DEFAULT '浙江省', City TEXT DEFAULT '杭州市', Town TEXT DEFAULT '西湖区', Adr TEXT DEFAULT '文三路1号',
  CustomerRemark TEXT DEFAULT '', Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '', PostID TEXT DEFAULT '',
  RefundStatus INT DEFAULT 0, bInvoice INT DEFAULT 0, PickerID INT DEFAULT 0, CustomerID INT DEFAULT 1,
  ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, EstimateWeight DECIMAL DEFAULT 1.5, RcvTotal DECIMAL DEFAULT 20,
  bPrintSndBill INT DEFAULT 0, PickErrorCount INT DEFAULT 0);
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '旗舰店');
create table g_customer_customerlist(CustomerID INT, NickName TEXT, TradeCount DECIMAL);
insert into g_customer_customerlist values(1, 'buyer_1', 3);
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '主仓', 0);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecName TEXT, SellCount DECIMAL, Remark TEXT DEFAULT '', bScan TEXT DEFAULT '');
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName TEXT, GoodsName2 TEXT DEFAULT '', bBlockUp INT DEFAULT 0,
  bNeedSNcode INT DEFAULT 0, bNOCheckStockout INT DEFAULT 0, bNOScan INT DEFAULT 0, PicName TEXT DEFAULT '',
  PicUrl TEXT DEFAULT '');
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName TEXT, SpecCode TEXT DEFAULT '', SpecBarcode TEXT,
  Barcode TEXT DEFAULT '', bBlockUp INT DEFAULT 0, SpecPicName TEXT DEFAULT '', SpecPicUrl TEXT DEFAULT '');
create table g_goods_barcode(SpecID INT, BarCode TEXT, type INT DEFAULT 0, GoodsCount DECIMAL DEFAULT 1);
create table g_goods_sncode(SNID INTEGER PRIMARY KEY, SpecID INT, SNcode TEXT, SNStatus INT DEFAULT 0,
  TradeID INT DEFAULT 0, StockoutTime DATETIME, StockoutID INT DEFAULT 0);
create table g_goods_snlog(SNID INT, SNcode TEXT, OperatorID INT, LogDetail TEXT);
create table g_goods_fitdetail(FitID INT, SpecID INT, GoodsCount DECIMAL);
create table g_sys_userlist(UID INT, UserName TEXT, UserNO TEXT, bPicker INT DEFAULT 0, bBlockUp INT DEFAULT 0);
insert into g_sys_userlist values(31, '拣货甲', 'JH31', 1, 0), (32, '客服乙', 'KF32', 0, 0);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);
create table g_trade_goodsbarcode(TradeID INT, SpecID INT, Barcode TEXT, BarcodeCount TEXT);
create table g_trade_goodsaddinfo(TradeID INT, SpecID INT, OperatorID INT, AddInfo TEXT);
create table g_stock_stockout(StockoutID INTEGER PRIMARY KEY, BillID TEXT, OperationType INT, bUseSN INT DEFAULT 0);
create table g_cfg_sendbilltemplate(TemplateID INT, TemplateName TEXT, bBlockUp INT DEFAULT 0);
create table stockout_answer(Code INT, Msg TEXT);
insert into stockout_answer values(0, '');
create table stockout_calls(RecID INTEGER PRIMARY KEY, TradeID INT, PickerID INT, ScannerID INT);
create trigger stockout_marks after insert on stockout_calls begin
  update g_trade_tradelist set bStockout=1 where TradeID=new.TradeID;
  insert into g_stock_stockout(BillID, OperationType) values(new.TradeID, 1);
end;
create table status_calls(RecID INTEGER PRIMARY KEY, TradeID TEXT, Code INT);
create table simple_calls(TradeID INT);

insert into g_goods_goodslist(GoodsID, GoodsName, bNeedSNcode, bNOCheckStockout) values
  (1, '水杯', 0, 0), (2, '手机', 1, 0), (3, '礼盒', 0, 0), (4, '毛巾', 0, 0), (5, '香皂', 0, 0), (6, '赠品卡', 0, 1),
  (7, '雨伞', 0, 0);
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecBarcode, Barcode) values
  (101, 1, '白', 'SJ-101', 'B101'), (201, 2, '黑', 'SJ-201', 'B201'), (301, 3, '套装', 'SJ-301', ''),
  (401, 4, '大', 'SJ-401', 'B401'),
  (501, 5, '块', 'SJ-501', 'B501'), (601, 6, '卡', 'SJ-601', ''), (701, 7, '蓝', 'SJ-701', 'B701');
insert into g_goods_barcode(SpecID, BarCode, type, GoodsCount) values
  (101, 'B101', 0, 1), (101, 'BOX6', 0, 6), (201, 'B201', 0, 1), (301, 'PACK3', 2, 1), (401, 'B401', 0, 1),
  (501, 'B501', 0, 1), (701, 'B701', 0, 1);
insert into g_goods_fitdetail values(3, 401, 1), (3, 501, 2);
insert into g_goods_sncode(SNID, SpecID, SNcode) values(1, 201, 'SN-A'), (2, 201, 'SN-B');

insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(100, 'T100', 'YT100');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount,
  Remark) values (1001, 100, 1, 101, 'G1', '水杯', '白', 2, '旧备注'), (1002, 100, 4, 401, 'G4', '毛巾', '大', 1, '');
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(101, 'T101', 'YTSHARED'), (102, 'T102', 'YTSHARED');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount)
  values (1011, 101, 1, 101, 'G1', '水杯', '白', 1), (1021, 102, 1, 101, 'G1', '水杯', '白', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(103, 'T103', '');
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bFreezed, FreezeReason) values(104, 'T104', 'YT104', 1, '地址待确认');
insert into g_trade_tradelist(TradeID, TradeNO, PostID, RefundStatus) values(105, 'T105', 'YT105', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bStockout, bFreezed, RefundStatus) values(106, 'T106', 'YT106', 1, 1, 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, TradeStatus) values(107, 'T107', 'YT107', 2), (108, 'T108', 'YT108', 4),
  (109, 'T109', 'YT109', 8), (110, 'T110', 'YT110', 11), (111, 'T111', 'YT111', 3);
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(120, 'T120', 'YT120');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount)
  values (1201, 120, 2, 201, 'G2', '手机', '黑', 2), (1202, 120, 1, 101, 'G1', '水杯', '白', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(130, 'T130', 'YT130');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount)
  values (1301, 130, 4, 401, 'G4', '毛巾', '大', 1), (1302, 130, 5, 501, 'G5', '香皂', '块', 2);
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(131, 'T131', 'YT131');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount)
  values (1311, 131, 4, 401, 'G4', '毛巾', '大', 1);
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(140, 'T140', 'YT140');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount)
  values (1401, 140, 1, 101, 'G1', '水杯', '白', 7), (1402, 140, 6, 601, 'G6', '赠品卡', '卡', 1);
)";

// Three wave files told apart by their last byte.
void WriteSound(const std::filesystem::path& file, unsigned char mark) {
  // Builds the smallest file with a RIFF head: the size field counts what follows it, four bytes
  // of "WAVE" plus the mark, so 5, low byte first. The mark must stay last, because LastSound
  // reads the last byte of what was played.
  std::string bytes = "RIFF";
  const unsigned n = 4 + 1;
  // The brace list keeps the three zero bytes; a string literal with the same bytes would end at
  // the first zero.
  bytes += std::string{static_cast<char>(n), 0, 0, 0};
  bytes += "WAVE";
  bytes += static_cast<char>(mark);
  // Binary mode stops Windows from rewriting bytes that look like line ends. The temporary stream
  // closes at the end of the statement, so the file is complete when the function returns.
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs the real desk window against a SQLite database in which procedure calls are rewritten into
// inserts. A test sets its settings and expected boxes first, then hands its steps to Open, which
// blocks until the desk has closed; the database checks mostly follow after that. Inside the
// steps, ScanOrder and ScanGoods type into the page as a scanner would, and Line, Count and Colour
// read back what the page shows.
class ConfirmTradeGoodsTest : public RequestTrailTest {
 protected:
  // The base goes first because it provides db_. The tables must be in place before any test data
  // is changed, and the rewrites must be set before a desk is opened.
  void SetUp() override {
    RequestTrailTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kDeskTables);
    // User 9 is the scanner and operator that later checks look for, as in "100:9" for the
    // stock-out of order 100.
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    WriteSound(dir_ / "success.wav", 'S');
    WriteSound(dir_ / "normal.wav", 'N');
    WriteSound(dir_ / "fail.wav", 'F');
    ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(dir_.path().string()));
    // The service in place before is kept so that TearDown can put it back; sounds_ only records
    // and is a member of the fixture.
    previousSound_ = win::SetSoundService(&sounds_);
    // The match is on the text of the statement, so "TadeID" has to be spelled as the desk sends
    // it. The number in the text tells the two status reports apart, and both land in one table,
    // where RecID keeps their order.
    RewriteWhen("TadeID, 9,", "insert into status_calls(TradeID, Code) values(:TadeID, 9)");
    RewriteWhen("TadeID, 10,", "insert into status_calls(TradeID, Code) values(:TadeID, 10)");
    // Keeps the three bound names of the call, so the table shows what the desk passed. The
    // trigger on the table then does the marking that follow-up steps rely on.
    RewriteWhen("SP_STOCKOUT_TRADE",
                "insert into stockout_calls(TradeID, PickerID, ScannerID) values(:TradeID, :PickerID, :ScannerID)");
    // The desk reads the outcome of the procedure in separate selects, answered from the one row
    // of stockout_answer. Code 0 lets the stock-out through; the tests use 1 and 3 for a refusal,
    // with Msg as the text shown.
    RewriteWhen("select @Code", "select Code from stockout_answer");
    RewriteWhen("select @ErrorMsg", "select Msg from stockout_answer");
    RewriteWhen("I_TRADE_SIMPLEGOODS", "insert into simple_calls(TradeID) values(:TradeID)");
  }
  // Undoes SetUp in reverse order. The sound service has to be swapped back here, since the global
  // pointer would otherwise outlive sounds_.
  void TearDown() override {
    win::SetSoundService(previousSound_);
    ShippingDesk::SetDeskSoundFolderForTest(L"");
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }

  // Replaces an earlier value for the same key, which the delivery note test needs when it sets
  // one key anew in each round. Key and value are pasted into the statement, so they must not hold
  // a single quote.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }
  // Writes to the workstation's own configuration, which is separate from the server settings that
  // Setting changes. The number is stored as text, so 1 is read back as "1".
  void LocalSetting(const char* key, int value) {
    // Named: the statement runs when the expression ends, after its temporaries.
    const std::string k = key, v = std::to_string(value);
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }

  // A list the desk opens beside it (the unverified lines) may be first: closed by handle.
  void Open(WindowStep act) {
    // The steps are handed over before the window is run, because the modal call below does not
    // return until the desk has closed.
    InWindowClosedByHandle("ConfirmTradeGoodsWindow", std::move(act));
    RunWindowModalByName("ConfirmTradeGoodsWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }

  // Sets the text and then sends the return key, since it is the key that makes the desk take the
  // input. A failed ASSERT leaves only this helper, not the test that called it; such asserts also
  // require the function to return void.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    const element e = Find(w, field);
    ASSERT_TRUE(e) << qv::WideToUtf8(field);
    ASSERT_TRUE(in::SetEditValue(e, text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  static void ScanOrder(htmlayout::CCoolWindow* w, const std::wstring& text) { Enter(w, L"#edt_tradeno", text); }
  static void ScanGoods(htmlayout::CCoolWindow* w, const std::wstring& text) { Enter(w, L"#edt_scanno", text); }

  // Finds a goods line by its SpecID among the direct rows of the table. This is enough to name a
  // line because no order in kDeskTables holds the same SpecID twice.
  static element Line(htmlayout::CCoolWindow* w, int specId) {
    return Find(w, L"#tab_goods_list").find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]");
  }
  // The "?" fallback keeps a count that could not be read from passing for a real "0".
  static std::wstring Count(htmlayout::CCoolWindow* w, int specId) {
    return ElementValueText(Line(w, specId).find_first(L"[field=CheckCount]"), L"?");
  }
  // The background tells how the count stands to the ordered quantity. With 7 ordered, 6 is white
  // (still open), 7 is green (complete) and 12 is red (too many).
  static std::wstring Colour(htmlayout::CCoolWindow* w, int specId) {
    return Line(w, specId).get_style_attribute(L"background");
  }
  static std::wstring Ctrl(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L""); }
  // The last sound played: 'S', 'N', 'F', or 0 for none.
  char LastSound() const {
    // Works because WriteSound puts its mark at the very end of each file. It keeps reporting an
    // old sound until played is cleared, so a check for the same sound twice needs a clear in
    // between.
    return sounds_.played.empty() ? 0 : static_cast<char>(sounds_.played.back().bytes.back());
  }
  // The text must match in full, and the box is answered with OK. Boxes answered otherwise, or
  // checked only in part, are set up on boxes_ directly.
  void ExpectBox(const std::wstring& text) { boxes_.ExpectMessageBox(win::IDOK).Text(text); }
  // Takes everything after "from", so a where clause can be added. The result is text, to be
  // compared with "1" and not 1; it shares its name with the line count above and is told apart by
  // its arguments.
  std::string Count(const std::string& sql) { return QueryText("select count(1) from " + sql); }

  TempDir dir_;
  win::RecordingSoundService sounds_;
  win::SoundService* previousSound_ = nullptr;
};

// ---- order scan ----

TEST_F(ConfirmTradeGoodsTest, OrderScanRefusalsPlayFailAndEmptyTheFocusedField) {
  // Input may be an order number (T...) or a waybill number (YT...). Orders 107 to 111 differ from
  // a good order only in TradeStatus: 2 lacks approval, 4 lacks the finance approval, 8 and 11
  // have been sent, and 3 fits none of these and gives the general status message. The default of
  // 5 loads.
  struct Case {
    const wchar_t* typed;
    std::wstring message;
  } cases[] = {
      {L"   ", L"输入不能为空"},
      {L"YTSHARED", L"物流单号对应系统内两个或\n以上订单,请扫描系统内订单编号\n YTSHARED"},
      {L"NOPE", L"订单不存在 NOPE"},
      {L"T106", L"订单已出库 T106"},  // stocked out comes before frozen and refunded
      {L"YT104", L"订单已被冻结, 冻结原因: 地址待确认"},
      {L"T105", L"订单已退款或用户已申请退款 T105"},
      {L"T103", L"订单物流单号为空 T103"},
      {L"T107", L"订单尚未通过审核 T107"},
      {L"T108", L"订单尚未通过财务审核 T108"},
      {L"T109", L"订单已发货 T109"},
      {L"T110", L"订单已发货 T110"},
      {L"T111", L"订单状态有误 T111"},
  };
  // Registered before the desk opens, in the order of the scans, because the boxes come up while
  // Open is still running.
  for (const Case& c : cases) ExpectBox(c.message);
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.typed));
      // Without this, the 'F' of the case before would satisfy the sound check of this one.
      sounds_.played.clear();
      ScanOrder(w, c.typed);
      EXPECT_EQ(Ctrl(w, "#txt_tradeerror"), c.message);
      EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), L"red");
      EXPECT_EQ(LastSound(), 'F');
      // The field must be empty and focused again, so that the next scan starts clean without
      // anyone touching the keyboard.
      EXPECT_EQ(Ctrl(w, "#edt_tradeno"), L"");
      EXPECT_TRUE(Find(w, L"#edt_tradeno").get_state(htmlayout::STATE_FOCUS));
      EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
    }
    // The order number of one of the two orders loads it.
    ScanOrder(w, L"T102");
    // Twelve refusals in a row must leave nothing that stops a good order. T102 shares its waybill
    // number with T101, but its order number is unique, so it loads.
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"102");
    EXPECT_EQ(Ctrl(w, "#txt_tradeerror"), L"T102");
    EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), L"blue");
    EXPECT_EQ(LastSound(), 'N');
  });
}

// Covers what a successful order scan puts on the page: the invoice note behind the scanned text,
// names looked up from other tables, and amounts with four decimals.
TEST_F(ConfirmTradeGoodsTest, AcceptedOrderFillsTheDeskAndCountsTheScan) {
  Setting("trade_InspectionLog", "1");
  // Lifts the refusal of orders without a waybill number that the refusal test shows for the same
  // order T103.
  Setting("trade_send_allow_zeroexpress_checkout", "1");
  db_.Exec("update g_trade_tradelist set bInvoice=1, RcvTotal=54.8, EstimateWeight=1.2 where TradeID=100");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"YT100");
    EXPECT_EQ(Ctrl(w, "#txt_tradeerror"), L"YT100 有发票");
    EXPECT_EQ(Ctrl(w, "#edt_shop_shoplist"), L"旗舰店");
    EXPECT_EQ(Ctrl(w, "#edt_customer_nickname"), L"buyer_1");
    EXPECT_EQ(Ctrl(w, "#edt_estimateweight"), L"1.2000");
    EXPECT_EQ(Ctrl(w, "#rcv_total"), L"54.8000");
    // Counts pieces and not lines: 2 of SpecID 101 plus 1 of 401 gives 3, on two rows.
    EXPECT_EQ(Ctrl(w, "#txt_goodscount"), L"3");
    EXPECT_EQ(Ctrl(w, "#txt_tradecount"), L"1");
    EXPECT_EQ(Find(w, L"#tab_goods_list").select_all(L":root > tr[data-SpecID]").size(), 2u);
    EXPECT_EQ(Count(w, 101), L"0");
    EXPECT_TRUE(Find(w, L"#edt_scanno").get_state(htmlayout::STATE_FOCUS));
    // An order without waybill number passes while the setting is exactly 1.
    ScanOrder(w, L"T103");
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"103");
    EXPECT_EQ(Ctrl(w, "#txt_tradecount"), L"2");
    in::Click(Find(w, L"#btn_empty"));
    // The button resets the number of orders scanned, which had reached 2.
    EXPECT_EQ(Ctrl(w, "#txt_tradecount"), L"0");
  });
  // Written by the scan alone, as this order was never stocked out; trade_InspectionLog turns the
  // entry on.
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID=100"), "出库验货使用: YT100 扫描订单");
}

// ---- goods scan ----

TEST_F(ConfirmTradeGoodsTest, GoodsScansCountRefuseAndColourLines) {
  // Lets a barcode count for the pieces stored with it. BOX6 has GoodsCount 6, so one scan adds 6
  // to SpecID 101.
  Setting("trade_comfirm_bUseBarcodeGoodsNum", "1");
  ExpectBox(L"请先扫描订单");
  ExpectBox(L"不包含该货品:B701");
  ExpectBox(L"该输入码不存在:NOTHING");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanGoods(w, L"B101");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"请先扫描订单");
    ScanOrder(w, L"T140");
    // B701 is a known barcode whose goods are not in T140, which counts as a pick error. NOTHING
    // is not known at all and does not, so PickErrorCount ends at 1.
    ScanGoods(w, L"B701");  // goods of another order: a pick error
    EXPECT_EQ(LastSound(), 'F');
    ScanGoods(w, L"NOTHING");
    ScanGoods(w, L"BOX6");  // +6 pieces
    EXPECT_EQ(Count(w, 101), L"6");
    EXPECT_EQ(Colour(w, 101), L"white");
    // Goods flagged bNOCheckStockout start with their full count and a locked editor: 1 gift card
    // plus 6 cups makes 7 of the 8 pieces.
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"7");  // the gift card came complete
    EXPECT_EQ(Count(w, 601), L"1");
    EXPECT_TRUE(Line(w, 601).find_first(L"[field=CheckCount]").get_state(htmlayout::STATE_DISABLED));
    // A second box makes 12 of 7. The count is kept and shown in red, not cut down to 7, and has
    // to be corrected by hand.
    ScanGoods(w, L"BOX6");  // over-scanned: red, fail sound, no stock-out
    EXPECT_EQ(Count(w, 101), L"12");
    EXPECT_EQ(Colour(w, 101), L"red");
    EXPECT_EQ(LastSound(), 'F');
    // Brought back by hand.
    in::SetEditValue(Line(w, 101).find_first(L"[field=CheckCount]"), L"6");
    EXPECT_EQ(Colour(w, 101), L"white");
    // The quantity field adds to the line scanned last.
    Enter(w, L"#edt_goodscount", L"1");
    EXPECT_EQ(Count(w, 101), L"7");
    EXPECT_EQ(Colour(w, 101), L"green");
  });
  EXPECT_EQ(QueryText("select PickErrorCount from g_trade_tradelist where TradeID=140"), "1");
  // At the end both lines are complete, 7 of 7 and 1 of 1, yet nothing was stocked out: reaching
  // the full count through the quantity field does not trigger it.
  EXPECT_EQ(Count("stockout_calls"), "0");
}

// Each line's count and the totals are kept between scans: a typed count and an order
// scanned again must leave them as the page shows them.
TEST_F(ConfirmTradeGoodsTest, KeptCountsFollowTypedCountsAndAnOrderScannedAgain) {
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    ScanGoods(w, L"B101");
    // The typed 2 takes the place of the scanned 1, so the total becomes 2 and not 3. The line is
    // complete, but the order still lacks its piece of 401.
    in::SetEditValue(Line(w, 101).find_first(L"[field=CheckCount]"), L"2");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"2");
    EXPECT_EQ(Colour(w, 101), L"green");
    // Loaded again: nothing of the first attempt counts.
    ScanOrder(w, L"T100");
    // Had the earlier count of 2 survived the reload, this scan would give 3 of 2 and a red line.
    ScanGoods(w, L"B101");
    EXPECT_EQ(Count(w, 101), L"1");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"1");
    EXPECT_EQ(Colour(w, 101), L"white");
    ScanGoods(w, L"B401");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"2");
    // Typed back down: that line is open again, so completing the other stocks nothing out.
    in::SetEditValue(Line(w, 401).find_first(L"[field=CheckCount]"), L"0");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"1");
    ScanGoods(w, L"B101");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"2");
    // SpecID 101 stands at 2 of 2 and 401 at 0 of 1, so 2 of 3 pieces. Had the typed 0 been missed
    // in the kept totals, this scan would have reached 3 and stocked the order out too early.
    EXPECT_EQ(Count("stockout_calls"), "0");
    ScanGoods(w, L"B401");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  // One call in all, although the order was loaded twice and counted up and down in between.
  EXPECT_EQ(Count("stockout_calls where TradeID=100"), "1");
}

// Walks through three orders in one desk session; loading the next order drops the unfinished
// counts of the one before.
TEST_F(ConfirmTradeGoodsTest, SnCodesPacksAndMustSnGoods) {
  Setting("trade_bUseSNcodeOut", "1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品必须用SN码出库");
  ExpectBox(L"该SN码已使用:SN-A");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"组合装中单品在订单中不存在");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T120");
    // With trade_bUseSNcodeOut on, goods flagged bNeedSNcode refuse their ordinary barcode, and
    // the count stays at 0.
    ScanGoods(w, L"B201");  // the phone's barcode: SN codes only
    EXPECT_EQ(Count(w, 201), L"0");
    ScanGoods(w, L"SN-A");
    EXPECT_EQ(Count(w, 201), L"1");
    // The order wants two phones, so the count would allow another; it is the repeated code that
    // is refused, since each SN code stands for one piece.
    ScanGoods(w, L"SN-A");
    EXPECT_EQ(Count(w, 201), L"1");
    ScanOrder(w, L"T131");  // a pack member is missing from this order: nothing counted
    // PACK3 stands for 1 of SpecID 401 and 2 of 501. T131 has 401 but not 501, and the pack is
    // taken whole or not at all, so 401 stays at 0.
    ScanGoods(w, L"PACK3");
    EXPECT_EQ(Count(w, 401), L"0");
    ScanOrder(w, L"T130");
    // T130 wants exactly 1 of 401 and 2 of 501, so this single scan completes every line and
    // starts the stock-out.
    ScanGoods(w, L"PACK3");  // both members counted: complete, stocked out at once
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  EXPECT_EQ(Count("stockout_calls where TradeID=130"), "1");
  // The total shows that neither T120 nor T131 was stocked out on the way.
  EXPECT_EQ(Count("stockout_calls"), "1");
}

// Calls the window's static text functions directly, so it needs neither the fixture nor a
// database.
TEST(ConfirmTradeGoodsExtraction, PrefixSetsAndSlices) {
  using W = CConfirmTradeGoodsWindow;
  // In the first case the set "*#" is first met at the '#' after "xx"; two characters are dropped
  // from there, and the text up to '|' remains, 6901234. With the one-character set "c" just one
  // is dropped. If the prefix or the postfix is not found, the result is empty, not the text as
  // scanned.
  struct Case {
    const wchar_t *text, *a, *b, *mode1, *mode2;
  } cases[] = {
      // prefix characters are a set: the first of either starts the cut, two characters go
      {L"xx#*6901234|yy", L"*#", L"|", L"6901234", L"xx#*6901234|yy"},
      {L"abc6901234$", L"c", L"$", L"6901234", L"abc6901234$"},
      {L"no-prefix", L"#", L"|", L"", L"no-prefix"},
      {L"#no-postfix", L"#", L"|", L"", L"#no-postfix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    EXPECT_EQ(W::ExtractBarcode(c.text, c.a, c.b), c.mode1);
  }
  // The first number is a start counted from 1 and the second a length. 3 and 4 on ABCDEFGHIJ give
  // CDEF; a length of 0 means up to the end, and 0 with 0 leaves the text whole.
  EXPECT_EQ(W::SliceBarcode(L"ABCDEFGHIJ", L"0", L"0"), L"ABCDEFGHIJ");
  EXPECT_EQ(W::SliceBarcode(L"ABCDEFGHIJ", L"3", L"4"), L"CDEF");
  EXPECT_EQ(W::SliceBarcode(L"ABCDEFGHIJ", L"3", L"0"), L"CDEFGHIJ");
  EXPECT_EQ(W::SliceBarcode(L"ABC", L"9", L"2"), L"");  // a start beyond the text
  // A length running past the end is cut to what is there, so 2 and 99 on ABC give BC.
  EXPECT_EQ(W::SliceBarcode(L"ABC", L"2", L"99"), L"BC");
}

TEST_F(ConfirmTradeGoodsTest, ExtractionClearCodeAndUniversalCodes) {
  // Mode 2 cuts by position, so the prefix and postfix settings below are read as start 3 and
  // length 4.
  Setting("trade_bconfirmgoods_analysis_barcode", "2");
  Setting("trade_confirmgoods_get_barcode_prefix", "3");
  Setting("trade_confirmgoods_get_barcode_postfix", "4");
  Setting("trade_bUseBarcode", "1");
  Setting("trade_Stockout_Barcode", "ALL-ORDER");
  Setting("trade_Stockout_Barcode_Goods", "ALL-GOODS");
  Setting("trade_bconfirmgoods_clear_tradeinfo", "1");
  Setting("trade_confirmgoods_clear_tradeinfo_code", "CLEAR!");
  ExpectBox(L"输入不能为空");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    ScanGoods(w, L"xxB101yyy");  // the third to sixth characters: "B101"
    EXPECT_EQ(Count(w, 101), L"1");
    // The cut leaves an empty text, which is refused as empty input and counts nothing.
    ScanGoods(w, L"ab");  // the start lies beyond the text
    EXPECT_EQ(Count(w, 101), L"1");
    // The universal codes are compared before the extraction.
    ScanGoods(w, L"ALL-GOODS");
    EXPECT_EQ(Count(w, 101), L"2");
    EXPECT_EQ(Colour(w, 101), L"green");
    // The clear code also has to be taken uncut, as the cut would leave "EAR!". It drops the
    // loaded order without a stock-out and sends the focus back to the order field.
    ScanGoods(w, L"CLEAR!");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"请扫描新订单号或物流单号");
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
    EXPECT_TRUE(Find(w, L"#edt_tradeno").get_state(htmlayout::STATE_FOCUS));
    // The order universal code stocks out at once, nothing scanned, and is logged once.
    ScanOrder(w, L"T120");
    ScanGoods(w, L"ALL-ORDER");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  // Only T120 was stocked out; T100 was cleared with one line still open.
  EXPECT_EQ(Count("stockout_calls"), "1");
  EXPECT_EQ(Count("g_trade_log where LogDetail='使用万能条码出库！' and TradeID=120"), "1");
  // The codes themselves never reach the server's log.
  EXPECT_EQ(Count("g_trade_log where LogDetail like '%ALL-%'"), "0");
}

// Both codes are refused with the same message and leave the order loaded and uncounted, which the
// ordinary scan of B101 afterwards confirms.
TEST_F(ConfirmTradeGoodsTest, UniversalCodesAreRefusedWhileTheBarcodeListIsShown) {
  Setting("trade_bShowBarcodeInfo", "1");
  Setting("trade_bUseBarcode", "1");
  Setting("trade_Stockout_Barcode", "ALL-ORDER");
  Setting("trade_Stockout_Barcode_Goods", "ALL-GOODS");
  for (int i = 0; i < 2; ++i) ExpectBox(L"当前开启统计订单条码信息功能，无法使用万能条码出库验货。请重试！");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    // One barcode row per goods line of T100, present before anything is scanned.
    EXPECT_EQ(Find(w, L"#tab_goodsbarcode_list").select_all(L":root > tr[data-SpecID]").size(), 2u);
    ScanGoods(w, L"ALL-GOODS");
    ScanGoods(w, L"ALL-ORDER");
    EXPECT_EQ(Count(w, 101), L"0");
    // A barcode line counts scans, not pieces.
    ScanGoods(w, L"B101");
    const element b = Find(w, L"#tab_goodsbarcode_list").find_first(L":root > tr[data-SpecID=\"101\"]");
    EXPECT_EQ(ElementValueText(b.find_first(L"[field=CheckCount]"), L""), L"1");
  });
  EXPECT_EQ(Count("stockout_calls"), "0");
}

// ---- stock-out ----

TEST_F(ConfirmTradeGoodsTest, VerifiedOrderIsStockedOutWithItsBarcodesAndRemarks) {
  Setting("trade_bShowBarcodeInfo", "1");
  Setting("trade_confirm_can_changegoodsremark", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    // Remarks edited on two lines: one log line with two parts, in list order.
    in::SetEditValue(Line(w, 101).find_first(L"[field=Remark]"), L"新备注");
    in::SetEditValue(Line(w, 401).find_first(L"[field=Remark]"), L"加急");
    // The two scans of B101 are split by B401 on purpose: the stored result must add them up under
    // one barcode, 101=2, and not keep a row per scan.
    ScanGoods(w, L"B101");
    ScanGoods(w, L"B401");
    ScanGoods(w, L"B101");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
    EXPECT_EQ(LastSound(), 'S');
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
    EXPECT_TRUE(Find(w, L"#edt_tradeno").get_state(htmlayout::STATE_FOCUS));
  });
  EXPECT_EQ(QueryText("select TradeID || ':' || ScannerID from stockout_calls"), "100:9");
  // Report 9 goes out within the stock-out itself and 10 with the follow-up after it, so a
  // complete run leaves both in this order.
  EXPECT_EQ(QueryText("select group_concat(Code) from status_calls"), "9,10");
  EXPECT_EQ(QueryText("select group_concat(SpecID || '=' || BarcodeCount, ';') from g_trade_goodsbarcode"),
            "101=2;401=1");
  EXPECT_EQ(QueryText("select group_concat(RecID || bScan || Remark, ';') from g_trade_goodslist where TradeID=100"),
            "10011新备注;10021加急");
  // Every changed line gives the old and the new remark in brackets and ends in "; ". An empty old
  // remark shows as [].
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID=100"),
            "修改订单货品: SJ-101 备注从[旧备注]修改为[新备注]; SJ-401 备注从[]修改为[加急]; ");
  EXPECT_EQ(Count("simple_calls where TradeID=100"), "1");
  // No goods line was created by the write-back.
  EXPECT_EQ(Count("g_trade_goodslist"), "11");
}

// Both codes must end up tied to the order and to the document. The document is the first row the
// trigger adds, hence StockoutID 1, and it exists only once the procedure has run, so the codes
// can be booked only after that call.
TEST_F(ConfirmTradeGoodsTest, SnCodesAreBookedToTheStockoutDocument) {
  Setting("trade_bUseSNcodeOut", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T120");
    ScanGoods(w, L"SN-B");
    ScanGoods(w, L"SN-A");
    ScanGoods(w, L"B101");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  EXPECT_EQ(QueryText("select group_concat(SNcode || ':' || SNStatus || ':' || TradeID || ':' || StockoutID) from "
                      "g_goods_sncode order by SNID"),
            "SN-A:1:120:1,SN-B:1:120:1");
  // The document itself is marked as one that used SN codes, and each code gets its own entry in
  // the SN log.
  EXPECT_EQ(QueryText("select bUseSN from g_stock_stockout"), "1");
  EXPECT_EQ(QueryText("select group_concat(LogDetail, ';') from g_goods_snlog"), "销售出库.订单号:T120;销售出库.订单号:T120");
}

TEST_F(ConfirmTradeGoodsTest, RefusalAndErrorsLeaveNothingOfTheAttempt) {
  Setting("trade_bShowBarcodeInfo", "1");
  // Any code other than 0 will do for a refusal; the message is shown to the user as it comes.
  db_.Exec("update stockout_answer set Code=1, Msg='库存不足，不能出库'");
  ExpectBox(L"库存不足，不能出库");
  ExpectBox(L"出库失败");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T131");
    // T131 needs one piece, so this scan completes the order and calls the procedure at once.
    ScanGoods(w, L"B401");  // complete: the server refuses
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"库存不足，不能出库");
    EXPECT_EQ(LastSound(), 'F');
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"131");  // the desk stays on the order with its counts
    EXPECT_EQ(Count(w, 401), L"1");
    // A failing barcode insert: the stock-out is not kept and not tried again.
    db_.Exec("update stockout_answer set Code=0, Msg=''");
    // The procedure now accepts, but a later statement of the same transaction fails, so the rows
    // already written by the procedure have to go as well.
    FailWhen("g_trade_goodsbarcode");
    const std::size_t at = RequestCount();
    // The order is still loaded with its full count, so the button can start the stock-out again
    // without another scan.
    in::Click(Find(w, L".btn_save"));
    // An ordinary error ends the attempt after one call. Only a deadlock is tried again, as the
    // next test shows.
    EXPECT_EQ(SentSince(at, "SP_STOCKOUT_TRADE"), 1u);
  });
  // Covers both attempts: in each the procedure's insert ran and was rolled back, together with
  // the trigger's bStockout mark and status report 9.
  EXPECT_EQ(Count("stockout_calls"), "0");
  EXPECT_EQ(Count("g_trade_goodsbarcode"), "0");
  EXPECT_EQ(Count("status_calls"), "0");
  EXPECT_EQ(QueryText("select bStockout from g_trade_tradelist where TradeID=131"), "0");
}

TEST_F(ConfirmTradeGoodsTest, DeadlockRunsTheWholeTransactionOnceMore) {
  // Time stands still on this clock unless it is advanced, so a wait between two attempts would
  // not end by itself. The ticker thread moves it on by 1 for each millisecond slept.
  win::FakeClock clock;
  win::ScopedClock scoped(&clock);
  // The thread is the last member because it starts as soon as it is built and reads clock and
  // done straight away. The destructor sets done before joining, or the join would wait for ever.
  // Being declared after the clock, the ticker is also destroyed before it.
  struct Ticker {
    win::FakeClock& clock;
    std::atomic<bool> done{false};
    std::thread thread{[this] {
      while (!done) {
        clock.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }};
    ~Ticker() {
      done = true;
      thread.join();
    }
  } ticker{clock};
  // One deadlock is survived by the second attempt. Two use up both attempts and end in the
  // failure box with nothing stored.
  struct Case {
    int deadlocks;
    const wchar_t* result;
    const char* stored;
  } cases[] = {{1, L"出库完毕", "1"}, {2, nullptr, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deadlocks);
    // The first case leaves T131 stocked out, and the order scan would refuse it in the second.
    db_.Exec("delete from stockout_calls; update g_trade_tradelist set bStockout=0 where TradeID=131");
    if (!c.result) ExpectBox(L"出库失败");
    DeadlockWhen("SP_STOCKOUT_TRADE", c.deadlocks);
    Open([&](htmlayout::CCoolWindow* w) {
      ScanOrder(w, L"T131");
      const std::size_t at = RequestCount();
      ScanGoods(w, L"B401");
      // Two calls in both cases: one deadlock does not lead to a third, and neither do two.
      EXPECT_EQ(SentSince(at, "SP_STOCKOUT_TRADE"), 2u);
      EXPECT_EQ(SentSince(at, "TadeID, 9,"), 2u);  // the retry repeats the whole attempt
      if (c.result) {
        EXPECT_EQ(Ctrl(w, "#txt_goodserror"), c.result);
      }
    });
    EXPECT_EQ(Count("stockout_calls"), c.stored);
  }
}

TEST_F(ConfirmTradeGoodsTest, FollowUpFailureKeepsTheStockoutAndClearsTheDesk) {
  // Picks the follow-up by its statement text, so the stock-out before it goes through untouched.
  FailWhere([](const DtiRequest& r) { return r.sql.find("I_TRADE_SIMPLEGOODS") != std::string::npos; });
  // No text is given here because the message ends in the database's own error; its fixed start is
  // checked below, where rfind from position 0 serves as a starts-with test.
  boxes_.ExpectMessageBox(win::IDOK);
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T131");
    ScanGoods(w, L"B401");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror").rfind(L"出库完毕，但出库记录保存失败：", 0), 0u);
    // Although a message is shown, the order has left the warehouse, so the desk is cleared and
    // plays the success sound. Staying on the order would invite a second stock-out.
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
    EXPECT_EQ(LastSound(), 'S');
  });
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text.rfind(L"出库完毕，但出库记录保存失败：", 0), 0u);
  EXPECT_EQ(Count("stockout_calls"), "1");
  // The follow-up is one transaction: the status report 10 went with it.
  EXPECT_EQ(QueryText("select group_concat(Code) from status_calls"), "9");
  // The scan mark is written in the follow-up as well, so it is rolled back with report 10.
  EXPECT_EQ(QueryText("select bScan from g_trade_goodslist where RecID=1311"), "");
}

// The use of the universal code is remembered from the scan until the log line is written. A
// refused attempt has to drop it, or T130, scanned piece by piece, would be logged as stocked out
// by universal code.
TEST_F(ConfirmTradeGoodsTest, UniversalFlagOfAFailedAttemptDoesNotLabelTheNextOrder) {
  Setting("trade_bUseBarcode", "1");
  Setting("trade_Stockout_Barcode", "ALL-ORDER");
  db_.Exec("update stockout_answer set Code=1, Msg='拒绝'");
  ExpectBox(L"拒绝");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T131");
    ScanGoods(w, L"ALL-ORDER");
    db_.Exec("update stockout_answer set Code=0, Msg=''");
    ScanOrder(w, L"T130");
    // T130 wants 1 of 401 and 2 of 501, so the third scan completes it.
    for (const wchar_t* code : {L"B401", L"B501", L"B501"}) ScanGoods(w, code);
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  EXPECT_EQ(Count("stockout_calls where TradeID=130"), "1");
  // Nothing for T131 either, since its stock-out was refused.
  EXPECT_EQ(Count("g_trade_log where LogDetail='使用万能条码出库！'"), "0");
}

TEST_F(ConfirmTradeGoodsTest, PickerByJobNumberAndPickError) {
  Setting("trade_bScanPicker", "1");
  ExpectBox(L"该员工不为拣货员或工号不存在 KF32");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定该订单拣错货？");
  Open([&](htmlayout::CCoolWindow* w) {
    // User 32 exists, but with bPicker 0; the message does not tell this from an unknown job
    // number.
    Enter(w, L"#edt_pickerno", L"KF32");  // a user who is no picker
    Enter(w, L"#edt_pickerno", L"JH31");
    EXPECT_EQ(Ctrl(w, "#span_userno_picker"), L"工号:JH31");
    // The job number is turned into the user id, 31, and it is this id that goes into the
    // stock-out call.
    EXPECT_EQ(GetCtrlInt(w, "#sel_pickerlist", 0), 31);
    EXPECT_TRUE(Find(w, L"#edt_tradeno").get_state(htmlayout::STATE_FOCUS));
    ScanOrder(w, L"T131");
    // Raises the order's error count once it is confirmed with Yes, and does not stop the same
    // order from being stocked out.
    in::Click(Find(w, L"#btn_pick_error"));
    ScanGoods(w, L"B401");
  });
  EXPECT_EQ(QueryText("select PickerID from stockout_calls"), "31");
  EXPECT_EQ(QueryText("select PickErrorCount from g_trade_tradelist where TradeID=131"), "1");
}

// Each option shows its effect on the open page at once, through an attribute on body, and is also
// stored on the workstation.
TEST_F(ConfirmTradeGoodsTest, OptionsAreStoredLocallyAndSwitchThePage) {
  Setting("tgp_dialog_show", "1");
  LocalSetting("stockout_goodspic_show", 1);
  Open([&](htmlayout::CCoolWindow* w) {
    const element body = w->root().find_first(L"body");
    EXPECT_FALSE(body.has_attribute(L"nopic"));
    // Nothing is stored for the remark option in this test, and its default hides the remarks.
    EXPECT_TRUE(body.has_attribute(L"noremark"));
    in::Check(Find(w, L"#goods_pic_show"), false);
    in::Check(Find(w, L"#open_remark"), true);
    in::Check(Find(w, L"#print_sndbill"), true);
    EXPECT_TRUE(body.has_attribute(L"nopic"));
    EXPECT_FALSE(body.has_attribute(L"noremark"));
  });
  // Key and result have names because soci keeps references to them and runs the statement only at
  // the end of the expression.
  auto local = [](const char* key) {
    const std::string k = key;
    std::string v;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v);
    return v;
  };
  EXPECT_EQ(local("stockout_goodspic_show"), "0");
  EXPECT_EQ(local("stockout_open_remark"), "1");
  EXPECT_EQ(local("PrintSndBillAfterStockout"), "1");
}

TEST_F(ConfirmTradeGoodsTest, LineNumberModeFindsTheOrderByItsGoodsLine) {
  // The server switch has to be on as well; the next test shows that the local option alone has no
  // effect.
  Setting("tgp_dialog_show", "1");
  LocalSetting("stockout_trade_goodsid", 1);
  ExpectBox(L"不存在包含该货号订单 abc");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"abc");
    // 1002 is the RecID of the second goods line of T100, so the whole order is loaded through it.
    ScanOrder(w, L"1002");
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"100");
    ScanGoods(w, L"1001");  // a line number of the order counts one piece on it
    EXPECT_EQ(Count(w, 101), L"1");
    ScanGoods(w, L"B401");  // no line of the order: taken as a barcode
    EXPECT_EQ(Count(w, 401), L"1");
  });
}

TEST_F(ConfirmTradeGoodsTest, StoredLineNumberModeIsIgnoredWithoutTheServerSwitch) {
  LocalSetting("stockout_trade_goodsid", 1);
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_FALSE(GetCtrlBool(w, "#trade_goodsid"));
    // In line number mode "T100" would be looked up as a goods line; here it is taken as an order
    // number and loads.
    ScanOrder(w, L"T100");
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"100");
  });
}

TEST_F(ConfirmTradeGoodsTest, ClearingABarcodeCountAndTheUnverifiedLines) {
  Setting("trade_bShowBarcodeInfo", "1");
  StandInWindows standIns;
  std::wstring title;
  std::vector<std::wstring> rows;
  // Takes the place of the real list window, and copies the title and rows out so that they can be
  // checked after the desk has closed.
  standIns.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* report = static_cast<const CErrorList*>(param);
    title = report->Title;
    rows = report->Rows;
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空该条码的数量吗？");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    ScanGoods(w, L"B101");
    ScanGoods(w, L"B101");
    EXPECT_EQ(Count(w, 101), L"2");
    const element b = Find(w, L"#tab_goodsbarcode_list").find_first(L":root > tr[data-SpecID=\"101\"]");
    // The right click chooses the barcode row that the menu command then works on, so it has to
    // come first.
    ASSERT_TRUE(in::RightClick(b.find_first(L"[field=BarCode]")));
    ASSERT_TRUE(in::Click(Find(w, L"#mnu_barcodecountclear")));
    // Three figures must fall together: the barcode row, the goods line and the total, each from 2
    // to 0 scans or pieces.
    EXPECT_EQ(ElementValueText(b.find_first(L"[field=CheckCount]"), L""), L"0");
    EXPECT_EQ(Count(w, 101), L"0");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"0");
    ScanGoods(w, L"B401");
    in::Click(Find(w, L"#btn_need_confirm"));
  });
  EXPECT_EQ(title, L"未校验货品列表");
  // SpecID 401 is complete and left out. The row for 101 gives code, ordered, counted and still
  // open: 2 - 0 = 2.
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"SJ-101***2.0000***0.0000***2.0000"}));
  EXPECT_EQ(Count("stockout_calls"), "0");
}

TEST_F(ConfirmTradeGoodsTest, ExtraTextsGoWithTheStockout) {
  Setting("trade_confirm_bRecordAddinfo", "1");
  StandInWindows standIns;
  // Given out one by one from the front as the input window is opened. The blanks around the first
  // are there to show that the desk trims them.
  std::vector<std::wstring> answers = {L"  赠品:袜子 ", L"多余的"};
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    // The window hands its answer back through the map it was opened with.
    map->set_item("feedback", json::value(answers.front()));
    answers.erase(answers.begin());
  });
  // The first menu click comes from the table itself and not from a row, so the desk asks for a
  // line and opens no input window; otherwise the first answer would be used up here.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要添加附加信息的单品");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除该记录？");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T131");
    ASSERT_TRUE(in::RightClick(Find(w, L"#tab_goods_list")));
    ASSERT_TRUE(in::Click(Find(w, L"#mnu_add_goods_info")));  // no line chosen
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(in::RightClick(Line(w, 401).find_first(L"[field=TradeGoodsName]")));
      ASSERT_TRUE(in::Click(Find(w, L"#mnu_add_goods_info")));
    }
    const std::vector<element> texts = Find(w, L"#tab_trade_goods_addinfo").select_all(L":root > tr[data-SpecID]");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(GetElemText(texts[0], "[field=SpecBarCode]"), L"SJ-401");
    EXPECT_EQ(GetElemText(texts[0], "[field=AddInfo]"), L"赠品:袜子");
    // Deletes the second text before the stock-out, so only the first may reach the table.
    ASSERT_TRUE(in::RightClick(texts[1].find_first(L"[field=AddInfo]")));
    ASSERT_TRUE(in::Click(Find(w, L"#mnu_delete")));
    ScanGoods(w, L"B401");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  // Texts are kept on the page until the stock-out, then stored with the order, SpecID and user 9.
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || SpecID || ':' || OperatorID || ':' || AddInfo) from "
                      "g_trade_goodsaddinfo"),
            "131:401:9:赠品:袜子");
}

// The scanning-gun setting keeps count editors closed until a scan; the menu opens the
// chosen line's editor only, and a count typed there counts towards the stock-out.
TEST_F(ConfirmTradeGoodsTest, ForcedCountEditOpensTheChosenLineAndItsCountCounts) {
  Setting("trade_bOutWarehouseAfterScanningGun", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    const auto disabled = [&](int specId) {
      return Line(w, specId).find_first(L"[field=CheckCount]").get_state(htmlayout::STATE_DISABLED);
    };
    EXPECT_TRUE(disabled(101));
    EXPECT_TRUE(disabled(401));
    // Any cell of the row will do to choose it; the count cell itself is still locked at this
    // point.
    ASSERT_TRUE(in::RightClick(Line(w, 101).find_first(L"[field=SellCount]")));
    ASSERT_TRUE(in::Click(Find(w, L"#mnu_goods_modify")));
    EXPECT_FALSE(disabled(101));
    EXPECT_TRUE(disabled(401));
    ASSERT_TRUE(in::SetEditValue(Line(w, 101).find_first(L"[field=CheckCount]"), L"2"));
    EXPECT_EQ(Colour(w, 101), L"green");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"2");
    EXPECT_EQ(Count("stockout_calls"), "0");  // typing alone does not stock out
    // The typed 2 of 2 stands, so this scan completes the last line and, being a scan, starts the
    // stock-out that typing did not.
    ScanGoods(w, L"B401");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
  });
  EXPECT_EQ(QueryText("select TradeID from stockout_calls"), "100");
}

TEST_F(ConfirmTradeGoodsTest, ForcedCountEditDoesNothingWhileTheBarcodeListIsShown) {
  Setting("trade_bOutWarehouseAfterScanningGun", "1");
  Setting("trade_bShowBarcodeInfo", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T100");
    const element editor = Line(w, 101).find_first(L"[field=CheckCount]");
    // The results of the two clicks are left unchecked on purpose: it does not matter whether the
    // menu can be opened here, only that the editor stays locked.
    in::RightClick(Line(w, 101).find_first(L"[field=SellCount]"));
    in::Click(Find(w, L"#mnu_goods_modify"));
    EXPECT_TRUE(editor.get_state(htmlayout::STATE_DISABLED));
  });
}

// The delivery note after the stock-out: the option, and the guard against a second
// print of an order printed before.
TEST_F(ConfirmTradeGoodsTest, DeliveryNoteAfterStockoutFollowsTheOptionAndThePrintedGuard) {
  // The guard works only when the order was printed before and a second print is prevented.
  // Prevention alone, as in the "option on" case, does not hold back a first print.
  struct Case {
    const char* name;
    int option, printed, prevent;
    bool prints;
  };
  const Case cases[] = {
      {"option off", 0, 0, 0, false},
      {"option on", 1, 0, 1, true},
      {"printed before, second prints allowed", 1, 1, 0, true},
      {"printed before, second prints prevented", 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use T131, so the mark of the case before has to be taken off, and its printed
    // state set anew.
    db_.Exec("delete from stockout_calls; update g_trade_tradelist set bStockout=0, bPrintSndBill=" +
             std::to_string(c.printed) + " where TradeID=131");
    Setting("trade_bPreventPrintTwice", c.prevent ? "1" : "0");
    LocalSetting("PrintSndBillAfterStockout", c.option);
    // With the preview on, the note goes to PrintSendBillWindow, where the handler below can
    // record it.
    LocalSetting("trade_bPrintSendBillPreview", 1);
    std::vector<std::vector<int>> previews;
    std::vector<int> templates;
    StandInWindows standIns;
    standIns.Register("PrintSendBillWindow", 1, [&](const StandInRun&, void* param) {
      const auto* request = static_cast<const SendBillPreviewRequest*>(param);
      // The request holds a pointer to the order ids, so the list itself is copied for the check
      // after the desk has closed.
      previews.push_back(*std::get<0>(request->request));
      templates.push_back(std::get<2>(request->request));
    });
    Open([&](htmlayout::CCoolWindow* w) {
      ScanOrder(w, L"T131");
      ScanGoods(w, L"B401");
      EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"出库完毕");
    });
    // Checked in all four cases: whether a note is printed must not affect the stock-out.
    EXPECT_EQ(Count("stockout_calls where TradeID=131"), "1");
    if (c.prints) {
      EXPECT_EQ(previews, (std::vector<std::vector<int>>{{131}}));
      EXPECT_EQ(templates, std::vector<int>{-1});  // the default template
    } else {
      EXPECT_TRUE(previews.empty());
    }
  }
}

// A refused stock-out prints nothing.
TEST_F(ConfirmTradeGoodsTest, NoDeliveryNoteForARefusedStockout) {
  LocalSetting("PrintSndBillAfterStockout", 1);
  // A code other than the 1 used elsewhere, to show that the refusal does not hang on one number.
  db_.Exec("update stockout_answer set Code=3, Msg='库存不足'");
  int previews = 0;
  StandInWindows standIns;
  standIns.Register("PrintSendBillWindow", 1, [&](const StandInRun&, void*) { ++previews; });
  ExpectBox(L"库存不足");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"T131");
    ScanGoods(w, L"B401");
  });
  EXPECT_EQ(previews, 0);
}

}  // namespace
}  // namespace qvtest
