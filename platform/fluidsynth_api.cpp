// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#define VELMORA_FLUID_API_IMPLEMENTATION
#include "platform/fluidsynth_api.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace fluid_api {

namespace {

Table g_table;
bool g_loaded = false;
void (*g_omp_set_num_threads)(int) = nullptr;

template <typename Fn>
bool Find(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    return fn != nullptr;
}

bool Open() {
    // Debian's libfluidsynth3; it brings ALSA's library with it. Both stay
    // open for the life of the process.
    void* fluid = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (fluid == nullptr || alsa == nullptr) {
        return false;
    }
    bool ok = true;
#define VELMORA_FLUID_FIND(name) ok = Find(fluid, #name, g_table.name) && ok;
    VELMORA_FLUID_FUNCTIONS(VELMORA_FLUID_FIND)
#undef VELMORA_FLUID_FIND
    ok = Find(alsa, "snd_lib_error_set_handler", g_table.snd_lib_error_set_handler) && ok;
    // The OpenMP runtime the synthesiser uses (any one already loaded, else
    // the one it brought).
    Find(fluid, "omp_set_num_threads", g_omp_set_num_threads);
    return ok;
}

}  // namespace

bool Load() {
    static std::once_flag once;
    std::call_once(once, [] { g_loaded = Open(); });
    return g_loaded;
}

const Table& Functions() {
    return g_table;
}

int LoadSoundfont(fluid_synth_t* synth, const char* path, int reset_presets) {
    // The load runs its parallel parts on OpenMP threads, which by default
    // spin for milliseconds after every wait and take processor time from
    // the program starting beside them. The OpenMP runtime reads its wait
    // policy only when it is loaded, and the toolkit brings it before main,
    // so no setting of ours could reach it: the load gets one thread, which
    // loads a General MIDI soundfont as fast and leaves nothing spinning.
    if (g_omp_set_num_threads != nullptr) {
        g_omp_set_num_threads(1);
    }
    return g_table.fluid_synth_sfload(synth, path, reset_presets);
}

fluid_synth_t* NewSynth(fluid_settings_t* settings) {
    // The first synthesiser made fills the library's shared tables (the
    // default modulators, which every synthesiser copies as it is made, and
    // the dither); one made on another thread meanwhile does not wait for
    // them and copies what is there so far, and then sounds otherwise. The
    // engines make theirs at once, each on a thread of its own.
    static std::mutex making;
    std::lock_guard<std::mutex> lock(making);
    return g_table.new_fluid_synth(settings);
}

}  // namespace fluid_api

}  // namespace platform
