#pragma once
// "TradeHistoryWindow" (历史订单): archived orders page by page, found by ten search
// keys or the filter panel, with the current order's details in eight tabs, contact
// actions, export, and the restore of checked orders into the live tables. Opened as a
// tab without a parameter, or with a std::vector<int>* of order ids (only those
// orders, unpaged, search and filter hidden). Returns nothing.
#include <optional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

class CTradeHistoryWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHistoryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A search: its statement and values; `platformNumber` when the platform order
  // number must first find its buyer. The keyword only ever travels as a value.
  struct Search {
    const char* key = nullptr;
    std::vector<json::value> values;
    bool platformNumber = false;
  };
  static Search BuildSearch(int type, const std::wstring& keyword);

  // What the filter panel holds, as its controls give it.
  struct FilterInput {
    // Start date, start time, end date, end time of the five ranges in panel order.
    std::wstring dates[5][4];
    std::vector<int> shops, warehouses, logistics, statuses, flags;
    int tradeType = 0, chargeType = 0, tradeFrom = 0, flagState = -1;
    int customerRemarkChoice = 0, sellerRemarkChoice = 0, printerRemarkChoice = 0, confirmStatus = 0;
    std::wstring customerRemark, sellerRemark;
  };
  // The filter of the panel; throws OrderFilterStop ("时间格式不正确!") for a date
  // that does not read.
  static db::SqlFilter BuildFilter(const FilterInput& in);

  // Empties the `loaded` mark of every detail element; after each new bind of the list.
  void ResetDetailTabs();
  const std::wstring& CurrentDetailTab() const { return currentDetailTab_; }

 private:
  bool OnTradeRowClick(const htmlayout::dom::element& he, void* params);
  bool OnDetailTabExpanded(const htmlayout::dom::element& he, void* params);
  bool LoadDetailTab(const std::wstring& tab, int tradeId, bool click);
  bool OnListReloaded(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  void OnFilter();
  void OnAllTrades();
  void OnReset();
  bool OnFlagState(const htmlayout::dom::element& he, void* params);
  void OnExport();
  void OnExportDetail();
  void OnRestore();
  bool OnCopyRows(const htmlayout::dom::element& he, void* params);
  bool OnSellbackDetail(const htmlayout::dom::element& he, void* params);
  void OnServiceCaseDetail();
  void OnRelateWangwang();
  void OnRelateQq();
  void OnRelateSms();
  void OnRelateGroupSms();
  void OnRelateEmail();
  void OnSeeTel();
  void OnDrawbackQuery();
  bool OnConsumed(const htmlayout::dom::element&, void*) { return true; }
  bool PageBind(const char* key, const std::vector<json::value>& values);
  htmlayout::dom::element CurrentOrderRow() const;
  FilterInput ReadFilterPanel() const;

  htmlayout::dom::element tradeList_, goodsList_, sellbackList_, serviceCaseList_, logList_, noteList_, payList_,
      tradeInfo_, drawbackList_;
  std::wstring currentDetailTab_ = L"tab_goods";
};
