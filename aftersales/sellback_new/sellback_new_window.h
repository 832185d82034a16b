#pragma once
// "SellbackNewWindow" (新建退换): registers a return or exchange of a customer's order.
// A main-menu tab without parameter, or modally with the value map {"tradeid"}
// (SalesServiceUtils::OpenNewSellback), which fills the form from that order and
// closes the window with 1 once a return is stored. Saves in status 4 (awaiting
// review); reviews at once when the server setting asks.
#include <map>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/elements/template_lines.h"
#include "app/elements/waiting_figures.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace soci {
class row;
}

namespace ListImport {
class SheetRow;
}

namespace sellback_new {
struct FoundSpec;  // a merchant code's goods row, as the import looked it up
struct ImportCells;  // the goods row's cells an imported line fills, placed once
struct ImportSheet;  // those cells and the sheet's found codes, kept by its waiting lines

// An amount as the return stores it: its own value rounded half up to two decimals.
decimal StoredAmount(const std::wstring& text);
// The returned goods' names as the return's summary: each name and "/" while the
// text is at most 40 characters, then "..." per further line, cut at the column's
// 255 characters.
std::wstring GoodsListText(const std::vector<std::wstring>& names);
// Whether an imported line's cells wait until something reads them (the default) or
// are written as the line joins its list, for a test comparing the two.
void SetImportLinesWaitForTest(bool wait);

}  // namespace sellback_new

class CSellbackNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellbackNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  // Form and lookups.
  void FillFromOrder(int tradeId, int specId, bool bothLists);
  void ApplyOrderRow(const soci::row& r);
  void OnPickOrder();
  void OnLookupOrderNumber();
  void OnPickCustomer();
  void OnEditReasons();
  void OnApplyCustomerAddress();
  void OnOrderHistory();
  void OnNewFlag();
  void TypeChanged();
  void ProvinceChanged();
  void CityChanged();
  void SetRegions(const std::wstring& province, const std::wstring& city, const std::wstring& town);
  // Goods lists and totals.
  htmlayout::dom::element AddGoodsRow(const htmlayout::dom::element& list, int id, int tradeId, bool fit);
  void AddPickedSpecRow(const htmlayout::dom::element& list, const json::value& picked);
  void OnAddSpecs(const htmlayout::dom::element& list);
  void OnAddFits(const htmlayout::dom::element& list);
  void OnDeleteRows(const htmlayout::dom::element& list);
  void OnCopyBackGoods();
  void OnTakeOverParcel();
  void OnRowEdited(const htmlayout::dom::element& edit);
  void OnRefundEdited();
  void RecalcRowTotal(const htmlayout::dom::element& row);
  // The row total RecalcRowTotal writes for cells holding these texts.
  static decimal RowTotal(const std::wstring& count, const std::wstring& price, const std::wstring& dis);
  // What a fill of a list just emptied wrote into its rows (their totals and counts as
  // the cells show them), so the totals after it need not read every row back.
  struct FilledSums {
    htmlayout::dom::element list;
    decimal total{0}, count{0};
    std::size_t rows = 0;
  };
  void RecalcListTotal(const htmlayout::dom::element& list, const FilledSums* filled = nullptr);
  void RecalcMoneyTotals();
  void RecalcMoneyTotalsAfter(const FilledSums* filled);
  void RecalcCounts(const FilledSums* filled = nullptr);
  // The totals' fields, found once: they stand after the goods lists, so a search of the
  // page for one walks every line.
  htmlayout::dom::element TotalsField(const char* selector);
  // All of them, looked for while the lists are empty.
  void FindTotalsFields();
  std::wstring TotalsText(const char* selector, const wchar_t* def);
  void SetTotalsText(const char* selector, const std::wstring& text);
  void ResetForm();
  std::vector<htmlayout::dom::element> Rows(const htmlayout::dom::element& list) const;
  // The goods rows' template, its cells placed once (found again once it left the page).
  const TemplateLines& Lines();
  // Import.
  void OnImport(const htmlayout::dom::element& list);
  std::wstring ImportRow(const htmlayout::dom::element& list, const sellback_new::ImportSheet& sheet,
                         ListImport::SheetRow& row, FilledSums& sums);
  // Save.
  void OnSave();
  bool ValidateNewSellback();
  bool CheckLinesAndStock();
  bool CheckStockOf(const std::wstring& listName, int specId, const decimal& count);
  bool InsertSellbackLines(int sellbackId, bool exchange, std::wstring& goodsList);
  void LockAfterSave();
  void AfterStored(int sellbackId, int sellbackType, int outerWarehouseId, bool readBack);
  void EnableSave();

  htmlayout::dom::element back_;
  htmlayout::dom::element send_;
  bool openedForOrder_ = false;
  int prebackRegisteId_ = 0;
  TemplateLines lines_;
  std::map<std::string, htmlayout::dom::element> totalsFields_;
  // What the import wrote into its waiting lines.
  struct WrittenSums {
    decimal total{0}, count{0};
  };
  WaitingFigures<WrittenSums> written_;
  // A line's total or count as its cells show it; a line whose cells still wait gives
  // what the import wrote into them, without making them.
  decimal LineFigure(const htmlayout::dom::element& row, decimal WrittenSums::*figure, const wchar_t* field);
};
