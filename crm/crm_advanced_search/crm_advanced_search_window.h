#pragma once
// "CrmAdvancedSearchWindow": builds a customer condition out of rows, one kind per
// source button. Run modally with a map {type, ClassID}: type 1 leaves a filter value
// under "sql" (the rows kept on the workstation), 2 stores a group's rows, 3 makes a
// group. Returns 1 when saved, 2 when cancelled.
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CCrmAdvancedSearchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  int Type() const;
  int ClassId() const;
  std::vector<htmlayout::dom::element> AddCondition(const std::wstring& sourceBtn);
  void BindChoices(const htmlayout::dom::element& row);
  void Rebuild(const std::wstring& data);
  bool OnSource(const htmlayout::dom::element& button);
  bool OnDelete(const htmlayout::dom::element& button);
  void OnClear();
  void OnSave();
  void OnRename();
  bool OnGoods(const htmlayout::dom::element& button);
  bool OnProvince(const htmlayout::dom::element& dropdown);
  // The rows as saved form; false (with the offending element focused) when a date
  // or edit is empty.
  bool ReadRows(std::vector<json::value>& rows);
  bool SaveRows(const std::vector<json::value>& rows);

  json::value* param_ = nullptr;
  std::wstring loadedData_;  // a group's stored conditions as this window read them
};
