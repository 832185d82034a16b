#pragma once
// "UserDefineFieldWindow": the spare attribute slots of customers and call records
// (设  置 > 自定义属性, a dialog without a parameter). The page's tree fixes the slots
// (id = class * 100 + n); for the chosen slot the window edits its name, its enabled flag
// and its option values. A slot's row is made on its first save.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CUserDefineFieldWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CUserDefineFieldWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  // The tree's current node, and its value (0 without one; below 100 a class node).
  htmlayout::dom::element CurrentNode(int& value);
  void BindOptions(int udfId);
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnSlotChosen();
  void OnNew();
  void OnModify();
  void OnSave();
  void LoadSlot(int id);

  htmlayout::dom::element tree_;
  htmlayout::dom::element list_;
  change_outcome::LoadedRecord loaded_;  // the chosen slot as the page shows it
  int loadedSlot_ = 0;
};
