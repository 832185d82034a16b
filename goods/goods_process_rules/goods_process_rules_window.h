#pragma once
// "GoodsProcessRulesWindow" (加工模板, a tab from 货品管理 > 货品加工): the processing
// templates in use with the lines of the clicked one; opens the editor, the run, the
// batch run, the blocked templates, the history and the processing-order print, and
// exports and imports templates in one layout. Takes no parameter.
#include <vector>

#include "app/registry/window_classes.h"

class CGoodsProcessRulesWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProcessRulesWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRuleClick(const htmlayout::dom::element& list, void* params);
  bool OnRuleDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnNew();
  void OnCopy();
  void OnModify();
  void OnProcess();
  void OnBatch();
  void OnBlocked();
  void OnHistory();
  void OnSearch();
  void OnReset();
  void OnShowAll();
  void OnImport();
  void OnPrint();
  void OnExport();

  void Edit(int processId, bool copy, const wchar_t* none);
  // ProcessIDs of the current and ticked rows, in list order.
  std::vector<int> ChosenIds() const;
  void Refresh();

  htmlayout::dom::element rules_, products_, materials_;
};
