// The browser build's icons for its web app manifest, painted as the desktop's are: run by
// node at build time, `node vantle-icon.js SIZE FILE [SIZE FILE...]` (the files are the
// host's: the tool is linked with NODERAWFS).
#include <cstdlib>
#include <string>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) return 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    if (size < vantle::kMinIconSize || size > vantle::kMaxIconSize) return 2;
    if (!vantle::WriteAppIcon(size, argv[i + 1])) return 1;
  }
  return 0;
}
