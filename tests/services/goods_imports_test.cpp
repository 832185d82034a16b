// The goods imports' own rules: what each row callback binds or refuses, the heading
// maps the setting chooses, the filters and procedures of the goods import.
#include <gtest/gtest.h>

#include "services/goods_utils/goods_imports.h"
#include "services/list_import/import_entries.h"
#include "services/list_import/import_run.h"
#include "tests/services/import_run_fixture.h"

namespace {

using ListImport::ImportMember;
using ListImport::ImportRow;

// Runs rows through the real import members against the test server and compares what arrives
// there. The row tests skip files and windows by calling a member's callback directly; the last
// test drives a whole import from a CSV text.
class GoodsImports : public qvtest::ImportRunTest {
 protected:
  // One row through a member's callback: the values it bound ("type:value" as the
  // server decodes them), or its refusal line.
  struct Outcome {
    std::vector<std::string> values;
    std::wstring line;
  };
  // Builds a fresh context per row, so errors of an earlier case cannot leak into this one. The
  // flush comes before the requests are read, so that a row still held by the context is sent by
  // then.
  Outcome Run(const ImportMember& m, const ImportRow& row) {
    ListImport::ImportRunContext c(MainServerSession(), m.table, m.columns, m.form);
    // A refused row sends nothing, and the last request on record would then belong to an earlier
    // case. Comparing with this count keeps its values out of the outcome.
    const size_t before = RequestCount();
    m.appendRow(c, row);
    c.Flush();
    Outcome o;
    if (!c.Errors().Rows.empty()) o.line = c.Errors().Rows.front();
    const auto all = Requests();
    if (all.size() > before)
      for (const auto& u : all.back().uses) o.values.push_back(u.value.Text());
    return o;
  }
  void SetCompetitor(int v) {
    // Deleting first leaves at most one row for the key. A negative value stops there, which tests
    // a setting that does not exist.
    db_.Exec("delete from g_cfg_sys where CfgKey='import_competitorid'");
    if (v >= 0)
      db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('import_competitorid', '" + std::to_string(v) +
               "')");
  }
  static std::string S(const std::string& v) { return "1:" + v; }
  static std::string I(int v) { return "3:" + std::to_string(v); }
};

// One row and its expected end: either the values it binds with an empty line, or no values and a
// refusal line.
struct RowCase {
  const char* what;
  ImportRow row;
  std::vector<std::string> values;  // empty: refused with `line`
  std::wstring line;
};

// Compares both halves each time, so a refused row must not have bound anything and an accepted
// row must not have left an error.
void ExpectRow(const RowCase& c, const std::vector<std::string>& values, const std::wstring& line) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(values, c.values);
  EXPECT_EQ(line, c.line) << qv::WideToUtf8(line);
}

TEST_F(GoodsImports, BarcodeAndSnCodeRows) {
  const ImportMember barcodes = GoodsUtils::BarcodeImport(), sn = GoodsUtils::SnCodeImport();
  // The merchant code is the one cell this import insists on; a missing barcode is bound as an
  // empty string. A refusal line joins the row's cells and the reason with "***", so an empty
  // merchant code leaves the line starting with "***" before 690.
  for (const RowCase& c : std::vector<RowCase>{
           {"both cells", {{L"SpecBarcode", L"A1"}, {L"Barcode", L"690"}}, {S("A1"), S("690")}, L""},
           {"empty barcode is sent", {{L"SpecBarcode", L"A1"}}, {S("A1"), S("")}, L""},
           {"no merchant code", {{L"Barcode", L"690"}}, {}, L"***690***商家编码不能为空"},
       }) {
    const Outcome o = Run(barcodes, c.row);
    ExpectRow(c, o.values, o.line);
  }
  // The same rule holds for serial numbers: a missing SNcode is still sent, and a missing merchant
  // code is refused with the serial number in the line.
  for (const RowCase& c : std::vector<RowCase>{
           {"remark trimmed",
            {{L"SpecBarcode", L"A1"}, {L"SNcode", L"SN1"}, {L"SNRemark", L" r "}},
            {S("A1"), S("SN1"), S("r")},
            L""},
           {"empty SN left to the server", {{L"SpecBarcode", L"A1"}}, {S("A1"), S(""), S("")}, L""},
           {"no merchant code", {{L"SNcode", L"SN1"}}, {}, L"***SN1***商家编码不能为空"},
       }) {
    const Outcome o = Run(sn, c.row);
    ExpectRow(c, o.values, o.line);
  }
  EXPECT_EQ(barcodes.required, L"SpecBarcode");
  EXPECT_EQ(sn.required, L"SpecBarcode");
}

TEST_F(GoodsImports, GoodsRowsBindTheirCellsAndFlags) {
  const ImportMember specs = GoodsUtils::SpecImport();
  // The positions checked below rest on this count and order. A column added before the flags
  // would shift them all.
  ASSERT_EQ(specs.columns.size(), 33u);
  ImportRow full;
  // Each cell holds its own column name plus "v", so a value bound in the wrong place names the
  // column it came from.
  for (const std::string& col : specs.columns) full[qv::Utf8ToWide(col)] = qv::Utf8ToWide(col) + L"v";
  full[L"GoodsName"] = L"两行\n名称\r";
  full[L"GoodsName2"] = L"\n简称";
  // Flags: "是", "1", "√" give 1; anything else 0.
  const std::pair<const wchar_t*, int> flags[] = {{L"是", 1}, {L"√", 1}, {L"1", 1}, {L"Y", 0}, {L"yes", 0}};
  // In the order in which they are bound, at positions 25 to 29. Each column gets a different
  // entry of the flags table, so two swapped columns with different results would be noticed.
  const wchar_t* flagColumns[] = {L"bNegativeStock", L"bNOCheckStockout", L"bLarge", L"bPackage", L"bNOScan"};
  for (int i = 0; i < 5; ++i) full[flagColumns[i]] = flags[i].first;
  const Outcome o = Run(specs, full);
  ASSERT_EQ(o.values.size(), 33u) << qv::WideToUtf8(o.line);
  EXPECT_EQ(o.values[3], S("两行名称\r")) << "line feeds go, the carriage return stays";
  EXPECT_EQ(o.values[4], S("简称"));
  EXPECT_EQ(o.values[9], S("PriceDetailv")) << "prices are sent as written";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o.values[25 + i], I(flags[i].second)) << i;

  // Position 27 is bLarge, the third flag. Whatever is not one of the three accepted marks gives
  // 0, including "true" and an empty cell.
  for (const wchar_t* text : {L"true", L"否", L"X", L"×", L"0", L""}) {
    ImportRow r = full;
    r[L"bLarge"] = text;
    EXPECT_EQ(Run(specs, r).values.at(27), I(0)) << qv::WideToUtf8(text);
  }
  // With both keys empty the goods number is reported, so it is checked before the merchant code.
  // The line shows merchant code, goods name and spec name: in the second case G1 does not appear,
  // the name has lost its line feed, and the empty spec name leaves six stars in a row.
  for (const RowCase& c : std::vector<RowCase>{
           {"both keys empty",
            {{L"GoodsName", L"名"}, {L"SpecName", L"规"}},
            {},
            L"***名***规***货品编码不能为空"},
           {"no merchant code",
            {{L"GoodsNO", L"G1"}, {L"GoodsName", L"a\nb"}},
            {},
            L"***ab******商家编码不能为空"},
       }) {
    const Outcome r = Run(specs, c.row);
    ExpectRow(c, r.values, r.line);
  }
  EXPECT_EQ(specs.required, L"GoodsNO,SpecBarcode");
}

TEST_F(GoodsImports, HeadingMapsFollowTheCompetitorSetting) {
  // Flattens a heading map to "name=caption;" per column, so a test can look for neighbouring
  // columns and their order in one string.
  auto columnsOf = [](const std::wstring& map) {
    std::wstring out;
    for (const auto& c : ListImport::ParseHeadingMap(map, L"")) out += c.name + L"=" + c.caption + L";";
    return out;
  };
  // -1 stands for a missing setting, which must act like 0. The value 1 brings other captions for
  // the goods import, and 2 leaves the three maps that depend on the setting empty.
  for (int setting : {-1, 0, 1, 2}) {
    SCOPED_TRACE(setting);
    SetCompetitor(setting);
    const std::wstring specs = columnsOf(GoodsUtils::SpecImport().headings);
    const std::wstring barcodes = columnsOf(GoodsUtils::BarcodeImport().headings);
    const std::wstring fit = columnsOf(GoodsUtils::FitGoodsImport().headings);
    if (setting >= 2) {
      // The three maps are joined because the sum is empty only if each of them is.
      EXPECT_EQ(specs + barcodes + fit, L"");
    } else {
      EXPECT_NE(specs.find(setting == 1 ? L"ClassName=商品类别;GoodsNO=商品代码;"
                                        : L"ClassName=分类;GoodsNO=货品编号;"),
                std::wstring::npos)
          << qv::WideToUtf8(specs);
      EXPECT_NE(specs.find(L"SpecHeight=高;"), std::wstring::npos);
      EXPECT_EQ(barcodes, L"SpecBarcode=商家编码;Barcode=条码;");
      EXPECT_NE(fit.find(L"bFixFlag=是否固定价格;"), std::wstring::npos);
    }
    // These never ask.
    const size_t before = RequestCount();
    EXPECT_EQ(columnsOf(GoodsUtils::SnCodeImport().headings),
              L"SpecBarcode=商家编码;SNcode=SN码;SNRemark=SN备注;");
    EXPECT_EQ(columnsOf(GoodsUtils::GoodsWarehouseImport().headings),
              L"GoodsNO=货品编号;OuterCode=出货仓库;");
    // Counted across both maps above: neither may send a request to the server, whatever the
    // setting holds.
    EXPECT_EQ(RequestCount(), before);
  }
}

TEST_F(GoodsImports, PackRowsCheckTheirPricesInOrder) {
  const ImportMember fit = GoodsUtils::FitGoodsImport();
  EXPECT_EQ(fit.required, L"FitName,FitSpecBarcode,FitBarcode,PriceDetail,SpecBarcode,GoodsCount");
  // A valid pack row without wholesale, member or unit price and without the fixed flag, so the
  // defaults show in what is bound. Each case below changes a cell or two of it.
  const ImportRow base = {{L"Brand", L"B"},        {L"ClassName", L"C"},       {L"FitName", L"礼盒"},
                          {L"FitName2", L"盒"},    {L"FitSpecBarcode", L"F1"}, {L"FitBarcode", L"69F"},
                          {L"PriceDetail", L"10"}, {L"Remark", L"R"},          {L"SpecBarcode", L"S1"},
                          {L"GoodsCount", L"2"}};
  // Works on a copy, so no case affects the next. Setting a cell to "" replaces its text, which is
  // how the cases for a missing code, name or price are made.
  auto with = [&](std::initializer_list<std::pair<const std::wstring, std::wstring>> changes) {
    ImportRow r = base;
    for (const auto& [k, v] : changes) r[k] = v;
    return r;
  };
  // The values in binding order. The pack code F1 is bound twice, at positions 2 and 10. Position
  // 4 is the pack's retail price, 12 the unit price with its default "0.0000", and 14 the fixed
  // flag, 0 when the cell is missing.
  const std::vector<std::string> plain = {S("B"),      S("C"), S("F1"),     S("礼盒"), S("10"),
                                          S("0.0000"), S(""),  S("R"),      S("S1"),   S("69F"),
                                          S("F1"),     S("2"), S("0.0000"), S("盒"),   I(0)};
  // A fixed price changes three positions of the plain row: the retail price, the unit price and
  // the flag.
  auto fixed = [&](const std::string& price1, const std::string& detail) {
    auto v = plain;
    v[4] = S(detail);
    v[12] = S(price1);
    v[14] = I(1);
    return v;
  };
  // Refusals about prices begin with the pack's code and name; the two cases that lack one of
  // these spell out their line themselves.
  const std::wstring p = L"F1***礼盒***";
  // Prices must be plain decimals: "1,000" and "1.2.3" are refused, while ".5" and "5." pass and
  // are bound exactly as typed. With the fixed flag the unit price may equal the pack price but
  // not exceed it, so 10 against 10 passes and 10.01 does not. The pair 16777217 and 16777216
  // needs a double: from 2^24 on a float can no longer hold every whole number, and both would
  // become 16777216.
  for (const RowCase& c : std::vector<RowCase>{
           {"defaults for empty prices", base, plain, L""},
           {"no pack code", with({{L"FitSpecBarcode", L""}}), {}, L"***礼盒***组合装商家编码为空!"},
           {"no pack name", with({{L"FitName", L""}}), {}, L"F1******组合装名称为空!"},
           {"no price", with({{L"PriceDetail", L""}}), {}, p + L"组合装价格为空!"},
           {"negative price", with({{L"PriceDetail", L"-1"}}), {}, p + L"无效的零售价格!"},
           {"grouped digits", with({{L"PriceDetail", L"1,000"}}), {}, p + L"无效的零售价格!"},
           {"two points", with({{L"PriceWholesale", L"1.2.3"}}), {}, p + L"无效的批发价格!"},
           {"member price", with({{L"PriceMember", L"abc"}}), {}, p + L"无效的会员价格!"},
           {"unit price", with({{L"Price1", L"x"}}), {}, p + L"无效的单品价格!"},
           {"fixed and equal", with({{L"bFixFlag", L"是"}, {L"Price1", L"10"}}), fixed("10", "10"), L""},
           {"fixed above",
            with({{L"bFixFlag", L"是"}, {L"Price1", L"10.01"}}),
            {},
            p + L"固定价格的单品的价格不能高于组合装的零售价!"},
           // Single precision would take these two for equal.
           {"fixed, one cent in millions",
            with({{L"bFixFlag", L"是"}, {L"Price1", L"16777217"}, {L"PriceDetail", L"16777216"}}),
            {},
            p + L"固定价格的单品的价格不能高于组合装的零售价!"},
           {"fixed with points", with({{L"bFixFlag", L"是"}, {L"Price1", L".5"}, {L"PriceDetail", L"5."}}),
            fixed(".5", "5."), L""},
           {"not fixed: no comparison", with({{L"bFixFlag", L"Y"}, {L"Price1", L"99"}}),
            [&] {
              // "Y" is not an accepted mark, so the flag stays 0 and a unit price of 99 over a
              // pack price of 10 goes through.
              auto v = plain;
              v[12] = S("99");
              return v;
            }(),
            L""},
       }) {
    const Outcome o = Run(fit, c.row);
    ExpectRow(c, o.values, o.line);
  }
}

TEST_F(GoodsImports, AttributeRows) {
  struct MemberCases {
    ImportMember member;
    std::vector<RowCase> cases;
  };
  // Several members reuse a column for something else: the grade import reads its points from
  // OuterCode, and the province import reads the province from Barcode. Points are checked as a
  // number but bound as typed, so "100.00" keeps its zeros. Text that a number parser may accept
  // is refused as well: nan, -Infinity, 1e400, which overflows a double, and 2147483648, one more
  // than a signed 32-bit integer holds.
  const std::vector<MemberCases> all = {
      {GoodsUtils::OuterCodeImport(),
       {{"empty outer code is sent", {{L"SpecBarcode", L"A1"}}, {S("A1"), S("")}, L""},
        {"no merchant code", {{L"OuterCode", L"O"}}, {}, L"***商家编码不能为空"}}},
      {GoodsUtils::SalesGradeImport(),
       {{"12", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"12"}}, {S("A1"), S("12")}, L""},
        {"0.5", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"0.5"}}, {S("A1"), S("0.5")}, L""},
        {"100.00", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"100.00"}}, {S("A1"), S("100.00")}, L""},
        {"empty points", {{L"SpecBarcode", L"A1"}}, {}, L"A1***无效的积分数字"},
        {"letters", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"12分"}}, {}, L"A1***无效的积分数字"},
        {"nan", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"nan"}}, {}, L"A1***无效的积分数字"},
        {"inf", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"-Infinity"}}, {}, L"A1***无效的积分数字"},
        {"1e400", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"1e400"}}, {}, L"A1***无效的积分数字"},
        {"past the column", {{L"SpecBarcode", L"A1"}, {L"OuterCode", L"2147483648"}}, {}, L"A1***无效的积分数字"}}},
      {GoodsUtils::ProviderGoodsImport(),
       {{"flags and an empty price",
         {{L"ProviderName", L"供"},
          {L"SpecBarcode", L"A1"},
          {L"bDefault", L"是"},
          {L"bBlockUp", L"Y"},
          {L"ProviderGoodsNO", L"P9"},
          {L"Remark", L"备"}},
         {S("供"), S("A1"), S(""), I(1), I(0), S("P9"), S("备")},
         L""},
        {"blocked",
         {{L"ProviderName", L"供"},
          {L"SpecBarcode", L"A1"},
          {L"bDefault", L"1"},
          {L"bBlockUp", L"是"},
          {L"Price", L"1.5"}},
         {S("供"), S("A1"), S("1.5"), I(0), I(1), S(""), S("")},
         L""},
        {"no provider", {{L"SpecBarcode", L"A1"}}, {}, L"***A1***供应商不能为空"},
        {"no merchant code", {{L"ProviderName", L"供"}}, {}, L"供******商家编码不能为空"}}},
      {GoodsUtils::GoodsWarehouseImport(),
       {{"both", {{L"GoodsNO", L"G1"}, {L"OuterCode", L"杭州主仓"}}, {S("G1"), S("杭州主仓")}, L""},
        {"no goods number", {{L"OuterCode", L"杭州主仓"}}, {}, L"***货品编号不能为空"},
        {"no warehouse", {{L"GoodsNO", L"G1"}}, {}, L"G1***仓库名称为空"}}},
      {GoodsUtils::GoodsWarehouseProvinceImport(),
       {{"forced",
         {{L"SpecBarcode", L"A1"},
          {L"Barcode", L"浙江省"},
          {L"OuterCode", L"杭州主仓"},
          {L"bNegativeStock", L"√"}},
         {S("A1"), S("浙江省"), S("杭州主仓"), I(1)},
         L""},
        {"X is not forced",
         {{L"SpecBarcode", L"A1"}, {L"Barcode", L"浙江"}, {L"OuterCode", L"W"}, {L"bNegativeStock", L"X"}},
         {S("A1"), S("浙江"), S("W"), I(0)},
         L""},
        {"province shown as written",
         {{L"SpecBarcode", L"A1"}, {L"Barcode", L"O'Hare"}},
         {},
         L"A1***O'Hare***仓库名称不能为空"},
        {"no merchant code",
         {{L"Barcode", L"浙江"}, {L"OuterCode", L"W"}},
         {},
         L"***浙江***商家编码不能为空"}}},
  };
  for (const MemberCases& m : all) {
    // Case names such as "no merchant code" occur under several members, so the table and the
    // procedure are needed to tell which one failed.
    SCOPED_TRACE(m.member.table + " " + m.member.procedure);
    for (const RowCase& c : m.cases) {
      const Outcome o = Run(m.member, c.row);
      ExpectRow(c, o.values, o.line);
    }
  }
  // Checks the flag rule by itself, apart from any import: three marks mean yes, and everything
  // else tried here means no.
  for (const char* yes : {"是", "1", "√"}) EXPECT_EQ(ListImport::YesFlag(qv::Utf8ToWide(yes)), 1) << yes;
  for (const char* no : {"否", "0", "X", "Y", ""})
    EXPECT_EQ(ListImport::YesFlag(qv::Utf8ToWide(no)), 0) << no;
}

TEST_F(GoodsImports, GoodsImportDropsPackRowsAndReportsTheProcedureText) {
  // The inserts give no column names, so the added columns must stay in this order at the end.
  // Goods 31 is a pack with goods number FIT31 and merchant code FITSPEC; goods 1 is an ordinary
  // one. The table "seen" records what the procedure finds when it is called.
  db_.Exec(R"(
    alter table g_goods_goodslist add column GoodsNO VARCHAR(255);
    alter table g_goods_goodslist add column bFit INT;
    alter table g_goods_goodsspec add column SpecBarcode VARCHAR(255);
    insert into g_goods_goodslist values (31, '礼盒', 'FIT31', 1), (1, 'T恤', 'G1', 0);
    insert into g_goods_goodsspec values (69, 31, '礼盒', 'FITSPEC'), (1, 1, '小码', 'S1');
    create table seen(SpecBarcode, Operator);
  )");
  // SQLite has no multi-table DELETE: the stand-ins delete the same rows.
  RewriteWhen("DELETE tmp FROM g_temp_import_goodsspec tmp LEFT JOIN g_goods_goodsspec",
              "DELETE FROM g_temp_import_goodsspec WHERE SpecBarcode IN (SELECT gs.SpecBarcode FROM "
              "g_goods_goodsspec "
              "gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE g.bFit=1)");
  // This statement drops rows by goods number, the one above by merchant code. A row can match
  // either: S9 is a new merchant code but stands under the pack's number FIT31.
  RewriteWhen(
      "DELETE tmp FROM g_temp_import_goodsspec tmp LEFT JOIN  g_goods_goodslist",
      "DELETE FROM g_temp_import_goodsspec WHERE GoodsNO IN (SELECT GoodsNO FROM g_goods_goodslist WHERE "
      "bFit=1)");
  // Copies what is left in the temporary table together with the operator. Rows of packs would
  // turn up in "seen" if the procedure ran before the two deletes.
  RewriteWhen("SP_IMPORT_GOODSSPEC",
              "INSERT INTO seen SELECT SpecBarcode, :OperatorID FROM g_temp_import_goodsspec");
  RewriteWhen("select @ErrorMsg", "SELECT '部分货品未导入'");
  // Four rows with four ends: S1 reaches the procedure, FITSPEC is a pack's merchant code, FIT31
  // is a pack's goods number, and G3 has no merchant code and is refused by the row callback.
  Choose("goods.csv",
         "货品编号,货品名称,规格名称,商家编码,允许负库存\r\n"
         "G1,T恤,小码,S1,是\r\n"
         "G2,袜子,均码,FITSPEC,\r\n"
         "FIT31,礼盒二,大,S9,\r\n"
         "G3,帽子,,,\r\n");
  // The answer has to be in place before the import starts, because the box opens inside that
  // call.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  GoodsUtils::ImportSpecs(nullptr);

  EXPECT_EQ(QueryText("select group_concat(SpecBarcode || ':' || Operator) from seen"), "S1:7");
  EXPECT_EQ(Count("select count(*) from g_temp_import_goodsspec"), 0);
  EXPECT_EQ(Copies(), 0);
  // Fetching by title fails the test if no error list was opened.
  const std::wstring list = TakeWindows().at(L"错误列表");
  // The line feeds on both sides pin a whole line of the list, so extra text before or after it
  // would not match.
  EXPECT_NE(list.find(L"\nFITSPEC***袜子***均码***该商家编码已存在对应组合装信息\n"), std::wstring::npos)
      << qv::WideToUtf8(list);
  EXPECT_NE(list.find(L"\nS9***礼盒二***大***该货品编号已存在对应组合装信息\n"), std::wstring::npos);
  EXPECT_NE(list.find(L"\n***帽子******商家编码不能为空\n"), std::wstring::npos);
  EXPECT_NE(list.find(L"\n部分货品未导入"), std::wstring::npos) << "the procedure's text comes last";
}

}  // namespace
