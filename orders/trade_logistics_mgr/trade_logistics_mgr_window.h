#pragma once
// "TradeLogisticsMgr": the pool of waybill numbers fetched in advance, with their use and
// tracking states, a tab from 订单 > 物流单号管理. Numbers are searched and filtered,
// voided, recycled through the platform service and problem parcels marked handled;
// each number's log and tracking lines show below. Takes no parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

class CTradeLogisticsMgr : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeLogisticsMgr() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct PoolRow {
    int id = 0;          // 0: the row's rec_id is no whole number
    int status = 0;      // data-Status, 0 when missing
    int postStatus = -5; // data-PostStatus, -5 when missing
    std::wstring code;   // data-ErpLogisticCode
    std::wstring postId;
  };
  // Whether a number may be voided: unused, or waiting for recycling on a company that
  // prints its own (offline) waybills.
  static bool MayVoid(const PoolRow& row);
  // The search of one number as typed: its % and _ are taken literally.
  static db::SqlFilter KeywordFilter(const std::wstring& keyword);
  // The filter panel: chosen company ids, use status (-1 all, 1 both used codes) and
  // tracking status (-2 all, -1 any tracked number).
  static db::SqlFilter PanelFilter(const std::vector<int>& companies, int status, int postStatus);

 private:
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  void OnReset();
  void OnVoid();
  void OnRecycle();
  void OnMarkHandled();
  void OnExport();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);

  std::vector<PoolRow> Chosen() const;
  void Refresh();

  htmlayout::dom::element numbers_, log_, tracking_;
};
