// What 到货单查询 hands out: the list and the checked orders' lines written to real files,
// the checked arrivals printed to the PDF-folder printer, and a cancel the server fails
// half-way that leaves the arrival, its stock-in and the order counts as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/printer.h"
#include "purchase/arrival_lists_fixture.h"
#include "purchase/purchase_astock/purchase_astock_window.h"
#include "services/list_export/export_field_window.h"
#include "services/list_import/sheet_reader.h"
#include "support/print_fixture.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class ArrivalQueryOutput : public ArrivalListsOnServer {
 protected:
  void TearDown() override {
    // Both triggers are created inside cases and would outlive them. They go before the base
    // TearDown, whose restore writes to the tables they guard.
    Exec("DROP TRIGGER IF EXISTS qv_test_cancel_log_fails");
    Exec("DROP TRIGGER IF EXISTS qv_test_review_fails");
    ArrivalListsOnServer::TearDown();
  }
  int OpenQuery(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAStockWindow", nullptr, [act](htmlayout::CCoolWindow* w) {
      // Row and Tick work on the rows shown, so the page must be large enough for the 40 possible
      // demo ids before act starts.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
      qvview::Pump();
      act(w);
    });
  }
  // Answers the field chooser with a CSV file of every offered column.
  void ChooseCsv() {
    // The handler writes into the choice object the window passed in and changes nothing but the
    // file kind, so the offered columns stay as they came. Register it before the click that
    // exports.
    standIns_.Register("ExportFieldWindow", 1, [](const StandInRun&, void* p) {
      static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
    });
  }
  // Every data row of a written sheet as one "a|b|c|" text.
  static std::vector<std::wstring> SheetRows(const std::filesystem::path& file) {
    // A sheet that fails to load marks the case failed here, and the caller still gets whatever
    // rows the sheet holds.
    ListImport::Sheet sheet;
    EXPECT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
    std::vector<std::wstring> rows;
    for (int r = 0; r < sheet.RowCount(); ++r) {
      std::wstring line;
      // Every cell is closed by a bar, so a search for SH26301| matches only where the cell ends
      // there and not on a longer number such as SH263010. Cells after the fortieth are not read.
      for (int c = 0; c < 40; ++c) line += BasicTools::GetExcelCellText(sheet, r, c) + L"|";
      rows.push_back(line);
    }
    return rows;
  }
  // Both texts must stand in the same row; one in each of two rows does not count.
  static bool AnyHolds(const std::vector<std::wstring>& rows, const std::wstring& a, const std::wstring& b) {
    for (const std::wstring& r : rows)
      if (r.find(a) != std::wstring::npos && r.find(b) != std::wstring::npos) return true;
    return false;
  }
};

TEST_F(ArrivalQueryOutput, TheListIsWrittenWithStateTextsAndTheLinesOfTheCheckedOrders) {
  TempDir dir;
  const std::filesystem::path list = dir / "list.csv", lines = dir / "lines.csv";
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    ChooseCsv();
    // The dialogs come up while the click is being handled, so their answers are queued before it.
    // IDNO keeps the written file from being opened.
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(list.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export");

    // One awaiting and one cancelled arrival are checked, so the lines file must carry two
    // different state texts.
    Tick(List(w), {26320, 26336});
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(lines.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export_order");
  });
  const std::vector<std::wstring> listRows = SheetRows(list);
  // Each state shows as its text, never as the stored number.
  EXPECT_TRUE(AnyHolds(listRows, L"SH26301|", L"待审核")) << listRows.size();
  EXPECT_TRUE(AnyHolds(listRows, L"SH26321|", L"待结算"));
  EXPECT_TRUE(AnyHolds(listRows, L"SH26331|", L"已完成"));

  const std::vector<std::wstring> lineRows = SheetRows(lines);
  // A heading and at least one line for each of the two checked arrivals make three. It is an
  // ASSERT because the next check reads row 0.
  ASSERT_GE(lineRows.size(), 3u);
  EXPECT_NE(lineRows[0].find(L"到货单号"), std::wstring::npos) << qv::WideToUtf8(lineRows[0]);
  EXPECT_TRUE(AnyHolds(lineRows, L"SH26320|", L"待审核"));
  EXPECT_TRUE(AnyHolds(lineRows, L"SH26336|", L"已取消"));
  // SH26301 is in the list but was not checked, so it would turn up here if the export took the
  // whole list.
  for (const std::wstring& r : lineRows) EXPECT_EQ(r.find(L"SH26301|"), std::wstring::npos) << qv::WideToUtf8(r);
}

class ArrivalQueryPrint : public ArrivalQueryOutput {
 protected:
  void SetUp() override {
    ArrivalQueryOutput::SetUp();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    std::string k = "show_printer_dlg", v = "0";
    // Insert or replace works whether or not the key is already stored. The values are bound by
    // reference, which is why k and v are named variables that live through the statement.
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // The service is installed as a raw pointer while service_ keeps ownership. The former one is
    // kept so that TearDown can put it back before service_ is destroyed.
    previous_ = win::SetPrinterService(service_.get());
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    FreeResourceLoaders();
    ArrivalQueryOutput::TearDown();
  }
  std::string Preview() {
    std::string v;
    // Starting from i_null makes a missing row and a null value both read as (none), which cannot
    // be mistaken for a stored 0.
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key='pruchase_stock_aorder_bprint_preview'",
        soci::into(v, ind);
    return ind == soci::i_ok ? v : std::string("(none)");
  }

  // Declared before service_, so it is destroyed after it and the printer never outlives its
  // folder.
  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(ArrivalQueryPrint, TheCheckedArrivalsPrintWithoutPreviewAndTheChoiceIsKept) {
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    // Nothing checked: nothing printed and nothing asked.
    Click(w, L"#btn_print");
    EXPECT_TRUE(service_->Jobs().empty());

    const element preview = Find(w, L"#chk_print_preview");
    ASSERT_TRUE(preview);
    // A click toggles the box, so it is clicked only when it is on; clicking it while off would
    // switch the preview on.
    if (preview.get_state(htmlayout::STATE_CHECKED)) {
      EXPECT_TRUE(in::Click(preview));
    }
    qvview::Pump();
    Tick(List(w), {26301, 26321});
    Click(w, L"#btn_print");
  });
  EXPECT_EQ(Preview(), "0");
  // Two checked arrivals make one job, not two. The ASSERT also guards the Jobs()[0] that follows.
  ASSERT_EQ(service_->Jobs().size(), 1u);
  // Reads the text back out of the PDF that was really written, with - sending it to standard
  // output. The pdftotext tool must be installed where the tests run.
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(service_->PathOf(service_->Jobs()[0].id)) + " -");
  EXPECT_NE(text.find("SH26301"), std::string::npos) << text;
  EXPECT_NE(text.find("SH26321"), std::string::npos) << text;
  // Exactly one print line per arrival is expected, so printing twice or logging the empty first
  // click would add rows and fail.
  EXPECT_EQ(Column("SELECT CONCAT(AOrderID, ':', LogDetail) FROM g_purchase_arrivallog WHERE AOrderID IN (26301, 26321) "
                   "AND LogDetail LIKE '打印%' ORDER BY AOrderID"),
            (std::vector<std::string>{"26301:打印采购到货单", "26321:打印采购到货单"}));
}

TEST_F(ArrivalQueryOutput, ACancelTheServerFailsHalfWayChangesNothing) {
  // The three counts are joined into one text, so a single comparison notices a change in any of
  // them. The casts drop the decimals.
  const std::string counts =
      "SELECT CONCAT(CAST(OnwayCount AS SIGNED), '/', CAST(GoodsCount AS SIGNED), '/', CAST(StockinCount AS SIGNED)) "
      "FROM g_purchase_orderdetail WHERE RecID=26301";
  const std::string before = One(counts);
  // Joins the stock of every row in the warehouse, so a change to any SKU shows and not only to
  // the one on the cancelled arrival.
  const std::string stock = One("SELECT GROUP_CONCAT(CAST(Stock AS SIGNED)) FROM g_stock_spec WHERE WarehouseID=26301");
  // The cancel's own log line is its last write.
  Exec("CREATE TRIGGER qv_test_cancel_log_fails BEFORE INSERT ON g_purchase_arrivallog FOR EACH ROW "
       "BEGIN IF NEW.LogDetail='取消到货单' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    // The signal from the trigger makes the log insert fail, and the user sees the general error
    // text instead of the word refused.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    const element row = Row(List(w), 26321);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    PickerOnServer::Menu(w, row, L"#mnu_cancel_purchase");
  });
  // The log line comes last, so whatever the cancel had already written must have been rolled back
  // with it: the arrival is still in state 1, no stock-in is written off, and counts and stock
  // read as before.
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26321"), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26321 AND OperationType=1 AND bWriteOff=1"), "0");
  EXPECT_EQ(One(counts), before);
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CAST(Stock AS SIGNED)) FROM g_stock_spec WHERE WarehouseID=26301"), stock);
}

TEST_F(ArrivalQueryOutput, AReviewTheServerFailsAfterTheStockinLeavesNoStockin) {
  const std::string stockins = "SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26301 AND OperationType=1";
  // Counted beforehand, so the check asks for no new stock-in and does not depend on how many the
  // demo rows bring.
  const std::string before = One(stockins);
  // The review's last write is the arrival's own state.
  Exec("CREATE TRIGGER qv_test_review_fails BEFORE UPDATE ON g_purchase_arrivalorder FOR EACH ROW "
       "BEGIN IF NEW.AOrderID=26301 AND NEW.CurStatus=1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; "
       "END IF; END");
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Tick(List(w), {26301});
    // Calls the handler directly on the ticked row, without going through the menu. The cast
    // relies on the name PurchaseAStockWindow opening this class.
    dynamic_cast<CPurchaseAStockWindow*>(w)->OnReview();
  });
  // The stock-in is written before the state, so an unchanged count together with state 0 shows
  // that both belong to one transaction. The trigger matches only 26301 moving to state 1 and lets
  // other updates of the table through.
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26301"), "0");
  EXPECT_EQ(One(stockins), before);
}

}  // namespace
}  // namespace qvtest
