#include "db/catalog/sql_catalog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "db/catalog/catalog_table.h"
#include "db/soci/db_error.h"

namespace {

bool KeyLess(const char* a, std::string_view b) { return std::string_view(a) < b; }

// The longest key of the catalog: an SQL text, longer, is told from a key without a
// search, whose probes each read a key far from the last.
std::size_t LongestKey() {
  static const std::size_t longest = [] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < catalog_table::kKeyCount; ++i) n = std::max(n, std::strlen(catalog_table::kKeys[i]));
    for (std::size_t i = 0; i < catalog_table::kRecordCount; ++i)
      n = std::max(n, std::strlen(catalog_table::kRecords[i].Key));
    return n;
  }();
  return longest;
}

}  // namespace

bool MayBeCatalogKey(std::size_t length) { return length <= LongestKey(); }

namespace {

const SqlCatalogRecord* FindRecord(std::string_view key) {
  if (!MayBeCatalogKey(key.size())) return nullptr;
  const SqlCatalogRecord* begin = catalog_table::kRecords;
  const SqlCatalogRecord* end = begin + catalog_table::kRecordCount;
  auto it = std::lower_bound(begin, end, key, [](const SqlCatalogRecord& r, std::string_view k) {
    return KeyLess(r.Key, k);
  });
  return it != end && key == it->Key ? it : nullptr;
}

std::map<std::string, FieldTransformFn, std::less<>>& Registry() {
  static std::map<std::string, FieldTransformFn, std::less<>> registry{{"yesno", &yesno}};
  return registry;
}

std::atomic<unsigned> g_registryChanges{0};

}  // namespace

void LoadSqlCatalog() {
  Registry()["yesno"] = &yesno;
  ++g_registryChanges;
}

unsigned FieldTransformsChanges() {
  return g_registryChanges;
}

const SqlCatalogRecord* FindCatalogRecord(std::string_view key) { return FindRecord(key); }

std::span<const char* const> CatalogKeys() {
  return {catalog_table::kKeys, catalog_table::kKeyCount};
}

bool IsCatalogKey(std::string_view key) {
  if (!MayBeCatalogKey(key.size())) return false;
  auto keys = CatalogKeys();
  auto it = std::lower_bound(keys.begin(), keys.end(), key, KeyLess);
  return it != keys.end() && key == *it;
}

const char* GetCatalogSql(std::string_view key) {
  if (const SqlCatalogRecord* r = FindRecord(key)) return r->Sql;
  if (IsCatalogKey(key)) {
    db::ThrowDbError(db::kErrUsage,
                     "statement '" + std::string(key) + "' has no record in the catalog");
  }
  return nullptr;
}

std::string ResolveSql(std::string_view keyOrSql) {
  const char* sql = GetCatalogSql(keyOrSql);
  return sql ? std::string(sql) : std::string(keyOrSql);
}

const wchar_t* GetCatalogCaptions(std::string_view key) {
  const SqlCatalogRecord* r = FindRecord(key);
  return r ? r->Captions : nullptr;
}

const char* GetCatalogDataColumns(std::string_view key) {
  // The compiled catalog has no cycles (the build step checks), but a bound on
  // the chain keeps a bad table from hanging the caller.
  for (std::size_t hops = 0; hops <= catalog_table::kRecordCount; ++hops) {
    const SqlCatalogRecord* r = FindRecord(key);
    if (!r || !r->DataColumns) return nullptr;
    if (r->DataColumns[0] != '-') return r->DataColumns;
    key = r->DataColumns + 1;
  }
  return nullptr;
}

const char* GetCatalogCountSql(std::string_view key) {
  const SqlCatalogRecord* r = FindRecord(key);
  return r ? r->CountSql : nullptr;
}

namespace {

// Pairs "(Column,transform)" from the start of the text up to the first place that
// does not match; a later pair for the same column wins.
std::map<std::string, std::string> ParseTransformList(const std::string& text) {
  // Hand-written rather than <regex>: that header alone costs seconds of build
  // time. Same rule as the pattern ^\((.+?),(.+?)\): each part is non-empty and
  // may hold any character but a line break; the column ends at the first comma after its first
  // character, the transform at the first ')' after its first character.
  std::map<std::string, std::string> result;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == '(') {
    const std::size_t comma = pos + 2 <= text.size() ? text.find(',', pos + 2) : std::string::npos;
    if (comma == std::string::npos) break;
    const std::size_t close = comma + 2 <= text.size() ? text.find(')', comma + 2) : std::string::npos;
    if (close == std::string::npos) break;
    // '.' never matched a line break.
    if (text.find_first_of("\r\n", pos + 1) < close) break;
    result[text.substr(pos + 1, comma - pos - 1)] = text.substr(comma + 1, close - comma - 1);
    pos = close + 1;
  }
  return result;
}

}  // namespace

namespace {

// A window opened again makes its lists anew, and each asks for the same columns'
// transforms: the answers are kept by the explicit list, the key and the columns while
// the registry stays as it was (the catalog's records are compiled in).
struct AskedTransforms {
  std::string list, key;
  std::vector<std::string> columns;
  std::vector<FieldTransformFn> fns;
};
struct AskedTable {
  std::mutex mu;
  unsigned registryAt = 0;
  std::unordered_multimap<std::size_t, AskedTransforms> entries;
};
AskedTable& Asked() {
  static AskedTable* t = new AskedTable;  // lists may bind until the last static goes
  return *t;
}
constexpr std::size_t kAskedEntries = 256;

std::size_t AskedHash(std::string_view list, std::string_view key, const std::vector<std::string>& columns) {
  std::size_t h = std::hash<std::string_view>()(list) * 31 + std::hash<std::string_view>()(key);
  for (const std::string& c : columns) h = h * 1000003u ^ std::hash<std::string_view>()(c);
  return h;
}

void ColumnTransformsOf(const char* explicitList, std::vector<FieldTransformFn>& result, std::string_view key,
                        const std::vector<std::string>& columns);

}  // namespace

void GetColumnTransforms(const char* explicitList, std::vector<FieldTransformFn>& result,
                         std::string_view key, const std::vector<std::string>& columns) {
  result.clear();
  if (columns.empty()) return;
  const std::string_view list = explicitList ? explicitList : "";
  const std::size_t h = AskedHash(list, key, columns);
  AskedTable& t = Asked();
  const unsigned at = g_registryChanges;
  {
    std::lock_guard<std::mutex> lock(t.mu);
    if (t.registryAt != at) {
      t.entries.clear();
      t.registryAt = at;
    }
    for (auto [it, end] = t.entries.equal_range(h); it != end; ++it)
      if (it->second.list == list && it->second.key == key && it->second.columns == columns) {
        result = it->second.fns;
        return;
      }
  }
  ColumnTransformsOf(explicitList, result, key, columns);
  std::lock_guard<std::mutex> lock(t.mu);
  if (t.registryAt != at) return;  // registered meanwhile: not kept
  if (t.entries.size() >= kAskedEntries) t.entries.clear();
  t.entries.emplace(h, AskedTransforms{std::string(list), std::string(key), columns, result});
}

namespace {

void ColumnTransformsOf(const char* explicitList, std::vector<FieldTransformFn>& result, std::string_view key,
                        const std::vector<std::string>& columns) {
  const char* list = nullptr;
  std::string_view k = key;
  for (std::size_t hops = 0; hops <= catalog_table::kRecordCount; ++hops) {
    const SqlCatalogRecord* r = FindRecord(k);
    if (!r || !r->Transforms) break;
    if (r->Transforms[0] == '(') {
      list = r->Transforms;
      break;
    }
    k = r->Transforms;
  }
  const bool fromRecord = list != nullptr;
  if (!list && explicitList && *explicitList) list = explicitList;
  if (!list) {
    result.assign(columns.size(), &DefaultFieldTransform);
    return;
  }
  // A record's list is compiled in and is asked for with every bound row: parsed once.
  static std::mutex parsedMutex;
  static std::map<const char*, std::map<std::string, std::string>> parsed;
  std::map<std::string, std::string> own;
  const std::map<std::string, std::string>* found = &own;
  if (fromRecord) {
    std::lock_guard<std::mutex> lock(parsedMutex);
    auto at = parsed.find(list);
    if (at == parsed.end()) at = parsed.emplace(list, ParseTransformList(list)).first;
    found = &at->second;  // entries are never removed
  } else {
    own = ParseTransformList(list);
  }
  const auto& map = *found;
  const auto& registry = Registry();
  result.reserve(columns.size());
  for (const auto& col : columns) {
    FieldTransformFn fn = &DefaultFieldTransform;
    if (auto m = map.find(col); m != map.end()) {
      if (auto f = registry.find(m->second); f != registry.end()) fn = f->second;
    }
    result.push_back(fn);
  }
}

}  // namespace

bool RegisterFieldTransform(const char* name, FieldTransformFn fn) {
  Registry()[name] = fn;
  ++g_registryChanges;
  return true;
}

void UnregisterFieldTransform(std::string_view name) {
  auto& registry = Registry();
  if (auto it = registry.find(name); it != registry.end()) registry.erase(it);
  ++g_registryChanges;
}

FieldTransformFn FindFieldTransform(std::string_view name) {
  const auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

namespace {
// by the transform's address: a few entries, asked when a list's transforms are looked up
std::vector<std::pair<FieldTransformFn, FieldTransformIntoFn>>& IntoRegistry() {
  static std::vector<std::pair<FieldTransformFn, FieldTransformIntoFn>> r;
  return r;
}
}  // namespace

void RegisterFieldTransformInto(FieldTransformFn fn, FieldTransformIntoFn into) {
  auto& r = IntoRegistry();
  auto it = std::find_if(r.begin(), r.end(), [fn](const auto& e) { return e.first == fn; });
  if (it != r.end())
    it->second = into;
  else if (into)
    r.emplace_back(fn, into);
  ++g_registryChanges;
}

FieldTransformIntoFn FindFieldTransformInto(FieldTransformFn fn) {
  if (!fn) return nullptr;
  for (const auto& [f, into] : IntoRegistry())
    if (f == fn) return into;
  return nullptr;
}

std::wstring yesno(const wchar_t* value, const char* column, int, TransformRowRecord*,
                   int controlKind, wchar_t**) {
  if (!column) return std::wstring();
  if (controlKind == 1 || controlKind == 2) return value ? std::wstring(value) : std::wstring();
  if (!value || std::wcscmp(value, L"0") == 0) return L"否";
  return L"是";
}

// Integer flag columns are named b... (bFreezed, bBlockUp, bGift).
bool DefaultTransformKeepsText(const char* column) {
  return !column || column[0] != 'b';
}

std::wstring DefaultFieldTransform(const wchar_t* value, const char* column, int type,
                                   TransformRowRecord* row, int controlKind, wchar_t** state) {
  if (!value) return std::wstring();
  if (!DefaultTransformKeepsText(column) && (type == 4 || type == 6)) {
    return yesno(value, column, type, row, controlKind, state);
  }
  return value;
}
