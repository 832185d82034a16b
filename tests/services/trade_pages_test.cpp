// Customer phone with its view log, unique codes in bound batches, the futures lock
// check, platform order pages through a recording opener, and the custom search
// dialog, on a SQLite copy of their tables with the windows stood in.
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/shell.h"
#include "services/trade_utils/trade_pages.h"
#include "support/stand_in_windows.h"
#include "support/win_fixture.h"
#include "tests/services/export_fixture.h"

namespace {

// A missing code reads as -1000, which no expectation uses, so an answer without the item cannot
// pass for success with code 0.
int Code(const TradeOpResult& r) { return r.get_item("code").get(-1000); }
std::wstring Msg(const TradeOpResult& r) { return r.get_item("msg").to_string(); }

class TradePagesTest : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    // The base's order table is replaced by one with the columns these calls read. Attaching a
    // second in-memory database under the name quorv_dict lets statements that name
    // quorv_dict.g_cfg_sys run on SQLite, beside the plain g_cfg_sys of the main database.
    db_.Exec(R"(
      drop table g_trade_tradelist;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO2 VARCHAR(255), ShopID INT,
                                     CheckoutOperatorID INT);
      create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopType INT);
      attach database ':memory:' as quorv_dict;
      create table quorv_dict.g_cfg_sys(CfgKey VARCHAR(255), CfgValue VARCHAR(255));
      create table g_goods_ucode(SpecID INT, Ucode VARCHAR(255), Status INT);
      create table g_goods_ucode_log(Ucode VARCHAR(255), OperatorID INT, LogDetail TEXT);
      create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, modual VARCHAR(255),
                                   Tel VARCHAR(255), Uid INT);
    )");
    // The session's user on the server.
    sqlite3_create_function(
        db_.handle(), "FN_CUR_USER_ID", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 7); }, nullptr, nullptr);
    LogIn(7);
    owner = cls.Create();
    previousOpener = win::SetUrlOpener(&opener);
  }
  void TearDown() override {
    win::SetUrlOpener(previousOpener);
    standIns.reset();
    ServicesWindowTest::TearDown();
  }

  // The set is created on first use, so a test that registers nothing meets the real windows.
  // onCreate receives the raw window parameter, and whatever it captures by reference must still
  // be alive when the window is opened.
  void StandIn(const std::string& name, int result, std::function<void(void*)> onCreate) {
    if (!standIns) standIns = std::make_unique<qvtest::StandInWindows>();
    standIns->Register(name, result, [onCreate](const qvtest::StandInRun&, void* param) { onCreate(param); });
  }
  void ExpectBox(const std::wstring& text) {
    boxes_.ExpectMessageBox(win::IDOK).Owner(owner).Caption(L"雀洛管理系统").Text(text).Buttons(win::MB_OK);
  }
  std::size_t RequestsHolding(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& r : Requests()) n += r.sql.find(part) != std::string::npos;
    return n;
  }

  qvtest::ScriptedWindowClass cls;
  win::HWND owner = nullptr;
  win::RecordingUrlOpener opener;
  win::UrlOpener* previousOpener = nullptr;
  std::unique_ptr<qvtest::StandInWindows> standIns;
};

TEST_F(TradePagesTest, PhoneIsShownOnlyAfterItsViewIsLogged) {
  std::wstring given;
  StandIn("FeedBackWindow", 1, [&](void* param) {
    given = static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL);
  });
  TradeUtils::ShowCustomerPhone(owner, L"138-1003'1676");
  EXPECT_EQ(given,
            L"{\"title\":\"右键查看电话号\",\"hint\":\"客户电话号为:\",\"default\":\"138-1003'1676\",\"feedback\":\"\","
            L"\"nTextArea\":0,\"tip\":\"\"}");
  // The query has no WHERE, so it relies on the first call having written the only row: module,
  // number with its quote intact, user, and 1 for a filled time.
  EXPECT_EQ(QueryText("select modual||'|'||Tel||'|'||Uid||'|'||(CreateTime is not null) from g_sys_seetellog"),
            "右键查看电话号|138-1003'1676|7|1");

  // Without its log line the number stays hidden; the error is shown without owner.
  given.clear();
  FailWhen("g_sys_seetellog");
  boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr).Caption(L"雀洛管理系统").Text(L"Table doesn't exist");
  TradeUtils::ShowCustomerPhone(owner, L"13900000000");
  // Still empty after the clear: the window was never created, which holds only while the insert
  // comes before the dialog.
  EXPECT_EQ(given, L"");
}

TEST_F(TradePagesTest, UniqueCodesAreBoundAndBatchedInOneTransaction) {
  // U1 exists under SKU 1 and SKU 2. The log insert selects from this table, so it writes a line
  // per matching row: U1, U'2 and U1 again, three lines from the four codes given, and nothing for
  // U9.
  db_.Exec(R"(insert into g_goods_ucode values (1, 'U1', 1), (1, 'U''2', 1), (1, 'U3', 3), (2, 'U1', 1);)");
  // A quote is just a character of the code; a code given twice counts once; U9 has no row.
  TradeUtils::WriteUcodeLog({L"U1", L"U'2", L"U9", L"U1"}, L"打印唯一码", owner);
  EXPECT_EQ(QueryText("select group_concat(r, ' ') from (select Ucode||':'||OperatorID||':'||LogDetail r "
                      "from g_goods_ucode_log order by rowid)"),
            "U1:7:打印唯一码 U'2:7:打印唯一码 U1:7:打印唯一码");
  TradeUtils::SetUcodeStatus({L"U'2", L"U1"}, kUcodeToInspect, owner);
  EXPECT_EQ(QueryText("select group_concat(r, ' ') from (select Ucode||'='||Status r from g_goods_ucode "
                      "order by rowid)"),
            "U1=2 U'2=2 U3=3 U1=2");
  const auto requests = Requests();
  ASSERT_GE(requests.size(), 6u);
  // The last six requests are START TRANSACTION, INSERT, COMMIT, START TRANSACTION, UPDATE,
  // COMMIT, so 5 from the end is the insert and 2 from the end the update. This counts on
  // QueryText adding no request.
  const auto& log = requests[requests.size() - 5];
  EXPECT_EQ(log.sql,
            "INSERT INTO g_goods_ucode_log(Ucode, OperatorID, LogDetail) SELECT Ucode, IFNULL(FN_CUR_USER_ID(), 0), ? "
            "FROM g_goods_ucode WHERE Ucode IN (?,?,?)");
  // The log text is bound first because its placeholder stands in the SELECT list, ahead of the IN
  // list. The second U1 is dropped and the others keep their order.
  EXPECT_EQ(log.UseTexts(), (std::vector<std::string>{"=1:打印唯一码", "=1:U1", "=1:U'2", "=1:U9"}));
  const auto& status = requests[requests.size() - 2];
  EXPECT_EQ(status.sql, "UPDATE g_goods_ucode SET Status=? WHERE Ucode IN (?,?)");
  EXPECT_EQ(status.UseTexts(), (std::vector<std::string>{"=3:2", "=1:U'2", "=1:U1"}));

  // Empty lists send nothing and show nothing.
  const std::size_t before = RequestCount();
  TradeUtils::WriteUcodeLog({}, L"批量作废唯一码", owner);
  TradeUtils::SetUcodeStatus({}, kUcodeVoid, owner);
  EXPECT_EQ(RequestCount(), before);

  // 2,500 codes: three statements of 1,000, 1,000 and 500 codes in one transaction.
  std::vector<std::wstring> many;
  for (int i = 0; i < 2500; ++i) many.push_back(L"Q" + std::to_wstring(i));
  // The only code with a row sits last, in the third batch, so U3 going from 3 to 0 below shows
  // that the short final batch ran as well.
  many[2499] = L"U3";
  TradeUtils::SetUcodeStatus(many, kUcodeVoid, owner);
  std::vector<std::string> sqls;
  std::vector<std::size_t> uses;
  for (std::size_t i = before; i < RequestCount(); ++i) {
    // Twenty characters are exactly UPDATE g_goods_ucode; the cut drops the long placeholder list.
    sqls.push_back(Requests()[i].sql.substr(0, 20));
    uses.push_back(Requests()[i].UseTexts().size());
  }
  EXPECT_EQ(sqls, (std::vector<std::string>{"START TRANSACTION", "UPDATE g_goods_ucode", "UPDATE g_goods_ucode",
                                            "UPDATE g_goods_ucode", "COMMIT"}));
  EXPECT_EQ(uses, (std::vector<std::size_t>{0, 1001, 1001, 501, 0}));
  EXPECT_EQ(QueryText("select Status from g_goods_ucode where Ucode='U3'"), "0");

  // A failure is shown in a box owned by the window, and nothing of the call stays.
  FailWhen("g_goods_ucode_log");
  ExpectBox(L"Table doesn't exist");
  TradeUtils::WriteUcodeLog({L"U3"}, L"批量作废唯一码", owner);
  FailWhen("\x01");
  EXPECT_EQ(QueryText("select count(*) from g_goods_ucode_log"), "3");
}

TEST_F(TradePagesTest, FuturesOrderLockCheck) {
  // Order 1 is locked by the current user 7, order 2 by nobody, order 3 by user 8.
  db_.Exec(R"(insert into g_trade_tradelist values (1, '', 1, 7), (2, '', 1, 0), (3, '', 1, 8);
              insert into g_cfg_sys(CfgKey, CfgValue) values ('trade_bCheckoutWhenEdit_qh', '1');)");
  struct Case {
    int tradeId;
    const char* setting;
    int code;
    std::wstring msg;
  };
  // Another user's lock refuses even with the setting at 0. For an order nobody has locked the
  // setting decides: order 2 passes with 0 and is refused with 1.
  const Case cases[] = {
      {1, "1", 0, L"success"},  {2, "0", 0, L"success"},
      {2, "1", 3, L"订单必须签出后方可操作！"}, {3, "0", 2, L"订单已被其他员工签出！"},
      {99, "1", 1, L"订单不存在！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tradeId);
    db_.Exec(std::string("update g_cfg_sys set CfgValue='") + c.setting + "'");
    const TradeOpResult r = TradeUtils::CheckQhTradeCheckout(c.tradeId);
    EXPECT_EQ(Code(r), c.code);
    EXPECT_EQ(Msg(r), c.msg);
  }
  db_.Exec("delete from g_cfg_sys");
  EXPECT_EQ(Code(TradeUtils::CheckQhTradeCheckout(2)), 0) << "no setting row";
  FailWhen("trade_bCheckoutWhenEdit_qh");
  const TradeOpResult r = TradeUtils::CheckQhTradeCheckout(2);
  EXPECT_EQ(Code(r), 99);
  EXPECT_EQ(Msg(r), L"Table doesn't exist");
}

TEST_F(TradePagesTest, PlatformPagesOpenEncodedUnderAWebPrefixOnly) {
  // The dictionary key ends in the shop's type, not its id: order 12 belongs to shop 7 of type 6
  // and so takes tradeurl_shop_6. Type 4 has no dictionary row, and shop 99 of order 10 is not in
  // the shop list.
  db_.Exec(R"(
    insert into g_cfg_shoplist values (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 0), (7, 6);
    insert into quorv_dict.g_cfg_sys values ('tradeurl_shop_1', 'https://trade.example.com/detail?id='),
      ('tradeurl_shop_2', 'NOURL'), ('tradeurl_shop_5', 'javascript:alert(1)//'),
      ('tradeurl_shop_6', 'HTTP://old.example.com/'), ('tradeurl_shop_3', '');
    insert into g_trade_tradelist(TradeID, TradeNO2, ShopID) values
      (1, '111,222 333', 1), (2, '1,2, 3 4,5,6 ,7,8', 1), (3, 'A&B#C　D', 1), (4, '111', 2), (5, '111', 4),
      (6, '111', 5), (7, '111', 6), (8, '', 1), (9, ' , ', 1), (10, '111', 99), (11, '111', 3), (12, '9', 7);
  )");
  const std::wstring p = L"https://trade.example.com/detail?id=";
  // This text and the one for shop type 0 differ by a single character, 暂. This one covers a
  // prefix that is missing, empty, NOURL or no web address; the other covers a shop type of 0 or
  // an order that does not exist.
  const std::wstring noPage = L"该店铺类型暂不支持直接查看原始单网页";
  struct Case {
    const char* what;
    int tradeId;
    std::vector<std::wstring> boxes;
    std::vector<std::wstring> opened;
  };
  // Commas and plain blanks separate numbers, and empty pieces between them are dropped: 1,2, 3
  // 4,5,6 ,7,8 gives eight. The full-width blank in order 3 does not separate; it is encoded as
  // its three UTF-8 bytes.
  const Case cases[] = {
      {"three numbers mixed with commas and blanks, in order", 1, {}, {p + L"111", p + L"222", p + L"333"}},
      {"eight numbers: the message once, then six pages",
       2,
       {L"关联的原始单信息较多，只会打开前六个原始单的对应网页"},
       {p + L"1", p + L"2", p + L"3", p + L"4", p + L"5", p + L"6"}},
      {"characters of an address arrive encoded as UTF-8", 3, {}, {p + L"A%26B%23C%e3%80%80D"}},
      {"NOURL", 4, {noPage}, {}},
      {"no dictionary row", 5, {noPage}, {}},
      {"an empty dictionary value", 11, {noPage}, {}},
      {"a prefix that is no web address", 6, {noPage}, {}},
      {"a web prefix in capitals", 12, {}, {L"HTTP://old.example.com/9"}},
      {"shop type 0", 7, {L"该店铺类型不支持直接查看原始单网页"}, {}},
      {"no order", 404, {L"该店铺类型不支持直接查看原始单网页"}, {}},
      {"no platform number", 8, {L"该订单没有可用的原始单号"}, {}},
      {"only separators", 9, {L"该订单没有可用的原始单号"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opener.opened.clear();
    for (const std::wstring& b : c.boxes) ExpectBox(b);
    TradeUtils::OpenPlatformTradePage(c.tradeId, owner);
    EXPECT_EQ(opener.opened, c.opened);
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }

  // Without a platform number the dictionary is not asked.
  const std::size_t asked = RequestsHolding("quorv_dict");
  ExpectBox(L"该订单没有可用的原始单号");
  TradeUtils::OpenPlatformTradePage(8, owner);
  EXPECT_EQ(RequestsHolding("quorv_dict"), asked);

  // A page that does not open stops the rest.
  opener.opened.clear();
  opener.result = false;
  ExpectBox(L"跳转链接时出现异常!");
  TradeUtils::OpenPlatformTradePage(1, owner);
  // The opener records an address even when it reports failure, so 111 is listed; 222 and 333 must
  // not be tried.
  EXPECT_EQ(opener.opened, (std::vector<std::wstring>{p + L"111"}));
  opener.result = true;

  // A shop missing from the list and a failing read end with the error shown.
  opener.opened.clear();
  boxes_.ExpectMessageBox(win::IDOK).Owner(owner).Caption(L"雀洛管理系统");
  TradeUtils::OpenPlatformTradePage(10, owner);
  FailWhen("quorv_dict");
  ExpectBox(L"Table doesn't exist");
  TradeUtils::OpenPlatformTradePage(1, owner);
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(TradePagesTest, AdvancedSearchIsSavedOnlyOnResultOne) {
  struct Case {
    int result;
    bool registered;
    bool saved;
  };
  // Not stood in: the editor itself, closed without saving.
  const Case cases[] = {{1, true, true}, {2, true, false}, {0, true, false}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    standIns.reset();
    std::wstring given, title;
    if (c.registered)
      StandIn("TradeAdvancedSearchWindow", c.result, [&](void* param) {
        given = static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL);
      });
    else
      PostGuiTask([&] {
        // Runs while the editor is open, since the call below does not return before it closes;
        // hence the task is posted ahead of the call. Without a window the title stays empty and
        // the check on it fails.
        htmlayout::CCoolWindow* w = FirstOpenWindow();
        if (!w) return;
        title = qvtest::Find(w, L".sys_title").text();
        win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
      });
    EXPECT_EQ(TradeUtils::OpenTradeAdvancedSearch(15, 3, owner), c.saved);
    // The arguments swap places: 15, given first, arrives as TypeID and 3 as type.
    EXPECT_EQ(given, c.registered ? L"{\"type\":3,\"TypeID\":15}" : L"");
    EXPECT_EQ(title, c.registered ? L"" : L"新建筛选条件");
  }
}

}  // namespace
