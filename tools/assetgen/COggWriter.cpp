/*
 * Compresses a sound in memory: samples go into the Vorbis analyser in chunks, which yields
 * blocks, then packets, then Ogg pages appended to the result. Three header packets come first,
 * and a write of zero samples ends the stream. The library's states build on one another and are
 * cleared in reverse order, info last.
 */
#include "COggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetgen {

namespace {

// The page only points into the stream's own buffers, so its bytes are copied before the next call
// on the stream.
void appendPage(const ogg_page& page, std::vector<uint8_t>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> COggWriter::encode(const SSound& sound, float quality) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, sound.Channels, sound.Rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "ivromel assetgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x1e7a0e11);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  // Flushing forces out pages that are not yet full, so the audio starts on a fresh page, as the
  // Vorbis format requires.
  while (ogg_stream_flush(&stream, &page))
    appendPage(page, out);

  const long chunk = 4096;
  const long frames = static_cast<long>(sound.frames());
  long done = 0;
  bool ended = false;
  bool lastWritten = false;
  while (!ended && !lastWritten) {
    // 10000 frames go in as 4096, 4096 and 1808; the next count is 0 and ends the stream. An empty
    // sound gets there at once.
    const long count = std::min(chunk, frames - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      // The analyser wants one array per channel, so the interleaved samples are split up.
      for (long i = 0; i < count; ++i)
        for (int c = 0; c < sound.Channels; ++c)
          buffer[c][i] = sound.Samples[static_cast<size_t>((done + i) * sound.Channels + c)];
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    } else {
      // End of stream: the last page's granule position trims the padding.
      vorbis_analysis_wrote(&dsp, 0);
      lastWritten = true;
    }
    // Blocks overlap and vary in size, so one chunk may yield none or several; all that are ready
    // are drained before more is written.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here because the bitrate manager hands them out below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          appendPage(page, out);
          if (ogg_page_eos(&page))
            ended = true;
        }
      }
    }
  }

  // Writes whatever packets are still waiting for a full page.
  while (ogg_stream_flush(&stream, &page))
    appendPage(page, out);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

} // namespace assetgen
