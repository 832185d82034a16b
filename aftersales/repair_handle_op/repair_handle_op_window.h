#pragma once
// "RepairHandleOpWindow" (保修处理, modal, int* repair id): one handling of an order the
// current user is registered for, with the spare parts it used; the earlier handlings
// and their parts below. Result 1 after a saved handling.
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CRepairHandleOpWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnSave();
  void OnCancel();
  void OnAddHandleType();
  void OnAddParts();
  void OnDeleteParts();
  bool OnHistoryRowClick(const htmlayout::dom::element& he, void* params);
  bool OnPartsRowDoubleClick(const htmlayout::dom::element& he, void* params);

 private:
  std::vector<htmlayout::dom::element> PartsRows() const;
  htmlayout::dom::element PartsRowOf(int specId) const;
  void CheckOnly(const htmlayout::dom::element& row);
  void DeleteRow(const htmlayout::dom::element& row);

  int repairId_ = 0;
  htmlayout::dom::element parts_, history_, historyDetail_;
};
