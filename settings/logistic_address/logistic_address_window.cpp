#include "settings/logistic_address/logistic_address_window.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// One row per company (a unique key on LogisticID): the first save makes it, later
// ones replace it, also when two editors save at once.
constexpr char kSave[] =
    "REPLACE INTO g_logistic_address(LogisticID,LLinkMan,LPhone,LZip,LProvince,LCity,LTown,LAdr) "
    "VALUES(:LogisticID,:LLinkMan,:LPhone,:LZip,:LProvince,:LCity,:LTown,:LAdr)";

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
  const std::wstring error = FormError(r);
  if (!error.empty()) {
    // An address that could not be read is not saved over as an empty one.
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    win::MessageBoxW(hwnd(), error.c_str(), settings::kBoxCaption, win::MB_OK);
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
  json::value r;
  FindCtrl(this, "#warehouse_info").xcall("update", {json::value(kSave), json::value(LogisticID)}, &r);
  const std::wstring error = FormError(r);
  if (!error.empty()) {
    win::MessageBoxW(hwnd(), error.c_str(), settings::kBoxCaption, win::MB_OK);
    return;
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CLogisticAddressWindow);
