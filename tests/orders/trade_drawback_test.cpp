// The compensation dialog over the dti test peer (SQLite): what one booking writes in
// each direction and state, the form's refusals, the frozen-order rule, the modes of
// one and of several orders, and a save that stops half-way.
#include <string>
#include <vector>

#include "tests/orders/trade_drawback_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the same dialog once per case and compares either everything one booking writes or the
// absence of any bill and record.
TEST_F(TradeDrawbackTest, OneBookingWritesBillRecordOrderValueProfitAndLog) {
  struct Case {
    const char* what;
    int tradeId;
    Form form;
    const wchar_t* message;  // what the dialog says
    // The result compared for a booked case; a refused one is only required not to end with 1.
    int result;
    // Written when booked: bill in/out, record, order value, profit ("999" kept).
    const char* in;
    const char* out;
    const char* record;
    const char* order;
    const char* profit;
  };
  // Order 31 goes from 51 to 51 - 10 = 41, and order 33 to 51 - 2.5 = 48.5. Order 32 keeps its
  // stored 999, so its profit is not worked out again in that state. The record and the order
  // carry opposite signs: paying out 10 gives -10 in the record and 10 on the order, and taking in
  // 10 gives the reverse.
  const Case cases[] = {
      {"seller pays 10 on a shipped order", 31, {}, L"订单补款成功!", 1, "0", "10", "-10", "10", "41"},
      {"buyer pays 10 on an order awaiting shipment", 32, {{701}, 5501, 1, L"10"}, L"订单补款成功!", 1, "10", "0",
       "10", "-10", "999"},
      {"a completed order gets its profit again", 33, {{701}, 5502, 0, L"2.5"}, L"订单补款成功!", 1, "0", "2.5",
       "-2.5", "2.5", "48.5"},
      {"zero written with decimals", 31, {{701}, 5501, 0, L"0.000"}, L"补款金额为0!", 0, nullptr, nullptr,
       nullptr, nullptr, nullptr},
      {"two points", 31, {{701}, 5501, 0, L"1.2.3"}, L"无效的补款金额!", 0, nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"a lone point", 31, {{701}, 5501, 0, L"."}, L"无效的补款金额!", 0, nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"no amount", 31, {{701}, 5501, 0, L""}, L"补款金额为空!", 0, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"no reason", 31, {{}, 5501, 0, L"10"}, L"退款原因为空!", 0, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"no account to choose", 31, {{701}, 0, 0, L"10"}, L"支出账户为空!", 0, nullptr, nullptr, nullptr, nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database and several use order 31, so the written rows, the order's
    // value and profit, and the account list are put back before each one.
    db_.Exec("delete from g_trade_drawback; delete from g_money_inout; delete from g_trade_log;"
             "update g_trade_tradelist set DrawbackValue = 0, TotalProfit = 999;"
             "delete from g_cfg_inoutaccountlist;"
             "insert into g_cfg_inoutaccountlist values(5501, '现金账户', 0, 2), (5502, '支付宝', 0, 1);");
    // The accounts must be gone before the dialog opens; only then does it have none to offer.
    if (c.form.account == 0) db_.Exec("delete from g_cfg_inoutaccountlist");
    std::vector<int> ids{c.tradeId};
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    const int result = RunDrawback(&ids, [&](htmlayout::CCoolWindow* w) {
      Fill(w, c.form);
      Click(w, L"#btn_save");
    });
    const std::string id = std::to_string(c.tradeId);
    if (!c.in) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(Q("select count(*) from g_money_inout"), "0");
      EXPECT_EQ(Q("select count(*) from g_trade_drawback"), "0");
      continue;
    }
    EXPECT_EQ(result, c.result);
    // For the first case this reads 0/10/6/1/2/3/2/7/31. Customer 3 and shop 2 come from the
    // order, item 7 from the replaced item lookup, and the last number is the order id.
    EXPECT_EQ(Q("select AmountIn || '/' || AmountOut || '/' || InOutType || '/' || OperationType || '/' || "
                "CustomerType || '/' || CustomerID || '/' || ShopID || '/' || ItemID || '/' || OperationID "
                "from g_money_inout"),
              std::string(c.in) + "/" + c.out + "/6/1/2/3/2/7/" + id);
    EXPECT_EQ(Q("select Summary from g_money_inout"), "原因:运费补偿 备注:");
    // The join needs no condition because each table holds a single row after the reset. The last
    // part is 1 only if the record carries the id of the bill just written, not merely some id.
    EXPECT_EQ(Q("select d.DrawBackValue || '/' || d.OperatorID || '/' || d.Reason || '/' || (d.InOutID = "
                "m.InOutID) from g_trade_drawback d join g_money_inout m where d.TradeID = " + id),
              std::string(c.record) + "/9/运费补偿/1");
    EXPECT_EQ(Q("select DrawbackValue from g_trade_tradelist where TradeID = " + id), c.order);
    EXPECT_EQ(Q("select TotalProfit from g_trade_tradelist where TradeID = " + id), c.profit);
    EXPECT_EQ(Q("select count(*) from g_trade_log where LogDetail = '订单补款' and TradeID = " + id), "1");
  }
}

// The reasons and the month are chosen by record id, but the table stores their texts, which would
// otherwise have to be looked up later.
TEST_F(TradeDrawbackTest, SeveralReasonsAndTheMonthAreStoredAsTheirCaptionsName) {
  std::vector<int> ids{31};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单补款成功!");
  Form f;
  f.reasons = {701, 702};
  f.month = 1901;
  f.remark = L"O'Brien; 50%";
  std::wstring caption;
  RunDrawback(&ids, [&](htmlayout::CCoolWindow* w) {
    Fill(w, f);
    // Read before the save, since a successful one closes the dialog and the caption goes with it.
    caption = Trim(GetElemText(Find(w, L"#sel_reason"), ":root > caption"));
    Click(w, L"#btn_save");
  });
  const std::wstring reason = qv::Utf8ToWide(Q("select Reason from g_trade_drawback"));
  EXPECT_EQ(reason, caption);
  // Equality with the caption would also hold for two empty texts, so both reasons are looked for
  // by name.
  EXPECT_NE(reason.find(L"运费补偿"), std::wstring::npos);
  EXPECT_NE(reason.find(L"质量问题"), std::wstring::npos);
  // The remark comes back with its quote, semicolon and percent sign untouched.
  EXPECT_EQ(Q("select DrawBackMonth || '|' || Remark from g_trade_drawback"), "2026年12月|O'Brien; 50%");
}

TEST_F(TradeDrawbackTest, FrozenOrdersStopTheSaveOnlyWhenTheSettingSaysSo) {
  db_.Exec("update g_trade_tradelist set bFreezed = 1 where TradeID = 33");
  std::vector<int> ids{31, 32, 33, 34};
  SetSys("sys_trade_drawback_needbFreezed", "1");
  // The login has to follow the change of the setting, because that is when the value is taken
  // over.
  LogIn(9, L"1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选订单已被冻结！");
  // One frozen order among four stops the whole save. The count below is zero, so not even the
  // three others are booked.
  EXPECT_NE(RunDrawback(&ids, [&](htmlayout::CCoolWindow* w) {
              Fill(w, {});
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Q("select count(*) from g_trade_drawback"), "0");

  // A single frozen order closes the dialog as it opens.
  std::vector<int> one{33};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单已被冻结!");
  // No step is handed over, as the dialog ends by itself with 2 before anybody could work in it.
  EXPECT_EQ(RunWindowModalByName("TradeDrawBackWindow", nullptr, &one, nullptr), 2);

  // Read once per login: the new value counts after the next one.
  SetSys("sys_trade_drawback_needbFreezed", "0");
  LogIn(9, L"1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单补款成功!");
  EXPECT_EQ(RunDrawback(&ids, [&](htmlayout::CCoolWindow* w) {
              Fill(w, {});
              Click(w, L"#btn_save");
            }),
            1);
  // The inner select sorts the ids first so that the joined text has a fixed order. Order 33 is in
  // it although it is still frozen.
  EXPECT_EQ(Q("select group_concat(TradeID) from (select TradeID from g_trade_drawback order by TradeID)"),
            "31,32,33,34");
}

TEST_F(TradeDrawbackTest, OneOrderShowsItsHistoryAndTotalSeveralHideThem) {
  // The order's total and the history row are written directly, with the opposite signs that a
  // booking would give them.
  db_.Exec("update g_trade_tradelist set DrawbackValue = 12.5 where TradeID = 31;"
           "insert into g_money_inout(InOutID, CurStatus, Summary) values(88, 1, '原因:运费补偿 备注:');"
           "insert into g_trade_drawback(TradeID, OperatorID, DrawBackValue, CreateTime, Reason, InOutID) "
           "values(31, 9, -12.5, '2026-01-02 08:00:00', '运费补偿', 88);");
  std::vector<int> one{31};
  RunDrawback(&one, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(qv::WideToUtf8(win::GetWindowTextW(w->hwnd())), "D31 订单补款");
    // Both figures are shown with the sign turned: the 12.5 on the order appears as -12.5, and the
    // -12.5 of the record as 12.5 in its row.
    EXPECT_EQ(Find(w, L"#sp_total_drawback").text(), L"-12.5");
    const element history = Find(w, L"#tb_drawback_list");
    const std::vector<element> rows = history.select_all(L"tr[data-InOutID]");
    // ASSERT, not EXPECT: the lines below read rows[0], which must not be touched when the list is
    // empty.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].get_attribute(L"data-InOutID", L""), L"88");
    EXPECT_EQ(rows[0].get_attribute(L"data-CurStatus", L""), L"1");
    EXPECT_EQ(rows[0].find_first(L"[field=DrawBackValue]").text(), L"12.5");
    EXPECT_TRUE(Find(w, L"[panel = history]").is_visible());
  });
  std::vector<int> two{31, 32};
  // With two orders there is no single history or total to show, so both are hidden.
  EXPECT_EQ(RunDrawback(&two,
                        [&](htmlayout::CCoolWindow* w) {
                          EXPECT_FALSE(Find(w, L"[panel = history]").is_visible());
                          EXPECT_FALSE(Find(w, L"#font_total").is_visible());
                          Click(w, L"#btn_cancel");
                          EXPECT_EQ(w->ModalResult, 2) << "取消 closes the dialog";
                        }),
            2);
  // Without a list, or with an empty one, the dialog ends at once.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互,请重新打开界面!");
  // A missing list and an empty one are told apart by their messages, but both end the dialog with
  // 2.
  EXPECT_EQ(RunWindowModalByName("TradeDrawBackWindow", nullptr, nullptr, nullptr), 2);
  std::vector<int> none;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的订单!");
  EXPECT_EQ(RunWindowModalByName("TradeDrawBackWindow", nullptr, &none, nullptr), 2);
}

// A bill refused on the third of five orders: the two booked leave the list and are
// named, a failure of the database on the fourth takes back that order only, and
// the last save books the rest without booking any order twice.
TEST_F(TradeDrawbackTest, ASaveStoppedHalfWayBooksOnlyTheRestNextTime) {
  std::vector<int> ids{31, 32, 33, 34, 35};
  db_.Exec("insert into refused_bills values(33, '账户不存在或已停用')");
  // Kept outside the step because the dialog and its list are gone once the modal call returns.
  std::vector<int> pendingAfterRefusal, pendingAfterFailure;
  const int result = RunDrawback(&ids, [&](htmlayout::CCoolWindow* w) {
    // The step receives the general window type; the cast is needed to reach PendingOrders.
    auto* dialog = dynamic_cast<CTradeDrawBackWindow*>(w);
    ASSERT_TRUE(dialog);
    Fill(w, {});
    // Orders are booked in the order of the list, so 31 and 32 are done when 33 is refused, and 34
    // and 35 have not been tried.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"账户不存在或已停用\n已补款的订单:D31,D32");
    Click(w, L"#btn_save");
    pendingAfterRefusal = dialog->PendingOrders();

    db_.Exec("delete from refused_bills");
    // Fails only the record insert whose first bound value names order 34. The check for bound
    // values comes before UseTexts()[0], which needs at least one.
    FailWhere([](const DtiRequest& r) {
      return r.sql.find("INSERT INTO g_trade_drawback") != std::string::npos && !r.uses.empty() &&
             r.UseTexts()[0] == "=3:34";
    });
    // Names only what this save has booked. D31 and D32 belong to the earlier one and are not told
    // again.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试\n已补款的订单:D33");
    Click(w, L"#btn_save");
    pendingAfterFailure = dialog->PendingOrders();

    // Lifted before the last save, or order 34 would stop it again.
    FailWhere(nullptr);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单补款成功!");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(pendingAfterRefusal, (std::vector<int>{33, 34, 35}));
  EXPECT_EQ(pendingAfterFailure, (std::vector<int>{34, 35}));
  EXPECT_EQ(result, 1);
  // The dialog takes booked orders off a list of its own, so the caller still holds all five ids.
  EXPECT_EQ(ids, (std::vector<int>{31, 32, 33, 34, 35})) << "the caller's list is the caller's";
  for (int id : ids) {
    const std::string t = std::to_string(id);
    SCOPED_TRACE(t);
    EXPECT_EQ(Q("select count(*) from g_trade_drawback where TradeID = " + t), "1");
    // Order 34 was tried twice. A single bill shows that nothing of the failed attempt was left
    // behind.
    EXPECT_EQ(Q("select count(*) from g_money_inout where OperationID = " + t), "1");
    // An order booked twice would stand at 20 here.
    EXPECT_EQ(Q("select DrawbackValue from g_trade_tradelist where TradeID = " + t), "10");
    EXPECT_EQ(Q("select count(*) from g_trade_log where TradeID = " + t), "1");
  }
}

}  // namespace
}  // namespace qvtest
