#pragma once
// Counterparts of money rows (providers, customers, logistics companies, employees,
// other units) by name and id, their dropdowns and choosers, and their pre-payment
// balance: negative is paid in advance to them, positive received from them.
#include <string>

#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/money_utils/money_types.h"

namespace MoneyUtils {

// {customertype, customerid, code 0} for a name that exists exactly as given (only
// the emptiness check trims it); -1 kind outside 1..5, -2 empty, -3 unknown name, -4
// "网络错误，请重试" when it cannot be read (a dropped session is reopened first).
MoneyResult ResolveCounterpart(const std::wstring& name, int customerType);
// The first id of the name; 0 when none, the kind is outside 1..5 or it cannot be read.
int GetCounterpartId(int customerType, const std::wstring& name);
// Fills the dropdown's options with the kind's counterparts (its popup gets an
// optgroup once) and clears the shown choice; false when it cannot.
bool LoadCounterpartOptions(const htmlayout::dom::element& dropdown, int customerType);
// The customer chooser (kind 2) or the other-units list (kind 5); true with the
// chosen id and its name.
bool PickCounterpartName(win::HWND owner, int customerType, int& id, std::wstring& name);
// The counterpart's balance into `balance`; false (balance untouched) for an id
// below 1, a kind outside 1..5, a counterpart that does not exist or an error.
bool GetCounterpartBalance(int customerType, int id, decimal& balance);
// Whether the provider's pre-payment covers `amount` (signed as the caller books it).
bool IsProviderBalanceEnough(const decimal& amount, int providerId);
// Shows the balance in the container's `widget[balance]` check box and
// `span[balance]` text; `direction` 0 blocks using a negative balance, 1 a positive one.
MoneyResult ShowPrepayBalance(int customerType, int id, int direction,
                              const htmlayout::dom::element& container);

}  // namespace MoneyUtils
