// Writes the large benchmark book where the program would find it, for trying the
// window on a big database:  make_large_book <XDG_DATA_HOME>
// (then start vantrel with that XDG_DATA_HOME). Refuses a folder that already has zell.db.
#include <cstdio>
#include <future>

#include "large_book.h"
#include "schema/schema.h"
#include "webshell/sql/sql_plugin.h"

namespace {

class WaitReply final : public webshell::Reply {
 public:
  explicit WaitReply(std::promise<std::string>& p) : p_(p) {}
  void resolve(webshell::Json) override { p_.set_value({}); }
  void reject(std::string m) override { p_.set_value(std::move(m)); }

 private:
  std::promise<std::string>& p_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <XDG_DATA_HOME>\n", argv[0]);
    return 2;
  }
  auto data_dir = std::filesystem::path(argv[1]) / "com.oskerfield.vantrel";
  if (std::filesystem::exists(data_dir / "zell.db")) {
    std::fprintf(stderr, "%s already exists\n", (data_dir / "zell.db").c_str());
    return 1;
  }
  auto plugin = webshell::sql::make_sql_plugin(vantrel::vantrel_migrations(), data_dir);
  std::promise<std::string> done;
  webshell::Invocation load;
  load.command = "plugin:sql|load";
  load.name = "load";
  load.args = {{"db", std::string(vantrel::DATABASE_URL)}};
  webshell::ReplyPtr reply = std::make_unique<WaitReply>(done);
  plugin->handle(load, reply);
  if (auto error = done.get_future().get(); !error.empty()) {
    std::fprintf(stderr, "load failed: %s\n", error.c_str());
    return 1;
  }
  plugin.reset();
  vantrel::bench::write_large_book(data_dir / "zell.db");
  std::printf("%s\n", (data_dir / "zell.db").c_str());
  return 0;
}
