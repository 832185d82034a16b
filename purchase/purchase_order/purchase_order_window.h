#pragma once
// "PurchaseOrderWindow" (采购开单): writes a purchase order to one provider for one or
// more warehouses. Opened without a parameter (a main-menu tab, or modally from the
// purchase lists) for a new order; modally with the map of
// services/purchase_utils/purchase_params.h to view or modify an order or to turn
// suggested SKUs into a new one. Ends with 1 after a modified or generated order
// was saved.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/elements/template_lines.h"
#include "app/elements/waiting_figures.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace db {
class RowCursor;
}
namespace soci {
class session;
class row;
}

enum class PurchaseOrderEditorMode { kNew, kView, kMod, kAuto, kOther };

// One line as the save reads it from the page.
struct PurchasePageLine {
  int SpecID = 0;
  bool bFit = false;
  int GoodsID = 0;
  std::wstring SpecBarCode;
  decimal Count;
  decimal Price;
  decimal PriceDis;
  decimal Amount;
  std::wstring Remark;
};

// The totals' figures: the lines' whole counts and their amounts.
struct PurchaseLineSums {
  long long count = 0;
  decimal total;
  // A line's share, from its count and amount cells' texts as the page shows them.
  void Add(const std::wstring& num, const std::wstring& amount);
};

// What WriteOrderLines writes, apart from the page: the statements of one save.
struct PurchaseLineWrite {
  int OrderID = 0;
  int ProviderID = 0;
  std::vector<std::string> WarehouseIds;  // parsed integers as text
  decimal GoodsTotal;
};

// A member of a combination pack.
struct PurchasePackMember {
  int SpecID = 0;
  decimal GoodsCount;
  decimal WeightRate;
};

// The stored tuple of a pack member of the pack line `pack`.
struct PurchaseLineTuple {
  int SpecID = 0;
  decimal Count, Price, PriceDis, Amount;
  std::wstring Remark;
};
PurchaseLineTuple SplitPackMember(const PurchasePageLine& pack, const PurchasePackMember& member);

// Writes the order's lines (packs split into their members, one row per SKU merged
// on the server's key), the provider prices, the last purchase times and the goods
// total, inside the caller's transaction; all values bound, 100 rows a statement.
// Raises a refusal text (std::wstring) for a pack without members, and database
// errors as they come.
void WritePurchaseLines(soci::session& s, const PurchaseLineWrite& order, const std::vector<PurchasePageLine>& lines);

struct PurchaseCodeImport;

class RowBindPlan;

class CPurchaseOrderWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseOrderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void InitNewOrderHeader();
  void ShowWarehouses(const std::wstring& warehouseIds);
  void UpdateTotals();
  PurchaseLineSums SumLines();
  void ShowTotals(const PurchaseLineSums& sums);
  void FindTotalFields();
  void RefreshStockFigures(const std::wstring& warehouseIds);
  void RepriceForProvider(int providerId);
  void AddPackLine(int packSpecId, int providerId, int priceSource);
  void AddPickedLine(const json::value& pick, int providerId, int priceSource, const std::wstring& warehouseIds);
  bool WriteOrderLines(int orderId);
  void SetSavedState(bool saved);

  PurchaseOrderEditorMode Mode() const { return mode_; }

 private:
  // Opening.
  void OpenNew();
  void OpenStored(bool editable);
  void OpenAuto(const json::value& params);
  bool LoadHeader();
  bool LoadStoredLines(const std::string& warehouseIds, bool editable);
  // Header.
  void OnAddProvider();
  void OnProviderChanged();
  void OnChooseWarehouses();
  void OnSaveWarehouseListSwitched();
  void OnEditFlags();
  void OnExportHtml();
  void OnCancel();
  void MarkChanged(bool header, bool lines);
  // Lines.
  void OnAddItems();
  void OnAddPacks();
  void OnScan();
  void OnDeleteItems();
  // A line's cell: while typed its line follows each value that passes the cell's
  // check, silently; left, the check is told and the value settled.
  bool OnCellTyped(const htmlayout::dom::element& cell);
  bool OnCellLeft(const htmlayout::dom::element& cell);
  // The message a cell's value gets, null when it passes.
  const wchar_t* CellRefusal(const htmlayout::dom::element& cell, const std::wstring& text) const;
  void RecomputeEditedLine(const htmlayout::dom::element& cell, const htmlayout::dom::element& line);
  void OnOtherFeeChanged(const htmlayout::dom::element& edit);
  void OnPriceSourceChanged();
  void OnApplyToAll();
  void OnApplySendCount();
  void OnCheckLastPrices();
  // Goods import.
  void OnImport();
  void ImportByCode(const std::string& warehouses, int provider, int source, bool check, bool refuse);
  void ImportByBarcode(const std::string& warehouses, int provider, int source, bool check, bool refuse);
  bool CodeBatchStep(PurchaseCodeImport& im);
  bool CheckProviderAndWarehouses();
  // `plan`: the bind plan of the statement the row comes from, for a statement of many lines;
  // `writtenAfter`: a field the caller writes right after (RowBindPlan::Bind).
  htmlayout::dom::element AppendLine(const char* templ, const char* key, const soci::row& row,
                                     RowBindPlan* plan = nullptr, std::string_view writtenAfter = {});
  // AppendLine's line with its cells waiting, for a plan an earlier line of the same
  // statement made: the bind's part on the line and AppendLine's attributes at once;
  // `cells` (the bind's cells, ShowPicture, what the caller writes into them) when
  // something reads them. Null without a made plan. `single`: the line as AppendLine
  // leaves it once its data-SpecID is removed.
  htmlayout::dom::element AppendWaitingLine(const char* templ, const db::RowCursor& row, RowBindPlan& plan,
                                            TemplateLines::Fill cells, bool single = false);
  static void ShowPicture(const htmlayout::dom::element& line, const soci::row& row);
  bool ShowsPictures() const { return showPictures_; }
  // The page's line template of that selector, searched for once (it stands after the
  // list, so a search per line walks every line made before it), its cells placed once.
  // Fields are found in any case, as LineCell finds them.
  const TemplateLines& LineShape(const char* templ);
  // The lines' cells placed once from the template the sheets and pickers clone.
  const TemplateLines& PlacedLines();
  void RecomputeAmount(const htmlayout::dom::element& line);
  void RaiseCount(const htmlayout::dom::element& line);
  std::vector<htmlayout::dom::element> Lines() const;
  std::vector<htmlayout::dom::element> NewLines() const;
  htmlayout::dom::element LineOfSpec(int specId) const;
  htmlayout::dom::element LineOfRecId(int specId) const;
  int PriceSource() const;
  int Provider() const;
  std::wstring WarehouseList() const;
  // The header's warehouse ids, found before any line joined: a search of the page by
  // field would make every line whose cells wait.
  htmlayout::dom::element WarehouseIds() const;
  void SetWarehouseList(const std::wstring& ids);
  // Saving.
  void OnSave();
  void SaveModified();
  void SaveNew(bool autoOrder);
  bool ReadLines(std::vector<PurchasePageLine>& lines);
  int InsertHeader(soci::session& s);
  void UpdateHeader(soci::session& s);
  void ShowStoredLines(int orderId);
  // The order's newest log line: read at opening, checked locked when it is saved.
  static long long LastLogId(soci::session& s, int orderId, bool locked);
  static bool OrderStored(int orderId);

  htmlayout::dom::element list_;
  htmlayout::dom::element header_;
  std::map<std::string, TemplateLines> templates_;
  mutable htmlayout::dom::element warehouseIds_;
  htmlayout::dom::element otherFee_;  // the header's fee, which totals read after every import
  // The totals' fields, found before an import's lines: they stand after the list, so a
  // search for one walks every line.
  htmlayout::dom::element totalFields_[3];
  std::wstring lastEditedUid_;
  int orderId_ = 0;
  long long loadedLogId_ = 0;
  int unresolvedOrder_ = 0;  // a new order whose save has an unknown outcome
  PurchaseOrderEditorMode mode_ = PurchaseOrderEditorMode::kNew;
  bool saved_ = false;
  bool showPictures_ = false;
  // A waiting line's count and amount texts, as the import worked them out.
  WaitingFigures<std::pair<std::wstring, std::wstring>> waitingShares_;
};
