// Pack stock on the private MariaDB: warehouse 1 at opening and after cancelling a
// search, the stock relations with the number read from the front of the text, and
// members without a stock row. Two packs of the test's own join the demo packs:
// 37 (SKU 60, below 0 in warehouse 2, and SKU 2) and 38 (SKUs 75 and 76, neither
// with a stock row in warehouse 1).
#include <gtest/gtest.h>

#include "goods/goodsfit_understock/goodsfit_understock_window.h"
#include "spec_list_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PackStock : public SpecListOnServer {
 protected:
  PackStock() { window_ = "GoodsFitUnderStockWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    ExecuteWithValues(
        s_,
        "INSERT INTO g_goods_goodslist (GoodsID, ClassID, BrandID, GoodsNO, GoodsName, bMultiSpec, bFit, "
        "bBlockUp) VALUES (37, 2, 2, 'QV-FIT37', '缺货套装', 0, 1, 0), "
        "(38, 2, 2, 'QV-FIT38', '无库存行套装', 0, 1, 0)");
    ExecuteWithValues(
        s_,
        "INSERT INTO g_goods_fitdetail (FitID, SpecID, GoodsCount, Price) VALUES (37, 60, 1, 10), "
        "(37, 2, 1, 10), (38, 75, 1, 5), (38, 76, 2, 5)");
    // The cases count these packs and the base demo's; the combination-pack demo's are out of sight.
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 20601 AND 20604 OR GoodsID=21302");
  }
  void TearDown() override {
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 20601 AND 20604 OR GoodsID=21302");
    ExecuteWithValues(s_, "DELETE FROM g_goods_fitdetail WHERE FitID IN (37, 38)");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsID IN (37, 38)");
    SpecListOnServer::TearDown();
  }
  static element Packs(htmlayout::CCoolWindow* w) { return Find(w, L"#goodsfit_understock_list"); }
  static void Search(htmlayout::CCoolWindow* w, int relation, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(relation)));
    SetCtrlText(w, "#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
};

TEST(PackStockNumber, ReadsTheLeadingInteger) {
  struct Case {
    std::wstring text;
    int number;
  } cases[] = {{L"1.5", 1},   {L"-", 0},   {L".", 0},
               {L" 7", 7},    {L"-3", -3}, {L"+4x", 4},
               {L"12-3", 12}, {L"", 0},    {L"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(goods_fit::LeadingInt(c.text), c.number) << qv::WideToUtf8(c.text);
}

TEST_F(PackStock, RelationsUseTheTypedNumberInTheChosenWarehouse) {
  // Pack stock in warehouse 1: 31 → 10, 35 → 11, 37 → 46, 38 → 0.
  struct Case {
    int relation;
    std::wstring text;
    std::vector<int> shown;
  } cases[] = {
      {1, L"1.5", {31, 35, 37}}, {1, L"-", {31, 35, 37, 38}}, {1, L"0", {31, 35, 37, 38}},
      {3, L" 7", {38}},          {3, L"10", {31, 38}},        {2, L"11", {35}},
      {2, L".", {38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(1)));
      Search(w, c.relation, c.text);
      shown = Ids(Packs(w));
    });
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(PackStock, WarehouseOneAtOpeningAndAfterCancellingASearch) {
  std::vector<int> opened, second, searched, cancelled, blank;
  std::wstring shownWarehouse;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容！");
  Open([&](htmlayout::CCoolWindow* w) {
    opened = Ids(Packs(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(2)));
    second = Ids(Packs(w));
    Search(w, 1, L"1");
    searched = Ids(Packs(w));
    Search(w, 1, L"");
    blank = Ids(Packs(w));
    in::Click(Find(w, L"#btn_search_cancel"));
    cancelled = Ids(Packs(w));
    shownWarehouse = GetCtrlText(w, "#sel_warehouse", L"");
  });
  EXPECT_EQ(opened, std::vector<int>{38});
  EXPECT_EQ(second, (std::vector<int>{37, 38}));  // SKU 60 is below 0 in warehouse 2
  EXPECT_EQ(searched, (std::vector<int>{31, 35}));
  EXPECT_EQ(blank, searched);
  EXPECT_EQ(cancelled, std::vector<int>{38});
  EXPECT_EQ(shownWarehouse, L"2");
}

TEST_F(PackStock, MembersWithoutAStockRowShowZero) {
  std::vector<std::wstring> cells;
  std::size_t afterRebind = 1;
  Open([&](htmlayout::CCoolWindow* w) {
    // 杭州主仓, where the demo holds no stock of the pack's members.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(1)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Row(Packs(w), 38)));
    qvview::Pump();
    for (const element& row : Find(w, L"#goodsfit_detail").select_all(L":root > tr:not(.header)"))
      for (const char* f : {"SpecBarCode", "GoodsCount", "Stock", "OrderCount", "SndCount"})
        cells.push_back(GetElemText(row, (std::string("td[field=") + f + "]").c_str()));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(2)));
    afterRebind = Find(w, L"#goodsfit_detail").select_all(L":root > tr:not(.header)").size();
  });
  EXPECT_EQ(cells, (std::vector<std::wstring>{L"QV33-F", L"1", L"0", L"0", L"0", L"QV33-XL", L"2", L"0", L"0",
                                              L"0"}));
  EXPECT_EQ(afterRebind, 0u);
}

}  // namespace
}  // namespace qvtest
