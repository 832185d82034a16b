#pragma once
// "TradeExpressWindow" (打印物流单): the waybills of orders, purchase returns, repair
// stock-outs or an order's extra parcels composed on the company's template. Run modally
// by name with a WaybillPrintParams; 1 when printed, 2 when a document's check failed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/waybill_params.h"
#include "services/waybill_print/waybill_compose.h"

// LogisticID -> type and ERP code, read once per login.
struct LogisticTypeRecord {
  int LogisticType = 0;
  std::wstring ErpLogisticCode;
};
const LogisticTypeRecord* FindLogisticType(int logisticId);

// Composed previews stop here; later documents get an empty panel.
inline constexpr int kMaxComposedWaybills = 30;

class CTradeExpressWindow : public CBaseWindowT<WaybillPrintParams> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const std::vector<json::value>& OrderRows() const { return orderRows_; }
  const std::wstring& Background() const { return background_; }
  const std::wstring& PrintFlagText() const { return printFlag_; }
  const std::wstring& RememberedPrinter() const { return printer_; }
  bool PrintSent() const { return printSent_; }

 protected:
  void OnParams(WaybillPrintParams& params) override;

 private:
  void OnPrint();
  // The steps both modes share; false when the run stops here.
  bool PrintPreamble();
  // One document of all waybills, printed in one job, marked once the job was taken.
  void PrintDocumentMode();
  // One job fed order by order, marked after the job has ended.
  void PrintPerOrder();
  // Marks the printed orders (orders only); false after the message.
  bool MarkPrinted(const std::vector<int>& ids, const std::wstring& batchNo);
  void Tell(const wchar_t* text);
  void FillPrinters(int logisticId);
  // false when no template row came back
  bool LoadTemplate(const WaybillPrintParams& params, std::wstring* billStyle, std::wstring* billData);
  // Every document's checks and platform data, before anything is shown or printed;
  // false after the window was ended with 2.
  bool CheckDocument(const WaybillPrintParams& params, json::value& row);

  bool printSent_ = false;
  // one run's values, set by the preamble
  struct Run {
    std::wstring printer;
    bool numbering = false;
    int paperWidth = 0, paperHeight = 0, left = 0, top = 0;
  } run_;
  std::wstring templateText_;
  int logisticId_ = 0;
  WaybillPrintSource source_ = WaybillPrintSource::Orders;
  htmlayout::dom::element callerList_;
  std::wstring background_;
  bool remoteBackground_ = false;
  std::wstring printFlag_ = L"1";
  std::wstring templateName_;
  json::value template_;
  bool printerChanged_ = false;
  std::wstring printer_;
  std::vector<json::value> orderRows_;
  bool goodsDetail_ = false;
  std::map<int, std::vector<json::value>> goodsRows_;
  WaybillComposer composer_;
  std::wstring specSeparator_;
};

// The background picture of a template's billStyle: its base name in "images/express"
// beside the program when that file exists, else empty (the default picture is used).
std::wstring WaybillBackgroundFile(const std::wstring& billStyle, const std::wstring& programFolder);
