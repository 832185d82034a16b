/*
 * Turns a delivery-note template into page elements and then into bills for the orders. Rendering
 * fills a block in the page's hidden container and hands it out with the goods row and the paper
 * size; building clones that block into the list, binds the order's fields and appends its goods
 * rows. Rendering has to come first, because the row limit reaches the building step as an
 * attribute of the block. Page number and open sorting group sit in a run state that can outlast
 * one call, so a run may spread over several documents.
 */
#include "services/sendbill_print/send_bill_pages.h"

#include <soci/soci.h>

#include <cstdlib>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/bill_printer/document_print.h"
#include "services/bill_printer/wrapped_goods_table.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kSendBillTradeKey = "trade_print__sndbill_trade_info_batch";
constexpr const char* kSendBillGoodsKey = "trade_print__sndbill_tradegoods_info_batch";

std::wstring Text(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_undefined() || v.is_null()) return {};
  return v.is_string() ? v.get_chars() : v.to_string();
}

}  // namespace

// A template id without a row and a row whose BillData is NULL both give an empty text, which
// RenderSendBillTemplate reports as a template that is not set.
std::wstring ReadSendBillTemplateText(int templateId) {
  if (templateId == -1) return ReadBillTemplateText(kSendBillTemplateKey);
  std::string value;
  soci::indicator ind = soci::i_null;
  int id = templateId;
  RunSql(*CreateDbConnection(), "select BillData from g_cfg_sendbilltemplate where TemplateID=:TemplateID"),
      soci::use(id, "TemplateID"), soci::into(value, ind);
  return ind == soci::i_ok ? qv::Utf8ToWide(value) : std::wstring();
}

bool RenderSendBillTemplate(const element& root, int templateId, const std::wstring& pictureSize,
                            SendBillTemplate* out) {
  std::wstring text;
  try {
    text = ReadSendBillTemplateText(templateId);
  } catch (const std::exception& e) {
    ShowMessage(true, L"操作失败:" + qv::Utf8ToWide(e.what()), nullptr);
    return false;
  }
  if (text.empty()) {
    ShowMessage(true, L"发货单打印模板未设置", nullptr);
    return false;
  }
  return RenderSendBillTemplateFrom(root, ParseBillTemplate(std::wstring_view(text)), pictureSize, out);
}

// `out` is written only after every block is in place, so on false or an exception the caller's
// record keeps its old contents.
bool RenderSendBillTemplateFrom(const element& root, const json::value& tpl, const std::wstring& pictureSize,
                                SendBillTemplate* out) {
  const int maxRows = GetBillTemplateOption(tpl, kBillMaxRows);

  element list = root.find_first(L"#trade_list");
  const std::wstring font = BillTemplateText(tpl, kBillFontFamily);
  if (list && !font.empty()) list.set_style_attribute(L"font-family", font.c_str());
  const int orientation = BillTemplateText(tpl, kBillPrintStyle) == L"LANDSCAPE" ? 2 : 1;
  if (list && BillTemplateInt(tpl, kBillNoPageBreak) == 1) list.remove_attribute(L"page_break");
  const int width = TemplatePaperTenths(tpl, kBillWidth);
  const int height = TemplatePaperTenths(tpl, kBillHeight);
  if (width < 1 || height < 1) {
    ShowMessage(true, L"发货单纸张大小未设置", nullptr);
    return false;
  }

  // the delivery note's container is the first hidden one of the page
  element holder = root.find_first(L"div.temp");
  element block = holder ? holder.find_first(L"div") : element();
  element rowHolder = holder ? holder.find_first(L"table") : element();
  if (!block || !rowHolder) throw std::runtime_error("page without the delivery-note container");
  // BuildSendBills reads the limit back from this attribute; 0 lets an order's goods run on
  // without continuation pages.
  block.set_attribute(L"max_rows", std::to_wstring(maxRows));

  // The order of these four calls is the order on the paper: title, header, goods table, footer.
  RenderBillTemplateBlock(tpl.get_item("title"), AppendBillBlock(block));
  RenderBillTemplateBlock(tpl.get_item("header"), AppendBillBlock(block));
  const element rowTemplate = AppendWrappedGoodsTable(block, rowHolder, tpl, pictureSize);
  RenderBillTemplateBlock(tpl.get_item("footer"), AppendBillBlock(block));

  out->block = block;
  out->rowTemplate = rowTemplate;
  out->paperWidth = width;
  out->paperHeight = height;
  out->orientation = orientation;
  return true;
}

void ShowTopPackageCodes(const element& block, const json::value& tradeRow) {
  const std::wstring code = Text(tradeRow, "TopPackageCode");
  for (const element& pic : block.select_all(L"[toppackagecode=true]")) GetLocalPicturePath(code, pic, true, false, true);
}

std::wstring BuildSendBills(const element& root, const SendBillData& data, const std::vector<int>& tradeIds,
                            const SendBillBuild& build) {
  element list = root.find_first(L"#trade_list");
  if (!list || !build.tpl) throw std::runtime_error("page without its bill list");
  const int maxRows = build.tpl->block.get_attribute_int(L"max_rows", 0);
  const int perGroup = build.ordersPerSortingBill;
  const bool sorting = !data.CollectGroups.empty() && build.sorting;
  std::wstring firstTradeNo;
  // Without a shared state the ids count as the whole run: page 1, group 0, and the last group
  // closes at the end of this call.
  SendBillRunState whole;
  whole.orders = tradeIds.size();
  SendBillRunState& run = build.run ? *build.run : whole;
  int& page = run.page;
  int& group = run.group;
  std::vector<int>& groupIds = run.groupIds;
  const json::value none = json::value::make_map();

  // The index is handed over before it moves on, and the id list is cleared right after the call,
  // so a step that needs the ids later must copy them.
  auto closeGroup = [&] {
    build.sorting(group, groupIds);
    ++group;
    groupIds.clear();
  };

  for (int id : tradeIds) {
    auto row = data.TradeRows.find(id);
    json::value trade = row == data.TradeRows.end() ? none : row->second;
    // the data may have been loaded when a preview opened; a print shows its own time
    if (!build.printTime.empty()) SetJsonRowField("PrintTime", trade, json::value(build.printTime));
    element bill = build.tpl->block.clone();
    list.append(bill);
    BindPrintRow(bill, kSendBillTradeKey, trade);
    ShowTopPackageCodes(bill, trade);
    if (firstTradeNo.empty() && id == tradeIds.front()) firstTradeNo = Text(trade, "TradeNO");

    element table = bill.find_first(L"table");
    int r = 0;
    auto lines = data.GoodsByTrade.find(id);
    if (lines != data.GoodsByTrade.end() && table) {
      for (const json::value& line : lines->second) {
        // Tested before a row is added, so a full page gets no empty successor: with 10 rows a
        // page, 20 lines make two pages and the 21st line opens a third.
        if (maxRows > 0 && r == maxRows) {
          // a continuation page repeats the order's blocks and the header lines
          bill = bill.clone();
          list.append(bill);
          table = bill.find_first(L"table");
          // The clone brings the full page's goods rows along; they go, and so do the bodies this
          // leaves empty, before the next row is appended.
          for (const element& old : table.select_all(L"tr:not(.header)")) old.destroy();
          for (const element& body : table.select_all(L"tbody"))
            if (body.children_count() == 0) body.destroy();
          ++page;
          r = 0;
        }
        ++r;
        for (const element& footer : bill.select_all(L"[field=footer],[field=Footer],[field=FOOTER]"))
          footer.set_value(json::value(page));
        AppendBoundRow(table, build.tpl->rowTemplate, kSendBillGoodsKey, line);
      }
    }
    if (build.fitSheets && build.fit) {
      const std::wstring fits = Text(trade, "GOODSFITIDLIST");
      // For "5,9" the first turn reads 5 up to the comma, the second reads 9 up to the end of the
      // text, and `at` becomes 4, past the length of 3.
      for (std::size_t at = 0; at <= fits.size() && !fits.empty();) {
        std::size_t comma = fits.find(L',', at);
        if (comma == std::wstring::npos) comma = fits.size();
        const int goodsId = std::wcstol(fits.substr(at, comma - at).c_str(), nullptr, 10);
        FillGoodsFitDetailSheet(list, build.fit->block, goodsId, data.FitDetails, build.fit->rowTemplate,
                                data.FitRows);
        at = comma + 1;
      }
    }
    if (sorting) {
      groupIds.push_back(id);
      // With 0 per group this never matches, as the id was just added, and the whole run stays one
      // group.
      if (static_cast<int>(groupIds.size()) == perGroup) closeGroup();
    }
    ++page;
  }
  // Closes what the loop left open. Seven orders at three per group close after the third and the
  // sixth, and the seventh gets its own group here; with six nothing is left and no group is
  // added.
  if (sorting && run.lastPart && (perGroup == 0 || run.orders < static_cast<std::size_t>(perGroup) || !groupIds.empty()))
    closeGroup();
  return firstTradeNo;
}
