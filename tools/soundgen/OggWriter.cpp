/*
 * Encodes a mono clip in memory as an Ogg Vorbis stream. Three header packets go out first; then
 * samples pass in blocks through the Vorbis analysis, which yields packets, and the Ogg stream
 * gathers those into pages that are appended to the result. The codec state lives in one local
 * object, so a throw releases it as well as a normal return.
 */
#include "OggWriter.h"

#include "platform/math/Fnv1a.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {
namespace {

// FNV-1a of the name: a stable, distinct serial number per clip.
int serialFor(const std::string& name) { return static_cast<int>(deeper::Fnv1a<uint32_t>::of(name) & 0x7fffffff); }

// Copies the page at once, because its pointers lead into the stream's own buffers, which later
// calls reuse.
void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoder's state, released in one place whatever happens.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These tell the destructor what was set up after construction. If the encoder refuses its
    // settings, both are still false and only `info` and `comment` are cleared.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // The block goes before the dsp state it was made from, and `info` goes last because the
        // dsp state refers to it.
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would release the same library memory twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

} // namespace

std::vector<uint8_t> oggVorbisBytes(const Sound& sound, const std::string& name, float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, sound.rate, quality) != 0)
        throw std::runtime_error(name + ": the Vorbis encoder refuses rate " + std::to_string(sound.rate));
    vorbis_comment_add_tag(&e.comment, "TITLE", name.c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    ogg_stream_init(&e.stream, serialFor(name));
    e.streamReady = true;

    std::vector<uint8_t> out;
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &identification);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, as players expect.
    while (ogg_stream_flush(&e.stream, &page) != 0) append(out, page);

    // Feeds the samples in blocks, then the end of the stream (an empty write).
    constexpr size_t kBlock = 4096;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // A clip of 10000 samples is fed as 4096, 4096 and 1808; the next pass gets 0, which tells
        // the encoder that the input is over. An empty clip goes straight to that step.
        const size_t count = std::min(kBlock, sound.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                const double v = sound.s[at + i];
                // NaN would pass through the clamp, so non-finite values become silence first.
                const double clamped = std::clamp(std::isfinite(v) ? v : 0.0, -1.0, 1.0);
                buffer[0][i] = static_cast<float>(std::lround(clamped * 32767.0)) / 32768.0f;
            }
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
            at += count;
        }
        // One write may complete no block or several, so each level is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // After the empty write, a flush pushes out packets still waiting for a full page. Setting
        // `ended` even without an end-of-stream page guarantees that the loop stops.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&e.stream, &page) != 0) {
                append(out, page);
                if (ogg_page_eos(&page)) ended = true;
            }
            ended = true;
        }
    }
    return out;
}

} // namespace soundgen
