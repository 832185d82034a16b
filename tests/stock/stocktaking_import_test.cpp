// 盘点导入 on the demo warehouse 49001: the sheet file by merchant code and by barcode,
// counting sheets with the keep-list option, and the save as a new sheet whose counts
// are booked in the same transaction (or not at all).
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "server/lost_commit_session.h"
#include "services/list_import/import_excel.h"
#include "stock/stock_pd_import/stock_pd_import_window.h"
#include "stocktaking_fixture.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Rows under this heading have six columns: QV49001-01,,PD49-01,,3, leaves barcode, system stock
// and remark empty.
const std::string kHead = "商家编码,条码,拣货货位,系统库存,实际盘点量,备注\n";

// Replaces the two dialogs of an import, file choice and column mapping, and records the error
// list instead of showing it. Since a save books real stock, SetUp copies the stock figures and
// TearDown puts them back.
class StocktakingImport : public StocktakingOnServer {
 protected:
  void SetUp() override {
    StocktakingOnServer::SetUp();
    ServeWorkerSessions();
    lastStockin_ = One("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
    // Copies the whole table, not just warehouse 49001: TearDown deletes the position rows that
    // have no copy, and a narrower copy would make it delete those of the other warehouses.
    Exec("CREATE TEMPORARY TABLE qv_pos_keep SELECT RecID, Stock, LastPdCount FROM g_stock_positions");
    Exec("CREATE TEMPORARY TABLE qv_spec_keep SELECT RecID, Stock FROM g_stock_spec");
    // Without this key the import looks up merchant codes; ByBarcode inserts it to switch over.
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='stock_bStockPd_ImportDepandBarcode'");
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      // The header goes in first, so report_[0] is the heading and an empty report_ means that no
      // error list was opened.
      const auto* list = static_cast<const CErrorList*>(param);
      report_.push_back(list->Header);
      for (const std::wstring& r : list->Rows) report_.push_back(r);
    });
    ListImport::ImportChoices choices;
    choices.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(file_);
      *sheet = 0;
      return !file_.empty();
    };
    choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                            const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(choices);
  }
  void TearDown() override {
    // The choices capture this fixture and are held outside it, so they are cleared before it is
    // destroyed.
    ListImport::SetImportChoices({});
    Exec("DROP TRIGGER IF EXISTS qv_test_pd_import");
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='stock_bStockPd_ImportDepandBarcode'");
    Exec("DELETE FROM g_cfg_positionslist WHERE PositionsID=-49001");
    Exec("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID BETWEEN 990101 AND 990109");
    Exec("DELETE FROM g_stock_checkspec WHERE StockCheckID BETWEEN 990101 AND 990109");
    Exec("UPDATE g_stock_positions p JOIN qv_pos_keep k ON k.RecID=p.RecID SET p.Stock=k.Stock, "
         "p.LastPdCount=k.LastPdCount");
    Exec("DELETE p FROM g_stock_positions p LEFT JOIN qv_pos_keep k ON k.RecID=p.RecID WHERE k.RecID IS NULL");
    Exec("UPDATE g_stock_spec s JOIN qv_spec_keep k ON k.RecID=s.RecID SET s.Stock=k.Stock");
    Exec("DROP TEMPORARY TABLE qv_pos_keep");
    Exec("DROP TEMPORARY TABLE qv_spec_keep");
    Exec("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin_);
    Exec("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin_);
    StocktakingOnServer::TearDown();
  }

  void File(const std::string& bytes) {
    WriteFileBytes(dir_ / "counts.csv", bytes);
    file_ = (dir_ / "counts.csv").string();
  }
  void Sample() { file_ = std::string(QV_SOURCE_DIR) + "/server/demo-imports/stockpd.csv"; }
  void ByBarcode() { Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('stock_bStockPd_ImportDepandBarcode', '1')"); }

  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#pd_list"); }
  static void Warehouse(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(id)));
    qvview::Pump();
  }
  // "SpecID/PositionsID/count/stock/remark" of each row, in list order.
  static std::vector<std::wstring> Listed(htmlayout::CCoolWindow* w) {
    // The count and the remark are read from inputs, the stock from plain text. Blank parts keep
    // their slash: SKU 49011 on position 49001 with neither count nor stock gives
    // 49011/49001///没数.
    std::vector<std::wstring> out;
    for (const element& r : DataRows(List(w)))
      out.push_back(std::to_wstring(r.get_attribute_int(L"data-SpecID", 0)) + L"/" +
                    std::to_wstring(r.get_attribute_int(L"data-PositionsID", 0)) + L"/" +
                    r.find_first(L"[field='StockPd']").get_value().to_string() + L"/" +
                    GetElemText(r, "[field='StockOld']") + L"/" +
                    r.find_first(L"[field='Remark']").get_value().to_string());
    return out;
  }
  // The error list stays open beside the window, so the window is closed by its frame.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("StockPdImportWindow", nullptr, [act](htmlayout::CCoolWindow* w) {
      // An ASSERT that fails inside act returns from act alone, so the window is still closed.
      act(w);
      CloseThroughFrame(w);
    });
  }

  TempDir dir_;
  std::string file_, lastStockin_;
  // Grows over the whole test; tests that import more than once clear it in between.
  std::vector<std::wstring> report_;
};

TEST_F(StocktakingImport, TheSampleByMerchantCodeListsItsGoodRowsAndReportsTheRest) {
  Sample();
  std::vector<std::wstring> listed;
  Open([&](htmlayout::CCoolWindow* w) {
    // The warehouse comes first, since the position names of the file are looked up in it.
    Warehouse(w, kWarehouse);
    Click(w, L"#btn_import");
    listed = Listed(w);
  });
  // Numbers stay as written in the file, 2.5 included, and a blank count is still listed here, as
  // the row 没数 shows.
  EXPECT_EQ(listed, (std::vector<std::wstring>{L"49001/49001/6/4/角落里找到两件", L"49002/49002/5/8/",
                                               L"49003/49003/2.5//散装", L"49011/49001///没数"}));
  // *** separates the columns and a lone space fills an unknown one. 1,5 is no valid count, and
  // the repeated QV49001-01 is reported with its count 7 while the row listed first keeps 6.
  EXPECT_EQ(report_, (std::vector<std::wstring>{
                         L"商家编码***货品名称***规格名称***错误信息",
                         L"QV49-NO-SUCH*** *** ***未找到该商家编码对应的单品",
                         L"QV49001-04***盘点演示T恤***款04***未找到货位：不存在的货位",
                         L"QV49001-05***盘点演示T恤***款05***1,5--盘点数量不合法",
                         L"QV49001-01***盘点演示T恤***款01***7--有重复单品记录",
                     }));
}

TEST_F(StocktakingImport, MerchantCodeRowsAreJudgedPerBatchAndAcrossBatches) {
  // The temporary position of the warehouse, and a position only another warehouse has.
  Exec("INSERT INTO g_cfg_positionslist (PositionsID, ShelfID, PositionsName, Priority) VALUES (-49001, 49001, "
       "'PD49-暂存', 0)");
  // A position name that exists in another warehouse: the import must not find it under 49001.
  // Names beginning with PD49 are left out, as the demo warehouse uses them.
  const std::string other = One("SELECT pl.PositionsName FROM g_cfg_positionslist pl JOIN g_cfg_shelflist s ON "
                                "s.ShelfID=pl.ShelfID WHERE s.WarehouseID<>49001 AND pl.PositionsName NOT LIKE 'PD49%' "
                                "ORDER BY pl.PositionsID LIMIT 1");
  // An empty name would turn the row into one without a position and test something else.
  ASSERT_FALSE(other.empty());
  // 100 rows fill the first batch; the 101st repeats the first row in the next one.
  std::string hundred = kHead;
  // 100 distinct pairs: the 60 SKUs on PD49-01, then the first 40 on PD49-02.
  for (int i = 0; i < 100; ++i) {
    char code[16];
    // i % 60 / 10 is evaluated left to right: i=0 gives QV49001-01 and i=59 QV49006-10, both on
    // PD49-01, then i=60 starts over with QV49001-01 on PD49-02 and i=99 ends at QV49004-10.
    std::snprintf(code, sizeof code, "QV4900%d-%02d", 1 + i % 60 / 10, i % 10 + 1);
    hundred += std::string(code) + ",,PD49-0" + std::to_string(1 + i / 60) + ",,1,\n";
  }
  struct Case {
    const char* name;
    std::string file;
    std::size_t rows;
    std::vector<std::wstring> first;  // the first listed rows
    std::vector<std::wstring> report;
  } cases[] = {
      {"one code on two positions and the temporary position",
       kHead + "QV49001-01,,PD49-01,,3,\nQV49001-01,,PD49-02,,4,\nQV49001-02,,PD49-暂存,,1,\nQV49001-03,,"
                + other + ",,1,\n",
       3,
       {L"49001/49001/3//", L"49001/49002/4//", L"49002/-49001/1//"},
       {L"商家编码***货品名称***规格名称***错误信息",
        L"QV49001-03***盘点演示T恤***款03***未找到货位：" + qv::Utf8ToWide(other)}},
      {"exactly a hundred rows", hundred, 100, {L"49001/49001/1//", L"49002/49001/1//"}, {}},
      {"a repeat in the next batch", hundred + "QV49001-01,,PD49-01,,9,\n", 100, {L"49001/49001/1//"},
       {L"商家编码***货品名称***规格名称***错误信息", L"QV49001-01***盘点演示T恤***款01***9--有重复单品记录"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through all three cases, so the report of the previous one has to go.
    report_.clear();
    File(c.file);
    std::vector<std::wstring> listed;
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouse(w, kWarehouse);
      Click(w, L"#btn_import");
      listed = Listed(w);
    });
    ASSERT_EQ(listed.size(), c.rows);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(listed[i], c.first[i]) << i;
    EXPECT_EQ(report_, c.report);
  }
  // One statement for the SKUs and one for the positions per batch, the codes bound.
  const auto skus = Sent("where gs.SpecBarcode in");
  ASSERT_FALSE(skus.empty());
  // The codes may reach the server only as bound values, so the text of the last SKU statement
  // holds none.
  EXPECT_EQ(skus.back().sql.find("QV49001"), std::string::npos);
}

TEST_F(StocktakingImport, TheSampleByBarcodeGoesThroughTheServerAndShowsTheFileStockOnlyWhenGiven) {
  ByBarcode();
  Sample();
  std::vector<std::wstring> withStock, withoutStock;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouse(w, kWarehouse);
    Click(w, L"#btn_import");
    withStock = Listed(w);
  });
  // A row without 系统库存 shows the position's book stock.
  const std::wstring book =
      qv::Utf8ToWide(One("SELECT CONCAT(Stock) FROM g_stock_positions WHERE SpecID=49003 AND PositionsID=49003"));
  // The counts come back from the server with four decimals, so 6 in the file shows as 6.0000. The
  // row of 49003 has no stock in the file and takes the book stock.
  EXPECT_EQ(withStock, (std::vector<std::wstring>{L"49001/49001/6.0000/4.0000/角落里找到两件",
                                                  L"49002/49002/5.0000/8.0000/", L"49003/49003/2.5000/" + book + L"/散装"}));
  // A blank count is refused here, while the merchant code import lists such a row.
  EXPECT_EQ(report_, (std::vector<std::wstring>{
                         L"条码***商家编码***规格名称***错误信息",
                         L"6949000000005*** *** ***盘点数量不合法",
                         L"6949000000011*** *** ***实际盘点量不能为空",
                         L"6949000000001***QV49001-01***款01***7--有重复单品记录",
                         L"6949999999999*** *** ***条码不存在",
                         L"6949000000004***QV49001-04***款04***未找到货位：不存在的货位",
                     }));
  // Nothing of the run stays in the shared import table.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_temp_import_stockpd_goods_by_barcode"), "0");
  report_.clear();
  // With no 系统库存 column at all the stock stays blank, unlike a blank cell under that heading.
  File("条码,拣货货位,实际盘点量\n6949000000001,PD49-01,3\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouse(w, kWarehouse);
    Click(w, L"#btn_import");
    withoutStock = Listed(w);
  });
  EXPECT_EQ(withoutStock, (std::vector<std::wstring>{L"49001/49001/3.0000//"}));
  EXPECT_TRUE(report_.empty());
}

TEST_F(StocktakingImport, ARefusedBarcodeBatchImportsNothing) {
  ByBarcode();
  // A remark longer than the import table's column fails the one statement of the batch.
  File("条码,拣货货位,实际盘点量,备注\n6949000000001,PD49-01,3,\n6949000000002,PD49-02,4," + std::string(300, 'x') +
       "\n");
  // The first row is valid, but it shares the statement with the too long remark and falls with
  // it.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"写入导入数据失败，本次未导入任何数据");
  std::vector<std::wstring> listed;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouse(w, kWarehouse);
    Click(w, L"#btn_import");
    listed = Listed(w);
  });
  EXPECT_TRUE(listed.empty());
  // The heading plus one line for each of the two rows, so the valid row is reported too.
  ASSERT_EQ(report_.size(), 3u);
  EXPECT_EQ(report_[1].rfind(L"6949000000001***", 0), 0u);
  EXPECT_TRUE(Sent("SP_STOCKPD_IMPORT_BY_BARCODE").empty());
}

TEST_F(StocktakingImport, CountingSheetsMergeUnderTheKeepListOptionAndAskOtherwise) {
  // Three sheets for three outcomes: 990101 has lines, 990102 is not a position sheet and is
  // refused, 990103 is a position sheet without lines.
  Exec("INSERT INTO g_stock_checkspec (StockCheckID, WarehouseID, bHavePositions) VALUES (990101, 49001, 1), (990102, "
       "49001, 0), (990103, 49001, 1)");
  // The three lines of SKU 49001 on position 49001 merge into 2.5 + 1 + 1 = 4.5. Their remarks are
  // joined as [货架下],[门口], the empty one left out; the single remark 一箱 stays without brackets.
  Exec("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, PositionsID, GoodsCount, Remark) VALUES (990101, "
       "49001, 49001, 2.5, '货架下'), (990101, 49001, 49001, 1, ''), (990101, 49001, 49001, 1, '门口'), (990101, "
       "49002, 49002, 3, '一箱')");
  std::vector<int> chosen;
  // chosen is captured by reference, so a click picks whatever sheets it holds at that moment.
  StandIns().Register("StockCheckSpecSelcetWindow", 1,
                      [&](const StandInRun&, void* p) { *static_cast<std::vector<int>*>(p) = chosen; });
  std::vector<std::vector<std::wstring>> seen;
  std::string stored;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
  // These two questions come from the two warehouse changes; No keeps the rows.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"该操作将会清除已有的数据,是否继续?");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"该操作将会清除已有的数据,是否继续?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选的计数单不全是当前仓库的货位计数单，请重新选择");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"该操作将会清除已有的数据,是否继续?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除已有的数据,是否继续?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选的计数单没有货品!");
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouse(w, kWarehouse);
    // Turns the keep-list option on, so the following fetches merge without asking.
    EXPECT_TRUE(in::Click(Find(w, L"#goods_not_clear_before_import")));
    qvview::Pump();
    chosen = {990101};
    Click(w, L"#btn_get_stockcheckorder");
    seen.push_back(Listed(w));
    Click(w, L"#btn_get_stockcheckorder");  // kept: the whole parts are added
    seen.push_back(Listed(w));
    // Another warehouse and back, both times keeping the rows.
    Warehouse(w, 1);
    Warehouse(w, kWarehouse);
    EXPECT_EQ(Listed(w), seen.back());
    // One sheet without positions is enough to refuse the whole choice.
    chosen = {990101, 990102};
    Click(w, L"#btn_get_stockcheckorder");
    // Turns the option off again, so that the next fetches ask first; this last state is what
    // stored holds as 0 in the end.
    EXPECT_TRUE(in::Click(Find(w, L"#goods_not_clear_before_import")));
    qvview::Pump();
    chosen = {990103};
    Click(w, L"#btn_get_stockcheckorder");  // No: nothing read
    seen.push_back(Listed(w));
    Click(w, L"#btn_get_stockcheckorder");  // Yes: emptied, then the sheet is empty
    seen.push_back(Listed(w));
  });
  LocalConfigSession() << "select value from config where key='stock_pd_import_not_clear_goods'", soci::into(stored);
  const std::vector<std::wstring> once{L"49001/49001/4.5000/" + qv::Utf8ToWide(One("SELECT CONCAT(Stock) FROM "
                                                                                   "g_stock_positions WHERE RecID=49001")) +
                                           L"/[货架下],[门口]",
                                       L"49002/49002/3.0000/" + qv::Utf8ToWide(One("SELECT CONCAT(Stock) FROM "
                                                                                   "g_stock_positions WHERE SpecID=49002 "
                                                                                   "AND PositionsID=49002")) +
                                           L"/一箱"};
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], once);
  ASSERT_EQ(seen[1].size(), 2u);
  // 49001/49001/ is 12 characters long, so the search from 12 finds the slash after the count.
  // Adding whole parts gives 4 + 4 = 8 instead of 9, and 3 + 3 = 6 for the other row.
  EXPECT_EQ(seen[1][0].substr(0, seen[1][0].find(L'/', 12)), L"49001/49001/8");
  EXPECT_EQ(seen[1][1].substr(0, seen[1][1].find(L'/', 12)), L"49002/49002/6");
  EXPECT_EQ(seen[2].size(), 2u);
  EXPECT_TRUE(seen[3].empty());
  EXPECT_EQ(stored, "0");
}

TEST_F(StocktakingImport, TheSaveMakesAPostedSheetOrLeavesNothing) {
  // 150 pairs of the demo warehouse, each counted one above its stock.
  Exec("INSERT INTO g_stock_checkspec (StockCheckID, WarehouseID, bHavePositions) VALUES (990104, 49001, 1)");
  // Stock+1 makes the gain of each counted line exactly 1, so the totals below follow from the
  // number of lines.
  Exec("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, PositionsID, GoodsCount, Remark) SELECT 990104, "
       "SpecID, PositionsID, Stock+1, '' FROM g_stock_positions WHERE RecID BETWEEN 49001 AND 49150");
  StandIns().Register("StockCheckSpecSelcetWindow", 1,
                      [](const StandInRun&, void* p) { *static_cast<std::vector<int>*>(p) = {990104}; });
  // The first line's count closes the new sheet, so the second chunk is refused.
  Exec("CREATE TRIGGER qv_test_pd_import AFTER UPDATE ON g_stock_pddetail FOR EACH ROW BEGIN IF NEW.PdID>" + lastPd_ +
       " AND NEW.StockPd<>OLD.StockPd THEN UPDATE g_stock_pd SET Status=5 WHERE PdID=NEW.PdID; END IF; END");
  const std::string stockBefore = One("SELECT CONCAT(SUM(Stock)) FROM g_stock_spec WHERE WarehouseID=49001");
  // Start values that the expectations would not accept, should the callback not get that far.
  std::size_t kept = 0, after = 1;
  std::wstring remarkAfter = L"?";
  // One box per click, in click order: empty list, sheet taken over, bad count, refused chunk, no
  // number, saved.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请导入需要盘点的货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"1.2.3 : 输入数量不合法");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"盘点单不存在或不是未盘点状态");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouse(w, kWarehouse);
    Click(w, L"#btn_ok");  // no rows
    Click(w, L"#btn_get_stockcheckorder");
    const auto rows = DataRows(List(w));
    ASSERT_EQ(rows.size(), 150u);
    SetCtrlText(w, "#edit_remark", L"年中'盘点");
    rows[0].find_first(L"[field='StockPd']").set_value(json::value(L"1.2.3"));
    Click(w, L"#btn_ok");  // refused before anything is written
    // A blank count is saved as a line with no difference, so 150 lines are stored and 149 of them
    // are gains.
    rows[0].find_first(L"[field='StockPd']").set_value(json::value(L""));  // not counted
    // The comma comes back as a space in the stored remark, checked below as 左 右.
    rows[1].find_first(L"[field='Remark']").set_value(json::value(L"左,右"));
    Click(w, L"#btn_ok");  // the second chunk is refused
    kept = DataRows(List(w)).size();
    // From here on nothing closes the new sheet, so the next refusal can come only from the
    // missing number.
    Exec("DROP TRIGGER qv_test_pd_import");
    // With the row renamed there is no numbering entry for g_stock_pd, so the save gets no sheet
    // number; the name is put back before the final save.
    Exec("UPDATE g_sys_noplan SET _TableName='g_stock_pd_off' WHERE _TableName='g_stock_pd'");
    Click(w, L"#btn_ok");  // no number
    Exec("UPDATE g_sys_noplan SET _TableName='g_stock_pd' WHERE _TableName='g_stock_pd_off'");
    Click(w, L"#btn_ok");
    after = DataRows(List(w)).size();
    remarkAfter = GetCtrlText(w, "#edit_remark", L"");
  });
  EXPECT_EQ(kept, 150u);
  EXPECT_EQ(after, 0u);
  EXPECT_EQ(remarkAfter, L"");
  // Only the last save left a sheet: posted, with its summary as typed.
  EXPECT_EQ(NewSheets(), "1");
  const std::string pd = One("SELECT MAX(PdID) FROM g_stock_pd");
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', WarehouseID, '|', Summary) FROM g_stock_pd WHERE PdID=" + pd),
            "1|49001|年中'盘点");
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', SUM(ExceedCount), '|', SUM(StockPd=StockOld+1)) FROM g_stock_pddetail "
                "WHERE PdID=" + pd),
            "150|149.0000|149");
  EXPECT_EQ(One("SELECT CONCAT(ExceedCount, '|', StockPd=StockOld) FROM g_stock_pddetail WHERE PdID=" + pd +
                " ORDER BY RecID LIMIT 1"),
            "0.0000|1");
  // LIMIT 1,1 skips one line and returns the second, which belongs to rows[1].
  EXPECT_EQ(One("SELECT Remark FROM g_stock_pddetail WHERE PdID=" + pd + " ORDER BY RecID LIMIT 1,1"), "左 右");
  // std::stoi stops at the decimal point, so a sum of 3000.0000 becomes 3000 + 149 and is written
  // back as 3149.0000. This works because the stock sums are whole numbers.
  EXPECT_EQ(One("SELECT CONCAT(SUM(Stock)) FROM g_stock_spec WHERE WarehouseID=49001"),
            std::to_string(std::stoi(stockBefore) + 149) + ".0000");
  // The uncounted line yields no stock-in line, hence 149 and not 150.
  EXPECT_EQ(One("SELECT CONCAT(COUNT(*), '|', SUM(d.GoodsCount)) FROM g_stock_stockin s JOIN g_stock_stockindetail d "
                "ON d.StockinID=s.StockinID WHERE s.OperationType=5 AND s.Status=1 AND s.TargetID=" + pd),
            "149|149.0000");
  // The refused save called the procedure twice; the save that went through twice more.
  EXPECT_EQ(Sent("call SP_PD_ENTRY").size(), 4u);
}

// A save whose commit reply is lost is read back under the sheet's number: one posted
// sheet, told so, and the list emptied so that it is not saved twice.
TEST_F(StocktakingImport, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  Exec("INSERT INTO g_stock_checkspec (StockCheckID, WarehouseID, bHavePositions) VALUES (990105, 49001, 1)");
  Exec("INSERT INTO g_stock_checkspec_detail (StockCheckID, SpecID, PositionsID, GoodsCount, Remark) SELECT 990105, "
       "SpecID, PositionsID, Stock+1, '' FROM g_stock_positions WHERE RecID BETWEEN 49001 AND 49003");
  StandIns().Register("StockCheckSpecSelcetWindow", 1,
                      [](const StandInRun&, void* p) { *static_cast<std::vector<int>*>(p) = {990105}; });
  std::size_t after = 99;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouse(w, kWarehouse);
      Click(w, L"#btn_get_stockcheckorder");
      // Armed after the counting sheet is read, so that the lost reply is the one of the save's
      // commit.
      lost.Arm();
      Click(w, L"#btn_ok");
      EXPECT_TRUE(lost.Dropped());
      after = DataRows(List(w)).size();
    });
  }
  // An emptied list leaves nothing that a second click could store again.
  EXPECT_EQ(after, 0u);
  EXPECT_EQ(NewSheets(), "1");
  // GROUP BY gives one line per new sheet and One reads the first, which is enough as NewSheets is
  // 1.
  EXPECT_EQ(One("SELECT CONCAT(p.Status, '|', COUNT(d.RecID)) FROM g_stock_pd p JOIN g_stock_pddetail d ON "
                "d.PdID=p.PdID WHERE p.PdID>" + lastPd_ + " GROUP BY p.PdID"),
            "1|3");
}

}  // namespace
}  // namespace qvtest
