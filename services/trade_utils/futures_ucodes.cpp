/*
 * Builds the search conditions for unique codes and moves the codes through arrival registration,
 * invalidation and label printing. The condition builders only return filters, and the statements
 * that take them must use the aliases u, tl, gs and gg. A scan reads and judges one code without
 * writing, and the registration tests the same state again in its own UPDATE. Status changes and
 * their log lines share one transaction, so neither is stored without the other. Printing checks
 * the codes first, then prints, then marks what came out. Print and pick rows are read by joining
 * against a temporary table, so filling it and reading it must happen on the same session.
 */
#include "services/trade_utils/futures_ucodes.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "app/binding/cell_format.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/label_engine/label_engine.h"
#include "services/trade_utils/trade_pages.h"

namespace TradeUtils {

namespace {

// Bounds the placeholders of a single statement. The loops using it step by this size and cut the
// last run to what is left, so 2,500 codes go out as 1,000, 1,000 and 500, and an empty list runs
// no statement.
constexpr std::size_t kUcodesPerStatement = 1000;

std::string UcodeUtf8(const std::wstring& text) { return qv::WideToUtf8(text); }

// " (?,?,...)" for n codes.
std::string UcodePlaceholders(std::size_t n) {
  std::string out = "(";
  for (std::size_t i = 0; i < n; ++i) out += i ? ",?" : "?";
  return out + ")";
}

// Keeps the first occurrence of each code in its original order, comparing the text exactly: A, B,
// A gives A, B. The set holds views into the argument, which must therefore stay unchanged until
// the function returns; assigning the result back to the same vector is fine, because it is
// complete by then.
std::vector<std::wstring> UniqueUcodes(const std::vector<std::wstring>& codes) {
  std::vector<std::wstring> out;
  std::unordered_set<std::wstring_view> seen;  // views of `codes`
  seen.reserve(codes.size());
  out.reserve(codes.size());
  for (const std::wstring& c : codes)
    if (seen.insert(c).second) out.push_back(c);
  return out;
}

// Runs `head` + "(?,...)" + `tail` over the codes, 1,000 at a time, with `first`
// bound before the codes when it is defined; answers the rows changed in all.
long long CountUcodeBatches(soci::session& s, const std::vector<std::wstring>& codes, const std::string& head,
                          const std::string& tail) {
  long long changed = 0;
  for (std::size_t at = 0; at < codes.size(); at += kUcodesPerStatement) {
    // At least 1 inside the loop, so the IN list is never an empty pair of brackets, which MySQL
    // rejects.
    const std::size_t n = std::min(kUcodesPerStatement, codes.size() - at);
    db::SqlValues values;
    for (std::size_t i = 0; i < n; ++i) values.emplace_back(codes[at + i]);
    changed += ExecuteCountingRows(s, head + UcodePlaceholders(n) + tail, values);
  }
  return changed;
}

}  // namespace

// Reads an optional sign and then digits only, so "+7" gives 7 and "-5" gives -5, while "12a", "-"
// and "1 2" give 0. A caller can't tell a typed 0 from text that is no number.
int UcodeCountKeyword(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty()) return 0;
  std::size_t at = 0;
  bool negative = false;
  if (t[0] == L'-' || t[0] == L'+') {
    negative = t[0] == L'-';
    at = 1;
  }
  if (at == t.size()) return 0;
  long long value = 0;
  for (; at < t.size(); ++at) {
    if (t[at] < L'0' || t[at] > L'9') return 0;
    value = value * 10 + (t[at] - L'0');
    // Tested after each digit, so value never grows past ten times the int limit and the long long
    // can't overflow, however long the text is. The limit applies before the sign, so -2147483648
    // also gives 0.
    if (value > 2147483647LL) return 0;
  }
  return static_cast<int>(negative ? -value : value);
}

// Each kind binds its keyword under the same name, kw, which works because one call adds at most
// one condition. The column names are fixed text here and the typed keyword only travels as a
// value.
db::SqlFilter UcodePickCondition(int kind, const std::wstring& keyword) {
  db::SqlFilter f;
  const std::wstring k = Trim(keyword);
  if (k.empty()) return f;
  const std::string v = UcodeUtf8(k);
  switch (kind) {
    case 1: f.AddEquals("u.Ucode", "kw", db::SqlValue(v)); break;
    case 2: f.AddEquals("tl.TradeNO", "kw", db::SqlValue(v)); break;
    case 3: f.AddContains("gs.SpecBarcode", "kw", v); break;
    case 4: f.AddContains("gg.GoodsNO", "kw", v); break;
    case 5: f.AddContains("gg.GoodsName", "kw", v); break;
    case 6: f.AddContains("gg.GoodsName2", "kw", v); break;
    case 7: f.AddContains("gs.SpecName", "kw", v); break;
    case 8: f.AddContains("gs.SpecCode", "kw", v); break;
    // Kinds 9 and 10 split the orders at the number without overlap: for keyword 3, kind 9 finds
    // counts from 4 up and kind 10 counts up to 3. Text that is no number counts as 0, so kind 9
    // then finds orders with a count above 0.
    case 9: f.Add(" AND tl.SellSkuCount > :kw", {{"kw", db::SqlValue(UcodeCountKeyword(k))}}); break;
    case 10: f.Add(" AND tl.SellSkuCount <= :kw", {{"kw", db::SqlValue(UcodeCountKeyword(k))}}); break;
    default: break;
  }
  return f;
}

db::SqlFilter UcodeBrandCondition(int brandId, const std::vector<int>& nestedIds) {
  db::SqlFilter f;
  // A negative id stands for goods stored with BrandID 0, since 0 as an argument already means no
  // brand filter at all.
  if (brandId < 0) {
    f.Add(" AND gg.BrandID=0");
  } else if (brandId > 0) {
    // The brand itself goes first because nestedIds, as NestedBrandIds returns it, leaves it out:
    // brand 5 with nested 8 and 9 filters on 5, 8, 9.
    std::vector<int> ids{brandId};
    ids.insert(ids.end(), nestedIds.begin(), nestedIds.end());
    f.AddIdList("gg.BrandID", ids);
  }
  return f;
}

std::vector<int> NestedBrandIds(int brandId) {
  if (brandId <= 0) return {};
  // The whole table is read once and walked in memory, so the depth of the tree costs no further
  // queries.
  std::vector<std::pair<int, int>> links;  // brand, father
  ForEachServerRow("SELECT BrandID, FatherID FROM g_goods_goodsbrand", [&](const soci::row& r) {
    links.emplace_back(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)));
    return true;
  });
  // Breadth first over the fathers; a loop in the table cannot hold it.
  std::vector<int> out;
  // The starting brand counts as seen, so it is never part of the answer, even when a loop leads
  // back to it. With 2 under 1, 3 under 2 and 1 under 3, a call for brand 1 returns 2 and 3 and
  // stops.
  std::unordered_set<int> seen{brandId};
  std::vector<int> queue{brandId};
  // Goes by index and reads the size anew on each turn because the body appends to the queue;
  // iterators would be invalidated when the vector grows.
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (const auto& [brand, up] : links)
      if (up == queue[i] && seen.insert(brand).second) {
        queue.push_back(brand);
        out.push_back(brand);
      }
  return out;
}

db::SqlFilter UcodeSearchCondition(int kind, const std::wstring& text) {
  db::SqlFilter f;
  const std::wstring k = Trim(text);
  if (k.empty()) return f;
  const std::string v = UcodeUtf8(k);
  switch (kind) {
    case 1: f.AddEquals("u.Ucode", "kw", db::SqlValue(v)); break;
    case 2: f.AddEquals("tl.TradeNO", "kw", db::SqlValue(v)); break;
    case 3: f.AddContains("gs.SpecBarcode", "kw", v); break;
    case 4: f.AddContains("gg.GoodsNO", "kw", v); break;
    case 5: f.AddContains("gg.GoodsName", "kw", v); break;
    default: break;
  }
  return f;
}

db::SqlFilter UcodeStateCondition(int state) {
  db::SqlFilter f;
  // Only -1 leaves the filter out. 0 is an ordinary state value here and does filter.
  if (state != -1) f.AddEquals("u.Status", "state", db::SqlValue(state));
  return f;
}

ArrivalScan ScanArrivalUcode(const std::wstring& text, const std::vector<std::wstring>& listed) {
  // The verdict starts as kRefused, so the early returns for an empty, unknown, wrongly stated or
  // registered code only need to set the message.
  ArrivalScan out;
  const std::wstring code = Trim(text);
  if (code.empty()) {
    out.message = L"唯一码为空";
    return out;
  }
  try {
    soci::session& s = *CreateDbConnection();
    bool found = false;
    long long status = 0, arrived = 0;
    ForEachRow(
        " SELECT `Status`,bArrive,SpecID,TradeID FROM g_goods_ucode WHERE Ucode =? ", s,
        [&](const soci::row& r) {
          found = true;
          status = db::CellInt(r, 0);
          arrived = db::CellInt(r, 1);
          out.row.SpecID = static_cast<int>(db::CellInt(r, 2));
          out.row.TradeID = static_cast<int>(db::CellInt(r, 3));
          return false;
        },
        {db::SqlValue(code)});
    if (!found) {
      out.message = L"没有找到该唯一码!";
      return out;
    }
    // This test and the next match the WHERE clause in RegisterUcodeArrivals (`Status`=2 and
    // bArrive=0). Change them together, or codes accepted by the scan will make the whole
    // registration roll back.
    if (status != 2) {
      out.message = L"唯一码状态不是待验货状态";
      return out;
    }
    if (arrived != 0) {
      out.message = L"唯一码已经登记";
      return out;
    }
    // Comes before the duplicate check, so once the list is over the limit even a code already on
    // it answers kFull and not kListed.
    if (listed.size() > kArrivalListLimit) {
      out.verdict = ArrivalScanVerdict::kFull;
      out.message = L"当前界面唯一码数目过多，请先确认登记再操作！";
      return out;
    }
    out.row.Ucode = code;
    // Compares the trimmed scan exactly with the listed texts, so the list should hold codes as
    // this function returned them in row.Ucode.
    if (std::find(listed.begin(), listed.end(), code) != listed.end()) {
      out.verdict = ArrivalScanVerdict::kListed;
      return out;
    }
    // The display texts are only fetched once the code has passed the checks. The left joins keep
    // the code's row when its spec, goods or order is gone, and IFNULL then shows those columns as
    // empty text.
    ForEachRow(
        "SELECT u.SpecID, u.TradeID, u.Ucode, IFNULL(gs.SpecBarcode,''), IFNULL(tl.TradeNO,''), "
        "IFNULL(gg.GoodsNO,''), IFNULL(gg.GoodsName,''), IFNULL(gs.SpecCode,''), IFNULL(gs.SpecName,'') "
        "FROM g_goods_ucode u LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=u.SpecID "
        "LEFT JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID "
        "LEFT JOIN g_trade_tradelist tl ON tl.TradeID=u.TradeID WHERE u.Ucode=?",
        s,
        [&](const soci::row& r) {
          out.row.SpecBarcode = qv::Utf8ToWide(db::CellText(r, 3));
          out.row.TradeNO = qv::Utf8ToWide(db::CellText(r, 4));
          out.row.GoodsNO = qv::Utf8ToWide(db::CellText(r, 5));
          out.row.GoodsName = qv::Utf8ToWide(db::CellText(r, 6));
          out.row.SpecCode = qv::Utf8ToWide(db::CellText(r, 7));
          out.row.SpecName = qv::Utf8ToWide(db::CellText(r, 8));
          return false;
        },
        {db::SqlValue(code)});
    out.verdict = ArrivalScanVerdict::kAdd;
  } catch (const std::exception& e) {
    // The error may come from either query, so the verdict is set back explicitly along with the
    // message.
    out.verdict = ArrivalScanVerdict::kRefused;
    out.message = db::ErrorMessageW(e);
  }
  return out;
}

UcodeWrite RegisterUcodeArrivals(const std::vector<std::wstring>& codes) {
  UcodeWrite out;
  // Duplicates must go before the count is compared: for A, A, B the UPDATE changes two rows, and
  // against a list size of three a good registration would be refused.
  const std::vector<std::wstring> unique = UniqueUcodes(codes);
  // An empty list answers ok false with an empty message, so the caller has no text to show for
  // it.
  if (unique.empty()) return out;
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // The condition is the scan's check again, taken under the rows' locks: a code
    // that left 待验货 or was registered elsewhere is not counted, and then nothing
    // of the list may be written.
    const long long changed = CountUcodeBatches(s, unique, "UPDATE g_goods_ucode SET bArrive =1 WHERE Ucode IN ",
                                              " AND bArrive=0 AND `Status`=2");
    if (changed != static_cast<long long>(unique.size())) {
      guard.Rollback();
      out.message = L"唯一码登记状态已改变，请确认后重试！";
      return out;
    }
    // Written only after the count matched and before the commit, so a failure while logging also
    // keeps the arrival marks from being committed.
    WriteUcodeLogIn(s, unique, L"采购到货唯一码登记");
    guard.Commit();
    out.ok = true;
    out.message = L"登记成功";
  } catch (const std::exception& e) {
    out.message = db::ErrorMessageW(e);
  }
  return out;
}

UcodeWrite InvalidateUcodes(const std::vector<ListedUcode>& selected) {
  UcodeWrite out;
  if (selected.empty()) {
    out.message = L"请选择唯一码";
    return out;
  }
  if (selected.size() > kInvalidateLimit) {
    out.message = L"一次选择的唯一码过多！";
    return out;
  }
  std::vector<std::wstring> codes;
  // The states are checked for the whole selection before the database is touched, so one row with
  // another state, or with text such as "01", refuses all of them.
  for (const ListedUcode& row : selected) {
    const std::wstring st = Trim(row.Status);
    const bool known = st == L"1" || st == L"2" || st == L"3";
    if (!known) {
      out.message = L"选择的唯一码状态有误，请确认后重试！";
      return out;
    }
    codes.push_back(row.Ucode);
  }
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    SetUcodeStatusIn(s, codes, kUcodeVoid);
    WriteUcodeLogIn(s, codes, L"批量作废唯一码");
    guard.Commit();
    out.ok = true;
    out.message = L"操作成功";
  } catch (const std::exception& e) {
    out.message = db::ErrorMessageW(e);
  }
  return out;
}

namespace {

// The position in this table is the sort number that callers pass, from 1 for u.Ucode to 18 for
// ss.PriceCost. Inserting or moving an entry changes what existing numbers sort by; new fields
// belong at the end.
constexpr const char* kUcodeSortFields[] = {
    "",           "u.Ucode",          "tl.TradeNO",         "gs.SpecBarcode", "tl.TradeID",   "tl.TradeTime",
    "tl.SellSkuCount", "tl.GoodsTypeCount", "cwl.WarehouseName", "tl.LogisticID", "ProviderNames", "gg.GoodsNO",
    "gbrand.Brand", "gclass.ClassName", "gg.GoodsName",       "gg.GoodsName2",  "gs.SpecName",  "gs.SpecCode",
    "ss.PriceCost"};
constexpr int kUcodeSortFieldCount = static_cast<int>(sizeof(kUcodeSortFields) / sizeof(kUcodeSortFields[0]));

// Maps 0, negative and too large numbers to the empty text, which the clause builder treats as an
// unset level. Only names from the table can therefore reach the ORDER BY.
const char* UcodeSortField(int value) { return value > 0 && value < kUcodeSortFieldCount ? kUcodeSortFields[value] : ""; }

}  // namespace

// Stops at the first unset level: 4, 2, 11 gives " order by tl.TradeID,tl.TradeNO,gg.GoodsNO",
// while 1, 0, 5 gives only " order by u.Ucode".
std::string UcodePrintSortClause(int level1, int level2, int level3) {
  const std::string f1 = UcodeSortField(level1), f2 = UcodeSortField(level2), f3 = UcodeSortField(level3);
  if (f1.empty()) return "";
  std::string out = " order by " + f1;
  if (!f2.empty()) {
    out += "," + f2;
    if (!f3.empty()) out += "," + f3;
  }
  return out;
}

// k counts from 1 while the array counts from 0. For levels {5, 0, 5}, k = 1 and k = 3 repeat each
// other; k = 2 does not, since unset levels never count as repeats.
bool UcodeSortLevelRepeats(const int (&levels)[3], int k) {
  if (k < 1 || k > 3) return false;
  const int v = levels[k - 1];
  if (v == 0) return false;
  for (int i = 0; i < 3; ++i)
    if (i != k - 1 && levels[i] == v) return true;
  return false;
}

namespace {

// The session's own pick table holds exactly these codes afterwards.
void FillUcodePickTable(soci::session& s, const std::vector<std::wstring>& unique) {
  ExecuteWithValues(s, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_qh_ucode_pick(Ucode VARCHAR(255) NOT NULL PRIMARY KEY)");
  // A temporary table lives as long as its session, so codes of an earlier pick may still be in it
  // and would otherwise turn up in this one. The primary key also means the codes passed in must
  // be distinct, which the caller ensures.
  ExecuteWithValues(s, "DELETE FROM tmp_qh_ucode_pick");
  for (std::size_t at = 0; at < unique.size(); at += kUcodesPerStatement) {
    const std::size_t n = std::min(kUcodesPerStatement, unique.size() - at);
    std::string sql = "INSERT INTO tmp_qh_ucode_pick(Ucode) VALUES ";
    db::SqlValues values;
    for (std::size_t i = 0; i < n; ++i) {
      sql += i ? ",(?)" : "(?)";
      values.emplace_back(unique[at + i]);
    }
    ExecuteWithValues(s, sql, values);
  }
}

// The statement names no codes itself and takes them from the pick table filled just before. Both
// therefore run on the session s, and codes without a matching row simply give no record.
std::vector<UcodePrintRecord> ReadPickedUcodes(const std::vector<std::wstring>& codes, const std::string& sql) {
  std::vector<UcodePrintRecord> out;
  const std::vector<std::wstring> unique = UniqueUcodes(codes);
  if (unique.empty()) return out;
  soci::session& s = *CreateDbConnection();
  FillUcodePickTable(s, unique);
  std::shared_ptr<const std::vector<std::string>> columns;
  std::vector<char> dates;  // per column
  std::wstring cell, line;  // reused for every row
  out.reserve(unique.size());
  ForEachCursorRow(sql, s, [&](const db::RowCursor& r) {
    // The column names and the date flags are taken from the first row and shared by the later
    // ones. Without rows nothing is set, and the result is empty too.
    if (!columns) {
      auto names = std::make_shared<std::vector<std::string>>();
      for (std::size_t i = 0; i < r.size(); ++i) {
        names->push_back(r.get_properties(i).get_name());
        dates.push_back(db::ColumnType(r, i) == db::dt_date);
      }
      columns = std::move(names);
    }
    // The reference is only good until the next emplace_back, so it must not be kept beyond this
    // row.
    UcodePrintRecord& rec = out.emplace_back();
    rec.columns = columns;
    rec.ends.reserve(columns->size());
    line.clear();
    for (std::size_t i = 0; i < columns->size(); ++i) {
      if (r.get_indicator(i) != soci::i_null) {
        std::string_view bytes;
        // The plain cell reader has no text for a date; the trade time shows as the lists show it.
        if (dates[i]) {
          if (!FormatCellText(r, i, db::dt_date, kListCellFormat, cell)) cell.clear();
        } else if (r.TextCell(i, bytes))
          qv::AssignUtf8ToWide(cell, bytes);
        else
          qv::AssignUtf8ToWide(cell, db::CellText(r, i));
        line += cell;
      }
      // Recorded for null cells as well, so ends has one entry per column and a null reads as
      // empty text. For the cells "A1", null and "Box", texts is "A1Box" and ends is 2, 2, 5.
      rec.ends.push_back(static_cast<std::uint32_t>(line.size()));
    }
    // Copies the text and leaves line its buffer, so the next row can reuse it.
    rec.texts = line;
    return true;
  });
  return out;
}

}  // namespace

std::vector<UcodePrintRecord> ReadUcodePrintRows(const std::vector<std::wstring>& codes, int level1, int level2,
                                                 int level3) {
  // The clause comes from the fixed field table only.
  return ReadPickedUcodes(codes, ReplaceWhereMarker(GetCatalogSql("trade_qh_ucode_print_rows"),
                                              UcodePrintSortClause(level1, level2, level3)));
}

std::vector<UcodePrintRecord> ReadUcodePickRows(const std::vector<std::wstring>& codes) {
  return ReadPickedUcodes(codes, GetCatalogSql("trade_qh_ucode_select_spec"));
}

// The result is a view into rec.texts and is valid only while the record lives unchanged. An
// unknown column and an empty cell both give an empty view, so the caller can't tell them apart.
std::wstring_view RecordText(const UcodePrintRecord& rec, std::string_view column) {
  if (!rec.columns) return {};
  const std::vector<std::string>& names = *rec.columns;
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  for (std::size_t i = 0; i < names.size() && i < rec.ends.size(); ++i)
    if (names[i].size() == column.size() && std::equal(column.begin(), column.end(), names[i].begin(),
                                                       [&](char a, char b) { return fold(a) == fold(b); })) {
      // A column starts where the one before it ended: with ends 2, 2, 5 the third column is the 3
      // characters from position 2.
      const std::size_t from = i ? rec.ends[i - 1] : 0;
      return std::wstring_view(rec.texts).substr(from, rec.ends[i] - from);
    }
  return {};
}

namespace {

// Codes printed so far: 待验货 and one log line each, together.
bool MarkUcodesPrinted(const std::vector<std::wstring>& codes, std::wstring* error) {
  // Nothing printed counts as success, so a run that fails on its first label still reports the
  // label's own error.
  if (codes.empty()) return true;
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    SetUcodeStatusIn(s, codes, kUcodeToInspect);
    WriteUcodeLogIn(s, codes, L"打印唯一码");
    guard.Commit();
    return true;
  } catch (const std::exception& e) {
    *error = db::ErrorMessageW(e);
    return false;
  }
}

}  // namespace

// Works in three steps: check all codes on the server, print row by row, then mark what was
// printed. The printing runs outside any transaction of this function, because labels on paper
// can't be rolled back.
UcodeLabelRun PrintUcodeLabels(LabelPrintRun& run, const std::vector<std::wstring>& headers,
                               const std::vector<UcodeLabelRow>& rows) {
  UcodeLabelRun out;
  try {
    std::vector<std::wstring> codes;
    for (const UcodeLabelRow& r : rows) codes.push_back(r.Ucode);
    codes = UniqueUcodes(codes);
    soci::session& s = *CreateDbConnection();
    long long waiting = 0;
    for (std::size_t at = 0; at < codes.size(); at += kUcodesPerStatement) {
      const std::size_t n = std::min(kUcodesPerStatement, codes.size() - at);
      db::SqlValues values;
      for (std::size_t i = 0; i < n; ++i) values.emplace_back(codes[at + i]);
      ForEachRow("SELECT COUNT(1) FROM g_goods_ucode WHERE `Status`<>1 AND Ucode IN " + UcodePlaceholders(n), s,
                 [&](const soci::row& r) {
                   // Adds up the codes in another state over all batches. One is enough to stop
                   // before the first label, including a code whose row has a count of 0 and would
                   // not be printed.
                   waiting += db::CellInt(r, 0);
                   return false;
                 },
                 values);
    }
    if (waiting > 0) {
      out.message = L"列表中存在状态不是待打印的唯一码，请确认后重试！";
      return out;
    }
  } catch (const std::exception& e) {
    out.message = db::ErrorMessageW(e);
    return out;
  }

  bool failed = false;
  int failedRow = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UcodeLabelRow& r = rows[i];
    // Such a row is neither printed nor marked, so its code stays in its present state, and the
    // run can still end as complete.
    if (r.copies <= 0) continue;
    std::vector<std::pair<std::wstring, std::wstring>> values;
    // Pairs cells with headers by position. A row shorter than the headers gets empty texts for
    // the rest, and surplus cells are ignored.
    for (std::size_t j = 0; j < headers.size(); ++j)
      values.emplace_back(headers[j], j < r.cells.size() ? r.cells[j] : std::wstring());
    if (!run.PrintSet(values, r.copies)) {
      failed = true;
      // Counted from 1 over all rows, including those skipped for a count of 0, so it matches the
      // row's place in the list passed in.
      failedRow = static_cast<int>(i) + 1;
      break;
    }
    // Reached only after PrintSet succeeded, so the row that failed is not marked, even if some of
    // its copies had come out.
    out.printed.push_back(r.Ucode);
  }
  std::wstring error;
  const bool marked = MarkUcodesPrinted(out.printed, &error);
  if (failed) {
    // The printed labels are out in the room: their codes must say so before the
    // failure is told.
    out.message = marked ? LabelRowFailureText(failedRow, run.error()) : error;
    return out;
  }
  // The labels are printed, but their codes could not be marked. The run is not complete, and the
  // database error is what the user gets to see.
  if (!marked) {
    out.message = error;
    return out;
  }
  out.complete = true;
  out.message = L"打印完成";
  return out;
}

}  // namespace TradeUtils
