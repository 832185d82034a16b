#pragma once
// "GoodsLogMgrWindow" (货品日志管理界面): the goods edit log, newest first, searched by
// goods number, operator or text and filtered by time, operator and text. Entries about
// the standard purchase price are left out by the statements themselves for a user
// the settings do not allow, whatever filter comes.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CGoodsLogMgrWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsLogMgrWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterInput {
    std::wstring begin, end;  // either may be empty
    int user = -1;            // -1: every operator
    std::wstring text;
  };
  static db::SqlFilter BuildFilter(const FilterInput& in);
  // The keyword search's key and filter; no key for a kind there is none of.
  struct Search {
    const char* key = nullptr;
    db::SqlFilter filter;
  };
  static Search BuildSearch(int kind, const std::wstring& text);

 private:
  void OnSearch();
  void OnFilter();
  void OnShowAll();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const char* key, const db::SqlFilter& f);

  htmlayout::dom::element list_;
  int searchStyle_ = 0;
};
