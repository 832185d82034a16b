// Smart purchase end to end on the developer's server: the conditions saved through the
// dialog, the demo suggestions of one provider, and the order 生成采购单 leads to.
#include <gtest/gtest.h>

#include "purchase/purchase_order_fixture.h"
#include "services/basic_tools/sys_config.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PurchaseAutoServer : public PurchaseOrderOnServer {
 protected:
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 25701 AND 25704");
  }
  void TearDown() override {
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 25701 AND 25704");
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
    PurchaseOrderOnServer::TearDown();
  }
};

TEST_F(PurchaseAutoServer, ConditionsSuggestionsAndTheOrderOfOneProvider) {
  // 自定义采购量 over 杭州主仓 for 7 days
  const int saved = Run("PurchaseAutoWindow", nullptr, [](htmlayout::CCoolWindow* d) {
    in::Click(Find(d, L"#div_warelist1 [field=WarehouseID][value=\"1\"]"));
    in::TypeText(Find(d, L"#edt_count"), L"7");
    qvview::Pump();
    in::Click(Find(d, L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(saved, 1);
  // without a main window the suggestions open on their own; this case runs them itself
  if (htmlayout::CCoolWindow* open = FindOpenWindow("PurchaseAutoOrderWindow", false))
    win::SendMessageW(open->hwnd(), win::WM_CLOSE, 0, 0);
  qvview::Pump();
  const json::value stored = json::value::from_string(
      qv::Utf8ToWide(BasicTools::GetSysConfig("purchase_condition")), json::CVT_JSON_LITERAL);
  EXPECT_EQ(stored.get_item("PurchaseDay").get(0), 7);
  EXPECT_EQ(stored.get_item("WarehouseIDList1").to_string(), L"1");

  std::wstring count, other;
  std::vector<int> ofProvider;
  Run("PurchaseAutoOrderWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#auto_list");
    const element row = Row(list, 25702);
    const element cell = row ? row.find_first(L"[field=AllPurchaseCount]") : element();
    other = cell ? cell.text() : L"?";
    const element node = Find(w, L"#sel_provider option[value=\"25701\"]");
    ASSERT_TRUE(node);
    in::Click(node);
    qvview::Pump();
    ofProvider = Ids(list);
    const element mine = Row(list, 25701);
    const element c = mine ? mine.find_first(L"[field=AllPurchaseCount]") : element();
    count = c ? c.text() : L"?";
    InActiveDialog("PurchaseOrderWindow", [](htmlayout::CCoolWindow* e) {
      qvview::Pump();
      Save(e);
    });
    in::Click(Find(w, L"#btn_purchase_order"));
    qvview::Pump();
  });
  // 7 x 20/10 - 5 + 2, and 7 x 8/4 - 1 + 1 for the SKU without a provider
  EXPECT_EQ(count, L"11");
  EXPECT_EQ(other, L"14");
  EXPECT_EQ(ofProvider, std::vector<int>{25701});
  ASSERT_EQ(NewOrders(), "1");
  const std::string id = LastNewOrder();
  EXPECT_EQ(One("SELECT CONCAT(ProviderID, '|', WarehouseIDList, '|', CurStatus) FROM g_purchase_order WHERE OrderID=" +
                id),
            "25701|1|0");
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(PurchaseCount AS CHAR)) FROM g_purchase_orderdetail WHERE "
                   "OrderID=" + id),
            std::vector<std::string>{"25701|11.0000"});
  // the editor of a suggested order stores it and closes at once
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=" + id), std::vector<std::string>{"智能采购生成"});
}

}  // namespace
}  // namespace qvtest
