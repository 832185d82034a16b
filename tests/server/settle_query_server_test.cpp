// The settlement queries on the private MariaDB: searches and filters bound, never
// spliced, and the batch actions over ticked bills with their questions, outcomes and
// log rows; the undo writes the payable off and reopens the bill. Demo rows changed
// here are put back, as the area shares one database.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "money/common/settle_query_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/money_utils/money_lists.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;
using Rows = std::vector<std::string>;
using Ids = std::vector<int>;

// The cases tick, search and filter bills in the two settlement windows and compare the lists,
// message boxes, bill rows and log rows with fixed expectations. SetUp adds bills 32600 to 32606
// and notes the last log row; Run opens a window and hands it to the case's lambda, where Tick,
// Search and Listed work on its list. Results are copied into locals there and mostly checked
// after the window has closed. The bill numbers tie the helpers, the expectations and the cleanup
// together, so a new bill has to stay within 32600 to 32649.
class SettleQueryOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    LoadSqlCatalog();
    // Six cancelled bills and one open one of this test's own.
    ExecuteWithValues(s_,
                      "INSERT INTO g_money_postagecharge (ChargeID, Operator, OperationType, LogisticID, PostID, "
                      "Postage, Summary, CreateTime, CurStatus) WITH RECURSIVE n AS (SELECT 32600 AS i UNION ALL "
                      "SELECT i + 1 FROM n WHERE i < 32606) SELECT i, '1', 1, 3, CONCAT('QY', i), 1, "
                      "IF(i=32606, 'O''Neil 运费', '已取消'), NOW(), IF(i=32606, 0, 2) FROM n");
    // Taken as the baseline for NewLog; IFNULL makes it 0 on an empty log, where MAX gives NULL
    // and std::stoi would have no number to read.
    lastLog_ = std::stoi(Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log")[0]);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_money_postagecharge WHERE ChargeID BETWEEN 32600 AND 32649");
    // Restores by bill number, whatever a case did: 32510 is settled (1) and tied to payable
    // 32500, 32511 is cancelled (2), the others are open (0) without a payable.
    ExecuteWithValues(s_,
                      "UPDATE g_money_postagecharge SET CurStatus=CASE ChargeID WHEN 32510 THEN 1 WHEN 32511 THEN 2 "
                      "ELSE 0 END, DueID=IF(ChargeID=32510, 32500, 0), Summary=CASE ChargeID WHEN 32510 THEN '发货运费;上期' "
                      "WHEN 32511 THEN '发货运费;取消' WHEN 32503 THEN '退货运费' ELSE '发货运费' END "
                      "WHERE ChargeID BETWEEN 32500 AND 32511");
    // The undo leaves this payable at status 3; the next case needs it open again.
    ExecuteWithValues(s_,
                      "UPDATE g_money_due SET CurStatus=0, WriteOffID=0, CheckTime=NULL, CheckOperator='', "
                      "Summary='中通上期运费' WHERE DueID=32500");
    ExecuteWithValues(s_,
                      "UPDATE g_money_codlist SET CurStatus=CASE ChargeID WHEN 32553 THEN 1 WHEN 32554 THEN 2 "
                      "ELSE 0 END, Summary='货到付款' WHERE ChargeID BETWEEN 32550 AND 32554");
    AdminOnServer::TearDown();
  }
  // Runs the window modally with every bill on one page; `act` runs in it once it is open.
  int Run(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    // Posted first, because the modal call below returns only when the window is done.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      // Listed and Tick see just the rows on the current page, so a smaller page could hide bills
      // a case expects.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
      act(w);
      // The window may have closed itself during `act`; w is touched only while it is still the
      // first open one.
      if (w && FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, nullptr, nullptr);
  }
  // The listed bills of the demo's and this test's range, in list order.
  static Ids Listed(htmlayout::CCoolWindow* w, const wchar_t* list) {
    Ids ids;
    for (const element& r : Find(w, list).select_all(L"tr[rec_id]")) {
      const int id = r.get_attribute_int(L"rec_id", 0);
      // Bills outside the range are skipped, so others in the shared database don't disturb the
      // exact lists.
      if (id >= 32500 && id <= 32649) ids.push_back(id);
    }
    return ids;
  }
  static void Tick(htmlayout::CCoolWindow* w, const wchar_t* list, const Ids& ids) {
    for (const element& r : Find(w, list).select_all(L"tr[rec_id]")) {
      const int id = r.get_attribute_int(L"rec_id", 0);
      const bool on = std::find(ids.begin(), ids.end(), id) != ids.end();
      // The first argument sets state bits and the second clears them, so each call replaces the
      // earlier ticks; an empty list unticks everything. An ID that isn't listed is passed over
      // silently.
      r.set_state(on ? htmlayout::STATE_CHECKED : 0, on ? 0 : htmlayout::STATE_CHECKED);
    }
  }
  // The style picks the column searched: in the freight window 2 finds text in the summary and 4
  // the bill number.
  static void Search(htmlayout::CCoolWindow* w, int style, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(style)));
    SetCtrlText(w, "#search_text", text);
    in::Click(Find(w, L"#btn_search"));
  }
  // Log rows written since SetUp as "bill type:bill:result:text".
  Rows NewLog() {
    return Column("SELECT CONCAT(BillType, ':', BillID, ':', OptResult, ':', LogDetail) FROM g_money_log WHERE "
                  "RecID>:R ORDER BY RecID",
                  {lastLog_});
  }
  // Counts statements over all connections so far that begin with SELECT and contain the given
  // text. The total only means something as a difference, taken before and after a click.
  size_t ListReads(const char* table) const {
    size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find(table) != std::string::npos && q.sql.find("SELECT") == 0;
    return n;
  }

  ScriptedResponder boxes;
  int lastLog_ = 0;
};

TEST_F(SettleQueryOnServer, FreightBatchCancelAsksTellsAndLogsEachBill) {
  // The six bills SetUp made as cancelled; the partial outcome's message and the expected log are
  // both built from this list.
  const Ids refused{32600, 32601, 32602, 32603, 32604, 32605};
  struct Case {
    const char* what;
    Ids ticked;
    const wchar_t* question;  // null: nothing ticked
    std::wstring outcome;
    bool refreshed;
  } cases[] = {
      {"none", {}, nullptr, L"请选择要取消的物流单!", false},
      {"all refused", {32510, 32511}, L"确定要取消选中的 2 个物流单!", L"取消物流单未通过,请检查要取消单的状态!",
       false},
      {"one", {32500}, L"确定要取消该物流单,[单号:32500]", L"取消物流单成功!", true},
      {"partly", {32600, 32601, 32602, 32603, 32604, 32605, 32606}, L"确定要取消选中的 7 个物流单!",
       L"取消物流单部分通过,请检查要取消单的状态,未通过单号为:\n" +
           MoneyUtils::JoinIdsForMessage(refused, L"[", 5, L"]"),
       true},
  };
  std::vector<size_t> reads;
  Run("MoneyPostageSearchWindow", [&](htmlayout::CCoolWindow* w) {
    // The cases share one window and their effects add up: 32500 is cancelled by the third one,
    // and the log expected below follows this order.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Tick(w, L"#tb_postage_list", c.ticked);
      // With nothing ticked the window goes straight to its message, so a queued question would be
      // left over.
      if (c.question) boxes.ExpectMessageBox(win::IDYES).Text(c.question);
      boxes.ExpectMessageBox(win::IDOK).Text(c.outcome);
      const size_t before = ListReads("g_money_postagecharge mp");
      in::Click(Find(w, L"#menu_postage_cancel"));
      // The alias mp in the searched text narrows the count to the list's own query. The list is
      // read again only if at least one bill was cancelled.
      EXPECT_EQ(ListReads("g_money_postagecharge mp") > before, c.refreshed);
    }
    // Declined: nothing is called.
    Tick(w, L"#tb_postage_list", {32501});
    boxes.ExpectMessageBox(win::IDNO);
    in::Click(Find(w, L"#menu_postage_cancel"));
  });
  // Zero left means that each scripted box really came up.
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  // A cancelled bill gets status 2 and a mark after its summary; 32501, whose question was
  // answered with no, stays as it was.
  EXPECT_EQ(Column("SELECT CONCAT(ChargeID, ':', CurStatus, ':', Summary) FROM g_money_postagecharge WHERE ChargeID "
                   "IN (32500, 32501, 32606) ORDER BY ChargeID"),
            (Rows{"32500:2:发货运费;[已取消]", "32501:0:发货运费", "32606:2:O'Neil 运费;[已取消]"}));
  // Result 1 is a refusal and 0 a success. The empty selection and the declined question add no
  // row, so the log has two refusals, one success, then six refusals and 32606.
  Rows log{"7:32510:1:取消物流单,单号:32510,取消失败!", "7:32511:1:取消物流单,单号:32511,取消失败!",
           "7:32500:0:取消物流单,单号:32500"};
  for (int id : refused) log.push_back("7:" + std::to_string(id) + ":1:取消物流单,单号:" + std::to_string(id) + ",取消失败!");
  log.push_back("7:32606:0:取消物流单,单号:32606");
  EXPECT_EQ(NewLog(), log);
}

TEST_F(SettleQueryOnServer, UndoWritesThePayableOffAndReopensTheBill) {
  Run("MoneyPostageSearchWindow", [&](htmlayout::CCoolWindow* w) {
    // Bill 32510 is settled and can be undone, 32500 is open and is refused. The tick order has no
    // effect, as the bills are handled in list order.
    Tick(w, L"#tb_postage_list", {32510, 32500});
    boxes.ExpectMessageBox(win::IDYES).Text(L"确定要撤销已结算状态的 2 个物流单!");
    boxes.ExpectMessageBox(win::IDOK).Text(L"撤销物流单结算状态部分通过,请检查要撤销单的状态,未通过单号为:\n[32500]");
    in::Click(Find(w, L"#menu_postage_refcheck"));
  });
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  EXPECT_EQ(Column("SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_postagecharge WHERE ChargeID=32510"),
            Rows{"0:发货运费;上期;撤销结算"});
  // This 32500 is the payable that bill 32510 points to, not the refused bill of the same number.
  EXPECT_EQ(Column("SELECT CurStatus FROM g_money_due WHERE DueID=32500"), Rows{"3"});
  // In list order: the older bill number first within one time.
  EXPECT_EQ(NewLog(), (Rows{"7:32500:1:撤销物流单已结算状态,单号:32500,撤销失败!",
                            "7:32510:0:撤销物流单已结算状态,单号:32510"}));
}

TEST_F(SettleQueryOnServer, SearchesAndFiltersAreBoundAsTyped) {
  Ids quote, byId, blank, company, cancelledOfCompany, purchases, codSearch, codFilter;
  Ids opened, shownAgain, codOpened, codShownAgain;
  int statusAfterReset = 0;
  Run("MoneyPostageSearchWindow", [&](htmlayout::CCoolWindow* w) {
    opened = Listed(w, L"#tb_postage_list");
    Search(w, 2, L"O'Neil");
    quote = Listed(w, L"#tb_postage_list");
    Search(w, 4, L"32504");
    byId = Listed(w, L"#tb_postage_list");
    boxes.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容!");
    // Runs while the list still shows just 32504, so an unchanged list can be told from a full
    // one.
    Search(w, 1, L" \t ");
    blank = Listed(w, L"#tb_postage_list");
    in::Click(Find(w, L"#btn_search_cancel"));
    shownAgain = Listed(w, L"#tb_postage_list");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_logistic"), json::value(3)));
    // An emptied start date must stop the filter with a message; the wide range set next keeps the
    // dates from deciding which bills are listed.
    SetCtrlText(w, "#date_reg_begin", L"");
    boxes.ExpectMessageBox(win::IDOK).Text(L"开单时间输入不完整:开始时间为空!");
    in::Click(Find(w, L"#btn_filter"));
    SetCtrlText(w, "#date_reg_begin", L"2000-01-01");
    SetCtrlText(w, "#date_reg_end", L"2099-12-31");
    in::Click(Find(w, L"#btn_filter"));
    company = Listed(w, L"#tb_postage_list");
    // Added on top of company 3, which is still chosen, so this result is a part of the previous
    // one.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_status"), json::value(2)));
    in::Click(Find(w, L"#btn_filter"));
    cancelledOfCompany = Listed(w, L"#tb_postage_list");
    in::Click(Find(w, L"#btn_reset"));
    // The fallback is 0 while the reset is expected to give -1, so an unreadable control can't
    // pass for a reset one.
    statusAfterReset = GetCtrlInt(w, "#sel_status", 0);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_operationtype"), json::value(2)));
    // The range is typed again because the reset came in between.
    SetCtrlText(w, "#date_reg_begin", L"2000-01-01");
    SetCtrlText(w, "#date_reg_end", L"2099-12-31");
    in::Click(Find(w, L"#btn_filter"));
    purchases = Listed(w, L"#tb_postage_list");
  });
  Run("MoneyCodlistSearchWindow", [&](htmlayout::CCoolWindow* w) {
    codOpened = Listed(w, L"#tb_codlist_list");
    Search(w, 1, L"ZT3255001");
    codSearch = Listed(w, L"#tb_codlist_list");
    in::Click(Find(w, L"#btn_search_cancel"));
    codShownAgain = Listed(w, L"#tb_codlist_list");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_logistic"), json::value(2)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_status"), json::value(0)));
    SetCtrlText(w, "#date_reg_begin", L"2000-01-01");
    SetCtrlText(w, "#date_reg_end", L"2099-12-31");
    in::Click(Find(w, L"#btn_filter"));
    codFilter = Listed(w, L"#tb_codlist_list");
  });
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  EXPECT_EQ(quote, Ids{32606}) << "the quote is searched as typed";
  EXPECT_EQ(byId, Ids{32504});
  EXPECT_EQ(blank, byId) << "a blank search leaves the list";
  // Shows that the search narrowed the list; otherwise the comparison after the cancel would prove
  // nothing.
  EXPECT_GT(opened.size(), byId.size());
  // Compared unsorted, so the order has to come back too; the filter results below are sorted
  // first, as only their members matter.
  EXPECT_EQ(shownAgain, opened) << "the search's cancel lists every bill again";
  EXPECT_GT(codOpened.size(), 2u);
  EXPECT_EQ(codShownAgain, codOpened);
  std::sort(company.begin(), company.end());
  // Two demo bills of company 3 and the seven from SetUp; with status 2 added, the open 32504,
  // 32505 and 32606 drop out.
  EXPECT_EQ(company, (Ids{32504, 32505, 32600, 32601, 32602, 32603, 32604, 32605, 32606}));
  std::sort(cancelledOfCompany.begin(), cancelledOfCompany.end());
  EXPECT_EQ(cancelledOfCompany, (Ids{32600, 32601, 32602, 32603, 32604, 32605}));
  EXPECT_EQ(statusAfterReset, -1);
  EXPECT_EQ(purchases, Ids{32503}) << "a purchase return counts as a purchase";
  std::sort(codSearch.begin(), codSearch.end());
  // One of these is at status 1 and the other at 2, so the search isn't limited to open bills.
  EXPECT_EQ(codSearch, (Ids{32553, 32554}));
  std::sort(codFilter.begin(), codFilter.end());
  EXPECT_EQ(codFilter, (Ids{32550, 32551}));
}

}  // namespace
}  // namespace qvtest
