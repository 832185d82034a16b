#pragma once
// "CrmCustomerMemberWindow": every member page by page, seven searches, a custom
// condition, the label and level trees, the clicked member's log, orders and returns,
// and the label, blacklist and contact actions on the marked rows. Opened from the
// menu as a tab; no parameter, no result.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace customer_member {

struct Search {
  const char* key = nullptr;  // the list statement
  json::value value;          // a filter for $WHERE$, a bound pattern, or nothing
};
// The member number matched exactly, the net name as a prefix whose own "%" and "_"
// are literal, name, address, remark and phone contains-matched with typed wildcards,
// the note search by pattern; every typed text bound.
Search BuildSearch(int cause, const std::wstring& text);
// The label (`level` false) or level filter of a tree option's value; -1 is all.
Search TreeFilter(bool level, int id);

}  // namespace customer_member

class CCrmCustomerMemberWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerMemberWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void PageList(const customer_member::Search& s);
  htmlayout::dom::element CurrentRow() const;
  std::vector<htmlayout::dom::element> MarkedRows() const;
  void LoadBottom(const htmlayout::dom::element& row);
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  bool OnListReloaded(const htmlayout::dom::element& list);
  bool OnBottomTab(const htmlayout::dom::element& tabs, void* params);
  void OpenMember();
  bool OnOrderDblClick(const htmlayout::dom::element& list);
  void OnNew();
  void OnModify();
  void OnSearch();
  void OnAdvancedSearch();
  void OnSearchCancel();
  void OnExport();
  bool OnFlag(const htmlayout::dom::element& tree);
  bool OnLevel(const htmlayout::dom::element& tree);
  void OnFlagAdd();
  void OnFlagModify();
  void OnFlagDelete();
  void BatchLabel(bool member);
  void OnBatchMemberLabel();
  void OnBatchCustomerLabel();
  void MarkBlack(int status);
  void OnToBlacklist();
  void OnToReady();
  void OnOutBlack();
  void OnWangwang();
  void OnQq();
  void OnSms();
  void OnGroupSms();
  void OnMail();
  void OnSeeTel();
  void RefreshList();

  htmlayout::dom::element members_, orders_, returns_, log_, flags_;
  std::wstring shownPanel_ = L"member_log";
};
