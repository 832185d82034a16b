#pragma once
// "MoneyGoodsDetailWindow" (到货货品分析): the goods lines of platform orders beside the
// system SKUs they stand for, selected on the server from a panel of order, goods and
// confirmation conditions; the order's detail on a double click, and the export with
// its codes as texts. A tab; no parameter, nothing returned.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"

class CMoneyGoodsDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyGoodsDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterForm {
    int timeType = 5;
    std::wstring beginDate, beginTime, endDate, endTime;
    std::wstring tradeNo, nickName, ptGoodsNo, ptTitle, goodsNo, goodsName;
    std::vector<int> shops, flags, classes, brands;
    int confirm = -1, marked = -1, curStatus = -1, refund = -1;
  };
  // The conditions as one JSON object of values (the procedure reads each as a value);
  // empty, with the refusal, when a date is missing or no date.
  static std::string Conditions(const FilterForm& form, std::wstring& refusal);
  // The ids a class or brand tree choice stands for: none below 1, else the option and
  // every option beneath it.
  static std::vector<int> TreeIds(const htmlayout::dom::element& tree, int value);
  // The text the export writes for a code of the list.
  static std::wstring ExportValueText(const std::wstring& field, const std::wstring& value);

 private:
  void OnFilter();
  void OnShowAll();
  void OnReset();
  void OnSelectCustomer();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnExport();
  void RunFilter(const std::string& conditions);

  htmlayout::dom::element list_;
};
