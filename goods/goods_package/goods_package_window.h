#pragma once
// The packaging materials family: "GoodsPackageWindow" (包装管理, a tab from 货品管理),
// its editor "GoodsNewPackageWindow" (modal; no parameter for a new material, an int*
// PackageID to modify) and "GoodsPackageBlockWindow" (the blocked materials with their
// restore, modal). At most one material in use is the default (默认使用).
#include <string>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace soci {
class session;
}

// A row of g_goods_package.
struct PackageMaterialRecord {
  int PackageID = 0;
  std::wstring PackageName;
  std::wstring Barcode;
  decimal PackageCost, Weight, Length, Width, Height;
  bool bBlockUp = false;
  bool bAutomaticUse = false;
  std::wstring Remark;
};

namespace goods_package {

// The material in use that holds the default mark, `except` left out; 0 when none.
int CurrentDefault(soci::session& s, int except);
// The material that already has the barcode (blocked ones included); 0 when none.
int BarcodeOwner(soci::session& s, const std::wstring& barcode);

}  // namespace goods_package

class CGoodsPackageWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsPackageWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnNew();
  void OnModify();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnBlocked();
  void OnCount();
  void OnExport();
  void Edit(int* packageId);

  htmlayout::dom::element list_;
};

class CGoodsNewPackageWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int packageId_ = 0;
};

class CGoodsPackageBlockWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsPackageBlockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnRestore();
  void OnExport();

  htmlayout::dom::element list_;
};
