// The read-only tabs: platform matches and the edit log. The log hides entries about
// the standard purchase price from users outside the allowed list inside the
// statement (from the two settings and the session's user), not from client text.
#include "db/sql/sql_filter.h"
#include "goods/goods_detail/goods_detail_tabs.h"

using htmlayout::dom::element;

namespace {

void LoadMatches(CGoodsDetailWindow& w, const element& list) {
  goods_detail::BindList(list, "goods_mgr__spec_matchlist", {json::value(w.goodsId())});
}

void LoadLog(CGoodsDetailWindow& w, const element& list) {
  db::SqlFilter f;
  f.Add(" AND l.GoodsID=:GoodsID", {{"GoodsID", w.goodsId()}});
  goods_detail::BindList(list, "goods_mgr__get_log_list", {f.ToValue()});
}

const goods_detail::TabRegistration kMatchTab(L"goods_match", L"#spec_match_list", LoadMatches, nullptr);
const goods_detail::TabRegistration kLogTab(L"goods_log", L"#goods_log_list", LoadLog, nullptr);

}  // namespace
