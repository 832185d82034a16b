/*
 * Submits one order to, or cancels it at, the outer system behind its warehouse, and sends WMS
 * batches and interface pushes as external commands. Submit and cancel first look up the warehouse
 * type, which selects a rule, then read the order's state from the database, turn away a busy
 * order or an unsuitable state, and only then run a command. The futures type is decided from the
 * database alone. State rules are passed in as lists of status numbers, so the shared functions
 * hold the order of the checks and the two switches hold the differences. The public operations
 * turn standard exceptions into failed results.
 */
#include "services/trade_utils/outsourced_commands.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/ext_command/ext_command.h"

namespace TradeUtils {

namespace {

constexpr wchar_t kWrongType[] = L"订单类型不正确";
constexpr wchar_t kBusy[] = L"订单正在处理";
constexpr wchar_t kWrongState[] = L"订单状态不对";
constexpr wchar_t kUnknown[] = L"未知错误";

// An empty set matches nothing, so a rule with an empty list simply switches that check off.
bool In(int v, const std::vector<int>& set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// The order's state as the checks read it. The start values make an order without
// a row look busy, so it is refused.
struct OrderState {
  int outerStatus = 0;
  // Any value but 0 stops submit and cancel before the status is looked at.
  int operating = 1;
  int warehouseId = 0;
  // Filled by ReadCancelState only, and left empty when the cell is NULL.
  std::wstring number;
};

// Integers keep their start value on a NULL cell.
void TakeInt(int& target, int cell, soci::indicator ind) {
  if (ind == soci::i_ok) target = cell;
}

// A NULL OuterTradeStatus stays 0 here, and 0 is in every submit list, so an order that never had
// an outer state can be submitted. A NULL bOperating stays 1 and blocks it.
OrderState ReadSubmitState(int tradeId) {
  OrderState st;
  int status = 0, operating = 0, warehouse = 0;
  // The indicators start as null so that a query without a row leaves every start value of
  // OrderState in place.
  soci::indicator i1 = soci::i_null, i2 = soci::i_null, i3 = soci::i_null;
  RunSql(*CreateDbConnection(),
         "select OuterTradeStatus,bOperating,WarehouseID from g_trade_tradelist where TradeID=:TradeID"),
      soci::into(status, i1), soci::into(operating, i2), soci::into(warehouse, i3),
      soci::use(tradeId, "TradeID");
  TakeInt(st.outerStatus, status, i1);
  TakeInt(st.operating, operating, i2);
  TakeInt(st.warehouseId, warehouse, i3);
  return st;
}

// `outerNumber`: the order's number at the outer system, else its own number.
OrderState ReadCancelState(int tradeId, bool outerNumber) {
  OrderState st;
  // For a cancel, 0 would mean "nothing to cancel" and give success, so an unknown status must not
  // fall back to it. -2 is in none of the cancel lists: a NULL status goes on to the command, or
  // is refused where only state 1 may be cancelled.
  st.outerStatus = -2;
  int status = 0, operating = 0, warehouse = 0;
  std::wstring number;
  soci::indicator i1 = soci::i_null, i2 = soci::i_null, i3 = soci::i_null, i4 = soci::i_null;
  // Both queries return their columns in the same order, because one list of into targets serves
  // them. Change the two texts together.
  RunSql(*CreateDbConnection(), outerNumber ? "select OuterTradeStatus,OuterTradeNO,bOperating,WarehouseID "
                                              "from g_trade_tradelist where TradeID=:TradeID"
                                            : "select OuterTradeStatus,TradeNO,bOperating,WarehouseID from "
                                              "g_trade_tradelist where TradeID=:TradeID"),
      soci::into(status, i1), soci::into(number, i2), soci::into(operating, i3), soci::into(warehouse, i4),
      soci::use(tradeId, "TradeID");
  TakeInt(st.outerStatus, status, i1);
  if (i2 == soci::i_ok) st.number = number;
  TakeInt(st.operating, operating, i3);
  TakeInt(st.warehouseId, warehouse, i4);
  return st;
}

// `allowed` lists the states a submit may start from. With {0, 9}, status 9 goes out to the
// system, while status 11 ends with the wrong-state text and no command is run.
OuterOpResult OuterSubmit(int tradeId, const std::vector<int>& allowed) {
  const OrderState st = ReadSubmitState(tradeId);
  if (st.operating != 0) return MakeOuterOpResult(false, kBusy);
  if (!In(st.outerStatus, allowed)) return MakeOuterOpResult(false, kWrongState);
  int code = 0, flag = 0;
  std::wstring text;
  ExtCommand("outer", "deliver_order")
      .Arg(st.warehouseId)
      .Arg(1)
      .Arg(tradeId)
      .Answer(code)
      .Answer(flag)
      .Answer(text)
      .Run();
  // The code is judged before the flag. With any code but 10 the flag and text are dropped and the
  // caller gets the unknown-error message.
  if (code != 10) return MakeOuterOpResult(false, kUnknown);
  return MakeOuterOpResultFlag(flag, text);
}

// The switch in CancelOutsourcedTrade fills these fields by position, so a new or moved field
// shifts the values of each rule there.
struct CancelRule {
  bool outerNumber;          // send OuterTradeNO, else TradeNO
  int kind;                  // kind number of "cancel_order"
  std::vector<int> noCall;   // states that need no cancel at the outer system
  std::vector<int> refused;  // states the outer system can no longer cancel
  bool onlyState1;           // every state but the no-call ones and 1 is refused
  bool markCancelling;       // a flag-2 answer marks the order as being cancelled
};

// The no-call states are tested before the refused ones, because onlyState1 would otherwise refuse
// them too. With the Gsm rule, status 0 succeeds without a command, 1 is sent, and 4 is refused
// although its refused list is empty.
OuterOpResult OuterCancel(int tradeId, const CancelRule& rule) {
  const OrderState st = ReadCancelState(tradeId, rule.outerNumber);
  if (st.operating != 0) return MakeOuterOpResult(false, kBusy);
  if (In(st.outerStatus, rule.noCall)) return MakeOuterOpResult(true, L"");
  if (In(st.outerStatus, rule.refused) || (rule.onlyState1 && st.outerStatus != 1))
    return MakeOuterOpResult(false, kWrongState);
  int code = 0, flag = 0;
  std::wstring text;
  ExtCommand("outer", "cancel_order")
      .Arg(st.warehouseId)
      .Arg(st.number)
      .Arg(rule.kind)
      .Answer(code)
      .Answer(flag)
      .Answer(text)
      .Run();
  // A cancel is acknowledged with 11, where a submit is acknowledged with 10.
  if (code != 11) return MakeOuterOpResult(false, kUnknown);
  // Only the Shunfeng rule sets markCancelling. Its refused list holds the 11 written here, so a
  // second cancel of the same order stops at the state check. The system's text is kept in
  // CheckMsg.
  if (rule.markCancelling && flag == 2) {
    std::wstring msg = text;
    RunSql(*CreateDbConnection(),
           "update g_trade_tradelist set OuterTradeStatus=11,CheckMsg=:ChkMsg where TradeID=:TradeID"),
        soci::use(msg, "ChkMsg"), soci::use(tradeId, "TradeID");
  }
  return MakeOuterOpResultFlag(flag, text);
}

// Runs no command and does not look at bOperating. The status starts at -1, so a missing row or a
// NULL cell ends in the general status error and not in the success that 0 stands for.
OuterOpResult FuturesCancelCheck(int tradeId) {
  int status = -1, cell = 0;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(), "select outertradestatus from g_trade_tradelist where tradeid =:tradeid"),
      soci::into(cell, ind), soci::use(tradeId, "tradeid");
  TakeInt(status, cell, ind);
  if (status == 0) return MakeOuterOpResult(true, L"");
  if (status == 2)
    return MakeOuterOpResult(false, L"期货订单状态是待发货，请在期货订单管理界面撤销验货后，再驳回审核！");
  return MakeOuterOpResult(false, L"期货订单状态错误");
}

// Per-order WMS commands: flag 0 is success, the text is the refusal.
OuterOpResult WmsCommand(const char* method, int tradeId) {
  int flag = 0;
  std::wstring text;
  ExtCommand("wms", method).Arg(tradeId).Answer(flag).Answer(text).Run();
  if (flag == 0) return MakeOuterOpResult(true, L"");
  return MakeOuterOpResult(false, text);
}

// Submits from states 0 and 1, the same two that WmsCancel treats as having nothing to cancel.
OuterOpResult WmsSubmit(int tradeId) {
  const OrderState st = ReadSubmitState(tradeId);
  if (st.operating != 0) return MakeOuterOpResult(false, kBusy);
  if (!In(st.outerStatus, {0, 1})) return MakeOuterOpResult(false, kWrongState);
  return WmsCommand("create_wms_trade", tradeId);
}

// States 0 and 1 succeed at once, and 5, 6 and 7 are refused with their own message. Any other
// state, such as 3, is left for the WMS to decide. The order number that is read along with the
// state is not used, since the command takes the order id.
OuterOpResult WmsCancel(int tradeId) {
  const OrderState st = ReadCancelState(tradeId, false);
  if (st.operating != 0) return MakeOuterOpResult(false, kBusy);
  if (In(st.outerStatus, {0, 1})) return MakeOuterOpResult(true, L"");
  if (In(st.outerStatus, {5, 6, 7})) return MakeOuterOpResult(false, L"该状态下不允许驳回审核");
  return WmsCommand("cancel_wms_trade", tradeId);
}

// Here true marks an error, the reverse of MakeOuterOpResult. The prefix is put before the text of
// a flag 1 answer only; an exception's text goes out without it, and the text of any other answer
// is dropped.
WmsBatchResult WmsBatch(const char* method, const std::wstring& tradeIds, const wchar_t* prefix) {
  try {
    int flag = 0;
    std::wstring text;
    ExtCommand("wms", method).Arg(tradeIds).Answer(flag).Answer(text).Run();
    if (flag == 1) return MakeWmsBatchResult(true, prefix + text);
    return MakeWmsBatchResult(false, L"");
  } catch (const std::exception& e) {
    return MakeWmsBatchResult(true, ExtErrorText(e));
  }
}

}  // namespace

// The left join keeps an order whose warehouse has no row, and IFNULL turns the missing type into
// 2. Neither switch below has a case for 2, so such an order ends with the wrong-type message.
int GetOutsourcedWarehouseType(int tradeId) {
  try {
    int type = 0;
    soci::indicator ind = soci::i_null;
    RunSql(*CreateDbConnection(),
           "SELECT IFNULL(WarehouseType,2) FROM g_trade_tradelist g left join g_cfg_warehouselist cw ON "
           "g.WarehouseID=cw.WarehouseID WHERE TradeID=:TradeID AND TradeStatus=10 "),
        soci::into(type, ind), soci::use(tradeId, "TradeID");
    // Without a matching row the indicator stays null, and the 0 returned equals no enum value.
    return ind == soci::i_ok ? type : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// Each list names the states that type can be submitted from. Gsm and futures orders can be
// cancelled below but have no submit here, so they take the default branch.
OuterOpResult DeliverOutsourcedTrade(int tradeId) {
  try {
    switch (GetOutsourcedWarehouseType(tradeId)) {
      case kOuterKejie:
        return OuterSubmit(tradeId, {0, 9});
      case kOuterShunfeng:
        return OuterSubmit(tradeId, {0, 12});
      case kOuterQimen:
        return OuterSubmit(tradeId, {0, 2});
      case kOuterJdWms:
        return WmsSubmit(tradeId);
      default:
        return MakeOuterOpResult(false, kWrongType);
    }
  } catch (const std::exception& e) {
    return MakeOuterOpResult(false, ExtErrorText(e));
  }
}

// Reading one rule: a Qimen order sends OuterTradeNO with kind 3. Status 2 succeeds without a
// command, 3 is refused, and 1 is sent to the system.
OuterOpResult CancelOutsourcedTrade(int tradeId) {
  try {
    switch (GetOutsourcedWarehouseType(tradeId)) {
      case kOuterKejie:
        return OuterCancel(tradeId, {true, 1, {0, 9}, {8, -1}, false, false});
      case kOuterShunfeng:
        return OuterCancel(tradeId, {false, 1, {0, 12}, {11, 13}, false, true});
      case kOuterGsm:
        return OuterCancel(tradeId, {false, 1, {0}, {}, true, false});
      case kOuterQimen:
        return OuterCancel(tradeId, {true, 3, {0, 2}, {3, 6}, false, false});
      case kOuterJdWms:
        return WmsCancel(tradeId);
      case kOuterFutures:
        return FuturesCancelCheck(tradeId);
      default:
        return MakeOuterOpResult(false, kWrongType);
    }
  } catch (const std::exception& e) {
    return MakeOuterOpResult(false, ExtErrorText(e));
  }
}

OuterOpResult QueryOutsourcedTradeStatus(int tradeId) {
  // This check can stand outside the try, because the lookup turns its own standard exceptions
  // into 0, which fails the comparison.
  if (GetOutsourcedWarehouseType(tradeId) != kOuterJdWms) return MakeOuterOpResult(false, kWrongType);
  try {
    return WmsCommand("get_wms_trade_status", tradeId);
  } catch (const std::exception&) {
    // The caller gets a fixed text here, not the text of the exception as in submit and cancel.
    return MakeOuterOpResult(false, L"调用接口失败");
  }
}

WmsBatchResult CreateWmsTrades(const std::wstring& tradeIds) {
  return WmsBatch("create_wms_trade", tradeIds, L"创建订单错误：");
}

WmsBatchResult CancelWmsTrades(const std::wstring& tradeIds) {
  return WmsBatch("cancel_wms_trade", tradeIds, L"订单取消错误：");
}

WmsBatchResult ConsignWmsTrades(const std::wstring& tradeIds) {
  return WmsBatch("consign_wms_trade", tradeIds, L"订单发货错误：");
}

// Checks neither the warehouse type nor the order's state. Unlike WmsCommand, a success passes the
// answer's text on to the caller.
OuterOpResult PushTradeToInterface(int tradeId) {
  try {
    int flag = 0;
    std::wstring text;
    ExtCommand("interface", "push_trade").Arg(tradeId).Answer(flag).Answer(text).Run();
    if (flag == 0) return MakeOuterOpResult(true, text);
    return MakeOuterOpResult(false, L"订单推送失败:" + text);
  } catch (const std::exception& e) {
    return MakeOuterOpResult(false, ExtErrorText(e));
  }
}

}  // namespace TradeUtils
