// The counter sale on the private MariaDB with the demo goods (SKUs 13200, 13201 and
// pack 13202 of two 13200, scanned by their barcodes): lines scanned by barcode, totals, one save that becomes a
// completed order with its lines and lowered stock, and nothing left staged.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "services/basic_tools/pickers.h"
#include "services/list_import/import_excel.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the counter sale window against the demo goods and checks both what the page shows and what
// the database holds afterwards. A case usually calls Prepare, adds lines with Scan, changes
// fields on the page, saves, and looks at the order tables once the window run has ended. SetUp
// unblocks the three demo goods and TearDown blocks them again, removes the orders made and resets
// stock and staging, because the cases share one database. Expected message boxes are announced
// before the click that opens them, in the order they appear.
class CashSaleOnServer : public PickerOnServer {
 protected:
  // The demo goods are kept blocked between cases, so a case can sell them only after this update;
  // the base class must have set up first, because the update goes through its session.
  void SetUp() override {
    PickerOnServer::SetUp();
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 13200 AND 13202");
  }
  // Orders are found by their TradeFrom text, not by ids noted during the case, so a case that
  // stopped halfway is cleaned up too. The session of the base class is used throughout, hence its
  // TearDown comes last.
  void TearDown() override {
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 13200 AND 13202");
    // The sales of a case go; the demo stock comes back.
    for (int id : IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'")) {
      // The lines go before their order, while the order row still leads to them: if this stopped
      // in between, the next clean-up would find the order again by its TradeFrom.
      ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE TradeID=" + std::to_string(id));
      ExecuteWithValues(s_, "DELETE FROM g_trade_tradelist WHERE TradeID=" + std::to_string(id));
    }
    // RecID here numbers stock rows, not SKUs: 13200 and 13201 hold SKU 13200 in warehouses 1 and
    // 2, with 50 and 20 pieces, and 13202 holds the 30 of SKU 13201. The expected stock in the
    // cases starts from these figures.
    ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=CASE RecID WHEN 13200 THEN 50 WHEN 13201 THEN 20 "
                          "WHEN 13202 THEN 30 ELSE 10 END WHERE RecID BETWEEN 13200 AND 13203");
    ExecuteWithValues(s_, "DELETE FROM g_temp_specnum_detail");
    PickerOnServer::TearDown();
  }
  // Plays a barcode scanner: the code is put into the field and Enter follows. The key is sent to
  // the document, so the field needs the focus first or the Enter would not reach it. The pump
  // lets the window finish its work before the caller reads the lines.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const element edit = Find(w, L"#barcode");
    in::SetEditValue(edit, code);
    edit.set_focus();
    EXPECT_TRUE(in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  // Reads a cell as the user sees it, whether it is an input or plain text. An input may hold a
  // string or a number, and both come back as text; a missing cell gives "?", which makes the
  // comparison fail instead of passing as an empty field.
  static std::wstring Cell(const element& line, const wchar_t* field) {
    const element cell = line.find_first((std::wstring(L"[field='") + field + L"']").c_str());
    if (!cell) return L"?";
    const json::value v = cell.get_value();
    return cell.tag() == L"input" ? (v.is_string() ? v.get_chars() : v.to_string()) : cell.text();
  }
  // Takes only rows directly under the table and leaves out the heading. The result is a snapshot,
  // so cases call this again after lines were added or removed.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tradegoods").select_all(L":root > tr:not(.header)");
  }
  std::string Text(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? "<none>" : c.front();
  }
  // Shop, warehouse and account are chosen before any scan, since the available stock shown on a
  // line depends on the warehouse. The pump lets the page react to the three choices.
  void Prepare(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(5501)));
    qvview::Pump();
  }
  // Two pieces of one SKU, one of another and a pack: three lines.
  void ScanSampleLines(htmlayout::CCoolWindow* w) {
    // With the prices of 100, 110 and 180 the lines come to 200 + 110 + 180 = 490. The second scan
    // of the same code raises the count of the first line and adds no new one.
    Prepare(w);
    Scan(w, L"6913200000012");
    Scan(w, L"6913200000012");
    Scan(w, L"6913200000029");
    Scan(w, L"6913202000010");
  }
};

TEST_F(CashSaleOnServer, ScannedLinesSaveAsACompletedOrder) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ScanSampleLines(w);
    const std::vector<element> lines = Lines(w);
    // Checked with ASSERT because the lines are indexed next; a failure leaves only this lambda,
    // and the checks after the window run still take place.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Cell(lines[0], L"SellCount"), L"2");
    EXPECT_EQ(Cell(lines[0], L"SellTotal"), L"200.0000");
    EXPECT_EQ(Cell(lines[0], L"AvailableCount"), L"50");
    EXPECT_EQ(Cell(lines[2], L"bFit"), L"是");
    EXPECT_EQ(Find(w, L"#hisbarcode").text(), L"6913202000010");
    EXPECT_EQ(GetElementValue(Find(w, L"#edt_goodstotal")).to_string(), L"490.0000");
    // A changed count and a typed remark reach the order; the remark only as data.
    in::SetEditValue(lines[1].find_first(L"[field='SellCount']"), L"1.5");
    qvview::Pump();
    EXPECT_EQ(Cell(lines[1], L"SellTotal"), L"165.0000");
    in::SetEditValue(lines[1].find_first(L"[field='Remark']"), L"a'); DROP TABLE g_trade_tradelist; --");
    in::SetEditValue(Find(w, L"#credittotal"), L"5");
    qvview::Pump();
    // The lines are now 200 + 1.5 x 110 + 180 = 545, and the favour of 5 is taken off the whole:
    // 540. Cash of 600 then gives 60 of change.
    EXPECT_EQ(GetElementValue(Find(w, L"#alltotal")).to_string(), L"540.0000");
    in::SetEditValue(Find(w, L"#edt_cash"), L"600");
    qvview::Pump();
    EXPECT_EQ(GetElementValue(Find(w, L"#edt_change")).to_string(), L"60.0000");
    // The box opens during the click, so its answer has to be waiting beforehand.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"新建订单成功！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    // The same button saves and starts the next sale: bsave 0 with the text 新建 means the sale on
    // the page is stored, bsave 1 with 保存 means it is still to be saved. The second click below
    // therefore clears the page and does not store the sale twice.
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"0");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建");
    EXPECT_GT(Find(w, L"#btn_print_bill").get_attribute_int(L"lasttradeid", 0), 0);
    // 新建 starts the next sale and keeps shop, warehouse and account.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_TRUE(Lines(w).empty());
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"1");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
    EXPECT_EQ(GetCtrlInt(w, "#warehouse", 0), 1);
  });
  const std::vector<int> ids = IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'");
  ASSERT_EQ(ids.size(), 1u);
  const std::string id = std::to_string(ids[0]);
  EXPECT_EQ(Text("SELECT CONCAT(TradeStatus,'/',ShopID,'/',WarehouseID,'/',AccountID,'/',ROUND(GoodsTotal,2),'/',"
                 "ROUND(RcvTotal,2),'/',Reserved3) FROM g_trade_tradelist WHERE TradeID=" + id),
            "11/1/1/5501/545.00/540.00/600");
  // The pack is stored as its contents: one pack at 180 becomes two pieces of SKU 13200 at 90,
  // marked by bSplitFit 1. It stays a line of its own beside the two pieces sold singly at 100.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID,'x',ROUND(SellCount,1),'@',ROUND(SellPrice,2),':',bSplitFit) FROM "
                   "g_trade_goodslist WHERE TradeID=" + id + " ORDER BY RecID"),
            (std::vector<std::string>{"13200x2.0@100.00:0", "13201x1.5@110.00:0", "13200x2.0@90.00:1"}));
  EXPECT_EQ(Text("SELECT Remark FROM g_trade_goodslist WHERE TradeID=" + id + " AND SpecID=13201"),
            "a'); DROP TABLE g_trade_tradelist; --");
  // SKU 13200 loses two single pieces and two from the pack, 50 to 46, in warehouse 1 only; its 20
  // in warehouse 2 stay. SKU 13201 goes from 30 to 28.5.
  EXPECT_EQ(Column("SELECT ROUND(Stock,1) FROM g_stock_spec WHERE RecID BETWEEN 13200 AND 13203 ORDER BY RecID"),
            (std::vector<std::string>{"46", "20", "28.5", "10"}));
  EXPECT_EQ(Text("SELECT COUNT(*) FROM g_temp_specnum_detail"), "0");
  // The workstation remembers the sale's shop, warehouse and account.
  std::string v;
  LocalConfigSession() << "select value from config where key='cashsale_receive_account'", soci::into(v);
  EXPECT_EQ(v, "5501");
}

// The sums follow the lines the page holds: one taken away counts no more, and its
// goods scanned again make a new line at the end.
TEST_F(CashSaleOnServer, ALineTakenAwayLeavesTheSumsAndComesBackAsANewLine) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ScanSampleLines(w);
    ASSERT_EQ(Lines(w).size(), 3u);
    // The row is removed straight from the page, without the delete button, so the sums can be
    // right only if the next scan reckons them from the rows still there: 2 x 110 + 180 = 400,
    // with 3 pieces.
    Lines(w)[0].destroy();
    Scan(w, L"6913200000029");
    EXPECT_EQ(GetElementValue(Find(w, L"#edt_goodstotal")).to_string(), L"400.0000");
    EXPECT_EQ(GetElementValue(Find(w, L"#goodstotalcount")).to_string(), L"3");
    Scan(w, L"6913200000012");
    const std::vector<element> lines = Lines(w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Cell(lines[0], L"SellCount"), L"2");
    EXPECT_EQ(Cell(lines[2], L"SellCount"), L"1");
    // The cells are compared as text: a line just added shows 100, while a line whose count was
    // raised shows four decimals, as 200.0000 above.
    EXPECT_EQ(Cell(lines[2], L"SellTotal"), L"100");
    EXPECT_EQ(GetElementValue(Find(w, L"#edt_goodstotal")).to_string(), L"500.0000");
  });
}

TEST_F(CashSaleOnServer, UnknownBarcodeAddsNothing) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
    Scan(w, L"6913249999999");
    EXPECT_TRUE(Lines(w).empty());
    // The code last scanned is shown even when no goods match it.
    EXPECT_EQ(Find(w, L"#hisbarcode").text(), L"6913249999999");
  });
}

TEST_F(CashSaleOnServer, RefusalOfTheProcedureRollsBack) {
  // The warehouse must exist before the window opens so that it can be chosen there; it is deleted
  // later, with the sale already entered, to make the procedure fail at the save.
  ExecuteWithValues(s_, "INSERT INTO g_cfg_warehouselist (WarehouseID, WarehouseName, WarehouseType, OrderPos, bBlockUp) "
                        "VALUES (13249, '柜台临时仓', 0, 0, 0)");
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(13249)));
    Scan(w, L"6913200000029");
    // The warehouse goes while the sale is entered: the procedure refuses it.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_warehouselist WHERE WarehouseID=13249");
    // No cash typed: the question first, answered Yes.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"现收金额低于应收金额,是否继续?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"仓库不存在");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    // The page stays in its unsaved state with the line kept, so the user can choose another
    // warehouse and save again.
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"1");
    EXPECT_EQ(Lines(w).size(), 1u);
  });
  // Repeats the delete made inside the window run, so the extra warehouse does not stay in the
  // shared database if the run ended before reaching it.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_warehouselist WHERE WarehouseID=13249");
  EXPECT_TRUE(IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'").empty());
  // The refusal must take back the staged lines as well as the order; rows left here would outlive
  // the failed sale.
  EXPECT_EQ(Text("SELECT COUNT(*) FROM g_temp_specnum_detail"), "0");
}

TEST_F(CashSaleOnServer, PricesFollowThePriceTypeAndStockTheWarehouse) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000012");
    // This handle is kept for the whole case: changes of price type and warehouse update the row
    // in place, so it goes on showing the current figures.
    const element line = Lines(w).at(0);
    in::SetEditValue(line.find_first(L"[field='SellCount']"), L"1.5");
    qvview::Pump();
    // No customer chosen: the last price is 0.00 until typed.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(10)));
    qvview::Pump();
    EXPECT_EQ(Cell(line, L"PriceDetail"), L"0.00");
    in::SetEditValue(Find(w, L"#credittotal"), L"5");
    // With a price of 0 the goods total is 0, and a favour of 5 has nothing to be divided over;
    // the button answers with this box.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"总货款为零，不能分摊");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_share_favourable")));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(2)));
    qvview::Pump();
    EXPECT_EQ(Cell(line, L"PriceDetail"), L"70.0000");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(1)));
    qvview::Pump();
    EXPECT_EQ(Cell(line, L"PriceDetail"), L"100.0000");
    EXPECT_EQ(Cell(line, L"SellTotal"), L"150.0000");
    // The favour shared over the line: 5 of 150 as its discount.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_share_favourable")));
    qvview::Pump();
    // 5 of 150 is 0.0333, leaving a discount of 0.9667 as shown. The line total is exactly
    // 145.0000, whereas the rounded discount times 150 would give 145.005. The sum to pay is also
    // 145 and not 140, so a favour once shared is not taken off a second time.
    EXPECT_EQ(Cell(line, L"SellDis"), L"0.9667");
    EXPECT_EQ(Cell(line, L"SellTotal"), L"145.0000");
    EXPECT_EQ(GetElementValue(Find(w, L"#alltotal")).to_string(), L"145.0000");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(2)));
    qvview::Pump();
    // The 20 pieces of the same SKU in warehouse 2, where warehouse 1 showed 50; the count already
    // typed does not matter to this figure.
    EXPECT_EQ(Cell(line, L"AvailableCount"), L"20");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除该条货品记录?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
    qvview::Pump();
    EXPECT_TRUE(Lines(w).empty());
  });
}

// Without an order number nothing is staged and no order is made.
TEST_F(CashSaleOnServer, NoOrderNumberStagesNothing) {
  // Renaming the numbering entry leaves the order table without one, so no order number can be
  // made. The name is put back after the window run, because the other cases need it to save.
  ExecuteWithValues(s_, "UPDATE g_sys_noplan SET _TableName='g_trade_tradelist_off' WHERE _TableName='g_trade_tradelist'");
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000029");
    // Cash of 200 covers the 110 of the line, so the question about too little cash does not come
    // up and the numbering box is the only one expected.
    in::SetEditValue(Find(w, L"#edt_cash"), L"200");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"1");
    EXPECT_EQ(Lines(w).size(), 1u);
  });
  ExecuteWithValues(s_, "UPDATE g_sys_noplan SET _TableName='g_trade_tradelist' WHERE _TableName='g_trade_tradelist_off'");
  EXPECT_TRUE(IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'").empty());
  EXPECT_EQ(Text("SELECT COUNT(*) FROM g_temp_specnum_detail"), "0");
}

// A receipt that cannot print after the commit leaves the sale saved and says so.
TEST_F(CashSaleOnServer, FailedReceiptAfterTheSaleKeepsItSaved) {
  // Printed at once, on a workstation without printers.
  win::FakePrinterService none;
  // The service is a local object of this case and is held by pointer, so the previous one has to
  // be put back before the function returns.
  win::PrinterService* previous = win::SetPrinterService(&none);
  // Both the preview and the printer dialog are switched off in the workstation's settings; either
  // would put a window between the save and the print attempt this case is about.
  for (std::string k : {"trade_bSalesBillPreview", "show_printer_dlg"}) {
    std::string off = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(off);
  }
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    EXPECT_TRUE(in::Check(Find(w, L"[name='bprint_bill_on_submit']"), true));
    Scan(w, L"6913200000029");
    in::SetEditValue(Find(w, L"#edt_cash"), L"200");
    // Three boxes come one after the other. The text of this first one is left open; the success
    // box and the receipt failure must follow in this order.
    boxes_.ExpectMessageBox(win::IDOK);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"新建订单成功！");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"小票打印失败");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"0");
  });
  win::SetPrinterService(previous);
  EXPECT_EQ(IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'").size(), 1u);
  std::string v;
  // The tick for printing on submit is remembered on the workstation, even though the printing
  // itself failed.
  LocalConfigSession() << "select value from config where key='cashsale_bprintonsubmit'", soci::into(v);
  EXPECT_EQ(v, "1");
}

// Above 100 lines the save asks first; No keeps the sale as it is.
TEST_F(CashSaleOnServer, MoreThanAHundredLinesAskBeforeSaving) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000012");
    const element table = Find(w, L"#tradegoods");
    const element first = Lines(w).at(0);
    // 100 copies join the scanned line, making 101, one above the limit. Each copy gets a SpecID
    // of its own, 20001 to 20100, so the lines also count as different goods.
    for (int i = 1; i < 101; ++i) {
      const element copy = first.clone();
      copy.set_attribute(L"data-SpecID", std::to_wstring(20000 + i));
      table.append(copy);
    }
    boxes_.ExpectMessageBox(win::IDNO).Text(L"销售货品种类超过一百种,是否继续保存？\n(货品数量过多请考虑分批次销售)");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    // Answering No leaves the page unsaved with its lines intact, and the query after the run
    // finds no order.
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"1");
    EXPECT_EQ(Lines(w).size(), 101u);
  });
  EXPECT_TRUE(IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'").empty());
}

// Exactly 100 lines save without the question.
TEST_F(CashSaleOnServer, AHundredLinesSaveWithoutAsking) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000012");
    const element table = Find(w, L"#tradegoods");
    const element first = Lines(w).at(0);
    // 99 copies and the original make exactly 100. Here the copies keep the same SpecID, and the
    // stored counts must still add up to 100, so no repeated line is lost in the save.
    for (int i = 1; i < 100; ++i) table.append(first.clone());
    ASSERT_EQ(Lines(w).size(), 100u);
    // 100 lines at 100 each come to 10000; paying exactly that avoids the question about too
    // little cash.
    in::SetEditValue(Find(w, L"#edt_cash"), L"10000");
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"新建订单成功！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  });
  const std::vector<int> sales = IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'");
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(Text("SELECT CAST(SUM(SellCount) AS SIGNED) FROM g_trade_goodslist WHERE TradeID=" +
                 std::to_string(sales[0])),
            "100");
}

// A member picked through the customer chooser: the level's price discount and the
// points on the receivable, the points capped, the last price under price type 10,
// and 不记录客户信息 taking the member benefits off again.
TEST_F(CashSaleOnServer, PickedMemberGivesDiscountPointsAndLastPrices) {
  // A counter that reckoned its totals before the member rules were set: the next
  // window reads them anew.
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000012");
  });
  ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('member_level_usepricedis', '1'), "
                        "('member_points_tomoney', '1')");
  StandInWindows standIns;
  // Stands in for the customer chooser: it writes the chosen id into the caller's parameters, as a
  // pick by the user would.
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 13200;
  });
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000012");
    Scan(w, L"6913200000029");
    Scan(w, L"6913202000010");
    // The tick means that no customer is recorded, so it is taken off before a member is picked;
    // with it set the member benefits do not count, as the end of the case shows.
    EXPECT_TRUE(in::Check(Find(w, L"[name='bsavecustomer']"), false));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_customer")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_nickname", L""), L"qv_member13200");
    // Compared as decimals, so the number of trailing zeros in the field does not matter.
    EXPECT_EQ(decimal(GetCtrlText(w, "#edt_member_pricedis", L"")), decimal("0.9"));
    const element points = Find(w, L"#edt_member_points");
    EXPECT_EQ(points.get_attribute(L"points", L""), L"500.0");
    EXPECT_EQ(points.get_attribute(L"novalue", L""), L"积分可用500");
    // The lines come to 100 + 110 + 180 = 390, and the member's 0.9 makes that 351. Points are
    // only offered at this stage and take nothing off until they are typed.
    EXPECT_EQ(GetElementValue(Find(w, L"#alltotal")).to_string(), L"351.0000");
    // More points than the member has: the field falls back to the 500 available.
    in::SetEditValue(points, L"800");
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_member_points", L""), L"500");
    // The 500 points are worth 5 here, so 351 becomes 346; the 800 typed would have taken off 8.
    EXPECT_EQ(GetElementValue(Find(w, L"#alltotal")).to_string(), L"346.0000");
    // Last prices: 85 less 5 of discount for the SKU bought before, none for the
    // other SKU, never one for a pack.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(10)));
    qvview::Pump();
    const std::vector<element> lines = Lines(w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Cell(lines[0], L"PriceDetail"), L"80.00");
    EXPECT_EQ(Cell(lines[1], L"PriceDetail"), L"0.00");
    EXPECT_EQ(Cell(lines[2], L"PriceDetail"), L"0.00");
    EXPECT_EQ(Cell(lines[0], L"SellTotal"), L"80.0000");
    // Only the first line has a price: 80 x 0.9 = 72, less the 5 for the points, is 67.
    EXPECT_EQ(GetElementValue(Find(w, L"#alltotal")).to_string(), L"67.0000");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(1)));
    qvview::Pump();
    EXPECT_EQ(Cell(lines[1], L"PriceDetail"), L"110.0000");
    EXPECT_TRUE(in::Check(Find(w, L"[name='bsavecustomer']"), true));
    qvview::Pump();
    // Back at price type 1 and with the tick set, the sum is the plain 390: both the discount and
    // the points are gone.
    EXPECT_EQ(GetElementValue(Find(w, L"#alltotal")).to_string(), L"390.0000");
  });
  // The member rules are settings shared by the whole database and would change the totals of
  // later cases.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey IN ('member_level_usepricedis', 'member_points_tomoney')");
}

// The sample sheet: the repeated merchant code adds up on one line, an empty
// discount is 1, the pack gets its pack line and the unknown code is listed.
TEST_F(CashSaleOnServer, SampleSheetImportSumsRepeatsAndRefusesTheUnknown) {
  ListImport::ImportChoices c;
  // Replaces the file dialog: the path of the sample sheet and the first sheet are handed over,
  // and true stands for a confirmed choice.
  c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/cashsale_goods.csv");
    *sheet = 0;
    return true;
  };
  // Replaces the column dialog: the columns are matched to the headings of the sheet, and the
  // import goes on only if none is missing.
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(c);
  std::vector<std::wstring> report;
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_import_goods")));
    qvview::Pump();
    const std::vector<element> lines = Lines(w);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::wstring> figures;
    for (const element& l : lines)
      figures.push_back(l.get_attribute(L"data-SpecID", L"") + L":" + Cell(l, L"SellCount") + L":" +
                        Cell(l, L"PriceDetail") + L":" + Cell(l, L"SellDis") + L":" + Cell(l, L"SellTotal") + L":" +
                        Cell(l, L"bFit"));
    EXPECT_EQ(figures, (std::vector<std::wstring>{L"13200:5:100:1:500.0000:否", L"13201:1:110:0.9:99.0000:否",
                                                  L"13202:1:180:1:180.0000:是"}));
    EXPECT_EQ(Cell(lines[1], L"Remark"), L"店内展示");
    EXPECT_EQ(Cell(lines[0], L"AvailableCount"), L"50");
    // The goods total is before discount, 500 + 110 + 180 = 790; the 11 of discount, 110 less 99,
    // is shown apart.
    EXPECT_EQ(GetElementValue(Find(w, L"#edt_goodstotal")).to_string(), L"790.0000");
    EXPECT_EQ(GetElementValue(Find(w, L"#discost")).to_string(), L"11.0000");
    // The refused rows stay listed in the error list beside the sale.
    win::PumpUntilIdle();
    // Closes the windows in front of the sale one by one until the sale itself is found. Each pass
    // destroys a window and pumps, which is what lets the loop end.
    for (htmlayout::CCoolWindow* list = FirstOpenWindow(); list && list != w; list = FirstOpenWindow()) {
      for (const element& tr : Find(list, L"#list").select_all(L"tr")) {
        std::wstring row;
        for (unsigned c = 0; c < tr.children_count(); ++c) row += (c ? L"***" : L"") + tr.child(c).text();
        report.push_back(row);
      }
      win::DestroyWindow(list->hwnd());
      win::PumpUntilIdle();
    }
  });
  // The choices outlive the window, so they are reset here to keep later cases from importing this
  // sheet without being asked.
  ListImport::SetImportChoices({});
  EXPECT_EQ(report, (std::vector<std::wstring>{L"商家编码***货品名称***规格***错误原因",
                                               L"QVCS-NONE***未知货品*** ***未找到商品编码对应的货品"}));
}

// A favour above the goods total shares into negative discounts, which the save
// refuses on the first of them instead of recording a sale below nothing.
TEST_F(CashSaleOnServer, FavourAboveTheTotalStopsTheSave) {
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Prepare(w);
    Scan(w, L"6913200000012");
    in::SetEditValue(Find(w, L"#credittotal"), L"250");
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_share_favourable")));
    qvview::Pump();
    const element line = Lines(w).at(0);
    // 250 of 100 gives a discount of 1 - 2.5 = -1.5, and the line falls to -150.
    EXPECT_EQ(Cell(line, L"SellDis"), L"-1.5000");
    EXPECT_EQ(Cell(line, L"SellTotal"), L"-150.0000");
    // Cash of 0 is not below a sum of -150, so the question about too little cash is not asked and
    // the refusal of the number is the only box.
    in::SetEditValue(Find(w, L"#edt_cash"), L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入不是有效的数字!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#btn_save").get_attribute(L"bsave", L""), L"1");
  });
  EXPECT_TRUE(IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeFrom='现款销售'").empty());
}

// The recommender picker names the chosen customer; cancelling it clears the recommender.
TEST_F(CashSaleOnServer, RecommenderPickerSetsOrClearsTheRecommender) {
  StandInWindows standIns;
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 13201;
  });
  Run("TradeCashSalesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Check(Find(w, L"[name='bsavecustomer']"), false));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_rebate_coefficient")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edit_rebate_coefficient", L""), L"周顾客");
    EXPECT_EQ(GetCtrlInt(w, "#recommend_customerid_edit", 0), 13201);
    // Registered anew under the same name, now with the result of a cancelled window and no
    // callback, so no customer is written.
    standIns.Register("CrmCustomerListWindow", 2);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_rebate_coefficient")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edit_rebate_coefficient", L""), L"");
    // The fallback is -1 so that a field that cannot be read is not taken for the cleared value 0.
    EXPECT_EQ(GetCtrlInt(w, "#recommend_customerid_edit", -1), 0);
  });
}

}  // namespace
}  // namespace qvtest
