#pragma once
// "PositionsTransferWindow" (货位调拨): moves stock of one SKU between two of its
// positions in a warehouse. Run modally with a json::value map {SpecID, WarehouseID};
// ends with 1 after a transfer.
#include <functional>
#include <string>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CPositionsTransferWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnOutPosition();
  void OnInPosition();
  void OnTransfer();

  int SpecID = 0;
  int WarehouseID = 0;
  int OutPositionsID = 0;
  int InPositionsID = 0;
};

// What the position transfer and the SKU conversion share.
namespace positions_transfer {
// Writes the SKU's merchant code, goods number, goods name and SKU name into the
// [field=...] inputs under `scope` (the page root when empty).
void ShowSpecDetails(CBaseWindow* w, const htmlayout::dom::element& scope, int specId);
// Fills the position drop-down with the SKU's positions, the temporary one included.
void BindSpecPositions(CBaseWindow* w, const char* select, int specId, int warehouseId);
// The chosen position of the drop-down and its row's stock shown in `stockField`.
int ChosenPosition(CBaseWindow* w, const char* select, const char* stockField, int specId, int warehouseId);
// The typed count: empty or unreadable reads as 0.
decimal TypedCount(const std::wstring& text);
// Runs the move of the SKU's stock in the warehouse and tells the user how it went (a
// lost reply read back by the SKU's positions log); true when it was saved.
bool RunMove(CBaseWindow* w, const char* what, int specId, int warehouseId, const std::function<void()>& move);
}  // namespace positions_transfer
