#pragma once
// Events a db-list sends about itself.
#include "platform/htmlayout/events.h"

namespace htmlayout {

// Sent by a list (as the event's target) whenever it has put new rows in place of
// its old ones: a bind, a page turn, a refresh, a new page size. Windows that mark
// their detail views with the record they show forget those marks on it.
inline constexpr unsigned kListReloadedEvent = FIRST_APPLICATION_EVENT_CODE + 12;

}  // namespace htmlayout
