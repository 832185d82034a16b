#pragma once
// "CargoSettingWindow": the shelves of a warehouse, the positions of a shelf and the
// warehouse's position groups; shelves and positions are also imported from a sheet. Run modally without a parameter; group dialogs are
// "GroupSettingWindow" and the group's positions "GroupPosWindow", both run with
// {GroupID, WarehouseID}.
#include "app/registry/window_classes.h"

class CCargoSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  int WarehouseId();
  int ShelfId();
  void LoadWarehouses();
  void OnWarehouseChanged();
  bool OnShelfClick(const htmlayout::dom::element& row);
  bool OnRowClick(const htmlayout::dom::element& row);
  void LoadPositions();
  void OnAddShelf();
  void OnDelShelf();
  void OnAddPosition();
  void OnDelPosition();
  void OnAddGroup();
  void OnEditGroup();
  void OnGroupPositions();
  void OnImport();
  void RunGroupDialog(int groupId);

  int shelf_ = 0;
};
