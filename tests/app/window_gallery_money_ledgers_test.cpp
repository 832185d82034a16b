// The dues ledgers on the gallery's screen, opened from 账款管理 > 应收应付 as a new user
// would: the three tabs within the rules; in 待结算账款 a filter by kind, the offsets of a
// due, the quick receipt dialog, a term of 0 days typed into the prompt, a remark and a
// write-off; the summary's drill-down of a counterpart.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Drives three dues windows of one main window and checks each action twice, on the screen and in
// the server's tables. Dialogs and prompts answer themselves: a helper registers a callback for
// the next window of a given name, then the test clicks what opens it, so the helper has to run
// before the click. Message boxes take their answers from boxes_.answers and leave their texts in
// boxes_.boxes. The test changes shared demo rows, so it copies them first and puts them back at
// the end.
class WindowGalleryMoneyLedgers : public WindowGallery {
 protected:
  static element Row(CBaseWindow* w, const wchar_t* list, int id) {
    return w->root().find_first(std::wstring(list) + L" > tr[rec_id='" + std::to_wstring(id) + L"']");
  }
  // Ticks the row alone, as a Ctrl+click on it does.
  static void TickOnly(CBaseWindow* w, int id) {
    // The first argument of set_state names the bits to set and the second those to clear, so this
    // unticks each row. Without it the Ctrl+click would add to the old selection, and a menu
    // action would reach those bills too.
    for (element r : w->root().select_all(L"#tb_due_list > tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    const element row = Row(w, L"#tb_due_list", id);
    // A fatal assertion in a helper leaves only the helper; the test itself goes on with its next
    // step.
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED));
    qvview::Pump();
  }
  static void AnswerPrompt(const std::wstring& text) {
    // The text is captured by value because the callback runs later, when the prompt opens, and
    // the caller's string may be gone by then.
    qvtest::WhenWindowOpens("FeedBackWindow", [text](htmlayout::CCoolWindow* p) {
      const element edit = p->root().find_first(L"#input_text");
      if (edit) htmlayout::input::TypeText(edit, text);
      const element ok = p->root().find_first(L"#btn_save");
      if (ok) htmlayout::input::Click(ok);
    });
  }
  // Runs `check` in the drill-down or dialog `name` the next step opens, then closes it.
  static void InDialog(const char* name, std::function<void(CBaseWindow*)> check, bool& seen) {
    // The flag is captured by reference and has to outlive the dialog, so callers keep it in the
    // test's body. The check is copied, which lets them pass a temporary lambda.
    qvtest::WhenWindowOpens(name, [name, check, &seen](htmlayout::CCoolWindow* d) {
      seen = true;
      auto* bw = static_cast<CBaseWindow*>(d);
      WaitForData(bw->hwnd(), bw->root());
      check(bw);
      for (const std::string& b : ViewRules(bw->hwnd(), name)) ADD_FAILURE() << b;
      const element close = bw->root().find_first(L".btn_cancel");
      if (close) htmlayout::input::Click(close);
    });
  }
};

TEST_F(WindowGalleryMoneyLedgers, TheLedgersOpenFromTheMoneyMenuAndTheirActionsChangeTheDues) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  std::filesystem::create_directories(Folder());
  // Keeps the rows as they were before any action. A keep table that already exists is not built
  // anew, so one left by a run that ended before its DROP still serves as the source of the
  // restore.
  ServerText("CREATE TABLE IF NOT EXISTS qv_gallery_due_keep AS SELECT * FROM g_money_due WHERE DueID BETWEEN 32400 "
             "AND 32499");
  // Log rows above this number are the ones written from here on. IFNULL turns an empty log into
  // 0, so the text can be joined into the DELETE below as a valid number.
  const std::string logBefore = ServerText("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());

  CBaseWindow* summary = OpenTabWithData(main, L"#li_money #li_money_due #li_m_li_money_due_collect",
                                         "MoneyDueCollectWindow");
  ASSERT_NE(summary, nullptr);
  for (const std::string& b : ViewRules(summary->hwnd(), "MoneyDueCollectWindow")) ADD_FAILURE() << b;
  // The row is matched by kind and ID together, not by the ID alone.
  const element counterpart =
      summary->root().find_first(L"#tb_list > tr[data-CustomerType='2'][data-CustomerID='32401']");
  ASSERT_TRUE(counterpart);
  EXPECT_EQ(counterpart.find_first(L"[field='MoneyCollect']").text(), L"70");
  bool drilled = false;
  InDialog(
      "MoneyCommonDetailWindow",
      [](CBaseWindow* d) { EXPECT_EQ(d->root().select_all(L"#tb_list tr[rec_id]").size(), 2u); }, drilled);
  // As a user does: a click on the row, then a double click on its name.
  EXPECT_TRUE(htmlayout::input::Click(counterpart.child(0)));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::DoubleClick(counterpart.child(0)));
  qvview::Pump();
  // The drill-down may open from a posted task, so tasks are drained until its callback has set
  // the flag or kWait runs out.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return drilled;
      },
      kWait));

  CBaseWindow* settled = OpenTabWithData(main, L"#li_money #li_money_due #li_m_li_money_due_settled",
                                         "MoneyDueSettledWindow");
  ASSERT_NE(settled, nullptr);
  EXPECT_TRUE(Row(settled, L"#tb_due_list", 32408));
  for (const std::string& b : ViewRules(settled->hwnd(), "MoneyDueSettledWindow")) ADD_FAILURE() << b;

  CBaseWindow* ledger = OpenTabWithData(main, L"#li_money #li_money_due #li_m_li_money_detail_account",
                                        "MoneyDetailAccountWindow");
  ASSERT_NE(ledger, nullptr);
  const win::HWND h = ledger->hwnd();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "MoneyDetailAccountWindow-menu.png").wstring()));
  for (const std::string& b : ViewRules(h, "MoneyDetailAccountWindow")) ADD_FAILURE() << b;
  ASSERT_TRUE(Row(ledger, L"#tb_due_list", 32405));

  // Providers only.
  EXPECT_TRUE(htmlayout::input::ChooseOption(ledger->root().find_first(L"#sel_customertype"), json::value(1)));
  qvview::Pump();
  EXPECT_TRUE(ClickAt(h, ledger->root().find_first(L"#btn_filter")));
  WaitForData(h, ledger->root());
  EXPECT_TRUE(Row(ledger, L"#tb_due_list", 32401));
  EXPECT_FALSE(Row(ledger, L"#tb_due_list", 32405));
  // Back to the unfiltered list: the provider filter has just removed 32405, which the next steps
  // need to tick.
  EXPECT_TRUE(htmlayout::input::ChooseOption(ledger->root().find_first(L"#sel_customertype"), json::value(-1)));
  qvview::Pump();
  EXPECT_TRUE(ClickAt(h, ledger->root().find_first(L"#btn_filter")));
  WaitForData(h, ledger->root());

  // The offsets of 32405.
  TickOnly(ledger, 32405);
  bool offsets = false;
  InDialog(
      "MoneyCommonDetailWindow",
      [](CBaseWindow* d) { EXPECT_EQ(d->root().find_first(L"#total_count").text(), L"3"); }, offsets);
  EXPECT_TRUE(htmlayout::input::Click(ledger->root().find_first(L"#menu_charge_detail")));
  // Waits for the dialog here, so that its callback is used up before the next one is registered.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return offsets;
      },
      kWait));

  // The quick receipt dialog of a receivable, looked at and closed.
  TickOnly(ledger, 32405);
  bool quick = false;
  InDialog(
      "MoneyQuickPayableWindow",
      [](CBaseWindow* d) {
        EXPECT_EQ(d->root().find_first(L"#edt_cur_money_fee").get_value().to_string(), L"30");
      },
      quick);
  EXPECT_TRUE(htmlayout::input::Click(ledger->root().find_first(L"#menu_quick_payment")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return quick;
      },
      kWait));

  // A term of 0 days: the due is overdue at once.
  TickOnly(ledger, 32407);
  // Cleared so that the comparison below sees the boxes of this step alone; the single IDOK
  // answers the success message.
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  AnswerPrompt(L"0");
  EXPECT_TRUE(htmlayout::input::Click(ledger->root().find_first(L"#menu_set_deadline")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"设置成功!"}));
  WaitForData(h, ledger->root());
  // The row is looked up again after the reload instead of reusing an element from the list before
  // it.
  EXPECT_EQ(Row(ledger, L"#tb_due_list", 32407).get_attribute(L"data-bOverDeadLine", L""), L"1");

  // A remark, then a write-off with its reason.
  TickOnly(ledger, 32404);
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};
  AnswerPrompt(L"已电话确认");
  EXPECT_TRUE(htmlayout::input::Click(ledger->root().find_first(L"#menu_addremark")));
  qvview::Pump();
  // The remark is appended, not substituted: the old summary stays in front, then comes the
  // separator with its label, then the typed text.
  EXPECT_EQ(ServerText("SELECT Summary FROM g_money_due WHERE DueID=32404"), "销售退货应付; 追加备注:已电话确认");
  WaitForData(h, ledger->root());
  TickOnly(ledger, 32403);
  boxes_.boxes.clear();
  // The answers are taken in order: yes to the question that names bill 32403, then OK to the
  // success message.
  boxes_.answers = {win::IDYES, win::IDOK};
  AnswerPrompt(L"无法收回");
  EXPECT_TRUE(htmlayout::input::Click(ledger->root().find_first(L"#menu_due_cancel")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes,
            (std::vector<std::wstring>{L"确定要核销该应收应付单,[单号:32403]", L"取消应收应付单成功!"}));
  EXPECT_FALSE(Row(ledger, L"#tb_due_list", 32403));
  // The write-off removes the bill from this list but keeps its row in the table, with status 3.
  EXPECT_EQ(ServerText("SELECT CurStatus FROM g_money_due WHERE DueID=32403"), "3");
  for (const std::string& b : ViewRules(h, "MoneyDetailAccountWindow-after")) ADD_FAILURE() << b;

  // The windows go first, so none of them is still showing the ledger while its rows are replaced.
  CloseAll();
  ServerText("DELETE FROM g_money_log WHERE RecID > " + logBefore);
  // The changed rows have to be deleted before the copies go in, since both carry the same DueIDs.
  // The keep table is dropped last, once its rows are back.
  ServerText("DELETE FROM g_money_due WHERE DueID BETWEEN 32400 AND 32499");
  ServerText("INSERT INTO g_money_due SELECT * FROM qv_gallery_due_keep");
  ServerText("DROP TABLE qv_gallery_due_keep");
}

}  // namespace
}  // namespace qvgallery
