// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/jpeg.h"

#include "formats/files.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>
#include <memory>
#include <stdexcept>

#include "formats/exceptions.h"
#include "formats/text.h"

namespace formats {

namespace {

// Enough for the library's buffers for pictures far larger than the game's
// 800 x 600, small enough that a header lying about its size cannot exhaust
// memory: the two-pass quantiser and progressive files keep the whole picture.
constexpr long kMemoryLimit = 256L << 20;

// The most scans times pixels a decode may read. A progressive file can send
// every coefficient a bit at a time, in thousands of scans, and each scan is a
// pass over the whole picture: a legal 5000 x 5000 file of 2,660 scans took
// ten seconds. The game's 800 x 600 pictures have about ten scans; this allows
// some two thousand of them (about a tenth of a second), or 64 for a 4096 x
// 4096 picture, as libjpeg-turbo advises a limit on scans for untrusted files.
constexpr std::uint64_t kMaxScanPixels = std::uint64_t{1} << 30;

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so that the library's pointer to it is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool too_many_scans = false;  // the work went past kMaxScanPixels
};

struct ScanLimit {
    jpeg_progress_mgr pub;  // first, as for the error manager
    std::uint64_t pixels = 0;
    const std::function<void()>* progress = nullptr;
};

// Called by the library as it reads and writes rows; ends the decode at the
// first scan that would take the work past the limit.
void CheckScans(j_common_ptr cinfo) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const auto* limit = reinterpret_cast<const ScanLimit*>(cinfo->progress);
    if (limit->progress != nullptr && *limit->progress) {
        (*limit->progress)();
    }
    if (static_cast<std::uint64_t>(d->input_scan_number) * limit->pixels > kMaxScanPixels) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        err->too_many_scans = true;
        std::longjmp(err->jump, 1);
    }
}

// Every failure and every warning ends the decode: the library's message is
// kept and control goes back to Decode, so no C++ exception ever has to pass
// through the library's frames.
[[noreturn]] void Fail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void ErrorExit(j_common_ptr cinfo) {
    Fail(cinfo);
}

// Level -1 is a warning (corrupt data, data ending early); higher levels are
// trace messages, which are never reported.
void EmitMessage(j_common_ptr cinfo, int msg_level) {
    if (msg_level < 0) {
        Fail(cinfo);
    }
}

std::string TooLargePictureText(unsigned width, unsigned height) {
    return Cp932("画像が大きすぎて読み込めません (") + std::to_string(width) + " x " +
           std::to_string(height) + ")";
}

struct Session {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    ScanLimit limit{};
    bool created = false;
    bool wrong_colour_space = false;

    ~Session() {
        if (created) {
            jpeg_destroy_decompress(&cinfo);
        }
    }
};

// Returns false when the library gave up (its message in s.err.message) or the
// colour space is refused. Nothing in this frame has a destructor, so leaving
// it by longjmp skips none; the output vector belongs to the caller.
bool Decode(Session& s, const std::uint8_t* data, std::size_t size, DecodedJpeg& out,
            const std::function<void()>& progress) {
    jpeg_decompress_struct& cinfo = s.cinfo;
    cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.trace_level = 0;
    s.err.pub.error_exit = ErrorExit;
    s.err.pub.emit_message = EmitMessage;
    if (setjmp(s.err.jump) != 0) {
        return false;
    }
    s.created = true;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMemoryLimit;
    // The memory source warns at the end of the data, which fails a cut file.
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);

    cinfo.quantize_colors = TRUE;
    cinfo.desired_number_of_colors = 256;
    cinfo.two_pass_quantize = TRUE;
    cinfo.dither_mode = JDITHER_FS;
    cinfo.dct_method = JDCT_ISLOW;
    if (cinfo.out_color_space != JCS_GRAYSCALE && cinfo.out_color_space != JCS_RGB) {
        s.wrong_colour_space = true;
        return false;
    }

    // Grey files are quantised in one pass and need no whole-picture buffer in
    // the library, so our own output is held to the same limit.
    jpeg_calc_output_dimensions(&cinfo);
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(cinfo.output_width) * cinfo.output_height;
    if (pixels * sizeof(std::uint32_t) > static_cast<std::uint64_t>(kMemoryLimit)) {
        ERREXIT(&cinfo, JERR_NO_BACKING_STORE);
    }
    s.limit.pixels = pixels;
    s.limit.progress = &progress;
    s.limit.pub.progress_monitor = CheckScans;
    cinfo.progress = &s.limit.pub;

    jpeg_start_decompress(&cinfo);
    out.Width = static_cast<int>(cinfo.output_width);
    out.Height = static_cast<int>(cinfo.output_height);
    out.Indices.resize(pixels);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.Indices.data() +
                       static_cast<std::size_t>(cinfo.output_scanline) * cinfo.output_width;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            ERREXIT(&cinfo, JERR_TOO_LITTLE_DATA);
        }
    }
    // The colour map is final once decompression has started; grey files have
    // a map of one component.
    out.ColorMap.resize(static_cast<std::size_t>(cinfo.actual_number_of_colors));
    const bool grey = cinfo.out_color_components == 1;
    for (std::size_t i = 0; i < out.ColorMap.size(); ++i) {
        const std::uint32_t r = cinfo.colormap[0][i];
        const std::uint32_t g = grey ? r : cinfo.colormap[1][i];
        const std::uint32_t b = grey ? r : cinfo.colormap[2][i];
        out.ColorMap[i] = (r << 16) | (g << 8) | b;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

DecodedJpeg DecodeJpeg(const std::uint8_t* data, std::size_t size,
                       const std::function<void()>& progress) {
    DecodedJpeg out;
    std::string failure;
    {
        // Held on the heap: the error manager's jump buffer and the library's
        // state are large, and this is the only place that knows them.
        auto session = std::make_unique<Session>();
        if (!Decode(*session, data, size, out, progress)) {
            failure = session->wrong_colour_space ? "BMP output must be grayscale or RGB"
                                                  : session->err.message;
            // The library's words for "more memory than allowed" say nothing
            // to a player; the picture is simply too large.
            const int code = session->err.pub.msg_code;
            if (!session->wrong_colour_space &&
                (code == JERR_NO_BACKING_STORE || code == JERR_IMAGE_TOO_BIG)) {
                failure =
                    TooLargePictureText(session->cinfo.image_width, session->cinfo.image_height);
            }
            if (session->err.too_many_scans) {
                failure = Cp932("画像のｽｷｬﾝが多すぎて読み込めません (") +
                          std::to_string(session->cinfo.image_width) + " x " +
                          std::to_string(session->cinfo.image_height) + Cp932(" では ") +
                          std::to_string(kMaxScanPixels / session->limit.pixels) +
                          Cp932(" ｽｷｬﾝまで)");
            }
        }
    }  // the decompressor is destroyed before anything is thrown
    if (!failure.empty()) {
        throw EJPEGException(failure);
    }
    return out;
}

std::string PictureOpenErrorText(const std::string& name) {
    return Cp932("ﾌｧｲﾙ ") + ShownPath(name) + Cp932(" は開けません");
}

std::vector<std::uint8_t> ReadPictureFile(const std::string& name) {
    std::vector<std::uint8_t> content;
    const FileRead r = TryReadFileBytes(ResolveAssetPath(name), content);
    switch (r.status) {
        case FileRead::Ok:
            return content;
        case FileRead::NotRegular:
            throw EFOpenError(NotRegularText(name));
        case FileRead::TooLarge:
            throw EFOpenError(TooLargeText(name));
        default: {
            const std::string why =
                r.status == FileRead::OpenFailed ? OpenFailureReason(r.errnum) : std::string();
            throw EFOpenError(PictureOpenErrorText(name) + (why.empty() ? "" : ": " + why));
        }
    }
}

}  // namespace formats
