#pragma once
// The SKU list's server work that does not need the window: the filter panel's
// filter, the batch look-up tables, the SKU and picture imports and stopping SKUs.
#include <stdexcept>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "services/list_import/import_run.h"

namespace soci {
class session;
}

namespace goods_spec {

// What the filter panel holds. Times are the date-and-time cells' texts;
// "0000-00-00 ..." (no date chosen) is unset.
struct ScreenFields {
  std::wstring createStart, createEnd;
  int shopId = 0;
  std::wstring goodsNo;
  int flagId = 0;
  std::string classCondition, brandCondition;  // kept from the trees, ids only
};

// A time text that is set but no date and time; its what() is the message shown.
class BadScreenTime : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The filter of the panel: times, shop, flag, class and brand from checked values or
// integers, the goods number as a bound "%text%" pattern (typed wildcards kept).
db::SqlFilter BuildScreenFilter(const ScreenFields& fields);

// Class or brand condition of a tree choice: `column`=id, or IN over the chosen option
// and every option beneath it; empty below 0.
std::string TreeCondition(const char* column, const std::vector<int>& ids);

// 1 for "是", "1", "√"; 0 for "否", "0", "×"; -1 for any other text.
int SpecImportFlag(const std::wstring& text);
// The SKU imports: new goods and SKUs (merchant code and goods number required), or
// updates of SKUs found by merchant code.
ListImport::ImportMember NewSpecImport();
ListImport::ImportMember UpdateSpecImport();
// Picture names and links of goods and SKUs.
ListImport::ImportMember PictureImport();

// The picture addresses of every active SKU; with ids, of those SKUs only.
std::string PictureExportSql(const std::vector<int>& specIds = {});
extern const wchar_t* const kPictureExportCaptions;

// Stops the SKUs (ids > 0) as one transaction: a SKU whose goods keeps another active
// SKU is stopped, goods left without one are stopped instead; one edit-log line per
// SKU. Nothing changes when a step fails (the error is raised).
void StopSpecs(soci::session& session, const std::vector<int>& specIds, int operatorId);
// Stock rows of the SKUs above (sign 1) or below (sign -1) zero.
int CountStockRows(soci::session& session, const std::vector<int>& specIds, int sign);

}  // namespace goods_spec
