/*
 * Loads what a waybill run prints: the main rows, the goods text of each order and, for a goods
 * page, the separate goods lines. A large batch is cut into parts, and each part reads the
 * template's settings, completes the catalog statements and runs them on the server. Goods text
 * leaves the server with neutral separator characters in it, which are exchanged here for the
 * template's own words. The fit and sort procedures have to run before the statements that read
 * their temporary tables.
 */
#include "services/waybill_print/waybill_print_data.h"

#include <soci/soci.h>

#include <climits>
#include <cwctype>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/sql/id_parts.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/waybill_template/waybill_template.h"

namespace {

// The fit and sort keys yield goods text by TradeID, to be merged into the rows of the main
// statement. The return and repair keys are main statements of their own and take neither path.
constexpr const char* kMainKey = "trade_print__get_expressinfo";
constexpr const char* kMainFitKey = "trade_print__get_expressinfo_fit";
constexpr const char* kFitGoodsKey = "trade_print__get_expressinfo_fitgoods_info_batch";
constexpr const char* kSortKey = "trade_print__get_expressinfo_goods_info_batch_sort";
constexpr const char* kSortFitKey = "trade_print__get_expressinfo_goods_info_batch_sort_fit";
constexpr const char* kReturnKey = "purchase_return__get_expressinfo";
constexpr const char* kRepairKey = "repair_stockout_print__get_expressinfo";

// The search resumes behind the inserted value, so a value that contains the marker is not
// expanded again. The marker must not be empty: find would match at each position and the loop
// would not end.
std::string WpdReplaceAll(std::string text, const std::string& marker, const std::string& value) {
  for (std::size_t at = 0; (at = text.find(marker, at)) != std::string::npos; at += value.size())
    text.replace(at, marker.size(), value);
  return text;
}

// A missing key raises an error that names it, before a null pointer can reach std::string.
std::string WpdCatalogText(const char* key) {
  const char* sql = GetCatalogSql(key);
  if (!sql) throw std::runtime_error(std::string("catalog key missing: ") + key);
  return sql;
}

std::wstring WpdLower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Undefined and null both read as empty text, so callers need only one test for "nothing there".
std::wstring WpdRowText(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_undefined() || v.is_null()) return {};
  return v.is_string() ? v.get_chars() : v.to_string();
}

// The goods tables of each statement: a goods-field name (lower case) to its column.
const char* WpdGoodsExpression(WaybillGoodsStatement st, const std::wstring& lower, bool remarkForSpec) {
  // The expressions use the aliases vg, gg, gs and cp, so they must agree with the joins of the
  // statement they are put into. For example "goodsname" is vg.GoodsName in Main but
  // vg.TradeGoodsName in the others, and the sorted statements take barcodes from gs and positions
  // from cp. A new statement kind needs each line here checked.
  const bool sorted = st == WaybillGoodsStatement::Sorted || st == WaybillGoodsStatement::SortedFit;
  const bool plain = st == WaybillGoodsStatement::Main;
  if (lower == L"goodsname") return plain ? "vg.GoodsName" : "vg.TradeGoodsName";
  if (lower == L"goodsname2") return st == WaybillGoodsStatement::Sorted ? "gg.GoodsName2" : "vg.GoodsName2";
  if (lower == L"specname") return plain ? "vg.SpecName" : "vg.TradeSpecName";
  if (lower == L"platgoodsname") return "vg.PlatGoodsName";
  // With remarkForSpec the remark takes the place of the platform spec; if "remark" is chosen as
  // well, it appears twice.
  if (lower == L"platspecname") return remarkForSpec ? "vg.Remark" : "vg.PlatSpecName";
  if (lower == L"goodsno") return plain ? "vg.GoodsNO" : "vg.TradeGoodsNO";
  if (lower == L"specbarcode") return sorted ? "gs.SpecBarcode" : "vg.SpecBarcode";
  if (lower == L"barcode") return sorted ? "gs.Barcode" : "vg.Barcode";
  if (lower == L"positionsname") return sorted ? "cp.PositionsName" : "vg.PositionsName";
  // The cast drops the decimals of a whole count, so 2.0000 prints as 2.
  if (lower == L"sellcount") return "CAST(vg.SellCount AS SIGNED)";
  if (lower == L"speccode") return plain ? "vg.SpecCode" : "gs.SpecCode";
  if (lower == L"sellprice") return "vg.SellPrice";
  // Sorted works the total out itself: 2 pieces at 10.50 with a discount of 1 give 20. The other
  // statements read a ready SellTotal column.
  if (lower == L"selltotal")
    return st == WaybillGoodsStatement::Sorted ? "ROUND(((`vg`.`SellCount` * `vg`.`SellPrice`) - `vg`.`DiscountMoney`),4)"
                                               : "vg.SellTotal";
  if (lower == L"remark") return "vg.Remark";
  return nullptr;
}

// The template's choice of goods fields, gathered once per part and passed on to
// WaybillGoodsInfoColumn for each statement.
struct WpdGoodsSettings {
  unsigned mask = 0;
  std::wstring fieldList;  // empty: the fixed order
  bool remarkForSpec = false;
};

// A template without a sprite list counts as not having the field. The comparison is exact in
// case, unlike that of the goods-field names, which are lowered first.
bool WpdHasSpriteField(const json::value& sprites, const wchar_t* field) {
  if (!sprites.is_array()) return false;
  for (int i = 0; i < sprites.length(); ++i)
    if (TemplateTextOf(sprites.get_item(i).get_item("field")) == field) return true;
  return false;
}

// A value no int can hold (past the range, NaN, a fraction's text) reads as 0, as an
// absent one does: the print data comes from the server and is never trusted to fit.
int WpdRowInt(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  // Read as 64 bits first, so that the range test sees the real value and not one already cut to
  // int.
  if (v.is_int()) {
    const long long n = v.get(0LL);
    return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : 0;
  }
  if (v.is_float()) {
    const double d = v.get(0.0);
    // The bounds lie one outside the int range because the cast cuts towards zero: 2147483647.9
    // still becomes 2147483647, while 2147483648.0 gives 0. NaN fails both comparisons.
    return d > INT_MIN - 1.0 && d < INT_MAX + 1.0 ? static_cast<int>(d) : 0;
  }
  if (v.is_string()) {
    const std::wstring& t = v.get_chars();
    // The text is tested before a decimal is built from it; a number too large for ToInt raises
    // decimal_exception and ends at the 0 below.
    if (!t.empty() && decimal::IsDecimal(t)) {
      try {
        return decimal(t).ToInt();
      } catch (const decimal_exception&) {
      }
    }
  }
  return 0;
}

std::wstring WpdMoneyText(const json::value& row, const char* name) {
  std::wstring t = WpdRowText(row, name);
  // Empty or non-numeric text is replaced by 0 before the decimal is built, so a bad amount does
  // not stop the load.
  if (t.empty() || !decimal::IsDecimal(t)) t = L"0";
  return decimal(t).ToWString(2);
}

// Brings the rows of all four goods statements to one set of names: the plain one returns
// GoodsName, the others TradeGoodsName. The choice depends on whether the column exists, not on
// its content, so an empty GoodsName stays empty.
json::value WpdGoodsRow(const json::value& r) {
  auto either = [&](const char* a, const char* b) {
    json::value v = GetJsonRowField(a, r);
    return v.is_undefined() ? WpdRowText(r, b) : WpdRowText(r, a);
  };
  json::value g = json::value::make_map();
  g.set_item("GoodsName", json::value(either("GoodsName", "TradeGoodsName")));
  g.set_item("GoodsName2", json::value(WpdRowText(r, "GoodsName2")));
  g.set_item("SpecName", json::value(either("SpecName", "TradeSpecName")));
  g.set_item("PlatGoodsName", json::value(WpdRowText(r, "PlatGoodsName")));
  g.set_item("PlatSpecName", json::value(WpdRowText(r, "PlatSpecName")));
  g.set_item("GoodsNO", json::value(either("GoodsNO", "TradeGoodsNO")));
  g.set_item("SpecBarcode", json::value(WpdRowText(r, "SpecBarcode")));
  g.set_item("Barcode", json::value(WpdRowText(r, "Barcode")));
  g.set_item("PositionsName", json::value(WpdRowText(r, "PositionsName")));
  g.set_item("SellCount", json::value(WpdRowInt(r, "SellCount")));
  g.set_item("SpecCode", json::value(WpdRowText(r, "SpecCode")));
  g.set_item("SellPrice", json::value(WpdMoneyText(r, "SellPrice")));
  g.set_item("SellTotal", json::value(WpdMoneyText(r, "SellTotal")));
  g.set_item("Remark", json::value(WpdRowText(r, "Remark")));
  return g;
}

// Each pair is the text before and after the id list. ORDER BY TradeID keeps the lines of an order
// together, which the grouping loop in LoadWaybillPrintPart relies on.
const char* const WpdkGoodsRowsPlain[2] = {
    "SELECT TradeID,GoodsName,GoodsName2,SpecName,PlatGoodsName,PlatSpecName,GoodsNO,SpecBarcode,  "
    "Barcode,PositionsName,CAST(SellCount AS SIGNED) AS SellCount,SpecCode,SellPrice,SellTotal,Remark  "
    "FROM V_TradeGoodsList WHERE TradeID IN( ",
    ") ORDER BY TradeID "};
// The position name comes from the stock entry of the order's own warehouse, hence the join
// through g_trade_tradelist: the same spec can lie elsewhere in another warehouse. SellTotal uses
// the same formula as WpdGoodsExpression does for Sorted, so keep the two alike.
const char* const WpdkGoodsRowsSorted[2] = {
    "SELECT vg.TradeID, vg.TradeGoodsName,gg.GoodsName2,vg.TradeSpecName,vg.PlatGoodsName,vg.PlatSpecName,"
    "vg.TradeGoodsNO,  gs.SpecBarcode,gs.Barcode,cp.PositionsName,CAST(vg.SellCount AS SIGNED) AS SellCount, "
    "gs.SpecCode,vg.SellPrice,vg.Remark,  ROUND(((`vg`.`SellCount` * `vg`.`SellPrice`) - `vg`.`DiscountMoney`),4) "
    "AS SellTotal  FROM temp_trade_goods_sort tmp  LEFT JOIN g_trade_goodslist vg ON tmp.TradeID=vg.TradeID AND "
    "tmp.GoodsID=vg.GoodsID AND tmp.SpecID=vg.SpecID  LEFT JOIN g_trade_tradelist tt ON tt.TradeID=vg.TradeID  "
    "LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=vg.SpecID  LEFT JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID  "
    "LEFT JOIN g_stock_spec ss ON ss.WarehouseID=tt.WarehouseID AND ss.SpecID=vg.SpecID  LEFT JOIN "
    "g_cfg_positionslist cp ON cp.PositionsID=ss.PositionsID  WHERE tmp.TradeID IN( ",
    ")  "};
// Reads temp_trades_goodsinfo in place of the order's goods table, so SP_TRADE_GET_GOODSINFO has
// to have run for these ids.
const char* const WpdkGoodsRowsFit[2] = {
    "SELECT vg.TradeID,vg.TradeGoodsName,vg.GoodsName2,vg.TradeSpecName,vg.PlatGoodsName,vg.PlatSpecName,"
    "vg.TradeGoodsNO,  vg.SpecBarcode,vg.Barcode,vg.PositionsName,CAST(vg.SellCount AS SIGNED) AS SellCount, "
    "gs.SpecCode,vg.SellPrice,vg.SellTotal,vg.Remark  FROM temp_trades_goodsinfo vg LEFT JOIN g_goods_goodsspec gs "
    "ON gs.SpecID=vg.SpecID WHERE vg.TradeID IN( ",
    ") ORDER BY TradeID "};
const char* const WpdkGoodsRowsSortedFit[2] = {
    "SELECT vg.TradeID, vg.TradeGoodsName,gg.GoodsName2,vg.TradeSpecName,vg.PlatGoodsName,vg.PlatSpecName,"
    "vg.TradeGoodsNO, gs.SpecBarcode,gs.Barcode,cp.PositionsName,CAST(vg.SellCount AS SIGNED) AS SellCount, "
    "gs.SpecCode, vg.SellPrice, vg.SellTotal,vg.Remark  FROM temp_trade_goods_sort tmp  LEFT JOIN "
    "temp_trades_goodsinfo vg ON tmp.TradeID=vg.TradeID AND tmp.GoodsID=vg.GoodsID AND tmp.SpecID=vg.SpecID  "
    "LEFT JOIN g_trade_tradelist tt ON tt.TradeID=vg.TradeID  LEFT JOIN g_goods_goodsspec gs ON "
    "gs.SpecID=vg.SpecID  LEFT JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID  LEFT JOIN g_stock_spec ss ON "
    "ss.WarehouseID=tt.WarehouseID AND ss.SpecID=vg.SpecID  LEFT JOIN g_cfg_positionslist cp ON "
    "cp.PositionsID=ss.PositionsID  WHERE tmp.TradeID IN( ",
    ")  "};

// Collects the whole result in memory before returning, one map per row; the callback answers true
// to go on to the next row.
std::vector<json::value> WpdRows(const std::string& sql, const db::SqlValues& values = {}) {
  std::vector<json::value> out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        json::value m = json::value::make_map();
        RowToJson(r, m);
        out.push_back(std::move(m));
        return true;
      },
      values);
  return out;
}

// Runs a procedure and reads its code variable; the code.
int WpdCallProcedure(const std::string& call, const db::SqlValues& values, const std::string& select) {
  ExecuteSql(call, values);
  // Stays -1 when the select yields no row or a value that is neither integer nor text. Callers
  // take everything but 0 as failure, so an unanswered call counts as failed.
  int code = -1;
  ForEachServerRow(select, [&](const soci::row& r) {
    json::value m = json::value::make_map();
    RowToJson(r, m);
    if (m.length() > 0) {
      // Taken by position, so the code variable must come first in the select. User variables
      // belong to one connection, which the call and the select therefore have to share.
      json::value v = m.get_item(0);
      code = v.is_int() ? static_cast<int>(v.get(0LL)) : (v.is_string() ? std::wcstol(v.get_chars().c_str(), nullptr, 10) : -1);
    }
    return false;
  });
  return code;
}

}  // namespace

// Turns the typed pairs \r and \n into the control characters. Other backslashes stay as they are,
// one at the very end included, and there is no escape for a backslash itself: a\\n gives a, one
// backslash and a line feed.
std::wstring ReadSeparatorEscapes(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'r' || text[i + 1] == L'n')) {
      out += text[i + 1] == L'r' ? L'\r' : L'\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Builds the column that gathers all goods lines of an order into one text. For Main with the
// fields goodsname and sellcount it holds CONCAT_WS over vg.GoodsName and CAST(vg.SellCount AS
// SIGNED), wrapped in GROUP_CONCAT. CONCAT_WS skips NULL values together with their separator, so
// a line can hold fewer parts than there are chosen fields.
std::string WaybillGoodsInfoColumn(WaybillGoodsStatement st, unsigned mask, const std::wstring& fieldList,
                                   bool remarkForSpec) {
  std::vector<std::wstring> chosen;
  if (fieldList.empty())
    AppendGoodsFieldsByMask(chosen, mask, false);
  else
    chosen = ChooseGoodsFields(mask, fieldList, false);
  std::string list;
  for (const std::wstring& name : chosen) {
    const char* expr = WpdGoodsExpression(st, WpdLower(name), remarkForSpec);
    if (!expr) continue;  // names are matched, never copied into the statement
    if (!list.empty()) list += ",";
    list += expr;
  }
  // CONCAT_WS without a value would not parse. The empty literal keeps the statement valid and the
  // GoodsInfo column present.
  if (list.empty()) return "'' AS GoodsInfo";
  std::string column = "GROUP_CONCAT(CONCAT_WS('";
  column += kGoodsFieldSeparator;
  column += "'," + list + ")";
  // the sort procedure's numbering is the only order of the lines
  if (st == WaybillGoodsStatement::Sorted || st == WaybillGoodsStatement::SortedFit) column += " ORDER BY tmp.RecID ASC";
  column += " SEPARATOR '";
  column += kGoodsLineSeparator;
  column += "') AS GoodsInfo";
  return column;
}

// Exchanges the two separator characters in a single pass. Two lines of name and count, A 2 and B
// 1, with " / " and "; " become "A / 2; B / 1". Inserted words are not scanned again, so they may
// contain anything.
std::wstring JoinWaybillGoodsInfo(const std::wstring& raw, const std::wstring& separateWord,
                                  const std::wstring& specSeparator) {
  std::wstring out;
  for (wchar_t c : raw) {
    if (c == static_cast<wchar_t>(kGoodsFieldSeparator))
      out += separateWord;
    else if (c == static_cast<wchar_t>(kGoodsLineSeparator))
      out += specSeparator;
    else
      out += c;
  }
  return out;
}

namespace {

// Loads one part of the batch from start to end. A failed procedure shows a message and answers
// false, with the separators already set in out but no rows; database errors pass through as
// exceptions.
bool LoadWaybillPrintPart(const WaybillPrintParams& params, const json::value& tmpl, WaybillPrintData& out,
                          win::HWND owner) {
  out = WaybillPrintData();
  // Built from integers only, which is why the list can be placed in the statement text without
  // binding.
  const std::string ids = JoinIntsA(",", params.TradeIDs);
  const bool orders =
      params.source == WaybillPrintSource::Orders || params.source == WaybillPrintSource::ExtraPackages;
  // Two settings choose among four variants: fit mode decides which goods tables are read, and a
  // sort type other than 0 sends the lines through the sort procedure.
  const bool fitMode = BasicTools::GetSysConfigInt("trade_print_bprint_fitgoods_info_express") == 1;
  const int sortType = BasicTools::GetSysConfigInt("trade_express_sorttype");

  // flags from the parsed template: words inside texts decide nothing
  const json::value addinfo = tmpl.get_item("addinfo");
  const bool hasAddInfo = addinfo.is_map();
  const bool goodsInfoField = WpdHasSpriteField(tmpl.get_item("sprites"), L"GoodsInfo") ||
                              (hasAddInfo && WpdHasSpriteField(addinfo.get_item("sprites"), L"GoodsInfo"));
  // Only the goods page counts here. A GoodsInfo sprite on the main page needs the joined text but
  // no separate goods rows.
  out.goodsDetail = hasAddInfo && WpdHasSpriteField(addinfo.get_item("sprites"), L"GoodsInfo");

  WpdGoodsSettings goods;
  goods.mask = static_cast<unsigned>(TemplateIntOf(tmpl.get_item("goods_fields")));
  goods.fieldList = TemplateTextOf(tmpl.get_item("GFieldsStr"));
  goods.remarkForSpec = TemplateIntOf(tmpl.get_item("usetradegoodsremark")) == 1;
  out.separateWord = TemplateTextOf(tmpl.get_item("separate_word"));
  if (out.separateWord.empty()) out.separateWord = L" \\ ";
  // The default is a space and a typed \r, which becomes a carriage return below. Only this
  // separator goes through the escapes; separateWord is used as written.
  std::wstring spec = TemplateTextOf(tmpl.get_item("spec_separate_word"));
  if (spec.empty()) spec = L" \\r";
  out.specSeparator = ReadSeparatorEscapes(spec);

  ExecuteSql("Set @TRADE_SEPARATE_WORD=:word", {db::SqlValue(out.separateWord)});
  ExecuteSql("set @cfg_goods_fields=:i", {db::SqlValue(static_cast<int>(goods.mask))});

  auto column = [&](WaybillGoodsStatement st) {
    return WaybillGoodsInfoColumn(st, goods.mask, goods.fieldList, goods.remarkForSpec);
  };
  auto complete = [&](std::string sql, WaybillGoodsStatement st) {
    return ReplaceWhereMarker(WpdReplaceAll(std::move(sql), "%GoodsInfo%", column(st)), ids);
  };

  // main statement
  std::string main;
  db::SqlValues mainValues;
  if (params.source == WaybillPrintSource::PurchaseReturns) {
    main = WpdCatalogText(kReturnKey);
  } else if (params.source == WaybillPrintSource::RepairStockOuts) {
    main = WpdCatalogText(kRepairKey);
  } else {
    main = WpdCatalogText(fitMode ? kMainFitKey : kMainKey);
    // The MDH put in front here is the three characters that the row loop below cuts off again.
    // The text closes a parenthesis it does not open, so the marker's surroundings in the catalog
    // must open it.
    main = WpdReplaceAll(main, "$MPID$", "CONCAT('MDH',lp.MasterPostID)) MasterPostID");
    // In fit mode the goods text comes from the Fit or SortedFit statement and is merged in by
    // TradeID, so the main statement gets no such column here.
    if (!fitMode) main = WpdReplaceAll(main, "%GoodsInfo%", column(WaybillGoodsStatement::Main));
    // the user's name is a bound value, never part of the text
    main = WpdReplaceAll(main, "$PRINTNAME$", "IF(vt.PrinterName='',:PrinterName,vt.PrinterName) AS PrinterName ");
    // Pushed only in this branch, the one that puts :PrinterName into the text; return and repair
    // statements run without values.
    mainValues.push_back(db::SqlValue(BasicTools::GetCurrentUser().UserName));
  }
  main = ReplaceWhereMarker(main, ids);

  std::map<int, std::pair<std::wstring, std::wstring>> goodsInfo;  // TradeID -> info, count
  if (orders && fitMode && goodsInfoField) {
    int code = WpdCallProcedure("CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, :TradeIDs);",
                             {db::SqlValue(qv::Utf8ToWide(ids))}, "SELECT @TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG");
    if (code != 0) {
      ShowMessage(true, L"订单加载组合装打印信息失败!", nullptr);
      return false;
    }
    for (const json::value& r : WpdRows(complete(WpdCatalogText(kFitGoodsKey), WaybillGoodsStatement::Fit)))
      goodsInfo[WpdRowInt(r, "TradeID")] = {
          JoinWaybillGoodsInfo(WpdRowText(r, "GoodsInfo"), out.separateWord, out.specSeparator),
          WpdRowText(r, "SellCount")};
  }
  // Must come after the fit block: SortedFit joins temp_trades_goodsinfo to the sort table, so
  // both have to be filled.
  const bool sorted = orders && goodsInfoField && sortType != 0;
  if (sorted) {
    int code = WpdCallProcedure("CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)",
                             {db::SqlValue(sortType), db::SqlValue(fitMode ? 1 : 0), db::SqlValue(qv::Utf8ToWide(ids))},
                             "SELECT @goodssort_code, @goodssort_msg");
    if (code != 0) {
      ShowMessage(true, L"打印物流单进行货品排序失败!", owner);
      return false;
    }
    const bool fit = fitMode;
    // Replaces only the text. In fit mode the count stored by the Fit statement stays in second,
    // since the sorted result is not asked for it.
    for (const json::value& r : WpdRows(complete(WpdCatalogText(fit ? kSortFitKey : kSortKey),
                                              fit ? WaybillGoodsStatement::SortedFit : WaybillGoodsStatement::Sorted)))
      goodsInfo[WpdRowInt(r, "TradeID")].first =
          JoinWaybillGoodsInfo(WpdRowText(r, "GoodsInfo"), out.separateWord, out.specSeparator);
  }

  if (orders && out.goodsDetail) {
    // goodsDetail implies goodsInfoField, so the procedures that fill the temporary tables of the
    // chosen variant have already run above. Loosening either condition would let these statements
    // read tables that were not filled for this part.
    const char* const* texts = fitMode ? (sortType != 0 ? WpdkGoodsRowsSortedFit : WpdkGoodsRowsFit)
                                       : (sortType != 0 ? WpdkGoodsRowsSorted : WpdkGoodsRowsPlain);
    int current = 0;
    std::vector<json::value> list;
    auto store = [&] {
      if (!list.empty()) out.goodsRows.emplace(current, std::move(list));  // a list stored first stays
      // A moved-from vector has no guaranteed content; clear makes it empty for the next order.
      list.clear();
    };
    for (const json::value& r : WpdRows(std::string(texts[0]) + ids + texts[1])) {
      int trade = WpdRowInt(r, "TradeID");
      // A change of TradeID closes the list before it. Rows for 5, 5, 8 store two lines for 5 when
      // 8 arrives, and the call after the loop stores 8.
      if (trade != current) {
        store();
        current = trade;
      }
      list.push_back(WpdGoodsRow(r));
    }
    store();
  }

  for (json::value row : WpdRows(main, mainValues)) {
    // One entry per row, in row order and with repeats, so shopIds runs parallel to rows for order
    // sources.
    if (orders) out.shopIds.push_back(WpdRowInt(row, "ShopID"));
    std::wstring master = WpdRowText(row, "MasterPostID");
    // Drops the first three characters and puts the label in their place: MDH12345 becomes
    // 母单号12345. A value of three characters or fewer leaves the label alone, and an empty one is
    // not touched.
    if (!master.empty())
      SetJsonRowField("MasterPostID", row, json::value(L"母单号" + (master.size() > 3 ? master.substr(3) : std::wstring())));
    // For extra packages the number fields read with the order are emptied; MasterPostID keeps its
    // value.
    if (params.source == WaybillPrintSource::ExtraPackages)
      for (const char* key : {"PostID", "PostIDNOTEXT", "PostIDCodeSF", "PostIDCodeZT"})
        SetJsonRowField(key, row, json::value(L""));
    const int trade = WpdRowInt(row, "TradeID");
    // Fit mode is tested first because it takes both text and count from the map, sorted or not.
    // Sorting alone replaces only the text and leaves the row's own SellCount. An order missing
    // from the map gets empty text.
    if (orders && fitMode && goodsInfoField) {
      auto it = goodsInfo.find(trade);
      SetJsonRowField("GoodsInfo", row, json::value(it == goodsInfo.end() ? std::wstring() : it->second.first));
      SetJsonRowField("SellCount", row, json::value(it == goodsInfo.end() ? std::wstring() : it->second.second));
    } else if (orders && goodsInfoField && sortType != 0) {
      auto it = goodsInfo.find(trade);
      SetJsonRowField("GoodsInfo", row, json::value(it == goodsInfo.end() ? std::wstring() : it->second.first));
    } else {
      // Here the text still comes from the main statement with the separator characters in it, so
      // it has to be joined now; the map's texts were joined when they were stored.
      std::wstring raw = WpdRowText(row, "GoodsInfo");
      if (!raw.empty()) SetJsonRowField("GoodsInfo", row, json::value(JoinWaybillGoodsInfo(raw, out.separateWord, out.specSeparator)));
    }
    out.rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace

bool LoadWaybillPrintData(const WaybillPrintParams& params, const json::value& tmpl, WaybillPrintData& out,
                          win::HWND owner) {
  // a part at a time: the rows and goods lines of a whole batch pass one reply; every
  // part stands on its own (the procedures fill the session's tables per call)
  if (params.TradeIDs.size() <= kOrdersPerRead) return LoadWaybillPrintPart(params, tmpl, out, owner);
  out = WaybillPrintData();
  WaybillPrintParams partParams = params;
  // Repeats are removed before the split: inside one IN list a repeated id yields its row once,
  // but spread over two parts it would be loaded and printed twice.
  for (const std::vector<int>& part : SplitIds(UniqueIds(params.TradeIDs), kOrdersPerRead)) {
    partParams.TradeIDs = part;
    WaybillPrintData data;
    // Parts loaded earlier remain in out after a failure, so the answer has to be checked before
    // out is used.
    if (!LoadWaybillPrintPart(partParams, tmpl, data, owner)) return false;
    // These three come from the template and settings, not from the ids, so overwriting them with
    // each part's values loses nothing.
    out.goodsDetail = data.goodsDetail;
    out.separateWord = data.separateWord;
    out.specSeparator = data.specSeparator;
    out.shopIds.insert(out.shopIds.end(), data.shopIds.begin(), data.shopIds.end());
    for (auto& row : data.rows) out.rows.push_back(std::move(row));
    // The ids are unique across parts, so emplace meets no order already stored and drops no
    // lines.
    for (auto& [trade, rows] : data.goodsRows) out.goodsRows.emplace(trade, std::move(rows));
  }
  return true;
}
