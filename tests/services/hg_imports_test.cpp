// The customs filing and consumer imports: the status, lock and number rules and the
// refusal order of a filing row, the site table of a consumer row, and a whole run
// from a CSV file.
#include <gtest/gtest.h>

#include "services/list_import/import_run.h"
#include "services/trade_hg_utils/hg_imports.h"
#include "tests/services/import_run_fixture.h"

namespace {

using ListImport::ImportMember;
using ListImport::ImportRow;

// The fixture feeds rows to the customs filing import and the consumer import in two ways. Run
// hands one row straight to a member's appendRow and reads back either the bound values or the
// first refusal line. The whole-run test instead writes a CSV file with Choose and lets
// ImportHgCustomers go through file choice, row checks, procedure and error list. Both ways end at
// the SQLite peer, which needs the two tables SetUp adds to those of the base fixture.
class HgImports : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    // No column declares a type, so SQLite stores each bound value as it arrives; a text such as
    // 0401 would keep its leading zero.
    db_.Exec(R"(
      create table g_temp_hg_specmatch(OrgName, ProductID, HgGoodsName, HgGoodsEnName, TariffNO, HsCode, Property,
        HgBrand, OriginPlace, HgUnit, Tax, NetWeight, ValueAddedTax, ConsumptionTax, HgStatus, bGjLock, SpecBarCode);
      create table g_temp_hg_customer(OrderFromEx, OrderFrom, Account, RegStatus, IDNum, Name, Phone, Email);
    )");
  }
  // One row through a member's callback: the values it bound ("type:value" as the
  // server decodes them), or its refusal line.
  struct Outcome {
    std::vector<std::string> values;
    std::wstring line;
  };
  Outcome Run(const ImportMember& m, const ImportRow& row) {
    ListImport::ImportRunContext c(MainServerSession(), m.table, m.columns, m.form);
    // Taken after the context is built, so that any request made while building it is not mistaken
    // for the row's own.
    const size_t before = RequestCount();
    m.appendRow(c, row);
    // A single row does not fill a batch, so it goes out only when the context is flushed.
    c.Flush();
    Outcome o;
    if (!c.Errors().Rows.empty()) o.line = c.Errors().Rows.front();
    const auto all = Requests();
    // A refused row must send nothing: the count then stays the same and values remains empty.
    // Otherwise the last request is the row's INSERT, and its bound values are copied in binding
    // order.
    if (all.size() > before)
      for (const auto& u : all.back().uses) o.values.push_back(u.value.Text());
    return o;
  }
  static std::string S(const std::string& v) { return "1:" + v; }
  static std::string I(int v) { return "3:" + std::to_string(v); }
  static std::string D(const std::string& v) { return "8:" + v; }
};

// Besides the conversions, this pins the order of the checks. A row without OrgName or ProductID
// is refused for that key even when its status or tax is bad as well, so the key checks come
// first.
TEST_F(HgImports, FilingRowsConvertStatusLockAndNumbersAndRefuseInOrder) {
  const ImportMember m = TradeHgUtils::HgSpecMatchImport();
  // The padded cells, one with a tab, must come out trimmed. Status, lock and the four numbers are
  // left out, so each case adds just the cells it is about.
  const ImportRow base = {{L"OrgName", L" 3301 "},    {L"ProductID", L"HG-1\t"}, {L"HgGoodsName", L" T恤 "},
                          {L"HgGoodsEnName", L"Tee"}, {L"TariffNO", L"0401"},    {L"HsCode", L"6109"},
                          {L"Property", L"S"},        {L"HgBrand", L"雀洛"},     {L"OriginPlace", L"中国"},
                          {L"HgUnit", L"件"},         {L"SpecBarCode", L"A1 "}};
  // Which value lands where: status and lock as integers, numbers at four places.
  struct Case {
    // When line is set, the other expectations are placeholders and are not compared.
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> cells;
    std::string tax, weight, vat, consumption;
    int status, lock;
    std::wstring line;  // a refusal instead of values
  };
  // Three refusal cases carry a second fault to fix the order: a bad status wins over a bad lock,
  // a bad lock over a bad tax, and a bad tax over a bad weight. Empty cells become -1, not 0, so
  // "not given" stays distinct from a real zero. Numbers are rounded to four places (0.123456
  // gives 0.1235), and exponents are read here (1e2 gives 100.0000), unlike in ImportNumber, which
  // refuses 1e5.
  for (const Case& c : std::vector<Case>{
           {"all empty", {}, "-1.0000", "-1.0000", "-1.0000", "-1.0000", -1, -1, L""},
           {"numbers at four places",
            {{L"Tax", L"0.17"},
             {L"NetWeight", L" 2 "},
             {L"ValueAddedTax", L"0.123456"},
             {L"ConsumptionTax", L"1e2"}},
            "0.1700",
            "2.0000",
            "0.1235",
            "100.0000",
            -1,
            -1,
            L""},
           {"未申报 / 否",
            {{L"HgStatus", L"未申报"}, {L"bGjLock", L"否"}},
            "-1.0000",
            "-1.0000",
            "-1.0000",
            "-1.0000",
            0,
            0,
            L""},
           {"待审批 / 0",
            {{L"HgStatus", L"待审批"}, {L"bGjLock", L"0"}},
            "-1.0000",
            "-1.0000",
            "-1.0000",
            "-1.0000",
            1,
            0,
            L""},
           {"审批通过 / 未锁定",
            {{L"HgStatus", L"审批通过"}, {L"bGjLock", L"未锁定"}},
            "-1.0000",
            "-1.0000",
            "-1.0000",
            "-1.0000",
            2,
            0,
            L""},
           {"the long approval text, trimmed / 是",
            {{L"HgStatus", L"审批通过 - 审批通过 "}, {L"bGjLock", L"是"}},
            "-1.0000",
            "-1.0000",
            "-1.0000",
            "-1.0000",
            2,
            1,
            L""},
           {"审批不通过 / 1",
            {{L"HgStatus", L"审批不通过"}, {L"bGjLock", L"1"}},
            "-1.0000",
            "-1.0000",
            "-1.0000",
            "-1.0000",
            3,
            1,
            L""},
           {"已锁定 / 锁定",
            {{L"HgStatus", L"已锁定"}, {L"bGjLock", L"锁定"}},
            "-1.0000",
            "-1.0000",
            "-1.0000",
            "-1.0000",
            9,
            1,
            L""},
           {"unknown status",
            {{L"HgStatus", L"已审批"}, {L"bGjLock", L"Y"}},
            "",
            "",
            "",
            "",
            0,
            0,
            L"3301***HG-1***货品海关审批状态不正确"},
           {"unknown lock",
            {{L"bGjLock", L"Y"}, {L"Tax", L"17%"}},
            "",
            "",
            "",
            "",
            0,
            0,
            L"3301***HG-1***未识别的国检锁定标记"},
           {"tax with a percent sign",
            {{L"Tax", L"17%"}, {L"NetWeight", L"x"}},
            "",
            "",
            "",
            "",
            0,
            0,
            L"3301***HG-1***无效的税率"},
           {"weight", {{L"NetWeight", L"1,5"}}, "", "", "", "", 0, 0, L"3301***HG-1***无效的净重"},
           {"value-added tax",
            {{L"ValueAddedTax", L"NaN"}},
            "",
            "",
            "",
            "",
            0,
            0,
            L"3301***HG-1***无效的增值税率"},
           {"consumption tax beyond the column",
            {{L"ConsumptionTax", L"1e20"}},
            "",
            "",
            "",
            "",
            0,
            0,
            L"3301***HG-1***无效的消费税率"},
       }) {
    SCOPED_TRACE(c.what);
    ImportRow row = base;
    for (const auto& [k, v] : c.cells) row[k] = v;
    const Outcome o = Run(m, row);
    // For an accepted case the expected line is empty, so this also shows that nothing was
    // refused.
    EXPECT_EQ(o.line, c.line) << qv::WideToUtf8(o.line);
    if (!c.line.empty()) {
      EXPECT_TRUE(o.values.empty());
      continue;
    }
    // The order is that of the bound columns: ten texts, four decimals, status, lock, and
    // SpecBarCode last. A column moved in the member without its value shows up here.
    EXPECT_EQ(o.values,
              (std::vector<std::string>{S("3301"), S("HG-1"), S("T恤"), S("Tee"), S("0401"), S("6109"),
                                        S("S"), S("雀洛"), S("中国"), S("件"), D(c.tax), D(c.weight),
                                        D(c.vat), D(c.consumption), I(c.status), I(c.lock), S("A1")}));
  }

  // Both keys empty: only the first message.
  for (const auto& [row, line] : std::vector<std::pair<ImportRow, std::wstring>>{
           {{{L"HgStatus", L"已审批"}}, L"******海关企业代码不能为空"},
           {{{L"OrgName", L"3301"}, {L"Tax", L"17%"}}, L"3301******货号不能为空"},
           {{{L"OrgName", L"3301"}, {L"ProductID", L"HG-2"}}, L""},
       })
    EXPECT_EQ(Run(m, row).line, line);
  // SpecBarCode is listed as required, yet the last row above has no such cell and is accepted:
  // appendRow does not refuse a row for lacking it.
  EXPECT_EQ(m.required, L"OrgName,ProductID,SpecBarCode");
  // Without a progress window the run stays on the calling thread, as the "no progress window"
  // case of the import run tests expects.
  EXPECT_FALSE(m.progress);
}

TEST_F(HgImports, ConsumerRowsFindTheirSiteByName) {
  const ImportMember m = TradeHgUtils::HgCustomerImport();
  const ImportRow base = {{L"Account", L" buyer1 "}, {L"IDNum", L"33010619900101123X"}, {L"Name", L"张敏"}};
  struct Case {
    std::wstring site;
    std::vector<std::pair<std::wstring, std::wstring>> cells;
    std::vector<std::string> values;
    std::wstring line;
  };
  // Shared by the plain and the padded site name, since the name is bound trimmed, next to its
  // number. The fourth value is empty because the base row has no RegStatus cell.
  const std::vector<std::string> tmall = {S("天猫"), I(2),  S("buyer1"), S(""), S("33010619900101123X"),
                                          S("张敏"), S(""), S("")};
  // Empty cells are refused in the order site, account, ID number, name, and a lone blank counts
  // as empty. The site lookup comes after them: an unsupported site with an empty name is refused
  // for the name. Names match as a whole, so 京东国际 gives 18 while 京东 is unknown. Zero is a valid
  // number (自建网站), which is why a miss has to be -1.
  for (const Case& c : std::vector<Case>{
           {L"天猫", {}, tmall, L""},
           {L" 天猫 ", {}, tmall, L""},
           {L"京东国际",
            {{L"Phone", L" 138 "}, {L"Email", L"a@b.c"}},
            {S("京东国际"), I(18), S("buyer1"), S(""), S("33010619900101123X"), S("张敏"), S("138"),
             S("a@b.c")},
            L""},
           {L"自建网站",
            {},
            {S("自建网站"), I(0), S("buyer1"), S(""), S("33010619900101123X"), S("张敏"), S(""), S("")},
            L""},
           {L"京东", {}, {}, L"京东***buyer1***不支持的购物网站"},
           {L"", {{L"Account", L""}}, {}, L"******购物网站不能为空"},
           {L"淘宝", {{L"Account", L""}, {L"IDNum", L""}}, {}, L"淘宝******消费者网站账号不能为空"},
           {L"淘宝", {{L"IDNum", L" "}, {L"Name", L""}}, {}, L"淘宝***buyer1***身份证号不能为空"},
           {L"京东", {{L"Name", L""}}, {}, L"京东***buyer1***姓名不能为空"},
       }) {
    SCOPED_TRACE(qv::WideToUtf8(c.site));
    ImportRow row = base;
    row[L"OrderFrom"] = c.site;
    for (const auto& [k, v] : c.cells) row[k] = v;
    const Outcome o = Run(m, row);
    EXPECT_EQ(o.line, c.line) << qv::WideToUtf8(o.line);
    // Refused cases expect an empty list, so this also checks that they sent nothing.
    EXPECT_EQ(o.values, c.values);
  }
  // Empty slots match no site; every named slot finds its own number.
  EXPECT_EQ(TradeHgUtils::HgSiteNumber(L""), -1);
  const std::pair<const wchar_t*, int> slots[] = {{L"淘宝", 1},   {L"天猫国际", 3}, {L"善融商务", 4},
                                                  {L"1号店", 5},  {L"苏宁易购", 6}, {L"宁波保税", 7},
                                                  {L"洋码头", 8}, {L"顺丰嘿客", 9}, {L"唯品会平台", 12}};
  for (const auto& [name, number] : slots) EXPECT_EQ(TradeHgUtils::HgSiteNumber(name), number);
  EXPECT_EQ(m.required, L"OrderFrom,Account,Name,IDNum");
}

// Each sheet row takes a different path: the first is accepted, the second is refused by the site
// lookup before it is sent, and the third passes the row checks and is refused by the procedure
// for its five-character ID number.
TEST_F(HgImports, WholeRunListsRefusalsThenTheProcedureRows) {
  RewriteWhen("SP_IMPORT_HG_CUSTOMER",
              "SELECT OrderFromEx AS OrderFrom, Account, '身份证号无效' AS ErrorMsg FROM g_temp_hg_customer "
              "WHERE length(IDNum) <> 18");
  Choose("customers.csv",
         "购物网站,账号,姓名,身份证号,手机,Email\r\n"
         "天猫,tm1,张敏,33010619900101123X,13800000001,\r\n"
         "京东,jd1,李华,330106199002021234,,\r\n"
         "淘宝,tb1,王强,12345,,\r\n");
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeHgUtils::ImportHgCustomers(nullptr);
  const auto windows = TakeWindows();
  // The exact text matters: captions first, then the row refused locally, then the procedure's
  // row, and no trace of the accepted one.
  EXPECT_EQ(windows.at(L"错误列表"),
            L"购物网站***账号***错误信息\n京东***jd1***不支持的购物网站\n淘宝***tb1***身份证号无效\n");
  // This import sends one TRUNCATE, whereas the district alias import is expected to send none.
  EXPECT_EQ(Calls("TRUNCATE table g_temp_hg_customer;", from), 1u);
  EXPECT_EQ(Copies(), 0);
  // With no temporary copy left, the unqualified name resolves to the shared table, so the check
  // on Copies has to hold for this count to mean anything.
  EXPECT_EQ(Count("select count(*) from g_temp_hg_customer"), 0) << "the shared table stays empty";
}

}  // namespace
