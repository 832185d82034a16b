#pragma once
// "PurchaseCheckSNWindow" (SN码到库验货, a tab from 采  购 > SN码到库验货, no
// parameter): receives one purchase order piece by piece, each piece by its SN code
// scanned under the goods chosen before, and saves one arrival order registered by
// those codes; afterwards it shows what the order received until 继续验货.
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "services/shipping_desk/desk_sounds.h"

class CPurchaseCheckSNWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  CPurchaseCheckSNWindow();
  ~CPurchaseCheckSNWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void ToggleSaveMode();
  // True (its message shown) when the save must stop for changed or unreadable counts.
  bool RefreshOnwayCounts();
  static void ColourGoodsRow(const htmlayout::dom::element& row);
  void RecalcTotal();

  int currentSpecId() const { return currentSpecId_; }

 private:
  void TakeInOrder();
  bool ChooseGoodsRow(const htmlayout::dom::element& he, void* params);
  bool OnSnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void ScanCode();
  void ClearSnCodes();
  void DeleteSnCodes();
  void AddNote();
  void ModifyNote();
  void SaveSnCheck();

  std::vector<htmlayout::dom::element> GoodsRows() const;
  htmlayout::dom::element GoodsRowOf(int specId);
  // Whether the chosen goods' code was scanned already, from the codes kept with the
  // code list (read again when its rows are not the ones kept).
  bool ScannedBefore(const std::wstring& code);
  // The goods chosen by its row: the scans that follow are its SN codes.
  void Choose(const htmlayout::dom::element& row);
  void AppendSnRow(const std::wstring& code);
  void FocusScan() const;
  void ResetScan() const;
  void Play(bool success, bool prompts) const;
  bool NoPrices() const;

  htmlayout::dom::element goods_;
  htmlayout::dom::element checked_;
  htmlayout::dom::element notes_;
  htmlayout::dom::element snList_;
  // The desk's fields, found once: a scan reads and writes them on every code.
  htmlayout::dom::element scanField_, alarmBox_, codeKind_, totalText_, specBarcodeText_, snTemplate_;
  // Goods rows by SpecID (the first of each, checked on use), and the scanned codes.
  std::unordered_map<int, htmlayout::dom::element> goodsRowOf_;
  std::set<std::pair<int, std::wstring>> scannedCodes_;
  unsigned codeRowsKept_ = 0;
  int purchaseOrderId_ = 0;
  int purchaseOrderState_ = 0;
  bool savedMode_ = false;
  bool noExcessAllowed_ = false;
  int currentSpecId_ = 0;
  ShippingDesk::DeskSound success_{L"success.wav"};
  ShippingDesk::DeskSound fail_{L"fail.wav"};
};
