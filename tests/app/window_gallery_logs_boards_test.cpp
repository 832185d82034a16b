// The live rankings, the to-do board and the order log from 统 计 as a new user meets
// them on the gallery's screen: a ranking sorted from its context menu binds again, the
// board's counts come and a count opens its queue's tab, the order log filters by an
// operator through the server procedure.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

std::wstring Text(CBaseWindow* w, const wchar_t* selector) {
  const htmlayout::dom::element e = w->root().find_first(selector);
  return e ? e.text() : std::wstring();
}

TEST_F(WindowGallery, TheLiveBoardsAndTheOrderLogFromTheirMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());

  // 实时看板 > 拣货业绩, then sorted by goods from its context menu.
  CBaseWindow* pick =
      OpenByClicks(main, {L"#li_statistic", L"#li_sta_live_view", L"#li_m_li_sta_PickPerformanceWindow"},
                   "PickPerformanceWindow");
  ASSERT_NE(pick, nullptr);
  EXPECT_FALSE(pick->root().select_all(L"#picker_performance tr[rec_id]").empty());
  EXPECT_EQ(Text(pick, L"#picker_performance tr[rec_id] td[field=SeqNO]"), L"1");
  ASSERT_TRUE(htmlayout::input::Click(pick->root().find_first(L"#mnu_goodscount_order")));
  WaitForData(pick->hwnd(), pick->root());
  EXPECT_EQ(Text(pick, L"#picker_performance tr[rec_id] td[field=SeqNO]"), L"1");
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(pick->hwnd(), (Folder() / "PickPerformanceWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(pick->hwnd(), "PickPerformanceWindow in main")) ADD_FAILURE() << b;

  // 待办事项: the three counts come from the window's timers; a count opens its queue.
  CBaseWindow* board =
      OpenByClicks(main, {L"#li_statistic", L"#li_m_li_sta_SchedulesWindow"}, "SchedulesWindow");
  ASSERT_NE(board, nullptr);
  qvdisplay::RunUntil([&] { return !Text(board, L"#trade_auto_pretrade").empty(); }, 5000);
  WaitForData(board->hwnd(), board->root());
  EXPECT_EQ(
      Text(board, L"#trade_order_check"),
      qv::Utf8ToWide(ServerText("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=2")) + L"个未审核");
  EXPECT_EQ(
      Text(board, L"#purchase_return_send"),
      qv::Utf8ToWide(ServerText("SELECT COUNT(1) FROM g_purchase_return WHERE CurStatus=0")) + L"个未结算");
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(board->hwnd(), (Folder() / "SchedulesWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(board->hwnd(), "SchedulesWindow in main")) ADD_FAILURE() << b;
  ASSERT_TRUE(ClickAt(board->hwnd(), board->root().find_first(L"#sp_pt_refund_wait_handle")));
  qvdisplay::RunUntil(
      [&] {
        qvview::Pump();  // the posted click, as the program's loop runs it
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeRefundWindow";
      },
      5000);
  CBaseWindow* refunds = main->ActiveTabWindow();
  ASSERT_TRUE(refunds);
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "box: " << qv::WideToUtf8(b);
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(refunds->hwnd(), (Folder() / "TradeRefundWindow-board.png").wstring()));
  EXPECT_EQ(GetWindowRegistryName(refunds), "TradeRefundWindow");

  // 日志管理 > 订单日志管理: empty until filtered; zhangmin's lines of the last month.
  CBaseWindow* log = OpenByClicks(main, {L"#li_statistic", L"#li_sta_log", L"#li_m_li_sta_TradeLogMgrWindow"},
                                  "TradeLogMgrWindow");
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->root().select_all(L"#log_list tr[rec_id]").empty());
  SetCtrlText(log, "#reg_date_begin", GetDateText(-30));
  ASSERT_TRUE(htmlayout::input::ChooseOption(log->root().find_first(L"#user_list"), json::value(2)));
  ASSERT_TRUE(ClickAt(log->hwnd(), log->root().find_first(L"#btn_filter")));
  qvdisplay::RunUntil([&] { return !log->root().select_all(L"#log_list tr[rec_id]").empty(); }, 5000);
  WaitForData(log->hwnd(), log->root());
  for (const htmlayout::dom::element& td : log->root().select_all(L"#log_list tr[rec_id] td[field=Username]"))
    EXPECT_EQ(td.text(), L"zhangmin");
  EXPECT_FALSE(log->root().select_all(L"#log_list tr[rec_id]").empty());
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(log->hwnd(), (Folder() / "TradeLogMgrWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(log->hwnd(), "TradeLogMgrWindow in main")) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
