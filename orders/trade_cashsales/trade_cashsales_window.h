#pragma once
// "TradeCashSalesWindow": a sale over the counter in one step. Goods lines by barcode,
// picker or pack picker, prices by price type, counts, discounts and a favour shared
// over the lines, the receivable and change, then one save that records a completed
// order through SP_CASHSALES; the receipt prints through PrintSalesBill. A tab of the
// main window (订  单 > 现款销售, F7); no parameter.
//
// A line is one (goods, pack flag): an ordinary line by its SpecID, a pack line by
// the pack's GoodsID, so one pack keeps one line and its stock is read for that pack.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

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
  void RecalcLineTotal(const htmlayout::dom::element& line);
  void RecalcGoodsSums();
  void RecalcSaleTotals();
  void ShareFavourable();
  bool ValidateCashSale();
  void ResetCashSale();

 private:
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element FindLine(bool pack, int id) const;
  void SelectOnly(const htmlayout::dom::element& line);
  void ApplyPriceType(const htmlayout::dom::element& line, int priceType);
  void FillStock(const htmlayout::dom::element& line, int warehouse);
  void OnBarcode();
  void OnLineEdited(const htmlayout::dom::element& cell);
  void OnPriceTypeChanged();
  void OnWarehouseChanged();
  void OnDeleteLine();
  void OnSelectGoods();
  void OnSelectGoodsFit();
  void OnCustomerPicker();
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

  htmlayout::dom::element goods_;
  int customerId_ = 0;
};
