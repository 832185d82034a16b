// Advances, the account transfer and opening balances: the checks in their order,
// what each save books and logs, the duplicate-advance question and the lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "tests/money/money_entry_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Reads back what a save left behind. Both helpers turn a table into one string, with "|" between
// columns and ";" between rows, so a single comparison checks the values and also that no extra
// row was written.
class MoneySingleEntryTest : public MoneyEntryTest {
 protected:
  // Columns joined with || become NULL as a whole when one of them is NULL, so a bill saved with a
  // missing field can't match an expected text. The two amounts stand side by side near the end: a
  // receipt of -50 reads "-50.0000|0.0000", a payment of 100 reads "0.0000|100.0000".
  std::string InOut() {
    return Rows(
        "t_inout",
        "AccountID||'|'||ItemID||'|'||CustomerType||'|'||CustomerID||'|'||Operator||'|'||"
        "OperationType||'|'||OperationID||'|'||InOutType||'|'||AmountIn||'|'||AmountOut||'|'||Summary");
  }
  // The third column is the number of the logged bill, which ties a log row to what was saved:
  // "8|5|901|1|..." is operator 8, bill type 5, bill 901, log type 1.
  std::string Log() {
    return Rows("g_money_log",
                "Operator||'|'||BillType||'|'||BillID||'|'||LogType||'|'||LogDetail||'|'||OptResult");
  }
};

// Each case opens its own window and fills in everything except the one faulty field, so the
// message can come from that field alone.
TEST_F(MoneySingleEntryTest, AdvanceReceiptsCheckTheAmountAndTheTypedSalesOrder) {
  struct Case {
    const char* what;
    const wchar_t* money;
    int business;
    const wchar_t* number;
    const wchar_t* message;
  } cases[] = {
      {"no amount", L"", 0, L"", L"请输入收款金额!"},
      {"two points", L"1.2.3", 0, L"", L"无效的金额!"},
      {"zero", L"0.00", 0, L"", L"金额为0.00,请输入不为0的金额!"},
      {"a sales order without a number", L"50", 1, L"", L"请输入相关联的业务单号!"},
      {"an order not on file", L"50", 1, L"XS-NONE", L"无效的关联业务单号!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("MoneyInPreInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The order number starts out locked and opens once a business type is chosen. The cases
      // with business 0 leave it locked and are refused on the amount.
      EXPECT_TRUE(Disabled(Find(w, L"#edt_operationno")));
      Name(w, L"老客户");
      Choose(w, L"#sel_account", 1);
      Choose(w, L"#sel_itemtype", 12);
      Find(w, L"#edt_money_total").set_value(json::value(c.money));
      if (c.business) {
        Choose(w, L"#sel_operationtype", c.business);
        EXPECT_FALSE(Disabled(Find(w, L"#edt_operationno")));
        Type(w, L"#edt_operationno", c.number);
      }
      // The expected box is queued before the click because it opens while the click is still
      // being handled.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  // Counted after the whole loop, so a bill written by one of the five refusals would show here.
  EXPECT_EQ(Query("select count(*) from t_inout"), "0");
}

// A negative advance is a refund: -50 stays in AmountIn with its sign and does not move to
// AmountOut.
TEST_F(MoneySingleEntryTest, AnAdvanceIsBookedAsTypedOnItsOrderThenLoggedAndLocked) {
  std::wstring button;
  bool locked = false;
  Run("MoneyInPreInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Name(w, L"老客户");
    Choose(w, L"#sel_account", 2);
    Choose(w, L"#sel_itemtype", 12);
    Type(w, L"#edt_money_total", L"-50");
    Type(w, L"#edt_summary", L"退定金");
    Choose(w, L"#sel_operationtype", 1);
    // The blanks around the number are deliberate. The order must still be found, which shows
    // below as OperationID 61 in the booked row.
    Type(w, L"#edt_operationno", L" XS2026001 ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"建预收款单成功!");
    in::Click(Find(w, L"#btn_save"));
    // Lock and button text are read between the two clicks, since the second click clears the form
    // and unlocks it again.
    locked = Disabled(Find(w, L"#main_div"));
    button = Text(w, L"#btn_save");
    // 新建 starts a new bill instead of writing a second one.
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(GetCtrlText(w, "#edt_money_total"), L"");
    EXPECT_FALSE(Disabled(Find(w, L"#main_div")));
  });
  EXPECT_TRUE(locked);
  EXPECT_EQ(button, L"新建");
  EXPECT_EQ(InOut(), "2|12|2|41|8|1|61|2|-50.0000|0.0000|退定金");
  EXPECT_EQ(Log(), "8|5|901|1|新建预收款, 金额:-50.0000|0");
}

// 否 runs first, while no advance has been written, so its check that no procedure was called isn't
// blurred by the saving pass. The single row expected at the end then belongs to 是.
TEST_F(MoneySingleEntryTest, ASecondAdvanceOnAPurchaseOrderIsAskedAbout) {
  // Stands in for the order picker. It checks the exact JSON the window hands over, then answers
  // by writing OrderNO into that same object, from which the window fills its number box.
  standIns.Register("PurchaseOrderSelectWindow", 1, [&](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    EXPECT_EQ(m->to_string(), LR"({"OrderID":0,"OrderNO":"","OrderState":-1,"Remark":""})");
    m->set_item("OrderNO", json::value(L"CG2026001"));
  });
  for (const int answer : {win::IDNO, win::IDYES}) {
    SCOPED_TRACE(answer == win::IDNO ? "no" : "yes");
    Run("MoneyOutPrePayWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(Disabled(Find(w, L"#btn_select")));
      EXPECT_TRUE(Disabled(Find(w, L"#btn_select_order")));
      Name(w, L"华南纸业");
      Choose(w, L"#sel_account", 1);
      Choose(w, L"#sel_itemtype", 21);
      Type(w, L"#edt_money_total", L"100");
      Choose(w, L"#sel_operationtype", 1);
      in::Click(Find(w, L"#btn_select_order"));
      EXPECT_EQ(GetCtrlText(w, "#edt_operationno"), L"CG2026001");
      boxes_.ExpectMessageBox(answer).Text(L"该单据已经存在预收款单，是否继续新建？");
      // The success box is expected on 是 alone, because 否 ends the save at the question.
      if (answer == win::IDYES) boxes_.ExpectMessageBox(win::IDOK).Text(L"建预付款单成功!");
      in::Click(Find(w, L"#btn_save"));
    });
    if (answer == win::IDNO) {
      EXPECT_EQ(Sent("SP_MONEY"), 0u);
    }
  }
  // The business chosen as 1 is stored as OperationType 16 here, while the receipt window stores
  // its choice 1 as 1. The trailing "|" is the empty summary.
  EXPECT_EQ(InOut(), "1|21|1|31|8|16|71|5|0.0000|100.0000|");
  EXPECT_EQ(Log(), "8|5|901|1|新建预付款, 金额:100.0000|0");
}

// The bill stays saved when its log row cannot be written: the user is told both.
TEST_F(MoneySingleEntryTest, ALogRowThatCannotBeWrittenLeavesTheAdvanceSavedAndSaysWhy) {
  // Set up before the window opens, so the log insert of this save fails while the bill's own
  // insert goes through.
  FailLog();
  bool locked = false;
  Run("MoneyInPreInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Name(w, L"老客户");
    Choose(w, L"#sel_account", 1);
    Choose(w, L"#sel_itemtype", 11);
    Type(w, L"#edt_money_total", L"10");
    // The reason follows the success text on a second line of the same box, so one answer is
    // enough.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"建预收款单成功!\nData too long for column");
    in::Click(Find(w, L"#btn_save"));
    locked = Disabled(Find(w, L"#main_div"));
  });
  EXPECT_TRUE(locked);
  EXPECT_EQ(Query("select count(*) from t_inout"), "1");
}

// The first case leaves the amount and both accounts empty and still gets the amount's message,
// which fixes the amount as the first check. An account of 0 means the list is left untouched.
TEST_F(MoneySingleEntryTest, TransferChecksComeInOrderAndOneTransferIsMadePerBill) {
  struct Case {
    const char* what;
    const wchar_t* money;
    int from, to;
    const wchar_t* message;
  } cases[] = {
      {"nothing typed", L"", 0, 0, L"请输入转账金额!"},
      {"a minus inside", L"1-2", 1, 2, L"无效的转账金额!"},
      {"no account out", L"5", 0, 2, L"请选择转出账户!"},
      {"no account in", L"5", 1, 0, L"请选择转入账户!"},
      {"one account on both sides", L"5", 1, 1, L"转出账户和转入账户不能相同!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("MoneyInOutTransferWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Find(w, L"#edt_money").set_value(json::value(c.money));
      if (c.from) Choose(w, L"#sel_account_out", c.from);
      if (c.to) Choose(w, L"#sel_account_in", c.to);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  EXPECT_EQ(Sent("SP_MONEY_TRANSFER"), 0u);
  std::wstring button;
  Run("MoneyInOutTransferWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_operator", 7);
    // A leading minus is a valid amount, unlike the "1-2" refused above.
    Type(w, L"#edt_money", L"-20");
    Choose(w, L"#sel_account_out", 1);
    Choose(w, L"#sel_account_in", 2);
    Type(w, L"#edt_summary", L"存现");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"转账成功!");
    in::Click(Find(w, L"#btn_save"));
    button = Text(w, L"#btn_save");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(GetCtrlText(w, "#edt_money"), L"");
    EXPECT_EQ(Text(w, L"#btn_save"), L"确定");
  });
  EXPECT_EQ(button, L"新建");
  // The row keeps -20 from account 1 to account 2: the sign is stored as typed and the accounts
  // are not swapped. One row after two clicks shows that 新建 made no second transfer.
  EXPECT_EQ(Rows("t_transfer",
                 "AccountFrom||'|'||AccountTo||'|'||TransferMoney||'|'||ItemName||'|'||ShopID||'|'||"
                 "CustomerType||'|'||CustomerID||'|'||OperatorID||'|'||Summary"),
            "1|2|-20|内部转账|0|4|8|8|存现");
  // The chosen 经办人 is only in the log row.
  EXPECT_EQ(Log(), "7|5|0|1|内部转账|0");
}

TEST_F(MoneySingleEntryTest, OpeningLinesBecomeSignedDuesWithTheirLogRows) {
  std::vector<std::wstring> results;
  bool locked = false, pickDisabledAtLoad = false;
  Run("MoneyDueInitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    pickDisabledAtLoad = Disabled(Find(w, L"#btn_add"));
    Choose(w, L"#sel_type", 2);
    Name(w, L"新客户");
    // The row elements are fetched once and read again after the save, so the save has to write
    // its results into the existing lines.
    const auto rows = Find(w, L"#tb_list").select_all(L"tr:not(.header)");
    EXPECT_EQ(rows.size(), 40u);
    const wchar_t* amounts[] = {L"100", L"-100", L"0", L"", L"12.5"};
    const wchar_t* summaries[] = {L"期初", L"", L"零", L"空", L""};
    // Amounts and summaries pair up by index: a plus, a minus, a zero, an empty line and a
    // fraction.
    for (int i = 0; i < 5; ++i) {
      rows[i].find_first(L"input.money").set_value(json::value(amounts[i]));
      rows[i].find_first(L"input.summary").set_value(json::value(summaries[i]));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"建账完成,保存结果请查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    for (int i = 0; i < 5; ++i) results.push_back(rows[i].find_first(L"[type='saveresult']").text());
    locked = Disabled(Find(w, L"#main_div"));
  });
  EXPECT_TRUE(pickDisabledAtLoad);
  EXPECT_TRUE(locked);
  // A typed zero and an empty line are both skipped, but with different texts, so the user can
  // tell a dropped entry from an unused line.
  EXPECT_EQ(results, (std::vector<std::wstring>{L"保存成功!", L"保存成功!", L"金额为0,保存时忽略该行!",
                                                L"已忽略!", L"保存成功!"}));
  // The sign is turned for this choice: 100 is stored as -100 and 12.5 as -12.5. The summary
  // always ends in [期初建帐], which stands alone when nothing was typed.
  EXPECT_EQ(Rows("t_due",
                 "CustomerType||'|'||CustomerID||'|'||OperationType||'|'||OperationID||'|'||Operator||'|'||"
                 "MoneyTotal||'|'||Summary"),
            "2|42|7|0|8|-100|期初[期初建帐];2|42|7|0|8|100|[期初建帐];2|42|7|0|8|-12.5|[期初建帐]");
  // The log carries the signed amount of the due, and the numbers 501 to 503 run on without a gap
  // for the two skipped lines.
  EXPECT_EQ(Log(),
            "8|3|501|1|期初建帐, 金额:-100.0000|0;8|3|502|1|期初建帐, 金额:100.0000|0;"
            "8|3|503|1|期初建帐, 金额:-12.5000|0");
}

// The first line is valid, yet nothing is sent: the lines are checked as a whole before the first
// due is written, so a refused save leaves no half-entered list.
TEST_F(MoneySingleEntryTest, OneBadOpeningAmountRefusesTheWholeSave) {
  std::wstring bad;
  Run("MoneyDueInitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_inout_type", 1);
    Name(w, L"华南纸业");
    const auto rows = Find(w, L"#tb_list").select_all(L"tr:not(.header)");
    rows[0].find_first(L"input.money").set_value(json::value(L"100"));
    rows[1].find_first(L"input.money").set_value(json::value(L"1.2.3"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据校验失败,失败原因请查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    bad = rows[1].find_first(L"[type='saveresult']").text();
  });
  EXPECT_EQ(bad, L"无效的金额!");
  EXPECT_EQ(Sent("SP_MONEY_WRITE_DUE"), 0u);
}

// A due whose log row fails stays made; its line says so and the others still go.
TEST_F(MoneySingleEntryTest, AFailedOpeningLogRowIsToldOnItsLineAndTheRestAreWritten) {
  FailLog();
  std::vector<std::wstring> results;
  Run("MoneyDueInitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_inout_type", 1);
    Name(w, L"华南纸业");
    const auto rows = Find(w, L"#tb_list").select_all(L"tr:not(.header)");
    rows[0].find_first(L"input.money").set_value(json::value(L"100"));
    rows[1].find_first(L"input.money").set_value(json::value(L"7"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"建账完成,保存结果请查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    for (int i = 0; i < 2; ++i) results.push_back(rows[i].find_first(L"[type='saveresult']").text());
  });
  // On a line the reason follows the success text directly, without the line break used in the
  // advance's message box.
  EXPECT_EQ(results, (std::vector<std::wstring>{L"保存成功!Data too long for column",
                                                L"保存成功!Data too long for column"}));
  // With #sel_inout_type at 1 the amounts keep their sign, 100 staying 100, in contrast to the
  // opening test above.
  EXPECT_EQ(Rows("t_due", "CustomerID||'|'||MoneyTotal"), "31|100;31|7");
}

}  // namespace
}  // namespace qvtest
