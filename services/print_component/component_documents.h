#pragma once
// The `documents` of a component print task: one ComponentDocument per order, its
// contents the platform's stored print data (nearly untouched) and the custom area
// filled from the order and its goods as the platform template's field list asks.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace PrintComponent {

// Who builds: the batch print window (Cainiao or Pinduoduo form by the orders'
// logistics code) or one of the two preview windows (their own form, five at most).
enum class DocumentVariant { kBatchCainiao, kBatchPdd, kCainiaoPreview, kPddPreview };

inline constexpr int kPreviewDocumentLimit = 5;

struct DocumentRequest {
  int LogisticID = 0;
  std::vector<int> TradeIDs;  // one document each, in this order
  int TemplateID = 0;         // row of g_logistic_printinfo_template
  std::string taskId;         // also the value of custom fields named batch_no
  win::HWND owner = nullptr;  // owner of the message boxes
  DocumentVariant variant = DocumentVariant::kBatchCainiao;
  std::wstring* templateName = nullptr;  // the batch window's: receives TemplateName
};

bool IsPddForm(DocumentVariant v);

// The JSON array of documents. A failure is shown (owner, product caption) and
// answered with the documents completed before it; the goods procedures' refusals
// answer an empty array. Ids reach the statements as joined integers only.
json::value BuildComponentPrintDocuments(const DocumentRequest& request);

}  // namespace PrintComponent
