// A pushed message as the order and goods download windows get it: one payload of
// the push stream, raised by the push service to its JSON handlers, then read as the
// answer of an order download (type 7) or of a goods download (type 9).
//
// Invariants: only a JSON object whose "type" is the integer 7 or 9 gives a line, and
// never both kinds; a non-empty "msg" text is the order line unchanged, a non-empty
// "error" text ends the goods failure line; otherwise the line holds the integer
// counts the message carries (0 for a count that is missing or no integer). The
// service raises what the windows read: a message it passes on reads the same there.
#include <optional>
#include <string>

#include "fuzz/fuzz_target.h"
#include "services/api_utils/download_answers.h"
#include "shell/push/push_service.h"

namespace {

int CountOf(const json::value& m, const char* name) {
  int n = 0;
  return PushMemberInt(m, name, &n) ? n : 0;
}

std::wstring TextOf(const json::value& m, const char* name) {
  std::wstring t;
  return PushMemberText(m, name, &t) ? t : std::wstring();
}

void CheckAnswers(const json::value& m) {
  const std::optional<std::wstring> order = ApiUtils::OrderDownloadAnswerLine(m);
  const std::optional<std::wstring> goods = ApiUtils::GoodsDownloadAnswerLine(m);
  int type = 0;
  const bool typed = m.is_map() && PushMemberInt(m, "type", &type);
  QV_FUZZ_CHECK(order.has_value() == (typed && type == ApiUtils::kOrderDownloadAnswer));
  QV_FUZZ_CHECK(goods.has_value() == (typed && type == ApiUtils::kGoodsDownloadAnswer));
  QV_FUZZ_CHECK(!(order && goods));
  if (order) {
    const std::wstring msg = TextOf(m, "msg");
    if (!msg.empty()) {
      QV_FUZZ_CHECK(*order == msg);
    } else {
      QV_FUZZ_CHECK(*order == L"订单下载完成：新增" + std::to_wstring(CountOf(m, "new")) + L"个，修改" +
                                  std::to_wstring(CountOf(m, "chg")) + L"个");
    }
  }
  if (goods) {
    const std::wstring error = TextOf(m, "error");
    if (!error.empty()) {
      QV_FUZZ_CHECK(*goods == L"货品下载失败，错误原因： " + error);
    } else {
      QV_FUZZ_CHECK(*goods == L"货品下载成功：共下载 " + std::to_wstring(CountOf(m, "total")) + L" 个货品");
    }
  }
}

int g_raised = 0;
std::optional<std::wstring> g_orderLine, g_goodsLine;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static const bool hooked = [] {
    GetPushService().OnJsonMessage.HookFunction(nullptr, [](const json::value& m) {
      ++g_raised;
      g_orderLine = ApiUtils::OrderDownloadAnswerLine(m);
      g_goodsLine = ApiUtils::GoodsDownloadAnswerLine(m);
      CheckAnswers(m);
    });
    return true;
  }();
  (void)hooked;
  const std::string payload(reinterpret_cast<const char*>(data), size);
  bool ok = false;
  const json::value m = json::value::parse_json(payload, &ok);
  CheckAnswers(m);
  if (!ok) return 0;

  g_raised = 0;
  g_orderLine.reset();
  g_goodsLine.reset();
  GetPushService().Deliver(payload);
  QV_FUZZ_CHECK(g_raised <= 1);
  if (g_raised == 1) {
    QV_FUZZ_CHECK(g_orderLine == ApiUtils::OrderDownloadAnswerLine(m));
    QV_FUZZ_CHECK(g_goodsLine == ApiUtils::GoodsDownloadAnswerLine(m));
  } else {
    // A download answer the service kept from the windows would leave them waiting.
    QV_FUZZ_CHECK(!ApiUtils::OrderDownloadAnswerLine(m) && !ApiUtils::GoodsDownloadAnswerLine(m));
  }
  return 0;
}
