#pragma once
// "ProfitReportWindow" (利润报表): income, costs, refunds, returns and period expenses per
// day or month of a range, each period a row of the server's period table.
#include <optional>
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CProfitReportWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CProfitReportWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct Choices {
    std::wstring begin, end;  // dates as the widgets read
    int timeType = 0;         // 0 SndTime, 1 ConfirmTime
    int moneyType = 1;        // 0 AllTotal, 1 RcvTotal, 2 ConfirmTotal, 3 ConfirmTotal-OtherFee
    int reportType = 0;       // 0 per day, 1 per month
  };
  struct Report {
    int periodType;  // the period procedure's Type: 3 days, 4 months
    std::string begin, end;
    db::SqlFilter statement;  // the whole statement, dates bound
  };
  // Nothing for dates that are no calendar days or a choice outside the fixed ones.
  static std::optional<Report> BuildReport(const Choices& c);
  static const wchar_t* Notes();

 private:
  void OnCompute();
  void OnNotes();
  void OnExport();

  htmlayout::dom::element list_;
};
