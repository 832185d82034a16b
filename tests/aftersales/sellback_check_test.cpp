// 退换单审核 on the private MariaDB with the demo returns awaiting review (ids
// 28200-28399): the shared list pieces, the searches and filter, a row's details, the
// review loop and the cancels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "aftersales/common/sellback_edits.h"
#include "aftersales/common/sellback_list.h"
#include "services/goods_utils/picker_params.h"
#include "app/common/error_list.h"
#include "db/sql/thread_session.h"
#include "sellback_new_fixture.h"
#include "sellback_review_demo.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Common ground for the tests of the review list: demo returns restored before and after each
// case, error lists collected instead of shown, and shortcuts for searching and pressing. The
// expected order in kAll does not follow the ids, since 28209, 28208 and 28207 come last.
class SellbackCheck : public SellbackNewOnServer {
 protected:
  static constexpr int kExchange = 28201, kTwoLines = 28202, kSfWait = 28203, kKejie = 28204, kSms = 28205,
                       kGsm = 28206, kSfWarehouse = 28207, kJd = 28208, kQimen = 28209;
  // Every demo return of the list, newest first.
  const std::vector<int> kAll = {kGsm, kSms, kKejie, kSfWait, kTwoLines, kExchange, kQimen, kJd, kSfWarehouse};

  void SetUp() override {
    SellbackNewOnServer::SetUp();
    RestoreReviewDemo();
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      // The list belongs to the code that opens the window, so a copy is kept for the checks made
      // after the window has closed.
      if (param) reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  void TearDown() override {
    // Runs before the base TearDown, while the session that Exec uses is still there.
    RestoreReviewDemo();
    SellbackNewOnServer::TearDown();
  }
  void RestoreReviewDemo() {
    RestoreReviewDemoRows([this](const std::string& sql) { Exec(sql); });
  }

  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_check_list"); }
  // The demo returns of this list, in list order.
  static std::vector<int> Demo(const element& list) {
    // Ids outside 28200 to 28399 are dropped, so other returns in the list cannot upset a
    // comparison, and the order of the list is kept.
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 28200 && id <= 28399) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    // The kind is chosen before the text is typed, and the list is read again only at the press of
    // the button. Callers therefore see the new rows as soon as this returns.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    Type(w, L"#search_text", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string Status(int id) { return One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=" + std::to_string(id)); }
  std::vector<std::wstring> Texts() {
    std::vector<std::wstring> out;
    for (const auto& b : boxes_.Boxes()) out.push_back(b.text);
    return out;
  }

  // Answers the note prompts in turn and notes what they asked.
  void Answer(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    // Each prompt takes the first answer left, and an empty text once they have run out. What was
    // asked is kept as title|default, so a test can tell how many prompts opened and which text
    // they offered.
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      prompts_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("default").to_string());
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }

  std::vector<CErrorList> reports_;
  std::vector<std::wstring> answers_, prompts_;
};

TEST(SellbackListPieces, PatternsKeepTypedWildcardsAndMatchABackslashItself) {
  namespace sl = sellback_list;
  // The typed text goes into a LIKE pattern: RB1 becomes RB1% for "begins with" and 杭 becomes %杭%
  // for "contains". A typed % or _ stays a wildcard.
  EXPECT_EQ(sl::BeginsPattern(L"RB1"), L"RB1%");
  EXPECT_EQ(sl::ContainsPattern(L"杭"), L"%杭%");
  EXPECT_EQ(sl::BeginsPattern(L"R%B_1"), L"R%B_1%");
  // Backslash is the escape character of LIKE, so it is doubled to match itself: the three
  // characters a\b come out as %a\\b%.
  EXPECT_EQ(sl::ContainsPattern(L"a\\b"), L"%a\\\\b%");
}

TEST(SellbackListPieces, TheFilterTakesOnlyRealDatesAndBindsThem) {
  namespace sl = sellback_list;
  // refusal is the message for the user, empty when the filter may run; dates tells whether a
  // RegTime condition is built. Two unusable dates count as none, so x and y give neither a
  // message nor a condition, while one usable date alone is refused.
  struct Case {
    std::wstring begin, end;
    std::wstring refusal;
    bool dates;
  } cases[] = {
      {L"2026-12-01", L"2026-12-20", L"", true},
      {L"2026-12-01 00:00:00", L"2026-12-20 18:30:00", L"", true},
      {L"", L"2026-12-20", L"创建时间输入不完整!", false},
      {L"2026-12-01", L"", L"创建时间输入不完整!", false},
      {L"", L"", L"", false},
      {L"2026-02-30", L"2026-12-20", L"创建时间输入不完整!", false},  // not a date counts as empty
      {L"1' or '1'='1", L"2026-12-20", L"创建时间输入不完整!", false},
      {L"x", L"y", L"", false},
  };
  for (const Case& c : cases) {
    // The two -1 values leave shop and warehouse out, so only the dates decide the text of the
    // filter.
    sl::FilterFields f{c.begin, c.end, -1, -1};
    EXPECT_EQ(sl::FilterRefusal(f), c.refusal) << qv::WideToUtf8(c.begin);
    const db::SqlFilter filter = sl::MakeFilter(f);
    EXPECT_EQ(filter.text().find("RegTime") != std::string::npos, c.dates) << qv::WideToUtf8(c.begin);
    // No quote may appear in the statement text, whatever was typed, because values travel as
    // bound parameters only.
    EXPECT_EQ(filter.text().find('\''), std::string::npos);
  }
  // With dates, shop 3 and warehouse 7 all four values are bound in the order in which the text
  // names them.
  const db::SqlFilter all = sl::MakeFilter({L"2026-12-01", L"2026-12-20", 3, 7});
  EXPECT_EQ(all.text(), " and RegTime between :RegBegin and :RegEnd and ShopID = :ShopID and WarehouseID = :WarehouseID");
  // Stops here if values are missing, since the next line reads the second one by index.
  ASSERT_EQ(all.values().size(), 4u);
  // A bare end date is stretched to the last second of its day, so returns created during
  // 2026-12-20 are still found.
  EXPECT_EQ(all.values()[1].second.AsText(), "2026-12-20 23:59:59");
}

TEST_F(SellbackCheck, TheListShowsTheWaitingReturnsAndARowItsGoodsNotesAndLog) {
  // Results are collected inside the window's callback and compared after Run, when the window has
  // closed.
  std::vector<int> listed;
  std::size_t back = 0, send = 0, notes = 0, logs = 0, backOfTwo = 0;
  std::wstring number;
  bool batchOffered = false;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    listed = Demo(List(w));
    in::Click(Row(List(w), kExchange));
    qvview::Pump();
    back = Ids(Find(w, L"#sellback_backgoods")).size();
    send = Ids(Find(w, L"#sellback_sendbackgoods")).size();
    notes = Ids(Find(w, L"#sellback_notelist")).size();
    logs = Ids(Find(w, L"#sellback_log")).size();
    number = GetCtrlText(w, "#sellback_simple_info [field='SellBackNO']", L"");
    // The second row has two returned lines against one before, which shows that the details
    // follow the click.
    in::Click(Row(List(w), kTwoLines));
    qvview::Pump();
    backOfTwo = Ids(Find(w, L"#sellback_backgoods")).size();
    // The menu entry counts as offered when its style holds no "none", the value that would hide
    // it.
    batchOffered = Find(w, L"#menu_cancel_batch").get_attribute(L"style", L"").find(L"none") == std::wstring::npos;
  });
  EXPECT_EQ(listed, kAll);  // newest first
  EXPECT_EQ(back, 1u);
  EXPECT_EQ(send, 1u);
  EXPECT_EQ(notes, 2u);
  EXPECT_EQ(logs, 1u);
  EXPECT_EQ(number, L"RB2026121528201");
  EXPECT_EQ(backOfTwo, 2u);
  EXPECT_TRUE(batchOffered);
}

TEST_F(SellbackCheck, SearchesFindReturnsByTheirKindAndTheFilterByDateAndShop) {
  // Each case is one search kind with its text and the demo returns it must find, in list order.
  // The last one, a quote and a backslash, finds nothing and also checks that such characters do
  // not break the statement.
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> found;
  } cases[] = {
      {0, L"RB202612152820", kAll},  // begins with
      {0, L"RB2026121528201", {kExchange}},
      {0, L"2026121528201", {}},                                       // not in the middle
      {0, L"RB%28205", {kSms}},                                        // a typed "%" is a wildcard
      {0, L"RB2026121528_06", {kGsm}},
      {2, L"YT", {kSms}},
      {8, L"尺码", {kExchange}},
      {9, L"蓝色", {kExchange}},
      {7, L"T恤", {kExchange}},  // once per return with such exchange lines
      {12, L"TH28101-BL", {kExchange}},
      {1, L"QT2026128104", kAll},
      {3, L"退换演示", kAll},
      {4, L"杭州", kAll},
      {5, L"8100001", kAll},
      {6, L"帽子", {kSfWait}},
      {11, L"TH28103", {kSms, kKejie, kQimen, kJd, kSfWarehouse}},
      {13, L"林", kAll},
      {0, L"a'b\\", {}},
  };
  std::vector<std::vector<int>> found;
  std::vector<int> afterBlank, cancelled, filtered, byShop, otherShop;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(Demo(List(w)));
    }
    // Blank text is answered with a message and no search. The list then still shows the result of
    // the last case, which is empty, and that is what afterBlank is compared with.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询内容");
    Search(w, 0, L"   ");
    afterBlank = Demo(List(w));
    Press(w, L"#btn_search_cancel");
    cancelled = Demo(List(w));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建时间输入不完整!");
    // Only the end date is set, which the filter refuses.
    SetCtrlText(w, "#date_reg_begin", L"");
    SetCtrlText(w, "#date_reg_end", L"2026-12-15");
    Press(w, L"#btn_filter");
    // Begin and end on the same day cover that whole day, which holds 28206 and 28205.
    SetCtrlText(w, "#date_reg_begin", L"2026-12-16");
    SetCtrlText(w, "#date_reg_end", L"2026-12-16");
    Press(w, L"#btn_filter");
    filtered = Demo(List(w));
    // The dates are emptied before the shop is chosen; left in place, they would narrow the list
    // to one day and byShop could not equal kAll.
    SetCtrlText(w, "#date_reg_begin", L"");
    SetCtrlText(w, "#date_reg_end", L"");
    SetCtrlInt(w, "#sel_shop", 1);
    Press(w, L"#btn_filter");
    byShop = Demo(List(w));
    SetCtrlInt(w, "#sel_shop", 2);
    Press(w, L"#btn_filter");
    otherShop = Demo(List(w));
  });
  // found has one entry per case in the same order, so the index pairs each result with its
  // expectation.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << cases[i].kind << " " << qv::WideToUtf8(cases[i].text);
  EXPECT_EQ(afterBlank, cases[std::size(cases) - 1].found);  // the last search stays
  EXPECT_EQ(cancelled, kAll);
  EXPECT_EQ(filtered, (std::vector<int>{kGsm, kSms}));
  EXPECT_EQ(byShop, kAll);
  EXPECT_TRUE(otherShop.empty());
}

TEST_F(SellbackCheck, HeavySearchesWaitForTheEveningOnTheServersClockWhileTheGuardIsOn) {
  // The stored setting is read before it is changed, so that the scope guard below can write the
  // same value back.
  const std::string was = One("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_query_bshow_slow_alert'");
  // A shared_ptr built from nullptr with a deleter still runs that deleter, unlike a unique_ptr
  // holding null. It serves as a scope guard here and restores the setting however the test body
  // is left.
  const std::shared_ptr<void> back(nullptr, [this, was](void*) {
    Exec("UPDATE g_cfg_sys SET CfgValue='" + was + "' WHERE CfgKey='trade_query_bshow_slow_alert'");
    BasicTools::ResetLoginState();
  });
  // The stored switch is changed before the login state is reset, because the reset is what makes
  // the program read it again.
  Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='trade_query_bshow_slow_alert'");
  BasicTools::ResetLoginState();  // the guard's switch is read again
  // The user is set again after the reset, since the search runs in that user's name.
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  // The window's own session tells the hour: its clock is set, the others' are not.
  auto clock = [](const char* at) {
    // A fixed session timestamp makes NOW() return that moment for this connection alone, so the
    // hour can be chosen without touching the server's clock.
    ExecuteWithValues(*CreateDbConnection(), std::string("SET @@session.timestamp = UNIX_TIMESTAMP('") + at + "')");
  };
  // The times sit at the edges of the closed period: 18:59:59 is refused, 19:00:00 and 08:59:59
  // pass. A refused case expects the exchange return, since the list must keep what the earlier
  // search found.
  struct Case {
    const char* at;
    int kind;
    std::wstring text;
    bool refused;
    std::vector<int> found;
  } cases[] = {
      {"2026-12-31 10:00:00", 6, L"帽子", true, {kExchange}},   // goods name: heavy
      {"2026-12-31 18:59:59", 11, L"TH28103", true, {kExchange}},
      {"2026-12-31 10:00:00", 0, L"RB2026121528205", false, {kSms}},  // the number is light
      {"2026-12-31 19:00:00", 6, L"帽子", false, {kSfWait}},
      {"2026-12-31 08:59:59", 11, L"TH28103", false, {kSms, kKejie, kQimen, kJd, kSfWarehouse}},
  };
  std::vector<std::vector<int>> found;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.at);
      Search(w, 0, L"RB2026121528201");  // the list before: the exchange only
      clock(c.at);
      if (c.refused)
        boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
      Search(w, c.kind, c.text);
      found.push_back(Demo(List(w)));
      // Gives the session its real clock back before the next case starts with its own light
      // search.
      ExecuteWithValues(*CreateDbConnection(), "SET @@session.timestamp = DEFAULT");
    }
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].at;
}

TEST_F(SellbackCheck, AReviewLoopStopsAtTheFirstRefusalAndKeepsWhatItReviewed) {
  Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28101 AND 28104");
  std::vector<int> after;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The ticked returns are handled in list order: 28205 is reviewed, 28203 is refused, and 28201
    // is never reached.
    Tick(List(w), {kSms, kSfWait, kExchange});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"选中多个退换单，确定要继续吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单处于退货人工确认中,不能审核");
    Press(w, L"#btn_check");
    // Read after the refusal. It still holds 28205, although that return has already been reviewed
    // on the server.
    after = Demo(List(w));
  });
  EXPECT_EQ(Status(kSms), "0");
  EXPECT_EQ(Status(kSfWait), "4");
  EXPECT_EQ(Status(kExchange), "4");
  EXPECT_EQ(after, kAll);  // not refreshed after a stop
}

TEST_F(SellbackCheck, ReviewingAnExchangeMakesItsOrderAndLeavesTheList) {
  Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28101 AND 28104");
  std::vector<int> after;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kExchange});
    // A single ticked return is reviewed without the question about several, so the success
    // message is the only box.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单审核成功！");
    Press(w, L"#btn_check");
    after = Demo(List(w));
  });
  EXPECT_EQ(Status(kExchange), "0");
  // The join goes from the return's NewTradeID to the order, so the count of 1 proves both that
  // the order exists and that the return points to it.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_tradelist t JOIN g_sellback_list s ON s.NewTradeID=t.TradeID "
                "WHERE s.SellbackID=28201"),
            "1");
  EXPECT_EQ(std::find(after.begin(), after.end(), kExchange), after.end());
}

// The commit runs on the server and its answer never comes back: the return's status
// read back says reviewed, and its exchange order is made once.
TEST_F(SellbackCheck, AReviewWhoseCommitReplyIsLostIsReadBackAndTheExchangeMadeOnce) {
  Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28101 AND 28104");
  std::vector<int> after;
  {
    // The session that loses replies lives only in this block, so the status and counts below are
    // read over an ordinary connection.
    LostCommitSession lost(&s_);
    Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {kExchange});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：退换单审核成功！");
      // Armed after ticking, directly before the press, so that loading the list is not disturbed.
      lost.Arm();
      Press(w, L"#btn_check");
      EXPECT_TRUE(lost.Dropped());
      after = Demo(List(w));
    });
  }
  EXPECT_EQ(Status(kExchange), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID IN (SELECT NewTradeID FROM g_sellback_list WHERE "
                "SellbackID=28201)"),
            "1");
  // Counting the approval log rows shows that the review was read back after the loss and not
  // carried out again.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=28201 AND LogDetail LIKE '退换单审核通过%'"), "1");
  EXPECT_EQ(std::find(after.begin(), after.end(), kExchange), after.end());
}

TEST_F(SellbackCheck, CancellingOneWithdrawsItsSmsAndRefusesAReturnThatMovedOn) {
  std::vector<int> after;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kSms});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消该退换单[RB2026121528205]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消该退换单成功!");
    // The menu works on the row it is opened over, and two boxes follow in a fixed order: the
    // question with the return's number, then the result.
    Menu(w, Row(List(w), kSms), L"#menu_cancel");
    after = Demo(List(w));
    // Another session reviews 28202 after the list was read.
    Tick(List(w), {kTwoLines});
    // The page still shows the old status, so only a check against the stored row can notice that
    // the return has moved on.
    Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28202");
    // No text is expected for this question, because the box after it is the one that matters.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单状态已改变!");
    Menu(w, Row(List(w), kTwoLines), L"#menu_cancel");
  });
  EXPECT_EQ(Status(kSms), "2");
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID=28201"), "5");
  EXPECT_EQ(One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=28205 ORDER BY RecID DESC LIMIT 1"),
            "取消待审核的退换单:RB2026121528205");
  EXPECT_EQ(std::find(after.begin(), after.end(), kSms), after.end());
  EXPECT_EQ(Status(kTwoLines), "0");  // not cancelled
  // One log row means that the refused cancel wrote nothing to the log.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=28202"), "1");
}

TEST_F(SellbackCheck, ABatchCancelIsWholeOrNothing) {
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Four of the five could be cancelled and only 28203 waits for manual screening; that one
    // return stops the whole batch.
    Tick(List(w), {kGsm, kSms, kKejie, kSfWait, kTwoLines});
    Menu(w, Row(List(w), kGsm), L"#menu_cancel_batch");
    CloseThroughFrame(w);
  });
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"批量取消退换单错误列表");
  // The refusals arrive in the error list window and not in a message box, one row per return that
  // stands in the way, written as number, asterisks and reason.
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"RB2026121528203***退换单退货处于人工确认中,当前不能取消!"}));
  // All nine demo returns still have status 4, including the four that had nothing against them.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_list WHERE SellbackID BETWEEN 28200 AND 28399 AND TradeStatus=4"), "9");

  // Emptied so that the later check for no report speaks about the second batch only.
  reports_.clear();
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kGsm, kSms, kKejie});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量取消该退换单成功!");
    Menu(w, Row(List(w), kGsm), L"#menu_cancel_batch");
  });
  EXPECT_TRUE(reports_.empty());
  // Collects every demo return with status 2 in one string, so a return cancelled by mistake would
  // show up as well.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(SellbackID ORDER BY SellbackID) FROM g_sellback_list WHERE TradeStatus=2 AND "
                "SellbackID BETWEEN 28200 AND 28399"),
            "28204,28205,28206");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE LogDetail='批量取消退换单' AND SellbackID BETWEEN 28204 AND 28206"),
            "3");
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID=28201"), "5");
}

TEST_F(SellbackCheck, NotesAreWrittenWithTheirLogRowAndAnotherUsersNoteStaysEvenWhenThePageIsForged) {
  // Three answers for three prompts. The blanks around the first must be gone in the stored note.
  // The second is used up by the forged attempt, because there the prompt opens before the
  // statement refuses. The third goes to the user's own note.
  Answer({L"  已联系客户  ", L"改掉别人的便签", L"先发换货"});
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kExchange});
    in::Click(Row(List(w), kExchange));
    qvview::Pump();
    Press(w, L"#detail_tab [panel='note']");
    Press(w, L"#btn_new_note");
    const element notes = Find(w, L"#sellback_notelist");
    const element theirs = Row(notes, 28202);
    ASSERT_TRUE(theirs);
    in::Click(theirs);
    qvview::Pump();
    // Here the page itself knows that the writer is another user, so the message comes without a
    // prompt; prompts_ gets no entry for this press.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Press(w, L"#btn_mdy_note");
    // The page claims the note is ours: the statement still refuses it.
    Row(notes, 28202).set_attribute(L"data-RegOperator", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    in::Click(Row(notes, 28202));
    Press(w, L"#btn_mdy_note");
    in::Click(Row(notes, 28201));
    qvview::Pump();
    Press(w, L"#btn_mdy_note");
  });
  // The second entry proves that the forged attempt came as far as the prompt, with the other
  // user's text as its default.
  EXPECT_EQ(prompts_, (std::vector<std::wstring>{L"内部便签|", L"修改内部便签|已电话确认地址", L"修改内部便签|客户要求先发换货"}));
  EXPECT_EQ(One("SELECT CONCAT(NoteID=RecID, '|', RegOperator, '|', NoteInfo) FROM g_note_list WHERE NoteType=3 AND "
                "TargetID=28201 ORDER BY RecID DESC LIMIT 1"),
            "1|1|已联系客户");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=28202"), "已电话确认地址");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=28201"), "先发换货");
  // RecID above 28206 leaves out the demo log rows. Only the new note and the change of the own
  // note are logged; the two refused changes are not.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(LogDetail ORDER BY RecID SEPARATOR '/') FROM g_sellback_log WHERE SellbackID=28201 "
                "AND RecID>28206"),
            "添加便签：已联系客户/修改便签:由客户要求先发换货改为先发换货");
}

TEST_F(SellbackCheck, TheExportWritesOperatorNamesReadingEachMapOnce) {
  // The converter keeps the operator names it has read, so a single object must serve all cells
  // for the names to be fetched once.
  const ListExport::CellConverter convert = sellback_list::ConvertSellbackExportCell();
  // Covers a known operator, a second one from the same map, two columns that pass through
  // unchanged and an unknown id. Remark holds the same 2 as the first cell, which shows that the
  // column decides and not the value.
  const std::pair<const wchar_t*, const wchar_t*> cells[] = {
      {L"RegOperator", L"2"}, {L"RegOperator", L"1"}, {L"ShopName", L"雀洛旗舰店"}, {L"Remark", L"2"},
      {L"RegOperator", L"999999"}};
  std::vector<std::wstring> out;
  for (const auto& [field, value] : cells) out.push_back(convert(field, value));
  EXPECT_EQ(out, (std::vector<std::wstring>{L"zhangmin", L"admin", L"雀洛旗舰店", L"2", L""}));
  // Three operator cells were converted, yet the user table was queried once; the unknown id
  // 999999 causes no second read.
  EXPECT_EQ(Sent("FROM g_sys_userlist").size(), 1u);
}

TEST_F(SellbackCheck, AReturnInManualScreeningIsNotEditedUntilItsWaitEnds) {
  std::wstring flagAfter;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kSfWait});
    // The double click would open the editor, but for a return in manual screening it ends in this
    // message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单退货处于人工确认中,不能进行该修改操作");
    DoubleClick(Row(List(w), kSfWait));
    // Ending the wait takes a question and a confirmation. Afterwards the flag is 0 both on the
    // row in the page and in the table, while TradeStatus stays 4.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
    Menu(w, Row(List(w), kSfWait), L"#menu_unsf_manual");
    flagAfter = Row(List(w), kSfWait).get_attribute(L"data-bSFManual", L"?");
  });
  EXPECT_EQ(flagAfter, L"0");
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', bSFManual) FROM g_sellback_list WHERE SellbackID=28203"), "4|0");
}

// The goods-line editor and the list's line edits write the line, the three totals
// and the log row together.
class SellbackLineEdits : public SellbackCheck {
 protected:
  static constexpr int kSocksLine = 28205;  // the only line of kKejie: 1 × 10
  std::vector<int> edited_;
  // Returned goods, exchange goods and refund, in that order. The refund is the first less the
  // second less the postage, so 18 returned, 5 sent and 3 postage give 18.00|5.00|10.00.
  std::string Totals(int id) {
    return One("SELECT CONCAT(ROUND(GoodsTotalPay,2), '|', ROUND(GoodsTotalRcv,2), '|', ROUND(AllTotalPay,2)) FROM "
               "g_sellback_list WHERE SellbackID=" + std::to_string(id));
  }
  // The newest row by RecID, or an empty string when the return has no log.
  std::string LastLog(int id) {
    return One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + std::to_string(id) +
               " ORDER BY RecID DESC LIMIT 1");
  }
  // Parameters of the line editor: side 0 is a returned line and 1 an exchange line; a recId of 0
  // adds a new line instead of opening a stored one.
  static json::value Param(int side, int recId, int sellbackId) {
    json::value map = json::value::make_map();
    map.set_item("bSendback", json::value(side));
    map.set_item("nRecID", json::value(recId));
    map.set_item("nSellbackID", json::value(sellbackId));
    return map;
  }
  static void Field(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    // The selector is built for the goods form alone, so a field of the same name elsewhere in the
    // window is not hit.
    Type(w, (std::wstring(L"#sellback_goods_info [field='") + field + L"']").c_str(), text);
    qvview::Pump();
  }
  static std::wstring FieldOf(htmlayout::CCoolWindow* w, const wchar_t* field) {
    return ElementValueText(Find(w, (std::wstring(L"#sellback_goods_info [field='") + field + L"']").c_str()), L"");
  }
  // Opens the editor, fills count, price and discount (and the barcode when adding)
  // and saves; answers the editor's result.
  int SaveThroughEditor(int side, int recId, int sellbackId, const std::wstring& barcode, const std::wstring& count,
                        const std::wstring& price, const std::wstring& dis, std::wstring* total = nullptr) {
    json::value param = Param(side, recId, sellbackId);
    return Run("SellbackCheckGoodsDetailWindow", &param, [&](htmlayout::CCoolWindow* w) {
      // The barcode is set as a value and only when adding; with an empty string the stored line
      // keeps its own SKU.
      if (!barcode.empty()) Find(w, L"#sellback_goods_info [field='SpecBarCode']").set_value(json::value(barcode));
      Field(w, L"SellCount", count);
      Field(w, L"SellPrice", price);
      Field(w, L"SellDis", dis);
      // The computed total has to be read before the save, because a successful save closes the
      // editor.
      if (total) *total = FieldOf(w, L"SellTotal");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      Press(w, L"#btn_save");
    });
  }
};

TEST_F(SellbackLineEdits, TheRefundFollowsEveryLineTheEditorSavesAndANewExchangeSkuMergesIntoItsLine) {
  // A postage of 3 makes the refund differ from the goods total, so a refund that left it out
  // would be noticed.
  Exec("UPDATE g_sellback_list SET PostageTotal=3 WHERE SellbackID=28204");
  std::wstring total;
  // 2 x 10 x 0.9 gives the line total 18, and 18 less the postage of 3 gives the refund 15.
  EXPECT_EQ(SaveThroughEditor(0, kSocksLine, kKejie, L"", L"2", L"10", L"0.9", &total), 1);
  EXPECT_EQ(total, L"18.0000");
  EXPECT_EQ(One("SELECT CONCAT(ROUND(SellCount,2), '|', ROUND(SellPrice,2), '|', ROUND(SellDis,2)) FROM "
                "g_sellback_goodslist WHERE RecID=28205"),
            "2.00|10.00|0.90");
  EXPECT_EQ(Totals(kKejie), "18.00|0.00|15.00");
  EXPECT_EQ(LastLog(kKejie), "修改一条退货货品信息");

  // The exchange line is worth 2 x 2.5 = 5, which lowers the refund from 15 to 10.
  EXPECT_EQ(SaveThroughEditor(1, 0, kKejie, L"TH28103", L"2", L"2.5", L"1"), 1);
  EXPECT_EQ(Totals(kKejie), "18.00|5.00|10.00");
  EXPECT_EQ(LastLog(kKejie), "添加换货货品");
  // The same SKU again: one line, counts added, price and discount replaced.
  EXPECT_EQ(SaveThroughEditor(1, 0, kKejie, L"TH28103", L"3", L"1", L"1"), 1);
  // One group entry means one line: the counts 2 and 3 became 5 and the price is now 1. As 5 x 1
  // is again 5, the totals stay the same.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID, '|', ROUND(SellCount,2), '|', ROUND(SellPrice,2))) FROM "
                "g_sellback_goodslist_out WHERE SellbackID=28204"),
            "28114|5.00|1.00");
  EXPECT_EQ(Totals(kKejie), "18.00|5.00|10.00");
}

TEST_F(SellbackLineEdits, TheEditorRefusesBadAmountsAndAWrongPickAndAddsAPackThroughTheProcedure) {
  struct Case {
    // The amounts stay text, since the cases cover input that is no number at all, such as two
    // decimal points or a comma.
    const wchar_t* count;
    const wchar_t* price;
    const wchar_t* dis;
    const wchar_t* message;
  } cases[] = {
      {L"0", L"10", L"1", L"货品数量不能为0"},
      {L"", L"10", L"1", L"货品数量不能为0"},
      {L"1.2.3", L"10", L"1", L"货品数量不是有效的数字!"},
      {L"-1", L"10", L"1", L"货品数量不是有效的数字!"},
      {L"1", L"1..0", L"1", L"货品价格不是有效的数字!"},
      {L"1", L"10", L"0,9", L"货品折扣不是有效的数字!"},
  };
  // One inner list for each opening of the pack window: nothing picked, two picked, one picked.
  // Only a single id may fill the form.
  std::vector<std::vector<int>> picks = {{}, {kSet, kSet}, {kSet}};
  std::size_t pick = 0;
  standIns_.Register("GoodsFitSelectWindow", 1, [&](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsFitPickParams*>(p);
    for (int id : picks[pick]) params->result->push_back(id);
    // Moves on to the next list with each opening; the loop below opens the window exactly as
    // often as there are lists.
    ++pick;
  });
  std::vector<std::wstring> afterPick;
  std::wstring title;
  json::value param = Param(0, 0, kKejie);
  const int result = Run("SellbackCheckGoodsDetailWindow", &param, [&](htmlayout::CCoolWindow* w) {
    title = GetCtrlText(w, ".sys_title", L"");
    // Saving before a pick stops at the empty barcode, ahead of the checks of count, price and
    // discount.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"商家编码为空，请选择货品!");
    Press(w, L"#btn_save");
    for (std::size_t i = 0; i < picks.size(); ++i) {
      Press(w, L"#btn_select_sendback_goodsfit");
      afterPick.push_back(FieldOf(w, L"SpecBarCode") + L"|" + FieldOf(w, L"SellPrice"));
    }
    for (const Case& c : cases) {
      // The values are set directly, not typed, so that input which the fields might not accept
      // from the keyboard still reaches the check on save.
      Find(w, L"#sellback_goods_info [field='SellCount']").set_value(json::value(std::wstring(c.count)));
      Find(w, L"#sellback_goods_info [field='SellPrice']").set_value(json::value(std::wstring(c.price)));
      Find(w, L"#sellback_goods_info [field='SellDis']").set_value(json::value(std::wstring(c.dis)));
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_save");
      // A refused save has to give the button back, or the next case could not press it.
      EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED)) << qv::WideToUtf8(c.message);
    }
    // Valid amounts at last, in the same window, with the pack from the third pick still chosen.
    Field(w, L"SellCount", L"1");
    Field(w, L"SellPrice", L"199");
    Field(w, L"SellDis", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(title, L"添加退货货品");
  // The entries are read by index below, so a missing one ends the test here.
  ASSERT_EQ(afterPick.size(), 3u);
  EXPECT_EQ(afterPick[0], L"|");  // no id: nothing filled
  EXPECT_EQ(afterPick[1], L"|");  // two ids: nothing filled
  // The first 8 characters are the barcode TH28104 and the separator; the price behind them is
  // left open.
  EXPECT_EQ(afterPick[2].substr(0, 8), L"TH28104|");
  EXPECT_EQ(One("SELECT CONCAT(GoodsID, '|', SpecID) FROM g_sellback_goodslist WHERE SellbackID=28204 AND "
                "GoodsID=28104"),
            "28104|28115");
  // The pack at 199 joins the existing line of 10, so returned goods and refund both come to 209.
  EXPECT_EQ(Totals(kKejie), "209.00|0.00|209.00");
  EXPECT_EQ(LastLog(kKejie), "添加退货货品");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互参数,请重新打开界面!");
  // Without parameters the editor tells the user so and closes with 2, not with the 1 of a stored
  // line.
  EXPECT_EQ(Run("SellbackCheckGoodsDetailWindow", nullptr), 2);
  // A single SKU picked for an exchange line fills the form with its retail price.
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* p) {
    static_cast<SpecPickParams*>(p)->SpecVector->push_back(28114);
  });
  std::wstring picked, exchangeTitle;
  json::value exchange = Param(1, 0, kKejie);
  Run("SellbackCheckGoodsDetailWindow", &exchange, [&](htmlayout::CCoolWindow* w) {
    exchangeTitle = GetCtrlText(w, ".sys_title", L"");
    Press(w, L"#btn_select_sendback_goods");
    // The count of 1 was typed by nobody: the pick itself puts it there along with barcode and
    // specification.
    picked = FieldOf(w, L"SpecBarCode") + L"|" + FieldOf(w, L"SpecName") + L"|" + FieldOf(w, L"SellCount");
  });
  EXPECT_EQ(exchangeTitle, L"添加换货货品");
  EXPECT_EQ(picked, L"TH28103|标准|1");
}

TEST_F(SellbackLineEdits, ALineEditIsWholeOrNothingAndOnlyForAReturnStillUnderReview) {
  namespace sbe = sellback_edits;
  // The fields are side, line id, barcode, count, price and discount, followed by an empty text.
  // Two at 10 would raise the returned total from 10 to 20, which the trigger below needs in order
  // to fire.
  const sbe::LineInput twoAtTen{sbe::kReturnedLine, kSocksLine, L"TH28103", decimal(2), decimal(10), decimal(1), L""};
  // Moves 28202 out of review for the second case.
  Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28202");
  struct Case {
    const char* name;
    int sellback;
    sbe::LineInput line;
    const wchar_t* message;
  } cases[] = {
      {"waits for manual screening", kSfWait, {sbe::kReturnedLine, 28204, L"TH28102", decimal(2), decimal(1), decimal(1), L""},
       sbe::kInManualScreening},
      {"reviewed meanwhile", kTwoLines, {sbe::kReturnedLine, 28202, L"TH28101-RM", decimal(2), decimal(1), decimal(1), L""},
       sbe::kStatusChangedHead},
      {"a line of another return", kKejie, {sbe::kReturnedLine, 28201, L"TH28101-RM", decimal(2), decimal(1), decimal(1), L""},
       L"保存修改的退货货品失败！"},
      {"an exchange SKU that does not exist", kKejie, {sbe::kExchangeLine, 0, L"NO-SUCH", decimal(1), decimal(1), decimal(1), L""},
       L"保存添加的换货货品失败！"},
  };
  // A snapshot of ids and counts over all demo lines, so a change to a line of a different return
  // would be seen too.
  const std::string linesBefore = One("SELECT GROUP_CONCAT(CONCAT(RecID, ROUND(SellCount,2)) ORDER BY RecID) FROM "
                                      "g_sellback_goodslist WHERE RecID BETWEEN 28200 AND 28399");
  for (const Case& c : cases) {
    const sbe::EditResult r = sbe::SaveLine(c.sellback, c.line);
    EXPECT_EQ(r.msg, c.message) << c.name;
  }
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(RecID, ROUND(SellCount,2)) ORDER BY RecID) FROM g_sellback_goodslist WHERE "
                "RecID BETWEEN 28200 AND 28399"),
            linesBefore);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_goodslist_out WHERE SellbackID=28204"), "0");

  // The totals update fails: the line stays as it was, and no log row.
  Exec("CREATE TRIGGER qv_test_totals_fail BEFORE UPDATE ON g_sellback_list FOR EACH ROW BEGIN IF NEW.SellbackID=28204 "
       "AND NOT (NEW.GoodsTotalPay <=> OLD.GoodsTotalPay) THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='totals'; END IF; END");
  // The line itself can be written, and only the update of the totals fails. The count must still
  // read 1.0000 afterwards, which needs line and totals in one transaction.
  const sbe::EditResult failed = sbe::SaveLine(kKejie, twoAtTen);
  // This is refused before the totals play a part, because 28205 is the only returned line of its
  // return.
  const sbe::EditResult deleteFailed = sbe::DeleteLine(kKejie, sbe::kReturnedLine, kSocksLine);
  // Dropped before the checks, so that a failing check cannot leave the trigger behind.
  Exec("DROP TRIGGER qv_test_totals_fail");
  EXPECT_EQ(failed.msg, L"保存修改的退货货品失败！");
  EXPECT_EQ(One("SELECT CAST(SellCount AS CHAR) FROM g_sellback_goodslist WHERE RecID=28205"), "1.0000");
  EXPECT_EQ(Totals(kKejie), "10.00|0.00|10.00");
  // The newest log row is still the one from creating the return, so neither attempt left a trace.
  EXPECT_EQ(LastLog(kKejie), "新建退换单");
  EXPECT_EQ(deleteFailed.msg, sbe::kLastReturnedLine);  // the last returned line stays
}

TEST_F(SellbackLineEdits, TheListDeletesLinesWithTheirTotalsAndKeepsTheLastReturnedLine) {
  standIns_.Register("SellbackCheckGoodsDetailWindow", 1);
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Lines of a return waiting for manual screening are not edited.
    Tick(List(w), {kSfWait});
    in::Click(Row(List(w), kSfWait));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单退货处于人工确认中,不能进行该修改操作");
    Press(w, L"#btn_backgoods_add");
    // No recorded run means that the refusal came before the editor was opened.
    EXPECT_TRUE(standIns_.Runs().empty());

    in::Click(Row(List(w), kKejie));
    qvview::Pump();
    // The return has a single returned line, so the message appears at once and no question
    // whether to delete.
    boxes_.ExpectMessageBox(win::IDOK).Text(sellback_edits::kLastReturnedLine).Owner(nullptr);
    Press(w, L"#btn_backgoods_del");

    in::Click(Row(List(w), kTwoLines));
    qvview::Pump();
    // The line has to be clicked first, since the delete button works on the chosen line.
    in::Click(Row(Find(w, L"#sellback_backgoods"), 28202));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除该退货货品!");
    Press(w, L"#btn_backgoods_del");
    EXPECT_EQ(Ids(Find(w, L"#sellback_backgoods")), (std::vector<int>{28203}));

    in::Click(Row(List(w), kExchange));
    qvview::Pump();
    // The exchange lines lie on their own tab, which is opened before one of them is chosen.
    Press(w, L"#detail_tab [panel='sendback']");
    in::Click(Row(Find(w, L"#sellback_sendbackgoods"), 28201));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除该换货货品!");
    Press(w, L"#btn_sendbackgoods_del");
    EXPECT_TRUE(Ids(Find(w, L"#sellback_sendbackgoods")).empty());
  });
  EXPECT_EQ(Totals(kKejie), "10.00|0.00|10.00");
  // One of the two lines is gone, and the total is worked out from the line that is left.
  EXPECT_EQ(Totals(kTwoLines), "55.00|0.00|55.00");
  EXPECT_EQ(LastLog(kTwoLines), "删除一条退货货品信息");
  // Without its exchange line worth 55 the return goes from a refund of 50 - 55 = -5 to the full
  // 50.
  EXPECT_EQ(Totals(kExchange), "50.00|0.00|50.00");
  EXPECT_EQ(LastLog(kExchange), "删除一条换货货品信息");
}

TEST_F(SellbackLineEdits, TheExchangeShopAndWarehouseAreKeptWithTheFirstExchangeLineOrAsked) {
  // The stand-in saves an exchange line as the editor would.
  standIns_.Register("SellbackCheckGoodsDetailWindow", 1, [this](const StandInRun&, void* p) {
    const json::value map = *static_cast<json::value*>(p);
    // The id is noted to show for which return, and how many times, the editor was opened.
    edited_.push_back(map.get_item("nSellbackID").get(0));
    ExecuteWithValues(s_, "INSERT INTO g_sellback_goodslist_out (SellbackID, GoodsID, SpecID, SellCount, SellPrice, SellDis) "
                          "VALUES (:p1, 28103, 28114, 1, 10, 1)", {map.get_item("nSellbackID").get(0)});
  });
  std::wstring shopAfterNo;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kKejie});
    in::Click(Row(List(w), kKejie));
    qvview::Pump();
    Press(w, L"#detail_tab [panel='sendback']");
    // Without exchange lines the choice is only kept on the page.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(2)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(2)));
    qvview::Pump();
    // Still 1|1 after both choices: nothing is stored as long as the return has no exchange line.
    EXPECT_EQ(One("SELECT CONCAT(ShopID, '|', WareHouseID) FROM g_sellback_list WHERE SellbackID=28204"), "1|1");
    // Adding the first exchange line also stores the kept choice, which turns 1|1 into 2|2.
    Press(w, L"#btn_sendbackgoods_add");
    EXPECT_EQ(One("SELECT CONCAT(ShopID, '|', WareHouseID) FROM g_sellback_list WHERE SellbackID=28204"), "2|2");

    in::Click(Row(List(w), kExchange));
    qvview::Pump();
    // This return already has an exchange line, so each change is confirmed on its own and stored
    // straight away.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确认更改所在店铺？");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(2)));
    qvview::Pump();
    // After a No the drop-down has to show the stored shop 1 again, not the 2 just chosen.
    shopAfterNo = GetCtrlText(w, "#shop", L"");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认更改所在仓库？");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(2)));
    qvview::Pump();
  });
  EXPECT_EQ(edited_, (std::vector<int>{kKejie}));
  EXPECT_EQ(shopAfterNo, L"1");
  // Only the confirmed half is stored: the shop stays 1 and the warehouse becomes 2.
  EXPECT_EQ(One("SELECT CONCAT(ShopID, '|', WareHouseID) FROM g_sellback_list WHERE SellbackID=28201"), "1|2");
}

TEST_F(SellbackLineEdits, AFlagIsSetOnTheCheckedReturnsAndANewFlagRefreshesTheChoice) {
  std::vector<int> flagKinds;
  standIns_.Register("FlagWindow", 1, [&](const StandInRun&, void* p) { flagKinds.push_back(*static_cast<int*>(p)); });
  std::wstring rowFlag;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // 28202 is not ticked and still appears in the expected list, because it has this flag from
    // the demo rows.
    Tick(List(w), {kExchange, kKejie});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(28101)));
    qvview::Pump();
    // Read from the row in the page, which has to show the new flag without a new search.
    rowFlag = Row(List(w), kKejie).get_attribute(L"data-FlagID", L"");
    Press(w, L"#btn_add_flag");
  });
  EXPECT_EQ(rowFlag, L"28101");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(SellbackID ORDER BY SellbackID) FROM g_sellback_list WHERE FlagID=28101 AND "
                "SellbackID BETWEEN 28200 AND 28399"),
            "28201,28202,28204");
  // rfind with position 0 tests whether the log text begins with this prefix; the flag's name
  // after it is left open.
  EXPECT_EQ(LastLog(kExchange).rfind("修改标记为：", 0), 0u);
  // The flag window gets a pointer to an int, copied here as 9, and the single entry shows that it
  // was opened once.
  EXPECT_EQ(flagKinds, (std::vector<int>{9}));
}

// The commit of one return's flag is lost: its log line read back says stored, the row
// is painted and the next return flagged; each flag is logged once.
// The commit's reply is lost and so is its read back: the line may be stored, so the
// editor says so and closes (the list reads the return again) instead of offering the
// same line once more; the line is there once.
TEST_F(SellbackLineEdits, ALineAddWhoseOutcomeIsUnknownClosesTheEditorAndIsNotOfferedAgain) {
  // The count is taken before and after, so the check does not depend on how many exchange lines
  // the return has.
  const std::string lines =
      "SELECT COUNT(*) FROM g_sellback_goodslist_out WHERE SellbackID=" + std::to_string(kKejie);
  const std::string before = One(lines);
  json::value param = Param(1, 0, kKejie);
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Run("SellbackCheckGoodsDetailWindow", &param, [&](htmlayout::CCoolWindow* w) {
      Find(w, L"#sellback_goods_info [field='SpecBarCode']").set_value(json::value(std::wstring(L"TH28103")));
      Field(w, L"SellCount", L"2");
      Field(w, L"SellPrice", L"2.5");
      Field(w, L"SellDis", L"1");
      lost.Arm();
      // A second loss, tied to the query that would read the log row back. With both replies gone
      // the program cannot know whether the line was stored.
      lost.ThenOn("FROM g_sellback_log WHERE RecID");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      Press(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
      // -1 is the value of a window still open, so any other value means that the editor has ended
      // itself within the press.
      EXPECT_NE(w->ModalResult, -1) << "the editor closed";
    });
  }
  // Result 1 is the same as after a confirmed save, so the caller treats the line as possibly
  // stored.
  EXPECT_EQ(result, 1);
  // Exactly one line more: the commit did reach the server, and the line was not sent a second
  // time.
  EXPECT_EQ(One(lines), std::to_string(std::stoi(before) + 1));
}

TEST_F(SellbackLineEdits, AFlagWhoseCommitReplyIsLostIsReadBackAndTheNextRowGoesOn) {
  // The highest log id before the change, so that the count at the end sees only rows written by
  // it.
  const std::string before = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sellback_log");
  std::wstring rowFlag;
  {
    LostCommitSession lost(&s_);
    Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {kKejie});
      // The lead about the broken connection is followed by the ordinary result text, which tells
      // the user that the flag was checked and not just assumed.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：标记已设置");
      lost.Arm();
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(28101)));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      // The row is painted only once the flag is known to be stored, here through the read back.
      rowFlag = Row(List(w), kKejie).get_attribute(L"data-FlagID", L"");
    });
  }
  EXPECT_EQ(rowFlag, L"28101");
  EXPECT_EQ(One("SELECT FlagID FROM g_sellback_list WHERE SellbackID=28204"), "28101");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=28204 AND RecID > " + before), "1");
}

// The head editor: the checks and the update under one lock.
class SellbackDetailEditor : public SellbackCheck {
 protected:
  int Open(int* id, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The editor takes a pointer to the id, so the caller's variable has to live until the window
    // has closed.
    return Run("SellbackCheckDetailWindow", id, std::move(act));
  }
  // The fields that the editor can change, joined to one string, so a single comparison shows that
  // a refused save left them alone.
  std::string Head(int id) {
    return One("SELECT CONCAT(SellbackType, '|', OuterWarehouseID, '|', ROUND(PostageTotal,2), '|', ROUND(AllTotalPay,2), "
               "'|', TheCause, '|', Province) FROM g_sellback_list WHERE SellbackID=" + std::to_string(id));
  }
};

TEST_F(SellbackDetailEditor, AGsmReturnKeepsItsTypeAndThePostageSetsTheRefund) {
  int gsm = kGsm, exchange = kExchange;
  std::wstring tip, gsmType, refund;
  // Saved without an edit, so whatever differs afterwards was put there by the editor itself.
  EXPECT_EQ(Open(&gsm, [&](htmlayout::CCoolWindow* w) {
              tip = GetCtrlText(w, "#td_tip", L"");
              gsmType = GetCtrlText(w, "#sel_sellback_type", L"");
              boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
              Press(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(tip, L"(*该退换单不包含换货)");
  EXPECT_EQ(gsmType, L"7");
  // The GSM warehouse shown in the drop-down is the one stored.
  EXPECT_EQ(Head(kGsm), "7|57|0.00|50.00|质量问题|浙江省");
  EXPECT_EQ(One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=28206 ORDER BY RecID DESC LIMIT 1"),
            "修改换货单基本信息");

  EXPECT_EQ(Open(&exchange, [&](htmlayout::CCoolWindow* w) {
              // 50 for returned goods less 55 for exchange goods less 10 postage gives -15; the
              // form has to show it before the save and the table must hold it after.
              Type(w, L"#sellbackpostage", L"10");
              qvview::Pump();
              refund = GetCtrlText(w, "#alltotal_pay", L"");
              boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
              Press(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(refund, L"-15.0000");  // 50 returned − 55 sent − 10 postage: the buyer pays
  EXPECT_EQ(Head(kExchange), "0|0|10.00|-15.00|尺码不合适|浙江省");
}

// The commit runs on the server and its answer never comes back: the edit's log line
// read back tells it is stored, and it is logged once.
TEST_F(SellbackDetailEditor, AHeadSaveWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  int exchange = kExchange;
  // Counted first, so that the check at the end can ask for exactly one log row more.
  const std::string logs = One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + std::to_string(kExchange));
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = Open(&exchange, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#sellbackpostage", L"10");
      qvview::Pump();
      // The plain success text is expected, without the lead about a broken connection that the
      // list uses for its flags.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      lost.Arm();
      Press(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Head(kExchange), "0|0|10.00|-15.00|尺码不合适|浙江省");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=" + std::to_string(kExchange)),
            std::to_string(std::stoi(logs) + 1));
}

TEST_F(SellbackDetailEditor, TheSaveIsRefusedForAnSfPickupWithoutItsCarrierAnEmptyAnswerAndAReviewedReturn) {
  int kejie = kKejie, exchange = kExchange, two = kTwoLines;
  const std::string before = Head(kKejie);
  Open(&kejie, [&](htmlayout::CCoolWindow* w) {
    // Type -1 is the SF pickup. With courier 0, which is not SF-RM, the save has to be refused.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_sellback_type"), json::value(-1)));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#logistic"), json::value(0)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"顺丰取货方式下,寄回物流选择无效,不是顺丰热敏!");
    Press(w, L"#btn_save");
    // Type 0 needs no outer warehouse, so its drop-down disappears. The window is then left
    // without a save and the stored head stays the same.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_sellback_type"), json::value(0)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#sel_out_warehouse").get_style_attribute(L"display"), L"none");
  });
  EXPECT_EQ(Head(kKejie), before);

  // No Kejie warehouse to receive in.
  const std::vector<std::string> kejieWarehouses = Column("SELECT WarehouseID FROM g_cfg_warehouselist WHERE WarehouseType=1");
  Exec("UPDATE g_cfg_warehouselist SET WarehouseType=-100 WHERE WarehouseType=1");
  Open(&kejie, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"外部科捷仓收货，强选择收货仓库!");
    Press(w, L"#btn_save");
  });
  // Restored before the next window opens, so that its save gets past the warehouse check and
  // reaches the postage.
  for (const std::string& id : kejieWarehouses) Exec("UPDATE g_cfg_warehouselist SET WarehouseType=1 WHERE WarehouseID=" + id);
  Open(&kejie, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#sellbackpostage", L"1-2");  // past the key filter, as a paste
    boxes_.ExpectMessageBox(win::IDOK).Text(L"应收邮资不是有效的数字!");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(Head(kKejie), before);

  Exec("UPDATE g_sellback_list SET Zip='' WHERE SellbackID=28201");
  Open(&exchange, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDNO).Text(L"换货信息中的[邮编]为空，确认继续？");
    // The typed 7 shows that the No really stops the save: the stored postage is still 0.0000
    // afterwards.
    Type(w, L"#sellbackpostage", L"7");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(One("SELECT CAST(PostageTotal AS CHAR) FROM g_sellback_list WHERE SellbackID=28201"), "0.0000");

  Open(&two, [&](htmlayout::CCoolWindow* w) {
    // Changed while the editor is open. Its fields come from the time before, so the save must
    // look at the stored status again.
    Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28202");  // reviewed by another user
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单状态已发生变更!");
    Type(w, L"#edt_remark", L"改了");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(One("SELECT Remark FROM g_sellback_list WHERE SellbackID=28202"), "");
  // One log row and an empty remark: nothing of the refused save was kept.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=28202"), "1");
}

TEST_F(SellbackDetailEditor, ADoubleClickOpensTheEditorAndTheSavedRowIsReadAgain) {
  std::wstring remark;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kTwoLines});
    // Prepared before the double click, because the click opens a modal dialog and does not come
    // back until that dialog is closed.
    InActiveDialog("SellbackCheckDetailWindow", [&](htmlayout::CCoolWindow* d) {
      Type(d, L"#edt_remark", L"客户补寄发票");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      Press(d, L"#btn_save");
    });
    DoubleClick(Row(List(w), kTwoLines));
    qvview::Pump();
    // Read from the list row without a new search, so the row must have been refreshed after the
    // editor closed.
    remark = sellback_list::RowField(Row(List(w), kTwoLines), L"Remark");
  });
  EXPECT_EQ(One("SELECT Remark FROM g_sellback_list WHERE SellbackID=28202"), "客户补寄发票");
  EXPECT_EQ(remark, L"客户补寄发票");
}

TEST_F(SellbackCheck, ABatchCancelTakesAThousandReturnsAndRefusesOneMore) {
  // 1,001 returns of a day of their own, so the filter lists only them.
  Exec("INSERT INTO g_sellback_list (SellbackID, SellBackNO, TradeStatus, SellbackType, ShopID, WarehouseID, RegTime) "
       "SELECT 900000+seq, CONCAT('RBB', 900000+seq), 4, 0, 1, 1, '2019-03-07 08:00:00' FROM seq_1_to_1001");
  std::vector<std::size_t> checked;
  const auto cancelTheDay = [&](htmlayout::CCoolWindow* w) {
    // A page of 3000 holds all 1,001 returns, so that "select all" ticks every one of them.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    SetCtrlText(w, "#date_reg_begin", L"2019-03-07");
    SetCtrlText(w, "#date_reg_end", L"2019-03-07");
    Press(w, L"#btn_filter");
    Press(w, L"#btn_sel_all");
    checked.push_back(sellback_list::CheckedRows(List(w), true).size());
    // The ids start at 900000 + 1, so 900001 is a row that exists in both runs.
    Menu(w, Row(List(w), 900001), L"#menu_cancel_batch");
  };
  const std::string cancelled = "SELECT COUNT(*) FROM g_sellback_list WHERE TradeStatus=2 AND SellbackID > 900000";
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The limit is checked before anything is cancelled: after this run the count of cancelled
    // returns is still 0.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"一次批量取消的退换单不能超过1000条!");
    cancelTheDay(w);
  });
  EXPECT_EQ(One(cancelled), "0");
  // One return less brings the batch to exactly 1,000, the largest number allowed.
  Exec("DELETE FROM g_sellback_list WHERE SellbackID=901001");
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量取消该退换单成功!");
    cancelTheDay(w);
  });
  // The number of ticked rows is checked as well, since a shorter list would let the second run
  // pass without testing the limit.
  EXPECT_EQ(checked, (std::vector<std::size_t>{1001, 1000}));
  EXPECT_EQ(One(cancelled), "1000");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE LogDetail='批量取消退换单' AND SellbackID > 900000"), "1000");
}

TEST_F(SellbackCheck, AStateStepWaitsForTheExchangeOrderToBeCancelledAndMovesAllOrNone) {
  namespace sl = sellback_list;
  // Two returns awaiting receipt; 28201's exchange order (28103, status 5) is alive.
  Exec("UPDATE g_sellback_list SET TradeStatus=0, NewTradeID=28103 WHERE SellbackID=28201");
  Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28205");
  // Returns in status 0 go to status 2. The first text is completed with the number of the
  // exchange order that stands in the way, the second with the return's own number for the log.
  const sl::StateStep cancel{{0}, 2, true, L"要取消该退换单,请先将关联换货订单取消!\n换货单号:", L"取消退换单:"};
  const std::string states = "SELECT GROUP_CONCAT(CONCAT(SellbackID, ':', TradeStatus, ':', NewTradeID) ORDER BY SellbackID) "
                             "FROM g_sellback_list WHERE SellbackID IN (28201, 28205)";
  // Each case starts with 28205, which could be cancelled alone, so a step that wrote one return
  // at a time would leave it changed.
  struct Case {
    const char* name;
    std::vector<int> ids;
    std::wstring msg;
  } refused[] = {
      {"exchange order alive", {28205, 28201}, L"要取消该退换单,请先将关联换货订单取消!\n换货单号:QT2026128103"},
      {"one still under review", {28205, 28202}, sl::kStatusChanged},
      {"one that does not exist", {28205, 999999}, sl::kStatusChanged},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(sl::StepSellbacks(c.ids, cancel).msg, c.msg) << c.name;
    // Status and NewTradeID of both returns must be as before after each refusal.
    EXPECT_EQ(One(states), "28201:0:28103,28205:0:0") << c.name;
  }
  Exec("UPDATE g_trade_tradelist SET TradeStatus=0 WHERE TradeID=28103");  // the exchange order cancelled
  EXPECT_EQ(sl::StepSellbacks({28205, 28201}, cancel).code, 0);
  // Both returns are now 2, and the link of 28201 to its cancelled exchange order has been reset
  // from 28103 to 0.
  EXPECT_EQ(One(states), "28201:2:0,28205:2:0");
  // As with a cancel from the list, the SMS that waited for 28205 is withdrawn along with it.
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID=28201"), "5");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(LogDetail ORDER BY SellbackID) FROM g_sellback_log WHERE SellbackID IN (28201, 28205) "
                "AND RecID > 28206"),
            "取消退换单:RB2026121528201,取消退换单:RB2026121528205");
}

// The commit runs on the server and its answer never comes back: each change of the
// return lists reads its log row back, is told stored (a done result whose text leads
// the caller's own), and is written once.
TEST_F(SellbackCheck, ListChangesWhoseCommitReplyIsLostAreReadBackAndLoggedOnce) {
  namespace sl = sellback_list;
  // The state step accepts only returns in status 0, so 28204 is moved there first.
  Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28204");
  const sl::StateStep cancel{{0}, 2, true, L"要取消该退换单,请先将关联换货订单取消!\n换货单号:", L"取消退换单:"};
  struct Case {
    const char* name;
    std::function<sl::OpResult()> run;
    std::vector<int> ids;
    const char* status;  // TradeStatus of each afterwards; null: left as it was
    const char* log;     // the one new log row of each
  };
  const Case cases[] = {
      {"cancel", [] { return sl::CancelWaitingSellback(28205, L"RB2026121528205"); }, {28205}, "2",
       "取消待审核的退换单:RB2026121528205"},
      {"batch cancel", [] { return sl::OpResult{sl::CancelWaitingSellbacks({28206, 28202}).code, L""}; },
       {28206, 28202}, "2", "批量取消退换单"},
      {"state step", [&] { return sl::StepSellbacks({28204}, cancel); }, {28204}, "2", "取消退换单:RB2026121528204"},
      {"note", [] { return sl::AddSellbackNote(28201, L"已联系"); }, {28201}, nullptr, "添加便签：已联系"},
      {"cause", [] { return sl::SetSellbackCause({28207}, L"质量问题"); }, {28207}, nullptr, "修改退换原因为:质量问题"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sellback_log");
    sl::OpResult r;
    {
      // A new lossy session for each case; it ends before the checks, which read over an ordinary
      // connection.
      LostCommitSession lost(&s_);
      lost.Arm();
      r = c.run();
      EXPECT_TRUE(lost.Dropped());
    }
    EXPECT_EQ(r.code, 0);
    // The batch cancel is wrapped into an OpResult with an empty text to fit the table, so only
    // its code can be checked.
    if (std::string(c.name) != "batch cancel") {
      EXPECT_EQ(r.msg, L"网络中断，已重新连接并核对：");
    }
    for (int id : c.ids) {
      SCOPED_TRACE(id);
      if (c.status) {
        EXPECT_EQ(Status(id), c.status);
      }
      // Comparing the whole column with a single text finds both a missing and a doubled log row.
      EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE RecID > " + before +
                       " AND SellbackID=" + std::to_string(id)),
                std::vector<std::string>{c.log});
    }
  }
  // Told in the window: the read back, then the list without the cancelled return.
  std::vector<int> after;
  // The state step above has cancelled 28204. Back in status 4 it appears in the list again and
  // can be cancelled once more from the window.
  Exec("UPDATE g_sellback_list SET TradeStatus=4 WHERE SellbackID=28204");
  EXPECT_EQ(One("SELECT CAUSE FROM (SELECT TheCause AS CAUSE FROM g_sellback_list WHERE SellbackID=28207) c"), "质量问题");
  {
    LostCommitSession lost(&s_);
    Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {kKejie});
      boxes_.ExpectMessageBox(win::IDYES);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：取消该退换单成功!");
      lost.Arm();
      Menu(w, Row(List(w), kKejie), L"#menu_cancel");
      EXPECT_TRUE(lost.Dropped());
      after = Demo(List(w));
    });
  }
  EXPECT_EQ(Status(kKejie), "2");
  EXPECT_EQ(std::find(after.begin(), after.end(), kKejie), after.end());
}

TEST_F(SellbackCheck, ARefusedOuterPushStopsTheReviewLoopAndOwnWarehouseAndPickupReturnsPushNothing) {
  // Makes the outer warehouse refuse each delivery order with this message until the row is
  // deleted again.
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) "
       "VALUES ('outer', 'deliver_order', NULL, 10, 0, '仓库停止接单')");
  // Takes 28203 out of manual screening, otherwise the second loop would stop at it.
  Exec("UPDATE g_sellback_list SET bSFManual=0 WHERE SellbackID=28203");
  // Outer-warehouse submissions among the commands the server got.
  const auto pushesSent = [this] {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        for (const std::string& u : q.UseTexts())
          if (q.sql.find("sys_ext_cmd") != std::string::npos && u.find("deliver_order") != std::string::npos) ++n;
    return n;
  };
  // Noted as a baseline, so that only submissions made by this test are counted.
  const std::size_t pushes = pushesSent();
  std::size_t afterRefusal = 0;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // 28204 comes before 28201 in the list, so its refused push must end the loop before the
    // exchange return is touched.
    Tick(List(w), {kKejie, kExchange});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"选中多个退换单，确定要继续吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库停止接单").Owner(nullptr);
    Press(w, L"#btn_check");
    afterRefusal = pushesSent();
    in::Click(Row(List(w), kSfWait));  // a plain click leaves only this row checked
    // Together with the click before, this leaves 28203 and 28202 ticked and the two returns of
    // the first loop out of it.
    Tick(List(w), {kTwoLines});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"选中多个退换单，确定要继续吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单审核成功！");
    Press(w, L"#btn_check");
  });
  // The refusal is removed before the checks, so it cannot reach into other tests if one of them
  // fails.
  Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND Method='deliver_order'");
  EXPECT_EQ(afterRefusal, pushes + 1);
  EXPECT_EQ(Status(kExchange), "4");  // after the refusal: not reached
  EXPECT_EQ(Status(kSfWait), "0");
  EXPECT_EQ(Status(kTwoLines), "0");
  // Not 4 as before: the review itself was stored, and the failed push put the return into status
  // 6.
  EXPECT_EQ(Status(kKejie), "6");  // its push failed
  EXPECT_EQ(pushesSent(), pushes + 1);  // types 0 and -1 go to no outer warehouse
}

}  // namespace
}  // namespace qvtest
