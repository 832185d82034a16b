#pragma once
// "TradeManualWindow": one sales order typed in by hand: shop, warehouse, salesman,
// type and time; the customer and the receiver's address; the goods lines with
// their prices, discounts and amounts; postage and settlement. A tab of the main
// window (订  单 > 手工新建) without a parameter, or run modally with the address of a
// json map {type, customerid, tradeid}: type 0 starts for a customer, any other
// integer copies the order `tradeid`. Nothing is written until the order is saved.
//
// A line is one (SpecID, pack flag); a pack line carries the pack's GoodsID as its
// SpecID. The files: trade_manual_window.cpp (form, customer, address),
// trade_manual_lines.cpp (adding and merging lines, prices), trade_manual_amounts.cpp
// (line and order arithmetic, sharing, postage, reset), trade_manual_import.cpp (lines
// from a sheet), trade_manual_save.cpp (checks and saving); trade_manual_goods_texts.h
// holds what the pick and the sheet share to bind many new lines at once.
#include <map>
#include <string>
#include <vector>

#include "app/elements/waiting_figures.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "orders/common/order_customer_save.h"
#include "platform/htmlayout/value.h"

namespace trade_manual {
struct ManualLineLayout;
}
namespace ListImport {
class SheetRow;
struct SheetRows;
}

class CTradeManualWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeManualWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Form and customer.
  void BindCustomerInfo(int customerId);
  void FillRegionSelects(const std::wstring& province, const std::wstring& city, const std::wstring& town);
  void LoadOrderIntoForm(int tradeId);
  void LookupCustomerByNickname();
  // False when the nickname names another customer: the form is reloaded for him.
  bool CheckNicknameCustomer();

  // Goods lines.
  void RecalcGoodsLine(const htmlayout::dom::element& line);
  // The same for a line just made from the layout's template.
  void RecalcMadeLine(const htmlayout::dom::element& line, const trade_manual::ManualLineLayout& layout);
  // The same for a made line whose count, price and discount cells were just given these
  // texts, which they give back as written: nothing is read from the line.
  void RecalcMadeLine(const htmlayout::dom::element& line, const trade_manual::ManualLineLayout& layout,
                      const std::wstring& count, const std::wstring& price, const std::wstring& rate);
  void RecalcOrderAmounts();
  // The line added or raised; none when nothing was added.
  htmlayout::dom::element AddGoodsLineById(int id, bool pack);
  void PutGoodsLineFromRow(const json::value& row);
  void MergePickedSpecs(const std::vector<json::value>& picked);
  bool ApplyLastPrices(std::vector<htmlayout::dom::element> lines);
  bool ApplyLastPricesToAll();
  void ResetForm();

  // Goods import: one sheet row; empty text when taken, else its line of the report.
  std::wstring ImportGoodsRow(const ListImport::SheetRow& row);
  // All rows of a sheet, their codes, goods and stock read in a few statements; the
  // same texts in row order as ImportGoodsRow row after row.
  std::vector<std::wstring> ImportGoodsRows(const ListImport::SheetRows& rows);
  void AddImportedGoodsLine(int id, bool pack, const std::wstring& price, const std::wstring& count,
                            const std::wstring& remark, const std::wstring& rate);

  // Save: false after the refusal or a No was shown.
  bool CheckManualOrderForm();
  // Inside the order's transaction; false after the refusal was shown.
  bool InsertManualOrderGoods(int tradeId, bool preOrder);

  int customerId() const { return customerId_; }
  bool closeAfterSave() const { return closeAfterSave_; }

 private:
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element FindLine(const wchar_t* kind, int id) const;
  // A copy of the line template (`templ` when found already), at the end of the table
  // unless the caller appends it itself.
  htmlayout::dom::element NewLineFromTemplate(htmlayout::dom::element templ = {}, bool append = true);
  void ShowLine(const htmlayout::dom::element& line);
  // A goods row (a value map by upper-cased column) into a line's cells and data
  // attributes; with `pickedFollow` the cells a picked row fills are left alone.
  void BindLineRow(const htmlayout::dom::element& line, const json::value& row, bool pickedFollow = false);
  decimal LinePriceByType(const htmlayout::dom::element& line, int priceType) const;
  void Message(const std::wstring& text);
  bool Ask(const std::wstring& question);
  // Reads province, city and town of the statement's one row and fills the selects.
  void FillRegionsFrom(const char* sql, int id, bool setAlias);
  void ClearCustomerEdits();

  void OnWarehouseChanged();
  void OnSelectCustomer();
  void OnSelectTrade();
  void OnTradeHistory();
  void OnSelectGoods();
  void OnSelectGoodsFit();
  void OnDeleteGoods();
  void OnImportGoods();
  struct ImportBatch;
  void ReadImportAhead(const ListImport::SheetRows& rows, ImportBatch& batch);
  htmlayout::dom::element ImportedLine(bool pack, int id) const;
  // A line of a SKU read ahead, its cells waiting after the import's first; false when
  // the line is to be made as a single row's is.
  bool AddAheadGoodsLine(int id, bool pack, const std::wstring& price, const std::wstring& count,
                         const std::wstring& remark, const std::wstring& rate);
  void OnFlagManager();
  void OnBarcode();
  void OnSave(const htmlayout::dom::element& button);
  // False after a refusal was shown (rolled back); database errors reach the caller.
  bool SaveOrderInTransaction(bool preOrder, const order_customer::Region& region, int& tradeId);
  void RunGoodsSummary(int tradeId);
  void OnNew();
  void OnApplyToAll();
  void OnCellEdited(const htmlayout::dom::element& cell);
  void OnDiscountedPriceEdited(const htmlayout::dom::element& cell);
  void OnAmountEdited(const htmlayout::dom::element& edit);
  void OnInvoiceSwitch();
  void OnProvinceChanged();
  void OnCityChanged();
  void OnPriceTypeChanged();
  void OnShareFavourable();
  void OnCalcPostage();

  htmlayout::dom::element goodsTable_;
  // The order's total fields, kept once found: a look-up right after a change walks the
  // whole page, hundreds of lines included. Found again should one leave the page.
  struct AmountFields {
    htmlayout::dom::element goods, favourable, count, all, postage;
  };
  AmountFields amountFields_;
  std::string lineTemplate_ = "table.temp>tr";
  int customerId_ = 0;
  bool closeAfterSave_ = false;
  unsigned lastEditedCell_ = 0;  // UID of the last edited line cell; 0 none
  ImportBatch* importBatch_ = nullptr;  // while a sheet's rows are taken
  // What an import gave each line whose cells still wait, by the line's UID: the order's
  // totals take it rather than make the line to read it back.
  struct GivenAmounts {
    decimal count, goods, total;
  };
  WaitingFigures<GivenAmounts> waitingAmounts_;
};

namespace trade_manual {

// The goods-row statement of the lines (one row per SKU) for the given SKU ids.
std::string GoodsBySpecIdsSql(const std::vector<int>& specIds);

// The money rules of the manual order's lines, on decimals only.
struct LoadedLine {
  decimal sellTotal, sellDis, priceDis;
};
// A stored goods line (price, count, discount money) back into the form's figures;
// a price of 0 gives the rate 0 and a count of 0 the price itself.
LoadedLine LineFromStored(const decimal& price, const decimal& count, const decimal& discountMoney);

struct ShareInput {
  decimal count, price;
};
struct ShareOutput {
  std::wstring sellDis, priceDis, sellTotal;  // texts as the form shows them
};
// Spreads `favourable` over the lines at one rate; the line totals then add up to
// received - postage exactly, the rest on the last line with goods money. Empty when there is nothing
// to share; `refusal` names why it cannot be shared.
std::vector<ShareOutput> ShareDiscount(const std::vector<ShareInput>& lines, const decimal& favourable,
                                       const decimal& received, const decimal& postage, std::wstring& refusal);

}  // namespace trade_manual
