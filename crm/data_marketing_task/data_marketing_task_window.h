#pragma once
// "DataMarketingTaskWindow" (营销任务): the work list of the open marketing tasks: a
// task's customers searched and removed, its summary and action history, a mail or SMS
// action started and recorded, the task closed or analysed, and an SMS to phone
// numbers from a workbook. Opened from the menu as a tab; no parameter, no result.
#include "app/registry/window_classes.h"

class CDataMarketingTaskWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDataMarketingTaskWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  int Task() const;
  void OnLoadTask();
  bool OnTaskChanged(const htmlayout::dom::element&) { return OnLoadTask(), true; }
  void OnSearch();
  void OnStyle();
  bool OnStyleChanged(const htmlayout::dom::element&) { return OnStyle(), true; }
  void OnStart();
  void OnDetail();
  bool OnRowDblClick(const htmlayout::dom::element&) { return OnDetail(), true; }
  void OnChat(bool qq);
  void OnWangwang() { OnChat(false); }
  void OnQq() { OnChat(true); }
  void OnRemove();
  void OnExport();
  void OnClose();
  void OnAnalysis();
  void OnImportPhones();
  // The started action's record; a failure is told.
  void RecordStart(int task, int actionType);

  htmlayout::dom::element customers_;
  htmlayout::dom::element actions_;
};
