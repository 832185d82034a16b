// The actions the order processing lists share, driven in the finance check and in a
// probe window that wires the pre-order members over the same page: the context-menu
// state, freezing one order and a batch, notes and the print remark, the pre-order
// flag picker, and the batch change family of flag, logistics company and warehouse.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "orders/common/processing_list_actions.h"
#include "orders/common/trade_batch_frame.h"
#include "services/trade_utils/order_dialog_params.h"
#include "tests/orders/finance_check_fixture.h"

namespace in = htmlayout::input;

// The pre-order members wired the way the pre-order list wires them, over the finance
// check's page (it has every element they use).
class CPreOrderActionsProbe : public CBaseWindow, public CProcessingListActions {
 public:
  // The static local is built on the first call and the same object is returned from then on. Its
  // first field, "PreOrderActionsProbe", is the name the pre-order tests below pass as the last
  // argument of Open to get this window instead of the finance check.
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"PreOrderActionsProbe", "CPreOrderActionsProbe",
                                           L"trade/finance_check/finance_check.html", L"预订单", 800, 600,
                                           0x12000000, 0x52000000, 0};
    return r;
  }
  // AttachProcessingList has to come first: nothing in this class fills tradeList_, which the next
  // line tests and uses. The probe then binds the finance check's own statement, so its tests work
  // on the same orders 201, 202 and 203 as the finance check tests above them.
  void OnCreate(void*) override {
    AttachProcessingList(this);
    if (tradeList_) tradeList_.xcall("page_bind", {json::value("trade_finchk__tradelist2")});
  }
  // An event is offered to the map first; because of the short circuit, CBaseWindow sees it only
  // when no entry handled it. Here the freeze items lead to OnFreezeChecked and OnUnfreezeChecked,
  // which is what makes the pre-order freeze test below run over a batch and not over one order.
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) override {
    using namespace htmlayout;
    using W = CPreOrderActionsProbe;
    // The table is static, so it is built once and shared by later events. The empty entry closes
    // it, so a new entry belongs above that one.
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnPreOrderRowDetail),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreezeChecked),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreezeChecked),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnPreOrderFlagPicker),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNotePreOrder),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
  }
};
QV_REGISTER_WINDOW(CPreOrderActionsProbe);

namespace qvtest {
namespace {

class ProcessingListTest : public FinanceCheckTest {
 protected:
  // The mere presence of the attribute counts, whatever its value, so an item is enabled when
  // get_attribute returns null.
  static bool Disabled(htmlayout::CCoolWindow* w, const wchar_t* id) {
    return Find(w, id).get_attribute(L"disabled") != nullptr;
  }
  // Rows have to be checked before this call, since the item states under test are those the menu
  // has once it is open. The pump lets the queued messages run before the caller reads them.
  static void OpenMenu(htmlayout::CCoolWindow* w) {
    Find(w, L"#trade_ctx_menu").show_popup(Find(w, L"#trade_list > tr:last-child"));
    qvview::Pump();
  }
};

// "First" means topmost on the page, where the rows stand as 203, 202, 201. With 202 and 201
// checked the free 202 decides and freezing stays enabled although 201 is frozen; with 203 and 201
// the frozen 203 decides and freezing is disabled. With no row checked the menu looks as it does
// for a free order.
TEST_F(ProcessingListTest, MenuStateFollowsTheFirstCheckedRowOnly) {
  // 203 is frozen and the list's first row; 201 is marked frozen in the page for one case.
  struct Case {
    const char* name;
    std::vector<int> checked;
    bool frozen201;
    bool frozen;
  } cases[] = {
      {"no row", {}, false, false},
      {"free first, frozen after", {202, 201}, true, false},
      {"frozen first, free after", {203, 201}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Open sits inside the loop so that a case starts from its own page: the check marks and the
    // attribute set on 201 would otherwise reach the next case.
    Open([&](htmlayout::CCoolWindow* w) {
      if (c.frozen201) Row(w, 201).set_attribute(L"data-bFreezed", L"1");
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      OpenMenu(w);
      for (const wchar_t* id : {L"#mnu_freeze", L"#mnu_return_check", L"#mnu_trade_fincheck",
                                L"#mnu_trade_fincheck_force"})
        EXPECT_EQ(Disabled(w, id), c.frozen) << qv::WideToUtf8(id);
      // Unfreeze is the exact opposite of the four items above, so it is also disabled when no row
      // is checked.
      EXPECT_EQ(Disabled(w, L"#mnu_unfreeze"), !c.frozen);
      // The detail item is not tied to the freeze state and stays enabled in the three cases, even
      // with no row checked.
      EXPECT_FALSE(Disabled(w, L"#mnu_trade_detail"));
    });
  }
}

// The finance check freezes the first checked order alone, under the reason typed in the dialog.
// The test goes through a dialog left without a reason, a freeze that is stored, an unfreeze the
// service refuses and one it accepts.
TEST_F(ProcessingListTest, FreezingOneOrderAsksAReasonAndMarksTheRow) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {202, 201});
    // The first click is answered with 2 and no fields, and the order has to stay free. The dialog
    // was still opened, so this click counts in asked_, which is why two entries are expected
    // after the second click.
    Input(2, {});
    ClickMenu(w, L"#mnu_freeze");
    EXPECT_EQ(DbText("select bFreezed from g_trade_tradelist where TradeID = 202"), "0");
    Input(1, {{"FreezeReason", json::value(L"核对地址")}});
    ClickMenu(w, L"#mnu_freeze");
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_.back(), (std::pair<int, int>{202, 8}));
    // The SQL operator || joins the flag and the reason, so one query proves both were written:
    // flag 1 and reason 核对地址 read as "1核对地址".
    EXPECT_EQ(DbText("select bFreezed || FreezeReason from g_trade_tradelist where TradeID = 202"), "1核对地址");
    EXPECT_EQ(Row(w, 202).get_attribute_int(L"data-bFreezed", 0), 1);
    EXPECT_EQ(DbText("select bFreezed from g_trade_tradelist where TradeID = 201"), "0");  // one order only
    // A row that shows a freeze the order no longer has: the service's text is shown.
    Row(w, 202).set_state(0, htmlayout::STATE_CHECKED);
    // Only the page says that 201 is frozen; its stored flag was just read as 0. The menu
    // therefore offers the unfreeze and the service has to refuse it.
    Row(w, 201).set_attribute(L"data-bFreezed", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"订单未被冻结，请刷新界面");
    ClickMenu(w, L"#mnu_unfreeze");
    // A refused unfreeze leaves the row's mark as it was; the row changes only after the service
    // has accepted.
    EXPECT_EQ(Row(w, 201).get_attribute_int(L"data-bFreezed", 0), 1);
    Check(w, {202});
    Row(w, 201).set_state(0, htmlayout::STATE_CHECKED);
    ClickMenu(w, L"#mnu_unfreeze");
    EXPECT_EQ(DbText("select bFreezed from g_trade_tradelist where TradeID = 202"), "0");
    // Unfreezing removes the attribute and does not set it to 0, so code that tests for its
    // presence also sees a free order.
    EXPECT_FALSE(Row(w, 202).has_attribute(L"data-bFreezed"));
  });
}

// details_ collects the order ids the detail window was opened with. With 202 and 201 checked only
// 202 gets in. Once that row's rec_id is 0, the click ends in a message and details_ keeps its
// single entry.
TEST_F(ProcessingListTest, TheDetailOfTheFirstCheckedRowAndOfARowWithoutOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {202, 201});
    ClickMenu(w, L"#mnu_trade_detail");
    EXPECT_EQ(details_, (std::vector<int>{202}));
    Row(w, 202).set_attribute(L"rec_id", L"0");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"无效的订单!");
    ClickMenu(w, L"#mnu_trade_detail");
    EXPECT_EQ(details_.size(), 1u);
  });
}

// The notes panel follows the clicked row, not the checked ones, hence ClickRow and not Check. The
// test user acts as operator 1: the note with data-OperatorID 1 can be changed and the one with 2
// cannot.
TEST_F(ProcessingListTest, NotesCountUpAndOnlyTheirWriterChangesThem) {
  Open([&](htmlayout::CCoolWindow* w) {
    ShowTab(w, L"tab_note");
    ClickRow(w, 202);
    Input(1, {{"Note", json::value(L"等待付款")}});
    in::Click(Find(w, L"#btn_new_note"));
    qvview::Pump();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_.back(), (std::pair<int, int>{202, 10}));
    EXPECT_EQ(DbText("select count(*) from g_trade_log where TradeID = 202 and Type = 1"), "1");
    // The first note of 202 has to show in the tab's counter as well as in the log, and the
    // counter is drawn larger once there is something to count.
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"font-size"), std::wstring(L"1.5em"));

    ClickRow(w, 201);
    const element notes = Find(w, L"#trade_notelist");
    ASSERT_GE(notes.select_all(L":root > tr[rec_id]").size(), 3u);
    element other = notes.find_first(L":root > tr[data-OperatorID=\"2\"]");
    ASSERT_TRUE(other);
    // The refusal comes before the input dialog is opened. This is proved further down, where
    // asked_ holds just two entries, one for the new note and one for the change of the own note.
    other.set_state(htmlayout::STATE_CHECKED);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"你不是此条便签的创建者，不能修改此便签!");
    in::Click(Find(w, L"#btn_mdy_note"));
    qvview::Pump();
    // The other operator's note has to lose its check mark before the own one gets it; with both
    // checked the click could be decided by the wrong row.
    other.set_state(0, htmlayout::STATE_CHECKED);
    element own = notes.find_first(L":root > tr[data-OperatorID=\"1\"]");
    own.set_state(htmlayout::STATE_CHECKED);
    const int recId = own.get_attribute_int(L"rec_id", 0);
    Input(1, {{"Note", json::value(L"付款已核对")}});
    in::Click(Find(w, L"#btn_mdy_note"));
    qvview::Pump();
    ASSERT_EQ(asked_.size(), 2u);
    // For a change the first half of the pair is the RecID of the note, while for a new note it
    // was the TradeID of the order.
    EXPECT_EQ(asked_.back(), (std::pair<int, int>{recId, 11}));
    EXPECT_EQ(DbText("select LogDetail from g_trade_log where RecID = " + std::to_string(recId)), "付款已核对");
  });
}

// A remark has to reach the stored order, the panel's text and the row's data-AppendRemark, or a
// later look at the row would show the old text. The first click has no checked row and ends in a
// message; asked_ holding a single entry afterwards shows that no dialog was opened for it.
TEST_F(ProcessingListTest, ThePrintRemarkGoesToTheOrderThePanelAndTheRow) {
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单!");
    in::Click(Find(w, L"#btn_append_remark"));
    qvview::Pump();
    Check(w, {201});
    Input(1, {{"AppendRemark", json::value(L"加急")}});
    in::Click(Find(w, L"#btn_append_remark"));
    qvview::Pump();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_.back(), (std::pair<int, int>{201, 0}));
    EXPECT_EQ(DbText("select AppendRemark from g_trade_tradelist where TradeID = 201"), "加急");
    EXPECT_EQ(GetCtrlText(w, "#append_remark"), L"加急");
    EXPECT_EQ(Row(w, 201).get_attribute(L"data-AppendRemark", L""), std::wstring(L"加急"));
  });
}

// ---- the batch change family -------------------------------------------------------

struct BatchCase {
  const char* name;
  int kind;  // 1 flag (menu), 2 warehouse, 4 company
  std::vector<int> checked;
  std::vector<std::pair<int, std::string>> refused;
  // The count of changed orders the server reports, given to Refuse together with the list above.
  int pass;
  std::vector<const wchar_t*> questions;  // in the order asked, all answered Yes
  // The checked orders whose rows must show the new value afterwards. The other checked rows must
  // keep what they had.
  std::vector<int> rewritten;
  // Whether the window listing refused orders has to open, which in these cases goes with a
  // refused list that is not empty.
  bool report;
};

// The count question appears from two rows on, so a single row is changed without it. The
// cash-on-delivery question belongs to the company change alone, comes first and is asked even for
// one row, because 202 is such an order. The all-refused company case takes 203 and 201 and so
// meets the count question only.
TEST_F(ProcessingListTest, BatchChangesAskRewriteTheRowsNotRefusedAndReport) {
  const wchar_t* cod = L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?";
  const BatchCase cases[] = {
      {"flag, one row", 1, {201}, {}, 1, {}, {201}, false},
      {"flag, two rows", 1, {202, 201}, {}, 2, {L"确定要对选中的 2 个订单修改标记?"}, {202, 201}, false},
      {"flag, all refused", 1, {202, 201}, {{202, "FC0202"}, {201, "FC0201"}}, 0,
       {L"确定要对选中的 2 个订单修改标记?"}, {}, true},
      {"company, one cash-on-delivery row", 4, {202}, {}, 1, {cod}, {202}, false},
      {"company, two rows with cash on delivery", 4, {202, 201}, {{201, "FC0201"}}, 1,
       {cod, L"确定要对选中的 2 个订单修改物流公司?"}, {202}, true},
      {"company, all refused", 4, {203, 201}, {{203, "FC0203"}, {201, "FC0201"}}, 0,
       {L"确定要对选中的 2 个订单修改物流公司?"}, {}, true},
      {"warehouse, one row", 2, {201}, {}, 1, {}, {201}, false},
      {"warehouse, pass count equal", 2, {202, 201}, {}, 2, {L"确定要对选中的 2 个订单修改仓库?"}, {202, 201}, false},
      {"warehouse, all refused", 2, {202, 201}, {{202, "FC0202"}, {201, "FC0201"}}, 0,
       {L"确定要对选中的 2 个订单修改仓库?"}, {}, true},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Refuse(c.refused, c.pass);
    // reports_ grows over the whole test, so without clearing it a report of an earlier case would
    // be counted in this one.
    reports_.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      for (const wchar_t* q : c.questions)
        boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(q);
      // CProcessingListActions is no base of CCoolWindow but a second base of the concrete window,
      // so the pointer first goes to CBaseWindow and then sideways by dynamic_cast. A window that
      // lacks these actions yields null, and the assertion ends the case.
      auto* actions = dynamic_cast<CProcessingListActions*>(static_cast<CBaseWindow*>(w));
      ASSERT_TRUE(actions);
      if (c.kind == 1) {
        ClickMenu(w, L"#mnu_sel_flag > li[value=\"4\"]");
      } else if (c.kind == 4) {
        // The company menu is filled by hand so that the item with value 2 is there whatever the
        // page loaded.
        Find(w, L"#mnu_modify_logistic_batch_used").set_html(L"<li value=\"0\">无</li><li value=\"2\">圆通</li>");
        ClickMenu(w, L"#mnu_modify_logistic_batch_used > li[value=\"2\"]");
      } else {
        // The warehouse change is called directly, without a menu click. It returns true even in
        // the case where the server refuses both orders: the result says that the call went
        // through, not that a row changed.
        EXPECT_TRUE(actions->RunBatchChange(kProcessingWarehouseMenu, 2, L"广州仓"));
      }
      const std::vector<std::string> sent = LastValues("SP_TRADES_MODIFY_BATCH");
      ASSERT_EQ(sent.size(), 4u);
      EXPECT_EQ(sent[0], std::to_string(c.kind));
      std::string ids;
      for (int id : c.checked) ids += (ids.empty() ? "" : ",") + std::to_string(id);
      // The ids travel as one comma list in page order, so checked {202, 201} gives "202,201".
      // Orders that will be refused are in it too, since the decision is the server's.
      EXPECT_EQ(sent[1], ids);
      EXPECT_EQ(sent[3], "1");
      for (int id : c.checked) {
        const element row = Row(w, id);
        const bool changed = std::find(c.rewritten.begin(), c.rewritten.end(), id) != c.rewritten.end();
        SCOPED_TRACE(id);
        if (c.kind == 1) {
          // 201 carries flag 4 before the change, so the attribute is 4 there even when the order
          // is refused; for 202 it is 4 only after a successful change. That is why the flag's
          // name is compared for changed rows alone.
          EXPECT_EQ(row.get_attribute_int(L"data-TradeFlagID", 0) == 4, changed || id == 201);
          if (changed) {
            EXPECT_EQ(GetElemText(row, "[field=FlagName]"), L"新品");
          }
        } else if (c.kind == 4) {
          // Comparing two truth values checks both directions: a changed row must show company 2,
          // and a refused one must not.
          EXPECT_EQ(row.get_attribute_int(L"data-LogisticID", 0) == 2, changed);
          EXPECT_EQ(GetElemText(row, "[field=LogisticName]") == L"圆通", changed);
        } else {
          EXPECT_EQ(row.get_attribute_int(L"data-WarehouseID", 0) == 2, changed);
        }
      }
      ASSERT_EQ(reports_.size(), c.report ? 1u : 0u);
      if (c.report) {
        EXPECT_EQ(reports_[0].Rows.size(), c.refused.size());
      }
    });
  }
}

// 202 is cash on delivery and two rows are checked, so both questions can come up. A No to the
// first must end the change before the second is asked; a Yes followed by a No must end it as
// well. In neither run may the batch call be sent.
TEST_F(ProcessingListTest, ANoToAnyQuestionSendsNothing) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {202, 201});
    Find(w, L"#mnu_modify_logistic_batch_used").set_html(L"<li value=\"2\">圆通</li>");
    boxes_.ExpectMessageBox(win::IDNO).Caption(L"雀洛管理系统").Text(L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
    ClickMenu(w, L"#mnu_modify_logistic_batch_used > li[value=\"2\"]");
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
    boxes_.ExpectMessageBox(win::IDNO).Caption(L"雀洛管理系统").Text(L"确定要对选中的 2 个订单修改物流公司?");
    ClickMenu(w, L"#mnu_modify_logistic_batch_used > li[value=\"2\"]");
    EXPECT_TRUE(Sent("SP_TRADES_MODIFY_BATCH").empty());
  });
}

TEST_F(ProcessingListTest, FlagNoneClearsTheRowsColourNameAndTitle) {
  Refuse({}, 1);
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {201});
    ClickMenu(w, L"#mnu_sel_flag > li[value=\"0\"]");
    const element row = Row(w, 201);
    row.set_state(0, htmlayout::STATE_CHECKED);  // a checked row shows the check colour
    // The default of -1 tells a stored 0 from a missing attribute: clearing the flag writes 0 and
    // does not remove it.
    EXPECT_EQ(row.get_attribute_int(L"data-TradeFlagID", -1), 0);
    // The batch change to no flag leaves the name and title blank, unlike the pre-order picker
    // further down, which writes 无 into both.
    EXPECT_EQ(GetElemText(row, "[field=FlagName]"), L"");
    EXPECT_EQ(row.get_attribute(L"title", L""), std::wstring());
    EXPECT_EQ(row.get_style_attribute(L"background-color"), std::wstring());
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 0);
  });
}

// A call that fails is not the same as orders being refused: the user gets the network message,
// and the window that lists refused orders stays closed.
TEST_F(ProcessingListTest, ABatchChangeThatFailsSaysSo) {
  FailCalls("SP_TRADES_MODIFY_BATCH");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {201});
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络错误，请重试");
    ClickMenu(w, L"#mnu_sel_flag > li[value=\"4\"]");
    EXPECT_TRUE(reports_.empty());
  });
}

// ---- the pre-order members ---------------------------------------------------------

TEST_F(ProcessingListTest, PreOrderFreezeTakesOneReasonForAllAndListsTheRefused) {
  // 202 has a line without goods (the check's -4, which lets a freeze go on), 203 is
  // frozen already, 201 has been handed to an outsourced warehouse meanwhile.
  db_.Exec("insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(3, '委外仓', 1)");
  Open(
      [&](htmlayout::CCoolWindow* w) {
        // The update runs after the list has been loaded. 201 is thus still a row on the page
        // while its stored state has moved on, and the freeze has to go by the stored state.
        db_.Exec("update g_trade_tradelist set TradeStatus = 10, WarehouseID = 3 where TradeID = 201");
        Check(w, {203, 202, 201});
        Input(2, {});
        ClickMenu(w, L"#mnu_freeze");
        EXPECT_EQ(DbText("select count(*) from g_trade_tradelist where FreezeReason = '缺货'"), "0");
        Input(1, {{"FreezeReason", json::value(L"缺货")}});
        ClickMenu(w, L"#mnu_freeze");
        ASSERT_EQ(asked_.size(), 2u);
        // One dialog serves the three orders and is opened with the id of the first checked row,
        // 203, although that order is itself refused. The other entry in asked_ is the first
        // click, which was left without a reason.
        EXPECT_EQ(asked_.back(), (std::pair<int, int>{203, 8}));
        ASSERT_EQ(invalid_.size(), 1u);
        EXPECT_EQ(invalid_[0].first, L"冻结未成功订单");
        // The refused orders are listed in page order, 203 before 201, with the order number in
        // the first cell and the cause in the second. 202 is missing from the list because it was
        // frozen.
        ASSERT_EQ(invalid_[0].second.size(), 2u);
        EXPECT_EQ(invalid_[0].second[0][0], L"FC0203");
        EXPECT_EQ(invalid_[0].second[1], (std::vector<std::wstring>{L"FC0201", L"订单为委外订单"}));
        EXPECT_EQ(DbText("select group_concat(TradeID) from g_trade_tradelist where FreezeReason = '缺货'"), "202");
        EXPECT_EQ(Row(w, 202).get_attribute_int(L"data-bFreezed", 0), 1);
        EXPECT_EQ(Row(w, 201).get_attribute_int(L"data-bFreezed", 0), 0);
      },
      "PreOrderActionsProbe");
}

TEST_F(ProcessingListTest, PreOrderFlagPickerWritesEachOrderAndItsLogLine) {
  // With flag 4 stored on the orders beforehand, the 0 read back later can only come from the
  // picker.
  db_.Exec("update g_trade_tradelist set TradeFlagID = 4");
  Open(
      [&](htmlayout::CCoolWindow* w) {
        Check(w, {202, 201});
        // The control is put on 4 first, so that choosing 0 really changes the selection; the
        // picker is wired to the event for a changed selection.
        SetCtrlInt(w, "#sel_flag", 4);
        in::ChooseOption(Find(w, L"#sel_flag"), json::value(0));
        qvview::Pump();
        EXPECT_EQ(DbText("select group_concat(TradeFlagID) from g_trade_tradelist where TradeID in (201, 202)"), "0,0");
        // One log line for each of the two orders, not one for the batch.
        EXPECT_EQ(DbText("select count(*) from g_trade_log where LogDetail = '添加标记：无'"), "2");
        for (int id : {202, 201}) {
          const element row = Row(w, id);
          row.set_state(0, htmlayout::STATE_CHECKED);  // a checked row shows the check colour
          EXPECT_EQ(GetElemText(row, "[field=FlagName]"), L"无");
          EXPECT_EQ(row.get_attribute(L"title", L""), std::wstring(L"无"));
          EXPECT_EQ(row.get_style_attribute(L"background-color"), std::wstring());
        }
      },
      "PreOrderActionsProbe");
}

// When the update of the order fails, neither the row nor the log may claim the flag was set. The
// update therefore has to succeed before the log line is written and the row is repainted.
TEST_F(ProcessingListTest, APreOrderFlagThatCannotBeStoredLeavesItsRow) {
  FailWhen("UPDATE g_trade_tradelist SET TradeFlagID");
  Open(
      [&](htmlayout::CCoolWindow* w) {
        Check(w, {202});
        boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络错误，请重试");
        in::ChooseOption(Find(w, L"#sel_flag"), json::value(4));
        qvview::Pump();
        EXPECT_EQ(Row(w, 202).get_attribute_int(L"data-TradeFlagID", 0), 0);
        EXPECT_EQ(DbText("select count(*) from g_trade_log where LogDetail like '添加标记%'"), "0");
      },
      "PreOrderActionsProbe");
}

TEST_F(ProcessingListTest, AModifiedPreOrderIsReadBackIntoItsRowOnly) {
  // The row as the server returns it after the change, with the columns the page's rows show.
  RewriteWhen("vt3.TradeStatus=1 AND vt3.TradeID",
              "SELECT v.*, 0 AS bCodTrade, NULL AS TradeTime, NULL AS RegTime, 0 AS EstimateWeight, '' AS Tel, "
              "'' AS WarehouseName FROM V_TradeList3 v WHERE TradeID=?");
  std::vector<std::pair<int, std::wstring>> opened;
  StandInWindows modify;
  // Stands in for the modify window: it records which order it was opened for and writes the
  // change straight to the database. The page is not told, so the row can show the new remark and
  // warehouse only by being read back.
  modify.Register("TradeInfoModifyWindow", 1, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<const TradeInfoModifyParam*>(param);
    opened.emplace_back(p->TradeID, p->TradeFrom);
    db_.Exec("update g_trade_tradelist set Remark = '改为顺丰', WarehouseID = 2 where TradeID = " +
             std::to_string(p->TradeID));
  });
  Open(
      [&](htmlayout::CCoolWindow* w) {
        auto* actions = dynamic_cast<CProcessingListActions*>(static_cast<CBaseWindow*>(w));
        ASSERT_TRUE(actions);
        boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单");
        // With no checked row the member shows its message and returns false, and no window is
        // opened: opened still has a single entry after the second call.
        EXPECT_FALSE(actions->OnModifyPreOrder(element(), nullptr));
        Row(w, 202).set_attribute(L"data-TradeFrom", L"2");
        Check(w, {202, 201});
        // A marker the server knows nothing of. Binding the whole list again would build new rows
        // and lose it, so finding it afterwards shows that 201's row was left alone.
        Row(w, 201).set_attribute(L"qv_probe", L"1");
        EXPECT_TRUE(actions->OnModifyPreOrder(element(), nullptr));
        ASSERT_EQ(opened, (std::vector<std::pair<int, std::wstring>>{{202, L"2"}}));
        EXPECT_EQ(GetElemText(Row(w, 202), "[field=Remark]"), L"改为顺丰");
        EXPECT_EQ(Row(w, 202).get_attribute_int(L"data-WarehouseID", 0), 2);
        EXPECT_TRUE(Row(w, 201).has_attribute(L"qv_probe"));  // the rest of the list is not read again
      },
      "PreOrderActionsProbe");
}

}  // namespace
}  // namespace qvtest
