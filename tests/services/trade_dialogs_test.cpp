// The order picker, the reason dialogs and the logistics trace opener with their
// windows stood in: what each dialog is given, what comes back on confirm, and that
// nothing changes on cancel or when the window does not exist.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/trade_utils/trade_dialogs.h"
#include "support/stand_in_windows.h"
#include "support/win_fixture.h"
#include "tests/services/export_fixture.h"

namespace {

constexpr int kNotRegistered = -1;

class TradeDialogsTest : public qvtest::ServicesWindowTest {
 protected:
  // The base class goes first because it provides db_. The table is then rebuilt with rows for
  // each shape of TradeNO2: a list, a list starting with separators, empty, separators only, and
  // NULL.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(R"(
      drop table g_trade_tradelist;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, ShopID INT, PostID VARCHAR(40),
                                     TradeNO2 VARCHAR(255), LogisticID INT);
      insert into g_trade_tradelist values (1, 3, 'SF1', 'TB100,TB200', 1), (2, 4, '', ' , TB300  TB400', 0),
                                           (3, 3, '', '', 1), (4, 3, '', ' , ', 1), (5, 3, '', NULL, 1);
    )");
    // Passed to each dialog call and expected again as the owner of the message boxes.
    owner = cls.Create();
  }

  // A stand-in for `name` that ends with `result` and may edit its parameter; a
  // result of kNotRegistered leaves the name unregistered, which the registry says.
  void StandIn(const std::string& name, int result, std::function<void(void*)> onCreate) {
    // Created on first use, so a test can reset standIns and have the next call start with fresh
    // registrations.
    if (!standIns) standIns = std::make_unique<qvtest::StandInWindows>();
    if (result == kNotRegistered) {
      // Taken away even where the real window is built, and given back afterwards.
      standIns->Unregister(name);
      // The message box has to be announced before the dialog call that brings it up.
      boxes_.ExpectMessageBox(win::IDOK).Owner(owner).Text(L"此功能暂不可用");
      return;
    }
    // onCreate is copied into the registered callback, since the window opens only after this
    // method has returned.
    standIns->Register(name, result, [onCreate](const qvtest::StandInRun&, void* param) { onCreate(param); });
  }

  qvtest::ScriptedWindowClass cls;
  win::HWND owner = nullptr;
  std::unique_ptr<qvtest::StandInWindows> standIns;
};

// Result 1 confirms. Any other outcome has to leave both ids of the caller as they were.
TEST_F(TradeDialogsTest, OrderPickerHandsBackTheOrderAndSkuOnlyOnConfirm) {
  struct Case {
    const char* what;
    int result;
    // Plays the user: it edits the json value the picker was given, and SelectTrade reads the ids
    // from there afterwards.
    std::function<void(json::value&)> pick;
    bool ok;
    int tradeId, specId;
  };
  const Case cases[] = {
      {"a whole order", 1, [](json::value& v) { v.set_item("TradeID", json::value(42)); }, true, 42, -1},
      {"a goods line", 1,
       [](json::value& v) {
         v.set_item("TradeID", json::value(42));
         v.set_item("SpecID", json::value(9));
       },
       true, 42, 9},
      {"entries of another type read as 0", 1,
       [](json::value& v) {
         v.set_item("TradeID", json::value(L"42"));
         v.remove_item(json::value("SpecID"));
       },
       true, 0, 0},
      {"closed", 2, [](json::value& v) { v.set_item("TradeID", json::value(42)); }, false, 5, 6},
      {"not registered", kNotRegistered, {}, false, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standIns.reset();
    bool sawParams = false;
    StandIn("TradeSelectWindow", c.result, [&](void* param) {
      auto* map = static_cast<TradeSelectParams*>(param);
      // The parameter map holds pointers. "tradeinfo" points to the json value that carries the
      // answer back, and "TradeStatus" is there but null.
      ASSERT_EQ(map->size(), 2u);
      EXPECT_EQ(map->at("TradeStatus"), nullptr);
      auto* info = static_cast<json::value*>(map->at("tradeinfo"));
      ASSERT_NE(info, nullptr);
      // As the picker does when it opens.
      info->set_item("TradeID", json::value(-1));
      // These presets explain the -1 expected for a whole order: its pick sets only TradeID, so
      // SpecID keeps the opening value.
      info->set_item("SpecID", json::value(-1));
      c.pick(*info);
      sawParams = true;
    });
    // 5 and 6 appear in no pick, so finding them afterwards proves that nothing was written.
    int tradeId = 5, specId = 6;
    EXPECT_EQ(TradeUtils::SelectTrade(owner, tradeId, specId), c.ok);
    EXPECT_EQ(tradeId, c.tradeId);
    EXPECT_EQ(specId, c.specId);
    // The checks on the parameter sit inside the callback and would be skipped silently if it
    // never ran.
    EXPECT_EQ(sawParams, c.result != kNotRegistered);
  }
}

// Both choosers open the same window with different parameters. Only the revert one goes on to
// send the two options, and only after a confirm.
TEST_F(TradeDialogsTest, ReasonDialogsAndTheRevertOptionsInSessionVariables) {
  const std::string set =
      "SET @TRADE_REVERT_CHECK_OPTIONS_bClearExpress=:bClearExpress, "
      "@TRADE_REVERT_CHECK_OPTIONS_bClearSendbill=:bClearSendbill";
  // SQLite has no session variables: the same values are selected instead.
  RewriteWhen("SET @TRADE_REVERT", "select :bClearExpress, :bClearSendbill");
  // Options count only as numbers: the text L"1" is bound as 0, like an option that is absent. A
  // reason that is no text comes back empty, still with true.
  struct Case {
    const char* what;
    bool revert;
    // Only 1 confirms; 32000 is treated as closed.
    int result;
    std::function<void(json::value&)> answer;
    bool ok;
    std::wstring reason;
    std::vector<std::string> uses;  // of the SET statement; empty: none sent
  };
  const auto reasonOnly = [](json::value& v) { v.set_item("reason", json::value(L"客户<不想要>了")); };
  const Case cases[] = {
      {"cancel reason", false, 1, reasonOnly, true, L"客户<不想要>了", {}},
      {"cancel reason of another type", false, 1, [](json::value& v) { v.set_item("reason", json::value(3)); },
       true, L"", {}},
      {"cancel closed", false, 2, reasonOnly, false, L"unchanged", {}},
      {"cancel dialog missing", false, kNotRegistered, {}, false, L"unchanged", {}},
      {"revert with both options, bound in order", true, 1,
       [](json::value& v) {
         v.set_item("reason", json::value(L"地址有误"));
         v.set_item("bclearexpress", json::value(1));
         v.set_item("bclearsendbill", json::value(0));
       },
       true, L"地址有误", {"bClearExpress=3:1", "bClearSendbill=3:0"}},
      {"revert options default to 0", true, 1, reasonOnly, true, L"客户<不想要>了",
       {"bClearExpress=3:0", "bClearSendbill=3:0"}},
      {"revert with the second option only", true, 1,
       [](json::value& v) {
         v.set_item("reason", json::value(L"r"));
         v.set_item("bclearexpress", json::value(L"1"));
         v.set_item("bclearsendbill", json::value(1));
       },
       true, L"r", {"bClearExpress=3:0", "bClearSendbill=3:1"}},
      {"revert closed", true, 32000, reasonOnly, false, L"unchanged", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standIns.reset();
    std::wstring given;
    StandIn("TradeCancelReasonWindow", c.result, [&](void* param) {
      auto* map = static_cast<json::value*>(param);
      // Recorded before the answer is written into the same value, so the comparison below sees
      // only what the service passed in.
      given = map->to_string(json::CVT_JSON_LITERAL);
      c.answer(*map);
    });
    // Requests add up over the cases, so each one is measured from its own starting count.
    const std::size_t first = RequestCount();
    std::wstring reason = L"unchanged";
    EXPECT_EQ(c.revert ? TradeUtils::ChooseRevertCheckReason(owner, reason)
                       : TradeUtils::ChooseCancelReason(owner, reason),
              c.ok);
    EXPECT_EQ(reason, c.reason);
    if (c.result != kNotRegistered) {
      EXPECT_EQ(given, c.revert ? L"{\"title\":\"订单驳回审核原因\",\"tip\":\"请选择驳回审核的原因:\",\"octype\":8,\"listtype\":6}"
                                : L"{\"title\":\"选择取消订单原因\",\"tip\":\"请选择取消订单的原因:\",\"octype\":7,\"listtype\":3}");
    }
    const auto requests = Requests();
    ASSERT_EQ(requests.size() - first, c.uses.empty() ? 0u : 1u);
    if (!c.uses.empty()) {
      // The log holds the statement as it was sent, not the select that ran in its place.
      EXPECT_EQ(requests.back().sql, set);
      EXPECT_EQ(requests.back().UseTexts(), c.uses);
    }
  }

  // Options that cannot be stored: false, the reason already handed back.
  standIns.reset();
  StandIn("TradeCancelReasonWindow", 1, [&](void* param) { reasonOnly(*static_cast<json::value*>(param)); });
  // The replacement is removed first, so that the SET statement itself is the one to fail.
  ClearRewrites();
  FailWhen("SET @TRADE_REVERT");
  std::wstring reason;
  EXPECT_FALSE(TradeUtils::ChooseRevertCheckReason(owner, reason));
  // A caller that gets false here finds its reason changed all the same, unlike after a cancel.
  EXPECT_EQ(reason, L"客户<不想要>了");
}

// The order's TradeNO2 may hold several numbers separated by commas or blanks, and the first
// non-empty one is used: ' , TB300  TB400' gives TB300. If none is left, or the order does not
// exist, a message appears and the window stays closed.
TEST_F(TradeDialogsTest, LogisticsTraceOpensWithTheFirstPlatformNumber) {
  struct Case {
    int tradeId;
    const wchar_t* params;  // nullptr: not opened, the message instead
  };
  const Case cases[] = {
      {1, L"{\"ShopID\":3,\"TradeNO2\":\"TB100\"}"},
      {2, L"{\"ShopID\":4,\"TradeNO2\":\"TB300\"}"},
      {3, nullptr},
      {4, nullptr},
      {5, nullptr},
      {99, nullptr},
  };
  std::vector<std::wstring> opened;
  // Its result is not used.
  StandIn("LogisticsTraceSearchWindow", 0, [&](void* param) {
    opened.push_back(static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tradeId);
    // Keeps the parameters of an earlier case from passing as those of this one.
    opened.clear();
    if (!c.params)
      boxes_.ExpectMessageBox(win::IDOK).Owner(owner).Caption(L"雀洛管理系统").Text(L"获取原始单号失败！");
    EXPECT_EQ(TradeUtils::OpenLogisticsTraceSearch(c.tradeId, owner), c.params != nullptr);
    EXPECT_EQ(opened, c.params ? std::vector<std::wstring>{c.params} : std::vector<std::wstring>{});
    // Zero steps left means that an announced message was really shown.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }

  // A failed query has its own wording, different from the one for an order without a number, and
  // is not thrown to the caller.
  FailWhen("g_trade_tradelist");
  boxes_.ExpectMessageBox(win::IDOK).Owner(owner).Caption(L"雀洛管理系统").Text(L"查询出现异常!");
  EXPECT_FALSE(TradeUtils::OpenLogisticsTraceSearch(1, owner));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
