#pragma once
// The engine's debug log: plain text lines at the levels debug (shown with
// SPDLOG_LEVEL=debug), information and error, written through spdlog to standard error. Tests attach a
// LogCapture to read what was logged.

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle {

namespace Log {

// The shared logger; created on first use, honours SPDLOG_LEVEL.
spdlog::logger& Logger();

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> format, Args&&... args) {
  Logger().debug(format, std::forward<Args>(args)...);
}

template <typename... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
  Logger().info(format, std::forward<Args>(args)...);
}

template <typename... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
  Logger().error(format, std::forward<Args>(args)...);
}

}  // namespace Log

// One captured line.
struct LogLine {
  spdlog::level::level_enum level;
  std::string text;
};

// Records every line logged while it lives (RAII: attaches a sink, detaches it again).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const;
  // Number of lines at `level` whose text contains `fragment`.
  int Count(spdlog::level::level_enum level, const std::string& fragment) const;
  bool HasError(const std::string& fragment) const { return Count(spdlog::level::err, fragment) > 0; }
  bool HasInfo(const std::string& fragment) const { return Count(spdlog::level::info, fragment) > 0; }
  int ErrorCount() const;
  void Clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace vantle
