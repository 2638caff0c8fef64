#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

// One textured quad for a backend to draw. World items are in world units and go through the
// camera; screen items are in pixels of the real screen, origin bottom-left, y up.
struct DrawItem {
    enum class Space : uint8_t { World, Screen };
    Space space = Space::World;
    const Texture* texture = nullptr;  // null: plain colour
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    Vec2 corners[4];
    // Texture coordinates of the same corners (0..1, v down the image as stored).
    Vec2 uv[4];
    Color color;
    int sortingLayer = 0;
    int order = 0;
    uint32_t sequence = 0;  // submission order, the last tie-breaker
    // Who submitted it, for matching a quad with itself one step earlier when drawing between
    // steps: the renderer's or overlay's creation serial (0: unknown, never blended), this
    // quad's place among its quads, and how many it submitted. The render service fills them in.
    uint64_t source = 0;
    uint32_t part = 0;
    uint32_t parts = 0;
};

// The frame's quads, sorted for drawing: world before screen, then sorting layer, order and
// submission order. Capacity is kept across frames so a steady frame does not allocate.
class DrawList {
public:
    void Clear() { items_.clear(); }
    DrawItem& Add(const DrawItem& item);
    void Sort();
    const std::vector<DrawItem>& items() const { return items_; }
    std::vector<DrawItem>& items() { return items_; }
    void Swap(DrawList& other) { items_.swap(other.items_); }
    size_t size() const { return items_.size(); }

private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
