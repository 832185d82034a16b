/*
 * Sends a purchase order to an outside warehouse, asks about its state there, and lets the user
 * choose a reason for aborting it. The push picks a command by warehouse type, turns the answer
 * into a result map for the caller and a CurStatus for g_purchase_order, and writes that status
 * last. Failures of a command become a result with a message instead of an exception.
 */
#include "services/purchase_utils/purchase_outer.h"

#include <exception>

#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/ext_command/ext_command.h"

namespace PurchaseUtils {

namespace {

OuterPushResult MakePush(int status, const std::wstring& msg) {
  OuterPushResult r = json::value::make_map();
  r.set_item("OrderStatus", json::value(status));
  r.set_item("StatusMessage", json::value(msg));
  return r;
}

OuterQueryResult MakeQuery(int success, const std::wstring& msg) {
  OuterQueryResult r = json::value::make_map();
  r.set_item("success", json::value(success));
  r.set_item("msg", json::value(msg));
  return r;
}

// Gives 0 when the id cannot be read. The server assigns a new id to each connection, so two
// different values around a command reveal a reconnection.
long long ConnectionId(soci::session& s) {
  long long id = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, "SELECT CONNECTION_ID()"), soci::into(id, ind);
  return s.got_data() && ind == soci::i_ok ? id : 0;
}

// "outer"/"deliver_order" for a purchase order (kind 2): the accepted flag and text.
int Deliver(int warehouseId, int orderId, std::wstring& msg) {
  int unused = 0, flag = 0;
  // Answers are taken in the order they are declared, so the first one must stay although its
  // value is not used. `flag` starts at 0, which callers treat as not accepted.
  ExtCommand("outer", "deliver_order")
      .Arg(warehouseId)
      .Arg(2)
      .Arg(orderId)
      .Answer(unused)
      .Answer(flag)
      .Answer(msg)
      .Run();
  return flag;
}

void WriteStatus(int orderId, int status) {
  RunSql(*CreateDbConnection(),
         "update g_purchase_order set CurStatus = :CurStatus  where OrderID = :OrderID"),
      soci::use(status, "CurStatus"), soci::use(orderId, "OrderID");
}

// The session's own text for a connection lost while an answer was read.
bool LostWhileReading(const std::exception& e) {
  return db::ErrorCode(e) == 23 && db::ErrorMessage(e) == "disconnected when read";
}

}  // namespace

OuterPushResult PushPurchaseOrderToOuter(int orderId, int warehouseId, int warehouseType) {
  // Other types have nothing to send: the caller gets OrderStatus 1 with no message, and the
  // order's status is not touched.
  if (warehouseType != 1 && warehouseType != 3 && warehouseType != 5 && warehouseType != 7 &&
      warehouseType != 9)
    return MakePush(1, std::wstring());
  OuterPushResult result = MakePush(1, std::wstring());
  int status = kPurchasePushFailed;
  try {
    soci::session& s = *CreateDbConnection();
    std::wstring msg;
    switch (warehouseType) {
      case 1: {
        const long long before = ConnectionId(s);
        const int flag = Deliver(warehouseId, orderId, msg);
        const long long after = ConnectionId(s);
        // A reconnection during the command leaves its outcome unknown.
        const bool ok = flag == 1 && before == after && before != 0;
        result = MakePush(ok ? 1 : 0, msg);
        // Success here means the push is under way, not that the warehouse has accepted the order,
        // unlike the types below.
        status = ok ? kPurchasePushing : kPurchasePushFailed;
        break;
      }
      case 3:
      case 7: {
        const bool ok = Deliver(warehouseId, orderId, msg) == 1;
        result = MakePush(ok ? 1 : 0, msg);
        // A negative answer is recorded as a refusal for type 7 and as a failed push for type 3.
        status = ok ? kPurchaseAccepted : (warehouseType == 7 ? kPurchaseRefused : kPurchasePushFailed);
        break;
      }
      case 5: {
        int failed = 0;
        ExtCommand("wms", "create_wms_purchase").Arg(orderId).Answer(failed).Answer(msg).Run();
        // This command answers 0 for success, the opposite of the flag from Deliver.
        result = MakePush(failed == 0 ? 1 : 0, msg);
        status = failed == 0 ? kPurchaseAccepted : kPurchasePushFailed;
        break;
      }
      case 9: {
        int current = 0;
        soci::indicator ind = soci::i_null;
        RunSql(s, "select CurStatus from g_purchase_order where OrderID = :OrderID"),
            soci::into(current, ind), soci::use(orderId, "OrderID");
        // An order already accepted must not be delivered twice. Returning here skips WriteStatus,
        // so its accepted status stays.
        if (s.got_data() && ind == soci::i_ok && current == kPurchaseAccepted)
          return MakePush(0, L"采购单状态错误，请刷新后重试！");
        const bool ok = Deliver(warehouseId, orderId, msg) == 1;
        result = MakePush(ok ? 1 : 0, msg);
        status = ok ? kPurchaseAccepted : kPurchasePushFailed;
        break;
      }
    }
    WriteStatus(orderId, status);
    return result;
  } catch (const std::exception& e) {
    // The request went out and only its answer was lost: the warehouse may be
    // working on it. A type-9 order is sent again from 7, so it is not told as taken.
    if (LostWhileReading(e) && warehouseType != 9) {
      status = kPurchasePushing;
      result = MakePush(1, std::wstring());
    } else {
      status = kPurchasePushFailed;
      result = MakePush(0, L"操作失败");
    }
  }
  // Outside the try, so an error while recording the failure reaches the caller.
  WriteStatus(orderId, status);
  return result;
}

OuterQueryResult QueryOuterPurchaseOrder(int orderId, int warehouseType) {
  if (warehouseType != 5) return MakeQuery(0, L"该仓储类型不支持查询功能");
  try {
    int failed = 0;
    std::wstring msg;
    ExtCommand("wms", "get_wms_po_status").Arg(orderId).Answer(failed).Answer(msg).Run();
    // Only the value 1 counts as a failure and passes the message on; on success the message is
    // dropped.
    if (failed == 1) return MakeQuery(0, msg);
    return MakeQuery(1, std::wstring());
  } catch (const std::exception&) {
    return MakeQuery(0, L"接口调用失败");
  }
}

bool ChooseAbortReason(win::HWND owner, std::wstring& reason) {
  // The map carries the window's settings in and the chosen reason out. Unless the window returns
  // 1, `reason` keeps its earlier value.
  json::value map = json::value::make_map();
  map.set_item("title", json::value(std::wstring(L"采购单中止原因")));
  map.set_item("tip", json::value(std::wstring(L"请选择中止的原因:")));
  map.set_item("octype", json::value(22));
  map.set_item("listtype", json::value(17));
  if (RunWindowModalByName("PurchaseAbortReasonWindow", owner, &map, nullptr) != 1) return false;
  reason = map.get_item("reason").get(L"");
  return true;
}

}  // namespace PurchaseUtils
