#include "support/dti_sqlite_functions.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "support/dti_sqlite_executor.h"

namespace qvtest {

struct SqliteMySqlFunctions::State {
  mutable std::mutex mutex;
  std::string now = "2026-01-05 10:00:00";
  SysNoFn sysNo;
  std::map<std::string, int> counters;
  std::vector<std::string> calls;
};

namespace {

using State = SqliteMySqlFunctions::State;

State& StateOf(sqlite3_context* ctx) {
  return **static_cast<std::shared_ptr<State>*>(sqlite3_user_data(ctx));
}

bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

std::string Text(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_value_bytes(v)));
}

void FindInSet(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::string needle = Text(argv[0]), list = Text(argv[1]);
  // MySQL never finds a needle that holds a comma, nor anything in an empty list.
  if (list.empty() || needle.find(',') != std::string::npos) return sqlite3_result_int(ctx, 0);
  int index = 1;
  size_t pos = 0;
  while (true) {
    size_t end = list.find(',', pos);
    if (list.compare(pos, (end == std::string::npos ? list.size() : end) - pos, needle) == 0)
      return sqlite3_result_int(ctx, index);
    if (end == std::string::npos) break;
    pos = end + 1;
    ++index;
  }
  sqlite3_result_int(ctx, 0);
}

// MySQL: the 1-based place of the first later argument equal to the first, 0 when none
// is or the first is NULL. Texts compare as SQLite's "=" does.
void Field(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
  const std::string needle = Text(argv[0]);
  for (int i = 1; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) != SQLITE_NULL && Text(argv[i]) == needle) return sqlite3_result_int(ctx, i);
  sqlite3_result_int(ctx, 0);
}

// MySQL: NULL when any argument is NULL, else the texts one after the other.
void Concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  std::string out;
  for (int i = 0; i < argc; ++i) out += Text(argv[i]);
  sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void Now(sqlite3_context* ctx, int, sqlite3_value**) {
  State& s = StateOf(ctx);
  std::lock_guard<std::mutex> lock(s.mutex);
  sqlite3_result_text(ctx, s.now.c_str(), -1, SQLITE_TRANSIENT);
}

// MySQL's IF(cond, a, b).
void If(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const bool yes = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0;
  sqlite3_result_value(ctx, argv[yes ? 1 : 2]);
}

// Whole days from the second date to the first, as MySQL's DATEDIFF.
void DateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const auto day = [](const std::string& t, long long* out) {
    int y, m, d;
    if (std::sscanf(t.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || d < 1) return false;
    // Days since the civil epoch (Howard Hinnant's days_from_civil).
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *out = era * 146097 + static_cast<long long>(doe);
    return true;
  };
  long long a = 0, b = 0;
  if (!day(Text(argv[0]), &a) || !day(Text(argv[1]), &b)) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, a - b);
}

// MySQL's ADDDATE(date, days): a date stays a date, a date and time keeps its time.
void AddDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::string t = Text(argv[0]);
  int y, m, d, h = 0, mi = 0, sec = 0;
  const int n = std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &h, &mi, &sec);
  if (n < 3 || m < 1 || m > 12 || d < 1) return sqlite3_result_null(ctx);
  const int yy = y - (m <= 2);
  const long long era = (yy >= 0 ? yy : yy - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(yy - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long z = era * 146097 + static_cast<long long>(yoe * 365 + yoe / 4 - yoe / 100 + doy);
  z += sqlite3_value_int64(argv[1]);
  // civil_from_days
  const long long era2 = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era2 * 146097);
  const unsigned yoe2 = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy2 = doe - (365 * yoe2 + yoe2 / 4 - yoe2 / 100);
  const unsigned mp = (5 * doy2 + 2) / 153;
  const unsigned dd = doy2 - (153 * mp + 2) / 5 + 1;
  const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
  const long long yr = static_cast<long long>(yoe2) + era2 * 400 + (mm <= 2);
  char buf[96];
  if (n >= 6)
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", yr, mm, dd, h, mi, sec);
  else
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", yr, mm, dd);
  sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

void Hour(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::string t = Text(argv[0]);
  int y, mo, d, h, mi, sec;
  if (std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec) == 6 ||
      std::sscanf(t.c_str(), "%d:%d:%d", &h, &mi, &sec) == 3)
    return sqlite3_result_int(ctx, h);
  sqlite3_result_null(ctx);
}

// Days since year 0 of the date part, as MySQL counts them (366 for 0001-01-01).
void ToDays(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  int y, m, d;
  if (std::sscanf(Text(argv[0]).c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1)
    return sqlite3_result_null(ctx);
  // Days from civil (proleptic Gregorian), shifted so 0000-03-01 is day 60.
  const int yy = y - (m <= 2);
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long fromEpoch = static_cast<long long>(era) * 146097 + doe - 719468;
  sqlite3_result_int64(ctx, fromEpoch + 719528);
}

void LastInsertId(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_int64(ctx, sqlite3_last_insert_rowid(sqlite3_context_db_handle(ctx)));
}

void GenerateSysNo(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
  State& s = StateOf(ctx);
  const std::string table = Text(argv[0]), field = Text(argv[1]);
  SqliteMySqlFunctions::SysNoFn fn;
  std::optional<std::string> no;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.push_back(table + "," + field);
    fn = s.sysNo;
    if (!fn) no = "NO" + std::to_string(++s.counters[table + "," + field]);
  }
  if (fn) no = fn(table, field);
  if (!no) return sqlite3_result_null(ctx);
  sqlite3_result_text(ctx, no->c_str(), static_cast<int>(no->size()), SQLITE_TRANSIENT);
}

void CurUserId(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 1); }

void Release(void* p) {
  delete static_cast<std::shared_ptr<State>*>(p);
}

void Register(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
              const std::shared_ptr<State>& state) {
  auto* data = new std::shared_ptr<State>(state);
  // NOW and the generator must be asked at every call.
  const int flags = SQLITE_UTF8;
  if (sqlite3_create_function_v2(db, name, args, flags, data, fn, nullptr, nullptr, &Release) != SQLITE_OK)
    throw std::runtime_error(std::string("cannot register ") + name);
}

}  // namespace

SqliteMySqlFunctions::SqliteMySqlFunctions(DtiSqliteExecutor& db) : state_(std::make_shared<State>()) {
  sqlite3* h = db.handle();
  Register(h, "FIND_IN_SET", 2, &FindInSet, state_);
  Register(h, "NOW", 0, &Now, state_);
  Register(h, "HOUR", 1, &Hour, state_);
  Register(h, "LAST_INSERT_ID", 0, &LastInsertId, state_);
  Register(h, "FN_GENERATE_SYS_NO", 2, &GenerateSysNo, state_);
  Register(h, "CONCAT", -1, &Concat, state_);
  Register(h, "TO_DAYS", 1, &ToDays, state_);
  Register(h, "IF", 3, &If, state_);
  Register(h, "DATEDIFF", 2, &DateDiff, state_);
  Register(h, "ADDDATE", 2, &AddDate, state_);
  Register(h, "FIELD", -1, &Field, state_);
  Register(h, "FN_CUR_USER_ID", 0, &CurUserId, state_);
}

void SqliteMySqlFunctions::SetNow(const std::string& dateTime) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->now = dateTime;
}

void SqliteMySqlFunctions::SetSysNo(SysNoFn fn) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->sysNo = std::move(fn);
}

std::vector<std::string> SqliteMySqlFunctions::SysNoCalls() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->calls;
}

}  // namespace qvtest
