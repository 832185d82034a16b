#pragma once
// "RepairNewWindow" (保修登记): registers repair orders from an order, a customer and
// goods, changes one awaiting review, or shows one read-only with its handling
// records, notes and log. Opened by the menu as a tab (a run of new orders) or modally
// with {open_mode, repair_id | trade_id [, spec_id], caption}; 1 after a save in modes
// 1, 2 and 99.
#include <string>

#include "app/registry/window_classes.h"

class CRepairNewWindow : public CBaseWindow {
 public:
  enum Mode : int { kNewInTab = 0, kNewDialog = 1, kModify = 2, kView = 3, kNewForTrade = 99 };

  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadForm();
  void MakeReadOnly();
  void LoadFromTrade(int tradeId, int specId);
  void LoadFromCustomer(int customerId);
  void LoadGoods(int specId);
  void CopyFromAddress();
  void RefillReturnAddress();
  void SyncSameAddress();
  void UpdateFromTip();
  void ResetForm();
  void Recascade(const wchar_t* row);
  // Binds a statement's row into the named blocks; the fields in `keep` keep their values.
  bool BindInto(const char* key, int id, std::initializer_list<const wchar_t*> keep);

  void OnSave();
  void OnReset();
  void OnSelectTrade();
  void OnSelectCustomer();
  void OnSelectGoods();
  void OnCopyFromAddress();
  void OnAddRepairType();
  void OnFromTypeChanged();
  void OnSameAddressChanged();
  void OnNewNote();
  void OnChangeNote();
  bool OnHandleRowClick(const htmlayout::dom::element& row);

  // false when a check refused; the order of the checks is the user's.
  bool SaveChecks();
  json::value RegionValues();
  bool InsertOrder();
  bool UpdateOrder();
  static long long LastLogLine(int repairId);

  int mode_ = kNewInTab;
  int repairId_ = 0;
  long long savedLogLine_ = 0;  // the log line the last save wrote in its transaction
  htmlayout::dom::element form_;
};

namespace repair_new {
// Chooses again, in a `pcd` row, the province, city and district texts a bind put into
// its editable dropdowns, reloading each dependent list on the way; a text matching no
// option stays as the dropdown's value.
void RecascadeRegions(const htmlayout::dom::element& pcdRow);
}  // namespace repair_new
