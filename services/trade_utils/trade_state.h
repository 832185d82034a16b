#pragma once
// State changes of single orders: pre-order to review, conversion to the platform's
// own warehouse, freezing, moving reserved stock to another warehouse, and the
// passwords that guard forced review and forced sending. Each runs on the calling
// thread's server session; the changing ones join a transaction the caller has open
// on this thread, else they own one.
#include <string>

#include "services/trade_utils/trade_types.h"

namespace TradeUtils {

// The password kinds of CheckForcePassword.
enum ForcePasswordKind : int {
  kForceCheckPassword = 0,  // trade_ForceCheckPassWord
  kForceSendPassword = 1,   // trade_ForceSendPassWord
};

// Through the server's SP_PRETRADES_TO_CHK: {0 "ok"} when it moved the order,
// {-1 its ErrorMsg} when not, {-99 the error's text} on any failure.
TradeOpResult PreTradeToCheck(int tradeId);
// An order awaiting review becomes an order shipped from the platform's warehouse
// (status 10, lock released, reserved stock given back). Refusals change nothing;
// {-8} when there is no platform warehouse of the shop's kind. The log line is
// written after the commit. Database errors reach the caller, except a failing
// read of the lock setting ({-7} with its text).
TradeOpResult ConvertTradeToPlatformWarehouse(int tradeId);
// Sets the flag and reason and logs it; {-1 "冻结订单失败!"} for an id without an
// order and on any failure, nothing written then. Callers check first with
// CheckTradeBeforeFreeze.
TradeOpResult FreezeTrade(int tradeId, const std::wstring& reason);
// {-2} when the order is not frozen or missing.
TradeOpResult UnfreezeTrade(int tradeId);
// {0} also for an id without an order. Database errors reach the caller.
TradeOpResult CheckTradeNotFrozen(int tradeId);
// {-2} frozen (callers test for a negative code), {-3} no goods lines, {-4}/{-5}
// the first line without goods or with a SKU of other goods. Writes nothing.
TradeOpResult CheckTradeBeforeFreeze(int tradeId);
// Moves the reserved counts of an order awaiting review; the caller changes the
// order's WarehouseID in the same transaction. Inside the caller's transaction a
// refusal leaves the roll-back to the caller.
TradeOpResult ChangeTradeWarehouse(int tradeId, int newWarehouseId);

// Whether the typed text is the password kept in the setting `cfgKey` of
// g_cfg_sys. An unset or empty setting never matches. A stored value
// "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>" is checked by hashing the
// typed text; any other value is the password itself. Neither text is logged or
// kept. Database errors reach the caller.
bool MatchesPasswordSetting(const std::wstring& typed, const std::string& cfgKey);
// The forced review (0) or forced sending (1) password; any other kind is false
// without asking the server.
bool CheckForcePassword(const std::wstring& typed, int kind);

}  // namespace TradeUtils
