#pragma once
// "CaseTypeWindows" (事务类别): the tree of service-case types in g_cfg_treelist, edited
// here (new type, sub-type, rename, delete, search). Run with an int* it is also the
// type picker: a double click writes the node's RecID there and closes with 1.
#include <string>

#include "app/registry/window_classes.h"

namespace casetype {

// A tree option's own name: its text up to the first line break, without the texts
// of the options nested in it.
std::wstring NodeName(const htmlayout::dom::element& option);

// The LIKE pattern of a typed keyword: "%" around it, backslashes doubled so they
// match themselves; a typed "%" or "_" keeps its wildcard meaning.
std::wstring SearchPattern(const std::wstring& keyword);

}  // namespace casetype

class CCaseTypeWindows : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  void OnDestroy() override;

 private:
  void Say(const std::wstring& text);
  int SelectedId();
  void Refresh();
  bool NameTaken(const std::wstring& name);
  void OnNewType();
  void OnNewSubType();
  void OnRename();
  void OnDelete();
  void OnSearch();
  bool OnDoubleClick(const htmlayout::dom::element& he, void* params);

  int* picked_ = nullptr;  // the caller's, not owned
  htmlayout::dom::element tree_;
};
