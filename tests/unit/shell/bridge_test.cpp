// The bridge: the invocation key first, then the grant, then the owning plugin.
#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"
#include "webshell/bridge.h"
#include "webshell/page_scripts.h"

namespace {

using shell_test::Outcome;
using webshell::Invocation;
using webshell::Json;

// Checks the order in which the Bridge judges a call. A receive without this launch's exact key is
// dropped without a reply. A command outside the grant, or from another window or a remote page,
// is refused before any plugin runs. Arguments nested too deeply are refused after the grant, and
// only then is the plugin named after "plugin:" asked to handle the call. Calls records each name
// an EchoPlugin is asked to handle, so the tests can see what reached a plugin. EchoPlugin echoes
// the arguments for select, load and name, declines everything else and throws on boom.
struct Calls {
  std::vector<std::string> names;
};

class EchoPlugin final : public webshell::Plugin {
 public:
  EchoPlugin(std::string name, Calls& calls) : name_(std::move(name)), calls_(calls) {}
  std::string name() const override { return name_; }
  // The call is recorded before anything else, so declined and failing calls appear in Calls too;
  // returning false makes the bridge answer "not found".
  bool handle(Invocation& call, webshell::ReplyPtr& reply) override {
    calls_.names.push_back(name_ + ":" + call.name);
    if (call.name == "boom") throw std::runtime_error("it broke");
    if (call.name != "select" && call.name != "load" && call.name != "name") return false;
    reply->resolve(call.args);
    return true;
  }

 private:
  std::string name_;
  Calls& calls_;
};

class BridgeTest : public ::testing::Test {
 protected:
  webshell::PermissionGrant grant = shell_test::test_grant();
  Calls calls;
  // Declared after grant, so it is built from an initialised grant; a later test edits
  // grant.allowed and the bridge sees the change.
  webshell::Bridge bridge{grant, webshell::make_invocation_key()};

  void SetUp() override { bridge.add_plugin(std::make_unique<EchoPlugin>("sql", calls)); }

  // The webview carries the same label as the window; local chooses between the shell's own
  // address and a remote one.
  Invocation call(std::string command, bool local = true, std::string window = "main") {
    Invocation c;
    c.command = std::move(command);
    c.args = Json{{"db", "sqlite:zell.db"}};
    c.origin = {window, window, local ? "app://localhost/" : "https://example.com/", local};
    return c;
  }

  // The reply must be settled by the time dispatch returns, which the EXPECT checks before the
  // outcome is copied out.
  Outcome send(Invocation c) {
    auto out = std::make_shared<Outcome>();
    bridge.dispatch(std::move(c), shell_test::recording(out));
    EXPECT_TRUE(out->settled);
    return *out;
  }
};

TEST_F(BridgeTest, IgnoresCallsWithoutThisLaunchsKey) {
  constexpr std::string_view kArgs = R"({"db":"sqlite:zell.db"})";
  const std::string key = bridge.invocation_key();
  EXPECT_EQ(key.size(), 64u);
  EXPECT_NE(key, webshell::make_invocation_key());  // fresh each launch
  std::string wrong = key;
  // Only the last character is flipped, so this wrong key still has the right length.
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  // Empty, one character wrong, one character short and one character long: none may pass.
  for (const std::string& k : {std::string(), wrong, key.substr(1), key + "0"}) {
    bool replied = false;
    EXPECT_FALSE(bridge.receive(k, call("plugin:sql|select"), kArgs, [&] {
      replied = true;
      return shell_test::recording(std::make_shared<Outcome>());
    }));
    EXPECT_FALSE(replied);  // not even refused: the grant is never consulted
  }
  EXPECT_TRUE(calls.names.empty());

  auto out = std::make_shared<Outcome>();
  EXPECT_TRUE(bridge.receive(key, call("plugin:sql|select"), kArgs, [&] { return shell_test::recording(out); }));
  EXPECT_TRUE(out->ok);
  EXPECT_EQ(out->value["db"], "sqlite:zell.db");
  EXPECT_EQ(calls.names, std::vector<std::string>{"sql:select"});
}

TEST_F(BridgeTest, RefusesOutsideTheGrantWithoutRunningTheCommand) {
  struct Case {
    Invocation call;
    std::string error;
  };
  Case cases[] = {
      {call("plugin:sql|close"), "Command plugin:sql|close not allowed by ACL"},
      {call("plugin:dialog|open"), "Command plugin:dialog|open not allowed by ACL"},
      {call("plugin:fs|read_text_file"), "Command plugin:fs|read_text_file not allowed by ACL"},
      {call("plugin:sql|select", /*local=*/false), "Command plugin:sql|select not allowed by ACL"},
      {call("plugin:sql|select", true, "other"), "Command plugin:sql|select not allowed by ACL"},
      // Admitted, but nothing handles it.
      {call("plugin:window|title"), "Command plugin:window|title not found"},
      {call("plugin:sql|execute"), "Command plugin:sql|execute not found"},
      // The program has no commands of its own.
      {call("greet"), "Command greet not found"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.error);
    Outcome out = send(std::move(c.call));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, c.error);
  }
  // Only the admitted-but-unhandled execute reached the plugin (which declined it).
  EXPECT_EQ(calls.names, std::vector<std::string>{"sql:execute"});
}

TEST_F(BridgeTest, PluginFailuresRejectAndLaterPluginsReplaceEarlierOnes) {
  // The grant is edited after the bridge was built, and the new key is admitted, so the bridge
  // reads the grant it was given at each call.
  grant.allowed["plugin:sql|boom"] = grant.allowed["plugin:sql|select"];
  Outcome out = send(call("plugin:sql|boom"));
  // A thrown exception becomes a rejection carrying its what() text.
  EXPECT_EQ(out.error, "it broke");

  Calls second;
  // A second plugin with the same name takes the place of the first instead of being added beside
  // it.
  bridge.add_plugin(std::make_unique<EchoPlugin>("sql", second));
  EXPECT_EQ(bridge.plugins().size(), 1u);
  EXPECT_TRUE(send(call("plugin:sql|load")).ok);
  EXPECT_EQ(second.names, std::vector<std::string>{"sql:load"});
}

TEST_F(BridgeTest, ArgumentsNestedTooDeeplyAreRefusedAfterTheGrantAndNeverRun) {
  // 500 nested arrays inside the arguments object, far past the limit.
  std::string deep = "{\"db\":" + std::string(500, '[') + std::string(500, ']') + "}";
  auto send_text = [&](std::string command, const std::string& text) {
    auto out = std::make_shared<Outcome>();
    bridge.dispatch(call(std::move(command)), text, shell_test::recording(out));
    EXPECT_TRUE(out->settled);
    return *out;
  };
  // A call the grant refuses keeps its usual answer.
  EXPECT_EQ(send_text("plugin:dialog|open", deep).error, "Command plugin:dialog|open not allowed by ACL");
  EXPECT_EQ(send_text("plugin:sql|select", deep).error, "arguments nested too deeply");
  EXPECT_TRUE(calls.names.empty());
  // Two arrays inside the object stay under the limit and come back exactly as sent.
  auto ok = send_text("plugin:sql|select", "{\"db\":[[1]]}");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.value, Json({{"db", {{1}}}}));
}

TEST(BridgeOrigin, OnlyTheShellsOwnOriginIsLocal) {
  struct Case {
    const char* url;
    bool local;
  };
  const Case cases[] = {
      {"app://localhost/", true},
      {"app://localhost", true},
      {"app://localhost/invoices/new?x=1#y", true},
      {"APP://LOCALHOST/", true},
      {"app://localhost.evil.com/", false},
      {"app://localhost@evil.com/", false},
      {"app://localhost:8080/", false},
      {"app://other/", false},
      {"https://localhost/", false},
      {"http://app.localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  // Scheme and host match without regard to case, while any port, user part, longer host or other
  // scheme makes the origin remote.
  for (const auto& c : cases) EXPECT_EQ(webshell::is_local_origin(c.url, "app", "localhost"), c.local) << c.url;
}

TEST(BridgePageScript, KeepsTheKeyInsideItsClosureAndPublishesOnlyInvoke) {
  const std::string script = webshell::bridge_page_script("k3y", "app://localhost", "/__call");
  EXPECT_NE(script.find("var key = \"k3y\";"), std::string::npos);
  EXPECT_EQ(script.find("@"), std::string::npos);
  // Byte calls go to the shell's own origin by absolute address, never a relative one.
  EXPECT_NE(script.find("fetch_(\"app://localhost/__call\""), std::string::npos);
  EXPECT_EQ(script.rfind("(function () {", 0), 0u);  // a closure, nothing global but __webshell
  EXPECT_NE(script.find("Object.freeze({ invoke: invoke })"), std::string::npos);
}

// The page's argument text, as both the message and the body path read it.
TEST(BridgeArguments, RefusesNestingPastTheLimitBeforeBuildingIt) {
  // levels counts containers: for example, 3 gives {"a":[[1]]}, which is the object plus two
  // arrays.
  auto nested = [](std::size_t levels) {
    // `levels` containers in all: the arguments object and arrays inside it.
    std::string text = "{\"a\":";
    for (std::size_t i = 1; i < levels; ++i) text += "[";
    text += "1";
    for (std::size_t i = 1; i < levels; ++i) text += "]";
    return text + "}";
  };
  // Exactly kMaxArgumentDepth containers are accepted; one more, or a million, throws
  // invalid_argument with the refusal text.
  Json at_limit = webshell::parse_call_args(nested(webshell::kMaxArgumentDepth));
  EXPECT_TRUE(at_limit.contains("a"));
  for (std::size_t levels : {webshell::kMaxArgumentDepth + 1, std::size_t(1000000)}) {
    try {
      webshell::parse_call_args(nested(levels));
      ADD_FAILURE() << levels << " levels accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "arguments nested too deeply");
    }
  }
  // Text that is no object still gives empty arguments, as before.
  for (const char* text : {"", "[1]", "not json", "{\"a\":"}) EXPECT_EQ(webshell::parse_call_args(text), Json::object()) << text;
  EXPECT_EQ(webshell::parse_call_args("{\"path\":\"/x\"}"), Json({{"path", "/x"}}));
}

TEST(BridgeStartup, NoInvocationKeyEndsTheProcessWithCode101AndAMessage) {
  // When the generator succeeds, its key is returned unchanged.
  EXPECT_EQ(webshell::invocation_key_or_exit([] { return std::string("k"); }), "k");
  // EXPECT_EXIT runs the call in a child process and matches the message against that process's
  // standard error.
  EXPECT_EXIT(webshell::invocation_key_or_exit([]() -> std::string { throw std::runtime_error("no randomness"); }),
              ::testing::ExitedWithCode(101), "failed to run the application: no randomness");
}

}  // namespace
