#pragma once
// "SellbackStockInOPWindow" (收货入库, modal, int* SellbackID): a return awaiting receipt
// is counted against its lines (scans, packs, picked goods, a registered parcel taken
// over) and received in one transaction: a type-3 stock-in, status 5, the batch of the
// warehouse, the scanned codes and the log. Result 1 after a receipt.
#include <string>

#include "aftersales/common/sellback_scan.h"
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/basic_tools/kept_lines.h"

class CSellbackStockInOPWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  CSellbackStockInOPWindow();
  ~CSellbackStockInOPWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Adds the count to the SKU's row, or appends a row for it; false when nothing was added.
  bool AddCheckCount(int specId, const decimal& count);
  // Every row's colour (and the excess sound) with every row read again.
  void UpdateRowColours();
  void ShowRowColours();

 private:
  void OnSave();
  // False with the message shown (and the save button enabled) when refused.
  bool Receive();
  void OnScan();
  void ScanSingle(int specId);
  void ScanPack(int fitId);
  void OnCopyExpected();
  void OnImportParcel();
  void OnReleaseParcel();
  void OnPackFlag();
  void OnWarehouseChanged();
  void OnWaybillKey();
  void ShowWaybillHint();
  void OnAddGoods();
  void OnDeleteGoods();
  bool OnCountKey();
  void OnClearBarcodeCount();
  void Tally(int specId, const htmlayout::dom::element& goodsRow);
  void SetCountsEditable(bool editable);
  void EnableSave();
  void FocusScan();
  void Tell(const std::wstring& text);
  bool Ask(const std::wstring& text);

  bool packFlag_ = true;
  int sellbackId_ = 0;
  htmlayout::dom::element list_;
  // Fixed when the dialog opens, as the barcode mode is.
  bool barcodeMode_ = false;
  bool missingSound_ = false;
  bool excessSound_ = false;
  htmlayout::dom::element barcodes_;
  std::wstring lastCode_;
  sellback_scan::Sound fail_{L"fail.wav"};
  // Each row's expected and received count cells: the colours follow every scan over
  // every row.
  // Each goods row with its expected and received counts, so a scan reads only the row it
  // counted; the colours and sounds go over the kept counts.
  static BasicTools::KeptLines::Hooks RowHooks();
  BasicTools::KeptLines kept_{RowHooks()};
};
