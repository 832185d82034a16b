// The manual order window on the private MariaDB with the demo data: opened for the
// demo customer 16101 it shows his address; a picked SKU shows its available stock and
// his last price; the postage of 中通快递 for 浙江省 comes from the server's rule; the
// copy of order 16103 brings its lines with the free one at rate 0; a pre-order saved
// for customer 16201 is stored with its line, counts, weight, log line and summary; a
// sheet read ahead finds its codes as the server compares them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db/localconfig/region_sync.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "services/goods_utils/picker_params.h"
#include "services/list_import/sheet_rows.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the manual order window against the server and reads the outcome from its controls or
// from the tables. Each test fills a Params map, hands its address to Run and does its work in the
// callback while the window is open; Lines, Cell and Caption turn the window's markup into text
// for comparing. The goods picker is answered by standIns_ and message boxes by boxes_, and both
// have to be prepared before the action that raises them. An order that a test stores is deleted
// by that test, as the class has no clean-up of its own.
class TradeManualOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    SyncRegionTables();
  }
  // Takes direct child rows without the header, so index 0 is the first goods line and the size is
  // the number of lines.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tradegoods").select_all(L":root > tr:not(.header)");
  }
  // An editable cell is read by its value, a plain one by its text. A missing cell gives "?", so a
  // wrong field name fails the comparison instead of passing for an empty cell.
  static std::wstring Cell(const element& line, const wchar_t* field) {
    const element c = line.find_first((std::wstring(L"[field='") + field + L"']").c_str());
    if (!c) return L"?";
    return c.tag() == L"input" ? ElementValueText(c, L"") : c.text();
  }
  static std::wstring Caption(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    const element c = Find(w, (std::wstring(sel) + L" > caption").c_str());
    return c ? c.text() : L"?";
  }
  // Type 0 is used here with a customer id and no order, type 1 with the order to copy and
  // customer 0. The caller has to keep the map alive during Run, which gets a pointer to it.
  static json::value Params(int type, int customer, int trade) {
    json::value map = json::value::make_map();
    map.set_item("type", json::value(type));
    map.set_item("customerid", json::value(customer));
    map.set_item("tradeid", json::value(trade));
    return map;
  }
  StandInWindows standIns_;
};

TEST_F(TradeManualOnServer, CustomerAddressLastPriceStockAndPostage) {
  // Answers the goods picker by appending one SKU with count 2 to the vector the window passed in.
  // Its price is "0.00", so the 120.00 expected later cannot come from the pick.
  standIns_.Register("GoodsSpecInfoSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(1));
    m.set_item("Number", json::value(L"2"));
    m.set_item("SellDis", json::value(L"1.0000"));
    m.set_item("Remark", json::value(L""));
    m.set_item("Price", json::value(L"0.00"));
    m.set_item("PriceDis", json::value(L"0.00"));
    m.set_item("SellTotal", json::value(L"0.00"));
    m.set_item("SpecBarcode", json::value(L"6900001000001"));
    p->SpecInfo->push_back(m);
  });
  // Asked of the server before the window opens, so the test does not depend on a fixed stock
  // number. A null counts as 0, and FLOOR drops the decimals because the cell is compared as text.
  const std::string stock = Column("SELECT FLOOR(IFNULL(Stock-SndCount-OrderCount,0)) FROM g_stock_spec WHERE "
                                   "SpecID=1 AND WarehouseID=1").at(0);
  json::value map = Params(0, 16101, 0);
  // Set in the callback and checked after Run. Without it a window that never opened would pass,
  // since none of the inner checks would have run.
  bool ran = false;
  Run("TradeManualWindow", &map, [&](htmlayout::CCoolWindow* w) {
    ran = true;
    EXPECT_EQ(GetCtrlText(w, "#edt_nickname", L""), L"qv_manual16101");
    EXPECT_EQ(GetCtrlText(w, "#edt_tel", L""), L"13900016101");
    EXPECT_EQ(GetCtrlText(w, "#edt_adr", L""), L"文三路161号");
    EXPECT_EQ(Caption(w, L"#province"), L"浙江省");
    EXPECT_EQ(Caption(w, L"#city"), L"杭州市");
    EXPECT_EQ(Caption(w, L"#district"), L"西湖区");
    EXPECT_EQ(Find(w, L"#histotal").text(), L"3");
    // The stock query above names warehouse 1, so the same one is chosen before the goods are
    // picked.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(10)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
    const std::vector<element> lines = Lines(w);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Cell(lines[0], L"AvailableCount"), qv::Utf8ToWide(stock));
    // The later of his two completed orders: 129 less 9.
    EXPECT_EQ(Cell(lines[0], L"PriceDetail"), L"120.00");
    // Two pieces at 120.00 and rate 1.0000 make 240.0000.
    EXPECT_EQ(GetCtrlText(w, "#edt_goodstotal", L""), L"240.0000");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#logistic"), json::value(2)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_calc_postcost")));
    qvview::Pump();
    // Weight per piece from the line itself, times the picked count of 2.
    const decimal weight = decimal(lines[0].get_attribute(L"data-SpecWeight", L"0")) * decimal(2);
    // 6 for the first kilogram, 2 for each further one begun.
    const decimal above = weight > decimal(1) ? weight - decimal(1) : decimal();
    // Negating, flooring and negating again rounds up. At 2.2 kg the excess 1.2 becomes 2 and the
    // postage is 6 + 2 * 2 = 10; up to 1 kg the excess is 0 and 6 remains.
    const decimal expected = decimal(6) + decimal(2) * -((-above).Floor());
    EXPECT_EQ(decimal(GetCtrlText(w, "#postage", L"")), expected);
  });
  EXPECT_TRUE(ran);
}

TEST_F(TradeManualOnServer, CopyOfAnOrderBringsItsLinesAndSettlement) {
  // The customer is passed as 0, so the 16101 checked below has to come from the copied order.
  json::value map = Params(1, 0, 16103);
  bool ran = false;
  Run("TradeManualWindow", &map, [&](htmlayout::CCoolWindow* w) {
    ran = true;
    auto* m = dynamic_cast<CTradeManualWindow*>(w);
    // A failed ASSERT leaves just the callback; the checks after Run still take place.
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->closeAfterSave());
    EXPECT_EQ(m->customerId(), 16101);
    EXPECT_EQ(GetCtrlInt(w, "#shop", 0), 2);
    EXPECT_EQ(GetCtrlInt(w, "#warehouse", 0), 2);
    EXPECT_EQ(GetCtrlText(w, "#edt_customername", L""), L"钱手工的同事");
    EXPECT_EQ(GetCtrlText(w, "#edt_tradeno", L""), L"QVM202616103");
    EXPECT_EQ(GetCtrlText(w, "#edt_origtradeno", L""), L"TB16103");
    const std::vector<element> lines = Lines(w);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Cell(lines[0], L"SellCount"), L"2");
    // Compared as decimals, so the number of trailing zeros in the cell does not matter.
    EXPECT_EQ(decimal(Cell(lines[0], L"SellTotal")), decimal(240));
    EXPECT_EQ(Cell(lines[0], L"Remark"), L"加急");
    EXPECT_EQ(decimal(Cell(lines[1], L"SellDis")), decimal(0));
    EXPECT_EQ(GetCtrlInt(w, "#logistic", 0), 2);
    EXPECT_EQ(decimal(GetCtrlText(w, "#postage", L"")), decimal(8));
    EXPECT_EQ(GetCtrlText(w, "#edt_remark", L""), L"按上次的来");
  });
  EXPECT_TRUE(ran);
  // Only read: the order keeps its lines.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_goodslist WHERE TradeID=16103").at(0), "2");
}

TEST_F(TradeManualOnServer, SavedPreOrderHasItsLineCountsWeightAndLog) {
  // The highest id so far: the new order is later found as the one row above it for customer
  // 16201. IFNULL gives 0 on an empty table, which std::stoi can read.
  const std::string before = Column("SELECT IFNULL(MAX(TradeID),0) FROM g_trade_tradelist").at(0);
  const std::string stock = Column("SELECT OrderCount FROM g_stock_spec WHERE SpecID=1 AND WarehouseID=1").at(0);
  json::value map = Params(0, 16201, 0);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建订单成功!");
  const int result = Run("TradeManualWindow", &map, [&](htmlayout::CCoolWindow* w) {
    auto* m = dynamic_cast<CTradeManualWindow*>(w);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(5501)));
    // The line is added by a direct call instead of the picker, and the amounts are recomputed
    // explicitly before the order is saved.
    m->AddGoodsLineById(1, false);
    m->RecalcOrderAmounts();
    qvview::Pump();
    // The last act of the callback. No separate save button is pressed, so the success box, the
    // closing and the stored row have to follow from this click.
    EXPECT_TRUE(in::Click(Find(w, L"#chk_bpretrade")));
    qvview::Pump();
  });
  EXPECT_EQ(result, 1) << "opened for a customer, the window closes after the save";
  const std::vector<std::string> ids =
      Column("SELECT TradeID FROM g_trade_tradelist WHERE TradeID>:p AND CustomerID=16201", {std::stoi(before)});
  ASSERT_EQ(ids.size(), 1u);
  const int id = std::stoi(ids[0]);
  // CAST drops the decimals of the counts. CONCAT_WS skips nulls, so a null column shortens the
  // text and fails the comparison. The last 1 says that an order number was given.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', TradeStatus, TradeFrom, ShopID, WarehouseID, AccountID, SndTo, "
                   "CAST(SellSkuCount AS SIGNED), CAST(GoodsTypeCount AS SIGNED), TradeNO<>'') FROM g_trade_tradelist WHERE TradeID=:p",
                   {id})
                .at(0),
            "1|2|1|1|5501|周保存|1|1|1");
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', SpecID, CAST(SellCount AS SIGNED)) FROM g_trade_goodslist WHERE TradeID=:p",
                   {id}),
            (std::vector<std::string>{"1|1"}));
  // One piece was ordered, so the order's weight equals the SKU's own.
  EXPECT_EQ(decimal(Column("SELECT EstimateWeight FROM g_trade_tradelist WHERE TradeID=:p", {id}).at(0)),
            decimal(Column("SELECT SpecWeight FROM g_goods_goodsspec WHERE SpecID=1").at(0)));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=:p", {id}),
            (std::vector<std::string>{"手工新建订单"}));
  EXPECT_FALSE(Column("SELECT IFNULL(SimpleGoods,'') FROM g_trade_extend WHERE TradeID=:p", {id}).at(0).empty());
  // A pre-order holds no order count while the setting is off.
  EXPECT_EQ(Column("SELECT OrderCount FROM g_stock_spec WHERE SpecID=1 AND WarehouseID=1").at(0), stock);

  // The demo data stay as they were for the other tests.
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_extend", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID=:TradeID", {id});
}

// The demo sheet's rows with a code typed in another case: the server compares codes
// without regard to case, so both spellings fill the one line of SKU 71, read ahead as
// row by row; the unknown code is the only report.
TEST_F(TradeManualOnServer, SheetReadAheadMatchesCodesAsTheServerDoes) {
  std::vector<std::map<std::wstring, std::wstring>> rows;
  auto row = [&](const std::wstring& code, const std::wstring& count, const std::wstring& price,
                 const std::wstring& rate, const std::wstring& remark) {
    rows.push_back({{L"SpecBarcode", code}, {L"GoodsName", L"货品"}, {L"num", count}, {L"Price", price},
                    {L"SellDis", rate}, {L"Remark", remark}});
  };
  row(L"6900001000001", L"2", L"129", L"", L"小码");
  row(L"qv32-s", L"2", L"79", L"", L"");
  row(L"6900001000002", L"1", L"129", L"0.9", L"");
  row(L"6900001000001", L"3", L"99", L"0.5", L"再来三件");
  row(L"6900001000069", L"1", L"199", L"", L"套装");
  row(L"6900009999999", L"1", L"10", L"", L"");
  row(L"QV32-S", L"3", L"1", L"", L"");
  row(L"6900001000004", L"1", L"59.9", L"abc", L"");
  // Imports the same rows into a newly opened window, in one call or row by row, and returns the
  // cells of each line as one text with the goods total at the end, so that two runs can be
  // compared whole.
  auto importInto = [&](bool readAhead, std::vector<std::wstring>& errors) {
    std::vector<std::string> out;
    json::value map = Params(0, 16201, 0);
    Run("TradeManualWindow", &map, [&](htmlayout::CCoolWindow* w) {
      auto* m = dynamic_cast<CTradeManualWindow*>(w);
      ASSERT_NE(m, nullptr);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
      qvview::Pump();
      // The row-by-row way stores one entry per row, empty for an accepted one. The two error
      // lists are compared directly, so the single call has to return the same shape.
      if (readAhead)
        errors = m->ImportGoodsRows(ListImport::SheetRowsOf(rows));
      else
        for (const auto& r : ListImport::SheetRowsOf(rows).rows)  // lives to the loop's end
          errors.push_back(m->ImportGoodsRow(r));
      m->RecalcOrderAmounts();
      for (const element& l : Lines(w))
        out.push_back(qv::WideToUtf8(l.get_attribute(L"data-SpecID", L"") + L":" + l.get_attribute(L"data-bFit", L"") +
                                     L":" + Cell(l, L"SellCount") + L":" + Cell(l, L"PriceDetail") + L":" +
                                     Cell(l, L"SellDis") + L":" + Cell(l, L"SellTotal") + L":" +
                                     Cell(l, L"AvailableCount") + L":" + Cell(l, L"Remark")));
      out.push_back(qv::WideToUtf8(GetCtrlText(w, "#edt_goodstotal", L"")));
    });
    return out;
  };
  std::vector<std::wstring> oneByOne, ahead;
  const std::vector<std::string> expected = importInto(false, oneByOne);
  EXPECT_EQ(importInto(true, ahead), expected);
  EXPECT_EQ(ahead, oneByOne);
  // Eight rows make five lines: rows 1 and 4 share a code, so do 2 and 7, and the unknown code
  // adds none. The row with rate "abc" still makes its line. The sixth entry is the goods total.
  ASSERT_EQ(expected.size(), 6u);
  // The search for the colon starts at the count, so the cut keeps SKU, bFit and count: "1:0:5",
  // from 2 + 3 pieces.
  EXPECT_EQ(expected[0].substr(0, expected[0].find(':', 4)), "1:0:5");
  EXPECT_EQ(expected[1].substr(0, expected[1].find(':', 5)), "71:0:5");
  EXPECT_EQ(expected[3].substr(0, expected[3].find(':', 5)), "31:1:1");
  std::vector<std::wstring> reported;
  for (const std::wstring& e : oneByOne)
    if (!e.empty()) reported.push_back(e);
  EXPECT_EQ(reported, (std::vector<std::wstring>{L"6900009999999****货品*** ***未找到商品编码对应的货品"}));
}

}  // namespace
}  // namespace qvtest
