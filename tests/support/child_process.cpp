/*
 * Runs code in a child process and brings its output back through a pipe. The child comes from a
 * plain fork that calls a function, or from a fork that executes this same program again with its
 * own arguments, environment and standard input. In both cases the parent drops its copy of the
 * write end, and Collect then reads to the end and reaps the child. If a pipe or fork fails, the
 * result keeps started false.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {
bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A short write moves the loop on; an error or a write of nothing gives up.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[65536];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
  return bytes;
}

// The parent's side once the child runs: everything it writes, then its end.
void Collect(ChildRun& run, pid_t child, int fd) {
  run.started = true;
  // Reading comes before waitpid: a child with more output than the pipe holds can't exit until
  // someone reads it.
  run.bytes = ReadAll(fd);
  close(fd);
  waitpid(child, &run.status, 0);
}
}  // namespace

// A run that never started still has status 0, which reads as a clean exit, so started is tested
// first.
bool ChildRun::EndedNormally() const { return started && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

ChildRun RunInChild(const std::function<std::string()>& body) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (child == 0) {
    close(fds[0]);
    // A child that cannot hand back all its bytes has not ended normally.
    _exit(WriteAll(fds[1], body()) ? 0 : 2);
  }
  // While the parent held this end open, ReadAll would never see the end of the data.
  close(fds[1]);
  Collect(run, child, fds[0]);
  return run;
}

ChildRun RunSelfInChild(const std::vector<std::string>& arguments,
                        const std::vector<std::pair<std::string, std::string>>& environment, const std::string& input) {
  ChildRun run;
  int in[2], out[2];
  if (pipe(in) != 0) return run;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return run;
  }
  // The whole input waits in the pipe before the child starts, so nothing blocks on a
  // child that is not reading yet, or is gone.
  if (static_cast<size_t>(fcntl(in[1], F_GETPIPE_SZ)) < input.size())
    fcntl(in[1], F_SETPIPE_SZ, static_cast<int>(input.size()));
  const bool fits = static_cast<size_t>(fcntl(in[1], F_GETPIPE_SZ)) >= input.size();
  const bool written = fits && WriteAll(in[1], input);
  // Closed before the fork, so no process holds a write end and the child meets the end of its
  // input right after the last byte.
  close(in[1]);
  const pid_t child = written ? fork() : -1;
  if (child < 0) {
    close(in[0]);
    close(out[0]);
    close(out[1]);
    return run;
  }
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(out[0]);
    close(out[1]);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    // execv takes pointers to writable characters, so they point into these copies, which must not
    // be resized afterwards.
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    // Reached only when execv fails; the nonzero code keeps EndedNormally false.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  Collect(run, child, out[0]);
  return run;
}

std::string ReadChildInput() { return ReadAll(STDIN_FILENO); }

void ExitChildWith(const std::string& bytes) { _exit(WriteAll(STDOUT_FILENO, bytes) ? 0 : 2); }
