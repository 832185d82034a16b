#pragma once
// "AutoPreTradeDetailWindow": one pre-order rule, a goods keyword (ListNO 0), a stock
// threshold (1-4) or a SKU keyword (5). Parameter: int* RecID, none for a new
// rule. Returns 1 when a rule was added or saved.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CAutoPreTradeDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void Insert(int listNo, const std::wstring& value);
  void Update(int listNo, const std::wstring& value);
  static bool StoredRule(int listNo, const std::wstring& value, int recId);

  int recId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored rule as the form shows it
};
