#include "platform/audio/SoundLibraryQuiet.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/objects/Log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define VANTLE_ALSA_NOISE 1
#endif

namespace vantle {

namespace {

#ifdef VANTLE_ALSA_NOISE
// ALSA's snd_lib_error_handler_t.
extern "C" void ToDebugLog(const char* file, int line, const char* function, int error, const char* format,
                           ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::Logger().debug("ALSA {}:{} ({}): {}{}{}", file ? file : "?", line, function ? function : "?", text,
                      error ? ": " : "", error ? std::strerror(std::abs(error)) : "");
}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);
#endif

}  // namespace

SoundLibraryQuiet::SoundLibraryQuiet() {
  if (std::getenv("ALSOFT_LOGLEVEL")) return;  // the user wants to hear the sound library
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef VANTLE_ALSA_NOISE
  // The very library the sound library loads by this name; nothing when ALSA is not there.
  alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa_) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa_, "snd_lib_error_set_handler")))
    set(&ToDebugLog);
#endif
}

SoundLibraryQuiet::~SoundLibraryQuiet() {
#ifdef VANTLE_ALSA_NOISE
  if (alsa_) dlclose(alsa_);
#endif
}

}  // namespace vantle
