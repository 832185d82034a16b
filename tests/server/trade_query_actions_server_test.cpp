// The order query's shipping actions on the private MariaDB with the demo orders
// 15401-15409, logged in as admin: the waybill change with its log line, the search
// by a list of waybill numbers, the tracking refresh through the server's command and
// the problem parcel marked handled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/bill_printer/waybill_params.h"
#include "services/trade_utils/invalid_list.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQueryActionsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    // The keeper works through s_, so it is built only once the base set-up has succeeded.
    keep_ = std::make_unique<KeptRows>(s_);
    keep_->Keep("g_trade_tradelist", "TradeID BETWEEN 15401 AND 15430");
    keep_->Keep("g_trade_log", "TradeID BETWEEN 15401 AND 15430");
    // Kept by number prefix: QVA15403001 and QVA15406001 both fall under it.
    keep_->Keep("g_api_logisticlist", "PostID LIKE 'QVA154%'");
    keep_->Keep("g_api_logisticdetail", "OrderID BETWEEN 15401 AND 15430");
  }
  void TearDown() override {
    // The keeper was built on the base fixture's session, so it has to go before the base tears
    // down.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // With null ids the window opens without a given list. The handle is taken before act, because
  // act may leave the window destroyed and w unusable; IsWindow then skips the close. The message
  // is posted, so it is handled after this callback has returned.
  void Open(std::vector<int>* ids, std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeQueryWindow", ids, [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Makes ids the whole selection: all listed rows are unticked first, then the given ones ticked.
  // A missing row fails the test but returns only from this function, so later ids stay unticked
  // and the caller goes on.
  static void CheckRows(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // Opens the item's menu at the last list row when it is hidden, so that the click meets a
  // visible item, and pumps so the action is done before the caller checks.
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element item = Find(w, selector);
    ASSERT_TRUE(item);
    if (!item.parent().is_visible()) item.parent().show_popup(Find(w, L"#trade_list > tr:last-child"));
    EXPECT_TRUE(in::Click(item));
    qvview::Pump();
  }
  std::unique_ptr<KeptRows> keep_;
  std::vector<int> orders_ = {15401, 15403, 15406};
};

TEST_F(TradeQueryActionsOnServer, WaybillChangeIsStoredWithItsLogLine) {
  StandInWindows windows;
  // The answer is written into the window's own json value. The parameter is an untyped pointer,
  // so the cast must match what the window passes.
  windows.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("PostID", json::value(L"QVA15403009"));
  });
  Open(&orders_, [&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15403});
    Menu(w, L"#mnu_modify_postid");
    EXPECT_EQ(GetElemText(Row(List(w), 15403), "td[field=PostID]"), L"QVA15403009");
  });
  EXPECT_EQ(Column("SELECT PostID FROM g_trade_tradelist WHERE TradeID=15403"),
            std::vector<std::string>{"QVA15403009"});
  // Comparing the whole column also proves that the order has this one log line and no other.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=15403"),
            std::vector<std::string>{"物流单号从：QVA15403001改为：QVA15403009"});
}

TEST_F(TradeQueryActionsOnServer, ListSearchFindsTwoOrdersAndListsTheUnknownNumber) {
  StandInWindows windows;
  // Three numbers, parted by a comma with a line break and by a plain comma. The quote in the last
  // one would break a statement that took the text unescaped.
  windows.Register("ExpandEditDisplayWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("txt", json::value(L"QVA15401001,\nQVA15404001,QVA-NONE'1"));
  });
  TradeErrorRows unmatched;
  windows.Register("InvalidListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<InvalidListParams*>(param);
    EXPECT_EQ(p->title, L"未匹配物流单号");
    // The rows are copied out, as the parameter is only reached during the call.
    unmatched = p->rows;
  });
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_postid_batch_search")));
    qvview::Pump();
    std::vector<int> ids;
    for (const element& row : List(w).select_all(L":root > tr[rec_id]"))
      ids.push_back(row.get_attribute_int(L"rec_id", 0));
    // The order counts as well: 15404 comes before 15401, although it was entered second.
    EXPECT_EQ(ids, (std::vector<int>{15404, 15401}));
  });
  EXPECT_EQ(unmatched, (TradeErrorRows{{L"QVA-NONE'1"}}));
}

TEST_F(TradeQueryActionsOnServer, RefreshRegistersTheWaybillAndMarkHandledLeavesALine) {
  Open(&orders_, [&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15403});
    Menu(w, L"#mnu_logistic_post_search");
    // This clears the tick on 15403, so the next action touches 15406 alone.
    CheckRows(w, {15406});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Menu(w, L"#mnu_logistic_status");
  });
  EXPECT_EQ(Column("SELECT CONCAT(LogisticID, ':', OrderID) FROM g_api_logisticlist WHERE PostID='QVA15403001'"),
            std::vector<std::string>{"2:15403"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_api_logisticdetail WHERE OrderID=15403").at(0), "2");
  EXPECT_EQ(Column("SELECT PostStatus FROM g_api_logisticlist WHERE PostID='QVA15406001'"),
            std::vector<std::string>{"7"});
  // The highest RecID is the latest line, so the parcel's earlier tracking steps don't matter.
  EXPECT_EQ(Column("SELECT AcceptStation FROM g_api_logisticdetail WHERE OrderID=15406 ORDER BY RecID DESC LIMIT 1"),
            std::vector<std::string>{"标记已处理"});
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The reprint's checks on the server: the edit check refuses the order with a refund,
// the printed one reaches the waybill window after one question.
TEST_F(TradeQueryActionsOnServer, WaybillReprintListsTheRefundedOrderAndOpensWithTheOther) {
  StandInWindows windows;
  std::vector<int> handed;
  windows.Register("WritePostIDWindow", 1, [&](const StandInRun&, void* p) {
    handed = static_cast<const WaybillNoEntryParams*>(p)->TradeIDs;
  });
  TradeErrorRows refused;
  windows.Register("InvalidListWindow", 1, [&](const StandInRun&, void* p) {
    refused = static_cast<const InvalidListParams*>(p)->rows;
  });
  std::vector<int> orders = {15401, 15405};
  Open(&orders, [&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {15401, 15405});
    // The one question names QVA202615405, the same order that ends up in the refused list. No
    // question is expected for 15401, the only id handed to the waybill window.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"QVA202615405已打印物流单，确定重新打印吗？");
    Menu(w, L"#mnu_print_express");
  });
  EXPECT_EQ(handed, std::vector<int>{15401});
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].front(), L"QVA202615405");
}

}  // namespace
}  // namespace qvtest
