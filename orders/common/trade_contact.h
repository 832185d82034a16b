#pragma once
// Contacting the buyer of an order row and opening its after-sales documents, as the
// order query and the archived orders window both do. Phones are read from the order
// table the row comes from when asked: rows never carry the whole number.
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace TradeContact {

// The table an order row was read from.
enum class OrderTable { Live, Archive };

// The stored phones of orders by id; database errors reach the caller.
std::map<int, std::wstring> StoredPhones(OrderTable table, const std::vector<int>& ids);

void Wangwang(win::HWND owner, const htmlayout::dom::element& row);
void Qq(win::HWND owner, const htmlayout::dom::element& row);
void Sms(win::HWND owner, const htmlayout::dom::element& row, OrderTable table);
// Every row matching "tr:checked,tr[check=1]" of the list, each with its stored phone.
void GroupSms(win::HWND owner, const htmlayout::dom::element& tradeList, OrderTable table);
void Email(win::HWND owner, const htmlayout::dom::element& row);

// The first checked case of the list in ServicesCaseDetailWindow; the list refreshes
// when the case was changed.
void ServiceCaseDetail(win::HWND owner, const htmlayout::dom::element& serviceCaseList);
// The return of the row (or the row around the element) in SellbackStockInDetailWindow.
void SellbackDetail(win::HWND owner, const htmlayout::dom::element& rowOrCell);

}  // namespace TradeContact
