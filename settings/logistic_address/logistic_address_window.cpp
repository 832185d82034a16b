/*
 * Edits the one address kept for a logistics company, whose id comes in as the parameter. OnCreate
 * lets the form read the address and then loads a second copy for the save to check against; if
 * the form's read fails, saving is disabled. OnSave has the form write the whole address, and the
 * window closes with result 1 unless the save is not done.
 */
#include "settings/logistic_address/logistic_address_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace {

// One row per company (a unique key on LogisticID): the first save makes it, later
// ones replace it, also when two editors save at once.
constexpr char kSave[] =
    "REPLACE INTO g_logistic_address(LogisticID,LLinkMan,LPhone,LZip,LProvince,LCity,LTown,LAdr) "
    "VALUES(:LogisticID,:LLinkMan,:LPhone,:LZip,:LProvince,:LCity,:LTown,:LAdr)";

// An empty result means success: the reply is no map or its code is 0. A failure without a text
// gets a general one, so callers can test for empty alone.
std::wstring FormError(const json::value& r) {
  if (!r.is_map() || ValueToInt(r.get_item("code"), 0) == 0) return {};
  std::wstring text = ValueToText(r.get_item("error"), L"", false);
  return text.empty() ? L"数据库错误" : text;
}

}  // namespace

const WindowClassRegistration& CLogisticAddressWindow::Registration() {
  static const WindowClassRegistration r{"LogisticAddressWindow",
                                         "CLogisticAddressWindow",
                                         L"setting/logistic_setting/logistic_address.html",
                                         L"物流公司地址填写",
                                         700,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CLogisticAddressWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  LogisticID = param ? *static_cast<int*>(param) : 0;
  json::value r;
  FindCtrl(this, "#warehouse_info")
      .xcall(
          "bind",
          {json::value("select LLinkMan,LPhone,LZip,LProvince,LCity,LTown,LAdr from g_logistic_address where "
                       "LogisticID=:LogisticID"),
           json::value(LogisticID)},
          &r);
  // Checked before loaded_ is filled, so a failed read ends with the button disabled and no copy
  // to compare with.
  const std::wstring error = FormError(r);
  if (!error.empty()) {
    // An address that could not be read is not saved over as an empty one.
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    win::MessageBoxW(hwnd(), error.c_str(), settings::kBoxCaption, win::MB_OK);
    return;
  }
  // Reads the same columns as the form's query above, so the check covers what the user sees. The
  // two lists have to change together.
  loaded_ = change_outcome::LoadedRecord(
      "SELECT LLinkMan,LPhone,LZip,LProvince,LCity,LTown,LAdr FROM g_logistic_address WHERE "
      "LogisticID=:LogisticID",
      {LogisticID});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // An address never read refuses its save as changed rather than overwrite it.
  }
}

bool CLogisticAddressWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CLogisticAddressWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLogisticAddressWindow::OnSave() {
  settings::LoadedSave save;
  save.what = "logistic address save";
  // Passed for a first save as well, as this window has no separate state for a new address.
  save.loaded = &loaded_;
  save.changedText = L"地址已经被系统或者其它人员修改，请重新打开后再修改！";
  save.write = [&] {
    json::value r;
    // The id is passed on its own and the other seven placeholders are left to the form. REPLACE
    // removes the old row and inserts a new one, so a table column not named in kSave falls back
    // to its default on each save.
    FindCtrl(this, "#warehouse_info").xcall("update", {json::value(kSave), json::value(LogisticID)}, &r);
    // A lost connection goes to RaiseOnFormFailure and is not treated as an ordinary error text.
    // Other failures are returned below as the text to show.
    if (r.is_map() && db::IsConnectionLost(ValueToInt(r.get_item("code"), 0)))
      change_outcome::RaiseOnFormFailure(r);
    return FormError(r);
  };
  save.texts = {L"保存成功", L"网络中断，地址未保存，已重新连接，请重新保存", L"数据库错误", false};
  // The window stays open with the typed address, so the user can save again.
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CLogisticAddressWindow);
