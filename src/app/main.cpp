#include "app/App.h"

int main(int argc, char** argv) {
  vantle::AppOptions options;
  if (auto exitCode = vantle::ParseCommandLine(argc, argv, options)) return *exitCode;
  if (options.checkContent) return vantle::CheckContent(options);
  vantle::App app(std::move(options));
  return app.Run();
}
