#pragma once
// Notes on stock documents (rows of g_note_list by note type and document id). The
// writer is always the session's own user as the server knows it, never an id the
// page sends; a note is changed only by the user who wrote it, and the statement
// itself enforces that.
#include <string>

namespace StockUtils {

enum DocumentNoteType : int {
  kStockCountNote = 4,
  kStockinNote = 6,
  kStockoutNote = 7,
};

// Raises on a server error; nothing is written then.
void AddDocumentNote(int noteType, int documentId, const std::wstring& text);

// False when no note of that type and id belongs to the session's user (another
// user's note, or one deleted meanwhile); nothing changes then. Raises on a server
// error.
bool ChangeDocumentNote(int noteType, int noteId, const std::wstring& text);

}  // namespace StockUtils
