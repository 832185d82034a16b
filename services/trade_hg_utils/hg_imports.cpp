#include "services/trade_hg_utils/hg_imports.h"

#include <map>
#include <optional>

#include "db/decimal.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"

namespace TradeHgUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// The shopping sites by number; the empty slots match no site.
constexpr const wchar_t* kSites[20] = {
    L"自建网站", L"淘宝",   L"天猫",     L"天猫国际", L"善融商务", L"1号店",      L"苏宁易购",
    L"宁波保税", L"洋码头", L"顺丰嘿客", L"",         L"",         L"唯品会平台", L"",
    L"",         L"",       L"",         L"",         L"京东国际", L"",
};

std::optional<int> HgStatus(const std::wstring& text) {
  static const std::map<std::wstring, int> kStates = {
      {L"", -1},          {L"未申报", 0}, {L"待审批", 1}, {L"审批通过", 2}, {L"审批通过 - 审批通过", 2},
      {L"审批不通过", 3}, {L"已锁定", 9},
  };
  const auto it = kStates.find(text);
  return it == kStates.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<int> GjLock(const std::wstring& text) {
  if (text.empty()) return -1;
  if (text == L"否" || text == L"0" || text == L"未锁定") return 0;
  if (text == L"是" || text == L"1" || text == L"锁定") return 1;
  return std::nullopt;
}

// -1 for an empty cell, else the number at four places; none when the text is no
// number the column can hold ("NaN" and infinities parse as numbers but are none).
std::optional<decimal> FilingNumber(const std::wstring& text) {
  if (text.empty()) return decimal("-1.0000");
  if (!decimal::IsDecimal(text)) return std::nullopt;
  // What the filing columns hold: DECIMAL(19,4).
  static const decimal kColumnLimit("1000000000000000");
  const decimal value(text);
  if (!value.IsFinite() || value.Abs() >= kColumnLimit) return std::nullopt;
  const std::string fourPlaces = value.ToString(4);
  if (fourPlaces.empty()) return std::nullopt;
  return decimal(fourPlaces);
}

}  // namespace

int HgSiteNumber(const std::wstring& name) {
  // Built on first use and kept: the table never changes while the program runs.
  static const std::map<std::wstring, int> kByName = [] {
    std::map<std::wstring, int> m;
    for (int i = 0; i < 20; ++i)
      if (*kSites[i]) m.emplace(kSites[i], i);
    return m;
  }();
  const auto it = kByName.find(Trim(name));
  return it == kByName.end() ? -1 : it->second;
}

void AppendImportSpecMatchRow(ImportRunContext& c, const ImportRow& row) {
  auto cell = [&](const wchar_t* column) { return Trim(Cell(row, column)); };
  const std::wstring org = cell(L"OrgName"), product = cell(L"ProductID");
  const std::wstring prefix = org + L"***" + product + L"***";
  if (org.empty()) return c.Refuse(prefix, L"海关企业代码不能为空");
  if (product.empty()) return c.Refuse(prefix, L"货号不能为空");
  const std::optional<int> status = HgStatus(cell(L"HgStatus"));
  if (!status) return c.Refuse(prefix, L"货品海关审批状态不正确");
  const std::optional<int> lock = GjLock(cell(L"bGjLock"));
  if (!lock) return c.Refuse(prefix, L"未识别的国检锁定标记");
  struct Number {
    const wchar_t* column;
    const wchar_t* refusal;
  };
  static constexpr Number kNumbers[] = {{L"Tax", L"无效的税率"},
                                        {L"NetWeight", L"无效的净重"},
                                        {L"ValueAddedTax", L"无效的增值税率"},
                                        {L"ConsumptionTax", L"无效的消费税率"}};
  decimal numbers[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<decimal> n = FilingNumber(cell(kNumbers[i].column));
    if (!n) return c.Refuse(prefix, kNumbers[i].refusal);
    numbers[i] = *n;
  }
  c.Accept(prefix,
           {org, product, cell(L"HgGoodsName"), cell(L"HgGoodsEnName"), cell(L"TariffNO"), cell(L"HsCode"),
            cell(L"Property"), cell(L"HgBrand"), cell(L"OriginPlace"), cell(L"HgUnit"), numbers[0],
            numbers[1], numbers[2], numbers[3], *status, *lock, cell(L"SpecBarCode")});
}

void AppendImportCustomerRow(ImportRunContext& c, const ImportRow& row) {
  auto cell = [&](const wchar_t* column) { return Trim(Cell(row, column)); };
  const std::wstring site = cell(L"OrderFrom"), account = cell(L"Account"), idNum = cell(L"IDNum"),
                     name = cell(L"Name");
  const std::wstring prefix = site + L"***" + account + L"***";
  if (site.empty()) return c.Refuse(prefix, L"购物网站不能为空");
  if (account.empty()) return c.Refuse(prefix, L"消费者网站账号不能为空");
  if (idNum.empty()) return c.Refuse(prefix, L"身份证号不能为空");
  if (name.empty()) return c.Refuse(prefix, L"姓名不能为空");
  const int number = HgSiteNumber(site);
  if (number < 0) return c.Refuse(prefix, L"不支持的购物网站");
  // The sheet has no registration state; the server decides it.
  c.Accept(prefix, {site, number, account, L"", idNum, name, cell(L"Phone"), cell(L"Email")});
}

ImportMember HgSpecMatchImport() {
  ImportMember m;
  m.headings =
      L"(OrgName,海关企业代码)(ProductID,货号)(HgGoodsName,商品中文名称)(HgGoodsEnName,商品英文名称)"
      L"(TariffNO,进口税税则号)(HsCode,HS编码)(Property,规格型号)(HgBrand,品牌)(OriginPlace,原产地)"
      L"(HgUnit,常用单位)(Tax,税率)(NetWeight,净重)(ValueAddedTax,增值税率)(ConsumptionTax,消费税率)"
      L"(HgStatus,状态)(bGjLock,国检锁定)(SpecBarCode,商家编码)";
  m.required = L"OrgName,ProductID,SpecBarCode";
  m.captions = {L"海关企业代码", L"货号", L"错误信息"};
  m.table = "g_temp_hg_specmatch";
  m.columns = {"OrgName",       "ProductID",      "HgGoodsName", "HgGoodsEnName", "TariffNO",   "HsCode",
               "Property",      "HgBrand",        "OriginPlace", "HgUnit",        "Tax",        "NetWeight",
               "ValueAddedTax", "ConsumptionTax", "HgStatus",    "bGjLock",       "SpecBarCode"};
  m.start = [](ImportRunContext& c) {
    ExecuteWithValues(c.Session(), "TRUNCATE table g_temp_hg_specmatch;");
  };
  m.appendRow = AppendImportSpecMatchRow;
  m.procedure = "CALL SP_IMPORT_HG_SPECMATCH()";
  m.resultColumns = {"OrgName", "ProductID", "ErrorMsg"};
  m.progress = false;
  return m;
}

ImportMember HgCustomerImport() {
  ImportMember m;
  m.headings = L"(OrderFrom,购物网站)(Account,账号)(Name,姓名)(IDNum,身份证号)(Phone,手机)(Email,Email)";
  m.required = L"OrderFrom,Account,Name,IDNum";
  m.captions = {L"购物网站", L"账号", L"错误信息"};
  m.table = "g_temp_hg_customer";
  m.columns = {"OrderFromEx", "OrderFrom", "Account", "RegStatus", "IDNum", "Name", "Phone", "Email"};
  m.start = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), "TRUNCATE table g_temp_hg_customer;"); };
  m.appendRow = AppendImportCustomerRow;
  m.procedure = "CALL SP_IMPORT_HG_CUSTOMER()";
  m.resultColumns = {"OrderFrom", "Account", "ErrorMsg"};
  m.progress = false;
  return m;
}

void ImportHgSpecMatches(win::HWND parent) {
  ListImport::RunImport(parent, HgSpecMatchImport());
}

void ImportHgCustomers(win::HWND parent) {
  ListImport::RunImport(parent, HgCustomerImport());
}

}  // namespace TradeHgUtils
