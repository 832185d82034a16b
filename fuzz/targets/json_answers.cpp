// JSON answers the windows read themselves: the parcel traces of the logistics trace
// windows (an outer system's answer and a platform's), shown as rows of the page's
// template row; the answer of a form's save (code and error); and any such answer's
// text written out and read again, as stored answers are.
// Input: the first byte picks the reading, the rest is the answer's text (UTF-8).
//
// Invariants: reading never throws for any text; an answer read and written out reads
// back as the same value and writes the same text; a trace appends one row a step (a
// map is one step), each showing the step's time and description as the member reads
// them; a save answer stands unless its code reads as 0, and then raises the code it
// says with its error text, "保存失败" when it has none.
#include <string>

#include "app/common/change_outcome.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "fuzz/fuzz_target.h"
#include "orders/common/logistic_trace_rows.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"

using htmlayout::dom::element;

namespace {

void CheckTrace(const json::value& steps) {
  htmlayout::Document doc;
  doc.LoadHtmlW(
      L"<html><body><table id=list></table><table id=temp><tr><td field='StatusTime'></td>"
      L"<td field='StatusDesc'></td></tr></table></body></html>");
  const element list = doc.root().find_first(L"#list");
  const element row = doc.root().find_first(L"#temp > tr");
  const int n = AppendLogisticTraceSteps(list, row, steps);
  QV_FUZZ_CHECK(n == static_cast<int>(list.children_count()));
  QV_FUZZ_CHECK(n == (steps.is_map() ? 1 : steps.is_array() ? steps.length() : 0));
  for (int i = 0; i < n; ++i) {
    const json::value step = steps.is_map() ? steps : steps.get_item(i);
    const element r = list.child(static_cast<unsigned>(i));
    QV_FUZZ_CHECK(r.find_first(L"[field='StatusTime']").text() == LogisticTraceText(step, "status_time"));
    QV_FUZZ_CHECK(r.find_first(L"[field='StatusDesc']").text() == LogisticTraceText(step, "status_desc"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool ok = false;
  const json::value answer = json::value::parse_json(text, &ok);
  if (!ok) QV_FUZZ_CHECK(answer.is_undefined());
  if (ok) {
    const std::wstring written = answer.to_string(json::CVT_JSON_LITERAL);
    bool again = false;
    const json::value back = json::value::from_string(written, json::CVT_JSON_LITERAL, &again);
    QV_FUZZ_CHECK(again);
    QV_FUZZ_CHECK(back.to_string(json::CVT_JSON_LITERAL) == written);
    QV_FUZZ_CHECK(json::value::parse_json(qv::WideToUtf8(written)).to_string(json::CVT_JSON_LITERAL) == written);
  }
  switch (data[0] % 3) {
    case 0: {  // an outer system's trace
      for (const char* m : {"LogisticsName", "PostID", "Status", "sub_msg"}) (void)LogisticTraceText(answer, m);
      CheckTrace(answer.is_map() ? answer.get_item("trace_list") : json::value());
      break;
    }
    case 1: {  // a platform's trace: the steps under trace_list
      const json::value trace = answer.is_map() ? answer.get_item("trace_list") : json::value();
      CheckTrace(trace.is_map() ? trace.get_item("transit_step_info") : json::value());
      break;
    }
    default: {  // a save's answer
      const int code = ValueToInt(answer.get_item("code"), -1);
      try {
        change_outcome::RaiseOnFormFailure(answer);
        QV_FUZZ_CHECK(code == 0);
      } catch (const db::DbError& e) {
        QV_FUZZ_CHECK(code != 0);
        QV_FUZZ_CHECK(db::ErrorCode(e) == code);
        const std::wstring said = ValueToText(answer.get_item("error"), L"", false);
        QV_FUZZ_CHECK(db::ErrorMessage(e) == qv::WideToUtf8(said.empty() ? L"保存失败" : said));
      }
      break;
    }
  }
  return 0;
}
