#pragma once
// "StockPositionsWindow" (货位库存管理, a tab from 库 存): one warehouse's shelves and
// positions as a tree, the SKUs of the warehouse, a shelf, a position or a search, and
// the position rows and log of the SKU clicked; its buttons add, change, delete and
// reorder those rows. No parameter, no result.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_value.h"
#include "platform/htmlayout/value.h"

class CStockPositionsWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPositionsWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // What the SKU list shows, so that an export reads the same selection.
  struct ExportFilter {
    enum Kind { kNone, kSearch, kPosition, kTemporaryOnly, kShelf } kind = kNone;
    int id = 0;           // position or shelf
    int searchKind = 0;   // the #search_cause value
    std::wstring pattern;
  };
  const ExportFilter& CurrentExportFilter() const { return filter_; }
  int CurrentSpec() const { return specId_; }
  // The shelves and positions of the current warehouse, as a warehouse change rebuilds them.
  void BuildPositionsTree();

 private:
  bool OnTreeSelection(const htmlayout::dom::element& he, void* params);
  bool OnWarehouse(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  void OnSearchCancel();
  bool OnSpecRowClick(const htmlayout::dom::element& he, void* params);
  bool OnTabExpanded(const htmlayout::dom::element& he, void* params);
  void OnAdd();
  void OnChange();
  bool OnPositionRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnBatchAdd();
  void OnBatchChange();
  void OnDelete();
  void OnMoveUp();
  void OnMoveDown();
  void OnExchange();
  void OnLimitDateTransfer();
  void OnPositionsTransfer();
  void OnSpecTransfer();
  void OnShelveChecked();
  void OnShelveWarehouse();
  std::vector<int> CheckedSpecs() const;
  // The checked SKU a transfer window works on; 0 when none is checked.
  int SpecToMove() const;
  // Runs the modal window over that SKU, or tells `refusal` without one.
  void RunMoveWindow(const char* name, const wchar_t* refusal);
  static bool LimitDatesOn();
  void OnImport();
  void OnImportWithOptions();
  void OnExport();
  void OnEmptyPositions();
  void OnExpiring();

  void BindSpecs(const char* key, const std::vector<json::value>& values, const ExportFilter& filter);
  void ClearLower();
  void BindLower();
  void RefreshLower();
  std::vector<htmlayout::dom::element> PositionRows() const;
  std::vector<htmlayout::dom::element> CheckedPositionRows() const;
  // Swaps the priorities of the upper and the lower row, then checks `keep` again.
  void Swap(const htmlayout::dom::element& upper, const htmlayout::dom::element& lower, int keepRecId);
  void RunEditor(json::value& params);

  htmlayout::dom::element specs_, positions_, log_;
  int warehouseId_ = 0;
  int specId_ = 0;
  ExportFilter filter_;
};

namespace stock_positions {
// The statement and export column of a search kind; no key for an unknown kind.
struct SearchBinding {
  const char* key = nullptr;
  std::wstring pattern;
};
SearchBinding SearchFor(int kind, const std::wstring& text);

// The position rows the export writes for what the SKU list shows, every value bound.
struct ExportStatement {
  std::string sql;
  db::SqlValues values;
};
ExportStatement ExportFor(int warehouseId, const CStockPositionsWindow::ExportFilter& filter);
extern const wchar_t kExportCaptions[];
}  // namespace stock_positions
