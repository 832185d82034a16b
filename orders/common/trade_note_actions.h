#pragma once
// The internal notes of an order as the order lists edit them: a new note for an
// order row, and changing a chosen note, which only its writer may do. Both ask
// through TradeInputWindow, save through the order services and refresh the note
// list; a database error says "网络错误，请重试" unless the caller wants its text.
#include "platform/htmlayout/dom.h"

class CBaseWindow;

namespace TradeNotes {

// What a database error while saving says.
enum class Failure { Retry /* "网络错误，请重试" */, ErrorText /* the error's own text */ };

// A note for the order of `row` (TradeInputWindow type 10); `#note_count` of the
// window goes up by one and turns red at 1.5em with the first note. No row: "请选择订单!".
void AddNote(CBaseWindow* window, const htmlayout::dom::element& row, const htmlayout::dom::element& noteList,
             Failure failure = Failure::Retry);
// The first checked note of `noteList` (TradeInputWindow type 11, preloaded).
void ChangeNote(CBaseWindow* window, const htmlayout::dom::element& noteList, Failure failure = Failure::Retry);

}  // namespace TradeNotes
