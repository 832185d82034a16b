#pragma once
// "DistributorGoodsWindow" (分销商货品管理), a tab: the SKUs each distributor may order,
// searched within one or all distributors, exported, and assigned in bulk from a
// sheet through the server's import procedure.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/list_import/import_run.h"

class CDistributorGoodsWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorGoodsWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // "WHERE TRUE", the distributor's condition unless 0, then the kind's condition on
  // the trimmed text; false for a kind that is none of the three.
  static bool Condition(int kind, int distributorId, const std::wstring& text, db::SqlFilter& f);
  // The sheet import as a member of the common run, on the session's own temporary
  // table (made by its start step).
  static ListImport::ImportMember ImportMember(int operatorId);

 private:
  void OnSearch();
  void OnShowAll();
  void OnExport();
  void OnImport();

  htmlayout::dom::element list_;
};
