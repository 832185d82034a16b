#pragma once
// "GroupPosWindow": the positions of a position group (left) and the warehouse's
// positions under a shelf or search filter (right); members are added and removed at
// once. Parameter: a value map {GroupID, WarehouseID}.
#include <string>

#include "app/registry/window_classes.h"

class CGroupPosWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // What the right list shows, and so what "<<<" adds: every position of the
  // warehouse, of one shelf, or of the warehouse matching a pattern.
  struct Source {
    enum Kind { kWarehouse, kShelf, kSearch } kind = kWarehouse;
    int shelfId = 0;
    std::wstring pattern;
  };

 private:
  void OnAdd();
  void OnRemove();
  void OnAddAll();
  void OnRemoveAll();
  bool OnShelfChanged(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  bool OnAddRow(const htmlayout::dom::element& row);
  bool OnRemoveRow(const htmlayout::dom::element& row);
  void RefreshGroup();

  int groupId_ = 0;
  int warehouseId_ = 0;
  Source source_;
  htmlayout::dom::element groupList_, posList_;
};
