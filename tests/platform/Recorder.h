#pragma once
// A component that writes every entry point it receives into a shared journal, so tests
// can compare the order of calls with what the engine contract promises.

#include <string>
#include <vector>

#include "platform/objects/Engine.h"

namespace vantle::testing {

using Journal = std::vector<std::string>;
using Calls = std::vector<std::string>;

class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnStart() override { Note("OnStart"); }
  void OnUpdate() override {
    Note("OnUpdate");
    ++updates;
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;

 private:
  void Note(const char* entry) { journal_->push_back(label_ + "." + entry); }
  Journal* journal_;
  std::string label_;
};

// Entries of `journal` that begin with `label` + ".", without the label.
inline std::vector<std::string> CallsOf(const Journal& journal, const std::string& label) {
  std::vector<std::string> calls;
  for (const auto& line : journal)
    if (line.rfind(label + ".", 0) == 0) calls.push_back(line.substr(label.size() + 1));
  return calls;
}

// A fresh engine stepped at 1/60 s.
struct EngineFixture {
  Journal journal;  // outlives the engine, whose shutdown still reports OnDisable/OnDestroy
  Engine engine;
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
  }
};

}  // namespace vantle::testing
