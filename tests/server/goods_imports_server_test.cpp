// The goods imports on the private MariaDB with the procedure stand-ins: the sample
// files create what they name and list what is refused, and two sessions importing
// at once each import only their own rows. Rows added here are removed again, as the
// area shares one database.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/core/gui_task.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "services/list_import/staging.h"
#include "support/win_responder.h"
#include "tests/server/lost_commit_session.h"
#include "tests/server/import_samples_fixture.h"

namespace {

// Feeds sample sheets to the goods imports and checks both results: the rows that reach the goods
// tables and the refused rows that are listed. Most tests name a file in sample, queue the closing
// message in boxes, start the import and collect the refusals with TakeErrorRows. Rows are staged
// in a copy of the staging table that belongs to one session, so the shared table must stay empty.
// One test works on the staging classes directly with two sessions, and another loses the reply of
// the procedure. Each test undoes its changes in its last statements, and the fixed ids and counts
// expected here depend on that.
class GoodsImportsOnServer : public qvtest::ImportSamplesOnServer {};

TEST_F(GoodsImportsOnServer, BarcodeSampleAddsBarcodesAndListsTheRefusedRows) {
  // Names the sheet the next import reads, so it has to be set before the import starts.
  sample = "barcodes.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  GoodsUtils::ImportBarcodes(nullptr);
  const auto rows = TakeErrorRows();
  // The cells of a refused row are joined by ***. A row without an SKU code therefore begins with
  // the separator, as the next line expects.
  EXPECT_TRUE(Has(rows, L"NOSUCH-001***6911000000099***商家编码不存在"));
  EXPECT_TRUE(Has(rows, L"***6911000000098***商家编码不能为空"));
  // The pattern also covers the refused codes ending in 98 and 99, so one of them getting through
  // would show up as an extra entry.
  EXPECT_EQ(
      Column("SELECT CONCAT(SpecID, ':', Barcode) FROM g_goods_barcode WHERE Barcode LIKE '69110000000%' "
             "ORDER BY Barcode"),
      (std::vector<std::string>{"1:6911000000011", "2:6911000000022", "4:6911000000044"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_barcode"), (std::vector<std::string>{"0"}));
  ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE Barcode LIKE '69110000000%'");
}

TEST_F(GoodsImportsOnServer, TheChooserStartsTheBarcodeImport) {
  sample = "barcodes.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  // Posted before the modal call below, which returns only when the chooser has closed. By then
  // rows is filled, and the captured reference is still valid.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* chooser = FirstOpenWindow();
    ASSERT_NE(chooser, nullptr);
    // Option 10 leads to the same import that the test above calls directly, hence the same
    // refusals and the same three barcodes.
    EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(10)));
    htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
    // The list belongs to the chooser: read it before the chooser goes.
    rows = TakeErrorRows();
  });
  RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);
  EXPECT_TRUE(Has(rows, L"NOSUCH-001***6911000000099***商家编码不存在"));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_barcode WHERE Barcode LIKE '69110000000%'"),
            (std::vector<std::string>{"3"}));
  ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE Barcode LIKE '69110000000%'");
}

// Two imports in a row from one chooser: the second stages only its own sheet, so its
// list names each refused row once and nothing is added twice.
TEST_F(GoodsImportsOnServer, TwoImportsInARowFromTheChooserKeepTheirRowsApart) {
  sample = "barcodes.csv";
  // One expected message for each of the two runs; both are queued up front, because the runs
  // happen inside the posted task.
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> first, second;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* chooser = FirstOpenWindow();
    ASSERT_NE(chooser, nullptr);
    for (auto* rows : {&first, &second}) {
      EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(10)));
      htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
      win::PumpUntilIdle();
      // Each run's own list, closed before the next run; the chooser stays.
      htmlayout::CCoolWindow* list = nullptr;
      // The list is a window of its own beside the chooser, so it is searched for by registry name
      // among the thread's top-level windows.
      for (win::HWND h : win::GetThreadTopLevelWindows()) {
        // The user data slot holds the window object; a window with nothing there is passed over.
        auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA));
        if (w && GetWindowRegistryName(w) == "ErrorListWindow") list = w;
      }
      // A failed ASSERT returns from this lambda only. The checks below still run and find the row
      // lists empty or incomplete.
      ASSERT_NE(list, nullptr);
      for (const auto& tr : qvtest::Find(list, L"#list").select_all(L"tr")) {
        std::wstring line;
        // Builds the same form that TakeErrorRows gives: the separator goes before each cell but
        // the first, so three cells make "code***barcode***reason".
        for (unsigned c = 0; c < tr.children_count(); ++c) line += (c ? L"***" : L"") + tr.child(c).text();
        rows->push_back(line);
      }
      win::DestroyWindow(list->hwnd());
      // Completes the closing before the next round searches, which could otherwise find the first
      // list again and take it for the second.
      win::PumpUntilIdle();
    }
    // Ends the modal call below; without it the chooser would stay open and the call would not
    // return.
    win::DestroyWindow(chooser->hwnd());
  });
  RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);
  for (const auto* rows : {&first, &second}) {
    // A count of 1 in both lists is the point: rows of the first run staged again would make it 2
    // in the second.
    EXPECT_EQ(std::count(rows->begin(), rows->end(), L"NOSUCH-001***6911000000099***商家编码不存在"), 1);
    EXPECT_EQ(std::count(rows->begin(), rows->end(), L"***6911000000098***商家编码不能为空"), 1);
  }
  // Three and not six: importing the same sheet again adds no second row for a barcode already
  // there.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_barcode WHERE Barcode LIKE '69110000000%'"),
            (std::vector<std::string>{"3"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_barcode"), (std::vector<std::string>{"0"}));
  ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE Barcode LIKE '69110000000%'");
}

TEST_F(GoodsImportsOnServer, GoodsSampleCreatesSkusAndKeepsPackCodesOut) {
  sample = "goods.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  GoodsUtils::ImportSpecs(nullptr);
  const auto rows = TakeErrorRows();
  EXPECT_TRUE(Has(rows, L"6900105000001***没有货品编号***均码***货品编码不能为空"));
  EXPECT_TRUE(Has(rows, L"6900001000069***套装冒用***均码***该商家编码已存在对应组合装信息"));
  EXPECT_TRUE(Has(rows, L"6900104000001***套装货号冒用***均码***该货品编号已存在对应组合装信息"));
  // The wording of this refusal is left open; it is enough that some line contains the code.
  bool reported = false;
  for (const auto& r : rows) reported = reported || r.find(L"6900103000001") != std::wstring::npos;
  EXPECT_TRUE(reported) << "the price that is no number is named by the procedure";

  // QV0103 and QV0104 are queried although no row is expected for them, which shows that their
  // refused lines created no SKU.
  EXPECT_EQ(
      Column("SELECT CONCAT(g.GoodsNO, '/', s.SpecBarcode, '/', s.SpecName, '/', s.SpecPriceDetail) "
             "FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID = s.GoodsID "
             "WHERE g.GoodsNO IN ('QV0101', 'QV0102', 'QV0103', 'QV0104') ORDER BY s.SpecBarcode"),
      (std::vector<std::string>{"QV0101/6900101000001/小码/169.0000", "QV0101/6900101000002/中码/169.0000",
                                "QV0102/6900102000040/40码/199.0000"}));
  // Two flags side by side, each 1, and not the number eleven.
  EXPECT_EQ(Column("SELECT CONCAT(bNegativeStock, bLarge) FROM g_goods_goodslist WHERE GoodsNO = 'QV0102'"),
            (std::vector<std::string>{"11"}));
  // The two sizes of QV0101. The code of QV0102 starts with 6900102 and falls outside the pattern.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_barcode WHERE Barcode LIKE '69001010000%'"),
            (std::vector<std::string>{"2"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_goodsspec"), (std::vector<std::string>{"0"}));

  // Barcodes are found through their SKU and SKUs through their goods, so the rows are deleted in
  // that order, with the goods last.
  ExecuteWithValues(
      s_,
      "DELETE b FROM g_goods_barcode b JOIN g_goods_goodsspec s ON s.SpecID = b.SpecID "
      "JOIN g_goods_goodslist g ON g.GoodsID = s.GoodsID WHERE g.GoodsNO IN ('QV0101', 'QV0102')");
  ExecuteWithValues(s_,
                    "DELETE s FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID = s.GoodsID "
                    "WHERE g.GoodsNO IN ('QV0101', 'QV0102')");
  ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsNO IN ('QV0101', 'QV0102')");
}

TEST_F(GoodsImportsOnServer, TwoSessionsImportingAtOnceEachSeeOnlyTheirOwnRows) {
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb();
  // Gives the second session a connection of its own to the same test database, logged in under
  // another account. The peer has to outlive that session, so it is declared first and the session
  // is closed before the test ends.
  qvtest::DtiPeer peer(qvtest::DevServerOptions(settings));
  soci::session other;
  soci::dti::OpenSession(other, peer.Parameters("account=demo pass='demo-clerk'", "zhangmin"));

  // Both sides get a context with the same table name and columns, differing only in the session.
  auto barcodes = [](soci::session& s) {
    return ListImport::ImportRunContext(s, "g_temp_import_barcode", {"SpecBarCode", "Barcode"});
  };
  {
    // For the length of this block, each session works on its own copy under the shared table's
    // name. They are declared before the contexts that write to them, and have to be gone before
    // the shared table can be counted below.
    ListImport::SessionImportTable mine(s_, "g_temp_import_barcode"), theirs(other, "g_temp_import_barcode");
    ListImport::ImportRunContext a = barcodes(s_), b = barcodes(other);
    GoodsUtils::AppendBarcodeImportRow(a,
                                       {{L"SpecBarcode", L"6900001000001"}, {L"Barcode", L"6912000000001"}});
    GoodsUtils::AppendBarcodeImportRow(b,
                                       {{L"SpecBarcode", L"6900001000002"}, {L"Barcode", L"6912000000002"}});
    GoodsUtils::AppendBarcodeImportRow(b, {{L"SpecBarcode", L"NOSUCH-B"}, {L"Barcode", L"6912000000003"}});
    // Both sides are flushed before either procedure is called, so all three rows are staged at
    // the moment a mix-up would show.
    a.Flush();
    b.Flush();
    // Each session's procedure answers the refusals of its own rows only.
    std::vector<std::string> refusedA, refusedB;
    // The comma expression stores the cell and then yields true, which lets the loop go on to the
    // next row. Column 2 of the answer is the SKU code, as the comparison with NOSUCH-B shows.
    ForEachRow("call SP_IMPORT_BARCODE()", s_,
               [&](const soci::row& r) { return refusedA.push_back(db::CellText(r, 2)), true; });
    ForEachRow("call SP_IMPORT_BARCODE()", other,
               [&](const soci::row& r) { return refusedB.push_back(db::CellText(r, 2)), true; });
    EXPECT_EQ(refusedA, std::vector<std::string>{});
    EXPECT_EQ(refusedB, std::vector<std::string>{"NOSUCH-B"});
    // The procedure leaves the staged rows in place, so the copy still holds both rows of this
    // session, the refused one included, and none of the other's.
    std::vector<std::string> own;
    ForEachRow("SELECT Barcode FROM g_temp_import_barcode", other,
               [&](const soci::row& r) { return own.push_back(db::CellText(r, 0)), true; });
    EXPECT_EQ(own, (std::vector<std::string>{"6912000000002", "6912000000003"}));
  }
  // One accepted row from each session; the barcode ending in 3 is absent, as its SKU code was
  // refused.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', Barcode) FROM g_goods_barcode WHERE Barcode LIKE '6912%' "
                   "ORDER BY Barcode"),
            (std::vector<std::string>{"1:6912000000001", "2:6912000000002"}));
  // Asked after the block, when the name means the shared table again and no longer the session's
  // copy.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_barcode"), (std::vector<std::string>{"0"}))
      << "the shared table never held a row";
  ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE Barcode LIKE '6912%'");
  other.close();
}

TEST_F(GoodsImportsOnServer, EverySampleRunsThroughItsProcedure) {
  struct Sample {
    const char* file;
    // A std::function returning void also accepts functions with a result, such as ImportSnCodes
    // with its ImportEnd, and drops that result.
    std::function<void(win::HWND)> entry;
    std::vector<std::wstring> refused;  // some of the lines the list must show
    // The queries fold their rows into one string with GROUP_CONCAT, so a single comparison covers
    // number, order and values.
    std::string check, expected;        // a query on what the import changed
  };
  // An empty cell leaves two separators side by side, as in "6900001000002******" for a missing
  // serial number. Expected strings also show what must not change: "2=" is SKU 2 still without an
  // outer code, and the last 0 in "12,1,0" is SKU 3, whose grade was refused. In the set goods,
  // "x1/0" reads as a count of 1 with the fixed-price flag off.
  const std::vector<Sample> samples = {
      {"sncodes.csv",
       &GoodsUtils::ImportSnCodes,
       {L"NOSUCH-001***SN-DEMO-0003***商家编码不存在", L"6900001000002******SN码为空",
        L"***SN-DEMO-0004***商家编码不能为空"},
       "SELECT GROUP_CONCAT(CONCAT(SpecID, ':', SNcode) ORDER BY SNcode) FROM g_goods_sncode WHERE SNcode "
       "LIKE 'SN-DEMO-%'",
       "1:SN-DEMO-0001,1:SN-DEMO-0002"},
      {"fitgoods.csv",
       &GoodsUtils::ImportFitGoods,
       {L"QV-FIT13***错码套装***单品商家编码不存在",
        L"QV-FIT14***贵单品套装***固定价格的单品的价格不能高于组合装的零售价!",
        L"QV-FIT15***价格有误套装***无效的零售价格!"},
       "SELECT GROUP_CONCAT(CONCAT(s.SpecBarcode, 'x', FLOOR(d.GoodsCount), '/', d.bFixFlag) ORDER BY "
       "s.SpecID) "
       "FROM g_goods_fitdetail d JOIN g_goods_goodslist g ON g.GoodsID = d.FitID JOIN g_goods_goodsspec s ON "
       "s.SpecID = d.SpecID WHERE g.GoodsNO = 'QV-FIT12' AND g.bFit = 1",
       "6900001000001x1/1,6900001000002x1/0"},
      {"outercodes.csv",
       &GoodsUtils::ImportOuterCodes,
       {L"NOSUCH-001***商家编码不存在"},
       "SELECT GROUP_CONCAT(CONCAT(SpecID, '=', OuterCode) ORDER BY SpecID) FROM g_goods_goodsspec WHERE "
       "SpecID IN (1, 2)",
       "1=OUT-0001,2="},
      {"salesgrades.csv",
       &GoodsUtils::ImportSalesGrades,
       {L"6900001000003***无效的积分数字", L"NOSUCH-001***商家编码不存在"},
       "SELECT GROUP_CONCAT(SalesGrades ORDER BY SpecID) FROM g_goods_goodsspec WHERE SpecID IN (1, 2, 3)",
       "12,1,0"},
      {"providergoods.csv",
       &GoodsUtils::ImportProviderGoods,
       {L"杭州织造有限公司***6900001000002***进货价不是数字",
        L"不存在的供应商***6900001000003***供应商不存在", L"***6900001000004***供应商不能为空"},
       "SELECT GROUP_CONCAT(CONCAT(ProviderID, ':', Price, ':', bBlockUp, ':', ProviderGoodsNO) ORDER BY "
       "ProviderID) "
       "FROM g_goods_provider WHERE SpecID = 1 AND ProviderGoodsNO LIKE '%-T01'",
       "1:65.5000:0:HZ-T01,2:0.0000:1:NB-T01"},
      {"goodswarehouses.csv",
       &GoodsUtils::ImportGoodsWarehouses,
       {L"QV9999***货品编号不存在", L"QV0003***仓库不存在", L"QV0004***仓库名称为空"},
       "SELECT GROUP_CONCAT(CONCAT(GoodsNO, '>', GWIDList) ORDER BY GoodsID) FROM g_goods_goodslist WHERE "
       "GoodsNO IN "
       "('QV0001', 'QV0002')",
       "QV0001>1,QV0002>2"},
      {"warehouseprovinces.csv",
       &GoodsUtils::ImportGoodsWarehouseProvinces,
       {L"6900001000002***火星***省份不存在", L"6900001000003***北京市***仓库名称不能为空"},
       "SELECT GROUP_CONCAT(CONCAT(SpecID, ':', Province, ':', WarehouseID, ':', bForce) ORDER BY Province) "
       "FROM g_goods_warehouse WHERE SpecID = 1",
       "1:广东省:2:0,1:浙江省:1:1"},
  };
  for (const Sample& s : samples) {
    // Names the file in each failure message, since all the samples share the same checks.
    SCOPED_TRACE(s.file);
    sample = s.file;
    boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    s.entry(nullptr);
    const auto rows = TakeErrorRows();
    for (const std::wstring& line : s.refused) EXPECT_TRUE(Has(rows, line)) << qv::WideToUtf8(line);
    // Run before the undo statements, which come only after the last sample, so the samples must
    // not disturb each other's rows.
    EXPECT_EQ(Column(s.check), std::vector<std::string>{s.expected});
  }
  // The detail and SKU rows of QV-FIT12 are found through its goods row, so that row is deleted
  // after them. The UPDATE statements put changed columns back to blank or 0 in rows that stay.
  for (const char* undo : {
           "DELETE FROM g_goods_sncode WHERE SNcode LIKE 'SN-DEMO-%'",
           "DELETE d FROM g_goods_fitdetail d JOIN g_goods_goodslist g ON g.GoodsID = d.FitID WHERE "
           "g.GoodsNO = 'QV-FIT12'",
           "DELETE s FROM g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID = s.GoodsID WHERE "
           "g.GoodsNO = 'QV-FIT12'",
           "DELETE FROM g_goods_goodslist WHERE GoodsNO = 'QV-FIT12'",
           "UPDATE g_goods_goodsspec SET OuterCode = '', SalesGrades = 0 WHERE SpecID IN (1, 2, 3)",
           "DELETE FROM g_goods_provider WHERE SpecID = 1 AND ProviderGoodsNO LIKE '%-T01'",
           "UPDATE g_goods_goodslist SET GWIDList = '' WHERE GoodsNO IN ('QV0001', 'QV0002')",
           "DELETE FROM g_goods_warehouse WHERE SpecID = 1",
       })
    ExecuteWithValues(s_, undo);
}

// The staged rows live in the run's own copy, which a reconnect drops: a procedure whose
// reply is lost is told as unknown, and its rows are there once, never sent again.
TEST_F(GoodsImportsOnServer, AProcedureWhoseReplyIsLostIsToldUnknownAndRunOnce) {
  struct Sample {
    const char* file;
    // A plain function pointer that keeps the return type, because this test checks how the import
    // says it ended.
    ListImport::ImportEnd (*entry)(win::HWND);
    // The text by which the lost session recognises the statement whose reply is to be lost, so it
    // must match the start of the call.
    const char* procedure;
    std::string check, expected;
  };
  // The expected strings are those of an undisturbed run: the work is done on the server although
  // no answer arrives.
  const std::vector<Sample> samples = {
      {"barcodes.csv", &GoodsUtils::ImportBarcodes, "call SP_IMPORT_BARCODE",
       "SELECT GROUP_CONCAT(CONCAT(SpecID, ':', Barcode) ORDER BY Barcode) FROM g_goods_barcode WHERE Barcode LIKE "
       "'69110000000%'",
       "1:6911000000011,2:6911000000022,4:6911000000044"},
      {"sncodes.csv", &GoodsUtils::ImportSnCodes, "call SP_IMPORT_SNCODE",
       "SELECT GROUP_CONCAT(CONCAT(SpecID, ':', SNcode) ORDER BY SNcode) FROM g_goods_sncode WHERE SNcode "
       "LIKE 'SN-DEMO-%'",
       "1:SN-DEMO-0001,1:SN-DEMO-0002"},
      {"providergoods.csv", &GoodsUtils::ImportProviderGoods, "call SP_IMPORT_PROVIDERGOODS",
       "SELECT GROUP_CONCAT(CONCAT(ProviderID, ':', Price) ORDER BY ProviderID) FROM g_goods_provider WHERE SpecID = 1 "
       "AND ProviderGoodsNO LIKE '%-T01'",
       "1:65.5000,2:0.0000"},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    sample = s.file;
    {
      // Lives only in this block, so the query on the result runs after the connection trouble is
      // over.
      qvtest::LostCommitSession lost(&s_);
      boxes.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
      // Armed just before the import, so that the drop falls on the procedure call and not on the
      // staging before it.
      lost.ArmAfter(s.procedure);
      EXPECT_EQ(s.entry(nullptr), ListImport::ImportEnd::kNotKnown) << "the caller must read its list again";
      // Shows that the reply was really lost; without this check an import that ran undisturbed
      // could be mistaken for one that coped with the loss.
      EXPECT_TRUE(lost.Dropped());
      EXPECT_GT(lost.ConnectionThatSent(s.procedure), 0) << "lost on the import worker's own session";
      // The refused rows come with the procedure's answer, so there is nothing to list here even
      // though the samples contain bad rows.
      EXPECT_TRUE(TakeErrorRows().empty()) << "no list of a run whose answer never came";
    }
    // A procedure sent twice that added its rows again would show here as a repeated entry, for
    // example 1:SN-DEMO-0001 listed two times.
    EXPECT_EQ(Column(s.check), std::vector<std::string>{s.expected});
  }
  // Runs after all three samples, outside the scope of the lost session, and therefore on the
  // restored s_.
  for (const char* undo : {
           "DELETE FROM g_goods_barcode WHERE Barcode LIKE '69110000000%'",
           "DELETE FROM g_goods_sncode WHERE SNcode LIKE 'SN-DEMO-%'",
           "DELETE FROM g_goods_provider WHERE SpecID = 1 AND ProviderGoodsNO LIKE '%-T01'",
       })
    ExecuteWithValues(s_, undo);
}

}  // namespace
