/*
 * Carries scripts and records across a process border as bytes, parses script text and hashes
 * pictures. One field list per type, templated over the stream, drives both Writer and Reader, so
 * the two directions cannot disagree on the order. Reader does not report a fault where it
 * happens: the first bad read clears its flag, later reads take nothing, and Whole gives the
 * verdict at the end.
 */
#include "tests/gameplay/replay_record.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "input/keyboard.h"

namespace {
// Names match exactly, capitals included; an unknown name leaves key as it was.
bool KeyCode(const std::string& name, int& key) {
  struct Named {
    const char* name;
    int key;
  } keys[] = {{"RIGHT", DIK_RIGHT}, {"LEFT", DIK_LEFT}, {"UP", DIK_UP}, {"DOWN", DIK_DOWN}};
  for (const Named& k : keys)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  return false;
}

// ---- The record crosses from the child to the parent as plain bytes, each field in the
// order its field list gives, which the writer and the reader both follow.
struct Writer {
  std::string bytes;
  template <typename T>
  void Pod(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
  }
  // Elements go as raw memory, padding included, so both ends must lay out T alike.
  template <typename T>
  void Vector(const std::vector<T>& values) {
    Pod(static_cast<uint64_t>(values.size()));
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
  }
  void String(const std::string& s) {
    Pod(static_cast<uint64_t>(s.size()));
    bytes.append(s);
  }
  // A count, then each element's own fields.
  template <typename T, typename Fields>
  void List(const std::vector<T>& values, size_t /* the least bytes each takes, for the reader */, Fields fields) {
    // For elements that own memory themselves, whose raw bytes would only carry pointers.
    Pod(static_cast<uint64_t>(values.size()));
    for (const T& value : values) fields(value);
  }
};

// Keeps a reference, so the bytes must outlive the reader. The position never passes their end,
// which keeps the subtractions in Count from wrapping.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  template <typename T>
  void Pod(T& value) {
    if (!ok || at + sizeof(T) > bytes.size()) {
      ok = false;
      return;
    }
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
  }
  // Checks a count before any room is made for it. It divides because a product could wrap: 2^61
  // elements of 8 bytes would come to 0 in 64 bits and pass. A refused count returns 0, so the
  // callers end up with something empty.
  uint64_t Count(size_t each) {
    uint64_t n = 0;
    Pod(n);
    if (ok && (each == 0 ? n > bytes.size() - at : n > (bytes.size() - at) / each)) ok = false;
    return ok ? n : 0;
  }
  template <typename T>
  void Vector(std::vector<T>& values) {
    values.resize(Count(sizeof(T)));
    if (!ok || values.empty()) return;  // an empty vector's data may be null
    std::memcpy(values.data(), bytes.data() + at, values.size() * sizeof(T));
    at += values.size() * sizeof(T);
  }
  void String(std::string& s) {
    s.resize(Count(1));
    if (!ok) return;
    std::memcpy(s.data(), bytes.data() + at, s.size());
    at += s.size();
  }
  // No more elements than the bytes left could hold, at the least bytes each takes.
  template <typename T, typename Fields>
  void List(std::vector<T>& values, size_t leastBytes, Fields fields) {
    values.resize(Count(leastBytes));
    for (T& value : values) fields(value);
  }
  // Every byte read, and no more.
  bool Whole() const { return ok && at == bytes.size(); }
};

// The field lists, one for each thing that crosses: Record is the const record for the
// writer and the record to fill for the reader.
template <typename Stream, typename Record>
void RecordFields(Stream& s, Record& r) {
  s.Pod(r.setUp);
  s.String(r.error);
  s.Vector(r.ticks);
  s.Vector(r.commands);
  s.Vector(r.levelEnds);
  // A snapshot really takes at least 24 bytes, a double and two counts; the 8 given here is a
  // looser bound, which cannot refuse a valid list.
  s.List(r.snapshots, sizeof(double), [&s](auto& snapshot) {
    s.Pod(snapshot.seconds);
    s.Vector(snapshot.pixels);
    s.Vector(snapshot.palette);
  });
  s.Pod(r.frameSteps);
  s.Pod(r.level);
  s.Pod(r.hitsLeft);
  s.Pod(r.points);
  s.Pod(r.dead);
  s.Pod(r.gameStarted);
}

template <typename Stream, typename Script>
void ScriptFields(Stream& s, Script& script) {
  s.String(script.name);
  s.Pod(script.passMilliseconds);
  s.Vector(script.actions);
}
}  // namespace

std::string SerialiseReplay(const ReplayRecord& record) {
  Writer out;
  RecordFields(out, record);
  return out.bytes;
}

// On false the record may be partly filled and must not be used. Leftover bytes are refused as
// well as missing ones.
bool DeserialiseReplay(const std::string& bytes, ReplayRecord& record) {
  Reader in{bytes};
  RecordFields(in, record);
  return in.Whole();
}

std::string SerialiseReplayScript(const ReplayScript& script) {
  Writer out;
  ScriptFields(out, script);
  return out.bytes;
}

bool DeserialiseReplayScript(const std::string& bytes, ReplayScript& script) {
  Reader in{bytes};
  ScriptFields(in, script);
  return in.Whole();
}

// Right and bottom lie outside the area: the first one covers rows 505 to 533.
bool InTextArea(int x, int y) {
  for (const TextArea& a : kTextAreas)
    if (a.left <= x && x < a.right && a.top <= y && y < a.bottom) return true;
  return false;
}

// Position comes from the index at 800 pixels a row: index 404010 is x 10, y 505, which a textless
// hash skips altogether. The product wraps at 64 bits by definition, and an empty picture gives
// the starting value.
uint64_t FrameHash(const std::vector<uint8_t>& pixels, bool textless) {
  constexpr int kWidth = 800;
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
    if (textless && InTextArea(x, y)) continue;
    h = (h ^ pixels[i]) * 1099511628211ull;
  }
  return h;
}

bool ParseReplayScript(const std::string& text, ReplayScript& script, std::string& error) {
  // Clears whatever the caller's script held, so that absent name and pass lines leave the
  // defaults.
  script = ReplayScript{};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double last = 0;
  bool ended = false;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    // Blank and comment lines are still counted, and may follow the end.
    if (!(words >> first)) continue;
    // The comma stores the message and then returns false, here and in the returns below.
    if (ended) return error = where + "nothing may follow the end", false;
    if (first == "name") {
      std::getline(words >> std::ws, script.name);
      continue;
    }
    if (first == "pass") {
      if (!(words >> script.passMilliseconds) || script.passMilliseconds < 0)
        return error = where + "pass needs milliseconds", false;
      continue;
    }
    ReplayAction a;
    char* endOfNumber = nullptr;
    a.seconds = std::strtod(first.c_str(), &endOfNumber);
    // The whole word must be a number, so 1.5s is refused; the negated test also catches NaN,
    // which compares false with everything.
    if (*endOfNumber != '\0' || !(a.seconds >= 0)) return error = where + "expected a time, got '" + first + "'", false;
    // Equal times are allowed and run in script order. PlayReplay only looks at the next action,
    // so an earlier time further down would come late.
    if (a.seconds < last) return error = where + "times must not go backwards", false;
    last = a.seconds;
    std::string command, key;
    if (!(words >> command)) return error = where + "a time needs a command", false;
    if (command == "press" || command == "release") {
      a.kind = command == "press" ? ReplayAction::Press : ReplayAction::Release;
      if (!(words >> key) || !KeyCode(key, a.key)) return error = where + "unknown key '" + key + "'", false;
    } else if (command == "F1") {
      a.kind = ReplayAction::NewGame;
    } else if (command == "F7") {
      a.kind = ReplayAction::NextLevel;
    } else if (command == "away") {
      a.kind = ReplayAction::Away;
    } else if (command == "back") {
      a.kind = ReplayAction::Back;
    } else if (command == "snapshot") {
      a.kind = ReplayAction::Snapshot;
    } else if (command == "end") {
      a.kind = ReplayAction::End;
      ended = true;
    } else {
      return error = where + "unknown command '" + command + "'", false;
    }
    std::string extra;
    if (words >> extra) return error = where + "unexpected '" + extra + "'", false;
    script.actions.push_back(a);
  }
  if (!ended) return error = "the script has no end", false;
  return true;
}
