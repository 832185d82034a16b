#pragma once
// "SellbackCheckDetailWindow" (退换单详细信息): the head of a return under review:
// reason, carrier and waybill back, receiving type and warehouse, the exchange
// receiver, postage and remark. Parameter: the address of the SellbackID; 1 after a
// save.
#include <string>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CSellbackCheckDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellbackCheckDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Goods returned − goods sent in exchange − postage, as the form shows it.
  static std::wstring RefundText(const std::wstring& goodsPay, const std::wstring& goodsRcv,
                                 const std::wstring& postage);

 private:
  void OnSave();
  void OnCancel();
  void OnProvinceChanged();
  void OnCityChanged();
  void OnNewReason();
  void OnTypeChanged();
  void RecomputeRefund();
  void SetRegions(const std::wstring& province, const std::wstring& city, const std::wstring& town);

  htmlayout::dom::element form_;
  int sellbackId_ = 0;
};
