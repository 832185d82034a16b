#pragma once
// What the customer and member lists do the same way with a row: open its editor and
// keep the row in step, and open the order a lower list shows.
#include "app/base/base_window.h"
#include "platform/htmlayout/dom.h"

namespace customer_rows {

// The texts of one list's viewing log.
struct PhoneLog {
  const wchar_t* kept;         // the number stayed
  const wchar_t* changedHead;  // + the new number
};

// Opens `editor` on record `id` (nothing when below 1); after a save the record is read
// back into `row` through `oneKey`, without paging the list again. The number the row
// shows before and after goes to the viewing log. A read that fails is told.
void EditRow(CBaseWindow* w, htmlayout::dom::element& row, int id, const char* editor, const char* oneKey,
             const PhoneLog& log);

// The checked order of `orders` in the order card; "无效的订单！" without one.
void OpenCheckedOrder(CBaseWindow* w, const htmlayout::dom::element& orders);

}  // namespace customer_rows
