#pragma once
// "GoodsWarehouseMultiAddWindow": adds one warehouse to every SKU of several goods
// (批量添加仓库), run modally by the goods archive list with the address of its
// std::vector<htmlayout::dom::element> of checked goods rows (rec_id = GoodsID),
// copied at creation. Result 1 once the stock rows, positions and log rows are written.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace goods_warehouse {

struct Assignment {
  int warehouseId = 0;
  std::wstring warehouseName;
  int alarmCount = 0;
  int alarmType = 0;
  int alarmDays = 0;
};

// Stock rows and temporary positions for every SKU of the goods that lacks them, and
// one log row per goods, in one transaction. Nothing for an empty list.
void AssignWarehouse(soci::session& session, const std::vector<int>& goodsIds, const Assignment& a,
                     int operatorId);

}  // namespace goods_warehouse

class CGoodsWarehouseMultiAddWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsWarehouseMultiAddWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  std::vector<htmlayout::dom::element> rows_;
};
