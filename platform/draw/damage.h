// What must be painted again when a frame drawn as a list of commands replaces the one on
// screen: a painter that records its frame (the page's canvas) compares it with the frame it
// showed last and redraws only the pixels where the two can differ, so that what does not
// move costs nothing. A command is any value with operator== and a `bounds` member, the
// pixels it may touch; two equal commands draw the same pixels over the same background.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::draw {

// Device pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const {
    return empty() ? 0 : static_cast<long long>(x1 - x0) * static_cast<long long>(y1 - y0);
  }
  bool intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelRect united(const PixelRect& o) const;
  PixelRect intersected(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// Every pixel a draw over the area (x, y, w, h) may touch, its antialiased edges and a draw
// snapped to whole pixels included.
PixelRect touchedPixels(float x, float y, float w, float h);

// The regions, clipped to `screen`, with overlapping ones merged into their bounding box; many
// regions, or regions covering most of the screen, become the screen itself.
std::vector<PixelRect> mergeRegions(std::vector<PixelRect> regions, const PixelRect& screen);

// The regions outside which `after` draws exactly what `before` drew. The two lists are
// matched in order (their longest common subsequence, after the common start and end): a
// pixel that only matched commands touch is painted by the same commands in the same order in
// both frames. Every unmatched command of either frame adds its bounds.
template <class Command>
std::vector<PixelRect> changedRegions(const std::vector<Command>& before,
                                      const std::vector<Command>& after, const PixelRect& screen) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t n = before.size() - head - tail;
  const std::size_t m = after.size() - head - tail;
  // A byte per command, kept or not: the bit-packed vector<bool> costs more code than it saves.
  std::vector<std::uint8_t> keptBefore(n, 0), keptAfter(m, 0);

  // The table costs n x m; past a few hundred commands on each side everything between the
  // common start and end is counted as changed.
  constexpr std::size_t kMaxCells = 1u << 18;
  if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMaxCells) {
    // lcs[i][j]: the longest common subsequence of before[head + i ..] and after[head + j ..].
    std::vector<std::uint16_t> lcs((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        lcs[at(i, j)] = before[head + i] == after[head + j]
                            ? static_cast<std::uint16_t>(lcs[at(i + 1, j + 1)] + 1)
                            : std::max(lcs[at(i + 1, j)], lcs[at(i, j + 1)]);
      }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (before[head + i] == after[head + j]) {
        keptBefore[i++] = 1;
        keptAfter[j++] = 1;
      } else if (lcs[at(i + 1, j)] >= lcs[at(i, j + 1)]) {
        ++i;
      } else {
        ++j;
      }
    }
  }

  std::vector<PixelRect> regions;
  for (std::size_t i = 0; i < n; ++i) {
    if (!keptBefore[i]) regions.push_back(before[head + i].bounds);
  }
  for (std::size_t j = 0; j < m; ++j) {
    if (!keptAfter[j]) regions.push_back(after[head + j].bounds);
  }
  return mergeRegions(std::move(regions), screen);
}

}  // namespace platform::draw
