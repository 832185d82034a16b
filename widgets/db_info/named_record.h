#pragma once
// The name test of the catalogue editors bound to one row through their db-info form: a
// new record's name must be free, an edited record may keep its own (the count then finds
// the row itself) but not take another's.
#include <string>

#include "platform/htmlayout/dom.h"

namespace settings {

// The server's status for a row its unique key refuses.
inline constexpr int kServerDuplicateKey = 1062;

// Whether `name`, found `count` times, belongs to another record. `original` is the name
// loaded into the edit (null for a new record or when none was loaded).
bool NameTakenByOther(const std::wstring& name, const std::wstring* original, long long count);

// The `orig_value` of the name edit, which the editors set right after loading a row.
bool OriginalName(const htmlayout::dom::element& edit, std::wstring& original);

// The result code of a form's insert or update: -1 when it is not an integer. A refusal
// of the server's unique name key reads as -2.
int FormResultCode(const json::value& result);

}  // namespace settings
