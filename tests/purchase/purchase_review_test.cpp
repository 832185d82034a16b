// 采购单审核 and 采购单查询 on the demo orders: the searches (typed text only as bound
// values), the status trees, the list actions over the order states and their menus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "purchase/common/purchase_order_list.h"
#include "purchase/purchase_review_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using IdList = std::vector<int>;

class PurchaseReview : public PurchaseListsOnServer {
 protected:
  // A member, because the table entry that ticks this company runs later in a lambda and reads the
  // id through this.
  std::string logistic_;
  // Asks the server itself for the demo orders that meet a condition, sorted like DemoIds. The
  // condition is appended after AND without brackets, so a bare OR at its top level would reach
  // past the id range. The answer reflects the rows at the moment of the call, so changes to the
  // orders must come before it.
  IdList Expected(const std::string& where) {
    IdList out;
    for (const std::string& v : Column("SELECT OrderID FROM g_purchase_order po WHERE OrderID BETWEEN 25301 AND 25316 "
                                       "AND " + where + " ORDER BY OrderID"))
      out.push_back(std::stoi(v));
    return out;
  }
};

// One search tried on both windows. For kind 0 the text is a number, the value of the tree option;
// for a positive kind it is what the user types. The two lists differ because the review desk
// shows only orders in state 0, while the query window shows every state.
struct SearchCase {
  const char* what;
  int kind;  // 0: tree option `text`; -1: provider `text`
  std::wstring text;
  IdList review, query;
};

TEST_F(PurchaseReview, SearchesAndTreesBindTheTypedTextAsValues) {
  const IdList awaiting = Expected("CurStatus=0");
  const IdList all = Expected("TRUE");
  // The cases run one after another in a single window, so each search must also replace the one
  // before. Typed order numbers match in part: CG2530 is found in CG25301 to CG25309 but not in
  // CG25310, hence the bound OrderID<25310. A barcode must match whole, so the same code without
  // its last digit finds nothing.
  const SearchCase cases[] = {
      {"goods name", 1, L"审单演示保温杯", Expected("CurStatus=0 AND OrderID NOT IN (25316)"),
       Expected("OrderID NOT IN (25316)")},
      {"quote, backslash and % as typed", 1, L"O'Neil\\ %", {25313, 25316}, {25313, 25316}},
      {"name, no hit empties", 1, L"没有这种货品", {}, {}},
      {"barcode whole", 2, L"6925300000002", {25313, 25316}, {25313, 25316}},
      {"barcode part finds nothing", 2, L"692530000000", {}, {}},
      {"goods no.", 3, L"QV25302", {25313, 25316}, {25313, 25316}},
      {"remark with quote and backslash", 4, L"O'Neil\\ %", {25316}, {25316}},
      {"remark reviewed orders stay out of the desk", 4, L"缺货", {}, {25307}},
      {"order no.", 6, L"CG2530", Expected("CurStatus=0 AND OrderID<25310"), Expected("OrderID<25310")},
      {"provider", -1, L"审单演示二厂", {25316}, {25316}},
      {"today", 0, L"-6", {25301}, {25301}},
      {"yesterday", 0, L"-7", {}, {25302}},
      {"all", 0, L"0", awaiting, all},
  };
  // Only collects inside the window and compares after it has closed; the index then ties each
  // result to its case.
  auto drive = [&](const char* window, bool review) {
    std::vector<IdList> found;
    IdList first;
    Open(window, [&](htmlayout::CCoolWindow* w) {
      first = DemoIds(List(w));
      for (const SearchCase& c : cases) {
        if (c.kind > 0) {
          Search(w, c.kind, c.text);
        } else if (c.kind == 0) {
          ChooseClass(w, std::stoi(c.text));
        } else {
          // The provider box is reached by switching the search kind to 5; kind 1 is put back
          // afterwards so the next case starts from the usual text search.
          ChooseCause(w, 5);
          EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(c.text)));
          qvview::Pump();
          ChooseCause(w, 1);
        }
        found.push_back(DemoIds(List(w)));
      }
    });
    // Taken before any search, this checks what each window lists on opening.
    EXPECT_EQ(first, review ? awaiting : all) << window;
    for (std::size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(found[i], review ? cases[i].review : cases[i].query) << window << ": " << cases[i].what;
  };
  drive("PurchaseReviewWindow", true);
  drive("PurchaseStockWindow", false);
  for (const DtiRequest& q : Sent("OrderID")) {
    if (q.sql.rfind("SELECT", 0) != 0) continue;  // the demo's own inserts
    // The fragment leaves out the quote on purpose: had the text been pasted in with its quote
    // escaped, as O''Neil or O\'Neil, the full name would not be found, but Neil would.
    EXPECT_EQ(q.sql.find("Neil"), std::string::npos) << q.sql;
    EXPECT_EQ(q.sql.find("CG2530"), std::string::npos) << q.sql;
    EXPECT_EQ(q.sql.find("保温杯"), std::string::npos) << q.sql;
  }
}

TEST_F(PurchaseReview, TheQueryWindowsOwnKindsAndStatusTree) {
  struct Case {
    const char* what;
    int kind;
    std::wstring text;
    IdList found;
  };
  // A positive kind types the text, kind 0 clicks the tree option with that value. The option
  // values are not the order states themselves: -1 stands for CurStatus 0, and -13 finds 25310,
  // whose state is 9. The lone quote must simply find nothing, which shows it reached the server
  // as text.
  const Case cases[] = {
      {"box gauge, a blank matches any run", 8, L"24 每箱", Expected("OrderID NOT IN (25316)")},
      {"note text", 9, L"价格", {25301}},
      {"note text is not a pattern of the statement", 9, L"'", {}},
      {"awaiting review", 0, L"-1", Expected("CurStatus=0")},
      {"accepted by the outer warehouse", 0, L"-13", {25310}},
      {"in submission", 0, L"-14", {25311}},
      {"aborted", 0, L"-4", {25307}},
  };
  std::vector<IdList> found;
  std::vector<std::wstring> modes;
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      if (c.kind > 0)
        Search(w, c.kind, c.text);
      else
        ChooseClass(w, std::stoi(c.text));
      found.push_back(DemoIds(List(w)));
      // Read after every case, so the index into modes equals the index into cases. The two checks
      // below use 3 and 4, the awaiting and the accepted entries; a case inserted above those
      // moves both numbers.
      modes.push_back(Find(w, L"body").get_attribute(L"menu_mode", L""));
    }
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].what;
  EXPECT_EQ(modes[3], L"check");
  EXPECT_EQ(modes[4], L"normal");
}

TEST_F(PurchaseReview, TheFilterPanelBindsItsDatesAndChoices) {
  // Gives exactly one demo order a review time. It lies at 10:00 on the very day the first case
  // enters as the end, so finding 25302 also shows that the end date covers the whole day and not
  // just its midnight.
  Exec("UPDATE g_purchase_order SET CHKDate='2026-11-03 10:00:00', CHKOperatorID=2 WHERE OrderID=25302");
  // The company id is taken from the server rather than fixed, and must be there because it is
  // joined into the UPDATE and later into an option selector.
  logistic_ = One("SELECT MIN(LogisticID) FROM g_cfg_logisticlist WHERE bBlockUp=0");
  ASSERT_NE(logistic_, "");
  Exec("UPDATE g_purchase_order SET LogisticID=" + logistic_ + " WHERE OrderID=25304");
  struct Case {
    const char* what;
    // Only fills the controls; nothing is searched until the loop clicks the sort button.
    std::function<void(htmlayout::CCoolWindow*)> set;
    IdList found;
  };
  const Case cases[] = {
      {"only the end of the review time: never reviewed ones stay out",
       [](htmlayout::CCoolWindow* w) { Find(w, L"#chktime_over").set_value(json::value(L"2026-11-03")); }, {25302}},
      {"state", [](htmlayout::CCoolWindow* w) { Find(w, L"#curstatus").set_value(json::value(9)); }, {25310}},
      {"stock-in state", [](htmlayout::CCoolWindow* w) { Find(w, L"#stockinstatus").set_value(json::value(2)); },
       {25306}},
      {"creator", [](htmlayout::CCoolWindow* w) {
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_regoperator"), json::value(L"zhangmin")));
       }, {25313}},
      // The multi-choice lists; the reset before each case clears the previous ticks.
      {"two warehouses ticked",
       [](htmlayout::CCoolWindow* w) {
         // The clicks add up, so the expected orders are those of either warehouse.
         for (const wchar_t* v : {L"53", L"57"})
           EXPECT_TRUE(in::Click(Find(w, (std::wstring(L"#warehouse option[value=\"") + v + L"\"]").c_str())));
       },
       {25308, 25309, 25310, 25315}},
      {"provider ticked",
       [](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::Click(Find(w, L"#sel_provider_sort option[value=\"25302\"]"))); },
       {25316}},
      {"logistics company ticked",
       [this](htmlayout::CCoolWindow* w) {
         const std::wstring id = qv::Utf8ToWide(logistic_);
         EXPECT_TRUE(in::Click(Find(w, (L"#sel_logistic option[value=\"" + id + L"\"]").c_str())));
       },
       {25304}},
      {"a date text that is no date is left out",
       [](htmlayout::CCoolWindow* w) { Find(w, L"#regtime_start").set_value(json::value(L"x' OR 1=1")); },
       Expected("TRUE")},
  };
  std::vector<IdList> found;
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#side_tab span[panel=sort]");
    for (const Case& c : cases) {
      // The panel keeps its values between cases, so without the reset each case would be narrowed
      // by the earlier ones too.
      Click(w, L"#btn_reset_purchase");
      c.set(w);
      Click(w, L"#btn_sort_purchase");
      found.push_back(DemoIds(List(w)));
    }
    // 全部 beside them drops the panel's filter and the typed search alike
    Click(w, L"#btn_reset_purchase");
    EXPECT_TRUE(in::Click(Find(w, L"#sel_provider_sort option[value=\"25302\"]")));
    Click(w, L"#btn_sort_purchase");
    // Makes sure a filter is really in force; otherwise the full list after the next button would
    // prove nothing.
    EXPECT_EQ(DemoIds(List(w)), IdList{25316});
    // Sets the text without starting a search, so the check below shows that the button empties
    // the box as well as the filter.
    SetCtrlText(w, "#search_item", L"CG");
    Click(w, L"#btn_all_purchase");
    EXPECT_EQ(GetCtrlText(w, "#search_item"), L"");
    EXPECT_EQ(DemoIds(List(w)), Expected("TRUE"));
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].what;
  // The list being complete shows the bad date was ignored; this shows that its text did not reach
  // a statement either.
  for (const DtiRequest& q : Sent("OrderID")) EXPECT_EQ(q.sql.find("OR 1=1"), std::string::npos) << q.sql;
}

TEST_F(PurchaseReview, MenuStatesFollowTheOrderState) {
  using purchase_list::Action;
  using purchase_list::ActionAllowed;
  // Fixes the columns of the table below: character n of a row belongs to action n here, and the
  // row number is the order state. Row 4, 1000000010, has ones at positions 0 and 8, which are
  // kModify and kStopWait. Reordering this list means reordering every row.
  const Action order[] = {Action::kModify, Action::kDelete,  Action::kReview, Action::kBatchReview, Action::kMerge,
                          Action::kCancel, Action::kResume,  Action::kAbort,  Action::kStopWait,    Action::kResubmit};
  // 修改 删除 审核 批量审核 合并 取消 恢复 中止 停止等待 重新递交
  const char* const table[] = {"1111110000", "0000000100", "0000001000", "0000000010", "1000000010", "0000000000",
                               "0000001000", "0000000101", "0000000101", "0000000100", "0000000000", "1111111111"};
  // Covers all twelve rows, so a state added to the rule needs both a new row and a new bound
  // here.
  for (int state = 0; state <= 11; ++state) {
    std::string got;
    for (Action a : order) got += ActionAllowed(a, state) ? '1' : '0';
    EXPECT_EQ(got, table[state]) << "state " << state;
  }
  // On the real menu: a row in state 4 offers 修改 and 停止等待 only.
  std::vector<bool> on;
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    const element row = Row(List(w), 25305);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    // The left click before it selects the row; the menu is then built for that order's state.
    EXPECT_TRUE(in::RightClick(row));
    qvview::Pump();
    for (const wchar_t* item : {L"#mnu_chg_purchase", L"#mnu_del_purchase", L"#mnu_check_purchase",
                                L"#mnu_part_purchase", L"#mnu_abort_purchase"})
      on.push_back(!Find(w, item).get_state(htmlayout::STATE_DISABLED));
    // Closes the popup so it is not left open when the window is shut.
    in::Key(*row.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  });
  // In the order of the items read above: modify and part are enabled, the other three greyed.
  // That agrees with row 4 of the table.
  EXPECT_EQ(on, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(PurchaseReview, ReviewCancelAndDeleteOverTheStates) {
  IdList after;
  Open("PurchaseReviewWindow", [&](htmlayout::CCoolWindow* w) {
    // An expected box is announced before the click that raises it, since the click does not
    // return until the box is answered. Nothing is selected yet, which is what this message is
    // about.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要审核的采购单");
    Click(w, L"#mnu_check_purchase");
    MenuOn(w, 25301, L"#mnu_check_purchase");
    // Two warehouses: reviewed, no outer number.
    MenuOn(w, 25314, L"#mnu_check_purchase");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定取消此采购单?");
    MenuOn(w, 25312, L"#mnu_cancel_purchase");
    // Answered No first: the second attempt needs the row to be still in the list, and MenuOn
    // fails if it has gone.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"你确定删除此采购单?");
    MenuOn(w, 25313, L"#mnu_del_purchase");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此采购单?");
    MenuOn(w, 25313, L"#mnu_del_purchase");
    // The desk lists state 0 only, so the two reviewed, the cancelled and the deleted order have
    // all left it and 25315 and 25316 remain.
    after = DemoIds(List(w));
  });
  EXPECT_EQ(State(25301), "1");
  // Reads operator and time in one value: 1|1 means operator 1 and a review time that is set.
  EXPECT_EQ(One("SELECT CONCAT(CHKOperatorID, '|', CHKDate IS NOT NULL) FROM g_purchase_order WHERE OrderID=25301"),
            "1|1");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25301 ORDER BY RecID").back(), "审核采购单");
  EXPECT_EQ(State(25314), "1");
  EXPECT_EQ(One("SELECT OuterOrderNO FROM g_purchase_order WHERE OrderID=25314"), "");
  EXPECT_EQ(State(25312), "2");
  // No row any more, as opposed to a changed state; the detail count after it shows that the lines
  // went with the order.
  EXPECT_EQ(State(25313), "");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_orderdetail WHERE OrderID=25313"), "0");
  EXPECT_EQ(after, (IdList{25315, 25316}));

  // The menu offers what the list showed; the procedures refuse what moved on since.
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    // Runs after the list was loaded, so the window still believes the order is in state 0 and
    // offers all three actions. The refusal then has to come from the server.
    Exec("UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25315");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单状态非待审核，不能审核");
    MenuOn(w, 25315, L"#mnu_check_purchase");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此采购单?");
    // Second box of the same click: the user first confirms, then learns that the server refused.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只有待审核的采购单才能被删除");
    MenuOn(w, 25315, L"#mnu_del_purchase");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定取消此采购单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只有待审核的采购单才能取消");
    MenuOn(w, 25315, L"#mnu_cancel_purchase");
  });
  EXPECT_EQ(State(25315), "1");
  // The refused delete must not have removed the order's line either.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_orderdetail WHERE OrderID=25315"), "1");
}

TEST_F(PurchaseReview, AnOutsourcedOrderGetsItsOuterNumberAndIsSubmitted) {
  // Counterpart to 25314 above, which was reviewed without getting an outer number.
  Open("PurchaseReviewWindow", [&](htmlayout::CCoolWindow* w) { MenuOn(w, 25315, L"#mnu_check_purchase"); });
  EXPECT_NE(One("SELECT OuterOrderNO FROM g_purchase_order WHERE OrderID=25315"), "");
  // Warehouse 53 is of type 3: accepted gives 9, refused 7; never left in review.
  const std::string state = State(25315);
  // Either answer of the outer side is accepted, as the case does not control it; what it rules
  // out is an order still at 0 or stuck in between.
  EXPECT_TRUE(state == "9" || state == "7") << state;
}

TEST_F(PurchaseReview, BatchReviewListsTheRefusedAndKeepsOutsourcedOrdersOut) {
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    // One outsourced order among ordinary ones: nothing is reviewed.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"存在委外仓库的采购单，不能批量审核！");
    // 25312 alone could be reviewed. That it stays at 0 shows that one outsourced order stops the
    // whole batch, not just itself.
    Tick(List(w), {25312, 25315});
    Click(w, L"#mnu_multicheck_purchase");
  });
  EXPECT_EQ(State(25312), "0");
  EXPECT_EQ(State(25315), "0");
  // The batch is turned down with a message box alone; the refused list does not open.
  EXPECT_TRUE(refusedRows_.empty());

  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    // 25302 is already past review and lands in the refused list, while the two waiting orders
    // beside it go through.
    Tick(List(w), {25302, 25312, 25313});
    Click(w, L"#mnu_multicheck_purchase");
    // The refused list opens beside the window; close the window itself.
    CloseThroughFrame(w);
  });
  EXPECT_EQ(refusedTitle_, L"审核未成功采购单");
  // Stops here if the list is empty, because the next line reads its first row.
  ASSERT_EQ(refusedRows_.size(), 1u);
  EXPECT_EQ(refusedRows_[0], (TradeErrorRow{L"CG25302", L"采购单状态非待审核"}));
  EXPECT_EQ(State(25312), "1");
  EXPECT_EQ(State(25313), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID IN (25312,25313) AND LogDetail='审核采购单'"), "2");
}

// The procedure's answer never comes back: the orders' states are read back. All
// reviewed is told stored; some reviewed and some not cannot be told from refusals,
// so the outcome is unknown and the list is read again. Nothing is sent twice.
TEST_F(PurchaseReview, ABatchReviewWhoseAnswerIsLostIsReadBackFromTheOrdersStates) {
  struct Case {
    std::vector<int> ids;
    // Both cases end with every order in state 1, yet the messages differ: 25302 was past review
    // before the call, so its state says nothing about whether this call went through.
    const wchar_t* told;
    const char* states;  // of the ticked orders, in id order
  } cases[] = {
      {{25312, 25313}, L"网络中断，已重新连接并核对：采购单已审核", "1,1"},
      {{25302, 25312}, L"操作结果未知，已重新读取，请核对", "1,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    // The round before has reviewed 25312, so each one starts from fresh rows and fresh log lines.
    RestoreDemo();
    {
      // Lives only inside this block, so the reads below take place after it has been destroyed.
      LostCommitSession lost(&s_);
      Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
        Tick(List(w), c.ids);
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Armed after the list is loaded and ticked, so that the connection is lost at the review
        // call and not during the reads that lead up to it.
        lost.ArmAfter("call SP_CHECK_PURCHASE_ORDERS");
        Click(w, L"#mnu_multicheck_purchase");
        // Without this the case could not tell a recovered review from an undisturbed one.
        EXPECT_TRUE(lost.Dropped());
      });
    }
    std::string states;
    for (int id : c.ids) states += (states.empty() ? "" : ",") + State(id);
    EXPECT_EQ(states, c.states);
    // Exactly one log line shows the review was not sent again after reconnecting.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID=25312 AND LogDetail='审核采购单'"), "1");
  }
}

// Each order of a batch review is reviewed with its log line or left as it was: a
// failure inside one order (its update, its log line, its row held by another user)
// refuses that order alone, in the system's words, and its neighbours stay reviewed.
TEST_F(PurchaseReview, BatchReviewFailingInsideOneOrderRefusesThatOrderAlone) {
  // A second connection with two uses: it holds the row lock in the last case, and it reads the
  // outcome at the end, seeing only what was committed.
  soci::session other;
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  struct Case {
    const char* failing;
    // Only the head of a trigger, up to the condition; the loop adds the body that raises the
    // error and closes the block.
    const char* trigger;  // on order 25313; null: the row is held by the other session
  } cases[] = {
      {"the state", "BEFORE UPDATE ON g_purchase_order FOR EACH ROW BEGIN IF NEW.OrderID = 25313"},
      {"the log line", "BEFORE INSERT ON g_purchase_log FOR EACH ROW BEGIN IF NEW.OrderID = 25313"},
      {"the row held elsewhere", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // A trigger left by an interrupted run would also fire on the demo file's own inserts for
    // 25313, so it is dropped before the rows are restored.
    Exec("DROP TRIGGER IF EXISTS qv_test_review_fault");
    RestoreDemo();
    refusedRows_.clear();
    if (c.trigger) {
      // SIGNAL makes the statement fail for 25313 only. Its message carries a procedure call with
      // order ids, so that the check on the refused row can show the user gets a plain sentence
      // and none of this text.
      Exec(std::string("CREATE TRIGGER qv_test_review_fault ") + c.trigger +
           " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'CALL SP_X(25312,25313,25314) 测试故障'; END IF; END");
    } else {
      // The review would otherwise wait for the held row as long as the server's normal limit
      // allows; one second makes it give up quickly. It applies to this session and is set back at
      // the end.
      Exec("SET SESSION innodb_lock_wait_timeout = 1");
      other.begin();
      // FOR UPDATE keeps the row locked until the rollback below, so the transaction has to stay
      // open while the window works.
      other << "SELECT OrderID FROM g_purchase_order WHERE OrderID = 25313 FOR UPDATE";
    }
    const std::size_t boxesBefore = boxes_.Boxes().size();
    Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {25312, 25313, 25314});
      Click(w, L"#mnu_multicheck_purchase");
      CloseThroughFrame(w);
    });
    // The refused list opened beside the window; the next case opens a window afresh.
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // The obstacle goes before anything else touches the rows: a lock still held would block the
    // deletes of the next restore.
    if (c.trigger)
      Exec("DROP TRIGGER qv_test_review_fault");
    else
      other.rollback();
    // The failure is reported through the refused list alone, with no extra message box.
    EXPECT_EQ(boxes_.Boxes().size(), boxesBefore);
    ASSERT_EQ(refusedRows_.size(), 1u);
    EXPECT_EQ(refusedRows_[0], (TradeErrorRow{L"CG25313", L"审核失败，请重试"}));
    // Each entry reads order:state:review log lines. 25313:0:0 means neither half of its review
    // was kept, while 1:1 on both sides shows that the neighbours have state and log line
    // together.
    std::vector<std::string> seen;
    soci::rowset<soci::row> rows = other.prepare
        << "SELECT CONCAT(o.OrderID, ':', o.CurStatus, ':', (SELECT COUNT(*) FROM g_purchase_log l WHERE "
           "l.OrderID = o.OrderID AND l.LogDetail = '审核采购单')) FROM g_purchase_order o WHERE o.OrderID IN "
           "(25312, 25313, 25314) ORDER BY o.OrderID";
    for (const soci::row& r : rows) seen.push_back(db::CellText(r, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"25312:1:1", "25313:0:0", "25314:1:1"}));
  }
  Exec("SET SESSION innodb_lock_wait_timeout = DEFAULT");
}

TEST_F(PurchaseReview, MergeChecksProviderWarehousesAndOnTheQueryWindowTheState) {
  std::vector<int> handed;
  standIns_.Register("PurchaseMergeWindow", 0, [&](const StandInRun&, void* p) {
    // Copies the ids out, since the pointer belongs to the window that is calling.
    handed = *static_cast<std::vector<int>*>(p);
  });
  Open("PurchaseReviewWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请勾选两条或以上采购单!");
    Tick(List(w), {25312});
    Click(w, L"#mnu_merge_purchase");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"【采购单编号】：CG25312\n仓库不相同!");
    // Ticks add up across these calls: 25312 is still ticked from the first step, so now two
    // orders of different warehouses are merged.
    Tick(List(w), {25314});
    Click(w, L"#mnu_merge_purchase");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"【采购单编号】：CG25312\n供货商不相同!");
    // Ctrl+click again takes 25314 out: 25316 and 25312 remain.
    Tick(List(w), {25314, 25316});
    Click(w, L"#mnu_merge_purchase");
  });
  // The list is newest first: 25313 comes before 25312 when both are ticked.
  Open("PurchaseReviewWindow", [&](htmlayout::CCoolWindow* w) {
    // Same provider and same warehouse, so no message comes and the merge window receives both
    // ids.
    Tick(List(w), {25312, 25313});
    Click(w, L"#mnu_merge_purchase");
  });
  EXPECT_EQ(handed.size(), 2u);
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    // Only the query window can run into this, because the desk does not list orders outside state
    // 0.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"【采购单编号】：CG25305\n采购单状态非待审核!");
    Tick(List(w), {25312, 25305});
    Click(w, L"#mnu_merge_purchase");
  });
}

// 采购单审核 opens a waiting order to edit however it is started; 采购单查询's double click
// only looks, its menu edits. An order reviewed meanwhile opens to view in both.
TEST_F(PurchaseReview, ModifyOpensTheEditorByTheServersState) {
  std::vector<std::wstring> opened;
  standIns_.Register("PurchaseOrderWindow", 0, [&](const StandInRun&, void* p) {
    auto* map = static_cast<json::value*>(p);
    // Records how the editor was asked to open, for example mod:25301 or view:25312; a null
    // parameter would be noted as new.
    opened.push_back(map ? map->get_item("type").to_string() + L":" + map->get_item("order_id").to_string() : L"new");
  });
  Open("PurchaseReviewWindow", [&](htmlayout::CCoolWindow* w) {
    DoubleClick(Row(List(w), 25301));
    MenuOn(w, 25301, L"#mnu_chg_purchase");
    // Reviewed by another user meanwhile.
    Exec("UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25312");
    DoubleClick(Row(List(w), 25312));
    MenuOn(w, 25312, L"#mnu_chg_purchase");
  });
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    DoubleClick(Row(List(w), 25301));
    MenuOn(w, 25301, L"#mnu_chg_purchase");
    // The toolbar button works on the row that is still selected, 25301.
    Click(w, L"#btn_chg_purchase");
    DoubleClick(Row(List(w), 25305));
  });
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"mod:25301", L"mod:25301", L"view:25312", L"view:25312",
                                               L"view:25301", L"mod:25301", L"mod:25301", L"view:25305"}));
}

// After 新建 the review desk reads its list again whatever the editor returned; the query
// window only when it returns 1.
TEST_F(PurchaseReview, NewRefreshesTheListByTheWindowsRule) {
  struct Case {
    const char* window;
    int editorResult;
    bool refreshed;
  } cases[] = {
      {"PurchaseReviewWindow", 1, true},
      {"PurchaseReviewWindow", 2, true},
      {"PurchaseStockWindow", 1, true},
      {"PurchaseStockWindow", 2, false},
  };
  int runs = 0;
  standIns_.Register("PurchaseOrderWindow", 1, [&](const StandInRun&, void*) { ++runs; });
  // The ordering clause singles out the statement that reads the order list from the others the
  // window sends.
  const std::string listRead = "ORDER BY po.RegDate DESC, po.OrderID DESC";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " editor " + std::to_string(c.editorResult));
    standIns_.SetResult("PurchaseOrderWindow", c.editorResult);
    std::size_t before = 0, after = 0;
    Open(c.window, [&](htmlayout::CCoolWindow* w) {
      // Counted inside the open window, after its first reads, so that only what the new button
      // causes makes a difference.
      before = Sent(listRead).size();
      Click(w, L"#btn_new_purchase");
      after = Sent(listRead).size();
    });
    EXPECT_EQ(after > before, c.refreshed);
  }
  // One editor per case; this keeps the expected absence of a refresh from passing just because
  // the editor never opened.
  EXPECT_EQ(runs, 4);
}

TEST_F(PurchaseReview, RowClickFillsTheTabsAndFlagsAndNotesKeepTheirLogs) {
  std::size_t lines = 0, logs = 0, notes = 0, stockinsShown = 0;
  Open("PurchaseStockWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Row(List(w), 25301)));
    qvview::Pump();
    lines = Ids(Find(w, L"#purchase_detail")).size();
    logs = Ids(Find(w, L"#log_detail")).size();
    notes = Ids(Find(w, L"#purchase_notelist")).size();
    EXPECT_EQ(std::wstring(Find(w, L"body").get_attribute(L"stockin_mode", L"")), L"default");
    EXPECT_TRUE(in::Click(Row(List(w), 25304)));
    qvview::Pump();
    // The same panel attribute read default for 25301 above, so a change here is due to the newly
    // clicked row.
    stockinsShown = std::wstring(Find(w, L"body").get_attribute(L"stockin_mode", L"")) == L"stockin";
    // Flag two rows: each gets its flag and its log line.
    Tick(List(w), {25301, 25312});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(L"审单加急")));
    qvview::Pump();
  });
  EXPECT_GE(lines, 1u);
  EXPECT_EQ(logs, 2u);
  EXPECT_EQ(notes, 2u);
  EXPECT_EQ(stockinsShown, 1u);
  // 25301 is the id of the flag here, not of an order; both use the same number range.
  EXPECT_EQ(One("SELECT FlagID FROM g_purchase_order WHERE OrderID=25312"), "25301");
  // Leaves out the log rows that came with the demo file, so the two lines counted were written by
  // this case.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID IN (25301,25312) AND LogDetail='添加标记：审单加急' "
                "AND RecID NOT BETWEEN 25301 AND 25302"),
            "2");
}

// The list shows warehouses and logistics companies by name: one id, an id list, and an
// id no warehouse has (left out), on both windows that share the list.
TEST_F(PurchaseReview, TheListNamesTheWarehousesAndTheLogisticsCompany) {
  // 25399 lies in the range that the restore clears from the warehouse table, so the list has to
  // skip it and show the name of warehouse 1 alone.
  Exec("UPDATE g_purchase_order SET WarehouseIDList='1,25399', LogisticID=2 WHERE OrderID=25312");
  for (const char* window : {"PurchaseReviewWindow", "PurchaseStockWindow"}) {
    std::vector<std::wstring> shown;
    Open(window, [&](htmlayout::CCoolWindow* w) {
      for (int id : {25301, 25314, 25312}) {
        const element row = Row(List(w), id);
        ASSERT_TRUE(row) << id;
        // Joins both cells with a bar, so an order without a logistics company ends in a bare bar.
        shown.push_back(row.find_first(L"td[field=WarehouseIDList]").text() + L"|" +
                        row.find_first(L"td[field=LogisticID]").text());
      }
    });
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"审单演示仓|", L"审单演示仓,审单演示分仓|", L"杭州主仓|中通快递"}))
        << window;
  }
}

}  // namespace
}  // namespace qvtest
