// The component batch print window on the private MariaDB with the demo data: three
// Cainiao orders printed through a loopback stand-in of the print component that
// answers "success"; the orders carry the component's task id as their batch and the
// log the component's wording. Orders and log are put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "printing/print_component/component_print_window.h"
#include "services/basic_tools/sys_config.h"
#include "services/print_component/component_documents.h"
#include "services/print_component/printer_manager.h"
#include "tests/support/push_test_server.h"
#include "tests/support/ws_test_peer.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

constexpr const char* kComponentOrders = "12251,12252,12253";

class ComponentPrintOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_component_print_backup");
    ExecuteWithValues(s_, std::string("CREATE TABLE qv_component_print_backup AS SELECT * FROM g_trade_tradelist "
                                      "WHERE TradeID IN (") + kComponentOrders + ")");
    win::FakePrinterService::Printer p;
    p.name = L"演示热敏打印机";
    printers_.AddPrinter(p);
    previousPrinters_ = win::SetPrinterService(&printers_);
    PrinterManager::ResetForTest();
    PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, peer_.port());
    peer_.SetScript([](const std::string& frame) {
      const json::value task = json::value::parse_json(frame);
      json::value r = json::value::make_map();
      r.set_item("requestID", task.get_item("requestID"));
      r.set_item("taskID", task.get_item("task").get_item("taskID"));
      r.set_item("status", json::value("success"));
      return std::vector<std::string>{r.to_utf8(json::CVT_JSON_LITERAL)};
    });
  }
  void TearDown() override {
    PrinterManager::ResetForTest();
    win::SetPrinterService(previousPrinters_);
    ExecuteWithValues(s_, std::string("DELETE FROM g_trade_tradelist WHERE TradeID IN (") + kComponentOrders + ")");
    ExecuteWithValues(s_, "INSERT INTO g_trade_tradelist SELECT * FROM qv_component_print_backup");
    ExecuteWithValues(s_, "DROP TABLE qv_component_print_backup");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    PickerOnServer::TearDown();
  }

  WsTestPeer peer_;
  win::FakePrinterService printers_;
  win::PrinterService* previousPrinters_ = nullptr;
  std::string lastLog_;
};

TEST_F(ComponentPrintOnServer, ThreeDemoOrdersPrintedThroughTheComponentAreMarkedWithItsTaskId) {
  ComponentPrintRequest request;
  request.LogisticID = 12251;
  request.TradeIDs = {12251, 12252, 12253};
  std::string taskId;
  const int result = Run("CaiNiaoPrintWindow", &request, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(w->root().select_all(L"#tradelist > tr[rec_id]").size(), 3u);
    EXPECT_EQ(GetCtrlText(w, L"#total_count"), L"3");
    EXPECT_TRUE(w->root().find_first(L"#sel_template popup option[value=\"12251\"]"))
        << "the company's template is offered";
    SetCtrlText(w, L"#sel_template", L"12251");
    SetCtrlText(w, L"#sel_printer", L"演示热敏打印机");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"打印成功！可在菜鸟打印组件中查看打印详情！");
    const win::HWND h = w->hwnd();
    in::Click(w->root().find_first(L"#btn_print"));
    qvview::Pump();
    ASSERT_TRUE(peer_.WaitForFrames(0, 1));
    const json::value sent = json::value::parse_json(peer_.Frames(0)[0]);
    taskId = qv::WideToUtf8(sent.get_item("task").get_item("taskID").get_chars());
    const json::value docs = sent.get_item("task").get_item("documents");
    EXPECT_EQ(docs.length(), 3);
    EXPECT_EQ(docs.get_item(0).get_item("contents").get_item(0).get_item("encryptedData").get_chars(),
              L"CN-ENC-12251");
    EXPECT_EQ(docs.get_item(2).get_item("contents").get_item(1).get_item("data").get_item("order_seq").get(0), 3);
    EXPECT_TRUE(PumpUntil([&] { return !win::IsWindow(h) || w->ModalResult == 1; }));
    // The wait above took the loop's wake-up message: the run ends on the next one.
    win::PostMessageW(h, win::WM_NULL, 0, 0);
  });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(taskId.size(), 18u);
  EXPECT_EQ(Column(std::string("SELECT CONCAT(TradeID, ':', PrintBatchNO, ':', bPrintExpress) FROM g_trade_tradelist "
                               "WHERE TradeID IN (") + kComponentOrders + ") ORDER BY TradeID"),
            (std::vector<std::string>{"12251:" + taskId + ":1", "12252:" + taskId + ":1", "12253:" + taskId + ":1"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE RecID > " + lastLog_ + " AND TradeID=12252"),
            (std::vector<std::string>{"使用菜鸟组件打印物流单:菜鸟中通一联单, 批次：" + taskId + " 打印序：0"}));
}

// Demo order 12258 holds one combination pack of goods 31 (one SKU 1, two SKU 4): the
// waybill's goods are the pack itself when the express prints packs whole, else its
// two lines, through the server's goods procedures and the demo's goods sort.
TEST_F(ComponentPrintOnServer, TheDemoPackOrderNamesThePackOrItsLinesByTheFitGoodsSetting) {
  const std::string before = BasicTools::GetSysConfig("trade_print_bprint_fitgoods_info_express");
  struct Restore {
    std::string value;
    ~Restore() { BasicTools::SetSysConfig("trade_print_bprint_fitgoods_info_express", value); }
  } restore{before};
  // The lines' order follows the goods sort setting (by position, where the two SKUs
  // may tie): only which lines and counts are compared.
  struct Case {
    const char* fitGoods;
    std::vector<std::wstring> names;   // sorted
    std::vector<std::wstring> simple;  // "name count" of each line of the simple list
  };
  const Case cases[] = {
      {"1", {L"T恤卫衣套装"}, {L"T恤卫衣套装 1"}},
      {"0", {L"纯棉T恤", L"连帽卫衣"}, {L"纯棉T恤 1", L"连帽卫衣 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fitGoods);
    BasicTools::SetSysConfig("trade_print_bprint_fitgoods_info_express", c.fitGoods);
    PrintComponent::DocumentRequest dr;
    dr.LogisticID = 12251;
    dr.TradeIDs = {12258};
    dr.TemplateID = 12251;
    dr.taskId = "100000000000012258";
    const json::value docs = PrintComponent::BuildComponentPrintDocuments(dr);
    ASSERT_EQ(docs.length(), 1);
    const json::value contents = docs.get_item(0).get_item("contents");
    EXPECT_EQ(contents.get_item(0).get_item("encryptedData").get_chars(), L"CN-ENC-12258");
    const json::value data = contents.get_item(1).get_item("data");
    const json::value detail = data.get_item("goods").get_item("detail");
    std::vector<std::wstring> names;
    for (int i = 0; i < detail.length(); ++i) names.push_back(detail.get_item(i).get_item("goods_name").get_chars());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
    // "seq name count ;" per line
    const std::wstring list = data.get_item("simple_goods_detail_list").get_chars();
    std::vector<std::wstring> simple;
    for (std::size_t at = 0, end; (end = list.find(L" ;", at)) != std::wstring::npos; at = end + 2) {
      const std::wstring line = list.substr(at, end - at);
      simple.push_back(line.substr(line.find(L' ') + 1));
    }
    std::sort(simple.begin(), simple.end());
    EXPECT_EQ(simple, c.simple) << qv::WideToUtf8(list);
  }
}

}  // namespace
}  // namespace qvtest
