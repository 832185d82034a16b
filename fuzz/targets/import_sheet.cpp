// A sheet imported through the common import run: the file the user picks, read by
// ImportExcelRows with the member's heading map and the columns preset by their
// headings, its rows (blank ones left out) handed over together, then each to the
// member's row callback as the run hands them; the members whose headings follow the
// server's heading choice come twice, made under each choice.
// Input: the first byte picks the member, the second the file kind (CSV or .xlsx);
// the rest is the file.
//
// Invariants: the rows arrive only from a sheet that reads, each holding every field
// of the member's headings, each cell trimmed, numbered as the user sees the sheet
// (the headings are row 1) in rising order and within the sheet; the import answers
// false when a row was refused; a row callback never throws, accepts a row at most
// once and lists it at most once.
#include <soci/soci.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "crm/blacklist_config/blacklist_config_window.h"
#include "db/sql/thread_session.h"
#include "fuzz/fuzz_target.h"
#include "goods/goods_process_rules/process_import.h"
#include "goods/goods_spec/sku_list_actions.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/api_utils/import_district_alias.h"
#include "services/crm_utils/crm_imports.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "services/list_import/sheet_reader.h"
#include "services/stock_utils/position_imports.h"
#include "services/trade_hg_utils/hg_imports.h"
#include "services/purchase_utils/purchase_imports.h"
#include "services/sales_service_utils/sellback_imports.h"
#include "services/stock_utils/stock_imports.h"
#include "services/trade_utils/trade_imports.h"
#include "settings/stock_lockdetail/stock_lockdetail_window.h"
#include "stock/common/stock_list_actions.h"

namespace {

// The members whose headings follow the server setting "import_competitorid", as each
// setting makes them: the settings they read as they are made come from a database of
// this process.
void AddChosenHeadingMembers(std::vector<ListImport::ImportMember>& out) {
  static soci::session* settings = [] {
    RegisterDbBackends();
    auto* s = new soci::session("sqlite3", ":memory:");
    *s << "CREATE TABLE g_cfg_sys (CfgKey TEXT PRIMARY KEY, CfgValue TEXT)";
    // the order import's number prefix, read as the member is made
    *s << "CREATE TABLE g_sys_noplan (_TableName TEXT, _FieldName TEXT, PrefixStr TEXT)";
    *s << "INSERT INTO g_sys_noplan VALUES ('g_trade_tradelist', 'TradeNO', 'JY')";
    return s;
  }();
  SetThreadDbSession(settings);
  for (const char* choice : {"0", "1"}) {
    *settings << "DELETE FROM g_cfg_sys";
    *settings << "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('import_competitorid', '" << choice << "')";
    for (ListImport::ImportMember m :
         {StockUtils::StockImport(), StockUtils::PositionsImport(json::value()), CrmUtils::CustomerImport(),
          TradeUtils::TradeImport(), TradeUtils::TradeDrawbackImport(), SalesServiceUtils::SellbackImport(),
          GoodsUtils::BarcodeImport(), GoodsUtils::SpecImport(), GoodsUtils::FitGoodsImport(),
          PurchaseUtils::ArrivalOrderImport(), PurchaseUtils::ReturnOrderImport(),
          stock_list_actions::PriceCostImport()})
      out.push_back(std::move(m));
  }
  SetThreadDbSession(nullptr);
}

std::vector<ListImport::ImportMember>& Members() {
  static auto* all = new std::vector<ListImport::ImportMember>{
      blacklist_config::ImportMember(),
      StockUtils::ShelfPositionsImport(),
      TradeHgUtils::HgSpecMatchImport(),
      TradeHgUtils::HgCustomerImport(),
      CrmUtils::MemberImport(),
      TradeUtils::TradePostInfoImport(),
      GoodsUtils::SnCodeImport(),
      GoodsUtils::OuterCodeImport(),
      GoodsUtils::SalesGradeImport(),
      GoodsUtils::ProviderGoodsImport(),
      GoodsUtils::GoodsWarehouseImport(),
      GoodsUtils::GoodsWarehouseProvinceImport(),
      ApiUtils::DistrictAliasImport(),
      goods_process::ProcessImportMember(0),
      goods_process::ProcessImportMember(1),
      goods_spec::NewSpecImport(),
      goods_spec::UpdateSpecImport(),
      goods_spec::PictureImport(),
      stock_lock::LockImportMember(),
  };
  static const bool chosen = (AddChosenHeadingMembers(*all), true);
  (void)chosen;
  return *all;
}

std::set<std::wstring> FieldsOf(const std::wstring& headings) {
  std::set<std::wstring> out;
  for (const ListImport::ImportColumn& c : ListImport::ParseHeadingMap(headings, L"")) out.insert(c.name);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 262144) return 0;
  qvfuzz::Input in(data, size);
  const ListImport::ImportMember& member = Members()[in.Byte() % Members().size()];
  const bool csv = (in.Byte() & 1) == 0;
  const std::string path = qvfuzz::WriteScratchFile(csv ? "rows.csv" : "rows.xlsx", in.Rest());
  const std::wstring widePath = qv::Utf8ToWide(path);

  ListImport::ImportChoices choices;
  choices.selectFile = [&](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
    *p = widePath;
    *sheet = 0;
    return true;
  };
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);

  ListImport::Sheet sheet;
  const ListImport::LoadError loaded = ListImport::LoadSheet(widePath, 0, &sheet);
  const std::set<std::wstring> fields = FieldsOf(member.headings);
  soci::session unused;  // a batch never fills: nothing is sent
  ListImport::ImportRunContext c(unused, member.table, member.columns, member.form, 1u << 30);
  std::size_t handed = 0;
  bool refused = false;
  const bool done = ListImport::ImportExcelRows(
      nullptr, member.headings, member.required, L"", L"", [&](ListImport::SheetRows& rows) {
        std::vector<std::wstring> errors;
        int last = 1;
        for (ListImport::SheetRow& row : rows.rows) {
          ++handed;
          QV_FUZZ_CHECK(row.Number() > last && row.Number() <= sheet.RowCount());
          last = row.Number();
          for (const std::wstring& f : fields) QV_FUZZ_CHECK(row.find(f) != nullptr);
          for (std::size_t r = 0; r < row.Fields().size(); ++r) QV_FUZZ_CHECK(row.Text(r) == Trim(row.Text(r)));
          c.SetSheetRow(row.Number());
          const int accepted = c.RowCount();
          const std::size_t listed = c.Errors().Rows.size();
          member.appendRow(c, row.TakeMap());
          QV_FUZZ_CHECK(c.RowCount() - accepted <= 1 && c.Errors().Rows.size() - listed <= 1);
          // the run lists refused rows itself; here one is passed on as the rows' error
          const bool no = c.Errors().Rows.size() > listed;
          refused = refused || no;
          errors.push_back(no ? L"refused" : L"");
        }
        return errors;
      });
  ListImport::SetImportChoices({});

  if (loaded != ListImport::LoadError::None) QV_FUZZ_CHECK(handed == 0 && !done);
  if (refused) QV_FUZZ_CHECK(!done);
  return 0;
}
