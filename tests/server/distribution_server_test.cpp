// Distributors end to end on the private MariaDB over the demo data: a new distributor
// with two shops and a login user, recharged by 100 in the editor, points its rows back
// to itself, raises both balances, books one receipt and one ledger row, and shows in its
// recharge log. Rows added here are removed again, as the area shares one database.
#include <gtest/gtest.h>

#include <functional>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The window object is taken from the active window's user data; null if no window is active.
htmlayout::CCoolWindow* ActiveWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

class DistributionOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    LoadSqlCatalog();
  }
  // Finds the distributor by its name and not by a remembered id, so the clean-up also works after
  // a case that stopped halfway, and changes nothing if none was saved.
  void TearDown() override {
    // Each statement below reads the id through this subquery, which needs the distributor's own
    // row. That row must therefore be deleted last.
    const std::string made =
        "(SELECT DistributorID FROM g_cfg_distributorlist WHERE DistributorName='测试新分销商')";
    // Shops, users and accounts belong to the demo, so they are detached and not deleted.
    for (const char* t : {"g_cfg_shoplist", "g_sys_userlist", "g_cfg_inoutaccountlist"})
      ExecuteWithValues(s_, std::string("UPDATE ") + t +
                                " SET bDistribute=0, DistributorID=0 WHERE DistributorID IN (SELECT * FROM " +
                                made + " x)");
    // CustomerType 6 marks a receipt whose CustomerID is a distributor. Without it, an ordinary
    // customer with the same number would lose receipts.
    ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE CustomerType=6 AND CustomerID IN (SELECT * FROM " +
                              made + " x)");
    ExecuteWithValues(
        s_, "DELETE FROM g_distri_validbalance_chglog WHERE DistributorID IN (SELECT * FROM " + made + " x)");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_distributorlist WHERE DistributorName='测试新分销商'");
    AdminOnServer::TearDown();
  }
  // The action is queued first and runs in the modal window's loop. The result is the window's own
  // if act closed it; otherwise the posted WM_CLOSE ends it.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveWindow();
      act(w);
      if (w && ActiveWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  // Opens the list, clicks the option of each id and closes the list with Escape, handling the
  // messages after every step.
  static void Toggle(htmlayout::CCoolWindow* w, const wchar_t* list, const std::vector<int>& ids) {
    const element box = Find(w, list);
    ASSERT_TRUE(box);
    EXPECT_TRUE(in::Click(box));
    qvview::Pump();
    for (int id : ids) {
      const element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
      ASSERT_TRUE(o) << id;
      EXPECT_TRUE(in::Click(o));
      qvview::Pump();
    }
    in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }

  ScriptedResponder boxes;
};

TEST_F(DistributionOnServer, NewDistributorRechargedByAHundred) {
  // Two free shops and a free user of the demo: the base shops 1 and 2 and zhangmin.
  int id = 0;
  // An id of 0 opens the editor for a new distributor. The result 1 is that of a save which closed
  // the window by itself, so no success box is queued here.
  EXPECT_EQ(Run("DistributorDetailWindow", &id,
                [&](htmlayout::CCoolWindow* w) {
                  SetCtrlText(w, "[field='DistributorName']", L"");
                  in::TypeText(Find(w, L"[field='DistributorName']"), L"测试新分销商");
                  EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_rank"), json::value(31101)));
                  Toggle(w, L"#sel_shop", {1, 2});
                  Toggle(w, L"#sel_user", {2});
                  in::Click(Find(w, L"#btn_save"));
                  qvview::Pump();
                }),
            1);
  // The number comes from the table. If nothing was saved, One gives an empty string and stoi
  // throws, which ends the case as failed.
  id = std::stoi(One("SELECT DistributorID FROM g_cfg_distributorlist WHERE DistributorName='测试新分销商'"));
  // Exactly the two shops ticked, with flag and distributor both set; a shop too many would
  // lengthen the list.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(ShopID ORDER BY ShopID) FROM g_cfg_shoplist WHERE bDistribute=1 AND "
                "DistributorID=" +
                std::to_string(id)),
            "1,2");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(Uid) FROM g_sys_userlist WHERE bDistribute=1 AND DistributorID=" +
                std::to_string(id)),
            "2");

  // The question repeats the typed 100 with two decimals and names the chosen account, so a wrong
  // amount or account fails before anything is booked.
  boxes.ExpectMessageBox(win::IDYES).Text(L"确定给该分销商充值？充值金额：100.00,收款账户：星河分销收款账户");
  boxes.ExpectMessageBox(win::IDOK).Text(L"充值成功");
  // The same editor, now opened on the stored distributor, as id is no longer 0.
  Run("DistributorDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(31101)));
    in::TypeText(Find(w, L"#changefee"), L"100");
    in::Click(Find(w, L"#btn_rechange"));
    qvview::Pump();
  });
  const std::string where = " WHERE DistributorID=" + std::to_string(id);
  // A new distributor starts from nothing, so the recharge alone must give 100 in both columns.
  EXPECT_EQ(One("SELECT CONCAT(Balance, '|', ValidBalance) FROM g_cfg_distributorlist" + where),
            "100.0000|100.0000");
  // With a count of 1, MAX is simply the value of that one row.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', MAX(AmountIn)) FROM g_money_inout WHERE CustomerType=6 AND "
                "CustomerID=" +
                std::to_string(id)),
            "1|100.0000");
  // IOType 1 and OperationType 1 are the recharge's pair; a settlement is booked as 0 and 18 in
  // distri_settlement_server_test.cpp.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', MAX(Eachfee), '|', MAX(IOType), '|', MAX(OperationType), '|', "
                "MAX(CreateTime IS NOT NULL)) FROM g_distri_validbalance_chglog" +
                where),
            "1|100.0000|1|1|1");

  std::vector<std::wstring> logged;
  Run("DistributorRechargeLogWindow", &id, [&](htmlayout::CCoolWindow* w) {
    // The texts are copied out here because the window closes when this action returns.
    for (const element& row : Find(w, L"#log_list").select_all(L"tr[rec_id]")) logged.push_back(row.text());
  });
  // Fatal on purpose: the checks below index the first entry.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find(L"admin"), std::wstring::npos);
  // Looks for the digits alone, so the number of decimals shown is left open.
  EXPECT_NE(logged[0].find(L"100"), std::wstring::npos);
}

}  // namespace
}  // namespace qvtest
