// The order query's export converter, import and copy, and the facts its menu records
// (payment-arrival state, custom attributes, profit estimate), over the dti test
// peer (SQLite).
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Seeds one shop, one logistics company and one warehouse for the code-to-name maps, and answers
// the batch procedure from tables that the tests fill, so a test decides which orders are refused
// and what pass count comes back.
class TradeQueryFactsTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    db_.Exec(R"(
      create table canned_refusals(Pos INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
      create table canned_pass(n INT);
      insert into canned_pass values(0);
      create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT, bBlockUp INT, OrderPos INT);
      insert into g_cfg_shoplist values(1, '旗舰店', 1, 0, 0);
      insert into g_cfg_logisticlist(LogisticID, LogisticName, bBlockUp) values(3, '中通', 0);
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(2, '南仓', 0);
    )");
    // The four conditions take up the call's four bound values: a null among them yields no
    // refusal rows, and Pos fixes the order of those returned.
    RewriteWhen("SP_TRADES_MODIFY_BATCH",
                "SELECT TradeNO, ErrorMsg FROM canned_refusals WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT "
                "NULL AND ? IS NOT NULL ORDER BY Pos");
    RewriteWhen("SELECT @PassCount", "SELECT n FROM canned_pass");
  }
  // Clears all rows first, so the checked set is exactly `ids` and nothing remains from an earlier
  // step.
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // Shows the menus that hold the item, as the pointer would, then clicks it.
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    std::vector<element> menus;
    // Climbs from the item to the root and gathers the menus from the innermost to the outermost.
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // Goes through them in reverse, because a submenu opens from an item of the menu around it,
    // which has to be showing by then. A submenu is anchored at its own li, the outermost menu at
    // the last list row.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible())
        m->show_popup(m->parent().tag() == L"li" ? m->parent() : Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Reads the caption shown in the cell, not the code behind it.
  static std::wstring Confirm(htmlayout::CCoolWindow* w, int id) {
    return Row(w, id).find_first(L"[field=ConfirmStatus]").text();
  }
};

TEST_F(TradeQueryFactsTest, TheExportWritesNamesForCodesAndReadsEachMapOnce) {
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* written;
  };
  // Codes without a name fall into two groups: an unknown type or source is written as it came,
  // such as 7 or 9, while an unknown shop gives an empty text, be it 77 or the non-number x. A
  // field without a map, such as Remark, passes through unchanged.
  const Case cases[] = {
      {L"TradeType", L"0", L"无"},         {L"TradeType", L"4", L"售后换货"}, {L"TradeType", L"7", L"7"},
      {L"TradeFrom", L"4", L"Excel导入"},  {L"TradeFrom", L"9", L"9"},        {L"ConfirmStatus", L"1", L"部分到账"},
      {L"ShopID", L"1", L"旗舰店"},        {L"ShopID", L"77", L""},           {L"ShopID", L"x", L""},
      {L"WarehouseID", L"2", L"南仓"},     {L"LogisticID", L"3", L"中通"},    {L"Remark", L"O'Brien", L"O'Brien"},
  };
  // One converter serves the whole test, because the maps it has read are what the second half
  // relies on.
  trade_query::TradeExportCellText convert;
  for (const Case& c : cases)
    EXPECT_EQ(convert(c.field, c.value), c.written) << qv::WideToUtf8(c.field) << " " << qv::WideToUtf8(c.value);
  // The loop above has already used all three maps, so from here on a conversion may send nothing
  // for them.
  const std::size_t at = RequestCount();
  // Only shop 1 exists, so 499 of the 500 shop ids miss. A miss must not lead to another read of
  // the table any more than a hit does.
  for (int i = 0; i < 500; ++i) {
    convert(L"ShopID", std::to_wstring(i));
    convert(L"WarehouseID", L"2");
    convert(L"LogisticID", L"3");
  }
  EXPECT_EQ(SentSince(at, "g_cfg_shoplist"), 0u);
  EXPECT_EQ(SentSince(at, "g_cfg_warehouselist"), 0u);
  EXPECT_EQ(SentSince(at, "g_cfg_logisticlist"), 0u);
}

TEST_F(TradeQueryFactsTest, TheImportEmptiesNoSharedTable) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The question is answered with No, and up to that point no statement containing DELETE may
    // have gone out.
    boxes_.ExpectMessageBox(win::IDNO);
    const std::size_t at = RequestCount();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_import")));
    qvview::Pump();
    EXPECT_EQ(SentSince(at, "DELETE"), 0u);
  });
}

TEST_F(TradeQueryFactsTest, PaymentStateAsksForManyAndKeepsTheCaptionOfARefusedOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改到账状态的订单");
    // With nothing checked, the menu has to end in the message above.
    Check(w, {});
    Menu(w, L"#mnu_confirm_status > li[value=\"1\"]");

    // One order: no question.
    db_.Exec("update canned_pass set n = 1");
    Check(w, {12});
    // Kept to show below that the caption really changed and did not already read 全部到账.
    const std::wstring before = Confirm(w, 12);
    std::size_t at = RequestCount();
    Menu(w, L"#mnu_confirm_status > li[value=\"2\"]");
    // Only the statements sent since the menu click are searched, so the changed caption is backed
    // by a real call of the procedure.
    const std::vector<DtiRequest> calls = SentSinceList(at);
    bool called = false;
    for (const DtiRequest& r : calls) called |= r.sql.find("SP_TRADES_MODIFY_BATCH") != std::string::npos;
    EXPECT_TRUE(called);
    EXPECT_EQ(Confirm(w, 12), L"全部到账");
    EXPECT_NE(before, L"全部到账");

    // Two orders, one refused: the question, the refused keeps its caption, the list.
    db_.Exec("insert into canned_refusals values(1, 'AB15', '订单已被李四签出')");
    db_.Exec("update canned_pass set n = 1");
    // The canned answers fit this pair: two orders, one refusal for 15, and a pass count of 1.
    Check(w, {12, 15});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单修改到账状态?");
    const std::wstring kept = Confirm(w, 15);
    Menu(w, L"#mnu_confirm_status > li[value=\"1\"]");
    // Order 12 comes from 全部到账 in the step before, so this is a second real change, while 15 has
    // to show the caption read just before the click.
    EXPECT_EQ(Confirm(w, 12), L"部分到账");
    EXPECT_EQ(Confirm(w, 15), kept);
  });
}

TEST_F(TradeQueryFactsTest, ACustomAttributeIsStoredAsTypedWithItsLogInOneTransaction) {
  // The quote, semicolon and colon all mean something in SQL, so the text comes back unchanged
  // only if it is never read as part of the statement.
  const std::wstring text = L"O'Brien; 1:2";
  // Posts the dialog's operation ahead of time, because the menu click that opens the dialog
  // returns only after it closes. The task notes the offered text, types the new one and saves.
  // `shown` is written later through the pointer, so it has to outlive the dialog.
  const auto answer = [&](std::wstring* shown) {
    PostGuiTask([shown, text] {
      // The dialog is reached as the active window, whose user data holds its window object.
      auto* p = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      ASSERT_TRUE(p);
      const element area = Find(p, L"#input_textarea_text");
      *shown = area.get_value().get(L"");
      in::SetEditValue(area, text);
      in::Click(Find(p, L"#btn_save"));
    });
  };
  db_.Exec("update g_trade_tradelist set Reserved1 = '旧值' where TradeID = 12");
  // SQLite has no session user: the log takes operator 9 for the checked order.
  RewriteWhen("FN_CUR_USER_ID", "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID, 9, "
                                ":LogDetail FROM g_trade_tradelist WHERE TradeID = 12");
  // Starts as a text that no order holds, so a dialog that never ran cannot pass for one that
  // offered an empty value.
  std::wstring shown = L"?";
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {12});
    answer(&shown);
    Menu(w, L"#mnu_set_reserved1");
  });
  EXPECT_EQ(shown, L"旧值");
  EXPECT_EQ(qv::Utf8ToWide(QueryText("select Reserved1 from g_trade_tradelist where TradeID=12")), text);
  EXPECT_EQ(QueryText("select count(*) from g_trade_log where LogDetail like '修改自定义属性1为: %'"), "1");

  // A failed log line takes the attribute back with it.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") != std::string::npos; });
  Open([&](htmlayout::CCoolWindow* w) {
    // A fresh order is used, so the empty value expected at the end cannot be confused with the
    // text stored for order 12.
    Check(w, {15});
    answer(&shown);
    boxes_.ExpectMessageBox(win::IDOK);
    Menu(w, L"#mnu_set_reserved1");
  });
  FailWhere(nullptr);
  EXPECT_EQ(QueryText("select Reserved1 from g_trade_tradelist where TradeID=15"), "");
}

TEST_F(TradeQueryFactsTest, TheProfitEstimateTakesTheRowTheMenuWasRaisedOn) {
  int shown = 0;
  // The window receives a pointer to a single order id, which is all this test needs to see.
  standIns_.Register("EstimateGrossProfitWindow", 1, [&shown](const StandInRun&, void* param) {
    shown = *static_cast<int*>(param);
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {12, 20});
    EXPECT_TRUE(in::RightClick(Row(w, 15)));
    qvview::Pump();
    // Checks the same two orders again after the right click, so the selection and the row under
    // the pointer differ when the menu item runs. The expected 15 can then come only from the
    // right click.
    Check(w, {12, 20});
    Menu(w, L"#mnu_calc_profit");
  });
  EXPECT_EQ(shown, 15);
}

}  // namespace
}  // namespace qvtest
