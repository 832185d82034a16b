#pragma once
// "TradeExpressWindow" (打印物流单): the waybills of orders, purchase returns, repair
// stock-outs or an order's extra parcels composed on the company's template. Run modally
// by name with a WaybillPrintParams; 1 when printed, 2 when a document's check failed.
#include <map>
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

 protected:
  void OnParams(WaybillPrintParams& params) override;

 private:
  void OnPrint();
  void FillPrinters(int logisticId);
  // false when no template row came back
  bool LoadTemplate(const WaybillPrintParams& params, std::wstring* billStyle, std::wstring* billData);
  // Every document's checks and platform data, before anything is shown or printed;
  // false after the window was ended with 2.
  bool CheckDocument(const WaybillPrintParams& params, json::value& row);

  bool printSent_ = false;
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
