#pragma once
// "FieldMapWindow": which workbook column holds which order field and goods field
// before an order import. Run modally by name with a FieldMapParams; on result 1
// the two out lists hold one column index per field row (-1: none).
#include "app/registry/window_classes.h"

struct FieldMapParams;

class CFieldMap : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CFieldMap() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  htmlayout::dom::element tradeList_, goodsList_;
  FieldMapParams* params_ = nullptr;
};
