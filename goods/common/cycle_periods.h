#pragma once
// The goods of each period of a cycle goods record (one row per period: its number,
// SKU and count), as the per-period dialog checks them and hands them to the cycle
// goods editor, which writes them with the record's id inside its save transaction.
// Only these values cross between the two windows: no statement text.
#include <string>
#include <vector>

#include "db/decimal.h"

namespace soci {
class session;
}

namespace goods_cycle {

struct CyclePeriodRow {
  int specId = 0;
  int number = 0;  // the period, 1..n
  decimal count;   // pieces in the period
  bool operator==(const CyclePeriodRow& o) const {
    return specId == o.specId && number == o.number && count == o.count;
  }
};
using CyclePeriodRows = std::vector<CyclePeriodRow>;

// What the editor and the per-period dialog exchange ("GoodsCycleAddWindow" is run with
// its address). The dialog reads cycleId and bclick; on a confirmed save it sets bclick
// to 1 and replaces rows, else it leaves the block as it was.
struct CyclePeriodHandoff {
  int cycleId = 0;
  int bclick = 0;
  CyclePeriodRows rows;
};

// A list row as typed: the SKU and the texts of its 期数 and 每期数量 inputs.
struct TypedPeriodRow {
  int specId = 0;
  std::wstring number;
  std::wstring count;
};

// The leading digits of a text as an integer ("1.9" -> 1), -1 when it starts with
// none (blanks before them allowed); far too many digits count as none.
int LeadingInt(const std::wstring& text);

// Checks the rows in list order and turns them into period rows; the text of the first
// refusal, empty when all pass. Counts are decimals; while `wholeCounts` (the server
// setting sys_IntGoodsCount) is on, a fraction is refused.
std::wstring ReadPeriodRows(const std::vector<TypedPeriodRow>& typed, bool wholeCounts, CyclePeriodRows* out);

// Whether the period numbers run 1..n once each; the refusal text of the first period
// that is repeated or missing, empty when they do.
std::wstring CheckPeriodNumbers(const CyclePeriodRows& rows);

// Rows of g_goods_cycle_extend / tmp_goodscycle_detail for the record, with every
// value bound.
void InsertPeriodRows(soci::session& s, const char* table, int cycleId, const CyclePeriodRows& rows);

}  // namespace goods_cycle
