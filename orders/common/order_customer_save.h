#pragma once
// The customer step of saving an order typed in by hand (manual and periodic
// orders): the customer named by the form's nickname is updated or created, in its
// own transaction, before the order is written. The customer stays stored whatever
// happens to the order; a retry finds it again by its nickname.
#include <functional>
#include <string>

#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "platform/win/win.h"

namespace order_customer {

struct Region {
  std::wstring province, city, town;
};

// The region texts as far as the cascade has current options: the city only under
// a province, the district only under both.
Region ReadRegion(const CtrlWindow& w);

// Updates or inserts the customer of the form's #customerinfo (#edt_nickname,
// #chk_auto_nickname, [field='Tel'], #edt_customerremark) and writes nickname and
// region. `customerId` is the window's current customer (0 none). Returns the stored
// customer's id, or 0 after the failure was shown (nothing of this step kept).
int SaveOrderCustomer(const CtrlWindow& w, win::HWND owner, int customerId, const Region& region);

// After an order save whose outcome is unknown (kUnknown or kUnknownDown): whether the
// hand-typed order `tradeId` is on the server, read again rather than sent twice. The
// user is told through `tell` to check it. An order whose arrival cannot be read counts
// as stored, so the caller locks its form instead of letting a second order be made.
bool StoredAfterUnknownOutcome(const db::GuardedResult& r, int tradeId,
                               const std::function<void(const std::wstring&)>& tell);

// The payment number of an order paid online (#cleaningstyle 2): an empty #payno goes
// on only after `ask` says yes; a number another live order already holds stops the
// save after `tell`. A failed look-up is told and does not stop the save. False when
// the save stops here.
bool CheckPayNumber(const CtrlWindow& w, const std::function<bool(const std::wstring&)>& ask,
                    const std::function<void(const std::wstring&)>& tell);

}  // namespace order_customer
