/*
 * Collects timed steps on a steady clock and formats them as text. Each step runs from the end of
 * the one before, or from launch for the first, so steps must be ended in the order they happen.
 * FirstFrame and MenuReady add a step and also keep its time since launch; while that is still
 * negative, Report leaves the milestone out.
 */
#include "app/StartupTimings.h"

#include <spdlog/fmt/fmt.h>

#include <fstream>

#include "platform/objects/Log.h"

namespace vantle {

double StartupTimings::Now() const { return std::chrono::duration<double>(Clock::now() - launch_).count(); }

void StartupTimings::Step(const std::string& what) {
  const Clock::time_point now = Clock::now();
  // If the previous step ended at 0.20 s and this one ends at 0.30 s, it is stored as 0.10 s long,
  // at 0.30 s.
  const Mark mark{what, std::chrono::duration<double>(now - last_).count(), Now()};
  last_ = now;
  Log::Logger().debug("Start-up: {} {:.3f} s (at {:.3f} s)", mark.what, mark.seconds, mark.at);
  marks_.push_back(mark);
}

void StartupTimings::FirstFrame() {
  Step("first frame");
  // Taken from the mark Step has just added, so the milestone and the list agree.
  firstFrame_ = marks_.back().at;
}

void StartupTimings::MenuReady(double loadingMinimum) {
  Step("world scene drawn");
  menuReady_ = marks_.back().at;
  loadingMinimum_ = loadingMinimum;
}

std::string StartupTimings::Report() const {
  std::string out;
  for (const Mark& mark : marks_)
    out +=
        fmt::format("vantle: start-up step: {} {:.3f} s (at {:.3f} s)\n", mark.what, mark.seconds, mark.at);
  out += fmt::format("vantle: start-up: launched at {:.6f} s of the monotonic clock\n",
                     std::chrono::duration<double>(launch_.time_since_epoch()).count());
  out += "vantle: start-up:";
  if (firstFrame_ >= 0) out += fmt::format(" first frame {:.3f} s", firstFrame_);
  // The minimum counts from the first frame: 0.735 - 0.214 - 0.50 leaves 0.021 s.
  if (menuReady_ >= 0)
    out += fmt::format(", menu ready {:.3f} s ({:.3f} s after the loading scene's minimum of {:.2f} s)",
                       menuReady_, menuReady_ - firstFrame_ - loadingMinimum_, loadingMinimum_);
  out += fmt::format("; peak memory {:.1f} MB\n", static_cast<double>(PeakResidentKb()) / 1024.0);
  return out;
}

long StartupTimings::PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // stol skips the blanks after the six-character label and stops before the unit.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace vantle
