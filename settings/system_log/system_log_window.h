#pragma once
// "SystemLogMgrWindow": the operation log (g_sys_systemlog), newest first, searched by
// operator, event text or module and filtered by a day range of at most 31 days with
// operator and module. A tab of 统 计 > 日志管理; no parameter.
#include <optional>
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CSystemLogMgrWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSystemLogMgrWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterInput {
    std::wstring begin, end;  // dates as the fields give them
    int user = -1;            // -1: every operator
    std::wstring modual;      // "全部": every module
  };
  // The filter of the range, or the refusal to show.
  struct Filter {
    std::optional<db::SqlFilter> filter;
    const wchar_t* refusal = nullptr;
  };
  static Filter BuildFilter(const FilterInput& in);

 private:
  void OnSearch();
  void OnCancelSearch();
  void OnStyleChanged();
  void OnModuleSearch();
  void OnExport();
  void OnFilter();
  void OnReset();
  bool Bind(const char* key, const json::value& value);

  htmlayout::dom::element list_;
  int searchStyle_ = 0;
};
