/*
 * Describes the district alias import for the shared list import and starts it.
 * DistrictAliasImport gives the headings, target table, procedure and result columns;
 * AppendDistrictAliasRow is its row callback, which accepts or refuses one sheet row at a time.
 */
#include "services/api_utils/import_district_alias.h"

#include <string>

#include "services/basic_tools/current_user.h"

namespace ApiUtils {

namespace {

struct Field {
  const wchar_t* name;
  const wchar_t* empty;
};

// In the order the refusals are tested.
constexpr Field kAliasFields[] = {
    {L"LogisticName", L"物流公司不能为空"},  {L"ProvinceName", L"省份不能为空"},
    {L"CityName", L"城市不能为空"},          {L"DistrictName", L"区县不能为空"},
    {L"DistrictAlias", L"区县别名不能为空"},
};

}  // namespace

void AppendDistrictAliasRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
  std::wstring prefix;
  db::SqlValues values;
  // All five cells are collected before any test, so a refused row still carries its full text.
  // Cells A to E give "A***B***C***D***E***". The values follow the order of kAliasFields, which
  // must stay that of m.columns.
  for (const Field& f : kAliasFields) {
    const std::wstring v = ListImport::Cell(row, f.name);
    prefix += v + L"***";
    values.emplace_back(v);
  }
  // The first empty cell decides the reason: with both city and alias empty, only 城市不能为空 is given.
  for (const Field& f : kAliasFields)
    if (ListImport::Cell(row, f.name).empty()) return c.Refuse(prefix, f.empty);
  c.Accept(prefix, std::move(values));
}

ListImport::ImportMember DistrictAliasImport() {
  ListImport::ImportMember m;
  m.headings =
      L"(LogisticName,物流公司)(ProvinceName,省份)(CityName,城市)(DistrictName,区县)(DistrictAlias,区县别名)";
  m.required = L"LogisticName,ProvinceName,CityName,DistrictName,DistrictAlias";
  m.captions = {L"物流公司", L"省份", L"城市", L"区县", L"区县别名", L"错误信息"};
  m.table = "g_temp_import_districtalias";
  m.columns = {"LogisticName", "ProvinceName", "CityName", "DistrictName", "DistrictAlias"};
  m.appendRow = AppendDistrictAliasRow;
  m.procedure = "call SP_IMPORT_DISTRICTALIAS (:OperatorID)";
  // Supplies :OperatorID; the user id is read when the description is built, which
  // ImportDistrictAlias does right before each run.
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  m.resultColumns = {"LogisticName", "ProvinceName", "CityName", "DistrictName", "DistrictAlias", "ErrorMsg"};
  return m;
}

void ImportDistrictAlias(win::HWND owner) {
  ListImport::RunImport(owner, DistrictAliasImport());
}

}  // namespace ApiUtils
