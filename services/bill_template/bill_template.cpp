#include "services/bill_template/bill_template.h"

#include <cstring>

#include "app/binding/record_binding.h"
#include "platform/base/textconv.h"

std::wstring BillTemplateText(const json::value& map, const char* key, const wchar_t* def) {
  if (!map.is_map()) return def;
  const json::value* v = map.find_item(json::value(key));
  return v && v->is_string() ? v->get_chars() : std::wstring(def);
}

namespace {

int IntOf(const json::value& v) {
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  if (v.is_int()) return v.get(0);
  return 0;
}

}  // namespace

int BillTemplateInt(const json::value& map, const char* key) {
  if (!map.is_map()) return 0;
  const json::value* v = map.find_item(json::value(key));
  return v ? IntOf(*v) : 0;
}

bool BillTemplateHasArray(const json::value& map, const char* key) {
  if (!map.is_map()) return false;
  const json::value* v = map.find_item(json::value(key));
  return v && v->is_array();
}

int GetBillTemplateOption(const json::value& tpl, const char* name) {
  return IntOf(GetJsonRowField(name, tpl));
}

void SetBillTemplateOption(json::value& tpl, const char* name, int value) {
  SetJsonRowField(name, tpl, json::value(value));
}

json::value ParseBillTemplate(std::string_view utf8) {
  bool ok = false;
  json::value v = json::value::parse_json(utf8, &ok);
  return ok && v.is_map() ? v : json::value::make_map();
}

json::value ParseBillTemplate(std::wstring_view text) {
  return ParseBillTemplate(qv::WideToUtf8(std::wstring(text)));
}

std::string BillTemplateToText(const json::value& tpl) {
  return tpl.to_utf8(json::CVT_JSON_LITERAL);
}

const BillKindInfo kBillKinds[] = {
    {"trade_SendBillTemplate", "SendBillDesignWindow", L"发货单设计", "title|header|table|footer",
     "font-family|nopage_break|WRAP_COLS|MAX_ROWS|USE_TABLE_WIDTH", ""},
    {"trade_SendBillCollectTemplate", "SendBillCollectDesignWindow", L"汇总单设计", "title|table|footer",
     "USE_TABLE_WIDTH", "trade_sendbill_collect_bshowcollect"},
    {"trade_SendBillSingleCollectTemplate", "SendBillSingleCollectDesignWindow", L"分拣单设计", "title|table|footer",
     "MAX_ROWS|USE_TABLE_WIDTH|BUNSHOW_GOODS", "trade_sendbill_collect_single_bshowcollect"},
    {"trade_SalesBillTemplate", "SalesBillDesignWindow", L"小票设计", "title|header|table|footer",
     "fixcolindex1|fixcolwidth1|fixcolindex2|fixcolwidth2", ""},
    {"purchase_ReturnBillTemplate", "ReturnBillDesignWindow", L"采购退货单设计", "title|header|table|footer", "",
     "purchase_ReturnBill_bshowcollect"},
    {"print_purchase_order_data", "PurchaseOrderTemplateWindow", L"采购单设计", "title|header|table|footer", "",
     "print_purchase_order_bshowcollect"},
    {"print_purchase_aorder_data", "PurchaseAOrderTemplateWindow", L"采购到货单设计", "title|header|table|footer", "",
     "print_purchase_aorder_bshowcollect"},
    {"print_sellback_data", "SellbackPrintDesignWindow", L"售后退换单设计", "title|header|table|footer", "", ""},
    {"print_stockin_data", "StockinPrintTemplate", L"入库单设计", "title|header|table|footer", "USE_TABLE_WIDTH",
     "print_stockin_bshowcollect"},
    {"print_stockout_data", "StockoutPrintTemplate", L"出库单设计", "title|header|table|footer", "USE_TABLE_WIDTH",
     "print_stockout_bshowcollect"},
    {"print_stocktransfer_data", "StockTransferPrintTemplate", L"调拨单设计", "title|header|table|footer", "",
     "print_stocktransfer_bshowcollect"},
    {"Goods_Fit_DetailTemplate", "GoodsFitDetailDesignWindow", L"组合装详单设计", "title|table|footer",
     "font-family|print_style|nopage_break|WRAP_COLS|MAX_ROWS_FIT|USE_TABLE_WIDTH", ""},
    {"goods_ProcessPrint_Template", "GoodsProcessPrintDesignWindow", L"加工单设计", "title|header|table|footer", "",
     "goods_ProcessPrint_bshowcollect"},
};
const int kBillKindCount = static_cast<int>(sizeof kBillKinds / sizeof kBillKinds[0]);

const BillKindInfo* FindBillKind(std::string_view key) {
  for (const auto& k : kBillKinds)
    if (key == k.key) return &k;
  return nullptr;
}

bool BillTableHasGrid(const json::value& table) {
  if (!table.is_map()) return true;
  const json::value* v = table.find_item(json::value("grid"));
  if (!v || !(v->is_int() || v->is_bool())) return true;
  return IntOf(*v) != 0;
}

bool BillTableCentring(const json::value& table, std::wstring* width, std::wstring* left) {
  const std::wstring text = BillTemplateText(table, "width");
  long w = 0;
  for (size_t i = 0; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && w < 100000; ++i)
    w = w * 10 + (text[i] - L'0');
  if (w == 0 || w == 100) return false;
  if (width) *width = std::to_wstring(w) + L"%";
  if (left) {
    // (100 - w) / 2 in plain decimal notation: 10, 12.5, -5
    const long twice = 100 - w;
    std::wstring t = std::to_wstring(twice / 2);
    if (twice % 2) t = (twice < 0 && twice / 2 == 0 ? L"-0" : t) + L".5";
    *left = t + L"%";
  }
  return true;
}
