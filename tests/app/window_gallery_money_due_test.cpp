// Settling dues on the gallery's screen as a new user would: 收应收款, 付应付款 and
// 往来对冲 opened from 账款管理 within the rules, 150 spread over the demo customer's
// dues and saved, and the quick receipt and payment dialog opened by name for a due.
#include "services/money_utils/money_params.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Spreads a receipt over a customer's dues and checks the rows it books in g_money_inout, then
// runs the quick dialog for a single due and cancels it. The first test takes the highest InOutID
// before it starts, treats what lies above it as its own, and deletes those rows at the end so the
// demo dues stay as they were. The second saves nothing; its callback must press cancel, because
// the modal call waits for the dialog to end.
class WindowGalleryMoneyDue : public WindowGallery {};

TEST_F(WindowGalleryMoneyDue, TheDuesWindowsOpenFromTheMoneyMenuAndASpreadIsSaved) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The mark that parts the demo rows from those booked here. IFNULL gives 0 for an empty table,
  // so the text can still be appended to the WHERE clauses below.
  const std::string before = ServerText("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  struct Item {
    const wchar_t* path;
    const char* name;
  } items[] = {
      {L"#li_money #li_money_out #li_m_li_money_out_payable", "MoneyOutPayableWindow"},
      {L"#li_money #li_money_due #li_m_li_money_due_charge", "MoneyDueChargeWindow"},
      {L"#li_money #li_money_in #li_m_li_money_in_receivables", "MoneyInReceivablesWindow"},
  };
  // Outlives the loop on purpose: the steps after it work on the last tab opened, so
  // MoneyInReceivablesWindow has to stay the last item.
  CBaseWindow* tab = nullptr;
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    tab = OpenTabWithData(main, item.path, item.name);
    ASSERT_NE(tab, nullptr);
    for (const std::string& b : ViewRules(tab->hwnd(), item.name)) ADD_FAILURE() << b;
  }
  const win::HWND h = tab->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_type"), json::value(2)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_account"), json::value(32100)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_itemtype"), json::value(32100)));
  qvview::Pump();
  // The name typed and Enter, as the tooltip says.
  tab->root().find_first(L"#sel_customer > caption").set_text(L"应收款老客户");
  const element show = tab->root().find_first(L"#btn_show");
  show.send_event(htmlayout::BUTTON_CLICK, 0, show);
  WaitForData(h, tab->root());
  EXPECT_EQ(tab->root().select_all(L"#tb_list tr[rec_id]").size(), 4u);
  EXPECT_NE(tab->root().find_first(L"#sp_premoney").text().find(L"80.0000"), std::wstring::npos);
  const element total = tab->root().find_first(L"#edt_money_total");
  EXPECT_TRUE(ClickAt(h, total));
  // Emptied first, so that the digits typed next make 150 and do not join what the field already
  // held.
  total.set_value(json::value(L""));
  EXPECT_TRUE(htmlayout::input::TypeText(total, L"150"));
  // The dues are filled in turn: 150 gives the first its full 100 and the second the remaining 50,
  // and the other two of the four listed get no row.
  EXPECT_TRUE(ClickAt(h, tab->root().find_first(L"#btn_auto_dispatch")));
  qvview::Pump();
  EXPECT_EQ(tab->root().find_first(L"#sp_pay_total").text(), L"150.0000");
  for (const std::string& b : ViewRules(h, "MoneyInReceivablesWindow-spread")) ADD_FAILURE() << b;
  EXPECT_TRUE(ClickAt(h, tab->root().find_first(L"#btn_save")));
  // The save button's caption turning to 新建 is the sign that the save went through. Queued tasks
  // are run on each turn so that its completion can reach the window while the test waits.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return tab->root().find_first(L"#btn_save").text() == L"新建";
      },
      kWait));
  for (const std::string& b : ViewRules(h, "MoneyInReceivablesWindow-saved")) ADD_FAILURE() << b;
  // One row per due that received money, in booking order, with amounts in the four decimals the
  // database returns.
  EXPECT_EQ(ServerText("SELECT GROUP_CONCAT(CONCAT(DueID, ':', AmountIn, ':', CurStatus) ORDER BY InOutID) FROM "
                       "g_money_inout WHERE InOutID > " + before),
            "32300:100.0000:0,32301:50.0000:0");
  // Done after the comparison, with the same mark, so the next run finds the dues unpaid again.
  ServerText("DELETE FROM g_money_inout WHERE InOutID > " + before);
  CloseAll();
}

TEST_F(WindowGalleryMoneyDue, TheQuickDialogForADueFitsItsScreen) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  QuickDueParam param{32304, L"应付"};
  bool open = false;
  std::wstring amount;
  // Has to be in place before the modal call below. The amount is copied out here because the
  // dialog's elements are to be read while it is open.
  qvtest::WhenWindowOpens("MoneyQuickPayableWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    amount = box->root().find_first(L"#edt_cur_money_fee").get_value().to_string();
    for (const std::string& b : ViewRules(box->hwnd(), "MoneyQuickPayableWindow")) ADD_FAILURE() << b;
    open = true;
    // Ends the modal loop; the cancel button is what makes the call return 2.
    EXPECT_TRUE(htmlayout::input::Click(box->root().find_first(L".btn_cancel")));
  }, kWait);
  const int result = RunWindowModalByName("MoneyQuickPayableWindow", nullptr, &param, nullptr);
  EXPECT_TRUE(open);
  EXPECT_EQ(result, 2);
  // The dialog comes up with the due's amount already filled in, as nothing was typed into it.
  EXPECT_EQ(amount, L"60.0000");
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
