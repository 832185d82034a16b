/*
 * Edits or creates one option of a SKU option class, depending on whether the opener passed an
 * option id above 0. The opener's values are copied on creation, so the parameters are not needed
 * afterwards. Saving checks both fields, then looks for a clash in the class, writes, clears the
 * cached options and closes with 1; any refusal or error leaves the dialog open with the typed
 * text.
 */
#include "goods/spec_option/spec_option_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/lookups.h"

using htmlayout::dom::element;

namespace spec_option {

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";
void Tell(win::HWND owner, const std::wstring& text) { win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK); }
}  // namespace

bool ClashesInClass(soci::session& s, int classId, int optionId, const std::wstring& name,
                    const std::wstring& number) {
  bool clash = false;
  ForEachRow(
      "SELECT OptionID FROM g_cfg_goodsspec WHERE (OptionName=:OptionName OR OptionNO=:OptionNO) AND "
      "OptionClassID=:OptionClassID",
      s,
      [&](const soci::row& r) {
        // A new option clashes with whatever row is found. When option 5 is edited and takes the
        // number of option 7, row 5 is passed over and the walk goes on until row 7 sets the flag
        // and stops it.
        clash = optionId <= 0 || static_cast<int>(db::CellInt(r, 0)) != optionId;
        return !clash;
      },
      {name, number, classId});
  return clash;
}

}  // namespace spec_option

const WindowClassRegistration& CSpecOptionWindow::Registration() {
  static const WindowClassRegistration r{"SpecOptionWindow", "CSpecOptionWindow",
                                         L"goods_mgr/goods_spec/goods_option.html", L"规格字段设置", 320, 220,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CSpecOptionWindow::OnCreate(void* param) {
  const auto* p = static_cast<const SpecOptionEditParams*>(param);
  if (!p) return;
  classId_ = p->OptionClassID;
  optionId_ = p->OptionID;
  // A new option keeps its empty edits, but its class id has been taken over above for the insert.
  if (optionId_ > 0) {
    SetCtrlText(this, "#edit_name", p->OptionName);
    SetCtrlText(this, "#edit_no", p->OptionNO);
  }
}

bool CSpecOptionWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSpecOptionWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSpecOptionWindow::OnCancel() { CloseWithResult(this, 2); }

void CSpecOptionWindow::OnSave() {
  const std::wstring name = ::Trim(GetCtrlText(this, "#edit_name", L""));
  if (name.empty()) return spec_option::Tell(nullptr, L"可选名称不能为空！");
  const std::wstring number = ::Trim(GetCtrlText(this, "#edit_no", L""));
  if (number.empty()) return spec_option::Tell(nullptr, L"可选编号不能为空！");
  try {
    soci::session& s = *CreateDbConnection();
    if (spec_option::ClashesInClass(s, classId_, optionId_, name, number))
      return spec_option::Tell(hwnd(), L"同一类别的规格字段不能重复！");
    // The update is given no class id, since an edit does not move the option to another class.
    if (optionId_ > 0)
      ExecuteSql("update_specname_in_classID", {name, number, optionId_});
    else
      ExecuteSql("insert_specname_in_classID", {classId_, name, number});
  } catch (const std::exception&) {
    return spec_option::Tell(hwnd(), L"操作失败");
  }
  // Done after the write and before closing, so that later lookups do not go on using the options
  // cached before the change.
  BasicTools::ClearSpecOptionsCache();
  spec_option::Tell(hwnd(), L"保存成功！");
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSpecOptionWindow);
