#include "services/trade_utils/futures_orders.h"

#include <soci/soci.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <strings.h>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"

namespace TradeUtils {

namespace {

// Procedures name their columns; their order is the server's business.
long long QhColumn(const soci::row& r, const char* name) {
  for (std::size_t i = 0; i < r.size(); ++i)
    if (strcasecmp(r.get_properties(i).get_name().c_str(), name) == 0) return static_cast<long long>(i);
  return -1;
}

std::wstring QhText(const soci::row& r, const char* name) {
  const long long i = QhColumn(r, name);
  return i < 0 ? std::wstring() : qv::Utf8ToWide(db::CellText(r, static_cast<std::size_t>(i)));
}

int QhInt(const soci::row& r, const char* name) {
  const long long i = QhColumn(r, name);
  return i < 0 ? 0 : static_cast<int>(db::CellInt(r, static_cast<std::size_t>(i), 0));
}

std::wstring QhFirstText(soci::session& s, const char* sql) {
  std::wstring text;
  ForEachRow(sql, s, [&](const soci::row& r) {
    text = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  });
  return text;
}

// Runs the batch procedure per run of ids and collects its rows.
template <typename OnRow>
std::wstring QhRunBatches(const char* sql, const std::vector<int>& ids, int userId, OnRow onRow) {
  soci::session& s = *CreateDbConnection();
  std::wstring errorMsg;
  for (const std::vector<int>& run : ChunkTradeIds(ids)) {
    bool refused = false;
    ForEachRow(
        sql, s,
        [&](const soci::row& r) {
          refused = onRow(r) || refused;
          return true;
        },
        {JoinIntsA(",", run), userId});
    if (refused) errorMsg = QhFirstText(s, " select @ErrorMsg");
  }
  return errorMsg;
}

QhRefusals QhRefusalBatch(const char* sql, const std::vector<int>& ids, int userId) {
  QhRefusals out;
  out.errorMsg = QhRunBatches(sql, ids, userId, [&](const soci::row& r) {
    out.rows.push_back({QhText(r, "TradeNO"), QhText(r, "Error")});
    return true;
  });
  return out;
}

QhCodeResult QhOutputs(soci::session& s, const char* codeSql, const char* messageSql) {
  QhCodeResult out;
  const std::wstring code = QhFirstText(s, codeSql);
  out.code = code.empty() ? -1 : static_cast<int>(std::wcstol(code.c_str(), nullptr, 10));
  if (out.code != 0) out.message = QhFirstText(s, messageSql);
  return out;
}

}  // namespace

std::wstring FuturesExportStateText(long long state) {
  switch (state) {
    case 0: return L"待验货";
    case 1: return L"待打印";
    case 2: return L"待发货";
    case 3: return L"已发货";
    default: return {};
  }
}

std::vector<int> ParseTradeIds(std::wstring_view text) {
  std::vector<int> ids;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t to = text.find(L',', from);
    if (to == std::wstring_view::npos) to = text.size();
    std::wstring_view part = text.substr(from, to - from);
    while (!part.empty() && std::iswspace(part.front())) part.remove_prefix(1);
    while (!part.empty() && std::iswspace(part.back())) part.remove_suffix(1);
    // Only a part of ten characters at most is summed: a longer run would overflow.
    bool digits = !part.empty() && part.size() <= 10;
    long long v = 0;
    for (std::size_t i = 0; digits && i < part.size(); ++i) {
      const wchar_t c = part[i];
      if (c < L'0' || c > L'9') {
        digits = false;
        break;
      }
      v = v * 10 + (c - L'0');
    }
    if (digits && v > 0 && v <= std::numeric_limits<int>::max()) ids.push_back(static_cast<int>(v));
    from = to + 1;
  }
  return ids;
}

std::vector<std::vector<int>> ChunkTradeIds(const std::vector<int>& ids, std::size_t limit) {
  if (limit == 0) limit = 1;
  std::vector<std::vector<int>> runs;
  for (std::size_t i = 0; i < ids.size(); i += limit)
    runs.emplace_back(ids.begin() + static_cast<long>(i), ids.begin() + static_cast<long>(std::min(ids.size(), i + limit)));
  return runs;
}

std::size_t QhCheckoutBatch::Refusals() const {
  std::size_t n = 0;
  for (const QhCheckoutRow& r : rows) n += r.tradeId <= 0;
  return n;
}

std::vector<int> QhCheckoutBatch::TradeIds() const {
  std::vector<int> ids;
  for (const QhCheckoutRow& r : rows) ids.push_back(r.tradeId > 0 ? r.tradeId : 0);
  return ids;
}

TradeErrorRows QhCheckoutBatch::Refused() const {
  TradeErrorRows out;
  for (const QhCheckoutRow& r : rows)
    if (r.tradeId <= 0) out.push_back({r.tradeNo, r.error});
  return out;
}

QhCheckoutBatch CheckoutTradeBatchQh(const std::vector<int>& tradeIds, int scannerId) {
  QhCheckoutBatch out;
  out.errorMsg = QhRunBatches("CALL SP_CHECKOUT_TRADE_BATCH_QH( :TradeIDs, :ScannerID)", tradeIds, scannerId,
                              [&](const soci::row& r) {
                                QhCheckoutRow row{QhInt(r, "TradeID"), QhText(r, "TradeNO"), QhText(r, "Error")};
                                out.rows.push_back(row);
                                return row.tradeId <= 0;
                              });
  return out;
}

QhRefusals SendTradeBatchQh(const std::vector<int>& tradeIds, int operatorId) {
  return QhRefusalBatch("call SP_SEND_TRADE_BATCH_QH(:TradeIDs,:OperatorID)", tradeIds, operatorId);
}

QhRefusals CancelCheckoutTradeBatchQh(const std::vector<int>& tradeIds, int operatorId) {
  return QhRefusalBatch("call SP_CANCEL_CHECKOUT_TRADE_BATCH_QH(:TradeIDs,:OperatorID)", tradeIds, operatorId);
}

QhCodeResult CheckoutTradeQh(int tradeId, int scannerId) {
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s, "call SP_CHECKOUT_TRADE_QH(@Code, @ErrorMsg, :TradeID, :ScannerID, 2)", {tradeId, scannerId});
  return QhOutputs(s, " select @Code", " select @ErrorMsg");
}

QhCodeResult CancelCheckoutTradeQh(int operatorId, int tradeId) {
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s, "call SP_CANCEL_CHECKOUT_TRADE_QH(@ResultCode, @ErrorMsg, :OperatorID, :TradeID)",
                    {operatorId, tradeId});
  return QhOutputs(s, " select @ResultCode", " select @ErrorMsg");
}

QhCodeResult SplitTradeLeftQh(int tradeId, int operatorId, const std::vector<QhSplitLine>& lines) {
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s,
                    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_splite_goodsinfo (RecID INT AUTO_INCREMENT "
                    "PRIMARY KEY, GoodsRecID INT, Ucode VARCHAR(50))");
  ExecuteWithValues(s, " TRUNCATE TABLE tmp_trade_splite_goodsinfo ");
  std::vector<db::SqlValues> rows;
  for (const QhSplitLine& l : lines) rows.push_back({l.goodsRecId, qv::WideToUtf8(l.ucode)});
  if (!rows.empty()) BasicTools::InsertRowsBound(s, "tmp_trade_splite_goodsinfo", {"GoodsRecID", "Ucode"}, rows);
  ExecuteWithValues(s, "call SP_SPLITE_TRADE_LEFT_QH(@Code, @ErrorMsg, :TradeID, :OperatorID)", {tradeId, operatorId});
  return QhOutputs(s, " select @Code", " select @ErrorMsg");
}

}  // namespace TradeUtils
