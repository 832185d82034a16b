// The goods editor on the private MariaDB with the demo goods 20501, as a user adds
// rows from its tabs: a stock row through the warehouse settings dialog and a
// provider row through the SKU provider dialog, each listed and logged.
#include <gtest/gtest.h>

#include <algorithm>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class GoodsEditorTabsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_stock_positions WHERE SpecID=20502 AND PositionsID=-2");
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=20502 AND WarehouseID=2");
    ExecuteWithValues(s_, "DELETE FROM g_goods_provider WHERE SpecID=20503 AND ProviderID=3");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    PickerOnServer::TearDown();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  static element Tab(htmlayout::CCoolWindow* w, const wchar_t* panel, const wchar_t* list) {
    Click(w, (L"[panel=\"" + std::wstring(panel) + L"\"]").c_str());
    return Find(w, list);
  }

  std::string lastLog_;
};

TEST_F(GoodsEditorTabsOnServer, RowsAddedThroughTheTabDialogsAreListedAndLogged) {
  std::vector<int> warehouseRows, providerRows;
  int goods = 20501;
  Run("GoodsDetailWindow", &goods, [&](htmlayout::CCoolWindow* w) {
    Tab(w, L"goods_warehouse", L"#goods_warehouse_list");
    InActiveDialog("GoodsWarehouseNewWindow", [](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#specname_list"), json::value(20502)));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#warehouse_list"), json::value(2)));
      Type(d, L"[field=AlarmCount]", L"3");
      Click(d, L"#btn_save");
      EXPECT_EQ(d->ModalResult, 1);
    });
    Click(w, L"#btn_add_ware");
    warehouseRows = Ids(Find(w, L"#goods_warehouse_list"));

    Tab(w, L"goods_provider", L"#goods_provider_list");
    InActiveDialog("GoodsProviderNewWindow", [](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_provider"), json::value(3)));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#specname_list"), json::value(20503)));
      Type(d, L"[field=Price]", L"35");
      Click(d, L"#btn_save");
      EXPECT_EQ(d->ModalResult, 1);
    });
    Click(w, L"#btn_new_provider");
    providerRows = Ids(Find(w, L"#goods_provider_list"));
  });
  win::PumpUntilIdle();

  const std::string stockRow =
      Column("SELECT RecID FROM g_stock_spec WHERE SpecID=20502 AND WarehouseID=2").at(0);
  EXPECT_NE(std::find(warehouseRows.begin(), warehouseRows.end(), std::stoi(stockRow)), warehouseRows.end());
  EXPECT_EQ(Column("SELECT CONCAT(PositionsID, ':', CAST(AlarmCount AS SIGNED)) FROM g_stock_spec WHERE RecID=" + stockRow),
            std::vector<std::string>{"-2:3"});
  EXPECT_EQ(Column("SELECT WarehouseID FROM g_stock_positions WHERE SpecID=20502 AND PositionsID=-2"),
            std::vector<std::string>{"2"});
  const std::vector<std::string> provider =
      Column("SELECT CONCAT(RecID, ':', CAST(Price AS DECIMAL(10,2))) FROM g_goods_provider WHERE SpecID=20503 AND "
             "ProviderID=3");
  ASSERT_EQ(provider.size(), 1u);
  EXPECT_EQ(provider[0].substr(provider[0].find(':')), ":35.00");
  EXPECT_EQ(providerRows.size(), 3u);

  const std::string warehouse = Column("SELECT WarehouseName FROM g_cfg_warehouselist WHERE WarehouseID=2").at(0);
  const std::string providerName = Column("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID=3").at(0);
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ + " ORDER BY RecID"),
            (std::vector<std::string>{"20501:粉色 新建仓库：" + warehouse, "20501:新建供货商：" + providerName}));
}

}  // namespace
}  // namespace qvtest
