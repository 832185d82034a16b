// Waybills of the demo couriers printed on the private MariaDB through a real CUPS
// server to a CUPS-PDF queue set up as a user sets one up, and read back from the PDF
// the queue wrote (not the program's own job file): each courier's layout prints its
// order's receiver, phone, address and goods as stored, and its waybill number as
// text; the PDF keeps its fonts. A layout that prints nothing is refused before
// anything reaches the queue, and the order stays unprinted. Orders, their log lines
// and the status reports are put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/win/cups_printers.h"
#include "platform/win/printer.h"
#include "printing/waybill/trade_express_window.h"
#include "support/cups_server.h"
#include "support/print_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// One order of every demo courier (shops of ordinary platforms, a receiver given),
// and the named templates in use.
constexpr const char* kCouriers =
    "SELECT CONCAT(t.LogisticID, ':0:', MIN(t.TradeID)) FROM g_trade_tradelist t "
    "JOIN g_cfg_logisticlist l ON l.LogisticID=t.LogisticID LEFT JOIN g_cfg_shoplist s ON s.ShopID=t.ShopID "
    "WHERE IFNULL(s.ShopType, 0) NOT IN (7, 15) AND t.SndTo<>'' AND l.bBlockUp=0 GROUP BY t.LogisticID "
    "UNION ALL SELECT CONCAT(m.LogisticID, ':', m.TemplateID, ':', MIN(t.TradeID)) FROM g_cfg_logistictemplate m "
    "JOIN g_trade_tradelist t ON t.LogisticID=m.LogisticID LEFT JOIN g_cfg_shoplist s ON s.ShopID=t.ShopID "
    "WHERE m.bBlockUp=0 AND IFNULL(s.ShopType, 0) NOT IN (7, 15) AND t.SndTo<>'' GROUP BY m.TemplateID";

class WaybillQueueOnServer : public PickerOnServer {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<CupsServer>("QvPDF"); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    PickerOnServer::SetUp();
    ASSERT_TRUE(server_ && server_->ok()) << (server_ ? server_->why() : "no server");
    cups_ = std::make_unique<win::CupsPrinterService>(win::MakeLibCupsApi());
    previous_ = win::SetPrinterService(cups_.get());
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    lastCmd_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
    ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_waybill_queue_backup");
    ExecuteWithValues(s_, "CREATE TABLE qv_waybill_queue_backup AS SELECT * FROM g_trade_tradelist");
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist t JOIN qv_waybill_queue_backup b ON b.TradeID=t.TradeID "
                          "SET t.bPrintExpress=b.bPrintExpress, t.PrintBatchNO=b.PrintBatchNO, "
                          "t.PrinterID=b.PrinterID, t.PrinterName=b.PrinterName, t.PrinterTime=b.PrinterTime, "
                          "t.PrintOrder=b.PrintOrder");
    ExecuteWithValues(s_, "DROP TABLE qv_waybill_queue_backup");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_);
    PickerOnServer::TearDown();
  }

  // Opens the print window for the order, picks the queue and presses 打印; the
  // window's result, its print rows and what its preview showed as text.
  int Print(int logisticId, int templateId, int tradeId, std::vector<json::value>* rows = nullptr,
            std::wstring* preview = nullptr) {
    WaybillPrintParams params;
    params.LogisticID = logisticId;
    params.TemplateID = templateId;
    params.TradeIDs = {tradeId};
    return Run("TradeExpressWindow", &params, [&](htmlayout::CCoolWindow* w) {
      if (auto* win = dynamic_cast<CTradeExpressWindow*>(w); win && rows) *rows = win->OrderRows();
      if (preview) *preview = Find(w, L"#panel").text();
      SetCtrlText(w, L"#sel_printer_setting", W(server_->queue()));
      in::Click(Find(w, L"#btn_print"));
    });
  }

  static std::wstring W(const std::string& s) { return qv::Utf8ToWide(s); }
  static std::string Text(const json::value& row, const char* name) {
    const json::value v = GetJsonRowField(name, row);
    return v.is_string() ? qv::WideToUtf8(v.get_chars()) : std::string();
  }
  // The page's text as it reads, lines joined: a field wrapped in its box reads whole,
  // while digits set apart still show their gaps.
  static std::string QueueText(const std::filesystem::path& pdf) {
    std::string text = printtest::Shell("pdftotext -raw " + printtest::Quote(pdf.string()) + " -");
    std::string joined;
    for (char c : text)
      if (c != '\n' && c != '\f') joined += c;
    return joined;
  }
  static int Fonts(const std::filesystem::path& pdf) {
    const std::string list = printtest::Shell("pdffonts " + printtest::Quote(pdf.string()));
    int lines = 0;
    for (char c : list) lines += c == '\n';
    return lines - 2;  // the header and its rule
  }
  // Whether the layout the window printed shows `field` as text (not as a barcode).
  std::string Layout(int logisticId, int templateId) {
    return templateId > 0
               ? Column("SELECT BillData FROM g_cfg_logistictemplate WHERE TemplateID=" + std::to_string(templateId)).at(0)
               : Column("SELECT BillData FROM g_cfg_logisticlist WHERE LogisticID=" + std::to_string(logisticId)).at(0);
  }
  static bool ShowsAsText(const std::string& layout, const std::string& field) {
    bool ok = false;
    const json::value t = json::value::parse_json(layout, &ok);
    const json::value sprites = t.get_item("sprites");
    for (int i = 0; ok && sprites.is_array() && i < sprites.length(); ++i) {
      const json::value s = sprites.get_item(i);
      const json::value barcode = s.get_item("barcode");
      if (s.get_item("field").to_string() == W(field) && !(barcode.is_int() && barcode.get(0) != 0)) return true;
    }
    return false;
  }

  static inline std::unique_ptr<CupsServer> server_;
  std::unique_ptr<win::CupsPrinterService> cups_;
  win::PrinterService* previous_ = nullptr;
  std::string lastLog_, lastCmd_;
};

TEST_F(WaybillQueueOnServer, EveryDemoCourierPrintsItsOrdersWaybillOnThePdfQueue) {
  const std::vector<std::string> couriers = Column(kCouriers);
  ASSERT_GE(couriers.size(), 15u);
  size_t pdfs = server_->Pdfs().size();
  for (const std::string& c : couriers) {
    SCOPED_TRACE(c);
    const int logisticId = std::stoi(c);
    const int templateId = std::stoi(c.substr(c.find(':') + 1));
    const int tradeId = std::stoi(c.substr(c.rfind(':') + 1));
    std::vector<json::value> rows;
    ASSERT_EQ(Print(logisticId, templateId, tradeId, &rows), 1);
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::filesystem::path> out = server_->WaitForPdfs(++pdfs);
    ASSERT_EQ(out.size(), pdfs) << server_->Log();
    const std::string text = QueueText(out.back());
    const std::string layout = Layout(logisticId, templateId);
    for (const char* field : {"SndTo", "Tel", "CusArea", "Town", "Adr", "PostID"}) {
      const std::string stored = Text(rows[0], field);
      if (stored.empty() || !ShowsAsText(layout, field)) continue;
      EXPECT_NE(text.find(stored), std::string::npos) << field << " " << stored << "\n" << text;
    }
    for (const char* field : {"SndTo", "CusArea", "Town", "Adr"})
      EXPECT_TRUE(ShowsAsText(layout, field)) << field << ": the receiver's whole address on every courier's waybill";
    // the first goods line's name
    const std::string goods = Text(rows[0], "GoodsInfo");
    if (!goods.empty() && ShowsAsText(layout, "GoodsInfo")) {
      const std::string name = goods.substr(0, goods.find(' '));
      EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    }
    EXPECT_GE(Fonts(out.back()), 1) << "the queue's PDF keeps its fonts";
    EXPECT_EQ(Column("SELECT bPrintExpress FROM g_trade_tradelist WHERE TradeID=" + std::to_string(tradeId)).at(0),
              "1");
  }
}

// The designer's demo couriers, which no demo order ships with: an order of three
// 纯棉T恤 printed on each reads its waybill number as text beside the barcode, its goods
// as name " x " count and its address.
TEST_F(WaybillQueueOnServer, TheDesignersDemoCouriersPrintTheNumberTheGoodsAndTheAddress) {
  size_t pdfs = server_->Pdfs().size();
  for (int logisticId : {12150, 12152}) {
    SCOPED_TRACE(logisticId);
    ASSERT_EQ(Print(logisticId, 0, 75006), 1);
    const std::vector<std::filesystem::path> out = server_->WaitForPdfs(++pdfs);
    ASSERT_EQ(out.size(), pdfs) << server_->Log();
    const std::string text = QueueText(out.back());
    for (const char* want : {"陈雨", "浙江省杭州市", "滨江区", "江南大道750号", "YT7500000006", "纯棉T恤 x 3"})
      EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_NE(printtest::PdfBarcodes(out.back()).find("CODE-128:YT7500000006"), std::string::npos);
  }
}

// 货品见附页 on the demo courier's waybills: printed with the goods that go on to an
// add-on page (seven lines), never on a waybill whose goods fit (one line), nor on the
// company's template that has no add-on page.
TEST_F(WaybillQueueOnServer, TheGoodsGoOnNoteComesOnlyWithGoodsThatGoOn) {
  const struct {
    int templateId, tradeId;
    bool note;
  } cases[] = {{0, 12003, true}, {0, 12002, false}, {12000, 12003, false}};
  size_t pdfs = server_->Pdfs().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.templateId) + ":" + std::to_string(c.tradeId));
    ASSERT_EQ(Print(12000, c.templateId, c.tradeId), 1);
    const std::vector<std::filesystem::path> out = server_->WaitForPdfs(++pdfs);
    ASSERT_EQ(out.size(), pdfs) << server_->Log();
    const std::string text = QueueText(out.back());
    EXPECT_EQ(text.find("货品见附页") != std::string::npos, c.note) << text;
  }
}

// The layouts the demo once had for 顺丰速运: no sprites, or one of a column the print
// data does not give. The preview tells so in place of a blank waybill, neither reaches
// the queue, and the order stays unprinted; its own layout then prints it.
TEST_F(WaybillQueueOnServer, ALayoutThatPrintsNothingIsRefusedAndTheOrderStaysUnprinted) {
  const std::string kept = Layout(1, 0);
  struct Restore {
    soci::session& s;
    std::string layout;
    ~Restore() { ExecuteWithValues(s, "UPDATE g_cfg_logisticlist SET BillData=? WHERE LogisticID=1", {db::SqlValue(layout)}); }
  } restore{s_, kept};
  const int completed = server_->CompletedJobs(server_->queue());
  for (const char* layout :
       {R"({"width":100,"height":150,"sprites":[]})",
        R"({"width":100,"height":150,"sprites":[{"left":0.05,"top":0.1,"width":0.4,"height":0.05,)"
        R"("field":"ReceiverName","desc":"收件人"}]})"}) {
    SCOPED_TRACE(layout);
    ExecuteWithValues(s_, "UPDATE g_cfg_logisticlist SET BillData=? WHERE LogisticID=1", {db::SqlValue(std::string(layout))});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"模板没有可打印的内容");
    std::wstring preview;
    EXPECT_NE(Print(1, 0, 13007, nullptr, &preview), 1);
    EXPECT_EQ(preview, L"模板没有可打印的内容") << "the preview tells it before 打印 does";
    EXPECT_EQ(Column("SELECT bPrintExpress FROM g_trade_tradelist WHERE TradeID=13007").at(0), "0");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE RecID > " + lastLog_).at(0), "0");
  }
  EXPECT_EQ(server_->CompletedJobs(server_->queue()), completed);

  ExecuteWithValues(s_, "UPDATE g_cfg_logisticlist SET BillData=? WHERE LogisticID=1", {db::SqlValue(kept)});
  const size_t before = server_->Pdfs().size();
  std::wstring preview;
  ASSERT_EQ(Print(1, 0, 13007, nullptr, &preview), 1);
  EXPECT_EQ(preview.find(L"模板没有可打印的内容"), std::wstring::npos);
  const std::vector<std::filesystem::path> out = server_->WaitForPdfs(before + 1);
  ASSERT_EQ(out.size(), before + 1) << server_->Log();
  const std::string text = QueueText(out.back());
  for (const char* want : {"顺丰速运", "林晓", "13913000000", "浙江省杭州市", "西湖区", "文三路130号", "纯棉T恤", "YT1300000007", "QVCK13007"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_NE(printtest::PdfBarcodes(out.back()).find("CODE-128:YT1300000007"), std::string::npos)
      << "the number's barcode reads";
  EXPECT_EQ(Column("SELECT bPrintExpress FROM g_trade_tradelist WHERE TradeID=13007").at(0), "1");
}

}  // namespace
}  // namespace qvtest
