#pragma once
// "FlagWindow": names and colours of the record flags of one kind (g_cfg_recordflag
// FlagType), and the font colours of order states (kind 13). Parameter: int* kind, or
// -1 for every kind. Returns 1 after a save of one kind, 2 when 保存 found no change.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CFlagWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement that finds a record using a flag of the kind (the id bound as :FlagID).
  static const char* InUseSql(int kind);

 private:
  bool OnKindClick(const htmlayout::dom::element& item);
  bool OnRowClick(const htmlayout::dom::element& row);
  void SwitchKind(int kind);
  void FillList();
  void FillFonts();
  void OnNew();
  void OnDelete();
  bool OnUnsavedRowDoubleClick(const htmlayout::dom::element& row);
  bool OnColourClick(const htmlayout::dom::element& button);
  bool OnColourChosen(const htmlayout::dom::element& item);
  bool OnEdited(const htmlayout::dom::element& edit);
  void OnSave();
  bool SaveRows(const std::vector<htmlayout::dom::element>& rows);
  void MarkChanged();
  static std::wstring FlagSnapshot(int kind, bool lock);

  htmlayout::dom::element list_;
  htmlayout::dom::element colourTarget_;
  int kind_ = 0;
  bool everyKind_ = false;
  std::vector<int> deleted_;
  std::wstring loadedFlags_;  // the kind's flags as stored when shown or last saved
};
