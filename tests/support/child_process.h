// Runs a piece of a test in a child process, for what can happen only once per process
// (a whole program, a whole game) or may crash: the parent gets back what the child wrote.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Runs this test program once more from its very start (its static objects made anew)
// in a child process, with the arguments after its name, the environment with these
// variables added, and `input` on its standard input; the child answers with
// ExitChildWith, and the parent gets back those bytes.
ChildRun RunSelfInChild(const std::vector<std::string>& arguments,
                        const std::vector<std::pair<std::string, std::string>>& environment, const std::string& input);

// The child's side: all of its standard input.
std::string ReadChildInput();
// The child's side: writes the bytes to its standard output and ends the process at
// once (no exit handlers: the program's objects are left as they are).
[[noreturn]] void ExitChildWith(const std::string& bytes);
