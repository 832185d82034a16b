#pragma once
// "PurchaseAlarmWindow" (每日预警, a tab opened by the warehouse picker): the SKUs whose
// demand and alarm stock exceed stock and goods on the way in the warehouses of the
// setting "purchase_alarm_setting", with state, brand and search filters; 生成采购单
// turns one provider's alarms into a proposed order in the purchase order editor.
// No parameter.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace purchase_alarm {

// A condition of the alarm list: the statement and its filter.
struct AlarmQuery {
  const char* key = nullptr;
  db::SqlFilter filter;
};

// The stored setting's warehouse ids; false when the text is no map or its list is not
// integers joined by ",".
bool ParseAlarmSetting(const std::string& utf8, std::vector<int>* ids);

AlarmQuery DefaultQuery(const std::vector<int>& warehouses);
// 类别: 0 全部, -1 已开采购单, -2 未开采购单.
AlarmQuery ClassQuery(const std::vector<int>& warehouses, int value);
// 品牌: above 0 the brand with the ids below it, 0 every brand, below 0 no brand.
AlarmQuery BrandQuery(const std::vector<int>& warehouses, int value, const std::vector<int>& below);
// Causes 1-5; false for any other cause.
bool SearchQuery(const std::vector<int>& warehouses, int cause, const std::wstring& text, AlarmQuery* out);

// The proposal: SpecID and the quantity to buy for `days` of sales, of every SKU in
// alarm of the provider (or, without one, of every SKU that has no provider).
struct ProposalStatement {
  std::string sql;
  db::SqlValues values;
};
ProposalStatement ProposalQuery(const std::vector<int>& warehouses, int days, bool haveProvider, int providerId);

}  // namespace purchase_alarm

class CPurchaseAlarmWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAlarmWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Reads the setting again and shows the default list.
  void LoadAlarmList();

 private:
  void MakePurchaseOrder();
  bool OnClassSelected(const htmlayout::dom::element& he, void* params);
  bool OnBrandSelected(const htmlayout::dom::element& he, void* params);
  void OnExport();
  void OpenAlarmSetting();
  void SearchAlarmList();
  void CancelSearch() { LoadAlarmList(); }
  void Bind(const purchase_alarm::AlarmQuery& q);

  htmlayout::dom::element list_;
  std::vector<int> warehouses_;
  std::wstring warehouseText_;  // the ids as the editor takes them
  bool loaded_ = false;
};
