// The packing-table and secondary-sorting desks on the private MariaDB with the demo
// orders 13300-13313: a registration by waybill after a refused sorting-bill number,
// and a batch scanned, saved through SP_RECORD_SORTER and printed from the preview on
// the PDF printer. The demo orders are put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "support/print_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The fixture adds two things to PickerOnServer: a PDF printer whose jobs the tests can read back,
// and a mark in g_trade_log that separates old lines from new ones. The tests drive the windows
// through Enter and read the orders with Of; TearDown undoes the rows, then the printer, then the
// base fixture.
class PackerSorterOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Log lines written during the test get a RecID above this mark, so the tests can count them
    // and TearDown can delete them. IFNULL makes the mark 0 when the table is empty.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    std::filesystem::create_directories(pdfDir_.path() / "pdf");
    printers_ = std::make_unique<win::PdfFolderPrinterService>((pdfDir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    printers_->AddPrinter(p);
    printers_->SetDefault(L"PDF");
    // The replaced service is kept for TearDown, because printers_ dies with the fixture and must
    // not stay installed after it.
    previous_ = win::SetPrinterService(printers_.get());
    Local("show_printer_dlg", "0");
  }
  // The rows go back through s_ before the base TearDown runs. One UPDATE rebuilds them from the
  // TradeID: 13300 to 13304 get their sorting bill with PrintOrder 1 to 5 (13304-13299=5), 13305
  // its packer, 13313 its picker, and the others zeros and empty names.
  void TearDown() override {
    // the demo file's values
    ExecuteWithValues(s_,
                      "UPDATE g_trade_tradelist SET PrintCollectNO=IF(TradeID<=13304, 'FJ2612190001', ''), "
                      "PrintOrder=IF(TradeID<=13304, TradeID-13299, 0), PackagerID=IF(TradeID=13305, 13300, 0), "
                      "PackagerName=IF(TradeID=13305, '孙打包', ''), WatcherID=0, WatcherName='', "
                      "PickerID=IF(TradeID=13313, 13302, 0), PickerName=IF(TradeID=13313, '郑拣货', '') "
                      "WHERE TradeID BETWEEN 13300 AND 13313");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    win::SetPrinterService(previous_);
    PickerOnServer::TearDown();
  }
  // An existing key is replaced, so the setting can be written whether or not the local
  // configuration already holds it.
  static void Local(const std::string& key, const std::string& value) {
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // The text alone does nothing yet; the Return key, sent to the document, makes the window act on
  // it. A failed ASSERT leaves only this helper, and the test goes on with its next line.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const std::wstring& text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  // CONCAT_WS skips NULLs but keeps empty strings, so an order without a sorting bill ends in a
  // colon, as in "0:0:". An unknown TradeID gives no row and at(0) throws.
  std::string Of(const char* columns, int id) {
    return Column(std::string("SELECT CONCAT_WS(':', ") + columns + ") FROM g_trade_tradelist WHERE TradeID=" +
                  std::to_string(id))
        .at(0);
  }

  std::string lastLog_;
  TempDir pdfDir_;
  std::unique_ptr<win::PdfFolderPrinterService> printers_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(PackerSorterOnServer, RegistrationWritesPackerInspectorAndLogLines) {
  Run("RecordPackerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Both people are entered before the first waybill, and the one scan of YT1330000006 then
    // registers them together.
    Enter(w, L"#edit_packer_no", L"DB13300");
    Enter(w, L"#edit_watcher_no", L"JS13301");
    EXPECT_EQ(GetCtrlText(w, "#edit_watcher_name"), L"吴检视");
    Enter(w, L"#edit_post", L"FJ2612190001");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror", L""), L"部分订单出库, 部分订单未出库,登记失败 FJ2612190001");
    Enter(w, L"#edit_post", L"YT1330000006");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror", L""), L"登记成功 YT1330000006");
  });
  // The refusal covers the whole sorting bill: none of its five orders has a packer or an
  // inspector afterwards.
  EXPECT_EQ(Column("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID BETWEEN 13300 AND 13304 AND "
                   "(PackagerID<>0 OR WatcherID<>0)"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(Of("PackagerID, PackagerName, WatcherID, WatcherName", 13306), "13300:孙打包:13301:吴检视");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE RecID > " + lastLog_ + " AND TradeID=13306"),
            std::vector<std::string>{"登记检视员：吴检视,登记打包员：孙打包"});
  // Counted over all orders: two roles registered by one scan share one log line, and the refused
  // bill leaves none.
  EXPECT_EQ(Column("SELECT COUNT(1) FROM g_trade_log WHERE RecID > " + lastLog_), std::vector<std::string>{"1"});
}

TEST_F(PackerSorterOnServer, BatchScannedSavedAndPrinted) {
  std::wstring shownNo;
  Run("RecordSorterWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edit_sorter", L"JH13302");
    EXPECT_EQ(GetCtrlText(w, "#edit_name"), L"郑拣货");
    for (const wchar_t* no : {L"ZT1330000007", L"ZT1330000008", L"ZT1330000009"}) Enter(w, L"#edit_post", no);
    // The box must be expected before the scan, since it opens while Enter is still running. The
    // frozen order is not taken, so the list keeps three orders.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该订单已冻结");
    Enter(w, L"#edit_post", L"ZT1330000011");
    EXPECT_EQ(Ids(Find(w, L"#tab_sorter_trade")), (std::vector<int>{13307, 13308, 13309}));
    EXPECT_EQ(GetCtrlText(w, "#goods_count", L""), L"5");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"view");
    // The handler is set before the click on the desk's print button, because the preview opens
    // from that click.
    InActiveDialog("PrintRecordSorterWindow", [&](htmlayout::CCoolWindow* preview) {
      shownNo = Find(preview, L"#trade_list [field=PrintCollectNO]").text();
      // SKU 1: two pieces in slot 1, one in slot 3
      EXPECT_NE(Find(preview, L"#trade_list").text().find(L"[1]x2,[3]x1"), std::wstring::npos);
      in::Click(Find(preview, L"#btn_print"));
    });
    in::Click(Find(w, L"#btn_print"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, L"tr[rec_id=\"13308\"] > td[field=PrintCollectNO]", L""), shownNo);
  });
  // If the preview handler never ran, the number is still empty and the comparisons below would
  // prove nothing.
  ASSERT_FALSE(shownNo.empty());
  const std::string no = qv::WideToUtf8(shownNo);
  EXPECT_NE(no, "FJ2612190001");
  // PrintOrder follows the order of scanning, 1 to 3, and these are the slot numbers the preview
  // shows in brackets.
  EXPECT_EQ(Of("PickerID, PickerName, PrintOrder, PrintCollectNO", 13307), "13302:郑拣货:1:" + no);
  EXPECT_EQ(Of("PickerID, PickerName, PrintOrder, PrintCollectNO", 13308), "13302:郑拣货:2:" + no);
  EXPECT_EQ(Of("PickerID, PickerName, PrintOrder, PrintCollectNO", 13309), "13302:郑拣货:3:" + no);
  // The next order was not scanned and must stay without picker, slot and bill.
  EXPECT_EQ(Of("PickerID, PrintOrder, PrintCollectNO", 13310), "0:0:");
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  EXPECT_EQ(printers_->Jobs()[0].docName, L"分拣单");
  const std::string text = printtest::PdfText(printers_->PathOf(printers_->Jobs()[0].id), 1);
  EXPECT_NE(text.find(no), std::string::npos) << text;
  EXPECT_NE(text.find("郑拣货"), std::string::npos) << text;
}

}  // namespace
}  // namespace qvtest
