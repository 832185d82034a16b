#pragma once
// "TradeCashSalesWindow": a sale over the counter in one step. Goods lines by barcode,
// picker or pack picker, prices by price type, counts, discounts and a favour shared
// over the lines, the receivable and change, then one save that records a completed
// order through SP_CASHSALES; the receipt prints through PrintSalesBill. A tab of the
// main window (订  单 > 现款销售, F7); no parameter.
//
// A line is one (goods, pack flag): an ordinary line by its SpecID, a pack line by
// the pack's GoodsID, so one pack keeps one line and its stock is read for that pack.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/basic_tools/kept_lines.h"

class CCashSalesWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCashSalesWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Above this many lines the save asks first.
  static constexpr std::size_t kLinesWithoutQuestion = 100;

  // Adds a line, or one more piece to the line already there; `id` is the SpecID of
  // ordinary goods, the GoodsID of a pack. The new or raised line; none after a
  // database failure.
  htmlayout::dom::element AddGoodsLine(bool pack, int id);
  // A sheet row's goods: the imported count on the line already there (its price,
  // discount and remark stay), else a new line with the imported values.
  void AddImportedGoodsLine(bool pack, int id, const std::wstring& price, const std::wstring& count,
                            const std::wstring& remark, const std::wstring& discount);
  // Under price type 10 the chosen customer's last prices, 0.00 without one or for a
  // pack; false when a line has no SpecID (the lines before it stay priced).
  bool ApplyLastPrices(const std::vector<htmlayout::dom::element>& lines);
  void RecalcLineTotal(const htmlayout::dom::element& line);
  void RecalcGoodsSums();
  void RecalcSaleTotals();
  void ShareFavourable();
  bool ValidateCashSale();
  void ResetCashSale();

 private:
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element FindLine(bool pack, int id);
  // How a line is told and what it adds to the goods sums (goods, discount, pieces).
  static BasicTools::KeptLines::Hooks LineHooks();
  // The sums after a change of one line's cells.
  void RecalcLineSums(const htmlayout::dom::element& line);
  void WriteGoodsSums(const BasicTools::KeptLines::Share& sums);
  void SelectOnly(const htmlayout::dom::element& line);
  void ApplyPriceType(const htmlayout::dom::element& line, int priceType);
  void FillStock(const htmlayout::dom::element& line, int warehouse);
  // The goods row read and bound into a new line with its stock; raises on a database
  // failure, none when the goods are unknown.
  htmlayout::dom::element BindNewLine(bool pack, int id);
  void SetLinePrice(const htmlayout::dom::element& line, const std::wstring& text);
  void OnBarcode();
  void OnLineEdited(const htmlayout::dom::element& cell);
  void OnPriceTypeChanged();
  void OnWarehouseChanged();
  void OnDeleteLine();
  void OnSelectGoods();
  void OnSelectGoodsFit();
  void OnCustomerPicker();
  void OnRecommenderPicker();
  void OnImportGoods();
  std::wstring ImportGoodsRow(const std::map<std::wstring, std::wstring>& row);
  void OnCheckbox(const htmlayout::dom::element& box);
  void OnInvoiceChanged();
  void OnChargeTypeChanged();
  void OnCashChanged();
  void OnSave();
  void OnPrintBill();
  // The saved sale: the form locked until 新建.
  void EnterSavedState(int tradeId);
  // Saves the sale; the TradeID, 0 after a refusal or failure (already told).
  int SaveSale();
  void Message(const std::wstring& text);

  // Where the totals are read and written: the table that holds them, so that a
  // recompute does not search the page past every goods line for each field.
  CtrlWindow Totals() const;

  // The form's fields a scan reads or writes, each found once: a look-up right after a
  // new line would walk the page again.
  struct ScanFields {
    htmlayout::dom::element barcode, lastBarcode, warehouse, priceType, goodsTotal, discount, favour, cash,
        anonymous, points, priceDis, receivable, change, shownChange;
  };
  htmlayout::dom::element Kept(htmlayout::dom::element& field, bool inTotals, const char* selector) const;

  htmlayout::dom::element goods_, totals_, lineTemplate_, countText_;
  mutable ScanFields fields_;
  // Each line's part of the goods sums, kept in the lines' order with the line of each
  // (pack, id), so that a scan or a typed cell reads its own line only.
  BasicTools::KeptLines kept_{LineHooks()};
  int customerId_ = 0;
  // The account's member rules as the window opened: another login or a changed
  // setting holds for the next window, never for what a process read first.
  int usePriceDis_ = 0, pointsToMoney_ = 0, pointsRatio_ = 100;
};
