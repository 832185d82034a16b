#pragma once
// "ApiMatchDetailWindow" (修改平台货品对应关系): the match editor, run modally with the
// address of an ApiMatchDetailParams (services/api_utils/match_detail_params.h). One id:
// the system SKU or pack the platform SKU stands for and its synchronisation settings;
// any other count: only the settings, saved to every listed match. Result 1 after a save.
#include <optional>
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_value.h"
#include "services/api_utils/match_detail_params.h"

class CApiMatchDetailWindow : public CBaseWindowT<ApiMatchDetailParams> {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The forced-binding flag a linked match gets: 0 only when the platform merchant
  // code is not empty and equals the system item's merchant code.
  static int ForcedBindFlag(const std::wstring& platBarcode, const std::wstring& specBarcode);
  // A whole number typed into a settings field (blanks around it allowed); none for
  // anything else, which the save refuses instead of storing 0.
  static std::optional<int> ParseTypedInt(const std::wstring& text);
  // The batch update of the settings of those matches; the warehouse list is set only
  // with own settings. Values are bound; the ids enter the text from integers only.
  static std::string BatchUpdateSql(bool ownSettings, const std::vector<int>& ids);

 protected:
  void OnParams(ApiMatchDetailParams& params) override;

 private:
  bool Single() const { return ids_.size() == 1; }
  void FillWarehouses();
  void TickWarehouses(const std::wstring& list);
  void EnableSettings(bool on);
  void OnSelectSpec();
  void OnSelectFit();
  bool OnRuleChoiceChanged(const htmlayout::dom::element& he, void* params);
  void OnSave();
  void OnCancel();
  // The settings the page holds, in the order of their placeholders; false (told) when
  // a number field holds no whole number.
  bool ReadSettings(db::SqlValues& out, int& ownSettings);
  std::string CheckedWarehouses() const;

  std::vector<int> ids_;
};
