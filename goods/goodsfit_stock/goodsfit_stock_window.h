#pragma once
// The combination pack list "GoodsFitWindow" (货品组合装, a tab from 货品管理, or modal
// without a parameter): active packs by search, class or brand, the clicked pack's
// members with their stock, mapping, log and barcodes, and the pack actions.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/goods_stock/goods_archive_actions.h"

namespace soci {
class session;
}

namespace goods_fit {

constexpr const char* kAllPacks = "goods_mgr__all_goodsfit";

// The pack ids a member search finds, from the server (member name or merchant code).
using PackIdLookup = std::function<std::vector<int>(const char* key, const std::string& pattern)>;

// What a search binds the list with for the trimmed typed text: the pattern is a bound
// value; a member search filters by the integer ids the lookup returned. Key null: the
// member search found nothing and the list is to be emptied.
goods_stock::ListBind SearchBind(int mode, const std::wstring& text, const PackIdLookup& lookup);
// The class tree's choice (the fixed items 0, -1 to -4 and -6, or a class with the ids
// beneath it); dates are local dates of `now`.
goods_stock::ListBind ClassBind(const std::vector<int>& ids, std::time_t now);
goods_stock::ListBind BrandBind(const std::vector<int>& ids);

// Blocks the packs and writes their "批量停用组合装" log rows in one transaction. When a
// warehouse still holds a whole pack of them, `confirm` decides; false from it changes
// nothing. Answers whether the packs were blocked; a failed statement rolls back and is
// raised.
bool BlockPacks(soci::session& s, const std::vector<int>& ids, const std::function<bool()>& confirm);

}  // namespace goods_fit

class CGoodsFitWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsFitWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void Bind(const goods_stock::ListBind& bind);
  void Refresh();
  void ClearTabs();
  void ShowStock();
  bool OnRowClick(const htmlayout::dom::element& he, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnWarehouse();
  void OnNew();
  void OnEdit();
  void OnCopy();
  void Edit(int copy, const wchar_t* none);
  void OnSearch();
  void OnSearchCancel();
  bool OnClassTree(const htmlayout::dom::element& he, void* params);
  bool OnBrandTree(const htmlayout::dom::element& he, void* params);
  void OnUnWeightRate();
  bool OnRefreshRate(const htmlayout::dom::element& he, void* params);
  void OnClasses();
  void OnBrands();
  void RunTreeBatch(const char* window, const char* tree, const wchar_t* none);
  void OnPriceRefresh();
  void OnPrint();
  void OnBlockUp();
  void OnBlocked();
  void OnUnderStock();
  void OnExport();
  void OnExportMembers();
  void OnExportAll();

  htmlayout::dom::element list_, detail_, log_;
  int current_ = 0;
};
