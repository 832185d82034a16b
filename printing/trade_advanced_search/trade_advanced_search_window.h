#pragma once
// "TradeAdvancedSearchWindow": the editor of one goods-summary condition, built from
// wildcard rows and up to two keywords. Parameter: a map {type: 2 change / 3 new,
// TypeID: the condition for 2, the group for 3}; ends with 1 after saving.
#include <string>

#include "app/registry/window_classes.h"

class CTradeAdvancedSearchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadCondition();
  htmlayout::dom::element AppendRow(const std::wstring& source);
  void RebuildText();
  bool OnAddRow(const htmlayout::dom::element& he, void* params);
  bool OnDeleteRow(const htmlayout::dom::element& he, void* params);
  bool OnEditKeyword(const htmlayout::dom::element& he, void* params);
  void OnClear();
  void OnSave();
  void OnCancel();
  void OnRename();
  // A name for the condition that may be stored, else a message shown and false.
  bool NameAllowed(const std::wstring& name);

  std::wstring text_;
  int percentCount_ = 0;
  bool keyword1_ = false;
  bool keyword2_ = false;
  htmlayout::dom::element rows_;
  htmlayout::dom::element templates_;
  int type_ = 0;
  int typeId_ = 0;
};
