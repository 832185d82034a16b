// The order, compensation and postage imports on the SQLite peer, from real CSV files
// or row by row: the order rows' checks and values, compensations sent as written a
// hundred to a statement, postage rows into the session's own table, and the end of
// each run.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/base/textfuncs.h"
#include "services/list_import/import_entries.h"
#include "services/list_import/import_run.h"
#include "services/trade_utils/trade_imports.h"
#include "tests/services/import_run_fixture.h"

namespace {

using ListImport::ImportRow;

class TradeDrawbackImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    db_.Exec(R"(create table g_temp_import_tradedrawback(TradeNO, OperatorName, DrawBackValue, CreateTime, Reason,
                  Remark))");
    db_.Exec("create table drawbacks_seen(TradeNO, DrawBackValue)");
    RewriteWhen("SP_IMPORT_TRADEDRAWBACK",
                "INSERT INTO drawbacks_seen SELECT TradeNO, DrawBackValue FROM g_temp_import_tradedrawback");
    Report("");
  }
  // What the procedure leaves in @ErrorMsg.
  void Report(const std::string& text) { RewriteWhen("select @ErrorMsg", "SELECT '" + text + "'"); }
  static std::string Sheet(int rows) {
    std::string csv = "订单编号,退款负责人,退款金额,创建时间,退款原因,退款备注\r\n";
    for (int i = 0; i < rows; ++i) csv += "QT" + std::to_string(i) + ",张敏,1.5,2026-12-01,原因,备注\r\n";
    return csv;
  }
};

TEST_F(TradeDrawbackImports, RowsGoAsWrittenAHundredToAStatement) {
  for (const auto& [rows, statements] :
       std::vector<std::pair<int, std::vector<size_t>>>{{100, {100}}, {101, {100, 1}}}) {
    SCOPED_TRACE(rows);
    db_.Exec("delete from drawbacks_seen");
    Choose("drawbacks.csv", Sheet(rows));
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    TradeUtils::ImportTradeDrawbacks(nullptr);
    std::vector<size_t> sizes;
    for (const auto& r : Inserts("g_temp_import_tradedrawback", from)) sizes.push_back(r.uses.size() / 6);
    EXPECT_EQ(sizes, statements);
    EXPECT_EQ(Count("select count(*) from drawbacks_seen"), rows);
    EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u) << "nothing to list";
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(Count("select count(*) from g_temp_import_tradedrawback"), 0) << "the shared table stays empty";
  }

  // Empty order numbers and amounts and amounts that are no number are the procedure's
  // to judge.
  Choose("drawbacks.csv",
         "订单编号,退款负责人,退款金额,创建时间,退款原因,退款备注\r\n"
         ",张敏,,,,\r\n"
         "QT1,,十元,2026-12-01,O'Brien,\r\n");
  db_.Exec("delete from drawbacks_seen");
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeUtils::ImportTradeDrawbacks(nullptr);
  std::vector<std::string> values;
  for (const auto& r : Inserts("g_temp_import_tradedrawback", from))
    for (const auto& u : r.uses) values.push_back(u.value.Text());
  EXPECT_EQ(values, (std::vector<std::string>{"1:", "1:张敏", "1:", "1:", "1:", "1:", "1:QT1", "1:", "1:十元",
                                              "1:2026-12-01", "1:O'Brien", "1:"}));
  EXPECT_EQ(Count("select count(*) from drawbacks_seen"), 2);
}

TEST_F(TradeDrawbackImports, ProcedureTextIsTheLastLineAfterCompletion) {
  Choose("drawbacks.csv", Sheet(2));
  Report("订单不存在:QT9");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeUtils::ImportTradeDrawbacks(nullptr);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_EQ(list.substr(list.find(L'\n') + 1), L"订单不存在:QT9\n") << qv::WideToUtf8(list);
}

TEST_F(TradeDrawbackImports, RefusedBatchLeavesLinesWithoutKeysAndNoProcedure) {
  Choose("drawbacks.csv", Sheet(3));
  FailWhere([](const qvtest::DtiRequest& r) { return r.sql.find("INSERT INTO g_temp_import_tradedrawback") == 0; });
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  TradeUtils::ImportTradeDrawbacks(nullptr);
  EXPECT_EQ(Calls("SP_IMPORT_TRADEDRAWBACK", from), 0u);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_NE(list.find(L"\n******Data too long for column\n"), std::wstring::npos) << qv::WideToUtf8(list);
  EXPECT_EQ(Count("select count(*) from drawbacks_seen"), 0);
}

TEST_F(TradeDrawbackImports, HeadingsFollowTheCompetitorSetting) {
  auto captions = [] {
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(TradeUtils::TradeDrawbackImport().headings, L""))
      out += c.name + L"=" + c.caption + L";";
    return out;
  };
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '1')");
  EXPECT_EQ(captions(),
            L"TradeNO=来源单号;OperatorName=责任人;DrawBackValue=支付金额;CreateTime=创建时间;Reason=退款原因;"
            L"Remark=备注;");
  db_.Exec("update g_cfg_sys set CfgValue='0' where CfgKey='import_competitorid'");
  EXPECT_EQ(captions(),
            L"TradeNO=订单编号;OperatorName=退款负责人;DrawBackValue=退款金额;CreateTime=创建时间;"
            L"Reason=退款原因;Remark=退款备注;");
  EXPECT_EQ(TradeUtils::TradeDrawbackImport().required, L"TradeNO,DrawBackValue");
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportTradeDrawbacks), &TradeUtils::ImportTradeDrawbacks);
}

}  // namespace

namespace {

// Every column of the order import, in the order of its statement.
// clang-format off
const std::vector<std::string> kTradeColumns = {
    "RegTime",        "TradeTime",       "PayTime",       "ChkTime",      "PrinterTime",  "StockOutTime",
    "SndTime",        "ChkOperatorName", "PackagerName",  "PickerName",   "SndOperatorName",
    "TradeStatusName", "TradeNO",        "TradeNO2",      "ShopName",     "TradeTypeName", "NickName",
    "SndTo",          "Adr",             "Zip",           "Tel",          "CustomerRemark", "Remark",
    "AppendRemark",   "Logistic",        "PostCost",      "PostID",       "ChargeTypeName", "GoodsTotal",
    "AllTotal",       "RcvTotal",        "TotalProfit",   "Province",     "City",         "Town",
    "FavourableTotal", "WareHouseName",  "Weight",        "SalesmanName", "TradeFromName", "GoodsName",
    "GoodsNO",        "SpecBarcode",     "SpecName",      "SpecCode",     "SellCount",    "SellPrice",
    "SellDis",        "AccountName",     "PostageTotal",  "InvoiceTitle", "InvoiceContent", "ChargeID"};
// clang-format on

class TradeImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    std::string columns;
    for (const std::string& c : kTradeColumns) columns += (columns.empty() ? "" : ", ") + c;
    db_.Exec("create table g_temp_import_trade(" + columns + ")");
    db_.Exec("create table g_sys_noplan(_TableName, _FieldName, PrefixStr)");
    db_.Exec(
        "insert into g_sys_noplan values('g_trade_tradelist', 'TradeNO', 'QT'), ('g_stock_stockin', "
        "'StockinNO', 'RK')");
    db_.Exec("create table trade_refusals(ErrorMsg, SpecBarcode, GoodsName, TradeNO)");
    // What the procedure saw, and who called it, as the last line of the list.
    RewriteWhen(
        "SP_IMPORT_TRADE",
        "SELECT ErrorMsg, SpecBarcode, GoodsName, TradeNO FROM trade_refusals UNION ALL "
        "SELECT 'rows ' || (SELECT COUNT(*) FROM g_temp_import_trade) || ' by ' || :OperatorID, '', '', 'P'");
  }

  // A row every check lets through; each column's cell names the column.
  static ImportRow Good() {
    ImportRow row;
    for (const std::string& c : kTradeColumns) row[qv::Utf8ToWide(c)] = qv::Utf8ToWide("v-" + c);
    row.erase(L"AllTotal");  // no sheet column of its own
    row[L"TradeNO"] = L"WB1";
    row[L"SpecBarcode"] = L"A1";
    row[L"TradeStatusName"] = L"待审核";
    row[L"PostageTotal"] = L"8";
    row[L"SellDis"] = L"0.8";
    return row;
  }
  // The values a good row binds, as the server decodes them.
  static std::vector<std::string> Expected(const ImportRow& row) {
    std::vector<std::string> out;
    for (const std::string& c : kTradeColumns) {
      auto it = row.find(qv::Utf8ToWide(c == "AllTotal" ? "RcvTotal" : c));
      out.push_back("1:" + (it == row.end() ? std::string() : qv::WideToUtf8(it->second)));
    }
    return out;
  }

  struct Outcome {
    std::vector<std::wstring> lines;
    std::vector<std::vector<std::string>> sent;  // per accepted row
  };
  // The rows through the row callback of one run with the given numbering prefix.
  Outcome Append(const std::vector<ImportRow>& rows, const std::wstring& prefix = L"QT") {
    TradeUtils::TradeImportChecks checks;
    checks.prefix = prefix;
    ListImport::ImportRunContext c(MainServerSession(), "g_temp_import_trade", kTradeColumns);
    const size_t from = RequestCount();
    for (const ImportRow& row : rows) TradeUtils::AppendImportTradeRow(c, checks, row);
    c.Flush();
    Outcome out;
    out.lines = c.Errors().Rows;
    for (const auto& r : Inserts("g_temp_import_trade", from))
      for (size_t i = 0; i + kTradeColumns.size() <= r.uses.size(); i += kTradeColumns.size()) {
        std::vector<std::string> values;
        for (size_t k = 0; k < kTradeColumns.size(); ++k) values.push_back(r.uses[i + k].value.Text());
        out.sent.push_back(values);
      }
    db_.Exec("delete from g_temp_import_trade");
    return out;
  }

  // A sheet of the own headings: `rows` lines of order WB<i / 2> with codes C<i>.
  static std::string Sheet(int rows) {
    std::string csv =
        "订单编号,商家编码,仓库,所在店铺,当前状态,卖出数量,客户网名,收货人,地址,电话,货品名称\r\n";
    for (int i = 0; i < rows; ++i)
      csv += "WB" + std::to_string(i / 2) + ",C" + std::to_string(i) + ",主仓,旗舰店,待审核,1,n,r,a,t,g\r\n";
    return csv;
  }
  void SetCompetitor(int v) {
    db_.Exec("delete from g_cfg_sys where CfgKey='import_competitorid'");
    db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '" + std::to_string(v) +
             "')");
  }
  void ExpectWarning(int answer) {
    boxes_.ExpectMessageBox(answer)
        .Caption(L"雀洛管理系统")
        .Buttons(win::MB_YESNO)
        .Text(
            L"注意：为避免后续异常情况发生，导入订单的订单编号不允许与系统自动生成的订单编号格式相同。"
            L"请确认无误后再继续操作！");
  }
};

TEST_F(TradeImports, RowChecksRefuseInTheirOrderWithTheRowsCells) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> cells;
    std::wstring line;  // empty: accepted
    std::wstring prefix = L"QT";
  };
  const std::wstring key = L"WB1***v-GoodsName***A1***";
  for (const Case& c : std::vector<Case>{
           {"no merchant code comes first",
            {{L"SpecBarcode", L""}, {L"TradeNO", L""}, {L"ShopName", L""}},
            L"***v-GoodsName******商家编码为空"},
           {"no order number",
            {{L"TradeNO", L""}, {L"ShopName", L""}},
            L"***v-GoodsName***A1***订单编号为空"},
           {"the system's prefix",
            {{L"TradeNO", L"QT1"}, {L"WareHouseName", L""}},
            L"QT1***v-GoodsName***A1***订单编号不允许以QT开头,请进行修正"},
           {"the prefix compares exactly", {{L"TradeNO", L"qt1"}}, L""},
           {"an empty prefix refuses nothing", {{L"TradeNO", L"QT1"}}, L"", L""},
           {"blank warehouse", {{L"WareHouseName", L" \t"}, {L"ShopName", L""}}, key + L"仓库名称为空"},
           {"no shop", {{L"ShopName", L" "}, {L"PostageTotal", L"abc"}}, key + L"店铺名称为空"},
           {"postage no number", {{L"PostageTotal", L"abc"}, {L"SellCount", L""}}, key + L"无效的应收邮资"},
           {"empty postage passes", {{L"PostageTotal", L""}}, L""},
           {"no sell count", {{L"SellCount", L""}, {L"TradeStatusName", L"x"}}, key + L"卖出数量为空"},
           {"a sell count is not judged", {{L"SellCount", L"abc"}}, L""},
           {"another status",
            {{L"TradeStatusName", L"已发货"}},
            key + L"订单状态不为待审核、已完成或交易失败"},
           {"已完成", {{L"TradeStatusName", L"已完成"}}, L""},
           {"交易失败", {{L"TradeStatusName", L"交易失败"}}, L""},
       }) {
    SCOPED_TRACE(c.what);
    ImportRow row = Good();
    for (const auto& [k, v] : c.cells) row[k] = v;
    const Outcome o = Append({row}, c.prefix);
    if (c.line.empty()) {
      EXPECT_TRUE(o.lines.empty()) << qv::WideToUtf8(o.lines.empty() ? L"" : o.lines[0]);
      EXPECT_EQ(o.sent.size(), 1u);
    } else {
      EXPECT_EQ(o.lines, std::vector<std::wstring>{c.line});
      EXPECT_TRUE(o.sent.empty());
    }
  }
}

TEST_F(TradeImports, AcceptedRowsBindTheirCellsWithTheValueRules) {
  const std::wstring remark600(600, L'备'), remark1100(1100, L'注');
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> cells;  // as read
    std::vector<std::pair<std::wstring, std::wstring>> sent;   // what changes on the way
  };
  for (const Case& c : std::vector<Case>{
           {"every column in its place", {}, {}},
           {"empty discount", {{L"SellDis", L""}}, {{L"SellDis", L"1"}}},
           {"discount no number", {{L"SellDis", L"x"}}, {{L"SellDis", L"1"}}},
           {"trimmed cells",
            {{L"TradeStatusName", L" 已完成\t"},
             {L"ShopName", L" 店 "},
             {L"WareHouseName", L"\r仓\n"},
             {L"SalesmanName", L" 王 "},
             {L"AccountName", L" 账 "},
             {L"PostageTotal", L" 8 "},
             {L"InvoiceTitle", L" 抬头 "},
             {L"InvoiceContent", L" 内容 "},
             {L"NickName", L" 网名 "}},
            {{L"TradeStatusName", L"已完成"},
             {L"ShopName", L"店"},
             {L"WareHouseName", L"仓"},
             {L"SalesmanName", L"王"},
             {L"AccountName", L"账"},
             {L"PostageTotal", L"8"},
             {L"InvoiceTitle", L"抬头"},
             {L"InvoiceContent", L"内容"}}},
           {"NO:", {{L"PostID", L"NO:YT1"}}, {{L"PostID", L"YT1"}}},
           {"No:", {{L"PostID", L"No:YT1"}}, {{L"PostID", L"YT1"}}},
           {"no: anywhere", {{L"PostID", L"YT no:1"}}, {{L"PostID", L"YT 1"}}},
           {"nO: stays", {{L"PostID", L"nO:YT1"}}, {}},
           {"remarks cut",
            {{L"CustomerRemark", remark600}, {L"AppendRemark", remark600}, {L"Remark", remark1100}},
            {{L"CustomerRemark", remark600.substr(0, 512)},
             {L"AppendRemark", remark600.substr(0, 512)},
             {L"Remark", remark1100.substr(0, 1024)}}},
           {"quote and backslash as written", {{L"Adr", L"O'Brien \\ 1号"}, {L"GoodsName", L"it's"}}, {}},
       }) {
    SCOPED_TRACE(c.what);
    ImportRow row = Good();
    for (const auto& [k, v] : c.cells) row[k] = v;
    ImportRow sent = row;
    for (const auto& [k, v] : c.sent) sent[k] = v;
    const Outcome o = Append({row});
    EXPECT_TRUE(o.lines.empty());
    ASSERT_EQ(o.sent.size(), 1u);
    EXPECT_EQ(o.sent[0], Expected(sent));
  }
}

TEST_F(TradeImports, RepeatedCodeOfAnOrderIsRefusedWithItsSellCount) {
  auto line = [](const wchar_t* order, const wchar_t* code, const wchar_t* count) {
    ImportRow row = Good();
    row[L"TradeNO"] = order;
    row[L"SpecBarcode"] = code;
    row[L"SellCount"] = count;
    return row;
  };
  const Outcome o = Append({line(L"WB1", L"A1", L"1"), line(L"WB1", L"A1", L"2"), line(L"WB1", L"A1", L"3"),
                            line(L"WB2", L"A1", L"4"), line(L"WB1", L"A2", L"5"), line(L"WB1", L"a1", L"6")});
  EXPECT_EQ(o.lines, (std::vector<std::wstring>{
                         L"WB1***v-GoodsName***A1***同一个订单号，同一个商家编码.有多条，其卖出数量为：2",
                         L"WB1***v-GoodsName***A1***同一个订单号，同一个商家编码.有多条，其卖出数量为：3"}));
  std::vector<std::string> counts;
  for (const auto& v : o.sent) counts.push_back(v[45]);
  EXPECT_EQ(counts, (std::vector<std::string>{"1:1", "1:4", "1:5", "1:6"}));
}

TEST_F(TradeImports, SheetsGoAHundredRowsAStatementAndTheProcedureSeesThem) {
  for (const auto& [rows, statements] :
       std::vector<std::pair<int, std::vector<size_t>>>{{250, {100, 100, 50}}, {200, {100, 100}}}) {
    SCOPED_TRACE(rows);
    Choose("orders.csv", Sheet(rows));
    db_.Exec("delete from trade_refusals");
    db_.Exec("insert into trade_refusals values('商家编码不存在', 'C1', 'g', 'WB0')");
    const size_t from = RequestCount();
    ExpectWarning(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    TradeUtils::ImportTrades(nullptr);
    std::vector<size_t> sizes;
    for (const auto& r : Inserts("g_temp_import_trade", from))
      sizes.push_back(r.uses.size() / kTradeColumns.size());
    EXPECT_EQ(sizes, statements);
    EXPECT_EQ(TakeWindows().at(L"错误列表"),
              L"订单编号***错误内容1***错误内容2***错误信息\nWB0***g***C1***商家编码不存在\nP*********rows " +
                  std::to_wstring(rows) + L" by 7\n");
    // The table is emptied after the procedure's rows were read.
    const auto all = Requests();
    size_t call = 0, truncate = 0;
    for (size_t i = from; i < all.size(); ++i) {
      if (all[i].sql.find("call SP_IMPORT_TRADE (:OperatorID)") == 0) call = i;
      if (all[i].sql == "TRUNCATE TABLE g_temp_import_trade;") truncate = i;
    }
    EXPECT_GT(call, 0u);
    EXPECT_GT(truncate, call);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(Count("select count(*) from g_temp_import_trade"), 0) << "the shared table stays empty";
  }
}

TEST_F(TradeImports, NoToTheWarningReadsNothing) {
  Choose("orders.csv", Sheet(2));
  const size_t from = RequestCount();
  ExpectWarning(win::IDNO);
  TradeUtils::ImportTrades(nullptr);
  EXPECT_EQ(RequestCount(), from);
  EXPECT_EQ(fileChoices, 0);
}

TEST_F(TradeImports, TheOtherHeadingsFillBothTimesFromOneColumn) {
  SetCompetitor(1);
  Choose("orders.csv",
         "单据编号,商家编码,仓库,店铺名称,订单状态,数量,会员名称,收货人,收货地址,电话,制单日期,"
         "订单支付总金额\r\n"
         "WB1,A1,主仓,旗舰店,已完成,2,n,r,a,t,2026/12/16 10:30,99.5\r\n");
  const size_t from = RequestCount();
  ExpectWarning(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeUtils::ImportTrades(nullptr);
  const auto inserts = Inserts("g_temp_import_trade", from);
  ASSERT_EQ(inserts.size(), 1u);
  auto sent = [&](const std::string& column) {
    const size_t i = std::find(kTradeColumns.begin(), kTradeColumns.end(), column) - kTradeColumns.begin();
    return inserts[0].uses.at(i).value.Text();
  };
  EXPECT_EQ(sent("RegTime"), "1:2026/12/16 10:30");
  EXPECT_EQ(sent("TradeTime"), "1:2026/12/16 10:30");
  EXPECT_EQ(sent("AllTotal"), "1:99.5");
  EXPECT_EQ(sent("RcvTotal"), "1:99.5");
  EXPECT_EQ(sent("SellCount"), "1:2");
  TakeWindows();
}

TEST_F(TradeImports, MemberReadsThePrefixAndOffersBothHeadingSets) {
  auto captions = [](const ListImport::ImportMember& m) {
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(m.headings, L"")) out += Trim(c.caption) + L";";
    return out;
  };
  SetCompetitor(0);
  ListImport::ImportMember own = TradeUtils::TradeImport();
  const std::wstring ownCaptions = captions(own);
  EXPECT_EQ(ownCaptions.substr(0, 30), L"登记时间;交易时间;付款时间;审单时间;打单时间;扫描时间;");
  EXPECT_NE(ownCaptions.find(L";实收金额;毛利;优惠金额;仓库;"), std::wstring::npos);
  SetCompetitor(1);
  const std::wstring other = captions(TradeUtils::TradeImport());
  EXPECT_EQ(other.substr(0, 30), L"制单日期;制单日期;拍单日期;客审日期;打单日期;扫描时间;");
  EXPECT_NE(other.find(L";订单支付总金额;毛利;让利金额;仓库;"), std::wstring::npos);
  EXPECT_EQ(own.required,
            L"TradeNO,SpecBarcode,WareHouseName,ShopName,TradeStatusName,SellCount,NickName,SndTo,Adr,Tel");
  EXPECT_EQ(own.columns, kTradeColumns);
  EXPECT_EQ(ListImport::ParseHeadingMap(own.headings, L"").size(), 52u);

  // The prefix is read once per run: a row of "QT" refuses, no row refuses nothing.
  auto refusesQt = [&] {
    ListImport::ImportMember m = TradeUtils::TradeImport();
    ListImport::ImportRunContext c(MainServerSession(), m.table, m.columns);
    ImportRow row = Good();
    row[L"TradeNO"] = L"QT1";
    m.appendRow(c, row);
    db_.Exec("delete from g_temp_import_trade");
    return c.Errors().Rows.size() == 1;
  };
  EXPECT_TRUE(refusesQt());
  db_.Exec("delete from g_sys_noplan where _TableName='g_trade_tradelist'");
  EXPECT_FALSE(refusesQt());
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportTrades), &TradeUtils::ImportTrades);
}

class PostInfoImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    // SQLite's form of the session's table; its columns keep what was sent as text.
    RewriteWhen(
        "CREATE TEMPORARY TABLE IF NOT EXISTS temp_trade_query_postinfo",
        "CREATE TEMP TABLE IF NOT EXISTS temp_trade_query_postinfo(ImportPostID VARCHAR(100) NOT NULL "
        "DEFAULT '' PRIMARY KEY, ImportWeight, ImportPostage, TradeID INT NOT NULL DEFAULT 0)");
    Procedure(
        "SELECT 'seen ' || ImportWeight || '/' || ImportPostage AS ErrorMsg, ImportPostID AS PostID "
        "FROM temp_trade_query_postinfo ORDER BY rowid");
  }
  void Procedure(const std::string& sql) { RewriteWhen("SP_IMPORT_TRADEPOSTINFO", sql); }
  // Runs the import and returns the list's lines after the caption row.
  std::wstring Run(const std::string& csv) {
    Choose("postinfo.csv", csv);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    TradeUtils::ImportTradePostInfo(nullptr);
    const auto windows = TakeWindows();
    auto it = windows.find(L"错误列表");
    if (it == windows.end()) return L"";
    return it->second.substr(it->second.find(L'\n') + 1);
  }
  static std::string Sheet(int rows, const std::string& prefix) {
    std::string csv = "物流单号,导入重量,导入资费\r\n";
    for (int i = 0; i < rows; ++i) csv += prefix + std::to_string(i) + ",1,2\r\n";
    return csv;
  }
};

TEST_F(PostInfoImports, RowsAreTrimmedNumbersCheckedAndAWaybillsFirstRowKept) {
  const size_t from = RequestCount();
  EXPECT_EQ(Run("物流单号,导入重量,导入资费\r\n"
                "YT1,1.2,12.5\r\n"
                "YT3,abc,\r\n"
                ",3,3\r\n"
                "YT1,9,99\r\n"
                "\"YT4 \",\" 2 \",1e1\r\n"),
            L"YT1***seen 1.2/12.5\nYT3***seen 0/0\nYT4***seen 2/1e1\n");
  std::vector<std::string> values;
  for (const auto& r : Requests())
    if (r.sql.find("INSERT IGNORE INTO temp_trade_query_postinfo(") == 0)
      for (const auto& u : r.uses) values.push_back(u.value.Text());
  EXPECT_EQ(values, (std::vector<std::string>{"1:YT1", "1:1.2", "1:12.5", "1:YT3", "1:0", "1:0", "1:YT1",
                                              "1:9", "1:99", "1:YT4", "1:2", "1:1e1"}))
      << "both rows of YT1 are sent; the row without a waybill is not";
  const auto all = Requests();
  ASSERT_GT(all.size(), from + 1);
  EXPECT_EQ(all[from].sql.find("CREATE TEMPORARY TABLE IF NOT EXISTS temp_trade_query_postinfo("), 0u);
  EXPECT_EQ(all[from + 1].sql, "DELETE FROM temp_trade_query_postinfo;");
  EXPECT_EQ(Calls("_qv", from), 0u) << "the session's own table needs no copy";
}

TEST_F(PostInfoImports, BatchesOfAHundredAndEachRunStartsEmpty) {
  Procedure("SELECT 'rows ' || COUNT(*) AS ErrorMsg, 'P' AS PostID FROM temp_trade_query_postinfo");
  for (const auto& [rows, statements] :
       std::vector<std::pair<int, std::vector<size_t>>>{{101, {100, 1}}, {100, {100}}, {0, {}}}) {
    SCOPED_TRACE(rows);
    const size_t from = RequestCount();
    // A sheet without any waybill number still reaches the procedure.
    const std::string csv = rows ? Sheet(rows, "B") : "导入重量,物流单号,导入资费\r\n1,,2\r\n3,,4\r\n";
    EXPECT_EQ(Run(csv), L"P***rows " + std::to_wstring(rows) + L"\n");
    std::vector<size_t> sizes;
    const auto all = Requests();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find("INSERT IGNORE INTO temp_trade_query_postinfo(") == 0)
        sizes.push_back(all[i].uses.size() / 3);
    EXPECT_EQ(sizes, statements);
    EXPECT_EQ(Calls("call SP_IMPORT_TRADEPOSTINFO()", from), 1u);
  }
}

TEST_F(PostInfoImports, RefusedBatchStopsBeforeTheProcedure) {
  FailWhere([](const qvtest::DtiRequest& r) {
    return r.sql.find("INSERT IGNORE INTO temp_trade_query_postinfo") == 0;
  });
  Choose("postinfo.csv", Sheet(2, "YT"));
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  TradeUtils::ImportTradePostInfo(nullptr);
  EXPECT_EQ(Calls("SP_IMPORT_TRADEPOSTINFO", from), 0u);
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_EQ(list.substr(list.find(L'\n') + 1),
            L"YT0***Data too long for column\nYT1***Data too long for column\n");
}

// Both members of this kind show a failing procedure owned by their parent.
TEST_F(PostInfoImports, FailingProcedureIsShownOwnedByTheParent) {
  db_.Exec(
      "create table g_temp_import_tradedrawback(TradeNO, OperatorName, DrawBackValue, CreateTime, Reason, "
      "Remark)");
  FailWhere([](const qvtest::DtiRequest& r) {
    return r.sql.find("SP_IMPORT_TRADEPOSTINFO") != std::string::npos ||
           r.sql.find("SP_IMPORT_TRADEDRAWBACK") != std::string::npos;
  });
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &win::DefWindowProcW;
  wc.lpszClassName = L"PostInfoOwner";
  win::RegisterClassExW(&wc);
  win::HWND owner = win::CreateWindowExW(0, L"PostInfoOwner", L"", win::WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  for (const auto& [what, csv, import] :
       std::vector<std::tuple<const char*, std::string, void (*)(win::HWND)>>{
           {"postage", Sheet(1, "YT"), &TradeUtils::ImportTradePostInfo},
           {"compensations", "订单编号,退款金额\r\nQT1,5\r\n", &TradeUtils::ImportTradeDrawbacks},
       }) {
    SCOPED_TRACE(what);
    Choose("sheet.csv", csv);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"Data too long for column").Owner(owner);
    import(owner);
    EXPECT_TRUE(TakeWindows().empty()) << "no list after a failed procedure";
  }
  win::DestroyWindow(owner);
}

}  // namespace
