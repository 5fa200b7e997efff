// A painter that draws nothing and records every call, with the scale and opacity of the
// groups around it, so that tests can ask how the tree renderer drew something.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw/painter.h"

namespace recording_painter {

using platform::Color;
using platform::Rect;

// What one draw call put on screen, with the scale and opacity of the groups around it.
struct Drawn {
  std::string what;  // the text, the sprite's path, or "fill"
  Rect rect;
  Color color;
  float scale = 1;
  float alpha = 1;
};

class RecordingPainter : public platform::draw::Painter {
 public:
  void pushGroup(float, float, float scale, float alpha) override {
    groups_.push_back({scale * current().first, alpha * current().second});
  }
  void popGroup() override { groups_.pop_back(); }
  void fill(const Rect& r, Color color, float, bool) override { record("fill", r, color); }
  bool sprite(const std::string& path, const Rect& r) override {
    record(path, r, {});
    return true;
  }
  void text(std::string_view utf8, const Rect& r, const platform::draw::TextStyle& style) override {
    record(std::string(utf8), r, style.color);
  }

  // The last thing drawn as `what` in the last frame; fails the test when there is none.
  Drawn drawn(const std::string& what) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->what == what) return *it;
    }
    ADD_FAILURE() << "nothing drawn as " << what;
    return {};
  }
  bool drew(const std::string& what) const {
    for (const Drawn& d : calls) {
      if (d.what == what) return true;
    }
    return false;
  }

  std::vector<Drawn> calls;

 private:
  std::pair<float, float> current() const {
    return groups_.empty() ? std::pair{1.0f, 1.0f} : groups_.back();
  }
  void record(std::string what, const Rect& r, Color color) {
    calls.push_back({std::move(what), r, color, current().first, current().second});
  }
  std::vector<std::pair<float, float>> groups_;
};

}  // namespace recording_painter
