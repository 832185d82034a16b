#pragma once
// "PurchaseCheckBatchWindow" (批量到库验货, a tab from 采  购 > 批量到库验货): counts
// the goods arriving for several open purchase orders of one provider, spreads each
// SKU's count over the orders (oldest review first, the excess to the last order
// holding it) and saves one arrival order per order that received goods.
#include <map>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "purchase/purchase_check_batch/batch_allocation.h"
#include "services/shipping_desk/desk_sounds.h"

class CPurchaseCheckBatchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseCheckBatchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void RecalcTotals();
  // With `reallocate` every goods row's count is spread again first.
  void RecolourLists(bool reallocate);
  void ShowOrderDetail();
  void ApplyRowRemarks();
  void ToggleSaveMode();

  const purchase_check_batch::OrderLines& orderLines() const { return orderLines_; }

 private:
  void ReferenceOrders();
  // The referenced orders, their goods and warehouses on the page.
  void FillLists();
  // Reads every referenced order's lines.
  void LoadOrderLines();
  void AllocateSpec(int specId, const decimal& count);
  void SetAllToExpected();
  void ScanCode();
  void AddOnePiece(const htmlayout::dom::element& row);
  bool OnCountFieldLeft(const htmlayout::dom::element& he, void* params);
  bool OnOrderRowClick(const htmlayout::dom::element& he, void* params);
  void SearchNextByName();
  void ReferenceCountingOrders();
  void SaveBatchCheck();
  // After the server's on-way counts differ from the loaded ones.
  void ReloadAfterChange();

  std::vector<htmlayout::dom::element> GoodsRows() const;
  std::vector<htmlayout::dom::element> OrderRows() const;
  std::vector<int> DisplayedOrders() const;
  htmlayout::dom::element GoodsRow(int specId) const;
  void Refuse(const std::wstring& text);
  void PlayFail(bool always = false) const;
  void PlaySuccess() const;

  htmlayout::dom::element goods_;
  htmlayout::dom::element orders_;
  htmlayout::dom::element currentOrderRow_;
  std::vector<int> orderIds_;
  bool readyToSave_ = true;
  bool noExcessAllowed_ = false;
  purchase_check_batch::OrderLines orderLines_;
  purchase_check_batch::SpecOrders specOrders_;
  std::map<int, decimal> specTotals_;
  ShippingDesk::DeskSound success_{L"success.wav"};
  ShippingDesk::DeskSound fail_{L"fail.wav"};
};
