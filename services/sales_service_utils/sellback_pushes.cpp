/*
 * Sends returns and repair orders to outer systems through extension commands and turns the
 * answers into small result values. PushSellbackToOuterWarehouse chooses the path by sellback
 * type: either a direct outer command whose answer is written as the new status, or the WMS path
 * through CreateWmsReturn. The WMS calls share RunWmsReturn, and exceptions from commands become
 * failure results instead of reaching the window. CancelSellbackSFManualWait sends no command and
 * only changes the local row.
 */
#include "services/sales_service_utils/sellback_pushes.h"

#include <exception>

#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/ext_command/ext_command.h"

namespace SalesServiceUtils {

namespace {

SellbackPushResult MakePushResult(bool accepted, const std::wstring& msg) {
  SellbackPushResult r = json::value::make_map();
  r.set_item("OrderStatus", json::value(accepted));
  r.set_item("StatusMessage", json::value(msg));
  return r;
}

// The text key depends on the call, "ErrorMsg" for the status query and "msg" for create and
// cancel, so a caller has to read the key of the call it made.
WmsReturnResult MakeWmsResult(bool success, const char* key, const std::wstring& msg) {
  WmsReturnResult r = json::value::make_map();
  r.set_item("bSuccess", json::value(success));
  r.set_item(key, json::value(msg));
  return r;
}

// Writes the status whatever the old one was, so the caller decides beforehand whether the change
// is allowed.
void WriteSellbackStatus(int sellbackId, int status) {
  RunSql(*CreateDbConnection(),
         "update g_sellback_list set TradeStatus = :TradeStatus where SellbackID = :SellbackID "),
      soci::use(status, "TradeStatus"), soci::use(sellbackId, "SellbackID");
}

// Status after "deliver_order" by type: accepted, refused.
void DeliverStatuses(int type, int& accepted, int& refused) {
  // A return taken by the Kejie type is recorded as still being pushed, the other types as
  // accepted. A refusal is kSellbackRefused for the Gsm and Qimen types and kSellbackPushFailed
  // for the Kejie and Sf types.
  accepted = type == kSellbackKejie ? kSellbackPushing : kSellbackAccepted;
  refused = (type == kSellbackGsm || type == kSellbackQimen) ? kSellbackRefused : kSellbackPushFailed;
}

// The answers are bound in order, first the code and then the message. Code 0 is success and drops
// the message; another code passes the message on as the refusal. An exception gives the caller's
// fixed text instead of the cause.
WmsReturnResult RunWmsReturn(const char* method, int sellbackId, const char* key, const wchar_t* failedCall) {
  try {
    int failed = 0;
    std::wstring msg;
    ExtCommand("wms", method).Arg(sellbackId).Answer(failed).Answer(msg).Run();
    if (failed != 0) return MakeWmsResult(false, key, msg);
    return MakeWmsResult(true, key, std::wstring());
  } catch (const std::exception&) {
    return MakeWmsResult(false, key, failedCall);
  }
}

}  // namespace

SellbackPushResult PushSellbackToOuterWarehouse(int sellbackId, int outerWarehouseId, int sellbackType) {
  // This starting value is not what the caller gets: each case of the switch and the catch block
  // put their own result in its place.
  SellbackPushResult result = MakePushResult(true, std::wstring());
  try {
    switch (sellbackType) {
      case kSellbackKejie:
      case kSellbackSf:
      case kSellbackGsm:
      case kSellbackQimen: {
        // The first answer is not used but still has to be bound, since the answers are taken by
        // position.
        int unused = 0, flag = 0;
        std::wstring msg;
        ExtCommand("outer", "deliver_order")
            .Arg(outerWarehouseId)
            .Arg(3)
            .Arg(sellbackId)
            .Answer(unused)
            .Answer(flag)
            .Answer(msg)
            .Run();
        int accepted = 0, refused = 0;
        DeliverStatuses(sellbackType, accepted, refused);
        WriteSellbackStatus(sellbackId, flag == 1 ? accepted : refused);
        result = MakePushResult(flag == 1, msg);
        break;
      }
      case kSellbackJdWms: {
        // This path writes no status itself; it only translates the WMS result into the push
        // result.
        const WmsReturnResult wms = CreateWmsReturn(sellbackId);
        const json::value ok = wms.get_item("bSuccess");
        // A missing or non-boolean bSuccess counts as a refusal.
        if (ok.is_bool() && ok.get(false))
          result = MakePushResult(true, std::wstring());
        else
          result = MakePushResult(false, wms.get_item("msg").get(L""));
        break;
      }
      default:
        result = MakePushResult(false, L"仓库类型不支持");
        break;
    }
  } catch (const std::exception& e) {
    // A command that failed or was never answered was not taken: the window must
    // not read it as accepted.
    const std::wstring cause = db::ErrorMessageW(e);
    // Has its own try so that a failing status update cannot prevent the log line and the failure
    // result below. Types other than Qimen get no status update in this handler.
    try {
      if (sellbackType == kSellbackQimen)
        RunSql(*CreateDbConnection(),
               "update g_sellback_list set TradeStatus = 8 where SellbackID = :SellbackID "),
            soci::use(sellbackId, "SellbackID");
    } catch (const std::exception&) {
    }
    // The cause goes to the sellback's log only; the window gets the general text.
    InsertSellbackLog(sellbackId, L"接口发生异常：" + cause);
    result = MakePushResult(false, L"操作失败！");
  }
  return result;
}

WmsReturnResult CreateWmsReturn(int sellbackId) {
  return RunWmsReturn("create_wms_return", sellbackId, "msg", L"调接口失败");
}

WmsReturnResult GetWmsReturnStatus(int sellbackId) {
  return RunWmsReturn("get_wms_ro_status", sellbackId, "ErrorMsg", L"接口调用失败");
}

WmsReturnResult CancelWmsReturn(int sellbackId) {
  return RunWmsReturn("cancel_wms_ro", sellbackId, "msg", L"接口调用失败");
}

// The type is checked before the status, so an unsupported type gets the type message whatever its
// status.
WmsReturnResult QueryOuterReturnStatus(int sellbackId, int sellbackType, int sellbackStatus) {
  if (sellbackType != kSellbackJdWms) return MakeWmsResult(false, "ErrorMsg", L"不支持该退货单类型");
  if (sellbackStatus != kSellbackAccepted) return MakeWmsResult(false, "ErrorMsg", L"该退货单状态不正确");
  return GetWmsReturnStatus(sellbackId);
}

// Works on the status the caller passes in and neither reads the row again nor writes a new
// status, so the caller must pass a current one and record the outcome itself.
WmsReturnResult CancelOuterReturn(int sellbackId, int sellbackType, int sellbackStatus) {
  if (sellbackType != kSellbackJdWms) return MakeWmsResult(false, "msg", L"该退货单类型不正确");
  if (sellbackStatus == kSellbackRefused) return MakeWmsResult(true, "msg", std::wstring());
  if (sellbackStatus == kSellbackAccepted) return CancelWmsReturn(sellbackId);
  return MakeWmsResult(false, "msg", L"该退货单状态不正确");
}

// The service's code is passed on unchanged, and the sellback review takes anything but 0 as a
// failure and rolls back.
ServiceOpResult PushLogisticPrintOrder(int kind, int direction, int orderId) {
  const char* method = kind == kPushSellback ? "deal_sales_back"
                       : kind == kPushRepair ? "deal_repair"
                                             : nullptr;
  if (!method) return MakeServiceOpResult(-80, L"无效的推送类型");
  try {
    int code = 0;
    std::wstring msg;
    ExtCommand("logisticprint", method).Arg(orderId).Arg(direction).Answer(code).Answer(msg).Run();
    return MakeServiceOpResult(code, msg);
  } catch (const std::exception& e) {
    return MakeServiceOpResult(-99, L"物流推送失败:" + db::ErrorMessageW(e));
  }
}

ServiceOpResult CancelSellbackSFManualWait(int sellbackId, const std::wstring& text) {
  if (sellbackId <= 0) return MakeServiceOpResult(-1, L"无效的退换单ID");
  try {
    soci::session& s = *CreateDbConnection();
    int status = 0, manual = 0;
    // The indicators let a NULL column be read without an exception; it then fails the checks
    // below like a wrong value.
    soci::indicator i1 = soci::i_null, i2 = soci::i_null;
    RunSql(s, "SELECT TradeStatus, bSFManual FROM g_sellback_list WHERE SellbackID=:SellbackID"),
        soci::into(status, i1), soci::into(manual, i2), soci::use(sellbackId, "SellbackID");
    if (!s.got_data()) return MakeServiceOpResult(-3, L"不存在的退换单");
    if (i1 != soci::i_ok || status != kSellbackWaitReview)
      return MakeServiceOpResult(-4, L"退换单状态已发生变更");
    if (i2 != soci::i_ok || manual != 1) return MakeServiceOpResult(-5, L"当前非人工确认状态,不需要取消!");
    // The flag and the push number are cleared in one statement, so neither is left without the
    // other.
    RunSql(s, "UPDATE g_sellback_list SET bSFManual=0, PushNO='' WHERE SellbackID=:SellbackID"),
        soci::use(sellbackId, "SellbackID");
    // The text is appended without a separator, so the caller has to bring its own punctuation.
    InsertSellbackLog(sellbackId, L"取消顺丰人工筛单等待" + text);
    return MakeServiceOpResult(0, L"操作成功");
  } catch (const std::exception&) {
    return MakeServiceOpResult(-99, L"处理发生异常");
  }
}

}  // namespace SalesServiceUtils
