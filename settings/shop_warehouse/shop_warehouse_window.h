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

 private:
  void LoadShopWarehouses();
  void LoadCoverage();
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnSaveWarehouses();
  void OnSaveArea();
  bool OnTab(const htmlayout::dom::element& he, void* params);
  bool OnMark(const htmlayout::dom::element& mark);
  void OnFindShop();
  void OnFindWarehouse();
  void OnEndShopSearch();
  void OnEndWarehouseSearch();
  bool BuildTree();

  htmlayout::dom::element shopMatch_, warehouseMatch_;
};
