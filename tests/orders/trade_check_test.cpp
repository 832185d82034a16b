// The review desk over the dti test peer (SQLite): what opening reads, which click
// binds which detail view, the quick filters' statements, review and forced review,
// the remark edit and pushed messages.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clipboard.h"
#include "platform/win/headless.h"
#include "services/field_transform/map_value.h"
#include "services/field_transform/transforms.h"
#include "services/trade_utils/trade_types.h"
#include "shell/push/push_service.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"
#include "tests/orders/trade_check_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Tests prepare rows and settings, open the window and act on it inside the callback given to
// Open, with synthetic clicks, keys and state changes. The outcome is read from three sides: the
// window's elements, the database, and the recorded requests, whose counts grow within a test and
// are therefore often compared with a baseline taken earlier. Dialogs are answered by windows
// registered by name, which read the caller's parameter and write the answer into it, and message
// boxes are announced before the step that raises them. Orders 101, 102 and 103 recur and differ
// in courier, so the expected ids and texts show which order an action really took.
TEST_F(TradeCheckTest, OpeningReadsOneCountAndOnePageAndAttachesReadNothing) {
  struct Case {
    int showPicture, redeliver;
  } cases[] = {{0, 0}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showPicture);
    SetSetting("trade_TradeCheck_ShowPicture", c.showPicture);
    SetSetting("global_bopen_redeliver_trade", c.redeliver);
    // The counter is not reset between the two openings, so each case compares with its own
    // baseline and expects an increase of 2.
    const std::size_t before = RequestsWith("FROM g_trade_tradelist tt");
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"订单审核");
      // Rows are expected with the highest id first; the review tests below rely on the same order
      // for the ids they send.
      EXPECT_EQ(Ids(w), (std::vector<int>{103, 102, 101}));
      EXPECT_EQ(Find(w, L"#total_count").text(), L"3");
      EXPECT_EQ(Find(w, L"body").has_attribute(L"nopic"), c.showPicture == 0);
      EXPECT_EQ(Find(w, L"#mnu_redeliver_trade").get_style_attribute(L"display") == L"block", c.redeliver != 0);
      EXPECT_EQ(static_cast<CTradeCheckWindow*>(w)->CurrentDetailTab(), L"tab_goods");
    });
    // The count and the first page, nothing more; the detail keys are only stored.
    EXPECT_EQ(RequestsWith("FROM g_trade_tradelist tt") - before, 2u);
  }
  // These are totals over both openings: binding any detail view while opening, with either
  // setting, would make one of them non-zero.
  EXPECT_EQ(RequestsWith("V_TradeGoodsList"), 0u);
  EXPECT_EQ(RequestsWith("FROM g_trade_log"), 0u);
  EXPECT_EQ(RequestsWith("g_api_tradelist"), 0u);
  EXPECT_EQ(RequestsWith("g_stock_spec"), 0u);
}

// A masked cell alone is not enough, because a number kept in a row attribute would still have
// left the server. The attribute must therefore be absent, and the cell text must differ from the
// full number; the exact form of the mask is not fixed here.
TEST_F(TradeCheckTest, PhoneIsMaskedAndNoRowCarriesIt) {
  Open([&](htmlayout::CCoolWindow* w) {
    element row = Row(w, 101);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row.has_attribute(L"data-Tel"));
    EXPECT_NE(row.find_first(L"[field=Tel]").text(), L"13812345678");
  });
}

// Details are read lazily. Each view remembers the order it shows, and a click binds only when
// that differs or, for goods, when the view holds no data row. The steps are one continuous
// sequence on a single window and cannot be reordered or run alone.
TEST_F(TradeCheckTest, ClickAndTabBindOnlyWhatTheViewDoesNotShow) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Click: the goods view binds the order, the side form follows the row.
    ClickRow(w, 101);
    EXPECT_EQ(RequestsWith("V_TradeGoodsList"), 1u);
    // The goods view keeps its order in the trade_id attribute, which other tests also read to see
    // whether the view was bound or reset.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"101");
    EXPECT_EQ(Find(w, L"#span_tradeid").text(), L"101");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno"), L"JY0101");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno2"), L"TB101");
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"尽快发货");
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");

    // Each step runs an action and then counts the requests containing its statement text. For
    // goods the first click gives 1, the same order keeps 1, and order 103 gives 2, then 3 and 4
    // because its view stays empty.
    struct Step {
      const wchar_t* what;
      std::function<void()> act;
      const char* statement;
      // The total since the test began, not the increase of this step; an expected value equal to
      // the previous one means that nothing was read.
      std::size_t reads;
    } steps[] = {
        // The same order again (the list reports a click on its current row only
        // with Ctrl): its goods view shows it with rows.
        {L"same order", [&] { ClickRow(w, 101, L"[field=Adr]", kCtrl); }, "V_TradeGoodsList", 1},
        // An order without goods lines binds, and a click on it again binds once more
        // (its view holds no data row).
        {L"order without rows", [&] { ClickRow(w, 103); }, "V_TradeGoodsList", 2},
        {L"empty view again", [&] { ClickRow(w, 103, L"[field=Adr]", kCtrl); }, "V_TradeGoodsList", 3},
        // (Ctrl unchecked it: checked again, for the tabs below.)
        {L"checked again", [&] { ClickRow(w, 103, L"[field=Adr]", kCtrl); }, "V_TradeGoodsList", 4},
        // A tab showing another order binds; the same tab again reads nothing.
        {L"log tab", [&] { ShowTab(w, L"tab_log"); }, "FROM g_trade_log tl", 1},
        {L"log tab again", [&] { ShowTab(w, L"tab_goods"), ShowTab(w, L"tab_log"); }, "FROM g_trade_log tl", 1},
        {L"pay tab", [&] { ShowTab(w, L"tab_pay"); }, "g_api_tradelist", 1},
        // Pay and note views are bound again only for another order.
        {L"pay, same order", [&] { ClickRow(w, 103, L"[field=Adr]", kCtrl); }, "g_api_tradelist", 1},
        {L"pay, other order", [&] { ClickRow(w, 101); }, "g_api_tradelist", 2},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.act();
      EXPECT_EQ(RequestsWith(s.statement), s.reads);
    }
    // A quick filter resets the memo: the order shown before binds again.
    ShowTab(w, L"tab_goods");
    // Taken after the tab switch, because the goods view last showed 103 while 101 was chosen on
    // the pay tab, so the switch itself may bind.
    const std::size_t goods = RequestsWith("V_TradeGoodsList");
    htmlayout::input::Click(Find(w, L"#trade_filter_time option[value=\"7\"]"));
    qvview::Pump();
    // The fallback "x" separates a missing attribute from an emptied one: the reset has to leave
    // trade_id present and empty.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
    ClickRow(w, 101);
    // Order 101 was chosen before the filter too, so without the reset this click would count as
    // the same order and leave the goods view empty.
    EXPECT_EQ(RequestsWith("V_TradeGoodsList"), goods + 1);
  });
}

// The state has to be set on each row change in both directions, not only when a locked order is
// met.
TEST_F(TradeCheckTest, AnotherUsersLockDisablesTheSideDropdowns) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Order 102 comes twice: the dropdowns must become disabled, be enabled again by 101 and be
    // disabled once more, so a state that sticks after either change fails.
    for (const auto& [id, disabled] : {std::pair{102, true}, std::pair{101, false}, std::pair{102, true}}) {
      ClickRow(w, id);
      EXPECT_EQ(Find(w, L"#sel_log").get_state(htmlayout::STATE_DISABLED), disabled) << id;
      EXPECT_EQ(Find(w, L"#sel_sale").get_state(htmlayout::STATE_DISABLED), disabled) << id;
    }
  });
}

// The side form shows the chosen order: after a new search none is chosen, so the
// courier and the order's texts are no longer the order chosen before it.
TEST_F(TradeCheckTest, ASearchLeavesNoEarlierOrderInTheSideForm) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Joins the courier's id, its caption and the order number into one text, so that a single
    // comparison catches one of them lagging behind. The fallback -1 keeps an unreadable id apart
    // from 0, which stands for no courier.
    auto side = [&] {
      return std::to_string(GetCtrlInt(w, "#sel_log", -1)) + " " +
             qv::WideToUtf8(GetCtrlText(w, "#sel_log>caption", L"") + L" " + GetCtrlText(w, "#edt_tradeno", L""));
    };
    ClickRow(w, 101);
    ASSERT_EQ(side(), "1 顺丰电子面单 JY0101");
    htmlayout::input::ChooseOption(Find(w, L"#sel_search_type"), json::value(1));
    SetCtrlText(w, "#search_keyword", L"JY0103");
    htmlayout::input::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    // With no order chosen the courier falls back to 0 and its caption 无; the trailing blank is
    // the separator before an empty order number.
    EXPECT_EQ(side(), "0 无 ");
    ClickRow(w, 103);
    EXPECT_EQ(side(), "2 圆通 JY0103");
    // Cancelling the search lists the orders again and must clear the form just as the search did,
    // here of order 103.
    htmlayout::input::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(side(), "0 无 ");
    ClickRow(w, 102);
    EXPECT_EQ(side(), "3 中通 JY0102");
  });
}

// Only a click on the nickname cell copies the nickname; a click on another cell of the same row
// must not put it on the clipboard.
TEST_F(TradeCheckTest, NicknameCellGoesToTheClipboard) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The clipboard outlives a test, so it is emptied first; a nickname left by an earlier run
    // would otherwise look like a copy made here.
    win::OpenClipboard(nullptr);
    win::EmptyClipboard();
    win::CloseClipboard();
    ClickRow(w, 101, L"[field=SndTo]");
    std::wstring text;
    // Reading an empty clipboard may fail, so both a failed read and some other text are accepted,
    // just not the nickname.
    EXPECT_FALSE(win::GetClipboardUnicodeText(&text) && text == L"买家小林");
    // Moves the current row away from 101. The list does not report a plain click on its current
    // row, so the nickname click that follows would otherwise go unnoticed.
    ClickRow(w, 102, L"[field=SndTo]");
    ClickRow(w, 101, L"[field=NickName]");
    ASSERT_TRUE(win::GetClipboardUnicodeText(&text));
    EXPECT_EQ(text, L"买家小林");
  });
}

// Every node of the four trees names its statement (and parameter).
TEST_F(TradeCheckTest, QuickFilterNodesBindTheirStatements) {
  // One row per tree node. A null key marks a parent node, such as 1, 2 and 3 of the type tree,
  // which leaves the list's statement alone but still resets the detail views.
  struct Case {
    const wchar_t* tree;
    int value;
    const wchar_t* key;  // null: the list keeps its statement
    // The value bound to the statement's single parameter. The remark flag nodes 30 to 35 bind 0
    // to 5, so 0 is a real parameter and "none" has to be -1.
    int param;           // -1: none
  } cases[] = {
      {L"#trade_filter_time", 0, L"trade_chk__tradelist", -1},
      {L"#trade_filter_time", 1, L"trade_chk__trade_filter_trade_by_1day", -1},
      {L"#trade_filter_time", 2, L"trade_chk__trade_filter_trade_by_yesterday", -1},
      {L"#trade_filter_time", 3, L"trade_chk__trade_filter_trade_by_before_yesterday", -1},
      {L"#trade_filter_time", 4, L"trade_chk__trade_filter_trade_by_2days", -1},
      {L"#trade_filter_time", 5, L"trade_chk__trade_filter_trade_by_more3days", -1},
      {L"#trade_filter_time", 6, L"trade_chk__trade_filter_trade_by_7days", -1},
      {L"#trade_filter_time", 7, L"trade_chk__trade_filter_trade_by_30days", -1},
      {L"#trade_filter_time", 8, L"trade_chk__trade_filter_trade_by_moredays", -1},
      {L"#trade_filter_type", 0, L"trade_chk__tradelist", -1},
      {L"#trade_filter_type", 1, nullptr, -1},
      {L"#trade_filter_type", 11, L"trade_chk__trade_filter_by_short_stock", -1},
      {L"#trade_filter_type", 12, L"trade_chk__trade_filter_by_logistic_error", -1},
      {L"#trade_filter_type", 13, L"trade_chk__trade_filter_by_warehouse_error", -1},
      {L"#trade_filter_type", 14, L"trade_chk__trade_filter_by_invalid_goods", -1},
      {L"#trade_filter_type", 2, nullptr, -1},
      {L"#trade_filter_type", 90, L"trade_chk__trade_filter_by_full_stock", -1},
      {L"#trade_filter_type", 21, L"trade_chk__trade_filter_by_remark_empty", -1},
      {L"#trade_filter_type", 22, L"trade_chk__trade_filter_by_remark", -1},
      {L"#trade_filter_type", 221, L"trade_chk__trade_filter_by_remark_unempty", -1},
      {L"#trade_filter_type", 222, L"trade_chk__trade_filter_by_customerremark_unempty", -1},
      {L"#trade_filter_type", 223, L"trade_chk__trade_filter_by_remark_allunempty", -1},
      {L"#trade_filter_type", 23, L"trade_chk__trade_filter_by_sellback", -1},
      {L"#trade_filter_type", 24, L"trade_chk__trade_filter_by_unmerged", -1},
      {L"#trade_filter_type", 86, L"trade_chk__tree_filter_by_merge", -1},
      {L"#trade_filter_type", 25, L"trade_chk__trade_filter_by_gift", -1},
      {L"#trade_filter_type", 26, L"trade_chk__trade_filter_by_favourable", -1},
      {L"#trade_filter_type", 27, L"trade_chk__trade_filter_by_COD", -1},
      {L"#trade_filter_type", 28, L"trade_chk__trade_filter_by_manual", -1},
      {L"#trade_filter_type", 29, L"trade_chk__trade_filter_by_invoice", -1},
      {L"#trade_filter_type", 81, L"trade_chk__tree_filter_have_sellback", -1},
      {L"#trade_filter_type", 82, L"trade_chk__tree_filter_have_drawback", -1},
      {L"#trade_filter_type", 84, L"trade_chk__tree_filter_have_refund", -1},
      {L"#trade_filter_type", 88, L"trade_chk_trade_filter_by_large", -1},
      {L"#trade_filter_type", 85, L"trade_chk__tree_filter_by_freeze", -1},
      {L"#trade_filter_type", 3, nullptr, -1},
      {L"#trade_filter_type", 30, L"trade_chk__trade_filter_by_remarkflag", 0},
      {L"#trade_filter_type", 31, L"trade_chk__trade_filter_by_remarkflag", 1},
      {L"#trade_filter_type", 32, L"trade_chk__trade_filter_by_remarkflag", 2},
      {L"#trade_filter_type", 33, L"trade_chk__trade_filter_by_remarkflag", 3},
      {L"#trade_filter_type", 34, L"trade_chk__trade_filter_by_remarkflag", 4},
      {L"#trade_filter_type", 35, L"trade_chk__trade_filter_by_remarkflag", 5},
      {L"#trade_filter_shop", 0, L"trade_chk__tradelist", -1},
      {L"#trade_filter_shop", 2, L"trade_chk__trade_filter_by_shop", 2},
      {L"#trade_filter_flag", 0, L"trade_chk__tradelist", -1},
      {L"#trade_filter_flag", 4, L"trade_chk__trade_filter_by_flag", 4},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::wstring(c.tree) + L" " + std::to_wstring(c.value));
      // Start from another statement so that "keeps its statement" can be seen.
      Find(w, L"#trade_list").xcall("page_bind", {json::value("trade_chk__trade_filter_by_COD")});
      // Planted by hand so that the reset can be seen without choosing a row; each case starts
      // from a goods view that claims to show order 101.
      Find(w, L"#goods_list").set_attribute(L"trade_id", L"101");
      ShowTreeNodes(w, c.tree);
      // For value 221 this builds #trade_filter_type option[value="221"]. The tree is part of the
      // selector because the same values, 0 for example, occur in several trees.
      element node = Find(w, (std::wstring(c.tree) + L" option[value=\"" + std::to_wstring(c.value) + L"\"]").c_str());
      ASSERT_TRUE(node);
      htmlayout::input::Click(node);
      qvview::Pump();
      EXPECT_EQ(ListKey(w), c.key ? c.key : L"trade_chk__trade_filter_by_COD");
      const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_list"));
      ASSERT_TRUE(q);
      // A parameter is checked by number and value. A node with a statement but no parameter must
      // leave the list empty, so a parameter of the previous filter cannot linger; for parents
      // nothing is claimed about it.
      if (c.param >= 0) {
        ASSERT_EQ(q->values.size(), 1u);
        EXPECT_EQ(q->values[0].get(-1), c.param);
      } else if (c.key) {
        EXPECT_TRUE(q->values.empty());
      }
      // Parents and all others alike reset the views.
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
    }
  });
}

// A box that the chosen remark kind does not use is both disabled and emptied, so hidden text
// cannot stay behind as a search condition, while a box in use keeps what was typed.
TEST_F(TradeCheckTest, RemarkKindEnablesAndEmptiesTheBoxes) {
  struct Case {
    int value;
    // Whether each box stays enabled, and with it whether its text survives: kind 2 leaves 乙 in
    // the service box and empties the customer box, and kind 0 empties both.
    bool customer, service;
  } cases[] = {{1, true, false}, {-1, true, true}, {0, false, false}, {2, false, true}, {3, true, true}};
  Open([&](htmlayout::CCoolWindow* w) {
    // The remark controls are worked with the trade_sort panel in front, so its tab is chosen once
    // before the cases.
    htmlayout::input::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      // Both boxes are filled again for each case, even one that the previous case disabled;
      // otherwise an empty box could be left over from the case before.
      SetCtrlText(w, "#edit_customer_remark", L"甲");
      SetCtrlText(w, "#edit_remark", L"乙");
      ASSERT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_remark"), json::value(c.value)));
      qvview::Pump();
      EXPECT_EQ(!Find(w, L"#edit_customer_remark").get_state(htmlayout::STATE_DISABLED), c.customer);
      EXPECT_EQ(!Find(w, L"#edit_remark").get_state(htmlayout::STATE_DISABLED), c.service);
      EXPECT_EQ(GetCtrlText(w, "#edit_customer_remark"), c.customer ? L"甲" : L"");
      EXPECT_EQ(GetCtrlText(w, "#edit_remark"), c.service ? L"乙" : L"");
    }
  });
}

// Review: (selected ids, refused ids, manual waybill numbers) -> the call's ids, the
// rows left, the refused list and the e-waybill hand-over.
TEST_F(TradeCheckTest, ReviewSendsTheSelectionAndDropsOnlyReviewedRows) {
  // Each case opens the window anew with all three orders listed, so the cases do not build on one
  // another. In the first, 103, 102 and 101 are sent, 102 is refused and stays, and of the two
  // reviewed only 101 is handed over, since 103's courier is not an e-waybill one.
  struct Case {
    const char* what;
    std::vector<int> checked, marked;  // checked rows; rows marked only check=1
    std::vector<int> refused;
    // Value of the manual waybill setting. With 1 the number is entered by hand, so even order
    // 101, which is handed over in the first case, is not.
    int manual;
    // The ids follow the list from top to bottom, not the order of selection: choosing 101 and
    // then 102 still sends "102,101".
    const char* ids;
    // Rows listed afterwards: the refused ones and those that were not chosen. With 101 and 102
    // chosen and 101 refused, 103 and 101 remain.
    std::vector<int> left;
    const char* handedOver;  // null: no hand-over
  } cases[] = {
      {"three selected, one refused", {103, 102, 101}, {}, {102}, 0, "103,102,101", {102}, "101"},
      {"all refused", {103, 101}, {}, {103, 101}, 0, "103,101", {103, 102, 101}, nullptr},
      {"SF-RM with manual numbers", {101}, {}, {}, 1, "101", {103, 102}, nullptr},
      {"YTO-RM is never handed over", {103}, {}, {}, 0, "103", {102, 101}, nullptr},
      {"SF-RM refused", {101, 102}, {}, {101}, 0, "102,101", {103, 101}, nullptr},
      {"check=1 counts as selected", {}, {102}, {}, 0, "102", {103, 101}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The refusals are what the procedure will answer, and they stay in the table, so those of the
    // previous case are deleted first.
    db_.Exec("delete from sp_check_refusals");
    int pos = 0;
    // The running position keeps the refusals in the order of the case, which the check of the
    // first refused row relies on. The number is JY0 plus the id, so 102 becomes JY0102.
    for (int id : c.refused)
      db_.Exec("insert into sp_check_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) +
               ", 'JY0" + std::to_string(id) + "', '库存不足')");
    SetSetting("trade_Get_LogisticsNo_Manual", c.manual);
    refusedRows_.clear();
    // nothing refused: the desk says how many it reviewed
    if (c.refused.empty())
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(
          L"审核完成, 共" + std::to_wstring(c.checked.size() + c.marked.size()) + L"条");
    const std::size_t commandsBefore = RequestsWith("sys_ext_cmd");
    Open([&](htmlayout::CCoolWindow* w) {
      // A row counts as selected either by its checked state or by the attribute check="1"; the
      // two are set separately so that each way is tested by itself.
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      for (int id : c.marked) Row(w, id).set_attribute(L"check", L"1");
      htmlayout::input::Click(Find(w, L"#btn_trade_check"));
      qvview::Pump();
      EXPECT_EQ(Ids(w), c.left);
      // the pager counts only the chosen rows still listed (the refused ones)
      const auto chosen = [&](int id) {
        return std::count(c.checked.begin(), c.checked.end(), id) + std::count(c.marked.begin(), c.marked.end(), id);
      };
      // Of the rows still listed, counts those this case had chosen. In the first case only 102 is
      // left and was chosen, giving 1; with 101 alone reviewed, 103 and 102 are left but were not
      // chosen, giving 0.
      long stillChosen = 0;
      for (int id : c.left) stillChosen += chosen(id);
      EXPECT_EQ(Find(w, L"#selected_count").text(), std::to_wstring(stillChosen));
    });
    const DtiRequest* call = LastRequestWith("SP_CHECK_TRADES");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->sql,
              "call SP_CHECK_TRADES(:CurrentUserID,:bForceCheck,:bFinanceCheck,:bAutoCheck,:NeedCheckLock,:TradeIDs)");
    const std::vector<std::string> uses = call->UseTexts();
    ASSERT_EQ(uses.size(), 6u);
    // The use texts follow the parameters of the statement: 1 is bForceCheck, off for an ordinary
    // review, 4 is NeedCheckLock, which stays on, and 5 holds the ids.
    EXPECT_NE(uses[1].find(":0"), std::string::npos) << uses[1];
    EXPECT_NE(uses[4].find(":1"), std::string::npos) << uses[4];
    EXPECT_NE(uses[5].find(c.ids), std::string::npos) << uses[5];
    if (c.refused.empty()) {
      EXPECT_TRUE(refusedRows_.empty());
    } else {
      EXPECT_EQ(refusedTitle_, L"审核未成功订单");
      EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"操作失败原因"}));
      ASSERT_EQ(refusedRows_.size(), c.refused.size());
      EXPECT_EQ(refusedRows_[0], (TradeErrorRow{L"JY0" + std::to_wstring(c.refused[0]), L"库存不足"}));
    }
    // The last command may come from an earlier case, or be null when none was sent, so it is
    // looked at only after the count shows a new one.
    const DtiRequest* command = LastRequestWith("sys_ext_cmd");
    if (c.handedOver) {
      ASSERT_EQ(RequestsWith("sys_ext_cmd"), commandsBefore + 1);
      // Each use text is closed with a bar, so searching for ":101|" finds 101 only as a whole
      // value; a longer list such as ":103,101" or ":101,102" does not match.
      std::string all;
      for (const std::string& u : command->UseTexts()) all += u + "|";
      EXPECT_NE(all.find("deal_trade"), std::string::npos) << all;
      EXPECT_NE(all.find(std::string(":") + c.handedOver + "|"), std::string::npos) << all;
    } else {
      EXPECT_EQ(RequestsWith("sys_ext_cmd"), commandsBefore);
    }
  }
}

// The companies' codes come from one cached lookup for the whole batch, and a blocked
// company is not handed over even with an e-waybill code.
TEST_F(TradeCheckTest, TheHandOverLooksCodesUpOnceAndSkipsBlockedCompanies) {
  SetSetting("trade_Get_LogisticsNo_Manual", 0);
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "SF-RM blocked" : "SF-RM in use");
    // Company 1 is the courier of order 101, the only order of the three that the review test
    // hands over, so blocking it has to leave nothing to send.
    db_.Exec(std::string("update g_cfg_logisticlist set bBlockUp=") + (blocked ? "1" : "0") + " where LogisticID=1");
    // The lookup's result is cached beyond the window, so without this the second pass would still
    // see the company as it was before the update.
    FieldTransform::ClearMapValues();
    // The code lookup itself; the page's company pickers name the column too.
    const char* lookup = "SELECT LogisticID, ErpLogisticCode FROM";
    const std::size_t lookups = RequestsWith(lookup), commands = RequestsWith("sys_ext_cmd");
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"审核完成, 共3条");
    Open([&](htmlayout::CCoolWindow* w) {
      for (int id : {103, 102, 101}) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      htmlayout::input::Click(Find(w, L"#btn_trade_check"));
      qvview::Pump();
    });
    // At most one lookup for three orders: one lookup per order would raise the count by 3. None
    // at all is accepted too, since something else may have filled the cache since it was cleared.
    EXPECT_LE(RequestsWith(lookup), lookups + 1);
    EXPECT_EQ(RequestsWith("sys_ext_cmd"), commands + (blocked ? 0 : 1));
  }
  // Puts the company back into use and drops the cached codes, so that the blocked state does not
  // reach code that runs later in the same process.
  db_.Exec("update g_cfg_logisticlist set bBlockUp=0 where LogisticID=1");
  FieldTransform::ClearMapValues();
}

// The button and the menu item refuse with different texts. Both must stop before the procedure is
// called, because an empty id list would be a pointless request.
TEST_F(TradeCheckTest, ReviewWithoutSelectionSendsNothing) {
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择要审核的订单！");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单!");
  Open([&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(Find(w, L"#btn_trade_check"));
    htmlayout::input::RightClick(Row(w, 101).find_first(L"[field=Adr]"));
    // The right click selected its row: nothing is selected when the item is chosen.
    for (const element& r : Find(w, L"#trade_list").select_all(L"tr")) {
      // Clears the checked state; the attribute has to go as well, because check="1" alone counts
      // as a selection.
      r.set_state(0, htmlayout::STATE_CHECKED);
      r.remove_attribute(L"check");
    }
    htmlayout::input::Click(Find(w, L"#mnu_force_check"));
    qvview::Pump();
  });
  EXPECT_EQ(RequestsWith("SP_CHECK_TRADES"), 0u);
}

// Forced review: the dialog gets the first selected order and type 6; cancel, a
// wrong and the right password.
TEST_F(TradeCheckTest, ForcedReviewAsksThePasswordOfTheFirstSelectedOrder) {
  // Forced review compares the dialog's answer with this stored setting.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_ForceCheckPassWord', 'pass-67')");
  // Has an effect only in the case that gets past the password: there 102 is refused and stays,
  // while 101 is reviewed and leaves the list.
  db_.Exec("insert into sp_check_refusals values(1, 102, 'JY0102', '订单已冻结')");
  struct Case {
    const char* what;
    // Result of the dialog, where 1 confirms. The cancel case carries the right password on
    // purpose: the answer must be ignored when the dialog was not confirmed.
    int result;
    const wchar_t* password;
    const wchar_t* message;  // null: none
    bool reviewed;
  } cases[] = {
      {"cancel", 2, L"pass-67", nullptr, false},
      {"wrong", 1, L"pass-68", L"密码错误！", false},
      {"right", 1, L"pass-67", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, int>> asked;
    StandInWindows input;
    // The parameter is a json object used both ways: the desk puts in rec_id and type, and the
    // dialog adds the password before it returns.
    input.Register("TradeInputWindow", c.result, [&](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
      m->set_item("password", json::value(c.password));
    });
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    const std::size_t calls = RequestsWith("SP_CHECK_TRADES");
    Open([&](htmlayout::CCoolWindow* w) {
      // The right click selects its row; 101 is added to the selection after it.
      ASSERT_TRUE(htmlayout::input::RightClick(Row(w, 102).find_first(L"[field=Adr]")));
      // Two orders are selected now, with 102 above 101 in the list, so the dialog must be asked
      // for 102 alone and not once for each order.
      Row(w, 101).set_state(htmlayout::STATE_CHECKED);
      htmlayout::input::Click(Find(w, L"#mnu_force_check"));
      qvview::Pump();
      EXPECT_EQ(Ids(w), c.reviewed ? (std::vector<int>{103, 102}) : (std::vector<int>{103, 102, 101}));
    });
    // The same single question is expected in all three cases, because the password is asked
    // before anything is decided.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{102, 6}}));
    EXPECT_EQ(RequestsWith("SP_CHECK_TRADES"), calls + (c.reviewed ? 1 : 0));
    if (c.reviewed) {
      const std::vector<std::string> uses = LastRequestWith("SP_CHECK_TRADES")->UseTexts();
      // bForceCheck is the second parameter: ":1" here, where an ordinary review sends ":0". The
      // title and the reason column have their own wording as well.
      EXPECT_NE(uses[1].find(":1"), std::string::npos) << uses[1];
      EXPECT_EQ(refusedTitle_, L"强制审核未成功订单");
      EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"订单编号", L"强制审核失败原因"}));
    }
  }
}

// A failing call may have reviewed some orders: both commands show the text and
// read the list again.
TEST_F(TradeCheckTest, AFailingReviewCallShowsItsTextAndRefreshesTheList) {
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_ForceCheckPassWord', 'pass-67')");
  // The condition fits each review call, so the ordinary and the forced pass both fail with the
  // same server text.
  FailWhere([](const DtiRequest& r) { return r.sql.find("SP_CHECK_TRADES") != std::string::npos; });
  StandInWindows input;
  input.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("password", json::value(L"pass-67"));
  });
  for (bool force : {false, true}) {
    SCOPED_TRACE(force);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"Data too long for column");
    Open([&](htmlayout::CCoolWindow* w) {
      // Selects 101 for the review and binds its goods view, so that the emptied trade_id at the
      // end can only come from the refresh.
      ClickRow(w, 101);
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), L"101");
      // Reviewed meanwhile elsewhere: the refreshed list no longer holds it.
      db_.Exec("update g_trade_tradelist set TradeStatus = 5 where TradeID = 102");
      if (force) {
        htmlayout::input::RightClick(Row(w, 101).find_first(L"[field=Adr]"));
        htmlayout::input::Click(Find(w, L"#mnu_force_check"));
      } else {
        htmlayout::input::Click(Find(w, L"#btn_trade_check"));
      }
      qvview::Pump();
      // Order 101 stays because a failed call drops no row, and 102 is gone because the list was
      // read again; rows merely kept on screen would still show it.
      EXPECT_EQ(Ids(w), (std::vector<int>{103, 101}));
      EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L"x"), L"");
    });
    // Status 2 is listed and 5 is not, so the forced pass needs 102 back in review before it can
    // see it vanish again.
    db_.Exec("update g_trade_tradelist set TradeStatus = 2 where TradeID = 102");
  }
}

// A frozen order can only be unfrozen: freezing, cancelling and forced review are disabled for it,
// and for an order that is not frozen just the unfreeze item is.
TEST_F(TradeCheckTest, ContextMenuFollowsTheFreezeStateOfItsRow) {
  db_.Exec("update g_trade_tradelist set bFreezed = 1 where TradeID = 102");
  Open([&](htmlayout::CCoolWindow* w) {
    // The frozen row comes first, so the second right click must also undo the disabled items that
    // the first one left in the shared menu.
    for (const auto& [id, frozen] : {std::pair{102, true}, std::pair{101, false}}) {
      SCOPED_TRACE(id);
      ASSERT_TRUE(htmlayout::input::RightClick(Row(w, id).find_first(L"[field=Adr]")));
      qvview::Pump();
      EXPECT_EQ(Find(w, L"#mnu_freeze").has_attribute(L"disabled"), frozen);
      EXPECT_EQ(Find(w, L"#mnu_trade_cancel").has_attribute(L"disabled"), frozen);
      EXPECT_EQ(Find(w, L"#mnu_force_check").has_attribute(L"disabled"), frozen);
      EXPECT_EQ(Find(w, L"#mnu_unfreeze").has_attribute(L"disabled"), !frozen);
      // The state follows, or a disabled item could never be chosen.
      EXPECT_EQ(Find(w, L"#mnu_unfreeze").get_state(htmlayout::STATE_DISABLED), !frozen);
      EXPECT_EQ(Find(w, L"#mnu_freeze").get_state(htmlayout::STATE_DISABLED), frozen);
      // Key 27 is Escape: it dismisses the open menu, so the next right click starts from a closed
      // one.
      htmlayout::input::Key(*Find(w, L"body").document(), 27);
    }
  });
}

// The check runs when the menu item is chosen and before the weight dialog opens, so a single
// invalid line keeps the dialog from appearing for that order.
TEST_F(TradeCheckTest, EstimatedWeightRefusesAnOrderWithAnInvalidLine) {
  // A line without goods and spec, both 0, is what makes order 102 invalid.
  db_.Exec("insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values(102, 0, 0, 1)");
  StandInWindows weight;
  std::vector<int> opened;
  // The dialog receives a pointer to the order's id. Collecting the ids shows both that it opened
  // and for which order.
  weight.Register("EstimateGrossWeightWindow", 1,
                  [&](const StandInRun&, void* param) { opened.push_back(*static_cast<int*>(param)); });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"货品中存在无效货品!");
  Open([&](htmlayout::CCoolWindow* w) {
    for (int id : {102, 101}) {
      ASSERT_TRUE(htmlayout::input::RightClick(Row(w, id).find_first(L"[field=Adr]")));
      htmlayout::input::Click(Find(w, L"#mnu_calc_weight"));
      qvview::Pump();
    }
  });
  // Exactly one opening: 102 ended with the message, and having been refused does not keep 101
  // from being opened next.
  EXPECT_EQ(opened, std::vector<int>{101});
}

// The phone is read by id when asked: rows never carry it.
TEST_F(TradeCheckTest, SeeTelReadsThePhoneOfTheCheckedOrder) {
  // The views are logged in a table that this test creates itself.
  db_.Exec("create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, Uid INT, Tel VARCHAR(255),"
           " CreateTime DATETIME, modual VARCHAR(255))");
  StandInWindows prompt;
  std::wstring shown;
  // The prompt is used here only to display: the number arrives as its default text.
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    shown = static_cast<json::value*>(param)->get_item("default").get(L"");
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // Makes 102 the current order first, so that using the previously clicked order instead of the
    // right-clicked one would show a different phone.
    ClickRow(w, 102);
    ASSERT_TRUE(htmlayout::input::RightClick(Row(w, 101).find_first(L"[field=Adr]")));
    htmlayout::input::Click(Find(w, L"#mnu_see_tel"));
    qvview::Pump();
  });
  // The right click made 101 the checked order; the view was logged first.
  EXPECT_EQ(shown, L"13812345678");
  EXPECT_EQ(QueryText("select Tel from g_sys_seetellog"), "13812345678");
}

// The old remark is the server's, for the first checked order, even while the panel
// shows another order's.
TEST_F(TradeCheckTest, RemarkEditTakesTheOldValueFromTheServer) {
  struct Case {
    const char* what;
    const wchar_t* answer;
    // What the database holds afterwards: the answer without its outer blanks, or the old text
    // when trimming leaves no difference.
    std::string stored;
    const char* log;  // null: nothing written
  } cases[] = {
      {"new text", L"  周五前发  ", "周五前发", "客服备注从[已核对]修改为[周五前发]"},
      {"same after trim", L" 已核对 ", "已核对", nullptr},
      {"blanks clear it", L"   ", "", "客服备注从[已核对]修改为[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one order, so its remark and its earlier remark log are reset; otherwise the
    // last query could find the entry of the case before.
    db_.Exec("update g_trade_tradelist set Remark = '已核对' where TradeID = 101");
    db_.Exec("delete from g_trade_log where Type = 0 and TradeID = 101 and LogDetail like '客服备注%'");
    StandInWindows prompt;
    std::wstring offered;
    // The dialog gets the old remark under "default" and returns the new one under "feedback";
    // keeping the former proves where the old value came from.
    prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      offered = m->get_item("default").get(L"");
      m->set_item("feedback", json::value(c.answer));
    });
    // True only for the answer made of blanks. The user is told that the text is empty, yet the
    // remark is still cleared and logged.
    if (std::wstring(c.answer).find_first_not_of(L' ') == std::wstring::npos)
      boxes_.ExpectMessageBox(win::IDOK).Text(L"输入的备注内容为空!");
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 102);  // the panel shows order 102's (empty) remark
      // Only the checked state is taken away; the panel still shows 102. Three orders now compete:
      // 102 is displayed, 103 is marked and 101 is checked, and the edit must take 101.
      Row(w, 102).set_state(0, htmlayout::STATE_CHECKED);
      Row(w, 103).set_attribute(L"check", L"1");  // marked only: not taken
      Row(w, 101).set_state(htmlayout::STATE_CHECKED);
      ClickRemarkIcon(w, L"salesman");
      // After a write the panel and the row of 101 both show the trimmed text, although the panel
      // belonged to order 102 a moment ago.
      if (c.log) {
        EXPECT_EQ(Find(w, L"#remark").text(), qv::Utf8ToWide(c.stored));
        EXPECT_EQ(Row(w, 101).find_first(L"[field=Remark]").text(), qv::Utf8ToWide(c.stored));
      }
    });
    // Order 102's remark is empty, so offering the panel's text instead of the stored one of 101
    // would fail here.
    EXPECT_EQ(offered, L"已核对");
    EXPECT_EQ(QueryText("select Remark from g_trade_tradelist where TradeID = 101"), c.stored);
    EXPECT_EQ(QueryText("select LogDetail from g_trade_log where TradeID = 101 and LogDetail like '客服备注%'"),
              c.log ? c.log : "");
  }
}

// The remark and its log entry stand or fall together: when the entry cannot be written, the user
// gets a message and the old remark stays stored.
TEST_F(TradeCheckTest, RemarkEditWritesNothingWhenTheLogFails) {
  // Matches both spellings because find is case-sensitive and the statement may be written either
  // way.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") != std::string::npos ||
                                              r.sql.find("insert into g_trade_log") != std::string::npos; });
  StandInWindows prompt;
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"新备注"));
  });
  // Just the caption is fixed; the text that follows from the failing statement is left open.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统");
  Open([&](htmlayout::CCoolWindow* w) {
    Row(w, 101).set_state(htmlayout::STATE_CHECKED);
    ClickRemarkIcon(w, L"customer");
  });
  EXPECT_EQ(QueryText("select CustomerRemark from g_trade_tradelist where TradeID = 101"), "尽快发货");
}

// The reply of the remark's commit is lost: reconnected, the stored remark tells
// whether it changed, and the user is told which.
TEST_F(TradeCheckTest, RemarkEditWhoseCommitReplyIsLostIsReadBack) {
  struct Case {
    // Whether the commit took effect before the connection dropped. The client sees the same lost
    // reply either way and can tell the two apart only by reading the remark again.
    bool ran;
    const wchar_t* message;
    const char* stored;
    const wchar_t* shown;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：备注已修改", "新备注", L"新备注"},
      {false, L"网络中断，备注未修改，已重新连接，请重试", "尽快发货", L"尽快发货"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // The first case really changes the remark, so the original text is put back before the second
    // one.
    db_.Exec("update g_trade_tradelist set CustomerRemark = '尽快发货' where TradeID = 101");
    StandInWindows prompt;
    prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
      static_cast<json::value*>(param)->set_item("feedback", json::value(L"新备注"));
    });
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Row(w, 101).set_state(htmlayout::STATE_CHECKED);
      // Set after the window has loaded and right before the edit, so that the connection drops at
      // the remark's commit and not at an earlier one.
      DropWhen("COMMIT", c.ran);
      ClickRemarkIcon(w, L"customer");
      // The message, the row and the stored value must agree: new text in all three when the
      // commit ran, the old text when it did not.
      EXPECT_EQ(Row(w, 101).find_first(L"[field=CustomerRemark]").text(), c.shown);
    });
    EXPECT_EQ(QueryText("select CustomerRemark from g_trade_tradelist where TradeID = 101"), c.stored);
  }
}

// Type 8 flashes the window; other types and "8" as text do not; a closed window is
// unhooked.
TEST_F(TradeCheckTest, PushedReviewNoticesFlashTheOpenWindowOnly) {
  // The type must be the number 8; a message with the text "8" or without a type leaves the flash
  // count unchanged.
  struct Case {
    const char* json;
    int flashes;
  } cases[] = {{R"({"type":8})", 1}, {R"({"type":0})", 0}, {R"({"type":7})", 0}, {R"({"type":"8"})", 0},
               {R"({"msg":"x"})", 0}};
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.json);
      // The flash count adds up over the window's life, so each case looks at the difference.
      const int before = win::GetFlashCount(w->hwnd());
      GetPushService().OnJsonMessage.Raise(json::value::parse_json(c.json));
      EXPECT_EQ(win::GetFlashCount(w->hwnd()) - before, c.flashes);
    }
    // The hook is looked up by the window's CBaseWindow pointer, hence the cast from the
    // CCoolWindow pointer.
    EXPECT_TRUE(GetPushService().OnJsonMessage.IsHooked(static_cast<CBaseWindow*>(w)));
  });
  // Open has returned and the window is closed. A hook left behind would point to a destroyed
  // window, so the event must be empty, and the message raised next has nobody to reach.
  EXPECT_EQ(GetPushService().OnJsonMessage.Size(), 0u);
  GetPushService().OnJsonMessage.Raise(json::value::parse_json(R"({"type":8})"));
}

// Pictures on: each Picture cell holds a picture element and no text; off: the text.
TEST_F(TradeCheckTest, GoodsTabShowsPicturesOnlyWhenTheSettingIsOn) {
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    SetSetting("trade_TradeCheck_ShowPicture", on);
    Open([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 101);
      // The header row has a Picture cell of its own, so it is excluded to get the cell of the
      // first goods line.
      element cell = Find(w, L"#goods_list").find_first(L"tr:not(.header) [field='Picture']");
      ASSERT_TRUE(cell);
      EXPECT_EQ(static_cast<bool>(cell.find_first(L"picture")), on == 1);
      // The text is the plain file name with the setting off; with it on, the picture element
      // replaces the text instead of standing beside it.
      EXPECT_EQ(cell.text(), on ? L"" : L"cup.jpg");
    });
  }
}

// The goods line dialog is not built yet: a double click says so and changes nothing.
TEST_F(TradeCheckTest, GoodsLineDoubleClickAnswersForTheMissingDialog) {
  // Takes away the window registered under this name, so the double click meets a dialog that does
  // not exist.
  standIns_.Unregister("ModifyTradeGoodsWindow");
  boxes_.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 101);
    // Taken after the click on the order, which reads the goods once; what is checked is that the
    // double click adds no read.
    const std::size_t reads = RequestsWith("V_TradeGoodsList");
    element line = Find(w, L"#goods_list").find_first(L"tr:not(.header)");
    ASSERT_TRUE(line);
    ASSERT_TRUE(htmlayout::input::DoubleClick(line.find_first(L"[field=SpecBarcode]")));
    qvview::Pump();
    EXPECT_EQ(RequestsWith("V_TradeGoodsList"), reads);
  });
  // Since no dialog ran, there is no edited line to bring up to date and the order is not read
  // singly either.
  EXPECT_EQ(RequestsWith("trade_check__single_tradeinfo"), 0u);
}

// The warning belongs to the refresh: rows inserted while the window is open show up in it only
// after the refresh button is pressed.
TEST_F(TradeCheckTest, InvalidGoodsWarningCountsOrdersWithAnInvalidLine) {
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#t_invalid_goods_warning").text(), L"");
    // Three orders (one of them twice); a shipped order does not count.
    db_.Exec("insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values"
             " (101, 0, 0, 1), (101, 0, -1, 1), (102, 0, 0, 1), (103, 0, 0, 1)");
    // The shipped order gets an invalid line too. Counting lines would give 5 and counting orders
    // of any status 4, while the distinct orders still in review are 3.
    db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(104, 'JY0104', 5)");
    db_.Exec("insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount) values(104, 0, 0, 1)");
    htmlayout::input::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#t_invalid_goods_warning").text(), L"共：【3】条订单包含无效货品，请及时处理。");
    // A failing count keeps the text and says nothing.
    FailWhen("COUNT(DISTINCT g.TradeID)");
    htmlayout::input::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#t_invalid_goods_warning").text(), L"共：【3】条订单包含无效货品，请及时处理。");
  });
}

// A dialog not built yet answers for itself instead of doing nothing.
TEST_F(TradeCheckTest, ADialogStillToComeSaysItIsNotAvailable) {
  // Without its registered window the flag dialog cannot be opened, which leads to the same notice
  // as for the goods line dialog.
  standIns_.Unregister("FlagWindow");
  boxes_.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  Open([&](htmlayout::CCoolWindow* w) {
    htmlayout::input::Click(Find(w, L"#btn_add_flag"));
    qvview::Pump();
  });
}

}  // namespace
}  // namespace qvtest
