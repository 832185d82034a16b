#pragma once
// "TradeQhOrderWindow": the futures order desk (订  单 > 期货订单 > 期货订单管理), a tab of
// the main window or a modal window; the parameter is not used. Futures orders
// (TradeStatus 10 in a futures warehouse) page by page with goods, notes and log of
// the clicked order. One file per topic joins the event map: the frame and menu
// rules here, searches and filters (`_search.cpp`), remarks, notes, flags,
// logistics and revert (`_edits.cpp`), exports and contact (`_contact.cpp`), lock,
// freeze, verification and shipping (`_lock.cpp`), waybill numbers, waybill print,
// pre-sync and the arrival summary (`_logistics.cpp`).
#include <functional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/trade_utils/futures_orders.h"

namespace trade_qh_order {

inline constexpr const char* kListKey = "trade_qh_order_query";
inline constexpr const char* kWithGoodsKey = "trade_qh_order_query_with_goods";
inline constexpr const char* kUcodeKey = "trade_qh_order_query_ucode";
inline constexpr const char* kGoodsKey = "trade_qh_order_trade_goods";
inline constexpr const char* kNoteKey = "trade_chk__trade_note";
inline constexpr const char* kLogKey = "trade_chk__trade_log";

// The quick search of one type (1..14): the statement and its filter, or the refusal
// to show. Type 4 asks `customerOf` for the known customer of a platform number (0
// when none); another type never calls it.
struct QuickSearch {
  const char* key = kListKey;
  db::SqlFilter filter;
  const wchar_t* refusal = nullptr;
};
QuickSearch BuildQuickSearch(int type, const std::wstring& text,
                             const std::function<int(const std::wstring&)>& customerOf);
// The customer of the downloaded platform order with this number; 0 when none.
// Database errors reach the caller.
int PlatformOrderCustomer(const std::wstring& tradeNo2);

// The advanced filter's fields as the page gives them.
struct FilterFields {
  struct Bound {
    std::wstring date, time;
  };
  Bound tradeFrom, tradeTo, payFrom, payTo, chkFrom, chkTo;
  std::vector<int> shops, warehouses, logistics, flags;
  int tradeFrom_ = -1, tradeType = -1, chargeType = -1;
  int flagState = -1;
  int customerRemarkChoice = -1, serviceRemarkChoice = -1, printRemarkChoice = -1;
  std::wstring customerRemark, serviceRemark;
};
// The filter of the fields; throws OrderFilterStop ("时间格式不正确!") for a bound
// that is no date.
db::SqlFilter BuildAdvancedFilter(const FilterFields& f);

// The context menu's items for an order's futures state and freeze.
struct MenuRule {
  const wchar_t* message = nullptr;  // shown without owner
  bool stop = false;                 // nothing changes after the message
  std::vector<const char*> enabled, disabled;
};
MenuRule MenuRuleFor(bool hasStatus, int outerStatus, bool frozen);
// trade_PreLogisticSyn, read once per login.
bool PreLogisticSynOn();

// Cell values of the order list export.
struct ExportTransform {
  std::wstring operator()(const std::wstring& field, const std::wstring& value);

 private:
  std::function<std::wstring(int)> logisticName_;
};

// The order record the SMS window gets for one row, with the stored phone.
json::value SmsRecordFor(const htmlayout::dom::element& row, const std::wstring& tel);

// The arrival summary's fixed filter; without single-piece orders only orders of
// more than one piece are listed.
db::SqlFilter UcodeArriveFilter(bool includeOneOne);
// Why a row is not marked for logistics pre-synchronisation; empty when it may be.
std::wstring PreLogisticSynRefusal(const htmlayout::dom::element& row, int checkoutWhenEdit, int userId);
// CurStatus 5, the g_trade_extend mark and the log line of every order, in one
// transaction with bound values; a failure rolls all three back and raises.
void MarkPreLogisticSyn(const std::vector<int>& tradeIds, int userId);

}  // namespace trade_qh_order

class CTradeQhOrderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeQhOrderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const std::wstring& CurrentTab() const { return currentTab_; }

 private:
  using EventList = std::vector<EventMapEntry>;
  void AddFrameEvents(EventList& map);
  void AddSearchEvents(EventList& map);
  void AddEditEvents(EventList& map);
  void AddContactEvents(EventList& map);
  void AddLogisticsEvents(EventList& map);
  void AddLockEvents(EventList& map);

  // ---- frame ----
  bool OnTradeRowClick(const htmlayout::dom::element& list, void* params);
  bool OnTradeRowDblClick(const htmlayout::dom::element& list, void* params);
  bool OnDetailTabExpanded(const htmlayout::dom::element& tabs, void* params);
  bool OnTradeMenuPopup(const htmlayout::dom::element& menu, void* params);
  void OnOpenTradeDetail();
  void OpenTradeDetail(const htmlayout::dom::element& row);
  htmlayout::dom::element SelectedRow() const;
  // The list and key of a detail tab; empty for another name.
  htmlayout::dom::element DetailList(const std::wstring& tab, const char** key) const;
  void ShowError(const std::exception& e);

  // ---- searches and filters ----
  void OnQuickSearch();
  void OnCancelSearch();
  void OnAdvancedFilter();
  void OnResetFilter();
  bool OnFlagStateChanged(const htmlayout::dom::element& select, void* params);
  bool OnShopTreeChanged(const htmlayout::dom::element& tree, void* params);
  bool OnStatusTreeChanged(const htmlayout::dom::element& tree, void* params);
  void PageBind(const char* key, const db::SqlFilter& filter);
  trade_qh_order::FilterFields ReadFilterFields() const;

  // ---- edits ----
  void OnAppendRemark();
  void OnAddNote();
  void OnModifyNote();
  void OnManageFlags();
  bool OnFlagSelected(const htmlayout::dom::element& select, void* params);
  bool OnFlagMenuItem(const htmlayout::dom::element& item, void* params);
  bool OnChangeLogisticsBatch(const htmlayout::dom::element& item, void* params);
  void OnRevertCheck();
  // Kind 1 with the flag; false when the run ended before the procedure.
  void SetFlag(int flagId, bool fromMenu);

  // ---- exports and contact ----
  void OnExport();
  void OnExportDetail();
  void OnContactWangwang();
  void OnContactQq();
  void OnSendSms();
  void OnSendGroupSms();
  void OnSendMail();

  // ---- logistics ----
  void OnModifyPostID();
  void OnGetLogisticsNo();
  void OnPrintExpress();
  void OnPreLogisticSyn();
  void OnSeeTel();
  void OnUcodeArriveSort();
  bool OnIncludeOneOneChanged(const htmlayout::dom::element& box, void* params);

  // ---- lock, freeze, verification and shipping ----
  void OnCheckoutTrades();
  void OnCheckinTrades();
  void OnForceCheckout();
  void OnFreezeTrades();
  void OnUnfreezeTrades();
  void OnCancelCheckout();
  void OnCancelCheckoutBatch();
  void OnQhSend();
  void OnQhSendBatch();
  using QhBatchCall = TradeUtils::QhRefusals (*)(const std::vector<int>&, int);
  // A batch procedure on the checked or marked rows, then the list is read again.
  void RunQhBatch(QhBatchCall call, const wchar_t* done, const wchar_t* title, const wchar_t* reasonCaption,
                  const wchar_t* errorPrefix);

  htmlayout::dom::element tradeList_, goodsList_, logList_, noteList_;
  std::wstring currentTab_;
};
