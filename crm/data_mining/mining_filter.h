#pragma once
// The data mining form as one bound customer filter. The form's texts and choices are
// read into MiningForm first, so the filter is built, and tested, without a page.
// The filter's text is code only; every typed or chosen value is bound, and the list
// statements and the batch actions take it at their $WHERE$.
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"

namespace data_mining {

// A class or brand choice: kAll adds nothing, kNone the goods without one, any other
// id that id and its sub-options in document order.
struct TreeChoice {
  static constexpr int kAll = -1;
  static constexpr int kNone = 0;
  std::vector<int> ids;  // empty: kAll
};

struct MiningForm {
  std::wstring regBegin, regEnd;  // 登记时间
  int salesman = -1, shop = -1;   // -1: 全部
  std::wstring province = L"全部", city = L"全部";
  // The six number edits as typed.
  std::wstring recentConsume, recentNotConsume, totalMoney, totalCount, total30Money, total30Count;
  std::wstring recentMarketing;  // 最近营销时间小于
  int customerFlag = -1;
  int notBoughtGoods = 0, boughtGoods = 0;
  TreeChoice notBoughtClass, boughtClass, notBoughtBrand, boughtBrand;
  std::wstring consumeBegin, consumeEnd;  // 消费时间
  std::wstring monthBegin = L"1", dayBegin = L"1", monthEnd = L"12", dayEnd = L"31";
};

struct MiningFilter {
  db::SqlFilter filter;
  std::wstring error;  // empty when the form was sound
  std::string focus;   // the element to give the focus after a refusal
};

MiningFilter BuildMiningFilter(const MiningForm& form);

// The statement parts that pick the listed customers' ids whatever the filter ends
// with (the 30-day conditions end in GROUP BY ... HAVING, which an UPDATE cannot
// carry): "<head> WHERE cc.CustomerID IN " + CustomerIdsOf(filter).
std::string CustomerIdsOf(const db::SqlFilter& filter);

}  // namespace data_mining
