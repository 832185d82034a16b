#pragma once
// "GoodsSpecWindow": the SKU list (单品列表), opened in a tab from the main menu. Every
// active SKU with its goods, class, brand and providers: searches, class, brand and
// shop trees, the filter panel, batch look-ups by goods number or merchant code, the
// SKU editor, the blocked SKUs, exports, the SKU and picture imports and stopping
// SKUs. It takes no parameter and returns nothing.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CGoodsSpecWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSpecWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, const json::value& value = json::value());
  void Refresh();
  void Say(const std::wstring& text);
  bool Ask(const std::wstring& text);

  bool OnClassTree(const htmlayout::dom::element& tree, void* params);
  bool OnBrandTree(const htmlayout::dom::element& tree, void* params);
  bool OnShopTree(const htmlayout::dom::element& tree, void* params);
  bool OnScreenClass(const htmlayout::dom::element& tree, void* params);
  bool OnScreenBrand(const htmlayout::dom::element& tree, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnShowAll();
  void OnBlocked();
  void OnExport();
  void OnImportOuterCodes();
  void OnImportSalesGrades();
  void OnImportNew();
  void OnImportUpdate();
  void OnImportPictures();
  void OnExportPictures();
  void OnExportPicturesOfPage();
  void OnScreen();
  void OnScreenReset();
  void OnBatchGoodsNo();
  void OnBatchSpecBarcode();
  void OnStop();

  htmlayout::dom::element list_;
  // Conditions of the filter panel's class and brand trees, written from option ids.
  std::string screenClass_, screenBrand_;
  // The batch lists as the user last confirmed them.
  std::wstring goodsNoList_, specBarcodeList_;
};
