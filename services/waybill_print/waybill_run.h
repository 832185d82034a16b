#pragma once
// What a waybill print run derives from its template and settings: paper and offsets,
// the document name, the progress traces sent to the server, and the two server
// settings a run reads once per login.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

struct WaybillPaper {
  int templateWidth = 0, templateHeight = 0;  // the template's frame; 0 when no integer
  int paperWidth = 0, paperHeight = 0;        // tenths of a millimetre
  int left = 0, top = 0;                      // hundredths of a millimetre
};

// Paper from `page_width`/`page_height` ("231"/"127" when missing), offsets from
// `margin_left`/`margin_top` ("0" when missing), each taken as decimal text and cut
// down to whole units.
WaybillPaper ReadWaybillPaper(const json::value& waybillTemplate);
// The leading decimal number of the text times 10^digits, rounded down (exact on the
// digits, no binary fractions); 0 when the text starts with no number.
long long ScaledDecimal(const std::wstring& text, int digits);

// "物流单-(1003-1010)", or "物流单-(1005)" when both are the same.
std::wstring WaybillDocumentName(int smallest, int largest);

// Reports a step of the run to the server; a failure is ignored.
void SendPrintTrace(const std::wstring& text);

// trade_Print_logistic_usenew == 1 (one job fed order by order); read at the first use
// after a login and kept until the next one. A read failure raises and keeps nothing.
bool WaybillPrintPerOrder();
// print_postorder_cutstring != 0 (one page per waybill panel), read once per login the
// same way.
bool WaybillCutPerPanel();

// Whether the template prints something of the documents: a sprite (text or barcode)
// of a column the print rows hold, on the waybill or on its goods add-on page. Fixed
// texts, pictures, lines and dates alone make a waybill without receiver or number.
// No rows: true, there is nothing to judge by.
bool WaybillTemplatePrintsData(const json::value& waybillTemplate, const std::vector<json::value>& rows);
