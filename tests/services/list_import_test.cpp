// Sheet readers (.xls, .xlsx, CSV) and the import run over real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/list_export/file_writers.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/app/app_fixture.h"

namespace {

using ListImport::Sheet;
namespace fs = std::filesystem;
using Row = std::map<std::wstring, std::wstring>;

std::wstring W(const fs::path& p) {
  return qv::Utf8ToWide(p.string());
}
std::wstring Text(const Sheet& s, int r, int c) {
  return BasicTools::GetExcelCellText(s, r, c);
}
fs::path XlsFixture() {
  return qvtest::DataDir() / "import" / "districts.xls";
}

TEST(SheetReaders, CsvFieldsQuotesLineFeedsAndEncodings) {
  Sheet s;
  ListImport::ParseCsv("\xEF\xBB\xBF" "a,\"b \"\"q\"\", c\",\"x\ny\"\r\n'=1,,\r\n\"last\"", &s);
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_EQ(Text(s, 0, 0), L"a");
  EXPECT_EQ(Text(s, 0, 1), L"b \"q\", c");
  EXPECT_EQ(Text(s, 0, 2), L"x\ny");
  EXPECT_EQ(Text(s, 1, 0), L"'=1");
  EXPECT_EQ(Text(s, 1, 2), L"");
  EXPECT_EQ(Text(s, 2, 0), L"last");
  // Bytes that are not UTF-8 are read as GBK.
  ListImport::ParseCsv("\xB9\xE3\xB6\xAB,1\n", &s);  // "广东"
  EXPECT_EQ(Text(s, 0, 0), L"广东");
  ListImport::ParseCsv("广东,1\n", &s);
  EXPECT_EQ(Text(s, 0, 0), L"广东");
}

TEST(SheetReaders, XlsCellsAndShortestNumberText) {
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(W(XlsFixture()), 0, &s), ListImport::LoadError::None);
  ASSERT_EQ(s.RowCount(), 4);
  EXPECT_EQ(Text(s, 0, 0), L"物流公司");
  EXPECT_EQ(Text(s, 1, 5), L"3");
  EXPECT_EQ(Text(s, 2, 5), L"12.35") << "one decimal would read 12.4";
  EXPECT_EQ(Text(s, 3, 5), L"0.1");
  EXPECT_EQ(Text(s, 3, 1), L"");
  EXPECT_EQ(Text(s, 9, 9), L"");
  EXPECT_EQ(ListImport::LoadSheet(W(XlsFixture()), 2, &s), ListImport::LoadError::NoSheet);
}

TEST(SheetReaders, XlsxWrittenByTheExportReadsBack) {
  qvtest::TempDir dir;
  ListExport::WriteError err;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Xlsx, W(dir / "a.xlsx"), L"", &err);
  ASSERT_TRUE(w);
  w->Header({L"名称", L"数量"});
  w->Row({ListExport::Cell(L"甲 & <乙>"), ListExport::Cell(L"12.35", true)});
  w->Row({ListExport::Cell(L""), ListExport::Cell(L"7", true)});
  ASSERT_EQ(w->Commit(), ListExport::WriteError::None);
  Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(W(dir / "a.xlsx"), 0, &s), ListImport::LoadError::None);
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_EQ(Text(s, 1, 0), L"甲 & <乙>");
  EXPECT_EQ(Text(s, 1, 1), L"12.35");
  EXPECT_EQ(Text(s, 2, 0), L"");
  EXPECT_EQ(Text(s, 2, 1), L"7");
  EXPECT_EQ(ListImport::LoadSheet(W(dir / "a.xlsx"), 1, &s), ListImport::LoadError::NoSheet);
}

// Damaged files of every kind end in an error or a sheet, never in a crash.
TEST(SheetReaders, MutatedFilesAreSurvived) {
  qvtest::TempDir dir;
  ListExport::WriteError err;
  auto w = ListExport::OpenFileWriter(ListExport::FileKind::Xlsx, W(dir / "a.xlsx"), L"", &err);
  ASSERT_TRUE(w);
  w->Header({L"名称", L"数量"});
  for (int i = 0; i < 20; ++i) w->Row({ListExport::Cell(L"货品" + std::to_wstring(i)), ListExport::Cell(L"1.5", true)});
  ASSERT_EQ(w->Commit(), ListExport::WriteError::None);
  const std::string xlsx = qvtest::ReadFileBytes(dir / "a.xlsx");
  const std::string xls = qvtest::ReadFileBytes(XlsFixture());
  const std::string csv = "a,\"b\"\"c\",d\r\n\"x\ny\",2,3\r\n";
  std::mt19937 rng(35);
  for (int round = 0; round < 300; ++round) {
    for (const std::string* base : {&xlsx, &xls, &csv}) {
      std::string bytes = *base;
      const int edits = 1 + static_cast<int>(rng() % 8);
      for (int e = 0; e < edits; ++e) {
        std::size_t at = rng() % bytes.size();
        switch (rng() % 3) {
          case 0: bytes[at] = static_cast<char>(rng()); break;
          case 1: bytes.erase(at, 1 + rng() % 16); break;
          default: bytes.insert(at, 1 + rng() % 4, static_cast<char>(rng())); break;
        }
        if (bytes.empty()) bytes = "x";
      }
      Sheet s;
      if (base == &csv) {
        ListImport::ParseCsv(bytes, &s);
      } else if (base == &xlsx) {
        ListImport::ParseXlsx(bytes, 0, &s);
      } else {
        qvtest::WriteFileBytes(dir / "m.xls", bytes);
        ListImport::LoadSheet(W(dir / "m.xls"), 0, &s);
      }
      for (int r = 0; r < std::min(s.RowCount(), 50); ++r) Text(s, r, 0);
    }
  }
}

TEST(ImportHeadingMap, PairsFromTheStartUntilTheFirstNonPair) {
  auto cols = ListImport::ParseHeadingMap(L"(Tel,手机号)(NickName,昵称)(A,b,c)x(Z,z)", L" Tel ,NickName");
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].name, L"Tel");
  EXPECT_EQ(cols[0].caption, L"手机号");
  EXPECT_TRUE(cols[0].required);
  EXPECT_TRUE(cols[1].required);
  EXPECT_EQ(cols[2].name, L"A");
  EXPECT_EQ(cols[2].caption, L"b,c");
  EXPECT_FALSE(cols[2].required);
  EXPECT_TRUE(ListImport::ParseHeadingMap(L"x(Tel,a)", L"").empty());
  EXPECT_TRUE(ListImport::ParseHeadingMap(L"(,a)", L"").empty());
}

class ImportRun : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ListImport::InstallListImport();
    ListImport::ImportChoices c;
    c.selectFile = [this](win::HWND, const std::wstring& tmpl, std::wstring* path, int* sheet) {
      seenTemplate = tmpl;
      *path = file;
      *sheet = sheetIndex;
      return !file.empty();
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    SetImportExcelFileFunction(nullptr);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    AppTest::TearDown();
  }
  std::wstring Csv(const std::string& name, const std::string& bytes) {
    qvtest::WriteFileBytes(dir / name, bytes);
    return W(dir / name);
  }
  bool Run(const ImportRowCallback& cb) {
    return ImportExcelFile(nullptr, kColumns, L"LogisticName,ProvinceName", L"物流公司***原因", L"tmpl.xls", cb);
  }
  static int Bar() {
    return qvtest::Find(FindOpenWindow("progress_window", false), L"#progress").get_value().get(-1);
  }

  static constexpr const wchar_t* kColumns = L"(LogisticName,物流公司)(ProvinceName,省份)(Remark,备注)(Tel,电话)";
  qvtest::TempDir dir;
  qvtest::ScriptedResponder boxes;
  std::wstring file;
  int sheetIndex = 0;
  std::wstring seenTemplate;
};

TEST_F(ImportRun, CsvRowsReachTheCallbackWithProgressAndRefusalsGiveFalse) {
  file = Csv("Data.Csv",
             "\xEF\xBB\xBF 物流公司 ,省份,备注\r\n"
             "顺丰,广东,\"多行\n备注\"\r\n"
             "'=韵达, 浙江 ,\"a,b\"\r\n"
             "中通,上海,'-1\r\n"
             ",,被空白首列截断\r\n"
             "申通,江苏,\r\n");
  std::vector<Row> rows;
  std::vector<int> bars;
  bool ok = Run([&](const Row& r) {
    rows.push_back(r);
    bars.push_back(Bar());
    return r.at(L"LogisticName") == L"=韵达" ? L"=韵达***不支持" : L"";
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(seenTemplate, L"tmpl.xls");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at(L"Remark"), L"多行\n备注");
  EXPECT_EQ(rows[1].at(L"LogisticName"), L"=韵达");
  EXPECT_EQ(rows[1].at(L"ProvinceName"), L"浙江");
  EXPECT_EQ(rows[2].at(L"Remark"), L"-1");
  EXPECT_EQ(rows[2].at(L"Tel"), L"") << "an unmapped field reads as empty";
  // Progress before each row: nothing yet, then one third, then two thirds.
  EXPECT_EQ(bars, (std::vector<int>{0, 33, 66}));
  win::PumpUntilIdle();
  EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
  ASSERT_EQ(OpenWindowCount(), 1u);
  EXPECT_EQ(win::GetWindowTextW(FirstOpenWindow()->hwnd()), L"导入错误列表");
}

TEST_F(ImportRun, XlsWorkbookImportsAndAnsweredRowsGiveTrue) {
  file = W(XlsFixture());
  std::vector<Row> rows;
  EXPECT_TRUE(Run([&](const Row& r) {
    rows.push_back(r);
    return L"";
  }));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].at(L"LogisticName"), L"韵达");
  EXPECT_EQ(rows[2].at(L"ProvinceName"), L"");
  win::PumpUntilIdle();
  EXPECT_EQ(OpenWindowCount(), 0u);
}

TEST_F(ImportRun, BadInputGetsItsMessageAndImportsNothing) {
  const std::string header = "物流公司,省份\r\n";
  struct Case {
    std::string name, bytes;
    int sheet;
    std::wstring message;
  } cases[] = {
      {"missing.xls", "", 0, L"载入excel文件出错,请检查文件是否已经打开"},
      {"damaged.xlsx", "PK\x03\x04 not really", 0, L"载入excel文件出错,请检查文件是否已经打开"},
      {"foreign.xls", "<html>a page</html>", 0, L"载入excel文件出错,请检查文件是否已经打开"},
      {"", "", 3, L"打开第4个sheet失败！"},  // the .xls fixture has two sheets
      {"one.csv", header, 0, L"文件无数据!"},
      {"blank.csv", header + " ,广东\r\n顺丰,广东\r\n", 0, L"Excel列设置有错误，请调整Excel文件!"},
      {"noprov.csv", "物流公司,备注\r\n顺丰,x\r\n", 0, L"省份不能为空"},
      {"throws.csv", header + "顺丰,广东\r\n", 0, L"网络错误，请重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name.empty())
      file = W(XlsFixture());
    else if (c.name == "missing.xls")
      file = W(dir / c.name);
    else
      file = Csv(c.name, c.bytes);
    sheetIndex = c.sheet;
    boxes.ExpectMessageBox(win::IDOK).Text(c.message);
    int calls = 0;
    EXPECT_FALSE(Run([&](const Row&) -> std::wstring {
      ++calls;
      if (c.name == "throws.csv") throw std::runtime_error("server gone");
      return L"";
    }));
    EXPECT_EQ(calls, c.name == "throws.csv" ? 1 : 0);
    win::PumpUntilIdle();
    EXPECT_EQ(OpenWindowCount(), 0u);
  }
}

TEST_F(ImportRun, OversizedFileIsRefusedUnread) {
  file = W(dir / "big.csv");
  qvtest::WriteFileBytes(dir / "big.csv", "a\n");
  fs::resize_file(dir / "big.csv", ListImport::kMaxImportFileSize + 1);  // sparse
  boxes.ExpectMessageBox(win::IDOK);
  EXPECT_FALSE(Run([](const Row&) { return L""; }));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(L"文件过大"), std::wstring::npos);
}

}  // namespace
