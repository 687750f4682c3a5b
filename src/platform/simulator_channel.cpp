/*
 * Sends two-byte notifications as datagrams to a simulator's UNIX socket and checks whether that
 * socket exists yet. The socket path is built from the temporary folder and the simulator's
 * process id.
 */
#include "platform/simulator_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/temporary_folder.h"

namespace kz {

std::string SimulatorSocketPath(int pid) {
  // With TMPDIR unset and pid 4242 this gives "/tmp/KZSimulator-4242.sock".
  return TemporaryFolder() + "KZSimulator-" + std::to_string(pid) + ".sock";
}

bool SimulatorSocketExists(int pid) {
  struct stat info {};
  return stat(SimulatorSocketPath(pid).c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool PostToSimulator(int pid, std::uint16_t value) {
  const std::string path = SimulatorSocketPath(pid);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that does not fit would name another socket.
  if (path.size() >= sizeof(address.sun_path)) return false;
  // The copy includes the terminator, which fits because the size check left room for it.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // The low byte goes first: 32772 (0x8004) is sent as 0x04, 0x80.
  const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                  static_cast<unsigned char>(value >> 8)};
  // MSG_DONTWAIT turns a full receive queue into a failure instead of a wait. MSG_NOSIGNAL keeps a
  // failed send from raising SIGPIPE.
  const ssize_t sent = sendto(fd, bytes, sizeof bytes, MSG_DONTWAIT | MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(fd);
  return sent == static_cast<ssize_t>(sizeof bytes);
}

}  // namespace kz
