// JPEG streams are checked by decoding them with libjpeg, the library that
// the 3D library's own loader uses, to the last row. Its warnings ("premature
// end of data", "corrupt data") count as damage: the library would go on
// with made-up pixels, or read past its buffer.
#include "corvane/data/DataChecks.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#include <csetjmp>

namespace cvn {

namespace {

//! The most memory libjpeg may use for one image (progressive images keep
//! all their coefficients).
const long MaxDecoderMemory = 256L * 1024 * 1024;

struct SJpegRun {
  jpeg_error_mgr Errors;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = "";
  jpeg_decompress_struct Info{};
};

[[noreturn]] void onError(j_common_ptr info) {
  SJpegRun* run = reinterpret_cast<SJpegRun*>(info->err);
  (*info->err->format_message)(info, run->Message);
  std::longjmp(run->Jump, 1);
}

void onMessage(j_common_ptr info, int level) {
  if (level < 0) // a warning: the stream is damaged
    onError(info);
}

bool decode(SJpegRun& run, const std::uint8_t* data, std::size_t size) {
  if (setjmp(run.Jump))
    return false;
  jpeg_decompress_struct& info = run.Info;
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = MaxDecoderMemory;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(run.Message, sizeof run.Message, "no image in the stream");
    return false;
  }
  const std::uint64_t pixels = static_cast<std::uint64_t>(info.image_width) * info.image_height;
  if (info.image_width > MaxImageSide || info.image_height > MaxImageSide || pixels > MaxImagePixels) {
    std::snprintf(run.Message, sizeof run.Message, "an image of %u x %u is larger than the engine reads",
                  info.image_width, info.image_height);
    return false;
  }
  jpeg_start_decompress(&info);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height)
    jpeg_read_scanlines(&info, row, 1);
  jpeg_finish_decompress(&info);
  return true;
}

} // namespace

SDataCheck checkJpeg(const std::uint8_t* data, std::size_t size) {
  SDataCheck result;
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
    result.Problem = "not a JPEG image (no start-of-image mark)";
    return result;
  }
  SJpegRun run;
  run.Info.err = jpeg_std_error(&run.Errors);
  run.Errors.error_exit = onError;
  run.Errors.emit_message = onMessage;
  if (!decode(run, data, size))
    result.Problem = std::string("damaged JPEG image: ") + run.Message;
  jpeg_destroy_decompress(&run.Info);
  return result;
}

} // namespace cvn
