#pragma once
// The call attributes' loaded values and what the operator changed in them, for the
// call desk and the call history: one description format for both.
#include <initializer_list>
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace call_fields {

// What a field shows: a drop-down's caption text (its value would be an option's id),
// any other field's value as text. Stored and compared as such.
std::wstring ShownText(const htmlayout::dom::element& field);

// Every [field] element of the container remembers its caption (its row's first div,
// without the closing colon) in `ct` and its current value in `orig_value`.
void KeepLoadedFieldValues(const htmlayout::dom::element& container);
// Appends `caption从"old"修改为"new";  ` for each remembered drop-down or date widget
// whose shown text differs now; true when any did.
bool DescribeFieldChanges(const htmlayout::dom::element& container, std::wstring& out);

// Lays the configured fields out (`bUsed` ones of classes 4 and 1): a call field whose
// slot the first of `callPanes` holds names its column in `header`, and in every call
// pane gets its label, is shown and gets the field's choices; a customer field likewise
// in `customerPane`. Answers the number of call-field rows laid out; server errors raise
// and keep what was laid out so far.
int LayOutConfiguredFields(const htmlayout::dom::element& header,
                           std::initializer_list<htmlayout::dom::element> callPanes,
                           const htmlayout::dom::element& customerPane);

// Keeps on the pane what the customer's save rewrites, as stored when the pane was bound
// to `customerId`, so the save can tell another user's change (nothing kept below 1).
void KeepLinkedCustomer(const htmlayout::dom::element& pane, int customerId);
// The linked customer's pane written back (`crm_callcenter_update_customerinfo`): "保存成功!"
// only when the pane's update answered so, "网络错误，请重试" when it failed. A customer
// changed since the pane was bound is refused, nothing written.
void SaveLinkedCustomer(const htmlayout::dom::element& pane, win::HWND owner);

}  // namespace call_fields
