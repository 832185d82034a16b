#pragma once
// Which tables the client's own statements changed, so copies of server rows kept for
// the login (settings, choice lists) know when they may be stale. Only the table a
// statement names after INSERT, REPLACE, UPDATE or DELETE counts; what a procedure
// changes on the server is not seen, and its caller forgets its copies itself.
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// Notes the tables `sql` writes (lower-case names, quotes removed). Called for every
// statement the server backend prepares; safe from any thread.
void NoteTableWrites(std::string_view sql);

// The sequence number of the last noted write; 0 before the first.
std::uint64_t LastTableWrite();

// Whether a table that `lowerSql` names (as a word) was written after `since`.
bool WrittenSince(std::uint64_t since, std::string_view lowerSql);

// The lower-case form the two functions above compare.
std::string LowerAscii(std::string_view text);

}  // namespace db
