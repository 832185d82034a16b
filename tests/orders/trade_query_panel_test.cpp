// The order query's filter panel and saved filter groups over the dti test peer
// (SQLite): when the panel filters, the one bound query text it sends, its refusals,
// and saving, loading and deleting a group per user.
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "orders/trade_query/trade_query_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQueryPanelTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    // SQLite has no procedures: the panel's call answers order 15 and shows its text.
    std::string rows = ResolveSql("trade_query__select_all_trades");
    rows.insert(rows.find(" ORDER BY"), " WHERE tt.TradeID = 15 AND ? IS NOT NULL");
    RewriteWhen("SP_TRADE_QUERY", rows);
    SetSys("trade_query_bshow_slow_alert", "1");
    RewriteWhen("SELECT HOUR(NOW())", "SELECT 10");
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* id, const std::wstring& text) {
    EXPECT_TRUE(in::Click(Find(w, L"#left_tabs [panel=tab_sort]")));
    SetCtrlText(w, qv::WideToUtf8(id).c_str(), L"");
    EXPECT_TRUE(in::TypeText(Find(w, id), text)) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* id) {
    EXPECT_TRUE(in::Click(Find(w, id))) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  std::vector<std::string> PanelCalls(std::size_t from) const {
    std::vector<std::string> out;
    for (const DtiRequest& r : SentSinceList(from))
      if (r.sql.find("SP_TRADE_QUERY") != std::string::npos)
        for (const std::string& u : r.UseTexts()) out.push_back(u);
    return out;
  }
};

TEST_F(TradeQueryPanelTest, ThePanelFiltersOnlyOnceChangedAndSendsOneBoundText) {
  Open([&](htmlayout::CCoolWindow* w) {
    std::size_t at = RequestCount();
    Press(w, L"#btn_sort");
    EXPECT_TRUE(PanelCalls(at).empty());

    // The same name in both goods-name fields matches nothing: both lists empty, no call.
    ClickRow(w, 12);
    Type(w, L"#edt_have_goodsname", L"杯");
    Type(w, L"#edt_nothave_goodsname", L"杯");
    at = RequestCount();
    Press(w, L"#btn_sort");
    EXPECT_TRUE(PanelCalls(at).empty());
    EXPECT_TRUE(Ids(w).empty());

    // A goods name needs a collect number.
    Type(w, L"#edt_nothave_goodsname", L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"品名包含和不包含,当前只支持和分拣单号共同搜索,请输入分拣单号!");
    Press(w, L"#btn_sort");

    // With a collect number no business-hours hold; the remark travels as a value.
    Type(w, L"#edt_print_collectno", L"C1");
    Type(w, L"#edt_customer_remark", L"a'b;c:d");
    at = RequestCount();
    Press(w, L"#btn_sort");
    const std::vector<std::string> calls = PanelCalls(at);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("14-customerremark:0007-a'b;c:d"), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("14-printcollectno:0002-C1"), std::string::npos) << calls[0];
    EXPECT_EQ(Ids(w), (std::vector<int>{15}));
    EXPECT_EQ(ListKey(w), "trade_query__sort_trades2");

    // Without a time range or collect number the evening rule holds it back.
    Press(w, L"#btn_reset");
    EXPECT_EQ(GetCtrlText(w, "#edt_print_collectno", L""), L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
    at = RequestCount();
    Press(w, L"#btn_sort");
    EXPECT_TRUE(PanelCalls(at).empty());
  });
}

TEST_F(TradeQueryPanelTest, SavedGroupsArePerUserAndRestoreTheirChoices) {
  db_.Exec("insert into g_cfg_filter(Type, Uid, Name, Value) values(4, 8, '常用', '{}')");
  const auto name = [&](const std::wstring& text) {
    PostGuiTask([text] {
      auto* p = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      ASSERT_TRUE(p);
      const element box = Find(p, L"#input_text");
      in::SetEditValue(box ? box : Find(p, L"#input_textarea_text"), text);
      in::Click(Find(p, L"#btn_save"));
    });
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // Another user's group of the same name does not stop this user's.
    EXPECT_TRUE(Find(w, L"#div_filter").select_all(L"span[filter]").empty());
    Type(w, L"#edt_customer_remark", L"急");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_invoice"), json::value(1)));
    qvview::Pump();
    name(L"  常用 ");
    Press(w, L"#btn_save_filter");
    EXPECT_EQ(QueryText("select count(*) from g_cfg_filter where Type=4 and Uid=9 and Name='常用'"), "1");
    ASSERT_EQ(Find(w, L"#div_filter").select_all(L"span[filter]").size(), 1u);
    // The same name again is refused.
    name(L"常用");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"备注名称不能重复");
    Press(w, L"#btn_save_filter");
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // The tag comes back with the window; loading restores the choices and enables the title.
    const element tag = Find(w, L"#div_filter span[filter]");
    ASSERT_TRUE(tag);
    EXPECT_TRUE(Find(w, L"#edt_invoicetitle").get_state(htmlayout::STATE_DISABLED));
    EXPECT_TRUE(in::Click(tag));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_customer_remark", L""), L"急");
    EXPECT_FALSE(Find(w, L"#edt_invoicetitle").get_state(htmlayout::STATE_DISABLED));
    // The restored group filters at once.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
    Press(w, L"#btn_sort");
    // A context click on the "x" asks nothing and deletes nothing.
    EXPECT_TRUE(in::RightClick(Find(w, L"#div_filter [filter_del]")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#div_filter").select_all(L"span[filter]").size(), 1u);
    // Deleting asks, removes the row and the tag.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否删除筛选结果");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    EXPECT_TRUE(in::Click(Find(w, L"#div_filter [filter_del]")));
    qvview::Pump();
    EXPECT_TRUE(Find(w, L"#div_filter").select_all(L"span[filter]").empty());
  });
  EXPECT_EQ(QueryText("select count(*) from g_cfg_filter where Uid=9"), "0");
  EXPECT_EQ(QueryText("select count(*) from g_cfg_filter where Uid=8"), "1");
}

}  // namespace
}  // namespace qvtest
