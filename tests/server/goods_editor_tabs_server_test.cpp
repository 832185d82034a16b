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

// Works the goods editor's warehouse and provider tabs through their dialogs, then compares what
// the lists showed with the tables and the logs. Run opens the editor for a goods id and hands its
// window to a callback; inside it, InActiveDialog sets up the steps for a dialog and so must come
// before the click that opens it. Ids read from the lists are copied to outer variables, because
// the window is gone when the database is queried. The second test works over a connection of its
// own and hands the thread back to s_ before the final checks.
class GoodsEditorTabsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Marks the end of the log, so that checks and teardown touch only later entries. IFNULL turns
    // an empty table into 0, which keeps the text usable in "RecID>0".
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    // Adding the stock row creates a position row too, so both are removed.
    ExecuteWithValues(s_, "DELETE FROM g_stock_positions WHERE SpecID=20502 AND PositionsID=-2");
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=20502 AND WarehouseID=2");
    ExecuteWithValues(s_, "DELETE FROM g_goods_provider WHERE SpecID=20503 AND ProviderID=3");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    PickerOnServer::TearDown();
  }
  // Pumps after the click, so that a dialog it opens has run and the lists are up to date on
  // return. The selector is printed when the click fails.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // Clicks the tab by its panel attribute, for example [panel="goods_provider"], and looks the
  // list up only after that.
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
      // Checked inside the callback, while the dialog is still there to be asked.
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
  // The id is given by the database, so it is read from there and then looked for among the ids
  // the list showed.
  EXPECT_NE(std::find(warehouseRows.begin(), warehouseRows.end(), std::stoi(stockRow)), warehouseRows.end());
  // The dialog was given no position, and the new row gets -2. The cast drops the decimals of the
  // alarm count, leaving "-2:3".
  EXPECT_EQ(Column("SELECT CONCAT(PositionsID, ':', CAST(AlarmCount AS SIGNED)) FROM g_stock_spec WHERE RecID=" + stockRow),
            std::vector<std::string>{"-2:3"});
  EXPECT_EQ(Column("SELECT WarehouseID FROM g_stock_positions WHERE SpecID=20502 AND PositionsID=-2"),
            std::vector<std::string>{"2"});
  const std::vector<std::string> provider =
      Column("SELECT CONCAT(RecID, ':', CAST(Price AS DECIMAL(10,2))) FROM g_goods_provider WHERE SpecID=20503 AND "
             "ProviderID=3");
  ASSERT_EQ(provider.size(), 1u);
  // The RecID in front varies from run to run, so only the part from the colon on is compared:
  // "57:35.00" gives ":35.00".
  EXPECT_EQ(provider[0].substr(provider[0].find(':')), ":35.00");
  // The new row and the two the goods already had.
  EXPECT_EQ(providerRows.size(), 3u);

  const std::string warehouse = Column("SELECT WarehouseName FROM g_cfg_warehouselist WHERE WarehouseID=2").at(0);
  const std::string providerName = Column("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID=3").at(0);
  // Comparing the whole list also shows that nothing else was logged. The warehouse entry begins
  // with the SKU name, the provider entry does not.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ + " ORDER BY RecID"),
            (std::vector<std::string>{"20501:粉色 新建仓库：" + warehouse, "20501:新建供货商：" + providerName}));
}

// From the demo rows alone: QV20502's stock row in 奇门仓储 is pushed to the outer
// system, and a provider created from the SKU provider dialog is registered there.
TEST_F(GoodsEditorTabsOnServer, TheOuterGoodsPushesAndANewProviderRegisters) {
  ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  // Both marks are taken before the editor opens; what lies above them afterwards came from this
  // test.
  const std::string lastCommand = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
  const std::string lastProvider = Column("SELECT IFNULL(MAX(ProviderID), 0) FROM g_cfg_providerlist").at(0);
  std::vector<int> stockRows;
  bool pushOffered = false;
  int goods = 20502;
  Run("GoodsDetailWindow", &goods, [&](htmlayout::CCoolWindow* w) {
    const element list = Tab(w, L"goods_warehouse", L"#goods_warehouse_list");
    stockRows = Ids(list);
    // The change button works on the selected row, so the row is clicked first.
    EXPECT_TRUE(in::Click(Row(list, 20507)));
    qvview::Pump();
    InActiveDialog("GoodsWarehouseNewWindow", [&](htmlayout::CCoolWindow* d) {
      const wchar_t* style = Find(d, L"#btn_sync").get_attribute(L"style");
      // The attribute may be missing, so the pointer is tested before it becomes a string. The
      // match is on exact text: "display: inline-block" with a space would not count.
      pushOffered = style && std::wstring(style).find(L"display:inline-block") != std::wstring::npos;
      Click(d, L"#btn_sync");
    });
    Click(w, L"#btn_chg_ware");

    Tab(w, L"goods_provider", L"#goods_provider_list");
    // The provider dialog opens from within the SKU provider dialog, so its steps are set up
    // inside the outer callback, ahead of the click on #btn_add_provider.
    InActiveDialog("GoodsProviderNewWindow", [](htmlayout::CCoolWindow* d) {
      InActiveDialog("GoodsProviderDetailWindow", [](htmlayout::CCoolWindow* p) {
        Type(p, L"[field=ProviderName]", L"雀洛委外供货商");
        Click(p, L"#cb_sync");
        EXPECT_TRUE(in::ChooseOption(Find(p, L"#sel_warehouse"), json::value(59)));
        Click(p, L"#btn_save");
        EXPECT_EQ(p->ModalResult, 1);
      });
      Click(d, L"#btn_add_provider");
    });
    Click(w, L"#btn_new_provider");
  });
  // Lets queued work finish while the connection it may need is still open.
  win::PumpUntilIdle();
  CloseDbConnection();
  // The queries below and the teardown run on s_, so the thread gets it back as soon as the test's
  // own connection is closed.
  SetThreadDbSession(&s_);

  EXPECT_EQ(stockRows, std::vector<int>{20507});
  EXPECT_TRUE(pushOffered);
  const std::vector<std::string> created =
      Column("SELECT CONCAT(ProviderID, ':', bSyncOuter) FROM g_cfg_providerlist WHERE ProviderID>" + lastProvider);
  // Deleted before the first ASSERT, because a failed one leaves the test at once and TearDown
  // does not remove this provider.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_providerlist WHERE ProviderID>" + lastProvider);
  ASSERT_EQ(created.size(), 1u);
  const std::string id = created[0].substr(0, created[0].find(':'));
  EXPECT_EQ(created[0], id + ":1");
  // One push and one registration, in that order. The 59 in the second is the warehouse chosen in
  // the dialog; a provider with id 7 would give sync_vendor[7,59,"NEW"].
  EXPECT_EQ(Column("SELECT CONCAT(Method, Args) FROM dev_ext_cmd_log WHERE RecID>" + lastCommand + " ORDER BY RecID"),
            (std::vector<std::string>{"modify_good[59,20504]", "sync_vendor[" + id + ",59,\"NEW\"]"}));
}

}  // namespace
}  // namespace qvtest
