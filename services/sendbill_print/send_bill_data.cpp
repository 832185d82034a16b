/*
 * Collects everything a send bill print needs for a list of orders and numbers the orders for
 * printing. LoadSendBillData drives it: it reads the settings, loads order rows, goods lines and,
 * if switched on, the fit goods, then walks the orders in the caller's sequence, giving each a
 * position and a collect number and adding the derived print fields to its row. The loaders turn
 * exceptions into false, and LoadSendBillData shows the message. The numbers are written to the
 * database in one step at the end, after every order has been prepared.
 */
#include "services/sendbill_print/send_bill_data.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/sql/id_parts.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/document_print.h"
#include "services/trade_utils/print_data.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kTradeKey = "trade_print__sndbill_trade_info_batch";
constexpr const char* kGoodsKey = "trade_print__sndbill_tradegoods_info_batch";
constexpr const char* kGoodsAsOrderedKey = "trade_print__sndbill_tradegoods_fits_info_batch";
constexpr const wchar_t* kLoadFailed = L"订单信息加载失败，无法打印！";

// Read from the system settings on the first load and kept for the life of the process, so a later
// change of the setting is not noticed until a restart.
std::optional<int> g_collectNoForPerformance;

std::string ReplaceAll(std::string text, const std::string& marker, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the marker is not
  // replaced again.
  for (std::size_t at = 0; (at = text.find(marker, at)) != std::string::npos; at += value.size())
    text.replace(at, marker.size(), value);
  return text;
}

std::string CatalogText(const char* key) {
  const char* sql = GetCatalogSql(key);
  // The loaders call this inside their try block, so a missing key ends as a failed load.
  if (!sql) throw std::runtime_error(std::string("catalog key missing: ") + key);
  return sql;
}

std::wstring RowText(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_undefined() || v.is_null()) return {};
  if (v.is_string()) return v.get_chars();
  return v.to_string();
}

// A member of a service answer (keys as the service wrote them).
std::wstring ItemText(const json::value& map, const char* key) {
  const json::value v = map.get_item(key);
  if (v.is_undefined() || v.is_null()) return {};
  return v.is_string() ? v.get_chars() : v.to_string();
}

// Fractions are cut off and text is read up to its first non-digit, so 12.9 and "12.9" both give
// 12. A missing field, a null and text without a leading number give 0.
int RowInt(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_int()) return static_cast<int>(v.get(0LL));
  if (v.is_float()) return static_cast<int>(v.get(0.0));
  if (v.is_string()) return std::wcstol(v.get_chars().c_str(), nullptr, 10);
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  return 0;
}

// A count as an exact decimal; one with a fraction raises on the integer conversion.
decimal RowDecimal(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_int()) return decimal(static_cast<long long>(v.get(0LL)));
  // to_string writes six decimals, which removes binary noise: 0.1 + 0.2 becomes "0.300000".
  if (v.is_float()) return decimal(std::to_string(v.get(0.0)));
  const std::wstring text = RowText(row, name);
  return text.empty() ? decimal(0) : decimal(text);
}

// Turns the four literal characters \r\n, as they stand in stored remarks, into a real line break
// of two characters.
std::wstring Unescape(std::wstring text) {
  for (std::size_t at = 0; (at = text.find(L"\\r\\n", at)) != std::wstring::npos; at += 2)
    text.replace(at, 4, L"\r\n");
  return text;
}

// Closes a sorting group: its summed rows sorted by position, numbered from 1.
void CloseGroup(SendBillData& data, int index, const std::wstring& collectNo, std::map<int, json::value>& summary) {
  std::vector<json::value> rows;
  for (auto& [spec, row] : summary) rows.push_back(row);
  // The map hands the rows over by ascending SpecID and the sort is stable, so goods at the same
  // position keep that order. Rows without a position name come first.
  std::stable_sort(rows.begin(), rows.end(), [](const json::value& a, const json::value& b) {
    return RowText(a, "PositionsName") < RowText(b, "PositionsName");
  });
  int seq = 0;
  for (json::value& r : rows) SetJsonRowField("SeqNO", r, json::value(++seq));
  data.CollectGroups[index] = SortingGroup{index, collectNo, std::move(rows)};
  // The caller goes on with the same map; sums left in it would be counted again in the next
  // group.
  summary.clear();
}

}  // namespace

KeepSessionOpen::~KeepSessionOpen() {
  try {
    // An exception that left a destructor would end the process, so a failed reopening is
    // swallowed here.
    ReopenClosedSession(*CreateDbConnection());
  } catch (const std::exception&) {
  }
}

void ResetSendBillLoaderForTest() {
  g_collectNoForPerformance.reset();
}

// The texts start with a comma because they extend a sort list the statement has already begun; 4
// adds nothing to it. The statement must know the alias tg, and for 5 also cp. Unknown values sort
// like the default, by position first.
const char* SendBillGoodsOrderText(int sort) {
  switch (sort) {
    case 1:
      return " ,tg.TradeGoodsNO ASC, tg.PositionsName, tg.TradeSpecName";
    case 2:
      return " ,tg.SpecBarcode ASC,tg.PositionsName,tg.TradeSpecName";
    case 3:
      return " ,tg.Barcode ASC, tg.PositionsName,tg.TradeSpecName";
    case 4:
      return " ";
    case 5:
      return " ,cp.Priority DESC,tg.PositionsName ASC, tg.TradeGoodsNO, tg.TradeSpecName";
    default:
      return " ,tg.PositionsName ASC, tg.TradeGoodsNO, tg.TradeSpecName";
  }
}

// Puts the area before the street without repeating what the street already says. With province P,
// city C and town T, the street "5" gives "PCT 5", while "C5" begins with the city and gives
// "PC5", without town or blank.
std::wstring SendBillFullAddress(const std::wstring& province, const std::wstring& city,
                                 const std::wstring& town, const std::wstring& adr) {
  const std::wstring street = Trim(adr);
  std::wstring area;
  for (const std::wstring* part : {&province, &city, &town}) {
    const std::wstring p = Trim(*part);
    // Needed before the prefix test: an empty part would match every street and end the loop too
    // early.
    if (p.empty()) continue;
    if (street.rfind(p, 0) == 0) return area + street;  // the street names the rest itself
    area += p;
  }
  if (area.empty()) return street;
  return street.empty() ? area : area + L" " + street;
}

std::wstring SendBillChargeTypeText(int chargeType, int shopType, int subType) {
  switch (chargeType) {
    case 1:
      // The same combination of shop type and sub type makes LoadSendBillData fetch the LBP print
      // data.
      return shopType == 3 && (subType == 2 || subType == 5) ? L"在线付款" : L"担保交易";
    case 2:
      return L"银行收款";
    case 3:
      return L"现金收款";
    case 4:
      return L"货到付款";
    case 5:
      return L"欠款记应收";
    case 6:
      return L"客户预存款";
    default:
      return {};
  }
}

// Fills rows by TradeID. An id the query does not return simply has no entry, and a failure in a
// later part can leave the rows of earlier parts behind, so use the map only after true.
bool LoadSendBillTrades(const std::vector<int>& tradeIds, std::map<int, json::value>& rows) {
  try {
    const std::string text = CatalogText(kTradeKey);
    IdPartsRead read;
    read.statement = [&](soci::session&, const std::string& ids) { return ReplaceAll(text, "$TRADEIDS$", ids); };
    read.onRow = [&](const soci::row& r) {
      json::value row = RowToPrintMap(r);
      rows[RowInt(row, "TradeID")] = row;
    };
    ReadInIdParts(*CreateDbConnection(), tradeIds, read);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Appends each order's lines in the order the statement returns them. tooLarge may be null and is
// written only when one order's rows exceed the read limit, so the caller has to set it to 0
// beforehand.
bool LoadSendBillGoods(const std::vector<int>& tradeIds, std::map<int, std::vector<json::value>>& goods,
                       int* tooLarge) {
  if (tradeIds.empty()) return true;
  try {
    const bool asOrdered = BasicTools::GetSysConfigInt("trade_print_bprint_orignal_tradegoods_info") != 0;
    const int sort = BasicTools::GetSysConfigInt("trade_SendBillSort");
    // The sort text goes in once for all parts; $TRADEIDS$ stays in the text until the ids of each
    // part are known.
    const std::string text = ReplaceWhereMarker(CatalogText(asOrdered ? kGoodsAsOrderedKey : kGoodsKey),
                                                SendBillGoodsOrderText(sort));
    IdPartsRead read;
    // Goods lines take more than order rows: the first part is smaller.
    read.firstPart = 50;
    read.statement = [&](soci::session& s, const std::string& ids) {
      if (asOrdered) {
        // the procedure fills the session's table of the lines as ordered, part by part
        ExecuteWithValues(s, "CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, ?);", {ids});
        int code = 0;
        std::string msg;
        soci::indicator codeInd = soci::i_null, msgInd = soci::i_null;
        s << "SELECT @TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG", soci::into(code, codeInd), soci::into(msg, msgInd);
        // User variables belong to the connection, so the result is read on the session that made
        // the call. A code other than 0 abandons the whole load; a null code passes.
        if (codeInd == soci::i_ok && code != 0) throw std::runtime_error("goods lines as ordered refused");
      }
      return ReplaceAll(text, "$TRADEIDS$", ids);
    };
    read.onRow = [&](const soci::row& r) {
      json::value row = RowToPrintMap(r);
      goods[RowInt(row, "TradeID")].push_back(row);
    };
    ReadInIdParts(*CreateDbConnection(), tradeIds, read);
  } catch (const IdRowsTooLarge& e) {
    if (tooLarge) *tooLarge = e.id;
    return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Finds the goods behind the SplitFitID values of each order's lines. FIND_IN_SET matches a goods
// row once however often its id is listed: lines with 7, 7 and 9 give the goods 7 and 9. Across
// orders allGoodsIds can hold the same id several times.
bool LoadTradeFitGoods(const std::vector<int>& tradeIds, std::vector<int>& allGoodsIds,
                       std::map<int, std::vector<int>>& byTrade) {
  try {
    IdPartsRead read;
    read.statement = [](soci::session&, const std::string& ids) {
      return ReplaceAll(
          "SELECT TradeID,GoodsID FROM (SELECT TradeID,GROUP_CONCAT(SplitFitID) AS FitIDs FROM g_trade_goodslist "
          "WHERE TradeID IN ($TRADEIDS$) GROUP BY TradeID)tmp LEFT JOIN g_goods_goodslist g ON "
          "FIND_IN_SET(g.GoodsID,tmp.FitIDs) WHERE GoodsID IS NOT NULL ORDER BY TradeID,GoodsID ASC ;",
          "$TRADEIDS$", ids);
    };
    read.onRow = [&](const soci::row& r) {
      const json::value row = RowToPrintMap(r);
      const int goodsId = RowInt(row, "GoodsID");
      byTrade[RowInt(row, "TradeID")].push_back(goodsId);
      allGoodsIds.push_back(goodsId);
    };
    ReadInIdParts(*CreateDbConnection(), tradeIds, read);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool SavePrintOrderAndCollectNo(const std::vector<PrintOrderRecord>& records) {
  // Nothing to save counts as success; the collect order mode of LoadSendBillData relies on this,
  // as it records no numbers.
  if (records.empty()) return true;
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    for (const PrintOrderRecord& r : records)
      ExecuteWithValues(s, "UPDATE g_trade_tradelist SET PrintOrder=?, PrintCollectNO=? WHERE TradeID=?",
                        {r.printorder, r.printcollectno, r.tradeid});
    // Reached only when every update went through; an exception on the way skips it and gives
    // false.
    guard.Commit();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Returns true only when all orders are ready and their numbers are saved. After false, data may
// be partly filled and must not be printed. Each failure has shown its message by then, except an
// empty id list, which returns silently.
bool LoadSendBillData(const std::vector<int>& tradeIds, SendBillData& data) {
  const std::string ids = JoinIntsA(",", tradeIds);
  if (ids.empty()) return false;
  // a failure that cost the session leaves it open again for the user's next step
  const KeepSessionOpen keep;
  try {
    std::vector<int> shops;
    ForEachServerRow("select distinct ShopID from g_trade_tradelist where TradeID in(" + ids + ")",
                     [&](const soci::row& r) {
                       shops.push_back(RowInt(RowToPrintMap(r), "ShopID"));
                       return true;
                     });
    const json::value answer = TradeUtils::LoadTopPackageCodes(shops);
    const json::value status = answer.get_item("status");
    // Only the integer 0 means success; a missing status or one sent as text counts as a failure.
    if (!status.is_int() || status.get(0LL) != 0) {
      ShowMessage(false, ItemText(answer, "msg"), nullptr);
      return false;
    }

    // Orders per sorting group or collect number; 0 means no limit.
    const int perGroup = ReadLocalConfigInt("trade_SortbillIncludeSendCount", 0);
    // The numbering modes exclude each other in this order: sorting groups, collect order, the
    // performance setting, and otherwise the numbers already stored with the orders.
    const bool groups = ReadLocalConfigInt("trade_bSynSendBillAndCollect", 0) > 0;
    const bool collectOrder = ReadLocalConfigInt("trade_bUse_Collect_order", 0) == 1;
    const bool fit = ReadLocalConfigInt("trade_bUse_Goods_Fit_Info", 0) == 1;
    const bool asOrdered = BasicTools::GetSysConfigInt("trade_print_bprint_orignal_tradegoods_info") != 0;
    if (!g_collectNoForPerformance)
      g_collectNoForPerformance = BasicTools::GetSysConfigInt("sys_use_print_collectno_for_performance");

    std::wstring collectNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");

    std::map<int, json::value> trades;
    if (!LoadSendBillTrades(tradeIds, trades)) {
      ShowMessage(false, L"加载订单信息失败!", nullptr);
      return false;
    }
    std::map<int, std::vector<json::value>> goods;
    int tooLarge = 0;
    if (!LoadSendBillGoods(tradeIds, goods, &tooLarge)) {
      std::wstring text = L"加载订单货品信息失败!";
      if (tooLarge) {
        // The message names the order by its TradeNO and falls back to the id when the order row
        // or its number is missing.
        const auto order = trades.find(tooLarge);
        const std::wstring no = order == trades.end() ? std::wstring() : RowText(order->second, "TradeNO");
        text += L"\n订单" + (no.empty() ? std::to_wstring(tooLarge) : no) + L"的货品明细过多，超出单次读取上限";
      }
      ShowMessage(false, text, nullptr);
      return false;
    }
    std::map<int, std::vector<int>> fitByTrade;
    if (fit) {
      std::vector<int> allFits;
      if (!LoadTradeFitGoods(tradeIds, allFits, fitByTrade)) {
        ShowMessage(false, L"加载订单组合装信息失败!", nullptr);
        return false;
      }
      if (!allFits.empty() && !LoadGoodsFitPrintData(allFits, data.FitRows, data.FitDetails)) {
        ShowMessage(false, L"加载组合装信息失败!", nullptr);
        return false;
      }
    }

    // p is the next print position and g the index of the open sorting group.
    int p = 1, g = 0;
    std::map<int, json::value> summary;
    std::vector<PrintOrderRecord> records;
    // Positions follow the caller's list, not the id order of the maps.
    for (int id : tradeIds) {
      auto lines = goods.find(id);
      if (lines == goods.end() || lines->second.empty()) {
        // One order without goods lines stops the whole run, before any number has been saved.
        ShowMessage(false, L"包含货品明细为空的订单,无法进行打印!", nullptr);
        return false;
      }
      // Kept aside because p and collectNo may move on to the next group before this order's row
      // is filled. With three orders per group, the third must still show position 3 and the old
      // number.
      const int start = p;
      const std::wstring startCollectNo = collectNo;
      std::vector<json::value> numbered;
      int seq = 0;
      for (const json::value& line : lines->second) {
        json::value copy = line;
        SetJsonRowField("SeqNO", copy, json::value(++seq));
        numbered.push_back(copy);
        if (groups) {
          const int spec = RowInt(line, "SpecID");
          const int count = RowDecimal(line, "SellCount").ToInt();
          const std::wstring piece = L"{" + std::to_wstring(p) + L"}*" + std::to_wstring(count);
          // Adds up each SpecID over the orders of the group and notes where the pieces go: 2
          // pieces for position 1 and 3 for position 2 give Distribute "{1}*2 {2}*3" and SumCount
          // 5. The other fields come from the first line met.
          auto found = summary.find(spec);
          if (found == summary.end()) {
            json::value row = line;
            SetJsonRowField("Distribute", row, json::value(piece));
            SetJsonRowField("SumCount", row, json::value(count));
            summary[spec] = row;
          } else {
            SetJsonRowField("Distribute", found->second,
                            json::value(RowText(found->second, "Distribute") + L" " + piece));
            SetJsonRowField("SumCount", found->second, json::value(count + RowInt(found->second, "SumCount")));
          }
        }
      }
      data.GoodsByTrade[id] = std::move(numbered);
      auto tradeRow = trades.find(id);
      json::value row = tradeRow == trades.end() ? json::value::make_map() : tradeRow->second;

      if (groups) {
        SetJsonRowField("PrintCollectNO", row, json::value(collectNo));
        records.push_back({id, p, collectNo});
        // With two per group, five orders get the positions 1, 2, 1, 2, 1 in groups 0, 0, 1, 1, 2.
        // A limit of 0 never matches, as p starts at 1, so all orders share one group.
        if (p == perGroup) {
          CloseGroup(data, g, collectNo, summary);
          collectNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");
          ++g;
          p = 1;
        } else {
          ++p;
        }
      } else if (collectOrder) {
        ++p;
        if (perGroup > 0) {
          p %= perGroup;
          // Positions run from 1 to perGroup: with 3, the next p after 2 is 3 % 3 = 0 and is put
          // back to 3, and after 3 it is 4 % 3 = 1. This mode leaves PrintCollectNO alone.
          if (p == 0) p = perGroup;
        }
      } else if (*g_collectNoForPerformance > 0) {
        SetJsonRowField("PrintCollectNO", row, json::value(collectNo));
        records.push_back({id, p, collectNo});
        // Each order adds one record in this mode, so the record count is the number of orders
        // done. With perGroup 2, orders 1 and 2 share a number and 3 and 4 get the next, while the
        // positions run on.
        if (perGroup > 0 && records.size() % static_cast<std::size_t>(perGroup) == 0)
          collectNo = BasicTools::GenerateDocumentNo(L"g_trade_tradelist", L"PrintCollectNO");
        ++p;
      } else {
        // An order that already has a collect number keeps it; the others share the one drawn at
        // the start. The print position is set anew in either case.
        const std::wstring stored = RowText(row, "PrintCollectNO");
        records.push_back({id, p, stored.empty() ? collectNo : stored});
        if (stored.empty()) SetJsonRowField("PrintCollectNO", row, json::value(collectNo));
        ++p;
      }

      SetJsonRowField("PrintOrder", row, json::value(start));
      // With sorting groups this is the number and the position, otherwise only a dash and the
      // position, such as "-4".
      SetJsonRowField("PrintCollectNOExt", row,
                      json::value((groups ? startCollectNo : std::wstring()) + L"-" + std::to_wstring(start)));

      const int shopType = RowInt(row, "ShopType"), subType = RowInt(row, "SubType");
      // Only rows not yet marked as loaded call the service. A refusal ends the run for all
      // orders, still before anything is saved.
      if (shopType == 3 && (subType == 2 || subType == 5) && RowInt(row, "LbpDataLoaded") == 0) {
        const json::value lbp =
            TradeUtils::LoadLbpPrintData(RowText(row, "TradeNO2"), id, RowInt(row, "ShopID"));
        const json::value code = lbp.get_item("code");
        if (!code.is_int() || code.get(0LL) != 0) {
          ShowMessage(false, L"获取LBP或者SOPL订单打印数据失败:\n" + ItemText(lbp, "msg"), nullptr);
          return false;
        }
        SetJsonRowField("LbpDataLoaded", row, json::value(L"1"));
        for (const char* k : {"LbpSendAlarmFlag", "LbpCky2Name", "LbpPartner", "LbpSndTime"})
          SetJsonRowField(k, row, json::value(ItemText(lbp, k)));
      }

      SetJsonRowField("ADR", row,
                      json::value(SendBillFullAddress(RowText(row, "Province"), RowText(row, "City"),
                                                      RowText(row, "Town"), RowText(row, "Adr"))));
      SetJsonRowField("REMARK", row, json::value(Unescape(RowText(row, "Remark"))));
      SetJsonRowField("APPENDREMARK", row, json::value(Unescape(RowText(row, "AppendRemark"))));
      SetJsonRowField("CHARGETYPE", row,
                      json::value(SendBillChargeTypeText(RowInt(row, "ChargeType"), shopType, subType)));
      const std::wstring cod = RowText(row, "CodMoney");
      SetJsonRowField("CODMONEY", row, json::value(L"￥" + (cod.empty() ? std::wstring(L"0.00") : cod)));
      if (asOrdered) {
        // front() needs at least one line, which the check for empty orders above ensures.
        const json::value& first = data.GoodsByTrade[id].front();
        SetJsonRowField("GOODSLISTCOUNT", row, json::value(qv::Utf8ToWide(RowDecimal(first, "SellSkuCount").ToString(2))));
      }
      if (fit) {
        std::wstring list;
        for (int goodsId : fitByTrade[id]) list += (list.empty() ? L"" : L",") + std::to_wstring(goodsId);
        SetJsonRowField("GOODSFITIDLIST", row, json::value(list));
      }
      data.TradeRows[id] = row;
    }
    // Closes the group the loop left open. When the last order filled its group exactly, p is back
    // at 1 and the group is already closed; a second call would add an empty one.
    if (groups && (perGroup == 0 || static_cast<int>(tradeIds.size()) < perGroup || p > 1))
      CloseGroup(data, g, collectNo, summary);

    // Saved last, so that a failure in any order above leaves the stored positions and collect
    // numbers as they were.
    if (!SavePrintOrderAndCollectNo(records)) {
      ShowMessage(false, L"更新订单打印批次及序号失败!", nullptr);
      return false;
    }
  } catch (const std::exception&) {
    ShowMessage(false, kLoadFailed, nullptr);
    return false;
  }
  return true;
}
