#pragma once
// "SeeTelWindow" (查询电话日志管理): who was shown which customer's full phone number,
// and where, newest first; searched by operator or number, filtered by days of one
// month and by ticked users.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CSeeTelWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSeeTelWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterInput {
    std::wstring begin, end;
    std::vector<int> users;  // none ticked: every user
  };
  struct Filter {
    const wchar_t* refusal = nullptr;
    db::SqlFilter filter;
  };
  static Filter BuildFilter(const FilterInput& in);

 private:
  void OnSearch();
  void OnShowAll();
  void OnExport();
  void OnFilter();
  void OnReset();

  htmlayout::dom::element list_;
  int searchStyle_ = 0;
};
