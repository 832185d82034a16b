#pragma once
// The settlement queries (freight bills, cash-on-delivery bills): every bill newest
// first, a search by one field bound as typed, a filter bound as a db::SqlFilter, the
// bill's card and source document, the export, and batch actions over the ticked
// bills (cancel; for freight also the undo of the settlement), one service call and
// one money log row per bill.
#include <functional>
#include <string>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "services/money_utils/money_types.h"

namespace settle_query {

// The texts of one batch action.
struct BatchTexts {
  const wchar_t* none;            // nothing ticked
  const wchar_t* one;             // + id + "]"
  const wchar_t* manyHead;        // + N + manyTail
  const wchar_t* manyTail;
  const wchar_t* progress;
  const wchar_t* log;             // + id
  const wchar_t* failedSuffix;
  int billType;
  const wchar_t* done;
  const wchar_t* allFailed;
  const wchar_t* partly;          // + "\n" + the refused ids
};

using BillCall = std::function<MoneyUtils::MoneyResult(int chargeId, const std::wstring& summary)>;

// The query's statements, columns and texts.
struct QueryConfig {
  const char* listSelector;
  const char* all;
  const char* filter;
  const char* byPostId;
  const char* bySummary;
  const char* byArea;
  const char* byChargeId;  // null: no search by bill number
  const char* logisticColumn;
  const char* statusColumn;
  const char* operationTypeColumn;  // null: no source filter
  const char* dateColumn;
  const wchar_t* dateLabel;  // of the incomplete-range messages
  const wchar_t* detailTitle;
  const char* detailKey;
};

// The filter of the panel's values: company and status -1 add nothing; source 1, 2
// (purchases: 2, 16 and 4) or 3; dates both or neither, the end through 23:59:59.
// False with `refusal` set when only one date is given.
bool BuildFilter(const QueryConfig& c, int company, int status, int source, const std::wstring& begin,
                 const std::wstring& end, db::SqlFilter& filter, std::wstring& refusal);

}  // namespace settle_query

class CSettleQueryWindow : public CEmbeddedWindow {
 public:
  explicit CSettleQueryWindow(const settle_query::QueryConfig& config) : config_(config) {}
  ~CSettleQueryWindow() override;
  void OnCreate(void* param) override;
  // The filter, search and export buttons every query's page has; a query binds its
  // own menus and list first.
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnFilter();
  void OnReset();
  void OnSearch();
  void OnShowAll();
  void OnShowDetail();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* prm);
  void OnLinkedOperation();
  void OnExport();
  // Runs the action on the ticked rows in list order.
  void RunBatch(const settle_query::BatchTexts& texts, const settle_query::BillCall& call);

  const settle_query::QueryConfig config_;
  htmlayout::dom::element list_;
};
