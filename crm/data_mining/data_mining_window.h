#pragma once
// "CrmDataMiningWindow" (数据挖掘): customers filtered by archive fields, orders and
// goods bought, or a saved group, in a paged list; the whole result goes into a new
// marketing task or gets a label or property values. Opened from the menu as a tab;
// no parameter, no result.
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/crm_utils/send_params.h"

namespace data_mining {
struct MiningForm;
// The form as the page shows it.
MiningForm ReadMiningForm(const htmlayout::dom::element& root);
}  // namespace data_mining

class CCrmDataMiningWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmDataMiningWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  // Binds the list; false (told) when the list refused.
  bool PageList(const char* key, const json::value& value, bool networkText);
  bool OnProvince(const htmlayout::dom::element&);
  bool OnGoodsButton(const htmlayout::dom::element& button);
  void OnFilter();
  bool OnGroup(const htmlayout::dom::element& tree);
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnAddToTask();
  void OnBatch(int mode);
  void OnBatchLabel() { OnBatch(CrmUtils::CustomerInfoModifyRequest::kLabel); }
  void OnBatchProperties() { OnBatch(CrmUtils::CustomerInfoModifyRequest::kProperties); }
  bool OnRowDblClick(const htmlayout::dom::element&);
  int ListedCount() const;

  htmlayout::dom::element customers_;
  // What the list shows; the batch actions act on exactly these customers.
  db::SqlFilter filter_;
  CrmUtils::CustomerInfoModifyRequest modify_;
};
