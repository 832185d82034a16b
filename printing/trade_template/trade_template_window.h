#pragma once
// "TradeTemplateWindow": the named waybill (kind 1) and delivery-note (kind 2)
// templates: search by name, new, change, delete, copy, and the designers. Run
// modally with an optional map whose `Type` is the kind first shown (1 without one).
#include <string>

#include "app/registry/window_classes.h"

class CTradeTemplateWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadList();
  void BindAll();
  htmlayout::dom::element FirstChecked() const;
  void OnDirectorChanged();
  void OnSearch();
  void OnNew();
  bool OnModify();
  void OnDelete();
  void OnDesign();
  void OnCopy();
  void OpenDesigner(const htmlayout::dom::element& row);
  bool CopyExpress(int id, const std::wstring& name, int logisticId);
  bool CopySendBill(int id, const std::wstring& name);

  int kind_ = 1;
  htmlayout::dom::element list_;
};
