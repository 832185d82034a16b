// 平台货品管理 on the demo matches: shop filter, the eight searches (what each binds, in
// order, and what it finds on MariaDB), the filter tree, deletion and the batch editor.
#include <gtest/gtest.h>

#include "api_goods_match_fixture.h"
#include "services/api_utils/match_detail_params.h"
#include "shell/push/push_service.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using W = CApiGoodsMatchSearchWindow;

// Works the window's controls as a user would and pumps after each step, so the list and the
// statements sent are settled when a case reads them.
class MatchWindow : public MatchesOnServer {
 protected:
  static void ChooseShop(htmlayout::CCoolWindow* w, int shop) {
    // Shop 0 stands for all shops.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_shoplist_search"), json::value(shop)));
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edt_keyword", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  static void ChooseNode(htmlayout::CCoolWindow* w, int value) {
    const element option = Find(w, (L"#match_class option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    // ASSERT leaves only this helper. A missing node marks the case as failed, but the caller goes
    // on and reads a list that has not changed.
    ASSERT_TRUE(option);
    in::Click(option);
    qvview::Pump();
  }
  // The bound values of the last list statement that filters on `where`.
  std::vector<std::string> LastBound(const std::string& where) {
    // Each match overwrites the one before, so the last one stays. The column list in the test
    // below picks out the list query among other statements with the same condition; without a
    // match the result is empty.
    std::vector<std::string> out;
    for (const DtiRequest& q : Sent(where))
      if (q.sql.find("m.RecID, m.NumIID") != std::string::npos) out = Bound(q);
    return out;
  }
};

TEST_F(MatchWindow, ListsEveryShopThenOneShopWithTheColumnsShownAsText) {
  std::vector<int> all, shop2, back;
  std::wstring code6, code1, rule5, rule1, mode8, houses1, fit6;
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = DemoIds(List(w));
    const element list = List(w);
    code1 = Cell(Row(list, 72001), L"SkuOuterID");
    code6 = Cell(Row(list, 72006), L"SkuOuterID");
    rule1 = Cell(Row(list, 72001), L"SynRuleName");
    rule5 = Cell(Row(list, 72005), L"SynRuleName");
    mode8 = Cell(Row(list, 72008), L"SynModeID");
    houses1 = Cell(Row(list, 72001), L"WarehouseIDList");
    fit6 = Cell(Row(list, 72006), L"bFit");
    ChooseShop(w, 2);
    // The list is looked up again after each change of shop, so the ids are those of the rows
    // shown now.
    shop2 = DemoIds(List(w));
    ChooseShop(w, 0);
    back = DemoIds(List(w));
  });
  EXPECT_EQ(all, (std::vector<int>{72001, 72002, 72003, 72004, 72005, 72006, 72007, 72008, 72009, 72010, 72011}));
  EXPECT_EQ(shop2, (std::vector<int>{72007, 72008, 72009, 72010}));
  EXPECT_EQ(back, all);
  EXPECT_EQ(code1, L"6972001000001");
  EXPECT_EQ(code6, L"6972007000009");  // no spec code: the merchant code
  EXPECT_EQ(rule1, L"全店基础策略");
  EXPECT_EQ(rule5, L"");  // own settings show no rule
  EXPECT_EQ(mode8, L"实际库存-订购量-待发货量-未付款");
  EXPECT_EQ(houses1, L"杭州主仓,广州分仓");
  EXPECT_EQ(fit6, L"是");
}

TEST_F(MatchWindow, SearchesBindTheKeywordAsTypedOrAsAnEscapedPattern) {
  // The condition serves two ends: it finds the statement in what the server received, and for
  // types 1 to 3 it shows whether the variant with ShopID was chosen. Types 4 to 8 keep one
  // statement and bind a switch and the shop after the keyword: 0, 0 for all shops, 1, 2 for shop
  // 2. Patterns are escaped, so a_b% becomes %a\_b\%%, while exact searches bind the text as
  // typed.
  struct Case {
    int type, shop;
    std::wstring keyword;
    std::string where;  // the statement's own condition
    std::vector<std::string> bound;
    std::vector<int> found;
  } cases[] = {
      {1, 0, L"a_b%", "m.Title LIKE", {"%a\\_b\\%%"}, {72002}},
      {1, 1, L" 联名款 ", "m.ShopID=:ShopID AND m.Title LIKE", {"1", "%联名款%"}, {72002, 72003}},
      {2, 0, L"O'Brien", "m.OuterID=:OuterID", {"O'Brien"}, {72008}},
      {2, 1, L"O'Brien", "m.ShopID=:ShopID AND m.OuterID", {"1", "O'Brien"}, {}},
      {3, 0, L"PB72010", "(m.PlatBarcode=:PlatBarcode", {"PB72010", "PB72010"}, {72010}},
      {3, 2, L"SK72007", "m.ShopID=:ShopID AND (m.PlatBarcode", {"2", "SK72007", "SK72007"}, {72007}},
      {4, 0, L"NUM72004", "m.NumIID=:NumIID", {"NUM72004", "0", "0"}, {72004}},
      {5, 2, L"SKU72007", "m.SkuID=:SkuID", {"SKU72007", "1", "2"}, {72007}},
      {5, 1, L"SKU72007", "m.SkuID=:SkuID", {"SKU72007", "1", "1"}, {}},
      {6, 0, L"6972001000001", "gs.SpecBarcode=:SpecBarcode", {"6972001000001", "0", "0"}, {72001}},
      {7, 1, L"QV72002", "g.GoodsNO=:GoodsNO", {"QV72002", "1", "1"}, {72002, 72011}},
      {8, 0, L"张 三", "m.SkuName LIKE", {"%张%三%", "0", "0"}, {72007}},
  };
  std::vector<std::vector<int>> found;
  std::vector<std::vector<std::string>> bound;
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      ChooseShop(w, c.shop);
      Search(w, c.type, c.keyword);
      found.push_back(DemoIds(List(w)));
      // Read right after each search, because two cases of type 5 share one condition; read after
      // the loop, both would get the values of the later one.
      bound.push_back(LastBound(c.where));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索关键词");
    // The ideographic space counts as a blank too, so this keyword is empty.
    Search(w, 2, L" \u3000 ");
  });
  // Fatal on purpose: the loop below indexes both result lists by case.
  ASSERT_EQ(found.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("type " + std::to_string(cases[i].type) + " shop " + std::to_string(cases[i].shop));
    EXPECT_EQ(found[i], cases[i].found);
    EXPECT_EQ(bound[i], cases[i].bound);
  }
}

TEST_F(MatchWindow, ShopInsideTheStatementAndTheRefusals) {
  const W::ListBind withShop = W::BuildSearch(4, 7, L"123");
  EXPECT_STREQ(withShop.key, "api_goods__matchlist_by_numiid");
  // The order is keyword, switch, shop: 123, 1, 7.
  ASSERT_EQ(withShop.values.size(), 3u);
  EXPECT_EQ(withShop.values[0].to_string(), L"123");
  EXPECT_EQ(withShop.values[1].get(-1), 1);
  EXPECT_EQ(withShop.values[2].get(-1), 7);
  // With a statement made for one shop there is no switch, and the shop comes before the keyword.
  const W::ListBind outerInShop = W::BuildSearch(2, 7, L"x");
  EXPECT_STREQ(outerInShop.key, "api_goods__matchlist_by_outerid_shopid");
  EXPECT_EQ(outerInShop.values.front().get(-1), 7);
  // An unknown type and a blank keyword each come back as a refusal text.
  EXPECT_STREQ(W::BuildSearch(9, 0, L"x").refusal, L"请选择查询类型");
  EXPECT_STREQ(W::BuildSearch(1, 0, L"  ").refusal, L"请输入搜索关键词");
}

TEST_F(MatchWindow, TheFilterTreeIgnoresShopAndKeyword) {
  // The lists also check each other: nodes 13 and 14 hold 7 and 4 matches, together the 11 of the
  // demo without overlap.
  struct Case {
    int value;
    const char* key;
    std::vector<int> found;
  } cases[] = {
      {11, "api_goods__matchlist_by_customerbind", {72004, 72010}},
      {12, "api_goods__matchlist_by_customerrule", {72005}},
      {13, "api_goods__matchlist_by_autosyn", {72001, 72002, 72004, 72005, 72006, 72008, 72011}},
      {14, "api_goods__matchlist_by_noautosyn", {72003, 72007, 72009, 72010}},
      {15, "api_goods__matchlist_unavaliable", {72003, 72009}},
      {16, "api_goods__matchlist_forceupdate", {72006, 72008}},  // both shops after a search in shop 1
      {21, "api_goods__matchlist_today", {72001, 72002, 72003, 72008, 72010, 72011}},
      {22, "api_goods__matchlist_yesterday", {72004, 72005, 72007}},
      {23, "api_goods__matchlist_inmonth",
       {72001, 72002, 72003, 72004, 72005, 72006, 72007, 72008, 72009, 72010, 72011}},
      {0, "api_goods__matchlist_all", {72001, 72002, 72003, 72004, 72005, 72006, 72007, 72008, 72009, 72010, 72011}},
  };
  std::vector<std::vector<int>> found;
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Shop and keyword are narrowed first and stay set in the window. A node that still honoured
    // either would lose matches of shop 2 or with other titles.
    ChooseShop(w, 1);
    Search(w, 1, L"卫衣");
    for (const Case& c : cases) {
      ChooseNode(w, c.value);
      found.push_back(DemoIds(List(w)));
    }
  });
  ASSERT_EQ(found.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    EXPECT_STREQ(W::FilterKey(cases[i].value), cases[i].key);
    EXPECT_EQ(found[i], cases[i].found);
  }
  // A value without a filter of its own falls back to the full list.
  EXPECT_STREQ(W::FilterKey(99), "api_goods__matchlist_all");
}

TEST_F(MatchWindow, DeleteSendsOneStatementOfTheRowsIntegers) {
  std::vector<int> after;
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Nothing is ticked yet, so the button only shows this message and sends no statement.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的记录");
    in::Click(Find(w, L"#btn_delete"));
    qvview::Pump();
    const element list = List(w);
    // Four rows are ticked but three are deleted: 72011 loses its id below and is left out, so it
    // must still be in the table at the end.
    Tick(list, {72003, 72009, 72010, 72011});
    // A row that lost its id is not sent as 0.
    Row(list, 72011).remove_attribute(L"rec_id");
    boxes_.ExpectMessageBox(win::IDNO);
    in::Click(Find(w, L"#btn_delete"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否删除所选的匹配信息记录？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功");
    in::Click(Find(w, L"#btn_delete"));
    qvview::Pump();
    after = DemoIds(List(w));
  });
  const auto deletes = Sent("delete from g_api_specmatch");
  // The button was pressed three times and one statement went out; neither the empty selection nor
  // the declined question sends any.
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].sql, " delete from g_api_specmatch where RecID IN( 72003,72009,72010 )");
  // The ids stand in the statement text as integers, so there is nothing to bind.
  EXPECT_TRUE(deletes[0].uses.empty());
  EXPECT_EQ(One("SELECT GROUP_CONCAT(RecID ORDER BY RecID) FROM g_api_specmatch WHERE RecID BETWEEN 72001 AND 72011"),
            "72001,72002,72004,72005,72006,72007,72008,72011");
  EXPECT_EQ(after, (std::vector<int>{72001, 72002, 72004, 72005, 72006, 72007, 72008, 72011}));
  EXPECT_EQ(W::DeleteSql({5}), " delete from g_api_specmatch where RecID IN( 5 )");
}

TEST_F(MatchWindow, SeveralRowsOpenTheEditorWithTheirIdsAndARowWithoutOneIsRefused) {
  std::vector<std::vector<int>> passed;
  // The parameter is read only if there is one; -99 marks an opening without it, which the
  // comparison below would show.
  standIns_.Register("ApiMatchDetailWindow", 2, [&](const StandInRun&, void* param) {
    passed.push_back(param ? static_cast<ApiMatchDetailParams*>(param)->RecIDs : std::vector<int>{-99});
  });
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = List(w);
    Tick(list, {72002, 72007});
    Menu(w, Row(list, 72007), L"#mnu_syn_forceupdate");
  });
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = List(w);
    Tick(list, {72002, 72007});
    // One row without an id turns away the whole request, and the editor isn't opened for the
    // remaining row either.
    Row(list, 72002).remove_attribute(L"rec_id");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"存在无效平台货品id");
    Menu(w, Row(list, 72007), L"#mnu_syn_forceupdate");
  });
  // Two runs but one opening, the one where both rows had their ids.
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0], (std::vector<int>{72002, 72007}));
}

TEST_F(MatchWindow, HooksPushedMessagesWhileOpenAndExportsTheList) {
  bool hooked = false, exportAsked = false;
  // Keeps the address past the window's life, only to ask the push service whether that listener
  // is still registered.
  CBaseWindow* shown = nullptr;
  standIns_.Register("ExportFieldWindow", 2, [&](const StandInRun&, void*) { exportAsked = true; });
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    shown = static_cast<CBaseWindow*>(w);
    // Asked while the window is open, since the hook is gone once Run returns.
    hooked = GetPushService().OnJsonMessage.IsHooked(shown);
    // An order download answer reaches the window and changes nothing here.
    json::value answer = json::value::make_map();
    answer.set_item("type", json::value(7));
    GetPushService().OnJsonMessage.Raise(answer);
    in::Click(Find(w, L"#btn_export"));
    qvview::Pump();
  });
  EXPECT_TRUE(hooked);
  EXPECT_FALSE(GetPushService().OnJsonMessage.IsHooked(shown));  // gone with the window
  EXPECT_TRUE(exportAsked);
}

}  // namespace
}  // namespace qvtest
