#include "app/ErrorScreen.h"

#include <glm/vec2.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Engine.h"

namespace vantle {

namespace {

constexpr Color Rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255, static_cast<float>((hex >> 8) & 0xFF) / 255,
          static_cast<float>(hex & 0xFF) / 255, 1};
}

// The failure screen's colours, on a calm dark blue rather than the game's red dim: this is
// not the player's defeat.
constexpr Color kBackdrop = Rgb(0x1B2030);
constexpr Color kPanel = Rgb(0x283047);
constexpr Color kAlert = Rgb(0xFF6B5A);
constexpr Color kQuiet = Rgb(0x9AA2BA);
constexpr Color kButton = Rgb(0xFF9F1C);

constexpr int kSortOrder = 10000;  // above every screen of the game
constexpr glm::vec2 kReference{1080, 1920};
constexpr float kPanelWidth = 960;
constexpr float kPadding = 48;
constexpr float kTextWidth = kPanelWidth - 2 * kPadding;
constexpr float kDetailSize = 40;
constexpr float kLineHeight = 54;
constexpr size_t kFileLines = 3;
constexpr size_t kProblemLines = 7;  // with the file's, the panel stays within a phone screen

GameObject& Element(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject& object = CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  auto& layout = object.AddComponent<RectTransform>();
  layout.anchorMin = layout.anchorMax = anchor;
  layout.pivot = {0.5f, 1};
  layout.anchoredPosition = position;
  layout.sizeDelta = size;
  return object;
}

void Fill(GameObject& object) {
  auto& layout = *object.GetComponent<RectTransform>();
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  layout.anchoredPosition = {0, 0};
  layout.sizeDelta = {0, 0};
}

void Text(GameObject& object, const std::string& text, float size, Color color,
          TextAlignment alignment = TextAlignment::Center) {
  auto& label = object.AddComponent<TextLabel>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
}

Image& Picture(GameObject& object, const char* sprite, Color color) {
  auto& image = object.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

// Elements one under the other from the top of `parent`, which grows to hold them.
class Column {
 public:
  Column(GameObject& parent, float top) : parent_(parent), y_(top) {}

  GameObject& Add(const char* name, float width, float height, float gapAfter = 0) {
    GameObject& object = Element(parent_, name, {0.5f, 1}, {0, -y_}, {width, height});
    y_ += height + gapAfter;
    return object;
  }
  void Lines(const std::vector<std::string>& lines, Color color) {
    for (const std::string& line : lines)
      Text(Add("Line", kTextWidth, kLineHeight), line, kDetailSize, color, TextAlignment::Left);
  }
  void Gap(float height) { y_ += height; }
  // Sets the parent's height to what was added, plus `bottom`.
  void Close(float bottom) { parent_.GetComponent<RectTransform>()->sizeDelta.y = y_ + bottom; }

 private:
  GameObject& parent_;
  float y_;
};

std::vector<std::string> Limited(std::vector<std::string> lines, size_t most) {
  if (lines.size() <= most) return lines;
  lines.resize(most);
  lines.back() += " ...";
  return lines;
}

// A path keeps its end, where the file's name is.
std::vector<std::string> LimitedPath(std::vector<std::string> lines, size_t most) {
  if (lines.size() <= most) return lines;
  lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(most));
  lines.front() = "... " + lines.front();
  return lines;
}

void Details(Column& panel, const LoadFailure& failure, const TextWidth& width) {
  const auto measure = [&](const std::string& text) { return width(text, kDetailSize); };
  if (!failure.file.empty()) {
    Text(panel.Add("File Caption", kTextWidth, 50, 6), "FILE", 34, kQuiet, TextAlignment::Left);
    panel.Lines(LimitedPath(WrapText(failure.file, kTextWidth, measure), kFileLines), Color::White());
    panel.Gap(28);
  }
  Text(panel.Add("Problem Caption", kTextWidth, 50, 6), failure.problems.size() > 1 ? "PROBLEMS" : "PROBLEM",
       34, kQuiet, TextAlignment::Left);
  // Whole problems while they fit; the first one always, cut short if it must be.
  size_t lines = 0;
  size_t shown = 0;
  for (const std::string& problem : failure.problems) {
    const std::vector<std::string> wrapped = WrapText(problem, kTextWidth, measure);
    if (shown > 0 && lines + wrapped.size() > kProblemLines - 1) break;
    panel.Lines(Limited(wrapped, kProblemLines), Rgb(0xFFD6D0));
    panel.Gap(12);
    lines += wrapped.size();
    ++shown;
  }
  if (shown < failure.problems.size())
    Text(panel.Add("More", kTextWidth, 44),
         "and " + std::to_string(failure.problems.size() - shown) + " more, listed in the log", 34, kQuiet,
         TextAlignment::Left);
}

void QuitButton(Column& column, std::function<void()> quit) {
  GameObject& object = column.Add("Quit Button", 560, 170);
  Picture(object, "button", kButton);
  object.AddComponent<Button>().AddListener(std::move(quit));
  GameObject& caption = Element(object, "Caption", {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(caption);
  Text(caption, "QUIT", 80, Color::White());
}

}  // namespace

LoadFailure DescribeLoadFailure(const std::string& scene, const std::exception& error,
                                const std::filesystem::path& contentRoot) {
  LoadFailure failure{scene, "", {}};
  const auto* content = dynamic_cast<const ContentError*>(&error);
  if (!content || content->problems().empty()) {
    failure.problems.push_back(error.what());
    return failure;
  }
  failure.file = content->file();
  for (const ContentProblem& problem : content->problems()) {
    std::string where = problem.pointer.empty() ? "" : "#" + problem.pointer;
    if (problem.file != failure.file) {
      // Another file (a template, an asset): named from the content folder, to stay short.
      const std::filesystem::path relative =
          std::filesystem::path(problem.file).lexically_relative(contentRoot);
      const bool inside = !relative.empty() && *relative.begin() != "..";
      where = (inside ? relative.generic_string() : problem.file) + where;
    }
    failure.problems.push_back(where.empty() ? problem.message : where + ": " + problem.message);
  }
  return failure;
}

float EstimatedTextWidth(const std::string& text, float fontSize) {
  // DejaVu Sans Bold's widest common glyphs advance about 0.7 of the font's height; most
  // are near 0.6. Counting bytes also over-counts any character beyond ASCII.
  return static_cast<float>(text.size()) * 0.64f * fontSize;
}

std::vector<std::string> WrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (!rest.empty()) {
    if (width(rest) <= maxWidth) {
      lines.push_back(rest);
      break;
    }
    size_t fits = 1;  // the longest start that fits, at least one character
    while (fits < rest.size() && width(rest.substr(0, fits + 1)) <= maxWidth) ++fits;
    size_t cut = rest.rfind(' ', fits);
    if (cut == std::string::npos || cut == 0) {
      const size_t mark = rest.find_last_of("/#", fits - 1);
      cut = mark == std::string::npos || mark == 0 ? fits : mark + 1;
    }
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
    rest.erase(0, rest.find_first_not_of(' '));
  }
  return lines;
}

void FitToScreen(Canvas& canvas, glm::vec2 screen) {
  // The whole reference size stays in view: scaled by whichever side is short.
  canvas.matchWidthOrHeight = screen.x * kReference.y > screen.y * kReference.x ? 1.0f : 0.0f;
}

Canvas& ShowErrorScreen(const LoadFailure& failure, const TextWidth& width, std::function<void()> quit) {
  GameObject& root = CreateObject("Error Screen");
  DontDestroyOnLoad(root);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = kReference;
  canvas.sortOrder = kSortOrder;
  root.AddComponent<RectTransform>();
  GameObject& backdrop = Element(root, "Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(backdrop);
  Picture(backdrop, "", kBackdrop).raycastTarget = true;  // nothing under it can be touched

  // Centred as a whole, so that it sits well on any height of screen.
  GameObject& block = Element(root, "Content", {0.5f, 0.5f}, {0, 0}, {kReference.x, 0});
  block.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Column column(block, 0);
  GameObject& icon = column.Add("Icon", 170, 170, 36);
  Picture(icon, "circle", kAlert);
  Text(icon, "!", 130, Color::White());
  Text(column.Add("Title", 1040, 130, 4), "LOADING FAILED", 104, kAlert);
  Text(column.Add("Subtitle", 1040, 70, 44), "'" + failure.scene + "' could not be loaded", 50,
       Color::White());

  GameObject& panelObject = column.Add("Details", kPanelWidth, 0);
  Picture(panelObject, "panel", kPanel);
  Column panel(panelObject, kPadding);
  Details(panel, failure, width);
  panel.Close(kPadding - 10);
  column.Gap(panelObject.GetComponent<RectTransform>()->sizeDelta.y + 48);

  Text(column.Add("Hint", 1040, 60, 40), "Reinstalling the game restores its files.", 40, kQuiet);
  QuitButton(column, std::move(quit));
  column.Close(0);
  return canvas;
}

}  // namespace vantle
