// The waybill print window prints the demo orders 12100-12102 on the private MariaDB:
// the PDF holds the waybills, the orders carry one batch, the printer and the time,
// their print order and a log line each, the status procedure heard of them; the
// double-print check refuses printed demo orders and a run without a printer writes
// nothing. The orders are put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/common/error_list.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "printing/waybill/trade_express_window.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

constexpr const char* kOrders = "12100,12101,12102,12103,12104";

class WaybillMarksOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    lastCmd_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
    ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_waybill_marks_backup");
    ExecuteWithValues(s_, std::string("CREATE TABLE qv_waybill_marks_backup AS SELECT * FROM g_trade_tradelist "
                                      "WHERE TradeID IN (") + kOrders + ")");
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 150;
    service_->AddPrinter(p);
    previous_ = win::SetPrinterService(service_.get());
    standIns_.Register("ErrorListWindow", 1,
                       [this](const StandInRun&, void* param) { reports_.push_back(*static_cast<CErrorList*>(param)); });
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_bPreventPrintTwice'");
    ExecuteWithValues(s_, std::string("DELETE FROM g_trade_tradelist WHERE TradeID IN (") + kOrders + ")");
    ExecuteWithValues(s_, "INSERT INTO g_trade_tradelist SELECT * FROM qv_waybill_marks_backup");
    ExecuteWithValues(s_, "DROP TABLE qv_waybill_marks_backup");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_);
    PickerOnServer::TearDown();
  }
  static void Put(const std::string& key, const std::string& value) {
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // Opens the window for the ids, picks the printer (empty: none) and presses print.
  int Print(const std::vector<int>& ids, const wchar_t* printer) {
    WaybillPrintParams params;
    params.LogisticID = 12000;
    params.TradeIDs = ids;
    return Run("TradeExpressWindow", &params, [&](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, L"#sel_printer_setting", printer);
      in::Click(Find(w, L"#btn_print"));
      // a refused run leaves the window open behind its error list
      if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  std::vector<std::string> Marks(const std::string& ids) {
    return Column("SELECT CONCAT(TradeID, ':', IFNULL(bPrintExpress, 0), ':', IFNULL(PrintBatchNO, ''), ':', "
                  "IFNULL(PrinterID, 0), ':', IFNULL(PrinterName, ''), ':', IFNULL(PrintOrder, 0), ':', "
                  "PrinterTime IS NOT NULL) FROM g_trade_tradelist WHERE TradeID IN (" + ids + ") ORDER BY TradeID");
  }
  std::string NewLogs() { return Column("SELECT COUNT(*) FROM g_trade_log WHERE RecID > " + lastLog_).at(0); }

  std::string lastLog_, lastCmd_;
  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
  StandInWindows standIns_;
  std::vector<CErrorList> reports_;
};

TEST_F(WaybillMarksOnServer, DemoOrdersArePrintedThenMarked) {
  Put("trade_bUse_SortNO_to_PrintOrder", "1");
  // no printer chosen: nothing printed, nothing written
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择打印机！");
  EXPECT_NE(Print({12102, 12100, 12101}, L""), 1);
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_EQ(Marks("12100,12101,12102"), (std::vector<std::string>{"12100:0::0::0:0", "12101:0::0::0:0",
                                                                  "12102:0::0::0:0"}));
  EXPECT_EQ(NewLogs(), "0");

  EXPECT_EQ(Print({12102, 12100, 12101}, L"PDF"), 1);
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"物流单-(12100-12102)");
  const std::string pdf = service_->PathOf(service_->Jobs()[0].id);
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(pdf) + " -");
  // the print order of the run (the text tool spaces out digits)
  ASSERT_NE(text.find("王二"), std::string::npos) << text;
  EXPECT_LT(text.find("张三"), text.find("林一")) << text;
  EXPECT_LT(text.find("林一"), text.find("王二")) << text;

  const std::vector<std::string> marks = Marks("12100,12101,12102");
  ASSERT_EQ(marks.size(), 3u);
  const std::string batch = marks[0].substr(8, 16);
  EXPECT_EQ(batch.rfind("PC", 0), 0u) << marks[0];
  EXPECT_EQ(marks, (std::vector<std::string>{"12100:1:" + batch + ":1:admin:2:1", "12101:1:" + batch + ":1:admin:3:1",
                                             "12102:1:" + batch + ":1:admin:1:1"}));
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', OperatorID, ':', LogDetail) FROM g_trade_log WHERE RecID > " +
                   lastLog_ + " ORDER BY TradeID"),
            (std::vector<std::string>{"12100:1:打印物流单：雀洛演示快递 批次：" + batch + " 打印序：2",
                                      "12101:1:打印物流单：雀洛演示快递 批次：" + batch + " 打印序：3",
                                      "12102:1:打印物流单：雀洛演示快递 批次：" + batch + " 打印序：1"}));
  EXPECT_EQ(Column("SELECT CONCAT(JSON_UNQUOTE(JSON_EXTRACT(Args, '$[0]')), '/', JSON_UNQUOTE(JSON_EXTRACT(Args, '$[1]'))) FROM "
                   "dev_ext_cmd_log WHERE RecID > " + lastCmd_ + " AND Method='SP_TRADE_TOPSTATUS' ORDER BY RecID"),
            (std::vector<std::string>{"12102,12100,12101/6", "12102,12100,12101/8"}));
}

// With the check on, the printed demo orders are refused by their numbers; the
// completed one only while completed orders are checked too.
TEST_F(WaybillMarksOnServer, PrintedDemoOrdersAreRefusedTwice) {
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='trade_bPreventPrintTwice'");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"存在已打印的物流单,请确认后重新打印!");
  EXPECT_NE(Print({12100, 12103, 12104}, L"PDF"), 1);
  ASSERT_EQ(reports_.size(), 1u);
  std::set<std::wstring> rows(reports_[0].Rows.begin(), reports_[0].Rows.end());
  EXPECT_EQ(rows, (std::set<std::wstring>{L"QVE202612103***物流单已打印,请确认!", L"QVE202612104***物流单已打印,请确认!"}));
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_EQ(NewLogs(), "0");
}

}  // namespace
}  // namespace qvtest
