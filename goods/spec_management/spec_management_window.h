#pragma once
// "SpecManagementWindow" (货品规格管理, a tab from 货品管理 > 规格管理): the SKU options of
// the class chosen in the tree, their search, new, change and delete through
// "SpecOptionWindow", export and a new name for the class.
#include <string>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace spec_management {

// Whether a SKU was generated from the option: its id is one element of a SKU's
// SpecOptionID (11 and 2 do not hold 1). Raises on database errors.
bool OptionInUse(soci::session& s, int optionId);

}  // namespace spec_management

class CSpecManagementWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSpecManagementWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnNew();
  void OnModify();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  bool OnClassChosen(const htmlayout::dom::element& he, void* params);
  void OnDelete();
  void OnSearch();
  void OnSearchCancel();
  void OnExport();
  void OnRenameClass();

  htmlayout::dom::element list_;
  htmlayout::dom::element tree_;
  int classId_ = 0;
};
