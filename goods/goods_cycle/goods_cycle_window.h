#pragma once
// The cycle goods archive "GoodsCycleWindow" (周期货品档案, a tab from 货品管理, or modal
// without a parameter): records by class, brand, creation date or search, the chosen
// record's goods and log in the tabs below, and new, edit, delete and exports.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/goods_stock/goods_archive_actions.h"

namespace soci {
class session;
}

namespace goods_cycle {

constexpr const char* kAllCycles = "goods_mgr__all_goodslist_cycle";

// The record ids an id-list key finds for a bound text (a class or brand id, or a
// merchant-code pattern).
using CycleIdLookup = std::function<std::vector<int>(const char* key, const std::string& text)>;

// The binding of a search kind (1 name, 2 number, 3 merchant code, 4 remark) for the
// trimmed typed text, which is only ever a bound pattern. Key null: nothing to list
// (the merchant code matched no record) or an unknown kind (`*ignored` then true).
goods_stock::ListBind SearchBind(int kind, const std::wstring& text, const CycleIdLookup& lookup, bool* ignored);
// The class tree's choice: the fixed items 0 and -1 to -5, or one class without
// sub-classes, matched through the record's SKU or any period's. `*keep` is set when
// the choice leaves the list as it is (a node with children).
goods_stock::ListBind ClassBind(const std::vector<int>& ids, std::time_t now, const CycleIdLookup& lookup, bool* keep);
goods_stock::ListBind BrandBind(const std::vector<int>& ids, const CycleIdLookup& lookup, bool* keep);

// Deletes the record with its periods and log rows in one transaction; raises (rolled
// back) on a failed statement.
void DeleteCycleRecord(soci::session& s, int cycleId);

}  // namespace goods_cycle

class CGoodsCycleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsCycleWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void Bind(const goods_stock::ListBind& bind);
  void Refresh();
  int FirstChecked() const;
  void ShowTabs(int cycleId, bool onlyShown);
  bool OnRowClick(const htmlayout::dom::element& he, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  bool OnTabShown(const htmlayout::dom::element& he, void* params);
  bool OnMenuSelected(const htmlayout::dom::element& he, void* params);
  void OnSelectAll();
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnSearch();
  void OnSearchCancel();
  bool OnClassTree(const htmlayout::dom::element& he, void* params);
  bool OnBrandTree(const htmlayout::dom::element& he, void* params);
  void OnExportList();
  void OnExportTab();

  htmlayout::dom::element list_, specs_, log_, menuRow_;
  std::wstring shownTab_ = L"tab_detail";
};
