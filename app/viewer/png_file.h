#pragma once
// PNG pictures: the viewer's screenshots, and reading them back for the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sc::view {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};

// Writes `image` as an RGB PNG; false with `error` set when it cannot.
bool WritePng(const std::string& path, const Image& image, std::string* error);
// Reads a PNG as RGB; false with `error` set when it cannot.
bool ReadPng(const std::string& path, Image& image, std::string* error);

}  // namespace sc::view
