#include "services/print_component/component_documents.h"

#include <soci/soci.h>

#include <exception>
#include <map>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/document_print.h"

namespace PrintComponent {

namespace {

constexpr char kReadTemplate[] =
    "select TemplateName,UserStdTemplateUrl,UserStdTemplateCustomUrl,CustomFields,SimpleGoodsDetail,FieldInterval,"
    "GoodsInterval from g_logistic_printinfo_template where templateid=:TemplateID";
constexpr char kReadPrintData[] =
    "select tradeid,printdata from g_logistic_printinfo where tradeid in ($TRADEIDS$) and logisticid = :LogisticID";
constexpr char kFitGoods[] = "CALL SP_TRADE_GET_GOODSINFO(@TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG, :TradeIDs);";
constexpr char kFitGoodsResult[] = "SELECT @TRADE_GET_INFO_CODE, @TRADE_GET_INFO_MSG";
constexpr char kGoodsSort[] =
    "CALL SP_TRADE_EXPRESS_GOODSSORT(@goodssort_code, @goodssort_msg, :SortType, :bFit, :TradeIDStr)";
constexpr char kGoodsSortResult[] = "SELECT @goodssort_code, @goodssort_msg";

constexpr std::wstring_view kDataPrefix = L"_data.";
constexpr std::wstring_view kGoodsDetailMarker = L"_data.goods.detail[i]";
constexpr std::size_t kGoodsPrefixLength = kGoodsDetailMarker.size() + 1;  // and the dot after it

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

// A row's text under the upper-cased name; anything that is not text gives the default.
std::wstring RowText(const json::value& row, const std::wstring& name, const wchar_t* def = L"") {
  const json::value v = GetJsonRowField(qv::WideToUtf8(name).c_str(), row);
  return v.is_string() ? v.get_chars() : std::wstring(def);
}

std::wstring ItemText(const json::value& map, const char* key) {
  if (!map.is_map()) return {};
  const json::value v = map.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring();
}

int RowInt(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_int()) return v.get(0);
  if (v.is_string()) {
    const std::wstring& s = v.get_chars();
    if (s.empty() || s.size() > 9) return 0;
    for (wchar_t c : s)
      if (c < L'0' || c > L'9') return 0;
    return std::stoi(s);
  }
  return 0;
}

void ReplaceAll(std::string& text, const std::string& marker, const std::string& with) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size()))
    text.replace(at, marker.size(), with);
}

json::value ParseObject(const std::string& utf8) {
  bool ok = false;
  json::value v = json::value::parse_json(utf8, &ok);
  return ok && v.is_map() ? v : json::value();
}

struct TemplateRow {
  std::wstring name, stdUrl, customUrl, customFields, simpleGoods, fieldInterval, goodsInterval;
};

TemplateRow ReadTemplate(int templateId) {
  TemplateRow t;
  ForEachServerRow(kReadTemplate, [&](const soci::row& r) {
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

void ForEachRowMap(const std::string& sql, const std::function<void(const json::value&)>& onRow,
                   const db::SqlValues& values = {}) {
  ForEachServerRow(sql, [&](const soci::row& r) {
    onRow(RowToPrintMap(r));
    return true;
  }, values);
}

// The simple goods list: each chosen field of each goods row followed by the field
// separator, each row by the goods separator; "seq" numbers the rows.
std::wstring SimpleGoodsList(const json::value& fields, const std::vector<json::value>& goods,
                             const TemplateRow& t) {
  std::wstring text;
  int seq = 0;
  for (const json::value& g : goods) {
    for (int i = 0; fields.is_array() && i < fields.length(); ++i) {
      const json::value f = fields.get_item(i);
      const std::wstring name = f.is_string() ? f.get_chars() : std::wstring();
      if (name.find(L"seq") != std::wstring::npos)
        text += std::to_wstring(++seq);
      else
        text += RowText(g, name);
      text += t.fieldInterval;
    }
    text += t.goodsInterval;
  }
  return text;
}

void UseShopAddress(json::value& standard, const json::value& order) {
  const json::value encrypted = standard.is_map() ? standard.get_item("encryptedData") : json::value();
  if (!encrypted.is_string() || encrypted.get_chars().empty()) {
    json::value data = standard.is_map() ? standard.get_item("data") : json::value();
    if (!data.is_map()) data = json::value::make_map();
    json::value address = json::value::make_map();
    address.set_item("city", json::value(RowText(order, L"SELLERCITY")));
    address.set_item("detail", json::value(RowText(order, L"SELLERADR")));
    address.set_item("district", json::value(RowText(order, L"SELLERTOWN")));
    address.set_item("province", json::value(RowText(order, L"SELLERPROVINCE")));
    json::value sender = json::value::make_map();
    sender.set_item("address", address);
    sender.set_item("name", json::value(RowText(order, L"CONTACT")));
    sender.set_item("phone", json::value(RowText(order, L"TELNO")));
    data.set_item("sender", sender);
    if (!standard.is_map()) standard = json::value::make_map();
    standard.set_item("data", data);
    return;
  }
  json::value address = json::value::make_map();
  address.set_item("province", json::value(RowText(order, L"SELLERPROVINCE", L" ")));
  address.set_item("city", json::value(RowText(order, L"SELLERCITY", L" ")));
  address.set_item("district", json::value(RowText(order, L"SELLERTOWN", L" ")));
  address.set_item("detail", json::value(RowText(order, L"SELLERADR", L" ")));
  json::value sender = json::value::make_map();
  sender.set_item("address", address);
  sender.set_item("name", json::value(RowText(order, L"CONTACT", L" ")));
  sender.set_item("mobile", json::value(RowText(order, L"TELNO", L" ")));
  sender.set_item("phone", json::value(L" "));
  json::value add = json::value::make_map();
  add.set_item("sender", sender);
  standard.set_item("addData", add);
}

}  // namespace

bool IsPddForm(DocumentVariant v) { return v == DocumentVariant::kBatchPdd || v == DocumentVariant::kPddPreview; }

json::value BuildComponentPrintDocuments(const DocumentRequest& req) {
  json::value documents = json::value::make_array();
  const bool pdd = IsPddForm(req.variant);
  const bool preview = req.variant == DocumentVariant::kCainiaoPreview || req.variant == DocumentVariant::kPddPreview;
  // The Cainiao preview never composes the simple goods list: such a field is looked
  // up in the order row like any other.
  const bool simpleList = req.variant != DocumentVariant::kCainiaoPreview;
  try {
    const bool shopAddress = BasicTools::GetSysConfigInt("cainiao_print_buseshopadr") != 0;
    const int fitGoods = BasicTools::GetSysConfigInt("trade_print_bprint_fitgoods_info_express");
    const TemplateRow tpl = ReadTemplate(req.TemplateID);
    if (req.templateName) *req.templateName = tpl.name;
    json::value customFields = json::value::make_array();
    if (!tpl.customFields.empty()) {
      bool ok = false;
      customFields = json::value::parse_json(qv::WideToUtf8(tpl.customFields), &ok);
      if (!ok || !customFields.is_array()) customFields = json::value::make_array();
    }

    const std::string ids = JoinIntsA(",", req.TradeIDs);
    std::map<int, std::string> printData;
    bool anyPrintData = false;
    std::string printSql = kReadPrintData;
    ReplaceAll(printSql, "$TRADEIDS$", ids);
    if (!ids.empty())
      ForEachServerRow(printSql, [&](const soci::row& r) {
        anyPrintData = true;
        printData[static_cast<int>(db::CellInt(r, 0))] = db::CellText(r, 1);
        return true;
      }, {req.LogisticID});
    if (!anyPrintData)
      ShowMessage(false, req.variant == DocumentVariant::kPddPreview ? L"拼多多打印数据获取失败！" : L"菜鸟打印数据获取失败！",
                  req.owner);

    std::map<int, json::value> orders;
    std::map<int, std::vector<json::value>> goods;
    if (!ids.empty()) {
      ForEachRowMap(ReplaceWhereMarker(ResolveSql("trade_print__get_tradeinfo_cainiao"), ids),
                    [&](const json::value& row) { orders[RowInt(row, "TRADEID")] = row; });
      const int sortType = BasicTools::GetSysConfigInt("trade_express_sorttype");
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
          goodsSql = ResolveSql("trade_print__get_fit_goodsinfo_cainiao_sort");
        } else {
          goodsSql = ResolveSql("trade_print__get_fit_goodsinfo_cainiao");
        }
      }
      ForEachRowMap(goodsSql, [&](const json::value& row) { goods[RowInt(row, "TRADEID")].push_back(row); });
    }

    json::value simpleFields;
    if (simpleList) {
      bool ok = false;
      simpleFields = json::value::parse_json(qv::WideToUtf8(tpl.simpleGoods), &ok);
      if (!ok) simpleFields = json::value();
    }
    static const std::vector<json::value> kNoGoods;
    int n = 1;
    for (int tradeId : req.TradeIDs) {
      if (preview && n > kPreviewDocumentLimit) break;
      const auto pd = printData.find(tradeId);
      // Stored data that is no JSON object leaves only what the builder adds.
      json::value standard = pd != printData.end() ? ParseObject(pd->second) : json::value();
      const auto o = orders.find(tradeId);
      const json::value order = o != orders.end() ? o->second : json::value();
      const auto g = goods.find(tradeId);
      const std::vector<json::value>& lines = g != goods.end() ? g->second : kNoGoods;

      if (shopAddress) UseShopAddress(standard, order);
      if (!standard.is_map()) standard = json::value::make_map();
      standard.set_item(pdd ? "templateUrl" : "templateURL", json::value(tpl.stdUrl));

      json::value values = json::value::make_map();
      std::map<int, json::value> details;
      for (int i = 0; i < customFields.length(); ++i) {
        const std::wstring key = ItemText(customFields.get_item(i), "key_name");
        if (key.find(kGoodsDetailMarker) == std::wstring::npos) {
          // A name no longer than its prefix names no field.
          if (key.size() <= kDataPrefix.size()) continue;
          const std::wstring field = key.substr(kDataPrefix.size());
          if (field.find(L"order_seq") != std::wstring::npos)
            values.set_item(field, json::value(n));
          else if (field.find(L"batch_no") != std::wstring::npos)
            values.set_item(field, json::value(qv::Utf8ToWide(req.taskId)));
          else if (simpleList && field.find(L"simple_goods_detail_list") != std::wstring::npos)
            values.set_item(field, json::value(SimpleGoodsList(simpleFields, lines, tpl)));
          else
            values.set_item(field, json::value(RowText(order, field)));
          continue;
        }
        if (key.size() <= kGoodsPrefixLength) continue;
        const std::wstring field = key.substr(kGoodsPrefixLength);
        int seq = 0;
        for (const json::value& line : lines) {
          json::value& entry = details[RowInt(line, "SPECID")];
          if (!entry.is_map()) entry = json::value::make_map();
          if (field.find(L"seq") != std::wstring::npos)
            entry.set_item(field, json::value(++seq));
          else
            entry.set_item(field, json::value(RowText(line, field)));
        }
      }
      if (!details.empty()) {
        json::value detail = json::value::make_array();
        for (const json::value& line : lines) detail.append(details[RowInt(line, "SPECID")]);
        json::value goodsValue = json::value::make_map();
        goodsValue.set_item("detail", detail);
        values.set_item("goods", goodsValue);
      }
      json::value custom = json::value::make_map();
      if (customFields.length() > 0) {
        custom.set_item("data", values);
      } else if (pdd) {
        json::value empty = json::value::make_map();
        empty.set_item("userdata", json::value(L""));
        custom.set_item("data", empty);
      } else {
        custom.set_item("data", json::value(L"{}"));
      }
      custom.set_item("templateURL", json::value(tpl.customUrl));

      json::value contents = json::value::make_array();
      contents.append(standard);
      contents.append(custom);
      json::value document = json::value::make_map();
      document.set_item("documentID", pdd ? json::value(std::to_wstring(tradeId)) : json::value(tradeId));
      document.set_item("contents", contents);
      documents.append(document);
      ++n;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"打印数据获取失败！", req.owner);
  }
  return documents;
}

}  // namespace PrintComponent
