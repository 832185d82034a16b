#include "orders/trade_goodsinfo/trade_goodsinfo_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"

using htmlayout::dom::element;

const WindowClassRegistration& CTradeGoodsInfoWindow::Registration() {
  static const WindowClassRegistration r{"TradeGoodsInfoWindow", "CTradeGoodsInfoWindow",
                                         L"trade/trade_check/trade_goodsinfo.html", L"关联货品", 550, 430,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CTradeGoodsInfoWindow::OnCreate(void* param) {
  if (param) item_ = *static_cast<const TradeGoodsInfoParams*>(param);
  const element form = FindCtrl(this, "#tab_goodsinfo");
  if (!form) return;
  try {
    // A merchant code no SKU carries leaves the form empty; the server still decides.
    form.xcall("bind", {json::value("trade_check__associated_goodsinfo"), json::value(item_.SpecBarcode)});
  } catch (const std::exception&) {
  }
}

void CTradeGoodsInfoWindow::OnCancel() {
  CloseWithResult(this, 2);
}

void CTradeGoodsInfoWindow::OnSave() {
  int code = 0;
  std::wstring message;
  try {
    soci::session& s = *CreateDbConnection();
    const int operatorId = BasicTools::GetCurrentUser().UID;
    RunSql(s, "call SP_TRADE_GOODS_ASSOCIATED(@P_ResultCode,@P_ErrorMsg,:P_SpecCode,:P_SpecBarcode,:P_OperatorID,"
              ":P_SkuID,:P_NumIID)"),
        soci::use(item_.TradeSpecCode, "P_SpecCode"), soci::use(item_.SpecBarcode, "P_SpecBarcode"),
        soci::use(operatorId, "P_OperatorID"), soci::use(item_.SkuID, "P_SkuID"), soci::use(item_.NumIID, "P_NumIID");
    soci::indicator ci = soci::i_null;
    RunSql(s, " select @P_ResultCode"), soci::into(code, ci);
    if (ci != soci::i_ok) code = 0;
    if (code != 0) {
      soci::indicator mi = soci::i_null;
      RunSql(s, " select @P_ErrorMsg"), soci::into(message, mi);
      if (mi != soci::i_ok) message.clear();
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"关联失败:" + qv::Utf8ToWide(e.what()), hwnd());
    return;
  }
  if (code != 0) {
    ShowMessage(false, message, hwnd());
    return;
  }
  ShowMessage(false, L"关联成功", hwnd());
  CloseWithResult(this, 1);
}

bool CTradeGoodsInfoWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &CTradeGoodsInfoWindow::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &CTradeGoodsInfoWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeGoodsInfoWindow);
