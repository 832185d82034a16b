// Settlement and escrow windows on the gallery's screen, opened from 账款管理 as a user
// would: the distributor settlement filtered to 31101's week, the settlement history
// with the demo settlements, the unreconciled escrow bills and the escrow query with
// the demo bills; the cash-on-delivery chooser is opened by name by the every-window
// cases.
#include "money/common/choose_excel_params.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Reads settlement lists through the rendered view rather than the element tree: Rows counts what
// a list shows and Judge saves a picture, then reports the rules broken. Two tests reach their
// tabs by clicking through the main window's menu, and since lists fill after the tab opens, they
// poll the count until it fits or kWait runs out. The third runs a modal dialog, so its inspection
// is registered before the call that blocks. All three end by requiring that no message box was
// recorded.
class WindowGalleryMoneyAgent : public WindowGallery {
 protected:
  // The script turns the count into text, so callers compare it directly with a literal or with a
  // server's COUNT(*) without parsing. Only rows carrying rec_id count, which leaves out header or
  // filler rows that have none.
  static std::string Rows(win::HWND h, const char* list) {
    std::string n;
    qvdisplay::RunViewScript(
        h, std::string("String(document.querySelectorAll('") + list + " tr[rec_id]').length)", &n);
    return n;
  }
  // One name serves as the picture's file name and as the label for the rules. The picture is
  // saved first, and each broken rule becomes its own failure without ending the test.
  void Judge(CBaseWindow* tab, const char* name) {
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / (std::string(name) + ".png")).wstring()));
    for (const std::string& b : ViewRules(tab->hwnd(), name)) ADD_FAILURE() << b;
  }
};

TEST_F(WindowGalleryMoneyAgent, SettlementFilteredToOneDistributorsWeek) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab =
      OpenByClicks(main, {L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_balance"},
                   "DistriBalanceWindow");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(
      htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_distributor"), json::value(31101)));
  qvview::Pump();
  // The list is kept as an element because its options are looked up inside it and its document
  // receives the Escape key that follows the choices.
  const element shops = tab->root().find_first(L"#sel_shop");
  ASSERT_TRUE(htmlayout::input::Click(shops));
  qvview::Pump();
  // An option that is not found is passed over here; the row count further down is what has to
  // agree with both shops' lines.
  for (const wchar_t* id : {L"31101", L"31102"})
    if (const element o = shops.find_first(std::wstring(L"option[value=\"") + id + L"\"]"))
      htmlayout::input::Click(o);
  htmlayout::input::Key(*shops.document(), htmlayout::VK_ESCAPE, 0, 0);
  qvview::Pump();
  // Six days back plus today makes seven days, the same span as the query below: on the 10th both
  // begin at the 4th, and the query stops before midnight of the 11th.
  SetCtrlText(tab, "#date_begin", GetDateText(-6));
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_sort")));
  qvview::Pump();
  // The week's goods lines of the two shops, whichever demo files put them there.
  const std::string expected = ServerText(
      "SELECT COUNT(*) FROM g_trade_tradelist t JOIN g_cfg_shoplist s ON s.ShopID=t.ShopID AND s.bDistribute=1 AND "
      "s.DistributorID=31101 JOIN g_trade_goodslist g ON g.TradeID=t.TradeID LEFT JOIN g_trade_extend e ON "
      "e.TradeID=t.TradeID WHERE t.ShopID IN (31101, 31102) AND t.TradeTime >= CURDATE() - INTERVAL 6 DAY AND "
      "t.TradeTime < CURDATE() + INTERVAL 1 DAY AND t.TradeStatus <> 0 AND IFNULL(e.bBalance, 0) = 0");
  std::string rows;
  // The count is assigned inside the condition so that a timeout reports the last value seen
  // beside the expected one.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(tab->hwnd(), "#ban_list")) == expected; }, kWait))
      << rows << " of " << expected;
  Judge(tab, "DistriBalanceWindow-31101");
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

TEST_F(WindowGalleryMoneyAgent, HistoryAndEscrowListsFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  struct Tab {
    std::vector<std::wstring> clicks;
    const char* name;
    const char* list;
    // The exact count as text, or null where any count other than "0" will do.
    const char* rows;
  } tabs[] = {
      {{L"#li_money", L"#li_money #li_distri", L"#li_money #li_m_distri_balance_history"},
       "DistriBalanceHistoryWindow",
       "#order_list",
       "3"},
      {{L"#li_money", L"#li_money #li_money_platform_chk", L"#li_money #li_m_money_agent_chk"},
       "MoneyAgentChkWindow",
       "#tb_agent_list",
       nullptr},
      {{L"#li_money", L"#li_money #li_money_platform_chk", L"#li_money #li_m_money_agent_search"},
       "MoneyAgentSearchWindow",
       "#tb_agent_list",
       nullptr},
  };
  // The tabs are opened in the same main window one after another; a tab that does not open ends
  // the test, while a wrong count lets the next one run.
  for (const Tab& t : tabs) {
    SCOPED_TRACE(t.name);
    CBaseWindow* tab = OpenByClicks(main, t.clicks, t.name);
    ASSERT_NE(tab, nullptr);
    std::string rows;
    if (t.rows)
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(tab->hwnd(), t.list)) == t.rows; }, kWait))
          << rows;
    else
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return (rows = Rows(tab->hwnd(), t.list)) != "0"; }, kWait))
          << rows;
    Judge(tab, (std::string(t.name) + "-menu").c_str());
  }
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// 选择Excel opened by name with an answer block, as the cash-on-delivery settlement
// opens it: its three rows and both buttons in view.
TEST_F(WindowGalleryMoneyAgent, TheSheetChooserOpenedByName) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  ChooseExcelAnswer answer;
  bool seen = false;
  std::vector<std::string> broken;
  // Registered ahead of the modal call, which does not return until the dialog is closed. Broken
  // rules are gathered in the callback and reported after the call.
  WhenOpen(
      "CodChooseExcelWindow",
      [&](htmlayout::CCoolWindow* d) {
        for (const std::string& b : Look(d, "CodChooseExcelWindow-block")) broken.push_back(b);
      },
      &seen);
  RunWindowModalByName("CodChooseExcelWindow", nullptr, &answer, nullptr);
  // Without this check a dialog that did not open would leave the list of broken rules empty and
  // look like a pass.
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
