#pragma once
// "StockPdImportWindow" (盘点导入, a tab from 库 存 > 货品盘点): counted quantities of one
// warehouse from a sheet file or counting sheets, corrected in the list and saved as a
// new stocktaking sheet whose counts are entered at once. No parameter, no result.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockPdImportWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockPdImportWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A counted (SKU, position) pair on its way into the list.
  struct Record {
    int SpecID = 0;
    int PositionsID = 0;
    std::wstring SpecBarcode, Barcode, GoodsNO, GoodsName, SpecCode, SpecName, PositionsName;
    std::wstring StockOld, StockPd, Remark;
  };

 private:
  void OnWarehouseChange();
  void OnImport();
  void OnReferCountSheets();
  void OnKeepListChanged();
  void OnSave();

  // The sheet file by merchant code or by barcode (stock_pd_import_excel.cpp).
  void ImportByCode(int warehouse);
  void ImportByBarcode(int warehouse);

  bool KeepList() const;
  // Without the keep-list option the list is emptied first, after asking when it holds
  // rows; false when the user keeps it and the source is not read.
  bool MakeRoom();
  bool AskAndClear();
  std::vector<htmlayout::dom::element> Rows() const;
  // The merge rule: with the keep-list option a pair already listed adds the whole part
  // of the count to its row; anything else appends a row. Returns the row.
  htmlayout::dom::element Merge(const Record& r, bool showStock);

  htmlayout::dom::element list_;
  bool fileStock_ = false;  // the barcode import read a 系统库存 value
};

namespace stock_pd_import {
// The whole part of a count text as the merge adds it: "2.5" -> 2, "" -> 0.
long long WholePart(const std::wstring& count);
}  // namespace stock_pd_import
