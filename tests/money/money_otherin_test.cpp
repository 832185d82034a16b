// Other receipts and payments: the check of every line, the pre-deposit question of
// each side, a partial save that keeps the failed line for the next save, and the
// counterpart the check resolved being the one booked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "tests/money/money_entry_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Helpers for the entry windows of other receipts and payments, where the user fills numbered
// lines and saves them together.
class MoneyOtherInOutTest : public MoneyEntryTest {
 protected:
  // Reads the lines afresh on each call and leaves out the header, so index 0 is the line numbered
  // 1.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tb_list").select_all(L"tr:not(.header)");
  }
  // Fills one line the way a user would. An item of 0 leaves the choice alone. The amount is
  // cleared before typing, since typing adds to what is there, and it is typed rather than set so
  // that the input filter and the live total take part.
  static void Line(const element& row, int item, const std::wstring& money,
                   const std::wstring& summary = L"") {
    if (item) {
      EXPECT_TRUE(in::ChooseOption(row.find_first(L"[data='itemtype']"), json::value(item)));
    }
    element m = row.find_first(L"[data='money']");
    m.set_value(json::value(L""));
    in::TypeText(m, money);
    if (!summary.empty()) in::TypeText(row.find_first(L"[data='summary']"), summary);
  }
  static std::wstring Result(const element& row) { return row.find_first(L"[data='save_result']").text(); }
  // The kind is set before the name, because the name is looked up among the counterparts of that
  // kind.
  static void Counterpart(htmlayout::CCoolWindow* w, int kind, const std::wstring& name) {
    Choose(w, L"#sel_type", kind);
    Name(w, name);
  }
};

// The last line is examined because it shows that the items reached all the way down. The list of
// items begins with a comma because the first option is empty.
TEST_F(MoneyOtherInOutTest, OpensWithFortyNumberedLinesOfTheSidesItemsAndTheUserAsOperator) {
  std::wstring last, items, operatorShown;
  size_t rows = 0;
  Run("MoneyInOtherInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    rows = Lines(w).size();
    last = Lines(w).back().child(0).text();
    for (const element& o : Lines(w).back().select_all(L"[data='itemtype'] option")) items += o.text() + L",";
    operatorShown = GetCtrlText(w, "#sel_operator > caption");
  });
  EXPECT_EQ(rows, 40u);
  EXPECT_EQ(last, L"40");
  EXPECT_EQ(items, L",房租收入,利息收入,");
  EXPECT_EQ(operatorShown, L"李出纳");
}

// Every amount text is tried with and without an item. A zero amount is ignored either way, even
// when written 00, and an empty line without an item is simply skipped. A proper amount without an
// item is an error.
TEST_F(MoneyOtherInOutTest, EachLineIsCheckedByItsItemAndAmountText) {
  struct Case {
    bool item;  // an item chosen (or the pre-deposit used)
    const wchar_t* money;
    const wchar_t* result;
    // Only "1" marks a line to be saved. Ignored and faulty lines both carry "0", so the result
    // text has to tell them apart.
    const wchar_t* bvalid;
    bool error;
  } cases[] = {
      {true, L"", L"金额为空,保存时忽略该行!", L"0", false},
      {true, L"abc", L"金额无效!", L"0", true},
      {true, L"0.00", L"金额为0.00,保存时忽略该行!", L"0", false},
      {true, L"00", L"金额为0.00,保存时忽略该行!", L"0", false},
      {true, L"-5", L"金额无效!", L"0", true},
      {true, L"12.5", L"", L"1", false},
      {false, L"", L"已忽略!", L"0", false},
      {false, L"abc", L"收支项目为空,无效的金额!", L"0", true},
      {false, L"0.00", L"金额为0.00,保存时忽略该行!", L"0", false},
      {false, L"00", L"金额为0.00,保存时忽略该行!", L"0", false},
      {false, L"-5", L"收支项目为空,无效的金额!", L"0", true},
      {false, L"12.5", L"收支项目为空!", L"0", true},
  };
  std::vector<std::wstring> results, valid;
  std::wstring total;
  Run("MoneyInOtherInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_account", 1);
    Counterpart(w, 2, L"新客户");
    // "abc" cannot be typed past the amount filter; it comes in by pasting.
    for (size_t i = 0; i < std::size(cases); ++i) {
      const element row = Lines(w)[i];
      Line(row, cases[i].item ? 11 : 0, L"");
      row.find_first(L"[data='money']").set_value(json::value(cases[i].money));
    }
    // One faulty line holds back the whole save, the correct 12.5 line included, which is why no
    // booking call is counted at the end.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据校验未通过,请查看保存结果!");
    in::Click(Find(w, L"#btn_save"));
    for (size_t i = 0; i < std::size(cases); ++i) {
      results.push_back(Result(Lines(w)[i]));
      valid.push_back(Lines(w)[i].get_attribute(L"bvalid", L"-"));
    }
    // Forty empty lines hold nothing to save.
    in::Click(Find(w, L"#btn_reset"));
    // Only the name is entered again after the reset. The account was chosen before it and must
    // survive, or the missing account would be reported instead of the empty list.
    Name(w, L"新客户");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"列表中有效行为0!");
    in::Click(Find(w, L"#btn_save"));
    // The live total counts what was typed, a minus included.
    Line(Lines(w)[0], 11, L"12.5");
    Line(Lines(w)[1], 11, L"-2");
    // 12.5 - 2 = 10.5, shown with four decimals. The total counts the -2 although a save would
    // refuse that line.
    total = Text(w, L"#sp_money_total");
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(qv::WideToUtf8(cases[i].money) + (cases[i].item ? " with item" : " without item"));
    EXPECT_EQ(results[i], cases[i].result);
    EXPECT_EQ(valid[i], cases[i].bvalid);
  }
  EXPECT_EQ(total, L"10.5000");
  EXPECT_EQ(Sent("SP_MONEY"), 0u);
}

// Each case spoils one thing and leaves the rest valid, with a correct line in place, so the
// message can come only from the spoiled part.
TEST_F(MoneyOtherInOutTest, RefusalsBeforeTheLinesComeInOrder) {
  struct Case {
    const char* what;
    int op, account, kind;
    const wchar_t* name;
    const wchar_t* message;
  } cases[] = {
      {"no operator", 0, 1, 2, L"老客户", L"经办人为空!"},
      {"no account, pre-deposit or not", 8, 0, 2, L"老客户", L"请选择账户!"},
      {"a name not on file", 8, 1, 2, L"无名氏", L"不存在该对象名称!"},
      {"no name", 8, 1, 2, L"", L"对象名称为空!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("MoneyInOtherInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // 0 replaces the preset user with no operator.
      SetCtrlInt(w, "#sel_operator", c.op);
      // An account of 0 leaves the choice as the window opened it.
      if (c.account) Choose(w, L"#sel_account", c.account);
      Counterpart(w, c.kind, c.name);
      Line(Lines(w)[0], 11, L"10");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
    });
  }
  EXPECT_EQ(Sent("SP_MONEY"), 0u);
}

// Receipts need a positive balance that covers the lines; payments a negative one.
TEST_F(MoneyOtherInOutTest, AnInsufficientPreDepositIsAskedAboutAndNoWritesNothing) {
  // The two lines come to 150 against a balance of 100, or of -100 on the payment side, so each
  // case falls short by 50 and raises the question.
  struct Case {
    const char* window;
    int kind;
    const wchar_t* name;
    int answer;
    const wchar_t* question;  // null: none asked
    // One booking per line, with the sign depending on the side: receipts draw the balance down
    // with -100 and -50, payments book 100 and 50. After a No it stays empty.
    std::string pre;          // bookings afterwards
  } cases[] = {
      {"MoneyInOtherInWindow", 2, L"老客户", win::IDNO, L"客户余额不足,当前:100.0000 确认继续？", ""},
      {"MoneyOutOtherOutWindow", 1, L"华南纸业", win::IDNO, L"客户余额不足,当前:-100.0000 确认继续？", ""},
      {"MoneyInOtherInWindow", 2, L"老客户", win::IDYES, L"客户余额不足,当前:100.0000 确认继续？",
       "8|2|41|8|0|-100|房租;8|2|41|8|0|-50|"},
      {"MoneyOutOtherOutWindow", 1, L"华南纸业", win::IDYES, L"客户余额不足,当前:-100.0000 确认继续？",
       "8|1|31|8|0|100|房租;8|1|31|8|0|50|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + (c.answer == win::IDNO ? " no" : " yes"));
    // The cases share one database, so the bookings of the previous case must go before the next
    // one is counted.
    db_.Exec("delete from t_pre");
    std::wstring area;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_account", 2);
      Choose(w, L"#sel_type", c.kind);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_customer"), json::value(c.name)));
      area = Text(w, L"#sp_premoney");
      SetCtrlBool(w, "#chk_busepre", true);
      // Pre-deposit lines need no item.
      Line(Lines(w)[0], 0, L"100", L"房租");
      Line(Lines(w)[1], 0, L"50");
      boxes_.ExpectMessageBox(c.answer).Text(c.question);
      // The success box is expected only after a Yes. After a No nothing further may appear.
      if (c.answer == win::IDYES) boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_NE(area.find(L"100.0000"), std::wstring::npos) << qv::WideToUtf8(area);
    EXPECT_EQ(
        Rows("t_pre",
             "OperatorID||'|'||CustomerType||'|'||CustomerID||'|'||OperationType||'|'||OperationID||'|'||"
             "PreTotal||'|'||Summary"),
        c.pre);
    // Lines settled from the pre-deposit create no receipt or payment of their own, whatever the
    // answer was.
    EXPECT_EQ(Query("select count(*) from t_inout"), "0");
  }
}

// Three lines are sent at first and only the failed one again, so four booking calls are expected.
// Sending a saved line twice would book its money twice.
TEST_F(MoneyOtherInOutTest, APartialSaveKeepsTheFailedLineForTheNextSaveAndLocksOnceAllAreIn) {
  std::vector<std::wstring> first, second;
  std::vector<bool> disabledAfterFirst;
  // The first two flags start with the opposite of the expected value, so they cannot pass unless
  // the callback has set them.
  bool selectedFailed = false, lockedAfterFirst = true, lockedAtEnd = false;
  std::wstring buttonAtEnd, totalAfterReset;
  Run("MoneyInOtherInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_account", 1);
    Counterpart(w, 2, L"老客户");
    Line(Lines(w)[0], 11, L"100", L"三月房租");
    Line(Lines(w)[1], 12, L"20", L"拒收");
    Line(Lines(w)[2], 11, L"30.5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"部分保存失败,失败原因请查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    for (int i = 0; i < 3; ++i) {
      first.push_back(Result(Lines(w)[i]));
      // A saved line is disabled and so protected from change, while the failed one stays open and
      // is selected for the user.
      disabledAfterFirst.push_back(Disabled(Lines(w)[i]));
    }
    selectedFailed = Lines(w)[1].get_state(htmlayout::STATE_CHECKED);
    lockedAfterFirst = Disabled(Find(w, L"#main_div"));
    // A typo mended: only the failed line goes again.
    Find(w, L"#tb_list")
        .select_all(L"tr:not(.header)")[1]
        .find_first(L"[data='summary']")
        .set_value(json::value(L"利息"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
    for (int i = 0; i < 3; ++i) second.push_back(Result(Lines(w)[i]));
    // The form locks only when no line is left to save, and the save button then turns into 新建.
    lockedAtEnd = Disabled(Find(w, L"#main_div"));
    buttonAtEnd = Text(w, L"#btn_save");
    // 新建 clears instead of saving again.
    in::Click(Find(w, L"#btn_save"));
    totalAfterReset = Text(w, L"#sp_money_total");
  });
  EXPECT_EQ(first, (std::vector<std::wstring>{L"保存成功!", L"账户已停用", L"保存成功!"}));
  EXPECT_EQ(disabledAfterFirst, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(selectedFailed);
  EXPECT_FALSE(lockedAfterFirst);
  EXPECT_EQ(second, (std::vector<std::wstring>{L"保存成功!", L"保存成功!", L"保存成功!"}));
  EXPECT_TRUE(lockedAtEnd);
  EXPECT_EQ(buttonAtEnd, L"新建");
  EXPECT_EQ(totalAfterReset, L"0.0000");
  // The rows stand in booking order: 100 and 30.5 from the first save, then the mended 20 from the
  // second. The refused attempt has left no row.
  EXPECT_EQ(Rows("t_inout",
                 "AccountID||'|'||ShopID||'|'||ItemID||'|'||CustomerType||'|'||CustomerID||'|'||Operator||"
                 "'|'||OperationType||'|'||OperationID||'|'||InOutType||'|'||AmountIn||'|'||AmountOut||'|'||"
                 "DueID||'|'||Summary||'|'||PayTime"),
            "1|0|11|2|41|8|8|0|3|100.0000|0.0000|0|三月房租|;"
            "1|0|11|2|41|8|8|0|3|30.5000|0.0000|0||;1|0|12|2|41|8|8|0|3|20.0000|0.0000|0|利息|");
  // The refused line was sent and rolled back with its booking.
  EXPECT_EQ(Sent("SP_MONEY_WRITE_INOUT"), 4u);
}

// With no line saved the message speaks of a full failure instead of a partial one, and the form
// must stay open for correction.
TEST_F(MoneyOtherInOutTest, EveryLineRefusedSaysSoAndPaymentsBookExpense) {
  std::wstring message;
  Run("MoneyOutOtherOutWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_account", 2);
    Choose(w, L"#sel_type", 5);
    Name(w, L"物业公司");
    Line(Lines(w)[0], 21, L"8", L"拒付");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败,失败原因请查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_FALSE(Disabled(Find(w, L"#main_div")));
  });
  EXPECT_EQ(Rows("t_inout", "InOutType"), "") << "a refused booking is rolled back";
  std::string uses;
  // The refused booking leaves no row to inspect, so its values are taken from the statements the
  // server side received. Joined in order, they show 0.0000 in and 8.0000 out, with 6 as the
  // booking type where a receipt has 3.
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded)
      if (q.sql.find("SP_MONEY_WRITE_INOUT") != std::string::npos)
        for (const std::string& u : q.UseTexts()) uses += u + ";";
  // Item, counterpart kind and id, operator, operation type and id, other expense, in and out.
  EXPECT_NE(uses.find("=3:21;=3:5;=3:51;=3:8;=3:8;=3:0;=3:6;=1:0.0000;=1:8.0000;"), std::string::npos) << uses;
}

}  // namespace
}  // namespace qvtest
