#pragma once
// "TradeHgCustomerWindow": the consumer identities (消费者认证查询), opened in a tab from
// 订 单 > 跨境电商 > 消费者管理. ID numbers and phones show masked; the editor
// (TradeHgCustomerDetailWindow) and the export read the whole values, each logged
// first. Searches, filters, new, import, export and the extraction rules. It takes no
// parameter and returns nothing.
#include "app/registry/window_classes.h"

class CTradeHgCustomerWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgCustomerWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const json::value& filter);
  void Say(const std::wstring& text);

  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  void OnOpen();
  void OnNew();
  void OnImport();
  void OnExport();
  void OnRules();

  htmlayout::dom::element list_;
};
