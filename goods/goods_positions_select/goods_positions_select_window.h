#pragma once
// "GoodsPositionsSelectWindow": one storage position of a warehouse, by shelf or by
// name. Run modally with the address of the opener's json::value map {WarehouseID,
// PositionsID}; a double-click on a position writes its id into PositionsID and ends
// with 1; closing gives 2 and leaves the map as it was.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CGoodsPositionsSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsPositionsSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void ListWarehouse();
  void Bind(const char* key, const std::vector<json::value>& values);
  bool OnShelf(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  void OnSearchCancel();
  bool OnPick(const htmlayout::dom::element& he, void* params);

  json::value* map_ = nullptr;
  int warehouseId_ = 0, shelfId_ = 0;
  htmlayout::dom::element list_;
};
