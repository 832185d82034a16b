// The platform refunds window on the private MariaDB with the demo refunds 15701-15712:
// it opens on this month's refunds with their sums, searches bind what their key wants,
// the class tree and the filter narrow the list, the menu follows the shop's kind and
// the refund's status, the platform actions send the typed message and refresh only on
// success, and the bottom tabs find the goods lines and the matching system orders.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/common/list_io.h"
#include "goods/picker_fixture.h"
#include "orders/trade_refund/trade_refund_window.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "support/dti_messages.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using IdList = std::vector<int>;

// Fixture for the refund window tests. It stands in for the windows the refund window opens:
// prompts take their replies from answers_ and leave their captions in prompted_, and the case and
// detail windows leave what they were given in caseParams_ and detailId_. Expected and Sums ask
// the database for what the list and the totals should show, so the tests hold no amounts of their
// own.
class RefundsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so this stops the rest
    // from running on a half-built session.
    if (HasFatalFailure()) return;
    ListExport::InstallListExport();
    // Restoring here as well as in TearDown clears what an earlier run left if it ended halfway.
    Restore();
    standIns_ = std::make_unique<StandInWindows>();
    // Each prompt uses up one queued answer. A text ends the prompt with result 1 and is written
    // to "feedback"; nullopt ends it with 2 and leaves the map without that key. A prompt with
    // nothing queued fails the test and is cancelled, so the modal loop still goes on.
    standIns_->Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      prompted_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("default").to_string());
      if (answers_.empty()) {
        ADD_FAILURE() << "an unexpected prompt";
        standIns_->SetResult("FeedBackWindow", 2);
        return;
      }
      // Copied, not referenced: pop_front destroys the front element, and the value is still
      // needed for the result and the text.
      const std::optional<std::wstring> next = answers_.front();
      answers_.pop_front();
      standIns_->SetResult("FeedBackWindow", next ? 1 : 2);
      if (next) map->set_item("feedback", json::value(*next));
    });
    // The parameters are turned into text inside the callback, so the test can compare the whole
    // map with one literal once the window call is over.
    standIns_->Register("NewServiceCaseWindow", 2, [this](const StandInRun&, void* p) {
      caseParams_ = static_cast<json::value*>(p)->to_utf8(json::CVT_JSON_LITERAL);
    });
    standIns_->Register("TradeDetailWindow", 1, [this](const StandInRun&, void* p) {
      detailId_ = *static_cast<int*>(p);
    });
  }
  void TearDown() override {
    standIns_.reset();
    Restore();
    SetExportFixedRowsFunction(nullptr);
    PickerOnServer::TearDown();
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " prompt answers left";
  }
  void Restore() {
    // Only the actions test adds this constraint; IF EXISTS lets the statement pass for the other
    // tests.
    ExecuteWithValues(s_, "ALTER TABLE g_api_refundlist DROP CONSTRAINT IF EXISTS qv_test_refuse");
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer");
    // Puts back the two columns the tests change. For example, 15702 is approved by the actions
    // test and returns to 0 here, while 15703 gets back the remark that its prompt must offer as
    // the default.
    ExecuteWithValues(s_, "UPDATE g_api_refundlist SET bChecked=IF(RecID IN (15703,15705,15708,15709),1,0), "
                          "Remark=IF(RecID=15703,'买家寄回中','') WHERE RecID BETWEEN 15701 AND 15712");
  }

  // The demo rows a condition on ar/ag passes, in the list's order (one per goods line).
  IdList Expected(const std::string& where) {
    IdList out;
    // The LEFT JOIN keeps refunds without goods lines and repeats a refund for each line it has,
    // so comparing with Shown checks repeats and order too. A condition on ag picks single lines:
    // "ag.RecID=15705" gives 15703 once, not three times. The brackets keep an OR in the condition
    // from escaping the id range.
    for (const std::string& v :
         Column("SELECT ar.RecID FROM g_api_refundlist ar LEFT JOIN g_api_refundgoods ag ON ag.RefundRecID=ar.RecID "
                "WHERE ar.RecID BETWEEN 15701 AND 15712 AND (" + where + ") ORDER BY ar.RecID DESC, ag.RecID"))
      out.push_back(std::stoi(v));
    return out;
  }
  // The sums the window must show for a condition over every refund.
  std::vector<std::string> Sums(const std::string& where) {
    // Unlike Expected, this has no id range: the totals cover whatever refunds the database holds,
    // not just the demo ones.
    const std::string from =
        " FROM g_api_refundgoods ag JOIN g_api_refundlist ar ON ar.RefundID=ag.RefundID WHERE (" + where + ")";
    // SUM over no rows is NULL, so IFNULL and the cast turn an empty result into "0.0000". The
    // sums are compared as text, so the four decimals matter.
    const std::string sum = "SELECT CONCAT(CAST(IFNULL(SUM(ag.RefundFee),0) AS DECIMAL(19,4)), '')";
    // The first sum takes status 5, the second whatever is neither 4 nor 5, so a refund with
    // status 4 counts in neither. ShownSums returns its two texts in the same order.
    return {Column(sum + from + " AND ar.RefundStatus=5").at(0), Column(sum + from + " AND ar.RefundStatus NOT IN (4,5)").at(0)};
  }
  static std::vector<std::string> ShownSums(htmlayout::CCoolWindow* w) {
    return {qv::WideToUtf8(Find(w, L"#span_all_refund_success_total").text()),
            qv::WideToUtf8(Find(w, L"#span_all_refund_wait_total").text())};
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#refund_list"); }
  static IdList Shown(htmlayout::CCoolWindow* w) {
    IdList out;
    // Refunds outside the demo range are passed over, since the database may hold others. Repeats
    // and order are kept for the comparison with Expected.
    for (int id : Ids(List(w)))
      if (id >= 15701 && id <= 15712) out.push_back(id);
    return out;
  }
  // Takes only the SQL text of the decoded requests, connection by connection. A value that
  // travels as a parameter is not part of that text, which is what the checks on typed text build
  // on.
  std::vector<std::string> Statements() const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) out.push_back(r.sql);
    return out;
  }
  // MAX over an empty log is NULL, hence the 0. Taken before an action, the result lets
  // LoggedSince return just the commands sent after it, oldest first.
  int LastLogId() { return std::stoi(Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0)); }
  std::vector<std::string> LoggedSince(int id) {
    return Column("SELECT CONCAT(Module, ':', Method, ':', Args) FROM dev_ext_cmd_log WHERE RecID > ? ORDER BY RecID",
                  {id});
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(kind)));
    Type(w, L"#search_item", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    EXPECT_TRUE(in::Click(Find(w, button))) << qv::WideToUtf8(button);
    qvview::Pump();
  }
  // Sets the row state directly instead of clicking, so the click handling that fills the bottom
  // tabs does not run. The order of ids has no effect on the list's order, and an empty list
  // leaves nothing checked.
  static void CheckOnly(const element& list, const IdList& ids) {
    for (const element& row : list.select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(list, id);
      EXPECT_TRUE(row) << id;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // Opens the collapsed nodes above a tree option and clicks it, as a user reaching it.
  static void Reveal(const element& option) {
    // Collected from the option upwards but inserted at the front, so the outermost node is opened
    // first; an inner node can't be clicked while its parent is collapsed. Nodes already open are
    // left alone.
    std::vector<element> above;
    for (element p = option.parent(); p && p.tag() == L"option"; p = p.parent()) above.insert(above.begin(), p);
    for (const element& p : above)
      if (!p.get_state(htmlayout::STATE_EXPANDED)) in::Click(p);
    EXPECT_TRUE(in::Click(option));
    qvview::Pump();
  }
  static void BottomTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // Press to use its c_str().
    Press(w, (std::wstring(L"#refund_bottom_list > .strip > div[panel=") + panel + L"]").c_str());
  }
  static std::wstring Cell(const element& row, const wchar_t* field) {
    const element c = row ? row.find_first(std::wstring(L"td[field=") + field + L"]") : element();
    return c ? c.text() : L"<none>";
  }
  // Must be called before the press that opens the prompt. nullopt means cancelled, while an empty
  // string means confirmed with no text; the window treats the two differently.
  void Answer(std::optional<std::wstring> a) { answers_.push_back(std::move(a)); }
  // The script is handed over first because the modal call blocks until the window closes. The
  // checks therefore run inside act, which has to end by closing the window.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    InModalLoop(std::move(act));
    RunWindowModalByName("TradeRefundWindow", nullptr, nullptr, nullptr);
  }

  std::unique_ptr<StandInWindows> standIns_;
  std::deque<std::optional<std::wstring>> answers_;
  std::vector<std::wstring> prompted_;
  std::string caseParams_;
  int detailId_ = 0;
  // The upper end is the last second of today, not of the month, so a refund dated later this
  // month would be left out.
  const std::string month_ = "ar.RefundCreateTime BETWEEN DATE_FORMAT(NOW(), '%Y-%m-01') AND CONCAT(CURDATE(), ' 23:59:59')";
};

TEST_F(RefundsOnServer, OpensOnThisMonthWithItsSumsShowAllAndExport) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "refunds.xlsx";
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Shown(w), Expected(month_));
    EXPECT_EQ(ShownSums(w), Sums(month_)) << "the sums of the opening filter";
    // Refund 15703 is one row per goods line, each with its own fee.
    std::vector<std::wstring> fees;
    for (const element& row : List(w).select_all(L":root > tr[rec_id=\"15703\"]")) fees.push_back(Cell(row, L"RefundFee"));
    // The indexes below need three entries, so this has to be fatal. Inside the lambda it leaves
    // only the lambda, not the test.
    ASSERT_EQ(fees.size(), 3u);
    EXPECT_NE(fees[0], fees[1]);
    EXPECT_NE(fees[1], fees[2]);
    EXPECT_EQ(Cell(Row(List(w), 15703), L"RefundID"), L"RF15703");

    Press(w, L"#btn_show_all");
    EXPECT_EQ(Shown(w), Expected("TRUE"));
    EXPECT_EQ(ShownSums(w), Sums("TRUE"));
    // The pages count goods lines, the rows they hold, so no row falls off the last page.
    EXPECT_EQ(Find(w, L"#total_count").text(), std::to_wstring(Ids(List(w)).size()));
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(ShownSums(w), Sums("TRUE"));

    // The export writes the status texts and 是/否 instead of the stored codes.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    // The file dialog and the message box come up while the button press is being handled, so both
    // must be expected before it. IDNO declines opening the exported file.
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Press(w, L"#btn_export");
    CloseThroughFrame(w);
  });
  ListImport::Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &s), ListImport::LoadError::None);
  int statusCol = -1, checkedCol = -1, idCol = -1;
  // Columns are found by their heading, so the order of the exported fields doesn't matter. An
  // index left at -1 means the heading is missing, and the assertions below stop before it is
  // used.
  for (int c = 0; c < 30; ++c) {
    const std::wstring head = BasicTools::GetExcelCellText(s, 0, c);
    if (head == L"退款状态") statusCol = c;
    if (head == L"已审核") checkedCol = c;
    if (head == L"退款单号") idCol = c;
  }
  ASSERT_GE(statusCol, 0);
  ASSERT_GE(checkedCol, 0);
  ASSERT_GE(idCol, 0);
  bool found = false;
  // Row 0 holds the headings. The found flag is needed because a sheet without RF15701 would
  // otherwise pass with nothing compared.
  for (int r = 1; r < s.RowCount(); ++r) {
    if (BasicTools::GetExcelCellText(s, r, idCol) != L"RF15701") continue;
    found = true;
    EXPECT_EQ(BasicTools::GetExcelCellText(s, r, statusCol), L"买家申请退款,等待卖家同意");
    // Restore leaves 15701 with bChecked 0, which must be exported as 否.
    EXPECT_EQ(BasicTools::GetExcelCellText(s, r, checkedCol), L"否");
  }
  EXPECT_TRUE(found);
}

TEST_F(RefundsOnServer, SearchesBindWhatTheirKeyWants) {
  struct Case {
    int kind;
    const wchar_t* typed;
    std::string where;  // "FALSE" for no row
  } cases[] = {
      {1, L"退款买家15703", "ar.RecID=15703"},          // a prefix of the nickname
      {1, L"退款 15705", "ar.RecID=15705"},             // two words: the first begins it, the second follows
      {1, L"买家15703", "FALSE"},                       // not the beginning
      {1, L"jd_", "ar.RecID IN (15704,15711)"},        // "_" literally
      {1, L"buyer%", "ar.RecID=15712"},                 // "%" literally
      {1, L"退款买_", "FALSE"},                          // so no other character stands for "_"
      {1, L"退%15703", "FALSE"},                         // nor any text for "%"
      {1, L"退款'", "FALSE"},                           // a quote is a character
      {2, L" RF15702\t", "ar.RecID=15702"},             // trimmed, whole number
      {2, L"RF1570", "FALSE"},
      {3, L"PAY15705", "ar.RecID=15705"},
      {4, L"100%", "ar.RecID=15710"},                   // the user's "%" stays a wildcard
      {4, L"压坏", "ar.RecID=15703"},
      {5, L"TB-R1570", "FALSE"},                        // no wildcard added
      {5, L"TB-R1570%", "ar.TradeNO LIKE 'TB-R1570%'"},
      {6, L"陶瓷杯 小号", "ag.RecID=15705"},            // only the matching goods line
      {7, L"速递", "ar.RecID=15703"},
      {8, L"ZT15705000", "ar.RecID=15705"},
      {8, L"ZT'", "FALSE"},
  };
  const std::size_t before = Statements().size();
  Open([&](htmlayout::CCoolWindow* w) {
    // The searches follow each other in one window without a reset, so each must replace the one
    // before. After 退款买家15703 has found 15703, "退款 15705" must show 15705 alone.
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << " " << qv::WideToUtf8(c.typed));
      Search(w, c.kind, c.typed);
      EXPECT_EQ(Shown(w), Expected(c.where));
    }
    const IdList kept = Shown(w);
    const std::vector<std::string> sums = ShownSums(w);
    // A space and a tab are trimmed to nothing, so this counts as an empty search and is refused
    // with the message.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入搜索内容!");
    Search(w, 1, L" \t");
    EXPECT_EQ(Shown(w), kept) << "a refused search keeps the list";
    EXPECT_EQ(ShownSums(w), sums) << "a search leaves the sums";
    CloseThroughFrame(w);
  });
  const std::vector<std::string> sent = Statements();
  // The range also holds the test's own queries from Expected. These four texts were chosen from
  // cases whose condition doesn't repeat them, so a hit can only come from the window; "TB-R1570%"
  // would not do, as its condition contains it.
  for (std::size_t i = before; i < sent.size(); ++i)
    for (const char* typed : {"退款'", "ZT'", "PAY15705", "压坏"})
      EXPECT_EQ(sent[i].find(typed), std::string::npos) << "typed text travels as a value: " << sent[i];
}

TEST_F(RefundsOnServer, TreeNodesAndTheFilterNarrowTheList) {
  // Read once, so the end date typed for each filter and the one expected after the reset are the
  // same text.
  const std::wstring today = GetTodayText();
  const std::size_t before = Statements().size();
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#left_panel > .strip > div[panel=p_class]");
    const element tree = Find(w, L"#wigt_class");
    struct Node {
      const wchar_t* text;
      std::string where;
    } nodes[] = {
        {L"全部", "TRUE"},
        {L"申请退款,待卖家同意", "ar.RefundStatus=0"},
        {L"退款成功", "ar.RefundStatus=5"},
        {L"今日退款", "DATE(ar.RefundCreateTime)=CURDATE()"},
        {L"昨日退款", "DATE(ar.RefundCreateTime)=CURDATE()-INTERVAL 1 DAY"},
        {L"7天内退款", "TO_DAYS(NOW())-TO_DAYS(ar.RefundCreateTime)<7"},
        {L"本月退款", "DATE_FORMAT(ar.RefundCreateTime, '%Y%m')=DATE_FORMAT(NOW(), '%Y%m')"},
    };
    for (const Node& n : nodes) {
      SCOPED_TRACE(qv::WideToUtf8(n.text));
      element option;
      // Matches on the start of the text, so anything that follows the caption doesn't matter.
      // Group nodes, with value -2, are skipped, and the first match is kept.
      for (const element& o : tree.select_all(L"option"))
        if (o.get_attribute(L"value", L"") != L"-2" && o.text().rfind(n.text, 0) == 0 && !option) option = o;
      ASSERT_TRUE(option);
      Reveal(option);
      // The seven-day condition compares whole days: a difference below 7 covers today and the six
      // days before it, whatever the hour.
      EXPECT_EQ(Shown(w), Expected(n.where));
    }
    const IdList month = Shown(w);
    // Clicking a group node must leave the list of the node chosen last, 本月退款, as it was.
    for (const element& o : tree.select_all(L"option[value=\"-2\"]")) Reveal(o);
    EXPECT_EQ(Shown(w), month) << "a group node changes nothing";

    Press(w, L"#left_panel > .strip > div[panel=p_filter]");
    // -1 leaves a field out of the filter. For the reason, both 全部 and an empty caption mean no
    // condition, as the second case shows.
    struct Filter {
      const char* what;
      int shop, status, checked, prime;
      const wchar_t* reason;
      std::string where;
    } filters[] = {
        {"the 天猫 shop over all time", 15701, -1, -1, -1, L"全部", "ar.ShopID=15701"},
        {"awaiting the seller", -1, 0, -1, -1, L"", "ar.RefundStatus=0"},
        {"approved 天猫专享", -1, -1, 1, 1, L"全部", "ar.bChecked=1 AND ar.bTmallPrime=1"},
        {"a typed reason with quotes", -1, -1, -1, -1, L"卖家说'可退'", "ar.RecID=15710"},
        {"a reason compared exactly", -1, -1, -1, -1, L"卖家说", "FALSE"},
    };
    for (const Filter& f : filters) {
      SCOPED_TRACE(f.what);
      // All controls are set again in each round, so nothing carries over from the case before.
      // The early begin date replaces the opening month, which would otherwise hide older refunds.
      SetCtrlText(w, "#date_begin", L"2000-01-01");
      SetCtrlText(w, "#date_end", today);
      SetCtrlInt(w, "#sel_shop", f.shop);
      SetCtrlInt(w, "#sel_refund_status", f.status);
      SetCtrlInt(w, "#sel_checkstatus", f.checked);
      SetCtrlInt(w, "#sel_btmallprime", f.prime);
      Find(w, L"#sel_refund_reason > caption").set_text(f.reason);
      Press(w, L"#btn_sort");
      EXPECT_EQ(Shown(w), Expected(f.where));
      // Filtering recalculates the totals along with the list, whereas a search by key leaves them
      // alone.
      EXPECT_EQ(ShownSums(w), Sums(f.where));
    }
    // The last filter matched nothing, so this list is empty. If the reset loaded anything, this
    // month's refunds would appear and the comparison after it would fail.
    const IdList kept = Shown(w);
    SetCtrlText(w, "#date_begin", L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要筛选的退款时间!");
    Press(w, L"#btn_sort");
    EXPECT_EQ(Shown(w), kept);

    // Reset puts back this month and "全部" but keeps 天猫专享, and loads nothing.
    SetCtrlInt(w, "#sel_btmallprime", 1);
    Press(w, L"#btn_reset");
    EXPECT_EQ(GetCtrlText(w, "#date_begin", L""), GetMonthStartText());
    EXPECT_EQ(GetCtrlText(w, "#date_end", L""), today);
    EXPECT_EQ(GetCtrlInt(w, "#sel_btmallprime", 0), 1);
    EXPECT_EQ(GetCtrlInt(w, "#sel_checkstatus", 0), -1);
    EXPECT_EQ(Find(w, L"#sel_refund_reason > caption").text(), L"全部");
    EXPECT_EQ(Shown(w), kept);
    // The reset kept 天猫专享 at 1, so it is cleared by hand; otherwise the sort would return only
    // part of this month's refunds.
    SetCtrlInt(w, "#sel_btmallprime", -1);
    Press(w, L"#btn_sort");
    EXPECT_EQ(Shown(w), Expected(month_));
    CloseThroughFrame(w);
  });
  const std::vector<std::string> sent = Statements();
  for (std::size_t i = before; i < sent.size(); ++i) {
    if (sent[i].find("ar.RecID BETWEEN 15701") != std::string::npos) continue;  // the test's own
    EXPECT_EQ(sent[i].find("可退"), std::string::npos) << sent[i];
    EXPECT_EQ(sent[i].find("2000-01-01"), std::string::npos) << "dates are bound: " << sent[i];
  }
}

TEST_F(RefundsOnServer, TheMenuFollowsShopKindSubTypeAndStatus) {
  // The flags say which entries are enabled. Approving and its cancelling share one flag and need
  // 淘宝 sub type 1 still awaiting the seller; refusing needs sub type 0 in the same state. The
  // remark stays enabled in all five cases.
  struct Case {
    int refund;
    const char* what;
    bool check, refuse;
  } cases[] = {
      {15701, "淘宝 sub type 0, awaiting", false, true},
      {15702, "淘宝 sub type 1, awaiting", true, false},
      {15703, "淘宝 sub type 1, agreed", false, false},
      {15704, "JD, awaiting", false, false},
      {15708, "淘宝 sub type 0, refunded", false, false},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_show_all");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const element row = Row(List(w), c.refund);
      ASSERT_TRUE(row);
      EXPECT_TRUE(in::RightClick(row.find_first(L"[field=BuyerNickName]")));
      qvview::Pump();
      EXPECT_EQ(Find(w, L"#mnu_refund_check").get_state(htmlayout::STATE_DISABLED), !c.check);
      EXPECT_EQ(Find(w, L"#mnu_refund_check_cancel").get_state(htmlayout::STATE_DISABLED), !c.check);
      EXPECT_EQ(Find(w, L"#mnu_refund_refuse").get_state(htmlayout::STATE_DISABLED), !c.refuse);
      EXPECT_FALSE(Find(w, L"#mnu_refund_remark").get_state(htmlayout::STATE_DISABLED));
      // Key 27 is Escape. It closes the menu, so the next right click opens it afresh for another
      // refund.
      in::Key(*Find(w, L"body").document(), 27);
      qvview::Pump();
    }
    CloseThroughFrame(w);
  });
}

TEST_F(RefundsOnServer, ActionsSendTheMessageAndRefreshOnlyOnSuccess) {
  const std::string checked = "SELECT bChecked FROM g_api_refundlist WHERE RecID=15702";
  const int from = LastLogId();
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_show_all");
    // The mark lives only on the row element. A reload builds new rows without it, so a missing
    // mark shows that the list was refreshed; each check looks the row up again for that reason.
    const auto mark = [&] { Row(List(w), 15702).set_attribute(L"qv_mark", L"1"); };
    const auto refreshed = [&] { return !Row(List(w), 15702).get_attribute(L"qv_mark"); };
    // Only the first checked row counts; 15702 comes before 15701.
    CheckOnly(List(w), {15701, 15702});

    Answer(std::nullopt);
    Press(w, L"#mnu_refund_check");
    EXPECT_TRUE(LoggedSince(from).empty()) << "a cancelled prompt sends nothing";

    mark();
    Answer(L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核留言不能为空!");
    Press(w, L"#mnu_refund_check");
    EXPECT_FALSE(refreshed());

    Answer(L"同意'退款'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核退款操作成功!");
    Press(w, L"#mnu_refund_check");
    EXPECT_EQ(Column(checked), std::vector<std::string>{"1"});
    EXPECT_TRUE(refreshed());
    EXPECT_EQ(Row(List(w), 15702).get_attribute(L"data-bChecked", L""), L"1");
    // Exactly one command also proves that the cancelled prompt and the empty message before it
    // sent nothing.
    ASSERT_EQ(LoggedSince(from).size(), 1u);
    EXPECT_EQ(LoggedSince(from)[0], "refund:sync_refund_examine:[15702,\"同意'退款'\",\"admin\"]");
    EXPECT_EQ(prompted_.back(), L"输入退款审核留言|");

    // The platform refuses: its text shows and nothing changes.
    ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Flag, Msg) "
                          "VALUES ('refund', 'sync_refund_examine_cancel', '15702', 1, '买家已撤销申请')");
    // The approval reloaded the list, so the row has to be checked again before the next action.
    CheckOnly(List(w), {15702});
    mark();
    Answer(L"撤回");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败:买家已撤销申请");
    Press(w, L"#mnu_refund_check_cancel");
    // Still 1 from the approval above: the refused cancelling must not touch the stored flag.
    EXPECT_EQ(Column(checked), std::vector<std::string>{"1"});
    EXPECT_FALSE(refreshed());

    Answer(L"不同意");
    CheckOnly(List(w), {15701});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"拒绝退款操作成功!");
    Press(w, L"#mnu_refund_refuse");
    // The log is read in RecID order, so back() is the newest command. Refusing sends the refund
    // and the message only, while approving also sends the operator.
    EXPECT_EQ(LoggedSince(from).back(), "refund:sync_refund_refuse:[15701,\"不同意\"]");

    // The remark starts from the stored one and is written as typed.
    CheckOnly(List(w), {15703});
    Answer(L"已电话联系'买家'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    Press(w, L"#mnu_refund_remark");
    EXPECT_EQ(prompted_.back(), L"输入备注|买家寄回中");
    EXPECT_EQ(Column("SELECT Remark FROM g_api_refundlist WHERE RecID=15703"),
              std::vector<std::string>{"已电话联系'买家'"});
    EXPECT_EQ(Row(List(w), 15703).get_attribute(L"data-Remark", L""), L"已电话联系'买家'");

    // A remark the server refuses is said to have failed, never "修改成功!".
    ExecuteWithValues(s_, "ALTER TABLE g_api_refundlist ADD CONSTRAINT qv_test_refuse CHECK (Remark<>'拒收')");
    // The new constraint makes the server reject the update itself, which tests the failure path
    // without breaking the connection. Restore drops it again.
    CheckOnly(List(w), {15703});
    Answer(L"拒收");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Press(w, L"#mnu_refund_remark");
    EXPECT_EQ(Column("SELECT Remark FROM g_api_refundlist WHERE RecID=15703"),
              std::vector<std::string>{"已电话联系'买家'"});
    CloseThroughFrame(w);
  });
}

TEST_F(RefundsOnServer, BottomTabsShowGoodsLinesAndMatchingOrders) {
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_show_all");
    const element related = Find(w, L"#trade_list");
    // With no refund checked there is nothing to look up, so opening the orders tab must give the
    // message.
    CheckOnly(List(w), {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"根据退款单获取系统内关联订单失败!");
    BottomTab(w, L"p_trade_list");

    // A click on refund 15703 checks it and fills the tab that is showing.
    EXPECT_TRUE(in::Click(Row(List(w), 15703).find_first(L"[field=BuyerNickName]")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#refund_detail [field=RefundID]").text(), L"RF15703");
    EXPECT_EQ(Ids(related), IdList{15712}) << "one of three platform numbers, the nickname's prefix";
    // The same mark as in the actions test: if the second click loaded the orders again, the new
    // row would lack it.
    Row(related, 15712).set_attribute(L"qv_mark", L"1");
    EXPECT_TRUE(in::Click(Row(List(w), 15703).find_first(L"[field=BuyerNickName]")));
    qvview::Pump();
    EXPECT_TRUE(Row(related, 15712).get_attribute(L"qv_mark")) << "the same refund is not loaded again";

    BottomTab(w, L"p_refundgoods_list");
    // These are the ids of goods lines, not of refunds; 15703 happens to occur as both.
    EXPECT_EQ(Ids(Find(w, L"#refund_goodslist")), (IdList{15703, 15704, 15705}));

    BottomTab(w, L"p_trade_list");
    // No order is checked after coming back to the tab, so the command asks for one and opens no
    // window.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要新建事务的订单！");
    Press(w, L"#mnu_new_service_case");
    CheckOnly(related, {15712});
    Press(w, L"#mnu_new_service_case");
    EXPECT_EQ(caseParams_, R"({"tradeid":15712,"customerid":0,"caseinfo":""})");

    EXPECT_TRUE(in::DoubleClick(Row(related, 15712).find_first(L"[field=TradeNO]")));
    qvview::Pump();
    EXPECT_EQ(detailId_, 15712);

    // Refund 15702's order is found the same way.
    EXPECT_TRUE(in::Click(Row(List(w), 15702).find_first(L"[field=BuyerNickName]")));
    qvview::Pump();
    // Another refund does trigger a load, and its order replaces 15712 instead of joining it.
    EXPECT_EQ(Ids(related), IdList{15711});
    CloseThroughFrame(w);
  });
}

}  // namespace
}  // namespace qvtest
