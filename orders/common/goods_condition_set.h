#pragma once
// The goods conditions of an order desk's filter panel (print centre, review desk):
// the SKU rows chosen in TradeGoodsSelectWindow with their quantity relations, the
// "并且/或者" choice and "仅包含以下货品", and the statement that finds the orders
// meeting them. Every number in the statement comes from the set's integers.
#include <cstddef>
#include <string>
#include <vector>

#include "services/trade_utils/order_dialog_params.h"

struct GoodsConditionSet {
  GoodsConditionRows rows;  // ascending SpecID
  int condition = 0;        // 0 并且: every row holds; 1 或者: one row is enough
  int onlyinclude = 0;      // 1: the order holds no other goods
};

// Which desk asks: the print centre (status 5) and the pre-order list (status 1)
// select the order ids; the review desk inserts them into its include table (status
// 2), counted as one include condition.
enum class GoodsConditionDesk { PrintCentre, ReviewDesk, PreOrders };

struct GoodsConditionQuery {
  std::string sql;
  const wchar_t* refusal = nullptr;  // "请选择数量条件类型" for a row without relation
};
// The statement for a set with at least one row.
GoodsConditionQuery BuildGoodsConditionQuery(const GoodsConditionSet& set, GoodsConditionDesk desk);

// Runs a print-centre query on the thread's server session: the order ids in the
// order of the result. Database errors reach the caller.
std::vector<int> FindGoodsConditionOrders(const std::string& sql);

// The panel's label for a set of n rows: "（未选择货品）" or "已经选择3个货品", and the
// button caption "选择" or "查看".
std::wstring GoodsConditionInfoText(std::size_t rows);
const wchar_t* GoodsConditionButtonText(std::size_t rows);
