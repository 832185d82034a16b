#pragma once
// "BlacklistConfigWindow": the buyers orders are checked against (g_customer_blacklist),
// searched, deleted and imported from a sheet, and the order field the check compares
// (trade_CheckTypeBlacklistNotCRM). Run by the system settings; no parameter.
#include "app/registry/window_classes.h"
#include "services/list_import/import_run.h"

namespace blacklist_config {

// The sheet import: rows staged in the session's own table, then one insert into the
// blacklist after the sheet; a known net name takes the sheet's receiver only.
ListImport::ImportMember ImportMember();

}  // namespace blacklist_config

class CBlacklistConfigWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBlacklistConfigWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool PageList(const char* key, const json::value& value = json::value());
  void OnSearch();
  void OnSearchCancel();
  void OnDelete();
  bool OnCheckType(const htmlayout::dom::element& select);
  void OnImport();

  htmlayout::dom::element list_;
  bool loading_ = false;
};
