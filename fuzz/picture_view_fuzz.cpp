// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The picture control with a file of the fuzzer's bytes: it shows a decoded
// picture, empties itself for an empty file, or fails keeping the picture it
// showed before.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/framework.h"
#include "platform/jpegimage.h"

namespace {

class NoDialogs : public platform::Dialogs {
public:
    TModalResult MessageBox(const platform::MessageBoxRequest&) override {
        return TModalResult::OK;
    }
    std::optional<std::string> FileDialog(const platform::FileDialogRequest&) override {
        return {};
    }
};

struct View {
    std::unique_ptr<platform::Backend> backend = platform::CreateQtBackend(true);
    platform::ManualClock clock;
    NoDialogs dialogs;
    TApplication app{*backend, clock, dialogs};
    TForm form{app};
    TJPEGImage image{&form, "MainView"};
    View() {
        form.SetClientSize(792, 573);
        image.SetBounds(0, 0, 792, 573);
        form.Create();
        formats::SetAssetDirectory("/tmp");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static View view;
    static const std::string name =
        "velmora-view-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".jpg";
    FILE* f = std::fopen(("/tmp/" + name).c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::abort();
    }
    // A known picture before each load, so that a failure can be told apart.
    view.image.SetPicture(TBitmap(3, 2, 0x123456));
    try {
        view.image.SetFileName(name);
        if ((size == 0) != view.image.Picture().Empty()) {
            std::abort();
        }
    } catch (const EJPEGException&) {
        const TBitmap& p = view.image.Picture();
        if (p.Width() != 3 || p.Height() != 2 || p.Pixel(1, 1) != 0x123456) {
            std::abort();
        }
    }
    unlink(("/tmp/" + name).c_str());
    return 0;
}
