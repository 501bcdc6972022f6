// Runs a piece of a test in a child process, for what can happen only once per process
// (a whole program, a whole game) or may crash: the parent gets back what the child wrote.
#pragma once
#include <functional>
#include <string>

struct ChildRun {
  std::string bytes;     // everything the child's body returned
  bool started = false;  // a pipe and a child process were made
  int status = 0;        // the child's end, as waitpid reports it
  // The child wrote all its bytes and exited with 0.
  bool EndedNormally() const;
};

// Forks, runs `body` in the child, sends the string it returns to the parent and
// exits the child; the parent reads until the child is gone and waits for it.
ChildRun RunInChild(const std::function<std::string()>& body);
