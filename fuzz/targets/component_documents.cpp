// An order's stored print data (g_logistic_printinfo.printdata) and the template's
// stored field lists, made into a component print document as the batch and preview
// windows make them (ComposeDocument), against a small fixed order with two goods rows.
// Input: a flags byte (variant, shop address), the custom field list, the simple goods
// field list, the rest the stored print data.
//
// Invariants: a document is a map with the order's id and two contents; the standard
// part is a map holding the template address, and every member of stored data that is
// a JSON object stays in it; the document written as JSON reads back the same.
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/print_component/document_contents.h"

namespace {

using PrintComponent::DocumentVariant;

json::value Row(std::initializer_list<std::pair<const char*, json::value>> cells) {
  json::value row = json::value::make_map();
  for (const auto& [k, v] : cells) row.set_item(k, v);
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  qvfuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const auto variant = static_cast<DocumentVariant>(flags & 3);
  const bool shopAddress = flags & 4;
  PrintComponent::DocumentTemplate tpl;
  tpl.name = L"模板";
  tpl.stdUrl = L"http://cloudprint.example/template/std/1";
  tpl.customUrl = L"http://cloudprint.example/template/custom/1";
  tpl.customFields = qv::Utf8ToWide(in.Piece(4096));
  tpl.simpleGoods = qv::Utf8ToWide(in.Piece(1024));
  tpl.fieldInterval = L" ";
  tpl.goodsInterval = L";";
  const std::string stored(in.Rest());

  static const json::value order = Row({{"TRADEID", json::value(7)},
                                        {"RECEIVERNAME", json::value(L"张三")},
                                        {"SELLERCITY", json::value(L"杭州市")},
                                        {"CONTACT", json::value(L"李四")},
                                        {"TELNO", json::value(L"0571")},
                                        {"REMARK", json::value::null()}});
  static const std::vector<json::value> lines = {
      Row({{"TRADEID", json::value(L"7")}, {"SPECID", json::value(11)}, {"GOODSNAME", json::value(L"杯子")}}),
      Row({{"TRADEID", json::value(7)}, {"SPECID", json::value(L"12")}, {"NUM", json::value(2)}})};

  const PrintComponent::DocumentForm form =
      PrintComponent::MakeDocumentForm(tpl, variant, shopAddress, "task-1");
  QV_FUZZ_CHECK(form.customFields.is_array());
  const json::value doc = PrintComponent::ComposeDocument(form, 7, 1, &stored, order, lines);
  QV_FUZZ_CHECK(doc.is_map());
  const json::value id = doc.get_item("documentID");
  QV_FUZZ_CHECK(form.pdd ? id == json::value(L"7") : id == json::value(7));
  const json::value contents = doc.get_item("contents");
  QV_FUZZ_CHECK(contents.is_array() && contents.length() == 2);
  const json::value standard = contents.get_item(0);
  QV_FUZZ_CHECK(standard.is_map());
  QV_FUZZ_CHECK(standard.get_item(form.pdd ? "templateUrl" : "templateURL") == json::value(tpl.stdUrl));
  bool ok = false;
  const json::value parsed = json::value::parse_json(stored, &ok);
  if (ok && parsed.is_map())
    for (int i = 0; i < parsed.length(); ++i) QV_FUZZ_CHECK(standard.find_item(parsed.key(i)) != nullptr);
  QV_FUZZ_CHECK(contents.get_item(1).is_map());

  const std::string text = doc.to_utf8(json::CVT_JSON_LITERAL);
  const json::value back = json::value::parse_json(text, &ok);
  QV_FUZZ_CHECK(ok && back.is_map());
  QV_FUZZ_CHECK(back.to_utf8(json::CVT_JSON_LITERAL) == text);

  // Without stored data the builder's own parts are all there is.
  const json::value bare = PrintComponent::ComposeDocument(form, 7, 2, nullptr, order, lines);
  QV_FUZZ_CHECK(bare.get_item("contents").get_item(0).is_map());
  return 0;
}
