/*
 * Writes and changes notes in g_note_list under the user the server resolves through
 * FN_CUR_USER_ID(). Adding takes two statements in one transaction, while changing is a single
 * conditional UPDATE whose row count is the answer.
 */
#include "services/stock_utils/document_notes.h"

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"

namespace StockUtils {

void AddDocumentNote(int noteType, int documentId, const std::wstring& text) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  ExecuteWithValues(s,
                    "INSERT INTO g_note_list (NoteType, TargetID, RegOperator, NoteInfo, CreateTime) VALUES (:NoteType, "
                    ":TargetID, FN_CUR_USER_ID(), :NoteInfo, NOW())",
                    {noteType, documentId, text});
  // Notes are changed by NoteID: each note gets its own.
  ExecuteWithValues(s, "UPDATE g_note_list SET NoteID=RecID WHERE RecID=LAST_INSERT_ID()");
  // Both statements must run on `s`, as LAST_INSERT_ID() is kept per connection; committing only
  // here means no note stays without its NoteID.
  guard.Commit();
}

bool ChangeDocumentNote(int noteType, int noteId, const std::wstring& text) {
  soci::session& s = *CreateDbConnection();
  return ExecuteCountingRows(s,
                             "UPDATE g_note_list SET NoteInfo=:NoteInfo WHERE NoteID=:NoteID AND NoteType=:NoteType AND "
                             "RegOperator=FN_CUR_USER_ID()",
                             {text, noteId, noteType}) > 0;
}

}  // namespace StockUtils
