#pragma once
// "CrmCustomerArchivesWindow": every customer page by page, six searches, the group,
// label and blacklist filters and the clicked customer's orders and returns. Opened
// from the menu as a tab; no parameter, no result.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace customer_archives {

struct Search {
  const char* key = nullptr;  // null: nothing to search
  std::wstring pattern;
};
// The statement and LIKE pattern of a search: by net name a prefix match whose own
// "%" and "_" are literal; the other fields a contains match with typed wildcards.
Search BuildSearch(int cause, const std::wstring& text);
// " and cc.bBlack = 1", "= 2", or both blacklisted states for any other choice.
db::SqlFilter BlackFilter(int choice);

}  // namespace customer_archives

class CCrmCustomerArchivesWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerArchivesWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void PageList(const char* key, const json::value& value = json::value());
  void LoadFieldCaptions();
  htmlayout::dom::element CurrentRow() const;
  void LoadBottom(int customerId);
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  bool OnBottomTab(const htmlayout::dom::element& tabs, void* params);
  bool OnListReloaded(const htmlayout::dom::element& list);
  void OpenCustomer();
  bool OnOrderDblClick(const htmlayout::dom::element& list);
  void OnNew();
  void OnModify();
  void OnSearch();
  void OnAdvancedSearch();
  void OnSearchCancel();
  void OnExport();
  bool OnGroup(const htmlayout::dom::element& tree);
  bool OnFlag(const htmlayout::dom::element& tree);
  void OnBlackFilter();

  htmlayout::dom::element customers_, orders_, returns_;
  std::wstring shownPanel_ = L"recent_order";
};
