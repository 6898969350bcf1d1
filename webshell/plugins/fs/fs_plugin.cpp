#include "webshell/fs_plugin.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "webshell/host.h"
#include "webshell/scope.h"

namespace webshell {

namespace {

// Writes `data` to `path`, replacing its contents. O_NOFOLLOW: the path was resolved
// before the scope check, so a symlink appearing at the last component is refused.
Failure write_whole_file(const std::string& path, const std::string& shown, const std::uint8_t* data,
                         std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return "failed to open file at path: " + shown + " with error: " + std::strerror(errno);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return "failed to write file at path: " + shown + " with error: " + std::strerror(err);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return "failed to write file at path: " + shown + " with error: " + std::strerror(errno);
  return std::nullopt;
}

class FsPlugin final : public Plugin {
 public:
  std::string name() const override { return "fs"; }

  void setup(PluginHost& host) override {
    host_ = &host;
    const UserDirs& dirs = host.user_dirs();
    std::map<std::string, std::string> vars = {
        {"$HOME", dirs.home}, {"$DESKTOP", dirs.desktop}, {"$DOWNLOAD", dirs.download}};
    scope_ = std::make_unique<FsScope>(host.grant().global_scope("fs"), vars, host.added_paths());
  }

  bool handle(Invocation& call, ReplyPtr& reply) override {
    if (call.name == "write_text_file") {
      const Json& contents = call.args.contains("contents") ? call.args["contents"] : Json();
      if (!contents.is_string()) {
        reply->reject("invalid args `contents` for command `write_text_file`: expected a string");
        return true;
      }
      auto text = std::make_shared<std::string>(contents.get<std::string>());
      write(call, reply, [text] { return std::make_pair(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()); });
      return true;
    }
    if (call.name == "write_file") {
      auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(call.body));
      if (bytes->empty() && call.args.contains("contents")) {
        // The slow path, for callers that send numbers instead of a buffer.
        const Json& c = call.args["contents"];
        if (!c.is_array()) {
          reply->reject("invalid args `contents` for command `write_file`: expected bytes");
          return true;
        }
        bytes->reserve(c.size());
        for (const auto& v : c) {
          if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 255) {
            reply->reject("invalid args `contents` for command `write_file`: expected bytes");
            return true;
          }
          bytes->push_back(static_cast<std::uint8_t>(v.get<int>()));
        }
      }
      write(call, reply, [bytes] { return std::make_pair(static_cast<const std::uint8_t*>(bytes->data()), bytes->size()); });
      return true;
    }
    return false;
  }

 private:
  template <typename Data>
  void write(Invocation& call, ReplyPtr& reply, Data data) {
    const Json& p = call.args.contains("path") ? call.args["path"] : Json();
    if (!p.is_string()) {
      reply->reject("invalid args `path` for command `" + call.name + "`: expected a string");
      return;
    }
    std::string shown = p.get<std::string>();
    std::optional<std::filesystem::path> resolved = scope_ ? scope_->admit(shown) : std::nullopt;
    if (!resolved) {
      reply->reject(forbidden_path_message(shown));
      return;
    }
    std::shared_ptr<Reply> r(std::move(reply));
    host_->run_in_background([r, target = resolved->string(), shown, data] {
      auto [bytes, size] = data();
      Failure failure = write_whole_file(target, shown, bytes, size);
      if (failure) r->reject(*failure);
      else r->resolve(nullptr);
    });
  }

  PluginHost* host_ = nullptr;
  std::unique_ptr<FsScope> scope_;
};

}  // namespace

PluginPtr make_fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace webshell
