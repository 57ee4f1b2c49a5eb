// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// libjpeg alone with the game's decode settings (256 colours, two-pass
// quantiser, Floyd-Steinberg, accurate integer DCT), from the file's bytes in
// memory into one index buffer: the yardstick the benchmarks measure against.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// Returns the number of colours the quantiser chose.
inline std::size_t BareDecode(const std::vector<std::uint8_t>& file,
                              std::vector<std::uint8_t>& indices) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    d.quantize_colors = TRUE;
    d.desired_number_of_colors = 256;
    d.two_pass_quantize = TRUE;
    d.dither_mode = JDITHER_FS;
    d.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&d);
    indices.resize(static_cast<std::size_t>(d.output_width) * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row =
            indices.data() + static_cast<std::size_t>(d.output_scanline) * d.output_width;
        jpeg_read_scanlines(&d, &row, 1);
    }
    const std::size_t colours = static_cast<std::size_t>(d.actual_number_of_colors);
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return colours;
}
