#pragma once
// Money writes: dues, receipts and payments, pre-payments, approvals, transfers,
// write-offs and offsets through the server's money procedures or short fixed
// statement sequences; the money log, item lookup and the open bill of an
// operation. Everything runs on the calling thread's server session and joins a
// transaction that thread already holds.
#include <functional>
#include <string>

#include "db/decimal.h"
#include "services/money_utils/money_types.h"

namespace MoneyUtils {

// Inserts one g_money_log row. Database errors reach the caller.
void WriteMoneyLog(int operatorId, int billType, int billId, int logType, const std::wstring& logDetail,
                   int optResult);

// The server's id of an income or expense item; 0 when it cannot be read.
int GetMoneyItemId(const std::wstring& itemName, int inOrOut);

// The newest open (status 0 or 1) bill of a kind (MoneyBillType 1, 2, 3, 5, 7)
// that belongs to an operation, its status into `curStatus`; 0 when none (then
// `curStatus` is left alone), for another kind or on a database error. Kinds 1
// and 2 look up by the order id only.
int FindOpenMoneyBill(int billType, int operationType, int operationId, int& curStatus);

// The procedure wrappers: the procedure's code and message (and the new id as
// `insert_id` where one is made); a database error gives -99 "执行发生异常!"
// (-99 "操作发送异常!" for the pre-payments, -10 for the write-offs).
MoneyResult WriteDue(int customerType, int customerId, int operationType, int operationId, int operatorId,
                     const decimal& moneyTotal, const std::wstring& summary);
MoneyResult WriteInOut(int accountId, int shopId, int itemId, int customerType, int customerId,
                       int operatorId, int operationType, int operationId, int inOutType,
                       const decimal& amountIn, const decimal& amountOut, int dueId,
                       const std::wstring& summary, const std::wstring& payTime = std::wstring());
MoneyResult WritePreCharge(int operatorId, int dueId, const decimal& preTotal, const std::wstring& summary);
MoneyResult WriteOtherPreCharge(int operatorId, int customerType, int customerId, const decimal& preTotal,
                                const std::wstring& summary);
MoneyResult CheckInOut(int inOutId, int operatorId);
// In a transaction of its own unless the thread holds one: committed on code 0,
// rolled back on any other code or an error.
MoneyResult TransferBetweenAccounts(int accountFrom, int accountTo, const decimal& transferMoney,
                                    const std::wstring& summary);
MoneyResult WriteOffDue(int dueId, int operatorId, const std::wstring& summary);
MoneyResult WriteOffInOut(int inOutId, int operatorId, const std::wstring& summary);

// Writes off the open due of a purchase return; -1 when it has none.
MoneyResult WriteOffDueOfOperation(int operationId, int operatorId, const std::wstring& summary);

// Offsets `amount` against an open due and records the offset (`insert_id`). The
// due is read locked inside the transaction, so two offsets at once both count.
// A due that does not exist is refused (-1) and nothing is written.
MoneyResult ChargeAgainstDue(int dueId, int operatorId, const decimal& amount, const std::wstring& summary);

// Marks an open due settled by hand; -99 with the error's text on a database error.
MoneyResult MarkDueSettled(int dueId, int operatorId, const std::wstring& summary);

// A booking that reaches the books at most once, whatever happens to the reply.
// BookOnce runs `book` (the wrappers above and the rows that belong with the booking)
// in a transaction of its own that also stores `key` in g_money_booking; inside it
// the wrappers let database errors through instead of making codes of them. When the
// reply is lost, the key is looked up on the reopened session, so the booking is known
// stored or not. The caller keeps the key of a booking whose outcome stayed unknown and
// gives it again: a stored key stops the booking at its first statement (the key's unique
// index refuses a second copy), before the booking is sent. The calling thread must hold
// no transaction: the booking's commit is its own.
struct BookingOutcome {
  enum Kind {
    kBooked,     // committed (also when found by its key after a lost reply)
    kRefused,    // the procedure's code was not 0, or the server refused a statement
    kNotStored,  // the reply was lost and the key is not on file: nothing was booked
    kUnknown,    // the reply was lost and the key could not be looked up
  } kind = kUnknown;
  // The wrapper's result (kBooked when the reply came, kRefused); for a statement the
  // server refused, code -99 with `failedText`.
  MoneyResult result;
  bool lostReply = false;        // the window says the outcome was read back
  bool reconnectFailed = false;  // the session could not be reopened; that was said
};
// A key no other booking has.
std::string NewBookingKey();
BookingOutcome BookOnce(const std::string& key, const std::function<MoneyResult()>& book,
                        const wchar_t* failedText = L"执行发生异常!");
// Whether the booking of `key` is stored; database errors reach the caller.
bool IsBooked(const std::string& key);

}  // namespace MoneyUtils
