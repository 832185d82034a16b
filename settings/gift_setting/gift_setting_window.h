#pragma once
// "GiftSettingWindow": every gift strategy, searched by name, shop or bought goods,
// put into groups, blocked once its period has ended, and the remark keywords that
// stop all gifts. A tab of 设  置 > 策略设置; no parameter. Strategies are edited in
// "GiftSettingEditWindow", run with a gift_strategy::GiftEditorParams.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CGiftSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGiftSettingWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void RefreshGroupLists();

 private:
  void OnNew();
  void OnChange();
  bool OnRowDoubleClick(const htmlayout::dom::element& row);
  void OnCopy();
  void OnDelete();
  void OnSearchMode();
  void OnSearch();
  void OnSearchCancel();
  void OnSuggestions();
  void OnBlockAll();
  void OnBlockChecked();
  void OnNewGroup();
  void OnChangeGroup(const htmlayout::dom::element& item);
  void OnSaveKeywords();

  void DisableBlockControls();
  bool PageBind(const char* key, const std::vector<json::value>& values = {});
  void RefreshList();
  htmlayout::dom::element FirstRow(const wchar_t* selector) const;
  // Blocks the strategies and logs each one not blocked yet, in one transaction.
  void Block(const std::vector<int>& ids);
  // The ids (1 or more) of the rows ticked or current.
  std::vector<int> GroupIds();
  void SetGroup(const std::wstring& name, const std::vector<int>& ids);

  htmlayout::dom::element list_;
  std::wstring keywords_;
};
