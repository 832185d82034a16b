// Collecting receivables and paying payables: spreading a total over a counterpart's
// open dues, the checks before a save, and a save that books each due to the due's own
// counterpart, keeps going past a refused or vanished due and then locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "services/money_utils/money_params.h"
#include "tests/money/money_entry_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs the receivables, payables, quick settlement and offset windows against a seeded database
// and compares their messages, row results and bookings. The usual path lists a counterpart's
// dues, fills in amounts and a total, and saves; checks on the form come before checks on the
// rows, and bookings follow once both pass. The tables t_inout and t_precharge take the bills and
// pre-deposit bookings in place of the procedures, so an empty table or a sent count of 0 shows
// that a save stopped in time. Row positions matter: for 老客户 index 0 is the due awaiting check.
class MoneyDueSettleTest : public MoneyEntryTest {
 protected:
  void SetUp() override {
    // The script below replaces and updates tables the base has to have created, so the base runs
    // first. What is open on a due is its total less what is paid, both without sign: 1001 has
    // -120 and 20, which leaves 100.
    MoneyEntryTest::SetUp();
    // 老客户 (41) owes 40 (a bill awaiting check), 100, 80 and 30, newest first; 新客户 owes 60;
    // 华南纸业 (31) is owed 50, 30 and 40 and holds -80 of pre-payment.
    db_.Exec(R"(
      drop table g_money_inout;
      create table g_money_inout(InOutID INTEGER PRIMARY KEY, InOutType INT, OperationType INT, OperationID INT,
        DueID INT DEFAULT 0, CurStatus INT DEFAULT 1);
      insert into g_money_inout(InOutID, InOutType, OperationType, OperationID, DueID, CurStatus)
        values (1, 1, 1, 61, 1004, 0);
      create table g_money_due(DueID INTEGER PRIMARY KEY, CustomerType INT, CustomerID INT, OperationType INT,
        OperationID INT, MoneyTotal DECIMAL, MoneyPay DECIMAL DEFAULT 0, Summary VARCHAR(255), CurStatus INT DEFAULT 0,
        Operator INT, CreateTime DATETIME);
      insert into g_money_due(DueID, CustomerType, CustomerID, OperationType, OperationID, MoneyTotal, MoneyPay,
          Summary, CurStatus, Operator, CreateTime) values
        (1004, 2, 41, 1, 61, -40, 0, '待审', 0, 7, '2026-03-04 10:00:00'),
        (1001, 2, 41, 1, 61, -120, 20, '三月货款', 0, 7, '2026-03-03 10:00:00'),
        (1002, 2, 41, 16, 71, -80, 0, '', 0, 7, '2026-03-02 10:00:00'),
        (1003, 2, 41, 10, 0, -30, 0, '期初', 0, 7, '2026-03-01 10:00:00'),
        (1009, 2, 41, 1, 61, -30, 0, '已结', 1, 7, '2026-03-05 10:00:00'),
        (1005, 2, 42, 1, 61, -60, 0, '', 0, 7, '2026-03-01 10:00:00'),
        (2001, 1, 31, 16, 71, 50, 0, '采购', 0, 7, '2026-03-03 10:00:00'),
        (2002, 1, 31, 16, 72, 30, 0, '', 0, 7, '2026-03-02 10:00:00'),
        (2004, 1, 31, 16, 72, 40, 0, '', 0, 7, '2026-03-01 10:00:00'),
        (2003, 1, 31, 16, 72, -30, 0, '退货', 0, 7, '2026-03-02 10:00:00'),
        (3001, 2, 42, 1, 61, -150, 0, '快收', 0, 7, '2026-03-01 10:00:00'),
        (1006, 2, 41, 10, 0, 50, 0, '应付', 0, 7, '2026-03-01 10:00:00'),
        (3002, 1, 32, 16, 72, 150, 0, '快付', 0, 7, '2026-03-01 10:00:00');
      update g_customer_customerlist set Balance=80 where CustomerID=41;
      update g_cfg_providerlist set Balance=-80 where ProviderID=31;
      create table t_precharge(OperatorID INT, DueID INT, PreTotal TEXT, Summary TEXT);
    )");
    // PreTotal is kept as text, so the tests see the sign and the four decimals as they were sent.
    RewriteWhen("SP_MONEY_WRITE_PRECHARGE",
                "INSERT INTO t_precharge VALUES (:OperatorID, :DueID, :PreTotal, :Summary)");
  }

  // Queries the list anew at each call, so rows built by a later refresh are found too. Disabled
  // rows are included, which is why the enabled receivables of 老客户 start at index 1.
  static std::vector<element> Dues(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tb_list").select_all(L"tr:not(.header)");
  }
  // The type comes before the name, and the pump lets the window load the dues before a test reads
  // rows by index.
  static void ShowDues(htmlayout::CCoolWindow* w, int kind, const wchar_t* name) {
    Choose(w, L"#sel_type", kind);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_customer"), json::value(name)));
    qvview::Pump();
  }
  // Typed the way a user types, so the live total follows.
  static void Pay(const element& row, const wchar_t* field, const std::wstring& text) {
    element e = row.find_first((std::wstring(L"[field='") + field + L"']").c_str());
    // Cleared first, because typing adds to what the field holds. With an empty text nothing is
    // typed and the field stays blank.
    e.set_value(json::value(L""));
    in::TypeText(e, text);
  }
  static void Total(htmlayout::CCoolWindow* w, const std::wstring& text) {
    Find(w, L"#edt_money_total").set_value(json::value(text));
  }
  static std::wstring Cell(const element& row, const wchar_t* field) {
    element e = row.find_first((std::wstring(L"[field='") + field + L"']").c_str());
    return e.test(L"input") ? e.get_value().to_string() : e.text();
  }
  // IFNULL is needed because in SQL joining a NULL with || makes the whole row NULL; a bill
  // without a pay time ends in a bare bar instead.
  std::string Bills() {
    return Rows("t_inout",
                "AccountID||'|'||ItemID||'|'||CustomerType||'|'||CustomerID||'|'||Operator||'|'||OperationType||"
                "'|'||OperationID||'|'||InOutType||'|'||AmountIn||'|'||AmountOut||'|'||DueID||'|'||Summary||'|'||"
                "IFNULL(PayTime,'')");
  }
};

// 1009 is closed, 1006 is a payable and 1005 belongs to another customer, so four dues are left.
// The pending 1004 is disabled and carries a note in SaveResult, yet its 40 still counts in the
// shown total: 40 + 100 + 80 + 30 = 250.
TEST_F(MoneyDueSettleTest, ListsTheOpenDuesNewestFirstWithPendingOnesDisabled) {
  std::vector<std::wstring> ids, open, results;
  std::vector<bool> disabled;
  std::wstring dueTotal, pre, origin;
  Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowDues(w, 2, L"老客户");
    for (const element& row : Dues(w)) {
      ids.push_back(row.get_attribute(L"rec_id", L""));
      open.push_back(Cell(row, L"MoneyTotal"));
      results.push_back(Cell(row, L"SaveResult"));
      disabled.push_back(Disabled(row));
    }
    if (!Dues(w).empty()) origin = Dues(w)[2].get_attribute(L"data-OperationType", L"");
    dueTotal = Text(w, L"#sp_rcv_total");
    pre = Text(w, L"#sp_premoney");
  });
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"1004", L"1001", L"1002", L"1003"}));
  EXPECT_EQ(open, (std::vector<std::wstring>{L"40", L"100", L"80", L"30"}));
  EXPECT_EQ(disabled, (std::vector<bool>{true, false, false, false}));
  EXPECT_NE(results[0], L"");
  EXPECT_EQ(results[1], L"");
  EXPECT_EQ(origin, L"16");
  EXPECT_EQ(decimal(dueTotal), decimal(250)) << qv::WideToUtf8(dueTotal);
  EXPECT_NE(pre.find(L"80.0000"), std::wstring::npos) << qv::WideToUtf8(pre);
}

// An amount runs down the enabled rows until it is used up: 150 gives 100 to 1001, 50 to 1002 and
// 0 to 1003. What exceeds the open amounts is left over without a message, 290 in the case of 500.
// With rows 1 and 3 ticked, 150 gives 100 and 30 and leaves 20.
TEST_F(MoneyDueSettleTest, SpreadingFillsNewestFirstAndLeavesDisabledRowsAlone) {
  struct Case {
    const char* what;
    bool ticked;
    const wchar_t* total;
    std::vector<std::wstring> amounts;  // the four rows after the spread
    const wchar_t* message;             // null: none
  } cases[] = {
      {"150 over all", false, L"150", {L"0.0000", L"100.0000", L"50.0000", L"0.0000"}, nullptr},
      {"exactly the sum", false, L"210", {L"0.0000", L"100.0000", L"80.0000", L"30.0000"}, nullptr},
      {"more than the sum", false, L"500", {L"0.0000", L"100.0000", L"80.0000", L"30.0000"}, nullptr},
      {"ticked first and last", true, L"150", {L"0.0000", L"100.0000", L"0.0000", L"30.0000"}, nullptr},
      {"not a number", false, L"abc", {L"0.0000", L"0.0000", L"0.0000", L"0.0000"}, L"无效的数值!"},
      {"empty does nothing", false, L"", {L"0.0000", L"0.0000", L"0.0000", L"0.0000"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> amounts;
    std::wstring payTotal;
    Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ShowDues(w, 2, L"老客户");
      if (c.ticked) {
        Dues(w)[1].set_attribute(L"check", L"1");
        Dues(w)[3].set_attribute(L"check", L"1");
      }
      Total(w, c.total);
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, c.ticked ? L"#btn_auto_dispatch_check" : L"#btn_auto_dispatch"));
      for (const element& row : Dues(w)) amounts.push_back(Cell(row, L"CurMoneyRcv"));
      payTotal = Text(w, L"#sp_pay_total");
    });
    EXPECT_EQ(amounts, c.amounts);
    decimal sum(0);
    for (const std::wstring& a : c.amounts) sum += decimal(a);
    if (!c.message && c.total[0]) {
      EXPECT_EQ(decimal(payTotal), sum) << qv::WideToUtf8(payTotal);
    }
  }
}

// The total itself is checked before it is compared with the rows: a blank total and "1x" do not
// match the row's 100 either, yet the message is about the total. In the other cases up to the
// missing item, total and row agree, so the named field is what stops the save.
TEST_F(MoneyDueSettleTest, RefusalsComeInOrderAndWriteNothing) {
  struct Case {
    const char* what;
    int account, item;
    const wchar_t* name;  // null: the listed 老客户
    const wchar_t* total;
    const wchar_t* row1;
    const wchar_t* message;
  } cases[] = {
      {"no name", 1, 11, L"", L"100", L"100", L"对象名称为空!"},
      {"no account", 0, 11, nullptr, L"100", L"100", L"收款账户为空!"},
      {"no total", 1, 11, nullptr, L" ", L"100", L"请输入金额!"},
      {"total not a number", 1, 11, nullptr, L"1x", L"100", L"无效的金额!"},
      {"no item", 1, 0, nullptr, L"100", L"100", L"收款项目为空!"},
      {"rows do not add up to the total", 1, 11, nullptr, L"90", L"100", L"收款金额和输入金额不等!"},
      {"the total is compared as a number", 1, 11, nullptr, L"100.00", L"101", L"收款金额和输入金额不等!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ShowDues(w, 2, L"老客户");
      if (c.account) Choose(w, L"#sel_account", c.account);
      if (c.item) Choose(w, L"#sel_itemtype", c.item);
      if (c.name) Name(w, c.name);
      Pay(Dues(w)[1], L"CurMoneyRcv", c.row1);
      Total(w, c.total);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  // The prefix matches both SP_MONEY_WRITE_INOUT and SP_MONEY_WRITE_PRECHARGE, so neither kind of
  // booking was sent.
  EXPECT_EQ(Sent("SP_MONEY_WRITE"), 0u);
}

// Three saves in one window. A blank amount is passed over and its row ends unticked; text and
// zero leave the row ticked with a message, and one wrong row stops the whole save.
TEST_F(MoneyDueSettleTest, EachRowIsCheckedAgainstItsOpenAmount) {
  struct Case {
    const wchar_t* amount;
    const wchar_t* result;
    bool ticked;
  };
  const Case rows[] = {
      {L"", L"金额为空,保存时忽略该行!", false},
      {L"abc", L"无效的金额!", true},
      {L"0", L"收款金额为0.00,保存时忽略该行!", true},
  };
  std::vector<std::wstring> results;
  std::vector<bool> ticked;
  std::wstring aboveText;
  bool aboveTicked = false;
  Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowDues(w, 2, L"老客户");
    Choose(w, L"#sel_account", 1);
    Choose(w, L"#sel_itemtype", 11);
    for (int i = 0; i < 3; ++i) Pay(Dues(w)[i + 1], L"CurMoneyRcv", L"");
    Dues(w)[2].find_first(L"[field='CurMoneyRcv']").set_value(json::value(L"abc"));
    Pay(Dues(w)[3], L"CurMoneyRcv", L"0");
    // The total has to agree with the rows, here 0, or the save would stop at the sum check and
    // not reach the rows.
    Total(w, L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"校验数据未通过,请根据保存结果进行修改!");
    in::Click(Find(w, L"#btn_save"));
    for (int i = 0; i < 3; ++i) {
      results.push_back(Cell(Dues(w)[i + 1], L"SaveResult"));
      ticked.push_back(Dues(w)[i + 1].get_state(htmlayout::STATE_CHECKED));
    }
    // Above the open amount.
    Dues(w)[2].find_first(L"[field='CurMoneyRcv']").set_value(json::value(L""));
    // Over the open 100 by one step of the fourth decimal; the total is raised with it so that the
    // row check is what refuses.
    Pay(Dues(w)[1], L"CurMoneyRcv", L"100.0001");
    Total(w, L"100.0001");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"校验数据未通过,请根据保存结果进行修改!");
    in::Click(Find(w, L"#btn_save"));
    aboveText = Cell(Dues(w)[1], L"SaveResult");
    aboveTicked = Dues(w)[1].get_state(htmlayout::STATE_CHECKED);
    // Only zeros: nothing left to save.
    Pay(Dues(w)[1], L"CurMoneyRcv", L"0");
    Pay(Dues(w)[2], L"CurMoneyRcv", L"0");
    Total(w, L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"列表中有效行为0!");
    in::Click(Find(w, L"#btn_save"));
  });
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(qv::WideToUtf8(rows[i].amount));
    EXPECT_EQ(results[i], rows[i].result);
    EXPECT_EQ(ticked[i], rows[i].ticked);
  }
  EXPECT_EQ(aboveText, L"本期收款不能大于应收总额!");
  EXPECT_TRUE(aboveTicked);
  EXPECT_EQ(Sent("SP_MONEY_WRITE"), 0u);
}

// 100 is asked of a pre-deposit of 80. The customer's balance is stored as 80 and the provider's
// as -80, and the question shows it with that sign. No item is chosen, so a save from the
// pre-deposit gets this far without one.
TEST_F(MoneyDueSettleTest, AShortPreDepositIsAskedAboutOnBothSides) {
  struct Case {
    const char* window;
    int kind;
    const wchar_t* name;
    const wchar_t* field;
    int first;  // the first enabled row
    const wchar_t* question;
  } cases[] = {
      {"MoneyInReceivablesWindow", 2, L"老客户", L"CurMoneyRcv", 1, L"客户余额不足,当前:80.0000 确认继续？"},
      {"MoneyOutPayableWindow", 1, L"华南纸业", L"CurMoneyPay", 0, L"客户余额不足,当前:-80.0000 确认继续？"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      ShowDues(w, c.kind, c.name);
      Choose(w, L"#sel_account", 1);
      SetCtrlBool(w, "#chk_busepre", true);
      // 50, 30 and 20 fit the open amounts on both sides, 100, 80 and 30 for the customer and 50,
      // 30 and 40 for the provider, so no row is refused before the question.
      Pay(Dues(w)[c.first], c.field, L"50");
      Pay(Dues(w)[c.first + 1], c.field, L"30");
      Pay(Dues(w)[c.first + 2], c.field, L"20");
      Total(w, L"100");
      boxes_.ExpectMessageBox(win::IDNO).Text(c.question);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  EXPECT_EQ(Sent("SP_MONEY_WRITE"), 0u);
}

// The counterpart is taken from the due, so the bills go to customer 41 although the name now
// reads 新客户, who is 42. The bills carry operator 8, not the 7 stored on the dues.
TEST_F(MoneyDueSettleTest, SaveBooksEachDueToItsOwnCounterpartAndGoesPastRefusedAndVanishedDues) {
  std::vector<std::wstring> results;
  std::vector<bool> disabled;
  bool locked = false;
  std::wstring button;
  Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowDues(w, 2, L"老客户");
    Choose(w, L"#sel_account", 2);
    Choose(w, L"#sel_itemtype", 12);
    Pay(Dues(w)[1], L"CurMoneyRcv", L"100");
    Pay(Dues(w)[2], L"CurMoneyRcv", L"50");
    // Refusal text on a due that is then deleted: the row reports the missing due, so the due is
    // looked up before the booking is tried.
    Pay(Dues(w)[2], L"CurSummary", L"拒收");
    // A negative amount is allowed and counts in the sum: 100 + 50 - 10 = 140, the total typed
    // below. It is booked as an AmountIn of -10.
    Pay(Dues(w)[3], L"CurMoneyRcv", L"-10");
    Pay(Dues(w)[1], L"CurSummary", L"现结");
    Total(w, L"140");
    // Another name typed after the dues were listed, and one due deleted meanwhile.
    Name(w, L"新客户");
    db_.Exec("delete from g_money_due where DueID=1002");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"收款完成,收款结果请查看行尾记录!");
    in::Click(Find(w, L"#btn_save"));
    for (const element& row : Dues(w)) {
      results.push_back(Cell(row, L"SaveResult"));
      disabled.push_back(Disabled(row));
    }
    locked = Disabled(Find(w, L"#main_div"));
    button = Text(w, L"#btn_save");
  });
  EXPECT_EQ(results[1], L"收款成功!");
  EXPECT_EQ(results[2], L"不存在的应收应付单!");
  EXPECT_EQ(results[3], L"收款成功!");
  EXPECT_EQ(disabled, (std::vector<bool>{true, true, false, true}));
  EXPECT_TRUE(locked);
  EXPECT_EQ(button, L"新建");
  // A bill's summary is the due's own, a semicolon and the text typed in the row; the semicolon
  // stays when nothing was typed, as in the bill of 1003.
  EXPECT_EQ(Bills(), "2|12|2|41|8|1|61|1|100.0000|0.0000|1001|三月货款;现结|;2|12|2|41|8|10|0|1|-10.0000|0.0000|1003|期初;|");
  EXPECT_EQ(Query("select count(*) from g_money_log"), "0");
}

// The refusal undoes one booking and the save goes on: three bills are sent, and those of 1001 and
// 1003 remain.
TEST_F(MoneyDueSettleTest, ARefusedDueKeepsItsRowOpenWithTheProceduresMessage) {
  std::vector<std::wstring> results;
  std::vector<bool> disabled;
  Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowDues(w, 2, L"老客户");
    Choose(w, L"#sel_account", 1);
    Choose(w, L"#sel_itemtype", 11);
    Pay(Dues(w)[1], L"CurMoneyRcv", L"100");
    Pay(Dues(w)[2], L"CurMoneyRcv", L"80");
    Pay(Dues(w)[2], L"CurSummary", L"拒");
    Pay(Dues(w)[3], L"CurMoneyRcv", L"30");
    Total(w, L"210");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"收款完成,收款结果请查看行尾记录!");
    in::Click(Find(w, L"#btn_save"));
    for (const element& row : Dues(w)) {
      results.push_back(Cell(row, L"SaveResult"));
      disabled.push_back(Disabled(row));
    }
    // A locked form starts afresh instead of saving again.
    in::Click(Find(w, L"#btn_save"));
    EXPECT_TRUE(Dues(w).empty());
    EXPECT_EQ(Text(w, L"#btn_save"), L"保存");
  });
  EXPECT_EQ(results[2], L"账户已停用");
  EXPECT_EQ(disabled, (std::vector<bool>{true, true, false, true}));
  // The refused bill was sent and rolled back with its booking.
  EXPECT_EQ(Query("select group_concat(DueID) from t_inout"), "1001,1003");
  EXPECT_EQ(Sent("SP_MONEY_WRITE_INOUT"), 3u);
}

// A database error is handled unlike a refusal: the save ends with a message, and the form stays
// unlocked for another try.
TEST_F(MoneyDueSettleTest, ADatabaseErrorEndsTheSaveWithoutLocking) {
  bool locked = true;
  Run("MoneyInReceivablesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowDues(w, 2, L"老客户");
    Choose(w, L"#sel_account", 1);
    Choose(w, L"#sel_itemtype", 11);
    Pay(Dues(w)[1], L"CurMoneyRcv", L"100");
    Total(w, L"100");
    // Registered once the dues are on screen, so the error falls in the save's lookup of the due.
    FailWhen("FROM g_money_due WHERE DueID");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_save"));
    locked = Disabled(Find(w, L"#main_div"));
  });
  EXPECT_FALSE(locked);
  EXPECT_EQ(Query("select count(*) from t_inout"), "0");
}

// 80 spread over 50, 30 and 40 fills 2001 and 2002 and leaves 2004 at 0, which books nothing. It
// equals the pre-deposit of 80, so the question about a short balance does not come up.
TEST_F(MoneyDueSettleTest, PayablesFromThePreDepositLogEachRow) {
  std::wstring pre;
  Run("MoneyOutPayableWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowDues(w, 1, L"华南纸业");
    pre = Text(w, L"#sp_premoney");
    Choose(w, L"#sel_account", 1);
    SetCtrlBool(w, "#chk_busepre", true);
    Total(w, L"80");
    in::Click(Find(w, L"#btn_auto_dispatch"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"付款完成,付款结果请查看行尾记录!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_NE(pre.find(L"80.0000"), std::wstring::npos) << qv::WideToUtf8(pre);
  EXPECT_EQ(Rows("t_precharge", "OperatorID||'|'||DueID||'|'||PreTotal||'|'||Summary"),
            "8|2001|50.0000|采购;;8|2002|30.0000|;");
  EXPECT_EQ(Rows("g_money_log", "Operator||'|'||BillType||'|'||BillID||'|'||LogType||'|'||LogDetail||'|'||OptResult"),
            "8|5|0|1|付应付款, 金额:50.0000|0;8|5|0|1|付应付款, 金额:30.0000|0");
  EXPECT_EQ(Query("select count(*) from t_inout"), "0");
}

// The dialog's result tells how it ended: 1 after a settlement, 0 when it is still open after a
// refusal. A receivable is booked as an amount in with item 11, a payable as an amount out with
// item 21. From the pre-deposit the sign follows the side, -100 to receive and 100 to pay.
TEST_F(MoneyDueSettleTest, TheQuickDialogSettlesOneDueInOneTransaction) {
  struct Case {
    const char* what;
    int dueId;
    const wchar_t* dueType;
    const wchar_t* fee;  // null: the open amount as shown
    bool usePre;
    const wchar_t* remark;
    const wchar_t* message;
    int result;
    std::string bills, pre;
  } cases[] = {
      {"receivable", 3001, L"应收", nullptr, false, L"", L"操作成功!", 1, "1|11|2|42|8|1|61|1|150.0000|0.0000|3001|快收;", ""},
      {"payable", 3002, L"应付", nullptr, false, L"月结", L"操作成功!", 1, "1|21|1|32|8|16|72|4|0.0000|150.0000|3002|快付;月结",
       ""},
      {"receivable from the pre-deposit", 3001, L"应收", L"100", true, L"", L"操作成功!", 1, "", "8|3001|-100|快收;"},
      {"payable from the pre-deposit", 3002, L"应付", L"100", true, L"", L"操作成功!", 1, "", "8|3002|100|快付;"},
      // 0: still open when the test closes it; the refused bill is rolled back.
      {"refused by the procedure", 3001, L"应收", nullptr, false, L"拒", L"账户已停用", 0, "", ""},
      {"a bill awaiting check", 1004, L"应收", nullptr, false, L"", nullptr, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from t_inout; delete from t_precharge;");
    QuickDueParam param{c.dueId, c.dueType};
    std::wstring shown, label, keptRemark;
    const int result = Run("MoneyQuickPayableWindow", &param, [&](htmlayout::CCoolWindow* w) {
      shown = Find(w, L"#edt_cur_money_fee").get_value().to_string();
      label = Text(w, L"#td_cur_paymoney");
      Choose(w, L"#sel_account", 1);
      Choose(w, L"#sel_itemtype", c.dueType == std::wstring(L"应收") ? 11 : 21);
      if (c.fee) Find(w, L"#edt_cur_money_fee").set_value(json::value(c.fee));
      Find(w, L"#edt_cursummary").set_value(json::value(c.remark));
      if (c.usePre) SetCtrlBool(w, "#chk_busepre", true);
      if (c.message)
        boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      else
        boxes_.ExpectMessageBox(win::IDOK);
      in::Click(Find(w, L"#btn_save"));
      // A dialog that has closed must not be read through w, so the remark is taken while it is
      // still the open window.
      if (FirstOpenWindow() == w) keptRemark = Find(w, L"#edt_cursummary").get_value().to_string();
    });
    EXPECT_EQ(result, c.result);
    if (c.dueId == 3001) {
      EXPECT_EQ(decimal(shown), decimal(150)) << qv::WideToUtf8(shown);
      EXPECT_EQ(label, L"本期收款");
    }
    if (c.dueId == 3002) {
      EXPECT_EQ(shown, L"150.0000");
    }
    if (c.result != 1) {
      EXPECT_EQ(keptRemark, c.remark);
    }
    EXPECT_EQ(Rows("t_inout",
                   "AccountID||'|'||ItemID||'|'||CustomerType||'|'||CustomerID||'|'||Operator||'|'||OperationType||"
                   "'|'||OperationID||'|'||InOutType||'|'||AmountIn||'|'||AmountOut||'|'||DueID||'|'||Summary"),
              c.bills);
    EXPECT_EQ(Rows("t_precharge", "OperatorID||'|'||DueID||'|'||PreTotal||'|'||Summary"), c.pre);
  }
}

TEST_F(MoneyDueSettleTest, TheQuickDialogTellsADatabaseErrorAndStaysOpen) {
  QuickDueParam param{3001, L"应收"};
  bool open = false;
  const int result = Run("MoneyQuickPayableWindow", &param, [&](htmlayout::CCoolWindow* w) {
    // Set after the dialog has opened; set earlier, the error could hit the opening instead of the
    // save.
    FailWhen("FROM g_money_due WHERE DueID");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Query("select count(*) from t_inout"), "0");
}

TEST_F(MoneyDueSettleTest, TheQuickDialogClosesForAMissingDue) {
  struct Case {
    int dueId;
    const wchar_t* message;
  } cases[] = {{0, L"无效的应收应付单号!"}, {9999, L"不存在的应收应付单！"}};
  for (const Case& c : cases) {
    QuickDueParam param{c.dueId, L"应收"};
    // Expected before Run, because the box comes up while the dialog opens and the callback does
    // nothing. 0 is refused as a number, 9999 because no such due is found; both end with result
    // 2.
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_EQ(Run("MoneyQuickPayableWindow", &param, [](htmlayout::CCoolWindow*) {}), 2);
  }
}

// Offsets: the checks before anything is booked. The receivables of 老客户 are 40
// (awaiting check, disabled), 100, 80 and 30; its payable is 50.
TEST_F(MoneyDueSettleTest, OffsetsAreCheckedSideBySideBeforeAnythingIsBooked) {
  // An empty side is reported before unequal sides: receivables of 0 against 30 give the message
  // about receivables, not the one about totals. The above-amount case puts 31 on both sides, so
  // the totals agree and 31 against an open 30 is what fails. With both sides blank the
  // receivables are named first.
  struct Case {
    const char* what;
    std::vector<const wchar_t*> recv;  // the three enabled receivables
    const wchar_t* pay;
    const wchar_t* message;
  } cases[] = {
      {"sides differ", {L"30", L"", L""}, L"20", L"应收和应付对账总额不同!"},
      {"above the open amount", {L"", L"", L"31"}, L"31", L"数据校验未通过,失败原因查看行尾描述!"},
      {"every amount blank", {L"", L"", L""}, L"", L"冲账的应收款列表中有效行为0!"},
      {"receivables all 0", {L"0", L"0", L"0"}, L"30", L"冲账的应收款列表中有效行为0!"},
      {"payables all 0", {L"30", L"", L""}, L"0", L"冲账的应付款列表中有效行为0!"},
      {"payables blank", {L"30", L"", L""}, L"", L"冲账的应付款列表中有效行为0!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("MoneyDueChargeWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_customer"), json::value(L"老客户")));
      qvview::Pump();
      const auto recv = Find(w, L"#tb_inout_recvable_list").select_all(L"tr:not(.header)");
      const auto pay = Find(w, L"#tb_inout_payable_list").select_all(L"tr:not(.header)");
      ASSERT_EQ(recv.size(), 4u);
      ASSERT_EQ(pay.size(), 1u);
      EXPECT_TRUE(Disabled(recv[0]));
      for (int i = 0; i < 3; ++i) recv[i + 1].find_first(L"[field='CurMoney']").set_value(json::value(c.recv[i]));
      pay[0].find_first(L"[field='CurMoney']").set_value(json::value(c.pay));
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      // A refusal leaves the form unlocked, so the amounts can be corrected and saved again.
      EXPECT_FALSE(Disabled(Find(w, L"#main_div")));
    });
  }
  EXPECT_EQ(Sent("g_money_duecharge"), 0u);
}

}  // namespace
}  // namespace qvtest
