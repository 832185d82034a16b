#pragma once
// "TradeSelectWindow": finds one order among all orders and picks the order or one
// of its goods lines. Run modally with a TradeSelectParams whose "tradeinfo" entry
// is a json::value map; on result 1 it holds `TradeID` and `SpecID` (-1: the
// whole order).
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

class CTradeSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The search of one key over the trimmed text: the statement to page and its
  // filter, or the refusal to show. Typed text only ever travels as a bound value.
  struct Search {
    const char* key = nullptr;
    db::SqlFilter filter;
    const wchar_t* refusal = nullptr;
  };
  static Search BuildSearch(int type, const std::wstring& text);

 private:
  void OnSearch();
  void OnSearchCancel();
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  bool OnTradeDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnGoodsDoubleClick(const htmlayout::dom::element& list, void* params);
  void Page(const char* key, const db::SqlFilter& filter);

  json::value* result_ = nullptr;
  htmlayout::dom::element tradeList_, goodsList_;
};
