// What the desktop sees of the game: its icon and the help that says where the save lives.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "app/App.h"
#include "app/AppIcon.h"
#include "app/TempDir.h"

namespace vantle {
namespace {

// Works on its own copy of the arguments, because the command line needs writable strings and a
// program name in front. A result without a value means that parsing found no reason to exit,
// while a value is the exit code.
std::optional<int> Parse(std::vector<std::string> args, AppOptions& options) {
  args.insert(args.begin(), "vantle");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(Desktop, WriteIconTakesASizeAndAFileAndRefusesAnythingElseInOneLine) {
  AppOptions options;
  ASSERT_FALSE(Parse({"--write-icon", "1024", "icon.png"}, options));
  EXPECT_EQ(options.iconSize, 1024);
  EXPECT_EQ(options.iconFile, "icon.png");

  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The cases are a size below 16, a size that is no number, an empty file name, and one or both
  // values missing. The empty name shows in the message as '64 ' with its trailing space.
  const Case cases[] = {
      {{"--write-icon", "8", "icon.png"},
       "--write-icon wants SIZE (a whole number from 16 to 1024) and FILE, not '8 icon.png'"},
      {{"--write-icon", "big", "icon.png"}, "--write-icon wants SIZE (a whole number from 16 to 1024)"},
      {{"--write-icon", "64", ""},
       "--write-icon wants SIZE (a whole number from 16 to 1024) and FILE, not '64 '"},
      {{"--write-icon", "64"}, "--write-icon wants two values: SIZE"},
      {{"--write-icon"}, "--write-icon wants two values: SIZE"},
  };
  for (const Case& c : cases) {
    AppOptions ignored;
    ::testing::internal::CaptureStderr();
    const auto code = Parse(c.args, ignored);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(code.has_value()) << c.args.size();
    EXPECT_EQ(*code, 2);
    EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    // Exactly one newline proves that the refusal is a single line with no usage text after it.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
}

TEST(Desktop, HelpSaysWhereTheSaveLivesAndHowToMoveIt) {
  AppOptions options;
  ::testing::internal::CaptureStdout();
  const auto code = Parse({"--help"}, options);
  const std::string help = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  for (const char* says : {"preferences.db", "$XDG_DATA_HOME/Vantle/Vantle/", "~/.local/share/Vantle/Vantle/",
                           "--data-dir DIR", "--write-icon"})
    EXPECT_NE(help.find(says), std::string::npos) << says << " in\n" << help;
}

TEST(Desktop, TheIconIsThePlayersBlueStarBannerOnTransparent) {
  const SpriteImage icon = PaintAppIcon(256);
  ASSERT_EQ(icon.width, 256);
  ASSERT_EQ(icon.height, 256);
  // Gives the four bytes of a pixel, with rows counted from the picture's bottom. The point (60,
  // 220) starts at byte (220 * 256 + 60) * 4 = 225520 and lies near the top.
  auto at = [&](int x, int y) { return &icon.rgba[static_cast<size_t>((y * 256 + x) * 4)]; };
  EXPECT_EQ(at(2, 2)[3], 0);  // the corners stay clear for the desktop's background
  EXPECT_EQ(at(253, 2)[3], 0);
  const std::uint8_t* banner = at(60, 220);  // the banner's face, left of the star
  EXPECT_EQ(banner[3], 255);
  EXPECT_GT(banner[2], 200);  // blue
  EXPECT_LT(banner[0], 80);
  const std::uint8_t* star = at(128, 152);  // the star's middle stays dark
  EXPECT_EQ(star[3], 255);
  EXPECT_LT(star[2], 60);
}

TEST(Desktop, TheWrittenIconIsAStraightAlphaPngTheRightWayUp) {
  TempDir dir;
  std::filesystem::create_directories(dir.path);
  const std::string file = (dir.path / "icon.png").string();
  ASSERT_TRUE(WriteAppIcon(64, file));
  int w = 0, h = 0, channels = 0;
  // Asking for four channels gives RGBA whatever the file holds, so the offsets below can count
  // four bytes a pixel.
  stbi_uc* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  const SpriteImage icon = PaintAppIcon(64);
  // A PNG holds its pixels un-premultiplied (the outline's soft edge shows it), and its
  // first row is the picture's top, the sprite's last.
  for (int row : {2, 20, 50})
    for (int x = 0; x < 64; ++x) {
      // Row 2 of the file is compared with row 63 - 2 = 61 of the sprite.
      const std::uint8_t* painted = &icon.rgba[static_cast<size_t>(((63 - row) * 64 + x) * 4)];
      const stbi_uc* written = png + (row * 64 + x) * 4;
      EXPECT_EQ(written[3], painted[3]) << row << "," << x;
      // Multiplying by alpha again must lead back to the painted value. A painted blue of 100 at
      // alpha 128 is stored as 199, and 199 * 128 / 255 is 99.9. The tolerance of 2 absorbs
      // rounding, and nearly clear pixels are skipped because dividing by a small alpha magnifies
      // it.
      if (painted[3] > 16) EXPECT_NEAR(written[2] * painted[3] / 255.0, painted[2], 2) << row << "," << x;
    }
  stbi_image_free(png);
  // The folder in this path does not exist, so the write has to report failure.
  EXPECT_FALSE(WriteAppIcon(64, (dir.path / "missing" / "icon.png").string()));
}

}  // namespace
}  // namespace vantle
