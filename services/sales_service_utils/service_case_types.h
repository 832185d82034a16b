#pragma once
// The service case (事务) record of g_services_caselist, its status and urgency with
// the texts and colours every case list shows, and its log line of g_services_caselog.
#include <string>

#include "db/decimal.h"

// g_services_caselist.CurStatus.
enum ServiceCaseStatus : int {
  kCaseHandling = 0,     // 处理中
  kCaseToClose = 1,      // 待关闭
  kCaseCompleted = 2,    // 已完成
  kCaseCancelled = 3,    // 被取消
};

// g_services_caselist.FlagID.
enum ServiceCaseUrgency : int {
  kUrgencyLowest = 1,    // 最低
  kUrgencyLow = 2,       // 稍低
  kUrgencyNormal = 3,    // 一般, a new case's
  kUrgencyUrgent = 4,    // 紧急
  kUrgencyVeryUrgent = 5,  // 非常紧急
};

// Empty texts for values outside the tables.
const wchar_t* ServiceCaseStatusText(int status);
const wchar_t* ServiceCaseUrgencyText(int urgency);
// The text colour of a case row of that urgency ("black" for unknown values).
const wchar_t* ServiceCaseUrgencyColor(int urgency);

struct ServiceCaseRecord {
  int CaseID = 0;
  std::wstring CaseNO;
  int CaseType = 0;  // g_cfg_treelist.RecID, 0 none
  decimal CaseMoney;
  int RegOperator = 0;
  std::wstring Summary;
  int CustomerID = 0;
  std::wstring NickName, CustomerName, Tel, Email, Adr, QQ;
  std::wstring CaseInfo, HandleInfo;
  int AssignedStaff = 0;  // Uid, 0 nobody
  decimal DeadLineHours;  // time limit from registration, in hours
  int CurStatus = kCaseHandling;
  int ShopID = 0;
  int FlagID = kUrgencyNormal;
  int TradeID = 0;
};

struct ServiceCaseLogRecord {
  int RecID = 0;
  int CaseID = 0;
  int Operator = 0;  // Uid
  std::wstring LogDetail;
};

// A new case without a time limit keeps ten years.
inline constexpr int kCaseNoDeadLineHours = 87600;
