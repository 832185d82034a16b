#pragma once
// "SellbackCheckGoodsDetailWindow": adds or changes one returned or exchange line of
// a return under review. Parameter: a value map {bSendback, nRecID (0 adds),
// nSellbackID}; 1 when the line was saved, with the return's totals and its log row.
#include "app/registry/window_classes.h"

class CSellbackCheckGoodsDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellbackCheckGoodsDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnPickSpec();
  void OnPickFit();
  void OnCancel();
  void RecomputeTotal();
  htmlayout::dom::element Field(const wchar_t* name) const;
  std::wstring FieldText(const wchar_t* name) const;
  void Refuse(const std::wstring& text, const wchar_t* field);

  htmlayout::dom::element form_;
  int sendback_ = 0;
  int recId_ = 0;
  int sellbackId_ = 0;
};
