// Freight settlement on the gallery's screen, opened from 账款管理 > 物流结算 as a new
// user would: within the rules, 中通快递's open bills of the month filtered and settled
// into one payable, the form then locked until 新建.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryMoneySettle : public WindowGallery {};

TEST_F(WindowGalleryMoneySettle, FreightSettlementFiltersTheMonthAndSettlesIt) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());

  CBaseWindow* w = OpenByClicks(main, {L"#li_money", L"#li_money_logistic", L"#li_m_li_money_postage_charge"},
                                "MoneyPostageChargeWindow");
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_logistic"), json::value(2)));
  qvview::Pump();
  boxes_.boxes.clear();
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_search")));
  WaitForData(h, w->root());
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  for (int id : {32500, 32501, 32502, 32503})
    EXPECT_TRUE(w->root().find_first(L"#tb_postage_list > tr[rec_id='" + std::to_wstring(id) + L"']")) << id;
  EXPECT_FALSE(w->root().find_first(L"#tb_postage_list > tr[rec_id='32510']"));
  EXPECT_EQ(GetCtrlText(w, "#edt_totalcount"), L"4");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageChargeWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyPostageChargeWindow")) ADD_FAILURE() << b;

  // 45 agreed against 45.00 due: no question, one payable.
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_moneypay"), L"45"));
  EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"#edt_summary"), L"十二月运费"));
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  EXPECT_TRUE(ClickAt(h, w->root().find_first(L"#btn_save")));
  qvview::Pump();
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_NE(boxes_.boxes.back().find(L"邮资结算,建应付单成功!"), std::wstring::npos);
  const std::string due = ServerText(
      "SELECT GROUP_CONCAT(DISTINCT DueID) FROM g_money_postagecharge WHERE ChargeID BETWEEN 32500 AND "
      "32503");
  EXPECT_EQ(
      ServerText(
          "SELECT CONCAT(CustomerID, ':', OperationType, ':', MoneyTotal) FROM g_money_due WHERE DueID=" +
          due),
      "2:10:45.0000");
  const element save = w->root().find_first(L"#btn_save");
  EXPECT_EQ(save.text(), L"新建");
  EXPECT_TRUE(w->root().find_first(L"#main_div").get_state(htmlayout::STATE_DISABLED));
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyPostageChargeWindow-settled.png").wstring()));
  // 新建 opens the form again with an empty list.
  EXPECT_TRUE(ClickAt(h, save));
  qvview::Pump();
  EXPECT_EQ(save.text(), L"确定");
  EXPECT_FALSE(w->root().find_first(L"#tb_postage_list > tr[rec_id]"));
  ServerText("DELETE FROM g_money_due WHERE DueID=" + due);
  ServerText(
      "UPDATE g_money_postagecharge SET CurStatus=0, DueID=0, ChargeTime=NULL, "
      "Summary=SUBSTRING_INDEX(Summary, ';', 1) WHERE ChargeID BETWEEN 32500 AND 32503");
}

}  // namespace
}  // namespace qvgallery
