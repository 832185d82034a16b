/*
 * Builds one print document from data already read: its contents array holds the stored platform
 * data first and the custom area second. MakeDocumentForm parses the template's field lists once
 * per batch, KeysReadBy derives from that form the row members worth keeping, and ComposeDocument
 * fills in the values for an order. The last two walk the same custom fields by the same rules, so
 * a change to one needs the matching change in the other. JSON that does not parse is replaced by
 * an empty value instead of raising an error.
 */
#include "services/print_component/document_contents.h"

#include <map>
#include <string_view>

#include "app/binding/record_binding.h"
#include "platform/base/textconv.h"

namespace PrintComponent {

namespace {

constexpr std::wstring_view kDataPrefix = L"_data.";
constexpr std::wstring_view kGoodsDetailMarker = L"_data.goods.detail[i]";
// 21 characters of marker and the dot make 22, so "_data.goods.detail[i].GoodsName" leaves
// "GoodsName".
constexpr std::size_t kGoodsPrefixLength = kGoodsDetailMarker.size() + 1;  // and the dot after it

// A row's text under the upper-cased name; anything that is not text gives the default.
std::wstring RowText(const json::value& row, const std::wstring& name, const wchar_t* def = L"") {
  const json::value v = GetJsonRowField(qv::WideToUtf8(name).c_str(), row);
  return v.is_string() ? v.get_chars() : std::wstring(def);
}

std::wstring ItemText(const json::value& map, const char* key) {
  if (!map.is_map()) return {};
  const json::value v = map.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring();
}

// Stored text that is broken, or valid but an array or a number, comes back undefined, which
// is_map then tells apart.
json::value ParseObject(const std::string& utf8) {
  bool ok = false;
  json::value v = json::value::parse_json(utf8, &ok);
  return ok && v.is_map() ? v : json::value();
}

// The simple goods list: each chosen field of each goods row followed by the field
// separator, each row by the goods separator; "seq" numbers the rows.
std::wstring SimpleGoodsList(const json::value& fields, const std::vector<json::value>& goods,
                             const DocumentTemplate& t) {
  // With the fields "seq" and "goodsname", goods named A and B, "," as field and ";" as goods
  // separator the result is "1,A,;2,B,;": separators also follow the last field and the last row.
  std::wstring text;
  int seq = 0;
  for (const json::value& g : goods) {
    for (int i = 0; fields.is_array() && i < fields.length(); ++i) {
      const json::value f = fields.get_item(i);
      const std::wstring name = f.is_string() ? f.get_chars() : std::wstring();
      if (name.find(L"seq") != std::wstring::npos)
        text += std::to_wstring(++seq);
      else
        text += RowText(g, name);
      text += t.fieldInterval;
    }
    text += t.goodsInterval;
  }
  return text;
}

// Puts the shop's address in as the sender. Without encryptedData the sender inside data is
// replaced and the other members of data stay; with it the stored data is left as it is and the
// sender goes into a separate addData. There missing texts become a single space instead of an
// empty text, and TELNO goes to mobile rather than phone.
void UseShopAddress(json::value& standard, const json::value& order) {
  const json::value encrypted = standard.is_map() ? standard.get_item("encryptedData") : json::value();
  if (!encrypted.is_string() || encrypted.get_chars().empty()) {
    json::value data = standard.is_map() ? standard.get_item("data") : json::value();
    if (!data.is_map()) data = json::value::make_map();
    json::value address = json::value::make_map();
    address.set_item("city", json::value(RowText(order, L"SELLERCITY")));
    address.set_item("detail", json::value(RowText(order, L"SELLERADR")));
    address.set_item("district", json::value(RowText(order, L"SELLERTOWN")));
    address.set_item("province", json::value(RowText(order, L"SELLERPROVINCE")));
    json::value sender = json::value::make_map();
    sender.set_item("address", address);
    sender.set_item("name", json::value(RowText(order, L"CONTACT")));
    sender.set_item("phone", json::value(RowText(order, L"TELNO")));
    data.set_item("sender", sender);
    if (!standard.is_map()) standard = json::value::make_map();
    // Set back explicitly because data may be a map made here that standard does not hold yet.
    standard.set_item("data", data);
    return;
  }
  json::value address = json::value::make_map();
  address.set_item("province", json::value(RowText(order, L"SELLERPROVINCE", L" ")));
  address.set_item("city", json::value(RowText(order, L"SELLERCITY", L" ")));
  address.set_item("district", json::value(RowText(order, L"SELLERTOWN", L" ")));
  address.set_item("detail", json::value(RowText(order, L"SELLERADR", L" ")));
  json::value sender = json::value::make_map();
  sender.set_item("address", address);
  sender.set_item("name", json::value(RowText(order, L"CONTACT", L" ")));
  sender.set_item("mobile", json::value(RowText(order, L"TELNO", L" ")));
  sender.set_item("phone", json::value(L" "));
  json::value add = json::value::make_map();
  add.set_item("sender", sender);
  standard.set_item("addData", add);
}

}  // namespace

bool IsPddForm(DocumentVariant v) { return v == DocumentVariant::kBatchPdd || v == DocumentVariant::kPddPreview; }

int RowInt(const json::value& row, const char* name) {
  const json::value v = GetJsonRowField(name, row);
  if (v.is_int()) return v.get(0);
  if (v.is_string()) {
    const std::wstring& s = v.get_chars();
    // Nine digits end at 999999999, which fits a 32-bit int, so std::stoi cannot overflow; a sign
    // or a blank gives 0 as well.
    if (s.empty() || s.size() > 9) return 0;
    for (wchar_t c : s)
      if (c < L'0' || c > L'9') return 0;
    return std::stoi(s);
  }
  return 0;
}

DocumentForm MakeDocumentForm(DocumentTemplate tpl, DocumentVariant variant, bool shopAddress, std::string taskId) {
  DocumentForm form;
  form.pdd = IsPddForm(variant);
  // The Cainiao preview never composes the simple goods list: such a field is looked
  // up in the order row like any other.
  form.simpleList = variant != DocumentVariant::kCainiaoPreview;
  form.shopAddress = shopAddress;
  form.taskId = std::move(taskId);
  form.customFields = json::value::make_array();
  if (!tpl.customFields.empty()) {
    bool ok = false;
    form.customFields = json::value::parse_json(qv::WideToUtf8(tpl.customFields), &ok);
    // A list that is broken or no array counts as empty, which spares the field loops a type test
    // and makes ComposeDocument write its default data.
    if (!ok || !form.customFields.is_array()) form.customFields = json::value::make_array();
  }
  if (form.simpleList) {
    bool ok = false;
    form.simpleFields = json::value::parse_json(qv::WideToUtf8(tpl.simpleGoods), &ok);
    if (!ok) form.simpleFields = json::value();
  }
  // Moved last: the parsing above still reads from tpl.
  form.tpl = std::move(tpl);
  return form;
}

// Has to name the row members that ComposeDocument looks up: one left out here is dropped when the
// rows are read and then counts as missing. TRADEID is not listed because the batch adds it on
// reading.
KeysRead KeysReadBy(const DocumentForm& form) {
  KeysRead keys;
  // As RowText looks a name up.
  auto add = [](std::vector<std::string>& to, const std::wstring& name) {
    to.push_back(JsonRowKey(qv::WideToUtf8(name).c_str()));
  };
  // SPECID ties goods rows to their detail entries even when no custom field asks for it.
  keys.goods.push_back("SPECID");
  if (form.shopAddress)
    for (const wchar_t* name : {L"SELLERPROVINCE", L"SELLERCITY", L"SELLERTOWN", L"SELLERADR", L"CONTACT", L"TELNO"})
      add(keys.order, name);
  const json::value& customFields = form.customFields;
  for (int i = 0; i < customFields.length(); ++i) {
    const std::wstring key = ItemText(customFields.get_item(i), "key_name");
    if (key.find(kGoodsDetailMarker) != std::wstring::npos) {
      if (key.size() > kGoodsPrefixLength) add(keys.goods, key.substr(kGoodsPrefixLength));
      continue;
    }
    if (key.size() <= kDataPrefix.size()) continue;
    // A numbered or batch field reads nothing of the row; keeping its name costs nothing.
    const std::wstring field = key.substr(kDataPrefix.size());
    add(keys.order, field);
    if (form.simpleList && field.find(L"simple_goods_detail_list") != std::wstring::npos)
      for (int j = 0; form.simpleFields.is_array() && j < form.simpleFields.length(); ++j) {
        const json::value f = form.simpleFields.get_item(j);
        add(keys.goods, f.is_string() ? f.get_chars() : std::wstring());
      }
  }
  return keys;
}

json::value ComposeDocument(const DocumentForm& form, int tradeId, int n, const std::string* storedPrintData,
                            const json::value& order, const std::vector<json::value>& lines) {
  const DocumentTemplate& tpl = form.tpl;
  const json::value& customFields = form.customFields;
  json::value standard = storedPrintData ? ParseObject(*storedPrintData) : json::value();
  if (form.shopAddress) UseShopAddress(standard, order);
  if (!standard.is_map()) standard = json::value::make_map();
  standard.set_item(form.pdd ? "templateUrl" : "templateURL", json::value(tpl.stdUrl));

  json::value values = json::value::make_map();
  std::map<int, json::value> details;
  for (int i = 0; i < customFields.length(); ++i) {
    const std::wstring key = ItemText(customFields.get_item(i), "key_name");
    if (key.find(kGoodsDetailMarker) == std::wstring::npos) {
      // A name no longer than its prefix names no field.
      if (key.size() <= kDataPrefix.size()) continue;
      const std::wstring field = key.substr(kDataPrefix.size());
      // The names are matched as parts of the field and the first match wins, so "my_order_seq"
      // also gets n. The full field name stays the key of the value.
      if (field.find(L"order_seq") != std::wstring::npos)
        values.set_item(field, json::value(n));
      else if (field.find(L"batch_no") != std::wstring::npos)
        values.set_item(field, json::value(qv::Utf8ToWide(form.taskId)));
      else if (form.simpleList && field.find(L"simple_goods_detail_list") != std::wstring::npos)
        values.set_item(field, json::value(SimpleGoodsList(form.simpleFields, lines, tpl)));
      else
        values.set_item(field, json::value(RowText(order, field)));
      continue;
    }
    if (key.size() <= kGoodsPrefixLength) continue;
    const std::wstring field = key.substr(kGoodsPrefixLength);
    // Numbering starts over for each custom field, so a seq field counts the goods rows 1, 2, 3
    // whatever other fields the template has.
    int seq = 0;
    for (const json::value& line : lines) {
      // Keyed by SPECID so that the fields handled in successive turns of the outer loop gather in
      // the same entry.
      json::value& entry = details[RowInt(line, "SPECID")];
      if (!entry.is_map()) entry = json::value::make_map();
      if (field.find(L"seq") != std::wstring::npos)
        entry.set_item(field, json::value(++seq));
      else
        entry.set_item(field, json::value(RowText(line, field)));
    }
  }
  if (!details.empty()) {
    json::value detail = json::value::make_array();
    // Follows the goods rows, not the map: for SPECIDs 7 and 3 the map is sorted 3, 7 but the
    // array keeps 7, 3 and with it the chosen sort order.
    for (const json::value& line : lines) detail.append(details[RowInt(line, "SPECID")]);
    json::value goodsValue = json::value::make_map();
    goodsValue.set_item("detail", detail);
    values.set_item("goods", goodsValue);
  }
  json::value custom = json::value::make_map();
  // The test is on the template's fields, not on the values found: a list without one usable name
  // still gives an empty map. With no fields at all, the Pinduoduo form gets a map with an empty
  // userdata and the other form the text "{}".
  if (customFields.length() > 0) {
    custom.set_item("data", values);
  } else if (form.pdd) {
    json::value empty = json::value::make_map();
    empty.set_item("userdata", json::value(L""));
    custom.set_item("data", empty);
  } else {
    custom.set_item("data", json::value(L"{}"));
  }
  custom.set_item("templateURL", json::value(tpl.customUrl));

  json::value contents = json::value::make_array();
  contents.append(standard);
  contents.append(custom);
  json::value document = json::value::make_map();
  // Trade 1024 is written as the text "1024" in the Pinduoduo form and as the number 1024
  // otherwise.
  document.set_item("documentID", form.pdd ? json::value(std::to_wstring(tradeId)) : json::value(tradeId));
  document.set_item("contents", contents);
  return document;
}

}  // namespace PrintComponent
