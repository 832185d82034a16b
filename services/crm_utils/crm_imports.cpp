#include "services/crm_utils/crm_imports.h"

#include <vector>

#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_entries.h"

namespace CrmUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

std::wstring WithoutLineFeeds(std::wstring text) {
  ReplaceAll(L"\n", L"", text);
  return text;
}

}  // namespace

int BlacklistCode(const std::wstring& cell) {
  const std::wstring v = Trim(cell);
  if (v == L"预黑名单" || v == L"1") return 1;
  if (v == L"黑名单" || v == L"2") return 2;
  return 0;
}

void AppendCustomerImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring nick = WithoutLineFeeds(Cell(row, L"NickName"));
  const std::wstring name = WithoutLineFeeds(Cell(row, L"CustomerName"));
  const std::wstring prefix = nick + L"***" + name + L"***";
  if (nick.empty()) return c.Refuse(prefix, L"客户网名不能为空");
  db::SqlValues values = {nick, name};
  for (const wchar_t* column : {L"Country", L"Province", L"City", L"Town", L"Adr", L"Zip", L"Tel", L"Email", L"QQ",
                                L"Sex", L"BirthDay", L"Age", L"TradeTotal", L"TradeCount", L"Remark"})
    values.emplace_back(Cell(row, column));
  values.emplace_back(BlacklistCode(Cell(row, L"Black")));
  values.emplace_back(Cell(row, L"ClassName"));
  c.Accept(prefix, std::move(values));
}

ImportMember CustomerImport() {
  ImportMember m;
  m.headings = ListImport::ChooseHeadings(
      L"(NickName,客户网名)(CustomerName,客户姓名)(Tel, 联系电话)(Country, 国家)(Province, 州省)(City, 区市)"
      L"(Town, 区县)(Adr, 地址)(Zip, 邮编)(Email, Email)(QQ, QQ)(Sex, 性别)(Age, 年龄)(BirthDay, 生日)"
      L"(TradeCount, 交易次数)(TradeTotal, 交易总额)(Remark, 备注)(Black,黑名单)(ClassName,客户标签)",
      L"(NickName,会员代码)(CustomerName,会员名称)(Tel, 手机)(Country, 国家)(Province, 州省)(City, 区市)"
      L"(Town, 区县)(Adr, 地址)(Zip, 邮编)(Email, Email)(QQ, QQ)(Sex, 性别)(Age, 年龄)(BirthDay, 出生日期)"
      L"(TradeCount, 累计购物次数)(TradeTotal,  累计消费金额)(Remark, 备注)(Black,黑名单)(ClassName,客户标签)");
  m.required = L"NickName,CustomerName,Tel,Adr";
  m.captions = {L"客户网名", L"客户名称", L"错误信息"};
  m.table = "g_temp_import_customer";
  m.columns = {"NickName", "CustomerName", "Country", "Province",   "City",       "Town",   "Adr",
               "Zip",      "Tel",          "Email",   "QQ",         "Sex",        "BirthDay", "Age",
               "TradeTotal", "TradeCount", "Remark",  "bBlack",     "ClassName"};
  m.appendRow = AppendCustomerImportRow;
  m.procedure = "call SP_IMPORT_CUSTOMER (@ErrorMsg);";
  m.outputVariable = true;
  return m;
}

void ImportCustomers(win::HWND owner) {
  ListImport::RunImport(owner, CustomerImport());
}

void AppendMemberImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring nick = WithoutLineFeeds(Cell(row, L"NickName"));
  const std::wstring memberNo = WithoutLineFeeds(Cell(row, L"CustomerName"));
  const std::wstring prefix = memberNo + L"***" + nick + L"***";
  if (memberNo.empty()) return c.Refuse(prefix, L"会员编号不能为空");
  if (nick.empty()) return c.Refuse(prefix, L"客户网名不能为空");
  c.Accept(prefix, {memberNo, nick, Cell(row, L"ClassName"), Cell(row, L"TradeCount"), Cell(row, L"Age")});
}

ImportMember MemberImport() {
  ImportMember m;
  m.headings = L"(CustomerName,会员编号)(NickName,客户网名)(ClassName,会员标签)(TradeCount, 总积分)(Age, 可用积分)";
  m.required = L"NickName,CustomerName";
  m.captions = {L"会员编号", L"客户网名", L"错误信息"};
  m.table = "g_temp_import_customer";
  m.columns = {"CustomerName", "NickName", "ClassName", "TradeCount", "Age"};
  m.appendRow = AppendMemberImportRow;
  m.procedure = "call SP_IMPORT_MEMBER (:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  m.resultColumns = {"MemberNO", "NickName", "ErrorMsg"};
  return m;
}

void ImportMembers(win::HWND owner) {
  ListImport::RunImport(owner, MemberImport());
}

namespace {
const ListImport::ImportEntryRegistration kCustomers(ListImport::kImportCustomers, &ImportCustomers);
const ListImport::ImportEntryRegistration kMembers(ListImport::kImportMembers, &ImportMembers);
}  // namespace

}  // namespace CrmUtils
