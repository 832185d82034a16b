#pragma once
// "AddPositionsWindow": gives SKUs storage positions. Run modally with a json::value
// map: {Type 0, SpecID, WarehouseID, PositionsID, Shelflife, ProductionDate} changes
// one position row, {Type 1, SpecID, WarehouseID} adds one, {Type 2|3, WarehouseID,
// SpecIDVec "id id ..."} adds or changes one position for many SKUs. Ends with 1
// after a save.
#include <string>

#include "app/registry/window_classes.h"
#include "services/stock_utils/positions.h"

class CAddPositionsWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadSpec();
  void BindPositions(const char* selector);
  void BindChangeable();
  bool OnPickPosition(const htmlayout::dom::element& he, void* params);
  void OnPositionSettings();
  void OnSave();
  void OnCancel();
  // Reads the dates and options; false (after saying why) when a date is not one.
  bool ReadAssignment(StockUtils::PositionAssignment& a);
  void SaveAdd();
  void SaveChange();
  void SaveBatch();
  void Tell(const std::wstring& text);
  // False, having told why, unless the change is stored.
  bool Told(const db::GuardedResult& r, const std::wstring& failed);
  // Selects the position in the drop-down, adding its option when missing.
  void SelectPositionOption(const htmlayout::dom::element& dropdown, int positionsId);

  int SpecID = 0;
  int WarehouseID = 0;
  int Type = 0;
  int PositionsID = 0;
  std::wstring SpecIDVec;
};
