#pragma once
// "PurchaseAutoOrderWindow" (智能采购单, a tab opened by the condition dialog): what to
// buy of each SKU under the stored "purchase_condition", by days of sales or by
// shortage and alarm stock, narrowed by a provider tree; 生成采购单 hands every
// suggested line to the purchase order editor in its auto mode. No parameter.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace purchase_auto {

// The stored condition as the window reads it. The stored text is outside input:
// its numbers are taken only as integers and its warehouse ids only as parsed ids.
struct Condition {
  int nType = 0;
  int bSndCount = 0, bOrderCount = 0, bwaittosendcount = 0, bAlarmCount = 0, bAlarmPrepareCount = 0,
      bSelProvider = 0, PurchaseDay = 0;
  std::vector<int> warehouses;  // of the mode in use
  std::wstring warehouseText;   // the same ids joined by ",", as the editor takes them

  bool AlarmMode() const { return nType >= 1; }
  bool ProcedureVariant() const { return AlarmMode() && bSelProvider > 0; }
};

// False when the text is no json map or the mode's warehouse list is empty or not
// integers joined by ",".
bool ParseCondition(const std::string& utf8, Condition* out);

// The statement tails of one condition: the list (after the selected sums), the
// per-provider list before its provider piece, and the provider tree's condition.
struct Texts {
  std::string list, provider, tree;
};
Texts MakeTexts(const Condition& c, bool negativePurchase, bool sorted);

// The per-provider tail for the tree's node value (-1 the unknown provider).
std::string ProviderTail(const Condition& c, const Texts& t, int providerId, bool negativePurchase, bool sorted);

}  // namespace purchase_auto

class CPurchaseAutoOrderWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAutoOrderWindow() override;
  void OnCreate(void* param) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Reads the condition again and recomputes; the provider goes back to 全部.
  void Reload();
  int ProviderId() const { return providerId_; }

 private:
  void OpenCondition();
  void MakePurchaseOrder();
  void OnExport();
  bool OnProviderChosen(const htmlayout::dom::element& he, void* params);
  void BindProcedure();
  void RebuildTreeFromRows();
  void SetModes(const wchar_t* show, const wchar_t* sel);
  void BindTail(const char* key, const std::string& tail);

  htmlayout::dom::element list_, tree_;
  purchase_auto::Condition cond_;
  purchase_auto::Texts texts_;
  bool loaded_ = false;
  bool sorted_ = false;  // the picture setting: per-provider and alarm lists come sorted
  bool negative_ = false;
  int providerId_ = 0;
};
