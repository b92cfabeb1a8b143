/*
 * Draws the game's labels, images, buttons and joysticks into an ImGui draw list, in pixels.
 * DrawGameUi works from back to front, since later shapes cover earlier ones: world text, screen
 * images, joysticks, buttons, then screen text. Canvas items are placed by CanvasToPixel and sized
 * by CanvasScale, while world text is placed by Project and shrinks with depth.
 */
#include "viewer/game_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"

namespace sc::view {

namespace {

// World text: a font size of 25 is one world unit tall.
constexpr float kWorldTextScale = 0.04f;

// Channels are clamped to 0..1 and rounded to a byte, so 0.5 becomes 128.
ImU32 ToColor(Color c, float alpha = 1) {
  auto byte = [](float f) {
    return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
  };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// Centres the text on a point; sizes under one pixel are skipped.
void Text(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImU32 color,
          const std::string& text) {
  if (text.empty() || size < 1) return;
  ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
  ImVec2 at{centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f};
  // A dark edge keeps light text readable on the bright ground.
  ImU32 shadow = IM_COL32(0, 0, 0, ((color >> IM_COL32_A_SHIFT) & 0xff) * 3 / 5);
  // The edge is shifted by 6% of the size, 3 pixels at size 50, and has 3/5 of the text's alpha
  // (255 gives 153), so both fade together. It goes first to lie under the text.
  list.AddText(font, size, {at.x + size * 0.06f, at.y + size * 0.06f}, shadow, text.c_str());
  list.AddText(font, size, at, color, text.c_str());
}

ImVec2 Px(Vec2 v) {
  return {v.x, v.y};
}

// A screen image: a bar that fills from the left.
void ScreenImage(ImDrawList& list, const ImageItem& im, Viewport vp) {
  float k = CanvasScale(vp);
  Vec2 c = CanvasToPixel(im.canvas, vp);
  float w = 150 * k, h = 20 * k;
  ImVec2 a{c.x - w * 0.5f, c.y - h * 0.5f}, b{c.x + w * 0.5f, c.y + h * 0.5f};
  list.AddRectFilled(a, b, IM_COL32(30, 30, 30, 140), h * 0.3f);
  // The fill is a share of the width: 0.5 at scale 1 covers 75 of the 150 pixels. At zero or below
  // only the dark ground shows.
  if (im.fill > 0) list.AddRectFilled(a, {a.x + w * im.fill, b.y}, ToColor(im.color), h * 0.3f);
}

void DrawButton(ImDrawList& list, ImFont* font, const ButtonItem& button, Viewport vp) {
  float k = CanvasScale(vp);
  Vec2 c = CanvasToPixel(button.canvas, vp);
  float w = kButtonWidth * k, h = kButtonHeight * k;
  ImVec2 a{c.x - w * 0.5f, c.y - h * 0.5f}, b{c.x + w * 0.5f, c.y + h * 0.5f};
  list.AddRectFilled(a, b, IM_COL32(250, 250, 245, 230), h * 0.25f);
  list.AddRect(a, b, IM_COL32(60, 60, 60, 255), h * 0.25f, 0, 2);
  std::string name = button.object->name();
  // A name with "Back" anywhere in it gets the same short label.
  std::string label = name.find("Back") != std::string::npos ? "< Back" : name;
  Text(list, font, h * 0.45f, Px(c), IM_COL32(40, 40, 40, 255), label);
}

void DrawStick(ImDrawList& list, const JoystickItem& j, Viewport vp, const StickShown& stick) {
  float k = CanvasScale(vp);
  float r = j.radius * k;
  // During a drag the stick sits where the drag began, not at its place on the canvas.
  Vec2 centre = stick.dragging ? stick.origin : CanvasToPixel(j.canvas, vp);
  list.AddCircleFilled(Px(centre), r, IM_COL32(255, 255, 255, 60), 40);
  list.AddCircle(Px(centre), r, IM_COL32(255, 255, 255, 160), 40, 3);
  // Pixel y grows downward and stick y upward, hence the minus: direction (0, 1) with r = 50 puts
  // the knob 50 pixels above the centre.
  Vec2 knob{centre.x + stick.direction.x * r, centre.y - stick.direction.y * r};
  list.AddCircleFilled(Px(knob), r * 0.42f, IM_COL32(255, 255, 255, 190), 32);
}

}  // namespace

void DrawGameUi(ImDrawList& list, ImFont* font, const Picture& picture, const Mat4& viewProjection,
                Viewport vp, const StickShown& stick) {
  float k = CanvasScale(vp);
  for (const LabelItem& label : picture.labels) {
    if (label.onScreen || !label.text || Culled(label, viewProjection)) continue;
    auto at = Project(viewProjection, label.world, vp);
    // The size below is divided by depth, so text very near the camera would become huge; under
    // 0.2 it is left out.
    if (!at || at->depth < 0.2f) continue;
    // Sized as a thing in the world: farther text is smaller.
    float fov = picture.camera.fieldOfView * kDeg2Rad;
    // At height 1000, a 90 degree view and depth 10 this is 1000 / (2 * 1 * 10) = 50 pixels a
    // unit, so font size 25, one unit tall, is drawn at 50 pixels.
    float pixelsPerUnit = vp.height / (2 * std::tan(fov * 0.5f) * at->depth);
    float size = label.fontSize * kWorldTextScale * pixelsPerUnit;
    Text(list, font, std::min(size, 200.0f), {at->x, at->y}, ToColor(label.color), *label.text);
  }
  for (const ImageItem& im : picture.images) {
    if (im.onScreen) ScreenImage(list, im, vp);
  }
  for (const JoystickItem& j : picture.joysticks) DrawStick(list, j, vp, stick);
  for (const ButtonItem& b : picture.buttons) DrawButton(list, font, b, vp);
  for (const LabelItem& label : picture.labels) {
    if (!label.onScreen || !label.text) continue;
    Vec2 c = CanvasToPixel(label.canvas, vp);
    float size = label.fontSize * k;
    // Without this test an empty label would still get a plate made of padding alone.
    if (!label.text->empty()) {
      // A dark plate under screen text: counters in the farm's own colours stay readable.
      ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, label.text->c_str());
      // Size 20 gives 6 pixels of padding at each side and 3 above and below.
      float pad = size * 0.3f;
      list.AddRectFilled(
          {c.x - extent.x * 0.5f - pad, c.y - extent.y * 0.5f - pad * 0.5f},
          {c.x + extent.x * 0.5f + pad, c.y + extent.y * 0.5f + pad * 0.5f},
          IM_COL32(40, 55, 45, static_cast<int>(255 * std::clamp(label.color.a, 0.0f, 1.0f))), pad);
    }
    Text(list, font, size, Px(c), ToColor(label.color), *label.text);
  }
}

}  // namespace sc::view
