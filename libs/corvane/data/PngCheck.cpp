// PNG streams are checked by decoding them with libpng, the library that the
// 3D library's own loader uses: every chunk, checksum and row is read.
#include "corvane/data/DataChecks.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace cvn {

namespace {

//! Everything the decoding needs, kept outside the function that calls setjmp
//! so that a longjmp out of libpng skips no destructor.
struct SPngRun {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Pos = 0;
  char Message[256] = "";
  std::vector<png_byte> Row;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  SPngRun* run = static_cast<SPngRun*>(png_get_io_ptr(png));
  if (run->Size - run->Pos < length)
    png_error(png, "the file ends before the image does");
  std::memcpy(out, run->Data + run->Pos, length);
  run->Pos += length;
  // libpng allocates a chunk's buffer from the length its header declares, and
  // inflates text and profiles into buffers of their own: neither may exceed
  // what the file still holds, nor MaxPngChunkBytes (0 would lift the limit).
  png_set_chunk_malloc_max(png, std::max<std::size_t>(1, std::min(run->Size - run->Pos, MaxPngChunkBytes)));
}

// libpng requires that an error handler never return, so this one keeps the message and jumps back
// to the setjmp in decode.
void onError(png_structp png, png_const_charp message) {
  SPngRun* run = static_cast<SPngRun*>(png_get_error_ptr(png));
  // At most 255 characters are copied, and the last byte stays zero from the initialiser, so a
  // longer message is cut but still terminated.
  std::strncpy(run->Message, message, sizeof run->Message - 1);
  png_longjmp(png, 1);
}

//! libpng only warns about a chunk longer than the limit, then allocates for it.
void onWarning(png_structp png, png_const_charp message) {
  if (std::strstr(message, "chunk data is too large"))
    png_error(png, message);
}

bool decode(SPngRun& run) {
  // The first pass gets 0 and goes on; an error raised in any call below comes back here with 1.
  if (setjmp(png_jmpbuf(run.Png)))
    return false;
  png_set_read_fn(run.Png, &run, readFromMemory);
  png_set_user_limits(run.Png, MaxImageSide, MaxImageSide);
  png_read_info(run.Png, run.Info);
  // Widened before multiplying, so that the product of two 32-bit sides cannot wrap and slip under
  // the limit.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(png_get_image_width(run.Png, run.Info)) * png_get_image_height(run.Png, run.Info);
  if (pixels > MaxImagePixels)
    png_error(run.Png, "the image is larger than the engine reads");
  // Has to come before png_read_update_info; gives 7 passes for an interlaced image and 1
  // otherwise, and each pass goes over the full height.
  const int passes = png_set_interlace_handling(run.Png);
  png_read_update_info(run.Png, run.Info);
  run.Row.resize(png_get_rowbytes(run.Png, run.Info));
  const png_uint_32 height = png_get_image_height(run.Png, run.Info);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(run.Png, run.Row.data(), nullptr);
  // Reads the chunks after the image data up to the end chunk, so damage there is found too.
  png_read_end(run.Png, nullptr);
  return true;
}

} // namespace

SDataCheck checkPng(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  // The size is tested first, so the signature comparison never reads past a shorter input.
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    result.Problem = "not a PNG image (no PNG signature)";
    return result;
  }
  SPngRun run;
  run.Data = data;
  run.Size = size;
  run.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, onError, onWarning);
  if (run.Png)
    run.Info = png_create_info_struct(run.Png);
  if (!run.Png || !run.Info) {
    result.Problem = "no memory to read the PNG image";
  } else if (!decode(run)) {
    result.Problem = std::string("damaged PNG image: ") + run.Message;
  }
  // Reached on success and failure alike; libpng accepts null structures here.
  png_destroy_read_struct(&run.Png, &run.Info, nullptr);
  return result;
}

} // namespace cvn
