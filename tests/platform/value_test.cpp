/*
 * Exercises json::value, a value whose type is decided at run time: undefined, null, bool, int,
 * float, string, date, array or map. The tests carry values to text and back, read them with typed
 * defaults, change arrays and maps in place, compare them and parse JSON. Unusable input gives an
 * undefined value, the caller's default or a false flag, and the tests check for those results.
 * Many expectations compare the printed JSON, so they rely on maps printing their members in
 * insertion order.
 */
#include "platform/htmlayout/value.h"

#include <gtest/gtest.h>

#include <string>

using json::value;

namespace {

// For texts that must parse. A failure is recorded and the test goes on with whatever the parser
// returned, so malformed texts are tested without this helper. The flag starts false, so a parser
// that never set it would fail too.
value Json(const char* text) {
  bool ok = false;
  value v = value::parse_json(text, &ok);
  EXPECT_TRUE(ok) << text;
  return v;
}

// One value with its expected type and its two text forms: simple is what to_string gives by
// default, literal is the JSON form.
struct ConversionCase {
  const char* name;
  value v;
  json::value_type type;
  const wchar_t* simple;
  const wchar_t* literal;
  // Whether the text forms read back as an equal value of the same type.
  bool simpleRoundTrip;
  bool literalRoundTrip;
};

TEST(Value, ConversionTable) {
  // "b" is added before "a", so a map that sorted its keys would print a different text.
  value map = value::make_map();
  map.set_item("b", 1);
  map.set_item("a", L"x");
  value arr = value::make_array();
  arr.append(3);
  arr.append(5);
  json::date_time dt;
  dt.year = 2024, dt.month = 3, dt.day = 5, dt.hour = 6, dt.minute = 7, dt.second = 8;
  const ConversionCase cases[] = {
      {"undefined", value(), json::T_UNDEFINED, L"", L"undefined", true, true},
      {"null", value::null(), json::T_NULL, L"null", L"null", true, true},
      {"true", value(true), json::T_BOOL, L"true", L"true", true, true},
      {"false", value(false), json::T_BOOL, L"false", L"false", true, true},
      {"int", value(-42), json::T_INT, L"-42", L"-42", true, true},
      {"int64", value(9007199254740993LL), json::T_INT, L"9007199254740993", L"9007199254740993", true, true},
      {"float", value(2.5), json::T_FLOAT, L"2.5", L"2.5", true, true},
      {"whole float", value(3.0), json::T_FLOAT, L"3.0", L"3.0", true, true},
      {"small float", value(1e-7), json::T_FLOAT, L"1e-07", L"1e-07", true, true},
      {"string", value(L"订单 \"A\""), json::T_STRING, L"订单 \"A\"", L"\"订单 \\\"A\\\"\"", true, true},
      {"numeric string", value(L"12"), json::T_STRING, L"12", L"\"12\"", false, true},
      {"date", value::date(2024, 3, 5), json::T_DATE, L"2024-03-05", L"\"2024-03-05\"", true, false},
      {"datetime", value::date(dt), json::T_DATE, L"2024-03-05 06:07:08", L"\"2024-03-05 06:07:08\"", true,
       false},
      {"array", arr, json::T_ARRAY, L"[3,5]", L"[3,5]", true, true},
      {"map", map, json::T_MAP, L"{\"b\":1,\"a\":\"x\"}", L"{\"b\":1,\"a\":\"x\"}", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.v.type(), c.type);
    EXPECT_EQ(c.v.to_string(), c.simple);
    EXPECT_EQ(c.v.to_string(json::CVT_JSON_LITERAL), c.literal);
    value fromSimple = value::from_string(c.simple, json::CVT_SIMPLE);
    // Each text is read in the mode that wrote it. The simple mode guesses the type from the text,
    // which is why the string "12" comes back as an int, while the quotes of its literal keep it a
    // string.
    value fromLiteral = value::from_string(c.literal, json::CVT_JSON_LITERAL);
    if (c.simpleRoundTrip) {
      // Arrays and maps print their JSON literal; read them back as JSON.
      value back = (c.type == json::T_ARRAY || c.type == json::T_MAP)
                       ? value::from_string(c.simple, json::CVT_JSON_LITERAL)
                       : fromSimple;
      EXPECT_EQ(back.type(), c.type);
      EXPECT_TRUE(back == c.v);
    }
    // The false case is taken by the two dates, whose literal is a quoted string like any other.
    if (c.literalRoundTrip) {
      EXPECT_EQ(fromLiteral.type(), c.type);
      EXPECT_TRUE(fromLiteral == c.v);
    } else {
      // JSON has no date: it comes back as its text.
      EXPECT_EQ(fromLiteral.type(), json::T_STRING);
      EXPECT_EQ(fromLiteral.get_chars(), c.simple);
    }
    // A string value prints its characters unchanged by default, so the right side is simply the
    // expected literal in UTF-8.
    EXPECT_EQ(c.v.to_utf8(json::CVT_JSON_LITERAL), value(c.literal).to_utf8());
  }
}

// The whole text has to fit a type, otherwise it stays a string: neither trailing letters nor a
// leading blank are skipped.
TEST(Value, SimpleTextReadsTypedValues) {
  EXPECT_TRUE(value::from_string(L"").is_undefined());
  EXPECT_EQ(value::from_string(L"-5").get(0), -5);
  EXPECT_DOUBLE_EQ(value::from_string(L"3.9").get(0.0), 3.9);
  EXPECT_TRUE(value::from_string(L"12abc").is_string());
  EXPECT_TRUE(value::from_string(L" 1").is_string());
  // Twenty nines exceed a 64-bit integer, so the number is kept as a float and not cut off.
  EXPECT_TRUE(value::from_string(L"99999999999999999999").is_float());
  EXPECT_TRUE(value::from_string(L"2024-02-30").is_string());  // no such day
  // A time alone is also a date value, and it prints without inventing a day.
  value t = value::from_string(L"06:07");
  EXPECT_TRUE(t.is_date());
  EXPECT_EQ(t.to_string(), L"06:07");
  EXPECT_EQ(value::from_string(L"2024-03-05T06:07:08").to_string(), L"2024-03-05 06:07:08");
}

// The type of the default chooses what is read. Nothing is converted, so any other stored type
// returns the default, even where a conversion would lose nothing, as with 2.0 read as an int.
TEST(Value, TypedReadsFallBackToTheDefault) {
  EXPECT_EQ(value(7).get(-1), 7);
  EXPECT_EQ(value(L"7").get(-1), -1);
  EXPECT_EQ(value(2.0).get(-1), -1);
  EXPECT_EQ(value(5000000000LL).get(-1), -1);  // beyond 32 bits
  EXPECT_EQ(value(5000000000LL).get(-1LL), 5000000000LL);
  EXPECT_TRUE(value(true).get(false));
  // Both answers are just the default handed back: an int is not taken as a bool.
  EXPECT_TRUE(value(1).get(true));
  EXPECT_FALSE(value(1).get(false));
  EXPECT_DOUBLE_EQ(value(1).get(0.5), 0.5);
  EXPECT_EQ(value(1).get(L"dflt"), L"dflt");
  EXPECT_EQ(value(L"abc").get(L"dflt"), L"abc");
  EXPECT_EQ(value(1).get_chars(), L"");
  // The casts choose the constructors for text; a null pointer gives undefined and not an empty
  // string.
  EXPECT_TRUE(value(static_cast<const wchar_t*>(nullptr)).is_undefined());
  EXPECT_TRUE(value(static_cast<const char*>(nullptr)).is_undefined());
  EXPECT_EQ(value("\xe8\xae\xa2\xe5\x8d\x95").get_chars(), L"订单");  // UTF-8 narrow text
}

TEST(Value, MapKeepsInsertionOrder) {
  // An undefined value turns into a map when its first member is set by key.
  value m;
  m.set_item("ZETA", 1);
  m.set_item("ALPHA", 2);
  m.set_item(L"MID", 3);
  m.set_item("ALPHA", 20);  // replaced in place
  ASSERT_EQ(m.length(), 3);
  EXPECT_EQ(m.key(0).get_chars(), L"ZETA");
  EXPECT_EQ(m.key(1).get_chars(), L"ALPHA");
  EXPECT_EQ(m.key(2).get_chars(), L"MID");
  EXPECT_EQ(m.get_item(1).get(0), 20);
  EXPECT_EQ(m.get_item("MID").get(0), 3);
  // In place, as stored: the same members, nothing past the end or before the start.
  ASSERT_NE(m.key_at(1), nullptr);
  EXPECT_EQ(m.key_at(1)->get_chars(), L"ALPHA");
  EXPECT_EQ(m.item_at(1)->get(0), 20);
  // Compares addresses: both calls point at the stored member itself, not at copies of it.
  EXPECT_EQ(m.item_at(1), m.find_item(value("ALPHA")));
  EXPECT_EQ(m.item_at(3), nullptr);
  EXPECT_EQ(m.key_at(-1), nullptr);
  EXPECT_EQ(m.get_item(std::wstring(L"ZETA")).get(0), 1);
  EXPECT_TRUE(m.get_item("alpha").is_undefined());  // keys are exact
  // An int wrapped in a value is looked up as a key, which this map lacks, while the plain index 1
  // above gave the second member.
  EXPECT_TRUE(m.get_item(value(1)).is_undefined());
  // This form leaves out the braces, so the members can be placed inside another text.
  EXPECT_EQ(m.to_utf8(json::CVT_JSON_MAP), "\"ZETA\":1,\"ALPHA\":20,\"MID\":3");
  EXPECT_TRUE(m.remove_item("ALPHA"));
  EXPECT_FALSE(m.remove_item("ALPHA"));
  EXPECT_EQ(m.to_utf8(json::CVT_JSON_LITERAL), "{\"ZETA\":1,\"MID\":3}");
  // Non-string keys are distinct from their text.
  m.set_item(value(1), L"one");
  // The int 1 and the text "1" are two members side by side, and neither replaces the other.
  m.set_item(value(L"1"), L"text one");
  EXPECT_EQ(m.get_item(value(1)).get_chars(), L"one");
  EXPECT_EQ(m.get_item("1").get_chars(), L"text one");
  // Parsed maps keep the text's order, and a repeated key keeps its first place.
  value p = Json(R"({"c":1,"a":2,"b":3,"a":4})");
  EXPECT_EQ(p.to_utf8(json::CVT_JSON_LITERAL), R"({"c":1,"a":4,"b":3})");
}

TEST(Value, NestedArraysAndMapsCopyDeeply) {
  value v = Json(R"({"rows":[{"ID":1,"TAGS":[1,[2,3]]},{"ID":2,"TAGS":[]}],"total":{"sum":12.5}})");
  ASSERT_TRUE(v.is_map());
  value rows = v.get_item("rows");
  ASSERT_TRUE(rows.is_array());
  EXPECT_EQ(rows.length(), 2);
  EXPECT_EQ(rows.get_item(0).get_item("TAGS").get_item(1).get_item(1).get(0), 3);
  EXPECT_DOUBLE_EQ(v.get_item("total").get_item("sum").get(0.0), 12.5);

  value copy = v;
  // get_item on the found member only reads, so it must not change either value.
  copy.find_item(value("rows"))->get_item(0);  // reading leaves both alone
  value* r = copy.find_item(value("rows"));
  ASSERT_NE(r, nullptr);
  // Writes through a pointer into the copy. If the copy still shared its rows with v, the original
  // would change as well, which the next checks rule out.
  r->set_item(0, value(L"changed"));
  EXPECT_TRUE(v.get_item("rows").get_item(0).is_map());
  EXPECT_FALSE(copy == v);
  EXPECT_EQ(v.to_utf8(json::CVT_JSON_LITERAL),
            R"({"rows":[{"ID":1,"TAGS":[1,[2,3]]},{"ID":2,"TAGS":[]}],"total":{"sum":12.5}})");

  // Assigning a member of a value to the value itself.
  value self = v;
  // The source lives inside the value being overwritten, so the assignment must secure it before
  // releasing the old content.
  self = *self.find_item(value("total"));
  EXPECT_EQ(self.to_utf8(json::CVT_JSON_LITERAL), R"({"sum":12.5})");
  value moved = v;
  // The same hazard when moving: the rows must survive the release of the map that held them.
  moved = std::move(*moved.find_item(value("rows")));
  EXPECT_EQ(moved.length(), 2);
}

TEST(Value, ArrayItemsAndGrowth) {
  value a;
  // Setting an index makes an undefined value an array and fills the places before it: index 2
  // gives length 3 with two undefined items.
  a.set_item(2, value(L"c"));
  ASSERT_TRUE(a.is_array());
  EXPECT_EQ(a.length(), 3);
  EXPECT_TRUE(a.get_item(0).is_undefined());
  EXPECT_EQ(a.to_string(json::CVT_JSON_LITERAL), L"[undefined,undefined,\"c\"]");
  // A negative index is ignored on writing and gives undefined on reading; neither counts from the
  // end.
  a.set_item(-1, value(1));
  EXPECT_EQ(a.length(), 3);
  EXPECT_TRUE(a.get_item(7).is_undefined());
  EXPECT_TRUE(a.get_item(-1).is_undefined());
  // On an array an int wrapped in a value is a position, whereas on a map it is a key.
  EXPECT_EQ(a.get_item(value(2)).get_chars(), L"c");
  EXPECT_EQ(a.item_at(2)->get_chars(), L"c");
  EXPECT_EQ(a.key_at(2), nullptr);  // an array has no keys
  EXPECT_EQ(value(7).item_at(0), nullptr);
  // Items without the brackets, as query texts use them.
  value ids = Json("[3,5]");
  // On an array the map form drops the brackets, just as it drops the braces of a map.
  EXPECT_EQ(ids.to_string(json::CVT_JSON_MAP), L"3,5");
  value scalar(7);
  scalar.append(value(1));  // not an array: unchanged
  EXPECT_EQ(scalar.get(0), 7);
  EXPECT_EQ(scalar.length(), 0);
}

struct CompareCase {
  value a, b;
  bool equal;
};

TEST(Value, Comparison) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; converted, it would become
  // 9007199254740992 and wrongly compare equal. Maps are equal whatever the order of their
  // members, while arrays must agree place by place.
  const CompareCase cases[] = {
      {value(1), value(1.0), true},
      {value(1), value(1.5), false},
      {value(-3.0), value(-3), true},
      {value(9007199254740993LL), value(9007199254740992.0), false},  // no rounding of the int
      {value(1), value(true), false},
      {value(1), value(L"1"), false},
      {value(), value::null(), false},
      {value(), value(), true},
      {value::null(), value::null(), true},
      {value(L"a"), value(L"a"), true},
      {value(L"a"), value(L"A"), false},
      {Json(R"({"a":1,"b":[1,2]})"), Json(R"({"b":[1,2.0],"a":1.0})"), true},
      {Json(R"({"a":1})"), Json(R"({"a":1,"b":2})"), false},
      {Json("[1,2]"), Json("[2,1]"), false},
      {value::date(2024, 3, 5), value::date(2024, 3, 5), true},
      {value::date(2024, 3, 5), value(L"2024-03-05"), false},
      {value(0.0), value(-0.0), true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << i;
    // Tried in both directions, because the int may stand on either side of the float.
    EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal) << i;
    EXPECT_EQ(cases[i].a != cases[i].b, !cases[i].equal) << i;
  }
}

TEST(Value, JsonTextWithEscapesAndNonAscii) {
  value v = Json(R"({"名称":"订单\n\"甲\"\t\\ \/ \u4e2d\u6587 \ud83d\ude00 \u00e9","x":"\u0001"})");
  EXPECT_EQ(v.key(0).get_chars(), L"名称");
  EXPECT_EQ(v.get_item(L"名称").get_chars(), L"订单\n\"甲\"\t\\ / 中文 \U0001F600 é");
  EXPECT_EQ(v.get_item("x").get_chars(), std::wstring(1, L'\x01'));
  // Printed back: non-ASCII stays as it is, control characters are escaped.
  EXPECT_EQ(v.to_utf8(json::CVT_JSON_LITERAL),
            "{\"名称\":\"订单\\n\\\"甲\\\"\\t\\\\ / 中文 \xf0\x9f\x98\x80 é\",\"x\":\"\\u0001\"}");
  value again = value::parse_json(v.to_utf8(json::CVT_JSON_LITERAL));
  // The printed text differs from the first one, for example \/ is now a plain slash, yet it must
  // parse to an equal value.
  EXPECT_TRUE(again == v);
  // Lone surrogates become the replacement character.
  EXPECT_EQ(Json(R"("\ud800x")").get_chars(), L"\uFFFDx");
  EXPECT_EQ(Json(R"("\udc00")").get_chars(), L"\uFFFD");
  // Numbers: integers stay integers, others are floats.
  value n = Json("[0,-0,12,-7.5,1e3,1E-2,9223372036854775807,9223372036854775808,1e999]");
  EXPECT_TRUE(n.get_item(0).is_int());
  EXPECT_TRUE(n.get_item(3).is_float());
  // 1e3 is whole, but writing an exponent makes it a float.
  EXPECT_TRUE(n.get_item(4).is_float());
  EXPECT_EQ(n.get_item(6).get(0LL), 9223372036854775807LL);
  // One more than the largest 64-bit integer falls back to a float instead of wrapping.
  EXPECT_TRUE(n.get_item(7).is_float());
  EXPECT_TRUE(n.get_item(8).is_float());
  // 1e999 overflows to infinity, which JSON cannot express, so it prints as null.
  EXPECT_EQ(n.get_item(8).to_string(json::CVT_JSON_LITERAL), L"null");
  // Whitespace around tokens.
  EXPECT_EQ(Json(" \r\n\t{ \"a\" : [ 1 , 2 ] } \n").to_utf8(json::CVT_JSON_LITERAL), "{\"a\":[1,2]}");
}

TEST(Value, MalformedJsonGivesUndefined) {
  const char* bad[] = {"",           "{",           "[1,2",  "{\"a\" 1}", "{a:1}",    "[1,]",    "01",
                       "1.",         ".5",          "\"abc", "\"\\x\"",   "\"a\nb\"", "tru",     "[1] [2]",
                       "{\"a\":1,}", "\"\\u12G4\"", "-",     "+1",        "NaN",      "'single'"};
  for (const char* text : bad) {
    // Starts true, so the parser has to clear the flag itself; leaving it untouched would fail the
    // test.
    bool ok = true;
    value v = value::parse_json(text, &ok);
    EXPECT_FALSE(ok) << text;
    EXPECT_TRUE(v.is_undefined()) << text;
  }
  // Deep nesting is refused instead of exhausting the stack.
  std::string deep(100000, '[');
  bool ok = true;
  EXPECT_TRUE(value::parse_json(deep, &ok).is_undefined());
  EXPECT_FALSE(ok);
  // Nesting 200 deep must still be accepted, so the limit may not be set below that.
  std::string fine = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(value::parse_json(fine, &ok).is_array());
  EXPECT_TRUE(ok);
}

TEST(Value, MapMembersText) {
  bool ok = false;
  value m = value::from_string(L"\"a\":1, \"b\":\"x\"", json::CVT_JSON_MAP, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m.to_string(json::CVT_JSON_LITERAL), L"{\"a\":1,\"b\":\"x\"}");
  // In this mode an empty text is a valid map without members, whereas parse_json refuses it and
  // the simple mode reads it as undefined.
  EXPECT_TRUE(value::from_string(L"", json::CVT_JSON_MAP, &ok).is_map());
  EXPECT_TRUE(ok);
  EXPECT_TRUE(value::from_string(L"\"a\":", json::CVT_JSON_MAP, &ok).is_undefined());
  EXPECT_FALSE(ok);
}

TEST(Value, Dates) {
  json::date_time dt;
  dt.year = 2024, dt.month = 2, dt.day = 29, dt.hour = 23, dt.minute = 59, dt.second = 58, dt.millisecond = 7;
  value d = value::date(dt);
  ASSERT_TRUE(d.is_date());
  json::date_time back;
  ASSERT_TRUE(d.get_date(back));
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.hour, 23);
  EXPECT_EQ(back.minute, 59);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(back.millisecond, 7);
  // Ticks are 100-ns steps from 1601-01-01 (as FILETIME counts).
  EXPECT_EQ(value::date(1601, 1, 1).get_date_ticks(), 0);
  // From 1601 to 1970 there are 134774 days of 864000000000 ticks each.
  EXPECT_EQ(value::date(1970, 1, 1).get_date_ticks(), 116444736000000000LL);
  EXPECT_EQ(value::date(1970, 1, 2).get_date_ticks() - value::date(1970, 1, 1).get_date_ticks(),
            864000000000LL);
  // The ticks still include 23:59:58, but the flag marks only the date as present, so only the
  // date is printed.
  value viaTicks = value::date_from_ticks(d.get_date_ticks(), json::DT_HAS_DATE);
  EXPECT_EQ(viaTicks.to_string(), L"2024-02-29");
  EXPECT_TRUE(value::date(2023, 2, 29).is_undefined());
  EXPECT_TRUE(value::date(2024, 13, 1).is_undefined());
  EXPECT_TRUE(value::date(0, 0, 0).is_undefined());
  EXPECT_FALSE(value(1).get_date(back));
  // Zero is also the count for 1601-01-01, so it does not tell a missing date from that day;
  // get_date's result does.
  EXPECT_EQ(value(1).get_date_ticks(), 0);
}

}  // namespace
