// 订  单 > 订单抓取 on the private MariaDB with the demo shops 73001-73003: the listed
// shops, each mode's command with its log row (also when the row cannot be written or
// the command is refused), and the pushed answers of type 7 from a loopback message
// server reaching every open window.
#include <gtest/gtest.h>

#include <algorithm>

#include "goods/picker_fixture.h"
#include "orders/api_trade_down/api_trade_down_window.h"
#include "platform/base/textfuncs.h"
#include "shell/push/push_service.h"
#include "support/push_test_server.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the download window against a live MariaDB and checks what each download leaves behind:
// the commands in the server's log, the rows of the download log and the lines shown in the
// window. The highest ids of both log tables are read before a case, and the row helpers return
// only what lies above them, so earlier rows don't count. Page work runs inside the function given
// to Run, and the tables are read once Run has returned. An expected message box is registered
// before the click that raises it.
class TradeDownOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // MAX over an empty table is NULL; the 0 keeps the later "RecID>0" valid SQL that matches
    // every new row.
    logFrom_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    downFrom_ = One("SELECT IFNULL(MAX(LogID), 0) FROM g_api_tradedown_log");
  }
  void TearDown() override {
    // A case that stopped halfway can leave windows open. They go first, while the session still
    // exists, and each turn asks for the first window again so that no pointer to a destroyed one
    // is kept.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // The trigger and the planted answers come from one case only, but are removed after each, so
    // a failed assertion there can't make later downloads fail.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_tradedown_fail");
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Module='trade' AND Method LIKE 'sync_by%'");
    ExecuteWithValues(s_, "DELETE FROM g_api_tradedown_log WHERE LogID>" + downFrom_);
    PickerOnServer::TearDown();
  }
  // Gives the first cell of the first row, or an empty text when the query finds no row.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // "method|push type|args" of the commands sent during the case.
  std::vector<std::string> Commands() {
    // RecID order is the order in which the commands were logged, so the expected lists also check
    // the sequence.
    return Column("SELECT CONCAT(Method, '|', PushType, '|', Args) FROM dev_ext_cmd_log WHERE RecID>" + logFrom_ +
                  " AND Module='trade' ORDER BY RecID");
  }
  // "ShopID|way|TradeNO|NickName|StartTime|EndTime|OperatorID" of the rows written during the case.
  std::vector<std::string> DownLog() {
    // CONCAT_WS leaves out NULL arguments, so each nullable column becomes '' to keep its place. A
    // trade number row reads 73001|1|TB73001||||1; without this it would shrink to
    // 73001|1|TB73001|1.
    return Column(
        "SELECT CONCAT_WS('|', ShopID, TradedownWay, IFNULL(TradeNO,''), IFNULL(NickName,''), IFNULL(StartTime,''), "
        "IFNULL(EndTime,''), OperatorID) FROM g_api_tradedown_log WHERE LogID>" + downFrom_ + " ORDER BY LogID");
  }
  static element Shops(htmlayout::CCoolWindow* w) { return Find(w, L"#shop_list"); }
  static std::vector<int> ShopIds(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    Shops(w).select(L":root > tr", [&](const element& row) {
      const element c = row.find_first(L"td[field=ShopID]");
      // Rows without a shop cell or with an empty one are skipped, since std::stoi throws on empty
      // text.
      if (c && !c.text().empty()) out.push_back(std::stoi(qv::WideToUtf8(c.text())));
      return false;
    });
    return out;
  }
  static void PickShop(htmlayout::CCoolWindow* w, int shop) {
    element found;
    Shops(w).select(L":root > tr", [&](const element& row) {
      const element c = row.find_first(L"td[field=ShopID]");
      if (c && c.text() == std::to_wstring(shop)) found = row;
      // Returning true ends the walk at the first match, where ShopIds returns false to see every
      // row.
      return bool(found);
    });
    // A fatal assertion leaves only this helper: the case is marked failed, but the caller goes on
    // with its next step.
    ASSERT_TRUE(found) << "no shop " << shop;
    in::Click(found);
    qvview::Pump();
  }
  // Mode 1 downloads by trade number, 2 by time range and 3 by nickname; the same numbers appear
  // as TradedownWay in the log rows.
  static void Mode(htmlayout::CCoolWindow* w, int mode) {
    in::Click(Find(w, (L"[name=radio_select_time][value=\"" + std::to_wstring(mode) + L"\"]").c_str()));
    qvview::Pump();
  }
  static void Download(htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_download"));
    qvview::Pump();
  }
  static std::vector<std::wstring> Log(htmlayout::CCoolWindow* w) {
    // The casts are unchecked, so w must be a window opened as ApiTradeDownWindow.
    return static_cast<CApiTradeDownWindow*>(static_cast<CBaseWindow*>(w))->LogLines();
  }

  // Kept as text because they are joined straight into the SQL of the row helpers.
  std::string logFrom_, downFrom_;
};

TEST_F(TradeDownOnServer, ListsActiveAuthorisedShopsAndTellsWhatIsMissing) {
  Run("ApiTradeDownWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const std::vector<int> ids = ShopIds(w);
    // Looks for single shops instead of comparing the whole list, so other shops in the demo data
    // don't matter.
    for (int shop : {73001, 73002, 71009})
      EXPECT_NE(std::find(ids.begin(), ids.end(), shop), ids.end()) << shop;
    for (int shop : {73003, 71001, 71010})  // blocked or not authorised
      EXPECT_EQ(std::find(ids.begin(), ids.end(), shop), ids.end()) << shop;
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // The start is an hour back, the end now.
    const long long start = ParseDateTimeText(GetCtrlText(w, "#start_date") + L" " + GetCtrlText(w, "#start_time"), true);
    const long long end = ParseDateTimeText(GetCtrlText(w, "#end_date") + L" " + GetCtrlText(w, "#end_time"), true);
    // Seconds, with two to spare: a start of 09:00:00 and an end of 10:00:01 differ by 3601 and
    // still pass.
    EXPECT_NEAR(static_cast<double>(end - start), 3600.0, 2.0);

    // No shop is chosen yet, so the first download must stop at this box.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请先选中要下载订单的店铺");
    Download(w);
    PickShop(w, 73002);
    Mode(w, 3);
    Type(w, L"#edt_nickname", L"买家甲");
    // Shop 73002 is refused in nickname mode, while the next case sends the same mode for 73001.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"指定ID抓单只支持淘宝平台");
    Download(w);
    in::Click(Find(w, L"#btn_clear_nickname"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_nickname"), L"");
    EXPECT_TRUE(Log(w).empty());
  });
  // Both attempts ended in a box, so neither a command nor a log row may exist.
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(DownLog().empty());
}

TEST_F(TradeDownOnServer, EachModeSendsItsCommandAndWritesItsLogRow) {
  const long long from = ParseDateTimeText(L"2026-12-18 10:00:00", true);
  const long long to = ParseDateTimeText(L"2026-12-19 10:00:00", true);
  Run("ApiTradeDownWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    PickShop(w, 73001);
    // No mode is chosen before this download, so it also shows that the window starts in trade
    // number mode.
    Type(w, L"#edt_tradeno", L" TB73001 ");
    Download(w);
    Mode(w, 3);
    // Only the outer blanks are cut: " a, b " is sent and stored as "a, b", with the blank after
    // the comma kept.
    Type(w, L"#edt_nickname", L" a, b ");
    Download(w);
    Mode(w, 2);
    SetCtrlText(w, "#start_date", L"2026-12-18");
    SetCtrlText(w, "#start_time", L"10:00:00");
    SetCtrlText(w, "#end_date", L"2026-12-19");
    SetCtrlText(w, "#end_time", L"10:00:00");
    Download(w);
    // Each download adds two lines, a blank one and its message, so three downloads give six. The
    // nickname and time messages end in a blank, the trade number message doesn't.
    EXPECT_EQ(Log(w), (std::vector<std::wstring>{
                          L" ", L"下载任务已提交, 当前店铺【雀洛下载演示店】, 下载订单 TB73001", L" ",
                          L"下载任务已提交, 当前店铺【雀洛下载演示店】, 下载用户ID a, b ", L" ",
                          L"下载任务已提交, 当前店铺【雀洛下载演示店】, 下载时间 2026-12-18 10:00:00 - 2026-12-19 10:00:00 "}));
  });
  // The time bounds travel as numbers. They are computed with the same parser as above, so the
  // expectation doesn't depend on the machine's time zone.
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "sync_bytid|7|[73001,\"TB73001\"]", "sync_bynick|7|[73001,\"a, b\"]",
                            "sync_bytime|7|[73001," + std::to_string(from) + "," + std::to_string(to) + "]"}));
  // Each row fills just the columns of its own mode. The last value is the operator, the UID 1
  // that the fixture sets for the admin.
  EXPECT_EQ(DownLog(), (std::vector<std::string>{"73001|1|TB73001||||1", "73001|3||a, b|||1",
                                                 "73001|2|||2026-12-18 10:00:00|2026-12-19 10:00:00|1"}));
}

TEST_F(TradeDownOnServer, ARefusedCommandLogsNothingAndALostLogRowIsToldInTheLog) {
  // The answer is planted for one method and one shop, so the nickname command of the same shop
  // still goes through.
  ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ErrorMsg) "
                        "VALUES ('trade', 'sync_bytid', '73001', '平台服务不可用')");
  // The log row of this nickname cannot be written.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_tradedown_fail BEFORE INSERT ON g_api_tradedown_log FOR EACH ROW "
                        "BEGIN IF NEW.NickName = 'qv-no-log' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                        "'log table full'; END IF; END");
  Run("ApiTradeDownWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    PickShop(w, 73001);
    Type(w, L"#edt_tradeno", L"TB73009");
    // The user sees this general text, not the error message planted above.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络异常");
    Download(w);
    EXPECT_TRUE(Log(w).empty());
    Mode(w, 3);
    Type(w, L"#edt_nickname", L"qv-no-log");
    Download(w);  // no box: the command went out
    // The refused download added no lines, so the list begins with the blank line of the second
    // one.
    EXPECT_EQ(Log(w), (std::vector<std::wstring>{L" ", L"下载任务已提交, 当前店铺【雀洛下载演示店】, 下载用户ID qv-no-log ",
                                                 L"下载任务已提交，日志写入失败"}));
  });
  // The server logs a refused command too, which is why both are here.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"sync_bytid|7|[73001,\"TB73009\"]",
                                                  "sync_bynick|7|[73001,\"qv-no-log\"]"}));
  // Empty for two reasons: the refused command never gets a row, and the trigger aborts the insert
  // for the accepted one.
  EXPECT_TRUE(DownLog().empty());
}

// Answers from a loopback message server reach every open download window, and a
// closed one no more.
TEST_F(TradeDownOnServer, PushedAnswersReachEveryOpenWindowOfTheirType) {
  PushTestServer server;
  ASSERT_TRUE(GetPushService().Connect("127.0.0.1", server.port()));
  // SendLine addresses connections by index, so connection 0 must exist before anything is sent.
  // The client's side of the link is then awaited with messages being pumped.
  ASSERT_TRUE(server.WaitForConnections(1));
  ASSERT_TRUE(PumpUntil([] { return GetPushService().IsLinked(); }));
  Run("ApiTradeDownWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    CBaseWindow* second = OpenWindowByName(w->hwnd(), "second", "ApiTradeDownWindow", nullptr, false, nullptr);
    ASSERT_TRUE(second);
    auto* first = static_cast<CApiTradeDownWindow*>(static_cast<CBaseWindow*>(w));
    auto* other = static_cast<CApiTradeDownWindow*>(second);
    // The count is the total number of lines in the first window, not the number added, so it
    // grows from call to call.
    auto deliver = [&](const std::string& line, std::size_t lines) {
      ASSERT_TRUE(server.SendLine(0, line));
      EXPECT_TRUE(PumpUntil([&] { return first->LogLines().size() >= lines; })) << line;
    };
    deliver(R"({"type":7,"new":3,"chg":0})", 1);
    EXPECT_EQ(first->LogLines(), (std::vector<std::wstring>{L"订单下载完成：新增3个，修改0个"}));
    // Only the first window was waited for; the second is expected to have its line by then.
    EXPECT_EQ(other->LogLines(), first->LogLines());
    // A goods answer and a keep-alive, then an order answer: only the last shows.
    ASSERT_TRUE(server.SendLine(0, R"({"type":9,"error":"x","total":1})"));
    ASSERT_TRUE(server.SendLine(0, R"({"type":0})"));
    // Lines on one connection arrive in order, so once this one shows, the two before it have been
    // read. A total of 2 proves that they added nothing.
    deliver(R"({"type":7,"msg":"下载完成"})", 2);
    EXPECT_EQ(first->LogLines(), (std::vector<std::wstring>{L"订单下载完成：新增3个，修改0个", L"下载完成"}));
    EXPECT_EQ(other->LogLines(), first->LogLines());
    win::DestroyWindow(second->hwnd());
    win::PumpUntilIdle();
    // The hook must go with the window, or the next answer would be handed to a destroyed one.
    EXPECT_FALSE(GetPushService().OnJsonMessage.IsHooked(second));
    deliver(R"({"type":7,"new":1,"chg":2})", 3);
    EXPECT_EQ(first->LogLines().back(), L"订单下载完成：新增1个，修改2个");
  });
  // The push service outlives the case, so its link is closed here, after Run and before the local
  // server goes out of scope.
  StopPushService();
  GetPushService().DestroyHiddenWindow();
}

}  // namespace
}  // namespace qvtest
