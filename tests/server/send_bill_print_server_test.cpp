// Delivery notes printed from the print centre on the private MariaDB with the demo
// orders 9301-9303 and the preview off: the PDF holds every note, the orders carry
// one new batch number and a log line each, and a cancelled printer choice writes
// nothing. Selections of 2,000 and 5,000 copies of 9301 print and are marked whole, and
// a run whose database stops after its first job leaves marked what was printed. The
// orders are put back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/sendbill_print/send_bill_data.h"
#include "db/sql/id_parts.h"
#include "services/sendbill_print/send_bill_print.h"
#include "support/test_db.h"
#include "platform/win/printer.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const char* kSendOrders = "9301,9302,9303";
// A named template over the statement's own columns (the demo default shows others).
constexpr const char* kOrderTemplate =
    R"({"width":"210","height":"140","title":{"rows":[{"fields":[{"field":"StaticText","name":"发货单"},)"
    R"({"field":"TradeNO","name":"订单编号"}]}]},"header":{"rows":[{"fields":[{"field":"SndTo","name":"收货人"},)"
    R"({"field":"CHARGETYPE","name":"付款方式"},{"field":"CODMONEY","name":"代收"}]},{"field":"Remark","name":"备注"}]},)"
    R"("table":{"rows":[{"field":"TradeGoodsNO","name":"货品编号"},{"field":"TradeGoodsName","name":"货品名称"},)"
    R"({"field":"SellCount","name":"数量"}]},"footer":{"rows":[{"fields":[{"field":"PrintOrder","name":"序号"}]}]}})";

class SendBillOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    lastCmd_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
    ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_send_bill_backup");
    ExecuteWithValues(s_, std::string("CREATE TABLE qv_send_bill_backup AS SELECT * FROM g_trade_tradelist "
                                      "WHERE TradeID IN (") + kSendOrders + ")");
    Put("trade_bPrintSendBillPreview", "0");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sendbilltemplate WHERE TemplateID=9301");
    ExecuteWithValues(s_, "INSERT INTO g_cfg_sendbilltemplate(TemplateID, TemplateName, bBlockUp, BillData) "
                          "VALUES(9301, 'QV发货单', 0, ?)", {kOrderTemplate});
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    previous_ = win::SetPrinterService(service_.get());
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    ExecuteWithValues(s_, std::string("DELETE FROM g_trade_tradelist WHERE TradeID IN (") + kSendOrders + ")");
    ExecuteWithValues(s_, "INSERT INTO g_trade_tradelist SELECT * FROM qv_send_bill_backup");
    ExecuteWithValues(s_, "DROP TABLE qv_send_bill_backup");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_);
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sendbilltemplate WHERE TemplateID=9301");
    PickerOnServer::TearDown();
  }
  static void Put(const std::string& key, const std::string& value) {
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // The demo batch in the print centre, all three checked.
  static void ShowAndCheck(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(14)));
    in::TypeText(Find(w, L"#t_search_keyword"), L"QVSEND77");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    const element list = Find(w, L"#trade_list");
    ASSERT_EQ(Ids(list).size(), 3u);
    for (int id : Ids(list)) Row(list, id).set_state(htmlayout::STATE_CHECKED);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sendbill_template"), json::value(9301)));
  }
  std::vector<std::string> Marks() {
    return Column(std::string("SELECT CONCAT(TradeID, ':', IFNULL(bPrintSndBill, 0), ':', IFNULL(PrintBatchNO, ''))"
                              " FROM g_trade_tradelist WHERE TradeID IN (") + kSendOrders + ") ORDER BY TradeID");
  }

  std::string lastLog_, lastCmd_;
  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(SendBillOnServer, ThePrintCentrePrintsAndMarksTheDemoOrders) {
  Put("show_printer_dlg", "0");
  std::vector<int> shown;
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAndCheck(w);
    shown = Ids(Find(w, L"#trade_list"));
    in::Click(Find(w, L"#btn_print_sendbill"));
    qvview::Pump();
    for (int id : shown) {
      const element row = Row(Find(w, L"#trade_list"), id);
      EXPECT_TRUE(row.has_attribute(L"hidden")) << id;
      EXPECT_EQ(row.get_attribute(L"data-bPrintSndBill", L""), L"1");
    }
  });
  ASSERT_EQ(service_->Jobs().size(), 1u);
  const std::string pdf = service_->PathOf(service_->Jobs()[0].id);
  EXPECT_EQ(printtest::PdfPages(pdf), 3);
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(pdf) + " -");
  for (const char* piece : {"QVS202609301", "QVS202609302", "QVS202609303", "林晓", "货到付款", "￥258.90",
                            "银行收款", "纯棉T恤", "易碎轻放"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  // the escaped line break of the remark is no text of its own
  EXPECT_EQ(text.find("\\r\\n"), std::string::npos);

  const std::vector<std::string> marks = Marks();
  std::set<std::string> batches;
  for (const std::string& m : marks) {
    EXPECT_EQ(m.substr(5, 2), "1:") << m;
    batches.insert(m.substr(7));
  }
  ASSERT_EQ(batches.size(), 1u);
  const std::string batch = *batches.begin();
  EXPECT_EQ(batch.rfind("PC", 0), 0u);
  EXPECT_EQ(batch.size(), 16u);
  std::vector<std::string> logs;
  for (std::size_t i = 0; i < shown.size(); ++i)
    logs.push_back(std::to_string(shown[i]) + ":1:打印发货单 批次：" + batch + " 打印序：" + std::to_string(i + 1));
  std::sort(logs.begin(), logs.end());
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', OperatorID, ':', LogDetail) FROM g_trade_log WHERE RecID > " +
                   lastLog_ + " AND LogDetail LIKE '打印发货单%' ORDER BY TradeID"),
            logs);
  std::string ids;
  for (int id : shown) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  EXPECT_EQ(Column("SELECT JSON_UNQUOTE(JSON_EXTRACT(Args, '$[0]')) FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_ +
                   " AND Method='SP_TRADE_TOPSTATUS'"),
            (std::vector<std::string>{ids}));
}

// With sorting bills the run stores its collect number while loading; the sorting
// bill prints behind the notes and logs only once the printer took the job.
TEST_F(SendBillOnServer, SortingBillsPrintBehindTheNotes) {
  Put("show_printer_dlg", "0");
  Put("trade_bSynSendBillAndCollect", "1");
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAndCheck(w);
    in::Click(Find(w, L"#btn_print_sendbill"));
    qvview::Pump();
  });
  ASSERT_EQ(service_->Jobs().size(), 1u);
  const std::string pdf = service_->PathOf(service_->Jobs()[0].id);
  EXPECT_GE(printtest::PdfPages(pdf), 4);
  const std::vector<std::string> numbers =
      Column(std::string("SELECT DISTINCT PrintCollectNO FROM g_trade_tradelist WHERE TradeID IN (") + kSendOrders + ")");
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_FALSE(numbers[0].empty());
  EXPECT_NE(printtest::Shell("pdftotext " + printtest::Quote(pdf) + " -").find(numbers[0]), std::string::npos);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE RecID > " + lastLog_ + " AND LogDetail = '打印分拣单，分拣单号：" +
                   numbers[0] + "'"),
            (std::vector<std::string>{"3"}));
}

// Upper-cased names of a row's members (lookups by name fold the case).
std::set<std::string> Names(const json::value& row) {
  std::set<std::string> out;
  for (int i = 0; i < row.length(); ++i) {
    std::string name = qv::WideToUtf8(row.key(i).get_chars());
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.insert(name);
  }
  return out;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The fields a stored template names: those of the blocks and those of the goods table.
void TemplateFields(const json::value& tpl, std::set<std::string>& blocks, std::set<std::string>& goods) {
  auto add = [](const json::value& f, std::set<std::string>& to) {
    const json::value name = f.get_item("field");
    if (name.is_string() && !name.get_chars().empty()) to.insert(Upper(qv::WideToUtf8(name.get_chars())));
  };
  for (const char* part : {"title", "header", "footer"}) {
    const json::value rows = tpl.get_item(part).get_item("rows");
    for (int i = 0; i < rows.length(); ++i) {
      const json::value row = rows.get_item(i);
      const json::value fields = row.get_item("fields");
      if (fields.is_array())
        for (int j = 0; j < fields.length(); ++j) add(fields.get_item(j), blocks);
      else
        add(row, blocks);
    }
  }
  const json::value cols = tpl.get_item("table").get_item("rows");
  for (int i = 0; i < cols.length(); ++i) add(cols.get_item(i), goods);
}

// The designer offers and the demo templates name only what the note's data gives
// (the kinds drawn without data aside); a field outside it would print empty.
TEST_F(SendBillOnServer, TheDesignerAndTheDemoTemplatesNameOnlyTheDataFields) {
  SendBillData data;
  ASSERT_TRUE(LoadSendBillData({9301}, data));
  const std::set<std::string> trade = Names(data.TradeRows.at(9301));
  std::set<std::string> goods = Names(data.GoodsByTrade.at(9301).front());
  goods.insert("PICNAME");  // a picture column, filled from the line's picture name
  const std::set<std::string> drawn = {"STATICTEXT", "STATICPICTURE"};

  std::ifstream page(std::string(QV_SOURCE_DIR) + "/resources/setting/design_setting/sendbill_design.html");
  std::stringstream html;
  html << page.rdbuf();
  const std::string text = html.str();
  ASSERT_FALSE(text.empty());
  const std::regex attr("\\b(field|col)=\"([A-Za-z0-9_]+)\"");
  int offered = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), attr); it != std::sregex_iterator(); ++it) {
    const std::string name = Upper((*it)[2]);
    if (drawn.count(name)) continue;
    ++offered;
    const std::set<std::string>& from = (*it)[1] == "col" ? goods : trade;
    EXPECT_TRUE(from.count(name)) << (*it)[1] << "=" << (*it)[2];
  }
  EXPECT_GT(offered, 50);

  std::vector<std::string> stored = Column("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_SendBillTemplate'");
  for (const std::string& t : Column("SELECT BillData FROM g_cfg_sendbilltemplate WHERE TemplateID IN (1, 2)"))
    stored.push_back(t);
  ASSERT_EQ(stored.size(), 3u);
  for (const std::string& t : stored) {
    bool ok = false;
    std::set<std::string> blockFields, goodsFields;
    TemplateFields(json::value::parse_json(t, &ok), blockFields, goodsFields);
    ASSERT_TRUE(ok) << t;
    for (const std::string& f : blockFields)
      if (!drawn.count(f)) {
        EXPECT_TRUE(trade.count(f)) << f << " in " << t;
      }
    for (const std::string& f : goodsFields) EXPECT_TRUE(goods.count(f)) << f << " in " << t;
  }
}

// Demo order 9301 printed with the demo's default template: the receiver, the address
// and every goods line are on the page, the text clear of the printable area's edge.
TEST_F(SendBillOnServer, TheDefaultTemplatePrintsTheOrdersData) {
  Put("show_printer_dlg", "0");
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAndCheck(w);
    const element list = Find(w, L"#trade_list");
    for (int id : Ids(list))
      if (id != 9301) Row(list, id).set_state(0, htmlayout::STATE_CHECKED);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sendbill_template"), json::value(-1)));
    in::Click(Find(w, L"#btn_print_sendbill"));
    qvview::Pump();
  });
  ASSERT_EQ(service_->Jobs().size(), 1u);
  const std::string pdf = service_->PathOf(service_->Jobs()[0].id);
  EXPECT_EQ(printtest::PdfPages(pdf), 1);
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(pdf) + " -");
  for (const char* piece : {"林晓", "13912349301", "浙江省杭州市西湖区文三路9301号", "QV0001", "纯棉T恤", "QV0003", "牛仔裤"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  EXPECT_EQ(text.find("QVS202609302"), std::string::npos);
  EXPECT_EQ(Marks()[0].substr(0, 7), "9301:1:");

  const std::string boxes = printtest::Shell("pdftotext -bbox " + printtest::Quote(pdf) + " -");
  const std::regex word("<word xMin=\"([0-9.]+)\"");
  double left = 1e9;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
    left = std::min(left, std::stod((*it)[1]));
  EXPECT_GE(left, 6 * 72 / 25.4) << boxes;  // points: past the printer's unprintable 4.2 mm
}

TEST_F(SendBillOnServer, ACancelledPrinterChoiceWritesNothing) {
  StandInWindows standIns;
  standIns.Register("select_printer", 0);
  const std::vector<std::string> before = Marks();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"打印机设置错误");
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAndCheck(w);
    in::Click(Find(w, L"#btn_print_sendbill"));
    qvview::Pump();
    for (int id : Ids(Find(w, L"#trade_list")))
      EXPECT_FALSE(Row(Find(w, L"#trade_list"), id).has_attribute(L"hidden")) << id;
  });
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_EQ(Marks(), before);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE RecID > " + lastLog_ + " AND LogDetail LIKE '打印发货单%'"),
            (std::vector<std::string>{"0"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_), (std::vector<std::string>{"0"}));
}

// A selection far larger than one reply takes: copies of demo order 9301, each with a
// long remark and its goods lines three times, numbered from kFirstCopy (2,000 of them
// answer some 4 MB of order rows and 3 MB of goods lines). Removed again by the case.
constexpr int kFirstCopy = 8100001;

class SendBillBatchOnServer : public SendBillOnServer {
 protected:
  void TearDown() override {
    try {
      Drop();
    } catch (const std::exception&) {
    }
    SendBillOnServer::TearDown();
  }
  // `remark`: the long remark; without it the goods lines alone pass one reply.
  std::vector<int> Copies(int n, const std::string& batch = "", bool remark = true) {
    Drop();
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE IF EXISTS qv_big");
    ExecuteWithValues(s_, "SET SESSION max_recursive_iterations = 100000");
    ExecuteWithValues(s_, "CREATE TEMPORARY TABLE qv_big AS WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 "
                          "FROM n WHERE i < " + std::to_string(n - 1) + ") SELECT t.*, n.i AS qv_i FROM "
                          "g_trade_tradelist t JOIN n WHERE t.TradeID = 9301");
    ExecuteWithValues(s_, "UPDATE qv_big SET TradeID = " + std::to_string(kFirstCopy) + " + qv_i, TradeNO = "
                          "CONCAT('QVBIG', " + std::to_string(kFirstCopy) + " + qv_i), bPrintSndBill = 0, "
                          "PrintBatchNO = '" + batch + "'" +
                              (remark ? ", Remark = CONCAT(qv_i, REPEAT('请用顺丰发货，外包装不要写货品名称。', 25))" : ""));
    ExecuteWithValues(s_, "ALTER TABLE qv_big DROP COLUMN qv_i");
    ExecuteWithValues(s_, "INSERT INTO g_trade_tradelist SELECT * FROM qv_big");
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE qv_big");
    ExecuteWithValues(s_, "INSERT INTO g_trade_goodslist (GoodsID, SpecID, SplitFitID, TradeID, DiscountMoney, "
                          "PlatGoodsName, PlatSpecName, Remark, SellCount, SellPrice, TradeGoodsName, TradeGoodsNO, "
                          "TradeSpecCode, TradeSpecName) SELECT g.GoodsID, g.SpecID, g.SplitFitID, t.TradeID, "
                          "g.DiscountMoney, g.PlatGoodsName, g.PlatSpecName, g.Remark, g.SellCount, g.SellPrice, "
                          "g.TradeGoodsName, g.TradeGoodsNO, g.TradeSpecCode, g.TradeSpecName FROM g_trade_tradelist t "
                          "JOIN g_trade_goodslist g ON g.TradeID = 9301 JOIN (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k "
                          "WHERE t.TradeID >= " +
                              std::to_string(kFirstCopy));
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(kFirstCopy + i);
    return ids;
  }
  void Drop() {
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE TradeID >= " + std::to_string(kFirstCopy));
    ExecuteWithValues(s_, "DELETE FROM g_trade_tradelist WHERE TradeID >= " + std::to_string(kFirstCopy));
  }
  // "<marked orders>:<distinct batch numbers>" of the copies.
  std::string CopyMarks() {
    return Column("SELECT CONCAT(SUM(bPrintSndBill = 1 AND PrintBatchNO LIKE 'PC%'), ':', COUNT(DISTINCT "
                  "IF(bPrintSndBill = 1, PrintBatchNO, NULL))) FROM g_trade_tradelist WHERE TradeID >= " +
                  std::to_string(kFirstCopy))
        .at(0);
  }
  std::string CopyLogs() {
    return Column("SELECT COUNT(*) FROM g_trade_log WHERE RecID > " + lastLog_ + " AND TradeID >= " +
                  std::to_string(kFirstCopy) + " AND LogDetail LIKE '打印发货单 批次：PC%'")
        .at(0);
  }
  int PrintedPages() const {
    int pages = 0;
    for (const auto& job : service_->Jobs()) pages += job.pages;
    return pages;
  }
};

// 2,000 and 5,000 orders at once: every note prints, every order is marked with the
// run's one batch number and logged once, and the session serves the next statement.
// Before, the goods lines of the whole selection came as one reply past the frame: the
// loader failed without naming why and the session was left closed.
TEST_F(SendBillBatchOnServer, ASelectionOfAnySizePrintsAndMarksEveryOrder) {
  Put("show_printer_dlg", "0");
  for (int n : {2000, 5000}) {
    SCOPED_TRACE(n);
    const std::size_t jobsBefore = service_->Jobs().size();
    std::vector<int> ids = Copies(n);
    std::vector<int> printed;
    EXPECT_TRUE(PrintSendBills(element(), nullptr, ids, false, 9301, &printed));
    EXPECT_EQ(printed, ids);
    int pages = 0;
    for (std::size_t j = jobsBefore; j < service_->Jobs().size(); ++j) pages += service_->Jobs()[j].pages;
    EXPECT_EQ(pages, n);
    EXPECT_EQ(CopyMarks(), std::to_string(n) + ":1");
    EXPECT_EQ(CopyLogs(), std::to_string(n));
    // the run's numbering is stored for every order, print orders 1..n
    EXPECT_EQ(Column("SELECT CONCAT(COUNT(DISTINCT PrintOrder), ':', MIN(PrintOrder), ':', MAX(PrintOrder)) FROM "
                     "g_trade_tradelist WHERE TradeID >= " + std::to_string(kFirstCopy)),
              (std::vector<std::string>{std::to_string(n) + ":1:" + std::to_string(n)}));
    EXPECT_EQ(Column("SELECT 1"), (std::vector<std::string>{"1"}));
    Drop();
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
  }
}

// The print centre with 2,000 of them found on one page and ticked: the send-bill
// button prints them all and takes every printed row out of the list.
TEST_F(SendBillBatchOnServer, ThePrintCentrePrintsTwoThousandTickedOrders) {
  Put("show_printer_dlg", "0");
  const std::vector<int> copies = Copies(2000, "QVSEND77", false);
  std::size_t ticked = 0, hidden = 0;
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(14)));
    in::TypeText(Find(w, L"#t_search_keyword"), L"QVSEND77");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    const element list = Find(w, L"#trade_list");
    for (int id : Ids(list))
      if (id >= kFirstCopy) {
        Row(list, id).set_state(htmlayout::STATE_CHECKED);
        ++ticked;
      }
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sendbill_template"), json::value(9301)));
    in::Click(Find(w, L"#btn_print_sendbill"));
    qvview::Pump();
    for (int id : copies)
      if (element row = Row(Find(w, L"#trade_list"), id); row && row.has_attribute(L"hidden")) ++hidden;
  });
  EXPECT_EQ(ticked, copies.size());
  EXPECT_EQ(hidden, copies.size());
  EXPECT_EQ(PrintedPages(), 2000);
  EXPECT_EQ(CopyMarks(), "2000:1");
}

// One order whose goods lines alone pass a reply (6,000 lines) is named,
// nothing is printed or marked, and the session serves the next statement.
TEST_F(SendBillBatchOnServer, AnOrderTooLargeForOneReplyIsNamed) {
  Put("show_printer_dlg", "0");
  std::vector<int> ids = Copies(3);
  ExecuteWithValues(s_, "SET SESSION max_recursive_iterations = 100000");
  ExecuteWithValues(s_, "INSERT INTO g_trade_goodslist (GoodsID, SpecID, TradeID, SellCount, SellPrice, TradeGoodsName, "
                        "TradeGoodsNO, Remark) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i "
                        "< 5999) SELECT g.GoodsID, g.SpecID, " + std::to_string(kFirstCopy + 1) + ", 1, g.SellPrice, "
                        "g.TradeGoodsName, g.TradeGoodsNO, CONCAT(n.i, REPEAT('易碎轻放', 40)) FROM n JOIN "
                        "(SELECT * FROM g_trade_goodslist WHERE TradeID = 9301 LIMIT 1) g");
  boxes_.ExpectMessageBox(win::IDOK)
      .Text(L"加载订单货品信息失败!\n订单QVBIG" + std::to_wstring(kFirstCopy + 1) + L"的货品明细过多，超出单次读取上限");
  EXPECT_FALSE(PrintSendBills(element(), nullptr, ids, false, 9301));
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_EQ(CopyMarks(), "0:0");
  EXPECT_EQ(Column("SELECT 1"), (std::vector<std::string>{"1"}));
}

// The notes of one run that spans several jobs keep the run's numbering: the first
// note of the third job is the run's 51st, its last the 60th.
TEST_F(SendBillBatchOnServer, PrintOrdersRunOnAcrossTheJobs) {
  Put("show_printer_dlg", "0");
  std::vector<int> ids = Copies(60);
  ASSERT_TRUE(PrintSendBills(element(), nullptr, ids, false, 9301));
  ASSERT_EQ(service_->Jobs().size(), 3u);
  const std::string pdf = service_->PathOf(service_->Jobs().back().id);
  ASSERT_EQ(printtest::PdfPages(pdf), 10);
  const std::string first = printtest::PdfText(pdf, 1), last = printtest::PdfText(pdf, 10);
  EXPECT_NE(first.find("QVBIG" + std::to_string(kFirstCopy + 50)), std::string::npos) << first;
  EXPECT_NE(first.find("序号51"), std::string::npos) << first;
  EXPECT_NE(last.find("序号60"), std::string::npos) << last;
  EXPECT_EQ(service_->Jobs().back().docName, L"发货单-QVBIG" + std::to_wstring(kFirstCopy + 50));
}

// The database stops once the first job of a run of 50 orders has printed. What is
// marked printed is what came out of the printer, and the message says where the run
// stopped. Before, the whole run went out as one job and nothing was marked.
class ServerFaultsSendBill : public SendBillBatchOnServer {
 protected:
  static void DevDb(const char* command) {
    const std::string line = std::string("bash " QV_SOURCE_DIR "/scripts/devdb.sh ") + command + " '" +
                             qvtest::TestDbFolder() + "' >/dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
  }
  void TearDown() override {
    if (stopped_) DevDb("start");
    Reopen();
    SendBillBatchOnServer::TearDown();
  }
  // The session closed while the database was away opens again now that it is back;
  // the first statement after the restart may meet the server's dead link.
  void Reopen() {
    ASSERT_TRUE(ReopenClosedSession(s_));
    try {
      Column("SELECT 1");
    } catch (const std::exception&) {
    }
  }
  bool stopped_ = false;
};

// The folder printer whose first finished job stops the database.
class StoppingPrinter : public win::PdfFolderPrinterService {
 public:
  StoppingPrinter(std::string folder, std::function<void()> stop)
      : PdfFolderPrinterService(std::move(folder)), stop_(std::move(stop)) {}
  bool EndDoc(int job, const std::string& document) override {
    const bool ok = PdfFolderPrinterService::EndDoc(job, document);
    if (stop_) std::exchange(stop_, nullptr)();
    return ok;
  }

 private:
  std::function<void()> stop_;
};

TEST_F(ServerFaultsSendBill, ADatabaseStoppedHalfwayLeavesMarkedWhatWasPrinted) {
  Put("show_printer_dlg", "0");
  std::vector<int> ids = Copies(50);
  StoppingPrinter printer((dir_.path() / "pdf").string(), [&] {
    DevDb("stop");
    stopped_ = true;
  });
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  printer.AddPrinter(p);
  printer.SetDefault(L"PDF");
  win::SetPrinterService(&printer);
  // a job of 25 notes went out, and its status report met the stopped database
  boxes_.ExpectMessageBox(win::IDOK)
      .Text(L"已打印并标记前25单（QVBIG8100001至QVBIG8100025），自第26单（QVBIG8100026）起未打印。\n"
            L"第1-25单的打印状态未能上报：网络错误，请重试");
  std::vector<int> printed;
  EXPECT_FALSE(PrintSendBills(element(), nullptr, ids, false, 9301, &printed));
  win::SetPrinterService(service_.get());
  ASSERT_EQ(printer.Jobs().size(), 1u);
  const int pages = printer.Jobs()[0].pages;
  EXPECT_EQ(pages, 25);
  EXPECT_EQ(printed, std::vector<int>(ids.begin(), ids.begin() + pages));
  const std::string n = std::to_string(pages);

  DevDb("start");
  stopped_ = false;
  Reopen();
  EXPECT_EQ(CopyMarks(), n + ":1");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE bPrintSndBill = 1 AND TradeID BETWEEN " +
                   std::to_string(kFirstCopy) + " AND " + std::to_string(kFirstCopy + pages - 1)),
            (std::vector<std::string>{n}));
  EXPECT_EQ(CopyLogs(), n);
}

}  // namespace
}  // namespace qvtest
