#pragma once
// Edits of a return before its review: goods lines, the head and the three money
// totals. A line change writes the line, the totals and the log row together, so
// the refund the settlement proposes (AllTotalPay) never runs apart from the lines.
// Every edit reads the return FOR UPDATE first and is refused once it left review
// or waits for the SF courier's manual screening.
#include <string>

#include "db/decimal.h"

namespace soci {
class session;
}

namespace sellback_edits {

inline constexpr wchar_t kStatusChangedHead[] = L"退换单状态已发生变更!";
inline constexpr wchar_t kInManualScreening[] = L"退换单退货处于人工确认中,不能进行修改!";
inline constexpr wchar_t kLastReturnedLine[] = L"退货货品删除后将为空，不可删除！";

enum Side { kReturnedLine = 0, kExchangeLine = 1 };

// The code of an edit whose reply was lost and could not be read back: it may be
// stored, so the caller reads the return again and never offers the same edit twice.
inline constexpr int kEditOutcomeUnknown = -7;

struct EditResult {
  int code = 0;  // 0 done
  std::wstring msg;
};

// {0} when the return is in review and not in manual screening; its row stays
// locked until the caller's transaction ends.
EditResult LockForEdit(soci::session& s, int sellbackId);
// GoodsTotalPay or GoodsTotalRcv from the side's lines, then AllTotalPay.
void RecomputeTotals(int sellbackId, int side);

struct LineInput {
  int side = kReturnedLine;
  int recId = 0;  // 0 adds a line
  std::wstring specBarCode;
  decimal count, price, dis;
  std::wstring remark;
};
// Adds or changes one line. A new exchange line of a SKU the return already sends
// out is merged into that line (counts added). Failures carry the kind's message;
// nothing is written then.
EditResult SaveLine(int sellbackId, const LineInput& line);
// Deletes one line of the return; the last returned line stays.
EditResult DeleteLine(int sellbackId, int side, int recId);

struct HeadInput {
  std::wstring theCause;  // the reason as text
  int logisticId = 0;
  std::wstring rcvPostId, sndTo, tel, province, city, town, adr, zip;
  decimal postage;
  std::wstring remark;
  int sellbackType = 0;
  int outerWarehouseId = 0;
};
// The head of the return with its log row "修改换货单基本信息". AllTotalPay is
// recomputed from the stored goods totals and the new postage.
EditResult SaveHead(int sellbackId, const HeadInput& head);

}  // namespace sellback_edits
