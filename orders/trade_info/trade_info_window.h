#pragma once
// "TradeInfoModifyWindow": one pre-order or awaiting-review order changed in a modal
// dialog (receiver, logistics, warehouse, remarks, amounts, goods lines) and stored,
// or stored and reviewed. Run with the address of a TradeInfoModifyParam; the result
// is 1 when this window stored or reviewed the order, 2 otherwise.
#include <map>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "platform/htmlayout/value.h"

namespace soci {
class row;
}

class CTradeInfoModifyWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeInfoModifyWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // ---- goods lines ----
  // Each adds or raises one line; false when the add failed (nothing more is done).
  bool AddPickedSpec(const json::value& specInfoRow);
  bool AddSpecLine(int specId);
  bool AddPackLine(int packGoodsId);

  // ---- money ----
  void RecalcLine(const htmlayout::dom::element& row);
  void RecalcGoodsTotal();
  void RecalcFavourable();
  void RecalcFavourableIfEditable();
  void RefreshSums(bool refreshReceived);

  // ---- save ----
  void SnapshotOriginals();
  bool BuildChangeLog(std::wstring* log, std::wstring* recIdStr);

 private:
  // ---- loading and order fields ----
  void Load(int tradeFrom);
  void CheckCountRight();
  void LoadRegions();
  void LoadSpecDropdowns();
  void FillSpecDropdown(const htmlayout::dom::element& row, const std::vector<json::value>& specs);
  std::vector<json::value> ReadGoodsSpecs(int goodsId);
  void OnProvinceChanged();
  void OnCityChanged();
  void OnLogisticChanged();
  void OnChargeTypeChanged();
  void OnWarehouseChanged();
  void OnShowPicturesChanged();
  void OnCancel();
  void OnLineRemarkEdited();
  void LoadRowPicture(const htmlayout::dom::element& row);

  // ---- money handlers ----
  void OnAmountEdited(const htmlayout::dom::element& cell);
  void OnDiscountedPriceEdited(const htmlayout::dom::element& cell);
  void OnPostageEdited();
  void OnApplyAll();
  void OnShareFavourable();

  // ---- save ----
  void OnSave(const htmlayout::dom::element& button);
  void ReviewUnchanged();
  // The guarded part of a save with changes: store, then review, waybills and the
  // phone log. Closes the window or leaves it open with the buttons enabled.
  void StoreChanges(bool review, const std::vector<std::wstring>& args, const std::wstring& newTel);
  void EnableSaveButtons(bool on);
  bool IsEWaybill();

  // ---- goods handlers ----
  void OnSelectGoods();
  void OnSelectGoodsFit();
  void OnAddByCode();
  void OnDeleteGoods();
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSpecChanged(const htmlayout::dom::element& dropdown);
  void OnAddModeChanged();
  void OnLackServiceCase();
  // A copy of the template appended and filled from the row (cell transforms and
  // data columns of `key`); rec_id from the first column.
  htmlayout::dom::element AppendBoundRow(const htmlayout::dom::element& templ, const soci::row& r, const char* key,
                                         std::vector<std::string>& fields);
  // A new row filled from the first row of `sql` with the values; null when none.
  htmlayout::dom::element AppendGoodsRow(const std::string& sql, const std::vector<json::value>& values);
  htmlayout::dom::element FindLineBySpec(int specId);
  void RaiseLineByOne(const htmlayout::dom::element& row);
  // Totals, sums and the list's `changed` mark after lines were added or removed.
  void GoodsChangedEnding();

  std::vector<htmlayout::dom::element> GoodsRows() const;
  htmlayout::dom::element TemplateFor(bool fullRow) const;

  int TradeID = 0;
  htmlayout::dom::element tradeInfo_;
  htmlayout::dom::element goodsList_;
  std::vector<std::map<std::wstring, std::wstring>> GoodsSnapshot;
  int OrigLogisticID = 0;
  int OrigChargeType = 0;
  unsigned LastEditedCell = 0;
  int TradeFrom = 0;
  int WarehouseType = 0;
  int bManualLogisticsNo = 0;
  decimal OrigGoodsTotal;
  bool bAddToCount = false;
  std::wstring RealTel;
  int bMayEditCount = 1;
  // LastModifyTime as read when the order was loaded, compared at the save.
  std::string loadedModifyTime_;
  std::wstring tradeNo_;
};

// The settings the window reads once per process start afresh (tests).
void ResetTradeInfoSettingsForTest();
