#pragma once
// "GoodsStockWindow": the goods archive (货品档案), opened in a tab from the main menu.
// The active ordinary goods page by page with searches, filters and the class and
// brand trees; the clicked goods' fields, picture and edit log; new, modify, delete,
// convert to a pack, stop, the batch look-ups and the export; flags, the batch dialogs,
// providers, designated logistics and barcodes from merchant codes. It takes no
// parameter and returns nothing.
#include <string>

#include "app/base/embedded_window.h"
#include "db/sql/guarded_run.h"
#include "app/registry/window_classes.h"

namespace goods_stock {
struct ListBind;
}

class CGoodsStockWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsStockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const goods_stock::ListBind& bind);
  void Bind(const char* key);
  void Refresh();
  void Say(const std::wstring& text);
  bool Ask(const std::wstring& text);
  void SayError(const std::exception& e);
  // The first cell of the statement (integers only in it); -1 without a row. Raises.
  static long long StoredCount(const std::string& sql);
  // Tells a guarded change's outcome; true when it is stored or may be (the list is
  // read again then).
  bool Told(const db::GuardedResult& r, const wchar_t* notSaved, const wchar_t* failed);

  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnContextMenu(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnSearchMode();
  void OnFlagFilter();
  void OnWarehouseFilter();
  void OnProviderFilter();
  void OnLogisticFilter();
  bool OnClassTree(const htmlayout::dom::element& tree, void* params);
  bool OnBrandTree(const htmlayout::dom::element& tree, void* params);
  void OnMenuSelect();
  void OnMenuRefresh();
  void OnMenuAll();
  void OnNewGoods();
  void OnModifyGoods();
  void OnDeleteGoods();
  void OnConvertToPack();
  void OnStopGoods();
  void OnBlockedGoods();
  void OnRename();
  void OnBrands();
  void OnClasses();
  void RunTreeBatch(const char* window, const char* tree);
  void OnAddWarehouses();
  void OnAddProviders();
  void OnRemoveProviders();
  bool OnDesignateLogistic(const htmlayout::dom::element& item, void* params);
  void FillLogisticMenus();
  void OnBarcodesFromMerchantCodes();
  void OnSetFlag();
  void OnExport();
  void OnBatchGoodsNo();
  void OnBatchSpecBarcode();
  void OnFlagManager();
  // Outer systems and imports (goods_archive_outer.cpp).
  void OnSyncToOuter();
  void OnUploadToJdWarehouses();
  void OnUpdateInJdWarehouses();
  void OnImportShippingWarehouses();
  void OnImportProvinceWarehouses();

  void ShowGoods(int goodsId, const htmlayout::dom::element& row);
  void ShowPicture(int goodsId);

  htmlayout::dom::element list_;
  // The row the context menu was opened on (its 选择 ticks it).
  htmlayout::dom::element menuRow_;
  // The batch lists as the user last confirmed them.
  std::wstring goodsNoList_, specBarcodeList_;
};
