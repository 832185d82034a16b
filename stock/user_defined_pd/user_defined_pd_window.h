#pragma once
// "UserDefinedPDWindow" (用户自定义盘点): the conditions of a custom stocktaking
// selection. Run modally with the address of a stocktaking::UserDefinedPdParams whose
// WarehouseID is set; 1 after 保存 with every other member written, 2 otherwise with
// the block untouched.
#include <string>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "stock/common/stocktaking.h"

class CUserDefinedPDWindow : public CBaseWindowT<stocktaking::UserDefinedPdParams> {
 public:
  static const WindowClassRegistration& Registration();
  ~CUserDefinedPDWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnParams(stocktaking::UserDefinedPdParams& params) override;
  void OnSave();
  void OnCancel();
  // "0", "-1", or the chosen option's value followed by every value under it.
  std::string TreeChoice(const char* tree) const;
};
