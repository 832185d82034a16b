// The arrival, purchase-return, sellback, customer and member imports on the test
// peer: what a row binds or the line that refuses it, the batch sizes, cells that
// arrive unchanged, and a refused batch that stops the run before the procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "services/crm_utils/crm_imports.h"
#include "services/list_import/import_entries.h"
#include "services/list_import/import_run.h"
#include "services/purchase_utils/purchase_imports.h"
#include "services/sales_service_utils/sellback_imports.h"
#include "tests/services/import_run_fixture.h"

namespace {

using ListImport::ImportMember;
using ListImport::ImportRow;

class AreaImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    // The column order matters: the expected values in the row tests follow it, and the column
    // counts (15, 14 and 19) are the divisors passed to InsertSizes. Members have no table of
    // their own and fill five columns of g_temp_import_customer. The table seen belongs to the
    // tests alone: a replaced procedure copies rows into it so they can be read after the run.
    db_.Exec(R"(
      create table g_temp_import_arrivalorder(CreateDate, OrderNO, WarehouseName, ProviderName, RcvDate, SpecBarcode,
        GoodsCount, Price, Amount, PurchaseCost, RegDate, RegOperatorName, CHKDate, CHKOperatorName, ChargeDate);
      create table g_temp_import_returnorder(CreateDate, OrderNO, WarehouseName, ProviderName, SpecBarcode,
        GoodsCount, Price, Amount, ChargeDate, Remark, RegOperatorName, SndDate, SndOperatorName, ChargeOperatorName);
      create table g_temp_import_customer(NickName, CustomerName, Country, Province, City, Town, Adr, Zip, Tel,
        Email, QQ, Sex, BirthDay, Age, TradeTotal, TradeCount, Remark, bBlack TINYINT, ClassName);
      create table seen(Kind, Cells);
    )");
  }

  // SQLite has no ON DUPLICATE KEY: the sellback merge is tried on MariaDB.
  RowOutcome Run(ImportMember m, const ImportRow& row) {
    // The member is taken by value, so clearing the form here leaves the caller's copy with its
    // suffix.
    m.form = {};
    return RunRow(m, row);
  }
  // Rows per INSERT sent since request number `from`, in sending order. A statement binds one
  // value per cell, so 7500 values over 15 columns make a batch of 500. The division drops a
  // remainder, so `columns` must be the exact number of columns the import writes.
  std::vector<size_t> InsertSizes(const std::string& table, size_t columns, size_t from) const {
    std::vector<size_t> sizes;
    for (const auto& r : Inserts(table, from)) sizes.push_back(r.uses.size() / columns);
    return sizes;
  }
  // A text cell shows up in RowOutcome::values with the prefix "1:". The blacklist code is bound
  // as a number and shows up as "3:2" instead, so it can't be written with this helper.
  static std::string S(const std::string& v) { return "1:" + v; }
  static std::vector<std::string> Texts(std::initializer_list<const char*> v) {
    std::vector<std::string> out;
    for (const char* s : v) out.push_back(S(s));
    return out;
  }
};

// One row and its expected outcome. With both `values` and `line` empty the row must merely not be
// refused.
struct RowCase {
  const char* what;
  ImportRow row;
  std::vector<std::string> values;  // empty: refused with `line`
  std::wstring line;
};

TEST_F(AreaImports, PurchaseRowsAreCheckedInOrderAndBoundAsWritten) {
  // Seventeen cells for fifteen bound values: GoodsNO and SpecNO are headings only. The odd cells
  // are deliberate: a count in words, a date without a year, a quote, a backslash and a line break
  // must all arrive unconverted.
  const ImportRow arrival = {
      {L"CreateDate", L"2026-12-01"}, {L"OrderNO", L"DH1"},       {L"WarehouseName", L"主仓"},
      {L"ProviderName", L"织造厂"},   {L"RcvDate", L"12/5"},      {L"GoodsNO", L"G1"},
      {L"SpecNO", L"S"},              {L"SpecBarcode", L"A'1\\"}, {L"GoodsCount", L"十"},
      {L"Price", L"1.5"},             {L"Amount", L"15"},         {L"PurchaseCost", L"1.4"},
      {L"RegDate", L"d1"},            {L"RegOperatorName", L"王\n五"}, {L"CHKDate", L""},
      {L"CHKOperatorName", L"赵"},    {L"ChargeDate", L"d3"}};
  // Takes the row by value, so each case changes its own copy and the base row stays complete.
  auto with = [](ImportRow row, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> cells) {
    for (const auto& [k, v] : cells) row[k] = v;
    return row;
  };
  const std::vector<std::string> accepted = {S("2026-12-01"), S("DH1"), S("主仓"), S("织造厂"), S("12/5"),
                                             S("A'1\\"),      S("十"),  S("1.5"),  S("15"),     S("1.4"),
                                             S("d1"),         S("王\n五"), S(""),  S("赵"),     S("d3")};
  // Cases that blank two cells pin the order of the checks: without both code and warehouse the
  // code is reported, without both warehouse and provider the warehouse is. A refusal reads order
  // number, merchant code, reason, joined by ***, and an empty part keeps its place, hence the six
  // asterisks after DH1.
  const RowCase arrivals[] = {
      {"cells go as written, numbering columns dropped", arrival, accepted, L""},
      {"merchant code first",
       with(arrival, {{L"SpecBarcode", L""}, {L"WarehouseName", L""}}),
       {},
       L"DH1******商家编码为空"},
      {"order number", with(arrival, {{L"OrderNO", L""}}), {}, L"***A'1\\***到货单号为空"},
      {"warehouse", with(arrival, {{L"WarehouseName", L""}, {L"ProviderName", L""}}), {}, L"DH1***A'1\\***仓库名称为空"},
      {"provider", with(arrival, {{L"ProviderName", L""}}), {}, L"DH1***A'1\\***供应商为空"},
      {"blank provider is a provider", with(arrival, {{L"ProviderName", L" "}}), {}, L""},
  };
  for (const RowCase& c : arrivals) {
    SCOPED_TRACE(c.what);
    const RowOutcome o = Run(PurchaseUtils::ArrivalOrderImport(), c.row);
    EXPECT_EQ(o.line, c.line) << qv::WideToUtf8(o.line);
    // Skipped just for the blank-provider case, which is accepted but lists no values. For a
    // refused row the comparison demands that nothing was bound.
    if (!c.values.empty() || !c.line.empty()) {
      EXPECT_EQ(o.values, c.values);
    }
  }
  // The cells are listed in another order than the table's columns, so the expected values prove
  // that binding goes by field name: ChargeDate and Remark come before RegOperatorName.
  const ImportRow ret = {{L"CreateDate", L"c"},        {L"RegOperatorName", L"r"}, {L"OrderNO", L"CT1"},
                         {L"WarehouseName", L"w"},     {L"ProviderName", L"p"},    {L"SpecBarcode", L"b"},
                         {L"GoodsCount", L"2"},        {L"Price", L"3"},           {L"Amount", L"6"},
                         {L"SndDate", L"s"},           {L"SndOperatorName", L"so"}, {L"ChargeDate", L"cd"},
                         {L"ChargeOperatorName", L"co"}, {L"Remark", L"质量"}};
  EXPECT_EQ(Run(PurchaseUtils::ReturnOrderImport(), ret).values,
            Texts({"c", "CT1", "w", "p", "b", "2", "3", "6", "cd", "质量", "r", "s", "so", "co"}));
  EXPECT_EQ(Run(PurchaseUtils::ReturnOrderImport(), with(ret, {{L"OrderNO", L""}})).line, L"***b***退货单号为空");
}

TEST_F(AreaImports, CustomerAndMemberRows) {
  EXPECT_EQ(CrmUtils::BlacklistCode(L"黑名单  "), 2);
  // Label and digit are equivalent, and white space is cut at both ends, tabs and line breaks
  // included. A space inside the label is kept, so that cell no longer matches and falls to 0 like
  // any other unknown text.
  for (const auto& [cell, code] : std::vector<std::pair<std::wstring, int>>{{L"正常用户", 0}, {L"0", 0},
                                                                           {L"预黑名单", 1}, {L"1", 1},
                                                                           {L"黑名单", 2}, {L"2", 2},
                                                                           {L" \t2\r\n", 2}, {L"是", 0},
                                                                           {L"", 0}, {L"3", 0}, {L"黑 名单", 0}})
    EXPECT_EQ(CrmUtils::BlacklistCode(cell), code) << qv::WideToUtf8(cell);

  // Line breaks sit in three cells on purpose: the nick and the customer name lose theirs, the
  // remark keeps its own along with the quote and backslash.
  const ImportRow customer = {
      {L"NickName", L"ni\nck"}, {L"CustomerName", L"张\n三"}, {L"Tel", L"138"},     {L"Country", L"中国"},
      {L"Province", L"浙江"},   {L"City", L"杭州"},           {L"Town", L"西湖"},    {L"Adr", L"路1号"},
      {L"Zip", L"310000"},      {L"Email", L"a@b"},           {L"QQ", L"1"},        {L"Sex", L"男"},
      {L"Age", L"30"},          {L"BirthDay", L"1996"},       {L"TradeCount", L"2"}, {L"TradeTotal", L"9.5"},
      {L"Remark", L"备\n注'\\"}, {L"Black", L"黑名单 "},      {L"ClassName", L"VIP"}};
  const RowOutcome o = Run(CrmUtils::CustomerImport(), customer);
  EXPECT_EQ(o.values, (std::vector<std::string>{S("nick"), S("张三"), S("中国"), S("浙江"), S("杭州"), S("西湖"),
                                                S("路1号"), S("310000"), S("138"), S("a@b"), S("1"), S("男"),
                                                S("1996"), S("30"), S("9.5"), S("2"), S("备\n注'\\"), "3:2",
                                                S("VIP")}));
  // A nick made of a line break alone is empty once breaks are removed, so the emptiness check has
  // to come after the cleaning. The refusal also shows the cleaned customer name.
  ImportRow noNick = customer;
  noNick[L"NickName"] = L"\n";
  EXPECT_EQ(Run(CrmUtils::CustomerImport(), noNick).line, L"***张三***客户网名不能为空");

  // A member's number travels in the CustomerName field. The second case lacks both number and
  // nick and is refused for the number, so that check runs first; a cell missing from the row
  // counts as empty.
  const RowCase members[] = {
      {"accepted", {{L"CustomerName", L"HY1"}, {L"NickName", L"n\n1"}, {L"ClassName", L"金卡"},
                    {L"TradeCount", L"500"}, {L"Age", L"300"}},
       Texts({"HY1", "n1", "金卡", "500", "300"}), L""},
      {"member number before nick", {{L"NickName", L""}}, {}, L"******会员编号不能为空"},
      {"nick", {{L"CustomerName", L"HY2"}}, {}, L"HY2******客户网名不能为空"},
  };
  for (const RowCase& c : members) {
    SCOPED_TRACE(c.what);
    const RowOutcome m = Run(CrmUtils::MemberImport(), c.row);
    EXPECT_EQ(m.values, c.values);
    EXPECT_EQ(m.line, c.line);
  }
}

TEST_F(AreaImports, SellbackRowsAreAllTakenWithTheirMergeSuffix) {
  const ImportMember m = SalesServiceUtils::SellbackImport();
  // On a duplicate key MariaDB adds the new count to the stored one: a row with 2 followed by its
  // duplicate with 3 leaves 5.
  EXPECT_EQ(m.form.suffix, " ON DUPLICATE KEY UPDATE SellCount=SellCount+VALUES(SellCount) ");
  EXPECT_EQ(m.columns.size(), 30u);
  // This import spells the field SpecBarCode, unlike the purchase imports' SpecBarcode.
  const RowOutcome o = Run(m, {{L"SellbackNO", L"TH1"}, {L"SpecBarCode", L"O'Neil\\x"}, {L"SellCount", L"2"}});
  ASSERT_EQ(o.values.size(), 30u);
  EXPECT_EQ(o.values[0], S("TH1"));
  // A column without a cell is still bound, as empty text, so the thirty values stay aligned with
  // the thirty columns.
  EXPECT_EQ(o.values[6], S("")) << "GoodsTotalPay has no heading";
  EXPECT_EQ(o.values[24], S("O'Neil\\x"));
  EXPECT_EQ(o.values[25], S("2"));
  EXPECT_EQ(Run(m, {}).values.size(), 30u) << "an empty row is the procedure's to judge";
}

TEST_F(AreaImports, HeadingsRequiredFieldsAndEntries) {
  // Joins the captions with semicolons, so searching for one with a semicolon on either side
  // matches a whole caption and not part of a longer one.
  auto captions = [](const ImportMember& m) {
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(m.headings, L"")) out += c.caption + L";";
    return out;
  };
  // This setting selects the set of headings. It is changed twice below, and the members are built
  // anew after each change, because the headings are those in force when the member is made.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '1')");
  EXPECT_NE(captions(SalesServiceUtils::SellbackImport()).find(L";实际金额;"), std::wstring::npos);
  EXPECT_NE(captions(PurchaseUtils::ArrivalOrderImport()).find(L";实际进价;"), std::wstring::npos);
  EXPECT_NE(captions(CrmUtils::CustomerImport()).find(L"  累计消费金额;"), std::wstring::npos)
      << "passed exactly as written";
  EXPECT_EQ(captions(CrmUtils::MemberImport()), L"会员编号;客户网名;会员标签; 总积分; 可用积分;");
  // Under this value the return and customer imports have no headings at all, while the member
  // import keeps its own.
  db_.Exec("update g_cfg_sys set CfgValue='2' where CfgKey='import_competitorid'");
  EXPECT_EQ(PurchaseUtils::ReturnOrderImport().headings, L"");
  EXPECT_EQ(CrmUtils::CustomerImport().headings, L"");
  EXPECT_FALSE(CrmUtils::MemberImport().headings.empty());
  db_.Exec("update g_cfg_sys set CfgValue='0' where CfgKey='import_competitorid'");
  EXPECT_EQ(captions(PurchaseUtils::ArrivalOrderImport()),
            L"登记日期;到货单号;仓库列表;供应商;预计到货日期;货品编号;规格码;商家编码;数量;单价;金额;标准采购价;"
            L"制单日期;制单人;审核日期;审核人;记账日期;");

  // These are field names, not captions. The sheets further down carry a column for each required
  // field of the import they feed.
  EXPECT_EQ(PurchaseUtils::ArrivalOrderImport().required, L"OrderNO,WarehouseName,ProviderName,SpecBarcode,GoodsCount");
  EXPECT_EQ(PurchaseUtils::ReturnOrderImport().required, L"OrderNO,WarehouseName,ProviderName,SpecBarcode,GoodsCount");
  EXPECT_EQ(SalesServiceUtils::SellbackImport().required, L"SellbackNO,SpecBarCode");
  EXPECT_EQ(CrmUtils::CustomerImport().required, L"NickName,CustomerName,Tel,Adr");
  EXPECT_EQ(CrmUtils::MemberImport().required, L"NickName,CustomerName");

  // Comparing function addresses catches two entries swapped in the lookup, which a mere check for
  // null would miss.
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportCustomers), &CrmUtils::ImportCustomers);
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportSellbacks), &SalesServiceUtils::ImportSellbacks);
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportArrivalOrders), &PurchaseUtils::ImportArrivalOrders);
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportReturnOrders), &PurchaseUtils::ImportReturnOrders);
  EXPECT_EQ(ListImport::FindImportEntry(ListImport::kImportMembers), &CrmUtils::ImportMembers);
}

// Row i, counted from 0, is order DHi with code Si, so a line in the error list tells which row,
// and thus which batch, it came from.
std::string ArrivalSheet(int rows) {
  std::string csv = "到货单号,仓库列表,供应商,商家编码,数量\r\n";
  for (int i = 0; i < rows; ++i) csv += "DH" + std::to_string(i) + ",主仓,织造厂,S" + std::to_string(i) + ",1\r\n";
  return csv;
}

TEST_F(AreaImports, BatchSizesFollowTheMember) {
  // WHERE 0 gives the expected columns but no rows, which stands for a procedure with nothing to
  // report.
  RewriteWhen("call SP_IMPORT_ARRIVALORDER()", "SELECT 'x' AS ErrorMsg, 'y' AS SpecBarcode, 'z' AS OrderNO WHERE 0");
  RewriteWhen("call SP_IMPORT_RETURNORDER()",
              "SELECT '供应商不存在' AS ErrorMsg, 'S1' AS SpecBarcode, 'CT1' AS OrderNO");
  // 1000 is an exact multiple and must not cause an empty third statement; 1001 leaves a last
  // batch of a single row.
  for (const auto& [rows, sizes] : std::vector<std::pair<int, std::vector<size_t>>>{
           {1000, {500, 500}}, {1001, {500, 500, 1}}}) {
    SCOPED_TRACE(rows);
    Choose("arrivals.csv", ArrivalSheet(rows));
    // Taken before each run so that the statements of earlier runs in the same test are not
    // counted.
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    PurchaseUtils::ImportArrivalOrders(nullptr);
    EXPECT_EQ(InsertSizes("g_temp_import_arrivalorder", 15, from), sizes);
    EXPECT_EQ(Calls("call SP_IMPORT_ARRIVALORDER()", from), 1u);
    EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u);
    EXPECT_EQ(Copies(), 0);
  }

  std::string csv = "退货单号,仓库名称,供应商,商家编码,数量\r\n";
  for (int i = 0; i < 250; ++i) csv += "CT" + std::to_string(i) + ",主仓,织造厂,S" + std::to_string(i) + ",1\r\n";
  // Refused for its missing warehouse, so it is absent from the batches: 251 rows in the sheet,
  // 250 sent as 100, 100 and 50.
  csv += "CT9,,织造厂,S9,1\r\n";
  Choose("returns.csv", csv);
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  PurchaseUtils::ImportReturnOrders(nullptr);
  EXPECT_EQ(InsertSizes("g_temp_import_returnorder", 14, from), (std::vector<size_t>{100, 100, 50}));
  // The client's refusals come first and the procedure's follow, under one heading line.
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_EQ(list, L"采购退货单编号***商家编码***错误信息\nCT9***S9***仓库名称为空\nCT1***S1***供应商不存在\n")
      << qv::WideToUtf8(list);

  // Every row refused: nothing is sent, the procedure still runs.
  Choose("arrivals.csv", "到货单号,仓库列表,供应商,商家编码,数量\r\nDH1,,织造厂,S1,1\r\n");
  const size_t from2 = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  PurchaseUtils::ImportArrivalOrders(nullptr);
  EXPECT_TRUE(Inserts("g_temp_import_arrivalorder", from2).empty());
  EXPECT_EQ(Calls("call SP_IMPORT_ARRIVALORDER()", from2), 1u);
  EXPECT_EQ(TakeWindows().at(L"错误列表"), L"采购到货单编号***商家编码***错误信息\nDH1***S1***仓库名称为空\n");
}

TEST_F(AreaImports, CustomersAndMembersGoAHundredToAStatement) {
  RewriteWhen("call SP_IMPORT_CUSTOMER", "SELECT 1");
  RewriteWhen("select @ErrorMsg", "SELECT ''");
  // Returns no rows for the operator of this test while still using the :OperatorID parameter that
  // the call binds.
  RewriteWhen("call SP_IMPORT_MEMBER", "SELECT 'x' AS ErrorMsg WHERE :OperatorID = -99");
  struct Case {
    const char* file;
    void (*entry)(win::HWND);
    std::size_t columns;
  };
  for (const Case& c : {Case{"customers.csv", &CrmUtils::ImportCustomers, 19},
                        Case{"members.csv", &CrmUtils::ImportMembers, 5}}) {
    SCOPED_TRACE(c.file);
    // One sheet serves both imports: it has the customer's required columns and the member number
    // besides. Both write to the same table, with 19 and 5 columns a row.
    std::string csv = "客户网名,客户姓名,会员编号,联系电话,地址\r\n";
    for (int i = 0; i < 250; ++i) csv += "n" + std::to_string(i) + ",名,HY" + std::to_string(i) + ",1,路\r\n";
    Choose(c.file, csv);
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    c.entry(nullptr);
    EXPECT_EQ(InsertSizes("g_temp_import_customer", c.columns, from), (std::vector<size_t>{100, 100, 50}));
    EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u);
  }
}

TEST_F(AreaImports, RefusedSecondBatchStopsBeforeTheProcedureAndListsItsRows) {
  int inserts = 0;
  // The prefix test comes first, so the counter moves only on arrival inserts and just the second
  // of them fails.
  FailWhere([&](const qvtest::DtiRequest& r) {
    return r.sql.find("INSERT INTO g_temp_import_arrivalorder") == 0 && ++inserts == 2;
  });
  // 1200 rows would make batches of 500, 500 and 200. The second holds DH500 to DH999 and is
  // refused, so DH1000 onwards is never sent.
  Choose("arrivals.csv", ArrivalSheet(1200));
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  PurchaseUtils::ImportArrivalOrders(nullptr);
  EXPECT_EQ(Calls("SP_IMPORT_ARRIVALORDER", from), 0u);
  // The refused statement was still sent and recorded, so two sizes appear here.
  EXPECT_EQ(InsertSizes("g_temp_import_arrivalorder", 15, from), (std::vector<size_t>{500, 500}))
      << "nothing is sent after the refused batch";
  const std::wstring list = TakeWindows().at(L"错误列表");
  // The leading line break and the trailing asterisks pin the whole number, so DH100 could not
  // pass for DH1000. The four searches test both edges of the refused batch.
  EXPECT_NE(list.find(L"\nDH500***S500***"), std::wstring::npos);
  EXPECT_NE(list.find(L"\nDH999***S999***"), std::wstring::npos);
  EXPECT_EQ(list.find(L"\nDH499***"), std::wstring::npos) << "rows of the first batch are not listed";
  EXPECT_EQ(list.find(L"\nDH1000***"), std::wstring::npos);
  EXPECT_EQ(Copies(), 0) << "the session's copy went with the run";
}

TEST_F(AreaImports, CustomerImportKeepsHostileCellsAndListsTheProcedureTextLast) {
  // The replacement copies the rows while the run still has its import table, so they can be read
  // from seen afterwards.
  RewriteWhen("call SP_IMPORT_CUSTOMER", "INSERT INTO seen SELECT 'c', NickName||'|'||Remark||'|'||bBlack FROM "
                                         "g_temp_import_customer");
  RewriteWhen("select @ErrorMsg", "SELECT '客户网名已存在'");
  // The first row has no nick and is refused by the client. The second puts a quote, a backslash
  // and a line break inside quoted cells, and the break must not split the row.
  Choose("customers.csv",
         "客户网名,客户姓名,联系电话,地址,备注,黑名单\r\n"
         ",乙,2,路,,\r\n"
         "\"a'b\",甲,1,路,\"x\\y\r\nz\",黑名单\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  CrmUtils::ImportCustomers(nullptr);
  EXPECT_EQ(QueryText("select Cells from seen"), "a'b|x\\y\r\nz|2");
  EXPECT_EQ(TakeWindows().at(L"错误列表"), L"客户网名***客户名称***错误信息\n***乙***客户网名不能为空\n客户网名已存在\n");
}

TEST_F(AreaImports, MemberRefusalsFromTheProcedureFollowTheClientsOwn) {
  // The row comes back only if the logged-in operator's id, 7, reaches the procedure; with another
  // id the last line of the list would be missing.
  RewriteWhen("call SP_IMPORT_MEMBER", "SELECT '客户不存在' AS ErrorMsg, NickName, CustomerName AS MemberNO "
                                       "FROM g_temp_import_customer WHERE :OperatorID = 7");
  Choose("members.csv", "会员编号,客户网名,会员标签,总积分,可用积分\r\n,n2,,,\r\nHY1,无此人,金卡,1,1\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  LogIn(7);
  CrmUtils::ImportMembers(nullptr);
  EXPECT_EQ(TakeWindows().at(L"错误列表"),
            L"会员编号***客户网名***错误信息\n***n2***会员编号不能为空\nHY1***无此人***客户不存在\n");
}

}  // namespace
