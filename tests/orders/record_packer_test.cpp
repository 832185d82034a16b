// The packing-table desk over the dti test peer: the order checks of a scanned
// number (a sorting-bill number of five orders, a packed order, an inspector alone),
// the registration with its log lines in one transaction, its deadlock retry, and a
// failing log line that leaves no packer behind.
#include <soci/soci.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/input.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The drop needs the g_trade_tradelist that the base SetUp leaves behind, so this runs after it.
// Orders 301 to 305 share the sorting-bill number FJ300 but only 301 and 302 are stocked out, so
// one scan finds a mixed bill. 306 already has packer 40, 307 is free and 308 is not stocked out.
// User 41 is a packer, 42 an inspector and 43 neither.
const char* kPackerTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, PostID TEXT DEFAULT '',
  PrintCollectNO TEXT DEFAULT '', bStockout INT DEFAULT 1, PackagerID INT DEFAULT 0, PackagerName TEXT DEFAULT '',
  WatcherID INT DEFAULT 0, WatcherName TEXT DEFAULT '', WatchTime TEXT DEFAULT '');
create table g_sys_userlist(Uid INT, Username TEXT, UserNO TEXT, bPackager INT DEFAULT 0, bWatcher INT DEFAULT 0);
insert into g_sys_userlist values(41, '孙打包', 'DB41', 1, 0), (42, '吴检视', 'JS42', 0, 1), (43, '客服', 'KF43', 0, 0);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, PrintCollectNO, bStockout) values
  (301, 'P301', 'YT301', 'FJ300', 1), (302, 'P302', 'YT302', 'FJ300', 1), (303, 'P303', 'YT303', 'FJ300', 0),
  (304, 'P304', 'YT304', 'FJ300', 0), (305, 'P305', 'YT305', 'FJ300', 0);
insert into g_trade_tradelist(TradeID, TradeNO, PostID, PackagerID, PackagerName) values
  (306, 'P306', 'YT306', 40, '老打包'), (307, 'P307', 'YT307', 0, '');
insert into g_trade_tradelist(TradeID, TradeNO, PostID, bStockout) values (308, 'P308', 'YT308', 0);
)";

class RecordPackerTest : public RequestTrailTest {
 protected:
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kPackerTables);
    LogIn(9);
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  void TearDown() override {
    CloseLocalConfigDb();
    RequestTrailTest::TearDown();
  }
  // Both values are pasted into the SQL text, so neither may contain a single quote.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }
  // The step is registered before the modal call that gives it the window. Windows still open
  // afterwards are destroyed until none is found, so the database checks run with the desk closed.
  void Open(WindowStep act) {
    InWindow("RecordPackerWindow", std::move(act));
    RunWindowModalByName("RecordPackerWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // ASSERT_TRUE needs a void function, and its failure leaves Enter alone while the calling step
  // goes on. Return goes to the document, not to the field.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  static std::wstring Result(htmlayout::CCoolWindow* w) { return GetCtrlText(w, "#txt_tradeerror", L""); }
  // One order:packer:inspector triple per order, 0 meaning nobody. The query has no ORDER BY, so
  // the expected strings count on rows coming in TradeID order.
  std::string Packers() {
    return QueryText("select group_concat(TradeID || ':' || PackagerID || ':' || WatcherID, ' ') from g_trade_tradelist");
  }
  std::string Logs() {
    return QueryText("select group_concat(TradeID || ':' || OperatorID || ':' || LogDetail, ' ') from g_trade_log");
  }

  TempDir dir_;
};

TEST_F(RecordPackerTest, ScannedNumbersAreCheckedBeforeAnythingIsWritten) {
  const std::string untouched = "301:0:0 302:0:0 303:0:0 304:0:0 305:0:0 306:40:0 307:0:0 308:0:0";
  Open([&](htmlayout::CCoolWindow* w) {
    // an inspector alone is checked for a designated order too
    Enter(w, L"#edit_watcher_no", L"JS42");
    EXPECT_EQ(GetCtrlText(w, "#edit_watcher_name"), L"吴检视");
    Enter(w, L"#edit_post", L"NOPE");
    EXPECT_EQ(Result(w), L"未找到匹配的订单,登记失败 NOPE");
    EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), L"red");
    EXPECT_EQ(GetCtrlText(w, "#edit_post"), L"");

    // The box must be expected before the key press that raises it. KF43 is a known user with
    // bPackager 0, so the role is what refuses it.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"该员工号在系统中不存在或者非打包员！");
    Enter(w, L"#edit_packer_no", L"KF43");
    EXPECT_EQ(GetCtrlText(w, "#edit_packer_no"), L"");
    Enter(w, L"#edit_packer_no", L"DB41");
    EXPECT_EQ(GetCtrlText(w, "#edit_packer_name"), L"孙打包");
    EXPECT_TRUE(htmlayout::ctl::WholeTextSelected(Find(w, L"#edit_packer_no")));

    // Every row is refused. FJ300 mixes two stocked-out orders with three that are not; P306 is
    // refused outright without cover and after No with it. The last number has 45 characters (5 +
    // 40), and the result shows its first 30 (5 + 25).
    struct Case {
      std::wstring scanned, result;
      bool cover;
      int answer;  // 0: no question
    } cases[] = {
        {L"FJ300", L"部分订单出库, 部分订单未出库,登记失败 FJ300", false, 0},
        {L"YT308", L"订单未出库,登记失败 YT308", false, 0},
        {L"P306", L"登记失败 P306 该批订单存在已登记打包员订单 ", false, 0},
        {L"P306", L"登记失败 P306 该批订单存在已登记打包员订单 ", true, win::IDNO},
        {L"NOPE-" + std::wstring(40, L'9'), L"未找到匹配的订单,登记失败 NOPE-" + std::wstring(25, L'9'), false, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.scanned));
      // Set on every pass, because all cases share one window and the box keeps its last state.
      in::Check(Find(w, L"#open_cover_packer"), c.cover);
      if (c.answer) boxes_.ExpectMessageBox(c.answer).Text(L"该订单已存在打包员，确认需要修改？");
      Enter(w, L"#edit_post", c.scanned);
      EXPECT_EQ(Result(w), c.result);
    }
  });
  EXPECT_EQ(Packers(), untouched);
  EXPECT_EQ(Logs(), "");
}

TEST_F(RecordPackerTest, RegistrationWritesEveryDesignatedOrderAndItsLog) {
  // The first test sees FJ300 refused as partly stocked out; this setting is what lets the same
  // bill through.
  Setting("trade_bRecordPacker", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edit_packer_no", L"DB41");
    Enter(w, L"#edit_watcher_no", L"JS42");
    // stocked out or not, with the setting on the whole sorting bill is registered
    Enter(w, L"#edit_post", L"FJ300");
    EXPECT_EQ(Result(w), L"登记成功 FJ300");
    EXPECT_EQ(Find(w, L"#txt_tradeerror").get_style_attribute(L"color"), L"blue");
    // a packed order is taken over after Yes
    in::Check(Find(w, L"#open_cover_packer"), true);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该订单已存在打包员，确认需要修改？");
    Enter(w, L"#edit_post", L"YT306");
    EXPECT_EQ(Result(w), L"登记成功 YT306");
  });
  EXPECT_EQ(Packers(), "301:41:42 302:41:42 303:41:42 304:41:42 305:41:42 306:41:42 307:0:0 308:0:0");
  // Five orders from FJ300 and one from YT306 make six lines, each naming the inspector first and
  // then the packer.
  EXPECT_EQ(QueryText("select count(1) from g_trade_log where OperatorID=9 and "
                      "LogDetail='登记检视员：吴检视,登记打包员：孙打包'"),
            "6");
  // Were the names left unwritten, 301 to 305 would give an empty text and 306 its old packer, a
  // count of 2.
  EXPECT_EQ(QueryText("select count(distinct PackagerName || WatcherName) from g_trade_tradelist where TradeID<=306"),
            "1");
}

TEST_F(RecordPackerTest, DeadlockIsRetriedOnceAndAFailedLogLeavesNoPacker) {
  Open([&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edit_packer_no", L"DB41");
    DeadlockWhen("INSERT INTO g_trade_log", 1);
    Enter(w, L"#edit_post", L"P301");
    EXPECT_EQ(Result(w), L"登记成功 P301");

    // 307 must end without a packer when its log line fails, which needs both writes in one
    // transaction. The failure stays armed until the empty text below clears it.
    FailWhen("INSERT INTO g_trade_log");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败，请稍后重试");
    Enter(w, L"#edit_post", L"P307");
    FailWhen("");

    // two deadlocks: the second is reported, nothing stays
    DeadlockWhen("UPDATE g_trade_tradelist SET PackagerID", 2);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败，请稍后重试");
    Enter(w, L"#edit_post", L"P302");
  });
  EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || PackagerID) from g_trade_tradelist where TradeID in "
                      "(301, 302, 307)"),
            "301:41,302:0,307:0");
  // A single line for 301 shows that its deadlocked attempt left no second one. With no inspector
  // scanned, the text has the packer part alone.
  EXPECT_EQ(Logs(), "301:9:登记打包员：孙打包");
}

TEST_F(RecordPackerTest, ScanningOrderAndTheStoredSwitch) {
  {
    // soci::use refers to the variable, so it has to live until the statement has run at the end
    // of the full expression.
    const std::string on = "1";
    LocalConfigSession() << "insert or replace into config(key, value) values('trade_bre_register_operator', ?)",
        soci::use(on);
  }
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(GetCtrlBool(w, "#chk_bre_regedit_operator"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未扫描打包员/检视员!");
    Enter(w, L"#edit_post", L"P307");
    Enter(w, L"#edit_packer_no", L"DB41");
    // the inspector is skipped: the number field comes next, then the packer again
    EXPECT_TRUE(Find(w, L"#edit_post").get_state(htmlayout::STATE_FOCUS));
    Enter(w, L"#edit_post", L"P307");
    EXPECT_EQ(Result(w), L"登记成功 P307");
    EXPECT_TRUE(Find(w, L"#edit_packer_no").get_state(htmlayout::STATE_FOCUS));
    // Reset empties the people, so Save meets the same message as the very first scan.
    in::Click(Find(w, L"#btn_reset"));
    EXPECT_EQ(GetCtrlText(w, "#edit_packer_name"), L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未扫描打包员/检视员!");
    in::Click(Find(w, L"#btn_save"));
    // Unchecking must reach the stored row by itself, since no save follows; the value is read
    // back after the window has closed.
    in::Check(Find(w, L"#chk_bre_regedit_operator"), false);
  });
  std::string v;
  LocalConfigSession() << "select value from config where key='trade_bre_register_operator'", soci::into(v);
  EXPECT_EQ(v, "0");
}

}  // namespace
}  // namespace qvtest
