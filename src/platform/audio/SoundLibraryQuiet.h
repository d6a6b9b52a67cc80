#pragma once
// SoundLibraryQuiet: keeps the sound library's own lines off the console while a device
// opens. Where there is no sound device, OpenAL Soft and ALSA (which it plays through on
// Linux) print some nine lines to standard error before the game can say once that it runs
// without sound. Unless the user asked for OpenAL Soft's diagnostics by setting
// ALSOFT_LOGLEVEL, making one sets ALSOFT_LOGLEVEL to 0 (read by OpenAL Soft when it starts,
// so make it before the first OpenAL call) and sends ALSA's messages to the log at debug
// level (SPDLOG_LEVEL=debug shows them) for as long as ALSA stays loaded.

namespace vantle {

class SoundLibraryQuiet {
 public:
  SoundLibraryQuiet();
  ~SoundLibraryQuiet();  // lets go of ALSA; the sound library keeps it loaded if it plays through it
  SoundLibraryQuiet(const SoundLibraryQuiet&) = delete;
  SoundLibraryQuiet& operator=(const SoundLibraryQuiet&) = delete;

 private:
  void* alsa_ = nullptr;  // ALSA, held so the sound library finds it with our handler set
};

}  // namespace vantle
