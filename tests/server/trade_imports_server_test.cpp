// The order, compensation and postage samples on the private MariaDB: orders with
// their lines from both heading sets through the chooser, compensations of known
// orders, weights and postage by waybill number. What they add or change is put
// back afterwards, as the area shares one database.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/staging.h"
#include "services/trade_utils/trade_imports.h"
#include "tests/server/import_samples_fixture.h"

namespace {

// Runs the sample sheets through the import code and compares both the error rows shown to the
// user and the rows left in the database. Orders and compensations go through the chooser window,
// postage calls its import function directly, and one case feeds rows straight to the order
// procedure. A case sets the sample and queues the expected boxes before the import starts. The
// cases share tables, so each one deletes or resets its own rows at the end.
class TradeImportsOnServer : public qvtest::ImportSamplesOnServer {
 protected:
  // The error list's rows of one order import through the chooser, the warning
  // answered Yes.
  std::vector<std::wstring> ImportOrders(const std::string& file) {
    sample = file;
    boxes.ExpectMessageBox(win::IDYES);
    boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    std::vector<std::wstring> rows;
    // Posted before the modal call because that call blocks until the chooser closes; the task
    // then runs inside its loop. Capturing rows by reference works since this function is still on
    // the stack.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* chooser = FirstOpenWindow();
      // A fatal assertion leaves only the task, so rows would then come back empty.
      ASSERT_NE(chooser, nullptr);
      EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(3)));
      htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
      rows = TakeErrorRows();
    });
    RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);
    return rows;
  }
  // Cases also call this first, to clear what a broken run may have left. Log and goods rows are
  // found by joining to the order number, so the orders themselves must be deleted after them. The
  // setting goes too, since it changes how the next sheet is read.
  void RemoveImportedOrders() {
    for (const char* undo : {
             "DELETE l FROM g_trade_log l JOIN g_trade_tradelist t ON t.TradeID = l.TradeID WHERE t.TradeNO "
             "LIKE 'WB202612%'",
             "DELETE g FROM g_trade_goodslist g JOIN g_trade_tradelist t ON t.TradeID = g.TradeID WHERE "
             "t.TradeNO LIKE 'WB202612%'",
             "DELETE FROM g_trade_tradelist WHERE TradeNO LIKE 'WB202612%'",
             "DELETE FROM g_cfg_sys WHERE CfgKey = 'import_competitorid'",
         })
      ExecuteWithValues(s_, undo);
  }
  // Per imported order: number, status, shop, warehouse, logistics, customer, times,
  // waybill, then its lines (SKU x count @ price).
  std::vector<std::string> Orders(const std::string& like) {
    return Column(
        "SELECT CONCAT_WS('|', t.TradeNO, t.TradeStatus, t.ShopID, t.WarehouseID, t.LogisticID, "
        "t.CustomerID, "
        "IFNULL(t.RegTime, '-'), IFNULL(t.TradeTime, '-'), IFNULL(t.PayTime, '-'), IFNULL(t.ChkTime, '-'), "
        "t.PostID, "
        "FLOOR(t.GoodsTypeCount), (SELECT GROUP_CONCAT(CONCAT(g.SpecID, 'x', FLOOR(g.SellCount), '@', "
        "g.SellPrice) ORDER BY "
        "g.RecID) FROM g_trade_goodslist g WHERE g.TradeID = t.TradeID)) FROM g_trade_tradelist t WHERE "
        "t.TradeNO "
        "LIKE ? ORDER BY t.TradeNO",
        {like});
  }
};

TEST_F(TradeImportsOnServer, OrderSamplesOfBothHeadingSetsCreateOrdersWithLines) {
  RemoveImportedOrders();
  const std::vector<std::wstring> rows = ImportOrders("orders.csv");
  // Being listed here does not always mean refusal: WB2026121501 is reported for its repeated SKU
  // and still created, with count 2 and not the 3 named in the message. WB2026121505 shows the
  // opposite, where one unknown SKU also rejects the order's good line.
  EXPECT_EQ(
      rows,
      (std::vector<std::wstring>{
          L"订单编号***错误内容1***错误内容2***错误信息",
          L"WB2026121501***纯棉T恤***6900001000001***同一个订单号，同一个商家编码.有多条，其卖出数量为：3",
          L"QT2026121599***纯棉T恤***6900001000001***订单编号不允许以QT开头,请进行修正",
          L"WB2026121503***无编码货品******商家编码为空",
          L"WB2026121504***纯棉T恤***6900001000002***订单状态不为待审核、已完成或交易失败",
          L"WB2026121507***纯棉T恤***6900001000003***无效的应收邮资",
          L"WB2026121505***纯棉T恤***6900001000002***同一订单的其他货品有误",
          L"WB2026121505***不存在的货品***NOSUCH-501***商家编码不存在",
          L"WB2026121506***纯棉T恤***6900001000003***店铺不存在",
      }));
  // The pattern covers the whole sheet, so this also proves that none of the refused orders left a
  // row behind.
  EXPECT_EQ(Orders("WB20261215%"),
            (std::vector<std::string>{
                "WB2026121501|2|1|1|3|1|2026-12-15 09:00:00|2026-12-15 08:55:00|2026-12-15 "
                "08:56:00|-|YT5400009901|2|"
                "1x2@129.0000,4x1@59.9000",
                "WB2026121502|11|2|2|2|2|2026-12-15 09:00:00|2026-12-15 08:55:00|2026-12-15 08:56:00|"
                "2026-12-15 10:00:00|ZT5400009902|1|7x1@59.9000"}));
  // The apostrophe in O'Neil must arrive unchanged, which would fail if the remark were pasted
  // into a quoted literal.
  EXPECT_EQ(
      Column("SELECT CONCAT_WS('|', CustomerRemark, InvoiceTitle, bInvoice, PostageTotal, RegOperatorID) "
             "FROM g_trade_tradelist WHERE TradeNO = 'WB2026121502'"),
      (std::vector<std::string>{"O'Neil: 请周末送达|杭州某公司|1|8.0000|1"}));
  // One log entry for each created order, so two.
  EXPECT_EQ(
      Column("SELECT COUNT(*) FROM g_trade_log l JOIN g_trade_tradelist t ON t.TradeID = l.TradeID WHERE "
             "t.TradeNO LIKE 'WB20261215%' AND l.LogDetail = '导入订单'"),
      (std::vector<std::string>{"2"}));

  // The same sheet again: its numbers are taken now.
  const std::vector<std::wstring> again = ImportOrders("orders.csv");
  EXPECT_TRUE(Has(again, L"WB2026121501***连帽卫衣***6900001000004***订单编号已存在"));
  EXPECT_EQ(Orders("WB20261215%").size(), 2u);

  // Another system's export: one date column fills both order times.
  ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('import_competitorid', '1')");
  EXPECT_EQ(ImportOrders("orders-other.csv"),
            (std::vector<std::wstring>{L"订单编号***错误内容1***错误内容2***错误信息",
                                       L"WB2026121604***收纳箱***6900001000032***卖出数量为空",
                                       L"WB2026121603***收纳箱***6900001000031***仓库不存在"}));
  // RegTime and TradeTime are both 10:30:00, coming from the one date column, while PayTime keeps
  // its own 10:20:00.
  EXPECT_EQ(Orders("WB20261216%"),
            (std::vector<std::string>{
                "WB2026121601|11|3|1|1|3|2026-12-16 10:30:00|2026-12-16 10:30:00|2026-12-16 10:20:00|-||2|"
                "19x1@89.9000,47x1@99.9000",
                "WB2026121602|0|3|1|1|3|2026-12-16 10:30:00|2026-12-16 10:30:00|2026-12-16 10:20:00|-||1|"
                "31x1@49.9000"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_trade"), (std::vector<std::string>{"0"}))
      << "the shared table never held a row";
  RemoveImportedOrders();
}

// Bad cells reach the procedure as written: it refuses their orders by itself and
// never fails on them, a strict server included.
TEST_F(TradeImportsOnServer, ProcedureRefusesBadCellsWithoutFailing) {
  RemoveImportedOrders();
  const ListImport::ImportMember m = TradeUtils::TradeImport();
  // Declared before the run context so that it is destroyed after it, as locals go in reverse
  // order.
  ListImport::SessionImportTable copy(s_, m.table);
  ListImport::ImportRunContext c(s_, m.table, m.columns);
  TradeUtils::TradeImportChecks checks;  // no prefix: a number in use reaches the procedure
  struct Case {
    const wchar_t* tradeNo;
    const wchar_t* column;
    const wchar_t* cell;
    const char* refusal;  // empty: imported
  };
  // Each case spoils one column of an otherwise valid row, so a refusal can have only one cause.
  // The last one keeps its cells valid and fails on its number alone.
  const std::vector<Case> cases = {
      {L"WB2026121701", L"RegTime", L"2026-02-30", "时间格式无效"},
      {L"WB2026121702", L"PayTime", L"2026-13-01 10:00", "时间格式无效"},
      {L"WB2026121703", L"SndTime", L"abc", "时间格式无效"},
      {L"WB2026121704", L"SellCount", L"0", "卖出数量无效"},
      {L"WB2026121705", L"SellPrice", L"九元", "金额、重量或折扣不是数字"},
      {L"WB2026121706", L"ChargeID", L"PAY-1", ""},
      {L"QT2026120001", L"Remark", L"", "订单编号已存在"},
  };
  for (const Case& k : cases) {
    // The remark of 300 characters checks that long text is neither refused nor cut, and the hour
    // without a leading zero that such a time is accepted.
    ListImport::ImportRow row = {{L"TradeNO", k.tradeNo},        {L"SpecBarcode", L"6900001000001"},
                                 {L"WareHouseName", L"杭州主仓"}, {L"ShopName", L"雀洛旗舰店"},
                                 {L"TradeStatusName", L"已完成"}, {L"SellCount", L"1"},
                                 {L"ChkTime", L"2026-12-17 8:05"}, {L"Remark", std::wstring(300, L'注')}};
    // Replaces the valid cell of that column, or adds the column if the base row lacks it.
    row[k.column] = k.cell;
    TradeUtils::AppendImportTradeRow(c, checks, row);
  }
  // Rows must have reached the table before the procedure reads it. If sending failed, its
  // refusals would say nothing about the cells, hence the fatal check that follows.
  c.Flush();
  ASSERT_FALSE(c.Failed());
  std::vector<std::string> refused;
  ForEachRow(
      m.procedure, s_,
      [&](const soci::row& r) {
        // Returning true asks for the next row, so every refusal is collected.
        refused.push_back(db::RowGet<std::string>(r, "TradeNO") + ":" + db::RowGet<std::string>(r, "ErrorMsg"));
        return true;
      },
      m.procedureValues);
  // Built in case order and compared as a vector, so the refusals must also come back in the order
  // the rows were added. An empty refusal text marks the imported order and is skipped.
  std::vector<std::string> expected;
  for (const Case& k : cases)
    if (*k.refusal) expected.push_back(qv::WideToUtf8(k.tradeNo) + ":" + k.refusal);
  EXPECT_EQ(refused, expected);
  // Only WB2026121706 gets in: 8:05 is stored as 08:05:00, the unusable charge PAY-1 as 0, and the
  // remark keeps all 300 characters, counted as characters and not bytes.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', ChkTime, ChargeID, CHAR_LENGTH(Remark)) FROM g_trade_tradelist WHERE "
                   "TradeNO LIKE 'WB20261217%'"),
            (std::vector<std::string>{"2026-12-17 08:05:00|0|300"}));
  RemoveImportedOrders();
}

TEST_F(TradeImportsOnServer, PostageSampleSetsWeightAndPostageOfOneOrderPerWaybill) {
  sample = "postinfo.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeUtils::ImportTradePostInfo(nullptr);
  EXPECT_EQ(TakeErrorRows(),
            (std::vector<std::wstring>{L"物流单号***错误信息", L"YT5499999999***物流单号不存在"}));
  // The first row of YT5400000001 counts, and only its lowest order takes it.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(TradeID, ':', Weight, '/', PostCost) ORDER BY TradeID) FROM "
                   "g_trade_tradelist WHERE TradeID IN (5401, 5402, 5403)"),
            (std::vector<std::string>{"5401:1.2000/12.5000,5402:1.9250/0.0000,5403:0.0000/0.0000"}));
  // The rows lived in the run's own session table, which went with the worker's session.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM temp_trade_query_postinfo"), (std::vector<std::string>{"0"}))
      << "the shared table of that name never sees a row";
  // The old weights are written as constants, so they have to follow the demo data if that
  // changes.
  for (const char* undo : {
           "UPDATE g_trade_tradelist SET Weight = 0.887, PostCost = 0 WHERE TradeID = 5401",
           "UPDATE g_trade_tradelist SET Weight = 0.432, PostCost = 0 WHERE TradeID = 5403",
           "DELETE FROM g_trade_log WHERE TradeID IN (5401, 5402, 5403)",
       })
    ExecuteWithValues(s_, undo);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM temp_trade_query_postinfo"), (std::vector<std::string>{"0"}))
      << "the shared table of that name is untouched";
}

TEST_F(TradeImportsOnServer, CompensationSampleThroughTheChooser) {
  sample = "drawbacks.csv";
  // Only the closing box is expected; unlike the order import, this one asks no question first.
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  // Queued ahead of the modal call for the same reason as in ImportOrders: nothing after that call
  // runs until the chooser is closed.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* chooser = FirstOpenWindow();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(7)));
    htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
    rows = TakeErrorRows();
  });
  RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);

  // All refusals share one row, grouped by reason and parted by a full-width semicolon.
  EXPECT_TRUE(Has(rows, L"订单不存在:QT2099999999；金额或时间无效:QT2026120003"));
  // The month is compared only where the sheet's fixed time was stored. Otherwise the row shows
  // 'now', as the real month would depend on the day of the run. The second row ends in a bare
  // colon because its remark is an empty string; a NULL remark would make the whole CONCAT NULL
  // and drop the row.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(d.TradeID, ':', d.OperatorID, ':', d.DrawBackValue, ':', "
                   "IF(d.CreateTime = '2026-12-01 10:00:00', d.DrawBackMonth, 'now'), ':', d.Remark) ORDER BY "
                   "d.TradeID) FROM g_trade_drawback d WHERE d.Reason IN ('少发赠品', '包装破损', '迟发')"),
            (std::vector<std::string>{"1:2:15.5000:202612:补偿运费,2:1:8.0000:now:"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_tradedrawback"), (std::vector<std::string>{"0"}))
      << "the shared table never held a row";
  // The three reasons are the only mark of the imported rows, so this list must match the one in
  // the query above.
  ExecuteWithValues(s_, "DELETE FROM g_trade_drawback WHERE Reason IN ('少发赠品', '包装破损', '迟发')");
}

}  // namespace
