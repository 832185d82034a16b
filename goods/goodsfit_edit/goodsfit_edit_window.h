#pragma once
// The combination pack editor "GoodsFitEditWindow" (modal): a new pack without a
// parameter, else the GoodsFitEditParams of services/goods_utils/goods_editor_params.h
// (the pack to edit, or an ordinary goods to turn into a pack; the warehouse of the
// member stock; copy 1 saves the loaded pack as a new one). Result 1 after a save.
#include <memory>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/common/fit_shares.h"
#include "services/goods_utils/goods_editor_params.h"

namespace soci {
class session;
}

class CGoodsFitEditWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsFitEditWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text, const char* focus = nullptr);
  bool Ask(const std::wstring& text);
  void Load();
  void AppendLoadedMember(const goods_common::FitMember& m, const std::wstring& goodsNo, const std::wstring& specCode);
  std::vector<goods_common::FitMember> Members() const;
  std::vector<htmlayout::dom::element> MemberRows() const;
  void ShowMembers(const std::vector<goods_common::FitMember>& members);
  void ShowFooter(const std::vector<goods_common::FitMember>& members);
  void Recompute();
  // Rows a value changed in since the member model read them.
  void NoteRowChanged(const htmlayout::dom::element& target);
  void MarkMembersChanged();
  std::vector<goods_common::FitFieldChange> FieldChanges() const;

  void OnAddMembers();
  void OnDeleteMembers();
  bool OnMemberDoubleClick(const htmlayout::dom::element& he, void* params);
  bool OnMemberEdited(const htmlayout::dom::element& he, void* params);
  bool OnFixedToggled(const htmlayout::dom::element& he, void* params);
  void OnClassChanged();
  void OnBrandChanged();
  void OnSave();
  void OnCancel();
  // The checks before the transaction; false when one stopped the save.
  bool CheckBeforeSave(const std::vector<goods_common::FitMember>& members);
  // The transaction; false when it stopped or failed (nothing written).
  bool SaveInTransaction(const std::vector<goods_common::FitMember>& members, int* newGoodsId, bool* converted);
  static std::wstring MembersMark(soci::session& s, int packId);

  GoodsFitEditParams params_;
  int goodsId_ = 0, specId_ = 0;
  htmlayout::dom::element form_, detail_;
  // The footer, found once: every typed quantity writes it, and a search of the
  // changed page would walk every member row to reach it.
  htmlayout::dom::element totalCount_, totalAmount_, packGrades_, salesGrades_;
  // The member rows' numbers and shown shares and totals, kept beside the rows: a
  // typed value reads the rows it changed and writes the cells whose text differs.
  struct MemberModel;
  std::unique_ptr<MemberModel> model_;
  std::vector<goods_common::FitMember> loaded_;
  std::wstring loadedMembersMark_;  // the stored member rows at opening (MembersMark)
  std::wstring loadedBarcode_;
};
