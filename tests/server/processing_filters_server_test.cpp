// The filters of the finance check and the pre-order list on the private MariaDB with
// the demo data (orders 16501-16506 awaiting the finance check, pre-orders
// 16521-16526 of SKUs 37 and 38), logged in as admin.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class ProcessingFiltersOnServer : public PickerOnServer {
 protected:
  void Open(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    Run(name, nullptr, [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100));
      qvview::Pump();
      in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
      qvview::Pump();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static std::vector<int> OwnIds(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (int id : Ids(Find(w, L"#trade_list")))
      if (id >= 16501 && id <= 16560) out.push_back(id);
    return out;
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    in::SetEditValue(Find(w, sel), text);
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  static void Tick(htmlayout::CCoolWindow* w, const std::wstring& list, int id) {
    const element o = Find(w, (list + L" option[value=\"" + std::to_wstring(id) + L"\"]").c_str());
    ASSERT_TRUE(o) << qv::WideToUtf8(list) << " " << id;
    in::Click(o);
    qvview::Pump();
  }
  // Pieces of SKU 37 an order may still claim in the warehouse.
  int Available(int warehouse) {
    return std::stoi(Column("SELECT CAST(IFNULL(Stock,0)-IFNULL(OrderCount,0)-IFNULL(SndCount,0) AS SIGNED) FROM "
                            "g_stock_spec WHERE SpecID=37 AND WarehouseID=:w",
                            {warehouse})
                         .at(0));
  }
  StandInWindows standIns_;
};

TEST_F(ProcessingFiltersOnServer, ThePreOrderPanelListsTheOrdersLackingStockWithTheChosenGoods) {
  // 20 pieces of SKU 37: short in warehouse 1, covered in warehouse 2.
  ASSERT_LE(Available(1), 20);
  ASSERT_GT(Available(2), 20);
  GoodsConditionRows pick = {{37, GoodsConditionRow{1, 20}}};
  int relation = 0;
  standIns_.Register("TradeGoodsSelectWindow", 1, [&](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsConditionPickParams*>(p);
    *params->mapspec = pick;
    params->condition = relation;
  });
  Open("PreTradeWindow", [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_select_goods");
    Tick(w, L"#sel_lack_warehouselist", 1);
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16526, 16522, 16521}));
    // Lacking in both warehouses: covered in warehouse 2, so none of them.
    Tick(w, L"#sel_lack_warehouselist", 2);
    Press(w, L"#btn_sort");
    EXPECT_TRUE(OwnIds(w).empty());
    Tick(w, L"#sel_lack_warehouselist", 1);  // warehouse 2 alone
    Tick(w, L"#sel_lack_warehouselist", 2);
    Tick(w, L"#sel_enough_warehouselist", 2);
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16526, 16522, 16521}));
    // Both goods ("并且"): only 16521 holds SKU 38 besides.
    pick = {{37, GoodsConditionRow{1, 20}}, {38, GoodsConditionRow{0, 1}}};
    Press(w, L"#btn_select_goods");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16521}));
    // "或者": either line will do (16523 holds one piece of SKU 38).
    relation = 1;
    Press(w, L"#btn_select_goods");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16526, 16523, 16522, 16521}));
    // The server reads the texts of the query: cash on delivery and a quoted remark.
    Press(w, L"#btn_sort_reset");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_filter_cod"), json::value(1)));
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16523}));
    Press(w, L"#btn_sort_reset");
    Type(w, L"#edit_remark", L"客服'备注");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16521}));
  });
}

TEST_F(ProcessingFiltersOnServer, TheFinancePanelFiltersByRemarkAndCountRanges) {
  Open("TradeFinanceCheckWindow", [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edit_remark", L"'地址'");
    Type(w, L"#goods_total_count_min", L"2");
    Type(w, L"#goods_total_count_max", L"5");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16501}));
    Press(w, L"#btn_sort_reset");
    Type(w, L"#goods_total_count_min", L"3");
    Type(w, L"#goods_total_count_max", L"3");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16506, 16505, 16501}));
    Press(w, L"#btn_sort_reset");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_remark"), json::value(4)));
    Type(w, L"#goods_type_count_min", L"2");
    Type(w, L"#goods_type_count_max", L"2");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16502, 16501}));
    // The goods name excluded through its orders' ids, the gift tree node.
    Press(w, L"#btn_sort_reset");
    Type(w, L"#edt_nothave_goodsname", L"陶瓷");
    Press(w, L"#btn_sort");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16506, 16502}));
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_type]"));
    qvview::Pump();
    Press(w, L"#trade_filter_type option[value=\"25\"]");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16502}));
    // A platform number of a known buyer searches that customer's orders.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(3)));
    SetCtrlText(w, "#search_keyword", L"FLT-X16506");
    Press(w, L"#btn_search");
    EXPECT_EQ(OwnIds(w), (std::vector<int>{16506}));
  });
}

}  // namespace
}  // namespace qvtest
