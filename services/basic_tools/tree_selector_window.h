#pragma once
// "CommonTreeSelectorWindow": picks one node of a catalogue tree by a double click.
// Its parameter is a value map whose "SQL_Name" names the catalog statement
// (columns: node value, parent value, text); a choice leaves the node's value under
// "Value" and ends with 1.
#include "app/registry/window_classes.h"

class CCommonTreeSelectorWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool LoadTree(const std::string& key);
  void OnNodeDoubleClick();

  json::value* map_ = nullptr;
};
