// The outer stock windows on the interface warehouse 46002 of the demo: lists, the three
// searches, 刷新库存 and the row query through the interface's stand-in (which writes
// the outer figures), a refusal and the context menu without a checked row.
#include <gtest/gtest.h>

#include "stock_in_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class OuterStock : public StockInOnServer {
 protected:
  void TearDown() override {
    Exec("UPDATE g_stock_other SET OtherStock=CASE RecID WHEN 46001 THEN 9 WHEN 46002 THEN 5 ELSE OtherStock END, "
         "OtherAvaStock=CASE RecID WHEN 46001 THEN 8 WHEN 46002 THEN 5 ELSE OtherAvaStock END, "
         "Stock=CASE RecID WHEN 46001 THEN 3 WHEN 46002 THEN 2 ELSE Stock END, "
         "LastModifyTime='2026-11-20 08:00:00' WHERE RecID BETWEEN 46001 AND 46004");
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='interface' AND Method='query_stock'");
    StockInOnServer::TearDown();
  }
  static void Open(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(46002)));
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(kind)));
    Type(w, L"#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
  std::string Outer() {
    return One("SELECT GROUP_CONCAT(CAST(OtherStock AS SIGNED) ORDER BY RecID) FROM g_stock_other WHERE RecID BETWEEN "
               "46001 AND 46003");
  }
};

TEST_F(OuterStock, ListsAndSearches) {
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> stock, sync;
  } cases[] = {
      {1, L"QV46001", {46001}, {46003, 46001}},
      {2, L"演示 a\\", {46001, 46002}, {46003, 46002, 46001}},  // the unmatched row is never found by goods
      {3, L"EXT-ONLY", {46003}, {}},                       // the row's own code
      {3, L"QV46002", {46002}, {46002}},
  };
  std::vector<int> all, allSync;
  std::vector<std::vector<int>> found, foundSync;
  Run("OtherStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Open(w);
    all = Ids(Find(w, L"#goods_list"));
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(Ids(Find(w, L"#goods_list")));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    Search(w, 1, L"  ");
    in::Click(Find(w, L"#btn_search_cancel"));
    EXPECT_EQ(Ids(Find(w, L"#goods_list")), all);
  });
  Run("OtherStockSysWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Open(w);
    allSync = Ids(Find(w, L"#goods_list"));
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      foundSync.push_back(Ids(Find(w, L"#goods_list")));
    }
  });
  EXPECT_EQ(all, (std::vector<int>{46001, 46002, 46003}));  // 46004 is blocked
  EXPECT_EQ(allSync, (std::vector<int>{46003, 46002, 46001}));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(qv::WideToUtf8(cases[i].text));
    EXPECT_EQ(found[i], cases[i].stock);
    EXPECT_EQ(foundSync[i], cases[i].sync);
  }
}

TEST_F(OuterStock, RefreshThroughTheInterfaceChangesTheOuterFigures) {
  std::wstring shown;
  std::string afterRefused, afterNoRow, afterRow, afterAll;
  Run("OtherStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Open(w);
    const element list = Find(w, L"#goods_list");
    // Nothing checked: says so and sends nothing.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择货品");
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_refresh_otherstock")));
    qvview::Pump();
    afterNoRow = Outer();
    // One row: only its merchant code is asked for.
    Tick(list, {46002});
    Menu(w, Row(list, 46002), L"#mnu_refresh_otherstock");
    afterRow = Outer();
    // A refusal keeps the figures and the list.
    Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Flag, Msg) VALUES ('interface', 'query_stock', "
         "'46002', 1, '外部系统忙')");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"错误：外部系统忙");
    in::Click(Find(w, L"#btn_exception"));
    afterRefused = Outer();
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module='interface' AND Method='query_stock'");
    in::Click(Find(w, L"#btn_exception"));
    afterAll = Outer();
    shown = GetElemText(Row(Find(w, L"#goods_list"), 46001), "td[field=OtherStock]");
  });
  EXPECT_EQ(afterNoRow, "9,5,6");
  EXPECT_EQ(afterRow, "9,2,6");
  EXPECT_EQ(afterRefused, "9,2,6");
  EXPECT_EQ(afterAll, "4,2,0");  // the unmatched row has no stock of the system's
  EXPECT_EQ(shown, L"4");
}

}  // namespace
}  // namespace qvtest
