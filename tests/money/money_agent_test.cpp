// The escrow bill lists: what the search box and the filter form bind, and the batch
// over the ticked bills (one log row per bill, the failed ones listed five a line, no
// refresh when all failed, and a bill whose log row cannot be written left open).
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "money/common/money_agent_list.h"
#include "money/money_agent_chk/money_agent_chk_window.h"
#include "money/money_agent_search/money_agent_search_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "services/money_utils/money_types.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Made-up statement names, one for each searchable field, so the returned key shows which
// statement was picked.
const money_agent::SearchKeys kKeys{"k_customer", "k_tradeno", "k_tradeno2", "k_rcvtotal", "k_agentid"};

// Puts the bound values on one line for comparison: two bindings of 12.50 read "12.50|12.50", and
// an empty list gives an empty text.
std::wstring Joined(const std::vector<json::value>& values) {
  std::wstring out;
  for (const json::value& v : values) out += (out.empty() ? L"" : L"|") + v.to_string();
  return out;
}

// Style 1 trims the text, turns inner blanks into % and appends one, so " 百分 买家 " binds 百分%买家%
// twice; a typed %, _ or backslash is escaped. Styles 2 and 3 put % on both sides and leave typed
// wildcards alone. Style 4 takes an unsigned amount, bound twice as typed, and style 5 binds the
// text once.
TEST(MoneyAgentSearch, StylesBindWhatWasTyped) {
  struct Case {
    int style;
    std::wstring text;
    // Null when there is nothing to run. With style 9, which is unknown, the refusal is null as
    // well, so a caller must test the key and not rely on a message.
    const char* key;
    std::wstring values;
    const wchar_t* refusal;
  } cases[] = {
      {1, L" 百分 买家 ", "k_customer", L"百分%买家%|百分%买家%", nullptr},
      {1, L"50%_off\\x", "k_customer", L"50\\%\\_off\\\\x%|50\\%\\_off\\\\x%", nullptr},
      {1, L"o'neil", "k_customer", L"o'neil%|o'neil%", nullptr},
      {2, L"QVT%31", "k_tradeno", L"%QVT%31%", nullptr},
      {3, L"PT_1", "k_tradeno2", L"%PT_1%", nullptr},
      {4, L"12.50", "k_rcvtotal", L"12.50|12.50", nullptr},
      {4, L"-12", nullptr, L"", L"无效的金额!"},
      {4, L"1.2.3", nullptr, L"", L"无效的金额!"},
      {4, L"12元", nullptr, L"", L"无效的金额!"},
      {5, L"31800", "k_agentid", L"31800", nullptr},
      {1, L"  ", nullptr, L"", L"请输入搜索内容!"},
      {9, L"x", nullptr, L"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    const money_agent::Search s = money_agent::SearchFor(kKeys, c.style, c.text);
    // Null pointers are turned into empty texts first, because building a std::string from null is
    // undefined.
    EXPECT_EQ(std::string(s.key ? s.key : ""), std::string(c.key ? c.key : ""));
    EXPECT_EQ(Joined(s.values), c.values);
    EXPECT_EQ(std::wstring(s.refusal ? s.refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
  }
}

// Lists the bound values in binding order, each closed by a semicolon: shop 3 and account 7 give
// "3;7;". Values that are not strings are read as integers.
std::string AgentBound(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values())
    out += (v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64())) + ";";
  return out;
}

// Checks three things for each form: whether it is refused, what is bound, and that no date
// reaches the SQL text.
TEST(MoneyAgentFilter, RangesEndWithTheirDayAndIdsAreChecked) {
  struct Case {
    const char* what;
    money_agent::FilterForm form;
    const wchar_t* refusal;
    const char* bound;
  };
  // Starts from a default form and applies one change, so a case shows just the fields it is
  // about. The untouched form is valid and binds nothing, which is why shop 0 and account 0 count
  // as wrong choices rather than as no choice.
  auto form = [](auto change) {
    money_agent::FilterForm f;
    change(f);
    return f;
  };
  // A range needs both ends, and the end is stretched to 23:59:59 so that bills of the last day
  // are included. Text that is no date gets the same refusal as a missing end. Status 2 is bound,
  // while status 10 binds nothing because it is written into the condition itself.
  const Case cases[] = {
      {"nothing", form([](auto&) {}), nullptr, ""},
      {"one day of trade", form([](auto& f) { f.tradeBegin = f.tradeEnd = L"2026-12-01"; }), nullptr,
       "2026-12-01 00:00:00;2026-12-01 23:59:59;"},
      {"half a trade range", form([](auto& f) { f.tradeBegin = L"2026-12-01"; }),
       L"成交时间开始或结束时间无效,请填充完整!", nullptr},
      {"half a check range", form([](auto& f) { f.chkEnd = L"2026-12-01"; }),
       L"审核时间开始或结束时间无效,请填充完整!", nullptr},
      {"a send range no date", form([](auto& f) {
         f.sndBegin = L"x' or '1";
         f.sndEnd = L"2026-12-01";
       }),
       L"发货时间开始或结束时间无效,请填充完整!", nullptr},
      {"shop 0", form([](auto& f) { f.shop = 0; }), L"无效的店铺!", nullptr},
      {"account 0", form([](auto& f) { f.account = 0; }), L"无效的账户!", nullptr},
      {"shop and account", form([](auto& f) {
         f.shop = 3;
         f.account = 7;
       }),
       nullptr, "3;7;"},
      {"status 10", form([](auto& f) { f.status = 10; }), nullptr, ""},
      {"status 2", form([](auto& f) { f.status = 2; }), nullptr, "2;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring refusal;
    const auto f = money_agent::FilterCondition(c.form, refusal);
    // A refused form yields no filter, so the loop moves on before anything dereferences it.
    if (c.refusal) {
      EXPECT_FALSE(f);
      EXPECT_EQ(refusal, c.refusal);
      continue;
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(AgentBound(*f), c.bound);
    // Dates must travel as bound values; finding the year in the text would mean one had been
    // pasted in.
    EXPECT_EQ(f->text().find("2026"), std::string::npos);
  }
  // The flag and status 10 both look for ChkStatus=2, but status 10 also requires CurStatus=0. The
  // flag is cleared before the second check, so that the condition found there comes from the
  // status alone.
  std::wstring refusal;
  money_agent::FilterForm part;
  part.partlyReconciled = true;
  EXPECT_NE(money_agent::FilterCondition(part, refusal)->text().find("ma.ChkStatus=2"), std::string::npos);
  part.partlyReconciled = false;
  part.status = 10;
  EXPECT_NE(money_agent::FilterCondition(part, refusal)->text().find("ma.CurStatus=0 AND ma.ChkStatus=2"),
            std::string::npos);
}

// The ids are bound as texts in the order given. The one with a quote comes through unchanged, and
// the operation type is a constant in the condition.
TEST(MoneyAgentReconcileDetail, BillIdsBoundInOrder) {
  const db::SqlFilter f = CMoneyAgentSearchWindow::ReconcileDetailCondition({L"31800", L"-1", L"7'"});
  EXPECT_EQ(AgentBound(f), "31800;-1;7';");
  EXPECT_NE(f.text().find("OperationType=12"), std::string::npos);
}

// Runs batches in the real list windows over a small SQLite database. Bills fills the table,
// CancelAll ticks and cancels, and Logs and Open read back what was stored.
class MoneyAgentBatchTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FieldTransform::RegisterTransforms();
    // The trade table is dropped and made anew because the tests insert the columns listed here.
    db_.Exec(R"(
      drop table g_trade_tradelist;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(64), TradeNO2 VARCHAR(255),
        TradeTime DATETIME, ChkTime DATETIME, SndTime DATETIME, CustomerID INT, RegOperatorID INT);
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, CustomerName VARCHAR(255),
        NickName VARCHAR(255), RegTime DATETIME);
      create table g_cfg_inoutaccountlist(AccountID INTEGER PRIMARY KEY, AccountName VARCHAR(255),
        bBlockUp TINYINT DEFAULT 0);
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255));
      create table g_money_log(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, Operator INT, BillType INT,
        BillID INT, LogType INT, LogDetail VARCHAR(255), OptResult INT);
      create table g_money_agent(AgentID INTEGER PRIMARY KEY, AccountID INT, CustomerID INT, ShopID INT, TradeID INT,
        RcvTotal DECIMAL, BackValue DECIMAL DEFAULT 0, TradeNo2 VARCHAR(255) DEFAULT '',
        ChkedTradeNO VARCHAR(255) DEFAULT '', ChkStatus INT DEFAULT 1, CurStatus INT DEFAULT 0,
        Summary VARCHAR(1024) DEFAULT '', CreateTime DATETIME, ChargeTime DATETIME, ChargeOperator VARCHAR(255));
      create table g_api_tradelist(BillID VARCHAR(64), TradeID INT, TradeNO VARCHAR(64), TotalMoney DECIMAL);
      insert into g_cfg_inoutaccountlist values (1, '支付宝', 0);
      insert into g_customer_customerlist values (1, '张三', 'zs', '2026-01-01');
    )");
    // INSERT ... SET is MySQL syntax that SQLite rejects. The replacement names the same
    // parameters, so the bindings made for the first text still fit.
    RewriteWhen(
        "INSERT INTO g_money_log SET",
        "INSERT INTO g_money_log(CreateTime, Operator, BillType, BillID, LogType, LogDetail, OptResult) "
        "VALUES (NOW(), :Operator, :BillType, :BillID, :LogType, :LogDetail, :OptResult)");
    // Cancelling asks for a remark. The callback answers with result 1 and an empty remark, so the
    // batch goes on without a user.
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      standIns.SetResult("FeedBackWindow", 1);
      static_cast<json::value*>(p)->set_item("feedback", json::value(L""));
    });
    LogIn(9);
  }
  // Bills 1..n, open unless listed as cancelled already.
  void Bills(int n, const std::vector<int>& cancelled) {
    // Bill i gets trade 100+i, an amount of 10 and a creation time i minutes after midnight, so a
    // higher id is newer and is listed earlier. CurStatus 2 marks a bill already cancelled.
    for (int i = 1; i <= n; ++i) {
      bool gone = false;
      for (int c : cancelled) gone = gone || c == i;
      db_.Exec(
          "insert into g_money_agent(AgentID, AccountID, CustomerID, ShopID, TradeID, RcvTotal, CurStatus, "
          "CreateTime) values (" +
          std::to_string(i) + ", 1, 1, 1, " + std::to_string(100 + i) + ", 10, " + (gone ? "2" : "0") +
          ", datetime('2026-12-01', '+" + std::to_string(i) + " minutes'))");
    }
  }
  // Ticks every bill in the list, as a user ticks their boxes.
  static void TickAll(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // The check attribute on the row is set directly, without clicking. A missing row fails the
    // test, but ASSERT leaves just this function, so the caller still goes on.
    const element list = Find(w, L"#tb_agent_list");
    for (int id : ids) {
      const element row = list.find_first(L"tr[rec_id='" + std::to_wstring(id) + L"']");
      ASSERT_TRUE(row) << id;
      row.set_attribute(L"check", L"1");
    }
  }
  // Cancels bills 1..n (all shown because the cancelled ones are ticked from a query
  // that still lists them) from the reconciliation list.
  std::size_t CancelAll(int n, std::vector<int> ids = {}) {
    // Without ids, bills 1 to n are ticked; with ids, n plays no part. The return value is the
    // number of times the list was read after the click, 0 meaning that no refresh took place.
    if (ids.empty())
      for (int i = 1; i <= n; ++i) ids.push_back(i);
    std::size_t listReads = 0;
    Run("MoneyAgentChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The cancelled ones are not listed: put their rows in as a list read earlier would.
      const element list = Find(w, L"#tb_agent_list");
      // Bills missing from the list get a bare row with their id, appended in the order of ids.
      // The batch therefore reaches them after the listed ones.
      for (int id : ids)
        if (!list.find_first(L"tr[rec_id='" + std::to_wstring(id) + L"']")) {
          element row = element::create(*list.document(), L"tr", L"");
          row.set_attribute(L"rec_id", std::wstring_view(std::to_wstring(id)));
          list.append(row);
        }
      TickAll(w, ids);
      // Counted after the window has loaded and the rows are ticked, so the first read of the list
      // is not taken for a refresh.
      const std::size_t from = RequestCount();
      htmlayout::input::Click(Find(w, L"#menu_agent_cancel"));
      qvview::Pump();
      for (std::size_t i = from; i < Requests().size(); ++i)
        if (Requests()[i].sql.find("g_money_agent ma LEFT JOIN") != std::string::npos) ++listReads;
    });
    return listReads;
  }
  // Gives one "bill:result:detail" entry per log row. The inner select sorts by bill, so the text
  // does not depend on the order in which the batch wrote them.
  std::string Logs() {
    return Query(
        "select group_concat(BillID||':'||OptResult||':'||LogDetail, ' ') from "
        "(select * from g_money_log order by BillID)");
  }
  // Ids of the bills still open, such as "1,2". With none left group_concat yields NULL, which
  // reads here as an empty text.
  std::string Open() {
    return Query(
        "select group_concat(AgentID) from (select AgentID from g_money_agent where CurStatus=0 "
        "order by AgentID)");
  }
};

TEST_F(MoneyAgentBatchTest, TenBillsThreeFailingAreLoggedAndListed) {
  // The listed bills run 10, 8, 7, 5, 4, 2, 1, then the appended 3, 6 and 9. Those three are
  // cancelled already, so they fail, and the message names them in that order.
  Bills(10, {3, 6, 9});
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消选中的 10 个担保交易对账单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"取消担保交易对账单部分通过,请检查要取消单的状态,未通过单号为:\n[3, 6, 9]");
  EXPECT_GT(CancelAll(10), 0u);  // refreshed
  // One row per bill, written in list order (newest first, then the rows added last).
  EXPECT_EQ(Open(), "");
  // A failed bill is logged too, with OptResult 1 and a note after the detail; the seven that
  // succeeded carry 0.
  const std::string logs = Logs();
  EXPECT_EQ(
      logs,
      "1:0:取消担保交易对账单,单号:1 2:0:取消担保交易对账单,单号:2 3:1:取消担保交易对账单,单号:3,取消失败! "
      "4:0:取消担保交易对账单,单号:4 5:0:取消担保交易对账单,单号:5 6:1:取消担保交易对账单,单号:6,取消失败! "
      "7:0:取消担保交易对账单,单号:7 8:0:取消担保交易对账单,单号:8 9:1:取消担保交易对账单,单号:9,取消失败! "
      "10:0:取消担保交易对账单,单号:10");
  // The old summary and the remark are both empty, so nothing stands before the semicolon.
  EXPECT_EQ(Query("select Summary from g_money_agent where AgentID=1"), ";[已取消]");
}

// When no bill changed there is nothing new to show, so the list must not be read again. The box
// drops the list of numbers as well, since it would name every ticked bill.
TEST_F(MoneyAgentBatchTest, AllFailingIsToldWithoutARefresh) {
  Bills(7, {1, 2, 3, 4, 5, 6, 7});
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消选中的 7 个担保交易对账单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消担保交易对账单全部未通过,请检查要取消单的状态!");
  EXPECT_EQ(CancelAll(7), 0u);
  // All seven attempts are logged although none succeeded.
  EXPECT_EQ(Query("select count(*) from g_money_log where OptResult=1"), "7");
}

// Six failures make one full line of five and a second with the last. The break comes after the
// comma and blank, so the text reads "7, \n8".
TEST_F(MoneyAgentBatchTest, SixFailuresTakeTwoLines) {
  Bills(8, {1, 2, 4, 5, 7, 8});
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消选中的 8 个担保交易对账单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"取消担保交易对账单部分通过,请检查要取消单的状态,未通过单号为:\n[1, 2, 4, 5, 7, \n8]");
  CancelAll(8);
}

TEST_F(MoneyAgentBatchTest, ALogRowThatCannotBeWrittenLeavesTheBillOpen) {
  Bills(2, {});
  // Makes each insert into the log fail, including the one that would record the failure.
  FailWhere([](const DtiRequest& q) { return q.sql.find("INSERT INTO g_money_log") != std::string::npos; });
  // A single ticked bill is named in the question, where several are just counted.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消担保交易对账单,[单号:2]");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消担保交易对账单全部未通过,请检查要取消单的状态!");
  CancelAll(2, {2});
  // The cancel and its log row stand or fail together: without the row, bill 2 stays open. Bill 1
  // was not ticked and is open anyway.
  EXPECT_EQ(Open(), "1,2");
  EXPECT_EQ(Query("select count(*) from g_money_log"), "0");
}

// When the answer to a COMMIT is lost, the batch cannot know whether it took effect. It reads the
// bill's state and reports by that; a second run would cancel or log twice.
TEST_F(MoneyAgentBatchTest, ALostCommitIsReadBackNeverRunTwice) {
  struct Case {
    // Whether the COMMIT took effect before its answer was lost. If it did, bill 3 is found
    // cancelled and counts as a success; if not, it stays open and gets a failure row.
    bool ran;
    const char* readBack;  // what the read-back finds in place of the bill's state
    const wchar_t* told;
    const char* open;
    const char* logs;
  } cases[] = {
      {true, nullptr, L"取消担保交易对账单成功!", "", "1:0 2:0 3:0"},
      {false, nullptr, L"取消担保交易对账单部分通过,请检查要取消单的状态,未通过单号为:\n[3]", "3", "1:0 2:0 3:1"},
      // Reconciled by another user meanwhile: not this cancel's doing.
      {false, "select 1 from (select ? as id)", L"取消担保交易对账单部分通过,请检查要取消单的状态,未通过单号为:\n[3]", "3",
       "1:0 2:0 3:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ran ? "ran " : "not run ") + (c.readBack ? c.readBack : ""));
    // Each case starts from empty tables, or the bills' primary keys would collide and old log
    // rows would be counted.
    db_.Exec("delete from g_money_agent; delete from g_money_log;");
    // Drops the read-back of the previous case, and with it the log rewrite from SetUp, which is
    // why that one is registered again.
    ClearRewrites();
    RewriteWhen(
        "INSERT INTO g_money_log SET",
        "INSERT INTO g_money_log(CreateTime, Operator, BillType, BillID, LogType, LogDetail, OptResult) "
        "VALUES (NOW(), :Operator, :BillType, :BillID, :LogType, :LogDetail, :OptResult)");
    // The replacement returns state 1 whatever the bill holds. It keeps one parameter, so the
    // bound id still has a place.
    if (c.readBack) RewriteWhen("SELECT CurStatus FROM g_money_agent WHERE AgentID", c.readBack);
    Bills(3, {});
    // The newest bill is listed first: its commit is the one whose answer is lost.
    DropWhen("COMMIT", c.ran);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要取消选中的 3 个担保交易对账单!");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
    CancelAll(3);
    EXPECT_EQ(Open(), c.open);
    // Bill 3 may appear just once. Bills 2 and 1 show 0 in each case, so the lost answer does not
    // stop the rest of the batch.
    EXPECT_EQ(Query("select group_concat(BillID||':'||OptResult, ' ') from (select * from g_money_log order "
                    "by BillID)"),
              c.logs);
  }
}

// Traces one bill from its trade to the detail window: bill 2 has trade 102, whose original
// numbers are PA and PB. PA is among the downloaded orders, and its BillID 7001 is what gets
// bound.
TEST_F(MoneyAgentBatchTest, QueryDetailBindsTheDownloadedPlatformOrders) {
  Bills(2, {2});
  db_.Exec(R"(
    insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2) values (101, 'T101', ''), (102, 'T102', 'PA, PB');
    insert into g_api_tradelist values ('7001', 102, 'PA', 10);
  )");
  std::vector<std::string> opened;
  // Records what the window passes on: the statement name, the title and the condition, rebuilt
  // from its JSON form so that its bound values can be read.
  standIns.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<const json::value*>(param);
    const db::SqlFilter f = db::SqlFilter::FromValue(db::SqlValue(m->get_item("sqlwhere")));
    opened.push_back(qv::WideToUtf8(m->get_item("sqlname").get(L"") + L"|" + m->get_item("title").get(L"")) +
                     "|" + AgentBound(f));
  });
  // Meant for bill 1, whose trade has an empty original number. It is refused, so no second detail
  // window opens.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的订单原始单号!");
  std::vector<std::wstring> listed;
  Run("MoneyAgentSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_agent_list");
    for (const element& r : list.select_all(L"tr[rec_id]")) listed.push_back(r.get_attribute(L"rec_id", L""));
    // The detail command is driven here by the row's checked state, not by the check attribute
    // that TickAll sets for a batch.
    list.find_first(L"tr[rec_id='2']").set_state(htmlayout::STATE_CHECKED);
    htmlayout::input::Click(Find(w, L"#menu_agent_inoutdetail"));
    qvview::Pump();
    // The second argument names the states to clear. Without this step both rows would be checked
    // for the next click.
    list.find_first(L"tr[rec_id='2']").set_state(0, htmlayout::STATE_CHECKED);
    list.find_first(L"tr[rec_id='1']").set_state(htmlayout::STATE_CHECKED);
    htmlayout::input::Click(Find(w, L"#menu_agent_inoutdetail"));
    qvview::Pump();
  });
  // Every state is listed, newest first.
  EXPECT_EQ(listed, (std::vector<std::wstring>{L"2", L"1"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"money_inout_fund_settled_filter|原始单对账详细|7001;-1;"}));
}

// Two commands without a ticked bill must each say so in their own words; the boxes are expected
// in the order of the clicks below.
TEST_F(MoneyAgentBatchTest, NothingTickedAndTheTotal) {
  Bills(3, {2});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要确认到账的担保交易对账单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要强制对账的担保交易对账单!");
  std::wstring total;
  std::vector<std::wstring> listed;
  Run("MoneyAgentChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    total = GetCtrlText(w, "#unst_money_total");
    for (const element& r : Find(w, L"#tb_agent_list").select_all(L"tr[rec_id]"))
      listed.push_back(r.get_attribute(L"rec_id", L""));
    htmlayout::input::Click(Find(w, L"#btn_chk"));
    qvview::Pump();
    htmlayout::input::Click(Find(w, L"#menu_agent_force"));
    qvview::Pump();
  });
  // Bills 1 and 3 are open at 10 each. The cancelled bill 2 is neither added to the total nor
  // listed.
  EXPECT_EQ(total, L"20.0000");
  EXPECT_EQ(listed, (std::vector<std::wstring>{L"3", L"1"}));
}

// The progress bar shows how far the batch is before each bill, failed or not.
TEST_F(MoneyAgentBatchTest, TheProgressMovesWithEveryBill) {
  Bills(4, {});
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"对账担保交易部分通过,请检查要对账单的状态或使用强制对账,未通过单号为:\n[2]");
  std::vector<int> seen;
  Run("MoneyAgentChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    TickAll(w, {1, 2, 3, 4});
    // RunBatch is called directly with a callback in place of the database work, so the progress
    // can be read at the moment each bill is handled.
    money_agent::RunBatch(dynamic_cast<CBaseWindow*>(w), Find(w, L"#tb_agent_list"),
                          CMoneyAgentChkWindow::kConfirmTexts, [&](int id, int, const std::wstring&) {
                            htmlayout::CCoolWindow* p = FindOpenWindow("progress_window", false);
                            // Reads -2 when no progress window is open and -1 when the bar has no
                            // value, so either shows up clearly in the comparison below.
                            seen.push_back(p ? p->root().find_first(L"#progress").get_value().get(-1) : -2);
                            return MoneyUtils::MakeMoneyResult(id == 2 ? -1 : 0, L"");
                          });
  });
  // The value is the share of bills already done: 0/4, 1/4, 2/4 and 3/4. The order is 4, 3, 2, 1,
  // so bill 2 fails at 50 and the bar still moves on to 75.
  EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75}));
}

}  // namespace
}  // namespace qvtest
