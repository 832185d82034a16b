// Return bills of the demo purchase returns 27401-27409 printed to the PDF-folder
// printer: at once or through the preview, one bill a page in the order chosen, the
// template's columns, grid and sum row, and the refusals before anything is printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "purchase/purchase_order_fixture.h"
#include "purchase/purchase_returnbill/print_return_bill_window.h"
#include "services/bill_printer/return_bill_print.h"
#include "support/print_fixture.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Holds one case for each template rule checked below: grid 0, a column whose field is empty and
// must not appear, and three real columns. Two tests cut the exact texts "grid":0, (9 characters)
// and "height":"140" (14 characters) out of it, so a change of spacing or paper height must be
// carried into those replace calls.
constexpr const char* kTemplate =
    R"({"width":"210","height":"140",)"
    R"("title":{"rows":[{"field":"StaticText","name":"采购退货单","width":"100%"}]},)"
    R"("header":{"rows":[{"field":"OrderNO","name":"退货单号","width":"50%"},{"field":"ProviderName","name":"供货商","width":"50%"}]},)"
    R"("table":{"grid":0,"rows":[{"field":"SeqNO","name":"序号"},{"field":"","name":"不显示"},)"
    R"({"field":"GoodsName","name":"货品名称"},{"field":"GoodsCount","name":"数量"}]},)"
    R"("footer":{"rows":[]}})";

// Swaps the printer service for one that writes PDFs into a temporary folder, and puts a known
// template and sum-row switch into the shared configuration table. What the database held before
// is kept in members and written back after each test.
class ReturnBillPrint : public PurchaseOrderOnServer {
 protected:
  // The base fixture goes first because One and Exec need its session. The stored values are read
  // before SetTemplate and SetCollect overwrite them.
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    demoTemplate_ = One("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='purchase_ReturnBillTemplate'");
    // MAX with IFNULL turns a missing row into an empty string, which SetCollect later takes as
    // "leave no row", so an unset switch is unset again afterwards.
    collect_ = One("SELECT IFNULL(MAX(CfgValue), '') FROM g_cfg_sys WHERE CfgKey='purchase_ReturnBill_bshowcollect'");
    SetTemplate(kTemplate);
    SetCollect("0");
    // A second line on 27402, so its bill numbers two lines.
    Exec("INSERT INTO g_purchase_returndetail (RecID, OrderID, SpecID, GoodsCount, Price, PriceDis, Amount, Remark) "
         "VALUES (27690, 27402, 27102, 3, 5, 1, 15, '')");
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    Local("show_printer_dlg", "0");
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // SetPrinterService hands back the service it replaces; TearDown needs that pointer.
    previous_ = win::SetPrinterService(service_.get());
  }
  // The earlier printer service is put back while service_ still exists, since the setter was
  // given a raw pointer to it. The base teardown runs last because the statements before it still
  // use the session.
  void TearDown() override {
    win::SetPrinterService(previous_);
    FreeResourceLoaders();
    Exec("DELETE FROM g_purchase_returndetail WHERE RecID=27690");
    SetTemplate(demoTemplate_);
    SetCollect(collect_);
    PurchaseOrderOnServer::TearDown();
  }
  // The text is bound, not pasted, as the JSON is full of quotes. This is an UPDATE, so the
  // template's row has to exist already.
  void SetTemplate(const std::string& text) {
    ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue=? WHERE CfgKey='purchase_ReturnBillTemplate'", {text});
  }
  // Deleting first means there is never a second row for the key. An empty value stops after the
  // delete.
  void SetCollect(const std::string& v) {
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_ReturnBill_bshowcollect'");
    if (!v.empty())
      ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('purchase_ReturnBill_bshowcollect', ?)", {v});
  }
  // Both strings are taken by value so that soci::use, which binds by reference, has named objects
  // that live until the statement has run.
  static void Local(std::string key, std::string value) {
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(key), soci::use(value);
  }
  // at() throws when there is no job i, so tests assert the number of jobs first.
  std::string Pdf(int i) const { return service_->PathOf(service_->Jobs().at(i).id); }

  // The preview's bills: per bill its number and its goods rows' "SeqNO:name" texts.
  static std::vector<std::wstring> Bills(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    // The child selector takes just the direct divs, one per bill, and not those nested inside a
    // bill.
    for (const element& bill : Find(w, L"#trade_list").select_all(L"#trade_list > div")) {
      std::wstring text = bill.find_first(L"[field=OrderNO]").text() + L":";
      const element table = bill.find_first(L"table");
      // Rows without a SeqNO cell, such as the header and the sum row, add nothing. A bill with
      // two goods lines therefore reads "CT27402:1,2,".
      for (const element& row : table.select_all(L"tr"))
        if (const element seq = row.find_first(L"[field=SeqNO]")) text += seq.text() + L",";
      out.push_back(text);
    }
    return out;
  }

  std::string demoTemplate_, collect_;
  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

// The ids are given out of numeric order, so sorted output would fail. The one job is named after
// the first bill given, CT27403.
TEST_F(ReturnBillPrint, WithoutPreviewThreeBillsPrintOnePageEachInTheOrderGiven) {
  Local(kReturnBillPreviewKey, "0");
  ASSERT_TRUE(PrintReturnBills({27403, 27401, 27402}, nullptr));
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"退货单-CT27403");
  ASSERT_EQ(printtest::PdfPages(Pdf(0)), 3);
  const char* order[] = {"CT27403", "CT27401", "CT27402"};
  // PDF pages count from 1 and the array from 0, hence page - 1.
  for (int page = 1; page <= 3; ++page) {
    const std::string text = printtest::PdfText(Pdf(0), page);
    EXPECT_NE(text.find(order[page - 1]), std::string::npos) << page << ": " << text;
    EXPECT_EQ(text.find("不显示"), std::string::npos) << text;
  }
  // The direct print leaves the log to its caller.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE LogDetail LIKE '%打印%'"), "0");
}

TEST_F(ReturnBillPrint, ThePreviewShowsWhatItPrintsWithItsColumnsGridAndSumRow) {
  SetCollect("1");
  std::vector<std::wstring> bills, headers;
  // Starts at the value the check rejects, so a callback that never gets to the table cannot pass.
  bool noGrid = false;
  int sumRows = 0;
  // The callback is handed over before PrintReturnBills is called, because it has to act while the
  // preview is open. It copies plain texts and counts out, as the checks run after the window has
  // ended.
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    bills = Bills(w);
    const element table = Find(w, L"#trade_list").find_first(L"table");
    ASSERT_TRUE(table);
    noGrid = table.get_attribute(L"no_grid") != nullptr;
    for (const element& td : table.find_first(L"tr.header").select_all(L"td")) headers.push_back(td.text());
    // Counted over both bills: one tr.fixed in each gives the expected 2.
    for (const element& bill : Find(w, L"#trade_list").select_all(L"#trade_list > div"))
      sumRows += static_cast<int>(bill.find_first(L"table").select_all(L"tr.fixed").size());
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  // No switch stored: the preview opens, and its 打印 is the print.
  EXPECT_TRUE(PrintReturnBills({27402, 27401}, nullptr));
  EXPECT_EQ(bills, (std::vector<std::wstring>{L"CT27402:1,2,", L"CT27401:1,"}));
  EXPECT_EQ(headers, (std::vector<std::wstring>{L"序号", L"货品名称", L"数量"}));
  EXPECT_TRUE(noGrid);
  EXPECT_EQ(sumRows, 2);
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"退货单-CT27402");
}

TEST_F(ReturnBillPrint, ATemplateWithTheGridDrawsItAndNoSumRowWhenSwitchedOff) {
  std::string withGrid = kTemplate;
  // Removes the whole key, not just its value: without "grid" the table must carry no no_grid
  // attribute.
  withGrid.replace(withGrid.find("\"grid\":0,"), 9, "");
  SetTemplate(withGrid);
  bool noGrid = true;
  std::size_t rows = 0;
  std::vector<int> ids{27401};
  // Opens the preview directly by its window name, with a pointer to the ids as parameter, so ids
  // must live until Run returns.
  Run("PrintReturnBillWindow", &ids, [&](htmlayout::CCoolWindow* w) {
    const element table = Find(w, L"#trade_list").find_first(L"table");
    ASSERT_TRUE(table);
    noGrid = table.get_attribute(L"no_grid") != nullptr;
    rows = table.select_all(L"tr").size();
  });
  EXPECT_FALSE(noGrid);
  EXPECT_EQ(rows, 2u);  // the header and the one line
}

// Each case queues its message box before the call that raises it. The preview is off, so the
// refusals come from the direct print.
TEST_F(ReturnBillPrint, RefusalsComeBeforeAnyPrinter) {
  Local(kReturnBillPreviewKey, "0");
  std::string noHeight = kTemplate;
  noHeight.replace(noHeight.find("\"height\":\"140\""), 14, "\"height\":\"0\"");
  SetTemplate(noHeight);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单纸张大小未设置");
  EXPECT_FALSE(PrintReturnBills({27401}, nullptr));

  SetTemplate("");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退货单打印模板未设置");
  EXPECT_FALSE(PrintReturnBills({27401}, nullptr));

  // A valid template is back, so the cause is now 27699, which cannot be loaded. One such id
  // refuses the whole batch, 27401 included.
  SetTemplate(kTemplate);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单信息加载失败，无法打印！");
  EXPECT_FALSE(PrintReturnBills({27401, 27699}, nullptr));
  EXPECT_TRUE(service_->Jobs().empty());
}

TEST_F(ReturnBillPrint, WithNoPrinterThePreviewStaysOpenAndNothingIsPrinted) {
  win::PdfFolderPrinterService none((dir_.path() / "none").string());
  // This service has no printer added. It is a local object, so service_ is set again at the end
  // of the test, before it goes out of scope.
  win::SetPrinterService(&none);
  std::vector<int> ids{27401};
  bool open = false;
  Run("PrintReturnBillWindow", &ids, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(std::wstring(L"打印机设置失败\n") + kNoPrinterHint);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
    // Read inside the callback, right after the failed print, because the window no longer tells
    // anything once Run has returned.
    open = win::IsWindow(w->hwnd());
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(none.Jobs().empty());
  win::SetPrinterService(service_.get());
}

TEST_F(ReturnBillPrint, TheQueryWindowPreviewsTheChosenReturnsAndPrintsThem) {
  std::vector<std::wstring> bills;
  Run("PurchaseReturnStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#purchase_order_list");
    // Ticked in the opposite order to the list's, so the result shows which of the two orders the
    // bills follow.
    Tick(list, {27402, 27401});
    // Set up before the click on the list window's print button, since that click is what opens
    // the preview.
    InActiveDialog("PrintReturnBillWindow", [&](htmlayout::CCoolWindow* preview) {
      bills = Bills(preview);
      EXPECT_TRUE(in::Click(Find(preview, L"#btn_print")));
      qvview::Pump();
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  // List order: the newer return first.
  EXPECT_EQ(bills, (std::vector<std::wstring>{L"CT27401:1,", L"CT27402:1,2,"}));
  EXPECT_EQ(service_->Jobs().size(), 1u);
}

}  // namespace
}  // namespace qvtest
