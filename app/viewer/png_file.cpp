/*
 * Converts between packed RGB pixels and PNG files through the stb libraries. Built without
 * SC_HAS_STB, both functions still exist but return false with an explanation, so callers need no
 * build switch of their own.
 */
#include "viewer/png_file.h"

#include <string>

#include "run/whole_file.h"

#ifdef SC_HAS_STB
#include <stb_image.h>
#include <stb_image_write.h>
#endif

namespace sc::view {

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  // The encoder reads width * height * 3 bytes without knowing the buffer's size, so the two must
  // agree exactly: 2 x 2 pixels need 12 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() !=
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    if (error) *error = "the picture is empty";
    return false;
  }
#ifdef SC_HAS_STB
  // Made in memory, then written whole: the library's own file writing checks no write.
  std::string bytes;
  // It captures nothing, so it converts to the plain function pointer stb expects; the string
  // arrives through context, and several calls simply add up.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, image.rgb.data(),
                              image.width * 3)) {
    if (error) *error = "cannot write " + path + ": the picture could not be encoded";
    return false;
  }
  return WriteWholeFile(path, bytes, error);
#else
  if (error) *error = "writing PNG files needs libstb-dev, which was not there at build time";
  return false;
#endif
}

bool ReadPng(const std::string& path, Image& image, std::string* error) {
#ifdef SC_HAS_STB
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds; n only receives the file's
  // own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!data) {
    if (error) *error = "cannot read " + path + ": " + stbi_failure_reason();
    return false;
  }
  image.width = w;
  image.height = h;
  image.rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(data);
  return true;
#else
  (void)image;
  if (error) *error = "reading PNG files needs libstb-dev, which was not there at build time";
  (void)path;
  return false;
#endif
}

}  // namespace sc::view
