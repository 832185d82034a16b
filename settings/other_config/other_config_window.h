#pragma once
// "OtherConfigWindow": the small "other" catalogues (reasons, causes, types, money
// accounts, income and expense items, other units). Parameter: the map {value: page,
// dbl_type}. With dbl_type 1 a double click chooses the row: its id is left under
// "select_value" (0 when nothing was chosen) and the window ends with 1. Entries can be
// added and renamed in either mode.
#include <string>

#include "app/registry/window_classes.h"

namespace settings {

// One page of the window. Pages are numbers callers pass; they are not the list
// types of g_cfg_otherlist (page 10 holds list type 8).
struct OtherConfigPage {
  int page;
  const wchar_t* title;
  const char* listKey;
  int listType;  // g_cfg_otherlist.ListType; 0 for a page with its own table
  const char* insertSql;
  const char* updateSql;
  // Read backs of a lost reply: the rows holding a name (bound as (ListType,) name)
  // and the row holding a name under its id (name, id(, ListType)), as the change's
  // values are bound.
  const char* namedSql;
  const char* renamedSql;
  bool tree = false;  // causes: shown as a tree (one node per cause under its parent)
  // Pages whose records have more than a name: 新增 and 修改 run this editor (no
  // parameter, or an int* holding the row's id) and read the list again when it answers 1.
  const char* editor = nullptr;
};

// The page, null for an unknown one.
const OtherConfigPage* FindOtherConfigPage(int page);

}  // namespace settings

class COtherConfig : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Reload();
  void Choose(int id);
  void OnRowDoubleClick(const htmlayout::dom::element& row);
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnNodeDoubleClick(const htmlayout::dom::element& node);
  bool OnNodeClick(const htmlayout::dom::element& node);
  int CurrentId();
  void OnAdd();
  void OnEdit();
  bool ValidName(std::wstring& name);
  void RunEditor(int* id);

  json::value* map_ = nullptr;
  const settings::OtherConfigPage* page_ = nullptr;
  bool choose_ = false;
  int shownId_ = 0;  // the entry last picked and the name it showed
  std::wstring shownName_;
};
