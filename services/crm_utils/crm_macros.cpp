#include "services/crm_utils/crm_macros.h"

#include <soci/soci.h>

#include <utility>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace CrmUtils {

namespace {

TemplateMacroMap& MailTable() {
  static TemplateMacroMap table;
  return table;
}
TemplateMacroMap& SmsTable() {
  static TemplateMacroMap table;
  return table;
}
TemplateMacroMap& TradeSmsTable() {
  static TemplateMacroMap table;
  return table;
}

void Enter(TemplateMacroMap& table, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* n : names) table[n] = L"";
}

std::wstring Placeholder(const std::wstring& name) {
  return L"{." + name + L".}";
}

// The first row of the customer query, cells as texts; false when there is none.
bool ReadCustomer(const char* sql, int customerId, std::vector<std::wstring>& cells) {
  bool found = false;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        found = true;
        for (std::size_t i = 0; i < r.size(); ++i) cells.push_back(qv::Utf8ToWide(db::CellText(r, i)));
        return false;
      },
      {customerId});
  return found;
}

}  // namespace

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // A supplementary character's first unit is a high surrogate (D800-DBFF), below
    // the BMP characters from E000 up.
    auto unit = [](wchar_t c) -> unsigned {
      const auto u = static_cast<unsigned>(c);
      return u > 0xFFFF ? 0xD800 + ((u - 0x10000) >> 10) : u;
    };
    const unsigned ua = unit(a[i]), ub = unit(b[i]);
    if (ua != ub) return ua < ub;
    return static_cast<unsigned>(a[i]) < static_cast<unsigned>(b[i]);
  }
  return a.size() < b.size();
}

int ParseTemplateMacros(const std::wstring& text, TemplateMacroNames& names) {
  names.clear();
  bool inside = false;
  std::wstring name;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const wchar_t next = i + 1 < n ? text[i + 1] : L'\0';
    if (text[i] == L'{' && next == L'.') {
      // A second opening marker drops the unclosed name before it.
      inside = true;
      name.clear();
      i += 2;
    } else if (inside) {
      if (text[i] == L'.' && next == L'}') {
        names.push_back(name);
        inside = false;
        i += 2;
      } else {
        name += text[i++];
      }
    } else {
      ++i;
    }
  }
  return static_cast<int>(names.size());
}

int FillTemplateMacros(const TemplateMacroMap& values, std::wstring& text, const TemplateMacroNames& names) {
  int count = 0;
  for (const std::wstring& name : names) {
    auto it = values.find(name);
    if (it == values.end()) continue;
    ReplaceAll(Placeholder(name), it->second, text);
    ++count;
  }
  return count;
}

bool IsMailMacro(const std::wstring& name) {
  return MailTable().count(name) != 0;
}
bool IsSmsMacro(const std::wstring& name) {
  return SmsTable().count(name) != 0;
}
bool IsTradeSmsMacro(const std::wstring& name) {
  return TradeSmsTable().count(name) != 0;
}

void InitMailMacroTable() {
  Enter(MailTable(), {L"客户网名", L"客户城市", L"客户姓名"});
}

void InitSmsMacroTables() {
  Enter(SmsTable(), {L"客户网名", L"原始单号", L"客户姓名", L"店铺名称", L"货运方式", L"物流单号", L"发货时间",
                     L"成交时间", L"应收邮资", L"合计应收", L"实收金额", L"收款时间", L"预估重量", L"称重重量"});
  Enter(TradeSmsTable(), {L"店铺名称", L"原始单号", L"货运方式", L"物流单号", L"发货时间", L"收款时间", L"成交时间",
                          L"应收邮资", L"合计应收", L"实收金额", L"预估重量", L"称重重量"});
}

TemplateMacroMap GetMailMacroTable() {
  if (MailTable().empty()) InitMailMacroTable();
  return MailTable();
}

TemplateMacroMap GetSmsMacroTable() {
  if (SmsTable().empty()) InitSmsMacroTables();
  return SmsTable();
}

bool LoadCustomerMailMacros(TemplateMacroMap& values, int customerId, const TemplateMacroNames& names) {
  if (names.empty()) return true;
  if (customerId <= 0) return false;
  std::vector<std::wstring> cells;
  ReadCustomer(
      "SELECT NickName, CustomerName, CONCAT(Province, ' ', City)AS City FROM g_customer_customerlist WHERE "
      "CustomerID=:p1",
      customerId, cells);
  cells.resize(3);
  values[L"客户网名"] = cells[0];
  values[L"客户城市"] = cells[2];
  values[L"客户姓名"] = cells[1];
  return true;
}

bool LoadCustomerSmsMacros(TemplateMacroMap& values, int customerId, const TemplateMacroNames& names) {
  if (names.empty()) return true;
  if (customerId <= 0) return false;
  std::vector<std::wstring> cells;
  if (!ReadCustomer("SELECT NickName, CustomerName, Tel FROM g_customer_customerlist WHERE CustomerID=:p1",
                    customerId, cells))
    return false;
  cells.resize(3);
  values[L"客户网名"] = cells[0];
  values[L"客户姓名"] = cells[1];
  values[L"客户电话"] = ExtractMobileNumber(cells[2]);
  return true;
}

std::wstring FillTradeSmsMacros(const std::wstring& templ, const json::value& tradeRow) {
  static const std::pair<const char*, const wchar_t*> kFields[] = {
      {"NickName", L"{.客户网名.}"},     {"TradeNO2", L"{.原始单号.}"},       {"CustomerName", L"{.客户姓名.}"},
      {"ShopName", L"{.店铺名称.}"},     {"LogisticName", L"{.货运方式.}"},   {"PostID", L"{.物流单号.}"},
      {"SndTime", L"{.发货时间.}"},      {"TradeTime", L"{.成交时间.}"},      {"PostageTotal", L"{.应收邮资.}"},
      {"AllTotal", L"{.合计应收.}"},     {"RcvTotal", L"{.实收金额.}"},       {"PayTime", L"{.收款时间.}"},
      {"EstimateWeight", L"{.预估重量.}"}, {"Weight", L"{.称重重量.}"}};
  std::wstring text = templ;
  for (const auto& [field, placeholder] : kFields) {
    const json::value v = tradeRow.is_map() ? tradeRow.get_item(field) : json::value();
    const std::wstring value = v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
    ReplaceAll(placeholder, value, text);
  }
  return text;
}

std::wstring ExtractMobileNumber(const std::wstring& text) {
  const std::size_t n = text.size();
  if (n <= 10) return L"";
  bool wordStart = true;
  for (std::size_t i = 0; i < n; ++i) {
    if (wordStart) {
      wordStart = false;
      if (text[i] == L'1') {
        std::wstring candidate(1, L'1');
        while (i + 1 < n && text[i + 1] >= L'0' && text[i + 1] <= L'9') {
          candidate += text[++i];
          if (candidate.size() == 11) return candidate;
        }
        // The character that ended the candidate is looked at below, not tried as a start.
        if (i + 1 < n) ++i;
      }
    }
    if (text[i] == L' ' && i + 1 < n && text[i + 1] != L' ') wordStart = true;
  }
  return L"";
}

}  // namespace CrmUtils
