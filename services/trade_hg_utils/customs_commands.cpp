#include "services/trade_hg_utils/customs_commands.h"

#include <exception>
#include <string>

#include "app/registry/window_registry.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"

namespace TradeHgUtils {

namespace {

TradeOpResult CustomsCommand(const char* method, int tradeId, const wchar_t* errorPrefix) {
  try {
    int status = 0, flag = 1;
    std::wstring text;
    ExtCommand("outer", method).Arg(tradeId).Answer(status).Answer(flag).Answer(text).Run();
    if (flag == 1) {
      TradeOpResult r = json::value::make_map();
      r.set_item("code", json::value(0));
      return r;
    }
    return MakeTradeOpResult(1, text);
  } catch (const std::exception& e) {
    return MakeTradeOpResult(99, errorPrefix + ExtErrorText(e));
  }
}

}  // namespace

TradeOpResult CloseHgTrade(int tradeId) {
  return CustomsCommand("cancel_trade", tradeId, L"关闭海关订单发生未知错误:");
}

TradeOpResult QueryHgTradeStatus(int tradeId) {
  return CustomsCommand("query_trade_by_no", tradeId, L"查询申报单状态出现异常:");
}

int SelectHgCustomer(win::HWND owner, int orderFrom) {
  json::value params = json::value::make_map();
  params.set_item("orderfrom", json::value(orderFrom));
  if (RunWindowModalByName("TradeHgCustomerSelectWindow", owner, &params, nullptr) != 1) return 0;
  const json::value recId = params.get_item("recid");
  return recId.is_int32() ? recId.get(0) : 0;
}

}  // namespace TradeHgUtils
