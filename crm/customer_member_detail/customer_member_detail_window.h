#pragma once
// "CrmCustomerMemberDetailWindow": one member with the customer it belongs to, on the
// customer editor's page with the member fields added. Run modally with the address
// of an int MemberID (null: a new member); 1 after a save, also when nothing was changed.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

namespace customer_member_detail {

// The member log line of a save; `before` is null for a new member.
struct Points {
  long long total = 0, usable = 0;
};
std::wstring LogText(const Points* before, const Points& after);

}  // namespace customer_member_detail

class CCrmCustomerMemberDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerMemberDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindForm();
  void LoadRecords();
  void MarkChanged();
  std::wstring FieldValues() const;
  void HideBlockedLevels();
  void OnSave();
  bool Save();
  void OnRecommender();
  void OnLinkCustomer();
  void ShowCustomer(int customerId);
  void OnProvince();
  void OnCity();
  void OnAddNote();
  void OnModifyNote();
  void OnDeleteNote();
  bool OnTab(const htmlayout::dom::element& tabs, void* params);

  htmlayout::dom::element form_, notes_;
  int customerId_ = 0;
  int memberId_ = 0;
  std::wstring loaded_;  // the field values as opened
  // The stored member and customer as the form shows them.
  change_outcome::LoadedRecord memberRecord_, customerRecord_;
};
