// The fs, dialog and opener plugins against a fake host: scope checks, writes, and a
// save-dialog pick that makes exactly that file writable.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>

#include "test_support.h"
#include "webshell/background.h"
#include "webshell/dialog_plugin.h"
#include "webshell/fs_plugin.h"
#include "webshell/opener_plugin.h"

namespace fs = std::filesystem;
using shell_test::Outcome;
using webshell::Json;

namespace {

// Each test gets its own temporary tree, with a home folder inside the fs scope and an outside
// folder beyond it. It also gets a FakeHost built on the test grant, and all three plugins are
// already set up against that one host.
class PluginsTest : public ::testing::Test {
 protected:
  fs::path root, home, outside;
  webshell::PermissionGrant grant = shell_test::test_grant();
  // Built in SetUp rather than here, because its UserDirs needs home's path, which only exists
  // once SetUp has made it.
  std::unique_ptr<shell_test::FakeHost> host;
  webshell::PluginPtr fsp = webshell::make_fs_plugin();
  webshell::PluginPtr dialog = webshell::make_dialog_plugin();
  webshell::PluginPtr opener = webshell::make_opener_plugin();

  void SetUp() override {
    // The folder name joins the process id and the test name, so concurrent runs and successive
    // tests do not share a tree; remove_all clears whatever an earlier interrupted run left.
    root = fs::temp_directory_path() / ("shell-plugins-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    home = root / "home";
    outside = root / "outside";
    fs::create_directories(home);
    fs::create_directories(outside);
    // Only the first UserDirs field is filled, with home; the other three stay empty, so in these
    // tests outside is refused unless a save pick admits a file in it.
    host = std::make_unique<shell_test::FakeHost>(grant, webshell::UserDirs{home.string(), "", "", ""});
    // All plugins are set up on the same host, and FakeHost hands out a single AddedPaths. That
    // shared list is how a pick made through the dialog plugin later admits a write through fsp.
    for (auto* p : {&fsp, &dialog, &opener}) (*p)->setup(*host);
  }
  void TearDown() override { fs::remove_all(root); }

  // `body`: the bytes sent as a request body; none means no body was sent at all.
  Outcome call(webshell::Plugin& plugin, std::string name, Json args,
               std::optional<std::vector<std::uint8_t>> body = std::nullopt) {
    // Builds the Invocation in the "plugin:<name>|<command>" form the shell uses, so the plugin
    // sees the same command text as in the program.
    webshell::Invocation c;
    c.name = name;
    c.command = "plugin:" + plugin.name() + "|" + name;
    c.args = std::move(args);
    // has_body separates a call that sent no body from one that sent an empty body; write_file
    // treats the two differently.
    c.has_body = body.has_value();
    if (body) c.body = std::move(*body);
    // The Outcome is shared with the reply, so the result can still be read here after the reply
    // object is gone.
    auto out = std::make_shared<Outcome>();
    webshell::ReplyPtr reply = shell_test::recording(out);
    // handle must claim the command. Because FakeHost runs UI and background work inline, the
    // reply is already settled by the time handle returns.
    EXPECT_TRUE(plugin.handle(c, reply));
    EXPECT_TRUE(out->settled);
    return *out;
  }

  // Reads the whole file as raw bytes; binary mode keeps NUL, 0xFF and line endings exactly as
  // written.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(PluginsTest, WritesTextAndBytesInsideTheScope) {
  auto t = call(*fsp, "write_text_file", {{"path", (home / "list.csv").string()}, {"contents", "a,b\nç,d\n"}});
  EXPECT_TRUE(t.ok) << t.error;
  EXPECT_EQ(read(home / "list.csv"), "a,b\nç,d\n");

  // These are bytes that are not valid text, a NUL and 0xFF, so they travel in the request body
  // rather than in the JSON args.
  std::vector<std::uint8_t> pdf = {'%', 'P', 'D', 'F', 0, 0xFF, '\n'};
  auto b = call(*fsp, "write_file", {{"path", (home / "doc.pdf").string()}}, pdf);
  EXPECT_TRUE(b.ok) << b.error;
  // The std::string is built with an explicit length of 7, so the embedded NUL takes part in the
  // comparison.
  EXPECT_EQ(read(home / "doc.pdf"), std::string("%PDF\0\xFF\n", 7));

  // Replaces what was there.
  EXPECT_TRUE(call(*fsp, "write_file", {{"path", (home / "doc.pdf").string()}, {"contents", {1, 2}}}).ok);
  // Without a body, a JSON array of numbers as `contents` is taken as the bytes, and the file
  // shrinks from seven bytes to two.
  EXPECT_EQ(read(home / "doc.pdf"), std::string("\x01\x02"));
}

TEST_F(PluginsTest, RefusesPathsOutsideTheScopeAndBadArguments) {
  // The link's target does not exist, so the link dangles; following it would create a new file
  // outside.
  fs::create_symlink(outside / "target.pdf", home / "link.pdf");
  struct Case {
    const char* command;
    Json args;
    std::string error;
  };
  // up reaches outside through home by way of `..`. The expected error echoes the path as it was
  // given, not the resolved one.
  const std::string out_path = (outside / "a.csv").string();
  const std::string up = (home / ".." / "outside" / "b.csv").string();
  // For write_file, a string in `contents` is not accepted as bytes, and 256 lies outside a byte's
  // 0..255 range; both rows fail with "expected bytes".
  const Case cases[] = {
      {"write_text_file", {{"path", out_path}, {"contents", "x"}}, "forbidden path: " + out_path},
      {"write_text_file", {{"path", up}, {"contents", "x"}}, "forbidden path: " + up},
      {"write_file", {{"path", "relative.pdf"}, {"contents", {1}}}, "forbidden path: relative.pdf"},
      {"write_file", {{"path", (home / "d.pdf").string()}, {"contents", "AQI="}},
       "invalid args `contents` for command `write_file`: expected bytes"},
      {"write_text_file", {{"path", 5}, {"contents", "x"}},
       "invalid args `path` for command `write_text_file`: expected a string"},
      {"write_text_file", {{"path", (home / "c.csv").string()}},
       "invalid args `contents` for command `write_text_file`: expected a string"},
      {"write_file", {{"path", (home / "d.pdf").string()}, {"contents", {1, 256}}},
       "invalid args `contents` for command `write_file`: expected bytes"},
  };
  // None of these calls sends a body, so write_file has to find its bytes in the args.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto r = call(*fsp, c.command, c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
  // A file symlink in home that leads out is not followed.
  auto r = call(*fsp, "write_file", {{"path", (home / "link.pdf").string()}}, std::vector<std::uint8_t>{1});
  // Besides the refusal, outside stays empty, so the write did not create the link's target
  // either.
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(outside / "target.pdf"));
  EXPECT_TRUE(fs::is_empty(outside));
}

// Only the file's own name and no temporary file is left in a folder after a write.
std::vector<std::string> names_in(const fs::path& dir) {
  // The names are sorted so that comparisons do not depend on the order in which the directory is
  // iterated.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PluginsTest, AWriteWithoutBytesIsRefusedAndAnEmptyBodyEmptiesTheFile) {
  const fs::path file = home / "keep.pdf";
  std::ofstream(file) << "precious data";
  // No body and no `contents`: a malformed call, not an order to empty the file.
  auto r = call(*fsp, "write_file", {{"path", file.string()}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "invalid args `contents` for command `write_file`: expected bytes");
  EXPECT_EQ(read(file), "precious data");
  // An empty body is sent on purpose: the file becomes empty.
  auto e = call(*fsp, "write_file", {{"path", file.string()}}, std::vector<std::uint8_t>{});
  EXPECT_TRUE(e.ok) << e.error;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(read(file), "");
  // Home holds only the file afterwards, so the write left no second file behind.
  EXPECT_EQ(names_in(home), std::vector<std::string>{"keep.pdf"});
}

TEST_F(PluginsTest, AWriteReplacesTheFileWholeKeepingItsMode) {
  const fs::path file = home / "list.csv";
  std::ofstream(file) << "old";
  // The mode is narrowed to owner read and write, so a write that recreated the file with default
  // permissions would show up in the check below.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(call(*fsp, "write_text_file", {{"path", file.string()}, {"contents", "new"}}).ok);
  EXPECT_EQ(read(file), "new");
  // Masked with perms::all so that only the permission bits are compared.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(names_in(home), std::vector<std::string>{"list.csv"});
}

TEST_F(PluginsTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path file = home / "doc.pdf";
  std::ofstream(file) << "the earlier document";
  // A file-size limit makes the write fail part way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Only the soft limit is lowered, to 4096 bytes, so it can be raised back afterwards; the
  // 65536-byte body is sixteen times that limit.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto r = call(*fsp, "write_file", {{"path", file.string()}}, std::vector<std::uint8_t>(64 * 1024, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(r.ok);
  // Only the prefix is checked, because the system's error text follows it.
  EXPECT_TRUE(r.error.starts_with("failed to write file at path: " + file.string() + " with error: ")) << r.error;
  EXPECT_EQ(read(file), "the earlier document");
  EXPECT_EQ(names_in(home), std::vector<std::string>{"doc.pdf"});
}

TEST_F(PluginsTest, AFolderSwappedForALinkAfterTheCheckIsNotFollowed) {
  fs::create_directories(home / "out");
  const std::string target = (home / "out" / "doc.pdf").string();
  // Admitted while home/out is a real folder; by the time the write runs it leads
  // outside the scope.
  host->before_background = [&] {
    fs::remove_all(home / "out");
    fs::create_directory_symlink(outside, home / "out");
  };
  auto r = call(*fsp, "write_file", {{"path", target}}, std::vector<std::uint8_t>{1, 2});
  EXPECT_FALSE(r.ok);
  // The write is refused with the same message a path outside the scope gets at check time.
  EXPECT_EQ(r.error, "forbidden path: " + target);
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST(BackgroundTasksTest, WaitsForRunningTasksWithinItsLimit) {
  webshell::BackgroundTasks tasks;
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<bool> finished{false};
  // The task captures a shared_future copy, so it can wait on the gate without holding a reference
  // to the promise.
  tasks.run([gate, &finished] {
    gate.wait();
    finished = true;
  });
  tasks.run([] { throw 1; });  // a task that fails still counts as ended
  // The gated task cannot end while the gate is shut: the wait gives up at its limit.
  EXPECT_FALSE(tasks.wait_idle(std::chrono::milliseconds(50)));
  release.set_value();
  // Once the gate opens, both tasks end well within this limit, and the wait returns true.
  EXPECT_TRUE(tasks.wait_idle(std::chrono::seconds(60)));
  EXPECT_TRUE(finished);
  EXPECT_EQ(tasks.running(), 0u);
}

TEST_F(PluginsTest, ASavePickMakesExactlyThatFileWritable) {
  const fs::path picked = outside / "invoices.csv";
  // FakeHost's save dialog answers with this path. Without the pick, outside would be refused.
  host->save_answer = picked.string();
  auto s = call(*dialog, "save",
                {{"options", {{"title", "Export"}, {"defaultPath", "invoices.csv"},
                              {"filters", {{{"name", "CSV"}, {"extensions", {"csv"}}}}}}}});
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.value, picked.string());
  // The write succeeds only because the pick added that exact path to the admitted list.
  EXPECT_TRUE(call(*fsp, "write_text_file", {{"path", picked.string()}, {"contents", "x"}}).ok);
  EXPECT_EQ(read(picked), "x");
  // A sibling in the same folder stays refused, because the pick admits the one file and not its
  // folder.
  EXPECT_FALSE(call(*fsp, "write_text_file", {{"path", (outside / "other.csv").string()}, {"contents", "x"}}).ok);

  // Cancelled: null, and nothing admitted.
  host->save_answer.reset();
  // With save_answer emptied, the dialog reports a cancel; an empty options object is accepted as
  // well.
  auto c = call(*dialog, "save", {{"options", Json::object()}});
  EXPECT_TRUE(c.ok);
  EXPECT_TRUE(c.value.is_null());
}

TEST_F(PluginsTest, MessageBoxPassesItsOptionsAndAnswersWithTheButton) {
  host->message_answer = "Yes";
  auto r = call(*dialog, "message", {{"message", "Mark paid?"}, {"buttons", "YesNo"}, {"kind", "warning"}});
  EXPECT_EQ(r.value, "Yes");
  EXPECT_EQ(host->last_message.message, "Mark paid?");
  EXPECT_EQ(host->last_message.buttons, webshell::MessageButtons::YesNo);
  EXPECT_EQ(host->last_message.kind, webshell::MessageKind::Warning);
  EXPECT_EQ(host->last_message.title, "");  // the host titles it with the application's name

  // Without buttons or kind, the message box falls back to Ok and Info, and a given title is
  // passed through unchanged.
  call(*dialog, "message", {{"message", "Saved"}, {"title", "Vantrel"}});
  EXPECT_EQ(host->last_message.buttons, webshell::MessageButtons::Ok);
  EXPECT_EQ(host->last_message.kind, webshell::MessageKind::Info);
  EXPECT_EQ(host->last_message.title, "Vantrel");
}

TEST_F(PluginsTest, OpenerChecksItsScopeBeforeTheDesktopHandler) {
  EXPECT_TRUE(call(*opener, "open_url", {{"url", "https://example.com/x"}}).ok);
  EXPECT_EQ(host->last_opened, "https://example.com/x");
  // Cleared so that the empty check below proves the refused ftp call never reached the host.
  host->last_opened.clear();
  auto r = call(*opener, "open_url", {{"url", "ftp://example.com/"}});
  EXPECT_EQ(r.error, "Not allowed to open url ftp://example.com/");
  EXPECT_TRUE(host->last_opened.empty());

  std::ofstream(home / "a.pdf") << "x";
  EXPECT_TRUE(call(*opener, "reveal_item_in_dir", {{"path", (home / "a.pdf").string()}}).ok);
  // FakeHost's reveal_in_folder always reports success, so this refusal of a missing file comes
  // from the plugin's own check.
  EXPECT_FALSE(call(*opener, "reveal_item_in_dir", {{"path", (home / "missing.pdf").string()}}).ok);
}

TEST_F(PluginsTest, PageScriptsComeFromTheDialogAndOpenerOnly) {
  EXPECT_TRUE(fsp->page_script().empty());
  EXPECT_NE(dialog->page_script().find("window.confirm"), std::string::npos);
  EXPECT_NE(opener->page_script().find("plugin:opener|open_url"), std::string::npos);
  // The Invocation carries only a name. A false from handle means the plugin does not take the
  // command at all.
  webshell::Invocation c;
  c.name = "open_path";
  webshell::ReplyPtr reply = shell_test::recording(std::make_shared<Outcome>());
  EXPECT_FALSE(opener->handle(c, reply));  // not offered: the shell answers "not found"
}

}  // namespace
