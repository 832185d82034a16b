#include "money/distributor_rechargelog/distributor_rechargelog_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

const WindowClassRegistration& CDistributorRechargeLogWindow::Registration() {
  static const WindowClassRegistration r{"DistributorRechargeLogWindow",
                                         "CDistributorRechargeLogWindow",
                                         L"money/distributor/distributor_rechargelog.html",
                                         L"分销商充值记录",
                                         700,
                                         500,
                                         0x928C0000,
                                         0x52000000,
                                         0};
  return r;
}

CDistributorRechargeLogWindow::~CDistributorRechargeLogWindow() = default;

db::SqlFilter CDistributorRechargeLogWindow::RechargeFilter(int distributorId,
                                                            const std::wstring& operatorText) {
  db::SqlFilter f;
  f.Add(" WHERE gdv.DistributorID=:distributor AND gdv.IOType=1 AND gdv.Remark=:remark",
        {{"distributor", db::SqlValue(distributorId)}, {"remark", db::SqlValue(std::wstring(L"充值"))}});
  if (!operatorText.empty()) f.AddContains("u.UserName", "operator", qv::WideToUtf8(operatorText));
  return f;
}

void CDistributorRechargeLogWindow::OnCreate(void* param) {
  const int* id = static_cast<const int*>(param);
  distributorId_ = id ? *id : 0;
  list_ = FindCtrl(this, "#log_list");
  OnShowAll();
}

bool CDistributorRechargeLogWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorRechargeLogWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CDistributorRechargeLogWindow::OnSearch() {
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  if (list_)
    list_.xcall("page_bind",
                {json::value("distributor_rechargelog"), RechargeFilter(distributorId_, text).ToValue()});
}

void CDistributorRechargeLogWindow::OnShowAll() {
  if (list_)
    list_.xcall("page_bind",
                {json::value("distributor_rechargelog"), RechargeFilter(distributorId_, L"").ToValue()});
}

void CDistributorRechargeLogWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

QV_REGISTER_WINDOW(CDistributorRechargeLogWindow);
