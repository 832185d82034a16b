#pragma once
// The sheet and column choosers of the settlement imports: a workbook, one of its
// sheets and the columns of the data, handed back in the opener's value map (`path`,
// `sheet`, `postid_col` and, for freight, `postage_col` and `weight_col`). They only
// choose; the opener reads the workbook.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

// "PostageChooseExcelWindow": waybill, fee and weight columns.
class CPostageChooseExcelWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The workbook's sheet names; sets the loaded flag to the outcome.
  bool LoadSheetNames(const std::wstring& path, std::vector<std::wstring>& names);

 protected:
  // The cash-on-delivery chooser asks for the waybill column alone.
  virtual bool WithFeeColumns() const { return true; }

 private:
  void OnChooseFile();
  void OnConfirm();
  bool OnSheetChanged();

  json::value* map_ = nullptr;
  std::wstring path_;
  bool loaded_ = false;
};

// "CodChooseExcelWindow": the waybill column.
class CCodChooseExcelWindow : public CPostageChooseExcelWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  bool WithFeeColumns() const override { return false; }
};
