#include "webshell/fs_plugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <memory>
#include <optional>

#include "unique_fd.h"
#include "webshell/host.h"
#include "webshell/scope.h"

namespace webshell {

namespace {

// Opens the folder `dir` (absolute and resolved) one component at a time, never
// following a symlink: a folder swapped for a link after the scope check cannot
// redirect the write. None with errno set on failure.
UniqueFd open_folder(const std::filesystem::path& dir) {
  UniqueFd fd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const auto& part : dir.relative_path()) {
    if (!fd) break;
    if (part.empty()) continue;
    fd = UniqueFd(::openat(fd.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return fd;
}

std::string temp_name(const std::string& leaf) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%x-%x-%x.tmp", unsigned(::getpid()), seed, counter++);
  return "." + leaf + suffix;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces the file at `target` with `data` as a whole: the bytes go to a fresh
// file in the same folder, reach the disk, and only then take the target's name.
// A write that fails at any point leaves the previous file as it was, and two
// writes to one path never mix.
Failure write_whole_file(const std::filesystem::path& target, const std::string& shown, const std::uint8_t* data,
                         std::size_t size) {
  auto open_failed = [&](int err) {
    return "failed to open file at path: " + shown + " with error: " + std::strerror(err);
  };
  auto write_failed = [&](int err) {
    return "failed to write file at path: " + shown + " with error: " + std::strerror(err);
  };
  const std::string leaf = target.filename().string();
  UniqueFd dir = open_folder(target.parent_path());
  if (!dir) return open_failed(errno);

  mode_t mode = 0644;
  bool keep_mode = false;
  struct stat st {};
  if (::fstatat(dir.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) return open_failed(EISDIR);
    if (S_ISREG(st.st_mode)) {
      mode = st.st_mode & 07777;
      keep_mode = true;
    }
  }
  std::string temp;
  UniqueFd file;
  for (int attempt = 0; attempt < 16 && !file; ++attempt) {
    temp = temp_name(leaf);
    file = UniqueFd(
        ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keep_mode ? 0600 : mode));
    if (!file && errno != EEXIST) break;
  }
  if (!file) return open_failed(errno);
  bool ok = (!keep_mode || ::fchmod(file.get(), mode) == 0) && write_all(file.get(), data, size) &&
            ::fsync(file.get()) == 0;
  int err = errno;
  if (file.close() != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::renameat(dir.get(), temp.c_str(), dir.get(), leaf.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return write_failed(err);
  }
  ::fsync(dir.get());  // the new name itself survives a crash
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
      auto contents = call.args.find("contents");
      if (contents == call.args.end() || !contents->is_string()) {
        reply->reject("invalid args `contents` for command `write_text_file`: expected a string");
        return true;
      }
      auto text = std::make_shared<std::string>(contents->get<std::string>());
      write(call, reply, [text] { return std::make_pair(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()); });
      return true;
    }
    if (call.name == "write_file") {
      auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(call.body));
      // A body (even an empty one, which empties the file) wins; without one the
      // bytes must come as numbers. Neither is a malformed call, not an order to
      // empty the file.
      if (!call.has_body) {
        auto c = call.args.find("contents");
        if (c == call.args.end() || !c->is_array()) {
          reply->reject("invalid args `contents` for command `write_file`: expected bytes");
          return true;
        }
        bytes->reserve(c->size());
        for (const auto& v : *c) {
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
    auto p = call.args.find("path");
    if (p == call.args.end() || !p->is_string()) {
      reply->reject("invalid args `path` for command `" + call.name + "`: expected a string");
      return;
    }
    std::string shown = p->get<std::string>();
    std::optional<std::filesystem::path> resolved = scope_ ? scope_->admit(shown) : std::nullopt;
    if (!resolved) {
      reply->reject(forbidden_path_message(shown));
      return;
    }
    std::shared_ptr<Reply> r(std::move(reply));
    host_->run_in_background([r, target = *resolved, shown, data] {
      // The path is resolved again here: a link put in its way since the check
      // would lead somewhere the check never saw.
      if (resolve_path(shown) != target) {
        r->reject(forbidden_path_message(shown));
        return;
      }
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
