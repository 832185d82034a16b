/*
 * Serves the order windows with phone-view logging, writes for unique codes, a lock check, browser
 * pages and a filter dialog. The writes for codes share one batching routine, driven by a
 * statement head and the value for its first placeholder. One pair of callers opens a transaction
 * and shows errors, while the other works in the caller's transaction and lets them through.
 * Opening pages goes from the order to its shop kind, from there to an address prefix, and then to
 * one browser call per number.
 */
#include "services/trade_utils/trade_pages.h"

#include <algorithm>
#include <cwctype>
#include <exception>
#include <string>
#include <unordered_set>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"

namespace TradeUtils {

namespace {


// Keeps a statement's placeholder list within what the server takes at once.
constexpr std::size_t kCodesPerStatement = 1000;

// `head` ends where the code list begins: each batch appends "?,?,...)". Runs in the
// caller's transaction and throws on a failure.
void ApplyCodeBatches(soci::session& s, const std::vector<std::wstring>& codes, const std::string& head,
                      const db::SqlValue& first) {
  // The same code twice would log its row twice when the copies fall into two batches.
  std::vector<std::wstring> unique;
  std::unordered_set<std::wstring> seen;
  // insert().second is true only for a code's first appearance, so the order of first appearances
  // is kept.
  for (const std::wstring& c : codes)
    if (seen.insert(c).second) unique.push_back(c);
  // 2,500 distinct codes go out as three statements, with 1,000, 1,000 and 500 codes.
  for (std::size_t at = 0; at < unique.size(); at += kCodesPerStatement) {
    const std::size_t n = std::min(kCodesPerStatement, unique.size() - at);
    std::string sql = head;
    // The head's own placeholder stands before the code list, so its value must come first. For
    // codes A and B the text ends in "IN (?,?)" and the values are {first, A, B}.
    db::SqlValues values{first};
    for (std::size_t i = 0; i < n; ++i) {
      sql += i ? ",?" : "?";
      values.emplace_back(unique[at + i]);
    }
    sql += ")";
    ExecuteWithValues(s, sql, values);
  }
}

void RunCodeBatches(const std::vector<std::wstring>& codes, const std::string& head, const db::SqlValue& first,
                    win::HWND owner) {
  if (codes.empty()) return;
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ApplyCodeBatches(s, codes, head, first);
    // Reached only when every batch went through. A throw from any of them leaves this block, and
    // the guard is destroyed before the handler puts up its box.
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
  }
}

// Both heads must end with the open parenthesis of the code list and hold exactly one "?" before
// it. Selecting from g_goods_ucode means that a code without a row there gets no log line.
constexpr char kUcodeLogHead[] =
    "INSERT INTO g_goods_ucode_log(Ucode, OperatorID, LogDetail) SELECT Ucode, "
    "IFNULL(FN_CUR_USER_ID(), 0), ? FROM g_goods_ucode WHERE Ucode IN (";
constexpr char kUcodeStatusHead[] = "UPDATE g_goods_ucode SET Status=? WHERE Ucode IN (";

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  const std::wstring p(prefix);
  if (text.size() < p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (static_cast<wchar_t>(std::towlower(text[i])) != p[i]) return false;
  return true;
}

// UTF-8 percent-encoding, so "&", "#" or "?" in a number cannot change the address.
std::wstring EncodeNumber(const std::wstring& number) {
  std::string out;
  BasicTools::UrlEncode(qv::WideToAnsi(number).c_str(), &out);
  return qv::Utf8ToWide(out);
}

}  // namespace

void LogPhoneView(const std::wstring& modual, const std::wstring& tel) {
  std::wstring m = modual, t = tel;
  int uid = BasicTools::GetCurrentUserId();
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_sys_seetellog(CreateTime, modual,Tel , Uid)VALUES(NOW(),:modual, :Tel, :uid)"),
      soci::use(m, "modual"), soci::use(t, "Tel"), soci::use(uid, "uid");
}

void ShowCustomerPhone(win::HWND owner, const std::wstring& phone) {
  try {
    LogPhoneView(L"右键查看电话号", phone);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
    return;
  }
  // The prompt serves purely for display: the number is its preset text, and whatever comes back
  // is dropped.
  std::wstring ignored;
  PromptText(ignored, L"客户电话号为:", owner, L"右键查看电话号", phone.c_str(), kPromptLine, nullptr);
}

void WriteUcodeLog(const std::vector<std::wstring>& codes, const std::wstring& text, win::HWND owner) {
  RunCodeBatches(codes, kUcodeLogHead, db::SqlValue(text), owner);
}

void WriteUcodeLogIn(soci::session& session, const std::vector<std::wstring>& codes, const std::wstring& text) {
  ApplyCodeBatches(session, codes, kUcodeLogHead, db::SqlValue(text));
}

void SetUcodeStatus(const std::vector<std::wstring>& codes, int status, win::HWND owner) {
  RunCodeBatches(codes, kUcodeStatusHead, db::SqlValue(status), owner);
}

void SetUcodeStatusIn(soci::session& session, const std::vector<std::wstring>& codes, int status) {
  ApplyCodeBatches(session, codes, kUcodeStatusHead, db::SqlValue(status));
}

TradeOpResult CheckQhTradeCheckout(int tradeId) {
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    RunSql(s, "select CheckoutOperatorID from g_trade_tradelist where TradeID=:TradeID"), soci::into(r),
        soci::use(tradeId, "TradeID");
    if (!s.got_data() || r.size() == 0) return MakeTradeOpResult(1, L"订单不存在！");
    // A holder of 0 means that nobody has the order locked. For user 7, holder 9 gives 2, holder 7
    // gives 0, and holder 0 gives 0 or 3 depending on the setting read next.
    const int holder = static_cast<int>(db::CellInt(r, 0));
    if (holder != 0 && holder != BasicTools::GetCurrentUserId())
      return MakeTradeOpResult(2, L"订单已被其他员工签出！");
    int needLock = 0;
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_bCheckoutWhenEdit_qh'"), soci::into(needLock, ind);
    // A missing or null setting counts as switched off, so an unlocked order may then be changed.
    if (!s.got_data() || ind != soci::i_ok) needLock = 0;
    if (needLock != 0 && holder == 0) return MakeTradeOpResult(3, L"订单必须签出后方可操作！");
    return MakeTradeOpResult(0, L"success");
  } catch (const std::exception& e) {
    return MakeTradeOpResult(99, db::ErrorMessageW(e));
  }
}

void OpenPlatformTradePage(int tradeId, win::HWND owner) {
  try {
    soci::session& s = *CreateDbConnection();
    std::wstring tradeNo2;
    int shopType = 0;
    {
      soci::row r;
      RunSql(s,
             "SELECT tl.TradeNO2,cs.ShopType FROM g_trade_tradelist tl LEFT JOIN g_cfg_shoplist cs ON "
             "cs.ShopID=tl.ShopID WHERE tl.TradeID=:TradeID"),
          soci::into(r), soci::use(tradeId, "TradeID");
      // No order: no platform number and no shop kind either.
      if (s.got_data() && r.size() > 0) {
        // An order whose shop is gone has no kind to look a page up for.
        if (r.get_indicator(1) == soci::i_null) throw soci::soci_error("Null value fetched and no indicator defined.");
        tradeNo2 = qv::Utf8ToWide(db::CellText(r, 0));
        shopType = static_cast<int>(db::CellInt(r, 1));
      }
    }
    // An order that was not found also ends here, because shopType keeps its initial 0.
    if (shopType == 0) {
      ShowMessage(false, L"该店铺类型不支持直接查看原始单网页", owner);
      return;
    }
    // The field may hold several numbers separated by commas or spaces; commas become spaces so
    // that one split handles both, and "A1,A2" gives two numbers.
    ReplaceAll(L",", L" ", tradeNo2);
    std::vector<std::wstring> numbers;
    SplitBySpace(tradeNo2, numbers);
    if (numbers.empty()) {
      ShowMessage(false, L"该订单没有可用的原始单号", owner);
      return;
    }
    std::wstring prefix;
    {
      std::string key = "tradeurl_shop_" + std::to_string(shopType);
      soci::indicator ind = soci::i_null;
      RunSql(s, "SELECT CfgValue FROM quorv_dict.g_cfg_sys WHERE CfgKey=:CfgKey"), soci::into(prefix, ind),
          soci::use(key, "CfgKey");
      // An absent or null entry leaves the prefix empty, which fails both scheme tests below and
      // ends in the message for an unsupported shop kind.
      if (!s.got_data() || ind != soci::i_ok) prefix.clear();
    }
    // Only web addresses: the dictionary is shared, and any other scheme would have
    // the desktop run whatever it names.
    if (!StartsWithNoCase(prefix, L"http://") && !StartsWithNoCase(prefix, L"https://")) {
      ShowMessage(false, L"该店铺类型暂不支持直接查看原始单网页", owner);
      return;
    }
    // The notice comes before the first page opens. With six numbers there is none; with seven,
    // the first six open. This 7 and the loop's 6 belong together.
    if (numbers.size() >= 7) ShowMessage(false, L"关联的原始单信息较多，只会打开前六个原始单的对应网页", owner);
    for (std::size_t i = 0; i < numbers.size() && i < 6; ++i) {
      // The first failed open ends the loop, so the user gets one box instead of one per number;
      // pages opened before it stay open.
      if (!win::ShellOpen(prefix + EncodeNumber(numbers[i]))) {
        ShowMessage(false, L"跳转链接时出现异常!", owner);
        return;
      }
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
  }
}

bool OpenTradeAdvancedSearch(int id, int mode, win::HWND owner) {
  // The dialog receives its input through this map: "type" carries the mode and "TypeID" the id,
  // whose meaning depends on that mode. The map lives on this stack frame, which outlasts the
  // modal run.
  json::value map = json::value::make_map();
  map.set_item("type", json::value(mode));
  map.set_item("TypeID", json::value(id));
  // Only the result 1 counts as saved; every other value returns false.
  return RunWindowModalByName("TradeAdvancedSearchWindow", owner, &map, nullptr) == 1;
}

}  // namespace TradeUtils
