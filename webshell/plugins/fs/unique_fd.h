// Owns one file descriptor and closes it once, however the code leaves.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace webshell {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Keeps errno: a caller may still be about to report the failure that led here.
  void reset(int fd = -1) {
    if (fd_ >= 0) {
      int err = errno;
      ::close(fd_);
      errno = err;
    }
    fd_ = fd;
  }
  // Closes now and gives close's result: a written file's last error may only show here.
  int close() {
    int fd = release();
    return fd < 0 ? 0 : ::close(fd);
  }

 private:
  int fd_ = -1;
};

}  // namespace webshell
