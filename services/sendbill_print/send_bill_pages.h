#pragma once
// Delivery-note pages: the template rendered once per run into a page's hidden
// container, then one bill block per order cloned from it, with continuation pages
// when an order has more goods lines than a page holds, the combination-pack sheets
// behind an order and the sorting bills behind each group. The preview and the
// print document are filled by the same steps.
#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/goods_fit_sheet/goods_fit_sheet.h"
#include "services/sendbill_print/send_bill_data.h"

// What a rendering gives the run: the block each bill clones, the goods row each
// goods line clones, the paper in tenths of a millimetre and its orientation.
struct SendBillTemplate {
  htmlayout::dom::element block;
  htmlayout::dom::element rowTemplate;
  int paperWidth = 0;
  int paperHeight = 0;
  int orientation = 1;  // 1 portrait, 2 landscape
};

// The template text of a run: -1 the default one, else a named template. Database
// failures raise.
std::wstring ReadSendBillTemplateText(int templateId);

// Reads the template and renders it into the page; false after a message.
// `pictureSize` (millimetres, may be empty) sizes the goods pictures.
bool RenderSendBillTemplate(const htmlayout::dom::element& root, int templateId, const std::wstring& pictureSize,
                            SendBillTemplate* out);
// The same from a parsed template (no database).
bool RenderSendBillTemplateFrom(const htmlayout::dom::element& root, const json::value& tpl,
                                const std::wstring& pictureSize, SendBillTemplate* out);

// Every element of the block marked toppackagecode shows the order's package code.
void ShowTopPackageCodes(const htmlayout::dom::element& block, const json::value& tradeRow);

// Appends the sorting bill of a closed group (group index, its orders).
using SendBillSortingStep = std::function<void(int group, const std::vector<int>& groupIds)>;

// A run printed in parts: the page number and the open sorting group carry on from
// one part's document to the next.
struct SendBillRunState {
  int page = 1;
  int group = 0;
  std::vector<int> groupIds;  // orders of the open group
  std::size_t orders = 0;     // orders of the whole run
  bool lastPart = true;       // the open group closes behind this part
};

// What the bill building reads besides the data.
struct SendBillBuild {
  const SendBillTemplate* tpl = nullptr;
  const GoodsFitSheetTemplate* fit = nullptr;  // null: no sheets
  int ordersPerSortingBill = 0;                // trade_SortbillIncludeSendCount
  bool fitSheets = false;                      // trade_bUse_Goods_Fit_Info is 1
  SendBillSortingStep sorting;                 // empty: no sorting bills
  std::wstring printTime;                      // not empty: shown as PrintTime instead of the loaded one
  SendBillRunState* run = nullptr;             // null: `tradeIds` are the whole run
};

// Fills `#trade_list` of the root with every order's bill in print order; the
// TradeNO of the first order for the document's name.
std::wstring BuildSendBills(const htmlayout::dom::element& root, const SendBillData& data,
                            const std::vector<int>& tradeIds, const SendBillBuild& build);
