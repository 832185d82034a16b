// What the review desk tells after a review, and what its detail area shows once the
// order it shows has left the list.
#include <string>
#include <vector>

#include "tests/orders/trade_check_fixture.h"

namespace qvtest {
namespace {

using TradeCheckFeedbackTest = TradeCheckTest;

std::size_t DataRows(htmlayout::CCoolWindow* w, const wchar_t* list) {
  return Find(w, list).select_all(L":root > tr:not(.header)").size();
}

// (order shown in the details, orders reviewed, orders refused) -> what is said, and
// whether the details still show the order.
TEST_F(TradeCheckFeedbackTest, AReviewSaysWhatItDidAndDetailsFollowTheList) {
  const struct {
    const char* what;
    int shown;
    std::vector<int> checked, refused;
    const wchar_t* said;  // null: the refused-orders list instead of a message
    bool detailsKept;
  } cases[] = {
      {"the shown order reviewed with another", 101, {101, 103}, {}, L"审核完成, 共2条", false},
      {"another order reviewed", 101, {103}, {}, L"审核完成, 共1条", true},
      {"the shown order refused", 102, {102, 103}, {102}, nullptr, true},
      {"the shown order reviewed, another refused", 101, {101, 102}, {102}, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from sp_check_refusals");
    int pos = 0;
    for (int id : c.refused)
      db_.Exec("insert into sp_check_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) +
               ", 'JY0" + std::to_string(id) + "', '库存不足')");
    refusedRows_.clear();
    if (c.said) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.said);
    const std::wstring shownNo = L"JY0" + std::to_wstring(c.shown);
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, c.shown);
      ASSERT_EQ(GetCtrlText(w, "#edt_tradeno"), shownNo);
      const std::size_t goods = DataRows(w, L"#goods_list");
      for (const element& r : Find(w, L"#trade_list").select_all(L"tr[rec_id]")) {
        r.set_state(0, htmlayout::STATE_CHECKED);
        r.remove_attribute(L"check");
      }
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      htmlayout::input::Click(Find(w, L"#btn_trade_check"));
      qvview::Pump();
      EXPECT_EQ(refusedRows_.size(), c.refused.size());
      if (c.detailsKept) {
        EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), shownNo);
        EXPECT_EQ(DataRows(w, L"#goods_list"), goods);
        return;
      }
      for (const char* field : {"#edt_tradeno", "#edt_nickname", "#edt_sndto", "#edt_adr", "#edt_tradeno2",
                                "#customer_remark", "#remark", "#append_remark"})
        EXPECT_EQ(GetCtrlText(w, field), L"") << field;
      EXPECT_EQ(DataRows(w, L"#goods_list"), 0u);
      EXPECT_EQ(GetCtrlInt(w, "#span_tradeid", -1), 0);
      // the details come back with the next order clicked
      const std::vector<int> left = Ids(w);
      ASSERT_FALSE(left.empty());
      ClickRow(w, left.front());
      EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"JY0" + std::to_wstring(left.front()));
    });
  }
}

}  // namespace
}  // namespace qvtest
