// Order compensation on the private MariaDB with the demo data (orders 15501-15506,
// compensations 15501-15504), logged in as admin: a booking on two orders through the
// real money procedure, the query listing it with its sums, the templates filled by
// the server and a write-off the money procedure refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The fixture notes the highest ids in three tables before a test and afterwards deletes what lies
// above them, so a booking through the real procedure leaves no rows behind. Tests drive the
// windows through Run with a callback, then read the tables with Column to compare what the server
// stored. A message box has to be announced in boxes_ before the click that raises it.
class TradeDrawbackOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // IFNULL gives 0 for an empty table, so std::stoi in the teardown and the tests has a number
    // to parse.
    lastRec_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_drawback").at(0);
    lastBill_ = Column("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout").at(0);
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
  }
  void TearDown() override {
    // What the test booked goes again, so the demo stays as written.
    ExecuteWithValues(s_, "DELETE FROM g_trade_drawback WHERE RecID > ?", {std::stoi(lastRec_)});
    ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE InOutID > ?", {std::stoi(lastBill_)});
    // Limited to the demo orders as well as to newer ids, so log lines written for other orders
    // stay.
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > ? AND TradeID BETWEEN 15501 AND 15530",
                      {std::stoi(lastLog_)});
    // The booking updates these two orders in place, so no id mark can undo it. The values are
    // fixed copies of the demo data and must change together with it.
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET DrawbackValue=0, TotalProfit=74 WHERE TradeID=15501");
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET DrawbackValue=0, TotalProfit=29 WHERE TradeID=15505");
    PickerOnServer::TearDown();
  }
  // Ticks one option of a multiple choice box. The first click opens the list, the option is
  // looked up by its value and clicked, and Escape closes the list so that it does not cover the
  // next control.
  static void Tick(htmlayout::CCoolWindow* w, const wchar_t* selector, int id) {
    const element box = Find(w, selector);
    ASSERT_TRUE(box);
    EXPECT_TRUE(in::Click(box));
    qvview::Pump();
    const element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
    ASSERT_TRUE(o) << id;
    EXPECT_TRUE(in::Click(o));
    in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }
  std::string lastRec_, lastBill_, lastLog_;
};

TEST_F(TradeDrawbackOnServer, ABookingOnTwoOrdersLeavesBillsRecordsAndLogsThatTheQueryLists) {
  // Run gets the address of this vector, so it has to live until Run returns.
  std::vector<int> ids{15501, 15505};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单补款成功!");
  const int result = Run("TradeDrawBackWindow", &ids, [&](htmlayout::CCoolWindow* w) {
    // 15501 here and 15505 for the month are option values, not the orders of the same number. The
    // reason comes back as ItemID 15501 on both bills, the month as the text 2026年12月 in both
    // records.
    Tick(w, L"#sel_reason", 15501);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(5501)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_month"), json::value(15505)));
    // With choice 0 the 10 is expected as AmountOut, with AmountIn at 0.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_money_changed"), json::value(0)));
    in::SetEditValue(Find(w, L"#edt_backvalue"), L"10");
    // The quote and the percent sign must reach Summary and Remark unchanged, which the queries
    // below compare literally.
    in::SetEditValue(Find(w, L"#edt_remark"), L"O'Brien 50%");
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  });
  EXPECT_EQ(result, 1);
  // One bill per order, found by OperationID, and each carries the full 10: the amount is not
  // split over the two orders.
  EXPECT_EQ(Column("SELECT CONCAT(OperationID, ':', AmountIn, ':', AmountOut, ':', InOutType, ':', ItemID, ':', "
                   "CurStatus, ':', Summary) FROM g_money_inout WHERE InOutID > ? ORDER BY InOutID",
                   {std::stoi(lastBill_)}),
            (std::vector<std::string>{"15501:0.0000:10.0000:6:15501:0:原因:运费补偿 备注:O'Brien 50%",
                                      "15505:0.0000:10.0000:6:15501:0:原因:运费补偿 备注:O'Brien 50%"}));
  // The join runs over InOutID, so a record not tied to its bill would drop out and fail the
  // comparison. The record holds the amount as -10, while the order itself shows 10.
  EXPECT_EQ(Column("SELECT CONCAT(d.TradeID, ':', d.DrawBackValue, ':', d.DrawBackMonth, ':', d.Remark, ':', "
                   "d.OperatorID) FROM g_trade_drawback d JOIN g_money_inout m ON m.InOutID = d.InOutID "
                   "WHERE d.RecID > ? ORDER BY d.RecID",
                   {std::stoi(lastRec_)}),
            (std::vector<std::string>{"15501:-10.0000:2026年12月:O'Brien 50%:1",
                                      "15505:-10.0000:2026年12月:O'Brien 50%:1"}));
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', DrawbackValue, ':', TotalProfit) FROM g_trade_tradelist "
                   "WHERE TradeID IN (15501, 15505) ORDER BY TradeID"),
            (std::vector<std::string>{"15501:10.0000:74.0000", "15505:10.0000:29.0000"}))
      << "orders awaiting shipment keep their profit";
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE RecID > ? AND LogDetail = '订单补款' AND TradeID IN "
                   "(15501, 15505)",
                   {std::stoi(lastLog_)})
                .at(0),
            "2");

  // The query opens on today's compensations: the demo's three and the two new ones.
  const std::string waiting =
      Column("SELECT SUM(ABS(d.DrawBackValue)) FROM g_trade_drawback d JOIN g_money_inout m ON m.InOutID = "
             "d.InOutID WHERE m.CurStatus = 0 AND DATE(m.CreateTime) = CURDATE()")
          .at(0);
  // Bills in status 2 or 4 are left out here, while the sum above takes status 0 alone. ABS is
  // needed because the records are signed: a booking stored as -10 counts as 10.
  const std::string valid =
      Column("SELECT SUM(ABS(d.DrawBackValue)) FROM g_trade_drawback d JOIN g_money_inout m ON m.InOutID = "
             "d.InOutID WHERE m.CurStatus NOT IN (2, 4) AND DATE(m.CreateTime) = CURDATE()")
          .at(0);
  // The two new bookings of 10 and the waiting 12.5 of record 15501 make 32.5. It is a lower
  // bound, so further waiting bills of today do no harm.
  EXPECT_GE(std::stod(waiting), 32.5);
  Run("TradeDrawbackQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    std::vector<int> ours;
    for (const element& r : Find(w, L"#tb_list").select_all(L":root > tr[rec_id]")) {
      const int id = r.get_attribute_int(L"rec_id", 0);
      // New records get ids the test cannot foresee, so each is entered as 0. This check must come
      // before the range check, because a new id such as 15505 would also lie between 15501 and
      // 15530.
      if (id > std::stoi(lastRec_))
        ours.push_back(0);
      else if (id >= 15501 && id <= 15530)
        ours.push_back(id);
    }
    std::sort(ours.begin(), ours.end());
    // Sorting puts the two zeros first. Record 15504 must not appear in the list.
    EXPECT_EQ(ours, (std::vector<int>{0, 0, 15501, 15502, 15503}));
    // The window shows its sums as text with four decimals, so the database value is brought to
    // the same form before comparing.
    EXPECT_EQ(qv::WideToUtf8(Find(w, L"#nocheck_money_count").text()), decimal(waiting).ToString(4));
    EXPECT_EQ(qv::WideToUtf8(Find(w, L"#money_count").text()), decimal(valid).ToString(4));
    const element row = Find(w, L"#tb_list > tr[rec_id=\"15501\"]");
    ASSERT_TRUE(row);
    EXPECT_EQ(row.find_first(L"[field=DrawbackValue]").text(), L"12.5");
    EXPECT_EQ(row.find_first(L"[field=AccountName]").text(), L"现金账户");
    EXPECT_EQ(row.find_first(L"[field=CurStatus]").text(), L"待审核");

    // A reason and a remark with their own characters, bound.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_reason"), json::value(15501)));
    // The stored remark is O'Brien 50%, so two hits mean that the underscore works as a wildcard
    // for the 0. Taken literally, the text would match neither record.
    in::SetEditValue(Find(w, L"#edt_remark"), L"O'Brien 5_%");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#tb_list").select_all(L":root > tr[rec_id]").size(), 2u);
    // Two bookings of 10 are left by the filter, so the sum drops to 20.
    EXPECT_EQ(Find(w, L"#money_count").text(), L"20.0000");
  });
}

TEST_F(TradeDrawbackOnServer, TheServerFillsTemplatesAndRefusesASecondWriteOff) {
  EXPECT_EQ(Column("SELECT FN_RULE_READ(15502, 15501)").at(0), "订单QVB202615502的客户zhou tuikuan催件，收件人周退款");
  // For order id 999999 the placeholders are expected to stay in the text as written, instead of
  // turning into empty strings or making the whole result null.
  EXPECT_EQ(Column("SELECT FN_RULE_READ(999999, 15502)").at(0), "订单{TradeNO}少发货品，收件人{SndTo}");
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A start date far in the past keeps the age of the order from hiding it in the search.
    SetCtrlText(w, "#time_limit", L"2000-01-01");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(1)));
    in::TypeText(Find(w, L"#search_content"), L"QVB202615506");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    const element order = Find(w, L"#trade_list > tr[rec_id=\"15506\"]");
    ASSERT_TRUE(order);
    EXPECT_TRUE(in::Click(order));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_drawback_history]")));
    qvview::Pump();
    const element bill = Find(w, L"#tb_drawback_list tr[data-InOutID=\"15504\"]");
    ASSERT_TRUE(bill);
    // The row is marked directly by its state, because the menu command works on the selected
    // bill.
    bill.set_state(htmlayout::STATE_CHECKED);
    EXPECT_EQ(bill.get_attribute(L"data-CurStatus", L""), L"3");
    const element item = Find(w, L"#menu_drawback_cancel");
    // The menu is opened on the bill's row first, so the click on its item further down happens in
    // an open popup that belongs to that row.
    item.parent().show_popup(bill);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否确定要核销选中的补款单");
    // Queued before the click on the menu item, because the task has to run while that click is
    // being handled. By then the active window must be the one with the input field, since its
    // user data is cast to a window pointer without a type check.
    PostGuiTask([] {
      auto* p = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      ASSERT_TRUE(p);
      in::SetEditValue(Find(p, L"#input_text"), L"再次核销");
      in::Click(Find(p, L"#btn_save"));
    });
    // The boxes are announced in the order they come: the question first, then, after the text is
    // saved, the refusal.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"收支单已取消或已核销");
    EXPECT_TRUE(in::Click(item));
    qvview::Pump();
  });
  // Status 3 and the old summary must both survive: the text 再次核销 typed above may not be appended.
  // The log count below shows that the refused attempt is not recorded either.
  EXPECT_EQ(Column("SELECT CONCAT(CurStatus, ':', Summary) FROM g_money_inout WHERE InOutID = 15504").at(0),
            "3:原因:运费补偿 备注:;重复补款");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_log WHERE BillID = '15504'").at(0), "0");
}

}  // namespace
}  // namespace qvtest
