// The receipt and payment check list and the account fund ledger on the gallery's
// screen, opened from 账款管理 > 收支管理 as a new user would: both within the rules,
// a bill's detail opened by a double click, a demo bill approved, another cancelled
// with a reason, a remark appended and the approved bill written off in the ledger.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryMoneyInOut : public WindowGallery {
 protected:
  static element Row(CBaseWindow* w, int id) {
    return w->root().find_first(L"#inout_list > tr[rec_id='" + std::to_wstring(id) + L"']");
  }
  // Ticks the row alone, as a Ctrl+click on it does.
  static void TickOnly(CBaseWindow* w, int id) {
    for (element r : w->root().select_all(L"#inout_list > tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    const element row = Row(w, id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED));
    qvview::Pump();
  }
  // Answers the reason prompt the next step opens with `text`, typed into it.
  static void AnswerPrompt(const std::wstring& text) {
    qvtest::WhenWindowOpens("FeedBackWindow", [text](htmlayout::CCoolWindow* p) {
      const element edit = p->root().find_first(L"#input_text");
      if (edit) htmlayout::input::TypeText(edit, text);
      const element ok = p->root().find_first(L"#btn_save");
      if (ok) htmlayout::input::Click(ok);
    });
  }
};

TEST_F(WindowGalleryMoneyInOut, BothListsOpenFromTheMoneyMenuAndTheirActionsChangeTheBills) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());

  CBaseWindow* chk = OpenByClicks(main, {L"#li_money", L"#li_money_inout", L"#li_m_li_money_inout_chk"},
                                  "MoneyInOutChkWindow");
  ASSERT_NE(chk, nullptr);
  const win::HWND h = chk->hwnd();
  ASSERT_TRUE(Row(chk, 32204));
  EXPECT_NE(chk->root().find_first(L"#op_all_goodscost").text().find(L"仓库货品总值("), std::wstring::npos);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyInOutChkWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyInOutChkWindow")) ADD_FAILURE() << b;

  // The detail of a double-clicked bill, within the rules too.
  bool detailSeen = false;
  qvtest::WhenWindowOpens("MoneyInOutDetailWindow", [&](htmlayout::CCoolWindow* d) {
    detailSeen = true;
    auto* bw = static_cast<CBaseWindow*>(d);
    WaitForData(bw->hwnd(), bw->root());
    EXPECT_EQ(GetCtrlText(bw, "[field='InOutID']"), L"32204");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(bw->hwnd(), (Folder() / "MoneyInOutDetailWindow.png").wstring()));
    for (const std::string& b : ViewRules(bw->hwnd(), "MoneyInOutDetailWindow")) ADD_FAILURE() << b;
    htmlayout::input::Click(bw->root().find_first(L".btn_cancel"));
  });
  EXPECT_TRUE(htmlayout::input::DoubleClick(Row(chk, 32204).child(1)));
  qvview::Pump();
  // The list posts the double click; the detail runs its modal loop from there.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return detailSeen;
      },
      kWait));
  EXPECT_TRUE(detailSeen);

  // A remark, then the approval of the same bill.
  TickOnly(chk, 32204);
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  AnswerPrompt(L"已核对");
  EXPECT_TRUE(htmlayout::input::Click(chk->root().find_first(L"#menu_inout_addremark")));
  qvview::Pump();
  // The 95-character summary keeps its first 100 characters.
  EXPECT_EQ(ServerText("SELECT CONCAT(CHAR_LENGTH(Summary), RIGHT(Summary, 5)) FROM g_money_inout WHERE InOutID=32204"),
            "100 追加备注");
  EXPECT_EQ(ServerText("SELECT LogDetail FROM g_money_log WHERE BillID='32204' ORDER BY RecID DESC LIMIT 1"),
            "追加备注:已核对");
  TickOnly(chk, 32204);
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  EXPECT_TRUE(ClickAt(h, chk->root().find_first(L"#btn_chk")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return !Row(chk, 32204);
      },
      kWait));
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定审核通过选中的 1 条收支单", L"审核收支单成功!"}));
  EXPECT_EQ(ServerText("SELECT CurStatus FROM g_money_inout WHERE InOutID=32204"), "1");

  // A cancellation with its reason.
  TickOnly(chk, 32205);
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  AnswerPrompt(L"重复登记");
  EXPECT_TRUE(htmlayout::input::Click(chk->root().find_first(L"#menu_inout_cancel")));
  qvview::Pump();
  EXPECT_EQ(ServerText("SELECT CurStatus FROM g_money_inout WHERE InOutID=32205"), "2");

  CBaseWindow* fund = OpenByClicks(main, {L"#li_money", L"#li_money_inout", L"#li_m_li_money_inout_fund"},
                                   "MoneyInOutFundWindow");
  ASSERT_NE(fund, nullptr);
  const win::HWND hf = fund->hwnd();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hf, (Folder() / "MoneyInOutFundWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(hf, "MoneyInOutFundWindow")) ADD_FAILURE() << b;
  TickOnly(fund, 32204);
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES, win::IDOK};
  AnswerPrompt(L"冲正");
  EXPECT_TRUE(htmlayout::input::Click(fund->root().find_first(L"#menu_inout_cancel")));
  qvview::Pump();
  EXPECT_EQ(GetCtrlText(fund, "#inout_list > tr[rec_id='32204'] [field='CurStatus']"), L"已核销");
  EXPECT_EQ(ServerText("SELECT CurStatus FROM g_money_inout WHERE InOutID=32204"), "3");
  for (const std::string& b : ViewRules(hf, "MoneyInOutFundWindow-written-off")) ADD_FAILURE() << b;
}

}  // namespace
}  // namespace qvgallery
