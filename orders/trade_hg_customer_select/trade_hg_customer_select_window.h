#pragma once
// "TradeHgCustomerSelectWindow": picks one consumer identity, run by
// TradeHgUtils::SelectHgCustomer with the map {"orderfrom": site}. The list and its
// searches stay within that site (-1 or none: every site); a double click writes
// "recid" and ends with 1. Without a map it ends with 2.
#include "app/registry/window_classes.h"

class CTradeHgCustomerSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgCustomerSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  int Site() const;
  void Say(const std::wstring& text);
  void OnSearch();
  void OnSearchCancel();
  bool OnPick(const htmlayout::dom::element& he, void* params);

  json::value* map_ = nullptr;
  htmlayout::dom::element list_;
};
