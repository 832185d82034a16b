#pragma once
// "DistriPriceSearchWindow" (分销价格查询), a tab for a distributor's login: the prices
// of its distributor's rank, searched and exported. Any other login gets a message and
// a locked, empty window. The list's statement itself admits only the session user's
// own distributor, whatever condition reaches it.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CDistriPriceSearchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistriPriceSearchWindow() override;
  // Refuses to be created for a login that is no distributor.
  bool OnCreating(void* param) override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnCancelSearch();
  void OnExport();
  // "WHERE TRUE", then the search's condition when given, then the distributor's.
  db::SqlFilter Condition(int kind, const std::wstring& text, bool& known) const;

  htmlayout::dom::element list_;
  int distributorId_ = 0;
};
