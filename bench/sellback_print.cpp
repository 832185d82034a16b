// 200 return bills (4 goods lines each) rendered from a return bill template and filled
// into the print page through the return bill kind, against the same template and
// data through a plain kind of the shared renderer (no picture column, no replaced
// captions) in the same run (time_ratio = return bill kind / plain kind).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/loaders/res_loader.h"
#include "bench/bench_ratio.h"
#include "bench/bench_rounds.h"
#include "db/catalog/sql_catalog.h"
#include "printing/sellback_print/sellback_print.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/field_transform/transforms.h"

namespace {

constexpr int kBills = 200;
constexpr int kLines = 4;

constexpr const char* kTemplate =
    R"({"width":"210","height":"140",)"
    R"("title":{"rows":[{"field":"StaticText","name":"售后退换单","width":"100%"}]},)"
    R"("header":{"rows":[{"fields":[{"field":"SellbackNO","name":"退换单号","width":"34%"},)"
    R"({"field":"TradeStatus","name":"退换状态","width":"33%"},{"field":"NickName","name":"客户网名","width":"33%"}]}]},)"
    R"("table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsType","name":"退换货"},)"
    R"({"field":"PicName","name":"图片"},{"field":"GoodsName","name":"货品名称","breplace":"true","replacename":"品名"},)"
    R"({"field":"SellCount","name":"数量"},{"field":"SellPrice","name":"单价"},{"field":"SellTotal","name":"总额"},)"
    R"({"field":"Remark","name":"备注"}]},"footer":{"rows":[]}})";

struct Data {
  std::vector<int> ids;
  PrintDocumentMap details;
  PrintGoodsMap goods;
};

const Data& TheData() {
  static const Data data = [] {
    Data d;
    for (int i = 0; i < kBills; ++i) {
      const int id = 500000 + i;
      d.ids.push_back(id);
      json::value row = json::value::make_map();
      SetJsonRowField("SellbackNO", row, json::value(L"TH" + std::to_wstring(id)));
      SetJsonRowField("TradeStatus", row, json::value(i % 5));
      SetJsonRowField("NickName", row, json::value(L"buyer_" + std::to_wstring(i)));
      d.details[id] = row;
      for (int l = 0; l < kLines; ++l) {
        json::value line = json::value::make_map();
        SetJsonRowField("SeqNO", line, json::value(l + 1));
        SetJsonRowField("GOODSTYPE", line, json::value(l % 2 ? L"换货" : L"退货"));
        SetJsonRowField("PicName", line, json::value(L""));
        SetJsonRowField("GoodsName", line, json::value(L"退结演示外套 红色L"));
        SetJsonRowField("SellCount", line, json::value(L"2.0000"));
        SetJsonRowField("SellPrice", line, json::value(L"30.0000"));
        SetJsonRowField("SellTotal", line, json::value(L"60.0000"));
        SetJsonRowField("Remark", line, json::value(L"换货备注"));
        d.goods[id].push_back(line);
      }
    }
    return d;
  }();
  return data;
}

// Renders and fills every bill; the number of bills on the page.
int Fill(const DocumentPrintKind& kind, const json::value& tpl) {
  DocumentPrintObject doc;
  if (!LoadPrintPage(doc, kind.printPage)) return 0;
  RenderedDocumentTemplate out;
  if (!RenderDocumentTemplate(kind, doc.root(), tpl, L"", &out)) return 0;
  const htmlayout::dom::element list = doc.root().find_first(kind.list);
  const Data& d = TheData();
  for (int id : d.ids) FillPrintDocument(kind, list, out, id, d.details, d.goods, false);
  return static_cast<int>(list.children_count());
}

void BM_SellbackBills200(benchmark::State& state) {
  LoadSqlCatalog();
  FieldTransform::RegisterTransforms();
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  const json::value tpl = ParseBillTemplate(std::string_view(kTemplate));
  DocumentPrintKind plain = kSellbackPrint;
  plain.replacedCaptions = false;
  plain.pictures = false;
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1, [&] { ok = ok && Fill(kSellbackPrint, tpl) == kBills; }, [&] { ok = ok && Fill(plain, tpl) == kBills; });
  FreeResourceLoaders();
  if (!ok) state.SkipWithError("a page did not hold every bill");
}
BENCHMARK(BM_SellbackBills200)->Unit(benchmark::kMillisecond)->Iterations(qvbench::Rounds(3));

}  // namespace
