/*
 * Keeps the member list of a combination pack consistent while it is edited and judges it before a
 * save. Adding a member or changing its fixed flag ends in RecomputeFitShares, which spreads the
 * amount over the members without a fixed price. CheckFitMembers later relies on that result,
 * because it demands that those shares add up to exactly 1. The functions hold no state of their
 * own: the caller owns the vector, and members are matched by specId. A caller that changes a
 * price or quantity directly has to run the recompute itself.
 */
#include "goods/common/fit_shares.h"

namespace goods_common {

namespace {

// Goes through the four-decimal text so that the value itself is cut to what is displayed. Sums of
// such values stay at four decimals, which the exact comparison with 1 in CheckFitMembers depends
// on.
decimal Four(const decimal& v) { return decimal(v.ToString(4)); }

std::wstring Text(const decimal& v, int digits) { return v.ToWString(digits); }

// The result points into the vector, so it holds only as long as the vector isn't changed.
const FitMember* FindBySpec(const std::vector<FitMember>& members, int specId) {
  for (const FitMember& m : members)
    if (m.specId == specId) return &m;
  return nullptr;
}

void AppendPriceAndFlag(std::wstring& out, const FitMember& m) {
  out += L" 金额:" + Text(m.price, 4) + L" 固定价格:" + (m.fixedPrice ? L"是" : L"否");
}

}  // namespace

// Blank text gives 0, while text that can't be read gives no value, so callers can tell the two
// apart. "-.5" passes the scan; "+5", "1.2.3" and "5-" are refused at the offending character.
std::optional<decimal> ParseFitNumber(const std::wstring& text) {
  size_t b = text.find_first_not_of(L" \t");
  if (b == std::wstring::npos) return decimal(0);
  size_t e = text.find_last_not_of(L" \t");
  std::wstring t = text.substr(b, e - b + 1);
  // Only plain fixed notation: the parser would also take "NaN" or "1e5".
  bool digit = false, point = false;
  for (size_t i = 0; i < t.size(); ++i) {
    wchar_t c = t[i];
    if (c >= L'0' && c <= L'9') {
      digit = true;
    } else if (c == L'.' && !point) {
      point = true;
    } else if (!(c == L'-' && i == 0)) {
      return std::nullopt;
    }
  }
  // Catches texts made only of allowed signs, such as "-", "." or "-.".
  if (!digit) return std::nullopt;
  try {
    return decimal(t);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Two passes: the first sums the base and finds the last free member, the second writes the
// shares. Three free members at 10 x 1 give a base of 30 and shares of 0.3333, 0.3333 and 0.3334,
// the last being 1 - 0.6666 instead of its own quotient.
bool RecomputeFitShares(std::vector<FitMember>& members) {
  decimal base;
  FitMember* last = nullptr;
  for (FitMember& m : members) {
    if (m.fixedPrice) continue;
    base += m.price * m.quantity;
    last = &m;
  }
  // Returning here also keeps the division below from meeting a zero base, for example when all
  // free members are priced 0.
  if (!last || base <= decimal(0)) return false;
  decimal sum;
  for (FitMember& m : members) {
    if (m.fixedPrice) continue;
    if (&m == last) {
      m.weightRate = Four(decimal(1) - sum);
    } else {
      m.weightRate = Four(m.price * m.quantity / base);
      sum += m.weightRate;
    }
  }
  return true;
}

decimal FitRowTotal(const FitMember& member) { return member.quantity * member.price; }

FitTotals ComputeFitTotals(const std::vector<FitMember>& members) {
  FitTotals t;
  for (const FitMember& m : members) {
    t.quantity += m.quantity;
    // Each row is rounded before it is added, so the footer equals the sum of rounded row amounts.
    // Two rows of 0.3 x 0.3335 (0.10005 each) give 0.2002, not 0.2001.
    t.amount += Four(FitRowTotal(m));
    // A quantity beyond int range earns no points rather than failing the footer.
    long long whole = 0;
    try {
      whole = m.quantity.Floor().ToInt();
    } catch (const std::exception&) {
    }
    // A quantity of 2.7 earns points for 2 pieces. The product is formed in long long because
    // whole is one.
    t.packGrades += whole * m.packGrades;
    t.salesGrades += whole * m.salesGrades;
  }
  return t;
}

std::optional<size_t> AddFitMember(std::vector<FitMember>& members, FitMember picked, int packSpecId) {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].specId != picked.specId) continue;
    // The listed row keeps its own price, flag and grades; those of the picked value are dropped.
    members[i].quantity += decimal(1);
    RecomputeFitShares(members);
    return i;
  }
  if (picked.specId == packSpecId) return std::nullopt;
  picked.quantity = decimal(1);
  // This share survives when the recompute finds no base, so a single member priced 0 still holds
  // 1 and passes the share check.
  picked.weightRate = decimal(1);
  picked.fixedPrice = false;
  members.push_back(std::move(picked));
  RecomputeFitShares(members);
  return members.size() - 1;
}

void SetFitMemberFixed(std::vector<FitMember>& members, size_t index, bool fixed) {
  if (index >= members.size()) return;
  members[index].fixedPrice = fixed;
  // The recompute skips fixed members, so the share has to be cleared here. When the flag is taken
  // off, the member gets a share again only if the base is above 0.
  if (fixed) members[index].weightRate = decimal(0);
  RecomputeFitShares(members);
}

FitMemberCheck CheckFitMembers(const std::vector<FitMember>& members, const decimal& retailPrice) {
  if (members.empty()) return {FitMemberProblem::NoMembers};
  decimal shares;
  bool anyFree = false;
  for (const FitMember& m : members) {
    if (m.fixedPrice) continue;
    anyFree = true;
    shares += m.weightRate;
  }
  if (!anyFree) return {FitMemberProblem::AllFixed};
  // An exact comparison: 0.9999 is refused. Shares fresh from RecomputeFitShares meet it through
  // the remainder on the last free member.
  if (shares != decimal(1)) return {FitMemberProblem::SharesNotOne};
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].quantity <= decimal(0)) return {FitMemberProblem::BadQuantity, i};
    // Only fixed prices are held against the retail price; a free member may cost more.
    if (members[i].fixedPrice && members[i].price > retailPrice) return {FitMemberProblem::FixedAboveRetail, i};
  }
  return {};
}

const wchar_t* FitMemberMessage(FitMemberProblem problem) {
  switch (problem) {
    case FitMemberProblem::None: return L"";
    case FitMemberProblem::NoMembers: return L"请选择货品";
    case FitMemberProblem::AllFixed: return L"不能所有的组合商品都是固定价格";
    case FitMemberProblem::SharesNotOne: return L"非固定价格商品金额占比总和不为1";
    case FitMemberProblem::BadQuantity: return L"请正确输入货品数量";
    case FitMemberProblem::FixedAboveRetail: return L"单品的价格不能高于组合装的零售价";
  }
  return L"";
}

// Members are compared by specId in two passes: the current list yields additions and changes, the
// loaded list yields removals. A changed order alone therefore produces no text.
std::wstring BuildFitChangeSummary(const std::vector<FitFieldChange>& fields, bool membersChanged,
                                   const std::vector<FitMember>& loaded, const std::vector<FitMember>& now) {
  std::wstring out;
  for (const FitFieldChange& f : fields) {
    if (f.oldText == f.newText) continue;
    out += f.caption + L"从\"" + f.oldText + L"\"修改为\"" + f.newText + L"\";  ";
  }
  if (!membersChanged) return out;
  for (const FitMember& m : now) {
    const FitMember* was = FindBySpec(loaded, m.specId);
    std::wstring head = L"商家编码:" + m.specBarcode + L" 品名：" + m.goodsName + L" 规格:" + m.specName;
    if (!was) {
      out += L"添加货品[" + head + L" 数量:" + Text(m.quantity, 2) + L" 价格占比:" + Text(m.weightRate, 4);
      if (m.fixedPrice) out += L" 金额:" + Text(m.price, 4) + L" 固定价格:是";
      out += L"] ";
      continue;
    }
    // Shares count as a change too. Editing one member's price can list others whose share moved
    // with it.
    if (was->quantity == m.quantity && was->weightRate == m.weightRate && was->price == m.price &&
        was->fixedPrice == m.fixedPrice)
      continue;
    // If either side is fixed, price and flag are written for both, so the entry shows the switch
    // from one state to the other.
    bool showPrice = was->fixedPrice || m.fixedPrice;
    out += L"修改货品[" + head + L" 数量:" + Text(was->quantity, 2) + L" 价格占比:" + Text(was->weightRate, 4);
    if (showPrice) AppendPriceAndFlag(out, *was);
    out += L"] 为 [ 数量:" + Text(m.quantity, 2) + L" 价格占比:" + Text(m.weightRate, 4);
    if (showPrice) AppendPriceAndFlag(out, m);
    out += L"] ";
  }
  for (const FitMember& m : loaded) {
    if (FindBySpec(now, m.specId)) continue;
    out += L"删除货品[商家编码:" + m.specBarcode + L" 品名:" + m.goodsName + L" 规格:" + m.specName + L" 数量:" +
           Text(m.quantity, 2) + L" 价格占比:" + Text(m.weightRate, 4) + L"]  ";
  }
  return out;
}

}  // namespace goods_common
