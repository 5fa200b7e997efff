// The backdrop's SVG read element by element: the gradient's stops, each shape's bounds.
#include "platform/sdl/backdrop_svg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace platform::sdl {
namespace {

// One tag of the markup. elements() turns the whole document into a flat list of these, with no
// tree. splitBackdrop() then walks that list with a single cursor, demanding the expected tags in
// order, and asks shapeBox() (through pathBox() for paths) how large a piece each shape needs.
// `text` is a view into the caller's string, and splitBackdrop() measures offsets from it, so that
// string must outlive the list.
struct Element {
  std::string name;  // "/name" for a closing tag
  std::map<std::string, std::string, std::less<>> attributes;
  bool selfClosing = false;
  std::string_view text;  // the whole tag, as written
};

// The tags of `svg`, comments and declarations left out; nothing when one is malformed.
std::optional<std::vector<Element>> elements(std::string_view svg) {
  std::vector<Element> out;
  std::size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    if (svg.substr(at, 4) == "<!--") {
      at = svg.find("-->", at);
      if (at == std::string_view::npos) return std::nullopt;
      continue;
    }
    const std::size_t end = svg.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(at + 1, end - at - 1);
    const std::size_t start = at;
    // Moved past the tag before the checks below, so that their `continue` goes on to the next tag
    // instead of finding this one again.
    at = end + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    Element e;
    e.text = svg.substr(start, end + 1 - start);
    std::size_t i = 0;
    while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i])) && tag[i] != '/') {
      ++i;
    }
    // A closing tag has its slash first, so the name scan stopped at 0. Its white space is
    // dropped, so "</svg >" is still named "/svg".
    if (i == 0 && tag[0] == '/') {
      e.name = std::string(tag);
      e.name.erase(std::remove_if(e.name.begin(), e.name.end(),
                                  [](unsigned char c) { return std::isspace(c) != 0; }),
                   e.name.end());
      out.push_back(std::move(e));
      continue;
    }
    e.name = std::string(tag.substr(0, i));
    for (;;) {
      while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
      if (i >= tag.size()) break;
      if (tag[i] == '/') {
        e.selfClosing = true;
        ++i;
        continue;
      }
      const std::size_t eq = tag.find('=', i);
      if (eq == std::string_view::npos || eq + 1 >= tag.size()) return std::nullopt;
      // The quote must follow the equals sign directly, and the value runs to the next quote of
      // the same kind, so the other kind may stand inside it.
      const char quote = tag[eq + 1];
      if (quote != '"' && quote != '\'') return std::nullopt;
      const std::size_t close = tag.find(quote, eq + 2);
      if (close == std::string_view::npos) return std::nullopt;
      std::string name(tag.substr(i, eq - i));
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
      e.attributes[name] = std::string(tag.substr(eq + 2, close - eq - 2));
      i = close + 1;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// `absent` is given back only when the attribute is missing. One that is present but not wholly a
// finite number, such as "50%" or "10px", gives nothing even where there is a default, so a caller
// never mistakes it for the default.
std::optional<float> number(const Element& e, std::string_view name, std::optional<float> absent) {
  const auto it = e.attributes.find(name);
  if (it == e.attributes.end()) return absent;
  char* end = nullptr;
  const float v = std::strtof(it->second.c_str(), &end);
  if (end == it->second.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<Color> hexColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
  if (*end != '\0') return std::nullopt;
  // Two hex digits per channel, red highest: "#1a2b3c" gives 26, 43, 60. The form has no alpha, so
  // the colour is opaque.
  return Color{static_cast<std::uint8_t>(v >> 16 & 0xff), static_cast<std::uint8_t>(v >> 8 & 0xff),
               static_cast<std::uint8_t>(v & 0xff), 255};
}

struct Box {
  // Starts inside out, so the first point added sets all four sides, and a box that never got a
  // point can be told by x0 > x1.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

// The box of every point and control point of an absolute path, which holds its curves; nothing
// for a command whose bounds this does not follow.
std::optional<Box> pathBox(const std::string& d) {
  std::vector<float> args;
  Box box;
  float cx = 0, cy = 0;          // the current point
  float kx = 0, ky = 0;          // the last control point of a curve
  char command = 0, last = 0;
  std::size_t i = 0;
  // Applies the numbers gathered for `command`; called when the next command letter or the end of
  // the path shows that they are complete. False makes the whole path's bounds unknown.
  auto run = [&]() -> bool {
    // One letter may be followed by several sets of arguments, each a repeat of the command, but
    // there must be at least one set and no partial one.
    auto need = [&](std::size_t n) { return !args.empty() && args.size() % n == 0; };
    switch (command) {
      case 0: return args.empty();
      case 'Z': return args.empty();
      case 'M':
      case 'L':
        if (!need(2)) return false;
        for (std::size_t k = 0; k < args.size(); k += 2) box.add(cx = args[k], cy = args[k + 1]);
        return true;
      case 'H':
        if (!need(1)) return false;
        for (float x : args) box.add(cx = x, cy);
        return true;
      case 'V':
        if (!need(1)) return false;
        for (float y : args) box.add(cx, cy = y);
        return true;
      case 'Q':
      case 'C': {
        const std::size_t n = command == 'Q' ? 4 : 6;
        if (!need(n)) return false;
        for (std::size_t k = 0; k < args.size(); k += n) {
          for (std::size_t p = 0; p < n; p += 2) box.add(args[k + p], args[k + p + 1]);
          // The second-last pair is the control point nearest the end of the curve, for Q and C
          // alike; a T or S that follows mirrors it.
          kx = args[k + n - 4];
          ky = args[k + n - 3];
          cx = args[k + n - 2];
          cy = args[k + n - 1];
        }
        return true;
      }
      case 'T':
      case 'S': {
        const std::size_t n = command == 'T' ? 2 : 4;
        if (!need(n)) return false;
        const char smooth = command == 'T' ? 'Q' : 'C';
        for (std::size_t k = 0; k < args.size(); k += n) {
          // The first control point mirrors the last one about the current point.
          const bool follows = last == smooth || last == command;
          const float rx = follows ? 2 * cx - kx : cx;
          const float ry = follows ? 2 * cy - ky : cy;
          box.add(rx, ry);
          for (std::size_t p = 0; p < n; p += 2) box.add(args[k + p], args[k + p + 1]);
          // T has no control point of its own, so the mirrored one is kept for the next T to
          // mirror in turn; S keeps the one it was given.
          kx = command == 'T' ? rx : args[k];
          ky = command == 'T' ? ry : args[k + 1];
          cx = args[k + n - 2];
          cy = args[k + n - 1];
          // Set inside the loop, so that a second set of arguments under the same letter mirrors
          // the first.
          last = command;
        }
        return true;
      }
      // Relative (lower-case) commands and arcs end up here, and the shape is then cut to the
      // whole viewBox.
      default: return false;
    }
  };
  // Runs one turn past the last character, because the last command is still waiting for its run()
  // there.
  while (i <= d.size()) {
    const char c = i < d.size() ? d[i] : 'Z';
    if (std::isalpha(static_cast<unsigned char>(c)) || i == d.size()) {
      if (!run()) return std::nullopt;
      // Updated after run(), which needs to see the command before the one it is applying.
      if (command != 'T' && command != 'S') last = command;
      if (i == d.size()) break;
      command = c;
      args.clear();
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++i;
      continue;
    }
    char* end = nullptr;
    // strtof stops where the number does, so "10-5" reads as 10 and then -5 without a separator,
    // and an exponent's "e" is never taken for a command letter.
    const float v = std::strtof(d.c_str() + i, &end);
    if (end == d.c_str() + i || !std::isfinite(v)) return std::nullopt;
    args.push_back(v);
    i = static_cast<std::size_t>(end - d.c_str());
  }
  if (box.x0 > box.x1) return std::nullopt;
  return box;
}

// The bounds of a shape's painted area, when its attributes tell them.
std::optional<Box> shapeBox(const Element& e) {
  const auto has = [&](const char* name) { return e.attributes.count(name) != 0; };
  const auto stroke = e.attributes.find("stroke");
  // A transform moves the painted area and a stroke widens it beyond the geometry, so neither can
  // be bounded from the plain attributes.
  if (has("transform") || (stroke != e.attributes.end() && stroke->second != "none")) {
    return std::nullopt;
  }
  Box box;
  if (e.name == "circle" || e.name == "ellipse") {
    const auto cx = number(e, "cx", 0.0f), cy = number(e, "cy", 0.0f);
    const auto rx = number(e, e.name == "circle" ? "r" : "rx", std::nullopt);
    const auto ry = number(e, e.name == "circle" ? "r" : "ry", std::nullopt);
    if (!cx || !cy || !rx || !ry) return std::nullopt;
    box.add(*cx - *rx, *cy - *ry);
    box.add(*cx + *rx, *cy + *ry);
    return box;
  }
  if (e.name == "rect") {
    const auto x = number(e, "x", 0.0f), y = number(e, "y", 0.0f);
    const auto w = number(e, "width", std::nullopt), h = number(e, "height", std::nullopt);
    if (!x || !y || !w || !h) return std::nullopt;
    box.add(*x, *y);
    box.add(*x + *w, *y + *h);
    return box;
  }
  if (e.name == "path") {
    const auto d = e.attributes.find("d");
    if (d != e.attributes.end()) return pathBox(d->second);
  }
  return std::nullopt;
}

std::string fixed(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

}  // namespace

std::optional<BackdropSvg> splitBackdrop(std::string_view svg) {
  const std::optional<std::vector<Element>> parsed = elements(svg);
  if (!parsed || parsed->empty()) return std::nullopt;
  const std::vector<Element>& tags = *parsed;
  std::size_t i = 0;
  // Takes the tag at the cursor if it has this name; otherwise returns null and leaves the cursor
  // where it is, which is how the loop over the stops ends without losing the tag after them.
  auto next = [&](std::string_view name) -> const Element* {
    return i < tags.size() && tags[i].name == name ? &tags[i++] : nullptr;
  };

  BackdropSvg out;
  const Element* root = next("svg");
  if (root == nullptr || root->selfClosing) return std::nullopt;
  {
    const auto box = root->attributes.find("viewBox");
    if (box == root->attributes.end()) return std::nullopt;
    float x = 1, y = 1;
    if (std::sscanf(box->second.c_str(), "%f %f %f %f", &x, &y, &out.width, &out.height) != 4 ||
        x != 0 || y != 0 || !(out.width > 0) || !(out.height > 0)) {
      return std::nullopt;
    }
  }

  if (next("defs") == nullptr) return std::nullopt;
  const Element* gradient = next("linearGradient");
  if (gradient == nullptr || gradient->selfClosing) return std::nullopt;
  const auto units = gradient->attributes.find("gradientUnits");
  const auto x1 = number(*gradient, "x1", std::nullopt), x2 = number(*gradient, "x2", std::nullopt);
  const auto y1 = number(*gradient, "y1", std::nullopt), y2 = number(*gradient, "y2", std::nullopt);
  const auto id = gradient->attributes.find("id");
  // Equal x1 and x2 make the gradient vertical, and y1 < y2 within the viewBox makes the stops'
  // positions rise with their offsets.
  if (units == gradient->attributes.end() || units->second != "userSpaceOnUse" || !x1 || !x2 ||
      !y1 || !y2 || *x1 != *x2 || *y1 < 0 || *y2 > out.height || *y2 <= *y1 ||
      id == gradient->attributes.end()) {
    return std::nullopt;
  }
  while (const Element* stop = next("stop")) {
    const auto offset = number(*stop, "offset", std::nullopt);
    const auto opacity = number(*stop, "stop-opacity", 1.0f);
    const auto colour = stop->attributes.find("stop-color");
    if (!offset || *offset < 0 || *offset > 1 || !opacity || *opacity != 1 ||
        colour == stop->attributes.end()) {
      return std::nullopt;
    }
    const std::optional<Color> c = hexColor(colour->second);
    // From offset to viewBox units: with y1 = 100 and y2 = 1100, offset 0.25 lies at 350. A stop
    // may share its predecessor's y, for a sharp edge, but not lie above it.
    const float y = *y1 + *offset * (*y2 - *y1);
    if (!c || (!out.stops.empty() && y < out.stops.back().y)) return std::nullopt;
    out.stops.push_back({y, *c});
  }
  if (out.stops.empty() || next("/linearGradient") == nullptr || next("/defs") == nullptr) {
    return std::nullopt;
  }
  // The gradient pads with its end colours.
  if (out.stops.front().y > 0) out.stops.insert(out.stops.begin(), {0, out.stops.front().color});
  if (out.stops.back().y < out.height) out.stops.push_back({out.height, out.stops.back().color});

  const Element* sky = next("rect");
  // Exactly three attributes, with fill, width and height each required, leaves no room for an x,
  // y, opacity or transform that would stop the rectangle from covering everything. A width or
  // height that does not parse compares unequal and is refused too.
  if (sky == nullptr || !sky->selfClosing || sky->attributes.size() != 3 ||
      sky->attributes.count("fill") == 0 ||
      number(*sky, "width", std::nullopt) != out.width ||
      number(*sky, "height", std::nullopt) != out.height ||
      sky->attributes.find("fill")->second != "url(#" + id->second + ")") {
    return std::nullopt;
  }

  // Each shape's SVG holds the gradient and every shape up to it, cut to its bounds: opaque, it
  // is copied without blending over what the frame drew before it, and wherever shapes overlap
  // the last one drawn holds them all.
  const auto end = [&](const Element& e) { return e.text.data() + e.text.size() - svg.data(); };
  // Everything after the <svg> tag up to the end of the sky rectangle, taken as written, so the
  // gradient keeps the id that the fill refers to.
  const std::string_view under = svg.substr(static_cast<std::size_t>(end(*root)),
                                          static_cast<std::size_t>(end(*sky) - end(*root)));
  std::string drawn(under);
  for (; i < tags.size() && tags[i].name != "/svg"; ++i) {
    const Element& shape = tags[i];
    // A group or a shape with a separate closing tag refuses the whole backdrop, not just that
    // shape.
    if (!shape.selfClosing || shape.name.empty() || shape.name[0] == '/') return std::nullopt;
    Box box{0, 0, out.width, out.height};
    // A circle at 100, 50 with radius 20.5 paints x from 79.5 to 120.5; with the margin and
    // rounding outwards that becomes 78 to 122, 44 units wide.
    if (const std::optional<Box> painted = shapeBox(shape)) {
      // A pixel more on every side, for the anti-aliased edge.
      box = {std::max(0.0f, std::floor(painted->x0 - 1)), std::max(0.0f, std::floor(painted->y0 - 1)),
             std::min(out.width, std::ceil(painted->x1 + 1)),
             std::min(out.height, std::ceil(painted->y1 + 1))};
    }
    // Such a shape is left out of `drawn` as well, since it would add nothing visible to the later
    // ones.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;  // wholly outside
    drawn += shape.text;
    out.shapes.push_back({drawn, {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}});
  }
  if (i + 1 != tags.size()) return std::nullopt;  // a </svg>, and nothing after it
  return out;
}

// The viewBox does the cutting: the body keeps its original coordinates and only the part within
// the bounds shows. Without preserveAspectRatio="none" a w x h of other proportions would leave
// empty margins instead of stretching.
std::string shapeSvg(const BackdropSvg::Shape& shape, int w, int h) {
  const Rect& b = shape.bounds;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
         "\" height=\"" + std::to_string(h) + "\" viewBox=\"" + fixed(b.x) + ' ' + fixed(b.y) +
         ' ' + fixed(b.w) + ' ' + fixed(b.h) + "\" preserveAspectRatio=\"none\">" + shape.body +
         "</svg>";
}

}  // namespace platform::sdl
