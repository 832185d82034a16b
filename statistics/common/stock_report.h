#pragma once
// What the stock and purchase reports share: the class, brand, goods and supplier
// pickers, checked dates, the cause pattern, the export texts of document types and
// purchase states, and one filtered totals row; then the stock ledgers and summaries
// (入库/出库明细账, 入库/出库汇总账) as one window whose kind is a row of a table.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"

namespace sta_stock {

// The chosen node of a class or brand drop-down and every node beneath it, read from
// the tree statement (id, father, name); nothing for "全部" (below 1).
std::vector<int> TreeChoiceIds(int value, const char* treeKey);
// Fills the class and brand trees and, with a key, the causes of the type drop-down;
// a failed read is told.
void FillTrees(const CBaseWindow* w, const char* typeSelector = nullptr, const char* causeKey = nullptr);
// A class or brand drop-down changed: its node and sub-nodes kept in `ids` (none for
// "全部"); true (handled) when a node is chosen. A failed read is told and keeps none.
bool OnTreeChoice(const CBaseWindow* w, const htmlayout::dom::element& dropdown, const char* treeKey,
                  std::vector<int>& ids);
// "YYYY-MM-DD HH:MM:SS" of a date and a time control; nothing when either is no valid
// value. An empty time is `dflt`.
std::optional<std::string> ControlDateTime(const CBaseWindow* w, const char* date, const char* time,
                                           const wchar_t* dflt);
// The LIKE pattern of a chosen cause: its text anywhere. The cause's own "%" and "_"
// stay wildcards; a backslash is doubled, the server's LIKE taking it as its escape.
std::string CausePattern(const std::wstring& cause);
// Export texts of a document type ("订单出库", "维修入库"); other codes as stored.
std::wstring TypeExportText(const std::wstring& stored, bool stockout);
// The purchase state text the list shows, for the export; unknown codes as stored.
std::wstring PurchaseStateText(const std::wstring& stored);

// The goods button: clears a chosen goods (the id -1), else picks one and shows its
// number (its name when the number is empty) in `#edt_goodsno`.
void PickGoods(CBaseWindow* w, int& goodsId);
// The supplier button: clears a chosen supplier, else runs ProviderWindow and shows
// the chosen supplier's name in `#suppliername`. Class and brand are left alone.
void PickSupplier(CBaseWindow* w, int& supplierId);

// Exports the report list with the window as owner, each cell through `convert` when
// given; a failure is told.
void ExportReport(const CBaseWindow* w, const htmlayout::dom::element& list,
                  const std::function<std::wstring(const std::wstring&, const std::wstring&)>& convert = {});
// A guarded sum's text: four decimals, empty when the server left it out.
std::string MoneyText(const std::optional<decimal>& d);

// One stock report: which lines, which controls, which totals and drill-down.
struct Kind {
  bool stockout;
  bool collect;           // per SKU over checked documents, else one row per line
  const char* list;       // the report list
  const char* statement;  // its catalog key
  const char* typeSelector;
  bool supplier;          // #suppliername with its picker
  bool createTime;        // the creation-time range
  bool specBarcode;       // #edt_specbarcode
  bool totals;            // #goods_spec_counts and #total_price_cost
  const char* totalsSql;  // with the filter marker
  const char* drill;      // the window a double click runs
};
extern const Kind kStockInDetail, kStockOutDetail, kStockInCollect, kStockOutCollect;

}  // namespace sta_stock

// The goods, supplier, class and brand choices every stock and purchase report keeps;
// class and brand take effect at the next search.
class CStockFilterWindow : public CEmbeddedWindow {
 protected:
  void OnGoods();
  void OnSupplier();
  bool OnClass(const htmlayout::dom::element& he, void* params);
  bool OnBrand(const htmlayout::dom::element& he, void* params);
  void ClearChoices();

  int goodsId_ = -1;
  int supplierId_ = -1;
  std::vector<int> classes_, brands_;
};

class CStockReportWindow : public CStockFilterWindow {
 public:
  ~CStockReportWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The filter bar as bound conditions; nothing when a date or time is no valid value.
  std::optional<db::SqlFilter> ReadFilter() const;
  // A range of the bar whose begin lies after its end (it would list nothing, silently).
  bool ReversedRange() const;
  // The last search's or show-all's conditions, the ones the totals and drill-down use.
  const db::SqlFilter& LastFilter() const { return filter_; }

 protected:
  explicit CStockReportWindow(const sta_stock::Kind& kind) : kind_(kind) {}

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const db::SqlFilter& f);
  void RefreshTotals();

  const sta_stock::Kind& kind_;
  htmlayout::dom::element list_;
  db::SqlFilter filter_;
};
