// The advance money query and detail on the private MariaDB with the demo data
// (movements 32850-32856): the windows open over the views, their totals are the
// views' sums, and approving an advance bill writes the movement the query lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/money_utils/money_bills.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class MoneyPreOnServer : public PickerOnServer {
 protected:
  // at(0) throws when the query returns no row, so a missing movement ends the test there instead
  // of comparing as empty text.
  std::string One(const std::string& sql) { return Column(sql).at(0); }
  // Keeps the order of the rows on screen, which lets the caller read the topmost row as front().
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (const element& r : Find(w, L"#pre_list").select_all(L"tr[rec_id]"))
      ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  }
};

TEST_F(MoneyPreOnServer, EachWindowOpensOverItsViewWithTheViewsTotals) {
  const struct {
    const char* window;
    const char* view;
  } cases[] = {{"MoneyPreQueryWindow", "V_MoneyPreList"}, {"MoneyPreDetailWindow", "V_MoneyPreDetailList"}};
  for (const auto& c : cases) {
    std::wstring in, out;
    std::vector<int> ids;
    // The texts and ids are copied out while the window is open, because its elements can't be
    // read after CloseThroughFrame.
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      in = Find(w, L"#pre_money_in").text();
      out = Find(w, L"#pre_money_out").text();
      ids = Ids(w);
      CloseThroughFrame(w);
    });
    const std::string view = c.view;
    // A positive amount counts as received, and so does a zero unless the customer type is 1 or 3.
    // The second filter is the negation of this one, and its sum is negated because paid amounts
    // are stored below zero.
    EXPECT_EQ(decimal(qv::WideToUtf8(in)),
              decimal(One("SELECT IFNULL(SUM(PreMoney), 0) FROM " + view +
                          " WHERE PreMoney>0 OR (PreMoney=0 AND CustomerType NOT IN (1,3))")))
        << c.window;
    EXPECT_EQ(decimal(qv::WideToUtf8(out)),
              decimal(One("SELECT IFNULL(SUM(-PreMoney), 0) FROM " + view +
                          " WHERE NOT (PreMoney>0 OR (PreMoney=0 AND CustomerType NOT IN (1,3)))")))
        << c.window;
    // Stops here on an empty list, since front() on an empty vector is undefined.
    ASSERT_FALSE(ids.empty()) << c.window;
    EXPECT_EQ(std::to_string(ids.front()), One("SELECT MAX(RecID) FROM " + view)) << c.window;
  }
  // The demo's movements: a zero of a provider counts as paid.
  EXPECT_EQ(One("SELECT PreInOrOut FROM V_MoneyPreList WHERE RecID=32852"), "预付");
  EXPECT_EQ(One("SELECT CONCAT(PreType, '|', CustomerName) FROM V_MoneyPreDetailList WHERE RecID=32856"),
            "冲销应付|预付款供货商");
}

TEST_F(MoneyPreOnServer, ApprovingAnAdvanceBillWritesTheMovementWithTheBalanceAfterIt) {
  // 32202: the customer's advance of 200 awaiting check.
  const std::string balance = One("SELECT Balance FROM g_customer_customerlist WHERE CustomerID=32100");
  // Marks where the log ends before the approval. With an empty log it is 0, so RecID > 0 still
  // finds the new row.
  const std::string last = One("SELECT IFNULL(MAX(RecID), 0) FROM g_money_prelog");
  const MoneyUtils::MoneyResult r = MoneyUtils::CheckInOut(32202, 1);
  EXPECT_EQ(MoneyUtils::ResultCode(r), 0) << qv::WideToUtf8(MoneyUtils::ResultMsg(r));
  const std::string row = One(
      "SELECT CONCAT(PreInOrOut, '|', PreMoneyEx, '|', InOutID, '|', CustomerName, '|', Balance) FROM V_MoneyPreList "
      "WHERE RecID > " + last);
  // The movement carries the balance after the advance: a customer at 50 before would show
  // 250.0000 here.
  EXPECT_EQ(row, "预收|200.0000|32202|预存款老客户|" + (decimal(balance) + decimal("200")).ToString(4));
  // The cleanup puts back four things: the log, the customer's balance from the saved text, the
  // account by taking off the same 200, as its balance was not read before, and the bill's open
  // state.
  s_ << ("DELETE FROM g_money_prelog WHERE RecID > " + last);
  s_ << ("UPDATE g_customer_customerlist SET Balance=" + balance + " WHERE CustomerID=32100");
  s_ << "UPDATE g_cfg_inoutaccountlist SET Balance=Balance-200 WHERE AccountID=32100";
  s_ << "UPDATE g_money_inout SET CurStatus=0, ChkTime=NULL, ChkOperator='', Balance=0 WHERE InOutID=32202";
}

}  // namespace
}  // namespace qvtest
