// The manual order's goods lines and amounts: scans and picks merged into lines, the
// price types and the customer's last price, the cell edits and apply-to-all, the
// order amounts, sharing the discount with the rest on the last line, postage,
// deleting and the reset.
#include "app/common/error_list.h"
#include "services/goods_utils/picker_params.h"
#include "tests/orders/trade_manual_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Builds one row as the goods picker hands it back: the id is a number, the amounts are texts. The
// total is count times price with four places, so 1.5 at 12.5000 gives 18.7500. The discounted
// price equals the price because the rate is fixed at 1.0000.
json::value Picked(int specId, const wchar_t* number, const wchar_t* price, const wchar_t* barcode) {
  json::value m = json::value::make_map();
  m.set_item("SpecID", json::value(specId));
  m.set_item("Number", json::value(number));
  m.set_item("SellDis", json::value(L"1.0000"));
  m.set_item("Remark", json::value(L""));
  m.set_item("Price", json::value(price));
  m.set_item("PriceDis", json::value(price));
  m.set_item("SellTotal", json::value((decimal(number) * decimal(price)).ToWString(4)));
  m.set_item("SpecBarcode", json::value(barcode));
  return m;
}

// Both calculations are called directly, without a window, so a wrong figure here points at the
// arithmetic and not at the form.
TEST(TradeManualMoney, StoredLinesAndSharingInDecimals) {
  struct Loaded {
    // The money is the discount on the whole line: 10 x 3 less 6 leaves 24, the rate is 24 / 30 =
    // 0.8 and the discounted price 8. When price times count is 0 the rate is 0, but a line with
    // count 0 keeps its price of 5 as the discounted price.
    const char *price, *count, *money, *total, *rate, *priceDis;
  } loaded[] = {
      {"10", "3", "6", "24", "0.8", "8"},
      {"0", "2", "0", "0", "0", "0"},
      {"19.99", "2.5", "0", "49.975", "1", "19.99"},
      {"5", "0", "0", "0", "0", "5"},
  };
  for (const Loaded& c : loaded) {
    SCOPED_TRACE(c.price + std::string(" x ") + c.count);
    const trade_manual::LoadedLine l = trade_manual::LineFromStored(decimal(c.price), decimal(c.count), decimal(c.money));
    EXPECT_EQ(l.sellTotal, decimal(c.total));
    EXPECT_EQ(l.sellDis, decimal(c.rate));
    EXPECT_EQ(l.priceDis, decimal(c.priceDis));
  }

  using trade_manual::ShareInput;
  struct Share {
    const char* what;
    // Each input is a count followed by a price.
    std::vector<ShareInput> lines;
    const char *favourable, *received, *postage;
    // The shared rate is 1 less discount / goods total, with four places: 1 - 10 / 30 gives
    // 0.6667. Lines before the last priced one get price x count x rate, here 6.6670 twice, and
    // the last priced one takes the rest, 20 - 13.3340 = 6.6660. With postage, 38 - 8 leaves
    // 30.0000 for the priced line, although 39.98 x 0.7504 would be slightly more. Free lines get
    // the rate 1.00 and no share.
    std::vector<std::wstring> rates, totals;
    // An empty result has two meanings that this text tells apart: a discount of 0 needs no
    // sharing and gives no message, while a goods total of 0 is refused because no rate can be
    // formed from it.
    const wchar_t* refusal;
  } shares[] = {
      {"three lines of 10",
       {{decimal(1), decimal(10)}, {decimal(1), decimal(10)}, {decimal(1), decimal(10)}},
       "10", "20", "0", {L"0.6667", L"0.6667", L"0.6667"}, {L"6.6670", L"6.6670", L"6.6660"}, L""},
      {"with postage and a free line",
       {{decimal(2), decimal("19.99")}, {decimal(1), decimal(0)}},
       "9.98", "38", "8", {L"0.7504", L"1.00"}, {L"30.0000", L"0.0000"}, L""},
      {"the rest skips a free last line",
       {{decimal(3), decimal(10)}, {decimal(1), decimal(0)}, {decimal(1), decimal(0)}},
       "10", "20", "0", {L"0.6667", L"1.00", L"1.00"}, {L"20.0000", L"0.0000", L"0.0000"}, L""},
      {"a negative discount raises the rate",
       {{decimal(1), decimal(10)}},
       "-5", "15", "0", {L"1.5000"}, {L"15.0000"}, L""},
      {"nothing to share", {{decimal(1), decimal(10)}}, "0", "10", "0", {}, {}, L""},
      {"goods total 0", {{decimal(1), decimal(0)}}, "3", "0", "0", {}, {}, L"总货款为零，不能分摊"},
  };
  for (const Share& c : shares) {
    SCOPED_TRACE(c.what);
    std::wstring refusal;
    const auto out = trade_manual::ShareDiscount(c.lines, decimal(c.favourable), decimal(c.received),
                                                 decimal(c.postage), refusal);
    EXPECT_EQ(refusal, c.refusal);
    ASSERT_EQ(out.size(), c.rates.size());
    decimal sum;
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].sellDis, c.rates[i]) << i;
      EXPECT_EQ(out[i].sellTotal, c.totals[i]) << i;
      // The totals are added up from their rounded texts, so the check proves that what the lines
      // show matches the received amount less postage exactly.
      sum += decimal(out[i].sellTotal);
    }
    // With nothing shared the sum stays 0 and says nothing about the received amount.
    if (!out.empty()) {
      EXPECT_EQ(sum, decimal(c.received) - decimal(c.postage));
    }
  }
}

TEST_F(TradeManualTest, ScansMergeIntoOneLinePerGoodsAndPack) {
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
  Scan(w, L"BC-101");
  Scan(w, L"BC-101");
  // Each text reads SKU, count, price, rate, discounted price and line total.
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:2:10.0000:1.0000:10.0000:20.0000"}));
  // A fraction is dropped before the piece is added.
  Edit(Cell(Lines(w)[0], L"SellCount"), L"1.5");
  // The edit itself accepts the fraction, 1.5 x 10; it is the next scan that cuts 1.5 to 1 and
  // adds one piece.
  EXPECT_EQ(CellText(Lines(w)[0], L"SellTotal"), L"15.0000");
  Scan(w, L"BC-101");
  EXPECT_EQ(CellText(Lines(w)[0], L"SellCount"), L"2");
  // The pack with GoodsID 101 is a line of its own beside SKU 101.
  Scan(w, L"BC-P101");
  ASSERT_EQ(Lines(w).size(), 2u);
  const element pack = Lines(w)[1];
  // The pack and the SKU share the id 101, so this mark is what keeps them apart when lines are
  // merged.
  EXPECT_EQ(pack.get_attribute(L"data-bFit", L""), L"1");
  EXPECT_EQ(CellText(pack, L"bFit"), L"是");
  EXPECT_EQ(CellText(pack, L"PriceDetail"), L"60.0000");
  EXPECT_EQ(CellText(pack, L"AvailableCount"), L"4");
  // Comparing as decimals ignores trailing zeros, which the attribute text may carry.
  EXPECT_EQ(decimal(pack.get_attribute(L"data-SpecWeight", L"")), decimal("0.75"));
  // Two pieces at 10 and one pack at 60 make 80, and the piece count of 3 counts the pack as one.
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"80.0000");
  EXPECT_EQ(Ctrl(w, "#alltotal"), L"80.0000");
  EXPECT_EQ(Find(w, L"#goodstotalcount").text(), L"3");
  EXPECT_EQ(Find(w, L"#hisbarcode").text(), L"BC-P101");
  EXPECT_EQ(Ctrl(w, "#barcode"), L"");

  ExpectBox(L"没有找到该条码对应的货品!");
  Scan(w, L"NOPE");
  // After a failed scan the code stays in the field, while a found one is cleared for the next
  // scan. The history shows both.
  EXPECT_EQ(Ctrl(w, "#barcode"), L"NOPE");
  EXPECT_EQ(Find(w, L"#hisbarcode").text(), L"NOPE");
  EXPECT_EQ(Lines(w).size(), 2u);

  // Deleting: nothing checked is refused; a No keeps the lines.
  for (const element& l : Lines(w)) l.set_state(0, htmlayout::STATE_CHECKED);
  ExpectBox(L"请选择要删除的货品");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
  Lines(w)[0].set_state(htmlayout::STATE_CHECKED, 0);
  ExpectBox(L"确认删除所选货品记录?", win::IDNO);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
  EXPECT_EQ(Lines(w).size(), 2u);
  ExpectBox(L"确认删除所选货品记录?", win::IDYES);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
  qvview::Pump();
  ASSERT_EQ(Lines(w).size(), 1u);
  // The line of SKU 101 is gone, and the total has followed to the pack's 60.
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"60.0000");
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualTest, PickedSkusMergeWithQuestionsAndOneStatementEach) {
  std::vector<std::vector<json::value>> picks = {
      {Picked(101, L"2", L"10.0000", L"A-101"), Picked(102, L"1", L"20.0000", L"A-102")},
      {Picked(101, L"5", L"10.0000", L"A-101"), Picked(102, L"7", L"20.0000", L"A-102"),
       Picked(999, L"1", L"1.0000", L"X-999"), Picked(103, L"1.5", L"12.5000", L"B-103")},
  };
  std::size_t run = 0;
  standIns_.Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    EXPECT_EQ(p->Price, 3) << "price type 2 asks for the wholesale price";
    EXPECT_TRUE(p->bMulti);
    *p->SpecInfo = picks.at(run++);
  });
  std::vector<std::wstring> reported;
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    const auto* report = static_cast<const CErrorList*>(param);
    EXPECT_EQ(report->Title, L"错误列表");
    EXPECT_EQ(report->Header, L"商家编码***错误信息");
    // The rows are copied out because the report belongs to the form's code, which runs before the
    // test reads them.
    reported = report->Rows;
  });
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(2)));
  ASSERT_EQ(GetCtrlInt(w, "#warehouse", 0), 1);
  // The count is taken before the click so that only the statements the pick itself causes are
  // compared.
  const std::size_t goodsBefore = Sent("WHERE TRUE and gs.SpecID in");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
  qvview::Pump();
  EXPECT_EQ(Sent("WHERE TRUE and gs.SpecID in (101,102)") - goodsBefore, 1u);
  EXPECT_EQ(Sent("FROM g_stock_spec WHERE WarehouseID=:WarehouseID and SpecID in (101,102)"), 1u);
  // The lines keep the prices the picker returned: SKU 101 stands at 10.0000, although price type
  // 2 would give it 9.0000.
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:2:10.0000:1.0000:10.0000:20.0000",
                                                       "102:1:20.0000:1.0000:20.0000:20.0000"}));
  // Stock less what is sent and ordered.
  EXPECT_EQ(CellText(Lines(w)[0], L"AvailableCount"), L"43");

  // Yes overwrites 101, No keeps 102, 999 is reported, 103 is added.
  ExpectBox(L"商家编码：A-101；货品名称：保温杯；规格名称：蓝；规格码：C1；将用数量：5覆盖当前数量：2。是否继续？",
            win::IDYES);
  // The questions come in the order of the picked rows, so this answer belongs to the second one.
  // Each names the new count first and the current one after it.
  ExpectBox(L"商家编码：A-102；货品名称：保温杯；规格名称：红；规格码：C2；将用数量：7覆盖当前数量：1。是否继续？",
            win::IDNO);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
  qvview::Pump();
  // Yes replaces the count, so 101 ends at 5 and not at 2 + 5 = 7. The missing 999 does not stop
  // 103, which follows it in the pick.
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:5:10.0000:1.0000:10.0000:50.0000",
                                                       "102:1:20.0000:1.0000:20.0000:20.0000",
                                                       "103:1.5:12.5000:1.0000:12.5000:18.7500"}));
  EXPECT_EQ(CellText(Lines(w)[2], L"AvailableCount"), L"3");
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"88.7500");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], L"X-999****单品不存在");
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualTest, PriceTypesAndTheCustomersLastPrice) {
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
  Scan(w, L"BC-101");
  Scan(w, L"BC-101");
  // The rate of 0.5 is set before the price types change, to show that a new price keeps the
  // line's rate: type 1 gives 2 x 10 x 0.5 = 10.
  Edit(Cell(Lines(w)[0], L"SellDis"), L"0.5");
  struct Case {
    int type;
    const wchar_t* price;
  } cases[] = {{1, L"10.0000"}, {2, L"9.0000"}, {3, L"8.0000"}, {4, L"7.0000"},
               {5, L"6.0000"},  {6, L"5.0000"}, {7, L"4.0000"}, {8, L"3.0000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(c.type)));
    qvview::Pump();
    // The line is fetched again in each round, after the form has handled the change.
    const element l = Lines(w)[0];
    EXPECT_EQ(CellText(l, L"PriceDetail"), c.price);
    // Count x price x rate, as a cell edit would give.
    EXPECT_EQ(decimal(CellText(l, L"SellTotal")), decimal(2) * decimal(c.price) * decimal("0.5"));
  }
  EXPECT_EQ(Find(w, L"#tradegoods").get_attribute(L"changed", L""), L"true");
  // Type 10 without a customer: 0.00.
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(10)));
  qvview::Pump();
  // A last price is written with two places, unlike the four of the listed price types.
  EXPECT_EQ(CellText(Lines(w)[0], L"PriceDetail"), L"0.00");
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"0.0000");
  // Choosing customer 7 fills his last price of a sent order (order 71: 25 less 1.5/2).
  const element nick = Find(w, L"#edt_nickname");
  nick.set_focus();
  in::TypeText(nick, L"buyer7");
  qvview::Pump();
  EXPECT_EQ(CellText(Lines(w)[0], L"PriceDetail"), L"24.25");
  // The line still has count 2 and rate 0.5, so 2 x 24.25 x 0.5 happens to equal the price.
  EXPECT_EQ(CellText(Lines(w)[0], L"SellTotal"), L"24.2500");
  // A scanned SKU without a sent order of his and a pack get 0.00; the scan asks too.
  Scan(w, L"BC-P101");
  EXPECT_EQ(CellText(Lines(w)[1], L"PriceDetail"), L"0.00");
  db_.Exec("insert into g_goods_barcode values(102, 'BC-102', 0, 1)");
  Scan(w, L"BC-102");
  EXPECT_EQ(CellText(Lines(w)[2], L"PriceDetail"), L"18.00");
  // One statement for the listed lines, the ids joined from integers.
  EXPECT_EQ(Sent("and tg.SpecID in (101,1001,102)"), 0u) << "packs are not asked for";
  // Armed after the scans, which need the same look-up to succeed. The caller learns of the
  // failure from the false result as well as the box.
  FailWhen("t.TradeStatus=11");
  ExpectBox(L"加载数据失败!");
  EXPECT_FALSE(w->ApplyLastPricesToAll());
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualTest, EditsApplyToAllAmountsAndSharing) {
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
  // With a price of 10 on all three SKUs, differences between the lines come from the edits alone.
  // The prices and barcodes must be stored before the scans read them.
  db_.Exec("update g_goods_goodsspec set SpecPriceDetail=10 where SpecID in (102, 103)");
  db_.Exec("insert into g_goods_barcode values(102, 'BC-102', 0, 1), (103, 'BC-103', 0, 1)");
  // Apply-to-all before any edit does nothing.
  ASSERT_TRUE(in::Click(Find(w, L"#aplay_all")));
  for (const wchar_t* code : {L"BC-101", L"BC-102", L"BC-103"}) Scan(w, code);
  ASSERT_EQ(Lines(w).size(), 3u);
  Edit(Cell(Lines(w)[0], L"SellCount"), L"2");
  ASSERT_TRUE(in::Click(Find(w, L"#aplay_all")));
  qvview::Pump();
  // The edited count of 2 now stands on three lines at 10, which makes 60.
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"60.0000");
  Edit(Cell(Lines(w)[1], L"SellDis"), L"0.9");
  // The edit was made on the second line, so the result also shows that the value reaches the line
  // before it.
  ASSERT_TRUE(in::Click(Find(w, L"#aplay_all")));
  qvview::Pump();
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:2:10.0000:0.9000:9.0000:18.0000",
                                                       "102:2:10.0000:0.9000:9.0000:18.0000",
                                                       "103:2:10.0000:0.9000:9.0000:18.0000"}));
  Edit(Cell(Lines(w)[2], L"PriceDetailDis"), L"8");
  // A typed discounted price sets the rate backwards: 8 / 10 = 0.8.
  EXPECT_EQ(CellText(Lines(w)[2], L"SellDis"), L"0.8000");
  ASSERT_TRUE(in::Click(Find(w, L"#aplay_all")));
  qvview::Pump();
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:2:10.0000:0.8000:8.0000:16.0000",
                                                       "102:2:10.0000:0.8000:8.0000:16.0000",
                                                       "103:2:10.0000:0.8000:8.0000:16.0000"}));
  // The discount is the goods total at full price less the line totals: 60 - 48.
  EXPECT_EQ(Ctrl(w, "#edt_favtotal"), L"12.0000");
  EXPECT_EQ(Ctrl(w, "#alltotal"), L"48.0000");

  // Amounts: postage adds to the receivable; a typed receivable changes the discount.
  Edit(Find(w, L"#postage"), L"5");
  EXPECT_EQ(Ctrl(w, "#alltotal"), L"53.0000");
  Edit(Find(w, L"#alltotal"), L"45");
  // A typed receivable is balanced by the discount: 60 + 5 - 45 = 20.
  EXPECT_EQ(Ctrl(w, "#edt_favtotal"), L"20.0000");
  EXPECT_EQ(CellText(Lines(w)[0], L"SellTotal"), L"16.0000") << "lines are left alone";

  // Sharing 20 so the lines give 40 = 45 - 5.
  ASSERT_TRUE(in::Click(Find(w, L"#btn_share_favourable")));
  qvview::Pump();
  // The rate is 1 - 20 / 60 = 0.6667, so two lines give 2 x 6.6670 = 13.3340 and the last takes 40
  // - 26.6680 = 13.3320. Its discounted price stays 6.6670, so on that line count times discounted
  // price is not quite the total.
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:2:10.0000:0.6667:6.6670:13.3340",
                                                       "102:2:10.0000:0.6667:6.6670:13.3340",
                                                       "103:2:10.0000:0.6667:6.6670:13.3320"}));
  EXPECT_EQ(Ctrl(w, "#edt_favtotal"), L"20.0000");
  // The text is still the typed 45 without decimals, so sharing did not rewrite this field.
  EXPECT_EQ(Ctrl(w, "#alltotal"), L"45");

  // The reset empties the form but keeps the selects.
  Edit(Find(w, L"#edt_nickname"), L"buyer7");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_reset")));
  qvview::Pump();
  EXPECT_TRUE(Lines(w).empty());
  EXPECT_EQ(w->customerId(), 0);
  for (const char* sel : {"#edt_nickname", "#edt_goodstotal", "#alltotal", "#postage", "#edt_tel"})
    EXPECT_EQ(Ctrl(w, sel), L"") << sel;
  EXPECT_EQ(GetCtrlInt(w, "#warehouse", 0), 1);
  // The province does not stay like the warehouse: it belongs to the customer's address and goes
  // back to "无".
  EXPECT_EQ(Caption(w, L"#province"), L"无");
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualTest, PostageFromCompanyAddressAndWeight) {
  // The replacement returns 12.5 only if none of the six named parameters is null, so an address
  // part that is not chosen has to be sent as an empty text.
  RewriteWhen("FN_CALC_POST_COST_I",
              "SELECT 12.5 WHERE :MatchID IS NOT NULL AND :LogisticID IS NOT NULL AND :Province IS NOT NULL AND "
              ":City IS NOT NULL AND :Town IS NOT NULL AND :Weight IS NOT NULL");
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
  Scan(w, L"BC-101");
  Scan(w, L"BC-101");
  Scan(w, L"BC-P101");
  // Without a company.
  ExpectBox(L"尚未选择货运方式!");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_calc_postcost")));
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#logistic"), json::value(1)));
  ASSERT_TRUE(in::Click(Find(w, L"#btn_calc_postcost")));
  qvview::Pump();
  EXPECT_EQ(Ctrl(w, "#postage"), L"12.5000");
  // Goods of 2 x 10 + 60 and the postage of 12.5 make 92.5.
  EXPECT_EQ(Ctrl(w, "#alltotal"), L"92.5000");
  // "无" goes as an empty province; the weight is 2 x 0.5 + the pack's 0.75; the
  // warehouse is the match without the shop setting.
  std::vector<std::string> uses;
  // The loop keeps the last matching request, which is the one sent after the company was chosen.
  for (const DtiRequest& r : Requests())
    if (r.sql.find("FN_CALC_POST_COST_I") != std::string::npos) uses = r.UseTexts();
  ASSERT_EQ(uses.size(), 6u);
  // Cuts off what stands before the first colon and leaves the bare value. A text without a colon
  // stays whole, because npos + 1 wraps to 0.
  for (std::string& u : uses) u = u.substr(u.find(':') + 1);
  EXPECT_EQ(uses[0], "1");
  EXPECT_EQ(uses[1], "1");
  EXPECT_EQ(uses[2], "");
  EXPECT_EQ(decimal(uses[5]), decimal("1.75"));
  // An unknown function makes the statement fail. The postage from the earlier click must then
  // stay as it is.
  RewriteWhen("FN_CALC_POST_COST_I", "select no_such_function(:MatchID)");
  ExpectBox(L"自动计算邮资出现异常");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_calc_postcost")));
  EXPECT_EQ(Ctrl(w, "#postage"), L"12.5000");
  win::DestroyWindow(w->hwnd());
}

}  // namespace
}  // namespace qvtest
