#pragma once
// "CrmCustomerArchivesWindow": every customer page by page, six searches, the group,
// label and blacklist filters and the clicked customer's orders and returns. Opened
// from the menu as a tab; no parameter, no result.
#include <string>
#include <vector>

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
// Sets bBlack of every customer row bearing one of the net names, in one transaction:
// all names or, on a database error (raised), none.
void MarkBlackByNickNames(const std::vector<std::wstring>& nickNames, int status);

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
  void OnGroupAdd();
  void OnGroupModify();
  void OnGroupDelete();
  void OnFlagAdd();
  void OnFlagModify();
  void OnFlagDelete();
  void OnBatchFlag();
  void MarkBlack(int status, bool refreshWithoutRows);
  void OnToBlacklist();
  void OnToReady();
  void OnOutBlack();
  void OnWangwang();
  void OnQq();
  void OnSms();
  void OnGroupSms();
  void OnMail();
  void OnSeeTel();
  void OnRecompute();
  std::vector<htmlayout::dom::element> MarkedRows() const;
  void RefreshTree(const char* selector);

  htmlayout::dom::element customers_, orders_, returns_;
  std::wstring shownPanel_ = L"recent_order";
};
