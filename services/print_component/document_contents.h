#pragma once
// One component print document from what the batch read: the order's stored print
// data, its order row and goods rows, and the template. No session here, so the
// stored bytes can be checked on their own.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"
#include "services/print_component/component_documents.h"

namespace PrintComponent {

// The g_logistic_printinfo_template row, as text.
struct DocumentTemplate {
  std::wstring name, stdUrl, customUrl, customFields, simpleGoods, fieldInterval, goodsInterval;
};

// What every document of a batch shares: the template with its field lists parsed once.
struct DocumentForm {
  DocumentTemplate tpl;
  json::value customFields;  // always an array
  json::value simpleFields;  // undefined when the list is not composed or not JSON
  bool pdd = false;
  bool simpleList = false;
  bool shopAddress = false;
  std::string taskId;
};

DocumentForm MakeDocumentForm(DocumentTemplate tpl, DocumentVariant variant, bool shopAddress, std::string taskId);

// The document of one order, the n-th of its batch. `storedPrintData` is null when the
// order has none; stored data that is no JSON object leaves only what is added here.
json::value ComposeDocument(const DocumentForm& form, int tradeId, int n, const std::string* storedPrintData,
                            const json::value& order, const std::vector<json::value>& lines);

// The keys (upper-cased as GetJsonRowField folds a name) that ComposeDocument reads of
// an order row and of a goods row for this form: a batch need keep no other member.
struct KeysRead {
  std::vector<std::string> order, goods;
};
KeysRead KeysReadBy(const DocumentForm& form);

// A row's integer column (an int, or a text of at most nine digits); 0 otherwise.
int RowInt(const json::value& row, const char* name);

}  // namespace PrintComponent
