#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/file_io.h"

extern char** environ;

namespace kz {

std::optional<int> SpawnProcess(const std::string& path,
                                const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto native = NativePath(path);
  pid_t pid = 0;
  if (!native || posix_spawn(&pid, native->c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return std::nullopt;
  // posix_spawn may report a program that cannot run only through the
  // child's exit status 127; a child already gone that way did not start.
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return std::nullopt;
  return static_cast<int>(pid);
}

void ReapWhenEnded(int pid) {
  // Detached: a child that never ends keeps only this thread waiting, and
  // the editor's exit ends it.
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the child is reaped when the editor exits.
  }
}

}  // namespace kz
