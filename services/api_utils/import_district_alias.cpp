#include "services/api_utils/import_district_alias.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_excel.h"

namespace ApiUtils {

namespace {

struct Field {
  const wchar_t* name;
  const char* column;
  const wchar_t* empty;
};

// In the order the refusals are tested.
constexpr Field kFields[] = {
    {L"LogisticName", "LogisticName", L"物流公司不能为空"},
    {L"ProvinceName", "ProvinceName", L"省份不能为空"},
    {L"CityName", "CityName", L"城市不能为空"},
    {L"DistrictName", "DistrictName", L"区县不能为空"},
    {L"DistrictAlias", "DistrictAlias", L"区县别名不能为空"},
};

std::wstring Cell(const soci::row& r, std::size_t i) {
  if (i >= r.size() || r.get_indicator(i) == soci::i_null) return L"";
  try {
    return qv::Utf8ToWide(r.get<std::string>(i));
  } catch (const std::exception&) {
    return L"";
  }
}

}  // namespace

void ImportDistrictAlias(win::HWND owner) {
  std::vector<db::SqlValues> rows;
  const bool imported = ListImport::ImportExcelFile(
      owner, L"(LogisticName,物流公司)(ProvinceName,省份)(CityName,城市)(DistrictName,区县)(DistrictAlias,区县别名)",
      L"LogisticName,ProvinceName,CityName,DistrictName,DistrictAlias", L"物流公司***省份***城市***区县***区县别名***错误原因",
      L"", [&](const std::map<std::wstring, std::wstring>& row) -> std::wstring {
        db::SqlValues values;
        std::wstring line;
        for (const Field& f : kFields) {
          auto it = row.find(f.name);
          const std::wstring v = it == row.end() ? std::wstring() : it->second;
          line += v + L"***";
          values.emplace_back(v);
        }
        for (const Field& f : kFields) {
          auto it = row.find(f.name);
          if (it == row.end() || it->second.empty()) return line + f.empty;
        }
        rows.push_back(std::move(values));
        return L"";
      });
  // Refused rows were listed already; the others still go to the server.
  if (!imported && rows.empty()) return;
  try {
    soci::session& session = MainServerSession();
    std::vector<std::string> columns;
    for (const Field& f : kFields) columns.push_back(f.column);
    BasicTools::InsertRowsBound(session, "g_temp_import_districtalias", columns, rows, 100);
    CErrorList errors(L"错误列表");
    errors.SetHeader(L"物流公司", L"省份", L"城市", L"区县", L"错误信息");
    ForEachRow("call SP_IMPORT_DISTRICTALIAS (:OperatorID)", session, [&](const soci::row& r) {
      errors.AddRow(Cell(r, 0), Cell(r, 1), Cell(r, 2), Cell(r, 3), Cell(r, 4));
      return true;
    }, {BasicTools::GetCurrentUserId()});
    ExecuteWithValues(session, "TRUNCATE TABLE g_temp_import_districtalias;");
    if (!errors.Rows.empty()) ShowErrorList(errors, owner);
    ShowMessage(false, L"处理完成！", owner);
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", owner);
  }
}

}  // namespace ApiUtils
