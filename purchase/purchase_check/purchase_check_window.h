#pragma once
// "PurchaseCheckWindow" (到库验货, a tab from 采  购 > 到库验货, no parameter): counts
// the goods that arrive for one open purchase order (scans, typed counts, the
// expected counts, the SKU picker, counting sheets) and saves them as an arrival order
// awaiting review; afterwards it shows what the order received until 继续验货.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/purchase_utils/arrival_create.h"
#include "services/shipping_desk/desk_sounds.h"

class CPurchaseCheckWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  CPurchaseCheckWindow();
  ~CPurchaseCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Applies the checked-mode flag to the page.
  void SwitchMode();
  // Loads the server's on-way counts into the shown expected counts; true (with the
  // message shown) when any changed or they could not be read: the save must stop.
  bool ReloadOnwayCounts();
  void UpdateTotalCount();
  // Puts one SKU with a count and a remark into the goods table (the count replaces
  // one already there); false when the SKU could not be found.
  bool AddGoodsLine(int specId, const decimal& count, const std::wstring& remark);

  // Shared with the SN check, whose notes and expected counts work the same way.
  // A note of the order taken in (refused before one is); the purchase log gets its line.
  static void AddNote(win::HWND owner, int orderId, const htmlayout::dom::element& notes);
  // The first checked note, changed only by its creator.
  static void ModifyNote(win::HWND owner, const htmlayout::dom::element& notes);
  // The server's on-way counts into the goods rows' expected counts, written with
  // `decimals` (whole numbers with sys_IntGoodsCount); true, with the message shown,
  // when any changed or they could not be read.
  static bool ReloadOnwayCounts(win::HWND owner, const htmlayout::dom::element& goods, int orderId, int decimals);

 private:
  // Choosing the order and taking counts in.
  void OnGetOrder();
  void OnTakeExpectedCounts();
  void OnScan();
  void OnAddBySkuPicker();
  void OnLoadCountingSheets();
  void OnDelete();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  bool OnCountLeft(const htmlayout::dom::element& he, void* params);
  void OnClearBarcodeCount();
  void OnNewNote();
  void OnChangeNote();
  // Saving.
  void OnSave();
  bool CollectRows(PurchaseUtils::ArrivalFromCounts& in);

  // Helpers over the goods table.
  std::vector<htmlayout::dom::element> Rows() const;
  htmlayout::dom::element RowOf(int specId) const;
  htmlayout::dom::element AppendNewRow(int specId, bool priced);
  void ChooseOnly(const htmlayout::dom::element& row) const;
  void FocusScan() const;
  void PlaySuccess() const;
  void PlayFail(bool always = false) const;
  void Tally(int specId, const std::wstring& barcode);

  htmlayout::dom::element goods_;
  htmlayout::dom::element checked_;
  htmlayout::dom::element notes_;
  htmlayout::dom::element barcodes_;
  int orderId_ = 0;
  int orderState_ = 0;
  int providerId_ = 0;
  bool checkedMode_ = false;
  bool barcodeStats_ = false;
  bool arrivalLimit_ = false;
  ShippingDesk::DeskSound success_{L"success.wav"};
  ShippingDesk::DeskSound fail_{L"fail.wav"};
};
