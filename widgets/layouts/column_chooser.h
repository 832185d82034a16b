#pragma once
// The window in which a user picks which columns a list shows and in what order,
// saved per user on the server for the list's statement.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CTabHeadConfigWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  // The parameter is the list's table element.
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void FillFieldList();
  void SaveColumnLayout();
  void ResetColumnLayout();
  void OnCancel();
  std::string ListKey() const;

  htmlayout::dom::element list_;
  bool notDraggable_ = false;
};

// The column-order text the chooser starts from: the user's saved layout read from
// the server (never from the cache), else the catalog's captions; empty when the
// statement has none.
std::wstring LoadChooserLayout(const std::string& key);
