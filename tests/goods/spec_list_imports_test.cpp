// The SKU list's sheet imports (new SKUs, SKU updates, picture addresses) and the
// picture export, from real CSV files into the private MariaDB through the
// procedure stand-ins. Rows made here are removed again: the area shares one database.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/common/error_list.h"
#include "services/list_export/export_field_window.h"
#include "spec_list_fixture.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

constexpr const char* kNewHead = "货品编号,货品名称,货品简称,规格名称,商家编码,条码,零售价,大件,允许负库存\n";

class SpecImports : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    ServeWorkerSessions();
    // Copies the rows out while the window would be showing, as the list is only passed by
    // pointer. The strings have the form code***name***spec***reason in the SKU imports.
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
  }
  // Cleanup runs statements on s_, so it comes before the base class is torn down.
  void TearDown() override {
    Cleanup();
    SpecListOnServer::TearDown();
  }
  // Barcodes go first because they are found through their SKU; with the SKUs gone the join would
  // match nothing and they would stay behind. New test rows need a merchant code starting QVT- and
  // a goods number starting QVT, or they outlive the test.
  void Cleanup() {
    errorRows.clear();
    ExecuteWithValues(s_,
                      "DELETE b FROM g_goods_barcode b JOIN g_goods_goodsspec s ON s.SpecID=b.SpecID "
                      "WHERE s.SpecBarcode LIKE 'QVT-%'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecBarcode LIKE 'QVT-%'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsNO LIKE 'QVT%'");
  }

  // Binary mode keeps each \n as written. The temporary stream closes at the end of its statement,
  // so the file is complete before the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A sheet of `n` new SKUs of goods QVT01 with merchant codes QVT-0001...
  std::string NewSkus(int n) {
    std::ostringstream out;
    out << kNewHead;
    for (int i = 1; i <= n; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "QVT-%04d", i);
      // Row 7 becomes QVT01,测试货品,,规格7,QVT-0007,,9.9,, with nine cells to match the nine headings
      // of kNewHead.
      out << "QVT01,测试货品,,规格" << i << "," << code << ",,9.9,,\n";
    }
    return out.str();
  }
  // Runs the menu item once the list is open; the list's statements sent meanwhile
  // tell whether it was read again.
  std::size_t ImportThrough(const wchar_t* item, const std::string& file, const wchar_t* button = L"#btn_import_mnu_all") {
    ImportFile(file);
    std::size_t reads = 0;
    Open([&](htmlayout::CCoolWindow* w) {
      // Counted once the window is open, so the list's own first read is left out and a result of
      // 0 means the import didn't reload it.
      const std::size_t before = SentCount(kListRead);
      PickMenu(w, button, item);
      reads = SentCount(kListRead) - before;
    });
    return reads;
  }
  // Must stay a literal piece of the list's statement. If that wording changes, reads is always 0,
  // and the tests that expect no reload would pass without proving anything.
  static constexpr const char* kListRead = "LEFT JOIN g_goods_goodsbrand br ON g.BrandID=br.BrandID WHERE g.bBlockUp=0";

  // Grows over all imports of a test; clear it before a second import whose rows are to be checked
  // alone.
  std::vector<std::wstring> errorRows;

 private:
  TempDir dir_;
};

// 100 rows fit one INSERT and 101 need a second. With no accepted row there is no INSERT, yet the
// procedure is still called once and the list reloaded.
TEST_F(SpecImports, NewSkusGoOutInBatchesOfHundred) {
  struct Case {
    int rows;
    std::size_t inserts;
  } cases[] = {{100, 1}, {101, 2}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The server's record covers the whole session, so each case compares against counts taken
    // beforehand.
    const std::size_t before = SentCount("INSERT INTO g_temp_import_goodsspec");
    const std::size_t calls = SentCount("SP_IMPORT_NEWGOODSSPEC");
    // A sheet without accepted rows still has one row for the dialog to hand over.
    const std::string sheet = c.rows ? NewSkus(c.rows) : std::string(kNewHead) + "QVT01,没有编码,,均码,,,1,,\n";
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！").Caption(L"雀洛管理系统");
    const std::size_t reads = ImportThrough(L"#li_import_new", Write("new.csv", sheet));
    EXPECT_EQ(SentCount("INSERT INTO g_temp_import_goodsspec") - before, c.inserts);
    EXPECT_EQ(SentCount("SP_IMPORT_NEWGOODSSPEC") - calls, 1u);
    EXPECT_GT(reads, 0u) << "the list is read again";
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_goodsspec WHERE SpecBarcode LIKE 'QVT-%'"),
              std::vector<std::string>{std::to_string(c.rows)});
    if (!c.rows) {
      // The string starts with *** because the merchant code, its first part, is empty.
      EXPECT_EQ(errorRows, std::vector<std::wstring>{L"***没有编码***均码***商家编码不能为空"});
    }
    // The next case uses the same codes from QVT-0001 on, which would be refused as existing if
    // these rows stayed.
    Cleanup();
  }
}

TEST_F(SpecImports, RowsAreCheckedAndStagedAsTyped) {
  // Four rows: a valid one with a quote, a backslash and a line break in its name; one without a
  // goods number; one that repeats the first row's code; and one whose code belongs to a demo SKU.
  const std::string sheet = std::string(kNewHead) +
                            "QVT02,\"加绒'裤\\冬\n两行\",简称,均码,QVT-0001,6900000099991,12.5,√,是\n"
                            ",无编号,,均码,QVT-0002,,1,,\n"
                            "QVT02,重复,,大码,QVT-0001,,1,,\n"
                            "QVT03,已有编码,,均码,QV32-S,,1,,\n";
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ImportThrough(L"#li_import_new", Write("rows.csv", sheet));
  // Sorted so that the comparison doesn't depend on the order in which the checks report.
  std::sort(errorRows.begin(), errorRows.end());
  // A repeated code is reported for both of its rows, so the otherwise valid first row is refused
  // as well. The line break inside the name has been dropped.
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{
                           L"QV32-S***已有编码***均码***商家编码已存在",
                           L"QVT-0001***加绒'裤\\冬两行***均码***商家编码重复",
                           L"QVT-0001***重复***大码***商家编码重复",
                           L"QVT-0002***无编号***均码***货品编号不能为空",
                       }));
  // The procedure refused the repeated code; a clean sheet goes in with its text as typed.
  const std::string clean = std::string(kNewHead) +
                            "QVT02,\"加绒'裤\\冬\n两行\",简称,均码,QVT-0001,6900000099991,12.5,√,是\n";
  errorRows.clear();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ImportThrough(L"#li_import_new", Write("clean.csv", clean));
  EXPECT_TRUE(errorRows.empty());
  // The closing 11 is two flags side by side: bLarge from √ and bNegativeStock from 是.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsName, '|', GoodsName2, '|', bLarge, bNegativeStock) FROM g_goods_goodslist "
                   "WHERE GoodsNO='QVT02'"),
            std::vector<std::string>{"加绒'裤\\冬两行|简称|11"});
  EXPECT_EQ(Column("SELECT b.Barcode FROM g_goods_barcode b JOIN g_goods_goodsspec s ON s.SpecID=b.SpecID "
                   "WHERE s.SpecBarcode='QVT-0001'"),
            std::vector<std::string>{"6900000099991"});
}

TEST_F(SpecImports, FailedBatchCallsNoProcedure) {
  // 150 rows make two batches, 1-100 and 101-150, so row 120 spoils the second after the first has
  // been staged.
  std::string sheet = NewSkus(150);
  // Row 120 is too long for the staging table's column: its batch is refused.
  const std::string longName(300, 'x');
  // The match begins at the row's start, so replacing the length of number and name swaps the name
  // only. The length is in bytes, as find and replace count them.
  sheet.replace(sheet.find("QVT01,测试货品,,规格120,"), std::string("QVT01,测试货品").size(), "QVT01," + longName);
  const std::size_t calls = SentCount("SP_IMPORT_NEWGOODSSPEC");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"写入导入数据失败，本次未导入任何数据");
  const std::size_t reads = ImportThrough(L"#li_import_new", Write("long.csv", sheet));
  // The first batch was staged, but without the procedure call none of it becomes a SKU.
  EXPECT_EQ(SentCount("SP_IMPORT_NEWGOODSSPEC"), calls);
  EXPECT_EQ(reads, 0u);
  EXPECT_EQ(errorRows.size(), 50u);  // every row of the refused batch
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_goodsspec WHERE SpecBarcode LIKE 'QVT-%'"),
            std::vector<std::string>{"0"});
}

TEST_F(SpecImports, UpdateFlagWords) {
  // One SKU per goods 11-18, whose bLarge starts at 1: -1 (word not known) keeps it.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bLarge=1 WHERE GoodsID BETWEEN 11 AND 18");
  // The word in the sheet and the bLarge expected afterwards. × and 否 and 0 clear the flag; yes
  // and the empty cell aren't known words and leave the 1 in place.
  struct Case {
    const char* word;
    const char* large;
  } cases[] = {{"√", "1"}, {"×", "0"}, {"是", "1"}, {"否", "0"}, {"1", "1"}, {"0", "0"}, {"yes", "1"}, {"", "1"}};
  std::string sheet = "商家编码,大件,规格名称\n";
  std::vector<std::string> codes;
  int goods = 11;
  for (const Case& c : cases) {
    // Goods may have several SKUs, so MIN picks one code. Case i belongs to goods 11+i, and the
    // check below relies on that pairing.
    const std::string code =
        Column("SELECT MIN(SpecBarcode) FROM g_goods_goodsspec WHERE GoodsID=" + std::to_string(goods++)).at(0);
    codes.push_back(code);
    sheet += code + "," + c.word + ",\n";
  }
  // The row without a code has to stand before NOPE-404; as the last row it would fall outside the
  // sheet and never be reported.
  sheet += ",1,无编码\nNOPE-404,1,\n";  // the sheet ends at its last row with a first cell
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  const std::size_t reads = ImportThrough(L"#li_import_update", Write("update.csv", sheet));
  EXPECT_GT(reads, 0u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].word);
    EXPECT_EQ(Column("SELECT bLarge FROM g_goods_goodslist WHERE GoodsID=" + std::to_string(11 + i)),
              std::vector<std::string>{cases[i].large});
  }
  std::sort(errorRows.begin(), errorRows.end());
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{L"******无编码***商家编码不能为空", L"NOPE-404*********商家编码不存在"}));
  // Cleanup only knows QVT rows, so these demo goods are put back here.
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bLarge=0 WHERE GoodsID BETWEEN 11 AND 18");
}

// --- Picture addresses ----------------------------------------------------------------

TEST_F(SpecImports, PictureImportAsksFirstAndLeavesTheListAlone) {
  // One valid row, one without a merchant code, one without a goods number, and one whose code and
  // goods number both exist but don't belong together. The valid row's last address holds a quote
  // and a blank, which must arrive unchanged.
  const std::string sheet =
      "货品编号,商家编码,货品图片名,货品图片链接,单品图片名,单品图片链接\n"
      "QV0032,QV32-S,g32.jpg,http://pic.example/g32.jpg,s71.jpg,http://pic.example/it's 71.jpg\n"
      "QV0032,,g.jpg,,,\n"
      ",QV32-S,x.jpg,,,\n"
      "QV0001,QV32-M,x.jpg,,,\n";
  const std::string file = Write("pictures.csv", sheet);
  const std::wstring question = L"图片地址导入将覆盖已有的数据，是否继续？\n(导入时不会校验图片链接是否可用)";
  // Declined: nothing reaches the server.
  const std::size_t calls = SentCount("SP_IMPORT_PICTURE");
  // Boxes are answered in the order they are queued, and must be queued before the import, which
  // runs inside a modal window.
  boxes_.ExpectMessageBox(win::IDNO).Text(question).Icon(win::MB_ICONINFORMATION);
  ImportThrough(L"#li_import_picture", file, L"#btn_picture_mnu_all");
  EXPECT_EQ(SentCount("SP_IMPORT_PICTURE"), calls);
  EXPECT_EQ(SentCount("g_temp_import_picture"), 0u);

  boxes_.ExpectMessageBox(win::IDYES).Text(question);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  const std::size_t reads = ImportThrough(L"#li_import_picture", file, L"#btn_picture_mnu_all");
  // Unlike the SKU imports, this one doesn't reload the list.
  EXPECT_EQ(reads, 0u);
  std::sort(errorRows.begin(), errorRows.end());
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{L"***QV32-S***货品编号不能为空", L"QV0001***QV32-M***货品编号与商家编码不符",
                                                  L"QV0032******商家编码不能为空"}));
  EXPECT_EQ(Column("SELECT CONCAT(g.PicName, '|', g.PicUrl, '|', s.SpecPicName, '|', s.SpecPicUrl) FROM "
                   "g_goods_goodsspec s JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID WHERE s.SpecID=71"),
            std::vector<std::string>{"g32.jpg|http://pic.example/g32.jpg|s71.jpg|http://pic.example/it's 71.jpg"});
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET PicName='', PicUrl='' WHERE GoodsID=32");
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecPicName='', SpecPicUrl='' WHERE SpecID=71");
}

TEST_F(SpecImports, PictureExportOfThePageWritesItsSkus) {
  StandIns().Register("ExportFieldWindow", 1);
  // Creates an empty file, so any text found in it later was written by the export.
  const std::string out = Write("pictures-out.csv", "");
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(out));
  boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(2)));
    Type(w, L"#edt_keyword", L"QV0032");
    in::Click(Find(w, L"#btn_search"));
    PickMenu(w, L"#btn_picture_mnu_all", L"#li_export_picture_now");
    // An empty page exports nothing and asks nothing.
    Type(w, L"#edt_keyword", L"NO-SUCH-GOODS");
    in::Click(Find(w, L"#btn_search"));
    // Only one file dialog and one message box are queued, both used up by the first export.
    PickMenu(w, L"#btn_picture_mnu_all", L"#li_export_picture_now");
  });
  // From here on in is the stream and hides the namespace alias of the same name.
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("QV32-S"), std::string::npos) << text;
  EXPECT_NE(text.find("QV32-M"), std::string::npos) << text;
  EXPECT_EQ(text.find("QV32-XL"), std::string::npos) << text;  // stopped
  const auto sent = Sent("AND gs.SpecID IN (");
  ASSERT_EQ(sent.size(), 1u);
  // The export names the SKUs shown on the page by id, 72 before 71. A single such statement shows
  // that the empty page sent none.
  EXPECT_NE(sent[0].sql.find("AND gs.SpecID IN (72,71)"), std::string::npos) << sent[0].sql;
}

TEST_F(SpecImports, PictureExportOfAllAsksFirst) {
  // With the column choice cancelled the export goes no further, so no file dialog is queued.
  StandIns().Register("ExportFieldWindow", 2);  // the column choice is cancelled
  const std::wstring question = L"导出所有非停用的图片地址可能需要较长的时间，是否继续？";
  boxes_.ExpectMessageBox(win::IDNO).Text(question).Icon(win::MB_ICONINFORMATION);
  boxes_.ExpectMessageBox(win::IDYES).Text(question);
  StandIns().ClearRuns();
  Open([&](htmlayout::CCoolWindow* w) {
    PickMenu(w, L"#btn_picture_mnu_all", L"#li_export_picture");
    PickMenu(w, L"#btn_picture_mnu_all", L"#li_export_picture");
  });
  // Two picks but one run: the first stopped at the no, before the column window.
  EXPECT_EQ(StandIns().Runs().size(), 1u);  // after the yes only
}

}  // namespace
}  // namespace qvtest
