#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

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
    const std::string bytes = body();
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(fds[1], bytes.data() + done, bytes.size() - done);
      // A child that cannot hand back all its bytes has not ended normally.
      if (n <= 0) _exit(2);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  run.started = true;
  close(fds[1]);
  char chunk[65536];
  for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) run.bytes.append(chunk, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(child, &run.status, 0);
  return run;
}
