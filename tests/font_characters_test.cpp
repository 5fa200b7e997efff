// Checks that the page's web font, cut down to the characters of browser/font_characters.txt,
// keeps every character the game can show: the level catalogue's, and those of every string
// literal in the sources the page is built from (the scenes' texts, the notices, the page's
// scripts). A character missing from the font would be drawn in another font, or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/levels/words.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = SOZ_SOURCE_DIR;

struct Range {
  char32_t first;
  char32_t last;
};

// A list in pyftsubset's --unicodes-file form: "U+XXXX" or "U+XXXX-YYYY", separated by commas
// or spaces, anything after "#" on a line a comment.
std::vector<Range> readRanges(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Range> ranges;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream items(line);
    std::string item;
    while (items >> item) {
      if (item.rfind("U+", 0) != 0) ADD_FAILURE() << "not a code point: " << item;
      const auto dash = item.find('-');
      const auto first = static_cast<char32_t>(std::stoul(item.substr(2, dash - 2), nullptr, 16));
      const auto last = dash == std::string::npos
                            ? first
                            : static_cast<char32_t>(std::stoul(item.substr(dash + 1), nullptr, 16));
      ranges.push_back({first, last});
    }
  }
  return ranges;
}

bool kept(const std::vector<Range>& ranges, char32_t c) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const Range& r) { return r.first <= c && c <= r.last; });
}

// The contents of the string literals ("...", '...', `...`) of a C++ or JavaScript source,
// comments skipped, as UTF-8; a \uXXXX escape is the character it names, other escapes are
// dropped (they stand for ASCII or control characters).
std::vector<std::string> literals(std::string_view source) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source.substr(i, 2) == "//") {
      i = source.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (source.substr(i, 2) == "/*") {
      i = source.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      ++i;
    } else if (const char quote = source[i]; quote == '"' || quote == '\'' || quote == '`') {
      std::string text;
      for (++i; i < source.size() && source[i] != quote; ++i) {
        if (source[i] != '\\') {
          text += source[i];
        } else if (source.substr(i + 1, 1) == "u" && i + 6 <= source.size()) {
          const auto code = std::stoul(std::string(source.substr(i + 2, 4)), nullptr, 16);
          text += platform::toUtf8(std::u16string(1, static_cast<char16_t>(code)));
          i += 5;
        } else {
          ++i;
        }
      }
      found.push_back(text);
    }
  }
  return found;
}

TEST(FontCharacters, LiteralsAreFoundOutsideComments) {
  struct Case {
    const char* source;
    std::vector<std::string> literals;
  };
  const Case cases[] = {
      {"x = 1;  // it's \"Ж\"\ny = 2;", {}},
      {"/* 'Ж' */ f(\"a\");", {"a"}},
      {R"(s = "a\"Ж";)", {"a\xD0\x96"}},
      {R"(u8"ө" + u"Ң" + '\'')", {"ө", "Ң", ""}},
      {R"(t = '\u2715' + `б`;)", {"✕", "б"}},
      {"q = a / 2; // a 'quote\nr = \"ү\";", {"ү"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(literals(c.source), c.literals);
  }
}

// The sources of the page: the game, the shared platform and drawing code, the browser
// backend and its page scripts, the web entry point; not the desktop's or the tests' backends.
std::vector<fs::path> pageSources() {
  std::vector<fs::path> files;
  for (const char* dir : {"app", "platform", "browser"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
      const fs::path relative = fs::relative(entry.path(), kRoot);
      const std::string top = relative.begin()->string() + "/" + std::next(relative.begin())->string();
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".js") &&
          top != "platform/sdl" && top != "platform/headless") {
        files.push_back(relative);
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FontCharacters, TheWebFontKeepsEveryCharacterTheGameShows) {
  const auto ranges = readRanges(kRoot / "browser/font_characters.txt");
  ASSERT_FALSE(ranges.empty());
  std::map<char32_t, std::string> missing;  // a missing character -> where it was first seen
  const auto check = [&](std::u16string_view text, const std::string& where) {
    for (const char16_t c : text) {
      if (!kept(ranges, c)) missing.try_emplace(c, where);
    }
  };

  for (std::size_t i = 0; i < Words::answers.size(); ++i) {
    check(Words::answers[i], "the answer of level " + std::to_string(i + 1));
  }
  for (std::size_t i = 0; i < Words::variants.size(); ++i) {
    check(Words::variants[i], "a clue of level " + std::to_string(i / 4 + 1));
  }
  const auto files = pageSources();
  EXPECT_TRUE(std::find(files.begin(), files.end(), "app/scene/ui_strings.h") != files.end());
  EXPECT_TRUE(std::find(files.begin(), files.end(), "platform/web/page/notice.js") != files.end());
  for (const auto& file : files) {
    std::ifstream in(kRoot / file, std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const auto& literal : literals(source)) {
      const auto text = platform::fromUtf8(literal);
      ASSERT_TRUE(text) << file << ": a literal that is not UTF-8";
      check(*text, file.string() + ": \"" + literal + "\"");
    }
  }

  for (const auto& [c, where] : missing) {
    ADD_FAILURE() << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
                  << static_cast<unsigned>(c)
                  << " is not in browser/font_characters.txt; it is in " << where;
  }
}

}  // namespace
