// The parcel trace windows on the private MariaDB with the demo data and the
// server's stand-in commands (answers set through dev_ext_cmd_answer): steps drawn
// from a list or a single step, every failure told and the window closed, and the
// tracking page's address built from the setting with its values encoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/shell.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the trace windows through the program's window registry and checks what they show. A test
// stores the reply a command shall give as a row in dev_ext_cmd_answer, keyed by the first
// argument, opens the window with a json parameter, reads its fields from inside the modal loop
// and compares them with the stored reply. Message boxes are announced to boxes_ before the window
// opens, since the modal call returns only after the window has closed. The rows and the setting
// live in the shared database, so the teardown puts them back.
class TraceOnServer : public PickerOnServer {
 protected:
  // The cleanup runs before the base teardown, while the fixture's session is still in use.
  // REPLACE covers both states the address test can leave behind: no row at all, or a changed
  // value such as the ftp address of its last case.
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE FirstArg LIKE 'QV84%' OR FirstArg = '8491'");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_logisticlist WHERE LogisticID IN (8491, 8492)");
    ExecuteWithValues(s_, "REPLACE INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_express_track_url', "
                          "'https://track.example.com')");
    PickerOnServer::TearDown();
  }
  // `first` decides which call gets the reply: the trade number for the search window, the company
  // id as text for the outer window. The values are bound, so JSON quotes and Chinese text need no
  // escaping.
  void Answer(const char* module, const char* method, const std::string& first, int code, const std::string& msg) {
    ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES (?, ?, ?, ?, ?)",
                      {module, method, first, code, msg});
  }
  struct Shown {
    int result = 0;
    std::vector<std::wstring> steps;
    std::wstring company, waybill, status, trade;
  };
  // Runs a trace window; `header` gets the header as it stood when a message showed.
  Shown Run(const char* name, json::value param) {
    Shown out;
    // The reader has to be queued before the window is run, because RunWindowModalByName blocks
    // until the window closes. Capturing `out` by reference is fine for the same reason: the
    // reader has finished before Run returns.
    InModalLoop([&out](htmlayout::CCoolWindow* w) {
      // The first row of the table holds the column titles and is left out; `:root >` keeps the
      // match to the table's direct rows. Each step becomes "time|description", so one string
      // comparison checks both cells.
      for (const element& row : Find(w, L"#transit_step_info").select_all(L":root > tr:not(:first-child)"))
        out.steps.push_back(row.find_first(L"[field='StatusTime']").text() + L"|" +
                            row.find_first(L"[field='StatusDesc']").text());
      out.company = Find(w, L"#edit_company").text();
      out.waybill = Find(w, L"#edit_logistic").text();
      out.status = Find(w, L"#edit_status").text();
      // The trade field is looked up as optional; in a window without it `trade` stays empty.
      if (element t = Find(w, L"#edit_trade")) out.trade = t.text();
      // Ends the modal loop as a user would, which the search test sees as result 2. Windows that
      // give up by themselves return 1.
      CloseThroughFrame(w);
    });
    out.result = RunWindowModalByName(name, nullptr, &param, nullptr);
    return out;
  }
  // Counts the requests naming the password column over all connections of the peer, one per
  // request however often it is named. The count only grows, so a caller takes the difference
  // around the step it is interested in.
  std::size_t PasswordReads() const {
    std::size_t n = 0;
    for (const auto& conn : peer_->Connections())
      for (const DtiRequest& r : conn.decoded) n += r.sql.find("CustomerPwd") != std::string::npos;
    return n;
  }
  static json::value SearchParam(const std::wstring& tradeNo2) {
    json::value m = json::value::make_map();
    m.set_item("TradeNO2", json::value(tradeNo2));
    m.set_item("ShopID", json::value(1));
    return m;
  }
  // The keys are lower case here, while the tracking page test passes PostID and LogisticID.
  static json::value OuterParam(int logisticId, const std::wstring& postId) {
    json::value m = json::value::make_map();
    m.set_item("logisticid", json::value(logisticId));
    m.set_item("postid", json::value(postId));
    return m;
  }
};

TEST_F(TraceOnServer, TheSearchWindowDrawsTheStepsOrTellsWhyNot) {
  // The stand-in's own answer: two steps.
  Shown two = Run("LogisticsTraceSearchWindow", SearchParam(L"TB84110001"));
  EXPECT_EQ(two.result, 2) << "closed by the user";
  EXPECT_EQ(two.steps, (std::vector<std::wstring>{L"2026-12-16 09:00:00|快件已揽收",
                                                   L"2026-12-17 08:30:00|快件已到达杭州转运中心"}));
  EXPECT_EQ(two.company, L"顺丰速运");
  EXPECT_EQ(two.waybill, L"SF8400000011");
  EXPECT_EQ(two.trade, L"TB84110001");

  // A single step arrives as an object instead of a list and must still give one row. The reply
  // also has no company, which the last check of this block relies on.
  Answer("logistics", "logistics_trace_search_cmd", "QV84-ONE", 1,
         R"({"trace_list":{"@attributes":{"list":"true"},"status":"已签收","transit_step_info":)"
         R"({"status_time":"2026-12-18 10:00:00","status_desc":"已签收"}}})");
  Shown one = Run("LogisticsTraceSearchWindow", SearchParam(L"QV84-ONE"));
  EXPECT_EQ(one.steps, std::vector<std::wstring>{L"2026-12-18 10:00:00|已签收"});
  EXPECT_EQ(one.status, L"已签收");
  EXPECT_EQ(one.company, L"") << "a member the answer lacks leaves its field";

  // With code 1 the reply is parsed, and a missing or "false" list attribute turns sub_msg into
  // the text after the prefix. With code 5 the message is shown as it is, without the prefix. A
  // reply that is not JSON has no sub_msg, so only the prefix remains.
  struct Case {
    const char* first;
    int code;
    const char* msg;
    const wchar_t* shown;
  } failures[] = {
      {"QV84-LIST", 1, R"({"trace_list":{"@attributes":{"list":"false"}},"sub_msg":"单号不存在"})", L"查询失败:单号不存在"},
      {"QV84-EMPTY", 1, R"({"trace_list":{},"sub_msg":"无轨迹"})", L"查询失败:无轨迹"},
      {"QV84-CODE", 5, "物流接口超时", L"物流接口超时"},
      {"QV84-NOJSON", 1, "<html>busy</html>", L"查询失败:"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.first);
    Answer("logistics", "logistics_trace_search_cmd", c.first, c.code, c.msg);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.shown);
    json::value param = SearchParam(qv::Utf8ToWide(c.first));
    // No closing action is queued here: the window has to close itself after the message and
    // return 1.
    EXPECT_EQ(RunWindowModalByName("LogisticsTraceSearchWindow", nullptr, &param, nullptr), 1);
  }
}

TEST_F(TraceOnServer, TheOuterWindowFillsItsHeaderBeforeTellingAnEmptyRoute) {
  Shown two = Run("LogisticTraceOuterWindow", OuterParam(1, L"SF8400000011"));
  EXPECT_EQ(two.steps.size(), 2u);
  EXPECT_EQ(two.company, L"顺丰速运");
  EXPECT_EQ(two.waybill, L"SF8400000011");

  std::wstring header;
  // For this command the replies that get parsed carry code 0, where the search command's carry 1.
  // The header members are filled although the list is empty, so the two can be told apart.
  Answer("logisticprint", "sort_route", "8491", 0,
         R"({"LogisticsName":"中通快递","PostID":"ZT1","Status":"待揽收","trace_list":[],"sub_msg":"暂无轨迹"})");
  // The header can only be read while the message is up, because the window closes itself
  // afterwards. The callback takes the window object from the user data of the box's owner;
  // without one `header` stays empty and the comparison fails.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"暂无轨迹").Before([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(boxes_.Boxes().back().owner, win::GWLP_USERDATA));
    if (w)
      header = Find(w, L"#edit_company").text() + L"|" + Find(w, L"#edit_logistic").text() + L"|" +
               Find(w, L"#edit_status").text();
  });
  json::value empty = OuterParam(8491, L"ZT1");
  EXPECT_EQ(RunWindowModalByName("LogisticTraceOuterWindow", nullptr, &empty, nullptr), 1);
  EXPECT_EQ(header, L"中通快递|ZT1|待揽收");

  ExecuteWithValues(s_, "UPDATE dev_ext_cmd_answer SET Code=0, Msg='not json' WHERE FirstArg='8491'");
  // This message is expected without an owner window, unlike the one for the empty route, whose
  // owner supplied the header.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"返回数据解析异常!").Owner(nullptr);
  EXPECT_EQ(RunWindowModalByName("LogisticTraceOuterWindow", nullptr, &empty, nullptr), 1);

  boxes_.ExpectMessageBox(win::IDOK).Text(L"物流公司不存在");
  json::value unknown = OuterParam(999999, L"X");
  EXPECT_EQ(RunWindowModalByName("LogisticTraceOuterWindow", nullptr, &unknown, nullptr), 1);
  ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE FirstArg='8491'");
}

TEST_F(TraceOnServer, TheTrackingPageAddressComesFromTheSettingWithItsValuesEncoded) {
  // The CustomerPwd values differ per row, so the address shows which column it was built from:
  // the JD company must give jd-carrier, while TOPX must give its code and never secret-8491.
  ExecuteWithValues(s_, "INSERT INTO g_cfg_logisticlist (LogisticID, LogisticName, ErpLogisticCode, CustomerPwd) VALUES "
                        "(8491, 'QV84 TOPX', 'TOPX', 'secret-8491'), (8492, 'QV84 JD', 'JD', 'jd-carrier')");
  win::RecordingUrlOpener opener;
  // The recording opener keeps a real browser from starting. It is a local object, so the former
  // opener has to be put back before the test ends.
  win::UrlOpener* previous = win::SetUrlOpener(&opener);
  // The values are percent-encoded as UTF-8: "A&B 1" becomes A%26B%201, and in "快递1" only the
  // digit stays as it is. A trailing slash in the setting must not double the one before
  // client_help. The cases without a usable setting still read the password column, so the carrier
  // code is fetched before the address is judged.
  struct Case {
    const char* what;
    int logisticId;
    const wchar_t* postId;
    const char* setting;  // null: no row
    const wchar_t* opened;  // null: nothing opened, `message` shown
    const wchar_t* message;
    bool readsPassword;
  } cases[] = {
      {"carrier code of a platform waybill", 84, L"A&B 1", "https://track.example.com",
       L"https://track.example.com/client_help/v1-new/express/express_one_hundred.php?logistics_no=A%26B%201"
       L"&logistics_type=zhongtong", nullptr, true},
      {"JD too, and a trailing slash", 8492, L"JD1", "http://track.example.com/",
       L"http://track.example.com/client_help/v1-new/express/express_one_hundred.php?logistics_no=JD1"
       L"&logistics_type=jd-carrier", nullptr, true},
      {"a code that only begins with TOP", 8491, L"快递1", "https://track.example.com",
       L"https://track.example.com/client_help/v1-new/express/express_one_hundred.php?logistics_no=%E5%BF%AB%E9%80%921"
       L"&logistics_type=TOPX", nullptr, false},
      {"no such company", 999999, L"X", "https://track.example.com", nullptr,
       L"未找到所使用的物流信息,请检查物流公司是否存在！", false},
      {"no setting", 84, L"X", nullptr, nullptr, L"物流跟踪页面的地址未设置或不是http/https地址,请在系统设置中设置后再查询！", true},
      {"not a web address", 84, L"X", "ftp://track.example.com", nullptr,
       L"物流跟踪页面的地址未设置或不是http/https地址,请在系统设置中设置后再查询！", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the row; a null setting simply leaves it that way.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='trade_express_track_url'");
    if (c.setting)
      ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_express_track_url', ?)", {c.setting});
    opener.opened.clear();
    // Taken after the case's own statements, so only what the window reads is counted.
    const std::size_t before = PasswordReads();
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    json::value m = json::value::make_map();
    m.set_item("PostID", json::value(c.postId));
    m.set_item("LogisticID", json::value(c.logisticId));
    std::wstring shown;
    InModalLoop([&shown](htmlayout::CCoolWindow* w) {
      shown = Find(w, L"#txt_url").text();
      CloseThroughFrame(w);
    });
    RunWindowModalByName("ExpressOneHundredWindow", nullptr, &m, nullptr);
    // The address handed to the opener and the one displayed in the window must be the same.
    // `shown` is not compared in the message cases.
    if (c.opened) {
      EXPECT_EQ(opener.opened, std::vector<std::wstring>{c.opened});
      EXPECT_EQ(shown, c.opened);
    } else {
      EXPECT_TRUE(opener.opened.empty());
    }
    // The column holds an account password for ordinary companies: never read for them.
    EXPECT_EQ(PasswordReads() - before, c.readsPassword ? 1u : 0u);
  }
  win::SetUrlOpener(previous);
}

}  // namespace
}  // namespace qvtest
