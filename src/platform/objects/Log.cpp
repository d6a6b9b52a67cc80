/*
 * Builds the process-wide logger and lets a LogCapture listen in on it. The capture adds its own
 * sink beside the stderr one, the sink stores each line it receives, and the query methods read
 * that store until the destructor detaches the sink.
 */
#include "platform/objects/Log.h"

#include <spdlog/cfg/env.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace vantle {

spdlog::logger& Log::Logger() {
  // The engine's log slot: one logger for the process, made on first use.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto made =
        std::make_shared<spdlog::logger>("vantle", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    made->set_pattern("%^[%l]%$ %v");
    made->set_level(spdlog::level::info);
    spdlog::register_logger(made);
    // Comes after register_logger because it applies to registered loggers, and after set_level so
    // that SPDLOG_LEVEL overrides the info default.
    spdlog::cfg::load_env_levels();
    return made;
  }();
  return *logger;
}

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<LogLine> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Copies the text, since the payload is only a view that spdlog may reuse after this call. The
    // pattern's level prefix is not part of it.
    lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log::Logger().sinks().push_back(sink_); }

LogCapture::~LogCapture() {
  auto& sinks = Log::Logger().sinks();
  // Matches by pointer, so overlapping captures each remove only their own sink.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

const std::vector<LogLine>& LogCapture::Lines() const { return sink_->lines; }

int LogCapture::Count(spdlog::level::level_enum level, const std::string& fragment) const {
  return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::ErrorCount() const {
  return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [](const LogLine& line) {
    return line.level == spdlog::level::err;
  }));
}

void LogCapture::Clear() { sink_->lines.clear(); }

}  // namespace vantle
