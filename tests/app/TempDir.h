#pragma once
// A fresh directory for one test, named after it, gone when the test ends however it ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantle {

struct TempDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("vantle-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { std::filesystem::remove_all(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

}  // namespace vantle
