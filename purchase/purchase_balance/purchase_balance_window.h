#pragma once
// "PurchaseBalanceWindow" (到货单结算, a tab from 采 购 > 到货单结算): settles goods with a
// provider in money, either one arrival awaiting settlement taken over from the
// arrival picker and locked, or goods lines built by hand (picker, packs, scans,
// sheet) taken into stock and paid in one go. No parameter, nothing returned.
#include <map>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "platform/htmlayout/value.h"
#include "purchase/purchase_balance/purchase_balance_save.h"
#include "services/basic_tools/row_cells.h"

class CPurchaseBalanceWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseBalanceWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void RecalcArrivalTotals();
  void RecalcFreeTotals();
  void SetSavedState(bool saved);
  // Adds the SKU of a picker row ({SpecID, GoodsID, Number, SellDis, Remark, Price}) or
  // updates its line (the count replaced).
  void AddOrUpdateLine(const json::value& specInfo);
  void RepriceForProvider(int providerId);
  // One sheet row as a line: the empty text, or the refused row ("***" cells).
  std::wstring ImportLine(const std::map<std::wstring, std::wstring>& row, int providerId);

 private:
  // Header, modes and money (purchase_balance_window.cpp).
  void OnGetOrder();
  void OnFeeChanged();
  bool OnCashChanged();
  bool ShowPrepay(int providerId);
  void HidePrepayOrShow(int providerId);
  bool OnPrepaySwitch(const htmlayout::dom::element& he, void* params);
  bool OnProviderChanged(const htmlayout::dom::element& he, void* params);
  void OnAddWare();
  void OnAddProvider();
  void OnAddFlag();
  void OnNewNote();
  void OnChangeNote();
  void OnProviderPrepayDetail();
  void OnOrderPrepayDetail();
  void WriteMoneyTotals(const purchase_balance::BalanceTotals& t);
  decimal FieldValue(const char* selector) const;
  // Lines (purchase_balance_lines.cpp).
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element LineOf(int specId) const;
  void ChooseOnly(const htmlayout::dom::element& line);
  void RecomputeAmount(const htmlayout::dom::element& line);
  void AddOnePiece(const htmlayout::dom::element& line);
  void OnPickSpecs();
  void OnPickPacks();
  void OnScan();
  bool OnCellChanged(const htmlayout::dom::element& he, void* params);
  void OnApplyToAll();
  bool OnDelete(const htmlayout::dom::element& he, void* params);
  bool OnPriceSource(const htmlayout::dom::element& he, void* params);
  void OnImport();
  int PackSpec(int goodsId);
  // The save (purchase_balance_window_save.cpp).
  void OnSave();
  purchase_balance::BalanceHeader ReadHeader() const;
  std::vector<purchase_balance::BalanceLine> ReadLines(const std::vector<htmlayout::dom::element>& rows) const;
  void SaveArrival(const purchase_balance::BalanceHeader& h);
  void SaveFree(const purchase_balance::BalanceHeader& h);
  // `told` goes before the success message (a save read back after a lost reply).
  void SavedWith(int stockinId, const wchar_t* told = L"");

  htmlayout::dom::element stockins_, lines_, notes_;
  BasicTools::RowCells lineCells_;  // each free line's price, discount and count cells
  unsigned lastEditedCell_ = 0;
  int purchaseOrderId_ = 0;
  int arrivalOrderId_ = 0;
  bool saved_ = false;
  int autoEmpty_ = 0;
  int arrivalProviderId_ = 0;
};

namespace purchase_balance {
// A cell's or field's text as a decimal; empty or no number counts 0.
decimal DecimalOf(const std::wstring& text);
}  // namespace purchase_balance
