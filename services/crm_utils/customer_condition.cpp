#include "services/crm_utils/customer_condition.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace CrmUtils {
namespace {

enum class Shape { DateRange, OpDate, OpNumber, Days, Sex, ProvinceCity, IdChoice, Shops, Goods, Birthday };

struct KindDef {
  const wchar_t* sourceBtn;
  Shape shape;
  // Code before the value(s); for DateRange the column, for Days the comparison.
  const char* code;
  // Literal-form lead, exactly as other readers of a group's statement expect it.
  const wchar_t* literal;
  const wchar_t* keys[4];
};

// clang-format off
const KindDef kKinds[] = {
  {L"btn_add_last_tradetime", Shape::DateRange, "cc.lasttradedate", L" and cc.lasttradedate between '",
   {L"start_date", L"start_time", L"end_date", L"end_time"}},
  {L"btn_add_regtime", Shape::DateRange, "cc.RegTime", L" and cc.RegTime between '",
   {L"start_reg_date", L"start_reg_time", L"end_reg_date", L"end_reg_time"}},
  {L"btn_add_consume_time", Shape::DateRange, "tt.TradeTime", L" and tt.TradeTime between '",
   {L"start_consume_date", L"start_consume_time", L"end_consume_date", L"end_consume_time"}},
  {L"btn_add_marketing_list", Shape::OpDate, "cc.MarketingDate", L" and  cc.MarketingDate", {L"start_marketing_date"}},
  {L"btn_add_trade_count", Shape::OpNumber, "cc.TradeCount", L" and cc.TradeCount", {}},
  {L"btn_add_trade_total", Shape::OpNumber, "cc.tradetotal", L" and cc.tradetotal", {}},
  {L"btn_add_age", Shape::OpNumber, "cc.age", L" and cc.age", {}},
  {L"btn_add_sex", Shape::Sex, "cc.sex", L" and cc.sex='", {}},
  {L"btn_add_province_city", Shape::ProvinceCity, "", L"", {}},
  {L"btn_add_customer_flag", Shape::IdChoice, "cc.ClassID", L" AND cc.ClassID='", {L"class_name"}},
  {L"btn_add_shop_list", Shape::Shops, "tt.ShopID", L" and tt.ShopID in (", {}},
  {L"btn_add_recent_consume_day", Shape::Days, "<=", L" AND DATEDIFF(NOW(), cc.LastTradeDate)<='", {}},
  {L"btn_add_recent_not_consume_day", Shape::Days, ">=", L" AND DATEDIFF(NOW(), cc.LastTradeDate)>='", {}},
  {L"btn_add_buy_not_number_goods", Shape::Goods, "<>", L"  AND tg.GoodsID<>'", {}},
  {L"btn_add_buy_number_goods", Shape::Goods, "=", L"  AND tg.GoodsID='", {}},
  {L"btn_add_birthday", Shape::Birthday, "", L"", {L"date_month_begin", L"date_data_begin", L"date_month_end", L"date_data_end"}},
  {L"btn_add_goods_variety_total", Shape::OpNumber, "tt.GoodsTypeCount", L" and tt.GoodsTypeCount", {}},
  {L"btn_add_goods_number_total", Shape::OpNumber, "tt.SellSkuCount", L" and tt.SellSkuCount", {}},
  {L"btn_add_buy_goods_type", Shape::IdChoice, "gg.ClassID", L" AND gg.ClassID=", {L"value"}},
  {L"btn_add_buy_goods_brand", Shape::IdChoice, "gg.BrandID", L" AND gg.BrandID=", {L"value"}},
};
// clang-format on

const KindDef* FindKind(std::wstring_view sourceBtn) {
  for (const KindDef& k : kKinds)
    if (sourceBtn == k.sourceBtn) return &k;
  return nullptr;
}

std::wstring Text(const json::value& row, const wchar_t* key, const wchar_t* def = L"") {
  const json::value v = row.get_item(key);
  if (v.is_undefined() || v.is_null()) return def;
  return v.is_string() ? v.get_chars() : v.to_string();
}

std::optional<long long> ParseInteger(std::wstring_view text) {
  const std::wstring t = Trim(text);
  size_t i = 0;
  if (!t.empty() && t[0] == L'-') i = 1;
  if (i == t.size() || t.size() - i > 10) return std::nullopt;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < L'0' || t[i] > L'9') return std::nullopt;
    v = v * 10 + (t[i] - L'0');
  }
  if (t[0] == L'-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return v;
}

// Optional sign, digits, at most one decimal point with digits after it.
bool IsNumberText(std::wstring_view t) {
  size_t i = (!t.empty() && t[0] == L'-') ? 1 : 0;
  size_t digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= L'0' && t[i] <= L'9') {
      ++digits;
    } else if (t[i] == L'.' && !point && digits > 0) {
      point = true;
      digits = 0;
    } else {
      return false;
    }
  }
  return digits > 0;
}

int Field(std::wstring_view t, size_t pos, size_t len) {
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    if (t[i] < L'0' || t[i] > L'9') return -1;
    v = v * 10 + (t[i] - L'0');
  }
  return v;
}

// "YYYY-MM-DD" of a real calendar day, as the date controls write it.
bool IsDateText(std::wstring_view t) {
  if (t.size() != 10 || t[4] != L'-' || t[7] != L'-') return false;
  const int y = Field(t, 0, 4), m = Field(t, 5, 2), d = Field(t, 8, 2);
  if (y < 1000 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "HH:MM" or "HH:MM:SS".
bool IsTimeText(std::wstring_view t) {
  if (t.size() != 5 && t.size() != 8) return false;
  if (t[2] != L':' || (t.size() == 8 && t[5] != L':')) return false;
  const int h = Field(t, 0, 2), m = Field(t, 3, 2), s = t.size() == 8 ? Field(t, 6, 2) : 0;
  return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

// A date and optional time as one value text; empty when either is unsound.
std::wstring DateTimeValue(const std::wstring& date, const std::wstring& time) {
  if (!IsDateText(date)) return {};
  if (time.empty()) return date;
  if (!IsTimeText(time)) return {};
  return date + L" " + time;
}

std::wstring Two(int v) {
  wchar_t buf[16];
  std::swprintf(buf, 16, L"%02d", v);
  return buf;
}

class Builder {
 public:
  ConditionBuild Run(const std::vector<json::value>& rows) {
    for (size_t n = 0; n < rows.size() && out_.error.empty(); ++n) {
      if (!rows[n].is_map()) continue;
      const KindDef* kind = FindKind(Text(rows[n], L"source_btn"));
      if (!kind) continue;
      name_ = "c" + std::to_string(n);
      Row(*kind, rows[n]);
    }
    if (!out_.error.empty()) {
      out_.filter = db::SqlFilter();
      out_.statement.clear();
    }
    return std::move(out_);
  }

 private:
  bool Fail(const wchar_t* message) {
    out_.error = message;
    return false;
  }
  std::string Name(const char* suffix = "") const { return name_ + suffix; }
  void Add(const std::string& code, const db::SqlValue::Members& values = {}) {
    out_.filter.Add(code, values);
  }
  void Lit(const std::wstring& text) { out_.statement += text; }

  // The row's comparison; an operator outside the fixed table refuses the row.
  const char* Op(const json::value& row) {
    const char* op = ConditionOperator(Text(row, L"condition", L"1"));
    if (!op) Fail(kInvalidChoiceText);
    return op;
  }

  void Row(const KindDef& k, const json::value& row) {
    switch (k.shape) {
      case Shape::DateRange: {
        const std::wstring d1 = Text(row, k.keys[0]), t1 = Text(row, k.keys[1]);
        const std::wstring d2 = Text(row, k.keys[2]), t2 = Text(row, k.keys[3]);
        const std::wstring from = DateTimeValue(d1, t1), to = DateTimeValue(d2, t2);
        if (from.empty() || to.empty()) return (void)Fail(kInvalidDateText);
        Add(std::string(" and ") + k.code + " between :" + Name("a") + " and :" + Name("b"),
            {{Name("a"), db::SqlValue(from)}, {Name("b"), db::SqlValue(to)}});
        Lit(std::wstring(k.literal) + QuoteSql(d1 + L" " + t1, false) + L"' and '" +
            QuoteSql(d2 + L" " + t2, false) + L"' ");
        return;
      }
      case Shape::OpDate: {
        const char* op = Op(row);
        if (!op) return;
        const std::wstring d = Text(row, k.keys[0]);
        if (!IsDateText(d)) return (void)Fail(kInvalidDateText);
        Add(std::string(" and ") + k.code + op + ":" + Name(), {{Name(), db::SqlValue(d)}});
        Lit(std::wstring(k.literal) + qv::Utf8ToWide(op) + L"'" + QuoteSql(d, false) + L"' ");
        return;
      }
      case Shape::OpNumber: {
        const char* op = Op(row);
        if (!op) return;
        const std::wstring v = Trim(Text(row, L"value", L"0"));
        if (v.empty()) return (void)Fail(kEmptyInputText);
        if (!IsNumberText(v)) return (void)Fail(kInvalidNumberText);
        Add(std::string(" and ") + k.code + op + ":" + Name(), {{Name(), db::SqlValue(v)}});
        Lit(std::wstring(k.literal) + qv::Utf8ToWide(op) + QuoteSql(v) + L" ");
        return;
      }
      case Shape::Days: {
        const std::wstring v = Trim(Text(row, L"value", L"0"));
        if (v.empty()) return (void)Fail(kEmptyInputText);
        const auto days = ParseInteger(v);
        if (!days || *days < 0) return (void)Fail(kInvalidNumberText);
        Add(std::string(" and DATEDIFF(NOW(), cc.LastTradeDate)") + k.code + ":" + Name(),
            {{Name(), db::SqlValue(static_cast<int>(*days))}});
        Lit(std::wstring(k.literal) + std::to_wstring(*days) + L"' ");
        return;
      }
      case Shape::Sex: {
        const std::wstring v = Trim(Text(row, L"value", L"0"));
        const wchar_t* caption = v == L"0" ? L"男" : v == L"1" ? L"女" : nullptr;
        if (!caption) return (void)Fail(kInvalidChoiceText);
        Add(" and cc.sex=:" + Name(), {{Name(), db::SqlValue(caption)}});
        Lit(std::wstring(k.literal) + caption + L"' ");
        return;
      }
      case Shape::ProvinceCity: {
        const std::wstring province = Text(row, L"province_list"), city = Text(row, L"city_list");
        if (!province.empty() && province != L"全部") {
          Add(" and cc.Province=:" + Name("p"), {{Name("p"), db::SqlValue(province)}});
          Lit(L" and cc.Province= '" + QuoteSql(province, false) + L"' ");
        }
        if (!city.empty() && city != L"全部") {
          Add(" and tt.City=:" + Name("c"), {{Name("c"), db::SqlValue(city)}});
          Lit(L" AND tt.City='" + QuoteSql(city, false) + L"' ");
        }
        return;
      }
      case Shape::IdChoice: {
        const auto id = ParseInteger(Text(row, k.keys[0], L"0"));
        if (!id) return (void)Fail(kInvalidChoiceText);
        if (*id == -1) return;
        Add(std::string(" and ") + k.code + "=:" + Name(), {{Name(), db::SqlValue(static_cast<int>(*id))}});
        const bool quoted = k.literal[std::wcslen(k.literal) - 1] == L'\'';
        Lit(std::wstring(k.literal) + std::to_wstring(*id) + (quoted ? L"'" : L" "));
        return;
      }
      case Shape::Shops: {
        std::vector<std::wstring> parts;
        Split(L",", Text(row, L"class_name"), parts, true);
        std::vector<int> ids;
        for (const std::wstring& p : parts) {
          if (p.empty()) continue;
          const auto id = ParseInteger(p);
          if (!id) return (void)Fail(kInvalidChoiceText);
          if (*id != -1) ids.push_back(static_cast<int>(*id));
        }
        if (ids.empty()) return;
        out_.filter.AddIdList(k.code, ids);
        Lit(std::wstring(k.literal) + JoinInts(L",", ids) + L")");
        return;
      }
      case Shape::Goods: {
        const json::value g = row.get_item("goodsid");
        int id = 0;
        if (g.is_int32()) {
          id = g.get(0);
        } else if (!g.is_undefined() && !g.is_null()) {
          const auto parsed = ParseInteger(g.to_string());
          if (!parsed) return (void)Fail(kInvalidChoiceText);
          id = static_cast<int>(*parsed);
        }
        Add(std::string(" and tg.GoodsID") + k.code + ":" + Name(), {{Name(), db::SqlValue(id)}});
        Lit(std::wstring(k.literal) + std::to_wstring(id) + L"'");
        return;
      }
      case Shape::Birthday: {
        int v[4];
        for (int i = 0; i < 4; ++i) {
          const auto p = ParseInteger(Text(row, k.keys[i], i < 2 ? L"1" : i == 2 ? L"12" : L"31"));
          if (!p) return (void)Fail(kBirthdayRangeText);
          v[i] = static_cast<int>(*p);
        }
        const bool monthsOk = v[0] >= 1 && v[0] <= 12 && v[2] >= 1 && v[2] <= 12;
        const bool daysOk = v[1] >= 1 && v[1] <= 31 && v[3] >= 1 && v[3] <= 31;
        if (!monthsOk || !daysOk) return (void)Fail(kBirthdayRangeText);
        static constexpr char kDay[] = " and FROM_UNIXTIME(UNIX_TIMESTAMP(cc.BirthDay),:";
        static constexpr wchar_t kDayLit[] = L" AND FROM_UNIXTIME(UNIX_TIMESTAMP(cc.BirthDay),'%m%d')";
        if (v[0] != 1 || v[1] != 1) {
          Add(kDay + Name("f") + ")>=:" + Name("a"),
              {{Name("f"), db::SqlValue("%m%d")}, {Name("a"), db::SqlValue(Two(v[0]) + Two(v[1]))}});
          Lit(std::wstring(kDayLit) + L">='" + Two(v[0]) + Two(v[1]) + L"' ");
        }
        if (v[2] != 12 || v[3] != 31) {
          Add(kDay + Name("g") + ")<=:" + Name("b"),
              {{Name("g"), db::SqlValue("%m%d")}, {Name("b"), db::SqlValue(Two(v[2]) + Two(v[3]))}});
          Lit(std::wstring(kDayLit) + L"<='" + Two(v[2]) + Two(v[3]) + L"' ");
        }
        return;
      }
    }
  }

  ConditionBuild out_;
  std::string name_;
};

}  // namespace

const std::vector<std::wstring>& ConditionKinds() {
  static const std::vector<std::wstring> kinds = [] {
    std::vector<std::wstring> out;
    for (const KindDef& k : kKinds) out.emplace_back(k.sourceBtn);
    return out;
  }();
  return kinds;
}

bool IsTwoRowKind(std::wstring_view sourceBtn) {
  const KindDef* k = FindKind(sourceBtn);
  return k && (k->shape == Shape::DateRange || k->shape == Shape::Birthday);
}

const char* ConditionOperator(std::wstring_view conditionValue) {
  const std::wstring v = Trim(conditionValue);
  if (v == L"1") return ">=";
  if (v == L"0") return "=";
  if (v == L"-1") return "<=";
  return nullptr;
}

std::vector<json::value> ReadAdvancedSearchData(std::wstring_view text, bool* ok) {
  std::vector<json::value> rows;
  bool parsed = false;
  const json::value data = json::value::from_string(text, json::CVT_JSON_LITERAL, &parsed);
  if (!parsed || !data.is_map()) {
    if (ok) *ok = false;
    return rows;
  }
  if (ok) *ok = true;
  const int max = data.get_item("max").get(0);
  for (int i = 0; i < max && i < 10000; ++i) {
    const json::value member = data.get_item(std::to_wstring(i));
    if (member.is_map()) {
      rows.push_back(member);
      continue;
    }
    if (!member.is_string() || member.get_chars().empty()) continue;
    bool rowOk = false;
    const json::value row = json::value::from_string(member.get_chars(), json::CVT_JSON_LITERAL, &rowOk);
    if (rowOk && row.is_map()) rows.push_back(row);
  }
  return rows;
}

std::wstring WriteAdvancedSearchData(const std::vector<json::value>& rows) {
  json::value data = json::value::make_map();
  for (size_t i = 0; i < rows.size(); ++i)
    data.set_item(std::to_wstring(i), json::value(rows[i].to_string(json::CVT_JSON_LITERAL)));
  data.set_item("max", json::value(static_cast<int>(rows.size())));
  return data.to_string(json::CVT_JSON_LITERAL);
}

ConditionBuild BuildCustomerCondition(const std::vector<json::value>& rows) {
  return Builder().Run(rows);
}

bool GroupFilterFromData(std::wstring_view data, db::SqlFilter& filter) {
  if (Trim(data).empty()) {
    filter = db::SqlFilter();
    return true;
  }
  bool ok = false;
  const std::vector<json::value> rows = ReadAdvancedSearchData(data, &ok);
  if (!ok) return false;
  ConditionBuild built = BuildCustomerCondition(rows);
  if (!built.error.empty()) return false;
  filter = std::move(built.filter);
  return true;
}

}  // namespace CrmUtils
