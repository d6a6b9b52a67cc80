#pragma once
// StartupTimings: how long the way from launch to the first frame and to the menu takes, and
// the peak resident memory of the run. Each step is logged at debug level as it ends
// ("Start-up: window and GL context 0.081 s"); `vantle --timings` prints the summary that
// bench/startup-memory reads.

#include <chrono>
#include <string>
#include <vector>

namespace vantle {

class StartupTimings {
 public:
  using Clock = std::chrono::steady_clock;

  explicit StartupTimings(Clock::time_point launch) : launch_(launch), last_(launch) {}

  // Ends the step `what`, logging its own length and the time since launch.
  void Step(const std::string& what);
  // Seconds since launch.
  double Now() const;

  void FirstFrame();                      // the first frame was presented
  void MenuReady(double loadingMinimum);  // the world's first frame was presented
  bool firstFrameShown() const { return firstFrame_ >= 0; }
  bool menuShown() const { return menuReady_ >= 0; }

  // "vantle: start-up: first frame 0.214 s, menu ready 0.735 s (0.021 s after the loading
  // scene's minimum of 0.50 s); peak memory 96.4 MB", with the steps on the lines before.
  std::string Report() const;

  // The process's peak resident memory (VmHWM) in kB; 0 where it cannot be read.
  static long PeakResidentKb();

 private:
  struct Mark {
    std::string what;
    double seconds;  // its own length
    double at;       // since launch
  };

  Clock::time_point launch_;
  Clock::time_point last_;
  std::vector<Mark> marks_;
  double firstFrame_ = -1;
  double menuReady_ = -1;
  double loadingMinimum_ = 0;
};

}  // namespace vantle
