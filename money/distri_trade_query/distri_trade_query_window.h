#pragma once
// "DistributorTradeQueryWindow" (分销订单查询): the orders of the login's own
// distributor shops. Every list statement joins the session table
// temp_query_distri_shoplist, which only the server fills from the session user, so
// nothing the page sends can widen the shops. Logins of no distributor get a disabled
// page.
#include <memory>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/htmlayout/value.h"
#include "services/field_transform/map_value.h"

namespace distri_trade_query {

// The export's cell texts: shop and logistics ids as names, read once per export.
class ExportCellText {
 public:
  std::wstring operator()(const std::wstring& field, const std::wstring& value);

 private:
  std::shared_ptr<const FieldTransform::CMapValue> shops_, logistics_;
};

// Empties the session's shop table and fills it with the active distribution shops of
// the session user's distributor. Database errors reach the caller.
void RebuildDistributorShopList();

// A search's statement and its values; no key when nothing is to be bound.
struct Search {
  const char* key = nullptr;
  std::vector<json::value> values;
};

}  // namespace distri_trade_query

class CDistributorTradeQueryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorTradeQueryWindow() override;
  // Refuses to be created for a login that is no distributor.
  bool OnCreating(void* param) override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  bool enabled() const { return enabled_; }
  // The filter panel's condition (empty when nothing is chosen).
  OrderFilterWhere FilterWhere();

 private:
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* prm);
  bool OnRowClick(const htmlayout::dom::element& he, void* prm);
  bool OnDetailTabChanged(const htmlayout::dom::element& he, void* prm);
  bool OnPanelChanged(const htmlayout::dom::element& he, void* prm);
  void OnSearch();
  void OnOrderDetailMenu();
  void OnSeeTel();
  void OnExport();
  void OnImport();
  void OnShowAll();
  void OnFilter();
  void OnReset();
  void OnRefresh();

  bool PageBind(const char* key, const std::vector<json::value>& values);
  void LoadTab(int tradeId, bool click);
  void MarkTabsStale();
  void OpenDetail(int tradeId);

  htmlayout::dom::element tradeList_, goodsList_, logList_;
  std::wstring currentTab_ = L"tab_goods";
  bool enabled_ = false;
};
