/*
 * Stores the customer of a hand-typed order and makes two checks around the order save itself.
 * SaveOrderCustomer finds the customer by window id or nickname, lets the page's form update or
 * insert the base data, then writes nickname and region before committing. ReadRegion supplies the
 * region texts it needs. CheckPayNumber looks for another order with the same payment number, and
 * StoredAfterUnknownOutcome reads the order back when the result of a save is not known.
 */
#include "orders/common/order_customer_save.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/lookups.h"

using htmlayout::dom::element;

namespace order_customer {

namespace {

std::wstring Trimmed(const CtrlWindow& w, const char* sel) { return Trim(GetCtrlText(w, sel, L"")); }

element CurrentOption(const CtrlWindow& w, const char* sel) {
  const element d = FindCtrl(w, sel);
  // Gives an empty element both when the control is missing and when it has no current option.
  return d ? d.find_first(L":root > popup > option:current") : element();
}

// Runs a db-info method on the customer form; the new id for an insert, else 1 on
// success and 0 when the form reports a failure.
long long RunCustomerForm(const element& form, const char* method, const char* key, int id) {
  if (!form) return 0;
  json::value r;
  if (id > 0)
    form.xcall(method, {json::value(key), json::value(id)}, &r);
  else
    form.xcall(method, {json::value(key)}, &r);
  // A failed or unreadable answer leaves by exception, so SaveOrderCustomer's catch shows the
  // form's own message and Commit is not reached. A missing code counts as -1, a failure.
  if (!r.is_map() || ValueToInt(r.get_item("code"), -1) != 0) {
    const std::wstring message = ValueToText(r.get_item("error"), L"", false);
    throw std::runtime_error(qv::WideToUtf8(message.empty() ? L"更新客户信息失败" : message));
  }
  // An answer without insert_id gives 0, which SaveOrderCustomer later treats as a failed save.
  if (std::string(method) == "insert") return static_cast<long long>(ValueToInt(r.get_item("insert_id"), 0));
  return 1;
}

// A new customer is registered now, whatever the form's hidden field held from the
// last customer bound to it.
int InsertCustomer(const CtrlWindow& w, const element& form) {
  SetCtrlText(w, "[field='RegTime']", GetNowText().c_str());
  return static_cast<int>(RunCustomerForm(form, "insert", "trade_manual__insert_customerinfo", 0));
}

void UpdateCustomerBase(const element& form, int id) {
  RunCustomerForm(form, "update", "trade_manual__update_customerinfo_base", id);
}

}  // namespace

Region ReadRegion(const CtrlWindow& w) {
  Region r;
  // Each level is read only if the one above has a current option. A province without a city gives
  // the province and two empty texts, even if the district control still shows something.
  const element p = CurrentOption(w, "#province");
  if (!p) return r;
  r.province = FindCtrl(w, "#province") ? GetCtrlText(w, "#province", L"") : L"";
  const element c = CurrentOption(w, "#city");
  if (!c) return r;
  r.city = GetCtrlText(w, "#city", L"");
  if (CurrentOption(w, "#district")) r.town = GetCtrlText(w, "#district", L"");
  return r;
}

// The nickname decides the way. With a nickname and a current customer, that customer is updated
// by id; with a nickname alone, the customer is searched by name and inserted if not found.
// Without a nickname one is made up first and then searched in the same way, and the incoming
// customerId is not used.
int SaveOrderCustomer(const CtrlWindow& w, win::HWND owner, int customerId, const Region& region) {
  const element form = FindCtrl(w, "#customerinfo");
  element remark = FindCtrl(w, "#edt_customerremark");
  // The customer statements take the customer remark as the customer's Remark.
  if (remark) remark.set_attribute(L"field", L"Remark");
  // Puts the field name back on every way out, early returns and exceptions included; otherwise
  // later users of the form would see the remark under the customer's field name. It holds a
  // reference, so remark has to be declared before it.
  struct RemarkBack {
    element& e;
    ~RemarkBack() {
      if (e) e.set_attribute(L"field", L"CustomerRemark");
    }
  } back{remark};

  try {
    CTransactionGuard guard(CreateDbConnection());
    std::wstring nickname = Trimmed(w, "#edt_nickname");
    if (!nickname.empty() && customerId != 0) {
      UpdateCustomerBase(form, customerId);
    } else if (!nickname.empty()) {
      // The count query yields a row even when no customer matches, with count 0 and id 0, which
      // leads to the insert.
      int count = 0, found = 0;
      ForEachServerRow(
          "SELECT count(*), ifnull(CustomerID, 0) from g_customer_customerlist where NickName=:NickName",
          [&](const soci::row& r) {
            count = static_cast<int>(db::CellInt(r, 0));
            found = static_cast<int>(db::CellInt(r, 1));
            return false;
          },
          {db::SqlValue(qv::WideToUtf8(nickname))});
      if (count >= 1) {
        UpdateCustomerBase(form, found);
        customerId = found;
      } else {
        customerId = InsertCustomer(w, form);
      }
    } else {
      if (GetCtrlInt(w, "#chk_auto_nickname", 0) == 0) {
        // Builds the nickname from at most the first 11 characters of the phone: "123456789012"
        // gives "SG12345678901". The same phone gives the same nickname, so a later order finds
        // the customer again.
        nickname = L"SG" + Trimmed(w, "[field='Tel']").substr(0, 11);
      } else {
        nickname = BasicTools::GenerateDocumentNo(L"g_customer_customerlist", L"NickName");
        if (nickname.empty()) {  // the number service has said why
          guard.Rollback();
          return 0;
        }
      }
      // The made-up nickname may already be stored; that customer is then updated instead of a
      // second one being inserted.
      int found = 0;
      ForEachServerRow(
          "SELECT CustomerID FROM g_customer_customerlist WHERE NickName=:NickName ",
          [&](const soci::row& r) {
            found = static_cast<int>(db::CellInt(r, 0));
            return false;
          },
          {db::SqlValue(qv::WideToUtf8(nickname))});
      if (found >= 1) {
        UpdateCustomerBase(form, found);
        customerId = found;
      } else {
        customerId = InsertCustomer(w, form);
      }
    }
    // Catches an insert that reported success but gave no usable id, before the id is used in the
    // next statement.
    if (customerId < 1) {
      guard.Rollback();
      ShowMessage(false, L"更新客户信息失败,建单失败!", owner);
      return 0;
    }
    // Writes the nickname as worked out above, which may differ from the form's edit when that was
    // empty. The values go in the order nickname, province, city, town, id.
    ExecuteSql("trade_manual__update_customerinfo",
               {qv::WideToUtf8(nickname), qv::WideToUtf8(region.province), qv::WideToUtf8(region.city),
                qv::WideToUtf8(region.town), customerId});
    // The id is returned only after the commit, so a caller holding a positive id can rely on the
    // customer being stored.
    guard.Commit();
    return customerId;
  } catch (const std::exception& e) {
    ShowMessage(false, L"更新客户信息失败:" + db::ErrorMessageW(e), nullptr);
    return 0;
  }
}

bool StoredAfterUnknownOutcome(const db::GuardedResult& r, int tradeId,
                               const std::function<void(const std::wstring&)>& tell) {
  bool stored = false;
  // Only kUnknown is read again. For other outcomes, or without a positive order id, no query runs
  // and the answer is false.
  if (r.outcome == db::GuardedOutcome::kUnknown && tradeId > 0) {
    try {
      ForEachServerRow(
          "SELECT TradeID FROM g_trade_tradelist WHERE TradeID=:TradeID AND TradeFrom=2",
          [&](const soci::row&) { return stored = true, false; }, {tradeId});
    } catch (const std::exception&) {
      stored = true;  // unknown still: keep the user from making a second order
    }
  }
  // The text tells the two cases apart: for kUnknown the user is asked to compare now, otherwise
  // once the connection is back.
  tell(r.outcome == db::GuardedOutcome::kUnknown ? L"操作结果未知，已重新读取，请核对" : L"操作结果未知，请在连接恢复后核对");
  return stored;
}

bool CheckPayNumber(const CtrlWindow& w, const std::function<bool(const std::wstring&)>& ask,
                    const std::function<void(const std::wstring&)>& tell) {
  // Other settlement styles need no payment number and pass without a query or a question.
  if (GetCtrlInt(w, "#cleaningstyle", 0) != 2) return true;
  const std::wstring payNo = Trimmed(w, "#payno");
  if (payNo.empty()) return ask(L"支付单号为空,是否继续建单?");
  std::wstring holder;
  try {
    // Orders with TradeStatus 0 or below do not block the number. One match is enough, as its
    // TradeNO is only needed for the message.
    ForEachServerRow(
        "SELECT TradeNO FROM g_trade_tradelist WHERE ChargeID=:ChargeID AND TradeStatus>0 LIMIT 1",
        [&](const soci::row& r) {
          holder = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {db::SqlValue(qv::WideToUtf8(payNo))});
  } catch (const std::exception&) {
    tell(L"网络错误，请重试");
  }
  // A failed query also arrives here with holder still empty, so the save goes on after the
  // network message.
  if (holder.empty()) return true;
  tell(L"支付单号已存在,编号为:" + holder + L"的订单已有该支付单号,请注意检查!");
  return false;
}

}  // namespace order_customer
