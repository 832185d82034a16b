// The pre-order list over the dti test peer: detail tabs and their memo, goods
// pictures, transfer to review, stock detail, cancel, refund clearing and the
// activation time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/orders/pretrade_fixture.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;

// With the setting off, body carries nopic and the cell shows the file name as text. With it on,
// the cell holds exactly one picture and no text, so the name must not remain beside it.
TEST_F(PreTradeTest, PicturesFollowTheSettingAndEachGoodsCellHoldsOnePicture) {
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    SetShowPictures(on);
    OpenPre([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Find(w, L"body").get_attribute(L"nopic") != nullptr, on == 0);
      ClickRow(w, 201);
      const element goods = Find(w, L"#goods_list");
      const auto lines = goods.select_all(L"tr:not(.header)");
      // Stops the callback here if the count is wrong, since lines[0] is indexed below.
      ASSERT_EQ(lines.size(), 2u);
      for (const element& line : lines) {
        const element cell = line.find_first(L"[field='Picture']");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell.select_all(L"picture").size(), on ? 1u : 0u);
        if (on) {
          EXPECT_EQ(cell.text(), L"");
        }
      }
      if (!on) {
        EXPECT_EQ(lines[0].find_first(L"[field='Picture']").text(), L"sku_11.jpg");
      }
    });
  }
}

TEST_F(PreTradeTest, DetailTabsBindOncePerOrderAndAgainAfterTheListReloads) {
  OpenPre([&](htmlayout::CCoolWindow* w) {
    // The two SQL fragments tell the goods query from the stock query. Baselines are taken after
    // the window has opened, so statements sent by opening don't count.
    const std::size_t goods0 = Binds("ROW_NUMBER() OVER"), stock0 = Binds("w.WarehouseType IN (0,8)");
    ShowPreTab(w, L"tab_stock");  // no checked row: the panel changes, nothing binds
    EXPECT_EQ(Binds("w.WarehouseType IN (0,8)"), stock0);
    ClickRow(w, 201);
    EXPECT_EQ(Binds("w.WarehouseType IN (0,8)"), stock0 + 1);
    // Clicking a row loads just the visible panel; the goods query waits until its tab is shown.
    EXPECT_EQ(Binds("ROW_NUMBER() OVER"), goods0);
    ShowPreTab(w, L"tab_goods");
    EXPECT_EQ(Binds("ROW_NUMBER() OVER"), goods0 + 1);
    ShowPreTab(w, L"tab_stock");
    ClickRow(w, 201);
    EXPECT_EQ(Binds("w.WarehouseType IN (0,8)"), stock0 + 1);  // the memo names the order
    EXPECT_EQ(Find(w, L"#note_count").text(), L"3");
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"尽快发货");

    // Several checked: a tab switch follows the first checked row in list order.
    Row(w, 202).set_state(htmlayout::STATE_CHECKED);
    // Order 201 is still checked from the click, so three rows are checked now. The list runs 203,
    // 202, 201, which is why the note tab takes 203 and not the order clicked last.
    Row(w, 203).set_state(htmlayout::STATE_CHECKED);
    ShowPreTab(w, L"tab_note");
    EXPECT_EQ(Find(w, L"#trade_notelist").get_attribute_int(L"rec_id", 0), 203);

    // The list's own refresh empties the rows and the memo: the same order binds again.
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    // The refresh left no checked row, so this switch binds nothing. The click on 201 then makes
    // the second stock query since the baseline, giving stock0 + 2.
    ShowPreTab(w, L"tab_stock");
    ClickRow(w, 201);
    EXPECT_EQ(Binds("w.WarehouseType IN (0,8)"), stock0 + 2);
  });
}

// The message takes its failure count from the pass count, while the rows that stay follow the
// refusal rows. In the last case 2 of 3 pass but no refusal is returned: the message says 1
// failed, the report opens with no rows, and all three orders leave the list.
TEST_F(PreTradeTest, TransferReportsRefusalsAndRemovesOnlyTheMovedRows) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> refused;
    int pass;
    bool list;
    std::vector<int> left;
  } cases[] = {
      {"all pass", {}, 3, false, {}},
      {"one refused", {{202, "FC0202"}}, 2, true, {202}},
      {"count differs without rows", {}, 2, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports pile up across cases, so they are emptied before the per-case count.
    reports_.clear();
    Refuse(c.refused, c.pass);
    OpenPre([&](htmlayout::CCoolWindow* w) {
      Check(w, {201, 202, 203});
      // The expected box is queued before the click, because the click is what raises it.
      boxes_.ExpectMessageBox(win::IDOK)
          .Text(L"共审核3个\n成功转入审核" + std::to_wstring(c.pass) + L"个\n失败" + std::to_wstring(3 - c.pass) + L"个");
      in::Click(Find(w, L"#btn_submit"));
      qvview::Pump();
      // Ids were checked as 201, 202, 203 but are sent in the order the list shows them.
      EXPECT_EQ(LastValues("SP_PRETRADES_TO_CHK").at(0), "203,202,201");  // list order
      EXPECT_EQ(reports_.size(), c.list ? 1u : 0u);
      if (c.list) {
        EXPECT_EQ(reports_[0].Rows.size(), c.refused.size());
      }
      std::vector<int> left;
      for (int id : {201, 202, 203})
        if (Row(w, id)) left.push_back(id);
      EXPECT_EQ(left, c.left);
    });
  }
}

// Answering no must stop before the procedure call and leave the rows in place.
TEST_F(PreTradeTest, AForcedTransferAnsweredNoSendsNothing) {
  OpenPre([&](htmlayout::CCoolWindow* w) {
    Check(w, {201, 202});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定将选中的2个订单强制转入审核?");
    ClickMenu(w, L"#mun_trade_forcechk");
    EXPECT_TRUE(Sent("SP_PRETRADES_TO_CHK").empty());
    EXPECT_TRUE(Row(w, 201));
  });
}

TEST_F(PreTradeTest, StockDetailShowsElevenColumnsAndNoClaimWithTheSettingOff) {
  OpenPre([&](htmlayout::CCoolWindow* w) {
    Check(w, {201});
    ClickMenu(w, L"#mnu_goodsstatus");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(SplitErrorListLine(reports_[0].Header).size(), 11u);
    ASSERT_EQ(reports_[0].Rows.size(), 2u);
    // Ten separators end the row, so its eleventh column is empty, matching the eleven header
    // columns. The stock figures 20, 3, 2 and 5 are those of warehouse 1; warehouse 2 holds 4 and
    // must not be added in.
    EXPECT_EQ(reports_[0].Rows[0], L"G1***保温杯***S1***蓝***2.00***20.00***3.00***2.00***0.00***5.00***");
    EXPECT_TRUE(Sent("NewPayTime").empty());
  });
}

// Exactly 4000 characters are accepted and 4001 refused. Both passes select 571 orders, so the
// confirmation text is the same and just the id length differs.
TEST_F(PreTradeTest, CancelChecksTheIdLengthAfterYesAndBeforeTheReason) {
  // 567 six-digit and 4 seven-digit ids joined by "," make 4000 characters; one
  // six-digit id swapped for a fifth seven-digit one makes 4001.
  std::string rows;
  for (int id = 100001; id <= 100567; ++id) rows += (rows.empty() ? "" : ",") + ("(" + std::to_string(id) + ", 1)");
  for (int id = 1000001; id <= 1000005; ++id) rows += ",(" + std::to_string(id) + ", 1)";
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeStatus) values" + rows);
  StandInWindows reason;
  int asked = 0;
  // Stands in for the reason window: it counts its openings and writes the reason into the
  // caller's JSON object.
  reason.Register("TradeCancelReasonWindow", 1, [&](const StandInRun&, void* param) {
    ++asked;
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
  });
  for (const bool tooLong : {false, true}) {
    SCOPED_TRACE(tooLong);
    asked = 0;
    // Sent statements carry over between the two passes, so the call count is compared with this
    // starting value.
    const std::size_t calls = Sent("SP_CANCEL_TRADES").size();
    OpenPre([&](htmlayout::CCoolWindow* w) {
      // The page must be large enough to show all the inserted orders at once, as rows are looked
      // up by id in the list.
      in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000));
      qvview::Pump();
      // The long pass skips 100001 and adds 1000005, one character more: 566 × 6 + 5 × 7 + 570
      // commas = 4001.
      for (int id = tooLong ? 100002 : 100001; id <= 100567; ++id) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      for (int id = 1000001; id <= (tooLong ? 1000005 : 1000004); ++id) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的571个订单吗？");
      if (tooLong) boxes_.ExpectMessageBox(win::IDOK).Text(L"一次所选订单过多，请重新选择");
      ClickMenu(w, L"#mun_trade_cancel");
    });
    // The length refusal comes before the reason window, so the user isn't asked for a reason that
    // would be dropped.
    EXPECT_EQ(asked, tooLong ? 0 : 1);
    EXPECT_EQ(Sent("SP_CANCEL_TRADES").size(), calls + (tooLong ? 0u : 1u));
  }
}

// The refusal of 202 stays in force for both cancels. Alone, it is listed as refused and keeps its
// row; together with 201, the accepted order leaves and 202 still stays.
TEST_F(PreTradeTest, CancelOfOneRefusedKeepsTheRowAndOthersLeave) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
  });
  Refuse({{202, "FC0202"}});
  OpenPre([&](htmlayout::CCoolWindow* w) {
    Check(w, {202});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的1个订单吗？");
    ClickMenu(w, L"#mun_trade_cancel");
    ASSERT_EQ(invalid_.size(), 1u);
    EXPECT_EQ(invalid_[0].first, L"取消未成功订单");
    EXPECT_TRUE(Row(w, 202));
    // Clears the check left from the first cancel before the second selection is made.
    Row(w, 202).set_state(0, htmlayout::STATE_CHECKED);
    Check(w, {201, 202});
    boxes_.ExpectMessageBox(win::IDYES);
    ClickMenu(w, L"#mun_trade_cancel");
    EXPECT_FALSE(Row(w, 201));
    EXPECT_TRUE(Row(w, 202));
  });
}

// One refused order or a failed log insert must leave both refund marks at 1. With 205 refused,
// 204 is editable yet also keeps its mark, so the result is "1,1" and not "0,1".
TEST_F(PreTradeTest, RefundClearingIsAllOrNothing) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> refused;
    bool failLog;
    std::string after;
  } cases[] = {
      {"all editable", {}, false, "0,0"},
      {"one refused", {{205, "PR0205"}}, false, "1,1"},
      {"log insert fails", {}, true, "1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case clears the marks, so they are set again for each case.
    db_.Exec("update g_trade_tradelist set RefundStatus = 1 where TradeID in (204, 205)");
    Refuse(c.refused);
    invalid_.clear();
    if (c.failLog) FailCalls("INSERT INTO g_trade_log");
    OpenPre([&](htmlayout::CCoolWindow* w) {
      Check(w, {201, 202, 203, 204, 205});
      boxes_.ExpectMessageBox(win::IDYES);
      // A failed write adds a failure box after the confirmation. A refusal shows the list of
      // invalid orders instead.
      if (c.failLog) boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败");
      ClickMenu(w, L"#mnu_clear_refund");
    });
    EXPECT_EQ(DbText("select group_concat(RefundStatus) from (select RefundStatus from g_trade_tradelist where "
                     "TradeID in (204, 205) order by TradeID)"),
              c.after);
    EXPECT_EQ(invalid_.size(), c.refused.empty() ? 0u : 1u);
    // Lifts the injected failure so it can't reach later statements.
    FailWhere(nullptr);
  }
}

// Input has to be a date as a whole: text following a valid date refuses it before any UPDATE is
// sent. The all-zero date is accepted and stored as typed.
TEST_F(PreTradeTest, ActivationTimeIsParsedAndBound) {
  struct Case {
    const wchar_t* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {L"2026-11-11", "2026-11-11"},
      {L"2026-11-11' OR '1'='1", nullptr},
      {L"0000-00-00", "0000-00-00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    StandInWindows prompt;
    prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
      static_cast<json::value*>(param)->set_item("feedback", json::value(c.typed));
    });
    // The marker 'x' differs from every typed value and from the empty start value of order 202,
    // so an untouched row can be told from a written one.
    db_.Exec("update g_trade_extend set activatetime = 'x'");
    const std::size_t updates = Binds("UPDATE g_trade_extend");
    OpenPre([&](htmlayout::CCoolWindow* w) {
      Check(w, {202});
      boxes_.ExpectMessageBox(win::IDOK).Text(c.stored ? L"操作成功" : L"时间格式不正确!");
      in::Click(Find(w, L"#btn_modify_activatetime"));
      qvview::Pump();
    });
    EXPECT_EQ(Binds("UPDATE g_trade_extend"), updates + (c.stored ? 1u : 0u));
    EXPECT_EQ(DbText("select activatetime from g_trade_extend where TradeID = 202"), c.stored ? c.stored : "x");
  }
}

}  // namespace
}  // namespace qvtest
