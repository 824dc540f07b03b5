// Feedback tickets through the real dispatcher against the stand-in server over loopback:
// a ticket with one screenshot, a reply, the support's answer and the seen mark; the
// checks that send nothing; the client details; the error table and the caps.
#include "app/feedback/feedback_commands.h"
#include "app/version.h"
#include "core/codec/codec.h"
#include "tests/bridge/cloud_support.h"

namespace orv::test {
namespace {

// Most significant byte first, as PNG and the zlib checksum want it: 1600 is 0x640 and becomes 00
// 00 06 40.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The CRC-32 that PNG uses, worked out bit by bit without a table. Starting from all ones and
// inverting at the end are both part of the definition, and a reader that checks the sum rejects
// the chunk without them.
std::uint32_t crc32_of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // The subtraction makes a mask from the lowest bit: 0 stays 0, while 1 wraps round to all ones
    // and lets the polynomial through. So a crc of 1 becomes 0xEDB88320, and a crc of 2 becomes 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The length counts the data alone, but the checksum covers the type as well. An empty chunk such
// as IEND therefore has length 0 and still a checksum over its four letters.
std::string chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32_of(type + data));
}

// zlib data in stored (uncompressed) blocks.
std::string stored_zlib(const std::string& raw) {
  std::string out("\x78\x01", 2);
  // The two running sums of Adler-32, the checksum that closes zlib data. The first starts at 1,
  // so for the single byte "x" (120) both end at 121.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes, since its length has 16 bits. The test for 0 lets
  // empty input through once, so that it still gets the final block a valid stream needs. A 1600
  // by 533 picture has 533 rows of 1601 bytes, 853333 in all, and takes 14 blocks.
  for (std::size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    // The lowest bit marks the final block and the two bits above it, left at 0, mean stored. The
    // rest of the byte is padding, so the length that follows starts on a whole byte.
    out += static_cast<char>(last ? 1 : 0);
    // Length and then its complement, low byte first, unlike the big-endian numbers elsewhere in a
    // PNG. A length of 10 gives 0A 00 F5 FF.
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out += raw.substr(at, n);
  }
  return out + be32((b << 16) | a);
}

// A grey PNG of the given size, as the panel's capture would send it.
std::string png(std::uint32_t width, std::uint32_t height) {
  std::string raw;
  // Each row starts with a filter byte, 0 for none, before its grey pixels. A 16 by 16 picture
  // thus has 272 raw bytes, not 256.
  for (std::uint32_t y = 0; y < height; ++y) raw += '\0' + std::string(width, '\x80');
  // The last five bytes are bit depth 8, colour type 0 for grey, and zeros for compression, filter
  // and interlace. The length is given because the literal holds NULs, at which a plain conversion
  // to a string would stop.
  std::string ihdr = be32(width) + be32(height) + std::string("\x08\x00\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", stored_zlib(raw)) + chunk("IEND", "");
}


// The platform and system are wrong for the program under test on purpose, so a test can see them
// replaced. The line break and the markup in the message are there to show that the text comes
// through unaltered.
Json new_ticket(const Json& screenshots) {
  return {{"type", "bug"}, {"title", "Yazdırmada son sütun kesiliyor"},
          {"message", "Satır bir\nSatır iki <img src=x onerror=alert(1)>"}, {"screenshots", screenshots},
          {"user_agent", "Mozilla/5.0"}, {"platform", "web"}, {"os", "windows"}};
}

TEST(Feedback, ATicketWithOneScreenshotIsAnsweredRepliedToAndSeen) {
  SignedIn a;
  EXPECT_EQ(a.command("feedback_list").json, "[]");
  // 1600 pixels is a width the server takes; the limits test below uses 1601 to be refused.
  const std::string shot = png(1600, 533);
  Answer created = a.command("feedback_create", {{"input", new_ticket({{{"data_b64", base64(shot)}, {"width", 1600}, {"height", 533}}})}});
  // Stops the test here on a failure, because the lines below read the ticket out of this answer.
  ASSERT_EQ(created.kind, Answer::Resolved) << created.json;
  Json ticket = Json::parse(created.json);
  const std::string id = ticket["id"];
  EXPECT_EQ(ticket["messages"][0]["body"], "Satır bir\nSatır iki <img src=x onerror=alert(1)>");

  // The client's details replace what the input held; the rest reaches the server as sent.
  Json stored = Json::parse(httplib::Client(a.fake.base()).Get("/_control/feedback")->body)["tickets"][0];
  // Platform and system no longer say web and windows, while the user agent is kept from the
  // input. The engine version has to be there as null, not left out.
  EXPECT_EQ(stored["client"], (Json{{"platform", "desktop"}, {"os", "linux"}, {"app_version", std::string(kAppVersion)},
                                    {"engine_version", nullptr}, {"user_agent", "Mozilla/5.0"}}));

  // The attachment comes back byte for byte.
  const std::string attachment = ticket["messages"][0]["attachments"][0]["id"];
  Answer got = a.command("feedback_attachment", {{"ticketId", id}, {"attachmentId", attachment}});
  // The command answers with a JSON string that holds base64, so it is parsed first and then
  // compared with the encoded picture.
  EXPECT_EQ(Json::parse(got.json).get<std::string>(), base64(shot));

  // The support answers: the ticket turns unread until it is seen.
  httplib::Client(a.fake.base()).Post("/_control/feedback/answer", Json{{"body", "Düzelttik."}}.dump(), "application/json");
  Json list = Json::parse(a.command("feedback_list").json);
  EXPECT_EQ(list[0]["unread"], true);
  EXPECT_EQ(list[0]["status"], "answered");
  // Marking as seen resolves to null and not to the ticket, so the list is fetched again to see
  // the change.
  EXPECT_EQ(a.command("feedback_mark_seen", {{"id", id}}).json, "null");
  EXPECT_EQ(Json::parse(a.command("feedback_list").json)[0]["unread"], false);

  // The reply goes as typed, not trimmed.
  Json replied = Json::parse(a.command("feedback_reply", {{"id", id}, {"message", " Teşekkürler \n"}}).json);
  // The first message, the support's answer and this reply.
  EXPECT_EQ(replied["messages"].size(), 3u);
  EXPECT_EQ(a.fake.requests("/api/v1/feedback/" + id + "/messages").at(0)["body"], R"({"message":" Teşekkürler \n"})");

  // The resolve flag closes the ticket along with the answer. After that a reply is refused, but
  // the ticket can still be read.
  httplib::Client(a.fake.base()).Post("/_control/feedback/answer", Json{{"body", "Kapatıldı"}, {"resolve", true}}.dump(),
                                      "application/json");
  EXPECT_EQ(error_of(a.command("feedback_reply", {{"id", id}, {"message", "Bir şey daha"}})), "FEEDBACK_CLOSED");
  EXPECT_EQ(Json::parse(a.command("feedback_get", {{"id", id}}).json)["status"], "resolved");
}

TEST(Feedback, ScreenshotsPastTheLimitsAreRefusedByTheServer) {
  SignedIn a;
  const std::string ok = base64(png(16, 16));
  // One limit is broken at a time: a width of 1601, a stated width of 17 for a picture of 16,
  // bytes that are not a PNG, and four screenshots, each of them well formed.
  const Json cases[] = {
      Json::array({{{"data_b64", base64(png(1601, 10))}, {"width", 1601}, {"height", 10}}}),
      Json::array({{{"data_b64", ok}, {"width", 17}, {"height", 16}}}),
      Json::array({{{"data_b64", base64("GIF89a and more bytes here")}, {"width", 16}, {"height", 16}}}),
      Json::array({{{"data_b64", ok}, {"width", 16}, {"height", 16}}, {{"data_b64", ok}, {"width", 16}, {"height", 16}},
                   {{"data_b64", ok}, {"width", 16}, {"height", 16}}, {{"data_b64", ok}, {"width", 16}, {"height", 16}}}),
  };
  for (const auto& shots : cases)
    EXPECT_EQ(error_of(a.command("feedback_create", {{"input", new_ticket(shots)}})), "FEEDBACK_ATTACHMENT_INVALID");
  // A refused screenshot takes the whole ticket with it: none is stored without its pictures.
  EXPECT_EQ(Json::parse(a.command("feedback_list").json).size(), 0u);
}

TEST(Feedback, LocalChecksComeFirstAndSendNothing) {
  Account a;  // not signed in
  // An id may have up to 64 characters, and underscores, blanks, dots, slashes and letters such as
  // ş are refused. As no one is signed in, FEEDBACK_NOT_FOUND in place of BRIDGE_AUTH_REQUIRED
  // proves that the check ran before the session was looked at. The 64 hyphens pass the check and
  // so reach the sign-in error.
  struct Case {
    std::string command;
    Json args;
    std::string error;
  } cases[] = {
      {"feedback_get", {{"id", ""}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_get", {{"id", std::string(65, 'a')}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_get", {{"id", "a_b"}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_get", {{"id", "a b"}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_get", {{"id", "ş"}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_reply", {{"id", "../x"}, {"message", "m"}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_mark_seen", {{"id", "a/b"}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_attachment", {{"ticketId", "t-1"}, {"attachmentId", "a.png"}}, "FEEDBACK_NOT_FOUND"},
      {"feedback_create", {{"input", Json::array()}}, "VALIDATION_FAILED"},
      {"feedback_create", {{"input", "text"}}, "VALIDATION_FAILED"},
      {"feedback_create", {{"input", nullptr}}, "VALIDATION_FAILED"},
      // Past the checks, without an account.
      {"feedback_get", {{"id", std::string(64, '-')}}, "BRIDGE_AUTH_REQUIRED"},
      {"feedback_list", {}, "BRIDGE_AUTH_REQUIRED"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(a.command(c.command, c.args)), c.error) << c.command << c.args.dump();
  EXPECT_EQ(a.fake.requests().size(), 0u);
}

TEST(Feedback, ErrorAnswersAndCaps) {
  // The expected text is either the JSON of a resolved command or the code of an error, whichever
  // the row leads to. The pair of attachment rows at the end separates two failures: one byte over
  // the cap is INTERNAL_ERROR, while 5000 of 100000 stated bytes is a broken connection and so
  // BRIDGE_UNREACHABLE.
  struct Case {
    std::string route;
    Json answer;
    std::string command;
    Json args;
    std::string expected;
  } cases[] = {
      {"GET /api/v1/feedback/t-1", {{"status", 404}, {"body", R"({"error_code":"NOT_FOUND"})"}}, "feedback_get", {{"id", "t-1"}}, "FEEDBACK_NOT_FOUND"},
      {"GET /api/v1/feedback/t-1", {{"status", 422}, {"body", R"({"error_code":"FIELD_TOO_LONG"})"}}, "feedback_get", {{"id", "t-1"}}, "INTERNAL_ERROR"},
      {"GET /api/v1/feedback", {{"status", 429}}, "feedback_list", {}, "RATE_LIMITED"},
      {"GET /api/v1/feedback", {{"status", 502}, {"body", "<html>"}, {"content_type", "text/html"}}, "feedback_list", {}, "INTERNAL_ERROR"},
      {"GET /api/v1/feedback", {{"body", "not json"}}, "feedback_list", {}, "INTERNAL_ERROR"},
      {"GET /api/v1/feedback", {{"body", "["}, {"fill_to", feedback::kTicketCap + 1}, {"chunked", true}}, "feedback_list", {}, "INTERNAL_ERROR"},
      {"POST /api/v1/feedback/t-1/seen", {{"status", 200}, {"body", "anything"}}, "feedback_mark_seen", {{"id", "t-1"}}, "null"},
      {"GET /api/v1/feedback/t-1/attachments/a-1", {{"body", ""}}, "feedback_attachment", {{"ticketId", "t-1"}, {"attachmentId", "a-1"}}, R"("")"},
      {"GET /api/v1/feedback/t-1/attachments/a-1", {{"body", "x"}}, "feedback_attachment", {{"ticketId", "t-1"}, {"attachmentId", "a-1"}}, R"("eA==")"},
      {"GET /api/v1/feedback/t-1/attachments/a-1", {{"fill_to", feedback::kAttachmentCap + 1}}, "feedback_attachment", {{"ticketId", "t-1"}, {"attachmentId", "a-1"}}, "INTERNAL_ERROR"},
      {"GET /api/v1/feedback/t-1/attachments/a-1", {{"fill_to", 100000}, {"cut_at", 5000}}, "feedback_attachment", {{"ticketId", "t-1"}, {"attachmentId", "a-1"}}, "BRIDGE_UNREACHABLE"},
  };
  SignedIn a;
  for (const auto& c : cases) {
    // Several rows use the same route, so each answer has to be scripted just before its command.
    a.fake.script({{c.route, c.answer}});
    Answer got = a.command(c.command, c.args);
    EXPECT_EQ(got.kind == Answer::Resolved ? got.json : error_of(got), c.expected) << c.route << c.answer.dump();
  }
}

// An answer nesting deeper than any value the program takes in is a malformed answer,
// however the server means it; one at the limit passes through.
TEST(Feedback, AnswersNestedPastTheLimitAreMalformed) {
  // Two levels give "[[]]": valid JSON, so the depth is the only reason to refuse it.
  const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  struct Case {
    std::string route, command;
    Json args;
  } commands[] = {
      {"GET /api/v1/feedback", "feedback_list", {}},
      {"GET /api/v1/feedback/t-1", "feedback_get", {{"id", "t-1"}}},
      {"POST /api/v1/feedback", "feedback_create", {{"input", {{"type", "bug"}, {"title", "t"}, {"message", "m"}}}}},
      {"POST /api/v1/feedback/t-1/messages", "feedback_reply", {{"id", "t-1"}, {"message", "m"}}},
  };
  SignedIn a;
  for (const auto& c : commands) {
    // One level past the limit tests the exact edge, and 50000 a depth that could exhaust the
    // stack of a recursive reader. The first value is spelled as size_t so that the list has a
    // single element type.
    for (std::size_t levels : {std::size_t{50'000}, codec::kMaxNesting + 1}) {
      a.fake.script({{c.route, {{"body", nested(levels)}}}});
      EXPECT_EQ(error_of(a.command(c.command, c.args)), "INTERNAL_ERROR") << c.command << " " << levels;
    }
    a.fake.script({{c.route, {{"body", nested(codec::kMaxNesting)}}}});
    // The body is a bare nested list and not a ticket, yet it comes back character for character:
    // these commands hand the server's JSON on without checking its shape.
    EXPECT_EQ(a.command(c.command, c.args).json, nested(codec::kMaxNesting)) << c.command;
  }
  // An error answer so deep has no readable code: the status decides.
  a.fake.script({{"GET /api/v1/feedback", {{"status", 429}, {"body", nested(50'000)}}}});
  EXPECT_EQ(error_of(a.command("feedback_list")), "RATE_LIMITED");
}

}  // namespace
}  // namespace orv::test
