#pragma once
// The member arithmetic of a combination pack: amount shares, row and footer totals,
// the save checks on the members and the member part of the edit-log summary. The
// pack editor keeps its member rows as FitMember values and writes them back to the
// page; nothing here touches a page or the server.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "db/decimal.h"

namespace goods_common {

struct FitMember {
  int specId = 0;
  std::wstring specBarcode, goodsName, specName;
  decimal quantity{1};
  decimal price;              // unit price
  decimal weightRate{1};      // amount share
  bool fixedPrice = false;
  int packGrades = 0, salesGrades = 0;
};

// A number typed into a member cell: empty text counts as 0, anything that does not
// parse as a plain number is refused.
std::optional<decimal> ParseFitNumber(const std::wstring& text);

// Spreads the amount over the members without a fixed price by unit price x quantity,
// four decimals rounded half up, the remainder on the last such member so the shares
// add up to exactly 1. Leaves every share alone when there is no such member or
// their base is not above 0; true when shares were written.
bool RecomputeFitShares(std::vector<FitMember>& members);

// Quantity x unit price.
decimal FitRowTotal(const FitMember& member);

struct FitTotals {
  decimal quantity, amount;
  long long packGrades = 0, salesGrades = 0;  // whole pieces only
};
FitTotals ComputeFitTotals(const std::vector<FitMember>& members);

// Adds a picked SKU: one already listed gets 1 more, the pack's own SKU is never a
// member. Returns the index of the row added or raised, or nothing when skipped.
std::optional<size_t> AddFitMember(std::vector<FitMember>& members, FitMember picked, int packSpecId);

// Sets or clears a member's fixed price; a fixed member holds no share. Recomputes.
void SetFitMemberFixed(std::vector<FitMember>& members, size_t index, bool fixed);

enum class FitMemberProblem { None, NoMembers, AllFixed, SharesNotOne, BadQuantity, FixedAboveRetail };
struct FitMemberCheck {
  FitMemberProblem problem = FitMemberProblem::None;
  size_t row = 0;  // the offending row for BadQuantity and FixedAboveRetail
};
// The checks a pack's members pass before anything is written, in the order the
// user is told about them.
FitMemberCheck CheckFitMembers(const std::vector<FitMember>& members, const decimal& retailPrice);
const wchar_t* FitMemberMessage(FitMemberProblem problem);

struct FitFieldChange {
  std::wstring caption, oldText, newText;
};
// The edit-log summary of an edited pack: changed form fields, then (when the member
// table changed) added, changed and removed members against the members as loaded.
// Empty when nothing changed.
std::wstring BuildFitChangeSummary(const std::vector<FitFieldChange>& fields, bool membersChanged,
                                   const std::vector<FitMember>& loaded, const std::vector<FitMember>& now);

}  // namespace goods_common
