#include "settings/logistic_cover/logistic_cover_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CLogisticCoverWindow::Registration() {
  static const WindowClassRegistration r{"LogisticCoverWindow",
                                         "CLogisticCoverWindow",
                                         L"setting/logistic_setting/logistic_cover.html",
                                         L"派送范围",
                                         900,
                                         700,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

bool CLogisticCoverWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  return CBaseWindow::HandleEvent(he, group, prm);
}

void CLogisticCoverWindow::OnParams(LogisticCoverParams& params) {
  SetTitle((L"派送范围-" + params.RegionName).c_str());
  const element list = FindCtrl(this, "#cover_list");
  settings::BindList(list, "setting_logistic__cover_list", {json::value(params.RegionID)});
  if (!list || params.LogisticID == 0) return;
  if (element row = list.find_first(L"tr[rec_id='" + std::to_wstring(params.LogisticID) + L"']")) {
    row.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT, 0);
    row.scroll_to_view(true, true);
  }
}

QV_REGISTER_WINDOW(CLogisticCoverWindow);
