#pragma once
// Encodes samples as Ogg Vorbis bytes with libvorbisenc. Header-only so that
// the resource generator and the sound fixtures of the tests, benchmarks and
// fuzz seeds share one encoder without linking the generator's tools. The
// stream serial and the quality are fixed by the caller, so the same samples
// give the same bytes on every run.

#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <vector>

namespace Tools {

// samples are interleaved, channels per frame, in -1 to 1. Empty when the
// encoder refuses the set-up (a stream always holds its header pages).
inline std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int32_t channels, int32_t sampleRate,
                                            int32_t serial, float quality) {
    std::vector<uint8_t> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (channels <= 0 || vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return bytes;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    const auto appendPage = [&bytes](const ogg_page& page) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    // Blocks of frames, then an empty write that marks the end.
    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kStep = 4096;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        const size_t count = frames - done < kStep ? frames - done : kStep;
        if (count > 0) {
            float** input = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t i = 0; i < count; ++i)
                for (int32_t channel = 0; channel < channels; ++channel)
                    input[channel][i] = samples[(done + i) * size_t(channels) + size_t(channel)];
            done += count;
        }
        vorbis_analysis_wrote(&dsp, int(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        if (count == 0)
            while (!ended && ogg_stream_flush(&stream, &page) != 0) {
                appendPage(page);
                ended = ogg_page_eos(&page);
            }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

}  // namespace Tools
