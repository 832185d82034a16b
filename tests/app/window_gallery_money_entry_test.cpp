// The money entry forms on the gallery's screen, each opened from 账款管理 as a new user
// would: every tab within the rules, and two receipt lines typed and saved for the demo
// customer waiting in the check list.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Types into the money forms through real clicks and keys, saves, and compares the booked rows
// with the server's tables. Tests that save read the highest ids first, wait for the save button
// to read 新建, check the rows above those ids and then delete them; the transfer also moves account
// balances, which are written back. Pickers run as modal dialogs, so their callbacks are
// registered before the click that opens them and must leave the dialog closed. The first and last
// tests only open forms or choose a name and leave no rows to remove.
class WindowGalleryMoneyEntry : public WindowGallery {};

TEST_F(WindowGalleryMoneyEntry, EveryFormOpensFromTheMoneyMenuWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  struct Item {
    const wchar_t* path;
    const char* name;
  } items[] = {
      {L"#li_money #li_money_in #li_m_li_money_in_otherin", "MoneyInOtherInWindow"},
      {L"#li_money #li_money_in #li_m_li_money_in_prein", "MoneyInPreInWindow"},
      {L"#li_money #li_money_out #li_m_li_money_out_otherout", "MoneyOutOtherOutWindow"},
      {L"#li_money #li_money_out #li_m_li_money_out_prepay", "MoneyOutPrePayWindow"},
      {L"#li_money #li_money_inout #li_m_li_money_inout_transfer", "MoneyInOutTransferWindow"},
      {L"#li_money #li_money_due #li_m_li_money_due_init", "MoneyDueInitWindow"},
  };
  // A form that does not open ends the test, while an empty operator or a broken rule is recorded
  // and the next form is still tried.
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    CBaseWindow* tab = OpenTabWithData(main, item.path, item.name);
    ASSERT_NE(tab, nullptr);
    const win::HWND h = tab->hwnd();
    // Checks that the form has filled in the operator by itself, since no step here chooses one.
    EXPECT_FALSE(GetCtrlText(tab, "#sel_operator > caption").empty()) << "the user is a 经办人";
    for (const std::string& b : ViewRules(h, item.name)) ADD_FAILURE() << b;
  }
}

TEST_F(WindowGalleryMoneyEntry, TwoReceiptLinesTypedAndSavedWaitForTheirCheck) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // Rows with a higher InOutID are taken as this test's own, both in the comparison and in the
  // clean-up.
  const std::string before = ServerText("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenTabWithData(main, L"#li_money #li_money_in #li_m_li_money_in_otherin", "MoneyInOtherInWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_account"), json::value(32100)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_type"), json::value(2)));
  qvview::Pump();
  // Picked with the customer chooser, found by net name (the drop-down holds only the
  // newest customers): the customer's pre-deposit shows beside the name.
  bool picked = false;
  // Looked for on each turn of the loop: under load the click can open the chooser
  // before a step that waits for it has begun, and a chooser nobody closes would hang.
  qvtest::WhenWindowOpens("CrmCustomerListWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    // Sets which field the search looks in before the name is typed; the id of the row found is
    // then checked by the rec_id lookup below.
    EXPECT_TRUE(htmlayout::input::ChooseOption(box->root().find_first(L"#search_cause"), json::value(1)));
    EXPECT_TRUE(ClickAt(box->hwnd(), box->root().find_first(L"#search_item")));
    EXPECT_TRUE(htmlayout::input::TypeText(box->root().find_first(L"#search_item"), L"预存款老客户"));
    EXPECT_TRUE(ClickAt(box->hwnd(), box->root().find_first(L"#btn_search")));
    WaitForData(box->hwnd(), box->root());
    for (const std::string& b : ViewRules(box->hwnd(), "CrmCustomerListWindow-found")) ADD_FAILURE() << b;
    // Looked up by id, so a different customer who also matches the search is not picked by
    // mistake.
    const element row = box->root().find_first(L"#customer_list > tr[rec_id='32100']");
    if (row) {
      htmlayout::input::DoubleClick(row);
      qvview::Pump();
      picked = true;
    }
    // A double click that worked has already closed the dialog or set its result. Where neither
    // happened, for example because the row was not found, the close is posted so that the modal
    // loop ends and the test fails on the caption instead of hanging.
    if (win::IsWindow(box->hwnd()) && box->ModalResult == -1)
      win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(ClickAt(h, tab->root().find_first(L"#btn_add")));
  // The chooser runs from tasks handled in this loop or in the click before it, so the caption is
  // polled and queued tasks are run on each turn.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return GetCtrlText(tab, "#sel_customer > caption") == L"预存款老客户";
      },
      kWait))
      << "picked " << picked;
  EXPECT_EQ(GetCtrlText(tab, "#sel_customer > caption"), L"预存款老客户");
  // The pre-deposit is filled in from the picked customer, so it shows that the form took the
  // customer itself and not just the name.
  EXPECT_NE(tab->root().find_first(L"#sp_premoney").text().find(L"100.0000"), std::wstring::npos);
  for (const std::string& b : ViewRules(h, "MoneyInOtherInWindow-predeposit")) ADD_FAILURE() << b;
  // The form offers blank lines from the start. Two are needed, and the assertion guards the
  // indexing in the loop below.
  const auto rows = tab->root().select_all(L"#tb_list tr:not(.header)");
  ASSERT_GE(rows.size(), 2u);
  const wchar_t* amounts[] = {L"15", L"20.5"};
  for (int i = 0; i < 2; ++i) {
    // Each line needs its own item type as well as an amount; the click then puts the focus in the
    // money cell before the keys are typed.
    EXPECT_TRUE(htmlayout::input::ChooseOption(rows[i].find_first(L"[data='itemtype']"), json::value(32100)));
    EXPECT_TRUE(ClickAt(h, rows[i].find_first(L"[data='money']")));
    EXPECT_TRUE(htmlayout::input::TypeText(rows[i].find_first(L"[data='money']"), amounts[i]));
  }
  qvview::Pump();
  // 15 + 20.5 = 35.5, shown with four decimals. The total is read before saving, so it comes from
  // the form's own sum.
  EXPECT_EQ(GetCtrlText(tab, "#sp_money_total"), L"35.5000");
  EXPECT_TRUE(ClickAt(h, tab->root().find_first(L"#btn_save")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return tab->root().find_first(L"#btn_save").text() == L"新建";
      },
      kWait));
  for (const std::string& b : ViewRules(h, "MoneyInOtherInWindow-saved")) ADD_FAILURE() << b;
  // Each typed line becomes a row of its own for customer 32100, in the order typed, with
  // CurStatus still 0.
  EXPECT_EQ(
      ServerText(
          "SELECT GROUP_CONCAT(CONCAT(CustomerID, ':', AmountIn, ':', CurStatus) ORDER BY InOutID) FROM "
          "g_money_inout WHERE InOutID > " +
          before),
      "32100:15.0000:0,32100:20.5000:0");
  // Removes the two receipts, so that the demo customer's records are the same for the tests that
  // follow.
  ServerText("DELETE FROM g_money_inout WHERE InOutID > " + before);
}

// 付预付款 on the demo purchase order picked from the order picker: the second advance
// on it is asked about, Yes books it; then a transfer and two opening lines.
TEST_F(WindowGalleryMoneyEntry, AnAdvanceOnTheDemoOrderATransferAndOpeningLines) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // Three things are remembered, since this test writes to two tables and changes account
  // balances: the last movement, the last due and the balances of the transfer's two accounts.
  const std::string inout = ServerText("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
  const std::string due = ServerText("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due");
  // Ordered by AccountID, so the text reads as the balance of 5501, a comma, then that of 32100.
  // The restoring step at the end depends on this order.
  const std::string balances = ServerText(
      "SELECT GROUP_CONCAT(Balance ORDER BY AccountID) FROM g_cfg_inoutaccountlist WHERE AccountID IN "
      "(5501, 32100)");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Pumps after each choice, so that what the form changes in answer to one is in place before the
  // next. A failed choice is reported with its selector.
  const auto choose = [](CBaseWindow* w, const wchar_t* sel, int v) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(sel), json::value(v)))
        << qv::WideToUtf8(sel);
    qvview::Pump();
  };
  // Returns false on a timeout and leaves it to the caller to report, so the failure names the
  // form being saved.
  const auto waitLocked = [](CBaseWindow* w) {
    return qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return w->root().find_first(L"#btn_save").text() == L"新建";
        },
        kWait);
  };

  CBaseWindow* pay =
      OpenTabWithData(main, L"#li_money #li_money_out #li_m_li_money_out_prepay", "MoneyOutPrePayWindow");
  ASSERT_NE(pay, nullptr);
  pay->root().find_first(L"#sel_customer > caption").set_text(L"预付款供货商");
  choose(pay, L"#sel_account", 32100);
  choose(pay, L"#sel_itemtype", 32103);
  EXPECT_TRUE(htmlayout::input::TypeText(pay->root().find_first(L"#edt_money_total"), L"60"));
  // Chosen before the order button is used. This is the list's own value; the row saved from it
  // carries OperationType 16, as the comparison at the end shows.
  choose(pay, L"#sel_operationtype", 1);
  bool picked = false;
  // Registered before the click on the order button, since the picker may open while that click is
  // still being handled.
  qvtest::WhenWindowOpens("PurchaseOrderSelectWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='32100']");
    if (row) {
      htmlayout::input::DoubleClick(row);
      qvview::Pump();
      picked = true;
    }
    // Posted rather than sent, so the close is handled after this callback has returned. It keeps
    // the picker from staying open when the order is not listed.
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(ClickAt(pay->hwnd(), pay->root().find_first(L"#btn_select_order")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        // The order's number in the form, not the flag, is the proof that the picker's choice was
        // taken; the flag only helps to read a failure.
        return GetCtrlText(pay, "#edt_operationno") == L"CG2026120032100";
      },
      kWait))
      << "picked " << picked;
  // Set just before saving because the answers are used in order: Yes to the question about a
  // second advance, then OK to the notice of success. With No in first place the advance would not
  // be booked.
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(ClickAt(pay->hwnd(), pay->root().find_first(L"#btn_save")));
  EXPECT_TRUE(waitLocked(pay));
  // Guards the step back by two from the end on the next line. Only the last two boxes are
  // compared, so earlier ones do not matter here.
  ASSERT_GE(boxes_.boxes.size(), 2u);
  EXPECT_EQ(std::vector<std::wstring>(boxes_.boxes.end() - 2, boxes_.boxes.end()),
            (std::vector<std::wstring>{L"该单据已经存在预收款单，是否继续新建？", L"建预付款单成功!"}));
  for (const std::string& b : ViewRules(pay->hwnd(), "MoneyOutPrePayWindow-saved")) ADD_FAILURE() << b;

  CBaseWindow* move = OpenTabWithData(main, L"#li_money #li_money_inout #li_m_li_money_inout_transfer",
                                      "MoneyInOutTransferWindow");
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(ClickAt(move->hwnd(), move->root().find_first(L"#edt_money")));
  EXPECT_TRUE(htmlayout::input::TypeText(move->root().find_first(L"#edt_money"), L"50"));
  // Money goes from 32100 to 5501, the two accounts whose balances were remembered above.
  choose(move, L"#sel_account_out", 32100);
  choose(move, L"#sel_account_in", 5501);
  EXPECT_TRUE(ClickAt(move->hwnd(), move->root().find_first(L"#btn_save")));
  // Waiting here also fixes the order of ids: both transfer rows are booked after the advance,
  // which the comparison below relies on.
  EXPECT_TRUE(waitLocked(move));

  CBaseWindow* init =
      OpenTabWithData(main, L"#li_money #li_money_due #li_m_li_money_due_init", "MoneyDueInitWindow");
  ASSERT_NE(init, nullptr);
  init->root().find_first(L"#sel_customer > caption").set_text(L"预付款供货商");
  // The opening lines are typed into the first two rows, so fewer than two would make the indexing
  // below invalid.
  const auto rows = init->root().select_all(L"#tb_list tr:not(.header)");
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(ClickAt(init->hwnd(), rows[0].find_first(L"input.money")));
  EXPECT_TRUE(htmlayout::input::TypeText(rows[0].find_first(L"input.money"), L"100"));
  EXPECT_TRUE(htmlayout::input::TypeText(rows[1].find_first(L"input.money"), L"30"));
  EXPECT_TRUE(ClickAt(init->hwnd(), init->root().find_first(L"#btn_save")));
  EXPECT_TRUE(waitLocked(init));
  for (const std::string& b : ViewRules(init->hwnd(), "MoneyDueInitWindow-saved")) ADD_FAILURE() << b;

  // The advance gives one row and the transfer two, each transfer row holding the other's id. If
  // they got 901 and 902, the paying row reads 6:6:902:50.0000:0.0000 and the receiving row
  // 3:9:901:0.0000:50.0000, so MAX is expected in the first and MAX - 1 in the second.
  EXPECT_EQ(ServerText(
                "SELECT GROUP_CONCAT(CONCAT(InOutType, ':', OperationType, ':', OperationID, ':', AmountOut, "
                "':', AmountIn) ORDER BY InOutID) FROM g_money_inout WHERE InOutID > " +
                inout),
            "5:16:32100:60.0000:0.0000,6:6:" + ServerText("SELECT MAX(InOutID) FROM g_money_inout") +
                ":50.0000:0.0000,3:9:" + ServerText("SELECT MAX(InOutID) - 1 FROM g_money_inout") +
                ":0.0000:50.0000");
  // The 100 and 30 typed for this supplier are stored with a minus sign, one due per line.
  EXPECT_EQ(
      ServerText("SELECT GROUP_CONCAT(MoneyTotal ORDER BY DueID) FROM g_money_due WHERE DueID > " + due),
      "-100.0000,-30.0000");
  // Comes after the comparisons, which read MAX(InOutID) while the new rows are still there.
  ServerText("DELETE FROM g_money_inout WHERE InOutID > " + inout);
  ServerText("DELETE FROM g_money_due WHERE DueID > " + due);
  // Splits the remembered text: "900.0000,250.0000" gives 900.0000 back to 5501 and 250.0000 to
  // 32100 through the IF. Deleting the rows alone would not undo the balances, which are kept in
  // the accounts table. Both accounts must exist, or there is no comma to split at.
  const auto comma = balances.find(',');
  ServerText("UPDATE g_cfg_inoutaccountlist SET Balance=IF(AccountID=5501, " + balances.substr(0, comma) +
             ", " + balances.substr(comma + 1) + ") WHERE AccountID IN (5501, 32100)");
}

// The name list of 其它收款 and 其它付款, opened with the pointer at the preset 供货商:
// its names show, and the one clicked is the name the form holds.
TEST_F(WindowGalleryMoneyEntry, TheNameListShowsItsNamesAndTakesTheOneClicked) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const struct {
    const wchar_t* path;
    const char* name;
  } cases[] = {{L"#li_money #li_money_in #li_m_li_money_in_otherin", "MoneyInOtherInWindow"},
               {L"#li_money #li_money_out #li_m_li_money_out_otherout", "MoneyOutOtherOutWindow"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseWindow* tab = OpenTabWithData(main, c.path, c.name);
    ASSERT_NE(tab, nullptr);
    const win::HWND h = tab->hwnd();
    const element dd = tab->root().find_first(L"#sel_customer");
    // Looked up inside the drop-down before it is opened, so a missing demo name is told apart
    // from a list that does not show.
    const element option = dd.find_first(L"option[value='2']");
    ASSERT_TRUE(option);
    // Ties value 2 to the name expected later in the caption.
    ASSERT_EQ(option.text(), L"宁波家居用品厂");
    EXPECT_TRUE(ClickAt(h, dd));
    // The option is in the element tree even while the list is closed, so finding it proves
    // nothing about the screen. A height above 0 in the view means it is laid out, which the click
    // by position needs.
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, option, "e.getBoundingClientRect().height > 0") == "true"; },
                                    kWait))
        << "the names are not shown";
    EXPECT_TRUE(ClickAt(h, option));
    // Nothing is saved in this test, so the caption is the whole result and there are no rows to
    // delete.
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(tab, "#sel_customer > caption") == L"宁波家居用品厂"; },
                                    kWait));
  }
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
