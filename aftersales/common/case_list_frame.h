#pragma once
// What the three service-case lists (事务处理, 事务关闭, 事务查询) share: the searches and
// the filter panel as bound statements, the handling entry, the status changes of
// marked cases, the detail panel, the contact menu and the export. The windows differ
// only by their row of CaseListKind (the table below) and their own buttons.
//
//   window    statements             listed      转审时间  责任人      状态  same order/nick  re-read row
//   handling  servicescase_handling  CurStatus 0  no       one user   no    yes              yes
//   closing   servicescase_closing   CurStatus 1  yes      one user   no    no               no (refresh)
//   search    servicescase_search    all          yes      user list  yes   yes              yes
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "db/sql/sql_value.h"
#include "platform/htmlayout/dom.h"

namespace case_list {

inline constexpr wchar_t kNetworkErrorText[] = L"网络错误，请重试";

struct CaseListKind {
  const char* allKey;
  const char* searchKeys[7];  // search kinds 1..7
  const char* filterKey;
  const char* sameTradeKey;  // null: no such button
  const char* sameNickKey;
  const char* caseIdKey;  // re-read of one row after the detail; null: the list is refreshed
  int listStatus;         // -1: every status
  bool confirmDates;      // the 转审时间 range
  bool assignedList;      // 责任人 is a check list
  bool statusFilter;      // 状态
  bool wangwangFirstMarked;  // else the current row
  bool qqFirstMarked;
};

const CaseListKind& HandlingKind();
const CaseListKind& ClosingKind();
const CaseListKind& SearchKind();

// A search: the statement and its values, or the refusal told to the user.
struct CaseSearch {
  const char* key = nullptr;
  db::SqlValues values;
  std::wstring refusal;
};
CaseSearch BuildCaseSearch(const CaseListKind& kind, int searchKind, const std::wstring& text);

// The LIKE pattern of a contains search: blanks (also U+3000) become "%", "%" around
// it; "%" and "_" typed stay wildcards, only "\" is taken literally.
std::string CaseContainsPattern(const std::wstring& text);

struct CaseFilterInput {
  std::wstring regBegin, regEnd, chkBegin, chkEnd;
  int regOperator = -1;
  std::vector<int> assigned;  // one entry (handling, closing: -1/0 none) or the ticked users
  int shop = -1;
  int caseType = -1;
  bool caseTypeIsTop = false;  // its option sits directly in the tree's group
  int flag = -1;
  int status = -1;
  int logistic = -1;
};
struct CaseFilterOutcome {
  std::optional<db::SqlFilter> filter;
  std::wstring message;
};
CaseFilterOutcome BuildCaseFilter(const CaseListKind& kind, const CaseFilterInput& input);

// The text an operation prepends to HandleInfo: text, "(", user, " ", local time, ")", CR.
std::wstring HandlingEntry(const std::wstring& text, const std::wstring& user, const std::wstring& localTime);
// The entry by the current user now.
std::wstring HandlingEntryNow(const std::wstring& text);

// A change of status of marked cases, in one transaction: only the cases still in
// `from` change (and get the entry and the log row); the others are reported stale.
struct CaseStatusChange {
  std::vector<int> ids;
  int from = 0;
  int to = 0;
  std::string extraSet;       // code text after "CurStatus=<to>", e.g. ", ToConfirmTime=NOW()"
  std::wstring entryText;     // prepended as a handling entry; empty: HandleInfo unchanged
  bool entryPerCase = false;  // each case its own entry, timed when its turn comes
  std::wstring logText;       // empty: the entry is the log text
};
struct CaseStatusOutcome {
  bool ok = false;       // false: nothing changed (database error), unless `unknown`
  bool unknown = false;  // the reply was lost: it may have been stored
  bool told = false;     // the reconnect failed and said so
  bool readBack = false;  // the reply was lost and the change read back: `ok` says stored
  std::vector<int> changed;
  std::vector<int> stale;
};
CaseStatusOutcome ChangeCaseStatus(const CaseStatusChange& change);

// The cell texts of the exports: status words, company names, the phone masked
// whoever exports (the file is no screen that logs who looked).
std::wstring ExportCaseCell(const std::wstring& field, const std::wstring& value);

// The message naming the cases another user changed meanwhile, by their numbers.
std::wstring StaleCasesText(const std::vector<std::wstring>& caseNumbers);

}  // namespace case_list

// The window class of the case lists; each list derives and adds its own actions.
class CServiceCaseListWindow : public CEmbeddedWindow {
 public:
  explicit CServiceCaseListWindow(const case_list::CaseListKind& kind) : kind_(kind) {}
  ~CServiceCaseListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnSearch();
  void OnShowAll();
  void OnFilter();
  void OnReset();
  void OnSameTrade();
  void OnSameNick();
  void OnExport();
  bool OnRowClick(const htmlayout::dom::element& he, void* params);
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void OnWangwang();
  void OnQq();
  void OnEmail();
  void OnSms();
  void OnAddPicture();
  void OnUploadPicture();
  bool OnPictureClick(const htmlayout::dom::element& he, void* params);
  bool OnPictureDelete(const htmlayout::dom::element& he, void* params);

 protected:
  // Rows matching "tr[check=1], tr:checked", in list order.
  std::vector<htmlayout::dom::element> MarkedRows() const;
  htmlayout::dom::element FirstMarkedRow() const;
  htmlayout::dom::element CurrentRow() const;  // "tr:checked"
  static int RowId(const htmlayout::dom::element& row);
  static std::wstring RowAttr(const htmlayout::dom::element& row, const wchar_t* name);

  virtual void ShowCaseDetail();
  // Runs the detail window; true when it returned 1.
  bool RunCaseDetail(int caseId, bool viewOnly);
  // After the detail saved: re-reads the row in place (dropped when it left the list)
  // or refreshes the list, then the detail panel.
  void AfterDetailSaved(const htmlayout::dom::element& row, int caseId);
  void BindCaseInfo(int caseId);
  void ClearDetailTexts();
  void RefreshList();
  void RemoveRows(const std::vector<int>& ids);
  // True when the change went through; otherwise tells the failure (a lost reply:
  // the list is read anew).
  bool Settled(const case_list::CaseStatusOutcome& r);
  // Tells the stale cases by their row's number; false when there were none.
  bool TellStale(const std::vector<int>& stale);
  // The case's phone, read when asked; rows never carry it.
  std::optional<std::wstring> ReadCaseTel(int caseId);
  // A read that a lost connection repeats once after reconnecting; a failure is told.
  // `read` may run twice.
  bool Read(const char* what, const std::function<void()>& read);
  void Tell(const std::wstring& text) const;

  const case_list::CaseListKind& kind_;
  htmlayout::dom::element list_;
};
