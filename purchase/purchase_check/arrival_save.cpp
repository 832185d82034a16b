/*
 * Stores an arrival made from counted goods in one guarded transaction and turns what happened
 * into a single end state for the calling desk. The order's arrivals are counted before the
 * change, and counted again only when the outcome is unknown, so that a rise shows the arrival was
 * stored. A refusal by the creating code is carried out of the transaction in local flags, which
 * are looked at before the guard's own outcome.
 */
#include "purchase/purchase_check/arrival_save.h"

#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"

namespace purchase_check {

namespace {
constexpr wchar_t kCheckUnknownOutcome[] = L"操作结果未知，已重新读取，请核对";
}  // namespace

ArrivalSaveResult SaveArrival(const PurchaseUtils::ArrivalFromCounts& in) {
  // Read back after a lost reply: one more arrival of the order means the save arrived.
  const auto arrivals = [&in] {
    // Stays -1 if the read fails, which keeps a failed count apart from an order with no arrivals.
    long long n = -1;
    db::GuardedRead("purchase_check_arrivals", [&] {
      int id = in.orderId;
      RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=:OrderID"),
          soci::into(n), soci::use(id, "OrderID");
    });
    return n;
  };
  const long long before = arrivals();

  ArrivalSaveResult out;
  bool stored = false;
  bool refused = false;
  PurchaseUtils::ArrivalRefused::Reason reason{};
  const db::GuardedResult r = db::GuardedChange("purchase_check_save", [&] {
    stored = false;
    refused = false;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    try {
      out.created = PurchaseUtils::CreateArrivalFromCounts(s, in);
    } catch (const PurchaseUtils::ArrivalRefused& e) {
      guard.Rollback();
      refused = true;
      reason = e.reason();
      out.message = e.message();
      return;
    }
    guard.Commit();
    stored = true;
  });
  if (refused) {
    out.end = reason == PurchaseUtils::ArrivalRefused::Reason::kCountsChanged ? ArrivalSaveEnd::kCountsChanged
                                                                              : ArrivalSaveEnd::kNotStored;
    return out;
  }
  if (r.outcome == db::GuardedOutcome::kUnknown || r.outcome == db::GuardedOutcome::kUnknownDown) {
    out.message = kCheckUnknownOutcome;
    // What the server kept decides the page: a stored arrival is never saved twice.
    const bool arrived = r.outcome == db::GuardedOutcome::kUnknown && before >= 0 && arrivals() > before;
    out.end = arrived ? ArrivalSaveEnd::kStoredUnknown : ArrivalSaveEnd::kNotStored;
    return out;
  }
  if (r.outcome != db::GuardedOutcome::kDone || !stored) {
    out.message = qv::Utf8ToWide(r.message);
    out.end = ArrivalSaveEnd::kNotStored;
    return out;
  }
  out.end = ArrivalSaveEnd::kStored;
  return out;
}

}  // namespace purchase_check
