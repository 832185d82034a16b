#pragma once
// Sales receipts (小票): one order's header and goods lines laid out by the receipt
// template (server setting "trade_SalesBillTemplate") on the sales-bill printer.
// `PrintSalesBill` is the one entry (the counter sale, the order query's reprint); the
// preview "PrintSalesBillWindow" is run modally with the address of the TradeID and
// gives 1 after a print.
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

struct SalesBillData {
  json::value order;               // the order's row
  std::vector<json::value> goods;  // its goods rows, each with "SeqNO"
};

// The rendered template: the receipt's root, the goods row pattern and the paper in
// tenths of a millimetre.
struct SalesBillLayout {
  htmlayout::dom::element root;
  htmlayout::dom::element rowPattern;
  int paperWidth = 0;
  int paperHeight = 0;
};

// False after "订单货品信息加载失败，无法打印！" (no owner).
bool LoadSalesBillData(int tradeId, SalesBillData* data);
// Reads the template and renders it into the page's `div.temp > div`; false after a
// message.
bool BuildSalesBill(const htmlayout::dom::element& docRoot, SalesBillLayout* out);
// The same from a parsed template.
bool RenderSalesBill(const htmlayout::dom::element& docRoot, const json::value& tpl, SalesBillLayout* out);
// A copy of the receipt in `list`, bound to the order and its goods, with a new
// receipt number. Throws on a database failure.
void FillSalesBill(const htmlayout::dom::element& list, const SalesBillLayout& layout, const SalesBillData& data);
// Prints at once on the sales-bill printer; true only when the printer took the job.
bool PrintSalesBillPage(win::HWND parent, const SalesBillData& data, int tradeId);
// The preview (workstation switch "trade_bSalesBillPreview", default on) or a print at
// once.
bool PrintSalesBill(int* tradeId, win::HWND parent);

class CPrintSalesBillWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnPrint();
  void OnPrinterSetting();

  int tradeId_ = 0;
  bool loaded_ = false;
  SalesBillData data_;
};
