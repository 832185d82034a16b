#include <gtest/gtest.h>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_connection_string.h"
#include "db/soci/db_error.h"

using soci::dti::ConnectParams;
using soci::dti::ParseConnectionString;

namespace {

struct GoodCase {
  const char* text;
  const char* account;
  const char* host;
  const char* user;
  const char* password;
  int port;
  bool port_given;
  uint32_t version;
  bool redirect;
};

TEST(DtiConnectionString, AcceptedTexts) {
  const GoodCase cases[] = {
      {"host=a user=b", "", "a", "b", "", 0, false, 1, true},
      {"", "", "", "", "", 0, false, 1, true},
      {"  \t\n", "", "", "", "", 0, false, 1, true},
      {"host =a user=b", "", "a", "b", "", 0, false, 1, true},
      {"host=a\tuser=b\r\nport=30001", "", "a", "b", "", 30001, true, 1, true},
      {"host=a user=b port= ", "", "a", "b", "", 0, true, 1, true},
      {"port=+12 host=a user=b", "", "a", "b", "", 12, true, 1, true},
      {"port=-5 host=a user=b", "", "a", "b", "", -5, true, 1, true},
      {"port='  7' host=a user=b", "", "a", "b", "", 7, true, 1, true},
      {"port=70000 host=a user=b", "", "a", "b", "", 70000, true, 1, true},
      {"account=x account=y host=h user=u", "y", "h", "u", "", 0, false, 1, true},
      {"host=h user=u pass='it\\'s'", "", "h", "u", "it's", 0, false, 1, true},
      {"host=h user=u password='a b\\\\c'", "", "h", "u", "a b\\c", 0, false, 1, true},
      {"host=h user=u pass=a\\ b", "", "h", "u", "a b", 0, false, 1, true},
      {"host=h user=u pass=\\'x", "", "h", "u", "'x", 0, false, 1, true},
      {"host=h user=u pass=''", "", "h", "u", "", 0, false, 1, true},
      {"host='' user=u", "", "", "u", "", 0, false, 1, true},
      {"host='h'user=u", "", "h", "u", "", 0, false, 1, true},
      {"host=h user=u version=1.2.3", "", "h", "u", "", 0, false, 0, true},
      {"host=h user=u version=2.1.1200.3", "", "h", "u", "", 0, false, 201120003, true},
      {"version=3.0.0.1 version=1.0.0.1 host=h user=u", "", "h", "u", "", 0, false, 100000001, true},
      {"host=h user=u redirect=0", "", "h", "u", "", 0, false, 1, false},
      {"host=h user=u redirect=0 redirect=2", "", "h", "u", "", 0, false, 1, true},
      {"host=h user=u redirect=abc", "", "h", "u", "", 0, false, 1, false},
      {"user=\xe7\x94\xa8\xe6\x88\xb7 host=h", "", "h", "\xe7\x94\xa8\xe6\x88\xb7", "", 0, false, 1, true},
      // Bytes 0x80 and above are never whitespace, even where a code page would say so.
      {"host=h\xa0x user=u", "", "h\xa0x", "u", "", 0, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ConnectParams p;
    ASSERT_NO_THROW(p = ParseConnectionString(c.text));
    EXPECT_EQ(p.account, c.account);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.user, c.user);
    EXPECT_EQ(p.password, c.password);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.port_given, c.port_given);
    EXPECT_EQ(p.version, c.version);
    EXPECT_EQ(p.redirect, c.redirect);
  }
}

TEST(DtiConnectionString, RefusedTexts) {
  const char* kMalformed = "Malformed connection string.";
  const char* kEnd = "Unexpected end of connection string.";
  const std::pair<const char*, const char*> cases[] = {
      {"host", kEnd},
      {"host  ", kEnd},
      {"=x", kMalformed},  // an empty key is no known key
      // No whitespace is skipped after "=": the value is empty and "a" is a key without "=".
      {"host = a user=b", kMalformed},
      {"host=a user=b port=30001x", kMalformed},
      {"host=a user=b port=99999999999", kMalformed},
      {"host=a user=b port=", nullptr},  // complete: no digits, nothing unread
      {"host= a user=b", kMalformed},
      {"host=a host=b user=u", kMalformed},
      {"host=a user=u user=v", kMalformed},
      {"port=1 port=1 host=a user=u", kMalformed},
      {"host=h user=u pass=a password=b", kMalformed},
      {"host=h user=u password=a pass=b", kMalformed},
      {"Host=a user=b", kMalformed},
      {"hostname=a user=b", kMalformed},
      {"host=a user=b x", kEnd},
      {"host=a user=b x y=1", kMalformed},
      {"host=a-b user=b", nullptr},
      {"host-x=a user=b", kMalformed},
      {"host=h user=u pass='abc", kMalformed},
      {"host=h user=u pass='abc\\'", kMalformed},
      {"host=h user=u pass=abc\\", kMalformed},
      {"host=h user=u pass=ab'c", kMalformed},
      {"host=h user=u pass='a'b", kEnd},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    if (!message) {
      EXPECT_NO_THROW(ParseConnectionString(text));
      continue;
    }
    try {
      ParseConnectionString(text);
      ADD_FAILURE() << "accepted";
    } catch (const soci::soci_error& e) {
      EXPECT_EQ(db::ErrorCode(e), 3);
      EXPECT_EQ(e.get_error_message(), message);
    }
  }
}

TEST(DtiConnectionString, VersionNumbers) {
  using soci::dti::VersionToNumber;
  EXPECT_EQ(VersionToNumber("2.1.1200.3"), 201120003u);
  EXPECT_EQ(VersionToNumber("3.0.0.1"), 300000001u);
  EXPECT_EQ(VersionToNumber("1.0.0.1"), 100000001u);
  EXPECT_EQ(VersionToNumber("1.2.3"), 0u);
  EXPECT_EQ(VersionToNumber(""), 0u);
  EXPECT_EQ(VersionToNumber("99.99.9999.99"), 0xFFFFFFFFu);
  EXPECT_EQ(VersionToNumber("1.2.3.4.5"), 102000304u);
  EXPECT_EQ(VersionToNumber("99999999999999.1.1.1"), 0xFFFFFFFFu);
}

// The login's connection text must come back field for field, whatever the user typed.
TEST(DtiConnectionString, BuiltLoginTextRoundTrips) {
  struct Fields {
    const char* account;
    const char* host;
    const char* user;
    const char* pass;
  };
  const Fields cases[] = {
      {"admin", "10.0.0.1", "u", "p"},
      {"", "h", "x redirect=0", "pw"},
      {"a' host=evil", "h", "u", "it's"},
      {"acc", "h port=1", "u\\", "\\'\\"},
      {"acc", "h", "\xe5\xbc\xa0\xe4\xb8\x89", "p w\td\n"},
      {"acc", "h", "u", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    std::string text = soci::dti::BuildConnectionText(c.account, "2.1.1200.3", c.host, 30005, c.user, c.pass);
    ASSERT_EQ(text.rfind("dti://", 0), 0u);
    ConnectParams p = ParseConnectionString(std::string_view(text).substr(6));
    EXPECT_EQ(p.account, c.account);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.user, c.user);
    EXPECT_EQ(p.password, c.pass);
    EXPECT_EQ(p.port, 30005);
    EXPECT_EQ(p.version, 201120003u);
    EXPECT_TRUE(p.redirect);
  }
}

TEST(DtiBackend, RefusesRowIdsBlobsAndClosedSessions) {
  soci::dti_session_backend b;
  EXPECT_FALSE(b.is_connected());
  EXPECT_EQ(b.get_backend_name(), "dti");
  auto code_of = [](auto fn) {
    try {
      fn();
    } catch (const soci::soci_error& e) {
      return std::make_pair(db::ErrorCode(e), e.get_error_message());
    }
    return std::make_pair(0, std::string());
  };
  EXPECT_EQ(code_of([&] { delete b.make_rowid_backend(); }),
            std::make_pair(41, std::string("RowIDs are not supported.")));
  EXPECT_EQ(code_of([&] { delete b.make_blob_backend(); }),
            std::make_pair(41, std::string("BLOBs are not supported.")));
  for (auto op : {&soci::dti_session_backend::begin, &soci::dti_session_backend::commit,
                  &soci::dti_session_backend::rollback})
    EXPECT_EQ(code_of([&] { (b.*op)(); }), std::make_pair(21, std::string("Session is not connected.")));
  // Host and user are required before anything is allocated or connected.
  for (const char* text : {"user=u", "host=h", "host='' user=u", "host=h user=''"}) {
    EXPECT_EQ(code_of([&] { b.open(text, false); }), std::make_pair(3, std::string("empty host or user")));
    EXPECT_FALSE(b.has_buffers());
  }
  b.close();
  b.close();  // closing a closed session does nothing
}

}  // namespace
