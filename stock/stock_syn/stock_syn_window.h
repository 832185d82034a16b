#pragma once
// "StockSynWindow" (库存同步记录, menu 库 存, a tab): every push of a quantity to a
// platform, newest first, filtered by result or shop, searched by five keys and
// exported; 查看同步设置 opens the rules dialog. The parameter is ignored.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CStockSynWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockSynWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct ListBind {
    const char* key = nullptr;
    std::vector<json::value> values;
    const wchar_t* refusal = nullptr;
  };
  // The record key of a tree value: all, succeeded, failed or one shop's records.
  static ListBind TreeBind(int value);
  // A keyword search of kind 1-5; no key for any other kind. Equality searches bind
  // the keyword as typed (trimmed); the name search binds a LIKE pattern in which
  // typed "\", "%" and "_" match themselves and blanks match anything.
  static ListBind BuildSearch(int type, const std::wstring& typed);

 private:
  void Bind(const ListBind& bind);
  bool OnRecordTreeChanged(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnExport();
  void OnShowSyncSettings();

  htmlayout::dom::element list_;
};
