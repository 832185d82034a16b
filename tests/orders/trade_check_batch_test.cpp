// The review desk's batch commands over the dti test peer (SQLite): field changes,
// cancel and pre-orders, freeze, notes and print remark, refund marks, print status,
// the edit lock and the receiver edit; the procedures answer from canned tables and
// their calls are checked by text and bound values.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_split_checks.h"
#include "tests/orders/bound_items.h"
#include "platform/htmlayout/input.h"
#include "tests/orders/trade_check_fixture.h"

namespace qvtest {
namespace {

// Plays a user at the review desk's window while SQLite stands behind the dti peer and the stored
// procedures are rewritten into selects over batch_refusals. A test sets that canned answer,
// announces the message boxes and dialogs to come, and passes its clicks to Open. Afterwards it
// compares the rows, the stored data and the requests sent. Requests pile up over a whole test, so
// loops over cases compare counts taken before and after, or read from a mark. The derived
// fixtures add the tables and rewrites for freezing, locking and editing the receiver.
const char* kBatchTables = R"(
create table batch_refusals(Pos INT, BillID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
create table batch_pass(n INT);
insert into batch_pass values(0);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values(4, '韵达', 'YUNDA-RM', 0);
insert into g_cfg_recordflag values(6, '', '待定', 2);
)";

// Each procedure reads the canned refusals; every bound value must be present.
std::string BatchRefusalsSql(const char* columns, int values) {
  // WHERE 1 lets every condition be appended with AND. Four values give four "? IS NOT NULL"
  // terms, so the select takes as many positional values as the call binds, and a null among them
  // yields no refusals, which the row checks then notice.
  std::string sql = std::string("SELECT ") + columns + " FROM batch_refusals WHERE 1";
  for (int i = 0; i < values; ++i) sql += " AND ? IS NOT NULL";
  return sql + " ORDER BY Pos";
}
// The same for statements that bind their values by name.
std::string BatchRefusalsSqlNamed(const char* columns, std::initializer_list<const char*> names) {
  // Here each term carries the parameter's own name, so the names listed must be those the
  // statement binds.
  std::string sql = std::string("SELECT ") + columns + " FROM batch_refusals WHERE 1";
  for (const char* n : names) sql += std::string(" AND :") + n + " IS NOT NULL";
  return sql + " ORDER BY Pos";
}
// Parameter names of SP_CHECK_TRADE_EDITABLE, shared by the refund and receiver tests. The
// receiver tests also read the bound values back in this order, so the third one is NeedLock.
const std::initializer_list<const char*> kEditableNames = {"CurrentUserID", "TradeIDs",    "NeedLock",
                                                           "CheckRefund",   "CheckStatus", "TradeStatus"};

// Gives the desk's batch commands canned procedures to call. Results reach a test by two ways:
// field changes report through ErrorListWindow, whose lists are gathered in reports_, while
// cancelling, pre-orders, freezing, print status and locking fill the refused list behind
// refusedRows_ and refusedTitle_.
class TradeCheckBatchTest : public TradeCheckTest {
 protected:
  // The selected columns follow what each command matches by: a field change finds refused rows by
  // TradeNO, cancelling and print status also get the BillID. The numbers are the counts of values
  // bound: four for a field change, two for pre-orders, five for print status. "SELECT @" catches
  // the read of the pass count.
  void SetUp() override {
    TradeCheckTest::SetUp();
    db_.Exec(kBatchTables);
    RewriteWhen("SP_TRADES_MODIFY_BATCH", BatchRefusalsSql("TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_CANCEL_TRADES", BatchRefusalsSql("BillID, TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_CHK_TO_PRETRADES", BatchRefusalsSql("TradeNO, ErrorMsg", 2));
    RewriteWhen("SP_SET_PRINT_STATUS", BatchRefusalsSql("TradeNO, ErrorMsg, BillID", 5));
    RewriteWhen("SELECT @", "SELECT n FROM batch_pass");
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      // Copies the report, because the pointer belongs to the caller and the test looks at the
      // list after the window has closed.
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }

  // Replaces the whole canned answer and leaves it in place until the next call. Pos keeps the
  // rows in the order given. Rows and pass count are independent, so a test can make them
  // disagree, for example one refused row with a count that says all passed.
  void Refuse(const std::vector<std::pair<int, std::string>>& rows, int pass) {
    db_.Exec("delete from batch_refusals");
    int pos = 0;
    for (const auto& [id, no] : rows)
      db_.Exec("insert into batch_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) + ", '" + no +
               "', '订单已被张敏签出')");
    db_.Exec("update batch_pass set n = " + std::to_string(pass));
  }
  // Sets the checked state directly and sends no mouse input. Tests that need a current order,
  // with its details shown, use ClickRow as well.
  static void Check(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // The positional values of the last request holding `part`, without their types.
  // `positional`: the values must carry no names (the desk's own statements).
  std::vector<std::string> BoundValues(const std::string& part, bool positional = true) const {
    std::vector<std::string> out;
    const DtiRequest* r = LastRequestWith(part);
    // Without a matching request the list is empty, so the caller's comparison fails instead of a
    // null pointer being read.
    if (!r) return out;
    for (const std::string& u : r->UseTexts()) {
      if (positional) {
        EXPECT_EQ(u.front(), '=') << "bound by name: " << u;
      }
      // Cuts at the first colon, the one after the type: "=3:5" becomes "5". A later colon belongs
      // to the value and stays.
      const std::size_t colon = u.find(':');
      out.push_back(colon == std::string::npos ? u : u.substr(colon + 1));
    }
    return out;
  }
  // Requests (by command or SQL piece) in the order they were sent after `from`.
  std::vector<std::string> Trail(std::size_t from, const std::vector<std::string>& pieces) const {
    std::vector<std::string> out;
    const std::vector<DtiRequest> all = Requests();
    // Starting at the mark keeps earlier cases out. Transaction statements are matched whole and
    // the rest by piece; a request that fits no piece leaves no entry, so the desk's other reads
    // do not disturb the comparison.
    for (std::size_t i = from; i < all.size(); ++i) {
      const std::string& sql = all[i].sql;
      if (sql == "START TRANSACTION") out.push_back("begin");
      else if (sql == "COMMIT") out.push_back("commit");
      else if (sql == "ROLLBACK") out.push_back("rollback");
      else
        for (const std::string& p : pieces)
          if (sql.find(p) != std::string::npos) out.push_back(p);
    }
    return out;
  }
  // Fills a dropdown or a menu with (value, text) entries.
  static void Entries(htmlayout::CCoolWindow* w, const wchar_t* selector, const wchar_t* tag,
                      std::vector<std::pair<int, std::wstring>> entries) {
    std::wstring html;
    for (const auto& [v, t] : entries)
      html += std::wstring(L"<") + tag + L" value=\"" + std::to_wstring(v) + L"\">" + t + L"</" + tag + L">";
    element e = Find(w, selector);
    // A failed ASSERT returns from this helper alone; the test goes on and reports the later
    // failures too.
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    // Replaces what the page had bound, so the choices offered are fixed by the test, whatever the
    // tables hold.
    e.set_html(html);
  }
  // A field can be changed from its dropdown or its menu, so both get the same entries where both
  // are used; the warehouse has a menu alone here. Call it inside the open window, before the
  // first trigger.
  static void FillChoices(htmlayout::CCoolWindow* w) {
    Entries(w, L"#sel_log popup", L"option", {{0, L"无"}, {5, L"中通"}});
    Entries(w, L"#mnu_modify_logistic_batch_used", L"li", {{0, L"无"}, {5, L"中通"}});
    Entries(w, L"#sel_sale popup", L"option", {{0, L"无"}, {2, L"张敏"}});
    Entries(w, L"#mnu_modify_salesman_batch", L"li", {{0, L"无"}, {2, L"张敏"}});
    Entries(w, L"#mnu_modify_warehouse_batch", L"li", {{1, L"杭州主仓"}, {2, L"宁波仓"}});
    Entries(w, L"#sel_flag popup", L"option", {{0, L"无"}, {4, L"新品"}, {6, L"待定"}});
    Entries(w, L"#mnu_sel_flag", L"li", {{0, L"无"}, {4, L"新品"}, {6, L"待定"}});
  }
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* select, int value) {
    ASSERT_TRUE(htmlayout::input::ChooseOption(Find(w, select), json::value(value)));
    // Lets the work queued by the change run before the test looks at rows or requests.
    qvview::Pump();
  }
  static void ClickItem(htmlayout::CCoolWindow* w, const wchar_t* menu, int value) {
    // The child selector, such as #mnu_sel_flag > li[value="4"], takes items of the menu itself
    // and not those of a nested one.
    ClickMenu(w, std::wstring(menu) + L" > li[value=\"" + std::to_wstring(value) + L"\"]");
  }

  std::vector<CErrorList> reports_;
};

// The seven members: empty selection, then two orders (103 cash on delivery and
// refused by its number) with the count question; the bound values in order, the
// passed row patched, the refused row left, the report and the dropdown after.
TEST_F(TradeCheckBatchTest, FieldChangesFollowTheMemberTable) {
  db_.Exec("update g_trade_tradelist set ChargeType = 4 where TradeID = 103");
  // One row per way to change a field. kind and value are what the procedure must be sent, empty
  // is the message for no selection, and tail completes the question after the number of orders.
  // cod marks the changes that ask about cash on delivery first, and patched checks the row that
  // passed.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> trigger;
    int kind, value;
    const wchar_t *empty, *title, *tail;
    bool cod;
    std::function<void(const element& row)> patched;
    const wchar_t* dropdown;  // null: no dropdown follows
  } cases[] = {
      {"logistics dropdown", [](auto* w) { Choose(w, L"#sel_log", 5); }, 4, 5, L"请选择要修改物流的订单",
       L"修改物流订单错误列表", L" 个订单修改物流公司?", true,
       [](const element& r) {
         EXPECT_EQ(GetElemText(r, "[field=LogisticID]"), L"中通");
         EXPECT_EQ(r.get_attribute(L"data-LogisticID", L""), L"5");
       },
       L"#sel_log"},
      {"logistics menu", [](auto* w) { ClickItem(w, L"#mnu_modify_logistic_batch_used", 5); }, 4, 5,
       L"请选择要修改物流的订单", L"修改物流订单错误列表", L" 个订单修改物流公司?", true,
       [](const element& r) {
         EXPECT_EQ(GetElemText(r, "[field=LogisticID]"), L"中通");
         EXPECT_EQ(r.get_attribute(L"data-LogisticID", L""), L"5");
       },
       L"#sel_log"},
      {"salesman dropdown", [](auto* w) { Choose(w, L"#sel_sale", 2); }, 3, 2, L"请选择要修改业务员的订单",
       L"修改业务员订单错误列表", L" 个订单修改业务员?", false,
       [](const element& r) { EXPECT_EQ(GetElemText(r, "[field=SalesManName]"), L"张敏"); }, nullptr},
      {"salesman menu", [](auto* w) { ClickItem(w, L"#mnu_modify_salesman_batch", 2); }, 3, 2,
       L"请选择要修改业务员的订单", L"修改业务员订单错误列表", L" 个订单修改业务员?", false,
       [](const element& r) { EXPECT_EQ(GetElemText(r, "[field=SalesManName]"), L"张敏"); }, L"#sel_sale"},
      {"warehouse menu", [](auto* w) { ClickItem(w, L"#mnu_modify_warehouse_batch", 2); }, 2, 2,
       L"请选择要修改仓库的订单!", L"修改仓库订单错误列表", L" 个订单修改仓库?", false,
       [](const element& r) {
         EXPECT_EQ(GetElemText(r, "[field=WarehouseID]"), L"宁波仓");
         EXPECT_EQ(r.get_attribute(L"data-WarehouseID", L""), L"2");
       },
       nullptr},
      {"flag dropdown", [](auto* w) { Choose(w, L"#sel_flag", 4); }, 1, 4, L"请选择要标记的记录",
       L"修改标记订单错误列表", L" 个订单修改标记?", false,
       [](const element& r) {
         EXPECT_EQ(r.get_style_attribute(L"background-color"), L"#99FF99");
         EXPECT_EQ(r.get_attribute(L"title", L""), L"新品");
         EXPECT_EQ(r.get_attribute(L"data-TradeFlagID", L""), L"4");
         EXPECT_EQ(GetElemText(r, "[field=TradeFlagID]"), L"新品");
       },
       nullptr},
      {"flag menu", [](auto* w) { ClickItem(w, L"#mnu_sel_flag", 4); }, 1, 4, L"请选择要标记的记录",
       L"修改标记订单错误列表", L" 个订单修改标记?", false,
       [](const element& r) {
         EXPECT_EQ(r.get_style_attribute(L"background-color"), L"#99FF99");
         EXPECT_EQ(r.get_attribute(L"title", L""), L"新品");
         EXPECT_EQ(GetElemText(r, "[field=TradeFlagID]"), L"新品");
       },
       L"#sel_flag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A pass count of 1 for two selected orders makes the report appear; the row for JY0103
    // decides which order stays unpatched.
    Refuse({{103, "JY0103"}}, 1);
    reports_.clear();
    // The boxes are announced in the order they must appear: the empty selection first, then the
    // cash-on-delivery question where it applies, and the count question last.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.empty);
    if (c.cod)
      boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(
          L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(std::wstring(L"确定要对选中的 2") + c.tail);
    const std::size_t calls = RequestsWith("SP_TRADES_MODIFY_BATCH");
    Open([&](htmlayout::CCoolWindow* w) {
      FillChoices(w);
      c.trigger(w);  // nothing selected
      EXPECT_EQ(RequestsWith("SP_TRADES_MODIFY_BATCH"), calls);
      // The first trigger may have left its value in a dropdown. Back at 0, the second choice is a
      // real change, and the closing dropdown check cannot pass on a leftover.
      for (const char* d : {"#sel_log", "#sel_sale", "#sel_flag"}) SetCtrlInt(w, d, 0);
      // Kept to show that the refused order still has the courier it had before.
      const std::wstring before103 = Row(w, 103).get_attribute(L"data-LogisticID", L"");
      Check(w, {101, 103});
      c.trigger(w);
      c.patched(Row(w, 101));
      EXPECT_EQ(Row(w, 103).get_attribute(L"data-LogisticID", L""), before103);
      EXPECT_EQ(Row(w, 103).get_attribute(L"title", L""), L"");
      EXPECT_EQ(GetElemText(Row(w, 103), "[field=SalesManName]"), L"");
      if (c.dropdown) {
        EXPECT_EQ(GetCtrlInt(w, c.dropdown, -1), c.value);
      }
    });
    const DtiRequest* call = LastRequestWith("SP_TRADES_MODIFY_BATCH");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->sql, "CALL SP_TRADES_MODIFY_BATCH(@PassCount,:TEMP_VALUE,:TradeIDStr,:ModifyBatchID, :OperatorID);");
    // The ids go out in the order of the list, top row first, not in the order they were checked:
    // {101, 103} is sent as 103,101. The last value is the operator.
    EXPECT_EQ(BoundValues("SP_TRADES_MODIFY_BATCH"),
              (std::vector<std::string>{std::to_string(c.kind), "103,101", std::to_string(c.value), "1"}));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, c.title);
    EXPECT_EQ(reports_[0].Header, L"订单编号***错误原因");
    // Number and reason are joined by the same *** that separates the header's two captions.
    EXPECT_EQ(reports_[0].Rows, std::vector<std::wstring>{L"JY0103***订单已被张敏签出"});
  }
}

// (selection, answers, canned answer) -> questions asked, call sent, report shown.
TEST_F(TradeCheckBatchTest, QuestionsAndPassCountDecideWhatIsSentAndReported) {
  db_.Exec("update g_trade_tradelist set ChargeType = 4 where TradeID = 103");
  // Two answers decide separately. The pass count against the selection decides whether a report
  // opens, and the refused rows decide what is patched. With 101 and 102 sent and a count of 2, no
  // report comes although 102 is listed and left as it was; with a count of 1 and no rows, an
  // empty report opens and both are patched.
  struct Case {
    const char* what;
    std::vector<int> checked;
    std::vector<int> answers;  // to the questions, in order
    std::vector<std::pair<int, std::string>> refused;
    int pass;
    bool sent;
    int reportRows;  // -1: no report
    std::vector<int> patched;
  } cases[] = {
      {"one order asks nothing", {101}, {}, {}, 1, true, -1, {101}},
      {"one COD order asks the COD question only", {103}, {win::IDYES}, {}, 1, true, -1, {103}},
      {"no to the COD question", {101, 103}, {win::IDNO}, {}, 2, false, -1, {}},
      {"no to the count question", {101, 103}, {win::IDYES, win::IDNO}, {}, 2, false, -1, {}},
      {"pass equal with rows: no report", {101, 102}, {win::IDYES}, {{102, "JY0102"}}, 2, true, -1, {101}},
      {"pass lower without rows: empty report", {101, 102}, {win::IDYES}, {}, 1, true, 0, {101, 102}},
      {"all refused", {101, 102}, {win::IDYES}, {{101, "JY0101"}, {102, "JY0102"}}, 0, true, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused, c.pass);
    reports_.clear();
    // Answers are queued for exactly the questions expected. After a no to the first question the
    // count question must not come, so that case queues one answer.
    for (int a : c.answers) boxes_.ExpectMessageBox(a);
    const std::size_t calls = RequestsWith("SP_TRADES_MODIFY_BATCH");
    Open([&](htmlayout::CCoolWindow* w) {
      FillChoices(w);
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      ClickItem(w, L"#mnu_modify_logistic_batch_used", 5);
      for (int id : {101, 102, 103}) {
        const bool patched = std::find(c.patched.begin(), c.patched.end(), id) != c.patched.end();
        // Compares all three orders, so a change spilling over to an unselected row fails as well.
        EXPECT_EQ(Row(w, id).get_attribute(L"data-LogisticID", L"") == L"5", patched) << id;
      }
    });
    // The difference isolates this case, as earlier cases have already sent their calls.
    EXPECT_EQ(RequestsWith("SP_TRADES_MODIFY_BATCH") - calls, c.sent ? 1u : 0u);
    if (c.reportRows < 0) {
      EXPECT_TRUE(reports_.empty());
    } else {
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(reports_[0].Rows.size(), static_cast<std::size_t>(c.reportRows));
    }
  }
}

// "无" clears the colour a flag showed; title and cell say "无".
TEST_F(TradeCheckBatchTest, FlagNoneClearsColourTitleAndCell) {
  Refuse({}, 1);
  std::size_t flagReads = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    FillChoices(w);
    Check(w, {101});
    ClickItem(w, L"#mnu_sel_flag", 4);
    // An ASSERT, because the rest proves nothing unless the colour was there to be cleared.
    ASSERT_EQ(Row(w, 101).get_style_attribute(L"background-color"), L"#99FF99");
    // Taken after flag 4 has been looked up. The comparison once the window is closed then shows
    // that choosing 0 adds no read of the flag table.
    flagReads = RequestsWith("g_cfg_recordflag");
    ClickItem(w, L"#mnu_sel_flag", 0);
    const element row = Row(w, 101);
    // The row's own colour is gone: the style sheet's shows again.
    EXPECT_NE(row.get_style_attribute(L"background-color"), L"#99FF99");
    EXPECT_EQ(row.get_attribute(L"title", L"x"), L"无");
    EXPECT_EQ(row.get_attribute(L"data-TradeFlagID", L""), L"0");
    EXPECT_EQ(GetElemText(row, "[field=TradeFlagID]"), L"无");
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 0);
  });
  // 0 looks nothing up.
  EXPECT_EQ(RequestsWith("g_cfg_recordflag"), flagReads);
}

TEST_F(TradeCheckBatchTest, AFailingChangeSaysNetworkErrorAndShowsNoReport) {
  FailWhere([](const DtiRequest& r) { return r.sql.find("SP_TRADES_MODIFY_BATCH") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络错误，请重试");
  Open([&](htmlayout::CCoolWindow* w) {
    FillChoices(w);
    Check(w, {101});
    ClickItem(w, L"#mnu_modify_warehouse_batch", 2);
    // The row is patched after a successful call and not before, so the failure leaves it at
    // warehouse 1.
    EXPECT_EQ(Row(w, 101).get_attribute(L"data-WarehouseID", L""), L"1");
  });
  EXPECT_TRUE(reports_.empty());
}

// ---- cancel and pre-orders ----

// (selected, refused BillIDs) -> rows left, refused list, print-service command sent
// after the procedure for the cancelled YUNDA-RM orders only.
TEST_F(TradeCheckBatchTest, CancelRemovesCancelledRowsAndCancelsTheirWaybillsAfterwards) {
  // Courier 4 is the one kBatchTables enters with the code YUNDA-RM. Order 102 keeps another
  // courier and so must stay out of the waybill command.
  db_.Exec("update g_trade_tradelist set LogisticID = 4 where TradeID in (101, 103)");
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
  });
  // With 103, 102 and 101 selected and 103 refused, 102 and 101 are cancelled, but 101 alone has
  // the waybill courier, so the command carries "101". In the last case the refused id 999 matches
  // no selected order, so both rows go and both waybills are cancelled.
  struct Case {
    const char* what;
    std::vector<int> checked;
    std::vector<std::pair<int, std::string>> refused;
    std::vector<int> left;
    const char* waybills;  // null: no command
  } cases[] = {
      {"one refused stays", {102}, {{102, "JY0102"}}, {103, 102, 101}, nullptr},
      {"some refused", {103, 102, 101}, {{103, "JY0103"}}, {103}, "101"},
      {"a BillID of no selected order removes all", {103, 101}, {{999, "JY0999"}}, {102}, "103,101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused, 0);
    refusedRows_.clear();
    const std::size_t from = Requests().size();
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(
        L"确认取消选中的" + std::to_wstring(c.checked.size()) + L"个订单吗？");
    // The rewritten procedure deletes nothing, so each case opens on all three orders again; the
    // rows vanish from the page alone.
    Open([&](htmlayout::CCoolWindow* w) {
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      ClickMenu(w, L"#mnu_trade_cancel");
      qvview::Pump();
      EXPECT_EQ(Ids(w), c.left);
    });
    EXPECT_EQ(LastRequestWith("SP_CANCEL_TRADES")->sql,
              "call SP_CANCEL_TRADES(:CurrentUserID,:NeedCheckLock,:Reason,:TradeIDs)");
    std::string ids;
    // The cases write their ids top row first, because the desk sends them in list order and this
    // text must equal what it sent.
    for (int id : c.checked) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    EXPECT_EQ(BoundValues("SP_CANCEL_TRADES"), (std::vector<std::string>{"1", "1", "客户不要了", ids}));
    EXPECT_EQ(refusedTitle_, L"取消未成功订单");
    EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"操作失败原因"}));
    ASSERT_EQ(refusedRows_.size(), 1u);
    const std::vector<std::string> trail = Trail(from, {"SP_CANCEL_TRADES", "sys_ext_cmd"});
    if (c.waybills) {
      EXPECT_EQ(trail, (std::vector<std::string>{"SP_CANCEL_TRADES", "sys_ext_cmd"}));
      std::string all;
      // The bar closes every value, so a search for ":101|" finds the value 101 as a whole and
      // does not match one that merely ends in it, such as 103,101.
      for (const std::string& u : LastRequestWith("sys_ext_cmd")->UseTexts()) all += u + "|";
      EXPECT_NE(all.find("cancel_trade"), std::string::npos) << all;
      EXPECT_NE(all.find(std::string(":") + c.waybills + "|"), std::string::npos) << all;
    } else {
      EXPECT_EQ(trail, std::vector<std::string>{"SP_CANCEL_TRADES"});
    }
  }
}

// 666 five-digit ids and one of four digits make 4000 characters: the reason is
// asked; one digit more is refused before it.
TEST_F(TradeCheckBatchTest, CancelTakesAnIdTextOfExactly4000Characters) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 2);
  // With 1000 as the last id the text has 666 * 5 + 4 digits and 666 commas, 4000 characters. With
  // 10000 it has 4001 and is turned down before the reason window opens.
  for (int extra : {1000, 10000}) {
    SCOPED_TRACE(extra);
    reason.ClearRuns();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的667个订单吗？");
    if (extra == 10000) boxes_.ExpectMessageBox(win::IDOK).Text(L"一次所选订单过多，请重新选择");
    Open([&](htmlayout::CCoolWindow* w) {
      element list = Find(w, L"#trade_list");
      // The rows exist in the page and not in the tables. That is enough here, because the command
      // builds its id text from the checked rows.
      for (int i = 0; i < 667; ++i) {
        element row = element::create(*list.document(), L"tr");
        list.append(row);
        row.set_attribute(L"rec_id", std::to_wstring(i < 666 ? 20000 + i : extra));
        row.set_state(htmlayout::STATE_CHECKED);
      }
      ClickMenu(w, L"#mnu_trade_cancel");
      qvview::Pump();
    });
    // The reason window ends with 2, so even the accepted length stops there and no procedure runs
    // in either case.
    EXPECT_EQ(reason.Runs().size(), extra == 1000 ? 1u : 0u);
  }
  EXPECT_EQ(RequestsWith("SP_CANCEL_TRADES"), 0u);
}

TEST_F(TradeCheckBatchTest, ToPreTradeReportsTheCountThenTheRefusedAndRefreshes) {
  struct Case {
    const char* what;
    int moved;
    bool refused;
  } cases[] = {{"moved with a refused one", 1, true}, {"none moved", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pass count serves as the number of orders moved: 1 brings the completion message and a
    // refresh, 0 goes straight to the refused list.
    Refuse({{102, "JY0102"}}, c.moved);
    refusedRows_.clear();
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(L"确认将选中的订单转到预订单!");
    if (c.moved) boxes_.ExpectMessageBox(win::IDOK).Text(L"转预订单完成, 符合条件的订单共1条");
    Open([&](htmlayout::CCoolWindow* w) {
      // The clicked row is selected and becomes the current order; checking 102 adds it to the
      // selection, hence the two ids sent.
      ClickRow(w, 101);
      Check(w, {102});
      // Moved meanwhile: a refresh no longer lists it.
      db_.Exec("update g_trade_tradelist set TradeStatus = 1 where TradeID = 101");
      ClickMenu(w, L"#mnu_to_pretrade");
      qvview::Pump();
      EXPECT_EQ(Ids(w), c.moved ? (std::vector<int>{103, 102}) : (std::vector<int>{103, 102, 101}));
      // A refresh leaves no current order, so the goods list forgets its trade_id. When nothing
      // moved there is no refresh and 101 stays current.
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), c.moved ? L"" : L"101");
    });
    // Puts the order back into the desk's list for the next case.
    db_.Exec("update g_trade_tradelist set TradeStatus = 2 where TradeID = 101");
    EXPECT_EQ(BoundValues("SP_CHK_TO_PRETRADES"), (std::vector<std::string>{"1", "102,101"}));
    EXPECT_EQ(refusedTitle_, L"转预订单未成功订单");
    EXPECT_EQ(refusedRows_.size(), 1u);
  }
  // Without a selection the question still comes first.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认将选中的订单转到预订单!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单！");
  Open([&](htmlayout::CCoolWindow* w) {
    ClickMenu(w, L"#mnu_to_pretrade");
    qvview::Pump();
  });
}

// ---- freeze ----

const char* kFreezeTables = R"(
alter table g_trade_tradelist add column FreezeReason VARCHAR(255) DEFAULT '';
alter table g_trade_goodslist add column TradeGoodsNO VARCHAR(255) DEFAULT '';
alter table g_trade_goodslist add column TradeGoodsName VARCHAR(255) DEFAULT '';
alter table g_trade_goodslist add column TradeSpecName VARCHAR(255) DEFAULT '';
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName) values(11, 1, '蓝'), (22, 2, '');
insert into g_trade_tradelist(TradeID, TradeNO, PayTime) values(104, 'JY0104', '2026-01-06 08:00:00');
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values(103, 2, 22, 1), (104, 2, 22, 1);
)";

// Adds the freeze columns and a fourth order, and records what the loop does. asked_ holds the id
// and type each input window was opened with. seen_ holds the progress value at the start of each
// order's pre-check, or -1 when no progress window was open.
class TradeCheckFreezeTest : public TradeCheckBatchTest {
 protected:
  void SetUp() override {
    TradeCheckBatchTest::SetUp();
    db_.Exec(kFreezeTables);
    input_.Register("TradeInputWindow", 1, [this](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked_.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
      // The reason goes back through the caller's map and is the text the freeze tests later
      // expect in the order and its log line.
      m->set_item("FreezeReason", json::value(L"等客户确认"));
    });
    // The bar as each order's pre-check starts (the UI thread waits for the reply).
    FailWhere([this](const DtiRequest& r) {
      if (r.sql.find("SELECT bFreezed, FreezeReason") != std::string::npos) {
        htmlayout::CCoolWindow* p = FindOpenWindow("progress_window", false);
        seen_.push_back(p ? Find(p, L"#progress").get_value().get(-1) : -1);
      }
      // False for every request: this hook watches and lets them all through.
      return false;
    });
  }
  StandInWindows input_;
  std::vector<std::pair<int, int>> asked_;
  std::vector<int> seen_;
};

// Four orders, the second frozen already: it is refused with the pre-check's text,
// the others are frozen (the line without valid goods too); the bar counts successes.
TEST_F(TradeCheckFreezeTest, FreezeRefusesFrozenOrdersAndCountsSuccesses) {
  db_.Exec("update g_trade_tradelist set bFreezed = 1, FreezeReason = '缺货' where TradeID = 103");
  db_.Exec("update g_trade_goodslist set GoodsID = 0 where TradeID = 102");  // -4 passes
  // The list of refused orders opens as the loop ends: the bar then shows the last step.
  onRefusedList_ = [this] {
    // Looked up at this moment because the window is gone once the command has ended, as the check
    // inside Open shows.
    htmlayout::CCoolWindow* p = FindOpenWindow("progress_window", false);
    seen_.push_back(p ? Find(p, L"#progress").get_value().get(-1) : -1);
  };
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_EQ(Ids(w), (std::vector<int>{104, 103, 102, 101}));
    Check(w, {101, 102, 103, 104});
    ClickMenu(w, L"#mnu_freeze");
    win::PumpUntilIdle();
    for (int id : {104, 102, 101}) EXPECT_EQ(Row(w, id).get_attribute(L"data-bFreezed", L""), L"1") << id;
    EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
  });
  // The reason is asked once for all four orders, with the id of the top row.
  EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{104, 8}}));
  // The bar moves after a success, to the place the loop has reached. 104 moves it to 25; the
  // refused 103 leaves it there, so 102 starts at 25 as well. 102 is the third of four and moves
  // it to 75, and 101 ends it at 100.
  EXPECT_EQ(seen_, (std::vector<int>{0, 25, 25, 75, 100}));
  // 103 is in the result because it was frozen beforehand; the other three were frozen by the
  // command.
  EXPECT_EQ(QueryText("select group_concat(TradeID) from g_trade_tradelist where bFreezed = 1"), "101,102,103,104");
  EXPECT_EQ(QueryText("select FreezeReason from g_trade_tradelist where TradeID = 104"), "等客户确认");
  EXPECT_EQ(refusedTitle_, L"冻结未成功订单");
  EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"冻结失败原因"}));
  EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"JY0103", L"订单被冻结,冻结原因: 缺货"}}));
}

TEST_F(TradeCheckFreezeTest, FreezeRefusesAnOrderWithoutLines) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {102});
    // Deleted after the list was loaded, so the order is still shown and its missing lines come to
    // light in the pre-check.
    db_.Exec("delete from g_trade_goodslist where TradeID = 102");
    ClickMenu(w, L"#mnu_freeze");
    qvview::Pump();
    EXPECT_EQ(Row(w, 102).get_attribute(L"data-bFreezed", L"0"), L"0");
  });
  EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"JY0102", L"订单无明细！"}}));
}

// A failing pre-check stops the loop: the progress window closes, the orders frozen
// before keep it, and the list names the failing order with the error's text.
TEST_F(TradeCheckFreezeTest, AFailingPreCheckStopsAndClosesTheProgress) {
  FailWhere([](const DtiRequest& r) {
    // Picks one order's pre-check by its last bound value, so the checks of the other orders go
    // through.
    return r.sql.find("COUNT(*) AS nCount") != std::string::npos && r.UseTexts().back().find(":102") != std::string::npos;
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {101, 102, 103});
    ClickMenu(w, L"#mnu_freeze");
    win::PumpUntilIdle();
    EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
  });
  // The loop goes down the list as 103, 102, 101. 103 is frozen, 102 fails, and 101 is not tried
  // any more, so it is neither frozen nor named in the list.
  EXPECT_EQ(QueryText("select group_concat(TradeID) from g_trade_tradelist where bFreezed = 1"), "103");
  ASSERT_EQ(refusedRows_.size(), 1u);
  EXPECT_EQ(refusedRows_[0][0], L"JY0102");
  EXPECT_EQ(refusedRows_[0][1], L"Data too long for column");
}

// Each order's change and its log line are one: the log line of the second order
// fails, that order is left as it was with no line, the others change with theirs,
// and the list names exactly that order.
TEST_F(TradeCheckFreezeTest, AFailingLogLineLeavesItsOrderAsItWas) {
  // Freezing and unfreezing mirror each other: before is the state all three orders start in,
  // after the one that 101 and 103 must reach while 102 stays at before.
  struct Case {
    const wchar_t* menu;
    int before, after;
    const char* log;
    const wchar_t* title;
    const wchar_t* reason;
  } cases[] = {
      {L"#mnu_freeze", 0, 1, "冻结订单,原因:等客户确认", L"冻结未成功订单", L"冻结订单失败!"},
      {L"#mnu_unfreeze", 1, 0, "解冻订单", L"解冻未成功订单", L"解冻订单失败!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.menu));
    db_.Exec("update g_trade_tradelist set bFreezed = " + std::to_string(c.before) +
             " where TradeID in (101, 102, 103)");
    // Lines left by the previous case would otherwise be counted with this one.
    db_.Exec("delete from g_trade_log");
    FailWhere([](const DtiRequest& r) {
      if (r.sql.find("INSERT INTO g_trade_log") == std::string::npos) return false;
      // rfind with position 0 tests for a leading "TradeID=". The part after the colon is compared
      // whole, so "TradeID=3:102" matches while an id that merely contains 102 would not.
      for (const std::string& u : r.UseTexts())  // "name=type:value"
        if (u.rfind("TradeID=", 0) == 0 && u.substr(u.find(':') + 1) == "102") return true;
      return false;
    });
    refusedRows_.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      // The menu offers unfreezing on a frozen order's row (the right click selects it).
      if (c.before == 1) {
        ASSERT_TRUE(htmlayout::input::RightClick(Row(w, 101).find_first(L"[field=Adr]")));
      }
      Check(w, {101, 102, 103});
      ClickMenu(w, c.menu);
      win::PumpUntilIdle();
    });
    FailWhere(nullptr);
    // The inner select sorts first, so the joined text has a fixed order. After the freeze case it
    // reads 101:1,102:0,103:1.
    EXPECT_EQ(QueryText("select group_concat(TradeID || ':' || bFreezed) from (select TradeID, bFreezed from "
                        "g_trade_tradelist where TradeID in (101, 102, 103) order by TradeID)"),
              "101:" + std::to_string(c.after) + ",102:" + std::to_string(c.before) + ",103:" +
                  std::to_string(c.after));
    // Lines are looked up by their exact text, so the count of orders and the wording of the log
    // are checked together. 102 must be absent, as its insert failed.
    EXPECT_EQ(QueryText("select group_concat(TradeID) from (select TradeID from g_trade_log where LogDetail = '" +
                        std::string(c.log) + "' order by TradeID)"),
              "101,103");
    EXPECT_EQ(refusedTitle_, c.title);
    EXPECT_EQ(refusedRows_, (TradeErrorRows{{L"JY0102", c.reason}}));
  }
}

TEST_F(TradeCheckFreezeTest, UnfreezeRefusesOrdersThatAreNotFrozen) {
  db_.Exec("update g_trade_tradelist set bFreezed = 1 where TradeID = 101");
  Open([&](htmlayout::CCoolWindow* w) {
    // The menu offers the item on a frozen order's row (the right click selects it).
    ASSERT_TRUE(htmlayout::input::RightClick(Row(w, 101).find_first(L"[field=Adr]")));
    Check(w, {103});
    ClickMenu(w, L"#mnu_unfreeze");
    qvview::Pump();
    // Unfreezing takes the attribute off the row instead of setting it to 0.
    EXPECT_FALSE(Row(w, 101).has_attribute(L"data-bFreezed"));
  });
  EXPECT_EQ(QueryText("select count(1) from g_trade_tradelist where bFreezed = 1"), "0");
  EXPECT_EQ(refusedTitle_, L"解冻未成功订单");
  EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"解冻失败原因"}));
  ASSERT_EQ(refusedRows_.size(), 1u);
  EXPECT_EQ(refusedRows_[0][0], L"JY0103");
  // Unlike freezing, this command opens no input window, as it needs no reason.
  EXPECT_TRUE(asked_.empty());
}

// ---- notes, print remark, refund marks, print status ----

TEST_F(TradeCheckBatchTest, PrintRemarkWritesOnlyAChangedText) {
  db_.Exec("update g_trade_tradelist set AppendRemark = '易碎' where TradeID = 101");
  // The answers carry blanks and line ends on purpose. The text is trimmed before it is compared,
  // so the first answer equals the stored one and neither the order nor the log is written; the
  // second differs and is stored trimmed.
  struct Case {
    const wchar_t* answer;
    const char* stored;
    const char* log;  // null: nothing written
  } cases[] = {{L"  易碎 \r\n", "易碎", nullptr}, {L" 易碎品加泡沫\n", "易碎品加泡沫", "打印备注从[易碎] 修改到 [易碎品加泡沫]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StandInWindows prompt;
    std::wstring offered;
    prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      offered = m->get_item("default").get(L"");
      m->set_item("feedback", json::value(c.answer));
    });
    // The log check needs a count from before, because the second case follows the first in the
    // same test.
    const std::size_t logs = RequestsWith("INSERT INTO g_trade_log");
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 101);
      htmlayout::input::Click(Find(w, L"#btn_append_remark"));
      qvview::Pump();
      EXPECT_EQ(Find(w, L"#append_remark").text(), qv::Utf8ToWide(c.stored));
      EXPECT_EQ(Row(w, 101).get_attribute(L"data-AppendRemark", L""), qv::Utf8ToWide(c.stored));
    });
    // The window is offered the stored remark in both cases, since the first one leaves it
    // unchanged.
    EXPECT_EQ(offered, L"易碎");
    EXPECT_EQ(QueryText("select AppendRemark from g_trade_tradelist where TradeID = 101"), c.stored);
    EXPECT_EQ(RequestsWith("INSERT INTO g_trade_log") - logs, c.log ? 1u : 0u);
    if (c.log) {
      EXPECT_EQ(QueryText("select LogDetail from g_trade_log order by RecID desc limit 1"), c.log);
    }
  }
}

// The desk logs each custom attribute with its update: a failing log insert leaves
// the field as it was, and the typed text reaches the database exactly.
TEST_F(TradeCheckBatchTest, CustomAttributeAndItsLogAreOneChange) {
  db_.Exec("alter table g_trade_tradelist add column Reserved2 VARCHAR(255) DEFAULT ''");
  db_.Exec("update g_trade_tradelist set Reserved2 = '旧值'");
  // SQLite has no session user: the log takes operator 1 for the two checked orders.
  RewriteWhen("FN_CUR_USER_ID", "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID, 1, "
                                ":LogDetail FROM g_trade_tradelist WHERE TradeID in (101,102)");
  // Quote, backslash and line break would change or break a statement that had the text written
  // into it. Bound as a value, the text must arrive character for character.
  const std::wstring text = L"a'b\\c\n第二行";
  // The failing run comes first, so the old value is still there for it to keep; the second run
  // then replaces it.
  for (bool fail : {true, false}) {
    SCOPED_TRACE(fail);
    FailWhere([fail](const DtiRequest& r) { return fail && r.sql.find("INSERT INTO g_trade_log") != std::string::npos; });
    StandInWindows prompt;
    prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
      static_cast<json::value*>(param)->set_item("feedback", json::value(text));
    });
    boxes_.ExpectMessageBox(win::IDYES).Text(L"您将修改多个订单自定义属性");
    if (fail) boxes_.ExpectMessageBox(win::IDOK);
    const std::size_t from = Requests().size();
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {101, 102});
      ClickMenu(w, L"#mnu_set_reserved2");
    });
    // Orders 101 and 102 must agree in both runs, while 103 was not selected and keeps the old
    // value throughout.
    const std::string stored = fail ? "旧值" : qv::WideToUtf8(text);
    EXPECT_EQ(QueryText("select Reserved2 from g_trade_tradelist where TradeID = 101"), stored);
    EXPECT_EQ(QueryText("select Reserved2 from g_trade_tradelist where TradeID = 102"), stored);
    EXPECT_EQ(QueryText("select Reserved2 from g_trade_tradelist where TradeID = 103"), "旧值");
    EXPECT_EQ(QueryText("select count(1) from g_trade_log where LogDetail like '修改自定义属性2为: %'"),
              fail ? "0" : "2");
    // Update and log insert lie in one transaction. The failure hits the insert, after the update
    // has run, so the rollback is what brings the old value back.
    EXPECT_EQ(Trail(from, {"SET Reserved2", "INSERT INTO g_trade_log"}),
              (std::vector<std::string>{"begin", "SET Reserved2", "INSERT INTO g_trade_log", fail ? "rollback" : "commit"}));
    const DtiRequest* update = LastRequestWith("SET Reserved2");
    ASSERT_TRUE(update);
    // The text is a bound parameter, while the ids stand in the statement itself, in list order.
    EXPECT_EQ(update->sql, "UPDATE g_trade_tradelist SET Reserved2=:Reserved WHERE TradeID in (102,101)");
  }
  EXPECT_EQ(qv::Utf8ToWide(QueryText("select LogDetail from g_trade_log order by RecID desc limit 1")),
            L"修改自定义属性2为: " + text);
}

TEST_F(TradeCheckBatchTest, NotesAreAddedAndOnlyTheirAuthorChangesThem) {
  db_.Exec("insert into g_trade_log(TradeID, OperatorID, LogDetail, LogTime, Type) values"
           " (101, 2, '张敏的便签', '2026-01-05 10:00:00', 1)");
  std::vector<std::pair<int, int>> asked;
  StandInWindows input;
  input.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    asked.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
    m->set_item("Note", json::value(L"改成周六送"));
  });
  // The tester's own note comes with the fixture; its id is needed to tell which note the input
  // window was opened for.
  const std::string own = QueryText("select RecID from g_trade_log where LogDetail = '客户要求改地址'");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"你不是此条便签的创建者，不能修改此便签!");
  Open([&](htmlayout::CCoolWindow* w) {
    ShowTab(w, L"tab_note");
    ClickRow(w, 103);  // no notes
    EXPECT_EQ(Find(w, L"#note_count").text(), L"0");
    // The note goes to the current order, which is why 103 was clicked first. Count and colour
    // must change without the order being clicked again.
    htmlayout::input::Click(Find(w, L"#btn_new_note"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");
    // The note tab lists 101's notes, newest (张敏's) first.
    ClickRow(w, 101);
    element notes = Find(w, L"#trade_notelist");
    std::vector<element> rows = notes.select_all(L"tr[rec_id]");
    ASSERT_EQ(rows.size(), 2u);
    // The edit button works on the checked note. This one belongs to operator 2, so the announced
    // message appears and no input window opens.
    rows[0].set_state(htmlayout::STATE_CHECKED);  // another user's
    htmlayout::input::Click(Find(w, L"#btn_mdy_note"));
    // Passing the state as the second argument clears it; with both notes checked, the next step
    // would not show which one is meant.
    rows[0].set_state(0, htmlayout::STATE_CHECKED);
    rows[1].set_state(htmlayout::STATE_CHECKED);  // the tester's own
    ASSERT_TRUE(htmlayout::input::DoubleClick(rows[1].find_first(L"td")));
    qvview::Pump();
  });
  // Two windows for three attempts, since the foreign note opened none. A new note passes the
  // order's id, an edit passes the note's own. The fallback "0" keeps stoi from throwing on an
  // empty text, so a missing note shows as a failed comparison.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{103, 10}, {std::stoi(own.empty() ? "0" : own), 11}}));
  EXPECT_EQ(QueryText("select OperatorID || ':' || Type from g_trade_log where TradeID = 103"), "1:1");
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where RecID = " + own), "改成周六送");
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where OperatorID = 2"), "张敏的便签");
}

// The refund marks of all selected orders go in one transaction: a failing third
// order leaves all three marked.
TEST_F(TradeCheckBatchTest, ClearingRefundMarksIsAllOrNothing) {
  db_.Exec("update g_trade_tradelist set RefundStatus = 1");
  RewriteWhen("SP_CHECK_TRADE_EDITABLE", BatchRefusalsSqlNamed("BillID AS TradeID, TradeNO, ErrorMsg", kEditableNames));
  Refuse({}, 0);
  for (bool fail : {true, false}) {
    SCOPED_TRACE(fail);
    FailWhere([fail](const DtiRequest& r) {
      // The orders are cleared in list order, so 101 is the third; by the time its update fails,
      // the other two have been changed inside the same transaction.
      return fail && r.sql.find("RefundStatus=0") != std::string::npos &&
             r.UseTexts().back().find(":101") != std::string::npos;
    });
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(
        L"执行此操作前，请确认已经清除退款的商品\n否则会导致退款的货品被发货！");
    if (fail) boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败");
    const std::size_t from = Requests().size();
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {101, 102, 103});
      // The red is set by the test, so its disappearance can be put down to the command.
      for (int id : {101, 102, 103}) Row(w, id).set_style_attribute(L"color", L"red");
      ClickMenu(w, L"#mnu_clear_refund");
      qvview::Pump();
      EXPECT_EQ(Row(w, 103).get_style_attribute(L"color"), fail ? L"red" : L"");
    });
    EXPECT_EQ(QueryText("select sum(RefundStatus) from g_trade_tradelist"), fail ? "3" : "0");
    EXPECT_EQ(QueryText("select count(1) from g_trade_log where LogDetail = '清除退款标记'"), fail ? "0" : "3");
    const std::vector<std::string> trail = Trail(from, {"RefundStatus=0", "INSERT INTO g_trade_log"});
    // Each order sends an update and a log insert. Success gives begin, three pairs and commit, 8
    // entries; the failure gives begin, two pairs, the third update and rollback, 7.
    ASSERT_EQ(trail.size(), fail ? 7u : 8u);
    EXPECT_EQ(trail.front(), "begin");
    EXPECT_EQ(trail.back(), fail ? "rollback" : "commit");
  }
  // No to the question: nothing is checked.
  boxes_.ExpectMessageBox(win::IDNO);
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {101});
    ClickMenu(w, L"#mnu_clear_refund");
    qvview::Pump();
  });
  // The two runs above each checked the orders once; the run answered with no must not add a third
  // check.
  EXPECT_EQ(RequestsWith("SP_CHECK_TRADE_EDITABLE"), 2u);
}

// The reply of the clearing's commit is lost: reconnected, the orders' log lines tell
// whether it was stored (order 101's mark was clear already, so the marks alone could
// not tell).
TEST_F(TradeCheckBatchTest, ClearingRefundMarksWhoseCommitReplyIsLostIsReadBack) {
  RewriteWhen("SP_CHECK_TRADE_EDITABLE", BatchRefusalsSqlNamed("BillID AS TradeID, TradeNO, ErrorMsg", kEditableNames));
  Refuse({}, 0);
  // ran tells whether the commit took effect before its reply was lost. The marks sum to 2 at the
  // start, because 101 is clear already: a stored commit leaves 0 and three log lines, a lost one
  // leaves 2 and none.
  struct Case {
    bool ran;
    const wchar_t* message;
    const char* marks;  // sum over the three orders
    const char* logged;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：退款标记已清除", "0", "3"},
      {false, L"网络中断，退款标记未清除，已重新连接，请重试", "2", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    db_.Exec("update g_trade_tradelist set RefundStatus = case TradeID when 101 then 0 else 1 end");
    // Log lines are what the desk goes by after reconnecting, so lines from the previous case
    // would pass for a stored commit.
    db_.Exec("delete from g_trade_log where LogDetail = '清除退款标记'");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {101, 102, 103});
      Row(w, 103).set_style_attribute(L"color", L"red");
      // Armed just before the click, so the commit it hits is the clearing's own and not one sent
      // while the window opened.
      DropWhen("COMMIT", c.ran);
      ClickMenu(w, L"#mnu_clear_refund");
      qvview::Pump();
      EXPECT_EQ(Row(w, 103).get_style_attribute(L"color"), c.ran ? L"" : L"red");
    });
    EXPECT_EQ(QueryText("select sum(RefundStatus) from g_trade_tradelist where TradeID in (101, 102, 103)"), c.marks);
    EXPECT_EQ(QueryText("select count(distinct TradeID) from g_trade_log where LogDetail = '清除退款标记'"), c.logged);
  }
}

// The dialog answers the flags; refused orders keep their rows.
TEST_F(TradeCheckBatchTest, PrintStatusPatchesOnlyRowsNotRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> refused;
    std::vector<int> patched;
  } cases[] = {{"one refused", {{102, "JY0102"}}, {103, 101}}, {"all refused", {{103, "JY0103"}, {102, "JY0102"}, {101, "JY0101"}}, {}}};
  StandInWindows dialog;
  dialog.Register("SetPrintStatusWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    // The default of -1 tells a missing key from a 0: the desk must pass the flag in, cleared.
    EXPECT_EQ(m->get_item("bPrintExpress").get(-1), 0);
    m->set_item("bPrintExpress", json::value(1));
    m->set_item("bPrintInvoice", json::value(1));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused, 0);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {101, 102, 103});
      ClickMenu(w, L"#mnu_set_printstatus");
      qvview::Pump();
      for (int id : {101, 102, 103}) {
        const bool patched = std::find(c.patched.begin(), c.patched.end(), id) != c.patched.end();
        // Untouched rows have no such attribute and read as empty. Patched rows get all flags,
        // including a 0 for the delivery bill, which the dialog left unset.
        EXPECT_EQ(Row(w, id).get_attribute(L"data-bPrintExpress", L""), patched ? L"1" : L"") << id;
        EXPECT_EQ(Row(w, id).get_attribute(L"data-bPrintSndBill", L""), patched ? L"0" : L"") << id;
      }
    });
    EXPECT_EQ(LastRequestWith("SP_SET_PRINT_STATUS")->sql,
              "call SP_SET_PRINT_STATUS(:CurrentUserID,:bPrintExpress,:bPrintSndBill,:bPrintInvoice,:TradeIDs)");
    // The flags follow the procedure's order of express, delivery bill, invoice: the dialog set
    // the first and the last, hence 1, 0, 1.
    EXPECT_EQ(BoundValues("SP_SET_PRINT_STATUS"), (std::vector<std::string>{"1", "1", "0", "1", "103,102,101"}));
    EXPECT_EQ(refusedTitle_, L"设置失败原因");
    EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"设置失败原因"}));
  }
}

// The dialog itself: 300 x 200, unchecked whatever the map held, writes the three
// flags and ends with 1; cancel writes nothing.
TEST_F(TradeCheckBatchTest, SetPrintStatusWindowWritesTheCheckedFlags) {
  for (bool save : {true, false}) {
    SCOPED_TRACE(save);
    json::value flags = json::value::make_map();
    // 7 is a value no checkbox writes, so a flag still at 7 shows that the window did not touch
    // the map.
    for (const char* k : {"bPrintExpress", "bPrintSndBill", "bPrintInvoice"}) flags.set_item(k, json::value(7));
    InWindow("SetPrintStatusWindow", [save](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"设置打印状态");
      win::RECT r{};
      win::GetWindowRect(w->hwnd(), &r);
      EXPECT_EQ(r.right - r.left, 300);
      EXPECT_EQ(r.bottom - r.top, 200);
      for (const wchar_t* f : {L"bPrintExpress", L"bPrintSndBill", L"bPrintInvoice"})
        EXPECT_FALSE(GetCtrlBool(w, std::wstring(L"[field=") + f + L"]"));
      EXPECT_TRUE(htmlayout::input::Click(Find(w, L"[field=bPrintSndBill]")));
      EXPECT_TRUE(htmlayout::input::Click(Find(w, save ? L"#btn_save" : L".btn_cancel")));
    });
    const int result = RunWindowModalByName("SetPrintStatusWindow", nullptr, &flags, nullptr);
    EXPECT_EQ(result, save ? 1 : 2);
    // One box is clicked, so saving writes 0, 1, 0. Unchecked boxes are written as well, and do
    // not keep the old 7.
    EXPECT_EQ(flags.get_item("bPrintExpress").get(-1), save ? 0 : 7);
    EXPECT_EQ(flags.get_item("bPrintSndBill").get(-1), save ? 1 : 7);
    EXPECT_EQ(flags.get_item("bPrintInvoice").get(-1), save ? 0 : 7);
  }
}

// ---- edit lock ----

class TradeCheckLockTest : public TradeCheckBatchTest {
 protected:
  // Both lock procedures bind by name and answer with BillID under the name TradeID. The log
  // insert becomes a plain select, so it stores nothing and the tests judge it by its request.
  void SetUp() override {
    TradeCheckBatchTest::SetUp();
    RewriteWhen("SP_CHECKOUT_TRADES", BatchRefusalsSqlNamed("TradeNO, ErrorMsg, BillID AS TradeID",
                                                           {"CurrentUserID", "TradeIDs", "bForce", "CheckoutType"}));
    RewriteWhen("SP_CHECKIN_TRADES",
                BatchRefusalsSqlNamed("TradeNO, ErrorMsg, BillID AS TradeID", {"CurrentUserID", "TradeIDs"}));
    // The batch log reads the operator from the server session; here it is only seen.
    RewriteWhen("INSERT INTO g_trade_log", "SELECT :LogDetail");
  }
};

// (button, refused) -> rows marked, the refused list and the check-in log's ids.
TEST_F(TradeCheckLockTest, CheckOutAndInMarkOnlyTheRowsNotRefused) {
  struct Case {
    const char* what;
    const wchar_t* button;
    std::vector<std::pair<int, std::string>> refused;
    std::vector<int> changed;
    const wchar_t* title;
  } cases[] = {
      {"check-out, one refused", L"#btn_checkout_trade", {{102, "JY0102"}}, {103, 101}, L"锁定失败订单"},
      {"check-out, all refused", L"#btn_checkout_trade", {{103, "JY0103"}, {102, "JY0102"}, {101, "JY0101"}}, {},
       L"锁定失败订单"},
      {"check-in, one refused", L"#btn_checkin_trade", {{102, "JY0102"}}, {103, 101}, L"解锁失败订单"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused, 0);
    const bool in = std::wstring(c.button) == L"#btn_checkin_trade";
    const std::size_t logs = RequestsWith("INSERT INTO g_trade_log");
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {101, 102, 103});
      for (int id : {101, 102, 103}) {
        // Starts every row as held by someone else, so all outcomes differ: checking out gives 1
        // and "tester", checking in empties both, and a refused row keeps 2 and 张敏.
        Row(w, id).set_attribute(L"checkio", L"2");
        SetElemText(Row(w, id), "[field=CheckoutOperatorName]", L"张敏");
      }
      htmlayout::input::Click(Find(w, c.button));
      qvview::Pump();
      for (int id : {101, 102, 103}) {
        const bool changed = std::find(c.changed.begin(), c.changed.end(), id) != c.changed.end();
        EXPECT_EQ(Row(w, id).get_attribute(L"checkio", L""), changed ? (in ? L"" : L"1") : L"2") << id;
        EXPECT_EQ(GetElemText(Row(w, id), "[field=CheckoutOperatorName]"), changed ? (in ? L"" : L"tester") : L"张敏");
      }
    });
    // TradeIDs is the second value of both procedures. These values are bound by name, so the
    // check for nameless ones is switched off.
    EXPECT_EQ(BoundValues(in ? "SP_CHECKIN_TRADES" : "SP_CHECKOUT_TRADES", false).at(1), "103,102,101");
    if (!in) {
      // The third value is bForce, which an ordinary check-out sends as 0.
      EXPECT_EQ(BoundValues("SP_CHECKOUT_TRADES", false).at(2), "0");
    }
    EXPECT_EQ(refusedTitle_, c.title);
    EXPECT_EQ(refusedRows_.size(), c.refused.size());
    // Checking in sends one log statement for the whole batch, and checking out sends none.
    EXPECT_EQ(RequestsWith("INSERT INTO g_trade_log") - logs, in ? 1u : 0u);
    if (in) {
      // The refused 102 is left out, so the log covers the orders that were really checked in.
      EXPECT_NE(LastRequestWith("INSERT INTO g_trade_log")->sql.find("IN(103,101)"), std::string::npos);
      EXPECT_NE(LastRequestWith("INSERT INTO g_trade_log")->UseTexts()[0].find("审核签入订单"), std::string::npos);
    }
  }
}

// (stored setting, typed) -> locked by force or "密码错误".
TEST_F(TradeCheckLockTest, ForcedCheckOutNeedsThePasswordOfTheSetting) {
  // "pbkdf2_sha256$1000$<salt>$<hash>" of "force-68".
  const std::string hashed = "pbkdf2_sha256$1000$6869373638$950621ccf675bbe2115200bf4cf9252429f6de6fc8e84469d0e765a7fd9794fe";
  // The setting may hold a hash or the clear text, and both accept the right password. When it is
  // unset, an empty typed text must be turned down; a plain comparison of two empty texts would
  // let it lock the order.
  struct Case {
    const char* what;
    const char* stored;  // null: unset
    const wchar_t* typed;
    bool locked;
  } cases[] = {
      {"hash, right", hashed.c_str(), L"force-68", true},
      {"hash, wrong", hashed.c_str(), L"force-69", false},
      {"clear, right", "force-68", L"force-68", true},
      {"unset", nullptr, L"", false},
  };
  Refuse({}, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each case, so the unset case really finds no row.
    db_.Exec("delete from g_cfg_sys where CfgKey = 'trade_ForceCheckoutPassWord'");
    if (c.stored)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_ForceCheckoutPassWord', '") +
               c.stored + "')");
    std::vector<std::pair<int, int>> asked;
    StandInWindows input;
    input.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
      m->set_item("password", json::value(c.typed));
    });
    if (!c.locked) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"密码错误");
    const std::size_t calls = RequestsWith("SP_CHECKOUT_TRADES");
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 102);  // held by 张敏: the side dropdowns are disabled
      // The dropdowns must start disabled, or their state after the command would say nothing
      // about the lock.
      ASSERT_TRUE(Find(w, L"#sel_log").get_state(htmlayout::STATE_DISABLED));
      ClickMenu(w, L"#mnu_force_checkout");
      qvview::Pump();
      // Operator 2 holds the order and the tester is 1, so a successful force moves the holder
      // from 2 to 1 and a refused one leaves it.
      EXPECT_EQ(Row(w, 102).get_attribute(L"data-CheckoutOperatorID", L""), c.locked ? L"1" : L"2");
      EXPECT_EQ(Row(w, 102).get_attribute(L"checkio", L""), c.locked ? L"1" : L"");
      EXPECT_EQ(Find(w, L"#sel_log").get_state(htmlayout::STATE_DISABLED), !c.locked);
      EXPECT_EQ(Find(w, L"#sel_sale").get_state(htmlayout::STATE_DISABLED), !c.locked);
    });
    // The password is asked for in every case, also when the setting is missing.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 9}}));
    EXPECT_EQ(RequestsWith("SP_CHECKOUT_TRADES") - calls, c.locked ? 1u : 0u);
    if (c.locked) {
      // Here bForce is 1, the one value that sets this call apart from the ordinary check-out.
      EXPECT_EQ(BoundValues("SP_CHECKOUT_TRADES", false).at(2), "1");
    }
    // The typed text never travels to the server.
    for (const DtiRequest& r : Requests())
      for (const std::string& u : r.UseTexts()) EXPECT_EQ(u.find("force-6"), std::string::npos) << r.sql;
  }
}

// ---- checks before a split ----

TEST_F(TradeCheckBatchTest, SplitAndInvalidGoodsChecksAnswerTheirCodes) {
  // The extra orders build one case per answer: 102 has a single piece, 105 has no lines, and 103
  // and 104 each get a line with GoodsID 0. 101 keeps valid lines and passes.
  db_.Exec(kFreezeTables);
  db_.Exec("update g_trade_tradelist set SellSkuCount = 3 where TradeID in (101, 103, 104)");
  db_.Exec("update g_trade_tradelist set SellSkuCount = 1 where TradeID = 102");
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, SellSkuCount) values(105, 'JY0105', 0)");
  db_.Exec("insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, TradeGoodsNO, TradeGoodsName, TradeSpecName)"
           " values(103, 0, 0, 2, 'PT1', '平台围巾', '红色'), (104, 0, 0, 2, 'PT2', '平台手套', '')");
  const std::wstring tail = L"\n\t是【无效货品】。\n处理无效货品后才能继续操作。";
  // An order without lines and an unknown id share code -3, while id 0 is told apart as -2. The
  // message for 104 has no specification line, because that text is empty for its goods.
  struct Case {
    int id, code;
    std::wstring msg;
  } cases[] = {
      {0, -2, L"订单不存在！"},
      {999, -3, L"该订单无明细！"},
      {105, -3, L"该订单无明细！"},
      {102, -4, L"该订单只包含一件货品，无法继续拆分！"},
      {103, -6, L"【货品编号】：PT1\n【货品名称】：平台围巾\n【货品规格】：红色\n" + tail},
      {104, -6, L"【货品编号】：PT2\n【货品名称】：平台手套\n" + tail},
      {101, 0, L"success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const TradeOpResult r = CheckTradeSplittable(c.id);
    // The default is 1, which no case expects, so a result without a code cannot pass for success.
    EXPECT_EQ(r.get_item("code").get(1), c.code);
    EXPECT_EQ(r.get_item("msg").get(L""), c.msg);
  }
  // The same order gives -1 here and -6 through CheckTradeSplittable, so callers must not compare
  // the codes of the two functions.
  EXPECT_EQ(CheckTradeInvalidGoods(103).get_item("code").get(0), -1);
  EXPECT_EQ(RequestsWith("SELECT *"), 0u);
  FailWhen("TradeGoodsNO");
  const TradeOpResult failed = CheckTradeInvalidGoods(101);
  // A failing statement comes back as a result with code -99 and a message; it is not thrown to
  // the caller.
  EXPECT_EQ(failed.get_item("code").get(0), -99);
  EXPECT_EQ(failed.get_item("msg").get(L""), L"网络错误，请重试");
}

// ---- receiver of the current order ----

class TradeCheckReceiverTest : public TradeCheckBatchTest {
 protected:
  // Adds the table that records phone views and lets the editability check answer from the canned
  // refusals, so Refuse decides whether the order may be edited.
  void SetUp() override {
    TradeCheckBatchTest::SetUp();
    db_.Exec("create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, Uid INT, Tel VARCHAR(255),"
             " CreateTime DATETIME, modual VARCHAR(255))");
    RewriteWhen("SP_CHECK_TRADE_EDITABLE", BatchRefusalsSqlNamed("BillID AS TradeID, TradeNO, ErrorMsg", kEditableNames));
  }
  // Opens the detail tab of order 101 and types the three boxes.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sndTo, const wchar_t* tel, const wchar_t* adr) {
    ShowTab(w, L"tab_tradeinfo");
    ClickRow(w, 101);
    SetCtrlText(w, "#edt_sndto_down", sndTo);
    SetCtrlText(w, "#edt_tel_down", tel);
    SetCtrlText(w, "#edt_adr_down", adr);
  }
};

TEST_F(TradeCheckReceiverTest, AMaskedPhoneIsNeverWrittenAFullOneIsLoggedWithTheOldPhone) {
  // A phone with asterisks is the masked display and not a number, so the update leaves Tel out
  // and no view is recorded. With a full phone, the view row takes the number stored before the
  // change, together with the operator's id.
  struct Case {
    const char* what;
    const wchar_t* tel;
    const char* stored;
    const char* viewed;  // the phone-view row, empty: none
  } cases[] = {
      {"masked", L"139****9999", "13812345678", ""},
      {"full", L"13900009999", "13900009999", "订单审核修改(新)|13812345678|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the receiver back, because the previous case has changed it and the old phone is part
    // of what is expected.
    db_.Exec("update g_trade_tradelist set SndTo = '林小姐', Tel = '13812345678' where TradeID = 101");
    db_.Exec("delete from g_sys_seetellog");
    Refuse({}, 0);
    const std::size_t from = Requests().size();
    Open([&](htmlayout::CCoolWindow* w) {
      Type(w, L"林女士", c.tel, L"杭州市文三路9号");
      htmlayout::input::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      // The new receiver must show in the upper boxes, the summary line and the list row, not just
      // in the boxes typed into.
      EXPECT_EQ(GetCtrlText(w, "#edt_sndto"), L"林女士");
      EXPECT_EQ(GetCtrlText(w, "#edt_adr"), L"杭州市文三路9号");
      EXPECT_EQ(GetCtrlText(w, "#tradeinfo [field=CustomerInfo]"), L"林女士 杭州市文三路9号");
      EXPECT_EQ(GetElemText(Row(w, 101), "[field=SndTo]"), L"林女士");
    });
    EXPECT_EQ(QueryText("select SndTo || '|' || Adr || '|' || Tel from g_trade_tradelist where TradeID = 101"),
              std::string("林女士|杭州市文三路9号|") + c.stored);
    EXPECT_EQ(QueryText("select modual || '|' || Tel || '|' || Uid from g_sys_seetellog"), c.viewed);
    // In the order of kEditableNames: operator 1, order 101, NeedLock 0, CheckRefund 0,
    // CheckStatus 1, TradeStatus 2.
    EXPECT_EQ(BoundValues("SP_CHECK_TRADE_EDITABLE", false), (std::vector<std::string>{"1", "101", "0", "0", "1", "2"}));
    // With a full phone, the update and the view row share a transaction. With a masked one, the
    // text of the update shows that Tel is not among the written columns.
    if (*c.viewed) {
      EXPECT_EQ(Trail(from, {"set SndTo=:SndTo,Adr=:Adr,Tel=:Tel", "g_sys_seetellog"}),
                (std::vector<std::string>{"begin", "set SndTo=:SndTo,Adr=:Adr,Tel=:Tel", "g_sys_seetellog", "commit"}));
    } else {
      EXPECT_EQ(LastRequestWith("Update g_trade_tradelist set")->sql,
                "Update g_trade_tradelist set SndTo=:SndTo,Adr=:Adr where TradeID=:nTradeID");
    }
  }
}

// The reply of the receiver's commit is lost: reconnected, the stored receiver tells
// whether it changed, and the user is told which.
TEST_F(TradeCheckReceiverTest, AReceiverWhoseCommitReplyIsLostIsReadBack) {
  // ran tells whether the commit took effect before the connection was lost. The stored receiver
  // then equals either all three typed values or all three old ones, and the message must fit.
  struct Case {
    bool ran;
    const wchar_t* message;
    const char* stored;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：收货信息已修改", "林女士|杭州市文三路9号|13900009999"},
      {false, L"网络中断，收货信息未修改，已重新连接，请重试", "林小姐|某路1号|13812345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    db_.Exec("update g_trade_tradelist set SndTo = '林小姐', Adr = '某路1号', Tel = '13812345678' where TradeID = 101");
    Refuse({}, 0);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Type(w, L"林女士", L"13900009999", L"杭州市文三路9号");
      // Armed after typing, so the commit that loses its reply is the one sent by the save button.
      DropWhen("COMMIT", c.ran);
      htmlayout::input::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      // The row shows the new name exactly when the commit was stored.
      EXPECT_EQ(GetElemText(Row(w, 101), "[field=SndTo]") == L"林女士", c.ran);
    });
    EXPECT_EQ(QueryText("select SndTo || '|' || Adr || '|' || Tel from g_trade_tradelist where TradeID = 101"),
              c.stored);
  }
}

// The phone and its view row go together: a failing view row takes the update back.
TEST_F(TradeCheckReceiverTest, AFailingViewRowTakesThePhoneBack) {
  Refuse({}, 0);
  // The view row is written after the update, so the update has already run when this fails and
  // must be undone by the transaction.
  FailWhere([](const DtiRequest& r) { return r.sql.find("g_sys_seetellog") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"Data too long for column");
  Open([&](htmlayout::CCoolWindow* w) {
    Type(w, L"林女士", L"13900009999", L"杭州市文三路9号");
    htmlayout::input::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    EXPECT_EQ(GetElemText(Row(w, 101), "[field=SndTo]"), L"林小姐");
  });
  // The name is checked along with the phone, because one statement writes both and the rollback
  // has to restore both.
  EXPECT_EQ(QueryText("select SndTo || '|' || Tel from g_trade_tradelist where TradeID = 101"), "林小姐|13812345678");
}

TEST_F(TradeCheckReceiverTest, RefusalsAndEmptyBoxesWriteNothing) {
  // With this setting on, the editability check is sent NeedLock 1, where the receiver tests
  // without it send 0.
  SetSetting("trade_bCheckoutWhenEdit", 1);
  // The boxes are checked as receiver, address, phone, and the first failure gives the message:
  // with all three empty the receiver is named, and without address and phone it is the address.
  struct Case {
    const char* what;
    bool refused;
    const wchar_t *sndTo, *tel, *adr;
    const wchar_t* message;  // null: the refused list
    const char* box;
  } cases[] = {
      {"locked", true, L"甲", L"1", L"乙", nullptr, nullptr},
      {"all empty", false, L"", L"", L"", L"收货人不能为空!", "#edt_sndto_down"},
      {"address and phone empty", false, L" ", L"", L"", L"地址不能为空!", "#edt_adr_down"},
      {"phone empty", false, L"甲", L"", L"乙", L"收货人电话不能为空!", "#edt_tel_down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused ? std::vector<std::pair<int, std::string>>{{101, "JY0101"}} : std::vector<std::pair<int, std::string>>{}, 0);
    refusedRows_.clear();
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Type(w, c.sndTo, c.tel, c.adr);
      // Disabled beforehand, so finding the box enabled afterwards shows that the command itself
      // made it ready for typing.
      if (c.box) SetCtrlState(w, c.box, htmlayout::STATE_DISABLED, 0);
      htmlayout::input::Click(Find(w, L"#btn_save"));
      qvview::Pump();
      if (c.box) {
        EXPECT_FALSE(Find(w, qv::Utf8ToWide(c.box).c_str()).get_state(htmlayout::STATE_DISABLED));
      }
    });
    EXPECT_EQ(BoundValues("SP_CHECK_TRADE_EDITABLE", false).at(2), "1");
    if (!c.message) {
      EXPECT_EQ(refusedTitle_, L"修改失败订单列表");
      EXPECT_EQ(refusedRows_.size(), 1u);
    }
    // Counted over the whole test: none of the cases so far may have sent an update.
    EXPECT_EQ(RequestsWith("Update g_trade_tradelist set"), 0u);
  }
}

// The desk's menus and drop-downs keep the items the page gives them around the rows
// their statements bind: "无" stays first, the submenu of the other couriers last.
TEST_F(TradeCheckBatchTest, BoundMenusKeepTheirOwnFirstItems) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Flag 6 and courier 4 come from kBatchTables, so their presence shows that the rows were
    // bound from the tables. The entry -2 is the submenu and must follow the couriers.
    const struct {
      const wchar_t* list;
      const wchar_t* items;
    } cases[] = {
        {L"#mnu_sel_flag", L"0:无 4:新品 6:待定"},
        {L"#mnu_modify_salesman_batch", L"0:无 1:审单员 2:张敏"},
        {L"#mnu_modify_logistic_batch_used", L"0:无 1:顺丰电子面单 2:圆通 3:中通 4:韵达 -2:>"},
        {L"#sel_flag popup", L"0:无 4:新品 6:待定"},
        {L"#sel_log popup", L"0:无 1:顺丰电子面单"},
        {L"#sel_sale popup", L"0:无 1:审单员 2:张敏"},
    };
    for (const auto& c : cases) {
      const std::wstring items = BoundItems(Find(w, c.list));
      // Compares as many characters as the case lists, so further entries may follow. A list that
      // is too short is compared whole and fails.
      EXPECT_EQ(items.substr(0, std::wcslen(c.items)), c.items) << qv::WideToUtf8(c.list);
    }
  });
}

}  // namespace
}  // namespace qvtest
