#pragma once
// "TradeInTransitWindow": the orders on their way to the customer (status 8), a tab
// opened from 订单 > 发货在途. Searched by twelve keys, narrowed by one quick-filter
// tree at a time; arrival confirmation, waybill number, flag, print remark, freeze
// and unfreeze act on the checked orders. No parameter, returns nothing.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CTradeInTransitWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeInTransitWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement and the one bound value of a search; no key for an unknown type,
  // a refusal for an empty text. The text only ever travels as a value.
  struct Search {
    const char* key = nullptr;
    std::wstring value;
    const wchar_t* refusal = nullptr;
  };
  static Search BuildSearch(int type, const std::wstring& typed);

 private:
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  bool OnTradeDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnDetailMenu();
  void OnSearch();
  void OnSearchCancel();
  bool OnTimeFilter(const htmlayout::dom::element& tree, void* params);
  bool OnIdFilter(const htmlayout::dom::element& tree, void* params);
  void OnReceiveConfirm();
  void OnAppendRemark();
  void OnAddFlag();
  bool OnFlagChanged(const htmlayout::dom::element& select, void* params);
  void OnModifyPostId();
  void OnFreeze();
  void OnUnfreeze();
  void OnExport();
  bool OnContextMenuRequest(const htmlayout::dom::element& row, void* params);

  void OpenDetail(int tradeId);
  // page_bind of the order list; false when the list answered an error.
  bool BindList(const char* key, const json::value& value = json::value());
  void RefreshList();

  htmlayout::dom::element tradeList_, goodsList_;
};
