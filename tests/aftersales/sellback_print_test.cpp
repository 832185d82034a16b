// Return bills of the demo returns 29304-29306 printed to the PDF-folder printer, at
// once or through the preview: one bill a page in the order given, the goods statement
// each status asks for, the template's columns, grid and texts, and the print log
// written only once the printer took the job.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "printing/sellback_print/sellback_print.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The odd entries are what the tests look for: markup characters in the title that have to print
// literally, a column with an empty field that must not appear, and a caption swapped through
// breplace and replacename. The grid test cuts the exact text "grid":false, out of this string, so
// keep that spelling when editing.
constexpr const char* kTemplate =
    R"({"width":"210","height":"140",)"
    R"("title":{"rows":[{"field":"StaticText","name":"<b>&退换","width":"100%"}]},)"
    R"("header":{"rows":[{"field":"SellbackNO","name":"退换单号","width":"50%"},{"field":"NewTradeNO","name":"换货单号","width":"50%"}]},)"
    R"("table":{"grid":false,"rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsType","name":"退换货"},)"
    R"({"field":"","name":"不显示"},{"field":"GoodsName","name":"货品名称","breplace":"true","replacename":"品名"},)"
    R"({"field":"SellDis","name":"折扣"},{"field":"SellTotal","name":"总额"},{"field":"Remark","name":"备注"}]},)"
    R"("footer":{"rows":[]}})";

class SellbackPrint : public PickerOnServer {
 protected:
  // The base fixture goes first because the queries below run on its connection. The stored
  // template and the last log id are read before SetTemplate overwrites the former and a test can
  // add to the log.
  void SetUp() override {
    PickerOnServer::SetUp();
    demoTemplate_ = One("SELECT IFNULL(MAX(CfgValue), '') FROM g_cfg_sys WHERE CfgKey='print_sellback_data'");
    // High-water mark of the log, "0" for an empty table. Every log query and the cleanup look
    // only at RecID above it, so rows that were there before the test are neither counted nor
    // deleted.
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sellback_log");
    SetTemplate(kTemplate);
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    Local("show_printer_dlg", "0");
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // The fixture keeps ownership of the service and hands over a bare pointer, so TearDown has to
    // put the previous one back before service_ is destroyed.
    previous_ = win::SetPrinterService(service_.get());
  }
  // The log rows and the template are put back while the base fixture is still up, so its TearDown
  // comes last.
  void TearDown() override {
    win::SetPrinterService(previous_);
    FreeResourceLoaders();
    ExecuteWithValues(s_, "DELETE FROM g_sellback_log WHERE RecID>" + lastLog_);
    SetTemplate(demoTemplate_);
    PickerOnServer::TearDown();
  }
  // First value of the query's first column, or an empty string when no row comes back.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  void SetTemplate(const std::string& text) {
    ExecuteWithValues(s_, "REPLACE INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('print_sellback_data', ?)", {text});
  }
  // The parameters are taken by value so that soci::use binds to named strings that outlive the
  // statement, which runs at the end of the full expression.
  static void Local(std::string key, std::string value) {
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(key), soci::use(value);
  }
  // Jobs().at throws for a missing job, so the tests assert the job count before calling this.
  std::string Pdf(int i) const { return service_->PathOf(service_->Jobs().at(i).id); }
  // One entry per new row in insertion order, such as "29306:1:打印售后退换单:1". The last 1 only says
  // that LogTime is set, which keeps the text independent of the clock. GROUP_CONCAT over no rows
  // is NULL, and IFNULL turns that into the empty string the tests compare with.
  std::string PrintLog() {
    return One("SELECT IFNULL(GROUP_CONCAT(CONCAT(SellbackID, ':', operator, ':', LogDetail, ':', LogTime IS NOT NULL) "
               "ORDER BY RecID SEPARATOR ' '), '') FROM g_sellback_log WHERE RecID>" + lastLog_);
  }
  // The preview's bills: per bill its number and its rows' "SeqNO/退换货" texts.
  static std::vector<std::wstring> Bills(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& bill : Find(w, L"#trade_list").select_all(L"#trade_list > div")) {
      std::wstring text = bill.find_first(L"[field=SellbackNO]").text() + L":";
      // Rows without a SeqNO cell, or whose SeqNO cell carries not_bind, are passed over. A bill
      // with two remaining rows reads "TH29304:1/退货,2/换货,", trailing comma included.
      for (const element& row : bill.find_first(L"table").select_all(L"tr"))
        if (const element seq = row.find_first(L"td[field=SeqNO]"))
          if (!seq.get_attribute(L"not_bind")) text += seq.text() + L"/" + row.find_first(L"td[field=GoodsType]").text() + L",";
      out.push_back(text);
    }
    return out;
  }

  std::string demoTemplate_, lastLog_;
  TempDir dir_;
  // Declared after dir_, so it is destroyed before the folder it prints into.
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(SellbackPrint, AtOnceEveryReturnIsAPageWithTheGoodsItsStatusAsksFor) {
  Local(kSellbackPreviewKey, "0");
  // Deliberately unsorted: page order, log order and the document name, taken from the first id,
  // would all differ if the bills were sorted by id.
  std::vector<int> ids{29306, 29304, 29305};
  ASSERT_TRUE(PrintSellbacks(nullptr, ids, element()));
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"售后退换单-TH29306");
  ASSERT_EQ(printtest::PdfPages(Pdf(0)), 3);
  struct Page {
    const char* number;
    std::vector<std::string> shown;
  };
  // For the first page, 2 x 30 is 60, less 6 leaves the 54 shown as total, and 54 / 60 gives the
  // discount 0.9.
  const Page pages[] = {
      // the exchange order's lines: its discount of 6 on 2 x 30 as 折扣 and 总额
      {"TH29306", {"TJ2026029303", "换两条围巾", "0.9", "54"}},
      // cancelled and awaiting review: the return's own exchange lines
      {"TH29304", {"换蓝色", "换货", "退货"}},
      {"TH29305", {"换蓝色M", "围巾一起退"}},
  };
  // Pages count from 1 in PdfText, while the expected pages are indexed from 0.
  for (int i = 0; i < 3; ++i) {
    const std::string text = printtest::PdfText(Pdf(0), i + 1);
    EXPECT_NE(text.find(pages[i].number), std::string::npos) << i << ": " << text;
    for (const std::string& s : pages[i].shown) EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
    // the template's text prints as text; a replaced caption heads its column
    EXPECT_NE(text.find("<b>&退换"), std::string::npos) << text;
    EXPECT_NE(text.find("品名"), std::string::npos) << text;
    EXPECT_EQ(text.find("货品名称"), std::string::npos) << text;
    EXPECT_EQ(text.find("不显示"), std::string::npos) << text;
  }
  // All three bills share one print job, yet each gets its own log row, in the order of the ids.
  EXPECT_EQ(PrintLog(), "29306:1:打印售后退换单:1 29304:1:打印售后退换单:1 29305:1:打印售后退换单:1");
}

TEST_F(SellbackPrint, ThePreviewNumbersEveryBillFromOneAndPrintsWhatItShows) {
  std::vector<std::wstring> bills, headers;
  bool noGrid = false;
  // The callback is set up before PrintSellbacks because that call does not return until the
  // preview is done. It copies what it sees into locals, which are compared afterwards.
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    bills = Bills(w);
    const element table = Find(w, L"#trade_list").find_first(L"table");
    ASSERT_TRUE(table);
    noGrid = table.get_attribute(L"no_grid") != nullptr;
    for (const element& td : table.find_first(L"tr.header").select_all(L"td")) headers.push_back(td.text());
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  // No switch stored: the preview opens, and its 打印 is the print.
  std::vector<int> ids{29305, 29304, 29306};
  EXPECT_TRUE(PrintSellbacks(nullptr, ids, element()));
  EXPECT_EQ(bills, (std::vector<std::wstring>{L"TH29305:1/退货,2/退货,3/换货,", L"TH29304:1/退货,2/换货,",
                                              L"TH29306:1/退货,2/换货,3/换货,"}));
  // Seven template columns give six headers: the one with the empty field is dropped, and 品名
  // stands in for 货品名称.
  EXPECT_EQ(headers, (std::vector<std::wstring>{L"序号", L"退换货", L"品名", L"折扣", L"总额", L"备注"}));
  EXPECT_TRUE(noGrid);
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(printtest::PdfPages(Pdf(0)), 3);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE RecID>" + lastLog_), "3");
}

TEST_F(SellbackPrint, ATemplateWithoutTheGridKeyDrawsTheGrid) {
  std::string withGrid = kTemplate;
  // 13 is the length of the removed text, comma included, so the JSON stays valid. If the text
  // were not found, replace would throw std::out_of_range.
  withGrid.replace(withGrid.find("\"grid\":false,"), 13, "");
  SetTemplate(withGrid);
  // Starts as the opposite of the expected value, so a callback that never ran fails the test.
  bool noGrid = true;
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    const element table = Find(w, L"#trade_list").find_first(L"table");
    ASSERT_TRUE(table);
    noGrid = table.get_attribute(L"no_grid") != nullptr;
    // Closing without printing makes PrintSellbacks return false and leaves the log empty.
    CloseThroughFrame(w);
  });
  std::vector<int> ids{29304};
  EXPECT_FALSE(PrintSellbacks(nullptr, ids, element()));
  EXPECT_FALSE(noGrid);
  EXPECT_EQ(PrintLog(), "");
}

TEST_F(SellbackPrint, NothingIsLoggedWhenNothingWasPrinted) {
  StandInWindows standIns;
  // One failing setup and the message box text it must raise; what only labels a failed
  // expectation.
  struct Case {
    const char* what;
    const char* tpl;
    bool choosePrinter;
    bool failJob;
    std::wstring text;
  } cases[] = {
      {"no template", "", false, false, L"打印模板未设置"},
      {"no paper", R"({"width":"210","height":"0","table":{"rows":[{"field":"SeqNO","name":"序号"}]}})", false, false,
       L"模板纸张大小未设置"},
      {"printer choice cancelled", kTemplate, true, false, L"打印机设置错误"},
      {"job refused", kTemplate, false, true, kPrintJobFailedText},
  };
  Local(kSellbackPreviewKey, "0");
  standIns.Register("select_printer", 2);
  // Each pass sets the template, the dialog switch and the job failure anew, so no case inherits
  // from the one before. PrintLog covers the whole test, so a row written by an earlier case would
  // show up here too.
  for (const Case& c : cases) {
    SetTemplate(c.tpl);
    Local("show_printer_dlg", c.choosePrinter ? "1" : "0");
    service_->SetFailStartDoc(c.failJob);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    std::vector<int> ids{29304, 29305};
    EXPECT_FALSE(PrintSellbacks(nullptr, ids, element())) << c.what;
    EXPECT_EQ(PrintLog(), "") << c.what;
  }
  service_->SetFailStartDoc(false);
}

TEST_F(SellbackPrint, APreviewThatCouldNotLoadOffersNoPrint) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"信息加载失败，无法打印！");
  bool disabled = false;
  std::size_t bills = 1;
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    disabled = Find(w, L"#btn_print").get_state(htmlayout::STATE_DISABLED);
    bills = Find(w, L"#trade_list").children_count();
    CloseThroughFrame(w);
  });
  // 29399 is not one of the demo returns. One id that cannot be loaded empties the whole preview,
  // so the valid 29304 is not shown either.
  std::vector<int> ids{29304, 29399};
  EXPECT_FALSE(PrintSellbacks(nullptr, ids, element()));
  EXPECT_TRUE(disabled);
  EXPECT_EQ(bills, 0u);
  EXPECT_TRUE(service_->Jobs().empty());
}

}  // namespace
}  // namespace qvtest
