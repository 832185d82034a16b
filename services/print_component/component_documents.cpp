/*
 * Gathers what a batch of orders needs for printing and turns it into the documents array.
 * BuildComponentPrintDocuments reads settings and the template, makes the shared form and asks
 * KeysReadBy which row members matter, then reads print data, order rows and goods rows part by
 * part into maps keyed by trade id. Only when all parts are read does it call ComposeDocument for
 * the requested orders. Goods lines come from a plain query or, when the fit setting is on, from a
 * query that relies on procedures called just before it.
 */
#include "services/print_component/component_documents.h"

#include <soci/soci.h>

#include <cstdint>
#include <exception>
#include <map>
#include <set>

#include "app/binding/cell_format.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/id_parts.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/document_print.h"
#include "services/print_component/document_contents.h"

namespace PrintComponent {

namespace {

constexpr char kReadTemplate[] =
    "select TemplateName,UserStdTemplateUrl,UserStdTemplateCustomUrl,CustomFields,SimpleGoodsDetail,FieldInterval,"
    "GoodsInterval from g_logistic_printinfo_template where templateid=:TemplateID";
// $TRADEIDS$ is replaced by a comma-joined list of integers, since a bound parameter stands for
// one value and cannot supply the list of an IN clause.
constexpr char kReadPrintData[] =
    "select tradeid,printdata from g_logistic_printinfo where tradeid in ($TRADEIDS$) and logisticid = :LogisticID";
// The user variables belong to one connection, so the matching SELECT has to run on the connection
// that made the CALL, before another call overwrites them.
constexpr char kFitGoods[] = "CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, :TradeIDs);";
constexpr char kFitGoodsResult[] = "SELECT @TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG";
constexpr char kGoodsSort[] =
    "CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)";
constexpr char kGoodsSortResult[] = "SELECT @goodssort_code, @goodssort_msg";

// Each clause sorts by TradeID first and then within the order; the row order it gives is the
// order of the printed lines and of their seq numbers. The aliases tg, cp, gg and gs must exist in
// the query this is appended to. Zero or an unknown type adds nothing.
const char* SortClause(int sortType) {
  switch (sortType) {
    case 1: return "ORDER BY tg.TradeID, cp.PositionsName ASC";
    case 2: return "ORDER BY tg.TradeID, gg.GoodsNO ASC";
    case 3: return "ORDER BY tg.TradeID, gs.SpecBarCode ASC";
    case 4: return "ORDER BY tg.TradeID, gs.BarCode ASC";
    case 5: return "ORDER BY tg.TradeID,cp.Priority DESC,cp.PositionsName ASC";
    default: return "";
  }
}

// The search goes on behind the inserted text, so a replacement that contains the marker is not
// expanded again.
void ReplaceAll(std::string& text, const std::string& marker, const std::string& with) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size()))
    text.replace(at, marker.size(), with);
}

DocumentTemplate ReadTemplate(int templateId) {
  DocumentTemplate t;
  ForEachServerRow(kReadTemplate, [&](const soci::row& r) {
    // The pointers follow the column order of kReadTemplate: a column added or moved there needs
    // the same change here and in the loop count. An unknown template id yields no row and leaves
    // the texts empty.
    std::wstring* cols[] = {&t.name, &t.stdUrl, &t.customUrl, &t.customFields,
                            &t.simpleGoods, &t.fieldInterval, &t.goodsInterval};
    for (std::size_t i = 0; i < 7; ++i) *cols[i] = qv::Utf8ToWide(db::CellText(r, i));
    return false;
  }, {templateId});
  return t;
}

// The two procedures answer a code and a message through session variables.
bool ProcedureRefused(const char* resultSql, std::wstring& msg) {
  int code = 0;
  ForEachServerRow(resultSql, [&](const soci::row& r) {
    code = static_cast<int>(db::CellInt(r, 0));
    msg = qv::Utf8ToWide(db::CellText(r, 1));
    return false;
  });
  return code != 0;
}

// A statement's rows as RowToPrintMap makes them, read through the cursor and holding
// only the members whose keys are in `keys`: a batch's orders are wide rows of which a
// template reads a few fields.
void ForEachRowMap(const std::string& sql, std::vector<std::string> keys,
                   const std::function<void(json::value&&)>& onRow) {
  keys.push_back("TRADEID");  // the batch's own key
  std::set<std::wstring> kept;
  // compared as the map's keys are: as values
  for (const std::string& k : keys) kept.insert(json::value(k).get_chars());
  struct Member {
    json::value key;
    std::size_t column;
    int type;
  };
  std::vector<Member> members;
  std::uint64_t columnsOf = 0;
  ForEachServerCursorRow(sql, [&](const db::RowCursor& r) {
    // The columns are matched against kept when the cursor's serial changes, not for each row; the
    // rows that follow reuse the members with their types.
    if (r.serial() != columnsOf) {
      columnsOf = r.serial();
      members.clear();
      std::vector<std::string> names(r.size());
      for (std::size_t i = 0; i < names.size(); ++i) names[i] = r.get_properties(i).get_name();
      for (PrintMapMember& m : PrintMapMembers(names)) {
        json::value key(m.key);
        if (kept.count(key.get_chars()))
          members.push_back({std::move(key), m.column, static_cast<int>(r.column_type(m.column))});
      }
    }
    json::value map = json::value::make_map();
    for (const Member& m : members) map.append_item(m.key, RowCellToJson(r, m.column, m.type));
    onRow(std::move(map));
    return true;
  });
}

}  // namespace

json::value BuildComponentPrintDocuments(const DocumentRequest& req) {
  json::value documents = json::value::make_array();
  const bool preview = req.variant == DocumentVariant::kCainiaoPreview || req.variant == DocumentVariant::kPddPreview;
  try {
    const bool shopAddress = BasicTools::GetSysConfigInt("cainiao_print_buseshopadr") != 0;
    const int fitGoods = BasicTools::GetSysConfigInt("trade_print_bprint_fitgoods_info_express");
    DocumentTemplate tpl = ReadTemplate(req.TemplateID);
    // Copied before the template is moved into the form below.
    if (req.templateName) *req.templateName = tpl.name;
    const DocumentForm form = MakeDocumentForm(std::move(tpl), req.variant, shopAddress, req.taskId);
    const KeysRead keys = KeysReadBy(form);

    std::map<int, std::string> printData;
    bool anyPrintData = false;
    std::map<int, json::value> orders;
    std::map<int, std::vector<json::value>> goods;
    int sortType = -1;  // read once, behind the first part's orders
    // a part at a time: the print data and goods lines of a whole batch pass one reply
    for (const std::vector<int>& part : SplitIds(UniqueIds(req.TradeIDs), kOrdersPerRead)) {
      const std::string ids = JoinIntsA(",", part);
      std::string printSql = kReadPrintData;
      ReplaceAll(printSql, "$TRADEIDS$", ids);
      ForEachServerRow(printSql, [&](const soci::row& r) {
        anyPrintData = true;
        printData[static_cast<int>(db::CellInt(r, 0))] = db::CellText(r, 1);
        return true;
      }, {req.LogisticID});
      ForEachRowMap(ReplaceWhereMarker(ResolveSql("trade_print__get_tradeinfo_cainiao"), ids), keys.order,
                    [&](json::value&& row) {
                      const int id = RowInt(row, "TRADEID");
                      orders[id] = std::move(row);
                    });
      if (sortType < 0) sortType = BasicTools::GetSysConfigInt("trade_express_sorttype");
      std::string goodsSql;
      if (fitGoods == 0) {
        goodsSql = ReplaceWhereMarker(ResolveSql("trade_print__get_goodsinfo_cainiao"), ids) + SortClause(sortType);
      } else {
        std::wstring msg;
        ExecuteSql(kFitGoods, {ids});
        if (ProcedureRefused(kFitGoodsResult, msg)) {
          ShowMessage(false, msg + L" 订单加载组合装打印信息失败!", req.owner);
          return json::value::make_array();
        }
        if (sortType != 0) {
          ExecuteSql(kGoodsSort, {sortType, fitGoods, ids});
          if (ProcedureRefused(kGoodsSortResult, msg)) {
            ShowMessage(false, msg + L" 打印物流单进行货品排序失败!", req.owner);
            return json::value::make_array();
          }
          // Unlike the plain query this one gets no ids: the orders reached the database through
          // the calls above, so it has to run within the same part.
          goodsSql = ResolveSql("trade_print__get_fit_goodsinfo_cainiao_sort");
        } else {
          goodsSql = ResolveSql("trade_print__get_fit_goodsinfo_cainiao");
        }
      }
      ForEachRowMap(goodsSql, keys.goods, [&](json::value&& row) {
        const int id = RowInt(row, "TRADEID");
        goods[id].push_back(std::move(row));
      });
    }
    // Orders without print data are still composed; the message appears only if not one order of
    // the batch had a row.
    if (!anyPrintData)
      ShowMessage(false, req.variant == DocumentVariant::kPddPreview ? L"拼多多打印数据获取失败！" : L"菜鸟打印数据获取失败！",
                  req.owner);

    static const std::vector<json::value> kNoGoods;
    int n = 1;
    // Goes over the request's ids, not the deduplicated ones: for 7, 5, 7 the rows are read once
    // for each id, yet three documents come out, numbered 1, 2, 3.
    for (int tradeId : req.TradeIDs) {
      // n is the number of the document about to be made, so with a limit of 5 the loop stops at n
      // = 6, after five documents.
      if (preview && n > kPreviewDocumentLimit) break;
      const auto pd = printData.find(tradeId);
      const auto o = orders.find(tradeId);
      const auto g = goods.find(tradeId);
      documents.append(ComposeDocument(form, tradeId, n, pd != printData.end() ? &pd->second : nullptr,
                                       o != orders.end() ? o->second : json::value(),
                                       g != goods.end() ? g->second : kNoGoods));
      ++n;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"打印数据获取失败！", req.owner);
    // A try of its own, since reopening the session can throw as well and the documents finished
    // so far must still be returned.
    try {
      ReopenClosedSession(*CreateDbConnection());
    } catch (const std::exception&) {
    }
  }
  return documents;
}

}  // namespace PrintComponent
