#pragma once
// "TradeLogMgrWindow" (订单日志管理界面): the order log, newest first. It opens empty; a
// filter of dates only pages the log's time range, any other filter lets the server
// mark the matching lines in the session's temp_trade_log and pages those.
#include <string>
#include <utility>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace soci {
class session;
}

class CTradeLogMgrWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeLogMgrWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterInput {
    std::wstring begin, end;  // date fields as they read
    int user = -1;            // -1: every operator
    std::vector<int> shops;   // ticked shops
    bool everyShopTicked = false;
    std::wstring text;  // the log text field
  };
  struct Query {
    const wchar_t* refusal = nullptr;  // set: nothing runs
    bool procedure = false;            // false: the time range alone
    db::SqlFilter timeRange;           // the bound range of trade_log_list_time
    std::string start, end;            // the procedure's period, the end at 23:59:59
    int user = -1;
    std::string shops;  // ids joined by ","; empty: every shop
    std::string text;   // trimmed; empty: any text
  };
  static Query BuildQuery(const FilterInput& in);
  // Calls SP_TRADE_LOG_QUERY for the query and reads its answer on the session, which
  // then holds the marked lines for trade_log_list_search: the code and message.
  static std::pair<int, std::wstring> CallProcedure(soci::session& s, const Query& q);

 private:
  void OnSearch();
  void OnFilter();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  // Runs the procedure, reads its answer and binds its lines, on this thread's session.
  void RunProcedure(const Query& q);

  htmlayout::dom::element list_;
  int searchStyle_ = 0;
};
