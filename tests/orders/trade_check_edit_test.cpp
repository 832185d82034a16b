// The review desk's order dialogs, goods changes and batch procedures over the dti
// test peer (SQLite), and the goods-line dialog: which orders go where, the checks
// before a dialog, the statements with their binds and what the list shows after.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "tests/orders/trade_check_fixture.h"

namespace qvtest {
namespace {

const char* kEditTables = R"(
create table proc_refusals(Pos INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
create table proc_state(n INT, msg VARCHAR(255));
insert into proc_state values(0, '');
alter table g_trade_tradelist add column GoodsChanged DECIMAL DEFAULT 0;
alter table g_trade_tradelist add column LastModifyTime DATETIME;
drop table g_trade_goodslist;
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,
  SellCount DECIMAL, bGift INT DEFAULT 0, PlatGoodsName VARCHAR(255) DEFAULT '', PlatSpecName VARCHAR(255) DEFAULT '',
  TradeGoodsNO VARCHAR(255) DEFAULT '', TradeGoodsName VARCHAR(255) DEFAULT '', TradeSpecCode VARCHAR(255) DEFAULT '',
  TradeSpecName VARCHAR(255) DEFAULT '', SellPrice DECIMAL DEFAULT 0, DiscountMoney DECIMAL DEFAULT 0,
  Remark VARCHAR(255) DEFAULT '');
insert into g_trade_goodslist(RecID, TradeID, GoodsID, SpecID, SellCount, TradeGoodsName, SellPrice) values
  (1, 101, 1, 11, 2, '保温杯', 10), (2, 102, 2, 22, 1, '杯套', 5);
alter table g_goods_goodsspec add column SpecPriceDetail DECIMAL DEFAULT 0;
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName) values (1, 'G1', '保温杯'), (3, 'G3', '旅行套装');
insert into g_goods_goodsspec(SpecID, GoodsID, SpecCode, SpecName, SpecPriceDetail) values
  (11, 1, 'S1', '蓝', 10), (33, 3, 'S3', '礼盒', 9.9);
)";

// Every named value must find its placeholder in the stand-in's text.
std::string RefusalsNamed(std::initializer_list<const char*> names) {
  // "WHERE 1" lets each name be appended with the same " AND". For TradeIDs and OperatorID the
  // text ends in "WHERE 1 AND :TradeIDs IS NOT NULL AND :OperatorID IS NOT NULL ORDER BY Pos". A
  // value bound as NULL makes its condition false, so the refusals would not come back and the
  // test expecting them would fail.
  std::string sql = "SELECT TradeNO, ErrorMsg FROM proc_refusals WHERE 1";
  for (const char* n : names) sql += std::string(" AND :") + n + " IS NOT NULL";
  return sql + " ORDER BY Pos";
}

// Adds to the base fixture what the order commands need: replaced procedures whose answers come
// from two tables, and a recorder for the error report window. A test sets the answers with
// Refusals(), opens the page with Open(), acts on its rows, and then compares the sent statements,
// the recorded reports and the rows left in the list.
class TradeCheckEditTest : public TradeCheckTest {
 protected:
  // The base SetUp must run first, since the script alters tables that already exist and the
  // rewrites rely on the peer it prepares.
  void SetUp() override {
    TradeCheckTest::SetUp();
    db_.Exec(kEditTables);
    // "WHERE 0" refuses no order, so every dialog may open by default, while the remaining terms
    // only give the six named values a placeholder. The test of the edit checks registers another
    // text under the same key to get refusals.
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "SELECT 0 AS TradeID, '' AS TradeNO, '' AS ErrorMsg WHERE 0 AND :CurrentUserID AND :TradeIDs AND "
                ":NeedLock AND :CheckRefund AND :CheckStatus AND :TradeStatus");
    RewriteWhen("SP_REFRESH_DISTRICTALIAS", RefusalsNamed({"TradeIDs", "OperatorID"}));
    RewriteWhen("SP_REFRESH_ADDRESS", RefusalsNamed({"TradeIDs", "OperatorID"}));
    RewriteWhen("SP_TRADE_ADD_APPEND_REMARK_BATCH", RefusalsNamed({"TradeIDs", "OperatorID", "NewAppendRemark"}));
    RewriteWhen("SP_TRADE_DEEPSPLITS", RefusalsNamed({"TradeIDs", "OperatorID"}));
    RewriteWhen("SP_REDELIVER_TRADES", RefusalsNamed({"TradeIDs"}));
    RewriteWhen("SP_TRADE_SPLIT_OUTOFSTOCK", RefusalsNamed({"TradeIDs", "OperatorID"}));
    // Question marks instead of names, because this call binds by position. SQLite takes the
    // leading number of a text as its truth value, so an id text such as '102,101' counts as 102
    // and the operator as 1, and the refusals are returned.
    RewriteWhen("SP_TRADES_MODIFY_WA_BATCH", "SELECT TradeNO, ErrorMsg FROM proc_refusals WHERE ? AND ? ORDER BY Pos");
    // Answers with no rows: the outcome of this procedure is read from its session variables by a
    // separate statement, which gets the row of proc_state.
    RewriteWhen("SP_TRADE_COMMON_GOODS", "SELECT ? , ? WHERE 0");
    // Serves reads of a count or of a code with its message, such as "SELECT @split_passcount": n
    // is the first column and msg the second. The two rewrites after it give one column each, for
    // a code and a message that are read by separate statements.
    RewriteWhen("SELECT @", "SELECT n, msg FROM proc_state");
    RewriteWhen("select @ResultCode", "SELECT n FROM proc_state");
    RewriteWhen("select @ErrorMsg", "SELECT msg FROM proc_state");
    // Keeps a copy of the report, so a test can look at it after the command has ended, and notes
    // the parent window at the same index of reportOwners_. Result 1 is returned at once, so the
    // report never waits for input.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun& run, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
      reportOwners_.push_back(run.parent);
    });
  }

  // Replaces the whole answer of the procedures: earlier refusals are deleted, and n and msg are
  // overwritten even when left at their defaults. Refusals({"JY0103", "JY0101"}, 1) stores
  // positions 1 and 2 and code 1. The texts are spliced into the SQL, so they must not hold a
  // single quote.
  void Refusals(const std::vector<std::string>& numbers, int n = 0, const std::string& msg = "") {
    db_.Exec("delete from proc_refusals");
    int pos = 0;
    for (const std::string& no : numbers)
      db_.Exec("insert into proc_refusals values(" + std::to_string(++pos) + ", '" + no + "', '订单已被张敏签出')");
    db_.Exec("update proc_state set n = " + std::to_string(n) + ", msg = '" + msg + "'");
  }
  // Sets the state directly, without a click, so the current row does not change. Rows checked
  // before stay checked; to take one out, a test calls set_state(0, STATE_CHECKED) on it.
  static void CheckRows(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // "name=value" of each bound value of the last request holding `part`.
  std::vector<std::string> Binds(const std::string& part) const {
    // A bound value is listed as its name, '=', a tag, ':' and the value; the tag is cut out. The
    // colon is searched only after the '=', and the first one ends the tag, so colons inside the
    // value survive. A value bound by position has an empty name and comes out as "=103,101". With
    // no matching request the result is empty.
    std::vector<std::string> out;
    const DtiRequest* r = LastRequestWith(part);
    if (!r) return out;
    for (const std::string& u : r->UseTexts()) {
      const std::size_t eq = u.find('='), colon = u.find(':', eq);
      out.push_back(u.substr(0, eq) + "=" + u.substr(colon + 1));
    }
    return out;
  }
  // Adds orders awaiting review of the same customer, listed after the fixture's.
  void AddOrders(std::initializer_list<int> ids) {
    // The number is 'JY' plus the plain id: 1187 becomes JY1187 and 104 becomes JY104, without the
    // zero that the fixture's JY0101 has. Columns not named here take the table's defaults, and
    // the ids must not be in the table yet.
    for (int id : ids)
      db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, CustomerID, SndTo, Tel, Adr, LogisticID, PayTime,"
               " TradeTime) values(" + std::to_string(id) + ", 'JY" + std::to_string(id) +
               "', 5, '林小姐', '13812345678', '杭州市文三路1号', 1, '2026-02-01 08:00:00', '2026-02-01 08:00:00')");
  }

  // Both vectors grow together, one entry per report shown. A test that runs several cases on one
  // fixture has to clear them itself before it counts.
  std::vector<CErrorList> reports_;
  std::vector<win::HWND> reportOwners_;
};

// ---- batch procedures ----

// One member each: the empty selection, its question, the statement with its named
// binds, the report and what the list does afterwards (order 101 leaves the review
// meanwhile, so a refresh drops its row).
TEST_F(TradeCheckEditTest, BatchProceduresFollowTheMemberTable) {
  // What the list does after the call. kKept leaves it alone, kRefreshClear rereads it and empties
  // the order id noted on the goods tab, and kRefreshOnly rereads it but keeps that id.
  // kRefreshClearIfPassed acts like kRefreshClear only if at least one selected order was not
  // refused.
  enum After { kKept, kRefreshClear, kRefreshClearIfPassed, kRefreshOnly };
  // A null question or done text means that no such box may be expected. The reason text serves
  // both kinds of report: as the second half of the error report's header, or as the second
  // caption of the refused list.
  struct Case {
    const char* what;
    const wchar_t* control;
    const wchar_t* question;
    const char* sql;
    std::vector<std::string> binds;
    bool errorReport;
    const wchar_t* title;
    const wchar_t* reason;
    const wchar_t* done;
    After after;
  } cases[] = {
      {"district aliases", L"#mnu_refresh_distinctalias", nullptr,
       "call SP_REFRESH_DISTRICTALIAS(:TradeIDs,:OperatorID)", {"TradeIDs=103,101", "OperatorID=1"}, false,
       L"刷新区县别名未成功订单", L"操作失败原因", L"刷新完成", kKept},
      {"receiver", L"#mnu_refresh_address", nullptr, "call SP_REFRESH_ADDRESS(:TradeIDs,:OperatorID)",
       {"TradeIDs=103,101", "OperatorID=1"}, false, L"刷新收件人信息未成功订单", L"操作失败原因", L"刷新完成",
       kRefreshClear},
      {"deep split", L"#mnu_trade_deepsplit", L"确定对选择的订单进行深度拆分?",
       "CALL SP_TRADE_DEEPSPLITS(:TradeIDs,:OperatorID)", {"TradeIDs=103,101", "OperatorID=1"}, true,
       L"订单深度拆分错误列表", L"错误原因", L"深度拆分完成", kRefreshClear},
      {"hand over again", L"#mnu_redeliver_trade",
       L"确定对选择的订单进行删除并重新递交(重新递交会对原始订单重新执行递交相关策略)?\r\n"
       L"请确认订单未做过拆分操作,防止递交后多发货品",
       "CALL SP_REDELIVER_TRADES(:TradeIDs)", {"TradeIDs=103,101"}, true, L"订单重新递交错误列表", L"错误原因",
       nullptr, kRefreshClearIfPassed},
      {"out-of-stock split", L"#btn_trade_split_lack", L"确定要对选中的 2 个订单进行缺货拆分?",
       "call SP_TRADE_SPLIT_OUTOFSTOCK(@split_passcount, :TradeIDs, :OperatorID)",
       {"TradeIDs=103,101", "OperatorID=1"}, false, L"拆分未成功订单", L"失败原因", nullptr, kRefreshOnly},
  };
  // Every member runs three times with the same two orders selected: none refused, one refused,
  // both refused. That makes the difference between a partly and a wholly refused call visible.
  for (const Case& c : cases) {
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{}, std::vector<std::string>{"JY0103"}, std::vector<std::string>{"JY0103", "JY0101"}}) {
      SCOPED_TRACE(std::string(c.what) + " refused " + std::to_string(refused.size()));
      // The previous run moved order 101 to status 5; without this reset it would not be in the
      // list when the page opens again.
      db_.Exec("update g_trade_tradelist set TradeStatus = 2");
      // The code 1 is what the read of @split_passcount returns, so the out-of-stock split
      // announces 1 order in all three runs, whatever the number of refusals.
      Refusals(refused, 1);
      reports_.clear();
      refusedRows_.clear();
      refusedTitle_.clear();
      // The boxes are queued in the order the run meets them. The first click has nothing checked
      // and gets the request to select orders; the question and the closing messages belong to the
      // second click.
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单!");
      if (c.question) boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(c.question);
      if (c.after == kRefreshOnly) boxes_.ExpectMessageBox(win::IDOK).Text(L"批量拆分成功 1 个订单");
      if (refused.empty() && c.done) boxes_.ExpectMessageBox(win::IDOK).Text(c.done);
      Open([&](htmlayout::CCoolWindow* w) {
        // Skips the five characters of "call " or "CALL " and takes the next 20, for example
        // "SP_REFRESH_DISTRICTA". That finds the procedure's request whichever case the keyword
        // has.
        const std::string sqlPart = std::string(c.sql).substr(5, 20);
        const std::size_t calls = RequestsWith(sqlPart);
        Find(w, c.control).set_style_attribute(L"display", L"block");  // the hidden items as well
        ClickMenu(w, c.control);
        EXPECT_EQ(RequestsWith(sqlPart), calls);
        // Makes 102 the current order and lets the goods tab note its id in trade_id. The end of
        // the run looks at this id to tell a cleared view from a kept one.
        ClickRow(w, 102);
        ShowTab(w, L"tab_goods");
        EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"102");
        // The click also put 102 into the selection. Both the checked state and the check mark
        // have to go, so that 102 stays the current order while only 101 and 103 are sent.
        Row(w, 102).set_state(0, htmlayout::STATE_CHECKED);
        Row(w, 102).remove_attribute(L"check");
        CheckRows(w, {101, 103});
        // Changed behind the page's back: row 101 is still displayed, and only a reread of the
        // list can make it disappear. Its presence afterwards therefore tells whether the command
        // refreshed.
        db_.Exec("update g_trade_tradelist set TradeStatus = 5 where TradeID = 101");
        ClickMenu(w, c.control);
        // Two orders are selected, so fewer than two refusals means that something passed. With
        // JY0103 alone refused the list is reread; with both refused it stays at 103, 102, 101.
        const bool refreshed = c.after == kRefreshClear || c.after == kRefreshOnly ||
                               (c.after == kRefreshClearIfPassed && refused.size() < 2);
        const bool cleared = refreshed && c.after != kRefreshOnly;
        EXPECT_EQ(Ids(w), refreshed ? (std::vector<int>{103, 102}) : (std::vector<int>{103, 102, 101}));
        EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), cleared ? L"" : L"102");
      });
      const DtiRequest* call = LastRequestWith(std::string(c.sql).substr(5, 20));
      // Stops here if the call was never sent, before the pointer is used.
      ASSERT_TRUE(call);
      EXPECT_EQ(call->sql, c.sql);
      // The ids are expected as "103,101", the order of the rows in the list, although CheckRows
      // was given 101 first.
      EXPECT_EQ(Binds(c.sql + 5), c.binds);
      if (refused.empty()) {
        EXPECT_TRUE(reports_.empty());
        EXPECT_TRUE(refusedTitle_.empty());
      } else if (c.errorReport) {
        // Members with errorReport open the error report window, where the two captions are joined
        // by "***" into one header. The others fill the refused list, which the branch below
        // compares caption by caption.
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_[0].Title, c.title);
        EXPECT_EQ(reports_[0].Header, std::wstring(L"订单编号***") + c.reason);
        EXPECT_EQ(reports_[0].Rows.size(), refused.size());
        EXPECT_NE(reportOwners_[0], nullptr);
      } else {
        EXPECT_EQ(refusedTitle_, c.title);
        EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", c.reason}));
        EXPECT_EQ(refusedRows_.size(), refused.size());
      }
    }
  }
}

// A failing call ends with the member's text: no report, the list as it was.
TEST_F(TradeCheckEditTest, FailingProceduresShowTheirMembersText) {
  // With ownText the text is null and the box is accepted whatever it says, since the wording
  // comes from the error itself.
  struct Case {
    const wchar_t* control;
    const char* fail;
    bool ownText;  // the error's own text rather than a fixed one
    const wchar_t* text;
  } cases[] = {{L"#mnu_refresh_distinctalias", "SP_REFRESH_DISTRICTALIAS", false, L"刷新出错"},
               {L"#mnu_trade_deepsplit", "SP_TRADE_DEEPSPLITS", true, nullptr},
               {L"#btn_trade_split_lack", "SELECT @split_passcount", false, L"网络错误，请重试"},
               {L"#mnu_refresh_warehouse_adr_batch", "SP_TRADES_MODIFY_WA_BATCH", false, L"网络错误，请重试"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    const std::string fail = c.fail;
    // The condition looks for the text anywhere in a statement. For "SELECT @split_passcount" the
    // split call itself goes through and only the read of its count fails, which must still end in
    // the network message. The text is captured by value because the condition stays in force
    // after this line.
    FailWhere([fail](const DtiRequest& r) { return r.sql.find(fail) != std::string::npos; });
    // Refreshing the district aliases is the one command of the four that asks nothing first.
    if (c.control != std::wstring(L"#mnu_refresh_distinctalias")) boxes_.ExpectMessageBox(win::IDYES);
    auto& box = boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统");
    if (!c.ownText) box.Text(c.text);
    Open([&](htmlayout::CCoolWindow* w) {
      CheckRows(w, {101, 102});
      db_.Exec("update g_trade_tradelist set TradeStatus = 5 where TradeID = 101");
      ClickMenu(w, c.control);
      // Order 101 has left status 2 in the database, yet its row is still here, so no refresh
      // followed the failure.
      EXPECT_EQ(Ids(w), (std::vector<int>{103, 102, 101}));
    });
    db_.Exec("update g_trade_tradelist set TradeStatus = 2");
    EXPECT_TRUE(reports_.empty());
    // Takes the failure away, so that the next case fails only at its own statement.
    FailWhere(nullptr);
  }
}

// Print remark: trimmed, 500 characters sent, 501 refused, blanks or Cancel end silently.
TEST_F(TradeCheckEditTest, PrintRemarkBatchTrimsAndLimitsTheAnswer) {
  Refusals({});
  // The result is what the prompt returns: 1 for a confirmed answer, 2 for a cancelled one. The
  // first case has 504 characters as typed and exactly 500 once the blanks and the line break are
  // gone.
  struct Case {
    const char* what;
    std::wstring answer;
    int result;
    const wchar_t* message;
    bool sent;
  } cases[] = {{"500 after trimming", L"  " + std::wstring(500, L'易') + L"\r\n", 1, L"刷新完成", true},
               {"501", std::wstring(501, L'易'), 1, L"输入的打印备注过长", false},
               {"blanks", L" \t\r\n", 1, nullptr, false},
               {"cancel", L"易碎", 2, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new set of handlers for each case, because the result is fixed at registration and the
    // handler refers to this case's variables.
    StandInWindows prompt;
    json::value asked;
    prompt.Register("FeedBackWindow", c.result, [&](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked = *m;
      // The answer travels back in the same map that brought the title and hint. It is filled in
      // for the cancelled case too, so there only the result 2 can keep the remark from being
      // sent.
      m->set_item("feedback", json::value(c.answer));
    });
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    const std::size_t calls = RequestsWith("SP_TRADE_ADD_APPEND_REMARK_BATCH");
    Open([&](htmlayout::CCoolWindow* w) {
      CheckRows(w, {101});
      ClickMenu(w, L"#mnu_add_appandremark_batch");
    });
    EXPECT_EQ(asked.get_item("title").get(L""), L"修改打印备注");
    EXPECT_EQ(asked.get_item("hint").get(L""), L"请输入修改后的打印备注:");
    // The fallback "x" tells an item that is absent from one that is present and empty; only the
    // latter passes.
    EXPECT_EQ(asked.get_item("default").get(L"x"), L"");
    EXPECT_EQ(asked.get_item("nTextArea").get(0), 1);
    EXPECT_EQ(RequestsWith("SP_TRADE_ADD_APPEND_REMARK_BATCH") - calls, c.sent ? 1u : 0u);
    if (c.sent) {
      // The remark is the last of the three bound values. Its 500 characters take 1500 bytes in
      // UTF-8 and are still sent whole, so the limit counts characters and not bytes.
      EXPECT_EQ(Binds("SP_TRADE_ADD_APPEND_REMARK_BATCH").back(),
                "NewAppendRemark=" + qv::WideToUtf8(std::wstring(500, L'易')));
    }
  }
}

// The id text of the district aliases may be 4000 characters, not 4001; no question
// or statement comes before the refusal.
TEST_F(TradeCheckEditTest, IdTextLimitIsCheckedBeforeAnythingIsSent) {
  Refusals({});
  // The ids 1000 to 1798 give 799 * 4 = 3196 digits and 799 commas, 3995 characters together. The
  // last id brings this to exactly 4000 with 10000 and to 4001 with 100000.
  for (int extra : {10000, 100000}) {  // 799 four-digit ids and one of 5 or 6 digits
    SCOPED_TRACE(extra);
    boxes_.ExpectMessageBox(win::IDOK).Text(extra == 10000 ? L"刷新完成" : L"一次所选订单过多，请重新选择");
    const std::size_t calls = RequestsWith("SP_REFRESH_DISTRICTALIAS");
    Open([&](htmlayout::CCoolWindow* w) {
      std::wstring html = L"<tr class=\"header\"><td>订单编号</td></tr>";
      for (int id = 1000; id < 1799; ++id) html += L"<tr check=\"1\" rec_id=\"" + std::to_wstring(id) + L"\"><td/></tr>";
      html += L"<tr check=\"1\" rec_id=\"" + std::to_wstring(extra) + L"\"><td/></tr>";
      // Replaces the list's rows in the page alone; the orders need not exist in the database, as
      // the replaced procedure does not look them up. The command takes the rows with check="1" as
      // its selection.
      Find(w, L"#trade_list").set_html(html);
      ClickMenu(w, L"#mnu_refresh_distinctalias");
    });
    EXPECT_EQ(RequestsWith("SP_REFRESH_DISTRICTALIAS") - calls, extra == 10000 ? 1u : 0u);
  }
}

// Warehouse by address: question, @PassCount, "处理完成!", the report only when the
// count differs, shown without owner; the list refreshed.
TEST_F(TradeCheckEditTest, WarehouseByAddressReportsWhenTheCountDiffers) {
  // The number of orders the procedure claims to have handled out of the two selected: 2 matches
  // the selection, while 1 leaves one order to report.
  for (int pass : {2, 1}) {
    SCOPED_TRACE(pass);
    reports_.clear();
    reportOwners_.clear();
    Refusals(pass == 2 ? std::vector<std::string>{} : std::vector<std::string>{"JY0101"}, pass);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要按地址刷新仓库的订单!");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单按地址刷新仓库?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成!");
    Open([&](htmlayout::CCoolWindow* w) {
      // Nothing is checked yet, so this click only brings up the request to select orders and
      // sends no call.
      ClickMenu(w, L"#mnu_refresh_warehouse_adr_batch");
      CheckRows(w, {101, 102});
      db_.Exec("update g_trade_tradelist set TradeStatus = 5 where TradeID = 102");
      ClickMenu(w, L"#mnu_refresh_warehouse_adr_batch");
      EXPECT_EQ(Ids(w), (std::vector<int>{103, 101}));
    });
    // Brings order 102 back into the list for the second pass.
    db_.Exec("update g_trade_tradelist set TradeStatus = 2");
    EXPECT_EQ(LastRequestWith("SP_TRADES_MODIFY_WA_BATCH")->sql,
              "CALL SP_TRADES_MODIFY_WA_BATCH(@PassCount,:TradeIDStr, :OperatorID);");
    // The empty names before '=' show that the values are bound by position, although the
    // statement is written with named placeholders. The ids again follow the list, 102 before 101.
    EXPECT_EQ(Binds("SP_TRADES_MODIFY_WA_BATCH"), (std::vector<std::string>{"=102,101", "=1"}));
    ASSERT_EQ(reports_.size(), pass == 2 ? 0u : 1u);
    if (pass == 1) {
      EXPECT_EQ(reports_[0].Title, L"按地址刷新仓库订单错误列表");
      EXPECT_EQ(reportOwners_[0], nullptr);
    }
  }
}

// Three orders, the middle one locked by another user: two rows go at once, the
// count message, then the refused list; no refresh.
TEST_F(TradeCheckEditTest, OutsourcedWarehouseMovesRowByRow) {
  // Adds the columns the command needs and one warehouse, 9, with type 2 and bNODealStock 1. All
  // orders start at warehouse 0, so finding 9 on order 101 later proves that the move wrote it.
  db_.Exec(R"(
alter table g_cfg_shoplist add column ShopType INT DEFAULT 1;
alter table g_cfg_shoplist add column SubType INT DEFAULT 0;
alter table g_trade_tradelist add column FreezeReason VARCHAR(255) DEFAULT '';
alter table g_trade_tradelist add column OuterTradeStatus INT DEFAULT 0;
alter table g_cfg_warehouselist add column bNODealStock INT DEFAULT 0;
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType, bNODealStock) values(9, '平台仓', 2, 1);
update g_trade_tradelist set WarehouseID = 0;
)");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单!");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"转委外订单完成, 符合条件的订单共2条");
  // Runs at the moment the refused list opens. Both accepted orders must already have status 10 in
  // the database by then, so the list does not hold up or undo the moves.
  onRefusedList_ = [this] { EXPECT_EQ(QueryText("select count(1) from g_trade_tradelist where TradeStatus = 10"), "2"); };
  Open([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#mnu_to_wuliubao").set_style_attribute(L"display", L"block");  // the page keeps it hidden
    ClickMenu(w, L"#mnu_to_wuliubao");
    CheckRows(w, {101, 102, 103});
    // Counted after the rows are checked, so that only statements caused by the second click can
    // raise it.
    const std::size_t lists = RequestsWith("V_ShopList");
    ClickMenu(w, L"#mnu_to_wuliubao");
    // Rows 101 and 103 are gone although the list was not read again: the command removes each
    // moved row from the page itself, and the locked one stays.
    EXPECT_EQ(Ids(w), std::vector<int>{102});
    EXPECT_EQ(RequestsWith("V_ShopList"), lists);
  });
  EXPECT_EQ(refusedTitle_, L"转委外订单未成功订单");
  EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"操作失败原因"}));
  ASSERT_EQ(refusedRows_.size(), 1u);
  EXPECT_EQ(refusedRows_[0], (TradeErrorRow{L"JY0102", L"订单已被其他员工签出！"}));
  EXPECT_EQ(QueryText("select WarehouseID from g_trade_tradelist where TradeID = 101"), "9");
}

// ---- goods changes ----

TEST_F(TradeCheckEditTest, GoodsChangesRereadFiveRowsAndRefreshFromSix) {
  // Brings the list to at least six orders, one more than the largest selection whose rows are
  // reread singly.
  AddOrders({104, 105, 106});
  std::vector<TradeAddGoodsParams> seen;
  // The picker hands its choice back through a vector that the caller owns; here it always picks
  // SKU 11.
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(11);
  });
  // Changes the remark of all orders, so that each selected row has something new to show,
  // whichever way the page rereads it.
  standIns_.Register("TradeAddGoodsWindow", 1, [&](const StandInRun&, void* param) {
    seen.push_back(*static_cast<TradeAddGoodsParams*>(param));
    db_.Exec("update g_trade_tradelist set Remark = '已加货'");
  });
  struct Case {
    const char* what;
    std::vector<int> checked;
    const wchar_t* menu;
    int mode;
  } cases[] = {{"five add", {101, 102, 103, 104, 105}, L"#mnu_add_goods", 0},
               {"six delete", {101, 102, 103, 104, 105, 106}, L"#mnu_delete_goods", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("update g_trade_tradelist set Remark = ''");
    seen.clear();
    // This condition marks the statement that reads a single order, so the difference at the end
    // of the case is the number of rows reread one by one.
    const std::size_t reads = RequestsWith("tt.TradeID=:TradeID");
    Open([&](htmlayout::CCoolWindow* w) {
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      const std::size_t lists = RequestsWith("V_ShopList");
      ClickMenu(w, c.menu);
      for (int id : c.checked) EXPECT_EQ(GetElemText(Row(w, id), "[field=Remark]"), L"已加货") << id;
      // Holds in both cases, so it shows only that something was read. The count of single reads
      // below tells the two ways apart.
      EXPECT_GT(RequestsWith("V_ShopList") - lists, 0u);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].SpecIDs, std::vector<int>{11});
    EXPECT_EQ(seen[0].Mode, c.mode);
    EXPECT_EQ(seen[0].TradeIDs.size(), c.checked.size());
    // Five checked orders give five single reads; with six there are none and the whole list is
    // read instead.
    EXPECT_EQ(RequestsWith("tt.TradeID=:TradeID") - reads, c.checked.size() <= 5 ? c.checked.size() : 0u);
  }
}

// Walks through the ways a goods choice can end: the picker is closed, no pack is chosen, a pack
// has a SKU, or a pack has none. Only the last two reach the goods dialog.
TEST_F(TradeCheckEditTest, PickersClosedOrEmptyEndGoodsChangesAndAPackWithoutSkuGivesZero) {
  std::vector<TradeAddGoodsParams> seen;
  standIns_.Register("TradeAddGoodsWindow", 2, [&](const StandInRun&, void* param) {
    seen.push_back(*static_cast<TradeAddGoodsParams*>(param));
  });
  standIns_.Register("GoodsSpecMultipleSelectWindow", 2);
  // Captured by reference, so the test changes what the pack picker returns between two clicks
  // without registering it again.
  std::vector<int> packToChoose;
  standIns_.Register("GoodsFitSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<GoodsFitPickParams*>(param);
    EXPECT_FALSE(p->bMulti);
    for (int id : packToChoose) p->result->push_back(id);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单!");
  Open([&](htmlayout::CCoolWindow* w) {
    ClickMenu(w, L"#mnu_add_fit_goods");
    CheckRows(w, {101});
    ClickMenu(w, L"#mnu_add_goods");        // picker closed
    ClickMenu(w, L"#mnu_add_fit_goods");    // no pack chosen
    // The closed picker and the confirmed but empty pack choice both end the command without the
    // goods dialog and without a message.
    EXPECT_TRUE(seen.empty());
    packToChoose = {3};
    ClickMenu(w, L"#mnu_add_fit_goods");    // a pack with SKU 33
    // No SKU row has goods 77, so the lookup finds nothing. The dialog still opens, with the
    // single SKU id 0 and not with an empty list.
    packToChoose = {77};
    ClickMenu(w, L"#mnu_add_fit_goods");    // a pack without SKU row
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].SpecIDs, std::vector<int>{33});
  EXPECT_EQ(seen[1].SpecIDs, std::vector<int>{0});
  EXPECT_EQ(LastRequestWith("g_goods_goodsspec WHERE GoodsID")->sql,
            "SELECT SpecID FROM  g_goods_goodsspec WHERE GoodsID=:GoodsID");
}

// The two commands treat a row without a usable id differently: the swap passes the id 0 on, while
// the split by goods drops it and then behaves as if nothing were selected.
TEST_F(TradeCheckEditTest, SwapSaysDoneBeforeTheRefreshAndSplitByGoodsTakesIdsAboveZero) {
  std::vector<int> swapIds, splitIds;
  standIns_.Register("TradeChangeGoodsWindow", 1, [&](const StandInRun&, void* param) {
    swapIds = *static_cast<std::vector<int>*>(param);
  });
  standIns_.Register("TradeSplitGoodsWindow", 1, [&](const StandInRun&, void* param) {
    splitIds = *static_cast<std::vector<int>*>(param);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要拆分的订单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  Open([&](htmlayout::CCoolWindow* w) {
    // Turns the row of order 101 into one with id 0, in the page only. From here on it is found as
    // row 0, until a refresh rebuilds it from the database.
    Row(w, 101).set_attribute(L"rec_id", L"0");
    CheckRows(w, {0});
    Find(w, L"#trade_list").find_first(L"tr[rec_id=\"0\"]").set_state(htmlayout::STATE_CHECKED);
    htmlayout::input::Click(Find(w, L"#btn_trade_split_goods"));  // only a row without an id
    qvview::Pump();
    // The only checked row has id 0, so after the filter nothing is left and the box asking for an
    // order appears instead of the dialog.
    EXPECT_TRUE(splitIds.empty());
    CheckRows(w, {103});
    db_.Exec("update g_trade_tradelist set TradeStatus = 5 where TradeID = 102");
    ClickMenu(w, L"#mnu_change_goods");
    // The refresh after the swap drops 102, which has left status 2, and shows 101 under its real
    // id again.
    EXPECT_EQ(Ids(w), (std::vector<int>{103, 101}));
    // The refresh rebuilt the rows, so the selection has to be made anew before the split.
    CheckRows(w, {103});
    htmlayout::input::Click(Find(w, L"#btn_trade_split_goods"));
    qvview::Pump();
  });
  // List order again, with the id 0 of the altered row still in it.
  EXPECT_EQ(swapIds, (std::vector<int>{103, 0}));
  EXPECT_EQ(splitIds, std::vector<int>{103});
}

// ---- edit, merge, split ----

TEST_F(TradeCheckEditTest, EditRemovesARowThatLeftTheReviewAndRefreshesOtherwise) {
  TradeInfoModifyParam got;
  // The status the dialog stores on its next run: 2 keeps the order in the list, 5 takes it out.
  int newStatus = 2;
  standIns_.Register("TradeInfoModifyWindow", 1, [&](const StandInRun&, void* param) {
    got = *static_cast<TradeInfoModifyParam*>(param);
    db_.Exec("update g_trade_tradelist set Remark = '改过', TradeStatus = " + std::to_string(newStatus) +
             " where TradeID = " + std::to_string(got.TradeID));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的订单!");
  Open([&](htmlayout::CCoolWindow* w) {
    // The check attribute alone does not select an order for editing, so the first click on the
    // button gets the message.
    Row(w, 101).set_attribute(L"check", L"1");  // marked, not checked
    htmlayout::input::Click(Find(w, L"#btn_trade_modify"));
    qvview::Pump();
    EXPECT_EQ(got.TradeID, 0);
    ClickRow(w, 101);
    htmlayout::input::Click(Find(w, L"#btn_trade_modify"));
    qvview::Pump();
    EXPECT_EQ(got.TradeID, 101);
    // The dialog gets TradeFrom from the row's data attribute. The fallback "?" makes the
    // comparison fail if the row has no such attribute.
    EXPECT_EQ(got.TradeFrom, Row(w, 101).get_attribute(L"data-TradeFrom", L"?"));
    EXPECT_EQ(GetElemText(Row(w, 101), "[field=Remark]"), L"改过");
    // The edit must reach the detail panel too, not just the row in the list.
    EXPECT_EQ(Find(w, L"#remark").text(), L"改过");
    newStatus = 5;
    // A double click on a cell opens the same dialog as the button. Now the order is stored with
    // status 5, so its row must go while the other two stay.
    htmlayout::input::DoubleClick(Row(w, 101).find_first(L"[field=Adr]"));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{103, 102}));
  });
}

TEST_F(TradeCheckEditTest, MergeChecksRowsInOrderBeforeAnyDialog) {
  // Makes the orders equal in all compared fields, so that each case differs only in the one it
  // changes.
  db_.Exec("update g_trade_tradelist set CustomerID = 5, SndTo = '林小姐', Tel = '1', ShopID = 1, ChargeType = 1,"
           " WarehouseID = 1");
  // The boxes are pairs of the answer given and the text after the order number. A difference in
  // shop, receiver or phone is a question, where Yes goes on; an empty nick or receiver, the
  // payment kind and the warehouse end the merge at once.
  struct Case {
    const char* what;
    const char* change;  // applied to order 101 (last in the list)
    std::vector<std::pair<int, const wchar_t*>> boxes;
    bool merged;
  } cases[] = {
      {"shop, yes", "ShopID = 2", {{win::IDYES, L"店铺不一致,是否合并"}}, true},
      {"shop, no", "ShopID = 2", {{win::IDNO, L"店铺不一致,是否合并"}}, false},
      {"empty nick", "CustomerID = 0", {{win::IDOK, L"客户网名为空，不能参与合并!"}}, false},
      {"empty receiver", "SndTo = ''", {{win::IDOK, L"收件人为空，不能参与合并!"}}, false},
      {"receiver, yes", "SndTo = '林女士'", {{win::IDYES, L"收件人不相同! 是否合并?"}}, true},
      {"phone, no", "Tel = '2'", {{win::IDNO, L"电话不一致！ 是否合并?"}}, false},
      {"payment kind", "ChargeType = 4", {{win::IDOK, L"付款方式不一致！"}}, false},
      {"warehouse", "WarehouseID = 2", {{win::IDOK, L"仓库不一致！"}}, false},
      {"invalid goods", "TradeID = 101", {}, false},
  };
  std::vector<int> merged;
  // Returns 2, so the merge ends without touching the list; the case only needs to know whether
  // the dialog was reached and with which ids.
  standIns_.Register("TradeMergeWindow", 2, [&](const StandInRun&, void* param) {
    merged = *static_cast<std::vector<int>*>(param);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec(std::string("update g_trade_tradelist set ") + c.change + " where TradeID = 101");
    const bool invalid = std::string(c.what) == "invalid goods";
    // The case's own update sets TradeID to the value it already has and changes nothing. What
    // makes the order unfit is this goods line with GoodsID 0.
    if (invalid) db_.Exec("update g_trade_goodslist set GoodsID = 0 where TradeID = 101");
    merged.clear();
    // Belongs to the first click below, where only 103 is checked and one order is too few to
    // merge.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请勾选两条或以上订单!");
    for (const auto& [answer, text] : c.boxes)
      boxes_.ExpectMessageBox(answer).Caption(L"雀洛管理系统").Text(std::wstring(L"【订单编号】：JY0101\n") + text);
    if (invalid) boxes_.ExpectMessageBox(win::IDOK).Text(L"【订单编号】：JY0101\n【货品编号】：\n【货品名称】：保温杯\n\n\t是【无效货品】。\n处理无效货品后才能继续操作。");
    Open([&](htmlayout::CCoolWindow* w) {
      CheckRows(w, {103});
      htmlayout::input::Click(Find(w, L"#btn_trade_merge"));
      qvview::Pump();
      // Adds to the check on 103, so that three orders take part in the second click.
      CheckRows(w, {101, 102});
      htmlayout::input::Click(Find(w, L"#btn_trade_merge"));
      qvview::Pump();
    });
    // The ids arrive in ascending order, whereas the list shows 103, 102, 101. An empty vector
    // means that the dialog did not open.
    EXPECT_EQ(merged, c.merged ? (std::vector<int>{101, 102, 103}) : std::vector<int>{});
    db_.Exec("update g_trade_tradelist set CustomerID = 5, SndTo = '林小姐', Tel = '1', ShopID = 1, ChargeType = 1,"
             " WarehouseID = 1");
    db_.Exec("update g_trade_goodslist set GoodsID = 1 where TradeID = 101");
  }
}

TEST_F(TradeCheckEditTest, MergeHandsSortedIdsAndKeepsTheSmallestRow) {
  AddOrders({1203, 1187, 1250});
  // The day is the remainder by 7 plus one: 1187 gives 4 + 1 = 5, 1203 gives 6 + 1 = 7 and 1250
  // gives 4 + 1 = 5. The pay times do not rise with the ids, so an ascending id list cannot simply
  // be the order of payment.
  db_.Exec("update g_trade_tradelist set PayTime = '2026-03-0' || (TradeID % 7 + 1) || ' 08:00:00' where TradeID > 1000");
  std::vector<int> merged;
  standIns_.Register("TradeMergeWindow", 1, [&](const StandInRun&, void* param) {
    merged = *static_cast<std::vector<int>*>(param);
    // Only the smallest id gets the new remark, so finding it in the list proves that the
    // surviving row was read again after the merge.
    db_.Exec("update g_trade_tradelist set Remark = '合并后' where TradeID = 1187");
  });
  Open([&](htmlayout::CCoolWindow* w) {
    const int total = GetCtrlInt(w, "#total_count", 0);
    ASSERT_GE(total, 3);
    for (int id : {1203, 1187, 1250}) Row(w, id).set_state(htmlayout::STATE_CHECKED);
    htmlayout::input::Click(Find(w, L"#btn_trade_merge"));
    qvview::Pump();
    EXPECT_FALSE(Row(w, 1203));
    EXPECT_FALSE(Row(w, 1250));
    ASSERT_TRUE(Row(w, 1187));
    EXPECT_EQ(GetElemText(Row(w, 1187), "[field=Remark]"), L"合并后");
    // the two orders merged away leave the total
    EXPECT_EQ(GetCtrlInt(w, "#total_count", 0), total - 2);
    // Of the three checked rows one is left, and the counter and the detail form must both follow
    // it.
    EXPECT_EQ(Find(w, L"#selected_count").text(), L"1");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno", L""), L"JY1187");
    // Emptied, not absent, as the fallback "x" would show. The goods tab no longer claims to hold
    // the goods of an order from before the merge.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
  });
  EXPECT_EQ(merged, (std::vector<int>{1187, 1203, 1250}));
}

TEST_F(TradeCheckEditTest, SplitRefusesExactlyJbdAndCustomSplitFollowsTheCode) {
  // Two couriers whose codes begin alike. Only the exact code JBD forbids a split; JBD-RM must let
  // it through.
  db_.Exec("insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values"
           " (8, '京邦达', 'JBD', 0), (9, '京邦达热敏', 'JBD-RM', 0)");
  db_.Exec("update g_trade_tradelist set SellSkuCount = 3 where TradeID = 101");
  int splitId = 0;
  std::vector<int> commonIds;
  standIns_.Register("TradeSplitWindow", 1, [&](const StandInRun&, void* param) { splitId = *static_cast<int*>(param); });
  standIns_.Register("TradeCommonGoodsWindow", 1, [&](const StandInRun&, void* param) {
    commonIds = *static_cast<std::vector<int>*>(param);
  });
  std::wstring shown;
  standIns_.Register("ExpandEditDisplayWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    shown = m->get_item("txt").get(L"") + L"|" + m->get_item("readonly").get(L"");
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要拆分的订单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单物流公司为京邦达，不允许拆分");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要自定义拆分的订单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态不对");
  Open([&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(Find(w, L"#btn_trade_split"));
    qvview::Pump();
    ClickRow(w, 101);
    // The courier is changed on the row and not in the database, which shows that the split takes
    // it from the page.
    Row(w, 101).set_attribute(L"data-LogisticID", L"8");
    htmlayout::input::Click(Find(w, L"#btn_trade_split"));
    qvview::Pump();
    EXPECT_EQ(splitId, 0);
    Row(w, 101).set_attribute(L"data-LogisticID", L"9");
    htmlayout::input::Click(Find(w, L"#btn_trade_split"));
    qvview::Pump();
    EXPECT_EQ(splitId, 101);

    // The click had selected 101. Without this the custom split would find an order and its
    // request to select one would not appear.
    Row(w, 101).set_state(0, htmlayout::STATE_CHECKED);
    htmlayout::input::Click(Find(w, L"#btn_trade_split_batch"));
    qvview::Pump();
    CheckRows(w, {101, 103});
    // The three outcomes of the common goods call: 14 shows the message in the read-only text
    // window, another code such as 3 shows it in a message box, and 0 opens the dialog for the
    // common goods.
    for (const auto& [code, msg] : std::vector<std::pair<int, std::string>>{{14, "没有共同货品"}, {3, "订单状态不对"}, {0, ""}}) {
      db_.Exec("update proc_state set n = " + std::to_string(code) + ", msg = '" + msg + "'");
      htmlayout::input::Click(Find(w, L"#btn_trade_split_batch"));
      qvview::Pump();
    }
  });
  EXPECT_EQ(shown, L"没有共同货品|1");
  EXPECT_EQ(commonIds, (std::vector<int>{103, 101}));
  EXPECT_EQ(LastRequestWith("SP_TRADE_COMMON_GOODS")->sql,
            "CALL SP_TRADE_COMMON_GOODS(@common_goods_code, @common_goods_msg, :TradeIDStr, :TradeCount);");
  // Bound by position: the id text in list order, then the number of orders in it.
  EXPECT_EQ(Binds("SP_TRADE_COMMON_GOODS"), (std::vector<std::string>{"=103,101", "=2"}));
  // The call contains the same two variable names, but the read follows it, so the last request
  // with this text is the read.
  EXPECT_EQ(LastRequestWith("@common_goods_code, @common_goods_msg")->sql,
            "SELECT @common_goods_code, @common_goods_msg");
}

// The edit check before each dialog: its flags (the lock from the setting), the title
// of the refused list, and no dialog when an order is refused.
TEST_F(TradeCheckEditTest, EditChecksSendTheCommandsFlagsAndStopOnARefusal) {
  db_.Exec("create table editable_refusals(TradeID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255))");
  // The flags are compared with >= 0 because some of them are 0; used bare, a CheckRefund of 0
  // would make the condition false and hide the refusal. A flag bound as NULL still fails its
  // comparison.
  RewriteWhen("SP_CHECK_TRADE_EDITABLE",
              "SELECT TradeID, TradeNO, ErrorMsg FROM editable_refusals WHERE :CurrentUserID AND :TradeIDs IS NOT NULL "
              "AND :NeedLock >= 0 AND :CheckRefund >= 0 AND :CheckStatus >= 0 AND :TradeStatus >= 0");
  SetSetting("trade_bCheckoutWhenEdit", 1);
  // Equal customer, receiver, phone and payment kind keep the merge from asking anything, so the
  // edit check alone decides whether its dialog opens.
  db_.Exec("update g_trade_tradelist set CustomerID = 5, SndTo = '林小姐', Tel = '1', ChargeType = 1, SellSkuCount = 3");
  std::vector<std::string> dialogs;
  for (const char* name : {"TradeInfoModifyWindow", "TradeCommonInfoModifyWindow", "TradeMergeWindow", "TradeSplitWindow"})
    standIns_.Register(name, 1, [&dialogs, name](const StandInRun&, void*) { dialogs.push_back(name); });
  std::vector<int> commonIds;
  bool commonHasList = false, commonHasLogistics = false;
  // Registered again over the plain recorder from the loop. It notes the name as well, and also
  // looks at the ids and the two page elements handed to the dialog.
  standIns_.Register("TradeCommonInfoModifyWindow", 1, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<TradeCommonInfoModifyParam*>(param);
    dialogs.push_back("TradeCommonInfoModifyWindow");
    commonIds = *p->TradeIDs;
    commonHasList = p->TradeList.get_attribute(L"id", L"") == std::wstring(L"trade_list");
    commonHasLogistics = p->LogisticSelect.get_attribute(L"id", L"") == std::wstring(L"sel_log");
  });
  struct Case {
    const wchar_t* button;
    std::vector<std::string> flags;  // NeedLock, CheckRefund, CheckStatus, TradeStatus
    const wchar_t* title;
    const char* dialog;
  } cases[] = {
      {L"#btn_trade_modify", {"NeedLock=1", "CheckRefund=0", "CheckStatus=1", "TradeStatus=2"}, L"修改失败订单列表",
       "TradeInfoModifyWindow"},
      {L"#btn_modify_batch", {"NeedLock=1", "CheckRefund=0", "CheckStatus=1", "TradeStatus=2"}, L"修改失败订单列表",
       "TradeCommonInfoModifyWindow"},
      {L"#btn_trade_merge", {"NeedLock=1", "CheckRefund=1", "CheckStatus=1", "TradeStatus=2"}, L"无法合并的订单",
       "TradeMergeWindow"},
      {L"#btn_trade_split", {"NeedLock=1", "CheckRefund=1", "CheckStatus=1", "TradeStatus=2"}, L"订单无法拆分",
       "TradeSplitWindow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    // The refused run comes first. The allowed run then sends the same check with no refusals
    // stored, so only the answer differs between the two.
    for (bool refuse : {true, false}) {
      db_.Exec("delete from editable_refusals");
      if (refuse) db_.Exec("insert into editable_refusals values(101, 'JY0101', '订单已被张敏签出')");
      dialogs.clear();
      refusedTitle_.clear();
      Open([&](htmlayout::CCoolWindow* w) {
        ClickRow(w, 101);
        CheckRows(w, {102});
        // Sets the noted order id directly, so that its clearing can be checked without opening
        // the goods tab.
        Find(w, L"#goods_list").set_attribute(L"trade_id", L"101");
        htmlayout::input::Click(Find(w, c.button));
        qvview::Pump();
        // The list dialogs refresh the list and empty the views' memo; an edit rebinds its tab.
        if (!refuse && std::string(c.dialog) != "TradeInfoModifyWindow" && std::string(c.dialog) != "TradeMergeWindow") {
          EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
        }
      });
      std::vector<std::string> binds = Binds("SP_CHECK_TRADE_EDITABLE");
      ASSERT_EQ(binds.size(), 6u);
      // The first two values are the user and the order ids; the comparison starts at the third
      // and covers the four flags in their order.
      EXPECT_EQ(std::vector<std::string>(binds.begin() + 2, binds.end()), c.flags);
      EXPECT_EQ(refusedTitle_, refuse ? std::wstring(c.title) : std::wstring());
      EXPECT_EQ(dialogs, refuse ? std::vector<std::string>{} : std::vector<std::string>{c.dialog});
    }
  }
  // Filled by the allowed run of the batch edit: both orders, the clicked one and the checked one,
  // in list order.
  EXPECT_EQ(commonIds, (std::vector<int>{102, 101}));
  EXPECT_TRUE(commonHasList);
  EXPECT_TRUE(commonHasLogistics);
}

// ---- the goods-line dialog ----

class ModifyTradeGoodsTest : public TradeCheckEditTest {
 protected:
  // Replaces the save procedure by an update that really changes the goods line, taking its six
  // values by position: operator, order, line, SKU, count and remark. It touches the row only
  // while the code in proc_state is 0, so a refusal leaves the data alone, and a rollback can be
  // seen in the table.
  void SetUp() override {
    TradeCheckEditTest::SetUp();
    RewriteWhen("SP_MODIFY_TRADEGOODS",
                "WITH p(op, tid, rid, sid, cnt, rmk) AS (SELECT ?, ?, ?, ?, ?, ?) UPDATE g_trade_goodslist SET"
                " SpecID = (SELECT sid FROM p), SellCount = (SELECT cnt FROM p), Remark = (SELECT rmk FROM p)"
                " WHERE RecID = (SELECT rid FROM p) AND TradeID = (SELECT tid FROM p) AND"
                " (SELECT n FROM proc_state) = 0");
  }
  // Runs the dialog for line 1 of order 101; `act` drives it. The dialog's result.
  int RunDialog(const std::function<void(htmlayout::CCoolWindow*)>& act) {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // Posted before the dialog opens, because the modal call at the end returns only once the
    // dialog is closed; the task runs inside its message loop. Windows still open are destroyed
    // first, since the task takes the first open window to be the dialog.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != "ModifyTradeGoodsWindow") {
        ADD_FAILURE() << "ModifyTradeGoodsWindow is not open";
        return;
      }
      // The handle is taken before the action, which may close the dialog and leave the pointer
      // unusable. If the window still exists afterwards it is closed, otherwise the modal call
      // would not return.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    json::value param = json::value::make_map();
    param.set_item("TradeID", json::value(101));
    param.set_item("RecID", json::value(1));
    return RunWindowModalByName("ModifyTradeGoodsWindow", nullptr, &param, nullptr);
  }
  static void SetCount(htmlayout::CCoolWindow* w, const wchar_t* text) {
    htmlayout::input::SetEditValue(Find(w, L"#edt_sellcount"), text);
    qvview::Pump();
  }
  static void Save(htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  }
};

TEST_F(ModifyTradeGoodsTest, SaveSendsTheCountAsTextAndAddsTheChangeToTheOrder) {
  // GoodsChanged grows by the difference in count times the price: (3 - 2) * 10 = 10, (1 - 3) * 10
  // = -20 and (2.5 - 2) * 10 = 5. The count is sent as text with two decimals, so 3 becomes
  // "3.00".
  struct Case {
    const char* what;
    const char* start;  // the line's count when the dialog opens
    const wchar_t* typed;  // null: no edit
    const char* sent;      // null: nothing sent
    const char* changed;   // GoodsChanged afterwards
  } cases[] = {{"no edit", "2", nullptr, nullptr, "0"},
               {"2 to 3 at 10", "2", L"3", "3.00", "10"},
               {"3 to 1 at 10", "3", L"1", "1.00", "-20"},
               {"2.5", "2", L"2.5", "2.50", "5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec(std::string("update g_trade_goodslist set SellCount = ") + c.start + " where RecID = 1");
    db_.Exec("update g_trade_tradelist set GoodsChanged = 0");
    // The log of requests grows over the whole test, so only entries from this index on belong to
    // the case.
    const std::size_t from = Requests().size();
    const int result = RunDialog([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(GetCtrlText(w, "[field=TradeGoodsName]", L""), L"保温杯");
      if (c.typed) SetCount(w, c.typed);
      Save(w);
    });
    EXPECT_EQ(result, 1);
    const std::vector<DtiRequest> all = Requests();
    // Records just four kinds of statement. Call and counter must lie between begin and commit, so
    // that the goods line and the order's counter are stored together or not at all.
    std::vector<std::string> trail;
    for (std::size_t i = from; i < all.size(); ++i) {
      const std::string& sql = all[i].sql;
      if (sql == "START TRANSACTION") trail.push_back("begin");
      if (sql == "COMMIT") trail.push_back("commit");
      if (sql.find("SP_MODIFY_TRADEGOODS") != std::string::npos) trail.push_back("call");
      if (sql.find("GoodsChanged=GoodsChanged") != std::string::npos) trail.push_back("counter");
    }
    // Saving without an edit closes the dialog with result 1 but opens no transaction and sends no
    // call.
    if (!c.sent) {
      EXPECT_TRUE(trail.empty());
      continue;
    }
    EXPECT_EQ(trail, (std::vector<std::string>{"begin", "call", "counter", "commit"}));
    EXPECT_EQ(LastRequestWith("SP_MODIFY_TRADEGOODS")->sql,
              "call SP_MODIFY_TRADEGOODS(@ResultCode, @ErrorMsg,:OperatorID, :TradeID, :RecID, :SpecID, "
              ":SellCount,:Remark)");
    EXPECT_EQ(Binds("SP_MODIFY_TRADEGOODS"),
              (std::vector<std::string>{"=1", "=101", "=1", "=11", std::string("=") + c.sent, "="}));
    // Compared as numbers, because the text of a stored decimal may read "10" or "10.0".
    EXPECT_EQ(std::stod(QueryText("select GoodsChanged from g_trade_tradelist where TradeID = 101")),
              std::stod(c.changed));
  }
}

TEST_F(ModifyTradeGoodsTest, BadInputAndRefusalsKeepTheDialogOpen) {
  // The code is what the procedure reports back, and fail names a statement that is made to fail.
  // The first two cases are stopped by the dialog's own checks on count and SKU, the last two only
  // after the save has begun.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> edit;
    int code;
    const char* fail;  // a statement that fails
    const wchar_t* message;
  } cases[] = {
      {"count 0", [](auto* w) { SetCount(w, L"0"); }, 0, nullptr, L"数量输入不正确！"},
      {"negative SKU", [](auto* w) { SetCount(w, L"3"); SetCtrlText(w, "[field=SpecID]", L"-1"); }, 0, nullptr,
       L"请先删除无效货品！"},
      {"refused", [](auto* w) { SetCount(w, L"3"); }, 7, nullptr, L"订单已被张敏签出"},
      {"counter fails", [](auto* w) { SetCount(w, L"3"); }, 0, "GoodsChanged=GoodsChanged", L"保存失败！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("update g_trade_goodslist set SellCount = 2 where RecID = 1");
    db_.Exec("update proc_state set n = " + std::to_string(c.code) + ", msg = '订单已被张敏签出'");
    // A text that no statement holds switches the failure off for the cases that have none.
    FailWhen(c.fail ? c.fail : "no such statement");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    bool open = false;
    RunDialog([&](htmlayout::CCoolWindow* w) {
      c.edit(w);
      Save(w);
      // Read inside the action, because RunDialog closes a dialog that is still open before it
      // returns.
      open = win::IsWindow(w->hwnd());
    });
    EXPECT_TRUE(open);
    // In the last case the goods line had already been updated when the counter failed. The old
    // count 2 shows that the transaction was rolled back as a whole.
    EXPECT_EQ(QueryText("select SellCount from g_trade_goodslist where RecID = 1"), "2");
    EXPECT_EQ(std::stod(QueryText("select GoodsChanged from g_trade_tradelist where TradeID = 101")), 0.0);
  }
  FailWhen("no such statement");
}

// The reply of the save's commit is lost: reconnected, the order's last change time
// tells. Stored closes the dialog; not stored keeps it open, and a second save adds
// the change to the order's counter once.
TEST_F(ModifyTradeGoodsTest, ASaveWhoseCommitReplyIsLostIsReadBack) {
  // The server moves an order's last change time on with every change.
  db_.Exec("create trigger qv_order_version after update on g_trade_tradelist begin update g_trade_tradelist set "
           "LastModifyTime = datetime(ifnull(old.LastModifyTime, '2026-01-01 00:00:00'), '+1 second') where "
           "TradeID = new.TradeID; end");
  // ran tells whether the commit took effect before the connection was lost. The dialog sees the
  // same broken reply either way and has to find out from the order.
  struct Case {
    bool ran;
    const wchar_t* message;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：货品已修改"},
      {false, L"网络中断，货品未修改，已重新连接，请重新保存"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    db_.Exec("update g_trade_goodslist set SellCount = 2 where RecID = 1");
    db_.Exec("update g_trade_tradelist set GoodsChanged = 0");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    const int result = RunDialog([&](htmlayout::CCoolWindow* w) {
      SetCount(w, L"3");
      // Armed only now, with the dialog open and the count typed, so that the commit of the
      // following save is the one that is hit.
      DropWhen("COMMIT", c.ran);
      Save(w);
      EXPECT_EQ(QueryText("select SellCount from g_trade_goodslist where RecID = 1"), c.ran ? "3" : "2");
      // The stored case has closed the dialog, so the window must not be used any more.
      if (c.ran) return;
      EXPECT_TRUE(win::IsWindow(w->hwnd()));
      Save(w);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(QueryText("select SellCount from g_trade_goodslist where RecID = 1"), "3");
    // One piece more at 10 gives 10. Had the lost save and the repeated one both counted, it would
    // be 20.
    EXPECT_EQ(std::stod(QueryText("select GoodsChanged from g_trade_tradelist where TradeID = 101")), 10.0);
  }
}

TEST_F(ModifyTradeGoodsTest, TotalIsExactAndOtherGoodsFillTheForm) {
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(33);
  });
  // A discount on the line, so that the total below has to subtract it.
  db_.Exec("update g_trade_goodslist set DiscountMoney = 1 where RecID = 1");
  RunDialog([&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(Find(w, L"#btn_select_goods"));
    qvview::Pump();
    // The picked SKU 33 must replace the names and the two ids in the form, not just the displayed
    // text.
    EXPECT_EQ(GetCtrlText(w, "[field=TradeGoodsName]", L""), L"旅行套装");
    EXPECT_EQ(GetCtrlText(w, "[field=TradeSpecName]", L""), L"礼盒");
    EXPECT_EQ(GetCtrlText(w, "[field=SpecID]", L""), L"33");
    EXPECT_EQ(GetCtrlText(w, "[field=GoodsID]", L""), L"3");
    SetCount(w, L"3");
    htmlayout::input::Click(Find(w, L"#edt_remark"));  // the count box loses the focus
    qvview::Pump();
    // 3 * 9.9 - 1 = 28.7, shown with four decimals. It uses the price of the newly picked SKU; the
    // old price of 10 would give 29.
    EXPECT_EQ(GetCtrlText(w, "[field=SellTotal]", L""), L"28.7000");
  });
}

}  // namespace
}  // namespace qvtest
