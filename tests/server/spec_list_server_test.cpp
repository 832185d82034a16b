// The SKU list end to end on the private MariaDB: the main menu opens it in a tab,
// it counts the demo data's active SKUs, and the demo sheets import through it.
// Rows added here are removed again, as the area shares one database.
#include <gtest/gtest.h>

#include "app/base/cool_panel.h"
#include "app/common/error_list.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class SpecListOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
    // The parameter is read as a CErrorList, which is what the import hands to this window. The
    // rows are copied, so they can be checked after the import is over.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
  }
  void TearDown() override {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // Barcodes go first because they are found only through their SKU; with the SKUs deleted the
    // join would match nothing. The prefix 690020 covers the codes of the new goods sheet but not
    // demo codes such as 6900001000001.
    ExecuteWithValues(s_,
                      "DELETE b FROM g_goods_barcode b JOIN g_goods_goodsspec s ON s.SpecID=b.SpecID "
                      "WHERE s.SpecBarcode LIKE '690020%'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecBarcode LIKE '690020%'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsNO LIKE 'QV020%'");
    CloseLocalConfigDb();
    ImportSamplesOnServer::TearDown();
  }
  // Counts a SKU only if neither it nor its goods is blocked and the goods has bFit 0, which is
  // the number the list is expected to show.
  int ActiveSkus() {
    return std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON "
                            "g.GoodsID=gs.GoodsID WHERE gs.bBlockUp=0 AND g.bBlockUp=0 AND g.bFit=0")
                         .at(0));
  }
  // Clicks the menu button and then the item. If the button cannot be clicked the item is not
  // tried, and the messages are pumped either way.
  static bool Pick(htmlayout::CCoolWindow* w, const wchar_t* button, const wchar_t* item) {
    const bool ok = in::Click(Find(w, button)) && in::Click(Find(w, item));
    qvview::Pump();
    return ok;
  }

  std::vector<std::wstring> errorRows;

 private:
  TempDir config_;
  // Declared last and so destroyed first, while errorRows, which its callback fills, still exists.
  StandInWindows standIns_;
};

TEST_F(SpecListOnServer, MenuOpensTheListAndTheDemoSheetImportsNewGoods) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(in::Click(Find(main, L"#li_goods")));
  ASSERT_TRUE(in::Click(Find(main, L"#li_m_goodsspec")));
  qvview::Pump();
  ASSERT_TRUE(Find(main, L"#tab_strip [panel=\"GoodsSpecWindow\"]"));
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetWindowRegistryName(list), "GoodsSpecWindow");
  // Taken from the database and not written as a number, so the case does not depend on how many
  // SKUs the demo data has.
  const int before = ActiveSkus();
  EXPECT_EQ(Find(list, L"#spec_list").get_attribute_int(L"total_count_value", -1), before);

  sample = "newspecs.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ASSERT_TRUE(Pick(list, L"#btn_import_mnu_all", L"#li_import_new"));
  // The last four columns are joined without separators: 6160 is ClassID 6, BrandID 1, FlagID 6
  // and bLarge 0. One result row means that nothing else in the sheet was imported.
  EXPECT_EQ(Column("SELECT CONCAT(g.GoodsNO, '/', s.SpecBarcode, '/', s.SpecName, '/', g.ClassID, g.BrandID, "
                   "g.FlagID, g.bLarge) FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID "
                   "WHERE g.GoodsNO LIKE 'QV020%' ORDER BY s.SpecBarcode"),
            std::vector<std::string>{"QV0201/6900201000001/小码/6160"});
  // Sorted so that the comparison does not depend on the order in which the import reports its
  // rows.
  std::sort(errorRows.begin(), errorRows.end());
  // Code 6900201000002 stands on two lines of the sheet and both are rejected, not just the
  // second, so neither is in the table.
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{
                           L"6900001000001***已有编码***均码***商家编码已存在",
                           L"6900201000002***亚麻短裤***中码***商家编码重复",
                           L"6900201000002***重复编码***均码***商家编码重复",
                           L"6900204000001***价格不是数字***均码***价格、重量或尺寸不是数字",
                           L"6900205000001***没有货品编号***均码***货品编号不能为空",
                       }));
  // The list was read again and counts the new SKU.
  EXPECT_EQ(Find(list, L"#spec_list").get_attribute_int(L"total_count_value", -1), before + 1);
}

TEST_F(SpecListOnServer, DemoUpdateAndPictureSheets) {
  ASSERT_TRUE(OpenWindowByName(nullptr, nullptr, "GoodsSpecWindow", nullptr, true, nullptr));
  htmlayout::CCoolWindow* list = FindOpenWindow("GoodsSpecWindow", false);
  ASSERT_NE(list, nullptr);
  // A snapshot of SKU 1 as one string, taken before the imports change it and compared again at
  // the end.
  const auto keep = Column(
      "SELECT CONCAT(s.SpecName, '|', s.SpecPriceDetail, '|', s.SpecPricePurchase, '|', s.SpecWeight, '|', g.bLarge) "
      "FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID WHERE s.SpecID=1");

  // The sheet leaves SKU 2's weight as it is; the demo data may give it one.
  const std::string weight1 = Column("SELECT CONCAT(SpecWeight, '') FROM g_goods_goodsspec WHERE SpecID=1").at(0);
  // Read as text before the import, so it can be put into the expected string below with the same
  // decimals as the database prints.
  const std::string weight2 = Column("SELECT CONCAT(SpecWeight, '') FROM g_goods_goodsspec WHERE SpecID=2").at(0);
  sample = "updatespecs.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ASSERT_TRUE(Pick(list, L"#btn_import_mnu_all", L"#li_import_update"));
  EXPECT_EQ(Column("SELECT CONCAT(s.SpecName, '|', s.SpecPriceDetail, '|', s.SpecWeight, '|', g.bLarge) FROM "
                   "g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID WHERE s.SpecID IN (1, 2) "
                   "ORDER BY s.SpecID"),
            (std::vector<std::string>{"小码(新)|139.0000|0.9000|1", "中码|129.0000|" + weight2 + "|1"}));
  EXPECT_EQ(errorRows, std::vector<std::wstring>{L"NOSUCH-9001***不存在***均码***商家编码不存在"});

  errorRows.clear();
  sample = "pictures.csv";
  // Two boxes come in this order: the warning about overwriting, which needs a yes for the import
  // to go on, and then the result.
  boxes.ExpectMessageBox(win::IDYES).Text(L"图片地址导入将覆盖已有的数据，是否继续？\n(导入时不会校验图片链接是否可用)");
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ASSERT_TRUE(Pick(list, L"#btn_picture_mnu_all", L"#li_import_picture"));
  EXPECT_EQ(Column("SELECT CONCAT(s.SpecID, ':', s.SpecPicName, '|', g.PicUrl) FROM g_goods_goodsspec s JOIN "
                   "g_goods_goodslist g ON g.GoodsID=s.GoodsID WHERE s.SpecID IN (1, 2) ORDER BY s.SpecID"),
            (std::vector<std::string>{"1:t-shirt-s.jpg|https://img.example.com/g/qv0001.jpg",
                                      "2:t-shirt-m.jpg|https://img.example.com/g/qv0001.jpg"}));
  std::sort(errorRows.begin(), errorRows.end());
  // The parts are goods number, SKU code and reason, parted by three asterisks. The six in a row
  // after QV0002 are two separators around an empty SKU code.
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{L"QV0002******商家编码不能为空",
                                                  L"QV0009***6900001000001***货品编号与商家编码不符"}));

  // The demo data as it was.
  ExecuteWithValues(s_,
                    "UPDATE g_goods_goodsspec SET SpecName='小码', SpecPriceDetail=129, SpecPricePurchase=70.95, "
                    "SpecWeight=:w, SpecPicName='', SpecPicUrl='' WHERE SpecID=1",
                    {db::SqlValue(weight1)});
  // TearDown knows only the prefixes of new goods, so the changes to these existing rows have to
  // be undone here.
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPicName='', SpecPicUrl='' WHERE SpecID=2");
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bLarge=0, PicName='', PicUrl='' WHERE GoodsID=1");
  // The values put back are written out by hand, so this confirms that they match the snapshot and
  // later cases find SKU 1 as it was.
  EXPECT_EQ(Column("SELECT CONCAT(s.SpecName, '|', s.SpecPriceDetail, '|', s.SpecPricePurchase, '|', s.SpecWeight, "
                   "'|', g.bLarge) FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID "
                   "WHERE s.SpecID=1"),
            keep);
}

}  // namespace
}  // namespace qvtest
