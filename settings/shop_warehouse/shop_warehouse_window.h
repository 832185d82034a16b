#pragma once
// "ShopWarehouseWindow": which warehouses may ship each shop's orders, with their
// priorities, and which cities each warehouse covers (the region tree of the local
// tables, provinces and the whole country rolled up from their cities). Opened from
// the settings menu without a parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CShopWarehouseWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // One covered city as the save writes it.
  struct AreaRow {
    int provinceId = 0;
    int cityId = 0;
    std::wstring province, city;
  };
  // The cities ticked in the tree, provinces in tree order.
  static std::vector<AreaRow> TickedCities(const htmlayout::dom::element& tree);
  // Sets the provinces' and the root's states from their cities' check marks.
  static void RollUp(const htmlayout::dom::element& tree);
  // Fills the tree's root with the local region tables' provinces and cities; raises
  // on a failed read (the tree keeps what was added).
  static void BuildTree(const htmlayout::dom::element& tree);
  // Ticks the warehouse's stored cities and rolls the tree up; raises on a failed read,
  // after rolling up what was ticked.
  static void LoadCoverage(const htmlayout::dom::element& tree, int warehouse);
  // Stores the ticked cities as the warehouse's coverage in one transaction: every row
  // marked, the ticked cities written 50 a statement (an existing one only loses its
  // mark), the rows still marked deleted. Raises on a failure, nothing changed.
  static void SaveCoverage(const htmlayout::dom::element& tree, int warehouse);

 private:
  void LoadShopWarehouses();
  void OnWarehouseChosen();
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnSaveWarehouses();
  void OnSaveArea();
  bool OnTab(const htmlayout::dom::element& he, void* params);
  bool OnMark(const htmlayout::dom::element& mark);
  void OnFindShop();
  void OnFindWarehouse();
  void OnEndShopSearch();
  void OnEndWarehouseSearch();
  static std::wstring StoredWarehouses(int shop, bool lock);

  htmlayout::dom::element shopMatch_, warehouseMatch_;
  int loadedShop_ = 0;             // the shop whose warehouses are shown
  std::wstring loadedWarehouses_;  // and those warehouses as stored then
};
