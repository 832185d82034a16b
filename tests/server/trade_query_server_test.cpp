// The order query on the private MariaDB with the demo data (orders 15101-15126 in
// every status), logged in as admin: the first page and its total, searches on the
// server's dialect, and the detail tabs of one order reading real rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the order query window over the demo orders and compares its list, total and detail tabs
// with fixed ids or with values read by SQL from the same database. Search and ShowTab pump the
// message queue after their click, so results are in place before a test reads them. The payment
// test sets its own starting state before it writes, and the last test checks how the database
// takes the filter text apart before it uses the filter panel itself.
class TradeQueryOnServer : public PickerOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // The box is emptied first because typing goes into whatever it holds, and the tests search
  // several times in one window.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(type)));
    SetCtrlText(w, "#search_content", L"");
    in::TypeText(Find(w, L"#search_content"), text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    // The joined selector is a temporary that lives until the whole statement ends, so its c_str()
    // stays valid for Find.
    EXPECT_TRUE(in::Click(Find(w, (L"#bottom_tabinfo [panel=" + std::wstring(panel) + L"]").c_str())));
    qvview::Pump();
  }
  static std::size_t DataRows(const element& list) { return Ids(list).size(); }
};

TEST_F(TradeQueryOnServer, OpensOnEveryOrderAndFindsByNicknameAndQuotedTexts) {
  const int total = std::stoi(Column("SELECT COUNT(*) FROM g_trade_tradelist").at(0));
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The attribute carries the count of all orders, not of the rows on the page. The default of
    // -1 can't equal a count, so a missing attribute fails.
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1), total);
    EXPECT_FALSE(Ids(List(w)).empty());
    // The list starts with the highest TradeID, which is why the expected ids below run downwards.
    EXPECT_EQ(Ids(List(w)).front(), std::stoi(Column("SELECT MAX(TradeID) FROM g_trade_tradelist").at(0)));
    // The same text under types 9 and 12 must find different orders, 15104 and 15110, so the type
    // really selects the field. The quote and the percent sign are there because both have a
    // meaning of their own in SQL.
    struct Case {
      int type;
      const wchar_t* text;
      std::vector<int> ids;  // the demo orders among the rows found, in list order
    } cases[] = {
        {4, L"qian duo", {15126, 15124, 15122, 15120, 15118, 15116, 15114, 15112, 15110, 15108, 15106, 15104, 15102}},
        {9, L"O'Brien", {15104}},
        {12, L"O'Brien", {15110}},
        {8, L"50%", {15103}},
        {1, L"QVQ202615110", {15110}},
        {2, L"TB-15125-B", {15125}},
        {25, L"YTO15110002", {15110}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.text));
      // Set back far enough that the date doesn't cut off any demo order.
      SetCtrlText(w, "#time_limit", L"2000-01-01");
      Search(w, c.type, c.text);
      // Other orders may match as well, so only ids from 15101 to 15160 are compared, still in
      // list order.
      std::vector<int> demo;
      for (int id : Ids(List(w)))
        if (id >= 15101 && id <= 15160) demo.push_back(id);
      EXPECT_EQ(demo, c.ids);
    }
  });
}

TEST_F(TradeQueryOnServer, TheTabsOfOneOrderBindItsRows) {
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Search(w, 1, L"QVQ202615110");
    // Stops here when the search found nothing, since the click needs the row and the tabs below
    // are filled from it.
    ASSERT_TRUE(Row(List(w), 15110));
    EXPECT_TRUE(in::Click(Row(List(w), 15110)));
    qvview::Pump();
    EXPECT_EQ(DataRows(Find(w, L"#tradegoods_list")), 1u);
    EXPECT_NE(Find(w, L"#tradegoods_list").text().find(L"O'Brien 联名T恤"), std::wstring::npos);
    EXPECT_EQ(Find(w, L"#note_count").text(), L"2");
    // Each entry gives a tab, the list inside it, its row count and a text that one of the rows
    // must contain.
    const struct {
      const wchar_t* panel;
      const wchar_t* list;
      std::size_t rows;
      const wchar_t* text;
    } kTabs[] = {
        {L"tab_log", L"#trade_loglist", 4, L"NOTE:已电话确认地址"},
        {L"tab_logisticinfo", L"#trade_logisticinfo_list", 3, L"【南京】派件中"},
        {L"tab_moreorder", L"#trade_morecorder", 2, L"YTO15110002"},
        {L"tab_pay", L"#trade_paylist", 1, L"TB-15110"},
        {L"tab_sellback", L"#trade_sellbacklist", 1, L"TH15101"},
        {L"tab_servicescase", L"#trade_servicescase", 1, L"SW15101"},
        {L"tab_drawback_history", L"#tb_drawback_list", 1, L"运费补偿"},
        {L"tab_stock", L"#tab_goods_stock", 2, L"纯棉T恤"},
    };
    for (const auto& t : kTabs) {
      SCOPED_TRACE(qv::WideToUtf8(t.panel));
      ShowTab(w, t.panel);
      EXPECT_EQ(DataRows(Find(w, t.list)), t.rows);
      EXPECT_NE(Find(w, t.list).text().find(t.text), std::wstring::npos);
      // The list records the order it was loaded for, so rows left from another order are caught
      // even when the count agrees.
      EXPECT_EQ(Find(w, t.list).get_attribute(L"loaded", L""), L"15110");
    }
    ShowTab(w, L"tab_tradeinfo");
    EXPECT_EQ(ElementValueText(Find(w, L"#tradeinfo [field=SndTo]"), L""), L"钱多多");
  });
}

TEST_F(TradeQueryOnServer, PaymentStateOfTwoOrdersIsKeptInTheirExtension) {
  // Both orders start at 0, so the 1 read at the end can only come from this run.
  ExecuteWithValues(s_, "UPDATE g_trade_extend SET ConfirmStatus=0 WHERE TradeID IN (15122, 15124)");
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Search(w, 4, L"qian duo");
    EXPECT_TRUE(in::RightClick(Row(List(w), 15122)));
    qvview::Pump();
    // The ticks are set after the right click, which overrides whatever that did to the selection.
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : {15122, 15124}) Row(List(w), id).set_state(htmlayout::STATE_CHECKED);
    // The pointer opens the sub-menus that hold the item.
    const element item = Find(w, L"#mnu_confirm_status > li[value=\"1\"]");
    // From the item's menu p.parent() is the entry holding it and the next parent the outer menu.
    // They are collected from the inside out and opened in reverse, because a sub-menu is shown at
    // its entry in the menu above.
    std::vector<element> menus;
    for (element p = item.parent(); p && p.tag() == L"menu"; p = p.parent().parent()) menus.push_back(p);
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent());
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单修改到账状态?");
    EXPECT_TRUE(in::Click(item));
    qvview::Pump();
    // Checks 15124, not the row that was right-clicked, to show that the change reached the whole
    // selection.
    EXPECT_EQ(Row(List(w), 15124).find_first(L"[field=ConfirmStatus]").text(), L"部分到账");
  });
  EXPECT_EQ(Column("SELECT ConfirmStatus FROM g_trade_extend WHERE TradeID IN (15122, 15124) ORDER BY TradeID"),
            (std::vector<std::string>{"1", "1"}));
}

TEST_F(TradeQueryOnServer, ThePanelFiltersOnTheServerAndItsTextRoundTrips) {
  // An item holding the separators of the text comes back whole.
  const std::wstring remark = L"a'b;c:d 客服";
  const std::wstring text = QueryParamItem(L"remark", remark) + L";" + QueryParamItem(L"shopid", L"1,2");
  // The text is bound, so its quote never meets the SQL. The second lookup succeeds only if the
  // semicolon inside the remark isn't taken for the end of the item.
  EXPECT_EQ(Column("SELECT FN_STANDIN_QUERY_PARAM(:q, 'remark')", {qv::WideToUtf8(text)}).at(0), qv::WideToUtf8(remark));
  EXPECT_EQ(Column("SELECT FN_STANDIN_QUERY_PARAM(:q, 'shopid')", {qv::WideToUtf8(text)}).at(0), "1,2");
  Run("TradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#left_tabs [panel=tab_sort]")));
    SetCtrlText(w, "#tradetime_start", L"2000-01-01");
    in::TypeText(Find(w, L"#edt_customer_remark"), L"定金50%");
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort")));
    qvview::Pump();
    // No id filter here: 15103 must be the only order found in the whole table.
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{15103}));
  });
}

}  // namespace
}  // namespace qvtest
