// get_roadmap, list_changelog, list_training_videos, probe_youtube_video and
// get_signup_campaign through the real dispatcher, against the stand-in server over loopback, with their cache files.
#include "app/command_table.h"
#include "core/codec/codec.h"
#include "support/app_fixture.h"
#include "support/fake_servers.h"

namespace orv::test {
namespace {
namespace fs = std::filesystem;

// The server, the app and the dispatcher that one test works with. Members are built in the order
// they are declared, so fake must stay above api, whose value is the address that fake.base()
// gives. Every test here makes its own fixture.
class FeedFixture {
 public:
  FeedFixture() : dispatcher(command_table()), api("SCHEDULER_API_SERVER", fake.base()) {}

  fs::path local(const std::string& name) const { return fx.dir.path() / "local" / name; }
  // Runs a command by name through the dispatcher, so argument checks are tested along with the
  // feed itself. args is JSON text, an empty object when the test gives none.
  Answer command(const std::string& name, const std::string& args = "{}") {
    return call(dispatcher, *fx.app, name, args);
  }

  FakeServers fake;
  AppFixture fx;
  dispatch::Dispatcher dispatcher;
  ScopedEnv api;
};

// Members in byte order, as every feed is passed on.
constexpr const char* kEmptyRoadmap = R"({"in_progress":[],"known_bug":[],"planned":[]})";

// Walks down the fallbacks in order: a good answer fills the cache, failures are then answered
// from it, and another server address or a missing file leaves the empty lists. The steps build on
// each other, since the later calls read the file the first one wrote.
TEST(WhatsNew, TheRoadmapFallsBackToItsCacheOfTheSameServerThenToEmptyLists) {
  FeedFixture f;
  f.fake.script({{"GET /api/v1/roadmap", {{"body", R"({"planned":[{"text":"b","id":"2"}],"in_progress":[]})"}}}});
  // Passed on compact, its members in byte order, and cached with the server it came from.
  const std::string doc = R"({"in_progress":[],"planned":[{"id":"2","text":"b"}]})";
  EXPECT_EQ(f.command("get_roadmap").json, doc);
  // Comparing the whole text also pins the member order and the absence of spaces. The stored
  // address is what lets a later call tell whether the cache belongs to the server it is asking.
  EXPECT_EQ(read_file(f.local("roadmap_cache.json")), R"({"data":)" + doc + R"(,"server":")" + f.fake.base() + "\"}");
  EXPECT_FALSE(fs::exists(f.local("roadmap_cache.json.tmp")));

  // An error status and a body that is not JSON must both lead to the cached document.
  for (Json failure : {Json{{"status", 500}}, Json{{"body", "not json"}}}) {
    f.fake.script({{"GET /api/v1/roadmap", failure}});
    EXPECT_EQ(f.command("get_roadmap").json, doc) << failure.dump();
  }
  {
    // The same port under another spelling is another server: its cache is not shown.
    ScopedEnv other("SCHEDULER_API_SERVER", "http://localhost:" + std::to_string(f.fake.port()));
    f.fake.script({{"GET /api/v1/roadmap", {{"status", 503}}}});
    EXPECT_EQ(f.command("get_roadmap").json, kEmptyRoadmap);
  }
  // A cached null is a value like any other. The route still answers 503, and the command must
  // pass on null and not the empty lists, so having a cache has to be told apart from what it
  // holds.
  write_file(f.local("roadmap_cache.json"), R"({"data":null,"server":")" + f.fake.base() + "\"}");
  EXPECT_EQ(f.command("get_roadmap").json, "null");
  f.fake.stop();
  fs::remove(f.local("roadmap_cache.json"));
  EXPECT_EQ(f.command("get_roadmap").json, kEmptyRoadmap);
}

// Each row pairs arguments with the query they must become. A missing or null limit means 10, and
// numbers outside 1 to 50 move to the nearer end, so 0 asks for 1 and 500 for 50. A bad cursor is
// refused, not repaired: 64 letters pass, 65 do not, nor do "_", "+", "/" or a letter outside
// ASCII. An empty cursor is allowed and still sent.
TEST(WhatsNew, ChangelogPageSizesAndCursors) {
  FeedFixture f;
  struct Case {
    std::string args;
    std::string query;  // none: refused without a request
  } cases[] = {
      {"{}", "limit=10"},
      {R"({"limit":null})", "limit=10"},
      {R"({"limit":0})", "limit=1"},
      {R"({"limit":7})", "limit=7"},
      {R"({"limit":500})", "limit=50"},
      {R"({"cursor":""})", "limit=10&cursor="},
      {R"({"cursor":"c10"})", "limit=10&cursor=c10"},
      {R"({"cursor":")" + std::string(64, 'a') + R"("})", "limit=10&cursor=" + std::string(64, 'a')},
      {R"({"cursor":")" + std::string(65, 'a') + R"("})", ""},
      {R"({"cursor":"a_b"})", ""},
      {R"({"cursor":"a+b"})", ""},
      {R"({"cursor":"a/b"})", ""},
      {R"({"cursor":"ç"})", ""},
  };
  for (const auto& c : cases) {
    // Clears the requests of the row before, so that the count below speaks of this call alone.
    f.fake.reset();
    Answer got = f.command("list_changelog", c.args);
    Json asked = f.fake.requests("/api/v1/changelog");
    // A refusal must come before any traffic, which is why the request list is checked as well as
    // the error.
    if (c.query.empty()) {
      EXPECT_EQ(got.json, R"({"error_code":"VALIDATION_FAILED"})") << c.args;
      EXPECT_TRUE(asked.empty()) << c.args;
    } else {
      // ASSERT leaves the test on failure, since asked[0] must not be read from an empty list.
      ASSERT_EQ(asked.size(), 1u) << c.args;
      EXPECT_EQ(asked[0]["query"], c.query);
    }
  }
}

// Only the page fetched without a cursor is kept for offline use. A later page neither replaces it
// nor is answered from it, so asking for c10 offline gives an error and not the first ten entries
// again.
TEST(WhatsNew, OnlyTheFirstPageIsCachedAndServedOffline) {
  FeedFixture f;
  Answer first = f.command("list_changelog", R"({"limit":10})");
  Json page = Json::parse(first.json);
  ASSERT_EQ(page["items"].size(), 10u);
  EXPECT_EQ(page["next_cursor"], "c10");
  const std::string cached = read_file(f.local("changelog_cache.json"));
  Answer second = f.command("list_changelog", R"({"limit":10,"cursor":"c10"})");
  EXPECT_EQ(Json::parse(second.json)["items"][0]["id"], "app-1.0.21");
  EXPECT_EQ(read_file(f.local("changelog_cache.json")), cached);

  f.fake.stop();
  EXPECT_EQ(f.command("list_changelog", R"({"limit":10})").json, first.json);
  EXPECT_EQ(f.command("list_changelog", R"({"cursor":"c10"})").json, R"({"error_code":"BRIDGE_UNREACHABLE"})");
  fs::remove(f.local("changelog_cache.json"));
  // Unlike the roadmap, the changelog has no empty result to fall back on: without server and
  // cache the caller gets the error code.
  EXPECT_EQ(f.command("list_changelog").json, R"({"error_code":"BRIDGE_UNREACHABLE"})");
}

// A list is taken whole or not at all. A good one is written in a single form, with youtube_id for
// either spelling and null for a missing description, and that same text is the cache file, with
// no server address around it.
TEST(TrainingVideos, TheListIsReadStrictlyAndFallsBackToItsCache) {
  FeedFixture f;
  // The stand-in's own list: one element names its id "youtubeId" and has no description.
  const std::string list =
      R"([{"key":"home","youtube_id":"aqz-KE-bpKQ","title":"Brenu Orvanta'ya giriş","description":"İlk adımlar"},)"
      R"({"key":"settings","youtube_id":"ScMzIvxBSi4","title":"Ayarlar","description":null}])";
  EXPECT_EQ(f.command("list_training_videos").json, list);
  EXPECT_EQ(read_file(f.local("training_videos_cache.json")), list);

  // Each body is valid JSON that breaks one rule of the list, the last by being an object where an
  // array is due. Both the answer and the file must stay the earlier good list.
  for (std::string refused : {
           R"([{"key":"a","youtube_id":"x"}])",                                   // no title
           R"([{"key":"a","youtube_id":"x","youtubeId":"y","title":"t"}])",       // the id twice
           R"([{"key":"a","youtube_id":"x\"><script>","title":"t"}])",            // not a plain id
           R"([{"key":"a","youtube_id":"x/../../evil?autoplay=1","title":"t"}])",  // not a plain id
           R"({"key":"a"})",
       }) {
    f.fake.script({{"GET /api/v1/training-videos", {{"body", refused}}}});
    EXPECT_EQ(f.command("list_training_videos").json, list) << refused;
    EXPECT_EQ(read_file(f.local("training_videos_cache.json")), list);
  }
  f.fake.stop();
  EXPECT_EQ(f.command("list_training_videos").json, list);
  fs::remove(f.local("training_videos_cache.json"));
  EXPECT_EQ(f.command("list_training_videos").json, "[]");
}

// The result is true only when the request succeeds and the body has a title member. Its value
// does not matter, so null counts, while a 404 that carries a title does not. A request that
// outlasts the limit gives false as well.
TEST(TrainingVideos, TheProbeAsksTheOembedEndpointWithinItsLimit) {
  FeedFixture f;
  ScopedEnv oembed("ORVANTA_OEMBED_SERVER", f.fake.base());
  struct Case {
    const char* id;
    Json answer;
    const char* result;
    bool asks;
  } cases[] = {
      {"aqz-KE-bpKQ", {{"body", R"({"title":"A"})"}}, "true", true},
      {"aqz-KE-bpKQ", {{"body", R"({"title":null})"}}, "true", true},
      {"aqz-KE-bpKQ", {{"body", R"({"author":"A"})"}}, "false", true},
      {"aqz-KE-bpKQ", {{"status", 404}, {"body", R"({"title":"A"})"}}, "false", true},
      {"aqz-KE-bpKQ", {{"status", 401}}, "false", true},
      {"aqz-KE-bpKQ", {{"body", "<html>"}}, "false", true},
      {"aqz-KE-bpKQ", {{"delay_ms", 60000}, {"body", R"({"title":"A"})"}}, "false", true},
      {"a/b?c", {{"body", R"({"title":"A"})"}}, "false", false},
  };
  for (const auto& c : cases) {
    f.fake.reset();
    f.fake.script({{"GET /oembed", c.answer}});
    EXPECT_EQ(f.command("probe_youtube_video", Json{{"youtubeId", c.id}}.dump()).json, c.result) << c.answer.dump();
    Json asked = f.fake.requests("/oembed");
    // The id "a/b?c" is turned down before any request, so its row expects none.
    EXPECT_EQ(asked.size(), c.asks ? 1u : 0u);
    // EXPECT does not stop the test, so the list is checked again before its first entry is read.
    if (c.asks && !asked.empty()) {
      // The whole video address travels as one escaped parameter. The id appears unchanged because
      // the one used in the asking rows holds only letters and hyphens, which need no escaping.
      EXPECT_EQ(asked[0]["query"], std::string("url=https%3A%2F%2Fyoutu.be%2F") + c.id + "&format=json");
    }
    f.fake.release();
  }
}

// Never an error: the active campaign with its three fields, else null for no campaign
// and for every failure, within six seconds.
TEST(SignupCampaign, TheActiveCampaignOrNull) {
  FeedFixture f;
  // The command writes key, name and end_date in this order whatever order the server used, and
  // drops members it does not know, such as x in the first row.
  const std::string spring = R"({"key":"bahar-2027","name":"Bahar kampanyası","end_date":"2027-05-31"})";
  struct Case {
    Json answer;
    std::string result;
  } cases[] = {
      {{{"body", R"({"campaign":{"end_date":"2027-05-31","name":"Bahar kampanyası","key":"bahar-2027","x":1}})"}}, spring},
      {{{"body", R"({"campaign":null})"}}, "null"},
      {{{"body", R"({"campaign":{"key":"bahar-2027","name":"Bahar kampanyası"}})"}}, "null"},  // no end_date
      {{{"body", R"({"campaign":{"key":1,"name":"n","end_date":"e"}})"}}, "null"},
      {{{"body", "not json"}}, "null"},
      {{{"status", 500}, {"body", R"({"campaign":null})"}}, "null"},
      {{{"delay_ms", 60000}, {"body", R"({"campaign":null})"}}, "null"},
  };
  for (const auto& c : cases) {
    f.fake.reset();
    f.fake.script({{"GET /api/v1/signup-campaigns/active", c.answer}});
    // Arguments the command has no use for must be ignored, not refused.
    Answer got = f.command("get_signup_campaign", R"({"ignored":[1]})");
    // The kind is checked apart from the text, so that a rejected call cannot pass for one that
    // answered null.
    EXPECT_EQ(got.kind, Answer::Resolved) << c.answer.dump();
    EXPECT_EQ(got.json, c.result) << c.answer.dump();
    // Exactly one request for each call: a failure is not tried again.
    EXPECT_EQ(f.fake.requests("/api/v1/signup-campaigns/active").size(), 1u) << c.answer.dump();
    f.fake.release();
  }
  f.fake.stop();
  EXPECT_EQ(f.command("get_signup_campaign").json, "null");
}

// Answers and cache files nesting deeper than any value the program takes in are
// malformed: each feed then falls back as for a body that is not JSON, and a cache file
// so deep (as earlier runs wrote one) is no cache.
TEST(WhatsNew, AnswersAndCachesNestedPastTheLimitAreMalformed) {
  FeedFixture f;
  const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
  // Pins the boundary to a single level. With a limit of 3, "[[[]]]" would have to pass and
  // "[[[[]]]]", which is what past adds, would have to fail.
  const std::string limit = std::string(codec::kMaxNesting, '[') + std::string(codec::kMaxNesting, ']');
  const std::string past = "[" + limit + "]";
  for (const std::string& body : {deep, past}) {
    f.fake.script({{"GET /api/v1/roadmap", {{"body", body}}},
                   {"GET /api/v1/changelog", {{"body", body}}},
                   {"GET /api/v1/training-videos", {{"body", body}}},
                   {"GET /api/v1/signup-campaigns/active", {{"body", "{\"campaign\":" + body + "}"}}}});
    EXPECT_EQ(f.command("get_roadmap").json, kEmptyRoadmap) << body.size();
    // A malformed answer must not be stored, or a later call could be served from it.
    EXPECT_FALSE(fs::exists(f.local("roadmap_cache.json")));
    EXPECT_EQ(f.command("list_changelog").json, R"({"error_code":"BRIDGE_UNREACHABLE"})") << body.size();
    EXPECT_FALSE(fs::exists(f.local("changelog_cache.json")));
    EXPECT_EQ(f.command("list_training_videos").json, "[]") << body.size();
    EXPECT_EQ(f.command("get_signup_campaign").json, "null") << body.size();
  }
  // The same route at exactly the limit succeeds, which shows that depth alone caused the refusals
  // above.
  f.fake.script({{"GET /api/v1/roadmap", {{"body", limit}}}});
  EXPECT_EQ(f.command("get_roadmap").json, limit);

  f.fake.stop();
  const std::string server = f.fake.base();
  // Replaces the caches with files that are right in all but depth. The stored address matches the
  // server asked, so a mismatch there cannot be the reason they are ignored.
  for (const std::string& data : {deep, past}) {
    write_file(f.local("roadmap_cache.json"), R"({"data":)" + data + R"(,"server":")" + server + "\"}");
    write_file(f.local("changelog_cache.json"), R"({"data":)" + data + R"(,"server":")" + server + "\"}");
    write_file(f.local("training_videos_cache.json"), data);
    EXPECT_EQ(f.command("get_roadmap").json, kEmptyRoadmap) << data.size();
    EXPECT_EQ(f.command("list_changelog").json, R"({"error_code":"BRIDGE_UNREACHABLE"})") << data.size();
    EXPECT_EQ(f.command("list_training_videos").json, "[]") << data.size();
  }
}

// A feed nested as deep as the limit allows is passed on and cached, and its cache, one
// level deeper with the object around it, is what the next call without the server gets.
TEST(WhatsNew, AFeedAtTheNestingLimitIsServedFromItsCacheOffline) {
  FeedFixture f;
  const std::string limit = std::string(codec::kMaxNesting, '[') + std::string(codec::kMaxNesting, ']');
  const struct {
    const char* command;
    const char* route;
    const char* cache;
  } feeds[] = {{"get_roadmap", "GET /api/v1/roadmap", "roadmap_cache.json"},
               {"list_changelog", "GET /api/v1/changelog", "changelog_cache.json"}};
  f.fake.script({{feeds[0].route, {{"body", limit}}}, {feeds[1].route, {{"body", limit}}}});
  for (const auto& feed : feeds) {
    EXPECT_EQ(f.command(feed.command).json, limit) << feed.command;
    // The reader of these files must therefore allow one level more than the reader of answers, or
    // a feed at the limit would be written but never read back.
    EXPECT_EQ(read_file(f.local(feed.cache)), R"({"data":)" + limit + R"(,"server":")" + f.fake.base() + "\"}");
  }
  f.fake.stop();
  for (const auto& feed : feeds) EXPECT_EQ(f.command(feed.command).json, limit) << feed.command;
}

TEST(TrainingVideos, AProbeAnswerNestedPastTheLimitIsNoTitle) {
  FeedFixture f;
  ScopedEnv oembed("ORVANTA_OEMBED_SERVER", f.fake.base());
  const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
  // The title alone would give true, so the false below shows that the whole body is refused for
  // the depth of x, a member the probe does not need.
  f.fake.script({{"GET /oembed", {{"body", R"({"title":"A","x":)" + deep + "}"}}}});
  EXPECT_EQ(f.command("probe_youtube_video", R"({"youtubeId":"aqz-KE-bpKQ"})").json, "false");
}

}  // namespace
}  // namespace orv::test
