#pragma once
// The per-period goods dialog "GoodsCycleAddWindow" (添加每期货品), run modally by the cycle
// goods editor with the address of its goods_cycle::CyclePeriodHandoff. One list row per
// period; on 保存 the checked rows are staged in the session's tmp_goodscycle_detail and
// handed back as rows (bclick 1, result 1); any other close gives 2 and leaves the block.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/common/cycle_periods.h"

namespace soci {
class row;
}

class CGoodsCycleAddWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsCycleAddWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void LoadRows(const char* key, const db::SqlValues& values);
  htmlayout::dom::element AddRow(const soci::row& r);
  void OnAddGoods();
  void OnClear();
  void OnDelete();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnSave();
  void OnNumber();
  void OnApplyCount();
  bool OnCountFocus(const htmlayout::dom::element& he, void* params);

  goods_cycle::CyclePeriodHandoff* handoff_ = nullptr;
  int cycleId_ = 0;
  int bclick_ = 0;
  htmlayout::dom::element list_, focusedCount_;
};
