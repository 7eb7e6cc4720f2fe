// File permissions only count for an ordinary user: root may write anything. Tests of read-only
// files therefore run their block in a child process that, when the tests run as root, first
// gives the test folder to the user "nobody" and becomes that user.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace korvalt_test {

constexpr uid_t kNobody = 65534;

// Runs xxBlock as an ordinary user; returns "ok", the text of the exception it threw, or how
// the child failed. The block must not use gtest assertions: the child's are lost.
inline std::string AsUser(const std::string& xxFolder, const std::function<void()>& xxBlock) {
  namespace fs = std::filesystem;
  const bool root = ::geteuid() == 0;
  if (root) {
    std::error_code ec;
    if (::chown(xxFolder.c_str(), kNobody, kNobody) != 0) return "cannot give the folder away";
    for (fs::recursive_directory_iterator it(xxFolder, ec), end; !ec && it != end; it.increment(ec))
      if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return "cannot give the folder away";
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string result = "ok";
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      result = "cannot become nobody";
    } else {
      try {
        xxBlock();
      } catch (const std::exception& e) {
        result = e.what();
      }
    }
    ssize_t n = ::write(pipeFds[1], result.data(), result.size());
    ::_exit(n == ssize_t(result.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buf[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "child died of signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return result;
}

}  // namespace korvalt_test
