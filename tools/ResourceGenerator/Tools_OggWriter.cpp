#include "Tools_OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace Tools {

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int32_t channels, int32_t sampleRate,
                    int32_t serial, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (channels <= 0 || vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    bool written = true;
    const auto writePage = [&](const ogg_page& page) {
        written = written && std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len);
        written = written && std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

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
                    writePage(page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        if (count == 0)
            while (!ended && ogg_stream_flush(&stream, &page) != 0) {
                writePage(page);
                ended = ogg_page_eos(&page);
            }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0 && written;
}

}  // namespace Tools
