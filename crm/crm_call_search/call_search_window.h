#pragma once
// "HisCallWindow" (客  户 > 电话查询): the recorded calls, found by customer, number or
// handling text or filtered by the panel; a call's fields, customer, order and handling
// history below the list, where notes are appended and fields and customer saved.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CCallSearchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCallSearchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  void OnShowTradeDetail();
  void OnTradeTrace();
  void OnAppendHandle();
  void OnSaveInfo();
  void OnSelectCustomer();
  void OnSaveCustomer();
  void OnExport();
  void OnImport();

  void PageList(const char* key, const json::value& value);
  void BindPane(const htmlayout::dom::element& pane, const char* key, int id, const wchar_t* missing);
  int LinkedTradeId() const;
  void LoadCall(int recId);
  void NetworkError();

  htmlayout::dom::element list_, history_, trade_, udf_;
  change_outcome::LoadedRecord loadedCall_;  // the chosen call's fields as the pane shows them
  int loadedCallId_ = 0;
};
