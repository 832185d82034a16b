#pragma once
// "DataCleanerWindow": empties chosen business tables, or one named base table, of the
// account's database. Only the operator "admin" may run it; it asks once, naming the
// tables, and logs each table it emptied. A tab of 工 具 > 数据清理; no parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CDataCleanerWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The typed name as one quoted identifier.
  static std::string QuotedTable(const std::string& name);

 private:
  void OnCleanMulti();
  void OnCleanSingle();
  bool Allowed();
  // Empties the table, logging it; false after a failure (shown under "ERROR").
  bool Empty(const std::string& statement, const std::wstring& caption);
};
