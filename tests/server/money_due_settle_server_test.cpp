// 收应收款 on the private MariaDB with the demo customer: 150 spread over its dues makes
// two bills tied to their dues, awaiting check; approving them settles the first due and
// part of the second. Each case puts back what it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_params.h"
#include "services/money_utils/money_types.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class MoneyDueSettleOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    inout_ = Column("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout").at(0);
    log_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log").at(0);
    charge_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_duecharge").at(0);
    dues_ = Column(
        "SELECT CONCAT(DueID, '|', MoneyPay, '|', CurStatus, '|', IFNULL(Summary, '')) FROM g_money_due "
        "WHERE DueID BETWEEN 32300 AND 32399 ORDER BY DueID");
    balances_ =
        Column("SELECT CONCAT(AccountID, ':', Balance) FROM g_cfg_inoutaccountlist ORDER BY AccountID");
  }
  void TearDown() override {
    s_ << ("DELETE FROM g_money_inout WHERE InOutID > " + inout_);
    s_ << ("DELETE FROM g_money_log WHERE RecID > " + log_);
    s_ << ("DELETE FROM g_money_duecharge WHERE RecID > " + charge_);
    for (const std::string& d : dues_) {
      const auto a = d.find('|'), b = d.find('|', a + 1), c = d.find('|', b + 1);
      s_ << ("UPDATE g_money_due SET MoneyPay=" + d.substr(a + 1, b - a - 1) + ", CurStatus=" +
             d.substr(b + 1, c - b - 1) + ", Summary='" + d.substr(c + 1) + "' WHERE DueID=" + d.substr(0, a));
    }
    // The demo dues carry no settlement time; an approval that settles one sets it.
    s_ << "UPDATE g_money_due SET CheckTime=NULL, CheckOperator='' WHERE DueID BETWEEN 32300 AND 32399";
    for (const std::string& b : balances_) {
      const auto colon = b.find(':');
      s_ << ("UPDATE g_cfg_inoutaccountlist SET Balance=" + b.substr(colon + 1) +
             " WHERE AccountID=" + b.substr(0, colon));
    }
    PickerOnServer::TearDown();
  }
  static void Choose(htmlayout::CCoolWindow* w, element control, const json::value& v) {
    EXPECT_TRUE(in::ChooseOption(control, v)) << qv::WideToUtf8(v.to_string());
    qvview::Pump();
  }

  std::string inout_, log_, charge_;
  std::vector<std::string> dues_, balances_;
};

TEST_F(MoneyDueSettleOnServer, SpreadingOneFiftyMakesTwoBillsThatSettleTheirDuesOnceApproved) {
  std::vector<std::wstring> ids;
  ASSERT_EQ(Column("SELECT COUNT(*) FROM g_money_due WHERE DueID BETWEEN 32300 AND 32307").at(0), "8");
  Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, Find(w, L"#sel_account"), json::value(32100));
    Choose(w, Find(w, L"#sel_itemtype"), json::value(32100));
    Choose(w, Find(w, L"#sel_type"), json::value(2));
    // Typed, then Enter (the name's default button): the drop-down holds only the
    // newest customers.
    Find(w, L"#sel_customer > caption").set_text(L"应收款老客户");
    const element show = Find(w, L"#btn_show");
    show.send_event(htmlayout::BUTTON_CLICK, 0, show);
    qvview::Pump();
    EXPECT_NE(Find(w, L"#sp_premoney").text().find(L"80.0000"), std::wstring::npos);
    for (const element& row : Find(w, L"#tb_list").select_all(L"tr:not(.header)"))
      ids.push_back(row.get_attribute(L"rec_id", L""));
    Find(w, L"#edt_money_total").set_value(json::value(L"150"));
    in::Click(Find(w, L"#btn_auto_dispatch"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"收款完成,收款结果请查看行尾记录!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"32300", L"32301", L"32302", L"32307"}));
  const std::vector<std::string> bills =
      Column("SELECT CONCAT_WS('|', InOutID, CustomerType, CustomerID, InOutType, AmountIn, DueID, CurStatus) FROM "
             "g_money_inout WHERE InOutID > " + inout_ + " ORDER BY InOutID");
  ASSERT_EQ(bills.size(), 2u);
  EXPECT_EQ(bills[0].substr(bills[0].find('|')), "|2|32300|1|100.0000|32300|0");
  EXPECT_EQ(bills[1].substr(bills[1].find('|')), "|2|32300|1|50.0000|32301|0");
  for (const std::string& b : bills)
    EXPECT_EQ(MoneyUtils::ResultCode(MoneyUtils::CheckInOut(std::stoi(b.substr(0, b.find('|'))), 1)), 0) << b;
  // What stays open of each due: the one paid in full is settled, the other stays open.
  EXPECT_EQ(Column("SELECT CONCAT(DueID, ':', -(MoneyTotal+MoneyPay), ':', CurStatus) FROM g_money_due "
                   "WHERE DueID IN (32300, 32301) ORDER BY DueID"),
            (std::vector<std::string>{"32300:0.0000:1", "32301:30.0000:0"}));
}

// The quick dialog on the demo payable 32304 (60 open): a refusal of the bill's procedure
// and a server error inside it both keep the dialog open and leave no bill, no log row and
// the due as it was.
TEST_F(MoneyDueSettleOnServer, TheQuickDialogWritesNothingWhenTheServerRefusesOrFails) {
  struct Case {
    const char* what;
    const char* before;  // run once the dialog is filled, just before 保存
    const char* after;
    const wchar_t* message;
  } cases[] = {
      {"the account blocked meanwhile", "UPDATE g_cfg_inoutaccountlist SET bBlockUp=1 WHERE AccountID=32100",
       "UPDATE g_cfg_inoutaccountlist SET bBlockUp=0 WHERE AccountID=32100", L"账户不存在或已停用"},
      {"a server error inside the bill's insert",
       "CREATE TRIGGER qv_test_refuse_inout BEFORE INSERT ON g_money_inout FOR EACH ROW "
       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused by the test'",
       // The bill call reports a failure of its own statement as its result.
       "DROP TRIGGER IF EXISTS qv_test_refuse_inout", L"执行发生异常!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuickDueParam param{32304, L"应付"};
    bool open = false;
    std::wstring shown;
    const int result = Run("MoneyQuickPayableWindow", &param, [&](htmlayout::CCoolWindow* w) {
      shown = Find(w, L"#edt_cur_money_fee").get_value().to_string();
      Choose(w, Find(w, L"#sel_account"), json::value(32100));
      Choose(w, Find(w, L"#sel_itemtype"), json::value(32102));
      s_ << c.before;
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      open = FirstOpenWindow() == w;
    });
    s_ << c.after;
    EXPECT_EQ(shown, L"60.0000");
    EXPECT_TRUE(open);
    EXPECT_NE(result, 1);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_inout WHERE InOutID > " + inout_).at(0), "0");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_log WHERE RecID > " + log_).at(0), "0");
    EXPECT_EQ(Column("SELECT CONCAT(MoneyPay, '|', CurStatus) FROM g_money_due WHERE DueID=32304").at(0), "0.0000|0");
  }
}

// The offset window's one transaction: 30 against 30 leaves two offset rows; a payable
// settled meanwhile undoes the receivable booked before it and leaves only the failure log.
TEST_F(MoneyDueSettleOnServer, AnOffsetIsBookedWholeOrNotAtAll) {
  struct Case {
    const char* what;
    int recvRow;
    const wchar_t* amount;
    bool settleMeanwhile;
    const wchar_t* message;
    std::vector<std::string> charges;
  } cases[] = {
      {"30 against 30", 2, L"30", false, L"往来对冲成功!", {"32302|30.0000", "32303|-30.0000"}},
      {"the payable settled meanwhile", 0, L"20", true, L"应付冲账失败,操作已取消,失败原因请查看行尾描述!", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_duecharge").at(0);
    const std::string logBefore = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log").at(0);
    Run("MoneyDueChargeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Find(w, L"#sel_customer > caption").set_text(L"应收款老客户");
      const element show = Find(w, L"#btn_show");
      show.send_event(htmlayout::BUTTON_CLICK, 0, show);
      qvview::Pump();
      const auto recv = Find(w, L"#tb_inout_recvable_list").select_all(L"tr:not(.header)");
      const auto pay = Find(w, L"#tb_inout_payable_list").select_all(L"tr:not(.header)");
      // The first case settles 32302 and leaves 20 of 32303: the second sees that.
      ASSERT_GE(recv.size(), 3u);
      ASSERT_EQ(pay.size(), 1u);
      recv[c.recvRow].find_first(L"[field='CurMoney']").set_value(json::value(c.amount));
      pay[0].find_first(L"[field='CurMoney']").set_value(json::value(c.amount));
      if (c.settleMeanwhile) s_ << "UPDATE g_money_due SET CurStatus=1 WHERE DueID=32303";
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      CloseThroughFrame(w);
    });
    EXPECT_EQ(Column("SELECT CONCAT(DueID, '|', MoneyTotal) FROM g_money_duecharge WHERE RecID > " + before +
                     " ORDER BY RecID"),
              c.charges);
    if (c.settleMeanwhile) {
      EXPECT_EQ(Column("SELECT MoneyPay = 0 FROM g_money_due WHERE DueID=32300").at(0), "1");
      EXPECT_EQ(Column("SELECT CONCAT_WS('|', BillType, BillID, LogType, LogDetail, OptResult) FROM g_money_log "
                       "WHERE RecID > " + logBefore),
                (std::vector<std::string>{"3|32303|2|对冲失败,之前操作取消!|1"}));
    }
  }
}

}  // namespace
}  // namespace qvtest
