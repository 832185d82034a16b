// The futures verification desk over the dti test peer with a SQLite file: the order
// scan's checks in order, the choice between an order number and a code, the code
// scan's refusals, and the finish (waybill number, batch, verification, shipping,
// printing, deadlock retry) and the split. The futures procedures are stood in for
// by selects over answer tables.
#include <soci/soci.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "platform/win/sound.h"
#include "services/bill_printer/waybill_params.h"
#include "services/money_utils/money_lists.h"
#include "services/shipping_desk/desk_sounds.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The defaults describe an order that passes the scan: status 10, company 1, not frozen, no
// refund, held by nobody. Orders 202 to 208 and 213 each depart from them in one respect to fail
// one check. 209 has two pieces and no codes, 210 has a code but no pieces, and 211 has three
// pieces but two codes. Orders 200, 212 and 240 are complete and serve the finish and split tests.
// The three drops need tables that already exist.
const char* kQhTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 10,
  OuterTradeStatus INT DEFAULT 0, LogisticID INT DEFAULT 1, PostID TEXT DEFAULT '', bFreezed INT DEFAULT 0,
  FreezeReason TEXT DEFAULT '', SndTo TEXT DEFAULT '李四', Province TEXT DEFAULT '广东省', City TEXT DEFAULT '深圳市',
  Town TEXT DEFAULT '南山区', Adr TEXT DEFAULT '科技园1号', CustomerRemark TEXT DEFAULT '', Remark TEXT DEFAULT '',
  AppendRemark TEXT DEFAULT '', RefundStatus INT DEFAULT 0, bInvoice INT DEFAULT 0, CustomerID INT DEFAULT 1,
  ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, EstimateWeight DECIMAL DEFAULT 0.5, SellSkuCount DECIMAL DEFAULT 1,
  CheckoutOperatorID INT DEFAULT 0, bPrintExpress INT DEFAULT 0);
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '期货店');
create table g_customer_customerlist(CustomerID INT, NickName TEXT);
insert into g_customer_customerlist values(1, 'buyer_qh');
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '期货仓', 10);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp, RegMailNO, bUnChkRegExp) values
  (1, '圆通快递', 'YTO', 0, '^YT[0-9]+$', 0), (2, '拼多多电子面单', 'PDD', 0, '', 1);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecName TEXT, SellCount DECIMAL, Remark TEXT DEFAULT '', bScan INT DEFAULT 0);
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName TEXT, GoodsName2 TEXT DEFAULT '', PicName TEXT DEFAULT '',
  PicUrl TEXT DEFAULT '');
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName TEXT, SpecCode TEXT DEFAULT '', SpecBarcode TEXT,
  SpecPicName TEXT DEFAULT '', SpecPicUrl TEXT DEFAULT '');
insert into g_goods_goodslist(GoodsID, GoodsName) values(1, '羽绒服'), (2, '围巾');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecBarcode) values(101, 1, 'L', 'YRF-L'), (102, 2, '灰', 'WJ-H');
create table g_goods_ucode(Ucode TEXT PRIMARY KEY, Status INT, TradeID INT, SpecID INT, bArrive INT DEFAULT 0);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);
create table qh_refuse(TradeID INT, TradeNO TEXT, Error TEXT);
create table qh_send_refuse(TradeID INT, TradeNO TEXT, Error TEXT);
create table qh_answer(Code INT, Msg TEXT);
insert into qh_answer values(0, '');
create table status_calls(RecID INTEGER PRIMARY KEY, TradeID TEXT, Code INT);

insert into g_trade_tradelist(TradeID, TradeNO, SellSkuCount, PostID) values(200, 'Q200', 3, 'YT200');
insert into g_trade_goodslist values(2001, 200, 1, 101, 'G1', '羽绒服', 'L', 3, '', 0);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U200A', 2, 200, 101), ('U200B', 2, 200, 101),
  ('U200C', 2, 200, 101), ('UVOID', 0, 200, 101), ('U1STAT', 1, 200, 101);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(202, 'Q202', 2), (203, 'Q203', 8), (213, 'Q213', 5);
insert into g_trade_tradelist(TradeID, TradeNO, LogisticID) values(204, 'Q204', 0);
insert into g_trade_tradelist(TradeID, TradeNO, OuterTradeStatus) values(205, 'Q205', 2);
insert into g_trade_tradelist(TradeID, TradeNO, bFreezed, FreezeReason) values(206, 'Q206', 1, '缺货');
insert into g_trade_tradelist(TradeID, TradeNO, CheckoutOperatorID) values(207, 'Q207', 55);
insert into g_trade_tradelist(TradeID, TradeNO, RefundStatus) values(208, 'Q208', 1);
insert into g_trade_tradelist(TradeID, TradeNO, SellSkuCount) values(209, 'Q209', 2), (210, 'Q210', 0), (211, 'Q211', 3);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U210', 2, 210, 101), ('U211A', 2, 211, 101),
  ('U211B', 2, 211, 101);
-- a single-piece order and ten like it (same SKU and company) for the batch
insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(212, 'Q212', 'YT212');
insert into g_trade_goodslist values(2121, 212, 2, 102, 'G2', '围巾', '灰', 1, '', 0);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U212', 2, 212, 102);
-- the number of this order is a code of order 200
insert into g_trade_tradelist(TradeID, TradeNO) values(231, 'U200A');
insert into g_trade_goodslist values(2311, 231, 2, 102, 'G2', '围巾', '灰', 1, '', 0);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U231', 2, 231, 102);
-- four pieces for the split
insert into g_trade_tradelist(TradeID, TradeNO, SellSkuCount) values(240, 'Q240', 4);
insert into g_trade_goodslist values(2401, 240, 1, 101, 'G1', '羽绒服', 'L', 3, '', 0),
  (2402, 240, 2, 102, 'G2', '围巾', '灰', 1, '', 0);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U240A', 2, 240, 101), ('U240B', 2, 240, 101),
  ('U240C', 2, 240, 101), ('U240D', 2, 240, 102);
-- the PDD order without waybill number
insert into g_trade_tradelist(TradeID, TradeNO, LogisticID) values(250, 'Q250', 2);
insert into g_trade_goodslist values(2501, 250, 2, 102, 'G2', '围巾', '灰', 1, '', 0);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U250', 2, 250, 102);
-- a plain company's order without number, and one holding the number "YT999"
insert into g_trade_tradelist(TradeID, TradeNO) values(251, 'Q251');
insert into g_trade_goodslist values(2511, 251, 1, 101, 'G1', '羽绒服', 'L', 1, '', 0);
insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U251', 2, 251, 101);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, TradeStatus) values(252, 'Q252', 'YT999', 8);
)";

// Ten single-piece orders 260..269 of SKU 102 and company 1, each with its code.
std::string CandidateOrders() {
  // The orders match order 212 in SKU, company and piece count, which makes them candidates for
  // its batch.
  std::string sql;
  for (int id = 260; id < 270; ++id) {
    const std::string n = std::to_string(id);
    sql += "insert into g_trade_tradelist(TradeID, TradeNO, PostID) values(" + n + ", 'Q" + n + "', 'YT" + n + "');";
    sql += "insert into g_trade_goodslist values(" + n + "1, " + n + ", 2, 102, 'G2', '围巾', '灰', 1, '', 0);";
    sql += "insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U" + n + "', 2, " + n + ", 102);";
  }
  return sql;
}

// Writes a tiny file with a RIFF and WAVE header whose last byte is the mark, so that LastSound
// can tell the sounds apart. The length field is 5, four bytes of WAVE and one of mark; the whole
// file has 13 bytes.
void WriteQhSound(const std::filesystem::path& file, unsigned char mark) {
  std::string bytes = "RIFF";
  // The braced list keeps the three zero bytes; appended as a plain C string, the text would end
  // at the first zero.
  bytes += std::string{static_cast<char>(5), 0, 0, 0};
  bytes += "WAVE";
  bytes += static_cast<char>(mark);
  // Binary mode keeps the bytes untranslated, and the temporary stream is closed at the end of the
  // statement, so the file is complete on return.
  std::ofstream(file, std::ios::binary) << bytes;
}

class TradeQhOrderConfirmTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kQhTables);
    db_.Exec(CandidateOrders());
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    WriteQhSound(dir_ / "success.wav", 'S');
    WriteQhSound(dir_ / "normal.wav", 'N');
    WriteQhSound(dir_ / "fail.wav", 'F');
    // The desk takes its sounds from the folder that holds the three files just written.
    ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(dir_.path().string()));
    // The earlier service is kept for TearDown: sounds_ is a member and must not stay installed
    // after the fixture is gone.
    previousSound_ = win::SetSoundService(&sounds_);
    // Each call becomes a row with its order and code, and RecID keeps the sequence. The pattern
    // includes the commas around the number, so that the calls with 9 and 10 are kept apart.
    RewriteWhen("TadeID, 9,", "insert into status_calls(TradeID, Code) values(:TadeID, 9)");
    RewriteWhen("TadeID, 10,", "insert into status_calls(TradeID, Code) values(:TadeID, 10)");
    // Every listed order is verified unless qh_refuse names it.
    RewriteWhen("SP_CHECKOUT_TRADE_BATCH_QH",
                "select case when r.TradeID is null then t.TradeID else 0 end as TradeID, t.TradeNO, "
                "ifnull(r.Error, '') as Error from g_trade_tradelist t left join qh_refuse r on r.TradeID=t.TradeID "
                "where instr(',' || :TradeIDs || ',', ',' || t.TradeID || ',') > 0 and :ScannerID > 0");
    // Only refused orders give a row here, so an empty result means that nothing was refused. The
    // verification above instead gives a row for each listed order, with TradeID 0 for a refused
    // one. Commas around both the list and the id make the match whole: 20 is not found in
    // ",200,231," because ",20," does not occur there.
    RewriteWhen("SP_SEND_TRADE_BATCH_QH",
                "select r.TradeNO, r.Error from qh_send_refuse r where instr(',' || :TradeIDs || ',', ',' || "
                "r.TradeID || ',') > 0 and :OperatorID > 0");
    // Returns those of the listed orders that have a refund. The comparisons on the other
    // parameters do not hold for null, so a value left null would make the refusal vanish and the
    // test of order 208 fail.
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "select TradeNO, '已退款' as ErrorMsg, TradeID from g_trade_tradelist where instr(',' || :TradeIDs "
                "|| ',', ',' || TradeID || ',') > 0 and RefundStatus > 0 and :CurrentUserID > 0 and :NeedLock >= 0 "
                "and :CheckRefund >= 0 and :CheckStatus >= 0 and :TradeStatus >= 0");
    // Only hands back its two arguments and splits nothing; the split test looks at what was
    // passed over.
    RewriteWhen("SP_SPLITE_TRADE_LEFT_QH", "select :TradeID, :OperatorID");
    // The peer knows TRUNCATE only at the very start of a statement.
    RewriteWhen("TRUNCATE TABLE tmp_trade_splite_goodsinfo", "DELETE FROM tmp_trade_splite_goodsinfo");
    // The code stays 0 in all tests here; only the message is changed, to see the server's text
    // shown.
    RewriteWhen("select @Code", "select Code from qh_answer");
    RewriteWhen("select @ErrorMsg", "select Msg from qh_answer");
    // The scan flags' upsert is the server's dialect; its bound rows are read from the trail.
    RewriteWhen("ON DUPLICATE KEY UPDATE bScan", "select 1");
    // Keeps the orders of each print run, but the template and the preview flag of the last run
    // only.
    print_.Register("TradeExpressWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const WaybillPrintParams*>(param);
      printed_.push_back(p->TradeIDs);
      printedTemplate_ = p->TemplateID;
      printedNoPreview_ = p->noPreview;
    });
  }
  // The sound service and the sound folder are set outside the fixture, so both are put back
  // before sounds_ and dir_ are destroyed.
  void TearDown() override {
    win::SetSoundService(previousSound_);
    ShippingDesk::SetDeskSoundFolderForTest(L"");
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }

  // Writes to the server's settings table, whereas LocalSetting writes to the local config
  // database. Key and value are joined in unescaped and may hold no single quote.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }
  void LocalSetting(const char* key, int value) {
    // soci::use keeps a reference, so key and value are copied into named strings that live until
    // the statement has run.
    const std::string k = key, v = std::to_string(value);
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // The step is registered first, because the modal run returns only when the window is closed.
  // Windows left over are then destroyed, so that several openings in one test do not disturb each
  // other.
  void Open(WindowStep act) {
    InWindowClosedByHandle("TradeQhOrderConfirmWindow", std::move(act));
    RunWindowModalByName("TradeQhOrderConfirmWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // Acts like a scanner: fills the field and presses Return. The handling of the scan, up to
  // verification and printing, is done when this returns, so tests check its results on the next
  // line. A failed ASSERT leaves only this helper.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    const element e = Find(w, field);
    ASSERT_TRUE(e) << qv::WideToUtf8(field);
    ASSERT_TRUE(in::SetEditValue(e, text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  static void ScanOrder(htmlayout::CCoolWindow* w, const std::wstring& t) { Enter(w, L"#edt_tradeno", t); }
  static void ScanCode(htmlayout::CCoolWindow* w, const std::wstring& t) { Enter(w, L"#edt_scanno", t); }
  static std::wstring Ctrl(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L""); }
  // Gives one entry per code row in list order, such as U200A=未扫描. Rows without the data-Ucode
  // attribute are skipped.
  static std::vector<std::wstring> Statuses(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& r : Find(w, L"#tab_goods_list").select_all(L":root > tr[data-Ucode]"))
      out.push_back(r.get_attribute(L"data-Ucode", L"") + L"=" + GetElemText(r, "[field=CheckStatus]"));
    return out;
  }
  static std::size_t Runs(const StandInWindows& w, const std::string& name) {
    std::size_t n = 0;
    // The comparison adds 0 or 1 for each recorded run.
    for (const StandInRun& r : w.Runs()) n += r.name == name;
    return n;
  }
  // Cuts the name off each name=value entry. An entry without an equals sign is kept whole, since
  // npos + 1 wraps to 0.
  static std::vector<std::string> Bound(const DtiRequest& r) {
    std::vector<std::string> out;
    for (const std::string& v : Values(r)) out.push_back(v.substr(v.find('=') + 1));
    return out;
  }
  // Gives the last byte of the last sound played: S, N or F as written in SetUp, or 0 for silence.
  // Tests clear the recorder first when they want the sound of a single step.
  char LastSound() const {
    return sounds_.played.empty() ? 0 : static_cast<char>(sounds_.played.back().bytes.back());
  }
  // Tests queue these boxes ahead of the steps that raise them, in the order in which they will
  // appear.
  void ExpectBox(const std::wstring& text) { boxes_.ExpectMessageBox(win::IDOK).Text(text); }
  // Gives the id list of the last verification call since the given place in the trail, or an
  // empty string if none was sent. The list is the first bound value.
  std::string Checked(std::size_t from) {
    const DtiRequest r = LastSince(from, "SP_CHECKOUT_TRADE_BATCH_QH");
    return r.sql.empty() ? std::string() : Bound(r).at(0);
  }
  // Called before Open, so that the window finds the switch already stored.
  void TurnOnAutoPrint() {
    LocalSetting("qh_tradegoodscheck_printexpress_auto", 1);
  }

  TempDir dir_;
  win::RecordingSoundService sounds_;
  win::SoundService* previousSound_ = nullptr;
  StandInWindows print_;
  std::vector<std::vector<int>> printed_;
  int printedTemplate_ = 0, printedNoPreview_ = 0;
};

// ---- order scan ----

TEST_F(TradeQhOrderConfirmTest, OrderChecksRefuseInOrderWithTheirSounds) {
  // All cases are scanned in one window, one after the other. U211A is a code of order 211, where
  // three pieces stand against two codes. Order 204 is the one refusal without a sound.
  struct Case {
    const wchar_t* typed;
    std::wstring message;
    bool sound;
  } cases[] = {
      {L" \t", L"输入不能为空", true},
      {L"NOPE", L"订单不存在 NOPE", true},
      {L"UVOID", L"订单不存在 UVOID", true},  // an invalidated code finds nothing
      {L"Q202", L"订单尚未通过审核 Q202", true},
      {L"Q203", L"订单已发货Q203", true},
      {L"Q213", L"订单状态有误 Q213", true},
      {L"Q204", L"订单未设置物流物流公司 Q204", false},
      {L"Q205", L"订单已验货 Q205", true},
      {L"Q206", L"订单已被冻结, 冻结原因: 缺货", true},
      {L"Q207", L"订单签出状态有误：订单已被其他员工签出！Q207", true},
      {L"Q208", L"订单已退款或用户已申请退款 Q208", true},
      {L"Q209", L"订单待验货唯一码数目为零，请检查后重试！", true},
      {L"Q210", L"订单货品数目为零，请检查后重试！", true},
      {L"U211A", L"订单待验货唯一码数目与订单货品数目不符，请检查后重试！", true},
  };
  // The boxes are queued before the window opens, because the modal run leaves no chance to do it
  // between two openings of a box by the same scan loop.
  for (const Case& c : cases) ExpectBox(c.message);
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.typed));
      // Cleared for each scan, so that a silent refusal is not hidden by the sound of the one
      // before.
      sounds_.played.clear();
      ScanOrder(w, c.typed);
      EXPECT_EQ(Ctrl(w, "#txt_tradeerror"), c.message);
      EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), L"red");
      EXPECT_EQ(LastSound(), c.sound ? 'F' : 0);
      // A refused scan must not leave an order loaded, and without one the split stays disabled.
      EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
      EXPECT_TRUE(Find(w, L"#btn_splite").get_state(htmlayout::STATE_DISABLED));
    }
  });
  // None of the refused scans may write a log line; an accepted one does, as the next test shows.
  EXPECT_EQ(QueryText("select count(1) from g_trade_log"), "0");
}

// A code finds its order and loads it, but does not count as scanned: U200B is still 未扫描 and the
// count is 0. The list holds the three codes with Status 2; UVOID with 0 and U1STAT with 1 belong
// to the same order and are left out.
TEST_F(TradeQhOrderConfirmTest, ScanningACodeLoadsItsOrderWithOneRowPerCode) {
  // The invoice flag adds 有发票 to the message line that is checked below.
  db_.Exec("update g_trade_tradelist set bInvoice=1 where TradeID=200");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"U200B");
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"200");
    EXPECT_EQ(Ctrl(w, "#txt_tradeerror"), L"唯一码：U200B 有发票 订单编号：Q200 物流公司：圆通快递");
    EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), L"blue");
    EXPECT_EQ(LastSound(), 'N');
    EXPECT_EQ(Ctrl(w, "#edt_shop_shoplist"), L"期货店");
    // The stored 0.5 is shown with four decimals.
    EXPECT_EQ(Ctrl(w, "#edt_estimateweight"), L"0.5000");
    EXPECT_EQ(Ctrl(w, "#txt_goodscount"), L"3");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"0");
    EXPECT_EQ(Statuses(w), (std::vector<std::wstring>{L"U200A=未扫描", L"U200B=未扫描", L"U200C=未扫描"}));
    EXPECT_FALSE(Find(w, L"#btn_splite").get_state(htmlayout::STATE_DISABLED));
    // The focus has moved to the code field, so the next scan lands there without a click.
    EXPECT_TRUE(Find(w, L"#edt_scanno").get_state(htmlayout::STATE_FOCUS));
  });
  EXPECT_EQ(QueryText("select TradeID || ':' || OperatorID || ':' || LogDetail from g_trade_log"),
            "200:9:验货使用: U200B 扫描订单");
}

TEST_F(TradeQhOrderConfirmTest, ChoiceBetweenANumberAndACodeLoadsThePickOrNothing) {
  StandInWindows lists;
  int pick = 0;
  std::string key;
  std::wstring filter;
  lists.Register("MoneyCommonDetailWindow", 2, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<const json::value*>(param);
    key = qv::WideToUtf8(m->get_item("sqlname").get(L""));
    filter = m->get_item("sqlwhere").get(L"");
    // The callback travels as a number in the item cb; calling it with an order id does what a
    // choice in the list would do.
    if (pick > 0)
      MoneyUtils::CallDrillDownCallback(m->get_item("cb").get(0), pick, nullptr, nullptr);
  });
  ExpectBox(L"已取消选择订单");
  ExpectBox(L"该唯一码不属于当前订单:U231");
  Open([&](htmlayout::CCoolWindow* w) {
    pick = 231;
    ScanOrder(w, L"U200A");
    EXPECT_EQ(key, "trade_qh_choose_tradeno");
    EXPECT_EQ(filter, L"U200A");
    // The pick decides: order 231 is loaded, not order 200, which owns the code.
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"231");
    EXPECT_EQ(Statuses(w), (std::vector<std::wstring>{L"U231=未扫描"}));
    // Closed without a pick: the earlier pick is not taken again.
    pick = 0;
    ScanOrder(w, L"U200A");
    EXPECT_EQ(Ctrl(w, "#txt_tradeerror"), L"已取消选择订单");
    // The refused scan leaves the list of 231 on screen, but nothing is scanned against it.
    ScanCode(w, L"U231");
    EXPECT_EQ(Statuses(w), (std::vector<std::wstring>{L"U231=未扫描"}));
  });
  // Both scans asked, but only the first, which ended in a pick, wrote a log line.
  EXPECT_EQ(Runs(lists, "MoneyCommonDetailWindow"), 2u);
  EXPECT_EQ(QueryText("select count(1) from g_trade_log"), "1");
}

// ---- code scan ----

TEST_F(TradeQhOrderConfirmTest, CodeScanRefusalsThenTheLastCodeFinishes) {
  // The refusals stand in the order of the scans below. The first is for a code scanned with no
  // order loaded, the last for U200A scanned twice.
  ExpectBox(L"请先扫描订单");
  ExpectBox(L"该唯一码不存在:NOCODE");
  ExpectBox(L"该唯一码状态不是待验货:U1STAT");
  ExpectBox(L"该唯一码不属于当前订单:U212");
  ExpectBox(L"不包含该唯一码:U200X");
  ExpectBox(L"该唯一码已扫描");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanCode(w, L"U200A");
    ScanOrder(w, L"Q200");
    // Added after the order was loaded: the code has the right status and belongs to 200, but the
    // list on screen does not have it. That gives a refusal of its own, different from the one for
    // a foreign code such as U212.
    db_.Exec("insert into g_goods_ucode(Ucode, Status, TradeID, SpecID) values('U200X', 2, 200, 101)");
    for (const wchar_t* code : {L"NOCODE", L"U1STAT", L"U212", L"U200X"}) {
      sounds_.played.clear();
      ScanCode(w, code);
      EXPECT_EQ(LastSound(), 'F') << qv::WideToUtf8(code);
    }
    ScanCode(w, L"U200A");
    // The second scan of U200A brings a box but no sound, and the count stays at 1.
    sounds_.played.clear();
    ScanCode(w, L"U200A");
    EXPECT_EQ(LastSound(), 0);
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"1");
    // Codes may come in any order, here A, C and then B. With two of three scanned, nothing is
    // sent to verification yet.
    ScanCode(w, L"U200C");
    EXPECT_EQ(Statuses(w), (std::vector<std::wstring>{L"U200A=已扫描", L"U200B=未扫描", L"U200C=已扫描"}));
    EXPECT_EQ(SentSince(0, "SP_CHECKOUT_TRADE_BATCH_QH"), 0u);
    ScanCode(w, L"U200B");  // the last one: verified at once
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"验货完毕");
    EXPECT_EQ(LastSound(), 'S');
    // The finish unloads the order and sets the count back, ready for the next order.
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"0");
  });
  EXPECT_EQ(Checked(0), "200");
  // Both calls were made for the order, 9 before 10.
  EXPECT_EQ(QueryText("select group_concat(TradeID || '/' || Code) from status_calls"), "200/9,200/10");
  // One bound row per code row: the goods line and its scanned flag.
  const DtiRequest flags = LastSince(0, "INSERT INTO g_trade_goodslist");
  EXPECT_NE(flags.sql.find(" ON DUPLICATE KEY UPDATE bScan=VALUES(bScan)"), std::string::npos) << flags.sql;
  EXPECT_EQ(flags.sql.find("2001"), std::string::npos) << flags.sql;
  // The order has one goods line, 2001, with three codes, so the pair of line and flag is bound
  // three times. The line's id travels as a value and must not appear in the statement text.
  EXPECT_EQ(Bound(flags), (std::vector<std::string>{"2001", "1", "2001", "1", "2001", "1"}));
}

// The scanned count is kept between scans: an order loaded again starts it from zero,
// so the finish still waits for its last code.
TEST_F(TradeQhOrderConfirmTest, AnOrderLoadedAgainCountsItsCodesFromZero) {
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q200");
    ScanCode(w, L"U200A");
    // Scanning the same order again renews the list and the count, so U200A is accepted a second
    // time and not refused as already scanned.
    ScanOrder(w, L"Q200");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"0");
    ScanCode(w, L"U200A");
    ScanCode(w, L"U200C");
    EXPECT_EQ(Ctrl(w, "#txt_scan_goodscount"), L"2");
    // One scan before the reload and two after it make three, as many as the order has pieces. A
    // count that ran on would verify here with U200B still unscanned.
    EXPECT_EQ(SentSince(0, "SP_CHECKOUT_TRADE_BATCH_QH"), 0u);
    ScanCode(w, L"U200B");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"验货完毕");
  });
  EXPECT_EQ(Checked(0), "200");
}

// With one of four codes scanned, the first button lists the other three as barcode and code, and
// the save button brings only a message. Answering that message with OK does not verify the order.
TEST_F(TradeQhOrderConfirmTest, UnscannedListAndConfirmWithRowsLeft) {
  StandInWindows lists;
  std::vector<std::wstring> rows;
  std::wstring title;
  lists.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* report = static_cast<const CErrorList*>(param);
    title = report->Title;
    rows = report->Rows;
  });
  ExpectBox(L"请确认是否校验完毕!");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q240");
    ScanCode(w, L"U240B");
    in::Click(Find(w, L"#btn_need_confirm"));
    in::Click(Find(w, L".btn_save"));
  });
  EXPECT_EQ(title, L"未扫描货品列表");
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"YRF-L***U240A", L"YRF-L***U240C", L"WJ-H***U240D"}));
  EXPECT_EQ(SentSince(0, "SP_CHECKOUT_TRADE_BATCH_QH"), 0u);
}

// ---- finish ----

TEST_F(TradeQhOrderConfirmTest, WaybillNumberStep) {
  // With this setting the finish asks for a waybill number when the order has none.
  Setting("trade_bSendGoodsNeedPostID", "1");
  TurnOnAutoPrint();
  StandInWindows input;
  json::value answer;
  int inputResult = 1;
  // The handler reads answer and inputResult by reference when the dialog opens, so a later step
  // changes the reply by assigning answer beforehand.
  input.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    EXPECT_EQ(m->get_item("type").get(0), 5);
    for (const char* k : {"PostID", "bForce"}) m->set_item(k, answer.get_item(k));
    input.SetResult("TradeInputWindow", inputResult);
  });
  // Builds the map that the dialog would fill in: the number, and whether the user forces it.
  auto number = [](const wchar_t* id, int force) {
    json::value v = json::value::make_map();
    v.set_item("PostID", json::value(id));
    v.set_item("bForce", json::value(force));
    return v;
  };
  ExpectBox(L"热敏物流单号为空，请在期货订单管理界面获取单号后重试！");
  ExpectBox(L"物流单号格式不正确！");
  ExpectBox(L"物流单号YT999重复！");
  Open([&](htmlayout::CCoolWindow* w) {
    // An electronic company's number cannot be typed: nothing is verified.
    ScanOrder(w, L"Q250");
    // Company 2 is an e-waybill company, so the dialog is not even opened and the first expected
    // box appears instead.
    ScanCode(w, L"U250");
    EXPECT_EQ(SentSince(0, "SP_CHECKOUT_TRADE_BATCH_QH"), 0u);
    EXPECT_EQ(Runs(input, "TradeInputWindow"), 0u);
    ScanOrder(w, L"Q251");
    // Set before the scan, because U251 is the only code of its order: scanning it starts the
    // finish, which opens the dialog at once. BAD-1 does not fit the pattern ^YT[0-9]+$.
    answer = number(L"BAD-1", 0);
    ScanCode(w, L"U251");
    // YT999 fits the pattern but is held by order 252, whose status 8 does not free the number.
    // The code is already scanned, so the save button is enough to start the finish again.
    answer = number(L"YT999", 0);
    in::Click(Find(w, L".btn_save"));
    EXPECT_EQ(SentSince(0, "SP_CHECKOUT_TRADE_BATCH_QH"), 0u);
    // Forced: neither format nor duplicates are checked.
    answer = number(L"BAD-1", 1);
    in::Click(Find(w, L".btn_save"));
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"验货完毕");
  });
  // The forced number is stored and logged; the old number in the log text is empty, since the
  // order had none.
  EXPECT_EQ(QueryText("select PostID from g_trade_tradelist where TradeID=251"), "BAD-1");
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID=251 and LogDetail like '物流单号%'"),
            "物流单号从：改为：BAD-1");
  EXPECT_EQ(Checked(0), "251");
  // Printing ran once, for the attempt that passed, with template -1 and without a preview.
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0], (std::vector<int>{251}));
  EXPECT_EQ(printedTemplate_, -1);
  EXPECT_EQ(printedNoPreview_, 1);
}

// Cancelling the dialog is not a refusal, even with the setting on: the order is verified, its
// number stays empty, and the dialog is not shown a second time.
TEST_F(TradeQhOrderConfirmTest, CancelledNumberDialogGoesOnWithoutANumber) {
  Setting("trade_bSendGoodsNeedPostID", "1");
  TurnOnAutoPrint();
  StandInWindows input;
  // Registered without a handler, so nothing is typed, and the result 2 stands for cancelling.
  input.Register("TradeInputWindow", 2);
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q251");
    ScanCode(w, L"U251");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"验货完毕");
  });
  EXPECT_EQ(Runs(input, "TradeInputWindow"), 1u);
  EXPECT_EQ(QueryText("select PostID from g_trade_tradelist where TradeID=251"), "");
  EXPECT_EQ(Checked(0), "251");
}

// The batch count includes the scanned order: 5 gives 212 and four more. Among the orders with SKU
// 102, 250 is left out for its company 2 and 240 for its four pieces. With 300 allowed, the twelve
// matching orders are all taken, while 301 and 0 fall outside the range from 1 to 300.
TEST_F(TradeQhOrderConfirmTest, BatchOfSinglePieceOrders) {
  TurnOnAutoPrint();
  struct Case {
    const wchar_t* n;
    const char* checked;  // empty: refused before verification
    const wchar_t* refusal;
  } cases[] = {
      {L"301", "", L"批量打印数量不能超过300单！"},
      {L"0", "", L"请输入批量打印数量"},
      {L"5", "212,231,260,261,262", nullptr},  // 231 is one of SKU and company too
      {L"300", "212,231,260,261,262,263,264,265,266,267,268,269", nullptr},
  };
  for (const Case& c : cases)
    if (c.refusal) ExpectBox(c.refusal);
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.n));
    printed_.clear();
    // Requests are counted from here, so that Checked does not find the call of an earlier case.
    const std::size_t at = RequestCount();
    Open([&](htmlayout::CCoolWindow* w) {
      // The batch switch is off whenever the window opens, so each case has to click it before the
      // scan.
      ASSERT_TRUE(in::Click(Find(w, L"#print_express_batch")));
      ASSERT_TRUE(in::SetEditValue(Find(w, L"#edt_printnum"), c.n));
      ScanOrder(w, L"Q212");
      ScanCode(w, L"U212");
      if (c.refusal) {
        EXPECT_EQ(Ctrl(w, "#txt_goodserror"), c.refusal);
      }
    });
    // For a refused count no call was sent, and Checked gives the empty string.
    EXPECT_EQ(Checked(at), c.checked);
    if (!c.refusal) {
      // The limit is a bound value.
      const DtiRequest q = LastSince(at, "tt.sellskucount=1");
      EXPECT_NE(q.sql.find("limit :n"), std::string::npos) << q.sql;
      ASSERT_EQ(printed_.size(), 1u);
      // The orders printed are the ones verified, in the same sequence.
      EXPECT_EQ(JoinIntsA(",", printed_[0]), c.checked);
      // Orders verified without scanning have their lines marked scanned.
      EXPECT_EQ(QueryText("select bScan from g_trade_goodslist where RecID=2601"), "1");
    }
  }
  // A two-piece order is verified alone, batch or not.
  const std::size_t at = RequestCount();
  // Four codes have to be scanned before the finish starts, and the batch count of 5 then has no
  // effect.
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#print_express_batch")));
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edt_printnum"), L"5"));
    ScanOrder(w, L"Q240");
    for (const wchar_t* code : {L"U240A", L"U240B", L"U240C", L"U240D"}) ScanCode(w, code);
  });
  EXPECT_EQ(Checked(at), "240");
}

// A single refused order is told in a message box with the server's text, and the list window is
// not used, so titles stays empty to the end. qh_answer keeps Code 0 throughout: the refusal is
// recognised by the returned row.
TEST_F(TradeQhOrderConfirmTest, RefusalsOfVerificationAndShipping) {
  StandInWindows lists;
  std::vector<std::wstring> titles;
  lists.Register("InvalidListWindow", 1, [&](const StandInRun&, void* param) {
    titles.push_back(static_cast<const InvalidListParams*>(param)->title);
  });
  // One refused order: the server's own text, the order stays loaded.
  db_.Exec("insert into qh_refuse values(200, 'Q200', '状态不对'); update qh_answer set Msg='订单已被他人验货'");
  ExpectBox(L"订单已被他人验货");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q200");
    for (const wchar_t* code : {L"U200A", L"U200B", L"U200C"}) ScanCode(w, code);
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"订单已被他人验货");
    EXPECT_EQ(LastSound(), 'F');
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"200");
  });
  // Only call 9 was made; after the refusal the finish does not get as far as call 10.
  EXPECT_EQ(QueryText("select group_concat(Code) from status_calls"), "9");
  // Automatic shipping: "发货完毕"; one refused shipment keeps the order.
  db_.Exec("delete from qh_refuse; delete from status_calls");
  // Shipping now follows the verification within the same finish, and the closing text changes
  // from 验货完毕 to 发货完毕.
  Setting("trade_qh_bSendGoodsAuto", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q212");
    ScanCode(w, L"U212");
    EXPECT_EQ(Ctrl(w, "#txt_goodserror"), L"发货完毕");
  });
  EXPECT_EQ(LastSince(0, "SP_SEND_TRADE_BATCH_QH").sql.empty(), false);
  // The shipping call gets the order that was just verified as its first bound value.
  EXPECT_EQ(Bound(LastSince(0, "SP_SEND_TRADE_BATCH_QH")).at(0), "212");
  // Order 212 passes the verification again and is refused only at shipping; Msg now carries the
  // text for that step.
  db_.Exec("insert into qh_send_refuse values(212, 'Q212', '已发货'); update qh_answer set Msg='发货失败了'");
  ExpectBox(L"发货失败了");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q212");
    ScanCode(w, L"U212");
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"212");
  });
  EXPECT_TRUE(titles.empty());
}

// Five orders go into the batch: 212, 231, 260, 261 and 262. Two of them are refused, and more
// than one refusal goes to a list window that gives each order's own reason. The remaining three
// go on to printing.
TEST_F(TradeQhOrderConfirmTest, SeveralRefusalsAreListedAndTheRestGoesOn) {
  TurnOnAutoPrint();
  StandInWindows lists;
  std::vector<std::wstring> titles;
  TradeErrorRows listed;
  lists.Register("InvalidListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<const InvalidListParams*>(param);
    titles.push_back(p->title);
    listed = p->rows;
    EXPECT_EQ(p->captions, (std::vector<std::wstring>{L"订单编号", L"验货失败原因"}));
  });
  db_.Exec("insert into qh_refuse values(260, 'Q260', '已冻结'), (261, 'Q261', '已退款')");
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#print_express_batch")));
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edt_printnum"), L"5"));
    ScanOrder(w, L"Q212");
    ScanCode(w, L"U212");
    EXPECT_EQ(Ctrl(w, "#trade_num"), L"准备打印物流单数量：3");
    // The scanned order itself passed, so the desk is cleared although others in its batch were
    // refused.
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"");
  });
  EXPECT_EQ(titles, (std::vector<std::wstring>{L"批量期货订单发货未成功订单"}));
  EXPECT_EQ(listed, (TradeErrorRows{{L"Q260", L"已冻结"}, {L"Q261", L"已退款"}}));
  // Refused orders are neither marked nor printed.
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0], (std::vector<int>{212, 231, 262}));
  // Unlike in a finish without refusals, call 10 is not made here.
  EXPECT_EQ(QueryText("select group_concat(Code) from status_calls"), "9");
  EXPECT_EQ(QueryText("select bScan from g_trade_goodslist where RecID=2621"), "0");
}

// The clock is replaced, and a second thread moves it on: the test's own thread is busy inside the
// window while the finish runs and could not advance the time for a wait there.
TEST_F(TradeQhOrderConfirmTest, DeadlockRetriesTheWholeFinishOnce) {
  win::FakeClock clock;
  win::ScopedClock scoped(&clock);
  struct Ticker {
    // Members are initialised in the order of declaration, so the thread, declared last, starts
    // only when clock and done are ready.
    win::FakeClock& clock;
    std::atomic<bool> done{false};
    std::thread thread{[this] {
      while (!done) {
        clock.Advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }};
    // The thread is stopped and joined before done is destroyed. The clock outlives it too,
    // because ticker is declared after the clock and therefore destroyed first.
    ~Ticker() {
      done = true;
      thread.join();
    }
  } ticker{clock};
  // With one deadlock the second attempt succeeds and unloads the order. With two the retry is
  // used up: an error box appears, the failure sound is played and the order stays loaded. Either
  // way the verification is sent twice, never a third time.
  for (int deadlocks : {1, 2}) {
    SCOPED_TRACE(deadlocks);
    db_.Exec("delete from status_calls");
    if (deadlocks == 2) boxes_.ExpectMessageBox(win::IDOK);
    DeadlockWhen("SP_CHECKOUT_TRADE_BATCH_QH", deadlocks);
    Open([&](htmlayout::CCoolWindow* w) {
      ScanOrder(w, L"Q212");
      // Taken after the order scan, so that only the requests of the finish are counted.
      const std::size_t at = RequestCount();
      ScanCode(w, L"U212");
      EXPECT_EQ(SentSince(at, "SP_CHECKOUT_TRADE_BATCH_QH"), 2u);
      EXPECT_EQ(SentSince(at, "tl.PostID,tl.LogisticID"), 2u);  // everything read again
      EXPECT_EQ(Ctrl(w, "#txt_tradeid"), deadlocks == 1 ? L"" : L"212");
      EXPECT_EQ(LastSound(), deadlocks == 1 ? 'S' : 'F');
    });
  }
  ASSERT_FALSE(boxes_.Boxes().empty());
  // After the last attempt the server's own deadlock text reaches the user.
  EXPECT_NE(boxes_.Boxes().back().text.find(L"Deadlock found"), std::wstring::npos);
}

// ---- split ----

TEST_F(TradeQhOrderConfirmTest, SplitMovesTheUnscannedRows) {
  // The first box answers the click with nothing scanned, the second the click after one scan.
  ExpectBox(L"订单已扫描货品数量为零，不需要拆分！");
  ExpectBox(L"拆分成功");
  Open([&](htmlayout::CCoolWindow* w) {
    ScanOrder(w, L"Q240");
    in::Click(Find(w, L"#btn_splite"));
    EXPECT_EQ(SentSince(0, "SP_SPLITE_TRADE_LEFT_QH"), 0u);
    ScanCode(w, L"U240B");
    in::Click(Find(w, L"#btn_splite"));
    EXPECT_EQ(Statuses(w), (std::vector<std::wstring>{L"U240B=已扫描"}));
    EXPECT_EQ(Ctrl(w, "#txt_goodscount"), L"1");
    // The one remaining piece is scanned, so nothing is left to split off.
    EXPECT_TRUE(Find(w, L"#btn_splite").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(Ctrl(w, "#txt_tradeid"), L"240");  // the switch to confirm at once is off
  });
  EXPECT_EQ(QueryText("select group_concat(GoodsRecID || ':' || Ucode) from tmp_trade_splite_goodsinfo"),
            "2401:U240A,2401:U240C,2402:U240D");
  const DtiRequest call = LastSince(0, "SP_SPLITE_TRADE_LEFT_QH");
  // The procedure gets only the order and the user; the codes to move are in the table read above.
  EXPECT_EQ(Bound(call), (std::vector<std::string>{"240", "9"}));
}

// A display switch that is off puts an attribute on the body, and turning the switch on removes it
// at once. The second opening then shows which choices were stored.
TEST_F(TradeQhOrderConfirmTest, SwitchesAreStoredUnderTheirKeys) {
  Open([&](htmlayout::CCoolWindow* w) {
    const element body = w->root().find_first(L"body");
    // On the first opening none of these switches has been turned on, so all five attributes are
    // present.
    for (const wchar_t* a : {L"nocustomerremark", L"noremark", L"noappendremark", L"nopic", L"noprintnum"})
      EXPECT_TRUE(body.get_attribute(a)) << qv::WideToUtf8(a);
    in::Click(Find(w, L"#open_remark"));
    in::Click(Find(w, L"#goods_clear"));
    in::Click(Find(w, L"#print_express_batch"));
    EXPECT_FALSE(body.get_attribute(L"noremark"));
    EXPECT_FALSE(body.get_attribute(L"noprintnum"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(GetCtrlBool(w, "#open_remark"));
    EXPECT_TRUE(GetCtrlBool(w, "#goods_clear"));
    EXPECT_FALSE(GetCtrlBool(w, "#print_express_batch"));  // off at every opening
    EXPECT_FALSE(w->root().find_first(L"body").get_attribute(L"noremark"));
    // With the clearing switch on, a finished order leaves an empty list.
    ScanOrder(w, L"Q212");
    ScanCode(w, L"U212");
    EXPECT_TRUE(Statuses(w).empty());
  });
}

}  // namespace
}  // namespace qvtest
